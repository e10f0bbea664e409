#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Locale.h"
#include "QuendralWorkflowCore/DraftEditing/DraftEditorSuggestionCoordinator.h"

namespace quendral {
namespace {

namespace Suggestions = DraftEditorSuggestionCoordinator;
using Values = std::vector<std::string>;

TEST(DraftEditorSuggestionCoordinatorTest, FilteredOptionsListsMatchesInOrderWithTheExactMatchFirst)
{
    struct Case {
        const char* name;
        Values options;
        std::string query;
        int limit;
        Values expected;
        /// More values matched than the limit let the list show.
        bool cut = false;
    };
    Values sixty;
    for (int i = 0; i < 60; ++i) sixty.push_back("Value " + std::to_string(i));
    const Values firstFifty(sixty.begin(), sixty.begin() + 50);
    const std::vector<Case> cases{
        {"no room", {"Red", "Blue"}, "", 0, {}},
        {"negative room", {"Red", "Blue"}, "red", -3, {}},
        {"blank query: distinct, trimmed", {" Red ", "red", "", "Blue"}, "  ", 50, {"Red", "Blue"}},
        {"blank query stops at the limit", sixty, "", 50, firstFifty, true},
        {"blank query that fits the limit", firstFifty, "", 50, firstFifty},
        {"a query that finds one of sixty", sixty, "value 42", 50, {"Value 42"}},
        {"a query that finds more than the limit", sixty, "value", 50, firstFifty, true},
        {"exact match first, others in order",
         {"Dark Red", "Red", "Reddish"},
         "red",
         50,
         {"Red", "Dark Red", "Reddish"}},
        {"exact match behind the limit",
         {"Dark Red", "Reddish", "Brick Red", "Red"},
         "red",
         2,
         {"Red", "Dark Red"},
         true},
        {"through the keys", {"Main Color", "Size"}, "main-color", 50, {"Main Color"}},
        {"punctuation only: no key matches", {"T-Shirt", "TShirt", "Tee"}, "-", 50, {"T-Shirt"}},
        {"first case variant stands for all", {"red", "Red"}, "RED ", 50, {"red"}},
        {"no match", {"Red", "Blue"}, "green", 50, {}},
        {"accented letters ignoring case", {"Crème", "CRÈME BRÛLÉE", "Creme"}, "crème", 50, {"Crème", "CRÈME BRÛLÉE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Suggestions::filteredOptions(c.options, c.query, c.limit), c.expected);
        EXPECT_EQ(Suggestions::filteredOptions(Suggestions::PreparedOptions(c.options), c.query, c.limit), c.expected);
        EXPECT_EQ(Suggestions::shownOptions(Suggestions::PreparedOptions(c.options), c.query, c.limit),
                  (Suggestions::ShownOptions{.values = c.expected, .isCut = c.cut}));
    }
}

TEST(DraftEditorSuggestionCoordinatorTest, ContainmentFollowsTheCurrentLocale)
{
    // In Turkish the capital dotted I folds to a plain i, so "ist" is found in "İstanbul".
    const Values options{"\u0130stanbul", "Izmir"};
    EXPECT_EQ(Suggestions::filteredOptions(options, "ist", 50), Values{});
    locale::setCurrentLocale("tr_TR");
    EXPECT_EQ(Suggestions::filteredOptions(options, "ist", 50), Values{"\u0130stanbul"});
    locale::setCurrentLocale("en_US");
}

// Return names a value by the seller's rule: another case, then another
// spacing of it; a part of it, or its digits without their marks, name nothing.
TEST(DraftEditorSuggestionCoordinatorTest, MatchingOptionResolvesByCaseThenByTheSellersSpelling)
{
    struct Case {
        const char* name;
        Values options;
        std::string query;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"case pass before the key pass", {"T Shirt", "T-Shirt"}, " t-shirt ", "T-Shirt"},
        {"key pass", {"T Shirt"}, "tshirt", "T Shirt"},
        {"return with 't shirt' names T-Shirt", {"T-Shirt"}, "t shirt", "T-Shirt"},
        {"blank query", {"Red"}, "   ", std::nullopt},
        {"no match", {"Red"}, "Blue", std::nullopt},
        {"punctuation names only the same punctuation", {"", "Red", " ?! ", "- -"}, "--", "- -"},
        {"other punctuation names nothing", {"", "Red", " ?! "}, "--", std::nullopt},
        {"blanks are never named", {"  ", "Red"}, "?", std::nullopt},
        {"digits without their point", {"10.5", "11"}, "105", std::nullopt},
        {"a range without its dash", {"3-4", "34 Long"}, "34", std::nullopt},
        {"a range with spaces around its dash", {"3-4"}, "3 - 4", "3-4"},
        {"duplicates are not dropped", {" red ", "Red"}, "RED", "red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Suggestions::matchingOption(c.options, c.query), c.expected);
        EXPECT_EQ(Suggestions::matchingOption(Suggestions::PreparedOptions(c.options), c.query), c.expected);
    }
}

} // namespace
} // namespace quendral
