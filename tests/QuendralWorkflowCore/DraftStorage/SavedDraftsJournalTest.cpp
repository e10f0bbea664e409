#include "QuendralWorkflowCore/DraftStorage/SavedDraftsJournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

const Date journalTestCreatedAt = *date::parseIso8601("2026-04-02T10:00:00Z");

SavedListingDraft journalDraft(const std::string& title, int minutesAfter)
{
    ListingEditorSnapshot snapshot;
    snapshot.title = title;
    snapshot.listPrice = "19.50";
    snapshot.description = "Line one\nline two, \"quoted\"";
    const Date created = journalTestCreatedAt + std::chrono::minutes(minutesAfter);
    return SavedListingDraft(Uuid::random(), Uuid::random(), "Draft Builder", created, std::nullopt, title, "19.50",
                             snapshot,
                             {SavedDraftImage(Uuid::random(), "IMG.jpg", Uuid::random().uuidString() + ".jpg", 90)},
                             std::nullopt, {}, RowRunResult{});
}

SavedListingDraft retitled(SavedListingDraft draft, const std::string& title)
{
    draft.editorSnapshot.title = title;
    draft.lastSavedAt = draft.createdAt + std::chrono::hours(1);
    return draft;
}

std::string journalRecord(const std::vector<Uuid>& removed, const std::vector<SavedListingDraft>& saved)
{
    std::vector<std::string> texts;
    for (const auto& draft : saved) texts.push_back(DraftStorageCoordinator::encodedSavedDraftFileElement(draft));
    return SavedDraftsJournal::encodedRecord(removed, std::vector<std::string_view>(texts.begin(), texts.end()));
}

std::vector<std::string> titlesOf(const std::vector<SavedListingDraft>& drafts)
{
    std::vector<std::string> titles;
    for (const auto& draft : drafts) titles.push_back(draft.editorSnapshot.title);
    return titles;
}

/// A drafts folder whose file holds "Lamp" (newest), "Clock" and "Vase", and
/// three journal changes made after it: the lamp retitled, then the clock
/// removed and a new "Radio" saved, then the vase retitled.
struct JournalFolder {
    test_support::ScratchFolder scratch;
    DraftStorageCoordinator storage{.draftsFilePath = scratch / "drafts/saved-drafts.json"};
    SavedListingDraft lamp = journalDraft("Lamp", 30);
    SavedListingDraft clock = journalDraft("Clock", 20);
    SavedListingDraft vase = journalDraft("Vase", 10);
    SavedListingDraft radio = journalDraft("Radio", 40);
    std::vector<std::string> records{
        journalRecord({}, {retitled(lamp, "Lamp, rewired")}),
        journalRecord({clock.id}, {radio}),
        journalRecord({}, {retitled(vase, "Vase, blue")}),
    };

    JournalFolder() { storage.saveSavedDrafts({lamp, clock, vase}); }
    fs::path journal() const { return storage.savedDraftsJournalPath(); }
    void writeJournal(const std::string& bytes) const { files::writeAtomically(journal(), bytes); }
};

