#include "QuendralWorkflowCore/CategoryTaxonomy/EbayTaxonomyTransportModels.h"

#include "QuendralFoundation/Json.h"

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
    value.categoryTreeNodeAncestors =
        r.value<std::vector<EbayTaxonomyCategorySuggestionsResponse::Category>>("categoryTreeNodeAncestors", {});
    value.relevancy = r.optional<std::string>("relevancy");
}

void from_json(const Json& json, EbayTaxonomyCategorySuggestionsResponse& value)
{
    const JsonReader r(json);
    value.categorySuggestions =
        r.value<std::vector<EbayTaxonomyCategorySuggestionsResponse::Suggestion>>("categorySuggestions", {});
    value.categoryTreeId = r.optional<std::string>("categoryTreeId");
    value.categoryTreeVersion = r.optional<std::string>("categoryTreeVersion");
}

} // namespace quendral
