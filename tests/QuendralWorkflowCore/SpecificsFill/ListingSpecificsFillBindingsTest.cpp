#include "QuendralWorkflowCore/SpecificsFill/ListingSpecificsFillBindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"

namespace quendral {
namespace {

namespace Bindings = ListingSpecificsFillBindings;
namespace Fill = ListingSpecificsFillCoordinator;
using Fields = std::map<std::string, std::string>;
using Lines = std::vector<std::string>;

DraftCategoryEditMetadata metadataDefining(const std::vector<std::string>& aspectNames)
{
    DraftCategoryEditMetadata metadata;
    for (const std::string& name : aspectNames) {
        metadata.fieldMetadataByNormalizedName[normalizedListingFieldKey(name)] = {.fieldName = name};
    }
    return metadata;
}

TEST(ListingSpecificsFillBindingsTest, OnlyFieldsTheCategoryLacksAndTheListingDoesNotOwnAreCustomAspects)
{
    // Even a category that defines the listing's own fields keeps them out.
    const DraftCategoryEditMetadata definesEverything = metadataDefining(
        {"Sku", "Custom Label (SKU)", "List Price", "UPC", "Card Condition", "Signed By", "Material"});
    const DraftCategoryEditMetadata definesNothing;
    struct Case {
        const char* name;
        bool customWithoutMetadata;
    };
    const Case cases[] = {
        {"Sku", false},
        {"Custom Label (SKU)", false},
        {"List Price", false},
        {"Suggested List Price", false},
        {"Category Path", false},
        {"eBay Marketplace ID", false}, // a reserved publish setting by key
        {"__ebay_allow_offers", false},
        {"UPC", false},
        {"ISBN-13", false},
        {"Item Condition", false},
        {"Condition Type", false},
        {"Card Condition", false},
        {"Professional Grader", false},
        {" - ", false},
        {"Signed By", true},
        {"Material", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bindings::isCustomAspectFieldName(c.name, definesNothing), c.customWithoutMetadata) << c.name;
        EXPECT_FALSE(Bindings::isCustomAspectFieldName(c.name, definesEverything)) << c.name;
    }
    EXPECT_FALSE(Bindings::isCustomAspectFieldName("signed-by", definesEverything)) << "matched by key";
}

TEST(ListingSpecificsFillBindingsTest, StoredFieldValueSkipsBlankMatchesAndTrims)
{
    struct Case {
        const char* label;
        Fields values;
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"exact name", {{"Brand", " Marx "}}, "Brand", "Marx"},
        {"key with a trailing space", {{"Brand ", "  Marx  "}}, "Brand", "Marx"},
        {"blank exact entry skipped", {{"Brand", "   "}, {"BRAND", "Marx"}}, "Brand", "Marx"},
        {"every match blank", {{"Brand", ""}, {"brand", " \n"}}, "Brand", ""},
        {"first by map order", {{"Main-Color", "Red"}, {"main color", "Blue"}}, "Main Color", "Red"},
        {"missing", {{"Type", "Lamp"}}, "Brand", ""},
        {"no key", {{"-", "value"}}, "-", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Bindings::ebayStoredFieldValue(c.field, c.values), c.expected) << c.label;
}

TEST(ListingSpecificsFillBindingsTest, SnapshotFieldValueReadsFixedFieldsConditionIdentifierThenSpecifics)
{
    ListingEditorSnapshot snapshot;
    snapshot.title = "  Tin Robot ";
    snapshot.condition = "";
    snapshot.identifierValue = " 012345678905 ";
    snapshot.fieldValuesByName = {
        {"__ebay_condition_enum", " USED_GOOD "}, {"Brand ", " Marx "}, {"Type", " "}, {"EAN", "400"}};

    struct Case {
        const char* field;
        const char* expected;
    };
    const Case cases[] = {
        {"Item Title", "Tin Robot"},
        {"Condition Type", "USED_GOOD"}, // the stored enum while the condition text is empty
        {"Condition", "USED_GOOD"},
        {"UPC", "012345678905"},
        {"EAN", "012345678905"}, // the listing's identifier comes before a stored value
        {"Brand", "Marx"},
        {"Type", ""},
        {"Colour", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bindings::ebaySnapshotFieldValue(c.field, snapshot, nullptr), c.expected) << c.field;
    }

    // The editor's condition: the stored enum, else the condition text, else
    // the specialised condition the card fields point to.
    ListingEditorSnapshot card;
    card.fieldValuesByName = {{"Graded", "No"}};
    DraftCategoryEditMetadata cards;
    cards.conditionMetadata = {{.conditionID = "2750", .conditionDescription = "Graded"},
                               {.conditionID = "4000", .conditionDescription = "Ungraded"}};
    EXPECT_EQ(Bindings::resolvedEditorConditionFieldValueForFill(card, nullptr), "");
    EXPECT_EQ(Bindings::resolvedEditorConditionFieldValueForFill(card, &cards), "Ungraded");
    EXPECT_EQ(Bindings::ebaySnapshotFieldValue("Condition Type", card, &cards), "Ungraded");
    card.condition = " Used ";
    EXPECT_EQ(Bindings::resolvedEditorConditionFieldValueForFill(card, &cards), "Used");
}

TEST(ListingSpecificsFillBindingsTest, ConditionSynchronisationChangesOnlyTheFirstRootAndGradedFields)
{
    struct Case {
        const char* label;
        Fields values;
        Lines fieldNames;
        const char* condition;
        Fields expected;
    };
    const Case cases[] = {
        {"ungraded",
         {{"Graded", "Yes"}, {"Brand", "Topps"}},
         {"Condition", "Graded"},
         " Ungraded ",
         {{"Condition", "Ungraded"}, {"Graded", "No"}, {"Brand", "Topps"}}},
        {"graded", {{"Graded", ""}}, {"Condition"}, "Graded", {{"Condition", "Graded"}, {"Graded", "Yes"}}},
        {"empty condition removes the root field and leaves Graded",
         {{"Condition", "Used"}, {"Graded", "Yes"}},
         {},
         "  ",
         {{"Graded", "Yes"}}},
        {"other conditions leave Graded",
         {{"Graded", "Yes"}},
         {"Condition"},
         "Used",
         {{"Condition", "Used"}, {"Graded", "Yes"}}},
        {"the map's names come before the given ones",
         {{"Item Condition", ""}},
         {"Condition"},
         "New",
         {{"Item Condition", "New"}}},
        {"condition type is a root field", {}, {"Condition Type", "Condition"}, "New", {{"Condition Type", "New"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Bindings::synchronizedConditionFieldValuesForFill(c.values, c.fieldNames, c.condition), c.expected)
            << c.label;
    }
}

TEST(ListingSpecificsFillBindingsTest, ConfigurationNamesTheProviderAndItsKey)
{
    struct Case {
        LLMProvider provider;
        const char* providerName;
        const char* keyName;
    };
    const Case cases[] = {
        {LLMProvider::openAI, "ChatGPT (OpenAI)", "OpenAI API Key"},
        {LLMProvider::google, "Gemini (Google)", "Google API Key"},
        {LLMProvider::anthropic, "Claude (Anthropic)", "Anthropic API Key"},
        {LLMProvider::moonshot, "Kimi K3 (Moonshot)", "Moonshot API Key"},
    };
    for (const Case& c : cases) {
        ResolvedLLMConfiguration resolved;
        resolved.provider = c.provider;
        resolved.apiKey = "key";
        resolved.apiModelName = "model-x";
        resolved.modelDisplayName = "Model X";
        resolved.fastIdentificationMode = FastIdentificationMode::economy;
        EXPECT_EQ(Bindings::llmConfiguration(resolved), (Fill::LLMConfiguration{.provider = c.provider,
                                                                                .providerDisplayName = c.providerName,
                                                                                .apiModelName = "model-x",
                                                                                .modelDisplayName = "Model X",
                                                                                .apiKey = "key",
                                                                                .apiKeyDisplayName = c.keyName}));
    }
}

TEST(ListingSpecificsFillBindingsTest, BoundRulesAskOnlyForBlankCategoryFieldsAndAlignTheConditionFields)
{
    Fill::Dependencies dependencies;
    Bindings::bindFieldRules(dependencies);
    DraftCategoryEditMetadata metadata = metadataDefining({"Brand", "Graded", "Year"});
    metadata.conditionMetadata = {{.conditionID = "2750", .conditionDescription = "Graded"},
                                  {.conditionID = "4000", .conditionDescription = "Ungraded"}};
    Fill::FieldInferenceRequest asked;
    dependencies.resolvedLLMConfiguration = [](std::optional<LLMProvider>) {
        return Fill::LLMConfiguration{.providerDisplayName = "ChatGPT (OpenAI)", .apiModelName = "m", .apiKey = "k"};
    };
    dependencies.fallbackMarketplaceID = [](EbayEnvironment) { return std::string("EBAY_US"); };
    dependencies.resolveCategoryMetadata = [&](const std::string&, const std::string&, const std::string&) {
        return metadata;
    };
    dependencies.inferFieldValues = [&](const Fill::FieldInferenceRequest& request) {
        asked = request;
        return LLMOperationResult<Fields>{
            {{"Condition", "Ungraded"}, {"Year", " 1987 "}, {"Signed By", "Nobody"}, {"Brand", "Fleer"}}, {}};
    };
    dependencies.now = [] { return date::fromUnixSeconds(1'800'000'000); };

    ListingEditorSnapshot snapshot;
    snapshot.title = "Basketball card";
    snapshot.categoryID = "261328";
    snapshot.requiredFieldNames = {"Brand", "Condition", "Sku"};
    snapshot.recommendedFieldNames = {"Graded", "Year", "brand"};
    snapshot.optionalFieldNames = {"Signed By", "Description"};
    snapshot.fieldValuesByName = {{"brand ", "Topps"}, {"Graded", "Yes"}};
    Lines log;
    const Fill::Response response = Fill::fill(
        {.snapshot = snapshot, .imageFileURLs = {Url::fromFilePath("/photos/front.jpg")}}, dependencies,
        [&log](const std::string& line) { log.push_back(line); });

    EXPECT_EQ(asked.targetFieldNames, (Lines{"Condition", "Sku", "Year"}))
        << "Brand is set under another spelling; Signed By is the seller's own; Description is never asked";
    EXPECT_EQ(response.result.snapshot.condition, "Ungraded");
    EXPECT_EQ(response.result.snapshot.fieldValuesByName,
              (Fields{{"brand ", "Topps"}, {"Condition", "Ungraded"}, {"Graded", "No"}, {"Year", "1987"}}));
    EXPECT_EQ(response.result.updatedFieldNames, (Lines{"Condition", "Year"}));
    EXPECT_NE(std::find(log.begin(), log.end(), "AI Photo Count: 1"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "AI Photos: front.jpg"), log.end());
}

} // namespace
} // namespace quendral
