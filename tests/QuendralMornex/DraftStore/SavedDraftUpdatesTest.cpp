#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QThread>

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralMornex/DraftStore/DraftFilesTestFixture.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using Result = SavedDraftUpdateResult;

struct SavedDraftUpdatesTest : test_support::DraftFilesTestFixture {
    /// An update stamped now, with the completion's answer caught.
    Result update(const Uuid& id, const ListingEditorSnapshot& s,
                  std::optional<std::vector<SavedDraftImage>> images = std::nullopt,
                  std::optional<Result>* finalAnswer = nullptr)
    {
        return store().drafts()->updateSavedDraft(
            {.draftID = id, .snapshot = s, .images = std::move(images), .savedAt = now},
            [finalAnswer](const Result& r) {
                if (finalAnswer) *finalAnswer = r;
            });
    }
};

TEST_F(SavedDraftUpdatesTest, AnUpdateKeepsTheReplacedContentAsTheNewestVersion)
{
    SavedListingDraft original = draft("Brass Lamp", {photo("a.jpg")});
    seed({original});
    countWrites();
    const Date created = original.createdAt;

    now += hour;
    std::optional<Result> answer;
    EXPECT_EQ(update(original.id, snapshot("Brass Desk Lamp", " 12.50 "), std::nullopt, &answer), Result::saved());
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(answer, Result::saved()) << "the final answer comes once the file holds the change";
    const SavedListingDraft& updated = stored(original.id);
    ASSERT_EQ(updated.versionHistory.size(), 1u);
    EXPECT_EQ(updated.versionHistory[0].savedAt, created) << "never saved: stamped with its creation";
    EXPECT_EQ(updated.versionHistory[0].snapshot, original.editorSnapshot);
    EXPECT_EQ(updated.versionHistory[0].images, original.images);
    EXPECT_EQ(updated.lastSavedAt, now);
    EXPECT_EQ(updated.identifiedItem, "Brass Desk Lamp");
    EXPECT_EQ(updated.suggestedPrice, "12.50");
    EXPECT_EQ(updated.images, original.images) << "no photos given: kept";
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    EXPECT_EQ(writes, 1);

    EXPECT_EQ(update(original.id, snapshot("Brass Desk Lamp", " 12.50 ")), Result::unchanged());
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(writes, 1) << "nothing changed, nothing written";
    EXPECT_EQ(stored(original.id).versionHistory.size(), 1u);

    now += hour;
    update(original.id, snapshot("  ", ""));
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(stored(original.id).identifiedItem, "Brass Desk Lamp") << "a blank title keeps the item name";
    EXPECT_EQ(stored(original.id).suggestedPrice, "") << "a blank price empties it";
    EXPECT_EQ(stored(original.id).versionHistory.back().savedAt, now - hour);

    std::optional<Result> missing;
    EXPECT_EQ(update(Uuid::random(), snapshot("x"), std::nullopt, &missing), Result::failed({}));
    EXPECT_EQ(missing, Result::failed({}));
}

TEST_F(SavedDraftUpdatesTest, ContentEqualToTheNewestVersionOnlyMovesItsTime)
{
    SavedListingDraft d = draft("Lamp");
    d.lastSavedAt = now - 2 * hour;
    d.versionHistory = {{Uuid::random(), now - 5 * hour, d.editorSnapshot, d.images, std::nullopt}};
    seed({d});

    update(d.id, snapshot("Lamp, boxed"));
    store().drafts()->files().flushSavedDraftWrites();
    ASSERT_EQ(stored(d.id).versionHistory.size(), 1u);
    EXPECT_EQ(stored(d.id).versionHistory[0].id, d.versionHistory[0].id);
    EXPECT_EQ(stored(d.id).versionHistory[0].savedAt, now - 2 * hour);
}

