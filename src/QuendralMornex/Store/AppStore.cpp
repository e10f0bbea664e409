#include "QuendralMornex/Store/AppStore.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "QuendralFoundation/Allocator.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PublishingStore/PublishingStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/ImageLibraryStart.h"
#include "QuendralMornex/Store/RunUsageReportWrites.h"
#include "QuendralMornex/Store/SellerWorkspaceNoticeFile.h"
#include "QuendralMornex/StoreShared/DataFolderLock.h"
#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"
#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthSessionStore.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowWorkspaceCoordinator.h"
#include "QuendralWorkflowCore/Profile/ProfilePersistenceCoordinator.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/RunLifecycle/RunContextCompositionCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionConfigurationNormalizer.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageCacheBackfill.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"

namespace quendral {

namespace fs = std::filesystem;

namespace {

const std::vector<EbayEnvironment>& everyEbayEnvironment()
{
    static const std::vector<EbayEnvironment> environments(allEbayEnvironments.begin(), allEbayEnvironments.end());
    return environments;
}

/// Runs the profile load's steps on the secure store. A keyring that fails
/// there is told as such: what it holds stays as it is, and the secrets
/// store writes nothing over it this launch.
template <class Steps>
void readingTheKeyring(const Steps& steps)
{
    try {
        steps();
    } catch (...) {
        throw std::runtime_error(AppStore::keyringUnreadMessage(errorDescription(std::current_exception())));
    }
}

} // namespace

std::string AppStore::keyringUnreadMessage(const std::string& reason)
{
    return "Could not read the system keyring (" + reason +
           "). The keys and eBay sign-ins it holds were left as they are.";
}

AppStore::AppStore(Environment environment, QObject* parent)
    : QObject(parent),
      environment_(std::move(environment)),
      dataFolderLock_(DataFolderLock::acquire(environment_.appFolder)),
      photoLibrary_(new PhotoLibraryStore(*this, this)),
      runs_(new RunStore(*this, this)),
      drafts_(new DraftStore(*this, this)),
      ebayAccount_(new EbayAccountStore(*this, this)),
      sellerListings_(new SellerListingsStore(*this, this)),
      publishing_(new PublishingStore(*this, *drafts_, *runs_, *ebayAccount_, *sellerListings_, this)),
      jobs_(std::make_unique<AsyncJobs>()),
      sellerWorkspaceWrites_(std::make_unique<SellerWorkspaceWrites>())
{
    // Followed on the UI thread, once a burst of photo copies, as they move.
    sellerWorkspaceWrites_->setOnChange([this, post = jobs_->uiThreadPoster(), queued = draftSaveWritesMoveQueued_] {
        if (queued->exchange(true)) return;
        post([this, queued] {
            queued->store(false);
            draftSaveWritesMoved();
        });
    });
    locations_ = AppStoreLocations::make(environment_.appFolder,
                                         environment_.legacyAppFolder.value_or(environment_.appFolder));
    programmedAdditionalKeyNames_ = ProfileSecretsStore::defaultProgrammedAdditionalKeyNames();
    profileSecretsStore_ = std::make_unique<ProfileSecretsStore>(
        environment_.secureStore, nullptr, ProfileSecretsStore::defaultSecureStoreKey, programmedAdditionalKeyNames_);
    ebayOAuthSessionStore_ = std::make_unique<EbayOAuthSessionStore>(environment_.secureStore);
    runUsageReportWrites_ = std::make_unique<RunUsageReportWrites>(locations_.runUsageReportsFilePath,
                                                                   [this] { return now(); });
    sellerWorkspaceStorageCoordinator_ = std::make_unique<SellerWorkspaceStorageCoordinator>(
        locations_.sellerWorkspacesDirectoryPath,
        [this](const SellerWorkspaceDamagedFile& damaged) { noteSellerFileProblem(damaged.message()); },
        environment_.now);
    backings_ = SellerWorkspaceBackings::singleFolder(locations_);
    prepareStorage();
}

AppStore::~AppStore() { close(); }

void AppStore::close()
{
    if (std::exchange(closed_, true)) return;
    // Edits the seller made are on disk before the store goes, and so is the
    // mark of a draft whose listing request closing is about to cut off: in
    // the journal, durable as the file is. Folding it into a file of a
    // gigabyte would keep a quitting seller waiting for seconds, so a fold
    // under way stops too; a later launch does it on a worker.
    publishing_->markListingCreatesInFlightUnconfirmed();
    // Nor does a quit wait for a photo copy: a save still copying stops and
    // removes its copies, and one that copied everything is written with the rest.
    sellerWorkspaceWrites_->cancelCopying();
    sellerWorkspaceWrites_->finishCopied();
    drafts_->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::quit);
    jobs_->close(drafts_->files().leavesAStoppedFoldRunning() ? AsyncJobs::WriterJob::leftToEnd
                                                              : AsyncJobs::WriterJob::waitedFor);
    // Nothing of the folder is written from here on: another copy may take it.
    dataFolderLock_.reset();
}

