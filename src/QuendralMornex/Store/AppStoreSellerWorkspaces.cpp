// Seller workspaces in the store: the storage migration into workspace
// folders, the workspace backings, the workspace list with activation,
// switching and deletion, the OAuth credentials being edited, the switch of
// the run workspaces between owners, and the factory reset.

#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/RunUsageReportWrites.h"
#include "QuendralMornex/Store/SellerWorkspaceNoticeFile.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceDraftsMerge.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceListCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageMigrationCoordinator.h"

namespace quendral {

namespace {

const std::vector<EbayEnvironment>& workspaceEnvironments()
{
    static const std::vector<EbayEnvironment> environments(allEbayEnvironments.begin(), allEbayEnvironments.end());
    return environments;
}

/// The eBay caches of both environments from the workspaces now bound, with
/// the draft defaults checked against them, in the order every rebinding uses.
void reloadWorkspaceEbayCaches(AppStore& store)
{
    const EbaySnapshotStore snapshots = store.ebaySnapshotStore();
    store.ebayAccount()->setEbayAccountDataByEnvironment(snapshots.loadAccountDataSnapshots(workspaceEnvironments()));
    store.reconcileProfileEbayDraftDefaultsForCachedData(workspaceEnvironments());
    store.ebayAccount()->setEbayShippingServiceCatalogByEnvironment(
        snapshots.loadShippingServiceCatalogSnapshots(workspaceEnvironments()));
    store.reconcileProfileEbayDraftDefaultsForCachedData(workspaceEnvironments());
    store.sellerListings()->readEbaySellerListingsWhenFirstNeeded(
        [snapshots] { return snapshots.loadSellerListingsSnapshots(workspaceEnvironments()); });
}

/// The templates, last-used setups and drafts of the working workspace.
void reloadWorkspaceRecords(AppStore& store)
{
    store.loadRunSetupTemplates();
    store.loadLastUsedRunSetupSnapshots();
    store.loadSavedDrafts();
    store.loadPublishedDrafts();
    store.drafts()->files().takeOutSavedDraftsPublishedSinceSaved();
}

SellerWorkspaceLegacyLocations legacyLocationsOf(const AppStoreLocations& l)
{
    return SellerWorkspaceLegacyLocations{
        .draftsFilePath = l.legacyDraftsFilePath,
        .publishedDraftsFilePath = l.legacyPublishedDraftsFilePath,
        .draftImagesDirectoryPath = l.legacyDraftImagesFolder,
        .publishedDraftImagesFolder = l.legacyPublishedDraftImagesFolder,
        .runSetupTemplatesFilePath = l.legacyRunSetupTemplatesFilePath,
        .lastRunSetupSnapshotFilePath = l.legacyLastRunSetupSnapshotFilePath,
        .imageFolder = l.legacyImageFolder,
        .production = {.accountDataFilePath = l.legacyEbayAccountDataProductionPath,
                       .sellerListingsFilePath = l.legacyEbaySellerListingsProductionPath,
                       .sellerListingImagesFolder = l.legacyEbaySellerListingProductionImagesFolder,
                       .activeListingEditImagesFolder = l.legacyEbayActiveListingEditProductionImagesFolder},
        .sandbox = {.accountDataFilePath = l.legacyEbayAccountDataSandboxPath,
                    .sellerListingsFilePath = l.legacyEbaySellerListingsSandboxPath,
                    .sellerListingImagesFolder = l.legacyEbaySellerListingSandboxImagesFolder,
                    .activeListingEditImagesFolder = l.legacyEbayActiveListingEditSandboxImagesFolder},
    };
}

/// Whether the folder is that of the seller now in use in its environment.
bool isActiveSellersFolder(const UserProfile& profile, const std::filesystem::path& folder)
{
    for (const std::optional<SellerWorkspaceID>& active :
         {profile.activeProductionSellerWorkspaceID, profile.activeSandboxSellerWorkspaceID}) {
        if (active && folder.filename().string() == active->storageUserComponent() &&
            folder.parent_path().filename().string() == rawValue(active->environment))
            return true;
    }
    return false;
}

/// "\"Lamp\" lacks front.jpg": each draft of the seller's list by its title,
/// with the photos whose files are not in the draft photo folder.
std::string draftsMissingPhotos(const AppStore& store, const std::set<Uuid>& draftIDs)
{
    std::vector<std::string> parts;
    for (const SavedListingDraft& draft : store.drafts()->savedDrafts()) {
        if (!draftIDs.contains(draft.id)) continue;
        std::vector<std::string> missing;
        for (const SavedDraftImage& image : draft.images) {
            if (!readableStoredImageFile(store.backings().draftImagesDirectoryPath, image.storedFilename))
                missing.push_back(image.originalFilename);
        }
        parts.push_back("\"" + DraftSnapshotRules::displayTitleForDraft(draft) + "\" lacks " +
                        text::join(missing, ", "));
    }
    return text::join(parts, "; ");
}

/// What an attach of the pending workspace did beyond moving files, told to the seller.
std::vector<std::string> attachedPendingWorkspaceNotices(
    const AppStore& store, const SellerWorkspaceRegistry& registry,
    const std::vector<SellerWorkspaceStorageCoordinator::DraftsKeptElsewhere>& keptElsewhere,
    const std::optional<SellerWorkspaceDraftsMerge::Result>& mergedDrafts)
{
    using Reason = SellerWorkspaceStorageCoordinator::DraftsKeptElsewhere::Reason;
    std::vector<std::string> notices;
    for (const auto& kept : keptElsewhere) {
        const std::string folder = kept.folder.filename().string();
        std::string seller = folder;
        for (const SellerWorkspaceSummary& summary : registry.workspaces) {
            if (summary.workspaceID.storageUserComponent() != folder) continue;
            const std::string username = text::trimmed(summary.username);
            seller = username.empty() ? summary.workspaceID.userID : username;
            break;
        }
        const bool own = isActiveSellersFolder(store.profile(), kept.folder);
        const std::size_t count = kept.draftIDs.size();
        const auto said = [count](std::string_view one, std::string_view many) {
            return std::string(text::inNumber(count, one, many));
        };
        const std::string drafts = text::counted(count, "draft", "drafts") + " saved before signing in ";
        const std::string copies = drafts + said("was a copy of a draft", "were copies of drafts");
        switch (kept.reason) {
        case Reason::heldByAnotherSeller:
            notices.push_back(copies + " in the workspace of " + seller + ": " + said("it went", "they went") +
                              " back there, merged with that seller's drafts, and not into this seller's workspace.");
            break;
        case Reason::publishedByASeller:
            if (own) {
                notices.push_back(copies + " that this seller, " + seller +
                                  ", has published: " + said("it stays", "they stay") +
                                  " in the published history of " + seller + ", and not among the saved drafts.");
            } else {
                notices.push_back(copies + " that " + seller + " has published: " + said("it stays", "they stay") +
                                  " in that seller's published history, and not among this seller's saved drafts.");
            }
            break;
        case Reason::publishedAndEditedSince:
            if (own) {
                notices.push_back(copies + " that this seller, " + seller +
                                  ", has published, edited since: " + said("it is", "they are") +
                                  " among the saved drafts of " + seller + " with those edits.");
            } else {
                notices.push_back(copies + " that " + seller + " has published, edited since: " +
                                  said("it went", "they went") + " back to the saved drafts of " + seller +
                                  " with those edits, and not into this seller's workspace.");
            }
            break;
        case Reason::keptWithPhotosMissing: {
            const std::string missing = draftsMissingPhotos(store, kept.draftIDs);
            notices.push_back(drafts + said("is", "are") + " in this seller's saved drafts with photos missing" +
                              (missing.empty() ? std::string(".") : ": " + missing + "."));
            break;
        }
        case Reason::ownerUnknown:
            notices.push_back(copies + " that no seller's workspace holds any more: " + said("it was", "they were") +
                              " kept apart in " + kept.folder.string() + ", not put into this seller's workspace.");
            break;
        }
    }
    if (mergedDrafts) notices.push_back(SellerWorkspaceDraftsMerge::mergedNotice(*mergedDrafts));
    return notices;
}

/// The attach's notices are news, not failures: they go to the seller
/// workspace notice, all in one change, where neither the operation that
/// signed in (which clears its last error when it succeeds) nor a run's start
/// (which clears the run's warnings) takes them away before the seller reads them.
void tellAttachedPendingWorkspaceNotices(
    AppStore& store, const SellerWorkspaceRegistry& registry,
    const std::vector<SellerWorkspaceStorageCoordinator::DraftsKeptElsewhere>& keptElsewhere,
    const std::optional<SellerWorkspaceDraftsMerge::Result>& mergedDrafts)
{
    std::optional<std::string> told = store.sellerWorkspaceNotice();
    for (const std::string& notice : attachedPendingWorkspaceNotices(store, registry, keptElsewhere, mergedDrafts))
        told = AppStore::mergedWarning(told, notice);
    store.setSellerWorkspaceNotice(std::move(told));
}

// Which of a drafts file and its journal are on disk, compared before and
// after a sign-in's attach to tell whether it moved them.
std::pair<bool, bool> draftFilesOnDisk(const DraftStorageCoordinator& drafts)
{
    return {files::exists(drafts.draftsFilePath), files::exists(drafts.savedDraftsJournalPath())};
}

// Drafts count as held while either their file or its journal is on disk.
bool holdsDrafts(const std::filesystem::path& draftsFile)
{
    return files::exists(draftsFile) ||
           files::exists(DraftStorageCoordinator{.draftsFilePath = draftsFile}.savedDraftsJournalPath());
}

} // namespace

// --- Migration and backings -------------------------------------------------------------

void AppStore::migrateSellerWorkspaceStorageIfNeeded()
{
    UserProfile profile = profile_;
    const SellerWorkspaceStorageMigrationCoordinator::Services services{*sellerWorkspaceStorageCoordinator_,
                                                                        *ebayOAuthSessionStore_, *profileSecretsStore_};
    SellerWorkspaceStorageMigrationCoordinator::Result result;
    try {
        result = SellerWorkspaceStorageMigrationCoordinator::migrate(
            {.legacy = legacyLocationsOf(locations_),
             .legacyProfileOAuthSessionByEnvironment = legacyProfileOAuthSessionByEnvironment_,
             .now = now()},
            profile, services);
    } catch (...) {
        // An active workspace already recorded stays in memory; the registry copy is dropped.
        if (profile != profile_) setProfile(std::move(profile));
        throw;
    }
    sellerFileReads_.registry = sellerWorkspaceStorageCoordinator_->registryFilePath();
    if (!profileCameFromFile_) {
        // A lost or damaged profile forgot which workspace was in use; the
        // seller's most recent one keeps their drafts in sight.
        for (const EbayEnvironment environment : allEbayEnvironments) {
            if (profile.activeSellerWorkspaceID(environment)) continue;
            profile.setActiveSellerWorkspaceID(
                SellerWorkspaceListCoordinator::activeSellerWorkspaceAfterDeletion(environment, result.registry),
                environment);
        }
    }
    if (profile != profile_) setProfile(std::move(profile));
    const std::string kept = SellerWorkspaceStorageMigrationCoordinator::keptCopiesNotice(result.keptCopies,
                                                                                          locations_.appFolder);
    if (!kept.empty()) noteSellerFileProblem(kept);
    sellerWorkspaceRegistry_ = std::move(result.registry);
    refreshSellerWorkspacesByEnvironment();
    sellerWorkspaceStorageCoordinator_->saveRegistry(sellerWorkspaceRegistry_);
    // The record keeps only developer credentials: the tokens older records
    // held now live in the workspace sessions.
    profileSecretsStore_->persistFrom(profile_);
    // A damaged profile that could not be moved aside stays in place until
    // the seller saves one; the launch alone does not write over it.
    if (!unreadableProfileReason_) saveProfileToDisk();
}

void AppStore::rebuildSellerWorkspaceBackings()
{
    // Pending draft edits belong to the workspace they were made in, and its
    // journal goes into its file before the store lets it go; drafts whose
    // folder moved or went are no longer read anywhere, and only the writes
    // still under way are waited for (they went into that folder before it moved).
    drafts_->files().flushSavedDraftWrites(sellerFileReads_.savedDrafts == backings_.draftsFilePath
                                               ? DraftFiles::SavedDraftsFlush::wholeFile
                                               : DraftFiles::SavedDraftsFlush::journal);
    const SellerWorkspaceStorageCoordinator& storage = *sellerWorkspaceStorageCoordinator_;
    storage.ensureBaseDirectories();
    std::vector<SellerWorkspaceID> named;
    for (const EbayEnvironment environment : allEbayEnvironments) {
        if (const auto& id = profile_.activeSellerWorkspaceID(environment)) named.push_back(*id);
    }
    sellerWorkspaceRegistry_ = storage.loadRegistry(named);
    sellerFileReads_.registry = storage.registryFilePath();
    refreshSellerWorkspacesByEnvironment();
    const auto bound = SellerWorkspaceListCoordinator::binding(profile_, sellerWorkspaceRegistry_, storage);
    storage.ensureDirectories(bound.production);
    storage.ensureDirectories(bound.sandbox);
    const auto& active = bound.active;
    const auto& production = bound.production;
    const auto& sandbox = bound.sandbox;
    backings_ = {
        .imageFolder = active.transientImageFolder,
        .draftsFolder = active.draftsFolder,
        .draftImagesDirectoryPath = active.draftImagesDirectoryPath,
        .publishedDraftImagesFolder = active.publishedDraftImagesFolder,
        .draftsFilePath = active.draftsFilePath,
        .publishedDraftsFilePath = active.publishedDraftsFilePath,
        .runSetupTemplatesFilePath = active.runSetupTemplatesFilePath,
        .lastRunSetupSnapshotFilePath = active.lastRunSetupSnapshotFilePath,
        .ebaySellerListingImagesFolder = active.sellerListingImagesFolder,
        .ebayActiveListingEditImagesFolder = active.activeListingEditImagesFolder,
        .ebayAccountDataProductionPath = production.accountDataFilePath,
        .ebayAccountDataSandboxPath = sandbox.accountDataFilePath,
        .ebayShippingServiceCatalogProductionPath = production.shippingServiceCatalogFilePath,
        .ebayShippingServiceCatalogSandboxPath = sandbox.shippingServiceCatalogFilePath,
        .ebaySellerListingsProductionPath = production.sellerListingsFilePath,
        .ebaySellerListingsSandboxPath = sandbox.sellerListingsFilePath,
        .ebaySellerListingProductionImagesFolder = production.sellerListingImagesFolder,
        .ebaySellerListingSandboxImagesFolder = sandbox.sellerListingImagesFolder,
        .ebayActiveListingEditProductionImagesFolder = production.activeListingEditImagesFolder,
        .ebayActiveListingEditSandboxImagesFolder = sandbox.activeListingEditImagesFolder,
    };
    switchWorkflowWorkspaceOwnerIfNeeded(bound.ownerKey);
    refreshProfileWorkspaceMirrors();
}

void AppStore::clearDirectoryContents(const std::filesystem::path& directoryPath)
{
    SellerWorkspaceStorageMigrationCoordinator::clearDirectoryContents(directoryPath);
}

// --- The workspace list -------------------------------------------------------------------

void AppStore::refreshSellerWorkspacesByEnvironment()
{
    setSellerWorkspacesByEnvironment(
        SellerWorkspaceListCoordinator::sellerWorkspacesByEnvironment(sellerWorkspaceRegistry_));
}

std::vector<SellerWorkspaceSummary> AppStore::sellerWorkspaces(EbayEnvironment environment) const
{
    const EbayEnvironment resolved = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment,
                                                                                                       profile_);
    const auto found = sellerWorkspacesByEnvironment_.find(resolved);
    return found == sellerWorkspacesByEnvironment_.end() ? std::vector<SellerWorkspaceSummary>{} : found->second;
}

