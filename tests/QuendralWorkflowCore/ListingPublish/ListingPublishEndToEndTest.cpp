// A saved draft with three photos, in a scratch seller workspace, published
// through the real resolver, orchestration, token refresh, media upload,
// Trading request and archive against the fake eBay.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "ListingPublishTestStore.h"
#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTokenResolutionCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingTransportCoordinator.h"
#include "support/FakeEbayMedia.h"
#include "support/FakeEbayTrading.h"
#include "support/ImageFixtures.h"
#include "support/ScratchFolder.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

// Fixed instant that both tests run against. The draft is created 24 hours before it, the stored
// access token lapses five minutes before it, and the same value is passed as the current time to
// the authorization check and the archive. The archived event can therefore be compared for exact
// equality.
const Date publishTime = *date::parseIso8601("2026-12-17T06:00:00Z");

// A drafts folder on disk with one saved draft and its three photos. The in-memory draft is left
// untouched by a publish, so tests can still use its id and stored photo names after the saved
// copy and its files are gone.
struct SellerWorkspace {
    // Declared first, so it is built before the constructor derives the storage paths from it and
    // destroyed after the other members.
    test_support::ScratchFolder scratch;
    DraftStorageCoordinator storage;
    SavedListingDraft draft;

    SellerWorkspace()
    {
        const auto drafts = scratch.path() / "drafts";
        // The four locations sit under the same drafts folder, which is what lets contents()
        // compare the whole storage state with a single walk.
        storage = {.draftsFilePath = drafts / "saved-drafts.json",
                   .publishedDraftsFilePath = drafts / "published-drafts.json",
                   .draftImagesDirectoryPath = drafts / "images",
                   .publishedDraftImagesFolder = drafts / "published-images"};
        files::createDirectories(storage.draftImagesDirectoryPath);
        files::createDirectories(storage.publishedDraftImagesFolder);
        draft.id = Uuid::random();
        draft.createdAt = publishTime - std::chrono::hours(24);
        draft.identifiedItem = "Pyrex bowl set";
        auto& snapshot = draft.editorSnapshot;
        // This mode goes with the legacy-prefixed fields below and leads to the single
        // AddFixedPriceItem call that both tests set an answer for.
        snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        snapshot.title = "Vintage Pyrex Primary Colors Mixing Bowl Set";
        snapshot.sku = "PYX-001";
        // Prices and category numbers are held as text. This one has to reach StartPrice as 49.50,
        // with its trailing zero kept.
        snapshot.listPrice = "49.50";
        snapshot.categoryID = "20625";
        snapshot.categoryPath = "Home & Garden > Kitchen, Dining & Bar > Bowls";
        // Arrives in the request as condition number 3000, not as this word.
        snapshot.condition = "Used";
        snapshot.conditionDescription = "Light utensil marks.";
        snapshot.description = "Three bowls, no chips.";
        // Brand is the one entry without the reserved prefix, and it comes out under
        // ItemSpecifics. The prefixed entries fill elements of their own: weight 2 becomes 2 lbs
        // and 0 oz, and height 4 becomes PackageDepth.
        snapshot.fieldValuesByName = {{"Brand", "Pyrex"},
                                      {"__ebay_legacy_location_name", "Portland, OR"},
                                      {"__ebay_legacy_postal_code", "97201"},
                                      {"__ebay_legacy_country", "US"},
                                      {"__ebay_legacy_dispatch_time_max", "2"},
                                      {"__ebay_legacy_shipping_rate_type", "calculated"},
                                      {"__ebay_legacy_shipping_service_code", "USPSPriority"},
                                      {"__ebay_legacy_returns_accepted", "true"},
                                      {"__ebay_legacy_return_window", "Days_30"},
                                      {"__ebay_legacy_return_shipping_cost_payer", "Buyer"},
                                      {"__ebay_package_type", "PackageThickEnvelope"},
                                      {"__ebay_package_weight_value", "2"},
                                      {"__ebay_package_dimension_length", "12"},
                                      {"__ebay_package_dimension_width", "9"},
                                      {"__ebay_package_dimension_height", "4"}};
        // The order front, side, base matters: the success test expects uploads in this order and
        // rebuilds the bytes from the same three names.
        for (const char* name : {"front", "side", "base"}) {
            // The file on disk gets a random name, while the readable one, such as front.jpg, is
            // kept only in the draft's image entry. Upload and cleanup checks go by the random
            // name.
            const std::string stored = Uuid::random().uuidString() + ".jpg";
            files::writeAtomically(storage.draftImagesDirectoryPath / stored, test::smallJpeg(name));
            draft.images.emplace_back(Uuid::random(), std::string(name) + ".jpg", stored);
        }
        // Saved last, once the image entries are in place, because publish() reads the draft back
        // from disk and not from this member.
        storage.saveSavedDrafts({draft});
    }

