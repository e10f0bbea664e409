#include "QuendralWorkflowCore/DraftPublishing/DraftBulkPublishCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "QuendralWorkflowCore/DraftPublishing/DraftBulkPublishWorkflowCoordinator.h"

namespace quendral {
namespace {

namespace Bulk = DraftBulkPublishCoordinator;
namespace Workflow = DraftBulkPublishWorkflowCoordinator;
using Calls = std::vector<std::string>;

/// What one selected draft does when its turn comes.
enum class Script { published, failed, unconfirmed, noOutcome, busy, notReadyOne, notReadyTwo, missing };

Uuid idOf(int index)
{
    char text[37];
    std::snprintf(text, sizeof text, "00000000-0000-4000-8000-%012d", index);
    return *Uuid::parse(text);
}

/// Drafts named "D1", "D2", … by their position in the script; every closure
/// call recorded in order. The stop flag rises before the draft at
/// `cancelBefore` (1-based) is looked at.
struct ScriptedDrafts {
    std::vector<Script> script;
    int cancelBefore = 0;
    Calls calls;
    int cancellationReads = 0;

    std::map<Uuid, Script> byID() const
    {
        std::map<Uuid, Script> map;
        for (std::size_t index = 0; index < script.size(); ++index)
            map[idOf(static_cast<int>(index) + 1)] = script[index];
        return map;
    }
    std::vector<Uuid> ids() const
    {
        std::vector<Uuid> ids;
        for (std::size_t index = 0; index < script.size(); ++index) ids.push_back(idOf(static_cast<int>(index) + 1));
        return ids;
    }
    static std::string name(const Uuid& id) { return "D" + std::to_string(std::stoi(id.uuidString().substr(24))); }

    bool isCancellationRequested()
    {
        ++cancellationReads;
        return cancelBefore > 0 && cancellationReads >= cancelBefore;
    }
    Script of(const Uuid& id) const { return byID().at(id); }

    SavedDraftListingReadiness readiness(const Uuid& id)
    {
        const Script s = of(id);
        calls.push_back("readiness " + name(id));
        if (s == Script::notReadyOne) return {.issues = {"Add a title."}};
        if (s == Script::notReadyTwo) return {.issues = {"Add a title.", "Add a price."}};
        return {};
    }

    DraftPublishOutcome upload(const Uuid& id)
    {
        calls.push_back("upload " + name(id));
        switch (of(id)) {
        case Script::published: return DraftPublishOutcome::published({.listingID = "1"});
        case Script::failed:
            return DraftPublishOutcome::failed(std::make_exception_ptr(std::runtime_error("eBay said no")));
        case Script::unconfirmed:
            return DraftPublishOutcome::failed(
                std::make_exception_ptr(ListingCreateOutcomeUnknownError("The request timed out.")));
        default: return DraftPublishOutcome::notStarted();
        }
    }

    Bulk::SavedDependencies saved()
    {
        return {
            .isCancellationRequested = [this] { return isCancellationRequested(); },
            .isBusy = [this](const Uuid& id) { return of(id) == Script::busy; },
            .liveState = [this](const Uuid& id) -> std::optional<SavedDraftBulkPublishLiveState> {
                if (of(id) == Script::missing) return std::nullopt;
                return SavedDraftBulkPublishLiveState{.draftID = id, .displayName = "Lamp " + name(id)};
            },
            .savedDraftListingReadiness = [this](const Uuid& id, const ListingEditorSnapshot&,
                                                 const std::vector<SavedDraftImage>&) { return readiness(id); },
            .setStatusMessage =
                [this](const std::optional<std::string>& text) { calls.push_back("status " + text.value_or("-")); },
            .setDraftUploadStatus =
                [this](const Uuid& id, const std::string& text) { calls.push_back("draft " + name(id) + ": " + text); },
            .updateOverlay = [this](const std::string& detail,
                                    const std::string& label) { calls.push_back("overlay " + detail + " | " + label); },
            .uploadDraft = [this](const Uuid& id, const ListingEditorSnapshot&,
                                  const std::vector<SavedDraftImage>&) { return upload(id); },
        };
    }

