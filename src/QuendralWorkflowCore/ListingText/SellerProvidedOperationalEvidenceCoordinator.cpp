#include "QuendralWorkflowCore/ListingText/SellerProvidedOperationalEvidenceCoordinator.h"

#include <algorithm>
#include <array>
#include <utility>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"

namespace quendral::SellerProvidedOperationalEvidenceCoordinator {

namespace {

const Regex& operationClaimExpression()
{
    static const Regex expression(
        R"re((?i)\b(?:fully\s+functional|non\s*functional|non\s*working|inoperative|appears\s+to\s+work|does\s+not\s+work|(?:working|functional|operating|operational)\s+(?:condition|order|properly|correctly|as\s+intended)|(?:working|functional|operating|operational)(?=\s*(?:$|[,.!?;:]))|(?:works|functions|operates)\s+(?:properly|correctly|as\s+intended)|joints?\s+(?:move|operate)|buttons?\s+(?:work|respond)|opens?\s+and\s+closes?)\b)re");
    return expression;
}

/// One expression per kind, searched in the comparable (lower-case,
/// punctuation-free) text.
const std::array<std::pair<ClaimKind, Regex>, 6>& claimKindExpressions()
{
    static const std::array<std::pair<ClaimKind, Regex>, 6> expressions = {{
        {ClaimKind::testing,
         Regex(
             R"re(\b(?:un\s*tested|not\s+tested|tested|no\s+testing\s+(?:was\s+)?performed|test(?:ing)?(?:\s+\w+){0,3}\s+not\s+(?:been\s+)?performed|test(?:ing)?\s+status|not\s+evaluated)\b)re")},
        {ClaimKind::operation, operationClaimExpression()},
        {ClaimKind::power, Regex(R"re(\b(?:powers?\s+on|power(?:ed)?\s+up|turns?\s+on|does\s+not\s+power\s+on)\b)re")},
        {ClaimKind::playback,
         Regex(R"re(\b(?:playback|plays?\s+(?:properly|correctly|without\s+issue)|does\s+not\s+play)\b)re")},
        {ClaimKind::airRetention,
         Regex(R"re(\b(?:holds?|held)\s+air\b|\b(?:inflates?|inflated)\s+(?:properly|without\s+leaks?)\b)re")},
        {ClaimKind::usageHistory,
         Regex(R"re(\b(?:previously\s+displayed|display\s+history|storage\s+history|use\s+history)\b)re")},
    }};
    return expressions;
}

constexpr std::array<std::string_view, 8> operationalFieldWords = {
    "condition", "description", "feature", "function", "operation", "power", "status", "test",
};

bool isSubsetOf(const std::set<ClaimKind>& kinds, const std::set<ClaimKind>& of)
{
    return std::includes(of.begin(), of.end(), kinds.begin(), kinds.end());
}

bool notesBackEveryClaim(const std::set<ClaimKind>& kinds, std::string_view userNotes)
{
    return kinds.empty() || isSubsetOf(kinds, operationalClaimKinds(userNotes));
}

} // namespace

std::set<ClaimKind> operationalClaimKinds(std::string_view text)
{
    const std::string comparable = EvidenceTextRules::comparableText(text);
    std::set<ClaimKind> kinds;
    if (comparable.empty()) return kinds;
    for (const auto& [kind, expression] : claimKindExpressions()) {
        if (expression.matches(comparable)) kinds.insert(kind);
    }
    return kinds;
}

bool containsUnauthorizedClaim(std::string_view text, std::string_view userNotes)
{
    return !notesBackEveryClaim(operationalClaimKinds(text), userNotes);
}

bool isOperationalClaimField(std::string_view normalizedKey, std::string_view value)
{
    for (std::string_view word : operationalFieldWords) {
        if (normalizedKey.find(word) != std::string_view::npos) return true;
    }
    const std::string comparable = EvidenceTextRules::comparableText(value);
    const std::size_t words = comparable.empty()
                                  ? 0
                                  : static_cast<std::size_t>(std::count(comparable.begin(), comparable.end(), ' ')) + 1;
    return words < 9;
}

FieldValueResolution sanitizedFieldValues(const std::map<std::string, std::string>& fieldValues,
                                          std::string_view userNotes,
                                          const std::vector<std::string>& protectedFieldNames)
{
    std::set<std::string, std::less<>> protectedKeys;
    for (const std::string& name : protectedFieldNames) protectedKeys.insert(normalizedListingFieldKey(name));
    const std::set<ClaimKind> noteKinds = operationalClaimKinds(userNotes);

    FieldValueResolution result;
    for (const auto& [name, value] : fieldValues) {
        const std::string key = normalizedListingFieldKey(name);
        const std::set<ClaimKind> kinds = protectedKeys.contains(key) ? std::set<ClaimKind>{}
                                                                      : operationalClaimKinds(value);
        if (!kinds.empty() && !isSubsetOf(kinds, noteKinds) && isOperationalClaimField(key, value)) {
            result.removedFieldNames.push_back(name);
            continue;
        }
        result.fieldValuesByName.emplace(name, value);
    }
    text::sortLocalizedCaseInsensitive(result.removedFieldNames);
    return result;
}

std::string sanitizedCompactListingText(std::string_view input, std::string_view userNotes)
{
    if (notesBackEveryClaim(operationalClaimKinds(input), userNotes)) return text::trimmed(input);

    static const Regex testingWording(
        R"re((?i)\b(?:un\s*tested|not\s+tested|tested|not\s+evaluated|no\s+testing\s+(?:was\s+)?performed|test(?:ing)?(?:\s+\w+){0,3}\s+not\s+(?:been\s+)?performed)\b)re");
    static const Regex powerWording(
        R"re((?i)\b(?:powers?\s+on|power(?:ed)?\s+up|turns?\s+on|does\s+not\s+power\s+on)\b)re");
    static const Regex playbackAndAirWording(
        R"re((?i)\b(?:playback\s+(?:tested|untested|not\s+tested)|holds?\s+air|held\s+air)\b)re");
    static const Regex repeatedWhitespace(R"re(\s{2,})re");

    // The operation wording goes twice: cutting the power wording can bring
    // "working" to the end of a clause, where it becomes a claim of its own.
    std::string out = testingWording.replaceAll(input, "");
    out = operationClaimExpression().replaceAll(out, "");
    out = powerWording.replaceAll(out, "");
    out = operationClaimExpression().replaceAll(out, "");
    out = playbackAndAirWording.replaceAll(out, "");
    out = repeatedWhitespace.replaceAll(out, " ");
    return text::trimmedOfWhitespaceAndPunctuation(out);
}

std::string sanitizedExplanation(std::string_view input, std::string_view userNotes)
{
    static const Regex sentenceBreak(R"re((?<=[.!?])\s+)re");
    const std::set<ClaimKind> noteKinds = operationalClaimKinds(userNotes);
    std::vector<std::string> kept;
    for (const std::string& line : text::split(input, "\n")) {
        for (std::string& sentence : sentenceBreak.split(line)) {
            if (isSubsetOf(operationalClaimKinds(sentence), noteKinds)) kept.push_back(std::move(sentence));
        }
    }
    return text::trimmed(text::join(kept, " "));
}

} // namespace quendral::SellerProvidedOperationalEvidenceCoordinator
