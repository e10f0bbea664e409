#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"

#include <QVariantMap>

#include <array>
#include <string_view>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftPublishing.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Sheets/StoreMessageAlert.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingsWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/DraftPoolSelectionCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftListCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftListCoordinator.h"

namespace quendral {

namespace {

using Dialog = WorkspaceDialogs::Dialog;

constexpr std::array<std::string_view, WorkspaceDialogs::dialogCount> dialogKeys = {
    "resetConfirmation",
    "fixedCountBuildConfirmation",
    "fixedCountRunConfirmation",
    "generalRunConfirmation",
    "draftDeleteConfirmation",
    "sellerListingsClearCacheConfirmation",
    "publishedDraftDeleteConfirmation",
    "publishedDraftDuplicateConfirmation",
    "draftPoolDeleteConfirmation",
    "draftSaveConflictDialog",
    "draftPhotoDeletionConfirmation",
    "draftPublishConfirmation",
    "errorAlert",
    "exactDuplicateAlert",
    "bulkPublishFailureAlert",
};

QString roleText(WorkspaceDialogButtonRole role)
{
    switch (role) {
    case WorkspaceDialogButtonRole::destructive: return QStringLiteral("destructive");
    case WorkspaceDialogButtonRole::cancel: return QStringLiteral("cancel");
    case WorkspaceDialogButtonRole::none: break;
    }
    return QStringLiteral("none");
}

QVariantMap entryMap(Dialog dialog, bool shown, const WorkspaceDialogContent& content)
{
    QVariantList buttons;
    for (const auto& button : content.buttons)
        buttons.append(QVariantMap{{QStringLiteral("title"), QString::fromStdString(button.title)},
                                   {QStringLiteral("role"), roleText(button.role)}});
    return {{QStringLiteral("key"), WorkspaceDialogs::key(dialog)},
            {QStringLiteral("shown"), shown},
            {QStringLiteral("title"), QString::fromStdString(content.title)},
            {QStringLiteral("message"), QString::fromStdString(content.message)},
            {QStringLiteral("buttons"), buttons}};
}

/// Clears one confirmation flag of the shell state: the dialog's own dismissal.
void hideShellDialog(MainViewState& viewState, bool ShellViewState::*flag)
{
    viewState.updateShellState([flag](ShellViewState& state) { state.*flag = false; });
}

} // namespace

WorkspaceDialogs::WorkspaceDialogs(MainViewState& viewState, AppStore& store, DraftPublishing& publishing,
                                   MainViewActions actions, StoreMessageAlert* storeMessages, QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      publishing_(publishing),
      actions_(std::move(actions)),
      storeMessageAlert_(storeMessages),
      lastEntries_(dialogCount)
{
    const auto refresh = [this] { refreshEntries(); };
    connect(&viewState_, &MainViewState::shellStateChanged, this, refresh);
    connect(&viewState_, &MainViewState::draftsStateChanged, this, refresh);
    connect(&viewState_, &MainViewState::operationsStateChanged, this, refresh);
    connect(&store_, &AppStore::lastErrorMessageChanged, this, refresh);
    connect(store_.runs(), &RunStore::preRunWarningMessageChanged, this, refresh);
    connect(&store_, &AppStore::sellerWorkspaceNoticeChanged, this, refresh);
    connect(store_.runs(), &RunStore::activeRunConfigurationChanged, this, refresh);
    if (storeMessages) connect(storeMessages, &StoreMessageAlert::changed, this, refresh);
    refreshEntries();
}

QString WorkspaceDialogs::key(Dialog dialog)
{
    const std::string_view text = dialogKeys[static_cast<std::size_t>(dialog)];
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<WorkspaceDialogs::Dialog> WorkspaceDialogs::dialogForKey(const QString& key)
{
    for (std::size_t index = 0; index < dialogKeys.size(); ++index)
        if (key == WorkspaceDialogs::key(static_cast<Dialog>(index))) return static_cast<Dialog>(index);
    return std::nullopt;
}

std::optional<WorkspaceDialogContent> WorkspaceDialogs::presented(Dialog dialog) const
{
    namespace Texts = WorkspaceDialogTexts;
    const ShellViewState& shell = viewState_.shellState();
    const DraftOperationsViewState& operations = viewState_.operationsState();
    const RunSessionConfiguration& active = store_.runs()->activeRunConfiguration();
    const auto when = [](bool shown, auto&& content) -> std::optional<WorkspaceDialogContent> {
        if (!shown) return std::nullopt;
        return content();
    };
    switch (dialog) {
    case Dialog::reset: return when(shell.showingResetConfirmation, Texts::resetConfirmation);
    case Dialog::fixedCountBuild:
        return when(shell.showingFixedCountBuildConfirmation, [&] {
            return Texts::fixedCountBuildConfirmation(active.photosPerRowOption, shell.runSetupPhotosPerRowOption);
        });
    case Dialog::fixedCountRun:
        return when(shell.showingFixedCountRunConfirmation, [&] {
            return Texts::fixedCountRunConfirmation(
                Texts::selectedWorkflowPresetID(shell.mainScreenMode, active.presetID));
        });
    case Dialog::generalRun:
        return when(shell.showingGeneralRunConfirmation, [&] {
            return Texts::generalRunConfirmation(
                Texts::selectedWorkflowPresetID(shell.mainScreenMode, active.presetID));
        });
    case Dialog::draftDelete: return when(shell.showingDraftDeleteConfirmation, Texts::draftDeleteConfirmation);
    case Dialog::sellerListingsClearCache:
        return when(shell.showingSellerListingsClearCacheConfirmation,
                    [&] { return Texts::sellerListingsClearCacheConfirmation(operations.sellerListingsEnvironment); });
    case Dialog::publishedDraftDelete:
        return when(shell.showingPublishedDraftDeleteConfirmation, Texts::publishedDraftDeleteConfirmation);
    case Dialog::publishedDraftDuplicate:
        return when(shell.showingPublishedDraftDuplicateConfirmation, [&] {
            return Texts::publishedDraftDuplicateConfirmation(
                viewState_.draftsState().pendingPublishedDraftDuplicateIDs);
        });
    case Dialog::draftPoolDelete:
        return when(shell.showingDraftPoolDeleteConfirmation, Texts::draftPoolDeleteConfirmation);
    case Dialog::draftSaveConflict:
        return when(operations.showingDraftSaveConflictDialog,
                    [&] { return Texts::draftSaveConflictConfirmation(operations.pendingDraftSaveRequest); });
    case Dialog::draftPhotoDeletion:
        return when(operations.pendingDraftPhotoDeletionContext.has_value(), [&] {
            return Texts::draftPhotoDeletionConfirmation(operations.pendingDraftPhotoDeletionContext->originalFilename);
        });
    case Dialog::draftPublish:
        return when(operations.draftPublishConfirmationContext.has_value(),
                    [&] { return Texts::draftPublishConfirmation(*operations.draftPublishConfirmationContext); });
    case Dialog::errorAlert:
        // While a sheet is up the sheet tells it: the seller is there.
        if (storeMessageAlert_)
            return storeMessageAlert_->isInMainWindow() ? storeMessageAlert_->content() : std::nullopt;
        return Texts::errorAlert(store_.lastErrorMessages().empty() ? nullptr : &store_.lastErrorMessages().front(),
                                 store_.runs()->preRunWarningMessage(), store_.sellerWorkspaceNotice());
    case Dialog::exactDuplicateAlert:
        return when(operations.draftExactDuplicateAlertContext.has_value(),
                    [&] { return Texts::exactDuplicateAlert(*operations.draftExactDuplicateAlertContext); });
    case Dialog::bulkPublishFailureAlert:
        return when(operations.draftBulkPublishFailureAlertContext.has_value(),
                    [&] { return Texts::bulkPublishFailureAlert(*operations.draftBulkPublishFailureAlertContext); });
    }
    return std::nullopt;
}

void WorkspaceDialogs::refreshEntries()
{
    bool changed = entries_.isEmpty();
    for (int index = 0; index < dialogCount; ++index) {
        const auto dialog = static_cast<Dialog>(index);
        auto& last = lastEntries_[static_cast<std::size_t>(index)];
        std::optional<WorkspaceDialogContent> content = presented(dialog);
        std::pair<bool, WorkspaceDialogContent> next{content.has_value(), content ? std::move(*content) : last.second};
        if (next == last && !entries_.isEmpty()) continue;
        last = std::move(next);
        changed = true;
    }
    if (!changed) return;
    QVariantList entries;
    for (int index = 0; index < dialogCount; ++index) {
        const auto& [shown, content] = lastEntries_[static_cast<std::size_t>(index)];
        entries.append(entryMap(static_cast<Dialog>(index), shown, content));
    }
    entries_ = std::move(entries);
    emit entriesChanged();
}

std::vector<WorkspaceDialogs::Slot> WorkspaceDialogs::buttonSlots(Dialog dialog, const WorkspaceDialogContent& content)
{
    using W = WorkspaceDialogs;
    switch (dialog) {
    case Dialog::reset: return {&W::confirmReset, &W::cancelReset};
    case Dialog::fixedCountBuild: return {&W::confirmFixedCountBuild, &W::cancelFixedCountBuild};
    case Dialog::fixedCountRun: return {&W::confirmFixedCountRun, &W::cancelFixedCountRun};
    case Dialog::generalRun: return {&W::confirmGeneralRun, &W::cancelGeneralRun};
    case Dialog::draftDelete: return {&W::confirmDraftDelete, &W::cancelDraftDelete};
    case Dialog::sellerListingsClearCache:
        return {&W::confirmSellerListingsClearCache, &W::cancelSellerListingsClearCache};
    case Dialog::publishedDraftDelete: return {&W::confirmPublishedDraftDelete, &W::cancelPublishedDraftDelete};
    case Dialog::publishedDraftDuplicate:
        return {&W::confirmPublishedDraftDuplicate, &W::cancelPublishedDraftDuplicate};
    case Dialog::draftPoolDelete: return {&W::confirmDraftPoolDelete, &W::cancelDraftPoolDelete};
    case Dialog::draftSaveConflict:
        return {&W::saveConflictAsCopy, &W::saveConflictByReplacing, &W::cancelDraftSaveConflict};
    case Dialog::draftPhotoDeletion: return {&W::confirmPendingDraftPhotoDeletion, &W::cancelDraftPhotoDeletion};
    case Dialog::draftPublish:
        // With nothing ready the dialog offers only "OK", which cancels.
        if (content.buttons.size() == 1) return {&W::cancelDraftPublish};
        return {&W::confirmDraftPublish, &W::cancelDraftPublish};
    case Dialog::errorAlert: return {&W::acknowledgeErrorAlert};
    case Dialog::exactDuplicateAlert: return {&W::openExistingDraft, &W::acknowledgeExactDuplicateAlert};
    case Dialog::bulkPublishFailureAlert: return {&W::acknowledgeBulkPublishFailureAlert};
    }
    return {};
}

void WorkspaceDialogs::press(const QString& dialogKey, int index)
{
    const std::optional<Dialog> dialog = dialogForKey(dialogKey);
    if (!dialog) return;
    const std::optional<WorkspaceDialogContent> content = presented(*dialog);
    if (!content) return;
    const std::vector<Slot> actions = buttonSlots(*dialog, *content);
    if (index < 0 || static_cast<std::size_t>(index) >= actions.size()) return;
    (this->*actions[static_cast<std::size_t>(index)])();
}

void WorkspaceDialogs::dismiss(const QString& dialogKey)
{
    const std::optional<Dialog> dialog = dialogForKey(dialogKey);
    if (!dialog) return;
    const std::optional<WorkspaceDialogContent> content = presented(*dialog);
    if (!content) return;
    for (std::size_t index = 0; index < content->buttons.size(); ++index)
        if (content->buttons[index].role == WorkspaceDialogButtonRole::cancel) {
            press(dialogKey, static_cast<int>(index));
            return;
        }
    // An alert with one plain button: closing it is that button.
    if (content->buttons.size() == 1) press(dialogKey, 0);
}

// --- Workspace reset and run start ---------------------------------------------------------

void WorkspaceDialogs::confirmReset()
{
    hideShellDialog(viewState_, &ShellViewState::showingResetConfirmation);
    resetWorkspaceToMainScreen();
}

void WorkspaceDialogs::cancelReset() { hideShellDialog(viewState_, &ShellViewState::showingResetConfirmation); }

void WorkspaceDialogs::resetWorkspaceToMainScreen()
{
    if (viewState_.shellState().isResettingWorkspace) return;
    const MainScreenMode target = WorkspaceDialogTexts::resetTargetScreen(
        viewState_.shellState().mainScreenMode, store_.runs()->activeRunConfiguration().presetID);
    const RunPresetID preserving = workflowPresetID(target).value_or(RunPresetID::generalItemIdentification);
    // The store refuses while a run or any other operation is under way. Ask
    // it first, so that a refused reset has not already thrown away staged
    // draft photos, pending autosaves or the live listing edit.
    if (store_.runs()->isRunInProgress() || store_.firstActiveOperationLock()) {
        store_.resetWorkspace(preserving);
        return;
    }
    viewState_.updateShellState([](ShellViewState& state) { state.isResettingWorkspace = true; });
    if (hooks_.discardAllStagedSavedDraftImportedFiles) hooks_.discardAllStagedSavedDraftImportedFiles();
    if (hooks_.cancelAllSavedDraftAutosaves) hooks_.cancelAllSavedDraftAutosaves();
    if (hooks_.discardSellerActiveListingEditSession) hooks_.discardSellerActiveListingEditSession();
    store_.resetWorkspace(preserving);
    if (!store_.lastErrorMessage(MessageSource::workspaceReset))
        actions_.restoreMainScreenToFreshState(target, /*closeProfileSheet=*/false, /*closeUtilitySheets=*/false);
    viewState_.updateShellState([](ShellViewState& state) { state.isResettingWorkspace = false; });
}

void WorkspaceDialogs::confirmFixedCountBuild()
{
    hideShellDialog(viewState_, &ShellViewState::showingFixedCountBuildConfirmation);
    store_.runs()->buildFixedCountReviewRows();
}

void WorkspaceDialogs::cancelFixedCountBuild()
{
    hideShellDialog(viewState_, &ShellViewState::showingFixedCountBuildConfirmation);
}

void WorkspaceDialogs::confirmFixedCountRun()
{
    hideShellDialog(viewState_, &ShellViewState::showingFixedCountRunConfirmation);
    startFixedCountRun();
}

void WorkspaceDialogs::cancelFixedCountRun()
{
    hideShellDialog(viewState_, &ShellViewState::showingFixedCountRunConfirmation);
}

void WorkspaceDialogs::startFixedCountRun()
{
    if (!store_.runs()->commitFixedCountBuiltRowsToRun()) return;
    actions_.clearTransientRunWorkspaceViewState();
    store_.runs()->runAllRows();
}

void WorkspaceDialogs::confirmGeneralRun()
{
    hideShellDialog(viewState_, &ShellViewState::showingGeneralRunConfirmation);
    startGeneralRun();
}

void WorkspaceDialogs::cancelGeneralRun()
{
    hideShellDialog(viewState_, &ShellViewState::showingGeneralRunConfirmation);
}

// The store runs the run as its own job; the view keeps no handle of it.
void WorkspaceDialogs::startGeneralRun() { store_.runs()->runAllRows(); }

// --- Draft management ------------------------------------------------------------------------

void WorkspaceDialogs::confirmDraftDelete()
{
    deleteSelectedDrafts();
    hideShellDialog(viewState_, &ShellViewState::showingDraftDeleteConfirmation);
}

void WorkspaceDialogs::cancelDraftDelete()
{
    hideShellDialog(viewState_, &ShellViewState::showingDraftDeleteConfirmation);
}

void WorkspaceDialogs::deleteSelectedDrafts()
{
    const SavedDraftDeleteExecutionResult result = SavedDraftListCoordinator::deleteDrafts(
        {.selectedDraftIDs = viewState_.draftsState().selectedSavedDraftIDsForBulkEditing},
        {.deleteSavedDrafts = [this](const std::vector<Uuid>& ids) { store_.drafts()->deleteSavedDrafts(ids); }});
    if (!result.shouldClearSelection) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.selectedSavedDraftIDsForBulkEditing.clear();
        state.savedDraftMassUpdateStatusMessage = result.massUpdateStatusMessage;
    });
    if (result.shouldHideDeleteConfirmation)
        hideShellDialog(viewState_, &ShellViewState::showingDraftDeleteConfirmation);
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        state.savedDraftBulkPublishStatusMessage = result.bulkPublishStatusMessage;
    });
}

