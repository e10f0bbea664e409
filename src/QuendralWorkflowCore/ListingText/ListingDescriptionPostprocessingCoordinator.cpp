#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"

#include <array>
#include <string>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionTextSupport.h"

namespace quendral::ListingDescriptionPostprocessingCoordinator {

namespace {

using ListingDescriptionTextSupport::comparableWords;

/// Word prefixes that make a condition-evidence sentence worth appending.
constexpr std::array<std::string_view, 26> materialConditionStems = {
    "wear",  "worn",    "stain", "hole",     "tear",  "damag",  "rip",   "flaw", "defect",
    "scuff", "scratch", "mark",  "discolor", "creas", "wrinkl", "fuzz",  "lint", "chip",
    "crack", "dent",    "writ",  "tann",     "ton",   "curl",   "smudg", "dirt",
};

const Regex& closingSentenceAtEnd()
{
    static const Regex expression(R"re((?i)\s*See pictures for exact condition\.?\s*$)re");
    return expression;
}

/// Line ends unified to line feeds, trimmed, and a closing sentence the model
/// already wrote taken off so that it is not doubled.
std::string withoutClosingSentence(std::string_view input)
{
    std::string out = text::replacingAll(input, "\r\n", "\n");
    out = text::replacingAll(out, "\r", "\n");
    out = text::trimmed(out);
    return closingSentenceAtEnd().replaceAll(out, "");
}

bool hasMaterialStem(std::string_view stem, const std::vector<std::string>& words)
{
    for (const std::string& word : words) {
        if (text::startsWith(word, stem)) return true;
    }
    return false;
}

bool isAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isSentenceMark(char c) { return c == '.' || c == '!' || c == '?'; }

/// False only when every step of normalizedWhitespace would leave the text as
/// it is, so that the common clean sentence skips five regular expressions.
/// Any text with a byte outside ASCII takes the full path.
bool mayNeedWhitespaceRepair(std::string_view input)
{
    if (input.empty()) return false;
    if (isAsciiBlank(input.front()) || isAsciiBlank(input.back())) return true;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const char c = input[i];
        if (static_cast<unsigned char>(c) >= 0x80) return true;
        const char next = i + 1 < input.size() ? input[i + 1] : '\0';
        if (isAsciiBlank(c)) {
            if (isAsciiBlank(next) || next == ',' || next == '.' || next == '!' || next == '?' || next == ';' ||
                next == ':') {
                return true;
            }
        } else if (isSentenceMark(c)) {
            std::size_t j = i + 1;
            while (j < input.size() && (input[j] == ' ' || input[j] == '\t')) ++j;
            if (j < input.size() && isSentenceMark(input[j])) return true;
            if (next == '"' || next == '\'') return true;
        }
    }
    return false;
}

/// The length the run's instructions ask for; the first rule that matches decides.
std::string applyingRequestedLength(const std::string& description, std::string_view instructions)
{
    static const Regex detailed(
        R"re((?i)\b(?:two|2)\s+or\s+(?:three|3)\s+short\s+paragraphs\b|\bdetailed\s+(?:coverage|description)\b)re");
    static const Regex standardDetail(R"re((?i)\buse standard detail\b)re");
    static const Regex concise(R"re((?i)\bkeep it concise\b)re");
    if (detailed.matches(instructions)) return detailedParagraphs(limitingToWordCount(description, 120));
    if (standardDetail.matches(instructions)) return limitingToWordCount(description, 90);
    if (concise.matches(instructions)) return limitingToWordCount(description, 55);
    return description;
}

} // namespace

