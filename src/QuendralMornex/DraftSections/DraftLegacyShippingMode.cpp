#include "QuendralMornex/DraftSections/DraftLegacyShippingMode.h"

#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftSections/DraftShippingSection.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

namespace {

namespace Rules = DraftLegacyShippingSectionRules;
using Binding = DraftFieldBinding;
using Scope = ActiveLegacyShippingServiceScope;

Rules::FieldRow legacyModeFieldRow(DraftLegacyShippingMode::Row row)
{
    switch (row) {
    case DraftLegacyShippingMode::Row::ItemLocation: return Rules::FieldRow::itemLocation;
    case DraftLegacyShippingMode::Row::PostalCode: return Rules::FieldRow::postalCode;
    case DraftLegacyShippingMode::Row::Country: return Rules::FieldRow::country;
    case DraftLegacyShippingMode::Row::HandlingTime: return Rules::FieldRow::handlingTime;
    case DraftLegacyShippingMode::Row::ReturnWindow: return Rules::FieldRow::returnWindow;
    case DraftLegacyShippingMode::Row::ReturnShippingPaidBy: return Rules::FieldRow::returnShippingPaidBy;
    }
    return Rules::FieldRow::itemLocation;
}

QStringList legacyModeStringList(const std::vector<std::string>& values)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(values.size()));
    for (const std::string& value : values) list << QString::fromStdString(value);
    return list;
}

void prepareLegacyModeBinding(Binding& binding, Binding::Kind kind, const QString& fieldKey, bool international)
{
    binding.setKind(kind);
    binding.setFieldKey(fieldKey);
    binding.setInternational(international);
}

} // namespace

DraftLegacyShippingMode::DraftLegacyShippingMode(DraftShippingSection& section, AppStore& store,
                                                 DraftWorkingCopies& workingCopies, QObject* parent)
    : QObject(parent),
      section_(section),
      workingCopies_(workingCopies),
      options_(store),
      domesticRateType_(this),
      internationalRateType_(this),
      internationalShipping_(this),
      coverage_(this),
      exclusions_(this)
{
    prepareLegacyModeBinding(domesticRateType_, Binding::Kind::LegacyRateType, {}, false);
    prepareLegacyModeBinding(internationalRateType_, Binding::Kind::LegacyRateType, {}, true);
    prepareLegacyModeBinding(internationalShipping_, Binding::Kind::InternationalShipping, {}, true);
    prepareLegacyModeBinding(coverage_, Binding::Kind::LegacyLocations, QStringLiteral("shipToLocations"), true);
    prepareLegacyModeBinding(exclusions_, Binding::Kind::LegacyLocations, QStringLiteral("excludeShipToLocations"),
                             true);
    for (Binding* binding :
         {&domesticRateType_, &internationalRateType_, &internationalShipping_, &coverage_, &exclusions_}) {
        binding->setWorkingCopies(&workingCopies_);
        binding->setShippingOptions(&options_);
    }
    // The section announces every write to its draft, a new catalog and another draft.
    connect(&section_, &DraftShippingSection::changed, this, &DraftLegacyShippingMode::follow);
    follow();
}

DraftLegacyShippingMode::~DraftLegacyShippingMode() = default;

std::optional<Uuid> DraftLegacyShippingMode::openDraftID() const
{
    const auto& opening = section_.opening();
    if (!opening) return std::nullopt;
    return opening->draftID;
}

ListingEditorSnapshot DraftLegacyShippingMode::fallback() const
{
    const auto& opening = section_.opening();
    return opening ? opening->snapshot : ListingEditorSnapshot{};
}

void DraftLegacyShippingMode::follow()
{
    const auto& opening = section_.opening();
    const QString draftID = opening ? QString::fromStdString(opening->draftID.uuidString()) : QString();
    const QString marketplaceID = opening ? QString::fromStdString(opening->marketplaceID) : QString();
    if (draftID != draftIDText_ || marketplaceID != marketplaceID_) {
        draftIDText_ = draftID;
        marketplaceID_ = marketplaceID;
        rebuild();
        return;
    }
    noteChange();
}

