#include "QuendralWorkflowCore/WorkspaceNavigation/HeroBarRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using Chips = std::vector<HeroBarRules::StatChipValue>;

TEST(HeroBarRulesTest, TitleByWorkspace)
{
    const auto title = [](MainScreenMode mode) {
        return HeroBarRules::heroTitleText(
            mode, WorkspaceNavigationRules::selectedWorkflowPresetID(mode, RunPresetID::fastItemIdentification));
    };
    EXPECT_EQ(title(MainScreenMode::draftBuilder), "Draft Builder");
    EXPECT_EQ(title(MainScreenMode::fastID), "Fast ID");
    EXPECT_EQ(title(MainScreenMode::runUsage), "AI Usage");
    EXPECT_EQ(title(MainScreenMode::drafts), "Saved Drafts");
    EXPECT_EQ(title(MainScreenMode::publishedHistory), "Published History");
    EXPECT_EQ(title(MainScreenMode::sellerActiveListings), "Live eBay Listings");
}

TEST(HeroBarRulesTest, ChipTableTakesTheFirstRowThatApplies)
{
    const HeroBarRules::HeroBarCounts counts{
        .savedDraftCount = 2, .publishedDraftCount = 1, .runUsageReportCount = 5, .sellerActiveListingCount = 0};
    const auto chips = [&counts](WorkspaceNavigationState state) { return HeroBarRules::heroChips(state, counts); };

    EXPECT_EQ(chips({}), (Chips{{"Next", "Setup"}}));
    EXPECT_EQ(chips({.mainScreenMode = MainScreenMode::fastID}), (Chips{{"Next", "Setup"}}));
    // Running: all rows and the finished ones; equal once every row is done.
    EXPECT_EQ(chips({.isRunningRows = true, .rowCount = 12, .completedRunRowCount = 12}),
              (Chips{{"Groups", "12"}, {"Done", "12"}}));
    // A running workflow whose post-run workspace shows falls through to the library row.
    EXPECT_EQ(chips({.isPostRunCollapseMode = true,
                     .postRunWorkflowPresetID = RunPresetID::generalItemIdentification,
                     .isRunningRows = true,
                     .availableImageCount = 4,
                     .selectedImageCount = 1,
                     .rowCount = 2}),
              (Chips{{"Library", "4"}, {"Groups", "2"}, {"Selected", "1"}}));
    EXPECT_EQ(chips({.isFixedCountRowBuildActive = true,
                     .isFixedCountIntakeActive = true,
                     .availableImageCount = 1250,
                     .selectedImageCount = 3}),
              (Chips{{"Library", "1250"}, {"Selected", "3"}}));
    EXPECT_EQ(chips({.isFixedCountRowBuildActive = true,
                     .isFixedCountBuiltReviewActive = true,
                     .availableImageCount = 9,
                     .fixedCountBuiltRowCount = 3,
                     .fixedCountBuiltPhotoCount = 9}),
              (Chips{{"Groups", "3"}, {"Photos", "9"}}));
    EXPECT_EQ(chips({.hasCompletedWorkflowSetup = true}),
              (Chips{{"Library", "0"}, {"Groups", "0"}, {"Selected", "0"}}));

    EXPECT_EQ(chips({.mainScreenMode = MainScreenMode::drafts}), (Chips{{"Drafts", "2"}}));
    EXPECT_EQ(chips({.mainScreenMode = MainScreenMode::publishedHistory}), (Chips{{"Published", "1"}}));
    EXPECT_EQ(chips({.mainScreenMode = MainScreenMode::sellerActiveListings}), (Chips{{"Active", "0"}}));
    EXPECT_EQ(chips({.mainScreenMode = MainScreenMode::runUsage}), (Chips{{"Entries", "5"}}));
    auto withReport = counts;
    withReport.selectedRunUsageReportItemCount = 7;
    EXPECT_EQ(HeroBarRules::heroChips({.mainScreenMode = MainScreenMode::runUsage}, withReport),
              (Chips{{"Entries", "5"}, {"Items", "7"}}));

    EXPECT_TRUE(HeroBarRules::showsSellerActiveListingsHeroControls(MainScreenMode::sellerActiveListings));
    EXPECT_FALSE(HeroBarRules::showsSellerActiveListingsHeroControls(MainScreenMode::drafts));
}

TEST(HeroBarRulesTest, ActivityButtonCountsRunningAndFailedOperations)
{
    EXPECT_EQ(HeroBarRules::activityButtonLook(0, 0), (HeroBarRules::ActivityButtonLook{"bell", std::nullopt}));
    EXPECT_EQ(HeroBarRules::activityButtonLook(2, 1), (HeroBarRules::ActivityButtonLook{"bell.badge.fill", "3"}));
    EXPECT_EQ(HeroBarRules::activityButtonLook(1000, 250).countText, "1250");
}

} // namespace
} // namespace quendral
