#include "QuendralDomain/Drafts/SellerSpelledValue.h"

#include <algorithm>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

bool isSellerSpacingMark(char32_t c)
{
    // Hyphen-minus, hyphen, non-breaking hyphen and the low line.
    return c == U'-' || c == U'\u2010' || c == U'\u2011' || c == U'_';
}

bool isSellerWordCharacter(char32_t c) { return text::isLetter(c) || text::isMark(c); }

/// Whether the seller's text spells `part` of an entry, as the rule spells a
/// whole entry: equal ignoring case, or of the same spelling key.
bool spellsEntryPart(std::string_view wanted, std::string_view wantedListingKey, std::string_view wantedKey,
                     std::string_view part)
{
    if (text::equalsCaseInsensitive(part, wanted)) return true;
    return normalizedListingFieldKey(part) == wantedListingKey && sellerSpellingKey(part) == wantedKey;
}

/// The one entry written as a name with its abbreviation in brackets
/// ("Professional Sports Authenticator (PSA)") that the text names by the
/// name alone or the abbreviation alone; none when two entries of other
/// texts share it.
std::optional<std::size_t> abbreviatedEntryIndex(std::string_view wanted, std::string_view wantedListingKey,
                                                 std::string_view wantedKey, const SellerSpelledEntries& entries)
{
    std::optional<std::size_t> found;
    for (std::size_t i = 0; i < entries.count; ++i) {
        const auto spelled = sellerAbbreviatedEntrySpellings(entries.text(i));
        if (!spelled) continue;
        if (!spellsEntryPart(wanted, wantedListingKey, wantedKey, spelled->first) &&
            !spellsEntryPart(wanted, wantedListingKey, wantedKey, spelled->second))
            continue;
        // One value read twice (an option's label and its value) is one entry.
        if (found && !text::equalsCaseInsensitive(entries.text(*found), entries.text(i))) return std::nullopt;
        if (!found) found = i;
    }
    return found;
}

} // namespace

std::optional<std::pair<std::string, std::string>> sellerAbbreviatedEntrySpellings(std::string_view entry)
{
    const std::string trimmedEntry = text::trimmed(entry);
    if (trimmedEntry.size() < 4 || trimmedEntry.back() != ')') return std::nullopt;
    const std::size_t open = trimmedEntry.rfind(" (");
    if (open == std::string::npos) return std::nullopt;
    std::string name = text::trimmed(std::string_view(trimmedEntry).substr(0, open));
    std::string abbreviation(std::string_view(trimmedEntry).substr(open + 2, trimmedEntry.size() - open - 3));
    // An abbreviation is one word of capitals ("PSA", "TAG", "XL"): a
    // bracketed phrase ("see details") is a note on the name and a word in
    // lower case ("Soccer") another name for it, and neither names the
    // entry alone.
    const std::u32string characters = text::codePoints(abbreviation);
    const bool hasLetter = std::any_of(characters.begin(), characters.end(),
                                       [](char32_t c) { return text::isLetter(c); });
    const bool oneWord = hasLetter && std::none_of(characters.begin(), characters.end(), [](char32_t c) {
                             return text::isWhitespace(c) || c == U'(' || c == U')';
                         });
    if (name.empty() || !oneWord || text::uppercased(abbreviation) != abbreviation) return std::nullopt;
    return std::pair{std::move(name), std::move(abbreviation)};
}

std::optional<Decimal> sellerPlainNumber(std::string_view value)
{
    constexpr std::size_t exactDigits = 38;
    const std::size_t signLength = !value.empty() && (value[0] == '+' || value[0] == '-') ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    char previous = '\0';
    for (std::size_t index = signLength; index < value.size(); ++index) {
        const char c = value[index];
        if (c == '.') {
            if (point || !(previous >= '0' && previous <= '9')) return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return std::nullopt;
        }
        previous = c;
    }
    if (digits == 0 || digits > exactDigits || previous == '.') return std::nullopt;
    return Decimal::parse(value);
}