void WorkspaceDialogs::confirmSellerListingsClearCache()
{
    clearCachedSellerListings();
    hideShellDialog(viewState_, &ShellViewState::showingSellerListingsClearCacheConfirmation);
}

void WorkspaceDialogs::cancelSellerListingsClearCache()
{
    hideShellDialog(viewState_, &ShellViewState::showingSellerListingsClearCacheConfirmation);
}

void WorkspaceDialogs::clearCachedSellerListings()
{
    const EbayEnvironment environment = WorkspaceDialogTexts::resolvedSellerListingsEnvironment(
        viewState_.operationsState().sellerListingsEnvironment);
    const SellerActiveListingsClearCacheResult result = SellerActiveListingsCommandCoordinator::clearCache(
        environment,
        {.clearCachedListings = [this](EbayEnvironment picked) { store_.clearCachedEbaySellerListings(picked); }});
    if (result.shouldDiscardSession) {
        if (hooks_.discardSellerActiveListingEditSession) hooks_.discardSellerActiveListingEditSession();
        viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
            state.sellerActiveListingEditSheetContext = result.nextSheetContext;
            state.selectedSellerActiveListingID = result.nextSelectedListingID;
        });
    }
    if (result.errorMessage) store_.setLastErrorMessage(MessageSource::listingsCache, result.errorMessage);
}

