#include "QuendralWorkflowCore/RunLifecycle/RunSessionStartCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/RunLifecycle/RunSessionConfigurationNormalizer.h"

namespace quendral {
namespace {

TEST(RunSessionStartCoordinatorTest, NormalisesResolvesThePresetAndOpensTheOperation)
{
    RunSessionConfiguration active = RunSessionConfiguration::fastItemIdentification();
    active.additionalInstructions = "  Note the year.  ";
    active.runContextID = "stale";
    active.knownFieldValuesByFieldName = {{" Brand ", " Acme "}};
    active.browseSearchConfiguration.additionalFilters = {" conditionIds:{3000} "};

    std::vector<std::string> calls;
    RunSessionOperationCoordinator::Request operationRequest;
    const RunSessionStartCoordinator::Dependencies dependencies{
        .normalizeRunConfiguration =
            [&](const RunSessionConfiguration& configuration) {
                calls.push_back("normalize");
                return RunSessionConfigurationNormalizer::normalize(
                    configuration, [](const std::string&, const std::string&) { return std::string("sneakers"); });
            },
        .presetDefinition =
            [&](RunPresetID preset) {
                calls.push_back("preset");
                return runPresetDefinition(preset);
            },
        .prepareOperation =
            [&](const RunSessionOperationCoordinator::Request& request) {
                calls.push_back("operation");
                operationRequest = request;
                RunSessionOperationCoordinator::Response response;
                response.loggerPath = "/logs/run.log";
                return response;
            }};

    const RunSessionStartCoordinator::Response response = RunSessionStartCoordinator::prepare(
        {.activeRunConfiguration = active, .rowCount = 3, .logDetailLevel = RunLogDetailLevel::debug}, dependencies);

    EXPECT_EQ(calls, (std::vector<std::string>{"normalize", "preset", "operation"}));
    EXPECT_EQ(operationRequest.presetDefinition, runPresetDefinition(RunPresetID::fastItemIdentification));
    EXPECT_EQ(operationRequest.rowCount, 3);
    EXPECT_EQ(operationRequest.logDetailLevel, RunLogDetailLevel::debug);
    EXPECT_EQ(response.presetDefinition.id, RunPresetID::fastItemIdentification);
    EXPECT_EQ(response.effectiveRunAdditionalInstructions, "Note the year.");
    EXPECT_EQ(response.effectiveSelectedRunContextID, "sneakers");
    EXPECT_EQ(response.effectiveRunKnownFieldValues, (std::map<std::string, std::string>{{"Brand", "Acme"}}));
    EXPECT_EQ(response.effectiveRunBrowseSearchConfiguration.additionalFilters,
              std::vector<std::string>{"conditionIds:{3000}"});
    EXPECT_EQ(response.effectiveRunConfiguration.runContextID, "sneakers");
    EXPECT_EQ(response.operation.loggerPath, "/logs/run.log");
    EXPECT_EQ(response.resetState, RunSessionStartCoordinator::ResetState{});
    EXPECT_FALSE(response.resetState.isStopRunRequested);
    EXPECT_TRUE(response.resetState.rowQueueStatusByRowID.empty());
    EXPECT_FALSE(response.resetState.runWarningMessage || response.resetState.preRunWarningMessage ||
                 response.resetState.lastRunSummaryMessage || response.resetState.lastRunResultsFilePath);
}

TEST(RunSessionConfigurationNormalizerTest, TrimsAndLetsTheCategoryChooseTheRunContext)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
    configuration.runContextID = "pokemon-cards";
    configuration.preferredCategoryID = "  ";
    configuration.preferredCategoryPath = " Clothing, Shoes & Accessories \\ Men \\ Jeans\n";
    configuration.additionalInstructions = "\n Mention the box. \t";

    std::vector<std::pair<std::string, std::string>> asked;
    const RunSessionConfiguration normalized = RunSessionConfigurationNormalizer::normalize(
        configuration, [&](const std::string& id, const std::string& path) {
            asked.emplace_back(id, path);
            return std::string("jeans");
        });
    // Neither built-in preset fixes a category, so a blank id stays blank.
    EXPECT_EQ(asked, (std::vector<std::pair<std::string, std::string>>{
                         {"", "Clothing, Shoes & Accessories \\ Men \\ Jeans"}}));
    EXPECT_EQ(normalized.runContextID, "jeans");
    EXPECT_EQ(normalized.preferredCategoryID, "");
    EXPECT_EQ(normalized.preferredCategoryPath, "Clothing, Shoes & Accessories \\ Men \\ Jeans");
    EXPECT_EQ(normalized.additionalInstructions, "Mention the box.");
    EXPECT_EQ(normalized.presetID, configuration.presetID);
    EXPECT_EQ(normalized.photosPerRowOption, configuration.photosPerRowOption);
    EXPECT_EQ(normalized.listingDescriptionDetailLevel, configuration.listingDescriptionDetailLevel);
}

TEST(RunSessionConfigurationNormalizerTest, DropsBlankAndRepeatedFieldEntriesAndFilters)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
    configuration.knownFieldValuesByFieldName = {
        {" Brand ", " Acme "}, {"brand", "Other"}, {"Color", "  "}, {"--", "x"}, {"Item Weight (lbs)", "2"}};
    configuration.defaultDraftFieldValuesByFieldName = {{"Größe", " M "}, {"GRÖSSE", "L"}, {"Style", "Cargo"}};
    configuration.clearedKnownFieldNames = {" MPN ", "mpn", "", "  ", "(!)", "Model"};
    configuration.clearedDraftDefaultFieldNames = {"Colour"};
    configuration.browseSearchConfiguration = {.additionalFilters = {" a ", "A", "", "b", "a."},
                                               .categoryIDs = {"9355", " 9355", "x"}};

    const RunSessionConfiguration normalized = RunSessionConfigurationNormalizer::normalize(
        configuration,
        [](const std::string&, const std::string&) { return std::string("general-item-identification"); });

    // Brand and brand share a key: exactly one survives, trimmed.
    const auto& known = normalized.knownFieldValuesByFieldName;
    EXPECT_EQ(known.size(), 2u);
    EXPECT_EQ(known.count("Item Weight (lbs)"), 1u);
    const bool keptUpper = known.count("Brand") == 1 && known.at("Brand") == "Acme" && known.count("brand") == 0;
    const bool keptLower = known.count("brand") == 1 && known.at("brand") == "Other" && known.count("Brand") == 0;
    EXPECT_TRUE(keptUpper || keptLower);

    EXPECT_EQ(normalized.defaultDraftFieldValuesByFieldName.size(), 3u); // "größe" and "grösse" differ
    EXPECT_EQ(normalized.defaultDraftFieldValuesByFieldName.at("Größe"), "M");
    EXPECT_EQ(normalized.clearedKnownFieldNames.size(), 2u);
    EXPECT_EQ(normalized.clearedKnownFieldNames.count("Model"), 1u);
    EXPECT_EQ(normalized.clearedDraftDefaultFieldNames, std::set<std::string>{"Colour"});
    EXPECT_EQ(normalized.browseSearchConfiguration.additionalFilters, (std::vector<std::string>{"a", "b", "a."}));
    EXPECT_EQ(normalized.browseSearchConfiguration.categoryIDs, (std::vector<std::string>{"9355", "x"}));
}

} // namespace
} // namespace quendral
