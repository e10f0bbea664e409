#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"

#include <set>
#include <utility>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayListingTextQualityCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"

namespace quendral {

// ---------------------------------------------------------------------------
// LLMJSONSchema

LLMJSONSchema LLMJSONSchema::object(std::map<std::string, LLMJSONSchema> properties, std::vector<std::string> required,
                                    bool additionalProperties)
{
    LLMJSONSchema schema;
    schema.kind_ = Kind::object;
    schema.object_ = std::make_shared<const ObjectSchema>(
        ObjectSchema{std::move(properties), std::move(required), additionalProperties});
    return schema;
}

LLMJSONSchema LLMJSONSchema::stringEnum(std::vector<std::string> enumValues)
{
    LLMJSONSchema schema;
    schema.kind_ = Kind::stringEnum;
    schema.enumValues_ = std::move(enumValues);
    return schema;
}

LLMJSONSchema LLMJSONSchema::string() { return LLMJSONSchema(); }

bool operator==(const LLMJSONSchema& a, const LLMJSONSchema& b)
{
    if (a.kind_ != b.kind_ || a.enumValues_ != b.enumValues_) return false;
    if (a.object_ == b.object_) return true;
    if (!a.object_ || !b.object_) return false;
    return *a.object_ == *b.object_;
}

void to_json(nlohmann::json& json, const LLMJSONSchema& schema)
{
    switch (schema.kind()) {
    case LLMJSONSchema::Kind::object: {
        const auto& object = *schema.objectSchema();
        Json properties = Json::object();
        for (const auto& [name, property] : object.properties) properties[name] = property;
        json = Json{{"type", "object"},
                    {"properties", std::move(properties)},
                    {"required", object.required},
                    {"additionalProperties", object.additionalProperties}};
        return;
    }
    case LLMJSONSchema::Kind::stringEnum: json = Json{{"type", "string"}, {"enum", schema.enumValues()}}; return;
    case LLMJSONSchema::Kind::string: json = Json{{"type", "string"}}; return;
    }
}

namespace ListingStructuredOutputCoordinator {

namespace {

const std::vector<std::string>& identifierTypes()
{
    static const std::vector<std::string> values = {"upc", "gtin", "isbn", "none", ""};
    return values;
}
const std::vector<std::string>& confidences()
{
    static const std::vector<std::string> values = {"high", "medium", "low"};
    return values;
}
const std::vector<std::string>& pricingConditions()
{
    static const std::vector<std::string> values = {"new", "used", "graded", "ungraded", "unknown"};
    return values;
}
const std::vector<std::string>& productVariants()
{
    static const std::vector<std::string> values = {"sealed", "complete", "incomplete", "parts", "standard", "unknown"};
    return values;
}

const LLMJSONSchema& confidenceSchema()
{
    static const LLMJSONSchema schema = LLMJSONSchema::stringEnum(confidences());
    return schema;
}

LLMJSONSchema identificationSchema(bool includeFastPricing)
{
    const LLMJSONSchema text = LLMJSONSchema::string();
    std::map<std::string, LLMJSONSchema> properties = {
        {"item_name", text},
        {"ebay_search_term", text},
        {"ebay_catalog_search_term", text},
        {"ebay_title_suggestion", text},
        {"fallback_shipping_included_price", text},
        {"identifier_type", LLMJSONSchema::stringEnum(identifierTypes())},
        {"identifier_value", text},
        {"upc", text},
        {"product_variant", LLMJSONSchema::stringEnum(productVariants())},
        {"visible_measurement", text},
        {"measurement_confidence", confidenceSchema()},
        {"confidence", confidenceSchema()},
        {"notes", text},
    };
    if (includeFastPricing) {
        properties.emplace("estimated_price_low", text);
        properties.emplace("estimated_price_high", text);
        properties.emplace("pricing_condition", LLMJSONSchema::stringEnum(pricingConditions()));
    }
    return LLMJSONSchema::object(std::move(properties), identificationRequiredKeys(includeFastPricing), false);
}

LLMJSONSchema fieldValuesSchema(const std::vector<std::string>& fieldNames)
{
    std::map<std::string, LLMJSONSchema> properties;
    for (const std::string& name : fieldNames) properties.emplace(name, LLMJSONSchema::string());
    return LLMJSONSchema::object(std::move(properties), fieldNames, false);
}

// Validation building blocks

constexpr std::string_view notAnObject = "Response must be a JSON object.";

std::optional<std::string> requiredStringFieldsValidationError(const Json& object, const std::vector<std::string>& keys)
{
    std::vector<std::string> missing;
    for (const std::string& key : keys) {
        const auto it = object.find(key);
        if (it == object.end() || !it->is_string()) missing.push_back(key);
    }
    if (missing.empty()) return std::nullopt;
    return "Response must include string values for: " + text::join(missing, ", ") + ".";
}

std::optional<std::string> nonEmptyString(const Json& object, std::string_view key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    std::string trimmed = text::trimmed(it->get_ref<const std::string&>());
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

/// The value as a string, trimmed and lowercased, is one of `allowed`.
bool isAllowedValue(const Json& object, std::string_view key, const std::vector<std::string>& allowed)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return false;
    const std::string value = text::lowercased(text::trimmed(it->get_ref<const std::string&>()));
    for (const std::string& candidate : allowed) {
        if (candidate == value) return true;
    }
    return false;
}

std::optional<std::string> identificationValidationError(const Json& object, bool includeFastPricing)
{
    if (auto missing = requiredStringFieldsValidationError(object, identificationRequiredKeys(includeFastPricing))) {
        return missing;
    }
    if (!nonEmptyString(object, "item_name")) return "Response must include a non-empty item_name.";
    if (!isAllowedValue(object, "identifier_type", identifierTypes())) {
        return "identifier_type must match the requested schema.";
    }
    if (!isAllowedValue(object, "confidence", confidences())) return "confidence must match the requested schema.";
    return std::nullopt;
}

std::optional<std::string> requestedFieldValuesValidationError(const Json& fieldValues,
                                                               const std::vector<std::string>& fieldNames)
{
    std::vector<std::string> missing;
    for (const std::string& name : fieldNames) {
        const auto it = fieldValues.find(name);
        if (it == fieldValues.end() || !it->is_string()) missing.push_back(name);
    }
    if (missing.empty()) return std::nullopt;
    return "field_values must include string values for: " + text::join(missing, ", ") + ".";
}

} // namespace

const std::vector<std::string>& identificationRequiredKeys(bool includeFastPricing)
{
    static const std::vector<std::string> standard = {
        "item_name",
        "ebay_search_term",
        "ebay_catalog_search_term",
        "ebay_title_suggestion",
        "fallback_shipping_included_price",
        "identifier_type",
        "identifier_value",
        "upc",
        "product_variant",
        "visible_measurement",
        "measurement_confidence",
        "confidence",
        "notes",
    };
    static const std::vector<std::string> withFastPricing = [] {
        std::vector<std::string> keys = standard;
        keys.insert(keys.end(), {"estimated_price_low", "estimated_price_high", "pricing_condition"});
        return keys;
    }();
    return includeFastPricing ? withFastPricing : standard;
}

// ---------------------------------------------------------------------------
// Contracts

const LLMStructuredOutputContract& itemIdentificationContract()
{
    static const LLMStructuredOutputContract contract{
        "quendral_item_identification", "Item identification fields used to search eBay and draft a listing.",
        identificationSchema(false)};
    return contract;
}

const LLMStructuredOutputContract& fastIdentificationContract()
{
    static const LLMStructuredOutputContract contract{
        "quendral_fast_identification", "Fast item identification and rough price range.", identificationSchema(true)};
    return contract;
}

const LLMStructuredOutputContract& listingTextRefinementContract()
{
    static const LLMStructuredOutputContract contract = [] {
        const std::vector<std::string> keys = {"ebay_title_suggestion", "ebay_search_term", "ebay_catalog_search_term",
                                               "ebay_listing_description"};
        std::map<std::string, LLMJSONSchema> properties;
        for (const std::string& key : keys) properties.emplace(key, LLMJSONSchema::string());
        return LLMStructuredOutputContract{
            "quendral_listing_text_refinement",
            "Category-aware final eBay listing title, search text, and seller-authored description.",
            LLMJSONSchema::object(std::move(properties), keys, false)};
    }();
    return contract;
}

LLMStructuredOutputContract fieldValueExtractionContract(const std::vector<std::string>& fieldNames)
{
    return {"quendral_field_values", "Listing field values extracted from item images and run context.",
            LLMJSONSchema::object({{"field_values", fieldValuesSchema(fieldNames)}}, {"field_values"}, false)};
}

LLMStructuredOutputContract presetCategoryAnalysisContract(const std::vector<std::string>& fieldNames)
{
    return {"quendral_preset_category_analysis", "Item identification plus category-specific field values.",
            LLMJSONSchema::object(
                {{"identification", identificationSchema(false)}, {"field_values", fieldValuesSchema(fieldNames)}},
                {"identification", "field_values"}, false)};
}

LLMStructuredOutputContract categorySelectionContract(const std::vector<std::string>& candidatePaths)
{
    return {"quendral_category_selection", "The single best matching eBay category from the provided candidates.",
            LLMJSONSchema::object({{"category_path", LLMJSONSchema::stringEnum(candidatePaths)},
                                   {"confidence", confidenceSchema()},
                                   {"notes", LLMJSONSchema::string()}},
                                  {"category_path", "confidence", "notes"}, false)};
}

// ---------------------------------------------------------------------------
// Validators

std::optional<std::string> itemIdentificationValidationError(std::string_view answer)
{
    const auto object = LLMResponseParsingCoordinator::parseJSONObject(answer);
    if (!object) return std::string(notAnObject);
    return identificationValidationError(*object, false);
}

std::optional<std::string> fastIdentificationValidationError(std::string_view answer)
{
    const auto object = LLMResponseParsingCoordinator::parseJSONObject(answer);
    if (!object) return std::string(notAnObject);
    if (auto problem = identificationValidationError(*object, true)) return problem;
    if (!isAllowedValue(*object, "pricing_condition", pricingConditions())) {
        return "pricing_condition must match the requested schema.";
    }
    if (!isAllowedValue(*object, "product_variant", productVariants())) {
        return "product_variant must match the requested schema.";
    }
    return std::nullopt;
}

std::optional<std::string> presetCategoryAnalysisValidationError(std::string_view answer,
                                                                 const std::vector<std::string>& fieldNames)
{
    const auto object = LLMResponseParsingCoordinator::parseJSONObject(answer);
    if (!object) return std::string(notAnObject);
    const Json* identification = memberObject(*object, "identification");
    if (!identification) return "Response must include identification as a JSON object.";
    if (auto problem = identificationValidationError(*identification, false)) return problem;
    const Json* fieldValues = memberObject(*object, "field_values");
    if (!fieldValues) return "Response must include field_values as a JSON object.";
    return requestedFieldValuesValidationError(*fieldValues, fieldNames);
}

std::optional<std::string> fieldValuesValidationError(std::string_view answer,
                                                      const std::vector<std::string>& fieldNames)
{
    const auto object = LLMResponseParsingCoordinator::parseJSONObject(answer);
    if (!object) return std::string(notAnObject);
    const Json* fieldValues = memberObject(*object, "field_values");
    if (!fieldValues) return "Response must include field_values as a JSON object.";
    return requestedFieldValuesValidationError(*fieldValues, fieldNames);
}

std::optional<std::string> categorySelectionValidationError(std::string_view answer,
                                                            const EbayCategorySelectionPromptPreparation& preparation)
{
    const auto object = LLMResponseParsingCoordinator::parseJSONObject(answer);
    if (!object) return std::string(notAnObject);
    const auto path = nonEmptyString(*object, "category_path");
    if (!path) return "Response must include category_path.";
    if (!EbayCategoryCandidateCoordinator::resolvedCategoryPath(*path, preparation.candidatePaths,
                                                                preparation.cleanedCategoryPaths)) {
        return "category_path must exactly match one of the candidate category paths.";
    }
    const auto notes = object->find("notes");
    if (!isAllowedValue(*object, "confidence", confidences()) || notes == object->end() || !notes->is_string()) {
        return "Response must include confidence and notes matching the requested schema.";
    }
    return std::nullopt;
}

std::optional<std::string> listingTextRefinementValidationError(std::string_view answer)
{
    const auto object = LLMResponseParsingCoordinator::parseJSONObject(answer);
    if (!object) return std::string(notAnObject);
    if (auto missing = requiredStringFieldsValidationError(
            *object,
            {"ebay_title_suggestion", "ebay_search_term", "ebay_catalog_search_term", "ebay_listing_description"})) {
        return missing;
    }
    const auto reason = EbayListingTextQualityCoordinator::descriptionRejectionReason(
        object->at("ebay_listing_description").get_ref<const std::string&>());
    if (reason) return "Listing description is invalid because " + *reason + ".";
    return std::nullopt;
}

} // namespace ListingStructuredOutputCoordinator
} // namespace quendral