void WorkspaceDialogs::confirmPublishedDraftDelete()
{
    deleteSelectedPublishedDrafts();
    hideShellDialog(viewState_, &ShellViewState::showingPublishedDraftDeleteConfirmation);
}

void WorkspaceDialogs::cancelPublishedDraftDelete()
{
    hideShellDialog(viewState_, &ShellViewState::showingPublishedDraftDeleteConfirmation);
}

void WorkspaceDialogs::deleteSelectedPublishedDrafts()
{
    const PublishedDraftDeleteExecutionResult result = PublishedDraftListCoordinator::deleteDrafts(
        {.selectedDraftIDs = viewState_.draftsState().selectedPublishedDraftIDsForBulkEditing},
        {.publishedDraftCount = [this] { return static_cast<int>(store_.drafts()->publishedDrafts().size()); },
         .deletePublishedDrafts =
             [this](const std::vector<Uuid>& ids) { store_.drafts()->deletePublishedDrafts(ids); }});
    if (!result.shouldClearSelection) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.selectedPublishedDraftIDsForBulkEditing.clear();
        state.publishedDraftHistoryStatusMessage = result.statusMessage;
    });
    if (result.shouldHideConfirmation)
        hideShellDialog(viewState_, &ShellViewState::showingPublishedDraftDeleteConfirmation);
}

