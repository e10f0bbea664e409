#include "QuendralFoundation/PhotoStructure.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/PhotoReadProbe.h"

namespace quendral::photo_structure {

ImageError overPhotoLimit(std::int64_t width, std::int64_t height)
{
    return ImageError("The image could not be decoded: it claims " + std::to_string(width) + " × " +
                      std::to_string(height) + " pixels, more than any photo the app reads.");
}

ByteStream::ByteStream(const Bytes& data) : memory_(&data) {}

ByteStream::ByteStream(const std::filesystem::path& file) : file_(file, std::ios::binary)
{
    if (!file_) return;
    file_.seekg(0, std::ios::end);
    fileSize_ = static_cast<std::uint64_t>(std::max<std::streamoff>(file_.tellg(), 0));
    file_.seekg(0);
    block_.resize(64 * 1024);
}

/// The next block of the file after the one in memory; false at its end.
bool ByteStream::refill()
{
    blockAt_ += blockSize_;
    at_ = 0;
    blockSize_ = 0;
    if (!file_ || blockAt_ >= fileSize_) return false;
    file_.seekg(static_cast<std::streamoff>(blockAt_));
    file_.read(reinterpret_cast<char*>(block_.data()), static_cast<std::streamsize>(block_.size()));
    blockSize_ = static_cast<std::size_t>(std::max<std::streamsize>(file_.gcount(), 0));
    file_.clear();
    return blockSize_ > 0;
}

std::size_t ByteStream::read(std::uint8_t* into, std::size_t count)
{
    if (memory_) {
        const std::size_t taken = std::min(count, memory_->size() - at_);
        // An empty buffer has no data pointer, nor does an empty destination,
        // and memcpy takes none, even for no bytes.
        if (taken > 0) std::memcpy(into, memory_->data() + at_, taken);
        at_ += taken;
        return taken;
    }
    std::size_t taken = 0;
    while (taken < count) {
        if (at_ == blockSize_ && !refill()) break;
        const std::size_t piece = std::min(count - taken, blockSize_ - at_);
        std::memcpy(into + taken, block_.data() + at_, piece);
        at_ += piece;
        taken += piece;
    }
    return taken;
}

std::uint64_t ByteStream::skip(std::uint64_t count)
{
    if (memory_) {
        const std::uint64_t taken = std::min<std::uint64_t>(count, memory_->size() - at_);
        at_ += static_cast<std::size_t>(taken);
        return taken;
    }
    const std::uint64_t here = blockAt_ + at_;
    const std::uint64_t taken = std::min<std::uint64_t>(count, fileSize_ > here ? fileSize_ - here : 0);
    if (taken <= blockSize_ - at_) {
        at_ += static_cast<std::size_t>(taken);
    } else {
        // Past the block: the next read starts a block where the skip ends.
        blockAt_ = here + taken;
        blockSize_ = 0;
        at_ = 0;
    }
    return taken;
}

void ByteStream::rewind()
{
    if (memory_) {
        at_ = 0;
        return;
    }
    blockAt_ = 0;
    blockSize_ = 0;
    at_ = 0;
}

namespace {

constexpr std::size_t structureBlockSize = 64 * 1024;

[[noreturn]] void refuse(const std::string& why) { throw ImageError("The image could not be decoded: " + why); }

[[noreturn]] void refuseShort() { refuse("its data ends before its last row."); }

[[noreturn]] void refuseUnended() { refuse("its compressed data never reaches its end."); }

std::uint32_t bigEndian32(const std::uint8_t* at)
{
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

std::uint32_t littleEndian32(const std::uint8_t* at)
{
    return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
           (std::uint32_t{at[3]} << 24);
}

void readExactly(ByteStream& stream, std::uint8_t* into, std::size_t count)
{
    if (stream.read(into, count) != count) refuseShort();
}

void skipExactly(ByteStream& stream, std::uint64_t count)
{
    if (stream.skip(count) != count) refuseShort();
}

/// One zlib stream inflated into a scratch buffer: only the count of what it
/// gives is kept.
class CountingInflater {
public:
    CountingInflater()
    {
        if (inflateInit(&stream_) != Z_OK) throw ImageError("The image could not be decoded: no memory to check it.");
    }
    CountingInflater(const CountingInflater&) = delete;
    CountingInflater& operator=(const CountingInflater&) = delete;
    ~CountingInflater() { inflateEnd(&stream_); }

    /// Feeds `input`, stopping once more than `limit` bytes came out in all;
    /// false then. Throws ImageError for data that is no zlib stream.
    bool feed(const std::uint8_t* input, std::size_t size, std::uint64_t limit, const CancellationCheck& check)
    {
        stream_.next_in = const_cast<Bytef*>(input);
        stream_.avail_in = static_cast<uInt>(size);
        while (!ended_ && (stream_.avail_in > 0 || stream_.avail_out == 0)) {
            stream_.next_out = scratch_.data();
            stream_.avail_out = static_cast<uInt>(scratch_.size());
            const int status = inflate(&stream_, Z_NO_FLUSH);
            const std::size_t made = scratch_.size() - stream_.avail_out;
            produced_ += made;
            photo_read_probe::tell(photo_read_probe::Event::inflated, made);
            if (produced_ > limit) return false;
            if (status == Z_STREAM_END) {
                ended_ = true;
            } else if (status == Z_BUF_ERROR) {
                break;
            } else if (status != Z_OK) {
                refuse("its compressed data is damaged.");
            }
            if (check) check();
        }
        return true;
    }
    std::uint64_t produced() const { return produced_; }
    bool ended() const { return ended_; }

private:
    z_stream stream_{};
    std::array<std::uint8_t, structureBlockSize> scratch_{};
    std::uint64_t produced_ = 0;
    bool ended_ = false;
};

int pngChannels(int colourType, int bitDepth)
{
    const auto depthIn = [&](std::initializer_list<int> depths) {
        return std::find(depths.begin(), depths.end(), bitDepth) != depths.end();
    };
    switch (colourType) {
    case 0: return depthIn({1, 2, 4, 8, 16}) ? 1 : 0;
    case 2: return depthIn({8, 16}) ? 3 : 0;
    case 3: return depthIn({1, 2, 4, 8}) ? 1 : 0;
    case 4: return depthIn({8, 16}) ? 2 : 0;
    case 6: return depthIn({8, 16}) ? 4 : 0;
    default: return 0;
    }
}

} // namespace

std::uint64_t pngRowsBytes(const PngLayout& layout)
{
    const std::uint64_t bitsPerPixel = static_cast<std::uint64_t>(layout.bitDepth) * layout.channels;
    const auto rows = [&](std::uint64_t width, std::uint64_t height) -> std::uint64_t {
        if (width == 0 || height == 0) return 0;
        return height * (1 + (width * bitsPerPixel + 7) / 8);
    };
    if (!layout.interlaced) return rows(layout.width, layout.height);
    static constexpr std::array<std::array<int, 4>, 7> passes = {
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    std::uint64_t total = 0;
    for (const auto& [x0, y0, dx, dy] : passes) {
        const std::uint64_t width = layout.width > static_cast<std::uint32_t>(x0) ? (layout.width - x0 + dx - 1) / dx
                                                                                  : 0;
        const std::uint64_t height = layout.height > static_cast<std::uint32_t>(y0) ? (layout.height - y0 + dy - 1) / dy
                                                                                    : 0;
        total += rows(width, height);
    }
    return total;
}

namespace {

/// What one piece of side data adds to the budget: its text as stored, or
/// what its compressed part inflates to.
std::uint64_t pngAncillaryCost(const char* type, const Bytes& data, std::uint64_t room, const CancellationCheck& check)
{
    std::size_t compressedAt = 0;
    const auto nul = std::find(data.begin(), data.end(), std::uint8_t{0});
    const std::size_t afterName = nul == data.end() ? data.size() : static_cast<std::size_t>(nul - data.begin()) + 1;
    if (std::strcmp(type, "zTXt") == 0 || std::strcmp(type, "iCCP") == 0) {
        compressedAt = afterName + 1; // the method byte
    } else if (std::strcmp(type, "iTXt") == 0) {
        if (afterName + 2 > data.size() || data[afterName] == 0) return data.size();
        // Flag and method, then the language tag and the translated keyword.
        std::size_t at = afterName + 2;
        for (int field = 0; field < 2 && at <= data.size(); ++field) {
            const auto end = std::find(data.begin() + static_cast<std::ptrdiff_t>(at), data.end(), std::uint8_t{0});
            at = static_cast<std::size_t>(end - data.begin()) + 1;
        }
        compressedAt = at;
    } else {
        return data.size();
    }
    if (compressedAt >= data.size()) return data.size();
    CountingInflater inflater;
    if (!inflater.feed(data.data() + compressedAt, data.size() - compressedAt, room, check)) return room + 1;
    return std::max<std::uint64_t>(data.size(), inflater.produced());
}

bool isPngAncillaryData(const char* type)
{
    static constexpr std::array<const char*, 5> counted = {"tEXt", "zTXt", "iTXt", "iCCP", "eXIf"};
    return std::any_of(counted.begin(), counted.end(), [&](const char* name) { return std::strcmp(name, type) == 0; });
}

/// The chunk's checksum over its type and data.
std::uint32_t pngChunkChecksum(const char* type, const std::uint8_t* data, std::size_t size)
{
    return static_cast<std::uint32_t>(libdeflate_crc32(libdeflate_crc32(0, type, 4), data, size));
}

/// Reads a chunk's checksum and tells whether it is the chunk's own.
bool pngChecksumHolds(ByteStream& stream, const char* type, const Bytes& data)
{
    std::array<std::uint8_t, 4> stored{};
    readExactly(stream, stored.data(), stored.size());
    return bigEndian32(stored.data()) == pngChunkChecksum(type, data.data(), data.size());
}

/// The header chunk, refused when it names no form of PNG, a size no photo
/// has, rows longer than any photo's, or when it is damaged, as its reader
/// refuses it.
PngLayout readPngHeader(ByteStream& stream)
{
    PngLayout layout;
    Bytes header(13);
    readExactly(stream, header.data(), header.size());
    layout.width = bigEndian32(header.data());
    layout.height = bigEndian32(header.data() + 4);
    layout.bitDepth = header[8];
    layout.colourType = header[9];
    layout.channels = pngChannels(header[9], header[8]);
    layout.interlaced = header[12] == 1;
    if (layout.channels == 0 || header[12] > 1) refuse("its header names no form of PNG.");
    if (!images::isReadablePhotoSize(layout.width, layout.height)) throw overPhotoLimit(layout.width, layout.height);
    if (pngRowsBytes(layout) > pngMostRowsBytes) refuse("its rows would take more memory than any photo's.");
    if (!pngChecksumHolds(stream, "IHDR", header)) refuse("its header is damaged.");
    return layout;
}

/// Inflates one image data chunk block by block, refused once the rows
/// would run past what the header says they take.
void inflatePngImageData(ByteStream& stream, std::uint32_t length, CountingInflater& pixels,
                         std::vector<std::uint8_t>& block, std::uint64_t rowsBytes, const CancellationCheck& check)
{
    std::uint64_t left = length;
    while (left > 0) {
        const std::size_t piece = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
        readExactly(stream, block.data(), piece);
        left -= piece;
        if (!pixels.ended() && !pixels.feed(block.data(), piece, rowsBytes, check)) {
            refuse("its pixel data runs past its rows.");
        }
    }
}

} // namespace

std::uint64_t pngImageDataBound(const PngLayout& layout)
{
    // zlib's own worst case for a stream of the rows (deflateBound, with
    // every setting zlib has: fixed codes at its smallest memory level),
    // its header and checksum, and a little for other writers' blocks.
    const std::uint64_t rows = pngRowsBytes(layout);
    return rows + (rows >> 3) + (rows >> 8) + (rows >> 9) + 4 + 6 + 1024;
}

namespace {

/// The walk of a PNG's chunks, with what they have cost so far.
struct PngWalk {
    ByteStream& stream;
    const CancellationCheck& check;
    bool inflateRows;
    PngLayout layout;
    std::uint64_t rowsBytes = 0;
    std::uint64_t imageDataBound = 0;
    std::uint64_t imageDataCost = 0;
    std::uint64_t sideCost = 0;
    CountingInflater pixels;
    std::vector<std::uint8_t> block = std::vector<std::uint8_t>(structureBlockSize);

    void readHeader(std::uint32_t length)
    {
        if (length != 13) refuse("it does not begin with a PNG header.");
        layout = readPngHeader(stream);
        rowsBytes = pngRowsBytes(layout);
        imageDataBound = pngImageDataBound(layout);
    }

    void imageData(std::uint32_t length)
    {
        // Compressed rows take at most what zlib's worst case gives them: a
        // file whose data is longer, or split into more chunks than a
        // writer makes, is refused before any of it is inflated.
        imageDataCost += static_cast<std::uint64_t>(length) + pngChunkCostBytes;
        if (imageDataCost > imageDataBound) refuse("its pixel data runs past its rows.");
        if (!inflateRows) {
            skipExactly(stream, static_cast<std::uint64_t>(length) + 4);
            return;
        }
        inflatePngImageData(stream, length, pixels, block, rowsBytes, check);
        skipExactly(stream, 4);
    }

    /// Once the image data has ended: every row there and the stream closed.
    void imageDataEnded() const
    {
        if (!inflateRows) return;
        if (pixels.produced() < rowsBytes) refuseShort();
        if (!pixels.ended()) refuseUnended();
    }

    /// The palette and the transparency, which a reader of the rows needs,
    /// taken as its reader takes them: a second or damaged palette is
    /// refused, and so is a palette image's that is too long or holds part
    /// of an entry; a damaged transparency is left out, and so is one after
    /// the image data or before a palette image's palette.
    void colours(const char* type, std::uint32_t length)
    {
        const bool palette = std::strcmp(type, "PLTE") == 0;
        const bool inPlace = imageDataCost == 0 && (palette || layout.colourType != 3 || !layout.palette.empty());
        if (inPlace && palette && !layout.palette.empty()) refuse("its palette is damaged.");
        if (!inPlace || length > (palette ? 3 * 256 : 256)) {
            if (inPlace && palette && layout.colourType == 3) refuse("its palette is damaged.");
            skipExactly(stream, static_cast<std::uint64_t>(length) + 4);
            return;
        }
        Bytes data(length);
        readExactly(stream, data.data(), data.size());
        const bool holds = pngChecksumHolds(stream, type, data);
        if (palette && (!holds || (layout.colourType == 3 && (length % 3 != 0 || length == 0)))) {
            refuse("its palette is damaged.");
        }
        if (holds) (palette ? layout.palette : layout.transparency) = std::move(data);
    }

    void otherChunk(const char* type, std::uint32_t length)
    {
        // Every chunk costs something, however little it holds: a file of
        // a million empty ones is refused long before its reader walks them.
        sideCost += pngChunkCostBytes;
        if (sideCost > pngAncillaryBudgetBytes) refuse("its text and side data are larger than a photo's.");
        if (std::strcmp(type, "PLTE") == 0 || std::strcmp(type, "tRNS") == 0) {
            colours(type, length);
            return;
        }
        if (!isPngAncillaryData(type)) {
            skipExactly(stream, static_cast<std::uint64_t>(length) + 4);
            return;
        }
        const std::uint64_t room = pngAncillaryBudgetBytes - sideCost;
        if (length > room) refuse("its text and side data are larger than a photo's.");
        Bytes data(length);
        readExactly(stream, data.data(), data.size());
        sideCost += std::min(room + 1, pngAncillaryCost(type, data, room, check));
        if (sideCost > pngAncillaryBudgetBytes) refuse("its text and side data are larger than a photo's.");
        skipExactly(stream, 4);
    }
};

} // namespace

PngLayout checkPng(ByteStream& stream, const CancellationCheck& check, bool inflateRows)
{
    std::array<std::uint8_t, 8> signature{};
    readExactly(stream, signature.data(), signature.size());
    PngWalk walk{.stream = stream, .check = check, .inflateRows = inflateRows};
    bool sawHeader = false;
    bool inImageData = false;
    bool imageDataDone = false;
    for (;;) {
        if (check) check();
        std::array<std::uint8_t, 8> head{};
        const std::size_t got = stream.read(head.data(), head.size());
        if (got == 0 && imageDataDone) return walk.layout; // no end chunk, with every row there
        if (got != head.size()) refuseShort();
        const std::uint32_t length = bigEndian32(head.data());
        char type[5] = {static_cast<char>(head[4]), static_cast<char>(head[5]), static_cast<char>(head[6]),
                        static_cast<char>(head[7]), 0};
        if (length > 0x7FFFFFFFu) refuse("a chunk claims more data than a file holds.");
        if (!sawHeader) {
            if (std::strcmp(type, "IHDR") != 0) refuse("it does not begin with a PNG header.");
            walk.readHeader(length);
            sawHeader = true;
            continue;
        }
        const bool isImageData = std::strcmp(type, "IDAT") == 0;
        if (inImageData && !isImageData) {
            inImageData = false;
            imageDataDone = true;
            walk.imageDataEnded();
        }
        if (isImageData) {
            if (imageDataDone) refuse("its image data is split by other data.");
            inImageData = true;
            walk.imageData(length);
            continue;
        }
        if (std::strcmp(type, "IEND") == 0) {
            if (inflateRows && !imageDataDone) refuseShort();
            return walk.layout;
        }
        walk.otherChunk(type, length);
    }
}

/// The state of a PNG told again with stored rows: where in the file it
/// is, the one inflater of its image data, and the bytes made and not yet
/// handed on.
struct PngWithStoredRows::State {
    enum class Phase { beforeImageData, imageData, afterImageData };

    std::unique_ptr<ByteStream> stream;
    std::uint64_t rowsBytes = 0;
    CancellationCheck check;
    z_stream zlib{};
    Phase phase = Phase::beforeImageData;
    /// Bytes of the file still to be handed on as they stand.
    std::uint64_t verbatimLeft = 0;
    /// Data bytes left of the image data chunk being read, before its checksum.
    std::uint64_t imageDataLeft = 0;
    bool inImageDataChunk = false;
    /// The checksum of the image data chunk being read, so far: its reader
    /// checks every image data chunk's, and the chunks told again carry new ones.
    std::uint32_t imageDataChunkChecksum = 0;
    /// The head of the chunk that ended the image data, to be handed on.
    std::optional<std::array<std::uint8_t, 8>> chunkAfterImageData;
    std::uint64_t produced = 0;
    /// The rows' checksum as they are made, and the last four bytes of the
    /// input before the piece being inflated.
    std::uint32_t rowsChecksum = 1;
    std::uint32_t consumedTail = 0;
    std::size_t inputSize = 0;
    bool streamEnded = false;
    bool firstBlock = true;
    bool sawEnd = false;
    std::vector<std::uint8_t> input = std::vector<std::uint8_t>(structureBlockSize);
    std::vector<std::uint8_t> out;
    std::size_t outAt = 0;
    std::uint64_t position = 0;
    std::exception_ptr refusal;

    /// What `step` gives, keeping a refusal or a cancellation it throws to
    /// throw again at every later call.
    template <class Step>
    auto keepingRefusal(Step&& step)
    {
        try {
            return step();
        } catch (const ImageError&) {
            refusal = std::current_exception();
            throw;
        } catch (const CancellationError&) {
            refusal = std::current_exception();
            throw;
        }
    }
    bool produceKeepingRefusal();
    bool produce();
    bool produceNext();
    bool produceVerbatim();
    void startChunk(const std::array<std::uint8_t, 8>& head);
    bool nextImageDataInput();
    void startImageDataChunk(std::uint32_t length);
    void finishImageDataChunk();
    std::size_t inflateRows(std::uint8_t* into, std::size_t room);
    std::size_t nextRows(std::uint8_t* into, std::size_t room);
    void passChunksBeforeImageData();
    void passImageDataAfterTheRows();
    std::uint32_t streamChecksum() const;
    void checkTheEnd();
    void produceStoredBlock();
    void leaveImageData();
};

namespace {

constexpr std::size_t storedBlockMost = 65535;
constexpr std::size_t chunkHeadSize = 8;
constexpr std::size_t zlibHeaderSize = 2;
constexpr std::size_t storedBlockHeadSize = 5;

bool isImageDataChunk(const std::uint8_t* head) { return std::memcmp(head + 4, "IDAT", 4) == 0; }

void putBigEndian32(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

} // namespace

PngWithStoredRows::PngWithStoredRows(std::unique_ptr<ByteStream> stream, const PngLayout& layout,
                                     CancellationCheck check)
    : state_(std::make_unique<State>())
{
    state_->stream = std::move(stream);
    state_->rowsBytes = pngRowsBytes(layout);
    state_->check = std::move(check);
    if (inflateInit(&state_->zlib) != Z_OK) refuse("no memory to read it.");
    // The rows' checksum is made here, by a faster hand than the
    // inflater's, and the stream's own compared with it at its end.
    inflateValidate(&state_->zlib, 0);
    // The signature, handed on as it stands.
    state_->verbatimLeft = 8;
}

std::uint64_t PngWithStoredRows::position() const { return state_->position; }

bool PngWithStoredRows::moveTo(std::uint64_t position)
{
    if (position < state_->position) restart();
    std::array<std::uint8_t, 4096> passed{};
    while (state_->position < position) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(passed.size(), position - state_->position));
        if (read(passed.data(), want) == 0) return false;
    }
    return true;
}

void PngWithStoredRows::restart()
{
    State& state = *state_;
    state.stream->rewind();
    inflateReset(&state.zlib);
    state.zlib.avail_in = 0;
    state.phase = State::Phase::beforeImageData;
    state.verbatimLeft = 8;
    state.imageDataLeft = 0;
    state.inImageDataChunk = false;
    state.imageDataChunkChecksum = 0;
    state.chunkAfterImageData.reset();
    state.produced = 0;
    state.rowsChecksum = 1;
    state.consumedTail = 0;
    state.inputSize = 0;
    state.streamEnded = false;
    state.firstBlock = true;
    state.sawEnd = false;
    state.out.clear();
    state.outAt = 0;
    state.position = 0;
}

PngWithStoredRows::~PngWithStoredRows() { inflateEnd(&state_->zlib); }

bool PngWithStoredRows::refused() const { return state_->refusal != nullptr; }

void PngWithStoredRows::throwIfRefused() const
{
    if (state_->refusal) std::rethrow_exception(state_->refusal);
}

std::size_t PngWithStoredRows::read(std::uint8_t* into, std::size_t count)
{
    State& state = *state_;
    if (state.refusal) std::rethrow_exception(state.refusal);
    while (state.outAt == state.out.size()) {
        if (!state.produceKeepingRefusal()) return 0;
    }
    const std::size_t given = std::min(count, state.out.size() - state.outAt);
    std::memcpy(into, state.out.data() + state.outAt, given);
    state.outAt += given;
    state.position += given;
    return given;
}

std::size_t PngWithStoredRows::readRows(std::uint8_t* into, std::size_t count)
{
    State& state = *state_;
    if (state.refusal) std::rethrow_exception(state.refusal);
    return state.keepingRefusal([&] {
        if (state.check) state.check();
        if (state.phase == State::Phase::beforeImageData) state.passChunksBeforeImageData();
        if (state.phase != State::Phase::imageData) return std::size_t{0};
        const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(count, state.rowsBytes - state.produced));
        const std::size_t made = state.nextRows(into, room);
        if (state.produced == state.rowsBytes) {
            state.leaveImageData();
            state.passImageDataAfterTheRows();
        }
        return made;
    });
}

void PngWithStoredRows::checkEveryRow()
{
    State& state = *state_;
    if (state.refusal) std::rethrow_exception(state.refusal);
    while (state.phase != State::Phase::afterImageData) {
        if (!state.produceKeepingRefusal()) return;
    }
    state.keepingRefusal([&state] { state.passImageDataAfterTheRows(); });
}

/// Makes the next bytes in place of those handed on, keeping a refusal or
/// a cancellation to throw again at every later call.
bool PngWithStoredRows::State::produceKeepingRefusal()
{
    out.clear();
    outAt = 0;
    return keepingRefusal([this] { return produce(); });
}

/// Makes the next bytes to hand on; false at the end of the file, which
/// a file with no image data at all may not reach.
bool PngWithStoredRows::State::produce()
{
    const bool more = produceNext();
    if (!more && phase == Phase::beforeImageData) refuseShort();
    return more;
}

bool PngWithStoredRows::State::produceNext()
{
    for (;;) {
        if (check) check();
        if (phase == Phase::imageData) {
            produceStoredBlock();
            return true;
        }
        if (verbatimLeft > 0) return produceVerbatim();
        // Its reader stops at the end chunk, and so does the telling.
        if (sawEnd) return false;
        std::array<std::uint8_t, chunkHeadSize> head{};
        if (chunkAfterImageData) {
            head = *std::exchange(chunkAfterImageData, std::nullopt);
        } else {
            const std::size_t got = stream->read(head.data(), head.size());
            if (got < head.size()) {
                out.assign(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(got));
                return got > 0;
            }
        }
        // Image data after the stream's end is left out, as its reader leaves it.
        if (phase == Phase::afterImageData && isImageDataChunk(head.data())) {
            startImageDataChunk(bigEndian32(head.data()));
            finishImageDataChunk();
            continue;
        }
        startChunk(head);
        return true;
    }
}

/// Passes over the chunks before the image data, up to its first chunk;
/// a file that ends first has no rows.
void PngWithStoredRows::State::passChunksBeforeImageData()
{
    if (verbatimLeft > 0 && stream->skip(verbatimLeft) != verbatimLeft) refuseShort();
    verbatimLeft = 0;
    for (;;) {
        if (check) check();
        std::array<std::uint8_t, chunkHeadSize> head{};
        if (stream->read(head.data(), head.size()) != head.size() || std::memcmp(head.data() + 4, "IEND", 4) == 0) {
            refuseShort();
        }
        if (isImageDataChunk(head.data())) {
            phase = Phase::imageData;
            startImageDataChunk(bigEndian32(head.data()));
            return;
        }
        const std::uint64_t rest = static_cast<std::uint64_t>(bigEndian32(head.data())) + 4;
        if (stream->skip(rest) != rest) refuseShort();
    }
}

/// Passes over image data chunks after the stream's end, as the file told
/// again leaves them out, once each one's checksum is its own.
void PngWithStoredRows::State::passImageDataAfterTheRows()
{
    // Only from a chunk's start, before anything after the image data was handed on.
    if (chunkAfterImageData || verbatimLeft > 0 || sawEnd) return;
    for (;;) {
        if (check) check();
        std::array<std::uint8_t, chunkHeadSize> head{};
        if (stream->read(head.data(), head.size()) != head.size() || !isImageDataChunk(head.data())) return;
        startImageDataChunk(bigEndian32(head.data()));
        finishImageDataChunk();
    }
}

/// Hands on the next piece of a chunk as it stands.
bool PngWithStoredRows::State::produceVerbatim()
{
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(verbatimLeft, structureBlockSize)));
    const std::size_t got = stream->read(out.data(), out.size());
    out.resize(got);
    verbatimLeft = got == 0 ? 0 : verbatimLeft - got;
    return got > 0;
}

