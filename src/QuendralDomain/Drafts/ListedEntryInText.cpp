#include "QuendralDomain/Drafts/ListedEntryInText.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/PhraseDenial.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

bool isTokenCharacter(char32_t c) { return text::isLetter(c) || text::isMark(c) || text::isNumber(c); }
bool isAsciiDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isSign(char32_t c) { return c == U'+' || c == U'-'; }

std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

struct TextToken {
    std::size_t offset = 0; ///< in TextTokens::lowered
    std::size_t length = 0;
    bool digit = false;
};

/// A text's tokens, lower-cased: runs of letters, marks and digits. Inside a
/// number a point, a fraction bar and a range dash stay ("10.5", "1/2",
/// "3-4"), and a sign written before a number is part of it ("+1.50"); every
/// other character only separates. Each token knows where it starts, so
/// that the denial of the words before it is read once for the whole text.
struct TextTokens {
    std::string lowered;
    std::vector<TextToken> tokens;
    std::string_view text(std::size_t i) const
    {
        return std::string_view(lowered).substr(tokens[i].offset, tokens[i].length);
    }
};

TextTokens textTokens(std::string_view value)
{
    const std::u32string characters = text::codePoints(text::lowercased(value));
    const std::size_t count = characters.size();
    TextTokens result{.lowered = text::fromCodePoints(characters), .tokens = {}};
    const auto digitAt = [&](std::size_t index) { return index < count && isAsciiDigit(characters[index]); };
    // The byte offset in `lowered` of characters[index], kept in step with it.
    std::size_t index = 0;
    std::size_t byte = 0;
    const auto step = [&] { byte += utf8Length(characters[index++]); };
    while (index < count) {
        const char32_t c = characters[index];
        const bool signStart = isSign(c) && digitAt(index + 1) &&
                               (index == 0 || !isTokenCharacter(characters[index - 1]));
        if (!isTokenCharacter(c) && !signStart) {
            step();
            continue;
        }
        const std::size_t start = index;
        const std::size_t startByte = byte;
        bool digit = false;
        if (signStart) step();
        while (index < count) {
            const char32_t g = characters[index];
            const bool numberJoin = (g == U'.' || g == U'/' || g == U'-') && index > start && digitAt(index - 1) &&
                                    digitAt(index + 1);
            if (!isTokenCharacter(g) && !numberJoin) break;
            digit = digit || text::isNumber(g);
            step();
        }
        result.tokens.push_back({.offset = startByte, .length = byte - startByte, .digit = digit});
    }
    return result;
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

/// One side of a match: a text's tokens, read once, with the written number
/// of each token that holds a digit when numbers are compared by value, the
/// count of number tokens before each place, and the text's denied stretches.
class MatchSide {
public:
    MatchSide(std::string_view value, bool numbersByValue)
        : tokens_(textTokens(value)), denial_(tokens_.lowered), digitsBefore_(tokens_.tokens.size() + 1, 0)
    {
        const std::size_t count = tokens_.tokens.size();
        if (numbersByValue) numbers_.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const bool digit = tokens_.tokens[i].digit;
            digitsBefore_[i + 1] = digitsBefore_[i] + (digit ? 1 : 0);
            if (numbersByValue && digit) numbers_[i] = writtenNumber(tokens_.text(i));
        }
    }

    std::size_t size() const { return tokens_.tokens.size(); }

    /// Token `i` here and token `j` of `other` name the same thing: written
    /// alike, or, where numbers are read by value, the same written number.
    bool same(std::size_t i, const MatchSide& other, std::size_t j) const
    {
        if (tokens_.text(i) == other.tokens_.text(j)) return true;
        if (numbers_.empty() || other.numbers_.empty()) return false;
        return numbers_[i] && numbers_[i] == other.numbers_[j];
    }

    /// Where `inner` stands whole and in order here, undenied: the start of
    /// each such place. Linear in this side for one inner.
    std::vector<std::size_t> placesOf(const MatchSide& inner) const
    {
        std::vector<std::size_t> places;
        const std::size_t length = inner.size();
        if (length == 0 || length > size()) return places;
        for (std::size_t start = 0; start + length <= size(); ++start) {
            bool matches = true;
            for (std::size_t offset = 0; matches && offset < length; ++offset)
                matches = same(start + offset, inner, offset);
            if (matches && !denial_.deniesPhraseAt(tokens_.tokens[start].offset)) places.push_back(start);
        }
        return places;
    }

    /// True when a number stands here outside [start, start + length).
    bool numberBeside(std::size_t start, std::size_t length) const
    {
        const std::size_t inside = digitsBefore_[start + length] - digitsBefore_[start];
        return digitsBefore_.back() > inside;
    }

private:
    TextTokens tokens_;
    PhraseDenial denial_;
    std::vector<std::size_t> digitsBefore_;
    std::vector<std::optional<WrittenNumber>> numbers_;
};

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
    const MatchSide text(value, false);
    struct Match {
        std::size_t entry;
        std::size_t start;
        std::size_t end;
    };
    // Every match, grouped by where it starts (a counting sort keeps this linear).
    std::vector<std::vector<Match>> matchesAt(text.size());
    for (std::size_t i = 0; i < entries.count; ++i) {
        const MatchSide entry(entries.text(i), false);
        for (const std::size_t start : text.placesOf(entry))
            matchesAt[start].push_back({.entry = i, .start = start, .end = start + entry.size()});
    }
    // A match inside a longer one is part of that one: "12" in "WH-12". One
    // that starts earlier and ends no sooner, or starts with it and ends
    // later, holds it; one sweep from the left knows the furthest end so far.
    std::set<std::size_t> found;
    std::size_t furthestEndBefore = 0;
    for (const std::vector<Match>& group : matchesAt) {
        std::size_t groupEnd = 0;
        for (const Match& match : group) groupEnd = std::max(groupEnd, match.end);
        for (const Match& match : group) {
            const bool inside = furthestEndBefore >= match.end || groupEnd > match.end;
            if (!inside) found.insert(match.entry);
        }
        furthestEndBefore = std::max(furthestEndBefore, groupEnd);
    }
    return onlyEntry(found);
}

