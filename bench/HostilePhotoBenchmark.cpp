// Photo files whose headers claim what their data does not hold, beside a
// real 12- and 48-megapixel photo, through the roads a photo takes: the
// thumbnail of the photo library and the preparation for a vision request.
// Each hostile file is to be refused within 50 ms of processor time and
// 20 MB above the process's floor; the real ones as fast as before. The
// processor time is the whole process's (the image library decodes on
// threads of its own), the memory the peak resident size above what was
// resident before the file was read.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchmarkPhotos.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"
#include "tests/support/HostilePhotos.h"

namespace {

using namespace quendral;

double hostileBenchProcessCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double hostileBenchStatusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
    }
    return 0;
}

/// Starts the peak resident size again from what is resident now.
void hostileBenchResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// Runs `work` once per iteration and reports its worst processor time and
/// its worst peak above the floor, and whether every run refused the photo.
template <class Work>
void hostileBenchMeasureRefusals(benchmark::State& state, Work&& work)
{
    double worstCpu = 0;
    double worstPeak = 0;
    bool everyRunRefused = true;
    for (auto _ : state) {
        hostileBenchResetPeak();
        const double floor = hostileBenchStatusMegabytes("VmRSS");
        const double start = hostileBenchProcessCpuMilliseconds();
        bool refused = false;
        try {
            work();
        } catch (const std::exception&) {
            refused = true;
        }
        worstCpu = std::max(worstCpu, hostileBenchProcessCpuMilliseconds() - start);
        worstPeak = std::max(worstPeak, hostileBenchStatusMegabytes("VmHWM") - floor);
        everyRunRefused = everyRunRefused && refused;
    }
    state.counters["worst_cpu_ms"] = worstCpu;
    state.counters["worst_peak_mb"] = worstPeak;
    state.counters["refused"] = everyRunRefused ? 1 : 0;
}

std::filesystem::path hostileBenchFile(const test::HostilePhoto& photo)
{
    const auto path = std::filesystem::temp_directory_path() / ("quendral-bench-hostile-" + photo.name);
    files::writeAtomically(path, photo.bytes);
    return path;
}

void BM_HostilePhotoThumbnail(benchmark::State& state)
{
    const test::HostilePhoto photo = test::hostilePhotos().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(photo.name);
    const std::filesystem::path file = hostileBenchFile(photo);
    hostileBenchMeasureRefusals(state, [&] { benchmark::DoNotOptimize(images::thumbnail(file, 240).pixels.data()); });
}

void BM_HostilePhotoVisionPreparation(benchmark::State& state)
{
    const test::HostilePhoto photo = test::hostilePhotos().at(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(photo.name);
    const Url url = Url::fromFilePath(hostileBenchFile(photo));
    hostileBenchMeasureRefusals(
        state, [&] { benchmark::DoNotOptimize(VisionInputImagePreparer::prepareForOpenAI(url).data.data()); });
}

void hostileBenchArguments(benchmark::internal::Benchmark* benchmark)
{
    for (std::size_t index = 0; index < test::hostilePhotos().size(); ++index) {
        benchmark->Arg(static_cast<std::int64_t>(index));
    }
}

// A goal is held by its worst reading: 20 runs of each.
BENCHMARK(BM_HostilePhotoThumbnail)->Apply(hostileBenchArguments)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostilePhotoVisionPreparation)
    ->Apply(hostileBenchArguments)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

const Url& hostileBenchRealPhoto(std::int64_t megapixels)
{
    static const Url twelve = bench::writePhoto("quendral-bench-hostile-real-12mp.jpg", 4032, 3024, 0.92, 2026);
    static const Url fortyEight = bench::writePhoto("quendral-bench-hostile-real-48mp.jpg", 8064, 6048, 0.92, 2027);
    return megapixels == 12 ? twelve : fortyEight;
}

void BM_RealPhotoThumbnail(benchmark::State& state)
{
    const auto file = hostileBenchRealPhoto(state.range(0)).filePath();
    for (auto _ : state) benchmark::DoNotOptimize(images::thumbnail(*file, 240).pixels.data());
}

void BM_RealPhotoVisionPreparation(benchmark::State& state)
{
    const Url& photo = hostileBenchRealPhoto(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(VisionInputImagePreparer::prepareForOpenAI(photo).data.data());
}

// libvips works on its own threads, so the wall clock is what the seller waits for.
BENCHMARK(BM_RealPhotoThumbnail)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RealPhotoVisionPreparation)->Arg(12)->Arg(48)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
