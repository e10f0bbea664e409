/*
 * Runs the mass update sheet over the main view's state: the form, the selection and the flags
 * that show the sheet and its confirmation live there, while the option lists, rows and dropdown
 * targets kept here are derived from it. The rows' writers change that state only, and its change
 * signal leads to handleDraftsStateChanged(), which rebuilds or refreshes what is derived.
 * Applying checks the form once, then hands a MassUpdateApplyRun the steps that update, settle and
 * finish the selected drafts. The sheet closes when that run ends, or at once when the update is
 * refused.
 */
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"

#include <QPointer>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/MassUpdate/MassUpdateApplyRun.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRuleBundles.h"
#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionSteps.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateConditionCoordinator.h"
#include "QuendralWorkflowCore/MassUpdate/MassUpdateSheetRules.h"
#include "QuendralWorkflowCore/MassUpdate/SavedDraftMassUpdateApplicationCoordinator.h"

namespace quendral {

namespace {

// Account data, marketplace and catalogs are always production's here.
constexpr EbayEnvironment massUpdateEnvironment = EbayEnvironment::production;

QString sheetText(const std::string& text) { return QString::fromStdString(text); }

// Field numbers arrive from QML as plain ints, so they are checked before the cast. The upper
// bound names the last accepted field: one added to the enum after legacyReturnShippingCostPayer
// would be turned away by the writers that take a field until the bound moves with it.
std::optional<MassUpdateField> fieldOf(int field)
{
    if (field <= static_cast<int>(MassUpdateField::none) ||
        field > static_cast<int>(MassUpdateField::legacyReturnShippingCostPayer)) {
        return std::nullopt;
    }
    return static_cast<MassUpdateField>(field);
}

/// The active selection of the mode, in no particular order.
std::vector<Uuid> selectedIDs(const DraftsViewState& state, bool isPostRunBulkMode)
{
    const std::set<Uuid>& ids = isPostRunBulkMode ? state.selectedRowIDsForDraftSaving
                                                  : state.selectedSavedDraftIDsForBulkEditing;
    return {ids.begin(), ids.end()};
}

std::vector<SearchableSelectionOption> searchableOptions(const std::vector<MassUpdateSuggestion>& suggestions)
{
    std::vector<SearchableSelectionOption> options;
    options.reserve(suggestions.size());
    for (const MassUpdateSuggestion& suggestion : suggestions) options.push_back({suggestion.value, suggestion.label});
    return options;
}

} // namespace

MassUpdateSheet::MassUpdateSheet(MainViewState& viewState, AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      wiring_(std::move(wiring)),
      dropdowns_(viewState),
      conditionSection_(viewState, dropdowns_)
{
    connect(&viewState_, &MainViewState::draftsStateChanged, this, &MassUpdateSheet::handleDraftsStateChanged);
    connect(&conditionSection_, &MassUpdateConditionSection::changed, this, &MassUpdateSheet::changed);
    const auto accountDataChanged = [this] {
        // While closed there are no rows to bring up to date, and opening runs rebuild(), which
        // reads the cached account data and catalog anew.
        if (!isOpen_) return;
        rebuildOptionLists();
        refreshRows();
    };
    connect(store_.ebayAccount(), &EbayAccountStore::ebayAccountDataByEnvironmentChanged, this, accountDataChanged);
    connect(store_.ebayAccount(), &EbayAccountStore::ebayShippingServiceCatalogByEnvironmentChanged, this,
            accountDataChanged);
    // A running update ends where it began: before the view starts afresh or
    // another workspace's drafts come in.
    connect(&viewState_, &MainViewState::aboutToRestoreFreshState, this, &MassUpdateSheet::finishApplyingNow);
    connect(&store_, &AppStore::aboutToSwitchSellerWorkspace, this, &MassUpdateSheet::finishApplyingNow);
}

MassUpdateSheet::~MassUpdateSheet()
{
    cancelLoadTask();
    // Quitting in the middle of an update: the rest of the drafts are updated
    // so that the store's last write holds all of it.
    if (applyRun_) {
        // Disconnected first, so that the end of the run does not reach handleApplyRunFinished(),
        // which would dismiss the sheet and emit changed() from an object already being destroyed.
        applyRun_->disconnect(this);
        applyRun_->finishNow();
    }
}

// --- What the sheet shows --------------------------------------------------------------------------

QString MassUpdateSheet::title() const { return sheetText(std::string(MassUpdateSheetRules::title)); }

QString MassUpdateSheet::subtitle() const { return sheetText(MassUpdateSheetRules::subtitle(selectionCount_)); }

bool MassUpdateSheet::canApply() const
{
    if (applyRun_) return false;
    // A field switched on in a row that is hidden does not count: it would not be applied.
    return MassUpdateSheetRules::canApply(
        selectionCount_,
        MassUpdateFieldList::formWithShownFieldsOnly(viewState_.draftsState().savedDraftMassUpdateForm, rows_.rows()),
        conditionSection_.availability(), conditionSection_.validationMessage());
}

bool MassUpdateSheet::showingConfirmation() const
{
    return viewState_.draftsState().showingSavedDraftMassUpdateConfirmation;
}

QString MassUpdateSheet::confirmationTitle() const
{
    return sheetText(MassUpdateSheetRules::confirmationTitle(selectionCount_));
}

QString MassUpdateSheet::confirmationMessage() const
{
    return sheetText(MassUpdateSheetRules::confirmationMessage(selectionCount_, isPostRunBulkMode_));
}

bool MassUpdateSheet::applying() const { return applyRun_ != nullptr; }

QString MassUpdateSheet::applyProgressText() const
{
    if (!applyRun_) return {};
    return sheetText(
        MassUpdateSheetRules::applyProgressText(applyRun_->doneCount(), applyRun_->totalCount(), isPostRunBulkMode_));
}

double MassUpdateSheet::applyProgress() const
{
    // A run over no drafts reports 0 instead of dividing by zero.
    if (!applyRun_ || applyRun_->totalCount() == 0) return 0;
    return static_cast<double>(applyRun_->doneCount()) / static_cast<double>(applyRun_->totalCount());
}

// Changes when the environment, the marketplace or the publish structure mode does;
// reconsiderLoadTask() compares it to decide whether a load already started still fits.
QString MassUpdateSheet::loadTaskKey() const
{
    return sheetText(
        MassUpdateSheetRules::loadTaskKey(rawValue(massUpdateEnvironment), marketplaceID_, publishStructureMode_));
}

// --- Following the main view's state ---------------------------------------------------------------

void MassUpdateSheet::handleDraftsStateChanged(const DraftsViewState& previous)
{
    const DraftsViewState& now = viewState_.draftsState();
    // Opening and closing are told by comparing with isOpen_, the last state acted on. This branch
    // returns early because rebuild() reads the whole current state, so a selection or form that
    // changed in the same step is already taken in.
    if (now.showingSavedDraftMassUpdateSheet != isOpen_) {
        isOpen_ = now.showingSavedDraftMassUpdateSheet;
        if (isOpen_) {
            rebuild();
            reconsiderLoadTask();
        } else {
            cancelLoadTask();
            // A closed sheet keeps no rows. Kept, they were the rows the next
            // opening's window was built from, replaced by the new selection's
            // a moment later: the window's first resize then made Qt's layouts
            // rearrange a row already freed, before they had polished.
            rows_.update({}, now.savedDraftMassUpdateForm, lists_);
        }
        emit changed();
        return;
    }
    if (!isOpen_) return;
    // Only the selection of the mode found by the last rebuild() counts; a change to the other
    // mode's set leaves the sheet alone.
    const bool selectionChanged = isPostRunBulkMode_
                                      ? previous.selectedRowIDsForDraftSaving != now.selectedRowIDsForDraftSaving
                                      : previous.selectedSavedDraftIDsForBulkEditing !=
                                            now.selectedSavedDraftIDsForBulkEditing;
    // Tested from the widest change to the narrowest. A new selection rebuilds everything, which
    // includes the rows for the current form; a changed form needs only the rows; the confirmation
    // flag alters no row, so announcing it is enough.
    if (selectionChanged) {
        rebuild();
        reconsiderLoadTask();
        emit changed();
    } else if (!(previous.savedDraftMassUpdateForm == now.savedDraftMassUpdateForm)) {
        refreshRows();
        emit changed();
    } else if (previous.showingSavedDraftMassUpdateConfirmation != now.showingSavedDraftMassUpdateConfirmation) {
        emit changed();
    }
}

// The order matters: the mode decides which contexts and which selection are read, the contexts
// decide the structure mode and the condition availability, the marketplace goes into the option
// lists, and the rows need all of these. Wiring functions left unset stand for the saved drafts
// mode, no contexts and an empty marketplace.
void MassUpdateSheet::rebuild()
{
    isPostRunBulkMode_ = wiring_.isPostRunBulkMode ? wiring_.isPostRunBulkMode() : false;
    const std::vector<MassUpdateConditionContext> contexts = wiring_.selectedConditionContexts
                                                                 ? wiring_.selectedConditionContexts(isPostRunBulkMode_)
                                                                 : std::vector<MassUpdateConditionContext>{};
    selectionCount_ = static_cast<int>(selectedIDs(viewState_.draftsState(), isPostRunBulkMode_).size());
    publishStructureMode_ = MassUpdateSheetRules::selectedPublishStructureMode(contexts);
    conditionSection_.setAvailability(
        MassUpdateConditionCoordinator::availability(contexts, MassUpdateConditionSection::dependencies()));
    marketplaceID_ = wiring_.marketplaceID ? wiring_.marketplaceID() : std::string();
    rebuildOptionLists();
    refreshRows();
}

// Remembers the rate type the lists were made for, so that refreshRows() can notice a later
// change. The targets are marked stale even when the same rows stay shown, because each target
// holds its own copy of the options. A refreshRows() must follow, as it does in both callers, for
// the new lists to reach the rows and dropdowns.
void MassUpdateSheet::rebuildOptionLists()
{
    const SavedDraftMassUpdateForm& form = viewState_.draftsState().savedDraftMassUpdateForm;
    listedRateType_ = MassUpdateFieldList::shippingRateType(form);
    const auto accountData = store_.cachedEbayAccountData(massUpdateEnvironment);
    const auto catalog = store_.cachedEbayShippingServiceCatalog(massUpdateEnvironment);
    lists_ = MassUpdateOptionListRules::lists({.accountData = accountData,
                                               .marketplaceID = marketplaceID_,
                                               .shippingServiceCatalog = catalog,
                                               .shippingRateType = listedRateType_});
    dropdownTargetsAreStale_ = true;
}

void MassUpdateSheet::refreshRows()
{
    const SavedDraftMassUpdateForm& form = viewState_.draftsState().savedDraftMassUpdateForm;
    const EbayLegacyShippingRateType rateType = MassUpdateFieldList::shippingRateType(form);
    // The form itself decides the rate type, so an edit in the sheet can outdate the shipping
    // services. Only that list is made again, and before the rows are, since whether it is empty
    // is one of the inputs that decide which rows show.
    if (rateType != listedRateType_) {
        listedRateType_ = rateType;
        lists_.shippingServiceOptions = MassUpdateOptionListRules::shippingServiceOptions(
            store_.cachedEbayShippingServiceCatalog(massUpdateEnvironment), marketplaceID_, rateType);
        dropdownTargetsAreStale_ = true;
    }
    // A copy, because update() changes the rows in place and the comparison below needs them as
    // they were.
    const std::vector<MassUpdateRowDescriptor> before = rows_.rows();
    rows_.update(MassUpdateFieldList::rows(MassUpdateFieldList::rowsInput(form, publishStructureMode_, selectionCount_,
                                                                          !lists_.shippingServiceOptions.empty())),
                 form, lists_);
    // Targets hold copies of the options and of whether a clear is offered, so new lists or rows
    // call for registering again. A change of values alone does not: the targets' callbacks read
    // the form when they are called.
    if (dropdownTargetsAreStale_ || before != rows_.rows()) registerDropdownTargets();
    dropdownTargetsAreStale_ = false;
}

// The callbacks capture the field and not the row, since a reference into rows_ would dangle after
// the next update of the rows. Registering under a key already in use replaces its target. A
// target whose row has since been hidden is not removed here, but a write through it does nothing,
// because writeText() and setClearRequested() both ask for a shown row.
void MassUpdateSheet::registerDropdownTargets()
{
    for (const MassUpdateRowDescriptor& row : rows_.rows()) {
        if (row.kind != MassUpdateRowKind::text || !row.choiceOnly) continue;
        const MassUpdateField field = row.field;
        MassUpdateDropdowns::Target target;
        target.options = searchableOptions(lists_.suggestions(row.suggestions));
        target.value = [this, field] {
            const auto* state = MassUpdateFieldList::textField(viewState_.draftsState().savedDraftMassUpdateForm,
                                                               field);
            return state ? state->value : std::string();
        };
        target.writeValue = [this, field](const std::string& value) {
            writeText(static_cast<int>(field), sheetText(value));
        };
        if (row.hasClearSelectionRequest) {
            target.setClearRequested = [this, field](bool isRequested) {
                setClearRequested(static_cast<int>(field), isRequested);
            };
        }
        dropdowns_.setTarget(MassUpdateFieldList::dropdownKey(row.title), std::move(target));
    }
}

// --- The rows' writers -----------------------------------------------------------------------------

void MassUpdateSheet::setFieldEnabled(int field, bool isEnabled)
{
    const auto member = fieldOf(field);
    if (!member) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        MassUpdateFieldList::setFieldEnabled(state.savedDraftMassUpdateForm, *member, isEnabled);
    });
}

