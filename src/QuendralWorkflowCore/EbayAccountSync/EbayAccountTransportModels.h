#pragma once
// The JSON bodies the account sync exchanges with eBay's REST interfaces.
// Decoding is lenient: a field of an odd kind is absent, never a failure.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

/// The signed-in user of the Identity interface. Fails only when the body is
/// not a JSON object. Every field is lenient text: trimmed, blank counts as
/// absent, a number or boolean gives its text.
struct EbayIdentityUserResponse {
    std::optional<std::string> userId; ///< "userId", else "ebayUserId", "userID" or "user_id"
    std::optional<std::string> username;
    std::optional<std::string> accountType;
    std::optional<std::string>
        registrationMarketplaceId; ///< "registrationMarketplaceId", else "registrationMarketplaceID"
};

void from_json(const nlohmann::json& json, EbayIdentityUserResponse& value);

} // namespace quendral
