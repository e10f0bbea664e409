#include "QuendralDomain/RunSessions/NavigationDomain.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

TEST(MainScreenMode, OnlyTheTwoRunWorkspacesRunAPreset)
{
    EXPECT_EQ(workflowPresetID(MainScreenMode::draftBuilder), RunPresetID::generalItemIdentification);
    EXPECT_EQ(workflowPresetID(MainScreenMode::fastID), RunPresetID::fastItemIdentification);
    EXPECT_TRUE(isWorkflow(MainScreenMode::draftBuilder));
    EXPECT_TRUE(isWorkflow(MainScreenMode::fastID));
    for (const auto mode : {MainScreenMode::runUsage, MainScreenMode::drafts, MainScreenMode::publishedHistory,
                            MainScreenMode::sellerActiveListings}) {
        EXPECT_FALSE(workflowPresetID(mode));
        EXPECT_FALSE(isWorkflow(mode));
    }
    EXPECT_EQ(allMainScreenModes.size(), 6u);
    EXPECT_EQ(allMainScreenModes.back(), MainScreenMode::sellerActiveListings);
}

} // namespace
} // namespace quendral
