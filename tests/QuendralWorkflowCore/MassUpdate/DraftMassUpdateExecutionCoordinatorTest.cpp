#include "QuendralWorkflowCore/MassUpdate/DraftMassUpdateExecutionSteps.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"

namespace quendral {
namespace {

namespace Execution = DraftMassUpdateExecutionCoordinator;

TradingShippingDetailsSnapshot shippingWith(std::string serviceCode)
{
    TradingShippingDetailsSnapshot details;
    details.shippingType = "Flat";
    details.domesticServices.push_back({.serviceCode = std::move(serviceCode), .cost = "5.00"});
    return details;
}

/// A store of saved drafts with the editor's unsaved copies beside it. The
/// form stands in as "set the price to 20".
struct FakeSavedDrafts {
    struct Draft {
        ListingEditorSnapshot snapshot;
        std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails;
    };
    std::map<Uuid, Draft> stored;
    std::map<Uuid, ListingEditorSnapshot> snapshotEdits;
    std::map<Uuid, TradingShippingDetailsSnapshot> shippingEdits;
    std::map<Uuid, SavedDraftUpdateResult> answers;
    std::vector<Uuid> updateCalls;
    int finishCalls = 0;
    SavedDraftUpdateResult finishAnswer = SavedDraftUpdateResult::saved();
    std::string newPrice = "20.00";

    Uuid add(std::string price)
    {
        const Uuid id = Uuid::random();
        stored[id].snapshot.listPrice = std::move(price);
        return id;
    }

    Execution::Dependencies dependencies()
    {
        return {
            .applyBulkMassUpdateForm = [this](ListingEditorSnapshot& s,
                                              const SavedDraftMassUpdateApplicationInputs&) { s.listPrice = newPrice; },
            .persistedSavedDraftSnapshot = [this](const Uuid& id) -> std::optional<ListingEditorSnapshot> {
                if (!stored.contains(id)) return std::nullopt;
                return stored.at(id).snapshot;
            },
            .workingSavedDraftSnapshot =
                [this](const Uuid& id, const ListingEditorSnapshot& storedSnapshot) {
                    return snapshotEdits.contains(id) ? snapshotEdits.at(id) : storedSnapshot;
                },
            .workingSavedDraftLegacyShippingDetails =
                [this](const Uuid& id) -> std::optional<TradingShippingDetailsSnapshot> {
                if (shippingEdits.contains(id)) return shippingEdits.at(id);
                return stored.at(id).legacyShippingDetails;
            },
            .updateSavedDraft =
                [this](const Uuid& id, const ListingEditorSnapshot& snapshot,
                       const std::optional<TradingShippingDetailsSnapshot>& shipping) {
                    updateCalls.push_back(id);
                    const auto answer = answers.contains(id) ? answers.at(id) : SavedDraftUpdateResult::saved();
                    if (answer.kind == SavedDraftUpdateResult::Kind::saved) stored[id] = {snapshot, shipping};
                    return answer;
                },
            .finishSavedDraftUpdates =
                [this] {
                    ++finishCalls;
                    return finishAnswer;
                },
        };
    }