// The store keeps the versions it reads encoded; a draft edited and saved,
// and one left alone, without their versions ever shown, write every version
// as the same value it was read as.
TEST_F(SavedDraftUpdatesTest, VersionsNeverShownAreWrittenAsTheyWereRead)
{
    std::vector<SavedListingDraft> seeded;
    for (const std::string title : {"Lamp", "Vase"}) {
        SavedListingDraft d = draft(title, {photo(title + ".jpg")});
        for (int v = 0; v < 4; ++v) {
            ListingEditorSnapshot s = snapshot(title + " v" + std::to_string(v), std::to_string(v) + ".00");
            s.description = v < 3 ? "Brass, \"rewired\".\nTested \u00e9" : "Rewritten.";
            s.fieldValuesByName["Colour"] = v % 2 ? "Gold" : "Green";
            std::optional<TradingShippingDetailsSnapshot> shipping;
            if (v == 1) shipping = TradingShippingDetailsSnapshot{.shippingType = "Flat"};
            d.versionHistory.push_back(
                {Uuid::random(), now - 9 * hour + v * hour, s, {photo(title + ".jpg")}, shipping});
        }
        seeded.push_back(d);
    }
    seed(seeded);
    for (const SavedListingDraft& d : seeded) {
        for (const SavedDraftVersion& version : stored(d.id).versionHistory) EXPECT_TRUE(version.snapshot.isEncoded());
    }

    update(seeded[0].id, snapshot("Lamp, boxed"));
    store().drafts()->files().flushSavedDraftWrites();
    const auto versionsWritten = [](const SavedListingDraft& d) { return Json(d).at("versionHistory"); };
    const std::vector<SavedListingDraft> written = onDisk();
    ASSERT_EQ(written.size(), 2u);
    for (const SavedListingDraft& d : written) {
        const SavedListingDraft& before = d.id == seeded[0].id ? seeded[0] : seeded[1];
        Json expected = versionsWritten(before);
        if (d.id == seeded[0].id) expected.push_back(Json(stored(d.id).versionHistory.back()));
        EXPECT_EQ(versionsWritten(d), expected) << d.editorSnapshot.title;
        EXPECT_EQ(Json(stored(d.id)).at("versionHistory"), expected) << d.editorSnapshot.title;
    }
    EXPECT_EQ(stored(seeded[0].id).versionHistory.back().snapshot, seeded[0].editorSnapshot);
    EXPECT_EQ(written, store().drafts()->savedDrafts());
}

TEST_F(SavedDraftUpdatesTest, TheEighthVersionPushesTheOldestOutAndOnlyItsPhotosAreDeleted)
{
    const fs::path outside = photoFolder().parent_path() / "outside.jpg";
    std::ofstream(outside) << "not a draft photo";
    SavedListingDraft d = draft("Lamp", {photo("current.jpg")});
    const SavedDraftImage unsafe(Uuid::random(), "IMG.jpg", "../outside.jpg", 0);
    d.versionHistory.push_back(
        {Uuid::random(), now - 9 * hour, snapshot("v0"), {photo("only-v0.jpg"), unsafe}, std::nullopt});
    for (int v = 1; v < 8; ++v) {
        d.versionHistory.push_back({Uuid::random(),
                                    now - 9 * hour + v * hour,
                                    snapshot("v" + std::to_string(v)),
                                    {photo("shared.jpg")},
                                    std::nullopt});
    }
    seed({d});

    update(d.id, snapshot("Lamp v9"));
    EXPECT_TRUE(fs::exists(photoFolder() / "only-v0.jpg")) << "nothing is deleted before the write";
    store().drafts()->files().flushSavedDraftWrites();
    const auto& history = stored(d.id).versionHistory;
    ASSERT_EQ(history.size(), 8u);
    EXPECT_EQ(history.front().id, d.versionHistory[1].id);
    EXPECT_EQ(history.back().snapshot, d.editorSnapshot);
    EXPECT_FALSE(fs::exists(photoFolder() / "only-v0.jpg"));
    EXPECT_TRUE(fs::exists(photoFolder() / "shared.jpg"));
    EXPECT_TRUE(fs::exists(photoFolder() / "current.jpg"));
    EXPECT_TRUE(fs::exists(outside)) << "a name that is not a plain file name is never deleted";

    update(d.id, snapshot("Lamp v9"), std::vector<SavedDraftImage>{photo("replacement.jpg")});
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_TRUE(fs::exists(photoFolder() / "current.jpg")) << "the newest version still names the replaced photo";
}