std::string normalizedDescription(std::string_view description, std::string_view conditionValue,
                                  std::string_view userNotes, std::string_view additionalContextInstructions,
                                  std::string_view detectedEvidenceText)
{
    static const Regex brokenConditionList(
        R"re((?i)(\b(?:pre[\s-]?owned\s*-\s*(?:excellent|good|fair)|very good|good|acceptable|used)\s+condition)\s*,?\s*(?:with\s+)?(?:no\s+)?fading,\s*or\s*(?:no\s+)?damage\s+noted\b)re");
    static const Regex closingMark(R"re([.!?][\x{201D}"']?$)re");

    std::string out = withoutClosingSentence(normalizingMarkup(description));
    out = normalizingSellerVoiceOpening(out);
    out = removingAbsentMediaEvidenceNarration(out);
    out = replacingPhotoObserverLanguage(out);
    out = normalizingSizeLanguage(out);
    out = removingUnsupportedWearCauses(out);
    out = normalizingConditionSentenceBoundaries(out);
    out = repairingEvidenceBackedTitleBreaks(out, detectedEvidenceText);
    out = brokenConditionList.replaceAll(out, "$1");
    out = sanitizingUnsupportedAbsenceClaims(out, userNotes);
    out = sanitizingUnsupportedNegativeConditionAssurances(out, userNotes);
    out = sanitizingUnsupportedFunctionalClaims(out, userNotes);
    out = sanitizingUnsupportedCompletenessClaims(out, userNotes);
    out = sanitizingUnsupportedGeneralCompletenessClaims(out, userNotes);
    out = sanitizingUnsupportedIncludedContentsClaims(out, userNotes, detectedEvidenceText);
    out = restoringSupportedIncludedAccessories(out, detectedEvidenceText);
    out = removingSalesBoilerplate(out);
    out = removingTranscribedNonListingCopy(out, userNotes);
    out = reconcilingConditionLanguage(out, conditionValue);
    out = removingRedundantConditionLanguage(out);
    out = removingRedundantLooseLanguage(out);
    out = removingDuplicateSentences(out);
    out = normalizedWhitespace(removingStrandedClausePunctuation(out));
    if (out.empty()) {
        const std::string condition = text::trimmed(conditionValue);
        out = condition.empty() ? std::string("Review the item carefully before listing") : "Condition is " + condition;
    }
    out = text::trimmed(applyingRequestedLength(out, additionalContextInstructions));
    if (!closingMark.matches(out)) out += ".";
    out += " ";
    out += closingSentence;
    return out;
}

std::string normalizedConditionEvidence(std::string_view input, std::string_view userNotes)
{
    static const Regex trailingDefectClause(
        R"re((?i)[,;]\s*(?:and|or)\s+(?:(?:major|notable|obvious|apparent|visible|significant|other)\s+)+(?:wear|stains?|holes?|tears?|damage|rips?|flaws?|defects?|scuffs?|scratches?|marks?|discoloration)(?:\s+(?:is|are)\s+(?:present|observed|noted|found|seen))?\b)re");
    std::string out = removingAbsentMediaEvidenceNarration(input);
    out = replacingPhotoObserverLanguage(out);
    out = sanitizingUnsupportedNegativeConditionAssurances(out, userNotes);
    out = trailingDefectClause.replaceAll(out, "");
    out = removingAbsentMediaEvidenceNarration(out);
    out = removingOrphanedConditionFragments(out);
    return normalizedWhitespace(removingStrandedClausePunctuation(out));
}

std::string appendingMaterialConditionEvidence(std::string_view description, std::string_view conditionEvidence)
{
    const std::vector<std::string> descriptionWords = comparableWords(normalizedComparableText(description));
    std::vector<std::string> material;
    for (std::string& sentence : sentences(conditionEvidence)) {
        const std::vector<std::string> words = comparableWords(normalizedComparableText(sentence));
        bool collected = false;
        bool adds = false;
        for (std::string_view stem : materialConditionStems) {
            if (!hasMaterialStem(stem, words)) continue;
            collected = true;
            if (!hasMaterialStem(stem, descriptionWords)) {
                adds = true;
                break;
            }
        }
        if (collected && adds) material.push_back(std::move(sentence));
    }
    if (material.empty()) return std::string(description);

    std::string cleaned = text::trimmed(withoutClosingSentence(description));
    const std::string joined = text::join(material, " ");
    if (cleaned.empty()) return joined;
    return cleaned + " " + joined;
}

std::vector<std::string> sentences(std::string_view input)
{
    static const Regex initial(R"re(\b([A-Z])\.\s+(?=[A-Z](?:\.|\b)))re");
    static const Regex sentenceBreak(R"re((?<=[.!?])\s+)re");
    static const std::string protectedStop = text::fromCodePoint(U'\uE000');

    std::string flat = text::replacingAll(input, "\n\n", " ");
    flat = text::replacingAll(flat, "\n", " ");
    flat = initial.replaceAll(flat, "$1" + protectedStop + " ");
    std::vector<std::string> out;
    for (const std::string& piece : sentenceBreak.split(flat)) {
        std::string sentence = normalizedWhitespace(text::replacingAll(piece, protectedStop, "."));
        if (!sentence.empty()) out.push_back(std::move(sentence));
    }
    return out;
}

std::string normalizedWhitespace(std::string_view input)
{
    if (!mayNeedWhitespaceRepair(input)) return std::string(input);
    static const Regex markAfterClosingQuote(R"re(([.!?])([\x{201D}"'])\s*[.!?]+)re");
    static const Regex spaceBeforePunctuation(R"re([ \t]+([,.!?;:]))re");
    static const Regex runOfSentenceMarks(R"re((?:[.!?][ \t]*){2,})re");
    static const Regex runOfBlanks(R"re([ \t]{2,})re");
    static const Regex whitespaceBeforeStop(R"re(\s+\.)re");
    std::string out = markAfterClosingQuote.replaceAll(input, "$1$2");
    out = spaceBeforePunctuation.replaceAll(out, "$1");
    out = runOfSentenceMarks.replaceAll(out, ". ");
    out = runOfBlanks.replaceAll(out, " ");
    out = whitespaceBeforeStop.replaceAll(out, ".");
    return text::trimmed(out);
}

std::string removingStrandedClausePunctuation(std::string_view input)
{
    static const Regex stranded(R"re([ \t]*[,;:](?:[ \t]*[,;:])*[ \t]*(?=[.!?]|$))re");
    return stranded.replaceAll(input, "");
}

std::string normalizedComparableText(std::string_view input) { return EvidenceTextRules::comparableText(input); }

bool containsAnyPhrase(std::string_view comparable, std::span<const std::string_view> phrases)
{
    for (std::string_view phrase : phrases) {
        if (EvidenceTextRules::containsWholePhrase(comparable, normalizedComparableText(phrase))) return true;
    }
    return false;
}

} // namespace quendral::ListingDescriptionPostprocessingCoordinator
