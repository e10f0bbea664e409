// The saved drafts' readiness as the list shows it: a draft judged with the
// seller's working copies over its stored values, the answers kept per store
// revision of the draft, and the pass over every draft that judges on the
// store's workers once there are many, its answers taken on the UI thread in
// one change. Members of WorkspaceChangeObserver, apart from its watchers.

#include "QuendralMornex/WorkspaceSync/WorkspaceChangeObserver.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralMornex/WorkspaceSync/WorkspaceObserverDrainScope.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

namespace quendral {

namespace {

/// The readiness request of a draft's values as the list judges them, in the profile's effective environment.
DraftReadinessEvaluator::Request savedDraftListReadinessRequest(
    const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>& images,
    const std::optional<TradingShippingDetailsSnapshot>& legacyShippingDetails, EbayEnvironment environment)
{
    return {.snapshot = snapshot,
            .images = images,
            .legacyShippingDetails = legacyShippingDetails,
            .environment = environment};
}

} // namespace

void WorkspaceChangeObserver::setSavedDraftJudgingPace(std::size_t draftsPerTurnAtLeast,
                                                       std::chrono::microseconds turnBudget)
{
    savedDraftsJudgedPerTurnAtLeast_ = std::max<std::size_t>(draftsPerTurnAtLeast, 1);
    savedDraftJudgingTurnBudget_ = turnBudget;
}

void WorkspaceChangeObserver::setSavedDraftsJudgedOnWorkersFrom(std::size_t drafts)
{
    savedDraftsJudgedOnWorkersFrom_ = std::max<std::size_t>(drafts, 1);
}

SavedDraftListingReadiness WorkspaceChangeObserver::judgeSavedDraft(
    const SavedListingDraft& draft, const DraftReadinessEvaluator::Dependencies& bundle) const
{
    const DraftsViewState& state = viewState_.draftsState();
    const auto snapshot = state.savedDraftSnapshotEditsByID.find(draft.id);
    const auto images = state.savedDraftImageEditsByID.find(draft.id);
    const auto legacy = state.savedDraftLegacyShippingDetailsEditsByID.find(draft.id);
    const std::optional<TradingShippingDetailsSnapshot> legacyDetails =
        legacy != state.savedDraftLegacyShippingDetailsEditsByID.end()
            ? std::optional<TradingShippingDetailsSnapshot>(legacy->second)
            : draft.legacyShippingDetails;
    return store_.sellerMarketplaceListingReadiness(
        savedDraftListReadinessRequest(snapshot != state.savedDraftSnapshotEditsByID.end() ? snapshot->second
                                                                                           : draft.editorSnapshot,
                                       images != state.savedDraftImageEditsByID.end() ? images->second : draft.images,
                                       legacyDetails, store_.profile().effectiveEbayEnvironment()),
        bundle);
}

SavedDraftListingReadiness WorkspaceChangeObserver::judgeSavedDraftForList(
    const SavedListingDraft& draft, const DraftReadinessEvaluator::Dependencies& bundle)
{
    const std::uint64_t revision = store_.drafts()->savedDraftRevision(draft.id);
    if (hasSavedDraftWorkingCopies(draft.id) || revision == 0) {
        savedDraftReadinessRevisions_.erase(draft.id);
    } else {
        savedDraftReadinessRevisions_.insert_or_assign(draft.id, revision);
    }
    return judgeSavedDraft(draft, bundle);
}

bool WorkspaceChangeObserver::hasSavedDraftWorkingCopies(const Uuid& id) const
{
    const DraftsViewState& state = viewState_.draftsState();
    return state.savedDraftSnapshotEditsByID.contains(id) || state.savedDraftImageEditsByID.contains(id) ||
           state.savedDraftLegacyShippingDetailsEditsByID.contains(id);
}

bool WorkspaceChangeObserver::savedDraftReadinessHolds(const SavedListingDraft& draft) const
{
    const auto kept = savedDraftReadinessRevisions_.find(draft.id);
    // Revision 0: the store keeps no count for the draft, so nothing proves an answer current.
    return kept != savedDraftReadinessRevisions_.end() && kept->second != 0 &&
           kept->second == store_.drafts()->savedDraftRevision(draft.id) &&
           viewState_.draftsState().savedDraftReadinessByID->contains(draft.id) &&
           !hasSavedDraftWorkingCopies(draft.id);
}

void WorkspaceChangeObserver::forgetSavedDraftReadiness()
{
    savedDraftReadinessRevisions_.clear();
    if (!savedDraftJudgingPass_) return;
    savedDraftJudgingPass_->token.cancel();
    savedDraftJudgingPass_.reset();
}

void WorkspaceChangeObserver::judgeSavedDraftsInStoredCategories()
{
    // Only the drafts in those categories read what came: a draft is judged
    // in the category of its working copy when it has one.
    const DraftsViewState& state = viewState_.draftsState();
    const auto categoryOf = [&state](const SavedListingDraft& draft) {
        const auto edited = state.savedDraftSnapshotEditsByID.find(draft.id);
        return text::trimmed(edited != state.savedDraftSnapshotEditsByID.end() ? edited->second.categoryID
                                                                               : draft.editorSnapshot.categoryID);
    };
    bool judgesAny = false;
    for (const SavedListingDraft& draft : store_.drafts()->savedDrafts()) {
        if (!lastStoredCategoryIDs_.contains(categoryOf(draft))) continue;
        savedDraftReadinessRevisions_.erase(draft.id);
        unjudgedSavedDraftIDs_.insert(draft.id);
        judgesAny = true;
    }
    if (judgesAny && judgeWaitingSavedDrafts(false)) syncSavedDraftListPresentation();
}

/// A pass over many saved drafts: a job on the store's workers copies the
/// drafts a part at a time in short hops to the UI thread (the store's
/// drafts are the UI thread's) and judges each part on one of a few threads,
/// each with a bundle of its own over one set of store reads; the UI thread
/// takes every answer whose draft has not changed since, and lists the drafts.
struct WorkspaceChangeObserver::SavedDraftJudgingWork {
    /// How long one hop may copy for, and how many drafts it copies in any case.
    static constexpr std::chrono::microseconds copyingHopBudget{1000};
    static constexpr std::size_t copiedPerHopAtLeast = 8;
    /// Drafts a thread is worth starting for.
    static constexpr std::size_t draftsPerThreadAtLeast = 500;

