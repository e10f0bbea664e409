#pragma once
// The working copies of drafts under edit. Nothing a seller types reaches the
// store at once: each draft's snapshot, photo list and legacy shipping
// details are held in the main view's edit buffers (DraftsViewState) until the
// autosave writes them back, and every editor reads and writes a draft through
// here, never through the store. This class is the buffers' only writer.
//
// One set of members serves both kinds of draft: an id that names a saved
// draft in the store at the moment of the call uses the saved-draft buffers;
// any other id is the row of a post-run draft, whose edited copy lives in
// `listingDraftsByRowID`. A buffer entry exists only while it differs from
// what is stored, so writing back the stored value removes it again.
//
// Every write ends in `workingCopyChanged(draftID)`, which the field bindings
// listen to; a write to a saved draft also (re)queues its autosave.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/DraftEditing/SavedDraftImageWorkspaceCoordinator.h"

namespace quendral {

class AppStore;
class MainViewState;

class DraftWorkingCopies : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns the working copies.")

public:
    /// The legacy shipping rules the working copies follow a snapshot edit
    /// with. Each defaults to a plain rule; the legacy shipping editors install
    /// the full ones (`setLegacyShippingRules`).
    struct LegacyShippingRules {
        /// The details an editor shows for a snapshot: from `source` when
        /// given (cleaned, with one blank domestic service when it has none),
        /// else from the snapshot's flat legacy fields.
        std::function<TradingShippingDetailsSnapshot(const ListingEditorSnapshot& snapshot,
                                                     const std::optional<TradingShippingDetailsSnapshot>& source)>
            editableDetails;
        /// The details rebuilt around the snapshot's flat legacy fields; none
        /// outside legacy Trading or when nothing is set.
        std::function<std::optional<TradingShippingDetailsSnapshot>(
            const ListingEditorSnapshot& snapshot, const std::optional<TradingShippingDetailsSnapshot>& existing)>
            synchronizedDetails;
    };

    /// `viewState` and `store` outlive the working copies.
    DraftWorkingCopies(MainViewState& viewState, AppStore& store, QObject* parent = nullptr);

    /// (Re)queues a saved draft's autosave; every write to a saved draft calls it.
    using AutosaveQueue = std::function<void(const Uuid& draftID)>;
    /// The autosave hands in its queue, so the working copies never reach back
    /// into it; unset, nothing is queued.
    void setAutosaveQueue(AutosaveQueue queue) { autosaveQueue_ = std::move(queue); }
    void setLegacyShippingRules(LegacyShippingRules rules);
    const LegacyShippingRules& legacyShippingRules() const { return legacyShippingRules_; }
    /// Where a queue row's unedited listing comes from: the draft queue's own
    /// (built once per row and run); unset, the store's plain one.
    void setOriginalPostRunDraftSnapshotSource(
        std::function<std::optional<ListingEditorSnapshot>(const Uuid& rowID)> source)
    {
        originalPostRunDraftSnapshotSource_ = std::move(source);
    }

    // --- Reading ---------------------------------------------------------------------

