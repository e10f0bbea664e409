#pragma once
// The draft workflows of the main view: the draft queue a Draft Builder run
// leaves behind (its rows in order, the selected row, each row's unedited
// listing built once per row and run, the seller's edits, the ticks, price
// texts and publish tags), its preparation after a run, the queue's buttons
// (publish and mass update entries, save, category picker, Fill Blank
// Specifics, revert, upload log, photo viewer, results export) and small
// members the draft editors share (the autosave line, the failed build
// panel, item specifics grouping, mass update contexts, run setup shipping
// service edits).
//
// Every state it reads or writes lives in the main view's three state values
// (MainViewState); the store's data is read through AppStore. What it needs
// of other backends comes in as closures (`Wiring`), so this folder never
// includes the main view. Rules live in QuendralWorkflowCore/DraftEditing/.
// UI thread only.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/Components/RowTags.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftConditionFieldCoordinator.h"
#include "QuendralWorkflowCore/DraftConditionFields/DraftFieldGroupingCoordinator.h"
#include "QuendralWorkflowCore/DraftEditing/ListingEditorDraft.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishConfirmationCoordinator.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPoolRules.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateDraftModels.h"

namespace quendral {

class AppStore;

class DraftWorkflowController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its draft workflows.")

    Q_PROPERTY(bool shouldShowPostRunListingWorkspace READ shouldShowPostRunListingWorkspace NOTIFY poolChanged)
    Q_PROPERTY(bool areAllDraftPoolRowsSelected READ areAllDraftPoolRowsSelected NOTIFY poolChanged)
    Q_PROPERTY(bool isHydratingPostRunDraftPool READ isHydratingPostRunDraftPool NOTIFY poolChanged)

public:
    /// What the main view and the other backends do for the draft workflows.
    /// An empty member does nothing (or answers with the stated default).
    struct Wiring {
        /// The working snapshot of a saved draft or queue row, as the editors
        /// show it; empty: the edited draft, else the unedited one, else `fallback`.
        std::function<ListingEditorSnapshot(const Uuid& draftID, const ListingEditorSnapshot& fallback)>
            savedDraftSnapshot;
        /// Closes the open field dropdown of a draft's editor; empty: the
        /// window's one open dropdown closes when it is the draft's.
        std::function<void(const Uuid& draftID)> clearExpandedSavedDraftDropdown;
        /// Opens the Fill Blank Specifics photo choice; empty: the choice is
        /// set in the view state with every photo ticked.
        std::function<void(const DraftFillPhotoSelectionContext& context)> presentDraftFillPhotoSelection;
        /// Reveals the detail sections of the selected queue row; empty: nothing to reveal.
        std::function<void(const Uuid& rowID)> hydratePostRunDetailSections;
        /// Prepares the ticked rows and starts saving them (the save orchestration's one save).
        std::function<void()> startDraftSave;
        /// The category picker's bundle.
        std::function<DraftCategorySelectionCoordinator::Dependencies()> draftCategorySelectionDependencies;
        /// The post-run publish confirmation's bundle; empty: no confirmation opens.
        std::function<std::optional<DraftPublishConfirmationCoordinator::PostRunDependencies>()>
            postRunDraftPublishConfirmationDependencies;
        /// The condition field rules' bundle of the editors.
        std::function<DraftConditionFieldCoordinator::Dependencies()> draftConditionFieldDependencies;
        /// Opens a file or folder for the seller; false when nothing opened it.
        std::function<bool(const std::filesystem::path& path)> openPath;
        /// Shows a file in the file manager.
        std::function<void(const std::filesystem::path& path)> revealPath;
        /// Runs `turn` on a later turn of the event loop: how the card refresh
        /// yields between its batches; empty: a zero-delay timer.
        std::function<void(std::function<void()> turn)> scheduleListingEntriesRefreshTurn;
    };

    /// `viewState` and `store` outlive the controller.
    DraftWorkflowController(MainViewState& viewState, AppStore& store, QObject* parent = nullptr);
    ~DraftWorkflowController() override;

    Wiring& wiring() { return wiring_; }

    // --- The draft queue ----------------------------------------------------------------------

    /// The rows that hold a run result, successful or failed, in row order.
    std::vector<ImageRow> rowsWithRunResults() const;
    /// The queue's rows: the sources of saved drafts first, in saved order, then the rest.
    std::vector<ImageRow> postRunDisplayRows() const;
    std::vector<Uuid> postRunDisplayRowIDs() const;
    bool shouldShowPostRunListingWorkspace() const;
    /// The post-run workspace is shown for a Draft Builder run (not Fast ID's results).
    bool showsPostRunDraftQueue() const;
    /// The queue rows whose run succeeded, in display order.
    std::vector<Uuid> draftPoolSelectableRowIDs() const;
    bool areAllDraftPoolRowsSelected() const;
    /// The queue row whose id is the expanded row; none otherwise.
    std::optional<ImageRow> selectedPostRunRow() const;
    /// The shown queue keeps a row selected while it has rows.
    void ensurePostRunSelection();

