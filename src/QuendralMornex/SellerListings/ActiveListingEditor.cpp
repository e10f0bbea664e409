#include "QuendralMornex/SellerListings/ActiveListingEditor.h"

#include <QPointer>

#include <exception>
#include <utility>

#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PublishingStore/PublishingStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/ActiveListingEditing/ActiveListingEditorRules.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditWorkflowCoordinator.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditorCoordinator.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {

namespace Rules = ActiveListingEditorRules;
namespace Workflow = SellerActiveListingEditWorkflowCoordinator;

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

/// The editor's own place among the store's messages.
const MessageSlot editorMessages(MessageSource::activeListingEditor);

template <class Value, class Key>
std::optional<Value> entry(const std::map<Key, Value>& map, const Key& key)
{
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    return found->second;
}

/// Records a running editor lock; its id. UI thread.
Uuid beginEditorLock(AppStore& store, const AppOperationLockCoordinator::BeginRequest& request)
{
    std::vector<AppOperationLock> locks = store.operationLocks();
    const Uuid id = AppOperationLockCoordinator::beginOperation(locks, request, store.now());
    store.setOperationLocks(std::move(locks));
    return id;
}

/// Ends an editor lock with its true outcome, whichever session is open by then; its log is the
/// listing's latest update log. UI thread.
void finishEditorLock(AppStore& store, const Uuid& operationID, const AppOperationStatus& status,
                      const std::string& detail, const std::string& listingID)
{
    std::vector<AppOperationLock> locks = store.operationLocks();
    const std::optional<std::string> logPath = ActiveListingEditorRules::latestUpdateLogPath(
        store.sellerListings()->latestActiveListingUpdateLogPathByListingID(), listingID);
    AppOperationLockCoordinator::finishOperation(
        locks, ActiveListingEditorRules::finishedLock(operationID, status, detail, logPath), store.now());
    store.setOperationLocks(std::move(locks));
}

} // namespace

ActiveListingEditor::ActiveListingEditor(MainViewState& viewState, AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent), viewState_(viewState), store_(store), wiring_(std::move(wiring))
{
    connect(&viewState_, &MainViewState::operationsStateChanged, this,
            &ActiveListingEditor::noteOperationsStateChanged);
    SellerListingsStore* listings = store_.sellerListings();
    connect(listings, &SellerListingsStore::refreshingEbaySellerActiveListingDetailIDsChanged, this,
            &ActiveListingEditor::refresh);
    connect(listings, &SellerListingsStore::latestActiveListingUpdateLogPathByListingIDChanged, this,
            &ActiveListingEditor::refresh);
    connect(listings, &SellerListingsStore::ebaySellerListingsByEnvironmentChanged, this,
            &ActiveListingEditor::refresh);
    connect(&store_, &AppStore::profileChanged, this, &ActiveListingEditor::refresh);
    refresh();
}

// --- The session ------------------------------------------------------------------------------------

void ActiveListingEditor::discardSellerActiveListingEditSession()
{
    // A copy: the discard changes the state the session lives in.
    const std::optional<SellerActiveListingEditSession> session =
        viewState_.operationsState().sellerActiveListingEditSession;
    const SellerActiveListingEditSessionDiscardResult result =
        SellerActiveListingEditSessionLifecycleCoordinator::discardSession(session, wiring_.lifecycle);
    viewState_.updateOperationsState([&result](DraftOperationsViewState& state) {
        state.sellerActiveListingEditSession = result.nextSession;
        state.sellerActiveListingEditLLMProvider = result.nextLLMProvider;
        state.sellerActiveListingEditFailureMessage = result.nextFailureMessage;
        state.sellerActiveListingFillResultAlertContext = result.nextFillResultAlertContext;
        state.sellerActiveListingRecentlyFilledFieldKeys = result.nextRecentlyFilledFieldKeys;
        state.customItemSpecificEditorContext.reset();
        state.isShowingSellerActiveListingFillPhotoSelection = false;
        state.sellerActiveListingFillSelectedImageIDs.clear();
        state.sellerActiveListingFillPhotoSelectionErrorMessage.reset();
    });
}