    /// A draft's values as the list judges them, copied with the store's revision of it.
    struct Copied {
        Uuid id{};
        std::uint64_t revision = 0;
        ListingEditorSnapshot snapshot;
        std::vector<SavedDraftImage> images;
        std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
    };
    struct Judged {
        Uuid id{};
        std::uint64_t revision = 0;
        SavedDraftListingReadiness readiness;
    };
    using Answers = SavedDraftPassAnswers;

    /// On the UI thread: the drafts of `ids` from `next` on, as many as a hop's
    /// budget allows, none with working copies (judged as edited once the
    /// pass is in) and none the store no longer has.
    static std::vector<Copied> copy(const WorkspaceChangeObserver& observer, const std::vector<Uuid>& ids,
                                    std::size_t& next)
    {
        const DraftStore& draftStore = *observer.store_.drafts();
        const auto started = std::chrono::steady_clock::now();
        std::vector<Copied> copied;
        while (next < ids.size()) {
            if (copied.size() >= copiedPerHopAtLeast && std::chrono::steady_clock::now() - started >= copyingHopBudget)
                break;
            const Uuid& id = ids[next++];
            const SavedListingDraft* draft = draftStore.savedDraftWithID(id);
            // Revision 0: the store keeps no count for the draft, so no answer would prove current.
            const std::uint64_t revision = draft ? draftStore.savedDraftRevision(id) : 0;
            if (revision == 0 || observer.hasSavedDraftWorkingCopies(id)) continue;
            copied.push_back({.id = id,
                              .revision = revision,
                              .snapshot = draft->editorSnapshot,
                              .images = draft->images,
                              .legacyShippingDetails = draft->legacyShippingDetails});
        }
        return copied;
    }

