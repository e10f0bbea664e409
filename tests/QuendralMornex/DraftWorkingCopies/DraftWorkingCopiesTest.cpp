// The working copies over the real store and the main view's buffers: what a
// saved draft and a post-run row read and write, when an entry goes again,
// and what counts as a pending change.

#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"

namespace quendral {
namespace {

struct DraftWorkingCopiesTest : ::testing::Test, test_support::DraftEditingTestFixture {
    SavedListingDraft lamp = makeSavedDraft("Brass desk lamp");
    std::vector<Uuid> changes;

    DraftWorkingCopiesTest()
    {
        open({lamp});
        QObject::connect(&copies(), &DraftWorkingCopies::workingCopyChanged,
                         [this](const Uuid& id) { changes.push_back(id); });
    }

    static TradingShippingDetailsSnapshot legacyDetails(const std::string& serviceCode)
    {
        TradingShippingDetailsSnapshot details;
        details.shippingType = "Flat";
        TradingShippingServiceEntry entry;
        entry.serviceCode = serviceCode;
        entry.cost = "5.95";
        entry.priority = 1;
        details.domesticServices = {entry};
        return details;
    }
};

TEST_F(DraftWorkingCopiesTest, AnEditLivesInTheBufferUntilItEqualsTheStoredSnapshotAgain)
{
    typeTitle(lamp.id, "Brass lamp");
    EXPECT_EQ(copies().savedDraftSnapshot(lamp.id, {}).title, "Brass lamp");
    EXPECT_EQ(copies().persistedSavedDraftSnapshot(lamp.id, {}).title, "Brass desk lamp");
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Brass desk lamp");
    EXPECT_TRUE(copies().hasPendingSavedDraftChanges(lamp.id));
    EXPECT_EQ(changes, std::vector<Uuid>{lamp.id});

    typeTitle(lamp.id, "Brass desk lamp");
    EXPECT_FALSE(view->viewState().draftsState().savedDraftSnapshotEditsByID.contains(lamp.id));
    EXPECT_FALSE(copies().hasPendingSavedDraftChanges(lamp.id));
    EXPECT_EQ(changes.size(), 2U);
}

TEST_F(DraftWorkingCopiesTest, ALegacyCopyShowsABlankDomesticServiceWithoutWritingIt)
{
    ListingEditorSnapshot snapshot = lamp.editorSnapshot;
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    copies().setSavedDraftWorkingSnapshot(lamp.id, snapshot, lamp.editorSnapshot);
    TradingShippingDetailsSnapshot coverageOnly;
    coverageOnly.shipToLocations = {"US"};
    copies().setSavedDraftWorkingLegacyShippingDetailsOnly(lamp.id, coverageOnly, true);

    const auto shown = copies().savedDraftLegacyShippingDetails(lamp.id, lamp.editorSnapshot);
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->domesticServices.size(), 1U);
    EXPECT_EQ(shown->domesticServices.front().priority, 1);
    EXPECT_TRUE(shown->domesticServices.front().serviceCode.empty());
    EXPECT_TRUE(
        view->viewState().draftsState().savedDraftLegacyShippingDetailsEditsByID.at(lamp.id).domesticServices.empty());

    // Outside legacy Trading nothing is shown, yet the copy still counts as a change.
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    copies().setSavedDraftWorkingLegacyShippingDetailsOnly(lamp.id, legacyDetails("USPSPriority"), false);
    copies().setSavedDraftWorkingSnapshot(lamp.id, snapshot, lamp.editorSnapshot);
    EXPECT_FALSE(copies().savedDraftLegacyShippingDetails(lamp.id, lamp.editorSnapshot));
    EXPECT_TRUE(view->viewState().draftsState().savedDraftLegacyShippingDetailsEditsByID.contains(lamp.id));
    EXPECT_FALSE(view->viewState().draftsState().savedDraftSnapshotEditsByID.contains(lamp.id));
    EXPECT_TRUE(copies().hasPendingSavedDraftChanges(lamp.id));

