#include "QuendralWorkflowCore/MarketComparables/EbayItemMatchingCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"

namespace quendral {
namespace {

namespace Matching = EbayItemMatchingCoordinator;

EbayBrowseItemSummary listing(std::optional<std::string> id, std::optional<std::string> title,
                              std::vector<std::string> gtins = {})
{
    EbayBrowseItemSummary summary;
    summary.itemId = std::move(id);
    summary.title = std::move(title);
    summary.gtinValues = std::move(gtins);
    return summary;
}

// A valid UPC-A (check digit 7).
constexpr const char* falconUPC = "673419267557";

TEST(EbayItemMatchingCoordinatorTest, TitleScoresFromTokenOverlapAndTheTitleBonus)
{
    // canon, ae, program, camera: four tokens.
    const auto tokens = EbayCategoryCandidateCoordinator::normalizedTokens("Canon AE-1 Program camera");
    ASSERT_EQ(tokens.size(), 4u);
    struct Case {
        const char* title;
        const char* preferred;
        double expected;
    };
    const Case cases[] = {
        {"Canon AE-1 Program 35mm Film Camera", "Canon AE-1 Program", 1.0}, // 0.28 + 0.78, capped
        {"Canon AE-1 Program 35mm Film Camera", "Nikon F3", 0.78},          // every token, no bonus
        {"Canon camera body", "", 0.39},                                    // 2 of 4 tokens
        {"Canon camera body", "canon CAMERA", 0.67},                        // with the bonus
        {"---", "Canon", 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Matching::titleMatchScore(c.title, c.preferred, tokens), c.expected, 1e-9) << c.title;
    }
    EXPECT_DOUBLE_EQ(Matching::titleMatchScore("Canon AE-1", "Canon", {}), 0.0);
}

TEST(EbayItemMatchingCoordinatorTest, IdentifierRoadCases)
{
    const Matching::Target upc{.targetTitleSuggestion = "LEGO Millennium Falcon",
                               .targetItemName = "LEGO set",
                               .targetIdentifier = std::string(" ") + falconUPC + " ",
                               .targetIdentifierType = "UPC",
                               .modelConfidenceHint = "low"};
    const auto falconExact = listing("a", "LEGO Millennium Falcon 75192 sealed", {falconUPC});
    const auto falconTwin = listing("e", "LEGO Millennium Falcon 75192 boxed", {" 6734-1926-7557 "});
    const auto falconVague = listing("b", "Star Wars ship bricks", {falconUPC});
    const auto other = listing("d", "LEGO Millennium Falcon 75192 sealed", {"012345678905", "0673419267557"});

    struct Case {
        const char* name;
        std::vector<EbayBrowseItemSummary> pool;
        Matching::Target target;
        EbayItemIDMatchResult expected;
    };
    Matching::Target isbn = upc;
    isbn.targetIdentifier = "9780306406157";
    isbn.targetIdentifierType = "isbn-13";
    Matching::Target invalidUPC = upc;
    invalidUPC.targetIdentifier = "ABC-123";
    Matching::Target untyped = upc;
    untyped.targetIdentifierType = "";
    untyped.targetIdentifier = "BX-42";

    const Case cases[] = {
        // The barcode in one listing's GTINs decides, whatever the titles and the model's
        // confidence; the same digits as a 13-digit code are another barcode.
        {"single barcode hit", {falconVague, other}, upc, {"b", "High", "High-confidence match via UPC."}},
        // 0.865 (three of four tokens and the title bonus) against 0: the better titled wins.
        {"best titled of two hits",
         {falconVague, falconExact},
         upc,
         {"a", "High", "High-confidence match via UPC (best title fit)."}},
        // Both 0.865: a lead under 0.08 matches nothing.
        {"two hits titled alike",
         {falconExact, falconTwin},
         upc,
         {"", "Low", "Multiple listings share this identifier; no unique high-confidence item ID."}},
        {"ISBN in the title",
         {listing("i", "Book 9780306406157 first edition"), listing("j", "Book")},
         isbn,
         {"i", "High", "High-confidence match via ISBN."}},
        {"invalid barcode falls back to the title",
         {listing("x", "Widget abc 123 new"), listing("y", "abc")},
         invalidUPC,
         {"x", "High", "High-confidence match via UPC."}},
        {"empty type", {listing("z", "Part bx 42")}, untyped, {"z", "High", "High-confidence match via identifier."}},
        {"no hit, medium model",
         {other},
         Matching::Target{.targetTitleSuggestion = "LEGO Falcon",
                          .targetIdentifier = falconUPC,
                          .targetIdentifierType = "UPC",
                          .modelConfidenceHint = "Medium"},
         {"", "Medium", "Skipped item ID lookup: model confidence is medium."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Matching::bestMatchedItemID(c.pool, {}, c.target), c.expected) << c.name;
    }

    // Listings without an id or title are never candidates.
    EXPECT_EQ(Matching::bestMatchedItemID({listing(std::nullopt, "t", {falconUPC}), listing("  ", "t", {falconUPC}),
                                           listing("q", " ", {falconUPC})},
                                          {}, upc)
                  .itemID,
              "");
}

TEST(EbayItemMatchingCoordinatorTest, TheLookupsListingsAreSearchedForTheIdentifierFirst)
{
    const Matching::Target target{.targetTitleSuggestion = "Falcon",
                                  .targetIdentifier = falconUPC,
                                  .targetIdentifierType = "GTIN",
                                  .modelConfidenceHint = "high"};
    const std::vector<EbayBrowseItemSummary> ranked = {listing("ranked", "Falcon", {falconUPC})};
    const std::vector<EbayBrowseItemSummary> lookup = {listing("lookup", "Falcon box", {falconUPC})};
    EXPECT_EQ(Matching::bestMatchedItemID(ranked, lookup, target).itemID, "lookup");

    // No hit among the lookup's listings: the title road ranks the others only.
    const std::vector<EbayBrowseItemSummary> lookupWithoutHit = {listing("lookup", "Falcon")};
    const auto result = Matching::bestMatchedItemID(ranked, lookupWithoutHit, target);
    EXPECT_EQ(result, (EbayItemIDMatchResult{"ranked", "High", "High-confidence match."}));
}

TEST(EbayItemMatchingCoordinatorTest, TitleRoadCases)
{
    const Matching::Target high{
        .targetTitleSuggestion = "Canon AE-1 Program", .targetItemName = "camera", .modelConfidenceHint = "HIGH"};
    Matching::Target threeTokens = high;
    threeTokens.targetTitleSuggestion = "Vintage brass lamp";
    threeTokens.targetItemName = "";
    Matching::Target unknown = high;
    unknown.modelConfidenceHint = "";
    Matching::Target fiveTokens = high;
    fiveTokens.targetItemName = "camera kit";
    Matching::Target stopWords = high;
    stopWords.targetTitleSuggestion = "a new lot of the";
    stopWords.targetItemName = "x y";

    struct Case {
        const char* name;
        std::vector<EbayBrowseItemSummary> listings;
        Matching::Target target;
        EbayItemIDMatchResult expected;
    };
    const Case cases[] = {
        {"three tokens, title bonus: 1.0, second counts 0",
         {listing("lamp", "Vintage Brass Lamp, working")},
         threeTokens,
         {"lamp", "High", "High-confidence match."}},
        {"three tokens without the bonus: 0.78",
         {listing("lamp", "Lamp vintage solid brass")},
         threeTokens,
         {"", "Low", "No high-confidence item ID match."}},
        {"four tokens, clear lead",
         {listing("b", "Canon AE-1 Program camera body"), listing("a", "Canon lens")},
         high,
         {"b", "High", "High-confidence match."}},
        // Three of four tokens with the bonus: 0.865 passes the 0.84 of a longer target.
        {"four tokens, 0.865",
         {listing("b", "Canon AE-1 Program body")},
         high,
         {"b", "High", "High-confidence match."}},
        // 1.0 against 0.904 (four of five tokens and the bonus): a lead under 0.12.
        {"lead under the margin",
         {listing("a", "Canon AE-1 Program camera kit"), listing("b", "Canon AE-1 Program camera")},
         fiveTokens,
         {"", "Low", "No high-confidence item ID match."}},
        // 1.0 against 0.78 (every token, no bonus).
        {"lead over the margin",
         {listing("a", "Canon AE-1 Program camera"), listing("b", "Camera Canon Program AE-1")},
         high,
         {"a", "High", "High-confidence match."}},
        {"two equal best scores",
         {listing("b", "Canon AE-1 Program camera"), listing("a", "Canon AE-1 Program camera kit")},
         high,
         {"", "Low", "No high-confidence item ID match."}},
        {"unknown confidence",
         {listing("b", "Canon AE-1 Program camera")},
         unknown,
         {"", "Low", "Skipped item ID lookup: model confidence is unknown."}},
        {"only stop words",
         {listing("b", "anything")},
         stopWords,
         {"", "Low", "Skipped item ID lookup: insufficient target text."}},
        {"nothing usable",
         {listing(std::nullopt, "Canon AE-1 Program camera")},
         high,
         {"", "Low", "No item ID found."}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Matching::bestMatchedItemID(c.listings, {}, c.target), c.expected) << c.name;
    }
}

TEST(EbayItemMatchingCoordinatorTest, OnlyAnAnswerNamingHighRunsTheTitleRoad)
{
    const std::vector<EbayBrowseItemSummary> listings = {listing("b", "Canon AE-1 Program camera body"),
                                                         listing("a", "Canon lens")};
    struct Case {
        const char* confidence;
        EbayItemIDMatchResult expected;
    };
    const EbayItemIDMatchResult matched{"b", "High", "High-confidence match."};
    const EbayItemIDMatchResult unknown{"", "Low", "Skipped item ID lookup: model confidence is unknown."};
    const Case cases[] = {
        {"high", matched},
        {"High confidence", matched},
        {"medium", {"", "Medium", "Skipped item ID lookup: model confidence is medium."}},
        {"LOW", {"", "Low", "Skipped item ID lookup: model confidence is low."}},
        {"not high", unknown},
        {"highly uncertain", unknown},
        {"HIGH (fairly low risk)", unknown},
        {"low-medium", unknown},
        {"85%", unknown},
    };
    for (const Case& c : cases) {
        const Matching::Target target{.targetTitleSuggestion = "Canon AE-1 Program",
                                      .targetItemName = "camera",
                                      .modelConfidenceHint = c.confidence};
        EXPECT_EQ(Matching::bestMatchedItemID(listings, {}, target), c.expected) << c.confidence;
    }
}

} // namespace
} // namespace quendral