void DraftLegacyShippingMode::rebuild()
{
    for (Binding* binding :
         {&domesticRateType_, &internationalRateType_, &internationalShipping_, &coverage_, &exclusions_}) {
        binding->setDraftID(draftIDText_);
        binding->setMarketplaceID(marketplaceID_);
    }
    rows_.reset();
    if (const std::optional<Uuid> id = openDraftID()) {
        rows_ = std::make_unique<LegacyShippingServiceRowLists<SavedDraftLegacyShippingServiceRows>>(
            SavedDraftLegacyShippingServiceRows(
                SavedDraftLegacyShippingServiceRows::workingCopyOf(workingCopies_, *id, fallback()),
                section_.workingSnapshot()),
            draftIDText_);
    }
    emit draftChanged();
    noteChange();
}

void DraftLegacyShippingMode::noteChange()
{
    followRows();
    ++revision_;
    emit changed();
}

void DraftLegacyShippingMode::followRows()
{
    if (!rows_) return;
    // The rows ask for the additional cost by the quantity the seller sees now.
    rows_->source().setRowSnapshot(section_.workingSnapshot());
    const auto rates = presentation().rates;
    const std::string marketplace = marketplaceID_.toStdString();
    rows_->follow([&](Scope scope) {
        const EbayLegacyShippingRateType rate = scope == Scope::international
                                                    ? rates.internationalRateType.value_or(rates.domesticRateType)
                                                    : rates.domesticRateType;
        return LegacyShippingServiceRowLists<SavedDraftLegacyShippingServiceRows>::ListSetting{
            .serviceOptions = options_.services(scope, marketplace, rate), .rateType = rate};
    });
}

TradingShippingDetailsSnapshot DraftLegacyShippingMode::editableDetails() const
{
    return section_.editableLegacyDetails();
}

Rules::StackPresentation DraftLegacyShippingMode::presentation() const
{
    return Rules::stackPresentation(section_.workingSnapshot(), editableDetails());
}

void DraftLegacyShippingMode::editSnapshot(const std::function<void(ListingEditorSnapshot&)>& change)
{
    const std::optional<Uuid> id = openDraftID();
    if (!id) return;
    workingCopies_.editSavedDraftWorkingSnapshot(*id, fallback(), change);
}

// --- Field rows -----------------------------------------------------------------------------

std::string DraftLegacyShippingMode::fieldText(Row row) const
{
    return Rules::fieldRowText(section_.workingSnapshot(), legacyModeFieldRow(row));
}

void DraftLegacyShippingMode::setFieldText(Row row, std::string_view text)
{
    editSnapshot(
        [&](ListingEditorSnapshot& snapshot) { Rules::setFieldRowText(snapshot, legacyModeFieldRow(row), text); });
}

QVariantMap DraftLegacyShippingMode::rowArguments(Row row)
{
    const Rules::FieldRowArguments arguments = Rules::fieldRowArguments(legacyModeFieldRow(row));
    return {
        {QStringLiteral("fieldName"), QString::fromStdString(arguments.fieldName)},
        {QStringLiteral("placeholder"), QString::fromStdString(arguments.placeholder)},
        {QStringLiteral("labels"), legacyModeStringList(arguments.optionLabels)},
        {QStringLiteral("showClearButton"), arguments.showClearButton},
        {QStringLiteral("maxLength"), arguments.maxLength.value_or(0)},
    };
}

QString DraftLegacyShippingMode::rowText(Row row, int) const { return QString::fromStdString(fieldText(row)); }

void DraftLegacyShippingMode::setRowText(Row row, const QString& text) { setFieldText(row, text.toStdString()); }

// --- The legacy details ---------------------------------------------------------------------

QStringList DraftLegacyShippingMode::rateTypeLabels()
{
    QStringList labels;
    for (const auto& pair : LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs()) {
        labels << QString::fromStdString(pair.label);
    }
    return labels;
}

bool DraftLegacyShippingMode::returnsAccepted() const { return presentation().showsReturnTerms; }

void DraftLegacyShippingMode::setReturnsAccepted(bool accepted)
{
    editSnapshot([&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setBooleanFieldValue(snapshot, EbayDraftPublishFieldKey::legacyReturnsAccepted,
                                                     accepted);
    });
}

bool DraftLegacyShippingMode::packageRowsRequired() const
{
    return section_.isOpen() && Rules::packageRowsRequired(section_.effectiveMode(), section_.calculatedRatesInUse());
}

} // namespace quendral
