#include "QuendralDomain/Drafts/TextWords.h"

#include <optional>
#include <utility>

namespace quendral {

TextCharacter textCharacterAt(std::string_view text, std::size_t offset)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {std::nullopt, 1};
    }
    if (offset + length > text.size()) return {std::nullopt, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(offset + i) & 0xC0) != 0x80) return {std::nullopt, 1};
        value = (value << 6) | (byte(offset + i) & 0x3F);
    }
    return {value, length};
}

std::vector<TextWord> textWords(std::string_view text, bool (*inWord)(char32_t))
{
    std::vector<TextWord> words;
    std::size_t offset = 0;
    bool open = false;
    while (offset < text.size()) {
        const auto [character, length] = textCharacterAt(text, offset);
        const bool taken = character && inWord(*character);
        if (taken && !open) words.push_back({offset, offset});
        if (taken) words.back().end = offset + length;
        open = taken;
        offset += length;
    }
    return words;
}

} // namespace quendral
