/*
 * Serves saved templates to the picker's view through two layers that share one vector of rows.
 * The source model turns each template into finished strings and keys when the list is replaced,
 * so painting and comparing only read them. The proxy maps its own rows back to source rows and
 * asks RunSetupTemplatePickerRules which are listed and which comes first. The selected id is held
 * beside the rows, so it outlives a replaced list. References handed out by the model point into
 * that vector and hold only until the next setTemplates.
 */
#include "QuendralMornex/RunSetup/RunSetupTemplateListModel.h"

#include <utility>

namespace quendral {

namespace Rules = RunSetupTemplatePickerRules;

int RunSetupTemplateListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list has no children, so only the invalid root parent reports rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RunSetupTemplateListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case TemplateIDRole: return QString::fromStdString(row.value.id.uuidString());
    case NameRole: return QString::fromStdString(row.value.name);
    case PinnedRole: return row.value.isPinned;
    case PrimarySummaryRole: return row.primarySummary;
    case SecondarySummaryRole: return row.secondarySummary;
    case TimestampRole: return row.timestamp;
    // An empty selectedID_ equals no id, so every row answers false while nothing is selected.
    case SelectedRole: return selectedID_ == row.value.id;
    default: return {};
    }
}

QHash<int, QByteArray> RunSetupTemplateListModel::roleNames() const
{
    return {
        {TemplateIDRole, "templateID"},
        {NameRole, "name"},
        {PinnedRole, "isPinned"},
        {PrimarySummaryRole, "primarySummary"},
        {SecondarySummaryRole, "secondarySummary"},
        {TimestampRole, "timestamp"},
        {SelectedRole, "isSelected"},
    };
}

void RunSetupTemplateListModel::setTemplates(const std::vector<RunSetupTemplate>& templates, Date now)
{
    // The loop reads keys[index] for templates[index], so it relies on one key per template in the
    // same order.
    const std::vector<Rules::SortKey> keys = Rules::sortKeys(templates);
    const Rules::TimestampLabeler timestamp(now);
    std::vector<Row> rows;
    rows.reserve(templates.size());
    for (std::size_t index = 0; index < templates.size(); ++index) {
        const RunSetupTemplate& value = templates[index];
        rows.push_back({
            .value = value,
            .searchTexts = Rules::searchTexts(value),
            .sortKey = keys[index],
            .primarySummary = QString::fromStdString(Rules::runSetupConfigurationPrimarySummary(value.configuration)),
            .secondarySummary = QString::fromStdString(
                Rules::runSetupConfigurationSecondarySummary(value.configuration)),
            .timestamp = QString::fromStdString(timestamp(value)),
        });
    }
    // The rows are finished before the reset starts, so views are in the reset state only for the
    // move. Indexes taken earlier are invalid afterwards.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void RunSetupTemplateListModel::setSelectedTemplateID(const std::optional<Uuid>& id)
{
    if (selectedID_ == id) return;
    // The new id is stored before any signal, because views answer dataChanged by reading
    // SelectedRole again. Moving from row 2 to row 5 repaints just those two; an id without a row
    // gives -1 and is skipped.
    const std::optional<Uuid> before = std::exchange(selectedID_, id);
    for (const std::optional<Uuid>& changed : {before, id}) {
        if (!changed) continue;
        if (const int row = rowOf(*changed); row >= 0) {
            emit dataChanged(index(row), index(row), {SelectedRole});
        }
    }
}

int RunSetupTemplateListModel::rowOf(const Uuid& id) const
{
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        if (rows_[row].value.id == id) return static_cast<int>(row);
    }
    return -1;
}

RunSetupTemplateFilterProxy::RunSetupTemplateFilterProxy(RunSetupTemplateListModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source)
{
    // source_ is already bound by the initialiser list, which matters because filtering and
    // sorting read it through the overrides below.
    setSourceModel(&source);
    setDynamicSortFilter(true);
    // Until a sort column is set the proxy keeps source order and never asks lessThan.
    sort(0);
    // These four signals cover the ways the listed rows can change; layoutChanged may report a
    // count that stayed the same.
    connect(this, &QAbstractItemModel::rowsInserted, this, &RunSetupTemplateFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &RunSetupTemplateFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &RunSetupTemplateFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &RunSetupTemplateFilterProxy::countChanged);
}

void RunSetupTemplateFilterProxy::setFilter(const std::optional<RunPresetID>& presetFilter, std::string_view searchText)
{
    std::string query = Rules::foldedQuery(searchText);
    // The folded query is compared, so typing that folds to the same text does not filter again.
    if (presetFilter == presetFilter_ && query == foldedQuery_) return;
    presetFilter_ = presetFilter;
    foldedQuery_ = std::move(query);
    invalidateFilter();
}

void RunSetupTemplateFilterProxy::setSortOption(RunSetupTemplatePickerSortOption option)
{
    if (option == sortOption_) return;
    sortOption_ = option;
    // A new order needs the rows sorted again, which invalidateFilter in setFilter would not do.
    invalidate();
}

std::vector<Uuid> RunSetupTemplateFilterProxy::visibleTemplateIDs() const
{
    std::vector<Uuid> ids;
    ids.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row) {
        // templateAt expects a source row, so each proxy row is mapped back first.
        ids.push_back(source_.templateAt(mapToSource(index(row, 0)).row()).id);
    }
    return ids;
}

bool RunSetupTemplateFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return Rules::isListed(source_.templateAt(sourceRow), source_.searchTextsAt(sourceRow), presetFilter_,
                           foldedQuery_);
}

bool RunSetupTemplateFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Qt passes source indexes here, so their rows fit sortKeyAt without mapping.
    return Rules::sortsBefore(source_.sortKeyAt(left.row()), source_.sortKeyAt(right.row()), sortOption_);
}

} // namespace quendral