/// Starts a chunk: the image data is told again, any other handed on as it stands.
void PngWithStoredRows::State::startChunk(const std::array<std::uint8_t, 8>& head)
{
    const std::uint32_t length = bigEndian32(head.data());
    if (isImageDataChunk(head.data())) {
        phase = Phase::imageData;
        startImageDataChunk(length);
        produceStoredBlock();
        return;
    }
    sawEnd = std::memcmp(head.data() + 4, "IEND", 4) == 0;
    out.assign(head.begin(), head.end());
    verbatimLeft = static_cast<std::uint64_t>(length) + 4;
}

/// The next piece of the image data for the inflater; false once the
/// image data chunks end.
bool PngWithStoredRows::State::nextImageDataInput()
{
    while (imageDataLeft == 0) {
        if (check) check();
        if (!inImageDataChunk) return false;
        finishImageDataChunk();
        std::array<std::uint8_t, chunkHeadSize> head{};
        const std::size_t got = stream->read(head.data(), head.size());
        if (got == 0) return false;
        if (got != head.size()) refuseShort();
        if (!isImageDataChunk(head.data())) {
            chunkAfterImageData = head;
            return false;
        }
        startImageDataChunk(bigEndian32(head.data()));
    }
    for (std::size_t at = inputSize >= 4 ? inputSize - 4 : 0; at < inputSize; ++at) {
        consumedTail = (consumedTail << 8) | input[at];
    }
    inputSize = static_cast<std::size_t>(std::min<std::uint64_t>(imageDataLeft, input.size()));
    readExactly(*stream, input.data(), inputSize);
    imageDataChunkChecksum = static_cast<std::uint32_t>(
        libdeflate_crc32(imageDataChunkChecksum, input.data(), inputSize));
    imageDataLeft -= inputSize;
    zlib.next_in = input.data();
    zlib.avail_in = static_cast<uInt>(inputSize);
    return true;
}

