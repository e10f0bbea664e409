#include "QuendralWorkflowCore/TradingXML/EbayTradingSellerListingsParser.h"

#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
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
        if (local == "CurrentPrice") {
            currentPriceCurrency_.reset();
            for (const auto& [key, value] : attributes) {
                if (key == "currencyID") {
                    currentPriceCurrency_ = text::trimmed(value);
                    break;
                }
            }
        }
    }
    void characters(const std::string& text) override { path_.appendText(text); }
    // CDATA sections are deliberately not read: eBay does not use them on these pages.

    void endElement(const std::string& name) override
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
        } else if (path_.endsWith({"PaginationResult", "TotalNumberOfPages"})) {
            response_.totalPages = Reading::wholeNumber(value);
        } else if (path_.endsWith({"HasMoreItems"})) {
            response_.hasMoreItems = Reading::normalizedBoolean(value);
        } else if (currentItem_) {
            applyItemRow(value);
            if (path_.endsWith({"ItemArray", "Item"})) {
                if (!text::trimmed(currentItem_->listingID).empty()) response_.items.push_back(std::move(*currentItem_));
                currentItem_.reset();
                currentPriceCurrency_.reset();
            }
        }
        if (Reading::localName(name) == "CurrentPrice") currentPriceCurrency_.reset();
        path_.close();
    }

    EbayTradingPagedSellerListingsResponse response() const { return response_; }

private:
    void applyItemRow(const std::string& value)
    {
        auto& item = *currentItem_;
        if (path_.endsWith({"Item", "ItemID"})) {
            item.listingID = value;
        } else if (path_.endsWith({"Item", "Title"})) {
            item.title = value;
        } else if (path_.endsWith({"Item", "SKU"})) {
            item.sku = value;
        } else if (path_.endsWith({"SellingStatus", "ListingStatus"})) {
            item.listingStatus = value;
        } else if (path_.endsWith({"SellingStatus", "CurrentPrice"})) {
            item.currentPrice = value;
            item.currentPriceCurrency = currentPriceCurrency_.value_or("");
            currentPriceCurrency_.reset();
        } else if (path_.endsWith({"Item", "QuantityAvailable"})) {
            item.quantityAvailable = Reading::wholeNumber(value);
        } else if (path_.endsWith({"Item", "Quantity"})) {
            item.totalQuantity = Reading::wholeNumber(value);
        } else if (path_.endsWith({"SellingStatus", "QuantitySold"})) {
            item.quantitySold = Reading::wholeNumber(value);
        } else if (path_.endsWith({"ListingDetails", "StartTime"})) {
            item.startTime = Reading::parsedDate(value);
        } else if (path_.endsWith({"ListingDetails", "EndTime"})) {
            item.endTime = Reading::parsedDate(value);
        } else if (path_.endsWith({"ListingDetails", "ViewItemURL"})) {
            item.viewItemURL = Reading::webAddress(value);
        } else if (path_.endsWith({"PictureDetails", "GalleryURL"})) {
            item.imageURL = Reading::webAddress(value);
        }
    }

    Reading::ElementPath path_;
    std::optional<EbayTradingSellerListingSeed> currentItem_;
    std::optional<std::string> currentPriceCurrency_;
    Reading::ErrorBlockMessages errorBlock_;
    EbayTradingPagedSellerListingsResponse response_;
};

} // namespace

EbayTradingPagedSellerListingsResponse parse(const std::vector<std::uint8_t>& body)
{
    EbayTradingSellerListingsParserDelegate delegate;
    if (auto failure = Reading::readDocument(body, delegate)) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "Failed to parse eBay Trading API response: " + *failure);
    }
    return delegate.response();
}

} // namespace EbayTradingSellerListingsParser
} // namespace quendral
