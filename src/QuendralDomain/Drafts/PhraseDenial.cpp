#include "QuendralDomain/Drafts/PhraseDenial.h"

#include <algorithm>
#include <array>
#include <string>

#include "QuendralDomain/Drafts/TextWords.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

/// The character at `offset`, kept with its length so that every offset stays
/// a byte offset of the caller's text.
struct DecodedCharacter {
    char32_t value = 0;
    std::size_t length = 1;
    bool valid = false;
};

DecodedCharacter characterAt(std::string_view text, std::size_t offset)
{
    const TextCharacter read = textCharacterAt(text, offset);
    return {read.value.value_or(0), read.length, read.value.has_value()};
}

bool isWordCharacter(char32_t c) { return text::isLetter(c) || text::isMark(c) || text::isNumber(c); }
bool isApostrophe(char32_t c) { return c == U'\'' || c == U'\u2019'; }

/// Characters that end a clause wherever they stand.
bool endsClauseAlways(char32_t c)
{
    static constexpr std::array<char32_t, 16> enders = {U',',      U';',      U':',      U'!',     U'?', U'(',
                                                        U')',      U'[',      U']',      U'{',     U'}', U'\u2013',
                                                        U'\u2014', U'\u2015', U'\u00A1', U'\u00BF'};
    return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029' ||
           std::find(enders.begin(), enders.end(), c) != enders.end();
}

/// A point, slash or hyphen joins the words beside it and ends the clause
/// anywhere else.
bool joinsWhenBetweenWords(char32_t c)
{
    return c == U'.' || c == U'/' || c == U'-' || c == U'\u2010' || c == U'\u2011';
}

bool isDenyingWord(std::string_view lowered)
{
    static constexpr std::array<std::string_view, 9> words = {"not",     "no",  "non",     "never", "none",
                                                              "neither", "nor", "without", "cannot"};
    if (std::find(words.begin(), words.end(), lowered) != words.end()) return true;
    static constexpr std::array<std::string_view, 13> contractedWithoutApostrophe = {
        "isnt",  "arent",  "wasnt", "werent",  "doesnt",  "dont",    "didnt",
        "hasnt", "havent", "hadnt", "wouldnt", "couldnt", "shouldnt"};
    if (std::find(contractedWithoutApostrophe.begin(), contractedWithoutApostrophe.end(), lowered) !=
        contractedWithoutApostrophe.end()) {
        return true;
    }
    return lowered.size() > 3 && (lowered.ends_with("n't") || lowered.ends_with("n\u2019t"));
}

bool endsClauseAsWord(std::string_view lowered)
{
    static constexpr std::array<std::string_view, 7> words = {"but",     "yet",     "though", "although",
                                                              "however", "whereas", "except"};
    return std::find(words.begin(), words.end(), lowered) != words.end();
}

} // namespace

PhraseDenial::PhraseDenial(std::string_view text)
{
    constexpr std::size_t none = std::string_view::npos;
    // Where the current clause's denial began (just after its denying word).
    std::size_t deniedFrom = none;
    const auto endClause = [&](std::size_t at) {
        if (deniedFrom != none && at > deniedFrom) deniedSpans_.emplace_back(deniedFrom, at);
        deniedFrom = none;
    };
    bool previousWasWordCharacter = false;
    std::size_t offset = 0;
    while (offset < text.size()) {
        const DecodedCharacter c = characterAt(text, offset);
        if (c.valid && isWordCharacter(c.value)) {
            // One word: letters, marks and digits, with apostrophes inside it.
            const std::size_t start = offset;
            std::size_t end = offset;
            while (end < text.size()) {
                const DecodedCharacter w = characterAt(text, end);
                if (w.valid && isWordCharacter(w.value)) {
                    end += w.length;
                    continue;
                }
                if (w.valid && isApostrophe(w.value) && end + w.length < text.size()) {
                    const DecodedCharacter next = characterAt(text, end + w.length);
                    if (next.valid && isWordCharacter(next.value)) {
                        end += w.length;
                        continue;
                    }
                }
                break;
            }
            const std::string lowered = text::asciiLowercased(text.substr(start, end - start));
            if (endsClauseAsWord(lowered)) {
                endClause(start);
            } else if (deniedFrom == none && isDenyingWord(lowered)) {
                deniedFrom = end;
            }
            offset = end;
            previousWasWordCharacter = true;
            continue;
        }
        if (!c.valid) {
            offset += 1;
            previousWasWordCharacter = false;
            continue;
        }
        if (endsClauseAlways(c.value)) {
            endClause(offset);
        } else if (joinsWhenBetweenWords(c.value)) {
            const std::size_t after = offset + c.length;
            const DecodedCharacter next = after < text.size() ? characterAt(text, after) : DecodedCharacter{};
            const bool joins = previousWasWordCharacter && next.valid && isWordCharacter(next.value);
            if (!joins) endClause(offset);
        }
        offset += c.length;
        previousWasWordCharacter = false;
    }
    endClause(text.size());
}

bool PhraseDenial::deniesPhraseAt(std::size_t offset) const
{
    // The first span that ends after the offset is the only one that can hold it.
    const auto span = std::upper_bound(deniedSpans_.begin(), deniedSpans_.end(), offset,
                                       [](std::size_t at, const auto& range) { return at < range.second; });
    return span != deniedSpans_.end() && span->first <= offset;
}

bool phraseDeniedAt(std::string_view text, std::size_t offset) { return PhraseDenial(text).deniesPhraseAt(offset); }

} // namespace quendral