TEST(SavedDraftsJournalTest, ChangesReadOverTheFileInOrderAndAWholeWriteLeavesNoJournal)
{
    JournalFolder folder;
    EXPECT_EQ(folder.journal(), folder.scratch / "drafts/saved-drafts.journal");
    std::uintmax_t length = 0;
    // Appended as the store appends them, each change gives the bytes of its record.
    for (const auto& [removed, saved] : std::vector<std::pair<std::vector<Uuid>, std::vector<SavedListingDraft>>>{
             {{}, {retitled(folder.lamp, "Lamp, rewired")}},
             {{folder.clock.id}, {folder.radio}},
             {{}, {retitled(folder.vase, "Vase, blue")}}}) {
        std::vector<std::string> texts;
        for (const auto& draft : saved) texts.push_back(DraftStorageCoordinator::encodedSavedDraftFileElement(draft));
        length = folder.storage.appendSavedDraftsJournal(removed,
                                                         std::vector<std::string_view>(texts.begin(), texts.end()));
    }
    std::string expected;
    for (const auto& record : folder.records) expected += record;
    EXPECT_EQ(files::readTextFile(folder.journal()), expected);
    EXPECT_EQ(length, expected.size());

    const std::vector<SavedListingDraft> loaded = folder.storage.loadSavedDrafts();
    EXPECT_EQ(titlesOf(loaded), (std::vector<std::string>{"Radio", "Lamp, rewired", "Vase, blue"}));
    EXPECT_EQ(loaded[1].editorSnapshot.description, "Line one\nline two, \"quoted\"");
    EXPECT_EQ(loaded[1].images.front().rotationDegrees, 90);

    // What a writer keeps for each draft is what the file would hold for it;
    // every draft here is the journal's, so none keeps a place in the file.
    const DraftStorageCoordinator::EncodedSavedDrafts encoded = folder.storage.loadEncodedSavedDrafts();
    ASSERT_EQ(encoded.drafts.size(), 3u);
    ASSERT_EQ(encoded.places.size(), 3u);
    for (std::size_t index = 0; index < encoded.drafts.size(); ++index) {
        EXPECT_FALSE(encoded.places[index]);
        EXPECT_EQ(encoded.elements[index],
                  DraftStorageCoordinator::encodedSavedDraftFileElement(encoded.drafts[index]));
    }
    EXPECT_EQ(encoded.journal.length, expected.size());
    EXPECT_EQ(encoded.journal.touchedDraftIDs,
              (std::set<Uuid>{folder.lamp.id, folder.clock.id, folder.vase.id, folder.radio.id}));
    EXPECT_FALSE(encoded.journal.damage);
    EXPECT_EQ(encoded.journal.readableRecords, expected);

    // A removal and a later save of the same draft: the last word counts.
    folder.storage.appendSavedDraftsJournal({folder.radio.id}, {});
    EXPECT_EQ(titlesOf(folder.storage.loadSavedDrafts()), (std::vector<std::string>{"Lamp, rewired", "Vase, blue"}));
    const std::string radioText = DraftStorageCoordinator::encodedSavedDraftFileElement(folder.radio);
    folder.storage.appendSavedDraftsJournal({}, {radioText});
    EXPECT_EQ(titlesOf(folder.storage.loadSavedDrafts()),
              (std::vector<std::string>{"Radio", "Lamp, rewired", "Vase, blue"}));

    // The whole file holds it all now; the journal is gone.
    EXPECT_TRUE(folder.storage.saveSavedDrafts(folder.storage.loadSavedDrafts()));
    EXPECT_FALSE(fs::exists(folder.journal()));
    EXPECT_EQ(titlesOf(folder.storage.loadSavedDrafts()),
              (std::vector<std::string>{"Radio", "Lamp, rewired", "Vase, blue"}));

    // A journal with no file under it (the workspace's first saves) reads as its drafts.
    fs::remove(folder.storage.draftsFilePath);
    folder.storage.appendSavedDraftsJournal({}, {radioText});
    EXPECT_EQ(titlesOf(folder.storage.loadSavedDrafts()), std::vector<std::string>{"Radio"});
}

