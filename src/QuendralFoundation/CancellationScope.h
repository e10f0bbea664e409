#pragma once
// The operations a thread works for, for work far below any caller that
// holds their tokens.

#include <optional>

#include "QuendralFoundation/Cancellation.h"

namespace quendral {

/// An operation's token while the scope lives: a photo's decode inside a
/// provider request, which is told nothing else, ends once it is cancelled,
/// or once the token of any scope around it is (a run's Stop around the
/// request's own). ParallelWork carries the scopes into the threads it starts.
class CancellationScope {
public:
    /// A null token adds nothing of its own; the scopes around it still count.
    explicit CancellationScope(const CancellationToken* token);
    explicit CancellationScope(const CancellationToken& token) : CancellationScope(&token) {}
    /// Works on this thread for `outer`, a scope of another thread that outlives this one.
    struct Carried {};
    CancellationScope(Carried, const CancellationScope* outer);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

    /// The innermost scope on this thread; null outside every scope.
    static const CancellationScope* current();

    /// True once this scope's token or that of any scope it sits in is cancelled.
    bool isCancelled() const;

private:
    std::optional<CancellationToken> token_;
    const CancellationScope* outer_;
    const CancellationScope* previous_;
};

} // namespace quendral
