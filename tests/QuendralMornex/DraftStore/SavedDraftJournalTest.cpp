/*
 * Checks how changes to saved drafts reach the disk: as records appended to a journal beside the
 * drafts file, and later by a whole write of that file which takes the journal in. The tests seed
 * drafts, change them through the store, pump events until no write is pending, and then compare
 * the store's memory, the drafts as read back from disk and the raw text of the files. A hook
 * called with each path about to be written either records which file is touched or blocks the
 * write at a chosen moment. Quitting is played by reopening the store on the same data.
 */
#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftFilesTestFixture.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/DraftStorage/SavedDraftsJournal.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using Result = SavedDraftUpdateResult;

struct SavedDraftJournalTest : test_support::DraftFilesTestFixture {
    fs::path journal() { return storage().savedDraftsJournalPath(); }
    // A missing or unreadable journal counts as length 0, where file_size itself would give the
    // largest possible value. The checks that the length is greater than 0 therefore also prove
    // that the journal exists.
    std::uintmax_t journalLength()
    {
        std::error_code error;
        const auto length = fs::file_size(journal(), error);
        return error ? 0 : length;
    }
    // The text of the drafts file alone, leaving out what the journal holds. Tests compare it
    // before and after an edit to show the file was untouched, while onDisk() shows the edit can
    // be read all the same.
    std::string fileText() { return files::readTextFile(store().backings().draftsFilePath); }

    /// Ten drafts with a few versions each, written whole and loaded.
    std::vector<SavedListingDraft> seedTen()
    {
        std::vector<SavedListingDraft> drafts;
        for (int i = 0; i < 10; ++i) {
            SavedListingDraft d = draft("Lamp " + std::to_string(i));
            // Each draft is a minute older than the one before it, so no two share a creation
            // time. A later test finds its draft as onDisk()[2] and so relies on the seeded order
            // coming back.
            d.createdAt -= std::chrono::minutes(i);
            for (int v = 0; v < 3; ++v)
                appendSavedDraftVersion(d, snapshot("Lamp v" + std::to_string(v)), {}, {}, d.createdAt);
            drafts.push_back(d);
        }
        seed(drafts);
        return drafts;
    }

    /// An update of the title, stamped now; the final answer lands in `answer`.
    Result retitle(const Uuid& id, const std::string& title, std::optional<Result>* answer = nullptr)
    {
        // Starting from the stored snapshot changes nothing but the title, so a second retitle of
        // a draft builds on the first. The value returned is the immediate answer, given before
        // the disk has the change; the callback brings the later one.
        ListingEditorSnapshot s = stored(id).editorSnapshot;
        s.title = title;
        return store().drafts()->updateSavedDraft({.draftID = id, .snapshot = s, .savedAt = now},
                                                  [answer](const Result& r) {
                                                      // The lambda keeps the bare pointer, so the caller's
                                                      // optional must outlive the write. Tests that pass
                                                      // one wait for the writes or reopen the store before
                                                      // it goes out of scope.
                                                      if (answer) *answer = r;
                                                  });
    }
    void waitForWrites()
    {
        // A failed ASSERT leaves just this helper, not the test that called it: after a timeout
        // the failure is recorded and the caller carries on with its next line.
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    }
};

TEST_F(SavedDraftJournalTest, AnAutosaveAppendsOneDraftsWorthAndTheFileTakesItWhenTheStoreLetsGo)
{
    const std::vector<SavedListingDraft> seeded = seedTen();
    const std::string fileBefore = fileText();
    std::vector<fs::path> written;
    // The hook fills the list without a lock, so the list is read after the writes have settled.
    store().drafts()->files().setDraftFileBeforeWrite([&written](const fs::path& file) { written.push_back(file); });

    std::optional<Result> answer;
    EXPECT_EQ(retitle(seeded[3].id, "Lamp, rewired", &answer), Result::saved());
    waitForWrites();
    EXPECT_EQ(answer, Result::saved());
    EXPECT_EQ(written, std::vector<fs::path>{journal()}) << "one append, nothing else";
    EXPECT_EQ(fileText(), fileBefore) << "the file waits for the journal to go into it";
    const std::string element = DraftStorageCoordinator::encodedSavedDraftFileElement(stored(seeded[3].id));
    const std::uintmax_t first = journalLength();
    EXPECT_GT(first, element.size());
    // Three hundred bytes are allowed for the header. An append that carried all ten drafts would
    // come to about ten elements and break this limit.
    EXPECT_LT(first, element.size() + 300) << "one draft's worth and its header";
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts()) << "every reader sees the change";

    retitle(seeded[7].id, "Vase, blue");
    waitForWrites();
    EXPECT_LT(journalLength() - first,
              DraftStorageCoordinator::encodedSavedDraftFileElement(stored(seeded[7].id)).size() + 300);
    store().drafts()->deleteSavedDrafts({seeded[0].id});
    waitForWrites();
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts()) << "a removal is a change of its own";
    // Three changes, three appends: two retitles and one removal.
    EXPECT_EQ(written.size(), 3u);

    // Switching workspace and resetting let the workspace go: the file takes the journal.
    store().drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_EQ(written.back(), store().backings().draftsFilePath);
    // The journal is gone by now, so what this reads can come from nowhere but the drafts file.
    EXPECT_EQ(DraftStorageCoordinator{.draftsFilePath = store().backings().draftsFilePath}.loadSavedDrafts(),
              store().drafts()->savedDrafts());
    written.clear();
    store().drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    EXPECT_TRUE(written.empty()) << "nothing waits, nothing is written";
}

