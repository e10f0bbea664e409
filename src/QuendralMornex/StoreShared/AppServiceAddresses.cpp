#include "QuendralMornex/StoreShared/AppServiceAddresses.h"

#include "QuendralWorkflowCore/CategorySelection/EbayInventoryMappingCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"

namespace quendral {

AppServiceAddresses AppServiceAddresses::fromBuildSettings()
{
    return {.ebay = EbayServiceAddresses{},
            .ebayGraphQLBaseURL = [](EbayEnvironment e) { return EbayInventoryMappingCoordinator::graphQLBaseURL(e); },
            .llmProviderAPIBaseURL = [](LLMProvider p) { return quendral::llmProviderAPIBaseURL(p); }};
}

AppServiceAddresses AppServiceAddresses::allAt(const Url& origin)
{
    return {.ebay = EbayServiceAddresses::allAt(origin),
            .ebayGraphQLBaseURL = [origin](EbayEnvironment) { return origin; },
            .llmProviderAPIBaseURL = [origin](LLMProvider) { return origin; }};
}

} // namespace quendral
