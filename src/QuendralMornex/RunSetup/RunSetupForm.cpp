/*
 * Holds the draft behind the run setup sheet, from loading a template to saving it or continuing
 * to the workspace. The draft lives in the shell view state, apart from the free-text
 * instructions, which sit in their own buffer. Most operations copy it out as a snapshot, let a
 * coordinator compute a new one and write that back, so the rules stay in the coordinators and the
 * state changes stay here. Shipping defaults exist twice, as four flat fields and as a detailed
 * structure, and the setters keep the two in step. Category metadata is fetched on a background
 * job that comes back to the UI thread to touch the form.
 */
#include "QuendralMornex/RunSetup/RunSetupForm.h"

#include <QPointer>
#include <QThread>

#include <cassert>
#include <utility>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowBundles.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"
#include "QuendralWorkflowCore/DraftWorkflows/DraftWorkflowRuleBundles.h"
#include "QuendralWorkflowCore/RunLifecycle/RunContextCompositionCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupCategoryWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupConfigurationCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupDraftDefaultsRules.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupFieldStateCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupTemplateWorkflowCoordinator.h"
#include "QuendralWorkflowCore/WorkspaceNavigation/WorkspaceNavigationRules.h"

namespace quendral {

namespace {

namespace FieldKey = EbayDraftPublishFieldKey;

// Gives the field state coordinator the same key normalization that isRunSetupShippingGroupKey
// uses, so a field name is matched by its normalized form in both places.
RunSetupFieldStateCoordinator::Dependencies runSetupFormFieldStateDependencies()
{
    return {.normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); }};
}

/// The bindings are for the UI thread only, as is every write of the form.
void assertRunSetupFormThread([[maybe_unused]] const QObject& form)
{
    // The check exists only in builds with assertions on. With NDEBUG defined the parameter goes
    // unread, hence the maybe_unused mark.
    assert(QThread::currentThread() == form.thread());
}

/// A binding whose getter and setter check the thread first.
template <class Value>
RunSetupFieldBinding<Value> runSetupFormBinding(const QObject& form, std::function<Value()> get,
                                                std::function<void(const Value&)> set)
{
    // Both closures hold the form by reference, and the getters and setters passed in by this
    // class capture its pointer too. A binding must therefore not be called after its form is
    // destroyed.
    return {.get =
                [&form, get = std::move(get)] {
                    assertRunSetupFormThread(form);
                    return get();
                },
            .set =
                [&form, set = std::move(set)](const Value& value) {
                    assertRunSetupFormThread(form);
                    set(value);
                }};
}

// Looks in the edited values first, then the starting values, then takes the fallback. A key that
// is present with an empty text counts as found: an edited cost of "" gives "", even if the
// starting cost is "5.00". Keys are compared exactly as given, without normalization, and the set
// of cleared names plays no part.
std::string runSetupFormRawValue(const std::map<std::string, std::string>& values,
                                 const std::map<std::string, std::string>& initial, std::string_view key,
                                 std::string_view fallback)
{
    const auto edited = values.find(std::string(key));
    if (edited != values.end()) return edited->second;
    const auto start = initial.find(std::string(key));
    if (start != initial.end()) return start->second;
    return std::string(fallback);
}

// Fast identification has a screen of its own; any other preset leads to the draft builder.
// Presenting the form and continuing from it both use this mapping, so they agree on the screen
// for a preset.
MainScreenMode runSetupFormScreen(RunPresetID preset)
{
    return preset == RunPresetID::fastItemIdentification ? MainScreenMode::fastID : MainScreenMode::draftBuilder;
}

// Tells whether a field is one of the four flat shipping values that also have a place in the
// detailed shipping structure. Both sides are normalized before comparing, so a spelling that
// normalizes to the same key still matches. A flat field added to the synchronization has to be
// listed here as well, or setDraftDefaultFieldValue would write it without updating the details.
bool isRunSetupShippingGroupKey(std::string_view fieldName)
{
    const std::string key = normalizedListingFieldKey(fieldName);
    for (std::string_view member : {FieldKey::legacyShippingServiceCode, FieldKey::legacyShippingRateType,
                                    FieldKey::legacyShippingCost, FieldKey::legacyFreeShipping}) {
        if (key == normalizedListingFieldKey(member)) return true;
    }
    return false;
}

} // namespace

// Keeps references to the view state, the store and the instructions buffer, so all three have to
// outlive the form. The draft defaults helper is owned by the form and reads from the same store.
RunSetupForm::RunSetupForm(MainViewState& viewState, AppStore& store, RunSetupInstructionsBuffer& instructions,
                           QObject* parent)
    : QObject(parent),
      viewState_(viewState),
      store_(store),
      instructions_(instructions),
      draftDefaults_(std::make_unique<RunSetupDraftDefaults>(store))
{
    // Turns the broad shell state signal into formChanged by comparing old and new values, so
    // unrelated shell changes do not reach the form's listeners. Only field values, draft
    // defaults, shipping details and the category with its metadata count. A change to photos per
    // row, for instance, emits nothing here; a new state field that listeners must follow needs
    // its own comparison. Passing this as the context object ends the connection when the form is
    // destroyed.
    connect(&viewState_, &MainViewState::shellStateChanged, this, [this](const ShellViewState& previous) {
        const ShellViewState& now = viewState_.shellState();
        if (previous.runSetupFieldValuesByName != now.runSetupFieldValuesByName ||
            previous.runSetupClearedFieldNames != now.runSetupClearedFieldNames ||
            previous.runSetupDraftDefaultFieldValuesByName != now.runSetupDraftDefaultFieldValuesByName ||
            previous.runSetupClearedDraftDefaultFieldNames != now.runSetupClearedDraftDefaultFieldNames ||
            previous.runSetupDraftDefaultLegacyShippingDetails != now.runSetupDraftDefaultLegacyShippingDetails ||
            previous.runSetupPreferredCategoryID != now.runSetupPreferredCategoryID ||
            previous.runSetupPreferredCategoryPath != now.runSetupPreferredCategoryPath ||
            previous.runSetupCategoryMetadata != now.runSetupCategoryMetadata) {
            emit formChanged();
        }
    });
}

RunSetupForm::~RunSetupForm() = default;

// --- Form state and loading ---------------------------------------------------------