/// A draft whose oldest of eight versions alone names "only-v0.jpg"; the next
/// update pushes that version out.
struct SavedDraftPhotoDeletionTest : SavedDraftUpdatesTest {
    SavedListingDraft d;
    SavedListingDraft other = draft("Other");
    SavedDraftImage dropped;

    void SetUp() override
    {
        d = draft("Lamp", {photo("current.jpg")});
        dropped = photo("only-v0.jpg");
        d.versionHistory.push_back({Uuid::random(), now - 9 * hour, snapshot("v0"), {dropped}, std::nullopt});
        for (int v = 1; v < 8; ++v) {
            d.versionHistory.push_back(
                {Uuid::random(), now - 9 * hour + v * hour, snapshot("v" + std::to_string(v)), {}, std::nullopt});
        }
        seed({d, other});
    }
    bool droppedFileExists() { return fs::exists(photoFolder() / "only-v0.jpg"); }
    bool draftNamesDropped()
    {
        return DraftStorageCoordinator::referencedImageFilenames(stored(d.id)).contains("only-v0.jpg");
    }
    void waitForWrites()
    {
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    }
};

TEST_F(SavedDraftPhotoDeletionTest, ThePhotosOfAWriteGoInAJobAfterIt)
{
    update(d.id, snapshot("Lamp v9"));
    waitForWrites();
    EXPECT_TRUE(testing_support::processEventsUntil([&] { return !droppedFileExists(); }));
    EXPECT_TRUE(fs::exists(photoFolder() / "current.jpg"));
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
}

TEST_F(SavedDraftPhotoDeletionTest, APhotoNamedAgainBeforeItsDeletionRunsIsKept)
{
    // Named again before the write that dropped it: both changes go in one write.
    update(d.id, snapshot("Lamp v9"));
    update(d.id, snapshot("Lamp v10"), std::vector<SavedDraftImage>{dropped});
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_TRUE(droppedFileExists());
    EXPECT_TRUE(draftNamesDropped());

    // Dropped again later (pushed out of the versions by new photos): it goes with that write.
    for (int v = 0; v < 9; ++v) update(d.id, snapshot("Lamp v1" + std::to_string(v)), std::vector<SavedDraftImage>{});
    ASSERT_FALSE(draftNamesDropped());
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_FALSE(droppedFileExists());
}

TEST_F(SavedDraftPhotoDeletionTest, APhotoNamedAgainAfterItsWriteButBeforeTheJobIsKept)
{
    // Every worker busy, so the deletion job waits in the queue.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    const auto occupy = [&] {
        store().jobs().start([released](const AsyncJobs::Context&) { released.wait(); }, [] {},
                             [](const std::exception_ptr&) {});
    };
    for (int worker = 0; worker < 3; ++worker) occupy();
    // The last worker is taken as soon as the write has given it back, before its job is queued.
    store().drafts()->updateSavedDraft({.draftID = d.id, .snapshot = snapshot("Lamp v9"), .savedAt = now},
                                       [&](const Result&) { occupy(); });
    waitForWrites();
    update(d.id, snapshot("Lamp v10"), std::vector<SavedDraftImage>{dropped});
    release.set_value();
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_TRUE(droppedFileExists());
    EXPECT_TRUE(draftNamesDropped());
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
}

TEST_F(SavedDraftPhotoDeletionTest, AFailedWriteDeletesNothingThenOrLater)
{
    breakDisk();
    update(d.id, snapshot("Lamp v9"));
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_TRUE(draftNamesDropped()) << "the update was taken back";
    EXPECT_TRUE(droppedFileExists());

    healDisk();
    update(other.id, snapshot("Other, edited"));
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_TRUE(droppedFileExists()) << "a later write does not carry out the failed change's deletion";
}

