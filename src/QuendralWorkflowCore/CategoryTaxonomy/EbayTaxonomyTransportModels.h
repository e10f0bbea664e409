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
