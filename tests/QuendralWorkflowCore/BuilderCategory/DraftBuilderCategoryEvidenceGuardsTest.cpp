#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionRules.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Stage = DraftBuilderCategorySelectionCoordinator;

std::optional<EbayBrowseMarketSnapshot> marketWith(std::vector<EbayCategoryEvidence> evidence)
{
    std::optional<EbayBrowseMarketSnapshot> snapshot = EbayBrowseMarketSnapshot::empty("q");
    snapshot->categoryEvidence = std::move(evidence);
    return snapshot;
}

TEST(DraftBuilderCategoryEvidenceGuardsTest, StrongMarketSupportThresholds)
{
    struct Case {
        double score;
        int epid;
        int keyword;
        bool strong;
    };
    for (const auto& c : {Case{6.0, 4, 2, true}, Case{6.0, 5, 0, false}, Case{5.9, 10, 10, false}}) {
        EXPECT_EQ(Stage::hasStrongMarketSupport("ab", marketWith({{"AB", c.epid, c.keyword, c.score}})), c.strong)
            << c.score << " " << c.epid + c.keyword;
    }
    EXPECT_FALSE(Stage::hasStrongMarketSupport("ab", std::nullopt));
    EXPECT_FALSE(Stage::hasStrongMarketSupport("ab", marketWith({{"ab", 1, 1, 1.0}, {"ab", 9, 9, 9.0}})))
        << "only the first entry of the id counts";
}

TEST(DraftBuilderCategoryEvidenceGuardsTest, MarketGuardPrefersTaxonomyWhenBackedNearlyAsWell)
{
    const auto available = EbayCategoryCandidateIndex::shared(
        {{"L", "A \\ Leader"}, {"T", "A \\ Taxonomy"}, {"C", "A \\ Current"}});
    const std::vector<EbayCategoryOption> taxonomy = {{"t", "A \\ Taxonomy"}};
    const auto guard = [&](const std::string& current, std::vector<EbayCategoryEvidence> evidence,
                           const std::vector<EbayCategoryOption>& taxonomyCategories) {
        const auto market = marketWith(std::move(evidence));
        const auto option = Stage::stronglySupportedMarketCategory({.currentCategoryID = current,
                                                                    .marketSnapshot = market,
                                                                    .availableCategories = *available,
                                                                    .taxonomyCategories = taxonomyCategories});
        return option ? option->categoryID : std::string("none");
    };
    EXPECT_EQ(guard("C", {{"L", 3, 3, 9.0}, {"T", 3, 3, 6.1}}, taxonomy), "T") << "9.0 is below 1.5 x 6.1";
    EXPECT_EQ(guard("C", {{"L", 3, 3, 9.0}, {"T", 3, 3, 6.0}}, taxonomy), "L") << "9.0 is not below 1.5 x 6.0";
    EXPECT_EQ(guard("C", {{"L", 3, 3, 9.0}, {"T", 3, 3, 6.1}}, {}), "L");
    EXPECT_EQ(guard("C", {{"L", 3, 3, 7.4}, {"C", 1, 0, 5.0}}, {}), "none") << "7.4 is below 1.5 x 5.0";
    EXPECT_EQ(guard("C", {{"L", 3, 3, 7.5}, {"C", 1, 0, 5.0}}, {}), "L");
    EXPECT_EQ(guard("C", {{"L", 3, 3, 7.5}, {"C", 0, 0, 0.0}}, {}), "L") << "no evidence never blocks";
    EXPECT_EQ(guard("l", {{"L", 3, 3, 9.0}}, {}), "none") << "the current choice already has the support";
    EXPECT_EQ(guard("C", {{"L", 2, 3, 9.0}}, {}), "none") << "a weak leader never overrides";
    EXPECT_EQ(guard("C", {{"X", 3, 3, 9.0}}, {}), "none") << "unknown categories give no signal";
}

