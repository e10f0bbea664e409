/*
 * Tests the two halves of publishing drafts: working out what a confirmation shows, then carrying
 * out a confirmed context. FakeDrafts answers the lookups from an in-memory table, so the first
 * tests can compare the counted drafts and the message text with known inputs. FakeRoads replaces
 * the publishing calls with functions that log their name and an argument, so the execution tests
 * compare whole call sequences. Both fakes hand out callbacks that point back into themselves, so
 * a fake has to outlive the dependencies taken from it.
 */
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishConfirmationCoordinator.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftPublishExecutionCoordinator.h"

namespace quendral {
namespace {

namespace Confirmation = DraftPublishConfirmationCoordinator;
using Calls = std::vector<std::string>;

// The parse results are dereferenced unchecked during static initialisation, so these literals
// must stay well-formed.
const Uuid draftA = *Uuid::parse("00000000-0000-4000-8000-00000000000A");
const Uuid draftB = *Uuid::parse("00000000-0000-4000-8000-00000000000B");
const Uuid draftC = *Uuid::parse("00000000-0000-4000-8000-00000000000C");

// The title is the only field set; it works as a marker that shows in a call log which snapshot
// was passed along.
ListingEditorSnapshot snapshotTitled(const std::string& title)
{
    ListingEditorSnapshot snapshot;
    snapshot.title = title;
    return snapshot;
}

/// Drafts that exist, with their readiness issue counts; busy ones apart.
struct FakeDrafts {
    // A key means the draft exists; its value is the number of readiness issues, with 0 meaning
    // ready.
    std::map<Uuid, int> issueCountByDraft;
    // Being listed here does not make a draft exist, so a draft that should be found and busy
    // needs an entry in the map as well.
    std::set<Uuid> busy;
    // Snapshot titles in the order readiness was asked for; since the titles are id texts, this
    // tells which drafts were checked.
    Calls readinessAsked;

    // The lambdas read the fake's members when called, not when built, so later changes to the
    // maps are seen.
    Confirmation::SavedDependencies saved()
    {
        return {.isBusy = [this](const Uuid& id) { return busy.count(id) > 0; },
                .liveState = [this](const Uuid& id) -> std::optional<SavedDraftBulkPublishLiveState> {
                    // An empty result plays the part of a draft that was chosen but has since
                    // disappeared.
                    if (!issueCountByDraft.count(id)) return std::nullopt;
                    return SavedDraftBulkPublishLiveState{.draftID = id, .snapshot = snapshotTitled(id.uuidString())};
                },
                .savedDraftListingReadiness = readiness()};
    }

    Confirmation::PostRunDependencies postRun()
    {
        return {.isBusy = [this](const Uuid& id) { return busy.count(id) > 0; },
                .preparedRow = [this](const Uuid& id) -> std::optional<PostRunDraftBulkPublishPreparedRow> {
                    if (!issueCountByDraft.count(id)) return std::nullopt;
                    return PostRunDraftBulkPublishPreparedRow{.rowID = id, .snapshot = snapshotTitled(id.uuidString())};
                },
                .savedDraftListingReadiness = readiness()};
    }