    /// On a worker of the store's jobs.
    static Answers run(const AsyncJobs::Context& job, const QPointer<WorkspaceChangeObserver>& observer,
                       const std::vector<Uuid>& ids)
    {
        const auto onObserver = [&](const auto& work) {
            return job.onUiThread([&] {
                if (!observer) throw CancellationError();
                return work(*observer);
            });
        };
        struct Start {
            AppStore* store;
            EbayEnvironment environment;
            std::optional<EbayMarketplace> marketplace;
            std::uint64_t savedDraftsRevision;
        };
        const Start start = onObserver([](WorkspaceChangeObserver& on) {
            const EbayEnvironment environment = on.store_.profile().effectiveEbayEnvironment();
            return Start{&on.store_, environment, on.store_.activeSellerMarketplace(environment),
                         on.store_.drafts()->savedDraftsRevision()};
        });
        const std::shared_ptr<DraftReadinessStoreReads> reads = start.store->draftReadinessStoreReads(job);
        // Where the next hop goes on in `ids`: only the hops, on the UI thread, touch it.
        std::size_t next = 0;
        // One copying hop waits at a time. The UI thread runs every call queued
        // before it turns to its posted events in that one turn, so a hop from
        // each thread at once made a stretch of one budget per thread (30 ms at
        // 20,000 drafts on fifteen cores); one at a time, each turn copies for
        // one budget and the window goes on between them.
        std::mutex copying;
        const std::size_t threads = parallel::workerCount((ids.size() + draftsPerThreadAtLeast - 1) /
                                                          draftsPerThreadAtLeast);
        std::vector<std::vector<Judged>> judged(threads);
        parallel::forEachIndex(
            threads, threads,
            [&](std::size_t thread) {
                const DraftReadinessEvaluator::Dependencies bundle = AppStore::draftReadinessEvaluatorDependencies(
                    reads);
                for (;;) {
                    job.token().throwIfCancelled();
                    std::vector<Copied> part = [&] {
                        const std::lock_guard lock(copying);
                        return onObserver([&](WorkspaceChangeObserver& on) {
                            const bool copiedAll = next >= ids.size();
                            std::vector<Copied> copied = copy(on, ids, next);
                            if (!copiedAll && next >= ids.size() && on.savedDraftPassCopied_)
                                QTimer::singleShot(0, &on, on.savedDraftPassCopied_);
                            return copied;
                        });
                    }();
                    if (part.empty()) return;
                    for (Copied& draft : part) {
                        judged[thread].push_back(
                            {.id = draft.id,
                             .revision = draft.revision,
                             .readiness = AppStore::listingReadinessInMarketplace(
                                 savedDraftListReadinessRequest(draft.snapshot, draft.images,
                                                                draft.legacyShippingDetails, start.environment),
                                 start.marketplace, bundle)});
                    }
                }
            },
            &job.token());
        Answers answers;
        answers.savedDraftsRevision = start.savedDraftsRevision;
        answers.revisions.reserve(ids.size());
        for (auto& part : judged) {
            for (Judged& answer : part) {
                answers.revisions.emplace(answer.id, answer.revision);
                answers.readiness.emplace(answer.id, std::move(answer.readiness));
            }
        }
        return answers;
    }

    /// On the UI thread: the answers whose draft is still as copied are
    /// taken, every other draft is judged here (or, if many changed
    /// meanwhile, on workers again), and the list is made with them and
    /// with the selection that follows it, in one change.
    static void deliver(WorkspaceChangeObserver& observer, std::uint64_t pass, Answers answers)
    {
        // A turn of its own, so it keeps to the rule that handlers never run inside one another.
        if (observer.draining_) {
            QTimer::singleShot(0, &observer, [&observer, pass, answers = std::move(answers)]() mutable {
                deliver(observer, pass, std::move(answers));
            });
            return;
        }
        // A pass stopped since (what readiness reads changed) says nothing of the drafts now.
        if (!observer.savedDraftJudgingPass_ || observer.savedDraftJudgingPass_->number != pass) return;
        observer.savedDraftJudgingPass_.reset();
        if (observer.savedDraftsUnchangedSincePass(answers)) {
            // Every answer is of its draft as it stands, but where the seller
            // began to edit meanwhile: the few working copies say where, with
            // no look at each of thousands of answers in this turn.
            const DraftsViewState& state = observer.viewState_.draftsState();
            const auto dropEdited = [&answers](const auto& edits) {
                for (const auto& edit : edits) {
                    answers.revisions.erase(edit.first);
                    answers.readiness.erase(edit.first);
                }
            };
            dropEdited(state.savedDraftSnapshotEditsByID);
            dropEdited(state.savedDraftImageEditsByID);
            dropEdited(state.savedDraftLegacyShippingDetailsEditsByID);
        } else {
            const DraftStore& draftStore = *observer.store_.drafts();
            for (auto answer = answers.revisions.begin(); answer != answers.revisions.end();) {
                const bool current = answer->second != 0 &&
                                     answer->second == draftStore.savedDraftRevision(answer->first) &&
                                     !observer.hasSavedDraftWorkingCopies(answer->first);
                if (current) {
                    ++answer;
                    continue;
                }
                answers.readiness.erase(answer->first);
                answer = answers.revisions.erase(answer);
            }
        }
        {
            const WorkspaceObserverDrainScope scope(observer.draining_);
            observer.viewState_.holdingDraftsStateAnnouncement([&] {
                if (observer.listSavedDraftsWithAnswers(std::move(answers))) observer.syncSavedDraftListPresentation();
            });
        }
        observer.drain();
    }