RunSetupDraftSnapshot RunSetupForm::currentRunSetupDraftSnapshot() const
{
    // The result is a full copy, so it stays as it was while later steps change the state. Its
    // counterpart is applyRunSetupDraftSnapshot, and the two must cover the same fields. One that
    // is read but not written back loses the coordinator's changes; one that is written but not
    // read is reset to its default on the next round trip.
    const ShellViewState& s = viewState_.shellState();
    return RunSetupDraftSnapshot{
        .additionalInstructions = instructions_.text(),
        .photosPerRowOption = s.runSetupPhotosPerRowOption,
        .categorySuggestionsEnabled = s.runSetupCategorySuggestionsEnabled,
        .fastIdentificationMode = s.runSetupFastIdentificationMode,
        .listingDescriptionDetailLevel = s.runSetupListingDescriptionDetailLevel,
        .llmProviderOverride = s.runSetupLLMProviderOverride,
        .knownFieldValuesByFieldName = s.runSetupFieldValuesByName,
        .clearedKnownFieldNames = s.runSetupClearedFieldNames,
        .preferredCategoryID = s.runSetupPreferredCategoryID,
        .preferredCategoryPath = s.runSetupPreferredCategoryPath,
        .draftDefaultFieldValuesByFieldName = s.runSetupDraftDefaultFieldValuesByName,
        .clearedDraftDefaultFieldNames = s.runSetupClearedDraftDefaultFieldNames,
        .draftDefaultLegacyShippingDetails = s.runSetupDraftDefaultLegacyShippingDetails,
        .categoryMetadata = s.runSetupCategoryMetadata,
        .categoryMetadataStatusMessage = s.runSetupCategoryMetadataStatusMessage,
        .activeTemplateID = s.activeRunSetupTemplateID,
    };
}

// Replaces the whole draft, not just the parts that differ, so a caller should pass a snapshot
// derived from the current one unless it means to load another draft. Picker, dropdown and refresh
// flags are not part of a snapshot and are handled by the callers.
void RunSetupForm::applyRunSetupDraftSnapshot(const RunSetupDraftSnapshot& snapshot)
{
    instructions_.setText(snapshot.additionalInstructions);
    // All shell fields go in with one update, so the category, its metadata and the field values
    // that depend on them change together.
    viewState_.updateShellState([&snapshot](ShellViewState& s) {
        s.runSetupPhotosPerRowOption = snapshot.photosPerRowOption;
        s.runSetupCategorySuggestionsEnabled = snapshot.categorySuggestionsEnabled;
        s.runSetupFastIdentificationMode = snapshot.fastIdentificationMode;
        s.runSetupListingDescriptionDetailLevel = snapshot.listingDescriptionDetailLevel;
        s.runSetupLLMProviderOverride = snapshot.llmProviderOverride;
        s.runSetupFieldValuesByName = snapshot.knownFieldValuesByFieldName;
        s.runSetupClearedFieldNames = snapshot.clearedKnownFieldNames;
        s.runSetupPreferredCategoryID = snapshot.preferredCategoryID;
        s.runSetupPreferredCategoryPath = snapshot.preferredCategoryPath;
        s.runSetupDraftDefaultFieldValuesByName = snapshot.draftDefaultFieldValuesByFieldName;
        s.runSetupClearedDraftDefaultFieldNames = snapshot.clearedDraftDefaultFieldNames;
        s.runSetupDraftDefaultLegacyShippingDetails = snapshot.draftDefaultLegacyShippingDetails;
        s.runSetupCategoryMetadata = snapshot.categoryMetadata;
        s.runSetupCategoryMetadataStatusMessage = snapshot.categoryMetadataStatusMessage;
        s.activeRunSetupTemplateID = snapshot.activeTemplateID;
    });
}

std::shared_ptr<const std::vector<EbayCategoryOption>> RunSetupForm::storedCategoryOptions() const
{
    // The leaf file keeps its parsed list until the file changes; the options
    // drawn from it are kept for exactly as long, so a redraw copies nothing.
    static const auto none = std::make_shared<const std::vector<EbayCategoryOption>>();
    // Without a file or a parsed list the shared empty vector is returned, so the result is never
    // null and callers dereference it unchecked.
    const auto file = store_.ebayAccount()->leafCategoryFile(store_.ebayCategoryStorageURLs(std::nullopt).hierarchy);
    const auto categories = file ? file->categories() : nullptr;
    if (!categories) return none;
    // The test compares pointers, not contents: the same list object means the options are still
    // current. The cached options and the list they came from must be replaced together, otherwise
    // later calls would keep returning options from the earlier list.
    if (categories != categoryOptionsSource_) {
        categoryOptionsSource_ = categories;
        categoryOptions_ = std::make_shared<const std::vector<EbayCategoryOption>>(
            RunSetupCategoryWorkflowCoordinator::availableCategoryOptions(*categories));
    }
    return categoryOptions_;
}

// The closures hold plain pointers to the store and to this form, so they may only run while both
// exist. Each call of availableCategories copies the option list, whereas storedCategoryOptions
// shares it.
RunSetupDraftCoordinator::LoadDependencies RunSetupForm::runSetupDraftCoordinatorLoadDependencies() const
{
    AppStore* store = &store_;
    const RunSetupForm* form = this;
    return {
        .normalizeConfiguration =
            [store](const RunSessionConfiguration& configuration) {
                return store->normalizedRunSessionConfiguration(configuration);
            },
        .availableCategories = [form] { return *form->storedCategoryOptions(); },
        .categoryMetadata =
            [store](const std::string& categoryID) { return store->draftCategoryEditMetadata(categoryID); },
    };
}

// Brings a loaded draft into the form in a fixed order: the snapshot, the refresh and picker
// flags, the pruning, then the dropdown flags. The flags named should only ever reset something;
// when one is false, the present value stays as it is.
void RunSetupForm::applyRunSetupLoadResult(const RunSetupLoadResult& result, const RunPresetDefinition& preset)
{
    applyRunSetupDraftSnapshot(result.snapshot);
    viewState_.updateShellState([&result](ShellViewState& s) {
        s.runSetupIsRefreshingCategoryMetadata = result.isRefreshingCategoryMetadata;
        if (result.shouldClearPickerContext) s.runSetupCategoryPickerContext.reset();
    });
    // Pruning reads the draft back from the shell state, so it has to follow the snapshot write.
    // Run earlier, it would reconcile the previous draft, and the loaded values would then go in
    // unpruned.
    pruneRunSetupHiddenFieldValues(preset);
    viewState_.updateShellState([&result](ShellViewState& s) {
        if (result.shouldClearExpandedDropdownFieldName) s.expandedRunSetupDropdownFieldName.reset();
        if (result.shouldResetDropdownAutoCollapseSuppression) s.suppressNextRunSetupDropdownAutoCollapse = false;
    });
}

