#include "QuendralMornex/ActivityCenter/ActivityCenter.h"

#include <QPointer>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {

ActivityCenter::ActivityCenter(AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent),
      store_(store),
      wiring_(std::move(wiring)),
      operations_(store),
      active_(operations_, OperationLockListModel::Active),
      attention_(operations_, OperationLockListModel::Attention),
      recent_(operations_, OperationLockListModel::Recent)
{
    connect(&store_, &AppStore::operationLocksChanged, this, &ActivityCenter::operationsChanged);
}

bool ActivityCenter::showingActivityCenter() const
{
    return wiring_.isShowing ? wiring_.isShowing() : showingActivityCenter_;
}

void ActivityCenter::setShowingActivityCenter(bool showing)
{
    if (wiring_.setShowing) {
        wiring_.setShowing(showing);
        return;
    }
    if (showingActivityCenter_ == showing) return;
    showingActivityCenter_ = showing;
    emit showingActivityCenterChanged();
}

QString ActivityCenter::summaryText() const
{
    return QString::fromStdString(ActivityCenterOperations::summaryText(store_.operationLocks()));
}

std::optional<AppOperationLock> ActivityCenter::currentLock(const QString& operationID) const
{
    const auto id = Uuid::parse(operationID.toStdString());
    if (!id) return std::nullopt;
    for (const auto& lock : store_.operationLocks()) {
        if (lock.id == *id) return lock;
    }
    return std::nullopt;
}

void ActivityCenter::reveal(const QString& operationID)
{
    const auto lock = currentLock(operationID);
    // The panel closes first, whatever follows; the move itself is not animated.
    close();
    if (!lock) return;
    const RunPresetID workflow = wiring_.revealWorkflowPresetID ? wiring_.revealWorkflowPresetID()
                                                                : store_.runs()->activeRunConfiguration().presetID;
    const ActivityCenterOperations::RevealTarget target = ActivityCenterOperations::revealTarget(*lock, workflow);
    // A save a workspace change waited for left its rows in the workspace the
    // change left: the entry opens there, the switch waiting as any switch does.
    if (const std::optional<SellerWorkspaceID> rowsIn = store_.draftSaveWaitRowsWorkspace(lock->id)) {
        store_.changeSellerWorkspaceOnceDraftSavesSettle(
            [this, workspace = *rowsIn] { store_.switchSellerWorkspace(workspace); },
            [this, target, guard = QPointer<ActivityCenter>(this)](std::exception_ptr error,
                                                                   const std::optional<DraftSaveWaitRules::Told>&) {
                if (!guard) return;
                if (error) {
                    // A file error's what() starts with the path of the workspace file it was writing.
                    store_.setLastErrorMessage(MessageSource::workspaceSwitch,
                                               failureSentence("The seller workspace could not be switched", error));
                } else if (wiring_.showRevealTarget) {
                    wiring_.showRevealTarget(target);
                }
            });
        return;
    }
    if (wiring_.showRevealTarget) wiring_.showRevealTarget(target);
}

void ActivityCenter::openLog(const QString& operationID)
{
    const auto lock = currentLock(operationID);
    if (!lock || !lock->logPath) return;
    const std::string path = text::trimmed(*lock->logPath);
    if (path.empty()) return;
    if (auto refusal = PlatformWorkspace::openUploadLog(path, store_.locations().logsDirectoryPath)) {
        store_.setLastErrorMessage(MessageSource::logs, *refusal);
    }
}

void ActivityCenter::cancel(const QString& operationID)
{
    const auto lock = currentLock(operationID);
    if (lock && wiring_.cancelOperation) wiring_.cancelOperation(*lock);
}

void ActivityCenter::dismiss(const QString& operationID)
{
    const auto lock = currentLock(operationID);
    if (!lock || !ActivityCenterOperations::canDismiss(*lock)) return;
    auto locks = store_.operationLocks();
    AppOperationLockCoordinator::dismissOperation(locks, lock->id);
    store_.setOperationLocks(std::move(locks));
}

} // namespace quendral