// Works from the form's current state and not from what QML last drew, so two quick toggles cancel
// out.
void MassUpdateSheet::toggleFieldEnabled(int field)
{
    const auto member = fieldOf(field);
    if (!member) return;
    setFieldEnabled(field,
                    !MassUpdateFieldList::isFieldEnabled(viewState_.draftsState().savedDraftMassUpdateForm, *member));
}

void MassUpdateSheet::writeText(int field, const QString& text)
{
    const auto member = fieldOf(field);
    // Writing text takes the whole row descriptor, so a field without a shown row is ignored, as
    // is a number fieldOf() refuses.
    const MassUpdateRowDescriptor* shown = member ? rows_.row(*member) : nullptr;
    if (!shown) return;
    // A copy, because `shown` points into rows_, and a changed form leads to refreshRows(), which
    // can erase or move that row.
    const MassUpdateRowDescriptor row = *shown;
    const std::string typed = text.toStdString();
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { MassUpdateFieldList::writeText(state.savedDraftMassUpdateForm, row, typed); });
}

// Unlike writeText() this asks for no shown row. A field that is not a yes/no field yields no
// flag, and the form then stays as it is.
void MassUpdateSheet::setBoolValue(int field, bool value)
{
    const auto member = fieldOf(field);
    if (!member) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        if (auto* flag = MassUpdateFieldList::booleanField(state.savedDraftMassUpdateForm, *member))
            flag->value = value;
    });
}