void PngWithStoredRows::State::startImageDataChunk(std::uint32_t length)
{
    imageDataLeft = length;
    inImageDataChunk = true;
    imageDataChunkChecksum = static_cast<std::uint32_t>(libdeflate_crc32(0, "IDAT", 4));
}

/// Reads what is left of the image data chunk and its checksum, which must
/// be the chunk's: a damaged chunk is refused, as its reader refuses it.
void PngWithStoredRows::State::finishImageDataChunk()
{
    std::array<std::uint8_t, 4096> rest{};
    while (imageDataLeft > 0) {
        const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(imageDataLeft, rest.size()));
        readExactly(*stream, rest.data(), piece);
        imageDataChunkChecksum = static_cast<std::uint32_t>(
            libdeflate_crc32(imageDataChunkChecksum, rest.data(), piece));
        imageDataLeft -= piece;
    }
    std::array<std::uint8_t, 4> stored{};
    readExactly(*stream, stored.data(), stored.size());
    inImageDataChunk = false;
    if (bigEndian32(stored.data()) != imageDataChunkChecksum) refuse("a chunk of its image data is damaged.");
}

/// The stream's own checksum of its rows: its last four bytes, once it ended.
std::uint32_t PngWithStoredRows::State::streamChecksum() const
{
    const auto used = static_cast<std::size_t>(zlib.next_in - input.data());
    std::uint32_t last = consumedTail;
    for (std::size_t at = used >= 4 ? used - 4 : 0; at < used; ++at) last = (last << 8) | input[at];
    return last;
}

