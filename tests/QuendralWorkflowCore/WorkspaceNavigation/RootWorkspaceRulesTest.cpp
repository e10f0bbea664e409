#include "QuendralWorkflowCore/WorkspaceNavigation/RootWorkspaceRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Rules = RootWorkspaceRules;

AppOperationLock lock(AppOperationKind kind, AppOperationScope scope, bool isBlocking = true,
                      AppOperationStatus status = AppOperationStatus::running())
{
    AppOperationLock value;
    value.id = Uuid::random();
    value.kind = kind;
    value.scope = scope;
    value.title = "Working";
    value.isBlocking = isBlocking;
    value.status = std::move(status);
    return value;
}

TEST(RootWorkspaceRulesTest, PublishOutranksCategoryChangeAndBothDisable)
{
    const Rules::RootWorkspaceState state{.hasDraftCategoryChangeOverlay = true, .hasDraftPublishOverlay = true};
    EXPECT_TRUE(Rules::isWorkspaceDisabled(state, {}));
    EXPECT_EQ(Rules::workspaceOverlay(state, {}), (Rules::WorkspaceOverlay{Rules::OverlayKind::draftPublish, {}, 11}));
    const Rules::RootWorkspaceState categoryOnly{.hasDraftCategoryChangeOverlay = true};
    EXPECT_EQ(Rules::workspaceOverlay(categoryOnly, {}).kind, Rules::OverlayKind::draftCategoryChange);
}

TEST(RootWorkspaceRulesTest, PhotoChooserDisablesWithoutAnOverlayOfItsOwn)
{
    const Rules::RootWorkspaceState state{.hasDraftFillPhotoSelection = true};
    EXPECT_TRUE(Rules::isWorkspaceDisabled(state, {}));
    EXPECT_EQ(Rules::workspaceOverlay(state, {}).kind, Rules::OverlayKind::none);
}

TEST(RootWorkspaceRulesTest, HydrationCountsOnlyForTheDraftBuildersVisiblePool)
{
    Rules::RootWorkspaceState state{.isHydratingPostRunDraftPool = true, .shouldShowPostRunListingWorkspace = true};
    EXPECT_TRUE(Rules::isWorkspaceDisabled(state, {}));
    EXPECT_EQ(Rules::workspaceOverlay(state, {}).kind, Rules::OverlayKind::postRunDraftPoolHydration);
    state.selectedWorkflowPresetID = RunPresetID::fastItemIdentification;
    EXPECT_FALSE(Rules::isWorkspaceDisabled(state, {}));
    state.selectedWorkflowPresetID = RunPresetID::generalItemIdentification;
    state.shouldShowPostRunListingWorkspace = false;
    EXPECT_FALSE(Rules::isWorkspaceDisabled(state, {}));
    EXPECT_EQ(Rules::workspaceOverlay(state, {}).kind, Rules::OverlayKind::none);
}

TEST(RootWorkspaceRulesTest, IdentificationRunShowsTheOverlayButLeavesTheRowEnabled)
{
    const std::vector<AppOperationLock> locks{
        lock(AppOperationKind::identificationRun, AppOperationScope::workspace())};
    const Rules::RootWorkspaceState state{};
    EXPECT_FALSE(Rules::isWorkspaceDisabled(state, locks));
    const auto overlay = Rules::workspaceOverlay(state, locks);
    EXPECT_EQ(overlay.kind, Rules::OverlayKind::blockingOperation);
    EXPECT_EQ(overlay.operation, locks.front());
    EXPECT_EQ(overlay.stackingOrder, 10);

    // A stopping run still holds its lock; a finished one no longer blocks.
    auto stopping = locks;
    stopping.front().status = AppOperationStatus::cancelRequested();
    EXPECT_EQ(Rules::workspaceOverlay(state, stopping).kind, Rules::OverlayKind::blockingOperation);
    auto finished = locks;
    finished.front().status = AppOperationStatus::succeeded();
    EXPECT_EQ(Rules::workspaceOverlay(state, finished).kind, Rules::OverlayKind::none);
}

TEST(RootWorkspaceRulesTest, OtherBlockingWorkspaceAndAppLocksDisableEveryScreen)
{
    for (const AppOperationScope scope : {AppOperationScope::workspace(), AppOperationScope::app()}) {
        const std::vector<AppOperationLock> locks{lock(AppOperationKind::bulkPublishSavedDrafts, scope)};
        for (const MainScreenMode mode : allMainScreenModes) {
            const Rules::RootWorkspaceState state{.mainScreenMode = mode};
            EXPECT_TRUE(Rules::isWorkspaceDisabled(state, locks));
            EXPECT_EQ(Rules::workspaceOverlay(state, locks).kind, Rules::OverlayKind::blockingOperation);
        }
    }
    // A lock that does not block, or blocks only a draft, changes nothing.
    const std::vector<AppOperationLock> harmless{
        lock(AppOperationKind::syncEbayAccountData, AppOperationScope::workspace(), false),
        lock(AppOperationKind::publishSavedDraft, AppOperationScope::savedDraft(Uuid::random())),
    };
    EXPECT_FALSE(Rules::isWorkspaceDisabled({}, harmless));
    EXPECT_EQ(Rules::workspaceOverlay({}, harmless).kind, Rules::OverlayKind::none);
}

TEST(RootWorkspaceRulesTest, LiveListingsLockCountsOnlyOnItsScreen)
{
    const std::vector<AppOperationLock> locks{
        lock(AppOperationKind::syncEbaySellerListings, AppOperationScope::sellerActiveListings())};
    const Rules::RootWorkspaceState elsewhere{.mainScreenMode = MainScreenMode::drafts};
    EXPECT_FALSE(Rules::isWorkspaceDisabled(elsewhere, locks));
    EXPECT_EQ(Rules::workspaceOverlay(elsewhere, locks).kind, Rules::OverlayKind::none);
    const Rules::RootWorkspaceState onScreen{.mainScreenMode = MainScreenMode::sellerActiveListings};
    EXPECT_TRUE(Rules::isWorkspaceDisabled(onScreen, locks));
    EXPECT_EQ(Rules::workspaceOverlay(onScreen, locks).operation, locks.front());
}

} // namespace
} // namespace quendral
