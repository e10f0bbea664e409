#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"

#include <utility>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

void to_json(Json& json, const ProfileSheetLoadedState& value)
{
    json = JsonWriter()
               .set("name", value.name)
               .set("email", value.email)
               .set("organization", value.organization)
               .set("openAIAPIKey", value.openAIAPIKey)
               .set("selectedLLMProvider", value.selectedLLMProvider)
               .set("isDeveloperModeEnabled", value.isDeveloperModeEnabled)
               .set("ebayEnvironment", value.ebayEnvironment)
               .set("ebayProductionCredentials", value.ebayProductionCredentials)
               .set("ebaySandboxCredentials", value.ebaySandboxCredentials)
               .set("ebayProductionDraftDefaults", value.ebayProductionDraftDefaults)
               .set("ebaySandboxDraftDefaults", value.ebaySandboxDraftDefaults)
               .set("draftDefaultsEnvironment", value.draftDefaultsEnvironment)
               .set("runLogDetailLevel", value.runLogDetailLevel)
               .set("additionalKeys", value.additionalKeys)
               .take();
}

void from_json(const Json& json, ProfileSheetLoadedState& value)
{
    JsonReader r(json);
    value.name = r.required<std::string>("name");
    value.email = r.required<std::string>("email");
    value.organization = r.required<std::string>("organization");
    value.openAIAPIKey = r.required<std::string>("openAIAPIKey");
    value.selectedLLMProvider = r.required<LLMProvider>("selectedLLMProvider");
    value.isDeveloperModeEnabled = r.required<bool>("isDeveloperModeEnabled");
    value.ebayEnvironment = r.required<EbayEnvironment>("ebayEnvironment");
    value.ebayProductionCredentials = r.required<EbayOAuthEnvironmentCredentials>("ebayProductionCredentials");
    value.ebaySandboxCredentials = r.required<EbayOAuthEnvironmentCredentials>("ebaySandboxCredentials");
    value.ebayProductionDraftDefaults = r.required<EbayDraftDefaults>("ebayProductionDraftDefaults");
    value.ebaySandboxDraftDefaults = r.required<EbayDraftDefaults>("ebaySandboxDraftDefaults");
    value.draftDefaultsEnvironment = r.required<EbayEnvironment>("draftDefaultsEnvironment");
    value.runLogDetailLevel = r.required<RunLogDetailLevel>("runLogDetailLevel");
    value.additionalKeys = r.required<std::vector<UserAPIKey>>("additionalKeys");
}

void to_json(Json& json, const ProfileSheetSaveRequest& value)
{
    json = JsonWriter()
               .set("name", value.name)
               .set("email", value.email)
               .set("organization", value.organization)
               .set("openAIAPIKey", value.openAIAPIKey)
               .set("selectedLLMProvider", value.selectedLLMProvider)
               .set("isDeveloperModeEnabled", value.isDeveloperModeEnabled)
               .set("ebayEnvironment", value.ebayEnvironment)
               .set("ebayProductionCredentials", value.ebayProductionCredentials)
               .set("ebaySandboxCredentials", value.ebaySandboxCredentials)
               .set("ebayProductionDraftDefaults", value.ebayProductionDraftDefaults)
               .set("ebaySandboxDraftDefaults", value.ebaySandboxDraftDefaults)
               .set("runLogDetailLevel", value.runLogDetailLevel)
               .set("additionalKeys", value.additionalKeys)
               .take();
}

void from_json(const Json& json, ProfileSheetSaveRequest& value)
{
    JsonReader r(json);
    value.name = r.required<std::string>("name");
    value.email = r.required<std::string>("email");
    value.organization = r.required<std::string>("organization");
    value.openAIAPIKey = r.required<std::string>("openAIAPIKey");
    value.selectedLLMProvider = r.required<LLMProvider>("selectedLLMProvider");
    value.isDeveloperModeEnabled = r.required<bool>("isDeveloperModeEnabled");
    value.ebayEnvironment = r.required<EbayEnvironment>("ebayEnvironment");
    value.ebayProductionCredentials = r.required<EbayOAuthEnvironmentCredentials>("ebayProductionCredentials");
    value.ebaySandboxCredentials = r.required<EbayOAuthEnvironmentCredentials>("ebaySandboxCredentials");
    value.ebayProductionDraftDefaults = r.required<EbayDraftDefaults>("ebayProductionDraftDefaults");
    value.ebaySandboxDraftDefaults = r.required<EbayDraftDefaults>("ebaySandboxDraftDefaults");
    value.runLogDetailLevel = r.required<RunLogDetailLevel>("runLogDetailLevel");
    value.additionalKeys = r.required<std::vector<UserAPIKey>>("additionalKeys");
}

namespace ProfileSheetStateCoordinator {

ProfileSheetLoadedState loadState(const UserProfile& profile, const std::vector<UserAPIKey>& configuredAdditionalKeys)
{
    return ProfileSheetLoadedState{
        .name = profile.name,
        .email = profile.email,
        .organization = profile.organization,
        .openAIAPIKey = profile.openAIAPIKey,
        .selectedLLMProvider = profile.selectedLLMProvider,
        .isDeveloperModeEnabled = false,
        .ebayEnvironment = profile.isDeveloperModeEnabled ? profile.ebayEnvironment : EbayEnvironment::production,
        .ebayProductionCredentials = profile.ebayProductionCredentials,
        .ebaySandboxCredentials = profile.ebaySandboxCredentials,
        .ebayProductionDraftDefaults = profile.ebayProductionDraftDefaults,
        .ebaySandboxDraftDefaults = profile.ebaySandboxDraftDefaults,
        .draftDefaultsEnvironment = EbayEnvironment::production,
        .runLogDetailLevel = RunLogDetailLevel::summary,
        .additionalKeys = configuredAdditionalKeys,
    };
}

std::string additionalAPIKeyValue(std::string_view name, const std::vector<UserAPIKey>& keys)
{
    for (const UserAPIKey& key : keys) {
        if (text::equalsCaseInsensitive(key.name, name)) return key.value;
    }
    return {};
}

std::vector<UserAPIKey> updatedAdditionalKeys(std::vector<UserAPIKey> keys, std::string value, std::string_view name)
{
    for (UserAPIKey& key : keys) {
        if (text::equalsCaseInsensitive(key.name, name)) {
            key.value = std::move(value);
            return keys;
        }
    }
    keys.push_back(UserAPIKey{Uuid::random(), std::string(name), std::move(value)});
    return keys;
}

std::string_view shortProviderName(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::openAI: return "ChatGPT";
    case LLMProvider::google: return "Gemini";
    case LLMProvider::anthropic: return "Claude";
    case LLMProvider::moonshot: return "Kimi";
    }
    return "ChatGPT";
}

} // namespace ProfileSheetStateCoordinator
} // namespace quendral
