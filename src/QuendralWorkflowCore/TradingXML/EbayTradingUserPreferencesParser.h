#pragma once
// Reads the GetUserPreferences answer the account sync asks with
// ShowSellerProfilePreferences: whether the seller has opted in to business
// policies, with the acknowledgement and eBay's messages for the caller to judge.

#include <cstdint>
#include <string>
#include <vector>

namespace quendral {

struct EbayTradingUserPreferencesResponse {
    std::string ack;
    std::vector<std::string> errorMessages;
    /// SellerProfilePreferences/SellerProfileOptedIn; false when missing.
    bool sellerProfileOptedIn = false;

    friend bool operator==(const EbayTradingUserPreferencesResponse&,
                           const EbayTradingUserPreferencesResponse&) = default;
};

namespace EbayTradingUserPreferencesParser {

/// Throws EbayTradingAckParserError::failedToParse("Failed to parse eBay
/// GetUserPreferences response: " and the XML reader's description).
EbayTradingUserPreferencesResponse parse(const std::vector<std::uint8_t>& body);

} // namespace EbayTradingUserPreferencesParser
} // namespace quendral
