// Preparing one 12-megapixel photo file for a vision request, as a run does for
// every photo of every row: decoded at the reduced size, turned upright and
// re-encoded as a JPEG at most 2048 pixels long. A photo that already fits is
// passed through after a header read.

#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"

#include <benchmark/benchmark.h>

#include "BenchmarkPhotos.h"

namespace {

using namespace quendral;

void BM_PrepareTwelveMegapixelPhoto(benchmark::State& state)
{
    static const Url photo = bench::writePhoto("quendral-bench-vision-12mp.jpg", 4032, 3024, 0.92, 2026);
    std::size_t outputSize = 0;
    for (auto _ : state) {
        const VisionPreparedImageData prepared = VisionInputImagePreparer::prepareForOpenAI(photo);
        outputSize = prepared.data.size();
        benchmark::DoNotOptimize(prepared.data.data());
    }
    state.counters["output_bytes"] = static_cast<double>(outputSize);
}
// libvips works on its own threads, so the wall clock is what the seller waits for.
BENCHMARK(BM_PrepareTwelveMegapixelPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PassThroughFittingPhoto(benchmark::State& state)
{
    static const Url photo = bench::writePhoto("quendral-bench-vision-fits.jpg", 2048, 1536, 0.92, 2026);
    for (auto _ : state) {
        const VisionPreparedImageData prepared = VisionInputImagePreparer::prepareForOpenAI(photo);
        benchmark::DoNotOptimize(prepared.data.data());
    }
}
BENCHMARK(BM_PassThroughFittingPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
