#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

#include <set>
#include <utility>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

std::string normalizedListingFieldKey(std::string_view name)
{
    // Field names are matched on every lookup of an item specific; most are
    // ASCII, whose only letters and numbers are A-Z, a-z and 0-9.
    if (text::isAscii(name)) {
        std::string key;
        key.reserve(name.size());
        for (char c : name) {
            if (c >= 'A' && c <= 'Z')
                key.push_back(text::asciiLowercased(c));
            else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                key.push_back(c);
        }
        return key;
    }
    return text::keepingAlphanumerics(text::lowercased(name));
}

std::vector<std::string> orderedListingFieldNames(const std::vector<std::string>& requiredFieldNames,
                                                  const std::vector<std::string>& recommendedFieldNames,
                                                  const std::vector<std::string>& optionalFieldNames)
{
    std::vector<std::string> ordered;
    std::set<std::string> seenKeys;
    for (const auto* list : {&requiredFieldNames, &recommendedFieldNames, &optionalFieldNames}) {
        for (const std::string& name : *list) {
            std::string trimmedName = text::trimmed(name);
            if (trimmedName.empty()) continue;
            std::string key = normalizedListingFieldKey(trimmedName);
            if (key.empty() || !seenKeys.insert(std::move(key)).second) continue;
            ordered.push_back(std::move(trimmedName));
        }
    }
    return ordered;
}

std::string ListingEditorSnapshot::fieldValue(std::string_view name) const
{
    const auto found = fieldValuesByName.find(std::string(name));
    return found == fieldValuesByName.end() ? std::string() : found->second;
}

void to_json(nlohmann::json& json, const ListingEditorSnapshot& value)
{
    json = JsonWriter()
               .set("publishStructureMode", value.publishStructureMode)
               .set("title", value.title)
               .set("sku", value.sku)
               .set("listPrice", value.listPrice)
               .set("categoryPath", value.categoryPath)
               .set("categoryID", value.categoryID)
               .set("ebayMappingReferenceID", value.ebayMappingReferenceID)
               .set("condition", value.condition)
               .set("conditionDescription", value.conditionDescription)
               .set("identifierType", value.identifierType)
               .set("identifierValue", value.identifierValue)
               .set("description", value.description)
               .set("requiredFieldNames", value.requiredFieldNames)
               .set("recommendedFieldNames", value.recommendedFieldNames)
               .set("optionalFieldNames", value.optionalFieldNames)
               .set("fieldValuesByName", value.fieldValuesByName)
               .set("lockedFieldKeys", value.lockedFieldKeys)
               .take();
}

void from_json(const nlohmann::json& json, ListingEditorSnapshot& value)
{
    JsonReader r(json);
    value.publishStructureMode = r.value<EbayDraftPublishStructureMode>(
        "publishStructureMode", EbayDraftPublishStructureMode::businessPolicies);
    value.title = r.required<std::string>("title");
    value.sku = r.required<std::string>("sku");
    value.listPrice = r.required<std::string>("listPrice");
    value.categoryPath = r.required<std::string>("categoryPath");
    value.categoryID = r.required<std::string>("categoryID");
    value.ebayMappingReferenceID = r.value<std::string>("ebayMappingReferenceID", "");
    value.condition = r.required<std::string>("condition");
    value.conditionDescription = r.value<std::string>("conditionDescription", "");
    value.identifierType = r.required<std::string>("identifierType");
    value.identifierValue = r.required<std::string>("identifierValue");
    value.description = r.required<std::string>("description");
    value.requiredFieldNames = r.required<std::vector<std::string>>("requiredFieldNames");
    value.recommendedFieldNames = r.required<std::vector<std::string>>("recommendedFieldNames");
    value.optionalFieldNames = r.required<std::vector<std::string>>("optionalFieldNames");
    value.fieldValuesByName = r.required<std::map<std::string, std::string>>("fieldValuesByName");
    value.lockedFieldKeys = r.required<std::vector<std::string>>("lockedFieldKeys");
}

} // namespace quendral