void AppStore::prepareStorage()
{
    const SellerFileProblemsGathering gathering(*this);
    try {
        migrateLegacyStorageIfNeeded(locations_.legacyAppFolder, locations_.appFolder);
        ensureStorageDirectories();
        ensureDefaultRunContextFiles();
        resetTransientSessionState(std::nullopt);
        refreshRunContexts();
        loadProfile();
        migrateSellerWorkspaceStorageIfNeeded();
        // What a crash cut short is finished or undone before any workspace is bound.
        sellerWorkspaceStorageCoordinator_->finishInterruptedWorkspaceDeletions(sellerWorkspaceRegistry_);
        finishInterruptedSellerWorkspaceActivations();
        rebuildSellerWorkspaceBackings();
        const EbaySnapshotStore snapshots = ebaySnapshotStore();
        ebayAccount_->setEbayAccountDataByEnvironment(snapshots.loadAccountDataSnapshots(everyEbayEnvironment()));
        reconcileProfileEbayDraftDefaultsForCachedData(everyEbayEnvironment());
        ebayAccount_->setEbayShippingServiceCatalogByEnvironment(
            snapshots.loadShippingServiceCatalogSnapshots(everyEbayEnvironment()));
        sellerListings_->readEbaySellerListingsWhenFirstNeeded(
            [snapshots] { return snapshots.loadSellerListingsSnapshots(everyEbayEnvironment()); });
        loadRunSetupTemplates();
        loadLastUsedRunSetupSnapshots();
        loadSavedDrafts();
        loadPublishedDrafts();
        drafts_->files().takeOutSavedDraftsPublishedSinceSaved();
        drafts_->files().removeUnnamedDraftPhotos();
        // Whole writes a kill cut short left their temporaries behind (as large
        // as the file they were to replace); with the folder held, none is anyone's.
        jobs_->start([folder = locations_.appFolder](
                         const AsyncJobs::Context&) { files::removeLeftoverTemporariesUnder(folder); },
                     [] {}, [](std::exception_ptr) {});
        // The files above decode with the allocator's own growing thresholds,
        // which keep their parts from being mapped and unmapped one by one;
        // what they leave freed goes back now, and from here on (the window's
        // first frames, the count below) large frees go back at once instead
        // of raising a high-water mark the window keeps for good.
        allocator::releaseFreedMemory();
        allocator::returnFreedMemoryPromptly();
        startCountingRunUsageReports();
        startImageLibraryIfTheFolderHoldsPhotos();
    } catch (...) {
        // The files not read by now stay as they are: no save writes over them.
        noteSellerFileProblem("Failed to initialize app storage: " + errorReason(std::current_exception()));
    }
}

// --- The seller's files ----------------------------------------------------------------

void AppStore::noteSellerFileProblem(const std::string& message)
{
    if (gatheredFileProblems_) {
        gatheredFileProblems_->push_back(message);
    } else {
        tellSellerFileProblems(message);
    }
}

void AppStore::tellSellerFileProblems(const std::string& lines)
{
    // What the seller has not read yet of the files stays: the new lines go below it.
    const std::optional<std::string> standing = lastErrorMessage(MessageSource::sellerFiles);
    setLastErrorMessage(MessageSource::sellerFiles, standing ? *standing + "\n" + lines : lines);
}

AppStore::SellerFileProblemsGathering::SellerFileProblemsGathering(AppStore& store)
    : store_(store), outer_(store.gatheredFileProblems_)
{
    store_.gatheredFileProblems_ = &problems_;
}

AppStore::SellerFileProblemsGathering::~SellerFileProblemsGathering()
{
    store_.gatheredFileProblems_ = outer_;
    if (problems_.empty()) return;
    if (outer_) {
        outer_->insert(outer_->end(), problems_.begin(), problems_.end());
    } else {
        store_.tellSellerFileProblems(text::join(problems_, "\n"));
    }
}

std::optional<std::string> AppStore::setAsideUnreadableSellerFile(const fs::path& file, const std::string& reason)
{
    std::optional<fs::path> keptAs;
    try {
        keptAs = files::setAsideDamagedFile(file, now());
    } catch (const std::exception&) {
    }
    noteSellerFileProblem(files::unreadableFileNotice(file, keptAs, reason));
    if (keptAs) return std::nullopt;
    return reason;
}

// --- Shared state ---------------------------------------------------------------

std::optional<std::string> AppStore::lastErrorMessage(const MessageSlot& slot) const
{
    if (const StoreMessage* message = messages_.inSlot(slot)) return message->text;
    return std::nullopt;
}

std::optional<std::string> AppStore::newestLastErrorMessage(MessageSource source) const
{
    if (const StoreMessage* message = messages_.newest(source)) return message->text;
    return std::nullopt;
}

void AppStore::lastErrorMessagesMoved()
{
    newestLastErrorMessage_.reset();
    if (!messages_.unread().empty()) newestLastErrorMessage_ = messages_.unread().back().text;
    emit lastErrorMessageChanged();
}

void AppStore::setLastErrorMessage(const MessageSlot& slot, std::optional<std::string> message,
                                   const MessageTelling& telling)
{
    if (!message) {
        if (messages_.clear(slot)) lastErrorMessagesMoved();
        return;
    }
    if (keeping(slot.source) == MessageKeeping::activityEntry && !telling.operationID && !telling.refusal)
        keepInTheActivityCenter(slot, *message, telling.partly);
    if (messages_.tell(slot, std::move(*message), telling)) lastErrorMessagesMoved();
}

void AppStore::keepInTheActivityCenter(const MessageSlot& slot, const std::string& message, bool partly)
{
    // Told again while its last word is unread (the same failure, or more of
    // it): one outcome, whose entry says what the alert says now.
    const auto kept = toldFailureEntries_.find(slot);
    const bool entryStands = kept != toldFailureEntries_.end() &&
                             std::any_of(operationLocks_.begin(), operationLocks_.end(),
                                         [&](const AppOperationLock& lock) { return lock.id == kept->second.first; });
    if (entryStands && (kept->second.second == message || messages_.inSlot(slot))) {
        if (kept->second.second == message) return;
        std::vector<AppOperationLock> locks = operationLocks_;
        AppOperationLockCoordinator::updateOperation(locks, {.operationID = kept->second.first, .detail = message},
                                                     now());
        setOperationLocks(std::move(locks));
        kept->second.second = message;
        return;
    }
    std::vector<AppOperationLock> locks = operationLocks_;
    const Uuid entry = AppOperationLockCoordinator::recordToldFailure(locks, std::string(activityTitle(slot.source)),
                                                                      message, partly, now());
    setOperationLocks(std::move(locks));
    toldFailureEntries_[slot] = {entry, message};
}

void AppStore::clearLastErrorMessageToldBefore(const MessageSlot& slot, std::uint64_t mark)
{
    if (messages_.clearToldBefore(slot, mark)) lastErrorMessagesMoved();
}