/// Inflates up to `room` bytes of rows into `into`, stopping at the end of
/// the stream or of the image data; the count made.
std::size_t PngWithStoredRows::State::inflateRows(std::uint8_t* into, std::size_t room)
{
    zlib.next_out = into;
    zlib.avail_out = static_cast<uInt>(room);
    while (zlib.avail_out > 0 && !streamEnded) {
        if (zlib.avail_in == 0 && !nextImageDataInput()) break;
        const int status = inflate(&zlib, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            streamEnded = true;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            refuse("its compressed data is damaged.");
        }
    }
    const std::size_t made = room - zlib.avail_out;
    photo_read_probe::tell(photo_read_probe::Event::inflated, made);
    rowsChecksum = static_cast<std::uint32_t>(libdeflate_adler32(rowsChecksum, into, made));
    if (streamEnded && streamChecksum() != rowsChecksum) refuse("its compressed data is damaged.");
    return made;
}

/// The next `room` bytes of rows, no more than are left: data that ends
/// before them is refused, and so is, once the last row is made, a stream
/// that runs on past it or never reaches its end.
std::size_t PngWithStoredRows::State::nextRows(std::uint8_t* into, std::size_t room)
{
    const std::size_t made = inflateRows(into, room);
    produced += made;
    if (produced < rowsBytes && made < room) refuseShort();
    if (produced == rowsBytes && !streamEnded) checkTheEnd();
    if (produced == rowsBytes && !streamEnded) refuseUnended();
    return made;
}