std::optional<ViewTaskHandle> ActiveListingEditor::loadSellerActiveListingEditSession(
    const SellerActiveListingEditorCoordinator::LoadRequest& request)
{
    const Uuid taskID = Uuid::random();
    const QPointer<ActiveListingEditor> self(this);
    AppStore* store = &store_;
    const CancellationToken token = store_.jobs().start(
        [self, store, request](const AsyncJobs::Context& job) {
            SellerActiveListingEditorCoordinator::Dependencies dependencies{
                .fetchDetail =
                    [store, &job](const std::string& listingID, EbayEnvironment environment) {
                        return store->refreshEbaySellerActiveListingDetail(job, listingID, environment, true);
                    },
                .summaryListing =
                    [self, &job](const std::string& listingID) {
                        return job.onUiThread([&]() -> std::optional<EbaySellerActiveListing> {
                            if (!self || !self->wiring_.filteredListings) return std::nullopt;
                            for (const EbaySellerActiveListing& listing : self->wiring_.filteredListings()) {
                                if (text::equalsCaseInsensitive(listing.listingID, listingID)) return listing;
                            }
                            return std::nullopt;
                        });
                    },
                .discardAssets =
                    [self, &job](const Url& folder) {
                        job.onUiThread([&] {
                            if (self && self->wiring_.discardAssets) self->wiring_.discardAssets(folder);
                        });
                    },
                .now = [store] { return store->now(); },
            };
            return SellerActiveListingEditorCoordinator::loadSession(request, dependencies);
        },
        [self, taskID, request](const SellerActiveListingEditLoadResult& result) {
            if (self) self->applyLoadResult(taskID, request, result);
        },
        // Only the jobs closing under the load ends here: nothing to apply.
        [](std::exception_ptr) {});
    return ViewTaskHandle(token, taskID);
}

void ActiveListingEditor::applyLoadResult(const Uuid& taskID,
                                          const SellerActiveListingEditorCoordinator::LoadRequest& request,
                                          const SellerActiveListingEditLoadResult& result)
{
    const DraftOperationsViewState& state = viewState_.operationsState();
    const bool isOwnLoad = state.sellerActiveListingEditLoadTask && state.sellerActiveListingEditLoadTask->id == taskID;
    const bool isForOpenSheet = state.sellerActiveListingEditSheetContext &&
                                text::equalsCaseInsensitive(
                                    text::trimmed(state.sellerActiveListingEditSheetContext->id),
                                    text::trimmed(request.listingID));
    if (!isOwnLoad || !isForOpenSheet) {
        // Opening another listing (or closing) superseded this load: its photos go, nothing else changes.
        if (result.session && wiring_.discardAssets) wiring_.discardAssets(result.session->detail.imageDirectoryURL);
        return;
    }
    const SellerActiveListingEditPresentationLoadApplication application =
        SellerActiveListingEditPresentationWorkflowCoordinator::applyLoadResult(result);
    switch (application.kind) {
    case SellerActiveListingEditPresentationLoadApplication::Kind::loaded:
        viewState_.updateOperationsState([&application](DraftOperationsViewState& s) {
            s.sellerActiveListingEditSession = application.session;
            s.sellerActiveListingEditFailureMessage.reset();
        });
        break;
    case SellerActiveListingEditPresentationLoadApplication::Kind::failed:
        viewState_.updateOperationsState([&application](DraftOperationsViewState& s) {
            s.sellerActiveListingEditSession.reset();
            s.sellerActiveListingEditFailureMessage = application.failureMessage;
        });
        // The sheet's placeholder tells it, beside "Retry Load"; the main
        // window's alert would say the same again behind the sheet.
        break;
    case SellerActiveListingEditPresentationLoadApplication::Kind::noChanges: break;
    }
}

bool ActiveListingEditor::isCurrent(const Uuid& draftID) const
{
    return Rules::isCurrentSession(viewState_.operationsState().sellerActiveListingEditSession, draftID);
}

void ActiveListingEditor::clearTaskHandle(std::optional<ViewTaskHandle> DraftOperationsViewState::*slot,
                                          const Uuid& taskID)
{
    const std::optional<ViewTaskHandle>& handle = viewState_.operationsState().*slot;
    if (!handle || handle->id != taskID) return;
    viewState_.updateOperationsState([slot](DraftOperationsViewState& state) { (state.*slot).reset(); });
}

// --- Publish --------------------------------------------------------------------------------------

