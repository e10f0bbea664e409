#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryRecommendationModels.h"

namespace quendral {
namespace {

namespace S = EbayCategorySelectionPromptCoordinator;
using Strings = std::vector<std::string>;

std::vector<std::string> promptLines(const std::string& prompt)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = prompt.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(prompt.substr(start, end - start));
    }
    lines.push_back(prompt.substr(start));
    return lines;
}

// The lines after `heading`, up to the next empty line.
Strings promptSection(const std::string& prompt, std::string_view heading)
{
    const Strings lines = promptLines(prompt);
    Strings section;
    auto it = std::find(lines.begin(), lines.end(), heading);
    if (it == lines.end()) return {"(missing heading)"};
    for (++it; it != lines.end() && !it->empty(); ++it) section.push_back(*it);
    return section;
}

class EbayCategorySelectionPromptTest : public ::testing::Test {
protected:
    S::SelectionPromptRequest request() const
    {
        return {.suggestions = suggestions,
                .marketSnapshot = snapshot,
                .recommendationContext = context,
                .additionalContextInstructions = instructions,
                .knownFieldValuesByFieldName = known};
    }
    EbayCategorySelectionPromptPreparation prepare() const { return S::prepareSelectionPrompt(categories, request()); }

    std::vector<EbayCategoryOption> categories = {
        {"261328", "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles"},
        {"183454", "Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles"},
        {"2536", "Toys & Hobbies \\ Games \\ Board & Traditional Games"},
        {"9", "eBay Use Only \\ Test"}};
    ItemRunSuggestions suggestions;
    EbayBrowseMarketSnapshot snapshot = EbayBrowseMarketSnapshot::empty("prizm rookie");
    EbayCategoryRecommendationContext context;
    std::string instructions;
    std::map<std::string, std::string> known;
};

TEST_F(EbayCategorySelectionPromptTest, TheWholePrompt)
{
    suggestions.itemName = "  2019 Prizm Rookie  ";
    suggestions.ebaySearchTerm = "prizm rookie";
    suggestions.notes = "  ";
    suggestions.identifierType = " UPC ";
    suggestions.confidence = "high";
    snapshot.totalListingCount = 12;
    snapshot.analyzedListingCount = 9;
    snapshot.dominantCondition = "Ungraded";
    snapshot.categoryEvidence = {{"261328", 3, 4, 10.0}};
    context.inventoryMappingCategory = EbayCategoryOption{
        "261328", "Sports Mem, Cards & Fan Shop\\Sports Trading Cards\\Trading Card Singles"};
    known = {{"Brand", "Panini"}, {"Finish", "Glossy"}};

    const auto preparation = prepare();
    EXPECT_EQ(preparation.cleanedCategoryPaths.size(), 3U);
    EXPECT_EQ(preparation.candidatePaths.front(), categories[0].categoryPath);
    EXPECT_EQ(preparation.candidatePaths.size(), 4U) << "the mapping path fills in; then no path is left";
    EXPECT_EQ(preparation.itemEvidenceText, "  2019 Prizm Rookie   prizm rookie (none)");
    EXPECT_EQ(
        preparation.promptText,
        "Choose the best eBay listing category from the candidate list.\n"
        "Return strict JSON only in this format:\n"
        R"({"category_path":"exact candidate text","confidence":"high|medium|low","notes":"short reason"})"
        "\n"
        "\n"
        "Item signals:\n"
        "- item_name:   2019 Prizm Rookie  \n"
        "- ebay_search_term: prizm rookie\n"
        "- ebay_catalog_search_term: \n"
        "- ebay_title_suggestion: \n"
        "- item_notes: (none)\n"
        "- additional_run_instructions: (none)\n"
        "- identifier_type: UPC\n"
        "- identifier_value: (none)\n"
        "- upc_legacy: (none)\n"
        "- model_confidence: high\n"
        "\n"
        "Known run field values:\n"
        "- Brand: Panini\n"
        "\n"
        "eBay market signals:\n"
        "- browse_query: prizm rookie\n"
        "- total_active_buy_it_now_listings: 12\n"
        "- priced_listings_used: 9\n"
        "- dominant_condition: Ungraded\n"
        "- matched_item_id: (none)\n"
        "- item_id_match_note: \n"
        "- resolved_epid: (none)\n"
        "- epid_lookup_source: (none)\n"
        "- epid_listing_count: 0\n"
        "- keyword_listing_count: 0\n"
        "- merged_unique_listing_count: 0\n"
        "\n"
        "Category evidence from listing data (supporting signal, not authority):\n"
        "1. [261328] Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles (EPID: 3, keyword: 4, weighted_score: 10.00)\n"
        "\n"
        "eBay category recommendations (supporting signals, not authority):\n"
        "- Inventory Mapping: [261328] Sports Mem, Cards & Fan Shop\\Sports Trading Cards\\Trading Card Singles\n"
        "\n"
        "Candidate categories (choose exactly one):\n"
        "1. Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles\n"
        "2. Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles\n"
        "3. Toys & Hobbies \\ Games \\ Board & Traditional Games\n"
        "4. Sports Mem, Cards & Fan Shop\\Sports Trading Cards\\Trading Card Singles\n"
        "\n"
        "Rules:\n"
        "- category_path must match one candidate exactly.\n"
        "- Prefer the most specific fitting category.\n"
        "- Reconcile eBay recommendation services with listing evidence and the item's actual product type.\n"
        "- Use weighted listing signals as supporting evidence only when the category product type fits the item signals.\n"
        "- Do not choose a category only because it shares generic words such as card, book, game, basketball, deck, box, or set.\n"
        "- Never invent categories.");
}

