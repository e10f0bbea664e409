#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialFailureMessageCoordinator.h"

#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral::EbayCredentialFailureMessageCoordinator {
namespace {

constexpr std::string_view notRejectedSentence =
    " This is a network, DNS, or eBay API host failure; eBay did not reject the credentials. Original error: ";

} // namespace

bool isHostResolutionFailure(const std::exception& error)
{
    if (const auto* network = dynamic_cast<const HttpError*>(&error)) {
        return network->kind() == HttpErrorKind::cannotFindHost || network->kind() == HttpErrorKind::dnsLookupFailed;
    }
    const std::string wording = text::lowercased(text::trimmed(error.what()));
    for (std::string_view phrase : {"specified hostname", "cannot find host", "could not resolve host",
                                    "could not be resolved", "dns lookup", "host not found"}) {
        if (text::contains(wording, phrase)) return true;
    }
    return false;
}

std::string apiHost(EbayEnvironment environment)
{
    const Url base = apiBaseURL(environment);
    const std::string host = base.host();
    return host.empty() ? base.string() : host;
}

std::string draftBuilderValidationMessage(const std::exception& error, EbayEnvironment environment)
{
    if (isHostResolutionFailure(error)) {
        return "eBay key validation failed because the " + std::string(displayName(environment)) + " API host " +
               apiHost(environment) + " could not be resolved." + std::string(notRejectedSentence) + error.what();
    }
    return std::string("eBay key validation failed. Fix the credentials in Profile before building drafts. Error: ") +
           error.what();
}

std::string profileTestMessage(const std::exception& error, EbayEnvironment environment)
{
    if (isHostResolutionFailure(error)) {
        return "eBay " + std::string(displayName(environment)) + " API host " + apiHost(environment) +
               " could not be resolved while validating credentials." + std::string(notRejectedSentence) + error.what();
    }
    return error.what();
}

} // namespace quendral::EbayCredentialFailureMessageCoordinator
