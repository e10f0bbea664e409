#pragma once
// Keeps the main view's derived state in step with the store and with the
// view's own state. It watches a fixed list of values (the store's running
// flag, rows, run results, saved and published drafts, profile and account
// data; the view's working copies, list controls and busy flags), keeps what
// each one held last, and when one differs runs that watcher's handler:
// pruning selections and id-keyed maps to the ids that still exist, moving
// the expanded row, ending a post-run session that has nothing left to tick,
// and recomputing the saved drafts list's readiness and filtered list.
//
// Handlers never run inside one another: a change a handler makes is noticed
// and handled after it returns, watcher by watcher in the order below, each
// reading the state as it then stands. A keystroke in a saved draft's editor
// judges the readiness of that draft alone, and filters the list again only
// when that answer changed and the list's filter or sort looks at readiness.
// Saved drafts changed in bulk (a mass update, another workspace) are judged
// over several turns of the event loop, a budget of work per turn, so that
// the seller never waits on them; until judged, a draft keeps its last answer.
// A pass over every draft (the view's appearance, a change of the profile or
// of the account data) judges on workers when it has many drafts to judge,
// each copied in short hops to the UI thread; the list waits for it and takes
// every answer with the list they make in one change. An answer judged from a
// draft's stored values holds while the store's revision of that draft does,
// so a pass judges only the drafts that changed since.

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/MainViewState/SharedCache.h"
#include "QuendralWorkflowCore/DraftLists/DraftPaneModels.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/WorkspaceSync/WorkspaceChangeRules.h"

namespace quendral {

class AppStore;
class MainViewState;

class WorkspaceChangeObserver : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The main view owns its change observation.")

public:
    /// The watched values, in the order their watchers are attached.
    enum class Watcher {
        isRunningRows,
        rows,
        rowRunResults,
        savedDrafts,
        savedDraftSnapshotEdits,
        savedDraftImageEdits,
        savedDraftLegacyShippingEdits,
        publishedDrafts,
        savedDraftsControls,
        publishedDraftsControls,
        profile,
        ebayAccountData,
        storedCategoryMetadata,
        isSavingSelectedDrafts,
        isPublishingSelectedDrafts,
        uploadingPostRunRowCount,
        changingPostRunCategoryRowCount,
    };

    /// What other screens of the main window do for these handlers; an empty
    /// member does nothing.
    struct Hooks {
        /// Rebuilds the draft queue's cards.
        std::function<void()> refreshPostRunListingEntries;
        /// Prepares the draft pool after a Draft Builder run.
        std::function<void()> beginPostRunDraftPoolHydration;
        /// Returns the window to the main screen, as the confirmed reset does.
        std::function<void()> resetWorkspaceToMainScreen;
        /// Prunes the row-keyed draft buffers to the store's rows.
        std::function<void()> syncListingDrafts;
        /// Prunes the draft-keyed buffers to these saved drafts (and the shared ones to the rows too).
        std::function<void(const std::set<Uuid>& validDraftIDs)> syncSavedDraftEditBuffers;
        /// The published history's records as listed, in order, from the list's own
        /// cached order; empty member: filtered here from the store.
        std::function<std::vector<Uuid>()> filteredPublishedDraftIDs;
    };

    /// Takes what every watched value holds now; only later changes run handlers.
    WorkspaceChangeObserver(MainViewState& viewState, AppStore& store, QObject* parent = nullptr);
    /// Stops a pass judging on workers.
    ~WorkspaceChangeObserver() override;

    Hooks& hooks() { return hooks_; }

    /// The view came on screen: the saved drafts list is built, the queue's
    /// cards refreshed in collapse mode, the list's selections brought in line.
    Q_INVOKABLE void viewAppeared();
    /// The published history's list came on screen: its selection and marks
    /// are brought in line with what it lists.
    void publishedDraftsListAppeared();
    /// The saved drafts list came on screen: its selection and marks are
    /// brought in line with what it lists (nothing is judged or filtered).
    void savedDraftsListAppeared();
    /// The saved drafts list's search, filters or sort moved: the list is
    /// made and the selection follows it now, not once the change is told.
    void savedDraftListControlsChanged();
    /// A saved draft's readiness as currently edited (its working copies over
    /// the stored values), judged now by the rule the list's cache keeps.
    SavedDraftListingReadiness liveSavedDraftReadiness(const SavedListingDraft& draft) const;

