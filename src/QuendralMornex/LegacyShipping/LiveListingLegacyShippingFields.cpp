/*
 * Gives QML the location, handling time and package fields of a live listing's legacy shipping
 * section. No field value is cached: each getter takes the section's current working snapshot and
 * has the shared draft field rules format it. Setters run through edit(), which changes a copy of
 * that snapshot, writes it under the session's draft id and then notifies the section. The
 * section's changed signal is passed on as this object's own, so bindings read the fields again.
 */
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingFields.h"

#include <array>
#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"

namespace quendral {

namespace {

namespace Key = EbayDraftPublishFieldKey;

// Pairs a stored value with its label, in picker order. Both directions and the label list are
// driven by this table, so a new choice needs only a new entry and a larger array size; a size
// larger than the entries would add an empty choice.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> handlingTimeOptions{{
    {"0", "Same business day"},
    {"1", "1 business day"},
    {"2", "2 business days"},
    {"3", "3 business days"},
}};

std::vector<std::string> handlingTimeValues()
{
    std::vector<std::string> values;
    for (const auto& [value, label] : handlingTimeOptions) values.emplace_back(value);
    return values;
}

// A value outside the table is shown as it is: "2" gives "2 business days", while "5" gives "5".
std::string handlingTimeOptionLabel(std::string_view value)
{
    for (const auto& [optionValue, label] : handlingTimeOptions) {
        if (optionValue == value) return std::string(label);
    }
    return std::string(value);
}

// Built from the same option list as countryLabels(), so the codes that can be matched and the
// labels on offer stay in step.
std::vector<std::string> countryCodes()
{
    std::vector<std::string> codes;
    for (const EbayCountryOption& option : EbayCountryResolver::supportedOptions()) codes.push_back(option.code);
    return codes;
}

std::string countryOptionLabel(std::string_view code) { return EbayCountryResolver::displayName(code); }

QString qText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

LiveListingLegacyShippingFields::LiveListingLegacyShippingFields(
    LiveListingLegacyShippingSection& section, LiveListingLegacyShippingSection::WorkingSnapshots workingSnapshots,
    QObject* parent)
    : QObject(parent), section_(section), workingSnapshots_(std::move(workingSnapshots))
{
    // Signal to signal: whatever makes the section report a change also makes every field here
    // re-read, whether or not the change began in this object.
    connect(&section_, &LiveListingLegacyShippingSection::changed, this, &LiveListingLegacyShippingFields::changed);
}

ListingEditorSnapshot LiveListingLegacyShippingFields::snapshot() const { return section_.workingSnapshot(); }

// The single write path of all setters. The change runs before this returns, which is why the
// setters' lambdas can capture their arguments by reference.
void LiveListingLegacyShippingFields::edit(const std::function<void(ListingEditorSnapshot&)>& change)
{
    const auto& session = section_.session();
    // With no edit session there is no draft id to write under, so the edit is dropped.
    if (!session) return;
    // The change works in place on a second copy, which keeps the unchanged snapshot available as
    // the fallback that write() takes beside the new one.
    const ListingEditorSnapshot fallback = section_.workingSnapshot();
    ListingEditorSnapshot working = fallback;
    change(working);
    workingSnapshots_.write(session->draftID, working, fallback);
    // Must follow the write: listeners re-read the working snapshot and would otherwise still find
    // the old values.
    section_.noteWorkingSnapshotChanged(session->draftID);
}

QString LiveListingLegacyShippingFields::locationName() const
{
    return qText(DraftListingFieldRules::publishFieldValue(snapshot(), Key::legacyLocationName, ""));
}

void LiveListingLegacyShippingFields::setLocationName(const QString& text)
{
    edit([&](ListingEditorSnapshot& s) {
        DraftListingFieldRules::setPublishFieldValue(s, Key::legacyLocationName, text.toStdString());
    });
}

QString LiveListingLegacyShippingFields::postalCode() const
{
    // Cleaned on reading as well as on writing, so a postal code that reached the snapshot by
    // another path appears in the form this box would have stored.
    return qText(EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
        DraftListingFieldRules::publishFieldValue(snapshot(), Key::legacyPostalCode, ""),
        EbayLegacyTradingFieldSanitizer::postalCodeMaxLength));
}

