#include "QuendralWorkflowCore/Profile/ProfileSheetSaveCoordinator.h"

#include <exception>
#include <map>
#include <string>
#include <vector>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral::ProfileSheetSaveCoordinator {

namespace {

/// The trimmed values of the additional keys by name.
std::map<std::string, std::string> additionalKeyValuesByName(const std::vector<UserAPIKey>& keys)
{
    std::map<std::string, std::string> values;
    for (const UserAPIKey& key : keys) {
        std::string value = text::trimmed(key.value);
        if (!value.empty()) values[text::trimmed(key.name)] = std::move(value);
    }
    return values;
}

/// Whether `updated` holds another key or eBay credential than `current`.
bool secretsDiffer(const UserProfile& updated, const UserProfile& current)
{
    return text::trimmed(updated.openAIAPIKey) != text::trimmed(current.openAIAPIKey) ||
           updated.ebayProductionCredentials.normalized() != current.ebayProductionCredentials.normalized() ||
           updated.ebaySandboxCredentials.normalized() != current.ebaySandboxCredentials.normalized() ||
           additionalKeyValuesByName(updated.additionalKeys) != additionalKeyValuesByName(current.additionalKeys);
}

} // namespace

Outcome save(const ProfileSheetRules::ProfileSheetEdits& edits, const Dependencies& dependencies)
{
    // Everything up to the first write only reads; nothing of it can fail.
    std::vector<UserAPIKey> keys = dependencies.normalizedAdditionalKeys(edits.additionalKeys);
    const ProfileSheetSaveRequest request = ProfileSheetRules::saveRequest(edits, keys);
    // The sheet shows and saves the production environment only.
    const std::optional<EbayMarketplace> marketplace = dependencies.activeSellerMarketplace(
        EbayEnvironment::production);
    const UserProfile currentProfile = dependencies.currentProfile();
    std::vector<EbayCategoryOption> availableCategories;
    if (marketplace) availableCategories = dependencies.storedCategories(*marketplace);

    UserProfile updated = ProfilePersistenceCoordinator::makeUpdatedProfile(
        {.request = request,
         .currentProfile = currentProfile,
         .normalizedAdditionalKeys = std::move(keys),
         .availableFavoriteCategories = std::move(availableCategories),
         .productionAccountSnapshot = dependencies.cachedAccountData(EbayEnvironment::production),
         .sandboxAccountSnapshot = dependencies.cachedAccountData(EbayEnvironment::sandbox),
         .maxFavoriteDraftCategories = maxFavoriteDraftCategories});
    // A workspace switched while the sheet was open stays the active one.
    const UserProfile latest = dependencies.currentProfile();
    updated.activeProductionSellerWorkspaceID = latest.activeProductionSellerWorkspaceID;
    updated.activeSandboxSellerWorkspaceID = latest.activeSandboxSellerWorkspaceID;

    const bool secretsWereRead = !dependencies.secretsWereRead || dependencies.secretsWereRead();
    bool secretsHeldBack = false;
    if (!secretsWereRead) {
        secretsHeldBack = secretsDiffer(updated, latest);
        updated.openAIAPIKey = latest.openAIAPIKey;
        updated.ebayProductionCredentials = latest.ebayProductionCredentials;
        updated.ebaySandboxCredentials = latest.ebaySandboxCredentials;
        updated.additionalKeys = latest.additionalKeys;
    }

    SellerWorkspaceLocalState production = dependencies.loadLocalState(EbayEnvironment::production);
    production.draftDefaults = updated.ebayProductionDraftDefaults;
    SellerWorkspaceLocalState sandbox = dependencies.loadLocalState(EbayEnvironment::sandbox);
    sandbox.draftDefaults = updated.ebaySandboxDraftDefaults;

    try {
        dependencies.saveLocalState(EbayEnvironment::production, production);
        dependencies.saveLocalState(EbayEnvironment::sandbox, sandbox);
        if (secretsWereRead) {
            dependencies.persistWorkspaceSession(request.ebayProductionCredentials, EbayEnvironment::production);
            dependencies.persistWorkspaceSession(request.ebaySandboxCredentials, EbayEnvironment::sandbox);
            dependencies.persistSecrets(updated);
        }
        // Only a profile that reached the disk becomes the one in memory.
        dependencies.writeProfileFile(updated);
        dependencies.publishProfile(std::move(updated));
        dependencies.rebuildSellerWorkspaceBackings();
    } catch (...) {
        rethrowIfCancelled();
        return {.failureMessage = ProfileSheetRules::saveFailureMessage(errorDescription(std::current_exception()))};
    }
    if (secretsHeldBack) return {.failureMessage = std::string(ProfileSheetRules::secretsNotSavedMessage())};
    return {};
}

} // namespace quendral::ProfileSheetSaveCoordinator
