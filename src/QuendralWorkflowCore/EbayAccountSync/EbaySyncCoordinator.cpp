/*
 * Refreshes a seller's account data and active listings through functions supplied by the caller,
 * and returns snapshots without storing them. Both entry points first obtain authorization and
 * then check for cancellation. Account data is fetched in a bounded retry loop whose error
 * classification, cooldown and reason come from the public helpers below it. Listings are fetched
 * once, either page by page in full or as a window of recent changes, depending on the age of the
 * last full refresh, and then merged with the previous snapshot. No state is kept between calls,
 * so the caller must pass the last snapshot back in.
 */
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"

#include <algorithm>
#include <map>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/CountedWords.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/HttpRetry/RetryAfterHeader.h"
#include "QuendralWorkflowCore/HttpRetry/TransientNetworkFailure.h"

namespace quendral::EbaySyncCoordinator {
namespace {

// Upper bound for a wait the server asks for; waits computed from the status have a lower bound of
// their own, 180.
constexpr int retryHintCapSeconds = 300;

// Gives the error back only when it is a failed request, the one kind whose status code and
// message the helpers below read. The pointer refers into error and must not outlive it.
const OpenAIItemIdentifierError* syncRequestFailure(const std::exception& error)
{
    const auto* failure = dynamic_cast<const OpenAIItemIdentifierError*>(&error);
    if (!failure || failure->kind() != OpenAIItemIdentifierError::Kind::requestFailed) return nullptr;
    return failure;
}

// Null both for errors of another type and for network errors that a repeat is not expected to
// cure.
const HttpError* transientNetworkError(const std::exception& error)
{
    const auto* network = dynamic_cast<const HttpError*>(&error);
    return network && isTransientNetworkFailure(network->kind()) ? network : nullptr;
}

std::string attemptLine(int attempt, std::string_view rest)
{
    return "Attempt " + std::to_string(attempt) + " of " + std::to_string(maximumAccountDataAttempts) + ": " +
           std::string(rest);
}

void logSyncLine(const EbayRequestLogger& logger, const std::string& line)
{
    if (logger) logger(line);
}

void checkSyncCancelled(const std::function<void()>& checkCancelled)
{
    // The callback returns nothing, so it can stop the sync only by throwing.
    if (checkCancelled) checkCancelled();
}

template <class Event, class Progress>
void reportSyncProgress(const Progress& progress, Event event)
{
    if (progress) progress(std::move(event));
}

// Collects the pages from 1 upwards and merges only once the last has arrived. An error or
// cancellation on the way discards what was collected, so a partial list never passes for the
// complete one.
EbaySellerListingsSnapshot fullActiveListingRefresh(const SellerListingsSyncRequest& request,
                                                    const std::string& accessToken, const Dependencies& dependencies)
{
    std::vector<EbaySellerActiveListing> collected;
    int pageNumber = 1;
    int knownPageCount = 1;
    checkSyncCancelled(request.checkCancelled);
    reportSyncProgress(request.progress, EbaySellerListingsFullRefreshPage{1, 1});
    logSyncLine(request.logger, "Fetching active listings page 1.");
    while (true) {
        auto page = dependencies.fetchActiveSellerListingsPage(request.environment, accessToken, pageNumber,
                                                               request.startedAt, request.logger);
        const bool pageWasEmpty = page.items.empty();
        collected.insert(collected.end(), std::make_move_iterator(page.items.begin()),
                         std::make_move_iterator(page.items.end()));
        const int nextPage = pageNumber + 1;
        // The count may grow but never shrink: if page 1 reports 3 pages and page 2 reports 2,
        // page 3 is still fetched. Without a total, the current page counts as the last unless
        // hasMoreItems raises the count by one.
        int pageCount = std::max(knownPageCount, page.totalPages.value_or(pageNumber));
        // eBay may leave out the page count and only say that more remain.
        if (!page.totalPages && page.hasMoreItems) pageCount = std::max(pageCount, nextPage);
        // An empty page ends the walk even when the count promises more, so a wrong total does not
        // cause a run of useless requests.
        if (pageWasEmpty || pageCount < nextPage) {
            knownPageCount = std::max(knownPageCount, pageNumber);
            break;
        }
        // Checked before the next request. It throws instead of stopping with what it has, because
        // a cut-off list merged as a full one would misstate which listings are active.
        if (nextPage > maximumFullRefreshPages) {
            throw OpenAIItemIdentifierError::requestFailed(-1, "eBay still reported more active listings after " +
                                                                   std::to_string(maximumFullRefreshPages) +
                                                                   " pages; the cached listings were left unchanged.");
        }
        knownPageCount = pageCount;
        pageNumber = nextPage;
        checkSyncCancelled(request.checkCancelled);
        reportSyncProgress(request.progress, EbaySellerListingsFullRefreshPage{pageNumber, knownPageCount});
        logSyncLine(request.logger, "Fetching active listings page " + std::to_string(pageNumber) + ".");
    }
    // Listings can shift between pages while they are being read, so the same id may have been
    // collected twice.
    auto listings = deduplicatedActiveSellerListings(collected);
    logSyncLine(request.logger,
                "Active listings full refresh collected " + std::to_string(listings.size()) + " records.");
    const std::string status = "Active listings fully reconciled across " +
                               text::counted(std::size_t(std::max(knownPageCount, 1)), "page", "pages") + ".";
    // Last chance to cancel before the merge; the fetch above may have taken long.
    checkSyncCancelled(request.checkCancelled);
    return EbaySellerListingsMerger::merge(request.previousSnapshot, request.environment, request.startedAt, listings,
                                           EbayActiveListingsRefreshMode::full, request.startedAt, status);
}

// Reached only with a previous snapshot that records a full refresh and is not yet due for another
// one.
EbaySellerListingsSnapshot deltaActiveListingRefresh(const SellerListingsSyncRequest& request,
                                                     const std::string& accessToken, const Dependencies& dependencies)
{
    const auto& previous = request.previousSnapshot;
    // A snapshot without a cursor falls back on its sync time as the point up to which changes are
    // known.
    const Date cursor = previous ? previous->activeListingsCursor.value_or(previous->syncedAt) : request.startedAt;
    // Starts before the cursor, so changes that eBay records late are still picked up; events in
    // the overlap can therefore arrive a second time.
    const Date windowStart = cursor - std::chrono::seconds(deltaOverlapSeconds);
    // Normally ends a little before startedAt. The first bound keeps the window at its minimal
    // length when the cursor is close to startedAt or past it.
    const Date windowEnd = std::max(windowStart + std::chrono::seconds(minimalDeltaWindowSeconds),
                                    request.startedAt - std::chrono::seconds(deltaLagSeconds));
    reportSyncProgress(request.progress, EbaySellerListingsDeltaWindow{windowStart, windowEnd});
    logSyncLine(request.logger, "Fetching active listing delta from " + date::iso8601(windowStart) + " to " +
                                    date::iso8601(windowEnd) + ".");
    auto records = dependencies.fetchSellerEventListings(request.environment, accessToken, windowStart, windowEnd,
                                                         request.startedAt, request.logger);
    logSyncLine(request.logger, "Active listing delta returned " + std::to_string(records.size()) + " records.");
    const std::string status = records.empty() ? "No active listing changes returned by eBay seller events."
                                               : "Applied " +
                                                     text::counted(records.size(), "active listing delta record",
                                                                   "active listing delta records") +
                                                     ".";
    checkSyncCancelled(request.checkCancelled);
    // Passes windowEnd where the full refresh passes startedAt: a delta knows nothing of changes
    // after the end of its window.
    return EbaySellerListingsMerger::merge(previous, request.environment, request.startedAt, records,
                                           EbayActiveListingsRefreshMode::delta, windowEnd, status);
}

} // namespace

EbayAccountDataSnapshot syncAccountData(const AccountDataSyncRequest& request, const Dependencies& dependencies)
{
    // Done once, outside the retry loop: a failed authorization is thrown without a retry, and all
    // attempts use the same credentials.
    const auto credentials = request.ensureAuthorization(request.environment, request.credentials);
    checkSyncCancelled(request.checkCancelled);
    const EbayRequestLogger requestLogger = [logger = request.logger](const std::string& line) {
        if (logger) logger(line);
    };
    int attempt = 1;
    reportSyncProgress(request.progress, EbayAccountDataSyncAttemptStarted{attempt, maximumAccountDataAttempts});
    logSyncLine(request.logger, attemptLine(attempt, "START"));
    while (true) {
        try {
            auto snapshot = dependencies.fetchAccountDataSnapshot(
                request.environment, credentials, request.marketplaceID, request.previousSnapshot, requestLogger);
            // A cancellation during the fetch wins over its result, and being thrown inside the
            // try block it is logged by the handler below.
            checkSyncCancelled(request.checkCancelled);
            logSyncLine(request.logger, attemptLine(attempt, "SUCCESS"));
            return snapshot;
        } catch (const CancellationError&) {
            // This handler stands before the general one, so a cancelled fetch is neither logged
            // as a failure nor retried.
            logSyncLine(request.logger, "Refresh canceled by user.");
            throw CancellationError();
        } catch (const std::exception& error) {
            const std::string description = error.what();
            // Only the log text is sanitized; the error thrown to the caller keeps its original
            // message.
            const std::string message = request.sanitizeLogMessage ? request.sanitizeLogMessage(description)
                                                                   : description;
            // The last attempt fails for good even on a transient error, so no cooldown is spent
            // without a retry to follow. The bare throw keeps the error's own type.
            if (!isTransientAccountDataSyncError(error) || attempt == maximumAccountDataAttempts) {
                logSyncLine(request.logger, attemptLine(attempt, "FAILED. Error: " + message));
                throw;
            }
            const int cooldown = std::clamp(cooldownSecondsForAccountDataSync(error, attempt), 1, retryHintCapSeconds);
            const std::string reason = accountDataSyncCooldownReason(error);
            logSyncLine(request.logger, attemptLine(attempt, "TRANSIENT FAILURE. Cooldown " + std::to_string(cooldown) +
                                                                 "s before retry. Error: " + message));
            logSyncLine(request.logger, "Cooldown started: " + std::to_string(cooldown) + "s. Reason: " + reason);
            // Counts down in steps of one second rather than one long sleep, so the progress
            // display stays current and a cancellation is noticed during a long cooldown.
            for (int remaining = cooldown; remaining >= 1; --remaining) {
                checkSyncCancelled(request.checkCancelled);
                reportSyncProgress(request.progress, EbayAccountDataSyncCooldown{remaining, attempt + 1,
                                                                                 maximumAccountDataAttempts, reason});
                if (remaining > 1) dependencies.sleep(std::chrono::seconds(1));
            }
            checkSyncCancelled(request.checkCancelled);
            ++attempt;
            reportSyncProgress(request.progress,
                               EbayAccountDataSyncAttemptStarted{attempt, maximumAccountDataAttempts});
            logSyncLine(request.logger, attemptLine(attempt, "START"));
        }
    }
}

EbaySellerListingsSnapshot syncSellerListings(const SellerListingsSyncRequest& request,
                                              const Dependencies& dependencies)
{
    const auto credentials = request.ensureAuthorization(request.environment, request.credentials);
    checkSyncCancelled(request.checkCancelled);
    // The caller's wish for a full refresh overrides the age check.
    if (request.forceFullRefresh ||
        shouldPerformFullActiveListingRefresh(request.previousSnapshot, request.startedAt)) {
        return fullActiveListingRefresh(request, credentials.accessToken, dependencies);
    }
    return deltaActiveListingRefresh(request, credentials.accessToken, dependencies);
}

bool isTransientAccountDataSyncError(const std::exception& error)
{
    if (const auto* failure = syncRequestFailure(error)) {
        const int status = failure->statusCode();
        // Negative codes mark failures without an HTTP answer, like the -1 used in this namespace,
        // and are worth another try.
        if (status < 0) return true;
        for (const int transient : {408, 425, 429, 500, 502, 503, 504}) {
            if (status == transient) return true;
        }
        // Other statuses, such as 400, 401 or 404, would only repeat themselves, so they end the
        // sync at the first attempt.
        return false;
    }
    return transientNetworkError(error) != nullptr;
}

std::optional<int> retryAfterSeconds(const std::exception& error)
{
    const auto* failure = syncRequestFailure(error);
    if (!failure) return std::nullopt;
    // The wait is read from the error's message text, so whoever builds that message must keep the
    // server's hint in it.
    return RetryAfterHeader::secondsFromMessage(failure->message(), retryHintCapSeconds);
}

std::optional<int> accountDataSyncStatusCode(const std::exception& error)
{
    if (const auto* failure = syncRequestFailure(error)) return failure->statusCode();
    return std::nullopt;
}

// A hint from the server decides alone. Otherwise the base for the status grows with the attempt:
// a 503 waits 20 seconds after attempt 1 and 40 after attempt 2.
int cooldownSecondsForAccountDataSync(const std::exception& error, int attempt)
{
    // Not multiplied by the attempt, and raised to at least 1, so a hint of 0 still makes a pause.
    if (const auto hint = retryAfterSeconds(error)) return std::clamp(*hint, 1, retryHintCapSeconds);
    int base = 10;
    // Errors without a status, and negative codes, match no case and keep the base of 10.
    switch (accountDataSyncStatusCode(error).value_or(0)) {
    case 408:
    case 425: base = 8; break;
    case 429: base = 45; break;
    case 500:
    case 502:
    case 504: base = 12; break;
    case 503: base = 20; break;
    default: break;
    }
    // The cap takes effect with 429, for example: 45 times 3 is 135, but 45 times 5 is 225 and
    // becomes 180.
    return std::clamp(base * std::max(attempt, 1), 5, 180);
}

std::string accountDataSyncCooldownReason(const std::exception& error)
{
    // A negative code is no HTTP status, so it is not shown and falls through to the general
    // sentence.
    if (const auto status = accountDataSyncStatusCode(error); status && *status >= 0) {
        return "eBay returned HTTP " + std::to_string(*status) + ".";
    }
    if (const auto* network = dynamic_cast<const HttpError*>(&error)) {
        return "Network error (" + std::to_string(network->code()) + ").";
    }
    return "Temporary eBay refresh failure.";
}

// True when the last full refresh is unknown or has reached the age limit; exactly the limit
// already counts. Delta refreshes do not enter into it, however recent they are.
bool shouldPerformFullActiveListingRefresh(const std::optional<EbaySellerListingsSnapshot>& snapshot, Date asOf)
{
    if (!snapshot || !snapshot->lastActiveFullRefreshAt) return true;
    return asOf - *snapshot->lastActiveFullRefreshAt >= std::chrono::seconds(fullActiveListingRefreshAgeSeconds);
}

// Keeps one listing per trimmed id and sorts by end time, then by title. Listings with a blank id
// are dropped, since they could not be told apart.
std::vector<EbaySellerActiveListing> deduplicatedActiveSellerListings(
    const std::vector<EbaySellerActiveListing>& listings)
{
    std::vector<EbaySellerActiveListing> survivors;
    std::map<std::string, std::size_t> positionByKey;
    for (const auto& listing : listings) {
        // Trimmed but case-sensitive: " 12 " and "12" are one listing, "a1" and "A1" are two.
        std::string key = text::trimmed(listing.listingID);
        if (key.empty()) continue;
        if (const auto found = positionByKey.find(key); found != positionByKey.end()) {
            // The later copy replaces the earlier one in the same slot, so the positions held in
            // the map stay valid.
            survivors[found->second] = listing;
        } else {
            positionByKey.emplace(std::move(key), survivors.size());
            survivors.push_back(listing);
        }
    }
    // Titles are collated once each; their rank settles ties of the end time.
    std::vector<std::string> titles;
    titles.reserve(survivors.size());
    for (const auto& listing : survivors) titles.push_back(listing.title);
    std::vector<std::size_t> titleRank(survivors.size());
    const auto order = text::localizedCaseInsensitiveOrder(titles);
    // Turns the sorted order round into a rank per listing: order {2, 0, 1} gives listing 2 rank
    // 0, listing 0 rank 1 and listing 1 rank 2.
    for (std::size_t rank = 0; rank < order.size(); ++rank) titleRank[order[rank]] = rank;
    std::vector<std::size_t> indices(survivors.size());
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = i;
    // Sorting indices avoids moving whole listings about. Ranks are unique, so no two entries
    // compare equal and the result is the same on every run.
    std::sort(indices.begin(), indices.end(), [&](std::size_t a, std::size_t b) {
        const auto& endA = survivors[a].endTime;
        const auto& endB = survivors[b].endTime;
        // Listings without an end time go last. If both lack one, the two are equal here and the
        // title rank decides.
        if (endA != endB) {
            if (!endA) return false;
            if (!endB) return true;
            return *endA < *endB;
        }
        return titleRank[a] < titleRank[b];
    });
    std::vector<EbaySellerActiveListing> sorted;
    sorted.reserve(survivors.size());
    // Each index occurs once, so no listing is read again after it has been moved out, and the
    // comparisons are finished by now.
    for (const auto index : indices) sorted.push_back(std::move(survivors[index]));
    return sorted;
}

} // namespace quendral::EbaySyncCoordinator