    /// How many changed saved drafts a turn of the event loop judges at least,
    /// and for how long it goes on; the others wait for the next turns.
    void setSavedDraftJudgingPace(std::size_t draftsPerTurnAtLeast, std::chrono::microseconds turnBudget);
    /// From how many drafts to judge a pass over every draft judges on
    /// workers; fewer are judged at once, on this thread.
    void setSavedDraftsJudgedOnWorkersFrom(std::size_t drafts);
    /// Runs on this thread, in a turn of its own, once a pass on workers has
    /// copied its last draft and before its answers are taken; for tests.
    void setSavedDraftPassCopiedHook(std::function<void()> hook) { savedDraftPassCopied_ = std::move(hook); }
    /// How many drafts have a place among the kept search texts, made or not; for tests.
    std::size_t savedDraftSearchTextPlaces() const { return savedDraftSearchTexts_.size(); }
    /// How many saved drafts' search texts a turn makes once the list has appeared; for tests.
    void setSavedDraftSearchTextsPerTurn(std::size_t texts)
    {
        savedDraftSearchTextsPerTurn_ = std::max<std::size_t>(texts, 1);
    }
    /// True while search texts the list's appearance asked for wait for a turn.
    bool hasSavedDraftSearchTextsToMake() const { return savedDraftSearchTextsToMake_.has_value(); }
    /// True while changed saved drafts wait to be judged, here or on workers.
    bool hasUnjudgedSavedDrafts() const
    {
        return !unjudgedSavedDraftIDs_.empty() || savedDraftJudgingPass_.has_value();
    }

    /// The watchers whose handler ran, oldest first; for tests.
    const std::vector<Watcher>& handledWatchers() const { return handledWatchers_; }
    void clearHandledWatchers() { handledWatchers_.clear(); }

    // Post-run session (also called from outside the watchers).
    void cancelPostRunDraftPoolHydration();

private:
    void notice(std::initializer_list<Watcher> watchers);
    void drain();
    /// Compares the watched value with the one kept; keeps the new one and
    /// answers true when they differ.
    bool takeChange(Watcher watcher);
    bool takeSavedDraftsChange();
    void handle(Watcher watcher);

    // The handlers' steps.
    void presentCompletedRunWorkspace();
    void syncExpandedRowSelection();
    void syncListingDrafts();
    void syncDraftRowSelection();
    void markDraftPool();
    void endPostRunSessionWhenDone();
    void activatePostRunCollapseMode(RunPresetID finishedPreset);
    void refreshPostRunListingEntries();

