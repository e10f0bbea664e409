// The seller listings sync: the cached active listings brought up to date
// from eBay's Trading reads, fully or by seller events, under a blocking,
// cancelable lock with its own log. Every outcome is also told in the status
// message, since the listings workspace shows no thrown error.

#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"

#include <stdexcept>
#include <utility>
#include <variant>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySellerListingsTradingBinding.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"

namespace quendral {

namespace {

namespace ListingLocks = AppOperationLockCoordinator;

} // namespace

/// What the steps of one listings sync share, filled in as the sync goes.
struct SellerListingsStore::ListingsSyncRun {
    const AsyncJobs::Context& context;
    /// The environment the profile works in (sandbox resolves to production).
    EbayEnvironment environment;
    Uuid lockID;
    std::string shownEnvironment;
    std::string marketplaceID{};
    EbayOAuthEnvironmentCredentials credentials{};
    Date startedAt{};
    std::shared_ptr<RunFileLogger> log{};
    std::function<void(const std::string&)> writeLine{};
};

void SellerListingsStore::startEbaySellerListingsSync(EbayEnvironment environment, bool forceFullRefresh,
                                                      EbaySyncFinished<EbaySellerListingsSnapshot> finished)
{
    root_.jobs().start(
        [this, environment, forceFullRefresh](const AsyncJobs::Context& context) {
            return syncEbaySellerListings(context, environment, forceFullRefresh);
        },
        [finished](EbaySellerListingsSnapshot snapshot) {
            if (finished) finished(std::move(snapshot), nullptr);
        },
        [finished](std::exception_ptr error) {
            if (finished) finished(std::nullopt, error);
        });
}

EbaySellerListingsSnapshot SellerListingsStore::syncEbaySellerListings(const AsyncJobs::Context& context,
                                                                       EbayEnvironment environment,
                                                                       bool forceFullRefresh)
{
    ListingsSyncRun run = beginListingsSyncLock(context, environment);
    prepareListingsSyncSeller(run);
    refuseListingsSyncWithoutSignIn(run);
    openListingsSyncLog(run);

    std::optional<EbaySellerListingsSnapshot> stored;
    try {
        std::optional<EbaySellerListingsSnapshot> previous = markListingsSyncRunning(run);
        if (forceFullRefresh) run.writeLine("Manual listings sync requested. Forcing full active listings refresh.");
        EbaySellerListingsSnapshot snapshot = EbaySyncCoordinator::syncSellerListings(
            listingsSyncRequest(run, std::move(previous), forceFullRefresh),
            ebaySellerListingsSyncDependencies(context, run.marketplaceID));
        storeSyncedListings(run, snapshot);
        stored = std::move(snapshot);
    } catch (const CancellationError&) {
        finishListingsSyncCanceled(run);
        endListingsSync(run);
        throw CancellationError();
    } catch (...) {
        // A failed request is told as what happened; the sync log keeps its status and eBay's message.
        const std::exception_ptr error = std::current_exception();
        if (run.writeLine) run.writeLine("Error: " + errorReason(error));
        finishListingsSyncFailed(run, isFileError(error) ? failureSentence("The listings could not be saved", error)
                                                         : ServiceFailureWording::sellerSentence(
                                                               ServiceFailureWording::ebay(run.environment), error));
        endListingsSync(run);
        throw;
    }
    endListingsSync(run);
    return std::move(*stored);
}

SellerListingsStore::ListingsSyncRun SellerListingsStore::beginListingsSyncLock(const AsyncJobs::Context& context,
                                                                                EbayEnvironment environment)
{
    // The lock comes first, in one step with resolving the environment, so the
    // activity centre shows the sync even while its preparation asks eBay.
    return context.onUiThread([&] {
        const EbayEnvironment resolved = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(
            environment, root_.profile());
        std::vector<AppOperationLock> locks = root_.operationLocks();
        const Uuid lockID = ListingLocks::beginOperation(
            locks,
            {.kind = AppOperationKind::syncEbaySellerListings,
             .scope = AppOperationScope::sellerActiveListings(),
             .title = "Syncing eBay Listings",
             .detail = "Preparing a seller listings sync for " + std::string(displayName(resolved)) + ".",
             .isBlocking = true,
             .isCancelable = true,
             .progressLabel = "Starting sync..."},
            root_.now());
        root_.setOperationLocks(std::move(locks));
        setActiveEbaySellerListingsSyncOperationID(lockID);
        return ListingsSyncRun{.context = context,
                               .environment = resolved,
                               .lockID = lockID,
                               .shownEnvironment = std::string(displayName(resolved))};
    });
}

void SellerListingsStore::finishListingsSyncLock(const ListingsSyncRun& run, AppOperationStatus status,
                                                 const std::string& detail, std::optional<std::string> progressLabel,
                                                 const std::string& statusMessage, bool reportsError)
{
    // The texts are set in the same step as the lock ends (and stops being
    // the running one). Nothing happens once the store closed.
    try {
        run.context.onUiThread([&] {
            setEbaySellerListingsSyncStatusMessage(statusMessage);
            if (reportsError) root_.setLastErrorMessage(MessageSource::listingsSync, statusMessage);
            std::vector<AppOperationLock> locks = root_.operationLocks();
            ListingLocks::finishOperation(locks,
                                          {.operationID = run.lockID,
                                           .status = std::move(status),
                                           .detail = detail,
                                           .progressLabel = std::move(progressLabel)},
                                          root_.now());
            root_.setOperationLocks(std::move(locks));
            if (activeEbaySellerListingsSyncOperationID() == run.lockID) {
                setActiveEbaySellerListingsSyncOperationID(std::nullopt);
            }
        });
    } catch (const CancellationError&) {
    }
}

void SellerListingsStore::finishListingsSyncFailed(const ListingsSyncRun& run, const std::string& description)
{
    // The listings workspace shows no thrown error: the status line and the
    // sync's own message carry the failure.
    const std::string message = "Seller listings sync failed for " + run.shownEnvironment + ": " + description;
    finishListingsSyncLock(run, AppOperationStatus::failed(description), message, std::nullopt, message, true);
}

void SellerListingsStore::finishListingsSyncCanceled(const ListingsSyncRun& run)
{
    // A cancel is the seller's own doing: told, but not as an error.
    const std::string message = "Seller listings sync canceled for " + run.shownEnvironment + ".";
    finishListingsSyncLock(run, AppOperationStatus::canceled(), message, std::nullopt, message, false);
}

void SellerListingsStore::prepareListingsSyncSeller(ListingsSyncRun& run)
{
    // A pending sign-in is finished first, so the sync reads the listings of
    // the seller who signed in, with that workspace's session.
    try {
        root_.resolvePendingSellerWorkspace(run.context, run.environment, std::nullopt);
        run.context.onUiThread([&] {
            run.marketplaceID = root_.requiredSellerMarketplace(run.environment).id;
            run.credentials = root_.activeWorkspaceEbayCredentials(run.environment);
        });
    } catch (const CancellationError&) {
        finishListingsSyncCanceled(run);
        throw CancellationError();
    } catch (...) {
        // A failed request is told as what happened; the sync log keeps its status and eBay's message.
        const std::exception_ptr error = std::current_exception();
        if (run.writeLine) run.writeLine("Error: " + errorReason(error));
        finishListingsSyncFailed(
            run, ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(run.environment), error));
        throw;
    }
}

