#pragma once
// The values of one mass update: the form (for each field that can be set on
// many drafts at once, its switch and its value), the selected drafts as the
// condition rules see them, whether the selection's condition can be bulk
// edited, and the condition-driven field rows the sheet shows. None of it is
// stored or sent anywhere.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

// ---------------------------------------------------------------------------
// The form

struct SavedDraftMassUpdateTextFieldState {
    /// Only switched-on fields are applied.
    bool isEnabled = false;
    std::string value{};
    /// Remove the current choice instead of setting one (honoured for the store category).
    bool clearSelectionRequested = false;

    friend bool operator==(const SavedDraftMassUpdateTextFieldState&,
                           const SavedDraftMassUpdateTextFieldState&) = default;
};

struct SavedDraftMassUpdateBooleanFieldState {
    bool isEnabled = false;
    /// Written as "true" or "false".
    bool value = false;

    friend bool operator==(const SavedDraftMassUpdateBooleanFieldState&,
                           const SavedDraftMassUpdateBooleanFieldState&) = default;
};

/// The package weight: major unit (pounds on "EBAY_US", else kilograms) and
/// minor unit (ounces, else grams).
struct SavedDraftMassUpdatePairFieldState {
    bool isEnabled = false;
    std::string primary{};
    std::string secondary{};

    friend bool operator==(const SavedDraftMassUpdatePairFieldState&,
                           const SavedDraftMassUpdatePairFieldState&) = default;
};

struct SavedDraftMassUpdateDimensionsFieldState {
    bool isEnabled = false;
    std::string length{};
    std::string width{};
    std::string height{};

    friend bool operator==(const SavedDraftMassUpdateDimensionsFieldState&,
                           const SavedDraftMassUpdateDimensionsFieldState&) = default;
};

struct SavedDraftMassUpdateConditionState {
    bool isEnabled = false;
    /// As the editor shows it.
    std::string selectedCondition{};
    /// The condition-driven fields' values, keyed by the field definitions'
    /// normalised names.
    std::map<std::string, std::string> fieldValuesByNormalizedName{};

    friend bool operator==(const SavedDraftMassUpdateConditionState&,
                           const SavedDraftMassUpdateConditionState&) = default;
};

/// A fresh form is all off and empty (the default value).
struct SavedDraftMassUpdateForm {
    SavedDraftMassUpdateTextFieldState customLabel{};
    /// An id or a label of one of the seller's store categories.
    SavedDraftMassUpdateTextFieldState storeCategory{};
    SavedDraftMassUpdateTextFieldState price{};
    SavedDraftMassUpdateTextFieldState quantity{};
    SavedDraftMassUpdateBooleanFieldState bestOffer{};
    /// Ruled by `bestOffer`; no switch of their own.
    std::string bestOfferMinimumAmount{};
    std::string bestOfferAutoAcceptAmount{};
    /// Business policies and the inventory location: an id (key) or a name (label).
    SavedDraftMassUpdateTextFieldState shippingPolicy{};
    SavedDraftMassUpdateTextFieldState returnPolicy{};
    SavedDraftMassUpdateTextFieldState paymentPolicy{};
    SavedDraftMassUpdateTextFieldState itemLocation{};
    SavedDraftMassUpdateTextFieldState legacyLocationName{};
    SavedDraftMassUpdateTextFieldState legacyPostalCode{};
    SavedDraftMassUpdateTextFieldState legacyCountry{};
    SavedDraftMassUpdateTextFieldState legacyDispatchTimeMax{};
    SavedDraftMassUpdateTextFieldState legacyShippingServiceCode{};
    SavedDraftMassUpdateTextFieldState legacyShippingRateType{};
    SavedDraftMassUpdateTextFieldState legacyShippingCost{};
    SavedDraftMassUpdateBooleanFieldState legacyFreeShipping{};
    SavedDraftMassUpdateBooleanFieldState legacyReturnsAccepted{};
    SavedDraftMassUpdateTextFieldState legacyReturnWindow{};
    SavedDraftMassUpdateTextFieldState legacyReturnShippingCostPayer{};
    SavedDraftMassUpdateBooleanFieldState irregularPackage{};
    SavedDraftMassUpdatePairFieldState packageWeight{};
    SavedDraftMassUpdateDimensionsFieldState packageDimensions{};
    SavedDraftMassUpdateConditionState condition{};

