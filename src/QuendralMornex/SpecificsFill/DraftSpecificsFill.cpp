#include "QuendralMornex/SpecificsFill/DraftSpecificsFill.h"

#include <QPointer>

#include <exception>
#include <utility>

#include "QuendralDomain/Drafts/ListingSpecificsFillDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/DraftFillPhotoSelection.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"

namespace quendral {

namespace Workflow = DraftSpecificsFillWorkflowCoordinator;

namespace {

QString qText(const std::string& text) { return QString::fromStdString(text); }

std::optional<Uuid> parsedID(const QString& text) { return Uuid::parse(text.toStdString()); }

} // namespace

DraftSpecificsFill::DraftSpecificsFill(MainViewState& view, AppStore& store, Wiring wiring, QObject* parent)
    : QObject(parent), view_(view), store_(store), wiring_(std::move(wiring))
{
    connect(&view_, &MainViewState::operationsStateChanged, this, &DraftSpecificsFill::noteOperationsStateChanged);
    // The popup follows the draft on screen.
    connect(&view_, &MainViewState::shellStateChanged, this, &DraftSpecificsFill::changed);
    connect(&view_, &MainViewState::draftsStateChanged, this, &DraftSpecificsFill::changed);
    // A failure that asked for a category or a key goes once the seller sets it.
    connect(&view_, &MainViewState::draftsStateChanged, this, &DraftSpecificsFill::clearAnsweredFailures);
    connect(&store_, &AppStore::profileChanged, this, &DraftSpecificsFill::clearAnsweredFailures);
}

void DraftSpecificsFill::presentDraftFillPhotoSelection(const DraftFillPhotoSelectionContext& context)
{
    openDraftFillPhotoSelection(view_, context);
}

void DraftSpecificsFill::performDraftFillPhotoSelection(const DraftFillPhotoSelectionContext& context,
                                                        const std::vector<SavedDraftImage>& selectedImages)
{
    view_.updateOperationsState([](DraftOperationsViewState& state) {
        state.draftFillPhotoSelectionContext.reset();
        state.draftFillSelectedImageIDs.clear();
        state.draftFillPhotoSelectionErrorMessage.reset();
    });
    const Uuid& id = context.target.id;
    if (context.target.kind == DraftFillPhotoSelectionTarget::Kind::savedDraft) {
        const SavedListingDraft* draft = store_.drafts()->savedDraftWithID(id);
        if (!draft) {
            store_.setLastErrorMessage(MessageSource::specificsFill, std::string("Draft not found."));
            return;
        }
        const SavedListingDraft chosen = *draft;
        const ListingEditorSnapshot live = wiring_.savedDraftSnapshot
                                               ? wiring_.savedDraftSnapshot(id, chosen.editorSnapshot)
                                               : chosen.editorSnapshot;
        fillBlankSpecificsForSavedDraft(chosen, live, selectedImages);
        return;
    }
    const ImageRow* row = store_.photoLibrary()->rowWithID(id);
    const auto& results = store_.photoLibrary()->rowRunResultsByRowID();
    const auto result = results.find(id);
    if (!row || result == results.end()) {
        store_.setLastErrorMessage(MessageSource::specificsFill, std::string("Draft group not found."));
        return;
    }
    const ImageRow chosenRow = *row;
    const RowRunResult chosenResult = result->second;
    const ListingEditorSnapshot fallback = wiring_.postRunFallbackSnapshot
                                               ? wiring_.postRunFallbackSnapshot(chosenResult)
                                               : ListingEditorSnapshot{};
    const ListingEditorSnapshot live = wiring_.savedDraftSnapshot ? wiring_.savedDraftSnapshot(id, fallback) : fallback;
    std::set<Uuid> chosenIDs;
    for (const SavedDraftImage& image : selectedImages) chosenIDs.insert(image.id);
    fillBlankSpecificsForPostRunDraft(chosenRow, chosenResult, live, chosenIDs);
}

void DraftSpecificsFill::fillBlankSpecificsForSavedDraft(const SavedListingDraft& draft,
                                                         const ListingEditorSnapshot& liveSnapshot,
                                                         const std::vector<SavedDraftImage>& selectedImages)
{
    SavedDraftSpecificsFillRequest request{
        .draftID = draft.id,
        .currentSnapshot = liveSnapshot,
        .images = selectedImages,
        .providerOverride = wiring_.draftEditorLLMProvider ? wiring_.draftEditorLLMProvider(draft.id) : std::nullopt};
    AppStore* store = &store_;
    start(Target::savedDraft, draft.id, Workflow::displayName(liveSnapshot, draft.identifiedItem), liveSnapshot,
          draft.editorSnapshot, [store, request = std::move(request)](const AsyncJobs::Context& job) {
              return store->fillBlankSavedDraftSpecifics(job, request);
          });
}

void DraftSpecificsFill::fillBlankSpecificsForPostRunDraft(const ImageRow& row, const RowRunResult& result,
                                                           const ListingEditorSnapshot& liveSnapshot,
                                                           const std::set<Uuid>& selectedImageIDs)
{
    // The row's unedited listing as the fill starts: what its working copy is compared with.
    const ListingEditorSnapshot fallback = wiring_.postRunFallbackSnapshot ? wiring_.postRunFallbackSnapshot(result)
                                                                           : ListingEditorSnapshot{};
    PostRunDraftSpecificsFillRequest request{
        .rowID = row.id,
        .currentSnapshot = liveSnapshot,
        .selectedImageIDs = selectedImageIDs,
        .providerOverride = wiring_.draftEditorLLMProvider ? wiring_.draftEditorLLMProvider(row.id) : std::nullopt};
    AppStore* store = &store_;
    start(Target::postRunDraft, row.id, Workflow::displayName(liveSnapshot, result.identifiedItem), liveSnapshot,
          fallback, [store, request = std::move(request)](const AsyncJobs::Context& job) {
              return store->fillBlankPostRunDraftSpecifics(job, request);
          });
}

void DraftSpecificsFill::start(Target target, const Uuid& keyID, const std::string& displayName,
                               const ListingEditorSnapshot& liveSnapshot, const ListingEditorSnapshot& fallback,
                               std::function<ListingBlankSpecificsFillResult(const AsyncJobs::Context& job)> run)
{
    // One step on the UI thread: a draft already being filled is left alone,
    // any other is claimed before its job can start.
    const DraftOperationsViewState& state = view_.operationsState();
    const std::set<Uuid>& running = target == Target::savedDraft ? state.fillingSavedDraftSpecificsIDs
                                                                 : state.fillingPostRunDraftSpecificsRowIDs;
    if (running.contains(keyID)) return;
    unansweredFailures_.erase(keyID);
    setInProgress(target, keyID, true);

    const QPointer<DraftSpecificsFill> self(this);
    DraftSpecificsFillWorkflowRequest request = workflowRequest(target, keyID, displayName);
    AppStore* store = &store_;
    store_.jobs().start(
        [self, store, target, keyID, liveSnapshot, fallback, request = std::move(request),
         run = std::move(run)](const AsyncJobs::Context& job) {
            // Every closure but the fill hops to the UI thread, where the state lives.
            const auto onUi = [&job, self](const std::function<void(DraftSpecificsFill&)>& change) {
                job.onUiThread([&] {
                    if (self) change(*self);
                });
            };
            Workflow::Dependencies dependencies{
                .fill = [&]() -> ListingBlankSpecificsFillResult {
                    try {
                        return run(job);
                    } catch (...) {
                        rethrowIfCancelled();
                        // Noted before the workflow writes the same line.
                        const std::string message = Workflow::failureStatusMessage(std::current_exception(),
                                                                                   request.provider);
                        onUi([&](DraftSpecificsFill& fill) {
                            fill.noteFailure(target, keyID, liveSnapshot, fallback, message);
                        });
                        throw;
                    }
                },
                .setInProgress =
                    [&](bool inProgress) {
                        onUi([&](DraftSpecificsFill& fill) { fill.setInProgress(target, keyID, inProgress); });
                    },
                .setStatusMessage =
                    [&](const std::string& message) {
                        onUi([&](DraftSpecificsFill& fill) { fill.setStatusMessage(target, keyID, message); });
                    },
                .applySnapshot =
                    [&](const ListingEditorSnapshot& snapshot) {
                        onUi([&](DraftSpecificsFill& fill) {
                            if (fill.wiring_.setSavedDraftWorkingSnapshot) {
                                fill.wiring_.setSavedDraftWorkingSnapshot(keyID, snapshot, fallback);
                            }
                        });
                    },
                .setFillResultAlertContext =
                    [&](const std::optional<DraftSpecificsFillResultAlertContext>& context) {
                        onUi([&](DraftSpecificsFill& fill) {
                            fill.view_.updateOperationsState([&](DraftOperationsViewState& state) {
                                state.draftSpecificsFillResultAlertContext = context;
                            });
                        });
                    },
            };
            // The workflow's own check: the draft was claimed above, so it runs.
            Workflow::execute(request, false, dependencies);
        },
        [self, keyID] {
            if (self) emit self->fillFinished(keyID);
        },
        // Only the jobs closing under the fill ends here: the claim goes, nothing else changes.
        [self, target, keyID](std::exception_ptr) {
            if (!self) return;
            self->setInProgress(target, keyID, false);
            emit self->fillFinished(keyID);
        });
}

void DraftSpecificsFill::setInProgress(Target target, const Uuid& keyID, bool inProgress)
{
    view_.updateOperationsState([&](DraftOperationsViewState& state) {
        std::set<Uuid>& running = target == Target::savedDraft ? state.fillingSavedDraftSpecificsIDs
                                                               : state.fillingPostRunDraftSpecificsRowIDs;
        if (inProgress) {
            running.insert(keyID);
        } else {
            running.erase(keyID);
        }
    });
}

void DraftSpecificsFill::setStatusMessage(Target target, const Uuid& keyID, const std::string& message)
{
    view_.updateOperationsState([&](DraftOperationsViewState& state) {
        auto& statuses = target == Target::savedDraft ? state.draftUploadStatusByDraftID
                                                      : state.postRunDraftUploadStatusByRowID;
        statuses.insert_or_assign(keyID, message);
    });
}

void DraftSpecificsFill::noteFailure(Target target, const Uuid& keyID, const ListingEditorSnapshot& filledSnapshot,
                                     const ListingEditorSnapshot& fallback, std::string statusMessage)
{
    const Workflow::FailureSubject subject = Workflow::failureSubject(filledSnapshot, providerHasKey(keyID));
    if (subject == Workflow::FailureSubject::none) return;
    unansweredFailures_.insert_or_assign(keyID, UnansweredFailure{.target = target,
                                                                  .statusMessage = std::move(statusMessage),
                                                                  .subject = subject,
                                                                  .fallback = fallback});
}

void DraftSpecificsFill::clearAnsweredFailures()
{
    for (auto entry = unansweredFailures_.begin(); entry != unansweredFailures_.end();) {
        const auto& [keyID, failure] = *entry;
        const ListingEditorSnapshot current = wiring_.savedDraftSnapshot
                                                  ? wiring_.savedDraftSnapshot(keyID, failure.fallback)
                                                  : failure.fallback;
        const bool hasKey = failure.subject == Workflow::FailureSubject::providerKey && providerHasKey(keyID);
        if (!Workflow::failureAnswered(failure.subject, current, hasKey)) {
            ++entry;
            continue;
        }
        // Only the failure's own line goes: a later status (a category change, a save) stays.
        const Target target = failure.target;
        const std::string message = failure.statusMessage;
        const Uuid id = keyID;
        entry = unansweredFailures_.erase(entry);
        view_.updateOperationsState([&](DraftOperationsViewState& state) {
            auto& statuses = target == Target::savedDraft ? state.draftUploadStatusByDraftID
                                                          : state.postRunDraftUploadStatusByRowID;
            if (const auto status = statuses.find(id); status != statuses.end() && status->second == message)
                statuses.erase(status);
        });
    }
}

DraftSpecificsFillWorkflowRequest DraftSpecificsFill::workflowRequest(Target target, const Uuid& keyID,
                                                                      const std::string& displayName) const
{
    return {.displayName = displayName,
            .successSuffix = std::string(target == Target::savedDraft ? Workflow::savedDraftSuccessSuffix
                                                                      : Workflow::postRunDraftSuccessSuffix),
            .provider = chosenConfiguration(keyID).provider};
}

ResolvedLLMConfiguration DraftSpecificsFill::chosenConfiguration(const Uuid& keyID) const
{
    const std::optional<LLMProvider> provider = wiring_.draftEditorLLMProvider ? wiring_.draftEditorLLMProvider(keyID)
                                                                               : std::nullopt;
    return store_.resolvedLLMConfiguration(std::nullopt, std::nullopt, provider);
}

bool DraftSpecificsFill::providerHasKey(const Uuid& keyID) const { return !chosenConfiguration(keyID).apiKey.empty(); }

void DraftSpecificsFill::noteOperationsStateChanged(const DraftOperationsViewState& previous)
{
    const DraftOperationsViewState& now = view_.operationsState();
    if (now.fillingSavedDraftSpecificsIDs != previous.fillingSavedDraftSpecificsIDs ||
        now.fillingPostRunDraftSpecificsRowIDs != previous.fillingPostRunDraftSpecificsRowIDs ||
        now.draftUploadStatusByDraftID != previous.draftUploadStatusByDraftID ||
        now.postRunDraftUploadStatusByRowID != previous.postRunDraftUploadStatusByRowID ||
        now.draftSpecificsFillResultAlertContext != previous.draftSpecificsFillResultAlertContext) {
        emit changed();
    }
}

// --- What the editors show ---------------------------------------------------------------------------

QString DraftSpecificsFill::progressTitle() const { return qText(std::string(Workflow::progressTitle)); }

QString DraftSpecificsFill::progressMessage() const { return qText(std::string(Workflow::progressMessage)); }

bool DraftSpecificsFill::hasResultAlert() const
{
    return view_.operationsState().draftSpecificsFillResultAlertContext.has_value();
}

QString DraftSpecificsFill::resultAlertTitle() const
{
    const auto& context = view_.operationsState().draftSpecificsFillResultAlertContext;
    return context ? qText(context->title()) : QString();
}

QString DraftSpecificsFill::resultAlertMessage() const
{
    const auto& context = view_.operationsState().draftSpecificsFillResultAlertContext;
    return context ? qText(context->message()) : QString();
}

bool DraftSpecificsFill::isShownDraftFilling() const
{
    const std::optional<Uuid> shown = wiring_.shownDraftID ? wiring_.shownDraftID() : std::nullopt;
    return shown && isFilling(*shown);
}

bool DraftSpecificsFill::isFilling(const Uuid& draftID) const
{
    const DraftOperationsViewState& state = view_.operationsState();
    return state.fillingSavedDraftSpecificsIDs.contains(draftID) ||
           state.fillingPostRunDraftSpecificsRowIDs.contains(draftID);
}

bool DraftSpecificsFill::isFilling(const QString& draftID) const
{
    const std::optional<Uuid> id = parsedID(draftID);
    return id && isFilling(*id);
}

QString DraftSpecificsFill::statusMessage(const QString& draftID) const
{
    const std::optional<Uuid> id = parsedID(draftID);
    if (!id) return {};
    const DraftOperationsViewState& state = view_.operationsState();
    for (const auto* statuses : {&state.draftUploadStatusByDraftID, &state.postRunDraftUploadStatusByRowID}) {
        if (const auto found = statuses->find(*id); found != statuses->end()) return qText(found->second);
    }
    return {};
}

void DraftSpecificsFill::dismissResultAlert()
{
    view_.updateOperationsState(
        [](DraftOperationsViewState& state) { state.draftSpecificsFillResultAlertContext.reset(); });
}

} // namespace quendral
