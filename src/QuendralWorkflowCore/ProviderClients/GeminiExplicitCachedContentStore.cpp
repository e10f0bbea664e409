#include "QuendralWorkflowCore/ProviderClients/GeminiExplicitCachedContentStore.h"

#include <chrono>
#include <exception>

namespace quendral {

GeminiExplicitCachedContentStore::GeminiExplicitCachedContentStore(Clock clock) : clock_(std::move(clock)) {}

Date GeminiExplicitCachedContentStore::nowPlus(double seconds) const
{
    return clock_() + std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds));
}

std::optional<std::string> GeminiExplicitCachedContentStore::resolvedName(const std::string& key,
                                                                          const Creation& create)
{
    std::promise<std::optional<std::string>> promise;
    std::shared_future<std::optional<std::string>> outcome;
    std::uint64_t creationID = 0;
    {
        const std::lock_guard lock(mutex_);
        const Date now = clock_();
        if (const auto ready = readyEntries_.find(key); ready != readyEntries_.end() && ready->second.expiresAt > now) {
            return ready->second.name;
        }
        if (const auto until = unavailableUntilByKey_.find(key);
            until != unavailableUntilByKey_.end() && until->second > now) {
            return std::nullopt;
        }
        if (const auto running = inFlightTasks_.find(key); running != inFlightTasks_.end()) {
            outcome = running->second.outcome;
        } else {
            creationID = nextCreationID_++;
            outcome = promise.get_future().share();
            inFlightTasks_[key] = InFlight{creationID, outcome};
        }
    }
    // Joining a creation another caller started: wait without holding the lock.
    if (creationID == 0) return outcome.get();

    const auto finish = [&](const std::optional<std::string>& value) {
        promise.set_value(value);
        const std::lock_guard lock(mutex_);
        // invalidate() may have dropped this creation and a newer one taken its place.
        if (const auto running = inFlightTasks_.find(key);
            running != inFlightTasks_.end() && running->second.id == creationID) {
            inFlightTasks_.erase(running);
        }
    };
    std::optional<std::string> value;
    try {
        value = create();
    } catch (...) {
        finish(std::nullopt);
        throw;
    }
    finish(value);
    return value;
}

void GeminiExplicitCachedContentStore::storeReady(const std::string& name, const std::string& key, double ttlSeconds)
{
    const std::lock_guard lock(mutex_);
    readyEntries_[key] = ReadyEntry{name, nowPlus(ttlSeconds)};
    unavailableUntilByKey_.erase(key);
}

void GeminiExplicitCachedContentStore::markUnavailable(const std::string& key, double retryAfterSeconds)
{
    const std::lock_guard lock(mutex_);
    readyEntries_.erase(key);
    unavailableUntilByKey_[key] = nowPlus(retryAfterSeconds);
}

void GeminiExplicitCachedContentStore::invalidate(const std::string& key)
{
    const std::lock_guard lock(mutex_);
    readyEntries_.erase(key);
    unavailableUntilByKey_.erase(key);
    inFlightTasks_.erase(key);
}

std::optional<GeminiExplicitCachedContentStore::ReadyEntry> GeminiExplicitCachedContentStore::readyEntry(
    const std::string& key) const
{
    const std::lock_guard lock(mutex_);
    const auto it = readyEntries_.find(key);
    if (it == readyEntries_.end()) return std::nullopt;
    return it->second;
}

std::optional<Date> GeminiExplicitCachedContentStore::unavailableUntil(const std::string& key) const
{
    const std::lock_guard lock(mutex_);
    const auto it = unavailableUntilByKey_.find(key);
    if (it == unavailableUntilByKey_.end()) return std::nullopt;
    return it->second;
}

bool GeminiExplicitCachedContentStore::hasCreationInFlight(const std::string& key) const
{
    const std::lock_guard lock(mutex_);
    return inFlightTasks_.count(key) > 0;
}

} // namespace quendral
