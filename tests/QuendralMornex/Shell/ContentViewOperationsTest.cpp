/*
 * Drives a ContentView over the store that the fixture supplies and checks what its operations
 * leave behind on disk and in the view state. The tests built on the fixture reach the view
 * through view(), seed state with the update calls, run an operation and read the result back. The
 * DraftOperationsViewState and DraftsViewState tests need neither view nor store and call the
 * structs' own methods on a local value. Where tasks are involved, the test keeps its own handle
 * and asks that handle's token whether the state cancelled the task.
 */
#include "QuendralMornex/Shell/ContentView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

// The view is a member of the derived struct, so it is destroyed before the fixture base whose
// store() it was built on.
struct ContentViewOperationsTest : ::testing::Test, test_support::AppStoreFixture {
    ContentView& view()
    {
        // Built on first use and then kept, so repeated view() calls within one test see the same
        // view state.
        if (!view_) view_ = std::make_unique<ContentView>(store());
        return *view_;
    }

private:
    std::unique_ptr<ContentView> view_;
};

// A live listing session's downloaded photos are removed only when the folder,
// links resolved, lies inside the workspace's live listing edit photos; every
// other address is refused and whatever it names stays.
TEST_F(ContentViewOperationsTest, DiscardingAssetsRemovesOnlyASessionFolderOfTheEditPhotos)
{
    const fs::path root = store().backings().ebayActiveListingEditProductionImagesFolder;
    const fs::path sandboxRoot = store().backings().ebayActiveListingEditSandboxImagesFolder;
    fs::create_directories(root);
    fs::create_directories(sandboxRoot);
    const fs::path outside = appFolder / "outside";
    fs::create_directories(outside);
    std::ofstream(outside / "keep.jpg") << "photo";
    std::ofstream(root / "loose.jpg") << "photo";
    // Has to be a real directory: two cases below step through it with "..", and the file system
    // resolves such a path only when the folder before the ".." exists.
    fs::create_directories(root / "session-in-sandbox");
    // Sits inside the root by name but resolves to the outside folder, so a check on the
    // unresolved path would accept it.
    fs::create_directory_symlink(outside, root / "link-to-outside");

    // One address to discard. The prepare closure builds what the address names and returns it,
    // and removed is both the expected return value and whether the folder should be gone
    // afterwards.
    struct Case {
        std::string name;
        std::function<fs::path()> prepare;
        bool removed;
    };
    // The closures run one at a time in the loop, so a session folder is created just before its
    // own discard. They capture the roots by reference, which holds because the table lives in the
    // same scope.
    const std::vector<Case> cases = {
        {"a session folder",
         [&] {
             fs::create_directories(root / "session" / "photos");
             return root / "session";
         },
         true},
        {"a session of the other environment",
         [&] {
             fs::create_directories(sandboxRoot / "s");
             return sandboxRoot / "s";
         },
         true},
        {"a file inside", [&] { return root / "loose.jpg"; }, false},
        {"a folder outside", [&] { return outside; }, false},
        {"a link inside pointing outside", [&] { return root / "link-to-outside"; }, false},
        {"the edit photo folder itself", [&] { return root; }, false},
        {"a climb out of the folder", [&] { return root / "session-in-sandbox" / ".." / fs::relative(outside, root); },
         false},
        {"a climb back to the folder", [&] { return root / "session-in-sandbox" / ".."; }, false},
        {"a folder that is not there", [&] { return root / "gone"; }, false},
    };
    for (const auto& testCase : cases) {
        // Prepared once per case, and the same path serves the discard and the check after it.
        const fs::path path = testCase.prepare();
        EXPECT_EQ(view().discardAssets(Url::fromFilePath(path)), testCase.removed) << testCase.name;
        // A refused address must still exist and a removed one must not. The "gone" case is
        // refused as well but never existed, so it is excluded by name: removed is false there and
        // exists() is expected to be false too.
        EXPECT_EQ(fs::exists(path), !testCase.removed && testCase.name != "a folder that is not there")
            << testCase.name;
    }
    // The loop's exists() follows links, so for the link case it proves only that the target
    // folder survived. These checks look at the photo inside that folder and at the link itself.
    EXPECT_TRUE(fs::exists(outside / "keep.jpg"));
    EXPECT_TRUE(fs::exists(root / "loose.jpg"));
    EXPECT_TRUE(fs::is_symlink(root / "link-to-outside"));
    EXPECT_TRUE(fs::is_directory(root));
    // An address that is no file path is refused with false as well.
    EXPECT_FALSE(view().discardAssets(*Url::parse("https://example.com/photos")));
}

