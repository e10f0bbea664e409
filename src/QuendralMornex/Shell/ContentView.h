#pragma once
// The main view: the root of the main window's own state. It owns the three
// state values (MainViewState: the shell; the draft workspaces; the draft
// operations and live listing editing), the window's drag state and the run
// setup instructions, and lends them to the screens' backends. Screens keep
// their own backends (QObjects owned here, exposed as constant properties);
// their rules live in the workflow layer.
//
// Nothing here is written to disk. The application makes the one instance over
// its store and hands it to the window; ContentViewBody.qml binds to it.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/Components/ViewDensity.h"
#include "QuendralMornex/MainViewState/MainViewActions.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/PhotoViewer/MainViewDragState.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditSessionCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupPresentationCoordinator.h"

// --- Other screens' backend includes, one block each. ---

// Sheets, importers and cancellation.
#include <QString>

#include "QuendralMornex/PhotoIntake/WorkspaceImporters.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOverlayCoordinator.h"
// Confirmations and alerts (WorkspaceDialogs/).
#include <memory>

#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
// Change observation: keeps the derived state in step with the store.
#include "QuendralMornex/WorkspaceSync/WorkspaceChangeObserver.h"
// Draft editing (DraftWorkingCopies/DraftWorkingCopies, SavedDraftAutosave; DraftWorkflows/DraftPublishWiring):
// working copies, autosave, publish wiring.
#include "QuendralMornex/DraftWorkflows/DraftPublishWiring.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"

// What the draft field bindings (in DraftWorkingCopies/) read: custom item specifics, legacy shipping options.
#include "QuendralMornex/DraftWorkingCopies/CustomItemSpecifics.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"

// Main window frame: navigation, hero bar, root layout.
#include "QuendralMornex/MainWindow/HeroBar.h"
#include "QuendralMornex/MainWindow/RootWorkspace.h"
#include "QuendralMornex/MainWindow/WorkspaceNavigation.h"

// Activity centre and the run workspace's bars.
#include "QuendralMornex/ActivityCenter/ActivityCenter.h"
#include "QuendralMornex/MainWindow/RunActionBar.h"
#include "QuendralMornex/MainWindow/RunStatusBar.h"

// Live listing legacy shipping card (LegacyShipping/): working copies, bindings, readiness, refresh task.
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingSection.h"
// Run activity views (RunActivity/): the overlay card, the run logs and results sheets.
#include "QuendralMornex/RunActivity/OverlayCard.h"
#include "QuendralMornex/RunActivity/RunFilesSheet.h"
// Profile sheet (Profile/): the editable copy of the profile, its checklist, workspaces, save and reset.
#include "QuendralMornex/Profile/ProfileSheet.h"
// Profile sheet sections (Profile/): the AI providers and the eBay connection.
#include "QuendralMornex/Profile/AIProvidersSection.h"
#include "QuendralMornex/Profile/EbayConnection.h"
// Draft workflows (DraftWorkflows/, ContentViewDraftWorkflows.cpp): saving the draft queue, category
// changes, pruning of the per-draft buffers, the draft and run setup coordinators' bundles.
#include "QuendralMornex/DraftWorkflows/DraftCategoryChange.h"
#include "QuendralMornex/DraftWorkflows/DraftEditBufferSync.h"
#include "QuendralMornex/DraftWorkflows/DraftPublishing.h"
#include "QuendralMornex/DraftWorkflows/DraftSaveOrchestration.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowBundles.h"
// Draft workflows: the post-run draft queue, its preparation and buttons (DraftWorkflows/).
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
// Photo intake (PhotoIntake/): the photo library, group rows, fixed-count workspace, drags and drops.
#include "QuendralMornex/PhotoIntake/PhotoIntake.h"
// Run setup: the AI provider choice, the field controls and the default legacy shipping services (RunSetup/).
#include "QuendralMornex/RunSetup/LLMProviderChoice.h"
#include "QuendralMornex/RunSetup/RunSetupFieldControls.h"
#include "QuendralMornex/RunSetup/RunSetupLegacyShipping.h"
// Run setup form (RunSetup/) and dropped photo files (PhotoIntake/DroppedFileResolver).
#include "QuendralMornex/PhotoIntake/DroppedFileResolver.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
// Live eBay listings workspace (SellerListings/): hero controls, filters ribbon, table, reconciliations.
#include "QuendralMornex/SellerListings/SellerListingsWorkspace.h"
// Published history (PublishedDrafts/): the list, ribbon, detail and archived photos.
#include "QuendralMornex/PublishedDrafts/PublishedDraftsWorkspace.h"
// Draft editor offer and shipping cards (DraftSections/): the pricing and shipping sections of the draft
// editor, over the draft working copies.
#include "QuendralMornex/DraftSections/DraftPricingSection.h"
#include "QuendralMornex/DraftSections/DraftShippingSection.h"
// AI usage (AIUsage/): the usage history and report details, and the run ribbons' usage badges.
#include "QuendralMornex/AIUsage/AIUsageWorkspace.h"
#include "QuendralMornex/AIUsage/RunUsageRibbon.h"
// Fast ID results workspace (FastIDResults/): the ribbon and table after a Fast ID run.
#include "QuendralMornex/FastIDResults/FastIDResultsWorkspace.h"
// Draft editor item sections (DraftSections/): metadata, title, category, item specifics, condition,
// description, over the draft working copies.
#include "QuendralMornex/DraftSections/DraftItemSections.h"
// Mass update sheet (MassUpdate/, ContentViewMassUpdate.cpp): the sheet, its rows, dropdowns and condition
// section; only declared here, so that its headers can change without rebuilding every user of the main view.
namespace quendral {
class MassUpdateSheet;
class ActiveListingEditBody;
} // namespace quendral
// eBay draft defaults rows of the profile sheet (SellerSettings/, ContentViewDraftDefaults.cpp): only declared here.
namespace quendral {
class DraftDefaultsEditor;
class RunSetupDraftDefaultsFields;
} // namespace quendral
// Saved drafts workspace (SavedDrafts/, ContentViewSavedDrafts.cpp): the list pane, its ribbon and cards; only
// declared here, like the mass update sheet.
namespace quendral {
class SavedDraftsWorkspace;
} // namespace quendral
// Post-run draft queue (DraftQueue/, ContentViewDraftQueue.cpp): the cards, the pool ribbon and the detail
// column's state; only declared here.
namespace quendral {
class DraftQueueWorkspace;
} // namespace quendral
// Category pickers of the run setup and of the draft editors (CategoryPicker/, ContentViewCategoryPicker.cpp):
// opened from their picker contexts; only declared here.
namespace quendral {
class CategoryPickerModel;
} // namespace quendral
// Fill Blank Specifics for saved and post-run drafts (SpecificsFill/, ContentViewSpecificsFill.cpp): only declared
// here.
namespace quendral {
class DraftSpecificsFill;
} // namespace quendral
// Fill Blank Specifics photo choice (SpecificsFill/, ContentViewFillPhotoChoice.cpp): the draft and live listing
// choices; only declared here.
namespace quendral {
class FillPhotoChoice;
} // namespace quendral
// Saved draft detail (SavedDrafts/, ContentViewSavedDraftDetail.cpp): the detail pane of the saved drafts
// workspace, its edit action bar, readiness card and photo gallery; only declared here.
// Active Listing Editor (SellerListings/ActiveListingEditor, ContentViewActiveListingEditor.cpp): the sheet of one
// live listing, its session, publish and fill; only declared here.
namespace quendral {
class ActiveListingEditor;
class SellerActiveListingEditorHost;
} // namespace quendral
namespace quendral {
class SavedDraftDetail;
class SavedDraftActionBar;
class SavedDraftReadinessStatus;
} // namespace quendral
// Draft queue detail (DraftQueue/, ContentViewPostRunDraftDetail.cpp): the selected queue draft's sections, their
// reveal and readiness; only declared here.
namespace quendral {
class PostRunDraftDetail;
} // namespace quendral
// Draft queue edit action bar and photo gallery (DraftQueue/, ContentViewPostRunDraftEditing.cpp): the selected
// queue draft's actions and photos; only declared here.
namespace quendral {
class PostRunDraftEditActionBar;
} // namespace quendral
// Draft photo galleries (DraftPhotoGallery/): one backend over each kind's photo source; only declared here.
namespace quendral {
class DraftPhotoGallery;
} // namespace quendral
// Run setup run options (RunSetup/, ContentViewRunSetupRunOptions.cpp): the category suggestions, description
// detail, Fast ID mode and photos-per-group values and the eBay Category field; only declared here.
namespace quendral {
class RunSetupRunOptions;
} // namespace quendral
// Run setup sheet (RunSetup/RunSetupSheet, RunSetupSheetInputs, ContentViewRunSetupSheet.cpp): the sheet's frame,
// sections and tasks, and the inputs it computes; only declared here.
namespace quendral {
class RunSetupSheet;
class RunSetupSheetInputs;
} // namespace quendral
// Run setup template shortcuts (RunSetup/RunSetupTemplateShortcuts, ContentViewRunSetupTemplateShortcuts.cpp): the
// sheet footer's "Use Template" menu, "Save Template" and "Save as New"; only declared here.
namespace quendral {
class RunSetupTemplateShortcuts;
} // namespace quendral
// Run setup template save sheet (RunSetup/TemplateNameSheet, ContentViewRunSetupTemplateSave.cpp): shown over the
// run setup sheet while its save context is set; only declared here.
namespace quendral {
class TemplateNameSheet;
} // namespace quendral
// Run setup template picker (RunSetup/RunSetupTemplatePicker, ContentViewRunSetupTemplatePicker.cpp): opened while
// the router shows the picker; only declared here.
namespace quendral {
class RunSetupTemplatePicker;
} // namespace quendral

