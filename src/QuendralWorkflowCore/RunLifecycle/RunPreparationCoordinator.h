#pragma once
// The last gate before a run's workflow: at least one group, a key for the
// selected provider, a live key test, and a run context that can be composed,
// checked in that order with the progress written to the run log. Serves both
// presets; the Fast ID preset words its messages for Fast ID.

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"
#include "QuendralWorkflowCore/RunLifecycle/RunLogCallbacks.h"

namespace quendral::RunPreparationCoordinator {

/// What the preparation knows of the selected provider; run planning fills it.
struct LLMConfiguration {
    LLMProvider provider = LLMProvider::openAI;
    std::string apiKey{}; ///< empty when the profile holds none; not trimmed here
    std::string apiModelName{};
    std::string providerDisplayName{};
    std::string providerServiceName{};  ///< "OpenAI": the key test's log lines
    std::string validationHTTPMethod{}; ///< the key test's method, for the endpoint lines
    std::string validationEndpointPath; ///< the key test's path (a path, not an address)
    std::string apiKeyDisplayName{};    ///< "OpenAI API Key"
    std::string apiProviderName{};      ///< "OpenAI"

    friend bool operator==(const LLMConfiguration&, const LLMConfiguration&) = default;
};

struct PreparedRunContext {
    RunContextDefinition selectedContext{};
    std::string layerDisplayName{}; ///< display names joined by " -> "
    std::vector<std::string> layerFilePaths{};
    std::string combinedMarkdown{};

    friend bool operator==(const PreparedRunContext&, const PreparedRunContext&) = default;
};

struct Response {
    PreparedRunContext runContext{};

    friend bool operator==(const Response&, const Response&) = default;
};

/// A failed check, with its three texts for the seller and the operation record.
class Failure : public std::exception {
public:
    Failure(std::string userMessage, std::string operationSummary, std::string operationDetail)
        : userMessage(std::move(userMessage)),
          operationSummary(std::move(operationSummary)),
          operationDetail(std::move(operationDetail))
    {
    }

    std::string userMessage{};
    std::string operationSummary{};
    std::string operationDetail{};

    const char* what() const noexcept override { return userMessage.c_str(); }
};

struct Dependencies {
    /// Tests the key against the provider; throws an error whose description
    /// can be shown to the user when the key is rejected or the provider
    /// cannot be reached.
    std::function<void(LLMProvider provider, const std::string& apiKey)> validateLLMAPIKey;
    /// The composed run context for an id, or none.
    std::function<std::optional<ResolvedRunContextComposition>(const std::string& runContextID)>
        resolvedRunContextComposition;
    /// The eBay runtime's redactor. A provider's key error can quote the key
    /// it rejected, so its description is masked before it is logged.
    RunLogSanitizer sanitizeLogMessage{};
};

struct Request {
    int groupCount = 0;
    RunPresetDefinition presetDefinition{}; ///< only its id is read
    LLMConfiguration llmConfiguration{};
    std::string selectedRunContextID{}; ///< passed to the composition unchanged
};

/// Uses `appendLog` and the start, success and failure endpoint callbacks of
/// `callbacks`. Throws Failure; with no groups the key is not looked at, with
/// no key nothing is sent, and after a failed key test no context is read.
Response prepare(const Request& request, const Dependencies& dependencies, const RunLogCallbacks& callbacks);

} // namespace quendral::RunPreparationCoordinator
