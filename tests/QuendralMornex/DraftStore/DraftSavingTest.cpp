#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using Snapshots = std::map<Uuid, ListingEditorSnapshot>;

struct DraftSavingTest : ::testing::Test, test_support::AppStoreFixture {
    PhotoLibraryStore& library() { return *store().photoLibrary(); }
    const std::vector<SavedListingDraft>& savedDrafts() { return store().drafts()->savedDrafts(); }
    std::string message() { return store().lastErrorMessage().value_or(""); }

    /// A photo in the photo library folder holding `bytes`; no file when `bytes` is none.
    ImportedImage photo(const std::string& originalName, const std::optional<std::string>& bytes,
                        const std::string& extension = ".jpg", int rotation = 0)
    {
        ImportedImage image(Uuid::random(), originalName, Uuid::random().uuidString() + extension, now, 0);
        image.rotationDegrees = rotation;
        if (bytes) files::writeAtomically(store().backings().imageFolder / image.storedFilename, *bytes);
        return image;
    }

    /// Appends a row with a result of that title, a note, a status and a selection.
    Uuid addRow(std::vector<ImportedImage> images, const std::string& title,
                RowRunStatus status = RowRunStatus::success)
    {
        const ImageRow row{.id = Uuid::random(), .images = std::move(images), .createdAt = now};
        auto rows = library().rows();
        rows.push_back(row);
        library().setRows(rows);
        RowRunResult result;
        result.rowID = row.id;
        result.status = status;
        result.runTypeName = "General";
        result.identifiedItem = title;
        result.ebayTitleSuggestion = title;
        result.ebayConditionGuess = "Used";
        auto results = library().rowRunResultsByRowID();
        results[row.id] = result;
        library().setRowRunResultsByRowID(results);
        auto notes = library().rowNotesByRowID();
        notes[row.id] = "note";
        library().setRowNotesByRowID(notes);
        auto statuses = library().rowQueueStatusByRowID();
        statuses[row.id] = RowQueueStatus::completed;
        library().setRowQueueStatusByRowID(statuses);
        return row.id;
    }

    /// A saved draft already in the list whose first photo holds `bytes`.
    SavedListingDraft addSavedDraft(const std::string& title, const std::optional<std::string>& bytes,
                                    const std::string& condition = "Used")
    {
        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.createdAt = now - std::chrono::hours(1);
        draft.identifiedItem = title;
        draft.editorSnapshot.title = title;
        draft.editorSnapshot.condition = condition;
        if (bytes) {
            const std::string name = Uuid::random().uuidString() + ".jpg";
            files::writeAtomically(store().backings().draftImagesDirectoryPath / name, *bytes);
            draft.images.emplace_back(Uuid::random(), "front.jpg", name, 0);
        }
        auto drafts = savedDrafts();
        drafts.push_back(draft);
        store().drafts()->setSavedDrafts(drafts);
        return draft;
    }

    /// Runs the save as a job of the store and waits for it.
    std::vector<Uuid> save(const std::vector<Uuid>& rowIDs, const Snapshots& snapshots = {})
    {
        std::optional<std::vector<Uuid>> saved;
        std::exception_ptr error;
        store().jobs().start(
            [this, rowIDs, snapshots](const AsyncJobs::Context& context) {
                return store().drafts()->saveRowsAsDrafts(context, rowIDs, snapshots, {});
            },
            [&](std::vector<Uuid> ids) { saved = std::move(ids); },
            [&](std::exception_ptr failure) { error = failure; });
        EXPECT_TRUE(testing_support::processEventsUntil([&] { return saved || error; }));
        if (error) std::rethrow_exception(error);
        return saved.value_or(std::vector<Uuid>{});
    }

    std::vector<std::string> draftPhotoFiles()
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(store().backings().draftImagesDirectoryPath)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }
    /// A failed row as the Groups card numbers it once the saved rows have left.
    static std::string group(int number) { return "Group " + std::to_string(number) + ": "; }
};

