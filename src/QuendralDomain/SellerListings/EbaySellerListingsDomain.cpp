#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"

#include <algorithm>
#include <limits>
#include <unordered_map>
#include <utility>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

// ---------------------------------------------------------------------------
// Active listing rows

bool EbaySellerActiveListing::isCurrentlyActive() const
{
    const std::string status = text::lowercased(text::trimmed(listingStatus));
    return status.empty() || status == "active";
}

std::string EbaySellerActiveListing::contentFingerprint() const
{
    const auto integer = [](const std::optional<int>& value) { return value ? std::to_string(*value) : std::string(); };
    const auto dateText = [](const std::optional<Date>& value) {
        return value ? date::iso8601Fractional(*value) : std::string();
    };
    const auto urlText = [](const std::optional<Url>& value) { return value ? value->string() : std::string(); };
    return text::join({listingID, title, sku, listingStatus, currentPrice, currency, integer(quantityAvailable),
                       integer(quantitySold), dateText(startTime), dateText(endTime), urlText(viewItemURL),
                       urlText(imageURL)},
                      "|");
}

void to_json(nlohmann::json& json, const EbaySellerActiveListing& value)
{
    json = JsonWriter()
               .set("listingID", value.listingID)
               .set("title", value.title)
               .set("sku", value.sku)
               .set("listingStatus", value.listingStatus)
               .set("currentPrice", value.currentPrice)
               .set("currency", value.currency)
               .setOptional("quantityAvailable", value.quantityAvailable)
               .setOptional("quantitySold", value.quantitySold)
               .setOptionalDate("startTime", value.startTime)
               .setOptionalDate("endTime", value.endTime)
               .setOptional("viewItemURL", value.viewItemURL)
               .setOptional("imageURL", value.imageURL)
               .setDate("lastSeenAt", value.lastSeenAt)
               .take();
}

void from_json(const nlohmann::json& json, EbaySellerActiveListing& value)
{
    JsonReader r(json);
    value.listingID = r.required<std::string>("listingID");
    value.title = r.required<std::string>("title");
    value.sku = r.required<std::string>("sku");
    value.listingStatus = r.required<std::string>("listingStatus");
    value.currentPrice = r.required<std::string>("currentPrice");
    value.currency = r.required<std::string>("currency");
    value.quantityAvailable = r.optional<int>("quantityAvailable");
    value.quantitySold = r.optional<int>("quantitySold");
    value.startTime = r.optionalDate("startTime");
    value.endTime = r.optionalDate("endTime");
    value.viewItemURL = r.optional<Url>("viewItemURL");
    value.imageURL = r.optional<Url>("imageURL");
    value.lastSeenAt = r.requiredDate("lastSeenAt");
}

void to_json(nlohmann::json& json, const EbaySellerActiveListingDetail& value)
{
    json = JsonWriter()
               .set("snapshot", value.snapshot)
               .set("images", value.images)
               .set("sourcePictureURLs", value.sourcePictureURLs)
               .set("imageDirectoryURL", value.imageDirectoryURL)
               .set("locationDisplay", value.locationDisplay)
               .set("fulfillmentPolicyName", value.fulfillmentPolicyName)
               .set("paymentPolicyName", value.paymentPolicyName)
               .set("returnPolicyName", value.returnPolicyName)
               .set("storeCategoryName", value.storeCategoryName)
               .setOptional("legacyShippingDetails", value.legacyShippingDetails)
               .setOptional("legacyReturnPolicy", value.legacyReturnPolicy)
               .setDate("fetchedAt", value.fetchedAt)
               .set("statusMessage", value.statusMessage)
               .take();
}

void from_json(const nlohmann::json& json, EbaySellerActiveListingDetail& value)
{
    JsonReader r(json);
    value.snapshot = r.required<ListingEditorSnapshot>("snapshot");
    value.images = r.required<std::vector<SavedDraftImage>>("images");
    value.sourcePictureURLs = r.required<std::vector<Url>>("sourcePictureURLs");
    value.imageDirectoryURL = r.required<Url>("imageDirectoryURL");
    value.locationDisplay = r.required<std::string>("locationDisplay");
    value.fulfillmentPolicyName = r.required<std::string>("fulfillmentPolicyName");
    value.paymentPolicyName = r.required<std::string>("paymentPolicyName");
    value.returnPolicyName = r.required<std::string>("returnPolicyName");
    value.storeCategoryName = r.required<std::string>("storeCategoryName");
    value.legacyShippingDetails = r.optional<TradingShippingDetailsSnapshot>("legacyShippingDetails");
    value.legacyReturnPolicy = r.optional<TradingReturnPolicySnapshot>("legacyReturnPolicy");
    value.fetchedAt = r.requiredDate("fetchedAt");
    value.statusMessage = r.required<std::string>("statusMessage");
}

QUENDRAL_JSON_ENUM(EbayActiveListingsRefreshMode, ebayActiveListingsRefreshModeTable)