// A journal write looks only at the drafts changed or taken off since the
// disk last held them: deletions made while a write is on its way reach the
// journal in the appends that follow.
TEST_F(SavedDraftJournalTest, DeletionsMadeWhileAnAppendIsOnItsWayReachTheJournal)
{
    const std::vector<SavedListingDraft> seeded = seedTen();
    const std::string fileBefore = fileText();
    store().drafts()->deleteSavedDrafts({seeded[2].id});
    retitle(seeded[4].id, "Lamp, rewired");
    // No wait separates these three calls, so the later changes arrive while the first may still
    // be on its way. Removing two drafts at once also tests a change with more than one removal.
    store().drafts()->deleteSavedDrafts({seeded[5].id, seeded[6].id});
    waitForWrites();
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    // Ten seeded drafts less numbers 2, 5 and 6 leave 7. The removal of number 8 below is covered
    // by comparing disk with memory.
    EXPECT_EQ(store().drafts()->savedDrafts().size(), 7u);
    store().drafts()->deleteSavedDrafts({seeded[8].id});
    waitForWrites();
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    EXPECT_EQ(fileText(), fileBefore) << "the journal carried every change";
}

TEST_F(SavedDraftJournalTest, QuittingLeavesEveryEditInTheJournalForALaterLaunch)
{
    struct Case {
        const char* name;
        /// Edits saved into the journal before the quit, by their drafts' places.
        std::vector<int> inJournal;
        /// Edits whose write has not started when the quit comes, in one run
        /// (a change of most drafts, which a write with an empty journal
        /// would otherwise put into the file whole).
        std::vector<int> unwritten;
    };
    std::vector<int> most;
    // Places 10 to 89 are 80 of the 100 drafts seeded below, enough to count as most of them.
    for (int i = 10; i < 90; ++i) most.push_back(i);
    const std::vector<Case> cases = {
        {"an edit in the journal, one not written yet", {3}, {5}},
        {"a change of most drafts not written yet", {}, most},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's journal goes into the file before this one's drafts are laid out.
        store().drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
        std::vector<SavedListingDraft> many;
        for (int i = 0; i < 100; ++i) many.push_back(draft("Clock " + std::to_string(i)));
        seed(many);
        const std::string fileBefore = fileText();
        // In the second case this list is empty, so the journal is still empty when the mass
        // change comes.
        for (const int place : c.inJournal) retitle(many[static_cast<std::size_t>(place)].id, "Clock, rewound");
        waitForWrites();
        std::vector<fs::path> written;
        // Set after the first edits are written, so the list holds nothing but writes made from
        // here on, up to and through the quit.
        store().drafts()->files().setDraftFileBeforeWrite(
            [&written](const fs::path& file) { written.push_back(file); });
        std::optional<Result> lastAnswer;
        {
            // While the hold lives, the edits gather without a write starting; the end of the
            // block lets them go as one run. No events are pumped between that and the reopening,
            // so the quit meets them unwritten.
            const DraftFiles::SavedDraftWriteHold hold(store().drafts()->files());
            for (const int place : c.unwritten)
                retitle(many[static_cast<std::size_t>(place)].id, "Mass " + std::to_string(place), &lastAnswer);
        }
        // A copy, because reopening replaces the store that these drafts are read from.
        const std::vector<SavedListingDraft> edited = store().drafts()->savedDrafts();

        AppStore& relaunched = reopenStore();

        EXPECT_EQ(lastAnswer, Result::saved()) << "reported once the quit made it durable";
        EXPECT_TRUE(fileText() == fileBefore) << "the quit writes no whole file";
        EXPECT_FALSE(written.empty());
        // This loop would pass on an empty list, which is why the line above first requires that
        // something was written.
        for (const fs::path& file : written) EXPECT_EQ(file, journal());
        EXPECT_GT(journalLength(), 0u) << "the journal is left for a later launch to fold";
        EXPECT_EQ(relaunched.drafts()->savedDrafts(), edited);
        EXPECT_EQ(onDisk(), edited);
    }
}