void AppStore::keepToldFailure(MessageSource source, const std::string& message, bool partly)
{
    std::vector<AppOperationLock> locks = operationLocks_;
    AppOperationLockCoordinator::recordToldFailure(locks, std::string(activityTitle(source)), message, partly, now());
    setOperationLocks(std::move(locks));
}

void AppStore::readLastErrorMessage(const Uuid& messageID)
{
    if (messages_.read(messageID)) lastErrorMessagesMoved();
}

void AppStore::clearLastErrorMessages()
{
    if (messages_.clearAll()) lastErrorMessagesMoved();
}

QString AppStore::lastErrorMessageText() const
{
    const std::optional<std::string> message = lastErrorMessage();
    return message ? QString::fromStdString(*message) : QString();
}

void AppStore::setSellerWorkspaceNotice(std::optional<std::string> notice)
{
    if (notice == sellerWorkspaceNotice_) return;
    // Cleared once the seller has seen it: what a start-up kept of it goes too.
    if (!notice) SellerWorkspaceNoticeFile::remove(locations_.sellerWorkspacesDirectoryPath);
    sellerWorkspaceNotice_ = std::move(notice);
    emit sellerWorkspaceNoticeChanged();
}

void AppStore::setProfile(UserProfile profile)
{
    profile_ = std::move(profile);
    emit profileChanged();
}

void AppStore::setOperationLocks(std::vector<AppOperationLock> locks)
{
    operationLocks_ = std::move(locks);
    emit operationLocksChanged();
}

const AppOperationLock* AppStore::firstActiveOperationLock() const
{
    const auto found = std::find_if(operationLocks_.begin(), operationLocks_.end(),
                                    [](const AppOperationLock& lock) { return lock.isActive(); });
    return found == operationLocks_.end() ? nullptr : &*found;
}

void AppStore::setSellerWorkspacesByEnvironment(
    std::map<EbayEnvironment, std::vector<SellerWorkspaceSummary>> workspaces)
{
    sellerWorkspacesByEnvironment_ = std::move(workspaces);
    emit sellerWorkspacesByEnvironmentChanged();
}

EbaySnapshotStore AppStore::ebaySnapshotStore() const
{
    const SellerWorkspaceBackings& b = backings_;
    return EbaySnapshotStore({.accountDataFilePath = b.ebayAccountDataProductionPath,
                              .shippingServiceCatalogFilePath = b.ebayShippingServiceCatalogProductionPath,
                              .sellerListingsFilePath = b.ebaySellerListingsProductionPath,
                              .sellerListingImagesFolder = b.ebaySellerListingProductionImagesFolder,
                              .activeListingEditImagesFolder = b.ebayActiveListingEditProductionImagesFolder},
                             {.accountDataFilePath = b.ebayAccountDataSandboxPath,
                              .shippingServiceCatalogFilePath = b.ebayShippingServiceCatalogSandboxPath,
                              .sellerListingsFilePath = b.ebaySellerListingsSandboxPath,
                              .sellerListingImagesFolder = b.ebaySellerListingSandboxImagesFolder,
                              .activeListingEditImagesFolder = b.ebayActiveListingEditSandboxImagesFolder});
}

// --- Start-up storage preparation ----------------------------------------------------

void AppStore::migrateLegacyStorageIfNeeded(const fs::path& legacyAppFolder, const fs::path& appFolder)
{
    if (legacyAppFolder.string() == appFolder.string()) return;
    if (!fs::exists(fs::symlink_status(legacyAppFolder))) return;
    if (fs::exists(fs::symlink_status(appFolder))) return;
    fs::rename(legacyAppFolder, appFolder);
}

void AppStore::ensureStorageDirectories() const
{
    const AppStoreLocations& l = locations_;
    for (const fs::path* folder :
         {&l.appFolder, &l.legacyImageFolder, &l.contextFolder, &l.logsDirectoryPath, &l.resultsDirectoryPath,
          &l.legacyDraftsFolder, &l.legacyDraftImagesFolder, &l.legacyPublishedDraftImagesFolder, &l.metadataFolder,
          &l.legacyEbaySellerListingImagesFolder, &l.legacyEbaySellerListingProductionImagesFolder,
          &l.legacyEbaySellerListingSandboxImagesFolder, &l.legacyEbayActiveListingEditImagesFolder,
          &l.legacyEbayActiveListingEditProductionImagesFolder, &l.legacyEbayActiveListingEditSandboxImagesFolder}) {
        files::createDirectories(*folder);
    }
    sellerWorkspaceStorageCoordinator_->ensureBaseDirectories();
}