// Dropping an edit session's state touches only that session's entries.
TEST_F(ContentViewOperationsTest, RemovingTransientDraftStateLeavesOtherIDsAlone)
{
    const Uuid session = Uuid::random();
    const Uuid other = Uuid::random();
    // Both IDs get an entry in each map, so a map that was cleared whole would show 0 below and
    // one that was skipped would show 2.
    view().viewState().updateDraftsState([&](DraftsViewState& d) {
        for (const Uuid& id : {session, other}) {
            d.listingDraftsByRowID[id] = ListingEditorDraft();
            d.savedDraftImageEditsByID[id] = {};
            d.savedDraftLegacyShippingDetailsEditsByID[id] = {};
            d.draftEditorLLMProvidersByID[id] = LLMProvider::openAI;
            // The value is the draft's own ID, used as filler; the checks look at the number of
            // entries.
            d.selectedPreviewImageIDByDraftID[id] = id;
            d.savedDraftSnapshotEditsByID[id] = {};
        }
    });
    view().viewState().updateOperationsState([&](DraftOperationsViewState& o) {
        for (const Uuid& id : {session, other}) {
            o.sellerActiveListingLegacyShippingDetailsEditsByID[id] = {};
            o.sellerActiveListingLegacyReturnPolicyEditsByID[id] = {};
        }
    });

    view().viewState().removeTransientDraftState(session);

    const DraftsViewState& d = view().viewState().draftsState();
    const DraftOperationsViewState& o = view().viewState().operationsState();
    // Pairs each map's name with its size so that a failure says which map kept or lost an entry.
    // The snapshot edits are left out because they expect a different count.
    for (const auto& [name, count] : std::vector<std::pair<std::string, std::size_t>>{
             {"listingDraftsByRowID", d.listingDraftsByRowID.size()},
             {"savedDraftImageEditsByID", d.savedDraftImageEditsByID.size()},
             {"savedDraftLegacyShippingDetailsEditsByID", d.savedDraftLegacyShippingDetailsEditsByID.size()},
             {"draftEditorLLMProvidersByID", d.draftEditorLLMProvidersByID.size()},
             {"selectedPreviewImageIDByDraftID", d.selectedPreviewImageIDByDraftID.size()},
             {"sellerActiveListingLegacyShippingDetailsEditsByID",
              o.sellerActiveListingLegacyShippingDetailsEditsByID.size()},
             {"sellerActiveListingLegacyReturnPolicyEditsByID",
              o.sellerActiveListingLegacyReturnPolicyEditsByID.size()}})
        EXPECT_EQ(count, 1u) << name;
    // A size of 1 does not tell which entry stayed, so one map of each state is also asked for the
    // other session's ID.
    EXPECT_TRUE(d.listingDraftsByRowID.contains(other));
    EXPECT_TRUE(o.sellerActiveListingLegacyReturnPolicyEditsByID.contains(other));
    // The snapshot edits are the autosave's to drop, not the session's.
    EXPECT_EQ(d.savedDraftSnapshotEditsByID.size(), 2u);
}

