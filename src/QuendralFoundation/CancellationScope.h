#pragma once
// The token of the operation a thread works for, for work far below any
// caller that holds one.

#include "QuendralFoundation/Cancellation.h"

namespace quendral {

/// The operation's token while the scope lives: a photo's decode inside a
/// provider request, which is told nothing else, ends once it is cancelled.
/// ParallelWork carries it into the threads it starts.
class CancellationScope {
public:
    explicit CancellationScope(const CancellationToken* token);
    explicit CancellationScope(const CancellationToken& token) : CancellationScope(&token) {}
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

    /// The innermost scope's token on this thread; null outside every scope.
    static const CancellationToken* current();

private:
    const CancellationToken* previous_;
};

} // namespace quendral
