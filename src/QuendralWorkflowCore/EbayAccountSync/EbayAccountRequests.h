#pragma once
// How the account refresh forms its REST reads: an address under a base and
// a bearer GET that accepts JSON.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral::EbayAccountSnapshotCoordinator::detail {

/// The base (without trailing slashes) followed by `path` and the query items;
/// nothing when that is no absolute address.
inline std::optional<std::string> accountAddress(const Url& base, std::string_view path,
                                                 const std::vector<UrlQueryItem>& query = {})
{
    std::string root = base.string();
    while (text::endsWith(root, "/")) root.pop_back();
    auto url = Url::parse(root + std::string(path));
    if (!url || url->scheme().empty() || url->host().empty()) return std::nullopt;
    if (!query.empty()) url = url->withQueryItems(query);
    return url->string();
}

inline HttpRequest accountGetRequest(const std::string& address, const std::string& accessToken)
{
    HttpRequest request;
    request.method = "GET";
    request.url = address;
    request.timeout = std::chrono::seconds(60);
    request.headers = {{"Authorization", "Bearer " + accessToken}, {"Accept", "application/json"}};
    return request;
}

} // namespace quendral::EbayAccountSnapshotCoordinator::detail
