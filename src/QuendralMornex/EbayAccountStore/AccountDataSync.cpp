// The account data sync: the seller's business policies, store categories,
// inventory locations, opt-in and identity downloaded with retries and
// cool-downs, under a blocking, cancelable lock with its own refresh log.

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"

#include <stdexcept>
#include <utility>
#include <variant>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"

namespace quendral {

namespace {

namespace Locks = AppOperationLockCoordinator;

std::string accountSyncAttemptText(int attempt, int maxAttempts)
{
    return std::to_string(attempt) + " of " + std::to_string(maxAttempts);
}

} // namespace

/// What the steps of one account data sync share, filled in as the sync goes.
struct EbayAccountStore::AccountSyncRun {
    const AsyncJobs::Context& context;
    /// The environment the profile works in (sandbox resolves to production).
    EbayEnvironment environment;
    std::string shownEnvironment;
    Uuid lockID{};
    std::string marketplaceID{};
    EbayOAuthEnvironmentCredentials credentials{};
    std::shared_ptr<RunFileLogger> log{};
    std::function<void(const std::string&)> writeLine{};
};

void EbayAccountStore::startEbayAccountDataSync(EbayEnvironment environment,
                                                std::optional<SellerWorkspaceID> expectedWorkspaceID,
                                                EbaySyncFinished<EbayAccountDataSnapshot> finished)
{
    root_.jobs().start(
        [this, environment, expectedWorkspaceID = std::move(expectedWorkspaceID)](const AsyncJobs::Context& context) {
            return syncEbayAccountData(context, environment, expectedWorkspaceID);
        },
        [finished](EbayAccountDataSnapshot snapshot) {
            if (finished) finished(std::move(snapshot), nullptr);
        },
        [finished](std::exception_ptr error) {
            if (finished) finished(std::nullopt, error);
        });
}

EbayAccountDataSnapshot EbayAccountStore::syncEbayAccountData(
    const AsyncJobs::Context& context, EbayEnvironment environment,
    const std::optional<SellerWorkspaceID>& expectedWorkspaceID)
{
    AccountSyncRun run = resolveAccountSyncEnvironment(context, environment);
    // Preparation: no lock yet, so its failures leave nothing to finish.
    root_.resolvePendingSellerWorkspace(context, run.environment, expectedWorkspaceID);
    beginAccountSyncLock(run);
    openAccountSyncLog(run);

    // Every exit from here on finishes the lock first, then cleans up.
    std::optional<EbayAccountDataSnapshot> stored;
    try {
        std::optional<EbayAccountDataSnapshot> previous = markAccountSyncRunning(run);
        const EbayAccountDataSnapshot snapshot = EbaySyncCoordinator::syncAccountData(
            accountSyncRequest(run, std::move(previous)), ebayAccountDataSyncDependencies(context));
        storeSyncedAccountData(run, snapshot);
        stored = snapshot;
        refreshShippingCatalogAfterAccountSync(run, snapshot);
        settleAccountSyncDefaults(run);
    } catch (const CancellationError&) {
        finishAccountSyncLock(run, AppOperationStatus::canceled(), "Refresh canceled for " + run.shownEnvironment + ".",
                              std::nullopt);
        endAccountSync(run);
        throw CancellationError();
    } catch (...) {
        // What eBay sent is kept on disk: a file error there is the save's, told without the file's path.
        // A failed request is told as what happened; the sync log keeps its status and eBay's message.
        const std::exception_ptr error = std::current_exception();
        const std::string description = isFileError(error)
                                            ? failureSentence("The account data could not be saved", error)
                                            : ServiceFailureWording::sellerSentence(
                                                  ServiceFailureWording::ebay(run.environment), error);
        finishAccountSyncLock(run, AppOperationStatus::failed(description),
                              "eBay account refresh failed for " + run.shownEnvironment + ": " + description,
                              std::nullopt);
        endAccountSync(run);
        throw;
    }

    finishAccountSyncLock(run, AppOperationStatus::succeeded(),
                          "Refreshed " + run.shownEnvironment + " account data successfully.", "Refresh complete");
    endAccountSync(run);
    return *stored;
}

EbayAccountStore::AccountSyncRun EbayAccountStore::resolveAccountSyncEnvironment(const AsyncJobs::Context& context,
                                                                                 EbayEnvironment environment)
{
    // The developer-mode profile decides which environment the sync works in;
    // every text of the sync names that one.
    const EbayEnvironment resolved = context.onUiThread([this, environment] {
        return EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment, root_.profile());
    });
    return AccountSyncRun{
        .context = context, .environment = resolved, .shownEnvironment = std::string(displayName(resolved))};
}

