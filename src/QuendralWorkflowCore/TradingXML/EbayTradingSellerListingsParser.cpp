#include "QuendralWorkflowCore/TradingXML/EbayTradingSellerListingsParser.h"

#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLReading.h"

namespace quendral {

std::optional<std::int64_t> EbayTradingSellerListingSeed::resolvedQuantityAvailable() const
{
    return EbayTradingXMLReading::resolvedQuantityAvailable(quantityAvailable, totalQuantity, quantitySold);
}

namespace EbayTradingSellerListingsParser {
namespace {

namespace Reading = EbayTradingXMLReading;

class EbayTradingSellerListingsParserDelegate : public XmlEventHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        const std::string local = Reading::localName(name);
        path_.open(local);
        if (path_.endsWith({"ItemArray", "Item"})) {
            currentItem_ = EbayTradingSellerListingSeed{};
            currentPriceCurrency_.reset();
        }
        if (local == "CurrentPrice") currentPriceCurrency_ = Reading::currencyAttribute(attributes);
    }
    void characters(const std::string& text) override { path_.appendText(text); }
    // CDATA sections are deliberately not read: eBay does not use them on these pages.

    void endElement(const std::string& name) override
    {
        const std::string value = path_.trimmedText();
        if (acknowledgement_.apply(path_, value)) {
            // The acknowledgement and the error blocks come before every other row.
        } else if (path_.endsWith({"PaginationResult", "TotalNumberOfPages"})) {
            response_.totalPages = Reading::wholeNumber(value);
        } else if (path_.endsWith({"HasMoreItems"})) {
            response_.hasMoreItems = Reading::normalizedBoolean(value);
        } else if (currentItem_) {
            if (Reading::applySharedListingRow(path_, value, currentPriceCurrency_, *currentItem_)) {
                if (path_.endsWith({"SellingStatus", "CurrentPrice"})) currentPriceCurrency_.reset();
            } else if (path_.endsWith({"PictureDetails", "GalleryURL"})) {
                currentItem_->imageURL = Reading::webAddress(value);
            }
            if (path_.endsWith({"ItemArray", "Item"})) {
                if (!text::trimmed(currentItem_->listingID).empty())
                    response_.items.push_back(std::move(*currentItem_));
                currentItem_.reset();
                currentPriceCurrency_.reset();
            }
        }
        if (Reading::localName(name) == "CurrentPrice") currentPriceCurrency_.reset();
        path_.close();
    }

    EbayTradingPagedSellerListingsResponse response() const
    {
        auto response = response_;
        response.ack = acknowledgement_.ack;
        response.errorMessages = acknowledgement_.errorMessages;
        return response;
    }

private:
    Reading::ElementPath path_;
    std::optional<EbayTradingSellerListingSeed> currentItem_;
    std::optional<std::string> currentPriceCurrency_;
    Reading::AcknowledgementReading acknowledgement_;
    EbayTradingPagedSellerListingsResponse response_;
};

} // namespace

EbayTradingPagedSellerListingsResponse parse(const std::vector<std::uint8_t>& body)
{
    EbayTradingSellerListingsParserDelegate delegate;
    if (auto failure = Reading::readDocument(body, delegate)) {
        throw OpenAIItemIdentifierError::transportFailed(HttpErrorKind::badServerResponse,
                                                         "Failed to parse eBay Trading API response: " + *failure);
    }
    return delegate.response();
}

} // namespace EbayTradingSellerListingsParser
} // namespace quendral
