#include "QuendralWorkflowCore/WorkspaceSync/WorkspaceChangeRules.h"

#include <gtest/gtest.h>

#include <string>

namespace quendral {
namespace {

namespace Rules = WorkspaceChangeRules;

const Uuid r1 = *Uuid::parse("00000000-0000-4000-8000-000000000001");
const Uuid r2 = *Uuid::parse("00000000-0000-4000-8000-000000000002");
const Uuid r3 = *Uuid::parse("00000000-0000-4000-8000-000000000003");
const Uuid r4 = *Uuid::parse("00000000-0000-4000-8000-000000000004");

std::vector<ImageRow> rowsOf(std::initializer_list<Uuid> ids)
{
    std::vector<ImageRow> rows;
    for (const auto& id : ids) rows.push_back(ImageRow{.id = id, .images = {}, .createdAt = {}});
    return rows;
}

RowRunResult resultFor(const Uuid& rowID, RowRunStatus status)
{
    RowRunResult result;
    result.rowID = rowID;
    result.status = status;
    return result;
}

SavedListingDraft draftFrom(const Uuid& id, const Uuid& sourceRowID)
{
    SavedListingDraft draft;
    draft.id = id;
    draft.sourceRowID = sourceRowID;
    return draft;
}

TEST(WorkspaceChangeRulesTest, QueueRowsFollowResultsSavedSourcesAndSuccess)
{
    const auto rows = rowsOf({r1, r2, r3, r4});
    const std::map<Uuid, RowRunResult> results{{r1, resultFor(r1, RowRunStatus::success)},
                                               {r2, resultFor(r2, RowRunStatus::failed)},
                                               {r4, resultFor(r4, RowRunStatus::success)}};
    EXPECT_EQ(Rules::rowsWithRunResultIDs(rows, results), (std::vector<Uuid>{r1, r2, r4}));

    // The row behind a saved draft comes first; r3 has no result and never shows.
    const std::vector<SavedListingDraft> saved{draftFrom(Uuid::random(), r4), draftFrom(Uuid::random(), r3)};
    const auto display = Rules::postRunDisplayRowIDs(rows, results, saved);
    EXPECT_EQ(display, (std::vector<Uuid>{r4, r1, r2}));
    // A failed row shows but cannot be ticked.
    EXPECT_EQ(Rules::draftPoolSelectableRowIDs(display, results), (std::vector<Uuid>{r4, r1}));
    EXPECT_TRUE(Rules::postRunDisplayRowIDs(rows, {}, saved).empty());
}

TEST(WorkspaceChangeRulesTest, ExpandedRowFollowsTheShownRows)
{
    struct Case {
        const char* name;
        Rules::ExpandedRowSyncRequest request;
        Rules::ExpandedRowSyncResult expected;
    };
    const std::vector<Case> cases{
        {"no rows outside collapse mode forgets the pool",
         {.hasRows = false, .isPostRunCollapseMode = false, .expandedRunRowID = r1, .postRunSessionHadDraftPool = true},
         {.expandedRunRowID = std::nullopt, .postRunSessionHadDraftPool = false}},
        {"no rows in collapse mode keeps the pool",
         {.hasRows = false, .isPostRunCollapseMode = true, .expandedRunRowID = r1, .postRunSessionHadDraftPool = true},
         {.expandedRunRowID = std::nullopt, .postRunSessionHadDraftPool = true}},
        {"collapse mode without result rows",
         {.hasRows = true, .isPostRunCollapseMode = true, .hasRowsWithRunResults = false, .expandedRunRowID = r1},
         {.expandedRunRowID = std::nullopt}},
        {"outside collapse mode nothing moves",
         {.hasRows = true, .hasRowsWithRunResults = true, .expandedRunRowID = r1, .postRunDisplayRowIDs = {r2}},
         {.expandedRunRowID = r1}},
        {"nothing expanded stays so",
         {.hasRows = true, .isPostRunCollapseMode = true, .hasRowsWithRunResults = true, .postRunDisplayRowIDs = {r2}},
         {.expandedRunRowID = std::nullopt}},
        {"a shown row stays",
         {.hasRows = true,
          .isPostRunCollapseMode = true,
          .hasRowsWithRunResults = true,
          .expandedRunRowID = r2,
          .postRunDisplayRowIDs = {r3, r2}},
         {.expandedRunRowID = r2}},
        {"a saved-away row gives way to the first shown",
         {.hasRows = true,
          .isPostRunCollapseMode = true,
          .hasRowsWithRunResults = true,
          .expandedRunRowID = r1,
          .postRunDisplayRowIDs = {r3, r2}},
         {.expandedRunRowID = r3}},
        {"an empty queue expands nothing",
         {.hasRows = true, .isPostRunCollapseMode = true, .hasRowsWithRunResults = true, .expandedRunRowID = r1},
         {.expandedRunRowID = std::nullopt}},
    };
    for (const auto& c : cases) EXPECT_EQ(Rules::syncExpandedRowSelection(c.request), c.expected) << c.name;
}

TEST(WorkspaceChangeRulesTest, SessionEndPoolMarkAndCompletedRunStep)
{
    EXPECT_TRUE(Rules::shouldEndPostRunSession(true, false));
    EXPECT_FALSE(Rules::shouldEndPostRunSession(true, true));
    EXPECT_FALSE(Rules::shouldEndPostRunSession(false, false));
    EXPECT_TRUE(Rules::shouldMarkDraftPool(true, true));
    EXPECT_FALSE(Rules::shouldMarkDraftPool(false, true));
    EXPECT_FALSE(Rules::shouldMarkDraftPool(true, false));

    using Step = Rules::CompletedRunStep;
    EXPECT_EQ(Rules::completedRunStep(true, RunPresetID::generalItemIdentification, true),
              Step::beginDraftPoolHydration);
    EXPECT_EQ(Rules::completedRunStep(true, RunPresetID::fastItemIdentification, true), Step::refreshListingEntries);
    EXPECT_EQ(Rules::completedRunStep(true, RunPresetID::generalItemIdentification, false),
              Step::refreshListingEntries);
    EXPECT_EQ(Rules::completedRunStep(false, RunPresetID::generalItemIdentification, true),
              Step::refreshListingEntries);
}

TEST(WorkspaceChangeRulesTest, PruningKeepsTheIdsThatStillExist)
{
    const std::set<Uuid> rows{r1, r2};
    std::map<Uuid, std::string> byRow{{r1, "a"}, {r3, "c"}};
    EXPECT_TRUE(Rules::keepEntriesWithKeysIn(byRow, rows));
    EXPECT_EQ(byRow, (std::map<Uuid, std::string>{{r1, "a"}}));
    EXPECT_FALSE(Rules::keepEntriesWithKeysIn(byRow, rows));

    // A map shared by rows and saved drafts keeps both kinds of key.
    std::map<Uuid, int> shared{{r1, 1}, {r3, 3}, {r4, 4}};
    const std::set<Uuid> saved{r4};
    Rules::keepEntriesWhere(shared, [&](const Uuid& id) { return rows.contains(id) || saved.contains(id); });
    EXPECT_EQ(shared, (std::map<Uuid, int>{{r1, 1}, {r4, 4}}));

    std::set<Uuid> uploading{r1, r3};
    EXPECT_TRUE(Rules::keepMembersIn(uploading, rows));
    EXPECT_EQ(uploading, (std::set<Uuid>{r1}));

    EXPECT_TRUE(Rules::keepsCategoryPicker(r1, rows, saved));
    EXPECT_TRUE(Rules::keepsCategoryPicker(r4, rows, saved));
    EXPECT_FALSE(Rules::keepsCategoryPicker(r3, rows, saved));
}

TEST(WorkspaceChangeRulesTest, ChangedKeysAndSavedDraftsChange)
{
    const std::map<Uuid, std::string> before{{r1, "a"}, {r2, "b"}};
    const std::map<Uuid, std::string> after{{r1, "a"}, {r2, "B"}, {r3, "c"}};
    EXPECT_EQ(Rules::changedKeys(before, after), (std::set<Uuid>{r2, r3}));
    EXPECT_EQ(Rules::changedKeys(after, before), (std::set<Uuid>{r2, r3}));
    EXPECT_TRUE(Rules::changedKeys(before, before).empty());

    const Rules::SavedDraftsFingerprint previous{{r1, 1}, {r2, 2}, {r3, 3}};
    EXPECT_TRUE(Rules::savedDraftsChange(previous, previous).isEmpty());
    EXPECT_EQ(Rules::savedDraftsChange(previous, {{r1, 1}, {r2, 7}, {r4, 8}}),
              (Rules::SavedDraftsChange{.changedIDs = {r2, r4}, .removedIDs = {r3}, .orderChanged = false}));
    EXPECT_EQ(Rules::savedDraftsChange(previous, {{r3, 3}, {r1, 1}, {r2, 2}}),
              (Rules::SavedDraftsChange{.changedIDs = {}, .removedIDs = {}, .orderChanged = true}));
}

TEST(WorkspaceChangeRulesTest, ReadinessIsJudgedOnlyForTheNamedDrafts)
{
    std::vector<SavedListingDraft> drafts{draftFrom(r1, {}), draftFrom(r2, {}), draftFrom(r3, {})};
    std::map<Uuid, std::size_t> index{{r1, 0}, {r2, 1}, {r3, 2}};
    std::map<Uuid, std::string> issueByID{{r1, "Title is required."}};
    std::vector<Uuid> judged;
    const Rules::SavedDraftReadinessJudge judge = [&](const SavedListingDraft& draft) {
        judged.push_back(draft.id);
        SavedDraftListingReadiness readiness;
        if (const auto found = issueByID.find(draft.id); found != issueByID.end())
            readiness.issues.push_back(found->second);
        return readiness;
    };
    std::map<Uuid, SavedDraftListingReadiness> readiness{{r4, {}}};
    auto next = Rules::refreshedSavedDraftReadiness(readiness, drafts, index, std::nullopt, judge);
    ASSERT_TRUE(next);
    readiness = *next;
    EXPECT_EQ(judged, (std::vector<Uuid>{r1, r2, r3}));
    EXPECT_FALSE(readiness.contains(r4));
    EXPECT_FALSE(readiness.at(r1).isReady());
    EXPECT_FALSE(Rules::refreshedSavedDraftReadiness(readiness, drafts, index, std::nullopt, judge));

    // One draft edited, its readiness unchanged: only it is judged, nothing to replace.
    judged.clear();
    EXPECT_FALSE(Rules::refreshedSavedDraftReadiness(readiness, drafts, index, std::set<Uuid>{r2}, judge));
    EXPECT_EQ(judged, (std::vector<Uuid>{r2}));

    // Its edit fixes it; a vanished draft's entry goes.
    issueByID.erase(r1);
    judged.clear();
    drafts.pop_back();
    index.erase(r3);
    next = Rules::refreshedSavedDraftReadiness(readiness, drafts, index, std::set<Uuid>{r1, r3}, judge);
    ASSERT_TRUE(next);
    EXPECT_EQ(judged, (std::vector<Uuid>{r1}));
    EXPECT_TRUE(next->at(r1).isReady());
    EXPECT_FALSE(next->contains(r3));
    EXPECT_TRUE(next->contains(r2));
}

} // namespace
} // namespace quendral
