#pragma once
// What the profile sheet shows when it opens and what it hands over when the
// user saves, and the lookup and update of the named additional API keys
// through which it edits the Google, Anthropic and Moonshot keys.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"

namespace quendral {

struct ProfileSheetLoadedState {
    std::string name;
    std::string email;
    std::string organization;
    std::string openAIAPIKey;
    LLMProvider selectedLLMProvider = LLMProvider::openAI;
    bool isDeveloperModeEnabled = false;
    EbayEnvironment ebayEnvironment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials ebayProductionCredentials;
    EbayOAuthEnvironmentCredentials ebaySandboxCredentials;
    EbayDraftDefaults ebayProductionDraftDefaults;
    EbayDraftDefaults ebaySandboxDraftDefaults;
    /// Which environment's draft defaults the sheet shows first.
    EbayEnvironment draftDefaultsEnvironment = EbayEnvironment::production;
    RunLogDetailLevel runLogDetailLevel = RunLogDetailLevel::summary;
    std::vector<UserAPIKey> additionalKeys;

    friend bool operator==(const ProfileSheetLoadedState&, const ProfileSheetLoadedState&) = default;
};

/// The sheet's values as the user typed them; profile persistence trims and
/// normalises them. Filled with designated initialisers by the sheet.
struct ProfileSheetSaveRequest {
    std::string name;
    std::string email;
    std::string organization;
    std::string openAIAPIKey;
    LLMProvider selectedLLMProvider = LLMProvider::openAI;
    bool isDeveloperModeEnabled = false;
    EbayEnvironment ebayEnvironment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials ebayProductionCredentials;
    EbayOAuthEnvironmentCredentials ebaySandboxCredentials;
    EbayDraftDefaults ebayProductionDraftDefaults;
    EbayDraftDefaults ebaySandboxDraftDefaults;
    RunLogDetailLevel runLogDetailLevel = RunLogDetailLevel::summary;
    std::vector<UserAPIKey> additionalKeys;

    friend bool operator==(const ProfileSheetSaveRequest&, const ProfileSheetSaveRequest&) = default;
};

/// Every field written under its own name and required on reading. No file
/// holds either record.
void to_json(nlohmann::json& json, const ProfileSheetLoadedState& value);
void from_json(const nlohmann::json& json, ProfileSheetLoadedState& value);
void to_json(nlohmann::json& json, const ProfileSheetSaveRequest& value);
void from_json(const nlohmann::json& json, ProfileSheetSaveRequest& value);

namespace ProfileSheetStateCoordinator {

/// The profile's own values, except that the sheet always opens with
/// developer mode off, the summary log level, the production draft defaults
/// first, production as the environment unless the profile has developer
/// mode on, and `configuredAdditionalKeys` (the secrets store's normalised
/// list) as the additional keys.
ProfileSheetLoadedState loadState(const UserProfile& profile, const std::vector<UserAPIKey>& configuredAdditionalKeys);

/// The value (untrimmed) of the first key whose name equals `name` ignoring
/// case; names are not trimmed. Empty when none matches.
std::string additionalAPIKeyValue(std::string_view name, const std::vector<UserAPIKey>& keys);

/// Sets the value of the first key named `name` (ignoring case), keeping its
/// id, its own spelling of the name and the list order; with no match,
/// appends a new key with a random id and `name` as given.
std::vector<UserAPIKey> updatedAdditionalKeys(std::vector<UserAPIKey> keys, std::string value, std::string_view name);

/// "ChatGPT", "Gemini", "Claude", "Kimi".
std::string_view shortProviderName(LLMProvider provider);

} // namespace ProfileSheetStateCoordinator
} // namespace quendral
