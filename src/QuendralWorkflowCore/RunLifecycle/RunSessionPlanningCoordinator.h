#pragma once
// Run planning's records. Only the resolved provider setup of a run lives here
// so far.

#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/RunSessions/RunSessionDomain.h"

namespace quendral::RunSessionPlanningCoordinator {

/// The provider setup of a run: the resolved configuration's five values and
/// the provider texts derived from it.
struct LLMConfiguration {
    LLMProvider provider = LLMProvider::openAI;
    std::string apiKey;
    std::string apiModelName;
    std::string modelDisplayName;
    std::optional<FastIdentificationMode> fastIdentificationMode;
    std::string providerDisplayName;
    std::string providerServiceName;
    std::string validationHTTPMethod;
    std::string validationEndpointPath;
    std::string inferenceEndpointPath;

    friend bool operator==(const LLMConfiguration&, const LLMConfiguration&) = default;
};

} // namespace quendral::RunSessionPlanningCoordinator
