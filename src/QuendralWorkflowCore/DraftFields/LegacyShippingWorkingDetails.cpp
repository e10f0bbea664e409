/*
 * Converts between the flat shipping fields of a listing snapshot and the full shipping details,
 * and decides when a separate edit copy of those details is worth keeping. Going one way, flat
 * values are laid over the first domestic service and the other rows are cleaned around it; going
 * the other way, that first service is written back to the flat fields. The first domestic row is
 * therefore the shared point of both forms, and its position matters. Free shipping overrides the
 * rate type wherever the flat values are read. The edit copy rules rest on comparing normalised
 * details, so a difference in spelling alone need not create a copy.
 */
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

#include <set>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"

namespace quendral::LegacyShippingWorkingDetails {

namespace {

using WorkingRate = EbayLegacyShippingRateType;
using EbayLegacyShippingLocationCatalog::Purpose;

// Trimmed before sanitising; the 2 is the number of decimals kept.
std::string sanitizedLegacyAmount(std::string_view amount)
{
    return DraftFieldInputRules::sanitizedMeasurementInput(text::trimmed(amount), 2);
}

// List order decides the priority and stored numbers are dropped: rows with priorities 3 and 7
// come out as 1 and 2.
std::vector<Entry> cleanedLegacyEntriesByPosition(const std::vector<Entry>& entries)
{
    std::vector<Entry> cleaned;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        cleaned.push_back(cleanedLegacyShippingServiceEntry(entries[index], static_cast<int>(index) + 1));
    }
    return cleaned;
}

} // namespace

// The reference points into details, so changes made through it change the details themselves.
// Every scope other than domestic selects the international list.
std::vector<Entry>& services(Details& details, ActiveLegacyShippingServiceScope scope)
{
    return scope == ActiveLegacyShippingServiceScope::domestic ? details.domesticServices
                                                               : details.internationalServices;
}

const std::vector<Entry>& services(const Details& details, ActiveLegacyShippingServiceScope scope)
{
    return scope == ActiveLegacyShippingServiceScope::domestic ? details.domesticServices
                                                               : details.internationalServices;
}

Entry blankServiceEntry(int priority)
{
    Entry entry;
    entry.priority = priority;
    return entry;
}

// A cost of "0" counts because only emptiness is tested, while free shipping set to false counts
// as nothing. Priority and the preserved node are ignored, so a row holding just those is still
// blank.
bool hasContent(const Entry& entry)
{
    return !entry.serviceCode.empty() || !entry.cost.empty() || !entry.additionalCost.empty() ||
           !entry.packageType.empty() || entry.freeShipping.value_or(false) || entry.shippingTimeMin ||
           entry.shippingTimeMax || !entry.shipToLocations.empty();
}

// {" US ", "us", "", "CA"} becomes {"US", "CA"}, in the order of first appearance.
std::vector<std::string> deduplicatedLegacyShippingLocations(const std::vector<std::string>& values)
{
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const std::string& value : values) {
        std::string trimmedValue = text::trimmed(value);
        // The blank test runs first, so an empty text never enters the set. The insert both checks
        // and records: its second value is false for a repeat.
        if (trimmedValue.empty() || !seen.insert(text::lowercased(trimmedValue)).second) continue;
        kept.push_back(std::move(trimmedValue));
    }
    return kept;
}

// Three outcomes: free gives cost "0" and true, flat gives the sanitised cost and false, and
// calculated leaves the cost empty and the free flag unset.
Entry domesticLegacyShippingServiceEntry(const ListingEditorSnapshot& snapshot)
{
    namespace Key = EbayDraftPublishFieldKey;
    const bool free = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
        snapshot.fieldValue(Key::legacyFreeShipping));
    // Free shipping forces the flat rate, so a stored "calculated" has no effect while the free
    // field is on.
    const WorkingRate rate = free ? WorkingRate::flat
                                  : resolvedEbayLegacyShippingRateType(snapshot.fieldValue(Key::legacyShippingRateType),
                                                                       WorkingRate::flat);
    Entry entry = blankServiceEntry(1);
    entry.serviceCode = text::trimmed(snapshot.fieldValue(Key::legacyShippingServiceCode));
    if (free) {
        entry.cost = "0";
        entry.freeShipping = true;
    } else if (rate == WorkingRate::flat) {
        entry.cost = sanitizedLegacyAmount(snapshot.fieldValue(Key::legacyShippingCost));
        entry.freeShipping = false;
    }
    return entry;
}