const std::string consoles = "Video Games & Consoles \\ Video Game Consoles";
const std::string consoleParts = "Video Games & Consoles \\ Video Game Consoles \\ Replacement Parts";
const std::string consoleCaseParts = "Video Games & Consoles \\ Video Game Consoles \\ Cases \\ Replacement Parts";
const std::string accessoryParts = "Video Games & Consoles \\ Accessories \\ Replacement Parts";

TEST(DraftBuilderCategoryEvidenceGuardsTest, PartsPathsAndDirectRecommendation)
{
    EXPECT_FALSE(Stage::categoryPathRepresentsParts("eBay Motors \\ Parts & Accessories \\ Brake Pads"));
    EXPECT_TRUE(Stage::categoryPathRepresentsParts("Computers \\ Replacement Parts"));
    EXPECT_TRUE(Stage::categoryPathRepresentsParts("Cameras \\ Components"));
    EXPECT_TRUE(Stage::categoryPathIsDirectlyRecommended("video games > consoles", {"x", "Video Games & \\ Consoles"}));
    EXPECT_FALSE(Stage::categoryPathIsDirectlyRecommended("  ", {""}));
}

TEST(DraftBuilderCategoryEvidenceGuardsTest, PartsGuardChoosesTheDeepestRelatedPartsCategory)
{
    const auto available = EbayCategoryCandidateIndex::shared(
        {{"1", consoles}, {"2", consoleParts}, {"3", consoleCaseParts}, {"4", accessoryParts}});
    const std::map<std::string, std::string> noFields;
    const auto partsFor = [&](const ItemRunSuggestions& suggestions, const std::string& currentID,
                              const std::string& currentPath, std::vector<std::string> preferred) {
        const auto option = Stage::semanticallySupportedPartsCategory({.currentCategoryID = currentID,
                                                                       .currentCategoryPath = currentPath,
                                                                       .suggestions = suggestions,
                                                                       .availableCategories = *available,
                                                                       .knownFieldValuesByFieldName = noFields,
                                                                       .preferredCategoryPaths = std::move(preferred)});
        return option ? option->categoryID : std::string("none");
    };
    const ItemRunSuggestions housingPart{.itemName = "Housing part for a game console"};
    const ItemRunSuggestions variantOnly{.itemName = "Console shell", .productVariant = "For Repair"};
    const ItemRunSuggestions wholeConsole{.itemName = "Game console"};

    EXPECT_EQ(partsFor(housingPart, "1", consoles, {}), "2") << "part followed by for; anchored on the current path";
    EXPECT_EQ(partsFor(variantOnly, "1", consoles, {}), "2");
    EXPECT_EQ(partsFor(wholeConsole, "1", consoles, {}), "none");
    // Anchored deeper, only the depth-3 candidates are scored.
    EXPECT_EQ(partsFor(housingPart, "1", consoles, {"Video Games & Consoles \\ Video Game Consoles \\ Cases"}), "3")
        << "depth 3 beats depth 2 whatever the scores";
    EXPECT_EQ(partsFor(housingPart, "1", consoles, {consoleCaseParts}), "3") << "parts anchors serve when no other";
    EXPECT_EQ(partsFor(housingPart, "9", "Video Games & Consoles \\ Other", {"Video Games & Consoles \\ Accessories"}),
              "4");
    EXPECT_EQ(partsFor(housingPart, "9", "Video Games & Consoles \\ Other", {"Video Games & Consoles \\ Misc"}), "none")
        << "sharing only the first segment never qualifies";
    // A current parts category already in a recommended area stays.
    EXPECT_EQ(partsFor(housingPart, "2", consoleParts, {consoles}), "none");
    EXPECT_EQ(partsFor(housingPart, "4", accessoryParts, {}), "none");
    EXPECT_EQ(partsFor(housingPart, "4", accessoryParts, {consoles}), "2");
}

