#pragma once
// SHA-256, Base64 and secure random bytes (OpenSSL libcrypto in Crypto.cpp).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Bytes.h"

namespace quendral::crypto {

std::array<std::uint8_t, 32> sha256(std::string_view data);
std::array<std::uint8_t, 32> sha256(const Bytes& data);
/// Lower-case hex of the SHA-256 digest.
std::string sha256Hex(std::string_view data);
std::string sha256Hex(const Bytes& data);
/// The same for the pieces one after the other, without joining them first.
std::string sha256HexOfPieces(std::span<const std::string_view> pieces);

std::string hexEncode(const std::uint8_t* data, std::size_t size);

/// Standard Base64 with padding.
std::string base64Encode(std::string_view data);
std::string base64Encode(const Bytes& data);
/// The length of the standard Base64 text of `size` bytes: 4 * ((size + 2) / 3).
std::size_t base64EncodedLength(std::size_t size);
/// Appends the standard Base64 text of the bytes to `out`, growing it once, so
/// that a large payload can be written straight into the text that carries it.
void appendBase64(std::string& out, const std::uint8_t* data, std::size_t size);
/// Writes the standard Base64 text of the bytes to `out`, which has room for
/// exactly base64EncodedLength(size) characters.
void base64EncodeInto(char* out, const std::uint8_t* data, std::size_t size);
/// Nothing when the text is not Base64 (white space is ignored).
std::optional<Bytes> base64Decode(std::string_view text);

/// Base64url without padding (RFC 4648 section 5), as PKCE uses.
std::string base64UrlEncode(const Bytes& data);
std::string base64UrlEncode(const std::uint8_t* data, std::size_t size);
/// Accepts padded and unpadded input.
std::optional<Bytes> base64UrlDecode(std::string_view text);

/// Bytes from the operating system's secure generator; throws std::runtime_error on failure.
Bytes secureRandomBytes(std::size_t count);

} // namespace quendral::crypto
