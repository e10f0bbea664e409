#pragma once
// The rows of the mass update sheet: which field rows a selection shows, in
// which order, with which fixed arguments, and what a row does to the value
// written through it. Hiding a row never changes the form; only the fields of
// shown rows are applied. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral {

/// How a row is drawn.
enum class MassUpdateRowKind { text, conditionSection, bestOffer, boolean, measurement, dimensions, modeNotice };

/// The form member a row edits (the notice edits none).
enum class MassUpdateField {
    none,
    customLabel,
    storeCategory,
    price,
    quantity,
    condition,
    bestOffer,
    shippingPolicy,
    returnPolicy,
    paymentPolicy,
    legacyPostalCode,
    legacyCountry,
    legacyDispatchTimeMax,
    legacyShippingServiceCode,
    legacyFreeShipping,
    legacyShippingRateType,
    legacyShippingCost,
    packageWeight,
    packageDimensions,
    irregularPackage,
    legacyReturnsAccepted,
    legacyReturnWindow,
    legacyReturnShippingCostPayer,
};

/// The prepared list a text row offers.
enum class MassUpdateSuggestionList {
    none,
    storeCategories,
    shippingPolicies,
    returnPolicies,
    paymentPolicies,
    countries,
    dispatchTimes,
    shippingServices,
    shippingRateTypes,
    returnWindows,
    returnCostPayers,
};

/// What a text row does to every value written through it, before the cut.
enum class MassUpdateSanitizer { none, money, wholeNumber, postalCode };

struct MassUpdateRowDescriptor {
    MassUpdateRowKind kind = MassUpdateRowKind::text;
    MassUpdateField field = MassUpdateField::none;
    std::string title{};
    std::string placeholder{};
    MassUpdateSuggestionList suggestions = MassUpdateSuggestionList::none;
    bool choiceOnly = false;
    std::string choiceOnlyClearSelectionLabel{"Clear selection"};
    bool allowChoiceOnlyWhenNoSuggestions = false;
    /// The row passes the member's clear request (the store category only).
    bool hasClearSelectionRequest = false;
    std::string clearSelectionDisplayText{"Will clear on save"};
    std::optional<int> maxLength{};
    MassUpdateSanitizer sanitizer = MassUpdateSanitizer::none;

    friend bool operator==(const MassUpdateRowDescriptor&, const MassUpdateRowDescriptor&) = default;
};

namespace MassUpdateFieldList {

inline constexpr std::string_view mixedModeNotice =
    "Selected drafts mix business-policy and legacy publish modes. Mode-specific bulk fields are hidden until the "
    "selection uses one mode.";
inline constexpr std::string_view dropdownKeyPrefix = "mass-update|";

/// What decides which rows show; everything else about a row is fixed.
struct RowsInput {
    /// The one mode of the selection; nothing for an empty or mixed selection.
    std::optional<EbayDraftPublishStructureMode> publishStructureMode{};
    int selectionCount = 0;
    bool isSettingFreeShipping = false;
    bool isSettingReturnsNotAccepted = false;
    EbayLegacyShippingRateType shippingRateType = EbayLegacyShippingRateType::flat;
    /// The "Shipping service" row asks for a sync while there is none.
    bool hasShippingServiceOptions = false;

    friend bool operator==(const RowsInput&, const RowsInput&) = default;
};

/// The rows from top to bottom.
std::vector<MassUpdateRowDescriptor> rows(const RowsInput& input);

/// The free shipping field on with its value on.
bool isSettingFreeShipping(const SavedDraftMassUpdateForm& form);
/// The returns field on with its value off.
bool isSettingReturnsNotAccepted(const SavedDraftMassUpdateForm& form);
/// Flat while free shipping is being set; else the rate type row's text
/// (the default rate type for an empty one), resolved with flat as default.
EbayLegacyShippingRateType shippingRateType(const SavedDraftMassUpdateForm& form);
/// The input of `rows` for this form and selection.
RowsInput rowsInput(const SavedDraftMassUpdateForm& form, std::optional<EbayDraftPublishStructureMode> mode,
                    int selectionCount, bool hasShippingServiceOptions);

/// The form as applied: every field whose row is not among `shownRows`
/// switched off (condition included when its section is not shown). Values
/// stay, so the form itself can keep them for when the row shows again.
SavedDraftMassUpdateForm formWithShownFieldsOnly(const SavedDraftMassUpdateForm& form,
                                                 const std::vector<MassUpdateRowDescriptor>& shownRows);

/// "mass-update|" and the key form of the title.
std::string dropdownKey(std::string_view title);

/// A text row's write of a keystroke that turned `before` into `text`: the
/// sanitiser, then the limit of `maxLength` user-perceived characters (when
/// 1 or more), which refuses growth past it and never cuts what was held.
std::string writtenTextValue(std::string_view before, std::string_view text, MassUpdateSanitizer sanitizer,
                             std::optional<int> maxLength);

/// The row's field state; nothing for a field that is not a text field.
const SavedDraftMassUpdateTextFieldState* textField(const SavedDraftMassUpdateForm& form, MassUpdateField field);
SavedDraftMassUpdateTextFieldState* textField(SavedDraftMassUpdateForm& form, MassUpdateField field);
const SavedDraftMassUpdateBooleanFieldState* booleanField(const SavedDraftMassUpdateForm& form, MassUpdateField field);
SavedDraftMassUpdateBooleanFieldState* booleanField(SavedDraftMassUpdateForm& form, MassUpdateField field);
/// The enable flag of any field's row.
bool isFieldEnabled(const SavedDraftMassUpdateForm& form, MassUpdateField field);
void setFieldEnabled(SavedDraftMassUpdateForm& form, MassUpdateField field, bool isEnabled);

/// A text row's write through its binding: sanitised and cut, stored, and a
/// non-blank value ends the row's clear request. False when nothing changed.
bool writeText(SavedDraftMassUpdateForm& form, const MassUpdateRowDescriptor& row, std::string_view text);

/// The parts of the compound rows' numbers.
enum class MassUpdateNumberPart { primary, secondary, length, width, height, minimumOffer, autoAccept };
/// The stored text of one part of a compound row.
std::string numberPart(const SavedDraftMassUpdateForm& form, MassUpdateNumberPart part);
/// A keystroke into a number box: the measurement cleaner with two fraction
/// digits. False when nothing changed.
bool writeNumberPart(SavedDraftMassUpdateForm& form, MassUpdateNumberPart part, std::string_view text);

} // namespace MassUpdateFieldList
} // namespace quendral
