// BMP files as the photo readers see them: every form painting programs and
// screenshot tools write, and the files a bounded reader must refuse.

#include "QuendralFoundation/BmpDecoding.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuendralFoundation/Images.h"
#include "support/ImageFixtures.h"

namespace quendral {
namespace {

using Colour = std::array<std::uint8_t, 4>;

constexpr Colour red{220, 30, 30, 255};
constexpr Colour blue{30, 30, 220, 255};
constexpr Colour halfRed{220, 30, 30, 128};

/// 5 × 3 (rows padded in every form), `second` along the diagonal, `first` elsewhere.
RgbaImage picture(Colour first, Colour second)
{
    RgbaImage image;
    image.width = 5;
    image.height = 3;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Colour& c = x == y ? second : first;
            image.pixels.insert(image.pixels.end(), c.begin(), c.end());
        }
    }
    return image;
}

struct BmpForm {
    std::uint32_t infoSize = 40;
    int bits = 24;
    std::uint32_t compression = 0;
    bool topDown = false;
    /// Red, green, blue (and alpha) masks for 16 and 32 bits; written only
    /// for bit fields, the others' pixels are packed by them.
    std::vector<std::uint32_t> masks;
    /// For eight bits or fewer: the palette the two colours are looked up in.
    std::vector<Colour> palette;
};

