// The application object on a scratch data folder with three saved drafts
// ready to list, against the fake eBay (Trading, Media): the seller ticks them
// (last first) and confirms the bulk publish in its dialog. The drafts go to
// eBay one at a time in the saved list's order. When eBay refuses the second,
// the failure alert counts one failure, the other two move into the published
// history and the refused one stays with its status line. When the seller
// presses "Stop Safely" while the first upload runs, that upload finishes and
// the rest are counted as stopped; no draft is deleted. A single draft's
// "Cancel Publish" while eBay holds its listing request waits for eBay's
// answer and archives the listing eBay created.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftPublishWiring.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;

struct DraftBulkPublishEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;
    /// The drafts as saved, oldest first; the saved list shows them newest first.
    std::vector<SavedListingDraft> saved;
    std::atomic<bool> firstUploadArrived{false};
    std::atomic<bool> firstUploadReleased{true};

    ~DraftBulkPublishEndToEndTest() override
    {
        firstUploadReleased = true;
        adoptStore(nullptr);
        app.reset();
    }

    ContentView& view() { return *app->contentView(); }
    const DraftOperationsViewState& operations() { return view().viewState().operationsState(); }

    void launchWithThreeDrafts()
    {
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        adoptStore(app->store());
        prepareSellerAndDraft();
        saved.push_back(draft);
        for (int number = 2; number <= 3; ++number) {
            SavedListingDraft made = makeDraft();
            made.editorSnapshot.title = "1990 Upper Deck Card #" + std::to_string(number) + " PSA 10";
            made.editorSnapshot.sku = "QM-CARD-" + std::to_string(number);
            saveDraft(made);
            saved.push_back(draft);
        }
        ASSERT_EQ(store().drafts()->savedDrafts().front().id, saved[2].id);
    }

    /// eBay lists every draft but the one with `refusedSKU`; while the first
    /// upload is held, it waits until the test lets it go.
    void answerListings(const std::string& refusedSKU)
    {
        trading.setHandler("AddFixedPriceItem", [this, refusedSKU](const RecordedRequest& request) {
            if (!firstUploadArrived.exchange(true)) {
                for (int wait = 0; wait < 3000 && !firstUploadReleased; ++wait) std::this_thread::sleep_for(10ms);
            }
            const std::string sku = FakeEbayTrading::requestElementTexts(request, "Item/SKU").at(0);
            if (sku == refusedSKU) {
                return FakeEbayTrading::xml(
                    FakeEbayTrading::answer("AddFixedPriceItem", "Failure", "",
                                            {{"240", "The item cannot be listed or modified.",
                                              "The title contains a word eBay does not allow."}}));
            }
            return FakeEbayTrading::xml(createdAnswer("1105544593" + std::to_string(sku.size()) + sku.back()));
        });
    }

    /// Ticks the drafts last saved-list entry first, and confirms the bulk publish in its dialog.
    void tickAllAndConfirm()
    {
        for (const SavedListingDraft& each : saved) {
            view().viewState().updateDraftsState(
                [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing.insert(each.id); });
        }
        view().draftPublishWiring()->presentSavedDraftBulkPublishConfirmation();
        const auto dialog = view().dialogs()->presented(WorkspaceDialogs::Dialog::draftPublish);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->message, "3 drafts will be published.");
        view().dialogs()->press(WorkspaceDialogs::key(WorkspaceDialogs::Dialog::draftPublish), 0);
        ASSERT_TRUE(operations().draftPublishTask);
    }

    bool publishEnded() { return !operations().draftPublishTask; }

    std::vector<std::string> listedSKUs()
    {
        std::vector<std::string> skus;
        for (const RecordedRequest& request : trading.requests("AddFixedPriceItem"))
            skus.push_back(FakeEbayTrading::requestElementTexts(request, "Item/SKU").at(0));
        return skus;
    }

    std::vector<Uuid> publishedSourceIDs()
    {
        std::vector<Uuid> ids;
        for (const PublishedDraftRecord& record : draftFiles().loadPublishedDrafts())
            ids.push_back(record.sourceDraftID);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    std::vector<Uuid> savedIDsOnDisk()
    {
        store().drafts()->files().flushSavedDraftWrites();
        std::vector<Uuid> ids;
        for (const SavedListingDraft& each : draftFiles().loadSavedDrafts()) ids.push_back(each.id);
        return ids;
    }
};

