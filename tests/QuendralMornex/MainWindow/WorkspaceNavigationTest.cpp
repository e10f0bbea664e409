// The main window's navigation, hero bar and root layout over the real store
// and main view: what a move does to the store's run configuration and the
// view's setup state, the badges and chips as the store changes, and which
// overlay a lock brings.

#include "QuendralMornex/MainWindow/WorkspaceNavigation.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainWindow/HeroBar.h"
#include "QuendralMornex/MainWindow/RootWorkspace.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/PhotoWorkspaceFixtures.h"

namespace quendral {
namespace {

// The fixture gives the tests short ways to read the navigation, the shell state and the active
// preset, and to put operation locks in the store. All of them go through one main view and one
// store, so a move made through the navigation can be checked on both sides.
struct WorkspaceNavigationTest : ::testing::Test, test_support::AppStoreFixture {
    ContentView& view()
    {
        // The view is created on first use, and the same object then serves the navigation, the
        // hero bar and the root layout for the rest of the test.
        if (!view_) view_ = std::make_unique<ContentView>(store());
        return *view_;
    }
    WorkspaceNavigation& navigation() { return *view().workspaceNavigation(); }
    const ShellViewState& shell() { return view().viewState().shellState(); }
    RunPresetID activePreset() { return store().runs()->activeRunConfiguration().presetID; }
    // The result is a copy taken at the moment of the call, so a list kept in a variable does not
    // follow later store changes. The tests address items by position: 0 is the general workflow,
    // 1 Fast ID, 4 the run usage screen and 5 the live listings.
    std::vector<QVariantMap> items()
    {
        std::vector<QVariantMap> result;
        for (const QVariant& item : navigation().navigationItems()) result.push_back(item.toMap());
        return result;
    }
    void addLock(AppOperationKind kind, AppOperationScope scope, std::string title)
    {
        // This is a copy of the lock list. The new lock is added to the copy, and the store learns
        // of it only when the whole list is set back below.
        auto locks = store().operationLocks();
        // The lock is stamped with the fixture's clock, so a test that needs a newer lock must
        // move the clock forward before the call.
        AppOperationLockCoordinator::beginOperation(
            locks, {.kind = kind, .scope = scope, .title = std::move(title), .isBlocking = true, .isCancelable = true},
            now);
        store().setOperationLocks(std::move(locks));
    }

private:
    std::unique_ptr<ContentView> view_;
};

TEST_F(WorkspaceNavigationTest, ReturningToTheActiveWorkflowKeepsItsSetupAndClosesRunSetup)
{
    // The rest of the test depends on this start: with another active preset the move would be a
    // change of workflow and would clear the setup.
    ASSERT_EQ(activePreset(), RunPresetID::generalItemIdentification);
    const Uuid templateID = Uuid::random();
    // The view starts on another screen with a template, a finished setup and an open run setup,
    // so both what the move keeps and what it closes can be seen.
    view().viewState().updateShellState([&](ShellViewState& state) {
        state.mainScreenMode = MainScreenMode::drafts;
        state.currentWorkflowTemplateID = templateID;
        state.hasCompletedWorkflowSetup = true;
        state.activeRunSetupPresetID = RunPresetID::generalItemIdentification;
    });
    // The target screen belongs to the workflow that is already active, so the template and the
    // finished flag survive and only the open run setup is closed.
    navigation().navigateToMainScreen(MainScreenMode::draftBuilder);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_EQ(shell().currentWorkflowTemplateID, templateID);
    EXPECT_TRUE(shell().hasCompletedWorkflowSetup);
    EXPECT_EQ(shell().activeRunSetupPresetID, std::nullopt);
}

TEST_F(WorkspaceNavigationTest, MovingToTheOtherWorkflowMakesItsDefaultActiveAndShowsItsLanding)
{
    // The flag is set first, so the false value read later comes from the move and not from the
    // initial state.
    view().viewState().updateShellState([](ShellViewState& state) { state.hasCompletedWorkflowSetup = true; });
    navigation().navigateToMainScreen(MainScreenMode::fastID);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::fastID);
    // The move writes to the store as well as to the view: the run configuration now carries the
    // Fast ID preset.
    EXPECT_EQ(store().runs()->activeRunConfiguration().presetID, RunPresetID::fastItemIdentification);
    EXPECT_FALSE(shell().hasCompletedWorkflowSetup);
    EXPECT_TRUE(navigation().shouldShowWorkflowSetupLanding());
    EXPECT_EQ(navigation().launchButtonTitle(), QStringLiteral("New Fast ID"));
    EXPECT_EQ(view().heroBar()->titleText(), QStringLiteral("Fast ID"));

