// The application object from a scratch data folder, with eBay and OpenAI on
// loopback fakes: a Draft Builder run of two rows; the seller ticks both and
// presses the queue's save button; one carries the title of a saved draft,
// so "Draft title already exists" asks, and the seller saves as copies. Then
// one of the new drafts moves to another category, asking the model its
// editor falls back to: its fields and their values come from the fakes, the rebuilt
// listing is its working copy, the autosave writes it, and its operation lock
// ends "succeeded".

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftCategoryChange.h"
#include "QuendralMornex/DraftWorkflows/DraftQueueRun.h"
#include "QuendralMornex/DraftWorkflows/DraftSaveOrchestration.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct DraftQueueSaveEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    std::unique_ptr<FakeEbayBrowseCatalog> browse;
    std::unique_ptr<FakeEbayTaxonomy> taxonomy;
    test::FakeOpenAICompatibleProvider openAI;
    std::unique_ptr<QuendralMornexApp> app;
    std::optional<test_support::DraftQueueRun> run;

    DraftQueueSaveEndToEndTest()
    {
        ebay.setDeveloperKeys({"queue-app-id", "queue-cert-id", "queue-RuName"});
        ebay.acceptUserAccessToken("v^1.1#i^1#queue-user-token");
        browse = std::make_unique<FakeEbayBrowseCatalog>(ebay);
        taxonomy = std::make_unique<FakeEbayTaxonomy>(ebay);
        run.emplace(ebay, *taxonomy, *browse, openAI);
        addresses = AppServiceAddresses::allAt(ebay.origin());
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        sleep = [](std::chrono::duration<double>, const CancellationToken&) {};
    }

    ~DraftQueueSaveEndToEndTest() override
    {
        adoptStore(nullptr);
        app.reset();
    }

    ContentView& view() { return *app->contentView(); }
    MainViewState& state() { return view().viewState(); }

    void answerTheRun() { run->answer(); }

    void signInSeller()
    {
        EbayOAuthEnvironmentCredentials credentials;
        credentials.clientID = "queue-app-id";
        credentials.clientSecret = "queue-cert-id";
        credentials.ruName = "queue-RuName";
        credentials.accessToken = "v^1.1#i^1#queue-user-token";
        credentials.refreshToken = "v^1.1#r^1#queue-refresh-token";
        credentials.accessTokenExpiresAt = now + std::chrono::hours(2);
        credentials.refreshTokenExpiresAt = now + std::chrono::hours(24 * 300);
        store().saveEbayOAuthEditingCredentials(credentials, EbayEnvironment::production);
        store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "queue-seller",
                                                                 .username = "queue_seller",
                                                                 .accountType = "INDIVIDUAL",
                                                                 .registrationMarketplaceId = "EBAY_US"},
                                        EbayEnvironment::production);
        UserProfile profile = store().profile();
        profile.openAIAPIKey = "sk-queue-provider-key";
        profile.selectedLLMProvider = LLMProvider::openAI;
        store().setProfile(profile);
    }

    std::vector<Uuid> addRows() { return test_support::DraftQueueRun::addRows(store(), now); }
    bool runFinished() { return test_support::DraftQueueRun::runFinished(store()); }

    /// A saved draft of another item, already in "saved-drafts.json", with the given title.
    SavedListingDraft seedExistingDraft(const std::string& title)
    {
        const std::string photoName = "existing-front.jpg";
        files::writeAtomically(store().backings().draftImagesDirectoryPath / photoName, test::jpegPhoto(200, 200));
        SavedListingDraft existing(Uuid::random(), Uuid::random(), "Draft Builder", now - std::chrono::hours(30),
                                   std::nullopt, "LEGO brick box bought earlier", "35.00", ListingEditorSnapshot{},
                                   {SavedDraftImage(Uuid::random(), "IMG_9.jpg", photoName, 0)}, std::nullopt, {},
                                   RowRunResult{});
        existing.editorSnapshot.title = title;
        existing.editorSnapshot.condition = "New";
        existing.editorSnapshot.listPrice = "35.00";
        store().drafts()->files().draftStorageCoordinator().saveSavedDrafts({existing});
        store().loadSavedDrafts();
        return store().drafts()->savedDrafts().front();
    }

    std::vector<SavedListingDraft> draftsOnDisk()
    {
        store().drafts()->files().flushSavedDraftWrites();
        return store().drafts()->files().draftStorageCoordinator().loadSavedDrafts();
    }
};

