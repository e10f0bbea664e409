#include "QuendralWorkflowCore/MassUpdate/MassUpdateDropdownRules.h"

#include <gtest/gtest.h>

#include <functional>

namespace quendral {
namespace {

namespace Rules = MassUpdateDropdownRules;
using Options = std::vector<SearchableSelectionOption>;

const std::string countryKey = "mass-update|legacyCountry";
const std::string policyKey = "mass-update|shippingPolicy";

Options countries() { return {{"AT", "Austria"}, {"DE", "Germany"}, {"GH", "Ghana"}, {"US", "United States"}}; }

TEST(MassUpdateDropdownRulesTest, ReturnChoosesOnlyAnOptionTheSearchNames)
{
    Rules::DropdownState state;
    Rules::pressChevron(state, countryKey, "");
    ASSERT_TRUE(Rules::isExpanded(state, countryKey));

    // "ger" lists Germany alone, but names no option: nothing changes, the list stays open.
    state.searchTextByFieldKey[countryKey] = "ger";
    const Rules::DropdownState before = state;
    EXPECT_EQ(Rules::commitSearch(state, countryKey, countries(), ""), std::nullopt);
    EXPECT_EQ(state, before);

    state.searchTextByFieldKey[countryKey] = " germany ";
    EXPECT_EQ(Rules::commitSearch(state, countryKey, countries(), ""), (Rules::ValueWrite{"DE", false}));
    EXPECT_EQ(state.searchTextByFieldKey[countryKey], "Germany");
    EXPECT_FALSE(state.expandedFieldKey);

    // The lookup runs over every option, and by key too.
    Rules::pressChevron(state, countryKey, "Germany");
    state.searchTextByFieldKey[countryKey] = "united-states";
    EXPECT_EQ(Rules::commitSearch(state, countryKey, countries(), "")->value, "US");
}

TEST(MassUpdateDropdownRulesTest, EveryActionOfTheTable)
{
    const SearchableSelectionOption germany{"DE", "Germany"};
    struct Case {
        const char* action;
        std::function<std::optional<Rules::ValueWrite>(Rules::DropdownState&)> run;
        std::optional<Rules::ValueWrite> write;
        std::optional<std::string> searchText;
        std::optional<std::string> expanded;
    };
    // Each case starts with the policy row open and the country row's search at "x".
    const std::vector<Case> cases{
        {"option entry of a closed row leaves the open one",
         [&](auto& s) { return Rules::chooseOption(s, countryKey, germany); }, Rules::ValueWrite{"DE", false},
         "Germany", policyKey},
        {"clear entry", [](auto& s) { return Rules::chooseClear(s, countryKey); }, Rules::ValueWrite{"", true}, "",
         policyKey},
        {"chevron while closed seeds trimmed and opens",
         [](auto& s) {
             Rules::pressChevron(s, countryKey, " Germany ");
             return std::nullopt;
         },
         std::nullopt, "Germany", countryKey},
        {"tap while closed",
         [](auto& s) {
             Rules::tapBox(s, countryKey, "", true);
             return std::nullopt;
         },
         std::nullopt, "", countryKey},
        {"tap on a row that may not open",
         [](auto& s) {
             Rules::tapBox(s, countryKey, "Germany", false);
             return std::nullopt;
         },
         std::nullopt, "x", policyKey},
        {"search starts editing: seeded with the value, not the label",
         [](auto& s) {
             Rules::searchEditingChanged(s, countryKey, true, " DE ");
             return std::nullopt;
         },
         std::nullopt, "DE", countryKey},
        {"search field stops editing while another row is open",
         [](auto& s) {
             Rules::searchEditingChanged(s, countryKey, false, "DE");
             return std::nullopt;
         },
         std::nullopt, "x", policyKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Rules::DropdownState state{.expandedFieldKey = policyKey, .searchTextByFieldKey = {{countryKey, "x"}}};
        EXPECT_EQ(c.run(state), c.write);
        EXPECT_EQ(state.searchTextByFieldKey[countryKey], c.searchText);
        EXPECT_EQ(state.expandedFieldKey, c.expanded);
    }
}

TEST(MassUpdateDropdownRulesTest, OneDropdownOfTheSheetIsOpenAtATime)
{
    Rules::DropdownState state;
    Rules::toggle(state, countryKey);
    Rules::toggle(state, countryKey);
    EXPECT_FALSE(state.expandedFieldKey);

    Rules::pressChevron(state, countryKey, "Germany");
    Rules::pressChevron(state, policyKey, "Standard");
    EXPECT_EQ(state.expandedFieldKey, policyKey);
    // The country row's search field losing the focus late leaves the policy row open.
    Rules::searchEditingChanged(state, countryKey, false, "DE");
    EXPECT_EQ(state.expandedFieldKey, policyKey);
    // A tap on the open box does not close it; the chevron does, keeping the search text.
    Rules::tapBox(state, policyKey, "Other", true);
    EXPECT_EQ(state.expandedFieldKey, policyKey);
    state.searchTextByFieldKey[policyKey] = "stan";
    Rules::pressChevron(state, policyKey, "Other");
    EXPECT_FALSE(state.expandedFieldKey);
    EXPECT_EQ(state.searchTextByFieldKey[policyKey], "stan");

    // Without an entry the search reads the selection text; an emptied one stays empty.
    EXPECT_EQ(Rules::searchText(state, "mass-update|new", " Sel "), " Sel ");
    state.searchTextByFieldKey["mass-update|new"] = "";
    EXPECT_EQ(Rules::searchText(state, "mass-update|new", "Sel"), "");
}

TEST(MassUpdateDropdownRulesTest, WhatTheClosedFieldShows)
{
    const Options options = countries();
    const Options none;
    const std::string placeholder = "Select country";
    const std::string clearText = "Will be cleared";
    struct Case {
        const char* what;
        std::string value;
        const Options* options;
        bool isEnabled;
        bool allowEmpty;
        bool clearRequested;
        Rules::ValueDropdownPresentation expected;
    };
    using Tone = Rules::DisplayTone;
    const std::vector<Case> cases{
        {"listed value shows its label",
         " de ",
         &options,
         true,
         false,
         false,
         {"Germany", "Germany", Tone::ink, true, "Germany", true}},
        {"unlisted value as stored",
         " Mars ",
         &options,
         true,
         false,
         false,
         {" Mars ", " Mars ", Tone::ink, true, " Mars ", true}},
        {"blank value", "  ", &options, true, false, false, {"  ", placeholder, Tone::muted, true, "  ", true}},
        {"clear requested seeds nothing",
         "",
         &options,
         true,
         false,
         true,
         {"", clearText, Tone::danger, true, "", true}},
        {"disabled is muted and shut",
         "DE",
         &options,
         false,
         false,
         true,
         {"Germany", clearText, Tone::muted, false, "", true}},
        {"no options shut", "DE", &none, true, false, false, {"DE", "DE", Tone::ink, false, "DE", true}},
        {"no options may open when allowed",
         "",
         &none,
         true,
         true,
         false,
         {"", placeholder, Tone::muted, true, "", true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string selection = Rules::selectionText(*c.options, c.value);
        EXPECT_EQ(Rules::valueDropdownPresentation({.value = c.value,
                                                    .selectionText = selection,
                                                    .hasOptions = !c.options->empty(),
                                                    .isEnabled = c.isEnabled,
                                                    .allowChoiceOnlyWhenNoSuggestions = c.allowEmpty,
                                                    .clearSelectionRequested = c.clearRequested,
                                                    .placeholder = placeholder,
                                                    .clearSelectionDisplayText = clearText}),
                  c.expected);
    }

    using List = Rules::ListContent;
    EXPECT_EQ(Rules::listContent(false, true, true), List::hidden);
    EXPECT_EQ(Rules::listContent(true, false, false), List::noValuesMessage);
    EXPECT_EQ(Rules::listContent(true, true, false), List::noMatchesMessage);
    EXPECT_EQ(Rules::listContent(true, true, true), List::entries);
}

} // namespace
} // namespace quendral
