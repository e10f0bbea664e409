#include "QuendralMornex/Sheets/SheetRouter.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Sheets/StoreMessageAlert.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupPresentationCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateListCoordinator.h"

namespace quendral {

SheetRouter::Group SheetRouter::group(Sheet sheet)
{
    switch (sheet) {
    case ProfileSheet:
    case EbayAccountDataSheet:
    case RunLogsSheet:
    case RunResultsSheet:
    case RunSetupSheet: return Group::primary;
    case RunSetupTemplatePickerSheet:
    case SavedDraftMassUpdateSheet:
    case PhotoLightboxSheet:
    case PricingCompsUsedSheet: return Group::draft;
    case SellerActiveListingEditSheet:
    case CustomItemSpecificEditorSheet:
    case DraftCategoryPickerSheet: return Group::listing;
    }
    return Group::primary;
}

SheetRouter::Size SheetRouter::size(Sheet sheet)
{
    switch (sheet) {
    case ProfileSheet: return {720, 560, false};
    case EbayAccountDataSheet: return {980, 680, false};
    case RunLogsSheet: return {1180, 820, true};
    case RunResultsSheet: return {1180, 820, true};
    case RunSetupSheet: return {860, 760, false};
    case RunSetupTemplatePickerSheet: return {980, 620, false};
    case SavedDraftMassUpdateSheet: return {860, 900, false};
    case PhotoLightboxSheet: return {980, 720, false};
    case PricingCompsUsedSheet: return {1180, 760, false};
    case SellerActiveListingEditSheet: return {1180, 820, false};
    case CustomItemSpecificEditorSheet: return {560, 340, false};
    case DraftCategoryPickerSheet: return {760, 880, false};
    }
    return {};
}

bool SheetRouter::isPresentedByFlag(Sheet sheet)
{
    switch (sheet) {
    case ProfileSheet:
    case EbayAccountDataSheet:
    case RunLogsSheet:
    case RunResultsSheet:
    case RunSetupTemplatePickerSheet:
    case SavedDraftMassUpdateSheet: return true;
    default: return false;
    }
}

SheetRouter::SheetRouter(MainViewState& viewState, AppStore& store, MainViewActions actions, QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      actions_(std::move(actions)),
      photoLightbox_(new PhotoLightboxModel(this)),
      pricingComps_(new PricingCompsModel(this)),
      storeMessages_(new StoreMessageAlert(store, this))
{
    presented_ = presentedSheets();
    const auto changed = [this] {
        stateChanged(viewState_.shellState(), viewState_.draftsState(), viewState_.operationsState());
    };
    connect(&viewState_, &MainViewState::shellStateChanged, this, changed);
    connect(&viewState_, &MainViewState::draftsStateChanged, this, changed);
    connect(&viewState_, &MainViewState::operationsStateChanged, this, changed);
}

bool SheetRouter::isPresentedIn(Sheet sheet, const ShellViewState& shell, const DraftsViewState& drafts,
                                const DraftOperationsViewState& operations) const
{
    // While the live listing editor is open it shows its own lightbox.
    const bool listingEditorOpen = operations.sellerActiveListingEditSheetContext.has_value();
    switch (sheet) {
    case ProfileSheet: return shell.showingProfileSheet;
    case EbayAccountDataSheet: return shell.showingEbayAccountDataSheet;
    case RunLogsSheet: return shell.showingLogsSheet;
    case RunResultsSheet: return shell.showingResultsSheet;
    case RunSetupSheet: return shell.activeRunSetupPresetID.has_value();
    case RunSetupTemplatePickerSheet: return shell.showingRunSetupTemplatePicker;
    case SavedDraftMassUpdateSheet: return drafts.showingSavedDraftMassUpdateSheet;
    case PhotoLightboxSheet: return !listingEditorOpen && shell.photoViewerContext.has_value();
    case PricingCompsUsedSheet: return shell.pricingCompsUsedContext.has_value();
    case SellerActiveListingEditSheet: return listingEditorOpen;
    case CustomItemSpecificEditorSheet: return operations.customItemSpecificEditorContext.has_value();
    case DraftCategoryPickerSheet: return operations.draftCategoryPickerContext.has_value();
    }
    return false;
}

bool SheetRouter::isPresented(Sheet sheet) const
{
    return isPresentedIn(sheet, viewState_.shellState(), viewState_.draftsState(), viewState_.operationsState());
}

std::vector<SheetRouter::Sheet> SheetRouter::presentedSheets() const
{
    std::vector<Sheet> sheets;
    for (const Sheet sheet : allSheets) {
        if (isPresented(sheet)) sheets.push_back(sheet);
    }
    return sheets;
}

QVariantList SheetRouter::presentedSheetList() const
{
    QVariantList list;
    for (const Sheet sheet : presented_) list << static_cast<int>(sheet);
    return list;
}

void SheetRouter::present(Sheet sheet)
{
    switch (sheet) {
    case ProfileSheet: viewState_.updateShellState([](ShellViewState& s) { s.showingProfileSheet = true; }); break;
    case EbayAccountDataSheet:
        viewState_.updateShellState([](ShellViewState& s) { s.showingEbayAccountDataSheet = true; });
        break;
    case RunLogsSheet: viewState_.updateShellState([](ShellViewState& s) { s.showingLogsSheet = true; }); break;
    case RunResultsSheet: viewState_.updateShellState([](ShellViewState& s) { s.showingResultsSheet = true; }); break;
    case RunSetupTemplatePickerSheet:
        viewState_.updateShellState([](ShellViewState& s) { s.showingRunSetupTemplatePicker = true; });
        break;
    case SavedDraftMassUpdateSheet:
        viewState_.updateDraftsState([](DraftsViewState& s) { s.showingSavedDraftMassUpdateSheet = true; });
        break;
    default: break;
    }
}

void SheetRouter::dismiss(Sheet sheet)
{
    switch (sheet) {
    case ProfileSheet: viewState_.updateShellState([](ShellViewState& s) { s.showingProfileSheet = false; }); break;
    case EbayAccountDataSheet:
        viewState_.updateShellState([](ShellViewState& s) { s.showingEbayAccountDataSheet = false; });
        break;
    case RunLogsSheet: viewState_.updateShellState([](ShellViewState& s) { s.showingLogsSheet = false; }); break;
    case RunResultsSheet: viewState_.updateShellState([](ShellViewState& s) { s.showingResultsSheet = false; }); break;
    case RunSetupSheet: viewState_.updateShellState([](ShellViewState& s) { s.activeRunSetupPresetID.reset(); }); break;
    case RunSetupTemplatePickerSheet:
        viewState_.updateShellState([](ShellViewState& s) { s.showingRunSetupTemplatePicker = false; });
        break;
    case SavedDraftMassUpdateSheet:
        viewState_.updateDraftsState([](DraftsViewState& s) { s.showingSavedDraftMassUpdateSheet = false; });
        break;
    case PhotoLightboxSheet:
        // Only the main window's own lightbox: the listing editor's is its own.
        if (!isPresented(PhotoLightboxSheet)) break;
        viewState_.updateShellState([](ShellViewState& s) { s.photoViewerContext.reset(); });
        break;
    case PricingCompsUsedSheet:
        viewState_.updateShellState([](ShellViewState& s) { s.pricingCompsUsedContext.reset(); });
        break;
    case SellerActiveListingEditSheet:
        viewState_.updateOperationsState(
            [](DraftOperationsViewState& s) { s.sellerActiveListingEditSheetContext.reset(); });
        break;
    case CustomItemSpecificEditorSheet:
        viewState_.updateOperationsState(
            [](DraftOperationsViewState& s) { s.customItemSpecificEditorContext.reset(); });
        break;
    case DraftCategoryPickerSheet:
        viewState_.updateOperationsState([](DraftOperationsViewState& s) { s.draftCategoryPickerContext.reset(); });
        break;
    }
}

void SheetRouter::stateChanged(const ShellViewState& shell, const DraftsViewState& drafts,
                               const DraftOperationsViewState& operations)
{
    const auto contains = [](const std::vector<Sheet>& sheets, Sheet sheet) {
        return std::find(sheets.begin(), sheets.end(), sheet) != sheets.end();
    };
    std::vector<Sheet> now;
    for (const Sheet sheet : allSheets) {
        if (isPresentedIn(sheet, shell, drafts, operations)) now.push_back(sheet);
    }
    if (now == presented_) {
        // The same sheet handed another context is set up again.
        if (contains(now, PhotoLightboxSheet) && shell.photoViewerContext != photoLightbox_->context()) {
            sheetOpened(PhotoLightboxSheet);
        }
        if (contains(now, PricingCompsUsedSheet) && shell.pricingCompsUsedContext &&
            *shell.pricingCompsUsedContext != pricingComps_->context()) {
            sheetOpened(PricingCompsUsedSheet);
        }
        return;
    }
    const std::vector<Sheet> before = std::exchange(presented_, now);
    std::vector<Sheet> opened;
    std::vector<Sheet> closed;
    for (const Sheet sheet : allSheets) {
        if (contains(now, sheet) && !contains(before, sheet)) opened.push_back(sheet);
        if (!contains(now, sheet) && contains(before, sheet)) closed.push_back(sheet);
    }
    // A sheet is set up before the window shows it.
    for (const Sheet sheet : opened) sheetOpened(sheet);
    emit presentedSheetsChanged();
    // The handlers change the state again; each change is compared afresh.
    for (const Sheet sheet : closed) {
        switch (sheet) {
        case RunSetupTemplatePickerSheet: handleRunSetupTemplatePickerDismiss(); break;
        case SavedDraftMassUpdateSheet: resetSavedDraftMassUpdate(); break;
        case SellerActiveListingEditSheet: handleSellerActiveListingEditSheetDismiss(); break;
        default: break;
        }
    }
}

void SheetRouter::sheetOpened(Sheet sheet)
{
    switch (sheet) {
    case PhotoLightboxSheet:
        if (const auto& context = viewState_.shellState().photoViewerContext) photoLightbox_->setContext(*context);
        break;
    case PricingCompsUsedSheet:
        if (const auto& context = viewState_.shellState().pricingCompsUsedContext) {
            pricingComps_->setContext(*context);
        }
        break;
    case RunSetupTemplatePickerSheet:
        templatePickerCanOpenRunSetup_ = canOpenRunSetupSource_ && canOpenRunSetupSource_();
        break;
    case CustomItemSpecificEditorSheet:
        if (const auto& context = viewState_.operationsState().customItemSpecificEditorContext) {
            customItemSpecificEditor_ = {.title = QString::fromStdString(context->title()),
                                         .initialFieldName = QString::fromStdString(context->initialFieldName),
                                         .initialValue = QString::fromStdString(context->initialValue)};
            emit customItemSpecificEditorChanged();
        }
        break;
    default: break;
    }
}

// --- The run setup template picker ----------------------------------------------------------

std::optional<RunPresetID> SheetRouter::templatePickerPresetFilter() const
{
    return workflowPresetID(viewState_.shellState().mainScreenMode);
}

void SheetRouter::useTemplateFromPicker(const QString& templateID)
{
    if (const std::optional<Uuid> id = Uuid::parse(templateID.toStdString())) useTemplateFromPicker(*id);
}

void SheetRouter::useTemplateFromPicker(const Uuid& templateID)
{
    viewState_.updateShellState([&](ShellViewState& s) { s.pendingRunSetupTemplateIDFromPicker = templateID; });
    viewState_.updateShellState([](ShellViewState& s) { s.showingRunSetupTemplatePicker = false; });
}

void SheetRouter::handleRunSetupTemplatePickerDismiss()
{
    const std::vector<RunSetupTemplate>& templates = store_.runs()->runSetupTemplates();
    const std::optional<RunSetupTemplate> chosen = RunSetupPresentationCoordinator::resolvedTemplateSelection(
        viewState_.shellState().pendingRunSetupTemplateIDFromPicker,
        [&](const Uuid& id) { return RunSetupTemplateListCoordinator::runSetupTemplate(templates, id); });
    viewState_.updateShellState([](ShellViewState& s) { s.pendingRunSetupTemplateIDFromPicker.reset(); });
    if (!chosen) return;
    if (presentRunSetupUsingTemplate_) {
        presentRunSetupUsingTemplate_(*chosen);
        return;
    }
    viewState_.updateShellState([&](ShellViewState& s) {
        s.activeRunSetupTemplateID = chosen->id;
        s.activeRunSetupPresetID = chosen->presetID();
    });
}

// --- The other dismiss handlers ---------------------------------------------------------------

void SheetRouter::resetSavedDraftMassUpdate()
{
    viewState_.updateDraftsState([](DraftsViewState& s) {
        s.showingSavedDraftMassUpdateConfirmation = false;
        s.savedDraftMassUpdateForm = SavedDraftMassUpdateForm{};
        s.expandedMassUpdateDropdownFieldKey.reset();
        s.massUpdateDropdownSearchTextByFieldKey.clear();
    });
}

void SheetRouter::handleSellerActiveListingEditSheetDismiss()
{
    const bool editorSheetStillUp = viewState_.shellState().photoViewerContext.has_value() ||
                                    viewState_.operationsState().customItemSpecificEditorContext.has_value();
    if (editorSheetStillUp) return;
    if (discardSellerActiveListingEditSession_) discardSellerActiveListingEditSession_();
}

// --- Factory reset ----------------------------------------------------------------------------

void SheetRouter::clearAllAppDataFromProfile()
{
    if (viewState_.shellState().isResettingWorkspace) {
        throw StartFromScratchError("Another reset is already in progress.");
    }
    // The store's own rule, asked before anything is stopped: a refused reset
    // must leave staged photos, autosaves and a running publish as they were.
    AppStore& store = store_;
    if (std::optional<std::string> busy = store.factoryResetBusyMessage()) throw StartFromScratchError(*busy);
    if (viewState_.operationsState().draftPublishTask) {
        throw StartFromScratchError("Wait for the draft publish to finish before clearing all app data.");
    }
    viewState_.updateShellState([](ShellViewState& s) { s.isResettingWorkspace = true; });
    for (const auto& step : pendingWorkSteps_) step();
    try {
        store.eraseAllLocalAppDataForFactoryReset();
    } catch (...) {
        viewState_.updateShellState([](ShellViewState& s) { s.isResettingWorkspace = false; });
        throw;
    }
    actions_.restoreMainScreenToFreshState(std::nullopt, true, true);
    viewState_.updateShellState([](ShellViewState& s) { s.isResettingWorkspace = false; });
}

QString SheetRouter::startFromScratch()
{
    try {
        clearAllAppDataFromProfile();
        return {};
    } catch (...) {
        // The alert's title says the data was not cleared; a file error's what() would add the file's path.
        const std::exception_ptr error = std::current_exception();
        return QString::fromStdString(failureSentence("The app data could not be cleared", error));
    }
}

} // namespace quendral