    // Details equal to the stored ones (none here) remove the copy.
    copies().setSavedDraftWorkingLegacyShippingDetailsOnly(lamp.id, std::nullopt, true);
    EXPECT_FALSE(copies().hasPendingSavedDraftChanges(lamp.id));
}

TEST_F(DraftWorkingCopiesTest, APostRunRowKeepsItsEditApartAndLosesItsFailedMark)
{
    const Uuid rowID = Uuid::random();
    RowRunResult failed;
    failed.status = RowRunStatus::failed;
    store().photoLibrary()->setRowRunResultsByRowID({{rowID, failed}});
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.failedPostRunDraftPublishRowIDs.insert(rowID); });
    ListingEditorSnapshot fallback;
    fallback.title = "Row fallback";

    // A failed run gives no unedited snapshot: the fallback, then the edit.
    EXPECT_EQ(copies().savedDraftSnapshot(rowID, fallback).title, "Row fallback");
    EXPECT_FALSE(copies().originalPostRunDraftSnapshot(rowID));
    copies().setSavedDraftWorkingSnapshot(rowID, fallback, fallback);
    EXPECT_FALSE(view->viewState().operationsState().failedPostRunDraftPublishRowIDs.contains(rowID));
    EXPECT_FALSE(view->viewState().draftsState().listingDraftsByRowID.contains(rowID));

    ListingEditorSnapshot edited = fallback;
    edited.title = "Row edited";
    copies().setSavedDraftWorkingSnapshot(rowID, edited, fallback);
    EXPECT_EQ(copies().savedDraftSnapshot(rowID, fallback).title, "Row edited");
    EXPECT_EQ(view->viewState().draftsState().listingDraftsByRowID.at(rowID).snapshot().title, "Row edited");
    // A row is never autosaved and never touches the saved drafts.
    EXPECT_TRUE(view->viewState().draftsState().savedDraftAutosaveTaskTokensByID.empty());
    EXPECT_EQ(changes, (std::vector<Uuid>{rowID, rowID}));
}

TEST_F(DraftWorkingCopiesTest, TheOnlyPhotoOfADraftIsNeverRemoved)
{
    copies().removeSavedDraftWorkingImage(lamp.id, lamp.images.front().id, lamp.images);
    EXPECT_EQ(store().lastErrorMessage(),
              "A draft must keep at least one photo. Add another photo before removing this one.");
    EXPECT_FALSE(view->viewState().draftsState().savedDraftImageEditsByID.contains(lamp.id));
    EXPECT_EQ(copies().savedDraftImages(lamp), lamp.images);
    EXPECT_TRUE(view->viewState().draftsState().savedDraftAutosaveTaskTokensByID.empty());
}

TEST_F(DraftWorkingCopiesTest, DiscardingStagedPhotosSparesAFileAVersionOfTheDraftNames)
{
    // A save outside the edit made "converted.jpg" part of the draft, and a
    // later save took it out again: only a kept version names it now.
    const std::filesystem::path folder = store().backings().draftImagesDirectoryPath;
    files::createDirectories(folder);
    for (const char* name : {"converted.jpg", "abandoned.jpg"}) files::writeAtomically(folder / name, name);
    SavedListingDraft versioned = stored(lamp.id);
    versioned.versionHistory.push_back({Uuid::random(),
                                        now,
                                        versioned.editorSnapshot,
                                        {SavedDraftImage(Uuid::random(), "c.jpg", "converted.jpg")},
                                        std::nullopt});
    store().drafts()->setSavedDrafts({versioned});
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.stagedSavedDraftImportedFilenamesByDraftID[lamp.id] = {"converted.jpg", "abandoned.jpg"};
    });

    autosave().discardAllStagedSavedDraftImportedFiles();
    EXPECT_TRUE(std::filesystem::exists(folder / "converted.jpg"));
    EXPECT_FALSE(std::filesystem::exists(folder / "abandoned.jpg"));
    EXPECT_TRUE(view->viewState().draftsState().stagedSavedDraftImportedFilenamesByDraftID.empty());
}

} // namespace
} // namespace quendral
