#include "QuendralWorkflowCore/DraftLists/DraftPoolSelectionCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/PublishedDraftListCoordinator.h"
#include "QuendralWorkflowCore/DraftLists/SavedDraftListCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

const Uuid a = *Uuid::parse("00000000-0000-4000-8000-00000000000A");
const Uuid b = *Uuid::parse("00000000-0000-4000-8000-00000000000B");
const Uuid c = *Uuid::parse("00000000-0000-4000-8000-00000000000C");
const std::optional<std::string> massText = "Updated 2 drafts.";
const std::optional<std::string> publishText = "Published 2 drafts.";
const std::optional<std::string> progressText = "Publishing 1 of 2...";

namespace Pool = DraftPoolSelectionCoordinator;
namespace Saved = SavedDraftListCoordinator;
namespace Published = PublishedDraftListCoordinator;

Pool::SyncRequest poolSync(std::set<Uuid> selectable, std::set<Uuid> selection, bool publishing)
{
    return {.validSelectableRowIDs = std::move(selectable),
            .currentSelection = std::move(selection),
            .isPublishingSelectedDrafts = publishing,
            .currentMassUpdateStatusMessage = massText,
            .currentBulkPublishStatusMessage = publishText,
            .currentBulkPublishProgressMessage = progressText,
            .currentQueuedPublishRowIDs = {a}};
}

TEST(DraftPoolSelectionCoordinatorTest, SyncKeepsTextsWhileSomethingIsSelectedOrPublishing)
{
    const auto kept = Pool::syncSelection(poolSync({a, b}, {a, c}, false));
    EXPECT_EQ(kept, (DraftPoolSelectionUpdateResult{{a}, massText, publishText, progressText, {a}}));

    // Emptied: only the bulk-publish status text survives.
    EXPECT_EQ(Pool::syncSelection(poolSync({b}, {a}, false)),
              (DraftPoolSelectionUpdateResult{{}, std::nullopt, publishText, std::nullopt, {}}));

    // While publishing every text and the queue stay, but rows that stopped
    // being selectable still leave.
    EXPECT_EQ(Pool::syncSelection(poolSync({b}, {a}, true)),
              (DraftPoolSelectionUpdateResult{{}, massText, publishText, progressText, {a}}));
}

TEST(DraftPoolSelectionCoordinatorTest, TicksAreFrozenWhilePublishingAndAlwaysClearTheTexts)
{
    EXPECT_EQ(Pool::toggleRowSelection({.currentSelection = {a}, .rowID = b}).selectedRowIDs, (std::set<Uuid>{a, b}));
    EXPECT_EQ(Pool::toggleRowSelection({.currentSelection = {a}, .rowID = a}).selectedRowIDs, std::set<Uuid>{});
    EXPECT_EQ(Pool::toggleRowSelection({.currentSelection = {a}, .rowID = b, .isPublishingSelectedDrafts = true}),
              DraftPoolSelectionUpdateResult{.selectedRowIDs = {a}});

    const std::vector<std::pair<std::set<Uuid>, std::set<Uuid>>> selectAllCases = {
        {{a}, {a, b}}, {{a, b}, {}}, {{a, b, c}, {a, b}}, // c is no longer selectable
    };
    for (const auto& [selection, expected] : selectAllCases)
        EXPECT_EQ(Pool::toggleSelectAll({.currentSelection = selection, .selectableRowIDs = {a, b}}).selectedRowIDs,
                  expected);
    EXPECT_EQ(Pool::toggleSelectAll({.currentSelection = {c}, .selectableRowIDs = {}}).selectedRowIDs,
              std::set<Uuid>{c});
    EXPECT_EQ(
        Pool::toggleSelectAll({.currentSelection = {a}, .selectableRowIDs = {a, b}, .isPublishingSelectedDrafts = true})
            .selectedRowIDs,
        std::set<Uuid>{a});
}

