#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

#include <map>
#include <set>
#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListedEntryInText.h"
#include "QuendralDomain/Drafts/PhraseDenial.h"
#include "QuendralDomain/Drafts/SellerSpelledValue.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::ProfilePersistenceCoordinator {

namespace {

std::string normalizedBooleanDefaultValue(std::string_view value)
{
    const std::string trimmedValue = text::lowercased(text::trimmed(value));
    if (trimmedValue.empty()) return {};
    return (trimmedValue == "true" || trimmedValue == "yes" || trimmedValue == "on" || trimmedValue == "1") ? "true"
                                                                                                            : "false";
}

std::string seededLegacyValue(std::string_view current, std::string_view fallback)
{
    std::string trimmedCurrent = text::trimmed(current);
    return trimmedCurrent.empty() ? text::trimmed(fallback) : trimmedCurrent;
}

std::optional<std::string> preferredLegacyShippingServiceCode(
    const EbayAccountDataSnapshot& snapshot, const std::optional<EbayShippingServiceCatalogSnapshot>& shippingCatalog)
{
    if (!shippingCatalog) return std::nullopt;
    std::string marketplace = text::trimmed(snapshot.policies.marketplaceID);
    if (marketplace.empty()) marketplace = text::trimmed(snapshot.identity.registrationMarketplaceID);
    if (!marketplace.empty() && !text::equalsCaseInsensitive(marketplace, shippingCatalog->marketplaceID)) {
        return std::nullopt;
    }
    const auto candidates = EbayLegacyShippingServiceSupport::supportedDomesticSelectionServices(
        shippingCatalog->domesticFlatRateSellableServices(), marketplace);
    if (candidates.empty()) return std::nullopt;
    for (const auto& candidate : candidates) {
        if (text::equalsCaseInsensitive(candidate.serviceCode, "USPSGroundAdvantage") ||
            text::equalsCaseInsensitive(candidate.serviceCode, "USPSParcel")) {
            return candidate.serviceCode;
        }
    }
    for (const auto& candidate : candidates) {
        if (text::equalsCaseInsensitive(candidate.displayLabel(), "USPS Ground Advantage"))
            return candidate.serviceCode;
    }
    return candidates.front().serviceCode;
}

/// The name a policy is matched by: a blank name reads as "Unnamed policy".
std::string policyMatchName(const EbayPolicySummary& policy)
{
    std::string name = text::trimmed(policy.name);
    return name.empty() ? "Unnamed policy" : name;
}

} // namespace

UserProfile makeUpdatedProfile(const UpdatedProfileRequest& updated)
{
    const ProfileSheetSaveRequest& request = updated.request;
    return UserProfile(
        text::trimmed(request.name), text::trimmed(request.email), text::trimmed(request.organization),
        text::trimmed(request.openAIAPIKey), request.isDeveloperModeEnabled, request.ebayEnvironment, std::nullopt,
        std::nullopt, request.ebayProductionCredentials.normalized(), request.ebaySandboxCredentials.normalized(),
        normalizedDraftDefaults(request.ebayProductionDraftDefaults, updated.productionAccountSnapshot),
        normalizedDraftDefaults(request.ebaySandboxDraftDefaults, updated.sandboxAccountSnapshot),
        request.selectedLLMProvider, allChatGPTModelOptions.front(), allClaudeModelOptions.front(),
        allGeminiModelOptions.front(), request.runLogDetailLevel, updated.normalizedAdditionalKeys,
        normalizedFavoriteDraftCategories(updated.currentProfile.favoriteDraftCategories,
                                          updated.availableFavoriteCategories, updated.maxFavoriteDraftCategories));
}