std::optional<SellerWorkspaceID> AppStore::activeSellerWorkspaceID(EbayEnvironment environment) const
{
    return SellerWorkspaceListCoordinator::activeSellerWorkspaceID(environment, profile_, sellerWorkspaceRegistry_);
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

// --- Activation, switching, deletion ------------------------------------------------------

void AppStore::takePendingRunWorkspacesInto(const SellerWorkspaceID& workspaceID)
{
    // The sign-in moved the pending folder, its photo library folder and all,
    // into the seller's: the photo library and rows of the work before signing
    // in go with their photos, so the seller finds them in their own queue.
    PhotoLibraryStore& library = *photoLibrary_;
    const std::string pendingKey = SellerWorkspaceListCoordinator::pendingProductionOwnerKey;
    const std::string sellerKey = workspaceID.id();
    auto byOwner = library.workflowWorkspaceStatesByOwnerKey();
    const std::optional<std::string> shownKey = library.currentWorkflowWorkspaceOwnerKey();
    if (shownKey != pendingKey && !byOwner.contains(pendingKey)) return;
    if (shownKey == pendingKey || shownKey == sellerKey) {
        // What is shown is put aside as a switch puts it; the backings then show the joined work.
        auto shown = library.workflowWorkspaceStateByPresetID();
        shown[runs_->activeRunConfiguration().presetID] = currentWorkflowWorkspaceState();
        byOwner[*shownKey] = std::move(shown);
        library.setCurrentWorkflowWorkspaceOwnerKey(std::nullopt);
    }
    const auto pending = byOwner.find(pendingKey);
    if (pending != byOwner.end()) {
        const auto sellers = byOwner.find(sellerKey);
        byOwner[sellerKey] = WorkflowWorkspaceCoordinator::joined(
            sellers == byOwner.end() ? StoredWorkflowWorkspaces{} : sellers->second, pending->second);
        byOwner.erase(pendingKey);
    }
    library.setWorkflowWorkspaceStatesByOwnerKey(std::move(byOwner));
}

void AppStore::activateSellerWorkspace(const EbayIdentityUserResponse& identity, EbayEnvironment environment)
{
    activateResolvedSellerWorkspace(SellerWorkspaceListCoordinator::signedInSellerWorkspaceSummary(
        identity, environment, sellerWorkspaceRegistry_, now()));
}

void AppStore::activateResolvedSellerWorkspace(const SellerWorkspaceSummary& summary)
{
    const SellerFileProblemsGathering gathering(*this);
    // A save that copied into the pending folder ends there before the folder moves.
    finishDraftSavesBeforeWorkspaceChange();
    emit aboutToSwitchSellerWorkspace();
    const EbayEnvironment environment = summary.workspaceID.environment;
    const SellerWorkspaceID& id = summary.workspaceID;
    const SellerWorkspaceStorageCoordinator& storage = *sellerWorkspaceStorageCoordinator_;
    // The pending folder moves with its drafts as the disk holds them, the
    // journal folded into the file first, and nothing is written at its old
    // place after: a whole write there would leave a copy of this seller's
    // drafts for the next seller who signs in.
    std::optional<SellerFileReads> keptReads;
    const DraftStorageCoordinator boundDrafts = drafts_->files().draftStorageCoordinator();
    const auto heldDraftFiles = [&boundDrafts] { return draftFilesOnDisk(boundDrafts); };
    // So does the file of another seller bound now, into which the attach
    // returns the pending copies of that seller's drafts.
    const SellerWorkspaceStorageCoordinator::WorkspacePaths pending = storage.pendingWorkspacePaths(environment);
    const bool pendingHoldsDrafts = holdsDrafts(pending.draftsFilePath);
    const bool attachMayWriteBoundDrafts = environment == profile_.effectiveEbayEnvironment() && pendingHoldsDrafts &&
                                           boundDrafts.draftsFilePath != storage.workspacePaths(id).draftsFilePath;
    if (boundDrafts.draftsFilePath == pending.draftsFilePath || attachMayWriteBoundDrafts) {
        drafts_->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
        keptReads = letBoundWorkspaceFilesGo();
    }
    const auto draftFilesBefore = heldDraftFiles();
    // Noted before anything moves: a start-up after a crash inside finishes the move and tells what it did.
    const bool movesPendingFiles = files::isDirectory(pending.rootFolder);
    if (movesPendingFiles) storage.noteActivationUnderWay(summary);
    // The sign-in is the registry's and the profile's, the session moved with
    // it, before anything moves into the seller's folder: the note a crash
    // leaves from then on only finishes the move of a sign-in they name.
    bool committed = false;
    const auto commitSignIn = [&] {
        SellerWorkspaceRegistry registry = sellerWorkspaceRegistry_;
        std::erase(registry.pendingMigrationEnvironments, environment);
        ebayOAuthSessionStore_->movePendingSession(environment, id);
        registry.upsertSellerWorkspaceSummary(summary);
        UserProfile profile = profile_;
        profile.setActiveSellerWorkspaceID(id, environment);
        setProfile(std::move(profile));
        saveSellerWorkspaceChange(std::move(registry));
        committed = true;
    };
    const auto bindSignedInWorkspace = [&] {
        if (movesPendingFiles && environment == profile_.effectiveEbayEnvironment()) takePendingRunWorkspacesInto(id);
        rebuildSellerWorkspaceBackings();
        reloadWorkspaceEbayCaches(*this);
        if (environment == profile_.effectiveEbayEnvironment()) reloadWorkspaceRecords(*this);
    };
    SellerWorkspaceStorageCoordinator::AttachResult attached;
    try {
        attached = storage.attachPendingWorkspace(environment, id, commitSignIn);
    } catch (...) {
        if (committed) {
            // Signed in, with part of the work moved: the seller's workspace
            // shows what it holds, and the note stays for the next start-up
            // (or sign-in) to move the rest.
            bindSignedInWorkspace();
            throw;
        }
        // Refused, or failed, before anything moved into the seller's folder.
        std::vector<SellerWorkspaceStorageCoordinator::DraftsKeptElsewhere> sent;
        if (movesPendingFiles) {
            sent = storage.draftsKeptElsewhereToTell(environment);
            tellAttachedPendingWorkspaceNotices(*this, sellerWorkspaceRegistry_, sent, std::nullopt);
            storage.endActivationUnderWay(environment);
        }
        // Drafts still where they were stay bound there; drafts sent elsewhere
        // left the files bound now, which are read again.
        if (keptReads && !sent.empty()) {
            reloadWorkspaceRecords(*this);
        } else if (keptReads && heldDraftFiles() == draftFilesBefore) {
            sellerFileReads_ = *keptReads;
        }
        throw;
    }
    bindSignedInWorkspace();
    tellAttachedPendingWorkspaceNotices(*this, sellerWorkspaceRegistry_,
                                        movesPendingFiles
                                            ? storage.draftsKeptElsewhereToTell(environment)
                                            : std::vector<SellerWorkspaceStorageCoordinator::DraftsKeptElsewhere>{},
                                        attached.mergedDrafts);
    if (movesPendingFiles) storage.endActivationUnderWay(environment);
}

void AppStore::finishInterruptedSellerWorkspaceActivations()
{
    const SellerWorkspaceStorageCoordinator& storage = *sellerWorkspaceStorageCoordinator_;
    // What an earlier start-up told is told until the seller has seen it.
    if (const std::optional<std::string> kept = SellerWorkspaceNoticeFile::read(
            locations_.sellerWorkspacesDirectoryPath))
        setSellerWorkspaceNotice(mergedWarning(sellerWorkspaceNotice(), *kept));
    for (const EbayEnvironment environment : allEbayEnvironments) {
        const std::optional<SellerWorkspaceStorageCoordinator::ActivationNote> note = storage.activationUnderWay(
            environment);
        if (!note) continue;
        std::optional<SellerWorkspaceDraftsMerge::Result> merged;
        // The seller signed in and a crash cut the move of their pending work
        // short: it is finished, so the work does not stay out of sight. The
        // note only says whose move it was: a seller the registry and the
        // profile do not name as signed in never gets the pending work from it.
        if (activeSellerWorkspaceID(environment) == note->workspace.workspaceID) {
            try {
                merged = storage.attachPendingWorkspace(environment, note->workspace.workspaceID).mergedDrafts;
            } catch (...) {
                // The note stays: the next start-up tries again.
                noteSellerFileProblem(
                    "The sign-in that was cut short could not be finished: " + errorReason(std::current_exception()) +
                    " Signing in again moves the rest of the work saved before signing in.");
                continue;
            }
        }
        tellAttachedPendingWorkspaceNotices(*this, sellerWorkspaceRegistry_,
                                            storage.draftsKeptElsewhereToTell(environment), merged);
        // The window is not up yet: the sentence outlasts the note until the seller has seen it.
        if (const std::optional<std::string>& told = sellerWorkspaceNotice()) {
            try {
                SellerWorkspaceNoticeFile::write(locations_.sellerWorkspacesDirectoryPath, *told);
            } catch (...) {
                // The note stays: the next start-up finishes and tells again.
                continue;
            }
        }
        storage.endActivationUnderWay(environment);
    }
}

void AppStore::switchSellerWorkspace(SellerWorkspaceID workspaceID)
{
    SellerWorkspaceRegistry registry = sellerWorkspaceRegistry_;
    const auto known = std::find_if(
        registry.workspaces.begin(), registry.workspaces.end(),
        [&](const SellerWorkspaceSummary& entry) { return entry.workspaceID == workspaceID; });
    if (known == registry.workspaces.end()) {
        throw OpenAIItemIdentifierError::checkRefused("That seller workspace is no longer available.");
    }
    const SellerFileProblemsGathering gathering(*this);
    finishDraftSavesBeforeWorkspaceChange();
    emit aboutToSwitchSellerWorkspace();
    known->lastUsedAt = now();
    UserProfile profile = profile_;
    profile.setActiveSellerWorkspaceID(workspaceID, workspaceID.environment);
    setProfile(std::move(profile));
    commitSellerWorkspaceChange(std::move(registry));
    if (workspaceID.environment != profile_.effectiveEbayEnvironment()) return;
    reloadWorkspaceEbayCaches(*this);
    reloadWorkspaceRecords(*this);
}

void AppStore::deleteSellerWorkspace(SellerWorkspaceID workspaceID)
{
    if (const AppOperationLock* running = firstActiveOperationLock()) {
        throw OpenAIItemIdentifierError::checkRefused("Wait for \"" + running->title +
                                                      "\" to finish before deleting a seller workspace.");
    }
    const SellerFileProblemsGathering gathering(*this);
    finishDraftSavesBeforeWorkspaceChange();
    if (backings_.draftsFilePath == sellerWorkspaceStorageCoordinator_->workspacePaths(workspaceID).draftsFilePath) {
        // Edits still waiting go into the workspace they were made in, and
        // nothing is written into it once its folder is gone: a whole write
        // there would bring its deleted drafts back at the next sign-in.
        emit aboutToSwitchSellerWorkspace();
        letBoundWorkspaceFilesGo();
    }
    SellerWorkspaceRegistry registry = sellerWorkspaceRegistry_;
    std::erase_if(registry.workspaces,
                  [&](const SellerWorkspaceSummary& entry) { return entry.workspaceID == workspaceID; });
    auto byOwner = photoLibrary_->workflowWorkspaceStatesByOwnerKey();
    if (byOwner.erase(workspaceID.id()) > 0) photoLibrary_->setWorkflowWorkspaceStatesByOwnerKey(std::move(byOwner));
    if (photoLibrary_->currentWorkflowWorkspaceOwnerKey() == workspaceID.id()) {
        // The rows shown are the deleted workspace's, their photos in its
        // folder: they go with it, and the owner switch of the rebinding below
        // must not put them aside under its key for its next sign-in.
        photoLibrary_->setCurrentWorkflowWorkspaceOwnerKey(std::nullopt);
        photoLibrary_->setWorkflowWorkspaceStateByPresetID({});
    }
    // The folder leaves its place whole, in one step, before the registry and
    // the profile stop naming it, and goes once they are saved: a crash in
    // between leaves the workspace whole, or gone, never part-emptied.
    const std::optional<std::filesystem::path> setAside =
        sellerWorkspaceStorageCoordinator_->setWorkspaceAsideForDeletion(workspaceID);
    ebayOAuthSessionStore_->clearWorkspaceSession(workspaceID);
    const EbayEnvironment environment = workspaceID.environment;
    if (profile_.activeSellerWorkspaceID(environment) == workspaceID) {
        UserProfile profile = profile_;
        profile.setActiveSellerWorkspaceID(
            SellerWorkspaceListCoordinator::activeSellerWorkspaceAfterDeletion(environment, registry), environment);
        setProfile(std::move(profile));
    }
    commitSellerWorkspaceChange(std::move(registry));
    if (setAside) SellerWorkspaceStorageCoordinator::removeWorkspaceSetAside(*setAside);
    if (environment != profile_.effectiveEbayEnvironment()) return;
    reloadWorkspaceEbayCaches(*this);
    reloadWorkspaceRecords(*this);
}

void AppStore::commitSellerWorkspaceChange(SellerWorkspaceRegistry registry)
{
    saveSellerWorkspaceChange(std::move(registry));
    rebuildSellerWorkspaceBackings();
}

void AppStore::saveSellerWorkspaceChange(SellerWorkspaceRegistry registry)
{
    // A registry never read holds nothing of the file's: saving it would drop every workspace the file lists.
    SellerFileReads::requireRead(sellerFileReads_.registry, sellerWorkspaceStorageCoordinator_->registryFilePath());
    sellerWorkspaceRegistry_ = std::move(registry);
    refreshSellerWorkspacesByEnvironment();
    sellerWorkspaceStorageCoordinator_->saveRegistry(sellerWorkspaceRegistry_);
    saveProfileToDisk();
}

SellerFileReads AppStore::letBoundWorkspaceFilesGo()
{
    drafts_->files().flushSavedDraftWrites();
    SellerFileReads kept = sellerFileReads_;
    sellerFileReads_.runSetupTemplates.reset();
    sellerFileReads_.lastRunSetup.reset();
    sellerFileReads_.savedDrafts.reset();
    sellerFileReads_.publishedDrafts.reset();
    return kept;
}

void AppStore::saveEbayOAuthEditingCredentials(const EbayOAuthEnvironmentCredentials& credentials,
                                               EbayEnvironment environment)
{
    const EbayOAuthEnvironmentCredentials normalized = EbayAuthorizationCoordinator::normalizedCredentials(credentials);
    UserProfile profile = profile_;
    (environment == EbayEnvironment::sandbox ? profile.ebaySandboxCredentials : profile.ebayProductionCredentials) =
        normalized.developerCredentialsOnly();
    try {
        ebayOAuthSessionStore_->savePendingSession(normalized.sessionState(), environment);
        profileSecretsStore_->persistFrom(profile);
        setProfile(std::move(profile));
        saveProfileToDisk();
    } catch (...) {
        setLastErrorMessage(MessageSource::ebaySignIn,
                            "Failed to save eBay authorization state: " + errorReason(std::current_exception()));
        return;
    }
    refreshProfileWorkspaceMirrors();
    setLastErrorMessage(MessageSource::ebaySignIn, std::nullopt);
}

// --- Factory reset -------------------------------------------------------------------------

std::optional<std::string> AppStore::factoryResetBusyMessage() const
{
    const AppOperationLock* running = firstActiveOperationLock();
    if (!running) return std::nullopt;
    return "Wait for \"" + running->title + "\" to finish before clearing all app data.";
}

void AppStore::eraseAllLocalAppDataForFactoryReset()
{
    if (std::optional<std::string> busy = factoryResetBusyMessage()) throw FactoryResetError(*busy);
    const SellerFileProblemsGathering gathering(*this);
    // No draft write may land in the folder after it was cleared.
    drafts_->files().flushSavedDraftWrites();
    finishLoadingRunUsageReports();
    // Nor a usage report write: one waiting writes onto the empty list after.
    const RunUsageReportWrites::Written cleared = runUsageReportWrites_->replace([this] {
        SellerWorkspaceStorageMigrationCoordinator::clearAllAppDirectoryContents(locations_.appFolder);
        return std::vector<RunUsageReport>{};
    });
    profileSecretsStore_->clear();
    for (const EbayEnvironment environment : allEbayEnvironments) {
        ebayOAuthSessionStore_->savePendingSession(std::nullopt, environment);
    }
    for (const SellerWorkspaceSummary& summary : sellerWorkspaceRegistry_.workspaces) {
        ebayOAuthSessionStore_->clearWorkspaceSession(summary.workspaceID);
    }
    // Also the sessions of workspaces the registry in memory does not name
    // (all of them after a damaged registry or a failed start-up).
    ebayOAuthSessionStore_->clearAllSessions();

    ensureStorageDirectories();
    ensureDefaultRunContextFiles();
    resetTransientSessionState(std::nullopt);
    // Everything goes: what was told of the data too.
    setOperationLocks({});
    toldFailureEntries_.clear();
    clearLastErrorMessages();

    setProfile(UserProfile::empty());
    sellerWorkspaceRegistry_ = SellerWorkspaceRegistry::empty();
    setSellerWorkspacesByEnvironment({});
    ebayAccount_->setEbayAccountDataByEnvironment({});
    ebayAccount_->setEbayShippingServiceCatalogByEnvironment({});
    ebayAccount_->setIsSyncingEbayAccountData(false);
    ebayAccount_->setIsEbayAccountDataSyncCoolingDown(false);
    ebayAccount_->setEbayAccountDataSyncStatusMessage(std::nullopt);
    ebayAccount_->setIsEbayAccountDataSyncCancellationRequested(false);
    sellerListings_->setEbaySellerListingsByEnvironment({});
    sellerListings_->setRefreshingEbaySellerActiveListingDetailIDs({});
    sellerListings_->setIsSyncingEbaySellerListings(false);
    sellerListings_->setEbaySellerListingsSyncStatusMessage(std::nullopt);
    sellerListings_->setIsEbaySellerListingsSyncCancellationRequested(false);
    drafts_->setSavedDrafts({});
    drafts_->setPublishedDrafts({});
    showRunUsageReports(cleared.reports, cleared.generation);
    runs_->setRunSetupTemplates({});
    runs_->setLastUsedRunSetupSnapshotsByPresetID({});
    drafts_->setCachedDraftCategoryFieldCatalog(std::nullopt);
    drafts_->setCachedDraftCategoryEditMetadataByCategoryID({});

    refreshRunContexts();
    loadProfile();
    rebuildSellerWorkspaceBackings();
    reloadWorkspaceEbayCaches(*this);
    reloadWorkspaceRecords(*this);
    loadRunUsageReports();
}

} // namespace quendral
