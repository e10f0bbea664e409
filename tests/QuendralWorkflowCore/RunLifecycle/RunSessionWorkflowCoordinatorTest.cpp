#include "QuendralWorkflowCore/RunLifecycle/RunSessionWorkflowCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingDescriptionDetailPromptCoordinator.h"
#include "support/ScratchFolder.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

using namespace RunSessionWorkflowCoordinator;
namespace Planning = RunSessionPlanningCoordinator;

Planning::Response plannedRun(Planning::WorkflowPlan plan)
{
    Planning::Response response;
    response.llmConfiguration.provider = LLMProvider::google;
    response.llmConfiguration.apiKey = "g-1";
    response.llmConfiguration.apiModelName = "gemini-pro";
    response.runContext = {"sneakers", "Sneakers", Url::fromFilePath("/c/sneakers.md")};
    response.contextMarkdown = "Check the sole.";
    response.workflowPlan = std::move(plan);
    return response;
}

struct WorkflowFixture {
    std::function<Planning::Response(const RunLogCallbacks&)> planning;
    Planning::Request planningRequest;
    bool planningGotRawWriter = false;

    Dependencies dependencies()
    {
        return {.preparePlanning =
                    [this](const Planning::Request& request, const RunLogCallbacks& callbacks) {
                        planningRequest = request;
                        planningGotRawWriter = static_cast<bool>(callbacks.appendLog);
                        return planning(callbacks);
                    },
                .resolveLLMConfiguration =
                    [](const Planning::LLMConfiguration& configuration) {
                        return LLMConfigurationResolver::resolve(configuration);
                    }};
    }
};

Request workflowRequest(RunPresetID preset, std::string instructions, std::shared_ptr<RunFileLogger> logger = nullptr)
{
    Request request;
    request.presetDefinition = runPresetDefinition(preset);
    request.effectiveRunConfiguration = preset == RunPresetID::fastItemIdentification
                                            ? RunSessionConfiguration::fastItemIdentification()
                                            : RunSessionConfiguration::generalItemIdentification();
    request.effectiveRunConfiguration.listingDescriptionDetailLevel = ListingDescriptionDetailLevel::concise;
    request.effectiveRunConfiguration.categorySuggestionsEnabled = false;
    request.rowCount = 4;
    request.runStartedAt = date::fromUnixSeconds(1'773'494'102);
    request.logDetailLevel = RunLogDetailLevel::debug;
    request.effectiveRunAdditionalInstructions = std::move(instructions);
    request.effectiveRunKnownFieldValues = {{"Brand", "Nike"}};
    request.isDebugRunLoggingEnabled = true;
    request.logger = std::move(logger);
    request.logDebug = [](const std::string&) {};
    return request;
}

Failure expectWorkflowFailure(const std::function<void()>& action) { return test::thrownBy<Failure>(action); }

TEST(RunSessionWorkflowCoordinatorTest, DraftBuilderPlanGivesTheDraftBuilderRequest)
{
    test_support::ScratchFolder folder;
    const auto logger = std::make_shared<RunFileLogger>(folder / "run.log");
    DraftBuilderRunPreparationCoordinator::Response preparation;
    preparation.marketplaceID = "EBAY_GB";
    WorkflowFixture fixture;
    fixture.planning = [&](const RunLogCallbacks& callbacks) {
        callbacks.appendLog("=== Draft Builder Started ===\nforged");
        return plannedRun(Planning::DraftBuilderPlan{preparation});
    };

    const WorkflowExecutionRequest result = prepare(
        workflowRequest(RunPresetID::generalItemIdentification, "  Mention the box.  ", logger),
        fixture.dependencies());
    const auto* request = std::get_if<DraftBuilderWorkflowExecutionRequest>(&result);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->draftBuilderPreparation, preparation);
    EXPECT_EQ(request->llmConfiguration.provider, LLMProvider::google);
    EXPECT_EQ(request->llmConfiguration.apiModelName, "gemini-pro");
    EXPECT_EQ(request->runContext.id, "sneakers");
    EXPECT_EQ(request->contextMarkdown, "Check the sole.");
    EXPECT_EQ(request->logger, logger);
    EXPECT_TRUE(request->isDebugRunLoggingEnabled);
    EXPECT_EQ(request->effectiveRunKnownFieldValues.at("Brand"), "Nike");
    EXPECT_EQ(request->effectiveRunAdditionalInstructions,
              "Mention the box.\n\n" +
                  ListingDescriptionDetailPromptCoordinator::instruction(ListingDescriptionDetailLevel::concise));

    EXPECT_EQ(fixture.planningRequest.rowCount, 4);
    EXPECT_EQ(fixture.planningRequest.logDetailLevel, RunLogDetailLevel::debug);
    EXPECT_EQ(fixture.planningRequest.presetDefinition.id, RunPresetID::generalItemIdentification);
    // Planning writes raw lines straight into the run's log.
    logger->close();
    EXPECT_EQ(files::readTextFile(folder / "run.log"), "=== Draft Builder Started ===\\nforged\n");
}

