#include <limits>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/SellerTypedAmount.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingOptionDomain.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

namespace quendral::EbayListingPayloadResolver {

namespace {

[[noreturn]] void refusePayload(std::string message)
{
    throw OpenAIItemIdentifierError::checkRefused(std::move(message));
}

/// The international rate type of stored details, none when they do not ship abroad.
std::optional<EbayLegacyShippingRateType> detailsInternationalRateType(const TradingShippingDetailsSnapshot& details)
{
    if (!details.hasInternationalShipping()) return std::nullopt;
    const auto configuration = EbayLegacyShippingTypeResolver::configuration(details.shippingType, true);
    return configuration.internationalRateType.value_or(configuration.domesticRateType);
}

TradingShippingServiceEntry newDomesticShippingEntry()
{
    TradingShippingServiceEntry entry;
    entry.priority = 1;
    return entry;
}

} // namespace

std::string readinessFailureMessage(std::string_view prefix, const SavedDraftListingReadiness& readiness)
{
    const auto& issues = readiness.issues;
    const std::size_t shown = std::min<std::size_t>(issues.size(), 4);
    std::string body = text::join(
        std::vector<std::string>(issues.begin(), issues.begin() + static_cast<std::ptrdiff_t>(shown)), " ");
    if (issues.size() >= 5) {
        const std::size_t more = issues.size() - 4;
        body += " (+" + text::counted(more, "more issue", "more issues") + ").";
    }
    return std::string(prefix) + " " + body;
}

bool resolvedBooleanFieldValue(std::string_view text)
{
    const std::string value = text::lowercased(text::trimmed(text));
    return value == "1" || value == "true" || value == "yes";
}

std::optional<std::string> normalizedNonNegativeAmount(std::string_view text)
{
    // Read as readiness reads it, so that an amount readiness accepts ("5,50", "$7") publishes.
    const auto amount = SellerTypedAmount::amount(text);
    if (!amount || amount->isNegative()) return std::nullopt;
    return amount->toString();
}

std::optional<std::string> normalizedPositiveAmount(std::string_view text)
{
    const auto amount = SellerTypedAmount::amount(text);
    if (!amount || amount->isNegative() || amount->isZero()) return std::nullopt;
    return amount->toString();
}

std::int64_t resolvedAvailableQuantity(std::string_view text, bool allowsZero, std::string_view message)
{
    const auto value = locale::parseStrictDecimalInteger(text);
    if (!value || *value < (allowsZero ? 0 : 1)) refusePayload(std::string(message));
    return *value;
}

std::string resolvedDescription(std::string_view description)
{
    std::string trimmedDescription = text::trimmed(description);
    return trimmedDescription.empty() ? "Please see photos for condition details." : trimmedDescription;
}

BestOfferSettings resolvedBestOfferSettings(const ListingEditorSnapshot& snapshot, const Dependencies& dependencies)
{
    const auto field = [&](std::string_view key, std::string_view fallback) {
        return text::trimmed(dependencies.resolvedDraftPublishFieldValue(key, snapshot, fallback));
    };
    if (!resolvedBooleanFieldValue(field(EbayDraftPublishFieldKey::allowOffers, "false"))) return {};
    BestOfferSettings settings{.enabled = true, .minimumPriceText = {}, .autoAcceptPriceText = {}};
    if (const std::string minimum = field(EbayDraftPublishFieldKey::offerMinimumAmount, ""); !minimum.empty()) {
        const auto amount = normalizedPositiveAmount(minimum);
        if (!amount) refusePayload("Best Offer minimum offer must be a number greater than zero.");
        settings.minimumPriceText = *amount;
    }
    if (const std::string autoAccept = field(EbayDraftPublishFieldKey::offerAutoAcceptAmount, "");
        !autoAccept.empty()) {
        const auto amount = normalizedPositiveAmount(autoAccept);
        if (!amount) refusePayload("Best Offer auto accept price must be a number greater than zero.");
        settings.autoAcceptPriceText = *amount;
    }
    return settings;
}

bool isStructuredConditionRequired(const DraftCategoryEditMetadata& metadata)
{
    for (const auto& name : metadata.requiredFieldNames) {
        std::string letters;
        for (const char32_t codePoint : text::codePoints(text::lowercased(text::trimmed(name))))
            if (text::isLetter(codePoint)) letters += text::fromCodePoint(codePoint);
        if (letters == "condition" || letters == "itemcondition" || letters == "conditiontype") return true;
    }
    return false;
}

ResolvedListingLocation resolvedListingLocation(const ListingLocationRequest& request, const Dependencies& dependencies)
{
    const auto& fields = request.snapshot.fieldValuesByName;
    const auto explicitEntry = fields.find(std::string(EbayDraftPublishFieldKey::merchantLocationKey));
    const std::string explicitKey = explicitEntry == fields.end() ? std::string()
                                                                  : text::trimmed(explicitEntry->second);
    const std::string legacyName = text::trimmed(dependencies.resolvedDraftPublishFieldValue(
        EbayDraftPublishFieldKey::legacyLocationName, request.snapshot, ""));
    const std::string legacyPostal = EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
        dependencies.resolvedDraftPublishFieldValue(EbayDraftPublishFieldKey::legacyPostalCode, request.snapshot, ""),
        64);

