#include "QuendralWorkflowCore/TradingXML/EbayTradingListingDetailParser.h"

#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryMetadataCoordinator.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingSubtreeCapture.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLReading.h"

namespace quendral::EbayTradingListingDetailParser {
namespace {

namespace Reading = EbayTradingXMLReading;
namespace Normalization = EbayTradingSubtreeNormalization;

bool isPriceElement(const std::string& localName)
{
    return localName == "CurrentPrice" || localName == "MinimumBestOfferPrice" ||
           localName == "BestOfferAutoAcceptPrice";
}

// eBay's "ReturnsAccepted" option, any case; everything else is not accepted.
bool returnsAcceptedOption(const std::string& value) { return text::equalsCaseInsensitive(value, "ReturnsAccepted"); }

class EbayTradingListingDetailParserDelegate : public XmlEventHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        const std::string local = Reading::localName(name);
        path_.open(local);
        capture_.openIfNeeded(local, attributes);
        if (isPriceElement(local)) currentPriceCurrency_ = Reading::currencyAttribute(attributes);
        if (path_.endsWith({"ItemSpecifics", "NameValueList"})) {
            currentSpecificName_.clear();
            currentSpecificValues_.clear();
        }
        if (path_.endsWith({"ConditionDescriptors", "ConditionDescriptor"})) currentDescriptor_ = {};
        if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions"})) currentDomesticService_ = {};
        if (path_.endsWith({"ShippingDetails", "InternationalShippingServiceOption"})) {
            currentInternationalService_ = {};
        }
        if (path_.endsWith({"ShippingPackageDetails", local})) readPackageUnitAttributes(local, attributes);
    }

    void characters(const std::string& text) override
    {
        path_.appendText(text);
        capture_.addText(text);
    }

    void cdata(const std::string& text) override
    {
        if (!text::isValidUtf8(text)) return;
        characters(text);
    }

    void endElement(const std::string& name) override
    {
        const std::string local = Reading::localName(name);
        const std::string value = path_.trimmedText();
        auto captured = capture_.finishCapturedNodeIfNeeded(local);
        applyRow(value, std::move(captured));
        if (isPriceElement(local)) currentPriceCurrency_.reset();
        path_.close();
    }