EbayDraftDefaults normalizedDraftDefaults(const EbayDraftDefaults& defaults,
                                          const std::optional<EbayAccountDataSnapshot>& snapshot)
{
    if (!snapshot) return defaults;
    const bool optedIn = snapshot->sellerProfileOptedIn;
    const auto policyID = [optedIn](const std::string& value, const std::vector<EbayPolicySummary>& policies) {
        return optedIn ? validatedDefaultPolicyID(value, policies) : text::trimmed(value);
    };
    const std::string defaultCountry = EbayCountryResolver::defaultCountryCode(
        snapshot->identity.registrationMarketplaceID, std::nullopt);

    EbayDraftDefaults result;
    result.fulfillmentPolicyID = policyID(defaults.fulfillmentPolicyID, snapshot->policies.fulfillmentPolicies);
    result.paymentPolicyID = policyID(defaults.paymentPolicyID, snapshot->policies.paymentPolicies);
    result.returnPolicyID = policyID(defaults.returnPolicyID, snapshot->policies.returnPolicies);
    result.merchantLocationKey = text::trimmed(defaults.merchantLocationKey);
    result.legacyLocationName = text::trimmed(defaults.legacyLocationName);
    result.legacyPostalCode = EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(defaults.legacyPostalCode, 64);
    result.legacyCountry = EbayCountryResolver::normalizedCountryCode(defaults.legacyCountry, defaultCountry);
    result.legacyDispatchTimeMax = text::trimmed(defaults.legacyDispatchTimeMax);
    result.legacyShippingRateType = resolvedEbayLegacyShippingRateType(defaults.legacyShippingRateType,
                                                                       EbayLegacyShippingRateType::flat) ==
                                            EbayLegacyShippingRateType::calculated
                                        ? "calculated"
                                        : "flat";
    result.legacyShippingServiceCode = text::trimmed(defaults.legacyShippingServiceCode);
    result.legacyShippingCost = text::trimmed(defaults.legacyShippingCost);
    result.legacyFreeShipping = normalizedBooleanDefaultValue(defaults.legacyFreeShipping);
    // The flat fields carry only the primary domestic service; the details
    // hold everything else the seller set (international services, coverage,
    // exclusions), so they are kept, cleaned like every other stored copy.
    result.legacyShippingDetails = defaults.legacyShippingDetails
                                       ? defaults.legacyShippingDetails->normalizedLegacyShippingDetails()
                                       : std::nullopt;
    result.legacyReturnsAccepted = normalizedBooleanDefaultValue(defaults.legacyReturnsAccepted);
    result.legacyReturnWindow = text::trimmed(defaults.legacyReturnWindow);
    result.legacyReturnShippingCostPayer = text::trimmed(defaults.legacyReturnShippingCostPayer);
    return result;
}

LegacyDraftDefaultSeedResult seededLegacyDraftDefaults(
    const EbayDraftDefaults& defaults, const std::optional<EbayAccountDataSnapshot>& snapshot,
    const std::optional<EbayShippingServiceCatalogSnapshot>& shippingCatalog)
{
    if (!snapshot || snapshot->sellerProfileOptedIn) return {defaults, false};
    const std::string preferredCode = preferredLegacyShippingServiceCode(*snapshot, shippingCatalog).value_or("");

    EbayDraftDefaults seeded = defaults;
    seeded.legacyDispatchTimeMax = seededLegacyValue(defaults.legacyDispatchTimeMax, "3");
    seeded.legacyShippingRateType = seededLegacyValue(defaults.legacyShippingRateType,
                                                      EbayDraftPublishFieldKey::defaultLegacyShippingRateType);
    seeded.legacyShippingServiceCode = seededLegacyValue(defaults.legacyShippingServiceCode, preferredCode);
    seeded.legacyFreeShipping = seededLegacyValue(defaults.legacyFreeShipping, "true");
    seeded.legacyShippingDetails = std::nullopt;
    seeded.legacyReturnsAccepted = seededLegacyValue(defaults.legacyReturnsAccepted, "false");

    const bool completed = !seeded.legacyDispatchTimeMax.empty() && !seeded.legacyShippingRateType.empty() &&
                           !seeded.legacyShippingServiceCode.empty() && !seeded.legacyFreeShipping.empty() &&
                           !seeded.legacyReturnsAccepted.empty();
    return {std::move(seeded), completed};
}

std::optional<std::size_t> resolvedDraftPolicyIndex(std::string_view value,
                                                    const std::vector<EbayPolicySummary>& policies)
{
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return std::nullopt;
    const SellerSpelledEntries ids{.count = policies.size(), .text = [&policies](std::size_t i) -> std::string_view {
                                       return policies[i].policyID;
                                   }};
    if (const auto byID = sellerSpelledEntryIndex(trimmedValue, ids)) return byID;
    std::vector<std::string> names;
    names.reserve(policies.size());
    for (const EbayPolicySummary& policy : policies) names.push_back(policyMatchName(policy));
    if (const auto byName = sellerSpelledEntryIndex(
            trimmedValue,
            {.count = names.size(), .text = [&names](std::size_t i) -> std::string_view { return names[i]; }}))
        return byName;
    // An id among other words counts only whole: "Shipping 601" is policy 601, never 60.
    return entryWrittenInTextIndex(trimmedValue, ids);
}

std::string resolvedDraftPolicyID(std::string_view value, const std::vector<EbayPolicySummary>& policies)
{
    if (const auto index = resolvedDraftPolicyIndex(value, policies)) return policies[*index].policyID;
    return text::trimmed(value);
}

std::string validatedDefaultPolicyID(std::string_view value, const std::vector<EbayPolicySummary>& policies)
{
    if (policies.empty()) return {};
    std::string resolved = resolvedDraftPolicyID(value, policies);
    for (const auto& policy : policies) {
        if (text::equalsCaseInsensitive(policy.policyID, resolved)) return resolved;
    }
    return policies.front().policyID;
}