void WorkspaceDialogs::confirmPublishedDraftDuplicate() { duplicatePendingPublishedDrafts(); }

void WorkspaceDialogs::cancelPublishedDraftDuplicate()
{
    viewState_.updateDraftsState([](DraftsViewState& state) { state.pendingPublishedDraftDuplicateIDs.clear(); });
    hideShellDialog(viewState_, &ShellViewState::showingPublishedDraftDuplicateConfirmation);
}

void WorkspaceDialogs::duplicatePendingPublishedDrafts()
{
    const std::vector<Uuid> targets = viewState_.draftsState().pendingPublishedDraftDuplicateIDs;
    viewState_.updateDraftsState([](DraftsViewState& state) { state.pendingPublishedDraftDuplicateIDs.clear(); });
    hideShellDialog(viewState_, &ShellViewState::showingPublishedDraftDuplicateConfirmation);
    const PublishedDraftDuplicateExecutionResult result = PublishedDraftListCoordinator::duplicateDrafts(
        {.targetDraftIDs = targets,
         .selectedDraftIDs = viewState_.draftsState().selectedPublishedDraftIDsForBulkEditing},
        {.duplicatePublishedDraftsToSavedDrafts = [this](const std::vector<Uuid>& ids) {
            return store_.drafts()->duplicatePublishedDraftsToSavedDrafts(ids);
        }});
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.publishedDraftHistoryStatusMessage = result.statusMessage; });
}