    // Another screen works with the active configuration's preset.
    navigation().navigateToMainScreen(MainScreenMode::runUsage);
    EXPECT_EQ(navigation().selectedWorkflowPresetID(), RunPresetID::fastItemIdentification);
    EXPECT_EQ(store().runs()->activeRunConfiguration().presetID, RunPresetID::fastItemIdentification);
}

TEST_F(WorkspaceNavigationTest, DuringARunTheOtherWorkflowIsDisabledAndTheConfigurationStays)
{
    // The single row supplies the total of the progress badge, which reads "0/1" while the run has
    // finished none of it.
    store().photoLibrary()->setRows({photo_workspace_test::row({photo_workspace_test::photo("a.jpg")})});
    store().runs()->setIsRunningRows(true);
    auto list = items();
    EXPECT_TRUE(list[0]["isEnabled"].toBool());
    EXPECT_EQ(list[0]["badgeText"].toString(), QStringLiteral("0/1"));
    EXPECT_FALSE(list[1]["isEnabled"].toBool());

    // A tap on the disabled item does nothing.
    navigation().activateNavigationItem(1);
    // The draft builder is the screen the view started on, so the tap moved nothing.
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::draftBuilder);

    // A move made anyway leaves the active configuration alone but still clears the setup.
    view().viewState().updateShellState([](ShellViewState& state) { state.hasCompletedWorkflowSetup = true; });
    // Calling the navigation directly goes past the enabled check that stopped the tap. The screen
    // may then change, but the configuration of the run in progress must not.
    navigation().navigateToMainScreen(MainScreenMode::fastID);
    EXPECT_EQ(activePreset(), RunPresetID::generalItemIdentification);
    EXPECT_FALSE(shell().hasCompletedWorkflowSetup);
}

TEST_F(WorkspaceNavigationTest, AIUsageOpensWithoutASelectedReportAndToolsOpenTheirSheets)
{
    // The report is both in the store and selected in the shell state, so the empty selection at
    // the end is the work of the move and not of a missing report.
    RunUsageReport report;
    report.id = Uuid::random();
    report.itemCount = 7;
    store().runs()->setRunUsageReports({report});
    view().viewState().updateShellState([&](ShellViewState& state) { state.selectedRunUsageReport = report; });
    navigation().activateNavigationItem(4);
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::runUsage);
    EXPECT_EQ(shell().selectedRunUsageReport, std::nullopt);

    // The flags are read only after all four tools have been opened, so opening one sheet must not
    // lower the flag of an earlier one.
    for (int tool = 0; tool < 4; ++tool) navigation().openTool(tool);
    EXPECT_TRUE(shell().showingProfileSheet);
    EXPECT_TRUE(shell().showingEbayAccountDataSheet);
    EXPECT_TRUE(shell().showingLogsSheet);
    EXPECT_TRUE(shell().showingResultsSheet);
}

// The badge counts the listings the live listings screen lists, and the
// screen lists the cached ones with or without an active seller workspace.
TEST_F(WorkspaceNavigationTest, LiveListingsBadgeCountsWhatTheScreenLists)
{
    // This item shows a "0" badge when there is nothing to count, unlike the first item, which has
    // no badge while the library is empty.
    EXPECT_EQ(items()[5]["badgeText"].toString(), QStringLiteral("0"));
    EbaySellerListingsSnapshot snapshot;
    snapshot.environment = EbayEnvironment::production;
    snapshot.activeListings.resize(3);
    // The ids run from "110000" to "110002", so the three listings are distinct entries.
    for (std::size_t i = 0; i < 3; ++i) snapshot.activeListings[i].listingID = "11000" + std::to_string(i);
    store().sellerListings()->setEbaySellerListingsByEnvironment({{EbayEnvironment::production, snapshot}});
    // This is the condition under test: with no active seller workspace, the count of 3 can only
    // come from the cached snapshot.
    ASSERT_FALSE(store().activeSellerWorkspaceID(EbayEnvironment::production));
    EXPECT_EQ(navigation().sellerActiveListingsNavigationBadgeText(), "3");
    EXPECT_EQ(items()[5]["badgeText"].toString(), QStringLiteral("3"));
}