// Reconciles the known field values with the selected category and its metadata, and stores the
// outcome. Only the known values and their cleared names are written; draft defaults, category and
// instructions stay untouched. It works from the state rather than from arguments, so callers must
// write their change first.
void RunSetupForm::pruneRunSetupHiddenFieldValues(const RunPresetDefinition& preset)
{
    const auto options = storedCategoryOptions();
    const RunSetupDraftSnapshot snapshot = currentRunSetupDraftSnapshot();
    const std::optional<EbayCategoryOption> category = RunSetupCategoryWorkflowCoordinator::selectedCategory(
        preset, snapshot, *options);
    // A category found among the stored options supplies both ID and path. If none is found, for
    // example because no category file is loaded and the option list is empty, the ID and path
    // kept in the draft are used instead, so the reconciliation still has the user's choice to go
    // by.
    const RunSetupFieldState reconciled = RunSetupCategoryDefaultsCoordinator::reconciledFieldState(
        {.currentState = knownFieldState(),
         .categoryID = category ? category->categoryID : snapshot.preferredCategoryID,
         .categoryPath = category ? category->categoryPath : snapshot.preferredCategoryPath,
         .categoryMetadata = snapshot.categoryMetadata},
        DraftWorkflowRuleBundles::runSetupCategoryDefaultsDependencies());
    viewState_.updateShellState([&reconciled](ShellViewState& s) {
        s.runSetupFieldValuesByName = reconciled.fieldValuesByName;
        s.runSetupClearedFieldNames = reconciled.clearedFieldNames;
    });
}

// Opens the form for a template. The coordinator decides what to load from the template's
// configuration, the active run's configuration and the current workflow template; this method
// only gathers the inputs and applies the answer.
void RunSetupForm::presentRunSetup(const RunSetupTemplate& runSetupTemplate)
{
    const RunPresetID presetID = runSetupTemplate.configuration.presetID;
    const RunPresetDefinition& preset = runPresetDefinition(presetID);
    const RunSetupPresentationRequest request{
        .preset = preset,
        .initialConfiguration = runSetupTemplate.configuration,
        .sourceTemplateID = runSetupTemplate.id,
        .activeRunConfiguration = store_.runs()->activeRunConfiguration(),
        .currentWorkflowTemplateID = viewState_.shellState().currentWorkflowTemplateID,
        .useActiveRunConfigurationFallback = true,
    };
    const RunSetupPresentationResult result = RunSetupPresentationCoordinator::presentDraft(
        request, runSetupFormScreen(presetID), runSetupDraftCoordinatorLoadDependencies());
    // The draft goes in before the screen mode and the active preset ID. Whoever reacts to the
    // preset ID therefore finds the loaded draft already in the state. The ID also matters to
    // setRunSetupFieldValue, which prunes against the preset it names.
    applyRunSetupLoadResult(result.loadResult, preset);
    viewState_.setMainScreenMode(result.nextMainScreenMode);
    viewState_.updateShellState(
        [&result](ShellViewState& s) { s.activeRunSetupPresetID = result.nextActiveRunSetupPresetID; });
}

// Computed from the live state on each call, not from a stored snapshot. The metadata refresh
// receives it as currentSelectionKey and can so ask, at any later moment, which category is
// selected by then.
std::string RunSetupForm::runSetupCategorySelectionKey(const RunPresetDefinition& preset) const
{
    const ShellViewState& s = viewState_.shellState();
    return RunSetupDraftCoordinator::categorySelectionKey(
        preset, {.categoryID = s.runSetupPreferredCategoryID, .categoryPath = s.runSetupPreferredCategoryPath},
        *storedCategoryOptions());
}

// Applies a picked category, or none, to the draft and closes the picker and any open dropdown.
// The coordinator gets the full current snapshot, so choices unrelated to the category can be
// carried over. No fetch starts here; refreshRunSetupCategoryMetadata does that as a separate
// step.
void RunSetupForm::setRunSetupSelectedCategory(const std::optional<EbayCategoryOption>& category,
                                               const RunPresetDefinition& preset)
{
    const RunSetupDraftSnapshot snapshot = RunSetupDraftCoordinator::applyingSelectedCategory(
        category, currentRunSetupDraftSnapshot(), preset, runSetupDraftCoordinatorLoadDependencies());
    applyRunSetupDraftSnapshot(snapshot);
    viewState_.updateShellState([](ShellViewState& s) {
        s.runSetupIsRefreshingCategoryMetadata = false;
        s.runSetupCategoryPickerContext.reset();
        s.expandedRunSetupDropdownFieldName.reset();
    });
}