void WorkspaceDialogs::confirmDraftPoolDelete()
{
    deleteSelectedDraftPoolRows();
    hideShellDialog(viewState_, &ShellViewState::showingDraftPoolDeleteConfirmation);
}

void WorkspaceDialogs::cancelDraftPoolDelete()
{
    hideShellDialog(viewState_, &ShellViewState::showingDraftPoolDeleteConfirmation);
}

void WorkspaceDialogs::deleteSelectedDraftPoolRows()
{
    const DraftPoolDeleteExecutionResult result = DraftPoolSelectionCoordinator::deleteRows(
        {.selectedRowIDs = viewState_.draftsState().selectedRowIDsForDraftSaving},
        {.removeRowsAfterDraftSave = [this](const std::vector<Uuid>& ids) {
            store_.drafts()->removeRowsAfterDraftSave(ids);
        }});
    if (!result.shouldClearSelection) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.selectedRowIDsForDraftSaving.clear();
        state.postRunDraftMassUpdateStatusMessage = result.massUpdateStatusMessage;
    });
    if (result.shouldHideDeleteConfirmation)
        hideShellDialog(viewState_, &ShellViewState::showingDraftPoolDeleteConfirmation);
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        state.postRunDraftBulkPublishStatusMessage = result.bulkPublishStatusMessage;
        state.postRunDraftBulkPublishProgressMessage = result.bulkPublishProgressMessage;
        state.queuedPostRunDraftPublishRowIDs = result.queuedPublishRowIDs;
    });
}

