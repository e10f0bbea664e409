#pragma once
// Photo files for the benchmarks that start from what a seller imports.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "QuendralFoundation/Allocator.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/Url.h"

namespace quendral::bench {

/// A camera-like JPEG (gradients and noise, so that neither decoding nor
/// encoding gets off lightly), written to the temporary folder under `name`.
inline Url writePhoto(const std::string& name, int width, int height, double quality, unsigned seed, int grain = 24)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-grain, grain);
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
    files::writeAtomically(path, images::encodeJpeg(image, quality));
    return Url::fromFilePath(path);
}

/// The allocator as the application sets it once its files are read, before
/// any photo: what a read frees goes back to the system at once, rather than
/// staying resident in the arena of each thread that read a photo. Once, as
/// the application does it: a trim between two measurements would have the
/// second fault in again what the first left in the heaps.
inline void allocatorAsTheApplicationSetsIt()
{
    static const bool set = [] {
        allocator::releaseFreedMemory();
        allocator::returnFreedMemoryPromptly();
        return true;
    }();
    (void)set;
}

} // namespace quendral::bench
