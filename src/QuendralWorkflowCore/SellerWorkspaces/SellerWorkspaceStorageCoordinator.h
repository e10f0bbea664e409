#pragma once
// The folders of the seller workspaces: one per eBay seller account and
// environment, plus one pending workspace per environment that holds the work
// done before the seller's identity is known. Owns "registry.json", each
// workspace's "workspace-state.json", and the attach that moves a pending
// workspace into the seller's own.

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceDraftsMerge.h"

namespace quendral {

/// A registry or local state file that could not be read. It is moved aside
/// before anything is written in its place, so the seller's data survives.
struct SellerWorkspaceDamagedFile {
    std::filesystem::path file;
    /// Where the unreadable file now lies; none when it could not be moved
    /// (it then stays in place and is not overwritten).
    std::optional<std::filesystem::path> preservedAs;
    /// Why it could not be read.
    std::string reason;

    /// "Could not read registry.json (reason). It was kept as registry.json.damaged-20260102-030405."
    std::string message() const;

    friend bool operator==(const SellerWorkspaceDamagedFile&, const SellerWorkspaceDamagedFile&) = default;
};

/// The pending workspace holds files whose places the seller's workspace
/// already fills with different contents; nothing was moved.
class SellerWorkspaceAttachConflictError : public std::runtime_error {
public:
    explicit SellerWorkspaceAttachConflictError(std::vector<std::filesystem::path> conflictingPaths);
    /// Relative to the workspace folders, in the order they were found.
    const std::vector<std::filesystem::path>& conflictingPaths() const { return conflictingPaths_; }

private:
    std::vector<std::filesystem::path> conflictingPaths_;
};

/// Moving the pending workspace into the seller's failed part-way on the
/// disk. Its text is the seller's to read: what failed, in the system's words,
/// and that signing in again moves the rest.
class SellerWorkspaceAttachError : public std::runtime_error {
public:
    explicit SellerWorkspaceAttachError(const std::string& reason);
};

class SellerWorkspaceStorageCoordinator {
public:
    /// The locations of one workspace, seller or pending alike.
    struct WorkspacePaths {
        std::filesystem::path rootFolder;
        std::filesystem::path localStateFilePath;
        std::filesystem::path draftsFolder;
        std::filesystem::path draftImagesDirectoryPath;
        std::filesystem::path publishedDraftImagesFolder;
        std::filesystem::path draftsFilePath;
        std::filesystem::path publishedDraftsFilePath;
        std::filesystem::path runSetupTemplatesFilePath;
        std::filesystem::path lastRunSetupSnapshotFilePath;
        std::filesystem::path metadataFolder;
        std::filesystem::path accountDataFilePath;
        std::filesystem::path shippingServiceCatalogFilePath;
        std::filesystem::path sellerListingsFilePath;
        std::filesystem::path sellerListingImagesFolder;
        std::filesystem::path activeListingEditImagesFolder;
        std::filesystem::path transientImageFolder;

        static WorkspacePaths makeWorkspacePaths(const std::filesystem::path& rootFolder);

        friend bool operator==(const WorkspacePaths&, const WorkspacePaths&) = default;
    };

    using ReportDamagedFile = std::function<void(const SellerWorkspaceDamagedFile&)>;

    /// `reportDamagedFile` hears of every unreadable file (it may be empty);
    /// `now` dates the name an unreadable file is kept under.
    explicit SellerWorkspaceStorageCoordinator(std::filesystem::path sellerWorkspacesRootFolder,
                                               ReportDamagedFile reportDamagedFile = {},
                                               std::function<Date()> now = date::now);

    const std::filesystem::path& sellerWorkspacesRootFolder() const { return root_; }
    std::filesystem::path registryFilePath() const { return root_ / "registry.json"; }

    /// Creates the root folder with its parents.
    void ensureBaseDirectories() const;
    /// root / environment / the user id's folder-safe form.
    WorkspacePaths workspacePaths(const SellerWorkspaceID& workspaceID) const;
    /// root / "pending" / environment.
    WorkspacePaths pendingWorkspacePaths(EbayEnvironment environment) const;
    /// Creates the workspace's eight folders, stopping at the first failure.
    void ensureDirectories(const WorkspacePaths& paths) const;