    EbayTradingActiveListingDetailResponse response() const
    {
        EbayTradingActiveListingDetailSeed seed = item_;
        seed.pictureURLs = Normalization::deduplicatedURLs(item_.pictureURLs);
        seed.existingShippingDetails = Normalization::normalizedShippingDetailsSnapshot(shippingDetails_);
        seed.existingReturnPolicy = returnPolicy_.normalizedTradingReturnPolicy();
        EbayTradingActiveListingDetailResponse result{acknowledgement_.ack, acknowledgement_.errorMessages,
                                                      std::nullopt};
        if (!text::trimmed(seed.listingID).empty()) result.item = std::move(seed);
        return result;
    }

private:
    void applyRow(const std::string& value, std::optional<TradingXMLNodeSnapshot> captured)
    {
        if (acknowledgement_.apply(path_, value)) return;
        if (path_.endsWith({"ItemSpecifics", "NameValueList", "Name"})) {
            currentSpecificName_ = value;
        } else if (path_.endsWith({"ItemSpecifics", "NameValueList", "Value"})) {
            if (!value.empty()) currentSpecificValues_.push_back(value);
        } else if (path_.endsWith({"ConditionDescriptors", "ConditionDescriptor", "Name"})) {
            currentDescriptor_.descriptorID = value;
        } else if (path_.endsWith({"ConditionDescriptors", "ConditionDescriptor", "Value"})) {
            if (!value.empty()) currentDescriptor_.valueIDs.push_back(value);
        } else if (path_.endsWith({"ConditionDescriptors", "ConditionDescriptor", "AdditionalInfo"})) {
            currentDescriptor_.additionalInfo = value;
        } else if (path_.endsWith({"ConditionDescriptors", "ConditionDescriptor"})) {
            closeConditionDescriptor();
        } else if (path_.endsWith({"ItemSpecifics", "NameValueList"})) {
            closeItemSpecific();
        } else if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions"})) {
            closeServiceOption(currentDomesticService_, std::move(captured), shippingDetails_.domesticServices);
        } else if (path_.endsWith({"ShippingDetails", "InternationalShippingServiceOption"})) {
            closeServiceOption(currentInternationalService_, std::move(captured),
                               shippingDetails_.internationalServices);
        } else if (!applyItemRow(value) && !applyShippingRow(value, captured) && !applyReturnRow(value, captured)) {
            applyOfferPackageAndPictureRow(value);
        }
    }

    bool applyItemRow(const std::string& value)
    {
        auto& item = item_;
        if (Reading::applySharedListingRow(path_, value, currentPriceCurrency_, item)) return true;
        if (path_.endsWith({"Item", "ListingType"})) {
            item.listingType = value;
        } else if (path_.endsWith({"Item", "ListingDuration"})) {
            item.listingDuration = value;
        } else if (path_.endsWith({"Item", "Description"})) {
            item.descriptionHTML = value;
        } else if (path_.endsWith({"PrimaryCategory", "CategoryID"})) {
            item.categoryID = value;
        } else if (path_.endsWith({"PrimaryCategory", "CategoryName"})) {
            item.categoryName = value;
        } else if (path_.endsWith({"Item", "ConditionDisplayName"})) {
            item.conditionDisplayName = value;
        } else if (path_.endsWith({"Item", "ConditionID"})) {
            item.conditionID = value;
        } else if (path_.endsWith({"Item", "ConditionDescription"})) {
            item.conditionDescription = value;
        } else if (path_.endsWith({"Item", "Location"})) {
            item.location = value;
        } else if (path_.endsWith({"Item", "PostalCode"})) {
            item.postalCode = value;
        } else if (path_.endsWith({"Item", "Country"})) {
            item.country = value;
        } else if (path_.endsWith({"Item", "DispatchTimeMax"})) {
            item.dispatchTimeMax = value;
        } else if (path_.endsWith({"Storefront", "StoreCategoryID"})) {
            item.storeCategoryID = value;
        } else if (path_.endsWith({"Storefront", "StoreCategoryName"})) {
            item.storeCategoryName = value;
        } else if (path_.endsWith({"SellerShippingProfile", "ShippingProfileID"})) {
            item.fulfillmentPolicyID = value;
        } else if (path_.endsWith({"SellerShippingProfile", "ShippingProfileName"})) {
            item.fulfillmentPolicyName = value;
        } else if (path_.endsWith({"SellerPaymentProfile", "PaymentProfileID"})) {
            item.paymentPolicyID = value;
        } else if (path_.endsWith({"SellerPaymentProfile", "PaymentProfileName"})) {
            item.paymentPolicyName = value;
        } else if (path_.endsWith({"SellerReturnProfile", "ReturnProfileID"})) {
            item.returnPolicyID = value;
        } else if (path_.endsWith({"SellerReturnProfile", "ReturnProfileName"})) {
            item.returnPolicyName = value;
        } else {
            return false;
        }
        return true;
    }

    bool applyShippingRow(const std::string& value, const std::optional<TradingXMLNodeSnapshot>& captured)
    {
        auto& domestic = currentDomesticService_;
        auto& international = currentInternationalService_;
        if (path_.endsWith({"ShippingDetails", "ShippingType"})) {
            const auto rateType = resolvedEbayLegacyShippingRateType(value, EbayLegacyShippingRateType::flat);
            shippingDetails_.shippingType = std::string(tradingValue(rateType));
            item_.shippingRateType = std::string(rawValue(rateType));
        } else if (path_.endsWith({"ShippingDetails"})) {
            shippingDetails_.preservedNode = captured;
        } else if (path_.endsWith({"Item", "ShipToLocations"}) ||
                   path_.endsWith({"ShippingDetails", "ShipToLocations"})) {
            if (!value.empty()) shippingDetails_.shipToLocations.push_back(value);
        } else if (path_.endsWith({"ShippingDetails", "ExcludeShipToLocation"})) {
            if (!value.empty()) shippingDetails_.excludeShipToLocations.push_back(value);
        } else if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions", "ShippingService"})) {
            domestic.serviceCode = value;
            if (item_.shippingServiceCode.empty()) item_.shippingServiceCode = value;
        } else if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions", "ShippingServiceCost"})) {
            domestic.cost = value;
            if (item_.shippingServiceCost.empty()) item_.shippingServiceCost = value;
        } else if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions", "ShippingServiceAdditionalCost"})) {
            domestic.additionalCost = value;
        } else if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions", "ShippingServicePriority"})) {
            domestic.priority = Reading::smallWholeNumber(value);
        } else if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions", "ShippingTimeMin"})) {
            domestic.shippingTimeMin = Reading::smallWholeNumber(value);
        } else if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions", "ShippingTimeMax"})) {
            domestic.shippingTimeMax = Reading::smallWholeNumber(value);
        } else if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions", "ShippingPackage"})) {
            domestic.packageType = value;
        } else if (path_.endsWith({"ShippingDetails", "ShippingServiceOptions", "FreeShipping"})) {
            domestic.freeShipping = Reading::normalizedBoolean(value);
            if (!item_.freeShipping) item_.freeShipping = domestic.freeShipping;
        } else if (path_.endsWith({"ShippingDetails", "InternationalShippingServiceOption", "ShippingService"})) {
            international.serviceCode = value;
        } else if (path_.endsWith({"ShippingDetails", "InternationalShippingServiceOption", "ShippingServiceCost"})) {
            international.cost = value;
        } else if (path_.endsWith(
                       {"ShippingDetails", "InternationalShippingServiceOption", "ShippingServiceAdditionalCost"})) {
            international.additionalCost = value;
        } else if (path_.endsWith(
                       {"ShippingDetails", "InternationalShippingServiceOption", "ShippingServicePriority"})) {
            international.priority = Reading::smallWholeNumber(value);
        } else if (path_.endsWith({"ShippingDetails", "InternationalShippingServiceOption", "ShippingTimeMin"})) {
            international.shippingTimeMin = Reading::smallWholeNumber(value);
        } else if (path_.endsWith({"ShippingDetails", "InternationalShippingServiceOption", "ShippingTimeMax"})) {
            international.shippingTimeMax = Reading::smallWholeNumber(value);
        } else if (path_.endsWith({"ShippingDetails", "InternationalShippingServiceOption", "ShippingPackage"})) {
            international.packageType = value;
        } else if (path_.endsWith({"ShippingDetails", "InternationalShippingServiceOption", "ShipToLocation"})) {
            if (!value.empty()) international.shipToLocations.push_back(value);
        } else {
            return false;
        }
        return true;
    }

    bool applyReturnRow(const std::string& value, const std::optional<TradingXMLNodeSnapshot>& captured)
    {
        auto& item = item_;
        auto& policy = returnPolicy_;
        const auto markInternational = [&] {
            item.separateInternationalReturnPolicy = true;
            policy.usesSeparateInternationalPolicy = true;
        };
        if (path_.endsWith({"ReturnPolicy", "ReturnsAcceptedOption"})) {
            item.returnsAccepted = policy.returnsAccepted = returnsAcceptedOption(value);
        } else if (path_.endsWith({"ReturnPolicy", "ReturnsWithinOption"})) {
            item.returnWindow = policy.returnWindow = value;
        } else if (path_.endsWith({"ReturnPolicy", "ShippingCostPaidByOption"})) {
            item.returnShippingCostPayer = policy.returnShippingCostPayer = value;
        } else if (path_.endsWith({"ReturnPolicy", "RefundOption"})) {
            item.returnRefundOption = policy.refundOption = value;
        } else if (path_.endsWith({"ReturnPolicy", "Description"})) {
            item.returnDescription = policy.description = value;
        } else if (path_.endsWith({"ReturnPolicy", "InternationalReturnsAcceptedOption"})) {
            markInternational();
            item.internationalReturnsAccepted = policy.internationalReturnsAccepted = returnsAcceptedOption(value);
        } else if (path_.endsWith({"ReturnPolicy", "InternationalReturnsWithinOption"})) {
            markInternational();
            item.internationalReturnWindow = policy.internationalReturnWindow = value;
        } else if (path_.endsWith({"ReturnPolicy", "InternationalShippingCostPaidByOption"})) {
            markInternational();
            item.internationalReturnShippingCostPayer = policy.internationalReturnShippingCostPayer = value;
        } else if (path_.endsWith({"ReturnPolicy", "InternationalRefundOption"})) {
            markInternational();
            item.internationalReturnRefundOption = policy.internationalRefundOption = value;
        } else if (path_.endsWith({"ReturnPolicy"})) {
            policy.preservedNode = captured;
        } else {
            return false;
        }
        return true;
    }

    void applyOfferPackageAndPictureRow(const std::string& value)
    {
        auto& item = item_;
        if (path_.endsWith({"BestOfferDetails", "BestOfferEnabled"})) {
            item.bestOfferEnabled = Reading::normalizedBoolean(value);
        } else if (path_.endsWith({"ListingDetails", "MinimumBestOfferPrice"})) {
            item.minimumBestOfferPrice = value;
        } else if (path_.endsWith({"ListingDetails", "BestOfferAutoAcceptPrice"})) {
            item.autoAcceptPrice = value;
        } else if (path_.endsWith({"ShippingPackageDetails", "ShippingPackage"}) ||
                   path_.endsWith({"ShippingPackageDetails", "Name"})) {
            item.packageType = EbayTradingPackageCodeCatalog::resolvedCode(value).value_or(value);
        } else if (path_.endsWith({"ShippingPackageDetails", "PackageLength"})) {
            item.packageLength = value;
        } else if (path_.endsWith({"ShippingPackageDetails", "PackageWidth"})) {
            item.packageWidth = value;
        } else if (path_.endsWith({"ShippingPackageDetails", "PackageDepth"})) {
            item.packageHeight = value;
        } else if (path_.endsWith({"ShippingPackageDetails", "MeasurementUnit"})) {
            if (!value.empty()) item.packageDimensionUnit = value;
        } else if (path_.endsWith({"ShippingPackageDetails", "WeightMajor"})) {
            item.packageWeightMajor = value;
        } else if (path_.endsWith({"ShippingPackageDetails", "WeightMinor"})) {
            item.packageWeightMinor = value;
        } else if (path_.endsWith({"ShippingPackageDetails", "WeightUnit"})) {
            if (!value.empty()) item.packageWeightUnit = value;
        } else if (path_.endsWith({"ShippingPackageDetails", "ShippingIrregular"})) {
            item.packageIrregular = Reading::normalizedBoolean(value);
        } else if (path_.endsWith({"PictureDetails", "PictureURL"}) ||
                   path_.endsWith({"PictureDetails", "GalleryURL"})) {
            if (auto url = Reading::webAddress(value)) item.pictureURLs.push_back(std::move(*url));
        }
    }

    /// GetItem gives each weight and dimension its unit and system as
    /// attributes ("lbs", "oz", "inches", "kg", "gr", "cm"); without them
    /// the major and minor weights cannot be told apart from one number.
    void readPackageUnitAttributes(const std::string& local, const XmlAttributes& attributes)
    {
        const bool weightMajor = local == "WeightMajor";
        const bool weightMinor = local == "WeightMinor";
        const bool dimension = local == "PackageLength" || local == "PackageWidth" || local == "PackageDepth";
        if (!weightMajor && !weightMinor && !dimension) return;
        auto& item = item_;
        for (const auto& [name, raw] : attributes) {
            const std::string value = text::trimmed(raw);
            if (value.empty()) continue;
            if (name == "measurementSystem" && item.packageMeasurementSystem.empty()) {
                item.packageMeasurementSystem = value;
            } else if (name == "unit") {
                std::string& unit = weightMajor   ? item.packageWeightUnit
                                    : weightMinor ? item.packageWeightMinorUnit
                                                  : item.packageDimensionUnit;
                if (unit.empty()) unit = value;
            }
        }
    }

    void closeItemSpecific()
    {
        const std::string specificName = text::trimmed(currentSpecificName_);
        if (!specificName.empty()) {
            auto values = EbayCategoryMetadataCoordinator::deduplicatedStringsPreservingOrder(currentSpecificValues_);
            if (!values.empty()) item_.itemSpecificValuesByName[specificName] = std::move(values);
        }
        currentSpecificName_.clear();
        currentSpecificValues_.clear();
    }

    void closeConditionDescriptor()
    {
        const std::string id = text::trimmed(currentDescriptor_.descriptorID);
        if (!id.empty()) {
            item_.conditionDescriptors.push_back(
                {id, EbayCategoryMetadataCoordinator::deduplicatedStringsPreservingOrder(currentDescriptor_.valueIDs),
                 text::trimmed(currentDescriptor_.additionalInfo)});
        }
        currentDescriptor_ = {};
    }

    static void closeServiceOption(TradingShippingServiceEntry& entry, std::optional<TradingXMLNodeSnapshot> captured,
                                   std::vector<TradingShippingServiceEntry>& services)
    {
        entry.preservedNode = std::move(captured);
        if (Normalization::normalizedShippingServiceEntry(entry)) services.push_back(entry);
    }

    Reading::ElementPath path_;
    TradingXMLNodeCapture capture_;
    std::optional<std::string> currentPriceCurrency_;
    std::string currentSpecificName_;
    std::vector<std::string> currentSpecificValues_;
    EbayTradingActiveListingDetailSeed::ConditionDescriptor currentDescriptor_;
    TradingShippingDetailsSnapshot shippingDetails_;
    TradingReturnPolicySnapshot returnPolicy_;
    TradingShippingServiceEntry currentDomesticService_;
    TradingShippingServiceEntry currentInternationalService_;
    EbayTradingActiveListingDetailSeed item_;
    Reading::AcknowledgementReading acknowledgement_;
};

} // namespace

EbayTradingActiveListingDetailResponse parse(const std::vector<std::uint8_t>& body)
{
    EbayTradingListingDetailParserDelegate delegate;
    if (auto failure = Reading::readDocument(body, delegate)) {
        throw OpenAIItemIdentifierError::transportFailed(HttpErrorKind::badServerResponse,
                                                         "Failed to parse eBay GetItem response: " + *failure);
    }
    return delegate.response();
}

} // namespace quendral::EbayTradingListingDetailParser
