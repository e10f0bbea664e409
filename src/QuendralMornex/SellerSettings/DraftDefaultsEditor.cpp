#include "QuendralMornex/SellerSettings/DraftDefaultsEditor.h"

#include <QTextBlock>
#include <QTextDocument>

#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"
#include "QuendralMornex/Profile/EbayDraftDefaultsFrame.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftOptionLabels.h"
#include "QuendralWorkflowCore/Profile/ProfileEbayConnectionRules.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupFieldControlRules.h"
#include "QuendralWorkflowCore/SellerSettings/DraftDefaultsEditorRules.h"

namespace quendral {

namespace {

namespace Rules = DraftDefaultsEditorRules;
using Field = Rules::Field;

constexpr const char* draftDefaultsSelectPlaceholder = "Select an option";
constexpr const char* draftDefaultsSyncMessage = "Sync eBay account data to load options.";

QString draftDefaultsText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The note's Markdown read as Markdown, then written as the styled text a
// view tints: a view tints the links of styled text in a colour of its own,
// while Markdown's links take the platform's link colour. Every run but a
// link is plain (escaped) text.
QString draftDefaultsStyledNote(std::string_view markdown)
{
    QTextDocument document;
    document.setMarkdown(draftDefaultsText(markdown));
    QString styled;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin()) styled += QStringLiteral("<br>");
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QString text = fragment.fragment().text().toHtmlEscaped();
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty()) {
                styled += QStringLiteral("<a href=\"%1\">%2</a>").arg(format.anchorHref().toHtmlEscaped(), text);
            } else {
                styled += text;
            }
        }
    }
    return styled;
}

QVariantMap draftDefaultsOptionMap(std::string_view value, std::string_view label)
{
    return {{QStringLiteral("value"), draftDefaultsText(value)}, {QStringLiteral("label"), draftDefaultsText(label)}};
}

QVariantList draftDefaultsOptionMaps(const std::vector<Rules::DraftDefaultsSelectionOption>& options)
{
    QVariantList maps;
    for (const auto& option : options) maps << draftDefaultsOptionMap(option.value, option.label);
    return maps;
}

QVariantList draftDefaultsPolicyMaps(const std::vector<EbayPolicySummary>& policies)
{
    QVariantList maps;
    for (const auto& policy : policies)
        maps << draftDefaultsOptionMap(policy.policyID, DraftOptionLabels::policyDisplayLabel(policy));
    return maps;
}

/// Every supported country, in name order; built once.
const QVariantList& draftDefaultsCountryMaps()
{
    static const QVariantList maps = [] {
        QVariantList list;
        for (const auto& country : EbayCountryResolver::supportedOptions())
            list << draftDefaultsOptionMap(country.code, country.displayName);
        return list;
    }();
    return maps;
}

/// What a selection field shows for its label: the Clear button only with a label.
QVariantMap draftDefaultsSelectionState(const std::string& value, const std::string& label,
                                        const std::string& placeholder, bool canClear)
{
    return {{QStringLiteral("value"), draftDefaultsText(value)},
            {QStringLiteral("label"), draftDefaultsText(label)},
            {QStringLiteral("placeholder"), draftDefaultsText(placeholder)},
            {QStringLiteral("isLocked"), false},
            {QStringLiteral("lockedMessage"), QString()},
            {QStringLiteral("showsClearButton"), RunSetupFieldControlRules::showsClearButton(canClear, label)}};
}

QVariantMap draftDefaultsPolicyState(const std::string& value, const std::vector<EbayPolicySummary>& policies)
{
    QVariantMap state = draftDefaultsSelectionState(value, Rules::selectedPolicyDefaultLabel(value, policies),
                                                    draftDefaultsSelectPlaceholder, false);
    state[QStringLiteral("isLocked")] = policies.empty();
    state[QStringLiteral("lockedMessage")] = QString::fromLatin1(draftDefaultsSyncMessage);
    return state;
}

} // namespace