void EbayAccountStore::beginAccountSyncLock(AccountSyncRun& run)
{
    // One step on the UI thread: the marketplace, the lock and both guards,
    // so a refused sync shows as a failed lock and never as a running one.
    run.context.onUiThread([&] {
        const EbayMarketplace marketplace = root_.requiredSellerMarketplace(run.environment);
        std::vector<AppOperationLock> locks = root_.operationLocks();
        const Uuid lockID = Locks::beginOperation(locks,
                                                  {.kind = AppOperationKind::syncEbayAccountData,
                                                   .scope = AppOperationScope::accountSheet(),
                                                   .title = "Refreshing eBay Account Data",
                                                   .detail = "Preparing a refresh for " + run.shownEnvironment + ".",
                                                   .isBlocking = true,
                                                   .isCancelable = true,
                                                   .progressLabel = "Starting refresh..."},
                                                  root_.now());
        root_.setOperationLocks(std::move(locks));
        setActiveEbayAccountSyncOperationID(lockID);

        const EbayOAuthEnvironmentCredentials credentials = root_.mergedEbayCredentialsForEditing(run.environment);
        const auto refuse = [&](const std::string& status, const std::string& message) {
            std::vector<AppOperationLock> finishing = root_.operationLocks();
            Locks::finishOperation(
                finishing, {.operationID = lockID, .status = AppOperationStatus::failed(status), .detail = message},
                root_.now());
            root_.setOperationLocks(std::move(finishing));
            if (activeEbayAccountSyncOperationID() == lockID) setActiveEbayAccountSyncOperationID(std::nullopt);
            throw OpenAIItemIdentifierError::checkRefused(message);
        };
        if (!credentials.holdsSession()) {
            refuse("Authorize eBay OAuth before refreshing account data.",
                   "Authorize eBay OAuth for " + run.shownEnvironment + " in Profile before downloading account data.");
        }
        // Compared as they are: blanks pass, and the authorization step reports them.
        if (credentials.clientID.empty() || credentials.clientSecret.empty()) {
            refuse("Missing eBay client credentials.",
                   "Missing eBay Client ID or Client Secret for " + run.shownEnvironment + ".");
        }
        run.lockID = lockID;
        run.marketplaceID = marketplace.id;
        run.credentials = credentials;
    });
}

void EbayAccountStore::openAccountSyncLog(AccountSyncRun& run)
{
    // Opened once the sync is let through, so a refused sync leaves no log;
    // one that cannot be opened leaves the sync without one.
    run.log = makeEbayAccountRefreshLogger(root_.now(), run.environment);
    run.writeLine = OperationLogFiles::lineWriter(run.log, [&root = root_] { return root.now(); });
    run.writeLine("=== eBay Account Refresh Started ===");
    run.writeLine("Environment: " + run.shownEnvironment);
    run.writeLine("Marketplace ID: " + run.marketplaceID);
}

