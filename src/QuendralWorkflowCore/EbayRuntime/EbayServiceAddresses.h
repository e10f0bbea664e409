#pragma once
// Where each environment's eBay services live. The application uses the build
// settings; tests point every service at a loopback server.

#include <functional>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

struct EbayServiceAddresses {
    /// REST interfaces and the OAuth token endpoint.
    std::function<Url(EbayEnvironment)> apiBaseURL = [](EbayEnvironment e) { return quendral::apiBaseURL(e); };
    /// The first choice for the Identity interface.
    std::function<Url(EbayEnvironment)> identityBaseURL = [](EbayEnvironment e) {
        return quendral::identityBaseURL(e);
    };
    /// The OAuth consent page.
    std::function<Url(EbayEnvironment)> authBaseURL = [](EbayEnvironment e) { return quendral::authBaseURL(e); };
    /// The Media interface (picture upload).
    std::function<Url(EbayEnvironment)> mediaAPIBaseURL = [](EbayEnvironment e) {
        return quendral::mediaAPIBaseURL(e);
    };

    /// Every service of both environments at one origin.
    static EbayServiceAddresses allAt(const Url& origin)
    {
        const auto at = [origin](EbayEnvironment) { return origin; };
        return EbayServiceAddresses{at, at, at, at};
    }
};

} // namespace quendral
