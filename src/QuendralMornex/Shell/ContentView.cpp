#include "QuendralMornex/Shell/ContentView.h"

#include <QtGlobal>

#include <array>
#include <filesystem>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/CategoryPicker/CategoryPickerModel.h"
#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"
#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/DraftQueue/PostRunDraftDetail.h"
#include "QuendralMornex/DraftQueue/PostRunDraftEditActionBar.h"
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/RunSetup/RunSetupDraftDefaultsFields.h"
#include "QuendralMornex/RunSetup/RunSetupRunOptions.h"
#include "QuendralMornex/RunSetup/RunSetupSheet.h"
#include "QuendralMornex/RunSetup/RunSetupSheetInputs.h"
#include "QuendralMornex/RunSetup/RunSetupTemplatePicker.h"
#include "QuendralMornex/RunSetup/RunSetupTemplateShortcuts.h"
#include "QuendralMornex/RunSetup/TemplateNameSheet.h"
#include "QuendralMornex/SavedDrafts/SavedDraftActionBar.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"
#include "QuendralMornex/SavedDrafts/SavedDraftReadinessStatus.h"
#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"
#include "QuendralMornex/SellerListings/ActiveListingEditBody.h"
#include "QuendralMornex/SellerListings/ActiveListingEditor.h"
#include "QuendralMornex/SellerSettings/DraftDefaultsEditor.h"
#include "QuendralMornex/SpecificsFill/DraftSpecificsFill.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"

namespace quendral {

namespace {

static_assert(static_cast<int>(ContentView::MainScreen::DraftBuilder) ==
              static_cast<int>(MainScreenMode::draftBuilder));
static_assert(static_cast<int>(ContentView::MainScreen::SellerActiveListings) ==
              static_cast<int>(MainScreenMode::sellerActiveListings));

/// A path the seller may have opened from an upload log control: the logs
/// folder itself, a folder inside it or a regular file inside it, links
/// resolved. Anything else (a path a stored record could point anywhere) is
/// refused and logged.
std::optional<std::filesystem::path> openableLogsPath(const std::filesystem::path& path,
                                                      const std::filesystem::path& logsFolder)
{
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        const std::filesystem::path folder = std::filesystem::weakly_canonical(path, error);
        if (!error && folder == std::filesystem::weakly_canonical(logsFolder, error) && !error) return folder;
        const std::array<std::filesystem::path, 1> roots = {logsFolder};
        if (auto inside = files::resolvedFolderInside(path, roots)) return inside;
    } else if (auto file = files::regularFileInsideFolder(path, logsFolder)) {
        return file;
    }
    qWarning("Refused to open \"%s\": not inside the logs folder.", path.string().c_str());
    return std::nullopt;
}

} // namespace

