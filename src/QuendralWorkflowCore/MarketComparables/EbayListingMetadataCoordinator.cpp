#include "QuendralWorkflowCore/MarketComparables/EbayListingMetadataCoordinator.h"

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayListingMetadataCoordinator {

namespace {

using FieldValues = std::map<std::string, std::string>;

constexpr std::array<std::string_view, 8> placeholderValues = {
    "none", "n/a", "na", "unknown", "not visible", "not found", "missing", "null",
};

struct StandardField {
    std::string_view fieldName;
    std::vector<std::string_view> productKeys;
};

const std::vector<StandardField>& standardFields()
{
    static const std::vector<StandardField> fields = {
        {"Brand", {"brand", "manufacturer"}},
        {"MPN", {"mpn", "manufacturerPartNumber", "partNumber"}},
        {"Model", {"model", "modelNumber"}},
        {"Type", {"type", "productType"}},
        {"Color", {"color", "colour"}},
        {"Size", {"size"}},
        {"Material", {"material"}},
        {"Style", {"style"}},
        {"UPC", {"upc"}},
        {"EAN", {"ean"}},
        {"ISBN", {"isbn", "isbn13", "isbn10"}},
        {"GTIN", {"gtin"}},
    };
    return fields;
}

/// The value under the first candidate key: exactly, else the first entry whose
/// key matches ignoring case.
const Json* catalogFirstValue(const Json& object, std::initializer_list<std::string_view> keys)
{
    if (!object.is_object()) return nullptr;
    for (std::string_view key : keys) {
        if (const auto it = object.find(key); it != object.end()) return &*it;
        for (const auto& [entryKey, value] : object.items()) {
            if (text::equalsCaseInsensitive(entryKey, key)) return &value;
        }
    }
    return nullptr;
}

// Catalog products are shallow; deeper nesting reads as nothing rather than
// exhausting the stack.
constexpr int maximumCatalogValueDepth = 64;

std::optional<std::string> catalogSingleStringValue(const Json* value, int depth = 0)
{
    if (!value || depth > maximumCatalogValueDepth) return std::nullopt;
    if (value->is_string()) return text::trimmed(value->get_ref<const std::string&>());
    if (value->is_number() || value->is_boolean()) return text::trimmed(scalarText(*value));
    if (value->is_array()) {
        for (const Json& element : *value) {
            if (auto text = catalogSingleStringValue(&element, depth + 1); text && !text->empty()) return text;
        }
        return std::string();
    }
    if (value->is_object()) {
        return catalogSingleStringValue(catalogFirstValue(*value, {"value", "name", "localizedValue"}), depth + 1);
    }
    return std::nullopt;
}

void appendCatalogStringValues(const Json* value, std::vector<std::string>& out, int depth = 0)
{
    if (!value || depth > maximumCatalogValueDepth) return;
    if (value->is_string() || value->is_number() || value->is_boolean()) {
        std::string text = text::trimmed(value->is_string() ? value->get_ref<const std::string&>()
                                                            : scalarText(*value));
        if (!text.empty()) out.push_back(std::move(text));
    } else if (value->is_array()) {
        for (const Json& element : *value) appendCatalogStringValues(&element, out, depth + 1);
    } else if (value->is_object()) {
        std::vector<const Json*> found;
        for (std::string_view key : {"value", "values", "localizedValues", "name", "localizedValue"}) {
            if (const Json* member = catalogFirstValue(*value, {key})) found.push_back(member);
        }
        if (!found.empty()) {
            for (const Json* member : found) appendCatalogStringValues(member, out, depth + 1);
        } else {
            for (const Json& member : *value) appendCatalogStringValues(&member, out, depth + 1);
        }
    }
}

std::vector<std::string> catalogStringValues(const Json* value)
{
    std::vector<std::string> values;
    appendCatalogStringValues(value, values);
    return values;
}

bool isPlaceholder(const std::string& value)
{
    const std::string lowered = text::lowercased(value);
    for (std::string_view placeholder : placeholderValues) {
        if (lowered == placeholder) return true;
    }
    return false;
}

/// The first non-empty value for a name wins, whatever the name's letter case.
void upsertCatalogFieldValue(std::string_view fieldName, std::string_view value, FieldValues& values)
{
    std::string name = text::trimmed(fieldName);
    std::string text = text::trimmed(value);
    if (name.empty() || text.empty() || isPlaceholder(text)) return;
    for (auto& [existingName, existingValue] : values) {
        if (!text::equalsCaseInsensitive(existingName, name)) continue;
        if (existingValue.empty()) existingValue = std::move(text);
        return;
    }
    values.emplace(std::move(name), std::move(text));
}

/// Replaces line breaks by blanks, trims, and cuts to `limit` user-perceived
/// characters with "..." when longer.
std::string shortenedHelp(std::string_view help, std::size_t limit)
{
    std::string text = text::trimmed(text::replacingAll(text::replacingAll(help, "\n", " "), "\r", " "));
    if (text::graphemeCount(text) > limit) text = text::graphemePrefix(text, limit) + "...";
    return text;
}

std::string descriptorLine(const EbayCategoryConditionDescriptorMetadata& descriptor)
{
    std::vector<std::string> entries;
    const std::size_t valueCount = std::min<std::size_t>(descriptor.descriptorValues.size(), 24);
    for (std::size_t i = 0; i < valueCount; ++i) {
        const auto& value = descriptor.descriptorValues[i];
        std::string entry = text::trimmed(value.valueName);
        if (entry.empty()) entry = text::trimmed(value.valueID);
        if (entry.empty()) continue;
        std::vector<std::string> helpParts = {value.valueHelpText};
        helpParts.insert(helpParts.end(), value.additionalHelpText.begin(), value.additionalHelpText.end());
        const std::string help = shortenedHelp(text::join(helpParts, " "), 120);
        if (!help.empty()) entry += " (" + help + ")";
        entries.push_back(std::move(entry));
    }
    std::string line = "  - " + text::trimmed(descriptor.descriptorName);
    if (!entries.empty()) line += ": " + text::join(entries, "; ");
    return line;
}

} // namespace

EbayCatalogProductSearchResponse::EbayCatalogProductSummary catalogProductSummary(const Json& product)
{
    EbayCatalogProductSearchResponse::EbayCatalogProductSummary summary;
    summary.epid = catalogSingleStringValue(catalogFirstValue(product, {"epid", "ePID"})).value_or("");
    summary.title =
        catalogSingleStringValue(catalogFirstValue(product, {"title", "productTitle", "name"})).value_or("");
    FieldValues& values = summary.fieldValuesByFieldName;

    for (const StandardField& field : standardFields()) {
        std::vector<std::string> collected;
        for (std::string_view key : field.productKeys) {
            appendCatalogStringValues(catalogFirstValue(product, {key}), collected);
        }
        if (!collected.empty()) upsertCatalogFieldValue(field.fieldName, collected.front(), values);
    }

    if (const Json* aspects = catalogFirstValue(product, {"aspects", "localizedAspects"})) {
        if (aspects->is_object()) {
            for (const auto& [name, value] : aspects->items()) {
                const std::vector<std::string> texts = catalogStringValues(&value);
                if (!texts.empty()) upsertCatalogFieldValue(name, text::join(texts, ", "), values);
            }
        } else if (aspects->is_array()) {
            for (const Json& aspect : *aspects) {
                if (!aspect.is_object()) continue;
                const std::string name =
                    catalogSingleStringValue(
                        catalogFirstValue(aspect, {"name", "localizedName", "aspectName", "localizedAspectName"}))
                        .value_or("");
                if (name.empty()) continue;
                const std::vector<std::string> texts = catalogStringValues(
                    catalogFirstValue(aspect, {"value", "values", "localizedValues", "valueName"}));
                if (!texts.empty()) upsertCatalogFieldValue(name, text::join(texts, ", "), values);
            }
        }
    }

    if (!summary.epid.empty()) upsertCatalogFieldValue("EPID", summary.epid, values);
    if (!summary.title.empty()) upsertCatalogFieldValue("Product Title", summary.title, values);
    return summary;
}

std::string summarizedConditionGuidelines(const std::vector<EbayCategoryConditionMetadata>& conditions)
{
    if (conditions.empty()) return "- none";
    std::vector<std::string> blocks;
    const std::size_t conditionCount = std::min<std::size_t>(conditions.size(), 12);
    for (std::size_t i = 0; i < conditionCount; ++i) {
        const EbayCategoryConditionMetadata& condition = conditions[i];
        std::string label = text::trimmed(condition.conditionDescription);
        if (label.empty()) label = condition.conditionID;
        std::string line = "- " + label;
        if (!condition.conditionID.empty()) line += " [ID " + condition.conditionID + "]";
        const std::string help = shortenedHelp(condition.conditionHelpText, 160);
        if (!help.empty()) line += ": " + help;

        std::vector<std::string> lines = {std::move(line)};
        const std::size_t descriptorCount = std::min<std::size_t>(condition.conditionDescriptors.size(), 12);
        for (std::size_t d = 0; d < descriptorCount; ++d) {
            const auto& descriptor = condition.conditionDescriptors[d];
            if (text::trimmed(descriptor.descriptorName).empty()) continue;
            lines.push_back(descriptorLine(descriptor));
        }
        blocks.push_back(text::join(lines, "\n"));
    }
    return text::join(blocks, "\n");
}

} // namespace quendral::EbayListingMetadataCoordinator
