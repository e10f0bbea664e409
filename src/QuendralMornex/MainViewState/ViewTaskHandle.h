#pragma once
// A long task the main view started (on the store's AsyncJobs or a timer): the
// token that stops it and an identity of its own. Two handles are equal only
// when they stand for the same start, so a view state that swaps one task
// for another always reads as changed, and a finishing task can tell that it
// was superseded.
//
// The main view cancels tasks in the middle of its own state updates, so
// whatever a task hangs on its token's cancellation must not change the main
// view's state there and then; the task changes it when it ends.

#include <utility>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

struct ViewTaskHandle {
    ViewTaskHandle() = default;
    explicit ViewTaskHandle(CancellationToken token, Uuid id = Uuid::random()) : token(std::move(token)), id(id) {}

    CancellationToken token{};
    Uuid id = Uuid::random();

    /// Asks the task to stop; it ends on its own.
    void cancel() const { token.cancel(); }

    friend bool operator==(const ViewTaskHandle& a, const ViewTaskHandle& b) { return a.id == b.id; }
};

} // namespace quendral
