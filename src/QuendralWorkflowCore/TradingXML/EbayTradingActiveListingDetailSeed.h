#pragma once
// One live eBay listing as GetItem describes it, eBay's codes kept as sent,
// and the parsed GetItem answer. Lives only between the parse and the building
// of the listing detail; never written to a file.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

struct EbayTradingActiveListingDetailSeed {
    struct ConditionDescriptor {
        /// The descriptor's Name.
        std::string descriptorID;
        /// Its Value elements, in order.
        std::vector<std::string> valueIDs;
        std::string additionalInfo;

        friend bool operator==(const ConditionDescriptor&, const ConditionDescriptor&) = default;
    };

    std::string listingID;
    std::string title;
    std::string sku;
    std::string listingStatus;
    std::string listingType;
    std::string listingDuration;
    /// Decimal text as sent.
    std::string currentPrice;
    std::string currentPriceCurrency;
    std::optional<std::int64_t> quantityAvailable;
    std::optional<std::int64_t> totalQuantity;
    std::optional<std::int64_t> quantitySold;
    std::optional<Date> startTime;
    std::optional<Date> endTime;
    std::optional<Url> viewItemURL;
    std::string descriptionHTML;
    std::string categoryID;
    std::string categoryName;
    std::string conditionDisplayName;
    std::string conditionID;
    std::string conditionDescription;
    std::string location;
    std::string postalCode;
    std::string country;
    std::string storeCategoryID;
    std::string storeCategoryName;
    std::string fulfillmentPolicyID;
    std::string fulfillmentPolicyName;
    std::string paymentPolicyID;
    std::string paymentPolicyName;
    std::string returnPolicyID;
    std::string returnPolicyName;
    /// Handling time in business days, as text.
    std::string dispatchTimeMax;
    /// "flat" or "calculated"; empty when the answer has no shipping type.
    std::string shippingRateType;
    /// Of the first domestic option that names one.
    std::string shippingServiceCode;
    /// Of the first domestic option that states one.
    std::string shippingServiceCost;
    /// Of the first domestic option that states one.
    std::optional<bool> freeShipping;
    std::optional<TradingShippingDetailsSnapshot> existingShippingDetails;
    std::optional<TradingReturnPolicySnapshot> existingReturnPolicy;
    std::optional<bool> returnsAccepted;
    std::string returnWindow;
    std::string returnShippingCostPayer;
    std::string returnRefundOption;
    std::string returnDescription;
    std::optional<bool> separateInternationalReturnPolicy;
    std::optional<bool> internationalReturnsAccepted;
    std::string internationalReturnWindow;
    std::string internationalReturnShippingCostPayer;
    std::string internationalReturnRefundOption;
    std::optional<bool> bestOfferEnabled;
    std::string minimumBestOfferPrice;
    std::string autoAcceptPrice;
    std::string packageType;
    std::string packageLength;
    std::string packageWidth;
    /// eBay's PackageDepth.
    std::string packageHeight;
    /// MeasurementUnit ("English", "Metric"), else the `unit` attribute GetItem
    /// gives the dimensions ("inches", "cm").
    std::string packageDimensionUnit;
    std::string packageWeightMajor;
    std::string packageWeightMinor;
    /// An older WeightUnit element, else the `unit` attribute of WeightMajor
    /// ("lbs", "kg"), as GetItem writes it.
    std::string packageWeightUnit;
    /// The `unit` attribute of WeightMinor ("oz", "gr").
    std::string packageWeightMinorUnit;
    /// The first `measurementSystem` attribute of the weight and dimension
    /// elements ("English", "Metric").
    std::string packageMeasurementSystem;
    std::optional<bool> packageIrregular;
    /// Each address once, in the answer's order.
    std::vector<Url> pictureURLs;
    std::vector<ConditionDescriptor> conditionDescriptors;
    std::map<std::string, std::vector<std::string>> itemSpecificValuesByName;

    /// The units still on sale (EbayTradingXMLReading::resolvedQuantityAvailable).
    std::optional<std::int64_t> resolvedQuantityAvailable() const;

    friend bool operator==(const EbayTradingActiveListingDetailSeed&,
                           const EbayTradingActiveListingDetailSeed&) = default;
};

struct EbayTradingActiveListingDetailResponse {
    std::string ack;
    std::vector<std::string> errorMessages;
    /// Present only when the answer named a listing.
    std::optional<EbayTradingActiveListingDetailSeed> item;

    friend bool operator==(const EbayTradingActiveListingDetailResponse&,
                           const EbayTradingActiveListingDetailResponse&) = default;
};

} // namespace quendral
