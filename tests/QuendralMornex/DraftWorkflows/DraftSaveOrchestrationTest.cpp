// Saving the draft queue's ticked rows on the real store in a scratch folder:
// each outcome of the save's checks leaves the view in its own state, a save
// tidies the queue, and Replace Existing never loses a draft to a failed save.

#include "QuendralMornex/DraftWorkflows/DraftSaveOrchestration.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

/// A store with rows of a finished run and saved drafts, the main view's
/// state, and the save over them. The queue's edits are a plain map here.
struct SaveWorld : test_support::AppStoreFixture {
    MainViewState view;
    std::map<Uuid, ListingEditorSnapshot> edits;
    std::unique_ptr<DraftSaveOrchestration> orchestration;

    SaveWorld()
    {
        DraftWorkingCopyAccess access;
        access.savedDraftSnapshot = [this](const Uuid& id, const ListingEditorSnapshot& fallback) {
            const auto found = edits.find(id);
            return found != edits.end() ? found->second : fallback;
        };
        access.originalPostRunDraftSnapshot = [this](const Uuid& rowID) -> std::optional<ListingEditorSnapshot> {
            const auto& results = store().photoLibrary()->rowRunResultsByRowID();
            const auto found = results.find(rowID);
            if (found == results.end()) return std::nullopt;
            return store().drafts()->fallbackListingEditorSnapshot(found->second);
        };
        orchestration = std::make_unique<DraftSaveOrchestration>(view, store(), std::move(access));
    }

    PhotoLibraryStore& library() { return *store().photoLibrary(); }
    const std::vector<SavedListingDraft>& savedDrafts() { return store().drafts()->savedDrafts(); }

    /// A photo in the photo library folder holding `bytes`; no file when `bytes` is none.
    ImportedImage photo(const std::optional<std::string>& bytes)
    {
        ImportedImage image(Uuid::random(), "front.jpg", Uuid::random().uuidString() + ".jpg", now, 0);
        if (bytes) files::writeAtomically(store().backings().imageFolder / image.storedFilename, *bytes);
        return image;
    }

    Uuid addRow(const std::optional<std::string>& photoBytes, const std::string& title,
                RowRunStatus status = RowRunStatus::success)
    {
        const ImageRow row{.id = Uuid::random(), .images = {photo(photoBytes)}, .createdAt = now};
        auto rows = library().rows();
        rows.push_back(row);
        library().setRows(rows);
        RowRunResult result;
        result.rowID = row.id;
        result.status = status;
        result.identifiedItem = title;
        result.ebayTitleSuggestion = title;
        result.ebayConditionGuess = "Used";
        auto results = library().rowRunResultsByRowID();
        results[row.id] = result;
        library().setRowRunResultsByRowID(results);
        return row.id;
    }

    SavedListingDraft addSavedDraft(const std::string& title, const std::string& photoBytes)
    {
        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.createdAt = now - std::chrono::hours(1);
        draft.identifiedItem = title;
        draft.editorSnapshot.title = title;
        draft.editorSnapshot.condition = "Used";
        const std::string name = Uuid::random().uuidString() + ".jpg";
        files::writeAtomically(store().backings().draftImagesDirectoryPath / name, photoBytes);
        draft.images.emplace_back(Uuid::random(), "front.jpg", name, 0);
        auto drafts = savedDrafts();
        drafts.push_back(draft);
        store().drafts()->setSavedDrafts(drafts);
        return draft;
    }

    void tick(const std::vector<Uuid>& rowIDs)
    {
        view.updateDraftsState([&](DraftsViewState& state) {
            state.selectedRowIDsForDraftSaving = {rowIDs.begin(), rowIDs.end()};
        });
    }

    /// Saves the ticked rows and waits until a save that started has ended.
    void saveTicked()
    {
        orchestration->saveSelectedRowsAsDrafts();
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return !view.operationsState().isSavingSelectedDrafts; }));
    }

    void performAndWait(const DraftSaveExecutionRequest& request)
    {
        orchestration->performDraftSave(request);
        ASSERT_TRUE(
            testing_support::processEventsUntil([&] { return !view.operationsState().isSavingSelectedDrafts; }));
    }

    bool hasRow(const Uuid& rowID) { return library().rowWithID(rowID) != nullptr; }
    bool hasSavedDraft(const Uuid& id) { return store().drafts()->savedDraftWithID(id) != nullptr; }
};