TEST_F(EbayCategorySelectionPromptTest, FailuresCarryNoStatus)
{
    const auto failure = [&](std::vector<EbayCategoryOption> options) {
        try {
            S::prepareSelectionPrompt(options, request());
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), -1);
            return error.message();
        }
        return std::string("(no failure)");
    };
    EXPECT_EQ(failure({{"9", "eBay Use Only \\ Test"}}), "Local eBay category list is empty.");
    EXPECT_EQ(failure({}), "Local eBay category list is empty.");
    // A list whose only public path has no tokens still yields it as a filler.
    EXPECT_EQ(S::prepareSelectionPrompt(std::vector<EbayCategoryOption>{{"1", "Other"}}, request()).candidatePaths,
              (Strings{"Other"}));
}

TEST_F(EbayCategorySelectionPromptTest, EvidenceLinesShowTheFiveStrongestSignals)
{
    EXPECT_EQ(
        promptSection(prepare().promptText, "Category evidence from listing data (supporting signal, not authority):"),
        (Strings{"- none"}));
    categories.clear();
    for (int i = 1; i <= 7; ++i) {
        categories.push_back({std::to_string(i), "Shelf " + std::to_string(i)});
        snapshot.categoryEvidence.push_back({std::to_string(i), 0, 0, i == 7 ? 0.5 : 10.0 - i});
    }
    EXPECT_EQ(
        promptSection(prepare().promptText, "Category evidence from listing data (supporting signal, not authority):"),
        (Strings{"1. [1] Shelf 1 (EPID: 0, keyword: 0, weighted_score: 9.00)",
                 "2. [2] Shelf 2 (EPID: 0, keyword: 0, weighted_score: 8.00)",
                 "3. [3] Shelf 3 (EPID: 0, keyword: 0, weighted_score: 7.00)",
                 "4. [4] Shelf 4 (EPID: 0, keyword: 0, weighted_score: 6.00)",
                 "5. [5] Shelf 5 (EPID: 0, keyword: 0, weighted_score: 5.00)"}));
    snapshot.categoryEvidence = {{"7", 0, 0, 0.5}};
    EXPECT_EQ(
        promptSection(prepare().promptText, "Category evidence from listing data (supporting signal, not authority):"),
        (Strings{"1. [7] Shelf 7 (EPID: 0, keyword: 0, weighted_score: 0.50)"}));
}

TEST_F(EbayCategorySelectionPromptTest, KnownFieldValuesPreferFieldsThatTellTheCategory)
{
    const auto block = [&](std::map<std::string, std::string> values) {
        known = std::move(values);
        return promptSection(prepare().promptText, "Known run field values:");
    };
    EXPECT_EQ(block({}), (Strings{"- none"}));
    EXPECT_EQ(block({{"Brand", "Topps"}, {"Finish", "Glossy"}}), (Strings{"- Brand: Topps"}));
    EXPECT_EQ(block({{"Finish", "Glossy"}, {"Era", "Modern"}}), (Strings{"- Era: Modern", "- Finish: Glossy"}));
    EXPECT_EQ(block({{"Size", "   "}}), (Strings{"- none"}));
    EXPECT_EQ(block({{"Product Line", "Prizm"}, {"Serial Number", "12/99"}, {"Finish", "Glossy"}}),
              (Strings{"- Product Line: Prizm", "- Serial Number: 12/99"}));
    std::map<std::string, std::string> many;
    for (char c = 'a'; c < 'a' + 20; ++c) many[std::string("Part Number ") + c] = "x";
    const Strings shown = block(many);
    ASSERT_EQ(shown.size(), 16U);
    EXPECT_EQ(shown.back(), "- Part Number p: x");
}

