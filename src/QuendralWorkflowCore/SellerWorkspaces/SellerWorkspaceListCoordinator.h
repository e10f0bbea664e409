#pragma once
// The rules of the seller workspace list: registry updates, the order the
// screens list workspaces in, which workspace is active in an environment,
// the entry a sign-in makes, who becomes active after a deletion, and the
// locations each workspace binding points the store at. Pure.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral {

struct EbayIdentityUserResponse;

/// The store's file locations that follow the seller workspaces: the first
/// ten follow the active (production) workspace, the rest each its own
/// environment's workspace.
struct SellerWorkspaceBackings {
    std::filesystem::path imageDirectoryURL;
    std::filesystem::path draftsDirectoryURL;
    std::filesystem::path draftImagesDirectoryURL;
    std::filesystem::path publishedDraftImagesDirectoryURL;
    std::filesystem::path draftsFileURL;
    std::filesystem::path publishedDraftsFileURL;
    std::filesystem::path runSetupTemplatesFileURL;
    std::filesystem::path lastRunSetupSnapshotFileURL;
    std::filesystem::path ebaySellerListingImagesDirectoryURL;
    std::filesystem::path ebayActiveListingEditImagesDirectoryURL;
    std::filesystem::path ebayAccountDataProductionURL;
    std::filesystem::path ebayAccountDataSandboxURL;
    std::filesystem::path ebayShippingServiceCatalogProductionURL;
    std::filesystem::path ebayShippingServiceCatalogSandboxURL;
    std::filesystem::path ebaySellerListingsProductionURL;
    std::filesystem::path ebaySellerListingsSandboxURL;
    std::filesystem::path ebaySellerListingProductionImagesDirectoryURL;
    std::filesystem::path ebaySellerListingSandboxImagesDirectoryURL;
    std::filesystem::path ebayActiveListingEditProductionImagesDirectoryURL;
    std::filesystem::path ebayActiveListingEditSandboxImagesDirectoryURL;

    friend bool operator==(const SellerWorkspaceBackings&, const SellerWorkspaceBackings&) = default;
};

namespace SellerWorkspaceListCoordinator {

/// The owner key of the photo library and rows shown while the working
/// environment has no seller workspace.
inline constexpr const char* pendingProductionOwnerKey = "pending::production";

/// Replaces the entry of the same workspace (environment and exact user id)
/// in place, keeping its creation time, the later last use and its last sync
/// when the new entry has none; appends an unknown workspace. Never reorders
/// or removes.
void upsertSellerWorkspaceSummary(const SellerWorkspaceSummary& summary, SellerWorkspaceRegistry& registry);

/// Most recently used first, then the display name (username trimmed, else
/// the user id) in a localized case-insensitive comparison; stable.
std::vector<SellerWorkspaceSummary> sortedSellerWorkspaceSummaries(std::vector<SellerWorkspaceSummary> summaries);

/// A sorted list for every environment, empty ones included.
std::map<EbayEnvironment, std::vector<SellerWorkspaceSummary>> sellerWorkspacesByEnvironment(
    const SellerWorkspaceRegistry& registry);

/// The profile's active workspace of the environment, but only while the registry holds it.
std::optional<SellerWorkspaceID> activeSellerWorkspaceID(EbayEnvironment environment, const UserProfile& profile,
                                                         const SellerWorkspaceRegistry& registry);

/// The registry entry for a signed-in seller: the identity's texts trimmed,
/// falling back to the known entry's; the marketplace must be supported.
/// Throws OpenAIItemIdentifierError::requestFailed(-1, ...) with a whole
/// sentence when the user id is blank or the marketplace is missing or
/// unsupported.
SellerWorkspaceSummary signedInSellerWorkspaceSummary(const EbayIdentityUserResponse& identity,
                                                      EbayEnvironment environment,
                                                      const SellerWorkspaceRegistry& registry, Date now);

/// Who is active in the environment once `deleted` is gone from `registry`
/// (the registry without it): the most recently used remaining workspace,
/// none when no workspace of that environment is left.
std::optional<SellerWorkspaceID> activeSellerWorkspaceAfterDeletion(EbayEnvironment environment,
                                                                    const SellerWorkspaceRegistry& registry);

/// Every location the store binds, and the owner key of the photo library
/// and rows: the active workspace's key, or "pending::production".
struct Binding {
    SellerWorkspaceBackings backings;
    std::string ownerKey;
    /// Both environments' workspaces (each its active seller workspace, else
    /// its pending one), production first; their folders are made before binding.
    std::vector<SellerWorkspaceStorageCoordinator::WorkspacePaths> environmentWorkspaces;
};

Binding binding(const UserProfile& profile, const SellerWorkspaceRegistry& registry,
                const SellerWorkspaceStorageCoordinator& workspaces);

} // namespace SellerWorkspaceListCoordinator
} // namespace quendral