DraftDefaultsEditor::DraftDefaultsEditor(ProfileSheet& sheet, LegacyShippingOptions& options, QObject* parent)
    : QObject(parent),
      sheet_(sheet),
      legacyShippingOptions_(options),
      domestic_(new RunSetupLegacyShippingServiceRows(*this, Scope::domestic, this)),
      international_(new RunSetupLegacyShippingServiceRows(*this, Scope::international, this))
{
    connect(&sheet_, &ProfileSheet::stateChanged, this, [this](const ProfileSheetState& previous) {
        if (!(previous.ebayProductionDraftDefaults == sheet_.state().ebayProductionDraftDefaults)) refresh();
    });
    connect(sheet_.draftDefaultsFrame(), &EbayDraftDefaultsFrame::changed, this, &DraftDefaultsEditor::refresh);
    connect(&legacyShippingOptions_, &LegacyShippingOptions::catalogChanged, this, &DraftDefaultsEditor::refresh);
    refresh();
}

DraftDefaultsEditor::~DraftDefaultsEditor() = default;

EbayDraftDefaults& DraftDefaultsEditor::draftDefaults(ProfileSheetState& state, EbayEnvironment environment)
{
    return environment == EbayEnvironment::sandbox ? state.ebaySandboxDraftDefaults : state.ebayProductionDraftDefaults;
}

const EbayDraftDefaults& DraftDefaultsEditor::draftDefaults(const ProfileSheetState& state, EbayEnvironment environment)
{
    return environment == EbayEnvironment::sandbox ? state.ebaySandboxDraftDefaults : state.ebayProductionDraftDefaults;
}

const EbayDraftDefaults& DraftDefaultsEditor::productionDraftDefaults() const
{
    return draftDefaults(sheet_.state(), EbayEnvironment::production);
}

bool DraftDefaultsEditor::usesLegacyTrading() const { return sheet_.draftDefaultsFrame()->usesLegacyTrading(); }

QString DraftDefaultsEditor::requirementNote() const
{
    return draftDefaultsStyledNote(
        Rules::requirementNoteMarkdown(usesLegacyTrading() ? EbayDraftPublishStructureMode::legacyTrading
                                                           : EbayDraftPublishStructureMode::businessPolicies));
}

bool DraftDefaultsEditor::internationalShippingEnabled() const
{
    return Rules::internationalShippingEnabled(productionDraftDefaults());
}

QString DraftDefaultsEditor::internationalShippingText() const
{
    return internationalShippingEnabled() ? QStringLiteral("true") : QStringLiteral("false");
}

bool DraftDefaultsEditor::returnsAccepted() const
{
    return DraftFieldInputRules::normalizedDraftBooleanSelectionValue(productionDraftDefaults().legacyReturnsAccepted);
}

QString DraftDefaultsEditor::coverageText() const
{
    return draftDefaultsText(Rules::locationsText(productionDraftDefaults(), Rules::LocationList::shipTo));
}

QString DraftDefaultsEditor::excludedLocationsText() const
{
    return draftDefaultsText(Rules::locationsText(productionDraftDefaults(), Rules::LocationList::exclude));
}

void DraftDefaultsEditor::setFieldValue(const QString& field, const QString& value)
{
    const std::optional<Field> named = Rules::fieldNamed(field.toStdString());
    if (!named) return;
    EbayDraftDefaults edited = productionDraftDefaults();
    std::string text = value.toStdString();
    switch (*named) {
    case Field::legacyPostalCode:
        Rules::setFieldValue(edited, *named,
                             EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
                                 text, EbayLegacyTradingFieldSanitizer::postalCodeMaxLength));
        break;
    case Field::legacyShippingRateType:
    case Field::legacyFreeShipping:
        edited = Rules::withShippingFieldValue(
            std::move(edited), *named, std::move(text),
            [this](Scope scope, EbayLegacyShippingRateType rate) { return serviceOptions(scope, rate); });
        break;
    default: Rules::setFieldValue(edited, *named, std::move(text)); break;
    }
    store(edited);
}

void DraftDefaultsEditor::setBooleanFieldText(const QString& field, const QString& text)
{
    const bool on = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(text.toStdString());
    setFieldValue(field, on ? QStringLiteral("true") : QStringLiteral("false"));
}

