#include "QuendralDomain/Profile/UserProfileDomain.h"

#include <utility>

#include "QuendralFoundation/Json.h"

namespace quendral {

// ---------------------------------------------------------------------------
// UserAPIKey

void to_json(Json& json, const UserAPIKey& value)
{
    json = JsonWriter().set("id", value.id).set("name", value.name).set("value", value.value).take();
}

void from_json(const Json& json, UserAPIKey& value)
{
    JsonReader r(json);
    value.id = r.required<Uuid>("id");
    value.name = r.required<std::string>("name");
    value.value = r.required<std::string>("value");
}

// ---------------------------------------------------------------------------
// UserProfile

UserProfile::UserProfile(std::string name, std::string email, std::string organization, std::string openAIAPIKey,
                         bool /*isDeveloperModeEnabled*/, EbayEnvironment /*ebayEnvironment*/,
                         std::optional<SellerWorkspaceID> activeProductionSellerWorkspaceID,
                         std::optional<SellerWorkspaceID> activeSandboxSellerWorkspaceID,
                         EbayOAuthEnvironmentCredentials ebayProductionCredentials,
                         EbayOAuthEnvironmentCredentials ebaySandboxCredentials,
                         EbayDraftDefaults ebayProductionDraftDefaults, EbayDraftDefaults ebaySandboxDraftDefaults,
                         LLMProvider selectedLLMProvider, ChatGPTModelOption selectedChatGPTModel,
                         ClaudeModelOption selectedClaudeModel, GeminiModelOption selectedGeminiModel,
                         RunLogDetailLevel /*runLogDetailLevel*/, std::vector<UserAPIKey> additionalKeys,
                         std::vector<EbayCategoryOption> favoriteDraftCategories)
    : name(std::move(name)),
      email(std::move(email)),
      organization(std::move(organization)),
      openAIAPIKey(std::move(openAIAPIKey)),
      isDeveloperModeEnabled(defaultDeveloperModeEnabled),
      ebayEnvironment(EbayEnvironment::production),
      activeProductionSellerWorkspaceID(std::move(activeProductionSellerWorkspaceID)),
      activeSandboxSellerWorkspaceID(std::move(activeSandboxSellerWorkspaceID)),
      ebayProductionCredentials(std::move(ebayProductionCredentials)),
      ebaySandboxCredentials(std::move(ebaySandboxCredentials)),
      ebayProductionDraftDefaults(std::move(ebayProductionDraftDefaults)),
      ebaySandboxDraftDefaults(std::move(ebaySandboxDraftDefaults)),
      selectedLLMProvider(selectedLLMProvider),
      selectedChatGPTModel(selectedChatGPTModel),
      selectedClaudeModel(selectedClaudeModel),
      selectedGeminiModel(selectedGeminiModel),
      runLogDetailLevel(RunLogDetailLevel::summary),
      additionalKeys(std::move(additionalKeys)),
      favoriteDraftCategories(std::move(favoriteDraftCategories))
{
}

const UserProfile& UserProfile::empty()
{
    static const UserProfile value{};
    return value;
}

const EbayDraftDefaults& UserProfile::ebayDraftDefaults(EbayEnvironment environment) const
{
    return environment == EbayEnvironment::sandbox ? ebaySandboxDraftDefaults : ebayProductionDraftDefaults;
}

void UserProfile::setEbayDraftDefaults(const EbayDraftDefaults& defaults, EbayEnvironment environment)
{
    if (environment == EbayEnvironment::sandbox)
        ebaySandboxDraftDefaults = defaults;
    else
        ebayProductionDraftDefaults = defaults;
}

const std::optional<SellerWorkspaceID>& UserProfile::activeSellerWorkspaceID(EbayEnvironment environment) const
{
    return environment == EbayEnvironment::sandbox ? activeSandboxSellerWorkspaceID : activeProductionSellerWorkspaceID;
}

void UserProfile::setActiveSellerWorkspaceID(const std::optional<SellerWorkspaceID>& workspaceID,
                                             EbayEnvironment environment)
{
    if (environment == EbayEnvironment::sandbox)
        activeSandboxSellerWorkspaceID = workspaceID;
    else
        activeProductionSellerWorkspaceID = workspaceID;
}

void to_json(Json& json, const UserProfile& value)
{
    // Secrets, draft defaults and favourites live in the secure store and the
    // seller workspaces; the key list keeps ids and names only.
    std::vector<UserAPIKey> keysWithoutValues = value.additionalKeys;
    for (auto& key : keysWithoutValues) key.value.clear();

    json = JsonWriter()
               .set("name", value.name)
               .set("email", value.email)
               .set("organization", value.organization)
               .set("isDeveloperModeEnabled", UserProfile::defaultDeveloperModeEnabled)
               .set("ebayEnvironment", EbayEnvironment::production)
               .setOptional("activeProductionSellerWorkspaceID", value.activeProductionSellerWorkspaceID)
               .setOptional("activeSandboxSellerWorkspaceID", value.activeSandboxSellerWorkspaceID)
               .set("selectedLLMProvider", value.selectedLLMProvider)
               .set("selectedChatGPTModel", value.selectedChatGPTModel)
               .set("selectedClaudeModel", value.selectedClaudeModel)
               .set("selectedGeminiModel", value.selectedGeminiModel)
               .set("runLogDetailLevel", RunLogDetailLevel::summary)
               .set("additionalKeys", keysWithoutValues)
               .take();
}

void from_json(const Json& json, UserProfile& value)
{
    JsonReader r(json);
    const auto text = [&r](std::string_view key) { return r.value<std::string>(key, std::string()); };

    std::string name = text("name");
    std::string email = text("email");
    std::string organization = text("organization");
    std::string openAIAPIKey = text("openAIAPIKey");
    // Read so that a malformed value still fails, then pinned by the initializer.
    const auto storedDeveloperMode = r.optional<bool>("isDeveloperModeEnabled");
    const auto storedEnvironment = r.value<EbayEnvironment>("ebayEnvironment", EbayEnvironment::production);
    auto activeProduction = r.optional<SellerWorkspaceID>("activeProductionSellerWorkspaceID");
    auto activeSandbox = r.optional<SellerWorkspaceID>("activeSandboxSellerWorkspaceID");

    // Profiles from before per-environment credentials kept flat production keys.
    const auto legacyAppID = r.optional<std::string>("ebayAppID");
    const auto legacyClientSecret = r.optional<std::string>("ebayClientSecret");
    const auto legacyAccessToken = r.optional<std::string>("ebayAccessToken");
    const auto legacyAPIKey = r.optional<std::string>("ebayAPIKey");
    EbayOAuthEnvironmentCredentials legacyProduction;
    legacyProduction.clientID = legacyAppID.value_or(std::string());
    legacyProduction.clientSecret = legacyClientSecret.value_or(std::string());
    legacyProduction.scopes = EbayOAuthDefaults::recommendedScopes();
    legacyProduction.accessToken = legacyAccessToken ? *legacyAccessToken : legacyAPIKey.value_or(std::string());

    auto productionCredentials = r.value<EbayOAuthEnvironmentCredentials>("ebayProductionCredentials",
                                                                          std::move(legacyProduction));
    auto sandboxCredentials = r.value<EbayOAuthEnvironmentCredentials>("ebaySandboxCredentials",
                                                                       EbayOAuthEnvironmentCredentials::empty());
    auto productionDefaults = r.value<EbayDraftDefaults>("ebayProductionDraftDefaults", EbayDraftDefaults::empty());
    auto sandboxDefaults = r.value<EbayDraftDefaults>("ebaySandboxDraftDefaults", EbayDraftDefaults::empty());

    // The provider and model readers are tolerant: unknown or retired values
    // fall back instead of failing.
    const auto provider = r.value<LLMProvider>("selectedLLMProvider", LLMProvider::openAI);
    const auto chatGPTModel = r.value<ChatGPTModelOption>("selectedChatGPTModel", ChatGPTModelOption::gpt56Terra);
    const auto claudeModel = r.value<ClaudeModelOption>("selectedClaudeModel", ClaudeModelOption::sonnet5);
    const auto geminiModel = r.value<GeminiModelOption>("selectedGeminiModel", GeminiModelOption::pro31Preview);
    const auto storedLogLevel = r.value<RunLogDetailLevel>("runLogDetailLevel", RunLogDetailLevel::summary);
    auto additionalKeys = r.value<std::vector<UserAPIKey>>("additionalKeys", {});
    auto favorites = r.value<std::vector<EbayCategoryOption>>("favoriteDraftCategories", {});

    value = UserProfile(std::move(name), std::move(email), std::move(organization), std::move(openAIAPIKey),
                        storedDeveloperMode.value_or(false), storedEnvironment, std::move(activeProduction),
                        std::move(activeSandbox), std::move(productionCredentials), std::move(sandboxCredentials),
                        std::move(productionDefaults), std::move(sandboxDefaults), provider, chatGPTModel, claudeModel,
                        geminiModel, storedLogLevel, std::move(additionalKeys), std::move(favorites));
}

} // namespace quendral