    /// The stored registry. When the file is missing, or cannot be read (it
    /// is then moved aside and reported, never overwritten), the registry is
    /// made again from the seller workspace folders on disk, so no seller's
    /// work drops out of sight: each folder whose seller is known, from
    /// `knownWorkspaceIDs` (the workspaces the profile names) or from the
    /// account data cached in it, becomes an entry; a known one as used now.
    /// Creates nothing.
    SellerWorkspaceRegistry loadRegistry(const std::vector<SellerWorkspaceID>& knownWorkspaceIDs = {}) const;
    /// Writes "registry.json" atomically; the root folder must exist. An
    /// unreadable file still in its place is moved aside first (and the save
    /// fails when it cannot be).
    void saveRegistry(const SellerWorkspaceRegistry& registry) const;
    /// As loadRegistry, for the workspace's "workspace-state.json".
    SellerWorkspaceLocalState loadLocalState(const WorkspacePaths& paths) const;
    /// Creates the workspace folders, then writes "workspace-state.json" as
    /// saveRegistry writes the registry.
    void saveLocalState(const SellerWorkspaceLocalState& state, const WorkspacePaths& paths) const;

    /// Pending drafts that were not the pending workspace's own work, and
    /// went elsewhere instead of to the seller signing in.
    struct DraftsKeptElsewhere {
        enum class Reason {
            /// Another seller's workspace holds them by id: they went back there,
            /// merged with that seller's drafts.
            heldByAnotherSeller,
            /// A seller's published history shows them published since they were
            /// saved: they are saved drafts nowhere.
            publishedByASeller,
            /// Set aside in the environment's unclaimed folder
            /// (`unclaimedDraftsPaths`) by an earlier version, which took a
            /// draft whose photos were missing for a copy; read from its notes
            /// only, never chosen now.
            ownerUnknown,
            /// A seller's published history holds them, and they were edited
            /// after that publish: they went back to that seller's saved
            /// drafts with their edits (or, the seller being the one signing
            /// in, stay with them).
            publishedAndEditedSince,
            /// Work of the pending workspace's own whose photo files are not
            /// all there: they stay with the seller signing in, the photos
            /// missing as they were.
            keptWithPhotosMissing,
        };
        Reason reason = Reason::heldByAnotherSeller;
        /// The seller's workspace folder; for `ownerUnknown`, the unclaimed folder.
        std::filesystem::path folder;
        std::set<Uuid> draftIDs;

        friend bool operator==(const DraftsKeptElsewhere&, const DraftsKeptElsewhere&) = default;
    };
    /// What an attach did beyond moving files.
    struct AttachResult {
        /// When both workspaces held saved drafts: how they were merged.
        std::optional<SellerWorkspaceDraftsMerge::Result> mergedDrafts;
        std::vector<DraftsKeptElsewhere> draftsKeptElsewhere;
    };
    /// Moves everything in the environment's pending workspace into the
    /// seller's workspace and removes the pending folder. Nothing moves when
    /// there is no pending folder.
    ///
    /// First the pending drafts that are not the pending workspace's own work
    /// leave it (`DraftsKeptElsewhere`): copies that older versions left of
    /// another seller's drafts go back to that seller's file, merged
    /// (SellerWorkspaceDraftsMerge), with the photos they name that it lacks;
    /// drafts a seller has published since they were saved go; drafts a
    /// seller published and that were edited since go back to that seller's
    /// saved drafts. Only what a seller's records name is taken for someone
    /// else's: the rest is the seller's own work, photos missing or not (the
    /// drafts that miss some are named among the groups, staying). An
    /// activation note, when there is one, records them all before anything
    /// is written (`draftsKeptElsewhereToTell`).
    ///
    /// Then the move is planned. A file the seller's workspace already holds
    /// with the same contents is dropped from the pending side. When both hold
    /// saved drafts ("saved-drafts.json" or its journal), the seller's file is
    /// written whole with both sides' drafts merged by id and the pending ones
    /// go. Any other clash (different contents, a file where a folder goes,
    /// drafts of either side that do not read whole) refuses the attach with
    /// SellerWorkspaceAttachConflictError before anything moves into the
    /// seller's workspace. Otherwise `beforeMovingIn` runs (an error it throws
    /// ends the attach there), and the files move. A file-system failure
    /// part-way leaves what moved in the seller's workspace and the rest in the
    /// pending one, and throws SellerWorkspaceAttachError; attaching again
    /// finishes.
    AttachResult attachPendingWorkspace(EbayEnvironment environment, const SellerWorkspaceID& workspaceID,
                                        const std::function<void()>& beforeMovingIn = {}) const;
    /// root / "pending" / "<environment>-unclaimed": where earlier versions set
    /// aside drafts they took for copies of no known seller, laid out as a
    /// workspace's drafts are. Nothing is set aside there any more.
    WorkspacePaths unclaimedDraftsPaths(EbayEnvironment environment) const;

