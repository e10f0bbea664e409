#include "QuendralFoundation/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <set>

#include <unicode/brkiter.h>
#include <unicode/casemap.h>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "QuendralFoundation/IcuSupport.h"

namespace quendral::text {

namespace {

using icu_support::piece;
using icu_support::toUnicode;
using icu_support::toUtf8;

constexpr char32_t replacementCharacter = 0xFFFD;

/// Reads the code point at `index` (advancing it); ill-formed bytes read as U+FFFD.
UChar32 nextCodePoint(std::string_view text, int32_t& index)
{
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), index, static_cast<int32_t>(text.size()), c);
    return c < 0 ? static_cast<UChar32>(replacementCharacter) : c;
}

bool whiteSpace(UChar32 c) { return u_isUWhiteSpace(c) != 0; }

// --- ICU objects built once -------------------------------------------------

const icu::Normalizer2& nfcNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* instance = icu::Normalizer2::getNFCInstance(status);
    return *instance;
}

const icu::Normalizer2& nfdNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* instance = icu::Normalizer2::getNFDInstance(status);
    return *instance;
}

const icu::Normalizer2& nfkcNormalizer()
{
    UErrorCode status = U_ZERO_ERROR;
    static const icu::Normalizer2* instance = icu::Normalizer2::getNFKCInstance(status);
    return *instance;
}

icu::UnicodeString normalized(const icu::Normalizer2& normalizer, const icu::UnicodeString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    if (normalizer.isNormalized(text, status) && U_SUCCESS(status)) {
        return text;
    }
    status = U_ZERO_ERROR;
    icu::UnicodeString out = normalizer.normalize(text, status);
    return U_SUCCESS(status) ? out : text;
}

/// Break iterators keep position state, so every thread has its own.
icu::BreakIterator* characterBreaks()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return iterator.get();
}

icu::BreakIterator* wordBreaks()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return iterator.get();
}

/// Collators for the current locale. Comparing with one collator from two
/// threads is not something we want to rely on, so every thread keeps its own
/// pair and rebuilds it when the current locale changes.
struct LocaleCollators {
    std::uint64_t generation = 0;
    std::unique_ptr<icu::Collator> caseInsensitive; // secondary strength: case ignored, accents count
    std::unique_ptr<icu::Collator> standard;        // the same, with digit runs compared as numbers
    bool turkic = false;                            // dotted and dotless i fold apart
};

// A process started in the C or POSIX locale (LANG=C.UTF-8 or unset) gets
// ICU's "en_US_POSIX", whose collation orders by code point ("Banana" before
// "apple") and keeps case apart at every strength. Such a locale names no
// language the seller reads, so it collates like the root locale.
icu::Locale collationLocale(const icu::Locale& locale)
{
    const std::string_view language = locale.getLanguage();
    const std::string_view variant = locale.getVariant();
    if (variant == "POSIX" || language == "c" || language == "posix") return icu::Locale::getRoot();
    return locale;
}

LocaleCollators& collators()
{
    thread_local LocaleCollators cache;
    const std::uint64_t generation = icu_support::currentLocaleGeneration();
    if (cache.generation != generation || !cache.caseInsensitive) {
        const icu::Locale locale = icu::Locale::getDefault();
        UErrorCode status = U_ZERO_ERROR;
        cache.caseInsensitive.reset(icu::Collator::createInstance(collationLocale(locale), status));
        if (U_FAILURE(status) || !cache.caseInsensitive) {
            status = U_ZERO_ERROR;
            cache.caseInsensitive.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        }
        cache.caseInsensitive->setStrength(icu::Collator::SECONDARY);
        cache.caseInsensitive->setAttribute(UCOL_NORMALIZATION_MODE, UCOL_ON, status);
        status = U_ZERO_ERROR;
        cache.standard.reset(cache.caseInsensitive->clone());
        cache.standard->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
        const std::string_view language = locale.getLanguage();
        cache.turkic = language == "tr" || language == "az";
        cache.generation = generation;
    }
    return cache;
}

int sign(UCollationResult result) { return result == UCOL_LESS ? -1 : (result == UCOL_GREATER ? 1 : 0); }

