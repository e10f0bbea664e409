#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySuggestionCoordinator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Text.h"

namespace quendral::DraftCategorySuggestionCoordinator {
namespace {

constexpr std::array<std::string_view, 11> suggestionStopWords = {"and",  "the",  "for",     "with", "from", "this",
                                                                  "that", "item", "listing", "used", "new"};

/// What the suggestions read of a list, built once per list.
struct SuggestionListKeys {
    /// Trimmed, lower-cased id to the first entry's position.
    std::map<std::string, std::size_t> positionByID;
    /// The squeezed key of every entry's path, in list order.
    std::vector<std::string> pathKeys;
    /// Each entry's place in the localized, case-insensitive order of the
    /// paths (equal paths in list order), so a sort by path collates nothing.
    std::vector<std::size_t> pathOrderRank;
};

SuggestionListKeys suggestionListKeys(const std::vector<EbayCategoryOption>& categories)
{
    SuggestionListKeys keys;
    keys.pathKeys.reserve(categories.size());
    for (std::size_t position = 0; position < categories.size(); ++position) {
        const std::string id = text::lowercased(text::trimmed(categories[position].categoryID));
        if (!id.empty()) keys.positionByID.emplace(id, position);
        keys.pathKeys.push_back(normalizedFieldKey(categories[position].categoryPath));
    }
    std::vector<std::string> paths;
    paths.reserve(categories.size());
    for (const auto& category : categories) paths.push_back(category.categoryPath);
    keys.pathOrderRank.resize(categories.size());
    const auto order = text::localizedCaseInsensitiveOrder(paths);
    for (std::size_t rank = 0; rank < order.size(); ++rank) keys.pathOrderRank[order[rank]] = rank;
    return keys;
}

bool suggestionIsDigit(char c) { return c >= '0' && c <= '9'; }

/// Sign, digits with an optional decimal point, optional exponent; nothing else.
bool suggestionIsPlainDecimalNumber(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && suggestionIsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && suggestionIsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && suggestionIsDigit(text[i])) ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    return i == text.size();
}

double suggestionEvidenceScore(std::string_view text)
{
    if (!suggestionIsPlainDecimalNumber(text)) return 0.0;
    // from_chars takes no leading "+"; its reading is the C locale's.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return 0.0;
    return value;
}

/// The admission rule shared by every phase.
class SuggestionCollector {
public:
    SuggestionCollector(const ListingEditorSnapshot& snapshot, int limit)
        : currentID_(text::lowercased(text::trimmed(snapshot.categoryID))),
          currentPath_(text::lowercased(text::trimmed(snapshot.categoryPath))),
          limit_(static_cast<std::size_t>(limit))
    {
    }

    bool isFull() const { return result_.size() >= limit_; }

    void offer(const EbayCategoryOption& candidate)
    {
        if (isFull()) return;
        const std::string path = text::lowercased(text::trimmed(candidate.categoryPath));
        if (path.empty()) return;
        const std::string id = text::lowercased(text::trimmed(candidate.categoryID));
        if (!currentID_.empty() && id == currentID_) return;
        if (!currentPath_.empty() && path == currentPath_) return;
        if (!taken_.insert(id.empty() ? path : id).second) return;
        result_.push_back(candidate);
    }

    std::vector<EbayCategoryOption> take() { return std::move(result_); }

private:
    std::string currentID_;
    std::string currentPath_;
    std::size_t limit_;
    std::set<std::string> taken_;
    std::vector<EbayCategoryOption> result_;
};

} // namespace

std::string normalizedFieldKey(std::string_view text) { return normalizedListingFieldKey(text); }

