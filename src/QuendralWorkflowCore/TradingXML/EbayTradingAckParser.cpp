#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"

#include <string_view>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLReading.h"

namespace quendral {

void to_json(nlohmann::json& json, const EbayTradingAckResponse& value)
{
    json = JsonWriter()
               .set("ack", value.ack)
               .set("errorMessages", value.errorMessages)
               .set("itemID", value.itemID)
               .set("viewItemURL", value.viewItemURL)
               .take();
    if (value.refusedAsDuplicate) json["refusedAsDuplicate"] = true;
    if (!value.duplicateListingItemID.empty()) json["duplicateListingItemID"] = value.duplicateListingItemID;
    if (!value.duplicateInvocationStatus.empty()) json["duplicateInvocationStatus"] = value.duplicateInvocationStatus;
}

void from_json(const nlohmann::json& json, EbayTradingAckResponse& value)
{
    JsonReader r(json);
    value.ack = r.required<std::string>("ack");
    value.errorMessages = r.required<std::vector<std::string>>("errorMessages");
    value.itemID = r.required<std::string>("itemID");
    value.viewItemURL = r.required<std::string>("viewItemURL");
    value.refusedAsDuplicate = r.value<bool>("refusedAsDuplicate", false);
    value.duplicateListingItemID = r.value<std::string>("duplicateListingItemID", "");
    value.duplicateInvocationStatus = r.value<std::string>("duplicateInvocationStatus", "");
}

EbayTradingAckParserError::EbayTradingAckParserError(std::string message)
    : message_(std::move(message)), description_("Failed to parse Trading API response: " + message_)
{
}

EbayTradingAckParserError EbayTradingAckParserError::failedToParse(std::string message)
{
    return EbayTradingAckParserError(std::move(message));
}

namespace EbayTradingAckParser {
namespace {

using EbayTradingXMLReading::PrefixCut;

/// eBay's "Duplicate UUID used.": the Item.UUID already made a listing.
constexpr std::string_view duplicateUUIDErrorCode = "488";

class TradingAckParserDelegate : public XmlEventHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        path_.open(EbayTradingXMLReading::localName(name, PrefixCut::afterLastColon));
        if (path_.endsWith({"Errors", "ErrorParameters"})) {
            activeErrorParameterID_.clear();
            for (std::string_view wanted : {"ParamID", "paramID", "ParamId"}) {
                if (const auto* value = attribute(attributes, wanted)) {
                    activeErrorParameterID_ = *value;
                    break;
                }
            }
            activeErrorParameterValue_.clear();
        }
    }
    void characters(const std::string& text) override { path_.appendText(text); }
    void cdata(const std::string& text) override { path_.appendCdata(text); }
    void endElement(const std::string&) override
    {
        const std::string value = path_.trimmedText();
        if (path_.endsWith({"Ack"})) {
            response_.ack = value;
        } else if (path_.endsWith({"ItemID"})) {
            response_.itemID = value;
        } else if (path_.endsWith({"ListingDetails", "ViewItemURL"})) {
            response_.viewItemURL = value;
        } else if (path_.endsWith({"Errors", "ShortMessage"})) {
            activeErrorShortMessage_ = value;
        } else if (path_.endsWith({"Errors", "LongMessage"})) {
            activeErrorLongMessage_ = value;
        } else if (path_.endsWith({"Errors", "ErrorCode"})) {
            activeErrorCode_ = value;
        } else if (path_.endsWith({"Errors", "ErrorParameters", "Value"})) {
            activeErrorParameterValue_ = value;
        } else if (path_.endsWith({"Errors", "ErrorParameters"})) {
            closeParameter();
        } else if (path_.endsWith({"Errors"})) {
            closeErrorBlock();
        } else if (path_.endsWith({"DuplicateInvocationDetails", "InvocationTrackingID"})) {
            invocationTrackingID_ = value;
        } else if (path_.endsWith({"DuplicateInvocationDetails", "Status"})) {
            invocationStatus_ = value;
        } else if (path_.endsWith({"DuplicateInvocationDetails"})) {
            response_.refusedAsDuplicate = true;
        }
        path_.close();
    }

    EbayTradingAckResponse response() const
    {
        EbayTradingAckResponse response = response_;
        if (response.refusedAsDuplicate && response.duplicateListingItemID.empty())
            response.duplicateListingItemID = invocationTrackingID_;
        if (response.refusedAsDuplicate) response.duplicateInvocationStatus = invocationStatus_;
        return response;
    }

private:
    static const std::string* attribute(const XmlAttributes& attributes, std::string_view name)
    {
        for (const auto& [key, value] : attributes) {
            if (key == name) return &value;
        }
        return nullptr;
    }

    void closeParameter()
    {
        const std::string id = text::trimmed(activeErrorParameterID_);
        const std::string value = text::trimmed(activeErrorParameterValue_);
        std::string formatted = id.empty() ? value : (value.empty() ? id : id + "=" + value);
        if (!formatted.empty()) activeErrorParameters_.push_back(std::move(formatted));
        // Error 488 names the earlier listing's ItemID in its second parameter.
        if (id == "1") activeErrorSecondParameter_ = value;
        activeErrorParameterID_.clear();
        activeErrorParameterValue_.clear();
    }

    void closeErrorBlock()
    {
        const std::string code = text::trimmed(activeErrorCode_);
        std::vector<std::string> parts;
        if (!code.empty()) parts.push_back("[" + code + "]");
        if (!activeErrorShortMessage_.empty()) parts.push_back(activeErrorShortMessage_);
        if (!activeErrorLongMessage_.empty()) parts.push_back(activeErrorLongMessage_);
        if (!activeErrorParameters_.empty()) {
            parts.push_back("ErrorParameters: " + text::join(activeErrorParameters_, ", "));
        }
        std::string message = text::join(parts, " ");
        if (!message.empty()) response_.errorMessages.push_back(std::move(message));
        if (code == duplicateUUIDErrorCode) {
            response_.refusedAsDuplicate = true;
            if (response_.duplicateListingItemID.empty())
                response_.duplicateListingItemID = activeErrorSecondParameter_;
        }
        activeErrorSecondParameter_.clear();
        activeErrorShortMessage_.clear();
        activeErrorLongMessage_.clear();
        activeErrorCode_.clear();
        activeErrorParameters_.clear();
    }

    EbayTradingXMLReading::ElementPath path_;
    EbayTradingAckResponse response_;
    std::string activeErrorShortMessage_;
    std::string activeErrorLongMessage_;
    std::string activeErrorCode_;
    std::vector<std::string> activeErrorParameters_;
    std::string activeErrorParameterID_;
    std::string activeErrorParameterValue_;
    std::string activeErrorSecondParameter_;
    std::string invocationTrackingID_;
    std::string invocationStatus_;
};

} // namespace

EbayTradingAckResponse parse(const std::vector<std::uint8_t>& body)
{
    TradingAckParserDelegate delegate;
    if (auto failure = EbayTradingXMLReading::readDocument(body, delegate)) {
        throw EbayTradingAckParserError::failedToParse(std::move(*failure));
    }
    return delegate.response();
}

bool isFailureAck(std::string_view ack)
{
    const std::string value = text::lowercased(text::trimmed(ack));
    return value == "failure" || value == "partialfailure";
}

std::string failureMessage(std::string_view callName, const std::vector<std::string>& errorMessages)
{
    const std::string details = errorMessages.empty() ? "Unknown Trading API failure." : text::join(errorMessages, " ");
    return std::string(callName) + " failed: " + details;
}

} // namespace EbayTradingAckParser
} // namespace quendral