ContentView::ContentView(AppStore& store, QObject* parent) : QObject(parent), store_(store)
{
    // The screen's property for QML follows the shell state's announcement.
    connect(&viewState_, &MainViewState::mainScreenModeChanged, this, &ContentView::mainScreenModeChanged);

    // Sheets, importers and cancellation.
    importers_ = new WorkspaceImporters(viewState_, store_, this);

    // Main window frame: the template picker may open run setup when the run workspace may.
    sheets_->setCanOpenRunSetupSource([this] { return workspaceNavigation_.canOpenRunSetup(); });

    // Draft editing's share in the resets, the photo deletion and the publish
    // confirmation. Discarding staged photos saves pending edits first, so a
    // reset keeps what the seller typed before the autosaves are cancelled.
    WorkspaceDialogs::Hooks& dialogHooks = dialogs_->hooks();
    dialogHooks.discardAllStagedSavedDraftImportedFiles = [this] {
        savedDraftAutosave_.discardAllStagedSavedDraftImportedFiles();
    };
    dialogHooks.cancelAllSavedDraftAutosaves = [this] { savedDraftAutosave_.cancelAllSavedDraftAutosaves(); };
    dialogHooks.removeSavedDraftWorkingImage = [this](const Uuid& draftID, const Uuid& imageID,
                                                      const std::vector<SavedDraftImage>& fallbackImages) {
        draftWorkingCopies_.removeSavedDraftWorkingImage(draftID, imageID, fallbackImages);
    };
    sheets_->addFactoryResetPendingWorkStep([this] { savedDraftAutosave_.discardAllStagedSavedDraftImportedFiles(); });
    sheets_->addFactoryResetPendingWorkStep([this] { savedDraftAutosave_.cancelAllSavedDraftAutosaves(); });
    workspaceChanges_->hooks().resetWorkspaceToMainScreen = [this] { dialogs_->resetWorkspaceToMainScreen(); };

    // Live listing legacy shipping card: follows its session's working snapshot.
    connect(&draftWorkingCopies_, &DraftWorkingCopies::workingCopyChanged, &liveListingLegacyShippingSection_,
            &LiveListingLegacyShippingSection::noteWorkingSnapshotChanged);
    // Profile sheet: the router's window shows it; each presentation starts
    // from a freshly loaded copy, and going away stops what it waits for.
    sheets_->setProfileSheet(&profileSheet_);
    connect(sheets_, &SheetRouter::presentedSheetsChanged, this, [this, shown = false]() mutable {
        const bool isShown = sheets_->isPresented(SheetRouter::ProfileSheet);
        if (isShown == shown) return;
        shown = isShown;
        if (shown) {
            profileSheet_.appeared();
        } else {
            profileSheet_.disappeared();
        }
    });
    // Profile sheet sections: the sheet's QML reaches them through the sheet.
    profileSheet_.setSectionBackends(&aiProviders_, &ebayConnection_);
    // Draft workflows (ContentViewDraftWorkflows.cpp).
    wireDraftWorkflows();
    // The post-run draft queue.
    wireDraftWorkflowController();
    // Run setup form: a template chosen in the picker opens it.
    sheets_->setPresentRunSetupUsingTemplate(
        [this](const RunSetupTemplate& runSetupTemplate) { runSetupForm_.presentRunSetup(runSetupTemplate); });
    // Live eBay listings workspace: clearing the cache and resetting the workspace end the edit session.
    dialogs_->hooks().discardSellerActiveListingEditSession = [this] {
        activeListingEditor_->discardSellerActiveListingEditSession();
    };
    // Published history.
    wirePublishedDrafts();
    // Mass update sheet: the router's window shows it.
    makeMassUpdateSheet();
    // Active Listing Editor body: the sections, photos and category card of the open edit session.
    makeActiveListingEditBody();
    // eBay draft defaults rows: the profile sheet's card reaches them through the sheet.
    makeDraftDefaultsEditor();
    // Run setup sheet's "Draft Defaults" fields.
    makeRunSetupDraftDefaultsFields();
    // Saved drafts workspace.
    makeSavedDraftsWorkspace();
    // Post-run draft queue: its cards follow the edits of the working copies.
    makeDraftQueueWorkspace();
    // Category picker of the run setup: follows the run setup's picker context.
    makeRunSetupCategoryPicker();
    makeDraftCategoryPicker();
    // Fill Blank Specifics photo choice.
    makeFillPhotoChoices();
    // Fill Blank Specifics for saved and post-run drafts, which the draft photo choice's confirm starts.
    makeDraftSpecificsFill();
    // Saved draft detail: the detail pane's backends; its Fill Blank Specifics opens the fill's photo choice.
    makeSavedDraftDetail();
    // Draft queue detail: the pool preparation reveals the selected row's sections through it.
    makePostRunDraftDetail();
    // Active Listing Editor: the live listing photo choice's confirm starts its fill; the sheet's dismissal ends
    // its session.
    wireActiveListingEditor();
    // Draft queue edit action bar and photo gallery.
    makePostRunDraftEditing();
    // Run setup run options.
    makeRunSetupRunOptions();
    // Run setup sheet: its inputs and frame over the run setup form.
    makeRunSetupSheet();
    // Run setup template shortcuts in the run setup sheet's footer.
    makeRunSetupTemplateShortcuts();
    // Run setup template save sheet: follows the run setup's save context.
    makeRunSetupTemplateSaveSheet();
    // Run setup template picker: follows the router's picker sheet.
    makeRunSetupTemplatePicker();
}

