#pragma once
// What the profile sheet decides from its editable copy and the store's
// state without doing anything: the setup checklist, the developer-mode
// switch-off, the factory reset's availability, the seller workspace cards
// and the deletion question, and the request a Save hands to persistence.
// Every operation is pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"

namespace quendral::ProfileSheetRules {

// --- Texts of the sheet's frame -------------------------------------------------------------

/// The header's subtitle.
std::string_view subtitle();
/// What the factory reset block says it clears, and the confirmation's message.
std::string_view factoryResetDescription();
std::string_view factoryResetConfirmationMessage();

// --- Developer mode -----------------------------------------------------------------------

/// The members the developer-mode switch-off puts back to their production values.
struct DeveloperModeScopedState {
    EbayEnvironment ebayEnvironment = EbayEnvironment::production;
    EbayEnvironment draftDefaultsEnvironment = EbayEnvironment::production;
    std::optional<EbayEnvironment> oauthCompletionSheetEnvironment;
    RunLogDetailLevel runLogDetailLevel = RunLogDetailLevel::summary;
    bool isSandboxEbayOAuthExpanded = false;

    friend bool operator==(const DeveloperModeScopedState&, const DeveloperModeScopedState&) = default;
};

/// Turning developer mode on changes nothing; turning it off leaves nothing
/// on sandbox: both environments production, the sandbox completion sheet
/// closed, the summary log level and the sandbox OAuth block collapsed.
DeveloperModeScopedState afterDeveloperModeChange(DeveloperModeScopedState state, bool isDeveloperModeEnabled);

// --- Setup checklist ----------------------------------------------------------------------

struct SetupChecklist {
    bool isSelectedAIProviderConfigured = false;
    /// Always judged on the production credentials.
    bool isEbayConnectionUsable = false;
    /// "AI Provider", then "eBay Connection", for what is missing.
    std::vector<std::string> missingItems;
    /// "Needs AI Provider, eBay Connection"; empty when nothing is missing
    /// (the header then shows the "Good to go" capsule).
    std::string headerSummary;
    std::string introLine;
    std::string aiProvidersDetail;
    std::string ebayConnectionDetail;
    bool isDraftBuilderReady = false;
    bool isEbaySyncReady = false;

    bool isComplete() const { return missingItems.empty(); }
    friend bool operator==(const SetupChecklist&, const SetupChecklist&) = default;
};

SetupChecklist setupChecklist(LLMProvider selectedProvider, std::string_view openAIAPIKey,
                              const std::vector<UserAPIKey>& additionalKeys,
                              const EbayOAuthEnvironmentCredentials& productionCredentials);
/// "Draft Builder Ready", "eBay Sync Pending".
std::string readinessCapsuleText(std::string_view title, bool isComplete);

// --- Factory reset ------------------------------------------------------------------------

/// A lock running or being cancelled.
bool hasActiveOperation(const std::vector<AppOperationLock>& locks);
bool isFactoryResetUnavailable(bool isPerformingFactoryReset, const std::vector<AppOperationLock>& locks);
/// "Clearing local app data now." while a reset runs, else the wait for the
/// first active lock, else nothing.
std::optional<std::string> factoryResetAvailabilityNote(bool isPerformingFactoryReset,
                                                        const std::vector<AppOperationLock>& locks);

// --- Seller workspaces --------------------------------------------------------------------

/// The username trimmed, else the eBay user id.
std::string workspaceDisplayName(const SellerWorkspaceSummary& workspace);
/// The deletion question's message, naming the workspace and its environment.
std::string workspaceDeletionMessage(const SellerWorkspaceSummary& workspace);

/// One workspace card as shown.
struct SellerWorkspaceCard {
    std::string id;
    SellerWorkspaceID workspaceID;
    std::string title;
    std::string userID;
    /// "Marketplace: United States (EBAY_US)" for a supported marketplace only.
    std::optional<std::string> marketplaceLine;
    std::optional<std::string> lastSyncedLine;
    /// "Policies" for a business-policy account, else "Legacy".
    bool usesBusinessPolicies = false;
    bool isActive = false;
    bool canSwitch = false;
    bool canDelete = false;
    /// Untrimmed; none when blank.
    std::optional<std::string> accountType;

    friend bool operator==(const SellerWorkspaceCard&, const SellerWorkspaceCard&) = default;
};

struct SellerWorkspaceCardInput {
    const SellerWorkspaceSummary& workspace;
    bool isActive = false;
    bool isAnyOperationActive = false;
    std::string_view localeID = "en_US_POSIX";
    std::string_view timeZoneID = {};
};
SellerWorkspaceCard sellerWorkspaceCard(const SellerWorkspaceCardInput& input);

// --- Save -------------------------------------------------------------------------------

/// The sheet's editable values a Save reads.
struct ProfileSheetEdits {
    std::string name;
    std::string email;
    std::string organization;
    std::string openAIAPIKey;
    LLMProvider selectedLLMProvider = LLMProvider::openAI;
    bool isDeveloperModeEnabled = false;
    EbayOAuthEnvironmentCredentials ebayProductionCredentials;
    EbayOAuthEnvironmentCredentials ebaySandboxCredentials;
    EbayDraftDefaults ebayProductionDraftDefaults;
    EbayDraftDefaults ebaySandboxDraftDefaults;
    std::vector<UserAPIKey> additionalKeys;
};

/// The texts as typed, both credentials normalised, the keys already
/// normalised by the secrets store; always the production environment and
/// the summary log level, whatever the sheet shows.
ProfileSheetSaveRequest saveRequest(const ProfileSheetEdits& edits, std::vector<UserAPIKey> normalizedAdditionalKeys);

/// "Failed to save profile: " and the error's description.
std::string saveFailureMessage(std::string_view description);

/// Why the keys typed were not saved, while the sheet's other fields were:
/// the keyring could not be read when the profile was loaded.
std::string_view secretsNotSavedMessage();

} // namespace quendral::ProfileSheetRules
