/*
 * Backs the shipping and returns fields of one draft, reading and writing that draft's working
 * copy and falling back to a supplied snapshot for reads when there is no copy to use. A new
 * working-copy store, options source, draft, marketplace or fallback leads to a rebuild, which
 * reconfigures the five field bindings and recreates the domestic and international service rows
 * over one shared source. A smaller change, such as an edit to this draft or a new service
 * catalog, keeps those objects and only refreshes the rows. Both paths end by raising a revision
 * number and emitting changed(). Values shown are worked out afresh from the working copy on each
 * call, while edits go through the store's edit closure.
 */
#include "QuendralMornex/DraftEditor/DraftLegacyShippingMode.h"

#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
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
    // Reached only by a value outside the enumerators, such as a bad integer cast to Row; it is
    // then treated as the item location row.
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

// The bindings are members that also have this object as QObject parent. They are destroyed before
// the QObject base, and each leaves the parent's child list as it goes, so the base does not
// delete them again.
DraftLegacyShippingMode::DraftLegacyShippingMode(QObject* parent)
    : QObject(parent),
      domesticRateType_(this),
      internationalRateType_(this),
      internationalShipping_(this),
      coverage_(this),
      exclusions_(this)
{
    // The two rate bindings share a kind and no key, so only the international flag tells them
    // apart; the two location bindings below differ only by field key.
    prepareLegacyModeBinding(domesticRateType_, Binding::Kind::LegacyRateType, {}, false);
    prepareLegacyModeBinding(internationalRateType_, Binding::Kind::LegacyRateType, {}, true);
    prepareLegacyModeBinding(internationalShipping_, Binding::Kind::InternationalShipping, {}, true);
    prepareLegacyModeBinding(coverage_, Binding::Kind::LegacyLocations, QStringLiteral("shipToLocations"), true);
    prepareLegacyModeBinding(exclusions_, Binding::Kind::LegacyLocations, QStringLiteral("excludeShipToLocations"),
                             true);
}

DraftLegacyShippingMode::~DraftLegacyShippingMode() = default;

void DraftLegacyShippingMode::setWorkingCopies(DraftWorkingCopies* copies)
{
    if (workingCopies_ == copies) return;
    // Drops every connection from the previous store to this object, so edits there no longer
    // refresh this draft.
    if (workingCopies_) disconnect(workingCopies_, nullptr, this, nullptr);
    workingCopies_ = copies;
    if (workingCopies_) {
        connect(workingCopies_, &DraftWorkingCopies::workingCopyChanged, this,
                &DraftLegacyShippingMode::noteWorkingCopyChange);
    }
    rebuild();
}

void DraftLegacyShippingMode::setShippingOptions(LegacyShippingOptions* options)
{
    if (shippingOptions_ == options) return;
    if (shippingOptions_) disconnect(shippingOptions_, nullptr, this, nullptr);
    shippingOptions_ = options;
    if (shippingOptions_) {
        // A catalog change goes to noteChange, not rebuild: the row models stay the same objects
        // and just receive the new service options.
        connect(shippingOptions_, &LegacyShippingOptions::catalogChanged, this, &DraftLegacyShippingMode::noteChange);
    }
    rebuild();
}

void DraftLegacyShippingMode::setDraftID(const QString& id)
{
    if (draftIDText_ == id) return;
    draftIDText_ = id;
    // Text that does not parse leaves no draft ID: rebuild then creates no rows, reads return the
    // fallback and writes do nothing. The bindings are still given the raw text.
    draftID_ = Uuid::parse(id.toStdString());
    rebuild();
}

void DraftLegacyShippingMode::setMarketplaceID(const QString& id)
{
    if (marketplaceID_ == id) return;
    marketplaceID_ = id;
    rebuild();
}

void DraftLegacyShippingMode::setFallbackSnapshot(ListingEditorSnapshot snapshot)
{
    // The row source is built with the fallback, so a different snapshot needs a full rebuild,
    // while an equal one returns early and keeps the current row models.
    if (fallback_ == snapshot) return;
    fallback_ = std::move(snapshot);
    rebuild();
}

void DraftLegacyShippingMode::rebuild()
{
    for (Binding* binding :
         {&domesticRateType_, &internationalRateType_, &internationalShipping_, &coverage_, &exclusions_}) {
        binding->setWorkingCopies(workingCopies_);
        binding->setShippingOptions(shippingOptions_);
        binding->setDraftID(draftIDText_);
        binding->setMarketplaceID(marketplaceID_);
    }
    // The models are built on *rowsSource_, so they are released before it. All three pointers are
    // set or empty together, which followRows relies on when it checks just the source.
    domesticRows_.reset();
    internationalRows_.reset();
    rowsSource_.reset();
    if (workingCopies_ && draftID_) {
        rowsSource_ = std::make_unique<SavedDraftLegacyShippingServiceRows>(
            SavedDraftLegacyShippingServiceRows::workingCopyOf(*workingCopies_, *draftID_, fallback_),
            workingSnapshot());
        domesticRows_ = std::make_unique<LegacyShippingServiceRowsModel>(*rowsSource_, Scope::domestic, draftIDText_);
        internationalRows_ = std::make_unique<LegacyShippingServiceRowsModel>(*rowsSource_, Scope::international,
                                                                              draftIDText_);
    }
    // Sent once the new models are in place, or gone. Their rate type and service options follow
    // in noteChange, so changed() marks the point where the rows are complete.
    emit draftChanged();
    noteChange();
}

