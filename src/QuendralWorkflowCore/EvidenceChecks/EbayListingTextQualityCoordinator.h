#pragma once
// The quality gate for model-written listing text. Only the description test
// lives here so far; the title and search-term gates join it.

#include <optional>
#include <string>
#include <string_view>

namespace quendral::EbayListingTextQualityCoordinator {

/// Every run of white space (line breaks included) becomes one blank; trimmed.
std::string clean(std::string_view text);

/// Why a description cannot be used, or none: "it was empty", "it did not use
/// the required condition ending", or "it narrated photo evidence instead of
/// stating seller-supported facts directly".
std::optional<std::string> descriptionRejectionReason(std::string_view description);

} // namespace quendral::EbayListingTextQualityCoordinator
