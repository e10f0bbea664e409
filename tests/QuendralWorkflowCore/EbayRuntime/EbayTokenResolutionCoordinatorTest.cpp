#include "QuendralWorkflowCore/EbayRuntime/EbayTokenResolutionCoordinator.h"

#include <gtest/gtest.h>

#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral {
namespace {

namespace Resolution = EbayTokenResolutionCoordinator;
using Kind = OpenAIItemIdentifierError::Kind;

struct ResolutionFakes {
    std::vector<EbayOAuthEnvironmentCredentials> fetched;
    std::vector<EbayOAuthEnvironmentCredentials> refreshed;

    Resolution::Dependencies dependencies()
    {
        return {
            [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
                fetched.push_back(c);
                return "app-token-" + std::to_string(fetched.size());
            },
            [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
                refreshed.push_back(c);
                return EbayOAuthTokenResult{"user-token-" + std::to_string(refreshed.size()), "new-refresh", 7200, 9,
                                            "s"};
            },
        };
    }
};

EbayOAuthEnvironmentCredentials credentials(std::string accessToken, std::string refreshToken,
                                            std::string secret = "cert-id")
{
    EbayOAuthEnvironmentCredentials c;
    c.clientID = " app-id ";
    c.clientSecret = std::move(secret);
    c.accessToken = std::move(accessToken);
    c.refreshToken = std::move(refreshToken);
    c.scopes = "";
    return c;
}

Kind failureKind(const std::function<void()>& action)
{
    try {
        action();
    } catch (const OpenAIItemIdentifierError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "no failure";
    return Kind::emptyResponse;
}

TEST(EbayTokenResolutionCoordinatorTest, AStoredUserTokenIsUsedAsItIs)
{
    ResolutionFakes fakes;
    EXPECT_EQ(Resolution::resolvedUserAccessToken(EbayEnvironment::production, credentials(" stored \n", "r"),
                                                  fakes.dependencies()),
              "stored");
    EXPECT_TRUE(fakes.refreshed.empty());
    EXPECT_TRUE(fakes.fetched.empty());
}

TEST(EbayTokenResolutionCoordinatorTest, WithoutOneEveryCallRefreshesAndStoresNothing)
{
    ResolutionFakes fakes;
    const auto keys = credentials("", " refresh ");
    EXPECT_EQ(Resolution::resolvedUserAccessToken(EbayEnvironment::production, keys, fakes.dependencies()),
              "user-token-1");
    EXPECT_EQ(Resolution::resolvedUserAccessToken(EbayEnvironment::production, keys, fakes.dependencies()),
              "user-token-2");
    ASSERT_EQ(fakes.refreshed.size(), 2u);
    EXPECT_EQ(fakes.refreshed[0].clientID, "app-id");
    EXPECT_EQ(fakes.refreshed[0].refreshToken, "refresh");
    EXPECT_EQ(fakes.refreshed[0].scopes, "");

    EXPECT_EQ(failureKind([&] {
                  Resolution::resolvedUserAccessToken(EbayEnvironment::production, credentials("", "", " "),
                                                      fakes.dependencies());
              }),
              Kind::missingEbayApplicationCredentials);
    EXPECT_EQ(failureKind([&] {
                  Resolution::resolvedUserAccessToken(EbayEnvironment::production, credentials("", " "),
                                                      fakes.dependencies());
              }),
              Kind::missingEbayUserOAuthCredentials);
    EXPECT_EQ(fakes.refreshed.size(), 2u);
}

TEST(EbayTokenResolutionCoordinatorTest, ApplicationTokensAreFetchedEveryTime)
{
    ResolutionFakes fakes;
    const auto keys = credentials("user", "refresh");
    EXPECT_EQ(Resolution::resolvedApplicationAccessToken(EbayEnvironment::sandbox, keys, fakes.dependencies()),
              "app-token-1");
    EXPECT_EQ(Resolution::resolvedApplicationAccessToken(EbayEnvironment::sandbox, keys, fakes.dependencies()),
              "app-token-2");
    ASSERT_EQ(fakes.fetched.size(), 2u);
    EXPECT_EQ(fakes.fetched[0].clientID, "app-id");
    EXPECT_EQ(fakes.fetched[0].accessToken, ""); // the user's tokens stay out of it
    EXPECT_EQ(fakes.fetched[0].refreshToken, "");
}

} // namespace
} // namespace quendral