/// Full case folding (no locale), or the Turkic variant when asked.
icu::UnicodeString caseFolded(icu::UnicodeString text, bool turkic = false)
{
    text.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    return text;
}

/// The comparison form used by the case-insensitive containment: case folded, then NFC.
icu::UnicodeString searchForm(std::string_view text, bool turkic)
{
    return normalized(nfcNormalizer(), caseFolded(toUnicode(text), turkic));
}

bool isMarkAt(const icu::UnicodeString& text, int32_t index)
{
    return index < text.length() && (U_GET_GC_MASK(text.char32At(index)) & U_GC_M_MASK) != 0;
}

/// Iterates the grapheme boundaries of UTF-8 text as byte offsets. The break
/// iterator reads the UTF-8 through a UText, so its indices are byte offsets
/// and nothing is converted.
template <class Visit>
void forEachGraphemeEnd(std::string_view text, Visit visit)
{
    if (isAscii(text)) {
        // In ASCII only "\r\n" joins two characters into one.
        std::size_t index = 0;
        while (index < text.size()) {
            index += (text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n') ? 2 : 1;
            if (!visit(index)) {
                return;
            }
        }
        return;
    }
    icu::BreakIterator* breaks = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    UText utext = UTEXT_INITIALIZER;
    utext_openUTF8(&utext, text.data(), static_cast<int64_t>(text.size()), &status);
    if (breaks == nullptr || U_FAILURE(status)) {
        utext_close(&utext);
        return;
    }
    breaks->setText(&utext, status);
    breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; end = breaks->next()) {
        if (!visit(static_cast<std::size_t>(end))) {
            break;
        }
    }
    // Leave the iterator pointing at nothing we are about to release.
    static const icu::UnicodeString nothing;
    breaks->setText(nothing);
    utext_close(&utext);
}

} // namespace

// --- trimming ----------------------------------------------------------------

std::string trimmed(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !whiteSpace(c)) {
            break;
        }
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, start, previous, c);
        if (c < 0 || !whiteSpace(c)) {
            break;
        }
        end = previous;
    }
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

bool isBlank(std::string_view text)
{
    int32_t index = 0;
    while (index < static_cast<int32_t>(text.size())) {
        if (!whiteSpace(nextCodePoint(text, index))) {
            return false;
        }
    }
    return true;
}

std::string collapsingWhitespace(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    int32_t index = 0;
    while (index < static_cast<int32_t>(text.size())) {
        const int32_t start = index;
        const UChar32 c = nextCodePoint(text, index);
        if (whiteSpace(c)) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !out.empty()) {
            out.push_back(' ');
        }
        pendingSpace = false;
        out.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(index - start)));
    }
    return out;
}

// --- case mapping ------------------------------------------------------------

std::string lowercased(std::string_view text)
{
    if (isAscii(text)) {
        return asciiLowercased(text);
    }
    icu::UnicodeString unicode = toUnicode(text);
    unicode.toLower(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::string uppercased(std::string_view text)
{
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out) {
            c = asciiUppercased(c);
        }
        return out;
    }
    icu::UnicodeString unicode = toUnicode(text);
    unicode.toUpper(icu::Locale::getRoot());
    return toUtf8(unicode);
}

std::string capitalized(std::string_view text)
{
    icu::UnicodeString unicode = toUnicode(text);
    unicode.toTitle(wordBreaks(), icu::Locale::getRoot());
    return toUtf8(unicode);
}

// --- code point classes ------------------------------------------------------

bool isLetter(char32_t codePoint) { return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & U_GC_L_MASK) != 0; }

bool isMark(char32_t codePoint) { return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & U_GC_M_MASK) != 0; }

bool isNumber(char32_t codePoint) { return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & U_GC_N_MASK) != 0; }

bool isDecimalDigit(char32_t codePoint)
{
    return u_charType(static_cast<UChar32>(codePoint)) == U_DECIMAL_DIGIT_NUMBER;
}

