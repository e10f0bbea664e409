// The passes of the description pipeline that judge claims: photo narration,
// absence and assurance claims, function and completeness claims, included
// contents, and the condition wording.

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionTextSupport.h"
#include "QuendralWorkflowCore/ListingText/SellerProvidedOperationalEvidenceCoordinator.h"

namespace quendral::ListingDescriptionPostprocessingCoordinator {

namespace {

using ListingDescriptionTextSupport::comparableWords;
using ListingDescriptionTextSupport::containsAnyComparablePhrase;
using ListingDescriptionTextSupport::joinedSentences;

// Every phrase table below is written in comparable form and matches whole words.

constexpr std::array<std::string_view, 12> claimedDefectNouns = {
    "wear", "stain", "hole", "tear", "damage", "rip", "flaw", "defect", "scuff", "scratch", "mark", "discoloration",
};

constexpr std::array<std::string_view, 15> absentMediaNarrationPhrases = {
    "playing surface not shown",
    "playing surface was not shown",
    "playing surface is not shown",
    "disc surface not shown",
    "disc surface was not shown",
    "disc surface is not shown",
    "disc surface was not fully shown",
    "disc surface is not fully shown",
    "underside of the disc is not shown",
    "underside of disc is not shown",
    "surface condition cannot be assessed",
    "surface condition could not be assessed",
    "surface condition cannot be determined",
    "disc was not removed from the case",
    "disc is not shown outside the case",
};

constexpr std::array<std::string_view, 8> sellerStatedAbsencePhrases = {
    "no box",         "box not included",         "no packaging", "packaging not included",
    "no accessories", "accessories not included", "no paperwork", "paperwork not included",
};

constexpr std::array<std::string_view, 8> missingRetailPackagingPhrases = {
    "no retail box",
    "no original box",
    "without original box",
    "no retail packaging",
    "without retail packaging",
    "does not include retail packaging",
    "retail packaging is not included",
    "comes without retail packaging",
};

constexpr std::array<std::string_view, 7> missingAccessoryPhrases = {
    "no accessories",      "accessories not included", "no paperwork",     "paperwork not included",
    "manual not included", "only what is shown",       "only items shown",
};

constexpr std::array<std::string_view, 14> bookCompletenessPhrases = {
    "all pages are present",  "no pages are missing",
    "no missing pages",       "binding remains intact",
    "binding is intact",      "covers remain attached",
    "cover remains attached", "cover is attached",
    "covers are attached",    "covers remain attached to text block",
    "spine is secure",        "binding is secure",
    "book is complete",       "complete copy",
};

constexpr std::array<std::string_view, 2> sellerStatedIncompletePhrases = {"not complete", "incomplete"};
constexpr std::array<std::string_view, 5> sellerStatedCompletePhrases = {
    "complete", "complete outfit", "complete set", "complete bundle", "complete kit",
};

constexpr std::array<std::string_view, 7> includedContentsPrefixes = {
    "includes ",      "included are ",      "listing includes ", "the listing includes ",
    "item includes ", "the item includes ", "comes with ",
};

constexpr std::array<std::string_view, 11> includedContentsStopWords = {
    "a", "an", "and", "both", "matching", "one", "only", "single", "the", "two", "with",
};

struct RestorableAccessory {
    std::string_view phrase;
    std::string_view displayName;
};

constexpr std::array<RestorableAccessory, 11> restorableAccessories = {{
    {"power adapter", "power adapter"},
    {"remote control", "remote control"},
    {"charging cable", "charging cable"},
    {"matching hat", "hat"},
    {"booklet", "booklet"},
    {"charger", "charger"},
    {"inserts", "inserts"},
    {"manual", "manual"},
    {"cable", "cable"},
    {"case", "case"},
    {"hat", "hat"},
}};

/// Applies each pattern in order, replacing every match.
template <std::size_t N>
std::string replacingEach(std::string_view input, const std::array<std::pair<Regex, std::string_view>, N>& rules)
{
    std::string out(input);
    for (const auto& [pattern, replacement] : rules) out = pattern.replaceAll(out, replacement);
    return out;
}

bool notesMatchAny(std::string_view userNotes, std::span<const std::string_view> phrases)
{
    return containsAnyComparablePhrase(EvidenceTextRules::comparableText(userNotes), phrases);
}

/// The assurance pattern of the notes for one defect noun: "no stain(s)" or
/// "no notable stain(s)", in the comparable notes.
bool notesAssureAbsenceOf(std::string_view noun, std::string_view comparableNotes)
{
    static const std::map<std::string_view, Regex> assurances = [] {
        std::map<std::string_view, Regex> out;
        for (std::string_view n : claimedDefectNouns) {
            out.emplace(n, Regex("\\bno(?:\\s+notable)?\\s+" + Regex::escapedPattern(n) + "s?\\b"));
        }
        return out;
    }();
    return assurances.at(noun).matches(comparableNotes);
}

Regex makeAccessoryInclusionPattern(std::string_view accessory)
{
    const std::string a = Regex::escapedPattern(accessory);
    return Regex(R"re(\b(?:includes?|including|comes with|supplied with|with)(?: [a-z0-9]+){0,6} )re" + a +
                 R"re(\b|\b)re" + a + R"re(\b(?: [a-z0-9]+){0,3} (?:included|provided)\b)re");
}

/// The inclusion pattern of an accessory; the fixed accessories are compiled
/// once, any other phrase a caller asks about for that call.
Regex accessoryInclusionPattern(std::string_view accessory)
{
    static const std::map<std::string, Regex, std::less<>> fixed = [] {
        std::map<std::string, Regex, std::less<>> out;
        for (const RestorableAccessory& restorable : restorableAccessories) {
            out.emplace(std::string(restorable.phrase), makeAccessoryInclusionPattern(restorable.phrase));
        }
        return out;
    }();
    if (const auto found = fixed.find(accessory); found != fixed.end()) return found->second;
    return makeAccessoryInclusionPattern(accessory);
}

std::string phrasedList(const std::vector<std::string_view>& names)
{
    std::string out;
    if (names.size() <= 2) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i > 0) out += " and ";
            out += names[i];
        }
        return out;
    }
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += names[i];
    }
    out += ", and ";
    out += names.back();
    return out;
}

} // namespace

