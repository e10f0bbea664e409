#include "QuendralWorkflowCore/EvidenceChecks/EbayProductVariantEvidenceCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Variant = EbayProductVariantEvidenceCoordinator;

TEST(EbayProductVariantEvidenceCoordinatorTest, VariantWordsAreCanonical)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Parts", "parts"},
        {"part", "parts"},
        {"Parts Only", "parts"},
        {"Part only", "parts"},
        {"For parts", "parts"},
        {"for-repair", "parts"},
        {"SEALED", "sealed"},
        {"Complete", "complete"},
        {"graded", "graded"},
        {"Ungraded", "ungraded"},
        {"standard", "standard"},
        {"", "unknown"},
        {"For parts or not working", "unknown"},
        {"parts & accessories", "unknown"},
        {"New", "unknown"},
    };
    for (const auto& [input, expected] : cases) EXPECT_EQ(Variant::normalizedVariant(input), expected) << input;
    EXPECT_TRUE(Variant::isParts("parts only"));
    EXPECT_FALSE(Variant::isParts("parts accessories"));
}

TEST(EbayProductVariantEvidenceCoordinatorTest, PartsCategoryOrEvidenceOverridesTheStatedVariant)
{
    struct Case {
        const char* explicitVariant;
        std::vector<std::string> evidence;
        const char* categoryPath;
        const char* expected;
    };
    const Case cases[] = {
        {"For parts", {}, "", "parts"},
        {"Part only", {}, "Toys > Action Figures", "parts"},
        {"For parts or not working", {}, "", "standard"},
        {"", {"Sold for parts or not working"}, "", "parts"},
        {"graded", {}, "Toys & Hobbies > Action Figures > Parts", "parts"},
        {"sealed", {}, "eBay Motors > Parts & Accessories > Car & Truck", "parts"},
        {"", {}, "Video Games > Replacement Parts & Tools", "parts"},
        {"", {}, "Computers > Components & Parts > CPUs", "parts"},
        {"", {}, "Home > Parts Storage > Bins", "standard"},
        {"", {"Spare wheel for the cart"}, "", "parts"},
        {"", {"Blue arm piece"}, "", "parts"},
        {"", {"a loose head"}, "", "parts"},
        {"", {"Robot arm, red"}, "", "parts"},
        {"", {"Robot toy, red"}, "", "standard"},
        {"complete", {"Robot", "arm"}, "", "parts"}, // the texts are joined before the test
        {"Graded", {"PSA 9 trading card"}, "Sports Trading Cards", "graded"},
        {"", {}, "", "standard"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Variant::resolvedVariant(c.explicitVariant, c.evidence, c.categoryPath), c.expected)
            << c.explicitVariant << " / " << c.categoryPath;
        // The typed answer writes the same word.
        EXPECT_EQ(rawValue(Variant::resolvedProductVariant(c.explicitVariant, c.evidence, c.categoryPath)), c.expected);
    }
}

TEST(EbayProductVariantEvidenceCoordinatorTest, EveryVariantReadsBackFromItsOwnWord)
{
    for (const ProductVariant variant : productVariantTable.allCases()) {
        EXPECT_EQ(Variant::canonicalVariant(rawValue(variant)), variant) << rawValue(variant);
        EXPECT_EQ(Variant::isParts(rawValue(variant)), variant == ProductVariant::parts);
    }
    EXPECT_EQ(Variant::canonicalVariant(" For Repair "), ProductVariant::parts);
    EXPECT_EQ(Variant::canonicalVariant("mint"), ProductVariant::unknown);
}

} // namespace
} // namespace quendral