// --- Published history -------------------------------------------------------------------------------------

void ContentView::wirePublishedDrafts()
{
    // The list presentation sync reads the workspace's cached order instead of filtering again.
    workspaceChanges_->hooks().filteredPublishedDraftIDs = [this] {
        return publishedDrafts_.filteredPublishedDraftIDs();
    };
    publishedDrafts_.setSyncListPresentation([this] { workspaceChanges_->publishedDraftsListAppeared(); });
}

// --- The post-run draft queue ----------------------------------------------------------------------------

void ContentView::wireDraftWorkflowController()
{
    DraftWorkflowController::Wiring& wiring = draftWorkflows_.wiring();
    wiring.savedDraftSnapshot = [this](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
        return draftWorkingCopies_.savedDraftSnapshot(draftID, fallback);
    };
    // The working copies compare a queue row's edit with the queue's own unedited listing.
    draftWorkingCopies_.setOriginalPostRunDraftSnapshotSource(
        [this](const Uuid& rowID) { return draftWorkflows_.originalPostRunDraftSnapshot(rowID); });
    WorkspaceChangeObserver::Hooks& changeHooks = workspaceChanges_->hooks();
    changeHooks.refreshPostRunListingEntries = [this] { draftWorkflows_.refreshPostRunListingEntries(); };
    changeHooks.beginPostRunDraftPoolHydration = [this] { draftWorkflows_.beginPostRunDraftPoolHydration(); };
    // The queue's save button is the save orchestration's one save.
    wiring.startDraftSave = [this] { draftSaveOrchestration_.saveSelectedRowsAsDrafts(); };
    // The category picker's suggestions: the category change's rule.
    wiring.draftCategorySelectionDependencies = [this] {
        return draftCategoryChange_.draftCategorySelectionDependencies();
    };
    wiring.postRunDraftPublishConfirmationDependencies =
        [this]() -> std::optional<DraftPublishConfirmationCoordinator::PostRunDependencies> {
        return draftPublishing_.postRunDraftPublishConfirmationDependencies();
    };
    wiring.draftConditionFieldDependencies = [] { return DraftListingFieldRules::draftConditionFieldDependencies(); };
    // Upload logs reach the desktop only from the logs folder.
    wiring.openPath = [this](const std::filesystem::path& path) {
        const std::optional<std::filesystem::path> checked = openableLogsPath(path,
                                                                              store_.locations().logsDirectoryPath);
        return checked && PlatformWorkspace::open(Url::fromFilePath(*checked));
    };
    wiring.revealPath = [this](const std::filesystem::path& path) {
        const std::optional<std::filesystem::path> checked = openableLogsPath(path,
                                                                              store_.locations().logsDirectoryPath);
        if (checked) PlatformWorkspace::reveal(Url::fromFilePath(*checked));
    };
}

ContentView::~ContentView() = default;

void ContentView::setMainScreenMode(MainScreenMode mode) { viewState_.setMainScreenMode(mode); }

ContentView::MainScreen ContentView::qmlMainScreenMode() const
{
    return static_cast<MainScreen>(viewState_.shellState().mainScreenMode);
}

void ContentView::setQmlMainScreenMode(MainScreen mode)
{
    const auto index = static_cast<std::size_t>(mode);
    if (index >= allMainScreenModes.size()) return;
    setMainScreenMode(allMainScreenModes[index]);
}

void ContentView::clearRunWorkspaceDrags()
{
    dragState_.draggedRowID.reset();
    dragState_.draggedImageContext.reset();
    dragState_.draggedListingEditorImageID.reset();
    dragState_.notifyChanged();
}

