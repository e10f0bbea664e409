// The passes of the description pipeline that shape the text rather than
// judge its claims: markup, opening, sentence breaks, boilerplate, repeats,
// word limit and paragraphs.

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionTextSupport.h"

namespace quendral::ListingDescriptionPostprocessingCoordinator {

namespace {

using ListingDescriptionTextSupport::comparableWords;
using ListingDescriptionTextSupport::containsAnyComparablePhrase;
using ListingDescriptionTextSupport::joinedSentences;

// Phrase tables in comparable form; they match whole words.

constexpr std::array<std::string_view, 13> salesBoilerplatePhrases = {
    "ideal for",
    "perfect for",
    "great for",
    "great addition",
    "excellent addition",
    "must have",
    "add it to your collection",
    "add this to your collection",
    "ready to display",
    "conversation piece",
    "please buy accordingly",
    "honest wear",
    "nostalgic addition",
};

constexpr std::array<std::string_view, 11> transcribedCopyPhrases = {
    "machine wash",     "hand wash",    "do not bleach", "tumble dry",    "dry clean only", "all rights reserved",
    "copyright notice", "legal notice", "track list",    "track listing", "tracks include",
};

constexpr std::array<std::string_view, 16> conditionSentencePhrases = {
    "condition", "pre owned", "used",   "wear",          "scuff", "scratch", "mark", "crease",
    "bend",      "stain",     "fading", "discoloration", "chip",  "crack",   "tear", "loose",
};

std::string withUpperCasedFirstCharacter(std::string_view input)
{
    if (input.empty()) return {};
    std::size_t firstLength = 1;
    while (firstLength < input.size() && (static_cast<unsigned char>(input[firstLength]) & 0xC0) == 0x80) {
        ++firstLength;
    }
    return text::uppercased(input.substr(0, firstLength)) + std::string(input.substr(firstLength));
}

/// The code point that ends / starts a UTF-8 text (U+0000 for an empty one).
char32_t lastCodePointOf(std::string_view input)
{
    std::size_t start = input.size();
    while (start > 0) {
        --start;
        if ((static_cast<unsigned char>(input[start]) & 0xC0) != 0x80) break;
    }
    const std::u32string points = text::codePoints(input.substr(start));
    return points.empty() ? U'\0' : points.front();
}

char32_t firstCodePointOf(std::string_view input)
{
    std::size_t end = input.empty() ? 0 : 1;
    while (end < input.size() && (static_cast<unsigned char>(input[end]) & 0xC0) == 0x80) ++end;
    const std::u32string points = text::codePoints(input.substr(0, end));
    return points.empty() ? U'\0' : points.front();
}

bool isUpperCaseLetter(char32_t c)
{
    if (!text::isLetter(c)) return false;
    const std::string letter = text::fromCodePoint(c);
    return text::lowercased(letter) != letter;
}

/// Up to `count` comparable words at the end (or start) of a long text,
/// reading only as much of it as the words need: a piece cut out of the text
/// is used only when it holds more words than asked for, so that the one it
/// may have cut in half is not among them.
std::vector<std::string> trailingComparableWords(std::string_view input, std::size_t count)
{
    for (std::size_t span = 64;; span *= 2) {
        std::size_t start = input.size() > span ? input.size() - span : 0;
        while (start > 0 && (static_cast<unsigned char>(input[start]) & 0xC0) == 0x80) --start;
        std::vector<std::string> words = comparableWords(EvidenceTextRules::comparableText(input.substr(start)));
        if (start == 0 || words.size() > count) {
            if (words.size() > count) words.erase(words.begin(), words.end() - static_cast<std::ptrdiff_t>(count));
            return words;
        }
    }
}

std::vector<std::string> leadingComparableWords(std::string_view input, std::size_t count)
{
    for (std::size_t span = 64;; span *= 2) {
        std::size_t end = std::min(span, input.size());
        while (end < input.size() && (static_cast<unsigned char>(input[end]) & 0xC0) == 0x80) ++end;
        std::vector<std::string> words = comparableWords(EvidenceTextRules::comparableText(input.substr(0, end)));
        if (end == input.size() || words.size() > count) {
            if (words.size() > count) words.resize(count);
            return words;
        }
    }
}

std::size_t wordCount(std::string_view sentence)
{
    std::size_t count = 0;
    bool inWord = false;
    for (char32_t c : text::codePoints(sentence)) {
        const bool blank = text::isWhitespace(c);
        if (!blank && !inWord) ++count;
        inWord = !blank;
    }
    return count;
}

std::vector<std::string> firstWords(std::string_view input, std::size_t count)
{
    std::vector<std::string> words;
    std::u32string current;
    for (char32_t c : text::codePoints(input)) {
        if (text::isWhitespace(c)) {
            if (!current.empty()) words.push_back(text::fromCodePoints(current));
            current.clear();
            if (words.size() == count) return words;
        } else {
            current.push_back(c);
        }
    }
    if (!current.empty() && words.size() < count) words.push_back(text::fromCodePoints(current));
    return words;
}

} // namespace

std::string normalizingMarkup(std::string_view input)
{
    static const std::array<std::pair<Regex, std::string_view>, 7> markup = {{
        {Regex(R"re((?i)<\s*br\s*/?\s*>)re"), "\n"},
        {Regex(R"re((?i)<\s*/\s*p\s*>)re"), "\n\n"},
        {Regex(R"re((?i)<\s*p(?:\s+[^>]*)?>)re"), ""},
        {Regex(R"re(<[^>]+>)re"), ""},
        {Regex("&nbsp;", RegexOption::caseInsensitive), " "},
        {Regex("&amp;", RegexOption::caseInsensitive), "&"},
        {Regex("&quot;", RegexOption::caseInsensitive), "\""},
    }};
    std::string out(input);
    for (const auto& [pattern, replacement] : markup) out = pattern.replaceAll(out, replacement);
    return out;
}

std::string normalizingSellerVoiceOpening(std::string_view input)
{
    static const Regex sellerVoiceOpening(R"re((?i)^\s*this\s+is\s+(?:an?|the)\s+)re");
    return withUpperCasedFirstCharacter(sellerVoiceOpening.replaceAll(input, ""));
}

std::string normalizingSizeLanguage(std::string_view input)
{
    static const Regex taggedSize(R"re((?i)\btagged\s+size\b)re");
    static const Regex tagSize(R"re((?i)\btag\s+size\b)re");
    return tagSize.replaceAll(taggedSize.replaceAll(input, "size"), "size");
}

std::string normalizingConditionSentenceBoundaries(std::string_view input)
{
    static const Regex beforeConditionOpener(
        R"re((?<=[\p{Ll}\p{N}\)])\s+(?=(?:Condition is|Used condition|Pre[\s-]?owned(?:\s*-\s*(?:Excellent|Good|Fair))?\s+condition)\b))re");
    static const Regex beforeSentenceOpener(
        R"re((?<=[\p{Ll}\p{N}\)])\s+(?=(?:The|This|It|Includes|Surface|Light|Minor|Moderate|Case|Disc)\s))re");
    return beforeSentenceOpener.replaceAll(beforeConditionOpener.replaceAll(input, ". "), ". ");
}

std::string repairingEvidenceBackedTitleBreaks(std::string_view input, std::string_view detectedEvidenceText)
{
    const std::string evidence = EvidenceTextRules::comparableText(detectedEvidenceText);
    if (evidence.empty()) return std::string(input);
    const std::string paddedEvidence = " " + evidence + " ";

    std::string out(input);
    if (paddedEvidence.find(" songs from the hit ") != std::string::npos) {
        static const Regex songsFromTheHit(R"re((?i)\bsongs\s+from\.\s+the\s+hit\b)re");
        out = songsFromTheHit.replaceAll(out, "Songs From The Hit");
    }

    static const Regex stopAndSpace(R"re(\.\s+)re");
    const std::vector<RegexMatch> breaks = stopAndSpace.allMatches(out);
    // From the last break to the first, so an edit never moves a break still to be visited.
    for (auto match = breaks.rbegin(); match != breaks.rend(); ++match) {
        const std::string_view left = std::string_view(out).substr(0, match->range.location);
        const std::string_view right = std::string_view(out).substr(match->range.location + match->range.length);
        if (left.empty() || right.empty()) continue;
        const char32_t before = lastCodePointOf(left);
        const char32_t after = firstCodePointOf(right);
        if (!(text::isLetter(before) || text::isNumber(before))) continue;
        if (!(isUpperCaseLetter(after) || text::isNumber(after))) continue;
        const std::vector<std::string> leftWords = trailingComparableWords(left, 3);
        const std::vector<std::string> rightWords = leadingComparableWords(right, 3);
        if (leftWords.size() < 2 || rightWords.size() < 2) continue;
        const std::string candidate = text::join(leftWords, " ") + " " + text::join(rightWords, " ");
        if (paddedEvidence.find(" " + candidate + " ") == std::string::npos) continue;
        out.replace(match->range.location, match->range.length, " ");
    }
    return out;
}

std::string removingSalesBoilerplate(std::string_view input)
{
    static const Regex sellingClause(
        R"re((?i),?\s+(?:making|which makes)\s+(?:this|it)\s+(?:an?\s+)?(?:ideal|perfect|great|excellent)\b[^.!?]*(?=[.!?]|$))re");
    std::vector<std::string> kept;
    for (std::string& sentence : sentences(sellingClause.replaceAll(input, ""))) {
        if (!containsAnyComparablePhrase(normalizedComparableText(sentence), salesBoilerplatePhrases)) {
            kept.push_back(std::move(sentence));
        }
    }
    return joinedSentences(kept);
}

std::string removingTranscribedNonListingCopy(std::string_view input, std::string_view userNotes)
{
    const std::string notes = EvidenceTextRules::comparableText(userNotes);
    std::vector<std::string> kept;
    for (std::string& sentence : sentences(input)) {
        const std::string comparable = normalizedComparableText(sentence);
        const auto phrase = std::find_if(
            transcribedCopyPhrases.begin(), transcribedCopyPhrases.end(),
            [&](std::string_view p) { return EvidenceTextRules::containsWholePhrase(comparable, p); });
        if (phrase == transcribedCopyPhrases.end() || EvidenceTextRules::containsWholePhrase(notes, *phrase)) {
            kept.push_back(std::move(sentence));
        }
    }
    return joinedSentences(kept);
}

std::string removingRedundantConditionLanguage(std::string_view input)
{
    static const Regex isPreOwnedInPreOwned(
        R"re((?i)\bis\s+pre[\s-]?owned\s+in\s+(pre[\s-]?owned(?:\s*-\s*(?:excellent|good|fair))?)\s+condition\b)re");
    static const Regex preOwnedInPreOwned(
        R"re((?i)\bpre[\s-]?owned\s+in\s+(pre[\s-]?owned(?:\s*-\s*(?:excellent|good|fair))?)\s+condition\b)re");
    return preOwnedInPreOwned.replaceAll(isPreOwnedInPreOwned.replaceAll(input, "is in $1 condition"), "$1 condition");
}

std::string removingRedundantLooseLanguage(std::string_view input)
{
    std::vector<std::string> all = sentences(input);
    if (all.size() < 2) return std::string(input);
    static const Regex looseOpener(R"re((?i)^loose\s+)re");
    bool looseSeen = false;
    std::vector<std::string> kept;
    for (std::string& sentence : all) {
        const std::string comparable = normalizedComparableText(sentence);
        if (looseSeen && text::startsWith(comparable, "loose ")) {
            sentence = withUpperCasedFirstCharacter(looseOpener.replaceAll(sentence, ""));
        } else if (comparable.find("sold loose") != std::string::npos ||
                   comparable.find("loose replacement") != std::string::npos) {
            looseSeen = true;
        }
        if (!sentence.empty()) kept.push_back(std::move(sentence));
    }
    return joinedSentences(kept);
}

std::string removingDuplicateSentences(std::string_view input)
{
    std::vector<std::string> keys;
    std::vector<std::string> kept;
    for (std::string& sentence : sentences(input)) {
        std::string key = normalizedComparableText(sentence);
        if (key.empty() || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(std::move(key));
        kept.push_back(std::move(sentence));
    }
    return joinedSentences(kept);
}

std::string limitingToWordCount(std::string_view input, int maximumWords)
{
    const std::size_t maximum = maximumWords > 0 ? static_cast<std::size_t>(maximumWords) : 0;
    std::vector<std::string> taken;
    std::size_t total = 0;
    for (std::string& sentence : sentences(input)) {
        total += wordCount(sentence);
        if (total > maximum) break;
        taken.push_back(std::move(sentence));
    }
    if (!taken.empty()) return joinedSentences(taken);
    return text::join(firstWords(input, maximum), " ");
}

std::string detailedParagraphs(std::string_view input)
{
    std::vector<std::string> all = sentences(input);
    if (all.size() < 2) return std::string(input);
    std::vector<std::string> conditionGroup;
    std::vector<std::string> detailGroup;
    for (std::size_t i = 1; i < all.size(); ++i) {
        (isConditionSentence(all[i]) ? conditionGroup : detailGroup).push_back(std::move(all[i]));
    }
    if (conditionGroup.empty() && !detailGroup.empty()) {
        conditionGroup.push_back(std::move(detailGroup.front()));
        detailGroup.erase(detailGroup.begin());
    }
    if (detailGroup.empty() && conditionGroup.size() >= 2) {
        detailGroup.push_back(std::move(conditionGroup.back()));
        conditionGroup.pop_back();
    }
    std::vector<std::string> paragraphs = {all.front()};
    if (!conditionGroup.empty()) paragraphs.push_back(joinedSentences(conditionGroup));
    if (!detailGroup.empty()) paragraphs.push_back(joinedSentences(detailGroup));
    return text::join(paragraphs, "\n\n");
}

bool isConditionSentence(std::string_view sentence)
{
    return containsAnyComparablePhrase(normalizedComparableText(sentence), conditionSentencePhrases);
}

} // namespace quendral::ListingDescriptionPostprocessingCoordinator