    std::string requestedKey;
    bool usesDefaultKey = false;
    if (!explicitKey.empty()) {
        requestedKey = explicitKey;
    } else if (legacyName.empty() && legacyPostal.empty()) {
        requestedKey = request.defaultInventoryLocationKey;
        usesDefaultKey = true;
    }
    const std::string resolvedKey = dependencies.resolvedDraftInventoryLocationKey(requestedKey,
                                                                                   request.inventoryLocations);
    const EbayInventoryLocationSummary* matched = nullptr;
    for (const auto& location : request.inventoryLocations)
        if (text::equalsCaseInsensitive(location.merchantLocationKey, resolvedKey)) {
            matched = &location;
            break;
        }
    const bool usesInventoryLocation = matched != nullptr && (!explicitKey.empty() || usesDefaultKey);

    ResolvedListingLocation result;
    result.locationName = text::trimmed(usesInventoryLocation ? matched->name : legacyName);
    if (auto refusal = ListingTextLimits::lengthRefusal("Item location", result.locationName,
                                                        ListingTextLimits::locationNameMaxLength))
        refusePayload(std::move(*refusal));
    result.postalCode = usesInventoryLocation
                            ? EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(matched->postalCode, 64)
                            : legacyPostal;
    if (result.locationName.empty() && result.postalCode.empty()) refusePayload(request.missingLocationMessage);
    const std::string countryText = usesInventoryLocation ? matched->country
                                                          : dependencies.resolvedDraftPublishFieldValue(
                                                                EbayDraftPublishFieldKey::legacyCountry,
                                                                request.snapshot, request.defaultCountryCode);
    result.country = EbayCountryResolver::normalizedCountryCode(countryText, request.defaultCountryCode);
    if (result.country.empty()) refusePayload(request.missingCountryMessage);
    if (usesInventoryLocation) result.merchantLocationKey = resolvedKey;
    return result;
}

void resolveBusinessPolicyIDs(ListingPayloadFields& payload, const BusinessPolicyIDsRequest& request,
                              const Dependencies& dependencies)
{
    static const std::vector<EbayPolicySummary> noPolicies;
    const EbayAccountDataSnapshot* account = request.account;
    const auto policyID = [&](std::string_view key,
                              std::vector<EbayPolicySummary> EbayBusinessPoliciesSnapshot::*kind) {
        const auto& policies = account != nullptr ? account->policies.*kind : noPolicies;
        const std::string fallback = request.blankMeansFirstPolicy && !policies.empty() ? policies.front().policyID
                                                                                        : std::string();
        return dependencies.resolvedDraftPolicyID(
            dependencies.resolvedDraftPublishFieldValue(key, request.snapshot, fallback), policies);
    };
    namespace Key = EbayDraftPublishFieldKey;
    payload.fulfillmentPolicyID = policyID(Key::fulfillmentPolicyID,
                                           &EbayBusinessPoliciesSnapshot::fulfillmentPolicies);
    payload.paymentPolicyID = policyID(Key::paymentPolicyID, &EbayBusinessPoliciesSnapshot::paymentPolicies);
    payload.returnPolicyID = policyID(Key::returnPolicyID, &EbayBusinessPoliciesSnapshot::returnPolicies);
    if (payload.fulfillmentPolicyID.empty() || payload.paymentPolicyID.empty() || payload.returnPolicyID.empty())
        refusePayload(request.missingPolicyMessage);
}

