#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryDefaultsCoordinator.h"

#include <gtest/gtest.h>

#include "RunSetupTestFixtures.h"

namespace quendral {
namespace {

using namespace run_setup_test;
namespace Defaults = RunSetupCategoryDefaultsCoordinator;

std::vector<std::string> names(const std::vector<RunSetupResolvedFieldDefinition>& definitions)
{
    std::vector<std::string> result;
    for (const auto& definition : definitions) result.push_back(definition.fieldName);
    return result;
}

TEST(RunSetupCategoryDefaultsTest, OffersConditionThenListedAspectsThenCountryOnceEach)
{
    const auto definitions = Defaults::resolvedFieldDefinitions({"15709", "Shoes", shoeMetadata(), {}},
                                                                categoryDefaultsDependencies());
    // The listed "Condition" is not offered again among the aspects; Brand is
    // required and recommended but offered once; the country comes last
    // although it is only optional.
    ASSERT_EQ(names(definitions), (std::vector<std::string>{"Condition", "Brand", "Color", "Country of Origin"}));
    EXPECT_EQ(definitions[0], (RunSetupResolvedFieldDefinition{"Condition", "Choose a condition", {"New", "Used"}}));
    EXPECT_EQ(definitions[1].placeholder, "Choose a brand");
    EXPECT_EQ(definitions[1].allowedValues, (std::vector<std::string>{"Nike", "Adidas", "Puma"}));
    EXPECT_EQ(Defaults::metadataStatusMessage({"15709", "Shoes", shoeMetadata(), {}}, categoryDefaultsDependencies()),
              std::nullopt);
}

TEST(RunSetupCategoryDefaultsTest, FieldsWithoutAllowedValuesAreNotOffered)
{
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Model", "  ", "Style"};
    metadata.fieldMetadataByNormalizedName = {{"model", aspect("Model", {})}, {"style", aspect("Style", {" ", ""})}};
    const auto definitions = Defaults::resolvedFieldDefinitions({"1", "Things", metadata, {}},
                                                                categoryDefaultsDependencies());
    EXPECT_TRUE(definitions.empty());
    EXPECT_EQ(Defaults::metadataStatusMessage({"1", "Things", metadata, {}}, categoryDefaultsDependencies()),
              std::string(Defaults::noDefaultsMessage));
    EXPECT_EQ(Defaults::metadataStatusMessage({"1", "Things", {}, {}}, categoryDefaultsDependencies()),
              std::string(Defaults::noDefaultsMessage));
}

TEST(RunSetupCategoryDefaultsTest, AnEmptyAnswerSaysWhenEbayCouldNotBeAsked)
{
    DraftCategoryEditMetadata nothingListed;
    nothingListed.requiredFieldNames = {"Model"};
    const struct {
        const char* name;
        DraftCategoryEditMetadata metadata;
        bool couldAskEbay;
        std::optional<std::string> message;
    } cases[] = {
        {"eBay asked, nothing offered", nothingListed, true, std::string(Defaults::noDefaultsMessage)},
        {"not connected, nothing stored", {}, false, std::string(Defaults::ebayNotConnectedMessage)},
        {"not connected, a stored entry offers nothing", nothingListed, false,
         std::string(Defaults::ebayNotConnectedMessage)},
        {"not connected, the stored catalog offers fields", shoeMetadata(), false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Defaults::metadataStatusMessage({.categoryID = "1",
                                                   .categoryPath = "Things",
                                                   .categoryMetadata = c.metadata,
                                                   .couldAskEbay = c.couldAskEbay},
                                                  categoryDefaultsDependencies()),
                  c.message);
    }
    EXPECT_EQ(std::string(Defaults::ebayNotConnectedMessage),
              "eBay is not connected, so this category's taxonomy-list defaults could not be looked up. Connect "
              "your eBay account in Profile to load them.");
}

TEST(RunSetupCategoryDefaultsTest, TradingCardsOfferGradedOrUngradedAndTheGradeOfAGradedCard)
{
    const std::string id(tradingCardCategoryID);
    const auto ungraded = Defaults::resolvedFieldDefinitions({" " + id + " ", "Cards", {}, {}},
                                                             categoryDefaultsDependencies());
    ASSERT_EQ(names(ungraded), std::vector<std::string>{"Condition"});
    EXPECT_EQ(ungraded[0].allowedValues, (std::vector<std::string>{"Graded", "Ungraded"}));

    // The condition value, read from the "Condition" field, shows the condition-driven field.
    const auto graded = Defaults::resolvedFieldDefinitions({id, "Cards", {}, {{"condition", " Graded "}}},
                                                           categoryDefaultsDependencies());
    EXPECT_EQ(names(graded), (std::vector<std::string>{"Condition", "Grade"}));
}

TEST(RunSetupCategoryDefaultsTest, ReconcilingKeepsOfferedFieldsAndFillsSingleValuedOnes)
{
    const RunSetupFieldState state{{{"brand", "Nike"}, {"Material", "Leather"}}, {"Sole", "Country of Origin"}};
    const auto reconciled = Defaults::reconciledFieldState({state, "15709", "Shoes", shoeMetadata()},
                                                           categoryDefaultsDependencies());
    // Values of fields the category does not offer go, names are kept as they
    // were, and the single-valued Color is filled in.
    EXPECT_EQ(reconciled, (RunSetupFieldState{{{"brand", "Nike"}, {"Color", "Black"}}, {"Country of Origin"}}));

    // Neither a cleared field nor one with a value is filled.
    const RunSetupFieldState clearedColor{{}, {"color"}};
    EXPECT_EQ(Defaults::reconciledFieldState({clearedColor, "15709", "Shoes", shoeMetadata()},
                                             categoryDefaultsDependencies()),
              clearedColor);
    const RunSetupFieldState ownColor{{{"COLOR", "Red"}}, {}};
    EXPECT_EQ(
        Defaults::reconciledFieldState({ownColor, "15709", "Shoes", shoeMetadata()}, categoryDefaultsDependencies()),
        ownColor);
}

TEST(RunSetupCategoryDefaultsTest, ReconcilingFollowsFieldsThatTheConditionReveals)
{
    DraftCategoryEditMetadata metadata = shoeMetadata();
    metadata.allowedConditionValues = {"Mint"};
    // The single condition value is filled, which reveals "Mint Seal" with a
    // single value, which a further pass fills too.
    const auto reconciled = Defaults::reconciledFieldState({{}, "15709", "Shoes", metadata},
                                                           categoryDefaultsDependencies());
    EXPECT_EQ(reconciled.fieldValuesByName,
              (std::map<std::string, std::string>{{"Color", "Black"}, {"Condition", "Mint"}, {"Mint Seal", "Yes"}}));
}

TEST(RunSetupCategoryDefaultsTest, ReconcilingStopsAfterEightPassesWhenTheRulesNeverSettle)
{
    auto dependencies = categoryDefaultsDependencies();
    int ruleCalls = 0;
    // A field that shows exactly while it has no value: filling it hides it, dropping it shows it.
    dependencies.conditionDrivenFieldRules = [&](const ListingEditorSnapshot& snapshot,
                                                 const DraftCategoryEditMetadata&) {
        ++ruleCalls;
        ConditionDrivenFieldRules rules;
        if (!snapshot.fieldValuesByName.contains("Flip")) {
            rules.orderedVisibleConditionFieldNames = {"flip"};
            rules.fieldMetadataByNormalizedName = {{"flip", aspect("Flip", {"On"})}};
        }
        return rules;
    };
    Defaults::reconciledFieldState({{}, "15709", "Shoes", shoeMetadata()}, dependencies);
    EXPECT_EQ(ruleCalls, Defaults::maximumReconciliationPasses);
}

TEST(RunSetupCategoryDefaultsTest, EmptyMetadataNeverClearsTheSellersValues)
{
    const RunSetupFieldState state{{{"Brand", "Nike"}, {"Color", "Red"}}, {"Size"}};
    EXPECT_EQ(Defaults::reconciledFieldState({state, "15709", "Shoes", {}}, categoryDefaultsDependencies()), state);
}

TEST(RunSetupCategoryDefaultsTest, RefreshPreparationByPresetAndSelection)
{
    const auto dependencies = categoryDefaultsDependencies();
    const EbayCategoryOption shoes{"15709", "Shoes"};
    using Preparation = Defaults::MetadataRefreshPreparation;

    EXPECT_EQ(Defaults::metadataRefreshPreparation(
                  {RunPresetDefinition::fastItemIdentification(), shoes, shoeMetadata(), {}}, dependencies),
              Preparation{});
    // The loading state shows only while the held metadata offers no field.
    EXPECT_EQ(Defaults::metadataRefreshPreparation(
                  {RunPresetDefinition::generalItemIdentification(), shoes, shoeMetadata(), {}}, dependencies),
              (Preparation{true, shoes, std::nullopt, false}));
    EXPECT_EQ(Defaults::metadataRefreshPreparation({RunPresetDefinition::generalItemIdentification(), shoes, {}, {}},
                                                   dependencies),
              (Preparation{true, shoes, std::nullopt, true}));
    EXPECT_EQ(
        Defaults::metadataRefreshPreparation({RunPresetDefinition::generalItemIdentification(), std::nullopt, {}, {}},
                                             dependencies),
        (Preparation{false, std::nullopt, std::string(RunSetupDraftCoordinator::categorySelectionPrompt), false}));
    EXPECT_EQ(Defaults::metadataRefreshPreparation({presetWithFixedCategory("15709", ""), std::nullopt, {}, {}},
                                                   dependencies),
              Preparation{});
}

} // namespace
} // namespace quendral