// --- Draft save conflict, photo deletion and publish ---------------------------------------

void WorkspaceDialogs::saveConflictAsCopy() { resolvePendingDraftSaveAsCopy(); }
void WorkspaceDialogs::saveConflictByReplacing() { resolvePendingDraftSaveByReplacing(); }

void WorkspaceDialogs::cancelDraftSaveConflict()
{
    viewState_.updateOperationsState([](DraftOperationsViewState& state) {
        state.pendingDraftSaveRequest.reset();
        state.showingDraftSaveConflictDialog = false;
        state.isSavingSelectedDrafts = false;
    });
}

namespace {

/// Hands the resolved save on, with the conflict dialog closed and the save marked running.
void runResolvedDraftSave(MainViewState& viewState, const WorkspaceDialogs::Hooks& hooks,
                          const DraftSaveExecutionRequest& request)
{
    viewState.updateOperationsState([&](DraftOperationsViewState& state) {
        state.pendingDraftSaveRequest.reset();
        state.showingDraftSaveConflictDialog = false;
        // Nothing will run the save without its owner; do not leave it marked running.
        state.isSavingSelectedDrafts = static_cast<bool>(hooks.performDraftSave);
    });
    if (hooks.performDraftSave) hooks.performDraftSave(request);
}

} // namespace

void WorkspaceDialogs::resolvePendingDraftSaveAsCopy()
{
    const std::optional<PendingDraftSaveRequest> pending = viewState_.operationsState().pendingDraftSaveRequest;
    if (!pending) return;
    viewState_.updateOperationsState([](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = true; });
    DraftSaveWorkflowCoordinator::Dependencies dependencies;
    dependencies.uniqueDraftCopyTitle = [this](const std::string& baseTitle, const std::vector<std::string>& reserved) {
        return store_.drafts()->uniqueDraftCopyTitle(baseTitle, reserved);
    };
    runResolvedDraftSave(viewState_, hooks_, DraftSaveWorkflowCoordinator::resolveAsCopy(*pending, dependencies));
}

void WorkspaceDialogs::resolvePendingDraftSaveByReplacing()
{
    const std::optional<PendingDraftSaveRequest> pending = viewState_.operationsState().pendingDraftSaveRequest;
    if (!pending) return;
    viewState_.updateOperationsState([](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = true; });
    runResolvedDraftSave(viewState_, hooks_, DraftSaveWorkflowCoordinator::resolveByReplacing(*pending));
}

