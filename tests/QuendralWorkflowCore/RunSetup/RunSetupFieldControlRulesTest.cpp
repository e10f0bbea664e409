#include "QuendralWorkflowCore/RunSetup/RunSetupFieldControlRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace quendral {
namespace {

namespace Rules = RunSetupFieldControlRules;
using State = Rules::DropdownState;

TEST(RunSetupFieldControlRulesTest, DropdownKeysNameFieldsByTheirNormalisedTitle)
{
    EXPECT_EQ(Rules::selectionFieldKey("Provider"), "selection|provider");
    EXPECT_EQ(Rules::selectionFieldKey("Item-Type 2"), Rules::selectionFieldKey("itemtype2"));
    EXPECT_EQ(Rules::selectionFieldKey("Service", std::string_view("selection|legacy-shipping-service|domestic|0")),
              "selection|legacy-shipping-service|domestic|0");
    EXPECT_EQ(Rules::taxonomyFieldKey("Main Color"), "taxonomy|maincolor");
}

// The keys of the sheet's selection fields: derived from the title (lower
// case, letters and digits only) unless the field gives its own, which is
// used unchanged, so two fields whose titles derive one key stay apart.
TEST(RunSetupFieldControlRulesTest, SelectionFieldKeysOfTheSheetsFields)
{
    struct Case {
        const char* title;
        std::optional<std::string_view> dropdownKey;
        const char* key;
    };
    const std::vector<Case> cases{
        {"Detail level", std::nullopt, "selection|detaillevel"},
        {"Mode", std::nullopt, "selection|mode"},
        {"Mode", std::string_view("selection|photospergroup"), "selection|photospergroup"},
        {"AI Provider", std::nullopt, "selection|aiprovider"},
        {"Return Window (days)", std::nullopt, "selection|returnwindowdays"},
        {"  Handling-Time ", std::nullopt, "selection|handlingtime"},
        {"", std::nullopt, "selection|"},
        {"Anything", std::string_view("Custom Key"), "Custom Key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Rules::selectionFieldKey(c.title, c.dropdownKey), c.key);
    }
    // The field is open exactly when its own key is the open one.
    const Rules::DropdownState state{.expandedFieldName = "selection|mode"};
    EXPECT_TRUE(Rules::isDropdownExpanded(state, "selection|mode"));
    EXPECT_FALSE(Rules::isDropdownExpanded(state, "selection|photospergroup"));
    EXPECT_FALSE(Rules::isDropdownExpanded({}, "selection|mode"));
}

TEST(RunSetupFieldControlRulesTest, OneDropdownOpenAndTheTapThatOpenedItPassesTheSheetsCollapse)
{
    const std::string provider = "selection|provider";
    const std::string color = "taxonomy|color";

    // Opening one closes the other in the same step; every request sets the flag.
    State state = Rules::toggledDropdown({}, provider);
    EXPECT_EQ(state, (State{provider, true}));
    state = Rules::toggledDropdown(state, color);
    EXPECT_EQ(state, (State{color, true}));
    EXPECT_FALSE(Rules::isDropdownExpanded(state, provider));
    EXPECT_TRUE(Rules::isDropdownExpanded(state, color));

    // The sheet's tap handler: the first tap after the request only clears the flag, the next closes.
    state = Rules::afterSheetTap(state);
    EXPECT_EQ(state, (State{color, false}));
    EXPECT_EQ(Rules::afterSheetTap(state), (State{std::nullopt, false}));
    EXPECT_EQ(Rules::afterSheetTap(State{std::nullopt, true}), (State{std::nullopt, false}));

    // The chevron of the open one closes it, still setting the flag.
    EXPECT_EQ(Rules::toggledDropdown(state, color), (State{std::nullopt, true}));

    // A choice closes only its own dropdown and leaves the flag.
    EXPECT_EQ(Rules::collapsedDropdown(State{color, true}, provider), (State{color, true}));
    EXPECT_EQ(Rules::collapsedDropdown(State{color, true}, color), (State{std::nullopt, true}));

    // Keys compare exactly.
    EXPECT_FALSE(Rules::isDropdownExpanded(State{"Selection|Provider", false}, provider));
}

TEST(RunSetupFieldControlRulesTest, TaxonomyFieldOffersTheCleanedValuesAndShowsWhatIsStored)
{
    const auto options = Rules::taxonomyOptions({" Red ", "", "red", "Blue", "  "});
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0], (SearchableSelectionOption{"Red", "Red"}));
    EXPECT_EQ(options[1], (SearchableSelectionOption{"Blue", "Blue"}));
    EXPECT_TRUE(Rules::taxonomyOptions({" ", ""}).empty());

    EXPECT_EQ(Rules::taxonomySelectionLabel("  "), "");
    EXPECT_FALSE(Rules::taxonomyShowsClearButton("  "));
    // A stored text outside the allowed values still shows untrimmed and can be cleared.
    EXPECT_EQ(Rules::taxonomySelectionLabel(" Teal"), " Teal");
    EXPECT_TRUE(Rules::taxonomyShowsClearButton(" Teal"));

    EXPECT_EQ(Rules::taxonomyFieldSettings().emptyOptionsMessage,
              "No cached taxonomy values are available for this field yet.");
    EXPECT_EQ(Rules::selectionFieldSettings().countLabel, "values");
}

TEST(RunSetupFieldControlRulesTest, LockedBoxAndClearButton)
{
    EXPECT_EQ(Rules::lockedFieldBox("", "Sync eBay account data to load options."),
              (Rules::ReadOnlyBox{"Sync eBay account data to load options.", true}));
    EXPECT_EQ(Rules::lockedFieldBox("USPS Ground", "Sync"), (Rules::ReadOnlyBox{"USPS Ground", false}));
    EXPECT_TRUE(Rules::showsClearButton(true, " "));
    EXPECT_FALSE(Rules::showsClearButton(true, ""));
    EXPECT_FALSE(Rules::showsClearButton(false, "USPS Ground"));
}

TEST(RunSetupFieldControlRulesTest, YesOrNoFieldReadsAndWritesText)
{
    struct Case {
        const char* stored;
        bool isOn;
        const char* pressed;
    };
    const std::vector<Case> cases{
        {" Yes ", true, "false"}, {"1", true, "false"}, {"ON", true, "false"},    {"true", true, "false"},
        {"", false, "true"},      {"y", false, "true"}, {"false", false, "true"}, {"enabled", false, "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(Rules::booleanFieldIsOn(c.stored), c.isOn);
        EXPECT_EQ(Rules::booleanFieldPressedValue(c.stored), c.pressed);
    }
}

} // namespace
} // namespace quendral
