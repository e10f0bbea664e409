#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialTestingCoordinator.h"

#include <exception>
#include <optional>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"

namespace quendral::EbayCredentialTestingCoordinator {
namespace {

using Outcome = EbayCredentialTestResult::Outcome;

/// What an eBay step's failure leaves of the test: nothing when it must be
/// thrown, else the inconclusive result worded by `transientText` or
/// `unreadableText`.
std::optional<EbayCredentialTestResult> inconclusiveStep(const std::exception& error, const Dependencies& dependencies,
                                                         const std::string& transientText,
                                                         const std::string& unreadableText)
{
    // Some transports word a stopped request as a failure without an answer.
    dependencies.cancellation.throwIfCancelled();
    if (!dynamic_cast<const OpenAIItemIdentifierError*>(&error)) return std::nullopt;
    if (EbayRequestRuntimeCoordinator::isResponseDecodeFailure(error))
        return EbayCredentialTestResult{Outcome::inconclusive, unreadableText};
    if (EbayRequestRuntimeCoordinator::isTransientRequestFailure(error))
        return EbayCredentialTestResult{Outcome::inconclusive, transientText};
    return std::nullopt;
}

} // namespace

EbayCredentialTestResult testCredentials(EbayEnvironment environment,
                                         const EbayOAuthEnvironmentCredentials& credentials,
                                         const Dependencies& dependencies)
{
    const std::string name(displayName(environment));
    const bool hasUserOAuthData = !text::isBlank(credentials.accessToken) || !text::isBlank(credentials.refreshToken);

    const std::string applicationToken = dependencies.resolveApplicationAccessToken(environment, credentials);
    try {
        dependencies.probeBrowseCredentials(environment, applicationToken);
    } catch (const std::exception& error) {
        if (auto result = inconclusiveStep(
                error, dependencies,
                "eBay issued an application token, but the Browse API returned a transient " + name + " error.",
                "eBay issued an application token, but the " + name + " Browse API answer could not be read.")) {
            return *result;
        }
        throw;
    }
    std::vector<std::string> lines = {"Browse API app access succeeded."};
    if (!hasUserOAuthData) return {Outcome::passed, text::join(lines, " ")};

    const std::string userToken = dependencies.resolveUserAccessToken(environment, credentials);
    EbayIdentityUserResponse identity;
    try {
        identity = dependencies.fetchIdentityUser(environment, userToken);
    } catch (const std::exception& error) {
        // Neither an outage nor an unreadable answer proves the sign-in.
        if (auto result = inconclusiveStep(
                error, dependencies,
                "OAuth token was issued, but eBay identity returned a transient " + name +
                    " error. The sign-in could not be confirmed; test again later.",
                "OAuth token was issued, but the " + name +
                    " eBay identity answer could not be read. The sign-in could not be confirmed.")) {
            return *result;
        }
        throw;
    }
    const std::string username = text::trimmed(identity.username.value_or(""));
    lines.push_back(username.empty() ? "OAuth identity access succeeded."
                                     : "OAuth works for eBay user " + username + ".");
    return {Outcome::passed, text::join(lines, " ")};
}

} // namespace quendral::EbayCredentialTestingCoordinator
