#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

#include <algorithm>
#include <set>

#include "QuendralDomain/Drafts/PhraseDenial.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"

// Colour aspects: which allowed colour a colour phrase names.

namespace quendral::DraftCategoryFieldValueRules {

namespace {

/// A colour text as its words read: through the reading fold (case, fullwidth
/// letters, every dash alike), with a colour's two spellings made one, so
/// that "grey" and "gray" name one colour and "colour" and "color" one word
/// ("multicoloured" asks for Multicolor as "multicolored" does).
std::string draftColorRulesReadForm(std::string_view value)
{
    return text::replacingAll(text::replacingAll(text::readingFolded(value), "grey", "gray"), "colour", "color");
}

/// Read, with "-", "/" and "&" read as spaces: 'Multi-Color' is 'multi color'.
std::string draftColorRulesSpacedForm(std::string_view value)
{
    std::string spaced = draftColorRulesReadForm(value);
    for (char& c : spaced) {
        if (c == '-' || c == '/' || c == '&') c = ' ';
    }
    return spaced;
}

/// The phrase with what its words deny blanked out: "Not black: white" is
/// read as "Not      : white", so a denied colour names nothing.
std::string draftColorRulesUndenied(std::string_view value)
{
    std::string kept(value);
    const PhraseDenial denial(value);
    for (const auto& [from, to] : denial.deniedSpans()) {
        std::fill(kept.begin() + static_cast<std::ptrdiff_t>(from), kept.begin() + static_cast<std::ptrdiff_t>(to),
                  ' ');
    }
    return kept;
}

std::vector<std::string> draftColorRulesWords(std::string_view value)
{
    return text::alphanumericRuns(draftColorRulesReadForm(value));
}

bool draftColorRulesIsMulticolorValue(std::string_view value)
{
    const std::string spaced = draftColorRulesSpacedForm(value);
    return spaced == "multicolor" || spaced == "multi color";
}

} // namespace

bool draftAspectLooksLikeColorField(const EbayCategoryAspectMetadata* metadata)
{
    const std::string key = normalizedEbayFieldKey(metadata ? text::trimmed(metadata->fieldName) : std::string());
    return key == "color" || text::contains(key, "maincolor") || text::contains(key, "primarycolor");
}

bool colorValueRequestsMulticolor(std::string_view spacedValue)
{
    return text::containsAny(spacedValue, {"multicolor", "multi color", "multi colored", "multicolored"});
}

bool shouldTreatColorValueAsBalancedOrMixed(std::string_view spacedValue)
{
    return colorValueRequestsMulticolor(spacedValue) ||
           text::containsAny(spacedValue,
                             {"rainbow", "colorful", "variegated", "assorted", "mixed color", "mixed colors",
                              "various colors", "multiple colors", "many colors", "balanced", "evenly", "equal parts",
                              "equal mix", "no dominant", "no single dominant", "no clear dominant"});
}

std::optional<std::string> extractedPrimaryColorCandidate(std::string_view value)
{
    static const Regex withColorWord(R"((?:main|primary|dominant)\s+color\s*[:=-]?\s*([a-z0-9][a-z0-9\s/&,\-]+))",
                                     RegexOption::caseInsensitive);
    static const Regex withoutColorWord(R"((?:main|primary|dominant)\s*[:=-]?\s*([a-z0-9][a-z0-9\s/&,\-]+))",
                                        RegexOption::caseInsensitive);
    for (const Regex* pattern : {&withColorWord, &withoutColorWord}) {
        const std::optional<RegexMatch> match = pattern->firstMatch(value);
        if (!match || match->groups.empty() || !match->groups.front()) continue;
        std::string phrase = text::trimmedOfAsciiCharacters(text::trimmed(*match->groups.front()), ".!,;:- ");
        if (!phrase.empty()) return phrase;
    }
    return std::nullopt;
}

std::vector<std::string> primaryColorCandidateVariants(std::string_view value)
{
    static const Regex joiners(R"(\s+(?:with|and|plus|accented\s+by|accented\s+with)\s+)",
                               RegexOption::caseInsensitive);
    static const Regex accents(R"(\s+accents?\b.*$)", RegexOption::caseInsensitive);
    static const Regex trim(R"(\s+trim\b.*$)", RegexOption::caseInsensitive);
    const std::string trimmedValue = text::trimmed(value);
    if (trimmedValue.empty()) return {};
    std::vector<std::string> variants{trimmedValue};
    for (const Regex* pattern : {&joiners, &accents, &trim}) {
        std::string variant = text::trimmed(pattern->replaceAll(trimmedValue, ""));
        if (!variant.empty()) variants.push_back(std::move(variant));
    }
    std::string piece;
    for (const char c : trimmedValue + ",") {
        if (c == ',' || c == ';' || c == '/') {
            if (std::string trimmedPiece = text::trimmed(piece); !trimmedPiece.empty()) {
                variants.push_back(std::move(trimmedPiece));
            }
            piece.clear();
        } else {
            piece.push_back(c);
        }
    }
    std::vector<std::string> distinct;
    for (std::string& variant : variants) {
        const bool repeated = std::any_of(distinct.begin(), distinct.end(), [&variant](const std::string& earlier) {
            return text::equalsCaseInsensitive(earlier, variant);
        });
        if (!repeated) distinct.push_back(std::move(variant));
    }
    return distinct;
}

std::vector<std::string> colorComparableWords(std::string_view value) { return draftColorRulesWords(value); }

std::vector<std::string> resolvedDraftColorMatches(std::string_view value,
                                                   const std::vector<std::string>& allowedValues)
{
    const std::vector<std::string> wordList = draftColorRulesWords(value);
    const std::set<std::string> words(wordList.begin(), wordList.end());
    const std::string spaced = draftColorRulesSpacedForm(value);
    if (words.empty() && spaced.empty()) return {};
    std::vector<std::string> matches;
    std::set<std::string> matchedKeys;
    for (const std::string& allowed : allowedValues) {
        const std::string key = normalizedEbayFieldKey(allowed);
        if (key.empty() || draftColorRulesIsMulticolorValue(allowed)) continue;
        const std::vector<std::string> allowedWords = draftColorRulesWords(allowed);
        const bool everyWordNamed = !allowedWords.empty() &&
                                    std::all_of(allowedWords.begin(), allowedWords.end(),
                                                [&words](const std::string& word) { return words.contains(word); });
        if (!everyWordNamed && !text::contains(spaced, draftColorRulesSpacedForm(allowed))) continue;
        if (matchedKeys.insert(key).second) matches.push_back(allowed);
    }
    return matches;
}

std::optional<std::string> firstMentionedColorMatch(std::string_view value, const std::vector<std::string>& matches)
{
    const std::string spaced = draftColorRulesSpacedForm(value);
    std::optional<std::string> first;
    std::size_t firstPosition = std::string::npos;
    for (const std::string& match : matches) {
        const std::string spacedMatch = text::trimmed(draftColorRulesSpacedForm(match));
        if (spacedMatch.empty()) continue;
        std::size_t position = spaced.find(spacedMatch);
        if (position == std::string::npos) {
            for (const std::string& word : draftColorRulesWords(match))
                position = std::min(position, spaced.find(word));
        }
        if (position == std::string::npos) continue;
        if (!first || position < firstPosition) {
            first = match;
            firstPosition = position;
        }
    }
    return first;
}

std::optional<std::string> resolvedDraftColorAspectSubmissionValue(std::string_view value,
                                                                   const EbayCategoryAspectMetadata* metadata)
{
    if (!draftAspectLooksLikeColorField(metadata)) return std::nullopt;
    const std::vector<std::string> allowed = text::trimmedNonEmpty(metadata->allowedValues);
    if (allowed.empty()) return std::nullopt;
    const std::string trimmedValue = text::trimmed(draftColorRulesUndenied(value));
    if (trimmedValue.empty()) return std::nullopt;
    const auto multicolor = std::find_if(allowed.begin(), allowed.end(), [](const std::string& entry) {
        return draftColorRulesIsMulticolorValue(entry);
    });
    const std::optional<std::string> multicolorValue = multicolor != allowed.end() ? std::optional(*multicolor)
                                                                                   : std::nullopt;
    const std::string spaced = draftColorRulesSpacedForm(trimmedValue);
    if (multicolorValue && colorValueRequestsMulticolor(spaced)) return multicolorValue;
    if (const std::optional<std::string> primary = extractedPrimaryColorCandidate(
            draftColorRulesReadForm(trimmedValue))) {
        for (const std::string& variant : primaryColorCandidateVariants(*primary)) {
            if (auto single = resolvedSingleDraftAspectAllowedValue(variant, allowed)) return single;
            const std::vector<std::string> variantMatches = resolvedDraftColorMatches(variant, allowed);
            if (variantMatches.size() == 1) return variantMatches.front();
        }
    }
    const std::vector<std::string> matches = resolvedDraftColorMatches(trimmedValue, allowed);
    // A text naming no listed colour is no Multicolor: it is kept as written,
    // for readiness to name where the aspect takes only its list.
    if (matches.empty()) return std::nullopt;
    if (matches.size() == 1) return matches.front();
    // "No dominant colour" is a denial that asks for every colour named.
    const bool noneDominates = text::containsAny(draftColorRulesSpacedForm(value),
                                                 {"no dominant", "no single dominant", "no clear dominant"});
    if (multicolorValue && (noneDominates || shouldTreatColorValueAsBalancedOrMixed(spaced))) return multicolorValue;
    if (auto first = firstMentionedColorMatch(trimmedValue, matches)) return first;
    return matches.front();
}

} // namespace quendral::DraftCategoryFieldValueRules
