#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"

#include <gtest/gtest.h>

#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralFoundation/Json.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

const Uuid reportID = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

RunUsageReport sampleReport()
{
    const Date started = *date::parseIso8601("2001-01-01T00:01:00Z");
    const Date ended = date::fromReferenceSeconds(125.25);
    RunUsageItemSummary item(reportID, *Uuid::parse("0B7B8C3A-1D2E-4F50-8A6B-7C8D9E0F1A2B"), 1, "Brass compass", 2,
                             RowRunStatus::success, started, ended, 1000, 100, *Decimal::parse("0.000248"),
                             "2026-07-30.local.4", 0, 400);
    return RunUsageReport(reportID, RunPresetID::generalItemIdentification, AIUsageArea::draftBuilder, "Draft Builder",
                          "build-drafts", "Build Drafts", " Estate sale ", LLMProvider::openAI, "gpt-5.6-luna", started,
                          ended, 1, 1, 0, 1000, 100, *Decimal::parse("0.000248"), "2026-07-30.local.4", {item}, 0, 400);
}

TEST(AIUsageAreaTest, AreasInOrderWithTitles)
{
    const std::pair<const char*, const char*> expected[] = {
        {"draftBuilder", "Draft Builder"},        {"fastID", "Fast ID"},  {"savedDrafts", "Saved Drafts"},
        {"activeListings", "Live eBay Listings"}, {"profile", "Profile"},
    };
    ASSERT_EQ(allAIUsageAreas.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rawValue(allAIUsageAreas[i]), expected[i].first);
        EXPECT_EQ(title(allAIUsageAreas[i]), expected[i].second);
        EXPECT_EQ(aiUsageAreaFromRawValue(expected[i].first), allAIUsageAreas[i]);
    }
    EXPECT_EQ(aiUsageAreaFromRawValue("FastID"), std::nullopt);
}

TEST(RunUsageReportTest, DisplayValuesOfOlderReportsFollowThePreset)
{
    auto report = sampleReport();
    report.usageArea = std::nullopt;
    report.runTypeID = "fast-item-identification";
    report.presetID = RunPresetID::fastItemIdentification;
    EXPECT_EQ(report.resolvedUsageArea(), AIUsageArea::fastID);
    EXPECT_EQ(report.areaName(), "Fast ID");
    EXPECT_EQ(report.resolvedActionID(), "identify-items");
    EXPECT_EQ(report.activityName(), "Identify Items");

    report.presetID = std::nullopt;
    EXPECT_EQ(report.areaName(), "Draft Builder");
    EXPECT_EQ(report.resolvedActionID(), "build-drafts");
    EXPECT_EQ(report.activityName(), "Build Drafts");
}

TEST(RunUsageReportTest, ActionIDFromRunTypeOrArea)
{
    struct Case {
        const char* runTypeID;
        std::optional<AIUsageArea> area;
        const char* action;
        const char* activity;
    };
    const Case cases[] = {
        {"  Category-Change-FILL\n", AIUsageArea::savedDrafts, "change-category", "Change Category"},
        {"fill-blank-specifics", AIUsageArea::activeListings, "fill-blank-specifics", "Fill Blank Specifics"},
        {" TEST-API-KEY", AIUsageArea::draftBuilder, "test-api-key", "Test API Key"},
        {"identify-items", AIUsageArea::draftBuilder, "identify-items", "Identify Items"},
        {"general-item-identification", AIUsageArea::profile, "test-api-key", "Test API Key"},
        {"something-else", AIUsageArea::fastID, "identify-items", "Identify Items"},
        {"", AIUsageArea::savedDrafts, "change-category", "Change Category"},
        {"", AIUsageArea::activeListings, "change-category", "Change Category"},
        {"", AIUsageArea::draftBuilder, "build-drafts", "Build Drafts"},
    };
    for (const auto& c : cases) {
        auto report = sampleReport();
        report.runTypeID = c.runTypeID;
        report.usageArea = c.area;
        EXPECT_EQ(report.resolvedActionID(), c.action) << "'" << c.runTypeID << "'";
        EXPECT_EQ(report.activityName(), c.activity) << "'" << c.runTypeID << "'";
    }
}

TEST(RunUsageReportTest, ContextDisplayNameIsTrimmed)
{
    auto report = sampleReport();
    EXPECT_EQ(report.contextDisplayName(), "Estate sale");
    report.contextName = " \n\t ";
    EXPECT_EQ(report.contextDisplayName(), std::nullopt);
    report.contextName = std::nullopt;
    EXPECT_EQ(report.contextDisplayName(), std::nullopt);
}