// Starts from a full copy, so fields not named below, such as the handling times and the free
// flag, pass through unchanged. Passing no priority removes the one the entry had.
Entry cleanedLegacyShippingServiceEntry(const Entry& entry, std::optional<int> priority)
{
    Entry cleaned = entry;
    cleaned.serviceCode = text::trimmed(entry.serviceCode);
    cleaned.packageType = text::trimmed(entry.packageType);
    cleaned.cost = sanitizedLegacyAmount(entry.cost);
    cleaned.additionalCost = sanitizedLegacyAmount(entry.additionalCost);
    cleaned.shipToLocations = deduplicatedLegacyShippingLocations(entry.shipToLocations);
    if (entry.preservedNode) cleaned.preservedNode = entry.preservedNode->normalizedTradingXMLNode();
    cleaned.priority = priority;
    return cleaned;
}

// Builds the new first row apart from the rest, cleans the existing lists, then puts that row in
// front. With domestic rows A and B, A takes the flat values and priority 1, while B is only
// cleaned and gets priority 2.
std::optional<Details> synchronizedLegacyShippingDetails(const FlatShippingValues& values,
                                                         const std::optional<Details>& existingDetails)
{
    const WorkingRate rate = values.freeShipping
                                 ? WorkingRate::flat
                                 : resolvedEbayLegacyShippingRateType(values.shippingRateTypeRaw, WorkingRate::flat);

    // Starting from the existing first row keeps what the flat values cannot express: package
    // type, additional cost, handling times, destinations and the preserved node.
    Entry primary = existingDetails && !existingDetails->domesticServices.empty()
                        ? existingDetails->domesticServices.front()
                        : blankServiceEntry(1);
    primary.serviceCode = text::trimmed(values.shippingServiceCode);
    if (values.freeShipping) {
        primary.cost = "0";
    } else if (rate == WorkingRate::calculated) {
        // A calculated rate has no fixed price, so a cost left from an earlier flat rate must go.
        primary.cost.clear();
    } else {
        primary.cost = sanitizedLegacyAmount(values.shippingCost);
    }
    // Unset and false differ here: a flat rate states yes or no, and a calculated one states
    // nothing.
    primary.freeShipping = rate == WorkingRate::flat ? std::optional<bool>(values.freeShipping) : std::nullopt;
    primary.priority = 1;

    Details details;
    if (existingDetails) {
        details.domesticServices = cleanedLegacyEntriesByPosition(existingDetails->domesticServices);
        details.internationalServices = cleanedLegacyEntriesByPosition(existingDetails->internationalServices);
        details.shipToLocations = deduplicatedLegacyShippingLocations(existingDetails->shipToLocations);
        details.excludeShipToLocations = deduplicatedLegacyShippingLocations(existingDetails->excludeShipToLocations);
        if (existingDetails->preservedNode) {
            details.preservedNode = existingDetails->preservedNode->normalizedTradingXMLNode();
        }
    }
    const Entry cleanedPrimary = cleanedLegacyShippingServiceEntry(primary, 1);
    // The cleaned list still holds the old first row, so it is overwritten instead of inserted
    // before; inserting would list the service twice.
    if (details.domesticServices.empty()) {
        details.domesticServices.push_back(cleanedPrimary);
    } else {
        details.domesticServices.front() = cleanedPrimary;
    }

    // Without international rows the type is just the domestic rate. With them it encodes two
    // rates, so the type is taken apart, the domestic half replaced and the international half
    // kept. If existing details are flat at home and calculated abroad, a switch to calculated
    // changes the first half only. When no international rate can be read, the previous domestic
    // one stands in for it.
    if (details.internationalServices.empty()) {
        details.shippingType = std::string(tradingValue(rate));
    } else {
        const std::string base = existingDetails ? existingDetails->shippingType : std::string(tradingValue(rate));
        const EbayLegacyShippingTypeConfiguration configuration = EbayLegacyShippingTypeResolver::configuration(base,
                                                                                                                true);
        details.shippingType = EbayLegacyShippingTypeResolver::tradingValue(
            rate, configuration.internationalRateType.value_or(configuration.domesticRateType));
    }

    // Every domestic row is asked, not just the first, so a filled second row keeps the details
    // alive under a blank first one. Free shipping alone is enough, since it sets both the flag
    // and a cost of "0". The shipping type and the preserved node do not count.
    bool anyDomesticContent = false;
    for (const Entry& entry : details.domesticServices) anyDomesticContent = anyDomesticContent || hasContent(entry);
    if (!anyDomesticContent && details.internationalServices.empty() && details.shipToLocations.empty() &&
        details.excludeShipToLocations.empty()) {
        return std::nullopt;
    }
    return details;
}

