#include "QuendralWorkflowCore/ListingText/ListingConditionConsistencyCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Consistency = ListingConditionConsistencyCoordinator;
using Fields = std::map<std::string, std::string>;

EbayCategoryAspectMetadata grading(std::string name, std::vector<std::string> allowed)
{
    return {.fieldName = std::move(name), .aspectMode = "SELECTION_ONLY", .allowedValues = std::move(allowed)};
}

TEST(ListingConditionConsistencyCoordinatorTest, MediaGradingFollowsTheFinalCondition)
{
    const std::vector<EbayCategoryAspectMetadata> metadata = {
        grading("CD Grading", {"Excellent (EX)", "Very Good (VG)", "Good (G)"}),
        grading("Record Grading", {"Mint (M)"}),
    };
    struct Case {
        const char* condition;
        Fields fields;
        Fields expected;
    };
    const Case cases[] = {
        {"Very Good",
         {{"CD Grading", "Good"}, {"Genre", "Good"}},
         {{"CD Grading", "Very Good (VG)"}, {"Genre", "Good"}}},
        {"Very Good", {{"cd-grading", "VG: very good"}}, {{"cd-grading", "VG: very good"}}},
        {"Very Good",
         {{"Record Grading", "Good"}, {"Media Grading", ""}},
         {{"Record Grading", "Very Good"}, {"Media Grading", "Very Good"}}},
        {"Pre-Owned: Good", {{"Disc Grading", "Used - Good"}}, {{"Disc Grading", "Good"}}},
        {"Used - Good", {{"CD Grading", "Acceptable"}}, {{"CD Grading", "Acceptable"}}},
        {"New", {{"CD Grading", "Good"}}, {{"CD Grading", "Good"}}},
        {"Like New", {{"DVD Grading", "Mint"}, {"Format", "DVD"}}, {{"DVD Grading", "Like New"}, {"Format", "DVD"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Consistency::reconcilingMediaGradingFields(c.fields, c.condition, metadata), c.expected)
            << c.condition;
    }
}

TEST(ListingConditionConsistencyCoordinatorTest, ConfidenceWords)
{
    for (const char* high : {"HIGH", "high confidence", " high "})
        EXPECT_EQ(Consistency::normalizedConfidence(high), "High");
    for (const char* medium : {"medium", "Medium confidence"})
        EXPECT_EQ(Consistency::normalizedConfidence(medium), "Medium");
    // An answer that names no level weighs as low, never as a level it holds.
    for (const char* low : {"moderate", "mediumish", "", "low", "not high", "highly uncertain", "high but unsure",
                            "medium-high", "low-medium"})
        EXPECT_EQ(Consistency::normalizedConfidence(low), "Low") << low;
}

} // namespace
} // namespace quendral
