#pragma once
// The user's one settings record ("profile.json") and the named additional
// API keys it carries. Secrets and per-workspace settings live elsewhere: the
// JSON form written here never holds a key, a client secret or a token.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/AIProviders/ProviderModelSelectionDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryOptionDomain.h"
#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// A named API key for a provider other than OpenAI, found by its name (the
/// provider's key display name, compared ignoring case).
struct UserAPIKey {
    Uuid id;
    std::string name;
    /// The secret itself; empty in "profile.json".
    std::string value;

    friend bool operator==(const UserAPIKey&, const UserAPIKey&) = default;
};

/// All three keys written and required; nothing is trimmed.
void to_json(nlohmann::json& json, const UserAPIKey& value);
void from_json(const nlohmann::json& json, UserAPIKey& value);

struct UserProfile {
    std::string name;
    std::string email;
    std::string organization;
    /// Secret: never written to the profile file.
    std::string openAIAPIKey;
    /// Pinned off: the system has no developer mode.
    bool isDeveloperModeEnabled = false;
    /// Pinned to production.
    EbayEnvironment ebayEnvironment = EbayEnvironment::production;
    std::optional<SellerWorkspaceID> activeProductionSellerWorkspaceID;
    std::optional<SellerWorkspaceID> activeSandboxSellerWorkspaceID;
    /// Secrets: never written to the profile file.
    EbayOAuthEnvironmentCredentials ebayProductionCredentials;
    EbayOAuthEnvironmentCredentials ebaySandboxCredentials;
    /// Per-workspace settings held here for the active workspaces; never written.
    EbayDraftDefaults ebayProductionDraftDefaults;
    EbayDraftDefaults ebaySandboxDraftDefaults;
    LLMProvider selectedLLMProvider = LLMProvider::openAI;
    ChatGPTModelOption selectedChatGPTModel = ChatGPTModelOption::gpt56Terra;
    ClaudeModelOption selectedClaudeModel = ClaudeModelOption::sonnet5;
    GeminiModelOption selectedGeminiModel = GeminiModelOption::pro31Preview;
    /// Pinned to summary.
    RunLogDetailLevel runLogDetailLevel = RunLogDetailLevel::summary;
    /// Written with their values emptied.
    std::vector<UserAPIKey> additionalKeys;
    /// Per-workspace setting; never written.
    std::vector<EbayCategoryOption> favoriteDraftCategories;

    /// Equal to `empty()`.
    UserProfile() = default;
    /// Stores every argument except the three pinned ones, which become off,
    /// production and summary whatever is passed.
    UserProfile(std::string name, std::string email, std::string organization, std::string openAIAPIKey,
                bool isDeveloperModeEnabled, EbayEnvironment ebayEnvironment,
                std::optional<SellerWorkspaceID> activeProductionSellerWorkspaceID,
                std::optional<SellerWorkspaceID> activeSandboxSellerWorkspaceID,
                EbayOAuthEnvironmentCredentials ebayProductionCredentials,
                EbayOAuthEnvironmentCredentials ebaySandboxCredentials, EbayDraftDefaults ebayProductionDraftDefaults,
                EbayDraftDefaults ebaySandboxDraftDefaults, LLMProvider selectedLLMProvider,
                ChatGPTModelOption selectedChatGPTModel, ClaudeModelOption selectedClaudeModel,
                GeminiModelOption selectedGeminiModel, RunLogDetailLevel runLogDetailLevel,
                std::vector<UserAPIKey> additionalKeys, std::vector<EbayCategoryOption> favoriteDraftCategories);

    static const UserProfile& empty();

    static constexpr bool supportsDeveloperMode = false;
    static constexpr bool defaultDeveloperModeEnabled = false;
    bool hasSandboxAccessEnabled() const { return false; }
    EbayEnvironment effectiveEbayEnvironment() const { return EbayEnvironment::production; }
    RunLogDetailLevel effectiveRunLogDetailLevel() const { return RunLogDetailLevel::summary; }

    const EbayDraftDefaults& ebayDraftDefaults(EbayEnvironment environment) const;
    void setEbayDraftDefaults(const EbayDraftDefaults& defaults, EbayEnvironment environment);
    const std::optional<SellerWorkspaceID>& activeSellerWorkspaceID(EbayEnvironment environment) const;
    void setActiveSellerWorkspaceID(const std::optional<SellerWorkspaceID>& workspaceID, EbayEnvironment environment);

    friend bool operator==(const UserProfile&, const UserProfile&) = default;
};

/// Writes only the profile file's keys: name, e-mail, organisation, the
/// pinned three, the active workspace ids when set, provider and models, and
/// the additional keys with empty values. Reading gives every missing key its
/// default, still reads secrets, defaults and favourites from older files, and
/// builds production credentials from the older flat keys when needed.
void to_json(nlohmann::json& json, const UserProfile& value);
void from_json(const nlohmann::json& json, UserProfile& value);

} // namespace quendral