void put16(Bytes& b, std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void put32(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

std::uint32_t packed(const Colour& c, std::uint32_t mask, int channel)
{
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const std::uint32_t maximum = mask >> shift;
    return ((c[channel] * maximum + 127) / 255) << shift;
}

/// The image as a BMP of the given form, written as the formats' writers do.
Bytes bmpOf(const RgbaImage& image, const BmpForm& form)
{
    const bool bitFields = form.compression == 3 || form.compression == 6;
    const bool masksAfterHeader = form.infoSize == 40 && bitFields;
    const std::size_t paletteEntry = form.infoSize == 12 ? 3 : 4;
    const std::size_t pixelOffset = 14 + form.infoSize + (masksAfterHeader ? form.masks.size() * 4 : 0) +
                                    form.palette.size() * paletteEntry;
    const std::size_t stride = (static_cast<std::size_t>(image.width) * form.bits + 31) / 32 * 4;

    Bytes bmp = {'B', 'M'};
    put32(bmp, static_cast<std::uint32_t>(pixelOffset + stride * image.height));
    put32(bmp, 0);
    put32(bmp, static_cast<std::uint32_t>(pixelOffset));
    put32(bmp, form.infoSize);
    if (form.infoSize == 12) {
        put16(bmp, image.width);
        put16(bmp, image.height);
        put16(bmp, 1);
        put16(bmp, form.bits);
    } else {
        put32(bmp, image.width);
        put32(bmp, static_cast<std::uint32_t>(form.topDown ? -image.height : image.height));
        put16(bmp, 1);
        put16(bmp, form.bits);
        put32(bmp, form.compression);
        put32(bmp, static_cast<std::uint32_t>(stride * image.height));
        put32(bmp, 2835);
        put32(bmp, 2835);
        put32(bmp, static_cast<std::uint32_t>(form.palette.size()));
        put32(bmp, 0);
        const std::size_t headerEnd = 14 + form.infoSize;
        for (std::size_t i = 0; bmp.size() < headerEnd; ++i) {
            if (bitFields && !masksAfterHeader && i < form.masks.size()) {
                put32(bmp, form.masks[i]);
            } else {
                bmp.push_back(0);
            }
        }
        if (masksAfterHeader) {
            for (const std::uint32_t mask : form.masks) put32(bmp, mask);
        }
    }
    for (const Colour& c : form.palette) {
        bmp.insert(bmp.end(), {c[2], c[1], c[0]});
        if (paletteEntry == 4) bmp.push_back(0);
    }
    for (int row = 0; row < image.height; ++row) {
        const int y = form.topDown ? row : image.height - 1 - row;
        Bytes line(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            const Colour c{p[0], p[1], p[2], p[3]};
            if (form.bits <= 8) {
                std::uint32_t index = 0;
                while (index < form.palette.size() && form.palette[index] != c) ++index;
                const int perByte = 8 / form.bits;
                line[x / perByte] |= static_cast<std::uint8_t>(index << (8 - form.bits * (x % perByte + 1)));
            } else if (form.bits == 24) {
                line[x * 3] = c[2];
                line[x * 3 + 1] = c[1];
                line[x * 3 + 2] = c[0];
            } else {
                std::uint32_t value = 0;
                for (std::size_t channel = 0; channel < form.masks.size(); ++channel) {
                    value |= packed(c, form.masks[channel], static_cast<int>(channel));
                }
                for (int i = 0; i < form.bits / 8; ++i) line[x * (form.bits / 8) + i] = std::uint8_t(value >> (8 * i));
            }
        }
        bmp.insert(bmp.end(), line.begin(), line.end());
    }
    return bmp;
}

::testing::AssertionResult samePixels(const RgbaImage& actual, const RgbaImage& expected, int tolerance)
{
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure() << actual.width << " x " << actual.height;
    }
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        if (std::abs(actual.pixels[i] - expected.pixels[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "byte " << i << " is " << int(actual.pixels[i]) << ", expected " << int(expected.pixels[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(BmpDecodingTest, ReadsEveryFormPaintingProgramsWrite)
{
    const RgbaImage opaque = picture(red, blue);
    const struct {
        const char* name;
        Bytes file;
        RgbaImage expected;
        int tolerance = 0;
    } cases[] = {
        {"24 bits, rows bottom up", test::makeBmp(opaque), opaque},
        {"24 bits, rows top down", bmpOf(opaque, {.topDown = true}), opaque},
        {"32 bits, the fourth byte padding", bmpOf(opaque, {.bits = 32, .masks = {0xFF0000, 0xFF00, 0xFF}}), opaque},
        {"32 bits with alpha in the header's bit fields",
         bmpOf(picture(red, halfRed),
               {.infoSize = 124, .bits = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}),
         picture(red, halfRed)},
        // Some writers fill the alpha of an opaque picture with nothing.
        {"32 bits with an alpha mask and no alpha",
         bmpOf(picture({220, 30, 30, 0}, {30, 30, 220, 0}),
               {.infoSize = 108, .bits = 32, .compression = 3, .masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000}}),
         opaque},
        {"16 bits, 5-6-5 bit fields after the header",
         bmpOf(opaque, {.bits = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}}), opaque, 4},
        {"16 bits, 5-5-5", bmpOf(opaque, {.bits = 16, .masks = {0x7C00, 0x03E0, 0x001F}}), opaque, 4},
        {"8-bit palette", bmpOf(opaque, {.bits = 8, .palette = {red, blue}}), opaque},
        {"4-bit palette", bmpOf(opaque, {.bits = 4, .palette = {blue, red}}), opaque},
        {"1-bit palette", bmpOf(opaque, {.bits = 1, .palette = {red, blue}}), opaque},
        {"the OS/2 header", bmpOf(opaque, {.infoSize = 12, .bits = 8, .palette = {red, blue}}), opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(images::pixelSize(c.file), (PixelSize{5, 3}));
        EXPECT_TRUE(samePixels(images::decode(c.file), c.expected, c.tolerance));
        const RgbaImage thumb = images::thumbnail(c.file, 10);
        EXPECT_EQ((PixelSize{thumb.width, thumb.height}), (PixelSize{5, 3}));
    }
}

TEST(BmpDecodingTest, RefusesWhatItDoesNotReadBeforeReadingAPixel)
{
    const RgbaImage opaque = picture(red, blue);
    const Bytes whole = test::makeBmp(opaque);
    Bytes runLength = bmpOf(opaque, {.bits = 8, .palette = {red, blue}});
    runLength[30] = 1;
    Bytes huge = whole;
    // 20,000 × 20,000 pixels in a file of a few bytes.
    for (const std::size_t at : {18, 22}) {
        huge[at] = 0x20;
        huge[at + 1] = 0x4E;
    }
    Bytes large = whole;
    // 10,000 × 10,000 pixels: a size a photo has, over the few pixels the file holds.
    for (const std::size_t at : {18, 22}) {
        large[at] = 0x10;
        large[at + 1] = 0x27;
    }
    Bytes noWidth = whole;
    noWidth[18] = 0;
    const struct {
        const char* name;
        Bytes file;
        bool headersRead;
    } cases[] = {
        {"run-length coded", runLength, false},
        {"over 200 megapixels", huge, false},
        {"100 megapixels over a few pixels", large, true},
        {"no width", noWidth, false},
        {"pixels cut short", Bytes(whole.begin(), whole.end() - 4), true},
        {"only the file header", Bytes(whole.begin(), whole.begin() + 14), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(images::pixelSize(c.file).has_value(), c.headersRead);
        EXPECT_THROW(images::decode(c.file), ImageError);
        EXPECT_THROW(images::thumbnail(c.file, 10), ImageError);
    }
}

} // namespace
} // namespace quendral