std::string inventoryLocationDisplayLabel(const EbayInventoryLocationSummary& location)
{
    const auto joinedNonEmpty = [](std::vector<std::string> parts, std::string_view separator) {
        std::vector<std::string> kept;
        for (auto& part : parts) {
            if (!part.empty()) kept.push_back(std::move(part));
        }
        return text::join(kept, separator);
    };
    const std::string key = text::trimmed(location.merchantLocationKey);
    const std::string name = text::trimmed(location.name);
    const std::string cityState = joinedNonEmpty(
        {text::trimmed(location.city), text::trimmed(location.stateOrProvince)}, ", ");
    const std::string postalCountry = joinedNonEmpty(
        {text::trimmed(location.postalCode), text::trimmed(location.country)}, " ");
    const std::string address = joinedNonEmpty({cityState, postalCountry}, " ");

    std::string label = !name.empty() ? name : !address.empty() ? address : "Inventory location";
    if (!key.empty()) label += " [" + key + "]";
    return label;
}

std::string resolvedDraftInventoryLocationKey(std::string_view value,
                                              const std::vector<EbayInventoryLocationSummary>& locations)
{
    // A value may end in "[key]", whose inside may again end in brackets: each
    // level is tried for an exact match first, innermost last; then each
    // level's text is searched for a location name, innermost first.
    std::vector<std::string> levels;
    for (std::string level = text::trimmed(value); !level.empty();) {
        levels.push_back(level);
        // A level the text around it denies ("Not this one [WH-1]") names nothing.
        const auto inner = undeniedLastBracketedText(level);
        if (!inner) break;
        level = text::trimmed(*inner);
    }

    for (const std::string& level : levels) {
        for (const auto& location : locations) {
            if (text::equalsCaseInsensitive(location.merchantLocationKey, level)) return location.merchantLocationKey;
        }
        for (const auto& location : locations) {
            if (text::equalsCaseInsensitive(inventoryLocationDisplayLabel(location), level)) {
                return location.merchantLocationKey;
            }
        }
        for (const auto& location : locations) {
            if (text::equalsCaseInsensitive(text::trimmed(location.name), level)) return location.merchantLocationKey;
        }
    }
    // A name among other words counts only whole, the longest one standing
    // there: "Shop 2 downtown" is "Shop 2", never "Shop".
    const SellerSpelledEntries names{
        .count = locations.size(),
        .text = [&locations](std::size_t i) -> std::string_view { return locations[i].name; }};
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        if (const auto index = entryWrittenInTextIndex(*level, names)) return locations[*index].merchantLocationKey;
    }
    return {};
}

std::string validatedDefaultInventoryLocationKey(std::string_view value,
                                                 const std::vector<EbayInventoryLocationSummary>& locations)
{
    if (locations.empty()) return {};
    std::string resolved = resolvedDraftInventoryLocationKey(value, locations);
    for (const auto& location : locations) {
        if (text::equalsCaseInsensitive(location.merchantLocationKey, resolved)) return resolved;
    }
    return locations.front().merchantLocationKey;
}

std::optional<std::string> favoriteDraftCategoryKey(const EbayCategoryOption& option)
{
    const std::string id = text::lowercased(text::trimmed(option.categoryID));
    if (!id.empty()) return "id|" + id;
    const std::string path = text::lowercased(text::trimmed(option.categoryPath));
    if (!path.empty()) return "path|" + path;
    return std::nullopt;
}

std::vector<EbayCategoryOption> normalizedFavoriteDraftCategories(const std::vector<EbayCategoryOption>& favorites,
                                                                  const std::vector<EbayCategoryOption>& available,
                                                                  int maxCount)
{
    std::map<std::string, const EbayCategoryOption*> byID;
    std::map<std::string, const EbayCategoryOption*> byPath;
    for (const auto& option : available) {
        const std::string id = text::lowercased(text::trimmed(option.categoryID));
        const std::string path = text::lowercased(text::trimmed(option.categoryPath));
        if (!id.empty()) byID[id] = &option;
        if (!path.empty()) byPath[path] = &option;
    }

    std::vector<EbayCategoryOption> result;
    std::set<std::string> seenKeys;
    for (const auto& favorite : favorites) {
        if (static_cast<int>(result.size()) >= maxCount) break;
        const std::string id = text::trimmed(favorite.categoryID);
        const std::string path = text::trimmed(favorite.categoryPath);
        if (id.empty() && path.empty()) continue;

        std::optional<EbayCategoryOption> candidate;
        if (available.empty()) {
            candidate = EbayCategoryOption{id, path};
        } else if (const auto found = byID.find(text::lowercased(id)); !id.empty() && found != byID.end()) {
            candidate = *found->second;
        } else if (const auto foundPath = byPath.find(text::lowercased(path));
                   !path.empty() && foundPath != byPath.end()) {
            candidate = *foundPath->second;
        } else {
            continue; // no longer offered
        }

        const auto key = favoriteDraftCategoryKey(*candidate);
        if (!key || !seenKeys.insert(*key).second) continue;
        result.push_back(std::move(*candidate));
    }
    return result;
}

} // namespace quendral::ProfilePersistenceCoordinator
