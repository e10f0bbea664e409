#include "QuendralWorkflowCore/DraftPublishing/DraftPublishOverlayCoordinator.h"

#include <gtest/gtest.h>

#include <chrono>

#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"

namespace quendral {
namespace {

namespace Overlay = DraftPublishOverlayCoordinator;
namespace Locks = AppOperationLockCoordinator;

const Uuid draftID = *Uuid::parse("00000000-0000-4000-8000-0000000000D1");
const Date t0 = *date::parseIso8601("2026-12-17T10:00:00Z");

/// The overlay wired to a real operation lock list, as the main view wires it.
struct LockList {
    std::vector<AppOperationLock> locks;
    int begins = 0, updates = 0, finishes = 0;
    Date now = t0;

    Overlay::Dependencies dependencies()
    {
        return {
            .beginOperation =
                [this](const Overlay::BeginOperationRequest& request) {
                    ++begins;
                    return Locks::beginOperation(locks,
                                                 {.kind = request.kind,
                                                  .scope = request.scope,
                                                  .title = request.title,
                                                  .detail = request.detail,
                                                  .isBlocking = request.isBlocking,
                                                  .isCancelable = request.isCancelable,
                                                  .progressLabel = request.progressLabel,
                                                  .relatedEntityID = request.relatedEntityID,
                                                  .logPath = request.logPath},
                                                 now);
                },
            .updateOperation =
                [this](const Overlay::UpdateOperationRequest& request) {
                    ++updates;
                    Locks::updateOperation(locks,
                                           {.operationID = request.operationID,
                                            .title = request.title,
                                            .detail = request.detail,
                                            .status = request.status,
                                            .progressLabel = request.progressLabel,
                                            .relatedEntityID = request.relatedEntityID,
                                            .logPath = request.logPath},
                                           now);
                },
            .finishOperation =
                [this](const Overlay::FinishOperationRequest& request) {
                    ++finishes;
                    Locks::finishOperation(locks,
                                           {.operationID = request.operationID,
                                            .status = request.status,
                                            .detail = request.detail,
                                            .progressLabel = request.progressLabel,
                                            .relatedEntityID = request.relatedEntityID,
                                            .logPath = request.logPath},
                                           now);
                },
        };
    }

