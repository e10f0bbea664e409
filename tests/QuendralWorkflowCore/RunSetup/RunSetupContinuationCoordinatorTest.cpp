#include "QuendralWorkflowCore/RunSetup/RunSetupContinuationCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quendral {
namespace {

namespace Continuation = RunSetupContinuationCoordinator;
namespace Templates = RunSetupTemplateWorkflowCoordinator;
using PlanRule = std::function<Templates::ContinuePlan(const Templates::ContinueRequest&)>;

/// Records the store calls in order.
class RunSetupContinuationTest : public ::testing::Test {
protected:
    Continuation::Dependencies dependencies(PlanRule plan = Templates::continuationPlan)
    {
        return {.continuationPlan = std::move(plan),
                .beginFixedCountRowBuildWorkflow =
                    [this](const RunSessionConfiguration& configuration) {
                        calls.push_back("begin " + std::string(rawValue(configuration.photosPerRowOption)));
                        return buildBegins;
                    },
                .applyRunConfiguration = [this](const RunSessionConfiguration&) { calls.push_back("apply"); },
                .rememberLastUsedRunSetup =
                    [this](const RunSessionConfiguration&, const std::optional<Uuid>& sourceTemplateID) {
                        calls.push_back("remember");
                        remembered = sourceTemplateID;
                    }};
    }

    static RunSetupContinuationExecutionRequest request(RunPhotosPerRowOption option,
                                                        std::optional<Uuid> activeTemplateID)
    {
        RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
        configuration.photosPerRowOption = option;
        return {.preset = RunPresetDefinition::generalItemIdentification(),
                .configuration = configuration,
                .activeTemplateID = activeTemplateID,
                .nextMainScreenMode = MainScreenMode::drafts};
    }

    std::vector<std::string> calls;
    std::optional<Uuid> remembered = Uuid::random();
    bool buildBegins = true;
};

TEST_F(RunSetupContinuationTest, AFixedCountBuildsRowsThenRemembersTheSetup)
{
    const Uuid active = Uuid::random();
    const auto result = Continuation::execute(request(RunPhotosPerRowOption::four, active), dependencies());
    EXPECT_EQ(calls, (std::vector<std::string>{"begin 4", "remember"}));
    EXPECT_EQ(remembered, active);
    EXPECT_EQ(result, (RunSetupContinuationExecutionResult{true, active, std::nullopt, MainScreenMode::drafts}));
}

TEST_F(RunSetupContinuationTest, ARefusedRowBuildAppliesAndRemembersNothing)
{
    buildBegins = false;
    EXPECT_EQ(Continuation::execute(request(RunPhotosPerRowOption::two, Uuid::random()), dependencies()), std::nullopt);
    EXPECT_EQ(calls, std::vector<std::string>{"begin 2"});
}

TEST_F(RunSetupContinuationTest, CustomGroupingAppliesFirstAndRemembersWithoutATemplate)
{
    const auto result = Continuation::execute(request(RunPhotosPerRowOption::custom, std::nullopt), dependencies());
    EXPECT_EQ(calls, (std::vector<std::string>{"apply", "remember"}));
    EXPECT_EQ(remembered, std::nullopt);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->nextCurrentWorkflowTemplateID, std::nullopt);
}

TEST_F(RunSetupContinuationTest, APlanWithoutStepsOnlyCarriesItsNextState)
{
    const Uuid current = Uuid::random();
    const auto result = Continuation::execute(
        request(RunPhotosPerRowOption::three, std::nullopt), dependencies([&](const Templates::ContinueRequest&) {
            return Templates::ContinuePlan{.nextHasCompletedWorkflowSetup = false,
                                           .nextCurrentWorkflowTemplateID = current,
                                           .nextActiveRunSetupPresetID = RunPresetID::fastItemIdentification,
                                           .nextMainScreenMode = MainScreenMode::runUsage};
        }));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(result, (RunSetupContinuationExecutionResult{false, current, RunPresetID::fastItemIdentification,
                                                           MainScreenMode::runUsage}));
}

} // namespace
} // namespace quendral