    /// A row's unedited listing: the cached one while the result has the same
    /// run time, else built (and not kept).
    ListingEditorSnapshot postRunFallbackSnapshot(const RowRunResult& result) const;
    /// The same, keeping what it builds for the row and run time.
    ListingEditorSnapshot cachePostRunFallbackSnapshot(const RowRunResult& result);
    /// The unedited listing of a row whose run succeeded; none otherwise.
    std::optional<ListingEditorSnapshot> originalPostRunDraftSnapshot(const Uuid& rowID) const;
    /// The row's edited draft, else the unedited draft of its run.
    ListingEditorDraft listingDraft(const Uuid& rowID, const RowRunResult& result) const;
    bool hasPostRunDraftChanges(const Uuid& rowID, const RowRunResult& result) const;

    std::string preferredSuggestedPriceText(const RowRunResult& result) const;
    std::string draftPoolPriceDisplayText(const std::string& rawValue, const std::string& fallback) const;

    void toggleDraftSelection(const Uuid& rowID);
    Q_INVOKABLE void toggleDraftSelection(const QString& rowID);
    Q_INVOKABLE void toggleSelectAllDraftPoolRows();
    std::optional<DraftPublishQueueStatus> postRunDraftPublishQueueStatus(const Uuid& rowID) const;

    LLMProvider draftEditorLLMProvider(const Uuid& draftID) const;
    void setDraftEditorLLMProvider(LLMProvider provider, const Uuid& draftID);

    // --- Preparing the queue after a run ------------------------------------------------------

    bool isHydratingPostRunDraftPool() const;
    /// Replaces any running preparation with a fresh one: caches emptied,
    /// the cards rebuilt and waited for (80 polls, 50 ms apart at most), the
    /// selected row's detail revealed, the flag held meanwhile.
    void beginPostRunDraftPoolHydration();
    bool shouldContinuePostRunDraftPoolHydration(const Uuid& taskID) const;
    /// Ends the preparation `taskID` while it is the current one.
    void finishPostRunDraftPoolHydration(const Uuid& taskID);
    /// Rebuilds the queue's cards, selected row (else the first row) first.
    void refreshPostRunListingEntries();
    /// Replaces any running card refresh: the cards are published at once
    /// (known rows keep their card, new rows get a placeholder), then rebuilt
    /// in batches (`PostRunListingEntryRules::refreshBatchSize`), one batch per
    /// turn of the event loop, starting with `prioritizing`.
    void schedulePostRunListingEntriesRefresh(const std::optional<Uuid>& prioritizing);
    /// Rebuilds one row's card at once (drops it when the row or its result is
    /// gone); a running refresh keeps that card rather than its own older one.
    void refreshPostRunListingEntry(const Uuid& rowID);
    void cancelPostRunListingEntriesRefresh();
    /// The full card: the working snapshot, its readiness and the texts.
    PostRunListingEntry makePostRunListingEntry(const ImageRow& row, const RowRunResult& result);
    /// The card shown until the full one is built: no readiness, no snapshot built.
    PostRunListingEntry makePostRunListingPlaceholderEntry(const ImageRow& row, const RowRunResult& result) const;

    // --- The queue's buttons ------------------------------------------------------------------

    /// Checks the latest results file and asks the window's save panel
    /// (`resultsExportRequested`) where a copy goes; the panel answers with
    /// one of the two below, or nothing when the seller cancels.
    Q_INVOKABLE void downloadLastRunResultsFile();
    /// The save panel wrote the copy to `destination`.
    Q_INVOKABLE void finishResultsExport(const QUrl& destination);
    /// The save panel could not write the copy.
    Q_INVOKABLE void failResultsExport(const QString& message);
    Q_INVOKABLE void presentPostRunDraftBulkPublishConfirmation();
    void presentPostRunDraftPublishConfirmation(const Uuid& rowID);
    Q_INVOKABLE void presentDraftMassUpdateSheet();
    Q_INVOKABLE void saveSelectedRowsAsDrafts();
    /// The selected queue rows, in display order.
    std::vector<Uuid> orderedSelectedDraftPoolRowIDs() const;
    void presentPostRunDraftCategoryPicker(const ImageRow& row, const RowRunResult& result,
                                           const ListingEditorSnapshot& snapshot);
    void presentFillBlankSpecificsPhotoSelectionForPostRunDraft(const ImageRow& row);
    void revertPostRunDraftToOriginal(const Uuid& rowID);
    Q_INVOKABLE void openSavedDraftUploadLog(const QString& path);
    std::optional<ImportedImage> selectedListingPreviewImage(const ImageRow& row) const;
    static std::string previewImageCaption(const Uuid& imageID, const std::vector<Uuid>& imageIDs);
    void presentListingPhotoLightbox(const ImageRow& row, const std::optional<Uuid>& initialImageID);

