#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftWorkflows/PostRunDraftPoolRules.h"

namespace quendral {

namespace {

namespace Rules = PostRunListingEntryRules;

QString draftQueueText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

DraftQueueWorkspace::DraftQueueWorkspace(MainViewState& viewState, AppStore& store, DraftWorkflowController& workflows,
                                         QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), workflows_(workflows)
{
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this] { refresh(); });
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this] { refresh(); });
    connect(&viewState_, &MainViewState::operationsStateChanged, this, [this] { refresh(); });
    connect(store_.runs(), &RunStore::isRunningRowsChanged, this, [this] { refresh(); });
    connect(store_.runs(), &RunStore::activeRunConfigurationChanged, this, [this] { refresh(); });
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowsChanged, this, [this] { refresh(); });
    connect(store_.photoLibrary(), &PhotoLibraryStore::rowRunResultsByRowIDChanged, this, [this] { refresh(); });
    // A row a save left in the queue says why on its card.
    connect(store_.drafts(), &DraftStore::unsavedRowReasonsChanged, this, [this] { entries_.flagsChanged(); });
    refresh();
}

void DraftQueueWorkspace::refresh()
{
    const DraftsViewState& drafts = viewState_.draftsState();
    const DraftOperationsViewState& operations = viewState_.operationsState();
    const std::vector<Uuid> display = workflows_.postRunDisplayRowIDs();
    const std::optional<Uuid> selected = PostRunDraftPoolRules::ensuredPostRunSelection(
        true, viewState_.shellState().expandedRunRowID, display);
    std::optional<RowRunStatus> status;
    if (selected) {
        const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
        if (const auto found = results.find(*selected); found != results.end()) status = found->second.status;
    }
    const std::vector<Uuid> selectable = workflows_.draftPoolSelectableRowIDs();
    const auto ribbon = Rules::poolRibbonState({
        .isSavingSelectedDrafts = operations.isSavingSelectedDrafts,
        .isPublishingSelectedDrafts = operations.isPublishingSelectedDrafts,
        .isRunningRows = store_.runs()->isRunningRows(),
        .markedCount = drafts.selectedRowIDsForDraftSaving.size(),
        .selectableCount = selectable.size(),
        .areAllDraftPoolRowsSelected = PostRunDraftPoolRules::areAllDraftPoolRowsSelected(
            drafts.selectedRowIDsForDraftSaving, selectable),
    });
    const bool hasRows = !workflows_.rowsWithRunResults().empty();

    const std::vector<std::set<Uuid>> publishStates{operations.uploadingPostRunDraftRowIDs,
                                                    operations.queuedPostRunDraftPublishRowIDs,
                                                    operations.failedPostRunDraftPublishRowIDs};
    const bool selectionMoved = selected != selectedRowID_;
    const bool flagsMoved = selectionMoved || drafts.selectedRowIDsForDraftSaving != markedRowIDs_ ||
                            publishStates != publishStates_;
    publishStates_ = publishStates;
    selectedRowID_ = selected;
    selectedRowStatus_ = status;
    markedRowIDs_ = drafts.selectedRowIDsForDraftSaving;
    ribbon_ = ribbon;
    hasCompletedRows_ = hasRows;
    entries_.setEntries(drafts.postRunListingEntriesCache);
    if (flagsMoved) entries_.flagsChanged();
    // Every change of the main view's state comes here, each key of an edit
    // two or three times: the ribbon's bindings go only when a value moved.
    Shown now{.detailState = detailState(),
              .hasCompletedRows = hasRows,
              .ribbon = ribbon,
              .bulkPublishStatusMessage = bulkPublishStatusMessage(),
              .massUpdateStatusMessage = massUpdateStatusMessage()};
    if (now != shown_) {
        shown_ = std::move(now);
        emit changed();
    }
    if (selectionMoved) emit selectedRowIdChanged();
}

QString DraftQueueWorkspace::selectedRowId() const
{
    return selectedRowID_ ? QString::fromStdString(selectedRowID_->uuidString()) : QString();
}

DraftQueueWorkspace::DetailState DraftQueueWorkspace::detailState() const
{
    switch (Rules::detailPaneState({
        .isHydratingPostRunDraftPool = viewState_.draftsState().isHydratingPostRunDraftPool,
        .isPostRunListingWorkspaceShown = workflows_.shouldShowPostRunListingWorkspace(),
        .isDraftBuilderPreset = workflows_.showsPostRunDraftQueue(),
        .selectedRowStatus = selectedRowStatus_,
    })) {
    case Rules::DetailPaneState::hydrating: return DetailState::Hydrating;
    case Rules::DetailPaneState::failed: return DetailState::Failed;
    case Rules::DetailPaneState::editor: return DetailState::Editor;
    case Rules::DetailPaneState::noSelection: break;
    }
    return DetailState::NoSelection;
}