    /// Every file of the drafts folder with its bytes.
    std::map<std::string, std::string> contents() const
    {
        // Keyed by path relative to the scratch folder, for example drafts/saved-drafts.json.
        // Comparing two of these maps reveals an added, removed or altered file. Empty directories
        // leave no entry.
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path() / "drafts"))
            if (entry.is_regular_file())
                all[std::filesystem::relative(entry.path(), scratch.path()).string()] = files::readTextFile(
                    entry.path());
        return all;
    }
};

// One publish against the fake services, with what it leaves behind for the assertions: the
// requests the fakes received, the log lines and the credentials handed over for storing.
struct PublishRun {
    // Must stay ahead of the two fakes below, which are constructed from it; members are
    // initialised in declaration order.
    FakeEbayService ebay;
    FakeEbayTrading trading{ebay};
    FakeEbayMedia media{ebay};
    // Held while a line is appended. The tests read the log without it, after publish() has
    // returned.
    std::mutex logMutex;
    std::vector<std::string> log;
    // Empty until the authorization step passes on refreshed credentials, so a value here shows
    // that the refresh result was handed over for storing.
    std::optional<EbayOAuthEnvironmentCredentials> persisted;

    PublishRun()
    {
        // The keys here and the refresh token below have to match the stored credentials built in
        // publish(), since the refresh is made with those.
        ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
        ebay.issueRefreshToken("v^1.1#refresh", "https://api.ebay.com/oauth/api_scope/sell.inventory");
    }

    EbayRequestLogger logger()
    {
        // The returned callback keeps a pointer to this run, so the run must outlive any code that
        // still logs through it.
        return [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        };
    }

