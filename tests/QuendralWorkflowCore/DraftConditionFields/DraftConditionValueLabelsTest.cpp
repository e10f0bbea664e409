#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace DraftConditionValueLabels;
using Names = std::vector<std::string>;

TEST(DraftConditionValueLabelsTest, FieldNamesLoseBlanksPlaceholdersAndRepeats)
{
    EXPECT_EQ(normalizedDraftFieldNames({"Brand", " brand ", "N/A", "(Brand)", "Colour"}), (Names{"Brand", "Colour"}));
    EXPECT_EQ(normalizedDraftFieldNames({" ", "(None)", "-", "not applicable", "NA"}), Names{});
    EXPECT_EQ(normalizedDraftFieldNames({"none of these", "Min. Players", "Min Players"}),
              (Names{"none of these", "Min. Players", "Min Players"}));
}

TEST(DraftConditionValueLabelsTest, LabelsOfConditionsAndOptions)
{
    EXPECT_EQ(conditionEnumDisplayLabel(" used_good "), "Used (Good)");
    EXPECT_EQ(conditionEnumDisplayLabel("PRE_OWNED_FAIR"), "PRE Owned Fair");
    EXPECT_EQ(conditionEnumDisplayLabel(""), "");
    EXPECT_EQ(humanReadableDraftOptionLabel("XL"), "XL");
    EXPECT_EQ(humanReadableDraftOptionLabel("10"), "10");
    EXPECT_EQ(humanReadableDraftOptionLabel("abc"), "Abc");
    EXPECT_EQ(humanReadableDraftOptionLabel("eco-friendly"), "Eco Friendly");
    EXPECT_EQ(humanReadableDraftOptionLabel("USED_LIKE_NEW"), "Used Like NEW");
    EXPECT_EQ(humanReadableDraftOptionLabel(" ___ "), "___");
}

} // namespace
} // namespace quendral
