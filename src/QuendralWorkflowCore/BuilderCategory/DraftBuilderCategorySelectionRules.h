#pragma once
// The rules behind the builder category stage: eBay's recommendation step and
// its agreement rules, the text normalisation of category paths and evidence,
// the evidence guards (market, parts, books), the reading of the model's
// answer, and the local fallback. The row pipeline calls some of them directly
// (the parts guard when it revalidates a parts category, the tree-mismatch
// fallback after eBay rejects a category). All are pure except the
// recommendation step, which awaits the eBay closures, and
// `recordStandaloneLLMUsage`, which updates the totals it is given.
//
// Every category list here is a prepared EbayCategoryCandidateIndex: its
// cleaned options are read, never cleaned again.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"

namespace quendral::DraftBuilderCategorySelectionCoordinator {

// ---------------------------------------------------------------------------
// Text normalisation

/// Lower-case runs of letters and numbers joined with one space
/// ("Clothing, Shoes & Accessories" gives "clothing shoes accessories").
std::string normalizedComparableText(std::string_view text);
/// The path cut at ">" and backslashes, each piece normalised; empty pieces
/// and "root" dropped. The first segment is the path's branch.
std::vector<std::string> normalizedCategorySegments(std::string_view path);
/// The normalised last backslash-separated component of the path.
std::string normalizedCategoryLeaf(std::string_view path);

// ---------------------------------------------------------------------------
// Lookups of a prepared list

/// What the rules look up in a category list, built once per prepared list
/// and kept while the few most recently used lists live. Every key is taken
/// from the cleaned options; in the maps the first option of a key wins and
/// options without an id are left out.
struct CategoryListLookups {
    /// By lower-cased id.
    std::map<std::string, EbayCategoryOption> optionsByLowercasedID;
    /// By lower-cased path.
    std::map<std::string, EbayCategoryOption> optionsByLowercasedPath;
    /// By comparable path (normalizedComparableText).
    std::map<std::string, EbayCategoryOption> optionsByComparablePath;
    /// The comparable paths of every cleaned option, with an id or not.
    std::set<std::string> comparablePaths;
    /// The cleaned options whose path represents parts, in cleaned order,
    /// with their normalised segments (what the parts guard walks).
    struct PartsCategory {
        EbayCategoryOption option;
        std::vector<std::string> segments;
    };
    std::vector<PartsCategory> partsCategories;
};
/// The lookups of `categories`, built on first use.
std::shared_ptr<const CategoryListLookups> categoryListLookups(const EbayCategoryCandidateIndex& categories);

// ---------------------------------------------------------------------------
// eBay recommendations

/// The recommendation step's result.
struct EbayRecommendationResponse {
    /// A category settled by an agreement rule, or none.
    std::optional<EbayCategoryRecommendationResolution> resolution{};
    /// Short codes of what failed or was skipped ("taxonomy_failed"), in order.
    std::vector<std::string> diagnostics{};
    /// The mapping category and the top three Taxonomy suggestions, cleaned.
    std::vector<EbayCategoryOption> evidenceCategories{};
    EbayCategoryRecommendationContext recommendationContext{};
    /// Decision-trace parts, in order.
    std::vector<std::string> traceParts{};

