#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeRebuildCoordinator.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral {
namespace {

using namespace DraftCategoryChangeRebuildCoordinator;
using Values = std::map<std::string, std::string>;

EbayCategoryAspectMetadata rebuildAspect(const std::string& name, const std::string& mode = "FREE_TEXT",
                                         std::vector<std::string> allowed = {})
{
    EbayCategoryAspectMetadata aspect;
    aspect.fieldName = name;
    aspect.aspectMode = mode;
    aspect.allowedValues = std::move(allowed);
    return aspect;
}

/// Fakes of the field resolution and the model, with what reached them.
struct DraftCategoryChangeRebuildTest : ::testing::Test {
    DraftCategoryFieldResolution resolution;
    std::string apiKey = "sk-test";
    std::optional<LLMOperationResult<Values>> modelAnswer;
    bool modelFails = false;
    std::vector<FieldFill> modelInputs;
    std::vector<RunUsageReport> reports;
    std::vector<std::string> resolvedFor;
    Date now = date::fromUnixSeconds(1'800'000'000);

    Request request;

    DraftCategoryChangeRebuildTest()
    {
        resolution.requirements.requiredFieldNames = {"Brand", "Item Type", " brand "};
        resolution.requirements.recommendedFieldNames = {"Material"};
        resolution.requirements.optionalFieldNames = {"Style"};
        resolution.requirements.fieldMetadata = {rebuildAspect("Brand"), rebuildAspect("Item Type"),
                                                 rebuildAspect("Material", "SELECTION_ONLY", {"Brass", "Glass"}),
                                                 rebuildAspect("Style")};
        request.currentSnapshot.title = "Brass Desk Lamp";
        request.currentSnapshot.sku = "LAMP-1";
        request.currentSnapshot.listPrice = "24.99";
        request.currentSnapshot.categoryID = "112581";
        request.currentSnapshot.categoryPath = "Home > Lamps";
        request.currentSnapshot.ebayMappingReferenceID = "map-1";
        request.currentSnapshot.condition = "Used";
        request.currentSnapshot.conditionDescription = "Light wear.";
        request.currentSnapshot.identifierType = "UPC";
        request.currentSnapshot.lockedFieldKeys = {"brand"};
        request.currentSnapshot.description = "A solid brass lamp.";
        request.selectedCategory = {"20081", "Antiques > Lamps"};
        request.identifiedItem = "Brass lamp";
        request.imageURLs = {Url::fromFilePath("/photos/a.jpg"), Url::fromFilePath("/photos/b.jpg")};
    }

    Dependencies dependencies()
    {
        return {
            .resolveCategoryOption =
                [](const EbayCategoryOption& option) {
                    if (option.categoryID.empty() && option.categoryPath == "Antiques > Lamps") {
                        return EbayCategoryOption{"20081", "Antiques > Lamps"};
                    }
                    return option;
                },
            .sellerMarketplaceID = [] { return std::string("EBAY_US"); },
            .resolveFieldResolution =
                [this](const std::string& id, const std::string& path, const std::string& marketplace) {
                    resolvedFor = {id, path, marketplace};
                    return resolution;
                },
            .modelContext =
                [this](const std::optional<LLMProvider>&) {
                    ModelContext context;
                    context.configuration.apiKey = apiKey;
                    context.configuration.apiModelName = "gpt-5.2";
                    context.additionalInstructions = "Mind the patina.";
                    return context;
                },
            .inferFieldValues =
                [this](const ResolvedLLMConfiguration&, const FieldFill& input) {
                    modelInputs.push_back(input);
                    if (modelFails) throw OpenAIItemIdentifierError::requestFailed(500, "overloaded");
                    return modelAnswer.value_or(LLMOperationResult<Values>{});
                },
            .now = [this] { return now; },
            .estimatePricing = [](LLMProvider, const std::string&,
                                  const std::vector<LLMBillableUsageRecord>&) { return AIPricingEstimate{}; },
            .storeRunUsageReport = [this](const RunUsageReport& report) { reports.push_back(report); },
        };
    }

    ListingEditorSnapshot rebuilt() { return rebuild(request, dependencies()).snapshot; }
};

TEST_F(DraftCategoryChangeRebuildTest, OldValuesAreCarriedByExactNameThenByFieldKey)
{
    request.currentSnapshot.fieldValuesByName = {
        {"Brand", " Acme "},               // exact name
        {"item_type", "Desk Lamp"},        // by field key
        {"Material", "Bronze"},            // exact name, refused by the aspect: kept as typed, no fallback by key
        {"MATERIAL", "Brass"},             // a value of its own: kept beside it, the pair named
        {"Title", "not an item specific"}, // excluded key
        {"Style ", "  "},                  // blank
        {"__ebay_allow_offers", " true "}, // publish value kept
        {"__ebay_currency", "  "},         // blank publish value dropped
        {"Professional Grader", " PSA "},  // condition support: kept outside the lists
        {"Item Condition", "Used"},        // not condition support
        {"Shade Color ", " Green "},       // the new category has no such field: kept as a custom one
        {"shade color", "green"},          // the same field key and value: adds nothing
        {"shade-color", "Olive"},          // the same field key with a value of its own: kept (another name to eBay)
    };
    apiKey.clear();

    const DraftCategoryRebuildResult result = rebuild(request, dependencies());
    const ListingEditorSnapshot& s = result.snapshot;
    EXPECT_EQ(s.fieldValuesByName, (Values{{"Brand", "Acme"},
                                           {"Item Type", "Desk Lamp"},
                                           {"MATERIAL", "Brass"},
                                           {"Material", "Bronze"},
                                           {"Professional Grader", "PSA"},
                                           {"Shade Color", "Green"},
                                           {"__ebay_allow_offers", "true"},
                                           {"shade-color", "Olive"}}));
    EXPECT_EQ(result.keptCustomItemSpecificNames, (std::vector<std::string>{"Shade Color", "shade-color"}));
    EXPECT_EQ(result.keptValuesEbayRefuses,
              (std::vector<std::string>{
                  "Field 'Material' uses 'Bronze', but this category only allows: Brass, Glass.",
                  "Item specifics 'MATERIAL' and 'Material' are one name to eBay, which takes each name once. Keep one "
                  "and save again."}));
    EXPECT_EQ(s.requiredFieldNames, (std::vector<std::string>{"Brand", "Item Type"}));
    EXPECT_EQ(s.recommendedFieldNames, (std::vector<std::string>{"Material"}));
    EXPECT_EQ(s.optionalFieldNames, (std::vector<std::string>{"Style", "Shade Color"}))
        << "where the custom item specific sheet keeps one";
    EXPECT_EQ(resolvedFor, (std::vector<std::string>{"20081", "Antiques > Lamps", "EBAY_US"}));
    EXPECT_TRUE(modelInputs.empty()) << "no key: the model is not asked";
    EXPECT_TRUE(reports.empty());

    EXPECT_EQ(s.categoryID, "20081");
    EXPECT_EQ(s.categoryPath, "Antiques > Lamps");
    EXPECT_EQ(s.ebayMappingReferenceID, "") << "another category clears the mapping reference";
    EXPECT_EQ(s.title, "Brass Desk Lamp");
    EXPECT_EQ(s.sku, "LAMP-1");
    EXPECT_EQ(s.listPrice, "24.99");
    EXPECT_EQ(s.conditionDescription, "Light wear.");
    EXPECT_EQ(s.identifierType, "UPC");
    EXPECT_EQ(s.lockedFieldKeys, (std::vector<std::string>{"brand"}));
    EXPECT_EQ(s.description, "A solid brass lamp.");
    EXPECT_EQ(s.condition, "Used");
}

TEST_F(DraftCategoryChangeRebuildTest, TheProductIdentifierAndProductIDGetFieldsOfTheirOwn)
{
    struct Case {
        std::string detected;
        std::string expectedField;
        std::string expectedValue;
    };
    apiKey.clear();
    for (const Case& c : {Case{"0 12345 67890 5", "UPC", "012345678905"},
                          Case{"4006381333931", "GTIN", "4006381333931"}, Case{"invalid", "", ""}}) {
        SCOPED_TRACE(c.detected);
        request.currentSnapshot.identifierType.clear();
        request.runResult.extractedIdentifierValue = c.detected;
        request.runResult.ebayResolvedEPID = " 2254 ";
        const ListingEditorSnapshot s = rebuilt();
        if (c.expectedField.empty()) {
            EXPECT_FALSE(s.fieldValuesByName.contains("UPC"));
            EXPECT_FALSE(s.fieldValuesByName.contains("GTIN"));
            EXPECT_EQ(s.optionalFieldNames, (std::vector<std::string>{"Style"}));
        } else {
            EXPECT_EQ(s.fieldValuesByName.at(c.expectedField), c.expectedValue);
            EXPECT_EQ(s.optionalFieldNames, (std::vector<std::string>{"Style", c.expectedField}));
        }
        EXPECT_EQ(s.fieldValuesByName.at("EPID"), "2254") << "in no name list";
    }

    resolution.requirements.requiredFieldNames.push_back("UPC");
    request.runResult.extractedIdentifierValue = "012345678905";
    EXPECT_EQ(rebuilt().fieldValuesByName.at("UPC"), "012345678905") << "the category's own identifier field";
}

TEST_F(DraftCategoryChangeRebuildTest, TheModelFillsOnlyBlankFieldsTheCategoryNames)
{
    request.currentSnapshot.fieldValuesByName = {{"Brand", "Acme"}};
    request.currentSnapshot.description = " ";
    LLMTokenUsage usage;
    usage.inputTokens = 900;
    usage.outputTokens = 40;
    usage.totalTokens = 940;
    modelAnswer = LLMOperationResult<Values>{{{"Brand", "Other"},
                                              {"Item Type", "Desk Lamp"},
                                              {"Material", "brass"},
                                              {"Style", "  "},
                                              {"Finish", "Polished"},
                                              {"description", "A brass lamp with a green shade."}},
                                             usage};
    now = date::fromUnixSeconds(1'800'000'100);

    const ListingEditorSnapshot s = rebuilt();
    ASSERT_EQ(modelInputs.size(), 1u);
    const auto& asked = modelInputs[0];
    EXPECT_EQ(asked.targetFieldNames, (std::vector<std::string>{"Item Type", "Material", "Style", "Description"}));
    EXPECT_EQ(asked.lockedFieldValuesByFieldName, (Values{{"Brand", "Acme"}}));
    EXPECT_EQ(asked.additionalContextInstructions, "Mind the patina.");
    EXPECT_EQ(asked.titleHint, "Brass Desk Lamp");
    EXPECT_EQ(asked.itemNameHint, "Brass lamp");
    EXPECT_EQ(asked.imageURLs.size(), 2u);

    EXPECT_EQ(s.fieldValuesByName, (Values{{"Brand", "Acme"}, {"Item Type", "Desk Lamp"}, {"Material", "Brass"}}));
    EXPECT_TRUE(s.description.starts_with("A brass lamp with a green shade.")) << s.description;
    EXPECT_TRUE(s.description.ends_with("See pictures for exact condition.")) << s.description;

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].usageArea, AIUsageArea::savedDrafts);
    EXPECT_EQ(reports[0].runTypeID, "category-change-fill");
    EXPECT_EQ(reports[0].runTypeName, "Change Category");
    EXPECT_EQ(reports[0].modelName, "gpt-5.2");
    ASSERT_EQ(reports[0].items.size(), 1u);
    EXPECT_EQ(reports[0].items[0].itemName, "Brass Desk Lamp");
    EXPECT_EQ(reports[0].items[0].attachedImageCount, 2);