    void syncSavedDraftState();
    void syncSavedDraftEditBuffers(const std::set<Uuid>& validDraftIDs);
    void syncSavedDraftListPresentation();
    void syncPublishedDraftState();
    void syncPublishedDraftListPresentation();
    /// Judges the readiness of the drafts `readinessIDs` names (all when
    /// none; nothing when an empty set), taking the answers `judged` holds,
    /// and filters the list again when `refilter` says so or a readiness
    /// answer the list depends on changed. True when it filtered the list.
    /// `changedAlone` names the one draft the store changed in place since
    /// the list was last filtered, when that is all it changed.
    bool refreshSavedDraftListData(const std::optional<std::set<Uuid>>& readinessIDs, bool refilter,
                                   const std::map<Uuid, SavedDraftListingReadiness>& judged = {},
                                   const std::optional<Uuid>& changedAlone = std::nullopt);
    /// Its second half: filters the list again where it must, and sets the
    /// readiness (when given) and the list in one change. True when it filtered.
    bool listSavedDrafts(std::optional<SharedCache<std::map<Uuid, SavedDraftListingReadiness>>> nextReadiness,
                         const std::optional<std::set<Uuid>>& readinessIDs, bool refilter,
                         const std::optional<Uuid>& changedAlone);
    /// The filtered list with only `changedID` placed again, when the list
    /// held is the one filtered last and the controls can place one draft
    /// alone; none otherwise.
    std::optional<std::vector<Uuid>> savedDraftListWithOnlyChanged(
        const Uuid& changedID, const std::map<Uuid, SavedDraftListingReadiness>& readiness) const;
    /// The store places of the filtered list made last, narrowed to the
    /// search typed since, when nothing else it was made from has changed and
    /// the search can only drop drafts from it; none otherwise.
    std::optional<std::vector<std::size_t>> savedDraftListNarrowedBySearch();
    /// Judges the changed saved drafts that wait, as many as this turn's
    /// budget allows, and has the next turn go on with the others. True when
    /// it filtered the list.
    bool judgeWaitingSavedDrafts(bool refilter, const std::optional<Uuid>& changedAlone = std::nullopt);
    void judgeWaitingSavedDraftsInTurn();
    SavedDraftListingReadiness judgeSavedDraft(const SavedListingDraft& draft,
                                               const DraftReadinessEvaluator::Dependencies& bundle) const;
    /// `judgeSavedDraft`, noting whether the answer holds while the draft's
    /// revision does (it was judged from the stored values).
    SavedDraftListingReadiness judgeSavedDraftForList(const SavedListingDraft& draft,
                                                      const DraftReadinessEvaluator::Dependencies& bundle);
    bool hasSavedDraftWorkingCopies(const Uuid& id) const;
    /// The list holds the draft's answer judged from its stored values at the
    /// store's current revision of it.
    bool savedDraftReadinessHolds(const SavedListingDraft& draft) const;
    /// What readiness reads beside the drafts changed: no answer holds any
    /// more, and a pass under way is stopped.
    void forgetSavedDraftReadiness();
    /// Judges again the drafts in the categories whose metadata the store
    /// just took, each answer having been made without it.
    void judgeSavedDraftsInStoredCategories();
    /// A pass over many drafts on workers: its copying, judging and delivery.
    struct SavedDraftJudgingWork;
    /// What a pass hands the UI thread: each answer, and the store's revision
    /// of the draft it was judged at, made into the list's own kinds of map on
    /// the worker, so that the UI thread only drops what changed since.
    struct SavedDraftPassAnswers {
        std::map<Uuid, SavedDraftListingReadiness> readiness;
        std::unordered_map<Uuid, std::uint64_t> revisions;
        /// The store's revision of its saved drafts when the pass began: while
        /// it is the store's still, no draft has changed since, and only the
        /// drafts the seller began to edit meanwhile need a look.
        std::uint64_t savedDraftsRevision = 0;
    };
    /// Whether no saved draft has changed since the pass that gave `answers` began.
    bool savedDraftsUnchangedSincePass(const SavedDraftPassAnswers& answers) const;
    void startSavedDraftJudgingPass(std::vector<Uuid> ids);
    /// The pass's answers that still hold, taken as the readiness map, with
    /// the other drafts judged here, and the list made with them; false when
    /// so much changed meanwhile that another pass went to workers.
    bool listSavedDraftsWithAnswers(SavedDraftPassAnswers answers);
    /// Each draft's search text, in store order; the views point into
    /// `savedDraftSearchTexts_` and hold until the next call.
    std::vector<std::string_view> savedDraftSearchTexts(const std::vector<SavedListingDraft>& drafts);
    /// The places of `savedDraftSearchTexts_` whose text is to be made, each with the revision it is made at.
    struct StaleSavedDraftSearchTexts {
        std::vector<std::size_t> places;
        std::vector<std::uint64_t> revisions;
    };
    /// Whether every kept text holds for `drafts` as the store now has them.
    bool savedDraftSearchTextsCurrent(const std::vector<SavedListingDraft>& drafts) const;
    /// Keeps each text where it still holds, in the drafts' order, and names the places left to make.
    StaleSavedDraftSearchTexts staleSavedDraftSearchTexts(const std::vector<SavedListingDraft>& drafts);
    /// The store's count of changes to the draft at `position` of `drafts`, from the fingerprint where it holds.
    std::uint64_t savedDraftRevisionAt(const std::vector<SavedListingDraft>& drafts, std::size_t position) const;
    /// Makes the texts of `stale`'s places from `begin` to `end`.
    void makeSavedDraftSearchTexts(const std::vector<SavedListingDraft>& drafts,
                                   const StaleSavedDraftSearchTexts& stale, std::size_t begin, std::size_t end);
    /// One turn's share of the texts the list's appearance asked for; the next turn goes on.
    void makeSavedDraftSearchTextsInTurns();

    bool canEndTransientPostRunSession() const;
    bool shouldShowPostRunListingWorkspace() const;
    RunPresetID selectedWorkflowPresetID() const;
    std::vector<Uuid> postRunDisplayRowIDs() const;
    std::vector<Uuid> draftPoolSelectableRowIDs() const;
    WorkspaceChangeRules::SavedDraftsFingerprint savedDraftsFingerprint() const;

    MainViewState& viewState_;
    AppStore& store_;
    Hooks hooks_;

    std::deque<Watcher> pending_;
    bool draining_ = false;
    std::vector<Watcher> handledWatchers_;