TEST_F(WorkspaceNavigationTest, BadgesAndChipsFollowTheStore)
{
    // The spies are connected before the photos are added, and they are kept apart because the
    // hero bar announces its chips separately from its title and activity button.
    QSignalSpy navigationChanges(&navigation(), &WorkspaceNavigation::changed);
    QSignalSpy heroChanges(view().heroBar(), &HeroBar::changed);
    QSignalSpy chipChanges(view().heroBar(), &HeroBar::chipsChanged);
    EXPECT_FALSE(items()[0]["hasBadge"].toBool());
    // The map is a copy of its own, so it stays valid after the temporary chip list is gone.
    const QVariantMap next = view().heroBar()->chips().front().toMap();
    EXPECT_EQ(next["label"].toString(), QStringLiteral("Next"));
    EXPECT_EQ(next["value"].toString(), QStringLiteral("Setup"));

    store().photoLibrary()->setAvailableImages(
        {photo_workspace_test::photo("a.jpg"), photo_workspace_test::photo("b.jpg")});
    EXPECT_GT(navigationChanges.count(), 0);
    // New photos move the chips alone: the bar's title and activity button stay untold.
    EXPECT_GT(chipChanges.count(), 0);
    EXPECT_EQ(heroChanges.count(), 0);
    EXPECT_EQ(items()[0]["badgeText"].toString(), QStringLiteral("2"));
    // Photos in the library are enough to switch the workspace to its working face, and the same
    // photos keep the run setup from being opened.
    EXPECT_EQ(navigation().runWorkspaceFaceValue(), WorkspaceNavigation::Working);
    const QVariantList chips = view().heroBar()->chips();
    // This must be an assertion that stops the test, since the next line indexes into the list.
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips[0].toMap()["value"].toString(), QStringLiteral("2"));
    EXPECT_FALSE(navigation().canOpenRunSetup());
}

TEST_F(WorkspaceNavigationTest, ASearchKeyOrAnotherDraftSelectedLeavesTheSidebarUntold)
{
    SavedListingDraft lamp;
    lamp.id = Uuid::random();
    lamp.createdAt = now;
    lamp.editorSnapshot.title = "Brass desk lamp";
    store().drafts()->setSavedDrafts({lamp});
    // The move to the drafts screen comes before the spies are connected, so its own announcements
    // are not counted.
    navigation().navigateToMainScreen(MainScreenMode::drafts);
    QSignalSpy navigationChanges(&navigation(), &WorkspaceNavigation::changed);
    QSignalSpy itemChanges(&navigation(), &WorkspaceNavigation::navigationItemsChanged);

    // Each announcement makes the sidebar read again: none for what it does not show.
    view().viewState().updateDraftsState([](DraftsViewState& drafts) {
        drafts.savedDraftsPaneState.searchText = "brass";
        drafts.selectedSavedDraftID.reset();
    });
    EXPECT_EQ(navigationChanges.count(), 0);
    EXPECT_EQ(itemChanges.count(), 0);

    // A move to another screen does change what it shows.
    navigation().navigateToMainScreen(MainScreenMode::publishedHistory);
    // This also shows that the spy does receive announcements, which gives the zero counts above
    // their meaning.
    EXPECT_GT(navigationChanges.count(), 0);
}

