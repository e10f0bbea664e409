#pragma once
// The text operations every comparison of category paths, item texts and model
// answers in category selection goes through: a comparable form, word tokens,
// the cleaned local category list, and the mapping of a typed or answered path
// back to a known one.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"

namespace quendral::EbayCategoryCandidateCoordinator {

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
std::vector<std::string> deduplicatedSortedStrings(const std::vector<std::string>& values);

/// False for empty paths and eBay's internal and test categories.
bool isPublicCategoryPath(std::string_view path);

/// Each distinct trimmed public path once, with the first non-empty id seen,
/// sorted by path.
std::vector<EbayCategoryOption> normalizedCategoryOptions(const std::vector<EbayCategoryOption>& options);

/// The option whose path equals `path` exactly, else ignoring case, else in
/// comparable form.
std::optional<EbayCategoryOption> categoryOption(std::string_view path, const std::vector<EbayCategoryOption>& options);

/// Maps a model's or person's path text to a known path: a candidate by exact,
/// case-insensitive or comparable match, else any known path by comparable
/// match, else a candidate whose comparable form contains the answer's or is
/// contained in it. None when nothing matches.
std::optional<std::string> resolvedCategoryPath(std::string_view answer, const std::vector<std::string>& candidatePaths,
                                                const std::vector<std::string>& allCategoryPaths);

namespace detail {
std::string singularizedToken(std::string_view token);
} // namespace detail

} // namespace quendral::EbayCategoryCandidateCoordinator
