#pragma once
// Writes the switched-on fields of a mass update form into one draft's
// snapshot. It never saves and never decides whether the draft changed; the
// execution compares before and after. A business-policy field and a legacy
// Trading field are treated alike: each switched-on field is written, every
// other key is left alone, and the publish mode is never touched.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral {

/// What a mass update may choose from, and whether the condition may change;
/// the same for every draft of a run.
struct SavedDraftMassUpdateApplicationInputs {
    /// The drafts' marketplace, for the package units.
    std::string marketplaceID{};
    /// The seller's selectable store category ids.
    std::vector<std::string> storeCategoryIDs{};
    std::vector<EbayStoreCategorySummary> storeCategories{};
    std::vector<EbayPolicySummary> fulfillmentPolicies{};
    std::vector<EbayPolicySummary> returnPolicies{};
    std::vector<EbayPolicySummary> paymentPolicies{};
    std::vector<std::string> inventoryLocationKeys{};
    std::vector<EbayInventoryLocationSummary> inventoryLocations{};
    MassUpdateConditionAvailability conditionAvailability{};
};

/// A switched-on choice whose text names nothing the seller has.
enum class SavedDraftMassUpdateUnresolvedChoice {
    storeCategory,
    shippingPolicy,
    returnPolicy,
    paymentPolicy,
    itemLocation
};

/// "Store Category", "Shipping Policy", "Return Policy", "Payment Policy", "Item Location".
std::string_view displayName(SavedDraftMassUpdateUnresolvedChoice choice);

namespace SavedDraftMassUpdateApplicationCoordinator {

/// The editor's field rules the update goes through. The rules this layer
/// owns default to the real ones; the rest are the draft editor's.
struct Dependencies {
    /// A clean decimal number text, or empty; at most that many fraction digits when given.
    std::function<std::string(const std::string& text, std::optional<int> maximumFractionDigits)>
        sanitizeMeasurementInput;
    /// The digits of the text.
    std::function<std::string(const std::string& text)> sanitizeWholeNumberInput;
    /// The id the text names (by id or label), or empty.
    std::function<std::string(const std::string& text, const std::vector<std::string>& storeCategoryIDs,
                              const std::vector<EbayStoreCategorySummary>& storeCategories)>
        resolveStoreCategoryID;
    /// The id of the policy the text names (by id or name), or empty.
    std::function<std::string(const std::string& text, const std::vector<EbayPolicySummary>& policies)> resolvePolicyID;
    /// The location key the text names (by key or label), or empty.
    std::function<std::string(const std::string& text, const std::vector<std::string>& locationKeys,
                              const std::vector<EbayInventoryLocationSummary>& locations)>
        resolveInventoryLocationKey;
    /// Writes the package weight fields from the two texts, in the marketplace's units.
    std::function<void(ListingEditorSnapshot& snapshot, const std::string& primary, const std::string& secondary,
                       const std::string& marketplaceID)>
        updatePackageWeightFields;
    std::function<std::string(const std::string& marketplaceID)> packageDimensionUnit = defaultPackageDimensionUnit;
    std::function<std::map<std::string, std::string>(const std::map<std::string, std::string>& fieldValuesByName,
                                                     const std::vector<std::string>& fieldNames,
                                                     const std::string& condition)>
        synchronizedConditionFieldValues;
    /// MassUpdateConditionCoordinator::resolvedFieldDefinitions.
    std::function<std::vector<MassUpdateConditionFieldDefinition>(
        const std::string& condition, const std::map<std::string, std::string>& valuesByNormalizedName,
        const ListingEditorSnapshot& snapshot, const DraftCategoryEditMetadata& categoryEditMetadata)>
        resolvedConditionFieldDefinitions;
    /// The allowed value the text names, or nothing.
    std::function<std::optional<std::string>(const std::string& text, const std::vector<std::string>& allowedValues)>
        resolveAllowedValue;
    /// Every normalised name a field's value may already be stored under.
    std::function<std::vector<std::string>(const std::string& normalizedFieldName)> conditionFieldAliases =
        defaultConditionFieldAliases;
    std::function<std::string(const std::string& fieldName)> normalizeFieldKey = defaultNormalizeFieldKey;

    /// "INCH" on "EBAY_US", "CENTIMETER" elsewhere.
    static std::string defaultPackageDimensionUnit(const std::string& marketplaceID);
    static std::vector<std::string> defaultConditionFieldAliases(const std::string& normalizedFieldName);
    static std::string defaultNormalizeFieldKey(const std::string& fieldName);
};

/// Writes every switched-on field, in the form's order. A store category,
/// policy or location text that names nothing leaves the draft's value as it
/// was (an empty policy or location text removes it, and so does the store
/// category's clear request). The condition changes only when the
/// availability allows it, with the representative draft's field rules.
void apply(const SavedDraftMassUpdateForm& form, ListingEditorSnapshot& snapshot,
           const SavedDraftMassUpdateApplicationInputs& inputs, const Dependencies& dependencies);

/// The switched-on choices with a non-empty text that names nothing, in the
/// form's order. The sheet refuses to start while there are any: applied, they
/// would leave every draft's value as it was.
std::vector<SavedDraftMassUpdateUnresolvedChoice> unresolvedChoices(const SavedDraftMassUpdateForm& form,
                                                                    const SavedDraftMassUpdateApplicationInputs& inputs,
                                                                    const Dependencies& dependencies);

/// "Nothing matches the text of Shipping Policy, Item Location. Choose one of
/// the listed values, or clear the text to remove it from the drafts."; nothing
/// when every choice resolves.
std::optional<std::string> unresolvedChoicesMessage(const SavedDraftMassUpdateForm& form,
                                                    const SavedDraftMassUpdateApplicationInputs& inputs,
                                                    const Dependencies& dependencies);

} // namespace SavedDraftMassUpdateApplicationCoordinator
} // namespace quendral