void EbayAccountStore::finishAccountSyncLock(const AccountSyncRun& run, AppOperationStatus status,
                                             std::optional<std::string> detail,
                                             std::optional<std::string> progressLabel)
{
    // The lock ends and stops being the running one in one step. When the
    // store has closed, nothing is left to finish.
    try {
        run.context.onUiThread([&] {
            std::vector<AppOperationLock> locks = root_.operationLocks();
            Locks::finishOperation(locks,
                                   {.operationID = run.lockID,
                                    .status = std::move(status),
                                    .detail = std::move(detail),
                                    .progressLabel = std::move(progressLabel)},
                                   root_.now());
            root_.setOperationLocks(std::move(locks));
            if (activeEbayAccountSyncOperationID() == run.lockID) setActiveEbayAccountSyncOperationID(std::nullopt);
        });
    } catch (const CancellationError&) {
    }
}

std::optional<EbayAccountDataSnapshot> EbayAccountStore::markAccountSyncRunning(const AccountSyncRun& run)
{
    // The flags, texts and lock say "refreshing" in one step, which also
    // takes the cached data the download builds on.
    return run.context.onUiThread([&] {
        std::vector<AppOperationLock> locks = root_.operationLocks();
        if (run.log) {
            Locks::updateOperation(locks, {.operationID = run.lockID, .logPath = run.log->filePath().string()},
                                   root_.now());
        }
        setIsSyncingEbayAccountData(true);
        setIsEbayAccountDataSyncCoolingDown(false);
        setEbayAccountDataSyncStatusMessage("Refreshing eBay account data...");
        setIsEbayAccountDataSyncCancellationRequested(false);
        Locks::updateOperation(locks,
                               {.operationID = run.lockID,
                                .detail = "Refreshing " + run.shownEnvironment + " account data from eBay.",
                                .progressLabel = "Starting refresh..."},
                               root_.now());
        root_.setOperationLocks(std::move(locks));
        return root_.cachedEbayAccountData(run.environment);
    });
}

EbaySyncCoordinator::AccountDataSyncRequest EbayAccountStore::accountSyncRequest(
    const AccountSyncRun& run, std::optional<EbayAccountDataSnapshot> previous)
{
    // The coordinator runs the attempts and cool-downs; its closures are
    // where the store's authorization, cancel flag and texts reach it.
    EbaySyncCoordinator::AccountDataSyncRequest request;
    request.environment = run.environment;
    request.credentials = run.credentials;
    request.marketplaceID = run.marketplaceID;
    request.previousSnapshot = std::move(previous);
    request.ensureAuthorization = [this, &context = run.context](EbayEnvironment target,
                                                                 const EbayOAuthEnvironmentCredentials& credentials) {
        return root_.ensureEbayAuthorizationReadyForRun(context, target, credentials);
    };
    request.checkCancelled = [this, &context = run.context] {
        context.token().throwIfCancelled();
        if (context.onUiThread([this] { return isEbayAccountDataSyncCancellationRequested(); })) {
            throw CancellationError();
        }
    };
    request.progress = [this, &run](const EbayAccountDataSyncProgress& event) {
        if (const auto* cooldown = std::get_if<EbayAccountDataSyncCooldown>(&event)) {
            showAccountSyncCooldown(run, *cooldown);
        } else {
            showAccountSyncAttempt(run, std::get<EbayAccountDataSyncAttemptStarted>(event));
        }
    };
    request.logger = run.writeLine;
    // The system's one redactor, as every run, refresh and sync log line
    // passes it: eBay user tokens hold "^" and "#".
    request.sanitizeLogMessage = [](const std::string& text) {
        return EbayRequestRuntimeCoordinator::sanitizedDebugText(text);
    };
    return request;
}

