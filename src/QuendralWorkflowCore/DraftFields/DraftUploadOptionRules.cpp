#include "QuendralWorkflowCore/DraftFields/DraftUploadOptionRules.h"

#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListedEntryInText.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionValueLabels.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadConditionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"
#include "QuendralWorkflowCore/DraftFields/PackageMeasurementSystemRules.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral::DraftCategoryFieldValueRules {

namespace {

/// One option table: eBay's codes in the order the matcher tries them, each
/// with the label a menu shows.
struct DraftUploadOptionTable {
    std::vector<std::pair<std::string, std::string>> entries;
    std::vector<std::string> codes;

    explicit DraftUploadOptionTable(std::vector<std::pair<std::string, std::string>> table) : entries(std::move(table))
    {
        for (const auto& entry : entries) codes.push_back(entry.first);
    }

    /// The label of a listed code, else the readable form of the value.
    std::string label(std::string_view value) const
    {
        const std::string code = text::uppercased(text::trimmed(value));
        for (const auto& [listed, label] : entries) {
            if (listed == code) return label;
        }
        return DraftConditionValueLabels::humanReadableDraftOptionLabel(value);
    }
};

const DraftUploadOptionTable& draftUploadListingDurationTable()
{
    static const DraftUploadOptionTable table({{"GTC", "Good 'Til Canceled"},
                                               {"DAYS_3", "3 Days"},
                                               {"DAYS_5", "5 Days"},
                                               {"DAYS_7", "7 Days"},
                                               {"DAYS_10", "10 Days"},
                                               {"DAYS_30", "30 Days"}});
    return table;
}

namespace Units = PackageMeasurementSystemRules;

/// The codes of one kind of unit, in the unit table's order.
const std::vector<std::string>& draftUploadUnitCodes(Units::UnitKind kind)
{
    static const auto codesOf = [](Units::UnitKind wanted) {
        std::vector<std::string> codes;
        for (const Units::PackageUnit& unit : Units::packageUnits()) {
            if (unit.kind == wanted) codes.emplace_back(unit.code);
        }
        return codes;
    };
    static const std::vector<std::string> weights = codesOf(Units::UnitKind::weight);
    static const std::vector<std::string> dimensions = codesOf(Units::UnitKind::dimension);
    return kind == Units::UnitKind::weight ? weights : dimensions;
}

std::string draftUploadUnitLabel(std::string_view value, Units::UnitKind kind)
{
    const Units::PackageUnit* unit = Units::packageUnit(text::uppercased(text::trimmed(value)));
    if (unit && unit->kind == kind) return std::string(unit->label);
    return DraftConditionValueLabels::humanReadableDraftOptionLabel(value);
}

/// A unit is read only from its own spellings; any other word is passed on
/// in eBay's spelling of codes ("metric ton" goes as "METRIC_TON",
/// "millimeters" as "MILLIMETERS"), for the package rules to refuse by name.
/// No loose match reaches a unit: "millimeters" holds "meters" and
/// "milligrams" holds "grams".
std::string draftUploadResolvedUnit(std::string_view value, std::string_view defaultCode, Units::UnitKind kind)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return std::string(defaultCode);
    if (const Units::PackageUnit* unit = Units::packageUnitSpelled(trimmedValue, kind)) return std::string(unit->code);
    return text::replacingAll(text::uppercased(trimmedValue), " ", "_");
}

} // namespace

std::optional<std::string> resolvedMappedDraftPublishOption(std::optional<std::string_view> value,
                                                            const std::vector<std::string>& allowedValues,
                                                            const DraftUploadOptionLabel& labelForValue)
{
    if (!value) return std::nullopt;
    const std::string trimmedValue = text::trimmed(*value);
    if (trimmedValue.empty()) return std::nullopt;
    std::vector<std::string> labels;
    for (const std::string& code : allowedValues) labels.push_back(labelForValue(code));
    const SellerSpelledEntries codeEntries{
        .count = allowedValues.size(),
        .text = [&allowedValues](std::size_t i) -> std::string_view { return allowedValues[i]; }};
    const SellerSpelledEntries labelEntries{.count = labels.size(),
                                            .text = [&labels](std::size_t i) -> std::string_view { return labels[i]; }};
    if (const auto index = sellerSpelledEntryIndex(trimmedValue, codeEntries)) return allowedValues[*index];
    if (const auto index = sellerSpelledEntryIndex(trimmedValue, labelEntries)) return allowedValues[*index];
    if (const auto inner = lastBracketedText(trimmedValue)) {
        if (auto code = resolvedMappedDraftPublishOption(*inner, allowedValues, labelForValue)) return code;
    }
    // Loose spellings last, by whole words with no other number beside them:
    // "30" is thirty days and "1" no duration, "the second letter" names
    // "Second Letter", "10 1/2" never "10". A value two labels fit names none.
    // Units never come here: they are read only from their own spellings.
    if (const auto index = wholeWordPartialEntryIndex(trimmedValue, labelEntries)) return allowedValues[*index];
    return std::nullopt;
}