std::string removingAbsentMediaEvidenceNarration(std::string_view input)
{
    constexpr RegexOption caseless = RegexOption::caseInsensitive;
    static const std::array<std::pair<Regex, std::string_view>, 5> narration = {{
        {Regex(
             R"re((?:[,;]\s*|\b(?:but|and)\s+)?(?:the\s+)?(?:cd|dvd|disc|record|media)(?:'s)?\s+(?:playing|playback|data|readable)?\s*surface\s+(?:is|was|isn't|wasn't|could\s+not\s+be|cannot\s+be)\s+(?:not\s+)?(?:(?:clearly|fully)\s+)?(?:shown|visible|pictured|photographed|inspected|assessed|evaluated)\b)re",
             caseless),
         ""},
        {Regex(
             R"re((?:[,;]\s*|\b(?:but|and)\s+)?(?:the\s+)?(?:playing|playback|data|readable)\s+surface\s+(?:is|was|isn't|wasn't|could\s+not\s+be|cannot\s+be)\s+(?:not\s+)?(?:(?:clearly|fully)\s+)?(?:shown|visible|pictured|photographed|inspected|assessed|evaluated)\b)re",
             caseless),
         ""},
        {Regex(
             R"re((?:[,;]\s*|\b(?:but|and)\s+)?(?:the\s+)?underside\s+of\s+(?:the\s+)?(?:cd|dvd|disc|record)\s+(?:is|was|isn't|wasn't)\s+(?:not\s+)?(?:(?:clearly|fully)\s+)?(?:shown|visible|pictured|photographed)\b)re",
             caseless),
         ""},
        {Regex(
             R"re((?:[,;]\s*|\b(?:but|and)\s+)?(?:the\s+)?(?:cd|dvd|disc|record)\s+(?:is|was)\s+not\s+(?:removed\s+from\s+(?:the\s+)?case|shown\s+outside\s+(?:the\s+)?case)\b)re",
             caseless),
         ""},
        {Regex(
             R"re((?:[,;]\s*|\b(?:but|and)\s+)?(?:the\s+)?(?:cd|dvd|disc|record|media)?\s*(?:playing|playback|disc)?\s*surface\s+condition\s+(?:cannot|could\s+not)\s+be\s+(?:assessed|determined|evaluated)(?:\s+from\s+(?:the\s+)?(?:photos?|images?))?\b)re",
             caseless),
         ""},
    }};
    const std::string out = replacingEach(input, narration);
    std::vector<std::string> kept;
    for (std::string& sentence : sentences(out)) {
        if (!containsAnyComparablePhrase(normalizedComparableText(sentence), absentMediaNarrationPhrases)) {
            kept.push_back(std::move(sentence));
        }
    }
    return joinedSentences(kept);
}

