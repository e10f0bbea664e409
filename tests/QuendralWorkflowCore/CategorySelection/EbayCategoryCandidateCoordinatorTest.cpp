#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace C = EbayCategoryCandidateCoordinator;

TEST(EbayCategoryCandidateCoordinatorTest, ComparableFormAndTokens)
{
    EXPECT_EQ(C::normalizedComparableString("  Toys & Hobbies \\ Games  "), "toys hobbies games");
    EXPECT_EQ(C::normalizedComparableString("Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles"),
              "sports mem cards fan shop sports trading cards trading card singles");
    EXPECT_EQ(C::normalizedComparableString("--"), "");
    EXPECT_EQ(C::normalizedTokens("Vintage Board Games Lot"), (std::set<std::string>{"vintage", "board", "games", "game"}));
    EXPECT_EQ(C::normalizedTokens("a TV"), (std::set<std::string>{"tv"}));
    EXPECT_EQ(C::normalizedTokens("others"), (std::set<std::string>{"others"}));
    EXPECT_TRUE(C::normalizedTokens("").empty());

    const std::pair<const char*, const char*> singulars[] = {
        {"batteries", "battery"}, {"series", "sery"}, {"boxes", "box"}, {"glasses", "glass"},
        {"pies", "pie"},          {"cards", "card"},  {"bus", "bus"},   {"dress", "dress"},
    };
    for (const auto& [plural, singular] : singulars) EXPECT_EQ(C::detail::singularizedToken(plural), singular);
}

TEST(EbayCategoryCandidateCoordinatorTest, DeduplicationAndCleaning)
{
    EXPECT_EQ(C::deduplicatedStringsPreservingOrder({" Cards ", "cards", "Toys", ""}),
              (std::vector<std::string>{"Cards", "Toys"}));
    EXPECT_EQ(C::deduplicatedSortedStrings({"b", " a ", "B", "a"}), (std::vector<std::string>{"a", "b", "B"}));

    EXPECT_FALSE(C::isPublicCategoryPath("eBay Use Only \\ Test"));
    EXPECT_FALSE(C::isPublicCategoryPath("   "));
    EXPECT_TRUE(C::isPublicCategoryPath("Toys \\ Games"));

    const auto cleaned = C::normalizedCategoryOptions({{"", " Toys "}, {"2", "Toys"}, {"3", "Toys"}, {"1", "Books"},
                                                       {"9", "eBay Use Only \\ Test"}, {"8", "  "}});
    EXPECT_EQ(cleaned, (std::vector<EbayCategoryOption>{{"1", "Books"}, {"2", "Toys"}}));
}

TEST(EbayCategoryCandidateCoordinatorTest, PathLookupAndResolution)
{
    const std::vector<EbayCategoryOption> options = {{"1", "Toys \\ Games"}};
    EXPECT_EQ(C::categoryOption("toys  \\ GAMES", options), options[0]);
    EXPECT_EQ(C::categoryOption("TOYS \\ GAMES", options), options[0]);
    EXPECT_EQ(C::categoryOption("Books", options), std::nullopt);
    EXPECT_EQ(C::categoryOption("Toys", {}), std::nullopt);

    const std::vector<std::string> candidates = {"Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles",
                                                 "Toys \\ Games"};
    const std::vector<std::string> all = {"Books \\ Fiction", "Toys \\ Games"};
    EXPECT_EQ(C::resolvedCategoryPath("  Toys \\ Games ", candidates, all), "Toys \\ Games");
    EXPECT_EQ(C::resolvedCategoryPath("toys \\ games", candidates, all), "Toys \\ Games");
    EXPECT_EQ(C::resolvedCategoryPath("Toys > Games", candidates, all), "Toys \\ Games");
    EXPECT_EQ(C::resolvedCategoryPath("books / fiction", candidates, all), "Books \\ Fiction");
    EXPECT_EQ(C::resolvedCategoryPath("Trading Card Singles", candidates, all), candidates[0]);
    EXPECT_EQ(C::resolvedCategoryPath("   ", candidates, all), std::nullopt);
    EXPECT_EQ(C::resolvedCategoryPath("Kitchen", candidates, all), std::nullopt);
    EXPECT_EQ(C::resolvedCategoryPath("Kitchen", {"--"}, {}), std::nullopt);
}

} // namespace
} // namespace quendral
