#pragma once
// Turns the search terms proposed for an item into a short eBay keyword query
// for comparable and sold listings: repeated and low-value words dropped, the
// number of words capped.

#include <string>
#include <string_view>
#include <vector>

namespace quendral::EbayComparableSearchTermCoordinator {

/// The compact query built from the words of `query`, in their first written
/// form; clothing (as told by the query, item name and catalog search term)
/// loses sizes, fabric contents, waistband details and, beyond seven words,
/// colours and descriptors. "" when no usable word is left.
std::string normalizedQuery(std::string_view query, std::string_view itemName, std::string_view catalogSearchTerm);
/// The first non-empty compact query of the candidates, in order; "" when none.
std::string resolvedQuery(const std::vector<std::string>& candidates, std::string_view itemName,
                          std::string_view catalogSearchTerm);

} // namespace quendral::EbayComparableSearchTermCoordinator
