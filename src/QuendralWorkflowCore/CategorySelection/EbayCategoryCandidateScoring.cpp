// Scoring every known leaf path against one item, over a plain list or over a
// prepared index. Both readings feed the same accumulator in the same order,
// so their scores agree to the last bit; the index only avoids recomputing
// what does not depend on the item (tokens, comparable forms, fit facts, text
// order) and replaces set operations by look-ups on interned token numbers.

#include <algorithm>
#include <array>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryFitFeatures.h"

namespace quendral {

// Named, not file-local: the prepared index's entries, which have external
// linkage, hold it.
namespace category_candidate_scoring {

// A 256-bit set of the byte pairs of a text. A phrase can stand in a path only
// when every pair of the phrase is among the path's, which rules out almost
// every path before the substring search.
struct ScoringBytePairSet {
    // Bucket b is bit b % 64 of word b / 64, so the four words cover buckets 0 to 255.
    std::array<std::uint64_t, 4> words{};

    // A text of fewer than two bytes has no pairs and gives the empty set. Every set contains the
    // empty set, so such a phrase always goes on to the substring search.
    static ScoringBytePairSet of(std::string_view text)
    {
        ScoringBytePairSet set;
        for (std::size_t index = 1; index < text.size(); ++index) {
            // The casts keep bytes above 127 from turning negative where char is signed. For "ab"
            // the sum is 97 * 31 + 98 = 3105, and 3105 & 255 = 33, which is bit 33 of word 0.
            // Different pairs may share a bucket; that can only make the filter pass too much,
            // never reject a phrase that is really there.
            const unsigned bucket =
                (static_cast<unsigned char>(text[index - 1]) * 31u + static_cast<unsigned char>(text[index])) & 255u;
            set.words[bucket >> 6] |= std::uint64_t{1} << (bucket & 63u);
        }
        return set;
    }
    // True means only that the phrase may be present, since buckets collide and the order of pairs
    // is lost. False is certain: at least one pair of `other` is missing here.
    bool contains(const ScoringBytePairSet& other) const
    {
        for (std::size_t index = 0; index < words.size(); ++index) {
            if ((other.words[index] & ~words[index]) != 0) return false;
        }
        return true;
    }
};

} // namespace category_candidate_scoring

namespace {

using category_candidate_scoring::ScoringBytePairSet;

using EbayCategoryCandidateCoordinator::isPublicCategoryPath;
using EbayCategoryCandidateCoordinator::normalizedComparableString;
using EbayCategoryCandidateCoordinator::normalizedTokens;

// Counted in graphemes, not bytes.
constexpr std::size_t scoringInstructionsCut = 600;
// Counts only the paths left after duplicates and non-public paths are dropped.
constexpr std::size_t scoringPreferredPathCount = 12;
// One space, one backslash, one space; the second backslash is the C++ escape. A backslash without
// spaces around it does not divide segments.
constexpr std::string_view scoringSegmentSeparator = " \\ ";

int scoringSegmentCount(std::string_view path)
{
    return static_cast<int>(text::split(path, scoringSegmentSeparator).size());
}

// The running score of one path, in the order the terms are defined.
class CandidateScoreAccumulator {
public:
    // `pathTokenCount` must not be zero, and both readings skip paths without tokens before they
    // get here. With 4 evidence tokens, 5 path tokens, 2 leaf tokens, an overlap of 2 and a leaf
    // overlap of 1, the terms are 1.2 + 0.48 + 0.95 = 2.63.
    void overlapTerms(std::size_t evidenceCount, std::size_t pathTokenCount, std::size_t leafTokenCount, int overlap,
                      int leafOverlap)
    {
        if (evidenceCount > 0) score_ += 2.4 * overlap / static_cast<double>(evidenceCount);
        score_ += 1.2 * overlap / static_cast<double>(pathTokenCount);
        if (leafTokenCount > 0) score_ += 1.9 * leafOverlap / static_cast<double>(leafTokenCount);
    }
    // Called once per shared token, in ascending text order. Floating-point sums depend on the
    // order of the additions, so another order could change the last bits. A token of 5 characters
    // adds 0.6; from 12 characters on it adds 1.44.
    void sharedLeafToken(std::size_t characters)
    {
        score_ += 0.12 * static_cast<double>(std::min<std::size_t>(characters, 12));
    }
    // A phrase found whole earns the fixed amount; otherwise it earns a share by its distinct
    // words. Two of three words in the path give 1.1 * 2 / 3, about 0.73. `words` must not be zero
    // on that branch, because 0 / 0 would turn the whole score into NaN.
    void phrase(bool containedInPath, std::size_t wordsInPath, std::size_t words)
    {
        if (containedInPath) {
            score_ += 3.1;
        } else {
            score_ += 1.1 * static_cast<double>(wordsInPath) / static_cast<double>(words);
        }
    }
    // Deeper paths gain a little, up to 0.32 at eight segments.
    void depth(int segmentCount) { score_ += 0.04 * std::min(segmentCount, 8); }
    void preferred(double weight) { score_ += weight; }
    // The other terms are never negative and the depth term is above zero, so only this one can
    // bring a path down to zero or below and so out of the list.
    void fit(double adjustment) { score_ += adjustment; }
    double score() const { return score_; }

private:
    double score_ = 0.0;
};

// Turns each field into one phrase of name and value, so "Color" with " Red " becomes "Color Red".
// A field with a blank name or a blank value gives no phrase.
std::vector<std::string> scoringFieldEvidencePhrases(const std::map<std::string, std::string>& values)
{
    // The map is ordered by exact text and its keys cannot be rearranged, so the pairs are copied
    // out to be sorted ignoring case.
    std::vector<std::pair<std::string, std::string>> pairs(values.begin(), values.end());
    text::sortLocalizedCaseInsensitive(pairs, [](const auto& pair) { return pair.first; });
    std::vector<std::string> phrases;
    for (const auto& [name, value] : pairs) {
        const std::string trimmedName = text::trimmed(name);
        const std::string trimmedValue = text::trimmed(value);
        if (!trimmedName.empty() && !trimmedValue.empty()) phrases.push_back(trimmedName + " " + trimmedValue);
    }
    return phrases;
}

// What scoring needs of the item, worked out once per call.
struct ScoringEvidence {
    // A sorted set on purpose: walking it gives the ascending token order in which the leaf terms
    // are added.
    std::set<std::string> tokens;
    ItemEvidenceProfile profile;
    // Lets the indexed reading skip the fit computation for every entry when the item gives it
    // nothing to work with.
    bool hasFitSignal = false;
    // None is empty. Forms are not compared with each other after normalizing, so two phrases that
    // end in the same form each add a phrase term.
    std::vector<std::string> phraseForms;
    // Keyed by the exact path text, so a preferred path with other spelling or spacing gives no
    // bonus.
    std::map<std::string, double> preferredWeights;
};

// Both readings start here, which is what gives them the same tokens, phrases and weights. Phrases
// are gathered first and deduplicated once, then tokens, comparable forms and the fit profile are
// all drawn from that one list. The order of the phrases is also the order in which their terms
// are added to a score.
ScoringEvidence scoringEvidence(const EbayCategoryCandidateCoordinator::CandidateScoringRequest& request)
{
    const ItemRunSuggestions& s = request.suggestions;
    std::vector<std::string> phrases = {s.itemName,
                                        s.ebaySearchTerm,
                                        s.ebayCatalogSearchTerm,
                                        s.ebayTitleSuggestion,
                                        s.notes,
                                        s.identifierType,
                                        s.identifierValue,
                                        s.upc,
                                        request.marketSnapshot.query};
    std::string instructions = text::trimmed(request.additionalContextInstructions);
    // Long instructions are cut by whole graphemes, so the cut cannot fall inside a multi-byte
    // character.
    if (text::graphemeCount(instructions) > scoringInstructionsCut) {
        instructions = text::graphemePrefix(instructions, scoringInstructionsCut);
    }
    phrases.push_back(std::move(instructions));
    for (auto& phrase : scoringFieldEvidencePhrases(request.knownFieldValuesByFieldName))
        phrases.push_back(std::move(phrase));
    for (const auto& phrase : scoringFieldEvidencePhrases(request.marketSnapshot.catalogFieldValuesByFieldName)) {
        std::string trimmed = text::trimmed(phrase);
        if (!trimmed.empty()) phrases.push_back(std::move(trimmed));
    }
    phrases = EbayCategoryCandidateCoordinator::deduplicatedStringsPreservingOrder(phrases);

    ScoringEvidence evidence;
    for (const auto& phrase : phrases) {
        // Moves over only the tokens not yet present, so a word used in several phrases counts
        // once in the evidence size.
        evidence.tokens.merge(normalizedTokens(phrase));
        std::string form = normalizedComparableString(phrase);
        // An empty form must be left out: a search for an empty string succeeds in every path and
        // would give each of them the full phrase bonus.
        if (!form.empty()) evidence.phraseForms.push_back(std::move(form));
    }
    evidence.profile = ItemEvidenceProfile(phrases);
    evidence.hasFitSignal = EbayCategoryCandidateCoordinator::detail::hasAnyFitSignal(evidence.profile);

    std::vector<std::string> preferred;
    for (auto& path :
         EbayCategoryCandidateCoordinator::deduplicatedStringsPreservingOrder(request.preferredCategoryPaths)) {
        // The public check comes before a place is taken, so a non-public path does not use up one
        // of the twelve.
        if (preferred.size() < scoringPreferredPathCount && isPublicCategoryPath(path))
            preferred.push_back(std::move(path));
    }
    for (std::size_t rank = 0; rank < preferred.size(); ++rank) {
        // Weights fall by 0.1 per rank: the first path gets 1.4, the sixth 0.9 and the twelfth
        // 0.3. They stay above zero, which lets the index use 0.0 for "no weight".
        evidence.preferredWeights.emplace(preferred[rank], std::max(1.4 - 0.1 * static_cast<double>(rank), 0.15));
    }
    return evidence;
}

// A kept candidate while sorting; `order` breaks the last ties by text.
struct ScoringCandidateSlot {
    // Index into both the entries and the paths of the prepared index; the path and its text rank
    // are looked up through it.
    std::size_t entry = 0;
    // Its path stays empty until the ranking is cut, so no text is copied for entries that drop
    // out.
    ScoredCategoryCandidate candidate;
};

// Higher score first, then more shared tokens, more shared leaf tokens and the deeper path. When
// this is false both ways round the two are tied, and the caller must decide by text.
bool scoringRanksAbove(const ScoredCategoryCandidate& first, const ScoredCategoryCandidate& second)
{
    if (first.score != second.score) return first.score > second.score;
    if (first.overlap != second.overlap) return first.overlap > second.overlap;
    if (first.leafOverlap != second.leafOverlap) return first.leafOverlap > second.leafOverlap;
    return first.segmentCount > second.segmentCount;
}

// Fills a short list up to the minimum (preferred paths first, unchanged, then
// the list's own paths) and cuts it to the maximum.
template <class ListPublic, class ListSegments>
std::vector<ScoredCategoryCandidate> filledAndCut(
    std::vector<ScoredCategoryCandidate> candidates,
    const EbayCategoryCandidateCoordinator::CandidateScoringRequest& request, const std::vector<std::string>& listPaths,
    ListPublic&& listPathIsPublic, ListSegments&& listPathSegments)
{
    // Negative limits are raised before the cast, which would otherwise make them huge. The
    // maximum is at least 1, so a non-empty list is never cut to nothing.
    const std::size_t minimum = static_cast<std::size_t>(std::max(request.minimumCandidateCount, 0));
    const std::size_t maximum = static_cast<std::size_t>(std::max(request.maximumCandidateCount, 1));
    if (candidates.size() < minimum) {
        // Holds the paths already in the result. An insert that reports an existing path keeps
        // that path from being added twice.
        std::set<std::string> listed;
        for (const auto& candidate : candidates) listed.insert(candidate.path);
        for (const auto& path : request.preferredCategoryPaths) {
            if (candidates.size() >= minimum) break;
            if (isPublicCategoryPath(path) && listed.insert(path).second) {
                // Filled paths carry a score of 0.0 and no overlaps, even when they were scored
                // and rejected earlier. They go behind the ranked candidates in the order given
                // and are not sorted in. All preferred paths of the request may serve here, not
                // only the twelve that carry a weight.
                candidates.push_back({path, 0.0, 0, 0, scoringSegmentCount(path)});
            }
        }
        for (std::size_t index = 0; index < listPaths.size() && candidates.size() < minimum; ++index) {
            if (listPathIsPublic(index) && listed.insert(listPaths[index]).second) {
                candidates.push_back({listPaths[index], 0.0, 0, 0, listPathSegments(index)});
            }
        }
    }
    // The maximum wins over the minimum: with a minimum of 20 and a maximum of 5 the result has at
    // most 5 paths.
    if (candidates.size() > maximum) candidates.resize(maximum);
    return candidates;
}

} // namespace

// ---------------------------------------------------------------------------
// The prepared index

struct EbayCategoryCandidateIndex::Data {
    // Everything scoring needs to know of one path. The two token ranges are half-open, and both
    // are empty when the entry is not scorable.
    struct Entry {
        // Kept apart from `scorable` because a public path without tokens is never scored but may
        // still fill a short list.
        bool isPublic = false;
        /// Public with a non-empty token set.
        bool scorable = false;
        int segmentCount = 0;
        std::uint32_t tokenBegin = 0, tokenEnd = 0; ///< the path's tokens in `tokenNumbers`, ascending
        std::uint32_t leafBegin = 0, leafEnd = 0;   ///< the leaf's tokens, ascending
        EbayCategoryCandidateCoordinator::detail::CategoryFitFeatures fit;
        ScoringBytePairSet pairs;
        /// Position in text order (localized ignoring case, then exact, then list order).
        std::uint32_t textRank = 0;
    };

