#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRuleBundles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"

namespace quendral {
namespace {

namespace Bundles = DraftWorkflowRuleBundles;

TEST(DraftWorkflowRuleBundlesTest, TheMassUpdateFiltersAndMatchesAsTheEditorDoes)
{
    const auto rules = Bundles::savedDraftMassUpdateApplicationDependencies();
    EXPECT_EQ(rules.sanitizeMeasurementInput("12.3456 in", std::nullopt), "12.34");
    EXPECT_EQ(rules.sanitizeMeasurementInput("12.3456", 3), "12.345");
    EXPECT_EQ(rules.sanitizeWholeNumberInput("1,2a3"), "123");

    const std::vector<EbayStoreCategorySummary> storeCategories{{.categoryID = "10", .name = "Lamps"},
                                                                {.categoryID = "11", .name = "Clocks"}};
    EXPECT_EQ(rules.resolveStoreCategoryID("clocks", {"10", "11"}, storeCategories), "11");
    EXPECT_EQ(rules.resolveStoreCategoryID("Radios", {"10", "11"}, storeCategories), "");

    const std::vector<EbayPolicySummary> policies{{.policyID = "P1", .name = "Free shipping"}};
    EXPECT_EQ(rules.resolvePolicyID("free shipping", policies), "P1");
    EXPECT_EQ(rules.resolvePolicyID("Pickup", policies), "");
    const std::vector<EbayPolicySummary> numbered{{.policyID = "60", .name = "Sixty"},
                                                  {.policyID = "601", .name = "Six Oh One"}};
    EXPECT_EQ(rules.resolvePolicyID("Shipping 601", numbered), "601");
    EXPECT_EQ(rules.resolvePolicyID("Shipping 6015", numbered), "");

    const std::vector<EbayInventoryLocationSummary> locations{{.merchantLocationKey = "WH1", .name = "Warehouse"}};
    EXPECT_EQ(rules.resolveInventoryLocationKey("warehouse", {"WH1"}, locations), "WH1");
    EXPECT_EQ(rules.resolveInventoryLocationKey("Garage", {"WH1"}, locations), "");

    EXPECT_EQ(rules.resolveAllowedValue("used", {"New", "Used"}), "Used");
    EXPECT_EQ(rules.resolveAllowedValue("Broken", {"New", "Used"}), std::nullopt);
    EXPECT_EQ(rules.packageDimensionUnit("EBAY_US"), "INCH");
    EXPECT_EQ(rules.packageDimensionUnit("EBAY_DE"), "CENTIMETER");
}

TEST(DraftWorkflowRuleBundlesTest, OnlyTheRootConditionFieldIsGeneric)
{
    for (const char* name : {"Condition", "Item Condition", "item_condition", "CONDITION "}) {
        EXPECT_TRUE(Bundles::isGenericConditionFieldName(name)) << name;
    }
    for (const char* name : {"Condition Description", "Condition Type", "Grade", ""}) {
        EXPECT_FALSE(Bundles::isGenericConditionFieldName(name)) << name;
    }
    EXPECT_TRUE(Bundles::isConditionSupportFieldName("Condition Type"));
    EXPECT_TRUE(Bundles::isConditionSupportFieldName("Professional Grader"));
    EXPECT_FALSE(Bundles::isConditionSupportFieldName("Item Condition"));

    EXPECT_EQ(DraftConditionFieldCoordinator::defaultConditionEnumValueList(),
              (std::vector<std::string>{"NEW", "NEW_OTHER", "NEW_WITH_DEFECTS", "USED_EXCELLENT", "USED_VERY_GOOD",
                                        "USED_GOOD", "USED_ACCEPTABLE", "FOR_PARTS_OR_NOT_WORKING", "OPEN_BOX",
                                        "CERTIFIED_REFURBISHED", "SELLER_REFURBISHED", "MANUFACTURER_REFURBISHED",
                                        "LIKE_NEW"}));
}

TEST(DraftWorkflowRuleBundlesTest, TheRunSetupJudgesFieldsByTheEditorsConditionRules)
{
    const auto defaults = Bundles::runSetupCategoryDefaultsDependencies();
    ListingEditorSnapshot card;
    card.categoryID = " 183454 ";
    EXPECT_EQ(defaults.rootConditionFieldTitle(card, {}), "Condition Type") << "a trading card category";
    EXPECT_EQ(defaults.rootConditionFieldTitle({}, {}), "Condition");
    EXPECT_TRUE(defaults.isTradingCardCategory("183454"));
    EXPECT_TRUE(defaults.isGenericConditionFieldName("Item Condition"));
    EXPECT_EQ(defaults.normalizeFieldKey("Item Condition"), "itemcondition");
    EXPECT_EQ(defaults.normalizeAllowedValues({" New ", "new", "", "Used"}), (std::vector<std::string>{"New", "Used"}));

    int availableCategoryReads = 0;
    const auto configuration = Bundles::runSetupConfigurationCoordinatorDependencies(
        {.availableCategories =
             [&] {
                 ++availableCategoryReads;
                 return std::vector<EbayCategoryOption>{{"20081", "Antiques > Lamps"}};
             },
         .resolveRunContextID = [](const std::string&, const std::string&) { return std::string("general"); },
         .normalizeFieldKey = [](std::string_view name) { return std::string(name); }});
    RunSetupDraftSnapshot snapshot;
    snapshot.preferredCategoryID = "20081";
    snapshot.preferredCategoryPath = "Antiques > Lamps";
    const auto selected = configuration.selectedCategory({}, snapshot, {{"20081", "Antiques > Lamps"}});
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->categoryID, "20081");
    configuration.buildConfiguration({.preset = {}, .snapshot = snapshot});
    EXPECT_EQ(availableCategoryReads, 1) << "the build reads the window's categories through the bundle it was given";
}

} // namespace
} // namespace quendral
