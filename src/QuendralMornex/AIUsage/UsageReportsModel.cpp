#include "QuendralMornex/AIUsage/UsageReportsModel.h"

namespace quendral {

namespace {

QString usageReportText(const std::string& text) { return QString::fromStdString(text); }

} // namespace

int UsageReportsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(facts_.size());
}

QVariant UsageReportsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    if (role == ReportIDRole) return QString::fromStdString((*reports_)[row].id.uuidString());
    if (!texts_[row]) {
        texts_[row] = std::make_unique<const RunUsageHistoryRowTexts>(
            RunUsagePresentation::historyRow((*reports_)[row]));
    }
    const RunUsageHistoryRowTexts& texts = *texts_[row];
    switch (role) {
    case EndedRole: return usageReportText(texts.ended);
    case AreaRole: return usageReportText(texts.area);
    case ActionRole: return usageReportText(texts.action);
    case ProviderModelRole: return usageReportText(texts.providerModel);
    case ItemsRole: return usageReportText(texts.items);
    case InputRole: return usageReportText(texts.input);
    case CachedRole: return usageReportText(texts.cached);
    case OutputRole: return usageReportText(texts.output);
    case CostRole: return usageReportText(texts.cost);
    default: return {};
    }
}

QHash<int, QByteArray> UsageReportsModel::roleNames() const
{
    return {{ReportIDRole, "reportID"},
            {EndedRole, "ended"},
            {AreaRole, "area"},
            {ActionRole, "action"},
            {ProviderModelRole, "providerModel"},
            {ItemsRole, "items"},
            {InputRole, "input"},
            {CachedRole, "cached"},
            {OutputRole, "output"},
            {CostRole, "cost"}};
}

void UsageReportsModel::setReports(const std::vector<RunUsageReport>& reports)
{
    beginResetModel();
    reports_ = &reports;
    facts_.clear();
    facts_.reserve(reports.size());
    for (const RunUsageReport& report : reports) facts_.push_back(AIUsageReportFacts::of(report));
    texts_.clear();
    texts_.resize(reports.size());
    endResetModel();
}

UsageReportsFilterProxy::UsageReportsFilterProxy(UsageReportsModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source)
{
    setSourceModel(&source_);
    connect(this, &QAbstractItemModel::rowsInserted, this, &UsageReportsFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &UsageReportsFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &UsageReportsFilterProxy::countChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &UsageReportsFilterProxy::countChanged);
}

void UsageReportsFilterProxy::setFilter(const AIUsageHistoryFilterState& state, Date now)
{
    state_ = state;
    bounds_ = AIUsageHistoryRules::dateBounds(state, now);
    invalidateFilter();
    emit countChanged();
}

const RunUsageReport& UsageReportsFilterProxy::reportAt(int row) const
{
    return source_.report(mapToSource(index(row, 0)).row());
}

bool UsageReportsFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    return AIUsageHistoryRules::passes(state_, bounds_, source_.facts(sourceRow));
}

} // namespace quendral
