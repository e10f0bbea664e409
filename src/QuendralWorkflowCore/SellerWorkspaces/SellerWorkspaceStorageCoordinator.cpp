#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

#include <algorithm>
#include <set>
#include <system_error>
#include <utility>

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
                                                  const std::vector<fs::path>& handled,
                                                  std::vector<fs::path> conflicts)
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
    return {.draftsFileURL = paths.draftsFileURL,
            .publishedDraftsFileURL = paths.publishedDraftsFileURL,
            .draftImagesDirectoryURL = paths.draftImagesDirectoryURL,
            .publishedDraftImagesDirectoryURL = paths.publishedDraftImagesDirectoryURL};
}

/// The saved drafts' file and journal, where either exists, relative to the workspace folder.
std::vector<fs::path> heldSavedDraftFiles(const SellerWorkspaceStorageCoordinator::WorkspacePaths& paths)
{
    std::vector<fs::path> held;
    const DraftStorageCoordinator storage = workspaceDraftStorage(paths);
    for (const fs::path& file : {storage.draftsFileURL, storage.savedDraftsJournalURL()}) {
        if (fs::exists(fs::symlink_status(file))) held.push_back(file.lexically_relative(paths.rootDirectoryURL));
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
        .rootDirectoryURL = root,
        .localStateFileURL = root / "workspace-state.json",
        .draftsDirectoryURL = root / "drafts",
        .draftImagesDirectoryURL = root / "drafts" / "images",
        .publishedDraftImagesDirectoryURL = root / "drafts" / "published-images",
        .draftsFileURL = root / "drafts" / "saved-drafts.json",
        .publishedDraftsFileURL = root / "drafts" / "published-drafts.json",
        .runSetupTemplatesFileURL = root / "run-templates.json",
        .lastRunSetupSnapshotFileURL = root / "last-run-setup.json",
        .metadataDirectoryURL = root / "metadata",
        .accountDataFileURL = root / "metadata" / "ebay-account-data.json",
        .shippingServiceCatalogFileURL = root / "metadata" / "ebay-shipping-services.json",
        .sellerListingsFileURL = root / "metadata" / "ebay-seller-listings.json",
        .sellerListingImagesDirectoryURL = root / "metadata" / "ebay-seller-listing-images",
        .activeListingEditImagesDirectoryURL = root / "metadata" / "ebay-active-listing-edit-images",
        .transientImageDirectoryURL = root / "workspace-images",
    };
}

SellerWorkspaceStorageCoordinator::SellerWorkspaceStorageCoordinator(fs::path sellerWorkspacesRootDirectoryURL,
                                                                     ReportDamagedFile reportDamagedFile,
                                                                     std::function<Date()> now)
    : root_(std::move(sellerWorkspacesRootDirectoryURL)),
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
         {&paths.rootDirectoryURL, &paths.draftsDirectoryURL, &paths.draftImagesDirectoryURL,
          &paths.publishedDraftImagesDirectoryURL, &paths.metadataDirectoryURL, &paths.sellerListingImagesDirectoryURL,
          &paths.activeListingEditImagesDirectoryURL, &paths.transientImageDirectoryURL}) {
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
    } catch (const std::exception& error) {
        preserveDamaged(file, error.what());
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
    } catch (const std::exception& error) {
        reason = error.what();
    }
    if (!preserveDamaged(file, reason)) {
        throw FileError(file, "not replaced: it could not be read and could not be moved aside");
    }
}

