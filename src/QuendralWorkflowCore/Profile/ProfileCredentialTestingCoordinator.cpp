#include "QuendralWorkflowCore/Profile/ProfileCredentialTestingCoordinator.h"

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/ErrorDescription.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"
#include "QuendralWorkflowCore/Profile/ProfileSheetStateCoordinator.h"

namespace quendral::ProfileCredentialTestingCoordinator {

namespace {

std::string_view missingAPIKeyMessage(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::openAI: return "Enter an OpenAI API key first.";
    case LLMProvider::google: return "Enter a Google API key first.";
    case LLMProvider::anthropic: return "Enter an Anthropic API key first.";
    case LLMProvider::moonshot: return "Enter a Moonshot API key first.";
    }
    return "Enter an OpenAI API key first.";
}

} // namespace

ProfileKeyTestOutcome performAIKeyTest(LLMProvider provider, std::string_view key, const RunAIKeyTest& runTest)
{
    const std::string trimmedKey = text::trimmed(key);
    if (trimmedKey.empty()) return ProfileKeyTestOutcome::failure(std::string(missingAPIKeyMessage(provider)));
    try {
        (void)runTest(trimmedKey);
        return ProfileKeyTestOutcome::success();
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        return ProfileKeyTestOutcome::failure(
            ServiceFailureWording::sellerSentence(ServiceFailureWording::aiProvider(provider), error),
            errorReason(std::current_exception()));
    }
}

ProfileEbayCredentialTestResult performEbayCredentialTest(const EbayCredentialTestRequest& request)
{
    if (!hasEbayCredentialsForTest(request.credentials)) {
        return {
            ProfileKeyTestOutcome::failure("Complete OAuth authorization first, or enter Client ID + Client Secret."),
            std::nullopt};
    }
    try {
        (void)request.runTest(request.environment, request.credentials);
    } catch (const std::exception& error) {
        rethrowIfCancelled();
        return {ProfileKeyTestOutcome::failure(request.profileTestMessage
                                                   ? request.profileTestMessage(error, request.environment)
                                                   : errorReason(std::current_exception()),
                                               errorReason(std::current_exception())),
                std::nullopt};
    }
    // Handing back the stored credentials would throw away edits the seller
    // has not saved yet; with edits the sheet keeps what it shows.
    const bool hasUnsavedEdits = request.credentials.normalized() != request.storedCredentials.normalized();
    if (hasUnsavedEdits) return {ProfileKeyTestOutcome::success(), std::nullopt};
    return {ProfileKeyTestOutcome::success(), request.storedCredentials};
}

bool hasConfiguredProvider(LLMProvider provider, std::string_view openAIAPIKey,
                           const std::vector<UserAPIKey>& additionalKeys)
{
    if (provider == LLMProvider::openAI) return !text::isBlank(openAIAPIKey);
    return !text::isBlank(
        ProfileSheetStateCoordinator::additionalAPIKeyValue(apiKeyDisplayName(provider), additionalKeys));
}

bool hasRunnableEbayOAuthCredentials(const EbayOAuthEnvironmentCredentials& credentials)
{
    const auto normalized = credentials.normalized();
    return !normalized.clientID.empty() && !normalized.clientSecret.empty() && !normalized.ruName.empty() &&
           (!normalized.accessToken.empty() || !normalized.refreshToken.empty());
}

bool hasEbayCredentialsForTest(const EbayOAuthEnvironmentCredentials& credentials)
{
    const auto normalized = credentials.normalized();
    return !normalized.accessToken.empty() || (!normalized.clientID.empty() && !normalized.clientSecret.empty());
}

} // namespace quendral::ProfileCredentialTestingCoordinator