TEST_F(DraftSavingTest, SucceededRowsBecomeDraftsWithTheirOwnPhotoCopiesAndTheFileIsWritten)
{
    const SavedListingDraft older = addSavedDraft("Older", "old");
    const Uuid lamp = addRow({photo("a.jpg", "lamp-a", ".jpg", -90), photo("b", "lamp-b", "", 450)}, "Brass lamp");
    const Uuid failed = addRow({photo("c.jpg", "c")}, "Failed", RowRunStatus::failed);
    const Uuid empty = addRow({}, "Empty box");
    ListingEditorSnapshot edited;
    edited.title = "Edited title";
    edited.listPrice = "12.50";

    const std::vector<Uuid> saved = save({lamp, lamp, failed, Uuid::random(), empty},
                                         {{lamp, edited}, {failed, edited}});

    EXPECT_EQ(saved, (std::vector<Uuid>{lamp, empty}));
    EXPECT_EQ(message(), "");
    ASSERT_EQ(savedDrafts().size(), 3u);
    const SavedListingDraft& draft = savedDrafts()[0];
    EXPECT_EQ(draft.sourceRowID, lamp);
    EXPECT_EQ(draft.sourceRunTypeName, "General");
    EXPECT_EQ(draft.createdAt, now);
    EXPECT_FALSE(draft.lastSavedAt.has_value());
    EXPECT_EQ(draft.identifiedItem, "Brass lamp");
    EXPECT_EQ(draft.editorSnapshot.title, "Edited title");
    EXPECT_EQ(draft.suggestedPrice, "12.50");
    EXPECT_TRUE(draft.versionHistory.empty());
    EXPECT_FALSE(draft.legacyShippingDetails.has_value());
    ASSERT_EQ(draft.images.size(), 2u);
    EXPECT_EQ(draft.images[0].rotationDegrees, 270);
    EXPECT_EQ(draft.images[1].rotationDegrees, 90);
    EXPECT_EQ(fs::path(draft.images[1].storedFilename).extension(), ".img");
    EXPECT_EQ(files::readTextFile(store().backings().draftImagesDirectoryPath / draft.images[0].storedFilename),
              "lamp-a");
    EXPECT_EQ(savedDrafts()[1].sourceRowID, empty);
    EXPECT_TRUE(savedDrafts()[1].images.empty());
    EXPECT_EQ(savedDrafts()[1].editorSnapshot.title, "Empty box");
    EXPECT_EQ(savedDrafts()[2].id, older.id);

    // The next launch reads what was written.
    EXPECT_EQ(reopenStore().drafts()->savedDrafts().size(), 3u);
}

// Saving rows and an editor's autosave write one file: the save queues behind
// the edit, so neither list is written over the other.
TEST_F(DraftSavingTest, ASaveQueuedBehindAnEditKeepsBothInTheFile)
{
    const SavedListingDraft older = addSavedDraft("Older", "old");
    const Uuid lamp = addRow({photo("a.jpg", "lamp-a")}, "Brass lamp");
    ListingEditorSnapshot edited = older.editorSnapshot;
    edited.title = "Older, edited";
    ASSERT_EQ(store().drafts()->updateSavedDraft({.draftID = older.id, .snapshot = edited, .savedAt = now}).kind,
              SavedDraftUpdateResult::Kind::saved);

    EXPECT_EQ(save({lamp}), std::vector<Uuid>{lamp});
    store().drafts()->files().flushSavedDraftWrites();

    const std::vector<SavedListingDraft> reread = reopenStore().drafts()->savedDrafts();
    ASSERT_EQ(reread.size(), 2u);
    EXPECT_EQ(reread[0].sourceRowID, lamp);
    EXPECT_EQ(reread[1].id, older.id);
    EXPECT_EQ(reread[1].editorSnapshot.title, "Older, edited");
}

