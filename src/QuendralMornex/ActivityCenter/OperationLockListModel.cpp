#include "QuendralMornex/ActivityCenter/OperationLockListModel.h"

#include <QColor>

#include <algorithm>
#include <utility>

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/ActivityCenter/ActivityCenterOperations.h"
#include "QuendralWorkflowCore/ActivityCenter/ActivityOperationRow.h"

namespace quendral {

namespace {

QString statusKindText(AppOperationStatus::Kind kind)
{
    switch (kind) {
    case AppOperationStatus::Kind::running: return QStringLiteral("running");
    case AppOperationStatus::Kind::cancelRequested: return QStringLiteral("cancelRequested");
    case AppOperationStatus::Kind::succeeded: return QStringLiteral("succeeded");
    case AppOperationStatus::Kind::failed: return QStringLiteral("failed");
    case AppOperationStatus::Kind::canceled: return QStringLiteral("canceled");
    case AppOperationStatus::Kind::partlySucceeded: return QStringLiteral("partlySucceeded");
    }
    return {};
}

QColor operationStatusColor(const AppOperationStatus& status)
{
    switch (ActivityOperationRow::statusTint(status)) {
    case ActivityOperationRow::StatusTint::accent: return AppPalette::accent();
    case ActivityOperationRow::StatusTint::warning: return AppPalette::warning();
    case ActivityOperationRow::StatusTint::success: return AppPalette::success();
    case ActivityOperationRow::StatusTint::mutedInk: return AppPalette::mutedInk();
    case ActivityOperationRow::StatusTint::danger: return AppPalette::danger();
    }
    return AppPalette::mutedInk();
}

QString operationEndButtonName(ActivityOperationRow::EndButton button)
{
    switch (button) {
    case ActivityOperationRow::EndButton::none: return QStringLiteral("none");
    case ActivityOperationRow::EndButton::stop: return QStringLiteral("stop");
    case ActivityOperationRow::EndButton::stopping: return QStringLiteral("stopping");
    case ActivityOperationRow::EndButton::dismiss: return QStringLiteral("dismiss");
    }
    return QStringLiteral("none");
}

OperationLockListModel::ListedGroup listedGroupOf(ActivityCenterOperations::Group group)
{
    switch (group) {
    case ActivityCenterOperations::Group::active: return OperationLockListModel::Active;
    case ActivityCenterOperations::Group::attention: return OperationLockListModel::Attention;
    case ActivityCenterOperations::Group::recent: return OperationLockListModel::Recent;
    }
    return OperationLockListModel::Recent;
}

} // namespace

OperationLockListModel::OperationLockListModel(AppStore& store, QObject* parent)
    : QAbstractListModel(parent), store_(store)
{
    connect(&store_, &AppStore::operationLocksChanged, this, &OperationLockListModel::reload);
    reload();
}

void OperationLockListModel::reload()
{
    std::vector<AppOperationLock> locks = store_.operationLocks();
    std::vector<std::optional<ListedGroup>> groups;
    groups.reserve(locks.size());
    for (const auto& group : ActivityCenterOperations::listedGroups(locks)) {
        groups.push_back(group ? std::optional(listedGroupOf(*group)) : std::nullopt);
    }
    const int previousCount = count();
    // A run's lock moves on with every row it builds, and a run adds one lock:
    // while the kept locks keep their order, only the rows that come, go or
    // change say so, since a reset would have every list over the model make
    // all its rows anew.
    if (!followRows(locks, groups)) {
        beginResetModel();
        locks_ = std::move(locks);
        groups_ = std::move(groups);
        endResetModel();
    }
    if (count() != previousCount) emit countChanged();
}

bool OperationLockListModel::followRows(std::vector<AppOperationLock>& locks,
                                        const std::vector<std::optional<ListedGroup>>& groups)
{
    const auto holds = [](const std::vector<AppOperationLock>& list, const Uuid& id) {
        return std::any_of(list.begin(), list.end(), [&](const AppOperationLock& lock) { return lock.id == id; });
    };
    // The locks both lists hold must stand in the same order in each.
    std::vector<Uuid> keptBefore;
    std::vector<Uuid> keptAfter;
    for (const AppOperationLock& lock : locks_) {
        if (holds(locks, lock.id)) keptBefore.push_back(lock.id);
    }
    for (const AppOperationLock& lock : locks) {
        if (holds(locks_, lock.id)) keptAfter.push_back(lock.id);
    }
    if (keptBefore != keptAfter) return false;

    for (int row = count() - 1; row >= 0; --row) {
        if (holds(locks, locks_[static_cast<std::size_t>(row)].id)) continue;
        beginRemoveRows({}, row, row);
        locks_.erase(locks_.begin() + row);
        groups_.erase(groups_.begin() + row);
        endRemoveRows();
    }
    for (std::size_t row = 0; row < locks.size(); ++row) {
        const int at = static_cast<int>(row);
        if (row < locks_.size() && locks_[row].id == locks[row].id) {
            if (locks_[row] == locks[row] && groups_[row] == groups[row]) continue;
            locks_[row] = std::move(locks[row]);
            groups_[row] = groups[row];
            emit dataChanged(index(at), index(at));
            continue;
        }
        beginInsertRows({}, at, at);
        locks_.insert(locks_.begin() + at, std::move(locks[row]));
        groups_.insert(groups_.begin() + at, groups[row]);
        endInsertRows();
    }
    return true;
}

int OperationLockListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(locks_.size());
}

