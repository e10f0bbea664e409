#include "QuendralWorkflowCore/EvidenceChecks/EbayIdentityEvidenceCoordinator.h"

#include <algorithm>
#include <array>
#include <set>
#include <utility>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayProductVariantEvidenceCoordinator.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"

namespace quendral::EbayIdentityEvidenceCoordinator {

namespace {

using EvidenceTextRules::comparableText;
using EvidenceTextRules::letterNumberFieldKey;
using IdentityKeySet = std::set<std::string, std::less<>>;

const IdentityKeySet& compatibilityFieldKeys()
{
    static const IdentityKeySet keys = {"compatiblebrand", "compatiblemodel", "compatibleproduct"};
    return keys;
}

const IdentityKeySet& identitySpecificFieldKeys()
{
    static const IdentityKeySet keys = {
        "brand",
        "manufacturer",
        "model",
        "modelnumber",
        "mpn",
        "manufacturerpartnumber",
        "partnumber",
        "character",
        "franchise",
        "productline",
        "series",
        "setname",
        "cardname",
        "playerathlete",
        "team",
        "tvshow",
        "movie",
        "compatiblebrand",
        "compatiblemodel",
        "compatibleproduct",
        "theme",
        "genre",
        "countryoforigin",
        "vintage",
        "timeperiodmanufactured",
        "yearmanufactured",
        "releaseyear",
        "publicationyear",
        "author",
        "artist",
        "title",
        "productname",
    };
    return keys;
}

/// The identity keys less the maker's and the descriptive ones: a seller
/// naming only the maker, a theme or a year does not vouch for the exact piece.
const IdentityKeySet& sellerCorroboratingIdentityFieldKeys()
{
    static const IdentityKeySet keys = [] {
        IdentityKeySet corroborating = identitySpecificFieldKeys();
        for (const char* key :
             {"brand", "manufacturer", "compatiblebrand", "theme", "genre", "countryoforigin", "vintage",
              "timeperiodmanufactured", "yearmanufactured", "releaseyear", "publicationyear", "author", "artist"}) {
            corroborating.erase(key);
        }
        return corroborating;
    }();
    return keys;
}

/// Reads the type as written: only "UPC", "GTIN" and "ISBN" count, so "EAN"
/// never does. The catalog check reads types more loosely, on purpose.
bool hasChecksumValidatedIdentifier(std::string_view type, std::string_view value)
{
    const std::string normalizedType = text::uppercased(text::trimmed(type));
    if (normalizedType == "UPC" || normalizedType == "GTIN") {
        return !LLMResponseParsingCoordinator::normalizedUPC(value).empty();
    }
    if (normalizedType == "ISBN") return !LLMResponseParsingCoordinator::normalizedISBN(value).empty();
    return false;
}

bool hasSellerProvidedIdentityField(const std::map<std::string, std::string>& fields)
{
    return std::any_of(fields.begin(), fields.end(), [](const auto& entry) {
        return sellerCorroboratingIdentityFieldKeys().contains(letterNumberFieldKey(entry.first)) &&
               !text::trimmed(entry.second).empty();
    });
}

/// Trimmed, at least three characters, the first of each group equal ignoring case.
std::vector<std::string> uniqueCaseInsensitiveValues(const std::vector<std::string>& values)
{
    std::vector<std::string> unique;
    std::set<std::string> seen;
    for (const std::string& value : values) {
        std::string trimmed = text::trimmed(value);
        if (text::graphemeCount(trimmed) < 3) continue;
        if (!seen.insert(text::lowercased(trimmed)).second) continue;
        unique.push_back(std::move(trimmed));
    }
    return unique;
}

struct PartBranch {
    std::vector<std::string_view> phrases;
    std::vector<std::string_view> words;
};

/// Tried in order; the first list that matches names the part. "Head" becomes
/// "Head/Jet" when the text names a jet.
const std::vector<PartBranch>& partBranches()
{
    static const std::vector<PartBranch> branches = {
        {{"head", "head part", "head component"}, {"Head", "Replacement", "Part"}},
        {{"arm", "arm part", "arm component"}, {"Arm", "Replacement", "Part"}},
        {{"leg", "leg part", "leg component"}, {"Leg", "Replacement", "Part"}},
        {{"wing", "wing part", "wing component"}, {"Wing", "Replacement", "Part"}},
        {{"weapon", "sword", "blaster", "gun"}, {"Weapon", "Replacement", "Part"}},
        {{"wheel", "tire"}, {"Wheel", "Replacement", "Part"}},
        {{"accessory"}, {"Accessory"}},
    };
    return branches;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> partColours = {{
    {"black", "Black"},
    {"white", "White"},
    {"gray", "Gray"},
    {"grey", "Gray"},
    {"silver", "Silver"},
    {"red", "Red"},
    {"orange", "Orange"},
    {"yellow", "Yellow"},
    {"green", "Green"},
    {"blue", "Blue"},
    {"purple", "Purple"},
    {"pink", "Pink"},
    {"brown", "Brown"},
    {"gold", "Gold"},
    {"tan", "Tan"},
    {"beige", "Beige"},
}};

constexpr std::size_t maximumPartColours = 2;

} // namespace

// ---------------------------------------------------------------------------
// Identity specifics

Result sanitizedFieldValues(const FieldValuesRequest& request)
{
    IdentityKeySet protectedKeys;
    for (const std::string& name : request.protectedFieldNames) protectedKeys.insert(letterNumberFieldKey(name));
    const std::string confidence = text::lowercased(text::trimmed(request.modelConfidence));
    const bool isPart = EbayProductVariantEvidenceCoordinator::isParts(request.productVariant);

    Result result{.fieldValuesByName = request.fieldValues};
    std::vector<std::string> removedValues;
    if (isPart) {
        for (const auto& [name, value] : request.fieldValues) {
            const std::string key = letterNumberFieldKey(name);
            if (!compatibilityFieldKeys().contains(key) || protectedKeys.contains(key)) continue;
            result.fieldValuesByName.erase(name);
            result.removedFieldNames.push_back(name);
            if (std::string trimmed = text::trimmed(value); !trimmed.empty())
                removedValues.push_back(std::move(trimmed));
            result.compatibilityGuardApplied = true;
        }
    }

    const bool supported = confidence == "high" || (isPart && confidence == "medium") ||
                           (!isPart && hasChecksumValidatedIdentifier(request.detectedIdentifierType,
                                                                      request.detectedIdentifierValue));
    if (supported) {
        text::sortLocalizedCaseInsensitive(result.removedFieldNames);
        result.removedFieldValues = uniqueCaseInsensitiveValues(removedValues);
        result.reviewRecommended = isPart && confidence == "medium";
        return result;
    }

    for (auto entry = result.fieldValuesByName.begin(); entry != result.fieldValuesByName.end();) {
        const std::string key = letterNumberFieldKey(entry->first);
        if (identitySpecificFieldKeys().contains(key) && !protectedKeys.contains(key)) {
            result.removedFieldNames.push_back(entry->first);
            entry = result.fieldValuesByName.erase(entry);
        } else {
            ++entry;
        }
    }
    text::sortLocalizedCaseInsensitive(result.removedFieldNames);
    std::vector<std::string> inputValues;
    for (const std::string& name : result.removedFieldNames) inputValues.push_back(request.fieldValues.at(name));
    result.removedFieldValues = uniqueCaseInsensitiveValues(inputValues);
    result.reviewRequired = true;
    return result;
}

bool isUncorroboratedPartIdentity(const PartIdentityEvidence& evidence)
{
    return EbayProductVariantEvidenceCoordinator::isParts(evidence.productVariant) &&
           !hasChecksumValidatedIdentifier(evidence.detectedIdentifierType, evidence.detectedIdentifierValue) &&
           !evidence.hasExternalIdentityCorroboration &&
           !hasSellerProvidedIdentityField(evidence.sellerProvidedFieldValuesByName);
}

std::string calibratedPartIdentityConfidence(std::string_view modelConfidence, const PartIdentityEvidence& evidence)
{
    std::string confidence = text::trimmed(modelConfidence);
    if (!text::equalsCaseInsensitive(confidence, "high")) return confidence;
    return isUncorroboratedPartIdentity(evidence) ? "Medium" : confidence;
}

// ---------------------------------------------------------------------------
// Listing text

std::string removingUnsupportedCompatibilityClaims(std::string_view input)
{
    static const Regex compatibilityClause(
        R"re((?i)\s*(?:,\s*|\band\s+)?\b(?:compatible\s+with|fits|works\s+with|designed\s+for\s+use\s+with)\b[^.!?]*(?=[.!?]|$))re");
    static const Regex repeatedSpace(R"re(\s{2,})re");
    static const Regex spaceBeforePunctuation(R"re(\s+([,.!?;:]))re");
    std::string result = compatibilityClause.replaceAll(input, "");
    result = repeatedSpace.replaceAll(result, " ");
    result = spaceBeforePunctuation.replaceAll(result, "$1");
    return text::trimmed(result);
}

std::string redactingUnverifiedValues(std::string_view input, const std::vector<std::string>& values)
{
    std::vector<std::string> needles = uniqueCaseInsensitiveValues(values);
    // Longest first, so that a value containing a shorter one goes whole.
    std::stable_sort(needles.begin(), needles.end(), [](const std::string& a, const std::string& b) {
        return text::graphemeCount(a) > text::graphemeCount(b);
    });
    std::string result(input);
    for (const std::string& needle : needles) {
        const Regex standalone("(?i)(?<![\\p{L}\\p{N}])" + Regex::escapedPattern(needle) + "(?![\\p{L}\\p{N}])");
        result = standalone.replaceAll(result, "");
    }

    static const std::array<std::pair<Regex, std::string_view>, 7> repairs = {{
        {Regex(R"re((?i)\bcompatible\s+with\s+(?:the\s*)?(?=[,.!?;:]|$))re"), ""},
        {Regex(R"re((?i)\bfor\s+the\s+from\s+the\b)re"), "from the"},
        {Regex(R"re((?i)\b(?:the|a|an)\s+(?=[,.!?;:]|$))re"), ""},
        {Regex(R"re((?i)\b(?:by|from|for|with|of)\s+(?=[,.!?;:]|$))re"), ""},
        {Regex(R"re(\s{2,})re"), " "},
        {Regex(R"re(\s+([,.!?;:]))re"), "$1"},
        {Regex(R"re((?i)\s+\b(?:by|from|for|with)\b[.!?]?\s*$)re"), ""},
    }};
    for (const auto& [expression, replacement] : repairs) result = expression.replaceAll(result, replacement);
    return text::trimmedOfWhitespaceAndPunctuation(result);
}

std::string genericizedPartIdentity(std::string_view input, const std::vector<std::string>& unverifiedValues)
{
    const std::string normalized = comparableText(redactingUnverifiedValues(input, unverifiedValues));
    const std::vector<std::string> wordList = text::split(normalized, " ");
    const std::set<std::string, std::less<>> words(wordList.begin(), wordList.end());

    static const std::vector<std::string_view> transformingPhrases = {"transforming", "transforms", "transformable",
                                                                      "folds into"};
    const bool transforming = EvidenceTextRules::containsAnyWholePhrase(normalized, transformingPhrases);
    const bool robot = words.contains("robot");
    const bool jet = words.contains("jet");

    std::vector<std::string> parts = {"Loose"};
    if (transforming) parts.emplace_back("Transforming");
    if (robot) parts.emplace_back("Robot");
    if (!robot) parts.emplace_back("Toy");
    const auto& branches = partBranches();
    const auto branch = std::find_if(branches.begin(), branches.end(), [&](const PartBranch& b) {
        return EvidenceTextRules::containsAnyWholePhrase(normalized, b.phrases);
    });
    if (branch == branches.end()) {
        parts.emplace_back("Replacement");
        parts.emplace_back("Part");
    } else {
        for (std::string_view word : branch->words) {
            parts.emplace_back(word == "Head" && jet ? std::string_view("Head/Jet") : word);
        }
    }

    std::vector<std::string_view> colours;
    for (const auto& [lookUp, written] : partColours) {
        if (colours.size() == maximumPartColours) break;
        if (words.contains(lookUp) && std::find(colours.begin(), colours.end(), written) == colours.end()) {
            colours.push_back(written);
        }
    }
    parts.insert(parts.end(), colours.begin(), colours.end());
    return text::join(parts, " ");
}

std::string genericizedPartDescription(std::string_view description, const std::vector<std::string>& unverifiedValues)
{
    std::vector<std::string> needles;
    for (const std::string& value : uniqueCaseInsensitiveValues(unverifiedValues)) {
        if (std::string needle = comparableText(value); !needle.empty()) needles.push_back(std::move(needle));
    }
    static constexpr std::array<std::string_view, 5> droppedSentencePhrases = {
        "compatible with", "toy line", "manufactured for", "country of origin", "original vintage",
    };

    static const Regex sentenceEnd(R"re((?<=[.!?])\s+)re");
    std::vector<std::string> kept;
    for (const std::string& sentence : text::split(sentenceEnd.replaceAll(description, "\n"), "\n")) {
        const std::string normalized = comparableText(sentence);
        if (normalized.empty()) continue;
        // Plain substrings on purpose: a value inside a longer word still drops the sentence.
        const auto within = [&](std::string_view needle) { return text::contains(normalized, needle); };
        if (std::any_of(needles.begin(), needles.end(), within)) continue;
        if (std::any_of(droppedSentencePhrases.begin(), droppedSentencePhrases.end(), within)) continue;
        if (std::string redacted = redactingUnverifiedValues(sentence, unverifiedValues); !redacted.empty()) {
            kept.push_back(std::move(redacted));
        }
    }

    const bool saysReplacementPart = std::any_of(kept.begin(), kept.end(), [](const std::string& sentence) {
        const std::string normalized = comparableText(sentence);
        return text::contains(normalized, "loose replacement part") ||
               text::contains(normalized, "replacement head part");
    });
    if (!saysReplacementPart) kept.insert(kept.begin(), "Loose replacement part.");
    return text::join(kept, " ");
}

} // namespace quendral::EbayIdentityEvidenceCoordinator