std::optional<long long> wholeNumberValue(char32_t codePoint)
{
    const double value = u_getNumericValue(static_cast<UChar32>(codePoint));
    if (value == U_NO_NUMERIC_VALUE || value != static_cast<double>(static_cast<long long>(value))) return std::nullopt;
    return static_cast<long long>(value);
}

bool isWhitespace(char32_t codePoint) { return whiteSpace(static_cast<UChar32>(codePoint)); }

bool isPunctuation(char32_t codePoint) { return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & U_GC_P_MASK) != 0; }

bool isAlphanumeric(char32_t codePoint)
{
    return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

std::string keepingAlphanumerics(std::string_view text)
{
    std::u32string kept;
    for (char32_t c : codePoints(text)) {
        if (isAlphanumeric(c)) kept.push_back(c);
    }
    return fromCodePoints(kept);
}

std::vector<std::string> alphanumericRuns(std::string_view text)
{
    std::vector<std::string> runs;
    std::u32string run;
    for (char32_t c : codePoints(text)) {
        if (isAlphanumeric(c)) {
            run.push_back(c);
        } else if (!run.empty()) {
            runs.push_back(fromCodePoints(run));
            run.clear();
        }
    }
    if (!run.empty()) runs.push_back(fromCodePoints(run));
    return runs;
}

// --- code points -------------------------------------------------------------

bool isValidUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int64_t>(text.size());
    int64_t index = 0;
    while (index < length) {
        if (bytes[index] < 0x80) {
            ++index;
            continue;
        }
        // U8_NEXT takes 32-bit offsets; a sequence is at most 4 bytes long.
        const int32_t window = static_cast<int32_t>(std::min<int64_t>(length - index, 4));
        int32_t offset = 0;
        UChar32 c = 0;
        U8_NEXT(bytes + index, offset, window, c);
        if (c < 0) return false;
        index += offset;
    }
    return true;
}

std::u32string codePoints(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    int32_t index = 0;
    while (index < static_cast<int32_t>(text.size())) {
        out.push_back(static_cast<char32_t>(nextCodePoint(text, index)));
    }
    return out;
}

std::string fromCodePoints(std::u32string_view codePoints)
{
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t codePoint : codePoints) {
        const bool valid = codePoint <= 0x10FFFF && !(codePoint >= 0xD800 && codePoint <= 0xDFFF);
        const UChar32 c = static_cast<UChar32>(valid ? codePoint : replacementCharacter);
        uint8_t buffer[U8_MAX_LENGTH];
        int32_t length = 0;
        U8_APPEND_UNSAFE(buffer, length, c); // c is a valid scalar value here
        out.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
    }
    return out;
}

std::string fromCodePoint(char32_t codePoint) { return fromCodePoints(std::u32string_view(&codePoint, 1)); }

// --- graphemes ---------------------------------------------------------------

std::size_t graphemeCount(std::string_view text)
{
    std::size_t count = 0;
    forEachGraphemeEnd(text, [&](std::size_t) {
        ++count;
        return true;
    });
    return count;
}

std::string graphemePrefix(std::string_view text, std::size_t count)
{
    if (count == 0) {
        return {};
    }
    std::size_t seen = 0;
    std::size_t cut = text.size();
    forEachGraphemeEnd(text, [&](std::size_t end) {
        if (++seen == count) {
            cut = end;
            return false;
        }
        return true;
    });
    return std::string(text.substr(0, cut));
}

std::string shortened(std::string_view text, std::size_t limit)
{
    // A text of no more bytes than the limit has no more characters either.
    if (text.size() <= limit) return std::string(text);
    const std::size_t byteLimit = limit * shortenedBytesPerCharacter;
    // Only the bytes that may be kept are read, and the longest code point
    // beyond them: whether a character ends at a place depends on what stands
    // before it and the code point after it, so every end short of the
    // window's is the text's own. A letter carrying a hundred thousand marks
    // is one character and is not read to its end.
    constexpr std::size_t longestCodePoint = 4;
    const std::string_view window = text.substr(0, std::min(text.size(), byteLimit + longestCodePoint));
    const bool wholeText = window.size() == text.size();
    std::size_t kept = 0;
    std::size_t cut = 0;
    forEachGraphemeEnd(window, [&](std::size_t end) {
        if ((!wholeText && end == window.size()) || end > byteLimit || kept == limit) return false;
        ++kept;
        cut = end;
        return true;
    });
    if (cut == text.size()) return std::string(text);
    return std::string(text.substr(0, cut)) + "...";
}

