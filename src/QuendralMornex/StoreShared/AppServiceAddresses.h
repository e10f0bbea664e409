#pragma once
// Where the store's clients reach eBay and the AI providers. The application
// passes the addresses this build names; tests point every service at a
// loopback fake, so no test can reach a real one by leaving an address out.

#include <functional>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"

namespace quendral {

struct AppServiceAddresses {
    /// eBay's REST, identity, sign-in and media services of each environment.
    EbayServiceAddresses ebay;
    /// eBay's GraphQL interface (Inventory Mapping) of each environment.
    std::function<Url(EbayEnvironment)> ebayGraphQLBaseURL;
    /// Each AI provider's API origin.
    std::function<Url(LLMProvider)> llmProviderAPIBaseURL;

    /// The addresses of the build settings.
    static AppServiceAddresses fromBuildSettings();
    /// Every service of every environment and provider at one origin.
    static AppServiceAddresses allAt(const Url& origin);
};

} // namespace quendral
