#include "QuendralDomain/Drafts/PhraseDenial.h"

#include <algorithm>
#include <array>
#include <string>

#include "QuendralDomain/Drafts/TextWords.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

constexpr std::size_t none = std::string_view::npos;

bool isWordCharacter(char32_t c) { return text::isLetter(c) || text::isMark(c) || text::isNumber(c); }

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    out += text::fromCodePoint(c);
}

/// Question marks of every script, before and after the reading fold.
bool isQuestionMark(char32_t c)
{
    static constexpr std::array<char32_t, 9> marks = {U'?',      U'\u00BF', U'\u037E', U'\u055E', U'\u061F',
                                                      U'\u1367', U'\u203D', U'\u2E2E', U'\u2CFA'};
    return std::find(marks.begin(), marks.end(), c) != marks.end();
}

/// Characters that end a clause wherever they stand (read folded: fullwidth
/// forms are their plain ones here).
bool endsClauseAlways(char32_t c)
{
    static constexpr std::array<char32_t, 19> enders = {
        U',', U';',  U':',  U'!',      U'(',      U')',      U'[',      U']',      U'{',     U'}',
        U'|', U'\n', U'\r', U'\u0085', U'\u2028', U'\u2029', U'\u00A1', U'\u2022', U'\u3001'};
    return isQuestionMark(c) || c == U'\u3002' || std::find(enders.begin(), enders.end(), c) != enders.end();
}

/// A point, a slash or a dash joins the words beside it and ends the clause
/// anywhere else. After the fold every dash is "-".
bool joinsWhenBetweenWords(char32_t c) { return c == U'.' || c == U'/' || c == U'\u2044' || c == U'-'; }