// Builds the functions through which the refresh coordinator reaches the form. Fetching and
// hopping to the UI thread come from the caller, which knows the job; the rest read or write form
// state. Those closures hold a plain form pointer, so they must run on the UI thread and only
// while the form exists. The guard for that is in the runOnMainThread function that
// refreshRunSetupCategoryMetadata passes in.
RunSetupCategoryMetadataRefreshCoordinator::Dependencies RunSetupForm::runSetupCategoryMetadataRefreshDependencies(
    std::function<DraftCategoryEditMetadata(const std::string&, const std::string&, const std::string&)> fetchMetadata,
    std::function<void(const std::function<void()>&)> runOnMainThread)
{
    RunSetupForm* form = this;
    // A factory rather than a ready value: beginRefresh and completeRefresh each build their own
    // set of workflow functions when they are called. The status message function takes its
    // request by value because it fills in couldAskEbay before passing it on.
    const auto workflow = [form] {
        const RunSetupDraftCoordinator::LoadDependencies load = form->runSetupDraftCoordinatorLoadDependencies();
        return RunSetupCategoryWorkflowCoordinator::Dependencies{
            .applySelectedCategory =
                [load](const std::optional<EbayCategoryOption>& category, const RunSetupDraftSnapshot& snapshot,
                       const RunPresetDefinition& preset) {
                    return RunSetupDraftCoordinator::applyingSelectedCategory(category, snapshot, preset, load);
                },
            .metadataRefreshPreparation =
                [](const RunSetupCategoryDefaultsCoordinator::MetadataRefreshPreparationRequest& request) {
                    return RunSetupCategoryDefaultsCoordinator::metadataRefreshPreparation(
                        request, DraftWorkflowRuleBundles::runSetupCategoryDefaultsDependencies());
                },
            .reconcileFieldState =
                [](const RunSetupCategoryDefaultsCoordinator::ReconcileRequest& request) {
                    return RunSetupCategoryDefaultsCoordinator::reconciledFieldState(
                        request, DraftWorkflowRuleBundles::runSetupCategoryDefaultsDependencies());
                },
            .metadataStatusMessage =
                [form](RunSetupCategoryDefaultsCoordinator::CategoryFieldsRequest request) {
                    // Said on the UI thread, as the fetch's answer is applied.
                    request.couldAskEbay = form->store_.canLookUpCategoryMetadataOnEbay();
                    return RunSetupCategoryDefaultsCoordinator::metadataStatusMessage(
                        request, DraftWorkflowRuleBundles::runSetupCategoryDefaultsDependencies());
                },
        };
    };
    // The coordinator gets begin and complete as computations that return results, and applyStart
    // and applyCompletion as the steps that store them. Keeping the two apart lets it discard a
    // result without having changed the form.
    return {
        .currentSnapshot = [form] { return form->currentRunSetupDraftSnapshot(); },
        .currentSelectionKey =
            [form](const RunPresetDefinition& preset) { return form->runSetupCategorySelectionKey(preset); },
        .beginRefresh =
            [workflow](const RunPresetDefinition& preset, const RunSetupDraftSnapshot& snapshot,
                       const std::vector<EbayCategoryOption>& categories) {
                return RunSetupCategoryWorkflowCoordinator::beginMetadataRefresh(preset, snapshot, categories,
                                                                                 workflow());
            },
        .fetchMetadata = std::move(fetchMetadata),
        .completeRefresh =
            [workflow](const RunSetupCategoryMetadataRefreshCompletionRequest& request) {
                return RunSetupCategoryWorkflowCoordinator::completeMetadataRefresh(request, workflow());
            },
        .applyStart =
            [form](const RunSetupCategoryMetadataRefreshStartResult& start) {
                // Start and completion both store the snapshot first and the refreshing flag
                // second, in separate updates. A listener can thus see the new draft for a moment
                // with the old flag.
                form->applyRunSetupDraftSnapshot(start.snapshot);
                form->viewState_.updateShellState([&start](ShellViewState& s) {
                    s.runSetupIsRefreshingCategoryMetadata = start.isRefreshingCategoryMetadata;
                });
            },
        .applyCompletion =
            [form](const RunSetupCategoryMetadataRefreshCompletionResult& completion) {
                // This replaces the whole draft, instructions included. The completion therefore
                // has to be built on a snapshot read through currentSnapshot after the fetch; one
                // kept from the start would undo whatever the user typed in the meantime.
                form->applyRunSetupDraftSnapshot(completion.snapshot);
                form->viewState_.updateShellState([&completion](ShellViewState& s) {
                    s.runSetupIsRefreshingCategoryMetadata = completion.isRefreshingCategoryMetadata;
                });
            },
        .runOnMainThread = std::move(runOnMainThread),
    };
}

// Starts the metadata fetch for the selected category and returns a token with which the caller
// can cancel it. The category list and the marketplace are copied into the request here, on the
// calling thread, so the background job needs no form state to know what it was asked.
CancellationToken RunSetupForm::refreshRunSetupCategoryMetadata(const RunPresetDefinition& preset)
{
    const RunSetupCategoryMetadataRefreshRequest request{.preset = preset,
                                                         .availableCategories = *storedCategoryOptions(),
                                                         .marketplaceID = activeDraftMarketplaceIDForMassUpdate()};
    AppStore* store = &store_;
    // A QPointer turns null when the form is destroyed. It is tested only inside UI thread hops,
    // where the form cannot vanish between the test and the use; a test on the job's own thread
    // would give no such guarantee.
    QPointer<RunSetupForm> form(this);
    // Every refresh uses the same job name, so a new one takes the place of one still running. The
    // finish callback is empty because the job itself writes its result through applyCompletion.
    return store_.jobs().startReplacing(
        "run-setup-category-metadata",
        [store, form, request](const AsyncJobs::Context& context) {
            // The form's closures run inside the two hops; the form may be gone by then.
            const auto dependencies = context.onUiThread([&] {
                // The functions built here keep the job's context by reference. That holds because
                // refresh is called within the same job body, while the context still exists; they
                // must not be stored for later use.
                return form ? std::optional(form->runSetupCategoryMetadataRefreshDependencies(
                                  [store, &context](const std::string& categoryID, const std::string& categoryPath,
                                                    const std::string& marketplaceID) {
                                      return store->refreshedDraftCategoryEditMetadata(context, categoryID,
                                                                                       categoryPath, marketplaceID);
                                  },
                                  [&context, form](const std::function<void()>& job) {
                                      // A cancelled refresh (another key, the sheet closed) touches the form no more.
                                      context.onUiThread([&] {
                                          if (form && !context.token().isCancelled()) job();
                                      });
                                  }))
                            : std::nullopt;
            });
            // No dependencies means the form was gone before the job reached the UI thread, so
            // there is nothing left to refresh.
            if (!dependencies) return;
            RunSetupCategoryMetadataRefreshCoordinator::refresh(request, *dependencies);
        },
        [] {}, [](std::exception_ptr) {});
}

// Gives an empty string when the current environment has no active seller marketplace. Both the
// metadata request and the shipping service filter pass that string on, so code behind them has to
// cope with it.
std::string RunSetupForm::activeDraftMarketplaceIDForMassUpdate() const
{
    const auto marketplace = store_.activeSellerMarketplace(store_.profile().effectiveEbayEnvironment());
    return marketplace ? marketplace->id : std::string();
}

// --- Field values and draft defaults --------------------------------------------------

RunSetupFieldState RunSetupForm::knownFieldState() const
{
    // Values and cleared names belong together: a missing value alone does not tell whether the
    // user emptied the field or never touched it. They are read, updated and written as a pair for
    // that reason.
    const ShellViewState& s = viewState_.shellState();
    return {.fieldValuesByName = s.runSetupFieldValuesByName, .clearedFieldNames = s.runSetupClearedFieldNames};
}

RunSetupFieldState RunSetupForm::draftDefaultFieldState() const
{
    const ShellViewState& s = viewState_.shellState();
    return {.fieldValuesByName = s.runSetupDraftDefaultFieldValuesByName,
            .clearedFieldNames = s.runSetupClearedDraftDefaultFieldNames};
}