void EbayAccountStore::showAccountSyncCooldown(const AccountSyncRun& run, const EbayAccountDataSyncCooldown& cooldown)
{
    // The wait before a retry is counted down, so the seller sees the sync
    // is waiting on eBay and not stuck.
    run.context.onUiThread([&] {
        const std::string retry = accountSyncAttemptText(cooldown.nextAttempt, cooldown.maxAttempts);
        setIsEbayAccountDataSyncCoolingDown(true);
        setEbayAccountDataSyncStatusMessage("Cooling down for " + std::to_string(cooldown.remainingSeconds) +
                                            "s before retry " + retry + ". " + cooldown.reason);
        // The lock the store names as running, which a cancel may have moved on from.
        const std::optional<Uuid> active = activeEbayAccountSyncOperationID();
        if (!active) return;
        std::vector<AppOperationLock> locks = root_.operationLocks();
        Locks::updateOperation(locks,
                               {.operationID = *active,
                                .detail = "Cooling down before retry " + retry + ". " + cooldown.reason,
                                .status = AppOperationStatus::running(),
                                .progressLabel = "Retry in " + std::to_string(cooldown.remainingSeconds) + "s"},
                               root_.now());
        root_.setOperationLocks(std::move(locks));
    });
}

void EbayAccountStore::showAccountSyncAttempt(const AccountSyncRun& run,
                                              const EbayAccountDataSyncAttemptStarted& started)
{
    // Each attempt is numbered; a cancel asked for meanwhile stays shown.
    run.context.onUiThread([&] {
        const std::string attempt = accountSyncAttemptText(started.attempt, started.maxAttempts);
        setIsEbayAccountDataSyncCoolingDown(false);
        setEbayAccountDataSyncStatusMessage("Refreshing eBay account data (attempt " + attempt + ")...");
        std::vector<AppOperationLock> locks = root_.operationLocks();
        Locks::updateOperation(
            locks,
            {.operationID = run.lockID,
             .detail = "Refreshing " + run.shownEnvironment + " account data. Attempt " + attempt + ".",
             .status = isEbayAccountDataSyncCancellationRequested() ? AppOperationStatus::cancelRequested()
                                                                    : AppOperationStatus::running(),
             .progressLabel = "Attempt " + attempt},
            root_.now());
        root_.setOperationLocks(std::move(locks));
    });
}

void EbayAccountStore::adoptDownloadedAccountData(const EbayAccountDataSnapshot& snapshot, EbayEnvironment environment)
{
    // The data names its seller: that seller's workspace becomes the active
    // one first, so the file goes into the seller's own workspace.
    root_.activateSellerWorkspace(snapshot);
    root_.ebaySnapshotStore().saveAccountData(snapshot, environment);
    auto cached = ebayAccountDataByEnvironment_;
    cached[environment] = snapshot;
    setEbayAccountDataByEnvironment(std::move(cached));
}

void EbayAccountStore::storeSyncedAccountData(const AccountSyncRun& run, const EbayAccountDataSnapshot& snapshot)
{
    root_.onUiThreadOnceDraftSavesSettle(run.context, [&] { adoptDownloadedAccountData(snapshot, run.environment); });
}

void EbayAccountStore::keepRefreshedEbayAccountData(const AsyncJobs::Context& context,
                                                    const EbayAccountDataSnapshot& snapshot,
                                                    EbayEnvironment environment)
{
    root_.onUiThreadOnceDraftSavesSettle(context, [&] {
        adoptDownloadedAccountData(snapshot, environment);
        root_.reconcileProfileEbayDraftDefaultsForCachedData({environment});
        root_.setLastErrorMessage(MessageSource::accountSync, std::nullopt);
    });
}

void EbayAccountStore::refreshShippingCatalogAfterAccountSync(const AccountSyncRun& run,
                                                              const EbayAccountDataSnapshot& snapshot)
{
    // The policies' marketplace is the one the seller's shipping services
    // belong to; without one, the marketplace the sync was asked for.
    const std::string policiesMarketplace = text::trimmed(snapshot.policies.marketplaceID).empty()
                                                ? run.marketplaceID
                                                : snapshot.policies.marketplaceID;
    refreshEbayShippingServiceCatalogIfNeeded(run.context, run.environment, policiesMarketplace, run.credentials,
                                              run.writeLine);
}