void ActiveListingEditor::publishEdits()
{
    const DraftOperationsViewState& state = viewState_.operationsState();
    if (!state.sellerActiveListingEditSession) return;
    const SellerActiveListingEditSession session = *state.sellerActiveListingEditSession;
    const ListingEditorSnapshot working = wiring_.savedDraftSnapshot
                                              ? wiring_.savedDraftSnapshot(session.draftID, session.detail.snapshot)
                                              : session.detail.snapshot;
    // The mode the listing was loaded in decides whether its legacy values go along.
    std::optional<TradingShippingDetailsSnapshot> legacyShipping;
    std::optional<TradingReturnPolicySnapshot> legacyReturns;
    if (session.detail.snapshot.publishStructureMode == EbayDraftPublishStructureMode::legacyTrading) {
        legacyShipping = LegacyShippingWorkingDetails::sellerActiveListingWorkingLegacyShippingDetails(
            entry(state.sellerActiveListingLegacyShippingDetailsEditsByID, session.draftID),
            session.detail.legacyShippingDetails);
        legacyReturns = LegacyShippingWorkingDetails::sellerActiveListingWorkingLegacyReturnPolicy(
            entry(state.sellerActiveListingLegacyReturnPolicyEditsByID, session.draftID),
            session.detail.legacyReturnPolicy);
    }
    viewState_.updateOperationsState(
        [](DraftOperationsViewState& s) { s.sellerActiveListingEditFailureMessage.reset(); });
    const std::string displayName = Rules::displayName(session, working);
    SellerActiveListingPublishExecutionRequest request{.session = session,
                                                       .workingSnapshot = working,
                                                       .workingLegacyShippingDetails = std::move(legacyShipping),
                                                       .workingLegacyReturnPolicy = std::move(legacyReturns),
                                                       .environment = wiring_.environment ? wiring_.environment()
                                                                                          : EbayEnvironment::production,
                                                       .displayName = displayName,
                                                       .logPath = std::nullopt};

    const Uuid taskID = Uuid::random();
    const Uuid draftID = session.draftID;
    const std::string listingID = session.listing.listingID;
    const QPointer<ActiveListingEditor> self(this);
    AppStore* store = &store_;
    const auto clearHandle = [self, taskID] {
        if (self) self->clearTaskHandle(&DraftOperationsViewState::sellerActiveListingEditPublishTask, taskID);
    };
    const CancellationToken token = store_.jobs().start(
        [self, store, draftID, listingID, request = std::move(request)](const AsyncJobs::Context& job) {
            // Runs on the UI thread, and only while the task's session is the open one.
            const auto onCurrentSession = [&](const std::function<void(ActiveListingEditor&)>& change) {
                job.onUiThread([&] {
                    if (self && self->isCurrent(draftID)) change(*self);
                });
            };
            Workflow::PublishDependencies dependencies{
                .beginOperation =
                    [&] {
                        return job.onUiThread(
                            [&] { return beginEditorLock(*store, Rules::publishLock(request.displayName)); });
                    },
                .publishEdits =
                    [&](const SellerActiveListingPublishEditsRequest& edits) {
                        return store->publishing()->publishEbaySellerActiveListingEdits(job, edits);
                    },
                .finishOperation =
                    [&](const Uuid& operationID, const AppOperationStatus& status, const std::string& detail,
                        const std::optional<std::string>&) {
                        job.onUiThread([&] { finishEditorLock(*store, operationID, status, detail, listingID); });
                    },
                .closeEditor = [&] { onCurrentSession([](ActiveListingEditor& editor) { editor.closeSheet(); }); },
                .setFailureMessage =
                    [&](const std::optional<std::string>& message) {
                        onCurrentSession([&](ActiveListingEditor& editor) {
                            editor.viewState_.updateOperationsState([&](DraftOperationsViewState& s) {
                                s.sellerActiveListingEditFailureMessage = message;
                            });
                        });
                    },
                .setLastErrorMessage =
                    [&](const std::optional<std::string>& message) {
                        onCurrentSession([&](auto&) { store->setLastErrorMessage(editorMessages, message); });
                    },
            };
            Workflow::publish(request, dependencies);
        },
        clearHandle, [clearHandle](std::exception_ptr) { clearHandle(); });
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& s) { s.sellerActiveListingEditPublishTask = ViewTaskHandle(token, taskID); });
}

// --- Fill Blank Specifics ---------------------------------------------------------------------------

void ActiveListingEditor::presentFillPhotoSelection()
{
    if (!viewState_.operationsState().sellerActiveListingEditSession) return;
    if (wiring_.presentFillPhotoSelection) wiring_.presentFillPhotoSelection();
}

