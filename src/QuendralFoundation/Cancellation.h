#pragma once
// Cooperative cancellation: a token shared by whoever may cancel and whoever
// checks, and a sleep that wakes at once when its token is cancelled.

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace quendral {

class CancellationError : public std::runtime_error {
public:
    CancellationError() : std::runtime_error("The operation was cancelled.") {}
};

class CancellationToken {
public:
    /// A fresh, not cancelled token. Copies share the same state.
    CancellationToken();

    void cancel() const;
    bool isCancelled() const;
    /// Throws CancellationError when cancelled.
    void throwIfCancelled() const;

    /// Waits up to `duration`; returns false when woken by cancellation.
    bool waitFor(std::chrono::duration<double> duration) const;

    /// Called once on cancel (at once when already cancelled). Returns an id for removal.
    int onCancel(std::function<void()> callback) const;
    void removeOnCancel(int id) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

/// The injectable sleep coordinators take as a dependency.
using SleepFunction = std::function<void(std::chrono::duration<double>)>;

/// Sleeps for `duration`; throws CancellationError when the token is or becomes cancelled.
void cancellableSleep(std::chrono::duration<double> duration, const CancellationToken& token);

/// A SleepFunction that sleeps for real and honours `token`.
SleepFunction makeCancellableSleep(CancellationToken token);

} // namespace quendral
