#include "QuendralWorkflowCore/MassUpdate/MassUpdateFieldList.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftEditing/LimitedTextEntry.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"

namespace quendral::MassUpdateFieldList {

namespace {

using Row = MassUpdateRowDescriptor;
using Kind = MassUpdateRowKind;
using Field = MassUpdateField;
using List = MassUpdateSuggestionList;

Row textRow(Field field, std::string title, std::string placeholder)
{
    Row row;
    row.field = field;
    row.title = std::move(title);
    row.placeholder = std::move(placeholder);
    return row;
}

Row choiceRow(Field field, std::string title, std::string placeholder, List suggestions)
{
    Row row = textRow(field, std::move(title), std::move(placeholder));
    row.suggestions = suggestions;
    row.choiceOnly = true;
    return row;
}

Row sanitizedRow(Field field, std::string title, std::string placeholder, MassUpdateSanitizer sanitizer)
{
    Row row = textRow(field, std::move(title), std::move(placeholder));
    row.sanitizer = sanitizer;
    return row;
}

Row compoundRow(Kind kind, Field field, std::string title)
{
    Row row;
    row.kind = kind;
    row.field = field;
    row.title = std::move(title);
    return row;
}

void appendPostalCodeAndCountry(std::vector<Row>& rows)
{
    rows.push_back(
        sanitizedRow(Field::legacyPostalCode, "Postal code", "ZIP or postal code", MassUpdateSanitizer::postalCode));
    rows.push_back(choiceRow(Field::legacyCountry, "Country", "Select country", List::countries));
}

} // namespace

std::vector<MassUpdateRowDescriptor> rows(const RowsInput& input)
{
    std::vector<Row> rows;
    Row customLabel = textRow(Field::customLabel, "Custom label (SKU)", "Optional SKU");
    customLabel.maxLength = 50;
    rows.push_back(customLabel);

    Row storeCategory = choiceRow(Field::storeCategory, "Store category", "Select store category",
                                  List::storeCategories);
    storeCategory.choiceOnlyClearSelectionLabel = "Remove store category from selected drafts";
    storeCategory.allowChoiceOnlyWhenNoSuggestions = true;
    storeCategory.hasClearSelectionRequest = true;
    storeCategory.clearSelectionDisplayText = "Will remove store category on save";
    rows.push_back(storeCategory);

    rows.push_back(sanitizedRow(Field::price, "Price", "0.00", MassUpdateSanitizer::money));
    rows.push_back(sanitizedRow(Field::quantity, "Quantity", "1", MassUpdateSanitizer::wholeNumber));
    rows.push_back(compoundRow(Kind::conditionSection, Field::condition, "Condition"));
    rows.push_back(compoundRow(Kind::bestOffer, Field::bestOffer, "Best offer"));

    if (input.publishStructureMode == EbayDraftPublishStructureMode::businessPolicies) {
        rows.push_back(choiceRow(Field::shippingPolicy, "Shipping policy", "Select policy", List::shippingPolicies));
        rows.push_back(choiceRow(Field::returnPolicy, "Return policy", "Select policy", List::returnPolicies));
        rows.push_back(choiceRow(Field::paymentPolicy, "Payment policy", "Select policy", List::paymentPolicies));
        appendPostalCodeAndCountry(rows);
    } else if (input.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading) {
        appendPostalCodeAndCountry(rows);
        rows.push_back(choiceRow(Field::legacyDispatchTimeMax, "Handling time", "", List::dispatchTimes));
        rows.push_back(choiceRow(Field::legacyShippingServiceCode, "Shipping service",
                                 input.hasShippingServiceOptions ? "Select shipping service"
                                                                 : "Sync eBay account data to load options.",
                                 List::shippingServices));
        rows.push_back(compoundRow(Kind::boolean, Field::legacyFreeShipping, "Free shipping"));
        if (!input.isSettingFreeShipping) {
            rows.push_back(choiceRow(Field::legacyShippingRateType, "Shipping cost type", "", List::shippingRateTypes));
            if (input.shippingRateType == EbayLegacyShippingRateType::flat) {
                rows.push_back(
                    sanitizedRow(Field::legacyShippingCost, "Shipping cost", "0.00", MassUpdateSanitizer::money));
            }
        }
    } else if (input.selectionCount >= 1) {
        Row notice;
        notice.kind = Kind::modeNotice;
        notice.title = std::string(mixedModeNotice);
        rows.push_back(notice);
    }

    rows.push_back(compoundRow(Kind::measurement, Field::packageWeight, "Package weight"));
    rows.push_back(compoundRow(Kind::dimensions, Field::packageDimensions, "Package dimensions"));
    rows.push_back(compoundRow(Kind::boolean, Field::irregularPackage, "Irregular package"));

    if (input.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading) {
        rows.push_back(compoundRow(Kind::boolean, Field::legacyReturnsAccepted, "Returns"));
        if (!input.isSettingReturnsNotAccepted) {
            rows.push_back(choiceRow(Field::legacyReturnWindow, "Return window", "", List::returnWindows));
            rows.push_back(
                choiceRow(Field::legacyReturnShippingCostPayer, "Return shipping paid by", "", List::returnCostPayers));
        }
    }
    return rows;
}

bool isSettingFreeShipping(const SavedDraftMassUpdateForm& form)
{
    return form.legacyFreeShipping.isEnabled && form.legacyFreeShipping.value;
}

bool isSettingReturnsNotAccepted(const SavedDraftMassUpdateForm& form)
{
    return form.legacyReturnsAccepted.isEnabled && !form.legacyReturnsAccepted.value;
}

EbayLegacyShippingRateType shippingRateType(const SavedDraftMassUpdateForm& form)
{
    if (isSettingFreeShipping(form)) return EbayLegacyShippingRateType::flat;
    const std::string& text = form.legacyShippingRateType.value;
    return resolvedEbayLegacyShippingRateType(text.empty() ? EbayDraftPublishFieldKey::defaultLegacyShippingRateType
                                                           : std::string_view(text),
                                              EbayLegacyShippingRateType::flat);
}

RowsInput rowsInput(const SavedDraftMassUpdateForm& form, std::optional<EbayDraftPublishStructureMode> mode,
                    int selectionCount, bool hasShippingServiceOptions)
{
    return {.publishStructureMode = mode,
            .selectionCount = selectionCount,
            .isSettingFreeShipping = isSettingFreeShipping(form),
            .isSettingReturnsNotAccepted = isSettingReturnsNotAccepted(form),
            .shippingRateType = shippingRateType(form),
            .hasShippingServiceOptions = hasShippingServiceOptions};
}

namespace {

constexpr std::array allFields{
    Field::customLabel,
    Field::storeCategory,
    Field::price,
    Field::quantity,
    Field::condition,
    Field::bestOffer,
    Field::shippingPolicy,
    Field::returnPolicy,
    Field::paymentPolicy,
    Field::legacyPostalCode,
    Field::legacyCountry,
    Field::legacyDispatchTimeMax,
    Field::legacyShippingServiceCode,
    Field::legacyFreeShipping,
    Field::legacyShippingRateType,
    Field::legacyShippingCost,
    Field::packageWeight,
    Field::packageDimensions,
    Field::irregularPackage,
    Field::legacyReturnsAccepted,
    Field::legacyReturnWindow,
    Field::legacyReturnShippingCostPayer,
};

template <typename Form>
auto* textFieldOf(Form& form, Field field)
{
    using State = std::conditional_t<std::is_const_v<Form>, const SavedDraftMassUpdateTextFieldState,
                                     SavedDraftMassUpdateTextFieldState>;
    switch (field) {
    case Field::customLabel: return static_cast<State*>(&form.customLabel);
    case Field::storeCategory: return static_cast<State*>(&form.storeCategory);
    case Field::price: return static_cast<State*>(&form.price);
    case Field::quantity: return static_cast<State*>(&form.quantity);
    case Field::shippingPolicy: return static_cast<State*>(&form.shippingPolicy);
    case Field::returnPolicy: return static_cast<State*>(&form.returnPolicy);
    case Field::paymentPolicy: return static_cast<State*>(&form.paymentPolicy);
    case Field::legacyPostalCode: return static_cast<State*>(&form.legacyPostalCode);
    case Field::legacyCountry: return static_cast<State*>(&form.legacyCountry);
    case Field::legacyDispatchTimeMax: return static_cast<State*>(&form.legacyDispatchTimeMax);
    case Field::legacyShippingServiceCode: return static_cast<State*>(&form.legacyShippingServiceCode);
    case Field::legacyShippingRateType: return static_cast<State*>(&form.legacyShippingRateType);
    case Field::legacyShippingCost: return static_cast<State*>(&form.legacyShippingCost);
    case Field::legacyReturnWindow: return static_cast<State*>(&form.legacyReturnWindow);
    case Field::legacyReturnShippingCostPayer: return static_cast<State*>(&form.legacyReturnShippingCostPayer);
    default: return static_cast<State*>(nullptr);
    }
}

template <typename Form>
auto* booleanFieldOf(Form& form, Field field)
{
    using State = std::conditional_t<std::is_const_v<Form>, const SavedDraftMassUpdateBooleanFieldState,
                                     SavedDraftMassUpdateBooleanFieldState>;
    switch (field) {
    case Field::bestOffer: return static_cast<State*>(&form.bestOffer);
    case Field::legacyFreeShipping: return static_cast<State*>(&form.legacyFreeShipping);
    case Field::irregularPackage: return static_cast<State*>(&form.irregularPackage);
    case Field::legacyReturnsAccepted: return static_cast<State*>(&form.legacyReturnsAccepted);
    default: return static_cast<State*>(nullptr);
    }
}

} // namespace

const SavedDraftMassUpdateTextFieldState* textField(const SavedDraftMassUpdateForm& form, MassUpdateField field)
{
    return textFieldOf(form, field);
}

SavedDraftMassUpdateTextFieldState* textField(SavedDraftMassUpdateForm& form, MassUpdateField field)
{
    return textFieldOf(form, field);
}

const SavedDraftMassUpdateBooleanFieldState* booleanField(const SavedDraftMassUpdateForm& form, MassUpdateField field)
{
    return booleanFieldOf(form, field);
}

SavedDraftMassUpdateBooleanFieldState* booleanField(SavedDraftMassUpdateForm& form, MassUpdateField field)
{
    return booleanFieldOf(form, field);
}

bool isFieldEnabled(const SavedDraftMassUpdateForm& form, MassUpdateField field)
{
    if (const auto* text = textField(form, field)) return text->isEnabled;
    if (const auto* flag = booleanField(form, field)) return flag->isEnabled;
    switch (field) {
    case Field::condition: return form.condition.isEnabled;
    case Field::packageWeight: return form.packageWeight.isEnabled;
    case Field::packageDimensions: return form.packageDimensions.isEnabled;
    default: return false;
    }
}

void setFieldEnabled(SavedDraftMassUpdateForm& form, MassUpdateField field, bool isEnabled)
{
    if (auto* text = textField(form, field)) {
        text->isEnabled = isEnabled;
    } else if (auto* flag = booleanField(form, field)) {
        flag->isEnabled = isEnabled;
    } else if (field == Field::condition) {
        form.condition.isEnabled = isEnabled;
    } else if (field == Field::packageWeight) {
        form.packageWeight.isEnabled = isEnabled;
    } else if (field == Field::packageDimensions) {
        form.packageDimensions.isEnabled = isEnabled;
    }
}

SavedDraftMassUpdateForm formWithShownFieldsOnly(const SavedDraftMassUpdateForm& form,
                                                 const std::vector<MassUpdateRowDescriptor>& shownRows)
{
    SavedDraftMassUpdateForm applied = form;
    for (const Field field : allFields) {
        const bool shown = std::any_of(shownRows.begin(), shownRows.end(),
                                       [field](const MassUpdateRowDescriptor& row) { return row.field == field; });
        if (!shown) setFieldEnabled(applied, field, false);
    }
    // No row ever switches these on.
    applied.itemLocation.isEnabled = false;
    applied.legacyLocationName.isEnabled = false;
    return applied;
}

std::string dropdownKey(std::string_view title)
{
    return std::string(dropdownKeyPrefix) + normalizedListingFieldKey(title);
}

std::string writtenTextValue(std::string_view before, std::string_view typed, MassUpdateSanitizer sanitizer,
                             std::optional<int> maxLength)
{
    std::string value;
    switch (sanitizer) {
    case MassUpdateSanitizer::none: value = std::string(typed); break;
    case MassUpdateSanitizer::money: value = DraftFieldInputRules::sanitizedDraftMoneyFieldInput(typed); break;
    case MassUpdateSanitizer::wholeNumber: value = DraftFieldInputRules::sanitizedWholeNumberInput(typed); break;
    case MassUpdateSanitizer::postalCode:
        value = EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
            typed, EbayLegacyTradingFieldSanitizer::postalCodeMaxLength);
        break;
    }
    if (!maxLength) return value;
    return LimitedTextEntry::acceptedEdit(before, value, *maxLength).text;
}