    std::function<SavedDraftListingReadiness(const Uuid&, const ListingEditorSnapshot&,
                                             const std::vector<SavedDraftImage>&)>
    readiness()
    {
        return [this](const Uuid& id, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>&) {
            readinessAsked.push_back(snapshot.title);
            // Parentheses matter here: they select the count constructor, so a count of 2 gives
            // two "issue" strings. The at() call throws for an id without an entry, so asking
            // about a nonexistent draft cannot pass unnoticed.
            return SavedDraftListingReadiness{.issues = std::vector<std::string>(issueCountByDraft.at(id), "issue")};
        };
    }
};

TEST(DraftPublishConfirmation, CountsReadyBlockedAndBusyDraftsThatStillExist)
{
    // draftC has an issue and is busy at once, which pins down that busy wins over blocked.
    FakeDrafts drafts{.issueCountByDraft = {{draftA, 0}, {draftB, 2}, {draftC, 1}}, .busy = {draftC}};
    const auto scope = DraftPublishConfirmationScope::savedDraftBulk({draftA, draftB, draftC});
    // Has no entry in the fake, so four ids are passed in but only three are counted.
    const Uuid vanished = Uuid::random();

    const auto context = Confirmation::savedDraftConfirmationContext(
        {.draftIDs = {draftA, vanished, draftB, draftC}, .scope = scope}, drafts.saved());

    ASSERT_TRUE(context);
    EXPECT_EQ(context->counts,
              (DraftPublishConfirmationCounts{.totalCount = 3, .readyCount = 1, .blockedCount = 1, .busyCount = 1}));
    // The scope comes back as it was given; it is not rebuilt from the draft ids that were looked
    // up.
    EXPECT_EQ(context->scope.ids, scope.ids);
    // A busy draft is counted busy without its readiness being asked.
    EXPECT_EQ(drafts.readinessAsked, (Calls{draftA.uuidString(), draftB.uuidString()}));

    // A second call with equal input must yield a new context id but the same counts. It comes
    // after the readiness check because it adds to the same log.
    const auto again = Confirmation::savedDraftConfirmationContext(
        {.draftIDs = {draftA, vanished, draftB, draftC}, .scope = scope}, drafts.saved());
    EXPECT_NE(again->id, context->id);
    EXPECT_EQ(again->counts, context->counts);
}

TEST(DraftPublishConfirmation, NothingToConfirmWhenNoChosenDraftExists)
{
    // draftA exists but is never chosen, so the empty results below depend on the chosen ids, not
    // on an empty store.
    FakeDrafts drafts{.issueCountByDraft = {{draftA, 0}}};
    EXPECT_FALSE(Confirmation::savedDraftConfirmationContext(
        {.draftIDs = {}, .scope = DraftPublishConfirmationScope::savedDraftBulk({})}, drafts.saved()));
    EXPECT_FALSE(Confirmation::savedDraftConfirmationContext(
        {.draftIDs = {draftB, draftC}, .scope = DraftPublishConfirmationScope::savedDraftBulk({draftB, draftC})},
        drafts.saved()));
    EXPECT_FALSE(Confirmation::postRunDraftConfirmationContext(
        {.rowIDs = {draftB}, .scope = DraftPublishConfirmationScope::postRunDraft(draftB)}, drafts.postRun()));
}

TEST(DraftPublishConfirmation, CountsRowsOfTheLastRunTheSameWay)
{
    // draftC's three issues make one blocked draft: the counts are of drafts, not of issues.
    FakeDrafts drafts{.issueCountByDraft = {{draftA, 0}, {draftB, 0}, {draftC, 3}}, .busy = {draftA}};
    // The scope names only draftA while three rows are passed, so a total of 3 shows that the
    // counts follow rowIDs.
    const auto context = Confirmation::postRunDraftConfirmationContext(
        {.rowIDs = {draftA, draftB, draftC}, .scope = DraftPublishConfirmationScope::postRunDraftBulk({draftA})},
        drafts.postRun());
    ASSERT_TRUE(context);
    EXPECT_EQ(context->counts,
              (DraftPublishConfirmationCounts{.totalCount = 3, .readyCount = 1, .blockedCount = 1, .busyCount = 1}));
    EXPECT_EQ(context->scope.kind, DraftPublishConfirmationScope::Kind::postRunDraftBulk);
}

TEST(DraftPublishConfirmation, MessageNamesReadyThenBlockedThenBusyDrafts)
{
    struct Case {
        int ready, blocked, busy;
        std::string message;
    };
    // The ready sentence appears even for 0, while the blocked and busy sentences appear only when
    // their count is above 0. The singular wording is used for exactly 1, so 0 takes the plural.
    const std::vector<Case> cases = {
        {1, 0, 0, "1 draft will be published."},
        {2, 0, 0, "2 drafts will be published."},
        {0, 0, 2, "0 drafts will be published. 2 drafts are currently busy and will be skipped."},
        {0, 0, 1, "0 drafts will be published. 1 draft is currently busy and will be skipped."},
        {1, 1, 0, "1 draft will be published. 1 draft will not publish because of draft errors."},
        {2, 2, 1,
         "2 drafts will be published. 2 drafts will not publish because of draft errors. "
         "1 draft is currently busy and will be skipped."},
    };
    for (const Case& c : cases) {
        // The total is the sum of the three groups, as in a real context; {2, 2, 1} gives 5. The
        // scope's ids stay empty although the counts do not, so the expected text rests on the
        // counts alone.
        const DraftPublishConfirmationContext context(DraftPublishConfirmationScope::savedDraftBulk({}),
                                                      {.totalCount = c.ready + c.blocked + c.busy,
                                                       .readyCount = c.ready,
                                                       .blockedCount = c.blocked,
                                                       .busyCount = c.busy});
        EXPECT_EQ(Confirmation::confirmationMessage(context), c.message);
    }
}

// ---------------------------------------------------------------------------
// Execution: one confirmed context goes down exactly one road.

struct FakeRoads {
    Calls calls;
    // Clearing either flag makes the matching lookup return nothing, after the lookup itself has
    // been logged.
    bool savedDraftExists = true;
    bool rowHasSnapshot = true;