void LiveListingLegacyShippingFields::setPostalCode(const QString& text)
{
    edit([&](ListingEditorSnapshot& s) {
        DraftListingFieldRules::setPublishFieldValue(
            s, Key::legacyPostalCode,
            EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(text.toStdString(),
                                                                 EbayLegacyTradingFieldSanitizer::postalCodeMaxLength));
    });
}

QString LiveListingLegacyShippingFields::countryLabel() const
{
    // The snapshot holds a country code while the picker shows a name; the code list and the label
    // function let the rules translate between them.
    return qText(DraftListingFieldRules::mappedOptionLabel(snapshot(), Key::legacyCountry, "", countryCodes(),
                                                           countryOptionLabel));
}

void LiveListingLegacyShippingFields::setCountryLabel(const QString& text)
{
    edit([&](ListingEditorSnapshot& s) {
        // Takes the shown name, not the code. Codes and label function must match those in
        // countryLabel(), or a picked name would not read back as the same choice.
        DraftListingFieldRules::setMappedOption(s, Key::legacyCountry, text.toStdString(), countryCodes(), false,
                                                countryOptionLabel);
    });
}

QStringList LiveListingLegacyShippingFields::countryLabels()
{
    QStringList labels;
    for (const EbayCountryOption& option : EbayCountryResolver::supportedOptions()) labels << qText(option.displayName);
    return labels;
}

QString LiveListingLegacyShippingFields::handlingTimeLabel() const
{
    return qText(DraftListingFieldRules::mappedOptionLabel(snapshot(), Key::legacyDispatchTimeMax, "",
                                                           handlingTimeValues(), handlingTimeOptionLabel));
}

void LiveListingLegacyShippingFields::setHandlingTimeLabel(const QString& text)
{
    edit([&](ListingEditorSnapshot& s) {
        // Works like the country picker: for "2 business days" the rules get the values "0" to "3"
        // and the function that labels them, which pairs this text with "2".
        DraftListingFieldRules::setMappedOption(s, Key::legacyDispatchTimeMax, text.toStdString(), handlingTimeValues(),
                                                false, handlingTimeOptionLabel);
    });
}

QStringList LiveListingLegacyShippingFields::handlingTimeLabels()
{
    QStringList labels;
    for (const auto& [value, label] : handlingTimeOptions)
        labels << QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    return labels;
}

QString LiveListingLegacyShippingFields::weightPrimary() const
{
    // Both weight boxes and the refused flag come from this same split of the saved weight, taken
    // with the section's marketplace, so they agree with one another for a given snapshot.
    return qText(
        DraftPackageFieldRules::savedDraftPackageWeightComponents(snapshot(), section_.marketplaceID()).primary);
}

bool LiveListingLegacyShippingFields::weightIsRefused() const
{
    return DraftPackageFieldRules::savedDraftPackageWeightComponents(snapshot(), section_.marketplaceID()).refused;
}

QString LiveListingLegacyShippingFields::weightRefusal() const
{
    // Unlike the split itself, the message depends on the snapshot alone and takes no marketplace.
    return qText(DraftPackageFieldRules::packageWeightRefusal(snapshot()));
}

void LiveListingLegacyShippingFields::setWeightPrimary(const QString& text)
{
    edit([&](ListingEditorSnapshot& s) {
        // Only the edited box's text is passed; the enum says which box it is, and the working
        // copy still carries the weight saved so far. The marketplace is the one used for reading
        // and labelling the boxes, so the text is taken in the terms the user sees.
        DraftPackageFieldRules::setPackageWeightBoxText(s, DraftPackageFieldRules::WeightBox::primary,
                                                        text.toStdString(), section_.marketplaceID());
    });
}

QString LiveListingLegacyShippingFields::weightSecondary() const
{
    return qText(
        DraftPackageFieldRules::savedDraftPackageWeightComponents(snapshot(), section_.marketplaceID()).secondary);
}

