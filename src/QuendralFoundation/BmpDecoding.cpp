#include "QuendralFoundation/BmpDecoding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace quendral::bmp {

namespace {

constexpr std::size_t bmpFileHeaderSize = 14;

enum BmpCompression : std::uint32_t { bmpRgb = 0, bmpBitFields = 3, bmpAlphaBitFields = 6 };

std::uint16_t bmpU16(const Bytes& data, std::size_t at)
{
    return static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
}

std::uint32_t bmpU32(const Bytes& data, std::size_t at)
{
    return static_cast<std::uint32_t>(data[at]) | (static_cast<std::uint32_t>(data[at + 1]) << 8) |
           (static_cast<std::uint32_t>(data[at + 2]) << 16) | (static_cast<std::uint32_t>(data[at + 3]) << 24);
}

/// One colour's bits in a 16- or 32-bit pixel, scaled to 8 bits.
struct BmpChannel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint64_t maximum = 0;

    BmpChannel() = default;
    explicit BmpChannel(std::uint32_t bits) : mask(bits)
    {
        if (mask == 0) return;
        shift = std::countr_zero(mask);
        maximum = (std::uint64_t{1} << std::bit_width(mask >> shift)) - 1;
    }
    bool present() const { return mask != 0; }
    std::uint8_t of(std::uint32_t pixel) const
    {
        if (mask == 0) return 0;
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((value * 255 + maximum / 2) / maximum);
    }
};

struct BmpLayout {
    int width = 0;
    int height = 0;
    bool bottomUp = true;
    int bitsPerPixel = 0;
    std::size_t pixelOffset = 0;
    std::size_t paletteOffset = 0;
    std::size_t paletteEntrySize = 4;
    std::size_t paletteCount = 0;
    std::array<BmpChannel, 4> channels{}; ///< red, green, blue, alpha
};

/// The layout the headers describe, checked against the file's length but
/// not against its pixels; none for anything this reader does not read.
std::optional<BmpLayout> bmpLayout(const Bytes& data)
{
    if (data.size() < bmpFileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M') return std::nullopt;
    BmpLayout layout;
    layout.pixelOffset = bmpU32(data, 10);
    const std::uint32_t infoSize = bmpU32(data, 14);
    static constexpr std::array<std::uint32_t, 6> infoSizes = {12, 40, 52, 56, 108, 124};
    if (std::find(infoSizes.begin(), infoSizes.end(), infoSize) == infoSizes.end() ||
        data.size() < bmpFileHeaderSize + infoSize) {
        return std::nullopt;
    }
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t compression = bmpRgb;
    std::uint32_t coloursUsed = 0;
    std::uint16_t planes = 0;
    if (infoSize == 12) {
        // The OS/2 form: 16-bit sides, three-byte palette entries.
        width = bmpU16(data, 18);
        height = bmpU16(data, 20);
        planes = bmpU16(data, 22);
        layout.bitsPerPixel = bmpU16(data, 24);
        layout.paletteEntrySize = 3;
    } else {
        width = static_cast<std::int32_t>(bmpU32(data, 18));
        height = static_cast<std::int32_t>(bmpU32(data, 22));
        planes = bmpU16(data, 26);
        layout.bitsPerPixel = bmpU16(data, 28);
        compression = bmpU32(data, 30);
        coloursUsed = bmpU32(data, 46);
    }
    layout.bottomUp = height > 0;
    height = height < 0 ? -height : height;
    if (planes != 1 || width < 1 || height < 1 || !images::isReadablePhotoSize(width, height)) return std::nullopt;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);

    const int bits = layout.bitsPerPixel;
    if (compression == bmpRgb) {
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return std::nullopt;
        if (bits == 16) layout.channels = {BmpChannel(0x7C00), BmpChannel(0x03E0), BmpChannel(0x001F), BmpChannel()};
        if (bits == 32) {
            // The fourth byte is padding here, whatever it holds.
            layout.channels = {BmpChannel(0xFF0000), BmpChannel(0xFF00), BmpChannel(0xFF), BmpChannel()};
        }
    } else if (compression == bmpBitFields || compression == bmpAlphaBitFields) {
        if (bits != 16 && bits != 32) return std::nullopt;
        // The masks follow a 40-byte header; the later headers hold them.
        const std::size_t masksAt = bmpFileHeaderSize + 40;
        const std::size_t maskCount = infoSize == 40 ? (compression == bmpAlphaBitFields ? 4 : 3)
                                                     : (infoSize >= 56 ? 4 : 3);
        if (data.size() < masksAt + maskCount * 4) return std::nullopt;
        for (std::size_t i = 0; i < maskCount; ++i) layout.channels[i] = BmpChannel(bmpU32(data, masksAt + i * 4));
        if (!layout.channels[0].present() && !layout.channels[1].present() && !layout.channels[2].present()) {
            return std::nullopt;
        }
    } else {
        // Run-length coded, or a JPEG or PNG inside.
        return std::nullopt;
    }

    if (bits <= 8) {
        layout.paletteOffset = bmpFileHeaderSize + infoSize;
        const std::size_t most = std::size_t{1} << bits;
        layout.paletteCount = coloursUsed > 0 && coloursUsed < most ? coloursUsed : most;
        // Writers that name fewer entries than they hold, or more than fit,
        // are read by what lies before the pixels.
        const std::size_t paletteEnd = std::min<std::size_t>(layout.pixelOffset, data.size());
        const std::size_t room = paletteEnd > layout.paletteOffset ? paletteEnd - layout.paletteOffset : 0;
        layout.paletteCount = std::min(layout.paletteCount, room / layout.paletteEntrySize);
    }
    return layout;
}

