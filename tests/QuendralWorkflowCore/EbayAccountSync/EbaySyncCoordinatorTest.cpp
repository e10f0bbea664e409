/*
 * Drives the account data sync and the seller listings sync through harnesses that replace eBay,
 * sleeping, authorization and cancellation with scripted callbacks. The account half checks how
 * failed attempts are classed, cooled down and retried, up to four attempts. The listings half
 * checks the choice between a full paged refresh and a delta window, and how the cursor moves.
 * Both harnesses record events and log lines in order, and cancelling is simulated by throwing
 * from a counted check, so these tests depend on how often and where the code checks.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Sync = EbaySyncCoordinator;

Date at(const char* iso) { return *date::parseIso8601(iso); }

OpenAIItemIdentifierError failure(int status, std::string message = "eBay request failed")
{
    return OpenAIItemIdentifierError::requestFailed(status, std::move(message));
}

// ---------------------------------------------------------------------------
// Account data

struct AccountHarness {
    std::vector<std::function<EbayAccountDataSnapshot()>> attempts;
    std::vector<std::string> lines;
    std::vector<EbayAccountDataSyncProgress> events;
    int sleeps = 0;
    int fetches = 0;
    std::function<void()> checkCancelled = [] {};

    EbayAccountDataSnapshot sync()
    {
        Sync::Dependencies dependencies;
        dependencies.fetchAccountDataSnapshot =
            [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& creds, const std::string& marketplace,
                   const std::optional<EbayAccountDataSnapshot>&, const EbayRequestLogger& logger) {
                // The request starts with default credentials, so "fresh" can only come from
                // ensureAuthorization. This proves that its result, not the request's own
                // credentials, reaches the fetch.
                EXPECT_EQ(creds.accessToken, "fresh");
                EXPECT_EQ(marketplace, "EBAY_US");
                logger("request line");
                // A fetch beyond the scripted ones makes at() throw, so an unexpected extra
                // attempt does not go unnoticed.
                return attempts.at(fetches++)();
            };
        // Cooldowns are slept one second at a time, which leaves room for a progress event and a
        // cancellation check between seconds. Counting the calls keeps the tests from really
        // waiting.
        dependencies.sleep = [this](std::chrono::duration<double> d) {
            EXPECT_EQ(d, std::chrono::seconds(1));
            ++sleeps;
        };
        Sync::AccountDataSyncRequest request;
        request.marketplaceID = "EBAY_US";
        request.ensureAuthorization = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
            auto ready = c;
            ready.accessToken = "fresh";
            return ready;
        };
        request.checkCancelled = [this] { checkCancelled(); };
        request.progress = [this](const EbayAccountDataSyncProgress& event) { events.push_back(event); };
        request.logger = [this](const std::string& line) { lines.push_back(line); };
        // The angle brackets show in the log which part went through the sanitizer: the error text
        // does, the fixed wording and the fetch's own lines do not.
        request.sanitizeLogMessage = [](const std::string& text) { return "<" + text + ">"; };
        return Sync::syncAccountData(request, dependencies);
    }
    int cooldownEvents() const
    {
        int count = 0;
        for (const auto& event : events) count += std::holds_alternative<EbayAccountDataSyncCooldown>(event);
        return count;
    }
};

std::function<EbayAccountDataSnapshot()> failing(OpenAIItemIdentifierError error)
{
    // The error is captured by value because the returned function runs long after this call has
    // ended.
    return [error]() -> EbayAccountDataSnapshot { throw error; };
}

std::function<EbayAccountDataSnapshot()> succeeding(std::string userID = "seller-1")
{
    return [userID] {
        EbayAccountDataSnapshot snapshot;
        snapshot.identity.userID = userID;
        return snapshot;
    };
}

TEST(EbaySyncCoordinatorTest, AFirstSuccessIsReturnedUnchanged)
{
    AccountHarness h;
    h.attempts = {succeeding()};
    EXPECT_EQ(h.sync().identity.userID, "seller-1");
    // The 4 is the total number of attempts, counting the first. A success at once produces no
    // cooldown event.
    EXPECT_EQ(h.events, (std::vector<EbayAccountDataSyncProgress>{EbayAccountDataSyncAttemptStarted{1, 4}}));
    EXPECT_EQ(h.lines, (std::vector<std::string>{"Attempt 1 of 4: START", "request line", "Attempt 1 of 4: SUCCESS"}));
}

TEST(EbaySyncCoordinatorTest, ThrottlingCoolsDownLongerEachAttempt)
{
    AccountHarness h;
    h.attempts = {failing(failure(429)), failing(failure(429)), failing(failure(429)), succeeding()};
    h.sync();
    // A 429 costs 45 seconds times the attempt number. Each second gives one event, 270 in all.
    EXPECT_EQ(h.cooldownEvents(), 45 + 90 + 135);
    // There is one sleep fewer than there are events in each cooldown, as no sleep follows the
    // last tick.
    EXPECT_EQ(h.sleeps, 44 + 89 + 134);
    EXPECT_EQ(h.lines.back(), "Attempt 4 of 4: SUCCESS");
    EXPECT_EQ(
        h.lines.at(2),
        "Attempt 1 of 4: TRANSIENT FAILURE. Cooldown 45s before retry. Error: <API request failed (429): eBay request failed>");
    EXPECT_EQ(h.lines.at(3), "Cooldown started: 45s. Reason: eBay returned HTTP 429.");
    // The first tick shows the full 45 seconds and names the attempt to come, 2 of 4, not the one
    // that failed.
    EXPECT_EQ(h.events.at(1),
              (EbayAccountDataSyncProgress{EbayAccountDataSyncCooldown{45, 2, 4, "eBay returned HTTP 429."}}));
}

TEST(EbaySyncCoordinatorTest, TheFourthFailureAndANonTransientOneAreThrown)
{
    {
        AccountHarness h;
        h.attempts = {failing(failure(503)), failing(failure(503)), failing(failure(503)), failing(failure(503))};
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { h.sync(); }).statusCode(), 503);
        // The steps for a 503 are 20, 40 and 60 seconds. No cooldown follows the fourth failure,
        // since there is no attempt left to wait for.
        EXPECT_EQ(h.cooldownEvents(), 20 + 40 + 60);
        EXPECT_EQ(h.lines.back(), "Attempt 4 of 4: FAILED. Error: <API request failed (503): eBay request failed>");
    }
    {
        AccountHarness h;
        // A 400 will not get better by waiting, so the first failure is thrown on with its status
        // intact.
        h.attempts = {failing(failure(400))};
        EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { h.sync(); }).statusCode(), 400);
        EXPECT_EQ(h.cooldownEvents(), 0);
        EXPECT_EQ(h.lines.back(), "Attempt 1 of 4: FAILED. Error: <API request failed (400): eBay request failed>");
    }
}

TEST(EbaySyncCoordinatorTest, CooldownsByStatusAttemptAndRetryHint)
{
    struct Case {
        std::function<void()> raise;
        int attempt;
        int seconds;
        std::string reason;
    };
    const auto requestFailure = [](int status, std::string message = "x") {
        return [status, message] { throw failure(status, message); };
    };
    // A retry hint is taken as it is and not multiplied: 30s stays 30 at attempts 1 and 3. It is
    // capped at 300, so 900s gives 300, and a hint of 0 is ignored in favour of the usual 24 for a
    // 500 at attempt 2. Without a hint the wait grows with the attempt, as in 3 times 8 for a 408
    // and 3 times 20 for a 503.
    const std::vector<Case> cases = {
        {requestFailure(500, "eBay failed. Retry-After: 30s."), 1, 30, "eBay returned HTTP 500."},
        {requestFailure(500, "eBay failed. Retry-After: 30s."), 3, 30, "eBay returned HTTP 500."},
        {requestFailure(500, "Retry-After: 900s."), 2, 300, "eBay returned HTTP 500."},
        {requestFailure(500, "Retry-After: 0s."), 2, 24, "eBay returned HTTP 500."},
        {requestFailure(503, "Retry-After: 1s."), 3, 1, "eBay returned HTTP 503."},
        {requestFailure(408), 3, 24, "eBay returned HTTP 408."},
        {requestFailure(425), 1, 8, "eBay returned HTTP 425."},
        {requestFailure(502), 2, 24, "eBay returned HTTP 502."},
        {requestFailure(503), 3, 60, "eBay returned HTTP 503."},
        {requestFailure(-1), 2, 20, "Temporary eBay refresh failure."},
        {[] { throw HttpError(HttpErrorKind::networkConnectionLost, "lost"); }, 1, 10, "Network error (-1005)."},
    };
    for (const auto& c : cases) {
        // The errors are thrown and caught as std::exception because the functions take that base
        // type and must find the concrete error themselves.
        try {
            c.raise();
        } catch (const std::exception& error) {
            EXPECT_TRUE(Sync::isTransientAccountDataSyncError(error)) << error.what();
            EXPECT_EQ(Sync::cooldownSecondsForAccountDataSync(error, c.attempt), c.seconds) << error.what();
            EXPECT_EQ(Sync::accountDataSyncCooldownReason(error), c.reason) << error.what();
        }
    }
    // Not all errors without an HTTP status are worth a retry: a request failure of -1 is, but a
    // bad server response and an empty response are not.
    EXPECT_FALSE(Sync::isTransientAccountDataSyncError(failure(404)));
    EXPECT_FALSE(Sync::isTransientAccountDataSyncError(HttpError(HttpErrorKind::badServerResponse, "bad")));
    EXPECT_FALSE(Sync::isTransientAccountDataSyncError(OpenAIItemIdentifierError::emptyResponse()));
}

TEST(EbaySyncCoordinatorTest, AOneSecondHintReportsOneTickAndNeverSleeps)
{
    AccountHarness h;
    // A one-second cooldown has a single tick, which is also the last, so the loop ends without
    // sleeping.
    h.attempts = {failing(failure(429, "Retry-After: 1s.")), succeeding()};
    h.sync();
    EXPECT_EQ(h.cooldownEvents(), 1);
    EXPECT_EQ(h.sleeps, 0);
}

TEST(EbaySyncCoordinatorTest, CancellationDuringACooldownOrAfterAFetch)
{
    {
        AccountHarness h;
        h.attempts = {failing(failure(503)), succeeding()};
        int checks = 0;
        h.checkCancelled = [&] {
            // The fourth check falls inside the first cooldown, after two of its 20 ticks. The
            // wait is cut short and the second scripted attempt is never fetched.
            if (++checks == 4) throw CancellationError();
        };
        EXPECT_THROW(h.sync(), CancellationError);
        EXPECT_EQ(h.cooldownEvents(), 2);
        // Cancelling during a cooldown passes the exception on without writing the cancel line,
        // unlike the case below.
        EXPECT_EQ(std::count(h.lines.begin(), h.lines.end(), "Refresh canceled by user."), 0);
        EXPECT_EQ(h.fetches, 1);
    }
    {
        AccountHarness h;
        h.attempts = {succeeding()};
        int checks = 0;
        h.checkCancelled = [&] {
            // No attempt fails here, so this check belongs to the attempt itself and not to a
            // cooldown. The finished snapshot is dropped, and this time the cancel is logged.
            if (++checks == 2) throw CancellationError();
        };
        EXPECT_THROW(h.sync(), CancellationError);
        EXPECT_EQ(h.lines.back(), "Refresh canceled by user.");
    }
}

// ---------------------------------------------------------------------------
// Seller listings

EbaySellerActiveListing listing(std::string id, std::string title = "Item", std::optional<Date> end = std::nullopt)
{
    EbaySellerActiveListing row;
    row.listingID = std::move(id);
    row.title = std::move(title);
    row.currentPrice = "10.00";
    row.currency = "USD";
    row.endTime = end;
    return row;
}

// Full refreshes leave their mark in requestedPages and delta fetches in windows, so a test can
// tell which route was taken by looking at which of them is filled.
struct ListingsHarness {
    std::vector<Sync::ActiveSellerListingsPage> pages;
    std::vector<int> requestedPages;
    std::vector<std::pair<Date, Date>> windows;
    std::vector<EbaySellerActiveListing> delta;
    std::vector<EbaySellerListingsSyncProgress> events;
    std::vector<std::string> lines;
    std::function<void()> checkCancelled = [] {};

    EbaySellerListingsSnapshot sync(Date startedAt, std::optional<EbaySellerListingsSnapshot> previous,
                                    bool force = false)
    {
        Sync::Dependencies dependencies;
        dependencies.fetchActiveSellerListingsPage = [this](EbayEnvironment, const std::string& token, int page, Date,
                                                            const EbayRequestLogger&) {
            EXPECT_EQ(token, "user-token");
            requestedPages.push_back(page);
            // Pages count from 1 but the vector from 0. Asking for a page past the scripted ones
            // throws, which catches a loop that fails to stop.
            return pages.at(static_cast<std::size_t>(page - 1));
        };
        dependencies.fetchSellerEventListings = [this](EbayEnvironment, const std::string&, Date start, Date end, Date,
                                                       const EbayRequestLogger&) {
            windows.emplace_back(start, end);
            return delta;
        };
        Sync::SellerListingsSyncRequest request;
        request.startedAt = startedAt;
        request.previousSnapshot = std::move(previous);
        request.forceFullRefresh = force;
        request.ensureAuthorization = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
            EbayOAuthEnvironmentCredentials ready;
            ready.accessToken = "user-token";
            return ready;
        };
        request.checkCancelled = [this] { checkCancelled(); };
        request.progress = [this](const EbaySellerListingsSyncProgress& event) { events.push_back(event); };
        request.logger = [this](const std::string& line) { lines.push_back(line); };
        return Sync::syncSellerListings(request, dependencies);
    }
};

// The two arguments steer different things: the time of the last full refresh decides between full
// and delta, and the cursor decides where a delta window starts. The fixed syncedAt of 09:00 is
// what remains when there is no cursor.
EbaySellerListingsSnapshot previousListings(std::optional<Date> fullRefresh, std::optional<Date> cursor)
{
    auto snapshot = EbaySellerListingsSnapshot::empty(EbayEnvironment::production);
    snapshot.syncedAt = at("2026-05-01T09:00:00Z");
    snapshot.lastActiveFullRefreshAt = fullRefresh;
    snapshot.activeListingsCursor = cursor;
    snapshot.activeListings = {listing("1", "Kept")};
    return snapshot;
}

TEST(EbaySyncCoordinatorTest, AFullRefreshFollowsThePageCount)
{
    ListingsHarness h;
    // A page holds its rows, the total page count if known, and whether more items follow.
    h.pages = {{{listing("1")}, 3, true}, {{listing("2")}, 3, true}, {{listing("3")}, 3, false}};
    const auto snapshot = h.sync(at("2026-05-01T10:00:00Z"), std::nullopt);
    EXPECT_EQ(h.requestedPages, (std::vector<int>{1, 2, 3}));
    // The first event says 1 of 1 because the total is unknown until the first page has arrived.
    // From the second page on it is 3.
    EXPECT_EQ(h.events, (std::vector<EbaySellerListingsSyncProgress>{EbaySellerListingsFullRefreshPage{1, 1},
                                                                     EbaySellerListingsFullRefreshPage{2, 3},
                                                                     EbaySellerListingsFullRefreshPage{3, 3}}));
    EXPECT_EQ(snapshot.activeListings.size(), 3u);
    EXPECT_EQ(snapshot.activeListingsStatusMessage, "Active listings fully reconciled across 3 pages.");
    // After a full refresh the cursor is the start time itself, not the time at which the last
    // page came in. Changes made while the pages were being read thus fall into the next delta.
    EXPECT_EQ(snapshot.activeListingsCursor, at("2026-05-01T10:00:00Z"));
    EXPECT_EQ(h.lines.back(), "Active listings full refresh collected 3 records.");
}

TEST(EbaySyncCoordinatorTest, MoreItemsWithoutAPageCountFetchesTheNextPageUntilAnEmptyOne)
{
    ListingsHarness h;
    // Without a page count the flag for more items keeps the loop going. The third page still
    // claims more but has no rows, and that ends the loop.
    h.pages = {{{listing("1")}, std::nullopt, true}, {{listing("2")}, std::nullopt, true}, {{}, std::nullopt, true}};
    const auto snapshot = h.sync(at("2026-05-01T10:00:00Z"), std::nullopt);
    EXPECT_EQ(h.requestedPages, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(snapshot.activeListings.size(), 2u);

    ListingsHarness single;
    single.pages = {{{listing("1")}, std::nullopt, false}};
    single.sync(at("2026-05-01T10:00:00Z"), std::nullopt);
    EXPECT_EQ(single.requestedPages, std::vector<int>{1});
}

TEST(EbaySyncCoordinatorTest, AFullRefreshThatNeverEndsFailsAtThePageLimit)
{
    ListingsHarness h;
    // The pages always have a row and promise more, so neither of the usual endings applies.
    // Exactly the maximum number of pages is fetched, and then the sync throws instead of
    // returning a partial list as if it were complete.
    h.pages.assign(Sync::maximumFullRefreshPages, {{listing("x")}, std::nullopt, true});
    EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] {
                  h.sync(at("2026-05-01T10:00:00Z"), std::nullopt);
              }).statusCode(),
              -1);
    EXPECT_EQ(h.requestedPages.size(), static_cast<std::size_t>(Sync::maximumFullRefreshPages));
}

TEST(EbaySyncCoordinatorTest, FullOrDeltaByAgeAndForce)
{
    const Date now = at("2026-05-01T16:00:00Z");
    struct Case {
        std::optional<EbaySellerListingsSnapshot> previous;
        bool force;
        bool full;
    };
    // The limit is six hours, 21600 seconds: one second less still allows a delta, the exact value
    // forces a full refresh. A last refresh in the future counts as recent, an unknown one as
    // overdue, and force overrides even an age of zero.
    const std::vector<Case> cases = {
        {std::nullopt, false, true},
        {previousListings(now - std::chrono::seconds(21599), std::nullopt), false, false},
        {previousListings(now - std::chrono::seconds(21600), std::nullopt), false, true},
        {previousListings(std::nullopt, std::nullopt), false, true},
        {previousListings(now + std::chrono::hours(48), std::nullopt), false, false},
        {previousListings(now, std::nullopt), true, true},
    };
    for (const auto& c : cases) {
        ListingsHarness h;
        // One empty page with a count of 1 is enough for a full refresh, so the loop requests
        // exactly one page or none.
        h.pages = {{{}, 1, false}};
        h.sync(now, c.previous, c.force);
        EXPECT_EQ(h.requestedPages.size(), c.full ? 1u : 0u);
        EXPECT_EQ(h.windows.size(), c.full ? 0u : 1u);
    }
}

TEST(EbaySyncCoordinatorTest, DeltaWindowsOverlapAndLag)
{
    struct Case {
        const char* cursor;
        const char* startedAt;
        const char* start;
        const char* end;
    };
    // Both ends lie two minutes back: the start is the cursor less 120 seconds, the end is the
    // start time less 120 seconds. The end must also be at least one second after the start. In
    // the third row the sync begins at 09:00, which would put the end at 08:58, before the start
    // of 09:58, so 09:58:01 is used.
    const std::vector<Case> cases = {
        {"2026-05-01T10:00:00Z", "2026-05-01T10:30:00Z", "2026-05-01T09:58:00Z", "2026-05-01T10:28:00Z"},
        {"2026-05-01T10:00:00Z", "2026-05-01T10:00:01Z", "2026-05-01T09:58:00Z", "2026-05-01T09:58:01Z"},
        {"2026-05-01T10:00:00Z", "2026-05-01T09:00:00Z", "2026-05-01T09:58:00Z", "2026-05-01T09:58:01Z"},
        {"2026-05-01T10:00:00Z", "2026-05-01T10:00:30Z", "2026-05-01T09:58:00Z", "2026-05-01T09:58:30Z"},
    };
    for (const auto& c : cases) {
        ListingsHarness h;
        const Date startedAt = at(c.startedAt);
        // Passing startedAt as the last full refresh makes its age zero, which guarantees the
        // delta route whatever the row's times are.
        const auto snapshot = h.sync(startedAt, previousListings(startedAt, at(c.cursor)));
        ASSERT_EQ(h.windows.size(), 1u);
        EXPECT_EQ(h.windows[0], std::make_pair(at(c.start), at(c.end))) << c.cursor << " " << c.startedAt;
        // The cursor moves to the end of the window, not to the start time. The next window then
        // begins two minutes before that, so consecutive windows overlap and no gap opens between
        // them.
        EXPECT_EQ(snapshot.activeListingsCursor, at(c.end));
        EXPECT_EQ(snapshot.activeListingsStatusMessage, "No active listing changes returned by eBay seller events.");
        // An empty delta means no changes, so the cached row must survive.
        EXPECT_EQ(snapshot.activeListings.size(), 1u);
    }
    ListingsHarness h;
    h.delta = {listing("2", "New")};
    const auto snapshot = h.sync(at("2026-05-01T10:30:00Z"),
                                 previousListings(at("2026-05-01T10:00:00Z"), std::nullopt));
    // The 08:58 is syncedAt, 09:00, less two minutes. The last full refresh at 10:00 is not used
    // as the start.
    EXPECT_EQ(h.windows[0].first, at("2026-05-01T08:58:00Z")); // no cursor: the previous sync time
    EXPECT_EQ(snapshot.activeListingsStatusMessage, "Applied 1 active listing delta record.");
    EXPECT_EQ(h.lines, (std::vector<std::string>{
                           "Fetching active listing delta from 2026-05-01T08:58:00Z to 2026-05-01T10:28:00Z.",
                           "Active listing delta returned 1 records."}));
}

TEST(EbaySyncCoordinatorTest, DeduplicationKeepsTheLastOfEachTrimmedIdAndSortsByEndThenTitle)
{
    // Six rows become four. The blank id is dropped, and " A " trims to A and replaces the first
    // A. D ends first; B and C end together, so the title puts Apple before zebra. The remaining A
    // has no end time and goes last.
    const auto sorted = Sync::deduplicatedActiveSellerListings(
        {listing("A", "first A"), listing(" ", "blank"), listing("B", "zebra", at("2026-06-01T00:00:00Z")),
         listing(" A ", "second A"), listing("C", "Apple", at("2026-06-01T00:00:00Z")),
         listing("D", "early", at("2026-05-01T00:00:00Z"))});
    std::vector<std::string> titles;
    for (const auto& row : sorted) titles.push_back(row.title);
    EXPECT_EQ(titles, (std::vector<std::string>{"early", "Apple", "zebra", "second A"}));
}

TEST(EbaySyncCoordinatorTest, CancellingAfterTheLastPageStopsBeforeTheMerge)
{
    ListingsHarness h;
    h.pages = {{{listing("1")}, 1, false}};
    int checks = 0;
    h.checkCancelled = [&] {
        // The third check comes after the page loop has logged its total, as the last line shows.
        // Throwing there means that no snapshot is returned, although all pages were fetched.
        if (++checks == 3) throw CancellationError();
    };
    EXPECT_THROW(h.sync(at("2026-05-01T10:00:00Z"), std::nullopt), CancellationError);
    EXPECT_EQ(h.lines.back(), "Active listings full refresh collected 1 records.");
}

} // namespace
} // namespace quendral