    // Resolves the payload from the saved draft, publishes it, then archives the draft and removes
    // its photos. An exception from resolving or publishing leaves before the archive step, so
    // nothing in the drafts folder has been touched by then.
    EbayDraftUploadResult publish(SellerWorkspace& workspace)
    {
        // Points the services at the fake's origin. The environment is production throughout, so
        // these addresses are what keep the requests away from the real eBay.
        const auto addresses = EbayServiceAddresses::allAt(ebay.origin());
        auto runnerDependencies = EbayRequestRuntimeCoordinator::Dependencies::live(date::now);
        // Waits requested by the request runner return at once, so a pause between attempts would
        // not slow the test.
        runnerDependencies.sleep = [](std::chrono::duration<double>) {};
        const auto runner = EbayRequestRuntimeCoordinator::makePerformRequest(runnerDependencies);
        const EbayOAuthTransportCoordinator::Dependencies oauth{
            .httpClient = defaultHttpClient(), .cancellation = {}, .addresses = addresses};

        // The store's resolver closures over the real rules, and the real readiness.
        test::ListingPublishTestStore::Store store;
        // The resolver has to look for photos in the folder where the workspace wrote them.
        store.imagesFolder = workspace.storage.draftImagesDirectoryPath;
        // Shared between the store and this function; the raw pointer given to the resolver below
        // stays valid because this owner lives until the function returns.
        auto account = std::make_shared<EbayAccountDataSnapshot>();
        // Without seller profiles, the shipping and return terms come from the draft's own fields,
        // which is why the expected request spells out ShippingDetails and ReturnPolicy.
        account->sellerProfileOptedIn = false;
        account->policies.marketplaceID = "EBAY_US";
        store.realReadinessAccount = account;
        // The draft supplies Brand, so the required field is present when the payload is resolved.
        store.categoryMetadata.requiredFieldNames = {"Brand"};
        store.shippingCatalog = test::ListingPublishTestStore::priorityMailCatalog();
        // Read back from disk, so the save and load path is exercised too. This copy is also what
        // the archive step uses later; at(0) throws if no draft was saved.
        const auto saved = workspace.storage.loadSavedDrafts().at(0);
        const auto payload = EbayListingPayloadResolver::resolveDraftUploadPayload(
            {.draftID = saved.id,
             .snapshot = saved.editorSnapshot,
             .images = saved.images,
             .legacyShippingDetails = saved.legacyShippingDetails,
             .environment = EbayEnvironment::production,
             .accountSnapshot = account.get()},
            store.dependencies());

        // Stored tokens whose access token has expired: refreshed at the token endpoint.
        EbayOAuthEnvironmentCredentials stored;
        stored.clientID = "app-id";
        stored.clientSecret = "cert-id";
        stored.accessToken = "v^1.1#expired-access";
        // Already past by the clock given to the authorization check, which forces a refresh
        // before the publish.
        stored.accessTokenExpiresAt = publishTime - std::chrono::minutes(5);
        stored.refreshToken = "v^1.1#refresh";
        // Still 500 days away, so the refresh token can be used to obtain a new access token.
        stored.refreshTokenExpiresAt = publishTime + std::chrono::hours(24 * 500);
        stored.scopes = "https://api.ebay.com/oauth/api_scope/sell.inventory";

        // The lambdas capture locals of this function by reference, which holds because the
        // mutation runs to completion inside it.
        const EbayListingMutationCoordinator::Dependencies mutation{
            .ensureAuthorizationReadyForRun =
                [&](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& credentials) {
                    // Works from the stored refresh token, so the authorization code exchange is
                    // left empty. Refreshed credentials are copied into persisted, where the test
                    // picks up the new access token.
                    return EbayAuthorizationCoordinator::ensureAuthorizationReadyForRun(
                        {.environment = environment,
                         .credentials = credentials,
                         .persistCredentials = [this](const EbayOAuthEnvironmentCredentials& c) { persisted = c; }},
                        {.exchangeAuthorizationCode = {},
                         .refreshAccessToken =
                             [&](EbayEnvironment e, const EbayOAuthEnvironmentCredentials& c) {
                                 return EbayOAuthTransportCoordinator::refreshUserAccessToken(e, c, oauth);
                             },
                         .now = [] { return publishTime; }});
                },
            .publishDraft =
                [&](const EbayListingMutationCoordinator::DraftPublishRequest& request,
                    const EbayRequestLogger& logger) {
                    EbayListingTransportCoordinator::Dependencies transport;
                    // A second place where a refresh could happen. Its result would not be written
                    // to persisted, so a different token obtained here would make the test's
                    // comparison with the stored one fail.
                    transport.resolveUserAccessToken = [&](EbayEnvironment e,
                                                           const EbayOAuthEnvironmentCredentials& c) {
                        return EbayTokenResolutionCoordinator::resolvedUserAccessToken(
                            e, c,
                            {.fetchApplicationAccessToken = {},
                             .refreshUserAccessToken = [&](EbayEnvironment e2,
                                                           const EbayOAuthEnvironmentCredentials& c2) {
                                 return EbayOAuthTransportCoordinator::refreshUserAccessToken(e2, c2, oauth);
                             }});
                    };
                    // Media uploads and the Trading request share this runner and its no-op sleep.
                    transport.performRequest = runner;
                    transport.addresses = addresses;
                    return EbayListingTransportCoordinator::publishDraftListing({.environment = request.environment,
                                                                                 .credentials = request.credentials,
                                                                                 .payload = request.payload,
                                                                                 .requestLogger = logger,
                                                                                 .cancellation = {}},
                                                                                transport);
                },
            .updateActiveListing = {}};
        // Throws when eBay answers with a failure, which skips the archive and the photo deletion
        // below.
        const auto result = EbayListingMutationCoordinator::publishDraft(
            {.environment = EbayEnvironment::production,
             .credentials = stored,
             .authorizationPolicy = EbayListingMutationCoordinator::AuthorizationPolicy::draftPublishing(),
             .requestLogger = logger(),
             .cancellation = {}},
            payload, mutation);

        // Recorded only once eBay accepted the listing.
        const auto archived = workspace.storage.archivePublishedDraft(
            {.savedDrafts = workspace.storage.loadSavedDrafts(),
             .publishedDrafts = workspace.storage.loadPublishedDrafts(),
             .draftID = saved.id,
             .snapshot = saved.editorSnapshot,
             .images = saved.images,
             .legacyShippingDetails = saved.legacyShippingDetails,
             .environment = EbayEnvironment::production,
             .result = result,
             .uploadLogPath = std::nullopt,
             .now = publishTime,
             .beforeSaveSavedDrafts = {},
             .beforeSavePublishedDrafts = {}});
        // Must follow the archive, which copies the photos into the published folder; deleting the
        // originals first would leave nothing to copy. Only the names the archive reports as
        // removed are passed on.
        DraftStorageCoordinator::deleteStoredImages(archived.removedSavedDraftImageFilenames,
                                                    workspace.storage.draftImagesDirectoryPath);
        return result;
    }
};