TEST_F(EbayCategorySelectionPromptTest, InstructionsAndTheEvidenceText)
{
    instructions = std::string(1500, 'i');
    suggestions.itemName = "Card";
    const auto preparation = prepare();
    const std::string shown = std::string(1200, 'i') + "...";
    EXPECT_NE(preparation.promptText.find("\n- additional_run_instructions: " + shown + "\n"), std::string::npos);
    EXPECT_EQ(preparation.itemEvidenceText, "Card " + shown);
}

TEST_F(EbayCategorySelectionPromptTest, RecommendationsAndFillers)
{
    EXPECT_EQ(promptSection(prepare().promptText, "eBay category recommendations (supporting signals, not authority):"),
              (Strings{"- none"}));
    context.inventoryMappingCategory = EbayCategoryOption{"1", "A\\B"};
    context.taxonomyCategories = {{"2", "C \\ D"}, {"3", "E \\ F"}};
    EXPECT_EQ(context.promptBlock(),
              "- Inventory Mapping: [1] A\\B\n- Taxonomy rank 1: [2] C \\ D\n- Taxonomy rank 2: [3] E \\ F");

    categories.clear();
    for (int i = 0; i < 50; ++i) categories.push_back({std::to_string(i), "Shelf " + std::to_string(100 + i)});
    suggestions.itemName = "Shelf 149";
    context = {};
    context.taxonomyCategories = {{"x", "Outside \\ The List"}};
    const auto preparation = prepare();
    ASSERT_EQ(preparation.candidatePaths.size(), 36U);
    EXPECT_EQ(preparation.candidatePaths[0], "Shelf 149");

    categories.resize(2);
    EXPECT_EQ(prepare().candidatePaths, (Strings{"Shelf 100", "Shelf 101", "Outside \\ The List"}))
        << "a preferred path outside the list enters as a filler";
}

TEST(EbayCategoryRecommendationContextTest, AnchorPathsForThePartsCheck)
{
    EbayCategoryRecommendationContext context;
    EXPECT_TRUE(EbayCategoryRecommendationContext::empty().preferredCategoryPaths().empty());
    context.taxonomyCategories = {{"2", "eBay Motors > Parts \\ Brakes"}, {"3", "Toys \\ Cars"}};
    EXPECT_EQ(context.partsCategoryAnchorPaths(), (Strings{"eBay Motors > Parts \\ Brakes", "Toys \\ Cars"}));
    context.inventoryMappingCategory = EbayCategoryOption{"1", "Root\\eBay Motors\\Parts"};
    EXPECT_EQ(context.preferredCategoryPaths(),
              (Strings{"Root\\eBay Motors\\Parts", "eBay Motors > Parts \\ Brakes", "Toys \\ Cars"}));
    EXPECT_EQ(context.partsCategoryAnchorPaths(),
              (Strings{"Root\\eBay Motors\\Parts", "eBay Motors > Parts \\ Brakes", "Toys \\ Cars"}));
    context.taxonomyCategories = {{"3", "Toys \\ Cars"}};
    EXPECT_EQ(context.partsCategoryAnchorPaths(), (Strings{"Toys \\ Cars"}));
    context.taxonomyCategories.clear();
    EXPECT_EQ(context.partsCategoryAnchorPaths(), (Strings{"Root\\eBay Motors\\Parts"}));
}

// ---------------------------------------------------------------------------
// Answer resolution

class EbayCategorySelectionAnswerTest : public ::testing::Test {
protected:
    EbayCategorySelectionPromptPreparation preparation{
        .cleanedCategoryOptions = {{"1", "Clothing \\ Costume Accessories \\ Masks"},
                                   {"2", "Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles"},
                                   {"3", "Toys & Hobbies \\ Action Figures"},
                                   {"4", "Toys & Hobbies \\ Games"}},
        .cleanedCategoryPaths = {"Clothing \\ Costume Accessories \\ Masks",
                                 "Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles",
                                 "Toys & Hobbies \\ Action Figures", "Toys & Hobbies \\ Games"},
        .candidatePaths = {"Toys & Hobbies \\ Action Figures",
                           "Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles", "Outside \\ The List"},
        .itemEvidenceText = "figure (none)",
        .promptText = ""};

