#pragma once
// Internal to category selection: what the fit adjustment reads of a path,
// taken once per path so that a prepared category list can keep it.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace quendral {

struct ItemEvidenceProfile;

namespace EbayCategoryCandidateCoordinator::detail {

/// One bit per path fact the fit adjustment tests.
struct CategoryFitFeatures {
    std::uint32_t bits = 0;
    friend bool operator==(const CategoryFitFeatures&, const CategoryFitFeatures&) = default;
};

/// The facts of a path from its comparable form and its two token sets.
CategoryFitFeatures categoryFitFeatures(std::string_view comparablePath, const std::set<std::string>& categoryTokens,
                                        const std::set<std::string>& leafTokens);

/// The adjustment of a path with these facts under the profile.
double categoryFitAdjustment(CategoryFitFeatures features, const ItemEvidenceProfile& profile);

/// Whether any signal is on (without one every adjustment is 0).
bool hasAnyFitSignal(const ItemEvidenceProfile& profile);

} // namespace EbayCategoryCandidateCoordinator::detail
} // namespace quendral
