#pragma once
// eBay Taxonomy answers as decoded from the wire. Read once by the fetch that
// made the call, then dropped; never stored.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

/// The answer of get_category_suggestions.
struct EbayTaxonomyCategorySuggestionsResponse {
    /// A suggested category, or one of its ancestors.
    struct Category {
        std::string categoryId;
        std::string categoryName;
        /// The tree's root has level 0.
        std::optional<long long> categoryTreeNodeLevel;
    };
    struct Suggestion {
        Category category;
        std::vector<Category> categoryTreeNodeAncestors;
        std::optional<std::string> relevancy;
    };

    /// Absent or null in the answer: empty.
    std::vector<Suggestion> categorySuggestions;
    std::optional<std::string> categoryTreeId;
    std::optional<std::string> categoryTreeVersion;
};

/// Keys are matched exactly; "categoryId", "categoryName" and a suggestion's
/// "category" are required, and a value of the wrong type fails the whole answer.
void from_json(const nlohmann::json& json, EbayTaxonomyCategorySuggestionsResponse::Category& value);
void from_json(const nlohmann::json& json, EbayTaxonomyCategorySuggestionsResponse::Suggestion& value);
void from_json(const nlohmann::json& json, EbayTaxonomyCategorySuggestionsResponse& value);

} // namespace quendral

namespace quendral {

// ---------------------------------------------------------------------------
// The category tree

/// The answer of get_default_category_tree_id.
struct EbayTaxonomyDefaultCategoryTreeResponse {
    std::string categoryTreeId;
    std::optional<std::string> categoryTreeVersion;
};

/// A category as the tree names it.
struct EbayTaxonomyCategory {
    std::string categoryId;
    std::string categoryName;
};

/// One node of the category tree; its children are nodes of the same kind.
struct EbayTaxonomyCategoryTreeNode {
    std::optional<EbayTaxonomyCategory> category;
    /// Absent stays distinct from empty.
    std::optional<std::vector<EbayTaxonomyCategoryTreeNode>> childCategoryTreeNodes;
    /// True, false or absent: the tree fetch gives each its meaning.
    std::optional<bool> leafCategoryTreeNode;
};

/// The answer of category_tree/{id}.
struct EbayTaxonomyCategoryTreeResponse {
    /// Nodes nested deeper than this below the root fail the answer, so that a
    /// hostile answer cannot exhaust the stack; eBay's trees are under ten deep.
    static constexpr int maximumNodeDepth = 64;