std::string sellerSpellingKey(std::string_view value)
{
    const std::u32string characters = text::codePoints(text::lowercased(text::trimmed(value)));
    std::u32string key;
    std::size_t index = 0;
    while (index < characters.size()) {
        const char32_t c = characters[index];
        if (!text::isWhitespace(c) && !isSellerSpacingMark(c)) {
            key.push_back(c);
            ++index;
            continue;
        }
        std::u32string marks;
        bool whitespace = false;
        const std::size_t start = index;
        for (; index < characters.size(); ++index) {
            const char32_t g = characters[index];
            if (isSellerSpacingMark(g))
                marks.push_back(g);
            else if (text::isWhitespace(g))
                whitespace = true;
            else
                break;
        }
        const bool inner = start > 0 && index < characters.size();
        // Between words a space or a hyphen only joins them. Anywhere else a
        // mark means something: a sign before a number, a range between two
        // ("3-4" is not 34), and a space keeps two numbers apart ("1 2").
        if (inner && (isSellerWordCharacter(characters[start - 1]) || isSellerWordCharacter(characters[index])))
            continue;
        if (!marks.empty())
            key += marks;
        else if (inner && whitespace)
            key.push_back(U' ');
    }
    return text::fromCodePoints(key);
}

std::optional<std::size_t> sellerSpelledEntryIndex(std::string_view typed, const SellerSpelledEntries& entries)
{
    const std::string wanted = text::trimmed(typed);
    if (wanted.empty()) return std::nullopt;
    for (std::size_t i = 0; i < entries.count; ++i) {
        if (entries.mayEqualIgnoringCase && !entries.mayEqualIgnoringCase(i)) continue;
        if (text::equalsCaseInsensitive(entries.text(i), wanted)) return i;
    }
    // The spelling key drops only spaces and hyphens, which the listing key
    // drops too: an entry of another listing key cannot share the spelling,
    // and the listing key is the cheaper of the two to read.
    const std::string wantedListingKey = normalizedListingFieldKey(wanted);
    const std::string wantedKey = sellerSpellingKey(wanted);
    for (std::size_t i = 0; i < entries.count; ++i) {
        const std::string_view entry = entries.text(i);
        const bool sharesListingKey = entries.listingKey ? entries.listingKey(i) == wantedListingKey
                                                         : normalizedListingFieldKey(entry) == wantedListingKey;
        if (!sharesListingKey || text::isBlank(entry)) continue;
        if (sellerSpellingKey(entry) == wantedKey) return i;
    }
    // A number names the listed number it equals ("1.0" is 1, "8.50" is
    // 8.5), and only that: its digits without their point are another number.
    // A sign written is part of the value, as a lens's "+1.00" is not "1.00".
    if (const std::optional<Decimal> wantedNumber = sellerPlainNumber(wanted)) {
        for (std::size_t i = 0; i < entries.count; ++i) {
            const std::string entry = text::trimmed(entries.text(i));
            if (entry.empty() || entry.back() < '0' || entry.back() > '9') continue;
            const bool sameSign = (entry.front() == '+' || entry.front() == '-' ? entry.front() : '\0') ==
                                  (wanted.front() == '+' || wanted.front() == '-' ? wanted.front() : '\0');
            if (!sameSign) continue;
            if (const auto number = sellerPlainNumber(entry); number && *number == *wantedNumber) return i;
        }
        return std::nullopt;
    }
    return abbreviatedEntryIndex(wanted, wantedListingKey, wantedKey, entries);
}

std::optional<std::string> sellerSpelledAllowedValue(std::string_view typed,
                                                     const std::vector<std::string>& allowedValues)
{
    const auto index = sellerSpelledEntryIndex(
        typed,
        {.count = allowedValues.size(), .text = [&](std::size_t i) -> std::string_view { return allowedValues[i]; }});
    if (!index) return std::nullopt;
    return allowedValues[*index];
}

} // namespace quendral
