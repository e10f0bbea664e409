/*
 * Shows the services of one scope as list rows and passes each row edit on to the source. The rows
 * are a cache of what the source holds: an edit method writes to the source first and then calls
 * refresh(), which recomputes all row states and lets replaceRows bring the model up to date. The
 * offered services and the rate type are set from outside and feed the same recomputation. The
 * label lookup and the service options must always describe the same list, since refresh() passes
 * both to the row rules.
 */
#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsModel.h"

namespace quendral {

namespace {

QStringList qStringList(const std::vector<std::string>& values)
{
    QStringList list;
    list.reserve(static_cast<qsizetype>(values.size()));
    for (const std::string& value : values) list << QString::fromStdString(value);
    return list;
}

} // namespace

// The lookup is built from the still empty options because refresh() dereferences it. This relies
// on serviceOptions_ being declared before lookup_ in the class, as members are initialized in
// declaration order.
LegacyShippingServiceRowsModel::LegacyShippingServiceRowsModel(LegacyShippingServiceRowsSource& source, Scope scope,
                                                               QString draftID, QObject* parent)
    : ServiceRowsListModel(parent),
      source_(source),
      scope_(scope),
      draftID_(std::move(draftID)),
      lookup_(std::make_unique<EbayShippingServiceDisplayLookup>(serviceOptions_))
{
    // Calls into the source at once, so the source must be fully constructed before the model.
    // These first rows are computed with no offered services and the flat rate type, until the
    // setters supply the real ones.
    refresh();
}

// A flat list has children only under the invalid root index; a valid parent must report 0 or
// views would treat rows as tree nodes.
int LegacyShippingServiceRowsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant LegacyShippingServiceRowsModel::data(const QModelIndex& index, int role) const
{
    // The row is checked against the cached rows, so an index kept from before a removal yields an
    // empty value instead of reading past the end.
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const auto& row = rows_[static_cast<std::size_t>(index.row())];
    switch (static_cast<Role>(role)) {
    case TitleRole: return QString::fromStdString(row.title);
    case ServiceLabelRole: return QString::fromStdString(row.serviceLabel);
    case ServicePlaceholderRole: return QString::fromStdString(row.servicePlaceholder);
    // A missing estimate becomes an empty string, so delegates get text in either case.
    case DeliveryEstimateRole: return QString::fromStdString(row.deliveryEstimate.value_or(""));
    case ShowsFreeShippingRole: return row.showsFreeShipping;
    case FreeShippingRole: return row.freeShipping;
    case ShowsCostRole: return row.showsCost;
    case CostRole: return QString::fromStdString(row.cost);
    case CostLockedRole: return row.costLocked;
    case ShowsAdditionalCostRole: return row.showsAdditionalCost;
    case AdditionalCostRole: return QString::fromStdString(row.additionalCost);
    case ShowsDestinationsRole: return row.showsDestinations;
    case DestinationsTextRole: return QString::fromStdString(row.destinationsText);
    case ValidationMessagesRole: return qStringList(row.validationMessages);
    case CanMoveUpRole: return row.canMoveUp;
    case CanMoveDownRole: return row.canMoveDown;
    // Row 2 of the international list for draft id "abc" gets "abc|international-2". The key
    // belongs to the position, so a service that is moved takes on the key of its new row.
    case DropdownScopeRole:
        // The shared field editor keys its open dropdown by this and the
        // field's name; the list and position keep every row's apart.
        return draftID_ + (international() ? QStringLiteral("|international-") : QStringLiteral("|domestic-")) +
               QString::number(index.row());
    }
    return {};
}

// Delegates bind to these names. A new role needs an entry in the enum, in data() and here.
QHash<int, QByteArray> LegacyShippingServiceRowsModel::roleNames() const
{
    return {
        {TitleRole, "title"},
        {ServiceLabelRole, "serviceLabel"},
        {ServicePlaceholderRole, "servicePlaceholder"},
        {DeliveryEstimateRole, "deliveryEstimate"},
        {ShowsFreeShippingRole, "showsFreeShipping"},
        {FreeShippingRole, "freeShipping"},
        {ShowsCostRole, "showsCost"},
        {CostRole, "cost"},
        {CostLockedRole, "costLocked"},
        {ShowsAdditionalCostRole, "showsAdditionalCost"},
        {AdditionalCostRole, "additionalCost"},
        {ShowsDestinationsRole, "showsDestinations"},
        {DestinationsTextRole, "destinationsText"},
        {ValidationMessagesRole, "validationMessages"},
        {CanMoveUpRole, "canMoveUp"},
        {CanMoveDownRole, "canMoveDown"},
        {DropdownScopeRole, "dropdownScope"},
    };
}

void LegacyShippingServiceRowsModel::setServiceOptions(const std::vector<EbayShippingServiceSummary>& options)
{
    // LegacyShippingServiceRowLists::follow() calls this on every pass, so equal options must not
    // rebuild the lookup or make the picker reload its labels.
    if (options == serviceOptions_) return;
    serviceOptions_ = options;
    // Lookup and labels are replaced before the signal, so a view reading serviceLabels in
    // response gets the new list. The rows follow last, as their labels depend on the new lookup.
    lookup_ = std::make_unique<EbayShippingServiceDisplayLookup>(serviceOptions_);
    serviceLabels_ = qStringList(lookup_->labels());
    emit serviceOptionsChanged();
    refresh();
}

void LegacyShippingServiceRowsModel::setRateType(EbayLegacyShippingRateType rateType)
{
    if (rateType == rateType_) return;
    rateType_ = rateType;
    refresh();
}

void LegacyShippingServiceRowsModel::refresh()
{
    // Read once, so the rows and the coverage below come from the same state of the source.
    const TradingShippingDetailsSnapshot details = source_.editableDetails();
    std::vector<LegacyShippingServiceRowRules::ServiceRowState> next = LegacyShippingServiceRowRules::serviceRowStates(
        details, scope_, rateType_, serviceOptions_, *lookup_, source_.rowSnapshot());

    // The comparison respects order, so the same locations in another order count as a change.
    // Coverage is updated before the rows, so anything reacting to a row change already reads the
    // new coverage.
    const QStringList nextCoverage = qStringList(details.shipToLocations);
    if (nextCoverage != coverage_) {
        coverage_ = nextCoverage;
        emit coverageChanged();
    }

    if (replaceRows(rows_, std::move(next))) emit countChanged();
}

void LegacyShippingServiceRowsModel::addService()
{
    source_.addService(scope_);
    refresh();
}

void LegacyShippingServiceRowsModel::removeService(int index)
{
    source_.removeService(scope_, index);
    refresh();
}

void LegacyShippingServiceRowsModel::moveService(int index, int direction)
{
    source_.moveService(scope_, index, direction);
    refresh();
}

void LegacyShippingServiceRowsModel::setService(int index, const QString& text)
{
    // A negative row index ends the call before the source is written or the rows are recomputed.
    if (index < 0) return;
    // The options go along because the text may be a picked label, which has to be matched against
    // the same list the labels were built from.
    source_.setServiceSelection(scope_, index, text.toStdString(), serviceOptions_);
    refresh();
}

void LegacyShippingServiceRowsModel::setFreeShipping(int index, bool freeShipping)
{
    if (index < 0) return;
    source_.setServiceFreeShipping(scope_, index, freeShipping);
    refresh();
}

void LegacyShippingServiceRowsModel::setCost(int index, const QString& text)
{
    if (index < 0) return;
    // The text is passed on as typed. The refresh then reads back what the source kept, so the row
    // shows the stored amount and not the raw input.
    source_.setServiceAmount(scope_, index, LegacyShippingServiceRowsSource::AmountField::cost, text.toStdString());
    refresh();
}

void LegacyShippingServiceRowsModel::setAdditionalCost(int index, const QString& text)
{
    if (index < 0) return;
    source_.setServiceAmount(scope_, index, LegacyShippingServiceRowsSource::AmountField::additionalCost,
                             text.toStdString());
    refresh();
}

void LegacyShippingServiceRowsModel::setDestinations(int index, const QString& text)
{
    if (index < 0) return;
    source_.setServiceLocationsText(scope_, index, text.toStdString());
    refresh();
}

} // namespace quendral