    /// Any of the 23 field switches other than the condition's is on.
    bool hasEnabledNonConditionField() const;
    bool hasEnabledField() const { return hasEnabledNonConditionField() || condition.isEnabled; }
    /// Every switch and every clear request off; everything typed stays.
    void clearEnabledFlags();

    friend bool operator==(const SavedDraftMassUpdateForm&, const SavedDraftMassUpdateForm&) = default;
};

// ---------------------------------------------------------------------------
// Condition compatibility

/// One selected draft as the condition rules see it.
struct MassUpdateConditionContext {
    Uuid draftID{};
    /// The draft's current working copy.
    ListingEditorSnapshot snapshot{};
    DraftCategoryEditMetadata categoryEditMetadata{};
};

struct MassUpdateConditionAvailability {
    /// The first selected draft, when the condition can be bulk edited.
    std::optional<MassUpdateConditionContext> representativeContext{};
    /// As the first draft's category offers them; empty when refused.
    std::vector<std::string> conditionOptions{};
    /// "Current value: New" when the selection has one current condition.
    std::optional<std::string> currentConditionSummary{};
    /// Why the condition cannot be bulk edited.
    std::optional<std::string> disabledReason{};

    bool isEditable() const { return representativeContext.has_value() && !disabledReason.has_value(); }
};

/// One condition-driven field row of the sheet.
struct MassUpdateConditionFieldDefinition {
    /// The key the sheet stores the entered value under.
    std::string normalizedFieldName{};
    std::string displayName{};
    /// Empty means free text.
    std::vector<std::string> allowedValues{};
    std::optional<int> maxLength{};
    bool isRequired = false;

    friend bool operator==(const MassUpdateConditionFieldDefinition&,
                           const MassUpdateConditionFieldDefinition&) = default;
};

/// One draft's condition rules, free of ids, letter case, punctuation and
/// order: two drafts follow the same rules exactly when these are equal.
struct MassUpdateConditionDescriptorValueSignature {
    std::string normalizedDisplayValue{};
    std::string applicableFieldName{};
    std::vector<std::string> applicableValueNames{};

    friend bool operator==(const MassUpdateConditionDescriptorValueSignature&,
                           const MassUpdateConditionDescriptorValueSignature&) = default;
};

struct MassUpdateConditionDescriptorSignature {
    std::string normalizedFieldName{};
    std::string usage{};
    std::string mode{};
    std::string cardinality{};
    std::optional<int> maxLength{};
    std::string defaultValueName{};
    std::vector<std::string> applicableFieldNames{};
    std::vector<MassUpdateConditionDescriptorValueSignature> valueSignatures{};

    friend bool operator==(const MassUpdateConditionDescriptorSignature&,
                           const MassUpdateConditionDescriptorSignature&) = default;
};

struct MassUpdateConditionSemanticSignature {
    std::string normalizedConditionValue{};
    std::vector<MassUpdateConditionDescriptorSignature> descriptorSignatures{};

    friend bool operator==(const MassUpdateConditionSemanticSignature&,
                           const MassUpdateConditionSemanticSignature&) = default;
};

struct MassUpdateConditionFieldSignature {
    std::string normalizedFieldName{};
    /// As tokens.
    std::vector<std::string> allowedValues{};
    std::optional<int> maxLength{};
    bool isRequired = false;

    friend bool operator==(const MassUpdateConditionFieldSignature&,
                           const MassUpdateConditionFieldSignature&) = default;
};

struct MassUpdateConditionCaseSignature {
    std::string normalizedConditionValue{};
    std::vector<MassUpdateConditionFieldSignature> fieldSignatures{};

    friend bool operator==(const MassUpdateConditionCaseSignature&, const MassUpdateConditionCaseSignature&) = default;
};

struct MassUpdateConditionSignature {
    /// The sorted tokens of the offered condition values.
    std::vector<std::string> conditionOptions{};
    std::vector<MassUpdateConditionSemanticSignature> semanticSignatures{};
    std::vector<MassUpdateConditionCaseSignature> caseSignatures{};

    friend bool operator==(const MassUpdateConditionSignature&, const MassUpdateConditionSignature&) = default;
};

} // namespace quendral
