/*
 * Calls the functions in the publishing store's EbayListingMutationCoordinator dependencies
 * directly and checks what reaches the fake eBay. Each test takes the signed-in seller's
 * credentials and asks for a new bundle inside a job, because the bundle is made from that job's
 * context. The assertions then use the recorded requests, the returned result or error text and,
 * for a publish, the log lines collected under a mutex. Covered are a publish, a revision, a stop
 * before and during the listing request, and a failed authorization.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PublishingStore/PublishingStore.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"
#include "support/FakeEbayMedia.h"
#include "support/ImageFixtures.h"

namespace quendral {
namespace {

using Mutation = EbayListingMutationCoordinator::Dependencies;

struct ListingMutationBindingsTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    FakeEbayMedia media{ebay};
    // Guards lines, which the logger may fill from a job's thread while the test body runs on its
    // own. Take it for every access, reads included.
    std::mutex linesMutex;
    std::vector<std::string> lines;

    // GoogleTest builds a new fixture object for each test, so each one starts signed in with both
    // Trading answers set. A test that needs another answer replaces it in its own body.
    ListingMutationBindingsTest()
    {
        trading.setAnswer("AddFixedPriceItem",
                          FakeEbayTrading::answer("AddFixedPriceItem", "Success", "<ItemID>110554459381</ItemID>"));
        trading.setAnswer("ReviseFixedPriceItem",
                          FakeEbayTrading::answer("ReviseFixedPriceItem", "Success", "<ItemID>110554459381</ItemID>"));
        signIn();
    }

    /// The seller's stored credentials with an unfinished sign-in's leftovers beside them.
    EbayOAuthEnvironmentCredentials credentialsWithLeftovers()
    {
        // Starts from the credentials the store really holds and adds four distinctive texts.
        // Because the setup uses them nowhere else, finding one in a request shows that it came
        // from these fields.
        EbayOAuthEnvironmentCredentials credentials = store().activeWorkspaceEbayCredentials(
            EbayEnvironment::production);
        credentials.ruName = "Seller-RuName-7Q";
        credentials.authorizationCode = "v^1.1#code-leftover";
        credentials.state = "state-leftover-5d";
        credentials.codeVerifier = "verifier-leftover-k2";
        return credentials;
    }
    EbayRequestLogger logger()
    {
        // The returned function keeps a pointer to the fixture, so it must not be called after the
        // test has ended.
        return [this](const std::string& line) {
            std::lock_guard guard(linesMutex);
            lines.push_back(line);
        };
    }
    /// A complete business-policy payload with one photo on disk and no package.
    EbayListingPayloadResolver::DraftUploadPayload draftPayload()
    {
        EbayListingPayloadResolver::DraftUploadPayload p;
        p.marketplaceID = "EBAY_US";
        p.sku = "PYX-001";
        p.title = "Vintage Pyrex Mixing Bowl";
        p.description = "No chips.";
        p.categoryID = "20625";
        p.conditionID = "3000";
        p.priceText = "49.50";
        p.currency = "USD";
        p.postalCode = "97201";
        p.country = "US";
        p.listingDuration = "GTC";
        p.fulfillmentPolicyID = "F1";
        p.paymentPolicyID = "P1";
        p.returnPolicyID = "R1";
        // The payload carries a path and not the picture itself, so the file has to exist before
        // the upload reads it. A second call writes the same front.jpg again.
        const auto photo = dataFolder.path() / "front.jpg";
        files::writeAtomically(photo, test::smallJpeg("front"));
        p.imageFilePaths = {photo};
        return p;
    }
    static std::string body(const RecordedRequest& request) { return request.body; }
};

TEST_F(ListingMutationBindingsTest, APublishSendsThePayloadWithoutAPackageOrTheSignInLeftovers)
{
    const auto credentials = credentialsWithLeftovers();
    const auto payload = draftPayload();
    const EbayDraftUploadResult result = run([&](const AsyncJobs::Context& context) {
        const Mutation bundle = store().publishing()->ebayListingMutationCoordinatorDependencies(context);
        return bundle.publishDraft(
            {.environment = EbayEnvironment::production, .credentials = credentials, .payload = payload}, logger());
    });
    EXPECT_EQ(result.listingID, "110554459381");
    EXPECT_EQ(result.sku, "PYX-001");

    ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), 1U);
    const std::string sent = body(trading.requests("AddFixedPriceItem").front());
    // Looking for the parent element is enough: when it is absent, none of the package values
    // inside it can have been sent.
    EXPECT_EQ(sent.find("ShippingPackageDetails"), std::string::npos) << "no package: none of its seven values";
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").front(), "Item/SKU"),
              std::vector<std::string>{"PYX-001"});
    ASSERT_EQ(media.uploads().size(), 1U);
    const Bytes front = test::smallJpeg("front");
    // Compared byte for byte, so the test fails if the photo is re-encoded or cut short on its way
    // to the upload.
    EXPECT_EQ(media.uploads().front().content, std::string(front.begin(), front.end()));

    // Searches all recorded requests, not just the Trading call. Headers and multipart contents
    // are recorded apart from the body, so they are joined to the path, query and body before the
    // search; a leftover in a header would otherwise go unseen.
    for (const RecordedRequest& request : ebay.requests()) {
        std::string everything = request.path + "?" + request.query + "\n" + request.body;
        for (const auto& [name, value] : request.headers) everything += "\n" + name + ": " + value;
        for (const RecordedPart& part : request.parts) everything += "\n" + part.content;
        for (const std::string& leftover :
             {credentials.ruName, credentials.authorizationCode, credentials.state, credentials.codeVerifier})
            EXPECT_EQ(everything.find(leftover), std::string::npos) << leftover << " reached " << request.path;
    }
    // The lock is held to the end of the test. The ASSERT below leaves the test when nothing was
    // logged, so back is not called on an empty vector.
    std::lock_guard guard(linesMutex);
    ASSERT_FALSE(lines.empty()) << "the caller's log-line callback is the transport's";
    // Calling rfind with position 0 tests for a prefix, which leaves the address after
    // listing_url= open.
    EXPECT_EQ(lines.back().rfind("Trading create succeeded. listing_id=110554459381, listing_url=", 0), 0U)
        << lines.back();
}

TEST_F(ListingMutationBindingsTest, ARevisionSendsThePublishedQuantityAndNeedsNoCallback)
{
    EbayListingPayloadResolver::ActiveListingUpdatePayload payload;
    // Only the text fields are taken over from this payload. Its photo path is left out on purpose
    // of the check below that nothing is uploaded, so the revision's one picture is the existing
    // URL.
    const auto draft = draftPayload();
    payload.marketplaceID = draft.marketplaceID;
    payload.sku = draft.sku;
    payload.title = draft.title;
    payload.description = draft.description;
    payload.categoryID = draft.categoryID;
    payload.priceText = draft.priceText;
    payload.currency = draft.currency;
    payload.postalCode = draft.postalCode;
    payload.country = draft.country;
    payload.fulfillmentPolicyID = "F1";
    payload.paymentPolicyID = "P1";
    payload.returnPolicyID = "R1";
    // The two quantities differ so that the request shows which one was used: the quantity sent
    // has to be 3 and not 7.
    payload.requestedQuantity = 7;
    payload.publishedQuantity = 3;
    payload.existingImageURLs = {"https://i.ebayimg.com/images/g/abc/s-l1600.jpg"};
    const auto credentials = credentialsWithLeftovers();

    // The listing id is passed with a space on each side, while the result has to hold it without
    // them. The logger is empty, so the revision must get through without a callback to write to.
    const auto result = run([&](const AsyncJobs::Context& context) {
        const Mutation bundle = store().publishing()->ebayListingMutationCoordinatorDependencies(context);
        return bundle.updateActiveListing({.environment = EbayEnvironment::production,
                                           .listingID = " 110554459381 ",
                                           .existingViewItemURL = std::nullopt,
                                           .credentials = credentials,
                                           .payload = payload},
                                          EbayRequestLogger{});
    });
    EXPECT_EQ(result.listingID, "110554459381");
    ASSERT_EQ(trading.requests("ReviseFixedPriceItem").size(), 1U);
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(trading.requests("ReviseFixedPriceItem").front(), "Item/Quantity"),
              std::vector<std::string>{"3"});
    EXPECT_TRUE(media.uploads().empty()) << "the listing's own eBay pictures are kept";
}

TEST_F(ListingMutationBindingsTest, AStopCountsUntilTheListingRequestIsWrittenAndNeverAfter)
{
    const auto credentials = credentialsWithLeftovers();
    const auto payload = draftPayload();
    CancellationToken stop;
    // Canceled before the job starts, so the publish meets the stop before it sends any listing
    // request.
    stop.cancel();
    const std::string early = messageOf([&] {
        run([&](const AsyncJobs::Context& context) {
            const Mutation bundle = store().publishing()->ebayListingMutationCoordinatorDependencies(context, stop);
            return bundle.publishDraft(
                {.environment = EbayEnvironment::production, .credentials = credentials, .payload = payload}, logger());
        });
    });
    // messageOf turns a cancellation into this fixed text. The check after it matters as much: a
    // publish that reported the cancellation but had already sent the request would have created a
    // listing.
    EXPECT_EQ(early, "<canceled>");
    EXPECT_TRUE(trading.requests("AddFixedPriceItem").empty());

    // The seller presses Stop while eBay is creating the listing: its answer is still read.
    CancellationToken late;
    // The handler runs once the request has arrived, so the stop falls between the sending and the
    // answer. The token is captured by value, and its copies share one state, which is why the
    // test's own late shows the cancellation afterwards.
    trading.setHandler("AddFixedPriceItem", [late](const RecordedRequest&) {
        late.cancel();
        // The id ends in 382 where the default answer's ends in 381, so the result proves that
        // this very answer was read.
        return FakeEbayTrading::xml(
            FakeEbayTrading::answer("AddFixedPriceItem", "Success", "<ItemID>110554459382</ItemID>"));
    });
    const EbayDraftUploadResult result = run([&](const AsyncJobs::Context& context) {
        const Mutation bundle = store().publishing()->ebayListingMutationCoordinatorDependencies(context, late);
        return bundle.publishDraft(
            {.environment = EbayEnvironment::production, .credentials = credentials, .payload = payload}, logger());
    });
    // Confirms that the stop really was set; without it the test would also pass if the handler
    // had canceled nothing.
    EXPECT_TRUE(late.isCancelled());
    EXPECT_EQ(result.listingID, "110554459382");
}

TEST_F(ListingMutationBindingsTest, AFailedRefreshSurfacesAsTheAuthorizationStepThrewIt)
{
    // The session is stamped an hour before now and the refresh token is replaced below, so that
    // authorization fails. The first expectation on the message checks that it does.
    saveSession("", now - std::chrono::hours(1));
    EbayOAuthEnvironmentCredentials credentials = store().activeWorkspaceEbayCredentials(EbayEnvironment::production);
    credentials.refreshToken = "v^1.1#unknown-refresh";
    // Makes the same authorization call with the same credentials, either on the store or through
    // the bundle, and returns the error text. An error that the bundle wrapped or reworded would
    // give a different text. Both return statements in the inner lambda must have the same type,
    // since the lambda deduces a single one.
    const auto attempt = [&](bool throughBundle) {
        return messageOf([&] {
            run([&](const AsyncJobs::Context& context) {
                if (!throughBundle)
                    return store().ensureEbayAuthorizationReadyForRun(context, EbayEnvironment::production,
                                                                      credentials);
                const Mutation bundle = store().publishing()->ebayListingMutationCoordinatorDependencies(context);
                return bundle.ensureAuthorizationReadyForRun(EbayEnvironment::production, credentials);
            });
        });
    };
    const std::string direct = attempt(false);
    // Two calls that both succeeded would give equal texts as well, so this first rules out that
    // nothing was thrown.
    EXPECT_NE(direct, "<no error>");
    EXPECT_EQ(attempt(true), direct);
}

} // namespace
} // namespace quendral
