#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral {
namespace {

namespace C = EbayCategoryCandidateCoordinator;

TEST(EbayCategoryCandidateCoordinatorTest, ComparableFormAndTokens)
{
    EXPECT_EQ(C::normalizedComparableString("  Toys & Hobbies \\ Games  "), "toys hobbies games");
    EXPECT_EQ(
        C::normalizedComparableString("Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles"),
        "sports mem cards fan shop sports trading cards trading card singles");
    EXPECT_EQ(C::normalizedComparableString("--"), "");
    EXPECT_EQ(C::normalizedTokens("Vintage Board Games Lot"),
              (std::set<std::string>{"vintage", "board", "games", "game"}));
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
    EXPECT_EQ(C::deduplicatedSortedStringsMatchingCase({"b", " a ", "B", "a"}),
              (std::vector<std::string>{"a", "b", "B"}));

    EXPECT_FALSE(C::isPublicCategoryPath("eBay Use Only \\ Test"));
    EXPECT_FALSE(C::isPublicCategoryPath("   "));
    EXPECT_TRUE(C::isPublicCategoryPath("Toys \\ Games"));

    const auto cleaned = C::normalizedCategoryOptions(
        {{"", " Toys "}, {"2", "Toys"}, {"3", "Toys"}, {"1", "Books"}, {"9", "eBay Use Only \\ Test"}, {"8", "  "}});
    EXPECT_EQ(cleaned, (std::vector<EbayCategoryOption>{{"1", "Books"}, {"2", "Toys"}}));
    // Paths that collate alike keep exact text order, whatever the input order.
    EXPECT_EQ(C::normalizedCategoryOptions({{"1", "toys"}, {"2", "Toys"}}),
              (std::vector<EbayCategoryOption>{{"2", "Toys"}, {"1", "toys"}}));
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

    // The last levels name a candidate only as whole levels, and only one.
    const std::vector<std::string> singles = {
        "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles",
        "Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles",
        "Toys & Hobbies \\ Games \\ Board & Traditional Games"};
    const struct {
        const char* answer;
        std::optional<std::string> path;
    } cases[] = {
        {"Trading Card Singles", std::nullopt}, // two candidates end so
        {"Non-Sport Trading Cards > Trading Card Singles", singles[1]},
        {"board & traditional games", singles[2]},
        {"Games > Board & Traditional Games", singles[2]},
        {"Traditional Games", std::nullopt}, // a part of a level
        {"Cards", std::nullopt},
        {"Toys & Hobbies \\ Games \\ Board & Traditional Games \\ Chess", std::nullopt},
    };
    for (const auto& item : cases)
        EXPECT_EQ(C::resolvedCategoryPath(item.answer, singles, {}), item.path) << item.answer;
}

// ---------------------------------------------------------------------------
// Item evidence and fit

double fitOf(const ItemEvidenceProfile& profile, std::string_view path)
{
    const auto segments = text::split(path, " \\ ");
    return C::categoryFitAdjustment(path, C::normalizedTokens(path), C::normalizedTokens(segments.back()), profile);
}

TEST(EbayCategoryCandidateCoordinatorTest, EvidenceProfileSignals)
{
    const ItemEvidenceProfile card({"2019-20 Panini Prizm Basketball #23 Rookie Card"});
    ItemEvidenceProfile sportsOnly;
    sportsOnly.normalizedText = "2019 20 panini prizm basketball 23 rookie card";
    sportsOnly.sportsCardSingleSignal = true;
    EXPECT_EQ(card, sportsOnly);
    EXPECT_DOUBLE_EQ(fitOf(card, "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles"), 7.0);
    EXPECT_DOUBLE_EQ(fitOf(card, "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Sets"), -2.4);

    // "selection" holds the brand "select"; with a season the card counts as a sports single.
    EXPECT_TRUE(ItemEvidenceProfile({"card selection 1999"}).sportsCardSingleSignal);
    EXPECT_FALSE(ItemEvidenceProfile({"card collection 1999"}).sportsCardSingleSignal);
    const ItemEvidenceProfile lot({"2020 topps rookie card lot of cards"});
    EXPECT_TRUE(lot.sealedProductSignal);
    EXPECT_TRUE(lot.sportsCardSingleSignal) << "a single-card phrase outweighs the lot";
    EXPECT_DOUBLE_EQ(fitOf(ItemEvidenceProfile({"booster box"}), "Toys \\ Lots"), -1.5) << "\"lot\" is a stop word";

    EXPECT_TRUE(ItemEvidenceProfile({"Skateboard deck board game night"}).boardGameSignal);
    EXPECT_FALSE(ItemEvidenceProfile({"Skateboard deck game"}).boardGameSignal);
    EXPECT_FALSE(ItemEvidenceProfile({"board game for Nintendo"}).boardGameSignal);
    EXPECT_TRUE(ItemEvidenceProfile({"Hardcover novel"}).bookSignal);
    EXPECT_TRUE(ItemEvidenceProfile({"author and publisher"}).bookSignal);
    EXPECT_TRUE(ItemEvidenceProfile({"ISBN 978"}).isbnSignal);
    EXPECT_TRUE(ItemEvidenceProfile({"Mens shirt"}).apparelSignal);
    EXPECT_TRUE(ItemEvidenceProfile({"Magic the Gathering rare card"}).collectibleCardSingleSignal);

    const ItemEvidenceProfile mask({"Latex Halloween Mask"});
    EXPECT_TRUE(mask.costumeMaskSignal);
    EXPECT_DOUBLE_EQ(fitOf(mask, "Clothing \\ Costume Accessories \\ Masks"), 12.0);
    EXPECT_DOUBLE_EQ(fitOf(mask, "Collectibles \\ Holiday & Seasonal \\ Masks"), 14.0);
    EXPECT_DOUBLE_EQ(fitOf(mask, "Toys \\ Action Figures"), -6.0);
    EXPECT_DOUBLE_EQ(fitOf(mask, "Clothing \\ Lingerie \\ Eye Mask"), -9.5);
    EXPECT_DOUBLE_EQ(fitOf(ItemEvidenceProfile({"lamp"}), "Toys \\ Action Figures"), 0.0);
}

TEST(EbayCategoryCandidateCoordinatorTest, CostumeMaskEvidenceFindsACompatibleCandidate)
{
    const std::vector<std::string> candidates = {"Toys & Hobbies \\ Action Figures",
                                                 "Clothing \\ Costume Accessories \\ Masks"};
    EXPECT_EQ(C::semanticFallbackCategoryPath(candidates[0], "rubber mask", candidates), candidates[1]);
    EXPECT_EQ(C::semanticFallbackCategoryPath(candidates[1], "rubber mask", candidates), std::nullopt);
    EXPECT_EQ(C::semanticFallbackCategoryPath(candidates[0], "rubber mask", {}), std::nullopt);
    EXPECT_EQ(C::semanticFallbackCategoryPath(candidates[0], "rubber duck", candidates), std::nullopt);
}

// ---------------------------------------------------------------------------
// Scoring

class EbayCategoryCandidateScoringTest : public ::testing::Test {
protected:
    C::CandidateScoringRequest request(std::vector<std::string> preferred = {}, int minimum = 0,
                                       int maximum = 100) const
    {
        return {.suggestions = suggestions,
                .marketSnapshot = snapshot,
                .preferredCategoryPaths = std::move(preferred),
                .minimumCandidateCount = minimum,
                .maximumCandidateCount = maximum,
                .knownFieldValuesByFieldName = known,
                .additionalContextInstructions = instructions};
    }
    std::vector<ScoredCategoryCandidate> scored(const std::vector<std::string>& paths,
                                                const C::CandidateScoringRequest& r) const
    {
        auto direct = C::scoredCategoryCandidates(paths, r);
        EXPECT_EQ(C::scoredCategoryCandidates(EbayCategoryCandidateIndex(paths), r), direct);
        return direct;
    }
    static std::vector<std::string> pathsOf(const std::vector<ScoredCategoryCandidate>& candidates)
    {
        std::vector<std::string> paths;
        for (const auto& candidate : candidates) paths.push_back(candidate.path);
        return paths;
    }

