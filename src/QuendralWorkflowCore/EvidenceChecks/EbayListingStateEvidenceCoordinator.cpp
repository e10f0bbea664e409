#include "QuendralWorkflowCore/EvidenceChecks/EbayListingStateEvidenceCoordinator.h"

#include <algorithm>
#include <array>
#include <set>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"

namespace quendral::EbayListingStateEvidenceCoordinator {

namespace {

using EvidenceTextRules::comparableText;

// Phrases are in comparable form (as are the piece-count phrases built from a
// value's digits) and match whole words only.

constexpr std::array<std::string_view, 8> missingPackagingPhrases = {
    "no box",       "without box",       "box not included",       "missing box",
    "no packaging", "without packaging", "packaging not included", "unboxed",
};

constexpr std::array<std::string_view, 10> looseItemPhrases = {
    "loose used", "loose set",     "loose lego",      "loose duplo",      "loose pieces",
    "sold loose", "item is loose", "items are loose", "only items shown", "includes only items shown",
};

constexpr std::array<std::string_view, 6> includedPackagingPhrases = {
    "with original box", "original box included", "box is included", "includes the box", "box shown", "boxed set",
};

constexpr std::array<std::string_view, 10> unverifiedCompletenessPhrases = {
    "completeness not verified", "completeness unverified", "complete not verified", "not confirmed complete",
    "unknown completeness",      "unverified completeness", "may be incomplete",     "only items shown",
    "includes only items shown", "sold as shown",
};

constexpr std::array<std::string_view, 5> incompleteSetPhrases = {
    "incomplete set", "set is incomplete", "missing pieces", "pieces missing", "parts missing",
};

constexpr std::array<std::string_view, 5> absentPackagingValues = {
    "none", "no", "no packaging", "not included", "without packaging",
};

const std::set<std::string, std::less<>>& packagingFieldKeys()
{
    static const std::set<std::string, std::less<>> keys = {"packaging", "originalpackaging",
                                                            "withoriginalboxpackaging"};
    return keys;
}

const std::set<std::string, std::less<>>& pieceCountFieldKeys()
{
    static const std::set<std::string, std::less<>> keys = {"numberofpieces", "piececount"};
    return keys;
}

/// The evidence names the claimed count itself ("500 pieces", "piece count 500").
bool hasDirectPieceCountEvidence(std::string_view value, std::string_view evidence)
{
    std::u32string digits;
    for (char32_t c : text::codePoints(value)) {
        if (text::isNumber(c)) digits.push_back(c);
    }
    if (digits.empty()) return false;
    const std::string d = text::fromCodePoints(digits);
    const std::array<std::string, 4> phrases = {d + " piece", d + " pieces", "piece count " + d,
                                                "includes " + d + " pieces"};
    return EvidenceTextRules::containsAnyWholePhrase(evidence, phrases);
}

} // namespace

Result sanitizedFieldValues(const std::map<std::string, std::string>& fieldValuesByName,
                            std::string_view itemEvidenceText, const std::vector<std::string>& protectedFieldNames)
{
    const std::string evidence = comparableText(itemEvidenceText);
    std::set<std::string> protectedKeys;
    for (const std::string& name : protectedFieldNames) {
        protectedKeys.insert(EvidenceTextRules::letterNumberFieldKey(name));
    }

    // A named missing box wins outright; "loose" only counts while no box is said to come with it.
    const bool packagingAbsent = EvidenceTextRules::containsAnyWholePhrase(evidence, missingPackagingPhrases) ||
                                 (EvidenceTextRules::containsAnyWholePhrase(evidence, looseItemPhrases) &&
                                  !EvidenceTextRules::containsAnyWholePhrase(evidence, includedPackagingPhrases));
    const bool completenessUnverified = EvidenceTextRules::containsAnyWholePhrase(evidence,
                                                                                  unverifiedCompletenessPhrases);
    const bool incomplete = EvidenceTextRules::containsAnyWholePhrase(evidence, incompleteSetPhrases);

    Result result{.fieldValuesByName = fieldValuesByName};
    for (const auto& [name, value] : fieldValuesByName) {
        const std::string key = EvidenceTextRules::letterNumberFieldKey(name);
        if (protectedKeys.contains(key)) continue;
        const std::string comparableValue = comparableText(value);
        const auto remove = [&, &name = name] {
            result.fieldValuesByName.erase(name);
            result.removedFieldNames.push_back(name);
        };

        if (packagingFieldKeys().contains(key) && packagingAbsent) {
            const bool deniesPackaging = std::find(absentPackagingValues.begin(), absentPackagingValues.end(),
                                                   comparableValue) != absentPackagingValues.end();
            if (!deniesPackaging) {
                remove();
                continue;
            }
        }
        if (key == "type" && comparableValue == "complete set") {
            if (completenessUnverified) {
                remove();
                continue;
            }
            if (incomplete) {
                result.fieldValuesByName[name] = "Incomplete Set";
                result.adjustedFieldValuesByName[name] = "Incomplete Set";
                continue;
            }
        }
        if (pieceCountFieldKeys().contains(key) && (completenessUnverified || incomplete) &&
            !hasDirectPieceCountEvidence(value, evidence)) {
            remove();
        }
    }
    text::sortLocalizedCaseInsensitive(result.removedFieldNames);
    return result;
}

} // namespace quendral::EbayListingStateEvidenceCoordinator
