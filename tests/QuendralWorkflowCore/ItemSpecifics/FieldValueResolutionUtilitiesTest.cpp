#include "QuendralWorkflowCore/ItemSpecifics/FieldValueResolutionUtilities.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

namespace quendral {
namespace {

namespace Util = FieldValueResolutionUtilities;
using Fields = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

const Util::FieldKey utilKey = [](const std::string& name) { return normalizedListingFieldKey(name); };

TEST(FieldValueResolutionUtilitiesTest, NonListingFieldsGoInEverySpelling)
{
    const Fields values = {{"description", "a"},
                           {"Description", "b"},
                           {"__Quendral Condition Evidence", "c"},
                           {"__quendral_condition_confidence", "d"},
                           {"Description Notes", "e"},
                           {"Brand", "f"}};
    EXPECT_EQ(Util::removingNonListingFields(values, utilKey), (Fields{{"Brand", "f"}, {"Description Notes", "e"}}));
}

TEST(FieldValueResolutionUtilitiesTest, DescriptionAndInternalValuesAreTrimmed)
{
    EXPECT_EQ(Util::descriptionValue({{"Brand", "x"}}, utilKey), "");
    EXPECT_EQ(Util::descriptionValue({{"DESCRIPTION", "   "}}, utilKey), "");
    EXPECT_EQ(Util::descriptionValue({{"Description", " Nice. \n"}}, utilKey), "Nice.");
    EXPECT_EQ(Util::internalFieldValue("__Quendral Condition Confidence",
                                       {{"__quendral condition confidence", " High"}}, utilKey),
              "High");
}

TEST(FieldValueResolutionUtilitiesTest, NameListsKeepTheFirstForm)
{
    EXPECT_EQ(Util::deduplicatedCaseInsensitiveFieldNames({" Brand", "brand", "", "Model", "Brand Name", "BrandName"}),
              (Names{"Brand", "Model", "Brand Name", "BrandName"}));

    Names names = {"EPID", "Brand"};
    Util::appendFieldNameIfMissing("epid", names, utilKey);
    Util::appendFieldNameIfMissing("--", names, utilKey);
    Util::appendFieldNameIfMissing(" Color ", names, utilKey);
    EXPECT_EQ(names, (Names{"EPID", "Brand", " Color "}));
}

TEST(FieldValueResolutionUtilitiesTest, OpenFieldsAreMatchedByKey)
{
    const Fields values = {{"brand", "Sony"}, {"Model", "  "}};
    EXPECT_EQ(Util::openFieldNamesByKey({"Brand", "Model", "Type", "Brand"}, values, utilKey),
              (Names{"Model", "Type"}));
}

TEST(FieldValueResolutionUtilitiesTest, UsageIsRecordedOnlyWhenItHasValues)
{
    std::map<LLMUsageStage, LLMTokenUsageAccumulator> totals;
    std::vector<LLMBillableUsageRecord> records;
    Util::recordStandaloneLLMUsage(std::nullopt, LLMUsageStage::photoFieldFill, totals, records, Date{});
    Util::recordStandaloneLLMUsage(LLMTokenUsage(), LLMUsageStage::photoFieldFill, totals, records, Date{});
    EXPECT_TRUE(totals.empty());
    EXPECT_TRUE(records.empty());

    Util::recordStandaloneLLMUsage(LLMTokenUsage(std::nullopt, std::nullopt, 40), LLMUsageStage::photoFieldFill, totals,
                                   records, Date{});
    EXPECT_EQ(totals.at(LLMUsageStage::photoFieldFill).requestCount, 1);
    EXPECT_TRUE(records.empty()) << "a total alone is counted but not billable";

    Util::recordStandaloneLLMUsage(LLMTokenUsage(100, 10), LLMUsageStage::photoFieldFill, totals, records, Date{});
    Util::recordStandaloneLLMUsage(LLMTokenUsage(200, 20), LLMUsageStage::photoFieldFill, totals, records, Date{});
    EXPECT_EQ(totals.size(), 1U);
    EXPECT_EQ(totals.at(LLMUsageStage::photoFieldFill).requestCount, 3);
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[0].inputTokens, 100);
    EXPECT_EQ(records[1].inputTokens, 200);
}

} // namespace
} // namespace quendral