    // In the caller's order, with repeats kept. `entries` and `comparablePaths` run parallel to
    // it, so one index serves all three.
    std::vector<std::string> paths;
    // Filled only by forCategories, as is `pathByCategoryID`; an index built from bare paths
    // leaves both empty.
    std::vector<EbayCategoryOption> cleanedOptions;
    std::map<std::string, std::string> pathByCategoryID;
    std::vector<Entry> entries;
    // An empty string for entries that are not scorable.
    std::vector<std::string> comparablePaths;
    // One flat array for all entries, each of which owns two ranges in it: first its path tokens,
    // then its leaf tokens.
    std::vector<std::uint32_t> tokenNumbers;
    /// Token texts numbered in ascending text order, so ascending numbers walk
    /// tokens in the order of a std::set.
    std::unordered_map<std::string, std::uint32_t> tokenNumberByText;
    // Length of each token in graphemes, by token number. Its size is also the number of known
    // tokens, by which the per-request tables are sized.
    std::vector<std::uint32_t> tokenCharacters;
    // A list of positions, since the same path may stand in `paths` more than once and each copy
    // must get its preferred weight.
    std::unordered_map<std::string, std::vector<std::uint32_t>> entriesByPath;
};

// Works in two passes. The first collects every token, because numbers in text order can be given
// only once the whole vocabulary is known; the second writes each entry's tokens as numbers. The
// text ranks come last and depend on neither.
EbayCategoryCandidateIndex::EbayCategoryCandidateIndex(std::vector<std::string> paths)
{
    auto data = std::make_shared<Data>();
    data->paths = std::move(paths);
    const std::size_t count = data->paths.size();
    data->entries.resize(count);
    data->comparablePaths.resize(count);

    std::vector<std::set<std::string>> pathTokens(count);
    std::vector<std::set<std::string>> leafTokens(count);
    std::set<std::string> vocabulary;
    for (std::size_t index = 0; index < count; ++index) {
        const std::string& path = data->paths[index];
        Data::Entry& entry = data->entries[index];
        const std::vector<std::string> segments = text::split(path, scoringSegmentSeparator);
        entry.segmentCount = static_cast<int>(segments.size());
        entry.isPublic = isPublicCategoryPath(path);
        data->entriesByPath[path].push_back(static_cast<std::uint32_t>(index));
        // The segment count is set before this point because it belongs to every entry. The rest
        // is needed only for scoring, so a non-public path keeps empty tokens and stays
        // unscorable.
        if (!entry.isPublic) continue;
        pathTokens[index] = normalizedTokens(path);
        if (pathTokens[index].empty()) continue;
        entry.scorable = true;
        leafTokens[index] = normalizedTokens(segments.back());
        data->comparablePaths[index] = normalizedComparableString(path);
        entry.fit = EbayCategoryCandidateCoordinator::detail::categoryFitFeatures(data->comparablePaths[index],
                                                                                  pathTokens[index], leafTokens[index]);
        entry.pairs = ScoringBytePairSet::of(data->comparablePaths[index]);
        vocabulary.insert(pathTokens[index].begin(), pathTokens[index].end());
        // Leaf tokens are added in their own right, so the look-up in the second pass finds them
        // even if tokenizing the leaf alone gives a token the whole path does not have.
        vocabulary.insert(leafTokens[index].begin(), leafTokens[index].end());
    }

    data->tokenNumberByText.reserve(vocabulary.size());
    data->tokenCharacters.reserve(vocabulary.size());
    for (const std::string& token : vocabulary) {
        // The size before the push is the next free number. As the vocabulary is walked in
        // ascending order, "case", "phone" and "red" become 0, 1 and 2.
        data->tokenNumberByText.emplace(token, static_cast<std::uint32_t>(data->tokenCharacters.size()));
        data->tokenCharacters.push_back(static_cast<std::uint32_t>(text::graphemeCount(token)));
    }
    for (std::size_t index = 0; index < count; ++index) {
        Data::Entry& entry = data->entries[index];
        const auto append = [&](const std::set<std::string>& tokens, std::uint32_t& begin, std::uint32_t& end) {
            begin = static_cast<std::uint32_t>(data->tokenNumbers.size());
            // The look-up cannot fail, since every token of both sets went into the vocabulary.
            // The set is walked in ascending order, so the numbers of each range ascend too.
            for (const auto& token : tokens) data->tokenNumbers.push_back(data->tokenNumberByText.at(token));
            end = static_cast<std::uint32_t>(data->tokenNumbers.size());
        };
        append(pathTokens[index], entry.tokenBegin, entry.tokenEnd);
        append(leafTokens[index], entry.leafBegin, entry.leafEnd);
    }

    std::vector<std::size_t> order = text::localizedCaseInsensitiveOrder(data->paths);
    // Goes through the order in runs of paths that are equal ignoring case and sorts each run by
    // exact text. "Toys" and "toys" form one run, in which "Toys" comes first. The sort is stable,
    // so identical paths stay in list order, just as the stable sort of the plain reading leaves
    // them.
    for (std::size_t start = 0; start < order.size();) {
        std::size_t end = start + 1;
        while (end < order.size() &&
               text::localizedCaseInsensitiveCompare(data->paths[order[start]], data->paths[order[end]]) == 0) {
            ++end;
        }
        std::stable_sort(
            order.begin() + static_cast<std::ptrdiff_t>(start), order.begin() + static_cast<std::ptrdiff_t>(end),
            [&](std::size_t first, std::size_t second) { return data->paths[first] < data->paths[second]; });
        start = end;
    }
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        // Turns the order round, from position to entry into entry to position. With an order of
        // 2, 0, 1, entry 2 gets rank 0, entry 0 rank 1 and entry 1 rank 2. No two entries share a
        // rank.
        data->entries[order[rank]].textRank = static_cast<std::uint32_t>(rank);
    }
    data_ = std::move(data);
}

