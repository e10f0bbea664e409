#include "QuendralDomain/Drafts/ListedEntryInText.h"

#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

bool isTokenCharacter(char32_t c) { return text::isLetter(c) || text::isMark(c) || text::isNumber(c); }
bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isSign(char32_t c) { return c == U'+' || c == U'-'; }

/// The text's tokens, lower-cased: runs of letters, marks and digits. Inside
/// a number a point, a fraction bar and a range dash stay ("10.5", "1/2",
/// "3-4"), and a sign written before a number is part of it ("+1.50"); every
/// other character only separates.
std::vector<std::string> textTokens(std::string_view value)
{
    const std::u32string characters = text::codePoints(text::lowercased(value));
    const std::size_t count = characters.size();
    const auto digitAt = [&](std::size_t index) { return index < count && isAsciiDigit(characters[index]); };
    std::vector<std::string> tokens;
    std::size_t index = 0;
    while (index < count) {
        const char32_t c = characters[index];
        const bool signStart = isSign(c) && digitAt(index + 1) &&
                               (index == 0 || !isTokenCharacter(characters[index - 1]));
        if (!isTokenCharacter(c) && !signStart) {
            ++index;
            continue;
        }
        const std::size_t start = index;
        index += signStart ? 1 : 0;
        while (index < count) {
            const char32_t g = characters[index];
            const bool numberJoin = (g == U'.' || g == U'/' || g == U'-') && index > start && digitAt(index - 1) &&
                                    digitAt(index + 1);
            if (!isTokenCharacter(g) && !numberJoin) break;
            ++index;
        }
        tokens.push_back(text::fromCodePoints(characters.substr(start, index - start)));
    }
    return tokens;
}

bool holdsDigit(std::string_view token)
{
    for (const char32_t c : text::codePoints(token)) {
        if (text::isNumber(c)) return true;
    }
    return false;
}

/// Digits only, at most 18 of them, as a whole number.
std::optional<std::int64_t> asciiWholeNumber(std::u32string_view digits)
{
    if (digits.empty() || digits.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (const char32_t c : digits) {
        if (!isAsciiDigit(c)) return std::nullopt;
        value = value * 10 + static_cast<std::int64_t>(c - U'0');
    }
    return value;
}

/// numerator / denominator when it has an exact decimal value.
std::optional<Decimal> exactFraction(std::int64_t numerator, std::int64_t denominator)
{
    constexpr int places = 12;
    if (denominator == 0) return std::nullopt;
    const Decimal quotient = Decimal(numerator).dividedBy(Decimal(denominator), places);
    if (quotient * Decimal(denominator) != Decimal(numerator)) return std::nullopt;
    return quotient;
}

/// The vulgar fractions with an exact decimal value.
std::optional<Decimal> vulgarFraction(char32_t c)
{
    struct Vulgar {
        char32_t character;
        std::int64_t numerator;
        std::int64_t denominator;
    };
    static constexpr Vulgar fractions[] = {{U'\u00BD', 1, 2}, {U'\u00BC', 1, 4}, {U'\u00BE', 3, 4}, {U'\u215B', 1, 8},
                                           {U'\u215C', 3, 8}, {U'\u215D', 5, 8}, {U'\u215E', 7, 8}, {U'\u2155', 1, 5},
                                           {U'\u2156', 2, 5}, {U'\u2157', 3, 5}, {U'\u2158', 4, 5}, {U'\u2152', 1, 10}};
    for (const Vulgar& fraction : fractions) {
        if (fraction.character == c) return exactFraction(fraction.numerator, fraction.denominator);
    }
    return std::nullopt;
}

/// The unsigned value of "10", "10.5", "1/2", "10 1/2", "10-1/2", "10½", "10 ½", "½".
std::optional<Decimal> unsignedWrittenValue(std::u32string_view body)
{
    if (body.empty()) return std::nullopt;
    if (const auto vulgar = vulgarFraction(body.back())) {
        std::u32string_view whole = body.substr(0, body.size() - 1);
        if (!whole.empty() && whole.back() == U' ') whole.remove_suffix(1);
        if (whole.empty()) return vulgar;
        const auto wholeValue = asciiWholeNumber(whole);
        if (!wholeValue) return std::nullopt;
        return Decimal(*wholeValue) + *vulgar;
    }
    const std::size_t bar = body.find(U'/');
    if (bar == std::u32string_view::npos) {
        // The sign is read already: what is left is a plain number or none.
        if (!isAsciiDigit(body.front())) return std::nullopt;
        return sellerPlainNumber(text::fromCodePoints(body));
    }
    const auto denominator = asciiWholeNumber(body.substr(bar + 1));
    const std::u32string_view head = body.substr(0, bar);
    const std::size_t gap = head.find_first_of(U" -");
    const auto numerator = asciiWholeNumber(gap == std::u32string_view::npos ? head : head.substr(gap + 1));
    if (!denominator || !numerator) return std::nullopt;
    const auto fraction = exactFraction(*numerator, *denominator);
    if (!fraction || gap == std::u32string_view::npos) return fraction;
    const auto whole = asciiWholeNumber(head.substr(0, gap));
    if (!whole) return std::nullopt;
    return Decimal(*whole) + *fraction;
}

/// Two tokens name the same thing: written alike, or, where numbers are read
/// by value, the same written number.
bool sameToken(const std::string& a, const std::string& b, bool numbersByValue)
{
    if (a == b) return true;
    if (!numbersByValue || !holdsDigit(a) || !holdsDigit(b)) return false;
    const auto first = writtenNumber(a);
    return first && first == writtenNumber(b);
}

/// Where `inner` stands whole and in order inside `outer`: the start of each such place.
std::vector<std::size_t> placesOf(const std::vector<std::string>& inner, const std::vector<std::string>& outer,
                                  bool numbersByValue)
{
    std::vector<std::size_t> places;
    if (inner.empty() || inner.size() > outer.size()) return places;
    for (std::size_t start = 0; start + inner.size() <= outer.size(); ++start) {
        bool same = true;
        for (std::size_t offset = 0; same && offset < inner.size(); ++offset)
            same = sameToken(inner[offset], outer[start + offset], numbersByValue);
        if (same) places.push_back(start);
    }
    return places;
}

/// True when `outer` holds a number outside [start, start + length).
bool numberBesidePlace(const std::vector<std::string>& outer, std::size_t start, std::size_t length)
{
    for (std::size_t index = 0; index < outer.size(); ++index) {
        if ((index < start || index >= start + length) && holdsDigit(outer[index])) return true;
    }
    return false;
}

std::optional<std::size_t> onlyEntry(const std::set<std::size_t>& found)
{
    if (found.size() != 1) return std::nullopt;
    return *found.begin();
}

} // namespace

