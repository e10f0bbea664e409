#include "QuendralWorkflowCore/ListingPublish/SellerActiveListingLegacyTradingCompatibilityCoordinator.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral::SellerActiveListingLegacyTradingCompatibilityCoordinator {
namespace {

using Rate = EbayLegacyShippingRateType;
using CatalogLocationPurpose = EbayLegacyShippingLocationCatalog::Purpose;
namespace FieldKey = EbayDraftPublishFieldKey;
using ServiceList = std::vector<EbayShippingServiceSummary>;

// ---------------------------------------------------------------------------
// Small shared rules

void appendIssues(std::vector<std::string>& issues, std::vector<std::string> more)
{
    issues.insert(issues.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

std::string normalizedMarketplaceID(const ListingEditorSnapshot& snapshot)
{
    return FieldKey::resolvedValue(snapshot.fieldValuesByName, FieldKey::marketplaceID,
                                   FieldKey::defaultMarketplaceID());
}

bool hasAtMostFractionDigits(std::string_view value, std::size_t maxFractionDigits)
{
    const auto pieces = text::split(value, ".");
    if (pieces.size() > 2) return false;
    if (pieces.size() == 1) return true;
    return text::graphemeCount(pieces[1]) <= maxFractionDigits;
}

bool isNonNegativeAmount(std::string_view value)
{
    const std::string trimmed = text::trimmed(value);
    if (trimmed.empty() || !hasAtMostFractionDigits(trimmed, 2)) return false;
    const auto number = locale::parsePosixDecimal(trimmed);
    return number && *number >= 0;
}

bool hasCalculatedShippingPackageDetails(const ListingEditorSnapshot& snapshot)
{
    for (const auto key : {FieldKey::packageWeightValue, FieldKey::packageDimensionLength,
                           FieldKey::packageDimensionWidth, FieldKey::packageDimensionHeight}) {
        const std::string value = text::replacingAll(text::trimmed(snapshot.fieldValue(key)), ",", "");
        if (value.empty()) return false;
        const auto number = locale::parsePosixDecimal(value);
        if (!number || !(*number > 0)) return false;
    }
    return true;
}

std::optional<ServiceList> supportedDomesticServices(const std::optional<EbayShippingServiceCatalogSnapshot>& catalog,
                                                     std::string_view marketplaceID, Rate rateType)
{
    if (!catalog) return std::nullopt;
    return EbayLegacyShippingServiceSupport::supportedDomesticSelectionServices(*catalog, marketplaceID, rateType);
}

std::optional<ServiceList> supportedInternationalServices(
    const std::optional<EbayShippingServiceCatalogSnapshot>& catalog, Rate rateType)
{
    if (!catalog) return std::nullopt;
    return EbayLegacyShippingServiceSupport::supportedInternationalSelectionServices(*catalog, rateType);
}

// ---------------------------------------------------------------------------
// Shipping checks

/// What decides whether a row changed: priority, handling times, blanks and
/// repeated destinations do not count.
std::optional<TradingShippingServiceEntry> comparisonForm(const TradingShippingServiceEntry* row, int rowNumber)
{
    if (!row) return std::nullopt;
    const auto normalized = row->normalizedLegacyShippingEntry();
    if (!normalized) return std::nullopt;
    TradingShippingServiceEntry entry;
    entry.serviceCode = text::trimmed(normalized->serviceCode);
    entry.cost = text::trimmed(normalized->cost);
    entry.additionalCost = text::trimmed(normalized->additionalCost);
    entry.freeShipping = normalized->freeShipping;
    entry.priority = rowNumber;
    entry.packageType = text::trimmed(normalized->packageType);
    entry.shipToLocations = text::deduplicatedTrimmedIgnoringCase(normalized->shipToLocations);
    entry.preservedNode = normalized->preservedNode;
    return entry.normalizedLegacyShippingEntry();
}

struct ShippingRowSection {
    std::string title;
    const std::vector<TradingShippingServiceEntry>& workingRows;
    const std::vector<TradingShippingServiceEntry>& originalRows;
    Rate rateType = Rate::flat;
    const std::optional<ServiceList>& supportedServices;
    bool requireCatalogForAllRows = false;
    std::string catalogUnavailableMessage;
};

std::vector<std::string> shippingRowIssues(const ShippingRowSection& section, const ListingEditorSnapshot& snapshot)
{
    const std::string& title = section.title;
    std::vector<std::size_t> changedRows;
    for (std::size_t i = 0; i < section.workingRows.size(); ++i) {
        const int rowNumber = static_cast<int>(i) + 1;
        const TradingShippingServiceEntry* original = i < section.originalRows.size() ? &section.originalRows[i]
                                                                                      : nullptr;
        if (section.requireCatalogForAllRows ||
            comparisonForm(&section.workingRows[i], rowNumber) != comparisonForm(original, rowNumber)) {
            changedRows.push_back(i);
        }
    }

    std::vector<std::string> issues;
    bool changedRowHasServiceCode = false;
    for (const std::size_t i : changedRows) {
        const auto& row = section.workingRows[i];
        const std::string n = std::to_string(i + 1);
        const std::string serviceCode = text::trimmed(row.serviceCode);
        if (serviceCode.empty()) {
            issues.push_back(title + " shipping row " + n + " needs a shipping service.");
        } else {
            changedRowHasServiceCode = true;
            if (EbayLegacyShippingServiceSupport::isUnsupportedGenericServiceCode(serviceCode)) {
                issues.push_back(title + " shipping service row " + n +
                                 " must match an active eBay shipping service for the selected rate type.");
            }
        }
        if (section.rateType == Rate::flat && row.freeShipping != true && !isNonNegativeAmount(row.cost)) {
            issues.push_back(title + " flat-rate shipping cost for row " + n +
                             " must be zero or greater with no more than 2 decimal places.");
        }
        if (!text::trimmed(row.additionalCost).empty() && !isNonNegativeAmount(row.additionalCost)) {
            issues.push_back(title + " additional shipping cost for row " + n +
                             " must be zero or greater with no more than 2 decimal places.");
        }
        if (section.rateType == Rate::calculated && !hasCalculatedShippingPackageDetails(snapshot)) {
            issues.push_back("Calculated shipping changes require package weight and dimensions greater than zero.");
        }
    }
    if (!changedRowHasServiceCode) return issues;
    if (!section.supportedServices) {
        issues.push_back(section.catalogUnavailableMessage);
        return issues;
    }

    for (const std::size_t i : changedRows) {
        const std::string serviceCode = text::trimmed(section.workingRows[i].serviceCode);
        if (serviceCode.empty() || EbayLegacyShippingServiceSupport::isUnsupportedGenericServiceCode(serviceCode)) {
            continue;
        }
        const auto& supported = *section.supportedServices;
        const bool known = std::any_of(supported.begin(), supported.end(), [&](const EbayShippingServiceSummary& s) {
            return text::equalsCaseInsensitive(s.serviceCode, serviceCode);
        });
        if (!known) {
            issues.push_back(title + " shipping service row " + std::to_string(i + 1) +
                             " must match an active eBay shipping service for the selected rate type.");
        }
    }
    return issues;
}

std::vector<std::string> internationalServiceDestinationIssues(const TradingShippingDetailsSnapshot& details)
{
    if (!details.hasInternationalShipping()) return {};
    std::vector<std::string> issues = DraftReadinessEvaluator::unsupportedShippingLocationIssues(
        "International Coverage", details.shipToLocations, CatalogLocationPurpose::shipTo);
    appendIssues(issues, DraftReadinessEvaluator::unsupportedShippingLocationIssues("Excluded Shipping Locations",
                                                                                    details.excludeShipToLocations,
                                                                                    CatalogLocationPurpose::exclude));
    for (std::size_t i = 0; i < details.internationalServices.size(); ++i) {
        const auto& service = details.internationalServices[i];
        const std::string row = "International shipping row " + std::to_string(i + 1);
        if (service.shipToLocations.empty()) issues.push_back(row + " needs at least one destination.");
        appendIssues(issues, DraftReadinessEvaluator::unsupportedShippingLocationIssues(
                                 row + " destinations", service.shipToLocations, CatalogLocationPurpose::shipTo));
        const auto uncovered = EbayLegacyShippingLocationCatalog::uncoveredServiceShipToLocationLabels(
            service.shipToLocations, details.shipToLocations);
        if (!uncovered.empty()) {
            issues.push_back(
                row + " destinations must be inside International Coverage: " + text::join(uncovered, ", ") + ".");
        }
    }
    return issues;
}

EbayLegacyShippingTypeConfiguration shippingConfiguration(const TradingShippingDetailsSnapshot& details)
{
    return EbayLegacyShippingTypeResolver::configuration(details.shippingType, details.hasInternationalShipping());
}

std::vector<std::string> shippingIssues(const ListingEditorSnapshot& originalSnapshot,
                                        const ListingEditorSnapshot& workingSnapshot,
                                        const std::optional<TradingShippingDetailsSnapshot>& originalDetails,
                                        const std::optional<TradingShippingDetailsSnapshot>& workingDetails,
                                        const std::optional<EbayShippingServiceCatalogSnapshot>& catalog,
                                        const std::string& marketplaceID)
{
    if (!workingDetails) return {};
    const bool marketplaceChanged = !text::equalsCaseInsensitive(normalizedMarketplaceID(originalSnapshot),
                                                                 normalizedMarketplaceID(workingSnapshot));
    const auto originalConfiguration = shippingConfiguration(originalDetails ? *originalDetails : *workingDetails);
    const auto workingConfiguration = shippingConfiguration(*workingDetails);
    if (workingDetails->domesticServices.empty()) {
        return {"Add at least one domestic shipping service for this legacy listing."};
    }

    const Rate domesticRate = workingConfiguration.domesticRateType;
    const Rate internationalRate = workingConfiguration.internationalRateType.value_or(domesticRate);
    const bool catalogMatches = catalog && text::equalsCaseInsensitive(text::trimmed(catalog->marketplaceID),
                                                                       text::trimmed(marketplaceID));
    const std::optional<ServiceList> domesticSupported =
        catalogMatches ? supportedDomesticServices(catalog, marketplaceID, domesticRate) : std::nullopt;
    const std::optional<ServiceList> internationalSupported =
        catalogMatches ? supportedInternationalServices(catalog, internationalRate) : std::nullopt;

    const bool domesticRateChanged = marketplaceChanged ||
                                     originalConfiguration.domesticRateType != workingConfiguration.domesticRateType;
    const bool internationalRateChanged = marketplaceChanged || originalConfiguration.internationalRateType !=
                                                                    workingConfiguration.internationalRateType;
    static const std::vector<TradingShippingServiceEntry> noRows;

    std::vector<std::string> issues = shippingRowIssues(
        {.title = "Domestic",
         .workingRows = workingDetails->domesticServices,
         .originalRows = originalDetails ? originalDetails->domesticServices : noRows,
         .rateType = domesticRate,
         .supportedServices = domesticSupported,
         .requireCatalogForAllRows = domesticRateChanged,
         .catalogUnavailableMessage = "Sync eBay shipping services for " + marketplaceID +
                                      " before changing domestic legacy shipping on a live listing."},
        workingSnapshot);
    appendIssues(issues,
                 shippingRowIssues(
                     {.title = "International",
                      .workingRows = workingDetails->internationalServices,
                      .originalRows = originalDetails ? originalDetails->internationalServices : noRows,
                      .rateType = internationalRate,
                      .supportedServices = internationalSupported,
                      .requireCatalogForAllRows = internationalRateChanged,
                      .catalogUnavailableMessage = "Sync eBay shipping services for " + marketplaceID +
                                                   " before changing international legacy shipping on a live listing."},
                     workingSnapshot));
    appendIssues(issues, internationalServiceDestinationIssues(*workingDetails));
    return issues;
}

// ---------------------------------------------------------------------------
// Return checks

std::optional<TradingReturnPolicySnapshot> domesticReturnProjection(
    const std::optional<TradingReturnPolicySnapshot>& policy)
{
    if (!policy) return std::nullopt;
    const auto form = policy->normalizedTradingReturnPolicy();
    if (!form) return std::nullopt;
    TradingReturnPolicySnapshot projection;
    projection.returnsAccepted = form->returnsAccepted;
    projection.returnWindow = form->returnWindow;
    projection.returnShippingCostPayer = form->returnShippingCostPayer;
    projection.refundOption = form->refundOption;
    projection.description = form->description;
    return projection;
}

std::optional<TradingReturnPolicySnapshot> internationalReturnProjection(
    const std::optional<TradingReturnPolicySnapshot>& policy)
{
    if (!policy) return std::nullopt;
    const auto form = policy->normalizedTradingReturnPolicy();
    if (!form) return std::nullopt;
    TradingReturnPolicySnapshot projection;
    projection.usesSeparateInternationalPolicy = form->usesSeparateInternationalPolicy;
    projection.internationalReturnsAccepted = form->internationalReturnsAccepted;
    projection.internationalReturnWindow = form->internationalReturnWindow;
    projection.internationalReturnShippingCostPayer = form->internationalReturnShippingCostPayer;
    projection.internationalRefundOption = form->internationalRefundOption;
    return projection;
}

bool returnDescriptionsMatch(const std::optional<TradingReturnPolicySnapshot>& original,
                             const std::optional<TradingReturnPolicySnapshot>& working)
{
    if (!original || !working) return !original && !working;
    return text::trimmed(original->description) == text::trimmed(working->description);
}

bool isAllowedReturnValue(const std::vector<std::string>& allowed, const std::string& value)
{
    return std::any_of(allowed.begin(), allowed.end(),
                       [&](const std::string& candidate) { return text::equalsCaseInsensitive(candidate, value); });
}

struct ReturnFields {
    bool returnsAccepted = false;
    std::string returnWindow;
    std::string returnShippingCostPayer;
    std::string refundOption;
};

std::vector<std::string> validatedReturnFields(const std::string& prefix, const ReturnFields& fields,
                                               const EbayLegacyReturnPolicyRuleSet& allowedRules)
{
    if (!fields.returnsAccepted) return {};
    const std::string mustMatch = " must match the current eBay return policy metadata for this category.";
    std::vector<std::string> issues;
    const std::string window = text::trimmed(fields.returnWindow);
    if (window.empty()) {
        issues.push_back(prefix + " return window is required when returns are accepted.");
    } else if (!allowedRules.returnWindows.empty() && !isAllowedReturnValue(allowedRules.returnWindows, window)) {
        issues.push_back(prefix + " return window" + mustMatch);
    }
    const std::string payer = text::trimmed(fields.returnShippingCostPayer);
    if (payer.empty()) {
        issues.push_back(prefix + " return shipping paid by is required when returns are accepted.");
    } else if (!allowedRules.shippingCostPayers.empty() &&
               !isAllowedReturnValue(allowedRules.shippingCostPayers, payer)) {
        issues.push_back(prefix + " return shipping paid by" + mustMatch);
    }
    if (!allowedRules.refundOptions.empty()) {
        const std::string refund = text::trimmed(fields.refundOption);
        if (refund.empty()) {
            issues.push_back(prefix + " refund option is required when returns are accepted.");
        } else if (!isAllowedReturnValue(allowedRules.refundOptions, refund)) {
            issues.push_back(prefix + " refund option" + mustMatch);
        }
    }
    return issues;
}

std::vector<std::string> returnPolicyIssues(const ListingEditorSnapshot& originalSnapshot,
                                            const ListingEditorSnapshot& workingSnapshot,
                                            const std::optional<TradingReturnPolicySnapshot>& originalPolicy,
                                            const std::optional<TradingReturnPolicySnapshot>& workingPolicy,
                                            const std::optional<EbayLegacyReturnPolicyCategoryPolicy>& categoryPolicy)
{
    if (!workingPolicy) return {};
    const bool moved = !text::equalsCaseInsensitive(normalizedMarketplaceID(originalSnapshot),
                                                    normalizedMarketplaceID(workingSnapshot)) ||
                       !text::equalsCaseInsensitive(text::trimmed(originalSnapshot.categoryID),
                                                    text::trimmed(workingSnapshot.categoryID));
    const bool domesticChanged = moved ||
                                 domesticReturnProjection(originalPolicy) != domesticReturnProjection(workingPolicy);
    const bool internationalChanged = moved || internationalReturnProjection(originalPolicy) !=
                                                   internationalReturnProjection(workingPolicy);
    const bool descriptionChanged = moved || !returnDescriptionsMatch(originalPolicy, workingPolicy);

    if (!categoryPolicy) {
        if (domesticChanged || internationalChanged || descriptionChanged) {
            return {"Sync eBay return policy metadata before changing legacy returns on a live listing."};
        }
        return {};
    }

    std::vector<std::string> issues;
    const auto& policy = *workingPolicy;
    if (policy.returnsAccepted != true) {
        if (categoryPolicy->returnPolicyRequired) {
            issues.push_back("This eBay category requires domestic returns to be configured.");
        }
    } else if (domesticChanged) {
        if (!categoryPolicy->domestic.returnsAcceptedEnabled) {
            issues.push_back("This eBay category does not allow domestic returns for legacy Trading listings.");
        }
        appendIssues(issues, validatedReturnFields("Domestic",
                                                   {.returnsAccepted = true,
                                                    .returnWindow = policy.returnWindow,
                                                    .returnShippingCostPayer = policy.returnShippingCostPayer,
                                                    .refundOption = policy.refundOption},
                                                   categoryPolicy->domestic));
    }

    if (descriptionChanged && !text::trimmed(policy.description).empty() &&
        !categoryPolicy->domestic.descriptionEnabled) {
        issues.push_back("Return description editing is not allowed for this marketplace/category.");
    }

    if (policy.hasSeparateInternationalPolicy() && policy.internationalReturnsAccepted == true &&
        internationalChanged) {
        if (!categoryPolicy->international.returnsAcceptedEnabled) {
            issues.push_back(
                "This eBay category does not allow separate international returns for legacy Trading listings.");
        }
        appendIssues(issues,
                     validatedReturnFields("International",
                                           {.returnsAccepted = true,
                                            .returnWindow = policy.internationalReturnWindow,
                                            .returnShippingCostPayer = policy.internationalReturnShippingCostPayer,
                                            .refundOption = policy.internationalRefundOption},
                                           categoryPolicy->international));
    }
    return issues;
}

// ---------------------------------------------------------------------------
// Fallbacks and normalisation

bool resolvedBooleanField(const ListingEditorSnapshot& snapshot, std::string_view key, std::string_view defaultValue)
{
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    const std::string value = text::lowercased(
        text::trimmed(found == snapshot.fieldValuesByName.end() ? defaultValue : std::string_view(found->second)));
    return value == "true" || value == "yes" || value == "1" || value == "on";
}

std::optional<TradingShippingServiceEntry> normalizedShippingService(const TradingShippingServiceEntry& entry,
                                                                     int priority, Rate rateType)
{
    const TradingShippingServiceEntry base = entry.normalizedLegacyShippingEntry().value_or(entry);
    const bool calculated = rateType == Rate::calculated;
    TradingShippingServiceEntry rebuilt;
    rebuilt.serviceCode = text::trimmed(base.serviceCode);
    rebuilt.freeShipping = calculated ? std::nullopt : base.freeShipping;
    rebuilt.cost = calculated                     ? std::string()
                   : rebuilt.freeShipping == true ? std::string("0")
                                                  : text::trimmed(base.cost);
    rebuilt.additionalCost = text::trimmed(base.additionalCost);
    rebuilt.priority = priority;
    rebuilt.packageType = text::trimmed(base.packageType);
    rebuilt.shipToLocations = text::deduplicatedTrimmedIgnoringCase(base.shipToLocations);
    if (base.preservedNode) rebuilt.preservedNode = base.preservedNode->normalizedTradingXMLNode();
    return rebuilt.normalizedLegacyShippingEntry();
}

std::vector<TradingShippingServiceEntry> normalizedShippingServices(
    const std::vector<TradingShippingServiceEntry>& entries, Rate rateType)
{
    std::vector<TradingShippingServiceEntry> kept;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Priorities follow the positions of the input.
        if (auto entry = normalizedShippingService(entries[i], static_cast<int>(i) + 1, rateType)) {
            kept.push_back(std::move(*entry));
        }
    }
    return kept;
}

std::optional<TradingShippingDetailsSnapshot> normalizedShippingDetails(
    const std::optional<TradingShippingDetailsSnapshot>& details)
{
    if (!details) return std::nullopt;
    const auto form = details->normalizedLegacyShippingDetails();
    if (!form) return std::nullopt;
    const bool international = form->hasInternationalShipping();
    const auto configuration = EbayLegacyShippingTypeResolver::configuration(form->shippingType, international);

    TradingShippingDetailsSnapshot rebuilt;
    rebuilt.domesticServices = normalizedShippingServices(form->domesticServices, configuration.domesticRateType);
    rebuilt.shipToLocations = text::deduplicatedTrimmedIgnoringCase(form->shipToLocations);
    // Exclusions are kept for a domestic-only listing too: a revision writes
    // the excluded locations it is given in place of eBay's, so dropping them
    // here would remove the seller's exclusions (Alaska/Hawaii, PO boxes).
    rebuilt.excludeShipToLocations = text::deduplicatedTrimmedIgnoringCase(form->excludeShipToLocations);
    if (!international) {
        rebuilt.shippingType = tradingValue(configuration.domesticRateType);
    } else {
        const Rate internationalRate = configuration.internationalRateType.value_or(configuration.domesticRateType);
        rebuilt.internationalServices = normalizedShippingServices(form->internationalServices, internationalRate);
        rebuilt.shippingType = EbayLegacyShippingTypeResolver::tradingValue(configuration.domesticRateType,
                                                                            internationalRate);
    }
    if (form->preservedNode) rebuilt.preservedNode = form->preservedNode->normalizedTradingXMLNode();
    return rebuilt.normalizedLegacyShippingDetails();
}

std::optional<TradingShippingDetailsSnapshot> fallbackShippingDetails(const ListingEditorSnapshot& snapshot)
{
    if (snapshot.publishStructureMode != EbayDraftPublishStructureMode::legacyTrading) return std::nullopt;
    const bool freeShipping = resolvedBooleanField(snapshot, FieldKey::legacyFreeShipping,
                                                   FieldKey::defaultLegacyFreeShipping);
    const Rate rateType = freeShipping ? Rate::flat
                                       : resolvedEbayLegacyShippingRateType(
                                             snapshot.fieldValue(FieldKey::legacyShippingRateType), Rate::flat);
    const bool calculated = rateType == Rate::calculated;

    TradingShippingServiceEntry entry;
    entry.serviceCode = snapshot.fieldValue(FieldKey::legacyShippingServiceCode);
    entry.cost = freeShipping ? std::string("0")
                 : calculated ? std::string()
                              : snapshot.fieldValue(FieldKey::legacyShippingCost);
    entry.freeShipping = calculated ? std::nullopt : std::optional<bool>(freeShipping);
    entry.priority = 1;
    auto normalized = normalizedShippingService(entry, 1, rateType);
    if (!normalized) return std::nullopt;

    TradingShippingDetailsSnapshot details;
    details.shippingType = tradingValue(rateType);
    details.domesticServices.push_back(std::move(*normalized));
    return details;
}

std::optional<TradingReturnPolicySnapshot> fallbackReturnPolicy(const ListingEditorSnapshot& snapshot)
{
    if (snapshot.publishStructureMode != EbayDraftPublishStructureMode::legacyTrading) return std::nullopt;
    const bool accepted = resolvedBooleanField(snapshot, FieldKey::legacyReturnsAccepted,
                                               FieldKey::defaultLegacyReturnsAccepted);
    TradingReturnPolicySnapshot policy;
    policy.returnsAccepted = accepted;
    if (accepted) {
        policy.returnWindow = snapshot.fieldValue(FieldKey::legacyReturnWindow);
        policy.returnShippingCostPayer = snapshot.fieldValue(FieldKey::legacyReturnShippingCostPayer);
    }
    return policy.normalizedTradingReturnPolicy();
}

std::optional<TradingReturnPolicySnapshot> normalizedReturnPolicy(
    const std::optional<TradingReturnPolicySnapshot>& policy)
{
    if (!policy) return std::nullopt;
    const auto form = policy->normalizedTradingReturnPolicy();
    if (!form) return std::nullopt;
    if (form->hasSeparateInternationalPolicy()) return form;
    TradingReturnPolicySnapshot domesticOnly;
    domesticOnly.returnsAccepted = form->returnsAccepted;
    domesticOnly.returnWindow = form->returnWindow;
    domesticOnly.returnShippingCostPayer = form->returnShippingCostPayer;
    domesticOnly.refundOption = form->refundOption;
    domesticOnly.description = form->description;
    domesticOnly.usesSeparateInternationalPolicy = false;
    if (form->preservedNode) domesticOnly.preservedNode = form->preservedNode->normalizedTradingXMLNode();
    return domesticOnly.normalizedTradingReturnPolicy();
}

} // namespace

SellerActiveListingLegacyTradingCompatibilityResolution resolve(const Request& request)
{
    const auto originalShipping = normalizedShippingDetails(request.originalLegacyShippingDetails
                                                                ? request.originalLegacyShippingDetails
                                                                : fallbackShippingDetails(request.originalSnapshot));
    const auto workingShipping = normalizedShippingDetails(
        request.workingLegacyShippingDetails ? request.workingLegacyShippingDetails
        : originalShipping                   ? originalShipping
                                             : fallbackShippingDetails(request.workingSnapshot));
    const auto originalReturns = normalizedReturnPolicy(request.originalLegacyReturnPolicy
                                                            ? request.originalLegacyReturnPolicy
                                                            : fallbackReturnPolicy(request.originalSnapshot));
    const auto workingReturns = normalizedReturnPolicy(
        request.workingLegacyReturnPolicy ? request.workingLegacyReturnPolicy
        : originalReturns                 ? originalReturns
                                          : fallbackReturnPolicy(request.workingSnapshot));

    std::vector<std::string> issues = shippingIssues(request.originalSnapshot, request.workingSnapshot,
                                                     originalShipping, workingShipping, request.shippingCatalog,
                                                     request.marketplaceID);
    appendIssues(issues, returnPolicyIssues(request.originalSnapshot, request.workingSnapshot, originalReturns,
                                            workingReturns, request.returnPolicyCategoryPolicy));
    return {.issues = text::deduplicatedTrimmedIgnoringCase(issues),
            .legacyShippingDetails = workingShipping,
            .legacyReturnPolicy = workingReturns};
}

} // namespace quendral::SellerActiveListingLegacyTradingCompatibilityCoordinator