    request.currentSnapshot.description = "The seller's own words.";
    EXPECT_EQ(rebuilt().description, "The seller's own words.") << "a description stays; the answer's is ignored";
}

TEST_F(DraftCategoryChangeRebuildTest, AFailedOrSkippedModelCallLeavesTheCarriedValues)
{
    request.currentSnapshot.fieldValuesByName = {{"Brand", "Acme"}};
    modelFails = true;
    ListingEditorSnapshot s = rebuilt();
    EXPECT_EQ(modelInputs.size(), 1u);
    EXPECT_EQ(s.fieldValuesByName, (Values{{"Brand", "Acme"}}));
    EXPECT_TRUE(reports.empty()) << "no report without an answer";

    modelFails = false;
    modelAnswer = LLMOperationResult<Values>{{{"Item Type", "Desk Lamp"}}, std::nullopt};
    s = rebuilt();
    EXPECT_EQ(s.fieldValuesByName.at("Item Type"), "Desk Lamp");
    EXPECT_TRUE(reports.empty()) << "an answer without usage reports nothing";

    request.imageURLs.clear();
    rebuilt();
    EXPECT_EQ(modelInputs.size(), 2u) << "no photos: not asked";
}

TEST_F(DraftCategoryChangeRebuildTest, TheConditionFollowsTheNewCategorysPolicy)
{
    apiKey.clear();
    request.currentSnapshot.fieldValuesByName = {{"__ebay_condition_enum", "USED_EXCELLENT"}};
    resolution.itemConditionRequired = false;
    ListingEditorSnapshot s = rebuilt();
    EXPECT_EQ(s.condition, "") << "a category without conditions takes none";
    EXPECT_FALSE(s.fieldValuesByName.contains("__ebay_condition_enum"));

    resolution.itemConditionRequired.reset();
    s = rebuilt();
    EXPECT_EQ(s.condition, "Used");
    EXPECT_EQ(s.fieldValuesByName.at("__ebay_condition_enum"), "USED_EXCELLENT");

    resolution.itemConditionRequired = true;
    resolution.conditionMetadata = {{.conditionID = "1000", .conditionDescription = "New"},
                                    {.conditionID = "3000", .conditionDescription = "Used"}};
    resolution.requirements.requiredFieldNames.push_back("Condition");
    request.currentSnapshot.condition = "used";
    s = rebuilt();
    EXPECT_EQ(s.condition, "Used");
    EXPECT_EQ(s.fieldValuesByName.at("Condition"), "Used") << "the condition field holds the settled value";
}

TEST_F(DraftCategoryChangeRebuildTest, TheCategoryIsCompletedLocallyAndChecked)
{
    apiKey.clear();
    request.selectedCategory = {"", "Antiques > Lamps"};
    EXPECT_EQ(rebuilt().categoryID, "20081") << "a blank id is completed from the stored path";

    request.selectedCategory = {" 112581 ", "Home > Lamps"};
    request.currentSnapshot.categoryID = "112581";
    EXPECT_EQ(rebuilt().ebayMappingReferenceID, "map-1") << "the same category keeps its mapping reference";

    for (const auto& [option, message] : std::vector<std::pair<EbayCategoryOption, std::string>>{
             {{" ", " "}, "Selected category is missing a category ID."},
             {{"555", " "}, "Selected category path is empty."}}) {
        request.selectedCategory = option;
        resolvedFor.clear();
        try {
            rebuilt();
            ADD_FAILURE() << "expected " << message;
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.statusCode(), -1);
            EXPECT_EQ(error.message(), message);
        }
        EXPECT_TRUE(resolvedFor.empty()) << "nothing else happens";
    }
}

} // namespace
} // namespace quendral
