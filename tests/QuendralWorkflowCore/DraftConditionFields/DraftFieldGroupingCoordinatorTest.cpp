#include "QuendralWorkflowCore/DraftConditionFields/DraftFieldGroupingCoordinator.h"

#include <gtest/gtest.h>

#include "DraftConditionFieldTestSupport.h"
#include "QuendralWorkflowCore/ListingText/IdentifierFieldResolutionCoordinator.h"

namespace quendral {
namespace {

namespace Grouping = DraftFieldGroupingCoordinator;
using Names = std::vector<std::string>;

Grouping::Dependencies groupingDependencies(std::optional<ConditionDrivenFieldRules> rules = std::nullopt)
{
    const auto condition = test::conditionFieldDependencies();
    const IdentifierFieldResolutionCoordinator::Dependencies identifier{
        .normalizeFieldKey = [](std::string_view text) { return normalizedListingFieldKey(text); }};
    return Grouping::Dependencies{
        .conditionDrivenFieldRules =
            [rules](const ListingEditorSnapshot&, const DraftCategoryEditMetadata&) {
                return rules.value_or(ConditionDrivenFieldRules{});
            },
        .isEPIDSpecificFieldName =
            [](const std::string& name) {
                const std::string key = normalizedListingFieldKey(name);
                return key == "epid" || key == "ebayproductid";
            },
        .isGenericConditionFieldName =
            [condition](const std::string& name) {
                return DraftConditionFieldCoordinator::isGenericConditionFieldName(name, condition);
            },
        .isConditionSupportFieldName =
            [condition](const std::string& name) {
                return DraftConditionFieldCoordinator::isConditionSupportFieldName(name, condition);
            },
        .normalizeDraftFieldNames = test::cleanedDraftFieldNames,
        .normalizeFieldKey = [](const std::string& text) { return normalizedListingFieldKey(text); },
        .resolvedIdentifierFieldNameInSpecifics =
            [identifier](const Names& names, const std::string& type) {
                return IdentifierFieldResolutionCoordinator::resolvedIdentifierFieldNameInSpecifics(names, type,
                                                                                                    identifier);
            },
        .fallbackIdentifierFieldName =
            [](const std::string& type, const std::string& value) {
                return IdentifierFieldResolutionCoordinator::fallbackIdentifierFieldName(type, value);
            },
    };
}

TEST(DraftFieldGroupingCoordinatorTest, EPIDAndRootConditionFieldsNeverShow)
{
    const auto groups = Grouping::groupedFieldNames(
        {.requiredFieldNames = {"EPID", "Condition", "Brand", "brand", "N/A", "eBay Product ID"},
         .recommendedFieldNames = {"Card Condition", "Color", "none"}},
        groupingDependencies());
    EXPECT_EQ(groups.requiredFieldNames, (Names{"Brand"}));
    EXPECT_EQ(groups.recommendedFieldNames, (Names{"Card Condition", "Color"})) << "no rules: support fields stay";
    EXPECT_EQ(groups.identifierFieldName, std::nullopt);
}

TEST(DraftFieldGroupingCoordinatorTest, ConditionRulesHideSupportFieldsAndPromoteRequiredOnes)
{
    const ConditionDrivenFieldRules rules{
        .orderedVisibleConditionFieldNames = {"cardcondition", "language"},
        .visibleConditionFieldNames = std::set<std::string>{"cardcondition", "language"},
        .requiredConditionFieldNames = {"cardcondition", "language"}};
    const auto groups = Grouping::groupedFieldNames({.requiredFieldNames = {"Brand"},
                                                     .recommendedFieldNames = {"Card Condition", "Color"},
                                                     .optionalFieldNames = {"Language", "Year"}},
                                                    groupingDependencies(rules));
    EXPECT_EQ(groups.requiredFieldNames, (Names{"Brand", "Language"}));
    EXPECT_EQ(groups.recommendedFieldNames, (Names{"Color"}));
    EXPECT_EQ(groups.optionalFieldNames, (Names{"Year"}));
}

TEST(DraftFieldGroupingCoordinatorTest, IdentifierFieldIsFoundOrAdded)
{
    struct Case {
        Names optional;
        std::string type;
        std::string value;
        std::optional<std::string> identifier;
        Names optionalAfter;
    };
    const std::vector<Case> cases = {
        {{"ISBN", "Year"}, "ISBN", "9780306406157", "ISBN", {"ISBN", "Year"}},
        {{"Year"}, "ISBN", "9780306406157", "ISBN", {"Year", "ISBN"}},
        {{"Year"}, "", "123", "Item Identifier", {"Year", "Item Identifier"}},
        {{"item identifier"}, "", "123", "item identifier", {"item identifier"}},
        {{"Year"}, "", "", std::nullopt, {"Year"}},
    };
    for (const Case& c : cases) {
        const auto groups = Grouping::groupedFieldNames(
            {.optionalFieldNames = c.optional, .identifierType = c.type, .identifierValue = c.value},
            groupingDependencies());
        EXPECT_EQ(groups.identifierFieldName, c.identifier) << c.type << "/" << c.value;
        EXPECT_EQ(groups.optionalFieldNames, c.optionalAfter) << c.type << "/" << c.value;
    }
}

} // namespace
} // namespace quendral