std::vector<std::string> graphemes(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    forEachGraphemeEnd(text, [&](std::size_t end) {
        out.emplace_back(text.substr(start, end - start));
        start = end;
        return true;
    });
    return out;
}

// --- localized comparison ----------------------------------------------------

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    return sign(collators().caseInsensitive->compareUTF8(piece(a), piece(b), status));
}

int localizedStandardCompare(std::string_view a, std::string_view b)
{
    UErrorCode status = U_ZERO_ERROR;
    return sign(collators().standard->compareUTF8(piece(a), piece(b), status));
}

bool localizedCaseInsensitiveContains(std::string_view haystack, std::string_view needle)
{
    if (needle.empty()) {
        return false;
    }
    LocaleCollators& locale = collators();
    if (!locale.turkic && isAscii(needle) && isAscii(haystack)) {
        const auto equal = [](char x, char y) { return asciiLowercased(x) == asciiLowercased(y); };
        return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), equal) != haystack.end();
    }
    const icu::UnicodeString folded = searchForm(haystack, locale.turkic);
    const icu::UnicodeString wanted = searchForm(needle, locale.turkic);
    if (wanted.isEmpty()) {
        return false;
    }
    // A hit that ends before a combining mark only matched part of a character
    // ("e" inside "e" + U+0301 that did not compose): keep looking.
    for (int32_t from = 0; from <= folded.length() - wanted.length();) {
        const int32_t at = folded.indexOf(wanted, from);
        if (at < 0) {
            return false;
        }
        if (!isMarkAt(folded, at + wanted.length())) {
            return true;
        }
        from = at + 1;
    }
    return false;
}

std::vector<std::size_t> localizedCaseInsensitiveOrder(const std::vector<std::string>& keys)
{
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    icu::Collator& collator = *collators().caseInsensitive;
    if (keys.size() < 16) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            UErrorCode status = U_ZERO_ERROR;
            return collator.compareUTF8(piece(keys[x]), piece(keys[y]), status) == UCOL_LESS;
        });
        return order;
    }
    // Collate each key once: sort keys compare bytewise exactly as the
    // collator compares the texts.
    std::vector<std::string> sortKeys(keys.size());
    std::vector<uint8_t> buffer(256);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const icu::UnicodeString unicode = toUnicode(keys[i]);
        int32_t length = collator.getSortKey(unicode, buffer.data(), static_cast<int32_t>(buffer.size()));
        if (length > static_cast<int32_t>(buffer.size())) {
            buffer.resize(static_cast<std::size_t>(length));
            length = collator.getSortKey(unicode, buffer.data(), static_cast<int32_t>(buffer.size()));
        }
        // The key ends with a zero byte that is not part of the comparison.
        sortKeys[i].assign(reinterpret_cast<const char*>(buffer.data()),
                           static_cast<std::size_t>(std::max(length - 1, 0)));
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t x, std::size_t y) { return sortKeys[x] < sortKeys[y]; });
    return order;
}

void sortLocalizedCaseInsensitive(std::vector<std::string>& values)
{
    const std::vector<std::size_t> order = localizedCaseInsensitiveOrder(values);
    std::vector<std::string> sorted;
    sorted.reserve(values.size());
    for (std::size_t index : order) {
        sorted.push_back(std::move(values[index]));
    }
    values = std::move(sorted);
}

// --- folding and normalization -------------------------------------------------

