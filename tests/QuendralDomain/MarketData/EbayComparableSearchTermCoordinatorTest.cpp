#include "QuendralDomain/MarketData/EbayComparableSearchTermCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using EbayComparableSearchTermCoordinator::normalizedQuery;
using EbayComparableSearchTermCoordinator::resolvedQuery;

TEST(EbayComparableSearchTermCoordinatorTest, CompactsQueries)
{
    struct Case {
        const char* query;
        const char* itemName;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {" \n\t ", "", ""},
        {"Men's 501 Jeans Blue Size 32 100% Cotton", "", "Men's 501 Jeans Blue 32"},
        {"Radio Radio RADIO Cassette", "", "Radio Cassette"},
        {"(Vintage) \u201CTrading\u201D card,", "", "Vintage Trading card"},
        {"Toy - Robot", "", "Toy - Robot"},
        {"Kids Dress 4-5y 110cm Pink", "", "Kids Dress 4-5y Pink"},
        {"Dress 110cm Pink", "", "Dress 110cm Pink"},
        {"Watch 110cm", "", "Watch 110cm"},
        {"Vase Size 10", "", "Vase Size 10"},
        {"Classic Blue Cotton Size M", "Mens Shirt", "Classic Blue M"},
        {"T-Shirt Elastic Waistband 12.5% Spandex", "", "T-Shirt"},
        {"((  ))", "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(normalizedQuery(c.query, c.itemName, ""), c.expected) << c.query;
}

TEST(EbayComparableSearchTermCoordinatorTest, WordLimits)
{
    EXPECT_EQ(normalizedQuery("a b c d e f g h i j k l m n o", "", ""), "a b c d e f g h i j");
    EXPECT_EQ(normalizedQuery("Handheld Game Console Cartridge a b c d e f g h i j", "", ""),
              "Handheld Game Console Cartridge a b c d e f g h");
    // The catalog search term counts towards the context.
    EXPECT_EQ(normalizedQuery("a b c d e f g h i j k l m", "", "replacement part"), "a b c d e f g h i j k l");
}

TEST(EbayComparableSearchTermCoordinatorTest, ApparelLosesColoursFromTheBackThenDescriptors)
{
    EXPECT_EQ(normalizedQuery("Levis Jacket Red Denim Trucker Blue Vintage Mens Black", "", ""),
              "Levis Jacket Red Denim Trucker Vintage Mens");
    EXPECT_EQ(normalizedQuery("Levis Jacket Red Denim Trucker Blue Vintage Mens Black Large", "", ""),
              "Levis Jacket Denim Trucker Vintage Mens Large");
    EXPECT_EQ(normalizedQuery("Jacket Red Classic Blue Casual Denim Trucker Mens Large Levis", "", ""),
              "Jacket Classic Denim Trucker Mens Large Levis");
    EXPECT_EQ(normalizedQuery("Jacket Denim Trucker Mens Large Levis Vintage Zip Heavy", "", ""),
              "Jacket Denim Trucker Mens Large Levis Vintage");
    // Seven words are left alone.
    EXPECT_EQ(normalizedQuery("Jacket Red Blue Black Green Navy Pink", "", ""),
              "Jacket Red Blue Black Green Navy Pink");
}

TEST(EbayComparableSearchTermCoordinatorTest, FirstUsableCandidate)
{
    EXPECT_EQ(resolvedQuery({"", "  ", "Brick Set 10220"}, "", ""), "Brick Set 10220");
    EXPECT_EQ(resolvedQuery({}, "", ""), "");
    EXPECT_EQ(resolvedQuery({"(", " "}, "", ""), "");
}

} // namespace
} // namespace quendral
