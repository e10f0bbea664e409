#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"

namespace quendral {
namespace {

namespace Rules = WorkspaceNavigationRules;

TEST(WorkspaceNavigationRulesTest, SelectedPresetFollowsTheWorkflowOnScreenElseTheActiveConfiguration)
{
    EXPECT_EQ(Rules::selectedWorkflowPresetID(MainScreenMode::draftBuilder, RunPresetID::fastItemIdentification),
              RunPresetID::generalItemIdentification);
    EXPECT_EQ(Rules::selectedWorkflowPresetID(MainScreenMode::fastID, RunPresetID::generalItemIdentification),
              RunPresetID::fastItemIdentification);
    for (const MainScreenMode mode : {MainScreenMode::runUsage, MainScreenMode::drafts,
                                      MainScreenMode::publishedHistory, MainScreenMode::sellerActiveListings}) {
        EXPECT_EQ(Rules::selectedWorkflowPresetID(mode, RunPresetID::fastItemIdentification),
                  RunPresetID::fastItemIdentification);
    }
}

TEST(WorkspaceNavigationRulesTest, PostRunWorkspaceShowsOnlyForItsOwnWorkflow)
{
    WorkspaceNavigationState state{.mainScreenMode = MainScreenMode::draftBuilder,
                                   .isPostRunCollapseMode = true,
                                   .postRunWorkflowPresetID = RunPresetID::generalItemIdentification};
    EXPECT_TRUE(Rules::shouldShowPostRunListingWorkspace(state));
    state.mainScreenMode = MainScreenMode::fastID;
    EXPECT_FALSE(Rules::shouldShowPostRunListingWorkspace(state));
    state.mainScreenMode = MainScreenMode::drafts;
    EXPECT_FALSE(Rules::shouldShowPostRunListingWorkspace(state));
    state.mainScreenMode = MainScreenMode::draftBuilder;
    state.isPostRunCollapseMode = false;
    EXPECT_FALSE(Rules::shouldShowPostRunListingWorkspace(state));
}

TEST(WorkspaceNavigationRulesTest, LandingShowsOnlyForAnEmptyWorkflowNotYetSetUp)
{
    const WorkspaceNavigationState empty{};
    EXPECT_TRUE(Rules::shouldShowWorkflowSetupLanding(empty));
    EXPECT_EQ(Rules::runWorkspaceFace(empty), Rules::RunWorkspaceFace::setupLanding);

    const struct {
        const char* name;
        void (*change)(WorkspaceNavigationState&);
    } blockers[] = {
        {"set up", [](WorkspaceNavigationState& s) { s.hasCompletedWorkflowSetup = true; }},
        {"fixed-count build", [](WorkspaceNavigationState& s) { s.isFixedCountRowBuildActive = true; }},
        {"running", [](WorkspaceNavigationState& s) { s.isRunningRows = true; }},
        {"post-run",
         [](WorkspaceNavigationState& s) {
             s.isPostRunCollapseMode = true;
             s.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
         }},
        {"photos", [](WorkspaceNavigationState& s) { s.availableImageCount = 1; }},
        {"rows", [](WorkspaceNavigationState& s) { s.rowCount = 1; }},
    };
    for (const auto& blocker : blockers) {
        WorkspaceNavigationState state{};
        blocker.change(state);
        EXPECT_FALSE(Rules::shouldShowWorkflowSetupLanding(state)) << blocker.name;
    }

    // The fixed-count panel takes the working layout's place while the build is active.
    WorkspaceNavigationState building{.isFixedCountRowBuildActive = true};
    EXPECT_EQ(Rules::runWorkspaceFace(building), Rules::RunWorkspaceFace::fixedCountBuild);
    building.isFixedCountRowBuildActive = false;
    building.rowCount = 2;
    EXPECT_EQ(Rules::runWorkspaceFace(building), Rules::RunWorkspaceFace::working);
}

TEST(WorkspaceNavigationRulesTest, FinishedRowsAreCompletedOrFailedRowsStillInTheList)
{
    std::vector<ImageRow> rows(5);
    for (ImageRow& row : rows) row.id = Uuid::random();
    const std::map<Uuid, RowQueueStatus> statuses{
        {rows[0].id, RowQueueStatus::completed},     {rows[1].id, RowQueueStatus::failed},
        {rows[2].id, RowQueueStatus::running},       {rows[3].id, RowQueueStatus::queued},
        {Uuid::random(), RowQueueStatus::completed}, // a row no longer listed
    };
    EXPECT_EQ(Rules::completedRunRowCount(rows, statuses), 2u);
}

TEST(WorkspaceNavigationRulesTest, WorkflowBadgeTakesTheFirstRuleThatApplies)
{
    const auto running = [] {
        return WorkspaceNavigationState{.isRunningRows = true, .rowCount = 12, .completedRunRowCount = 4};
    };
    const auto postRun = [] {
        return WorkspaceNavigationState{.isPostRunCollapseMode = true,
                                        .postRunWorkflowPresetID = RunPresetID::generalItemIdentification,
                                        .rowCount = 3,
                                        .rowsWithRunResultsCount = 2};
    };
    const struct {
        const char* name;
        WorkspaceNavigationState state;
        std::optional<std::string> badge;
    } cases[] = {
        {"running 4 of 12", running(), "4/12"},
        {"running without rows has no badge", WorkspaceNavigationState{.isRunningRows = true, .availableImageCount = 0},
         std::nullopt},
        {"post-run results", postRun(), "2"},
        {"running while the post-run queue shows",
         [&] {
             auto s = postRun();
             s.isRunningRows = true;
             return s;
         }(),
         "2"},
        {"post-run without results falls to the rows",
         [&] {
             auto s = postRun();
             s.rowsWithRunResultsCount = 0;
             return s;
         }(),
         "3"},
        {"landing", WorkspaceNavigationState{}, std::nullopt},
        {"set up but empty", WorkspaceNavigationState{.hasCompletedWorkflowSetup = true}, std::nullopt},
        {"built rows under review",
         WorkspaceNavigationState{.isFixedCountRowBuildActive = true,
                                  .isFixedCountBuiltReviewActive = true,
                                  .availableImageCount = 9,
                                  .fixedCountBuiltRowCount = 3},
         "3"},
        {"review without built rows falls to the photos",
         WorkspaceNavigationState{
             .isFixedCountRowBuildActive = true, .isFixedCountBuiltReviewActive = true, .availableImageCount = 9},
         "9"},
        {"rows", WorkspaceNavigationState{.availableImageCount = 40, .rowCount = 1250}, "1250"},
        {"photos only", WorkspaceNavigationState{.availableImageCount = 7}, "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::workflowNavigationBadgeText(c.state), c.badge) << c.name;
}

TEST(WorkspaceNavigationRulesTest, LiveListingsBadgeIsNeverEmpty)
{
    EXPECT_EQ(Rules::sellerActiveListingsNavigationBadgeText(std::nullopt), "0");
    EXPECT_EQ(Rules::sellerActiveListingsNavigationBadgeText(0), "0");
    EXPECT_EQ(Rules::sellerActiveListingsNavigationBadgeText(20000), "20000");
}

TEST(WorkspaceNavigationRulesTest, SuggestedTemplateNameCases)
{
    const auto named = [](std::string path, std::string id, RunPresetID preset) {
        RunSessionConfiguration configuration;
        configuration.preferredCategoryPath = std::move(path);
        configuration.preferredCategoryID = std::move(id);
        return Rules::suggestedRunSetupTemplateName(configuration, runPresetDefinition(preset));
    };
    const auto builder = RunPresetID::generalItemIdentification;
    EXPECT_EQ(named("Cameras \\ Film Cameras \\ Rangefinders", "", builder), "Rangefinders Setup");
    EXPECT_EQ(named("Cameras\\Lenses", "", builder), "Lenses Setup");
    EXPECT_EQ(named("Toys > Vintage >", "", builder), "Vintage Setup");
    EXPECT_EQ(named("  \n Books > Fiction  ", "", builder), "Fiction Setup");
    EXPECT_EQ(named("Toys >   >", "220", builder), "Category 220 Setup");
    EXPECT_EQ(named("", "  31388 \n", builder), "Category 31388 Setup");
    EXPECT_EQ(named(" ", "", RunPresetID::fastItemIdentification), "Fast ID Setup");
    EXPECT_EQ(named("", "", builder), "Draft Builder Setup");
}

TEST(WorkspaceNavigationRulesTest, MovingToAWorkflowAppliesAnotherPresetsConfigurationOnlyWithoutARun)
{
    RunSessionConfiguration active = RunSessionConfiguration::generalItemIdentification();
    active.additionalInstructions = "Vintage cameras";
    const Uuid templateID = Uuid::random();

    // The active preset's workflow keeps its template and setup flag and applies nothing.
    const auto same = Rules::resolveWorkflowNavigation({.presetID = RunPresetID::generalItemIdentification,
                                                        .activeConfiguration = active,
                                                        .currentWorkflowTemplateID = templateID,
                                                        .hasCompletedWorkflowSetup = true});
    EXPECT_EQ(same.target, (WorkflowNavigationTarget{active, templateID, true}));
    EXPECT_FALSE(same.configurationToApply);

    // The other workflow starts from its default configuration, which becomes the active one.
    const auto other = Rules::resolveWorkflowNavigation({.presetID = RunPresetID::fastItemIdentification,
                                                         .activeConfiguration = active,
                                                         .currentWorkflowTemplateID = templateID,
                                                         .hasCompletedWorkflowSetup = true});
    EXPECT_EQ(other.target,
              (WorkflowNavigationTarget{RunSessionConfiguration::fastItemIdentification(), std::nullopt, false}));
    EXPECT_EQ(other.configurationToApply, RunSessionConfiguration::fastItemIdentification());

    // During a run the active configuration stays, but the template and flag still clear.
    const auto duringRun = Rules::resolveWorkflowNavigation({.presetID = RunPresetID::fastItemIdentification,
                                                             .activeConfiguration = active,
                                                             .currentWorkflowTemplateID = templateID,
                                                             .hasCompletedWorkflowSetup = true,
                                                             .isRunningRows = true});
    EXPECT_FALSE(duringRun.configurationToApply);
    EXPECT_FALSE(duringRun.target.templateID);
    EXPECT_FALSE(duringRun.target.hasCompletedSetup);
}

TEST(WorkspaceNavigationRulesTest, SidebarItemsBadgesAndEnabledStates)
{
    const Rules::SidebarCounts counts{.savedDraftCount = 2,
                                      .publishedDraftCount = 1,
                                      .runUsageReportCount = 0,
                                      .sellerActiveListingsBadgeText = "37"};
    const WorkspaceNavigationState runningBuilder{.mainScreenMode = MainScreenMode::draftBuilder,
                                                  .isRunningRows = true,
                                                  .rowCount = 12,
                                                  .completedRunRowCount = 3};
    const auto items = Rules::sidebarNavigationItems(runningBuilder, counts);
    ASSERT_EQ(items.size(), 6u);
    const std::vector<std::string> titles{"Draft Builder",     "Fast ID",  "Saved Drafts",
                                          "Published History", "AI Usage", "Live eBay Listings"};
    const std::vector<MainScreenMode> modes{MainScreenMode::draftBuilder, MainScreenMode::fastID,
                                            MainScreenMode::drafts,       MainScreenMode::publishedHistory,
                                            MainScreenMode::runUsage,     MainScreenMode::sellerActiveListings};
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].title, titles[i]);
        EXPECT_EQ(items[i].mode, modes[i]);
    }
    EXPECT_TRUE(items[0].isSelected);
    EXPECT_TRUE(items[0].isEnabled);
    EXPECT_EQ(items[0].badgeText, "3/12");
    EXPECT_FALSE(items[1].isEnabled);
    EXPECT_FALSE(items[1].badgeText);
    EXPECT_EQ(items[2].badgeText, "2");
    EXPECT_EQ(items[3].badgeText, "1");
    EXPECT_EQ(items[4].badgeText, "0");
    EXPECT_TRUE(items[4].clearsSelectedRunUsageReport);
    // Before start-up has counted the usage reports, no number at all.
    auto uncounted = counts;
    uncounted.runUsageReportCount = std::nullopt;
    EXPECT_FALSE(Rules::sidebarNavigationItems(runningBuilder, uncounted)[4].badgeText);
    EXPECT_EQ(items[5].badgeText, "37");
    EXPECT_EQ(items[5].systemImage, "shippingbox.circle.fill");