TEST_F(SavedDraftJournalTest, AQuitStopsTheJournalsFoldUnderWayAndLeavesTheJournalForALaterLaunch)
{
    struct Case {
        const char* name;
        /// An edit in the journal, whose age then takes the journal into the
        /// file; else the fold is a change of most drafts with the journal empty.
        bool foldForAge;
    };
    for (const Case c : {Case{"the journal's age folds it", true}, Case{"a change of most drafts", false}}) {
        SCOPED_TRACE(c.name);
        store().drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
        std::vector<SavedListingDraft> many;
        for (int i = 0; i < 100; ++i) many.push_back(draft("Clock " + std::to_string(i)));
        seed(many);
        // With a delay of 0 the journal is due to be folded as soon as it holds a change. In the
        // other case the delay is an hour, so age cannot start the fold and the size of the change
        // must.
        store().drafts()->files().setSavedDraftsJournalLimits(
            {.wholeFileDelay = c.foldForAge ? std::chrono::milliseconds(0) : std::chrono::milliseconds(3'600'000)});
        const fs::path file = store().backings().draftsFilePath;
        const std::string fileBefore = fileText();
        // The fold is held on its worker until the quit has begun, and a while more.
        std::atomic<bool> foldBegan{false};
        // Both flags are shared between the test's thread and the worker running the hook, so they
        // are atomic.
        std::atomic<bool> quitting{false};
        store().drafts()->files().setDraftFileBeforeWrite([&, file](const fs::path& written) {
            // Journal appends pass straight through; the hook blocks nothing but the whole write
            // of the drafts file.
            if (written != file) return;
            foldBegan = true;
            while (!quitting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        });
        std::optional<Result> foldedAnswer;
        if (c.foldForAge) {
            retitle(many[3].id, "Clock, rewound", &foldedAnswer);
        } else {
            const DraftFiles::SavedDraftWriteHold hold(store().drafts()->files());
            for (int i = 10; i < 90; ++i)
                retitle(many[static_cast<std::size_t>(i)].id, "Mass " + std::to_string(i), &foldedAnswer);
        }
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return foldBegan.load(); }));
        std::optional<Result> laterAnswer;
        // Draft 50 lies within the mass change's 10 to 89, so in that case it is edited twice and
        // the later title must win over the one in the stopped fold.
        retitle(many[50].id, "Clock, wound while the file was being written", &laterAnswer);
        const std::vector<SavedListingDraft> edited = store().drafts()->savedDrafts();
        // The drafts file's own names: it, its journal and any temporary of a whole write.
        const auto draftFileNames = [&] {
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(file.parent_path())) {
                const std::string name = entry.path().filename().string();
                if (name.find(file.stem().string()) != std::string::npos) names.insert(name);
            }
            return names;
        };
        std::set<std::string> namesBefore = draftFileNames();
        // In the mass case the journal need not exist yet, and the quit creates it, so its name is
        // expected either way. Inserting a name the set already has changes nothing.
        namesBefore.insert(journal().filename().string());

        // Must come before the store is closed: the hook loops until this flag is set, so a quit
        // that waits for the worker would otherwise hang.
        quitting = true;
        AppStore& relaunched = reopenStore();

        // In the mass case these edits were riding on the fold itself, so with the fold stopped,
        // this answer depends on the quit putting them in the journal instead.
        EXPECT_EQ(foldedAnswer, Result::saved());
        EXPECT_EQ(laterAnswer, Result::saved());
        EXPECT_TRUE(fileText() == fileBefore) << "the fold stopped: the file stands as it was";
        EXPECT_GT(journalLength(), 0u) << "every edit is in the journal, for a later launch to fold";
        EXPECT_EQ(draftFileNames(), namesBefore) << "the stopped write leaves nothing behind";
        EXPECT_EQ(relaunched.drafts()->savedDrafts(), edited);
        EXPECT_EQ(onDisk(), edited);
    }
}

