#pragma once
// The Fast ID rows in the order the seller picked: the results' own order
// (FastIDResultRules::precedes) over the rows' prepared keys, so a click on a
// column title only compares numbers and short texts. A row whose result
// changes moves to its new place on its own.

#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

#include "QuendralWorkflowCore/FastIdentification/FastIDResultEntries.h"

namespace quendral {

class FastIDResultsModel;

class FastIDResultsSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Fast ID results workspace owns it.")

public:
    /// `source` outlives the proxy.
    explicit FastIDResultsSortProxy(FastIDResultsModel& source, QObject* parent = nullptr);

    FastIDSortState sortState() const { return sort_; }
    /// Sorts again when the state differs.
    void setSortState(FastIDSortState sort);

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    FastIDResultsModel& source_;
    FastIDSortState sort_;
};

} // namespace quendral