TEST(DraftBuilderCategoryEvidenceGuardsTest, BookIsbnAndCollectibleEvidence)
{
    const std::map<std::string, std::string> none;
    EXPECT_TRUE(Stage::hasValidBookISBN({.identifierType = "ISBN", .identifierValue = "0-306-40615-2"}, none));
    EXPECT_TRUE(Stage::hasValidBookISBN(
        {.identifierType = " isbn ", .identifierValue = "x", .upc = "978-0-306-40615-7"}, none));
    EXPECT_FALSE(Stage::hasValidBookISBN({.identifierType = "ISBN", .identifierValue = "9790306406150"}, none));
    EXPECT_FALSE(Stage::hasValidBookISBN({.identifierType = "UPC", .identifierValue = "0-306-40615-2"}, none));
    EXPECT_TRUE(Stage::hasValidBookISBN({.identifierType = "UPC", .identifierValue = "012345678905"},
                                        {{"ISBN-13", "9780306406157"}}));

    const std::pair<const char*, bool> texts[] = {
        {"Not signed, first printing", false},
        {"Signed by the author", true},
        {"unsigned copy", true},
        {"Printed 1901", true},
        {"Printed 2001", false},
        {"Printed 1926", true},
        {"Printed 1927", false},
        {"Printed 1492", false},
        {"NOT RARE paperback", false},
        // A group of a hyphenated ISBN is no publication year.
        {"ISBN 0-8041-1589-3, first printing", false},
        {"ISBN-13: 978-0-8041-1589-6", false},
        {"First edition 1901, ISBN 0-8041-1589-3", true},
    };
    for (const auto& [text, collectible] : texts) {
        EXPECT_EQ(Stage::hasExplicitCollectibleBookEvidenceInYear(text, 2026), collectible) << text;
    }
    EXPECT_TRUE(Stage::hasExplicitCollectibleBookEvidence("Printed 1850", date::fromUnixSeconds(1.8e9)));
}

TEST(DraftBuilderCategoryEvidenceGuardsTest, ModelAnswerMappingAndConfidence)
{
    const auto available = EbayCategoryCandidateIndex::shared(
        {{"", "Toys \\ Dolls"}, {"10", "Toys \\ Action Figures"}});
    EXPECT_EQ(Stage::concreteLLMCategory({" ", " toys  \\ ACTION figures ", "", "", 0}, *available),
              (EbayCategoryOption{"10", "Toys \\ Action Figures"}));
    EXPECT_EQ(Stage::concreteLLMCategory({"99", "Toys \\ Action Figures", "", "", 0}, *available),
              (EbayCategoryOption{"10", "Toys \\ Action Figures"}))
        << "an unknown id falls back to the path";
    EXPECT_EQ(Stage::concreteLLMCategory({"", "Toys \\ Dolls", "", "", 0}, *available), std::nullopt)
        << "a category without an id cannot be chosen";

    const std::pair<const char*, const char*> confidences[] = {
        {"MEDIUM ", "Medium"}, {"high", "High"}, {"med", "Low"}, {"", "Low"}};
    for (const auto& [text, expected] : confidences) EXPECT_EQ(Stage::normalizedSelectionConfidence(text), expected);

    const EbayCategoryOption mapped{"M", "Toys \\ Robots"};
    EXPECT_TRUE(Stage::selectionUsesDisputedInventoryMapping({"m", ""}, {.inventoryMappingCategory = mapped}));
    EXPECT_TRUE(Stage::selectionUsesDisputedInventoryMapping(
        {"m", ""},
        {.inventoryMappingCategory = mapped, .taxonomyCategories = {{"a", ""}, {"b", ""}, {"c", ""}, {"M", ""}}}));
    EXPECT_FALSE(Stage::selectionUsesDisputedInventoryMapping(
        {"m", ""}, {.inventoryMappingCategory = mapped, .taxonomyCategories = {{"a", ""}, {"M", ""}}}));
    EXPECT_FALSE(Stage::selectionUsesDisputedInventoryMapping({"x", ""}, {.inventoryMappingCategory = mapped}));
}

