// The main view's per-draft buffers after drafts and rows go, over the real
// store, working copies and autosave: what stays, what goes, the files of
// staged photos, the autosave of a deleted draft, and passes that change
// nothing when run again.

#include "QuendralMornex/DraftWorkflows/DraftEditBufferSync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

// Two saved drafts and one queue row give each test IDs with different kinds of owner. The members
// are initialised before the constructor body runs, so both drafts and the row ID are ready when
// the store is opened and filled.
struct DraftEditBufferSyncTest : ::testing::Test, test_support::DraftEditingTestFixture {
    SavedListingDraft lamp = makeSavedDraft("Brass lamp");
    SavedListingDraft clock = makeSavedDraft("Mantel clock");
    Uuid row = Uuid::random();

    DraftEditBufferSyncTest()
    {
        open({lamp, clock});
        ImageRow queueRow;
        queueRow.id = row;
        store().photoLibrary()->setRows({queueRow});
    }

    MainViewState& state() { return view->viewState(); }
    DraftEditBufferSync& sync() { return *view->draftEditBufferSync(); }
    // Reads the store at the moment of the call, so the set handed to the draft pass holds the
    // drafts that exist right then.
    std::set<Uuid> savedIDs()
    {
        std::set<Uuid> ids;
        for (const SavedListingDraft& draft : store().drafts()->savedDrafts()) ids.insert(draft.id);
        return ids;
    }
};

TEST_F(DraftEditBufferSyncTest, AGoneDraftLosesItsBuffersItsStagedPhotosAndItsAutosave)
{
    // The random part keeps the name unique, and the file is really written to the images
    // directory, so the later check looks at the disk and not just at the map of names.
    const std::string staged = "staged-" + Uuid::random().uuidString() + ".jpg";
    files::writeAtomically(store().backings().draftImagesDirectoryPath / staged, "photo");
    typeTitle(lamp.id, "Brass lamp, green shade"); // queues the lamp's autosave
    // The maps with two entries pair the lamp with an ID that must survive, the queue row or the
    // clock. A pass that clears too much then fails just as one that clears too little does.
    state().updateAllStates([&](ShellViewState&, DraftsViewState& drafts, DraftOperationsViewState& operations) {
        drafts.stagedSavedDraftImportedFilenamesByDraftID[lamp.id] = {staged};
        drafts.savedDraftLegacyShippingDetailsEditsByID = {{lamp.id, {}}, {row, {}}};
        drafts.draftEditorLLMProvidersByID = {{lamp.id, LLMProvider::anthropic}, {row, LLMProvider::google}};
        drafts.expandedSavedDraftDropdownFieldKey = clock.id.uuidString() + "|brand|dropdown";
        operations.draftUploadStatusByDraftID = {{lamp.id, "Uploading..."}, {clock.id, "Ready."}};
        operations.changingSavedDraftCategoryIDs = {lamp.id};
        operations.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = lamp.id};
    });
    // Proves the autosave phase was set before the deletion. Without this, the checks that it is
    // gone could hold simply because typing had queued nothing.
    ASSERT_TRUE(state().draftsState().savedDraftAutosavePhaseByID.contains(lamp.id));

    store().drafts()->deleteSavedDrafts({lamp.id}); // the main view's observer runs the draft pass
    settle();

    const DraftsViewState& drafts = state().draftsState();
    const DraftOperationsViewState& operations = state().operationsState();
    EXPECT_FALSE(drafts.savedDraftSnapshotEditsByID.contains(lamp.id));
    EXPECT_FALSE(drafts.savedDraftAutosavePhaseByID.contains(lamp.id));
    EXPECT_FALSE(drafts.savedDraftAutosaveTaskTokensByID.contains(lamp.id));
    EXPECT_FALSE(std::filesystem::exists(store().backings().draftImagesDirectoryPath / staged));
    EXPECT_FALSE(drafts.stagedSavedDraftImportedFilenamesByDraftID.contains(lamp.id));
    // Two entries go in and one stays: the lamp's is dropped, while the row's is kept although its
    // ID is not among the saved drafts.
    EXPECT_EQ(drafts.savedDraftLegacyShippingDetailsEditsByID.size(), 1u);
    EXPECT_TRUE(drafts.savedDraftLegacyShippingDetailsEditsByID.contains(row)) << "a queue row's edits survive";
    EXPECT_EQ(drafts.draftEditorLLMProvidersByID, (std::map<Uuid, LLMProvider>{{row, LLMProvider::google}}));
    EXPECT_TRUE(drafts.expandedSavedDraftDropdownFieldKey) << "another draft's dropdown stays open";
    EXPECT_EQ(operations.draftUploadStatusByDraftID, (std::map<Uuid, std::string>{{clock.id, "Ready."}}));
    EXPECT_TRUE(operations.changingSavedDraftCategoryIDs.empty());
    EXPECT_FALSE(operations.draftCategoryPickerContext);

    // The count is taken after the deletion has settled, so a write made by the deletion itself is
    // already in the baseline. Only a write during the next ten seconds of timer time can raise
    // it.
    const int writesBefore = *savedDraftWrites;
    timers->advance(10s);
    settle();
    EXPECT_EQ(*savedDraftWrites, writesBefore) << "the cancelled autosave never runs";

    // The clock's dropdown closes once the clock goes too.
    store().drafts()->deleteSavedDrafts({clock.id});
    settle();
    // The open key begins with the clock's ID, so it outlived the lamp's deletion and goes only
    // with this second one.
    EXPECT_FALSE(state().draftsState().expandedSavedDraftDropdownFieldKey);
}