// Builds the index over the cleaned options' paths, then adds the options themselves and the table
// from category ID to path that the market signals use.
EbayCategoryCandidateIndex EbayCategoryCandidateIndex::forCategories(const std::vector<EbayCategoryOption>& categories)
{
    std::vector<EbayCategoryOption> cleaned = EbayCategoryCandidateCoordinator::normalizedCategoryOptions(categories);
    std::vector<std::string> paths;
    paths.reserve(cleaned.size());
    for (const auto& option : cleaned) paths.push_back(option.categoryPath);
    EbayCategoryCandidateIndex index(std::move(paths));
    // The data was created as a non-const object and is held only by this local index, so it may
    // still be written here. Once the index is returned it must be treated as fixed, because
    // copies and threads share it.
    auto data = std::const_pointer_cast<Data>(index.data_);
    for (const auto& option : cleaned) {
        if (!option.categoryID.empty() && !option.categoryPath.empty()) {
            // When an ID occurs twice, the later option's path replaces the earlier one.
            data->pathByCategoryID[option.categoryID] = option.categoryPath;
        }
    }
    // Moved only after the loop above has read the options.
    data->cleanedOptions = std::move(cleaned);
    return index;
}

// Returns a ready index when an equal list was used lately, and builds one otherwise. The most
// recently used list stands at the front and the last one is dropped. Callers share ownership, so
// an index dropped from the cache lives on while someone still holds it.
std::shared_ptr<const EbayCategoryCandidateIndex> EbayCategoryCandidateIndex::shared(
    const std::vector<EbayCategoryOption>& categories)
{
    constexpr std::size_t keptIndexes = 4;
    struct Cache {
        std::mutex mutex;
        std::list<std::pair<std::vector<EbayCategoryOption>, std::shared_ptr<const EbayCategoryCandidateIndex>>> recent;
    };
    static Cache cache;
    {
        // The inner block ends the lock before the build, so a slow build does not hold up
        // look-ups of other lists.
        const std::lock_guard lock(cache.mutex);
        for (auto it = cache.recent.begin(); it != cache.recent.end(); ++it) {
            // Compares the full contents, so a changed option leads to a new index rather than a
            // stale hit.
            if (it->first == categories) {
                // Relinks the node at the front without copying the list or the index.
                cache.recent.splice(cache.recent.begin(), cache.recent, it);
                return cache.recent.front().second;
            }
        }
    }
    // Built outside the lock: two threads may both build a new list once; either result is equal.
    auto index = std::make_shared<const EbayCategoryCandidateIndex>(forCategories(categories));
    const std::lock_guard lock(cache.mutex);
    // The list is copied as the key, so the caller may change or destroy its own afterwards.
    cache.recent.emplace_front(categories, index);
    if (cache.recent.size() > keptIndexes) cache.recent.pop_back();
    return index;
}

