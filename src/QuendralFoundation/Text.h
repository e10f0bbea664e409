#pragma once
// Unicode text rules over UTF-8 std::string, implemented with ICU in Text.cpp.
// Nothing here depends on the process's C locale.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quendral::text {

/// Removes white space and line breaks (Unicode White_Space) at both ends.
std::string trimmed(std::string_view text);
/// True when the text is empty or only white space and line breaks.
bool isBlank(std::string_view text);

/// Unicode case mapping, independent of any locale ("ß" upper-cases to "SS").
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
/// First letter of each word upper-cased, the rest lower-cased (root locale).
std::string capitalized(std::string_view text);

/// Code point classes (general categories).
bool isLetter(char32_t codePoint);       // L*
bool isMark(char32_t codePoint);         // M*
bool isNumber(char32_t codePoint);       // N* (digits, letter numbers like "Ⅻ", other numbers like "½")
bool isDecimalDigit(char32_t codePoint); // Nd
/// The whole-number value of a numeric character of any script ("7", "٣", "Ⅻ" -> 12, "²" -> 2);
/// nothing for characters without one and for fractions such as "½".
std::optional<long long> wholeNumberValue(char32_t codePoint);
bool isWhitespace(char32_t codePoint);   // White_Space, line breaks included
bool isPunctuation(char32_t codePoint);  // P*
bool isAlphanumeric(char32_t codePoint); // letter, mark or number

/// True when the bytes are well-formed UTF-8 (no stray, truncated, overlong or
/// surrogate sequences). The empty text is valid.
bool isValidUtf8(std::string_view text);
/// Only the letters, marks and numbers of the text, in order ("F.R. (2)" -> "FR2").
std::string keepingAlphanumerics(std::string_view text);
/// The maximal runs of letters, marks and numbers, in order; everything else
/// separates them ("Men's T-Shirt" -> {"Men", "s", "T", "Shirt"}).
std::vector<std::string> alphanumericRuns(std::string_view text);

/// UTF-8 to code points and back; invalid bytes become U+FFFD.
std::u32string codePoints(std::string_view text);
std::string fromCodePoints(std::u32string_view codePoints);
std::string fromCodePoint(char32_t codePoint);

/// User-perceived characters (extended grapheme clusters).
std::size_t graphemeCount(std::string_view text);
/// The first `count` user-perceived characters, never cutting inside one.
std::string graphemePrefix(std::string_view text, std::size_t count);
/// The most bytes `shortened` keeps per character of its limit.
inline constexpr std::size_t shortenedBytesPerCharacter = 32;
/// The text when it has at most `limit` user-perceived characters in at most
/// `limit * shortenedBytesPerCharacter` bytes; otherwise the most of its
/// first characters within both, never cutting inside one, followed by
/// "...". A quote of a hostile text (one letter carrying a hundred thousand
/// marks) stays a line, and its cost follows the limit, not the text.
std::string shortened(std::string_view text, std::size_t limit);
/// The text split into its user-perceived characters.
std::vector<std::string> graphemes(std::string_view text);

/// Localized case-insensitive comparison in the current locale: <0, 0, >0.
/// The C and POSIX locales (ICU's "en_US_POSIX") collate like the root locale.
int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b);
/// Localized comparison the way file browsers sort names (case-insensitive, digits as numbers).
int localizedStandardCompare(std::string_view a, std::string_view b);
/// Case-insensitive containment in the current locale's rules (canonical
/// equivalents match). An empty needle is contained in nothing.
bool localizedCaseInsensitiveContains(std::string_view haystack, std::string_view needle);
/// Stable sort by localizedCaseInsensitiveCompare.
void sortLocalizedCaseInsensitive(std::vector<std::string>& values);
/// The stable order of `keys` under localizedCaseInsensitiveCompare: the
/// indices of `keys`, smallest first; equal keys keep their order.
std::vector<std::size_t> localizedCaseInsensitiveOrder(const std::vector<std::string>& keys);
/// Stable sort by localizedCaseInsensitiveCompare of the key each element gives
/// (`keyOf(element)` returns text); each key is collated once.
template <class T, class KeyOf>
void sortLocalizedCaseInsensitive(std::vector<T>& values, KeyOf keyOf)
{
    std::vector<std::string> keys;
    keys.reserve(values.size());
    for (const T& value : values) {
        keys.emplace_back(keyOf(value));
    }
    std::vector<T> sorted;
    sorted.reserve(values.size());
    for (std::size_t index : localizedCaseInsensitiveOrder(keys)) {
        sorted.push_back(std::move(values[index]));
    }
    values = std::move(sorted);
}

/// Folds case and/or diacritics for comparisons ("Café" -> "cafe").
std::string folded(std::string_view text, bool caseInsensitive = true, bool diacriticInsensitive = true);
/// Equality under canonical equivalence ("é" precomposed equals "e" + U+0301).
bool canonicallyEqual(std::string_view a, std::string_view b);
/// Canonical composition (NFC) and compatibility composition (NFKC).
std::string nfc(std::string_view text);
std::string nfkc(std::string_view text);

