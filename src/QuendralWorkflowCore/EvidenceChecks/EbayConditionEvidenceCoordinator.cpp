#include "QuendralWorkflowCore/EvidenceChecks/EbayConditionEvidenceCoordinator.h"

#include <array>
#include <set>
#include <string_view>

#include "QuendralDomain/Drafts/EbayConditionIDTable.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EvidenceChecks/EvidenceTextRules.h"

namespace quendral::EbayConditionEvidenceCoordinator {

namespace {

using EvidenceTextRules::comparableText;

// Every phrase below is already in comparable form (lower case, single spaces,
// no punctuation), which is what the tests compare against.

constexpr std::array<std::string_view, 8> preferredConservativeConditions = {
    "ungraded", "circulated", "acceptable", "pre owned fair", "pre owned", "used", "good", "very good",
};

constexpr std::array<std::string_view, 5> neverAISelectableNewConditions = {
    "new without tags", "new other", "new with defects", "new with imperfections", "open box",
};

constexpr std::array<std::string_view, 6> attachedTagPhrases = {
    "original retail tags attached",
    "retail tag attached",
    "retail tags attached",
    "hang tag attached",
    "hang tags attached",
    "original tags attached",
};

constexpr std::array<std::string_view, 6> detachedTagPhrases = {
    "tag detached", "tags detached", "tag removed", "tags removed", "loose tag", "loose tags",
};

constexpr std::array<std::string_view, 7> sealedPackagingPhrases = {
    "factory sealed",
    "factory seal intact",
    "intact factory seal",
    "sealed retail packaging",
    "unopened retail packaging",
    "unopened package",
    "original shrink wrap intact",
};

constexpr std::array<std::string_view, 10> openedOrUsedPhrases = {
    "opened", "open package", "broken seal", "seal broken", "loose", "used", "pre owned", "wear", "scuff", "scratch",
};

constexpr std::array<std::string_view, 5> bookCategoryWords = {"book", "books", "magazine", "paperback", "hardcover"};

constexpr std::array<std::string_view, 10> severeBookWearPhrases = {
    "heavy wear", "heavily worn",   "water damage", "water staining", "missing page",
    "loose page", "detached cover", "torn cover",   "mold",           "mildew",
};

constexpr std::array<std::string_view, 17> moderateBookWearPhrases = {
    "creasing",     "crease",      "writing",   "handwritten",         "pencil mark", "annotation", "yellowing",
    "toned page",   "page toning", "edge wear", "wear to cover edges", "corner wear", "scuffing",   "scuffs",
    "curled cover", "foxing",      "staining",
};

constexpr std::array<std::string_view, 11> mediaCategoryWords = {
    "blu ray", "cd", "compact disc", "dvd", "film", "media", "movie", "music", "record", "video game", "vinyl",
};

constexpr std::array<std::string_view, 17> significantMediaWearPhrases = {
    "heavy wear",      "significant wear", "obvious wear",  "deep scratch", "deep scratches", "large scratch",
    "large scratches", "cracked disc",     "disc crack",    "disc rot",     "delamination",   "broken case",
    "missing booklet", "missing insert",   "missing liner", "torn artwork", "water damage",
};

constexpr std::array<std::string_view, 10> cosmeticMediaWearPhrases = {
    "scuff", "scratch", "crack", "chip", "noticeable mark", "moderate wear", "peeling", "stain", "torn", "missing",
};

constexpr std::array<std::string_view, 13> apparelCategoryWords = {
    "apparel", "clothing", "clothes", "costume", "dress", "footwear", "jacket",
    "jeans",   "pants",    "shirt",   "shoes",   "skirt", "sweater",
};

constexpr std::array<std::string_view, 3> excellentConditionNotePhrases = {
    "excellent condition",
    "pre owned excellent",
    "condition is excellent",
};

constexpr std::array<std::string_view, 18> apparelWearPhrases = {
    "light wear",    "heavy wear",    "surface wear", "shows wear",    "with wear",    "lint",
    "fuzzing",       "pilling",       "stained",      "stain present", "hole present", "tear present",
    "surface marks", "discoloration", "fading",       "snag",          "fabric pull",  "loose thread",
};

constexpr std::array<std::string_view, 8> apparelCleanConditionPhrases = {
    "no stains", "no holes", "no tears", "no damage", "no wear", "minimal wear", "very light wear", "clean condition",
};

struct CategoryFallbackGroup {
    std::vector<std::string_view> categoryWords;
    std::vector<std::string_view> candidates;
    std::string_view defaultValue;
};

/// Tried in order; the last group, without words, takes everything else. The
/// apparel words lack "jeans" and the media words "compact disc", unlike the
/// word lists of the wear rules.
const std::vector<CategoryFallbackGroup>& categoryFallbackGroups()
{
    static const std::vector<CategoryFallbackGroup> groups = {
        {{"book", "books", "magazine", "paperback", "hardcover"}, {"acceptable", "good", "very good"}, "Acceptable"},
        {{"apparel", "clothing", "clothes", "costume", "dress", "footwear", "jacket", "pants", "shirt", "shoes",
          "skirt", "sweater"},
         {"pre owned fair", "pre owned", "used", "pre owned good", "pre owned excellent"},
         "Pre-owned - Fair"},
        {{"trading card", "sports card", "collectible card", "card game"},
         {"ungraded", "acceptable", "used"},
         "Ungraded"},
        {{"coin", "coins", "numismatic", "currency"}, {"circulated", "acceptable", "used"}, "Circulated"},
        {{"blu ray", "cd", "dvd", "film", "media", "movie", "music", "record", "video game", "vinyl"},
         {"acceptable", "good", "used", "pre owned"},
         "Acceptable"},
        {{}, {"used", "pre owned fair", "pre owned", "acceptable"}, "Used"},
    };
    return groups;
}

bool isUnsupportedConditionMarker(const std::string& normalized)
{
    static const std::set<std::string, std::less<>> markers = {
        "unknown", "unspecified", "undetermined", "not applicable", "n a", "none",
    };
    return markers.contains(normalized);
}

bool containsAnyWord(std::string_view comparable, const std::vector<std::string_view>& words)
{
    for (std::string_view word : words) {
        if (EvidenceTextRules::containsWholePhrase(comparable, word)) return true;
    }
    return false;
}

template <std::size_t N>
bool containsAnySubstring(std::string_view comparable, const std::array<std::string_view, N>& phrases)
{
    for (std::string_view phrase : phrases) {
        if (comparable.find(phrase) != std::string_view::npos) return true;
    }
    return false;
}

std::string joinedComparable(std::initializer_list<std::string_view> parts)
{
    std::string joined;
    for (std::string_view part : parts) {
        if (!joined.empty()) joined.push_back(' ');
        joined.append(part);
    }
    return comparableText(joined);
}

/// A listed condition as the rules read it: its display value, and whether
/// eBay's table gives its id to a refurbished item, which no grade of a new
/// or used item names.
struct EvidenceListedCondition {
    std::string value;
    bool refurbished = false;
};
using EvidenceListedConditions = std::vector<EvidenceListedCondition>;

EvidenceListedConditions allowedConditionValues(const std::vector<EbayCategoryConditionMetadata>& metadata)
{
    using EbayConditionIDTable::EbayConditionKind;
    EvidenceListedConditions values;
    for (const EbayCategoryConditionMetadata& entry : metadata) {
        std::string value = text::trimmed(entry.conditionDescription.empty() ? entry.conditionID
                                                                             : entry.conditionDescription);
        if (value.empty()) continue;
        const EbayConditionIDTable::EbayConditionIDEntry* listed = EbayConditionIDTable::entryForID(entry.conditionID);
        const bool refurbished = listed != nullptr && (listed->kind == EbayConditionKind::certifiedRefurbished ||
                                                       listed->kind == EbayConditionKind::sellerRefurbished);
        values.push_back({.value = std::move(value), .refurbished = refurbished});
    }
    return values;
}

/// The listed condition a rule's own phrase names: the one equal to it, else
/// the first whose words begin with it.
std::optional<std::string> matchingAllowedCondition(std::string_view phrase, const EvidenceListedConditions& allowed)
{
    const std::string wanted = comparableText(phrase);
    for (const EvidenceListedCondition& listed : allowed) {
        if (comparableText(listed.value) == wanted) return listed.value;
    }
    // A family's phrase names the first listed grade of that family ("pre
    // owned" is "Pre-owned - Excellent"), never a condition it only stands
    // inside: "good" is not "Very Good", nor "circulated" "Uncirculated". Nor
    // a refurbished condition whose name begins with the grade: "Very Good -
    // Refurbished" (2020) is no used item's Very Good.
    for (const EvidenceListedCondition& listed : allowed) {
        if (!listed.refurbished && text::startsWith(comparableText(listed.value), wanted + " ")) return listed.value;
    }
    return std::nullopt;
}

std::string conservativeFallback(const EvidenceListedConditions& allowed)
{
    for (std::string_view preferred : preferredConservativeConditions) {
        if (auto match = matchingAllowedCondition(preferred, allowed)) return *match;
    }
    for (const EvidenceListedCondition& listed : allowed) {
        const std::string& value = listed.value;
        const std::string n = comparableText(value);
        if (n == "new" || n == "brand new" || text::startsWith(n, "new ")) continue;
        if (text::contains(n, " new ") || text::contains(n, "open box") || text::contains(n, "parts") ||
            text::contains(n, "not working")) {
            continue;
        }
        return value;
    }
    return {};
}

bool isNewCondition(const std::string& n)
{
    return n == "new" || n == "brand new" || text::startsWith(n, "new ") || text::contains(n, " new ");
}

bool isOptimisticBookCondition(const std::string& n)
{
    return n == "good" || n == "very good" || n == "like new" || n == "new" || n == "brand new";
}

int moderateBookWearScore(std::string_view evidence)
{
    int score = 0;
    for (std::string_view phrase : moderateBookWearPhrases) {
        if (evidence.find(phrase) != std::string_view::npos) ++score;
    }
    return score;
}

Resolution downgraded(const std::string& fallback, std::string_view rule)
{
    if (fallback.empty()) return {"", std::string(rule) + "_removed"};
    return {fallback, std::string(rule) + "_downgraded"};
}

std::optional<Resolution> mediaConditionAdjustment(const std::string& condition, std::string_view evidence,
                                                   const EvidenceListedConditions& allowed)
{
    const std::string n = comparableText(condition);
    if (n != "very good" && n != "good") return std::nullopt;
    if (containsAnySubstring(evidence, significantMediaWearPhrases)) {
        return Resolution{matchingAllowedCondition("acceptable", allowed).value_or("Acceptable"),
                          "media_significant_cosmetic_wear_downgraded_to_acceptable"};
    }
    if (n == "very good" && containsAnySubstring(evidence, cosmeticMediaWearPhrases)) {
        return Resolution{matchingAllowedCondition("good", allowed).value_or("Good"),
                          "media_cosmetic_wear_downgraded_to_good"};
    }
    return std::nullopt;
}

bool hasExcellentApparelEvidence(std::string_view evidence, std::string_view userNotes)
{
    if (EvidenceTextRules::containsAnyWholePhrase(comparableText(userNotes), excellentConditionNotePhrases))
        return true;
    if (containsAnySubstring(evidence, apparelWearPhrases)) return false;
    int cleanPhrases = 0;
    for (std::string_view phrase : apparelCleanConditionPhrases) {
        if (evidence.find(phrase) != std::string_view::npos) ++cleanPhrases;
    }
    return cleanPhrases >= 2;
}

std::string categoryAwareFallback(std::string_view categoryEvidence, const EvidenceListedConditions& allowed)
{
    const auto& groups = categoryFallbackGroups();
    const CategoryFallbackGroup* chosen = &groups.back();
    for (const CategoryFallbackGroup& group : groups) {
        if (containsAnyWord(categoryEvidence, group.categoryWords)) {
            chosen = &group;
            break;
        }
    }
    for (std::string_view candidate : chosen->candidates) {
        if (auto match = matchingAllowedCondition(candidate, allowed)) return *match;
    }
    if (std::string fallback = conservativeFallback(allowed); !fallback.empty()) return fallback;
    return std::string(chosen->defaultValue);
}

Resolution missingConditionResolution(const FinalDraftConditionRequest& request)
{
    // A model that answered, with words that name none of the category's
    // conditions ("Not a brand new item"), said something the fallback would
    // overrule; a guessed "Used" would go to eBay as if the model had said it.
    const std::string unlisted = comparableText(request.unlistedModelCondition);
    if (!request.isUserProvided && !unlisted.empty() && !isUnsupportedConditionMarker(unlisted)) {
        return {"", std::string(unlistedConditionRemovedReason)};
    }
    const std::string value = categoryAwareFallback(
        joinedComparable({request.categoryID, request.categoryPath, request.itemEvidenceText}),
        allowedConditionValues(request.conditionMetadata));
    return {value, value.empty() ? "missing_condition_removed" : "missing_condition_category_fallback"};
}

} // namespace

Resolution resolveAICondition(const AIConditionRequest& request)
{
    std::string condition = text::trimmed(request.condition);
    if (request.isUserProvided) return {std::move(condition), std::nullopt};

    const std::string n = comparableText(condition);
    const EvidenceListedConditions allowed = allowedConditionValues(request.conditionMetadata);
    const std::string fallback = conservativeFallback(allowed);

    if (n.empty() || isUnsupportedConditionMarker(n)) return downgraded(fallback, "unsupported");
    if (n == "like new") {
        std::string value = matchingAllowedCondition("very good", allowed).value_or(fallback);
        const char* reason = value.empty() ? "like_new_user_only_removed" : "like_new_user_only_downgraded";
        return {std::move(value), reason};
    }
    if (containsAnySubstring(n, neverAISelectableNewConditions)) {
        return downgraded(fallback, "new_without_direct_evidence");
    }

    const std::string evidence = joinedComparable({request.itemEvidenceText, request.userNotes});
    const bool isNewWithTags = text::contains(n, "new with tag");
    if (isNewWithTags && (!EvidenceTextRules::containsAnyWholePhrase(evidence, attachedTagPhrases) ||
                          EvidenceTextRules::containsAnyWholePhrase(evidence, detachedTagPhrases))) {
        return downgraded(fallback, "new_with_tags_unverified");
    }
    if (isNewCondition(n) && !isNewWithTags) {
        const bool sealed = EvidenceTextRules::containsAnyWholePhrase(evidence, sealedPackagingPhrases);
        if (!sealed || EvidenceTextRules::containsAnyWholePhrase(evidence, openedOrUsedPhrases))
            return downgraded(fallback, "new_unverified");
    }
    return {std::move(condition), std::nullopt};
}

Resolution resolveFinalDraftCondition(const FinalDraftConditionRequest& request)
{
    const std::string n = comparableText(request.condition);
    if (n.empty() || isUnsupportedConditionMarker(n)) return missingConditionResolution(request);

    Resolution resolution = resolveAICondition({
        .condition = request.condition,
        .conditionMetadata = request.conditionMetadata,
        .itemEvidenceText = request.itemEvidenceText,
        .userNotes = request.userNotes,
        .isUserProvided = request.isUserProvided,
    });
    const std::string kept = text::trimmed(resolution.value);
    if (kept.empty()) return missingConditionResolution(request);
    if (request.isUserProvided) return resolution;

    const std::string categoryEvidence = joinedComparable({request.categoryID, request.categoryPath});
    const std::string evidence = joinedComparable(
        {request.itemEvidenceText, request.conditionEvidenceText, request.userNotes});
    const EvidenceListedConditions allowed = allowedConditionValues(request.conditionMetadata);
    const std::string keptNormalized = comparableText(kept);

    if (EvidenceTextRules::containsAnyWholePhrase(categoryEvidence, bookCategoryWords) &&
        isOptimisticBookCondition(keptNormalized)) {
        const std::string acceptable = matchingAllowedCondition("acceptable", allowed).value_or("Acceptable");
        if (containsAnySubstring(evidence, severeBookWearPhrases)) {
            return {acceptable, "book_wear_downgraded_to_acceptable"};
        }
        const int score = moderateBookWearScore(evidence);
        if (keptNormalized != "good") {
            if (score >= 1) {
                return {matchingAllowedCondition("good", allowed).value_or("Good"), "book_wear_downgraded_to_good"};
            }
        } else {
            // A confident reading of a "Good" book tolerates more of the usual
            // shelf wear before it is called merely acceptable.
            const std::string confidence = comparableText(request.conditionConfidence);
            const int threshold = confidence == "high" ? 3 : confidence == "medium" ? 2 : 1;
            if (score >= threshold) return {acceptable, "book_wear_downgraded_to_acceptable"};
        }
    }

    if (EvidenceTextRules::containsAnyWholePhrase(categoryEvidence, mediaCategoryWords)) {
        if (auto adjusted = mediaConditionAdjustment(kept, evidence, allowed)) return *adjusted;
    }

    if (EvidenceTextRules::containsAnyWholePhrase(categoryEvidence, apparelCategoryWords) &&
        (keptNormalized == "excellent" || keptNormalized == "pre owned excellent")) {
        if (hasExcellentApparelEvidence(evidence, request.userNotes)) return resolution;
        std::string value = matchingAllowedCondition("pre owned good", allowed)
                                .value_or(matchingAllowedCondition("good", allowed).value_or("Pre-owned - Good"));
        return {std::move(value), "apparel_excellent_unverified_downgraded"};
    }
    return resolution;
}

} // namespace quendral::EbayConditionEvidenceCoordinator
