#include "QuendralWorkflowCore/DraftFields/DraftLegacyShippingSectionRules.h"

#include <utility>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralWorkflowCore/DraftEditing/DraftShippingSectionRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

namespace quendral::DraftLegacyShippingSectionRules {

namespace {

namespace Key = EbayDraftPublishFieldKey;

std::vector<std::string> legacySectionOptionValues(const std::vector<EbayLegacyTradingOption>& options)
{
    std::vector<std::string> values;
    values.reserve(options.size());
    for (const auto& option : options) values.push_back(option.value);
    return values;
}

std::vector<std::string> legacySectionOptionLabels(const std::vector<EbayLegacyTradingOption>& options)
{
    std::vector<std::string> labels;
    labels.reserve(options.size());
    for (const auto& option : options) labels.push_back(option.label);
    return labels;
}

std::string legacySectionCountryLabel(std::string_view code) { return EbayCountryResolver::displayName(code); }

std::string cleanedLegacySectionPostalCode(std::string_view text)
{
    return EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(text,
                                                                EbayLegacyTradingFieldSanitizer::postalCodeMaxLength);
}

/// An option row's label function; none for a text row.
DraftListingFieldRules::OptionLabel legacySectionOptionLabelFunction(FieldRow row)
{
    switch (row) {
    case FieldRow::country: return legacySectionCountryLabel;
    case FieldRow::handlingTime: return handlingTimeLabel;
    case FieldRow::returnWindow: return returnWindowLabel;
    case FieldRow::returnShippingPaidBy: return returnShippingPayerLabel;
    case FieldRow::itemLocation:
    case FieldRow::postalCode: break;
    }
    return {};
}

} // namespace

const std::vector<EbayLegacyTradingOption>& ebayLegacyDispatchTimeOptionPairs()
{
    static const std::vector<EbayLegacyTradingOption> pairs = {
        {.value = "0", .label = "Same business day"},
        {.value = "1", .label = "1 business day"},
        {.value = "2", .label = "2 business days"},
        {.value = "3", .label = "3 business days"},
    };
    return pairs;
}

const std::vector<EbayLegacyTradingOption>& ebayLegacyReturnShippingPayerOptionPairs()
{
    static const std::vector<EbayLegacyTradingOption> pairs = {
        {.value = "Buyer", .label = "Buyer"},
        {.value = "Seller", .label = "Seller"},
    };
    return pairs;
}

std::string handlingTimeLabel(std::string_view value)
{
    return LegacyShippingServiceOptions::ebayLegacyOptionLabel(value, ebayLegacyDispatchTimeOptionPairs());
}

std::string returnWindowLabel(std::string_view value)
{
    return LegacyShippingServiceOptions::ebayLegacyOptionLabel(
        value, LegacyShippingServiceOptions::ebayLegacyReturnWindowOptionPairs());
}

std::string returnShippingPayerLabel(std::string_view value)
{
    return LegacyShippingServiceOptions::ebayLegacyOptionLabel(value, ebayLegacyReturnShippingPayerOptionPairs());
}

FieldRowArguments fieldRowArguments(FieldRow row)
{
    const auto options = [](const std::vector<EbayLegacyTradingOption>& pairs, FieldRowArguments arguments) {
        arguments.optionValues = legacySectionOptionValues(pairs);
        arguments.optionLabels = legacySectionOptionLabels(pairs);
        return arguments;
    };
    switch (row) {
    case FieldRow::itemLocation:
        return {.fieldName = "Item Location",
                .fieldKey = std::string(Key::legacyLocationName),
                .placeholder = "City, region, or other location",
                .showClearButton = true,
                .maxLength = 200};
    case FieldRow::postalCode:
        return {.fieldName = "Postal Code",
                .fieldKey = std::string(Key::legacyPostalCode),
                .placeholder = std::string(DraftShippingSectionRules::postalCodePlaceholder),
                .showClearButton = true};
    case FieldRow::country: {
        // The first country of the list would read as chosen; an empty
        // country is shown as the word, as the business-policy row shows it.
        std::vector<std::string> names = DraftShippingSectionRules::countryNames();
        return {.fieldName = "Country",
                .fieldKey = std::string(Key::legacyCountry),
                .placeholder = std::string(DraftShippingSectionRules::countryPlaceholder),
                .optionValues = DraftShippingSectionRules::countryCodes(),
                .optionLabels = std::move(names)};
    }
    case FieldRow::handlingTime:
        return options(ebayLegacyDispatchTimeOptionPairs(), {.fieldName = "Handling Time",
                                                             .fieldKey = std::string(Key::legacyDispatchTimeMax),
                                                             .placeholder = "Select handling time"});
    case FieldRow::returnWindow:
        return options(LegacyShippingServiceOptions::ebayLegacyReturnWindowOptionPairs(),
                       {.fieldName = "Return Window",
                        .fieldKey = std::string(Key::legacyReturnWindow),
                        .placeholder = "Select return window"});
    case FieldRow::returnShippingPaidBy:
        return options(ebayLegacyReturnShippingPayerOptionPairs(),
                       {.fieldName = "Return Shipping Paid By",
                        .fieldKey = std::string(Key::legacyReturnShippingCostPayer),
                        .placeholder = "Select payer"});
    }
    return {};
}

std::string fieldRowText(const ListingEditorSnapshot& snapshot, FieldRow row)
{
    const FieldRowArguments arguments = fieldRowArguments(row);
    if (row == FieldRow::itemLocation)
        return DraftListingFieldRules::publishFieldValue(snapshot, arguments.fieldKey, "");
    if (row == FieldRow::postalCode) {
        return cleanedLegacySectionPostalCode(
            DraftListingFieldRules::publishFieldValue(snapshot, arguments.fieldKey, ""));
    }
    return DraftListingFieldRules::mappedOptionLabel(snapshot, arguments.fieldKey, "", arguments.optionValues,
                                                     legacySectionOptionLabelFunction(row));
}

void setFieldRowText(ListingEditorSnapshot& snapshot, FieldRow row, std::string_view text)
{
    const FieldRowArguments arguments = fieldRowArguments(row);
    if (row == FieldRow::itemLocation) {
        return DraftListingFieldRules::setPublishFieldValue(snapshot, arguments.fieldKey, text);
    }
    if (row == FieldRow::postalCode) {
        return DraftListingFieldRules::setPublishFieldValue(snapshot, arguments.fieldKey,
                                                            cleanedLegacySectionPostalCode(text));
    }
    DraftListingFieldRules::setMappedOption(snapshot, arguments.fieldKey, text, arguments.optionValues, false,
                                            legacySectionOptionLabelFunction(row));
}

StackPresentation stackPresentation(const ListingEditorSnapshot& workingSnapshot,
                                    const TradingShippingDetailsSnapshot& editableDetails)
{
    StackPresentation presentation;
    presentation.rates = EbayLegacyShippingTypeResolver::configuration(editableDetails.shippingType,
                                                                       editableDetails.hasInternationalShipping());
    presentation.showsInternationalBlock = editableDetails.hasInternationalShipping();
    presentation.showsReturnTerms = DraftListingFieldRules::booleanFieldValue(workingSnapshot,
                                                                              Key::legacyReturnsAccepted, false);
    presentation.calculatedRatesInUse = DraftShippingSectionRules::calculatedRatesInUse(presentation.rates);
    return presentation;
}

bool packageRowsRequired(EbayDraftPublishStructureMode mode, bool calculatedRatesInUse)
{
    return mode == EbayDraftPublishStructureMode::legacyTrading && calculatedRatesInUse;
}

} // namespace quendral::DraftLegacyShippingSectionRules