    EbayCategorySelection resolve(std::string_view answer) const { return S::resolveSelection(answer, preparation); }
};

TEST_F(EbayCategorySelectionAnswerTest, AnswersThatNameACandidate)
{
    EXPECT_EQ(resolve(R"({"category_path":"toys & hobbies \\ action figures","confidence":"HIGH","notes":"a\nb"})"),
              (EbayCategorySelection{"3", "Toys & Hobbies \\ Action Figures", "HIGH", "a b", 3}));
    EXPECT_EQ(resolve(R"({"category_path":"  ","categoryPath":"Toys & Hobbies \\ Action Figures","confidence":" "})"),
              (EbayCategorySelection{"3", "Toys & Hobbies \\ Action Figures", "low", "", 3}));
    EXPECT_EQ(resolve(R"({"category":"trading card singles","reason":"single"})").categoryPath,
              "Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles");
    // Not a candidate, but a cleaned path in another spelling.
    EXPECT_EQ(resolve(R"({"category_path":"TOYS & HOBBIES / GAMES","confidence":"medium"})"),
              (EbayCategorySelection{"4", "Toys & Hobbies \\ Games", "medium", "", 3}));
    EXPECT_EQ(resolve(R"(Sure: {"category_path":"Toys & Hobbies \\ Games", "confidence": "high"})").categoryID, "4");
    // A candidate outside the local list has no id.
    EXPECT_EQ(resolve(R"({"category_path":"Outside \\ The List"})").categoryID, "");
}

TEST_F(EbayCategorySelectionAnswerTest, AnswersThatNameNoCandidateFallBack)
{
    EXPECT_EQ(resolve("I would pick the toys category."),
              (EbayCategorySelection{"3", "Toys & Hobbies \\ Action Figures", "low",
                                     "Model did not return a valid category path; fallback candidate selected.", 3}));
    EXPECT_EQ(resolve(R"({"category_path":"Kitchen","confidence":"high","notes":"unsure"})").note,
              "unsure (Model output was not a valid category path; fallback candidate selected.)");
    EXPECT_EQ(resolve("").confidence, "low");
    // A number is read as its text.
    preparation.candidatePaths = {"Toys \\ 42", "Toys \\ Games"};
    EXPECT_EQ(resolve(R"({"category_path":42})").categoryPath, "Toys \\ 42");
}

TEST_F(EbayCategorySelectionAnswerTest, CostumeMaskEvidenceOverrulesAToyPick)
{
    preparation.itemEvidenceText = "latex halloween mask";
    EXPECT_EQ(resolve(R"({"category_path":"Toys & Hobbies \\ Action Figures","confidence":"high"})"),
              (EbayCategorySelection{"3", "Toys & Hobbies \\ Action Figures", "high", "", 3}))
        << "no candidate is a mask category";
    preparation.candidatePaths.push_back("Clothing \\ Costume Accessories \\ Masks");
    EXPECT_EQ(resolve(R"({"category_path":"Toys & Hobbies \\ Action Figures","confidence":"high","notes":"toy"})"),
              (EbayCategorySelection{"1", "Clothing \\ Costume Accessories \\ Masks", "low",
                                     "toy (Selected category contradicted costume-mask evidence; compatible fallback "
                                     "selected.)",
                                     4}));
}

TEST(EbayCategoryRecommendationModelsTest, RecordsCompareEveryField)
{
    EXPECT_NE((EbayTaxonomyCategoryRecommendation{"1", "A", 1}), (EbayTaxonomyCategoryRecommendation{"1", "A", 2}));
    EbayInventoryMappingRecommendation first{"1", "A\\B", "ref", "", {}};
    EbayInventoryMappingRecommendation second = first;
    first.aspectValuesByName.emplace("Size", "M");
    first.aspectValuesByName.emplace("Brand", "X");
    second.aspectValuesByName.emplace("Brand", "X");
    second.aspectValuesByName.emplace("Size", "M");
    EXPECT_EQ(first, second);
    EXPECT_NE((EbayCategoryRecommendationResolution{{"1", "A"}, "High", "", "", "x"}),
              (EbayCategoryRecommendationResolution{{"1", "B"}, "High", "", "", "x"}));
}

} // namespace
} // namespace quendral