std::string replacingPhotoObserverLanguage(std::string_view input)
{
    static const std::array<std::pair<Regex, std::string_view>, 11> observer = {{
        {Regex(
             R"re((?i)\s+(?:and|but)\s+(?:does not include|comes without)\s+(?:any\s+)?(?:original\s+)?retail packaging(?:\s+or\s+(?:any\s+)?additional accessories)?\b)re"),
         ""},
        {Regex(R"re((?i)\bno retail (?:box|packaging) (?:is )?(?:visible|shown|pictured)\b)re"), "Sold loose"},
        {Regex(R"re((?i)(?<=[.!?])\s+visible\s+([^.!?]+))re"), " There are $1"},
        {Regex(R"re((?i)^visible\s+([^.!?]+))re"), "There are $1"},
        {Regex(R"re((?i)\b(?:as )?(?:visible|shown|pictured|photographed) in (?:the )?(?:photos?|images?)\b)re"), ""},
        {Regex(R"re((?i)\bin (?:the )?(?:provided )?(?:photos?|images?)\b)re"), ""},
        {Regex(R"re((?i)\b(?:the )?(?:photos?|images?) (?:show|indicate|depict)\b)re"), ""},
        {Regex(R"re((?i)\bvisibly\b)re"), ""},
        {Regex(R"re((?i)\bvisible\b)re"), ""},
        {Regex(R"re((?i)\bpictured\b)re"), ""},
        {Regex(R"re((?i)\bphotographed\b)re"), ""},
    }};
    return replacingEach(input, observer);
}

std::string removingUnsupportedWearCauses(std::string_view input)
{
    static const std::array<std::pair<Regex, std::string_view>, 2> causes = {{
        {Regex(R"re((?i)\b(?:handling|use-related)\s+wear\b)re"), "wear"},
        {Regex(R"re((?i)\s+(?:from|due\s+to|caused\s+by)\s+(?:normal\s+)?(?:handling|prior\s+use|use)\b)re"), ""},
    }};
    return replacingEach(input, causes);
}

std::string sanitizingUnsupportedAbsenceClaims(std::string_view input, std::string_view userNotes)
{
    if (notesMatchAny(userNotes, sellerStatedAbsencePhrases)) return std::string(input);
    std::vector<std::string> kept;
    for (std::string& sentence : sentences(input)) {
        const std::string comparable = normalizedComparableText(sentence);
        if (containsAnyComparablePhrase(comparable, missingRetailPackagingPhrases)) {
            kept.emplace_back("Sold loose.");
        } else if (!containsAnyComparablePhrase(comparable, missingAccessoryPhrases)) {
            kept.push_back(std::move(sentence));
        }
    }
    return joinedSentences(kept);
}

std::string sanitizingUnsupportedNegativeConditionAssurances(std::string_view input, std::string_view userNotes)
{
    static const std::array<std::pair<Regex, std::string_view>, 3> strip = {{
        {Regex(
             R"re((?i)(?:[,;]?\s+(?:(?:and|but|or)\s+)?(?:(?:shows?|has|having|with)\s+)?)?no\s+(?:(?:major|notable|obvious|apparent|visible|significant|other)\s+)*(?:wear|stains?|holes?|tears?|damage|rips?|flaws?|defects?|scuffs?|scratches?|marks?|discoloration)(?:(?:\s*,\s*|\s+(?:or|and)\s+)(?:(?:major|notable|obvious|apparent|visible|significant|other)\s+)*(?:wear|stains?|holes?|tears?|damage|rips?|flaws?|defects?|scuffs?|scratches?|marks?|discoloration))*\s*(?:(?:is|are)\s+)?(?:present|observed|noted|found|seen)?\b)re"),
         ""},
        {Regex(R"re((?i)\s+\b(?:with|and)\b\s*(?=[.!?]|$))re"), ""},
        {Regex(R"re((?i)[,;]\s*(?:and|but|or)?\s*(?=[.!?]|$))re"), ""},
    }};
    const std::string notes = EvidenceTextRules::comparableText(userNotes);
    std::vector<std::string> kept;
    for (std::string& sentence : sentences(input)) {
        const std::string comparable = normalizedComparableText(sentence);
        // Plain substring tests, as the model writes them: "no" anywhere
        // followed later by a defect noun counts as an assurance.
        bool unsupported = false;
        if (comparable.find("no ") != std::string::npos) {
            for (std::string_view noun : claimedDefectNouns) {
                if (comparable.find(noun) != std::string::npos && !notesAssureAbsenceOf(noun, notes)) {
                    unsupported = true;
                    break;
                }
            }
        }
        if (!unsupported) {
            kept.push_back(std::move(sentence));
            continue;
        }
        const std::string left = text::trimmed(replacingEach(sentence, strip));
        bool hasContent = false;
        for (char32_t c : text::codePoints(left)) {
            if (!text::isWhitespace(c) && !text::isPunctuation(c)) {
                hasContent = true;
                break;
            }
        }
        if (hasContent) kept.push_back(left);
    }
    return joinedSentences(kept);
}