void ActiveListingEditor::enrichSellerActiveListingBlankSpecifics(const std::vector<SavedDraftImage>& selectedImages)
{
    if (!viewState_.operationsState().sellerActiveListingEditSession) return;
    const SellerActiveListingEditSession session = *viewState_.operationsState().sellerActiveListingEditSession;
    viewState_.updateOperationsState([](DraftOperationsViewState& s) {
        s.sellerActiveListingFillPhotoSelectionErrorMessage.reset();
        s.isShowingSellerActiveListingFillPhotoSelection = false;
        s.sellerActiveListingFillSelectedImageIDs.clear();
    });
    const ListingEditorSnapshot working = wiring_.savedDraftSnapshot
                                              ? wiring_.savedDraftSnapshot(session.draftID, session.detail.snapshot)
                                              : session.detail.snapshot;
    // Only files of the session's own photo folder go to the provider.
    Rules::FillImageFiles images = Rules::fillImageFiles(session.detail.imageDirectoryURL, selectedImages);
    viewState_.updateOperationsState([](DraftOperationsViewState& s) {
        s.sellerActiveListingEditFailureMessage.reset();
        s.draftSpecificsFillResultAlertContext.reset();
        s.sellerActiveListingFillResultAlertContext.reset();
        s.sellerActiveListingRecentlyFilledFieldKeys.clear();
    });
    SellerActiveListingSpecificsFillExecutionRequest request{
        .session = session,
        .workingSnapshot = working,
        .imageFilePaths = std::move(images.files),
        .environment = wiring_.environment ? wiring_.environment() : EbayEnvironment::production,
        .providerOverride = sellerActiveListingEffectiveLLMProvider(),
        .displayName = Rules::displayName(session, working),
        .logPath = std::nullopt};

    const Uuid taskID = Uuid::random();
    const QPointer<ActiveListingEditor> self(this);
    AppStore* store = &store_;
    const auto clearHandle = [self, taskID] {
        if (self) self->clearTaskHandle(&DraftOperationsViewState::sellerActiveListingEditEnrichmentTask, taskID);
    };
    const CancellationToken token = store_.jobs().start(
        [self, store, request = std::move(request)](const AsyncJobs::Context& job) {
            const Uuid& draftID = request.session.draftID;
            const auto onCurrentSession = [&](const std::function<void(ActiveListingEditor&)>& change) {
                job.onUiThread([&] {
                    if (self && self->isCurrent(draftID)) change(*self);
                });
            };
            const auto updateState = [&](const std::function<void(DraftOperationsViewState&)>& change) {
                onCurrentSession([&](ActiveListingEditor& editor) { editor.viewState_.updateOperationsState(change); });
            };
            Workflow::FillDependencies dependencies{
                .beginOperation =
                    [&] {
                        return job.onUiThread(
                            [&] { return beginEditorLock(*store, Rules::fillLock(request.displayName)); });
                    },
                .fillBlankSpecifics =
                    [&](const SellerActiveListingFillSpecificsRequest& fill) {
                        return store->fillBlankEbaySellerActiveListingSpecifics(job, fill);
                    },
                .setWorkingSnapshot =
                    [&](const Uuid& id, const ListingEditorSnapshot& snapshot) {
                        onCurrentSession([&](ActiveListingEditor& editor) {
                            if (editor.wiring_.setSavedDraftWorkingSnapshot) {
                                editor.wiring_.setSavedDraftWorkingSnapshot(id, snapshot,
                                                                            request.session.detail.snapshot);
                            }
                        });
                    },
                .setRecentlyFilledFieldKeys =
                    [&](const std::set<std::string>& keys) {
                        updateState(
                            [&](DraftOperationsViewState& s) { s.sellerActiveListingRecentlyFilledFieldKeys = keys; });
                    },
                .setFillResultAlertContext =
                    [&](const std::optional<SellerActiveListingFillResultAlertContext>& context) {
                        updateState([&](DraftOperationsViewState& s) {
                            s.sellerActiveListingFillResultAlertContext = context;
                        });
                    },
                .finishOperation =
                    [&](const Uuid& operationID, const AppOperationStatus& status, const std::string& detail,
                        const std::optional<std::string>&) {
                        job.onUiThread([&] {
                            finishEditorLock(*store, operationID, status, detail, request.session.listing.listingID);
                        });
                    },
                .setFailureMessage =
                    [&](const std::optional<std::string>& message) {
                        updateState(
                            [&](DraftOperationsViewState& s) { s.sellerActiveListingEditFailureMessage = message; });
                    },
            };
            Workflow::fillBlankSpecifics(request, dependencies);
        },
        clearHandle, [clearHandle](std::exception_ptr) { clearHandle(); });
    // A fill already running keeps going; the newest one owns the handle.
    viewState_.updateOperationsState(
        [&](DraftOperationsViewState& s) { s.sellerActiveListingEditEnrichmentTask = ViewTaskHandle(token, taskID); });
}