    Bulk::PostRunDependencies postRun()
    {
        return {
            .isCancellationRequested = [this] { return isCancellationRequested(); },
            .isBusy = [this](const Uuid& id) { return of(id) == Script::busy; },
            .preparedRow = [this](const Uuid& id) -> std::optional<PostRunDraftBulkPublishPreparedRow> {
                if (of(id) == Script::missing) return std::nullopt;
                return PostRunDraftBulkPublishPreparedRow{.rowID = id, .displayName = "Lamp " + name(id)};
            },
            .savedDraftListingReadiness = [this](const Uuid& id, const ListingEditorSnapshot&,
                                                 const std::vector<SavedDraftImage>&) { return readiness(id); },
            .setStatusMessage =
                [this](const std::optional<std::string>& text) { calls.push_back("status " + text.value_or("-")); },
            .setProgressMessage =
                [this](const std::optional<std::string>& text) { calls.push_back("progress " + text.value_or("-")); },
            .setRowUploadStatus = [this](const Uuid& id,
                                         const std::string& text) { calls.push_back("row " + name(id) + ": " + text); },
            .setQueuedRowIDs =
                [this](const std::set<Uuid>& ids) {
                    std::string names;
                    for (const Uuid& id : ids) names += " " + name(id);
                    calls.push_back("queued" + (names.empty() ? std::string(" -") : names));
                },
            .updateOverlay = [this](const std::string& detail,
                                    const std::string& label) { calls.push_back("overlay " + detail + " | " + label); },
            .uploadDraft = [this](const Uuid& id, const ListingEditorSnapshot&) { return upload(id); },
        };
    }
};

const std::string paused = " Editing is paused until the bulk publish finishes.";

TEST(DraftBulkPublish, SavedDraftsEveryKindOfDraftInOnePass)
{
    ScriptedDrafts drafts{.script = {Script::published, Script::failed, Script::noOutcome, Script::busy,
                                     Script::notReadyOne, Script::notReadyTwo, Script::missing}};
    const auto result = Bulk::executeSavedDrafts({.selectedDraftIDs = drafts.ids()}, drafts.saved());
    EXPECT_EQ(drafts.calls, (Calls{"status Publishing 7 drafts...",
                                   "overlay Preparing 7 drafts for upload." + paused + " | Preparing bulk publish...",
                                   "status Publishing draft 1 of 7...",
                                   "overlay Processing draft 1 of 7: Lamp D1." + paused + " | Draft 1 of 7",
                                   "readiness D1",
                                   "upload D1",
                                   "status Publishing draft 2 of 7...",
                                   "overlay Processing draft 2 of 7: Lamp D2." + paused + " | Draft 2 of 7",
                                   "readiness D2",
                                   "upload D2",
                                   "status Publishing draft 3 of 7...",
                                   "overlay Processing draft 3 of 7: Lamp D3." + paused + " | Draft 3 of 7",
                                   "readiness D3",
                                   "upload D3",
                                   "status Publishing draft 4 of 7...",
                                   "draft D4: Bulk publish skipped: draft is busy.",
                                   "status Publishing draft 5 of 7...",
                                   "overlay Processing draft 5 of 7: Lamp D5." + paused + " | Draft 5 of 7",
                                   "readiness D5",
                                   "draft D5: Bulk publish skipped: not ready (1 issue).",
                                   "status Publishing draft 6 of 7...",
                                   "overlay Processing draft 6 of 7: Lamp D6." + paused + " | Draft 6 of 7",
                                   "readiness D6",
                                   "draft D6: Bulk publish skipped: not ready (2 issues).",
                                   "status Publishing draft 7 of 7..."}));
    EXPECT_EQ(result.publishedCount, 1);
    EXPECT_EQ(result.failedCount, 2);
    EXPECT_EQ(result.notReadyCount, 2);
    EXPECT_EQ(result.busyCount, 2);
    EXPECT_EQ(result.canceledRemainingCount, 0);
    const std::string summary = "Published 1 draft \u2022 2 failed \u2022 2 not ready \u2022 2 busy";
    EXPECT_EQ(result.statusMessage, summary);
    EXPECT_EQ(result.overlayDetail, summary);
    EXPECT_EQ(result.overlayStatus, AppOperationStatus::failed(summary));
}

TEST(DraftBulkPublish, SavedDraftsStopBetweenDrafts)
{
    ScriptedDrafts drafts{.script = {Script::failed, Script::published, Script::published, Script::published},
                          .cancelBefore = 2};
    const auto result = Bulk::executeSavedDrafts({.selectedDraftIDs = drafts.ids()}, drafts.saved());
    EXPECT_EQ(result.failedCount, 1);
    EXPECT_EQ(result.canceledRemainingCount, 3);
    EXPECT_EQ(result.statusMessage, "1 failed \u2022 Stopped with 3 remaining");
    EXPECT_EQ(result.overlayStatus, AppOperationStatus::canceled());
    EXPECT_EQ(drafts.calls.back(), "upload D1");

    ScriptedDrafts before{.script = {Script::published, Script::published}, .cancelBefore = 1};
    const auto stopped = Bulk::executeSavedDrafts({.selectedDraftIDs = before.ids()}, before.saved());
    EXPECT_EQ(stopped.statusMessage, "Stopped with 2 remaining");
    EXPECT_EQ(stopped.overlayStatus, AppOperationStatus::canceled());
    // Only the opening texts: no draft was touched.
    EXPECT_EQ(before.calls.size(), 2u);
}

TEST(DraftBulkPublish, SummaryAndStatusOfQuietRuns)
{
    ScriptedDrafts empty;
    const auto none = Bulk::executeSavedDrafts({}, empty.saved());
    EXPECT_EQ(none.statusMessage, "No drafts were published.");
    EXPECT_EQ(none.overlayStatus, AppOperationStatus::succeeded());
    EXPECT_EQ(empty.calls, (Calls{"status Publishing 0 drafts...",
                                  "overlay Preparing 0 drafts for upload." + paused + " | Preparing bulk publish..."}));

    ScriptedDrafts busy{.script = {Script::busy, Script::busy, Script::notReadyOne}};
    const auto skipped = Bulk::executeSavedDrafts({.selectedDraftIDs = busy.ids()}, busy.saved());
    EXPECT_EQ(skipped.statusMessage, "1 not ready \u2022 2 busy");
    EXPECT_EQ(skipped.overlayStatus, AppOperationStatus::succeeded());
}

// A create eBay did not confirm may have listed the draft: it is no failure
// the seller can retry blindly, and no success either.
TEST(DraftBulkPublish, AnUnconfirmedCreateIsCountedApartAndEndsTheOverlayFailed)
{
    struct Case {
        std::vector<Script> script;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {{Script::published, Script::unconfirmed, Script::failed},
         "Published 1 draft • 1 failed • 1 may already be on eBay"},
        {{Script::unconfirmed, Script::unconfirmed}, "2 may already be on eBay"},
    };
    for (const Case& c : cases) {
        ScriptedDrafts saved{.script = c.script};
        ScriptedDrafts rows{.script = c.script};
        for (const auto& result : {Bulk::executeSavedDrafts({.selectedDraftIDs = saved.ids()}, saved.saved()),
                                   Bulk::executePostRunDrafts({.selectedRowIDs = rows.ids()}, rows.postRun())}) {
            EXPECT_EQ(result.unconfirmedCount,
                      static_cast<int>(std::count(c.script.begin(), c.script.end(), Script::unconfirmed)));
            EXPECT_EQ(result.failedCount,
                      static_cast<int>(std::count(c.script.begin(), c.script.end(), Script::failed)));
            EXPECT_EQ(result.statusMessage, c.summary);
            EXPECT_EQ(result.overlayStatus, AppOperationStatus::failed(c.summary));
        }
    }
}

TEST(DraftBulkPublish, PostRunDraftsAreCheckedQueuedThenPublished)
{
    ScriptedDrafts rows{.script = {Script::published, Script::missing, Script::busy, Script::notReadyOne,
                                   Script::failed, Script::noOutcome}};
    const auto result = Bulk::executePostRunDrafts({.selectedRowIDs = rows.ids()}, rows.postRun());
    EXPECT_EQ(rows.calls,
              (Calls{"status -",
                     "progress Checking 6 drafts for publish...",
                     "overlay Checking 6 drafts for upload." + paused + " | Checking drafts...",
                     "readiness D1",
                     "row D1: Queued for bulk publish.",
                     "row D3: Bulk publish skipped: draft is busy.",
                     "readiness D4",
                     "row D4: Bulk publish skipped: not ready (1 issue).",
                     "readiness D5",
                     "row D5: Queued for bulk publish.",
                     "readiness D6",
                     "row D6: Queued for bulk publish.",
                     "queued D1 D5 D6",
                     "queued D5 D6",
                     "progress Publishing draft 1 of 3 \u2022 2 queued...",
                     "overlay Publishing draft 1 of 3: Lamp D1. 2 remaining in queue." + paused + " | Draft 1 of 3",
                     "upload D1",
                     "queued D6",
                     "progress Publishing draft 2 of 3 \u2022 1 queued...",
                     "overlay Publishing draft 2 of 3: Lamp D5. 1 remaining in queue." + paused + " | Draft 2 of 3",
                     "upload D5",
                     "queued -",
                     "progress Publishing draft 3 of 3...",
                     "overlay Publishing draft 3 of 3: Lamp D6." + paused + " | Draft 3 of 3",
                     "upload D6"}));
    EXPECT_EQ(result.statusMessage, "Published 1 draft \u2022 2 failed \u2022 1 not ready \u2022 2 busy");
}

TEST(DraftBulkPublish, PostRunStopDuringTheChecksOrTheQueue)
{
    // Stopped while checking with nothing queued: the unchecked rows remain.
    ScriptedDrafts unchecked{.script = {Script::notReadyOne, Script::published, Script::published}, .cancelBefore = 2};
    const auto first = Bulk::executePostRunDrafts({.selectedRowIDs = unchecked.ids()}, unchecked.postRun());
    EXPECT_EQ(first.canceledRemainingCount, 2);
    EXPECT_EQ(first.statusMessage, "1 not ready \u2022 Stopped with 2 remaining");
    EXPECT_EQ(unchecked.calls.back(), "queued -");

    // Stopped while checking with rows queued: the publish pass still reads the
    // flag, empties the queue and reports the queued rows instead.
    ScriptedDrafts queued{.script = {Script::published, Script::published, Script::published, Script::published},
                          .cancelBefore = 3};
    const auto second = Bulk::executePostRunDrafts({.selectedRowIDs = queued.ids()}, queued.postRun());
    EXPECT_EQ(second.canceledRemainingCount, 2);
    EXPECT_EQ(second.publishedCount, 0);
    EXPECT_EQ(second.overlayStatus, AppOperationStatus::canceled());
    const Calls tail(queued.calls.end() - 2, queued.calls.end());
    EXPECT_EQ(tail, (Calls{"queued D1 D2", "queued -"}));
}

TEST(DraftBulkPublish, LiveStatesAndRequestsReadBackFromJson)
{
    SavedDraftBulkPublishLiveState state{.draftID = idOf(1), .displayName = "Lamp"};
    state.snapshot.title = "Brass Lamp";
    state.images = {SavedDraftImage(idOf(2), "a.jpg", "b.jpg", 90)};
    EXPECT_EQ(nlohmann::json(state).get<SavedDraftBulkPublishLiveState>(), state);
    PostRunDraftBulkPublishPreparedRow row{.rowID = idOf(3), .snapshot = state.snapshot, .displayName = "Lamp"};
    EXPECT_EQ(nlohmann::json(row).get<PostRunDraftBulkPublishPreparedRow>(), row);
    EXPECT_EQ(nlohmann::json(row)["rowID"], idOf(3).uuidString());
    const SavedDraftBulkPublishExecutionRequest request{.selectedDraftIDs = {idOf(1), idOf(1)}};
    EXPECT_EQ(nlohmann::json(request).get<SavedDraftBulkPublishExecutionRequest>(), request);
}

// ---------------------------------------------------------------------------
// The workflow around a bulk publish.

struct FakeScreen {
    std::mutex mutex;
    bool isPublishing = false;
    Calls calls;
    std::optional<DraftBulkPublishFailureAlertContext> alert;
    DraftBulkPublishExecutionResult result;

