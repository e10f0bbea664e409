#include "QuendralWorkflowCore/TradingXML/EbayTradingUserPreferencesParser.h"

#include "QuendralFoundation/XmlEvents.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLReading.h"

namespace quendral::EbayTradingUserPreferencesParser {
namespace {

class EbayTradingUserPreferencesParserDelegate : public XmlEventHandler {
public:
    void startElement(const std::string& name, const XmlAttributes&) override
    {
        path_.open(EbayTradingXMLReading::localName(name));
    }
    void characters(const std::string& text) override { path_.appendText(text); }
    void cdata(const std::string& text) override { path_.appendCdata(text); }
    void endElement(const std::string&) override
    {
        const std::string value = path_.trimmedText();
        if (!acknowledgement_.apply(path_, value) &&
            path_.endsWith({"SellerProfilePreferences", "SellerProfileOptedIn"})) {
            sellerProfileOptedIn_ = EbayTradingXMLReading::normalizedBoolean(value);
        }
        path_.close();
    }

    EbayTradingUserPreferencesResponse response() const
    {
        return {acknowledgement_.ack, acknowledgement_.errorMessages, sellerProfileOptedIn_};
    }

private:
    EbayTradingXMLReading::ElementPath path_;
    EbayTradingXMLReading::AcknowledgementReading acknowledgement_;
    bool sellerProfileOptedIn_ = false;
};

} // namespace

EbayTradingUserPreferencesResponse parse(const std::vector<std::uint8_t>& body)
{
    EbayTradingUserPreferencesParserDelegate delegate;
    if (auto failure = EbayTradingXMLReading::readDocument(body, delegate)) {
        throw EbayTradingAckParserError::failedToParse("Failed to parse eBay GetUserPreferences response: " + *failure);
    }
    return delegate.response();
}

} // namespace quendral::EbayTradingUserPreferencesParser
