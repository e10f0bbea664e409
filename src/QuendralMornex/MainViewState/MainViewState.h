#pragma once
// The main view's three state values: the shell (run setup, photos, sheets and
// confirmations); the draft workspaces; the draft operations and live listing
// editing. The main view owns the one instance and lends it to every screen's
// backend, so a backend needs this folder and never the main view itself.
//
// Every change goes through one of the update members, which compare the old
// value with the new one and, when something differs, announce the change
// with the previous value, so observers can see exactly what moved.

#include <QObject>

#include <optional>
#include <utility>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/DraftOperationsViewState.h"
#include "QuendralMornex/MainViewState/DraftsViewState.h"
#include "QuendralMornex/MainViewState/ShellViewState.h"

namespace quendral {

class MainViewState : public QObject {
    Q_OBJECT

public:
    explicit MainViewState(QObject* parent = nullptr);

    // Read them freely; change them only through the update members, which
    // announce what changed.
    const ShellViewState& shellState() const { return shellState_; }
    const DraftsViewState& draftsState() const { return draftsState_; }
    const DraftOperationsViewState& operationsState() const { return operationsState_; }

    /// Applies `change(state&)`; when the state then differs from before,
    /// emits `shellStateChanged` with the value from before (and
    /// `mainScreenModeChanged` after it when the screen moved).
    template <class Change>
    void updateShellState(Change&& change)
    {
        ShellViewState previous = shellState_;
        std::forward<Change>(change)(shellState_);
        if (!(shellState_ == previous)) announceShellStateChange(previous);
    }
    template <class Change>
    void updateDraftsState(Change&& change)
    {
        if (draftsHold_) {
            std::forward<Change>(change)(draftsState_);
            return;
        }
        DraftsViewState previous = draftsState_;
        std::forward<Change>(change)(draftsState_);
        if (!(draftsState_ == previous)) emit draftsStateChanged(previous);
    }
    /// Runs `work` with the drafts state's announcement held: however many
    /// changes it and what it sets off make, one `draftsStateChanged` follows
    /// at its end, with the value from before it, when the state then differs.
    /// Everything it runs reads the state as changed so far. A hold inside
    /// another announces at the outer one's end.
    template <class Work>
    void holdingDraftsStateAnnouncement(Work&& work)
    {
        if (draftsHold_) {
            std::forward<Work>(work)();
            return;
        }
        draftsHold_.emplace(draftsState_);
        struct Release {
            MainViewState& state;
            ~Release() { state.releaseDraftsHold(); }
        } release{*this};
        std::forward<Work>(work)();
    }
    template <class Change>
    void updateOperationsState(Change&& change)
    {
        DraftOperationsViewState previous = operationsState_;
        std::forward<Change>(change)(operationsState_);
        if (!(operationsState_ == previous)) emit operationsStateChanged(previous);
    }
    /// Changes all three values in one step: `change(shell, drafts, operations)`,
    /// then one announcement for each value that differs, in that order.
    template <class Change>
    void updateAllStates(Change&& change)
    {
        const ShellViewState previousShell = shellState_;
        const DraftsViewState previousDrafts = draftsState_;
        const DraftOperationsViewState previousOperations = operationsState_;
        std::forward<Change>(change)(shellState_, draftsState_, operationsState_);
        if (!(shellState_ == previousShell)) announceShellStateChange(previousShell);
        if (!draftsHold_ && !(draftsState_ == previousDrafts)) emit draftsStateChanged(previousDrafts);
        if (!(operationsState_ == previousOperations)) emit operationsStateChanged(previousOperations);
    }

    /// Makes `mode` current without navigating: nothing else changes.
    void setMainScreenMode(MainScreenMode mode);
    /// The run workspace's per-run values back to no run: cancels the draft
    /// pool preparation and the queue's rebuild, and clears the collapse mode,
    /// drafts of the queue, drop and import targets, selections, caches,
    /// post-run texts and flags, the run confirmations, the category picker,
    /// the photo viewer, post-run upload and fill sets. The drag state is not
    /// here; the main view clears it.
    void clearTransientRunWorkspace();
    /// The three values as the window has them when just opened, except the
    /// keep-fields listed in the definition, in one announcement each; the
    /// screen in front becomes `targetMainScreenMode` (else Draft Builder). See
    /// ContentView::restoreMainScreenToFreshState for what else it clears.
    void restoreFreshValues(std::optional<MainScreenMode> targetMainScreenMode, bool closeProfileSheet,
                            bool closeUtilitySheets);
    /// Cancels the live listing editor's load, publish and fill tasks and forgets them.
    void cancelAndClearActiveSellerListingEditTasks();
    /// Drops everything kept under an edit session's (or draft's) id.
    void removeTransientDraftState(const Uuid& draftID);

signals:
    void shellStateChanged(const quendral::ShellViewState& previous);
    void draftsStateChanged(const quendral::DraftsViewState& previous);
    void operationsStateChanged(const quendral::DraftOperationsViewState& previous);
    /// After `shellStateChanged`, when the screen in front is another.
    void mainScreenModeChanged();
    /// Emitted at the start of a restore to a fresh state, before any draft
    /// edit buffer or autosave is dropped.
    void aboutToRestoreFreshState();

private:
    void announceShellStateChange(const ShellViewState& previous);
    /// Ends a hold: announces the drafts state when it moved while held.
    void releaseDraftsHold();
    static void clearTransientRunWorkspaceValues(ShellViewState& shell, DraftsViewState& drafts,
                                                 DraftOperationsViewState& operations);

    ShellViewState shellState_{};
    DraftsViewState draftsState_{};
    DraftOperationsViewState operationsState_{};
    /// While a hold runs: the drafts state from before it.
    std::optional<DraftsViewState> draftsHold_;
};

} // namespace quendral