// The reference points into the shared data and is valid only while some copy of the index keeps
// that data alive.
const std::vector<std::string>& EbayCategoryCandidateIndex::paths() const { return data_->paths; }

const std::vector<EbayCategoryOption>& EbayCategoryCandidateIndex::cleanedCategoryOptions() const
{
    return data_->cleanedOptions;
}

namespace EbayCategoryCandidateCoordinator {

// ---------------------------------------------------------------------------
// Scoring

std::vector<ScoredCategoryCandidate> scoredCategoryCandidates(const std::vector<std::string>& categoryPaths,
                                                              const CandidateScoringRequest& request)
{
    // The plain reading works out tokens and forms anew for each path. Any change to the terms or
    // their order here must be made in scoredIndexEntry as well, or the two readings drift apart.
    const ScoringEvidence evidence = scoringEvidence(request);
    std::vector<ScoredCategoryCandidate> kept;
    for (const std::string& path : categoryPaths) {
        if (!isPublicCategoryPath(path)) continue;
        const std::set<std::string> pathTokens = normalizedTokens(path);
        if (pathTokens.empty()) continue;
        const std::vector<std::string> segments = text::split(path, scoringSegmentSeparator);
        const std::set<std::string> leafTokens = normalizedTokens(segments.back());
        const std::string np = normalizedComparableString(path);
        const int segmentCount = static_cast<int>(segments.size());

        std::vector<std::string> sharedLeaf;
        int overlap = 0;
        // The evidence is walked in ascending text order, so `sharedLeaf` comes out in the order
        // in which the index walks its leaf tokens.
        for (const auto& token : evidence.tokens) {
            if (pathTokens.contains(token)) ++overlap;
            if (leafTokens.contains(token)) sharedLeaf.push_back(token);
        }
        const int leafOverlap = static_cast<int>(sharedLeaf.size());

        CandidateScoreAccumulator score;
        score.overlapTerms(evidence.tokens.size(), pathTokens.size(), leafTokens.size(), overlap, leafOverlap);
        for (const auto& token : sharedLeaf) score.sharedLeafToken(text::graphemeCount(token));
        for (const std::string& form : evidence.phraseForms) {
            const std::vector<std::string> wordList = text::split(form, " ");
            // Repeated words count once, both above and below the division: "red red case" has two
            // words.
            const std::set<std::string> words(wordList.begin(), wordList.end());
            const std::size_t inPath = static_cast<std::size_t>(std::count_if(
                words.begin(), words.end(), [&](const std::string& word) { return pathTokens.contains(word); }));
            score.phrase(text::contains(np, form), inPath, words.size());
        }
        score.depth(segmentCount);
        if (const auto weight = evidence.preferredWeights.find(path); weight != evidence.preferredWeights.end()) {
            score.preferred(weight->second);
        }
        // Computed here even without a fit signal, while the indexed reading then adds 0.0. The
        // readings agree only as long as the adjustment is zero for an item without a signal.
        score.fit(categoryFitAdjustment(path, pathTokens, leafTokens, evidence.profile));
        if (score.score() > 0) kept.push_back({path, score.score(), overlap, leafOverlap, segmentCount});
    }

    // Ties left by score, overlaps and depth are settled by text ignoring case, then by exact
    // text. Only identical paths remain equal, and the stable sort keeps those in list order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const ScoredCategoryCandidate& first, const ScoredCategoryCandidate& second) {
                         if (scoringRanksAbove(first, second)) return true;
                         if (scoringRanksAbove(second, first)) return false;
                         const int byText = text::localizedCaseInsensitiveCompare(first.path, second.path);
                         if (byText != 0) return byText < 0;
                         return first.path < second.path;
                     });
    return filledAndCut(
        std::move(kept), request, categoryPaths,
        [&](std::size_t index) { return isPublicCategoryPath(categoryPaths[index]); },
        [&](std::size_t index) { return scoringSegmentCount(categoryPaths[index]); });
}

