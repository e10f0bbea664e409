#pragma once
// The AI usage history's table: one row per stored report in the store's
// order (the latest first), and the proxy that keeps the rows passing the
// workspace's filters. What the filters compare of each report is worked out
// once per change of the stored list; a row's texts when it is first drawn.

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "QuendralDomain/RunSessions/RunUsageReportingDomain.h"
#include "QuendralWorkflowCore/AIUsage/AIUsageHistoryFilters.h"
#include "QuendralWorkflowCore/AIUsage/RunUsagePresentation.h"

namespace quendral {

class UsageReportsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The AI usage workspace owns its history.")

public:
    enum Role {
        ReportIDRole = Qt::UserRole + 1,
        EndedRole,
        AreaRole,
        ActionRole,
        ProviderModelRole,
        ItemsRole,
        InputRole,
        CachedRole,
        OutputRole,
        CostRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Takes the store's list as it now is; the list must live until the next call.
    void setReports(const std::vector<RunUsageReport>& reports);
    const RunUsageReport& report(int row) const { return (*reports_)[static_cast<std::size_t>(row)]; }
    const AIUsageReportFacts& facts(int row) const { return facts_[static_cast<std::size_t>(row)]; }

private:
    const std::vector<RunUsageReport>* reports_ = nullptr;
    std::vector<AIUsageReportFacts> facts_;
    // Ten thousand reports, a few dozen drawn: a row not drawn holds a pointer's room.
    mutable std::vector<std::unique_ptr<const RunUsageHistoryRowTexts>> texts_;
};

class UsageReportsFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The AI usage workspace owns its history.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit UsageReportsFilterProxy(UsageReportsModel& source, QObject* parent = nullptr);

    /// Filters again by `state`, with its date range taken at `now`.
    void setFilter(const AIUsageHistoryFilterState& state, Date now);
    int count() const { return rowCount(); }
    /// The report of a listed row.
    const RunUsageReport& reportAt(int row) const;

signals:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    UsageReportsModel& source_;
    AIUsageHistoryFilterState state_;
    AIUsageDateBounds bounds_;
};

} // namespace quendral