TEST_F(DraftEditBufferSyncTest, EachPassKeepsWhatHasAnOwnerAndChangesNothingTheSecondTime)
{
    // This ID is never given to the store, so its entries have no owner from the start.
    const Uuid goneRow = Uuid::random();
    state().updateAllStates([&](ShellViewState&, DraftsViewState& drafts, DraftOperationsViewState& operations) {
        // One ID of each kind: a saved draft, a queue row and an orphan. The row pass must take
        // the map from three entries to two, so it cannot judge owners by queue rows alone.
        drafts.draftEditorLLMProvidersByID = {
            {lamp.id, LLMProvider::anthropic}, {row, LLMProvider::google}, {goneRow, LLMProvider::openAI}};
        drafts.postRunDetailSectionLoadPhaseByRowID = {{row, 2}, {goneRow, 3}};
        drafts.selectedPreviewImageIDByRowID = {{goneRow, Uuid::random()}};
        drafts.expandedSavedDraftDropdownFieldKey = "massupdate|brand|dropdown";
        operations.postRunDraftUploadStatusByRowID = {{row, "Ready."}, {goneRow, "Failed."}};
        operations.uploadingPostRunDraftRowIDs = {goneRow};
        // The picker names a saved draft that is not a queue row, which the row pass must also
        // recognise as an owner.
        operations.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = clock.id};
    });

    // The passes are called directly here, since this test changes view state and leaves the
    // stored drafts and rows alone.
    sync().syncListingDrafts();
    const DraftsViewState afterRows = state().draftsState();
    EXPECT_EQ(afterRows.draftEditorLLMProvidersByID.size(), 2u) << "a saved draft's provider survives the row pass";
    EXPECT_EQ(afterRows.postRunDetailSectionLoadPhaseByRowID, (std::map<Uuid, int>{{row, 2}}));
    EXPECT_TRUE(afterRows.selectedPreviewImageIDByRowID.empty());
    EXPECT_TRUE(state().operationsState().uploadingPostRunDraftRowIDs.empty());
    EXPECT_TRUE(state().operationsState().draftCategoryPickerContext) << "its saved draft still exists";

    sync().syncSavedDraftEditBuffers(savedIDs());
    // Both states are copied by value, because the final comparison needs them as they stood
    // before the repeat passes.
    const DraftsViewState afterDrafts = state().draftsState();
    const DraftOperationsViewState operationsAfter = state().operationsState();
    EXPECT_EQ(afterDrafts.expandedSavedDraftDropdownFieldKey, "massupdate|brand|dropdown")
        << "a key that names no draft stays";

    // Repeats both passes in the same order with the same owners. Comparing the whole states also
    // covers buffers that have no check of their own above.
    sync().syncListingDrafts();
    sync().syncSavedDraftEditBuffers(savedIDs());
    EXPECT_EQ(state().draftsState(), afterDrafts);
    EXPECT_EQ(state().operationsState(), operationsAfter);
}

} // namespace
} // namespace quendral