TEST(RunSessionWorkflowCoordinatorTest, BlankDraftBuilderInstructionsBecomeTheDetailInstructionAlone)
{
    WorkflowFixture fixture;
    fixture.planning = [](const RunLogCallbacks&) { return plannedRun(Planning::DraftBuilderPlan{}); };
    const auto result = prepare(workflowRequest(RunPresetID::generalItemIdentification, " \n "),
                                fixture.dependencies());
    EXPECT_EQ(std::get<DraftBuilderWorkflowExecutionRequest>(result).effectiveRunAdditionalInstructions,
              ListingDescriptionDetailPromptCoordinator::instruction(ListingDescriptionDetailLevel::concise));
    EXPECT_FALSE(fixture.planningGotRawWriter);
}

TEST(RunSessionWorkflowCoordinatorTest, FastIDPlanGivesTheFastIDRequest)
{
    WorkflowFixture fixture;
    fixture.planning = [](const RunLogCallbacks&) { return plannedRun(Planning::FastIDPlan{}); };
    // The case follows the plan, not the preset.
    const auto result = prepare(workflowRequest(RunPresetID::generalItemIdentification, "  As written. "),
                                fixture.dependencies());
    const auto* request = std::get_if<FastIdentificationWorkflowExecutionRequest>(&result);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->effectiveRunAdditionalInstructions, "  As written. ");
    EXPECT_FALSE(request->categorySuggestionsEnabled);
    EXPECT_EQ(request->runStartedAt, date::fromUnixSeconds(1'773'494'102));
    EXPECT_EQ(request->llmConfiguration.apiKey, "g-1");
}

TEST(RunSessionWorkflowCoordinatorTest, PlanningFailuresBecomeTheWorkflowFailure)
{
    WorkflowFixture fixture;
    fixture.planning = [](const RunLogCallbacks&) -> Planning::Response {
        throw Planning::Failure("Select a context.", "Invalid setup.", std::nullopt);
    };
    Failure failure = expectWorkflowFailure(
        [&] { prepare(workflowRequest(RunPresetID::fastItemIdentification, ""), fixture.dependencies()); });
    EXPECT_EQ(failure.userMessage, "Select a context.");
    EXPECT_EQ(failure.operationSummary, "Invalid setup.");
    EXPECT_FALSE(failure.operationDetail);

    fixture.planning = [](const RunLogCallbacks&) -> Planning::Response { throw std::runtime_error("lost"); };
    failure = expectWorkflowFailure(
        [&] { prepare(workflowRequest(RunPresetID::fastItemIdentification, ""), fixture.dependencies()); });
    EXPECT_EQ(failure.userMessage, "lost");
    EXPECT_EQ(failure.operationSummary, "lost");
    EXPECT_EQ(failure.operationDetail, "lost");
}

TEST(RunSessionWorkflowCoordinatorTest, ResultDefaults)
{
    const RunWorkflowExecutionResult result{
        .rowResultsByRowID = {},
        .queueStatusByRowID = {{Uuid::random(), RowQueueStatus::completed}},
        .lastRunSummaryMessage = "Fast ID complete: 1 succeeded, 0 failed (General).",
        .stoppedEarly = false};
    EXPECT_FALSE(result.stateSaveErrorMessage);
    EXPECT_FALSE(result.lastRunResultsFilePath);
    EXPECT_FALSE(result.userFacingFailure);
}

} // namespace
} // namespace quendral
