#include "QuendralWorkflowCore/MassUpdate/SavedDraftMassUpdateApplicationCoordinator.h"

#include <set>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"
#include "QuendralWorkflowCore/ItemSpecifics/ConditionDescriptorResolver.h"

namespace quendral {

std::string_view displayName(SavedDraftMassUpdateUnresolvedChoice choice)
{
    switch (choice) {
    case SavedDraftMassUpdateUnresolvedChoice::storeCategory: return "Store Category";
    case SavedDraftMassUpdateUnresolvedChoice::shippingPolicy: return "Shipping Policy";
    case SavedDraftMassUpdateUnresolvedChoice::returnPolicy: return "Return Policy";
    case SavedDraftMassUpdateUnresolvedChoice::paymentPolicy: return "Payment Policy";
    case SavedDraftMassUpdateUnresolvedChoice::itemLocation: return "Item Location";
    }
    return {};
}

namespace SavedDraftMassUpdateApplicationCoordinator {

namespace {

namespace PublishKey = EbayDraftPublishFieldKey;
using UnresolvedChoice = SavedDraftMassUpdateUnresolvedChoice;

/// A trimmed non-empty text replaces the key's value; an empty one removes the key.
void setOrRemoveMassUpdateField(ListingEditorSnapshot& snapshot, std::string_view key, std::string_view value)
{
    std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty())
        snapshot.fieldValuesByName.erase(std::string(key));
    else
        snapshot.fieldValuesByName[std::string(key)] = std::move(trimmedValue);
}

void setMassUpdateBooleanField(ListingEditorSnapshot& snapshot, std::string_view key, bool value)
{
    snapshot.fieldValuesByName[std::string(key)] = value ? "true" : "false";
}

/// A choice among the seller's store categories, policies or locations: an
/// empty text removes the value, a text that names one sets its id, and a
/// text that names nothing leaves the draft as it was.
void applyMassUpdateChoice(ListingEditorSnapshot& snapshot, std::string_view key, const std::string& typed,
                           const std::function<std::string(const std::string&)>& resolve)
{
    const std::string wanted = text::trimmed(typed);
    const std::string resolved = resolve(wanted);
    if (!wanted.empty() && text::isBlank(resolved)) return;
    setOrRemoveMassUpdateField(snapshot, key, resolved);
}

struct MassUpdateChoiceField {
    UnresolvedChoice choice;
    const SavedDraftMassUpdateTextFieldState& state;
    std::function<std::string(const std::string&)> resolve;
};

/// The five choice fields with their resolvers over the run's inputs.
std::vector<MassUpdateChoiceField> massUpdateChoiceFields(const SavedDraftMassUpdateForm& form,
                                                          const SavedDraftMassUpdateApplicationInputs& inputs,
                                                          const Dependencies& dependencies)
{
    const auto policy = [&dependencies](const std::vector<EbayPolicySummary>& policies) {
        return [&dependencies, list = &policies](const std::string& text) {
            return dependencies.resolvePolicyID(text, *list);
        };
    };
    return {
        {UnresolvedChoice::storeCategory, form.storeCategory,
         [&](const std::string& text) {
             return dependencies.resolveStoreCategoryID(text, inputs.storeCategoryIDs, inputs.storeCategories);
         }},
        {UnresolvedChoice::shippingPolicy, form.shippingPolicy, policy(inputs.fulfillmentPolicies)},
        {UnresolvedChoice::returnPolicy, form.returnPolicy, policy(inputs.returnPolicies)},
        {UnresolvedChoice::paymentPolicy, form.paymentPolicy, policy(inputs.paymentPolicies)},
        {UnresolvedChoice::itemLocation, form.itemLocation,
         [&](const std::string& text) {
             return dependencies.resolveInventoryLocationKey(text, inputs.inventoryLocationKeys,
                                                             inputs.inventoryLocations);
         }},
    };
}

/// Writes one condition-driven field under the key the draft already uses for
/// it (any alias), or under its display name; an empty value clears it.
void applyMassUpdateConditionField(ListingEditorSnapshot& snapshot,
                                   const MassUpdateConditionFieldDefinition& definition, const std::string& value,
                                   const Dependencies& dependencies)
{
    const std::string trimmedValue = text::trimmed(value);
    const auto aliases = dependencies.conditionFieldAliases(definition.normalizedFieldName);
    const std::set<std::string> aliasSet(aliases.begin(), aliases.end());
    std::optional<std::string> existingKey;
    for (auto entry = snapshot.fieldValuesByName.begin(); entry != snapshot.fieldValuesByName.end();) {
        if (aliasSet.contains(dependencies.normalizeFieldKey(entry->first))) {
            if (!existingKey) existingKey = entry->first;
            entry = snapshot.fieldValuesByName.erase(entry);
        } else {
            ++entry;
        }
    }
    if (trimmedValue.empty()) return;
    const std::string target = existingKey.value_or(definition.displayName);
    snapshot.fieldValuesByName[target] = trimmedValue;
}

void applyMassUpdateCondition(const SavedDraftMassUpdateConditionState& state, ListingEditorSnapshot& snapshot,
                              const MassUpdateConditionAvailability& availability, const Dependencies& dependencies)
{
    if (!state.isEnabled || !availability.isEditable()) return;
    const std::string condition = text::trimmed(state.selectedCondition);
    if (condition.empty()) return;

    snapshot.condition = condition;
    std::vector<std::string> fieldNames = snapshot.requiredFieldNames;
    fieldNames.insert(fieldNames.end(), snapshot.recommendedFieldNames.begin(), snapshot.recommendedFieldNames.end());
    fieldNames.insert(fieldNames.end(), snapshot.optionalFieldNames.begin(), snapshot.optionalFieldNames.end());
    snapshot.fieldValuesByName = dependencies.synchronizedConditionFieldValues(snapshot.fieldValuesByName, fieldNames,
                                                                               condition);

    // The drafts share one set of rules, so the representative's definitions serve them all.
    const auto& representative = *availability.representativeContext;
    const auto definitions = dependencies.resolvedConditionFieldDefinitions(
        condition, state.fieldValuesByNormalizedName, representative.snapshot, representative.categoryEditMetadata);
    for (const auto& definition : definitions) {
        const auto entry = state.fieldValuesByNormalizedName.find(definition.normalizedFieldName);
        std::string value = entry == state.fieldValuesByNormalizedName.end() ? "" : text::trimmed(entry->second);
        if (value.empty() && !definition.isRequired) continue;
        // A typed value is the seller's as the sheet took it: its box refused
        // growth past the limit, and nothing here cuts it.
        if (!definition.allowedValues.empty()) {
            if (auto allowed = dependencies.resolveAllowedValue(value, definition.allowedValues))
                value = std::move(*allowed);
        }
        applyMassUpdateConditionField(snapshot, definition, value, dependencies);
    }
}

} // namespace

std::string Dependencies::defaultPackageDimensionUnit(const std::string& marketplaceID)
{
    // The unit the sheet's caption names, by the one marketplace rule.
    return DraftPackageFieldRules::packageDimensionDesignation(marketplaceID).unit;
}

std::vector<std::string> Dependencies::defaultConditionFieldAliases(const std::string& normalizedFieldName)
{
    return ConditionDescriptorResolver::fieldAliases(normalizedFieldName);
}

std::string Dependencies::defaultNormalizeFieldKey(const std::string& fieldName)
{
    return normalizedListingFieldKey(fieldName);
}

void apply(const SavedDraftMassUpdateForm& form, ListingEditorSnapshot& snapshot,
           const SavedDraftMassUpdateApplicationInputs& inputs, const Dependencies& dependencies)
{
    const auto choices = massUpdateChoiceFields(form, inputs, dependencies);
    const auto applyChoice = [&](UnresolvedChoice choice, std::string_view key) {
        for (const auto& field : choices) {
            if (field.choice == choice && field.state.isEnabled)
                applyMassUpdateChoice(snapshot, key, field.state.value, field.resolve);
        }
    };
    const auto setOrRemove = [&snapshot](const SavedDraftMassUpdateTextFieldState& state, std::string_view key,
                                         const std::string& value) {
        if (state.isEnabled) setOrRemoveMassUpdateField(snapshot, key, value);
    };
    const auto setBoolean = [&snapshot](const SavedDraftMassUpdateBooleanFieldState& state, std::string_view key) {
        if (state.isEnabled) setMassUpdateBooleanField(snapshot, key, state.value);
    };
    const auto money = [&dependencies](const std::string& text) {
        return dependencies.sanitizeMeasurementInput(text, 2);
    };

    if (form.customLabel.isEnabled) snapshot.sku = text::trimmed(form.customLabel.value);
    if (form.storeCategory.isEnabled) {
        if (form.storeCategory.clearSelectionRequested)
            snapshot.fieldValuesByName.erase(std::string(PublishKey::storeCategoryID));
        else if (!text::isBlank(form.storeCategory.value))
            applyChoice(UnresolvedChoice::storeCategory, PublishKey::storeCategoryID);
    }
    if (form.price.isEnabled) snapshot.listPrice = money(form.price.value);
    if (form.quantity.isEnabled)
        setOrRemove(form.quantity, PublishKey::availableQuantity,
                    dependencies.sanitizeWholeNumberInput(form.quantity.value));
    if (form.bestOffer.isEnabled) {
        setMassUpdateBooleanField(snapshot, PublishKey::allowOffers, form.bestOffer.value);
        if (form.bestOffer.value) {
            setOrRemoveMassUpdateField(snapshot, PublishKey::offerMinimumAmount, money(form.bestOfferMinimumAmount));
            setOrRemoveMassUpdateField(snapshot, PublishKey::offerAutoAcceptAmount,
                                       money(form.bestOfferAutoAcceptAmount));
        } else {
            snapshot.fieldValuesByName.erase(std::string(PublishKey::offerMinimumAmount));
            snapshot.fieldValuesByName.erase(std::string(PublishKey::offerAutoAcceptAmount));
        }
    }
    applyChoice(UnresolvedChoice::shippingPolicy, PublishKey::fulfillmentPolicyID);
    applyChoice(UnresolvedChoice::returnPolicy, PublishKey::returnPolicyID);
    applyChoice(UnresolvedChoice::paymentPolicy, PublishKey::paymentPolicyID);
    applyChoice(UnresolvedChoice::itemLocation, PublishKey::merchantLocationKey);
    setOrRemove(form.legacyLocationName, PublishKey::legacyLocationName, form.legacyLocationName.value);
    if (form.legacyPostalCode.isEnabled)
        setOrRemove(form.legacyPostalCode, PublishKey::legacyPostalCode,
                    EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
                        form.legacyPostalCode.value, EbayLegacyTradingFieldSanitizer::postalCodeMaxLength));
    if (form.legacyCountry.isEnabled)
        setOrRemove(form.legacyCountry, PublishKey::legacyCountry,
                    EbayCountryResolver::normalizedCountryCode(form.legacyCountry.value, ""));
    if (form.legacyDispatchTimeMax.isEnabled)
        setOrRemove(form.legacyDispatchTimeMax, PublishKey::legacyDispatchTimeMax,
                    dependencies.sanitizeWholeNumberInput(form.legacyDispatchTimeMax.value));
    setOrRemove(form.legacyShippingServiceCode, PublishKey::legacyShippingServiceCode,
                form.legacyShippingServiceCode.value);
    setOrRemove(form.legacyShippingRateType, PublishKey::legacyShippingRateType, form.legacyShippingRateType.value);
    if (form.legacyShippingCost.isEnabled)
        setOrRemove(form.legacyShippingCost, PublishKey::legacyShippingCost, money(form.legacyShippingCost.value));
    setBoolean(form.legacyFreeShipping, PublishKey::legacyFreeShipping);
    setBoolean(form.legacyReturnsAccepted, PublishKey::legacyReturnsAccepted);
    setOrRemove(form.legacyReturnWindow, PublishKey::legacyReturnWindow, form.legacyReturnWindow.value);
    setOrRemove(form.legacyReturnShippingCostPayer, PublishKey::legacyReturnShippingCostPayer,
                form.legacyReturnShippingCostPayer.value);
    setBoolean(form.irregularPackage, PublishKey::irregularPackage);
    if (form.packageWeight.isEnabled)
        dependencies.updatePackageWeightFields(snapshot, form.packageWeight.primary, form.packageWeight.secondary,
                                               inputs.marketplaceID);
    if (form.packageDimensions.isEnabled) {
        const auto& dimensions = form.packageDimensions;
        bool anyDimension = false;
        for (const auto& [key, typed] : {std::pair{PublishKey::packageDimensionLength, &dimensions.length},
                                         std::pair{PublishKey::packageDimensionWidth, &dimensions.width},
                                         std::pair{PublishKey::packageDimensionHeight, &dimensions.height}}) {
            const std::string sanitized = dependencies.sanitizeMeasurementInput(*typed, std::nullopt);
            anyDimension = anyDimension || !text::isBlank(sanitized);
            setOrRemoveMassUpdateField(snapshot, key, sanitized);
        }
        if (anyDimension)
            snapshot.fieldValuesByName[std::string(PublishKey::packageDimensionUnit)] =
                dependencies.packageDimensionUnit(inputs.marketplaceID);
        else
            snapshot.fieldValuesByName.erase(std::string(PublishKey::packageDimensionUnit));
    }
    applyMassUpdateCondition(form.condition, snapshot, inputs.conditionAvailability, dependencies);
}