// Writes both halves in one update, so no listener sees new values next to the old cleared names.
void RunSetupForm::writeDraftDefaultFieldState(const RunSetupFieldState& state)
{
    viewState_.updateShellState([&state](ShellViewState& s) {
        s.runSetupDraftDefaultFieldValuesByName = state.fieldValuesByName;
        s.runSetupClearedDraftDefaultFieldNames = state.clearedFieldNames;
    });
}

// Consults only the known values of this draft. Unlike runSetupEffectiveDraftDefaultFieldValue it
// has no starting values to fall back on.
std::string RunSetupForm::runSetupFieldValue(const std::string& fieldName) const
{
    return RunSetupFieldStateCoordinator::value(fieldName, knownFieldState(), runSetupFormFieldStateDependencies());
}

RunSetupFieldBinding<std::string> RunSetupForm::runSetupFieldBinding(const std::string& fieldName)
{
    return runSetupFormBinding<std::string>(
        *this, [this, fieldName] { return runSetupFieldValue(fieldName); },
        [this, fieldName](const std::string& value) { setRunSetupFieldValue(value, fieldName); });
}

// Takes the value first and the field name second, the reverse of the draft default setters. Both
// are strings, so the compiler accepts a swapped call.
void RunSetupForm::setRunSetupFieldValue(const std::string& value, const std::string& fieldName)
{
    const RunSetupFieldState updated = RunSetupFieldStateCoordinator::updatedState(
        knownFieldState(), fieldName, value, runSetupFormFieldStateDependencies());
    viewState_.updateShellState([&updated](ShellViewState& s) {
        s.runSetupFieldValuesByName = updated.fieldValuesByName;
        s.runSetupClearedFieldNames = updated.clearedFieldNames;
    });
    // An edit can change which other fields still apply, so the state is reconciled after the
    // write. Pruning needs a preset to find the category; without an active one the value is
    // stored as it is.
    if (const auto preset = viewState_.shellState().activeRunSetupPresetID) {
        pruneRunSetupHiddenFieldValues(runPresetDefinition(*preset));
    }
}

// These are the values the form starts from before any edit. Edits are never written into them;
// they are kept separately in the shell state and laid over them on reading.
std::map<std::string, std::string> RunSetupForm::initialRunSetupDraftDefaultFieldValues() const
{
    return draftDefaults_->initialFieldValues();
}

std::optional<TradingShippingDetailsSnapshot> RunSetupForm::initialRunSetupDraftDefaultLegacyShippingDetails() const
{
    return draftDefaults_->initialLegacyShippingDetails();
}

// Resolves a default from the edits, the cleared names and the starting values together. Since the
// cleared names are included, it can treat an emptied field differently from the raw lookup in the
// shipping setter, which does not see them.
std::string RunSetupForm::runSetupEffectiveDraftDefaultFieldValue(const std::string& fieldName) const
{
    return RunSetupFieldStateCoordinator::effectiveDraftDefaultValue(fieldName, draftDefaultFieldState(),
                                                                     draftDefaults_->initialFieldValues(),
                                                                     runSetupFormFieldStateDependencies());
}

RunSetupFieldBinding<std::string> RunSetupForm::runSetupDraftDefaultFieldBinding(const std::string& fieldName)
{
    return runSetupFormBinding<std::string>(
        *this, [this, fieldName] { return runSetupEffectiveDraftDefaultFieldValue(fieldName); },
        [this, fieldName](const std::string& value) { setRunSetupDraftDefaultFieldValue(fieldName, value); });
}

// Reads like runSetupDraftDefaultFieldBinding but writes through the shipping setter, which also
// updates the detailed shipping structure. A control for one of the flat shipping fields needs
// this binding, or the details would keep the old value.
RunSetupFieldBinding<std::string> RunSetupForm::runSetupDraftDefaultShippingFieldBinding(const std::string& fieldName)
{
    return runSetupFormBinding<std::string>(
        *this, [this, fieldName] { return runSetupEffectiveDraftDefaultFieldValue(fieldName); },
        [this, fieldName](const std::string& value) { setRunSetupDraftDefaultShippingFieldValue(fieldName, value); });
}

// Writes the flat value and nothing else: no pruning and no shipping synchronization.
// mirrorRunSetupPrimaryDomesticLegacyShippingFields depends on that. If this setter synchronized
// shipping, the mirroring would call the synchronization, which would call the mirroring again
// without end.
void RunSetupForm::setRunSetupDraftDefaultFieldValue(const std::string& fieldName, const std::string& value)
{
    writeDraftDefaultFieldState(RunSetupFieldStateCoordinator::updatedState(draftDefaultFieldState(), fieldName, value,
                                                                            runSetupFormFieldStateDependencies()));
}

