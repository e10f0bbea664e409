#pragma once
// Small helpers of the AI-provider client tests: catching the error a call
// throws (ThrownError.h), a temporary folder of photo files, and photos built
// in memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralFoundation/Url.h"
#include "support/ThrownError.h"

namespace quendral::test {

/// Names a test parameterised by provider after the provider: ".../openAI".
inline std::string llmProviderTestName(const ::testing::TestParamInfo<LLMProvider>& info)
{
    return std::string(rawValue(info.param));
}

/// A folder under the temporary folder, removed with everything in it.
class TemporaryPhotoFolder {
public:
    TemporaryPhotoFolder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("quendral-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                   std::to_string(std::random_device{}()));
        files::createDirectories(folder_);
    }
    ~TemporaryPhotoFolder() { files::removeBestEffort(folder_); }
    TemporaryPhotoFolder(const TemporaryPhotoFolder&) = delete;
    TemporaryPhotoFolder& operator=(const TemporaryPhotoFolder&) = delete;

    Url write(const std::string& name, const Bytes& bytes) const
    {
        files::writeAtomically(folder_ / name, bytes);
        return Url::fromFilePath(folder_ / name);
    }
    Url missing(const std::string& name) const { return Url::fromFilePath(folder_ / name); }
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
};

/// A photo-like image: gradients with noise (so that JPEG cannot shrink it to
/// nothing), or a flat colour when `noise` is 0.
inline RgbaImage photoImage(int width, int height, int noise = 24, unsigned seed = 2026)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> jitter(-noise, noise);
    const auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    std::size_t i = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int n = noise > 0 ? jitter(random) : 0;
            image.pixels[i++] = clamp(x * 255 / std::max(width, 1) + n);
            image.pixels[i++] = clamp(y * 255 / std::max(height, 1) - n);
            image.pixels[i++] = clamp(((x / 97) + (y / 61)) % 2 == 0 ? 60 + n : 190 - n);
            image.pixels[i++] = 255;
        }
    }
    return image;
}

inline Bytes jpegPhoto(int width, int height, double quality = 0.9, int noise = 24)
{
    return images::encodeJpeg(photoImage(width, height, noise), quality);
}

/// A camera-sized JPEG of one grey, quick to build where only the size matters.
inline Bytes flatJpeg(int width, int height)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 0xB4);
    return images::encodeJpeg(image, 0.8);
}

} // namespace quendral::test
