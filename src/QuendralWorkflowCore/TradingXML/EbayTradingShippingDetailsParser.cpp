#include "QuendralWorkflowCore/TradingXML/EbayTradingShippingDetailsParser.h"

#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLReading.h"

namespace quendral::EbayTradingShippingDetailsParser {
namespace {

namespace Reading = EbayTradingXMLReading;

class EbayTradingShippingDetailsParserDelegate : public XmlEventHandler {
public:
    void startElement(const std::string& name, const XmlAttributes&) override
    {
        const std::string local = Reading::localName(name);
        path_.open(local);
        if (local == "ShippingCarrierDetails") {
            activeCarrier_ = {};
        } else if (local == "ShippingServiceDetails") {
            activeService_ = {};
        }
    }
    void characters(const std::string& text) override { path_.appendText(text); }
    void cdata(const std::string& text) override { path_.appendCdata(text); }
    void endElement(const std::string&) override
    {
        const std::string value = path_.trimmedText();
        if (!acknowledgement_.apply(path_, value)) applyDetailsRow(value);
        path_.close();
    }

    EbayTradingShippingDetailsResponse response() const
    {
        return {acknowledgement_.ack, acknowledgement_.errorMessages, carriers_, services_};
    }

private:
    void applyDetailsRow(const std::string& value)
    {
        if (path_.endsWith({"ShippingCarrierDetails", "ShippingCarrier"})) {
            activeCarrier_.carrierCode = value;
        } else if (path_.endsWith({"ShippingCarrierDetails", "Description"})) {
            activeCarrier_.description = value;
        } else if (path_.endsWith({"ShippingCarrierDetails"})) {
            appendActiveCarrierIfNeeded();
        } else if (path_.endsWith({"ShippingServiceDetails", "ShippingService"})) {
            activeService_.serviceCode = value;
        } else if (path_.endsWith({"ShippingServiceDetails", "Description"})) {
            activeService_.description = value;
        } else if (path_.endsWith({"ShippingServiceDetails", "ShippingCarrier"})) {
            activeService_.carrierCode = value;
        } else if (path_.endsWith({"ShippingServiceDetails", "ShippingCategory"})) {
            activeService_.shippingCategory = value;
        } else if (path_.endsWith({"ShippingServiceDetails", "ValidForSellingFlow"})) {
            activeService_.isValidForSellingFlow = Reading::normalizedBoolean(value);
        } else if (path_.endsWith({"ShippingServiceDetails", "InternationalService"})) {
            activeService_.isInternational = Reading::normalizedBoolean(value);
        } else if (path_.endsWith({"ShippingServiceDetails", "ServiceType"})) {
            if (!value.empty()) activeService_.serviceTypes.push_back(value);
        } else if (path_.endsWith({"ShippingServiceDetails", "ShippingPackage"})) {
            if (!value.empty()) activeService_.packageTypes.push_back(value);
        } else if (path_.endsWith({"ShippingServiceDetails", "ShippingTimeMin"})) {
            activeService_.shippingTimeMin = Reading::smallWholeNumber(value);
        } else if (path_.endsWith({"ShippingServiceDetails", "ShippingTimeMax"})) {
            activeService_.shippingTimeMax = Reading::smallWholeNumber(value);
        } else if (path_.endsWith({"ShippingServiceDetails"})) {
            appendActiveServiceIfNeeded();
        }
    }

    void appendActiveCarrierIfNeeded()
    {
        const std::string code = text::trimmed(activeCarrier_.carrierCode);
        if (!code.empty()) carriers_.push_back({code, text::trimmed(activeCarrier_.description)});
        activeCarrier_ = {};
    }

    void appendActiveServiceIfNeeded()
    {
        const std::string code = text::trimmed(activeService_.serviceCode);
        if (!code.empty()) {
            EbayShippingServiceSummary service = std::move(activeService_);
            service.serviceCode = code;
            service.description = text::trimmed(service.description);
            service.carrierCode = text::trimmed(service.carrierCode);
            service.carrierDescription = text::trimmed(service.carrierDescription);
            service.shippingCategory = text::trimmed(service.shippingCategory);
            services_.push_back(std::move(service));
        }
        activeService_ = {};
    }

    Reading::ElementPath path_;
    Reading::AcknowledgementReading acknowledgement_;
    EbayShippingCarrierSummary activeCarrier_;
    EbayShippingServiceSummary activeService_;
    std::vector<EbayShippingCarrierSummary> carriers_;
    std::vector<EbayShippingServiceSummary> services_;
};

} // namespace

EbayTradingShippingDetailsResponse parse(const std::vector<std::uint8_t>& body)
{
    EbayTradingShippingDetailsParserDelegate delegate;
    if (auto failure = Reading::readDocument(body, delegate)) {
        throw EbayTradingAckParserError::failedToParse("Failed to parse eBay GeteBayDetails response: " + *failure);
    }
    return delegate.response();
}

} // namespace quendral::EbayTradingShippingDetailsParser