std::string removingOrphanedConditionFragments(std::string_view input)
{
    std::vector<std::string> kept;
    for (std::string& sentence : sentences(input)) {
        // The comparable text has no punctuation left at either end to trim.
        const std::vector<std::string> words = comparableWords(normalizedComparableText(sentence));
        bool orphaned = !words.empty() && (words.front() == "and" || words.front() == "or" || words.front() == "but") &&
                        words.size() < 7;
        if (orphaned) {
            orphaned = false;
            for (const std::string& word : words) {
                for (std::string_view noun : claimedDefectNouns) {
                    if (word == noun ||
                        (word.size() == noun.size() + 1 && text::startsWith(word, noun) && word.back() == 's')) {
                        orphaned = true;
                    }
                }
            }
        }
        if (!orphaned) kept.push_back(std::move(sentence));
    }
    return joinedSentences(kept);
}

std::string sanitizingUnsupportedFunctionalClaims(std::string_view input, std::string_view userNotes)
{
    namespace Operational = SellerProvidedOperationalEvidenceCoordinator;
    const std::set<Operational::ClaimKind> noteKinds = Operational::operationalClaimKinds(userNotes);
    std::vector<std::string> kept;
    for (std::string& sentence : sentences(input)) {
        const std::set<Operational::ClaimKind> kinds = Operational::operationalClaimKinds(sentence);
        if (std::includes(noteKinds.begin(), noteKinds.end(), kinds.begin(), kinds.end())) {
            kept.push_back(std::move(sentence));
        }
    }
    return joinedSentences(kept);
}

std::string sanitizingUnsupportedCompletenessClaims(std::string_view input, std::string_view userNotes)
{
    if (notesMatchAny(userNotes, bookCompletenessPhrases)) return std::string(input);
    static const std::array<std::pair<Regex, std::string_view>, 5> claims = {{
        {Regex(R"re((?i),?\s+but\s+(?:the\s+)?binding (?:remains|is)\s+intact(?:\s+and\s+all pages are present)?\b)re"),
         ""},
        {Regex(R"re((?i)\s+and\s+all pages are present\b)re"), ""},
        {Regex(
             R"re((?i)[,;]?\s*(?:the\s+)?covers?\s+(?:remains?|is|are)\s+attached(?:\s+to\s+(?:the\s+)?text\s+block)?\b)re"),
         ""},
        {Regex(R"re((?i)[,;]?\s*(?:the\s+)?(?:spine|binding)\s+(?:remains?|is)\s+secure\b)re"), ""},
        {Regex(R"re((?i)[,;]?\s*(?:the\s+)?(?:book\s+is\s+complete|complete\s+copy)\b)re"), ""},
    }};
    const std::string out = replacingEach(input, claims);
    std::vector<std::string> kept;
    for (std::string& sentence : sentences(out)) {
        if (!containsAnyComparablePhrase(normalizedComparableText(sentence), bookCompletenessPhrases)) {
            kept.push_back(std::move(sentence));
        }
    }
    return joinedSentences(kept);
}

std::string sanitizingUnsupportedGeneralCompletenessClaims(std::string_view input, std::string_view userNotes)
{
    const std::string notes = EvidenceTextRules::comparableText(userNotes);
    // A seller who says it is incomplete backs no "complete" claim, even
    // though the word "complete" stands in the notes.
    if (!containsAnyComparablePhrase(notes, sellerStatedIncompletePhrases) &&
        containsAnyComparablePhrase(notes, sellerStatedCompletePhrases)) {
        return std::string(input);
    }
    static const std::array<std::pair<Regex, std::string_view>, 2> claims = {{
        {Regex(R"re((?i)\bcomplete\s+(?=(?:item|outfit|set|costume|bundle|kit)\b))re"), ""},
        {Regex(R"re((?i)\bcostume\s+outfit\b)re"), "costume"},
    }};
    return replacingEach(input, claims);
}

