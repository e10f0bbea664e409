#include "QuendralWorkflowCore/Profile/ProfileSheetRules.h"

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/Profile/ProfileCredentialTestingCoordinator.h"

namespace quendral::ProfileSheetRules {

std::string_view subtitle()
{
    return "Configure your AI providers and your eBay connection here. Sensitive credentials are saved in the "
           "system keyring.";
}

std::string_view factoryResetDescription()
{
    return "Clear saved drafts, published history, imported photos, logs, results, AI keys, eBay OAuth tokens, "
           "setup defaults and cached eBay data from this computer.";
}

std::string_view factoryResetConfirmationMessage()
{
    return "This permanently deletes saved drafts, published history, imported photos, logs, results, AI keys, "
           "eBay OAuth tokens, setup defaults and cached eBay data on this computer. Nothing currently live on eBay "
           "is deleted.";
}

DeveloperModeScopedState afterDeveloperModeChange(DeveloperModeScopedState state, bool isDeveloperModeEnabled)
{
    if (isDeveloperModeEnabled) return state;
    if (state.ebayEnvironment == EbayEnvironment::sandbox) state.ebayEnvironment = EbayEnvironment::production;
    if (state.draftDefaultsEnvironment == EbayEnvironment::sandbox) {
        state.draftDefaultsEnvironment = EbayEnvironment::production;
    }
    if (state.oauthCompletionSheetEnvironment == EbayEnvironment::sandbox) {
        state.oauthCompletionSheetEnvironment.reset();
    }
    state.runLogDetailLevel = RunLogDetailLevel::summary;
    state.isSandboxEbayOAuthExpanded = false;
    return state;
}

SetupChecklist setupChecklist(LLMProvider selectedProvider, std::string_view openAIAPIKey,
                              const std::vector<UserAPIKey>& additionalKeys,
                              const EbayOAuthEnvironmentCredentials& productionCredentials)
{
    SetupChecklist checklist;
    checklist.isSelectedAIProviderConfigured = ProfileCredentialTestingCoordinator::hasConfiguredProvider(
        selectedProvider, openAIAPIKey, additionalKeys);
    checklist.isEbayConnectionUsable = ProfileCredentialTestingCoordinator::hasRunnableEbayOAuthCredentials(
        productionCredentials);
    if (!checklist.isSelectedAIProviderConfigured) checklist.missingItems.emplace_back("AI Provider");
    if (!checklist.isEbayConnectionUsable) checklist.missingItems.emplace_back("eBay Connection");

    const std::string providerName(ProfileSheetStateCoordinator::shortProviderName(selectedProvider));
    if (!checklist.missingItems.empty()) {
        checklist.headerSummary = "Needs " + text::join(checklist.missingItems, ", ");
    }
    checklist.introLine = checklist.missingItems.empty()
                              ? "You're ready to build drafts and sync with eBay."
                              : "Finish the AI and eBay setup below to build drafts and sync with eBay.";
    checklist.aiProvidersDetail = checklist.isSelectedAIProviderConfigured ? providerName + " is ready."
                                                                           : "Add your " + providerName + " key.";
    checklist.ebayConnectionDetail = checklist.isEbayConnectionUsable ? "Connected and ready."
                                                                      : "Connect your eBay account.";
    checklist.isDraftBuilderReady = checklist.isSelectedAIProviderConfigured && checklist.isEbayConnectionUsable;
    checklist.isEbaySyncReady = checklist.isEbayConnectionUsable;
    return checklist;
}

std::string readinessCapsuleText(std::string_view title, bool isComplete)
{
    return std::string(title) + (isComplete ? " Ready" : " Pending");
}

bool hasActiveOperation(const std::vector<AppOperationLock>& locks)
{
    for (const AppOperationLock& lock : locks) {
        if (lock.isActive()) return true;
    }
    return false;
}

bool isFactoryResetUnavailable(bool isPerformingFactoryReset, const std::vector<AppOperationLock>& locks)
{
    return isPerformingFactoryReset || hasActiveOperation(locks);
}

std::optional<std::string> factoryResetAvailabilityNote(bool isPerformingFactoryReset,
                                                        const std::vector<AppOperationLock>& locks)
{
    if (isPerformingFactoryReset) return "Clearing local app data now.";
    for (const AppOperationLock& lock : locks) {
        if (lock.isActive()) return "Wait for \"" + lock.title + "\" to finish before clearing all data.";
    }
    return std::nullopt;
}

std::string workspaceDisplayName(const SellerWorkspaceSummary& workspace)
{
    std::string name = text::trimmed(workspace.username);
    return name.empty() ? workspace.workspaceID.userID : name;
}

std::string workspaceDeletionMessage(const SellerWorkspaceSummary& workspace)
{
    const std::string environment = workspace.workspaceID.environment == EbayEnvironment::production ? "Live"
                                                                                                     : "Sandbox (Dev)";
    return "This removes local drafts, templates, caches, images, and OAuth tokens for " +
           workspaceDisplayName(workspace) + " in " + environment +
           ". Global API keys and eBay developer credentials stay saved.";
}

SellerWorkspaceCard sellerWorkspaceCard(const SellerWorkspaceCardInput& input)
{
    const SellerWorkspaceSummary& workspace = input.workspace;
    SellerWorkspaceCard card;
    card.id = workspace.id();
    card.workspaceID = workspace.workspaceID;
    card.title = workspaceDisplayName(workspace);
    card.userID = workspace.workspaceID.userID;
    if (const auto marketplace = EbayMarketplace::supported(workspace.registrationMarketplaceID)) {
        card.marketplaceLine = "Marketplace: " + marketplace->displayLabel();
    }
    if (workspace.lastSyncedAt) {
        card.lastSyncedLine = "Last synced " + date::formatMediumDateShortTime(*workspace.lastSyncedAt, input.localeID,
                                                                               input.timeZoneID);
    }
    card.usesBusinessPolicies = workspace.sellerProfileOptedIn;
    card.isActive = input.isActive;
    card.canSwitch = !input.isActive && !input.isAnyOperationActive;
    card.canDelete = !input.isAnyOperationActive;
    if (!text::isBlank(workspace.accountType)) card.accountType = workspace.accountType;
    return card;
}

ProfileSheetSaveRequest saveRequest(const ProfileSheetEdits& edits, std::vector<UserAPIKey> normalizedAdditionalKeys)
{
    return {.name = edits.name,
            .email = edits.email,
            .organization = edits.organization,
            .openAIAPIKey = edits.openAIAPIKey,
            .selectedLLMProvider = edits.selectedLLMProvider,
            .isDeveloperModeEnabled = edits.isDeveloperModeEnabled,
            .ebayEnvironment = EbayEnvironment::production,
            .ebayProductionCredentials = edits.ebayProductionCredentials.normalized(),
            .ebaySandboxCredentials = edits.ebaySandboxCredentials.normalized(),
            .ebayProductionDraftDefaults = edits.ebayProductionDraftDefaults,
            .ebaySandboxDraftDefaults = edits.ebaySandboxDraftDefaults,
            .runLogDetailLevel = RunLogDetailLevel::summary,
            .additionalKeys = std::move(normalizedAdditionalKeys)};
}

std::string saveFailureMessage(std::string_view description)
{
    return "Failed to save profile: " + std::string(description);
}

std::string_view secretsNotSavedMessage()
{
    return "The keys and eBay credentials were not saved: the system keyring could not be read when Quendral Mornex "
           "started, and saving them could replace the ones it holds. Your other changes were saved. Open Quendral "
           "Mornex again once the keyring can be read.";
}

} // namespace quendral::ProfileSheetRules