void MassUpdateSheet::setClearRequested(int field, bool isRequested)
{
    const auto member = fieldOf(field);
    const MassUpdateRowDescriptor* shown = member ? rows_.row(*member) : nullptr;
    // A row without a clear entry cannot be asked to clear, so the form never gains a request
    // through here that the row could not show.
    if (!shown || !shown->hasClearSelectionRequest) return;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        if (auto* text = MassUpdateFieldList::textField(state.savedDraftMassUpdateForm, *member))
            text->clearSelectionRequested = isRequested;
    });
}

void MassUpdateSheet::writeNumber(int part, const QString& text)
{
    // The number is cast straight to MassUpdateNumberPart, so that enum and the model's NumberPart
    // must list their cases in the same order. 3 is the width in both; -1 and 7 fall outside and
    // are dropped.
    if (part < MassUpdateRowsModel::Primary || part > MassUpdateRowsModel::AutoAccept) return;
    const std::string typed = text.toStdString();
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        MassUpdateFieldList::writeNumberPart(state.savedDraftMassUpdateForm,
                                             static_cast<MassUpdateFieldList::MassUpdateNumberPart>(part), typed);
    });
}

QString MassUpdateSheet::amountKeystrokeText(const QString& text)
{
    return sheetText(DraftFieldInputRules::typedAmountKeystrokeText(text.toStdString()));
}

