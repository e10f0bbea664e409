#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountTransportModels.h"

#include "QuendralFoundation/Json.h"

namespace quendral {

void from_json(const Json& json, EbayIdentityUserResponse& value)
{
    const JsonReader r(json);
    value.userId = r.decodeFlexibleStringIfPresent({"userId", "ebayUserId", "userID", "user_id"});
    value.username = r.decodeFlexibleStringIfPresent("username");
    value.accountType = r.decodeFlexibleStringIfPresent("accountType");
    value.registrationMarketplaceId = r.decodeFlexibleStringIfPresent(
        {"registrationMarketplaceId", "registrationMarketplaceID"});
}

} // namespace quendral
