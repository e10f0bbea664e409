#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialFailureMessageCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Http.h"

namespace quendral {
namespace {

namespace Wording = EbayCredentialFailureMessageCoordinator;

TEST(EbayCredentialFailureMessageCoordinatorTest, HostResolutionFailuresAreToldApartFromRefusals)
{
    // The runner's failure after its attempts keeps the transport's words for the log only.
    const auto notFound = OpenAIItemIdentifierError::transportFailed(
        HttpErrorKind::cannotFindHost,
        "eBay request failed: A server with the specified hostname could not be found. (after 3 attempts)");
    const std::string unreachable = "Could not reach eBay: its server could not be found. Check the network "
                                    "connection (and any proxy or DNS setting) and try again.";
    EXPECT_EQ(Wording::draftBuilderValidationMessage(notFound, EbayEnvironment::production), unreachable);
    EXPECT_EQ(Wording::profileTestMessage(notFound, EbayEnvironment::production), unreachable);
    EXPECT_EQ(Wording::profileTestMessage(HttpError(HttpErrorKind::dnsLookupFailed, "x"), EbayEnvironment::sandbox),
              "Could not reach eBay Sandbox: its server could not be found. Check the network connection (and any "
              "proxy or DNS setting) and try again.");

    const HttpError timedOut(HttpErrorKind::timedOut, "The request timed out.");
    EXPECT_EQ(Wording::profileTestMessage(timedOut, EbayEnvironment::production),
              "eBay did not answer in time. Try again in a few minutes.");

    const auto refused = OpenAIItemIdentifierError::requestFailed(401, "eBay token request failed: invalid_client");
    for (const std::string& told : {Wording::profileTestMessage(refused, EbayEnvironment::production),
                                    Wording::draftBuilderValidationMessage(refused, EbayEnvironment::production)})
        EXPECT_EQ(told, "eBay did not accept the credentials. Check the credentials in Profile and try again.");
}

} // namespace
} // namespace quendral
