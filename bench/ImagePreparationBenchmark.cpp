// Preparing one 12-megapixel photo for upload or vision input: the long side
// cut to 2048 pixels and re-encoded as JPEG at quality 0.82.

#include "QuendralFoundation/Images.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

namespace {

using quendral::Bytes;
using quendral::RgbaImage;
namespace images = quendral::images;

/// A 4032 × 3024 camera-sized JPEG with gradients and noise, so that neither
/// decoding nor encoding gets off lightly.
const Bytes& cameraPhoto()
{
    static const Bytes photo = [] {
        RgbaImage image;
        image.width = 4032;
        image.height = 3024;
        image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
        std::mt19937 random(2026);
        std::uniform_int_distribution<int> noise(-24, 24);
        auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
        size_t i = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const int r = x * 255 / image.width;
                const int g = y * 255 / image.height;
                const int b = ((x / 97) + (y / 61)) % 2 == 0 ? 60 : 190;
                image.pixels[i++] = clamp(r + noise(random));
                image.pixels[i++] = clamp(g + noise(random));
                image.pixels[i++] = clamp(b + noise(random));
                image.pixels[i++] = 255;
            }
        }
        return images::encodeJpeg(image, 0.92);
    }();
    return photo;
}

void BM_PreparePhotoForUpload(benchmark::State& state)
{
    const Bytes& photo = cameraPhoto();
    size_t outputSize = 0;
    for (auto _ : state) {
        const Bytes jpeg = images::thumbnailJpeg(photo, 2048, 0.82);
        outputSize = jpeg.size();
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["input_bytes"] = static_cast<double>(photo.size());
    state.counters["output_bytes"] = static_cast<double>(outputSize);
}
// libvips works on its own threads, so the wall clock is what the seller waits for.
BENCHMARK(BM_PreparePhotoForUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
