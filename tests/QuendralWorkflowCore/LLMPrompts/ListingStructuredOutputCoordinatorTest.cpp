#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

namespace S = ListingStructuredOutputCoordinator;

Json encoded(const LLMJSONSchema& schema) { return Json(schema); }

TEST(ListingStructuredOutputCoordinatorTest, SchemaEncodingWritesAllKeys)
{
    EXPECT_EQ(encoded(LLMJSONSchema::string()), Json::parse(R"({"type":"string"})"));
    EXPECT_EQ(encoded(LLMJSONSchema::stringEnum({"a", ""})), Json::parse(R"({"type":"string","enum":["a",""]})"));
    EXPECT_EQ(encoded(LLMJSONSchema::object({}, {}, false)),
              Json::parse(R"({"type":"object","properties":{},"required":[],"additionalProperties":false})"));
    const LLMJSONSchema nested = LLMJSONSchema::object(
        {{"inner", LLMJSONSchema::object({{"x", LLMJSONSchema::string()}}, {"x", "x"}, true)}}, {"inner"}, false);
    EXPECT_EQ(encoded(nested), Json::parse(R"({"type":"object","additionalProperties":false,"required":["inner"],
        "properties":{"inner":{"type":"object","properties":{"x":{"type":"string"}},"required":["x","x"],
        "additionalProperties":true}}})"));
}

TEST(ListingStructuredOutputCoordinatorTest, ItemIdentificationContract)
{
    const LLMStructuredOutputContract& contract = S::itemIdentificationContract();
    EXPECT_EQ(&contract, &S::itemIdentificationContract());
    EXPECT_EQ(contract.name, "quendral_item_identification");
    EXPECT_EQ(contract.description, "Item identification fields used to search eBay and draft a listing.");
    EXPECT_EQ(encoded(contract.schema), Json::parse(R"({
        "type": "object", "additionalProperties": false,
        "required": ["item_name","ebay_search_term","ebay_catalog_search_term","ebay_title_suggestion",
                     "fallback_shipping_included_price","identifier_type","identifier_value","upc","product_variant",
                     "visible_measurement","measurement_confidence","confidence","notes"],
        "properties": {
            "item_name": {"type":"string"}, "ebay_search_term": {"type":"string"},
            "ebay_catalog_search_term": {"type":"string"}, "ebay_title_suggestion": {"type":"string"},
            "fallback_shipping_included_price": {"type":"string"},
            "identifier_type": {"type":"string","enum":["upc","gtin","isbn","none",""]},
            "identifier_value": {"type":"string"}, "upc": {"type":"string"},
            "product_variant": {"type":"string","enum":["sealed","complete","incomplete","parts","standard","unknown"]},
            "visible_measurement": {"type":"string"},
            "measurement_confidence": {"type":"string","enum":["high","medium","low"]},
            "confidence": {"type":"string","enum":["high","medium","low"]},
            "notes": {"type":"string"}}})"));
}

TEST(ListingStructuredOutputCoordinatorTest, FastIdentificationAddsThePricingKeys)
{
    const LLMStructuredOutputContract& contract = S::fastIdentificationContract();
    EXPECT_EQ(contract.name, "quendral_fast_identification");
    EXPECT_EQ(contract.description, "Fast item identification and rough price range.");
    const Json schema = encoded(contract.schema);
    EXPECT_EQ(schema["required"].size(), 16u);
    EXPECT_EQ(schema["required"][13], "estimated_price_low");
    EXPECT_EQ(schema["required"][15], "pricing_condition");
    EXPECT_EQ(schema["properties"]["pricing_condition"],
              Json::parse(R"({"type":"string","enum":["new","used","graded","ungraded","unknown"]})"));
    EXPECT_EQ(schema["properties"]["estimated_price_high"], Json::parse(R"({"type":"string"})"));
}

