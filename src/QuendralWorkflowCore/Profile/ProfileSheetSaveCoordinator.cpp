#include "QuendralWorkflowCore/Profile/ProfileSheetSaveCoordinator.h"

#include <exception>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"

namespace quendral::ProfileSheetSaveCoordinator {

Outcome save(const ProfileSheetRules::ProfileSheetEdits& edits, const Dependencies& dependencies)
{
    // Everything up to the first write only reads; nothing of it can fail.
    std::vector<UserAPIKey> keys = dependencies.normalizedAdditionalKeys(edits.additionalKeys);
    const ProfileSheetSaveRequest request = ProfileSheetRules::saveRequest(edits, keys);
    // The sheet shows and saves the production environment only.
    const std::optional<EbayMarketplace> marketplace =
        dependencies.activeSellerMarketplace(EbayEnvironment::production);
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

    SellerWorkspaceLocalState production = dependencies.loadLocalState(EbayEnvironment::production);
    production.draftDefaults = updated.ebayProductionDraftDefaults;
    SellerWorkspaceLocalState sandbox = dependencies.loadLocalState(EbayEnvironment::sandbox);
    sandbox.draftDefaults = updated.ebaySandboxDraftDefaults;

    try {
        dependencies.saveLocalState(EbayEnvironment::production, production);
        dependencies.saveLocalState(EbayEnvironment::sandbox, sandbox);
        dependencies.persistWorkspaceSession(request.ebayProductionCredentials, EbayEnvironment::production);
        dependencies.persistWorkspaceSession(request.ebaySandboxCredentials, EbayEnvironment::sandbox);
        dependencies.persistSecrets(updated);
        // Only a profile that reached the disk becomes the one in memory.
        dependencies.writeProfileFile(updated);
        dependencies.publishProfile(std::move(updated));
        dependencies.rebuildSellerWorkspaceBackings();
    } catch (const CancellationError&) {
        throw;
    } catch (...) {
        return {.failureMessage = ProfileSheetRules::saveFailureMessage(errorDescription(std::current_exception()))};
    }
    return {};
}

} // namespace quendral::ProfileSheetSaveCoordinator