    /// A sign-in in progress: the workspace it activates and what the attach
    /// has sent elsewhere so far.
    struct ActivationNote {
        SellerWorkspaceSummary workspace;
        std::vector<DraftsKeptElsewhere> draftsKeptElsewhere;
    };
    /// Before a sign-in moves the pending workspace into the seller's: the
    /// workspace it activates, kept beside the pending folder until the move
    /// has ended, so that a start-up after a crash in between finishes the
    /// move (once the registry and the profile name that workspace) and tells
    /// what the attach sent elsewhere.
    void noteActivationUnderWay(const SellerWorkspaceSummary& summary) const;
    /// The note of the environment's sign-in in progress; none when there is
    /// none. A note that does not read (or names another environment) is set
    /// aside as damaged and reported, and answers none.
    std::optional<ActivationNote> activationUnderWay(EbayEnvironment environment) const;
    /// What the environment's note records as sent elsewhere and the pending
    /// workspace no longer holds: what has happened and is to be told.
    std::vector<DraftsKeptElsewhere> draftsKeptElsewhereToTell(EbayEnvironment environment) const;
    /// Once the sign-in has ended, or was refused before anything moved.
    void endActivationUnderWay(EbayEnvironment environment) const;

    /// Removes the seller's workspace folder; a missing folder is no error.
    /// The registry is the caller's to update. The folder leaves its place in
    /// one step (setWorkspaceAsideForDeletion) before it is removed.
    void deleteWorkspace(const SellerWorkspaceID& workspaceID) const;
    /// Renames the seller's workspace folder out of its place in one step,
    /// into root / "deleting" / environment / "<folder>.<yyyyMMdd-HHmmss>",
    /// and answers where it lies now; none when there was no folder. No
    /// workspace reads it there: the caller commits the registry, then
    /// removes it (removeWorkspaceSetAside).
    std::optional<std::filesystem::path> setWorkspaceAsideForDeletion(const SellerWorkspaceID& workspaceID) const;
    /// Removes a folder set aside for deletion; what cannot go is left for
    /// the next start-up.
    static void removeWorkspaceSetAside(const std::filesystem::path& folder);
    /// At start-up: the folders deletions set aside that a crash kept. One
    /// whose workspace `registry` still names was never deleted (the registry
    /// was not committed): it goes back to its place when that is free. Every
    /// other one is removed.
    void finishInterruptedWorkspaceDeletions(const SellerWorkspaceRegistry& registry) const;
    /// Removes the environment's pending workspace folder.
    void clearPendingWorkspace(EbayEnvironment environment) const;

    /// The account data a workspace (or an older folder) caches, when it
    /// reads; none otherwise. A cache: one that does not read is left alone.
    static std::optional<EbayAccountDataSnapshot> readableAccountData(const std::filesystem::path& file);

private:
    /// The steps that send the pending drafts that are not its own elsewhere.
    struct PendingDraftsSort;

    AttachResult attachPendingWorkspaceFiles(EbayEnvironment environment, const SellerWorkspaceID& workspaceID,
                                             const std::function<void()>& beforeMovingIn) const;
    std::vector<DraftsKeptElsewhere> sendElsewhereDraftsNotOfThePending(EbayEnvironment environment,
                                                                        const SellerWorkspaceID& workspaceID) const;
    std::filesystem::path activationNotePath(EbayEnvironment environment) const;
    /// The note; none when there is none. Throws when it does not read.
    std::optional<ActivationNote> readActivationNote(EbayEnvironment environment) const;
    void writeActivationNote(const ActivationNote& note) const;
    /// Adds to the environment's note, when there is one that reads.
    void recordInActivationNote(EbayEnvironment environment, const std::vector<DraftsKeptElsewhere>& sent) const;
    /// Reads the file with `decode`; a missing file gives false, an
    /// unreadable one is moved aside and reported and gives false too.
    bool readWorkspaceFile(const std::filesystem::path& file,
                           const std::function<void(const std::string&)>& decode) const;
    /// Moves an existing file that `decode` cannot read out of the way before a save.
    void setAsideUnreadableBeforeSaving(const std::filesystem::path& file,
                                        const std::function<void(const std::string&)>& decode) const;
    std::optional<std::filesystem::path> preserveDamaged(const std::filesystem::path& file,
                                                         const std::string& reason) const;
    SellerWorkspaceRegistry registryFromWorkspaceFolders(const std::vector<SellerWorkspaceID>& knownWorkspaceIDs) const;

    std::filesystem::path root_;
    ReportDamagedFile reportDamagedFile_;
    std::function<Date()> now_;
};

} // namespace quendral