void LiveListingLegacyShippingFields::setWeightSecondary(const QString& text)
{
    edit([&](ListingEditorSnapshot& s) {
        DraftPackageFieldRules::setPackageWeightBoxText(s, DraftPackageFieldRules::WeightBox::secondary,
                                                        text.toStdString(), section_.marketplaceID());
    });
}

QString LiveListingLegacyShippingFields::weightPrimaryLabel() const
{
    // The designation depends on the snapshot as well as the marketplace, so an edit can change
    // the box labels too; bindings must not treat them as constant.
    return qText(DraftPackageFieldRules::packageWeightBoxDesignation(snapshot(), section_.marketplaceID()).primary);
}

QString LiveListingLegacyShippingFields::weightSecondaryLabel() const
{
    return qText(DraftPackageFieldRules::packageWeightBoxDesignation(snapshot(), section_.marketplaceID()).secondary);
}

QString LiveListingLegacyShippingFields::dimensionLabel() const
{
    return qText(DraftPackageFieldRules::packageDimensionBoxDesignation(snapshot(), section_.marketplaceID()).label);
}

QString LiveListingLegacyShippingFields::dimension(std::string_view key) const
{
    return qText(DraftPackageFieldRules::packageDimensionValue(snapshot(), key));
}

// Shared by the three side setters, which differ only in their key. Writing takes the marketplace
// into account, whereas dimension() reads the value by key alone.
void LiveListingLegacyShippingFields::setDimension(std::string_view key, const QString& text)
{
    edit([&](ListingEditorSnapshot& s) {
        DraftPackageFieldRules::setPackageDimensionValue(s, key, text.toStdString(), section_.marketplaceID());
    });
}

QString LiveListingLegacyShippingFields::dimensionLength() const { return dimension(Key::packageDimensionLength); }
bool LiveListingLegacyShippingFields::dimensionLengthIsRefused() const
{
    // Refusal is asked per side, so one box can be marked while the other two stay normal;
    // dimensionsRefusal() supplies a single text for all three.
    return DraftPackageFieldRules::isRefusedPackageDimension(snapshot(), Key::packageDimensionLength);
}
bool LiveListingLegacyShippingFields::dimensionWidthIsRefused() const
{
    return DraftPackageFieldRules::isRefusedPackageDimension(snapshot(), Key::packageDimensionWidth);
}
bool LiveListingLegacyShippingFields::dimensionHeightIsRefused() const
{
    return DraftPackageFieldRules::isRefusedPackageDimension(snapshot(), Key::packageDimensionHeight);
}
QString LiveListingLegacyShippingFields::dimensionsRefusal() const
{
    return qText(DraftPackageFieldRules::packageDimensionsRefusal(snapshot()));
}
void LiveListingLegacyShippingFields::setDimensionLength(const QString& text)
{
    setDimension(Key::packageDimensionLength, text);
}
QString LiveListingLegacyShippingFields::dimensionWidth() const { return dimension(Key::packageDimensionWidth); }
void LiveListingLegacyShippingFields::setDimensionWidth(const QString& text)
{
    setDimension(Key::packageDimensionWidth, text);
}
QString LiveListingLegacyShippingFields::dimensionHeight() const { return dimension(Key::packageDimensionHeight); }
void LiveListingLegacyShippingFields::setDimensionHeight(const QString& text)
{
    setDimension(Key::packageDimensionHeight, text);
}

bool LiveListingLegacyShippingFields::irregularPackage() const
{
    // The last argument is the default, so a listing without this flag reads as a regular package.
    return DraftListingFieldRules::booleanFieldValue(snapshot(), Key::irregularPackage, false);
}

void LiveListingLegacyShippingFields::setIrregularPackage(bool irregular)
{
    edit([&](ListingEditorSnapshot& s) {
        // Clearing the box also goes through the rules with false, so turning the flag off is
        // written like any other edit.
        DraftListingFieldRules::setBooleanFieldValue(s, Key::irregularPackage, irregular);
    });
}

} // namespace quendral
