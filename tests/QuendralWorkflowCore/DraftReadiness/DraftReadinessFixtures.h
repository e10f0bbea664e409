#pragma once
// A small seller account, a shipping catalog and a category for the readiness
// checks, with the store's own aspect rule, and two drafts that pass every
// check: one published with business policies, one with legacy Trading
// shipping. Tests change one thing and look at what the checks say.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral::readiness_fixtures {

namespace Field = EbayDraftPublishFieldKey;

inline EbayAccountDataSnapshot sellerAccount()
{
    EbayAccountDataSnapshot account;
    account.identity.registrationMarketplaceID = "EBAY_US";
    account.sellerProfileOptedIn = true;
    account.policies.fulfillmentPolicies = {{.policyID = "F1", .name = "Ground shipping"}};
    account.policies.paymentPolicies = {{.policyID = "P1", .name = "Managed payments"}};
    account.policies.returnPolicies = {{.policyID = "R1", .name = "30 day returns"}};
    account.inventoryLocations = {
        {.merchantLocationKey = "WH1", .name = "Warehouse", .postalCode = "10001", .country = "US"}};
    account.storeCategories = {{.categoryID = "10", .name = "Clothing"},
                               {.categoryID = "11", .name = "Shirts", .parentCategoryID = "10"},
                               {.categoryID = "20", .name = "Lamps"}};
    return account;
}

inline EbayShippingServiceSummary shippingService(std::string code, std::vector<std::string> types,
                                                  bool international = false,
                                                  std::vector<std::string> packageTypes = {})
{
    EbayShippingServiceSummary service;
    service.serviceCode = code;
    service.description = code + " service";
    service.serviceTypes = std::move(types);
    service.packageTypes = std::move(packageTypes);
    service.isInternational = international;
    service.isValidForSellingFlow = true;
    return service;
}

inline EbayShippingServiceCatalogSnapshot shippingCatalog(std::string marketplaceID = "EBAY_US")
{
    EbayShippingServiceCatalogSnapshot catalog;
    catalog.marketplaceID = std::move(marketplaceID);
    catalog.services = {
        shippingService("USPSPriority", {"Flat", "Calculated"}, false, {"PackageThickEnvelope", "LargeEnvelope"}),
        shippingService("UPSGround", {"Calculated"}, false, {"LargeEnvelope"}),
        shippingService("USPSMedia", {"Flat"}),
        shippingService("US_EconomyShippingFromGreatBritain", {"Flat"}),
        shippingService("USPSPriorityMailInternational", {"Flat", "Calculated"}, true),
        shippingService("UPSWorldWideSaver", {"Calculated"}, true, {"UPSLetter"}),
    };
    return catalog;
}

inline DraftCategoryEditMetadata lampCategory()
{
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Brand"};
    EbayCategoryAspectMetadata brand;
    brand.fieldName = "Brand";
    brand.aspectMode = "FREE_TEXT";
    EbayCategoryAspectMetadata material;
    material.fieldName = "Material";
    material.aspectMode = "SELECTION_ONLY";
    material.allowedValues = {"Brass", "Steel", "Glass"};
    metadata.fieldMetadataByNormalizedName = {{"brand", brand}, {"material", material}};
    metadata.conditionMetadata = {{.conditionID = "1000", .conditionDescription = "New"},
                                  {.conditionID = "3000", .conditionDescription = "Used"}};
    return metadata;
}

/// What the tests can change, and how often the store was asked.
struct Store {
    std::shared_ptr<const EbayAccountDataSnapshot> account = std::make_shared<EbayAccountDataSnapshot>(sellerAccount());
    std::shared_ptr<const EbayShippingServiceCatalogSnapshot> catalog =
        std::make_shared<EbayShippingServiceCatalogSnapshot>(shippingCatalog());
    std::shared_ptr<const DraftCategoryEditMetadata> category = std::make_shared<DraftCategoryEditMetadata>(
        lampCategory());
    int catalogRequests = 0;
    int accountRequests = 0;

    DraftReadinessEvaluator::Dependencies dependencies()
    {
        DraftReadinessEvaluator::Dependencies d;
        d.categoryMetadataForID = [this](const std::string&) { return category; };
        d.validateConditionSelection = [](const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& m) {
            if (!DraftCategoryFieldValueRules::resolvedConditionValueMatchingAllowedSet(snapshot.condition,
                                                                                        m.conditionMetadata)) {
                throw std::runtime_error("Condition '" + snapshot.condition + "' is not available in this category.");
            }
        };
        d.cachedAccountData = [this](EbayEnvironment) {
            ++accountRequests;
            return account;
        };
        d.cachedShippingServiceCatalog = [this](EbayEnvironment) {
            ++catalogRequests;
            return catalog;
        };
        d.resolvedPolicyID = [](const std::string& value, const std::vector<EbayPolicySummary>& policies) {
            for (const auto& policy : policies) {
                if (text::equalsCaseInsensitive(policy.policyID, value) ||
                    text::equalsCaseInsensitive(policy.name, value))
                    return policy.policyID;
            }
            return value;
        };
        d.resolvedInventoryLocationKey = [](const std::string& value,
                                            const std::vector<EbayInventoryLocationSummary>& locations) {
            for (const auto& location : locations) {
                if (text::equalsCaseInsensitive(location.merchantLocationKey, value) ||
                    text::equalsCaseInsensitive(location.name, value))
                    return location.merchantLocationKey;
            }
            return value;
        };
        return d;
    }
};

/// Passes every check with business policies (the first synced policy and location are taken).
inline ListingEditorSnapshot businessPolicyDraft()
{
    ListingEditorSnapshot s;
    s.title = "Brass Desk Lamp";
    s.listPrice = "25.00";
    s.categoryID = "112581";
    s.condition = "Used";
    s.description = "Solid brass.";
    s.requiredFieldNames = {"Brand"};
    s.fieldValuesByName = {{"Brand", "Acme"}, {"Material", "brass"}};
    return s;
}

/// Passes every legacy Trading check with flat domestic shipping and the account not using business policies.
inline ListingEditorSnapshot legacyTradingDraft()
{
    ListingEditorSnapshot s = businessPolicyDraft();
    s.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    s.fieldValuesByName.insert({{std::string(Field::legacyLocationName), "Brooklyn"},
                                {std::string(Field::legacyPostalCode), "11201"},
                                {std::string(Field::legacyCountry), "US"},
                                {std::string(Field::legacyDispatchTimeMax), "3"},
                                {std::string(Field::legacyShippingServiceCode), "USPSPriority"},
                                {std::string(Field::legacyShippingCost), "4.50"}});
    return s;
}

inline const std::vector<SavedDraftImage>& onePhoto()
{
    static const std::vector<SavedDraftImage> photos = {SavedDraftImage(Uuid(), "IMG_1.HEIC", "A.jpg")};
    return photos;
}

inline std::vector<std::string> issuesOf(Store& store, const ListingEditorSnapshot& snapshot,
                                         LegacyTradingValidationMode mode = LegacyTradingValidationMode::fullDraft,
                                         const std::optional<TradingShippingDetailsSnapshot>& details = std::nullopt,
                                         const std::vector<SavedDraftImage>& images = onePhoto())
{
    return DraftReadinessEvaluator::evaluate({.snapshot = snapshot,
                                              .images = images,
                                              .legacyShippingDetails = details,
                                              .legacyTradingValidationMode = mode},
                                             store.dependencies())
        .issues;
}

} // namespace quendral::readiness_fixtures
