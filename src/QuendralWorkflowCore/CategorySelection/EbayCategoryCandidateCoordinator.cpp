#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"

#include <array>
#include <map>
#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral::EbayCategoryCandidateCoordinator {

namespace {

constexpr std::array<std::string_view, 20> stopWords = {
    "a",  "an", "and", "or",   "the", "for",  "with", "of",   "to",    "in",
    "on", "by", "at",  "from", "new", "used", "lot",  "item", "items", "other",
};

constexpr std::array<std::string_view, 3> excludedCategoryPhrases = {
    "internal use only",
    "ebay use only",
    "test category for internal",
};

bool isStopWord(std::string_view word)
{
    for (std::string_view stop : stopWords) {
        if (word == stop) return true;
    }
    return false;
}

std::vector<std::string> comparableRuns(std::string_view text)
{
    return text::alphanumericRuns(text::lowercased(text));
}

} // namespace

std::string normalizedComparableString(std::string_view text) { return text::join(comparableRuns(text), " "); }

std::set<std::string> normalizedTokens(std::string_view text)
{
    std::set<std::string> tokens;
    for (const std::string& run : comparableRuns(text)) {
        const std::string word = text::trimmed(run);
        if (text::graphemeCount(word) < 2 || isStopWord(word)) continue;
        tokens.insert(word);
        const std::string singular = detail::singularizedToken(word);
        if (singular != word && text::graphemeCount(singular) >= 2 && !isStopWord(singular)) tokens.insert(singular);
    }
    return tokens;
}

namespace detail {

std::string singularizedToken(std::string_view token)
{
    const std::size_t length = text::graphemeCount(token);
    if (length < 4) return std::string(token);
    if (text::endsWith(token, "ies") && length >= 5) return std::string(token.substr(0, token.size() - 3)) + "y";
    for (std::string_view ending : {"sses", "shes", "ches", "xes", "zes"}) {
        if (text::endsWith(token, ending)) return std::string(token.substr(0, token.size() - 2));
    }
    if (!text::endsWith(token, "s") || text::endsWith(token, "ss")) return std::string(token);
    return std::string(token.substr(0, token.size() - 1));
}

} // namespace detail

std::vector<std::string> deduplicatedStringsPreservingOrder(const std::vector<std::string>& values)
{
    return text::deduplicatedTrimmedIgnoringCase(values);
}

std::vector<std::string> deduplicatedSortedStringsMatchingCase(const std::vector<std::string>& values)
{
    std::vector<std::string> kept;
    std::set<std::string> seen;
    for (const std::string& value : values) {
        std::string trimmed = text::trimmed(value);
        if (trimmed.empty() || !seen.insert(trimmed).second) continue;
        kept.push_back(std::move(trimmed));
    }
    text::sortLocalizedCaseInsensitive(kept);
    return kept;
}

bool isPublicCategoryPath(std::string_view path)
{
    const std::string comparable = normalizedComparableString(path);
    if (comparable.empty()) return false;
    for (std::string_view phrase : excludedCategoryPhrases) {
        if (comparable.find(phrase) != std::string::npos) return false;
    }
    return true;
}

std::vector<EbayCategoryOption> normalizedCategoryOptions(const std::vector<EbayCategoryOption>& options)
{
    std::map<std::string, EbayCategoryOption> byPath;
    for (const EbayCategoryOption& option : options) {
        std::string path = text::trimmed(option.categoryPath);
        if (path.empty() || !isPublicCategoryPath(path)) continue;
        std::string id = text::trimmed(option.categoryID);
        const auto it = byPath.find(path);
        if (it == byPath.end()) {
            byPath.emplace(path, EbayCategoryOption{std::move(id), path});
        } else if (it->second.categoryID.empty() && !id.empty()) {
            it->second.categoryID = std::move(id);
        }
    }
    std::vector<EbayCategoryOption> cleaned;
    cleaned.reserve(byPath.size());
    for (auto& entry : byPath) cleaned.push_back(std::move(entry.second));
    text::sortLocalizedCaseInsensitive(cleaned, [](const EbayCategoryOption& o) { return o.categoryPath; });
    return cleaned;
}

std::optional<EbayCategoryOption> categoryOption(std::string_view path, const std::vector<EbayCategoryOption>& options)
{
    for (const EbayCategoryOption& option : options) {
        if (option.categoryPath == path) return option;
    }
    for (const EbayCategoryOption& option : options) {
        if (text::equalsCaseInsensitive(option.categoryPath, path)) return option;
    }
    const std::string comparable = normalizedComparableString(path);
    if (comparable.empty()) return std::nullopt;
    for (const EbayCategoryOption& option : options) {
        if (normalizedComparableString(option.categoryPath) == comparable) return option;
    }
    return std::nullopt;
}

namespace {

/// Whether the path's last levels ("A \\ B \\ C": C, or B and C), in
/// comparable form, are `comparable`; the whole path is not one of them.
bool categoryPathEndsInLevels(std::string_view path, std::string_view comparable)
{
    std::vector<std::string> levels;
    std::string level;
    for (const char c : path) {
        if (c == '\\' || c == '>') {
            levels.push_back(std::exchange(level, {}));
        } else {
            level.push_back(c);
        }
    }
    levels.push_back(std::move(level));
    std::string ending;
    for (std::size_t count = 1; count < levels.size(); ++count) {
        const std::string form = normalizedComparableString(levels[levels.size() - count]);
        if (form.empty()) continue;
        ending = ending.empty() ? form : form + " " + ending;
        if (ending == comparable) return true;
    }
    return false;
}

} // namespace

std::optional<std::string> resolvedCategoryPath(std::string_view answer, const std::vector<std::string>& candidatePaths,
                                                const std::vector<std::string>& allCategoryPaths)
{
    const std::string trimmed = text::trimmed(answer);
    if (trimmed.empty()) return std::nullopt;
    for (const std::string& candidate : candidatePaths) {
        if (candidate == trimmed) return candidate;
    }
    for (const std::string& candidate : candidatePaths) {
        if (text::equalsCaseInsensitive(candidate, trimmed)) return candidate;
    }
    const std::string comparable = normalizedComparableString(trimmed);
    if (comparable.empty()) return std::nullopt;
    for (const std::string& candidate : candidatePaths) {
        if (normalizedComparableString(candidate) == comparable) return candidate;
    }
    for (const std::string& path : allCategoryPaths) {
        if (normalizedComparableString(path) == comparable) return path;
    }
    // The model may name a candidate by its last levels alone ("Trading Card
    // Singles"): that names the one candidate whose path ends in those whole
    // levels, and none when two do. A part of a level ("Games" of "Board &
    // Traditional Games") or a longer path holding a candidate names none.
    std::optional<std::string> named;
    for (const std::string& candidate : candidatePaths) {
        if (!categoryPathEndsInLevels(candidate, comparable)) continue;
        if (named && *named != candidate) return std::nullopt;
        named = candidate;
    }
    return named;
}

} // namespace quendral::EbayCategoryCandidateCoordinator