/// The draft's fixed UUID closes the item: a repeat of this create is refused by eBay.
/// No credentials: the token travels in the request's header.
std::string expectedRequestBody(const Uuid& draftID)
{
    // Compared as one exact string, so element order, line breaks and indentation count, including
    // the shallower indent of NameValueList. Quantity 1 and the disabled best offer are not set by
    // the workspace. The picture addresses follow upload order, and the last element is computed
    // from the draft's id.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<AddFixedPriceItemRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
           "  <WarningLevel>High</WarningLevel>\n"
           "  <Item>\n"
           "    <PrimaryCategory>\n"
           "      <CategoryID>20625</CategoryID>\n"
           "    </PrimaryCategory>\n"
           "    <SKU>PYX-001</SKU>\n"
           "    <Title>Vintage Pyrex Primary Colors Mixing Bowl Set</Title>\n"
           "    <Description>Three bowls, no chips.</Description>\n"
           "    <ConditionID>3000</ConditionID>\n"
           "    <ConditionDescription>Light utensil marks.</ConditionDescription>\n"
           "    <ListingDuration>GTC</ListingDuration>\n"
           "    <ListingType>FixedPriceItem</ListingType>\n"
           "    <Currency>USD</Currency>\n"
           "    <StartPrice currencyID=\"USD\">49.50</StartPrice>\n"
           "    <Quantity>1</Quantity>\n"
           "    <BestOfferDetails>\n"
           "      <BestOfferEnabled>false</BestOfferEnabled>\n"
           "    </BestOfferDetails>\n"
           "    <Location>Portland, OR</Location>\n"
           "    <PostalCode>97201</PostalCode>\n"
           "    <Country>US</Country>\n"
           "    <DispatchTimeMax>2</DispatchTimeMax>\n"
           "    <ShippingDetails>\n"
           "      <ShippingType>Calculated</ShippingType>\n"
           "      <ShippingServiceOptions>\n"
           "        <ShippingServicePriority>1</ShippingServicePriority>\n"
           "        <ShippingService>USPSPriority</ShippingService>\n"
           "      </ShippingServiceOptions>\n"
           "    </ShippingDetails>\n"
           "    <ReturnPolicy>\n"
           "      <ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>\n"
           "      <ReturnsWithinOption>Days_30</ReturnsWithinOption>\n"
           "      <ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption>\n"
           "    </ReturnPolicy>\n"
           "    <ShippingPackageDetails>\n"
           "      <ShippingPackage>PackageThickEnvelope</ShippingPackage>\n"
           "      <WeightMajor unit=\"lbs\">2</WeightMajor>\n"
           "      <WeightMinor unit=\"oz\">0</WeightMinor>\n"
           "      <PackageLength>12</PackageLength>\n"
           "      <PackageWidth>9</PackageWidth>\n"
           "      <PackageDepth>4</PackageDepth>\n"
           "      <MeasurementUnit>English</MeasurementUnit>\n"
           "    </ShippingPackageDetails>\n"
           "    <PictureDetails>\n"
           "      <PictureURL>" +
           FakeEbayMedia::hostedURL(1) +
           "</PictureURL>\n"
           "      <PictureURL>" +
           FakeEbayMedia::hostedURL(2) +
           "</PictureURL>\n"
           "      <PictureURL>" +
           FakeEbayMedia::hostedURL(3) +
           "</PictureURL>\n"
           "    </PictureDetails>\n"
           "    <ItemSpecifics>\n"
           "  <NameValueList>\n"
           "    <Name>Brand</Name>\n"
           "    <Value>Pyrex</Value>\n"
           "  </NameValueList>\n"
           "    </ItemSpecifics>\n"
           "    <UUID>" +
           listingUUID(draftID) +
           "</UUID>\n"
           "  </Item>\n"
           "</AddFixedPriceItemRequest>";
}