std::string folded(std::string_view text, bool caseInsensitive, bool diacriticInsensitive)
{
    if (!caseInsensitive && !diacriticInsensitive) {
        return std::string(text);
    }
    if (isAscii(text)) {
        return caseInsensitive ? asciiLowercased(text) : std::string(text);
    }
    icu::UnicodeString unicode = toUnicode(text);
    if (caseInsensitive) {
        unicode.foldCase(U_FOLD_CASE_DEFAULT);
    }
    if (diacriticInsensitive) {
        // Decompose, drop the nonspacing marks that carry the diacritics, and
        // compose what is left again.
        const icu::UnicodeString decomposed = normalized(nfdNormalizer(), unicode);
        icu::UnicodeString stripped;
        for (int32_t i = 0; i < decomposed.length();) {
            const UChar32 c = decomposed.char32At(i);
            if (u_charType(c) != U_NON_SPACING_MARK) {
                stripped.append(c);
            }
            i += U16_LENGTH(c);
        }
        unicode = normalized(nfcNormalizer(), stripped);
    }
    return toUtf8(unicode);
}

bool canonicallyEqual(std::string_view a, std::string_view b)
{
    if (a == b) {
        return true;
    }
    if (isAscii(a) && isAscii(b)) {
        return false;
    }
    return normalized(nfcNormalizer(), toUnicode(a)) == normalized(nfcNormalizer(), toUnicode(b));
}

std::string nfc(std::string_view text)
{
    if (isAscii(text)) {
        return std::string(text);
    }
    return toUtf8(normalized(nfcNormalizer(), toUnicode(text)));
}

std::string nfkc(std::string_view text)
{
    if (isAscii(text)) {
        return std::string(text);
    }
    return toUtf8(normalized(nfkcNormalizer(), toUnicode(text)));
}

// --- the reading fold ---------------------------------------------------------

bool isApostropheLike(char32_t codePoint)
{
    switch (codePoint) {
    case U'\'':     // apostrophe
    case U'`':      // grave accent
    case U'\u00B4': // acute accent
    case U'\u02B9': // modifier letter prime
    case U'\u02BB': // modifier letter turned comma
    case U'\u02BC': // modifier letter apostrophe
    case U'\u02BD': // modifier letter reversed comma
    case U'\u02C8': // modifier letter vertical line
    case U'\u02CA': // modifier letter acute accent
    case U'\u02CB': // modifier letter grave accent
    case U'\u055A': // Armenian apostrophe
    case U'\u05F3': // Hebrew punctuation geresh
    case U'\u1FBD': // Greek koronis
    case U'\u1FBF': // Greek psili
    case U'\u1FEF': // Greek varia
    case U'\u1FFD': // Greek oxia
    case U'\u2018': // left single quotation mark
    case U'\u2019': // right single quotation mark
    case U'\u201B': // single high-reversed-9 quotation mark
    case U'\u2032': // prime
    case U'\u2035': // reversed prime
    case U'\uA78B': // Latin capital letter saltillo
    case U'\uA78C': // Latin small letter saltillo
    case U'\uFF07': // fullwidth apostrophe
    case U'\uFF40': // fullwidth grave accent
        return true;
    default: return false;
    }
}

bool isDashLike(char32_t codePoint)
{
    switch (codePoint) {
    case U'\u00AD': // soft hyphen
    case U'\u2043': // hyphen bullet
    case U'\u207B': // superscript minus
    case U'\u208B': // subscript minus
    case U'\u2212': // minus sign
    case U'\u2796': // heavy minus sign
        return true;
    default: return u_charType(static_cast<UChar32>(codePoint)) == U_DASH_PUNCTUATION;
    }
}

void appendReadingFolded(char32_t codePoint, std::u32string& out)
{
    const auto alike = [](char32_t c) { return isApostropheLike(c) ? U'\'' : isDashLike(c) ? U'-' : c; };
    if (codePoint < 0x80) {
        const char32_t c = alike(codePoint);
        out.push_back(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c);
        return;
    }
    // Before the fold, which reads an acute accent as a space and a mark.
    if (isApostropheLike(codePoint) || isDashLike(codePoint)) {
        out.push_back(alike(codePoint));
        return;
    }
    const auto c = static_cast<UChar32>(codePoint);
    if (nfkcNormalizer().isInert(c) && !u_hasBinaryProperty(c, UCHAR_CHANGES_WHEN_CASEFOLDED)) {
        out.push_back(codePoint);
        return;
    }
    icu::UnicodeString folded = normalized(nfkcNormalizer(), icu::UnicodeString(c));
    folded.foldCase();
    // A case-folded form may itself have a compatibility form to fold to.
    folded = normalized(nfkcNormalizer(), folded);
    for (int32_t index = 0; index < folded.length();) {
        const UChar32 part = folded.char32At(index);
        out.push_back(alike(static_cast<char32_t>(part)));
        index += U16_LENGTH(part);
    }
}