// Changes one flat shipping field and carries it through to the details. The value is stored
// first, the four flat values are then merged into the existing details, service choices that do
// not fit are cleared, and the normalized result is stored. Last, the first domestic service is
// copied back into the flat fields, so a service code dropped on the way also changes there.
void RunSetupForm::setRunSetupDraftDefaultShippingFieldValue(const std::string& fieldName, const std::string& value)
{
    const RunSetupFieldState updated = RunSetupFieldStateCoordinator::updatedState(
        draftDefaultFieldState(), fieldName, value, runSetupFormFieldStateDependencies());
    writeDraftDefaultFieldState(updated);

    // Raw lookups by the exact key: a cleared field falls back to its starting value here.
    const std::map<std::string, std::string>& initial = draftDefaults_->initialFieldValues();
    const std::map<std::string, std::string>& values = updated.fieldValuesByName;
    // The four values are gathered from the state just computed, so the edit that triggered this
    // call is included. Fields without an edited or starting value get a default for rate type and
    // free shipping, and an empty text for service and cost.
    const LegacyShippingWorkingDetails::FlatShippingValues flat{
        .shippingServiceCode = runSetupFormRawValue(values, initial, FieldKey::legacyShippingServiceCode, ""),
        .shippingRateTypeRaw = runSetupFormRawValue(values, initial, FieldKey::legacyShippingRateType,
                                                    FieldKey::defaultLegacyShippingRateType),
        .freeShipping = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
            runSetupFormRawValue(values, initial, FieldKey::legacyFreeShipping, FieldKey::defaultLegacyFreeShipping)),
        .shippingCost = runSetupFormRawValue(values, initial, FieldKey::legacyShippingCost, ""),
    };
    // Edited details take precedence; the starting details serve only while there are none. The
    // choice is copied into existing, because edited refers into the shell state that is
    // overwritten further down.
    const std::optional<TradingShippingDetailsSnapshot>& edited =
        viewState_.shellState().runSetupDraftDefaultLegacyShippingDetails;
    const std::optional<TradingShippingDetailsSnapshot> existing = edited
                                                                       ? edited
                                                                       : draftDefaults_->initialLegacyShippingDetails();

    // Stays empty when the flat values yield no details. The stored details are then reset, and
    // the mirroring returns at once, which leaves the flat fields as the user entered them.
    std::optional<TradingShippingDetailsSnapshot> result;
    if (auto details = LegacyShippingWorkingDetails::synchronizedLegacyShippingDetails(flat, existing)) {
        // Free shipping forces the flat rate whatever the rate type field says: with free shipping
        // on and a rate type of "calculated", the services are still looked up as flat. Otherwise
        // the text is resolved, with flat as the fallback.
        const EbayLegacyShippingRateType rateType =
            flat.freeShipping
                ? EbayLegacyShippingRateType::flat
                : resolvedEbayLegacyShippingRateType(flat.shippingRateTypeRaw, EbayLegacyShippingRateType::flat);
        const EbayEnvironment environment = store_.profile().effectiveEbayEnvironment();
        const std::string marketplaceID = activeDraftMarketplaceIDForMassUpdate();
        // Which services may be chosen depends on the environment, marketplace and rate type, so a
        // service picked earlier may no longer fit after this edit. Domestic and international
        // choices are each checked against their own list. The clearing changes the details in
        // place and must precede the normalized copy, or the stored result would keep the old
        // codes.
        const auto catalog = store_.cachedEbayShippingServiceCatalog(environment);
        LegacyShippingServiceOptions::clearInvalidLegacyShippingServiceSelections(
            *details, ActiveLegacyShippingServiceScope::domestic,
            LegacyShippingServiceOptions::ebayLegacyShippingServices(catalog, marketplaceID, rateType));
        LegacyShippingServiceOptions::clearInvalidLegacyShippingServiceSelections(
            *details, ActiveLegacyShippingServiceScope::international,
            LegacyShippingServiceOptions::ebayLegacyInternationalShippingServices(catalog, marketplaceID, rateType));
        result = details->normalizedLegacyShippingDetails();
    }
    viewState_.updateShellState([&result](ShellViewState& s) { s.runSetupDraftDefaultLegacyShippingDetails = result; });
    mirrorRunSetupPrimaryDomesticLegacyShippingFields(result);
}

// Builds details for display and editing without writing any state. It reads the flat fields
// through the effective lookup, so cleared names are taken into account, while the setter uses raw
// lookups. The two can therefore see different values for a cleared field.
TradingShippingDetailsSnapshot RunSetupForm::editableRunSetupDraftDefaultLegacyShippingDetails() const
{
    const LegacyShippingWorkingDetails::FlatShippingValues flat{
        .shippingServiceCode = runSetupEffectiveDraftDefaultFieldValue(
            std::string(FieldKey::legacyShippingServiceCode)),
        .shippingRateTypeRaw = runSetupEffectiveDraftDefaultFieldValue(std::string(FieldKey::legacyShippingRateType)),
        .freeShipping = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
            runSetupEffectiveDraftDefaultFieldValue(std::string(FieldKey::legacyFreeShipping))),
        .shippingCost = runSetupEffectiveDraftDefaultFieldValue(std::string(FieldKey::legacyShippingCost)),
    };
    const std::optional<TradingShippingDetailsSnapshot>& edited =
        viewState_.shellState().runSetupDraftDefaultLegacyShippingDetails;
    const std::optional<TradingShippingDetailsSnapshot>& initial = draftDefaults_->initialLegacyShippingDetails();
    const std::optional<TradingShippingDetailsSnapshot> existing = edited ? edited : initial;
    TradingShippingDetailsSnapshot details;
    // Details merged from the flat values come first, then the edited details, then the starting
    // ones. If none of them exists, the default-constructed snapshot remains.
    if (auto synchronized = LegacyShippingWorkingDetails::synchronizedLegacyShippingDetails(flat, existing)) {
        details = std::move(*synchronized);
    } else if (edited) {
        details = *edited;
    } else if (initial) {
        details = *initial;
    }
    // Guarantees at least one domestic entry, so callers may take the first one without checking.
    // The blank entry exists only in the returned copy.
    if (details.domesticServices.empty()) {
        details.domesticServices.push_back(LegacyShippingWorkingDetails::blankServiceEntry(1));
    }
    return details;
}

// Copies the first domestic service into the four flat fields. A flat service costing "4.50" with
// no free shipping value set gives rate type "flat", cost "4.50" and free shipping "false". For a
// calculated one the rate type becomes "calculated", while cost and free shipping are emptied.
void RunSetupForm::mirrorRunSetupPrimaryDomesticLegacyShippingFields(
    const std::optional<TradingShippingDetailsSnapshot>& from)
{
    // Without details or a domestic service there is nothing to copy, and the flat fields keep
    // their values instead of being emptied.
    if (!from || from->domesticServices.empty()) return;
    // This reference is used across four state updates. Both callers pass a local value; passing
    // the optional held in the shell state would leave the reference pointing into data that is
    // being changed.
    const TradingShippingServiceEntry& primary = from->domesticServices.front();
    const EbayLegacyShippingTypeConfiguration configuration = EbayLegacyShippingTypeResolver::configuration(
        from->shippingType, !from->internationalServices.empty());
    const bool calculated = configuration.domesticRateType == EbayLegacyShippingRateType::calculated;
    // The plain setter is used on purpose. The shipping setter would synchronize and mirror again
    // for each of these writes.
    setRunSetupDraftDefaultFieldValue(std::string(FieldKey::legacyShippingRateType),
                                      calculated ? "calculated" : "flat");
    setRunSetupDraftDefaultFieldValue(std::string(FieldKey::legacyShippingServiceCode), primary.serviceCode);
    setRunSetupDraftDefaultFieldValue(std::string(FieldKey::legacyShippingCost), calculated ? "" : primary.cost);
    setRunSetupDraftDefaultFieldValue(std::string(FieldKey::legacyFreeShipping),
                                      calculated ? "" : (primary.freeShipping.value_or(false) ? "true" : "false"));
}