// The photo a draft's edit lets go stays while anything else kept in the
// workspace names it (another draft's photos or versions, under its name with
// blanks around it too, or a published record), and goes with the write that
// takes the last of them away.
TEST_F(SavedDraftPhotoDeletionTest, ADroppedPhotoStaysWhileAnythingElseNamesItAndGoesWithTheLast)
{
    enum class Namer { draftPhotos, draftVersion, blankedName, publishedRecord };
    for (const Namer namer : {Namer::draftPhotos, Namer::draftVersion, Namer::blankedName, Namer::publishedRecord}) {
        SCOPED_TRACE(static_cast<int>(namer));
        SetUp();
        SavedListingDraft naming = draft("Naming");
        SavedDraftImage same(Uuid::random(), "IMG.jpg", namer == Namer::blankedName ? " only-v0.jpg " : "only-v0.jpg",
                             0);
        if (namer == Namer::draftVersion) {
            naming.versionHistory.push_back({Uuid::random(), now - 2 * hour, snapshot("old"), {same}, std::nullopt});
        } else if (namer != Namer::publishedRecord) {
            naming.images.push_back(same);
        }
        seed({d, other, naming});
        PublishedDraftRecord record;
        record.id = Uuid::random();
        record.images = {same};
        store().drafts()->setPublishedDrafts(namer == Namer::publishedRecord ? std::vector<PublishedDraftRecord>{record}
                                                                             : std::vector<PublishedDraftRecord>{});

        update(d.id, snapshot("Lamp v9"));
        waitForWrites();
        store().drafts()->files().flushSavedDraftWrites();
        ASSERT_FALSE(draftNamesDropped());
        EXPECT_TRUE(droppedFileExists()) << "another draft, version or record still names it";

        if (namer == Namer::publishedRecord) continue;
        store().drafts()->deleteSavedDrafts({naming.id});
        store().drafts()->files().flushSavedDraftWrites();
        EXPECT_FALSE(droppedFileExists()) << "nothing names it once the last draft naming it went";
    }
}

// The names counted for the rule above agree, after each road that changes
// either list, with the names counted afresh from the lists as they stand.
TEST_F(SavedDraftPhotoDeletionTest, TheCountedPhotoNamesFollowEveryChangeOfTheLists)
{
    std::set<std::string> seen;
    const auto agree = [&](const char* after) {
        DraftStorageCoordinator::StoredPhotoNameCounts afresh;
        for (const SavedListingDraft& listed : store().drafts()->savedDrafts()) {
            afresh.add(listed);
            for (const auto& name : DraftStorageCoordinator::referencedImageFilenames(listed)) seen.insert(name);
        }
        for (const PublishedDraftRecord& listed : store().drafts()->publishedDrafts()) {
            afresh.add(listed);
            for (const auto& image : listed.images) seen.insert(image.storedFilename);
        }
        for (const std::string& name : seen)
            EXPECT_EQ(store().drafts()->storedPhotoNameCounts().count(name), afresh.count(name))
                << after << ": " << name;
    };
    agree("the load");
    update(d.id, snapshot("Lamp v9"), std::vector<SavedDraftImage>{photo("new.jpg"), photo("current.jpg")});
    agree("an edit");
    store().drafts()->files().flushSavedDraftWrites();
    breakDisk();
    update(other.id, snapshot("Other v2"), std::vector<SavedDraftImage>{photo("lost.jpg")});
    agree("an edit the disk refuses");
    store().drafts()->files().flushSavedDraftWrites();
    agree("its undo");
    healDisk();
    PublishedDraftRecord record;
    record.id = Uuid::random();
    record.images = {photo("published.jpg"), photo("new.jpg")};
    store().drafts()->setPublishedDrafts({record});
    agree("a published record");
    store().drafts()->deleteSavedDrafts({d.id});
    store().drafts()->files().flushSavedDraftWrites();
    agree("a deletion");
    store().drafts()->setSavedDrafts({stored(other.id), draft("Fresh", {photo("fresh.jpg")})});
    agree("a list set whole");
    const SavedListingDraft twin = stored(other.id);
    store().drafts()->setSavedDrafts({stored(other.id), twin});
    agree("a list with an id twice");
    store().drafts()->setSavedDrafts({});
    agree("an empty list");
}