TEST(RunUsageReportTest, TokenViewsUseTheReportsProvider)
{
    auto report = sampleReport();
    EXPECT_EQ(report.promptInputTokens(), 1000);
    EXPECT_EQ(report.cachedInputTokens(), 400);
    EXPECT_EQ(report.standardInputTokens(), 600);
    report.cacheReadInputTokens = 1500;
    EXPECT_EQ(report.standardInputTokens(), 0);
    report.provider = LLMProvider::anthropic;
    EXPECT_EQ(report.standardInputTokens(), 1000);

    const RunUsageReport negative(reportID, std::nullopt, std::nullopt, "w", "r", "n", std::nullopt,
                                  LLMProvider::google, "m", {}, {}, 0, 0, 0, 5, 5, std::nullopt, std::nullopt, {}, -1,
                                  -2);
    EXPECT_EQ(negative.cacheWriteInputTokens, 0);
    EXPECT_EQ(negative.cacheReadInputTokens, 0);
}

TEST(RunUsageReportTest, JsonRoundTripWithReferenceDates)
{
    const auto report = sampleReport();
    const Json json = report;
    EXPECT_EQ(json.at("startedAt"), Json(60.0));
    EXPECT_DOUBLE_EQ(json.at("endedAt").get<double>(), 125.25);
    EXPECT_EQ(json.at("items").at(0).at("startedAt"), Json(60.0));
    EXPECT_EQ(json.at("presetID"), "general-item-identification");
    EXPECT_EQ(json.at("usageArea"), "draftBuilder");
    EXPECT_EQ(json.at("provider"), "openAI");
    EXPECT_EQ(json.at("id"), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_TRUE(json.at("estimatedCost").is_number());

    EXPECT_EQ(parseJson(prettySorted(json)).get<RunUsageReport>(), report);
}

TEST(RunUsageReportTest, AbsentOptionalsAreLeftOutAndReadBackAbsent)
{
    auto report = sampleReport();
    report.presetID = std::nullopt;
    report.usageArea = std::nullopt;
    report.contextName = std::nullopt;
    report.estimatedCost = std::nullopt;
    report.pricingVersion = std::nullopt;
    const Json json = report;
    for (const char* key : {"presetID", "usageArea", "contextName", "estimatedCost", "pricingVersion"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    EXPECT_EQ(json.get<RunUsageReport>(), report);
}

TEST(RunUsageReportTest, ReadingOlderAndOddRecords)
{
    Json json = sampleReport();
    json.erase("cacheWriteInputTokens");
    json["cacheReadInputTokens"] = -5;
    json["billableInputTokens"] = -7;
    json["provider"] = " Anthropic";
    json["someFutureKey"] = "ignored";
    auto report = json.get<RunUsageReport>();
    EXPECT_EQ(report.cacheWriteInputTokens, 0);
    EXPECT_EQ(report.cacheReadInputTokens, 0);
    EXPECT_EQ(report.billableInputTokens, -7);
    EXPECT_EQ(report.provider, LLMProvider::anthropic);

    json["provider"] = "qwen";
    EXPECT_EQ(json.get<RunUsageReport>().provider, LLMProvider::openAI);
    json["provider"] = 3;
    EXPECT_EQ(json.get<RunUsageReport>().provider, LLMProvider::openAI);
}

TEST(RunUsageReportTest, DecodingFailures)
{
    const auto failsWith = [](const char* key, const Json& value) {
        Json json = sampleReport();
        json[key] = value;
        EXPECT_THROW(json.get<RunUsageReport>(), JsonReadError) << key << " = " << value.dump();
    };
    failsWith("usageArea", "liveListings");
    failsWith("presetID", "fast-id");
    failsWith("startedAt", "2001-01-01T00:01:00Z");
    failsWith("id", "not-a-uuid");

    EXPECT_TRUE(test::failsWithoutEachKey<RunUsageReport>(
        sampleReport(),
        {"id", "workflowName", "runTypeID", "runTypeName", "provider", "modelName", "startedAt", "endedAt", "itemCount",
         "succeededItemCount", "failedItemCount", "billableInputTokens", "billableOutputTokens", "items"}));

    Json json = sampleReport();
    json["items"][0]["status"] = "skipped";
    EXPECT_THROW(json.get<RunUsageReport>(), JsonReadError);
}

} // namespace
} // namespace quendral
