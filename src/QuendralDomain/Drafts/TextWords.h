#pragma once
// The words of a text as byte ranges of it, so that a rule reading a phrase
// among them can ask PhraseDenial about the place the phrase starts.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quendral {

/// One word: the bytes [start, end) of the text it was read from.
struct TextWord {
    std::size_t start = 0;
    std::size_t end = 0;

    friend bool operator==(const TextWord&, const TextWord&) = default;
};

/// The character that starts at byte `offset` of a UTF-8 text, and its length
/// in bytes: no character and length 1 for a byte that starts no valid UTF-8
/// sequence, so that a reader stepping by it keeps every offset a byte offset
/// of the caller's text.
struct TextCharacter {
    std::optional<char32_t> value;
    std::size_t length = 1;
};
TextCharacter textCharacterAt(std::string_view text, std::size_t offset);

/// The maximal runs of characters that `inWord` takes, in order, read in one
/// pass (UTF-8; a byte that is no valid UTF-8 is in no word).
std::vector<TextWord> textWords(std::string_view text, bool (*inWord)(char32_t));

} // namespace quendral
