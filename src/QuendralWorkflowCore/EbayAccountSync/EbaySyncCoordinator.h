#pragma once
// The two syncs the store runs against eBay: the account data (up to four
// attempts with visible one-second cool-down ticks between them) and the
// seller's active listings (a full refresh every six hours or on demand,
// overlapping delta windows of seller events in between).

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Date.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"

namespace quendral {

/// One progress event of the account data sync.
struct EbayAccountDataSyncAttemptStarted {
    int attempt = 1;
    int maxAttempts = 4;
    friend bool operator==(const EbayAccountDataSyncAttemptStarted&,
                           const EbayAccountDataSyncAttemptStarted&) = default;
};
/// One second of a cool-down is about to pass.
struct EbayAccountDataSyncCooldown {
    int remainingSeconds = 0;
    int nextAttempt = 2;
    int maxAttempts = 4;
    std::string reason;
    friend bool operator==(const EbayAccountDataSyncCooldown&, const EbayAccountDataSyncCooldown&) = default;
};
using EbayAccountDataSyncProgress = std::variant<EbayAccountDataSyncAttemptStarted, EbayAccountDataSyncCooldown>;

/// A page of the full refresh is about to be fetched; `totalPages` is the largest count known so far.
struct EbaySellerListingsFullRefreshPage {
    int pageNumber = 1;
    int totalPages = 1;
    friend bool operator==(const EbaySellerListingsFullRefreshPage&,
                           const EbaySellerListingsFullRefreshPage&) = default;
};
/// The delta window about to be fetched.
struct EbaySellerListingsDeltaWindow {
    Date start{};
    Date end{};
    friend bool operator==(const EbaySellerListingsDeltaWindow&, const EbaySellerListingsDeltaWindow&) = default;
};
using EbaySellerListingsSyncProgress = std::variant<EbaySellerListingsFullRefreshPage, EbaySellerListingsDeltaWindow>;

namespace EbaySyncCoordinator {

inline constexpr int maximumAccountDataAttempts = 4;
inline constexpr int fullActiveListingRefreshAgeSeconds = 21600;
inline constexpr int deltaOverlapSeconds = 120;
inline constexpr int deltaLagSeconds = 120;
inline constexpr int minimalDeltaWindowSeconds = 1;
/// A full refresh that still hears "more items" after this many pages fails
/// rather than store a list that silently lacks the rest.
inline constexpr int maximumFullRefreshPages = 500;

/// One page of the seller's active listings.
struct ActiveSellerListingsPage {
    std::vector<EbaySellerActiveListing> items;
    std::optional<int> totalPages;
    bool hasMoreItems = false;
};

struct Dependencies {
    /// The account data snapshot fetch: environment, authorized credentials,
    /// marketplace id, previous snapshot, request logger.
    std::function<EbayAccountDataSnapshot(
        EbayEnvironment, const EbayOAuthEnvironmentCredentials&, const std::string& marketplaceID,
        const std::optional<EbayAccountDataSnapshot>& previousSnapshot, const EbayRequestLogger&)>
        fetchAccountDataSnapshot;
    /// One page (from 1) of the active listings: environment, access token,
    /// page number, observation time, request logger.
    std::function<ActiveSellerListingsPage(EbayEnvironment, const std::string& accessToken, int pageNumber,
                                           Date observedAt, const EbayRequestLogger&)>
        fetchActiveSellerListingsPage;
    /// The listings changed in a window: environment, access token, window
    /// start, window end, observation time, request logger.
    std::function<std::vector<EbaySellerActiveListing>(EbayEnvironment, const std::string& accessToken,
                                                       Date windowStart, Date windowEnd, Date observedAt,
                                                       const EbayRequestLogger&)>
        fetchSellerEventListings;
    /// Waits one cool-down tick; throws CancellationError when stopped.
    SleepFunction sleep;
};

/// Returns credentials ready to use (refreshing the access token when due).
using EnsureAuthorization =
    std::function<EbayOAuthEnvironmentCredentials(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)>;

struct AccountDataSyncRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials{};
    std::string marketplaceID{};
    std::optional<EbayAccountDataSnapshot> previousSnapshot{};
    EnsureAuthorization ensureAuthorization{};
    /// Throws CancellationError once the seller asked to stop.
    std::function<void()> checkCancelled{};
    std::function<void(const EbayAccountDataSyncProgress&)> progress{};
    /// One log line; may be called from any thread.
    EbayRequestLogger logger{};
    /// Cleans every error description before it enters a log line.
    std::function<std::string(const std::string&)> sanitizeLogMessage{};
};

/// The fetched snapshot, unchanged. Transient failures (throttling, gateway
/// and server errors, network failures) cool down and try again, at most four
/// attempts in all; any other failure, and the fourth, is thrown.
EbayAccountDataSnapshot syncAccountData(const AccountDataSyncRequest& request, const Dependencies& dependencies);

struct SellerListingsSyncRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    EbayOAuthEnvironmentCredentials credentials{};
    /// The current time of every rule below.
    Date startedAt{};
    std::optional<EbaySellerListingsSnapshot> previousSnapshot{};
    bool forceFullRefresh = false;
    EnsureAuthorization ensureAuthorization{};
    std::function<void()> checkCancelled{};
    std::function<void(const EbaySellerListingsSyncProgress&)> progress{};
    EbayRequestLogger logger{};
};

/// The merged snapshot of a full or delta refresh. Every failure is thrown
/// unchanged and leaves the stored snapshot as it was.
EbaySellerListingsSnapshot syncSellerListings(const SellerListingsSyncRequest& request,
                                              const Dependencies& dependencies);

// The rules, public for their tests.

/// Requested failures with a negative status or 408, 425, 429, 500, 502, 503,
/// 504, and transient network failures.
bool isTransientAccountDataSyncError(const std::exception& error);
/// The "Retry-After: <n>s" hint of a requestFailed message, 1 to 300 seconds.
std::optional<int> retryAfterSeconds(const std::exception& error);
std::optional<int> accountDataSyncStatusCode(const std::exception& error);
/// The hint when there is one; else a base by status times the attempt, 5 to 180 seconds.
int cooldownSecondsForAccountDataSync(const std::exception& error, int attempt);
std::string accountDataSyncCooldownReason(const std::exception& error);
bool shouldPerformFullActiveListingRefresh(const std::optional<EbaySellerListingsSnapshot>& snapshot, Date asOf);
/// Unique by trimmed id (the last one wins, blank ids dropped), by end time
/// (none last), then title ignoring case, then id.
std::vector<EbaySellerActiveListing> deduplicatedActiveSellerListings(
    const std::vector<EbaySellerActiveListing>& listings);

} // namespace EbaySyncCoordinator
} // namespace quendral