namespace quendral {

class ContentView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application creates the main view's state and hands it to the window.")

    Q_PROPERTY(quendral::AppStore* store READ store CONSTANT)
    Q_PROPERTY(quendral::ViewDensity density READ density CONSTANT)
    Q_PROPERTY(MainScreen mainScreenMode READ qmlMainScreenMode WRITE setQmlMainScreenMode NOTIFY mainScreenModeChanged)
    Q_PROPERTY(quendral::MainViewDragState* dragState READ dragState CONSTANT)
    Q_PROPERTY(
        quendral::RunSetupInstructionsBuffer* runSetupInstructionsBuffer READ runSetupInstructionsBuffer CONSTANT)

    // --- Other screens' backend properties, one block each. ---

    // Sheets, importers and cancellation.
    Q_PROPERTY(quendral::SheetRouter* sheets READ sheets CONSTANT)
    Q_PROPERTY(quendral::WorkspaceImporters* importers READ importers CONSTANT)
    // Confirmations and alerts (WorkspaceDialogs/).
    Q_PROPERTY(quendral::WorkspaceDialogs* dialogs READ dialogs CONSTANT)
    // Change observation.
    Q_PROPERTY(quendral::WorkspaceChangeObserver* workspaceChanges READ workspaceChanges CONSTANT)
    // Draft editing (working copies, autosave, publish wiring).
    Q_PROPERTY(quendral::DraftWorkingCopies* draftWorkingCopies READ draftWorkingCopies CONSTANT)
    Q_PROPERTY(quendral::SavedDraftAutosave* savedDraftAutosave READ savedDraftAutosave CONSTANT)
    Q_PROPERTY(quendral::DraftPublishWiring* draftPublishWiring READ draftPublishWiring CONSTANT)

    // Draft field bindings.
    Q_PROPERTY(quendral::LegacyShippingOptions* legacyShippingOptions READ legacyShippingOptions CONSTANT)
    Q_PROPERTY(quendral::CustomItemSpecifics* customItemSpecifics READ customItemSpecifics CONSTANT)

    // Main window frame: navigation, hero bar, root layout.
    Q_PROPERTY(quendral::WorkspaceNavigation* workspaceNavigation READ workspaceNavigation CONSTANT)
    Q_PROPERTY(quendral::HeroBar* heroBar READ heroBar CONSTANT)
    Q_PROPERTY(quendral::RootWorkspace* rootWorkspace READ rootWorkspace CONSTANT)