    DraftPublishExecutionCoordinator::Dependencies dependencies()
    {
        return {
            .savedDraftLiveState = [this](const Uuid&) -> std::optional<SavedDraftSinglePublishLiveState> {
                calls.push_back("savedDraftLiveState");
                if (!savedDraftExists) return std::nullopt;
                return SavedDraftSinglePublishLiveState{.snapshot = snapshotTitled("live"), .displayName = "Live"};
            },
            .postRunSnapshotForPublish = [this](const Uuid&) -> std::optional<ListingEditorSnapshot> {
                calls.push_back("postRunSnapshotForPublish");
                if (!rowHasSnapshot) return std::nullopt;
                return snapshotTitled("row");
            },
            .uploadSavedDraft =
                [this](const Uuid& id, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>&) {
                    calls.push_back("uploadSavedDraft " + snapshot.title);
                    // A failed upload reports itself; execute goes on quietly.
                    return DraftPublishOutcome::failed(std::make_exception_ptr(std::runtime_error("eBay said no")));
                },
            .uploadPostRunDraft =
                [this](const Uuid&, const ListingEditorSnapshot& snapshot) {
                    calls.push_back("uploadPostRunDraft " + snapshot.title);
                    return DraftPublishOutcome::notStarted();
                },
            .publishSavedDrafts =
                [this](const std::vector<Uuid>& ids) {
                    // Logs only how many ids arrived; their order is checked by a separate test
                    // below.
                    calls.push_back("publishSavedDrafts " + std::to_string(ids.size()));
                },
            .publishPostRunDrafts =
                [this](const std::vector<Uuid>& ids) {
                    calls.push_back("publishPostRunDrafts " + std::to_string(ids.size()));
                },
        };
    }
};

TEST(DraftPublishExecution, DispatchesEachScopeToItsRoad)
{
    // The fake is taken by value, so each run starts with an empty log. The callbacks point at
    // this local copy, which is why the log is read from it after execute returns.
    const auto run = [](FakeRoads roads, DraftPublishConfirmationScope scope) {
        // The same total of 1 is used for every scope, even one with three ids, so the expected
        // road depends on the scope and not on the counts.
        DraftPublishExecutionCoordinator::execute(DraftPublishConfirmationContext(scope, {.totalCount = 1}),
                                                  roads.dependencies());
        return roads.calls;
    };
    EXPECT_EQ(run({}, DraftPublishConfirmationScope::savedDraft(draftA)),
              (Calls{"savedDraftLiveState", "uploadSavedDraft live"}));
    // When the lookup finds nothing, the log ends there: no upload is attempted.
    EXPECT_EQ(run({.savedDraftExists = false}, DraftPublishConfirmationScope::savedDraft(draftA)),
              (Calls{"savedDraftLiveState"}));
    EXPECT_EQ(run({}, DraftPublishConfirmationScope::postRunDraft(draftA)),
              (Calls{"postRunSnapshotForPublish", "uploadPostRunDraft row"}));
    EXPECT_EQ(run({.rowHasSnapshot = false}, DraftPublishConfirmationScope::postRunDraft(draftA)),
              (Calls{"postRunSnapshotForPublish"}));
    // Every chosen id goes to the bulk road, also those counted blocked or busy.
    EXPECT_EQ(run({}, DraftPublishConfirmationScope::savedDraftBulk({draftA, draftB, draftC})),
              (Calls{"publishSavedDrafts 3"}));
    EXPECT_EQ(run({}, DraftPublishConfirmationScope::postRunDraftBulk({draftA, draftB})),
              (Calls{"publishPostRunDrafts 2"}));
}

TEST(DraftPublishExecution, BulkRoadGetsTheIdsInTheirOrder)
{
    std::vector<Uuid> received;
    FakeRoads roads;
    auto dependencies = roads.dependencies();
    // Replaces just this one callback, to keep the ids themselves instead of their number.
    dependencies.publishSavedDrafts = [&received](const std::vector<Uuid>& ids) { received = ids; };
    // The order C, A, B is neither ascending nor descending, so sorting or reversing the ids on
    // the way would fail the comparison.
    DraftPublishExecutionCoordinator::execute(
        DraftPublishConfirmationContext(DraftPublishConfirmationScope::savedDraftBulk({draftC, draftA, draftB}), {}),
        dependencies);
    EXPECT_EQ(received, (std::vector<Uuid>{draftC, draftA, draftB}));
}

} // namespace
} // namespace quendral
