#include "QuendralWorkflowCore/CategoryTaxonomy/EbayTaxonomyTransportModels.h"

#include <limits>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

void from_json(const Json& json, EbayTaxonomyCategorySuggestionsResponse::Category& value)
{
    const JsonReader r(json);
    value.categoryId = r.required<std::string>("categoryId");
    value.categoryName = r.required<std::string>("categoryName");
    value.categoryTreeNodeLevel = r.optional<long long>("categoryTreeNodeLevel");
}

void from_json(const Json& json, EbayTaxonomyCategorySuggestionsResponse::Suggestion& value)
{
    const JsonReader r(json);
    value.category = r.required<EbayTaxonomyCategorySuggestionsResponse::Category>("category");
    value.categoryTreeNodeAncestors = r.value<std::vector<EbayTaxonomyCategorySuggestionsResponse::Category>>(
        "categoryTreeNodeAncestors", {});
    value.relevancy = r.optional<std::string>("relevancy");
}

void from_json(const Json& json, EbayTaxonomyCategorySuggestionsResponse& value)
{
    const JsonReader r(json);
    value.categorySuggestions = r.value<std::vector<EbayTaxonomyCategorySuggestionsResponse::Suggestion>>(
        "categorySuggestions", {});
    value.categoryTreeId = r.optional<std::string>("categoryTreeId");
    value.categoryTreeVersion = r.optional<std::string>("categoryTreeVersion");
}

// ---------------------------------------------------------------------------
// Lenient readings