TEST(DraftListSelectionTest, DeletesCallTheStoreOnceWithEveryIdAndNothingForAnEmptySelection)
{
    std::vector<std::vector<Uuid>> calls;
    const auto record = [&calls](const std::vector<Uuid>& ids) { calls.push_back(ids); };

    EXPECT_EQ(Pool::deleteRows({}, {.removeRowsAfterDraftSave = record}), DraftPoolDeleteExecutionResult{});
    EXPECT_EQ(Saved::deleteDrafts({}, {.deleteSavedDrafts = record}), SavedDraftDeleteExecutionResult{});
    EXPECT_TRUE(calls.empty());

    const auto pool = Pool::deleteRows({.selectedRowIDs = {b, a}}, {.removeRowsAfterDraftSave = record});
    EXPECT_TRUE(pool.shouldClearSelection && pool.shouldHideDeleteConfirmation);
    const auto saved = Saved::deleteDrafts({.selectedDraftIDs = {c, a}}, {.deleteSavedDrafts = record});
    EXPECT_EQ(saved, (SavedDraftDeleteExecutionResult{true, true, std::nullopt, std::nullopt}));
    EXPECT_EQ(calls, (std::vector<std::vector<Uuid>>{{a, b}, {a, c}}));
}

TEST(SavedDraftListCoordinatorTest, ListSynchronisationKeepsTheCurrentDraftAndDropsHiddenTicks)
{
    EXPECT_EQ(Saved::syncSelection({}, a), std::nullopt);
    EXPECT_EQ(Saved::syncSelection({a, b}, b), b);
    EXPECT_EQ(Saved::syncSelection({b, c}, a), b);
    EXPECT_EQ(Saved::syncSelection({b, c}, std::nullopt), b);

    const auto keeping = Saved::syncListPresentation({.filteredDraftIDs = {b, a},
                                                      .visibleDraftIDs = {a, b},
                                                      .currentSelectedDraftID = c,
                                                      .selectedBulkIDs = {a, c},
                                                      .currentMassUpdateStatusMessage = massText,
                                                      .currentBulkPublishStatusMessage = publishText});
    EXPECT_EQ(keeping, (SavedDraftListPresentationResult{b, {a}, massText, publishText, false, false}));

    const auto emptied = Saved::syncListPresentation({.filteredDraftIDs = {b},
                                                      .visibleDraftIDs = {b},
                                                      .currentSelectedDraftID = b,
                                                      .selectedBulkIDs = {a},
                                                      .currentMassUpdateStatusMessage = massText,
                                                      .currentBulkPublishStatusMessage = publishText});
    EXPECT_EQ(emptied, (SavedDraftListPresentationResult{b, {}, std::nullopt, std::nullopt, true, true}));
}

TEST(SavedDraftListCoordinatorTest, SelectAllTogglesOnlyTheVisibleDrafts)
{
    const Uuid hidden = Uuid::random();
    auto selection = Saved::toggleSelectAll({a, b, hidden}, {a, b, c});
    EXPECT_EQ(selection, (std::set<Uuid>{a, b, c, hidden}));
    selection = Saved::toggleSelectAll(selection, {a, b, c});
    EXPECT_EQ(selection, std::set<Uuid>{hidden});
    EXPECT_EQ(Saved::toggleSelectAll({a}, {}), std::set<Uuid>{a});
    EXPECT_EQ(Saved::toggleBulkSelection({a}, b), (std::set<Uuid>{a, b}));
    EXPECT_EQ(Saved::toggleBulkSelection({a, b}, b), std::set<Uuid>{a});
}

TEST(SavedDraftListCoordinatorTest, AnyChangeOfTheStoredDraftsClearsTheMassUpdateText)
{
    EXPECT_EQ(Saved::syncState({a, b}, {a}), (SavedDraftStateSyncResult{{a}, std::nullopt, false, false}));
    EXPECT_EQ(Saved::syncState({b}, {a}), (SavedDraftStateSyncResult{{}, std::nullopt, true, true}));
}

TEST(PublishedDraftListCoordinatorTest, AFilterTheBuildDoesNotOfferFallsBackToAll)
{
    const std::vector<PublishedDraftEnvironmentFilter> allowed(
        publishedDraftEnvironmentFiltersAvailableInCurrentBuild.begin(),
        publishedDraftEnvironmentFiltersAvailableInCurrentBuild.end());
    const auto sandbox = Published::syncListPresentation(
        {.currentEnvironmentFilter = PublishedDraftEnvironmentFilter::sandbox,
         .allowedEnvironmentFilters = allowed,
         .filteredDraftIDs = {a},
         .visibleDraftIDs = {a},
         .selectedBulkIDs = {a, b},
         .currentStatusMessage = "Deleted 1 published listing."});
    EXPECT_EQ(sandbox, (PublishedDraftListPresentationResult{
                           PublishedDraftEnvironmentFilter::all, a, {a}, "Deleted 1 published listing.", false}));
    const auto live = Published::syncListPresentation(
        {.currentEnvironmentFilter = PublishedDraftEnvironmentFilter::production,
         .allowedEnvironmentFilters = allowed,
         .currentStatusMessage = "x"});
    EXPECT_EQ(live, (PublishedDraftListPresentationResult{
                        PublishedDraftEnvironmentFilter::production, std::nullopt, {}, std::nullopt, true}));
    EXPECT_EQ(Published::syncListPresentation({.currentEnvironmentFilter = PublishedDraftEnvironmentFilter::production})
                  .environmentFilter,
              PublishedDraftEnvironmentFilter::all);
}