// Edited details decide alone once they exist; the starting details are not combined with them.
// With neither present the answer is false.
bool RunSetupForm::internationalShippingEnabled() const
{
    const std::optional<TradingShippingDetailsSnapshot>& edited =
        viewState_.shellState().runSetupDraftDefaultLegacyShippingDetails;
    const std::optional<TradingShippingDetailsSnapshot>& details = edited
                                                                       ? edited
                                                                       : draftDefaults_->initialLegacyShippingDetails();
    return details && details->hasInternationalShipping();
}

// Switches international shipping in the detailed structure and brings the flat fields in line. It
// works on a copy of the edited details, else of the starting ones, else on blank details, so the
// first toggle turns the starting details into an edit.
void RunSetupForm::setInternationalShippingEnabled(bool enabled)
{
    const std::optional<TradingShippingDetailsSnapshot>& edited =
        viewState_.shellState().runSetupDraftDefaultLegacyShippingDetails;
    const std::optional<TradingShippingDetailsSnapshot>& initial = draftDefaults_->initialLegacyShippingDetails();
    TradingShippingDetailsSnapshot details = edited ? *edited : initial ? *initial : TradingShippingDetailsSnapshot{};
    // Has to be read before the lists change, because it depends on whether international services
    // exist. Asked after the clearing, it would describe the new state rather than the one being
    // left.
    const EbayLegacyShippingTypeConfiguration configuration = EbayLegacyShippingTypeResolver::configuration(
        details.shippingType, !details.internationalServices.empty());
    // Switching off removes the international services together with the ship-to and excluded
    // locations, then derives the shipping type from the domestic rate alone. A listing with
    // calculated domestic and flat international rates is left with the type for calculated
    // domestic only.
    if (!enabled) {
        details.shipToLocations.clear();
        details.excludeShipToLocations.clear();
        details.internationalServices.clear();
        details.shippingType = EbayLegacyShippingTypeResolver::tradingValue(configuration.domesticRateType,
                                                                            std::nullopt);
    } else {
        // An international rate type that is already set is kept; otherwise the domestic one is
        // taken over. With calculated domestic rates and no international rate, both sides become
        // calculated.
        const EbayLegacyShippingRateType international = configuration.internationalRateType.value_or(
            configuration.domesticRateType);
        LegacyShippingWorkingDetails::seedLegacyInternationalShippingDefaults(details);
        details.shippingType = EbayLegacyShippingTypeResolver::tradingValue(configuration.domesticRateType,
                                                                            international);
    }
    // The normalized copy is held in a local variable and used twice, for the state and for the
    // mirroring. The flat fields are thus derived from exactly what was stored.
    const std::optional<TradingShippingDetailsSnapshot> normalized = details.normalizedLegacyShippingDetails();
    viewState_.updateShellState(
        [&normalized](ShellViewState& s) { s.runSetupDraftDefaultLegacyShippingDetails = normalized; });
    mirrorRunSetupPrimaryDomesticLegacyShippingFields(normalized);
}

RunSetupFieldBinding<bool> RunSetupForm::runSetupInternationalShippingEnabledBinding()
{
    return runSetupFormBinding<bool>(
        *this, [this] { return internationalShippingEnabled(); },
        [this](const bool& enabled) { setInternationalShippingEnabled(enabled); });
}

std::string RunSetupForm::runSetupSelectedPolicyLabel(const std::string& policyID,
                                                      const std::vector<EbayPolicySummary>& policies)
{
    return RunSetupDraftDefaultsRules::selectedPolicyLabel(policyID, policies);
}

std::string RunSetupForm::runSetupSelectedStoreCategoryLabel(const std::string& categoryID,
                                                             const std::vector<EbayStoreCategorySummary>& categories)
{
    return RunSetupDraftDefaultsRules::selectedStoreCategoryLabel(categoryID, categories);
}

// The QString methods convert to and from UTF-8 and delegate to the std::string versions, so both
// interfaces follow the same rules.
QString RunSetupForm::fieldValue(const QString& fieldName) const
{
    return QString::fromStdString(runSetupFieldValue(fieldName.toStdString()));
}

void RunSetupForm::setFieldValue(const QString& fieldName, const QString& value)
{
    // The arguments change places here: this interface takes the field name first, the method it
    // calls takes the value first.
    setRunSetupFieldValue(value.toStdString(), fieldName.toStdString());
}

QString RunSetupForm::draftDefaultFieldValue(const QString& fieldName) const
{
    return QString::fromStdString(runSetupEffectiveDraftDefaultFieldValue(fieldName.toStdString()));
}

void RunSetupForm::setDraftDefaultFieldValue(const QString& fieldName, const QString& value)
{
    // The shipping group always goes through its own setter, so the details follow.
    if (isRunSetupShippingGroupKey(fieldName.toStdString())) {
        setRunSetupDraftDefaultShippingFieldValue(fieldName.toStdString(), value.toStdString());
    } else {
        setRunSetupDraftDefaultFieldValue(fieldName.toStdString(), value.toStdString());
    }
}

// Goes straight to the shipping setter without checking the key. setDraftDefaultFieldValue is the
// one that sorts fields by group.
void RunSetupForm::setDraftDefaultShippingFieldValue(const QString& fieldName, const QString& value)
{
    setRunSetupDraftDefaultShippingFieldValue(fieldName.toStdString(), value.toStdString());
}

// --- Template saving and continue -----------------------------------------------------

RunSetupSessionPreparationRequest RunSetupForm::currentRunSetupSessionPreparationRequest(
    const RunPresetDefinition& preset) const
{
    // Starting a template save, both kinds of saving and continuing all begin with this request,
    // so they prepare the session from the same inputs. A new input added here reaches all four.
    return {
        .preset = preset,
        .snapshot = currentRunSetupDraftSnapshot(),
        .draftDefaults = draftDefaults_->storedDraftDefaults(),
        .accountSnapshot = draftDefaults_->accountSnapshot(),
        .availableCategories = *storedCategoryOptions(),
    };
}

// The closures point at the store and the form and are meant for use within the call they are
// built for. Run contexts and categories are looked up when asked for, so they reflect the store
// at that time.
RunSetupConfigurationCoordinator::Dependencies RunSetupForm::configurationDependencies() const
{
    AppStore* store = &store_;
    const RunSetupForm* form = this;
    return DraftWorkflowRuleBundles::runSetupConfigurationCoordinatorDependencies({
        .availableCategories = [form] { return *form->storedCategoryOptions(); },
        .resolveRunContextID =
            [store](const std::string& categoryID, const std::string& categoryPath) {
                return RunContextCompositionCoordinator::resolvedRunContextID(categoryID, categoryPath,
                                                                              store->runs()->runContexts());
            },
        .normalizeFieldKey = [](std::string_view name) { return normalizedListingFieldKey(name); },
    });
}

