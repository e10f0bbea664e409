#pragma once
// The store's operation locks as a list model, in the store's order, and the
// three filtered views of it that the activity centre lists: active, needing
// attention, and recent (the first eight finished locks that did not fail).
// A change that keeps the locks it keeps in their order (a run's progress, a
// lock begun or dismissed) inserts, removes and changes only the rows that
// differ; any other change resets the model (the list is short: the
// coordinator trims its history). Each row carries the list it is shown in,
// so the filters only compare a role.

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QSortFilterProxyModel>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <vector>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"

namespace quendral {

class AppStore;

class OperationLockListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The activity centre owns it.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        OperationIDRole = Qt::UserRole + 1,
        TitleRole,
        DetailRole,
        ProgressLabelRole,
        /// "running", "cancelRequested", "succeeded", "failed", "canceled" or "partlySucceeded".
        StatusKindRole,
        /// The status word: "Active", "Stopping", "Done", "Canceled", "Failed" or "Done in part".
        StatusTextRole,
        LogPathRole,
        HasLogPathRole,
        IsActiveRole,
        NeedsAttentionRole,
        /// Active, cancellable and not already asked to stop.
        CanCancelRole,
        CanDismissRole,
        /// The list the lock is shown in (ListedGroup), or -1 when in none.
        ListedGroupRole,
        /// The colour of the status, tinting the row's icon, word, progress and outline.
        StatusColorRole,
        /// The kind's icon glyph.
        SymbolGlyphRole,
        /// The reveal button's title; empty: no reveal button.
        RevealTitleRole,
        /// The progress label as stored; empty when it is blank.
        ProgressLineRole,
        /// "none", "stop", "stopping" or "dismiss": the row's last button.
        EndButtonRole,
        EndButtonTitleRole,
    };
    Q_ENUM(Role)

    /// The three lists; the values of ListedGroupRole.
    enum ListedGroup { Active = 0, Attention = 1, Recent = 2 };
    Q_ENUM(ListedGroup)

    /// Follows the store's locks for as long as it lives.
    explicit OperationLockListModel(AppStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(locks_.size()); }

    /// The lock of a row; null past the end.
    const AppOperationLock* lockAt(int row) const;

signals:
    void countChanged();

private:
    void reload();
    /// Brings the rows to `locks` row by row; false, changing nothing, when
    /// the locks both hold stand in another order.
    bool followRows(std::vector<AppOperationLock>& locks, const std::vector<std::optional<ListedGroup>>& groups);

    AppStore& store_;
    std::vector<AppOperationLock> locks_;
    std::vector<std::optional<ListedGroup>> groups_;
};

/// One of the three lists over the model.
class OperationLockGroupModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The activity centre owns it.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    OperationLockGroupModel(OperationLockListModel& source, OperationLockListModel::ListedGroup group,
                            QObject* parent = nullptr);

    int count() const { return rowCount(); }
    /// The locks' ids, in order (for tests and the views' reveal).
    Q_INVOKABLE QStringList operationIDs() const;

signals:
    void countChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    OperationLockListModel::ListedGroup group_;
};

} // namespace quendral
