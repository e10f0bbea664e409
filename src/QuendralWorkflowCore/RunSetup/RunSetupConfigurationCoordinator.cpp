#include "QuendralWorkflowCore/RunSetup/RunSetupConfigurationCoordinator.h"

#include <string_view>
#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunSetupConfigurationCoordinator {

namespace {

bool usesLegacyShipping(const std::optional<EbayAccountDataSnapshot>& accountSnapshot)
{
    return accountSnapshot && !accountSnapshot->sellerProfileOptedIn;
}

void setWhenNotEmpty(std::map<std::string, std::string>& values, std::string_view key, std::string value)
{
    if (!value.empty()) values.insert_or_assign(std::string(key), std::move(value));
}

void seedPolicyID(std::map<std::string, std::string>& values, std::string_view key, std::string_view defaultID,
                  const std::optional<EbayAccountDataSnapshot>& accountSnapshot,
                  std::vector<EbayPolicySummary> EbayBusinessPoliciesSnapshot::*policies)
{
    std::string id = text::trimmed(defaultID);
    if (!id.empty()) {
        values.insert_or_assign(std::string(key), std::move(id));
        return;
    }
    if (!accountSnapshot) return;
    const auto& list = accountSnapshot->policies.*policies;
    if (!list.empty() && !text::isBlank(list.front().policyID)) {
        values.insert_or_assign(std::string(key), list.front().policyID);
    }
}

} // namespace

RunSetupConfigurationPreparationResult prepareConfiguration(const RunSetupConfigurationPreparationRequest& request,
                                                            const Dependencies& dependencies)
{
    const auto category = dependencies.selectedCategory(request.preset, request.snapshot, request.availableCategories);
    const std::string categoryID = category ? category->categoryID : request.snapshot.preferredCategoryID;
    const std::string categoryPath = category ? category->categoryPath : request.snapshot.preferredCategoryPath;

    RunSetupDraftSnapshot snapshot = request.snapshot;
    RunSetupFieldState state = dependencies.reconcileFieldState(
        {.currentState = {snapshot.knownFieldValuesByFieldName, snapshot.clearedKnownFieldNames},
         .categoryID = categoryID,
         .categoryPath = categoryPath,
         .categoryMetadata = snapshot.categoryMetadata});
    snapshot.knownFieldValuesByFieldName = std::move(state.fieldValuesByName);
    snapshot.clearedKnownFieldNames = std::move(state.clearedFieldNames);

    RunSessionConfiguration configuration = dependencies.buildConfiguration(
        {.preset = request.preset,
         .snapshot = snapshot,
         .initialDraftDefaultFieldValues = initialDraftDefaultFieldValues(request.draftDefaults,
                                                                          request.accountSnapshot),
         .initialDraftDefaultLegacyShippingDetails = initialDraftDefaultLegacyShippingDetails(
             request.draftDefaults, request.accountSnapshot)});
    return {std::move(snapshot), std::move(configuration)};
}

std::map<std::string, std::string> initialDraftDefaultFieldValues(
    const EbayDraftDefaults& defaults, const std::optional<EbayAccountDataSnapshot>& accountSnapshot)
{
    namespace Key = EbayDraftPublishFieldKey;
    std::optional<std::string_view> registrationMarketplaceID;
    if (accountSnapshot) registrationMarketplaceID = accountSnapshot->identity.registrationMarketplaceID;
    const std::string defaultCountryCode = EbayCountryResolver::defaultCountryCode(registrationMarketplaceID,
                                                                                   std::nullopt);

    std::map<std::string, std::string> values;
    setWhenNotEmpty(values, Key::legacyPostalCode,
                    EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
                        defaults.legacyPostalCode, EbayLegacyTradingFieldSanitizer::postalCodeMaxLength));
    if (usesLegacyShipping(accountSnapshot)) {
        setWhenNotEmpty(values, Key::legacyDispatchTimeMax, text::trimmed(defaults.legacyDispatchTimeMax));
        const bool calculated = resolvedEbayLegacyShippingRateType(defaults.legacyShippingRateType,
                                                                   EbayLegacyShippingRateType::flat) ==
                                EbayLegacyShippingRateType::calculated;
        values.insert_or_assign(std::string(Key::legacyShippingRateType), calculated ? "calculated" : "flat");
        setWhenNotEmpty(values, Key::legacyShippingServiceCode, text::trimmed(defaults.legacyShippingServiceCode));
        setWhenNotEmpty(values, Key::legacyShippingCost, text::trimmed(defaults.legacyShippingCost));
        setWhenNotEmpty(values, Key::legacyFreeShipping, text::trimmed(defaults.legacyFreeShipping));
        setWhenNotEmpty(values, Key::legacyReturnsAccepted, text::trimmed(defaults.legacyReturnsAccepted));
        setWhenNotEmpty(values, Key::legacyReturnWindow, text::trimmed(defaults.legacyReturnWindow));
        setWhenNotEmpty(values, Key::legacyReturnShippingCostPayer,
                        text::trimmed(defaults.legacyReturnShippingCostPayer));
    }
    setWhenNotEmpty(values, Key::legacyCountry,
                    EbayCountryResolver::normalizedCountryCode(defaults.legacyCountry, defaultCountryCode));
    if (!usesLegacyShipping(accountSnapshot)) {
        seedPolicyID(values, Key::fulfillmentPolicyID, defaults.fulfillmentPolicyID, accountSnapshot,
                     &EbayBusinessPoliciesSnapshot::fulfillmentPolicies);
        seedPolicyID(values, Key::paymentPolicyID, defaults.paymentPolicyID, accountSnapshot,
                     &EbayBusinessPoliciesSnapshot::paymentPolicies);
        seedPolicyID(values, Key::returnPolicyID, defaults.returnPolicyID, accountSnapshot,
                     &EbayBusinessPoliciesSnapshot::returnPolicies);
    }
    return values;
}

std::optional<TradingShippingDetailsSnapshot> initialDraftDefaultLegacyShippingDetails(
    const EbayDraftDefaults& defaults, const std::optional<EbayAccountDataSnapshot>& accountSnapshot)
{
    if (!usesLegacyShipping(accountSnapshot)) return std::nullopt;
    return defaults.legacyShippingDetails;
}

} // namespace quendral::RunSetupConfigurationCoordinator