void DraftDefaultsEditor::setInternationalShippingText(const QString& text)
{
    store(Rules::withInternationalShipping(
        productionDraftDefaults(), DraftFieldInputRules::normalizedDraftBooleanSelectionValue(text.toStdString())));
}

void DraftDefaultsEditor::setCoverageText(const QString& text)
{
    store(Rules::withLocationsText(productionDraftDefaults(), Rules::LocationList::shipTo, text.toStdString()));
}

void DraftDefaultsEditor::setExcludedLocationsText(const QString& text)
{
    store(Rules::withLocationsText(productionDraftDefaults(), Rules::LocationList::exclude, text.toStdString()));
}

void DraftDefaultsEditor::addServiceTo(bool international)
{
    addService(international ? Scope::international : Scope::domestic);
}

void DraftDefaultsEditor::openNoteLink(const QString& address)
{
    if (ProfileEbayConnectionRules::isAccountDataLink(address.toStdString()))
        sheet_.presentNestedEbayAccountDataSheet();
}

bool DraftDefaultsEditor::booleanFieldIsOn(const QString& storedText)
{
    return RunSetupFieldControlRules::booleanFieldIsOn(storedText.toStdString());
}

QString DraftDefaultsEditor::booleanFieldPressedValue(const QString& storedText)
{
    return QString::fromStdString(RunSetupFieldControlRules::booleanFieldPressedValue(storedText.toStdString()));
}

void DraftDefaultsEditor::addService(Scope scope) { store(Rules::withAddedService(productionDraftDefaults(), scope)); }

void DraftDefaultsEditor::removeService(Scope scope, int index)
{
    store(Rules::withRemovedService(productionDraftDefaults(), scope, index));
}

void DraftDefaultsEditor::moveService(Scope scope, int index, int direction)
{
    store(Rules::withMovedService(productionDraftDefaults(), scope, index, direction));
}

void DraftDefaultsEditor::setServiceSelection(Scope scope, int index, std::string_view text)
{
    const auto& rows = scope == Scope::domestic ? *domestic_ : *international_;
    store(Rules::withServiceSelection(productionDraftDefaults(), scope, index, text, rows.services()));
}

void DraftDefaultsEditor::setServiceFreeShipping(Scope scope, int index, bool freeShipping)
{
    store(Rules::withServiceFreeShipping(productionDraftDefaults(), scope, index, freeShipping));
}

void DraftDefaultsEditor::setServiceText(Scope scope, int index, LegacyShippingFieldEdits::ServiceTextField field,
                                         std::string_view text, bool /*sanitizeAsAmount*/)
{
    // The cards edit only the two amounts.
    store(Rules::withServiceAmount(productionDraftDefaults(), scope, index, field, text));
}

void DraftDefaultsEditor::setInternationalServiceLocationsText(int index, std::string_view text)
{
    store(Rules::withInternationalServiceLocationsText(productionDraftDefaults(), index, text));
}

void DraftDefaultsEditor::store(const EbayDraftDefaults& edited)
{
    const bool changedCopy = !(edited == productionDraftDefaults());
    sheet_.updateState(
        [&edited](ProfileSheetState& state) { draftDefaults(state, EbayEnvironment::production) = edited; });
    // An edit that changed nothing still re-reads, so a field shows the stored value again.
    if (!changedCopy) refresh();
}

std::vector<EbayShippingServiceSummary> DraftDefaultsEditor::serviceOptions(Scope scope,
                                                                            EbayLegacyShippingRateType rate) const
{
    return legacyShippingOptions_.services(scope, sheet_.draftDefaultsFrame()->frame().marketplaceID, rate);
}