std::string readingFolded(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (int32_t index = 0; index < static_cast<int32_t>(text.size());) {
        appendReadingFolded(static_cast<char32_t>(nextCodePoint(text, index)), out);
    }
    return fromCodePoints(out);
}

// --- lines and byte-wise helpers -------------------------------------------------

std::vector<std::string> lines(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    std::size_t index = 0;
    while (index < text.size()) {
        const auto c = static_cast<unsigned char>(text[index]);
        std::size_t breakLength = 0;
        if (c >= 0x0A && c <= 0x0D) {
            breakLength = 1;
        } else if (c == 0xC2 && index + 1 < text.size() && static_cast<unsigned char>(text[index + 1]) == 0x85) {
            breakLength = 2; // U+0085
        } else if (c == 0xE2 && index + 2 < text.size() && static_cast<unsigned char>(text[index + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[index + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[index + 2]) == 0xA9)) {
            breakLength = 3; // U+2028, U+2029
        }
        if (breakLength == 0) {
            ++index;
            continue;
        }
        out.emplace_back(text.substr(start, index - start));
        index += breakLength;
        start = index;
    }
    out.emplace_back(text.substr(start));
    return out;
}

std::vector<std::string> split(std::string_view text, std::string_view separator)
{
    if (separator.empty()) {
        return {std::string(text)};
    }
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        out.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    out.emplace_back(text.substr(start));
    return out;
}

std::string join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out.append(separator);
        }
        out.append(parts[i]);
    }
    return out;
}

std::string replacingAll(std::string_view text, std::string_view target, std::string_view replacement)
{
    if (target.empty()) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t at = text.find(target); at != std::string_view::npos; at = text.find(target, start)) {
        out.append(text.substr(start, at - start));
        out.append(replacement);
        start = at + target.size();
    }
    out.append(text.substr(start));
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool endsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool startsWithCaseInsensitive(std::string_view text, std::string_view prefix)
{
    if (isAscii(text) && isAscii(prefix)) {
        return text.size() >= prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), text.begin(),
                          [](char x, char y) { return asciiLowercased(x) == asciiLowercased(y); });
    }
    const icu::UnicodeString foldedText = caseFolded(toUnicode(text));
    const icu::UnicodeString foldedPrefix = caseFolded(toUnicode(prefix));
    return foldedText.startsWith(foldedPrefix);
}

bool equalsCaseInsensitive(std::string_view a, std::string_view b)
{
    if (isAscii(a) && isAscii(b)) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return asciiLowercased(x) == asciiLowercased(y);
               });
    }
    return caseFolded(toUnicode(a)) == caseFolded(toUnicode(b));
}

// --- ASCII -------------------------------------------------------------------

bool isAscii(std::string_view text)
{
    for (unsigned char c : text) {
        if (c >= 0x80) {
            return false;
        }
    }
    return true;
}

bool containsAny(std::string_view text, std::initializer_list<std::string_view> parts)
{
    return containsAny<std::initializer_list<std::string_view>>(text, parts);
}

std::string trimmedOfWhitespaceAndPunctuation(std::string_view text)
{
    const std::u32string points = codePoints(text);
    const auto isTrimmed = [](char32_t c) { return isWhitespace(c) || isPunctuation(c); };
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && isTrimmed(points[begin])) ++begin;
    while (end > begin && isTrimmed(points[end - 1])) --end;
    return fromCodePoints(std::u32string_view(points).substr(begin, end - begin));
}