namespace {

using ScoringIndexData = EbayCategoryCandidateIndex::Data;

/// The request's evidence by the index's token numbers, so that an entry is
/// scored without reading text: per token whether it is evidence and which
/// phrases hold it as a word, each phrase's words and byte pairs, and each
/// entry's preferred weight.
struct IndexedScoringEvidence {
    // Slots are numbered from zero, so zero cannot stand for "none".
    static constexpr std::uint32_t noPhrases = UINT32_MAX;
    // One 0 or 1 per token number, so that it can be added straight to an overlap count.
    std::vector<std::uint8_t> isEvidence;
    // Maps a token number to a list in `slotPhrases`. Most of the vocabulary can stay without a
    // list of its own, and only words that occur in a phrase get one.
    std::vector<std::uint32_t> phraseSlot;
    std::vector<std::vector<std::uint32_t>> slotPhrases;
    std::vector<std::size_t> phraseWordCounts;
    std::vector<ScoringBytePairSet> phrasePairs;
    /// Empty when no entry has a preferred weight.
    std::vector<double> weightOfEntry;
};

// For the phrases "red case" and "red", the list of "red" holds 0 and 1 and that of "case" holds
// 0. Needs `phraseSlot` to be sized and filled with `noPhrases` beforehand.
void indexEvidencePhrases(IndexedScoringEvidence& indexed, const ScoringIndexData& data,
                          const ScoringEvidence& evidence)
{
    for (std::size_t phrase = 0; phrase < evidence.phraseForms.size(); ++phrase) {
        const std::vector<std::string> wordList = text::split(evidence.phraseForms[phrase], " ");
        const std::set<std::string> words(wordList.begin(), wordList.end());
        // Counts words the index does not know as well, since the share of words found must be
        // taken of the whole phrase.
        indexed.phraseWordCounts.push_back(words.size());
        indexed.phrasePairs.push_back(ScoringBytePairSet::of(evidence.phraseForms[phrase]));
        // The words are distinct, so a phrase enters a word's list once and the count per path
        // cannot exceed the phrase's word count.
        for (const auto& word : words) {
            const auto found = data.tokenNumberByText.find(word);
            // A word that occurs in no scorable path cannot add to any entry's count.
            if (found == data.tokenNumberByText.end()) continue;
            std::uint32_t& slot = indexed.phraseSlot[found->second];
            if (slot == IndexedScoringEvidence::noPhrases) {
                slot = static_cast<std::uint32_t>(indexed.slotPhrases.size());
                indexed.slotPhrases.emplace_back();
            }
            indexed.slotPhrases[slot].push_back(static_cast<std::uint32_t>(phrase));
        }
    }
}

void indexPreferredWeights(IndexedScoringEvidence& indexed, const ScoringIndexData& data,
                           const ScoringEvidence& evidence)
{
    std::vector<double> preferredWeight;
    std::vector<std::uint32_t> weightedEntries;
    for (const auto& [path, weight] : evidence.preferredWeights) {
        // A preferred path that is not in the index has no entry to weight; it can still enter the
        // result when a short list is filled.
        if (const auto found = data.entriesByPath.find(path); found != data.entriesByPath.end()) {
            for (std::uint32_t entry : found->second) {
                weightedEntries.push_back(entry);
                preferredWeight.push_back(weight);
            }
        }
    }
    // Leaving the table empty spares its allocation when no entry would use it.
    if (weightedEntries.empty()) return;
    indexed.weightOfEntry.assign(data.entries.size(), 0.0);
    for (std::size_t index = 0; index < weightedEntries.size(); ++index) {
        indexed.weightOfEntry[weightedEntries[index]] = preferredWeight[index];
    }
}

IndexedScoringEvidence indexedScoringEvidence(const ScoringIndexData& data, const ScoringEvidence& evidence)
{
    IndexedScoringEvidence indexed;
    indexed.isEvidence.assign(data.tokenCharacters.size(), 0);
    indexed.phraseSlot.assign(data.tokenCharacters.size(), IndexedScoringEvidence::noPhrases);
    for (const auto& token : evidence.tokens) {
        // Evidence tokens unknown to the index match nothing, but they still count in the evidence
        // size by which the overlap is divided.
        if (const auto found = data.tokenNumberByText.find(token); found != data.tokenNumberByText.end()) {
            indexed.isEvidence[found->second] = 1;
        }
    }
    indexEvidencePhrases(indexed, data, evidence);
    indexPreferredWeights(indexed, data, evidence);
    return indexed;
}

/// One entry's score, as the plain reading scores its path; none at zero or
/// below. `wordsInPath` is the caller's, one count per phrase, reused.
std::optional<ScoringCandidateSlot> scoredIndexEntry(const ScoringIndexData& data,
                                                     const IndexedScoringEvidence& indexed,
                                                     const ScoringEvidence& evidence, std::size_t index,
                                                     std::vector<std::uint32_t>& wordsInPath)
{
    const ScoringIndexData::Entry& entry = data.entries[index];
    int overlap = 0;
    // The buffer still holds the counts of the previous entry.
    std::fill(wordsInPath.begin(), wordsInPath.end(), 0);
    for (std::uint32_t at = entry.tokenBegin; at < entry.tokenEnd; ++at) {
        const std::uint32_t token = data.tokenNumbers[at];
        overlap += indexed.isEvidence[token];
        if (const std::uint32_t slot = indexed.phraseSlot[token]; slot != IndexedScoringEvidence::noPhrases) {
            // One walk over the path's tokens counts the words found for all phrases at once,
            // instead of searching the path again for each phrase.
            for (std::uint32_t phrase : indexed.slotPhrases[slot]) ++wordsInPath[phrase];
        }
    }
    int leafOverlap = 0;
    for (std::uint32_t at = entry.leafBegin; at < entry.leafEnd; ++at)
        leafOverlap += indexed.isEvidence[data.tokenNumbers[at]];

    CandidateScoreAccumulator score;
    score.overlapTerms(evidence.tokens.size(), entry.tokenEnd - entry.tokenBegin, entry.leafEnd - entry.leafBegin,
                       overlap, leafOverlap);
    // A second walk over the leaf, because the overlap terms need the complete count and must be
    // added before the first leaf token. Ascending numbers give the same order of additions as the
    // plain reading.
    for (std::uint32_t at = entry.leafBegin; at < entry.leafEnd; ++at) {
        const std::uint32_t token = data.tokenNumbers[at];
        if (indexed.isEvidence[token]) score.sharedLeafToken(data.tokenCharacters[token]);
    }
    const std::string& np = data.comparablePaths[index];
    for (std::size_t phrase = 0; phrase < evidence.phraseForms.size(); ++phrase) {
        // The pair test is a few word operations and runs first; the text is searched only when it
        // passes.
        const bool contained = entry.pairs.contains(indexed.phrasePairs[phrase]) &&
                               np.find(evidence.phraseForms[phrase]) != std::string::npos;
        score.phrase(contained, wordsInPath[phrase], indexed.phraseWordCounts[phrase]);
    }
    score.depth(entry.segmentCount);
    // 0.0 marks an entry without a preferred weight, as real weights are above zero.
    if (!indexed.weightOfEntry.empty() && indexed.weightOfEntry[index] != 0.0) {
        score.preferred(indexed.weightOfEntry[index]);
    }
    score.fit(evidence.hasFitSignal ? detail::categoryFitAdjustment(entry.fit, evidence.profile) : 0.0);
    if (score.score() <= 0) return std::nullopt;
    return ScoringCandidateSlot{index, {std::string(), score.score(), overlap, leafOverlap, entry.segmentCount}};
}

/// The kept entries in rank order with their paths; when the cut follows,
/// only the best `maximum` are sorted (the order is total, so this equals a
/// full sort).
std::vector<ScoredCategoryCandidate> rankedIndexCandidates(const ScoringIndexData& data,
                                                           std::vector<ScoringCandidateSlot> kept,
                                                           const CandidateScoringRequest& request)
{
    // Text ranks are unique, so no two entries tie and sorts that are not stable still give one
    // fixed result.
    const auto ranksAbove = [&](const ScoringCandidateSlot& first, const ScoringCandidateSlot& second) {
        if (scoringRanksAbove(first.candidate, second.candidate)) return true;
        if (scoringRanksAbove(second.candidate, first.candidate)) return false;
        return data.entries[first.entry].textRank < data.entries[second.entry].textRank;
    };
    const std::size_t minimum = static_cast<std::size_t>(std::max(request.minimumCandidateCount, 0));
    const std::size_t maximum = static_cast<std::size_t>(std::max(request.maximumCandidateCount, 1));
    // A list below the minimum is kept and sorted whole, because filling appends to it before the
    // cut. With a minimum of 5, a maximum of 3 and 4 kept entries, all 4 are sorted, one path may
    // be added and the result is then cut to 3.
    if (kept.size() >= minimum && kept.size() > maximum) {
        std::partial_sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(maximum), kept.end(), ranksAbove);
        kept.resize(maximum);
    } else {
        std::sort(kept.begin(), kept.end(), ranksAbove);
    }
    std::vector<ScoredCategoryCandidate> candidates;
    candidates.reserve(kept.size());
    for (auto& slot : kept) {
        slot.candidate.path = data.paths[slot.entry];
        candidates.push_back(std::move(slot.candidate));
    }
    return candidates;
}

} // namespace