TEST(ListingStructuredOutputCoordinatorTest, RowDependentContracts)
{
    EXPECT_EQ(encoded(S::fieldValueExtractionContract({}).schema), Json::parse(R"({"type":"object",
        "properties":{"field_values":{"type":"object","properties":{},"required":[],"additionalProperties":false}},
        "required":["field_values"],"additionalProperties":false})"));
    const LLMStructuredOutputContract fields = S::fieldValueExtractionContract({"Brand", "Color", "Brand"});
    EXPECT_EQ(fields.name, "quendral_field_values");
    EXPECT_EQ(fields.description, "Listing field values extracted from item images and run context.");
    const Json fieldValues = encoded(fields.schema)["properties"]["field_values"];
    EXPECT_EQ(fieldValues["properties"].size(), 2u);
    EXPECT_EQ(fieldValues["required"], Json::parse(R"(["Brand","Color","Brand"])"));

    const LLMStructuredOutputContract preset = S::presetCategoryAnalysisContract({"Brand"});
    EXPECT_EQ(preset.name, "quendral_preset_category_analysis");
    EXPECT_EQ(preset.description, "Item identification plus category-specific field values.");
    const Json presetSchema = encoded(preset.schema);
    EXPECT_EQ(presetSchema["required"], Json::parse(R"(["identification","field_values"])"));
    EXPECT_EQ(presetSchema["properties"]["identification"], encoded(S::itemIdentificationContract().schema));

    const LLMStructuredOutputContract category = S::categorySelectionContract({});
    EXPECT_EQ(category.name, "quendral_category_selection");
    EXPECT_EQ(category.description, "The single best matching eBay category from the provided candidates.");
    EXPECT_EQ(encoded(category.schema), Json::parse(R"({"type":"object","additionalProperties":false,
        "required":["category_path","confidence","notes"],
        "properties":{"category_path":{"type":"string","enum":[]},
                      "confidence":{"type":"string","enum":["high","medium","low"]},"notes":{"type":"string"}}})"));

    const LLMStructuredOutputContract& text = S::listingTextRefinementContract();
    EXPECT_EQ(text.name, "quendral_listing_text_refinement");
    EXPECT_EQ(text.description,
              "Category-aware final eBay listing title, search text, and seller-authored description.");
    EXPECT_EQ(encoded(text.schema)["required"], Json::parse(R"(["ebay_title_suggestion","ebay_search_term",
        "ebay_catalog_search_term","ebay_listing_description"])"));
}

/// A complete, valid identification object with one key replaced or removed.
std::string identification(const std::string& key = "", const Json& value = nullptr, bool fast = false)
{
    Json object = {{"item_name", "Lamp"},
                   {"ebay_search_term", "lamp"},
                   {"ebay_catalog_search_term", "lamp"},
                   {"ebay_title_suggestion", "Lamp"},
                   {"fallback_shipping_included_price", "20.00"},
                   {"identifier_type", "none"},
                   {"identifier_value", ""},
                   {"upc", ""},
                   {"product_variant", "standard"},
                   {"visible_measurement", ""},
                   {"measurement_confidence", "low"},
                   {"confidence", "high"},
                   {"notes", ""}};
    if (fast) {
        object["estimated_price_low"] = "10.00";
        object["estimated_price_high"] = "20.00";
        object["pricing_condition"] = "used";
    }
    if (!key.empty()) {
        if (value.is_null())
            object.erase(key);
        else
            object[key] = value;
    }
    return object.dump();
}

TEST(ListingStructuredOutputCoordinatorTest, IdentificationValidators)
{
    EXPECT_EQ(S::itemIdentificationValidationError(identification()), std::nullopt);
    EXPECT_EQ(S::itemIdentificationValidationError("```json\n" + identification() + "\n```"), std::nullopt);
    EXPECT_EQ(S::itemIdentificationValidationError("I think it is a lamp."), "Response must be a JSON object.");
    EXPECT_EQ(S::itemIdentificationValidationError("{}"),
              "Response must include string values for: item_name, ebay_search_term, ebay_catalog_search_term, "
              "ebay_title_suggestion, fallback_shipping_included_price, identifier_type, identifier_value, upc, "
              "product_variant, visible_measurement, measurement_confidence, confidence, notes.");
    EXPECT_EQ(S::itemIdentificationValidationError(identification("upc", 12)),
              "Response must include string values for: upc.");
    EXPECT_EQ(S::itemIdentificationValidationError(identification("item_name", " \n")),
              "Response must include a non-empty item_name.");
    EXPECT_EQ(S::itemIdentificationValidationError(identification("identifier_type", "UPC ")), std::nullopt);
    EXPECT_EQ(S::itemIdentificationValidationError(identification("identifier_type", "")), std::nullopt);
    EXPECT_EQ(S::itemIdentificationValidationError(identification("identifier_type", "ean")),
              "identifier_type must match the requested schema.");
    EXPECT_EQ(S::itemIdentificationValidationError(identification("confidence", "very")),
              "confidence must match the requested schema.");
    EXPECT_EQ(S::itemIdentificationValidationError(identification("product_variant", "mint")), std::nullopt);

    EXPECT_EQ(S::fastIdentificationValidationError(identification("", nullptr, true)), std::nullopt);
    EXPECT_EQ(S::fastIdentificationValidationError(identification()),
              "Response must include string values for: estimated_price_low, estimated_price_high, pricing_condition.");
    Json bothWrong = Json::parse(identification("", nullptr, true));
    bothWrong["pricing_condition"] = "mint";
    bothWrong["product_variant"] = "mint";
    EXPECT_EQ(S::fastIdentificationValidationError(bothWrong.dump()),
              "pricing_condition must match the requested schema.");
    EXPECT_EQ(S::fastIdentificationValidationError(identification("product_variant", "mint", true)),
              "product_variant must match the requested schema.");
}

