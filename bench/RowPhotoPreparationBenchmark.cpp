// Preparing a row's photos for one vision request, side by side with one
// photo alone: the row's photos are prepared several at once, on the cores
// the process may use (its affinity: `taskset -c 0-7` gives it eight).
// Argument 0 is the OpenAI and Gemini preparation, 1 Anthropic's.
//
// Goal (`goal_met` is 1 when it holds), what holds on any machine: the row of
// 12 within 1.2 × its processor bound in each of 20 runs, its wall against its
// photos' processor time shared out over those cores (the row's processor
// time ÷ `cores`, or one photo's own wall, the median of 20 read alone, where
// the row cannot keep the cores busy), with no read waiting for the memory
// all reads share (`reads_waited`): neither the memory nor any lock queues
// photos that fit. `most_threads` is the most threads the process ran while
// the rows were read; `row_cpu_to_photos_alone` what the row's processor time
// is of twelve photos read alone.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "BenchmarkPhotos.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/PhotoReadProbe.h"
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

double rowBenchProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// The threads the process runs now (the 20th field of /proc/self/stat).
int rowBenchThreads()
{
    std::ifstream stat("/proc/self/stat");
    std::string fields((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The command's name, in parentheses, may hold spaces: count from after it.
    std::istringstream rest(fields.substr(fields.rfind(')') + 2));
    std::string field;
    for (int at = 3; at < 20 && rest >> field; ++at) {}
    rest >> field;
    return std::atoi(field.c_str());
}

double rowBenchSince(std::chrono::steady_clock::time_point started)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

void BM_PrepareOnePhoto(benchmark::State& state)
{
    bench::allocatorAsTheApplicationSetsIt();
    const std::vector<Url> photo(twelvePhotos().begin(), twelvePhotos().begin() + 1);
    for (auto _ : state) prepareRow(photo, state.range(0) == 1);
}

void BM_PrepareRowOfTwelvePhotos(benchmark::State& state)
{
    bench::allocatorAsTheApplicationSetsIt();
    const bool anthropic = state.range(0) == 1;
    const std::vector<Url> photo(twelvePhotos().begin(), twelvePhotos().begin() + 1);
    // The one photo first, in the same run and sitting: its wall and processor time.
    std::vector<double> oneCpu;
    std::vector<double> oneWall;
    for (int run = 0; run < 20; ++run) {
        const auto started = std::chrono::steady_clock::now();
        const double cpu = rowBenchProcessCpuMilliseconds();
        prepareRow(photo, anthropic);
        oneCpu.push_back(rowBenchProcessCpuMilliseconds() - cpu);
        oneWall.push_back(rowBenchSince(started));
    }
    const auto median = [](std::vector<double> values) {
        std::nth_element(values.begin(), values.begin() + 10, values.end());
        return values[10];
    };
    const double oneMedianCpu = median(oneCpu);
    const double oneMedianWall = median(oneWall);

    std::atomic<int> waited{0};
    std::atomic<int> mostThreads{0};
    const photo_read_probe::Watch watch([&](photo_read_probe::Event event, std::uint64_t) {
        if (event == photo_read_probe::Event::waitedForMemory) ++waited;
        // Counted as each read steps on, while the others' image library
        // workers compute their results.
        const int threads = rowBenchThreads();
        int seen = mostThreads.load();
        while (threads > seen && !mostThreads.compare_exchange_weak(seen, threads)) {}
    });
    const auto cores = static_cast<double>(parallel::usableCores());
    double row = 0;
    double rowCpu = 0;
    double worstRatio = 0;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        const double cpu = rowBenchProcessCpuMilliseconds();
        prepareRow(twelvePhotos(), anthropic);
        const double ranCpu = rowBenchProcessCpuMilliseconds() - cpu;
        const double ran = rowBenchSince(started);
        // On more cores than the row keeps busy, one photo's own wall is the floor.
        worstRatio = std::max(worstRatio, ran / std::max(ranCpu / cores, oneMedianWall));
        rowCpu = std::max(rowCpu, ranCpu);
        row = std::max(row, ran);
    }
    state.counters["cores"] = cores;
    state.counters["one_photo_median_ms"] = oneMedianWall;
    state.counters["one_photo_median_cpu_ms"] = oneMedianCpu;
    state.counters["row_worst_ms"] = row;
    state.counters["row_worst_cpu_ms"] = rowCpu;
    state.counters["ratio_to_cpu_bound"] = worstRatio;
    // The row's processor time beside its photos' read alone: what reading
    // them side by side costs more (caches and memory shared).
    state.counters["row_cpu_to_photos_alone"] = rowCpu / (12 * oneMedianCpu);
    state.counters["ratio_to_one_photo"] = row / oneMedianWall;
    state.counters["reads_waited"] = waited.load();
    state.counters["most_threads"] = mostThreads.load();
    state.counters["goal_met"] = worstRatio <= 1.2 && waited.load() == 0;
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
