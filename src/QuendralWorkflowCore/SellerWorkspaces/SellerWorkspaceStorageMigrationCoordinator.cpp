#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageMigrationCoordinator.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral {

namespace fs = std::filesystem;

namespace {

bool migrationItemExists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

/// A folder with at least one visible entry; one that cannot be listed counts as empty.
bool migrationFolderHasVisibleEntries(const fs::path& folder)
{
    std::error_code error;
    if (!fs::is_directory(fs::status(folder, error))) return false;
    fs::directory_iterator entry(folder, error);
    for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
        if (!entry->path().filename().string().starts_with(".")) return true;
    }
    return false;
}

void appendPendingEnvironment(SellerWorkspaceRegistry& registry, EbayEnvironment environment)
{
    auto& pending = registry.pendingMigrationEnvironments;
    if (std::find(pending.begin(), pending.end(), environment) == pending.end()) pending.push_back(environment);
}

/// The seller an environment's older account data names, when it reads.
std::optional<EbayAccountDataSnapshot> legacyAccountSnapshot(const fs::path& file)
{
    try {
        const auto bytes = files::readFileIfExists(file);
        if (!bytes) return std::nullopt;
        return parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
            .get<EbayAccountDataSnapshot>();
    } catch (const std::exception&) {
        // An unreadable file still moves, to the pending workspace.
        return std::nullopt;
    }
}

class LegacyStorageMigration {
public:
    LegacyStorageMigration(const SellerWorkspaceStorageMigrationCoordinator::Request& request, UserProfile& profile,
                           const SellerWorkspaceStorageMigrationCoordinator::Services& services)
        : request_(request), legacy_(request.legacy), profile_(profile), services_(services)
    {
    }

    SellerWorkspaceStorageMigrationCoordinator::Result run()
    {
        services_.workspaces.ensureBaseDirectories();
        result_.registry = services_.workspaces.loadRegistry();
        storedSecrets_ = services_.secrets.load();
        for (const EbayEnvironment environment : allEbayEnvironments) migrateEnvironment(environment);
        if (sharedDataExists()) migrateSharedData();
        SellerWorkspaceStorageMigrationCoordinator::clearDirectoryContents(legacy_.imageDirectoryURL);
        return std::move(result_);
    }

private:
    EbayOAuthSessionState legacySession(EbayEnvironment environment) const
    {
        return SellerWorkspaceStorageMigrationCoordinator::legacyOAuthSessionState(
            environment, storedSecrets_, request_.legacyProfileOAuthSessionByEnvironment);
    }

    bool snapshotDataExists(EbayEnvironment environment) const
    {
        const auto& locations = legacy_.forEnvironment(environment);
        return migrationItemExists(locations.accountDataFileURL) ||
               migrationItemExists(locations.sellerListingsFileURL) ||
               migrationFolderHasVisibleEntries(locations.sellerListingImagesDirectoryURL) ||
               migrationFolderHasVisibleEntries(locations.activeListingEditImagesDirectoryURL);
    }

    bool hasMigrationEvidence(EbayEnvironment environment) const
    {
        if (snapshotDataExists(environment)) return true;
        const auto& registry = result_.registry;
        const auto& pending = registry.pendingMigrationEnvironments;
        if (std::find(pending.begin(), pending.end(), environment) != pending.end()) return true;
        if (std::any_of(
                registry.workspaces.begin(), registry.workspaces.end(),
                [&](const SellerWorkspaceSummary& entry) { return entry.workspaceID.environment == environment; })) {
            return true;
        }
        return !legacySession(environment).isEmpty();
    }

    EbayEnvironment sharedDataEnvironment() const
    {
        std::vector<EbayEnvironment> candidates;
        for (const EbayEnvironment environment : allEbayEnvironments) {
            if (hasMigrationEvidence(environment)) candidates.push_back(environment);
        }
        if (candidates.size() == 1) return candidates.front();
        const EbayEnvironment preferred = profile_.effectiveEbayEnvironment();
        if (candidates.empty() || std::find(candidates.begin(), candidates.end(), preferred) != candidates.end()) {
            return preferred;
        }
        return candidates.front();
    }