/// With every row made, the stream must end before another byte: one
/// more is data past the rows.
void PngWithStoredRows::State::checkTheEnd()
{
    std::uint8_t probe = 0;
    if (inflateRows(&probe, 1) > 0) refuse("its pixel data runs past its rows.");
}

/// Makes the next image data chunk: one stored block of inflated rows,
/// the last closing the stream as the file's own stream closes.
void PngWithStoredRows::State::produceStoredBlock()
{
    if (check) check();
    const std::size_t head = chunkHeadSize + (firstBlock ? zlibHeaderSize : 0) + storedBlockHeadSize;
    const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(storedBlockMost, rowsBytes - produced));
    out.resize(head + room + 4 + 4);
    const std::size_t made = nextRows(out.data() + head, room);
    const bool last = produced == rowsBytes;
    std::size_t at = chunkHeadSize;
    if (firstBlock) {
        out[at++] = 0x78; // deflate, a 32 KB window, no dictionary
        out[at++] = 0x01;
        firstBlock = false;
    }
    out[at++] = last ? 1 : 0;
    out[at++] = static_cast<std::uint8_t>(made);
    out[at++] = static_cast<std::uint8_t>(made >> 8);
    out[at++] = static_cast<std::uint8_t>(~made);
    out[at++] = static_cast<std::uint8_t>(~made >> 8);
    at += made;
    if (last) {
        putBigEndian32(out.data() + at, rowsChecksum);
        at += 4;
    }
    putBigEndian32(out.data(), static_cast<std::uint32_t>(at - chunkHeadSize));
    std::memcpy(out.data() + 4, "IDAT", 4);
    putBigEndian32(out.data() + at, static_cast<std::uint32_t>(libdeflate_crc32(0, out.data() + 4, at - 4)));
    out.resize(at + 4);
    if (last) leaveImageData();
}

