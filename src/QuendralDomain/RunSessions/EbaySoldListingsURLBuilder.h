#pragma once
// The address of eBay's sold-listings search for the item a row identified,
// so the seller can see what such items recently sold for.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BuildSettings.h"

namespace quendral {

class Url;
struct RowRunResult;

namespace EbaySoldListingsURLBuilder {

/// The search address for the row's search-term suggestion, browse query,
/// catalog search suggestion or identified item, the first that gives a usable
/// query; nothing when none does. `siteURL` is the eBay web site (a build setting).
std::optional<Url> url(const RowRunResult& result, std::string_view siteURL = build_settings::ebaySiteUrl);
/// The search address for the first candidate that gives a usable query.
std::optional<Url> url(const std::vector<std::string>& queryCandidates, std::string_view itemName,
                       std::string_view catalogSearchTerm, std::string_view siteURL = build_settings::ebaySiteUrl);

} // namespace EbaySoldListingsURLBuilder

} // namespace quendral