/// A column read, where it lies in a row and which pixel of the result it
/// adds to.
struct BmpColumn {
    std::uint32_t byte = 0;
    std::uint32_t shift = 0;
    std::uint32_t sum = 0;
};

/// The columns read, worked out once for every row: each block of `shrink`
/// columns from its own first column, every `step`-th. A block starts inside
/// the picture, so each one, the narrower last block too, holds a sample;
/// counted from the picture's first column instead, a last block narrower
/// than `step` held none, and its mean divided by zero.
std::vector<BmpColumn> bmpSampledColumns(const BmpLayout& layout, int shrink, int step)
{
    const int bits = layout.bitsPerPixel;
    std::vector<BmpColumn> columns;
    for (int first = 0, block = 0; first < layout.width; first += shrink, ++block) {
        const int end = std::min(layout.width, first + shrink);
        for (int x = first; x < end; x += step) {
            const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
            columns.push_back({static_cast<std::uint32_t>(bit / 8),
                               bits <= 8 ? static_cast<std::uint32_t>(8 - bits - bit % 8) : 0,
                               static_cast<std::uint32_t>(block) * 5});
        }
    }
    return columns;
}

using BmpPalette = std::array<std::array<std::uint8_t, 4>, 256>;

/// The palette as RGBA, opaque black past the entries the file holds; all
/// zero for pictures without one.
BmpPalette bmpPalette(const Bytes& data, const BmpLayout& layout)
{
    BmpPalette palette{};
    for (std::size_t index = 0; layout.bitsPerPixel <= 8 && index < palette.size(); ++index) {
        palette[index] = {0, 0, 0, 255};
        if (index >= layout.paletteCount) continue;
        const std::uint8_t* entry = data.data() + layout.paletteOffset + index * layout.paletteEntrySize;
        palette[index] = {entry[2], entry[1], entry[0], 255};
    }
    return palette;
}

} // namespace

std::optional<PixelSize> pixelSize(const Bytes& data)
{
    const auto layout = bmpLayout(data);
    if (!layout) return std::nullopt;
    return PixelSize{layout->width, layout->height};
}

