#pragma once
// A legacy Trading draft carries its shipping twice: the primary domestic
// service as four flat publish fields of the snapshot (which readiness, the
// upload and the mass update read), and the whole shipping details beside the
// snapshot. These rules build one from the other, clean them, and decide what
// a draft's edit copy of the details becomes when the snapshot or the details
// change, so the two never drift apart. Also the shared routines of every
// legacy shipping editor: seeding and pruning international destinations and
// the destination messages. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"

namespace quendral {

struct ListingEditorSnapshot;
struct EbayAccountDataSnapshot;

/// Which service list of the details an operation works on.
enum class ActiveLegacyShippingServiceScope { domestic, international };

namespace LegacyShippingWorkingDetails {

using Details = TradingShippingDetailsSnapshot;
using Entry = TradingShippingServiceEntry;

/// The scope's list of the details.
std::vector<Entry>& services(Details& details, ActiveLegacyShippingServiceScope scope);
const std::vector<Entry>& services(const Details& details, ActiveLegacyShippingServiceScope scope);

/// Nothing set but the priority, which keeps a freshly added row alive through normalisation.
Entry blankServiceEntry(int priority);
/// A code, an amount, a package, free shipping switched on, a handling time or a destination.
bool hasContent(const Entry& entry);

/// Trimmed, blanks and case-insensitive repeats dropped, first spelling kept.
std::vector<std::string> deduplicatedLegacyShippingLocations(const std::vector<std::string>& values);

/// The primary domestic service the four flat fields describe.
Entry domesticLegacyShippingServiceEntry(const ListingEditorSnapshot& snapshot);

/// Code and package trimmed, amounts sanitised to two decimals, destinations
/// de-duplicated, the node normalised, the priority replaced.
Entry cleanedLegacyShippingServiceEntry(const Entry& entry, std::optional<int> priority);

struct FlatShippingValues {
    std::string shippingServiceCode;
    std::string shippingRateTypeRaw;
    bool freeShipping = false;
    std::string shippingCost;
};

/// The details rebuilt around new flat values: they decide the primary
/// domestic service and the domestic half of the shipping type; the rest
/// comes from the existing details. Nothing when no domestic service has
/// content and no international service or location list is left.
std::optional<Details> synchronizedLegacyShippingDetails(const FlatShippingValues& values,
                                                         const std::optional<Details>& existingDetails);

/// The same, reading the flat values from the snapshot; nothing unless the
/// draft publishes through legacy Trading (`mode`, already resolved).
std::optional<Details> synchronizedLegacyShippingDetails(const ListingEditorSnapshot& snapshot,
                                                         EbayDraftPublishStructureMode mode,
                                                         const std::optional<Details>& existingDetails);

/// Legacy Trading whenever the cached account has not opted in to business
/// policies; otherwise the snapshot's own mode.
EbayDraftPublishStructureMode resolvedDraftPublishStructureMode(
    const ListingEditorSnapshot& snapshot, const std::optional<EbayAccountDataSnapshot>& cachedAccountData);

/// The details an editor works on: the source normalised (or as it stands
/// when nothing normalises) with a blank primary row when it has no domestic
/// service; without a source, the details the flat fields describe.
Details editableLegacyShippingDetails(const ListingEditorSnapshot& snapshot, const std::optional<Details>& source);

/// Writes the first domestic service of normalisable details back into the
/// four flat fields; otherwise the snapshot stays.
void mirrorPrimaryDomesticLegacyShippingFields(const std::optional<Details>& details, ListingEditorSnapshot& snapshot);

/// International shipping switched on: coverage "Worldwide" when empty, and
/// one blank international row covering it when there is none.
void seedLegacyInternationalShippingDefaults(Details& details);

/// After the coverage changed: each international service keeps the
/// destinations the coverage still covers; with the flag, one left with none
/// takes the whole coverage.
void pruneLegacyInternationalServiceDestinations(Details& details, bool fallbackToCoverageWhenEmptied);

/// The advisory messages of an international row's destinations, in order;
/// none for a domestic row.
std::vector<std::string> legacyShippingServiceDestinationValidationMessages(
    const Entry& entry, const std::vector<std::string>& listingShipToLocations, ActiveLegacyShippingServiceScope scope);

// The edit copy of a draft's details exists only while it differs from the
// draft's base (its stored details, or a queue row's run defaults), both
// normalised.

/// What the edit copy becomes when an editor stores `normalizedDetails`.
std::optional<Details> editEntryForStoredDetails(const std::optional<Details>& normalizedDetails,
                                                 const std::optional<Details>& base);

/// What a queue row's edit copy becomes after its snapshot changed: none
/// outside legacy Trading; else the current copy (or the base) made editable,
/// unless that equals the base.
std::optional<Details> editEntryForSnapshotChange(EbayDraftPublishStructureMode mode,
                                                  const std::optional<Details>& currentEntry,
                                                  const std::optional<Details>& base,
                                                  const ListingEditorSnapshot& snapshot);

/// What a saved draft's edit copy becomes after its snapshot changed: the
/// current copy (or the stored details) made editable, else the details the
/// new flat fields describe; none when that equals the stored details.
std::optional<Details> editEntryForSavedDraftSnapshotChange(EbayDraftPublishStructureMode mode,
                                                            const std::optional<Details>& currentEntry,
                                                            const std::optional<Details>& storedDetails,
                                                            const ListingEditorSnapshot& snapshot);

/// A live listing's working legacy shipping: its edit entry, else the
/// listing's own details, cleaned; none when neither is there.
std::optional<Details> sellerActiveListingWorkingLegacyShippingDetails(const std::optional<Details>& editEntry,
                                                                       const std::optional<Details>& fallback);
/// The same for its legacy return policy.
std::optional<TradingReturnPolicySnapshot> sellerActiveListingWorkingLegacyReturnPolicy(
    const std::optional<TradingReturnPolicySnapshot>& editEntry,
    const std::optional<TradingReturnPolicySnapshot>& fallback);

/// The details a legacy Trading editor shows from an edit copy: normalised
/// (or as it stands) with a blank primary row when no domestic service is left.
Details displayedEditEntry(const Details& entry);

} // namespace LegacyShippingWorkingDetails
} // namespace quendral