/// Past the rows: what is left of the image data chunk the stream ended in
/// is left out, and what follows is handed on.
void PngWithStoredRows::State::leaveImageData()
{
    phase = Phase::afterImageData;
    if (inImageDataChunk) finishImageDataChunk();
}

namespace {

/// Bytes taken one at a time from a stream, in blocks.
class BufferedBytes {
public:
    explicit BufferedBytes(ByteStream& stream) : stream_(stream) {}

    /// The next byte; -1 at the end.
    int next()
    {
        if (at_ == size_ && !refill()) return -1;
        return buffer_[at_++];
    }
    bool skip(std::uint64_t count)
    {
        const std::uint64_t buffered = std::min<std::uint64_t>(count, size_ - at_);
        at_ += static_cast<std::size_t>(buffered);
        count -= buffered;
        return count == 0 || stream_.skip(count) == count;
    }
    /// Moves to just after the next 0xFF byte; false at the end.
    bool toNextFF(const CancellationCheck& check)
    {
        for (;;) {
            if (at_ == size_) {
                if (check) check();
                if (!refill()) return false;
            }
            const void* found = std::memchr(buffer_.data() + at_, 0xFF, size_ - at_);
            if (found) {
                at_ = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - buffer_.data()) + 1;
                return true;
            }
            at_ = size_;
        }
    }

private:
    bool refill()
    {
        size_ = stream_.read(buffer_.data(), buffer_.size());
        at_ = 0;
        return size_ > 0;
    }
    ByteStream& stream_;
    std::array<std::uint8_t, structureBlockSize> buffer_{};
    std::size_t at_ = 0;
    std::size_t size_ = 0;
};