bool anyEntryWrittenInText(std::string_view value, const SellerSpelledEntries& entries)
{
    const MatchSide text(value, false);
    for (std::size_t i = 0; i < entries.count; ++i) {
        if (!text.placesOf(MatchSide(entries.text(i), false)).empty()) return true;
    }
    return false;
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
    // Its punctuation may question or deny it: "Slim?" names no Slim.
    if (!PhraseDenial(answer).deniedSpans().empty()) return std::nullopt;
    for (std::size_t i = 0; i < entries.count; ++i) {
        const std::string entryLetters = text::keepingAlphanumerics(text::lowercased(entries.text(i)));
        if (entryLetters == letters) return i;
    }
    return std::nullopt;
}

std::optional<std::size_t> wholeWordPartialEntryIndex(std::string_view value, const SellerSpelledEntries& entries)
{
    const MatchSide text(value, true);
    if (text.size() == 0) return std::nullopt;
    std::set<std::size_t> found;
    for (std::size_t i = 0; i < entries.count && found.size() < 2; ++i) {
        const MatchSide entry(entries.text(i), true);
        if (entry.size() == 0) continue;
        // The longer side holds the shorter whole, undenied there, with no
        // number of its own beside it.
        const bool answerLonger = text.size() >= entry.size();
        const MatchSide& outer = answerLonger ? text : entry;
        const MatchSide& inner = answerLonger ? entry : text;
        for (const std::size_t start : outer.placesOf(inner)) {
            if (!outer.numberBeside(start, inner.size())) {
                found.insert(i);
                break;
            }
        }
    }
    return onlyEntry(found);
}

} // namespace quendral