    // Activity centre and the run workspace's bars.
    Q_PROPERTY(quendral::ActivityCenter* activityCenter READ activityCenter CONSTANT)
    Q_PROPERTY(quendral::RunActionBar* runActionBar READ runActionBar CONSTANT)
    Q_PROPERTY(quendral::RunStatusBar* runStatusBar READ runStatusBar CONSTANT)

    // Live listing legacy shipping card.
    Q_PROPERTY(quendral::LiveListingLegacyShippingSection* liveListingLegacyShippingSection READ
                   liveListingLegacyShippingSection CONSTANT)
    // Run activity views: the overlay card, the run logs and results sheets.
    Q_PROPERTY(quendral::OverlayCard* overlayCard READ overlayCard CONSTANT)
    Q_PROPERTY(quendral::RunFilesSheet* runLogsSheet READ runLogsSheet CONSTANT)
    Q_PROPERTY(quendral::RunFilesSheet* runResultsSheet READ runResultsSheet CONSTANT)
    // Profile sheet.
    Q_PROPERTY(quendral::ProfileSheet* profileSheet READ profileSheet CONSTANT)
    // Draft workflows: saving the draft queue, category changes.
    Q_PROPERTY(quendral::DraftSaveOrchestration* draftSaveOrchestration READ draftSaveOrchestration CONSTANT)
    Q_PROPERTY(quendral::DraftCategoryChange* draftCategoryChange READ draftCategoryChange CONSTANT)
    Q_PROPERTY(quendral::DraftPublishing* draftPublishing READ draftPublishing CONSTANT)
    // Draft workflows.
    Q_PROPERTY(quendral::DraftWorkflowController* draftWorkflows READ draftWorkflows CONSTANT)
    // Photo intake: the photo library, group rows and fixed-count workspace.
    Q_PROPERTY(quendral::PhotoIntake* photoIntake READ photoIntake CONSTANT)
    // Run setup: the AI provider choice, the field controls and the default legacy shipping services.
    Q_PROPERTY(quendral::LLMProviderChoice* llmProviderChoice READ llmProviderChoice CONSTANT)
    Q_PROPERTY(quendral::RunSetupFieldControls* runSetupFieldControls READ runSetupFieldControls CONSTANT)
    Q_PROPERTY(quendral::RunSetupLegacyShipping* runSetupLegacyShipping READ runSetupLegacyShipping CONSTANT)
    // Run setup form and dropped photo files.
    Q_PROPERTY(quendral::RunSetupForm* runSetupForm READ runSetupForm CONSTANT)
    Q_PROPERTY(quendral::DroppedFileResolver* droppedFiles READ droppedFiles CONSTANT)
    // Live eBay listings workspace.
    Q_PROPERTY(quendral::SellerListingsWorkspace* sellerListingsWorkspace READ sellerListingsWorkspace CONSTANT)
    // Published history.
    Q_PROPERTY(quendral::PublishedDraftsWorkspace* publishedDrafts READ publishedDrafts CONSTANT)
    // Draft editor offer and shipping cards.
    Q_PROPERTY(quendral::DraftPricingSection* draftPricingSection READ draftPricingSection CONSTANT)
    Q_PROPERTY(quendral::DraftShippingSection* draftShippingSection READ draftShippingSection CONSTANT)
    // AI usage.
    Q_PROPERTY(quendral::AIUsageWorkspace* aiUsage READ aiUsage CONSTANT)
    Q_PROPERTY(quendral::RunUsageRibbon* runUsageRibbon READ runUsageRibbon CONSTANT)
    // Fast ID results workspace.
    Q_PROPERTY(quendral::FastIDResultsWorkspace* fastIDResults READ fastIDResults CONSTANT)
    // Draft editor item sections.
    Q_PROPERTY(quendral::DraftItemSections* draftItemSections READ draftItemSections CONSTANT)
    // Mass update sheet.
    Q_PROPERTY(quendral::MassUpdateSheet* massUpdateSheet READ massUpdateSheet CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/MassUpdate/MassUpdateSheet.h")
    // Active Listing Editor body.
    Q_PROPERTY(quendral::ActiveListingEditBody* activeListingEditBody READ activeListingEditBody CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/SellerListings/ActiveListingEditBody.h")
    // eBay draft defaults rows of the profile sheet.
    Q_PROPERTY(quendral::DraftDefaultsEditor* draftDefaultsEditor READ draftDefaultsEditor CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/SellerSettings/DraftDefaultsEditor.h")
    // Run setup sheet's "Draft Defaults" fields.
    Q_PROPERTY(
        quendral::RunSetupDraftDefaultsFields* runSetupDraftDefaultsFields READ runSetupDraftDefaultsFields CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/RunSetup/RunSetupDraftDefaultsFields.h")
    // Saved drafts workspace.
    Q_PROPERTY(quendral::SavedDraftsWorkspace* savedDrafts READ savedDrafts CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h")
    // Post-run draft queue.
    Q_PROPERTY(quendral::DraftQueueWorkspace* draftQueueWorkspace READ draftQueueWorkspace CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/DraftQueue/DraftQueueWorkspace.h")
    // Category picker of the run setup.
    Q_PROPERTY(quendral::CategoryPickerModel* runSetupCategoryPicker READ runSetupCategoryPicker CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/CategoryPicker/CategoryPickerModel.h")
    // Category picker of a saved draft or a draft of the last run.
    Q_PROPERTY(quendral::CategoryPickerModel* draftCategoryPicker READ draftCategoryPicker CONSTANT)
    // Fill Blank Specifics for saved and post-run drafts.
    Q_PROPERTY(quendral::DraftSpecificsFill* draftSpecificsFill READ draftSpecificsFill CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/SpecificsFill/DraftSpecificsFill.h")
    // Fill Blank Specifics photo choice.
    Q_PROPERTY(quendral::FillPhotoChoice* draftFillPhotoChoice READ draftFillPhotoChoice CONSTANT)
    Q_PROPERTY(
        quendral::FillPhotoChoice* sellerActiveListingFillPhotoChoice READ sellerActiveListingFillPhotoChoice CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/SpecificsFill/FillPhotoChoice.h")
    // Saved draft detail.
    Q_PROPERTY(quendral::SavedDraftDetail* savedDraftDetail READ savedDraftDetail CONSTANT)
    Q_PROPERTY(quendral::SavedDraftActionBar* savedDraftActionBar READ savedDraftActionBar CONSTANT)
    Q_PROPERTY(quendral::SavedDraftReadinessStatus* savedDraftReadinessStatus READ savedDraftReadinessStatus CONSTANT)
    Q_PROPERTY(quendral::DraftPhotoGallery* savedDraftPhotoGallery READ savedDraftPhotoGallery CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/SavedDrafts/SavedDraftDetail.h")
    Q_MOC_INCLUDE("QuendralMornex/SavedDrafts/SavedDraftActionBar.h")
    Q_MOC_INCLUDE("QuendralMornex/SavedDrafts/SavedDraftReadinessStatus.h")
    Q_MOC_INCLUDE("QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h")
    // Draft queue detail.
    Q_PROPERTY(quendral::PostRunDraftDetail* postRunDraftDetail READ postRunDraftDetail CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/DraftQueue/PostRunDraftDetail.h")
    // Active Listing Editor.
    Q_PROPERTY(quendral::ActiveListingEditor* activeListingEditor READ activeListingEditor CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/SellerListings/ActiveListingEditor.h")
    // Draft queue edit action bar and photo gallery.
    Q_PROPERTY(quendral::PostRunDraftEditActionBar* postRunDraftEditActionBar READ postRunDraftEditActionBar CONSTANT)
    Q_PROPERTY(quendral::DraftPhotoGallery* postRunDraftPhotoGallery READ postRunDraftPhotoGallery CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/DraftQueue/PostRunDraftEditActionBar.h")
    // Run setup run options.
    Q_PROPERTY(quendral::RunSetupRunOptions* runSetupRunOptions READ runSetupRunOptions CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/RunSetup/RunSetupRunOptions.h")
    // Run setup sheet.
    Q_PROPERTY(quendral::RunSetupSheet* runSetupSheet READ runSetupSheet CONSTANT)
    Q_PROPERTY(quendral::RunSetupSheetInputs* runSetupSheetInputs READ runSetupSheetInputs CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/RunSetup/RunSetupSheet.h")
    Q_MOC_INCLUDE("QuendralMornex/RunSetup/RunSetupSheetInputs.h")
    // Run setup template shortcuts.
    Q_PROPERTY(quendral::RunSetupTemplateShortcuts* runSetupTemplateShortcuts READ runSetupTemplateShortcuts CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/RunSetup/RunSetupTemplateShortcuts.h")
    // Run setup template save sheet.
    Q_PROPERTY(quendral::TemplateNameSheet* runSetupTemplateSaveSheet READ runSetupTemplateSaveSheet CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/RunSetup/TemplateNameSheet.h")
    // Run setup template picker.
    Q_PROPERTY(quendral::RunSetupTemplatePicker* runSetupTemplatePicker READ runSetupTemplatePicker CONSTANT)
    Q_MOC_INCLUDE("QuendralMornex/RunSetup/RunSetupTemplatePicker.h")

public:
    /// `MainScreenMode` for QML, case for case.
    enum class MainScreen { DraftBuilder, FastID, RunUsage, Drafts, PublishedHistory, SellerActiveListings };
    Q_ENUM(MainScreen)

    /// `store` outlives the view.
    explicit ContentView(AppStore& store, QObject* parent = nullptr);
    ~ContentView() override;

    AppStore* store() const { return &store_; }
    /// The main window's layout lengths; the same in every main view.
    const ViewDensity& density() const { return ViewDensity::mainWindow(); }
    MainViewDragState* dragState() { return &dragState_; }
    RunSetupInstructionsBuffer* runSetupInstructionsBuffer() { return &runSetupInstructionsBuffer_; }

    /// The three state values, lent to every screen's backend.
    MainViewState& viewState() { return viewState_; }
    const MainViewState& viewState() const { return viewState_; }
    /// What a backend may ask of this view beyond its state values.
    MainViewActions mainViewActions();

    /// Makes `mode` current without navigating: nothing else changes.
    void setMainScreenMode(MainScreenMode mode);
    MainScreen qmlMainScreenMode() const;
    void setQmlMainScreenMode(MainScreen mode);

    /// Returns the run workspace to no run: cancels the draft pool preparation
    /// and the queue's rebuild, and clears the per-run state (collapse mode,
    /// drafts of the queue, drags, drop and import targets, selections,
    /// caches, post-run texts and flags, the run confirmations, the category
    /// picker, the photo viewer, post-run upload and fill sets).
    void clearTransientRunWorkspaceViewState();

    /// The window as just opened: everything transient fresh, except what the
    /// calling flow has dealt with itself (the live listing edit session, its
    /// buffers and tasks), `isResettingWorkspace`, the saved drafts list
    /// caches and the run setup's default legacy shipping. Sheets stay open
    /// unless the flags close them; the screen becomes `targetMainScreenMode`,
    /// else Draft Builder. Announces `aboutToRestoreFreshState` first, so that
    /// pending draft edits can be saved while they are still here. A running
    /// publish is never cancelled: it keeps its task, overlay, lock id and
    /// busy sets, and ends on its own.
    void restoreMainScreenToFreshState(std::optional<MainScreenMode> targetMainScreenMode, bool closeProfileSheet,
                                       bool closeUtilitySheets);

    // What the live listing edit session's lifecycle needs of the view.
    /// Deletes an edit session's downloaded photo folder: only a folder that,
    /// with links resolved, lies inside the current workspace's live listing
    /// edit photo folder (either environment's). Anything else is refused and
    /// logged; a failed removal is ignored. True when the folder was removed.
    bool discardAssets(const Url& folder);
    /// The state's task cancellation and transient state removal and the
    /// discard above, for the edit session coordinator.
    SellerActiveListingEditSessionLifecycleCoordinator::Dependencies
    sellerActiveListingEditSessionLifecycleDependencies();

    // --- Other screens' backend accessors, one block each. ---

    // Sheets, importers and cancellation (ContentViewCancellation.cpp).
    /// The main window's sheets: what is up, what each is handed, what closing does.
    SheetRouter* sheets() const { return sheets_; }
    /// The three photo importers.
    WorkspaceImporters* importers() const { return importers_; }
    /// A cancel button's request for `lock`, routed by its kind: a run stops
    /// after the current group, a sync after its step, a publish through
    /// requestDraftPublishCancellation(); updates, fills and category changes
    /// have no cancel. The blocking overlay and the activity centre both call it.
    void cancelOperation(const AppOperationLock& lock);
    /// The same for QML, by the lock's id; an unknown id does nothing.
    Q_INVOKABLE void cancelOperation(const QString& operationID);
    /// The publish overlay's stop: once per publish; a bulk publish stops after
    /// the current draft, a single publish has its task cancelled.
    Q_INVOKABLE void requestDraftPublishCancellation();
    /// The publish overlay's lock closures over the store's operation locks.
    DraftPublishOverlayCoordinator::Dependencies draftPublishOverlayDependencies();
    // Confirmations and alerts (WorkspaceDialogs/).
    WorkspaceDialogs* dialogs() const { return dialogs_.get(); }
    // Change observation.
    WorkspaceChangeObserver* workspaceChanges() const { return workspaceChanges_; }
    // Draft editing: every read and write of a draft under edit.
    DraftWorkingCopies* draftWorkingCopies() { return &draftWorkingCopies_; }
    SavedDraftAutosave* savedDraftAutosave() { return &savedDraftAutosave_; }
    DraftPublishWiring* draftPublishWiring() { return &draftPublishWiring_; }

    // Draft field bindings: the options of the legacy shipping
    // pickers (which also give the working copies the legacy shipping rules)
    // and the custom item specific sheet's save and delete.
    LegacyShippingOptions* legacyShippingOptions() { return &legacyShippingOptions_; }
    CustomItemSpecifics* customItemSpecifics() { return &customItemSpecifics_; }

    // Main window frame: navigation, hero bar, root layout.
    WorkspaceNavigation* workspaceNavigation() { return &workspaceNavigation_; }
    HeroBar* heroBar() { return &heroBar_; }
    RootWorkspace* rootWorkspace() { return &rootWorkspace_; }

    // Activity centre and the run workspace's bars.
    ActivityCenter* activityCenter() { return &activityCenter_; }
    RunActionBar* runActionBar() { return &runActionBar_; }
    RunStatusBar* runStatusBar() { return &runStatusBar_; }

    // Live listing legacy shipping card: the live listing editor opens it with its session.
    LiveListingLegacyShippingSection* liveListingLegacyShippingSection() { return &liveListingLegacyShippingSection_; }
    // Run activity views (ContentViewRunActivity.cpp).
    /// The card of the overlay that pauses the window, and its stop.
    OverlayCard* overlayCard() { return &overlayCard_; }
    /// The two file sheets, opened afresh each time they are presented.
    RunFilesSheet* runLogsSheet() { return &runLogsSheet_; }
    RunFilesSheet* runResultsSheet() { return &runResultsSheet_; }
    // Profile sheet: presented by the sheet router, closed through it, and
    // handed the router's factory reset.
    ProfileSheet* profileSheet() { return &profileSheet_; }
    // Profile sheet sections: the sheet hands them to its QML as `aiProviders` and `ebayConnection`.
    AIProvidersSection* aiProviders() { return &aiProviders_; }
    EbayConnection* ebayConnection() { return &ebayConnection_; }
    // Draft workflows (ContentViewDraftWorkflows.cpp).
    DraftSaveOrchestration* draftSaveOrchestration() { return &draftSaveOrchestration_; }
    DraftCategoryChange* draftCategoryChange() { return &draftCategoryChange_; }
    // Publishing drafts to eBay: the confirmed publish's task and the publishing coordinators' bundles.
    DraftPublishing* draftPublishing() { return &draftPublishing_; }
    DraftEditBufferSync* draftEditBufferSync() { return &draftEditBufferSync_; }
    DraftWorkflowBundles* draftWorkflowBundles() { return &draftWorkflowBundles_; }
    // Draft workflows: the post-run draft queue and what the draft editors share.
    DraftWorkflowController* draftWorkflows() { return &draftWorkflows_; }
    // Photo intake (ContentViewPhotoIntake.cpp).
    PhotoIntake* photoIntake() { return &photoIntake_; }
    // Run setup: the provider field, the runtime and editor provider menus; the
    // form's dropdowns and yes-or-no fields; its default legacy shipping services.
    LLMProviderChoice* llmProviderChoice() { return &llmProviderChoice_; }
    RunSetupFieldControls* runSetupFieldControls() { return &runSetupFieldControls_; }
    RunSetupLegacyShipping* runSetupLegacyShipping() { return &runSetupLegacyShipping_; }
    // Run setup form: its state, loading, field values, draft defaults, template saves and continue.
    RunSetupForm* runSetupForm() { return &runSetupForm_; }
    // Dropped photo files: the photo library's and fixed-count intake's drops.
    DroppedFileResolver* droppedFiles() { return &droppedFiles_; }
    // Live eBay listings workspace, whose "Edit" opens the Active Listing Editor.
    SellerListingsWorkspace* sellerListingsWorkspace() { return &sellerListingsWorkspace_; }
    // Published history: the workspace, whose cached order the list presentation sync reads.
    PublishedDraftsWorkspace* publishedDrafts() { return &publishedDrafts_; }
    // Draft editor offer and shipping cards: the saved draft editor opens them with its draft; the
    // other editors make their own over the same working copies.
    DraftPricingSection* draftPricingSection() { return &draftPricingSection_; }
    DraftShippingSection* draftShippingSection() { return &draftShippingSection_; }
    // AI usage: the workspace, and the usage badges the run ribbons place.
    AIUsageWorkspace* aiUsage() { return &aiUsage_; }
    RunUsageRibbon* runUsageRibbon() { return &runUsageRibbon_; }
    // Fast ID results workspace: the ribbon and table after a Fast ID run.
    FastIDResultsWorkspace* fastIDResults() { return &fastIDResults_; }
    // Draft editor item sections: the saved draft editor opens them with its draft; no workspace places them yet.
    DraftItemSections* draftItemSections() { return &draftItemSections_; }
    // Mass update sheet: presented by the sheet router while its flag is up.
    MassUpdateSheet* massUpdateSheet() { return massUpdateSheet_.get(); }
    // Active Listing Editor body: follows the edit session in the main view's state.
    ActiveListingEditBody* activeListingEditBody() { return activeListingEditBody_.get(); }
    // eBay draft defaults rows: the profile sheet's card draws them.
    DraftDefaultsEditor* draftDefaultsEditor() { return draftDefaultsEditor_.get(); }
    // Run setup sheet's "Draft Defaults" fields: the section body draws them.
    RunSetupDraftDefaultsFields* runSetupDraftDefaultsFields() { return runSetupDraftDefaultsFields_.get(); }
    // Saved drafts workspace: the list pane beside the saved draft editor.
    SavedDraftsWorkspace* savedDrafts() { return savedDrafts_.get(); }
    // Post-run draft queue: the run workspace shows it after a Draft Builder run.
    DraftQueueWorkspace* draftQueueWorkspace() { return draftQueueWorkspace_.get(); }
    // Category picker of the run setup: open while the run setup's picker context is set.
    CategoryPickerModel* runSetupCategoryPicker() const { return runSetupCategoryPicker_.get(); }
    // Category picker of a draft: open while a draft editor's picker context is set.
    CategoryPickerModel* draftCategoryPicker() const { return draftCategoryPicker_.get(); }
    // Fill Blank Specifics for saved and post-run drafts: the photo choice's opening and its fill.
    DraftSpecificsFill* draftSpecificsFill() const { return draftSpecificsFill_.get(); }
    // Fill Blank Specifics photo choice: the draft choice shows in the root workspace's photo chooser slot; the
    // live listing choice is the Active Listing Editor's.
    FillPhotoChoice* draftFillPhotoChoice() { return draftFillPhotoChoice_.get(); }
    FillPhotoChoice* sellerActiveListingFillPhotoChoice() { return sellerActiveListingFillPhotoChoice_.get(); }
    // Saved draft detail: the detail pane's backends, following the draft the pane shows.
    SavedDraftDetail* savedDraftDetail() { return savedDraftDetail_.get(); }
    SavedDraftActionBar* savedDraftActionBar() { return savedDraftActionBar_.get(); }
    SavedDraftReadinessStatus* savedDraftReadinessStatus() { return savedDraftReadinessStatus_.get(); }
    DraftPhotoGallery* savedDraftPhotoGallery() { return savedDraftPhotoGallery_.get(); }
    // Draft queue detail: the editor state's row, its sections and their reveal.
    PostRunDraftDetail* postRunDraftDetail() { return postRunDraftDetail_.get(); }
    // Active Listing Editor: the sheet's backend; the listings workspace's "Edit" loads through it.
    ActiveListingEditor* activeListingEditor() const { return activeListingEditor_.get(); }
    // Draft queue edit action bar and photo gallery: the placing views name the selected row.
    PostRunDraftEditActionBar* postRunDraftEditActionBar() { return postRunDraftEditActionBar_.get(); }
    DraftPhotoGallery* postRunDraftPhotoGallery() { return postRunDraftPhotoGallery_.get(); }
    // Run setup run options: the run setup sheet's option sections and category defaults draw them.
    RunSetupRunOptions* runSetupRunOptions() { return runSetupRunOptions_.get(); }
    // Run setup sheet: shown by the sheet router while a preset's setup is open.
    RunSetupSheet* runSetupSheet() { return runSetupSheet_.get(); }
    RunSetupSheetInputs* runSetupSheetInputs() { return runSetupSheetInputs_.get(); }
    // Run setup template shortcuts: the run setup sheet's footer draws them.
    RunSetupTemplateShortcuts* runSetupTemplateShortcuts() { return runSetupTemplateShortcuts_.get(); }
    // Run setup template save sheet: open while the run setup's save context is set.
    TemplateNameSheet* runSetupTemplateSaveSheet() { return runSetupTemplateSaveSheet_.get(); }
    // Run setup template picker: open while the router shows it.
    RunSetupTemplatePicker* runSetupTemplatePicker() { return runSetupTemplatePicker_.get(); }

signals:
    void mainScreenModeChanged();

private:
    void clearRunWorkspaceDrags();

    AppStore& store_;
    // Declared before every backend: made before them, gone after them.
    MainViewState viewState_;
    MainViewDragState dragState_;
    RunSetupInstructionsBuffer runSetupInstructionsBuffer_;

    // --- Other screens' backend members, one block each. ---

    // Sheets, importers and cancellation. The router is made before the
    // navigation, which opens its sheets.
    SheetRouter* sheets_ = new SheetRouter(viewState_, store_, mainViewActions(), this);
    WorkspaceImporters* importers_ = nullptr;
    // Confirmations and alerts (WorkspaceDialogs/).
    // Made after the three states and destroyed before them, so it never reads
    // a state already gone. It hands a confirmed publish to the publishing
    // backend declared below, which is made by the time a publish is confirmed.
    // The store's messages are told in the sheet the seller is in, the main window's alert waiting while one is up.
    std::unique_ptr<WorkspaceDialogs> dialogs_ = std::make_unique<WorkspaceDialogs>(
        viewState_, store_, draftPublishing_, mainViewActions(), sheets_->storeMessages());
    // Change observation: made after the state it watches.
    WorkspaceChangeObserver* workspaceChanges_ = new WorkspaceChangeObserver(viewState_, store_, this);
    // Draft editing. Declared after the state they work on, so
    // they are made after it and go before it.
    DraftWorkingCopies draftWorkingCopies_{viewState_, store_};
    SavedDraftAutosave savedDraftAutosave_{viewState_, store_, draftWorkingCopies_};
    // Publishing (DraftWorkflows/DraftPublishing): made before the publish wiring that reads its confirmations.
    DraftPublishing draftPublishing_{viewState_, store_, draftWorkingCopyAccess()};
    DraftPublishWiring draftPublishWiring_{viewState_, store_, draftPublishing_};

    // Draft field bindings, made after the working copies they use.
    LegacyShippingOptions legacyShippingOptions_{store_, &draftWorkingCopies_};
    CustomItemSpecifics customItemSpecifics_{
        draftWorkingCopies_,
        store_,
        {.openContext = [this] { return viewState_.operationsState().customItemSpecificEditorContext; },
         .close =
             [this] {
                 viewState_.updateOperationsState(
                     [](DraftOperationsViewState& state) { state.customItemSpecificEditorContext.reset(); });
             }}};

    // Main window frame: navigation, hero bar, root layout.
    WorkspaceNavigation workspaceNavigation_{store_, viewState_, *sheets_, mainViewActions(), this};
    HeroBar heroBar_{store_, viewState_, this};
    RootWorkspace rootWorkspace_{store_, viewState_, this};

    // Activity centre and the run workspace's bars. Each wiring hands the
    // backend this view's state and actions and refreshes it when they change.
    ActivityCenter::Wiring wireActivityCenter();
    RunActionBar::Wiring wireRunActionBar();
    RunStatusBar::Wiring wireRunStatusBar();
    ActivityCenter activityCenter_{store_, wireActivityCenter()};
    RunActionBar runActionBar_{store_, wireRunActionBar()};
    RunStatusBar runStatusBar_{store_, wireRunStatusBar()};

    // Live listing legacy shipping card: its working snapshot is the draft
    // working copies' entry under the edit session's id.
    LiveListingLegacyShippingSection liveListingLegacyShippingSection_{
        viewState_,
        store_,
        {.read =
             [this](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
                 return draftWorkingCopies_.savedDraftSnapshot(draftID, fallback);
             },
         .write =
             [this](const Uuid& draftID, const ListingEditorSnapshot& snapshot, const ListingEditorSnapshot& fallback) {
                 draftWorkingCopies_.setSavedDraftWorkingSnapshot(draftID, snapshot, fallback);
             }}};
    // Run activity views, made after the root layout whose overlay choice the card words.
    OverlayCard::Wiring wireOverlayCard();
    OverlayCard overlayCard_{store_, wireOverlayCard()};
    RunFilesSheet runLogsSheet_{RunFilesSheet::Kind::logs, store_};
    RunFilesSheet runResultsSheet_{RunFilesSheet::Kind::results, store_};
    // Profile sheet. Its closures reach the router only when called, after construction.
    ProfileSheet profileSheet_{store_,
                               {.dismiss = [this] { sheets_->dismiss(SheetRouter::ProfileSheet); },
                                .factoryReset = [this] { sheets_->clearAllAppDataFromProfile(); }},
                               this};
    // Profile sheet sections, over the sheet's editable copy; handed to it in the constructor.
    AIProvidersSection aiProviders_{profileSheet_};
    EbayConnection ebayConnection_{profileSheet_};
    // Draft workflows, over the working copies and autosave declared above.
    DraftWorkingCopyAccess draftWorkingCopyAccess();
    void wireDraftWorkflows();
    DraftSaveOrchestration draftSaveOrchestration_{viewState_, store_, draftWorkingCopyAccess()};
    DraftCategoryChange draftCategoryChange_{viewState_, store_, draftWorkingCopyAccess()};
    DraftEditBufferSync draftEditBufferSync_{viewState_, store_, draftWorkingCopyAccess()};
    DraftWorkflowBundles draftWorkflowBundles_{viewState_, store_, draftWorkingCopyAccess()};
    // Draft workflows, made after the working copies they read through; wired
    // in the constructor (wireDraftWorkflowController).
    DraftWorkflowController draftWorkflows_{viewState_, store_};
    void wireDraftWorkflowController();
    // Photo intake, made after the navigation and dialogs its wiring reads.
    PhotoIntake::Wiring wirePhotoIntake();
    PhotoIntake photoIntake_{viewState_, store_, dragState_, wirePhotoIntake(), this};
    // Run setup form, over the shell state and the instructions buffer declared above.
    RunSetupForm runSetupForm_{viewState_, store_, runSetupInstructionsBuffer_};
    // Dropped photo files.
    DroppedFileResolver droppedFiles_{store_};

    // Active Listing Editor, made (ContentViewActiveListingEditor.cpp) by the listings workspace's initialiser
    // below, after the working copies and the legacy shipping card it reads through, and gone after the
    // workspace that opens it; wired in the constructor (wireActiveListingEditor) once the photo choice exists.
    SellerActiveListingEditorHost& makeActiveListingEditor();
    void wireActiveListingEditor();
    std::unique_ptr<ActiveListingEditor> activeListingEditor_;
    // Live eBay listings workspace: "Edit" opens the Active Listing Editor.
    SellerListingsWorkspace sellerListingsWorkspace_{viewState_, store_, makeActiveListingEditor()};
    // Published history, made after the change observer it hands its list order to.
    PublishedDraftsWorkspace publishedDrafts_{viewState_, store_};
    void wirePublishedDrafts();
    // Draft editor offer and shipping cards, made after the working copies they read through.
    DraftPricingSection draftPricingSection_{store_, draftWorkingCopies_};
    DraftShippingSection draftShippingSection_{store_, draftWorkingCopies_};
    // Draft editor item sections, made after the working copies and the custom item specifics they use.
    DraftItemSections draftItemSections_{store_, draftWorkingCopies_, viewState_, customItemSpecifics_};
    // Run setup, over the shell state and, for the shipping services, the
    // legacy shipping options and the run setup form declared above.
    LLMProviderChoice llmProviderChoice_{viewState_, store_};
    RunSetupFieldControls runSetupFieldControls_{viewState_};
    RunSetupLegacyShipping runSetupLegacyShipping_{viewState_, legacyShippingOptions_, runSetupForm_};
    // AI usage, over the shell state and the store's usage reports.
    AIUsageWorkspace aiUsage_{viewState_, store_};
    RunUsageRibbon runUsageRibbon_{viewState_, store_};
    // Fast ID results workspace; its export is the draft workflows' results export.
    FastIDResultsWorkspace fastIDResults_{
        viewState_, store_, {.downloadLastRunResultsFile = [this] { draftWorkflows_.downloadLastRunResultsFile(); }}};
    // Mass update sheet, made in the constructor (ContentViewMassUpdate.cpp) after the draft workflows, bundles,
    // run setup form and autosave it reads through, and gone before them.
    void makeMassUpdateSheet();
    std::unique_ptr<MassUpdateSheet> massUpdateSheet_;
    // Active Listing Editor body, made in the constructor (ContentViewActiveListingEditBody.cpp) after the
    // working copies, custom item specifics and live listing shipping card it opens, and gone before them.
    void makeActiveListingEditBody();
    std::unique_ptr<ActiveListingEditBody> activeListingEditBody_;
    // eBay draft defaults rows, made in the constructor (ContentViewDraftDefaults.cpp) over the profile sheet
    // and the legacy shipping options, and gone before them.
    void makeDraftDefaultsEditor();
    std::unique_ptr<DraftDefaultsEditor> draftDefaultsEditor_;
    // Run setup sheet's "Draft Defaults" fields, made in the constructor (ContentViewRunSetupDraftDefaults.cpp)
    // over the run setup form and the store, and gone before them.
    void makeRunSetupDraftDefaultsFields();
    std::unique_ptr<RunSetupDraftDefaultsFields> runSetupDraftDefaultsFields_;
    // Saved drafts workspace, made in the constructor (ContentViewSavedDrafts.cpp) after the change observer,
    // publish wiring and draft workflows its wiring calls, and gone before them.
    void makeSavedDraftsWorkspace();
    std::unique_ptr<SavedDraftsWorkspace> savedDrafts_;
    // Post-run draft queue, made in the constructor (ContentViewDraftQueue.cpp) after the draft workflows and
    // working copies it reads through, and gone before them.
    void makeDraftQueueWorkspace();
    std::unique_ptr<DraftQueueWorkspace> draftQueueWorkspace_;
    // Category picker of the run setup, made in the constructor (ContentViewCategoryPicker.cpp) after the run setup
    // form its choice goes to, and gone before it.
    void makeRunSetupCategoryPicker();
    std::unique_ptr<CategoryPickerModel> runSetupCategoryPicker_;
    // Category picker of the draft editors, made in the constructor (ContentViewCategoryPicker.cpp) after the
    // category change its choice starts, and gone before it.
    void makeDraftCategoryPicker();
    std::unique_ptr<CategoryPickerModel> draftCategoryPicker_;
    // Fill Blank Specifics for saved and post-run drafts, made in the constructor (ContentViewSpecificsFill.cpp)
    // after the working copies and draft workflows it reads through, and gone before them.
    void makeDraftSpecificsFill();
    std::unique_ptr<DraftSpecificsFill> draftSpecificsFill_;
    // Fill Blank Specifics photo choice, made in the constructor (ContentViewFillPhotoChoice.cpp) over the view state.
    void makeFillPhotoChoices();
    std::unique_ptr<FillPhotoChoice> draftFillPhotoChoice_;
    std::unique_ptr<FillPhotoChoice> sellerActiveListingFillPhotoChoice_;
    // Saved draft detail, made in the constructor (ContentViewSavedDraftDetail.cpp) after the working copies,
    // autosave, editor sections and draft workflows it reads through, and gone before them.
    void makeSavedDraftDetail();
    std::unique_ptr<SavedDraftDetail> savedDraftDetail_;
    std::unique_ptr<SavedDraftReadinessStatus> savedDraftReadinessStatus_;
    std::unique_ptr<SavedDraftActionBar> savedDraftActionBar_;
    std::unique_ptr<DraftPhotoGallery> savedDraftPhotoGallery_;
    // Draft queue detail, made in the constructor (ContentViewPostRunDraftDetail.cpp) after the working copies,
    // custom item specifics and draft workflows it reads through, and gone before them.
    void makePostRunDraftDetail();
    std::unique_ptr<PostRunDraftDetail> postRunDraftDetail_;
    // Draft queue edit action bar and photo gallery, made in the constructor (ContentViewPostRunDraftEditing.cpp)
    // after the working copies, save orchestration and draft workflows they call, and gone before them.
    void makePostRunDraftEditing();
    std::unique_ptr<PostRunDraftEditActionBar> postRunDraftEditActionBar_;
    std::unique_ptr<DraftPhotoGallery> postRunDraftPhotoGallery_;
    // Run setup run options, made in the constructor (ContentViewRunSetupRunOptions.cpp) over the view state and
    // the run setup form, and gone before them.
    void makeRunSetupRunOptions();
    std::unique_ptr<RunSetupRunOptions> runSetupRunOptions_;
    // Run setup sheet, made in the constructor (ContentViewRunSetupSheet.cpp) after the run setup form and field
    // controls it works through, and gone before them.
    void makeRunSetupSheet();
    std::unique_ptr<RunSetupSheetInputs> runSetupSheetInputs_;
    std::unique_ptr<RunSetupSheet> runSetupSheet_;
    // Run setup template shortcuts, made in the constructor (ContentViewRunSetupTemplateShortcuts.cpp) over the run
    // setup form they load and save through, and gone before it.
    void makeRunSetupTemplateShortcuts();
    std::unique_ptr<RunSetupTemplateShortcuts> runSetupTemplateShortcuts_;
    // Run setup template save sheet, made in the constructor (ContentViewRunSetupTemplateSave.cpp) after the run
    // setup form its confirm saves through, and gone before it.
    void makeRunSetupTemplateSaveSheet();
    std::unique_ptr<TemplateNameSheet> runSetupTemplateSaveSheet_;
    // Run setup template picker, made in the constructor (ContentViewRunSetupTemplatePicker.cpp) after the sheet
    // router it follows, and gone before it.
    void makeRunSetupTemplatePicker();
    std::unique_ptr<RunSetupTemplatePicker> runSetupTemplatePicker_;
};

} // namespace quendral