std::string sanitizingUnsupportedIncludedContentsClaims(std::string_view input, std::string_view userNotes,
                                                        std::string_view detectedEvidenceText)
{
    std::vector<std::string> sources;
    for (std::string_view source : {userNotes, detectedEvidenceText}) {
        std::string trimmed = text::trimmed(source);
        if (!trimmed.empty()) sources.push_back(std::move(trimmed));
    }
    const std::string evidence = EvidenceTextRules::comparableText(text::join(sources, " "));

    std::vector<std::string> kept;
    for (std::string& sentence : sentences(input)) {
        const std::string comparable = normalizedComparableText(sentence);
        std::string_view rest;
        bool claimsContents = false;
        for (std::string_view prefix : includedContentsPrefixes) {
            if (text::startsWith(comparable, prefix)) {
                rest = std::string_view(comparable).substr(prefix.size());
                claimsContents = true;
                break;
            }
        }
        if (!claimsContents) {
            kept.push_back(std::move(sentence));
            continue;
        }
        bool anyWord = false;
        bool everyWordEvidenced = true;
        for (const std::string& word : comparableWords(rest)) {
            if (std::find(includedContentsStopWords.begin(), includedContentsStopWords.end(), word) !=
                includedContentsStopWords.end()) {
                continue;
            }
            anyWord = true;
            if (!EvidenceTextRules::containsWholePhrase(evidence, word)) {
                everyWordEvidenced = false;
                break;
            }
        }
        if (anyWord && everyWordEvidenced) kept.push_back(std::move(sentence));
    }
    return joinedSentences(kept);
}

bool evidenceExplicitlyIncludesAccessory(std::string_view accessory, std::string_view normalizedEvidence)
{
    return accessoryInclusionPattern(accessory).matches(normalizedEvidence);
}

std::string restoringSupportedIncludedAccessories(std::string_view input, std::string_view detectedEvidenceText)
{
    const std::string evidence = EvidenceTextRules::comparableText(detectedEvidenceText);
    if (evidence.empty()) return std::string(input);
    const std::string description = normalizedComparableText(input);
    std::vector<std::string_view> restored;
    for (const RestorableAccessory& accessory : restorableAccessories) {
        if (EvidenceTextRules::containsWholePhrase(description, accessory.displayName)) continue;
        if (std::find(restored.begin(), restored.end(), accessory.displayName) != restored.end()) continue;
        if (evidenceExplicitlyIncludesAccessory(accessory.phrase, evidence)) restored.push_back(accessory.displayName);
    }
    if (restored.empty()) return std::string(input);
    return std::string(input) + " Includes the " + phrasedList(restored) + ".";
}

std::string reconcilingConditionLanguage(std::string_view input, std::string_view conditionValue)
{
    const std::string condition = text::trimmed(conditionValue);
    const std::string comparable = EvidenceTextRules::comparableText(condition);
    if (text::startsWith(comparable, "new") || comparable.find("open box") != std::string::npos) {
        return std::string(input);
    }
    static const std::array<Regex, 6> wordings = {
        Regex(R"re((?i)\bcondition is (?:brand )?new(?: without tags| with tags| with defects)?\b)re"),
        Regex(R"re((?i)\bin (?:brand )?new(?: without tags| with tags| with defects)? condition\b)re"),
        Regex(
            R"re((?i)\b(?:item|piece|costume|toy|figure|card|coin) is (?:brand )?new(?: without tags| with tags| with defects)?\b)re"),
        Regex(R"re((?i)\bnew without tags\b|\bnew other\b|\bnew with defects\b)re"),
        Regex(
            R"re((?i)\bin (?:like new|very good|good|acceptable|pre[\s-]?owned(?:\s*-\s*(?:excellent|good|fair))?|used) condition\b)re"),
        Regex(
            R"re((?i)\bcondition is (?:like new|very good|good|acceptable|pre[\s-]?owned(?:\s*-\s*(?:excellent|good|fair))?|used)\b)re"),
    };
    // The condition goes in literally: a "$" or "\" in it is text, not a
    // reference to a group of the pattern.
    const std::string literal = Regex::escapedTemplate(condition);
    const std::array<std::string, 6> replacements = {
        condition.empty() ? std::string() : "Condition is " + literal,
        condition.empty() ? std::string() : "in " + literal + " condition",
        condition.empty() ? std::string() : "item is " + literal,
        literal,
        condition.empty() ? std::string() : "in " + literal + " condition",
        condition.empty() ? std::string() : "Condition is " + literal,
    };
    std::string out(input);
    for (std::size_t i = 0; i < wordings.size(); ++i) out = wordings[i].replaceAll(out, replacements[i]);
    return out;
}

} // namespace quendral::ListingDescriptionPostprocessingCoordinator