// --- Header actions ---------------------------------------------------------------------------------

std::optional<std::string> ActiveListingEditor::sellerActiveListingLatestUpdateLogPath(
    const std::optional<std::string>& listingID) const
{
    return Rules::latestUpdateLogPath(store_.sellerListings()->latestActiveListingUpdateLogPathByListingID(),
                                      listingID);
}

LLMProvider ActiveListingEditor::sellerActiveListingEffectiveLLMProvider() const
{
    return Rules::effectiveProvider(viewState_.operationsState().sellerActiveListingEditLLMProvider, store_.profile());
}

void ActiveListingEditor::closeSheet()
{
    const SellerActiveListingEditSheetCloseResult result =
        SellerActiveListingEditSessionLifecycleCoordinator::closeSheet();
    viewState_.updateShellState([&result](ShellViewState& s) { s.photoViewerContext = result.nextPhotoViewerContext; });
    viewState_.updateOperationsState([&result](DraftOperationsViewState& s) {
        s.customItemSpecificEditorContext = result.nextCustomItemSpecificEditorContext;
        s.sellerActiveListingEditSheetContext = result.nextSheetContext;
    });
}

void ActiveListingEditor::retryLoad()
{
    const std::optional<EbaySellerActiveListing> listing = loadingListing();
    if (listing && wiring_.presentEditor) wiring_.presentEditor(*listing);
}

void ActiveListingEditor::openLastLog()
{
    const std::optional<std::string> path = shown_.header.latestUpdateLogPath;
    if (!path || !wiring_.openLog) return;
    if (std::optional<std::string> refusal = wiring_.openLog(*path))
        store_.setLastErrorMessage(MessageSource::logs, *refusal);
}

void ActiveListingEditor::chooseProvider(const QString& provider)
{
    const std::optional<LLMProvider> chosen = llmProviderFromRawValue(provider.toStdString());
    if (!chosen) return;
    viewState_.updateOperationsState(
        [&chosen](DraftOperationsViewState& s) { s.sellerActiveListingEditLLMProvider = chosen; });
}

void ActiveListingEditor::dismissFillResultAlert()
{
    viewState_.updateOperationsState(
        [](DraftOperationsViewState& s) { s.sellerActiveListingFillResultAlertContext.reset(); });
}

// --- What the sheet shows ----------------------------------------------------------------------------

void ActiveListingEditor::noteOperationsStateChanged(const DraftOperationsViewState&) { refresh(); }

void ActiveListingEditor::noteWorkingCopyChanged(const Uuid& draftID)
{
    // Another draft's keystroke costs nothing here.
    if (isCurrent(draftID)) refresh();
}

std::optional<EbaySellerActiveListing> ActiveListingEditor::loadingListing() const
{
    const DraftOperationsViewState& state = viewState_.operationsState();
    if (!state.sellerActiveListingEditSheetContext) return std::nullopt;
    const SellerActiveListingEditSheetContentState content =
        SellerActiveListingEditSheetCoordinator::resolveContentState(
            state.sellerActiveListingEditSheetContext->id,
            wiring_.filteredListings ? wiring_.filteredListings() : std::vector<EbaySellerActiveListing>{},
            state.sellerActiveListingEditSession);
    if (content.kind != SellerActiveListingEditSheetContentState::Kind::loading) return std::nullopt;
    return content.listing;
}