    // --- Shared with the draft editors ---------------------------------------------------------

    struct AutosaveDetailLine {
        QString text;
        QColor tint;

        friend bool operator==(const AutosaveDetailLine&, const AutosaveDetailLine&) = default;
    };
    /// The saved draft editor's autosave line; the pending flag plays no part.
    AutosaveDetailLine savedDraftAutosaveDetailConfiguration(const SavedListingDraft& draft,
                                                             bool hasPendingChanges) const;
    /// The rows of the panel of a row whose draft build failed: [{title, value}].
    Q_INVOKABLE QVariantList failedResultEditorState(const QString& rowID) const;
    ItemSpecificFieldGroups groupedItemSpecificFieldNames(const ListingEditorSnapshot& snapshot,
                                                          const std::vector<std::string>& requiredFieldNames,
                                                          const std::vector<std::string>& recommendedFieldNames,
                                                          const std::vector<std::string>& optionalFieldNames,
                                                          const std::string& identifierType,
                                                          const std::string& identifierValue,
                                                          const DraftCategoryEditMetadata& categoryEditMetadata) const;
    /// The drafts a mass update works on, each with its working snapshot and category metadata.
    std::vector<MassUpdateConditionContext> selectedMassUpdateConditionContexts(bool isPostRunBulkMode) const;

    /// One edit of a run setup legacy shipping service row.
    void updateRunSetupLegacyShippingServiceSelection(ActiveLegacyShippingServiceScope scope, int index,
                                                      const std::string& text,
                                                      const std::vector<EbayShippingServiceSummary>& serviceOptions);
    void updateRunSetupLegacyShippingFreeShipping(ActiveLegacyShippingServiceScope scope, int index, bool freeShipping);
    /// The name a dropped file is copied under.
    static std::string preferredDroppedFilename(const std::optional<std::string>& preferredFilename,
                                                const std::filesystem::path& sourcePath);

signals:
    /// The queue's rows, selection or preparation may have changed.
    void poolChanged();
    /// The save panel should ask where a copy of `source` goes; `contentTypes`
    /// are the MIME types it offers.
    void resultsExportRequested(const QUrl& source, const QStringList& contentTypes);

private:
    const RowRunResult* runResult(const Uuid& rowID) const;
    DraftSnapshotRules::RunDraftDefaults runDraftDefaults() const;
    void runHydrationStep(const Uuid& taskID);
    void runListingEntriesRefreshTurn(const Uuid& taskID);
    void endListingEntriesRefresh(const Uuid& taskID);
    /// The cards of `entries` (held, or pointed at) in the order of `rowIDs`, as the drafts state's cards.
    template <class Entry>
    void publishListingEntries(const std::vector<Uuid>& rowIDs, const std::map<Uuid, Entry>& entries);
    /// The running refresh's cards, with the originals it built for them and,
    /// when it is done, its end: one change of the drafts state for the batch.
    void publishRefreshBatch(bool finishing);
    PostRunListingEntry buildPostRunListingEntry(const ImageRow& row, const RowRunResult& result,
                                                 const ListingEditorSnapshot& fallback);
    void scheduleListingEntriesRefreshTurn(const Uuid& taskID);

    MainViewState& viewState_;
    AppStore& store_;
    Wiring wiring_;

    // The running preparation's polls of the card refresh.
    QTimer hydrationTimer_;
    int hydrationPollsDone_ = 0;
    enum class HydrationPhase { starting, waitingForEntries };
    HydrationPhase hydrationPhase_ = HydrationPhase::starting;
    std::optional<Uuid> hydrationTimerTaskID_;

    // The running card refresh: its own cards by row, the rows in display
    // order, the order it rebuilds them in and how far it got.
    struct ListingEntriesRefresh {
        Uuid taskID{};
        std::map<Uuid, PostRunListingEntry> entries{};
        // The originals built since the last publish, kept with the next one.
        std::map<Uuid, PostRunOriginalSnapshotCacheEntry> originalsToKeep{};
        std::vector<Uuid> rowIDs{};
        std::vector<Uuid> processingOrder{};
        std::size_t next = 0;
        std::size_t batchSize = 2;
    };
    std::optional<ListingEntriesRefresh> entriesRefresh_;
    QTimer entriesTimer_;
};

} // namespace quendral