    /// The pass failed on its worker: the drafts are judged here.
    static void failed(WorkspaceChangeObserver& observer, std::uint64_t pass)
    {
        if (!observer.savedDraftJudgingPass_ || observer.savedDraftJudgingPass_->number != pass) return;
        observer.judgeNextPassHere_ = true;
        deliver(observer, pass, Answers{});
    }
};

void WorkspaceChangeObserver::startSavedDraftJudgingPass(std::vector<Uuid> ids)
{
    viewState_.updateDraftsState([](DraftsViewState& state) { state.savedDraftListAwaitsReadiness = true; });
    const QPointer<WorkspaceChangeObserver> self(this);
    using Work = SavedDraftJudgingWork;
    const std::uint64_t pass = ++savedDraftJudgingPasses_;
    const CancellationToken token = store_.jobs().startReplacing(
        "WorkspaceChangeObserver.savedDraftReadiness",
        [self, ids = std::move(ids)](const AsyncJobs::Context& job) { return Work::run(job, self, ids); },
        [self, pass](Work::Answers answers) {
            if (self) Work::deliver(*self, pass, std::move(answers));
        },
        [self, pass](const std::exception_ptr&) {
            if (self) Work::failed(*self, pass);
        });
    savedDraftJudgingPass_ = SavedDraftJudgingPass{.token = token, .number = pass};
}

bool WorkspaceChangeObserver::listSavedDraftsWithAnswers(SavedDraftPassAnswers answers)
{
    // The map the pass made, taken whole; the drafts it holds no answer for are
    // few: the ones edited or changed meanwhile, and those whose answer holds.
    const DraftStore& draftStore = *store_.drafts();
    // An answer for each draft of a store unchanged since: none is left to judge or keep.
    const bool everyDraftAnswered = savedDraftsUnchangedSincePass(answers) &&
                                    answers.revisions.size() == draftStore.savedDraftIndexByID().size();
    std::map<Uuid, SavedDraftListingReadiness> next = std::move(answers.readiness);
    const std::map<Uuid, SavedDraftListingReadiness>& listed = *viewState_.draftsState().savedDraftReadinessByID;
    std::vector<const SavedListingDraft*> toJudge;
    std::size_t changedMeanwhile = 0;
    for (const SavedListingDraft& draft :
         everyDraftAnswered ? std::span<const SavedListingDraft>() : std::span(draftStore.savedDrafts())) {
        if (answers.revisions.contains(draft.id)) continue;
        if (!hasSavedDraftWorkingCopies(draft.id) && savedDraftReadinessHolds(draft)) {
            next.emplace(draft.id, listed.at(draft.id));
            continue;
        }
        if (!hasSavedDraftWorkingCopies(draft.id)) ++changedMeanwhile;
        toJudge.push_back(&draft);
    }
    if (changedMeanwhile >= savedDraftsJudgedOnWorkersFrom_ && !judgeNextPassHere_) {
        // So much changed meanwhile that the list waits for another pass, over every draft.
        refreshSavedDraftListData(std::nullopt, true);
        return false;
    }
    judgeNextPassHere_ = false;
    unjudgedSavedDraftIDs_.clear();
    if (savedDraftReadinessRevisions_.empty()) {
        savedDraftReadinessRevisions_ = std::move(answers.revisions);
    } else {
        for (const auto& [id, revision] : answers.revisions)
            savedDraftReadinessRevisions_.insert_or_assign(id, revision);
    }
    if (!toJudge.empty()) {
        const DraftReadinessEvaluator::Dependencies bundle = store_.draftReadinessEvaluatorDependencies();
        for (const SavedListingDraft* draft : toJudge)
            next.insert_or_assign(draft->id, judgeSavedDraftForList(*draft, bundle));
    }
    listSavedDrafts(SharedCache(std::move(next)), std::nullopt, true, std::nullopt);
    return true;
}

bool WorkspaceChangeObserver::savedDraftsUnchangedSincePass(const SavedDraftPassAnswers& answers) const
{
    // The store counts every change of its saved drafts (each one's revision
    // with it); 0 is a store that counted none, which proves nothing.
    return answers.savedDraftsRevision != 0 && answers.savedDraftsRevision == store_.drafts()->savedDraftsRevision();
}

SavedDraftListingReadiness WorkspaceChangeObserver::liveSavedDraftReadiness(const SavedListingDraft& draft) const
{
    return judgeSavedDraft(draft, store_.draftReadinessEvaluatorDependencies());
}

} // namespace quendral