    // What each watched value held when its watcher last looked.
    bool isRunningRows_ = false;
    std::vector<ImageRow> rows_;
    std::map<Uuid, RowRunResult> rowRunResults_;
    WorkspaceChangeRules::SavedDraftsFingerprint savedDrafts_;
    /// The list's revision when `savedDrafts_` was taken.
    std::optional<std::uint64_t> savedDraftsFingerprintRevision_;
    std::map<Uuid, ListingEditorSnapshot> snapshotEdits_;
    std::map<Uuid, std::vector<SavedDraftImage>> imageEdits_;
    std::map<Uuid, TradingShippingDetailsSnapshot> legacyShippingEdits_;
    std::uint64_t publishedDraftsRevision_ = 0;
    std::string savedDraftsControlKey_;
    /// The filtered list this observer made last, with the controls and the
    /// readiness it was made from: a save of one draft places that draft
    /// again in it instead of filtering and sorting every draft.
    struct FilteredSavedDraftList {
        SharedCache<std::vector<Uuid>> shown;
        std::string controlKey;
        SharedCache<std::map<Uuid, SavedDraftListingReadiness>> readiness;
        SavedDraftsPaneState controls;
        /// Where each listed draft lay in the store, when the pass knew it.
        std::optional<std::vector<std::size_t>> positions;
        /// The store's count of changes to the saved drafts at the time.
        std::uint64_t savedDraftsRevision = 0;
    };
    std::optional<FilteredSavedDraftList> lastFilteredSavedDrafts_;
    /// A saved draft's search text, kept while the store's revision of the
    /// draft holds: a keystroke in the list's search reads 5,000 of them.
    struct KeptSavedDraftSearchText {
        Uuid id{};
        std::uint64_t revision = 0;
        std::string text;
    };
    /// In store order, so a keystroke reads them in one pass with the
    /// revisions in `savedDrafts_` rather than looking each draft up.
    std::vector<KeptSavedDraftSearchText> savedDraftSearchTexts_;
    /// The store's count of changes to the saved drafts when every kept text
    /// was last brought up to date: while it holds, a keystroke reads them
    /// without looking at a draft.
    std::uint64_t savedDraftSearchTextsRevision_ = 0;
    /// The texts the list's appearance asked for and no turn has made yet, at the store's count of changes
    /// they were placed at.
    struct SavedDraftSearchTextsToMake {
        StaleSavedDraftSearchTexts stale;
        std::size_t next = 0;
        std::uint64_t storeRevision = 0;
        /// Nothing was kept when the list appeared: each turn adds its share
        /// of places and texts after the last, in store order, in place of
        /// `stale`, whose making is a pass over every draft.
        bool appending = false;
    };
    std::optional<SavedDraftSearchTextsToMake> savedDraftSearchTextsToMake_;
    bool savedDraftSearchTextsTurnQueued_ = false;
    /// A share is made on this thread alone, in a fraction of a millisecond:
    /// shares of thousands, meant for every core, were made mostly here on a
    /// busy machine, and a turn of them that fell beside the first show's
    /// work made its longest stretch grow with the drafts.
    std::size_t savedDraftSearchTextsPerTurn_ = 250;
    std::string publishedDraftsControlKey_;
    UserProfile profile_;
    std::map<EbayEnvironment, EbayAccountDataSnapshot> ebayAccountData_;
    bool isSavingSelectedDrafts_ = false;
    bool isPublishingSelectedDrafts_ = false;
    std::size_t uploadingPostRunRowCount_ = 0;
    std::size_t changingPostRunCategoryRowCount_ = 0;

    // Changed saved drafts not judged yet, and the pace at which they are:
    // short turns, since the store's write of the same drafts is prepared in
    // turns of its own and both may fall between two frames.
    std::set<Uuid> unjudgedSavedDraftIDs_;
    /// The store's revision of each draft whose listed answer was judged from
    /// its stored values, as it was then.
    std::unordered_map<Uuid, std::uint64_t> savedDraftReadinessRevisions_;
    /// The pass judging on workers, while it runs; its answers count only
    /// while it is the one running.
    struct SavedDraftJudgingPass {
        CancellationToken token;
        std::uint64_t number = 0;
    };
    std::optional<SavedDraftJudgingPass> savedDraftJudgingPass_;
    std::uint64_t savedDraftJudgingPasses_ = 0;
    std::size_t savedDraftsJudgedOnWorkersFrom_ = 64;
    /// A pass on workers failed: the next one is judged here.
    bool judgeNextPassHere_ = false;
    std::function<void()> savedDraftPassCopied_;
    bool savedDraftJudgingTurnQueued_ = false;
    std::size_t savedDraftsJudgedPerTurnAtLeast_ = 16;
    std::chrono::microseconds savedDraftJudgingTurnBudget_{3000};

    // What the last change of a watched value touched, for its handler.
    WorkspaceChangeRules::SavedDraftsChange lastSavedDraftsChange_;
    /// The one draft that change touched, when the others kept their place.
    std::optional<Uuid> lastSavedDraftChangedAlone_;
    /// The ids of the saved drafts the watcher last looked at, made again
    /// only when a change added, removed or moved one.
    std::set<Uuid> validSavedDraftIDs_;
    std::set<Uuid> lastEditedDraftIDs_;
    /// Categories whose metadata the store took since their watcher last
    /// looked, and the ones it took then.
    std::set<std::string> storedCategoryIDs_;
    std::set<std::string> lastStoredCategoryIDs_;
};

} // namespace quendral