std::vector<std::string> trimmedNonEmpty(const std::vector<std::string>& texts)
{
    std::vector<std::string> kept;
    for (const std::string& value : texts) {
        std::string trimmedValue = trimmed(value);
        if (!trimmedValue.empty()) kept.push_back(std::move(trimmedValue));
    }
    return kept;
}

std::vector<std::string> deduplicatedTrimmedIgnoringCase(const std::vector<std::string>& texts)
{
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const std::string& value : texts) {
        std::string trimmedValue = trimmed(value);
        if (trimmedValue.empty() || !seen.insert(lowercased(trimmedValue)).second) continue;
        kept.push_back(std::move(trimmedValue));
    }
    return kept;
}

char asciiLowercased(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string asciiLowercased(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = asciiLowercased(c);
    }
    return out;
}

char asciiUppercased(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string asciiUppercased(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = asciiUppercased(c);
    }
    return out;
}

bool equalsAsciiCaseInsensitive(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLowercased(a[i]) != asciiLowercased(b[i])) return false;
    }
    return true;
}

std::string trimmedOfAsciiCharacters(std::string_view text, std::string_view characters)
{
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(characters);
    return std::string(text.substr(first, last - first + 1));
}

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

namespace {

/// An optional sign, digits, and at most one decimal point with digits on some side.
bool isPlainNumber(std::string_view field)
{
    std::size_t index = 0;
    if (index < field.size() && (field[index] == '+' || field[index] == '-')) ++index;
    bool sawDigit = false;
    bool sawPoint = false;
    for (; index < field.size(); ++index) {
        const char c = field[index];
        if (c >= '0' && c <= '9') {
            sawDigit = true;
        } else if (c == '.' && !sawPoint) {
            sawPoint = true;
        } else {
            return false;
        }
    }
    return sawDigit;
}

std::string csvCell(std::string_view field)
{
    std::string cell;
    if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos &&
        !isPlainNumber(field)) {
        cell.push_back('\'');
    }
    cell.append(field);
    const bool needsQuoting = cell.find_first_of(",\"\n\r") != std::string::npos;
    cell = replacingAll(cell, "\"", "\"\"");
    return needsQuoting ? "\"" + cell + "\"" : cell;
}

} // namespace

std::string csvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line.push_back(',');
        line += csvCell(fields[i]);
    }
    return line;
}

// --- where two texts part ----------------------------------------------------

namespace {

bool isContinuationByteAt(std::string_view text, std::size_t index)
{
    return index < text.size() && (static_cast<unsigned char>(text[index]) & 0xC0) == 0x80;
}

/// A regional indicator (U+1F1E6 to U+1F1FF) starts at `index`.
bool startsRegionalIndicator(std::string_view text, std::size_t index)
{
    if (index + 4 > text.size()) return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data()) + index;
    return bytes[0] == 0xF0 && bytes[1] == 0x9F && bytes[2] == 0x87 && bytes[3] >= 0xA6 && bytes[3] <= 0xBF;
}

/// The character boundaries of one UTF-8 text, asked at a few places: the
/// break iterator reads only around each one (its safe rules find where to
/// start), never the whole text. Texts past 2 GB are read whole instead.
class CharacterBoundaries {
public:
    explicit CharacterBoundaries(std::string_view text) : text_(text)
    {
        UErrorCode status = U_ZERO_ERROR;
        if (text.size() <= static_cast<std::size_t>(INT32_MAX))
            utext_openUTF8(&utext_, text.data(), static_cast<int64_t>(text.size()), &status);
        open_ = U_SUCCESS(status) && text.size() <= static_cast<std::size_t>(INT32_MAX) && characterBreaks();
        if (!open_) {
            forEachGraphemeEnd(text, [this](std::size_t end) {
                ends_.push_back(end);
                return true;
            });
        }
    }
    ~CharacterBoundaries()
    {
        if (open_) {
            static const icu::UnicodeString nothing;
            characterBreaks()->setText(nothing);
        }
        utext_close(&utext_);
    }
    CharacterBoundaries(const CharacterBoundaries&) = delete;
    CharacterBoundaries& operator=(const CharacterBoundaries&) = delete;

