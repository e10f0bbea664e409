#include "QuendralFoundation/Cancellation.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace quendral {

struct CancellationToken::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
};

CancellationToken::CancellationToken() : state_(std::make_shared<State>()) {}

void CancellationToken::cancel() const
{
    std::map<int, std::function<void()>> callbacks;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->cancelled) return;
        state_->cancelled = true;
        callbacks.swap(state_->callbacks);
    }
    state_->changed.notify_all();
    // Outside the lock, so a callback may use the token itself.
    for (auto& [id, callback] : callbacks) {
        if (callback) callback();
    }
}

bool CancellationToken::isCancelled() const
{
    std::lock_guard lock(state_->mutex);
    return state_->cancelled;
}

void CancellationToken::throwIfCancelled() const
{
    if (isCancelled()) throw CancellationError();
}

bool CancellationToken::waitFor(std::chrono::duration<double> duration) const
{
    // Clamp before converting: an infinite or huge wait would overflow the clock.
    constexpr std::chrono::duration<double> longest = std::chrono::hours(24 * 365 * 10);
    std::unique_lock lock(state_->mutex);
    if (state_->cancelled) return false;
    if (!(duration > std::chrono::duration<double>::zero())) return true;
    if (duration > longest) duration = longest;
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(duration);
    const bool cancelled = state_->changed.wait_for(lock, wait, [this] { return state_->cancelled; });
    return !cancelled;
}

int CancellationToken::onCancel(std::function<void()> callback) const
{
    std::unique_lock lock(state_->mutex);
    const int id = state_->nextId++;
    if (state_->cancelled) {
        lock.unlock();
        if (callback) callback();
        return id;
    }
    state_->callbacks.emplace(id, std::move(callback));
    return id;
}

void CancellationToken::removeOnCancel(int id) const
{
    std::lock_guard lock(state_->mutex);
    state_->callbacks.erase(id);
}

void cancellableSleep(std::chrono::duration<double> duration, const CancellationToken& token)
{
    token.throwIfCancelled();
    if (!token.waitFor(duration)) throw CancellationError();
}

SleepFunction makeCancellableSleep(CancellationToken token)
{
    return [token = std::move(token)](std::chrono::duration<double> duration) { cancellableSleep(duration, token); };
}

} // namespace quendral
