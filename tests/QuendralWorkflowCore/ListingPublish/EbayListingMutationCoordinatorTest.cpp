#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Mutation = EbayListingMutationCoordinator;

struct MutationHarness {
    std::vector<std::string> lines;
    std::vector<std::string> calls;
    std::optional<Mutation::DraftPublishRequest> published;
    std::optional<Mutation::ActiveListingUpdateRequest> updated;
    CancellationToken cancellation;
    bool cancelDuringReadiness = false;

    Mutation::Dependencies dependencies()
    {
        return {.ensureAuthorizationReadyForRun =
                    [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials& credentials) {
                        calls.push_back("ready");
                        if (cancelDuringReadiness) cancellation.cancel();
                        auto refreshed = credentials;
                        refreshed.accessToken = "refreshed";
                        return refreshed;
                    },
                .publishDraft =
                    [this](const Mutation::DraftPublishRequest& request, const EbayRequestLogger&) {
                        calls.push_back("publish");
                        published = request;
                        return EbayDraftUploadResult{.sku = "S", .offerID = "", .listingID = "110", .listingURL = {}};
                    },
                .updateActiveListing =
                    [this](const Mutation::ActiveListingUpdateRequest& request, const EbayRequestLogger&) {
                        calls.push_back("update");
                        updated = request;
                        return EbaySellerActiveListingUpdateResult{
                            .listingID = request.listingID,
                            .listingURL = {},
                            .method = EbaySellerActiveListingUpdateMethod::trading};
                    }};
    }
    Mutation::Authorization authorization(
        EbayOAuthEnvironmentCredentials credentials,
        Mutation::AuthorizationPolicy policy = Mutation::AuthorizationPolicy::draftPublishing())
    {
        return {.environment = EbayEnvironment::production,
                .credentials = std::move(credentials),
                .authorizationPolicy = std::move(policy),
                .requestLogger = [this](const std::string& line) { lines.push_back(line); },
                .cancellation = cancellation};
    }
};

EbayOAuthEnvironmentCredentials signedIn()
{
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = "app";
    credentials.clientSecret = "secret";
    credentials.accessToken = "stored";
    return credentials;
}

TEST(EbayListingMutationCoordinatorTest, PublishingHandsTheReadyCredentialsToThePublishOperation)
{
    MutationHarness harness;
    const auto result = Mutation::publishDraft(harness.authorization(signedIn()), {}, harness.dependencies());
    EXPECT_EQ(result.listingID, "110");
    EXPECT_EQ(harness.calls, (std::vector<std::string>{"ready", "publish"}));
    EXPECT_EQ(harness.published->credentials.accessToken, "refreshed");
    EXPECT_EQ(harness.lines, std::vector<std::string>{"OAuth preflight: SUCCESS"});
}

TEST(EbayListingMutationCoordinatorTest, TheStoredAuthorizationIsCheckedBeforeTheClient)
{
    struct Case {
        const char* name;
        std::function<void(EbayOAuthEnvironmentCredentials&)> change;
        std::optional<std::string> message;
    };
    const std::vector<Case> cases{
        {"nothing stored, no client", [](auto& c) { c = {}; },
         "Authorize eBay OAuth for Live in Profile before uploading drafts."},
        {"only an expiry date",
         [](auto& c) {
             c.accessToken.clear();
             c.accessTokenExpiresAt = Date{};
             c.clientSecret.clear();
         },
         "Missing eBay Client ID or Client Secret for Live."},
        {"blank client id passes", [](auto& c) { c.clientID = "  "; }, std::nullopt},
        {"blank token counts", [](auto& c) { c.accessToken = " "; }, std::nullopt},
    };
    for (const auto& c : cases) {
        MutationHarness harness;
        auto credentials = signedIn();
        c.change(credentials);
        if (c.message) {
            const auto error = test::thrownBy<OpenAIItemIdentifierError>(
                [&] { Mutation::publishDraft(harness.authorization(credentials), {}, harness.dependencies()); });
            EXPECT_EQ(error.message(), *c.message) << c.name;
            EXPECT_EQ(std::string(error.what()), *c.message) << c.name << ": refused here, in its own sentence";
            EXPECT_EQ(error.statusCode(), -1);
            EXPECT_TRUE(harness.calls.empty()) << c.name;
        } else {
            EXPECT_NO_THROW(Mutation::publishDraft(harness.authorization(credentials), {}, harness.dependencies()))
                << c.name;
        }
    }
}

TEST(EbayListingMutationCoordinatorTest, ACancelledTaskSendsNothing)
{
    MutationHarness harness;
    harness.cancelDuringReadiness = true;
    EXPECT_THROW(Mutation::publishDraft(harness.authorization(signedIn()), {}, harness.dependencies()),
                 CancellationError);
    EXPECT_EQ(harness.calls, std::vector<std::string>{"ready"});
}

TEST(EbayListingMutationCoordinatorTest, UpdatingALiveListingNamesTheEnvironmentAndKeepsTheIdAsGiven)
{
    MutationHarness harness;
    EbayListingPayloadResolver::ActiveListingUpdatePayload payload;
    payload.title = "Edited";
    auto policy = Mutation::AuthorizationPolicy::activeListingUpdate(EbayEnvironment::sandbox);
    EXPECT_EQ(policy.missingStoredTokenMessage,
              "Authorize eBay OAuth for Sandbox (Dev) in Profile before editing live listings.");
    EXPECT_EQ(policy.missingClientCredentialsMessage, "Missing eBay Client ID or Client Secret for Sandbox (Dev).");
    policy.successLogMessage = "  ";
    const auto result = Mutation::updateActiveListing(
        harness.authorization(signedIn(), policy),
        {.listingID = " 110554 ",
         .existingViewItemURL = Url::parse("https://www.ebay.com/itm/110554"),
         .payload = payload},
        harness.dependencies());
    EXPECT_EQ(result.listingID, " 110554 ");
    EXPECT_EQ(harness.updated->payload.title, "Edited");
    EXPECT_EQ(harness.updated->credentials.accessToken, "refreshed");
    EXPECT_TRUE(harness.lines.empty());
}

} // namespace
} // namespace quendral