std::vector<std::string> suggestionTokens(std::string_view text)
{
    std::vector<std::string> pieces(1);
    for (const char32_t c : text::codePoints(text::lowercased(text))) {
        if (text::isAlphanumeric(c)) {
            pieces.back() += text::fromCodePoint(c);
        } else {
            pieces.emplace_back();
        }
    }
    std::vector<std::string> tokens;
    std::set<std::string> seen;
    for (const auto& raw : pieces) {
        const std::string piece = text::trimmed(raw);
        if (text::graphemeCount(piece) < 3) continue;
        if (std::find(suggestionStopWords.begin(), suggestionStopWords.end(), piece) != suggestionStopWords.end())
            continue;
        std::string key = normalizedFieldKey(piece);
        if (key.empty() || !seen.insert(key).second) continue;
        tokens.push_back(std::move(key));
    }
    return tokens;
}

std::vector<CategoryEvidenceEntry> parsedEvidenceSummary(std::string_view summary)
{
    std::vector<CategoryEvidenceEntry> entries;
    const std::string trimmedSummary = text::trimmed(summary);
    if (trimmedSummary.empty()) return entries;
    for (const auto& rawPiece : text::split(trimmedSummary, "|")) {
        const std::string piece = text::trimmed(rawPiece);
        if (piece.empty()) continue;
        const std::size_t colon = piece.find(':');
        if (colon == std::string::npos) continue;
        std::string id = text::trimmed(std::string_view(piece).substr(0, colon));
        if (id.empty()) continue;
        entries.push_back(
            {std::move(id), suggestionEvidenceScore(text::trimmed(std::string_view(piece).substr(colon + 1)))});
    }
    return entries;
}

std::vector<EbayCategoryOption> suggestedCategoryOptions(const SuggestionRequest& request)
{
    const auto& categories = categoryListOrEmpty(request.allCategories);
    if (request.limit < 1 || categories.empty()) return {};
    const auto keys = preparedForCategoryList<SuggestionListKeys>(request.allCategories, suggestionListKeys);
    SuggestionCollector collector(request.currentSnapshot, request.limit);

    auto evidence = parsedEvidenceSummary(request.runResult.ebayCategoryEvidenceSummary);
    std::stable_sort(evidence.begin(), evidence.end(), [](const auto& a, const auto& b) {
        if (a.score != b.score) return a.score > b.score;
        return text::localizedCaseInsensitiveCompare(a.categoryID, b.categoryID) < 0;
    });
    for (const auto& entry : evidence) {
        const auto found = keys->positionByID.find(text::lowercased(entry.categoryID));
        if (found != keys->positionByID.end()) collector.offer(categories[found->second]);
        if (collector.isFull()) return collector.take();
    }

    const std::string itemText = text::join({request.currentSnapshot.title, request.identifiedItem,
                                             request.runResult.ebaySearchTermSuggestion,
                                             request.runResult.ebayTitleSuggestion},
                                            " ");
    const auto words = suggestionTokens(itemText);
    if (!words.empty()) {
        std::vector<int> weights;
        for (const auto& word : words) weights.push_back(std::clamp(static_cast<int>(text::graphemeCount(word)), 1, 8));
        std::vector<std::pair<std::size_t, int>> scored;
        for (std::size_t position = 0; position < categories.size(); ++position) {
            const std::string& key = keys->pathKeys[position];
            if (key.empty()) continue;
            int score = 0;
            for (std::size_t w = 0; w < words.size(); ++w) {
                if (key.find(words[w]) != std::string::npos) score += weights[w];
            }
            if (score > 0) scored.emplace_back(position, score);
        }
        std::stable_sort(scored.begin(), scored.end(), [&](const auto& a, const auto& b) {
            if (a.second != b.second) return a.second > b.second;
            return keys->pathOrderRank[a.first] < keys->pathOrderRank[b.first];
        });
        for (const auto& [position, score] : scored) {
            collector.offer(categories[position]);
            if (collector.isFull()) return collector.take();
        }
    }

    for (const auto& category : categories) {
        collector.offer(category);
        if (collector.isFull()) break;
    }
    return collector.take();
}

} // namespace quendral::DraftCategorySuggestionCoordinator
