/*
 * Builds the set of key tests that the validation coordinator runs, one closure per provider plus
 * the wait between attempts. The closures share one immutable record with the address lookup, the
 * HTTP client and a copy of the cancellation token, so they stay usable after the services they
 * were made from are gone. Addresses are looked up when a test runs, not when the set is built.
 */
#include "QuendralWorkflowCore/RunServices/LiveLLMKeyTests.h"

#include <memory>

#include "QuendralWorkflowCore/ProviderClients/AnthropicExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/GeminiExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAIExecutionCoordinator.h"

namespace quendral::LiveLLMKeyTests {

namespace {

/// What every test closure holds: the connection points at the token it owns.
struct KeyTestEndpoints {
    // May be empty, in which case baseURL falls back to the provider's standard address.
    std::function<Url(LLMProvider)> apiBaseURL;
    std::shared_ptr<HttpClient> httpClient;
    CancellationToken cancellation;

    Url baseURL(LLMProvider provider) const
    {
        return apiBaseURL ? apiBaseURL(provider) : llmProviderAPIBaseURL(provider);
    }
    // Hands out the address of this record's own token, so a connection must not outlive the
    // record it came from.
    LLMProviderConnection connection() const { return {httpClient, &cancellation}; }
};

} // namespace

LLMAPIKeyValidationCoordinator::Dependencies validationDependencies(const LiveRunVisionModel::Services& services)
{
    // Shared ownership keeps the token at one fixed address however often the closures are copied;
    // capturing the record by value would give each copy a token at a different address.
    const auto endpoints = std::make_shared<const KeyTestEndpoints>(
        KeyTestEndpoints{services.apiBaseURL, services.httpClient, services.cancellation});
    return {
        .testOpenAI =
            [endpoints](const std::string& key) {
                return OpenAIExecutionCoordinator::testAPIKey(
                    key, OpenAIChatAPIConfiguration::openAI(endpoints->baseURL(LLMProvider::openAI)),
                    endpoints->connection());
            },
        .testAnthropic =
            [endpoints](const std::string& key) {
                return AnthropicExecutionCoordinator::testAPIKey(
                    key,
                    {.apiBaseURL = endpoints->baseURL(LLMProvider::anthropic), .connection = endpoints->connection()});
            },
        .testGoogle =
            [endpoints](const std::string& key) {
                return GeminiExecutionCoordinator::testAPIKey(
                    key,
                    {.apiBaseURL = endpoints->baseURL(LLMProvider::google), .connection = endpoints->connection()});
            },
        .testMoonshot =
            [endpoints](const std::string& key) {
                return OpenAIExecutionCoordinator::testChatCompletionAPIKey(
                    {.apiKey = key,
                     .model = "kimi-k3",
                     .apiConfiguration = OpenAIChatAPIConfiguration::moonshot(
                         endpoints->baseURL(LLMProvider::moonshot)),
                     .connection = endpoints->connection()});
            },
        .sleep = services.sleep ? services.sleep : makeCancellableSleep(services.cancellation),
    };
}

} // namespace quendral::LiveLLMKeyTests