// --- Buttons ---------------------------------------------------------------------------------------

void MassUpdateSheet::cancel() { dismiss(); }

// Only brings up the confirmation; no draft changes until continueAndApply().
void MassUpdateSheet::save()
{
    if (applyRun_) return;
    viewState_.updateDraftsState([](DraftsViewState& state) { state.showingSavedDraftMassUpdateConfirmation = true; });
}

void MassUpdateSheet::goBack()
{
    viewState_.updateDraftsState([](DraftsViewState& state) { state.showingSavedDraftMassUpdateConfirmation = false; });
}

void MassUpdateSheet::continueAndApply()
{
    // One update at a time: the running one has taken the form as it stood.
    if (applyRun_) return;
    // Uses the mode kept by the last rebuild(), the same one prepareUpdate() reads the selection
    // by, so ids and execution path agree.
    if (isPostRunBulkMode_) {
        applyPostRunDraftMassUpdates();
    } else {
        applySavedDraftMassUpdates();
    }
    // A refused update closes at once; a running one closes when it ends.
    if (!applyRun_) dismiss();
}

// Everything is reset in one step, so handleDraftsStateChanged() sees a single change and takes
// its closing branch. The form goes back to its defaults and the dropdown state is emptied, so the
// next opening starts without leftovers. The status messages are left alone, which is why a
// refusal or a result can still be read after the sheet has closed.
void MassUpdateSheet::dismiss()
{
    viewState_.updateDraftsState([](DraftsViewState& state) {
        state.showingSavedDraftMassUpdateConfirmation = false;
        state.showingSavedDraftMassUpdateSheet = false;
        state.savedDraftMassUpdateForm = SavedDraftMassUpdateForm{};
        state.expandedMassUpdateDropdownFieldKey.reset();
        state.massUpdateDropdownSearchTextByFieldKey.clear();
    });
}

// --- Applying --------------------------------------------------------------------------------------

