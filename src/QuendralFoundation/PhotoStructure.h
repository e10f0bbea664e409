#pragma once
// What a photo file's own structure claims, checked before a reader spends on
// it: a PNG's pixel data no longer than its rows take and its text within a
// small budget, a JPEG's data reaching its end, a WebP's kind of coding. The
// walks read the file in order, from memory or from disk, and ask
// `cancelled` as they go, so that a Stop ends them at once whatever the file.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "QuendralFoundation/Bytes.h"
#include "QuendralFoundation/ImageTypes.h"

namespace quendral::photo_structure {

/// A photo's bytes read in order, from memory or from a file read in
/// blocks: a file of a million tiny chunks is skipped through in memory,
/// never a seek per chunk.
class ByteStream {
public:
    explicit ByteStream(const Bytes& data);
    explicit ByteStream(const std::filesystem::path& file);
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    /// Up to `count` bytes into `into`; fewer only at the end.
    std::size_t read(std::uint8_t* into, std::size_t count);
    /// Skips up to `count` bytes; fewer only at the end.
    std::uint64_t skip(std::uint64_t count);
    /// Back to the first byte.
    void rewind();
    /// False when the file could not be opened.
    bool opened() const { return memory_ || file_.is_open(); }

private:
    bool refill();

    const Bytes* memory_ = nullptr;
    std::size_t at_ = 0;
    std::ifstream file_;
    /// The file's block in memory, and where in the file it begins.
    std::vector<std::uint8_t> block_;
    std::size_t blockSize_ = 0;
    std::uint64_t blockAt_ = 0;
    std::uint64_t fileSize_ = 0;
};

/// The refusal of a header whose size no photo has.
ImageError overPhotoLimit(std::int64_t width, std::int64_t height);

/// Called as the walks go; throws CancellationError once the work is no longer wanted.
using CancellationCheck = std::function<void()>;

struct PngLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 0;
    int channels = 0;
    bool interlaced = false;
    int colourType = 0;
    /// The palette's red, green and blue bytes, entry by entry, as the file
    /// holds them before its image data.
    Bytes palette;
    /// The transparency chunk's data as it stands (alpha by palette entry,
    /// or the one transparent grey or colour); empty without one, or when
    /// its checksum is not its own, as its reader then leaves it out.
    Bytes transparency;
};

/// The most bytes a PNG's rows may inflate to, filter bytes included: what
/// a 48-megapixel photo takes at 16 bits a sample with alpha, with room to
/// spare. Streams longer than that cost their inflater more than a second
/// however the rows are scaled, so a file whose header claims more is
/// refused from its header, on every road.
inline constexpr std::uint64_t pngMostRowsBytes = std::uint64_t{400'000'000};

/// The most a photo's text, profile and other compressed side data may
/// inflate to, all chunks together: XMP and a colour profile take well under
/// it, while a few kilobytes of compressed text can claim gigabytes.
inline constexpr std::uint64_t pngAncillaryBudgetBytes = 4u << 20;

/// What every chunk costs beyond the data it holds, against the budget of
/// its kind (the image data's bound, the side data's budget): however
/// little it holds, a chunk costs its reader a step.
inline constexpr std::uint64_t pngChunkCostBytes = 64;

/// The most compressed image data a PNG of `layout` may hold, chunk costs
/// included: zlib's documented worst case for its rows, and a little more.
std::uint64_t pngImageDataBound(const PngLayout& layout);

/// Walks every chunk of a PNG: the header within the photo limit, the image
/// data inflating to no more than its rows take (and to all of them), the
/// compressed side data within `pngAncillaryBudgetBytes`, each chunk at its
/// cost; with `inflateRows`, the stream closed after the last row. Throws ImageError
/// for a file that breaks one of them. Without `inflateRows` the image data
/// is only measured, not inflated: what a header read needs, and a read
/// through `PngWithStoredRows`, which checks the rows as it inflates them.
PngLayout checkPng(ByteStream& stream, const CancellationCheck& check, bool inflateRows = true);