    void record(const std::string& call)
    {
        std::lock_guard lock(mutex);
        calls.push_back(call);
    }

    Workflow::SavedDependencies saved(std::function<void()> duringExecution = {})
    {
        return {
            .beginPublishingIfIdle =
                [this] {
                    std::lock_guard lock(mutex);
                    if (isPublishing) return false;
                    isPublishing = true;
                    calls.push_back("raise");
                    return true;
                },
            .setIsPublishing =
                [this](bool value) {
                    std::lock_guard lock(mutex);
                    isPublishing = value;
                    calls.push_back(value ? "raise" : "lower");
                },
            .setStatusMessage =
                [this](const std::optional<std::string>& text) { record("status " + text.value_or("-")); },
            .setFailureAlertContext =
                [this](const std::optional<DraftBulkPublishFailureAlertContext>& context) {
                    record(context ? "alert " + context->title() : "alert -");
                    alert = context;
                },
            .clearMassUpdateStatus = [this] { record("clearMassUpdate"); },
            .endOverlay = [this](const AppOperationStatus&,
                                 const std::string& detail) { record("endOverlay " + detail); },
            .executePublish =
                [this, duringExecution](const SavedDraftBulkPublishExecutionRequest& request) {
                    record("execute " + std::to_string(request.selectedDraftIDs.size()));
                    if (duringExecution) duringExecution();
                    return result;
                },
        };
    }