std::optional<MassUpdateSheet::PreparedUpdate> MassUpdateSheet::prepareUpdate(
    std::optional<std::string> DraftsViewState::*statusMessage)
{
    // The selection, contexts and form are read now and not taken from the last rebuild(), so the
    // checks apply to what is about to be updated; the mode, marketplace and option lists are the
    // ones kept. `statusMessage` names which of the two modes' status texts receives a refusal.
    const DraftsViewState& state = viewState_.draftsState();
    const std::vector<Uuid> ids = selectedIDs(state, isPostRunBulkMode_);
    const std::vector<MassUpdateConditionContext> contexts = wiring_.selectedConditionContexts
                                                                 ? wiring_.selectedConditionContexts(isPostRunBulkMode_)
                                                                 : std::vector<MassUpdateConditionContext>{};
    const auto conditionRules = MassUpdateConditionSection::dependencies();
    const MassUpdateConditionAvailability availability = MassUpdateConditionCoordinator::availability(contexts,
                                                                                                      conditionRules);
    const SavedDraftMassUpdateForm& form = state.savedDraftMassUpdateForm;
    // Only the fields whose rows the seller sees are written; the form keeps the others.
    const SavedDraftMassUpdateForm shownFields = MassUpdateFieldList::formWithShownFieldsOnly(
        form, MassUpdateFieldList::rows(MassUpdateFieldList::rowsInput(
                  form, MassUpdateSheetRules::selectedPublishStructureMode(contexts), static_cast<int>(ids.size()),
                  !lists_.shippingServiceOptions.empty())));
    SavedDraftMassUpdateApplicationInputs inputs = applicationInputs();
    // Replaces the condition section's availability with the one just worked out, so that the
    // refusal checks and the writing of the drafts judge the condition alike.
    inputs.conditionAvailability = availability;
    // The general rules come first, and the choices are looked up only when those find nothing, so
    // one message at most is reported.
    std::optional<std::string> refusal = MassUpdateSheetRules::refusal(
        ids.size(), shownFields, availability,
        MassUpdateConditionCoordinator::validationMessage(availability, shownFields.condition, conditionRules));
    if (!refusal) {
        // A listed choice that names nothing the seller has would leave every draft as it was.
        refusal = SavedDraftMassUpdateApplicationCoordinator::unresolvedChoicesMessage(
            shownFields, inputs, DraftWorkflowRuleBundles::savedDraftMassUpdateApplicationDependencies());
    }
    // No run is started after a refusal, so continueAndApply() closes the sheet and the message
    // stays behind in the main view's state.
    if (refusal) {
        viewState_.updateDraftsState([&](DraftsViewState& drafts) { drafts.*statusMessage = *refusal; });
        return std::nullopt;
    }
    DraftMassUpdateExecutionCoordinator::Dependencies dependencies = executionDependencies();
    // Set over whatever the wiring supplied. It captures its own copy of the shown fields: the run
    // spreads over several turns, and a form edited or reset meanwhile must not alter what the
    // remaining drafts receive.
    dependencies.applyBulkMassUpdateForm = [shownFields](ListingEditorSnapshot& snapshot,
                                                         const SavedDraftMassUpdateApplicationInputs& applied) {
        SavedDraftMassUpdateApplicationCoordinator::apply(
            shownFields, snapshot, applied, DraftWorkflowRuleBundles::savedDraftMassUpdateApplicationDependencies());
    };
    return PreparedUpdate{.ids = ids, .inputs = std::move(inputs), .dependencies = std::move(dependencies)};
}

// Closes the editor's open dropdown only if its key belongs to this draft; one open on another
// draft stays open.
void MassUpdateSheet::collapseEditorDropdownOf(const Uuid& draftID, DraftsViewState& state)
{
    if (state.expandedSavedDraftDropdownFieldKey &&
        MassUpdateSheetRules::isDropdownKeyOfDraft(*state.expandedSavedDraftDropdownFieldKey, draftID.uuidString())) {
        state.expandedSavedDraftDropdownFieldKey.reset();
    }
}

