#include "QuendralWorkflowCore/RunLifecycle/RunPreparationCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

using namespace RunPreparationCoordinator;
using Lines = std::vector<std::string>;

RunContextDefinition context(const std::string& id, const std::string& displayName)
{
    return {id, displayName, Url::fromFilePath("/data/run-contexts/" + id + ".md")};
}

LLMConfiguration llm(LLMProvider provider, std::string key)
{
    return {.provider = provider,
            .apiKey = std::move(key),
            .apiModelName = "model",
            .providerDisplayName = std::string(displayName(provider)),
            .providerServiceName = std::string(apiProviderName(provider)),
            .validationHTTPMethod = "GET",
            .validationEndpointPath = "/v1/models",
            .apiKeyDisplayName = std::string(apiKeyDisplayName(provider)),
            .apiProviderName = std::string(apiProviderName(provider))};
}

// Records every log line and endpoint call in one list, in order.
struct PreparationFixture {
    Lines events;
    std::vector<std::pair<LLMProvider, std::string>> keyTests;
    std::vector<std::string> contextRequests;
    std::function<void()> keyTestOutcome = [] {};
    std::optional<ResolvedRunContextComposition> composition = ResolvedRunContextComposition{
        context("pokemon-cards", "Pokémon Cards"),
        {context("general-item-identification", "General"), context("pokemon-cards", "Pokémon Cards")},
        "e\u0301👍🏽 ab"};

    Dependencies dependencies()
    {
        return {.validateLLMAPIKey =
                    [this](LLMProvider provider, const std::string& key) {
                        keyTests.emplace_back(provider, key);
                        keyTestOutcome();
                    },
                .resolvedRunContextComposition =
                    [this](const std::string& id) {
                        contextRequests.push_back(id);
                        return composition;
                    },
                .sanitizeLogMessage =
                    [](const std::string& text) { return text::replacingAll(text, "sk-live-123", "[REDACTED]"); }};
    }

    RunLogCallbacks callbacks()
    {
        return {
            .appendLog = [this](const std::string& line) { events.push_back(line); },
            .logEndpointStart =
                [this](const std::string& service, const std::string& method, const std::string& path) {
                    events.push_back("start " + service + " " + method + " " + path);
                },
            .logEndpointSuccess =
                [this](const std::string& service, const std::string&, const std::string&, std::optional<int> status) {
                    events.push_back("success " + service + " " + std::to_string(status.value_or(0)));
                },
            .logEndpointFailure =
                [this](const std::string& service, const std::string&, const std::string&,
                       const std::exception& error) { events.push_back("failure " + service + " " + error.what()); }};
    }

    Response run(RunPresetID preset, LLMConfiguration configuration, int groupCount = 2)
    {
        return prepare({.groupCount = groupCount,
                        .presetDefinition = runPresetDefinition(preset),
                        .llmConfiguration = std::move(configuration),
                        .selectedRunContextID = " pokemon-cards"},
                       dependencies(), callbacks());
    }
};

void expectFailure(const std::function<void()>& action, const std::string& userMessage, const std::string& summary,
                   const std::string& detail)
{
    try {
        action();
        ADD_FAILURE() << "no failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.userMessage, userMessage);
        EXPECT_EQ(failure.operationSummary, summary);
        EXPECT_EQ(failure.operationDetail, detail);
    }
}

TEST(RunPreparationCoordinatorTest, SuccessLogsTheKeyTestAndTheContext)
{
    PreparationFixture fixture;
    const Response response = fixture.run(RunPresetID::generalItemIdentification, llm(LLMProvider::openAI, " sk-1 "));
    EXPECT_EQ(fixture.events,
              (Lines{"OpenAI Key Validation: START", "start OpenAI GET /v1/models", "OpenAI Key Validation: SUCCESS",
                     "success OpenAI 200", "Identification Profile Name: Pokémon Cards",
                     "Identification Profile Layers: General -> Pokémon Cards",
                     "Identification Profile File: /data/run-contexts/general-item-identification.md",
                     "Identification Profile File: /data/run-contexts/pokemon-cards.md",
                     "Identification Profile Loaded: 5 characters across 2 layer(s)."}));
    // A key of spaces counts as present and goes to the test unchanged.
    EXPECT_EQ(fixture.keyTests, (std::vector<std::pair<LLMProvider, std::string>>{{LLMProvider::openAI, " sk-1 "}}));
    EXPECT_EQ(fixture.contextRequests, Lines{" pokemon-cards"});
    EXPECT_EQ(response.runContext.selectedContext.id, "pokemon-cards");
    EXPECT_EQ(response.runContext.layerDisplayName, "General -> Pokémon Cards");
    EXPECT_EQ(response.runContext.layerFilePaths,
              (Lines{"/data/run-contexts/general-item-identification.md", "/data/run-contexts/pokemon-cards.md"}));
    EXPECT_EQ(response.runContext.combinedMarkdown, "e\u0301👍🏽 ab");
}

