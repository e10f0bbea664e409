#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionFilter.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Filter = SearchableSelectionFilter;

std::vector<SearchableSelectionOption> shippingServices()
{
    return {{"USPSPriority", "USPS Priority Mail"},
            {"USPSFirstClass", "USPS First Class"},
            {"UPSGround", "UPS Ground"},
            {"eBay", "EBAY"},
            {"eBayStandard", "eBay Standard Envelope"},
            {"CRX", "Crème Express"}};
}

std::vector<std::string> labelsOf(const std::vector<SearchableSelectionOption>& options)
{
    std::vector<std::string> labels;
    for (const auto& option : options) labels.push_back(option.label);
    return labels;
}

TEST(SearchableSelectionFilterTest, ListsWhatTheQueryFindsInTheCallersOrder)
{
    const auto options = shippingServices();
    struct Case {
        const char* query;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases{
        // Blank: everything, in order.
        {"", labelsOf(options)},
        {" \n", labelsOf(options)},
        // An exact label in another case hides the options that merely contain it.
        {"ebay", {"EBAY"}},
        // An exact value counts too.
        {"upsground", {"UPS Ground"}},
        // Trimmed before matching; containment in label or value, ignoring case.
        {" usps ", {"USPS Priority Mail", "USPS First Class"}},
        {"standard", {"eBay Standard Envelope"}},
        // Punctuation and spacing differ: found through the keys.
        {"First-Class", {"USPS First Class"}},
        {"ups-ground", {"UPS Ground"}},
        // Accents are not folded.
        {"creme", {}},
        {"Crème", {"Crème Express"}},
        // Punctuation alone has no key and finds nothing.
        {"--", {}},
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(labelsOf(Filter::filteredOptions(options, c.query)), c.labels);
    }
}

TEST(SearchableSelectionFilterTest, NeverListsMoreThanSixtyRowsAndSaysSo)
{
    std::vector<SearchableSelectionOption> options;
    for (int index = 0; index < 312; ++index)
        options.push_back({std::to_string(index), "Value " + std::to_string(index)});
    const auto blank = Filter::filteredOptions(options, "");
    ASSERT_EQ(blank.size(), 60u);
    EXPECT_EQ(blank.front().value, "0");
    EXPECT_EQ(blank.back().value, "59");
    EXPECT_EQ(Filter::countNote(blank.size(), options.size(), "values"), "Showing 60 of 312 values.");
    EXPECT_EQ(Filter::filteredOptions(options, "value").size(), 60u);
    // An exact label hides the options that contain it; without one, all that contain it show.
    EXPECT_EQ(Filter::filteredOptions(options, "value 31").size(), 1u);
    EXPECT_EQ(Filter::filteredOptions(options, "alue 31").size(), 3u);
    EXPECT_EQ(Filter::countNote(6, 6, "values"), std::nullopt);
}

TEST(SearchableSelectionFilterTest, TheMassUpdateSheetListsEveryMatchUnlessGivenALimit)
{
    std::vector<SearchableSelectionOption> options;
    for (int index = 0; index < 312; ++index)
        options.push_back({std::to_string(index), "Value " + std::to_string(index)});
    EXPECT_EQ(Filter::filteredOptions(options, "", Filter::noRowLimit).size(), 312u);
    EXPECT_EQ(Filter::filteredOptions(options, "value", Filter::noRowLimit).size(), 312u);

    // Blue and Light Blue: an exact label hides the other; a part lists both in order.
    const std::vector<SearchableSelectionOption> blues{{"C1", "Blue"}, {"C2", "Light Blue"}};
    EXPECT_EQ(labelsOf(Filter::filteredOptions(blues, " blue ", Filter::noRowLimit)),
              (std::vector<std::string>{"Blue"}));
    EXPECT_EQ(labelsOf(Filter::filteredOptions(blues, "blu", Filter::noRowLimit)),
              (std::vector<std::string>{"Blue", "Light Blue"}));

    const std::vector<SearchableSelectionOption> colours{{"R", "Red"}, {"RB", "Red Brown"}, {"DR", "Dark Red"}};
    struct Case {
        Filter::RowLimit limit;
        std::size_t count;
    };
    for (const Case& c : {Case{1, 1}, Case{0, 3}, Case{-2, 3}, Case{3, 3}, Case{5, 3}, Case{Filter::noRowLimit, 3}}) {
        SCOPED_TRACE(c.limit.value_or(999));
        const auto rows = Filter::filteredOptions(colours, "re", c.limit);
        ASSERT_EQ(rows.size(), c.count);
        EXPECT_EQ(rows.front().label, "Red");
    }
}

TEST(SearchableSelectionFilterTest, ReturnPicksOnlyAnOptionTheQueryNames)
{
    const auto options = shippingServices();
    struct Case {
        const char* text;
        std::optional<std::string> value;
    };
    const std::vector<Case> cases{
        {"usps first class", "USPSFirstClass"},
        {" UPSGROUND ", "UPSGround"},
        {"First-Class", std::nullopt}, // its key "firstclass" is no option's key
        {"USPS-First Class", "USPSFirstClass"},
        // A partial query names nothing, even when one option alone contains it.
        {"Envelope", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto match = Filter::matchingOption(options, c.text);
        EXPECT_EQ(match ? std::optional(match->value) : std::nullopt, c.value);
    }
    const std::vector<SearchableSelectionOption> firstClass{{"FC", "First Class"}};
    EXPECT_EQ(Filter::matchingOption(firstClass, "First-Class")->value, "FC");
    // Label before value, first option first.
    const std::vector<SearchableSelectionOption> clash{{"b", "A"}, {"a", "B"}};
    EXPECT_EQ(Filter::matchingOption(clash, "a")->value, "b");
}

TEST(SearchableSelectionFilterTest, TheCheckMarkFollowsTheStoredValueElseTheLabel)
{
    const SearchableSelectionOption option{"USPSPriority", "USPS Priority Mail"};
    EXPECT_TRUE(Filter::matchesSelection(option, "uspspriority  ", ""));
    EXPECT_TRUE(Filter::matchesSelection(option, "", " usps priority mail"));
    // A value that names another option still lets the label decide.
    EXPECT_TRUE(Filter::matchesSelection(option, "Other", "USPS Priority Mail"));
    EXPECT_FALSE(Filter::matchesSelection(option, "  ", "  "));
    EXPECT_FALSE(Filter::matchesSelection(option, "UPSGround", "UPS Ground"));
}

} // namespace
} // namespace quendral