TEST_F(SavedDraftUpdatesTest, TheSellersMarketplaceIsStampedIntoWhatIsSaved)
{
    const SavedListingDraft d = draft("Lamp");
    seed({d});
    update(d.id, snapshot("Lamp"));
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_FALSE(
        stored(d.id).editorSnapshot.fieldValuesByName.contains(std::string(EbayDraftPublishFieldKey::marketplaceID)))
        << "no seller workspace: no stamp, and nothing changed";
    EXPECT_TRUE(stored(d.id).versionHistory.empty());

    activateSeller("EBAY_GB");
    EXPECT_EQ(update(d.id, snapshot("Lamp")), Result::saved()) << "a difference in the stamp alone is a change";
    store().drafts()->files().flushSavedDraftWrites();
    const auto& fields = stored(d.id).editorSnapshot.fieldValuesByName;
    EXPECT_EQ(fields.at(std::string(EbayDraftPublishFieldKey::marketplaceID)), "EBAY_GB");
    EXPECT_EQ(fields.at(std::string(EbayDraftPublishFieldKey::currency)), "GBP");
    EXPECT_EQ(update(d.id, snapshot("Lamp")), Result::unchanged()) << "compared after stamping";
}

TEST_F(SavedDraftUpdatesTest, RestoringAVersionSwapsItWithTheCurrentContent)
{
    activateSeller("EBAY_US");
    SavedListingDraft d = draft("Current", {photo("current.jpg")});
    d.lastSavedAt = now - 2 * hour;
    d.legacyShippingDetails = TradingShippingDetailsSnapshot{};
    const SavedDraftVersion first{
        Uuid::random(), now - 8 * hour, snapshot("First", "5.00"), {photo("first.jpg")}, std::nullopt};
    const SavedDraftVersion second{
        Uuid::random(), now - 4 * hour, snapshot("Second"), {photo("second.jpg")}, std::nullopt};
    d.versionHistory = {first, second};
    seed({d});

    EXPECT_EQ(store().drafts()->restoreSavedDraftVersion(d.id, Uuid::random()), Result::failed({}));
    now += hour;
    std::optional<Result> answer;
    EXPECT_EQ(store().drafts()->restoreSavedDraftVersion(d.id, first.id, [&](const Result& r) { answer = r; }),
              Result::saved());
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(answer, Result::saved());

    const SavedListingDraft& restored = stored(d.id);
    ASSERT_EQ(restored.versionHistory.size(), 2u);
    EXPECT_EQ(restored.versionHistory[0].id, second.id);
    EXPECT_EQ(restored.versionHistory[1].snapshot, d.editorSnapshot);
    EXPECT_EQ(restored.versionHistory[1].savedAt, now - 3 * hour);
    EXPECT_EQ(restored.editorSnapshot.title, "First");
    EXPECT_EQ(restored.editorSnapshot.fieldValuesByName.at(std::string(EbayDraftPublishFieldKey::currency)), "USD");
    EXPECT_EQ(restored.images, first.images);
    EXPECT_FALSE(restored.legacyShippingDetails) << "the version had none";
    EXPECT_EQ(restored.lastSavedAt, now);
    EXPECT_EQ(restored.suggestedPrice, "5.00");
    EXPECT_TRUE(fs::exists(photoFolder() / "current.jpg")) << "named by the newest version";
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
}