TEST(PublishedDraftListCoordinatorTest, DuplicateUsesTheTargetsWhenGivenAndCountsTheDraftsMade)
{
    EXPECT_EQ(Published::presentDuplicateConfirmation(std::vector<Uuid>{}, {a}),
              (PublishedDraftDuplicateConfirmationResult{{}, false, "Select at least one published listing."}));
    EXPECT_EQ(Published::presentDuplicateConfirmation(std::nullopt, {b, a}),
              (PublishedDraftDuplicateConfirmationResult{{a, b}, true, std::nullopt}));
    EXPECT_EQ(Published::presentDuplicateConfirmation(std::vector<Uuid>{c}, {a}).pendingDraftIDs, std::vector<Uuid>{c});

    std::vector<std::vector<Uuid>> calls;
    std::vector<Uuid> made;
    const Published::DuplicateDependencies store{
        .duplicatePublishedDraftsToSavedDrafts = [&](const std::vector<Uuid>& ids) {
            calls.push_back(ids);
            return made;
        }};
    const auto duplicate = [&](std::optional<std::vector<Uuid>> targets, std::set<Uuid> selected) {
        return Published::duplicateDrafts(
                   {.targetDraftIDs = std::move(targets), .selectedDraftIDs = std::move(selected)}, store)
            .statusMessage;
    };
    EXPECT_EQ(duplicate(std::vector<Uuid>{}, {a, b}), "Select at least one published listing.");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(duplicate(std::nullopt, {a, b}), "No published listings were duplicated.");
    made = {Uuid::random()};
    EXPECT_EQ(duplicate(std::nullopt, {a, b}), "Duplicated 1 published listing to Saved Drafts.");
    made = {Uuid::random(), Uuid::random()};
    EXPECT_EQ(duplicate(std::vector<Uuid>{c, a}, {}), "Duplicated 2 published listings to Saved Drafts.");
    EXPECT_EQ(calls.back(), (std::vector<Uuid>{c, a}));
}

TEST(PublishedDraftListCoordinatorTest, DeleteReportsTheRecordsThatWentNotTheIdsAsked)
{
    int count = 5;
    int removePerCall = 2;
    const Published::DeleteDependencies store{
        .publishedDraftCount = [&] { return count; },
        .deletePublishedDrafts = [&](const std::vector<Uuid>&) { count -= removePerCall; }};
    EXPECT_EQ(Published::deleteDrafts({.selectedDraftIDs = {a, b, c}}, store),
              (PublishedDraftDeleteExecutionResult{"Deleted 2 published listings.", true, true}));
    removePerCall = 1;
    EXPECT_EQ(Published::deleteDrafts({.selectedDraftIDs = {a}}, store).statusMessage, "Deleted 1 published listing.");
    removePerCall = 0;
    EXPECT_EQ(Published::deleteDrafts({.selectedDraftIDs = {a}}, store),
              (PublishedDraftDeleteExecutionResult{std::nullopt, true, true}));
    EXPECT_EQ(Published::deleteDrafts({}, store), PublishedDraftDeleteExecutionResult{});
}

TEST(PublishedDraftListCoordinatorTest, StateSyncKeepsPendingOrderAndRepeatsOfExistingRecords)
{
    const Uuid photo = Uuid::random();
    const auto result = Published::syncState({.validDraftIDs = {a, c},
                                              .selectedBulkIDs = {b},
                                              .pendingDuplicateIDs = {a, b, a},
                                              .previewImageSelections = {{a, photo}, {b, photo}}});
    EXPECT_EQ(result, (PublishedDraftStateSyncResult{{}, {a, a}, {{a, photo}}, false, true}));
    EXPECT_TRUE(
        Published::syncState({.validDraftIDs = {c}, .pendingDuplicateIDs = {a}}).shouldHideDuplicateConfirmation);
}

} // namespace
} // namespace quendral
