#pragma once
// Reads the GeteBayDetails answer for ShippingCarrierDetails and
// ShippingServiceDetails: every carrier and every service that has a code, in
// document order, with the acknowledgement and eBay's messages for the caller
// to judge. Choosing which services a seller may use is left to the catalog.

#include <cstdint>
#include <string>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"

namespace quendral {

struct EbayTradingShippingDetailsResponse {
    std::string ack;
    std::vector<std::string> errorMessages;
    std::vector<EbayShippingCarrierSummary> carriers;
    std::vector<EbayShippingServiceSummary> services;

    friend bool operator==(const EbayTradingShippingDetailsResponse&,
                           const EbayTradingShippingDetailsResponse&) = default;
};

namespace EbayTradingShippingDetailsParser {

/// Throws EbayTradingAckParserError::failedToParse("Failed to parse eBay
/// GeteBayDetails response: " and the XML reader's description).
EbayTradingShippingDetailsResponse parse(const std::vector<std::uint8_t>& body);

} // namespace EbayTradingShippingDetailsParser
} // namespace quendral
