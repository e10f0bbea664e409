#pragma once
// What the photo reads of the process did while a test watched, counted as
// they tell it (QuendralFoundation/PhotoReadProbe.h): so that a test asserts
// what a read did (the bytes it inflated, whether it was given memory or got
// to its scaling, the threads it ran on) and holds its premise by a gate (a
// Stop given at a step the read reached), never by a clock.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/PhotoReadProbe.h"

namespace quendral::test_support {

class PhotoReadWatch {
    template <class Read>
    auto read(Read&& value) const -> decltype(value())
    {
        const std::lock_guard lock(mutex_);
        return value();
    }

public:
    using Event = photo_read_probe::Event;
    /// Says, for each event as it comes (with its amount and the bytes
    /// inflated so far), whether the Stop comes now.
    using StopAt = std::function<bool(Event event, std::uint64_t amount, std::uint64_t inflatedSoFar)>;

    /// Watches without stopping anything.
    PhotoReadWatch() : PhotoReadWatch(CancellationToken(), {}) {}
    /// Cancels `stop` at the first event `stopAt` names.
    PhotoReadWatch(const CancellationToken& stop, StopAt stopAt)
        : stop_(stop),
          stopAt_(std::move(stopAt)),
          watch_([this](Event event, std::uint64_t amount) { told(event, amount); })
    {
    }
    PhotoReadWatch(const PhotoReadWatch&) = delete;
    PhotoReadWatch& operator=(const PhotoReadWatch&) = delete;

    bool stopped() const
    {
        return read([this] { return stopped_; });
    }
    std::uint64_t inflated() const
    {
        return read([this] { return inflatedBefore_ + inflatedAfter_; });
    }
    /// Bytes inflated once the Stop came.
    std::uint64_t inflatedAfterTheStop() const
    {
        return read([this] { return inflatedAfter_; });
    }
    /// Bytes a reader took of its file as it decoded, before and after the Stop.
    std::uint64_t sourceReadBeforeTheStop() const
    {
        return read([this] { return sourceReadBefore_; });
    }
    std::uint64_t sourceReadAfterTheStop() const
    {
        return read([this] { return sourceReadAfter_; });
    }
    /// Whether a read got to its scaling, or the library computed any of a
    /// result's pixels, once the Stop came.
    bool scaledAfterTheStop() const
    {
        return read([this] { return scaledAfter_; });
    }
    /// The most pixels of one result the library had computed when it last told.
    std::uint64_t mostPixelsEvaluated() const
    {
        return read([this] { return mostEvaluated_; });
    }
    /// How many reads were given their share of the memory all reads share.
    int sharesTaken() const
    {
        return read([this] { return sharesTaken_; });
    }
    /// The threads that started a read.
    std::set<std::thread::id> readingThreads() const
    {
        return read([this] { return readingThreads_; });
    }
    /// Starts the counts again.
    void reset()
    {
        const std::lock_guard lock(mutex_);
        stopped_ = false;
        inflatedBefore_ = inflatedAfter_ = mostEvaluated_ = sourceReadBefore_ = sourceReadAfter_ = 0;
        scaledAfter_ = false;
        sharesTaken_ = 0;
        readingThreads_.clear();
    }

private:
    void told(Event event, std::uint64_t amount)
    {
        const std::lock_guard lock(mutex_);
        switch (event) {
        case Event::readStarted: readingThreads_.insert(std::this_thread::get_id()); break;
        case Event::memoryTaken: ++sharesTaken_; break;
        case Event::inflated: (stopped_ ? inflatedAfter_ : inflatedBefore_) += amount; break;
        case Event::scaling: scaledAfter_ = scaledAfter_ || stopped_; break;
        case Event::evaluated:
            scaledAfter_ = scaledAfter_ || stopped_;
            mostEvaluated_ = std::max(mostEvaluated_, amount);
            break;
        case Event::sourceRead: (stopped_ ? sourceReadAfter_ : sourceReadBefore_) += amount; break;
        case Event::waitedForMemory: break;
        }
        if (!stopped_ && stopAt_ && stopAt_(event, amount, inflatedBefore_)) {
            stopped_ = true;
            stop_.cancel();
        }
    }
    CancellationToken stop_;
    StopAt stopAt_;
    mutable std::mutex mutex_;
    bool stopped_ = false;
    std::uint64_t inflatedBefore_ = 0;
    std::uint64_t inflatedAfter_ = 0;
    std::uint64_t mostEvaluated_ = 0;
    std::uint64_t sourceReadBefore_ = 0;
    std::uint64_t sourceReadAfter_ = 0;
    bool scaledAfter_ = false;
    int sharesTaken_ = 0;
    std::set<std::thread::id> readingThreads_;
    photo_read_probe::Watch watch_;
};

} // namespace quendral::test_support