constexpr int jpegEndOfImage = 0xD9;
constexpr int jpegStartOfScan = 0xDA;
constexpr int jpegApplication0 = 0xE0;

bool isStandaloneJpegMarker(int marker) { return (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01; }

/// The marker after the entropy-coded data of a scan: stuffed zeros and
/// restart markers belong to the scan. -1 when the data ends first.
int markerAfterScan(BufferedBytes& bytes, const CancellationCheck& check)
{
    for (;;) {
        if (!bytes.toNextFF(check)) return -1;
        int next = bytes.next();
        while (next == 0xFF) next = bytes.next();
        if (next < 0) return -1;
        if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) continue;
        return next;
    }
}

} // namespace

JpegOddities checkJpeg(ByteStream& stream, const CancellationCheck& check)
{
    BufferedBytes bytes(stream);
    if (bytes.next() != 0xFF || bytes.next() != 0xD8) refuse("it does not begin as a JPEG.");
    JpegOddities oddities;
    bool sawScan = false;
    int pending = -1;
    for (;;) {
        int marker = pending;
        pending = -1;
        if (marker < 0) {
            // Stray bytes before a marker are skipped, as every reader does.
            int byte = bytes.next();
            while (byte >= 0 && byte != 0xFF) {
                oddities.strayBytesBeforeAMarker = true;
                byte = bytes.next();
            }
            while (byte == 0xFF) byte = bytes.next();
            if (byte < 0) refuseShort();
            if (byte == 0x00) {
                oddities.strayBytesBeforeAMarker = true;
                continue;
            }
            marker = byte;
        }
        if (marker == jpegEndOfImage) {
            if (!sawScan) refuse("it holds no picture.");
            return oddities;
        }
        if (isStandaloneJpegMarker(marker)) continue;
        const int high = bytes.next();
        const int low = bytes.next();
        if (low < 0) refuseShort();
        const int length = (high << 8) | low;
        if (length < 2) refuse("a segment of it is damaged.");
        int left = length - 2;
        if (marker == jpegApplication0 && left >= 7) {
            // "JFIF", a zero, then the version: readers know only 1.x.
            std::array<int, 6> head{};
            for (int& byte : head) byte = bytes.next();
            left -= static_cast<int>(head.size());
            if (head[0] == 'J' && head[1] == 'F' && head[2] == 'I' && head[3] == 'F' && head[4] == 0 && head[5] != 1) {
                oddities.unknownJfifVersion = true;
            }
        }
        if (!bytes.skip(static_cast<std::uint64_t>(left))) refuseShort();
        if (marker == jpegStartOfScan) {
            sawScan = true;
            pending = markerAfterScan(bytes, check);
            if (pending < 0) refuseShort();
        }
    }
}