void AppStore::resetTransientSessionState(std::optional<RunPresetID> activePresetID)
{
    photoLibrary_->setWorkflowWorkspaceStateByPresetID({});
    photoLibrary_->setWorkflowWorkspaceStatesByOwnerKey({});
    photoLibrary_->setCurrentWorkflowWorkspaceOwnerKey(std::nullopt);

    photoLibrary_->setAvailableImages({});
    photoLibrary_->setRows({});
    photoLibrary_->setSelectedImageIDs({});
    photoLibrary_->setSelectedRowImageIDsByRow({});
    photoLibrary_->setRowNotesByRowID({});
    photoLibrary_->setRowRunResultsByRowID({});
    photoLibrary_->setRowQueueStatusByRowID({});

    const RunPresetID preset = activePresetID.value_or(runs_->activeRunConfiguration().presetID);
    runs_->setActiveRunConfiguration(preset == RunPresetID::fastItemIdentification
                                         ? RunSessionConfiguration::fastItemIdentification()
                                         : RunSessionConfiguration::generalItemIdentification());

    photoLibrary_->setFixedCountRowBuildPhase(std::nullopt);
    photoLibrary_->setFixedCountBuiltRows({});
    runs_->setRunAdditionalInstructions({});

    runs_->setIsRunningRows(false);
    runs_->setIsStopRunRequested(false);
    runs_->setRunProgressMessage(std::nullopt);
    runs_->setRunWarningMessage(std::nullopt);
    runs_->setPreRunWarningMessage(std::nullopt);
    runs_->setLastRunSummaryMessage(std::nullopt);
    runs_->setLastRunLogFilePath(std::nullopt);
    drafts_->setLatestDraftUploadLogPathByDraftID({});
    sellerListings_->setLatestActiveListingUpdateLogPathByListingID({});
    runs_->setLastRunResultsFilePath(std::nullopt);
    // A failure the seller has not dismissed outlives the reset: the reset
    // starts the run workspace over, it does not answer what went wrong.
    std::vector<AppOperationLock> unanswered;
    for (const AppOperationLock& lock : operationLocks_)
        if (lock.needsAttention()) unanswered.push_back(lock);
    setOperationLocks(std::move(unanswered));

    runs_->setActiveRunOperationID(std::nullopt);
    ebayAccount_->setActiveEbayAccountSyncOperationID(std::nullopt);
    sellerListings_->setActiveEbaySellerListingsSyncOperationID(std::nullopt);

    sellerListings_->setIsSyncingEbaySellerListings(false);
    sellerListings_->setEbaySellerListingsSyncStatusMessage(std::nullopt);
    sellerListings_->setIsEbaySellerListingsSyncCancellationRequested(false);

    if (fs::exists(fs::symlink_status(locations_.statePath))) fs::remove(locations_.statePath);
    clearDirectoryContents(backings_.imageFolder);
    clearDirectoryContents(backings_.ebayActiveListingEditProductionImagesFolder);
    clearDirectoryContents(backings_.ebayActiveListingEditSandboxImagesFolder);
}

void AppStore::resetWorkspace(std::optional<RunPresetID> preserving)
{
    if (runs_->isRunInProgress()) return;
    // The reset empties the lock list and the live editor's photo folders, so
    // it must not run under a publish or sync that still owns them.
    if (const AppOperationLock* running = firstActiveOperationLock()) {
        setLastErrorMessage(MessageSource::workspaceReset,
                            "Wait for \"" + running->title + "\" to finish before resetting the workspace.",
                            {.refusal = true});
        return;
    }
    try {
        resetTransientSessionState(preserving);
        setLastErrorMessage(MessageSource::workspaceReset, std::nullopt);
    } catch (...) {
        setLastErrorMessage(MessageSource::workspaceReset,
                            "Failed to reset workspace: " + errorReason(std::current_exception()));
    }
}

// --- Loading -----------------------------------------------------------------------

void AppStore::loadProfile()
{
    std::optional<UserProfile> decoded;
    unreadableProfileReason_.reset();
    if (fs::exists(fs::symlink_status(locations_.profilePath))) {
        try {
            const std::string text = files::readTextFile(locations_.profilePath);
            decoded = parseJson(text).get<UserProfile>();
        } catch (...) {
            // Kept beside itself; the store goes on with the default profile,
            // the stored secrets laid over it, as when there is no file.
            unreadableProfileReason_ = setAsideUnreadableSellerFile(locations_.profilePath,
                                                                    errorReason(std::current_exception()));
        }
    }
    sellerFileReads_.profile = locations_.profilePath;
    profileCameFromFile_ = decoded.has_value();

    if (!decoded) {
        legacyProfileOAuthSessionByEnvironment_.clear();
        UserProfile fresh = UserProfile::empty();
        fresh.additionalKeys = profileSecretsStore_->normalizedAdditionalKeys({});
        setProfile(fresh);
        readingTheKeyring([&] { profileSecretsStore_->overlaySecrets(fresh); });
        setProfile(std::move(fresh));
        return;
    }

    legacyProfileOAuthSessionByEnvironment_ = {
        {EbayEnvironment::production, decoded->ebayProductionCredentials.sessionState()},
        {EbayEnvironment::sandbox, decoded->ebaySandboxCredentials.sessionState()},
    };
    UserProfile loaded = *decoded;
    loaded.ebayProductionCredentials = EbayAuthorizationCoordinator::normalizedCredentials(
        decoded->ebayProductionCredentials);
    loaded.ebaySandboxCredentials = EbayAuthorizationCoordinator::normalizedCredentials(
        decoded->ebaySandboxCredentials);
    loaded.additionalKeys = profileSecretsStore_->normalizedAdditionalKeys(decoded->additionalKeys);
    setProfile(loaded);

    bool wroteSecrets = false;
    readingTheKeyring([&] {
        wroteSecrets = profileSecretsStore_->migrateLegacyProfileSecretsIfNeeded(profile_);
        profileSecretsStore_->overlaySecrets(loaded);
    });
    setProfile(std::move(loaded));
    if (wroteSecrets) saveProfileToDisk();
}

RunSessionConfiguration AppStore::normalizedRunSessionConfiguration(const RunSessionConfiguration& configuration) const
{
    const std::vector<RunContextDefinition>& contexts = runs_->runContexts();
    return RunSessionConfigurationNormalizer::normalize(
        configuration, [&contexts](const std::string& categoryID, const std::string& categoryPath) {
            return RunContextCompositionCoordinator::resolvedRunContextID(categoryID, categoryPath, contexts);
        });
}

void AppStore::loadRunSetupTemplates()
{
    const fs::path file = backings_.runSetupTemplatesFilePath;
    try {
        runs_->setRunSetupTemplates(
            RunSetupStorageCoordinator::loadTemplates(file, [this](const RunSessionConfiguration& configuration) {
                return normalizedRunSessionConfiguration(configuration);
            }));
        sellerFileReads_.runSetupTemplates = file;
    } catch (...) {
        // No other workspace's templates may stay on show, nor be saved into this one's file.
        runs_->setRunSetupTemplates({});
        const bool stuck = setAsideUnreadableSellerFile(file, errorReason(std::current_exception())).has_value();
        sellerFileReads_.runSetupTemplates = stuck ? std::nullopt : std::optional<fs::path>(file);
    }
}