TEST_F(DraftQueueSaveEndToEndTest, TwoRowsSavedAsCopiesThenOneMovesToAnotherCategory)
{
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    answerTheRun();
    signInSeller();
    store().runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    const std::vector<Uuid> rows = addRows();
    store().runs()->runAllRows();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return runFinished(); }, 60s));
    for (const Uuid& row : rows) {
        ASSERT_EQ(store().photoLibrary()->rowRunResultsByRowID().at(row).status, RowRunStatus::success)
            << store().lastErrorMessage().value_or("");
    }

    // A saved draft already holds the first row's title.
    const std::string brickBoxTitle = store()
                                          .drafts()
                                          ->fallbackListingEditorSnapshot(
                                              store().photoLibrary()->rowRunResultsByRowID().at(rows[0]))
                                          .title;
    ASSERT_FALSE(brickBoxTitle.empty());
    const SavedListingDraft existing = seedExistingDraft(brickBoxTitle);

    state().updateDraftsState([&](DraftsViewState& drafts) {
        drafts.selectedRowIDsForDraftSaving = {rows[0], rows[1]};
    });
    // The queue's save button.
    view().draftWorkflows()->saveSelectedRowsAsDrafts();
    const auto dialog = view().dialogs()->presented(WorkspaceDialogs::Dialog::draftSaveConflict);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Draft title already exists");
    EXPECT_EQ(dialog->message, "A saved draft already uses \"" + brickBoxTitle +
                                   "\". Choose Save as Copy, Replace Existing, or Cancel.");
    EXPECT_EQ(store().drafts()->savedDrafts().size(), 1u) << "nothing saved before the answer";

    view().dialogs()->saveConflictAsCopy();
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !state().operationsState().isSavingSelectedDrafts; }, 30s));

    const std::vector<SavedListingDraft> saved = draftsOnDisk();
    ASSERT_EQ(saved.size(), 3u) << store().lastErrorMessage().value_or("");
    std::vector<std::string> titles;
    for (const SavedListingDraft& draft : saved) titles.push_back(draft.editorSnapshot.title);
    EXPECT_NE(std::find(titles.begin(), titles.end(), brickBoxTitle + " (Copy 2)"), titles.end());
    const auto existingOnDisk = std::find_if(saved.begin(), saved.end(),
                                             [&](const SavedListingDraft& d) { return d.id == existing.id; });
    ASSERT_NE(existingOnDisk, saved.end());
    EXPECT_EQ(*existingOnDisk, existing) << "the existing draft is unchanged";
    for (const SavedListingDraft& draft : saved) {
        if (draft.id == existing.id) continue;
        ASSERT_EQ(draft.images.size(), 2u);
        for (const SavedDraftImage& image : draft.images) {
            EXPECT_TRUE(fs::exists(store().backings().draftImagesDirectoryPath / image.storedFilename));
        }
    }
    EXPECT_TRUE(store().photoLibrary()->rows().empty()) << "both rows left the run workspace";
    EXPECT_FALSE(view().dialogs()->presented(WorkspaceDialogs::Dialog::draftSaveConflict));

    // The minifigure lot moves to LEGO Pieces & Parts.
    const auto lot = std::find_if(saved.begin(), saved.end(), [&](const SavedListingDraft& d) {
        return d.id != existing.id && d.editorSnapshot.title.find("Minifigure") != std::string::npos;
    });
    ASSERT_NE(lot, saved.end());
    // The profile now names a provider without a key: the draft's editor
    // falls back to the one that has a key, and the change asks that one.
    UserProfile profile = store().profile();
    profile.selectedLLMProvider = LLMProvider::anthropic;
    store().setProfile(profile);
    ASSERT_EQ(view().draftWorkflows()->draftEditorLLMProvider(lot->id), LLMProvider::openAI);
    const std::size_t chatsBefore = openAI.requestCount("chat");
    view().draftCategoryChange()->applyDraftCategorySelection(
        lot->id, {"183448", "Toys & Hobbies > Building Toys > LEGO Building Toys > LEGO Pieces & Parts"});
    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return state().operationsState().changingSavedDraftCategoryIDs.empty(); }, 30s));
    EXPECT_EQ(openAI.requestCount("chat"), chatsBefore + 1) << "the photo fill asked the model once";
    const auto& edits = state().draftsState().savedDraftSnapshotEditsByID;
    ASSERT_TRUE(edits.contains(lot->id)) << store().lastErrorMessage().value_or("");
    EXPECT_EQ(edits.at(lot->id).categoryID, "183448");
    EXPECT_EQ(edits.at(lot->id).fieldValuesByName.at("Type"), "Minifigure");

    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return store().drafts()->savedDraftWithID(lot->id)->editorSnapshot.categoryID == "183448"; }, 10s))
        << "the autosave writes the rebuilt listing";
    const std::vector<SavedListingDraft> afterChange = draftsOnDisk();
    const auto lotOnDisk = std::find_if(afterChange.begin(), afterChange.end(),
                                        [&](const SavedListingDraft& d) { return d.id == lot->id; });
    ASSERT_NE(lotOnDisk, afterChange.end());
    EXPECT_EQ(lotOnDisk->editorSnapshot.categoryID, "183448");
    EXPECT_EQ(lotOnDisk->editorSnapshot.fieldValuesByName.at("Type"), "Minifigure");
    const auto lock = std::find_if(
        store().operationLocks().begin(), store().operationLocks().end(),
        [](const AppOperationLock& l) { return l.kind == AppOperationKind::changeSavedDraftCategory; });
    ASSERT_NE(lock, store().operationLocks().end());
    EXPECT_EQ(lock->status, AppOperationStatus::succeeded());
}

} // namespace
} // namespace quendral
