#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftSinglePublishWorkflowCoordinator.h"

namespace quendral {
namespace {

namespace Single = DraftSinglePublishCoordinator;
namespace Workflow = DraftSinglePublishWorkflowCoordinator;
using Calls = std::vector<std::string>;

const Uuid draftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D1");
const Uuid rowID = *Uuid::parse("00000000-0000-4000-8000-0000000000E1");
const Uuid preparedID = *Uuid::parse("00000000-0000-4000-8000-0000000000F1");

EbayDraftUploadResult uploaded(std::string offerID = "", std::optional<std::string> url = std::nullopt)
{
    return {.sku = "SKU-1",
            .offerID = std::move(offerID),
            .listingID = "1234567890",
            .listingURL = url ? Url::parse(*url) : std::nullopt};
}

enum class PublishAnswer { success, cancellation, failure, outcomeUnknown };

/// The store as the single publish sees it, recording every call in order.
struct FakeStore {
    PublishAnswer answer = PublishAnswer::success;
    bool pendingEdits = false;
    std::optional<std::string> uploadLogPath = "/logs/ebay-draft-upload-production-20261217-100000.log";
    std::optional<std::string> lastRunLogPath = "/logs/run-20261217-090000.log";
    std::optional<std::string> lastErrorMessage;
    bool preparationFails = false;
    Calls calls;

    EbayDraftUploadResult publish(const Uuid& id, const ListingEditorSnapshot& snapshot,
                                  const std::vector<SavedDraftImage>& images)
    {
        calls.push_back("publish " + id.uuidString().substr(34) + " " + snapshot.title + " " +
                        std::to_string(images.size()));
        switch (answer) {
        case PublishAnswer::success: return uploaded("55", "https://www.ebay.com/itm/1234567890");
        case PublishAnswer::cancellation: throw CancellationError();
        case PublishAnswer::outcomeUnknown: throw ListingCreateOutcomeUnknownError("The network connection was lost.");
        case PublishAnswer::failure: break;
        }
        throw std::runtime_error("The eBay listing could not be created.");
    }

    Single::SavedDependencies saved()
    {
        return {
            .hasPendingEdits = [this](const Uuid&) { return pendingEdits; },
            .savePendingEdits =
                [this](const Uuid&, const ListingEditorSnapshot& snapshot, const std::vector<SavedDraftImage>&) {
                    calls.push_back("savePendingEdits " + snapshot.title);
                },
            .publishSavedDraftToEbay =
                [this](const Uuid& id, const ListingEditorSnapshot& snapshot,
                       const std::vector<SavedDraftImage>& images) { return publish(id, snapshot, images); },
            .latestUploadLogPath = [this](const Uuid&) { return uploadLogPath; },
            .setLastErrorMessage = [this](const std::optional<std::string>& message) { setLastError(message); },
        };
    }

    Single::PostRunDependencies postRun()
    {
        return {
            .prepareDraftForPublish = [this](const Uuid&, const ListingEditorSnapshot& snapshot)
                -> std::optional<PreparedPostRunDraftForPublish> {
                calls.push_back("prepare " + snapshot.title);
                if (preparationFails) return std::nullopt;
                return PreparedPostRunDraftForPublish{.draftID = preparedID,
                                                      .images = {SavedDraftImage(Uuid::random(), "a.jpg", "a.jpg")}};
            },
            .publishSavedDraftToEbay =
                [this](const Uuid& id, const ListingEditorSnapshot& snapshot,
                       const std::vector<SavedDraftImage>& images) { return publish(id, snapshot, images); },
            .latestUploadLogPath =
                [this](const Uuid&) {
                    calls.push_back("latestUploadLogPath");
                    return uploadLogPath;
                },
            .lastRunLogPath = [this] { return lastRunLogPath; },
            .currentLastErrorMessage = [this] { return lastErrorMessage; },
            .setLastErrorMessage = [this](const std::optional<std::string>& message) { setLastError(message); },
            .removeRowsAfterDraftSave =
                [this](const std::vector<Uuid>& rows) { calls.push_back("removeRows " + std::to_string(rows.size())); },
            .deletePreparedDraft = [this](const Uuid&) { calls.push_back("deletePreparedDraft"); },
        };
    }

