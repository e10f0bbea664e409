#include "QuendralWorkflowCore/DraftEditing/LimitedTextEntry.h"

#include <algorithm>

#include "QuendralFoundation/Text.h"

namespace quendral::LimitedTextEntry {

Edit acceptedEdit(std::string_view before, std::string_view proposed, int maxLength)
{
    // The edit replaced before[prefix, before.size() - suffix) with
    // proposed[prefix, proposed.size() - suffix); only that stretch is read
    // as characters, however long the texts around it.
    const text::SharedCharacterEnds shared = text::sharedCharacterEnds(before, proposed);
    const std::string_view inserted = proposed.substr(shared.prefixBytes,
                                                      proposed.size() - shared.prefixBytes - shared.suffixBytes);
    const std::string_view suffix = proposed.substr(proposed.size() - shared.suffixBytes);
    std::string_view kept = inserted;
    if (maxLength >= 1 && !inserted.empty()) {
        const std::size_t limit = static_cast<std::size_t>(maxLength);
        const std::size_t insertedCount = text::graphemeCount(inserted);
        const std::size_t removedCount = text::graphemeCount(
            before.substr(shared.prefixBytes, before.size() - shared.prefixBytes - shared.suffixBytes));
        // Only growth can pass the limit. A value already at or past it may
        // keep its length, so typing over a selection of it still counts; one
        // below it grows up to the limit. Either way only as many characters
        // of before as the limit are counted.
        if (insertedCount > removedCount) {
            const std::size_t oldCount = text::graphemeCountUpTo(before, limit);
            const std::size_t room = oldCount >= limit ? removedCount : limit - oldCount + removedCount;
            if (insertedCount > room) kept = inserted.substr(0, text::graphemePrefix(inserted, room).size());
        }
    }
    Edit edit;
    edit.text.reserve(shared.prefixBytes + kept.size() + suffix.size());
    edit.text.append(proposed.substr(0, shared.prefixBytes)).append(kept);
    edit.caretOffset = edit.text.size();
    edit.text.append(suffix);
    return edit;
}

CounterLevel counterLevel(std::size_t characterCount, int maxLength)
{
    const long long count = static_cast<long long>(characterCount);
    if (count >= maxLength) return CounterLevel::accent;
    // 90 % truncated toward zero: 58 for a limit of 65.
    if (count >= static_cast<long long>(maxLength) * 9 / 10) return CounterLevel::ink;
    return CounterLevel::muted;
}

std::string counterText(std::string_view text, int maxLength)
{
    return std::to_string(text::graphemeCount(text)) + "/" + std::to_string(maxLength);
}

} // namespace quendral::LimitedTextEntry
