#pragma once
// The Gemini client's memory of its explicit context caches, per cache key:
// the name of a ready cache until it expires, the time until which a key whose
// creation failed is left alone, and the creation running right now, so that
// concurrent callers share one creation request. In memory for the life of
// the process; the caches on Gemini's side end by their own lifetime.
//
// Safe to use from several threads. A creation runs on the thread of the
// caller that started it, outside the store's lock; callers that arrive while
// it runs wait for its outcome and are all released when it ends, whether it
// yields a name, nothing, or throws.

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "QuendralFoundation/Date.h"

namespace quendral {

class GeminiExplicitCachedContentStore {
public:
    /// The wall clock the store reads; tests pass their own.
    using Clock = std::function<Date()>;
    /// Creates the cache and records its outcome on the store (storeReady or
    /// markUnavailable) before it returns; yields the cache name or nothing.
    using Creation = std::function<std::optional<std::string>()>;

    struct ReadyEntry {
        std::string name; ///< the cached-content resource name Gemini returned
        Date expiresAt;   ///< from this moment on the entry is not used
        friend bool operator==(const ReadyEntry&, const ReadyEntry&) = default;
    };

    explicit GeminiExplicitCachedContentStore(Clock clock = date::now);
    GeminiExplicitCachedContentStore(const GeminiExplicitCachedContentStore&) = delete;
    GeminiExplicitCachedContentStore& operator=(const GeminiExplicitCachedContentStore&) = delete;

    /// The ready name while it has not expired; nothing while the key is
    /// unavailable; otherwise the outcome of the running creation for the key,
    /// or of a new one started with `create`. Expired entries and passed dates
    /// are ignored, not removed. A creation that throws releases every waiter
    /// with nothing, and the error reaches the caller that started it.
    std::optional<std::string> resolvedName(const std::string& key, const Creation& create);

    /// Records a ready cache that expires `ttlSeconds` from now, and clears the
    /// key's unavailability.
    void storeReady(const std::string& name, const std::string& key, double ttlSeconds);
    /// Forgets the key's ready cache and leaves the key alone for `retryAfterSeconds`.
    void markUnavailable(const std::string& key, double retryAfterSeconds);
    /// Forgets everything about the key, so that the next lookup starts a new
    /// creation. A running creation is not stopped; it still records its outcome.
    void invalidate(const std::string& key);

    /// What the store holds for a key (for tests and diagnostics).
    std::optional<ReadyEntry> readyEntry(const std::string& key) const;
    std::optional<Date> unavailableUntil(const std::string& key) const;
    bool hasCreationInFlight(const std::string& key) const;

private:
    struct InFlight {
        std::uint64_t id = 0;
        std::shared_future<std::optional<std::string>> outcome;
    };

    Date nowPlus(double seconds) const;

    Clock clock_;
    mutable std::mutex mutex_;
    std::map<std::string, ReadyEntry> readyEntries_;
    std::map<std::string, Date> unavailableUntilByKey_;
    std::map<std::string, InFlight> inFlightTasks_;
    std::uint64_t nextCreationID_ = 1;
};

} // namespace quendral