const AppOperationLock* OperationLockListModel::lockAt(int row) const
{
    if (row < 0 || row >= count()) return nullptr;
    return &locks_[static_cast<std::size_t>(row)];
}

QVariant OperationLockListModel::data(const QModelIndex& index, int role) const
{
    const AppOperationLock* lock = lockAt(index.row());
    if (!lock) return {};
    switch (role) {
    case OperationIDRole: return QString::fromStdString(lock->id.uuidString());
    case TitleRole: return QString::fromStdString(lock->title);
    case DetailRole: return QString::fromStdString(lock->detail);
    case ProgressLabelRole: return QString::fromStdString(lock->progressLabel.value_or(""));
    case StatusKindRole: return statusKindText(lock->status.kind);
    case StatusTextRole: return QString::fromStdString(ActivityOperationRow::statusText(lock->status));
    case LogPathRole: return QString::fromStdString(lock->logPath.value_or(""));
    case HasLogPathRole: return ActivityOperationRow::showsOpenLog(*lock);
    case IsActiveRole: return lock->isActive();
    case NeedsAttentionRole: return lock->needsAttention();
    case CanCancelRole: return lock->isCancelable && lock->status.kind == AppOperationStatus::Kind::running;
    case CanDismissRole: return ActivityCenterOperations::canDismiss(*lock);
    case ListedGroupRole: {
        const auto& group = groups_[static_cast<std::size_t>(index.row())];
        return group ? static_cast<int>(*group) : -1;
    }
    case StatusColorRole: return operationStatusColor(lock->status);
    case SymbolGlyphRole: return AppSymbols::glyphFor(ActivityOperationRow::symbolName(lock->kind));
    case RevealTitleRole: return QString::fromStdString(ActivityOperationRow::revealTitle(*lock).value_or(""));
    case ProgressLineRole: return QString::fromStdString(ActivityOperationRow::progressLine(*lock).value_or(""));
    case EndButtonRole: return operationEndButtonName(ActivityOperationRow::endButton(*lock));
    case EndButtonTitleRole: return QString::fromStdString(ActivityOperationRow::endButtonTitle(*lock));
    default: return {};
    }
}

QHash<int, QByteArray> OperationLockListModel::roleNames() const
{
    return {
        {OperationIDRole, "operationID"},
        {TitleRole, "title"},
        {DetailRole, "detail"},
        {ProgressLabelRole, "progressLabel"},
        {StatusKindRole, "statusKind"},
        {StatusTextRole, "statusText"},
        {LogPathRole, "logPath"},
        {HasLogPathRole, "hasLogPath"},
        {IsActiveRole, "isActive"},
        {NeedsAttentionRole, "needsAttention"},
        {CanCancelRole, "canCancel"},
        {CanDismissRole, "canDismiss"},
        {ListedGroupRole, "listedGroup"},
        {StatusColorRole, "statusColor"},
        {SymbolGlyphRole, "symbolGlyph"},
        {RevealTitleRole, "revealTitle"},
        {ProgressLineRole, "progressLine"},
        {EndButtonRole, "endButton"},
        {EndButtonTitleRole, "endButtonTitle"},
    };
}

OperationLockGroupModel::OperationLockGroupModel(OperationLockListModel& source,
                                                 OperationLockListModel::ListedGroup group, QObject* parent)
    : QSortFilterProxyModel(parent), group_(group)
{
    setSourceModel(&source);
    connect(this, &QAbstractItemModel::modelReset, this, &OperationLockGroupModel::countChanged);
    connect(this, &QAbstractItemModel::rowsInserted, this, &OperationLockGroupModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &OperationLockGroupModel::countChanged);
}

bool OperationLockGroupModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    return sourceModel()->data(index, OperationLockListModel::ListedGroupRole).toInt() == static_cast<int>(group_);
}

QStringList OperationLockGroupModel::operationIDs() const
{
    QStringList ids;
    for (int row = 0; row < rowCount(); ++row) {
        ids << data(index(row, 0), OperationLockListModel::OperationIDRole).toString();
    }
    return ids;
}

} // namespace quendral