void WorkspaceDialogs::confirmPendingDraftPhotoDeletion()
{
    const std::optional<DraftPhotoDeletionContext> context =
        viewState_.operationsState().pendingDraftPhotoDeletionContext;
    if (context) confirmDraftPhotoDeletion(*context);
}

void WorkspaceDialogs::cancelDraftPhotoDeletion()
{
    viewState_.updateOperationsState(
        [](DraftOperationsViewState& state) { state.pendingDraftPhotoDeletionContext.reset(); });
}

void WorkspaceDialogs::confirmDraftPhotoDeletion(const DraftPhotoDeletionContext& context)
{
    const Uuid& sourceID = context.source.id;
    if (context.source.kind == DraftPhotoDeletionSource::Kind::savedDraft) {
        std::vector<SavedDraftImage> images;
        if (const SavedListingDraft* draft = store_.drafts()->savedDraftWithID(sourceID)) images = draft->images;
        if (hooks_.removeSavedDraftWorkingImage) hooks_.removeSavedDraftWorkingImage(sourceID, context.imageID, images);
    } else if (store_.photoLibrary()->removePhotoFromDraft(context.imageID, sourceID)) {
        const auto& previews = viewState_.draftsState().selectedPreviewImageIDByRowID;
        const auto preview = previews.find(sourceID);
        if (preview != previews.end() && preview->second == context.imageID) {
            const ImageRow* row = store_.photoLibrary()->rowWithID(sourceID);
            viewState_.updateDraftsState([&](DraftsViewState& state) {
                if (row && !row->images.empty())
                    state.selectedPreviewImageIDByRowID[sourceID] = row->images.front().id;
                else
                    state.selectedPreviewImageIDByRowID.erase(sourceID);
            });
        }
    }
    viewState_.updateOperationsState(
        [](DraftOperationsViewState& state) { state.pendingDraftPhotoDeletionContext.reset(); });
}

void WorkspaceDialogs::confirmDraftPublish()
{
    // The publishing backend closes the confirmation as it takes it.
    const std::optional<DraftPublishConfirmationContext> context =
        viewState_.operationsState().draftPublishConfirmationContext;
    if (context) publishing_.startDraftPublishTask(*context);
}

void WorkspaceDialogs::cancelDraftPublish()
{
    viewState_.updateOperationsState(
        [](DraftOperationsViewState& state) { state.draftPublishConfirmationContext.reset(); });
}

// --- Alerts --------------------------------------------------------------------------------

void WorkspaceDialogs::acknowledgeErrorAlert()
{
    if (storeMessageAlert_) {
        if (storeMessageAlert_->isInMainWindow()) storeMessageAlert_->read();
        return;
    }
    // A message shows alone: the next one, and then the warning and the news
    // it stood in front of, are shown next, not cleared unseen.
    if (!store_.lastErrorMessages().empty()) {
        store_.readLastErrorMessage(store_.lastErrorMessages().front().id);
        return;
    }
    store_.runs()->setPreRunWarningMessage(std::nullopt);
    store_.setSellerWorkspaceNotice(std::nullopt);
}

void WorkspaceDialogs::openExistingDraft()
{
    const std::optional<DraftExactDuplicateAlertContext> context =
        viewState_.operationsState().draftExactDuplicateAlertContext;
    if (context) openDraftDetail(context->existingDraftID);
    acknowledgeExactDuplicateAlert();
}

void WorkspaceDialogs::acknowledgeExactDuplicateAlert()
{
    viewState_.updateOperationsState(
        [](DraftOperationsViewState& state) { state.draftExactDuplicateAlertContext.reset(); });
}

void WorkspaceDialogs::acknowledgeBulkPublishFailureAlert()
{
    viewState_.updateOperationsState(
        [](DraftOperationsViewState& state) { state.draftBulkPublishFailureAlertContext.reset(); });
}

void WorkspaceDialogs::openDraftDetail(const Uuid& draftID)
{
    if (!store_.drafts()->savedDraftWithID(draftID)) return;
    // The saved drafts list's controls go back to their defaults, so no search
    // or filter hides the draft.
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftsPaneState.reset();
        state.selectedSavedDraftID = draftID;
    });
    viewState_.setMainScreenMode(MainScreenMode::drafts);
}

} // namespace quendral