LegacyTradingTerms resolvedLegacyTradingTerms(const LegacyTradingTermsRequest& request,
                                              const Dependencies& dependencies)
{
    namespace Key = EbayDraftPublishFieldKey;
    const auto field = [&](std::string_view key, std::string_view fallback) {
        return dependencies.resolvedDraftPublishFieldValue(key, request.snapshot, fallback);
    };
    const auto require = [&](const std::string& what) { return request.subject + " require " + what; };
    static const std::vector<EbayInventoryLocationSummary> noInventoryLocations;

    LegacyTradingTerms terms;
    terms.location = resolvedListingLocation({.snapshot = request.snapshot,
                                              .inventoryLocations = noInventoryLocations,
                                              .defaultInventoryLocationKey = "",
                                              .defaultCountryCode = request.defaultCountryCode,
                                              .missingLocationMessage = require("an item location or postal code."),
                                              .missingCountryMessage = require("a country.")},
                                             dependencies);
    terms.dispatchTimeMax = resolvedAvailableQuantity(text::trimmed(field(Key::legacyDispatchTimeMax, "")), true,
                                                      require("handling time to be a whole number zero or greater."));

    const auto rateType = resolvedEbayLegacyShippingRateType(
        field(Key::legacyShippingRateType, Key::defaultLegacyShippingRateType), EbayLegacyShippingRateType::flat);
    terms.shippingServiceCode = text::trimmed(field(Key::legacyShippingServiceCode, ""));
    if (terms.shippingServiceCode.empty()) refusePayload(require("a shipping service code."));
    terms.freeShipping = resolvedBooleanFieldValue(field(Key::legacyFreeShipping, Key::defaultLegacyFreeShipping));
    if (terms.freeShipping) {
        terms.shippingCostText = "0";
    } else if (rateType == EbayLegacyShippingRateType::calculated) {
        terms.shippingRateType = "calculated";
    } else {
        const auto cost = normalizedNonNegativeAmount(field(Key::legacyShippingCost, ""));
        if (!cost)
            refusePayload(require("a flat-rate shipping cost that is zero or greater when free shipping is off."));
        terms.shippingCostText = *cost;
    }

    terms.returnsAccepted = resolvedBooleanFieldValue(
        field(Key::legacyReturnsAccepted, Key::defaultLegacyReturnsAccepted));
    if (terms.returnsAccepted) {
        terms.returnWindow = text::trimmed(field(Key::legacyReturnWindow, ""));
        terms.returnShippingCostPayer = text::trimmed(field(Key::legacyReturnShippingCostPayer, ""));
        if (terms.returnWindow.empty() || terms.returnShippingCostPayer.empty())
            refusePayload(require("a return window and return shipping paid by value when returns are accepted."));
        if (!EbayLegacyReturnWindowOptionCatalog::isActiveValue(terms.returnWindow))
            refusePayload(require("an active eBay return window when returns are accepted."));
    }
    return terms;
}

OfferAndCondition resolvedOfferAndCondition(const ListingEditorSnapshot& snapshot,
                                            const DraftCategoryEditMetadata& metadata, const Dependencies& dependencies,
                                            const std::string& missingConditionMessage)
{
    OfferAndCondition resolved;
    const auto price = dependencies.normalizedDraftUploadPrice(snapshot.listPrice);
    if (!price) refusePayload("List price is required and must be at least 0.99.");
    resolved.priceText = *price;
    resolved.bestOffer = resolvedBestOfferSettings(snapshot, dependencies);
    resolved.selection = dependencies.resolvedDraftUploadConditionSelection(snapshot, metadata);
    resolved.conditionID = dependencies.resolvedDraftUploadConditionID(snapshot, metadata);
    if (isStructuredConditionRequired(metadata) && resolved.conditionID.empty()) refusePayload(missingConditionMessage);
    if (resolved.selection.conditionDescriptors.empty()) {
        if (auto refusal = ListingTextLimits::conditionDescriptionRefusal(snapshot)) refusePayload(std::move(*refusal));
        resolved.conditionDescription = text::trimmed(snapshot.conditionDescription);
    }
    return resolved;
}

std::optional<TradingShippingDetailsSnapshot> resolvedDraftLegacyShippingDetails(
    const LegacyShippingDetailsRequest& request)
{
    if (!request.source) return std::nullopt;
    const auto& source = *request.source;
    const auto rateType = resolvedEbayLegacyShippingRateType(request.shippingRateType,
                                                             EbayLegacyShippingRateType::flat);
    const auto internationalRateType = detailsInternationalRateType(source);

    std::vector<TradingShippingServiceEntry> domestic = source.domesticServices;
    if (domestic.empty()) domestic.push_back(newDomesticShippingEntry());
    domestic.front().serviceCode = request.shippingServiceCode;
    domestic.front().cost = request.shippingCostText;
    domestic.front().freeShipping = rateType == EbayLegacyShippingRateType::flat
                                        ? std::optional<bool>(request.freeShipping)
                                        : std::nullopt;
    for (auto& entry : domestic) {
        if (rateType == EbayLegacyShippingRateType::calculated) {
            entry.cost.clear();
            entry.freeShipping.reset();
        } else if (entry.freeShipping == true) {
            entry.cost = "0";
        }
    }
    std::vector<TradingShippingServiceEntry> international = source.internationalServices;
    for (std::size_t index = 0; index < international.size(); ++index)
        international[index].priority = static_cast<int>(index + 1);
    // Service rows keep what the seller typed; eBay is sent the amount readiness
    // read, in the seller's digits ("5,50" goes out as 5.50).
    const auto sentAmount = [](std::string& typed) {
        if (auto amount = SellerTypedAmount::normalizedText(typed); amount && normalizedNonNegativeAmount(*amount))
            typed = std::move(*amount);
    };
    for (auto* entries : {&domestic, &international}) {
        for (auto& entry : *entries) {
            sentAmount(entry.cost);
            sentAmount(entry.additionalCost);
        }
    }

    TradingShippingDetailsSnapshot details;
    details.shippingType = EbayLegacyShippingTypeResolver::tradingValue(rateType, internationalRateType);
    details.shipToLocations = source.shipToLocations;
    details.excludeShipToLocations = source.excludeShipToLocations;
    details.domesticServices = std::move(domestic);
    details.internationalServices = std::move(international);
    details.preservedNode = source.preservedNode;
    auto result = details.normalizedLegacyShippingDetails();
    if (source.hasInternationalShipping() && (!result || result->internationalServices.empty()))
        refusePayload("Legacy Trading drafts with international shipping enabled require at least one valid "
                      "international shipping service.");
    return result;
}

