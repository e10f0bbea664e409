#include "QuendralWorkflowCore/RunLifecycle/RunSessionPlanningCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuendralWorkflowCore/RunLifecycle/RunSessionBootstrapCoordinator.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

using namespace RunSessionPlanningCoordinator;
using Lines = std::vector<std::string>;

LLMConfiguration resolvedLLM(LLMProvider provider, std::string key)
{
    return {.provider = provider,
            .apiKey = std::move(key),
            .apiModelName = "model-x",
            .modelDisplayName = "Model X",
            .providerDisplayName = std::string(displayName(provider)),
            .providerServiceName = std::string(apiProviderName(provider)),
            .validationHTTPMethod = "GET",
            .validationEndpointPath = "/v1/models",
            .inferenceEndpointPath = "/v1/messages"};
}

ResolvedRunContextComposition generalComposition()
{
    const RunContextDefinition general{"general-item-identification", "General", Url::fromFilePath("/c/general.md")};
    return {general, {general}, "Identify the item."};
}

struct PlanningFixture {
    Lines log;
    Lines warnings;
    Lines skipped;
    int draftBuilderPreparations = 0;
    RunPreparationCoordinator::Request preparationRequest;
    bool preparationGotWarningWriter = true;
    bool preparationGotSkippedWriter = true;
    LLMConfiguration llm = resolvedLLM(LLMProvider::openAI, "sk-1");
    std::function<DraftBuilderRunPreparationCoordinator::Response()> draftBuilderOutcome = [] {
        DraftBuilderRunPreparationCoordinator::Response response;
        response.marketplaceID = "EBAY_US";
        return response;
    };
    std::function<void()> preparationOutcome = [] {};

    Dependencies dependencies()
    {
        return {.resolveLLMConfiguration = [this](const RunSessionConfiguration&) { return llm; },
                .formatLogDate = [](Date) { return std::string("DATE"); },
                .sanitizeLogMessage = [](const std::string& text) { return text; },
                .prepareRun =
                    [this](const RunPreparationCoordinator::Request& request, const RunLogCallbacks& callbacks) {
                        preparationRequest = request;
                        preparationGotWarningWriter = static_cast<bool>(callbacks.appendWarning);
                        preparationGotSkippedWriter = static_cast<bool>(callbacks.logEndpointSkipped);
                        preparationOutcome();
                        // The real preparation, over a fixed context and a key test that passes.
                        return RunPreparationCoordinator::prepare(
                            request,
                            {.validateLLMAPIKey = [](LLMProvider, const std::string&) {},
                             .resolvedRunContextComposition = [](const std::string&) { return generalComposition(); },
                             .sanitizeLogMessage = [](const std::string& text) { return text; }},
                            callbacks);
                    },
                .prepareDraftBuilderRun =
                    [this](const RunSessionConfiguration&, const RunLogCallbacks& callbacks) {
                        ++draftBuilderPreparations;
                        callbacks.appendWarning("Category tree is 40 days old.");
                        callbacks.logEndpointSkipped("eBay", "POST", "/identity/v1/oauth2/token",
                                                     "access token provided");
                        return draftBuilderOutcome();
                    }};
    }

    RunLogCallbacks callbacks()
    {
        return {.appendLog = [this](const std::string& line) { log.push_back(line); },
                .appendWarning = [this](const std::string& line) { warnings.push_back(line); },
                .logEndpointSkipped = [this](const std::string&, const std::string&, const std::string& address,
                                             const std::string& reason) { skipped.push_back(address + " " + reason); }};
    }

