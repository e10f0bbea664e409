#include "QuendralWorkflowCore/FastIdentification/FastIDProductSearchCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"

namespace quendral {
namespace {

using FastIDProductSearchCoordinator::Resolution;

struct SearchCase {
    const char* name;
    ItemRunSuggestions suggestions;
    Resolution expected;
};

ItemRunSuggestions searchSuggestions(std::string item, std::string search, std::string catalog, std::string title)
{
    return {.itemName = std::move(item),
            .ebaySearchTerm = std::move(search),
            .ebayCatalogSearchTerm = std::move(catalog),
            .ebayTitleSuggestion = std::move(title)};
}

TEST(FastIDProductSearchCoordinatorTest, ChoosesTermAndSourceByTheFallbackOrder)
{
    const std::vector<SearchCase> cases = {
        {"a model term that differs from the item name is kept",
         searchSuggestions("Lego Castle", "Lego Castle 6080", "Lego 6080 King's Castle Set", ""),
         {"Lego Castle 6080", "model_search"}},
        {"a term repeating the item name yields to a more specific catalog term",
         searchSuggestions("Lego Castle", "lego  CASTLE!", "Lego 6080 Kings Castle Complete", "Lego Castle Title"),
         {"Lego 6080 Kings Castle Complete", "catalog_search_optimization"}},
        {"with a catalog term that adds nothing and a one-word title the model term stays",
         searchSuggestions("Lego Castle", "Lego Castle", "castle lego", "Castles"),
         {"Lego Castle", "model_search"}},
        {"the title wins only when the catalog term is skipped",
         searchSuggestions("Lego Castle", "Lego Castle", "Lego", "Lego Castle 6080 Yellow"),
         {"Lego Castle 6080 Yellow", "title_optimization"}},
        {"a catalog term of 17 tokens is no optimisation",
         searchSuggestions("Lego Castle", "Lego Castle", "a1 b2 c3 d4 e5 f6 g7 h8 i9 j10 k11 l12 m13 n14 o15 p16 q17",
                           ""),
         {"Lego Castle", "model_search"}},
        {"a placeholder model term falls back to a catalog term of two letters",
         searchSuggestions("Widget", "UNKNOWN ITEM!", "N/A", "Widget Title"),
         {"N/A", "catalog_search_fallback"}},
        {"then to the title",
         searchSuggestions("Widget", "unknown", "unidentified item", "Blue Widget Gadget"),
         {"Blue Widget Gadget", "title_fallback"}},
        {"then to the item name, even an empty one",
         searchSuggestions("", "", "Unknown", "  "),
         {"", "item_name_fallback"}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(FastIDProductSearchCoordinator::resolve(testCase.suggestions), testCase.expected) << testCase.name;
    }
}

TEST(FastIDProductSearchCoordinatorTest, PlaceholdersIgnoreCaseAndPunctuationButNotExtraWords)
{
    EXPECT_TRUE(FastIDProductSearchCoordinator::isUnknownPlaceholder("  UNKNOWN   ITEM! "));
    EXPECT_TRUE(FastIDProductSearchCoordinator::isUnknownPlaceholder("--"));
    EXPECT_FALSE(FastIDProductSearchCoordinator::isUnknownPlaceholder("unknown item lot"));
    EXPECT_EQ(FastIDProductSearchCoordinator::tokens("Café-Crème 2x"),
              (std::vector<std::string>{"café", "crème", "2x"}));
}

} // namespace
} // namespace quendral
