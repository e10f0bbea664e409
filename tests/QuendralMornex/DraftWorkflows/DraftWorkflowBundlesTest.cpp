// The closures the main view hands the mass update, the published history and
// the run setup's continuation, over the real store in a scratch folder.

#include "QuendralMornex/DraftWorkflows/DraftWorkflowBundles.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

// The main view's side is replaced by two plain members: `view` holds the form and selection
// state, and `edits` plays the working copies. A test writes to `edits` directly to imitate typing
// in the editor, and reads it back to see what a closure stored.
struct DraftWorkflowBundlesTest : ::testing::Test, test_support::AppStoreFixture {
    MainViewState view;
    std::map<Uuid, ListingEditorSnapshot> edits;

    // Left empty until a test first calls bundles(), so construction happens after the fixture's
    // store is in place.
    std::optional<DraftWorkflowBundles> madeBundles;

    /// Made once and kept for the test: the closures a bundle builds read the
    /// bundles' own members, so the bundles outlive every closure taken from them.
    DraftWorkflowBundles& bundles()
    {
        if (madeBundles) return *madeBundles;
        DraftWorkingCopyAccess access;
        // An id without an edit answers with the caller's fallback, which is how a never edited
        // row comes to have equal persisted and pre-update snapshots.
        access.savedDraftSnapshot = [this](const Uuid& id, const ListingEditorSnapshot& fallback) {
            const auto found = edits.find(id);
            return found != edits.end() ? found->second : fallback;
        };
        // Empty for a row without a result and for any status but success. The result is looked up
        // anew on every call, so rows added after the bundle was made are found.
        access.originalPostRunDraftSnapshot = [this](const Uuid& rowID) -> std::optional<ListingEditorSnapshot> {
            const auto& results = store().photoLibrary()->rowRunResultsByRowID();
            const auto found = results.find(rowID);
            if (found == results.end() || found->second.status != RowRunStatus::success) return std::nullopt;
            return store().drafts()->fallbackListingEditorSnapshot(found->second);
        };
        // The third snapshot is ignored here; the map keeps just the new working copy, replacing
        // an earlier one.
        access.setSavedDraftWorkingSnapshot = [this](const Uuid& id, const ListingEditorSnapshot& snapshot,
                                                     const ListingEditorSnapshot&) { edits[id] = snapshot; };
        return madeBundles.emplace(view, store(), std::move(access));
    }

    // Appends one row and returns its id. With `withResult` false the status argument has no
    // effect, because the row is stored without any result.
    Uuid addRow(RowRunStatus status, bool withResult = true)
    {
        const ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
        // The store is given whole collections, so the current rows are copied, extended and set
        // back; setting a list with just the new row would drop the rows added earlier.
        auto rows = store().photoLibrary()->rows();
        rows.push_back(row);
        store().photoLibrary()->setRows(rows);
        if (withResult) {
            RowRunResult result;
            result.rowID = row.id;
            result.status = status;
            result.identifiedItem = "Brass lamp";
            result.ebayTitleSuggestion = "Brass Desk Lamp";
            auto results = store().photoLibrary()->rowRunResultsByRowID();
            results[row.id] = result;
            store().photoLibrary()->setRowRunResultsByRowID(results);
        }
        return row.id;
    }
};

TEST_F(DraftWorkflowBundlesTest, AQueueRowTakesPartInAMassUpdateOnlyWithASuccessfulResult)
{
    // Taken before any row exists, so the closures must look at the store when they are called and
    // not when they are made.
    auto mass = bundles().draftMassUpdateExecutionDependencies();
    const Uuid good = addRow(RowRunStatus::success);
    EXPECT_FALSE(mass.postRunContext(addRow(RowRunStatus::failed)));
    EXPECT_FALSE(mass.postRunContext(addRow(RowRunStatus::success, false)));
    // The three refusals are a failed result, a row with no result, and an id that was never a
    // row.
    EXPECT_FALSE(mass.postRunContext(Uuid::random()));

    const auto unedited = mass.postRunContext(good);
    ASSERT_TRUE(unedited);
    EXPECT_EQ(unedited->persistedSnapshot, unedited->preUpdateSnapshot) << "never edited";
    EXPECT_EQ(unedited->persistedSnapshot.title, "Brass Desk Lamp");

    ListingEditorSnapshot edited = unedited->persistedSnapshot;
    edited.title = "Brass Desk Lamp, Green Shade";
    edits[good] = edited;
    EXPECT_EQ(mass.postRunContext(good)->preUpdateSnapshot, edited);
    // The edit moves the pre-update snapshot alone; the persisted one is still built from the run
    // result, so its title stays "Brass Desk Lamp".
    EXPECT_EQ(mass.postRunContext(good)->persistedSnapshot, unedited->persistedSnapshot);

    // The map holds the green shade title at this point, so finding the original there afterwards
    // proves the write went through.
    mass.setPostRunWorkingSnapshot(good, unedited->persistedSnapshot, unedited->persistedSnapshot);
    EXPECT_EQ(edits.at(good), unedited->persistedSnapshot);

    const std::string status = mass.postRunUploadStatusMessage(good, edited);
    // Searching backwards from position 0 can match nowhere but at the start, so this is a prefix
    // test. The reasons inside the parentheses are left open.
    EXPECT_EQ(status.rfind("Draft updated. Not ready for eBay (", 0), 0u) << status;
    EXPECT_EQ(mass.postRunUploadStatusMessage(Uuid::random(), edited), "Draft updated.") << "a row removed meanwhile";
}