    Workflow::PostRunDependencies postRun()
    {
        const auto saved = this->saved();
        return {
            .beginPublishingIfIdle = saved.beginPublishingIfIdle,
            .setIsPublishing = saved.setIsPublishing,
            .setStatusMessage = saved.setStatusMessage,
            .setProgressMessage =
                [this](const std::optional<std::string>& text) { record("progress " + text.value_or("-")); },
            .setFailureAlertContext = saved.setFailureAlertContext,
            .clearMassUpdateStatus = saved.clearMassUpdateStatus,
            .setQueuedRowIDs = [this](const std::set<Uuid>& ids) { record("queued " + std::to_string(ids.size())); },
            .endOverlay = saved.endOverlay,
            .executePublish =
                [this](const PostRunDraftBulkPublishExecutionRequest& request) {
                    record("execute " + std::to_string(request.selectedRowIDs.size()));
                    return result;
                },
        };
    }
};

DraftBulkPublishExecutionResult resultWith(int failed, std::string summary)
{
    return {.publishedCount = 1,
            .failedCount = failed,
            .statusMessage = summary,
            .overlayStatus = failed ? AppOperationStatus::failed(summary) : AppOperationStatus::succeeded(),
            .overlayDetail = summary};
}

TEST(DraftBulkPublishWorkflow, SavedDraftsRunAndRaiseTheAlertOnlyForFailures)
{
    FakeScreen screen;
    screen.result = resultWith(1, "Published 1 draft \u2022 1 failed");
    Workflow::publishSavedDrafts({.selectedDraftIDs = {idOf(1), idOf(2)}}, screen.saved());
    EXPECT_EQ(screen.calls, (Calls{"raise", "status -", "alert -", "clearMassUpdate", "execute 2",
                                   "status Published 1 draft \u2022 1 failed", "alert 1 Draft Failed to Publish",
                                   "lower", "endOverlay Published 1 draft \u2022 1 failed"}));
    const Uuid firstAlert = screen.alert->id;

    screen.calls.clear();
    Workflow::publishSavedDrafts({.selectedDraftIDs = {idOf(1), idOf(2)}}, screen.saved());
    EXPECT_NE(screen.alert->id, firstAlert);

    // A clean run clears the stale alert and raises none.
    screen.result = resultWith(0, "Published 1 draft");
    Workflow::publishSavedDrafts({.selectedDraftIDs = {idOf(1)}}, screen.saved());
    EXPECT_FALSE(screen.alert);

    // A listing that may exist is always told.
    screen.result = resultWith(0, "Published 1 draft • 1 may already be on eBay");
    screen.result.unconfirmedCount = 1;
    Workflow::publishSavedDrafts({.selectedDraftIDs = {idOf(1), idOf(2)}}, screen.saved());
    ASSERT_TRUE(screen.alert);
    EXPECT_EQ(screen.alert->unconfirmedCount, 1);
    EXPECT_EQ(screen.alert->title(), "1 Draft May Already Be on eBay");
}

TEST(DraftBulkPublishWorkflow, PostRunDraftsClearProgressAndQueueAtTheEnd)
{
    FakeScreen screen;
    screen.result = resultWith(0, "Published 1 draft");
    Workflow::publishPostRunDrafts({.selectedRowIDs = {idOf(1), idOf(2), idOf(3)}}, screen.postRun());
    EXPECT_EQ(screen.calls, (Calls{"raise", "status -", "progress Checking 3 drafts for publish...", "alert -",
                                   "clearMassUpdate", "execute 3", "status Published 1 draft", "lower", "progress -",
                                   "queued 0", "endOverlay Published 1 draft"}));
}

TEST(DraftBulkPublishWorkflow, EmptySelectionOrARunningPublish)
{
    FakeScreen screen;
    Workflow::publishSavedDrafts({}, screen.saved());
    EXPECT_EQ(screen.calls, (Calls{"raise", "lower", "status Select at least one draft."}));
    EXPECT_FALSE(screen.isPublishing);

    FakeScreen rows;
    Workflow::publishPostRunDrafts({}, rows.postRun());
    EXPECT_EQ(rows.calls, (Calls{"raise", "lower", "status Select at least one draft.", "progress -", "queued 0"}));

    FakeScreen busy;
    busy.isPublishing = true;
    Workflow::publishSavedDrafts({.selectedDraftIDs = {idOf(1)}}, busy.saved());
    Workflow::publishPostRunDrafts({}, busy.postRun());
    EXPECT_TRUE(busy.calls.empty());
}

TEST(DraftBulkPublishWorkflow, TwoConfirmationsRunOneBulkPublish)
{
    FakeScreen screen;
    screen.result = resultWith(0, "Published 1 draft");
    std::mutex gateMutex;
    std::condition_variable gate;
    bool released = false;
    std::atomic<int> executions = 0;
    const auto dependencies = screen.saved([&] {
        ++executions;
        std::unique_lock lock(gateMutex);
        gate.wait_for(lock, std::chrono::seconds(10), [&] { return released; });
    });
    std::atomic<int> finished = 0;
    const auto publish = [&] {
        Workflow::publishSavedDrafts({.selectedDraftIDs = {idOf(1)}}, dependencies);
        ++finished;
    };
    std::thread one(publish);
    std::thread two(publish);
    // The refused call returns while the other is held at the gate; release only then, so that a slow start
    // of the second thread cannot let it in after the first has finished. Were both let in, neither would
    // return before the deadline and the count below says so.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (finished == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    {
        std::lock_guard lock(gateMutex);
        released = true;
    }
    gate.notify_all();
    one.join();
    two.join();
    EXPECT_EQ(executions, 1);
    EXPECT_FALSE(screen.isPublishing);
}

TEST(DraftBulkPublishWorkflow, FailureAlertTexts)
{
    struct Case {
        int failed, notReady, busy, remaining;
        std::string title, message;
        int unconfirmed = 0;
    };
    const std::vector<Case> cases = {
        {1, 0, 0, 0, "1 Draft Failed to Publish",
         "1 selected draft failed during bulk publish. Check the affected draft upload log or Run Logs for the eBay "
         "error detail."},
        {2, 0, 0, 0, "2 Drafts Failed to Publish",
         "2 selected drafts failed during bulk publish. Check the affected draft upload logs or Run Logs for the eBay "
         "error details."},
        {1, 1, 1, 1, "1 Draft Failed to Publish",
         "1 selected draft failed during bulk publish. Check the affected draft upload log or Run Logs for the eBay "
         "error detail. 1 draft was skipped because it is not ready to list. 1 draft was skipped because it is busy. "
         "Bulk publish stopped with 1 draft remaining."},
        {3, 2, 0, 4, "3 Drafts Failed to Publish",
         "3 selected drafts failed during bulk publish. Check the affected draft upload logs or Run Logs for the eBay "
         "error details. 2 drafts were skipped because they are not ready to list. Bulk publish stopped with 4 "
         "drafts remaining."},
        {1, 0, 2, 0, "1 Draft Failed to Publish",
         "1 selected draft failed during bulk publish. Check the affected draft upload log or Run Logs for the eBay "
         "error detail. 2 drafts were skipped because they are busy."},
        {0, 0, 1, 0, "1 Draft May Already Be on eBay",
         "1 selected draft may already be listed on eBay: eBay did not confirm it. It is kept in Saved Drafts and "
         "marked; publishing it again is safe, as eBay refuses a second listing of the same draft, and edits made "
         "meanwhile reach a listing already made by a revision. 1 draft was skipped because it is busy.",
         1},
        {2, 0, 0, 0, "2 Drafts Failed to Publish",
         "2 selected drafts failed during bulk publish. Check the affected draft upload logs or Run Logs for the eBay "
         "error details. 3 selected drafts may already be listed on eBay: eBay did not confirm them. They are kept "
         "in Saved Drafts and marked; publishing them again is safe, as eBay refuses a second listing of the same "
         "draft, and edits made meanwhile reach a listing already made by a revision.",
         3},
    };
    for (const Case& c : cases) {
        const DraftBulkPublishFailureAlertContext alert{.failedCount = c.failed,
                                                        .notReadyCount = c.notReady,
                                                        .busyCount = c.busy,
                                                        .canceledRemainingCount = c.remaining,
                                                        .unconfirmedCount = c.unconfirmed};
        EXPECT_EQ(alert.title(), c.title);
        EXPECT_EQ(alert.message(), c.message);
    }
}

} // namespace
} // namespace quendral