void EbayAccountStore::settleAccountSyncDefaults(const AccountSyncRun& run)
{
    // Fresh account data can make the seller's draft defaults name policies
    // that are gone: they are checked against it before the sync is done.
    run.context.onUiThread([&] {
        root_.setLastErrorMessage(MessageSource::accountSync, std::nullopt);
        root_.reconcileProfileEbayDraftDefaultsForCachedData({run.environment});
        setEbayAccountDataSyncStatusMessage(std::nullopt);
    });
}

void EbayAccountStore::endAccountSync(const AccountSyncRun& run)
{
    // Every way out puts the flags back to rest and closes the log; once the
    // store has closed, only the log is finished.
    try {
        run.context.onUiThread([&] {
            setIsSyncingEbayAccountData(false);
            setIsEbayAccountDataSyncCoolingDown(false);
            setEbayAccountDataSyncStatusMessage(std::nullopt);
            setIsEbayAccountDataSyncCancellationRequested(false);
        });
    } catch (const CancellationError&) {
    }
    run.writeLine("=== eBay Account Refresh Finished ===");
    if (run.log) run.log->close();
}

void EbayAccountStore::cancelEbayAccountDataSync()
{
    if (!isSyncingEbayAccountData()) return;
    setIsEbayAccountDataSyncCancellationRequested(true);
    const std::optional<Uuid> active = activeEbayAccountSyncOperationID();
    if (!active) return;
    std::vector<AppOperationLock> locks = root_.operationLocks();
    Locks::updateOperation(locks,
                           {.operationID = *active,
                            .detail = "Cancel requested. Finishing the current sync step before stopping.",
                            .status = AppOperationStatus::cancelRequested(),
                            .progressLabel = "Stopping refresh..."},
                           root_.now());
    root_.setOperationLocks(std::move(locks));
}

std::shared_ptr<RunFileLogger> EbayAccountStore::makeEbayAccountRefreshLogger(Date startedAt,
                                                                              EbayEnvironment environment) const
{
    return OperationLogFiles::open(root_.locations().logsDirectoryPath,
                                   OperationLogFiles::fileName("ebay-account-refresh-", environment, startedAt));
}

EbaySyncCoordinator::Dependencies EbayAccountStore::ebayAccountDataSyncDependencies(
    const AsyncJobs::Context& context) const
{
    EbaySyncCoordinator::Dependencies dependencies;
    dependencies.fetchAccountDataSnapshot =
        [transport = root_.ebayTransport(context.token())](
            EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials,
            const std::string& marketplaceID, const std::optional<EbayAccountDataSnapshot>& previousSnapshot,
            const EbayRequestLogger& requestLogger) {
            return OpenAIItemIdentifier::fetchEbayAccountDataSnapshot({.environment = environment,
                                                                       .credentials = credentials,
                                                                       .marketplaceID = marketplaceID,
                                                                       .previousSnapshot = previousSnapshot,
                                                                       .requestLogger = requestLogger},
                                                                      transport);
        };
    // Never asked for by this sync; a call is a wiring fault that fails the
    // sync with its message rather than ending the program.
    dependencies.fetchActiveSellerListingsPage =
        [](EbayEnvironment, const std::string&, int, Date,
           const EbayRequestLogger&) -> EbaySyncCoordinator::ActiveSellerListingsPage {
        throw std::logic_error("Active seller listings page fetch is unused during account-data sync.");
    };
    dependencies.fetchSellerEventListings = [](EbayEnvironment, const std::string&, Date, Date, Date,
                                               const EbayRequestLogger&) -> std::vector<EbaySellerActiveListing> {
        throw std::logic_error("Seller event listings fetch is unused during account-data sync.");
    };
    dependencies.sleep = root_.ebaySleep(context.token());
    return dependencies;
}

} // namespace quendral