void MassUpdateSheet::applySavedDraftMassUpdates()
{
    if (applyRun_) return;
    auto prepared = prepareUpdate(&DraftsViewState::savedDraftMassUpdateStatusMessage);
    if (!prepared) return;
    struct Run {
        SavedDraftMassUpdateExecutionRequest request;
        DraftMassUpdateExecutionCoordinator::Dependencies dependencies;
        SavedDraftMassUpdateExecutionResult result{};
        // Every draft of the update goes to disk in one write, after the last.
        std::optional<DraftFiles::SavedDraftWriteHold> hold{};
        /// That write has not ended yet.
        bool writing = false;
        /// The edit copies the update was made on top of, given back when the write fails.
        std::map<Uuid, ListingEditorSnapshot> consumedEdits{};
    };
    // Shared because the steps run after this method has returned, and the callback for the end of
    // the write can come later still, when the run itself is gone.
    auto run = std::make_shared<Run>();
    // The ids are copied here because startApplyRun() is given the originals by move below; the
    // finishing step still needs the full request.
    run->request = {.selectedDraftIDs = prepared->ids, .inputs = std::move(prepared->inputs)};
    run->dependencies = std::move(prepared->dependencies);
    // Taken before the first draft is updated and let go in the first finishing step. Released any
    // earlier, the drafts updated afterwards would fall outside the single write.
    run->hold.emplace(store_.drafts()->files());
    startApplyRun(
        std::move(prepared->ids),
        [run](const Uuid& draftID) {
            return DraftMassUpdateExecutionCoordinator::executeSavedDraft(draftID, run->request.inputs,
                                                                          run->dependencies, run->result);
        },
        // Settled turn by turn, so an edit the seller makes to a draft after its
        // update is never taken for one the update consumed.
        [this, run](const std::vector<Uuid>& updatedIDs) { settleUpdatedSavedDrafts(updatedIDs, run->consumedEdits); },
        // The store's one announcement of the whole update, then the result,
        // each in a turn of its own; the store starts its write in another.
        // Until that write has ended, the list says the drafts are being saved.
        {[this, run] {
             // The order counts: the result is completed first, since it tells whether any draft
             // was updated; the callback is registered next; the hold is let go last, so the write
             // it was keeping back cannot end before someone listens. With no draft updated there
             // is no write to wait for, and the next step shows the result directly.
             DraftMassUpdateExecutionCoordinator::finishSavedDrafts(run->request, run->dependencies, run->result);
             if (!run->result.updatedDraftIDs.empty()) {
                 run->writing = true;
                 QPointer<MassUpdateSheet> self(this);
                 store_.drafts()->files().whenSavedDraftsWritten(
                     [self, run](const std::optional<std::string>& failure) {
                         // If the write ends before the next finishing step runs, that step finds
                         // `writing` false and shows the final result, so the message about saving
                         // cannot replace it.
                         run->writing = false;
                         run->result = DraftMassUpdateExecutionCoordinator::savedDraftsWriteEnded(run->result, failure);
                         // The sheet may have been destroyed by now, hence the QPointer; the
                         // result in `run` is brought up to date either way.
                         if (self)
                             self->showSavedDraftsWriteEnded(run->result, failure.has_value(), run->consumedEdits);
                     });
             }
             run->hold.reset();
         },
         [this, run] {
             viewState_.updateDraftsState([&](DraftsViewState& state) {
                 state.savedDraftMassUpdateStatusMessage =
                     run->writing ? std::string(DraftMassUpdateExecutionCoordinator::savedDraftsSavingStatusMessage)
                                  : run->result.statusMessage;
                 if (run->result.shouldClearEnabledFlags) state.savedDraftMassUpdateForm.clearEnabledFlags();
             });
         }});
}

void MassUpdateSheet::showSavedDraftsWriteEnded(const SavedDraftMassUpdateExecutionResult& result, bool failed,
                                                std::map<Uuid, ListingEditorSnapshot>& consumedEdits)
{
    // The status is replaced in both cases; after a successful write nothing else is left to do,
    // and the consumed edits are dropped.
    viewState_.updateDraftsState(
        [&](DraftsViewState& state) { state.savedDraftMassUpdateStatusMessage = result.statusMessage; });
    if (!failed) return;
    // The store put the drafts back as they were; the edits the update was
    // made on top of are the seller's still, and are saved again.
    std::vector<Uuid> restored;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        for (auto& [draftID, snapshot] : consumedEdits) {
            const SavedListingDraft* stored = store_.drafts()->savedDraftWithID(draftID);
            // An edit is not given back when its draft no longer exists, when the seller has begun
            // a newer edit, which wins over the older one, or when it equals the stored draft and
            // so has nothing to save.
            if (!stored || state.savedDraftSnapshotEditsByID.contains(draftID) || snapshot == stored->editorSnapshot)
                continue;
            state.savedDraftSnapshotEditsByID.emplace(draftID, std::move(snapshot));
            restored.push_back(draftID);
        }
    });
    // The edits given back were moved out above, so their entries must not be used again.
    consumedEdits.clear();
    // Queued once the edits are back in the state, so an autosave finds them there.
    if (wiring_.queueAutosave) {
        for (const Uuid& draftID : restored) wiring_.queueAutosave(draftID);
    }
}