TEST(ListingStructuredOutputCoordinatorTest, FieldValueValidators)
{
    const std::vector<std::string> names = {"Brand", "Color", "Size"};
    EXPECT_EQ(S::fieldValuesValidationError(R"({"field_values":{"Brand":"","Color":"Red","Size":"M"}})", names),
              std::nullopt);
    EXPECT_EQ(S::fieldValuesValidationError(R"({"field_values":{"Color":3}})", names),
              "field_values must include string values for: Brand, Color, Size.");
    EXPECT_EQ(S::fieldValuesValidationError("{}", names), "Response must include field_values as a JSON object.");
    EXPECT_EQ(S::fieldValuesValidationError(R"({"field_values":"Brand: Acme"})", names),
              "Response must include field_values as a JSON object.");
    EXPECT_EQ(S::fieldValuesValidationError("[]", names), "Response must be a JSON object.");

    const std::string good = R"({"identification":)" + identification() + R"(,"field_values":{"Brand":"Acme"}})";
    EXPECT_EQ(S::presetCategoryAnalysisValidationError(good, {"Brand"}), std::nullopt);
    EXPECT_EQ(S::presetCategoryAnalysisValidationError("{}", {"Brand"}),
              "Response must include identification as a JSON object.");
    EXPECT_EQ(S::presetCategoryAnalysisValidationError(
                  R"({"identification":)" + identification("confidence", "sure") + R"(,"field_values":{}})", {}),
              "confidence must match the requested schema.");
    EXPECT_EQ(S::presetCategoryAnalysisValidationError(R"({"identification":)" + identification() + "}", {"Brand"}),
              "Response must include field_values as a JSON object.");
    EXPECT_EQ(S::presetCategoryAnalysisValidationError(good, {"Brand", "Model"}),
              "field_values must include string values for: Model.");
}

TEST(ListingStructuredOutputCoordinatorTest, CategorySelectionValidator)
{
    EbayCategorySelectionPromptPreparation preparation;
    preparation.candidatePaths = {"Toys \\ Games", "Collectibles \\ Non-Sport Trading Cards \\ Trading Card Singles"};
    preparation.cleanedCategoryPaths = {"Books \\ Fiction", "Toys \\ Games"};
    const auto check = [&](const std::string& answer) {
        return S::categorySelectionValidationError(answer, preparation);
    };
    EXPECT_EQ(check(R"({"category_path":"toys \\ games","confidence":"High","notes":""})"), std::nullopt);
    EXPECT_EQ(check(R"({"category_path":"Books \\ Fiction","confidence":"low","notes":"n"})"), std::nullopt);
    EXPECT_EQ(check(R"({"category_path":"  ","confidence":"low","notes":""})"), "Response must include category_path.");
    EXPECT_EQ(check(R"({"category_path":"Kitchen","confidence":"low","notes":""})"),
              "category_path must exactly match one of the candidate category paths.");
    EXPECT_EQ(check(R"({"category_path":"Toys \\ Games","confidence":"low"})"),
              "Response must include confidence and notes matching the requested schema.");
    EXPECT_EQ(check(R"({"category_path":"Toys \\ Games","confidence":"sure","notes":""})"),
              "Response must include confidence and notes matching the requested schema.");
    EXPECT_EQ(check("Toys"), "Response must be a JSON object.");
}

TEST(ListingStructuredOutputCoordinatorTest, ListingTextValidator)
{
    const auto answer = [](const std::string& description) {
        return Json{{"ebay_title_suggestion", "Lamp"},
                    {"ebay_search_term", "lamp"},
                    {"ebay_catalog_search_term", "lamp"},
                    {"ebay_listing_description", description}}
            .dump();
    };
    EXPECT_EQ(S::listingTextRefinementValidationError(answer("Brass lamp. See pictures for exact condition.")),
              std::nullopt);
    EXPECT_EQ(S::listingTextRefinementValidationError(answer("Brass lamp shown in the photos. See pictures for exact "
                                                             "condition.")),
              "Listing description is invalid because it narrated photo evidence instead of stating seller-supported "
              "facts directly.");
    EXPECT_EQ(S::listingTextRefinementValidationError(answer("Brass lamp.")),
              "Listing description is invalid because it did not use the required condition ending.");
    EXPECT_EQ(S::listingTextRefinementValidationError(R"({"ebay_title_suggestion":"Lamp"})"),
              "Response must include string values for: ebay_search_term, ebay_catalog_search_term, "
              "ebay_listing_description.");
}

} // namespace
} // namespace quendral
