#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialFailureMessageCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"

namespace quendral {
namespace {

namespace Wording = EbayCredentialFailureMessageCoordinator;

TEST(EbayCredentialFailureMessageCoordinatorTest, HostResolutionFailuresAreToldApartFromRefusals)
{
    const HttpError notFound(HttpErrorKind::cannotFindHost, "A server with the specified hostname could not be found.");
    const std::string host = Wording::apiHost(EbayEnvironment::production);
    EXPECT_EQ(host, apiBaseURL(EbayEnvironment::production).host());
    EXPECT_EQ(Wording::draftBuilderValidationMessage(notFound, EbayEnvironment::production),
              "eBay key validation failed because the Live API host " + host +
                  " could not be resolved. This is a network, DNS, or eBay API host failure; eBay did not reject the "
                  "credentials. Original error: A server with the specified hostname could not be found.");
    EXPECT_EQ(Wording::profileTestMessage(notFound, EbayEnvironment::production),
              "eBay Live API host " + host +
                  " could not be resolved while validating credentials. This is a network, DNS, or eBay API host "
                  "failure; eBay did not reject the credentials. Original error: A server with the specified hostname "
                  "could not be found.");

    const HttpError timedOut(HttpErrorKind::timedOut, "The request timed out.");
    EXPECT_EQ(Wording::draftBuilderValidationMessage(timedOut, EbayEnvironment::production),
              "eBay key validation failed. Fix the credentials in Profile before building drafts. Error: The request "
              "timed out.");
    EXPECT_EQ(Wording::profileTestMessage(timedOut, EbayEnvironment::production), "The request timed out.");

    // The runner's wording of a DNS failure after its attempts counts too.
    EXPECT_TRUE(Wording::isHostResolutionFailure(OpenAIItemIdentifierError::requestFailed(
        -1, "eBay request failed: Could Not Resolve Host: api.ebay.com (after 3 attempts)")));
    EXPECT_TRUE(Wording::isHostResolutionFailure(HttpError(HttpErrorKind::dnsLookupFailed, "x")));
    EXPECT_FALSE(Wording::isHostResolutionFailure(HttpError(HttpErrorKind::other, "could not resolve host")));
    EXPECT_FALSE(
        Wording::isHostResolutionFailure(OpenAIItemIdentifierError::requestFailed(401, "Invalid access token")));
}

} // namespace
} // namespace quendral