    SavedDraftMassUpdateExecutionResult run(std::vector<Uuid> ids)
    {
        return Execution::executeSavedDrafts({.selectedDraftIDs = std::move(ids)}, dependencies());
    }
};

TEST(DraftMassUpdateExecutionCoordinatorTest, SummariesCountUpdatedAndUnchangedDrafts)
{
    FakeSavedDrafts store;
    const Uuid cheap = store.add("5.00");
    const Uuid same = store.add("20.00");
    const Uuid other = store.add("7.00");

    auto result = store.run({cheap, same, other});
    EXPECT_EQ(result, (SavedDraftMassUpdateExecutionResult{{cheap, other}, 1, "Updated and saved 2 drafts.", true}));
    EXPECT_EQ(store.updateCalls, (std::vector<Uuid>{cheap, other}));
    EXPECT_EQ(store.finishCalls, 1);

    EXPECT_EQ(store.run({cheap}).statusMessage, "No draft changes were needed.");
    store.newPrice = "1.00";
    EXPECT_EQ(store.run({same}).statusMessage, "Updated and saved 1 draft.");

    const auto empty = store.run({});
    EXPECT_EQ(empty, (SavedDraftMassUpdateExecutionResult{{}, 0, "No draft changes were needed.", false}));
    EXPECT_EQ(store.run({Uuid::random()}).statusMessage, "No drafts were updated.");
}

TEST(DraftMassUpdateExecutionCoordinatorTest, ADraftAtATimeAnswersEachDraftAndWritesOnceAtTheEnd)
{
    FakeSavedDrafts store;
    const Uuid cheap = store.add("5.00");
    const Uuid same = store.add("20.00");
    const Uuid gone = Uuid::random();
    const SavedDraftMassUpdateExecutionRequest request{.selectedDraftIDs = {cheap, same, gone}};
    const auto dependencies = store.dependencies();

    SavedDraftMassUpdateExecutionResult result;
    EXPECT_TRUE(Execution::executeSavedDraft(cheap, request.inputs, dependencies, result));
    EXPECT_FALSE(Execution::executeSavedDraft(same, request.inputs, dependencies, result));
    EXPECT_FALSE(Execution::executeSavedDraft(gone, request.inputs, dependencies, result));
    EXPECT_EQ(store.finishCalls, 0) << "the write waits for the end";
    EXPECT_TRUE(result.statusMessage.empty());
    Execution::finishSavedDrafts(request, dependencies, result);
    EXPECT_EQ(store.finishCalls, 1);
    EXPECT_EQ(result, (SavedDraftMassUpdateExecutionResult{{cheap}, 1, "Updated and saved 1 draft.", true}));
}

TEST(DraftMassUpdateExecutionCoordinatorTest, TheRunsOutcomeStandsOnlyWhenItsWriteReachedTheDisk)
{
    const Uuid saved = Uuid::random();
    const SavedDraftMassUpdateExecutionResult run{{saved}, 1, "Updated and saved 1 draft.", true};
    EXPECT_EQ(Execution::savedDraftsSavingStatusMessage, "Saving…");
    EXPECT_EQ(Execution::savedDraftsWriteEnded(run, std::nullopt), run);
    EXPECT_EQ(Execution::savedDraftsWriteEnded(run, "disk full"),
              (SavedDraftMassUpdateExecutionResult{{}, 1, "Failed to save draft changes: disk full", false}));
}

TEST(DraftMassUpdateExecutionCoordinatorTest, UnsavedLegacyShippingEditsAreSavedWithTheSnapshot)
{
    FakeSavedDrafts store;
    const Uuid id = store.add("5.00");
    store.stored[id].legacyShippingDetails = shippingWith("USPSGround");
    store.shippingEdits[id] = shippingWith("USPSPriority");
    store.snapshotEdits[id] = store.stored[id].snapshot;
    store.snapshotEdits[id].title = "Edited title";

    const auto result = store.run({id});
    ASSERT_EQ(result.updatedDraftIDs, std::vector<Uuid>{id});
    // The caller now drops both edit copies: the store must hold them.
    EXPECT_EQ(store.stored[id].snapshot.title, "Edited title");
    EXPECT_EQ(store.stored[id].snapshot.listPrice, "20.00");
    EXPECT_EQ(store.stored[id].legacyShippingDetails, shippingWith("USPSPriority"));
}

TEST(DraftMassUpdateExecutionCoordinatorTest, UnsavedEditsAreSavedEvenWhenTheFormChangesNothing)
{
    FakeSavedDrafts store;
    const Uuid id = store.add("20.00");
    store.snapshotEdits[id] = store.stored[id].snapshot;
    store.snapshotEdits[id].sku = "EDITED";
    EXPECT_EQ(store.run({id}).updatedDraftIDs, std::vector<Uuid>{id});
}

TEST(DraftMassUpdateExecutionCoordinatorTest, TheStoresAnswerDecidesHowADraftCounts)
{
    FakeSavedDrafts store;
    const Uuid failing = store.add("5.00");
    const Uuid normalisedAway = store.add("6.00");
    const Uuid saved = store.add("7.00");
    store.answers[failing] = SavedDraftUpdateResult::failed("Failed to save draft changes: disk full");
    store.answers[normalisedAway] = SavedDraftUpdateResult::unchanged();

    const auto result = store.run({failing, normalisedAway, saved});
    EXPECT_EQ(result, (SavedDraftMassUpdateExecutionResult{{saved}, 1, "Updated and saved 1 draft.", true}));

    store.answers[saved] = SavedDraftUpdateResult::failed("no");
    EXPECT_EQ(store.run({failing, saved}).statusMessage, "No drafts were updated.");
    EXPECT_EQ(store.run({normalisedAway}).statusMessage, "No draft changes were needed.");
}

TEST(DraftMassUpdateExecutionCoordinatorTest, OneWriteForTheRunAndAFailedWriteSavesNothing)
{
    FakeSavedDrafts store;
    const Uuid a = store.add("1.00");
    const Uuid b = store.add("2.00");
    store.finishAnswer = SavedDraftUpdateResult::failed("Failed to save draft changes: read-only");

    const auto result = store.run({a, b});
    EXPECT_EQ(store.finishCalls, 1);
    EXPECT_EQ(result, (SavedDraftMassUpdateExecutionResult{{}, 0, "No drafts were updated.", false}));

    // Nothing to write: no write asked for.
    store.finishCalls = 0;
    const Uuid alreadyThere = store.add("20.00");
    (void)store.run({alreadyThere});
    EXPECT_EQ(store.finishCalls, 0);
}

TEST(DraftMassUpdateExecutionCoordinatorTest, DraftQueueRowsCompareWithTheirWorkingSnapshot)
{
    const Uuid edited = Uuid::random();
    const Uuid changed = Uuid::random();
    const Uuid gone = Uuid::random();
    const ListingEditorSnapshot unedited{.title = "Lamp", .listPrice = "5.00"};
    std::map<Uuid, PostRunDraftMassUpdateContext> rows = {
        {edited,
         {.rowID = edited,
          .persistedSnapshot = unedited,
          .preUpdateSnapshot = {.title = "Lamp (edited)", .listPrice = "20.00"}}},
        {changed, {.rowID = changed, .persistedSnapshot = unedited, .preUpdateSnapshot = unedited}},
    };
    std::vector<std::tuple<Uuid, ListingEditorSnapshot, ListingEditorSnapshot>> stored;
    const Execution::Dependencies d{
        .applyBulkMassUpdateForm =
            [](ListingEditorSnapshot& s, const SavedDraftMassUpdateApplicationInputs& inputs) {
                s.listPrice = "20.00";
                if (!inputs.marketplaceID.empty())
                    s.fieldValuesByName[std::string(EbayDraftPublishFieldKey::marketplaceID)] = inputs.marketplaceID;
            },
        .postRunContext = [&rows](const Uuid& id) -> std::optional<PostRunDraftMassUpdateContext> {
            if (!rows.contains(id)) return std::nullopt;
            return rows.at(id);
        },
        .setPostRunWorkingSnapshot = [&stored](const Uuid& id, const ListingEditorSnapshot& s,
                                               const ListingEditorSnapshot& u) { stored.emplace_back(id, s, u); },
        .postRunUploadStatusMessage = [](const Uuid&,
                                         const ListingEditorSnapshot& s) { return "Ready at " + s.listPrice; },
    };

    auto noMarketplace = Execution::executePostRunDrafts({.selectedRowIDs = {edited, changed, gone}}, d);
    // The edited row already had the price, so it is unchanged; the gone row counts neither way.
    EXPECT_EQ(noMarketplace.updatedRowIDs, std::vector<Uuid>{changed});
    EXPECT_EQ(noMarketplace.unchangedCount, 1);
    EXPECT_EQ(noMarketplace.statusMessage, "Updated 1 draft.");
    EXPECT_EQ(noMarketplace.uploadStatusByRowID, (std::map<Uuid, std::string>{{changed, "Ready at 20.00"}}));
    EXPECT_TRUE(noMarketplace.shouldClearEnabledFlags);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(std::get<2>(stored[0]), unedited);

    const auto withMarketplace = Execution::executePostRunDrafts(
        {.selectedRowIDs = {edited, changed}, .inputs = {.marketplaceID = "EBAY_US"}}, d);
    EXPECT_EQ(withMarketplace.updatedRowIDs, (std::vector<Uuid>{edited, changed}));
    EXPECT_EQ(Execution::executePostRunDrafts({.selectedRowIDs = {gone}}, d).statusMessage, "No drafts were updated.");
}

} // namespace
} // namespace quendral