std::vector<SavedDraftMassUpdateUnresolvedChoice> unresolvedChoices(const SavedDraftMassUpdateForm& form,
                                                                    const SavedDraftMassUpdateApplicationInputs& inputs,
                                                                    const Dependencies& dependencies)
{
    std::vector<UnresolvedChoice> unresolved;
    for (const auto& field : massUpdateChoiceFields(form, inputs, dependencies)) {
        if (!field.state.isEnabled) continue;
        // Only the store category honours a clear request; it then names nothing on purpose.
        if (field.choice == UnresolvedChoice::storeCategory && field.state.clearSelectionRequested) continue;
        const std::string wanted = text::trimmed(field.state.value);
        if (!wanted.empty() && text::isBlank(field.resolve(wanted))) unresolved.push_back(field.choice);
    }
    return unresolved;
}

std::optional<std::string> unresolvedChoicesMessage(const SavedDraftMassUpdateForm& form,
                                                    const SavedDraftMassUpdateApplicationInputs& inputs,
                                                    const Dependencies& dependencies)
{
    const auto unresolved = unresolvedChoices(form, inputs, dependencies);
    if (unresolved.empty()) return std::nullopt;
    std::vector<std::string> names;
    for (auto choice : unresolved) names.emplace_back(displayName(choice));
    return "Nothing matches the text of " + text::join(names, ", ") +
           ". Choose one of the listed values, or clear the text to remove it from the drafts.";
}

} // namespace SavedDraftMassUpdateApplicationCoordinator
} // namespace quendral