    /// The saved draft the store holds under the id now; null for any other id.
    const SavedListingDraft* storedSavedDraft(const Uuid& draftID) const;
    /// The snapshot to show: the edit, else the stored or unedited one, else `fallback`.
    ListingEditorSnapshot savedDraftSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback) const;
    /// The stored snapshot, ignoring edits; a post-run row's unedited one; else `fallback`.
    ListingEditorSnapshot persistedSavedDraftSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback) const;
    /// The snapshot a successful run result gives the row; none without one.
    std::optional<ListingEditorSnapshot> originalPostRunDraftSnapshot(const Uuid& rowID) const;
    /// The legacy shipping details to show; none outside legacy Trading. A
    /// working copy without a domestic service shows one blank service, which
    /// is never written into the buffer.
    std::optional<TradingShippingDetailsSnapshot> savedDraftLegacyShippingDetails(
        const Uuid& draftID, const ListingEditorSnapshot& fallback) const;
    /// What a draft's legacy edit copy is compared with: the saved draft's
    /// stored details, a run row's run setup default, else none.
    std::optional<TradingShippingDetailsSnapshot> savedDraftBaseLegacyShippingDetails(const Uuid& draftID) const;
    /// Legacy Trading whenever the cached account has not opted in to
    /// business policies; otherwise the snapshot's own mode.
    EbayDraftPublishStructureMode resolvedDraftPublishStructureMode(const ListingEditorSnapshot& snapshot) const;
    /// The working photo list: the edit, else the stored photos, else the draft's.
    std::vector<SavedDraftImage> savedDraftImages(const SavedListingDraft& draft) const;
    /// Unsaved edits of the snapshot, photos or legacy details; staged names,
    /// the preview, the AI provider and the status line never count.
    bool hasPendingSavedDraftChanges(const SavedListingDraft& draft) const;
    /// The same for a draft the store holds under the id; false for any other id.
    bool hasPendingSavedDraftChanges(const Uuid& draftID) const;

    /// The photo working copy as the photo coordinator takes it, and the store access it uses.
    SavedDraftImageWorkspaceState savedDraftImageWorkspaceState() const;
    SavedDraftImageWorkspaceCoordinator::Dependencies savedDraftImageWorkspaceDependencies() const;

    // --- Writing -----------------------------------------------------------------------

    /// The one writer of working snapshots. A saved draft's entry goes when
    /// the snapshot equals the stored one; its legacy copy follows the
    /// snapshot; its autosave is queued either way. A post-run row loses its
    /// failed-publish mark and keeps its edit until it is saved from the queue.
    void setSavedDraftWorkingSnapshot(const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                                      const ListingEditorSnapshot& fallback);
    /// Reads the working snapshot, lets `change` set its own fields and writes
    /// the whole value back: the way a binding sets one field.
    void editSavedDraftWorkingSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback,
                                       const std::function<void(ListingEditorSnapshot&)>& change);
    /// The one writer of the legacy edit copy alone: kept only while present
    /// and different from the cleaned base. With `shouldQueueAutosave`, a
    /// saved draft's autosave is queued (a post-run row is only announced).
    void setSavedDraftWorkingLegacyShippingDetailsOnly(
        const Uuid& draftID, const std::optional<TradingShippingDetailsSnapshot>& normalizedDetails,
        bool shouldQueueAutosave);
    /// Removes one photo from the working list, refusing the draft's only photo.
    void removeSavedDraftWorkingImage(const Uuid& draftID, const Uuid& imageID,
                                      const std::vector<SavedDraftImage>& fallbackImages);
    /// Writes the photo coordinator's answer back into the three photo maps,
    /// queueing the autosave when it asks for one.
    void applySavedDraftImageWorkspaceUpdate(const Uuid& draftID, const SavedDraftImageWorkspaceUpdateResult& result);
    /// Writes a photo workspace state back as it is (discards, staged-file clean-up).
    void applySavedDraftImageWorkspaceState(const SavedDraftImageWorkspaceState& state);

signals:
    /// A draft's working copy (snapshot, photos or legacy details) may have changed.
    void workingCopyChanged(const quendral::Uuid& draftID);

private:
    void queueAutosave(const Uuid& draftID);
    /// A post-run row's legacy copy after its snapshot changed.
    void syncSavedDraftLegacyShippingDetailsForSnapshotChange(const Uuid& rowID, const ListingEditorSnapshot& snapshot);

    MainViewState& viewState_;
    AppStore& store_;
    AutosaveQueue autosaveQueue_;
    LegacyShippingRules legacyShippingRules_;
    std::function<std::optional<ListingEditorSnapshot>(const Uuid& rowID)> originalPostRunDraftSnapshotSource_;
};

} // namespace quendral
