#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"

#include <algorithm>

#include "QuendralFoundation/Text.h"

namespace quendral::EvidenceTextRules {

namespace {

bool isLetterOrNumber(char32_t c) { return text::isLetter(c) || text::isNumber(c); }

} // namespace

std::string comparableText(std::string_view input)
{
    // Plain ASCII, the common case, needs no Unicode case mapping: the same
    // runs of letters and digits, lower-cased by hand.
    if (std::all_of(input.begin(), input.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string ascii;
        ascii.reserve(input.size());
        bool pendingSpace = false;
        for (const char c : input) {
            const bool upper = c >= 'A' && c <= 'Z';
            if (!(upper || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) {
                pendingSpace = !ascii.empty();
                continue;
            }
            if (pendingSpace) ascii.push_back(' ');
            pendingSpace = false;
            ascii.push_back(upper ? static_cast<char>(c - 'A' + 'a') : c);
        }
        return ascii;
    }
    std::u32string out;
    bool pendingSpace = false;
    for (char32_t c : text::codePoints(text::lowercased(input))) {
        if (!isLetterOrNumber(c)) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out.push_back(U' ');
        pendingSpace = false;
        out.push_back(c);
    }
    return text::fromCodePoints(out);
}

bool containsWholePhrase(std::string_view comparable, std::string_view phrase)
{
    // The padded test without building the padded texts: an occurrence counts
    // when a space or an end of the text stands on both sides of it.
    if (phrase.empty())
        return comparable.empty() || comparable.find("  ") != std::string_view::npos || comparable.front() == ' ' ||
               comparable.back() == ' ';
    for (std::size_t at = comparable.find(phrase); at != std::string_view::npos; at = comparable.find(phrase, at + 1)) {
        const std::size_t end = at + phrase.size();
        if ((at == 0 || comparable[at - 1] == ' ') && (end == comparable.size() || comparable[end] == ' ')) return true;
    }
    return false;
}

std::string letterNumberFieldKey(std::string_view name)
{
    std::u32string out;
    for (char32_t c : text::codePoints(text::lowercased(name))) {
        if (isLetterOrNumber(c)) out.push_back(c);
    }
    return text::fromCodePoints(out);
}

} // namespace quendral::EvidenceTextRules