/// A non-interlaced PNG told again for its reader: every chunk as it stands,
/// but its image data inflated here, once, as it is read, and handed on in
/// stored (uncompressed) blocks, so that the reader only copies its rows
/// instead of inflating them a second time. Data that runs past the rows is
/// refused at its first byte past them, data that ends before the last row
/// or a stream that gives every row but never reaches its end when the
/// image data ends, an image data chunk whose checksum is not its own at
/// its end: in every case before the reader is handed the last rows; a file
/// with no image data is refused at its end, and the telling ends with the
/// end chunk, as its reader does. Memory stays at a block or two whatever
/// the photo's size.
/// For a file `checkPng` walked with `layout`, without inflating its rows.
class PngWithStoredRows {
public:
    PngWithStoredRows(std::unique_ptr<ByteStream> stream, const PngLayout& layout, CancellationCheck check);
    PngWithStoredRows(const PngWithStoredRows&) = delete;
    PngWithStoredRows& operator=(const PngWithStoredRows&) = delete;
    ~PngWithStoredRows();

    /// Up to `count` bytes of the file as told again, at least one until
    /// its end; 0 at the end. Throws ImageError for a file whose image data
    /// breaks its rows, CancellationError once `check` does.
    std::size_t read(std::uint8_t* into, std::size_t count);
    /// How many bytes were handed on since the start.
    std::uint64_t position() const;
    /// Moves to `position`, telling again from the first byte to move back,
    /// as a reader that reads the header twice asks (a refusal stands);
    /// false past the end.
    bool moveTo(std::uint64_t position);
    /// Up to `count` bytes of the rows themselves, inflated and checked as
    /// `read` checks them, filter bytes included: for a reader of its own
    /// that takes the rows in place of the file told again (no byte of it
    /// is handed on to `read`); 0 once every row was given, and the image
    /// data after the stream's end checked as `read` checks it. The chunks
    /// before the image data are passed over: `checkPng` took what they say.
    std::size_t readRows(std::uint8_t* into, std::size_t count);
    /// Reads on past what was handed on to the end of the image data, so
    /// that a reader that stopped short of the last rows (a scaling that
    /// needs none of them) gets the verdict every road gets; throws as
    /// `read` does.
    void checkEveryRow();
    /// Whether a read threw ImageError or CancellationError; its reader may
    /// have gone on without the rows it was refused.
    bool refused() const;
    /// Throws that error again.
    void throwIfRefused() const;

private:
    void restart();

    struct State;
    std::unique_ptr<State> state_;
};

/// What a JPEG carries that its reader warns of and every viewer shows
/// through.
struct JpegOddities {
    bool strayBytesBeforeAMarker = false;
    bool unknownJfifVersion = false;
    bool any() const { return strayBytesBeforeAMarker || unknownJfifVersion; }
};

/// Walks a JPEG's segments and scans to its end marker: a file whose data
/// stops before it (a download cut short, a copy less its last bytes) is
/// refused, while stray bytes between segments, which every reader skips, are
/// only noted. Throws ImageError.
JpegOddities checkJpeg(ByteStream& stream, const CancellationCheck& check);

enum class WebpCoding { lossy, lossyWithAlpha, lossless, animated };

/// How a WebP's first picture is coded, from its chunk headers; throws
/// ImageError when the file holds no picture.
WebpCoding webpCoding(ByteStream& stream);

/// How a HEIC's pictures are coded, from the decoder settings its header
/// gives each (the most any of them takes): what its decode holds per pixel.
struct HeicCoding {
    /// Chroma samples for every four pixels in each of the two chroma
    /// planes: 0 (grey), 1 (4:2:0), 2 (4:2:2) or 4 (4:4:4).
    int chromaQuarters = 4;
    /// Bits a sample, 8 to 16.
    int bitDepth = 16;

    friend bool operator==(const HeicCoding&, const HeicCoding&) = default;
};

/// The coding of a HEIC's pictures, from the HEVC settings among its item
/// properties; the costliest coding there is when its header names none
/// that can be read (another codec, a damaged or outsized header).
HeicCoding heicCoding(ByteStream& stream);

} // namespace quendral::photo_structure
