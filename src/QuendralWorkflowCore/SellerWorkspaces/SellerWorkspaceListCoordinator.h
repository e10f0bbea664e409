#pragma once
// The rules of the seller workspace list: the order the screens list
// workspaces in, which workspace is active in an environment,
// the entry a sign-in makes, who becomes active after a deletion, and the
// workspaces the store binds its locations to. Pure.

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

namespace SellerWorkspaceListCoordinator {

/// The owner key of the photo library and rows shown while the working
/// environment has no seller workspace.
inline constexpr const char* pendingProductionOwnerKey = "pending::production";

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

/// The workspaces the store binds: each environment's active seller
/// workspace, else its pending one; the working environment's is the active
/// one. `ownerKey` names the photo library and rows to show: the active
/// workspace's key, or "pending::production".
struct Binding {
    SellerWorkspaceStorageCoordinator::WorkspacePaths production;
    SellerWorkspaceStorageCoordinator::WorkspacePaths sandbox;
    SellerWorkspaceStorageCoordinator::WorkspacePaths active;
    std::string ownerKey;
};

Binding binding(const UserProfile& profile, const SellerWorkspaceRegistry& registry,
                const SellerWorkspaceStorageCoordinator& workspaces);

} // namespace SellerWorkspaceListCoordinator
} // namespace quendral
