#pragma once
// The lengths eBay takes of a listing's own texts, counted in user-perceived
// characters, and the one refusal of a text past its limit. A text the
// seller left longer is never cut on its way to eBay: readiness names it and
// the upload refuses it with the same sentence, so the seller shortens it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral {
struct ListingEditorSnapshot;
} // namespace quendral

namespace quendral::ListingTextLimits {

inline constexpr std::size_t titleMaxLength = 80;
inline constexpr std::size_t skuMaxLength = 50;
inline constexpr std::size_t conditionDescriptionMaxLength = 1000;
inline constexpr std::size_t descriptionMaxLength = 500000;
inline constexpr std::size_t mappingReferenceIDMaxLength = 25;
inline constexpr std::size_t locationNameMaxLength = 200;

/// Whether `text`, trimmed, has more user-perceived characters than `limit`:
/// the rule every limit of a listing's texts is judged by. Counts no further
/// than the limit.
bool isLongerThanLimit(std::string_view text, std::size_t limit);

/// "<field> has <n> characters; eBay takes at most <limit>. Shorten it and
/// save again." when `text`, trimmed, is longer than `limit`; none otherwise.
std::optional<std::string> lengthRefusal(std::string_view fieldName, std::string_view text, std::size_t limit);

/// The refusals of a listing's title, custom label and description, in that order.
std::vector<std::string> listingTextRefusals(const ListingEditorSnapshot& snapshot);

/// The refusal of a listing's condition description, for a listing that sends one.
std::optional<std::string> conditionDescriptionRefusal(const ListingEditorSnapshot& snapshot);

} // namespace quendral::ListingTextLimits