    friend bool operator==(const EbayRecommendationResponse&, const EbayRecommendationResponse&) = default;
};

/// Asks eBay's Taxonomy suggestions and (US marketplace, scope granted) the
/// Inventory Mapping service, tests and corroborates the mapping, and settles
/// a category when the services agree. Throws only a `CancellationError`: every
/// other failure becomes a diagnostic code and a log line (error texts pass
/// through `sanitizeMessage`).
EbayRecommendationResponse resolveUsingEbayRecommendations(const Request& request,
                                                           const EbayConfiguration& ebayConfiguration,
                                                           const Dependencies& dependencies,
                                                           const RunLogLineWriter& appendLog,
                                                           const RunLogSanitizer& sanitizeMessage);

/// The first non-blank of the title suggestion, the item name and the search term, trimmed.
std::string taxonomyQuery(const ItemRunSuggestions& suggestions);
/// Whether the normalised evidence text holds one of the branch's terms as a
/// whole phrase; false for a branch without a word list.
bool evidenceSupportsCategoryBranch(std::string_view branch, std::string_view evidenceText);
/// The branch of the category with the highest weighted market score (the
/// earliest of equals), when the available list knows it.
std::optional<std::string> strongestMarketCategoryBranch(const Request& request);
/// False for a mapping category that cannot describe the photographed item: a
/// service category without service evidence, or a branch that disagrees with
/// Taxonomy's first suggestion and that the item's words do not support.
bool inventoryMappingRecommendationIsSemanticallyCompatible(
    const EbayInventoryMappingRecommendation& mapping, const Request& request,
    const std::vector<EbayTaxonomyCategoryRecommendation>& taxonomySuggestions);

struct RecommendationEvidenceRequest {
    const std::optional<EbayInventoryMappingRecommendation>& mappingRecommendation;
    const std::vector<EbayTaxonomyCategoryRecommendation>& taxonomySuggestions;
    const EbayCategoryCandidateIndex& availableCategories;
    const std::optional<EbayBrowseMarketSnapshot>& marketSnapshot;
};
/// Mapping and one of the top three Taxonomy suggestions agreeing, else
/// Taxonomy's first suggestion agreeing with a strong market leader; else none.
std::optional<EbayCategoryRecommendationResolution> resolveRecommendationEvidence(
    const RecommendationEvidenceRequest& request);

/// The available option of the id (looked up lower-cased), else a new one
/// with the trimmed id and path ("eBay Category <id>" when the path is
/// blank); none for a blank id.
std::optional<EbayCategoryOption> resolvedCategory(std::string_view categoryID, std::string_view categoryPath,
                                                   const std::map<std::string, EbayCategoryOption>& categoriesByID);
/// The strongest market signal's category when it is strong (score >= 6.0 and
/// at least 6 listings).
std::optional<EbayCategoryOption> stronglySupportedMarketLeader(
    const std::optional<EbayBrowseMarketSnapshot>& marketSnapshot,
    const EbayCategoryCandidateIndex& availableCategories);
/// The mapping category (as received), then the top three suggestions, cleaned.
std::vector<EbayCategoryOption> recommendationEvidenceCategories(
    const std::optional<EbayInventoryMappingRecommendation>& mappingRecommendation,
    const std::vector<EbayTaxonomyCategoryRecommendation>& taxonomySuggestions);
/// The mapping category and the top three suggestions (uncleaned), in rank order.
EbayCategoryRecommendationContext ebayCategoryRecommendationContext(
    const std::optional<EbayInventoryMappingRecommendation>& mappingRecommendation,
    const std::vector<EbayTaxonomyCategoryRecommendation>& taxonomySuggestions);
/// The available list with the recommended options it lacks (by id or by
/// normalised path) added and cleaned again. When it lacks none, the same
/// prepared list is returned, so the common row prepares nothing.
std::shared_ptr<const EbayCategoryCandidateIndex> mergedRecommendationCategories(
    const std::shared_ptr<const EbayCategoryCandidateIndex>& available,
    const std::vector<EbayCategoryOption>& recommended);
/// Writes the five lines of an adopted recommendation; nothing without a log.
void appendResolvedRecommendation(const EbayCategoryRecommendationResolution& resolution,
                                  const RunLogLineWriter& appendLog);

// ---------------------------------------------------------------------------
// Evidence guards and the model's answer

/// The first evidence entry of the id (ignoring case) has score >= 6.0 and at least 6 listings.
bool hasStrongMarketSupport(std::string_view categoryID, const std::optional<EbayBrowseMarketSnapshot>& marketSnapshot);

struct MarketCategoryRequest {
    std::string currentCategoryID{};
    const std::optional<EbayBrowseMarketSnapshot>& marketSnapshot;
    const EbayCategoryCandidateIndex& availableCategories;
    const std::vector<EbayCategoryOption>& taxonomyCategories;
};
/// The category that strong market evidence prefers over the current one
/// (Taxonomy's first choice when the market backs it nearly as well), or none.
std::optional<EbayCategoryOption> stronglySupportedMarketCategory(const MarketCategoryRequest& request);

/// Whether a word of the path's leaf is a parts word (part, component, replacement, plurals).
bool categoryPathRepresentsParts(std::string_view path);

struct PartsCategoryRequest {
    std::string currentCategoryID{};
    std::string currentCategoryPath{};
    const ItemRunSuggestions& suggestions;
    const EbayCategoryCandidateIndex& availableCategories;
    std::string additionalContextInstructions{};
    const std::map<std::string, std::string>& knownFieldValuesByFieldName;
    std::vector<std::string> preferredCategoryPaths{};
};
/// For an item with loose-part evidence, the parts category sharing the most
/// leading segments (at least two) with the anchors, best scored; none when
/// the item is no loose part or the current parts category already sits in a
/// recommended area.
std::optional<EbayCategoryOption> semanticallySupportedPartsCategory(const PartsCategoryRequest& request);
/// Whether the path's segments equal those of one of the preferred paths.
bool categoryPathIsDirectlyRecommended(std::string_view path, const std::vector<std::string>& preferredCategoryPaths);

/// A valid ISBN in the identifier (when its type is ISBN) or in a known field whose name holds "isbn".
bool hasValidBookISBN(const ItemRunSuggestions& suggestions,
                      const std::map<std::string, std::string>& knownFieldValuesByFieldName);
/// Collectible terms ("signed", "rare", ... after removing "not signed" and the
/// like) or a year at least 100 years before the Gregorian year of `now`.
bool hasExplicitCollectibleBookEvidence(std::string_view text, Date now);
/// The same with the current year given.
bool hasExplicitCollectibleBookEvidenceInYear(std::string_view text, int currentYear);

/// The selected option is the mapping category and none of the first three
/// Taxonomy categories has its id (no Taxonomy categories counts as disputed).
bool selectionUsesDisputedInventoryMapping(const EbayCategoryOption& selected,
                                           const EbayCategoryRecommendationContext& recommendationContext);
/// The available option (with an id) the answer names by id, else by path; or none.
std::optional<EbayCategoryOption> concreteLLMCategory(const EbayCategorySelection& selection,
                                                      const EbayCategoryCandidateIndex& availableCategories);
/// "High", "Medium" or "Low" (anything else).
std::string normalizedSelectionConfidence(std::string_view confidence);
/// Adds a usage with values to the stage's totals and its billable record.
void recordStandaloneLLMUsage(const std::optional<LLMTokenUsage>& usage, LLMUsageStage stage, Date recordedAt,
                              LLMUsageTotals& totals);

struct TreeMismatchRequest {
    std::string currentCategoryID{};
    std::string currentCategoryPath{};
    const ItemRunSuggestions& suggestions;
    const EbayCategoryCandidateIndex& availableCategories;
    const EbayCategoryRecommendationContext& recommendationContext;
    std::string additionalContextInstructions{};
    const std::map<std::string, std::string>& knownFieldValuesByFieldName;
};
/// The replacement for a category eBay reported missing from its tree: a
/// better parts category, else the first other Taxonomy category; or none.
std::optional<EbayCategoryOption> fallbackCategoryAfterTreeMismatch(const TreeMismatchRequest& request);

// ---------------------------------------------------------------------------
// Local fallback

struct LocalFallbackCategorySelection {
    std::string categoryPath{};
    /// Empty when the scored path matches no available category.
    std::string categoryID{};
    /// Always "Low".
    std::string confidence{};
    std::string note{};

    friend bool operator==(const LocalFallbackCategorySelection&, const LocalFallbackCategorySelection&) = default;
};

/// The best-scored available category (with an id) from the item's signals,
/// eBay's recommendation paths and the market signals; none without candidates.
std::optional<LocalFallbackCategorySelection> localFallbackCategorySelection(
    const Request& request, const std::optional<EbayBrowseMarketSnapshot>& marketSnapshot, const std::string& note);
/// A snapshot without market data whose query is the first non-blank of the
/// search term, the item name and the title suggestion.
EbayBrowseMarketSnapshot emptyMarketSnapshot(const ItemRunSuggestions& suggestions);

/// The prepared list of a request; an empty one when the request has none.
const EbayCategoryCandidateIndex& availableCategoryIndex(const Request& request);

} // namespace quendral::DraftBuilderCategorySelectionCoordinator