void DraftLegacyShippingMode::noteWorkingCopyChange(const Uuid& draftID)
{
    // The store reports edits for any draft; those for other drafts are ignored here.
    if (draftID_ && *draftID_ == draftID) noteChange();
}

void DraftLegacyShippingMode::noteChange()
{
    // Rows are refreshed and the revision raised before the signal, so a listener reacting to
    // changed() reads current values.
    followRows();
    ++revision_;
    emit changed();
}

void DraftLegacyShippingMode::followRows()
{
    if (!rowsSource_) return;
    // The source gets the current snapshot first, because the refresh at the end of the loop
    // should see it together with the new options and rate.
    rowsSource_->setRowSnapshot(workingSnapshot());
    const auto rates = presentation().rates;
    const std::string marketplace = marketplaceID_.toStdString();
    for (auto* rows : {domesticRows_.get(), internationalRows_.get()}) {
        const Scope scope = rows->international() ? Scope::international : Scope::domestic;
        // An international rate that is unset follows the domestic one. With domestic set to X and
        // international empty, both lists ask for services of rate X; once international is Y,
        // only its own list moves to Y.
        const EbayLegacyShippingRateType rate = rows->international()
                                                    ? rates.internationalRateType.value_or(rates.domesticRateType)
                                                    : rates.domesticRateType;
        // Without an options source the rows get an empty service list, which also clears options
        // left from before.
        rows->setServiceOptions(shippingOptions_ ? shippingOptions_->services(scope, marketplace, rate)
                                                 : std::vector<EbayShippingServiceSummary>{});
        rows->setRateType(rate);
        rows->refresh();
    }
}

ListingEditorSnapshot DraftLegacyShippingMode::workingSnapshot() const
{
    if (!workingCopies_ || !draftID_) return fallback_;
    return workingCopies_->savedDraftSnapshot(*draftID_, fallback_);
}

TradingShippingDetailsSnapshot DraftLegacyShippingMode::editableDetails() const
{
    const ListingEditorSnapshot snapshot = workingSnapshot();
    // With no working copy there are no stored details to pass, so the result is derived from the
    // fallback snapshot and empty details.
    if (!workingCopies_ || !draftID_) return LegacyShippingWorkingDetails::editableLegacyShippingDetails(snapshot, {});
    return LegacyShippingWorkingDetails::editableLegacyShippingDetails(
        snapshot, workingCopies_->savedDraftLegacyShippingDetails(*draftID_, fallback_));
}

Rules::StackPresentation DraftLegacyShippingMode::presentation() const
{
    return Rules::stackPresentation(workingSnapshot(), editableDetails());
}

// --- Field rows -----------------------------------------------------------------------------

std::string DraftLegacyShippingMode::rowText(Row row) const
{
    return Rules::fieldRowText(workingSnapshot(), legacyModeFieldRow(row));
}

void DraftLegacyShippingMode::setRowText(Row row, std::string_view text)
{
    // Unlike reads, writes have no fallback: without a store and a valid draft ID the text is
    // dropped. Nothing is emitted here; the refresh comes when the store signals
    // workingCopyChanged for this draft.
    if (!workingCopies_ || !draftID_) return;
    workingCopies_->editSavedDraftWorkingSnapshot(*draftID_, fallback_, [&](ListingEditorSnapshot& snapshot) {
        Rules::setFieldRowText(snapshot, legacyModeFieldRow(row), text);
    });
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

// The integer is ignored and cannot alter the text returned.
QString DraftLegacyShippingMode::rowText(Row row, int) const { return QString::fromStdString(rowText(row)); }

// The temporary string lives until this call returns, and the edit closure holds only a view of
// it, so the closure must not be kept for later.
void DraftLegacyShippingMode::setRowText(Row row, const QString& text) { setRowText(row, text.toStdString()); }

// --- The legacy details ---------------------------------------------------------------------

QStringList DraftLegacyShippingMode::rateTypeLabels()
{
    QStringList labels;
    for (const auto& pair : LegacyShippingServiceOptions::ebayLegacyShippingRateTypeOptionPairs()) {
        labels << QString::fromStdString(pair.label);
    }
    return labels;
}

// Read from the computed presentation, whereas the setter writes the legacyReturnsAccepted field;
// the two agree through the section rules.
bool DraftLegacyShippingMode::returnsAccepted() const { return presentation().showsReturnTerms; }

void DraftLegacyShippingMode::setReturnsAccepted(bool accepted)
{
    if (!workingCopies_ || !draftID_) return;
    workingCopies_->editSavedDraftWorkingSnapshot(*draftID_, fallback_, [&](ListingEditorSnapshot& snapshot) {
        DraftListingFieldRules::setBooleanFieldValue(snapshot, EbayDraftPublishFieldKey::legacyReturnsAccepted,
                                                     accepted);
    });
}

bool DraftLegacyShippingMode::packageRowsRequired() const
{
    // The structure mode is fixed for this section, so the answer varies only with whether
    // calculated rates are in use.
    return Rules::packageRowsRequired(EbayDraftPublishStructureMode::legacyTrading,
                                      presentation().calculatedRatesInUse);
}

} // namespace quendral