WebpCoding webpCoding(ByteStream& stream)
{
    std::array<std::uint8_t, 12> riff{};
    readExactly(stream, riff.data(), riff.size());
    bool alpha = false;
    for (int chunk = 0; chunk < 64; ++chunk) {
        std::array<std::uint8_t, 8> head{};
        if (stream.read(head.data(), head.size()) != head.size()) break;
        const std::string type(reinterpret_cast<const char*>(head.data()), 4);
        const std::uint64_t size = littleEndian32(head.data() + 4);
        if (type == "VP8 ") return alpha ? WebpCoding::lossyWithAlpha : WebpCoding::lossy;
        if (type == "VP8L") return WebpCoding::lossless;
        if (type == "ALPH") alpha = true;
        if (type == "ANIM") return WebpCoding::animated;
        if (type == "VP8X" && size >= 1) {
            std::uint8_t flags = 0;
            if (stream.read(&flags, 1) != 1) break;
            if ((flags & 0x02) != 0) return WebpCoding::animated;
            if (stream.skip(size - 1 + (size & 1)) != size - 1 + (size & 1)) break;
            continue;
        }
        if (stream.skip(size + (size & 1)) != size + (size & 1)) break;
    }
    refuse("it holds no picture.");
}

namespace {

/// A box of an ISO media file read from memory: its type and its payload.
struct MediaBox {
    std::string type;
    const std::uint8_t* payload = nullptr;
    std::size_t size = 0;
};

/// The boxes laid one after another in `data`; those that run past its end end the list.
std::vector<MediaBox> mediaBoxesIn(const std::uint8_t* data, std::size_t size)
{
    std::vector<MediaBox> boxes;
    for (std::size_t at = 0; at + 8 <= size;) {
        const std::uint64_t length = bigEndian32(data + at);
        const std::size_t head = 8;
        if (length < head || length > size - at) break;
        boxes.push_back({std::string(reinterpret_cast<const char*>(data + at + 4), 4), data + at + head,
                         static_cast<std::size_t>(length) - head});
        at += static_cast<std::size_t>(length);
    }
    return boxes;
}

/// The payload of the first box of `type` in `boxes`, if any.
std::optional<MediaBox> mediaBox(const std::vector<MediaBox>& boxes, const char* type)
{
    for (const MediaBox& box : boxes) {
        if (box.type == type) return box;
    }
    return std::nullopt;
}

/// The most a HEIC's metadata box may take: a phone's takes some kilobytes.
constexpr std::uint64_t heicMostMetaBytes = 4u << 20;

/// The metadata box of a HEIC (its item properties among it), read whole;
/// none when it comes after its pictures' data or is larger than a phone's.
std::optional<Bytes> heicMetaBox(ByteStream& stream)
{
    for (int box = 0; box < 16; ++box) {
        std::array<std::uint8_t, 8> head{};
        if (stream.read(head.data(), head.size()) != head.size()) return std::nullopt;
        const std::uint32_t length = bigEndian32(head.data());
        if (length < head.size()) return std::nullopt; // to the file's end, or a 64-bit size: no photo's header
        const std::uint64_t rest = length - head.size();
        if (std::memcmp(head.data() + 4, "meta", 4) == 0) {
            if (rest > heicMostMetaBytes) return std::nullopt;
            Bytes meta(static_cast<std::size_t>(rest));
            if (stream.read(meta.data(), meta.size()) != meta.size()) return std::nullopt;
            return meta;
        }
        if (std::memcmp(head.data() + 4, "mdat", 4) == 0 || stream.skip(rest) != rest) return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

HeicCoding heicCoding(ByteStream& stream)
{
    const HeicCoding costliest;
    const std::optional<Bytes> meta = heicMetaBox(stream);
    // A full box: its version and flags come before its boxes.
    if (!meta || meta->size() < 4) return costliest;
    const std::optional<MediaBox> properties = mediaBox(mediaBoxesIn(meta->data() + 4, meta->size() - 4), "iprp");
    if (!properties) return costliest;
    const std::optional<MediaBox> container = mediaBox(mediaBoxesIn(properties->payload, properties->size), "ipco");
    if (!container) return costliest;
    std::optional<HeicCoding> most;
    for (const MediaBox& box : mediaBoxesIn(container->payload, container->size)) {
        // The HEVC decoder settings: the chroma format in the low bits of
        // byte 16, the luma and chroma depths less 8 in those of 17 and 18.
        if (box.type != "hvcC" || box.size < 19) continue;
        static constexpr std::array<int, 4> quartersOfFormat = {0, 1, 2, 4};
        const int quarters = quartersOfFormat[box.payload[16] & 0x03];
        const int depth = 8 + std::max(box.payload[17] & 0x07, box.payload[18] & 0x07);
        if (!most) most = HeicCoding{quarters, depth};
        most->chromaQuarters = std::max(most->chromaQuarters, quarters);
        most->bitDepth = std::max(most->bitDepth, depth);
    }
    return most.value_or(costliest);
}

} // namespace quendral::photo_structure