// The edit session coordinator's closures stop the editor's tasks.
TEST_F(ContentViewOperationsTest, TheEditSessionClosuresCancelAndForgetTheEditorTasks)
{
    // The state receives copies of these const handles. The token checks further down work because
    // a copied token shares its cancellation with the one it was copied from.
    const ViewTaskHandle load, publish;
    view().viewState().updateOperationsState([&](DraftOperationsViewState& o) {
        o.sellerActiveListingEditLoadTask = load;
        o.sellerActiveListingEditPublishTask = publish;
    });

    // Called straight from the dependencies bundle, without a coordinator, so what is tested is
    // the closure that the view supplies.
    view().sellerActiveListingEditSessionLifecycleDependencies().cancelAndClearActiveTasks();

    EXPECT_TRUE(load.token.isCancelled());
    EXPECT_TRUE(publish.token.isCancelled());
    // Cancelling alone is not enough: the stored handles must be emptied too, or the state would
    // go on holding tasks that have been stopped.
    EXPECT_EQ(view().viewState().operationsState().sellerActiveListingEditLoadTask, std::nullopt);
    EXPECT_EQ(view().viewState().operationsState().sellerActiveListingEditPublishTask, std::nullopt);
}

// A saved draft or row is busy for a bulk publish while it is published or
// having its category changed, and only then.
TEST(DraftOperationsViewStateTest, BusyMeansPublishingOrChangingCategory)
{
    const Uuid uploading = Uuid::random(), changing = Uuid::random(), idle = Uuid::random();
    DraftOperationsViewState o;
    o.uploadingSavedDraftIDs = {uploading};
    o.changingSavedDraftCategoryIDs = {changing};
    o.uploadingPostRunDraftRowIDs = {uploading};
    o.changingPostRunDraftCategoryRowIDs = {changing};
    // Gives the idle ID some work of another kind. Filling in specifics must not count as busy, so
    // isSavedDraftBusy has to look at the uploading and changing sets alone.
    o.fillingSavedDraftSpecificsIDs = {idle};

    EXPECT_TRUE(o.isSavedDraftBusy(uploading));
    EXPECT_TRUE(o.isSavedDraftBusy(changing));
    EXPECT_FALSE(o.isSavedDraftBusy(idle));
    EXPECT_TRUE(o.isPostRunRowBusy(uploading));
    EXPECT_TRUE(o.isPostRunRowBusy(changing));
    EXPECT_FALSE(o.isPostRunRowBusy(idle));
}

// The publish overlay's three members travel as one bundle and come back one to one.
TEST(DraftOperationsViewStateTest, ThePublishOverlayTravelsAsOneBundle)
{
    DraftOperationsViewState o;
    const DraftPublishOverlayState state{
        .overlayContext = DraftPublishOverlayContext("Publishing", "1 of 3", DraftPublishOverlayScope::savedDraftBulk),
        .activeOperationID = Uuid::random(),
        .isCancellationRequested = true};
    o.applyPublishOverlayState(state);
    EXPECT_EQ(o.publishOverlayState(), state);
    // The round trip above would also hold if the bundle were kept apart from the members, so two
    // of the members are read directly.
    EXPECT_EQ(o.activeDraftPublishOperationID, state.activeOperationID);
    EXPECT_TRUE(o.draftPublishCancellationRequested);
}

// A draft pool preparation that finishes after a newer one started leaves the
// state as the newer one set it; the earlier task was cancelled when the newer
// one began.
TEST(DraftsViewStateTest, ASupersededPreparationLeavesTheNewerOnesState)
{
    DraftsViewState d;
    const ViewTaskHandle first, second;
    // Beginning the second preparation cancels the first and puts the second's handle and ID in
    // its place.
    d.beginPostRunDraftPoolHydration(first);
    d.beginPostRunDraftPoolHydration(second);

    EXPECT_TRUE(first.token.isCancelled());
    // The ID decides who may finish. The first one's ID no longer matches the stored one, so the
    // call returns false and the flag, ID and handle remain those of the second.
    EXPECT_FALSE(d.finishPostRunDraftPoolHydration(first.id));
    EXPECT_TRUE(d.isHydratingPostRunDraftPool);
    EXPECT_EQ(d.postRunDraftPoolHydrationTaskID, second.id);
    EXPECT_EQ(d.postRunDraftPoolHydrationTask, second);

    EXPECT_TRUE(d.finishPostRunDraftPoolHydration(second.id));
    EXPECT_FALSE(d.isHydratingPostRunDraftPool);
    EXPECT_EQ(d.postRunDraftPoolHydrationTaskID, std::nullopt);
    // Finishing clears the state without cancelling: a task that ran to its end keeps an
    // uncancelled token.
    EXPECT_FALSE(second.token.isCancelled());
}

