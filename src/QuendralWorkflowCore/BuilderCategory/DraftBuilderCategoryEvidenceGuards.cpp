// The pure checks that may overrule a chosen category (market evidence, a loose
// part, an ordinary ISBN book), the reading of the model's answer, and the
// local fallback that scores the list from the item's own signals.

#include <algorithm>
#include <array>
#include <exception>
#include <string_view>

#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Regex.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionRules.h"
#include "QuendralWorkflowCore/EvidenceChecks/EbayProductVariantEvidenceCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"

namespace quendral::DraftBuilderCategorySelectionCoordinator {
namespace {

constexpr double guardStrongScore = 6.0;
constexpr int guardStrongListings = 6;

constexpr std::array<std::string_view, 6> guardPartsLeafWords = {"part",       "parts",       "component",
                                                                 "components", "replacement", "replacements"};
constexpr std::array<std::string_view, 9> guardLoosePartPhrases = {
    "part only",  "parts only",     "head part", "replacement part", "replacement component",
    "loose part", "component only", "body part", "accessory part"};
constexpr std::array<std::string_view, 6> guardCollectibleNegations = {
    "not signed", "not autographed", "not rare", "not scarce", "not limited edition", "not numbered"};
constexpr std::array<std::string_view, 8> guardCollectibleTerms = {
    "antiquarian", "autographed", "limited edition", "numbered edition", "numbered copy", "rare", "scarce", "signed"};

bool guardIDsEqual(std::string_view a, std::string_view b)
{
    return text::equalsCaseInsensitive(text::trimmed(a), text::trimmed(b));
}

bool guardSignalIsStrong(double score, int epidListings, int keywordListings)
{
    return score >= guardStrongScore && epidListings + keywordListings >= guardStrongListings;
}

std::string guardPadded(std::string_view text) { return " " + std::string(text) + " "; }

/// Leading normalised segments two paths share.
int guardSharedSegmentDepth(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    int depth = 0;
    while (depth < static_cast<int>(a.size()) && depth < static_cast<int>(b.size()) && a[depth] == b[depth]) ++depth;
    return depth;
}

int guardLargestSharedDepth(std::string_view path, const std::vector<std::vector<std::string>>& anchorSegments)
{
    const auto segments = normalizedCategorySegments(path);
    int best = 0;
    for (const auto& anchor : anchorSegments) best = std::max(best, guardSharedSegmentDepth(segments, anchor));
    return best;
}

std::vector<std::vector<std::string>> guardSegmentsOf(const std::vector<std::string>& paths)
{
    std::vector<std::vector<std::string>> segments;
    for (const auto& path : paths) segments.push_back(normalizedCategorySegments(path));
    return segments;
}

bool guardIsValidISBN(std::string_view value) { return !LLMResponseParsingCoordinator::normalizedISBN(value).empty(); }

/// The text with every hyphenated ISBN blanked out. Normalising splits such an
/// ISBN at its hyphens, and a four-digit group of it (the 1589 of
/// 0-8041-1589-3) would otherwise read as a publication year.
std::string guardWithoutHyphenatedISBNs(std::string_view text)
{
    static const Regex hyphenatedNumber(R"(\b\d[\d-]{8,15}[\dXx]\b)");
    std::string kept;
    std::size_t copied = 0;
    for (const auto& match : hyphenatedNumber.allMatches(text)) {
        if (!text::contains(match.text, "-") || !guardIsValidISBN(match.text)) continue;
        kept.append(text.substr(copied, match.range.location - copied));
        kept.push_back(' ');
        copied = match.range.location + match.range.length;
    }
    kept.append(text.substr(copied));
    return kept;
}

int guardGregorianYear(Date at)
{
    try {
        return std::stoi(date::format(at, "yyyy"));
    } catch (const std::exception&) {
        rethrowIfCancelled();
        return 0;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Market support

bool hasStrongMarketSupport(std::string_view categoryID, const std::optional<EbayBrowseMarketSnapshot>& marketSnapshot)
{
    if (!marketSnapshot) return false;
    for (const auto& entry : marketSnapshot->categoryEvidence) {
        if (!text::equalsCaseInsensitive(entry.categoryID, categoryID)) continue;
        return guardSignalIsStrong(entry.weightedScore, entry.epidListings, entry.keywordListings);
    }
    return false;
}

std::optional<EbayCategoryOption> stronglySupportedMarketCategory(const MarketCategoryRequest& request)
{
    if (!request.marketSnapshot) return std::nullopt;
    const auto signals = EbayCategoryCandidateCoordinator::weightedCategorySignals(
        request.marketSnapshot->categoryEvidence, request.availableCategories);
    if (signals.empty()) return std::nullopt;
    const WeightedCategorySignal& leader = signals.front();
    if (!guardSignalIsStrong(leader.weightedScore, leader.epidListings, leader.keywordListings)) return std::nullopt;

    const WeightedCategorySignal* candidate = &leader;
    if (!request.taxonomyCategories.empty()) {
        const std::string& taxonomyID = request.taxonomyCategories.front().categoryID;
        const auto taxonomySignal = std::find_if(signals.begin(), signals.end(), [&](const auto& signal) {
            return guardIDsEqual(signal.categoryID, taxonomyID);
        });
        if (taxonomySignal != signals.end() &&
            guardSignalIsStrong(taxonomySignal->weightedScore, taxonomySignal->epidListings,
                                taxonomySignal->keywordListings) &&
            leader.weightedScore < 1.5 * taxonomySignal->weightedScore) {
            candidate = &*taxonomySignal;
        }
    }
    if (guardIDsEqual(candidate->categoryID, request.currentCategoryID)) return std::nullopt;

    const auto current = std::find_if(signals.begin(), signals.end(), [&](const auto& signal) {
        return guardIDsEqual(signal.categoryID, request.currentCategoryID);
    });
    if (current != signals.end() &&
        (current->weightedScore > 0 || current->epidListings + current->keywordListings >= 1) &&
        candidate->weightedScore < 1.5 * current->weightedScore) {
        return std::nullopt;
    }
    const auto lookups = categoryListLookups(request.availableCategories);
    const auto found = lookups->optionsByLowercasedID.find(text::lowercased(text::trimmed(candidate->categoryID)));
    if (found == lookups->optionsByLowercasedID.end()) return std::nullopt;
    return found->second;
}

// ---------------------------------------------------------------------------
// Parts

bool categoryPathRepresentsParts(std::string_view path)
{
    for (const auto& word : text::split(normalizedCategoryLeaf(path), " ")) {
        if (std::find(guardPartsLeafWords.begin(), guardPartsLeafWords.end(), word) != guardPartsLeafWords.end()) {
            return true;
        }
    }
    return false;
}

bool categoryPathIsDirectlyRecommended(std::string_view path, const std::vector<std::string>& preferredCategoryPaths)
{
    const auto segments = normalizedCategorySegments(path);
    if (segments.empty()) return false;
    return std::any_of(preferredCategoryPaths.begin(), preferredCategoryPaths.end(),
                       [&](const std::string& preferred) { return normalizedCategorySegments(preferred) == segments; });
}

std::optional<EbayCategoryOption> semanticallySupportedPartsCategory(const PartsCategoryRequest& request)
{
    const ItemRunSuggestions& s = request.suggestions;
    std::vector<std::string> parts = {s.productVariant,
                                      s.itemName,
                                      s.ebayTitleSuggestion,
                                      s.ebaySearchTerm,
                                      s.ebayCatalogSearchTerm,
                                      s.notes,
                                      request.additionalContextInstructions};
    for (const auto& [name, value] : request.knownFieldValuesByFieldName) {
        parts.push_back(name);
        parts.push_back(value);
    }
    const std::string evidence = normalizedComparableText(text::join(parts, " "));
    static const Regex loosePartPattern(R"(\b(?:part|component)\s+(?:for|from)\b)");
    const std::string paddedEvidence = guardPadded(evidence);
    const bool loosePart =
        EbayProductVariantEvidenceCoordinator::canonicalVariant(s.productVariant) == ProductVariant::parts ||
        std::any_of(guardLoosePartPhrases.begin(), guardLoosePartPhrases.end(),
                    [&](std::string_view phrase) { return text::contains(paddedEvidence, guardPadded(phrase)); }) ||
        loosePartPattern.matches(evidence);
    if (!loosePart) return std::nullopt;

    std::vector<std::string> preferred;
    for (const auto& path : request.preferredCategoryPaths) {
        std::string trimmed = text::trimmed(path);
        if (!trimmed.empty()) preferred.push_back(std::move(trimmed));
    }
    std::vector<std::string> nonPartsAnchors;
    for (const auto& path : preferred) {
        if (!categoryPathRepresentsParts(path)) nonPartsAnchors.push_back(path);
    }

    if (categoryPathRepresentsParts(request.currentCategoryPath)) {
        if (preferred.empty()) return std::nullopt;
        const auto& anchors = nonPartsAnchors.empty() ? preferred : nonPartsAnchors;
        if (guardLargestSharedDepth(request.currentCategoryPath, guardSegmentsOf(anchors)) >= 2) return std::nullopt;
    }
    const std::vector<std::string> anchors = !nonPartsAnchors.empty() ? nonPartsAnchors
                                             : !preferred.empty()
                                                 ? preferred
                                                 : std::vector<std::string>{request.currentCategoryPath};

    const auto anchorSegments = guardSegmentsOf(anchors);
    const auto lookups = categoryListLookups(request.availableCategories);
    std::vector<EbayCategoryOption> kept;
    int greatestDepth = 0;
    for (const auto& parts : lookups->partsCategories) {
        if (guardIDsEqual(parts.option.categoryID, request.currentCategoryID)) continue;
        int depth = 0;
        for (const auto& anchor : anchorSegments)
            depth = std::max(depth, guardSharedSegmentDepth(parts.segments, anchor));
        if (depth < 2 || depth < greatestDepth) continue;
        if (depth > greatestDepth) {
            kept.clear();
            greatestDepth = depth;
        }
        kept.push_back(parts.option);
    }
    if (kept.empty()) return std::nullopt;

    std::vector<std::string> keptPaths;
    for (const auto& option : kept) keptPaths.push_back(option.categoryPath);
    std::vector<std::string> context;
    for (const auto& part :
         {text::trimmed(request.currentCategoryPath), text::trimmed(request.additionalContextInstructions)}) {
        if (!part.empty()) context.push_back(part);
    }
    const EbayBrowseMarketSnapshot noMarket = emptyMarketSnapshot(s);
    const auto scored = EbayCategoryCandidateCoordinator::scoredCategoryCandidates(
        keptPaths, {.suggestions = s,
                    .marketSnapshot = noMarket,
                    .preferredCategoryPaths = request.preferredCategoryPaths,
                    .minimumCandidateCount = 1,
                    .maximumCandidateCount = 1,
                    .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                    .additionalContextInstructions = text::join(context, " ")});
    if (scored.empty()) return std::nullopt;
    return EbayCategoryCandidateCoordinator::categoryOption(scored.front().path, kept);
}

// ---------------------------------------------------------------------------
// Books

bool hasValidBookISBN(const ItemRunSuggestions& suggestions,
                      const std::map<std::string, std::string>& knownFieldValuesByFieldName)
{
    if (normalizedComparableText(suggestions.identifierType) == "isbn" &&
        (guardIsValidISBN(suggestions.identifierValue) || guardIsValidISBN(suggestions.upc))) {
        return true;
    }
    for (const auto& [name, value] : knownFieldValuesByFieldName) {
        if (text::contains(normalizedComparableText(name), "isbn") && guardIsValidISBN(value)) return true;
    }
    return false;
}

bool hasExplicitCollectibleBookEvidenceInYear(std::string_view text, int currentYear)
{
    std::string normalized = normalizedComparableText(guardWithoutHyphenatedISBNs(text));
    for (const auto negation : guardCollectibleNegations) normalized = text::replacingAll(normalized, negation, "");
    for (const auto term : guardCollectibleTerms) {
        if (text::contains(normalized, term)) return true;
    }
    static const Regex oldYearPattern(R"(\b(1[5-9]\d{2}|20\d{2})\b)");
    for (const auto& match : oldYearPattern.allMatches(normalized)) {
        if (std::stoi(match.group(1)) <= currentYear - 100) return true;
    }
    return false;
}

bool hasExplicitCollectibleBookEvidence(std::string_view text, Date now)
{
    return hasExplicitCollectibleBookEvidenceInYear(text, guardGregorianYear(now));
}

// ---------------------------------------------------------------------------
// The model's answer

bool selectionUsesDisputedInventoryMapping(const EbayCategoryOption& selected,
                                           const EbayCategoryRecommendationContext& recommendationContext)
{
    const auto& mapping = recommendationContext.inventoryMappingCategory;
    if (!mapping || !guardIDsEqual(selected.categoryID, mapping->categoryID)) return false;
    const auto& taxonomy = recommendationContext.taxonomyCategories;
    const auto end = taxonomy.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(taxonomy.size(), 3));
    return std::none_of(taxonomy.begin(), end,
                        [&](const auto& category) { return guardIDsEqual(category.categoryID, mapping->categoryID); });
}

std::string normalizedSelectionConfidence(std::string_view confidence)
{
    const std::string normalized = text::lowercased(text::trimmed(confidence));
    if (normalized == "high") return confidenceWord(RowConfidence::high);
    if (normalized == "medium") return confidenceWord(RowConfidence::medium);
    return confidenceWord(RowConfidence::low);
}

void recordStandaloneLLMUsage(const std::optional<LLMTokenUsage>& usage, LLMUsageStage stage, Date recordedAt,
                              LLMUsageTotals& totals)
{
    LLMUsageAggregationCoordinator::record({.usage = usage, .stage = stage, .recordedAt = recordedAt}, totals);
}

std::optional<EbayCategoryOption> fallbackCategoryAfterTreeMismatch(const TreeMismatchRequest& request)
{
    const auto& taxonomy = request.recommendationContext.taxonomyCategories;
    std::vector<std::string> taxonomyPaths;
    for (const auto& category : taxonomy) taxonomyPaths.push_back(category.categoryPath);
    const auto parts = semanticallySupportedPartsCategory(
        {.currentCategoryID = request.currentCategoryID,
         .currentCategoryPath = request.currentCategoryPath,
         .suggestions = request.suggestions,
         .availableCategories = request.availableCategories,
         .additionalContextInstructions = request.additionalContextInstructions,
         .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
         .preferredCategoryPaths = taxonomyPaths});
    if (parts && !guardIDsEqual(parts->categoryID, request.currentCategoryID)) return parts;

    const auto lookups = categoryListLookups(request.availableCategories);
    for (const auto& category : taxonomy) {
        if (guardIDsEqual(category.categoryID, request.currentCategoryID)) continue;
        const std::string key = text::lowercased(text::trimmed(category.categoryID));
        if (const auto found = lookups->optionsByLowercasedID.find(key);
            found != lookups->optionsByLowercasedID.end()) {
            return found->second;
        }
        if (!key.empty()) return category;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------
// Local fallback

EbayBrowseMarketSnapshot emptyMarketSnapshot(const ItemRunSuggestions& suggestions)
{
    for (const std::string* candidate :
         {&suggestions.ebaySearchTerm, &suggestions.itemName, &suggestions.ebayTitleSuggestion}) {
        std::string trimmed = text::trimmed(*candidate);
        if (!trimmed.empty()) return EbayBrowseMarketSnapshot::empty(std::move(trimmed));
    }
    return EbayBrowseMarketSnapshot::empty("");
}

const EbayCategoryCandidateIndex& availableCategoryIndex(const Request& request)
{
    static const EbayCategoryCandidateIndex noCategories = EbayCategoryCandidateIndex::forCategories({});
    return request.availableCategories ? *request.availableCategories : noCategories;
}

std::optional<LocalFallbackCategorySelection> localFallbackCategorySelection(
    const Request& request, const std::optional<EbayBrowseMarketSnapshot>& marketSnapshot, const std::string& note)
{
    const EbayCategoryCandidateIndex& index = availableCategoryIndex(request);
    std::vector<EbayCategoryOption> candidates;
    for (const auto& option : index.cleanedCategoryOptions()) {
        if (!option.categoryID.empty()) candidates.push_back(option);
    }
    if (candidates.empty()) return std::nullopt;

    const EbayBrowseMarketSnapshot market = marketSnapshot ? *marketSnapshot : emptyMarketSnapshot(request.suggestions);
    std::vector<std::string> preferred = request.categoryRecommendationContext.preferredCategoryPaths();
    for (const auto& signal :
         EbayCategoryCandidateCoordinator::weightedCategorySignals(market.categoryEvidence, index)) {
        preferred.push_back(signal.categoryPath);
    }
    const EbayCategoryCandidateCoordinator::CandidateScoringRequest scoring{
        .suggestions = request.suggestions,
        .marketSnapshot = market,
        .preferredCategoryPaths = preferred,
        .minimumCandidateCount = 1,
        .maximumCandidateCount = 1,
        .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
        .additionalContextInstructions = request.additionalContextInstructions};
    // The prepared list serves when every cleaned option has an id (a leaf list
    // always does); otherwise only the options with an id are scored.
    std::vector<ScoredCategoryCandidate> scored;
    if (candidates.size() == index.cleanedCategoryOptions().size()) {
        scored = EbayCategoryCandidateCoordinator::scoredCategoryCandidates(index, scoring);
    } else {
        std::vector<std::string> paths;
        for (const auto& option : candidates) paths.push_back(option.categoryPath);
        scored = EbayCategoryCandidateCoordinator::scoredCategoryCandidates(paths, scoring);
    }
    if (scored.empty()) return std::nullopt;
    const std::string& path = scored.front().path;
    const auto option = EbayCategoryCandidateCoordinator::categoryOption(path, candidates);
    return LocalFallbackCategorySelection{path, option ? option->categoryID : std::string(),
                                          confidenceWord(RowConfidence::low), note};
}

} // namespace quendral::DraftBuilderCategorySelectionCoordinator
