#include "QuendralWorkflowCore/DraftEditing/LimitedTextEntry.h"

#include <algorithm>
#include <vector>

#include "QuendralFoundation/Text.h"

namespace quendral::LimitedTextEntry {

namespace {

std::string joinedGraphemes(const std::vector<std::string>& characters, std::size_t from, std::size_t to)
{
    std::string joined;
    for (std::size_t index = from; index < to; ++index) joined += characters[index];
    return joined;
}

} // namespace

Edit acceptedEdit(std::string_view before, std::string_view proposed, int maxLength)
{
    const std::vector<std::string> old = text::graphemes(before);
    const std::vector<std::string> now = text::graphemes(proposed);
    // The edit replaced old[prefix, old.size() - suffix) with now[prefix, now.size() - suffix).
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::size_t insertedCount = now.size() - prefix - suffix;
    const std::size_t keptOldCount = prefix + suffix;
    std::size_t kept = insertedCount;
    // A value already past the limit may keep its length: only growth past
    // the limit is refused, so typing over a selection of it still counts.
    const std::size_t room = maxLength >= 1 ? std::max(static_cast<std::size_t>(maxLength), old.size()) : 0;
    if (maxLength >= 1 && now.size() > room)
        kept = room > keptOldCount ? std::min(insertedCount, room - keptOldCount) : 0;
    Edit edit;
    edit.text = joinedGraphemes(now, 0, prefix + kept);
    edit.caretOffset = edit.text.size();
    edit.text += joinedGraphemes(now, now.size() - suffix, now.size());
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