void AppStore::loadLastUsedRunSetupSnapshots()
{
    const fs::path file = backings_.lastRunSetupSnapshotFilePath;
    try {
        runs_->setLastUsedRunSetupSnapshotsByPresetID(RunSetupStorageCoordinator::loadLastUsedSnapshots(
            file, [this](const RunSessionConfiguration& configuration) {
                return normalizedRunSessionConfiguration(configuration);
            }));
        sellerFileReads_.lastRunSetup = file;
    } catch (...) {
        runs_->setLastUsedRunSetupSnapshotsByPresetID({});
        const bool stuck = setAsideUnreadableSellerFile(file, errorReason(std::current_exception())).has_value();
        sellerFileReads_.lastRunSetup = stuck ? std::nullopt : std::optional<fs::path>(file);
    }
}

namespace {

/// News, not a failure: nothing of either draft is lost. A photo file whose
/// copy failed stays shared, and on disk while either draft names it.
std::string savedDraftGivenItsOwnIDNotice(const fs::path& file, const SavedListingDraft& draft,
                                          const DraftStorageCoordinator::SharedPhotoCopies* copies)
{
    std::string notice = "Two saved drafts in " + file.filename().string() +
                         " had the same id: both are kept, and the later, \"" +
                         DraftSnapshotRules::displayTitleForDraft(draft) + "\", now has an id of its own.";
    if (!copies || copies->leftShared.empty()) return notice;
    const std::size_t count = copies->leftSharedOriginalFilenames.size();
    return notice + " " + std::string(text::inNumber(count, "Its photo ", "Its photos ")) +
           text::join(copies->leftSharedOriginalFilenames, ", ") + " could not be copied for it (" + copies->failure +
           "), so both drafts show the " + std::string(text::inNumber(count, "one file", "same files")) +
           " until a later save can copy " + std::string(text::inNumber(count, "it", "them")) + ".";
}

/// Drafts a load gave ids of their own are told, as news about the seller
/// workspace, and written whole at once under their ids; a copy of a shared
/// photo that failed is tried again by the writes after that one.
void keepSavedDraftsGivenTheirOwnIDs(AppStore& store, const fs::path& file,
                                     DraftStorageCoordinator::EncodedSavedDrafts& loaded)
{
    if (loaded.givenTheirOwnIDs.empty()) return;
    std::optional<std::string> told = store.sellerWorkspaceNotice();
    for (const Uuid& given : loaded.givenTheirOwnIDs) {
        const auto copies = loaded.sharedPhotoCopies.find(given);
        told = AppStore::mergedWarning(
            told, savedDraftGivenItsOwnIDNotice(file, *store.drafts()->savedDraftWithID(given),
                                                copies == loaded.sharedPhotoCopies.end() ? nullptr : &copies->second));
    }
    store.setSellerWorkspaceNotice(std::move(told));
    DraftFiles& files = store.drafts()->files();
    files.writeSavedDraftsWholeForTheirOwnIDs();
    for (auto& [given, copies] : loaded.sharedPhotoCopies)
        files.copySharedPhotosAgainAtNextWrite(given, std::move(copies.leftShared));
}

/// Kept as loaded: a draft the file holds keeps only where it lies, one the
/// journal holds (or given an id of its own) its text.
void keepLoadedSavedDraftTexts(DraftStore& store, DraftStorageCoordinator::EncodedSavedDrafts& loaded)
{
    const std::vector<SavedListingDraft>& drafts = store.savedDrafts();
    std::vector<DraftFilesSource::SavedDraftFilePlaceAt> places;
    places.reserve(drafts.size());
    for (std::size_t index = 0; index < drafts.size(); ++index) {
        const Uuid& id = drafts[index].id;
        if (const auto& place = loaded.places[index]) {
            places.push_back({.id = id, .revision = store.savedDraftRevision(id), .place = *place});
        } else {
            store.keepEncodedSavedDraft(id, store.savedDraftRevision(id),
                                        std::make_shared<const std::string>(std::move(loaded.elements[index])));
        }
    }
    store.keepSavedDraftFilePlaces(loaded.file, places);
}

} // namespace

void AppStore::loadSavedDrafts()
{
    const fs::path file = backings_.draftsFilePath;
    const DraftStorageCoordinator storage = drafts_->files().draftStorageCoordinator();
    const fs::path journal = storage.savedDraftsJournalPath();
    DraftStorageCoordinator::EncodedSavedDrafts loaded;
    try {
        loaded = storage.loadEncodedSavedDrafts();
    } catch (...) {
        // No list of another workspace may stay on show. A file that could
        // not be moved aside now is moved aside by the first write.
        drafts_->setSavedDrafts({});
        drafts_->keepSavedDraftFilePlaces(std::nullopt, {});
        drafts_->setUnreadableSavedDraftsReason(
            setAsideUnreadableSellerFile(file, errorReason(std::current_exception())));
        // The journal's changes were made to that file: they stay beside it.
        std::optional<std::string> journalStuck;
        if (fs::exists(fs::symlink_status(journal))) {
            journalStuck = setAsideUnreadableSellerFile(journal, "it holds changes to " + file.filename().string() +
                                                                     ", which could not be read");
        }
        sellerFileReads_.savedDrafts = file;
        drafts_->files().resetSavedDraftsOnDisk(0, {}, std::move(journalStuck));
        return;
    }
    drafts_->setUnreadableSavedDraftsReason(std::nullopt);
    sellerFileReads_.savedDrafts = file;
    drafts_->setSavedDrafts(std::move(loaded.drafts));
    // Kept as loaded, the first save after launch encodes only what it
    // changed: otherwise it copies every draft on this thread and frees the
    // copies on a worker, and this thread's allocator then pays for tidying
    // up millions of small blocks at once.
    keepLoadedSavedDraftTexts(*drafts_, loaded);

    // A journal that did not read whole is the seller's: a copy is kept
    // beside it before it is replaced by the changes that did read, so that at
    // every moment the one or the other lies in its place.
    const DraftStorageCoordinator::SavedDraftsJournalState& read = loaded.journal;
    std::uintmax_t journalLength = read.length;
    std::optional<std::string> journalUnread;
    bool journalBroken = false;
    if (read.damage) {
        std::optional<fs::path> keptAs;
        try {
            keptAs = files::keepDamagedCopy(journal, now());
            if (read.readableRecords.empty()) {
                files::removeDurably(journal);
            } else {
                files::writeAtomically(journal, read.readableRecords);
            }
            journalLength = read.readableRecords.size();
        } catch (...) {
            // Nothing is appended after what did not read: the next write is whole.
            if (keptAs) {
                journalBroken = true;
            } else {
                journalUnread = read.damage;
            }
        }
        noteSellerFileProblem(files::unreadableFileNotice(journal, keptAs, *read.damage));
    } else if (read.tornTailAt) {
        // A crash inside an append left the start of a change that was never
        // reported saved; cut off, it cannot take the next append into it.
        try {
            if (*read.tornTailAt == 0) {
                files::removeDurably(journal);
            } else {
                files::truncateDurably(journal, *read.tornTailAt);
            }
            journalLength = *read.tornTailAt;
        } catch (...) {
            // Nothing is appended after it: the next write is whole.
            journalBroken = true;
        }
    }
    drafts_->files().resetSavedDraftsOnDisk(journalLength, read.touchedDraftIDs, std::move(journalUnread));
    drafts_->files().setSavedDraftsJournalBroken(journalBroken);
    keepSavedDraftsGivenTheirOwnIDs(*this, file, loaded);
}

