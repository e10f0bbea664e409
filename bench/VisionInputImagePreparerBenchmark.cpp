// Preparing one 12-megapixel photo file for a vision request, as a run does for
// every photo of every row: decoded at the reduced size, turned upright and
// re-encoded as a JPEG at most 2048 pixels long. A photo that already fits is
// passed through after a header read.

#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <random>

#include "QuendralFoundation/Files.h"

namespace {

using namespace quendral;

/// Writes a camera-like JPEG (gradients and noise, so that neither decoding nor
/// encoding gets off lightly) to the temporary folder once.
Url writePhoto(const char* name, int width, int height)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::mt19937 random(2026);
    std::uniform_int_distribution<int> noise(-24, 24);
    auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels[i++] = clamp(x * 255 / width + noise(random));
            image.pixels[i++] = clamp(y * 255 / height + noise(random));
            image.pixels[i++] = clamp(((x / 97) + (y / 61)) % 2 == 0 ? 60 : 190);
            image.pixels[i++] = 255;
        }
    }
    const auto path = std::filesystem::temp_directory_path() / name;
    files::writeAtomically(path, images::encodeJpeg(image, 0.92));
    return Url::fromFilePath(path);
}

void BM_PrepareTwelveMegapixelPhoto(benchmark::State& state)
{
    static const Url photo = writePhoto("quendral-bench-vision-12mp.jpg", 4032, 3024);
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
    static const Url photo = writePhoto("quendral-bench-vision-fits.jpg", 2048, 1536);
    for (auto _ : state) {
        const VisionPreparedImageData prepared = VisionInputImagePreparer::prepareForOpenAI(photo);
        benchmark::DoNotOptimize(prepared.data.data());
    }
}
BENCHMARK(BM_PassThroughFittingPhoto)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
