#pragma once
// Carrying the single-folder layout of older versions (drafts, run setups,
// eBay caches and listing photos directly in the data folder, OAuth tokens in
// the profile's credentials) into seller workspaces. It runs at every launch
// and keeps no done-flag: each step looks for its older source and does
// nothing once the source has moved.
//
// Also the data folder's file primitives: the replacing move, the folder
// clear and the emptying of the whole data folder.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralDomain/Profile/UserProfileDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

class EbayOAuthSessionStore;
class ProfileSecretsStore;
class SellerWorkspaceStorageCoordinator;
struct StoredProfileSecrets;

/// Where older versions kept the seller's data, below the data folder.
struct SellerWorkspaceLegacyLocations {
    struct EnvironmentLocations {
        std::filesystem::path accountDataFilePath;
        std::filesystem::path sellerListingsFilePath;
        std::filesystem::path sellerListingImagesFolder;
        std::filesystem::path activeListingEditImagesFolder;

        friend bool operator==(const EnvironmentLocations&, const EnvironmentLocations&) = default;
    };

    std::filesystem::path draftsFilePath;
    std::filesystem::path publishedDraftsFilePath;
    std::filesystem::path draftImagesDirectoryPath;
    std::filesystem::path publishedDraftImagesFolder;
    std::filesystem::path runSetupTemplatesFilePath;
    std::filesystem::path lastRunSetupSnapshotFilePath;
    /// The photo library of the single-folder layout; emptied, never moved.
    std::filesystem::path imageFolder;
    EnvironmentLocations production;
    EnvironmentLocations sandbox;

    const EnvironmentLocations& forEnvironment(EbayEnvironment environment) const;

    /// "drafts/saved-drafts.json", "run-templates.json",
    /// "metadata/ebay-account-data-production.json", ... below `appDirectory`.
    static SellerWorkspaceLegacyLocations inDataFolder(const std::filesystem::path& appDirectory);

    friend bool operator==(const SellerWorkspaceLegacyLocations&, const SellerWorkspaceLegacyLocations&) = default;
};

namespace SellerWorkspaceStorageMigrationCoordinator {

/// Moves `from` to `to` when `from` exists (file or folder); nothing happens
/// when it does not. The destination's parent is created. Whatever already
/// lies at `to` is renamed beside itself to "<name>.replaced-<yyyyMMdd-HHmmss>"
/// (the local time `now`) rather than removed, so older data wins the place
/// and the newer data is still there. Returns where that item went.
std::optional<std::filesystem::path> moveReplacingDestinationIfNeeded(const std::filesystem::path& from,
                                                                      const std::filesystem::path& to, Date now);

/// Removes whatever lies at `folder` (folder or file) and creates an empty
/// folder there with its parents.
void clearDirectoryContents(const std::filesystem::path& folder);

/// Deletes every entry directly inside the data folder, hidden ones too, in
/// listing order; the first failure is thrown and later entries stay. A
/// missing data folder, or a plain file in its place, is left alone.
void clearAllAppDirectoryContents(const std::filesystem::path& appDirectory);

/// The seller workspace services the pass works through.
struct Services {
    const SellerWorkspaceStorageCoordinator& workspaces;
    EbayOAuthSessionStore& sessions;
    const ProfileSecretsStore& secrets;
};

struct Request {
    SellerWorkspaceLegacyLocations legacy;
    /// OAuth sessions the profile file itself still carried in its credentials.
    std::map<EbayEnvironment, EbayOAuthSessionState> legacyProfileOAuthSessionByEnvironment;
    Date now;
};

struct Result {
    /// The registry with the workspaces and pending environments the pass
    /// found; the caller publishes and saves it.
    SellerWorkspaceRegistry registry;
    /// Where two versions of one of the seller's shared items met (drafts,
    /// run setups, draft photos; eBay's caches are simply replaced), the copy
    /// not in use, where it now lies: a workspace item that older data took the place of
    /// ("<name>.replaced-<stamp>"), or older data that could not take a
    /// workspace item's place without hiding what that holds
    /// ("<name>.incoming-<stamp>"). The caller tells the seller.
    std::vector<std::filesystem::path> keptCopies;

    friend bool operator==(const Result&, const Result&) = default;
};

/// One pass: every environment's eBay caches and OAuth session to the
/// seller's workspace (or the pending one when the seller is not known), the
/// shared drafts and run setups to the workspace chosen for them, and the
/// single-folder photo library emptied. `profile` gains the active workspace
/// of an environment that had none. The first failure is thrown; what moved
/// stays moved, and `profile` keeps what was recorded in it. The caller then
/// publishes and saves the registry, rewrites the secrets record from the
/// profile (dropping the tokens older records carried) and saves the profile.
///
/// Where the workspace already holds a shared file with other contents, both
/// are kept. An older drafts file ("saved-drafts.json", "published-drafts.json")
/// takes the workspace file's place only when it holds every draft that one
/// holds; otherwise the workspace keeps its own. The draft photo folders are
/// merged photo by photo. A file the same as the workspace's is dropped.
Result migrate(const Request& request, UserProfile& profile, const Services& services);

/// One sentence for the seller naming where the copies not in use lie,
/// relative to the data folder; empty when there are none.
std::string keptCopiesNotice(const std::vector<std::filesystem::path>& keptCopies,
                             const std::filesystem::path& appDirectory);

/// The environment's session from older storage: the secrets record's
/// credentials when they carry one, else the profile file's, else empty.
EbayOAuthSessionState legacyOAuthSessionState(
    EbayEnvironment environment, const std::optional<StoredProfileSecrets>& storedSecrets,
    const std::map<EbayEnvironment, EbayOAuthSessionState>& legacyProfileOAuthSessionByEnvironment);

/// The workspace settings an older profile carried for the environment
/// (favourites belong to production only).
SellerWorkspaceLocalState legacyWorkspaceLocalState(EbayEnvironment environment, const UserProfile& profile);

} // namespace SellerWorkspaceStorageMigrationCoordinator
} // namespace quendral
