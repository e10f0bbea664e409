#pragma once
// What the cancel action of a running operation asks for, by the lock's kind.
// Every cancel button (the blocking overlay, the activity centre) routes
// through this one rule, so a kind never stops one way here and another way
// there. Cancelling is always a request: the operation stops at its next safe
// point and nothing is rolled back, except a draft save's photo copies.

#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"

namespace quendral {

enum class OperationCancellationRoute {
    /// The run stops after the current group.
    stopRun,
    /// The draft publish's own stop: a bulk publish stops after the current
    /// draft, a single publish has its task cancelled.
    requestDraftPublishCancellation,
    /// The sync stops after its current step.
    cancelEbayAccountDataSync,
    cancelEbaySellerListingsSync,
    /// The saves a workspace change waits for stop copying, remove their
    /// copies and save nothing; the change then goes on.
    cancelAwaitedDraftSaves,
    /// Live-listing updates, specifics fills and category changes run to
    /// their end: a half-sent revision or rebuild is worse than waiting.
    none,
};

OperationCancellationRoute operationCancellationRoute(AppOperationKind kind);

} // namespace quendral
