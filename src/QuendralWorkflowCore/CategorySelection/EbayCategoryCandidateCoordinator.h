#pragma once
// Category candidates without a model call: the text operations every
// comparison of category paths, item texts and model answers goes through (a
// comparable form, word tokens, the cleaned local category list, the mapping of
// an answered path back to a known one), the product-type evidence of an item
// and the fit of a path to it, and the scoring of every known leaf path against
// an item.
//
// Scoring runs many times per row over tens of thousands of leaves, so a
// category list is prepared once into an EbayCategoryCandidateIndex and shared:
//   const auto index = EbayCategoryCandidateIndex::shared(localCategories);
//   const auto best = EbayCategoryCandidateCoordinator::scoredCategoryCandidates(
//       *index, {.suggestions = s, .marketSnapshot = m, .minimumCandidateCount = 1, .maximumCandidateCount = 1});
// The overloads over a plain list of paths give the same scores and order.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"

namespace quendral {

struct ItemRunSuggestions;
struct EbayBrowseMarketSnapshot;
struct EbayCategoryEvidence;

/// One scored category path, best first in a candidate list.
struct ScoredCategoryCandidate {
    /// Exactly as it stood in the input list.
    std::string path;
    /// 0 for a filler entry.
    double score = 0.0;
    /// Evidence tokens shared with the path's tokens.
    int overlap = 0;
    /// Evidence tokens shared with the last segment's tokens.
    int leafOverlap = 0;
    int segmentCount = 0;

    friend bool operator==(const ScoredCategoryCandidate&, const ScoredCategoryCandidate&) = default;
};

/// A category seen among market listings, with its path.
struct WeightedCategorySignal {
    std::string categoryID;
    std::string categoryPath;
    int epidListings = 0;
    int keywordListings = 0;
    double weightedScore = 0.0;

    friend bool operator==(const WeightedCategorySignal&, const WeightedCategorySignal&) = default;
};

/// The product-type signals of an item's texts, read once per item. Each
/// shifts the score of paths that fit or contradict it (sports card single,
/// card game single, sealed product, board game, ISBN, book, apparel, video
/// game, wearable costume mask).
struct ItemEvidenceProfile {
    /// Comparable form of all phrases joined with spaces.
    std::string normalizedText;
    bool sportsCardSingleSignal = false;
    bool collectibleCardSingleSignal = false;
    bool sealedProductSignal = false;
    /// Board or tabletop game, and no video game.
    bool boardGameSignal = false;
    bool isbnSignal = false;
    bool bookSignal = false;
    bool apparelSignal = false;
    bool videoGameSignal = false;
    bool costumeMaskSignal = false;

    ItemEvidenceProfile() = default;
    explicit ItemEvidenceProfile(const std::vector<std::string>& signalPhrases);

    friend bool operator==(const ItemEvidenceProfile&, const ItemEvidenceProfile&) = default;
};

/// A category list prepared once for scoring: each path's tokens, leaf tokens,
/// comparable form, segment count, fit features and text order. Immutable and
/// cheap to copy; safe to share between threads.
class EbayCategoryCandidateIndex {
public:
    /// Indexes `paths` exactly as given, in their order (paths that are not
    /// public are kept, so they fill up short lists as the plain reading does).
    explicit EbayCategoryCandidateIndex(std::vector<std::string> paths);
    /// Cleans `categories` (normalizedCategoryOptions) and indexes the cleaned paths.
    static EbayCategoryCandidateIndex forCategories(const std::vector<EbayCategoryOption>& categories);
    /// `forCategories` made once per distinct list and shared: a later call with
    /// an equal list returns the same index while it is among the few most
    /// recently used.
    static std::shared_ptr<const EbayCategoryCandidateIndex> shared(const std::vector<EbayCategoryOption>& categories);

    /// The indexed paths, in order.
    const std::vector<std::string>& paths() const;
    /// The cleaned categories behind `paths()`; empty for an index made from paths.
    const std::vector<EbayCategoryOption>& cleanedCategoryOptions() const;