TEST_F(SavedDraftJournalTest, ASaveIsReportedOnlyOnceTheDiskHoldsIt)
{
    const std::vector<SavedListingDraft> seeded = seedTen();
    std::promise<void> release;
    // A shared future can be copied into the hook and waited on by any number of writes; once the
    // value is set, later waits return at once.
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> held{false};
    store().drafts()->files().setDraftFileBeforeWrite([&, released](const fs::path&) {
        held = true;
        released.wait();
    });

    std::optional<Result> answer;
    EXPECT_EQ(retitle(seeded[2].id, "Held lamp", &answer), Result::saved()) << "the draft holds it at once";
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return held.load(); }));
    // Gives a premature answer time to arrive. Without this pause the next check could pass merely
    // because the callback had not run yet.
    testing_support::processEventsFor(std::chrono::milliseconds(50));
    EXPECT_FALSE(answer) << "no answer while the write is held";
    EXPECT_TRUE(store().drafts()->files().hasPendingSavedDraftWrites());

    release.set_value();
    waitForWrites();
    EXPECT_EQ(answer, Result::saved());
    EXPECT_EQ(onDisk()[2].editorSnapshot.title, "Held lamp");
}

TEST_F(SavedDraftJournalTest, AFailedAppendTakesTheChangeBackAndTheNextWriteIsWhole)
{
    const std::vector<SavedListingDraft> seeded = seedTen();
    retitle(seeded[1].id, "First");
    waitForWrites();
    const std::string journalBefore = files::readTextFile(journal());

    breakDisk("disk full");
    std::optional<Result> answer;
    retitle(seeded[1].id, "Second", &answer);
    waitForWrites();
    EXPECT_EQ(answer, Result::failed("Failed to save draft changes: disk full"));
    // The draft falls back to the last title the disk took, "First", and not to the one it was
    // seeded with.
    EXPECT_EQ(stored(seeded[1].id).editorSnapshot.title, "First") << "memory and disk agree again";
    EXPECT_EQ(files::readTextFile(journal()), journalBefore);

    healDisk();
    std::vector<fs::path> written;
    store().drafts()->files().setDraftFileBeforeWrite([&written](const fs::path& file) { written.push_back(file); });
    retitle(seeded[1].id, "Third");
    waitForWrites();
    EXPECT_EQ(written, std::vector<fs::path>{store().backings().draftsFilePath})
        << "nothing is appended after what may be a change cut short";
    EXPECT_FALSE(fs::exists(journal()));
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
}

TEST_F(SavedDraftJournalTest, TheJournalGoesIntoTheFileAfterItsDelayPastItsLengthAndForMostDrafts)
{
    // The delay, shortened: the journal's first change waits for it, later ones do not restart it.
    {
        const std::vector<SavedListingDraft> seeded = seedTen();
        store().drafts()->files().setSavedDraftsJournalLimits({.wholeFileDelay = std::chrono::milliseconds(300)});
        retitle(seeded[0].id, "One");
        waitForWrites();
        EXPECT_TRUE(fs::exists(journal()));
        // A second wait is needed because the journal outlives the pending writes here: the fold
        // comes when the 300 ms have passed.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !fs::exists(journal()); }));
        EXPECT_NE(fileText().find("One"), std::string::npos);
        EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    }
    // The length: the next write after the journal passed it takes it into the file.
    {
        const std::vector<SavedListingDraft> seeded = seedTen();
        // An hour's delay rules out age, and any append is longer than 1 byte, so it is the length
        // that causes this fold. The check follows waitForWrites directly, so the fold must count
        // as a pending write.
        store().drafts()->files().setSavedDraftsJournalLimits(
            {.wholeFileDelay = std::chrono::hours(1), .wholeFileLength = 1});
        retitle(seeded[0].id, "Two");
        waitForWrites();
        EXPECT_FALSE(fs::exists(journal()));
        EXPECT_NE(fileText().find("Two"), std::string::npos);
    }
    // A change of most drafts, with nothing in the journal: the file at once, in one write.
    {
        std::vector<SavedListingDraft> many;
        for (int i = 0; i < 100; ++i) many.push_back(draft("Clock " + std::to_string(i)));
        seed(many);
        int writesNow = 0;
        store().drafts()->files().setDraftFileBeforeWrite([&writesNow](const fs::path&) { ++writesNow; });
        {
            const DraftFiles::SavedDraftWriteHold hold(store().drafts()->files());
            for (int i = 0; i < 80; ++i) retitle(many[static_cast<std::size_t>(i)].id, "Mass " + std::to_string(i));
        }
        waitForWrites();
        // An append to the journal followed by a fold would make this 2.
        EXPECT_EQ(writesNow, 1);
        EXPECT_FALSE(fs::exists(journal()));
        EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    }
}

