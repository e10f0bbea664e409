// The account data sync: the seller's business policies, store categories,
// inventory locations, opt-in and identity downloaded with retries and
// cool-downs, under a blocking, cancelable lock with its own refresh log.

#include "QuendralMornex/Store/AppStore.h"

#include <stdexcept>
#include <utility>
#include <variant>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayTransports/OpenAIItemIdentifier.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"

namespace quendral {

namespace {

namespace Locks = AppOperationLockCoordinator;

/// Whether the credentials carry any trace of a signed-in session; expiry
/// times alone count, so that the authorization step can say what is missing.
bool accountSyncHoldsOAuthSession(const EbayOAuthEnvironmentCredentials& credentials)
{
    return !credentials.accessToken.empty() || !credentials.refreshToken.empty() ||
           credentials.accessTokenExpiresAt.has_value() || credentials.refreshTokenExpiresAt.has_value();
}

std::string accountSyncAttemptText(int attempt, int maxAttempts)
{
    return std::to_string(attempt) + " of " + std::to_string(maxAttempts);
}

} // namespace

void AppStore::startEbayAccountDataSync(EbayEnvironment environment,
                                        std::optional<SellerWorkspaceID> expectedWorkspaceID,
                                        EbaySyncFinished<EbayAccountDataSnapshot> finished)
{
    jobs_->start(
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

EbayAccountDataSnapshot AppStore::syncEbayAccountData(const AsyncJobs::Context& context, EbayEnvironment environment,
                                                      const std::optional<SellerWorkspaceID>& expectedWorkspaceID)
{
    const EbayEnvironment resolved = context.onUiThread([this, environment] {
        return EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment, profile_);
    });
    const std::string shownEnvironment(displayName(resolved));

    // Preparation: no lock yet, so its failures leave nothing to finish.
    resolvePendingSellerWorkspace(context, resolved, expectedWorkspaceID);

    struct Guarded {
        Uuid lockID;
        std::string marketplaceID;
        EbayOAuthEnvironmentCredentials credentials;
    };
    // One step on the UI thread: the marketplace, the lock and both guards.
    const Guarded guarded = context.onUiThread([&] {
        const EbayMarketplace marketplace = requiredSellerMarketplace(resolved);
        std::vector<AppOperationLock> locks = operationLocks_;
        const Uuid lockID = Locks::beginOperation(locks,
                                                  {.kind = AppOperationKind::syncEbayAccountData,
                                                   .scope = AppOperationScope::accountSheet(),
                                                   .title = "Refreshing eBay Account Data",
                                                   .detail = "Preparing a refresh for " + shownEnvironment + ".",
                                                   .isBlocking = true,
                                                   .isCancelable = true,
                                                   .progressLabel = "Starting refresh..."},
                                                  now());
        setOperationLocks(std::move(locks));
        ebayAccount_->setActiveEbayAccountSyncOperationID(lockID);

        const EbayOAuthEnvironmentCredentials credentials = mergedEbayCredentialsForEditing(resolved);
        const auto refuse = [&](const std::string& status, const std::string& message) {
            std::vector<AppOperationLock> finishing = operationLocks_;
            Locks::finishOperation(
                finishing, {.operationID = lockID, .status = AppOperationStatus::failed(status), .detail = message},
                now());
            setOperationLocks(std::move(finishing));
            if (ebayAccount_->activeEbayAccountSyncOperationID() == lockID) {
                ebayAccount_->setActiveEbayAccountSyncOperationID(std::nullopt);
            }
            throw OpenAIItemIdentifierError::requestFailed(-1, message);
        };
        if (!accountSyncHoldsOAuthSession(credentials)) {
            refuse("Authorize eBay OAuth before refreshing account data.",
                   "Authorize eBay OAuth for " + shownEnvironment + " in Profile before downloading account data.");
        }
        // Compared as they are: blanks pass, and the authorization step reports them.
        if (credentials.clientID.empty() || credentials.clientSecret.empty()) {
            refuse("Missing eBay client credentials.",
                   "Missing eBay Client ID or Client Secret for " + shownEnvironment + ".");
        }
        return Guarded{lockID, marketplace.id, credentials};
    });
    const Uuid lockID = guarded.lockID;

    const Date startedAt = now();
    const std::shared_ptr<RunFileLogger> log = makeEbayAccountRefreshLogger(startedAt, resolved);
    const auto writeLine = OperationLogFiles::lineWriter(log, environment_.now);
    writeLine("=== eBay Account Refresh Started ===");
    writeLine("Environment: " + shownEnvironment);
    writeLine("Marketplace ID: " + guarded.marketplaceID);

    // Every exit from here on finishes the lock first, then cleans up. When
    // the store has closed, only the log is finished.
    const auto finishLock = [&](AppOperationStatus status, std::optional<std::string> detail,
                                std::optional<std::string> progressLabel) {
        try {
            context.onUiThread([&] {
                std::vector<AppOperationLock> locks = operationLocks_;
                Locks::finishOperation(locks,
                                       {.operationID = lockID,
                                        .status = std::move(status),
                                        .detail = std::move(detail),
                                        .progressLabel = std::move(progressLabel)},
                                       now());
                setOperationLocks(std::move(locks));
                if (ebayAccount_->activeEbayAccountSyncOperationID() == lockID) {
                    ebayAccount_->setActiveEbayAccountSyncOperationID(std::nullopt);
                }
            });
        } catch (const CancellationError&) {
        }
    };
    const auto cleanUp = [&] {
        try {
            context.onUiThread([&] {
                ebayAccount_->setIsSyncingEbayAccountData(false);
                ebayAccount_->setIsEbayAccountDataSyncCoolingDown(false);
                ebayAccount_->setEbayAccountDataSyncStatusMessage(std::nullopt);
                ebayAccount_->setIsEbayAccountDataSyncCancellationRequested(false);
            });
        } catch (const CancellationError&) {
        }
        writeLine("=== eBay Account Refresh Finished ===");
        if (log) log->close();
    };

    std::optional<EbayAccountDataSnapshot> stored;
    try {
        const std::optional<EbayAccountDataSnapshot> previous = context.onUiThread([&] {
            std::vector<AppOperationLock> locks = operationLocks_;
            if (log) Locks::updateOperation(locks, {.operationID = lockID, .logPath = log->fileURL().string()}, now());
            ebayAccount_->setIsSyncingEbayAccountData(true);
            ebayAccount_->setIsEbayAccountDataSyncCoolingDown(false);
            ebayAccount_->setEbayAccountDataSyncStatusMessage("Refreshing eBay account data...");
            ebayAccount_->setIsEbayAccountDataSyncCancellationRequested(false);
            Locks::updateOperation(locks,
                                   {.operationID = lockID,
                                    .detail = "Refreshing " + shownEnvironment + " account data from eBay.",
                                    .progressLabel = "Starting refresh..."},
                                   now());
            setOperationLocks(std::move(locks));
            return cachedEbayAccountData(resolved);
        });

        EbaySyncCoordinator::AccountDataSyncRequest request;
        request.environment = resolved;
        request.credentials = guarded.credentials;
        request.marketplaceID = guarded.marketplaceID;
        request.previousSnapshot = previous;
        request.ensureAuthorization = [this, &context](EbayEnvironment target,
                                                       const EbayOAuthEnvironmentCredentials& credentials) {
            return ensureEbayAuthorizationReadyForRun(context, target, credentials);
        };
        request.checkCancelled = [this, &context] {
            context.token().throwIfCancelled();
            if (context.onUiThread([this] { return ebayAccount_->isEbayAccountDataSyncCancellationRequested(); })) {
                throw CancellationError();
            }
        };
        request.progress = [this, &context, lockID, shownEnvironment](const EbayAccountDataSyncProgress& event) {
            context.onUiThread([&] {
                std::vector<AppOperationLock> locks = operationLocks_;
                if (const auto* cooldown = std::get_if<EbayAccountDataSyncCooldown>(&event)) {
                    const std::string retry = accountSyncAttemptText(cooldown->nextAttempt, cooldown->maxAttempts);
                    ebayAccount_->setIsEbayAccountDataSyncCoolingDown(true);
                    ebayAccount_->setEbayAccountDataSyncStatusMessage(
                        "Cooling down for " + std::to_string(cooldown->remainingSeconds) + "s before retry " + retry +
                        ". " + cooldown->reason);
                    // The lock the store names as running, which a cancel may have moved on from.
                    const std::optional<Uuid> active = ebayAccount_->activeEbayAccountSyncOperationID();
                    if (!active) return;
                    Locks::updateOperation(
                        locks,
                        {.operationID = *active,
                         .detail = "Cooling down before retry " + retry + ". " + cooldown->reason,
                         .status = AppOperationStatus::running(),
                         .progressLabel = "Retry in " + std::to_string(cooldown->remainingSeconds) + "s"},
                        now());
                } else {
                    const auto& started = std::get<EbayAccountDataSyncAttemptStarted>(event);
                    const std::string attempt = accountSyncAttemptText(started.attempt, started.maxAttempts);
                    ebayAccount_->setIsEbayAccountDataSyncCoolingDown(false);
                    ebayAccount_->setEbayAccountDataSyncStatusMessage("Refreshing eBay account data (attempt " +
                                                                      attempt + ")...");
                    Locks::updateOperation(
                        locks,
                        {.operationID = lockID,
                         .detail = "Refreshing " + shownEnvironment + " account data. Attempt " + attempt + ".",
                         .status = ebayAccount_->isEbayAccountDataSyncCancellationRequested()
                                       ? AppOperationStatus::cancelRequested()
                                       : AppOperationStatus::running(),
                         .progressLabel = "Attempt " + attempt},
                        now());
                }
                setOperationLocks(std::move(locks));
            });
        };
        request.logger = writeLine;
        request.sanitizeLogMessage = [](const std::string& text) { return sanitizedRunLogMessage(text); };

        const EbayAccountDataSnapshot snapshot = EbaySyncCoordinator::syncAccountData(
            request, ebayAccountDataSyncDependencies(context));

        context.onUiThread([&] {
            activateSellerWorkspace(snapshot);
            // Taken after the activation, so the file goes into the seller's own workspace.
            ebaySnapshotStore().saveAccountData(snapshot, resolved);
            auto cached = ebayAccount_->ebayAccountDataByEnvironment();
            cached[resolved] = snapshot;
            ebayAccount_->setEbayAccountDataByEnvironment(std::move(cached));
        });
        stored = snapshot;

        const std::string policiesMarketplace = text::trimmed(snapshot.policies.marketplaceID).empty()
                                                    ? guarded.marketplaceID
                                                    : snapshot.policies.marketplaceID;
        refreshEbayShippingServiceCatalogIfNeeded(context, resolved, policiesMarketplace, guarded.credentials,
                                                  writeLine);

        context.onUiThread([&] {
            setLastErrorMessage(std::nullopt);
            reconcileProfileEbayDraftDefaultsForCachedData({resolved});
            ebayAccount_->setEbayAccountDataSyncStatusMessage(std::nullopt);
        });
    } catch (const CancellationError&) {
        finishLock(AppOperationStatus::canceled(), "Refresh canceled for " + shownEnvironment + ".", std::nullopt);
        cleanUp();
        throw CancellationError();
    } catch (...) {
        const std::string description = errorDescription(std::current_exception());
        finishLock(AppOperationStatus::failed(description),
                   "eBay account refresh failed for " + shownEnvironment + ": " + description, std::nullopt);
        cleanUp();
        throw;
    }

    finishLock(AppOperationStatus::succeeded(), "Refreshed " + shownEnvironment + " account data successfully.",
               "Refresh complete");
    cleanUp();
    return *stored;
}

void AppStore::cancelEbayAccountDataSync()
{
    if (!ebayAccount_->isSyncingEbayAccountData()) return;
    ebayAccount_->setIsEbayAccountDataSyncCancellationRequested(true);
    const std::optional<Uuid> active = ebayAccount_->activeEbayAccountSyncOperationID();
    if (!active) return;
    std::vector<AppOperationLock> locks = operationLocks_;
    Locks::updateOperation(locks,
                           {.operationID = *active,
                            .detail = "Cancel requested. Finishing the current sync step before stopping.",
                            .status = AppOperationStatus::cancelRequested(),
                            .progressLabel = "Stopping refresh..."},
                           now());
    setOperationLocks(std::move(locks));
}

std::shared_ptr<RunFileLogger> AppStore::makeEbayAccountRefreshLogger(Date startedAt, EbayEnvironment environment) const
{
    return OperationLogFiles::open(locations_.logsDirectoryURL,
                                   OperationLogFiles::fileName("ebay-account-refresh-", environment, startedAt));
}

SleepFunction AppStore::ebaySleep(const CancellationToken& cancellation) const
{
    if (!environment_.sleep) return makeCancellableSleep(cancellation);
    return [sleep = environment_.sleep, cancellation](std::chrono::duration<double> duration) {
        cancellation.throwIfCancelled();
        sleep(duration, cancellation);
    };
}

EbaySyncCoordinator::Dependencies AppStore::ebayAccountDataSyncDependencies(const AsyncJobs::Context& context) const
{
    EbaySyncCoordinator::Dependencies dependencies;
    dependencies.fetchAccountDataSnapshot =
        [transport = ebayTransport(context.token())](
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
    dependencies.sleep = ebaySleep(context.token());
    return dependencies;
}

} // namespace quendral