TEST_F(DraftBulkPublishEndToEndTest, DraftsGoInTheSavedListsOrderAndARefusedOneStaysWithItsStatusLine)
{
    launchWithThreeDrafts();
    answerListings("QM-CARD-2");
    tickAllAndConfirm();
    ASSERT_TRUE(processEventsUntil([&] { return publishEnded(); }, 90s));

    EXPECT_EQ(listedSKUs(), (std::vector<std::string>{"QM-CARD-3", "QM-CARD-2", "QM-GRIFFEY-89"}));
    ASSERT_TRUE(operations().draftBulkPublishFailureAlertContext);
    EXPECT_EQ(operations().draftBulkPublishFailureAlertContext->failedCount, 1);
    const auto alert = view().dialogs()->presented(WorkspaceDialogs::Dialog::bulkPublishFailureAlert);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "1 Draft Failed to Publish");
    EXPECT_EQ(operations().savedDraftBulkPublishStatusMessage, "Published 2 drafts \u2022 1 failed");

    std::vector<Uuid> archived{saved[0].id, saved[2].id};
    std::sort(archived.begin(), archived.end());
    EXPECT_EQ(publishedSourceIDs(), archived);
    EXPECT_EQ(savedIDsOnDisk(), std::vector<Uuid>{saved[1].id});
    const std::string& refusedStatus = operations().draftUploadStatusByDraftID.at(saved[1].id);
    EXPECT_EQ(refusedStatus.rfind("Upload failed: ", 0), 0U) << refusedStatus;
    EXPECT_NE(refusedStatus.find("cannot be listed"), std::string::npos) << refusedStatus;

    EXPECT_FALSE(operations().isPublishingSelectedDrafts);
    EXPECT_FALSE(operations().draftPublishOverlayContext);
    EXPECT_TRUE(operations().uploadingSavedDraftIDs.empty());
    const auto& locks = store().operationLocks();
    const auto bulk = std::find_if(locks.begin(), locks.end(), [](const AppOperationLock& lock) {
        return lock.kind == AppOperationKind::bulkPublishSavedDrafts;
    });
    ASSERT_NE(bulk, locks.end());
    EXPECT_EQ(std::count_if(
                  locks.begin(), locks.end(),
                  [](const AppOperationLock& lock) { return lock.kind == AppOperationKind::bulkPublishSavedDrafts; }),
              1)
        << "one lock from the first draft to the end";
    EXPECT_FALSE(bulk->isActive());
    expectNoSecretInAnyFile();
}

TEST_F(DraftBulkPublishEndToEndTest, StopSafelyLetsTheUploadInFlightFinishAndCountsTheRestAsStopped)
{
    launchWithThreeDrafts();
    firstUploadReleased = false;
    answerListings("");
    tickAllAndConfirm();
    ASSERT_TRUE(processEventsUntil([&] { return firstUploadArrived.load(); }, 60s));

    // The overlay's "Stop Safely" while eBay holds the first listing request.
    view().requestDraftPublishCancellation();
    EXPECT_TRUE(operations().draftPublishCancellationRequested);
    EXPECT_EQ(operations().savedDraftBulkPublishStatusMessage, "Stopping after the current draft finishes...");
    firstUploadReleased = true;
    ASSERT_TRUE(processEventsUntil([&] { return publishEnded(); }, 90s));

    EXPECT_EQ(listedSKUs(), std::vector<std::string>{"QM-CARD-3"});
    EXPECT_EQ(operations().savedDraftBulkPublishStatusMessage, "Published 1 draft \u2022 Stopped with 2 remaining");
    EXPECT_FALSE(operations().draftBulkPublishFailureAlertContext) << "a stop is not a failure";
    EXPECT_EQ(publishedSourceIDs(), std::vector<Uuid>{saved[2].id});
    std::vector<Uuid> kept = savedIDsOnDisk();
    std::sort(kept.begin(), kept.end());
    std::vector<Uuid> expected{saved[0].id, saved[1].id};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected) << "nothing is deleted";
    const auto& locks = store().operationLocks();
    const auto bulk = std::find_if(locks.begin(), locks.end(), [](const AppOperationLock& lock) {
        return lock.kind == AppOperationKind::bulkPublishSavedDrafts;
    });
    ASSERT_NE(bulk, locks.end());
    EXPECT_EQ(bulk->status, AppOperationStatus::canceled());
}

TEST_F(DraftBulkPublishEndToEndTest, CancelPublishWaitsForTheListingRequestAtEbayAndArchivesTheListing)
{
    launchWithThreeDrafts();
    firstUploadReleased = false;
    answerListings("");
    view().draftPublishWiring()->presentSavedDraftPublishConfirmation(saved[1].id);
    ASSERT_TRUE(view().dialogs()->presented(WorkspaceDialogs::Dialog::draftPublish));
    view().dialogs()->press(WorkspaceDialogs::key(WorkspaceDialogs::Dialog::draftPublish), 0);
    ASSERT_TRUE(processEventsUntil([&] { return firstUploadArrived.load(); }, 60s));

    // The overlay's "Cancel Publish" once eBay has the listing request: eBay
    // may list the draft, so the publish waits for the answer.
    view().requestDraftPublishCancellation();
    EXPECT_TRUE(operations().draftPublishCancellationRequested);
    EXPECT_FALSE(processEventsUntil([&] { return publishEnded(); }, 500ms)) << "the publish waits for eBay";
    firstUploadReleased = true;
    ASSERT_TRUE(processEventsUntil([&] { return publishEnded(); }, 90s));

    EXPECT_EQ(listedSKUs(), std::vector<std::string>{"QM-CARD-2"});
    EXPECT_EQ(publishedSourceIDs(), std::vector<Uuid>{saved[1].id}) << "the listing eBay created is recorded";
    const std::vector<Uuid> kept = savedIDsOnDisk();
    EXPECT_EQ(std::count(kept.begin(), kept.end(), saved[1].id), 0);
    EXPECT_EQ(kept.size(), 2U);
    const std::string& status = operations().draftUploadStatusByDraftID.at(saved[1].id);
    EXPECT_EQ(status.rfind("Published listing ", 0), 0U) << status;
    EXPECT_FALSE(operations().draftPublishOverlayContext);
}

} // namespace
} // namespace quendral
