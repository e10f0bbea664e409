#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/EnumTable.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

namespace quendral {

namespace fs = std::filesystem;

namespace {

std::string attachConflictMessage(const std::vector<fs::path>& paths)
{
    constexpr std::size_t shown = 5;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < paths.size() && i < shown; ++i) {
        names.push_back(paths[i].generic_string());
    }
    std::string message = "The work saved before signing in could not be moved into this seller's workspace, "
                          "because both hold different versions of " +
                          text::join(names, ", ");
    if (paths.size() > shown) message += " and " + std::to_string(paths.size() - shown) + " more";
    return message + ". Nothing was moved.";
}

struct PendingMergeStep {
    enum class Kind { createFolder, moveEntry, dropDuplicate };
    Kind kind;
    fs::path source;
    fs::path destination;
};

/// Every step of merging `source` into `target`, parents before children,
/// leaving out the entries `handled` names (relative to both folders);
/// throws the conflict error when any other entry clashes with the target,
/// or when `conflicts` is not empty already.
std::vector<PendingMergeStep> plannedPendingMerge(const fs::path& source, const fs::path& target,
                                                  const std::vector<fs::path>& handled, std::vector<fs::path> conflicts)
{
    std::vector<PendingMergeStep> steps;
    // Does not follow symbolic links: a link is moved as the link itself.
    for (auto entry = fs::recursive_directory_iterator(source); entry != fs::recursive_directory_iterator(); ++entry) {
        const fs::path relative = entry->path().lexically_relative(source);
        if (std::find(handled.begin(), handled.end(), relative) != handled.end()) continue;
        if (std::find(conflicts.begin(), conflicts.end(), relative) != conflicts.end()) continue;
        const fs::path destination = target / relative;
        const fs::file_status status = entry->symlink_status();
        std::error_code error;
        const fs::file_status destinationStatus = fs::symlink_status(destination, error);
        const bool destinationExists = fs::exists(destinationStatus);

        if (fs::is_directory(status)) {
            if (destinationExists && !fs::is_directory(destinationStatus)) conflicts.push_back(relative);
            steps.push_back({PendingMergeStep::Kind::createFolder, entry->path(), destination});
        } else if (!destinationExists) {
            steps.push_back({PendingMergeStep::Kind::moveEntry, entry->path(), destination});
        } else if (fs::is_regular_file(status) && fs::is_regular_file(destinationStatus) &&
                   files::haveSameContents(entry->path(), destination)) {
            steps.push_back({PendingMergeStep::Kind::dropDuplicate, entry->path(), destination});
        } else {
            conflicts.push_back(relative);
        }
    }
    if (!conflicts.empty()) throw SellerWorkspaceAttachConflictError(std::move(conflicts));
    return steps;
}

void removeWorkspaceFolderIfPresent(const fs::path& folder)
{
    if (fs::exists(fs::symlink_status(folder))) fs::remove_all(folder);
}

DraftStorageCoordinator workspaceDraftStorage(const SellerWorkspaceStorageCoordinator::WorkspacePaths& paths)
{
    return {.draftsFilePath = paths.draftsFilePath,
            .publishedDraftsFilePath = paths.publishedDraftsFilePath,
            .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
            .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
}

/// The saved drafts' file and journal, where either exists, relative to the workspace folder.
std::vector<fs::path> heldSavedDraftFiles(const SellerWorkspaceStorageCoordinator::WorkspacePaths& paths)
{
    std::vector<fs::path> held;
    const DraftStorageCoordinator storage = workspaceDraftStorage(paths);
    for (const fs::path& file : {storage.draftsFilePath, storage.savedDraftsJournalPath()}) {
        if (fs::exists(fs::symlink_status(file))) held.push_back(file.lexically_relative(paths.rootFolder));
    }
    return held;
}

/// A workspace's saved drafts when all of them read, the journal's changes included.
std::optional<std::vector<SavedListingDraft>> wholeSavedDrafts(
    const SellerWorkspaceStorageCoordinator::WorkspacePaths& paths)
{
    try {
        DraftStorageCoordinator::EncodedSavedDrafts loaded = workspaceDraftStorage(paths).loadEncodedSavedDrafts();
        if (loaded.journal.damage) return std::nullopt;
        return std::move(loaded.drafts);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Whether every photo the draft shows lies in one of the folders: a draft
/// saved into a workspace has its photos copied there.
bool draftPhotosLieIn(const SavedListingDraft& draft, const std::vector<fs::path>& imagesFolders)
{
    return std::all_of(draft.images.begin(), draft.images.end(), [&](const SavedDraftImage& image) {
        return std::any_of(imagesFolders.begin(), imagesFolders.end(), [&](const fs::path& folder) {
            return readableStoredImageFile(folder, image.storedFilename).has_value();
        });
    });
}

/// Merges drafts of the pending workspace into another workspace's file, with
/// the photos they name that it lacks: the photos first, then the file, so a
/// crash in between leaves the drafts pending and the next attach sends them again.
void mergeDraftsIntoWorkspace(const SellerWorkspaceStorageCoordinator::WorkspacePaths& pending,
                              const SellerWorkspaceStorageCoordinator::WorkspacePaths& destination,
                              const std::vector<SavedListingDraft>& drafts)
{
    std::vector<SavedListingDraft> held;
    if (!heldSavedDraftFiles(destination).empty()) {
        std::optional<std::vector<SavedListingDraft>> read = wholeSavedDrafts(destination);
        if (!read) throw FileError(destination.draftsFilePath, "does not read whole, so nothing was added to it");
        held = std::move(*read);
    }
    for (const SavedListingDraft& draft : drafts) {
        for (const std::string& name : DraftStorageCoordinator::referencedImageFilenames(draft)) {
            const std::optional<fs::path> source = readableStoredImageFile(pending.draftImagesDirectoryPath, name);
            const std::optional<fs::path> copy = storedImageFilePath(destination.draftImagesDirectoryPath, name);
            if (!source || !copy || fs::exists(fs::symlink_status(*copy))) continue;
            files::createDirectories(destination.draftImagesDirectoryPath);
            if (isLinkedPhotoFolder(destination.draftImagesDirectoryPath)) continue;
            files::copyFileAtomically(*source, *copy);
        }
    }
    const SellerWorkspaceDraftsMerge::Result merged = SellerWorkspaceDraftsMerge::mergedSavedDrafts(held, drafts);
    const DraftStorageCoordinator storage = workspaceDraftStorage(destination);
    if (!storage.saveSavedDrafts(merged.drafts)) {
        throw FileError(storage.savedDraftsJournalPath(), "could not be removed after the drafts were merged");
    }
}

using DraftsKeptElsewhereReason = SellerWorkspaceStorageCoordinator::DraftsKeptElsewhere::Reason;
constexpr auto draftsKeptElsewhereReasonTable = makeEnumTable<DraftsKeptElsewhereReason>(
    EnumCase<DraftsKeptElsewhereReason>{DraftsKeptElsewhereReason::heldByAnotherSeller, "heldByAnotherSeller"},
    EnumCase<DraftsKeptElsewhereReason>{DraftsKeptElsewhereReason::publishedByASeller, "publishedByASeller"},
    EnumCase<DraftsKeptElsewhereReason>{DraftsKeptElsewhereReason::ownerUnknown, "ownerUnknown"},
    EnumCase<DraftsKeptElsewhereReason>{DraftsKeptElsewhereReason::publishedAndEditedSince, "publishedAndEditedSince"},
    EnumCase<DraftsKeptElsewhereReason>{DraftsKeptElsewhereReason::keptWithPhotosMissing, "keptWithPhotosMissing"});

/// An error of the hook an attach runs before moving in, kept apart from the attach's own.
struct MovingInRefused {
    std::exception_ptr error;
};

} // namespace

// ---------------------------------------------------------------------------

std::string SellerWorkspaceDamagedFile::message() const
{
    return files::unreadableFileNotice(file, preservedAs, reason);
}

SellerWorkspaceAttachConflictError::SellerWorkspaceAttachConflictError(std::vector<fs::path> conflictingPaths)
    : std::runtime_error(attachConflictMessage(conflictingPaths)), conflictingPaths_(std::move(conflictingPaths))
{
}

SellerWorkspaceAttachError::SellerWorkspaceAttachError(const std::string& reason)
    : std::runtime_error("The work saved before signing in could not all be moved into this seller's workspace (" +
                         reason + "). What was moved stays there, and signing in again moves the rest.")
{
}

SellerWorkspaceStorageCoordinator::WorkspacePaths SellerWorkspaceStorageCoordinator::WorkspacePaths::makeWorkspacePaths(
    const fs::path& root)
{
    return WorkspacePaths{
        .rootFolder = root,
        .localStateFilePath = root / "workspace-state.json",
        .draftsFolder = root / "drafts",
        .draftImagesDirectoryPath = root / "drafts" / "images",
        .publishedDraftImagesFolder = root / "drafts" / "published-images",
        .draftsFilePath = root / "drafts" / "saved-drafts.json",
        .publishedDraftsFilePath = root / "drafts" / "published-drafts.json",
        .runSetupTemplatesFilePath = root / "run-templates.json",
        .lastRunSetupSnapshotFilePath = root / "last-run-setup.json",
        .metadataFolder = root / "metadata",
        .accountDataFilePath = root / "metadata" / "ebay-account-data.json",
        .shippingServiceCatalogFilePath = root / "metadata" / "ebay-shipping-services.json",
        .sellerListingsFilePath = root / "metadata" / "ebay-seller-listings.json",
        .sellerListingImagesFolder = root / "metadata" / "ebay-seller-listing-images",
        .activeListingEditImagesFolder = root / "metadata" / "ebay-active-listing-edit-images",
        .transientImageFolder = root / "workspace-images",
    };
}

SellerWorkspaceStorageCoordinator::SellerWorkspaceStorageCoordinator(fs::path sellerWorkspacesRootFolder,
                                                                     ReportDamagedFile reportDamagedFile,
                                                                     std::function<Date()> now)
    : root_(std::move(sellerWorkspacesRootFolder)),
      reportDamagedFile_(std::move(reportDamagedFile)),
      now_(now ? std::move(now) : std::function<Date()>(date::now))
{
}

void SellerWorkspaceStorageCoordinator::ensureBaseDirectories() const { files::createDirectories(root_); }

SellerWorkspaceStorageCoordinator::WorkspacePaths SellerWorkspaceStorageCoordinator::workspacePaths(
    const SellerWorkspaceID& workspaceID) const
{
    return WorkspacePaths::makeWorkspacePaths(root_ / std::string(rawValue(workspaceID.environment)) /
                                              workspaceID.storageUserComponent());
}

SellerWorkspaceStorageCoordinator::WorkspacePaths SellerWorkspaceStorageCoordinator::pendingWorkspacePaths(
    EbayEnvironment environment) const
{
    return WorkspacePaths::makeWorkspacePaths(root_ / "pending" / std::string(rawValue(environment)));
}

void SellerWorkspaceStorageCoordinator::ensureDirectories(const WorkspacePaths& paths) const
{
    for (const fs::path* folder :
         {&paths.rootFolder, &paths.draftsFolder, &paths.draftImagesDirectoryPath, &paths.publishedDraftImagesFolder,
          &paths.metadataFolder, &paths.sellerListingImagesFolder, &paths.activeListingEditImagesFolder,
          &paths.transientImageFolder}) {
        files::createDirectories(*folder);
    }
}

std::optional<fs::path> SellerWorkspaceStorageCoordinator::preserveDamaged(const fs::path& file,
                                                                           const std::string& reason) const
{
    std::optional<fs::path> preservedAs;
    try {
        preservedAs = files::setAsideDamagedFile(file, now_());
    } catch (const std::exception&) {
        preservedAs = std::nullopt;
    }
    if (reportDamagedFile_) reportDamagedFile_(SellerWorkspaceDamagedFile{file, preservedAs, reason});
    return preservedAs;
}

bool SellerWorkspaceStorageCoordinator::readWorkspaceFile(const fs::path& file,
                                                          const std::function<void(const std::string&)>& decode) const
{
    std::string contents;
    try {
        const auto bytes = files::readFileIfExists(file);
        if (!bytes) return false;
        contents.assign(bytes->begin(), bytes->end());
        decode(contents);
        return true;
    } catch (const std::exception&) {
        preserveDamaged(file, errorReason(std::current_exception()));
        return false;
    }
}

void SellerWorkspaceStorageCoordinator::setAsideUnreadableBeforeSaving(
    const fs::path& file, const std::function<void(const std::string&)>& decode) const
{
    if (!fs::exists(fs::symlink_status(file))) return;
    std::string reason;
    try {
        const auto bytes = files::readFile(file);
        decode(std::string(bytes.begin(), bytes.end()));
        return;
    } catch (const std::exception&) {
        reason = errorReason(std::current_exception());
    }
    if (!preserveDamaged(file, reason)) {
        throw FileError(file, "not replaced: it could not be read and could not be moved aside");
    }
}

SellerWorkspaceRegistry SellerWorkspaceStorageCoordinator::loadRegistry(
    const std::vector<SellerWorkspaceID>& knownWorkspaceIDs) const
{
    SellerWorkspaceRegistry registry = SellerWorkspaceRegistry::empty();
    const bool read = readWorkspaceFile(registryFilePath(), [&registry](const std::string& text) {
        registry = parseJson(text).get<SellerWorkspaceRegistry>();
    });
    return read ? registry : registryFromWorkspaceFolders(knownWorkspaceIDs);
}

SellerWorkspaceRegistry SellerWorkspaceStorageCoordinator::registryFromWorkspaceFolders(
    const std::vector<SellerWorkspaceID>& knownWorkspaceIDs) const
{
    SellerWorkspaceRegistry registry = SellerWorkspaceRegistry::empty();
    const Date now = now_();
    for (const EbayEnvironment environment : allEbayEnvironments) {
        // A folder's name is the folder-safe form of its seller's user id,
        // which cannot be turned back into the id: only a seller named
        // elsewhere can be matched to a folder.
        std::vector<fs::path> folders;
        std::error_code error;
        fs::directory_iterator entry(root_ / std::string(rawValue(environment)), error);
        for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
            if (fs::is_directory(entry->symlink_status())) folders.push_back(entry->path());
        }
        std::sort(folders.begin(), folders.end());
        for (const fs::path& folder : folders) {
            const std::string component = folder.filename().string();
            const auto known = std::find_if(
                knownWorkspaceIDs.begin(), knownWorkspaceIDs.end(), [&](const SellerWorkspaceID& id) {
                    return id.environment == environment && id.storageUserComponent() == component;
                });
            const auto account = readableAccountData(WorkspacePaths::makeWorkspacePaths(folder).accountDataFilePath);
            const std::string accountUserID = account ? text::trimmed(account->identity.userID) : std::string();
            std::optional<SellerWorkspaceID> id;
            if (known != knownWorkspaceIDs.end()) {
                id = *known;
            } else if (!accountUserID.empty() &&
                       SellerWorkspaceID(environment, accountUserID).storageUserComponent() == component) {
                id = SellerWorkspaceID(environment, accountUserID);
            }
            if (!id) continue;
            const bool isKnown = known != knownWorkspaceIDs.end();
            SellerWorkspaceSummary summary(*id, "", "", "", false, now, now, std::nullopt);
            if (account && accountUserID == id->userID) {
                summary = SellerWorkspaceSummary(*account, account->syncedAt, isKnown ? now : account->syncedAt);
                summary.workspaceID = *id;
            }
            registry.upsertSellerWorkspaceSummary(summary);
        }
    }
    return registry;
}

std::optional<EbayAccountDataSnapshot> SellerWorkspaceStorageCoordinator::readableAccountData(const fs::path& file)
{
    try {
        const auto bytes = files::readFileIfExists(file);
        if (!bytes) return std::nullopt;
        return parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
            .get<EbayAccountDataSnapshot>();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SellerWorkspaceStorageCoordinator::saveRegistry(const SellerWorkspaceRegistry& registry) const
{
    const std::string text = prettySorted(Json(registry));
    setAsideUnreadableBeforeSaving(
        registryFilePath(), [](const std::string& stored) { (void)parseJson(stored).get<SellerWorkspaceRegistry>(); });
    files::writeAtomically(registryFilePath(), text);
}

SellerWorkspaceLocalState SellerWorkspaceStorageCoordinator::loadLocalState(const WorkspacePaths& paths) const
{
    SellerWorkspaceLocalState state = SellerWorkspaceLocalState::empty();
    readWorkspaceFile(paths.localStateFilePath,
                      [&state](const std::string& text) { state = parseJson(text).get<SellerWorkspaceLocalState>(); });
    return state;
}

void SellerWorkspaceStorageCoordinator::saveLocalState(const SellerWorkspaceLocalState& state,
                                                       const WorkspacePaths& paths) const
{
    ensureDirectories(paths);
    const std::string text = prettySorted(Json(state));
    setAsideUnreadableBeforeSaving(paths.localStateFilePath, [](const std::string& stored) {
        (void)parseJson(stored).get<SellerWorkspaceLocalState>();
    });
    files::writeAtomically(paths.localStateFilePath, text);
}

SellerWorkspaceStorageCoordinator::AttachResult SellerWorkspaceStorageCoordinator::attachPendingWorkspace(
    EbayEnvironment environment, const SellerWorkspaceID& workspaceID,
    const std::function<void()>& beforeMovingIn) const
{
    // The seller reads what failed, not the library's text with its paths;
    // the hook's own errors reach the caller as they are.
    try {
        return attachPendingWorkspaceFiles(environment, workspaceID, [&beforeMovingIn] {
            if (!beforeMovingIn) return;
            try {
                beforeMovingIn();
            } catch (...) {
                throw MovingInRefused{std::current_exception()};
            }
        });
    } catch (const MovingInRefused& refused) {
        std::rethrow_exception(refused.error);
    } catch (const fs::filesystem_error& error) {
        throw SellerWorkspaceAttachError(error.code().message());
    } catch (const FileError& error) {
        throw SellerWorkspaceAttachError(error.reason());
    }
}

SellerWorkspaceStorageCoordinator::WorkspacePaths SellerWorkspaceStorageCoordinator::unclaimedDraftsPaths(
    EbayEnvironment environment) const
{
    return WorkspacePaths::makeWorkspacePaths(root_ / "pending" / (std::string(rawValue(environment)) + "-unclaimed"));
}

SellerWorkspaceStorageCoordinator::AttachResult SellerWorkspaceStorageCoordinator::attachPendingWorkspaceFiles(
    EbayEnvironment environment, const SellerWorkspaceID& workspaceID,
    const std::function<void()>& beforeMovingIn) const
{
    const WorkspacePaths pending = pendingWorkspacePaths(environment);
    const fs::path& source = pending.rootFolder;
    const WorkspacePaths target = workspacePaths(workspaceID);
    if (!fs::is_directory(fs::symlink_status(source))) {
        beforeMovingIn();
        return {};
    }

    AttachResult result;
    result.draftsKeptElsewhere = sendElsewhereDraftsNotOfThePending(environment, workspaceID);
    // Saved drafts on both sides are merged draft by draft: the file and its
    // journal cannot simply be moved, and refusing would keep the seller out
    // of their own workspace for as long as both stay.
    const std::vector<fs::path> pendingDraftFiles = heldSavedDraftFiles(pending);
    std::vector<fs::path> unmergeable;
    if (!pendingDraftFiles.empty() && !heldSavedDraftFiles(target).empty()) {
        const auto pendingDrafts = wholeSavedDrafts(pending);
        const auto sellersDrafts = wholeSavedDrafts(target);
        if (pendingDrafts && sellersDrafts) {
            result.mergedDrafts = SellerWorkspaceDraftsMerge::mergedSavedDrafts(*sellersDrafts, *pendingDrafts);
        } else {
            unmergeable = pendingDraftFiles;
        }
    }
    const auto steps = plannedPendingMerge(source, target.rootFolder,
                                           result.mergedDrafts ? pendingDraftFiles : std::vector<fs::path>{},
                                           std::move(unmergeable));
    beforeMovingIn();
    ensureDirectories(target);
    if (result.mergedDrafts) {
        // The seller's file holds both sides before the pending copies go, so
        // a failure in between leaves a second merge to find the same drafts.
        const DraftStorageCoordinator sellersStorage = workspaceDraftStorage(target);
        if (!sellersStorage.saveSavedDrafts(result.mergedDrafts->drafts)) {
            // Its journal would read over the merged file and could take a pending draft out again.
            throw FileError(sellersStorage.savedDraftsJournalPath(),
                            "could not be removed after the drafts were merged");
        }
        for (const fs::path& relative : pendingDraftFiles) files::removeDurably(source / relative);
    }
    for (const auto& step : steps) {
        switch (step.kind) {
        case PendingMergeStep::Kind::createFolder: files::createDirectories(step.destination); break;
        case PendingMergeStep::Kind::moveEntry:
            // Something may have appeared there since the plan was made.
            if (fs::exists(fs::symlink_status(step.destination))) {
                throw SellerWorkspaceAttachConflictError({step.destination.lexically_relative(target.rootFolder)});
            }
            fs::rename(step.source, step.destination);
            break;
        case PendingMergeStep::Kind::dropDuplicate: fs::remove(step.source); break;
        }
    }
    // Children before parents; a folder that is not empty by now fails the
    // removal instead of losing what it holds.
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        if (step->kind == PendingMergeStep::Kind::createFolder) fs::remove(step->source);
    }
    fs::remove(source);
    return result;
}

/// Sorts the pending drafts the seller signing in does not hold: each goes
/// back to the seller whose workspace holds it, out of every list when a
/// seller has published it since, or back to the saved drafts of the seller
/// who published it when it was edited after. Only what a seller's records
/// name is someone else's: the rest is the pending workspace's own, whose
/// drafts with photos missing are named so the seller hears of them. Every
/// step runs in the sign-in's one call, in this order.
struct SellerWorkspaceStorageCoordinator::PendingDraftsSort {
    using Reason = DraftsKeptElsewhere::Reason;

    /// What one seller workspace of the environment holds, and which pending
    /// drafts it has published, and published since they were last saved
    /// (the signing-in seller's too).
    struct SellerRecords {
        fs::path folder;
        std::set<Uuid> saved;
        std::set<Uuid> published;
        std::set<Uuid> publishedSinceSaved;
    };

    const SellerWorkspaceStorageCoordinator& storage;
    EbayEnvironment environment;
    WorkspacePaths pending;
    WorkspacePaths target;
    std::vector<SavedListingDraft> pendingDrafts{};
    std::set<Uuid> sellersOwn{};
    std::vector<SellerRecords> sellers{};
    std::vector<DraftsKeptElsewhere> sent{};
    /// The drafts of each entry of `sent`, in its order.
    std::vector<std::vector<SavedListingDraft>> sentDrafts{};
    std::set<Uuid> sentIDs{};

    /// Reads the pending drafts and the signing-in seller's; false when there
    /// is nothing to sort, or drafts that do not read whole, which stay as
    /// they are for the attach to deal with (it refuses the seller's).
    bool readDrafts()
    {
        if (heldSavedDraftFiles(pending).empty()) return false;
        std::optional<std::vector<SavedListingDraft>> drafts = wholeSavedDrafts(pending);
        if (!drafts || drafts->empty()) return false;
        pendingDrafts = std::move(*drafts);
        if (!heldSavedDraftFiles(target).empty()) {
            const std::optional<std::vector<SavedListingDraft>> sellersDrafts = wholeSavedDrafts(target);
            if (!sellersDrafts) return false;
            for (const SavedListingDraft& draft : *sellersDrafts) sellersOwn.insert(draft.id);
        }
        return true;
    }

    void readSellerRecords()
    {
        std::vector<fs::path> folders;
        std::error_code error;
        const fs::path environmentFolder = storage.root_ / std::string(rawValue(environment));
        for (fs::directory_iterator entry(environmentFolder, error), end; !error && entry != end;
             entry.increment(error)) {
            if (fs::is_directory(entry->symlink_status())) folders.push_back(entry->path());
        }
        std::sort(folders.begin(), folders.end());
        for (const fs::path& folder : folders) {
            const WorkspacePaths theirs = WorkspacePaths::makeWorkspacePaths(folder);
            SellerRecords records{.folder = folder, .saved = {}, .published = {}, .publishedSinceSaved = {}};
            if (folder != target.rootFolder && !heldSavedDraftFiles(theirs).empty()) {
                if (const auto drafts = wholeSavedDrafts(theirs)) {
                    for (const SavedListingDraft& draft : *drafts) records.saved.insert(draft.id);
                }
            }
            if (fs::exists(fs::symlink_status(theirs.publishedDraftsFilePath))) {
                try {
                    const std::vector<PublishedDraftRecord> history =
                        workspaceDraftStorage(theirs).loadPublishedDrafts();
                    records.publishedSinceSaved = DraftStorageCoordinator::savedDraftsPublishedSinceSaved(pendingDrafts,
                                                                                                          history);
                    for (const PublishedDraftRecord& record : history) records.published.insert(record.sourceDraftID);
                } catch (const std::exception&) {
                    // A published history that does not read tells nothing.
                }
            }
            sellers.push_back(std::move(records));
        }
    }

    void send(Reason reason, const fs::path& folder, const SavedListingDraft& draft)
    {
        auto group = std::find_if(sent.begin(), sent.end(), [&](const DraftsKeptElsewhere& kept) {
            return kept.reason == reason && kept.folder == folder;
        });
        if (group == sent.end()) {
            sent.push_back({.reason = reason, .folder = folder, .draftIDs = {}});
            sentDrafts.emplace_back();
            group = std::prev(sent.end());
        }
        group->draftIDs.insert(draft.id);
        sentDrafts[static_cast<std::size_t>(group - sent.begin())].push_back(draft);
        if (!staysWithTheSeller(*group)) sentIDs.insert(draft.id);
    }

    /// A group the seller signing in keeps: it moves with the rest of the
    /// pending work, and is only told.
    bool staysWithTheSeller(const DraftsKeptElsewhere& group) const
    {
        return group.reason == Reason::keptWithPhotosMissing ||
               (group.reason == Reason::publishedAndEditedSince && group.folder == target.rootFolder);
    }

    void chooseWhereEachGoes()
    {
        for (const SavedListingDraft& draft : pendingDrafts) {
            if (sellersOwn.contains(draft.id)) continue;
            const auto holder = std::find_if(sellers.begin(), sellers.end(), [&](const SellerRecords& records) {
                return records.saved.contains(draft.id);
            });
            if (holder != sellers.end()) {
                send(Reason::heldByAnotherSeller, holder->folder, draft);
                continue;
            }
            const auto publisher = std::find_if(sellers.begin(), sellers.end(), [&](const SellerRecords& records) {
                return records.publishedSinceSaved.contains(draft.id);
            });
            if (publisher != sellers.end()) {
                send(Reason::publishedByASeller, publisher->folder, draft);
                continue;
            }
            // Edits after the publish do not make it anyone else's: it goes
            // back to its publisher with them.
            const auto editedPublisher = std::find_if(
                sellers.begin(), sellers.end(),
                [&](const SellerRecords& records) { return records.published.contains(draft.id); });
            if (editedPublisher != sellers.end()) {
                send(Reason::publishedAndEditedSince, editedPublisher->folder, draft);
                continue;
            }
            // Nothing names it as someone else's: the seller's own work, which
            // a lost photo file does not make a copy. A move cut short may
            // have taken some of its photos on into the seller's folder.
            if (!draftPhotosLieIn(draft, {pending.draftImagesDirectoryPath, target.draftImagesDirectoryPath}))
                send(Reason::keptWithPhotosMissing, target.rootFolder, draft);
        }
    }

    void sendAway()
    {
        // Noted before anything is written, so that what a crash cuts short is
        // still told once it has happened.
        storage.recordInActivationNote(environment, sent);
        for (std::size_t index = 0; index < sent.size(); ++index) {
            if (sent[index].reason == Reason::publishedByASeller || staysWithTheSeller(sent[index])) continue;
            mergeDraftsIntoWorkspace(pending, WorkspacePaths::makeWorkspacePaths(sent[index].folder),
                                     sentDrafts[index]);
        }
    }

    /// The pending workspace keeps only its own drafts, and the photos they name.
    void keepThePendingsOwn() const
    {
        std::vector<SavedListingDraft> kept;
        std::set<std::string> keptPhotos;
        for (const SavedListingDraft& draft : pendingDrafts) {
            if (sentIDs.contains(draft.id)) continue;
            for (const std::string& name : DraftStorageCoordinator::referencedImageFilenames(draft))
                keptPhotos.insert(name);
            kept.push_back(draft);
        }
        const DraftStorageCoordinator pendingStorage = workspaceDraftStorage(pending);
        if (kept.empty()) {
            files::removeDurably(pendingStorage.savedDraftsJournalPath());
            files::removeDurably(pendingStorage.draftsFilePath);
        } else if (!pendingStorage.saveSavedDrafts(kept)) {
            throw FileError(pendingStorage.savedDraftsJournalPath(),
                            "could not be removed after the drafts were sent elsewhere");
        }
        if (isLinkedPhotoFolder(pending.draftImagesDirectoryPath)) return;
        for (const SavedListingDraft& draft : pendingDrafts) {
            if (!sentIDs.contains(draft.id)) continue;
            for (const std::string& name : DraftStorageCoordinator::referencedImageFilenames(draft)) {
                if (keptPhotos.contains(name)) continue;
                if (const auto photo = storedImageFilePath(pending.draftImagesDirectoryPath, name))
                    files::removeBestEffort(*photo);
            }
        }
    }
};

std::vector<SellerWorkspaceStorageCoordinator::DraftsKeptElsewhere>
SellerWorkspaceStorageCoordinator::sendElsewhereDraftsNotOfThePending(EbayEnvironment environment,
                                                                      const SellerWorkspaceID& workspaceID) const
{
    PendingDraftsSort sort{.storage = *this,
                           .environment = environment,
                           .pending = pendingWorkspacePaths(environment),
                           .target = workspacePaths(workspaceID)};
    if (!sort.readDrafts()) return {};
    sort.readSellerRecords();
    sort.chooseWhereEachGoes();
    if (sort.sent.empty()) return {};
    sort.sendAway();
    if (!sort.sentIDs.empty()) sort.keepThePendingsOwn();
    return sort.sent;
}

fs::path SellerWorkspaceStorageCoordinator::activationNotePath(EbayEnvironment environment) const
{
    return root_ / "pending" / (std::string(rawValue(environment)) + "-activation.json");
}

// The note is the workspace's summary, with what the attach sent elsewhere
// beside it under "draftsKeptElsewhere": each group's reason, the name of the
// seller's folder and the drafts' ids. Only names are kept, never paths: the
// folders are found again under the root.
void SellerWorkspaceStorageCoordinator::noteActivationUnderWay(const SellerWorkspaceSummary& summary) const
{
    ActivationNote note{.workspace = summary, .draftsKeptElsewhere = {}};
    // What an earlier sign-in that failed part-way sent elsewhere is still to be told.
    try {
        if (const auto earlier = readActivationNote(summary.workspaceID.environment))
            note.draftsKeptElsewhere = earlier->draftsKeptElsewhere;
    } catch (const std::exception&) {
    }
    writeActivationNote(note);
}

void SellerWorkspaceStorageCoordinator::writeActivationNote(const ActivationNote& note) const
{
    Json json = note.workspace;
    if (!note.draftsKeptElsewhere.empty()) {
        Json groups = Json::array();
        for (const DraftsKeptElsewhere& group : note.draftsKeptElsewhere) {
            JsonWriter entry;
            entry.set("reason", std::string(draftsKeptElsewhereReasonTable.raw(group.reason)))
                .set("draftIDs", group.draftIDs);
            if (group.reason != DraftsKeptElsewhere::Reason::ownerUnknown)
                entry.set("workspaceFolder", group.folder.filename().string());
            groups.push_back(entry.take());
        }
        json["draftsKeptElsewhere"] = std::move(groups);
    }
    const fs::path file = activationNotePath(note.workspace.workspaceID.environment);
    files::createDirectories(file.parent_path());
    files::writeAtomically(file, prettySorted(json));
}

std::optional<SellerWorkspaceStorageCoordinator::ActivationNote> SellerWorkspaceStorageCoordinator::readActivationNote(
    EbayEnvironment environment) const
{
    const auto bytes = files::readFileIfExists(activationNotePath(environment));
    if (!bytes) return std::nullopt;
    const Json json = parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    ActivationNote note{.workspace = json.get<SellerWorkspaceSummary>(), .draftsKeptElsewhere = {}};
    if (note.workspace.workspaceID.environment != environment) {
        throw JsonReadError("it names a seller of the other eBay environment");
    }
    const JsonReader reader(json);
    for (const Json& entry : reader.value<std::vector<Json>>("draftsKeptElsewhere", {})) {
        const JsonReader group(entry);
        const auto reason = draftsKeptElsewhereReasonTable.fromRaw(group.required<std::string>("reason"));
        if (!reason) throw JsonReadError("it names drafts kept elsewhere for no known reason");
        const std::string folderName = group.value<std::string>("workspaceFolder", "");
        // A seller's folder name, as a user id's folder-safe form gives it.
        const bool plainName = !folderName.empty() &&
                               SellerWorkspaceID(environment, folderName).storageUserComponent() == folderName;
        if (*reason != DraftsKeptElsewhere::Reason::ownerUnknown && !plainName) {
            throw JsonReadError("it names a workspace folder that is not one folder's name");
        }
        note.draftsKeptElsewhere.push_back({.reason = *reason,
                                            .folder = *reason == DraftsKeptElsewhere::Reason::ownerUnknown
                                                          ? unclaimedDraftsPaths(environment).rootFolder
                                                          : root_ / std::string(rawValue(environment)) / folderName,
                                            .draftIDs = group.required<std::set<Uuid>>("draftIDs")});
    }
    return note;
}

std::optional<SellerWorkspaceStorageCoordinator::ActivationNote> SellerWorkspaceStorageCoordinator::activationUnderWay(
    EbayEnvironment environment) const
{
    try {
        return readActivationNote(environment);
    } catch (const std::exception&) {
        // Set aside, it neither finishes anything nor stays in the way of the next sign-in.
        preserveDamaged(activationNotePath(environment), errorReason(std::current_exception()));
        return std::nullopt;
    }
}

void SellerWorkspaceStorageCoordinator::recordInActivationNote(EbayEnvironment environment,
                                                               const std::vector<DraftsKeptElsewhere>& sent) const
{
    std::optional<ActivationNote> note;
    try {
        note = readActivationNote(environment);
    } catch (const std::exception&) {
        return;
    }
    if (!note) return;
    for (const DraftsKeptElsewhere& group : sent) {
        const auto recorded = std::find_if(note->draftsKeptElsewhere.begin(), note->draftsKeptElsewhere.end(),
                                           [&](const DraftsKeptElsewhere& kept) {
                                               return kept.reason == group.reason && kept.folder == group.folder;
                                           });
        if (recorded == note->draftsKeptElsewhere.end()) {
            note->draftsKeptElsewhere.push_back(group);
        } else {
            recorded->draftIDs.insert(group.draftIDs.begin(), group.draftIDs.end());
        }
    }
    writeActivationNote(*note);
}

std::vector<SellerWorkspaceStorageCoordinator::DraftsKeptElsewhere>
SellerWorkspaceStorageCoordinator::draftsKeptElsewhereToTell(EbayEnvironment environment) const
{
    std::optional<ActivationNote> note;
    try {
        note = readActivationNote(environment);
    } catch (const std::exception&) {
        return {};
    }
    if (!note || note->draftsKeptElsewhere.empty()) return {};
    // The pending drafts leave last: those it still holds may not have gone yet.
    std::set<Uuid> stillPending;
    const WorkspacePaths pending = pendingWorkspacePaths(environment);
    if (!heldSavedDraftFiles(pending).empty()) {
        const std::optional<std::vector<SavedListingDraft>> drafts = wholeSavedDrafts(pending);
        if (!drafts) return {};
        for (const SavedListingDraft& draft : *drafts) stillPending.insert(draft.id);
    }
    std::vector<DraftsKeptElsewhere> told;
    for (DraftsKeptElsewhere& group : note->draftsKeptElsewhere) {
        std::erase_if(group.draftIDs, [&](const Uuid& id) { return stillPending.contains(id); });
        if (!group.draftIDs.empty()) told.push_back(std::move(group));
    }
    return told;
}

void SellerWorkspaceStorageCoordinator::endActivationUnderWay(EbayEnvironment environment) const
{
    try {
        files::removeDurably(activationNotePath(environment));
    } catch (const FileError&) {
        // Left behind, it only has the next start-up do again what is done.
    }
}

void SellerWorkspaceStorageCoordinator::deleteWorkspace(const SellerWorkspaceID& workspaceID) const
{
    if (const std::optional<fs::path> setAside = setWorkspaceAsideForDeletion(workspaceID)) fs::remove_all(*setAside);
}

std::optional<fs::path> SellerWorkspaceStorageCoordinator::setWorkspaceAsideForDeletion(
    const SellerWorkspaceID& workspaceID) const
{
    const fs::path folder = workspacePaths(workspaceID).rootFolder;
    if (!fs::exists(fs::symlink_status(folder))) return std::nullopt;
    const fs::path deleting = root_ / "deleting" / std::string(rawValue(workspaceID.environment));
    files::createDirectories(deleting);
    // A folder's name never holds a dot, so the stamp reads apart from it.
    const std::string stamped = folder.filename().string() + "." + date::format(now_(), "yyyyMMdd-HHmmss");
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const fs::path target = deleting / (attempt == 1 ? stamped : stamped + "-" + std::to_string(attempt));
        if (fs::exists(fs::symlink_status(target))) continue;
        fs::rename(folder, target);
        files::flushFolder(folder.parent_path());
        files::flushFolder(deleting);
        return target;
    }
    throw FileError(folder, "cannot be set aside for deletion: every name is taken");
}

void SellerWorkspaceStorageCoordinator::removeWorkspaceSetAside(const fs::path& folder)
{
    files::removeBestEffort(folder);
}

void SellerWorkspaceStorageCoordinator::finishInterruptedWorkspaceDeletions(
    const SellerWorkspaceRegistry& registry) const
{
    for (const EbayEnvironment environment : allEbayEnvironments) {
        const fs::path deleting = root_ / "deleting" / std::string(rawValue(environment));
        std::error_code error;
        if (!fs::is_directory(fs::symlink_status(deleting, error))) continue;
        std::vector<fs::path> leftovers;
        for (fs::directory_iterator entry(deleting, error), end; !error && entry != end; entry.increment(error)) {
            leftovers.push_back(entry->path());
        }
        std::sort(leftovers.begin(), leftovers.end());
        for (const fs::path& leftover : leftovers) {
            const std::string name = leftover.filename().string();
            const std::string component = name.substr(0, name.find('.'));
            const bool stillNamed = std::any_of(registry.workspaces.begin(), registry.workspaces.end(),
                                                [&](const SellerWorkspaceSummary& summary) {
                                                    return summary.workspaceID.environment == environment &&
                                                           summary.workspaceID.storageUserComponent() == component;
                                                });
            const fs::path place = root_ / std::string(rawValue(environment)) / component;
            if (stillNamed && fs::is_directory(fs::symlink_status(leftover, error)) &&
                !fs::exists(fs::symlink_status(place, error))) {
                files::createDirectories(place.parent_path());
                fs::rename(leftover, place, error);
                if (!error) continue;
            }
            if (!stillNamed) files::removeBestEffort(leftover);
        }
    }
}

void SellerWorkspaceStorageCoordinator::clearPendingWorkspace(EbayEnvironment environment) const
{
    removeWorkspaceFolderIfPresent(pendingWorkspacePaths(environment).rootFolder);
}

} // namespace quendral