TEST_F(WorkspaceNavigationTest, TheSidebarItemsAndTheChipsAreAnnouncedOnlyWhenTheyChange)
{
    // Each step of a run changes what the bars follow; a list announced
    // again unchanged is converted and compared by every view anew.
    QSignalSpy itemChanges(&navigation(), &WorkspaceNavigation::navigationItemsChanged);
    QSignalSpy chipChanges(view().heroBar(), &HeroBar::chipsChanged);
    QSignalSpy heroChanges(view().heroBar(), &HeroBar::changed);
    // The status belongs to a random id that matches no row, so the store changes but no badge or
    // chip gets a new value.
    store().photoLibrary()->setRowQueueStatusByRowID({{Uuid::random(), RowQueueStatus::running}});
    EXPECT_EQ(itemChanges.count(), 0);
    EXPECT_EQ(chipChanges.count(), 0);
    EXPECT_EQ(heroChanges.count(), 0);

    store().photoLibrary()->setAvailableImages({photo_workspace_test::photo("a.jpg")});
    EXPECT_GT(itemChanges.count(), 0);
    EXPECT_GT(chipChanges.count(), 0);
    EXPECT_EQ(items()[0]["badgeText"].toString(), QStringLiteral("1"));
    EXPECT_EQ(view().heroBar()->chips()[0].toMap()["value"].toString(), QStringLiteral("1"));
    // Adding a photo may be announced more than once, so the counts are saved here and compared
    // later, with no fixed number expected.
    const int itemsAnnounced = itemChanges.count();
    const int chipsAnnounced = chipChanges.count();
    // The map held one entry, so emptying it is a real change to the store, yet the items and
    // chips come out the same and must not be announced again.
    store().photoLibrary()->setRowQueueStatusByRowID({});
    EXPECT_EQ(itemChanges.count(), itemsAnnounced);
    EXPECT_EQ(chipChanges.count(), chipsAnnounced);
}

TEST_F(WorkspaceNavigationTest, ActivityButtonAndOverlayFollowTheLocks)
{
    HeroBar& hero = *view().heroBar();
    RootWorkspace& root = *view().rootWorkspace();
    EXPECT_EQ(hero.activitySymbol(), QStringLiteral("bell"));
    EXPECT_TRUE(hero.activityCountText().isEmpty());
    EXPECT_EQ(root.overlayKindValue(), RootWorkspace::NoOverlay);

    QSignalSpy heroChanges(&hero, &HeroBar::changed);
    // A blocking lock on the workspace brings the overlay but leaves the workspace row enabled.
    // Only the app-wide lock added later disables it.
    addLock(AppOperationKind::identificationRun, AppOperationScope::workspace(), "Identifying 3 groups");
    EXPECT_EQ(heroChanges.count(), 1);
    EXPECT_EQ(hero.activitySymbol(), QStringLiteral("bell.badge.fill"));
    EXPECT_EQ(hero.activityCountText(), QStringLiteral("1"));
    EXPECT_EQ(root.overlayKindValue(), RootWorkspace::BlockingOverlay);
    EXPECT_EQ(root.overlayTitle(), QStringLiteral("Identifying 3 groups"));
    EXPECT_FALSE(root.isWorkspaceDisabled());

    // A newer app-wide lock comes first in the list and disables the row.
    now = now + std::chrono::seconds(5);
    addLock(AppOperationKind::bulkPublishSavedDrafts, AppOperationScope::app(), "Publishing 4 drafts");
    EXPECT_TRUE(root.isWorkspaceDisabled());
    EXPECT_EQ(root.overlayTitle(), QStringLiteral("Publishing 4 drafts"));
    EXPECT_EQ(hero.activityCountText(), QStringLiteral("2"));

    // The summary wording is supplied from outside as a function of the lock list. With the two
    // locks held here it returns "2 active".
    hero.setActivitySummaryProvider(
        [](const std::vector<AppOperationLock>& locks) { return std::to_string(locks.size()) + " active"; });
    EXPECT_EQ(hero.activitySummaryText(), QStringLiteral("2 active"));
    // The count is taken after the provider is set, so the check below measures the toggle alone
    // and expects exactly one announcement.
    const int announced = heroChanges.count();
    hero.toggleActivityCenter();
    EXPECT_EQ(heroChanges.count(), announced + 1);
    // Opening the activity center from the hero bar shows in the root layout as well, and the
    // second toggle lowers the same flag in the shell state.
    EXPECT_TRUE(root.showsActivityCenter());
    EXPECT_TRUE(hero.isActivityCenterOpen());
    hero.toggleActivityCenter();
    EXPECT_FALSE(shell().showingActivityCenter);
}

} // namespace
} // namespace quendral
