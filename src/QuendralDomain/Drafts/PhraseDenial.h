#pragma once
// Whether a phrase read among other words of a text is denied, doubted or
// questioned anywhere in it. "Not a brand new item" holds "brand new" but
// states no NEW, "Non-authentic" holds "authentic" and is no Authentic grade,
// "non-ISBN" is no ISBN, and "Brand new? No.", "Brand new (not really)",
// "Slim - NOT", "Hardly a 10" and "Far from slim" name nothing at all. Every
// rule that reads a listed value or a named phrase inside a longer text asks
// this one rule, so a denial means the same thing on every road.

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quendral {

/// The denied stretches of one text, found in one pass over it, so that any
/// number of phrases can be asked about without reading the text again.
///
/// The text is read through the reading fold (text::appendReadingFolded):
/// fullwidth and other compatibility forms as their plain letters, case
/// folded, every apostrophe alike ("isn´t", "isnʼt", "isn＇t" are "isn't") and
/// every dash alike ("non–graded" is "non-graded").
///
/// A denying word is "not", "no", "non", "never", "none", "nope", "nah",
/// "neither", "nor", "without", "cannot", "hardly", "barely", "scarcely",
/// "almost", "nearly", the pairs "far from", "nowhere near" and "anything
/// but", or a word ending in "n't" ("isn't", "doesn't"; also written without
/// the apostrophe: "isnt", "dont"). It denies everything after it up to the
/// end of its clause. A clause ends at a line break, at "," ";" ":" "!" "?"
/// "|" and brackets, at a point, a slash or a dash that does not join two
/// letters or digits ("10.5", "w/o", "non-authentic" stay one clause), and at
/// the words "but", "yet", "though", "although", "however", "whereas" and
/// "except". "No." before a number ("No. 5") is a number's sign, no denial.
///
/// The whole text is denied when it questions or doubts itself or a denial
/// answers it: a question mark anywhere; a word of doubt anywhere ("maybe",
/// "perhaps", "possibly", "probably", "supposedly", "allegedly",
/// "apparently", "seemingly", "seems", "appears", "questionable",
/// "doubtful", "unsure", "uncertain", "unverified", "unconfirmed"); or a
/// denying word that denies nothing after it in its clause but filler ("Brand
/// new. No.", "Slim - NOT", "Brand new (not really)", "not at all", "it
/// isn't"). Such a bare denial right after a colon answers the label before
/// it alone ("Scratches: no, brand new" denies the scratches), and "none" and
/// the other words that name an absence ("without", "neither", "nor") only
/// ever deny what follows them ("Damage: none").
class PhraseDenial {
public:
    /// Reads `text` (UTF-8; a byte that is no valid UTF-8 only separates).
    /// The offsets asked later are byte offsets into this same text.
    explicit PhraseDenial(std::string_view text);

    /// Whether a phrase that starts at byte `offset` of the text is denied.
    bool deniesPhraseAt(std::size_t offset) const;

    /// Whether the text questions or doubts itself, or a denial answers it
    /// whole: then nothing in it names anything.
    bool deniesWholeText() const { return wholeText_; }

    /// The denied stretches as [from, to) byte ranges, in order.
    const std::vector<std::pair<std::size_t, std::size_t>>& deniedSpans() const { return deniedSpans_; }

private:
    std::vector<std::pair<std::size_t, std::size_t>> deniedSpans_;
    bool wholeText_ = false;
};

/// One phrase's answer: whether the phrase starting at byte `offset` of
/// `text` is denied. Reads the text once; ask a PhraseDenial for several.
bool phraseDeniedAt(std::string_view text, std::size_t offset);

/// The text between the last "[" and the last "]" after it, when nothing in
/// the whole text denies it: "North shop [WH-1]" holds WH-1, "[WH-1] - NOT"
/// and "Not this one [WH-1]" hold nothing. A reader that tries a value's
/// bracketed part asks here, so the brackets are no way around a denial.
std::optional<std::string_view> undeniedLastBracketedText(std::string_view text);

} // namespace quendral