// ---------------------------------------------------------------------------
// Snapshot

void to_json(nlohmann::json& json, const EbaySellerListingsDiffSummary& value)
{
    json = JsonWriter()
               .set("activeAdded", value.activeAdded)
               .set("activeUpdated", value.activeUpdated)
               .set("activeRemoved", value.activeRemoved)
               .take();
}

void from_json(const nlohmann::json& json, EbaySellerListingsDiffSummary& value)
{
    JsonReader r(json);
    value.activeAdded = r.required<int>("activeAdded");
    value.activeUpdated = r.required<int>("activeUpdated");
    value.activeRemoved = r.required<int>("activeRemoved");
}

EbaySellerListingsSnapshot EbaySellerListingsSnapshot::empty(EbayEnvironment environment)
{
    // Far enough back to precede any sync, yet inside the range every date
    // conversion handles: 1900-01-01T00:00:00Z.
    static const Date farPast = date::fromUnixSeconds(-2208988800.0);
    EbaySellerListingsSnapshot snapshot;
    snapshot.environment = environment;
    snapshot.syncedAt = farPast;
    return snapshot;
}

void to_json(nlohmann::json& json, const EbaySellerListingsSnapshot& value)
{
    json = JsonWriter()
               .set("environment", value.environment)
               .setDate("syncedAt", value.syncedAt)
               .setOptionalDate("lastActiveFullRefreshAt", value.lastActiveFullRefreshAt)
               .setOptionalDate("activeListingsCursor", value.activeListingsCursor)
               .set("activeListings", value.activeListings)
               .set("lastDiffSummary", value.lastDiffSummary)
               .set("activeListingsStatusMessage", value.activeListingsStatusMessage)
               .take();
}

void from_json(const nlohmann::json& json, EbaySellerListingsSnapshot& value)
{
    JsonReader r(json);
    value.environment = r.required<EbayEnvironment>("environment");
    value.syncedAt = r.requiredDate("syncedAt");
    value.lastActiveFullRefreshAt = r.optionalDate("lastActiveFullRefreshAt");
    value.activeListingsCursor = r.optionalDate("activeListingsCursor");
    value.activeListings = r.required<std::vector<EbaySellerActiveListing>>("activeListings");
    value.lastDiffSummary = r.required<EbaySellerListingsDiffSummary>("lastDiffSummary");
    value.activeListingsStatusMessage = r.required<std::string>("activeListingsStatusMessage");
}

// ---------------------------------------------------------------------------
// Merge

