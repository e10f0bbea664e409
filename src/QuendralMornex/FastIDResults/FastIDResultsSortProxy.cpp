#include "QuendralMornex/FastIDResults/FastIDResultsSortProxy.h"

#include "QuendralMornex/FastIDResults/FastIDResultsModel.h"

namespace quendral {

FastIDResultsSortProxy::FastIDResultsSortProxy(FastIDResultsModel& source, QObject* parent)
    : QSortFilterProxyModel(parent), source_(source)
{
    setSourceModel(&source_);
    setDynamicSortFilter(true);
    // The direction is part of the order itself (rows without a price stay
    // last either way), so the proxy always sorts "ascending".
    sort(0, Qt::AscendingOrder);
}

void FastIDResultsSortProxy::setSortState(FastIDSortState sort)
{
    if (sort == sort_) return;
    sort_ = sort;
    invalidate();
}

bool FastIDResultsSortProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    return FastIDResultRules::precedes(source_.rowAt(left.row()).keys, source_.rowAt(right.row()).keys, sort_);
}

} // namespace quendral