void AppStore::loadPublishedDrafts()
{
    const fs::path file = backings_.publishedDraftsFilePath;
    std::vector<PublishedDraftRecord> records;
    try {
        records = drafts_->files().draftStorageCoordinator().loadPublishedDrafts();
    } catch (...) {
        drafts_->setPublishedDrafts({});
        drafts_->setUnreadablePublishedDraftsReason(
            setAsideUnreadableSellerFile(file, errorReason(std::current_exception())));
        sellerFileReads_.publishedDrafts = file;
        return;
    }
    drafts_->setUnreadablePublishedDraftsReason(std::nullopt);
    sellerFileReads_.publishedDrafts = file;
    drafts_->setPublishedDrafts(std::move(records));
}

// --- Usage reports ---------------------------------------------------------------------

/// The read of the usage reports, and what it told. Whoever claims it first
/// runs it: the worker that requestRunUsageReports starts, a run's end storing
/// its report, or the UI thread when it needs the list at once. A read that a
/// quit stopped is no read: the load is free again for the next to claim it.
struct AppStore::RunUsageReportsLoad {
    Date now{};
    std::mutex mutex;
    std::condition_variable finished;
    bool claimed = false;
    bool done = false;
    /// UI thread only.
    bool shown = false;
    RunUsageReportWrites::Written loaded;
    std::vector<std::string> notices;
    std::exception_ptr failure;

    bool claim()
    {
        const std::lock_guard lock(mutex);
        if (claimed) return false;
        claimed = true;
        return true;
    }
    /// False when `stop` ended the read before it was done.
    bool run(const AppStore& store, const CancellationToken& stop)
    {
        const bool read = store.readRunUsageReports(*this, stop);
        const std::lock_guard lock(mutex);
        done = read;
        claimed = read;
        finished.notify_all();
        return read;
    }
    /// Waits until the claimed read is done (true) or was stopped (false).
    bool waitUntilDone()
    {
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done || !claimed; });
        return done;
    }
    /// Runs the read or waits for the one running; a read stopped
    /// meanwhile is run again here. False when `stop` ended this one's own.
    bool await(const AppStore& store, const CancellationToken& stop)
    {
        while (!stop.isCancelled()) {
            if (claim() ? run(store, stop) : waitUntilDone()) return true;
        }
        return false;
    }
};

bool AppStore::readRunUsageReports(RunUsageReportsLoad& load, const CancellationToken& stop) const
{
    if (beforeRunUsageReportsRead_) beforeRunUsageReportsRead_(stop);
    try {
        load.loaded = runUsageReportWrites_->replace([&] {
            const fs::path& file = locations_.runUsageReportsFilePath;
            std::vector<RunUsageReport> reports;
            try {
                RunUsageReportingCoordinator::SettledUsageReports settled =
                    RunUsageReportingCoordinator::settleRunUsageReports(
                        {.filePath = file, .now = [&load] { return load.now; }}, stop);
                if (settled.notice) load.notices.push_back(std::move(*settled.notice));
                reports = std::move(settled.reports);
            } catch (...) {
                // Stopped, the file is as it was and nothing is told.
                rethrowIfCancelled();
                // The list starts empty; one that could not be moved aside is
                // read again, or moved aside, by the first write. The journal
                // beside it holds reports stored over it: it goes aside too.
                // The notice names the file: a file error's own what() would name it again, by its path.
                const std::string reason = errorReason(std::current_exception());
                std::optional<fs::path> keptAs;
                try {
                    keptAs = files::setAsideDamagedFile(file, load.now);
                    const fs::path journal = RunUsageReportingCoordinator::journalPathBeside(file);
                    if (fs::exists(fs::symlink_status(journal))) files::setAsideDamagedFile(journal, load.now);
                } catch (const std::exception&) {
                }
                load.notices.push_back(files::unreadableFileNotice(file, keptAs, reason));
            }
            return backfilledRunUsageReportsIfNeeded(std::move(reports));
        });
    } catch (const CancellationError&) {
        // The writer kept the list it held.
        if (stop.isCancelled()) return false;
        load.failure = std::current_exception();
    } catch (...) {
        load.failure = std::current_exception();
    }
    return true;
}