TEST_F(SavedDraftJournalTest, AFileOfTheSameSizeAndTimePutInPlaceIsNeverCopiedIntoTheSellersFile)
{
    std::vector<SavedListingDraft> own;
    for (int i = 10; i < 30; ++i) own.push_back(draft("Seller lamp " + std::to_string(i)));
    seed(own);
    // Written whole once, every draft lies in the file where the next whole write copies it from.
    retitle(own[2].id, "Seller lamp, first retitled");
    waitForWrites();
    store().drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    // The test needs a known place in the file for an unchanged draft; without one there would be
    // nothing to copy from and the checks below would prove little.
    ASSERT_TRUE(store().drafts()->savedDraftFilePlace(own[5].id));
    // Another seller's drafts of the very same size written over the file in
    // place, its time put back: as a sync tool, "cp -p" or a restored backup leaves it.
    const fs::path file = store().backings().draftsFilePath;
    // "Seller" and "Robber" both have six letters, so every offset and the total size stay the
    // same. The search resumes at the replaced word, which no longer matches, so the loop ends.
    std::string other = files::readTextFile(file);
    for (std::size_t at = other.find("Seller"); at != std::string::npos; at = other.find("Seller", at))
        other.replace(at, 6, "Robber");
    const fs::file_time_type modified = fs::last_write_time(file);
    {
        // Opening for both reading and writing does not truncate, so the bytes are replaced within
        // the same file. The block closes the stream before the time is put back; a flush on
        // closing after that would stamp the file anew.
        std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
        stream.write(other.data(), static_cast<std::streamsize>(other.size()));
    }
    fs::last_write_time(file, modified);

    retitle(own[3].id, "Seller lamp, retitled");
    waitForWrites();
    store().drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);

    EXPECT_FALSE(fs::exists(journal())) << "written whole";
    EXPECT_EQ(fileText().find("Robber"), std::string::npos) << "no byte of the other file is copied";
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    EXPECT_EQ(stored(own[3].id).editorSnapshot.title, "Seller lamp, retitled");
}

TEST_F(SavedDraftJournalTest, StartUpReadsTheJournalAndKeepsADamagedOneAsideMended)
{
    struct Case {
        const char* name;
        /// Ends the journal after its two whole changes.
        std::string tail;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a change with a bad checksum", "saved-drafts-journal 1 4 " + std::string(64, 'a') + "\n{}{}\n",
         "change 3 did not match its checksum and was left out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The messages are counted below, so any left from earlier steps must go first.
        told.clear();
        const std::vector<SavedListingDraft> seeded = seedTen();
        // Changed in a copy, so the store does not know the new title. When it appears after
        // loading, it must have come from the journal.
        SavedListingDraft first = seeded[4];
        first.editorSnapshot.title = "Reported before the crash";
        const std::string firstText = DraftStorageCoordinator::encodedSavedDraftFileElement(first);
        // Two whole records: the first replaces one draft, the second removes another. The damaged
        // tail is therefore the third, the "change 3" of the expected message.
        const std::string records = SavedDraftsJournal::encodedRecord({}, {firstText}) +
                                    SavedDraftsJournal::encodedRecord({seeded[5].id}, {});
        files::writeAtomically(journal(), records + c.tail);

        store().loadSavedDrafts();
        EXPECT_EQ(stored(seeded[4].id).editorSnapshot.title, "Reported before the crash");
        EXPECT_FALSE(store().drafts()->savedDraftWithID(seeded[5].id));
        const std::string kept = "saved-drafts.journal.damaged-" + date::format(now, "yyyyMMdd-HHmmss");
        EXPECT_EQ(timesTold("Could not read saved-drafts.journal (" + c.reason), 1u);
        EXPECT_EQ(timesTold("It was kept as " + kept + "."), 1u);
        EXPECT_EQ(files::readTextFile(journal().parent_path() / kept), records + c.tail) << "the seller's bytes kept";
        EXPECT_EQ(files::readTextFile(journal()), records) << "mended: only what read";

        // What comes next is appended after what read, and counts.
        retitle(seeded[6].id, "After the mend");
        waitForWrites();
        EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
        // The kept name is built from `now` to the second, so another case with the same time
        // would meet this file.
        fs::remove(journal().parent_path() / kept);
    }
}

} // namespace
} // namespace quendral