std::optional<Details> synchronizedLegacyShippingDetails(const ListingEditorSnapshot& snapshot,
                                                         EbayDraftPublishStructureMode mode,
                                                         const std::optional<Details>& existingDetails)
{
    namespace Key = EbayDraftPublishFieldKey;
    // Outside legacy Trading the result is empty even when existing details were passed in.
    if (mode != EbayDraftPublishStructureMode::legacyTrading) return std::nullopt;
    const bool free = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
        snapshot.fieldValue(Key::legacyFreeShipping));
    // Narrows the stored rate text to one of two spellings before handing it on. An unresolved
    // text falls back to flat, and free shipping skips the rate field altogether.
    const bool calculated = !free &&
                            resolvedEbayLegacyShippingRateType(snapshot.fieldValue(Key::legacyShippingRateType),
                                                               WorkingRate::flat) == WorkingRate::calculated;
    return synchronizedLegacyShippingDetails(
        FlatShippingValues{
            .shippingServiceCode = snapshot.fieldValue(Key::legacyShippingServiceCode),
            .shippingRateTypeRaw = calculated ? "calculated" : "flat",
            .freeShipping = free,
            .shippingCost = snapshot.fieldValue(Key::legacyShippingCost),
        },
        existingDetails);
}

EbayDraftPublishStructureMode resolvedDraftPublishStructureMode(
    const ListingEditorSnapshot& snapshot, const std::optional<EbayAccountDataSnapshot>& cachedAccountData)
{
    // Only a cached account that says it has not opted in forces legacy Trading. With no cached
    // account the snapshot's mode stands.
    if (cachedAccountData && !cachedAccountData->sellerProfileOptedIn) {
        return EbayDraftPublishStructureMode::legacyTrading;
    }
    return snapshot.publishStructureMode;
}

// Normalising may yield nothing, as for details with no content; the entry itself is then shown.
// The blank row added afterwards guarantees that domesticServices.front() exists for whoever edits
// the result.
Details displayedEditEntry(const Details& entry)
{
    Details details = entry.normalizedLegacyShippingDetails().value_or(entry);
    if (details.domesticServices.empty()) details.domesticServices.push_back(blankServiceEntry(1));
    return details;
}

Details editableLegacyShippingDetails(const ListingEditorSnapshot& snapshot, const std::optional<Details>& source)
{
    // With a source the snapshot is not read at all, so the flat fields shape the result only when
    // no details exist.
    if (source) return displayedEditEntry(*source);

    namespace Key = EbayDraftPublishFieldKey;
    // Looked up directly to tell a missing field from a stored one: a missing field takes the
    // default, while a stored value, even a blank one, is used as it is.
    const auto storedFree = snapshot.fieldValuesByName.find(std::string(Key::legacyFreeShipping));
    const bool free = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
        storedFree == snapshot.fieldValuesByName.end() ? std::string(Key::defaultLegacyFreeShipping)
                                                       : storedFree->second);
    const WorkingRate rate = free ? WorkingRate::flat
                                  : resolvedEbayLegacyShippingRateType(snapshot.fieldValue(Key::legacyShippingRateType),
                                                                       WorkingRate::flat);
    Details details;
    details.shippingType = std::string(tradingValue(rate));
    // The row is cleaned and then normalised; if nothing is left of it, a blank row takes its
    // place, so the list always has one entry.
    details.domesticServices.push_back(
        cleanedLegacyShippingServiceEntry(domesticLegacyShippingServiceEntry(snapshot), 1)
            .normalizedLegacyShippingEntry()
            .value_or(blankServiceEntry(1)));
    return details;
}