const std::vector<std::string>& draftUploadListingDurationOptions() { return draftUploadListingDurationTable().codes; }

const std::vector<std::string>& draftUploadPackageWeightUnitOptions()
{
    return draftUploadUnitCodes(Units::UnitKind::weight);
}

const std::vector<std::string>& draftUploadPackageDimensionUnitOptions()
{
    return draftUploadUnitCodes(Units::UnitKind::dimension);
}

std::string draftUploadListingDurationDisplayLabel(std::string_view value)
{
    return draftUploadListingDurationTable().label(value);
}

std::string draftUploadPackageWeightUnitDisplayLabel(std::string_view value)
{
    return draftUploadUnitLabel(value, Units::UnitKind::weight);
}

std::string draftUploadPackageDimensionUnitDisplayLabel(std::string_view value)
{
    return draftUploadUnitLabel(value, Units::UnitKind::dimension);
}

std::string resolvedDraftListingDuration(std::string_view value)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return std::string(EbayDraftPublishFieldKey::defaultListingDuration);
    return resolvedMappedDraftPublishOption(trimmedValue, draftUploadListingDurationOptions(),
                                            draftUploadListingDurationDisplayLabel)
        .value_or(trimmedValue);
}

std::optional<std::string> unlistedListingDurationRefusal(std::string_view value)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty() || resolvedMappedDraftPublishOption(trimmedValue, draftUploadListingDurationOptions(),
                                                                 draftUploadListingDurationDisplayLabel))
        return std::nullopt;
    std::vector<std::string> labels;
    for (const std::string& code : draftUploadListingDurationOptions())
        labels.push_back(draftUploadListingDurationDisplayLabel(code));
    return "Listing duration '" + refusalQuotedText(trimmedValue) +
           "' is not one eBay offers. Allowed: " + text::join(labels, ", ") + ".";
}

std::string resolvedDraftPackageWeightUnit(std::string_view value)
{
    return draftUploadResolvedUnit(value, EbayDraftPublishFieldKey::defaultPackageWeightUnit, Units::UnitKind::weight);
}

std::string resolvedDraftPackageDimensionUnit(std::string_view value)
{
    return draftUploadResolvedUnit(value, EbayDraftPublishFieldKey::defaultPackageDimensionUnit,
                                   Units::UnitKind::dimension);
}

std::string resolvedDraftMarketplaceID(const std::optional<EbayMarketplace>& activeSellerMarketplace)
{
    return activeSellerMarketplace ? activeSellerMarketplace->id : std::string();
}

std::string resolvedDraftCurrencyCode(std::string_view value,
                                      const std::optional<EbayMarketplace>& activeSellerMarketplace)
{
    // eBay lists only in the currency of the seller's own site.
    if (activeSellerMarketplace) return activeSellerMarketplace->currencyCode;
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return {};
    return resolvedMappedDraftPublishOption(trimmedValue, draftUploadCurrencyOptions(), draftUploadCurrencyDisplayLabel)
        .value_or(text::uppercased(trimmedValue));
}

std::string resolvedDraftInventoryLocationKey(std::string_view value,
                                              const std::vector<EbayInventoryLocationSummary>& locations)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return {};
    for (const EbayInventoryLocationSummary& location : locations) {
        if (text::equalsCaseInsensitive(location.merchantLocationKey, trimmedValue)) {
            return location.merchantLocationKey;
        }
    }
    for (const EbayInventoryLocationSummary& location : locations) {
        if (text::equalsCaseInsensitive(ProfilePersistenceCoordinator::inventoryLocationDisplayLabel(location),
                                        trimmedValue)) {
            return location.merchantLocationKey;
        }
    }
    for (const EbayInventoryLocationSummary& location : locations) {
        if (text::equalsCaseInsensitive(text::trimmed(location.name), trimmedValue)) {
            return location.merchantLocationKey;
        }
    }
    if (const auto inner = lastBracketedText(trimmedValue)) {
        std::string key = resolvedDraftInventoryLocationKey(*inner, locations);
        if (!key.empty()) return key;
    }
    // A key among other words counts only whole, the longest one standing
    // there: "ship from WH-12" is WH-12, never WH-1 or 12.
    const auto index = entryWrittenInTextIndex(
        trimmedValue, {.count = locations.size(), .text = [&locations](std::size_t i) -> std::string_view {
                           return locations[i].merchantLocationKey;
                       }});
    if (!index) return {};
    return locations[*index].merchantLocationKey;
}

} // namespace quendral::DraftCategoryFieldValueRules