    std::string categoryTreeId;
    std::string categoryTreeVersion;
    EbayTaxonomyCategoryTreeNode rootCategoryNode;
};

void from_json(const nlohmann::json& json, EbayTaxonomyDefaultCategoryTreeResponse& value);
void from_json(const nlohmann::json& json, EbayTaxonomyCategory& value);
/// All three keys required; a node nested deeper than maximumNodeDepth fails
/// with a JsonReadError naming "childCategoryTreeNodes".
void from_json(const nlohmann::json& json, EbayTaxonomyCategoryTreeResponse& value);

// ---------------------------------------------------------------------------
// Item aspects

struct EbayTaxonomyCategoryAspectRelevanceIndicator {
    /// Lenient integer.
    std::optional<long long> searchCount;
};

struct EbayTaxonomyCategoryAspectValue {
    std::optional<std::string> localizedValue;
};

struct EbayTaxonomyCategoryAspectConstraint {
    std::optional<bool> aspectRequired;
    std::optional<std::string> aspectUsage;
    std::optional<std::string> aspectDataType;
    std::optional<std::string> aspectMode;
    std::optional<std::string> aspectFormat;
    std::optional<std::string> itemToAspectCardinality;
    std::optional<std::vector<std::string>> aspectApplicableTo;
    std::optional<bool> aspectEnabledForVariations;
    /// Lenient integer.
    std::optional<long long> aspectMaxLength;
    std::optional<std::string> expectedRequiredByDate;
    std::optional<std::string> expectedRequiredByDateUTC;
    std::optional<EbayTaxonomyCategoryAspectRelevanceIndicator> relevanceIndicator;
};

/// One item aspect. Its usage, data type, mode, format, cardinality,
/// applicability, variation flag and relevance may stand on the aspect and in
/// its constraint; both are kept apart.
struct EbayTaxonomyCategoryAspect {
    /// "localizedAspectName", else "localizedName", else empty.
    std::string localizedAspectName;
    std::optional<std::string> aspectUsage;
    std::optional<std::string> aspectDataType;
    std::optional<std::string> aspectMode;
    std::optional<std::string> aspectFormat;
    std::optional<std::string> itemToAspectCardinality;
    std::optional<bool> aspectEnabledForVariations;
    std::optional<std::vector<std::string>> aspectApplicableTo;
    std::optional<std::vector<EbayTaxonomyCategoryAspectValue>> aspectValues;
    std::optional<EbayTaxonomyCategoryAspectRelevanceIndicator> relevanceIndicator;
    std::optional<EbayTaxonomyCategoryAspectConstraint> aspectConstraint;
};

/// The answer of get_item_aspects_for_category.
struct EbayTaxonomyCategoryAspectsResponse {
    /// The list under "aspects"; empty when it is missing or null.
    std::vector<EbayTaxonomyCategoryAspect> categoryAspects;
};

void from_json(const nlohmann::json& json, EbayTaxonomyCategoryAspectsResponse& value);

// ---------------------------------------------------------------------------
// Item condition policies (Sell Metadata), under the names of eBay's
// ItemConditionDescriptor, ItemConditionDescriptorConstraint,
// ItemConditionDescriptorValue and ItemConditionDescriptorValueConstraint.

/// One descriptor (and its values) that a descriptor value goes with.
struct EbayMetadataConditionDescriptorValueConstraint {
    /// Lenient identifier.
    std::optional<std::string> applicableToConditionDescriptorId;
    /// Lenient identifier list.
    std::optional<std::vector<std::string>> applicableToConditionDescriptorValueIds;
};

struct EbayMetadataConditionDescriptorValue {
    /// Lenient identifier.
    std::optional<std::string> conditionDescriptorValueId;
    std::optional<std::string> conditionDescriptorValueName;
    std::optional<std::string> conditionDescriptorValueHelpText;
    /// Lenient text list: never absent.
    std::vector<std::string> conditionDescriptorValueAdditionalHelpText;
    /// Each element must be an object.
    std::optional<std::vector<EbayMetadataConditionDescriptorValueConstraint>> conditionDescriptorValueConstraints;
};

struct EbayMetadataConditionDescriptorConstraint {
    /// "SELECTION_ONLY" or "FREE_TEXT".
    std::optional<std::string> mode;
    /// "REQUIRED" when the descriptor must be given.
    std::optional<std::string> usage;
    /// "SINGLE" or "MULTI".
    std::optional<std::string> cardinality;
    /// Lenient integer.
    std::optional<long long> maxLength;
    /// Lenient identifier.
    std::optional<std::string> defaultConditionDescriptorValueId;
    /// Lenient identifier list: the descriptors that must be given with this one.
    std::optional<std::vector<std::string>> applicableToConditionDescriptorIds;
};

struct EbayMetadataConditionDescriptor {
    /// Strict text: a number here fails the answer.
    std::optional<std::string> conditionDescriptorId;
    std::optional<std::string> conditionDescriptorName;
    std::optional<std::string> conditionDescriptorHelpText;
    std::optional<EbayMetadataConditionDescriptorConstraint> conditionDescriptorConstraint;
    std::optional<std::vector<EbayMetadataConditionDescriptorValue>> conditionDescriptorValues;
};

struct EbayMetadataItemCondition {
    /// Strict text: a number here fails the answer.
    std::optional<std::string> conditionId;
    std::optional<std::string> conditionDescription;
    std::optional<std::string> conditionHelpText;
    std::optional<std::vector<EbayMetadataConditionDescriptor>> conditionDescriptors;
};

struct EbayMetadataItemConditionPolicy {
    std::optional<std::string> categoryTreeId;
    std::optional<std::string> categoryId;
    std::optional<bool> itemConditionRequired;
    std::optional<std::vector<EbayMetadataItemCondition>> itemConditions;
};

/// The answer of get_item_condition_policies.
struct EbayMetadataItemConditionPoliciesResponse {
    std::vector<EbayMetadataItemConditionPolicy> itemConditionPolicies;
};

void from_json(const nlohmann::json& json, EbayMetadataItemConditionPoliciesResponse& value);

// ---------------------------------------------------------------------------
// The lenient readings eBay's metadata answers need. Each never fails.

namespace ebay_taxonomy_lenient {
/// A JSON integer (an integral number) in 64 bits, or text of an optional
/// sign and decimal digits (trimmed) in range; absent otherwise.
std::optional<long long> integer(const nlohmann::json* value);
/// Text unchanged, or an integer's decimal text; absent otherwise.
std::optional<std::string> identifier(const nlohmann::json* value);
/// An array of texts, an array of integers, one text or one integer; absent otherwise.
std::optional<std::vector<std::string>> identifierList(const nlohmann::json* value);
/// An array of texts or one text; empty otherwise.
std::vector<std::string> textList(const nlohmann::json* value);
} // namespace ebay_taxonomy_lenient

} // namespace quendral