bool writeText(SavedDraftMassUpdateForm& form, const MassUpdateRowDescriptor& row, std::string_view typed)
{
    SavedDraftMassUpdateTextFieldState* field = textField(form, row.field);
    if (!field) return false;
    const SavedDraftMassUpdateTextFieldState before = *field;
    field->value = writtenTextValue(before.value, typed, row.sanitizer, row.maxLength);
    if (row.hasClearSelectionRequest && !text::isBlank(field->value)) field->clearSelectionRequested = false;
    return !(*field == before);
}

namespace {

template <typename Form>
auto* numberPartOf(Form& form, MassUpdateNumberPart part)
{
    switch (part) {
    case MassUpdateNumberPart::primary: return &form.packageWeight.primary;
    case MassUpdateNumberPart::secondary: return &form.packageWeight.secondary;
    case MassUpdateNumberPart::length: return &form.packageDimensions.length;
    case MassUpdateNumberPart::width: return &form.packageDimensions.width;
    case MassUpdateNumberPart::height: return &form.packageDimensions.height;
    case MassUpdateNumberPart::minimumOffer: return &form.bestOfferMinimumAmount;
    case MassUpdateNumberPart::autoAccept: return &form.bestOfferAutoAcceptAmount;
    }
    return &form.bestOfferAutoAcceptAmount;
}

} // namespace

std::string numberPart(const SavedDraftMassUpdateForm& form, MassUpdateNumberPart part)
{
    return *numberPartOf(form, part);
}

bool writeNumberPart(SavedDraftMassUpdateForm& form, MassUpdateNumberPart part, std::string_view typed)
{
    std::string* stored = numberPartOf(form, part);
    std::string value = DraftFieldInputRules::sanitizedMeasurementInput(typed, 2);
    if (*stored == value) return false;
    *stored = std::move(value);
    return true;
}

} // namespace quendral::MassUpdateFieldList
