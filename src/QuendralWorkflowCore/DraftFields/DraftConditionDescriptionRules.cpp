#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

#include <initializer_list>

#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"

// The condition description: paragraphs, claim clean-up, hedges and the length limit.

namespace quendral::DraftCategoryFieldValueRules {

std::string normalizedListingDescriptionParagraphs(std::string_view description)
{
    const std::string unified = text::replacingAll(text::replacingAll(description, "\r\n", "\n"), "\r", "\n");
    std::vector<std::string> paragraphs;
    std::vector<std::string> current;
    const auto closeParagraph = [&paragraphs, &current] {
        if (!current.empty()) paragraphs.push_back(text::join(current, " "));
        current.clear();
    };
    for (const std::string& line : text::split(unified, "\n")) {
        std::string collapsed = text::collapsingWhitespace(line);
        if (collapsed.empty()) {
            closeParagraph();
        } else {
            current.push_back(std::move(collapsed));
        }
    }
    closeParagraph();
    return text::join(paragraphs, "\n\n");
}

namespace {

// The packaging a model likes to promise: sleeves, holders, cases, top loaders.
constexpr std::string_view draftClaimPackagingWords =
    R"((?:protective\s+)?(?:sleeve|holder|case|cover|top[\s-]?loader|binder|plastic\s+(?:bag|sleeve|holder|case)|bubble\s+wrap|mailer))";
// One leading connector goes with a removed clause: ", " or "; " or " and " / " while ".
constexpr std::string_view draftClaimConnector = R"((?:\s*[,;]\s*|\s+\b(?:and|while)\s+)?)";
constexpr std::string_view draftClaimSubject =
    R"((?:\b(?:the|this)\s+)?(?:\b(?:item|card|product|collectible)\s+|\bit\s+)?)";

Regex draftClaimRegex(std::string_view pattern) { return Regex(pattern, RegexOption::caseInsensitive); }

std::string draftClaimPattern(std::initializer_list<std::string_view> parts)
{
    std::string pattern;
    for (const std::string_view part : parts) pattern += part;
    return pattern;
}

} // namespace

std::string sanitizedUnsupportedListingHandlingClaims(std::string_view description, std::string_view userNotes)
{
    static const Regex negation = draftClaimRegex(
        R"(\b(?:not|never|without|remove|removed|exclude|excluded|not\s+included|not\s+provided|photos?\s+only)\b)");
    static const Regex storageWords = draftClaimRegex(R"(\b(?:stored|kept|housed|maintained|sleeved)\b)");
    static const Regex packagingWords = draftClaimRegex(draftClaimPackagingWords);
    static const Regex inclusionWords = draftClaimRegex(
        R"(\b(?:include|included|comes?\s+with|provided|supplied|inside|within|sleeved|stored|kept|housed)\b)");
    static const Regex containerPhrase = draftClaimRegex(
        draftClaimPattern({R"(\b(?:in|with)\s+(?:a|an|the)\s+)", draftClaimPackagingWords}));
    static const Regex shippingWords = draftClaimRegex(R"(\b(?:shipped|ships|shipping|sent|mailed|packaged|packed)\b)");
    static const Regex storageClaim = draftClaimRegex(draftClaimPattern(
        {draftClaimConnector, draftClaimSubject,
         R"((?:(?:is|was|has\s+been|had\s+been)\s+)?(?:stored|kept|housed|maintained|sleeved)\b[^.!?]*)"}));
    static const Regex packagingClaimA = draftClaimRegex(
        draftClaimPattern({draftClaimConnector, draftClaimSubject,
                           R"((?:is|was|comes|arrives)\s+(?:in|inside|within|with)\s+(?:a|an|the)?\s*)",
                           draftClaimPackagingWords, R"([^.!?]*)"}));
    static const Regex packagingClaimB = draftClaimRegex(draftClaimPattern(
        {draftClaimConnector, draftClaimSubject,
         R"((?:includes?|comes\s+with|arrives\s+with|is\s+(?:provided|supplied)\s+with|sold\s+with)\s+(?:a|an|the)?\s*)",
         draftClaimPackagingWords, R"([^.!?]*)"}));
    static const Regex packagingClaimC = draftClaimRegex(
        draftClaimPattern({draftClaimConnector, R"((?:a|an|the)?\s*)", draftClaimPackagingWords,
                           R"(\s+(?:is|will\s+be)\s+(?:included|provided|supplied)[^.!?]*)"}));
    static const Regex shippingClaim = draftClaimRegex(draftClaimPattern(
        {draftClaimConnector, draftClaimSubject,
         R"((?:(?:will|would)\s+be\s+)?(?:shipped|ships|shipping|sent|mailed|packaged|packed)\s+(?:in|inside|within|with|using)\s+(?:a|an|the)?\s*)",
         draftClaimPackagingWords, R"([^.!?]*)"}));
    static const Regex blankBeforePunctuation(R"([ \t]+([,.!?;:]))");
    static const Regex sentenceEndRun(R"((?:[.!?][ \t]*){2,})");
    static const Regex blankRun(R"([ \t]{2,})");

    std::vector<std::string> positiveFragments;
    std::string fragment;
    for (const char c : std::string(userNotes) + "\n") {
        if (std::string_view(".!?;,\n\r").find(c) == std::string_view::npos) {
            fragment.push_back(c);
            continue;
        }
        std::string trimmedFragment = text::trimmed(fragment);
        fragment.clear();
        // "Not stored in a sleeve" supports nothing.
        if (!trimmedFragment.empty() && !negation.matches(trimmedFragment)) {
            positiveFragments.push_back(std::move(trimmedFragment));
        }
    }
    const auto anyFragment = [&positiveFragments](const auto& supports) {
        return std::any_of(positiveFragments.begin(), positiveFragments.end(), supports);
    };
    const bool storageSupported = anyFragment([](const std::string& note) { return storageWords.matches(note); });
    const bool packagingSupported = anyFragment([](const std::string& note) {
        return packagingWords.matches(note) && (inclusionWords.matches(note) || containerPhrase.matches(note));
    });
    const bool shippingSupported = anyFragment(
        [](const std::string& note) { return shippingWords.matches(note) && packagingWords.matches(note); });

    std::string cleaned(description);
    if (!storageSupported) cleaned = storageClaim.replaceAll(cleaned, "");
    if (!packagingSupported) {
        for (const Regex* claim : {&packagingClaimA, &packagingClaimB, &packagingClaimC}) {
            cleaned = claim->replaceAll(cleaned, "");
        }
    }
    if (!shippingSupported) cleaned = shippingClaim.replaceAll(cleaned, "");
    cleaned = blankBeforePunctuation.replaceAll(cleaned, "$1");
    cleaned = sentenceEndRun.replaceAll(cleaned, ". ");
    cleaned = blankRun.replaceAll(cleaned, " ");
    return text::trimmed(ListingDescriptionPostprocessingCoordinator::removingStrandedClausePunctuation(cleaned));
}

std::string sanitizedDefinitiveListingDescription(std::string_view description)
{
    static const std::vector<Regex> hedges = {draftClaimRegex(R"(\bappears\s+to\s+be\b)"),
                                              draftClaimRegex(R"(\bseems\s+to\s+be\b)"),
                                              draftClaimRegex(R"(\blooks\s+to\s+be\b)")};
    static const Regex repeatedIs(R"((\bis\b)\s+\1\b)");
    std::string cleaned(description);
    for (const Regex& hedge : hedges) cleaned = hedge.replaceAll(cleaned, "is");
    return text::trimmed(repeatedIs.replaceAll(cleaned, "$1"));
}

std::string normalizedConditionDescriptionFieldValue(std::string_view description, std::string_view conditionValue,
                                                     std::string_view dominantCondition, std::string_view userNotes)
{
    static constexpr std::string_view closingSentence = "See pictures for exact condition.";
    static constexpr std::size_t descriptionLimit = 4000;
    static constexpr std::string_view edgePunctuation = ".!,;:- ";
    static const Regex modelClosingSentence(Regex::escapedPattern("See pictures for exact condition"),
                                            RegexOption::caseInsensitive);
    std::string cleaned = normalizedListingDescriptionParagraphs(description);
    if (!cleaned.empty()) {
        // The closing sentence is put back once at the end, whatever the model wrote.
        cleaned = text::trimmed(modelClosingSentence.replaceFirst(cleaned, ""));
        cleaned = sanitizedUnsupportedListingHandlingClaims(cleaned, userNotes);
        cleaned = normalizedListingDescriptionParagraphs(sanitizedDefinitiveListingDescription(cleaned));
        cleaned = text::trimmedOfAsciiCharacters(cleaned, edgePunctuation);
    }
    if (cleaned.empty()) {
        const std::string condition = text::trimmed(conditionValue);
        const std::string dominant = text::trimmed(dominantCondition);
        cleaned = !condition.empty()  ? "Condition is " + condition
                  : !dominant.empty() ? "Condition is " + dominant
                                      : std::string("Condition visible in photos");
    }
    cleaned = text::trimmed(cleaned);
    if (!text::endsWith(cleaned, ".") && !text::endsWith(cleaned, "!") && !text::endsWith(cleaned, "?")) {
        cleaned += ".";
    }
    const std::string separator = text::contains(cleaned, "\n\n") ? "\n\n" : " ";
    const std::size_t reserved = closingSentence.size() + separator.size();
    const std::size_t budget = descriptionLimit > reserved ? descriptionLimit - reserved : 0;
    if (text::graphemeCount(cleaned) > budget) {
        std::vector<std::string> clusters = text::graphemes(cleaned);
        clusters.resize(budget);
        // Cut before the last blank so that no word is split.
        for (std::size_t index = clusters.size(); index > 0; --index) {
            const std::u32string codePoints = text::codePoints(clusters[index - 1]);
            if (!codePoints.empty() && text::isWhitespace(codePoints.front())) {
                clusters.resize(index - 1);
                break;
            }
        }
        cleaned = text::trimmed(
            text::trimmedOfAsciiCharacters(text::join(clusters, ""), std::string(edgePunctuation) + "\t\n\r"));
        if (!cleaned.empty()) cleaned += ".";
        cleaned = text::graphemePrefix(cleaned, budget);
    }
    return cleaned + separator + std::string(closingSentence);
}

} // namespace quendral::DraftCategoryFieldValueRules