/// One character as the rules that read words in a text see it, appended to
/// `out`: folded for compatibility (NFKC: fullwidth "ｎｏｔ" is "not", "ﬁ" is
/// "fi") and case (full folding: "NOT" is "not", "ß" is "ss"), with every
/// apostrophe-like character ("'", "’", "‘", "‛", "ʼ", "´", "`", "′", "＇", …)
/// read as "'" and every dash-like one (a dash punctuation such as "‐", "‑",
/// "‒", "–", "—", "―", "﹘", "﹣", "－", a minus sign "−", a soft hyphen) as
/// "-". A character may give several ("ﬁ"); each character is folded on its
/// own, so a reader that steps through a text by its characters knows which
/// one each folded character came from.
void appendReadingFolded(char32_t codePoint, std::u32string& out);
/// Whether a character reads as an apostrophe, or as a dash, under appendReadingFolded.
bool isApostropheLike(char32_t codePoint);
bool isDashLike(char32_t codePoint);
/// The whole text so folded, character by character (invalid bytes read as U+FFFD).
std::string readingFolded(std::string_view text);

/// Splits at every line break character: U+000A to U+000D, U+0085, U+2028, U+2029.
/// Each ends a line on its own, so "a\r\nb" gives {"a", "", "b"}; callers that
/// read Windows line ends skip or trim the empty lines.
/// "a\n" gives {"a", ""}; "" gives {""}.
std::vector<std::string> lines(std::string_view text);

/// Byte-wise helpers that are correct on UTF-8 because they match whole sequences.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::string join(const std::vector<std::string>& parts, std::string_view separator);
std::string replacingAll(std::string_view text, std::string_view target, std::string_view replacement);
bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part); ///< an empty part is contained in every text
/// True when `text` contains one of `parts`, byte-wise as contains().
bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts);
template <class Parts>
bool containsAny(std::string_view text, const Parts& parts)
{
    for (std::string_view part : parts) {
        if (contains(text, part)) return true;
    }
    return false;
}
/// True when `prefix` starts `text` ignoring case (Unicode full case folding).
bool startsWithCaseInsensitive(std::string_view text, std::string_view prefix);
/// Equal ignoring case (Unicode full case folding, no locale).
bool equalsCaseInsensitive(std::string_view a, std::string_view b);

/// White space runs (Unicode White_Space) collapsed to one space, then trimmed.
std::string collapsingWhitespace(std::string_view text);
/// White space and punctuation (Unicode White_Space and P*) taken off both ends.
std::string trimmedOfWhitespaceAndPunctuation(std::string_view text);
/// Each text trimmed; empty texts and later repeats of a lower-cased text
/// dropped, so the first spelling stays.
std::vector<std::string> deduplicatedTrimmedIgnoringCase(const std::vector<std::string>& texts);
/// Each text trimmed; empty texts dropped.
std::vector<std::string> trimmedNonEmpty(const std::vector<std::string>& texts);

/// Byte rules for texts whose grammar is ASCII (schemes, host names, header
/// names, hexadecimal escapes) and for fast paths taken before the Unicode rule.
bool isAscii(std::string_view text);
char asciiLowercased(char c);
std::string asciiLowercased(std::string_view text);
char asciiUppercased(char c);
std::string asciiUppercased(std::string_view text);
/// The text without the given ASCII bytes at either end ("..a." less "." gives "a").
std::string trimmedOfAsciiCharacters(std::string_view text, std::string_view characters);
/// Equal when only the case of A-Z differs; other bytes must match exactly.
bool equalsAsciiCaseInsensitive(std::string_view a, std::string_view b);

/// One line of comma-separated values, without a line end. A cell holding a
/// comma, a double quote, a line feed or a carriage return is quoted, its
/// quotes doubled. A cell that begins with "=", "+", "-", "@", a tab or a
/// carriage return and is not a plain number gets a leading apostrophe first,
/// so a spreadsheet shows model and eBay text instead of running it.
std::string csvLine(const std::vector<std::string>& fields);
/// 0-15 for "0"-"9", "a"-"f" and "A"-"F"; -1 for any other byte.
int hexDigitValue(char c);

/// Where two texts part, in whole user-perceived characters: the bytes of
/// their longest run of equal leading characters, and of equal trailing
/// characters after it (the two never overlap, in either text). Bytes are
/// compared first and characters read only where the texts part, so the
/// work follows the stretch that differs, not the texts' length.
struct SharedCharacterEnds {
    std::size_t prefixBytes = 0;
    std::size_t suffixBytes = 0;

    friend bool operator==(const SharedCharacterEnds&, const SharedCharacterEnds&) = default;
};
SharedCharacterEnds sharedCharacterEnds(std::string_view before, std::string_view after);
/// The user-perceived characters of the text, counted no further than
/// `limit`: `limit` for a text that has at least that many.
std::size_t graphemeCountUpTo(std::string_view text, std::size_t limit);

} // namespace quendral::text