TEST_F(DraftWorkflowBundlesTest, TheFormIsReadWhenEachDraftIsUpdatedAndPhotosAreKept)
{
    SavedListingDraft draft;
    draft.id = Uuid::random();
    draft.editorSnapshot.title = "Oak shelf";
    draft.images = {SavedDraftImage(Uuid::random(), "IMG_1.jpg", "front.jpg", 0)};
    store().drafts()->setSavedDrafts({draft});
    auto mass = bundles().draftMassUpdateExecutionDependencies();

    view.updateDraftsState([](DraftsViewState& state) {
        state.savedDraftMassUpdateForm.customLabel = {.isEnabled = true, .value = "SHELF-01"};
    });
    // The dereference relies on the draft having been stored above; an unknown id gives an empty
    // optional, as checked below.
    ListingEditorSnapshot snapshot = *mass.persistedSavedDraftSnapshot(draft.id);
    mass.applyBulkMassUpdateForm(snapshot, {});
    EXPECT_EQ(snapshot.sku, "SHELF-01") << "the form as it stands, not as it stood when the bundle was made";
    EXPECT_FALSE(mass.persistedSavedDraftSnapshot(Uuid::random()));

    // The update is handed no photos, so the images compared below must come from the stored
    // draft. The empty last argument matches the missing shipping details.
    EXPECT_EQ(mass.updateSavedDraft(draft.id, snapshot, std::nullopt).kind, SavedDraftUpdateResult::Kind::saved);
    const SavedListingDraft* updated = store().drafts()->savedDraftWithID(draft.id);
    EXPECT_EQ(updated->editorSnapshot.sku, "SHELF-01");
    EXPECT_EQ(updated->images, draft.images);
    EXPECT_FALSE(updated->legacyShippingDetails);
}

TEST_F(DraftWorkflowBundlesTest, ThePublishedCountIsTheWholeHistoryAndContinuingAppliesTheSetup)
{
    PublishedDraftRecord first;
    first.id = Uuid::random();
    PublishedDraftRecord second;
    second.id = Uuid::random();
    store().drafts()->setPublishedDrafts({first, second});
    // Nothing is selected or filtered here, and both stored records count.
    EXPECT_EQ(bundles().publishedDraftDeleteDependencies().publishedDraftCount(), 2);

    RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification();
    configuration.additionalInstructions = "Photos show the back first.";
    const auto continuation = bundles().runSetupContinuationCoordinatorDependencies();
    // The plan is a decision and changes nothing that is checked here; the two calls after it
    // apply the configuration and remember it.
    const auto plan = continuation.continuationPlan({.configuration = configuration,
                                                     .activeTemplateID = std::nullopt,
                                                     .nextMainScreenMode = MainScreenMode::draftBuilder});
    EXPECT_TRUE(plan.shouldApplyRunConfiguration) << "photos per row: custom";
    continuation.applyRunConfiguration(configuration);
    continuation.rememberLastUsedRunSetup(configuration, std::nullopt);
    EXPECT_EQ(store().runs()->activeRunConfiguration().additionalInstructions, "Photos show the back first.");
    // The remembered setup is filed under the preset's id, so a later one for the same preset
    // would take the same key.
    EXPECT_TRUE(store().runs()->lastUsedRunSetupSnapshotsByPresetID().contains(configuration.presetID));
}

} // namespace
} // namespace quendral