TEST(DraftSaveOrchestrationTest, EachOutcomeOfTheChecksLeavesTheViewInItsOwnState)
{
    enum class Outcome { nothing, exactDuplicate, titleConflict, saved };
    struct Case {
        const char* name;
        /// Sets up the world; returns the rows to tick.
        std::function<std::vector<Uuid>(SaveWorld&)> setUp;
        Outcome outcome;
    };
    const std::vector<Case> cases{
        {"nothing ticked", [](SaveWorld& world) { return std::vector<Uuid>{}; }, Outcome::nothing},
        {"only a row whose run failed",
         [](SaveWorld& world) { return std::vector<Uuid>{world.addRow("x", "Radio", RowRunStatus::failed)}; },
         Outcome::nothing},
        {"a ticked row the queue no longer shows", [](SaveWorld& world) { return std::vector<Uuid>{Uuid::random()}; },
         Outcome::nothing},
        {"the same item as a saved draft",
         [](SaveWorld& world) {
             world.addSavedDraft("Brass Lamp", "lamp-photo");
             return std::vector<Uuid>{world.addRow("clock", "Mantel Clock"), world.addRow("lamp-photo", "Brass Lamp")};
         },
         Outcome::exactDuplicate},
        {"a saved draft's title",
         [](SaveWorld& world) {
             world.addSavedDraft("Brass Lamp", "lamp-photo");
             return std::vector<Uuid>{world.addRow("other-photo", "brass lamp")};
         },
         Outcome::titleConflict},
        {"ready", [](SaveWorld& world) { return std::vector<Uuid>{world.addRow("clock", "Mantel Clock")}; },
         Outcome::saved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveWorld world;
        const std::vector<Uuid> ticked = c.setUp(world);
        const std::size_t draftsBefore = world.savedDrafts().size();
        world.tick(ticked);
        // An earlier attempt's dialog is replaced by every start.
        world.view.updateOperationsState([](DraftOperationsViewState& state) {
            state.showingDraftSaveConflictDialog = true;
            state.pendingDraftSaveRequest = PendingDraftSaveRequest{};
        });

        world.saveTicked();

        const DraftOperationsViewState& operations = world.view.operationsState();
        EXPECT_FALSE(operations.isSavingSelectedDrafts);
        EXPECT_EQ(operations.draftExactDuplicateAlertContext.has_value(), c.outcome == Outcome::exactDuplicate);
        EXPECT_EQ(operations.pendingDraftSaveRequest.has_value(),
                  c.outcome == Outcome::titleConflict || c.outcome == Outcome::nothing);
        EXPECT_EQ(operations.showingDraftSaveConflictDialog,
                  c.outcome == Outcome::titleConflict || c.outcome == Outcome::nothing)
            << "nothing to save leaves the earlier state alone";
        EXPECT_EQ(world.savedDrafts().size(), draftsBefore + (c.outcome == Outcome::saved ? 1 : 0));
        if (c.outcome == Outcome::exactDuplicate) {
            EXPECT_EQ(operations.draftExactDuplicateAlertContext->attemptedTitle, "Brass Lamp");
            EXPECT_EQ(operations.draftExactDuplicateAlertContext->existingDraftID, world.savedDrafts().front().id);
            EXPECT_TRUE(world.hasRow(ticked.front())) << "one duplicate stops the whole save";
        }
        if (c.outcome == Outcome::titleConflict) {
            ASSERT_EQ(operations.pendingDraftSaveRequest->titleConflicts.size(), 1u);
            EXPECT_EQ(operations.pendingDraftSaveRequest->rowIDs, ticked);
        }
        if (c.outcome == Outcome::saved) {
            EXPECT_FALSE(world.hasRow(ticked.front()));
            EXPECT_TRUE(world.view.draftsState().selectedRowIDsForDraftSaving.empty());
            EXPECT_EQ(world.view.draftsState().selectedSavedDraftID, world.savedDrafts().front().id);
        }
    }
}

TEST(DraftSaveOrchestrationTest, ASaveTakesTheQueuesOrderAndEditsAndTidiesOnlyTheSavedRows)
{
    SaveWorld world;
    const Uuid clock = world.addRow("clock", "Mantel Clock");
    const Uuid missing = world.addRow(std::nullopt, "Lost Photo");
    const Uuid radio = world.addRow("radio", "Tube Radio");
    const Uuid untouched = world.addRow("vase", "Blue Vase");
    ListingEditorSnapshot edited = world.store().drafts()->fallbackListingEditorSnapshot(
        world.library().rowRunResultsByRowID().at(radio));
    edited.title = "Zenith Tube Radio";
    world.edits[radio] = edited;
    // The cards show the radio first.
    world.view.updateDraftsState([&](DraftsViewState& state) {
        state.postRunListingEntriesCache = SharedCache(std::vector<PostRunListingEntry>{
            {.rowID = radio}, {.rowID = missing}, {.rowID = clock}, {.rowID = untouched}});
        TradingShippingDetailsSnapshot flat;
        flat.shippingType = "Flat";
        flat.domesticServices = {TradingShippingServiceEntry{.serviceCode = "USPSPriority", .cost = "9.50"}};
        state.savedDraftLegacyShippingDetailsEditsByID = {{radio, flat}, {missing, flat}, {untouched, flat}};
    });
    world.tick({clock, missing, radio});

    EXPECT_EQ(world.orchestration->orderedSelectedDraftPoolRowIDs(), (std::vector<Uuid>{radio, missing, clock}));
    world.saveTicked();

    ASSERT_EQ(world.savedDrafts().size(), 2u);
    EXPECT_EQ(world.savedDrafts()[0].editorSnapshot.title, "Zenith Tube Radio") << "the queue's order and edit";
    EXPECT_EQ(world.savedDrafts()[1].editorSnapshot.title, "Mantel Clock");
    EXPECT_FALSE(world.hasRow(radio));
    EXPECT_FALSE(world.hasRow(clock));
    EXPECT_TRUE(world.hasRow(missing)) << "a row that failed to save stays";
    const DraftsViewState& drafts = world.view.draftsState();
    EXPECT_EQ(drafts.selectedRowIDsForDraftSaving, std::set<Uuid>{missing});
    EXPECT_EQ(drafts.savedDraftLegacyShippingDetailsEditsByID.size(), 2u);
    EXPECT_TRUE(drafts.savedDraftLegacyShippingDetailsEditsByID.contains(missing));
    EXPECT_TRUE(drafts.savedDraftLegacyShippingDetailsEditsByID.contains(untouched));
    EXPECT_EQ(drafts.selectedSavedDraftID, world.savedDrafts().front().id);
    EXPECT_EQ(world.store().lastErrorMessage().value_or("").rfind("Saved 2 drafts, but some groups failed:\n", 0), 0u)
        << "the failed group is still told once the saved rows are gone";
}

TEST(DraftSaveOrchestrationTest, ASecondStartWhileSavingChangesNothing)
{
    SaveWorld world;
    const Uuid clock = world.addRow("clock", "Mantel Clock");
    world.view.updateOperationsState([](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = true; });
    world.tick({clock});
    world.orchestration->saveSelectedRowsAsDrafts();
    world.view.updateOperationsState([](DraftOperationsViewState& state) { state.isSavingSelectedDrafts = false; });
    testing_support::processEventsFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(world.savedDrafts().empty());
    EXPECT_TRUE(world.hasRow(clock));
}

TEST(DraftSaveOrchestrationTest, ReplacingDeletesTheOldDraftOnlyOnceItsRowIsSaved)
{
    SaveWorld world;
    const SavedListingDraft lamp = world.addSavedDraft("Brass Lamp", "lamp-photo");
    const SavedListingDraft clock = world.addSavedDraft("Mantel Clock", "clock-photo");
    const Uuid newLamp = world.addRow(std::nullopt, "Brass Lamp"); // its photo is gone: its save fails
    const Uuid newClock = world.addRow("new-clock-photo", "Mantel Clock");
    world.tick({newLamp, newClock});
    world.saveTicked();
    const auto pending = world.view.operationsState().pendingDraftSaveRequest;
    ASSERT_TRUE(pending);
    ASSERT_EQ(pending->titleConflicts.size(), 2u);

    world.performAndWait(DraftSaveWorkflowCoordinator::resolveByReplacing(*pending));
    // The replaced draft leaves the list once the disk holds its deletion.
    world.store().drafts()->files().flushSavedDraftWrites();

    EXPECT_TRUE(world.hasSavedDraft(lamp.id)) << "the lamp's row was not saved, so its old draft stays";
    EXPECT_FALSE(world.hasSavedDraft(clock.id)) << "the clock's row was saved and replaced it";
    EXPECT_TRUE(world.hasRow(newLamp));
    EXPECT_FALSE(world.hasRow(newClock));
    ASSERT_EQ(world.savedDrafts().size(), 2u);

    // A save that saves nothing deletes nothing and keeps the ticks.
    world.performAndWait(DraftSaveWorkflowCoordinator::resolveByReplacing(
        {.rowIDs = {newLamp},
         .snapshotsByRowID = {},
         .titleConflicts = {{.rowID = newLamp,
                             .attemptedTitle = "Brass Lamp",
                             .conflictingDraftIDs = {lamp.id},
                             .conflictingDraftTitles = {"Brass Lamp"}}}}));
    EXPECT_TRUE(world.hasSavedDraft(lamp.id));
    EXPECT_TRUE(world.view.draftsState().selectedRowIDsForDraftSaving.contains(newLamp));
}

} // namespace
} // namespace quendral
