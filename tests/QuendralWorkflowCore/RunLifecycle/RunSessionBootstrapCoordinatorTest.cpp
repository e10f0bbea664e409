#include "QuendralWorkflowCore/RunLifecycle/RunSessionBootstrapCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using RunSessionBootstrapCoordinator::formatLogDate;
using RunSessionBootstrapCoordinator::prepare;
using Lines = std::vector<std::string>;

const Date startedAt = date::fromUnixSeconds(1'773'494'102); // 2026-03-14 13:15:02 UTC

std::string masked(const std::string& text) { return "{" + text + "}"; }

RunSessionBootstrapCoordinator::Request request(RunPresetID preset, RunSessionConfiguration configuration)
{
    return {.runConfiguration = std::move(configuration),
            .presetDefinition = runPresetDefinition(preset),
            .rowCount = 3,
            .runStartedAt = startedAt,
            .logDetailLevel = RunLogDetailLevel::summary,
            .llmConfiguration = {.provider = LLMProvider::anthropic,
                                 .apiModelName = "claude-sonnet-5",
                                 .providerDisplayName = "Claude (Anthropic)"}};
}

TEST(RunSessionBootstrapCoordinatorTest, DraftBuilderHeader)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
    configuration.runContextID = " sneakers";
    configuration.additionalInstructions = "Use key=sk-123";
    configuration.photosPerRowOption = RunPhotosPerRowOption::three;
    configuration.listingDescriptionDetailLevel = ListingDescriptionDetailLevel::detailed;
    configuration.preferredCategoryPath = "  Clothing \\ Shoes \n";
    configuration.knownFieldValuesByFieldName = {{"Model", "Air, Max=1"}, {"color", "Red"}, {"Brand", "Nike"}};
    configuration.browseSearchConfiguration = {.additionalFilters = {"conditionIds:{3000}", "price:[10..]"},
                                               .categoryIDs = {"15709", "93427"}};

    const auto response = prepare(request(RunPresetID::generalItemIdentification, configuration), formatLogDate,
                                  masked);
    EXPECT_EQ(response.runConfiguration, configuration);
    EXPECT_EQ(
        response.headerLogLines,
        (Lines{"=== Draft Builder Started ===", "Started At: 2026-03-14 09:15:02 GMT-04:00", "Groups In Queue: 3",
               "Selected LLM Provider: Claude (Anthropic)", "Selected Model: claude-sonnet-5",
               "Selected Identification Profile ID:  sneakers", "Identification Preset: general-item-identification",
               "Log Detail Level: Summary", "Additional Identification Instructions: {Use key=sk-123}",
               "Photos Per Group Mode: 3", "AI Photo Selection: All submitted photos",
               "Listing Description Detail: Detailed", "Identification eBay Category: Clothing \\ Shoes",
               "Identification Field Values: {Brand=Nike, color=Red, Model=Air, Max=1}",
               "Identification Draft Defaults: (none)", "eBay Browse Filters: conditionIds:{3000}, price:[10..]",
               "eBay Browse Category IDs: 15709, 93427"}));
}

TEST(RunSessionBootstrapCoordinatorTest, FastIDHeaderWithEmptySetup)
{
    RunSessionConfiguration configuration = RunSessionConfiguration::fastItemIdentification();
    configuration.runContextID = "general-item-identification";
    configuration.additionalInstructions = "   ";
    configuration.photosPerRowOption = RunPhotosPerRowOption::custom;
    configuration.fastIdentificationMode = FastIdentificationMode::economy;
    configuration.preferredCategoryPath = " \t ";
    configuration.knownFieldValuesByFieldName = {};
    configuration.defaultDraftFieldValuesByFieldName = {{"Condition", "Used"}};
    configuration.browseSearchConfiguration = {};

    auto fastRequest = request(RunPresetID::fastItemIdentification, configuration);
    fastRequest.rowCount = 0;
    fastRequest.logDetailLevel = RunLogDetailLevel::debug;
    const auto response = prepare(fastRequest, formatLogDate, masked);
    EXPECT_EQ(response.headerLogLines,
              (Lines{"=== Fast ID Started ===", "Started At: 2026-03-14 09:15:02 GMT-04:00", "Groups In Queue: 0",
                     "Selected LLM Provider: Claude (Anthropic)", "Selected Model: claude-sonnet-5",
                     "Selected Identification Profile ID: general-item-identification",
                     "Identification Preset: fast-item-identification", "Log Detail Level: Debug",
                     "Additional Identification Instructions: {   }", "Photos Per Group Mode: Custom",
                     "AI Photo Selection: All submitted photos", "Fast ID Mode: Economy",
                     "Identification eBay Category: (none)", "Identification Field Values: (none)",
                     "Identification Draft Defaults: {Condition=Used}", "eBay Browse Filters: (none)"}));

    configuration.additionalInstructions.clear();
    EXPECT_EQ(
        prepare(request(RunPresetID::fastItemIdentification, configuration), formatLogDate, masked).headerLogLines[8],
        "Additional Identification Instructions: (none)");
}

TEST(RunSessionBootstrapCoordinatorTest, EachLineFollowsItsOwnPresetSource)
{
    // Line 7 reads the configuration's preset, line 12 the preset definition's.
    const auto response = prepare(
        request(RunPresetID::fastItemIdentification, RunSessionConfiguration::generalItemIdentification()),
        formatLogDate, masked);
    EXPECT_EQ(response.headerLogLines[6], "Identification Preset: general-item-identification");
    EXPECT_EQ(response.headerLogLines[11], "Fast ID Mode: Standard");
}

TEST(RunSessionBootstrapCoordinatorTest, LogDatesUseTheCurrentTimeZone)
{
    EXPECT_EQ(formatLogDate(date::fromUnixSeconds(1'767'268'800)), "2026-01-01 07:00:00 GMT-05:00");
}

} // namespace
} // namespace quendral