    bool isBoundary(std::size_t at)
    {
        if (at == 0 || at >= text_.size()) return true;
        if (!open_) return std::binary_search(ends_.begin(), ends_.end(), at);
        return iterator()->isBoundary(static_cast<int32_t>(at));
    }
    /// The last boundary before `at` (0 at the start).
    std::size_t preceding(std::size_t at)
    {
        if (at == 0) return 0;
        if (!open_) {
            const auto found = std::lower_bound(ends_.begin(), ends_.end(), at);
            return found == ends_.begin() ? 0 : *std::prev(found);
        }
        const int32_t found = iterator()->preceding(static_cast<int32_t>(at));
        return found == icu::BreakIterator::DONE ? 0 : static_cast<std::size_t>(found);
    }
    /// The first boundary after `at` (the end at the end).
    std::size_t following(std::size_t at)
    {
        if (at >= text_.size()) return text_.size();
        if (!open_) return *std::upper_bound(ends_.begin(), ends_.end(), at);
        const int32_t found = iterator()->following(static_cast<int32_t>(at));
        return found == icu::BreakIterator::DONE ? text_.size() : static_cast<std::size_t>(found);
    }

private:
    /// The one iterator of the thread, pointed at this text: pointing it is
    /// cheap, so two texts take turns.
    icu::BreakIterator* iterator()
    {
        icu::BreakIterator* breaks = characterBreaks();
        UErrorCode status = U_ZERO_ERROR;
        breaks->setText(&utext_, status);
        return breaks;
    }

    std::string_view text_;
    UText utext_ = UTEXT_INITIALIZER;
    bool open_ = false;
    std::vector<std::size_t> ends_;
};

} // namespace

SharedCharacterEnds sharedCharacterEnds(std::string_view before, std::string_view after)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(shorter), after.begin()).first -
        before.begin());
    if (prefix == before.size() && prefix == after.size()) return {.prefixBytes = prefix, .suffixBytes = 0};
    // Back to where a character may start in both, then to where one starts in both.
    while (prefix > 0 && (isContinuationByteAt(before, prefix) || isContinuationByteAt(after, prefix))) --prefix;
    CharacterBoundaries old(before);
    CharacterBoundaries now(after);
    while (prefix > 0 && !(old.isBoundary(prefix) && now.isBoundary(prefix)))
        prefix = std::min(old.preceding(prefix), now.preceding(prefix));

    std::size_t common = 0;
    const std::size_t room = shorter - prefix;
    while (common < room && before[before.size() - 1 - common] == after[after.size() - 1 - common]) ++common;
    const std::size_t shift = after.size() - before.size(); // wraps; only ever added back
    std::size_t start = before.size() - common;
    while (start < before.size() && isContinuationByteAt(before, start)) ++start;
    // The first boundary of both after which the two read alike: the
    // characters there follow from equal bytes alone, but a run of regional
    // indicators pairs up from its first one, which may lie in what differs.
    const auto sharesReading = [&](std::size_t at) {
        if (at == before.size()) return true;
        if (!old.isBoundary(at) || !now.isBoundary(at + shift)) return false;
        return !startsRegionalIndicator(before, at) ||
               (!(at >= 4 && startsRegionalIndicator(before, at - 4)) &&
                !(at + shift >= 4 && startsRegionalIndicator(after, at + shift - 4)));
    };
    while (!sharesReading(start)) start = old.following(start);
    // Then back over whole characters the two still share.
    while (start > prefix) {
        const std::size_t oldStart = old.preceding(start);
        const std::size_t nowStart = now.preceding(start + shift);
        if (oldStart < prefix || nowStart < prefix || start - oldStart != start + shift - nowStart ||
            before.substr(oldStart, start - oldStart) != after.substr(nowStart, start - oldStart))
            break;
        start = oldStart;
    }
    return {.prefixBytes = prefix, .suffixBytes = before.size() - start};
}

std::size_t graphemeCountUpTo(std::string_view text, std::size_t limit)
{
    std::size_t count = 0;
    if (limit == 0) return 0;
    forEachGraphemeEnd(text, [&](std::size_t) { return ++count < limit; });
    return count;
}

} // namespace quendral::text