TEST(SavedDraftsJournalTest, ADamagedChangeIsLeftOutAndNoChangeBeforeItIsLost)
{
    struct Case {
        const char* name;
        /// The journal's bytes, from the three records.
        std::function<std::string(const std::vector<std::string>&)> journal;
        std::vector<std::string> titles;
        /// None for a tail that is only the start of one record: no damage, only cut off.
        std::optional<std::string> damage;
        /// The records the readable part holds.
        std::vector<int> readable;
        /// Whether it ends in the start of one more record, cut off after the readable ones.
        bool tornTail;
    };
    const auto flipped = [](std::string record, std::size_t fromEnd) {
        record[record.size() - fromEnd] ^= 0x20;
        return record;
    };
    // The record's declared body length made longer than the rest of the journal.
    const auto overlong = [](const std::string& record) {
        const std::size_t lengthStart = std::string("saved-drafts-journal 1 ").size();
        return record.substr(0, lengthStart) + "9" + record.substr(lengthStart);
    };
    const std::vector<Case> cases = {
        {"the last change cut short in its body",
         [](const auto& r) { return r[0] + r[1] + r[2].substr(0, r[2].size() / 2); },
         {"Radio", "Lamp, rewired", "Vase"},
         std::nullopt,
         {0, 1},
         true},
        {"the last change cut short in its header",
         [](const auto& r) { return r[0] + r[1] + r[2].substr(0, 30); },
         {"Radio", "Lamp, rewired", "Vase"},
         std::nullopt,
         {0, 1},
         true},
        {"the last change cut short in its checksum",
         [](const auto& r) { return r[0] + r[1] + r[2].substr(0, r[2].find('\n') - 10); },
         {"Radio", "Lamp, rewired", "Vase"},
         std::nullopt,
         {0, 1},
         true},
        {"the last change without its closing line break",
         [](const auto& r) { return r[0] + r[1] + r[2].substr(0, r[2].size() - 1); },
         {"Radio", "Lamp, rewired", "Vase"},
         std::nullopt,
         {0, 1},
         true},
        {"the first change cut short",
         [](const auto& r) { return r[0].substr(0, 12); },
         {"Lamp", "Clock", "Vase"},
         std::nullopt,
         {},
         true},
        {"a change in the middle that does not match its checksum",
         [&](const auto& r) { return r[0] + flipped(r[1], 40) + r[2]; },
         {"Lamp, rewired", "Clock", "Vase, blue"},
         "change 2 did not match its checksum and was left out; the other changes were kept",
         {0, 2},
         false},
        {"a change in the middle whose length runs past the changes after it",
         [&](const auto& r) { return r[0] + overlong(r[1]) + r[2]; },
         {"Lamp, rewired", "Clock", "Vase"},
         "change 2 could not be read, so it and what follows were left out; every change before it was kept",
         {0},
         false},
        {"a power cut's zero fill after the last change",
         [](const auto& r) { return r[0] + r[1] + r[2] + std::string(4096, '\0'); },
         {"Radio", "Lamp, rewired", "Vase, blue"},
         std::nullopt,
         {0, 1, 2},
         true},
        {"the last change cut short in its body, then zero fill",
         [](const auto& r) { return r[0] + r[1] + r[2].substr(0, r[2].size() / 2) + std::string(4096, '\0'); },
         {"Radio", "Lamp, rewired", "Vase"},
         std::nullopt,
         {0, 1},
         true},
        {"only zero fill",
         [](const auto&) { return std::string(512, '\0'); },
         {"Lamp", "Clock", "Vase"},
         std::nullopt,
         {},
         true},
        {"zero bytes before a whole change",
         [](const auto& r) { return r[0] + std::string(40, '\0') + r[1] + r[2]; },
         {"Lamp, rewired", "Clock", "Vase"},
         "change 2 could not be read, so it and what follows were left out; every change before it was kept",
         {0},
         false},
        {"a zero byte inside the last change",
         [](const auto& r) { return r[0] + r[1] + r[2].substr(0, 40) + '\0' + r[2].substr(41); },
         {"Radio", "Lamp, rewired", "Vase"},
         "change 3 could not be read, so it and what follows were left out; every change before it was kept",
         {0, 1},
         false},
        {"bytes at the end that start no change",
         [](const auto& r) { return r[0] + r[1] + r[2] + "not a change\n" + std::string(40, '\0'); },
         {"Radio", "Lamp, rewired", "Vase, blue"},
         "change 4 could not be read, so it and what follows were left out; every change before it was kept",
         {0, 1, 2},
         false},
        {"a header that is no header",
         [](const auto& r) { return r[0] + "saved-drafts-journal 9 12 zz\n" + r[1] + r[2]; },
         {"Lamp, rewired", "Clock", "Vase"},
         "change 2 could not be read, so it and what follows were left out; every change before it was kept",
         {0},
         false},
        {"a whole change whose body is not a change",
         [](const auto& r) { return r[0] + SavedDraftsJournal::encodedRecord({}, {"  {\"id\": 3}"}) + r[2]; },
         {"Lamp, rewired", "Clock", "Vase, blue"},
         "change 2 could not be read and was left out; the other changes were kept",
         {0, 2},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalFolder folder;
        const std::string bytes = c.journal(folder.records);
        folder.writeJournal(bytes);
        const DraftStorageCoordinator::EncodedSavedDrafts loaded = folder.storage.loadEncodedSavedDrafts();
        EXPECT_EQ(titlesOf(loaded.drafts), c.titles);
        EXPECT_EQ(loaded.journal.damage, c.damage);
        EXPECT_EQ(loaded.journal.length, bytes.size());
        std::string readable;
        for (const int index : c.readable) readable += folder.records[static_cast<std::size_t>(index)];
        EXPECT_EQ(loaded.journal.readableRecords, readable);
        if (c.tornTail) {
            EXPECT_EQ(loaded.journal.tornTailAt, readable.size());
        } else {
            EXPECT_EQ(loaded.journal.tornTailAt, std::nullopt);
        }
        EXPECT_EQ(titlesOf(folder.storage.loadSavedDrafts()), c.titles) << "every reader sees the same drafts";
        EXPECT_EQ(files::readTextFile(folder.journal()), bytes) << "a reader changes nothing";

        // A journal holding only what read gives the same drafts, and nothing left out.
        folder.writeJournal(readable);
        const DraftStorageCoordinator::EncodedSavedDrafts mended = folder.storage.loadEncodedSavedDrafts();
        EXPECT_EQ(titlesOf(mended.drafts), c.titles);
        EXPECT_FALSE(mended.journal.damage);
    }
}

} // namespace
} // namespace quendral