void AppStore::loadRunUsageReports()
{
    RunUsageReportsLoad load;
    load.now = now();
    readRunUsageReports(load, CancellationToken());
    for (const std::string& notice : load.notices) noteSellerFileProblem(notice);
    if (load.failure) std::rethrow_exception(load.failure);
    showRunUsageReports(load.loaded.reports, load.loaded.generation);
}

void AppStore::startImageLibraryIfTheFolderHoldsPhotos()
{
    const SellerWorkspaceBackings& b = backings_;
    startImageLibraryIfAnyHoldsPhotos(
        *jobs_, {b.imageFolder, b.draftImagesDirectoryPath, b.publishedDraftImagesFolder,
                 b.ebaySellerListingProductionImagesFolder, b.ebaySellerListingSandboxImagesFolder,
                 b.ebayActiveListingEditProductionImagesFolder, b.ebayActiveListingEditSandboxImagesFolder});
}

void AppStore::startCountingRunUsageReports()
{
    auto load = std::make_shared<RunUsageReportsLoad>();
    load->now = now();
    runUsageReportsLoad_ = load;
    countRunUsageReports(load, true);
}

void AppStore::countRunUsageReports(const std::shared_ptr<RunUsageReportsLoad>& load, bool byTheirIDs)
{
    struct Counted {
        std::size_t reports = 0;
        bool failed = false;
    };
    auto counted = std::make_shared<Counted>();
    jobs_->start(
        [this, counted, byTheirIDs](const AsyncJobs::Context& context) {
            const std::filesystem::path& file = locations_.runUsageReportsFilePath;
            // A quit soon after launch stops the count, seconds of it in a large file.
            try {
                counted->reports = byTheirIDs
                                       ? RunUsageReportingCoordinator::countRunUsageReportsByTheirIDs(file,
                                                                                                      context.token())
                                       : RunUsageReportingCoordinator::countRunUsageReports(file, context.token());
            } catch (...) {
                rethrowIfCancelled();
                counted->failed = true;
            }
            // This thread's arena would keep what the parts held.
            allocator::releaseFreedMemory();
        },
        [this, load, counted, byTheirIDs] {
            // The list itself, once asked for or shown, says more than the count.
            if (load->shown || runUsageReportsRequested_ || shownRunUsageReportsGeneration_ > 0) return;
            if (counted->failed) {
                // The full read sets the file aside and tells the seller, as it always did.
                requestRunUsageReports();
                return;
            }
            if (runs_->knownRunUsageReportCount() != counted->reports)
                runs_->setUnloadedRunUsageReportCount(counted->reports);
            if (byTheirIDs) countRunUsageReports(load, false);
        },
        [](const std::exception_ptr&) {});
}

void AppStore::requestRunUsageReports()
{
    const std::shared_ptr<RunUsageReportsLoad> load = runUsageReportsLoad_;
    if (!load || load->shown || runUsageReportsRequested_) return;
    runUsageReportsRequested_ = true;
    jobs_->start(
        [this, load](const AsyncJobs::Context& context) {
            // A run's end may have claimed the read first: then it is waited
            // for here, off the UI thread. A quit stops the read at its next
            // report, seconds of it in a large file.
            if (!load->await(*this, context.token())) throw CancellationError();
        },
        [this, load] { showLoadedRunUsageReports(*load); }, [](const std::exception_ptr&) {});
}

void AppStore::awaitStartUpRunUsageReports() const
{
    const std::shared_ptr<RunUsageReportsLoad>& load = runUsageReportsLoad_;
    // Never stopped: a report waits for the list it is stored onto.
    if (load) load->await(*this, CancellationToken());
}

void AppStore::finishLoadingRunUsageReports()
{
    if (!runUsageReportsLoad_) return;
    awaitStartUpRunUsageReports();
    showLoadedRunUsageReports(*runUsageReportsLoad_);
}

void AppStore::showLoadedRunUsageReports(RunUsageReportsLoad& load)
{
    if (load.shown) return;
    load.shown = true;
    std::vector<std::string> problems = load.notices;
    // A failed write of the filled-in counts ends start-up's last step, as
    // it would have ended the step on this thread.
    if (load.failure) problems.push_back("Failed to initialize app storage: " + errorReason(load.failure));
    // Told below what start-up told of the files, while the seller has not read it.
    if (!problems.empty()) tellSellerFileProblems(text::join(problems, "\n"));
    if (!load.failure) showRunUsageReports(load.loaded.reports, load.loaded.generation);
}

void AppStore::showRunUsageReports(std::shared_ptr<const std::vector<RunUsageReport>> reports, std::uint64_t generation)
{
    if (generation <= shownRunUsageReportsGeneration_) return;
    shownRunUsageReportsGeneration_ = generation;
    runs_->setSharedRunUsageReports(std::move(reports));
}

std::vector<RunUsageReport> AppStore::backfilledRunUsageReportsIfNeeded(std::vector<RunUsageReport> reports) const
{
    const fs::path logs = locations_.logsDirectoryPath;
    const bool changed = RunUsageCacheBackfill::backfillCacheTokens(reports, [&logs](const RunUsageReport& report) {
        return RunUsageCacheBackfill::readRunLogText(logs /
                                                     RunSessionOperationCoordinator::runLogFileName(report.startedAt));
    });
    if (changed) persistRunUsageReports(reports);
    return reports;
}

void AppStore::persistRunUsageReports(const std::vector<RunUsageReport>& reports) const
{
    RunUsageReportingCoordinator::writeRunUsageReports(reports, locations_.runUsageReportsFilePath);
}

// --- Profile and workspace state --------------------------------------------------------

void AppStore::saveProfileToDisk() { saveProfileToDisk(profile_); }

