#include "QuendralMornex/DraftQueue/PostRunDraftEditActionBar.h"

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryChangeCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftDetailPresenters.h"

namespace quendral {

namespace {

template <class Value>
std::optional<Value> entry(const std::map<Uuid, Value>& values, const Uuid& key)
{
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional<Value>(found->second);
}

} // namespace

PostRunDraftEditActionBar::PostRunDraftEditActionBar(MainViewState& viewState, AppStore& store,
                                                     DraftWorkflowController& workflows, Wiring wiring, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), workflows_(workflows), wiring_(std::move(wiring))
{
    // Every flag follows the workflows as they start and end, and the draft as it is edited.
    connect(&viewState_, &MainViewState::draftsStateChanged, this, &PostRunDraftEditActionBar::refresh);
    connect(&viewState_, &MainViewState::operationsStateChanged, this, &PostRunDraftEditActionBar::refresh);
    PhotoLibraryStore* library = store_.photoLibrary();
    connect(library, &PhotoLibraryStore::rowsChanged, this, &PostRunDraftEditActionBar::refresh);
    connect(library, &PhotoLibraryStore::rowRunResultsByRowIDChanged, this, &PostRunDraftEditActionBar::refresh);
    // The providers with keys, and the account data the readiness reads.
    connect(&store_, &AppStore::profileChanged, this, &PostRunDraftEditActionBar::refresh);
    refresh();
}

void PostRunDraftEditActionBar::setRowId(const QString& rowId)
{
    if (rowId == rowIdText_) return;
    rowIdText_ = rowId;
    rowID_ = Uuid::parse(rowId.toStdString());
    emit rowIdChanged();
    refresh();
}

std::optional<std::pair<ImageRow, RowRunResult>> PostRunDraftEditActionBar::draft() const
{
    if (!rowID_) return std::nullopt;
    const ImageRow* row = store_.photoLibrary()->rowWithID(*rowID_);
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    const auto result = results.find(*rowID_);
    if (!row || result == results.end() || result->second.status != RowRunStatus::success) return std::nullopt;
    return std::make_pair(*row, result->second);
}

void PostRunDraftEditActionBar::refresh()
{
    const auto current = draft();
    hasDraft_ = current.has_value();
    if (!current) {
        displayTitle_.clear();
        statusMessage_.clear();
        readiness_ = {};
        judged_.reset();
        controls_ = {};
        announce();
        return;
    }
    const auto& [row, result] = *current;
    const ListingEditorSnapshot fallback = workflows_.postRunFallbackSnapshot(result);
    const ListingEditorSnapshot snapshot = wiring_.workingSnapshot ? wiring_.workingSnapshot(row.id, fallback)
                                                                   : fallback;
    if (!judged_ || judged_->first != snapshot || judged_->second != row.images) {
        readiness_ = wiring_.readiness ? wiring_.readiness(row, snapshot) : SavedDraftListingReadiness{};
        judged_ = std::make_pair(snapshot, row.images);
    }
    displayTitle_ = QString::fromStdString(
        SavedDraftDetailPresenters::displayTitle(snapshot.title, result.identifiedItem));

    const DraftOperationsViewState& operations = viewState_.operationsState();
    std::optional<std::string> status = entry(operations.postRunDraftUploadStatusByRowID, row.id);
    // A category change's line names only what it kept that still stands.
    if (const auto kept = entry(operations.categoryChangeKeptNotesByDraftID, row.id); status && kept) {
        status = DraftCategoryChangeCoordinator::statusAsDraftStandsNow(*status, *kept, snapshot, readiness_.issues);
    }
    statusMessage_ = QString::fromStdString(status.value_or(std::string()));
    controls_ = PostRunDraftEditRules::actionBarControls({
        .isReady = readiness_.isReady(),
        .hasChanges = workflows_.hasPostRunDraftChanges(row.id, result),
        .isUploading = operations.uploadingPostRunDraftRowIDs.contains(row.id),
        .isChangingCategory = operations.changingPostRunDraftCategoryRowIDs.contains(row.id),
        .isSaving = operations.isSavingSelectedDrafts,
        .isFilling = operations.fillingPostRunDraftSpecificsRowIDs.contains(row.id),
        .uploadStatus = status,
        .uploadLogPath = entry(operations.postRunUploadLogPathByRowID, row.id),
    });
    announce();
}

void PostRunDraftEditActionBar::announce()
{
    // Every change of the main view's state refreshes the bar, each key of an
    // edit two or three times, and a key moves the title alone: the rest of
    // the bar's bindings (the issues are a new array for each read) go only
    // when one of their values moved.
    if (displayTitle_ != shownTitle_) {
        shownTitle_ = displayTitle_;
        emit displayTitleChanged();
    }
    Shown now{.hasDraft = hasDraft_,
              .readiness = readiness_,
              .selectedProvider = selectedProvider(),
              .statusMessage = statusMessage_,
              .controls = controls_};
    if (now == shown_) return;
    shown_ = std::move(now);
    emit changed();
}

QStringList PostRunDraftEditActionBar::readinessIssues() const
{
    QStringList issues;
    for (const std::string& issue : readiness_.issues) issues.append(QString::fromStdString(issue));
    return issues;
}

QString PostRunDraftEditActionBar::selectedProvider() const
{
    if (!hasDraft_) return {};
    const std::string_view raw = rawValue(workflows_.draftEditorLLMProvider(*rowID_));
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

// --- Actions -----------------------------------------------------------------------------------------------

void PostRunDraftEditActionBar::chooseProvider(const QString& provider)
{
    const auto chosen = llmProviderFromRawValue(provider.toStdString());
    if (!hasDraft_ || !chosen || !controls_.providerMenuEnabled) return;
    workflows_.setDraftEditorLLMProvider(*chosen, *rowID_);
    refresh();
}

void PostRunDraftEditActionBar::fillBlankSpecifics()
{
    const auto current = draft();
    if (!current || !controls_.fillEnabled) return;
    workflows_.presentFillBlankSpecificsPhotoSelectionForPostRunDraft(current->first);
}

void PostRunDraftEditActionBar::publish()
{
    if (!hasDraft_ || !controls_.publishEnabled) return;
    workflows_.presentPostRunDraftPublishConfirmation(*rowID_);
}

void PostRunDraftEditActionBar::saveForLater()
{
    const auto current = draft();
    if (!current || !controls_.saveEnabled || !wiring_.startDraftSave) return;
    const Uuid rowID = current->first.id;
    const ListingEditorSnapshot fallback = workflows_.postRunFallbackSnapshot(current->second);
    const ListingEditorSnapshot snapshot = wiring_.workingSnapshot ? wiring_.workingSnapshot(rowID, fallback)
                                                                   : fallback;
    wiring_.startDraftSave({rowID}, {{rowID, snapshot}});
}

void PostRunDraftEditActionBar::revert()
{
    if (!hasDraft_ || !controls_.revertEnabled) return;
    workflows_.revertPostRunDraftToOriginal(*rowID_);
}

void PostRunDraftEditActionBar::openUploadLog()
{
    if (!hasDraft_ || !controls_.showsOpenUploadLog || !controls_.openUploadLogEnabled) return;
    const auto path = entry(viewState_.operationsState().postRunUploadLogPathByRowID, *rowID_);
    if (!path) return;
    const std::string trimmed = text::trimmed(*path);
    if (trimmed.empty()) return;
    // The path is the publish's own, but only a log of ours reaches the desktop.
    if (auto refusal = PlatformWorkspace::openUploadLog(trimmed, store_.locations().logsDirectoryPath)) {
        store_.setLastErrorMessage(MessageSource::draftQueue, *refusal);
    }
}

} // namespace quendral
