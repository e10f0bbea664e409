// Which of a category's item specifics an eBay catalog product fills, and the
// one-line text field values are kept in. A category may call a field
// "Manufacturer Part Number" or "Brand" where the catalog says "MPN" or
// "Manufacturer", so each field looks its value up under a short list of
// alias keys, its own key first.

#include <algorithm>
#include <array>
#include <set>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

namespace quendral::DraftCategoryFieldValueRules {

namespace {

struct CatalogAliasRow {
    std::vector<std::string_view> fieldKeys;
    std::vector<std::string_view> aliases;
};

/// Fields whose whole key is one of the first list take the second list.
const std::vector<CatalogAliasRow>& catalogExactAliasRows()
{
    static const std::vector<CatalogAliasRow> rows = {
        {{"mpn", "manufacturerpartnumber", "partnumber"}, {"mpn", "manufacturerpartnumber", "partnumber"}},
        {{"upc"}, {"upc", "gtin", "ean", "barcode"}},
        {{"ean"}, {"ean", "gtin", "upc"}},
        {{"gtin"}, {"gtin", "upc", "ean", "barcode"}},
        {{"isbn", "isbn13", "isbn10"}, {"isbn", "isbn13", "isbn10", "gtin"}},
        {{"brand"}, {"brand", "manufacturer"}},
        {{"model"}, {"model", "modelnumber"}},
        {{"title", "producttitle"}, {"title", "producttitle", "productname"}},
    };
    return rows;
}

/// Fields whose key contains one of the words take the aliases; applied in
/// this order after the exact rows. "colour" counts only without "color".
const std::vector<CatalogAliasRow>& catalogContainedWordAliasRows()
{
    static const std::vector<CatalogAliasRow> rows = {
        {{"partnumber"}, {"mpn", "manufacturerpartnumber", "partnumber"}},
        {{"color", "colour"}, {"color", "colour"}},
        {{"material"}, {"material"}},
        {{"style"}, {"style"}},
        {{"size"}, {"size"}},
    };
    return rows;
}

void appendCatalogAliases(std::vector<std::string>& keys, std::set<std::string, std::less<>>& seen,
                          const std::vector<std::string_view>& aliases)
{
    for (const std::string_view alias : aliases) {
        if (!alias.empty() && seen.emplace(alias).second) keys.emplace_back(alias);
    }
}

/// "{key: value, ...}" in the preferred order, then the rest by a localized
/// case-insensitive comparison; for text the JSON writer refuses.
std::string catalogFallbackValuesText(const FieldValues& cleaned, const std::vector<std::string>& preferredFieldOrder)
{
    std::vector<std::string> keys;
    std::set<std::string> placed;
    for (const std::string& name : preferredFieldOrder) {
        if (cleaned.contains(name) && placed.insert(name).second) keys.push_back(name);
    }
    std::vector<std::string> rest;
    for (const auto& [name, value] : cleaned) {
        if (!placed.contains(name)) rest.push_back(name);
    }
    text::sortLocalizedCaseInsensitive(rest);
    keys.insert(keys.end(), rest.begin(), rest.end());
    std::vector<std::string> pairs;
    pairs.reserve(keys.size());
    for (const std::string& key : keys) pairs.push_back(key + ": " + cleaned.at(key));
    return "{" + text::join(pairs, ", ") + "}";
}

} // namespace

std::vector<std::string> catalogAliasKeys(std::string_view categoryFieldName)
{
    const std::string key = normalizedEbayFieldKey(categoryFieldName);
    if (key.empty()) return {};
    std::vector<std::string> keys{key};
    std::set<std::string, std::less<>> seen{key};
    for (const CatalogAliasRow& row : catalogExactAliasRows()) {
        if (std::find(row.fieldKeys.begin(), row.fieldKeys.end(), key) != row.fieldKeys.end()) {
            appendCatalogAliases(keys, seen, row.aliases);
            break;
        }
    }
    for (const CatalogAliasRow& row : catalogContainedWordAliasRows()) {
        const bool matches = std::any_of(row.fieldKeys.begin(), row.fieldKeys.end(),
                                         [&key](std::string_view word) { return text::contains(key, word); });
        if (matches) appendCatalogAliases(keys, seen, row.aliases);
    }
    return keys;
}

FieldValues mappedEbayCatalogValues(const FieldValues& catalogValues,
                                    const std::vector<std::string>& categoryFieldNames)
{
    FieldValues mapped;
    if (catalogValues.empty() || categoryFieldNames.empty()) return mapped;
    std::map<std::string, std::string> catalogValueByKey;
    for (const auto& [name, value] : catalogValues) {
        std::string key = normalizedEbayFieldKey(name);
        std::string trimmedValue = text::trimmed(value);
        if (key.empty() || trimmedValue.empty()) continue;
        catalogValueByKey.try_emplace(std::move(key), std::move(trimmedValue));
    }
    for (const std::string& fieldName : categoryFieldNames) {
        for (const std::string& alias : catalogAliasKeys(fieldName)) {
            if (const auto found = catalogValueByKey.find(alias); found != catalogValueByKey.end()) {
                mapped[fieldName] = found->second;
                break;
            }
        }
    }
    return mapped;
}

std::string ebayFieldValuesJSONString(const FieldValues& values, const std::vector<std::string>& preferredFieldOrder)
{
    FieldValues cleaned;
    for (const auto& [name, value] : values) {
        std::string key = text::trimmed(name);
        std::string trimmedValue = text::trimmed(value);
        // Of two names that trim alike, the later one in map order wins.
        if (!key.empty() && !trimmedValue.empty()) cleaned[std::move(key)] = std::move(trimmedValue);
    }
    if (cleaned.empty()) return {};
    try {
        // std::map iterates in ascending key order, which the object keeps.
        return nlohmann::json(cleaned).dump();
    } catch (const nlohmann::json::exception&) {
        return catalogFallbackValuesText(cleaned, preferredFieldOrder);
    }
}

} // namespace quendral::DraftCategoryFieldValueRules