TEST(ListingPublishEndToEndTest, ASavedDraftWithThreePhotosBecomesALiveListing)
{
    SellerWorkspace workspace;
    PublishRun run;
    // The answer must be in place before publish() sends its request. The number and address in it
    // are the ones expected in the result and in the archive.
    run.trading.setAnswer(
        "AddFixedPriceItem",
        FakeEbayTrading::answer("AddFixedPriceItem", "Success",
                                "<ItemID>110554459381</ItemID>\n<ListingDetails><ViewItemURL>"
                                "https://www.ebay.com/itm/110554459381</ViewItemURL></ListingDetails>"));
    const auto result = run.publish(workspace);

    EXPECT_EQ(result.listingID, "110554459381");
    EXPECT_EQ(result.listingURL->string(), "https://www.ebay.com/itm/110554459381");
    EXPECT_EQ(result.sku, "PYX-001");

    // The token was refreshed once and stored; every request used the fresh one.
    ASSERT_TRUE(run.persisted);
    const std::string freshToken = run.persisted->accessToken;
    // Differs from the expired token only if the refresh really took place.
    EXPECT_NE(freshToken, "v^1.1#expired-access");
    // The count is asserted before the loop, because the same index is used to reach into the
    // draft's three images.
    const auto uploads = run.media.uploads();
    ASSERT_EQ(uploads.size(), 3U);
    for (std::size_t index = 0; index < uploads.size(); ++index) {
        EXPECT_EQ(uploads[index].authorization, "Bearer " + freshToken);
        EXPECT_EQ(uploads[index].fileName, workspace.draft.images[index].storedFilename);
        // Maps index 0, 1 and 2 to the names used by the workspace constructor, so swapped or
        // mixed-up photos are noticed.
        const Bytes photo = test::smallJpeg(index == 0 ? "front" : index == 1 ? "side" : "base");
        EXPECT_EQ(uploads[index].content, std::string(photo.begin(), photo.end()));
    }
    // Exactly one request is expected: a resend of the create call would appear as a second entry.
    const auto requests = run.trading.requests("AddFixedPriceItem");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].body, expectedRequestBody(workspace.draft.id));
    EXPECT_EQ(FakeEbayTrading::requestToken(requests[0]), freshToken);
    // Site 0 is the United States, in line with the EBAY_US marketplace of the account.
    EXPECT_EQ(requests[0].header("X-EBAY-API-SITEID"), std::optional<std::string>("0"));

    // The archive: the record with its event, the copied photos, the saved draft gone.
    EXPECT_TRUE(workspace.storage.loadSavedDrafts().empty());
    const auto published = workspace.storage.loadPublishedDrafts();
    ASSERT_EQ(published.size(), 1U);
    // Looks at the raw file as well as the loaded records, to show that the listing number is in
    // the stored text itself.
    const std::string publishedFile = files::readTextFile(workspace.storage.publishedDraftsFilePath);
    EXPECT_NE(publishedFile.find("110554459381"), std::string::npos);
    EXPECT_EQ(published[0].sourceDraftID, workspace.draft.id);
    ASSERT_EQ(published[0].publishEvents.size(), 1U);
    const auto& event = published[0].publishEvents[0];
    // Equality is possible because the archive is given the fixed instant as its current time.
    EXPECT_EQ(event.publishedAt, publishTime);
    EXPECT_EQ(event.listingID, "110554459381");
    EXPECT_EQ(event.sku, "PYX-001");
    EXPECT_EQ(event.listingURL, result.listingURL);
    EXPECT_EQ(published[0].images.size(), 3U);
    // Uses the file names from the published record, whereas the next loop uses those of the
    // original draft to show that the source photos are gone.
    for (const auto& image : published[0].images)
        EXPECT_TRUE(files::exists(workspace.storage.publishedDraftImagesFolder / image.storedFilename));
    for (const auto& image : workspace.draft.images)
        EXPECT_FALSE(files::exists(workspace.storage.draftImagesDirectoryPath / image.storedFilename));

    // No token in any log line.
    EXPECT_FALSE(run.log.empty());
    // Searches for each token as a substring, so one embedded in a header or body dump is found
    // too. The preceding check matters, since an empty log would let both loops pass without
    // testing anything.
    for (const auto& line : run.log)
        for (const std::string& token : run.ebay.issuedTokens()) EXPECT_EQ(line.find(token), std::string::npos) << line;
    for (const auto& line : run.log) EXPECT_EQ(line.find("v^1.1#refresh"), std::string::npos) << line;
}

