#pragma once
// Writes a saved draft's working copy back to the store 1.2 s after the last
// edit, with one store update per save. Each edit restarts the draft's timer
// under a fresh token; a timer that wakes with a token that is no longer the
// draft's does nothing (the autosave coordinator decides). The phase each
// draft is in ("Autosave queued", "Autosaving...", "Autosave failed") is the
// badge the edit action bar shows.
//
// The store answers an update at once (the draft holds the content, its file
// write is queued on a worker). When that write later fails, the store puts
// the draft back as it was; the edits then return to the working copy and the
// draft shows "Autosave failed" (a seller's own save, such as a conversion,
// is queued as an autosave instead), so nothing typed is lost.
//
// Before the window resets, the seller workspace switches or the application
// quits, every draft with pending changes is saved through the same path (as
// an autosave): only a draft that left the store loses its edits.

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosaveTimers.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftAutosaveCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditLifecycleCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftEditPersistenceCoordinator.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/QuitConfirmationTexts.h"

namespace quendral {

class AppStore;
class MainViewState;
class DraftWorkingCopies;

class SavedDraftAutosave : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the autosave.")

public:
    /// The badge of the edit action bar.
    struct Badge {
        QString text;
        /// The symbol's design name (AppSymbols maps it to a glyph).
        QString systemImage;
        QColor tint;

        friend bool operator==(const Badge&, const Badge&) = default;
    };

    /// `viewState`, `store` and `workingCopies` outlive the autosave. Timers are
    /// monotonic QTimers until `setTimerSource` hands in others.
    SavedDraftAutosave(MainViewState& viewState, AppStore& store, DraftWorkingCopies& workingCopies,
                       QObject* parent = nullptr);
    ~SavedDraftAutosave() override;

    /// Replaces the timers; call before the first edit (tests move time themselves).
    void setTimerSource(std::shared_ptr<SavedDraftAutosaveTimerSource> timers);
    SavedDraftAutosaveTimerSource& timerSource() const { return *timers_; }

    /// (Re)starts the draft's autosave, or withdraws it when the draft is
    /// gone or has nothing to save. Every writer of a working copy calls it.
    void queueSavedDraftAutosave(const Uuid& draftID);
    /// Stops the draft's timer and forgets it; tokens and phases stay.
    void cancelSavedDraftAutosaveTask(const Uuid& draftID);
    /// Stops the timer and withdraws the queued autosave, the phase too when asked.
    void cancelSavedDraftAutosave(const Uuid& draftID, SavedDraftAutosaveCoordinator::PhaseOnCancel phase);
    /// The same, phases cleared, for every draft with a timer, token or phase.
    void cancelAllSavedDraftAutosaves();

    /// Writes the draft's working copy back; true when the store took it.
    bool saveSavedDraftEdits(const Uuid& draftID, const ListingEditorSnapshot& fallbackSnapshot,
                             const std::vector<SavedDraftImage>& fallbackImages, SavedDraftSaveOrigin origin);
    /// Saves every draft with pending changes now, as its autosave would, and
    /// stops every timer. Runs before a reset, a workspace switch and quitting.
    void savePendingSavedDraftEditsNow();

    /// Whether an edit may not be on disk yet: one pending (queued, or left
    /// by a failed write) or one whose write the disk has not answered.
    bool hasEditsAwaitingDisk() const;
    /// Saves every pending edit now and waits for the disk as a quit does:
    /// never for a whole write of the file under way, which is asked to stop
    /// and left to its thread where it does not stop at once, its changes
    /// going into the journal. The edits the disk still does not hold, as
    /// `editsNotOnDisk` gives them.
    std::vector<SavedDraftChangeNotOnDisk> saveEveryEditNow();
    /// Once the writes have ended: the drafts the store holds with edits the
    /// disk does not hold, in the list's order, each with its last write's
    /// failure (the autosave's own words where none was told).
    std::vector<SavedDraftChangeNotOnDisk> editsNotOnDisk() const;

    /// The store access of a save.
    SavedDraftEditPersistenceCoordinator::Dependencies savedDraftEditPersistenceDependencies(
        SavedDraftSaveOrigin origin);
    /// The six maps the edit lifecycle works on, and their way back.
    SavedDraftEditLifecycleState savedDraftEditLifecycleState() const;
    void applySavedDraftEditLifecycleState(const SavedDraftEditLifecycleState& state);
    /// Saves pending edits (a reset runs this), then deletes every imported
    /// photo file that is still only staged (a file the stored draft or one
    /// of its versions names stays).
    void discardAllStagedSavedDraftImportedFiles();

    /// The phase a draft shows; none: no autosave activity.
    std::optional<SavedDraftAutosavePhase> phase(const Uuid& draftID) const;
    /// The phase first, pending changes only when there is no phase.
    Badge savedDraftAutosaveBadgeConfiguration(const SavedListingDraft& draft, bool hasPendingChanges) const;
    /// The badge of a draft the store holds, by id; empty texts for any other id.
    Q_INVOKABLE QString badgeText(const QString& draftID) const;

signals:
    /// A save asked for the draft's open dropdown to close.
    void expandedDropdownShouldClose(const quendral::Uuid& draftID);

private:
    void timerFired(const Uuid& draftID, const Uuid& taskToken);
    SavedDraftAutosaveCoordinatorState coordinatorState() const;
    void applyCoordinatorState(const SavedDraftAutosaveCoordinatorState& state);
    SavedDraftAutosaveCoordinator::DraftCondition draftCondition(const Uuid& draftID) const;
    /// A write the store answered as queued failed later: the draft is back
    /// as it was, so the written values become its working copy again.
    struct UnwrittenEdits {
        Uuid draftID;
        SavedDraftSaveOrigin origin = SavedDraftSaveOrigin::autosave;
        ListingEditorSnapshot snapshot;
        std::vector<SavedDraftImage> images;
        std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
        std::string failureMessage;
    };
    void restoreUnwrittenEdits(const UnwrittenEdits& edits);
    /// A save the store took is reported only once the disk holds it: until
    /// then an autosave shows "Autosaving..." and a seller's own save keeps
    /// its status line back.
    void holdBackSavedUntilOnDisk(const Uuid& draftID, SavedDraftSaveOrigin origin,
                                  const std::optional<std::string>& statusBefore);
    /// The write of the save with `ticket` ended; true when no later save of the draft is on its way.
    bool writeEnded(const Uuid& draftID, std::uint64_t ticket);
    void showSaveOnDisk(const Uuid& draftID);

    MainViewState& viewState_;
    AppStore& store_;
    DraftWorkingCopies& workingCopies_;
    std::shared_ptr<SavedDraftAutosaveTimerSource> timers_;
    /// Each draft's latest save that the store took and the disk does not hold yet.
    std::map<Uuid, std::uint64_t> writesOnTheirWay_;
    std::uint64_t lastWriteTicket_ = 0;
    /// A seller's own save's status line, shown once the disk holds it.
    std::map<Uuid, std::string> heldSavedStatusByDraftID_;
};

} // namespace quendral