    void setLastError(const std::optional<std::string>& message)
    {
        calls.push_back(message ? "setLastError " + *message : "clearLastError");
        lastErrorMessage = message;
    }
};

ListingEditorSnapshot titled(const std::string& title)
{
    ListingEditorSnapshot snapshot;
    snapshot.title = title;
    return snapshot;
}

SavedDraftSinglePublishRequest savedRequest(bool presentFailureAlert = true)
{
    return {.draftID = draftID,
            .snapshot = titled("Lamp"),
            .images = {SavedDraftImage(Uuid::random(), "lamp.jpg", "lamp.jpg")},
            .displayName = "Brass Lamp",
            .initialUploadStatusMessage = "Uploading draft to eBay...",
            .presentFailureAlert = presentFailureAlert};
}

TEST(DraftSinglePublish, SuccessMessageOfAnUploadResult)
{
    EXPECT_EQ(Single::successMessage(uploaded()), "Published listing 1234567890.");
    EXPECT_EQ(Single::successMessage(uploaded("   ")), "Published listing 1234567890.");
    EXPECT_EQ(Single::successMessage(uploaded(" 55 ")), "Published listing 1234567890 (offer  55 ).");
    EXPECT_EQ(Single::successMessage(uploaded("55", "https://www.ebay.com/itm/1234567890")),
              "Published listing 1234567890 (offer 55) \u2022 https://www.ebay.com/itm/1234567890");

    // A listing an earlier, unconfirmed create made says so, and whether the edits since reached it.
    EbayDraftUploadResult earlier = uploaded("", "https://www.ebay.com/itm/1234567890");
    earlier.origin = EbayDraftUploadOrigin::earlierCreate;
    EXPECT_EQ(
        Single::successMessage(earlier),
        "Published listing 1234567890 (listed by the earlier attempt) \u2022 https://www.ebay.com/itm/1234567890");
    earlier.origin = EbayDraftUploadOrigin::earlierCreateRevised;
    earlier.listingURL.reset();
    EXPECT_EQ(Single::successMessage(earlier),
              "Published listing 1234567890 (listed by the earlier attempt, now revised to the draft's edits).");
}

const std::string unknown = "The listing may already exist on eBay: The network connection was lost.";
const std::string savedAdvice =
    "The draft is kept and marked; publishing it again is safe, as eBay refuses a second listing of the same draft, "
    "and edits made meanwhile reach a listing already made by a revision.";

TEST(DraftSinglePublish, SavedDraftOutcomes)
{
    struct Case {
        std::string name;
        PublishAnswer answer;
        bool presentFailureAlert;
        Calls calls;
        std::string status;
        AppOperationStatus overlayStatus;
        std::string overlayDetail;
    };
    const std::string failure = "The eBay listing could not be created.";
    const std::vector<Case> cases = {
        {"success",
         PublishAnswer::success,
         true,
         {"publish D1 Lamp 1"},
         "Published listing 1234567890 (offer 55) \u2022 https://www.ebay.com/itm/1234567890",
         AppOperationStatus::succeeded(),
         "Published listing 1234567890 (offer 55) \u2022 https://www.ebay.com/itm/1234567890"},
        {"cancellation",
         PublishAnswer::cancellation,
         false,
         {"publish D1 Lamp 1", "clearLastError"},
         "Publish canceled.",
         AppOperationStatus::canceled(),
         "Publish canceled for Brass Lamp."},
        {"failure with alert",
         PublishAnswer::failure,
         true,
         {"publish D1 Lamp 1", "setLastError Failed to upload draft to eBay: " + failure},
         "Upload failed: " + failure,
         AppOperationStatus::failed(failure),
         "Failed to publish Brass Lamp: " + failure},
        {"failure without alert",
         PublishAnswer::failure,
         false,
         {"publish D1 Lamp 1"},
         "Upload failed: " + failure,
         AppOperationStatus::failed(failure),
         "Failed to publish Brass Lamp: " + failure},
        {"unknown outcome with alert",
         PublishAnswer::outcomeUnknown,
         true,
         {"publish D1 Lamp 1", "setLastError " + unknown + " " + savedAdvice},
         unknown + " " + savedAdvice,
         AppOperationStatus::failed(unknown),
         "eBay did not confirm the listing of Brass Lamp. " + unknown},
        {"unknown outcome without alert",
         PublishAnswer::outcomeUnknown,
         false,
         {"publish D1 Lamp 1"},
         unknown + " " + savedAdvice,
         AppOperationStatus::failed(unknown),
         "eBay did not confirm the listing of Brass Lamp. " + unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStore store{.answer = c.answer};
        const auto result = Single::publishSavedDraft(savedRequest(c.presentFailureAlert), store.saved());
        EXPECT_EQ(store.calls, c.calls);
        EXPECT_EQ(result.uploadStatusMessage, c.status);
        EXPECT_EQ(result.overlayStatus, c.overlayStatus);
        EXPECT_EQ(result.overlayDetail, c.overlayDetail);
        EXPECT_EQ(result.overlayLogPath, store.uploadLogPath);
        EXPECT_EQ(result.publishResult.wasPublished(), c.answer == PublishAnswer::success);
        EXPECT_EQ(result.publishResult.isCancellation(), c.answer == PublishAnswer::cancellation);
        EXPECT_EQ(result.publishResult.isOutcomeUnknown(), c.answer == PublishAnswer::outcomeUnknown);
    }
}

TEST(DraftSinglePublish, SavedDraftSavesPendingEditsFirst)
{
    FakeStore store{.pendingEdits = true};
    Single::publishSavedDraft(savedRequest(), store.saved());
    EXPECT_EQ(store.calls, (Calls{"savePendingEdits Lamp", "publish D1 Lamp 1"}));
}

TEST(DraftSinglePublish, ArchivedDraftStillReportsItsSuccess)
{
    // The store archives the draft on success; the finished operation must
    // read as published, not as the "Uploading…" line it started with.
    FakeStore store;
    const auto result = Single::publishSavedDraft(savedRequest(), store.saved());
    EXPECT_NE(result.uploadStatusMessage, "Uploading draft to eBay...");
    EXPECT_EQ(result.overlayDetail, Single::successMessage(*result.publishResult.result()));
}

TEST(DraftSinglePublish, PostRunDraftOutcomes)
{
    const std::string postRunAdvice = "The draft is kept in Saved Drafts and marked; publishing it again from there "
                                      "is safe, as eBay refuses a second listing of the same draft, and edits made "
                                      "meanwhile reach a listing already made by a revision.";
    struct Case {
        std::string name;
        PublishAnswer answer;
        Calls calls;
        std::string status;
        AppOperationStatus overlayStatus;
        std::string overlayDetail;
        bool markFailed;
    };
    const std::string failure = "The eBay listing could not be created.";
    const std::string success = "Published listing 1234567890 (offer 55) \u2022 https://www.ebay.com/itm/1234567890";
    const std::vector<Case> cases = {
        {"success",
         PublishAnswer::success,
         {"prepare Lamp", "publish F1 Lamp 1", "latestUploadLogPath", "removeRows 1"},
         success,
         AppOperationStatus::succeeded(),
         success,
         false},
        {"cancellation",
         PublishAnswer::cancellation,
         {"prepare Lamp", "publish F1 Lamp 1", "latestUploadLogPath", "deletePreparedDraft", "clearLastError"},
         "Publish canceled.",
         AppOperationStatus::canceled(),
         "Publish canceled for Brass Lamp.",
         false},
        {"failure",
         PublishAnswer::failure,
         {"prepare Lamp", "publish F1 Lamp 1", "latestUploadLogPath", "deletePreparedDraft",
          "setLastError Failed to upload draft to eBay: " + failure},
         "Upload failed: " + failure,
         AppOperationStatus::failed(failure),
         "Failed to publish Brass Lamp: " + failure,
         true},
        // The listing may exist: the prepared draft, with its UUID, stays to
        // be published again, and the row goes as after a save.
        {"unknown outcome",
         PublishAnswer::outcomeUnknown,
         {"prepare Lamp", "publish F1 Lamp 1", "latestUploadLogPath", "removeRows 1",
          "setLastError " + unknown + " " + postRunAdvice},
         unknown + " " + postRunAdvice,
         AppOperationStatus::failed(unknown),
         "eBay did not confirm the listing of Brass Lamp. " + unknown,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStore store{.answer = c.answer};
        const auto result = Single::publishPostRunDraft({.rowID = rowID,
                                                         .snapshot = titled("Lamp"),
                                                         .displayName = "Brass Lamp",
                                                         .initialUploadStatusMessage = "Preparing draft for eBay..."},
                                                        store.postRun());
        EXPECT_EQ(store.calls, c.calls);
        EXPECT_EQ(result.uploadStatusMessage, c.status);
        EXPECT_EQ(result.overlayStatus, c.overlayStatus);
        EXPECT_EQ(result.overlayDetail, c.overlayDetail);
        EXPECT_EQ(result.shouldMarkFailed, c.markFailed);
        EXPECT_EQ(result.uploadLogPath, store.uploadLogPath);
        EXPECT_EQ(result.overlayLogPath, store.uploadLogPath);
    }
}

TEST(DraftSinglePublish, PostRunLogPathFallsBackToTheRunLog)
{
    for (const std::optional<std::string>& uploadLog :
         {std::optional<std::string>(), std::optional<std::string>(" \n")}) {
        FakeStore store{.answer = PublishAnswer::failure, .uploadLogPath = uploadLog};
        const auto result = Single::publishPostRunDraft(
            {.rowID = rowID, .snapshot = titled("Lamp"), .displayName = "Lamp"}, store.postRun());
        EXPECT_EQ(result.uploadLogPath, "/logs/run-20261217-090000.log");
    }
    FakeStore store{.uploadLogPath = std::nullopt, .lastRunLogPath = " "};
    const auto result = Single::publishPostRunDraft({.rowID = rowID, .snapshot = titled("Lamp")}, store.postRun());
    EXPECT_FALSE(result.uploadLogPath);
    EXPECT_FALSE(result.overlayLogPath);
}

TEST(DraftSinglePublish, PostRunSuccessLeavesTheStoresWarningAlone)
{
    const std::string warning = "Draft published on eBay, but the app could not archive it.";
    FakeStore store{.lastErrorMessage = warning};
    Single::publishPostRunDraft({.rowID = rowID, .snapshot = titled("Lamp")}, store.postRun());
    for (const std::string& call : store.calls)
        EXPECT_FALSE(call.ends_with("LastError") || call.starts_with("setLastError"));
    EXPECT_EQ(store.lastErrorMessage, warning);
}

TEST(DraftSinglePublish, PostRunPreparationFailure)
{
    for (const auto& [lastError, expected] : std::vector<std::pair<std::optional<std::string>, std::string>>{
             {std::nullopt, "Failed to prepare the draft for upload."},
             {"  \n", "Failed to prepare the draft for upload."},
             {" A draft with this title already exists. ", "A draft with this title already exists."}}) {
        FakeStore store{.lastErrorMessage = lastError, .preparationFails = true};
        const auto result = Single::publishPostRunDraft({.rowID = rowID, .snapshot = titled("Lamp")}, store.postRun());
        EXPECT_EQ(store.calls, (Calls{"prepare Lamp"}));
        EXPECT_TRUE(result.publishResult.isFailure());
        EXPECT_FALSE(result.publishResult.isCancellation());
        EXPECT_EQ(result.publishResult.errorDescription(), expected);
        EXPECT_EQ(result.uploadStatusMessage, expected);
        EXPECT_EQ(result.overlayStatus, AppOperationStatus::failed(expected));
        EXPECT_EQ(result.overlayDetail, expected);
        EXPECT_TRUE(result.shouldMarkFailed);
        EXPECT_FALSE(result.uploadLogPath);
        EXPECT_FALSE(result.overlayLogPath);
    }
}

// ---------------------------------------------------------------------------
// The workflow around one publish: busy mark, status line, overlay.

/// The main view's per-draft state, recording every closure call.
struct FakeView {
    std::mutex mutex;
    std::set<Uuid> busy;
    bool publishable = true;
    Calls calls;

    void record(const std::string& call)
    {
        std::lock_guard lock(mutex);
        calls.push_back(call);
    }

    bool markBusyIfIdle(const Uuid& id)
    {
        std::lock_guard lock(mutex);
        const bool claimed = busy.insert(id).second;
        calls.push_back(claimed ? "markBusy" : "refusedBusy");
        return claimed;
    }

    Workflow::SavedDependencies saved(std::function<SavedDraftSinglePublishExecutionResult()> execute)
    {
        return {
            .markBusyIfIdle = [this](const Uuid& id) { return markBusyIfIdle(id); },
            .liveState =
                [this](const Uuid&, const ListingEditorSnapshot& fallback, const std::vector<SavedDraftImage>& images) {
                    record("liveState");
                    return SavedDraftSinglePublishLiveState{
                        .snapshot = fallback, .images = images, .displayName = "Brass Lamp"};
                },
            .setBusy =
                [this](const Uuid& id, bool isBusy) {
                    std::lock_guard lock(mutex);
                    if (!isBusy) busy.erase(id);
                    calls.push_back(isBusy ? "setBusy" : "setIdle");
                },
            .setUploadStatus = [this](const Uuid&, const std::string& text) { record("status " + text); },
            .beginOverlay = [this](const Uuid&, const std::string& name) { record("beginOverlay " + name); },
            .endOverlay =
                [this](const Uuid&, const AppOperationStatus& status, const std::string& detail,
                       const std::optional<std::string>& logPath) {
                    record("endOverlay " +
                           std::string(status == AppOperationStatus::canceled() ? "canceled" : "other") + " " + detail +
                           (logPath ? " " + *logPath : ""));
                },
            .executePublish =
                [this, execute](const SavedDraftSinglePublishRequest& request) {
                    record("execute " + request.snapshot.title + " " + request.displayName + " " +
                           request.initialUploadStatusMessage + (request.presentFailureAlert ? " alert" : ""));
                    return execute();
                },
        };
    }

    Workflow::PostRunDependencies postRun(PostRunDraftSinglePublishExecutionResult result)
    {
        return {
            .isPublishable = [this](const Uuid&) { return publishable; },
            .markBusyIfIdle = [this](const Uuid& id) { return markBusyIfIdle(id); },
            .displayName = [](const Uuid&, const ListingEditorSnapshot& snapshot) { return snapshot.title + " draft"; },
            .setBusy =
                [this](const Uuid& id, bool isBusy) {
                    if (!isBusy) busy.erase(id);
                    record(isBusy ? "setBusy" : "setIdle");
                },
            .setFailedState = [this](const Uuid&, bool failed) { record(failed ? "markFailed" : "clearFailed"); },
            .setUploadStatus = [this](const Uuid&, const std::string& text) { record("status " + text); },
            .setUploadLogPath =
                [this](const Uuid&, const std::optional<std::string>& path) {
                    record("logPath " + path.value_or("-"));
                },
            .beginOverlay = [this](const Uuid&, const std::string& name) { record("beginOverlay " + name); },
            .endOverlay = [this](const Uuid&, const AppOperationStatus&, const std::string& detail,
                                 const std::optional<std::string>&) { record("endOverlay " + detail); },
            .executePublish =
                [this, result](const PostRunDraftSinglePublishRequest& request) {
                    record("execute " + request.displayName + " " + request.initialUploadStatusMessage);
                    return result;
                },
        };
    }
};

SavedDraftSinglePublishExecutionResult canceledResult()
{
    return {.publishResult = DraftPublishOutcome::failed(std::make_exception_ptr(CancellationError())),
            .uploadStatusMessage = "Publish canceled.",
            .overlayStatus = AppOperationStatus::canceled(),
            .overlayDetail = "Publish canceled for Brass Lamp.",
            .overlayLogPath = "/logs/upload.log"};
}

TEST(DraftSinglePublishWorkflow, SavedDraftWithAndWithoutTheOverlay)
{
    FakeView view;
    const auto outcome = Workflow::publishSavedDraft(
        {.draftID = draftID, .fallbackSnapshot = titled("Lamp"), .presentFailureAlert = true, .manageOverlay = true},
        view.saved(canceledResult));
    EXPECT_TRUE(outcome.isCancellation());
    EXPECT_EQ(view.calls,
              (Calls{"markBusy", "liveState", "beginOverlay Brass Lamp", "status Uploading draft to eBay...",
                     "execute Lamp Brass Lamp Uploading draft to eBay... alert", "status Publish canceled.", "setIdle",
                     "endOverlay canceled Publish canceled for Brass Lamp. /logs/upload.log"}));
    EXPECT_TRUE(view.busy.empty());

    FakeView quiet;
    Workflow::publishSavedDraft({.draftID = draftID, .fallbackSnapshot = titled("Lamp")}, quiet.saved(canceledResult));
    EXPECT_EQ(quiet.calls,
              (Calls{"markBusy", "liveState", "status Uploading draft to eBay...",
                     "execute Lamp Brass Lamp Uploading draft to eBay...", "status Publish canceled.", "setIdle"}));
}

TEST(DraftSinglePublishWorkflow, BusyDraftDoesNotStart)
{
    FakeView view;
    view.busy.insert(draftID);
    const auto outcome = Workflow::publishSavedDraft({.draftID = draftID, .manageOverlay = true},
                                                     view.saved(canceledResult));
    EXPECT_FALSE(outcome.didStart());
    EXPECT_EQ(view.calls, (Calls{"refusedBusy"}));
    EXPECT_EQ(view.busy.count(draftID), 1u);
}

TEST(DraftSinglePublishWorkflow, PostRunRowFailedMarkAndLog)
{
    const PostRunDraftSinglePublishExecutionResult failed{
        .publishResult = DraftPublishOutcome::failed(std::make_exception_ptr(std::runtime_error("No token."))),
        .uploadStatusMessage = "Upload failed: No token.",
        .overlayStatus = AppOperationStatus::failed("No token."),
        .overlayDetail = "Failed to publish Lamp draft: No token.",
        .uploadLogPath = "/logs/run.log",
        .shouldMarkFailed = true};
    FakeView view;
    const auto outcome = Workflow::publishPostRunDraft(
        {.rowID = rowID, .snapshot = titled("Lamp"), .manageOverlay = true}, view.postRun(failed));
    EXPECT_TRUE(outcome.isFailure());
    EXPECT_EQ(view.calls, (Calls{"markBusy", "clearFailed", "beginOverlay Lamp draft",
                                 "status Preparing draft for eBay...", "execute Lamp draft Preparing draft for eBay...",
                                 "status Upload failed: No token.", "logPath /logs/run.log", "markFailed", "setIdle",
                                 "endOverlay Failed to publish Lamp draft: No token."}));

    FakeView notPublishable{.publishable = false};
    EXPECT_FALSE(Workflow::publishPostRunDraft({.rowID = rowID, .manageOverlay = true}, notPublishable.postRun(failed))
                     .didStart());
    EXPECT_TRUE(notPublishable.calls.empty());

    FakeView busy;
    busy.busy.insert(rowID);
    EXPECT_FALSE(Workflow::publishPostRunDraft({.rowID = rowID}, busy.postRun(failed)).didStart());
    EXPECT_EQ(busy.calls, (Calls{"refusedBusy"}));
}

TEST(DraftSinglePublishWorkflow, TwoRequestsForOneDraftPublishItOnce)
{
    // A double click: both requests reach the workflow on workers while the
    // first publish is still running.
    FakeView view;
    std::mutex gateMutex;
    std::condition_variable gate;
    bool released = false;
    int executions = 0;
    const auto execute = [&] {
        std::unique_lock lock(gateMutex);
        ++executions;
        gate.wait(lock, [&] { return released; });
        return canceledResult();
    };
    const auto dependencies = view.saved(execute);
    DraftPublishOutcome first, second;
    std::thread one([&] { first = Workflow::publishSavedDraft({.draftID = draftID}, dependencies); });
    std::thread two([&] { second = Workflow::publishSavedDraft({.draftID = draftID}, dependencies); });
    // One of them is refused at once; then let the other finish.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(view.mutex);
            if (std::find(view.calls.begin(), view.calls.end(), "refusedBusy") != view.calls.end()) break;
        }
        std::this_thread::yield();
    }
    {
        std::lock_guard lock(gateMutex);
        released = true;
    }
    gate.notify_all();
    one.join();
    two.join();
    EXPECT_EQ(executions, 1);
    EXPECT_NE(first.didStart(), second.didStart());
}

} // namespace
} // namespace quendral