std::vector<ScoredCategoryCandidate> scoredCategoryCandidates(const EbayCategoryCandidateIndex& categories,
                                                              const CandidateScoringRequest& request)
{
    const ScoringIndexData& data = categories.data();
    const ScoringEvidence evidence = scoringEvidence(request);
    const IndexedScoringEvidence indexed = indexedScoringEvidence(data, evidence);

    std::vector<ScoringCandidateSlot> kept;
    // Allocated once and reused for every entry, with one count per phrase.
    std::vector<std::uint32_t> wordsInPath(evidence.phraseForms.size(), 0);
    for (std::size_t index = 0; index < data.entries.size(); ++index) {
        if (!data.entries[index].scorable) continue;
        if (auto slot = scoredIndexEntry(data, indexed, evidence, index, wordsInPath)) kept.push_back(std::move(*slot));
    }
    // The same fill and cut as in the plain reading, with the public flag and segment count read
    // from the entries instead of worked out again.
    return filledAndCut(
        rankedIndexCandidates(data, std::move(kept), request), request, data.paths,
        [&](std::size_t index) { return data.entries[index].isPublic; },
        [&](std::size_t index) { return data.entries[index].segmentCount; });
}

// Drops the scores and keeps the order, so filled paths at the end cannot be told from scored
// ones.
std::vector<std::string> rankedCategoryCandidates(const EbayCategoryCandidateIndex& categories,
                                                  const CandidateScoringRequest& request)
{
    std::vector<std::string> paths;
    for (auto& candidate : scoredCategoryCandidates(categories, request)) paths.push_back(std::move(candidate.path));
    return paths;
}

