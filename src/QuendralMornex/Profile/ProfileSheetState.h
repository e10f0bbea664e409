#pragma once
// The profile sheet's own state: the editable copy of the profile the seller
// works on, which card is open, what runs, and what the sheet shows over
// itself. It lives as long as one presentation of the sheet; every
// presentation starts from these initial values and loads the profile again.
// Nothing here reaches the store before "Save Profile".

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Drafts/EbayDraftDefaultsDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/RunSessions/RunLogDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralWorkflowCore/Profile/ProfileKeyTestResult.h"

namespace quendral {

struct ProfileSheetState {
    // --- The editable copy ---------------------------------------------------------------
    std::string name;
    std::string email;
    std::string organization;
    std::string openAIAPIKey;
    LLMProvider selectedLLMProvider = LLMProvider::openAI;
    bool isDeveloperModeEnabled = false;
    EbayEnvironment ebayEnvironment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials ebayProductionCredentials = EbayOAuthEnvironmentCredentials::empty();
    EbayOAuthEnvironmentCredentials ebaySandboxCredentials = EbayOAuthEnvironmentCredentials::empty();
    EbayDraftDefaults ebayProductionDraftDefaults;
    EbayDraftDefaults ebaySandboxDraftDefaults;
    RunLogDetailLevel runLogDetailLevel = RunLogDetailLevel::summary;

    // --- Which card is open ----------------------------------------------------------------
    bool isSetupOverviewExpanded = false;
    /// The seller's name, e-mail and organisation.
    bool isProfileDetailsExpanded = false;
    bool isAIProvidersSectionExpanded = false;
    bool isEbaySectionExpanded = false;
    bool isEbayDraftDefaultsExpanded = false;
    bool isProductionEbayOAuthExpanded = false;
    bool isSandboxEbayOAuthExpanded = false;
    EbayEnvironment draftDefaultsEnvironment = EbayEnvironment::production;
    /// The open provider cards, one per provider.
    std::set<LLMProvider> expandedAIProviderSections;
    std::vector<UserAPIKey> additionalKeys;

    // --- What runs -------------------------------------------------------------------------
    /// The provider whose key test runs.
    std::optional<LLMProvider> testingAIProvider;
    bool isTestingEbayKey = false;
    bool isRefreshingSellerTaxonomy = false;
    std::optional<EbayEnvironment> oauthAuthorizeEnvironment;
    std::optional<EbayEnvironment> oauthExchangeEnvironment;
    std::optional<EbayEnvironment> oauthRefreshEnvironment;
    std::optional<EbayEnvironment> oauthCompletionSheetEnvironment;
    std::map<EbayEnvironment, SellerWorkspaceID> oauthReauthorizationWorkspaceByEnvironment;
    /// Shown in the result window while set.
    std::optional<KeyTestResult> keyTestResult;
    /// Set once the editable copy is loaded; the automatic code exchange waits for it.
    bool hasLoadedProfile = false;
    /// The code last exchanged automatically, per environment.
    std::map<EbayEnvironment, std::string> lastAutoExchangeCodeByEnvironment;

    // --- Factory reset, nested sheet, workspace deletion, save --------------------------------
    bool isPerformingFactoryReset = false;
    bool showingFactoryResetConfirmation = false;
    bool showingFactoryResetFailureAlert = false;
    std::string factoryResetFailureMessage;
    bool showingNestedEbayAccountDataSheet = false;
    /// The workspace whose deletion awaits the seller's answer.
    std::optional<SellerWorkspaceSummary> pendingWorkspaceDeletion;
    /// "Failed to save profile: …" after a failed Save; the sheet stays open with the edits.
    std::optional<std::string> saveFailureMessage;

    EbayOAuthEnvironmentCredentials& credentials(EbayEnvironment environment)
    {
        return environment == EbayEnvironment::production ? ebayProductionCredentials : ebaySandboxCredentials;
    }
    const EbayOAuthEnvironmentCredentials& credentials(EbayEnvironment environment) const
    {
        return environment == EbayEnvironment::production ? ebayProductionCredentials : ebaySandboxCredentials;
    }
    EbayDraftDefaults& draftDefaults(EbayEnvironment environment)
    {
        return environment == EbayEnvironment::production ? ebayProductionDraftDefaults : ebaySandboxDraftDefaults;
    }
    const EbayDraftDefaults& draftDefaults(EbayEnvironment environment) const
    {
        return environment == EbayEnvironment::production ? ebayProductionDraftDefaults : ebaySandboxDraftDefaults;
    }

    friend bool operator==(const ProfileSheetState&, const ProfileSheetState&) = default;
};

} // namespace quendral