void MassUpdateSheet::settleUpdatedSavedDrafts(const std::vector<Uuid>& draftIDs,
                                               std::map<Uuid, ListingEditorSnapshot>& consumedEdits)
{
    std::vector<Uuid> keptEdits;
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        for (const Uuid& draftID : draftIDs) {
            // The update was made on the working snapshot and saved, so the editor
            // shows the saved version; a write that fails gives the edit back.
            if (const auto edit = state.savedDraftSnapshotEditsByID.find(draftID);
                edit != state.savedDraftSnapshotEditsByID.end()) {
                // The snapshot is moved out before the entry is erased, so `edit` must not be read
                // after this. Should a draft be settled twice, the later edit replaces the earlier
                // one.
                consumedEdits.insert_or_assign(draftID, std::move(edit->second));
                state.savedDraftSnapshotEditsByID.erase(edit);
            }
            // An unsaved shipping edit the save did not write stays, and is autosaved.
            const SavedListingDraft* saved = store_.drafts()->savedDraftWithID(draftID);
            const auto shippingEdit = state.savedDraftLegacyShippingDetailsEditsByID.find(draftID);
            if (shippingEdit != state.savedDraftLegacyShippingDetailsEditsByID.end()) {
                // A shipping edit is dropped when the draft is gone or when the saved details
                // already equal it. If they differ, the edit holds something the update did not
                // save, so it stays in the state and its draft is queued for autosave below.
                if (!saved || saved->legacyShippingDetails == shippingEdit->second) {
                    state.savedDraftLegacyShippingDetailsEditsByID.erase(shippingEdit);
                } else {
                    keptEdits.push_back(draftID);
                }
            }
            collapseEditorDropdownOf(draftID, state);
        }
    });
    if (wiring_.queueAutosave) {
        for (const Uuid& draftID : keptEdits) wiring_.queueAutosave(draftID);
    }
}

// Follows the same path as the saved drafts, with its own request, result and status text. It
// takes no write hold and collects no consumed edits, so there is no later callback, and one
// finishing step both completes and shows the result.
void MassUpdateSheet::applyPostRunDraftMassUpdates()
{
    if (applyRun_) return;
    auto prepared = prepareUpdate(&DraftsViewState::postRunDraftMassUpdateStatusMessage);
    if (!prepared) return;
    struct Run {
        PostRunDraftMassUpdateExecutionRequest request;
        DraftMassUpdateExecutionCoordinator::Dependencies dependencies;
        PostRunDraftMassUpdateExecutionResult result{};
    };
    auto run = std::make_shared<Run>();
    run->request = {.selectedRowIDs = prepared->ids, .inputs = std::move(prepared->inputs)};
    run->dependencies = std::move(prepared->dependencies);
    startApplyRun(
        std::move(prepared->ids),
        [run](const Uuid& rowID) {
            return DraftMassUpdateExecutionCoordinator::executePostRunDraft(rowID, run->request.inputs,
                                                                            run->dependencies, run->result);
        },
        [this, run](const std::vector<Uuid>& updatedIDs) {
            settleUpdatedRows(updatedIDs, run->result.uploadStatusByRowID);
        },
        {[this, run] {
            DraftMassUpdateExecutionCoordinator::finishPostRunDrafts(run->request, run->result);
            viewState_.updateDraftsState([&](DraftsViewState& state) {
                state.postRunDraftMassUpdateStatusMessage = run->result.statusMessage;
                if (run->result.shouldClearEnabledFlags) state.savedDraftMassUpdateForm.clearEnabledFlags();
            });
        }});
}

// Touches two separate states: the open dropdown belongs to the drafts state, the upload statuses
// to the operations state. The map is the result of the whole run, so only this turn's rows are
// looked up in it, and a row without an entry keeps the status it had.
void MassUpdateSheet::settleUpdatedRows(const std::vector<Uuid>& rowIDs,
                                        const std::map<Uuid, std::string>& uploadStatusByRowID)
{
    viewState_.updateDraftsState([&](DraftsViewState& state) {
        for (const Uuid& rowID : rowIDs) collapseEditorDropdownOf(rowID, state);
    });
    viewState_.updateOperationsState([&](DraftOperationsViewState& state) {
        for (const Uuid& rowID : rowIDs) {
            if (const auto status = uploadStatusByRowID.find(rowID); status != uploadStatusByRowID.end())
                state.postRunDraftUploadStatusByRowID[rowID] = status->second;
        }
    });
}