std::vector<std::string> rankedCategoryCandidates(const std::vector<std::string>& categoryPaths,
                                                  const CandidateScoringRequest& request)
{
    std::vector<std::string> paths;
    for (auto& candidate : scoredCategoryCandidates(categoryPaths, request)) paths.push_back(std::move(candidate.path));
    return paths;
}

// ---------------------------------------------------------------------------
// Market category signals

namespace {

// Shared by both overloads below; they differ only in where the table from ID to path comes from.
std::vector<WeightedCategorySignal> weightedSignalsFromTable(const std::vector<EbayCategoryEvidence>& evidence,
                                                             const std::map<std::string, std::string>& pathByID)
{
    std::vector<WeightedCategorySignal> signals;
    for (const auto& entry : evidence) {
        std::string id = text::trimmed(entry.categoryID);
        const auto found = pathByID.find(id);
        // Evidence for an ID without a known path is left out, so the result may be shorter than
        // the evidence or empty.
        if (found == pathByID.end() || found->second.empty()) continue;
        signals.push_back(
            {std::move(id), found->second, entry.epidListings, entry.keywordListings, entry.weightedScore});
    }
    // Higher weighted score first, then more listings of the first and of the second kind, then
    // the path ignoring case, the exact path and the ID. Entries equal in all of these keep their
    // evidence order.
    std::stable_sort(
        signals.begin(), signals.end(), [](const WeightedCategorySignal& first, const WeightedCategorySignal& second) {
            if (first.weightedScore != second.weightedScore) return first.weightedScore > second.weightedScore;
            if (first.epidListings != second.epidListings) return first.epidListings > second.epidListings;
            if (first.keywordListings != second.keywordListings) return first.keywordListings > second.keywordListings;
            const int byText = text::localizedCaseInsensitiveCompare(first.categoryPath, second.categoryPath);
            if (byText != 0) return byText < 0;
            if (first.categoryPath != second.categoryPath) return first.categoryPath < second.categoryPath;
            return first.categoryID < second.categoryID;
        });
    return signals;
}

} // namespace

std::vector<WeightedCategorySignal> weightedCategorySignals(const std::vector<EbayCategoryEvidence>& evidence,
                                                            const std::vector<EbayCategoryOption>& categories)
{
    if (evidence.empty()) return {};
    std::map<std::string, std::string> pathByID;
    for (const auto& option : categories) {
        std::string id = text::trimmed(option.categoryID);
        std::string path = text::trimmed(option.categoryPath);
        if (id.empty() || path.empty()) continue;
        // The last option with an ID decides its path. IDs are trimmed here and in the evidence,
        // so surrounding spaces do not prevent a match.
        pathByID[std::move(id)] = std::move(path);
    }
    return weightedSignalsFromTable(evidence, pathByID);
}

// Reads the table prepared by forCategories, so an index built directly from paths yields no
// signals.
std::vector<WeightedCategorySignal> weightedCategorySignals(const std::vector<EbayCategoryEvidence>& evidence,
                                                            const EbayCategoryCandidateIndex& categories)
{
    if (evidence.empty()) return {};
    return weightedSignalsFromTable(evidence, categories.data().pathByCategoryID);
}

} // namespace EbayCategoryCandidateCoordinator
} // namespace quendral