TEST(DraftBuilderCategoryEvidenceGuardsTest, StandaloneUsageIsRecordedOnlyWithValues)
{
    LLMUsageTotals totals;
    Stage::recordStandaloneLLMUsage(std::nullopt, LLMUsageStage::categorySelection, Date{}, totals);
    Stage::recordStandaloneLLMUsage(LLMTokenUsage{}, LLMUsageStage::categorySelection, Date{}, totals);
    EXPECT_TRUE(totals.totalsByStage.empty());
    Stage::recordStandaloneLLMUsage(LLMTokenUsage(10, 5), LLMUsageStage::categorySelection, Date{}, totals);
    EXPECT_EQ(totals.totalsByStage.at(LLMUsageStage::categorySelection).inputTokens, 10);
    EXPECT_EQ(totals.billableUsageRecords.size(), 1u);
}

TEST(DraftBuilderCategoryEvidenceGuardsTest, TreeMismatchFallsBackToOtherTaxonomyCategories)
{
    const auto available = EbayCategoryCandidateIndex::shared({{"1", consoles}, {"2", consoleParts}});
    const std::map<std::string, std::string> noFields;
    const ItemRunSuggestions housingPart{.itemName = "Housing part for a game console"};
    const auto fallback = [&](const std::string& currentID, const std::string& currentPath,
                              const EbayCategoryRecommendationContext& context) {
        return Stage::fallbackCategoryAfterTreeMismatch({.currentCategoryID = currentID,
                                                         .currentCategoryPath = currentPath,
                                                         .suggestions = housingPart,
                                                         .availableCategories = *available,
                                                         .recommendationContext = context,
                                                         .knownFieldValuesByFieldName = noFields});
    };
    EXPECT_EQ(fallback("1", consoles, {}), (EbayCategoryOption{"2", consoleParts})) << "the parts guard first";
    const EbayCategoryRecommendationContext taxonomy{.taxonomyCategories = {{"2", ""}, {"77", "Missing \\ Locally"}}};
    EXPECT_EQ(fallback("2", consoleParts, {.taxonomyCategories = {{"2", ""}, {"1", ""}}}),
              (EbayCategoryOption{"1", consoles}));
    EXPECT_EQ(fallback("2", consoleParts, taxonomy), (EbayCategoryOption{"77", "Missing \\ Locally"}))
        << "a Taxonomy category missing from the list is returned as received";
    EXPECT_EQ(fallback("2", consoleParts, {.taxonomyCategories = {{"2", ""}, {" ", "Blank"}}}), std::nullopt);
}

TEST(DraftBuilderCategoryEvidenceGuardsTest, LocalFallback)
{
    Stage::Request request;
    request.suggestions = {.itemName = "zzqx"};
    request.availableCategories = EbayCategoryCandidateIndex::shared({{"", "Toys \\ Dolls"}, {" ", "Books"}});
    EXPECT_EQ(Stage::localFallbackCategorySelection(request, std::nullopt, "n"), std::nullopt) << "no id, no candidate";

    request.availableCategories = EbayCategoryCandidateIndex::shared(
        {{"1", "Alpha \\ One"}, {"2", "Beta \\ Two"}, {"", "Gamma \\ Three"}});
    request.categoryRecommendationContext = {.inventoryMappingCategory = EbayCategoryOption{"2", "Beta \\ Two"},
                                             .taxonomyCategories = {{"1", "Alpha \\ One"}}};
    EXPECT_EQ(Stage::localFallbackCategorySelection(request, marketWith({{"1", 5, 5, 9.0}}), "Exactly this note."),
              (Stage::LocalFallbackCategorySelection{"Beta \\ Two", "2", "Low", "Exactly this note."}))
        << "the mapping path is the first preferred path";

    EXPECT_EQ(
        Stage::emptyMarketSnapshot({.itemName = " Name ", .ebaySearchTerm = "  ", .ebayTitleSuggestion = "T"}).query,
        "Name");
    EXPECT_EQ(Stage::emptyMarketSnapshot({}).query, "");
}

} // namespace
} // namespace quendral