SellerWorkspaceRegistry SellerWorkspaceStorageCoordinator::loadRegistry(
    const std::vector<SellerWorkspaceID>& knownWorkspaceIDs) const
{
    SellerWorkspaceRegistry registry = SellerWorkspaceRegistry::empty();
    const bool read = readWorkspaceFile(registryFileURL(), [&registry](const std::string& text) {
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
            const auto account = readableAccountData(WorkspacePaths::makeWorkspacePaths(folder).accountDataFileURL);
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
        registryFileURL(), [](const std::string& stored) { (void)parseJson(stored).get<SellerWorkspaceRegistry>(); });
    files::writeAtomically(registryFileURL(), text);
}

SellerWorkspaceLocalState SellerWorkspaceStorageCoordinator::loadLocalState(const WorkspacePaths& paths) const
{
    SellerWorkspaceLocalState state = SellerWorkspaceLocalState::empty();
    readWorkspaceFile(paths.localStateFileURL,
                      [&state](const std::string& text) { state = parseJson(text).get<SellerWorkspaceLocalState>(); });
    return state;
}

void SellerWorkspaceStorageCoordinator::saveLocalState(const SellerWorkspaceLocalState& state,
                                                       const WorkspacePaths& paths) const
{
    ensureDirectories(paths);
    const std::string text = prettySorted(Json(state));
    setAsideUnreadableBeforeSaving(paths.localStateFileURL, [](const std::string& stored) {
        (void)parseJson(stored).get<SellerWorkspaceLocalState>();
    });
    files::writeAtomically(paths.localStateFileURL, text);
}

SellerWorkspaceStorageCoordinator::AttachResult SellerWorkspaceStorageCoordinator::attachPendingWorkspace(
    EbayEnvironment environment, const SellerWorkspaceID& workspaceID) const
{
    // The seller reads what failed, not the library's text with its paths.
    try {
        return attachPendingWorkspaceFiles(environment, workspaceID);
    } catch (const fs::filesystem_error& error) {
        throw SellerWorkspaceAttachError(error.code().message());
    } catch (const FileError& error) {
        throw SellerWorkspaceAttachError(error.reason());
    }
}

SellerWorkspaceStorageCoordinator::AttachResult SellerWorkspaceStorageCoordinator::attachPendingWorkspaceFiles(
    EbayEnvironment environment, const SellerWorkspaceID& workspaceID) const
{
    const WorkspacePaths pending = pendingWorkspacePaths(environment);
    const fs::path& source = pending.rootDirectoryURL;
    const WorkspacePaths target = workspacePaths(workspaceID);
    if (!fs::is_directory(fs::symlink_status(source))) return {};

    AttachResult result;
    result.returnedDrafts = returnDraftsHeldByOtherSellers(environment, workspaceID);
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
    const auto steps = plannedPendingMerge(source, target.rootDirectoryURL,
                                           result.mergedDrafts ? pendingDraftFiles : std::vector<fs::path>{},
                                           std::move(unmergeable));
    ensureDirectories(target);
    if (result.mergedDrafts) {
        // The seller's file holds both sides before the pending copies go, so
        // a failure in between leaves a second merge to find the same drafts.
        const DraftStorageCoordinator sellersStorage = workspaceDraftStorage(target);
        if (!sellersStorage.saveSavedDrafts(result.mergedDrafts->drafts)) {
            // Its journal would read over the merged file and could take a pending draft out again.
            throw FileError(sellersStorage.savedDraftsJournalURL(), "could not be removed after the drafts were merged");
        }
        for (const fs::path& relative : pendingDraftFiles) files::removeDurably(source / relative);
    }
    for (const auto& step : steps) {
        switch (step.kind) {
        case PendingMergeStep::Kind::createFolder: files::createDirectories(step.destination); break;
        case PendingMergeStep::Kind::moveEntry:
            // Something may have appeared there since the plan was made.
            if (fs::exists(fs::symlink_status(step.destination))) {
                throw SellerWorkspaceAttachConflictError(
                    {step.destination.lexically_relative(target.rootDirectoryURL)});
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

std::vector<SellerWorkspaceStorageCoordinator::ReturnedDrafts>
SellerWorkspaceStorageCoordinator::returnDraftsHeldByOtherSellers(EbayEnvironment environment,
                                                                  const SellerWorkspaceID& workspaceID) const
{
    const WorkspacePaths pending = pendingWorkspacePaths(environment);
    if (heldSavedDraftFiles(pending).empty()) return {};
    std::optional<std::vector<SavedListingDraft>> pendingDrafts = wholeSavedDrafts(pending);
    // Drafts that do not read whole stay as they are; the attach deals with them.
    if (!pendingDrafts || pendingDrafts->empty()) return {};

    std::vector<fs::path> folders;
    std::error_code error;
    const fs::path environmentFolder = root_ / std::string(rawValue(environment));
    for (fs::directory_iterator entry(environmentFolder, error), end; !error && entry != end; entry.increment(error)) {
        if (fs::is_directory(entry->symlink_status()) && entry->path().filename() != workspaceID.storageUserComponent())
            folders.push_back(entry->path());
    }
    std::sort(folders.begin(), folders.end());

    std::vector<ReturnedDrafts> returned;
    std::set<Uuid> returnedIDs;
    for (const fs::path& folder : folders) {
        const WorkspacePaths theirs = WorkspacePaths::makeWorkspacePaths(folder);
        if (heldSavedDraftFiles(theirs).empty()) continue;
        const std::optional<std::vector<SavedListingDraft>> theirDrafts = wholeSavedDrafts(theirs);
        if (!theirDrafts) continue;
        std::set<Uuid> theirIDs;
        for (const SavedListingDraft& draft : *theirDrafts) theirIDs.insert(draft.id);
        std::vector<SavedListingDraft> copies;
        for (const SavedListingDraft& draft : *pendingDrafts) {
            if (theirIDs.contains(draft.id) && returnedIDs.insert(draft.id).second) copies.push_back(draft);
        }
        if (copies.empty()) continue;
        // Their photos first, then their file: a crash in between leaves the
        // copies pending, and the next attach returns them again.
        for (const SavedListingDraft& draft : copies) {
            for (const std::string& name : DraftStorageCoordinator::referencedImageFilenames(draft)) {
                const fs::path source = pending.draftImagesDirectoryURL / name;
                const fs::path destination = theirs.draftImagesDirectoryURL / name;
                if (!fs::is_regular_file(fs::symlink_status(source)) || fs::exists(fs::symlink_status(destination)))
                    continue;
                files::createDirectories(theirs.draftImagesDirectoryURL);
                files::copyFileAtomically(source, destination);
            }
        }
        const SellerWorkspaceDraftsMerge::Result merged = SellerWorkspaceDraftsMerge::mergedSavedDrafts(*theirDrafts,
                                                                                                       copies);
        const DraftStorageCoordinator theirStorage = workspaceDraftStorage(theirs);
        if (!theirStorage.saveSavedDrafts(merged.drafts)) {
            throw FileError(theirStorage.savedDraftsJournalURL(), "could not be removed after the drafts were merged");
        }
        returned.push_back({.workspaceFolder = folder, .draftCount = copies.size()});
    }
    if (returned.empty()) return returned;

    // The pending workspace keeps only its own drafts, and the photos they name.
    std::vector<SavedListingDraft> kept;
    std::set<std::string> keptPhotos;
    for (const SavedListingDraft& draft : *pendingDrafts) {
        if (returnedIDs.contains(draft.id)) continue;
        for (const std::string& name : DraftStorageCoordinator::referencedImageFilenames(draft)) keptPhotos.insert(name);
        kept.push_back(draft);
    }
    const DraftStorageCoordinator pendingStorage = workspaceDraftStorage(pending);
    if (kept.empty()) {
        files::removeDurably(pendingStorage.savedDraftsJournalURL());
        files::removeDurably(pendingStorage.draftsFileURL);
    } else if (!pendingStorage.saveSavedDrafts(kept)) {
        throw FileError(pendingStorage.savedDraftsJournalURL(), "could not be removed after the drafts were returned");
    }
    for (const SavedListingDraft& draft : *pendingDrafts) {
        if (!returnedIDs.contains(draft.id)) continue;
        for (const std::string& name : DraftStorageCoordinator::referencedImageFilenames(draft)) {
            if (!keptPhotos.contains(name)) files::removeBestEffort(pending.draftImagesDirectoryURL / name);
        }
    }
    return returned;
}

fs::path SellerWorkspaceStorageCoordinator::activationNoteURL(EbayEnvironment environment) const
{
    return root_ / "pending" / (std::string(rawValue(environment)) + "-activation.json");
}

void SellerWorkspaceStorageCoordinator::noteActivationUnderWay(const SellerWorkspaceSummary& summary) const
{
    const fs::path note = activationNoteURL(summary.workspaceID.environment);
    files::createDirectories(note.parent_path());
    files::writeAtomically(note, prettySorted(Json(summary)));
}

std::optional<SellerWorkspaceSummary> SellerWorkspaceStorageCoordinator::activationUnderWay(
    EbayEnvironment environment) const
{
    try {
        const auto bytes = files::readFileIfExists(activationNoteURL(environment));
        if (!bytes) return std::nullopt;
        SellerWorkspaceSummary summary =
            parseJson(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
                .get<SellerWorkspaceSummary>();
        if (summary.workspaceID.environment != environment) return std::nullopt;
        return summary;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SellerWorkspaceStorageCoordinator::endActivationUnderWay(EbayEnvironment environment) const
{
    try {
        files::removeDurably(activationNoteURL(environment));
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
    const fs::path folder = workspacePaths(workspaceID).rootDirectoryURL;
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

void SellerWorkspaceStorageCoordinator::removeWorkspaceSetAside(const fs::path& folder) { files::removeBestEffort(folder); }

void SellerWorkspaceStorageCoordinator::finishInterruptedWorkspaceDeletions(const SellerWorkspaceRegistry& registry) const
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
            const bool stillNamed = std::any_of(
                registry.workspaces.begin(), registry.workspaces.end(), [&](const SellerWorkspaceSummary& summary) {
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
    removeWorkspaceFolderIfPresent(pendingWorkspacePaths(environment).rootDirectoryURL);
}

} // namespace quendral