// The same for the queue's card rebuild; cancelling the preparation cancels
// the rebuild it waits for.
TEST(DraftsViewStateTest, ASupersededRefreshKeepsTheCurrentOneAndCancellingStopsBoth)
{
    DraftsViewState d;
    const ViewTaskHandle first, second;
    d.beginPostRunListingEntriesRefresh(first);
    d.beginPostRunListingEntriesRefresh(second);
    EXPECT_TRUE(first.token.isCancelled());
    EXPECT_FALSE(d.finishPostRunListingEntriesRefresh(first.id));
    EXPECT_EQ(d.postRunListingEntriesRefreshTaskID, second.id);

    const ViewTaskHandle hydration;
    // Beginning a preparation already stops the rebuild in progress and clears its ID, before the
    // explicit cancel below is reached.
    d.beginPostRunDraftPoolHydration(hydration);
    EXPECT_TRUE(second.token.isCancelled());
    EXPECT_EQ(d.postRunListingEntriesRefreshTaskID, std::nullopt);
    d.cancelPostRunDraftPoolHydration();
    EXPECT_TRUE(hydration.token.isCancelled());
    EXPECT_FALSE(d.isHydratingPostRunDraftPool);
}

// A load result whose three flags are false leaves the picker, the open
// dropdown and the suppression as they were; with the flags set they go.
TEST_F(ContentViewOperationsTest, ALoadResultClearsOnlyWhatItsFlagsSay)
{
    // Sets the three values that the result's flags govern, so that each has something to lose.
    const auto openEverything = [this] {
        view().viewState().updateShellState([](ShellViewState& s) {
            s.runSetupCategoryPickerContext = RunSetupCategoryPickerContext{};
            s.expandedRunSetupDropdownFieldName = "Brand";
            s.suppressNextRunSetupDropdownAutoCollapse = true;
        });
    };
    RunSetupLoadResult result;
    result.snapshot.additionalInstructions = "Mention the box";
    result.snapshot.preferredCategoryID = "261068";
    // Copied to the shell state whatever the three clearing flags say, as the check after the
    // first load shows.
    result.isRefreshingCategoryMetadata = true;

    openEverything();
    view().runSetupForm()->applyRunSetupLoadResult(result, runPresetDefinition(RunPresetID::generalItemIdentification));
    EXPECT_NE(view().viewState().shellState().runSetupCategoryPickerContext, std::nullopt);
    EXPECT_EQ(view().viewState().shellState().expandedRunSetupDropdownFieldName, "Brand");
    EXPECT_TRUE(view().viewState().shellState().suppressNextRunSetupDropdownAutoCollapse);
    EXPECT_TRUE(view().viewState().shellState().runSetupIsRefreshingCategoryMetadata);
    EXPECT_EQ(view().viewState().shellState().runSetupPreferredCategoryID, "261068");
    EXPECT_EQ(view().runSetupInstructionsBuffer()->text(), "Mention the box");
    // Reading the form back gives the snapshot that was loaded, so applying a result neither drops
    // nor alters a field that the comparison covers.
    EXPECT_EQ(view().runSetupForm()->currentRunSetupDraftSnapshot(), result.snapshot);

    // The same result is applied again with the flags turned on. The three values are not set
    // anew, because the checks above have just shown that the first load left them in place.
    result.shouldClearPickerContext = true;
    result.shouldClearExpandedDropdownFieldName = true;
    result.shouldResetDropdownAutoCollapseSuppression = true;
    view().runSetupForm()->applyRunSetupLoadResult(result, runPresetDefinition(RunPresetID::generalItemIdentification));
    EXPECT_EQ(view().viewState().shellState().runSetupCategoryPickerContext, std::nullopt);
    EXPECT_EQ(view().viewState().shellState().expandedRunSetupDropdownFieldName, std::nullopt);
    EXPECT_FALSE(view().viewState().shellState().suppressNextRunSetupDropdownAutoCollapse);
}

} // namespace
} // namespace quendral