RgbaImage decode(const Bytes& data, int shrink, const std::function<void()>& checkCancelled)
{
    const auto layout = bmpLayout(data);
    if (!layout) throw ImageError("The BMP file is not in a form that can be read.");
    const std::uint64_t stride = (static_cast<std::uint64_t>(layout->width) * layout->bitsPerPixel + 31) / 32 * 4;
    if (layout->pixelOffset > data.size() ||
        (data.size() - layout->pixelOffset) / stride < static_cast<std::uint64_t>(layout->height)) {
        throw ImageError("The BMP file holds fewer pixels than it says.");
    }
    shrink = std::clamp(shrink, 1, std::max(layout->width, layout->height));
    // Each pixel of a reduced picture is the mean of its block, read from at
    // most three to five rows and columns of it: a scan of 14,000 pixels a
    // side becomes a thumbnail without its full size ever being held or read.
    const int step = std::max(1, shrink / 3);
    RgbaImage image;
    image.width = (layout->width + shrink - 1) / shrink;
    image.height = (layout->height + shrink - 1) / shrink;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    const auto& [red, green, blue, alpha] = layout->channels;
    const int bits = layout->bitsPerPixel;
    bool anyAlpha = false;
    const std::vector<BmpColumn> columns = bmpSampledColumns(*layout, shrink, step);
    const BmpPalette palette = bmpPalette(data, *layout);
    const std::uint32_t indexMask = bits <= 8 ? (1U << bits) - 1 : 0;
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(image.width) * 5);
    const auto add = [&](std::uint32_t* sum, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        sum[0] += r;
        sum[1] += g;
        sum[2] += b;
        sum[3] += a;
        ++sum[4];
    };
    for (int outY = 0; outY < image.height; ++outY) {
        std::fill(sums.begin(), sums.end(), 0);
        // Rows as columns: from the block's own first row, which lies inside
        // the picture, so every block's count below is at least one.
        const int lastY = std::min(layout->height, (outY + 1) * shrink);
        for (int y = outY * shrink; y < lastY; y += step) {
            const int storedRow = layout->bottomUp ? layout->height - 1 - y : y;
            const std::uint8_t* row = data.data() + layout->pixelOffset + static_cast<std::size_t>(storedRow) * stride;
            if (bits <= 8) {
                for (const BmpColumn& column : columns) {
                    const auto& colour = palette[(row[column.byte] >> column.shift) & indexMask];
                    add(&sums[column.sum], colour[0], colour[1], colour[2], colour[3]);
                }
            } else if (bits == 24) {
                for (const BmpColumn& column : columns) {
                    const std::uint8_t* pixel = row + column.byte;
                    add(&sums[column.sum], pixel[2], pixel[1], pixel[0], 255);
                }
            } else {
                for (const BmpColumn& column : columns) {
                    const std::uint8_t* at = row + column.byte;
                    const std::uint32_t pixel = bits == 16
                                                    ? static_cast<std::uint32_t>(at[0] | (at[1] << 8))
                                                    : static_cast<std::uint32_t>(at[0]) | (at[1] << 8) | (at[2] << 16) |
                                                          (static_cast<std::uint32_t>(at[3]) << 24);
                    const std::uint8_t a = alpha.present() ? alpha.of(pixel) : 255;
                    anyAlpha = anyAlpha || (alpha.present() && a != 0);
                    add(&sums[column.sum], red.of(pixel), green.of(pixel), blue.of(pixel), a);
                }
            }
        }
        std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(outY) * image.width * 4;
        for (int outX = 0; outX < image.width; ++outX, out += 4) {
            const std::uint32_t* sum = &sums[static_cast<std::size_t>(outX) * 5];
            for (int c = 0; c < 4; ++c) out[c] = static_cast<std::uint8_t>((sum[c] + sum[4] / 2) / sum[4]);
        }
        if (checkCancelled) checkCancelled();
    }
    // Writers that fill an alpha mask with nothing mean an opaque picture.
    if (alpha.present() && bits > 8 && !anyAlpha) {
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
    }
    return image;
}

} // namespace quendral::bmp