// Prepares the naming step and saves no template yet. The resulting context is kept in the shell
// state until saveRunSetupTemplate succeeds and clears it.
void RunSetupForm::beginSavingCurrentRunSetupAsTemplate(const RunPresetDefinition& preset)
{
    std::optional<RunSetupTemplate> activeTemplate;
    if (const auto id = viewState_.shellState().activeRunSetupTemplateID) {
        // The active ID may name a template that the store no longer has; the save then begins
        // without one. The template is copied, so the request does not depend on the store's own
        // object.
        if (const RunSetupTemplate* found = store_.runs()->runSetupTemplateWithID(*id)) activeTemplate = *found;
    }
    const RunSetupSessionCoordinator::BeginSaveTemplateResult result = RunSetupSessionCoordinator::beginSaveTemplate(
        {.session = currentRunSetupSessionPreparationRequest(preset), .activeTemplate = activeTemplate},
        {.configuration = configurationDependencies(),
         .saveContext = {.suggestedTemplateName = WorkspaceNavigationRules::suggestedRunSetupTemplateName}});
    applyRunSetupDraftSnapshot(result.snapshot);
    viewState_.updateShellState([&result](ShellViewState& s) { s.runSetupTemplateSaveContext = result.context; });
}

namespace {

// One set of functions serves both kinds of saving. With findExisting false every lookup by ID
// comes back empty, so saving under a new name cannot pick up a stored template. With true the
// template is copied out, and the copy stays valid while the save changes the store.
RunSetupTemplateWorkflowCoordinator::SaveDependencies runSetupFormSaveDependencies(AppStore& store, bool findExisting)
{
    AppStore* storePointer = &store;
    return {
        .templateByID = [storePointer, findExisting](const Uuid& id) -> std::optional<RunSetupTemplate> {
            if (!findExisting) return std::nullopt;
            const RunSetupTemplate* found = storePointer->runs()->runSetupTemplateWithID(id);
            return found ? std::optional(*found) : std::nullopt;
        },
        .saveTemplate =
            [storePointer](const RunSetupTemplateWorkflowCoordinator::TemplateSaveRequest& request) {
                return storePointer->saveRunSetupTemplate(request.name, request.isPinned, request.configuration,
                                                          request.updating);
            },
    };
}

} // namespace

// Saves the draft over the template it came from and returns whether that happened. Both template
// IDs are taken from the result, since the coordinator decides which template is active and which
// one the workflow uses afterwards.
bool RunSetupForm::saveActiveRunSetupTemplate(const RunPresetDefinition& preset)
{
    const ShellViewState& s = viewState_.shellState();
    const auto result = RunSetupSessionCoordinator::saveExisting(
        {.session = currentRunSetupSessionPreparationRequest(preset),
         .activeTemplateID = s.activeRunSetupTemplateID,
         .currentWorkflowTemplateID = s.currentWorkflowTemplateID},
        {.configuration = configurationDependencies(), .save = runSetupFormSaveDependencies(store_, true)});
    // Without a result the method leaves before any write, so the draft and both IDs stay as they
    // were.
    if (!result) return false;
    applyRunSetupDraftSnapshot(result->snapshot);
    viewState_.updateShellState([&result](ShellViewState& state) {
        state.activeRunSetupTemplateID = result->activeTemplateID;
        state.currentWorkflowTemplateID = result->currentWorkflowTemplateID;
    });
    return true;
}

// Saves the draft as a new template. The preset comes from the save context rather than from the
// active preset, so the template belongs to the preset the naming step was opened for. The new
// template becomes the active one, while the current workflow template is left alone, unlike in
// saveActiveRunSetupTemplate.
bool RunSetupForm::saveRunSetupTemplate(const std::string& name, bool isPinned,
                                        const RunSetupTemplateSaveContext& context)
{
    const RunPresetDefinition& preset = runPresetDefinition(context.presetID);
    const auto result = RunSetupSessionCoordinator::saveNew(
        {.session = currentRunSetupSessionPreparationRequest(preset), .name = name, .isPinned = isPinned},
        {.configuration = configurationDependencies(), .save = runSetupFormSaveDependencies(store_, false)});
    // A failed save keeps the save context, so the name can be entered again.
    if (!result) return false;
    // The preset was looked up from the context at the top. From here on the context should not be
    // read: if the caller passed the one held in the shell state, the reset below empties it.
    applyRunSetupDraftSnapshot(result->snapshot);
    viewState_.updateShellState([&result](ShellViewState& s) {
        s.activeRunSetupTemplateID = result->activeTemplateID;
        s.runSetupTemplateSaveContext.reset();
    });
    return true;
}

// Finishes the setup and moves on to the preset's screen. The snapshot is stored first, then the
// signal goes out, then the state switches. A directly connected listener therefore hears of the
// move while the old screen is still set.
void RunSetupForm::applyRunSetupAndContinue(RunPresetID presetID)
{
    const RunPresetDefinition& preset = runPresetDefinition(presetID);
    // The bundle's continuation steps touch no working copy.
    DraftWorkflowBundles bundles(viewState_, store_, {});
    const auto result = RunSetupSessionCoordinator::continueWorkflow(
        {.session = currentRunSetupSessionPreparationRequest(preset),
         .activeTemplateID = viewState_.shellState().activeRunSetupTemplateID,
         .nextMainScreenMode = runSetupFormScreen(presetID)},
        {.configuration = configurationDependencies(),
         .continuation = bundles.runSetupContinuationCoordinatorDependencies()});
    // If the workflow cannot continue, nothing is written and no signal is sent, so the form stays
    // open with the draft unchanged.
    if (!result) return;
    applyRunSetupDraftSnapshot(result->snapshot);
    // One change, so the sheet closes and the screen switches in one animated step.
    emit continuingToWorkspace();
    // The coordinator supplies all four values, among them the next active preset ID and the
    // screen, so this method makes no choice of its own about where the user ends up.
    const RunSetupContinuationExecutionResult& next = result->result;
    viewState_.updateShellState([&next](ShellViewState& s) {
        s.hasCompletedWorkflowSetup = next.nextHasCompletedWorkflowSetup;
        s.currentWorkflowTemplateID = next.nextCurrentWorkflowTemplateID;
        s.activeRunSetupPresetID = next.nextActiveRunSetupPresetID;
        s.mainScreenMode = next.nextMainScreenMode;
    });
}

} // namespace quendral
