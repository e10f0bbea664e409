#include "QuendralWorkflowCore/RunSetup/RunSetupDraftDefaultsRules.h"

#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftLegacyShippingSectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftOptionLabels.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/DraftReadiness/StoreCategoryCoordinator.h"
#include "QuendralWorkflowCore/SellerSettings/DraftDefaultsEditorRules.h"

namespace quendral::RunSetupDraftDefaultsRules {

namespace {

struct RunSetupDraftDefaultsFieldRow {
    Field field;
    std::string_view name;
    std::string_view key;
    std::string_view title;
};

constexpr std::array<RunSetupDraftDefaultsFieldRow, allFields.size()> runSetupDraftDefaultsFieldRows{{
    {Field::shippingPolicy, "shippingPolicy", EbayDraftPublishFieldKey::fulfillmentPolicyID, "Shipping Policy"},
    {Field::paymentPolicy, "paymentPolicy", EbayDraftPublishFieldKey::paymentPolicyID, "Payment Policy"},
    {Field::returnPolicy, "returnPolicy", EbayDraftPublishFieldKey::returnPolicyID, "Return Policy"},
    {Field::postalCode, "postalCode", EbayDraftPublishFieldKey::legacyPostalCode, "Postal Code"},
    {Field::country, "country", EbayDraftPublishFieldKey::legacyCountry, "Country"},
    {Field::handlingTime, "handlingTime", EbayDraftPublishFieldKey::legacyDispatchTimeMax, "Handling Time"},
    {Field::shippingRateType, "shippingRateType", EbayDraftPublishFieldKey::legacyShippingRateType,
     "Domestic Shipping Cost Type"},
    {Field::returns, "returns", EbayDraftPublishFieldKey::legacyReturnsAccepted, "Returns"},
    {Field::returnWindow, "returnWindow", EbayDraftPublishFieldKey::legacyReturnWindow, "Return Window"},
    {Field::returnShippingPaidBy, "returnShippingPaidBy", EbayDraftPublishFieldKey::legacyReturnShippingCostPayer,
     "Return Shipping Paid By"},
    {Field::storeCategory, "storeCategory", EbayDraftPublishFieldKey::storeCategoryID, "Store Category"},
}};

const RunSetupDraftDefaultsFieldRow& runSetupDraftDefaultsFieldRow(Field field)
{
    return runSetupDraftDefaultsFieldRows[static_cast<std::size_t>(field)];
}

SelectionField runSetupDraftDefaultsPolicyField(Field field, const std::vector<EbayPolicySummary>& policies,
                                                std::string_view lockedMessage, const Sources& sources)
{
    const auto& row = runSetupDraftDefaultsFieldRow(field);
    std::string value = sources.effectiveValue(row.key);
    return {.title = std::string(row.title),
            .reservedKey = std::string(row.key),
            .selectionLabel = selectedPolicyLabel(value, policies),
            .selectedValue = std::move(value),
            .placeholder = "Use synced fallback",
            .isLocked = policies.empty(),
            .lockedMessage = std::string(lockedMessage)};
}

SelectionField runSetupDraftDefaultsOptionField(Field field, const std::vector<EbayLegacyTradingOption>& pairs,
                                                const Sources& sources)
{
    const auto& row = runSetupDraftDefaultsFieldRow(field);
    std::string value = sources.effectiveValue(row.key);
    return {.title = std::string(row.title),
            .reservedKey = std::string(row.key),
            .selectionLabel = LegacyShippingServiceOptions::ebayLegacyOptionLabel(value, pairs),
            .selectedValue = std::move(value)};
}

} // namespace

std::string_view blockName(Block block)
{
    switch (block) {
    case Block::shippingPolicy: return "shippingPolicy";
    case Block::paymentPolicy: return "paymentPolicy";
    case Block::returnPolicy: return "returnPolicy";
    case Block::postalCode: return "postalCode";
    case Block::country: return "country";
    case Block::handlingTime: return "handlingTime";
    case Block::domesticShipping: return "domesticShipping";
    case Block::internationalShipping: return "internationalShipping";
    case Block::returns: return "returns";
    case Block::storeCategory: return "storeCategory";
    }
    return {};
}

std::vector<Block> blocks(EbayDraftPublishStructureMode mode)
{
    if (usesBusinessPolicies(mode)) {
        return {Block::shippingPolicy, Block::paymentPolicy, Block::returnPolicy,
                Block::postalCode,     Block::country,       Block::storeCategory};
    }
    return {Block::postalCode,
            Block::country,
            Block::handlingTime,
            Block::domesticShipping,
            Block::internationalShipping,
            Block::returns,
            Block::storeCategory};
}

EbayDraftPublishStructureMode modeNamed(std::string_view rawMode)
{
    return ebayDraftPublishStructureModeFromRawValue(rawMode).value_or(EbayDraftPublishStructureMode::businessPolicies);
}

std::string_view fieldName(Field field) { return runSetupDraftDefaultsFieldRow(field).name; }

std::optional<Field> fieldNamed(std::string_view name)
{
    for (const auto& row : runSetupDraftDefaultsFieldRows) {
        if (row.name == name) return row.field;
    }
    return std::nullopt;
}

std::string_view reservedKey(Field field) { return runSetupDraftDefaultsFieldRow(field).key; }

std::string_view title(Field field) { return runSetupDraftDefaultsFieldRow(field).title; }

bool writesThroughShippingBinding(Field field) { return field == Field::shippingRateType; }

bool isSelectionField(Field field) { return field != Field::postalCode && field != Field::returns; }

std::string defaultCountryCode(const std::optional<EbayAccountDataSnapshot>& account)
{
    if (!account) return {};
    return EbayCountryResolver::defaultCountryCode(account->identity.registrationMarketplaceID, std::nullopt);
}

Sources sourcesFor(const std::optional<EbayAccountDataSnapshot>& account,
                   std::function<std::string(std::string_view key)> effectiveValue)
{
    Sources sources{.effectiveValue = std::move(effectiveValue), .defaultCountryCode = defaultCountryCode(account)};
    if (account) {
        sources.fulfillmentPolicies = account->policies.fulfillmentPolicies;
        sources.paymentPolicies = account->policies.paymentPolicies;
        sources.returnPolicies = account->policies.returnPolicies;
        sources.storeCategories = account->storeCategories;
    }
    return sources;
}

SelectionField selectionField(Field field, const Sources& sources)
{
    switch (field) {
    case Field::shippingPolicy:
        return runSetupDraftDefaultsPolicyField(field, sources.fulfillmentPolicies,
                                                "Sync eBay account data to load shipping policies.", sources);
    case Field::paymentPolicy:
        return runSetupDraftDefaultsPolicyField(field, sources.paymentPolicies,
                                                "Sync eBay account data to load payment policies.", sources);
    case Field::returnPolicy:
        return runSetupDraftDefaultsPolicyField(field, sources.returnPolicies,
                                                "Sync eBay account data to load return policies.", sources);
    case Field::country: {
        std::string value = sources.effectiveValue(reservedKey(field));
        return {.title = std::string(title(field)),
                .reservedKey = std::string(reservedKey(field)),
                .selectionLabel = DraftDefaultsEditorRules::countrySelectionLabel(value),
                .selectedValue = std::move(value),
                .placeholder = DraftDefaultsEditorRules::countryPlaceholder(sources.defaultCountryCode)};
    }
    case Field::handlingTime:
        return runSetupDraftDefaultsOptionField(
            field, DraftLegacyShippingSectionRules::ebayLegacyDispatchTimeOptionPairs(), sources);
    case Field::shippingRateType: {
        SelectionField rateType = runSetupDraftDefaultsOptionField(
            field, LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs(), sources);
        rateType.canClear = false;
        return rateType;
    }
    case Field::returnWindow:
        return runSetupDraftDefaultsOptionField(
            field, LegacyShippingServiceOptions::ebayLegacyReturnWindowOptionPairs(), sources);
    case Field::returnShippingPaidBy:
        return runSetupDraftDefaultsOptionField(
            field, DraftLegacyShippingSectionRules::ebayLegacyReturnShippingPayerOptionPairs(), sources);
    case Field::storeCategory: {
        std::string value = sources.effectiveValue(reservedKey(field));
        return {.title = std::string(title(field)),
                .reservedKey = std::string(reservedKey(field)),
                .selectionLabel = selectedStoreCategoryLabel(value, sources.storeCategories),
                .selectedValue = std::move(value),
                .placeholder = "No starting store category",
                .isLocked = storeCategoryIsLocked(sources.storeCategories),
                .lockedMessage = "No store categories available."};
    }
    case Field::postalCode:
    case Field::returns: break;
    }
    return {.title = std::string(title(field)), .reservedKey = std::string(reservedKey(field))};
}

std::string selectedPolicyLabel(std::string_view policyID, const std::vector<EbayPolicySummary>& policies)
{
    const std::string trimmed = text::trimmed(policyID);
    if (trimmed.empty()) return {};
    for (const EbayPolicySummary& policy : policies) {
        if (text::equalsCaseInsensitive(policy.policyID, trimmed)) return DraftOptionLabels::policyDisplayLabel(policy);
    }
    return DraftOptionLabels::policyFallbackDisplayLabel(trimmed);
}

std::string selectedStoreCategoryLabel(std::string_view categoryID,
                                       const std::vector<EbayStoreCategorySummary>& categories)
{
    const std::string trimmed = text::trimmed(categoryID);
    if (trimmed.empty()) return {};
    return StoreCategoryCoordinator::displayLabel(trimmed, categories);
}

bool storeCategoryIsLocked(const std::vector<EbayStoreCategorySummary>& categories)
{
    return StoreCategoryCoordinator::leafCategoryIDs(categories).empty();
}

std::string sanitizedPostalCode(std::string_view text)
{
    return EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(text, postalCodeMaxLength);
}

std::string postalCodeShownWhileTyping(std::string_view typed, std::string_view stored)
{
    return sanitizedPostalCode(typed) == sanitizedPostalCode(stored) ? std::string(typed) : std::string(stored);
}

std::string valueToStore(Field field, std::string_view text)
{
    return field == Field::postalCode ? sanitizedPostalCode(text) : std::string(text);
}

bool isOn(std::string_view storedText)
{
    return DraftFieldInputRules::normalizedDraftBooleanSelectionValue(storedText);
}

std::string booleanText(bool on) { return on ? "true" : "false"; }

EbayLegacyShippingRateType shippingRateType(std::string_view freeShippingValue, std::string_view rateTypeValue)
{
    if (isOn(freeShippingValue)) return EbayLegacyShippingRateType::flat;
    return resolvedEbayLegacyShippingRateType(rateTypeValue, EbayLegacyShippingRateType::flat);
}

} // namespace quendral::RunSetupDraftDefaultsRules
