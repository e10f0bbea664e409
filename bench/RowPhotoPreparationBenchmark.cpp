// Preparing a row's photos for one vision request, side by side with one
// photo alone: the row's photos are prepared several at once, so a row of 12
// should cost little more than two photos one after another on eight cores.
// Argument 0 is the OpenAI and Gemini preparation, 1 Anthropic's.
//
// Goal (`goal_met` is 1 when it holds): the row of 12 within 2 × one photo,
// both read in the same run, each by its worst of 20 runs on the wall clock
// (`ratio_to_one_photo`): neither the memory all reads share nor any lock
// queues photos that fit.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchmarkPhotos.h"
#include "QuendralWorkflowCore/ProviderClients/AnthropicImagePayloadPreparer.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAIExecutionCoordinator.h"

namespace {

using namespace quendral;

/// 12 camera-sized photo files (one photo under 12 names).
const std::vector<Url>& twelvePhotos()
{
    static const std::vector<Url> photos = [] {
        const Url first = bench::writePhoto("quendral-bench-row-0.jpg", 4032, 3024, 0.92, 2026);
        std::vector<Url> urls{first};
        for (int i = 1; i < 12; ++i) {
            const auto copy = std::filesystem::temp_directory_path() /
                              ("quendral-bench-row-" + std::to_string(i) + ".jpg");
            std::filesystem::copy_file(*first.filePath(), copy, std::filesystem::copy_options::overwrite_existing);
            urls.push_back(Url::fromFilePath(copy));
        }
        return urls;
    }();
    return photos;
}

void prepareRow(const std::vector<Url>& photos, bool anthropic)
{
    if (anthropic) {
        const auto payloads = AnthropicImagePayloadPreparer::prepare(photos);
        benchmark::DoNotOptimize(payloads.data());
    } else {
        const auto parts = OpenAIExecutionCoordinator::imageContentParts(photos, VisionRequestIntent::identifyItem);
        benchmark::DoNotOptimize(parts.data());
    }
}

/// The worst wall-clock time of 20 preparations, in milliseconds.
double worstOfTwentyMilliseconds(const std::vector<Url>& photos, bool anthropic)
{
    double worst = 0;
    for (int run = 0; run < 20; ++run) {
        const auto started = std::chrono::steady_clock::now();
        prepareRow(photos, anthropic);
        worst = std::max(worst,
                         std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    return worst;
}

void BM_PrepareOnePhoto(benchmark::State& state)
{
    const std::vector<Url> photo(twelvePhotos().begin(), twelvePhotos().begin() + 1);
    for (auto _ : state) prepareRow(photo, state.range(0) == 1);
}

void BM_PrepareRowOfTwelvePhotos(benchmark::State& state)
{
    const bool anthropic = state.range(0) == 1;
    const std::vector<Url> photo(twelvePhotos().begin(), twelvePhotos().begin() + 1);
    // The one photo first, in the same run and sitting.
    const double onePhoto = worstOfTwentyMilliseconds(photo, anthropic);
    double row = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        prepareRow(twelvePhotos(), anthropic);
        row = std::max(row,
                       std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
    }
    state.counters["one_photo_worst_ms"] = onePhoto;
    state.counters["row_worst_ms"] = row;
    state.counters["ratio_to_one_photo"] = row / onePhoto;
    state.counters["cores"] = std::thread::hardware_concurrency();
    state.counters["goal_met"] = row <= 2 * onePhoto;
}

// The wall clock is what the seller waits for; the work runs on threads of its own.
BENCHMARK(BM_PrepareOnePhoto)->ArgName("anthropic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrepareRowOfTwelvePhotos)
    ->ArgName("anthropic")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