TEST(RunPreparationCoordinatorTest, NoGroupsIsReportedBeforeAMissingKey)
{
    for (const int groups : {0, -1}) {
        PreparationFixture fixture;
        expectFailure(
            [&] { fixture.run(RunPresetID::generalItemIdentification, llm(LLMProvider::openAI, ""), groups); },
            "There are no groups to build drafts for.", "There are no groups to build drafts for.",
            "There are no groups to build drafts for.");
        EXPECT_EQ(fixture.events, Lines{"ABORT: No groups to identify."});
        EXPECT_TRUE(fixture.keyTests.empty());
    }
    PreparationFixture fixture;
    expectFailure([&] { fixture.run(RunPresetID::fastItemIdentification, llm(LLMProvider::openAI, "k"), 0); },
                  "There are no groups to run Fast ID for.", "There are no groups to run Fast ID for.",
                  "There are no groups to run Fast ID for.");
}

TEST(RunPreparationCoordinatorTest, AMissingKeyIsNeverSent)
{
    PreparationFixture fixture;
    expectFailure([&] { fixture.run(RunPresetID::fastItemIdentification, llm(LLMProvider::anthropic, "")); },
                  "Please add Anthropic API Key in Profile before running Fast ID.",
                  "Add Anthropic API Key before running Fast ID.",
                  "Anthropic API key validation failed before running Fast ID.");
    EXPECT_EQ(fixture.events, Lines{"ABORT: Missing Anthropic API Key."});
    EXPECT_TRUE(fixture.keyTests.empty());

    PreparationFixture draftBuilder;
    expectFailure([&] { draftBuilder.run(RunPresetID::generalItemIdentification, llm(LLMProvider::google, "")); },
                  "Please add Google API Key in Profile before building drafts.",
                  "Add Google API Key before building drafts.",
                  "Google API key validation failed before building drafts.");
}

TEST(RunPreparationCoordinatorTest, AFailedKeyTestIsLoggedThroughTheRedactor)
{
    PreparationFixture fixture;
    fixture.keyTestOutcome = [] {
        throw OpenAIItemIdentifierError::requestFailed(401, "Incorrect API key provided: sk-live-123.");
    };
    const std::string description = "API request failed (401): Incorrect API key provided: sk-live-123.";
    // The seller hears what happened, never the key; the log keeps the status and OpenAI's words.
    const std::string sentence = "OpenAI did not accept the API key. Check the API key in Profile and try again.";
    expectFailure([&] { fixture.run(RunPresetID::generalItemIdentification, llm(LLMProvider::openAI, "sk-live-123")); },
                  sentence, sentence, "OpenAI API key validation failed before building drafts.");
    EXPECT_EQ(
        fixture.events,
        (Lines{"OpenAI Key Validation: START", "start OpenAI GET /v1/models", "ABORT: OpenAI key validation failed.",
               "OpenAI Key Error: API request failed (401): Incorrect API key provided: [REDACTED].",
               // The endpoint line gets the error itself; its writer sanitises it.
               "failure OpenAI " + description}));
    EXPECT_TRUE(fixture.contextRequests.empty());
}

TEST(RunPreparationCoordinatorTest, AnUnavailableContextStopsTheRun)
{
    struct Case {
        RunPresetID preset;
        std::string setup;
    };
    for (const Case& c : {Case{RunPresetID::generalItemIdentification, "Draft Builder setup"},
                          Case{RunPresetID::fastItemIdentification, "Fast ID setup"}}) {
        PreparationFixture fixture;
        fixture.composition.reset();
        expectFailure([&] { fixture.run(c.preset, llm(LLMProvider::moonshot, "m-1")); },
                      "Please select a valid " + c.setup + ".", "Select a valid " + c.setup + " before starting.",
                      "The selected " + c.setup + " is unavailable.");
        EXPECT_EQ(fixture.events.back(), "ABORT: Invalid " + c.setup + ".");
    }
}

TEST(RunPreparationCoordinatorTest, OneLayerAndNoCallbacks)
{
    PreparationFixture fixture;
    fixture.composition = ResolvedRunContextComposition{context("general-item-identification", "General"),
                                                        {context("general-item-identification", "General")},
                                                        "# General\nBe exact."};
    const Response response = prepare({.groupCount = 1,
                                       .presetDefinition = runPresetDefinition(RunPresetID::fastItemIdentification),
                                       .llmConfiguration = llm(LLMProvider::openAI, "sk-1"),
                                       .selectedRunContextID = "unknown"},
                                      fixture.dependencies(), {});
    EXPECT_EQ(response.runContext.layerFilePaths.size(), 1u);

    fixture.run(RunPresetID::fastItemIdentification, llm(LLMProvider::openAI, "sk-1"));
    EXPECT_EQ(fixture.events.back(), "Identification Profile Loaded: 19 characters across 1 layer(s).");
    EXPECT_EQ(std::count_if(fixture.events.begin(), fixture.events.end(),
                            [](const std::string& line) { return line.starts_with("Identification Profile File: "); }),
              1);
}

} // namespace
} // namespace quendral