TEST_F(SavedDraftUpdatesTest, AFailedWriteTakesBackEveryChangeTheFileDoesNotHold)
{
    const SavedListingDraft one = draft("One", {photo("one.jpg")});
    const SavedListingDraft two = draft("Two");
    seed({one, two});
    const auto before = store().drafts()->savedDrafts();
    breakDisk();

    std::vector<std::optional<Result>> answers(3);
    update(one.id, snapshot("One, edited"), std::vector<SavedDraftImage>{}, &answers[0]);
    update(two.id, snapshot("Two, edited"), std::nullopt, &answers[1]);
    now += hour;
    store().drafts()->restoreSavedDraftVersion(one.id, stored(one.id).versionHistory.back().id,
                                               [&](const Result& r) { answers[2] = r; });
    store().drafts()->files().flushSavedDraftWrites();

    EXPECT_EQ(store().drafts()->savedDrafts(), before);
    EXPECT_EQ(onDisk(), before);
    EXPECT_TRUE(fs::exists(photoFolder() / "one.jpg"));
    EXPECT_EQ(answers[0], Result::failed("Failed to save draft changes: disk full"));
    EXPECT_EQ(answers[1], Result::failed("Failed to save draft changes: disk full"));
    EXPECT_EQ(answers[2], Result::failed("Failed to restore draft version: disk full"));
    EXPECT_EQ(store().lastErrorMessage(), "Failed to restore draft version: disk full");

    healDisk();
    EXPECT_EQ(update(one.id, snapshot("One, edited")), Result::saved());
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_FALSE(store().lastErrorMessage({MessageSource::draftEdits, one.id}))
        << "a success clears its draft's message";
    EXPECT_EQ(store().lastErrorMessage({MessageSource::draftEdits, two.id}), "Failed to save draft changes: disk full")
        << "and no other draft's";
}

