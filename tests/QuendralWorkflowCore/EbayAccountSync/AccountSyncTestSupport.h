/*
 * Lets a test run the account refresh without a network, a real clock or real credentials. The
 * test queues outcomes by path, builds the dependencies over that script and runs the fetch, then
 * reads the recorded requests from the same object. The script is held by shared_ptr, so test and
 * dependencies see one state for as long as either needs it.
 */
#pragma once
// Scripted eBay answers for the account refresh steps: each address path
// answers its queued bodies or failures in order, and every request sent is
// kept for the test to look at.

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbayAccountSnapshotCoordinator.h"

namespace quendral::account_sync_test {

inline const Url apiOrigin = *Url::parse("https://api.ebay.test");

struct ScriptedRequests {
    // Holds a body to return or an error to throw. The error is looked at first, so the body is
    // ignored when one is set.
    struct Outcome {
        std::string body;
        std::optional<OpenAIItemIdentifierError> error;
    };
    // Keys must be spelled as percentEncodedPath() gives them, or the request finds an empty
    // queue.
    std::map<std::string, std::deque<Outcome>> byPath;
    std::vector<HttpRequest> sent;
    // Filled in step with `sent`: the entry at an index is the prefix passed with the request at
    // that index.
    std::vector<std::string> errorPrefixes;

    void answer(const std::string& path, std::string body) { byPath[path].push_back({std::move(body), {}}); }
    void fail(const std::string& path, int status, std::string message)
    {
        byPath[path].push_back({{}, OpenAIItemIdentifierError::requestFailed(status, std::move(message))});
    }
    std::vector<std::string> sentPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& request : sent) paths.push_back(Url::parse(request.url)->percentEncodedPath());
        return paths;
    }
    std::vector<std::string> sentURLs() const
    {
        std::vector<std::string> urls;
        for (const auto& request : sent) urls.push_back(request.url);
        return urls;
    }
};

/// Dependencies over the scripted answers: the user token "user-token", the opt-in given.
inline EbayAccountSnapshotCoordinator::Dependencies scriptedDependencies(
    const std::shared_ptr<ScriptedRequests>& script, bool optedIn = true)
{
    EbayAccountSnapshotCoordinator::Dependencies dependencies;
    dependencies.resolveUserAccessToken = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
        return std::string("user-token");
    };
    dependencies.performRequest = [script](const HttpRequest& request, const std::string& prefix,
                                           const EbayRequestLogger&) {
        // Recorded before the outcome is looked up, so a request that ends in an error is still
        // listed.
        script->sent.push_back(request);
        script->errorPrefixes.push_back(prefix);
        // operator[] adds an empty queue for an unknown path, so an unplanned request and one
        // request too many both end in the 404 below.
        auto& queue = script->byPath[Url::parse(request.url)->percentEncodedPath()];
        if (queue.empty()) throw OpenAIItemIdentifierError::requestFailed(404, prefix + ": not scripted");
        // Taken off the queue before any throw, so a failure is used up and a repeated request
        // gets the next outcome.
        auto outcome = queue.front();
        queue.pop_front();
        if (outcome.error) throw *outcome.error;
        return std::vector<std::uint8_t>(outcome.body.begin(), outcome.body.end());
    };
    dependencies.fetchSellerProfileOptIn = [optedIn](EbayEnvironment, const std::string&, const std::string&,
                                                     const EbayRequestLogger&) { return optedIn; };
    // A fixed time lets tests compare the sync time exactly.
    dependencies.now = [] { return *date::parseIso8601("2026-05-01T12:00:00Z"); };
    dependencies.addresses = EbayServiceAddresses::allAt(apiOrigin);
    return dependencies;
}

inline const std::string fulfillmentPath = "/sell/account/v1/fulfillment_policy";
inline const std::string paymentPath = "/sell/account/v1/payment_policy";
inline const std::string returnPath = "/sell/account/v1/return_policy";
inline const std::string storeCategoriesPath = "/sell/stores/v1/store/categories";
inline const std::string locationsPath = "/sell/inventory/v1/location";
inline const std::string identityPath = "/commerce/identity/v1/user";

} // namespace quendral::account_sync_test
