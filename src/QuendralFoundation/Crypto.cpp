#include "QuendralFoundation/Crypto.h"

#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace quendral::crypto {
namespace {

constexpr char standardAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char urlAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::array<std::uint8_t, 32> digest(const void* data, std::size_t size)
{
    std::array<std::uint8_t, 32> out{};
    unsigned int length = 0;
    if (EVP_Digest(data, size, out.data(), &length, EVP_sha256(), nullptr) != 1 || length != out.size()) {
        throw std::runtime_error("SHA-256 failed");
    }
    return out;
}

/// Two Base64 symbols for every 12-bit value, so that three bytes take two
/// lookups instead of four.
using SymbolPairs = std::array<std::array<char, 2>, 4096>;

SymbolPairs symbolPairs(const char* alphabet)
{
    SymbolPairs pairs{};
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = {alphabet[i >> 6], alphabet[i & 63]};
    return pairs;
}

void encodeInto(char* out, const std::uint8_t* data, std::size_t size, const char* alphabet, bool pad)
{
    static const SymbolPairs standardPairs = symbolPairs(standardAlphabet);
    static const SymbolPairs urlPairs = symbolPairs(urlAlphabet);
    const SymbolPairs& pairs = alphabet == standardAlphabet ? standardPairs : urlPairs;
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t n = (std::uint32_t(data[i]) << 16) | (std::uint32_t(data[i + 1]) << 8) | data[i + 2];
        std::memcpy(out, pairs[n >> 12].data(), 2);
        std::memcpy(out + 2, pairs[n & 0xFFF].data(), 2);
        out += 4;
    }
    const std::size_t rest = size - i;
    if (rest > 0) {
        std::uint32_t n = std::uint32_t(data[i]) << 16;
        if (rest == 2) n |= std::uint32_t(data[i + 1]) << 8;
        *out++ = alphabet[(n >> 18) & 63];
        *out++ = alphabet[(n >> 12) & 63];
        if (rest == 2) *out++ = alphabet[(n >> 6) & 63];
        if (pad) {
            *out++ = '=';
            if (rest == 1) *out++ = '=';
        }
    }
}

std::size_t encodedLength(std::size_t size, bool pad)
{
    if (pad) return (size + 2) / 3 * 4;
    return size / 3 * 4 + (size % 3 == 0 ? 0 : size % 3 + 1);
}

std::string encode(const std::uint8_t* data, std::size_t size, const char* alphabet, bool pad)
{
    // Photos of tens of megabytes pass through here: the text is written in
    // place into one allocation rather than grown character by character.
    std::string out(encodedLength(size, pad), '\0');
    encodeInto(out.data(), data, size, alphabet, pad);
    return out;
}

int valueOf(char c, const char* alphabet)
{
    for (int i = 0; i < 64; ++i) {
        if (alphabet[i] == c) return i;
    }
    return -1;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Reads Base64 in `alphabet`; padding is optional unless `requirePadding`.
std::optional<Bytes> decode(std::string_view text, const char* alphabet, bool requirePadding)
{
    std::string symbols;
    std::size_t padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        if (padding > 0) return std::nullopt; // data after padding
        symbols.push_back(c);
    }
    if (padding > 2) return std::nullopt;
    if (padding > 0 && (symbols.size() + padding) % 4 != 0) return std::nullopt;
    if (requirePadding && symbols.size() % 4 != 0 && padding == 0) return std::nullopt;
    if (symbols.size() % 4 == 1) return std::nullopt;

    Bytes out;
    out.reserve(symbols.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : symbols) {
        const int v = valueOf(c, alphabet);
        if (v < 0) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>((buffer >> bits) & 0xFF));
        }
    }
    return out;
}

} // namespace

std::array<std::uint8_t, 32> sha256(std::string_view data) { return digest(data.data(), data.size()); }

std::array<std::uint8_t, 32> sha256(const Bytes& data) { return digest(data.data(), data.size()); }

std::string sha256Hex(std::string_view data)
{
    const auto d = sha256(data);
    return hexEncode(d.data(), d.size());
}

std::string sha256Hex(const Bytes& data)
{
    const auto d = sha256(data);
    return hexEncode(d.data(), d.size());
}

std::string sha256HexOfPieces(std::span<const std::string_view> pieces)
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    if (!context) throw std::runtime_error("SHA-256 failed");
    std::array<std::uint8_t, 32> out{};
    unsigned int length = 0;
    bool ok = EVP_DigestInit_ex(context, EVP_sha256(), nullptr) == 1;
    for (const std::string_view piece : pieces) {
        if (ok && !piece.empty()) ok = EVP_DigestUpdate(context, piece.data(), piece.size()) == 1;
    }
    ok = ok && EVP_DigestFinal_ex(context, out.data(), &length) == 1 && length == out.size();
    EVP_MD_CTX_free(context);
    if (!ok) throw std::runtime_error("SHA-256 failed");
    return hexEncode(out.data(), out.size());
}

std::string hexEncode(const std::uint8_t* data, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0F]);
    }
    return out;
}

std::string base64Encode(std::string_view data)
{
    return encode(reinterpret_cast<const std::uint8_t*>(data.data()), data.size(), standardAlphabet, true);
}

std::string base64Encode(const Bytes& data) { return encode(data.data(), data.size(), standardAlphabet, true); }

std::size_t base64EncodedLength(std::size_t size) { return encodedLength(size, true); }

void base64EncodeInto(char* out, const std::uint8_t* data, std::size_t size)
{
    encodeInto(out, data, size, standardAlphabet, true);
}

void appendBase64(std::string& out, const std::uint8_t* data, std::size_t size)
{
    const std::size_t start = out.size();
    out.resize(start + encodedLength(size, true));
    encodeInto(out.data() + start, data, size, standardAlphabet, true);
}

std::optional<Bytes> base64Decode(std::string_view text) { return decode(text, standardAlphabet, true); }

std::string base64UrlEncode(const Bytes& data) { return encode(data.data(), data.size(), urlAlphabet, false); }

std::string base64UrlEncode(const std::uint8_t* data, std::size_t size)
{
    return encode(data, size, urlAlphabet, false);
}

std::optional<Bytes> base64UrlDecode(std::string_view text) { return decode(text, urlAlphabet, false); }

Bytes secureRandomBytes(std::size_t count)
{
    Bytes out(count);
    std::size_t done = 0;
    while (done < count) {
        const int chunk = static_cast<int>(std::min<std::size_t>(count - done, std::numeric_limits<int>::max()));
        if (RAND_bytes(out.data() + done, chunk) != 1) {
            throw std::runtime_error("secure random bytes unavailable (OpenSSL error " +
                                     std::to_string(ERR_get_error()) + ")");
        }
        done += static_cast<std::size_t>(chunk);
    }
    return out;
}

} // namespace quendral::crypto
