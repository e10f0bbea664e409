// Seller workspaces in the store: the storage migration into workspace
// folders, the workspace backings, the workspace list and the switch of the
// run workspaces between owners.
//
// The bodies here are the smallest that let start-up bind the pending or the
// active workspaces; the migration and the list order come with the seller
// workspace work.

#include "QuendralMornex/Store/AppStore.h"

#include <utility>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral {

void AppStore::migrateSellerWorkspaceStorageIfNeeded() {}

void AppStore::rebuildSellerWorkspaceBackings()
{
    const SellerWorkspaceStorageCoordinator& storage = *sellerWorkspaceStorageCoordinator_;
    storage.ensureBaseDirectories();
    sellerWorkspaceRegistry_ = storage.loadRegistry();
    refreshSellerWorkspacesByEnvironment();
    auto pathsOf = [&](EbayEnvironment environment) {
        const std::optional<SellerWorkspaceID> id = activeSellerWorkspaceID(environment);
        return id ? storage.workspacePaths(*id) : storage.pendingWorkspacePaths(environment);
    };
    const auto production = pathsOf(EbayEnvironment::production);
    const auto sandbox = pathsOf(EbayEnvironment::sandbox);
    storage.ensureDirectories(production);
    storage.ensureDirectories(sandbox);
    const EbayEnvironment activeEnvironment = profile_.effectiveEbayEnvironment();
    const auto active = pathsOf(activeEnvironment);
    backings_ = {
        .imageDirectoryURL = active.transientImageDirectoryURL,
        .draftsDirectoryURL = active.draftsDirectoryURL,
        .draftImagesDirectoryURL = active.draftImagesDirectoryURL,
        .publishedDraftImagesDirectoryURL = active.publishedDraftImagesDirectoryURL,
        .draftsFileURL = active.draftsFileURL,
        .publishedDraftsFileURL = active.publishedDraftsFileURL,
        .runSetupTemplatesFileURL = active.runSetupTemplatesFileURL,
        .lastRunSetupSnapshotFileURL = active.lastRunSetupSnapshotFileURL,
        .ebaySellerListingImagesDirectoryURL = active.sellerListingImagesDirectoryURL,
        .ebayActiveListingEditImagesDirectoryURL = active.activeListingEditImagesDirectoryURL,
        .ebayAccountDataProductionURL = production.accountDataFileURL,
        .ebayAccountDataSandboxURL = sandbox.accountDataFileURL,
        .ebayShippingServiceCatalogProductionURL = production.shippingServiceCatalogFileURL,
        .ebayShippingServiceCatalogSandboxURL = sandbox.shippingServiceCatalogFileURL,
        .ebaySellerListingsProductionURL = production.sellerListingsFileURL,
        .ebaySellerListingsSandboxURL = sandbox.sellerListingsFileURL,
        .ebaySellerListingProductionImagesDirectoryURL = production.sellerListingImagesDirectoryURL,
        .ebaySellerListingSandboxImagesDirectoryURL = sandbox.sellerListingImagesDirectoryURL,
        .ebayActiveListingEditProductionImagesDirectoryURL = production.activeListingEditImagesDirectoryURL,
        .ebayActiveListingEditSandboxImagesDirectoryURL = sandbox.activeListingEditImagesDirectoryURL,
    };
    const std::optional<SellerWorkspaceID> activeID = activeSellerWorkspaceID(activeEnvironment);
    switchWorkflowWorkspaceOwnerIfNeeded(activeID ? activeID->id() : "pending::production");
    refreshProfileWorkspaceMirrors();
}

void AppStore::refreshSellerWorkspacesByEnvironment()
{
    std::map<EbayEnvironment, std::vector<SellerWorkspaceSummary>> byEnvironment;
    for (const EbayEnvironment environment : allEbayEnvironments) byEnvironment[environment];
    for (const SellerWorkspaceSummary& summary : sellerWorkspaceRegistry_.workspaces) {
        byEnvironment[summary.workspaceID.environment].push_back(summary);
    }
    setSellerWorkspacesByEnvironment(std::move(byEnvironment));
}

std::optional<SellerWorkspaceID> AppStore::activeSellerWorkspaceID(EbayEnvironment environment) const
{
    const std::optional<SellerWorkspaceID>& id = profile_.activeSellerWorkspaceID(environment);
    if (!id) return std::nullopt;
    for (const SellerWorkspaceSummary& summary : sellerWorkspaceRegistry_.workspaces) {
        if (summary.workspaceID == *id) return id;
    }
    return std::nullopt;
}

EbayOAuthEnvironmentCredentials AppStore::mergedEbayCredentialsForEditing(EbayEnvironment environment) const
{
    const EbayOAuthEnvironmentCredentials developer =
        (environment == EbayEnvironment::sandbox ? profile_.ebaySandboxCredentials : profile_.ebayProductionCredentials)
            .developerCredentialsOnly();
    try {
        if (const auto pending = ebayOAuthSessionStore_->pendingSession(environment); pending && !pending->isEmpty()) {
            return developer.merged(pending);
        }
    } catch (const std::exception&) {
    }
    if (const std::optional<SellerWorkspaceID> id = activeSellerWorkspaceID(environment)) {
        try {
            if (const auto session = ebayOAuthSessionStore_->workspaceSession(*id); session && !session->isEmpty()) {
                return developer.merged(session);
            }
        } catch (const std::exception&) {
        }
    }
    return developer;
}

void AppStore::switchWorkflowWorkspaceOwnerIfNeeded(const std::string& ownerKey)
{
    PhotoLibraryStore& library = *photoLibrary_;
    if (library.currentWorkflowWorkspaceOwnerKey() == ownerKey) return;
    const RunSessionConfiguration configuration = runs_->activeRunConfiguration();
    if (const std::optional<std::string> oldKey = library.currentWorkflowWorkspaceOwnerKey()) {
        auto stored = library.workflowWorkspaceStateByPresetID();
        stored[configuration.presetID] = currentWorkflowWorkspaceState();
        auto byOwner = library.workflowWorkspaceStatesByOwnerKey();
        byOwner[*oldKey] = std::move(stored);
        library.setWorkflowWorkspaceStatesByOwnerKey(std::move(byOwner));
    }
    library.setCurrentWorkflowWorkspaceOwnerKey(ownerKey);
    std::map<RunPresetID, WorkflowWorkspaceState> stored;
    if (const auto it = library.workflowWorkspaceStatesByOwnerKey().find(ownerKey);
        it != library.workflowWorkspaceStatesByOwnerKey().end()) {
        stored = it->second;
    }
    library.setWorkflowWorkspaceStateByPresetID(stored);
    const auto active = stored.find(configuration.presetID);
    applyWorkflowWorkspaceState(active == stored.end() ? WorkflowWorkspaceState::empty() : active->second,
                                configuration);
}

void AppStore::clearDirectoryContents(const std::filesystem::path& directoryURL)
{
    std::filesystem::remove_all(directoryURL);
    files::createDirectories(directoryURL);
}

} // namespace quendral
