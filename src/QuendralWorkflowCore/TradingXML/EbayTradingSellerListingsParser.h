#pragma once
// Reads the pages of the seller's live listings that GetMyeBaySelling and
// GetSellerEvents return: one seed per Item of an ItemArray, the page count
// and the more-items flag, with the acknowledgement and eBay's messages for
// the caller to judge.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

/// One listing of a seller listings page, eBay's values as sent.
struct EbayTradingSellerListingSeed {
    std::string listingID;
    std::string title;
    std::string sku;
    std::string listingStatus;
    /// Decimal text as sent.
    std::string currentPrice;
    /// The price's currencyID; empty when the attribute is missing.
    std::string currentPriceCurrency;
    std::optional<std::int64_t> quantityAvailable;
    std::optional<std::int64_t> totalQuantity;
    std::optional<std::int64_t> quantitySold;
    std::optional<Date> startTime;
    std::optional<Date> endTime;
    std::optional<Url> viewItemURL;
    /// The gallery picture.
    std::optional<Url> imageURL;

    /// The units still on sale (EbayTradingXMLReading::resolvedQuantityAvailable).
    std::optional<std::int64_t> resolvedQuantityAvailable() const;

    friend bool operator==(const EbayTradingSellerListingSeed&, const EbayTradingSellerListingSeed&) = default;
};

struct EbayTradingPagedSellerListingsResponse {
    std::string ack;
    /// One message per Errors block with a short or long message, warnings included.
    std::vector<std::string> errorMessages;
    /// The closed items with a non-blank listing id, in document order.
    std::vector<EbayTradingSellerListingSeed> items;
    std::optional<std::int64_t> totalPages;
    bool hasMoreItems = false;

    friend bool operator==(const EbayTradingPagedSellerListingsResponse&,
                           const EbayTradingPagedSellerListingsResponse&) = default;
};

namespace EbayTradingSellerListingsParser {

/// Throws requestFailed(-1, "Failed to parse eBay Trading API response: " and
/// the XML reader's description) for a body that is not well-formed XML.
/// CDATA sections are not read.
EbayTradingPagedSellerListingsResponse parse(const std::vector<std::uint8_t>& body);

} // namespace EbayTradingSellerListingsParser
} // namespace quendral