    // On another screen during a run both workflow items are disabled and without badges.
    auto onDrafts = runningBuilder;
    onDrafts.mainScreenMode = MainScreenMode::drafts;
    const auto draftsItems = Rules::sidebarNavigationItems(onDrafts, counts);
    for (std::size_t i = 0; i < draftsItems.size(); ++i) {
        EXPECT_EQ(draftsItems[i].isEnabled, i >= 2) << i;
        EXPECT_EQ(draftsItems[i].isSelected, i == 2) << i;
    }
    EXPECT_FALSE(draftsItems[0].badgeText);
    EXPECT_FALSE(draftsItems[1].badgeText);

    const auto& tools = Rules::sidebarToolItems();
    ASSERT_EQ(tools.size(), 4u);
    EXPECT_EQ(tools[0].title, "Profile");
    EXPECT_EQ(tools[3].systemImage, "tablecells.badge.ellipsis");
}

TEST(WorkspaceNavigationRulesTest, LaunchButtonNamesThePreset)
{
    const auto fast = Rules::workflowSetupLaunchButton(RunPresetID::fastItemIdentification);
    EXPECT_EQ(fast.title, "New Fast ID");
    EXPECT_EQ(fast.systemImage, "bolt.circle.fill");
    const auto builder = Rules::workflowSetupLaunchButton(RunPresetID::generalItemIdentification);
    EXPECT_EQ(builder.title, "New Draft Builder");
    EXPECT_EQ(builder.systemImage, "play.circle.fill");
}

} // namespace
} // namespace quendral