void SellerListingsStore::refuseListingsSyncWithoutSignIn(const ListingsSyncRun& run)
{
    // Refused before any log is opened or request sent, with the sentence
    // that tells the seller what to set up.
    const auto refuse = [&](const std::string& status, const std::string& message) {
        finishListingsSyncLock(run, AppOperationStatus::failed(status), message, std::nullopt, message, true);
        throw OpenAIItemIdentifierError::checkRefused(message);
    };
    if (!run.credentials.holdsSession()) {
        refuse("Authorize eBay OAuth before syncing listings.",
               "Authorize eBay OAuth for " + run.shownEnvironment + " in Profile before syncing seller listings.");
    }
    // Compared as they are: blanks pass, and the authorization step reports them.
    if (run.credentials.clientID.empty() || run.credentials.clientSecret.empty()) {
        refuse("Missing eBay client credentials.",
               "Missing eBay Client ID or Client Secret for " + run.shownEnvironment + ".");
    }
}

void SellerListingsStore::openListingsSyncLog(ListingsSyncRun& run)
{
    // The sync's start time names the log and is the time the sync asks eBay
    // about; a log that cannot be opened leaves the sync without one.
    run.startedAt = root_.now();
    run.log = makeEbaySellerListingsSyncLogger(run.startedAt, run.environment);
    run.writeLine = OperationLogFiles::lineWriter(run.log, [&root = root_] { return root.now(); });
    run.writeLine("=== eBay Seller Listings Sync Started ===");
    run.writeLine("Environment: " + run.shownEnvironment);
}