// A drafts file that did not read, and could not be moved aside then, is
// kept aside by the save's write; the seller is told where, and the save's
// success does not hide it.
TEST_F(DraftSavingTest, ASaveOverAnUnreadableDraftsFileTellsWhereTheFileWasKept)
{
    store();
    const fs::path file = store().backings().draftsFilePath;
    files::writeAtomically(file, std::string_view("[{\"id\": broken"));
    takeKeptNames(file);
    store().loadSavedDrafts();
    EXPECT_TRUE(message().ends_with("It could not be moved aside and was left in place.")) << message();
    EXPECT_EQ(files::readTextFile(file), "[{\"id\": broken");
    releaseKeptNames();
    const Uuid lamp = addRow({photo("a.jpg", "lamp-a")}, "Brass lamp");

    EXPECT_EQ(save({lamp}), std::vector<Uuid>{lamp});
    store().drafts()->files().flushSavedDraftWrites();

    const fs::path kept = file.parent_path() / "saved-drafts.json.damaged-20270115-030000";
    EXPECT_EQ(files::readTextFile(kept), "[{\"id\": broken");
    EXPECT_TRUE(message().starts_with("Could not read saved-drafts.json (")) << message();
    EXPECT_TRUE(message().ends_with("). It was kept as " + kept.filename().string() + ".")) << message();
    ASSERT_EQ(reopenStore().drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(store().drafts()->savedDrafts()[0].sourceRowID, lamp);
}

TEST_F(DraftSavingTest, ARowWithAMissingOrUnsafePhotoFailsAloneAndIsToldByGroup)
{
    const Uuid first = addRow({photo("a.jpg", "a")}, "First");
    const Uuid missing = addRow({photo("gone.jpg", std::nullopt)}, "Second");
    ImportedImage outside = photo("outside.jpg", std::nullopt);
    outside.storedFilename = "../outside.jpg";
    files::writeAtomically(store().backings().imageFolder.parent_path() / "outside.jpg", "x");
    const Uuid unsafe = addRow({outside}, "Third");
    const Uuid last = addRow({photo("d.jpg", "d")}, "Fourth");

    EXPECT_EQ(save({first, missing, unsafe, last}), (std::vector<Uuid>{first, last}));
    // Told by the numbers they keep once the first and the last have left.
    EXPECT_EQ(message(), "Saved 2 drafts, but some groups failed:\n" + group(1) + "Missing source image gone.jpg.\n" +
                             group(2) + "Missing source image outside.jpg.");
    EXPECT_EQ(savedDrafts().size(), 2u);
}

TEST_F(DraftSavingTest, ACopyThatFailsPartWayLeavesNoneOfItsRowsCopies)
{
    // The disk fills up at the 13th of 24 photos; the other row was copied before.
    std::vector<ImportedImage> photos;
    for (int index = 0; index < 24; ++index) photos.push_back(photo("p" + std::to_string(index) + ".jpg", "bytes"));
    const Uuid kept = addRow({photo("k.jpg", "kept")}, "Kept");
    const Uuid full = addRow(photos, "Full disk");
    int copied = 0;
    store().drafts()->setRowPhotoCopier(
        [&](const fs::path& source, const fs::path& folder, const CancellationToken&, std::string_view photoName) {
            if (++copied == 1 + 13) throw FileError(folder, "could not be written: No space left on device");
            return DraftStorageCoordinator::copyStoredImageFile(source, folder, photoName);
        });

    EXPECT_EQ(save({kept, full}), std::vector<Uuid>{kept});
    ASSERT_EQ(savedDrafts().size(), 1u);
    EXPECT_EQ(draftPhotoFiles(), std::vector<std::string>{savedDrafts()[0].images[0].storedFilename})
        << "the 12 copies of the row that failed are gone";
    EXPECT_TRUE(message().starts_with("Saved 1 draft, but some groups failed:\n" + group(1))) << message();
}

TEST_F(DraftSavingTest, WhenEveryRowFailsNothingIsWritten)
{
    const Uuid missing = addRow({photo("gone.jpg", std::nullopt)}, "Gone");

    EXPECT_TRUE(save({missing}).empty());
    EXPECT_EQ(message(), "Failed to save drafts:\n" + group(1) + "Missing source image gone.jpg.");
    EXPECT_TRUE(savedDrafts().empty());
    EXPECT_FALSE(fs::exists(store().backings().draftsFilePath));
}

TEST_F(DraftSavingTest, AFailedWriteTakesTheNewDraftsAndTheirPhotoCopiesBack)
{
    const SavedListingDraft older = addSavedDraft("Older", "old");
    const std::vector<std::string> photosBefore = draftPhotoFiles();
    const Uuid row = addRow({photo("a.jpg", "a"), photo("b.jpg", "b")}, "Lamp");
    // Folders where the drafts file and its journal belong cannot be written.
    fs::create_directories(store().backings().draftsFilePath / "blocker");
    fs::create_directories(store().drafts()->files().draftStorageCoordinator().savedDraftsJournalPath() / "blocker");

    EXPECT_TRUE(save({row}).empty());

    // The row by its number and the system's reason, not the path of a file the seller never sees.
    EXPECT_TRUE(message().starts_with("Failed to save drafts:\n" + group(1) + "The draft could not be written: "))
        << message();
    EXPECT_EQ(message().find(store().backings().draftsFolder.string()), std::string::npos) << message();
    ASSERT_EQ(savedDrafts().size(), 1u);
    EXPECT_EQ(savedDrafts()[0].id, older.id);
    EXPECT_EQ(draftPhotoFiles(), photosBefore);
    // The caller keeps the row: nothing was saved.
    EXPECT_NE(library().rowWithID(row), nullptr);
    EXPECT_TRUE(fs::exists(store().backings().imageFolder / library().rowWithID(row)->images[0].storedFilename));
}

TEST_F(DraftSavingTest, NothingIsSavedOrRemovedWhileARunIsInProgress)
{
    const Uuid row = addRow({photo("a.jpg", "a")}, "Lamp");
    store().setLastErrorMessage(MessageSource::photoImport, "earlier");
    store().runs()->setIsRunningRows(true);

    EXPECT_TRUE(save({row}).empty());
    store().drafts()->removeRowsAfterDraftSave({row});

    EXPECT_TRUE(savedDrafts().empty());
    EXPECT_NE(library().rowWithID(row), nullptr);
    EXPECT_EQ(message(), "earlier");
}

TEST_F(DraftSavingTest, SavedRowsLeaveTheWorkspaceWithTheirPhotosButNeverAFileOutsideIt)
{
    const Uuid kept = addRow({photo("k.jpg", "k")}, "Kept");
    const ImportedImage front = photo("a.jpg", "a");
    ImportedImage outside = photo("outside.jpg", std::nullopt);
    outside.storedFilename = "../outside.jpg";
    const fs::path outsideFile = store().backings().imageFolder.parent_path() / "outside.jpg";
    files::writeAtomically(outsideFile, "keep me");
    const Uuid saved = addRow({front, outside}, "Saved");
    library().setSelectedImageIDs({front.id});
    library().setSelectedRowImageIDsByRow({{saved, {front.id}}, {kept, {front.id, kept}}});
    // Another source's outcome, which the rows' leaving never clears.
    store().setLastErrorMessage(MessageSource::photoImport, "earlier");

    store().drafts()->removeRowsAfterDraftSave({Uuid::random()});
    EXPECT_EQ(message(), "earlier");
    EXPECT_EQ(library().rows().size(), 2u);

    store().drafts()->removeRowsAfterDraftSave({saved});

    EXPECT_EQ(message(), "earlier");
    ASSERT_EQ(library().rows().size(), 1u);
    EXPECT_EQ(library().rows()[0].id, kept);
    EXPECT_FALSE(library().rowNotesByRowID().contains(saved));
    EXPECT_FALSE(library().rowRunResultsByRowID().contains(saved));
    EXPECT_FALSE(library().rowQueueStatusByRowID().contains(saved));
    EXPECT_TRUE(library().selectedImageIDs().empty());
    EXPECT_EQ(library().selectedRowImageIDsByRow(), (std::map<Uuid, std::set<Uuid>>{{kept, {kept}}}));
    EXPECT_FALSE(fs::exists(store().backings().imageFolder / front.storedFilename));
    EXPECT_EQ(files::readTextFile(outsideFile), "keep me");
}

TEST_F(DraftSavingTest, GuardrailsFindExactDuplicatesAndTitleClashes)
{
    const SavedListingDraft lamp = addSavedDraft("Vintage Lamp", "lamp-photo");
    const SavedListingDraft otherLamp = addSavedDraft("vintage   lamp!", "other-photo");
    const SavedListingDraft vase = addSavedDraft("Blue Vase", "vase-photo", "New");
    addSavedDraft("Untitled Draft", std::nullopt);

    const Uuid duplicate = addRow({photo("a.jpg", "lamp-photo")}, "Vintage Lamp");
    const Uuid sameTitle = addRow({photo("b.jpg", "new-photo")}, "VINTAGE LAMP");
    const Uuid otherCondition = addRow({photo("c.jpg", "vase-photo")}, "Blue Vase");
    const Uuid missingPhoto = addRow({photo("d.jpg", std::nullopt)}, "Blue vase");
    const Uuid plural = addRow({photo("e.jpg", "lamps")}, "Vintage Lamps");
    const Uuid punctuation = addRow({photo("f.jpg", "p")}, "!!!");
    const Uuid untitled = addRow({photo("g.jpg", "u")}, " ");
    const Uuid failed = addRow({photo("h.jpg", "lamp-photo")}, "Vintage Lamp", RowRunStatus::failed);

    const DraftSaveGuardrailReport report = store().drafts()->analyzeDraftSaveGuardrails(
        {duplicate, sameTitle, sameTitle, otherCondition, missingPhoto, plural, punctuation, untitled, failed,
         Uuid::random()},
        {});

    ASSERT_EQ(report.exactDuplicateMatches.size(), 1u);
    EXPECT_EQ(report.exactDuplicateMatches[0],
              (DraftExactDuplicateMatch{duplicate, "Vintage Lamp", lamp.id, "Vintage Lamp"}));
    ASSERT_EQ(report.titleConflicts.size(), 4u);
    EXPECT_EQ(
        report.titleConflicts[0],
        (DraftTitleConflict{sameTitle, "VINTAGE LAMP", {lamp.id, otherLamp.id}, {"Vintage Lamp", "vintage   lamp!"}}));
    // The same photo with another condition is no duplicate, only a title clash.
    EXPECT_EQ(report.titleConflicts[1].rowID, otherCondition);
    EXPECT_EQ(report.titleConflicts[1].conflictingDraftIDs, (std::vector<Uuid>{vase.id}));
    EXPECT_EQ(report.titleConflicts[2].rowID, missingPhoto);
    EXPECT_EQ(report.titleConflicts[3].rowID, untitled);
    EXPECT_EQ(report.titleConflicts[3].attemptedTitle, "Untitled Draft");
}

TEST_F(DraftSavingTest, GuardrailsCheckTheEditedSnapshotAsSavingWould)
{
    addSavedDraft("Brass lamp", "photo");
    const Uuid row = addRow({photo("a.jpg", "photo")}, "Something else");
    ListingEditorSnapshot edited;
    edited.title = "Brass Lamp";
    edited.condition = " USED ";

    const DraftSaveGuardrailReport report = store().drafts()->analyzeDraftSaveGuardrails({row}, {{row, edited}});

    ASSERT_EQ(report.exactDuplicateMatches.size(), 1u);
    EXPECT_EQ(report.exactDuplicateMatches[0].attemptedTitle, "Brass Lamp");
    EXPECT_TRUE(report.titleConflicts.empty());
    EXPECT_EQ(store().drafts()->analyzeDraftSaveGuardrails({}, {}), DraftSaveGuardrailReport{});
}

TEST_F(DraftSavingTest, AnAnalysisHashesOnlyPhotosItHasNotSeen)
{
    for (int index = 0; index < 3; ++index)
        addSavedDraft("Draft " + std::to_string(index), "bytes" + std::to_string(index));
    const Uuid first = addRow({photo("a.jpg", "a")}, "Row");
    const DraftPhotoDigestCache& digests = *store().drafts()->photoDigests();

    store().drafts()->analyzeDraftSaveGuardrails({first}, {});
    EXPECT_EQ(digests.hashedFileCount(), 4u);

    const Uuid second = addRow({photo("b.jpg", "b")}, "Another");
    store().drafts()->analyzeDraftSaveGuardrails({first, second}, {});
    EXPECT_EQ(digests.hashedFileCount(), 5u);

    // A file that changed under its name is read again.
    const fs::path changed = store().backings().imageFolder / library().rowWithID(first)->images[0].storedFilename;
    files::writeAtomically(changed, "a longer content");
    store().drafts()->analyzeDraftSaveGuardrails({first}, {});
    EXPECT_EQ(digests.hashedFileCount(), 6u);
}

TEST_F(DraftSavingTest, AnEditedOrDeletedDraftIsComparedAsItIsNow)
{
    addSavedDraft("Brass lamp", "photo");
    const Uuid row = addRow({photo("a.jpg", "other")}, "Green vase");
    EXPECT_TRUE(store().drafts()->analyzeDraftSaveGuardrails({row}, {}).titleConflicts.empty());

    auto drafts = savedDrafts();
    drafts[0].editorSnapshot.title = "Green Vase";
    store().drafts()->setSavedDrafts(drafts);
    const DraftSaveGuardrailReport edited = store().drafts()->analyzeDraftSaveGuardrails({row}, {});
    ASSERT_EQ(edited.titleConflicts.size(), 1u);
    EXPECT_EQ(edited.titleConflicts[0].conflictingDraftTitles, (std::vector<std::string>{"Green Vase"}));

    store().drafts()->setSavedDrafts({});
    EXPECT_EQ(store().drafts()->analyzeDraftSaveGuardrails({row}, {}), DraftSaveGuardrailReport{});
    EXPECT_EQ(store().drafts()->guardrailEntries()->size(), 0u);
}

TEST_F(DraftSavingTest, CopyTitlesAreFreeAmongTheSavedDrafts)
{
    addSavedDraft("Lamp", std::nullopt);
    EXPECT_EQ(store().drafts()->uniqueDraftCopyTitle("Lamp", {}), "Lamp (Copy 2)");
    addSavedDraft("lamp copy 2", std::nullopt);
    EXPECT_EQ(store().drafts()->uniqueDraftCopyTitle("Lamp", {}), "Lamp (Copy 3)");
    EXPECT_EQ(store().drafts()->uniqueDraftCopyTitle("Lamp", {"Lamp (Copy 3)"}), "Lamp (Copy 4)");
}

} // namespace
} // namespace quendral