void ActiveListingEditor::refresh()
{
    const DraftOperationsViewState& state = viewState_.operationsState();
    Shown shown;
    std::optional<EbaySellerActiveListing> headerListing;
    std::optional<SellerActiveListingEditSession> session;
    if (const auto& sheet = state.sellerActiveListingEditSheetContext) {
        const auto& open = state.sellerActiveListingEditSession;
        // With the session loaded the listings are not needed, so a keystroke never filters them.
        const bool sessionShown = open && text::equalsCaseInsensitive(open->listing.listingID, sheet->id);
        const SellerActiveListingEditSheetContentState content =
            SellerActiveListingEditSheetCoordinator::resolveContentState(sheet->id,
                                                                         sessionShown || !wiring_.filteredListings
                                                                             ? std::vector<EbaySellerActiveListing>{}
                                                                             : wiring_.filteredListings(),
                                                                         open);
        switch (content.kind) {
        case SellerActiveListingEditSheetContentState::Kind::loaded:
            shown.content = Loaded;
            session = content.session;
            headerListing = session->listing;
            break;
        case SellerActiveListingEditSheetContentState::Kind::loading: {
            shown.content = Loading;
            headerListing = content.listing;
            const bool isRefreshing = store_.sellerListings()->refreshingEbaySellerActiveListingDetailIDs().count(
                                          text::trimmed(content.listing->listingID)) > 0;
            shown.loading = SellerActiveListingEditSheetCoordinator::resolveLoadingState(
                isRefreshing, state.sellerActiveListingEditFailureMessage);
            break;
        }
        case SellerActiveListingEditSheetContentState::Kind::unavailable: shown.content = Unavailable; break;
        }
    }

    std::optional<ListingEditorSnapshot> liveSnapshot;
    std::optional<SavedDraftListingReadiness> readiness;
    if (session) {
        liveSnapshot = wiring_.savedDraftSnapshot
                           ? wiring_.savedDraftSnapshot(session->draftID, session->detail.snapshot)
                           : session->detail.snapshot;
        if (wiring_.editReadiness) readiness = wiring_.editReadiness(*liveSnapshot);
        shown.draftID = qText(session->draftID.uuidString());
        shown.listingID = qText(session->listing.listingID);
    }
    const std::optional<std::string> logListingID = session ? std::optional(session->listing.listingID)
                                                            : (headerListing ? std::optional(headerListing->listingID)
                                                                             : std::nullopt);
    shown.header = SellerActiveListingEditHeaderCoordinator::resolve(
        {.listing = headerListing,
         .session = session,
         .liveSnapshot = liveSnapshot,
         .hasPendingStructuredChanges = session && wiring_.hasPendingLegacyStructureChanges &&
                                        wiring_.hasPendingLegacyStructureChanges(),
         .readiness = readiness,
         .latestUpdateLogPath = sellerActiveListingLatestUpdateLogPath(logListingID),
         .isPublishing = state.sellerActiveListingEditPublishTask.has_value(),
         .isFilling = state.sellerActiveListingEditEnrichmentTask.has_value()});
    shown.isFilling = state.sellerActiveListingEditEnrichmentTask.has_value();
    shown.effectiveProvider = qText(std::string(rawValue(sellerActiveListingEffectiveLLMProvider())));
    shown.failureMessage = qText(state.sellerActiveListingEditFailureMessage.value_or(std::string()));
    for (const std::string& key : state.sellerActiveListingRecentlyFilledFieldKeys)
        shown.recentlyFilledFieldKeys.append(qText(key));
    shown.isShowingFillPhotoSelection = state.isShowingSellerActiveListingFillPhotoSelection && session.has_value();
    shown.fillResultAlert = state.sellerActiveListingFillResultAlertContext;
    if (shown == shown_) return;
    shown_ = std::move(shown);
    emit changed();
}

QString ActiveListingEditor::loadingSystemImage() const
{
    return qText(shown_.loading.systemImage.value_or(std::string()));
}

QString ActiveListingEditor::headerTitleLine() const
{
    const std::string& title = shown_.header.titleText;
    return qText(title.empty() ? std::string("Load a live eBay listing into the draft-style editor.") : title);
}

QString ActiveListingEditor::editorStateLabel() const
{
    return qText(shown_.header.editorStateLabel.value_or(std::string()));
}

QString ActiveListingEditor::latestUpdateLogPath() const
{
    return qText(shown_.header.latestUpdateLogPath.value_or(std::string()));
}

QString ActiveListingEditor::fillResultAlertTitle() const
{
    // The title the sheet gives the alert while none is up.
    return qText(shown_.fillResultAlert ? shown_.fillResultAlert->title() : std::string("Fill Blank Specifics"));
}

QString ActiveListingEditor::fillResultAlertMessage() const
{
    return qText(shown_.fillResultAlert ? shown_.fillResultAlert->message() : std::string());
}

} // namespace quendral
