#pragma once
// Whether a reader's work grows in proportion to its input: the processor
// time the calling thread spends on it at 1,000 to 64,000 tokens, each size
// twice the last. The least time of several runs is taken, since a busy
// machine only ever adds to it, and processor time rather than wall time, so
// that waiting for a core does not count.

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral::test_support {

inline std::int64_t threadProcessorNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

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

/// Reads `work(tokens)` at 1,000, 2,000 … 64,000 tokens, each the least of
/// `runs` runs, and checks that each doubling costs at most `limit` times the
/// one before. `input(tokens)` builds the input outside the time taken. A
/// smaller input is read as many times as it takes to make 64,000 tokens, so
/// that every run is long enough to time; the time told is of one reading.
template <typename Input>
GrowthReading readGrowth(const std::function<Input(std::size_t tokens)>& input,
                         const std::function<void(const Input&)>& work, double limit = 2.5, int runs = 5)
{
    GrowthReading reading;
    work(input(1000)); // warm: first use of tables and caches is not the reader's growth
    for (std::size_t tokens = 1000; tokens <= 64000; tokens *= 2) {
        const Input value = input(tokens);
        const std::size_t readings = 64000 / tokens;
        std::int64_t least = std::numeric_limits<std::int64_t>::max();
        for (int run = 0; run < runs; ++run) {
            const std::int64_t start = threadProcessorNanoseconds();
            for (std::size_t reading = 0; reading < readings; ++reading) work(value);
            least = std::min(least, threadProcessorNanoseconds() - start);
        }
        const auto perReading = static_cast<std::int64_t>(least / static_cast<std::int64_t>(readings));
        GrowthStep step{.tokens = tokens, .nanoseconds = std::max<std::int64_t>(perReading, 1), .ratio = 0};
        if (!reading.steps.empty())
            step.ratio = static_cast<double>(step.nanoseconds) / static_cast<double>(reading.steps.back().nanoseconds);
        reading.steps.push_back(step);
        if (step.ratio > limit) {
            reading.firstTooSteep = step;
            break;
        }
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