// Shows that a rejected listing changes no file: the saved draft and its photos must remain for
// another attempt. The token refresh still runs, but its result goes into the run object and not
// into the drafts folder.
TEST(ListingPublishEndToEndTest, AFailedAcknowledgementLeavesTheWorkspaceAsItWas)
{
    SellerWorkspace workspace;
    // Done before the snapshot, so the comparison starts from a workspace whose empty published
    // list has already been saved.
    workspace.storage.savePublishedDrafts({});
    PublishRun run;
    // Carries one error with a code, a short text and a long text, and no body elements, so there
    // is no listing number to record.
    run.trading.setAnswer("AddFixedPriceItem",
                          FakeEbayTrading::answer("AddFixedPriceItem", "Failure", "",
                                                  {{"240", "The item cannot be listed or modified.",
                                                    "The title may contain improper words."}}));
    // Taken after all setup and just before the publish, so a difference can only come from the
    // publish itself.
    const auto before = workspace.contents();
    const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] { run.publish(workspace); });
    // The failure is read from the acknowledgement in the answer, and the error carries -1 in
    // place of an HTTP status.
    EXPECT_EQ(error.statusCode(), -1);
    // Only the prefix is fixed here; the wording after it is left open and printed if the check
    // fails.
    EXPECT_TRUE(text::startsWith(error.message(), "AddFixedPriceItem failed: ")) << error.message();
    // Equal maps mean the same file names and the same bytes, so even a rewrite with different
    // content would fail.
    EXPECT_EQ(workspace.contents(), before);
}

} // namespace
} // namespace quendral