TEST_F(SavedDraftUpdatesTest, AWriteThatLandsLateClearsOnlyTheMessageThatStoodWhenItsChangeWasMade)
{
    // An edit's autosave under way while the same source tells again (the
    // draft's next write refused): the write landing clears the message that
    // stood in its place before the edit, never the one told after it, and
    // never another source's (a custom specific's name refused meanwhile).
    const struct Road {
        const char* what;
        std::function<void(SavedDraftUpdatesTest&, const SavedListingDraft&)> change;
        bool perDraft = true;
    } roads[] = {
        {"an edit", [](SavedDraftUpdatesTest& t, const SavedListingDraft& d) { t.update(d.id, snapshot("Edited")); }},
        {"a version restored",
         [](SavedDraftUpdatesTest& t, const SavedListingDraft& d) {
             t.store().drafts()->restoreSavedDraftVersion(d.id, d.versionHistory.front().id);
         }},
        {"a deletion",
         [](SavedDraftUpdatesTest& t, const SavedListingDraft& d) { t.store().drafts()->deleteSavedDrafts({d.id}); },
         false},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        SavedListingDraft d = draft("Current");
        d.versionHistory = {{Uuid::random(), now - hour, snapshot("Earlier"), {}, std::nullopt}};
        seed({d});
        for (const bool toldAfter : {false, true}) {
            SCOPED_TRACE(toldAfter ? "a refusal told after the change" : "nothing told after the change");
            const MessageSlot slot = road.perDraft ? MessageSlot(MessageSource::draftEdits, d.id)
                                                   : MessageSlot(MessageSource::draftDeletion);
            const std::string before = "Failed to save draft changes: disk full";
            const std::string after = "Failed to save draft changes: the folder is read-only";
            const std::string refusal = "Enter a valid custom item specific name.";
            store().setLastErrorMessage(slot, before);
            {
                const DraftFiles::SavedDraftWriteHold hold(store().drafts()->files());
                road.change(*this, d);
                store().setLastErrorMessage(MessageSource::draftEditor, refusal);
                if (toldAfter) store().setLastErrorMessage(slot, after);
            }
            store().drafts()->files().flushSavedDraftWrites();
            ASSERT_TRUE(testing_support::processEventsUntil(
                [&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
            if (toldAfter) {
                EXPECT_EQ(store().lastErrorMessage(slot), after) << "what was told after stays for the seller to read";
            } else {
                EXPECT_FALSE(store().lastErrorMessage(slot)) << "the write clears what stood before its change";
            }
            EXPECT_EQ(store().lastErrorMessage(MessageSource::draftEditor), refusal) << "another source's stays";
            EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
            store().clearLastErrorMessages();
            seed({d});
        }
    }
}

TEST_F(SavedDraftUpdatesTest, WritesRunOnAWorkerOneAtATimeAndTheNewestListWins)
{
    std::vector<SavedListingDraft> drafts;
    for (int i = 0; i < 40; ++i) drafts.push_back(draft("Draft " + std::to_string(i)));
    seed(drafts);
    std::atomic<bool> onUiThread{false};
    std::atomic<int> inFlight{0};
    std::atomic<int> mostInFlight{0};
    store().drafts()->files().setDraftFileBeforeWrite([&](const fs::path&) {
        if (QThread::currentThread() == store().thread()) onUiThread = true;
        mostInFlight = std::max(mostInFlight.load(), ++inFlight);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --inFlight;
        ++writes;
    });

    int answered = 0;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 40; i += 7) {
            store().drafts()->updateSavedDraft(
                {.draftID = drafts[i].id,
                 .snapshot = snapshot("Draft " + std::to_string(i) + " r" + std::to_string(round)),
                 .savedAt = now},
                [&](const Result& r) { answered += r == Result::saved(); });
        }
    }
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    EXPECT_EQ(answered, 30);
    EXPECT_FALSE(onUiThread);
    EXPECT_EQ(mostInFlight, 1);
    EXPECT_LT(writes, 30) << "edits made while a write runs share the next one";

    // The file, built from each draft's kept text, is byte for byte what a whole encoding writes.
    store().drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    const fs::path reference = dataFolder.path() / "reference.json";
    DraftStorageCoordinator{.draftsFilePath = reference}.saveSavedDrafts(store().drafts()->savedDrafts());
    EXPECT_EQ(files::readTextFile(store().backings().draftsFilePath), files::readTextFile(reference));
}

TEST_F(SavedDraftUpdatesTest, UpdatesMadeUnderAHoldShareOneWrite)
{
    std::vector<SavedListingDraft> drafts;
    for (int i = 0; i < 6; ++i) drafts.push_back(draft("Draft " + std::to_string(i)));
    seed(drafts);
    countWrites();
    int announcements = 0;
    QObject::connect(store().drafts(), &DraftStore::savedDraftsChanged, [&] { ++announcements; });
    int publishedAnnouncements = 0;
    QObject::connect(store().drafts(), &DraftStore::publishedDraftsChanged, [&] { ++publishedAnnouncements; });
    {
        const DraftFiles::SavedDraftWriteHold outer(store().drafts()->files());
        {
            const DraftFiles::SavedDraftWriteHold inner(store().drafts()->files());
            for (int i = 0; i < 3; ++i) update(drafts[i].id, snapshot("Held " + std::to_string(i)));
        }
        for (int i = 3; i < 6; ++i) update(drafts[i].id, snapshot("Held " + std::to_string(i)));
        EXPECT_TRUE(store().drafts()->files().hasPendingSavedDraftWrites());
        testing_support::processEventsUntil([] { return false; }, std::chrono::milliseconds(50));
        EXPECT_EQ(writes, 0) << "nothing starts while a hold lives";
        EXPECT_EQ(announcements, 0);
        // A hold may last several turns of the event loop: the drafts' other news waits too.
        store().drafts()->setPublishedDrafts({});
        EXPECT_EQ(publishedAnnouncements, 0);
        EXPECT_EQ(stored(drafts[5].id).editorSnapshot.title, "Held 5") << "the list itself changes at once";
    }
    EXPECT_EQ(announcements, 1) << "one announcement for the whole run";
    EXPECT_EQ(publishedAnnouncements, 1) << "and the news that waited is not lost";
    // The write starts on the next turn; a save made before it goes in the same write.
    EXPECT_TRUE(store().drafts()->files().hasPendingSavedDraftWrites());
    update(drafts[0].id, snapshot("After the hold"));
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored(drafts[0].id).editorSnapshot.title, "After the hold");
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
}

TEST_F(SavedDraftUpdatesTest, AFlushUnderAHoldWritesAtOnce)
{
    std::vector<SavedListingDraft> drafts;
    for (int i = 0; i < 3; ++i) drafts.push_back(draft("Draft " + std::to_string(i)));
    seed(drafts);
    countWrites();
    {
        // Quitting or switching workspace in the middle of a mass update.
        const DraftFiles::SavedDraftWriteHold hold(store().drafts()->files());
        for (int i = 0; i < 3; ++i) update(drafts[i].id, snapshot("Held " + std::to_string(i)));
        store().drafts()->files().flushSavedDraftWrites();
        EXPECT_FALSE(store().drafts()->files().hasPendingSavedDraftWrites());
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    }
    testing_support::processEventsUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(writes, 1) << "nothing was left to write after the hold";
}