std::optional<EbaySellerListingsSnapshot> SellerListingsStore::markListingsSyncRunning(const ListingsSyncRun& run)
{
    // The flags, texts and lock say "syncing" in one step, which also takes
    // the cached listings the sync starts from.
    return run.context.onUiThread([&] {
        std::vector<AppOperationLock> locks = root_.operationLocks();
        if (run.log) {
            ListingLocks::updateOperation(locks, {.operationID = run.lockID, .logPath = run.log->filePath().string()},
                                          root_.now());
        }
        setIsSyncingEbaySellerListings(true);
        setEbaySellerListingsSyncStatusMessage("Syncing eBay seller listings...");
        setIsEbaySellerListingsSyncCancellationRequested(false);
        ListingLocks::updateOperation(locks,
                                      {.operationID = run.lockID,
                                       .detail = "Syncing seller listings for " + run.shownEnvironment + ".",
                                       .progressLabel = "Refreshing access token..."},
                                      root_.now());
        root_.setOperationLocks(std::move(locks));
        const auto& cached = ebaySellerListingsByEnvironment();
        const auto found = cached.find(run.environment);
        return found == cached.end() ? std::nullopt : std::optional<EbaySellerListingsSnapshot>(found->second);
    });
}

EbaySyncCoordinator::SellerListingsSyncRequest SellerListingsStore::listingsSyncRequest(
    const ListingsSyncRun& run, std::optional<EbaySellerListingsSnapshot> previous, bool forceFullRefresh)
{
    // The coordinator decides full or delta; its closures are where the
    // store's authorization, cancel flag and progress texts reach it.
    EbaySyncCoordinator::SellerListingsSyncRequest request;
    request.environment = run.environment;
    request.credentials = run.credentials;
    request.startedAt = run.startedAt;
    request.previousSnapshot = std::move(previous);
    request.forceFullRefresh = forceFullRefresh;
    request.ensureAuthorization = [this, &context = run.context](EbayEnvironment target,
                                                                 const EbayOAuthEnvironmentCredentials& credentials) {
        return root_.ensureEbayAuthorizationReadyForRun(context, target, credentials);
    };
    request.checkCancelled = [this, &context = run.context] {
        context.token().throwIfCancelled();
        if (context.onUiThread([this] { return isEbaySellerListingsSyncCancellationRequested(); })) {
            throw CancellationError();
        }
    };
    request.progress = [this, &run](const EbaySellerListingsSyncProgress& event) {
        if (const auto* page = std::get_if<EbaySellerListingsFullRefreshPage>(&event)) {
            showListingsSyncPageProgress(run, *page);
        } else {
            showListingsSyncDeltaProgress(run);
        }
    };
    request.logger = run.writeLine;
    return request;
}

void SellerListingsStore::showListingsSyncPageProgress(const ListingsSyncRun& run,
                                                       const EbaySellerListingsFullRefreshPage& page)
{
    // A full refresh counts its pages, so a long one shows how far it is.
    run.context.onUiThread([&] {
        const std::string label = "Active listings page " + std::to_string(page.pageNumber) + " of " +
                                  std::to_string(page.totalPages < 1 ? 1 : page.totalPages);
        setEbaySellerListingsSyncStatusMessage("Syncing active eBay listings (" + text::lowercased(label) + ")...");
        std::vector<AppOperationLock> locks = root_.operationLocks();
        ListingLocks::updateOperation(locks,
                                      {.operationID = run.lockID,
                                       .detail = "Reconciling active eBay listings for " + run.shownEnvironment + ".",
                                       .status = isEbaySellerListingsSyncCancellationRequested()
                                                     ? AppOperationStatus::cancelRequested()
                                                     : AppOperationStatus::running(),
                                       .progressLabel = label},
                                      root_.now());
        root_.setOperationLocks(std::move(locks));
    });
}

void SellerListingsStore::showListingsSyncDeltaProgress(const ListingsSyncRun& run)
{
    // A delta refresh has no pages to count: it says it applies changes.
    run.context.onUiThread([&] {
        setEbaySellerListingsSyncStatusMessage("Syncing active eBay listing changes...");
        std::vector<AppOperationLock> locks = root_.operationLocks();
        ListingLocks::updateOperation(locks,
                                      {.operationID = run.lockID,
                                       .detail = "Applying active listing deltas from eBay seller events.",
                                       .status = isEbaySellerListingsSyncCancellationRequested()
                                                     ? AppOperationStatus::cancelRequested()
                                                     : AppOperationStatus::running(),
                                       .progressLabel = "Active listing delta"},
                                      root_.now());
        root_.setOperationLocks(std::move(locks));
    });
}