namespace ebay_taxonomy_lenient {

namespace {

std::optional<long long> taxonomyJsonInteger(const Json& value)
{
    if (!value.is_number()) return std::nullopt;
    try {
        return json_detail::strictGet<long long>(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<long long> taxonomyDecimalText(std::string_view text)
{
    std::size_t index = 0;
    bool negative = false;
    if (index < text.size() && (text[index] == '+' || text[index] == '-')) negative = text[index++] == '-';
    if (index == text.size()) return std::nullopt;
    unsigned long long magnitude = 0;
    const unsigned long long limit = negative
                                         ? static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1ULL
                                         : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    for (; index < text.size(); ++index) {
        const char c = text[index];
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<unsigned long long>(c - '0');
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? std::numeric_limits<long long>::min() : -static_cast<long long>(magnitude);
    return static_cast<long long>(magnitude);
}

} // namespace

std::optional<long long> integer(const Json* value)
{
    if (!value) return std::nullopt;
    if (value->is_number()) return taxonomyJsonInteger(*value);
    if (value->is_string()) {
        const std::string trimmed = text::trimmed(value->get_ref<const std::string&>());
        if (trimmed.empty()) return std::nullopt;
        return taxonomyDecimalText(trimmed);
    }
    return std::nullopt;
}

std::optional<std::string> identifier(const Json* value)
{
    if (!value) return std::nullopt;
    if (value->is_string()) return value->get<std::string>();
    if (const auto number = taxonomyJsonInteger(*value)) return std::to_string(*number);
    return std::nullopt;
}

std::optional<std::vector<std::string>> identifierList(const Json* value)
{
    if (!value) return std::nullopt;
    if (value->is_array()) {
        std::vector<std::string> texts;
        bool allText = true;
        for (const auto& element : *value) {
            if (!element.is_string()) {
                allText = false;
                break;
            }
            texts.push_back(element.get<std::string>());
        }
        if (allText) return texts;
        std::vector<std::string> numbers;
        for (const auto& element : *value) {
            const auto number = taxonomyJsonInteger(element);
            if (!number) return std::nullopt;
            numbers.push_back(std::to_string(*number));
        }
        return numbers;
    }
    if (auto single = identifier(value)) return std::vector<std::string>{std::move(*single)};
    return std::nullopt;
}

std::vector<std::string> textList(const Json* value)
{
    if (!value) return {};
    if (value->is_string()) return {value->get<std::string>()};
    if (!value->is_array()) return {};
    std::vector<std::string> texts;
    for (const auto& element : *value) {
        if (!element.is_string()) return {};
        texts.push_back(element.get<std::string>());
    }
    return texts;
}

} // namespace ebay_taxonomy_lenient

namespace {

EbayTaxonomyCategoryTreeNode decodedTreeNode(const Json& json, int depth)
{
    const JsonReader r(json);
    EbayTaxonomyCategoryTreeNode node;
    node.category = r.optional<EbayTaxonomyCategory>("category");
    node.leafCategoryTreeNode = r.optional<bool>("leafCategoryTreeNode");
    if (const Json* children = r.find("childCategoryTreeNodes")) {
        if (!children->is_array()) {
            throw JsonReadError(JsonReadError::Kind::typeMismatch, "childCategoryTreeNodes", "childCategoryTreeNodes",
                                "expected an array");
        }
        if (!children->empty() && depth >= EbayTaxonomyCategoryTreeResponse::maximumNodeDepth) {
            throw JsonReadError(JsonReadError::Kind::dataCorrupted, "childCategoryTreeNodes", "childCategoryTreeNodes",
                                "the category tree is nested deeper than " +
                                    std::to_string(EbayTaxonomyCategoryTreeResponse::maximumNodeDepth) + " levels");
        }
        std::vector<EbayTaxonomyCategoryTreeNode> nodes;
        nodes.reserve(children->size());
        for (const auto& child : *children) {
            try {
                nodes.push_back(decodedTreeNode(child, depth + 1));
            } catch (const JsonReadError& error) {
                throw error.nestedUnder("childCategoryTreeNodes");
            }
        }
        node.childCategoryTreeNodes = std::move(nodes);
    }
    return node;
}

} // namespace

void from_json(const Json& json, EbayTaxonomyDefaultCategoryTreeResponse& value)
{
    const JsonReader r(json);
    value.categoryTreeId = r.required<std::string>("categoryTreeId");
    value.categoryTreeVersion = r.optional<std::string>("categoryTreeVersion");
}

void from_json(const Json& json, EbayTaxonomyCategory& value)
{
    const JsonReader r(json);
    value.categoryId = r.required<std::string>("categoryId");
    value.categoryName = r.required<std::string>("categoryName");
}

void from_json(const Json& json, EbayTaxonomyCategoryTreeResponse& value)
{
    const JsonReader r(json);
    value.categoryTreeId = r.required<std::string>("categoryTreeId");
    value.categoryTreeVersion = r.required<std::string>("categoryTreeVersion");
    const Json* root = r.find("rootCategoryNode");
    if (!root) {
        (void)r.required<std::string>("rootCategoryNode"); // words the missing key as every reader does
    }
    try {
        value.rootCategoryNode = decodedTreeNode(*root, 0);
    } catch (const JsonReadError& error) {
        throw error.nestedUnder("rootCategoryNode");
    }
}

void from_json(const Json& json, EbayTaxonomyCategoryAspectRelevanceIndicator& value)
{
    const JsonReader r(json);
    value.searchCount = ebay_taxonomy_lenient::integer(r.find("searchCount"));
}

void from_json(const Json& json, EbayTaxonomyCategoryAspectValue& value)
{
    value.localizedValue = JsonReader(json).optional<std::string>("localizedValue");
}

void from_json(const Json& json, EbayTaxonomyCategoryAspectConstraint& value)
{
    const JsonReader r(json);
    value.aspectRequired = r.optional<bool>("aspectRequired");
    value.aspectUsage = r.optional<std::string>("aspectUsage");
    value.aspectDataType = r.optional<std::string>("aspectDataType");
    value.aspectMode = r.optional<std::string>("aspectMode");
    value.aspectFormat = r.optional<std::string>("aspectFormat");
    value.itemToAspectCardinality = r.optional<std::string>("itemToAspectCardinality");
    value.aspectApplicableTo = r.optional<std::vector<std::string>>("aspectApplicableTo");
    value.aspectEnabledForVariations = r.optional<bool>("aspectEnabledForVariations");
    value.aspectMaxLength = ebay_taxonomy_lenient::integer(r.find("aspectMaxLength"));
    value.expectedRequiredByDate = r.optional<std::string>("expectedRequiredByDate");
    value.expectedRequiredByDateUTC = r.optional<std::string>("expectedRequiredByDateUTC");
    value.relevanceIndicator = r.optional<EbayTaxonomyCategoryAspectRelevanceIndicator>("relevanceIndicator");
}

void from_json(const Json& json, EbayTaxonomyCategoryAspect& value)
{
    const JsonReader r(json);
    // A present, non-null name of the wrong type fails, even when the other key would do.
    if (const auto name = r.optional<std::string>("localizedAspectName")) {
        value.localizedAspectName = *name;
    } else {
        value.localizedAspectName = r.value<std::string>("localizedName", "");
    }
    value.aspectUsage = r.optional<std::string>("aspectUsage");
    value.aspectDataType = r.optional<std::string>("aspectDataType");
    value.aspectMode = r.optional<std::string>("aspectMode");
    value.aspectFormat = r.optional<std::string>("aspectFormat");
    value.itemToAspectCardinality = r.optional<std::string>("itemToAspectCardinality");
    value.aspectEnabledForVariations = r.optional<bool>("aspectEnabledForVariations");
    value.aspectApplicableTo = r.optional<std::vector<std::string>>("aspectApplicableTo");
    value.aspectValues = r.optional<std::vector<EbayTaxonomyCategoryAspectValue>>("aspectValues");
    value.relevanceIndicator = r.optional<EbayTaxonomyCategoryAspectRelevanceIndicator>("relevanceIndicator");
    value.aspectConstraint = r.optional<EbayTaxonomyCategoryAspectConstraint>("aspectConstraint");
}

void from_json(const Json& json, EbayTaxonomyCategoryAspectsResponse& value)
{
    // eBay's AspectMetadata holds the list under "aspects" only; a wrong type there fails the answer.
    value.categoryAspects = JsonReader(json).value<std::vector<EbayTaxonomyCategoryAspect>>("aspects", {});
}

void from_json(const Json& json, EbayMetadataConditionDescriptorValueConstraint& value)
{
    const JsonReader r(json);
    value.applicableToConditionDescriptorId = ebay_taxonomy_lenient::identifier(
        r.find("applicableToConditionDescriptorId"));
    value.applicableToConditionDescriptorValueIds = ebay_taxonomy_lenient::identifierList(
        r.find("applicableToConditionDescriptorValueIds"));
}

void from_json(const Json& json, EbayMetadataConditionDescriptorValue& value)
{
    const JsonReader r(json);
    value.conditionDescriptorValueId = ebay_taxonomy_lenient::identifier(r.find("conditionDescriptorValueId"));
    value.conditionDescriptorValueName = r.optional<std::string>("conditionDescriptorValueName");
    value.conditionDescriptorValueHelpText = r.optional<std::string>("conditionDescriptorValueHelpText");
    value.conditionDescriptorValueAdditionalHelpText = ebay_taxonomy_lenient::textList(
        r.find("conditionDescriptorValueAdditionalHelpText"));
    value.conditionDescriptorValueConstraints = r.optional<std::vector<EbayMetadataConditionDescriptorValueConstraint>>(
        "conditionDescriptorValueConstraints");
}

void from_json(const Json& json, EbayMetadataConditionDescriptorConstraint& value)
{
    const JsonReader r(json);
    value.mode = r.optional<std::string>("mode");
    value.usage = r.optional<std::string>("usage");
    value.cardinality = r.optional<std::string>("cardinality");
    value.maxLength = ebay_taxonomy_lenient::integer(r.find("maxLength"));
    value.defaultConditionDescriptorValueId = ebay_taxonomy_lenient::identifier(
        r.find("defaultConditionDescriptorValueId"));
    value.applicableToConditionDescriptorIds = ebay_taxonomy_lenient::identifierList(
        r.find("applicableToConditionDescriptorIds"));
}

void from_json(const Json& json, EbayMetadataConditionDescriptor& value)
{
    const JsonReader r(json);
    value.conditionDescriptorId = r.optional<std::string>("conditionDescriptorId");
    value.conditionDescriptorName = r.optional<std::string>("conditionDescriptorName");
    value.conditionDescriptorHelpText = r.optional<std::string>("conditionDescriptorHelpText");
    value.conditionDescriptorConstraint = r.optional<EbayMetadataConditionDescriptorConstraint>(
        "conditionDescriptorConstraint");
    value.conditionDescriptorValues = r.optional<std::vector<EbayMetadataConditionDescriptorValue>>(
        "conditionDescriptorValues");
}

void from_json(const Json& json, EbayMetadataItemCondition& value)
{
    const JsonReader r(json);
    value.conditionId = r.optional<std::string>("conditionId");
    value.conditionDescription = r.optional<std::string>("conditionDescription");
    value.conditionHelpText = r.optional<std::string>("conditionHelpText");
    value.conditionDescriptors = r.optional<std::vector<EbayMetadataConditionDescriptor>>("conditionDescriptors");
}

void from_json(const Json& json, EbayMetadataItemConditionPolicy& value)
{
    const JsonReader r(json);
    value.categoryTreeId = r.optional<std::string>("categoryTreeId");
    value.categoryId = r.optional<std::string>("categoryId");
    value.itemConditionRequired = r.optional<bool>("itemConditionRequired");
    value.itemConditions = r.optional<std::vector<EbayMetadataItemCondition>>("itemConditions");
}

void from_json(const Json& json, EbayMetadataItemConditionPoliciesResponse& value)
{
    const JsonReader r(json);
    value.itemConditionPolicies = r.required<std::vector<EbayMetadataItemConditionPolicy>>("itemConditionPolicies");
}

} // namespace quendral