    bool sharedDataExists() const
    {
        for (const fs::path* file : {&legacy_.draftsFileURL, &legacy_.publishedDraftsFileURL,
                                     &legacy_.runSetupTemplatesFileURL, &legacy_.lastRunSetupSnapshotFileURL}) {
            if (migrationItemExists(*file)) return true;
        }
        for (const EbayEnvironment environment : allEbayEnvironments) {
            if (SellerWorkspaceStorageMigrationCoordinator::legacyWorkspaceLocalState(environment, profile_) !=
                SellerWorkspaceLocalState::empty()) {
                return true;
            }
        }
        return migrationFolderHasVisibleEntries(legacy_.draftImagesDirectoryURL) ||
               migrationFolderHasVisibleEntries(legacy_.publishedDraftImagesDirectoryURL);
    }

    void move(const fs::path& from, const fs::path& to)
    {
        if (auto replaced = SellerWorkspaceStorageMigrationCoordinator::moveReplacingDestinationIfNeeded(
                from, to, request_.now)) {
            result_.replacedItems.push_back(std::move(*replaced));
        }
    }

    void moveSnapshotData(EbayEnvironment environment, const SellerWorkspaceStorageCoordinator::WorkspacePaths& to)
    {
        services_.workspaces.ensureDirectories(to);
        const auto& from = legacy_.forEnvironment(environment);
        move(from.accountDataFileURL, to.accountDataFileURL);
        move(from.sellerListingsFileURL, to.sellerListingsFileURL);
        move(from.sellerListingImagesDirectoryURL, to.sellerListingImagesDirectoryURL);
        move(from.activeListingEditImagesDirectoryURL, to.activeListingEditImagesDirectoryURL);
    }

    void migrateEnvironment(EbayEnvironment environment)
    {
        const EbayOAuthSessionState session = legacySession(environment);
        const auto snapshot = legacyAccountSnapshot(legacy_.forEnvironment(environment).accountDataFileURL);
        const std::string userID = snapshot ? text::trimmed(snapshot->identity.userID) : std::string();

        if (!userID.empty()) {
            result_.registry.upsertSellerWorkspaceSummary(
                SellerWorkspaceSummary(*snapshot, snapshot->syncedAt, request_.now));
            const SellerWorkspaceID workspaceID(environment, userID);
            if (!profile_.activeSellerWorkspaceID(environment))
                profile_.setActiveSellerWorkspaceID(workspaceID, environment);
            moveSnapshotData(environment, services_.workspaces.workspacePaths(workspaceID));
            if (!session.isEmpty() && !services_.sessions.workspaceSession(workspaceID)) {
                services_.sessions.saveWorkspaceSession(session, workspaceID);
            }
            return;
        }

        if (snapshotDataExists(environment)) {
            moveSnapshotData(environment, services_.workspaces.pendingWorkspacePaths(environment));
            appendPendingEnvironment(result_.registry, environment);
        }
        if (!session.isEmpty() && !services_.sessions.pendingSession(environment)) {
            services_.sessions.savePendingSession(session, environment);
        }
    }

    void migrateSharedData()
    {
        const EbayEnvironment environment = sharedDataEnvironment();
        const SellerWorkspaceLocalState localState =
            SellerWorkspaceStorageMigrationCoordinator::legacyWorkspaceLocalState(environment, profile_);
        const auto& active = profile_.activeSellerWorkspaceID(environment);
        const auto destination = active ? services_.workspaces.workspacePaths(*active)
                                        : services_.workspaces.pendingWorkspacePaths(environment);
        services_.workspaces.ensureDirectories(destination);
        move(legacy_.draftsFileURL, destination.draftsFileURL);
        move(legacy_.publishedDraftsFileURL, destination.publishedDraftsFileURL);
        move(legacy_.runSetupTemplatesFileURL, destination.runSetupTemplatesFileURL);
        move(legacy_.lastRunSetupSnapshotFileURL, destination.lastRunSetupSnapshotFileURL);
        move(legacy_.draftImagesDirectoryURL, destination.draftImagesDirectoryURL);
        move(legacy_.publishedDraftImagesDirectoryURL, destination.publishedDraftImagesDirectoryURL);
        services_.workspaces.saveLocalState(localState, destination);
        if (!active) appendPendingEnvironment(result_.registry, environment);
    }

    const SellerWorkspaceStorageMigrationCoordinator::Request& request_;
    const SellerWorkspaceLegacyLocations& legacy_;
    UserProfile& profile_;
    const SellerWorkspaceStorageMigrationCoordinator::Services& services_;
    std::optional<StoredProfileSecrets> storedSecrets_;
    SellerWorkspaceStorageMigrationCoordinator::Result result_;
};

} // namespace