// Details that normalise to nothing, or hold no domestic service, leave all four fields untouched,
// so earlier values are not wiped.
void mirrorPrimaryDomesticLegacyShippingFields(const std::optional<Details>& details, ListingEditorSnapshot& snapshot)
{
    namespace Key = EbayDraftPublishFieldKey;
    if (!details) return;
    const std::optional<Details> normalized = details->normalizedLegacyShippingDetails();
    if (!normalized || normalized->domesticServices.empty()) return;
    const Entry& primary = normalized->domesticServices.front();
    // The rate comes from the shipping type of the details, not from the snapshot's old rate
    // field. The type may encode two rates, and only the domestic one has a flat field.
    const WorkingRate rate = EbayLegacyShippingTypeResolver::configuration(normalized->shippingType,
                                                                           normalized->hasInternationalShipping())
                                 .domesticRateType;
    auto& values = snapshot.fieldValuesByName;
    values[std::string(Key::legacyShippingRateType)] = std::string(rawValue(rate));
    values[std::string(Key::legacyShippingServiceCode)] = text::trimmed(primary.serviceCode);
    const bool free = primary.freeShipping.value_or(false);
    values[std::string(Key::legacyFreeShipping)] = free ? "true" : "false";
    // The cost field is erased, not blanked, so that no flat price survives a change to
    // calculated.
    if (rate == WorkingRate::calculated) {
        values.erase(std::string(Key::legacyShippingCost));
    } else {
        values[std::string(Key::legacyShippingCost)] = free ? "0" : text::trimmed(primary.cost);
    }
}

void seedLegacyInternationalShippingDefaults(Details& details)
{
    // Coverage has to be filled first, because the new row below copies its destinations from it.
    // Existing coverage and existing rows are left as they are.
    if (details.shipToLocations.empty()) details.shipToLocations = {"Worldwide"};
    if (details.internationalServices.empty()) {
        Entry entry = blankServiceEntry(1);
        entry.shipToLocations = EbayLegacyShippingLocationCatalog::normalizedValues(details.shipToLocations,
                                                                                    Purpose::shipTo);
        details.internationalServices.push_back(std::move(entry));
    }
}

// The coverage is normalised once, written back, and then used for every row, so rows and coverage
// are compared in the same spelling.
void pruneLegacyInternationalServiceDestinations(Details& details, bool fallbackToCoverageWhenEmptied)
{
    const std::vector<std::string> coverage = EbayLegacyShippingLocationCatalog::normalizedValues(
        details.shipToLocations, Purpose::shipTo);
    details.shipToLocations = coverage;
    for (Entry& service : details.internationalServices) {
        const std::vector<std::string> requested = EbayLegacyShippingLocationCatalog::normalizedValues(
            service.shipToLocations, Purpose::shipTo);
        std::vector<std::string> allowed = EbayLegacyShippingLocationCatalog::serviceShipToLocations(requested,
                                                                                                     coverage);
        // True only for a row that asked for destinations and lost them all while the coverage
        // still has some. With coverage CA, a row for GB is emptied and, with the flag, becomes
        // CA; a row that was empty from the start stays empty.
        const bool emptied = !requested.empty() && allowed.empty() && !coverage.empty();
        service.shipToLocations = fallbackToCoverageWhenEmptied && emptied ? coverage : std::move(allowed);
    }
}

// The three checks are independent, so one row can produce several messages. An empty result means
// there is nothing to report.
std::vector<std::string> legacyShippingServiceDestinationValidationMessages(
    const Entry& entry, const std::vector<std::string>& listingShipToLocations, ActiveLegacyShippingServiceScope scope)
{
    std::vector<std::string> messages;
    if (scope == ActiveLegacyShippingServiceScope::domestic) return messages;
    if (EbayLegacyShippingLocationCatalog::normalizedValues(entry.shipToLocations, Purpose::shipTo).empty()) {
        messages.emplace_back("Select at least one destination for this international service.");
    }
    // Tests the destinations as entered, not the normalised list used above, so the message can
    // name the values the catalog does not know.
    const std::vector<std::string> unknown = EbayLegacyShippingLocationCatalog::unknownValues(entry.shipToLocations,
                                                                                              Purpose::shipTo);
    if (!unknown.empty()) messages.push_back("Remove unsupported destinations: " + text::join(unknown, ", ") + ".");
    const std::vector<std::string> uncovered = EbayLegacyShippingLocationCatalog::uncoveredServiceShipToLocationLabels(
        entry.shipToLocations, listingShipToLocations);
    if (!uncovered.empty()) {
        messages.push_back("Destinations for this service must be inside International Coverage: " +
                           text::join(uncovered, ", ") + ".");
    }
    return messages;
}