template <std::size_t N>
bool among(const std::array<std::string_view, N>& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

enum class DenialKind {
    /// Denies what follows in its clause, and the whole text where nothing but
    /// filler follows it there ("Slim - NOT").
    answering,
    /// Names an absence of what follows, and never stands for an answer
    /// ("Damage: none", "without box").
    absence,
};

std::optional<DenialKind> denialKind(std::string_view word, std::string_view previous, bool afterPrevious)
{
    static constexpr std::array<std::string_view, 12> answering = {
        "not", "no", "non", "never", "nope", "nah", "cannot", "hardly", "barely", "scarcely", "almost", "nearly"};
    static constexpr std::array<std::string_view, 4> absence = {"none", "without", "neither", "nor"};
    static constexpr std::array<std::string_view, 15> contractedWithoutApostrophe = {
        "isnt",   "arent", "wasnt",   "werent",  "doesnt",   "dont", "didnt", "hasnt",
        "havent", "hadnt", "wouldnt", "couldnt", "shouldnt", "cant", "aint"};
    if (among(answering, word) || among(contractedWithoutApostrophe, word)) return DenialKind::answering;
    if (word.size() > 3 && word.ends_with("n't")) return DenialKind::answering;
    if (among(absence, word)) return DenialKind::absence;
    // Two words that deny together: "far from", "nowhere near", "anything but".
    if (afterPrevious && ((previous == "far" && word == "from") || (previous == "nowhere" && word == "near") ||
                          (previous == "anything" && word == "but")))
        return DenialKind::answering;
    return std::nullopt;
}

bool isDoubtWord(std::string_view word)
{
    static constexpr std::array<std::string_view, 21> doubts = {
        "maybe",      "perhaps",   "possibly",   "probably",   "supposedly",  "allegedly", "presumably",
        "apparently", "seemingly", "reportedly", "seems",      "seem",        "appears",   "questionable",
        "doubtful",   "unsure",    "uncertain",  "unverified", "unconfirmed", "dunno",     "idk"};
    return among(doubts, word);
}

bool endsClauseAsWord(std::string_view word)
{
    static constexpr std::array<std::string_view, 7> words = {"but",     "yet",     "though", "although",
                                                              "however", "whereas", "except"};
    return among(words, word);
}

/// Words that leave a denial bare: after "not" they say nothing it could
/// deny, so "not really", "not at all", "not the case" and "it isn't"
/// answer the text rather than a word of it.
bool isFillerWord(std::string_view word)
{
    static constexpr std::array<std::string_view, 52> fillers = {
        "a",          "an",     "the",    "it",         "its",       "it's",        "this",    "that",
        "is",         "was",    "be",     "am",         "are",       "i",           "really",  "quite",
        "exactly",    "at",     "all",    "so",         "very",      "entirely",    "totally", "completely",
        "actually",   "true",   "sure",   "certain",    "much",      "even",        "close",   "way",
        "chance",     "case",   "indeed", "definitely", "certainly", "necessarily", "always",  "ever",
        "whatsoever", "likely", "yet",    "one",        "bit",       "remotely",    "anymore", "honestly",
        "know",       "think",  "of",     "one's"};
    return among(fillers, word);
}

/// "No." before a number is the number's sign ("No. 5"), no denial.
bool isNumberSign(std::string_view text, std::size_t wordEnd)
{
    if (wordEnd >= text.size() || text[wordEnd] != '.') return false;
    std::size_t offset = wordEnd + 1;
    while (offset < text.size()) {
        const TextCharacter c = textCharacterAt(text, offset);
        if (!c.value || !text::isWhitespace(*c.value)) return c.value && text::isNumber(*c.value);
        offset += c.length;
    }
    return false;
}

/// One pass over a text: its words and separators read folded, each with the
/// byte of the caller's text it came from.
class DenialReader {
public:
    explicit DenialReader(std::string_view text) : text_(text) {}

    void read()
    {
        std::u32string folded;
        std::size_t offset = 0;
        while (offset < text_.size()) {
            const TextCharacter c = textCharacterAt(text_, offset);
            if (!c.value) {
                // A byte that is no text only separates.
                codePoint(U'\uFFFD', offset, c.length);
                offset += c.length;
                continue;
            }
            if (isQuestionMark(*c.value)) wholeText_ = true;
            folded.clear();
            text::appendReadingFolded(*c.value, folded);
            for (const char32_t f : folded) codePoint(f, offset, c.length);
            offset += c.length;
        }
        finishWord();
        resolveJoiner(U' ');
        endClause(text_.size(), false);
    }

    std::vector<std::pair<std::size_t, std::size_t>> spans() &&
    {
        if (wholeText_) return text_.empty() ? decltype(spans_){} : decltype(spans_){{0, text_.size()}};
        return std::move(spans_);
    }
    bool wholeText() const { return wholeText_; }

private:
    void codePoint(char32_t c, std::size_t offset, std::size_t length)
    {
        resolveJoiner(c);
        if (isWordCharacter(c)) {
            if (!inWord_) {
                inWord_ = true;
                wordStart_ = offset;
                word_.clear();
            } else if (apostrophePending_) {
                word_.push_back('\'');
            }
            apostrophePending_ = false;
            appendUtf8(word_, c);
            wordEnd_ = offset + length;
            return;
        }
        if (c == U'\'' && inWord_ && !apostrophePending_) {
            apostrophePending_ = true;
            return;
        }
        const bool followsWord = inWord_;
        finishWord();
        if (!text::isWhitespace(c)) previousAdjacent_ = false;
        if (joinsWhenBetweenWords(c)) {
            joinerAt_ = followsWord ? offset : none;
            if (!followsWord) endClause(offset, false);
            return;
        }
        separator(c, offset);
    }

    void separator(char32_t c, std::size_t offset)
    {
        if (isQuestionMark(c)) wholeText_ = true;
        if (endsClauseAlways(c)) endClause(offset, c == U':');
    }

    /// A point, slash or dash after a word joins only when a word follows it.
    void resolveJoiner(char32_t next)
    {
        if (joinerAt_ == none) return;
        const std::size_t at = joinerAt_;
        joinerAt_ = none;
        if (!isWordCharacter(next)) endClause(at, false);
    }

    void finishWord()
    {
        apostrophePending_ = false;
        if (!inWord_) return;
        inWord_ = false;
        const std::string_view word = word_;
        const auto kind = denialKind(word, previousWord_, previousAdjacent_);
        if (endsClauseAsWord(word) && !kind) {
            endClause(wordStart_, false);
        } else if (isDoubtWord(word)) {
            wholeText_ = true;
        } else if (kind && !(word == "no" && isNumberSign(text_, wordEnd_))) {
            if (deniedFrom_ == none) deniedFrom_ = wordEnd_;
            if (*kind == DenialKind::answering && !bareOpen_) {
                bareOpen_ = true;
                contentBeforeBare_ = contentWords_ > 0;
            }
        } else if (!isFillerWord(word)) {
            bareOpen_ = false;
            ++contentWords_;
        }
        previousWord_ = word_;
        previousAdjacent_ = true;
    }

    void endClause(std::size_t at, bool byColon)
    {
        if (bareOpen_) {
            if (afterColon_ && !contentBeforeBare_)
                denyLabel();
            else
                wholeText_ = true;
        }
        if (deniedFrom_ != none && at > deniedFrom_) spans_.emplace_back(deniedFrom_, at);
        deniedFrom_ = none;
        bareOpen_ = false;
        contentBeforeBare_ = false;
        contentWords_ = 0;
        afterColon_ = byColon;
        if (byColon) label_ = {clauseStart_, at};
        clauseStart_ = at;
    }

    /// "Scratches: no" denies the scratches: the clause before the colon,
    /// which holds every span of it already found.
    void denyLabel()
    {
        while (!spans_.empty() && spans_.back().first >= label_.first) spans_.pop_back();
        if (label_.second > label_.first) spans_.push_back(label_);
    }

    std::string_view text_;
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
    bool wholeText_ = false;

    bool inWord_ = false;
    bool apostrophePending_ = false;
    std::size_t wordStart_ = 0;
    std::size_t wordEnd_ = 0;
    std::string word_;
    std::string previousWord_;
    bool previousAdjacent_ = false;
    std::size_t joinerAt_ = none;

    std::size_t clauseStart_ = 0;
    std::size_t deniedFrom_ = none;
    bool bareOpen_ = false;
    bool contentBeforeBare_ = false;
    std::size_t contentWords_ = 0;
    bool afterColon_ = false;
    std::pair<std::size_t, std::size_t> label_{0, 0};
};

} // namespace

PhraseDenial::PhraseDenial(std::string_view text)
{
    DenialReader reader(text);
    reader.read();
    wholeText_ = reader.wholeText();
    deniedSpans_ = std::move(reader).spans();
}

bool PhraseDenial::deniesPhraseAt(std::size_t offset) const
{
    // The first span that ends after the offset is the only one that can hold it.
    const auto span = std::upper_bound(deniedSpans_.begin(), deniedSpans_.end(), offset,
                                       [](std::size_t at, const auto& range) { return at < range.second; });
    return span != deniedSpans_.end() && span->first <= offset;
}

bool phraseDeniedAt(std::string_view text, std::size_t offset) { return PhraseDenial(text).deniesPhraseAt(offset); }

std::optional<std::string_view> undeniedLastBracketedText(std::string_view text)
{
    const std::size_t open = text.rfind('[');
    const std::size_t close = text.rfind(']');
    if (open == std::string_view::npos || close == std::string_view::npos || open > close) return std::nullopt;
    if (PhraseDenial(text).deniesPhraseAt(open)) return std::nullopt;
    return text.substr(open + 1, close - open - 1);
}

} // namespace quendral