TEST_F(SavedDraftUpdatesTest, AWritePreparedOverTurnsHoldsTheDraftsAsTheyStandWhenItStarts)
{
    // Drafts heavy to copy, so that the write's preparation takes several turns
    // (their versions share their content when copied: the snapshot alone is the weight).
    const auto heavy = [](const std::string& title) {
        ListingEditorSnapshot s = snapshot(title);
        for (int field = 0; field < 1200; ++field) {
            s.fieldValuesByName["Field " + std::to_string(field)] = "Value " + std::to_string(field);
        }
        return s;
    };
    std::vector<SavedListingDraft> drafts;
    for (int i = 0; i < 32; ++i) {
        SavedListingDraft d = draft("Draft " + std::to_string(i));
        d.editorSnapshot = heavy("Draft " + std::to_string(i));
        drafts.push_back(d);
    }
    seed(drafts);
    countWrites();
    {
        const DraftFiles::SavedDraftWriteHold hold(store().drafts()->files());
        for (int i = 0; i < 32; ++i) update(drafts[i].id, heavy("Held " + std::to_string(i)));
    }
    // One pass of the event loop at a time: the write starts on a turn of its own, and its preparation goes on
    // over later turns until its job is started.
    bool changedWhilePrepared = false;
    for (int pass = 0; pass < 1000 && store().jobs().pendingJobCount() == 0; ++pass) {
        QCoreApplication::processEvents();
        if (pass >= 1 && store().jobs().pendingJobCount() == 0 && !changedWhilePrepared) {
            // The first draft was copied ahead on an earlier turn; it changes again before the write starts.
            update(drafts[0].id, heavy("Changed while the write was prepared"));
            changedWhilePrepared = true;
        }
    }
    ASSERT_TRUE(changedWhilePrepared) << "the preparation took a single turn: make the drafts heavier";
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    EXPECT_EQ(writes, 1) << "the change made during the preparation went into the same write";
    const std::vector<SavedListingDraft> written = onDisk();
    ASSERT_EQ(written.size(), 32u);
    EXPECT_EQ(written[0].editorSnapshot.title, "Changed while the write was prepared");
    EXPECT_EQ(written, store().drafts()->savedDrafts());
}

TEST_F(SavedDraftUpdatesTest, AnUnreadableDraftsFileIsSetAsideBeforeTheFirstWrite)
{
    store();
    const fs::path file = store().backings().draftsFilePath;
    std::ofstream(file, std::ios::binary) << "[{\"id\": broken";
    // It cannot be moved aside as it is read, so it stays for the write to move.
    takeKeptNames(file);
    store().loadSavedDrafts();
    releaseKeptNames();
    EXPECT_TRUE(store().drafts()->savedDrafts().empty());

    const SavedListingDraft d = draft("Lamp");
    store().drafts()->setSavedDrafts({d});
    update(d.id, snapshot("Lamp, edited"));
    store().drafts()->files().flushSavedDraftWrites();

    std::vector<fs::path> setAside;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path().filename().string().starts_with("saved-drafts.json.damaged-"))
            setAside.push_back(entry.path());
    }
    ASSERT_EQ(setAside.size(), 1u);
    EXPECT_EQ(files::readTextFile(setAside[0]), "[{\"id\": broken");
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    ASSERT_TRUE(store().lastErrorMessage());
    EXPECT_TRUE(store().lastErrorMessage()->starts_with("Could not read saved-drafts.json ("))
        << *store().lastErrorMessage();

    update(d.id, snapshot("Lamp, edited again"));
    store().drafts()->files().flushSavedDraftWrites();
    std::size_t kept = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        kept += entry.path().filename().string().starts_with("saved-drafts.json.damaged-");
    }
    EXPECT_EQ(kept, 1u) << "set aside once";
}

} // namespace
} // namespace quendral
