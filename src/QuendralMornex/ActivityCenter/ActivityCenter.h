#pragma once
// The main view's side of the activity centre: whether the panel is shown,
// the three lists and the summary it and the hero bar's bell read, and the
// five things a seller does from it (close, reveal, open a log, cancel,
// dismiss). Cancelling and moving the window to an operation's place belong
// to the main view; it hands them in through the wiring.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralMornex/ActivityCenter/OperationLockListModel.h"
#include "QuendralWorkflowCore/ActivityCenter/ActivityCenterOperations.h"

namespace quendral {

class AppStore;

class ActivityCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the activity centre.")

    Q_PROPERTY(bool showingActivityCenter READ showingActivityCenter WRITE setShowingActivityCenter NOTIFY
                   showingActivityCenterChanged)
    Q_PROPERTY(quendral::OperationLockListModel* operations READ operations CONSTANT)
    Q_PROPERTY(quendral::OperationLockGroupModel* activeOperations READ activeOperations CONSTANT)
    Q_PROPERTY(quendral::OperationLockGroupModel* attentionOperations READ attentionOperations CONSTANT)
    Q_PROPERTY(quendral::OperationLockGroupModel* recentOperations READ recentOperations CONSTANT)
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY operationsChanged)
    /// Running or stopping operations plus failed ones: the bell's count.
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY operationsChanged)

public:
    struct Wiring {
        /// Asks the operation to stop, routed by its kind; empty: nothing.
        std::function<void(const AppOperationLock&)> cancelOperation;
        /// The workflow whose workspace a run's reveal shows; empty: the
        /// store's active run configuration's.
        std::function<RunPresetID()> revealWorkflowPresetID;
        /// Moves the window to an operation's place; empty: nothing.
        std::function<void(const ActivityCenterOperations::RevealTarget&)> showRevealTarget;
        /// Where the main view keeps whether the panel is shown; both empty:
        /// the activity centre keeps it itself. The main view calls
        /// `showingChanged` when its flag changes.
        std::function<bool()> isShowing;
        std::function<void(bool)> setShowing;
    };

    /// `store` outlives the activity centre.
    explicit ActivityCenter(AppStore& store, Wiring wiring = {}, QObject* parent = nullptr);

    void setWiring(Wiring wiring) { wiring_ = std::move(wiring); }

    bool showingActivityCenter() const;
    void setShowingActivityCenter(bool showing);

    OperationLockListModel* operations() { return &operations_; }
    OperationLockGroupModel* activeOperations() { return &active_; }
    OperationLockGroupModel* attentionOperations() { return &attention_; }
    OperationLockGroupModel* recentOperations() { return &recent_; }
    QString summaryText() const;
    int pendingCount() const { return active_.count() + attention_.count(); }

    /// The hero bar's bell.
    Q_INVOKABLE void toggle() { setShowingActivityCenter(!showingActivityCenter()); }
    Q_INVOKABLE void close() { setShowingActivityCenter(false); }
    /// Closes the panel, then shows the operation's place.
    Q_INVOKABLE void reveal(const QString& operationID);
    /// Opens the operation's log when it is one of ours (a regular file in the
    /// data folder's "logs", links resolved), revealing it when opening fails;
    /// otherwise tells the seller it was not found. A lock without a log path
    /// does nothing.
    Q_INVOKABLE void openLog(const QString& operationID);
    Q_INVOKABLE void cancel(const QString& operationID);
    /// Removes a finished operation from the list; an active one stays.
    Q_INVOKABLE void dismiss(const QString& operationID);

public slots:
    void showingChanged() { emit showingActivityCenterChanged(); }

signals:
    void showingActivityCenterChanged();
    void operationsChanged();

private:
    /// The store's current record of the lock.
    std::optional<AppOperationLock> currentLock(const QString& operationID) const;

    AppStore& store_;
    Wiring wiring_;
    bool showingActivityCenter_ = false;
    OperationLockListModel operations_;
    OperationLockGroupModel active_;
    OperationLockGroupModel attention_;
    OperationLockGroupModel recent_;
};

} // namespace quendral