    /// The prepared form, read by the scoring code only.
    struct Data;
    const Data& data() const { return *data_; }

private:
    std::shared_ptr<const Data> data_;
};

namespace EbayCategoryCandidateCoordinator {

// ---------------------------------------------------------------------------
// Text normalisation and path matching

/// Lower-case runs of letters and digits joined by single spaces
/// ("Toys & Hobbies \ Games" gives "toys hobbies games").
std::string normalizedComparableString(std::string_view text);

/// The words of at least two characters that are not stop words, each with its
/// simple singular where that differs ("cards" gives "cards" and "card").
std::set<std::string> normalizedTokens(std::string_view text);

/// Trimmed, empty ones dropped, the first of each group equal ignoring case kept.
std::vector<std::string> deduplicatedStringsPreservingOrder(const std::vector<std::string>& values);
/// Trimmed, empty ones and exact repeats dropped, sorted by localized
/// case-insensitive comparison (stable).
std::vector<std::string> deduplicatedSortedStringsMatchingCase(const std::vector<std::string>& values);

/// False for empty paths and eBay's internal and test categories.
bool isPublicCategoryPath(std::string_view path);

/// Each distinct trimmed public path once, with the first non-empty id seen,
/// sorted by path (localized, ignoring case; then exactly).
std::vector<EbayCategoryOption> normalizedCategoryOptions(const std::vector<EbayCategoryOption>& options);

/// The option whose path equals `path` exactly, else ignoring case, else in
/// comparable form.
std::optional<EbayCategoryOption> categoryOption(std::string_view path, const std::vector<EbayCategoryOption>& options);

/// Maps a model's or person's path text to a known path: a candidate by exact,
/// case-insensitive or comparable match, else any known path by comparable
/// match, else the one candidate whose last whole levels the answer names
/// ("Trading Card Singles"). None when nothing matches, when two candidates
/// end in those levels, and for a part of a level or a longer path.
std::optional<std::string> resolvedCategoryPath(std::string_view answer, const std::vector<std::string>& candidatePaths,
                                                const std::vector<std::string>& allCategoryPaths);

// ---------------------------------------------------------------------------
// Item evidence and category fit

/// The score adjustment of a path under the item's signals: positive where
/// the path's product type fits them, negative where it contradicts them, 0
/// without signals. `categoryTokens` and `leafTokens` are the token sets of
/// the whole path and of its last segment.
double categoryFitAdjustment(std::string_view categoryPath, const std::set<std::string>& categoryTokens,
                             const std::set<std::string>& leafTokens, const ItemEvidenceProfile& evidenceProfile);

/// When the evidence shows a wearable costume mask and the selected path is no
/// mask category, the first candidate that is one; otherwise none.
std::optional<std::string> semanticFallbackCategoryPath(std::string_view selectedPath,
                                                        std::string_view itemEvidenceText,
                                                        const std::vector<std::string>& candidatePaths);

// ---------------------------------------------------------------------------
// Candidate scoring

/// The item a category list is scored against, and the size of the result.
struct CandidateScoringRequest {
    const ItemRunSuggestions& suggestions;
    const EbayBrowseMarketSnapshot& marketSnapshot;
    /// eBay-preferred paths, best first; the first 12 distinct public ones add
    /// 1.4 down to 0.3 to the path with exactly that text.
    std::vector<std::string> preferredCategoryPaths{};
    /// Fill the result up to this many entries (preferred paths first, then
    /// the list's), with score 0.
    int minimumCandidateCount = 0;
    /// Cut the result to this many entries (at least 1).
    int maximumCandidateCount = 1;
    std::map<std::string, std::string> knownFieldValuesByFieldName{};
    /// The seller's instructions for the run; the first 600 characters count.
    std::string additionalContextInstructions{};
};

/// Every public path scored by word overlap with the item's texts, whole
/// phrases found in the path, its preferred weight and its product-type fit;
/// those above 0, best first (then more overlap, more leaf overlap, deeper,
/// and by text), filled up and cut as the request says.
std::vector<ScoredCategoryCandidate> scoredCategoryCandidates(const EbayCategoryCandidateIndex& categories,
                                                              const CandidateScoringRequest& request);
/// The same over a plain list, recomputing every path's tokens on each call.
std::vector<ScoredCategoryCandidate> scoredCategoryCandidates(const std::vector<std::string>& categoryPaths,
                                                              const CandidateScoringRequest& request);

/// The paths of `scoredCategoryCandidates`, in order.
std::vector<std::string> rankedCategoryCandidates(const EbayCategoryCandidateIndex& categories,
                                                  const CandidateScoringRequest& request);
std::vector<std::string> rankedCategoryCandidates(const std::vector<std::string>& categoryPaths,
                                                  const CandidateScoringRequest& request);

/// The market listings' categories that the list knows, strongest first
/// (weighted score, product-search listings, keyword listings, then path).
std::vector<WeightedCategorySignal> weightedCategorySignals(const std::vector<EbayCategoryEvidence>& evidence,
                                                            const std::vector<EbayCategoryOption>& categories);
/// The same over the cleaned categories of a prepared index.
std::vector<WeightedCategorySignal> weightedCategorySignals(const std::vector<EbayCategoryEvidence>& evidence,
                                                            const EbayCategoryCandidateIndex& categories);

namespace detail {
std::string singularizedToken(std::string_view token);
} // namespace detail

} // namespace EbayCategoryCandidateCoordinator
} // namespace quendral
