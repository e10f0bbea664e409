#pragma once
// The model a run selected, as a row and each of its model-calling stages
// (identification, category choice, field values, Fast ID) receive it. One
// record, so a row hands its stages the configuration it was given instead of
// taking it apart and building it again.

#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral {

struct RunLLMConfiguration {
    LLMProvider provider = LLMProvider::openAI;
    /// Handed to the model closures only; never written to a log.
    std::string apiKey{};
    std::string apiModelName{};
    std::string modelDisplayName{};
    /// Fast ID runs only.
    std::optional<FastIdentificationMode> fastIdentificationMode{};
    /// "OpenAI", "Google", ...: names the row's model calls in the endpoint log lines.
    std::string providerServiceName{};
    /// The path of those endpoint log lines.
    std::string inferenceEndpointPath{};

    friend bool operator==(const RunLLMConfiguration&, const RunLLMConfiguration&) = default;
};

} // namespace quendral
