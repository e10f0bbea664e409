/*
 * Builds a row of the seller's active listings from an editor snapshot and folds it into the
 * cached listings. updatedSummary starts from an existing row and keeps its values where the
 * snapshot gives nothing usable, while seededSummary starts from an empty row and falls back to
 * defaults. A row from either can go to snapshotMergingSummary, which takes the merge time from
 * the row's lastSeenAt, so that has to be set beforehand.
 */
#include "QuendralWorkflowCore/ListingPublish/CachedSellerListingSummaryRules.h"

#include <limits>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftUploadValueRules.h"

namespace quendral::CachedSellerListingSummaryRules {

namespace {

namespace SummaryFieldKey = EbayDraftPublishFieldKey;

// The currency text goes through the request's resolver when one is set, and is used unchanged
// otherwise.
std::string summaryCurrency(const SeededSummaryRequest& request)
{
    const std::string text = SummaryFieldKey::resolvedValue(
        request.snapshot.fieldValuesByName, SummaryFieldKey::currency, SummaryFieldKey::defaultCurrency);
    return request.resolvedCurrencyCode ? request.resolvedCurrencyCode(text) : text;
}

} // namespace

// The text is parsed into a wider type and checked before narrowing, so with a 32-bit int
// 2147483648 gives none instead of wrapping. The check is on the range of int only and sets no
// minimum of zero.
std::optional<int> wholeQuantity(std::string_view text)
{
    const std::optional<long long> value = locale::parseStrictDecimalInteger(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

EbaySellerActiveListing updatedSummary(const UpdatedSummaryRequest& request)
{
    const EbaySellerActiveListing& current = request.currentListing;
    const ListingEditorSnapshot& snapshot = request.snapshot;
    // Starting from a copy carries over what is not set below, such as the quantity sold, the
    // start time and the image.
    EbaySellerActiveListing row = current;
    row.listingID = request.listingID;
    row.title = text::trimmed(snapshot.title);
    row.sku = text::trimmed(snapshot.sku);
    // A price that cannot be normalized leaves the row's present price in place.
    if (auto price = DraftCategoryFieldValueRules::normalizedDraftUploadPrice(snapshot.listPrice))
        row.currentPrice = std::move(*price);

    // The row's own currency comes before the general default, so a row in EUR offers EUR as the
    // fallback.
    const std::string currencyFallback(current.currency.empty() ? SummaryFieldKey::defaultCurrency
                                                                : std::string_view(current.currency));
    const std::string currencyText = SummaryFieldKey::resolvedValue(snapshot.fieldValuesByName,
                                                                    SummaryFieldKey::currency, currencyFallback);
    row.currency = request.resolvedCurrencyCode ? request.resolvedCurrencyCode(currencyText) : currencyText;

    const std::string quantityFallback = current.quantityAvailable
                                             ? std::to_string(*current.quantityAvailable)
                                             : std::string(SummaryFieldKey::defaultAvailableQuantity);
    // With 7 available, the fallback is "7" and parses back to 7. Text that is not a whole number
    // leaves the row's quantity untouched.
    if (auto quantity = wholeQuantity(SummaryFieldKey::resolvedValue(
            snapshot.fieldValuesByName, SummaryFieldKey::availableQuantity, quantityFallback)))
        row.quantityAvailable = *quantity;

    // A request without a URL keeps the link the row already has.
    if (request.listingURL) row.viewItemURL = request.listingURL;
    row.lastSeenAt = request.now;
    return row;
}

std::optional<EbaySellerActiveListing> seededSummary(const SeededSummaryRequest& request)
{
    // A blank ID produces no row at all, whereas updatedSummary takes its ID as given.
    std::string listingID = text::trimmed(request.listingID);
    if (listingID.empty()) return std::nullopt;
    const ListingEditorSnapshot& snapshot = request.snapshot;
    EbaySellerActiveListing row;
    row.listingID = std::move(listingID);
    row.title = text::trimmed(snapshot.title);
    row.sku = text::trimmed(snapshot.sku);
    row.listingStatus = "Active";
    row.currentPrice = DraftCategoryFieldValueRules::normalizedDraftUploadPrice(snapshot.listPrice).value_or("");
    row.currency = summaryCurrency(request);
    // There is no earlier quantity to keep here, so text that does not parse leaves the quantity
    // unset.
    row.quantityAvailable = wholeQuantity(SummaryFieldKey::resolvedValue(
        snapshot.fieldValuesByName, SummaryFieldKey::availableQuantity, SummaryFieldKey::defaultAvailableQuantity));
    row.quantitySold = 0;
    // The time of observation serves as both the start time and the last-seen time of a new row.
    row.startTime = request.observedAt;
    row.endTime = std::nullopt;
    row.viewItemURL = request.listingURL;
    row.imageURL = request.previewImageURL;
    row.lastSeenAt = request.observedAt;
    return row;
}

EbaySellerListingsSnapshot snapshotMergingSummary(const std::optional<EbaySellerListingsSnapshot>& previousSnapshot,
                                                  EbayEnvironment environment, const EbaySellerActiveListing& listing)
{
    // The list holds one row, so it is merged as a delta. Cursor and status message are passed on
    // from the previous snapshot; without one, the cursor is none and the message empty.
    return EbaySellerListingsMerger::merge(
        previousSnapshot, environment, listing.lastSeenAt, std::vector<EbaySellerActiveListing>{listing},
        EbayActiveListingsRefreshMode::delta, previousSnapshot ? previousSnapshot->activeListingsCursor : std::nullopt,
        previousSnapshot ? previousSnapshot->activeListingsStatusMessage : std::string());
}

} // namespace quendral::CachedSellerListingSummaryRules
