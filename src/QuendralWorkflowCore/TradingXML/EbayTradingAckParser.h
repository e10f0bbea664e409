#pragma once
// Reads the acknowledgement of a Trading write call (AddFixedPriceItem,
// ReviseFixedPriceItem): the Ack, one readable message per Errors block, the
// listing's ItemID and its ViewItemURL. The reader never judges the call;
// callers apply isFailureAck and failureMessage.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

struct EbayTradingAckResponse {
    /// The trimmed text of the last Ack; empty when there is none.
    std::string ack;
    /// One composed message per Errors block that said anything, in document order.
    std::vector<std::string> errorMessages;
    /// The trimmed text of the last ItemID at any depth.
    std::string itemID;
    /// The trimmed text of the last ViewItemURL directly inside ListingDetails.
    std::string viewItemURL;
    /// eBay refused the call as a repeat of an earlier one: an Errors block
    /// with code 488 ("Duplicate UUID used."), or DuplicateInvocationDetails.
    bool refusedAsDuplicate = false;
    /// The ItemID of the listing the earlier call made: the value of error
    /// 488's ErrorParameters with ParamID 1, else the InvocationTrackingID of
    /// DuplicateInvocationDetails; empty when eBay names none.
    std::string duplicateListingItemID;
    /// The trimmed Status of DuplicateInvocationDetails (eBay's InvocationStatus:
    /// "Success", "InProgress", "Failure", ...): how the earlier call ended.
    /// Empty when eBay sent none.
    std::string duplicateInvocationStatus;

    friend bool operator==(const EbayTradingAckResponse&, const EbayTradingAckResponse&) = default;
};

/// The four first keys written and required; "refusedAsDuplicate",
/// "duplicateListingItemID" and "duplicateInvocationStatus" written only when
/// set, and read as false and empty when missing.
void to_json(nlohmann::json& json, const EbayTradingAckResponse& value);
void from_json(const nlohmann::json& json, EbayTradingAckResponse& value);

/// A Trading answer that is not well-formed XML. Thrown by the acknowledgement,
/// user preferences and shipping details readers, each with its own message.
class EbayTradingAckParserError : public std::exception {
public:
    static EbayTradingAckParserError failedToParse(std::string message);

    const std::string& message() const { return message_; }
    /// "Failed to parse Trading API response: " and the message.
    const char* what() const noexcept override { return description_.c_str(); }

    friend bool operator==(const EbayTradingAckParserError& a, const EbayTradingAckParserError& b)
    {
        return a.message_ == b.message_;
    }

private:
    explicit EbayTradingAckParserError(std::string message);
    std::string message_;
    std::string description_;
};

namespace EbayTradingAckParser {

/// Reads the answer bytes; throws EbayTradingAckParserError with the XML
/// reader's description when they are not well-formed XML.
EbayTradingAckResponse parse(const std::vector<std::uint8_t>& body);

/// The acknowledgement rule every Trading caller applies: "failure" and
/// "partialfailure" (trimmed, any case) are failed calls; every other value,
/// an empty one included, is success.
bool isFailureAck(std::string_view ack);
/// The call name, " failed: " and eBay's messages joined by one blank, or
/// "Unknown Trading API failure." when there are none.
std::string failureMessage(std::string_view callName, const std::vector<std::string>& errorMessages);

} // namespace EbayTradingAckParser
} // namespace quendral