    const AppOperationLock& only() const { return locks.at(0); }
};

DraftPublishOverlayState begun(LockList& list, DraftPublishOverlayScope scope, DraftPublishOverlayState state = {},
                               std::optional<Uuid> entity = draftID)
{
    return Overlay::begin({.title = "Publishing",
                           .detail = "Uploading",
                           .scope = scope,
                           .state = state,
                           .relatedEntityID = entity,
                           .progressLabel = "Draft 1 of 2"},
                          list.dependencies());
}

TEST(DraftPublishOverlay, BeginOpensABlockingCancelableLockOfTheScopesKind)
{
    struct Case {
        DraftPublishOverlayScope scope;
        std::optional<Uuid> entity;
        AppOperationKind kind;
        AppOperationScope lockScope;
    };
    const std::vector<Case> cases = {
        {DraftPublishOverlayScope::savedDraftSingle, draftID, AppOperationKind::publishSavedDraft,
         AppOperationScope::savedDraft(draftID)},
        {DraftPublishOverlayScope::savedDraftSingle, std::nullopt, AppOperationKind::publishSavedDraft,
         AppOperationScope::app()},
        {DraftPublishOverlayScope::savedDraftBulk, draftID, AppOperationKind::bulkPublishSavedDrafts,
         AppOperationScope::app()},
        {DraftPublishOverlayScope::postRunDraftSingle, draftID, AppOperationKind::publishPostRunDraft,
         AppOperationScope::postRunDraft(draftID)},
        {DraftPublishOverlayScope::postRunDraftSingle, std::nullopt, AppOperationKind::publishPostRunDraft,
         AppOperationScope::workspace()},
        {DraftPublishOverlayScope::postRunDraftBulk, draftID, AppOperationKind::bulkPublishPostRunDrafts,
         AppOperationScope::workspace()},
    };
    for (const Case& c : cases) {
        LockList list;
        const auto state = begun(list, c.scope, {}, c.entity);
        ASSERT_EQ(list.locks.size(), 1u);
        const AppOperationLock& lock = list.only();
        EXPECT_EQ(state.activeOperationID, lock.id);
        EXPECT_EQ(lock.kind, c.kind);
        EXPECT_EQ(lock.scope, c.lockScope);
        EXPECT_TRUE(lock.isBlocking);
        EXPECT_TRUE(lock.isCancelable);
        EXPECT_EQ(lock.title, "Publishing");
        EXPECT_EQ(lock.progressLabel, "Draft 1 of 2");
        EXPECT_EQ(lock.status, AppOperationStatus::running());
        ASSERT_TRUE(state.overlayContext);
        EXPECT_EQ(state.overlayContext->scope, c.scope);
        EXPECT_FALSE(state.isCancellationRequested);
    }
}

TEST(DraftPublishOverlay, BeginOnAnOpenLockUpdatesItAndKeepsACancellationAsked)
{
    LockList list;
    const auto running = begun(list, DraftPublishOverlayScope::savedDraftBulk);
    const auto next = Overlay::begin({.title = "Publishing",
                                      .detail = "Draft 2",
                                      .scope = DraftPublishOverlayScope::savedDraftBulk,
                                      .state = running,
                                      .progressLabel = "Draft 2 of 2"},
                                     list.dependencies());
    EXPECT_EQ(list.begins, 1);
    EXPECT_EQ(list.updates, 1);
    EXPECT_EQ(next.activeOperationID, running.activeOperationID);
    EXPECT_NE(next.overlayContext->id, running.overlayContext->id);
    EXPECT_EQ(list.only().detail, "Draft 2");
    EXPECT_EQ(list.only().status, AppOperationStatus::running());

    const auto canceling = Overlay::requestCancellation(next, list.dependencies());
    ASSERT_TRUE(canceling);
    const auto afterCancel = Overlay::begin({.title = "Publishing",
                                             .detail = "Draft 3",
                                             .scope = DraftPublishOverlayScope::savedDraftBulk,
                                             .state = canceling->state},
                                            list.dependencies());
    EXPECT_TRUE(afterCancel.isCancellationRequested);
    EXPECT_EQ(list.only().status, AppOperationStatus::cancelRequested());
    EXPECT_EQ(list.begins, 1);
}

TEST(DraftPublishOverlay, CancellationByScope)
{
    struct Case {
        DraftPublishOverlayScope scope;
        bool cancelsTask;
        std::string lockDetail, progressLabel;
        std::optional<std::string> savedMessage, postRunMessage;
    };
    const std::string stopping = "Stopping after the current draft finishes...";
    const std::vector<Case> cases = {
        {DraftPublishOverlayScope::savedDraftSingle, true, "Cancel requested for the active publish request.",
         "Canceling...", std::nullopt, std::nullopt},
        {DraftPublishOverlayScope::postRunDraftSingle, true, "Cancel requested for the active publish request.",
         "Canceling...", std::nullopt, std::nullopt},
        {DraftPublishOverlayScope::savedDraftBulk, false, "Stopping after the current draft finishes.", "Stopping...",
         stopping, std::nullopt},
        {DraftPublishOverlayScope::postRunDraftBulk, false, "Stopping after the current draft finishes.", "Stopping...",
         std::nullopt, stopping},
    };
    for (const Case& c : cases) {
        LockList list;
        const auto state = begun(list, c.scope);
        const auto result = Overlay::requestCancellation(state, list.dependencies());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->shouldCancelTask, c.cancelsTask);
        EXPECT_EQ(result->savedDraftBulkStatusMessage, c.savedMessage);
        EXPECT_EQ(result->postRunDraftBulkProgressMessage, c.postRunMessage);
        EXPECT_TRUE(result->state.isCancellationRequested);
        EXPECT_EQ(result->state.activeOperationID, state.activeOperationID);
        const AppOperationLock& lock = list.only();
        EXPECT_EQ(lock.status, AppOperationStatus::cancelRequested());
        EXPECT_EQ(lock.detail, c.lockDetail);
        EXPECT_EQ(lock.progressLabel, c.progressLabel);
        EXPECT_EQ(lock.title, "Publishing");
        EXPECT_EQ(lock.relatedEntityID, draftID);

        // A second press does nothing.
        EXPECT_FALSE(Overlay::requestCancellation(result->state, list.dependencies()));
        EXPECT_EQ(list.updates, 1);
    }
}

TEST(DraftPublishOverlay, CancellationWithoutOverlayOrLock)
{
    LockList list;
    EXPECT_FALSE(Overlay::requestCancellation({}, list.dependencies()));

    DraftPublishOverlayState contextOnly;
    contextOnly.overlayContext.emplace("Publishing", "Uploading", DraftPublishOverlayScope::savedDraftSingle);
    const auto result = Overlay::requestCancellation(contextOnly, list.dependencies());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->state.isCancellationRequested);
    EXPECT_EQ(list.updates, 0);
}

TEST(DraftPublishOverlay, EndFinishesTheLockAndAlwaysClearsTheState)
{
    for (const auto scope : {DraftPublishOverlayScope::savedDraftSingle, DraftPublishOverlayScope::savedDraftBulk,
                             DraftPublishOverlayScope::postRunDraftSingle, DraftPublishOverlayScope::postRunDraftBulk})
        for (bool cancelFirst : {false, true}) {
            LockList list;
            auto state = begun(list, scope);
            if (cancelFirst) state = Overlay::requestCancellation(state, list.dependencies())->state;
            list.now = t0 + std::chrono::seconds(5);
            const auto ended = Overlay::end({.state = state,
                                             .status = AppOperationStatus::failed("eBay said no"),
                                             .detail = "Failed to publish Lamp: eBay said no",
                                             .logPath = "/logs/ebay-draft-upload-production-1.log"},
                                            list.dependencies());
            EXPECT_FALSE(ended.overlayContext);
            EXPECT_FALSE(ended.activeOperationID);
            EXPECT_FALSE(ended.isCancellationRequested);
            const AppOperationLock& lock = list.only();
            EXPECT_EQ(lock.status, AppOperationStatus::failed("eBay said no"));
            EXPECT_EQ(lock.detail, "Failed to publish Lamp: eBay said no");
            EXPECT_EQ(lock.logPath, "/logs/ebay-draft-upload-production-1.log");
            EXPECT_EQ(lock.updatedAt, list.now);
        }

    LockList idle;
    DraftPublishOverlayState contextOnly;
    contextOnly.overlayContext.emplace("Publishing", "Uploading", DraftPublishOverlayScope::savedDraftBulk);
    contextOnly.isCancellationRequested = true;
    const auto ended = Overlay::end({.state = contextOnly, .status = AppOperationStatus::canceled()},
                                    idle.dependencies());
    EXPECT_FALSE(ended.overlayContext);
    EXPECT_FALSE(ended.isCancellationRequested);
    EXPECT_EQ(idle.finishes, 0);
}

} // namespace
} // namespace quendral