    ItemRunSuggestions suggestions;
    EbayBrowseMarketSnapshot snapshot = EbayBrowseMarketSnapshot::empty("");
    std::map<std::string, std::string> known;
    std::string instructions;
};

TEST_F(EbayCategoryCandidateScoringTest, OnePhraseAgainstOnePath)
{
    suggestions.itemName = "Rookie Card";
    const auto result = scored({"Toys \\ Cards"}, request());
    ASSERT_EQ(result.size(), 1U);
    EXPECT_NEAR(result[0].score, 3.56, 1e-9);
    EXPECT_EQ(result[0].overlap, 1);
    EXPECT_EQ(result[0].leafOverlap, 1);
    EXPECT_EQ(result[0].segmentCount, 2);
}

TEST_F(EbayCategoryCandidateScoringTest, WithoutEvidenceDepthAndPreferenceDecide)
{
    const std::vector<std::string> paths = {"Toys \\ Games", "Toys \\ Games \\ Board", "Other", "eBay Use Only \\ Test",
                                            "Books",         "toys \\ games"};
    const auto result = scored(paths, request({"Books", " BOOKS ", "toys \\ games"}));
    EXPECT_EQ(pathsOf(result),
              (std::vector<std::string>{"Books", "toys \\ games", "Toys \\ Games \\ Board", "Toys \\ Games"}));
    EXPECT_NEAR(result[0].score, 0.04 + 1.4, 1e-12) << "one weight for the path listed twice";
    EXPECT_NEAR(result[1].score, 0.08 + 1.3, 1e-12) << "only the exact text is weighted";
    EXPECT_NEAR(result[3].score, 0.08, 1e-12);

    // "Other" has no tokens and enters only as a filler; internal paths never.
    const auto filled = scored(paths, request({"Garden \\ Tools", "eBay Use Only \\ X"}, 6));
    EXPECT_EQ(pathsOf(filled), (std::vector<std::string>{"Toys \\ Games \\ Board", "Toys \\ Games", "toys \\ games",
                                                         "Books", "Garden \\ Tools", "Other"}));
    EXPECT_EQ(filled[4], (ScoredCategoryCandidate{"Garden \\ Tools", 0.0, 0, 0, 2}));

    EXPECT_EQ(scored(paths, request({}, 1, 1)).size(), 1U);
    EXPECT_TRUE(scored({"Other", "eBay Use Only \\ Test"}, request({}, 1, 1)).size() == 1U);
    EXPECT_TRUE(scored({"eBay Use Only \\ Test"}, request({"Internal Use Only"}, 1, 1)).empty());
}

TEST_F(EbayCategoryCandidateScoringTest, TwelvePreferredPathsAreWeighted)
{
    std::vector<std::string> paths;
    for (int i = 1; i <= 13; ++i) paths.push_back("Shelf" + std::to_string(i));
    const auto result = scored(paths, request(paths));
    ASSERT_EQ(result.size(), 13U);
    EXPECT_EQ(result[11].path, "Shelf12");
    EXPECT_NEAR(result[11].score, 0.04 + 0.3, 1e-12);
    EXPECT_EQ(result[12].path, "Shelf13");
    EXPECT_NEAR(result[12].score, 0.04, 1e-12);
}

TEST_F(EbayCategoryCandidateScoringTest, TiesGoByText)
{
    EXPECT_EQ(pathsOf(scored({"Beta \\ Box", "alpha \\ Box", "Alpha \\ Box", "Gamma \\ Box"}, request())),
              (std::vector<std::string>{"Alpha \\ Box", "alpha \\ Box", "Beta \\ Box", "Gamma \\ Box"}));
}

TEST_F(EbayCategoryCandidateScoringTest, InstructionsCountUpToSixHundredCharacters)
{
    const std::vector<std::string> paths = {"Animals \\ Zebra"};
    instructions = std::string(594, 'q') + " zebra";
    EXPECT_EQ(scored(paths, request()).at(0).overlap, 1);
    instructions = std::string(595, 'q') + " zebra";
    EXPECT_EQ(scored(paths, request()).at(0).overlap, 0);
}

TEST(EbayCategoryCandidateCoordinatorTest, WeightedCategorySignals)
{
    const std::vector<EbayCategoryOption> options = {
        {"1", " Toys "}, {"2", "Books"}, {"2", "Books \\ Fiction"}, {" ", "X"}};
    const std::vector<EbayCategoryEvidence> evidence = {
        {"9", 5, 5, 9.0}, {"1", 1, 2, 4.0}, {" 2 ", 1, 2, 4.0}, {"1", 3, 0, 6.0}};
    const auto signals = C::weightedCategorySignals(evidence, options);
    EXPECT_EQ(signals, (std::vector<WeightedCategorySignal>{
                           {"1", "Toys", 3, 0, 6.0}, {"2", "Books \\ Fiction", 1, 2, 4.0}, {"1", "Toys", 1, 2, 4.0}}));
    EXPECT_EQ(C::weightedCategorySignals(evidence, EbayCategoryCandidateIndex::forCategories(options)),
              (std::vector<WeightedCategorySignal>{
                  {"1", "Toys", 3, 0, 6.0}, {"2", "Books \\ Fiction", 1, 2, 4.0}, {"1", "Toys", 1, 2, 4.0}}));
    EXPECT_TRUE(C::weightedCategorySignals({}, options).empty());
}

// A list with the shapes real category trees have: deep and shallow paths,
// plurals, repeated words, paths that differ in case only, internal paths and
// paths without tokens.
std::vector<std::string> variedCategoryPaths()
{
    const std::vector<std::string> tops = {"Collectibles",
                                           "Sports Mem, Cards & Fan Shop",
                                           "Toys & Hobbies",
                                           "Books & Magazines",
                                           "Clothing, Shoes & Accessories",
                                           "Video Games & Consoles",
                                           "eBay Use Only",
                                           "Home & Garden"};
    const std::vector<std::string> middles = {"Sports Trading Cards",
                                              "Board & Traditional Games",
                                              "Costumes, Reenactment, Theater",
                                              "Video Games",
                                              "Books",
                                              "Men",
                                              "Lots",
                                              "Other",
                                              "Collectible Card Games"};
    const std::vector<std::string> leaves = {"Trading Card Singles",
                                             "Trading Card Sets",
                                             "Masks",
                                             "Board Games",
                                             "Magazines",
                                             "Sneakers",
                                             "Boxes",
                                             "Other",
                                             "Tarot Cards & Decks",
                                             "Lingerie",
                                             "Individual Cards",
                                             "Basketball"};
    std::vector<std::string> paths;
    for (std::size_t t = 0; t < tops.size(); ++t) {
        for (std::size_t m = 0; m < middles.size(); ++m) {
            for (std::size_t l = 0; l < leaves.size(); ++l) {
                const std::size_t shape = (t + m + l) % 4;
                if (shape == 0) paths.push_back(tops[t] + " \\ " + leaves[l]);
                if (shape == 1) paths.push_back(tops[t] + " \\ " + middles[m] + " \\ " + leaves[l]);
                if (shape == 2) paths.push_back(tops[t] + " \\ " + middles[m] + " \\ Vintage \\ " + leaves[l]);
                if (shape == 3) paths.push_back(text::lowercased(tops[t]) + " \\ " + middles[m] + " \\ " + leaves[l]);
            }
        }
    }
    paths.push_back("Other");
    paths.push_back("Toys & Hobbies \\ Board Games");
    return paths;
}

TEST_F(EbayCategoryCandidateScoringTest, ThePreparedIndexScoresAndOrdersAsThePlainReading)
{
    const std::vector<std::string> paths = variedCategoryPaths();
    const EbayCategoryCandidateIndex index(paths);
    const struct Item {
        std::string name;
        std::string notes;
        std::map<std::string, std::string> fields;
    } items[] = {
        {"", "", {}},
        {"2019-20 Panini Prizm Basketball #23 Rookie Card", "PSA 10", {{"Sport", "Basketball"}}},
        {"Vintage Board Game Lot", "complete set", {}},
        {"Latex Halloween Mask", "", {{"Character", "Ghost"}}},
        {"Magic the Gathering Black Lotus card", "single card", {{"Game", "Magic"}}},
        {"Mens Sneakers", "shoe size 10", {{"Brand", "Nike"}, {"US Shoe Size", "10"}}},
        {"Tarot deck", "isbn 9780000000000", {}},
    };
    const std::vector<std::string> preferred = {"Toys & Hobbies \\ Board Games", "Collectibles \\ Masks",
                                                "Not In List \\ X"};
    for (const auto& item : items) {
        suggestions.itemName = item.name;
        suggestions.notes = item.notes;
        known = item.fields;
        for (const auto& [minimum, maximum] :
             std::vector<std::pair<int, int>>{{20, 36}, {1, 1}, {0, 5000}, {700, 800}}) {
            const auto r = request(preferred, minimum, maximum);
            const auto direct = C::scoredCategoryCandidates(paths, r);
            ASSERT_EQ(C::scoredCategoryCandidates(index, r), direct) << item.name << " " << minimum << "-" << maximum;
            ASSERT_FALSE(direct.empty());
        }
    }
}

} // namespace
} // namespace quendral
