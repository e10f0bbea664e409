/*
 * Tests the rules for editing one field of a draft: how long its value may be, whether it appears
 * as a plain field or a dropdown, and whether a value of the user's own is allowed. fieldSetup
 * combines the caller's request with the aspect's metadata, if there is any, into a single answer,
 * and the rules based on names compare a normalized form of the name. DropdownExpansion is the
 * part that keeps state: at most one open key, and a mark that makes the next automatic collapse
 * pass without effect. The last test covers the option type used for selections.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftFieldEditorRules.h"

namespace quendral {
namespace {

namespace Rules = SavedDraftFieldEditorRules;
using Rules::Control;

// The defaults describe a single-valued aspect with no mode and no limit, so each test spells out
// just what it varies.
EbayCategoryAspectMetadata aspect(std::string name, std::vector<std::string> values, std::string mode = "",
                                  std::optional<int> maxLength = std::nullopt, std::string cardinality = "SINGLE")
{
    EbayCategoryAspectMetadata metadata;
    metadata.fieldName = std::move(name);
    metadata.allowedValues = std::move(values);
    metadata.aspectMode = std::move(mode);
    metadata.maxLength = maxLength;
    metadata.itemToAspectCardinality = std::move(cardinality);
    return metadata;
}

TEST(SavedDraftFieldEditorRulesTest, LengthLimitComesFromTheCallerTheAspectOrTheDefault)
{
    // The requests below hold pointers to these aspects, so they are named locals that live as
    // long as the table.
    const auto multi = aspect("Features", {}, "", 30, "MULTI");
    const auto multiple = aspect("Features", {}, "", 30, " multiple ");
    const auto single = aspect("Brand", {}, "", 40);
    const auto zero = aspect("Brand", {}, "", 0);
    const auto negative = aspect("Brand", {}, "", -5);
    const auto none = aspect("Brand", {});
    struct Case {
        const char* name;
        const EbayCategoryAspectMetadata* metadata;
        std::optional<int> callerLimit;
        std::optional<int> expected;
    };
    // The caller's limit wins over everything, even for a multi-valued aspect. Next, a
    // multi-valued aspect has no limit at all, so its own 30 is passed over. A single-valued one
    // uses its limit if that is positive; 0, -5 and a missing value end at the default of 65.
    const std::vector<Case> cases{
        {"nothing known", nullptr, std::nullopt, 65},
        {"multi-valued aspect", &multi, std::nullopt, std::nullopt},
        {"multiple, blanks and case", &multiple, std::nullopt, std::nullopt},
        {"caller wins over multi", &multi, 12, 12},
        {"caller wins over single", &single, 12, 12},
        {"aspect limit", &single, std::nullopt, 40},
        {"aspect limit 0", &zero, std::nullopt, 65},
        {"aspect limit negative", &negative, std::nullopt, 65},
        {"aspect without limit", &none, std::nullopt, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            Rules::fieldSetup({.fieldName = "Brand", .metadata = c.metadata, .maxLength = c.callerLimit}).maxLength,
            c.expected);
    }
}

TEST(SavedDraftFieldEditorRulesTest, ControlChoiceOnlyAndCustomValues)
{
    const auto freeTextColor = aspect("Main Color", {"Red", "Blue"}, "FREE_TEXT");
    const auto freeTextMixed = aspect("Material", {"Wood"}, "  free_Text \n");
    const auto noMode = aspect("Material", {"Wood"});
    const auto selectionOnly = aspect("Material", {}, "Selection_Only");
    // Blank entries make the list non-empty without offering anything to pick, which separates the
    // choice of control from the choice-only rule.
    const auto blanksColor = aspect("Color", {" ", ""});
    const auto colour = aspect("Colour", {"Red"});
    struct Case {
        const char* name;
        Rules::Request request;
        Control control;
        bool choiceOnly;
        bool custom;
    };
    // choiceOnly and custom are not opposites: an aspect with values but no mode has both false. A
    // colour field with real values is choice only even when its mode is free text, and so refuses
    // custom values. A field without values gets its dropdown through
    // showDropdownWhenNoAllowedValues. A lock turns a dropdown into a plain field but does not
    // open it to custom values.
    const std::vector<Case> cases{
        {"plain field", {.fieldName = "Notes"}, Control::plainField, false, true},
        {"free text in any case",
         {.fieldName = "Material", .metadata = &freeTextMixed},
         Control::dropdown,
         false,
         true},
        {"no mode with values", {.fieldName = "Material", .metadata = &noMode}, Control::dropdown, false, false},
        {"selection only without values",
         {.fieldName = "Material", .metadata = &selectionOnly, .showDropdownWhenNoAllowedValues = true},
         Control::dropdown,
         false,
         false},
        {"colour field is choice only before the mode",
         {.fieldName = "Main Color", .metadata = &freeTextColor},
         Control::dropdown,
         true,
         false},
        {"blanks select the dropdown but not choice only",
         {.fieldName = "Color", .metadata = &blanksColor},
         Control::dropdown,
         false,
         false},
        {"Colour is not a listed-value field",
         {.fieldName = "Colour", .metadata = &colour},
         Control::dropdown,
         false,
         false},
        {"override values",
         {.fieldName = "Size", .allowedValuesOverride = {"S", "M"}},
         Control::dropdown,
         false,
         false},
        {"forced choice",
         {.fieldName = "Notes", .forceChoiceOnly = true, .showDropdownWhenNoAllowedValues = true},
         Control::dropdown,
         true,
         false},
        {"locked with values",
         {.fieldName = "Material", .metadata = &noMode, .isLocked = true},
         Control::plainField,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto setup = Rules::fieldSetup(c.request);
        EXPECT_EQ(setup.control, c.control);
        EXPECT_EQ(setup.isChoiceOnly, c.choiceOnly);
        EXPECT_EQ(setup.allowsCustomValue, c.custom);
    }
    // The aspect's values come first and the override's are appended as they stand. Nothing is
    // trimmed or merged here, so "Wood" and " Wood" both remain, as does the blank.
    EXPECT_EQ(Rules::fieldSetup({.fieldName = "Material", .metadata = &noMode, .allowedValuesOverride = {" Wood", ""}})
                  .offeredValues,
              (std::vector<std::string>{"Wood", " Wood", ""}));
}

TEST(SavedDraftFieldEditorRulesTest, ListedValueRuleNamesTheColourFields)
{
    for (const char* name : {"Color", "Main Color", "primary-colour", "Primary Color", "Shoe Main Color"}) {
        SCOPED_TRACE(name);
        // "primary-colour" is the one name in this list that must not match, because of its
        // spelling. "Shoe Main Color" does match, so the name may have words in front of the
        // colour key.
        const bool colourKey = std::string(name) != "primary-colour";
        EXPECT_EQ(Rules::savedDraftFieldRequiresListedValue(name, nullptr, {"", "Red"}), colourKey);
        // A listed value can be demanded only if there is one to pick: a single "Red" next to a
        // blank is enough, blanks alone are not.
        EXPECT_FALSE(Rules::savedDraftFieldRequiresListedValue(name, nullptr, {" ", "\n"}));
    }
    // The word color by itself is not enough either, as "Secondary Color" shows.
    for (const char* name : {"Colour", "Secondary Color", "Shade"}) {
        EXPECT_FALSE(Rules::savedDraftFieldRequiresListedValue(name, nullptr, {"Red"})) << name;
    }
    // The aspect's own name decides when it is known.
    const auto metadata = aspect("Color", {"Red"});
    // "Shade" fails in the loop above and passes here with the same value, because the metadata
    // calls the aspect "Color".
    EXPECT_TRUE(Rules::savedDraftFieldRequiresListedValue("Shade", &metadata, {"Red"}));
}

TEST(SavedDraftFieldEditorRulesTest, AllowedValuesAndCategoryFields)
{
    // Values are trimmed, blanks dropped, and duplicates found without regard to case. The first
    // spelling wins: "  Red" becomes "Red", and the later "red" is left out.
    EXPECT_EQ(Rules::normalizedAllowedValues({"  Red", "red", "", "Blue "}), (std::vector<std::string>{"Red", "Blue"}));
    EXPECT_TRUE(Rules::normalizedAllowedValues({}).empty());
    EXPECT_TRUE(Rules::normalizedAllowedValues({" ", "\n"}).empty());
    for (const char* name : {"Category", "Item Category", "category_id", "Category Path"}) {
        EXPECT_TRUE(Rules::isCategoryControlledField(name)) << name;
    }
    // The match is on known names, not on the word: "Store Category" contains it and is still an
    // ordinary field.
    for (const char* name : {"Categories", "Store Category", ""}) {
        EXPECT_FALSE(Rules::isCategoryControlledField(name)) << name;
    }
}

TEST(SavedDraftFieldEditorRulesTest, OneDropdownOfTheWindowIsOpen)
{
    const Uuid draft = Uuid::parse("6F9619FF-8B86-D011-B42D-00CF4FC964FF").value();
    const Uuid other = Uuid::parse("00000000-0000-0000-0000-0000000000AA").value();
    // The key joins the draft's id, the normalized field name and a fixed ending, so the same
    // field in two drafts has two keys. "Main Color" loses its blank and its capitals.
    EXPECT_EQ(Rules::dropdownKey(draft, "Main Color"), "6F9619FF-8B86-D011-B42D-00CF4FC964FF|maincolor|dropdown");

    Rules::DropdownExpansion state;
    state.toggle(draft, "Main Color");
    EXPECT_TRUE(state.isExpanded(Rules::dropdownKey(draft, "Main Color")));
    EXPECT_TRUE(state.suppressNextAutoCollapse);
    // There is one key for the whole window, so opening a dropdown in another draft closes the one
    // that was open.
    state.toggle(other, "Size");
    EXPECT_FALSE(state.isExpanded(Rules::dropdownKey(draft, "Main Color")));
    // Item Type and item-type share one key.
    state.toggle(draft, "Item Type");
    EXPECT_TRUE(state.isExpanded(Rules::dropdownKey(draft, "item-type")));
    // Toggling under the other spelling hits the same key and therefore closes the dropdown
    // instead of opening a second one.
    state.toggle(draft, "item-type");
    EXPECT_FALSE(state.expandedKey);

    // A tap in the dropdown marks it; the pane's collapse that follows only clears the mark.
    state.toggle(draft, "Size");
    state.collapseIfNeeded();
    EXPECT_TRUE(state.expandedKey);
    EXPECT_FALSE(state.suppressNextAutoCollapse);
    // The mark was used up by the call before, so this collapse takes effect.
    state.collapseIfNeeded();
    EXPECT_FALSE(state.expandedKey);

    state.toggle(draft, "Size");
    // Collapsing a key that is not the open one does nothing, and neither does clearing another
    // draft. Clearing the draft that owns the open key closes it.
    state.collapse(Rules::dropdownKey(draft, "Brand"));
    EXPECT_TRUE(state.expandedKey);
    state.clearFor(other);
    EXPECT_TRUE(state.expandedKey);
    state.clearFor(draft);
    EXPECT_FALSE(state.expandedKey);
    // The mark is still set after clearFor although nothing is open; the next automatic collapse
    // uses it up.
    EXPECT_TRUE(state.suppressNextAutoCollapse);
    state.collapseIfNeeded();
    EXPECT_FALSE(state.suppressNextAutoCollapse);
}

} // namespace
} // namespace quendral

#include <unordered_set>

#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionOption.h"

namespace quendral {
namespace {

// Value and label together identify an option, so one value under two labels gives two options.
// Equality, id and hash have to agree on this, or the set below would count wrongly.
TEST(SearchableSelectionOptionTest, IdentityIsValueAndLabel)
{
    const SearchableSelectionOption usShipping{"US", "United States"};
    const SearchableSelectionOption usLabelled{"US", "USA"};
    EXPECT_EQ(usShipping.id(), "US|United States");
    EXPECT_NE(usShipping, usLabelled);
    EXPECT_NE(usShipping.id(), usLabelled.id());
    const SearchableSelectionOption same{"US", "United States"};
    EXPECT_EQ(usShipping, same);
    const std::unordered_set<SearchableSelectionOption> options{usShipping, usLabelled, same};
    // Three go in and two remain, because the third equals the first.
    EXPECT_EQ(options.size(), 2u);
}

} // namespace
} // namespace quendral
