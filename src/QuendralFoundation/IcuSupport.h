#pragma once
// Internal to Foundation's .cpp files: small bridges between UTF-8 std::string
// and ICU's UTF-16 strings. Never include this from a public header.

#include <cstdint>
#include <string>
#include <string_view>

#include <unicode/bytestream.h>
#include <unicode/stringpiece.h>
#include <unicode/unistr.h>

namespace quendral::icu_support {

/// Invalid UTF-8 becomes U+FFFD.
inline icu::UnicodeString toUnicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string toUtf8(const icu::UnicodeString& text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

inline icu::StringPiece piece(std::string_view text)
{
    return icu::StringPiece(text.data(), static_cast<int32_t>(text.size()));
}

/// Changes whenever setCurrentLocale runs, so that per-thread caches of
/// locale-bound ICU objects (collators) know to rebuild without asking ICU for
/// its default locale (which takes a global lock) on every call.
std::uint64_t currentLocaleGeneration();

} // namespace quendral::icu_support