namespace EbaySellerListingsMerger {

namespace {

using ListingMap = std::unordered_map<std::string, EbaySellerActiveListing>;

struct MergedListings {
    std::vector<EbaySellerActiveListing> listings;
    int addedCount = 0;
    int updatedCount = 0;
    int removedCount = 0;
};

/// A hand-edited file may name one listing twice; the first row wins, so
/// the merge always starts from one row per listing.
ListingMap indexedByListingID(const std::vector<EbaySellerActiveListing>& listings)
{
    ListingMap map;
    map.reserve(listings.size());
    for (const auto& listing : listings) map.try_emplace(listing.listingID, listing);
    return map;
}

/// Keeps the previous text when the incoming one is blank.
const std::string& nonBlank(const std::string& incoming, const std::string& previous)
{
    return text::isBlank(incoming) ? previous : incoming;
}

template <class T>
const std::optional<T>& present(const std::optional<T>& incoming, const std::optional<T>& previous)
{
    return incoming ? incoming : previous;
}

EbaySellerActiveListing mergeDeltaListing(const EbaySellerActiveListing& incoming,
                                          const EbaySellerActiveListing* previous)
{
    if (!previous) return incoming;
    EbaySellerActiveListing merged;
    merged.listingID = incoming.listingID;
    merged.title = nonBlank(incoming.title, previous->title);
    merged.sku = nonBlank(incoming.sku, previous->sku);
    merged.listingStatus = nonBlank(incoming.listingStatus, previous->listingStatus);
    merged.currentPrice = nonBlank(incoming.currentPrice, previous->currentPrice);
    merged.currency = nonBlank(incoming.currency, previous->currency);
    merged.quantityAvailable = present(incoming.quantityAvailable, previous->quantityAvailable);
    merged.quantitySold = present(incoming.quantitySold, previous->quantitySold);
    merged.startTime = present(incoming.startTime, previous->startTime);
    merged.endTime = present(incoming.endTime, previous->endTime);
    merged.viewItemURL = present(incoming.viewItemURL, previous->viewItemURL);
    merged.imageURL = present(incoming.imageURL, previous->imageURL);
    merged.lastSeenAt = std::max(incoming.lastSeenAt, previous->lastSeenAt);
    return merged;
}

/// End time soonest first (none last), then title in the current locale
/// ignoring case, then listing id, so that equal inputs always give equal
/// snapshots whatever order the map yields its rows in.
std::vector<EbaySellerActiveListing> sorted(ListingMap rows)
{
    std::vector<EbaySellerActiveListing> listings;
    listings.reserve(rows.size());
    for (auto& [id, row] : rows) listings.push_back(std::move(row));
    const auto endKey = [](const EbaySellerActiveListing& row) { return row.endTime.value_or(Date::max()); };
    std::sort(listings.begin(), listings.end(),
              [&](const EbaySellerActiveListing& a, const EbaySellerActiveListing& b) {
                  const Date endA = endKey(a);
                  const Date endB = endKey(b);
                  if (endA != endB) return endA < endB;
                  const int byTitle = text::localizedCaseInsensitiveCompare(a.title, b.title);
                  if (byTitle != 0) return byTitle < 0;
                  return a.listingID < b.listingID;
              });
    return listings;
}

MergedListings mergedFull(const std::vector<EbaySellerActiveListing>& previousListings,
                          const std::vector<EbaySellerActiveListing>& incomingListings)
{
    const ListingMap previous = indexedByListingID(previousListings);
    ListingMap result;
    for (const auto& incoming : incomingListings) {
        if (incoming.listingID.empty() || !incoming.isCurrentlyActive()) continue;
        result.insert_or_assign(incoming.listingID, incoming);
    }

    // Counted once per listing over the rows that end up stored, so that a
    // listing the refresh delivered twice is not counted twice.
    MergedListings merged;
    for (const auto& [id, row] : result) {
        auto held = previous.find(id);
        if (held == previous.end()) {
            ++merged.addedCount;
        } else if (held->second.contentFingerprint() != row.contentFingerprint()) {
            ++merged.updatedCount;
        }
    }
    for (const auto& [id, row] : previous) {
        if (!result.count(id)) ++merged.removedCount;
    }
    merged.listings = sorted(std::move(result));
    return merged;
}

MergedListings mergedDelta(const std::vector<EbaySellerActiveListing>& previousListings,
                           const std::vector<EbaySellerActiveListing>& incomingListings)
{
    ListingMap working = indexedByListingID(previousListings);
    MergedListings merged;
    for (const auto& incoming : incomingListings) {
        if (incoming.listingID.empty()) continue;
        if (!incoming.isCurrentlyActive()) {
            if (working.erase(incoming.listingID) > 0) ++merged.removedCount;
            continue;
        }
        auto held = working.find(incoming.listingID);
        const EbaySellerActiveListing* previous = held == working.end() ? nullptr : &held->second;
        EbaySellerActiveListing toHold = mergeDeltaListing(incoming, previous);
        if (!previous) {
            ++merged.addedCount;
        } else if (previous->contentFingerprint() != toHold.contentFingerprint()) {
            ++merged.updatedCount;
        }
        working.insert_or_assign(incoming.listingID, std::move(toHold));
    }
    merged.listings = sorted(std::move(working));
    return merged;
}

MergedListings mergedActiveListings(const std::vector<EbaySellerActiveListing>& previousListings,
                                    const std::vector<EbaySellerActiveListing>& incomingListings,
                                    EbayActiveListingsRefreshMode refreshMode)
{
    return refreshMode == EbayActiveListingsRefreshMode::full ? mergedFull(previousListings, incomingListings)
                                                              : mergedDelta(previousListings, incomingListings);
}

} // namespace

EbaySellerListingsSnapshot merge(const std::optional<EbaySellerListingsSnapshot>& previousSnapshot,
                                 EbayEnvironment environment, Date syncedAt,
                                 const std::vector<EbaySellerActiveListing>& activeListings,
                                 EbayActiveListingsRefreshMode activeRefreshMode, std::optional<Date> activeCursor,
                                 const std::string& activeStatusMessage)
{
    static const std::vector<EbaySellerActiveListing> noRows;
    const auto& previousRows = previousSnapshot ? previousSnapshot->activeListings : noRows;
    MergedListings merged = mergedActiveListings(previousRows, activeListings, activeRefreshMode);

    EbaySellerListingsSnapshot next;
    next.environment = environment;
    next.syncedAt = syncedAt;
    if (activeRefreshMode == EbayActiveListingsRefreshMode::full) {
        next.lastActiveFullRefreshAt = syncedAt;
    } else if (previousSnapshot) {
        next.lastActiveFullRefreshAt = previousSnapshot->lastActiveFullRefreshAt;
    }
    if (activeCursor) {
        next.activeListingsCursor = activeCursor;
    } else if (previousSnapshot) {
        next.activeListingsCursor = previousSnapshot->activeListingsCursor;
    }
    next.activeListings = std::move(merged.listings);
    next.lastDiffSummary = {merged.addedCount, merged.updatedCount, merged.removedCount};
    next.activeListingsStatusMessage = activeStatusMessage;
    return next;
}

} // namespace EbaySellerListingsMerger

} // namespace quendral