MainViewActions ContentView::mainViewActions()
{
    return {
        .restoreMainScreenToFreshState =
            [this](std::optional<MainScreenMode> targetMainScreenMode, bool closeProfileSheet,
                   bool closeUtilitySheets) {
                restoreMainScreenToFreshState(targetMainScreenMode, closeProfileSheet, closeUtilitySheets);
            },
        .clearTransientRunWorkspaceViewState = [this] { clearTransientRunWorkspaceViewState(); },
        .applyRunSetupLoadResult =
            [this](const RunSetupLoadResult& result, const RunPresetDefinition& preset) {
                runSetupForm_.applyRunSetupLoadResult(result, preset);
            },
        .runSetupDraftCoordinatorLoadDependencies =
            [this] { return runSetupForm_.runSetupDraftCoordinatorLoadDependencies(); },
    };
}

void ContentView::clearTransientRunWorkspaceViewState()
{
    clearRunWorkspaceDrags();
    viewState_.clearTransientRunWorkspace();
}

void ContentView::restoreMainScreenToFreshState(std::optional<MainScreenMode> targetMainScreenMode,
                                                bool closeProfileSheet, bool closeUtilitySheets)
{
    // Whoever keeps unsaved draft edits saves them now, while they are still here.
    emit viewState_.aboutToRestoreFreshState();

    clearRunWorkspaceDrags();
    dragState_.draggedSavedDraftImageContext.reset();
    dragState_.notifyChanged();
    // 11. The run setup's instructions: the same buffer, emptied.
    runSetupInstructionsBuffer_.setText({});

    // One pass, so observers see the window go from its old state to the fresh one at once.
    viewState_.restoreFreshValues(targetMainScreenMode, closeProfileSheet, closeUtilitySheets);
}

bool ContentView::discardAssets(const Url& folder)
{
    const std::optional<std::filesystem::path> path = folder.filePath();
    if (!path) {
        qWarning("Refused to discard live listing photos at an address that is not a local file.");
        return false;
    }
    const SellerWorkspaceBackings& backings = store_.backings();
    const std::array<std::filesystem::path, 3> roots = {
        backings.ebayActiveListingEditImagesFolder,
        backings.ebayActiveListingEditProductionImagesFolder,
        backings.ebayActiveListingEditSandboxImagesFolder,
    };
    const std::optional<std::filesystem::path> resolved = files::resolvedFolderInside(*path, roots);
    if (!resolved) {
        qWarning("Refused to discard \"%s\": not a folder inside the live listing edit photos.",
                 path->string().c_str());
        return false;
    }
    return files::removeBestEffort(*resolved);
}

SellerActiveListingEditSessionLifecycleCoordinator::Dependencies
ContentView::sellerActiveListingEditSessionLifecycleDependencies()
{
    return {
        .cancelAndClearActiveTasks = [this] { viewState_.cancelAndClearActiveSellerListingEditTasks(); },
        .removeTransientDraftState = [this](const Uuid& draftID) { viewState_.removeTransientDraftState(draftID); },
        .discardAssets = [this](const Url& folder) { discardAssets(folder); },
    };
}

} // namespace quendral

// --- Activity centre and the run workspace's bars ---------------------------------

#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

namespace quendral {

namespace {

/// The post-run results take the run workspace.
bool showsPostRunListingWorkspace(const ShellViewState& shell, const DraftsViewState& drafts)
{
    return WorkspaceNavigationRules::shouldShowPostRunListingWorkspace(
        {.mainScreenMode = shell.mainScreenMode,
         .isPostRunCollapseMode = drafts.isPostRunCollapseMode,
         .postRunWorkflowPresetID = drafts.postRunWorkflowPresetID});
}

} // namespace

ActivityCenter::Wiring ContentView::wireActivityCenter()
{
    // The hero bar's bell reads the same summary as the panel.
    heroBar_.setActivitySummaryProvider(&ActivityCenterOperations::summaryText);
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (previous.showingActivityCenter != viewState_.shellState().showingActivityCenter)
            activityCenter_.showingChanged();
    });
    return {
        // Exactly the route the blocking overlay's cancel takes.
        .cancelOperation = [this](const AppOperationLock& lock) { cancelOperation(lock); },
        .revealWorkflowPresetID =
            [this] {
                return viewState_.draftsState().postRunWorkflowPresetID.value_or(
                    store_.runs()->activeRunConfiguration().presetID);
            },
        .showRevealTarget =
            [this](const ActivityCenterOperations::RevealTarget& target) {
                viewState_.updateDraftsState([&target](DraftsViewState& drafts) {
                    if (target.selectedSavedDraftID) drafts.selectedSavedDraftID = target.selectedSavedDraftID;
                    if (target.endsPostRunCollapseMode) drafts.isPostRunCollapseMode = false;
                });
                viewState_.updateShellState([&target](ShellViewState& shell) {
                    if (target.mainScreenMode) shell.mainScreenMode = *target.mainScreenMode;
                    if (target.expandedRunRowID) shell.expandedRunRowID = target.expandedRunRowID;
                    if (target.showsEbayAccountDataSheet) shell.showingEbayAccountDataSheet = true;
                });
            },
        .isShowing = [this] { return viewState_.shellState().showingActivityCenter; },
        .setShowing =
            [this](bool showing) {
                viewState_.updateShellState(
                    [showing](ShellViewState& shell) { shell.showingActivityCenter = showing; });
            },
    };
}

