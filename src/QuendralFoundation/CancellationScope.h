#pragma once
// The operations a thread works for, for work far below any caller that
// holds their tokens.

#include <optional>
#include <vector>

#include "QuendralFoundation/Cancellation.h"

namespace quendral {

/// An operation's token while the scope lives: a photo's decode inside a
/// provider request, which is told nothing else, ends once it is cancelled,
/// or once the token of any scope around it is (a run's Stop around the
/// request's own). ParallelWork carries the scopes into the threads it starts.
class CancellationScope {
public:
    /// What the token ends: all work from the moment it fires, or only the
    /// work already under way then (a run's Stop ends the decode it catches,
    /// while the row's later work runs to its end).
    enum class Reach { all, underWay };

    /// A null token adds nothing of its own; the scopes around it still count.
    explicit CancellationScope(const CancellationToken* token, Reach reach = Reach::all);
    explicit CancellationScope(const CancellationToken& token, Reach reach = Reach::all)
        : CancellationScope(&token, reach)
    {
    }
    /// Works on this thread for `outer`, a scope of another thread that outlives this one.
    struct Carried {};
    CancellationScope(Carried, const CancellationScope* outer);
    ~CancellationScope();
    CancellationScope(const CancellationScope&) = delete;
    CancellationScope& operator=(const CancellationScope&) = delete;

    /// The innermost scope on this thread; null outside every scope.
    static const CancellationScope* current();

    /// The tokens that end a piece of work starting now, of this scope and
    /// every scope it sits in; throws CancellationError when one that ends
    /// it is already cancelled.
    std::vector<CancellationToken> tokensEndingWorkFromNow() const;

private:
    std::optional<CancellationToken> token_;
    Reach reach_ = Reach::all;
    const CancellationScope* outer_;
    const CancellationScope* previous_;
};

} // namespace quendral
