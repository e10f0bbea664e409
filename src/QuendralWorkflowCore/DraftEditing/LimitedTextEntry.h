#pragma once
// Text fields with a maximum length counted in user-perceived characters
// (grapheme clusters). A limit never shortens text the seller did not type: a
// stored value longer than the limit is kept whole, and shortened only by the
// seller's own edits; an edit keeps only as much of what it inserts as fits
// (the limit, or the length of a value already past it), never removing text
// that was already there.

#include <cstddef>
#include <string>
#include <string_view>

namespace quendral::LimitedTextEntry {

struct Edit {
    std::string text;
    /// Byte offset in `text` just after what the edit inserted, where the caret goes.
    std::size_t caretOffset = 0;

    friend bool operator==(const Edit&, const Edit&) = default;
};

/// The result of an edit that turned `before` into `proposed`, under `maxLength`
/// (below 1: no limit). An edit that fits, that only removes text, or that
/// keeps a value already past the limit at its length, stands.
Edit acceptedEdit(std::string_view before, std::string_view proposed, int maxLength);

enum class CounterLevel { muted, ink, accent };

/// Accent at or over the limit (and always when there is no limit), ink from
/// 90 % of it (truncated), muted below.
CounterLevel counterLevel(std::size_t characterCount, int maxLength);
/// "<count>/<maxLength>".
std::string counterText(std::string_view text, int maxLength);

} // namespace quendral::LimitedTextEntry