bool calculatedShippingIsEnabled(std::string_view shippingRateType,
                                 const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails)
{
    if (resolvedEbayLegacyShippingRateType(shippingRateType, EbayLegacyShippingRateType::flat) ==
        EbayLegacyShippingRateType::calculated)
        return true;
    if (!legacyShippingDetails || !legacyShippingDetails->hasInternationalShipping()) return false;
    return detailsInternationalRateType(*legacyShippingDetails) == EbayLegacyShippingRateType::calculated;
}

bool catalog(const EbayShippingServiceCatalogSnapshot& catalog, std::string_view matchesMarketplaceID)
{
    return text::equalsCaseInsensitive(text::trimmed(catalog.marketplaceID), text::trimmed(matchesMarketplaceID));
}

std::vector<EbayShippingServiceSummary> calculatedShippingServices(const CalculatedServicesRequest& request)
{
    if (!request.catalog || !catalog(*request.catalog, request.marketplaceID)) return {};
    const auto rateType = resolvedEbayLegacyShippingRateType(request.shippingRateType,
                                                             EbayLegacyShippingRateType::flat);
    std::vector<std::string> codes;
    if (!request.legacyShippingDetails) {
        if (rateType == EbayLegacyShippingRateType::calculated) codes.push_back(request.shippingServiceCode);
    } else {
        const auto& details = *request.legacyShippingDetails;
        const auto configuration = EbayLegacyShippingTypeResolver::configuration(details.shippingType,
                                                                                 details.hasInternationalShipping());
        if (configuration.domesticRateType == EbayLegacyShippingRateType::calculated) {
            auto domestic = details.domesticServices;
            if (domestic.empty()) domestic.push_back(newDomesticShippingEntry());
            domestic.front().serviceCode = request.shippingServiceCode;
            for (const auto& entry : domestic) codes.push_back(entry.serviceCode);
        }
        if (detailsInternationalRateType(details) == EbayLegacyShippingRateType::calculated)
            for (const auto& entry : details.internationalServices) codes.push_back(entry.serviceCode);
    }
    std::map<std::string, const EbayShippingServiceSummary*> servicesByCode;
    for (const auto& service : request.catalog->services)
        servicesByCode.try_emplace(text::lowercased(service.serviceCode), &service);
    std::set<std::string> seen;
    std::vector<EbayShippingServiceSummary> result;
    for (const auto& code : codes) {
        const std::string key = text::lowercased(text::trimmed(code));
        if (key.empty() || !seen.insert(key).second) continue;
        const auto found = servicesByCode.find(key);
        if (found == servicesByCode.end()) continue;
        const auto& service = *found->second;
        const bool refused = service.isInternational
                                 ? EbayLegacyShippingServiceSupport::isUnsupportedGenericServiceCode(
                                       service.serviceCode)
                                 : EbayLegacyShippingServiceSupport::isUnsupportedMarketplaceDomesticSelectionService(
                                       service, request.marketplaceID);
        if (!refused) result.push_back(service);
    }
    return result;
}

void validateCalculatedShippingPackageIfNeeded(const CalculatedPackageCheck& check)
{
    if (check.publishStructureMode != EbayDraftPublishStructureMode::legacyTrading ||
        !calculatedShippingIsEnabled(check.shippingRateType, check.legacyShippingDetails))
        return;
    const auto& package = check.packageWeightAndSize;
    if (!package || !package->packageType || text::trimmed(*package->packageType).empty())
        refusePayload("Calculated shipping requires a compatible package type.");
    if (!package->weightValue || !(*package->weightValue > 0))
        refusePayload("Calculated shipping requires a package weight greater than zero.");
    for (const auto& dimension : {package->length, package->width, package->height})
        if (!dimension || !(*dimension > 0))
            refusePayload("Calculated shipping requires package length, width, and height greater than zero.");
}

} // namespace quendral::EbayListingPayloadResolver