// The edit entry wins by being present, not by having content: if it normalises to nothing, the
// result is empty and the fallback is not tried.
std::optional<Details> sellerActiveListingWorkingLegacyShippingDetails(const std::optional<Details>& editEntry,
                                                                       const std::optional<Details>& fallback)
{
    const std::optional<Details>& working = editEntry ? editEntry : fallback;
    return working ? working->normalizedLegacyShippingDetails() : std::nullopt;
}

std::optional<TradingReturnPolicySnapshot> sellerActiveListingWorkingLegacyReturnPolicy(
    const std::optional<TradingReturnPolicySnapshot>& editEntry,
    const std::optional<TradingReturnPolicySnapshot>& fallback)
{
    // Binds to whichever argument applies without copying the policy; as above, a present edit
    // entry rules out the fallback.
    const std::optional<TradingReturnPolicySnapshot>& working = editEntry ? editEntry : fallback;
    return working ? working->normalizedTradingReturnPolicy() : std::nullopt;
}

// Expects the first argument normalised by the caller, since only the base is normalised here.
std::optional<Details> editEntryForStoredDetails(const std::optional<Details>& normalizedDetails,
                                                 const std::optional<Details>& base)
{
    const std::optional<Details> normalizedBase = base ? base->normalizedLegacyShippingDetails() : std::nullopt;
    // An empty optional never equals a filled one, so without a base any details become an edit
    // copy. Equal details give none, which drops a copy once the seller has changed everything
    // back.
    if (normalizedDetails && normalizedDetails != normalizedBase) return normalizedDetails;
    return std::nullopt;
}

std::optional<Details> editEntryForSnapshotChange(EbayDraftPublishStructureMode mode,
                                                  const std::optional<Details>& currentEntry,
                                                  const std::optional<Details>& base,
                                                  const ListingEditorSnapshot& snapshot)
{
    if (mode != EbayDraftPublishStructureMode::legacyTrading) return std::nullopt;
    const std::optional<Details> normalizedBase = base ? base->normalizedLegacyShippingDetails() : std::nullopt;
    // An existing copy is preferred to the base, so earlier edits survive the snapshot change.
    const std::optional<Details> current = currentEntry ? currentEntry : normalizedBase;
    // Without this return the next call would have no source and would build details from the flat
    // fields.
    if (!current) return std::nullopt;
    const std::optional<Details> working =
        editableLegacyShippingDetails(snapshot, current).normalizedLegacyShippingDetails();
    // The blank row added for editing is normalised again before the comparison, so both sides
    // have been through the same step.
    if (working && working != normalizedBase) return working;
    return std::nullopt;
}

std::optional<Details> editEntryForSavedDraftSnapshotChange(EbayDraftPublishStructureMode mode,
                                                            const std::optional<Details>& currentEntry,
                                                            const std::optional<Details>& storedDetails,
                                                            const ListingEditorSnapshot& snapshot)
{
    // Unlike the queue row rule, the mode does not matter while a source exists; it is checked
    // only in the fallback to the flat fields.
    const std::optional<Details> source = currentEntry ? currentEntry : storedDetails;
    std::optional<Details> result;
    if (source) result = editableLegacyShippingDetails(snapshot, source).normalizedLegacyShippingDetails();
    // Runs when there is no source or when it normalised to nothing. No existing details are
    // passed, so the result holds a single domestic row made from the flat fields, or nothing
    // outside legacy Trading.
    if (!result) result = synchronizedLegacyShippingDetails(snapshot, mode, std::nullopt);
    if (!result || result == storedDetails) return std::nullopt;
    return result;
}

} // namespace quendral::LegacyShippingWorkingDetails