RunActionBar::Wiring ContentView::wireRunActionBar()
{
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (previous.mainScreenMode != viewState_.shellState().mainScreenMode) runActionBar_.refresh();
    });
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        if (previous.isPostRunCollapseMode != viewState_.draftsState().isPostRunCollapseMode ||
            previous.postRunWorkflowPresetID != viewState_.draftsState().postRunWorkflowPresetID) {
            runActionBar_.refresh();
        }
    });
    return {
        .selectedWorkflowPresetID = [this] { return workspaceNavigation_.selectedWorkflowPresetID(); },
        .isPostRunCollapseMode = [this] { return viewState_.draftsState().isPostRunCollapseMode; },
        .shouldShowPostRunListingWorkspace =
            [this] { return showsPostRunListingWorkspace(viewState_.shellState(), viewState_.draftsState()); },
        .presentRunSetup = [this](RunPresetID preset) { workspaceNavigation_.presentRunSetup(preset, true); },
        .showImporter =
            [this] { viewState_.updateShellState([](ShellViewState& shell) { shell.showingImporter = true; }); },
        .confirmReset =
            [this] {
                viewState_.updateShellState([](ShellViewState& shell) { shell.showingResetConfirmation = true; });
            },
        .confirmRun =
            [this] {
                viewState_.updateShellState([](ShellViewState& shell) { shell.showingGeneralRunConfirmation = true; });
            },
    };
}

RunStatusBar::Wiring ContentView::wireRunStatusBar()
{
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        if (previous.mainScreenMode != viewState_.shellState().mainScreenMode) runStatusBar_.refresh();
    });
    connect(&viewState_, &MainViewState::draftsStateChanged, this, [this](const DraftsViewState& previous) {
        if (previous.isPostRunCollapseMode != viewState_.draftsState().isPostRunCollapseMode ||
            previous.postRunWorkflowPresetID != viewState_.draftsState().postRunWorkflowPresetID) {
            runStatusBar_.refresh();
        }
    });
    connect(&viewState_, &MainViewState::operationsStateChanged, this,
            [this](const DraftOperationsViewState& previous) {
                if (previous.postRunDraftBulkPublishProgressMessage !=
                        viewState_.operationsState().postRunDraftBulkPublishProgressMessage ||
                    previous.postRunDraftBulkPublishStatusMessage !=
                        viewState_.operationsState().postRunDraftBulkPublishStatusMessage) {
                    runStatusBar_.refresh();
                }
            });
    return {
        .shouldShowPostRunListingWorkspace =
            [this] { return showsPostRunListingWorkspace(viewState_.shellState(), viewState_.draftsState()); },
        .postRunDraftBulkPublishProgressMessage =
            [this] { return viewState_.operationsState().postRunDraftBulkPublishProgressMessage; },
        .postRunDraftBulkPublishStatusMessage =
            [this] { return viewState_.operationsState().postRunDraftBulkPublishStatusMessage; },
    };
}

} // namespace quendral