    Response run(RunPresetID preset, int rowCount = 2)
    {
        RunSessionConfiguration configuration = preset == RunPresetID::fastItemIdentification
                                                    ? RunSessionConfiguration::fastItemIdentification()
                                                    : RunSessionConfiguration::generalItemIdentification();
        configuration.runContextID = "general-item-identification ";
        return prepare({.runConfiguration = configuration,
                        .presetDefinition = runPresetDefinition(preset),
                        .rowCount = rowCount,
                        .runStartedAt = date::fromUnixSeconds(1'773'494'102)},
                       dependencies(), callbacks());
    }
};

Failure expectPlanningFailure(const std::function<void()>& action) { return test::thrownBy<Failure>(action); }

TEST(RunSessionPlanningCoordinatorTest, FastIDPlanWithoutEbayPreparation)
{
    PlanningFixture fixture;
    const Response response = fixture.run(RunPresetID::fastItemIdentification);
    EXPECT_TRUE(std::holds_alternative<FastIDPlan>(response.workflowPlan));
    EXPECT_EQ(fixture.draftBuilderPreparations, 0);
    EXPECT_EQ(response.llmConfiguration, fixture.llm);
    EXPECT_EQ(response.runContext.id, "general-item-identification");
    EXPECT_EQ(response.contextMarkdown, "Identify the item.");

    ASSERT_EQ(fixture.log.size(), 16u + 6u);
    EXPECT_EQ(fixture.log[0], "=== Fast ID Started ===");
    EXPECT_EQ(fixture.log[1], "Started At: DATE");
    EXPECT_EQ(fixture.log[4], "Selected Model: model-x");
    EXPECT_EQ(fixture.log[16], "OpenAI Key Validation: START");
    EXPECT_EQ(fixture.preparationRequest.selectedRunContextID, "general-item-identification ");
    EXPECT_EQ(fixture.preparationRequest.groupCount, 2);
    EXPECT_EQ(fixture.preparationRequest.llmConfiguration.apiKeyDisplayName, "OpenAI API Key");
    EXPECT_EQ(fixture.preparationRequest.llmConfiguration.apiProviderName, "OpenAI");
    EXPECT_EQ(fixture.preparationRequest.llmConfiguration.providerServiceName, "OpenAI");
    EXPECT_FALSE(fixture.preparationGotWarningWriter);
    EXPECT_FALSE(fixture.preparationGotSkippedWriter);
}

TEST(RunSessionPlanningCoordinatorTest, DraftBuilderPlanCarriesTheEbayPreparation)
{
    PlanningFixture fixture;
    const Response response = fixture.run(RunPresetID::generalItemIdentification);
    const auto* plan = std::get_if<DraftBuilderPlan>(&response.workflowPlan);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->preparation.marketplaceID, "EBAY_US");
    EXPECT_EQ(fixture.draftBuilderPreparations, 1);
    EXPECT_EQ(fixture.warnings, Lines{"Category tree is 40 days old."});
    EXPECT_EQ(fixture.skipped, Lines{"/identity/v1/oauth2/token access token provided"});
}

TEST(RunSessionPlanningCoordinatorTest, NoGroupsStopsAfterTheHeader)
{
    PlanningFixture fixture;
    const Failure failure = expectPlanningFailure([&] { fixture.run(RunPresetID::generalItemIdentification, 0); });
    EXPECT_EQ(failure.userMessage, "There are no groups to build drafts for.");
    EXPECT_EQ(failure.operationSummary, "There are no groups to build drafts for.");
    EXPECT_EQ(failure.operationDetail, "There are no groups to build drafts for.");
    ASSERT_EQ(fixture.log.size(), 17u);
    EXPECT_EQ(fixture.log[2], "Groups In Queue: 0");
    EXPECT_EQ(fixture.log.back(), "ABORT: No groups to identify.");
    EXPECT_EQ(fixture.draftBuilderPreparations, 0);
}

TEST(RunSessionPlanningCoordinatorTest, AnthropicMissingKeyNamesTheProvider)
{
    PlanningFixture fixture;
    fixture.llm = resolvedLLM(LLMProvider::anthropic, "");
    const Failure failure = expectPlanningFailure([&] { fixture.run(RunPresetID::generalItemIdentification); });
    EXPECT_EQ(failure.userMessage, "Please add Anthropic API Key in Profile before building drafts.");
    EXPECT_EQ(failure.operationDetail, "Anthropic API key validation failed before building drafts.");
    EXPECT_EQ(fixture.log.back(), "ABORT: Missing Anthropic API Key.");
}

TEST(RunSessionPlanningCoordinatorTest, FailuresKeepTheirTextsAndOtherErrorsRepeatTheirDescription)
{
    PlanningFixture draftBuilderFailure;
    draftBuilderFailure.draftBuilderOutcome = []() -> DraftBuilderRunPreparationCoordinator::Response {
        throw DraftBuilderRunPreparationCoordinator::Failure("Reconnect eBay.", "eBay OAuth preflight failed.",
                                                             std::nullopt);
    };
    Failure failure = expectPlanningFailure([&] { draftBuilderFailure.run(RunPresetID::generalItemIdentification); });
    EXPECT_EQ(failure.userMessage, "Reconnect eBay.");
    EXPECT_EQ(failure.operationSummary, "eBay OAuth preflight failed.");
    EXPECT_FALSE(failure.operationDetail);

    PlanningFixture otherError;
    otherError.preparationOutcome = [] { throw std::runtime_error("disk full"); };
    failure = expectPlanningFailure([&] { otherError.run(RunPresetID::generalItemIdentification); });
    EXPECT_EQ(failure.userMessage, "disk full");
    EXPECT_EQ(failure.operationSummary, "disk full");
    EXPECT_EQ(failure.operationDetail, "disk full");
    EXPECT_EQ(otherError.draftBuilderPreparations, 0);

    PlanningFixture otherDraftBuilderError;
    otherDraftBuilderError.draftBuilderOutcome = []() -> DraftBuilderRunPreparationCoordinator::Response {
        throw std::runtime_error("category file unreadable");
    };
    failure = expectPlanningFailure([&] { otherDraftBuilderError.run(RunPresetID::generalItemIdentification); });
    EXPECT_EQ(failure.operationDetail, "category file unreadable");
}

TEST(RunSessionPlanningCoordinatorTest, RunsWithoutALog)
{
    PlanningFixture fixture;
    const Response response = prepare({.runConfiguration = RunSessionConfiguration::fastItemIdentification(),
                                       .presetDefinition = runPresetDefinition(RunPresetID::fastItemIdentification),
                                       .rowCount = 1},
                                      fixture.dependencies(), {});
    EXPECT_TRUE(std::holds_alternative<FastIDPlan>(response.workflowPlan));
}

} // namespace
} // namespace quendral