QVariantMap DraftDefaultsEditor::computedFields() const
{
    const EbayDraftDefaults& defaults = productionDraftDefaults();
    const EbayDraftDefaultsFrameRules::Frame& frame = sheet_.draftDefaultsFrame()->frame();
    QVariantMap fields;
    fields[QStringLiteral("fulfillmentPolicyID")] = draftDefaultsPolicyState(defaults.fulfillmentPolicyID,
                                                                             frame.fulfillmentPolicies);
    fields[QStringLiteral("paymentPolicyID")] = draftDefaultsPolicyState(defaults.paymentPolicyID,
                                                                         frame.paymentPolicies);
    fields[QStringLiteral("returnPolicyID")] = draftDefaultsPolicyState(defaults.returnPolicyID, frame.returnPolicies);
    fields[QStringLiteral("legacyPostalCode")] = QVariantMap{
        {QStringLiteral("value"),
         draftDefaultsText(EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
             defaults.legacyPostalCode, EbayLegacyTradingFieldSanitizer::postalCodeMaxLength))},
        {QStringLiteral("placeholder"), QStringLiteral("ZIP or postal code")}};
    fields[QStringLiteral("legacyCountry")] = draftDefaultsSelectionState(
        defaults.legacyCountry, Rules::countrySelectionLabel(defaults.legacyCountry),
        Rules::countryPlaceholder(frame.defaultCountryCode), true);
    const auto picker = [&defaults](Field field, const std::vector<Rules::DraftDefaultsSelectionOption>& options) {
        const std::string& value = Rules::fieldValue(defaults, field);
        return draftDefaultsSelectionState(value, Rules::ebayDraftDefaultsSelectionLabel(value, options), "", true);
    };
    fields[QStringLiteral("legacyDispatchTimeMax")] = picker(Field::legacyDispatchTimeMax,
                                                             Rules::ebayLegacyDispatchTimeOptions());
    fields[QStringLiteral("legacyShippingRateType")] = picker(Field::legacyShippingRateType,
                                                              Rules::ebayLegacyShippingRateTypeOptions());
    fields[QStringLiteral("legacyReturnWindow")] = picker(Field::legacyReturnWindow,
                                                          Rules::ebayLegacyReturnWindowOptions());
    fields[QStringLiteral("legacyReturnShippingCostPayer")] = picker(Field::legacyReturnShippingCostPayer,
                                                                     Rules::ebayLegacyReturnShippingPayerOptions());
    fields[QStringLiteral("legacyReturnsAccepted")] = QVariantMap{
        {QStringLiteral("value"), draftDefaultsText(defaults.legacyReturnsAccepted)}};
    return fields;
}

QVariantMap DraftDefaultsEditor::computedOptions() const
{
    const EbayDraftDefaultsFrameRules::Frame& frame = sheet_.draftDefaultsFrame()->frame();
    return {
        {QStringLiteral("fulfillmentPolicyID"), draftDefaultsPolicyMaps(frame.fulfillmentPolicies)},
        {QStringLiteral("paymentPolicyID"), draftDefaultsPolicyMaps(frame.paymentPolicies)},
        {QStringLiteral("returnPolicyID"), draftDefaultsPolicyMaps(frame.returnPolicies)},
        {QStringLiteral("legacyCountry"), draftDefaultsCountryMaps()},
        {QStringLiteral("legacyDispatchTimeMax"), draftDefaultsOptionMaps(Rules::ebayLegacyDispatchTimeOptions())},
        {QStringLiteral("legacyShippingRateType"), draftDefaultsOptionMaps(Rules::ebayLegacyShippingRateTypeOptions())},
        {QStringLiteral("legacyReturnWindow"), draftDefaultsOptionMaps(Rules::ebayLegacyReturnWindowOptions())},
        {QStringLiteral("legacyReturnShippingCostPayer"),
         draftDefaultsOptionMaps(Rules::ebayLegacyReturnShippingPayerOptions())},
    };
}

void DraftDefaultsEditor::refresh()
{
    // From the copy itself: the frame follows the copy only after this editor heard of the change.
    const EbayLegacyShippingRateType rate = Rules::flatFieldsRateType(productionDraftDefaults());
    domestic_->setServices(serviceOptions(Scope::domestic, rate));
    international_->setServices(serviceOptions(Scope::international, rate));
    const auto details = Rules::editableLegacyShippingDetails(productionDraftDefaults());
    domestic_->refresh(details, rate);
    international_->refresh(details, rate);
    fields_ = computedFields();
    options_ = computedOptions();
    emit changed();
}

} // namespace quendral
