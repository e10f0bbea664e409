#include "QuendralDomain/RunSessions/EbaySoldListingsURLBuilder.h"

#include "QuendralDomain/MarketData/EbayComparableSearchTermCoordinator.h"
#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Url.h"

namespace quendral::EbaySoldListingsURLBuilder {

namespace {

constexpr std::string_view searchPath = "/sch/i.html";

/// The search page on the site's host, always over https; the site setting
/// contributes its host (and port) only.
std::optional<Url> searchPageURL(std::string_view siteURL)
{
    const auto site = Url::parse(siteURL);
    if (!site || site->host().empty()) return std::nullopt;
    std::string base = "https://" + site->host();
    if (const auto port = site->port()) base += ":" + std::to_string(*port);
    return Url::parse(base + std::string(searchPath));
}

std::optional<Url> searchURL(const std::string& query, std::string_view siteURL)
{
    if (query.empty()) return std::nullopt;
    const auto page = searchPageURL(siteURL);
    if (!page) return std::nullopt;
    // Every value is percent-encoded strictly, "+" included, so that a query
    // holding "+" or "&" reaches eBay as typed.
    return page->withQueryItems({{"_nkw", query}, {"LH_Sold", "1"}, {"_sop", "12"}});
}

} // namespace

std::optional<Url> url(const RowRunResult& result, std::string_view siteURL)
{
    const std::string query = EbayComparableSearchTermCoordinator::resolvedQuery(
        {result.ebaySearchTermSuggestion, result.ebayBrowseQuery, result.ebayCatalogSearchSuggestion,
         result.identifiedItem},
        result.identifiedItem, result.ebayCatalogSearchSuggestion);
    return searchURL(query, siteURL);
}

std::optional<Url> url(const std::vector<std::string>& queryCandidates, std::string_view itemName,
                       std::string_view catalogSearchTerm, std::string_view siteURL)
{
    return searchURL(EbayComparableSearchTermCoordinator::resolvedQuery(queryCandidates, itemName, catalogSearchTerm),
                     siteURL);
}

} // namespace quendral::EbaySoldListingsURLBuilder