void AppStore::saveProfileToDisk(const UserProfile& profile)
{
    SellerFileReads::requireRead(sellerFileReads_.profile, locations_.profilePath);
    const std::string text = prettySorted(Json(profile));
    if (unreadableProfileReason_ && fs::exists(fs::symlink_status(locations_.profilePath))) {
        // The file on disk never reached the store: keep it before replacing it.
        const fs::path keptAs = files::setAsideDamagedFile(locations_.profilePath, now());
        tellSellerFileProblems(files::unreadableFileNotice(locations_.profilePath, keptAs, *unreadableProfileReason_));
    }
    unreadableProfileReason_.reset();
    files::writeAtomically(locations_.profilePath, text);
}

void AppStore::refreshProfileWorkspaceMirrors()
{
    const SellerWorkspaceStorageCoordinator& storage = *sellerWorkspaceStorageCoordinator_;
    auto workspacePaths = [&](EbayEnvironment environment) {
        const std::optional<SellerWorkspaceID> id = activeSellerWorkspaceID(environment);
        return id ? storage.workspacePaths(*id) : storage.pendingWorkspacePaths(environment);
    };
    const SellerWorkspaceLocalState production = storage.loadLocalState(workspacePaths(EbayEnvironment::production));
    const SellerWorkspaceLocalState sandbox = storage.loadLocalState(workspacePaths(EbayEnvironment::sandbox));
    UserProfile mirrored = profile_;
    mirrored.ebayProductionDraftDefaults = production.draftDefaults;
    mirrored.ebaySandboxDraftDefaults = sandbox.draftDefaults;
    mirrored.favoriteDraftCategories = production.favoriteDraftCategories;
    mirrored.ebayProductionCredentials = mergedEbayCredentialsForEditing(EbayEnvironment::production);
    mirrored.ebaySandboxCredentials = mergedEbayCredentialsForEditing(EbayEnvironment::sandbox);
    setProfile(std::move(mirrored));
}

void AppStore::reconcileProfileEbayDraftDefaultsForCachedData(const std::vector<EbayEnvironment>& environments)
{
    const SellerWorkspaceStorageCoordinator& storage = *sellerWorkspaceStorageCoordinator_;
    auto workspacePaths = [&](EbayEnvironment environment) {
        const std::optional<SellerWorkspaceID> id = activeSellerWorkspaceID(environment);
        return id ? storage.workspacePaths(*id) : storage.pendingWorkspacePaths(environment);
    };
    bool changed = false;
    for (const EbayEnvironment environment : environments) {
        SellerWorkspaceLocalState state = storage.loadLocalState(workspacePaths(environment));
        std::optional<EbayAccountDataSnapshot> account;
        if (const auto it = ebayAccount_->ebayAccountDataByEnvironment().find(environment);
            it != ebayAccount_->ebayAccountDataByEnvironment().end()) {
            account = it->second;
        }
        std::optional<EbayShippingServiceCatalogSnapshot> shippingCatalog;
        if (const auto it = ebayAccount_->ebayShippingServiceCatalogByEnvironment().find(environment);
            it != ebayAccount_->ebayShippingServiceCatalogByEnvironment().end()) {
            shippingCatalog = it->second;
        }
        const EbayDraftDefaults normalised = ProfilePersistenceCoordinator::normalizedDraftDefaults(state.draftDefaults,
                                                                                                    account);
        EbayDraftDefaults defaults = normalised;
        bool seeded = true;
        if (!state.hasSeededLegacyDraftDefaults) {
            const LegacyDraftDefaultSeedResult result = ProfilePersistenceCoordinator::seededLegacyDraftDefaults(
                normalised, account, shippingCatalog);
            defaults = result.defaults;
            seeded = result.completed;
        }
        if (defaults == state.draftDefaults && seeded == state.hasSeededLegacyDraftDefaults) continue;
        state.draftDefaults = defaults;
        state.hasSeededLegacyDraftDefaults = seeded;
        try {
            storage.saveLocalState(state, workspacePaths(environment));
            changed = true;
        } catch (...) {
            setLastErrorMessage(MessageSource::ebayDraftDefaults,
                                "Failed to save eBay draft defaults: " + errorReason(std::current_exception()));
        }
    }
    if (changed) refreshProfileWorkspaceMirrors();
}

WorkflowWorkspaceState AppStore::currentWorkflowWorkspaceState() const
{
    const PhotoLibraryStore& p = *photoLibrary_;
    return {.availableImages = p.availableImages(),
            .rows = p.rows(),
            .selectedImageIDs = p.selectedImageIDs(),
            .selectedRowImageIDsByRow = p.selectedRowImageIDsByRow(),
            .rowNotesByRowID = p.rowNotesByRowID(),
            .rowRunResultsByRowID = p.rowRunResultsByRowID(),
            .rowQueueStatusByRowID = p.rowQueueStatusByRowID(),
            .fixedCountRowBuildPhase = p.fixedCountRowBuildPhase(),
            .fixedCountBuiltRows = p.fixedCountBuiltRows()};
}

void AppStore::applyWorkflowWorkspaceState(const WorkflowWorkspaceState& state,
                                           const RunSessionConfiguration& configuration)
{
    WorkflowWorkspaceState cleaned = WorkflowWorkspaceCoordinator::applying(state, configuration);
    photoLibrary_->setAvailableImages(std::move(cleaned.availableImages));
    photoLibrary_->setRows(std::move(cleaned.rows));
    photoLibrary_->setSelectedImageIDs(std::move(cleaned.selectedImageIDs));
    photoLibrary_->setSelectedRowImageIDsByRow(std::move(cleaned.selectedRowImageIDsByRow));
    photoLibrary_->setRowNotesByRowID(std::move(cleaned.rowNotesByRowID));
    photoLibrary_->setRowRunResultsByRowID(std::move(cleaned.rowRunResultsByRowID));
    photoLibrary_->setRowQueueStatusByRowID(std::move(cleaned.rowQueueStatusByRowID));
    photoLibrary_->setFixedCountRowBuildPhase(cleaned.fixedCountRowBuildPhase);
    photoLibrary_->setFixedCountBuiltRows(std::move(cleaned.fixedCountBuiltRows));
}

} // namespace quendral