void MassUpdateSheet::startApplyRun(std::vector<Uuid> ids, std::function<bool(const Uuid&)> update,
                                    std::function<void(const std::vector<Uuid>&)> afterTurn,
                                    std::vector<std::function<void()>> finishing)
{
    // Stored before the state changes below, so whoever reacts to them already finds applying()
    // true and canApply() false.
    applyRun_ = std::make_unique<MassUpdateApplyRun>(std::move(ids),
                                                     MassUpdateApplyRun::Steps{.update = std::move(update),
                                                                               .afterTurn = std::move(afterTurn),
                                                                               .finishing = std::move(finishing)},
                                                     applyTurnBudget_);
    // Both signals are connected before start(), so a run that ends quickly is still heard.
    connect(applyRun_.get(), &MassUpdateApplyRun::progressed, this, &MassUpdateSheet::changed);
    connect(applyRun_.get(), &MassUpdateApplyRun::finished, this, &MassUpdateSheet::handleApplyRunFinished);
    // The confirmation goes at once; the sheet shows the progress until the end.
    viewState_.updateDraftsState([](DraftsViewState& state) { state.showingSavedDraftMassUpdateConfirmation = false; });
    // Needed besides the state change above: applying() has just turned true, and
    // handleDraftsStateChanged() announces nothing if no confirmation was showing.
    emit changed();
    applyRun_->start();
}

void MassUpdateSheet::handleApplyRunFinished()
{
    // The run is still on the stack that announced its end.
    if (applyRun_) applyRun_.release()->deleteLater();
    // Comes after applyRun_ has been emptied, so those who react to the closing find no update
    // running any more. This also clears the form the run was started from.
    dismiss();
    emit changed();
}

// Leaves the run's signals connected, unlike the destructor, so that the end of the run closes the
// sheet through handleApplyRunFinished(). Without a run it does nothing, so it can be tied to
// signals that also come while the sheet is idle.
void MassUpdateSheet::finishApplyingNow()
{
    if (applyRun_) applyRun_->finishNow();
}

// Choices are resolved against the lists last made by rebuildOptionLists(), the same ones the rows
// offer. prepareUpdate() replaces the availability given here with a freshly computed one.
SavedDraftMassUpdateApplicationInputs MassUpdateSheet::applicationInputs() const
{
    return {.marketplaceID = marketplaceID_,
            .storeCategoryIDs = lists_.storeCategoryIDs,
            .storeCategories = lists_.storeCategories,
            .fulfillmentPolicies = lists_.fulfillmentPolicies,
            .returnPolicies = lists_.returnPolicies,
            .paymentPolicies = lists_.paymentPolicies,
            .inventoryLocationKeys = lists_.inventoryLocationKeys,
            .inventoryLocations = lists_.inventoryLocations,
            .conditionAvailability = conditionSection_.availability()};
}

// Without wiring the dependencies come back empty; prepareUpdate() sets the callback that applies
// the form itself in either case.
DraftMassUpdateExecutionCoordinator::Dependencies MassUpdateSheet::executionDependencies() const
{
    return wiring_.executionDependencies ? wiring_.executionDependencies()
                                         : DraftMassUpdateExecutionCoordinator::Dependencies{};
}

// --- The load task ---------------------------------------------------------------------------------

void MassUpdateSheet::reconsiderLoadTask()
{
    const std::string key = loadTaskKey().toStdString();
    // The token stays set after a load has ended, so the same key is not loaded twice while the
    // sheet stays open; cancelLoadTask() is what allows it again.
    if (loadToken_ && key == runningLoadKey_) return;
    cancelLoadTask();
    // Only this mode loads the catalog. The check follows the cancelling, so a change to another
    // mode still stops the load started for the earlier one.
    if (publishStructureMode_ != EbayDraftPublishStructureMode::legacyTrading) return;
    runningLoadKey_ = key;
    // The job is given the store and its own copy of the marketplace rather than the sheet, so it
    // reads no member of a sheet that may change or go away meanwhile.
    AppStore* store = &store_;
    const std::string marketplaceID = marketplaceID_;
    // A loaded catalog reaches the sheet through the store's change signal connected in the
    // constructor, which makes the lists and rows again; that is why the success callback is
    // empty.
    loadToken_ = store_.jobs().startReplacing(
        "mass-update-shipping-catalog",
        [store, marketplaceID](const AsyncJobs::Context& context) {
            store->ensureEbayShippingServiceCatalogLoadedIfNeeded(context, massUpdateEnvironment, marketplaceID, {});
        },
        [] {},
        // The store reports a failed load itself; the list then stays as it was.
        [](const std::exception_ptr&) {});
}

// Token and key are cleared together, as reconsiderLoadTask() trusts the key only while a token is
// set. Calling it with no load started is harmless, which the destructor and the closing of the
// sheet rely on.
void MassUpdateSheet::cancelLoadTask()
{
    if (loadToken_) loadToken_->cancel();
    loadToken_.reset();
    runningLoadKey_.clear();
}

} // namespace quendral