const SellerWorkspaceLegacyLocations::EnvironmentLocations& SellerWorkspaceLegacyLocations::forEnvironment(
    EbayEnvironment environment) const
{
    return environment == EbayEnvironment::sandbox ? sandbox : production;
}

SellerWorkspaceLegacyLocations SellerWorkspaceLegacyLocations::inDataFolder(const fs::path& appDirectory)
{
    const fs::path metadata = appDirectory / "metadata";
    const auto environmentLocations = [&](std::string_view environment) {
        const std::string name(environment);
        return EnvironmentLocations{
            .accountDataFileURL = metadata / ("ebay-account-data-" + name + ".json"),
            .sellerListingsFileURL = metadata / ("ebay-seller-listings-" + name + ".json"),
            .sellerListingImagesDirectoryURL = metadata / "ebay-seller-listing-images" / name,
            .activeListingEditImagesDirectoryURL = metadata / "ebay-active-listing-edit-images" / name,
        };
    };
    return SellerWorkspaceLegacyLocations{
        .draftsFileURL = appDirectory / "drafts" / "saved-drafts.json",
        .publishedDraftsFileURL = appDirectory / "drafts" / "published-drafts.json",
        .draftImagesDirectoryURL = appDirectory / "drafts" / "images",
        .publishedDraftImagesDirectoryURL = appDirectory / "drafts" / "published-images",
        .runSetupTemplatesFileURL = appDirectory / "run-templates.json",
        .lastRunSetupSnapshotFileURL = appDirectory / "last-run-setup.json",
        .imageDirectoryURL = appDirectory / "images",
        .production = environmentLocations(rawValue(EbayEnvironment::production)),
        .sandbox = environmentLocations(rawValue(EbayEnvironment::sandbox)),
    };
}

namespace SellerWorkspaceStorageMigrationCoordinator {

std::optional<fs::path> moveReplacingDestinationIfNeeded(const fs::path& from, const fs::path& to, Date now)
{
    if (!migrationItemExists(from)) return std::nullopt;
    files::createDirectories(to.parent_path());
    std::optional<fs::path> replaced;
    if (migrationItemExists(to)) replaced = files::setAsideReplacedItem(to, now);
    fs::rename(from, to);
    return replaced;
}

void clearDirectoryContents(const fs::path& folder)
{
    if (migrationItemExists(folder)) fs::remove_all(folder);
    files::createDirectories(folder);
}

void clearAllAppDirectoryContents(const fs::path& appDirectory)
{
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(appDirectory, error))) return;
    // Collected first: removing while iterating would skip entries.
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(appDirectory)) entries.push_back(entry.path());
    for (const auto& entry : entries) fs::remove_all(entry);
}

Result migrate(const Request& request, UserProfile& profile, const Services& services)
{
    return LegacyStorageMigration(request, profile, services).run();
}

EbayOAuthSessionState legacyOAuthSessionState(
    EbayEnvironment environment, const std::optional<StoredProfileSecrets>& storedSecrets,
    const std::map<EbayEnvironment, EbayOAuthSessionState>& legacyProfileOAuthSessionByEnvironment)
{
    if (storedSecrets) {
        const auto& credentials = environment == EbayEnvironment::sandbox ? storedSecrets->ebaySandboxCredentials
                                                                          : storedSecrets->ebayProductionCredentials;
        EbayOAuthSessionState candidate = credentials.sessionState();
        if (!candidate.isEmpty()) return candidate;
    }
    const auto fromProfile = legacyProfileOAuthSessionByEnvironment.find(environment);
    return fromProfile == legacyProfileOAuthSessionByEnvironment.end() ? EbayOAuthSessionState::empty()
                                                                       : fromProfile->second;
}

SellerWorkspaceLocalState legacyWorkspaceLocalState(EbayEnvironment environment, const UserProfile& profile)
{
    SellerWorkspaceLocalState state = SellerWorkspaceLocalState::empty();
    state.draftDefaults = profile.ebayDraftDefaults(environment);
    if (environment == EbayEnvironment::production) state.favoriteDraftCategories = profile.favoriteDraftCategories;
    state.hasSeededLegacyDraftDefaults = false;
    return state;
}

} // namespace SellerWorkspaceStorageMigrationCoordinator
} // namespace quendral
