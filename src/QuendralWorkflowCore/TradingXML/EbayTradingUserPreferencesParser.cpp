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
        if (path_.endsWith({"Ack"})) {
            response_.ack = value;
        } else if (path_.endsWith({"Errors", "ShortMessage"})) {
            errorBlock_.shortMessage = value;
        } else if (path_.endsWith({"Errors", "LongMessage"})) {
            errorBlock_.longMessage = value;
        } else if (path_.endsWith({"Errors"})) {
            errorBlock_.closeInto(response_.errorMessages);
        } else if (path_.endsWith({"SellerProfilePreferences", "SellerProfileOptedIn"})) {
            response_.sellerProfileOptedIn = EbayTradingXMLReading::normalizedBoolean(value);
        }
        path_.close();
    }

    EbayTradingUserPreferencesResponse response() const { return response_; }

private:
    EbayTradingXMLReading::ElementPath path_;
    EbayTradingXMLReading::ErrorBlockMessages errorBlock_;
    EbayTradingUserPreferencesResponse response_;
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