void SellerListingsStore::storeSyncedListings(const ListingsSyncRun& run, const EbaySellerListingsSnapshot& snapshot)
{
    // Saved, published and told in one step, so nothing sees a saved file
    // whose cache entry is still the old one.
    run.context.onUiThread([&] {
        root_.ebaySnapshotStore().saveSellerListings(snapshot, run.environment);
        auto cached = ebaySellerListingsByEnvironment();
        cached[run.environment] = snapshot;
        setEbaySellerListingsByEnvironment(std::move(cached));
        root_.setLastErrorMessage(MessageSource::listingsSync, std::nullopt);
        const std::string message = "Listings sync complete. " + std::to_string(snapshot.activeListings.size()) +
                                    " active records are cached.";
        setEbaySellerListingsSyncStatusMessage(message);
        std::vector<AppOperationLock> locks = root_.operationLocks();
        ListingLocks::finishOperation(locks,
                                      {.operationID = run.lockID,
                                       .status = AppOperationStatus::succeeded(),
                                       .detail = "Synced " + std::to_string(snapshot.activeListings.size()) +
                                                 " active eBay records for " + run.shownEnvironment + ".",
                                       .progressLabel = "Listings sync complete"},
                                      root_.now());
        root_.setOperationLocks(std::move(locks));
        if (activeEbaySellerListingsSyncOperationID() == run.lockID) {
            setActiveEbaySellerListingsSyncOperationID(std::nullopt);
        }
    });
}

void SellerListingsStore::endListingsSync(const ListingsSyncRun& run)
{
    // Every way out puts the flags back to rest and closes the log; once the
    // store has closed, only the log is finished.
    try {
        run.context.onUiThread([&] {
            setIsSyncingEbaySellerListings(false);
            setIsEbaySellerListingsSyncCancellationRequested(false);
        });
    } catch (const CancellationError&) {
    }
    run.writeLine("=== eBay Seller Listings Sync Finished ===");
    if (run.log) run.log->close();
}

void SellerListingsStore::cancelEbaySellerListingsSync()
{
    if (!isSyncingEbaySellerListings()) return;
    setIsEbaySellerListingsSyncCancellationRequested(true);
    const std::optional<Uuid> active = activeEbaySellerListingsSyncOperationID();
    if (!active) return;
    std::vector<AppOperationLock> locks = root_.operationLocks();
    ListingLocks::updateOperation(
        locks,
        {.operationID = *active,
         .detail = "Cancel requested. Finishing the current seller listings step before stopping.",
         .status = AppOperationStatus::cancelRequested(),
         .progressLabel = "Stopping listings sync..."},
        root_.now());
    root_.setOperationLocks(std::move(locks));
}

std::shared_ptr<RunFileLogger> SellerListingsStore::makeEbaySellerListingsSyncLogger(Date startedAt,
                                                                                     EbayEnvironment environment) const
{
    return OperationLogFiles::open(root_.locations().logsDirectoryPath,
                                   OperationLogFiles::fileName("ebay-listings-sync-", environment, startedAt));
}

EbaySyncCoordinator::Dependencies SellerListingsStore::ebaySellerListingsSyncDependencies(
    const AsyncJobs::Context& context, const std::string& marketplaceID) const
{
    EbaySyncCoordinator::Dependencies dependencies;
    EbaySyncCoordinator::bindSellerListingRequests(
        dependencies, marketplaceID,
        OpenAIItemIdentifier::ebayTradingRuntimeDependencies(root_.ebayTransport(context.token())));
    // Never asked for by this sync; a call is a wiring fault that fails the
    // sync with its message rather than ending the program.
    dependencies.fetchAccountDataSnapshot = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials&,
                                               const std::string&, const std::optional<EbayAccountDataSnapshot>&,
                                               const EbayRequestLogger&) -> EbayAccountDataSnapshot {
        throw std::logic_error("Account-data fetch is unused during seller listings sync.");
    };
    dependencies.sleep = root_.ebaySleep(context.token());
    return dependencies;
}

} // namespace quendral
