#include "QuendralMornex/Shell/ContentView.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct ContentViewStateTest : ::testing::Test, test_support::AppStoreFixture {
    ContentView& view()
    {
        if (!view_) view_ = std::make_unique<ContentView>(store());
        return *view_;
    }

private:
    std::unique_ptr<ContentView> view_;
};

// A new main window shows Draft Builder with nothing open, an empty run setup
// form, production listings by end date, drafts newest first, the Fast ID
// table by entry number and a mass update form with nothing switched on.
TEST_F(ContentViewStateTest, ANewMainViewStartsFromTheDefaults)
{
    const ShellViewState& shell = view().viewState().shellState();
    EXPECT_EQ(shell.mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_FALSE(shell.hasCompletedWorkflowSetup);
    EXPECT_EQ(shell.activeRunSetupPresetID, std::nullopt);
    EXPECT_EQ(shell.runSetupPhotosPerRowOption, RunPhotosPerRowOption::custom);
    EXPECT_FALSE(shell.runSetupCategorySuggestionsEnabled);
    EXPECT_FALSE(shell.showingProfileSheet);
    EXPECT_FALSE(shell.showingResetConfirmation);
    EXPECT_TRUE(view().runSetupInstructionsBuffer()->text().empty());

    const DraftsViewState& drafts = view().viewState().draftsState();
    EXPECT_EQ(drafts.savedDraftsPaneState.searchText, "");
    EXPECT_EQ(drafts.savedDraftsPaneState.readinessFilter, SavedDraftReadinessFilter::all);
    EXPECT_EQ(drafts.savedDraftsPaneState.dateFilter, DraftListDateFilter::allTime);
    EXPECT_EQ(drafts.savedDraftsPaneState.sortMode, SavedDraftSortMode::newestFirst);
    EXPECT_EQ(drafts.publishedDraftsPaneState.environmentFilter, PublishedDraftEnvironmentFilter::all);
    EXPECT_EQ(drafts.publishedDraftsPaneState.dateFilter, DraftListDateFilter::allTime);
    EXPECT_EQ(drafts.publishedDraftsPaneState.sortMode, PublishedDraftSortMode::newestFirst);
    EXPECT_EQ(drafts.fastIDSortField, FastIDSortField::entryNumber);
    EXPECT_TRUE(drafts.fastIDSortAscending);
    EXPECT_TRUE(drafts.filteredSavedDraftsCache->empty());
    EXPECT_TRUE(drafts.savedDraftSnapshotEditsByID.empty());
    EXPECT_TRUE(drafts.savedDraftAutosavePhaseByID.empty());
    EXPECT_FALSE(drafts.savedDraftMassUpdateForm.customLabel.isEnabled);
    EXPECT_FALSE(drafts.savedDraftMassUpdateForm.bestOffer.isEnabled);
    EXPECT_FALSE(drafts.savedDraftMassUpdateForm.condition.isEnabled);

    const DraftOperationsViewState& operations = view().viewState().operationsState();
    EXPECT_EQ(operations.sellerListingsEnvironment, EbayEnvironment::production);
    EXPECT_EQ(operations.sellerActiveListingsPaneState.sortField, SellerActiveListingsSortField::endDate);
    EXPECT_EQ(operations.sellerActiveListingsPaneState.sortDirection, SellerActiveListingsSortDirection::ascending);
    EXPECT_EQ(operations.sellerActiveListingsPaneState.customLabelFilter, SellerActiveListingsCustomLabelFilter::all);
    EXPECT_EQ(operations.sellerActiveListingsPaneState.ageFilter, SellerActiveListingsAgeFilter::all);
    EXPECT_EQ(operations.draftPublishTask, std::nullopt);
    EXPECT_FALSE(operations.isPublishingSelectedDrafts);

    EXPECT_EQ(view().density(), ViewDensity::mainWindow());
    EXPECT_EQ(view().density().minWindowWidth, 980);
    EXPECT_EQ(view().density().rowImageStripHeight, 136);
}

// Packing the default form gives the default snapshot of the view (category
// suggestions off, unlike the workflow's own default), and unpacking it again
// changes nothing, so no change is announced.
TEST_F(ContentViewStateTest, TheDefaultRunSetupFormPacksAndUnpacksUnchanged)
{
    const RunSetupDraftSnapshot snapshot = view().runSetupForm()->currentRunSetupDraftSnapshot();
    EXPECT_EQ(snapshot.additionalInstructions, "");
    EXPECT_FALSE(snapshot.categorySuggestionsEnabled);
    EXPECT_EQ(snapshot.fastIdentificationMode, FastIdentificationMode::standard);
    EXPECT_EQ(snapshot.listingDescriptionDetailLevel, ListingDescriptionDetailLevel::standard);
    EXPECT_EQ(snapshot.llmProviderOverride, std::nullopt);
    EXPECT_TRUE(snapshot.knownFieldValuesByFieldName.empty());
    EXPECT_TRUE(snapshot.clearedDraftDefaultFieldNames.empty());
    EXPECT_EQ(snapshot.preferredCategoryID, "");
    EXPECT_EQ(snapshot.draftDefaultLegacyShippingDetails, std::nullopt);
    EXPECT_EQ(snapshot.categoryMetadata, DraftCategoryEditMetadata{});
    EXPECT_EQ(snapshot.categoryMetadataStatusMessage, std::nullopt);
    EXPECT_EQ(snapshot.activeTemplateID, std::nullopt);

    QSignalSpy changes(&view().viewState(), &MainViewState::shellStateChanged);
    view().runSetupForm()->applyRunSetupDraftSnapshot(snapshot);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(view().viewState().shellState(), ShellViewState{});
}

// An update announces itself once, with the value from before, and only when
// something changed; the screen mode has a notification of its own for QML.
TEST_F(ContentViewStateTest, AnUpdateAnnouncesThePreviousValueOnlyWhenSomethingChanged)
{
    std::vector<ShellViewState> previousValues;
    QObject::connect(&view().viewState(), &MainViewState::shellStateChanged,
                     [&](const ShellViewState& previous) { previousValues.push_back(previous); });
    QSignalSpy modeChanges(&view(), &ContentView::mainScreenModeChanged);

    view().viewState().updateShellState([](ShellViewState& s) { s.showingLogsSheet = true; });
    view().viewState().updateShellState([](ShellViewState& s) { s.showingLogsSheet = true; });
    view().setQmlMainScreenMode(ContentView::MainScreen::PublishedHistory);

    ASSERT_EQ(previousValues.size(), 2u);
    EXPECT_FALSE(previousValues[0].showingLogsSheet);
    EXPECT_EQ(previousValues[1].mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_EQ(view().viewState().shellState().mainScreenMode, MainScreenMode::publishedHistory);
    EXPECT_EQ(modeChanges.count(), 1);

    QSignalSpy draftChanges(&view().viewState(), &MainViewState::draftsStateChanged);
    view().viewState().updateDraftsState([](DraftsViewState& d) { d.fastIDSortAscending = true; });
    EXPECT_EQ(draftChanges.count(), 0);
    view().viewState().updateDraftsState([](DraftsViewState& d) { d.selectedSavedDraftID = Uuid::random(); });
    EXPECT_EQ(draftChanges.count(), 1);
}

} // namespace
} // namespace quendral
