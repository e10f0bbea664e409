#pragma once
// Whether a phrase read among other words of a text is denied by the words
// before it. "Not a brand new item" holds "brand new" but states no NEW,
// "Non-authentic" holds "authentic" and is no Authentic grade, "non-ISBN" is
// no ISBN: a phrase counts only where no denying word stands before it in its
// clause, however the words are spaced or joined. Every rule that reads a
// listed value or a named phrase inside a longer text asks this one rule, so a
// denial means the same thing on every road.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace quendral {

/// The denied stretches of one text, found in one pass over it, so that any
/// number of phrases can be asked about without reading the text again.
///
/// A denying word is "not", "no", "non", "never", "none", "neither", "nor",
/// "without", "cannot", or a word ending in "n't" ("isn't", "doesn't"; also
/// written without the apostrophe: "isnt", "dont"), compared ignoring ASCII
/// case. It denies everything after it up to the end of its clause. A clause
/// ends at a line break, at "," ";" ":" "!" "?" and brackets, at a point, a
/// slash or a hyphen that does not join two letters or digits ("10.5",
/// "w/o", "non-authentic" stay one clause), at a dash, and at the words "but",
/// "yet", "though", "although", "however", "whereas" and "except".
class PhraseDenial {
public:
    /// Reads `text` (UTF-8; a byte that is no valid UTF-8 only separates).
    /// The offsets asked later are byte offsets into this same text.
    explicit PhraseDenial(std::string_view text);

    /// Whether a phrase that starts at byte `offset` of the text is denied.
    bool deniesPhraseAt(std::size_t offset) const;

    /// The denied stretches as [from, to) byte ranges, in order.
    const std::vector<std::pair<std::size_t, std::size_t>>& deniedSpans() const { return deniedSpans_; }

private:
    std::vector<std::pair<std::size_t, std::size_t>> deniedSpans_;
};

/// One phrase's answer: whether the phrase starting at byte `offset` of
/// `text` is denied. Reads the text once; ask a PhraseDenial for several.
bool phraseDeniedAt(std::string_view text, std::size_t offset);

} // namespace quendral
