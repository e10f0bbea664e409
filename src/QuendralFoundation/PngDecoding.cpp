/*
 * Turns the inflated rows of a non-interlaced PNG into an 8-bit RGBA image shrunk by a whole
 * factor, holding two rows and one row of sums at a time besides the result. `decodeReduced` pulls
 * each row in file order, undoes its filter against the row before it, has `PngSamples` expand it
 * where its bytes can't be summed as they stand, and adds it to the sums of its blocks. Once a
 * block's rows are in, `putReducedRow` divides the sums into one output row. `hasAlpha` settles
 * the count of bands that all these steps share. A broken row or an unsupported form ends the
 * decoding with an ImageError.
 */
#include "QuendralFoundation/PngDecoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace quendral::png {

namespace {

using photo_structure::PngLayout;

[[noreturn]] void refusePngRows(const std::string& why) { throw ImageError("The image could not be decoded: " + why); }

/// Undoes a row's filter in place, against the row above it (zeros above
/// the first), `bpp` bytes to a pixel (at least one).
void unfilterPngRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* above, std::size_t size,
                    std::size_t bpp)
{
    // Every sum wraps at 256, as the filters are defined. The loops must run forwards, since a
    // byte's left neighbour has to be unfiltered already, and `above` must hold the unfiltered
    // row, not the one read from the file.
    switch (filter) {
    case 0: return;
    case 1:
        // The first pixel has no left neighbour, which counts as zero, so its bytes stand as they
        // are.
        for (std::size_t i = bpp; i < size; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
        return;
    case 2:
        for (std::size_t i = 0; i < size; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        return;
    case 3:
        for (std::size_t i = 0; i < bpp; ++i) row[i] = static_cast<std::uint8_t>(row[i] + (above[i] >> 1));
        for (std::size_t i = bpp; i < size; ++i) {
            // The sum is taken as int before it is halved: 200 and 100 give 150, where an 8-bit
            // sum would have wrapped to 44 and given 22.
            row[i] = static_cast<std::uint8_t>(row[i] + ((row[i - bpp] + above[i]) >> 1));
        }
        return;
    case 4:
        // With left and corner both zero the prediction below always comes out as the byte above,
        // so the first pixel needs no choice.
        for (std::size_t i = 0; i < bpp; ++i) row[i] = static_cast<std::uint8_t>(row[i] + above[i]);
        for (std::size_t i = bpp; i < size; ++i) {
            const int left = row[i - bpp];
            const int up = above[i];
            const int corner = above[i - bpp];
            const int towardsLeft = std::abs(up - corner);
            const int towardsUp = std::abs(left - corner);
            const int towardsCorner = std::abs(left + up - 2 * corner);
            // Picks the neighbour nearest to left + up - corner. Left 100, up 120 and corner 110
            // estimate 110, at distances 10, 10 and 0, so the corner is taken. Ties go to left,
            // then up, then corner; another order would decode other values and carry the error
            // into the bytes that follow.
            const int predicted = towardsLeft <= towardsUp && towardsLeft <= towardsCorner ? left
                                  : towardsUp <= towardsCorner                             ? up
                                                                                           : corner;
            row[i] = static_cast<std::uint8_t>(row[i] + predicted);
        }
        return;
    default: refusePngRows("a row of it names no filter a PNG has.");
    }
}

/// Adds one row of `Bands` samples a pixel, each `SampleBytes` wide and
/// read by its first (high) byte, to the sums of the blocks of `shrink`
/// columns: with alpha, the colour weighted by it, then the alpha.
template <int Bands, bool Alpha, int SampleBytes>
void addPngRow(const std::uint8_t* samples, int width, int shrink, std::uint64_t* sums)
{
    constexpr int pixelBytes = Bands * SampleBytes;
    for (int first = 0; first < width; first += shrink, sums += Bands) {
        // The last block is narrower when `shrink` doesn't divide the width: 10 columns by 4 make
        // blocks of 4, 4 and 2.
        const int end = std::min(width, first + shrink);
        std::array<std::uint64_t, Bands> block{};
        for (const std::uint8_t* pixel = samples + first * pixelBytes; pixel < samples + end * pixelBytes;
             pixel += pixelBytes) {
            if constexpr (Alpha) {
                const unsigned alpha = pixel[(Bands - 1) * SampleBytes];
                // Weighting keeps the hidden colour of transparent pixels from tinting the block.
                // One product is at most 255 * 255 = 65025, but a block's total can outgrow 32
                // bits, hence the 64-bit sums.
                for (int band = 0; band < Bands - 1; ++band) block[band] += pixel[band * SampleBytes] * alpha;
                block[Bands - 1] += alpha;
            } else {
                for (int band = 0; band < Bands; ++band) block[band] += pixel[band * SampleBytes];
            }
        }
        // Added, not assigned: the sums gather over all rows of a block, and the caller clears
        // them between blocks.
        for (int band = 0; band < Bands; ++band) sums[band] += block[band];
    }
}

using AddPngRow = void (*)(const std::uint8_t*, int, int, std::uint64_t*);

/// A grey or colour image's one transparent value, as its reader takes it:
/// a chunk of exactly one grey or one colour.
bool transparentGreyOrColour(const PngLayout& layout)
{
    const std::size_t size = layout.transparency.size();
    return (layout.colourType == 0 && size == 2) || (layout.colourType == 2 && size == 6);
}

/// How the unfiltered rows of a PNG become 8-bit samples: read as they
/// stand (8 or 16 bits, no transparency chunk), or expanded here as its
/// reader expands them (a palette, fewer than 8 bits, one transparent
/// grey or colour).
class PngSamples {
public:
    explicit PngSamples(const PngLayout& layout) : layout_(layout)
    {
        // Refused here because the expansion would otherwise paint every index black.
        if (layout.colourType == 3 && layout.palette.empty()) refusePngRows("its palette is missing.");
        alpha_ = hasAlpha(layout);
        paletteAlpha_ = layout.colourType == 3 && alpha_;
        transparentValue_ = transparencyOf(layout);
        const bool grey = layout.colourType == 0 || layout.colourType == 4;
        bands_ = (grey ? 1 : 3) + (alpha_ ? 1 : 0);
        // Relies on `transparentValue_` being set above. For grey and colour it is present exactly
        // when `hasAlpha` says so, which gives the expansion its extra band to write.
        expanded_ = layout.colourType == 3 || layout.bitDepth < 8 || transparentValue_;
        if (expanded_) buffer_.resize(static_cast<std::size_t>(layout.width) * static_cast<std::size_t>(bands_));
        // Expanded samples are one byte each whatever the file's depth, so two-byte steps are left
        // to 16-bit rows read as they stand.
        add_ = chooseAdd(bands_, expanded_ || layout.bitDepth == 8 ? 1 : 2);
    }

    int bands() const { return bands_; }
    bool alpha() const { return alpha_; }
    AddPngRow add() const { return add_; }

    /// The row's samples, `bands()` to a pixel.
    const std::uint8_t* of(const std::uint8_t* row)
    {
        if (!expanded_) return row;
        if (layout_.colourType == 3) {
            expandPalette(row);
        } else {
            expandGreyOrColour(row);
        }
        // The buffer is overwritten by the next call, so the samples must be used before another
        // row is asked for.
        return buffer_.data();
    }

private:
    /// The one transparent sample value of each channel, at the file's depth.
    static std::optional<std::array<unsigned, 3>> transparencyOf(const PngLayout& layout)
    {
        if (!transparentGreyOrColour(layout)) return std::nullopt;
        std::array<unsigned, 3> value{};
        const unsigned mask = (1u << layout.bitDepth) - 1;
        for (std::size_t at = 0; at < layout.transparency.size() / 2; ++at) {
            // Each value is two bytes, high byte first, cut to the file's depth so that it can
            // equal a sample: at 4 bits, 0x001F becomes 15.
            value[at] = ((unsigned{layout.transparency[2 * at]} << 8) | layout.transparency[2 * at + 1]) & mask;
        }
        return value;
    }

    // The band count alone tells whether there is alpha: 2 and 4 have it, 1 and 3 don't. The
    // table's order must match the index: 4 bands of 2 bytes give 1 * 4 + 3 = 7, the last entry.
    static AddPngRow chooseAdd(int bands, int sampleBytes)
    {
        static constexpr std::array<AddPngRow, 8> adds = {
            &addPngRow<1, false, 1>, &addPngRow<2, true, 1>, &addPngRow<3, false, 1>, &addPngRow<4, true, 1>,
            &addPngRow<1, false, 2>, &addPngRow<2, true, 2>, &addPngRow<3, false, 2>, &addPngRow<4, true, 2>};
        return adds[static_cast<std::size_t>((sampleBytes - 1) * 4 + bands - 1)];
    }

    /// The `x`-th sample of a row of samples under 8 bits, at its depth.
    unsigned packedSample(const std::uint8_t* row, std::uint32_t x) const
    {
        const unsigned depth = static_cast<unsigned>(layout_.bitDepth);
        const std::uint32_t bit = x * depth;
        // Samples are packed from the high bits down, and depths of 1, 2 and 4 never straddle a
        // byte. At depth 2, sample 5 starts at bit 10: byte 1, shifted right by 8 - 2 - 2 = 4.
        return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
    }

    void expandPalette(const std::uint8_t* row)
    {
        const Bytes& palette = layout_.palette;
        const Bytes& alpha = layout_.transparency;
        const std::size_t entries = palette.size() / 3;
        std::uint8_t* out = buffer_.data();
        for (std::uint32_t x = 0; x < layout_.width; ++x, out += bands_) {
            const unsigned index = layout_.bitDepth == 8 ? row[x] : packedSample(row, x);
            // An index past the palette is black, as its reader makes it.
            for (int band = 0; band < 3; ++band) {
                out[band] = index < entries ? palette[index * 3 + static_cast<std::size_t>(band)] : 0;
            }
            // Entries the transparency data doesn't reach are opaque, and so is an index past the
            // palette.
            if (paletteAlpha_) out[3] = index < alpha.size() ? alpha[index] : 255;
        }
    }

    void expandGreyOrColour(const std::uint8_t* row)
    {
        const int colours = layout_.colourType == 0 ? 1 : 3;
        const int sampleBytes = layout_.bitDepth == 16 ? 2 : 1;
        // Stretches the depth to the full 0 to 255 without remainder: at 2 bits the scale is 85,
        // so 3 becomes 255.
        const unsigned scale = layout_.bitDepth < 8 ? 255u / ((1u << layout_.bitDepth) - 1) : 1;
        std::uint8_t* out = buffer_.data();
        for (std::uint32_t x = 0; x < layout_.width; ++x, out += bands_) {
            bool transparent = transparentValue_.has_value();
            for (int band = 0; band < colours; ++band) {
                unsigned value = 0;
                if (layout_.bitDepth < 8) {
                    value = packedSample(row, x);
                } else {
                    const std::uint8_t* sample = row + (static_cast<std::size_t>(x) * colours + band) * sampleBytes;
                    value = sampleBytes == 2 ? (unsigned{sample[0]} << 8) | sample[1] : sample[0];
                }
                // Compared at the file's depth, before 16 bits are cut to 8; otherwise near
                // colours sharing a high byte would turn transparent too. Every channel must
                // match.
                transparent = transparent && value == (*transparentValue_)[static_cast<std::size_t>(band)];
                out[band] = static_cast<std::uint8_t>(layout_.bitDepth < 8 ? value * scale
                                                                           : value >> (8 * (sampleBytes - 1)));
            }
            if (transparentValue_) out[colours] = transparent ? 0 : 255;
        }
    }

    // Held by reference, so the layout must outlive this object.
    const PngLayout& layout_;
    int bands_ = 0;
    bool alpha_ = false;
    bool expanded_ = false;
    bool paletteAlpha_ = false;
    std::optional<std::array<unsigned, 3>> transparentValue_;
    std::vector<std::uint8_t> buffer_;
    AddPngRow add_ = nullptr;
};

/// Reads exactly one row, its filter byte first.
void readPngRow(photo_structure::PngWithStoredRows& rows, std::uint8_t* into, std::size_t size)
{
    for (std::size_t taken = 0; taken < size;) {
        // One call may give fewer bytes than asked, so the row is gathered until full; 0 means
        // that no rows are left.
        const std::size_t got = rows.readRows(into + taken, size - taken);
        if (got == 0) refusePngRows("its data ends before its last row.");
        taken += got;
    }
}

/// One output row from the sums of a row of blocks, `rowsInBlock` rows high.
void putReducedRow(const std::vector<std::uint64_t>& sums, const PngSamples& samples, const PngLayout& layout,
                   int shrink, int rowsInBlock, std::uint8_t* out)
{
    const int bands = samples.bands();
    const int width = static_cast<int>(layout.width);
    for (int first = 0, column = 0; first < width; first += shrink, ++column, out += 4) {
        // The pixels really in the block, which is smaller at the right and bottom edges, and
        // never zero.
        const std::uint64_t count = static_cast<std::uint64_t>(std::min(shrink, width - first)) *
                                    static_cast<std::uint64_t>(rowsInBlock);
        const std::uint64_t* sum = sums.data() + static_cast<std::size_t>(column) * bands;
        const int colours = samples.alpha() ? bands - 1 : bands;
        // Colour weighted by alpha is divided by the alpha it was weighted
        // with: a block that is all transparent has none, and is black.
        const std::uint64_t weight = samples.alpha() ? sum[bands - 1] : count;
        std::array<std::uint8_t, 3> colour{};
        for (int band = 0; band < colours; ++band) {
            // Half the divisor is added to round to nearest. A pixel of 200 at alpha 255 beside a
            // fully transparent one sums to 51000 over a weight of 255, giving 200 rather than
            // 100.
            colour[static_cast<std::size_t>(band)] = weight == 0
                                                         ? 0
                                                         : static_cast<std::uint8_t>((sum[band] + weight / 2) / weight);
        }
        if (colours == 1) colour = {colour[0], colour[0], colour[0]};
        out[0] = colour[0];
        out[1] = colour[1];
        out[2] = colour[2];
        // Alpha is averaged over all pixels, transparent ones included: 255 and 0 give (255 + 1) /
        // 2 = 128.
        out[3] = samples.alpha() ? static_cast<std::uint8_t>((sum[bands - 1] + count / 2) / count) : 255;
    }
}

} // namespace

// `PngSamples` sizes its bands by this answer, so it must agree with what the expansions write.
bool hasAlpha(const PngLayout& layout)
{
    switch (layout.colourType) {
    case 4:
    case 6: return true;
    // Alpha for more entries than the palette has is no transparency, as its reader leaves it out.
    case 3: return !layout.transparency.empty() && layout.transparency.size() <= layout.palette.size() / 3;
    default: return transparentGreyOrColour(layout);
    }
}

RgbaImage decodeReduced(photo_structure::PngWithStoredRows& rows, const PngLayout& layout, int shrink)
{
    // Comes before the size is narrowed to int and before anything is allocated from it.
    if (layout.interlaced || !images::isReadablePhotoSize(layout.width, layout.height)) {
        refusePngRows("it is not in a form that can be read here.");
    }
    const int width = static_cast<int>(layout.width);
    const int height = static_cast<int>(layout.height);
    // A factor below 1 means no shrinking, and one past the longer side gives a single pixel: 300
    // by 200 at 1000 is taken as 300.
    shrink = std::clamp(shrink, 1, std::max(width, height));
    PngSamples samples(layout);
    const std::size_t bitsPerPixel = static_cast<std::size_t>(layout.bitDepth) * layout.channels;
    // Rows end on a whole byte: 10 pixels of 1 bit take 2 bytes.
    const std::size_t rowSize = (static_cast<std::size_t>(layout.width) * bitsPerPixel + 7) / 8;
    // Filters work on bytes, so pixels smaller than a byte take the byte before as their left
    // neighbour.
    const std::size_t bpp = std::max<std::size_t>(1, bitsPerPixel / 8);
    std::vector<std::uint8_t> row(rowSize + 1);
    // Starts as zeros, which is what the first row's filter expects above it. Both rows keep a
    // place for the filter byte in front.
    std::vector<std::uint8_t> above(rowSize + 1);

    RgbaImage image;
    image.width = (width + shrink - 1) / shrink;
    image.height = (height + shrink - 1) / shrink;
    image.pixels.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(samples.bands()));
    for (int outY = 0; outY < image.height; ++outY) {
        std::fill(sums.begin(), sums.end(), 0);
        const int lastY = std::min(height, (outY + 1) * shrink);
        for (int y = outY * shrink; y < lastY; ++y) {
            readPngRow(rows, row.data(), row.size());
            unfilterPngRow(row[0], row.data() + 1, above.data() + 1, rowSize, bpp);
            samples.add()(samples.of(row.data() + 1), width, shrink, sums.data());
            // The unfiltered row becomes the one above without a copy. Expansion writes to its own
            // buffer, so the bytes kept here are still the file's own, as the next filter needs.
            row.swap(above);
        }
        putReducedRow(sums, samples, layout, shrink, lastY - outY * shrink,
                      image.pixels.data() + static_cast<std::size_t>(outY) * image.width * 4);
    }
    return image;
}

} // namespace quendral::png
