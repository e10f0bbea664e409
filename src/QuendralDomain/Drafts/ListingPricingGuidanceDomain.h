#pragma once
// The notice shown beside AI price estimates, in a long and a compact form,
// and the label of the button that opens the sold-listings search.

#include <string_view>

namespace quendral::ListingPricingGuidance {

inline constexpr std::string_view estimateDisclaimer =
    "AI price estimates are starting points, not valuations. They are based mainly on currently listed items, "
    "which show asking prices rather than completed sales. Verify comparable sold listings before setting a price.";

inline constexpr std::string_view compactEstimateDisclaimer =
    "AI prices are estimates based mainly on active listings. Verify with sold listings.";

inline constexpr std::string_view soldListingsActionTitle = "Verify Sold Listings";

} // namespace quendral::ListingPricingGuidance
