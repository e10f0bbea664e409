// The seller listings sync: the cached active listings brought up to date
// from eBay's Trading reads, fully or by seller events, under a blocking,
// cancelable lock with its own log. Every outcome is also told in the status
// message, since the listings workspace shows no thrown error.

#include "QuendralMornex/Store/AppStore.h"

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
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/OperationLogFiles.h"

namespace quendral {

namespace {

namespace ListingLocks = AppOperationLockCoordinator;

// One of the four is enough: a lone refresh token counts. Expiry dates are tested for presence and
// not against the clock, so an expired session passes here too and is left to the authorization
// step.
bool listingsSyncHoldsOAuthSession(const EbayOAuthEnvironmentCredentials& credentials)
{
    return !credentials.accessToken.empty() || !credentials.refreshToken.empty() ||
           credentials.accessTokenExpiresAt.has_value() || credentials.refreshTokenExpiresAt.has_value();
}

} // namespace

// Runs the sync as a job and turns its two endings into one callback: a snapshot with a null
// error, or no snapshot with the error. The callback may be empty, in which case the outcome is
// still told by the store's own status.
void AppStore::startEbaySellerListingsSync(EbayEnvironment environment, bool forceFullRefresh,
                                           EbaySyncFinished<EbaySellerListingsSnapshot> finished)
{
    jobs_->start(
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

// The sync runs in stages: take the lock, settle workspace and credentials, open the log, fetch,
// then publish. Each failure after the lock is taken is first told through the lock and the status
// message, then thrown on to the caller.
EbaySellerListingsSnapshot AppStore::syncEbaySellerListings(const AsyncJobs::Context& context,
                                                            EbayEnvironment environment, bool forceFullRefresh)
{
    struct Begun {
        EbayEnvironment environment;
        Uuid lockID;
    };
    // The lock is taken first and in one UI step with the environment, so the later preparation is
    // already covered by it. The resolved environment is carried out of the step and used from
    // here on in place of the requested one.
    const Begun begun = context.onUiThread([this, environment] {
        const EbayEnvironment resolved = EbayAuthorizationCoordinator::resolvedEnvironmentForDeveloperMode(environment,
                                                                                                           profile_);
        // Locks are changed by the pattern used throughout this method: copy the list, change the
        // copy, set it back whole. Copy and set must share one UI step, or a lock changed by
        // another operation in between would be lost.
        std::vector<AppOperationLock> locks = operationLocks_;
        const Uuid lockID = ListingLocks::beginOperation(
            locks,
            {.kind = AppOperationKind::syncEbaySellerListings,
             .scope = AppOperationScope::sellerActiveListings(),
             .title = "Syncing eBay Listings",
             .detail = "Preparing a seller listings sync for " + std::string(displayName(resolved)) + ".",
             .isBlocking = true,
             .isCancelable = true,
             .progressLabel = "Starting sync..."},
            now());
        setOperationLocks(std::move(locks));
        // The cancel request finds the lock to mark through this id.
        sellerListings_->setActiveEbaySellerListingsSyncOperationID(lockID);
        return Begun{resolved, lockID};
    });
    const EbayEnvironment resolved = begun.environment;
    const Uuid lockID = begun.lockID;
    const std::string shownEnvironment(displayName(resolved));

    // Finishes this sync's lock (and forgets it as the running one); the
    // texts are set in the same step. Nothing happens once the store closed.
    const auto finish = [&](AppOperationStatus status, const std::string& detail,
                            std::optional<std::string> progressLabel, const std::string& statusMessage,
                            bool reportsError) {
        // A cancelled hop is swallowed here, so the callers can go on to throw the error they were
        // about to report.
        try {
            context.onUiThread([&] {
                sellerListings_->setEbaySellerListingsSyncStatusMessage(statusMessage);
                // Failures also go to the store's error message. A cancellation passes false,
                // since it is an outcome the user asked for and not an error.
                if (reportsError) setLastErrorMessage(statusMessage);
                std::vector<AppOperationLock> locks = operationLocks_;
                ListingLocks::finishOperation(locks,
                                              {.operationID = lockID,
                                               .status = std::move(status),
                                               .detail = detail,
                                               .progressLabel = std::move(progressLabel)},
                                              now());
                setOperationLocks(std::move(locks));
                // The id is forgotten only if it is still this sync's own. One set by a later sync
                // stays, so that sync can still be cancelled.
                if (sellerListings_->activeEbaySellerListingsSyncOperationID() == lockID) {
                    sellerListings_->setActiveEbaySellerListingsSyncOperationID(std::nullopt);
                }
            });
        } catch (const CancellationError&) {
        }
    };
    // The lock's status carries the bare description, while its detail and the status message
    // carry the full sentence. "timeout" becomes "Seller listings sync failed for ...: timeout"
    // with the environment's name in the gap.
    const auto finishFailed = [&](const std::string& description) {
        const std::string message = "Seller listings sync failed for " + shownEnvironment + ": " + description;
        finish(AppOperationStatus::failed(description), message, std::nullopt, message, true);
    };
    const auto finishCanceled = [&] {
        const std::string message = "Seller listings sync canceled for " + shownEnvironment + ".";
        finish(AppOperationStatus::canceled(), message, std::nullopt, message, false);
    };

    struct Prepared {
        std::string marketplaceID;
        EbayOAuthEnvironmentCredentials credentials;
    };
    // Optional so that it can be filled inside the try block and used after it. Both catch blocks
    // throw, so it holds a value from there on.
    std::optional<Prepared> prepared;
    try {
        // Comes before marketplace and credentials are read, so that both belong to the workspace
        // as settled by this call.
        resolvePendingSellerWorkspace(context, resolved, std::nullopt);
        prepared = context.onUiThread([&] {
            return Prepared{requiredSellerMarketplace(resolved).id, activeWorkspaceEbayCredentials(resolved)};
        });
    } catch (const CancellationError&) {
        // Only the lock needs ending on these two exits: the log is not open yet and the syncing
        // flag is not set, so there is nothing for `cleanUp` to do.
        finishCanceled();
        throw CancellationError();
    } catch (...) {
        finishFailed(errorDescription(std::current_exception()));
        throw;
    }

    // Ends the lock and then throws, so the code after a call to it can rely on the condition
    // being met. It is used outside the try blocks, which keeps a refusal from being reported a
    // second time as a sync failure.
    const auto refuse = [&](const std::string& status, const std::string& message) {
        finish(AppOperationStatus::failed(status), message, std::nullopt, message, true);
        throw OpenAIItemIdentifierError::requestFailed(-1, message);
    };
    if (!listingsSyncHoldsOAuthSession(prepared->credentials)) {
        refuse("Authorize eBay OAuth before syncing listings.",
               "Authorize eBay OAuth for " + shownEnvironment + " in Profile before syncing seller listings.");
    }
    // Compared as they are: blanks pass, and the authorization step reports them.
    if (prepared->credentials.clientID.empty() || prepared->credentials.clientSecret.empty()) {
        refuse("Missing eBay client credentials.",
               "Missing eBay Client ID or Client Secret for " + shownEnvironment + ".");
    }

    // One start time serves the log's file name and the sync request, so the two agree.
    const Date startedAt = now();
    // The log may be missing: the code below tests it before asking for its path or closing it,
    // and the sync goes ahead without it.
    const std::shared_ptr<RunFileLogger> log = makeEbaySellerListingsSyncLogger(startedAt, resolved);
    const auto writeLine = OperationLogFiles::lineWriter(log, environment_.now);
    writeLine("=== eBay Seller Listings Sync Started ===");
    writeLine("Environment: " + shownEnvironment);

    // Used by all three exits of the sync: success, cancellation and failure. Each of them ends
    // the lock first and then comes here.
    const auto cleanUp = [&] {
        // The hop has its own try block so that the closing line is written and the log closed
        // even when the UI thread can no longer be reached.
        try {
            context.onUiThread([&] {
                sellerListings_->setIsSyncingEbaySellerListings(false);
                sellerListings_->setIsEbaySellerListingsSyncCancellationRequested(false);
            });
        } catch (const CancellationError&) {
        }
        // Has to come before the log is closed.
        writeLine("=== eBay Seller Listings Sync Finished ===");
        if (log) log->close();
    };

    std::optional<EbaySellerListingsSnapshot> stored;
    try {
        // Shows the sync as running and takes the cached snapshot in a single UI step. The
        // snapshot is returned by value, so the sync can compare against it on the worker without
        // touching the cache.
        const std::optional<EbaySellerListingsSnapshot> previous = context.onUiThread([&] {
            std::vector<AppOperationLock> locks = operationLocks_;
            if (log) {
                // Tells the lock where the log is as soon as there is one; without a log the lock
                // keeps no path from here.
                ListingLocks::updateOperation(locks, {.operationID = lockID, .logPath = log->fileURL().string()},
                                              now());
            }
            // The flag lets cancelEbaySellerListingsSync through, and the request flag is reset
            // two lines down in the same step. A cancel can therefore not fall between the two and
            // be wiped.
            sellerListings_->setIsSyncingEbaySellerListings(true);
            sellerListings_->setEbaySellerListingsSyncStatusMessage("Syncing eBay seller listings...");
            sellerListings_->setIsEbaySellerListingsSyncCancellationRequested(false);
            ListingLocks::updateOperation(locks,
                                          {.operationID = lockID,
                                           .detail = "Syncing seller listings for " + shownEnvironment + ".",
                                           .progressLabel = "Refreshing access token..."},
                                          now());
            setOperationLocks(std::move(locks));
            const auto& cached = sellerListings_->ebaySellerListingsByEnvironment();
            const auto found = cached.find(resolved);
            // An environment not synced before has no entry and gives none, so the request goes
            // out without a previous snapshot.
            return found == cached.end() ? std::nullopt : std::optional<EbaySellerListingsSnapshot>(found->second);
        });
        if (forceFullRefresh) writeLine("Manual listings sync requested. Forcing full active listings refresh.");

        EbaySyncCoordinator::SellerListingsSyncRequest request;
        request.environment = resolved;
        request.credentials = prepared->credentials;
        request.startedAt = startedAt;
        request.previousSnapshot = previous;
        request.forceFullRefresh = forceFullRefresh;
        // The closures below hold the context by reference. That works because syncSellerListings
        // runs to its end inside this method, while the context is alive.
        request.ensureAuthorization = [this, &context](EbayEnvironment target,
                                                       const EbayOAuthEnvironmentCredentials& credentials) {
            return ensureEbayAuthorizationReadyForRun(context, target, credentials);
        };
        request.checkCancelled = [this, &context] {
            // Two ways to stop meet here: the job's own token, and the flag set by
            // cancelEbaySellerListingsSync. Both end in a CancellationError and so take the same
            // catch block.
            context.token().throwIfCancelled();
            if (context.onUiThread(
                    [this] { return sellerListings_->isEbaySellerListingsSyncCancellationRequested(); })) {
                throw CancellationError();
            }
        };
        request.progress = [this, &context, lockID, shownEnvironment](const EbaySellerListingsSyncProgress& event) {
            context.onUiThread([&] {
                // A progress event may arrive after the user asked to cancel. Writing "running"
                // then would undo the "cancel requested" shown on the lock, so the flag is read in
                // the same UI step that updates it.
                const AppOperationStatus status = sellerListings_->isEbaySellerListingsSyncCancellationRequested()
                                                      ? AppOperationStatus::cancelRequested()
                                                      : AppOperationStatus::running();
                std::vector<AppOperationLock> locks = operationLocks_;
                // An event that is a full refresh page shows its page numbers; every other kind is
                // shown as a delta, without numbers.
                if (const auto* page = std::get_if<EbaySellerListingsFullRefreshPage>(&event)) {
                    // A total below 1 is shown as 1, so page 1 with an unknown total of 0 reads
                    // "page 1 of 1" and not "page 1 of 0".
                    const std::string label = "Active listings page " + std::to_string(page->pageNumber) + " of " +
                                              std::to_string(page->totalPages < 1 ? 1 : page->totalPages);
                    // The lock's label is reused in lower case inside the sentence: page 2 of 5
                    // gives "Syncing active eBay listings (active listings page 2 of 5)...".
                    sellerListings_->setEbaySellerListingsSyncStatusMessage("Syncing active eBay listings (" +
                                                                            text::lowercased(label) + ")...");
                    ListingLocks::updateOperation(
                        locks,
                        {.operationID = lockID,
                         .detail = "Reconciling active eBay listings for " + shownEnvironment + ".",
                         .status = status,
                         .progressLabel = label},
                        now());
                } else {
                    sellerListings_->setEbaySellerListingsSyncStatusMessage("Syncing active eBay listing changes...");
                    ListingLocks::updateOperation(locks,
                                                  {.operationID = lockID,
                                                   .detail = "Applying active listing deltas from eBay seller events.",
                                                   .status = status,
                                                   .progressLabel = "Active listing delta"},
                                                  now());
                }
                setOperationLocks(std::move(locks));
            });
        };
        request.logger = writeLine;

        // The dependencies are bound to the marketplace read during preparation, so the requests
        // stay with that marketplace even if the account is changed while the sync runs.
        EbaySellerListingsSnapshot snapshot = EbaySyncCoordinator::syncSellerListings(
            request, ebaySellerListingsSyncDependencies(context, prepared->marketplaceID));

        // Saved, published and told in one step, so nothing sees a saved
        // file whose cache entry is still the old one.
        context.onUiThread([&] {
            // Comes first in the step: if saving throws, the cache and the lock have not been
            // touched yet, and the catch block below reports the failure.
            ebaySnapshotStore().saveSellerListings(snapshot, resolved);
            // The map is copied, one entry is replaced and the whole is set back, so the cached
            // listings of the other environment are kept.
            auto cached = sellerListings_->ebaySellerListingsByEnvironment();
            cached[resolved] = snapshot;
            sellerListings_->setEbaySellerListingsByEnvironment(std::move(cached));
            setLastErrorMessage(std::nullopt);
            const std::string message = "Listings sync complete. " + std::to_string(snapshot.activeListings.size()) +
                                        " active records are cached.";
            sellerListings_->setEbaySellerListingsSyncStatusMessage(message);
            std::vector<AppOperationLock> locks = operationLocks_;
            // The lock is ended here and not through `finish`, because that would take a second UI
            // step and would swallow a cancelled hop, hiding that nothing had been published.
            ListingLocks::finishOperation(locks,
                                          {.operationID = lockID,
                                           .status = AppOperationStatus::succeeded(),
                                           .detail = "Synced " + std::to_string(snapshot.activeListings.size()) +
                                                     " active eBay records for " + shownEnvironment + ".",
                                           .progressLabel = "Listings sync complete"},
                                          now());
            setOperationLocks(std::move(locks));
            if (sellerListings_->activeEbaySellerListingsSyncOperationID() == lockID) {
                sellerListings_->setActiveEbaySellerListingsSyncOperationID(std::nullopt);
            }
        });
        // Moved out after the UI step, which still reads the snapshot for the file, the cache and
        // the counts.
        stored = std::move(snapshot);
    } catch (const CancellationError&) {
        finishCanceled();
        cleanUp();
        throw CancellationError();
    } catch (...) {
        // The description is taken inside the handler, while the exception is still current. The
        // original is then thrown on unchanged after the log is closed.
        finishFailed(errorDescription(std::current_exception()));
        cleanUp();
        throw;
    }
    cleanUp();
    // Always filled at this point, since both catch blocks leave by throwing.
    return std::move(*stored);
}

// Asks for a stop and returns at once; the sync ends when `checkCancelled` next reads the flag.
// The store is used without a hop, so this is a UI thread call.
void AppStore::cancelEbaySellerListingsSync()
{
    // The flag is set once the log is open and the sync proper begins, so a request made during
    // the preparation has no effect.
    if (!sellerListings_->isSyncingEbaySellerListings()) return;
    sellerListings_->setIsEbaySellerListingsSyncCancellationRequested(true);
    const std::optional<Uuid> active = sellerListings_->activeEbaySellerListingsSyncOperationID();
    // Without a known lock the request itself still stands, because the flag was set above; there
    // is just no lock to mark.
    if (!active) return;
    std::vector<AppOperationLock> locks = operationLocks_;
    // Marks the lock as stopping but leaves it open. The sync itself finishes it once it has
    // really stopped.
    ListingLocks::updateOperation(
        locks,
        {.operationID = *active,
         .detail = "Cancel requested. Finishing the current seller listings step before stopping.",
         .status = AppOperationStatus::cancelRequested(),
         .progressLabel = "Stopping listings sync..."},
        now());
    setOperationLocks(std::move(locks));
}

std::shared_ptr<RunFileLogger> AppStore::makeEbaySellerListingsSyncLogger(Date startedAt,
                                                                          EbayEnvironment environment) const
{
    // The file name is built from the prefix, the environment and the start time, which keeps
    // syncs of different environments or moments apart in the logs directory.
    return OperationLogFiles::open(locations_.logsDirectoryURL,
                                   OperationLogFiles::fileName("ebay-listings-sync-", environment, startedAt));
}

EbaySyncCoordinator::Dependencies AppStore::ebaySellerListingsSyncDependencies(const AsyncJobs::Context& context,
                                                                               const std::string& marketplaceID) const
{
    // Filled in three parts: the listing requests, a stand-by for the account data fetch, and the
    // wait. All network calls and waits get the token of the given job.
    EbaySyncCoordinator::Dependencies dependencies;
    EbaySyncCoordinator::bindSellerListingRequests(
        dependencies, marketplaceID,
        OpenAIItemIdentifier::ebayTradingRuntimeDependencies(ebayTransport(context.token())));
    // Never asked for by this sync; a call is a wiring fault that fails the
    // sync with its message rather than ending the program.
    dependencies.fetchAccountDataSnapshot = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials&,
                                               const std::string&, const std::optional<EbayAccountDataSnapshot>&,
                                               const EbayRequestLogger&) -> EbayAccountDataSnapshot {
        throw std::logic_error("Account-data fetch is unused during seller listings sync.");
    };
    // Bound to the same token as the transport, so waits and requests follow one cancellation.
    dependencies.sleep = ebaySleep(context.token());
    return dependencies;
}

} // namespace quendral
