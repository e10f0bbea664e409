#include "HostileHttpAnswers.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

#include <zlib.h>

namespace quendral::test {

namespace {

constexpr std::size_t bombSegmentBytes = std::size_t{1} << 20;

std::string deflateSome(z_stream& stream, const std::vector<unsigned char>& input, int flush)
{
    std::vector<unsigned char> chunk(1 << 16);
    std::string out;
    stream.next_in = const_cast<unsigned char*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    do {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        if (deflate(&stream, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
        out.append(reinterpret_cast<const char*>(chunk.data()), chunk.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    return out;
}

} // namespace

std::string gzipBombOfZeros(std::size_t decodedBytes)
{
    // A full flush ends a segment on a byte boundary with nothing it refers
    // back to, so the compressed form of one megabyte of zeros can simply be
    // repeated; only the trailer (CRC-32 and length) has to cover the whole.
    const std::size_t segments = (decodedBytes + bombSegmentBytes - 1) / bombSegmentBytes;
    if (segments == 0 || decodedBytes % bombSegmentBytes != 0) {
        throw std::invalid_argument("a gzip bomb is a whole number of megabytes");
    }
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    const std::vector<unsigned char> zeros(bombSegmentBytes, 0);
    const std::string first = deflateSome(stream, zeros, Z_FULL_FLUSH); // with the gzip header
    const std::string repeated = deflateSome(stream, zeros, Z_FULL_FLUSH);
    std::string end = deflateSome(stream, {}, Z_FINISH);
    deflateEnd(&stream);

    std::string out = first;
    out.reserve(first.size() + repeated.size() * segments + end.size());
    for (std::size_t i = 1; i < segments; ++i) out += repeated;
    end.resize(end.size() - 8); // zlib's trailer covers only the two segments it saw

    const uLong segmentCrc = crc32(crc32(0L, Z_NULL, 0), zeros.data(), static_cast<uInt>(zeros.size()));
    uLong crc = segmentCrc;
    for (std::size_t i = 1; i < segments; ++i) crc = crc32_combine(crc, segmentCrc, static_cast<z_off_t>(zeros.size()));
    const auto length = static_cast<std::uint32_t>(decodedBytes);
    for (int shift = 0; shift < 32; shift += 8) end.push_back(static_cast<char>((crc >> shift) & 0xFF));
    for (int shift = 0; shift < 32; shift += 8) end.push_back(static_cast<char>((length >> shift) & 0xFF));
    return out + end;
}

} // namespace quendral::test
