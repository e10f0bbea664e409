#pragma once
// Whether a reader's work grows in proportion to its input: the processor
// time the calling thread spends on it at 1,000 to 64,000 tokens, each size
// twice the last. The least time of several runs is taken, since a busy
// machine only ever adds to it, and processor time rather than wall time, so
// that waiting for a core does not count.

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/ThreadProcessorTime.h"

namespace quendral::test_support {

struct GrowthStep {
    std::size_t tokens = 0;
    std::int64_t nanoseconds = 0;
    /// This step's time over the last one's (0 for the first).
    double ratio = 0;
};

struct GrowthReading {
    std::vector<GrowthStep> steps;
    /// The first doubling whose time grew past `limit` times, when one did:
    /// the reading stops there, so a quadratic reader fails in a second.
    std::optional<GrowthStep> firstTooSteep;

    std::string described() const
    {
        std::string lines;
        for (const GrowthStep& step : steps) {
            lines += std::to_string(step.tokens) + " tokens: " + std::to_string(step.nanoseconds / 1000) + " us";
            if (step.ratio > 0) lines += " (x" + std::to_string(step.ratio) + ")";
            lines += "\n";
        }
        return lines;
    }
};

/// Fills the processor's caches with other bytes, so that every run starts
/// from memory as a seller's first reading of a stored text does: a small
/// text read again and again from the cache would look cheaper per token
/// than a large one that cannot stay there.
inline void evictCaches()
{
    static std::vector<unsigned char> other(32 * 1024 * 1024);
    for (std::size_t at = 0; at < other.size(); at += 64) other[at] = static_cast<unsigned char>(other[at] + 1);
}

/// Reads `work(tokens)` at 1,000, 2,000 … 64,000 tokens, each the least of
/// `runs` runs started from memory, and checks that each doubling costs at
/// most `limit` times the one before. `input(tokens)` builds the input
/// outside the time taken.
/// Keeps freed memory in the process while a reading runs: otherwise the
/// allocator hands a large input's blocks back to the system after each run
/// and charges the largest inputs alone for the page faults of taking them
/// again, which no smaller one pays. The allocator's starting values, fixed,
/// come back afterwards (as the application sets them).
struct HeldFreedMemory {
    HeldFreedMemory()
    {
        ::mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        ::mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    }
    ~HeldFreedMemory()
    {
        constexpr int largeBlockBytes = 128 * 1024;
        ::mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
        ::mallopt(M_TRIM_THRESHOLD, largeBlockBytes);
    }
    HeldFreedMemory(const HeldFreedMemory&) = delete;
    HeldFreedMemory& operator=(const HeldFreedMemory&) = delete;
};

template <typename Input>
GrowthReading readGrowth(const std::function<Input(std::size_t tokens)>& input,
                         const std::function<void(const Input&)>& work, double limit = 2.5, int runs = 5)
{
    const HeldFreedMemory held;
    GrowthReading reading;
    work(input(1000)); // warm: first use of tables and caches is not the reader's growth
    const auto leastTime = [&](const Input& value) {
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (int run = 0; run < runs; ++run) {
            evictCaches();
            const std::int64_t start = threadProcessorNanoseconds();
            work(value);
            least = std::min(least, threadProcessorNanoseconds() - start);
        }
        return std::max<std::int64_t>(least, 1);
    };
    std::optional<Input> previous;
    for (std::size_t tokens = 1000; tokens <= 64000; tokens *= 2) {
        Input value = input(tokens);
        GrowthStep step{.tokens = tokens, .nanoseconds = leastTime(value), .ratio = 0};
        if (!reading.steps.empty()) {
            GrowthStep& last = reading.steps.back();
            step.ratio = static_cast<double>(step.nanoseconds) / static_cast<double>(last.nanoseconds);
            // Another process on the core only ever adds time, to either size:
            // a steep doubling is read again, both sizes, keeping the least of
            // each, before it counts. A reader that is not linear stays steep.
            for (int again = 0; step.ratio > limit && again < 3; ++again) {
                last.nanoseconds = std::min(last.nanoseconds, leastTime(*previous));
                step.nanoseconds = std::min(step.nanoseconds, leastTime(value));
                step.ratio = static_cast<double>(step.nanoseconds) / static_cast<double>(last.nanoseconds);
            }
        }
        reading.steps.push_back(step);
        if (step.ratio > limit) {
            reading.firstTooSteep = step;
            break;
        }
        previous = std::move(value);
    }
    return reading;
}

/// A text of `count` copies of `token`.
inline std::string repeatedText(std::string_view token, std::size_t count)
{
    std::string text;
    text.reserve(token.size() * count);
    for (std::size_t i = 0; i < count; ++i) text += token;
    return text;
}

} // namespace quendral::test_support