std::optional<WrittenNumber> writtenNumber(std::string_view value)
{
    const std::u32string characters = text::codePoints(text::trimmed(value));
    if (characters.empty()) return std::nullopt;
    const char sign = isSign(characters.front()) ? static_cast<char>(characters.front()) : '\0';
    const auto magnitude = unsignedWrittenValue(std::u32string_view(characters).substr(sign ? 1 : 0));
    if (!magnitude) return std::nullopt;
    return WrittenNumber{.value = sign == '-' ? -*magnitude : *magnitude, .sign = sign};
}

std::optional<std::size_t> entryWrittenInTextIndex(std::string_view value, const SellerSpelledEntries& entries)
{
    const std::vector<std::string> tokens = textTokens(value);
    struct Match {
        std::size_t entry;
        std::size_t start;
        std::size_t length;
    };
    std::vector<Match> matches;
    for (std::size_t i = 0; i < entries.count; ++i) {
        const std::vector<std::string> entryTokens = textTokens(entries.text(i));
        for (const std::size_t start : placesOf(entryTokens, tokens, false))
            matches.push_back({.entry = i, .start = start, .length = entryTokens.size()});
    }
    // A match inside a longer one is part of that one: "12" in "WH-12".
    std::set<std::size_t> found;
    for (const Match& match : matches) {
        bool inside = false;
        for (const Match& other : matches) {
            inside = inside || (other.length > match.length && other.start <= match.start &&
                                match.start + match.length <= other.start + other.length);
        }
        if (!inside) found.insert(match.entry);
    }
    return onlyEntry(found);
}

std::optional<std::size_t> modelAnswerNumberEntryIndex(std::string_view answer, const SellerSpelledEntries& entries)
{
    const auto number = writtenNumber(answer);
    if (!number) return std::nullopt;
    for (std::size_t i = 0; i < entries.count; ++i) {
        if (writtenNumber(entries.text(i)) == number) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> modelAnswerSameLettersEntryIndex(std::string_view answer,
                                                            const SellerSpelledEntries& entries)
{
    const std::string letters = text::keepingAlphanumerics(text::lowercased(answer));
    if (letters.empty() || holdsDigit(letters)) return std::nullopt;
    for (std::size_t i = 0; i < entries.count; ++i) {
        const std::string entryLetters = text::keepingAlphanumerics(text::lowercased(entries.text(i)));
        if (entryLetters == letters) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> wholeWordPartialEntryIndex(std::string_view value, const SellerSpelledEntries& entries)
{
    const std::vector<std::string> tokens = textTokens(value);
    if (tokens.empty()) return std::nullopt;
    std::set<std::size_t> found;
    for (std::size_t i = 0; i < entries.count; ++i) {
        const std::vector<std::string> entryTokens = textTokens(entries.text(i));
        if (entryTokens.empty()) continue;
        // The longer side holds the shorter whole, with no number of its own beside it.
        const bool answerLonger = tokens.size() >= entryTokens.size();
        const std::vector<std::string>& outer = answerLonger ? tokens : entryTokens;
        const std::vector<std::string>& inner = answerLonger ? entryTokens : tokens;
        for (const std::size_t start : placesOf(inner, outer, true)) {
            if (!numberBesidePlace(outer, start, inner.size())) found.insert(i);
        }
    }
    return onlyEntry(found);
}

} // namespace quendral