bool DraftQueueWorkspace::hasCompletedRows() const { return hasCompletedRows_; }
QString DraftQueueWorkspace::selectionBadgeText() const { return draftQueueText(ribbon_.selectionBadgeText); }
QString DraftQueueWorkspace::selectionBadgeSymbol() const { return draftQueueText(ribbon_.selectionBadgeSymbol); }
QString DraftQueueWorkspace::selectAllTitle() const { return draftQueueText(ribbon_.selectAllTitle); }
QString DraftQueueWorkspace::selectAllSymbol() const { return draftQueueText(ribbon_.selectAllSymbol); }
QString DraftQueueWorkspace::publishTitle() const { return draftQueueText(ribbon_.publishTitle); }
QString DraftQueueWorkspace::saveTitle() const { return draftQueueText(ribbon_.saveTitle); }

QString DraftQueueWorkspace::bulkPublishStatusMessage() const
{
    return draftQueueText(viewState_.operationsState().postRunDraftBulkPublishStatusMessage.value_or(""));
}

QString DraftQueueWorkspace::massUpdateStatusMessage() const
{
    return draftQueueText(viewState_.draftsState().postRunDraftMassUpdateStatusMessage.value_or(""));
}

bool DraftQueueWorkspace::isMarked(const Uuid& rowID) const { return markedRowIDs_.contains(rowID); }

QString DraftQueueWorkspace::publishQueueStatusText(const Uuid& rowID) const
{
    const std::optional<DraftPublishQueueStatus> status = workflows_.postRunDraftPublishQueueStatus(rowID);
    if (!status) return {};
    switch (*status) {
    case DraftPublishQueueStatus::queued: return QStringLiteral("queued");
    case DraftPublishQueueStatus::publishing: return QStringLiteral("publishing");
    case DraftPublishQueueStatus::failed: return QStringLiteral("failed");
    }
    return {};
}

QString DraftQueueWorkspace::unsavedReasonText(const Uuid& rowID) const
{
    const std::optional<std::string> reason = store_.drafts()->unsavedRowReason(rowID);
    return reason ? QString::fromStdString("Not saved: " + *reason) : QString();
}

QUrl DraftQueueWorkspace::previewImageURL(const PostRunListingEntry& entry) const
{
    if (!entry.previewImage) return {};
    const auto file = storedImageFilePath(store_.backings().imageFolder, entry.previewImage->storedFilename);
    return file ? QUrl::fromLocalFile(QString::fromStdString(file->string())) : QUrl();
}

QString DraftQueueWorkspace::runAtText(const PostRunListingEntry& entry) const
{
    return QString::fromStdString(date::formatMediumDateShortTime(entry.result.runAt, locale::currentLocale()));
}

QString DraftQueueWorkspace::readinessKind(const PostRunListingEntry& entry) const
{
    switch (Rules::cardReadinessLine(entry.result, entry.readiness).kind) {
    case Rules::ReadinessLine::Kind::ready: return QStringLiteral("ready");
    case Rules::ReadinessLine::Kind::notReady: return QStringLiteral("notReady");
    case Rules::ReadinessLine::Kind::failed: return QStringLiteral("failed");
    case Rules::ReadinessLine::Kind::checking: break;
    }
    return QStringLiteral("checking");
}

QString DraftQueueWorkspace::readinessText(const PostRunListingEntry& entry) const
{
    return draftQueueText(Rules::cardReadinessLine(entry.result, entry.readiness).text);
}

void DraftQueueWorkspace::selectRow(const QString& rowID)
{
    const auto id = Uuid::parse(rowID.toStdString());
    if (!id) return;
    const std::vector<Uuid> display = workflows_.postRunDisplayRowIDs();
    if (std::find(display.begin(), display.end(), *id) == display.end()) return;
    viewState_.updateShellState([&](ShellViewState& state) { state.expandedRunRowID = *id; });
}

void DraftQueueWorkspace::toggleMarked(const QString& rowID)
{
    const auto id = Uuid::parse(rowID.toStdString());
    if (!id) return;
    // Only a row whose run succeeded can be marked; a failed row's card has no toggle.
    const std::vector<Uuid> selectable = workflows_.draftPoolSelectableRowIDs();
    if (std::find(selectable.begin(), selectable.end(), *id) == selectable.end()) return;
    workflows_.toggleDraftSelection(*id);
}

void DraftQueueWorkspace::toggleSelectAll()
{
    if (ribbon_.canToggleSelectAll) workflows_.toggleSelectAllDraftPoolRows();
}

void DraftQueueWorkspace::publishMarked()
{
    if (ribbon_.canActOnMarkedRows) workflows_.presentPostRunDraftBulkPublishConfirmation();
}

void DraftQueueWorkspace::updateMarked()
{
    if (ribbon_.canActOnMarkedRows) workflows_.presentDraftMassUpdateSheet();
}

void DraftQueueWorkspace::saveMarked()
{
    if (ribbon_.canActOnMarkedRows) workflows_.saveSelectedRowsAsDrafts();
}

void DraftQueueWorkspace::requestDeleteMarked()
{
    if (!ribbon_.canActOnMarkedRows) return;
    viewState_.updateShellState([](ShellViewState& state) { state.showingDraftPoolDeleteConfirmation = true; });
}

void DraftQueueWorkspace::appeared() { workflows_.ensurePostRunSelection(); }

} // namespace quendral
