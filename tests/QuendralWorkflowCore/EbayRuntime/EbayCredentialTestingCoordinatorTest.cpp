#include "QuendralWorkflowCore/EbayRuntime/EbayCredentialTestingCoordinator.h"

#include <gtest/gtest.h>

#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral {
namespace {

namespace Testing = EbayCredentialTestingCoordinator;
using Outcome = EbayCredentialTestResult::Outcome;

struct TestFakes {
    std::vector<std::string> calls;
    std::exception_ptr browseFailure;
    std::exception_ptr identityFailure;
    EbayIdentityUserResponse identity{"u1", " seller_one ", std::nullopt, std::nullopt};
    CancellationToken cancellation;

    Testing::Dependencies dependencies()
    {
        Testing::Dependencies d;
        d.resolveApplicationAccessToken = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
            calls.push_back("app:" + c.clientID);
            return std::string("app-token");
        };
        d.resolveUserAccessToken = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
            calls.push_back("user:" + c.refreshToken);
            return std::string("user-token");
        };
        d.probeBrowseCredentials = [this](EbayEnvironment, const std::string& token) {
            calls.push_back("browse:" + token);
            if (browseFailure) std::rethrow_exception(browseFailure);
        };
        d.fetchIdentityUser = [this](EbayEnvironment, const std::string& token) {
            calls.push_back("identity:" + token);
            if (identityFailure) std::rethrow_exception(identityFailure);
            return identity;
        };
        d.cancellation = cancellation;
        return d;
    }
};

EbayOAuthEnvironmentCredentials keys(std::string refreshToken = "")
{
    EbayOAuthEnvironmentCredentials c;
    c.clientID = " app-id";
    c.clientSecret = "cert-id";
    c.refreshToken = std::move(refreshToken);
    return c;
}

TEST(EbayCredentialTestingCoordinatorTest, PassesWhenEbayAcceptsEachStep)
{
    TestFakes fakes;
    EXPECT_EQ(Testing::testCredentials(EbayEnvironment::production, keys(" "), fakes.dependencies()),
              (EbayCredentialTestResult{Outcome::passed, "Browse API app access succeeded."}));
    EXPECT_EQ(fakes.calls, (std::vector<std::string>{"app: app-id", "browse:app-token"}));

    EXPECT_EQ(Testing::testCredentials(EbayEnvironment::production, keys("refresh"), fakes.dependencies()),
              (EbayCredentialTestResult{Outcome::passed,
                                        "Browse API app access succeeded. OAuth works for eBay user seller_one."}));
    fakes.identity.username = " ";
    EXPECT_EQ(Testing::testCredentials(EbayEnvironment::production, keys("refresh"), fakes.dependencies()).message,
              "Browse API app access succeeded. OAuth identity access succeeded.");
}

TEST(EbayCredentialTestingCoordinatorTest, OutagesAndUnreadableAnswersAreInconclusiveNeverValid)
{
    struct Case {
        std::string_view name;
        OpenAIItemIdentifierError browse;
        OpenAIItemIdentifierError identity;
        std::string message;
    };
    const auto fine = OpenAIItemIdentifierError::emptyResponse(); // marks a step that does not fail
    const auto unreadable = OpenAIItemIdentifierError::requestFailed(
        -1, "eBay user identity response decode failed: type_mismatch key=(none) path=(root). keys=(none), body=[]");
    const Case cases[] = {
        {"Browse 503", OpenAIItemIdentifierError::requestFailed(503, "m"), fine,
         "eBay issued an application token, but the Browse API returned a transient Live error."},
        {"Browse without an answer", OpenAIItemIdentifierError::requestFailed(-1, "No HTTP response"), fine,
         "eBay issued an application token, but the Browse API returned a transient Live error."},
        {"identity 429", fine, OpenAIItemIdentifierError::requestFailed(429, "m"),
         "OAuth token was issued, but eBay identity returned a transient Live error. The sign-in could not be "
         "confirmed; test again later."},
        {"identity unreadable", fine, unreadable,
         "OAuth token was issued, but the Live eBay identity answer could not be read. The sign-in could not be "
         "confirmed."},
    };
    for (const auto& c : cases) {
        TestFakes fakes;
        if (c.browse.kind() != fine.kind()) fakes.browseFailure = std::make_exception_ptr(c.browse);
        if (c.identity.kind() != fine.kind()) fakes.identityFailure = std::make_exception_ptr(c.identity);
        const auto result = Testing::testCredentials(EbayEnvironment::production, keys("refresh"),
                                                     fakes.dependencies());
        EXPECT_EQ(result.outcome, Outcome::inconclusive) << c.name;
        EXPECT_FALSE(result.isPassed()) << c.name;
        EXPECT_EQ(result.message, c.message) << c.name;
        EXPECT_EQ(result.message.find("look valid"), std::string::npos) << c.name;
    }
}

TEST(EbayCredentialTestingCoordinatorTest, RefusalsAndCancellationAreThrown)
{
    TestFakes refused;
    refused.browseFailure = std::make_exception_ptr(OpenAIItemIdentifierError::requestFailed(401, "nope"));
    EXPECT_THROW(Testing::testCredentials(EbayEnvironment::production, keys("r"), refused.dependencies()),
                 OpenAIItemIdentifierError);
    EXPECT_EQ(refused.calls.size(), 2u); // no user token was asked for

    TestFakes missing;
    missing.identityFailure = std::make_exception_ptr(OpenAIItemIdentifierError::requestFailed(404, "gone"));
    EXPECT_THROW(Testing::testCredentials(EbayEnvironment::production, keys("r"), missing.dependencies()),
                 OpenAIItemIdentifierError);

    TestFakes stopped;
    stopped.identityFailure = std::make_exception_ptr(CancellationError());
    EXPECT_THROW(Testing::testCredentials(EbayEnvironment::production, keys("r"), stopped.dependencies()),
                 CancellationError);

    // A transport that words a stop as a failure without an answer is still a stop.
    TestFakes wrapped;
    wrapped.cancellation.cancel();
    wrapped.browseFailure = std::make_exception_ptr(OpenAIItemIdentifierError::requestFailed(-1, "cancelled"));
    EXPECT_THROW(Testing::testCredentials(EbayEnvironment::production, keys("r"), wrapped.dependencies()),
                 CancellationError);
}

} // namespace
} // namespace quendral
