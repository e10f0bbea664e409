#include "QuendralMornex/DraftWorkingCopies/DraftFieldBinding.h"

#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyTradingFieldSanitizerDomain.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingFieldEdits.h"

namespace quendral {

namespace {

namespace Edits = LegacyShippingFieldEdits;

std::optional<DraftListingFieldRules::SnapshotTextField> boundSnapshotTextField(const std::string& key)
{
    static const std::map<std::string, DraftListingFieldRules::SnapshotTextField> fields = {
        {"title", &ListingEditorSnapshot::title},
        {"sku", &ListingEditorSnapshot::sku},
        {"listPrice", &ListingEditorSnapshot::listPrice},
        {"conditionDescription", &ListingEditorSnapshot::conditionDescription},
        {"description", &ListingEditorSnapshot::description},
    };
    const auto found = fields.find(key);
    if (found == fields.end()) return std::nullopt;
    return found->second;
}

Edits::ServiceTextField boundServiceTextField(const std::string& key)
{
    if (key == "cost") return Edits::ServiceTextField::cost;
    if (key == "additionalCost") return Edits::ServiceTextField::additionalCost;
    if (key == "packageType") return Edits::ServiceTextField::packageType;
    return Edits::ServiceTextField::serviceCode;
}

Edits::LocationList boundLocationList(const std::string& key)
{
    return key == "excludeShipToLocations" ? Edits::LocationList::exclude : Edits::LocationList::shipTo;
}

std::vector<std::string> standardStrings(const QStringList& list)
{
    std::vector<std::string> values;
    values.reserve(static_cast<std::size_t>(list.size()));
    for (const QString& item : list) values.push_back(item.toStdString());
    return values;
}

// The label listed beside a value, else the value itself.
DraftListingFieldRules::OptionLabel optionLabels(const std::vector<std::string>& values,
                                                 const std::vector<std::string>& labels)
{
    return [&values, &labels](std::string_view value) {
        for (std::size_t i = 0; i < values.size() && i < labels.size(); ++i) {
            if (values[i] == value) return labels[i];
        }
        return std::string(value);
    };
}

} // namespace

DraftFieldBinding::DraftFieldBinding(QObject* parent) : QObject(parent) {}

void DraftFieldBinding::setStore(AppStore* store)
{
    if (store_ == store) return;
    store_ = store;
    emit bindingChanged();
    refresh();
}

void DraftFieldBinding::setWorkingCopies(DraftWorkingCopies* copies)
{
    if (workingCopies_ == copies) return;
    if (workingCopies_) disconnect(workingCopies_, nullptr, this, nullptr);
    workingCopies_ = copies;
    if (workingCopies_) {
        connect(workingCopies_, &DraftWorkingCopies::workingCopyChanged, this,
                &DraftFieldBinding::noteWorkingCopyChange);
    }
    emit bindingChanged();
    refresh();
}

void DraftFieldBinding::setShippingOptions(LegacyShippingServiceChoices* options)
{
    if (shippingOptions_ == options) return;
    if (shippingOptions_) disconnect(shippingOptions_, nullptr, this, nullptr);
    shippingOptions_ = options;
    if (shippingOptions_) {
        connect(shippingOptions_, &LegacyShippingServiceChoices::catalogChanged, this, &DraftFieldBinding::refresh);
    }
    emit bindingChanged();
    refresh();
}

void DraftFieldBinding::setDraftID(const QString& id)
{
    if (draftIDText_ == id) return;
    draftIDText_ = id;
    draftID_ = Uuid::parse(id.toStdString());
    emit bindingChanged();
    refresh();
}

void DraftFieldBinding::setKind(Kind value) { assignParameter(kind_, value); }
void DraftFieldBinding::setFieldKey(const QString& value) { assignParameter(fieldKey_, value); }
void DraftFieldBinding::setMaxLength(int value) { assignParameter(maxLength_, value); }
void DraftFieldBinding::setDefaultValue(const QString& value) { assignParameter(defaultValue_, value); }
void DraftFieldBinding::setAllowedValues(const QStringList& value) { assignParameter(allowedValues_, value); }
void DraftFieldBinding::setAllowedLabels(const QStringList& value) { assignParameter(allowedLabels_, value); }
void DraftFieldBinding::setRequiresKnownValue(bool value) { assignParameter(requiresKnownValue_, value); }
void DraftFieldBinding::setMarketplaceID(const QString& value) { assignParameter(marketplaceID_, value); }
void DraftFieldBinding::setInputFilter(InputFilter value) { assignParameter(inputFilter_, value); }
void DraftFieldBinding::setMaxFractionDigits(int value) { assignParameter(maxFractionDigits_, value); }
void DraftFieldBinding::setInternational(bool value) { assignParameter(international_, value); }
void DraftFieldBinding::setIndex(int value) { assignParameter(index_, value); }

void DraftFieldBinding::noteWorkingCopyChange(const Uuid& draftID)
{
    if (draftID_ && *draftID_ == draftID) refresh();
}

void DraftFieldBinding::refresh()
{
    QVariant next = readValue();
    QString nextUnitLabel = readUnitLabel();
    const bool nextRefused = readIsRefused();
    QString nextRefusal = readRefusal();
    if (next == value_ && nextUnitLabel == unitLabel_ && nextRefused == isRefused_ && nextRefusal == refusal_) return;
    value_ = std::move(next);
    unitLabel_ = std::move(nextUnitLabel);
    isRefused_ = nextRefused;
    refusal_ = std::move(nextRefusal);
    emit valueChanged();
}

bool DraftFieldBinding::readIsRefused() const
{
    if (!workingCopies_ || !draftID_) return false;
    if (kind_ == Kind::PackageDimension)
        return DraftPackageFieldRules::isRefusedPackageDimension(workingSnapshot(), fieldKey_.toStdString());
    if (kind_ != Kind::PackageWeightPrimary && kind_ != Kind::PackageWeightSecondary) return false;
    return DraftPackageFieldRules::savedDraftPackageWeightComponents(workingSnapshot(), marketplaceID_.toStdString())
        .refused;
}

QString DraftFieldBinding::readRefusal() const
{
    if (!workingCopies_ || !draftID_) return {};
    if (kind_ == Kind::PackageDimension)
        return QString::fromStdString(DraftPackageFieldRules::packageDimensionsRefusal(workingSnapshot()));
    if (kind_ != Kind::PackageWeightPrimary && kind_ != Kind::PackageWeightSecondary) return {};
    return QString::fromStdString(DraftPackageFieldRules::packageWeightRefusal(workingSnapshot()));
}

QString DraftFieldBinding::readUnitLabel() const
{
    if (kind_ != Kind::PackageWeightPrimary && kind_ != Kind::PackageWeightSecondary &&
        kind_ != Kind::PackageDimension) {
        return {};
    }
    // Without a draft the boxes are empty, and speak the marketplace's units.
    const ListingEditorSnapshot snapshot = workingCopies_ && draftID_ ? workingSnapshot() : ListingEditorSnapshot{};
    const std::string marketplace = marketplaceID_.toStdString();
    if (kind_ == Kind::PackageDimension) {
        return QString::fromStdString(
            DraftPackageFieldRules::packageDimensionBoxDesignation(snapshot, marketplace).label);
    }
    const auto labels = DraftPackageFieldRules::packageWeightBoxDesignation(snapshot, marketplace);
    return QString::fromStdString(kind_ == Kind::PackageWeightPrimary ? labels.primary : labels.secondary);
}

void DraftFieldBinding::setValue(const QVariant& value)
{
    if (!workingCopies_ || !draftID_) return;
    writeValue(value);
    // The working copies announce a change only when something changed; the
    // control still shows the cleaned value of what it was given.
    refresh();
}

QString DraftFieldBinding::filtered(const QString& text) const
{
    const std::string typed = text.toStdString();
    switch (inputFilter_) {
    case InputFilter::None: return text;
    case InputFilter::Decimal:
        return QString::fromStdString(DraftFieldInputRules::sanitizedMeasurementInput(typed, maxFractionDigits_));
    case InputFilter::WholeNumber:
        return QString::fromStdString(DraftFieldInputRules::sanitizedWholeNumberInput(typed));
    case InputFilter::Money: return QString::fromStdString(DraftFieldInputRules::sanitizedDraftMoneyFieldInput(typed));
    case InputFilter::PostalCode:
        return QString::fromStdString(EbayLegacyTradingFieldSanitizer::sanitizedPostalCode(
            typed, maxLength_ > 0 ? static_cast<std::size_t>(maxLength_)
                                  : EbayLegacyTradingFieldSanitizer::postalCodeMaxLength));
    }
    return text;
}

QString DraftFieldBinding::keystrokeText(const QString& typed) const
{
    const bool isAmount = inputFilter_ == InputFilter::Decimal || inputFilter_ == InputFilter::Money ||
                          kind_ == Kind::PackageWeightPrimary || kind_ == Kind::PackageWeightSecondary ||
                          kind_ == Kind::PackageDimension;
    if (isAmount) return QString::fromStdString(DraftFieldInputRules::typedAmountKeystrokeText(typed.toStdString()));
    return filtered(typed);
}

std::vector<EbayPolicySummary> DraftFieldBinding::boundPolicies() const
{
    if (!store_) return {};
    const auto account = store_->cachedEbayAccountData(store_->profile().effectiveEbayEnvironment());
    if (!account) return {};
    namespace Key = EbayDraftPublishFieldKey;
    const std::string key = fieldKey_.toStdString();
    if (key == Key::paymentPolicyID) return account->policies.paymentPolicies;
    if (key == Key::returnPolicyID) return account->policies.returnPolicies;
    return account->policies.fulfillmentPolicies;
}

std::vector<EbayShippingServiceSummary> DraftFieldBinding::serviceOptions(const Details& details) const
{
    if (!shippingOptions_) return {};
    const EbayLegacyShippingTypeConfiguration rates = EbayLegacyShippingTypeResolver::configuration(
        details.shippingType, details.hasInternationalShipping());
    return shippingOptions_->services(scope(), marketplaceID_.toStdString(),
                                      international_ ? rates.internationalRateType.value_or(rates.domesticRateType)
                                                     : rates.domesticRateType);
}

ListingEditorSnapshot DraftFieldBinding::workingSnapshot() const
{
    // Without a stored draft or a run row the working copy starts empty.
    return workingCopies_->savedDraftSnapshot(*draftID_, ListingEditorSnapshot{});
}

ActiveLegacyShippingServiceScope DraftFieldBinding::scope() const
{
    return international_ ? ActiveLegacyShippingServiceScope::international
                          : ActiveLegacyShippingServiceScope::domestic;
}

std::optional<TradingShippingDetailsSnapshot> DraftFieldBinding::currentLegacyDetails() const
{
    return workingCopies_->savedDraftLegacyShippingDetails(*draftID_, ListingEditorSnapshot{});
}

TradingShippingDetailsSnapshot DraftFieldBinding::editableLegacyDetails() const
{
    return LegacyShippingWorkingDetails::editableLegacyShippingDetails(workingSnapshot(), currentLegacyDetails());
}

TradingShippingDetailsSnapshot DraftFieldBinding::startingLegacyDetails() const
{
    const ListingEditorSnapshot snapshot = workingSnapshot();
    return Edits::startingDetails(
        currentLegacyDetails(),
        LegacyShippingWorkingDetails::synchronizedLegacyShippingDetails(
            snapshot, workingCopies_->resolvedDraftPublishStructureMode(snapshot), std::nullopt));
}

void DraftFieldBinding::storeLegacyDetails(const Details& details, bool withSnapshot)
{
    const std::optional<Details> normalized = details.normalizedLegacyShippingDetails();
    if (!withSnapshot) {
        workingCopies_->setSavedDraftWorkingLegacyShippingDetailsOnly(*draftID_, normalized, true);
        return;
    }
    ListingEditorSnapshot snapshot = workingSnapshot();
    LegacyShippingWorkingDetails::mirrorPrimaryDomesticLegacyShippingFields(normalized, snapshot);
    workingCopies_->setSavedDraftWorkingLegacyShippingDetailsOnly(*draftID_, normalized, false);
    workingCopies_->setSavedDraftWorkingSnapshot(*draftID_, snapshot, ListingEditorSnapshot{});
}

QVariant DraftFieldBinding::readValue() const
{
    const bool isYesNo = kind_ == Kind::YesNoField || kind_ == Kind::InternationalShipping ||
                         kind_ == Kind::LegacyServiceFreeShipping;
    if (!workingCopies_ || !draftID_) return isYesNo ? QVariant(false) : QVariant(QString());

    const std::string key = fieldKey_.toStdString();
    const ListingEditorSnapshot snapshot = workingSnapshot();
    const auto text = [](const std::string& value) { return QVariant(QString::fromStdString(value)); };
    switch (kind_) {
    case Kind::SnapshotText: {
        const auto field = boundSnapshotTextField(key);
        return field ? QVariant(filtered(QString::fromStdString(snapshot.*(*field)))) : QVariant(QString());
    }
    case Kind::ItemSpecific:
        return QVariant(filtered(QString::fromStdString(DraftListingFieldRules::aspectFieldValue(snapshot, key))));
    case Kind::Identifier: return text(DraftListingFieldRules::identifierFieldValue(snapshot, key));
    case Kind::Condition: {
        const DraftCategoryEditMetadata metadata = store_ ? store_->draftCategoryEditMetadata(snapshot.categoryID)
                                                          : DraftCategoryEditMetadata{};
        return text(DraftListingFieldRules::conditionValue(snapshot, metadata));
    }
    case Kind::PublishField:
        return QVariant(filtered(QString::fromStdString(
            DraftListingFieldRules::publishFieldValue(snapshot, key, defaultValue_.toStdString()))));
    case Kind::YesNoField:
        return QVariant(DraftListingFieldRules::booleanFieldValue(
            snapshot, key, DraftFieldInputRules::normalizedDraftBooleanSelectionValue(defaultValue_.toStdString())));
    case Kind::OptionField: {
        const std::vector<std::string> values = standardStrings(allowedValues_);
        const std::vector<std::string> labels = standardStrings(allowedLabels_);
        return text(DraftListingFieldRules::mappedOptionLabel(snapshot, key, defaultValue_.toStdString(), values,
                                                              optionLabels(values, labels)));
    }
    case Kind::PolicyField: {
        const std::vector<EbayPolicySummary> policies = boundPolicies();
        return text(DraftListingFieldRules::policyLabel(snapshot, key, defaultValue_.toStdString(), policies));
    }
    case Kind::PackageWeightPrimary:
        return text(
            DraftPackageFieldRules::savedDraftPackageWeightComponents(snapshot, marketplaceID_.toStdString()).primary);
    case Kind::PackageWeightSecondary:
        return text(DraftPackageFieldRules::savedDraftPackageWeightComponents(snapshot, marketplaceID_.toStdString())
                        .secondary);
    case Kind::PackageDimension: return text(DraftPackageFieldRules::packageDimensionValue(snapshot, key));
    case Kind::InternationalShipping: return QVariant(Edits::internationalShippingEnabled(currentLegacyDetails()));
    case Kind::LegacyLocations: return text(Edits::locationsText(currentLegacyDetails(), boundLocationList(key)));
    case Kind::LegacyRateType: return text(Edits::rateTypeLabel(editableLegacyDetails(), scope()));
    case Kind::LegacyServiceText:
        return text(Edits::serviceText(editableLegacyDetails(), scope(), index_, boundServiceTextField(key)));
    case Kind::LegacyServiceSelection: {
        const Details details = editableLegacyDetails();
        const auto options = serviceOptions(details);
        return text(Edits::serviceSelectionLabel(details, scope(), index_, options));
    }
    case Kind::LegacyServiceFreeShipping:
        return QVariant(Edits::serviceFreeShipping(editableLegacyDetails(), scope(), index_));
    case Kind::LegacyServiceLocations:
        return text(Edits::serviceLocationsText(editableLegacyDetails(), scope(), index_));
    }
    return QVariant(QString());
}

void DraftFieldBinding::writeValue(const QVariant& value)
{
    const std::string key = fieldKey_.toStdString();
    const std::string typed = value.toString().toStdString();
    const std::string filteredText = filtered(value.toString()).toStdString();
    const Uuid& id = *draftID_;
    const auto editSnapshot = [&](const std::function<void(ListingEditorSnapshot&)>& change) {
        workingCopies_->editSavedDraftWorkingSnapshot(id, ListingEditorSnapshot{}, change);
    };
    switch (kind_) {
    case Kind::SnapshotText:
        if (const auto field = boundSnapshotTextField(key)) {
            editSnapshot([&](ListingEditorSnapshot& snapshot) {
                DraftListingFieldRules::setSnapshotText(snapshot, *field, filteredText);
            });
        }
        return;
    case Kind::ItemSpecific:
        return editSnapshot([&](ListingEditorSnapshot& snapshot) {
            DraftListingFieldRules::setAspectFieldValue(snapshot, key, filteredText);
        });
    case Kind::Identifier:
        return editSnapshot([&](ListingEditorSnapshot& snapshot) {
            DraftListingFieldRules::setIdentifierFieldValue(snapshot, key, typed);
        });
    case Kind::Condition:
        return editSnapshot(
            [&](ListingEditorSnapshot& snapshot) { DraftListingFieldRules::setConditionValue(snapshot, typed); });
    case Kind::PublishField:
        return editSnapshot([&](ListingEditorSnapshot& snapshot) {
            DraftListingFieldRules::setPublishFieldValue(snapshot, key, filteredText);
        });
    case Kind::YesNoField:
        return editSnapshot([&](ListingEditorSnapshot& snapshot) {
            DraftListingFieldRules::setBooleanFieldValue(snapshot, key, value.toBool());
        });
    case Kind::OptionField: {
        const std::vector<std::string> values = standardStrings(allowedValues_);
        const std::vector<std::string> labels = standardStrings(allowedLabels_);
        return editSnapshot([&](ListingEditorSnapshot& snapshot) {
            DraftListingFieldRules::setMappedOption(snapshot, key, typed, values, requiresKnownValue_,
                                                    optionLabels(values, labels));
        });
    }
    case Kind::PolicyField: {
        const std::vector<EbayPolicySummary> policies = boundPolicies();
        return editSnapshot([&](ListingEditorSnapshot& snapshot) {
            DraftListingFieldRules::setPolicy(snapshot, key, typed, policies, requiresKnownValue_);
        });
    }
    case Kind::PackageWeightPrimary:
    case Kind::PackageWeightSecondary:
        return editSnapshot([&](ListingEditorSnapshot& snapshot) {
            DraftPackageFieldRules::setPackageWeightBoxText(snapshot,
                                                            kind_ == Kind::PackageWeightPrimary
                                                                ? DraftPackageFieldRules::WeightBox::primary
                                                                : DraftPackageFieldRules::WeightBox::secondary,
                                                            typed, marketplaceID_.toStdString());
        });
    case Kind::PackageDimension:
        return editSnapshot([&](ListingEditorSnapshot& snapshot) {
            DraftPackageFieldRules::setPackageDimensionValue(snapshot, key, typed, marketplaceID_.toStdString());
        });
    case Kind::InternationalShipping:
        return storeLegacyDetails(Edits::withInternationalShipping(startingLegacyDetails(), value.toBool()), false);
    case Kind::LegacyLocations:
        return storeLegacyDetails(Edits::withLocationsText(startingLegacyDetails(), boundLocationList(key), typed),
                                  false);
    case Kind::LegacyRateType: {
        const EbayLegacyShippingRateType rate = Edits::rateTypeFromText(typed);
        const auto options = shippingOptions_ ? shippingOptions_->services(scope(), marketplaceID_.toStdString(), rate)
                                              : std::vector<EbayShippingServiceSummary>{};
        return storeLegacyDetails(Edits::withRateType(editableLegacyDetails(), scope(), rate, options),
                                  Edits::storesWithSnapshot(scope()));
    }
    case Kind::LegacyServiceText: {
        const bool isAmount = inputFilter_ == InputFilter::Money || inputFilter_ == InputFilter::Decimal;
        return storeLegacyDetails(Edits::withServiceText(editableLegacyDetails(), scope(), index_,
                                                         boundServiceTextField(key), typed, isAmount),
                                  Edits::storesWithSnapshot(scope()));
    }
    case Kind::LegacyServiceSelection: {
        const Details details = editableLegacyDetails();
        const auto options = serviceOptions(details);
        return storeLegacyDetails(Edits::withServiceSelection(details, scope(), index_, typed, options),
                                  Edits::storesWithSnapshot(scope()));
    }
    case Kind::LegacyServiceFreeShipping:
        return storeLegacyDetails(
            Edits::withServiceFreeShipping(editableLegacyDetails(), scope(), index_, value.toBool()),
            Edits::storesWithSnapshot(scope()));
    case Kind::LegacyServiceLocations:
        return storeLegacyDetails(Edits::withServiceLocationsText(editableLegacyDetails(), scope(), index_, typed),
                                  Edits::storesWithSnapshot(scope()));
    }
}

void DraftFieldBinding::addService()
{
    if (!workingCopies_ || !draftID_) return;
    storeLegacyDetails(Edits::withAddedService(editableLegacyDetails(), scope()), Edits::storesWithSnapshot(scope()));
}

void DraftFieldBinding::removeService(int index)
{
    if (!workingCopies_ || !draftID_) return;
    storeLegacyDetails(Edits::withRemovedService(editableLegacyDetails(), scope(), index),
                       Edits::storesWithSnapshot(scope()));
}

void DraftFieldBinding::moveService(int index, int direction)
{
    if (!workingCopies_ || !draftID_) return;
    storeLegacyDetails(Edits::withMovedService(editableLegacyDetails(), scope(), index, direction),
                       Edits::storesWithSnapshot(scope()));
}

QStringList DraftFieldBinding::destinationMessages() const
{
    if (!workingCopies_ || !draftID_) return {};
    const Details details = editableLegacyDetails();
    const auto& rows = LegacyShippingWorkingDetails::services(details, scope());
    if (index_ < 0 || static_cast<std::size_t>(index_) >= rows.size()) return {};
    QStringList messages;
    for (const std::string& message : LegacyShippingWorkingDetails::legacyShippingServiceDestinationValidationMessages(
             rows[static_cast<std::size_t>(index_)], details.shipToLocations, scope())) {
        messages << QString::fromStdString(message);
    }
    return messages;
}

int DraftFieldBinding::serviceCount() const
{
    if (!workingCopies_ || !draftID_) return 0;
    return static_cast<int>(LegacyShippingWorkingDetails::services(editableLegacyDetails(), scope()).size());
}

} // namespace quendral
