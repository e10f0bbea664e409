// A live legacy listing loaded with GetItem from the fake eBay, its two photos
// downloaded from the fake picture host, edited (title, price, flat shipping
// cost) and revised with ReviseFixedPriceItem through the real resolver,
// orchestration, request runner and Trading reader.

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "ListingPublishTestStore.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayAuthorizationCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayActiveListingDetailCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingMutationCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingTransportCoordinator.h"
#include "QuendralWorkflowCore/ListingPublish/EbaySellerListingTransportCoordinator.h"
#include "support/FakeEbayMedia.h"
#include "support/FakeEbayPictures.h"
#include "support/FakeEbayTrading.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace Detail = EbayActiveListingDetailCoordinator;
namespace Key = EbayDraftPublishFieldKey;

const Date editTime = *date::parseIso8601("2026-12-17T06:00:00Z");

const char* const domesticShippingDetails = R"(<ShippingDetails>
      <ApplyShippingDiscount>false</ApplyShippingDiscount>
      <SalesTax>
        <SalesTaxPercent>0.0</SalesTaxPercent>
        <ShippingIncludedInTax>false</ShippingIncludedInTax>
      </SalesTax>
      <ShippingServiceOptions>
        <ShippingService>USPSPriority</ShippingService>
        <ShippingServiceCost currencyID="USD">5.00</ShippingServiceCost>
        <ShippingServicePriority>1</ShippingServicePriority>
        <ShippingPackage>PackageThickEnvelope</ShippingPackage>
        <FreeShipping>false</FreeShipping>
      </ShippingServiceOptions>
      <ShippingType>Flat</ShippingType>
    </ShippingDetails>)";

std::string getItemContent(const Url& front, const Url& side,
                           const std::string& shippingDetails = domesticShippingDetails)
{
    return R"(<Item>
    <Country>US</Country>
    <Currency>USD</Currency>
    <Description><![CDATA[<p>Three bowls, <b>no chips</b>.</p>]]></Description>
    <ItemID>110554459381</ItemID>
    <ListingDetails>
      <ViewItemURL>https://www.ebay.com/itm/110554459381</ViewItemURL>
    </ListingDetails>
    <ListingDuration>GTC</ListingDuration>
    <ListingType>FixedPriceItem</ListingType>
    <Location>Portland, OR</Location>
    <PostalCode>97201</PostalCode>
    <PrimaryCategory>
      <CategoryID>20625</CategoryID>
      <CategoryName>Home &amp; Garden:Kitchen, Dining &amp; Bar:Bowls</CategoryName>
    </PrimaryCategory>
    <Quantity>3</Quantity>
    <SellingStatus>
      <CurrentPrice currencyID="USD">49.50</CurrentPrice>
      <QuantitySold>1</QuantitySold>
      <ListingStatus>Active</ListingStatus>
    </SellingStatus>
    )" + shippingDetails +
           R"(
    <SKU>PYX-001</SKU>
    <Title>Vintage Pyrex Mixing Bowl Set</Title>
    <PictureDetails>
      <PictureURL>)" +
           front.string() + R"(</PictureURL>
      <PictureURL>)" +
           side.string() + R"(</PictureURL>
    </PictureDetails>
    <DispatchTimeMax>2</DispatchTimeMax>
    <ReturnPolicy>
      <RefundOption>MoneyBack</RefundOption>
      <ReturnsWithinOption>Days_30</ReturnsWithinOption>
      <ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>
      <ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption>
    </ReturnPolicy>
  </Item>)";
}

/// What the store's detail builder makes of a loaded listing, as far as this journey needs it.
EbaySellerActiveListingDetail detailFromGetItem(const Detail::DetailBuildContext& context)
{
    const auto& seed = context.detailSeed;
    EbaySellerActiveListingDetail detail;
    auto& snapshot = detail.snapshot;
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    snapshot.title = seed.title;
    snapshot.sku = seed.sku;
    snapshot.listPrice = seed.currentPrice;
    snapshot.categoryID = context.resolvedCategory.categoryID;
    snapshot.categoryPath = context.resolvedCategory.categoryPath;
    snapshot.description = "Three bowls, no chips.";
    snapshot.fieldValuesByName = {
        {std::string(Key::sourceListingType), seed.listingType},
        {std::string(Key::sourceDescriptionHTML), seed.descriptionHTML},
        {std::string(Key::legacyLocationName), seed.location},
        {std::string(Key::legacyPostalCode), seed.postalCode},
        {std::string(Key::legacyCountry), seed.country},
        {std::string(Key::legacyDispatchTimeMax), seed.dispatchTimeMax},
        {std::string(Key::legacyShippingRateType), seed.shippingRateType},
        {std::string(Key::legacyShippingServiceCode), seed.shippingServiceCode},
        {std::string(Key::legacyShippingCost), seed.shippingServiceCost},
        {std::string(Key::legacyReturnsAccepted), seed.returnsAccepted == true ? "true" : "false"},
        {std::string(Key::legacyReturnWindow), seed.returnWindow},
        {std::string(Key::legacyReturnShippingCostPayer), seed.returnShippingCostPayer},
        {"Brand", "Pyrex"}};
    detail.images = context.downloadedImages;
    detail.sourcePictureURLs = seed.pictureURLs;
    detail.imageDirectoryURL = Url::fromFilePath(context.imageDirectory);
    detail.legacyShippingDetails = seed.existingShippingDetails;
    detail.legacyReturnPolicy = seed.existingReturnPolicy;
    detail.fetchedAt = editTime;
    detail.statusMessage = context.imageDownloadFailures.empty() ? "Loaded." : context.imageDownloadFailures.front();
    return detail;
}

struct LiveListingJourney {
    test_support::ScratchFolder scratch;
    FakeEbayService ebay;
    FakeEbayTrading trading{ebay};
    FakeEbayMedia media{ebay};
    FakeEbayPictures pictures{ebay};
    EbayServiceAddresses addresses = EbayServiceAddresses::allAt(ebay.origin());
    EbayPerformRequest runner;
    std::mutex logMutex;
    std::vector<std::string> log;
    EbayOAuthEnvironmentCredentials credentials;
    EbayAccountDataSnapshot account;
    EbaySellerActiveListing row;

    LiveListingJourney()
    {
        auto runnerDependencies = EbayRequestRuntimeCoordinator::Dependencies::live(date::now);
        runnerDependencies.sleep = [](std::chrono::duration<double>) {};
        runner = EbayRequestRuntimeCoordinator::makePerformRequest(runnerDependencies);
        trading.acceptUserAccessToken("v^1.1#access");
        credentials.clientID = "app-id";
        credentials.clientSecret = "cert-id";
        credentials.accessToken = "v^1.1#access";
        credentials.accessTokenExpiresAt = editTime + std::chrono::hours(2);
        credentials.refreshToken = "v^1.1#refresh";
        credentials.refreshTokenExpiresAt = editTime + std::chrono::hours(24 * 500);
        account.sellerProfileOptedIn = false;
        account.identity.registrationMarketplaceID = "EBAY_US";
        account.policies.marketplaceID = "EBAY_US";
        row.listingID = "110554459381";
        row.currency = "USD";
        row.quantityAvailable = 2;
        row.quantitySold = 1;
        row.viewItemURL = Url::parse("https://www.ebay.com/itm/110554459381");
    }

    EbayRequestLogger logger()
    {
        return [this](const std::string& line) {
            std::lock_guard lock(logMutex);
            log.push_back(line);
        };
    }

    EbayOAuthEnvironmentCredentials ready(EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& stored)
    {
        return EbayAuthorizationCoordinator::ensureAuthorizationReadyForRun(
            {.environment = environment, .credentials = stored, .persistCredentials = {}},
            {.exchangeAuthorizationCode = {}, .refreshAccessToken = {}, .now = [] { return editTime; }});
    }

    EbaySellerActiveListingDetail load()
    {
        Detail::Dependencies d;
        d.ensureAuthorizationReadyForRun = [this](EbayEnvironment e, const EbayOAuthEnvironmentCredentials& c) {
            return ready(e, c);
        };
        d.fetchActiveSellerListingDetail = [this](EbayEnvironment environment, const std::string& listingID,
                                                  const EbayOAuthEnvironmentCredentials& ready) {
            return EbaySellerListingTransportCoordinator::fetchActiveSellerListingDetail(
                {.environment = environment,
                 .accessToken = ready.accessToken,
                 .marketplaceID = "EBAY_US",
                 .listingID = listingID,
                 .requestLogger = logger()},
                {.performRequest = runner, .addresses = addresses});
        };
        d.resolveCategoryOption = [](const EbayCategoryOption& option) {
            return EbayCategoryOption{.categoryID = option.categoryID,
                                      .categoryPath = text::replacingAll(option.categoryPath, ":", " > ")};
        };
        d.resolveCategoryFieldResolution = [](const std::string&, const std::string&, const std::string&) {
            Detail::CategoryFieldResolution resolution;
            resolution.requirements.requiredFieldNames = {"Brand"};
            return resolution;
        };
        d.makeEditDirectory = [this](EbayEnvironment, const Uuid& id) {
            return scratch.path() / "ebay-active-listing-edit-images" / id.uuidString();
        };
        d.createDirectory = [](const std::filesystem::path& folder) { files::createDirectories(folder); };
        d.downloadResponse = Detail::liveDownloadResponse({});
        d.writeData = [](const Bytes& data, const std::filesystem::path& file) { files::writeAtomically(file, data); };
        d.makeDetail = detailFromGetItem;
        return Detail::refreshDetail({.environment = EbayEnvironment::production,
                                      .listingID = row.listingID,
                                      .summary = row,
                                      .credentials = credentials,
                                      .accountSnapshot = account,
                                      .cancellation = {}},
                                     {.missingStoredTokenMessage = "Authorize eBay OAuth for Live first.",
                                      .missingClientCredentialsMessage = "Missing eBay Client ID for Live."},
                                     d);
    }

    EbaySellerActiveListingUpdateResult revise(const EbaySellerActiveListingDetail& detail,
                                               const ListingEditorSnapshot& edited,
                                               const TradingShippingDetailsSnapshot& editedShipping)
    {
        test::ListingPublishTestStore::Store store;
        store.realReadinessAccount = std::make_shared<const EbayAccountDataSnapshot>(account);
        store.categoryMetadata.requiredFieldNames = {"Brand"};
        store.shippingCatalog = test::ListingPublishTestStore::priorityMailCatalog();
        auto resolverDependencies = store.dependencies();
        resolverDependencies.cachedLegacyReturnPolicyCategoryPolicy = [](EbayEnvironment, const std::string&,
                                                                         const std::string&) {
            return std::optional<EbayLegacyReturnPolicyCategoryPolicy>();
        };
        resolverDependencies.normalizedSellerActiveListingUpdateQuantityToPublish =
            [](std::int64_t requested, std::optional<std::int64_t>) { return std::max<std::int64_t>(requested, 0); };

        const auto payload = EbayListingPayloadResolver::resolveActiveListingUpdatePayload(
            {.readinessDraftID = Uuid::random(),
             .listing = row,
             .originalSnapshot = detail.snapshot,
             .snapshot = edited,
             .originalLegacyShippingDetails = detail.legacyShippingDetails,
             .workingLegacyShippingDetails = editedShipping,
             .originalLegacyReturnPolicy = detail.legacyReturnPolicy,
             .workingLegacyReturnPolicy = detail.legacyReturnPolicy,
             .images = detail.images,
             .imageDirectory = *detail.imageDirectoryURL.filePath(),
             .sourcePictureURLs = detail.sourcePictureURLs,
             .environment = EbayEnvironment::production,
             .accountSnapshot = account},
            resolverDependencies);

        const EbayListingMutationCoordinator::Dependencies mutation{
            .ensureAuthorizationReadyForRun = [this](EbayEnvironment e,
                                                     const EbayOAuthEnvironmentCredentials& c) { return ready(e, c); },
            .publishDraft = {},
            .updateActiveListing =
                [this](const EbayListingMutationCoordinator::ActiveListingUpdateRequest& request,
                       const EbayRequestLogger& requestLogger) {
                    EbayListingTransportCoordinator::Dependencies transport;
                    transport.resolveUserAccessToken = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials& c) {
                        return c.accessToken;
                    };
                    transport.performRequest = runner;
                    transport.addresses = addresses;
                    return EbayListingTransportCoordinator::updateActiveListing(
                        {.environment = request.environment,
                         .credentials = request.credentials,
                         .listingID = request.listingID,
                         .existingViewItemURL = request.existingViewItemURL,
                         .payload = request.payload,
                         .requestLogger = requestLogger,
                         .cancellation = {}},
                        transport);
                }};
        return EbayListingMutationCoordinator::updateActiveListing(
            {.environment = EbayEnvironment::production,
             .credentials = credentials,
             .authorizationPolicy = EbayListingMutationCoordinator::AuthorizationPolicy::activeListingUpdate(
                 EbayEnvironment::production),
             .requestLogger = logger(),
             .cancellation = {}},
            {.listingID = row.listingID, .existingViewItemURL = row.viewItemURL, .payload = payload}, mutation);
    }
};

std::size_t positionOf(const std::string& body, const std::string& part)
{
    const auto position = body.find(part);
    EXPECT_NE(position, std::string::npos) << part;
    return position;
}

TEST(ActiveListingReviseEndToEndTest, ALegacyListingIsLoadedEditedAndRevisedWithItsOwnTermsKept)
{
    LiveListingJourney journey;
    const Url front = journey.pictures.add("/images/g/AbC/s-l1600.jpg", "image/jpeg", "JPEG front");
    const Url side = journey.pictures.add("/images/g/DeF/s-l1600.png", "image/png", "PNG side");
    journey.trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", getItemContent(front, side)));
    journey.trading.setAnswer(
        "ReviseFixedPriceItem",
        FakeEbayTrading::answer("ReviseFixedPriceItem", "Warning", "<ItemID>110554459381</ItemID>",
                                {{"21917091", "Requested StartPrice and Quantity revision is redundant.",
                                  "The existing price and quantity values are identical.", "Warning"}}));

    // The load: both photos in a folder of their own.
    const auto detail = journey.load();
    EXPECT_EQ(detail.statusMessage, "Loaded.");
    ASSERT_EQ(detail.images.size(), 2U);
    const auto folder = *detail.imageDirectoryURL.filePath();
    EXPECT_EQ(folder.parent_path(), journey.scratch.path() / "ebay-active-listing-edit-images");
    EXPECT_EQ(files::readTextFile(folder / detail.images[0].storedFilename), "JPEG front");
    EXPECT_EQ(files::readTextFile(folder / detail.images[1].storedFilename), "PNG side");
    EXPECT_TRUE(text::endsWith(detail.images[1].storedFilename, ".png"));
    EXPECT_EQ(detail.images[0].originalFilename, "s-l1600.jpg");
    EXPECT_EQ(journey.pictures.requestedPaths().size(), 2U);
    ASSERT_TRUE(detail.legacyShippingDetails);
    ASSERT_TRUE(detail.legacyReturnPolicy);

    // The seller's edits: title, price and the flat shipping cost.
    ListingEditorSnapshot edited = detail.snapshot;
    edited.title = "Vintage Pyrex Mixing Bowl Set of 3";
    edited.listPrice = "44";
    edited.fieldValuesByName[std::string(Key::legacyShippingCost)] = "6.50";
    TradingShippingDetailsSnapshot editedShipping = *detail.legacyShippingDetails;
    editedShipping.domesticServices.at(0).cost = "6.50";
    const auto result = journey.revise(detail, edited, editedShipping);

    EXPECT_EQ(result, (EbaySellerActiveListingUpdateResult{.listingID = "110554459381",
                                                           .listingURL = journey.row.viewItemURL,
                                                           .method = EbaySellerActiveListingUpdateMethod::trading}));
    EXPECT_TRUE(journey.media.uploads().empty()); // the listing's own pictures are reused
    const auto requests = journey.trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(requests.size(), 1U);
    const std::string body = requests[0].body;
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "Item/ItemID"),
              std::vector<std::string>{"110554459381"});
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "Item/Title"),
              std::vector<std::string>{"Vintage Pyrex Mixing Bowl Set of 3"});
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "Item/StartPrice"), std::vector<std::string>{"44.00"});
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "Item/Description"),
              std::vector<std::string>{"<p>Three bowls, <b>no chips</b>.</p>"});
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "PictureDetails/PictureURL"),
              (std::vector<std::string>{front.string(), side.string()}));
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "ShippingServiceOptions/ShippingServiceCost"),
              std::vector<std::string>{"6.50"});
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "ReturnPolicy/ReturnsWithinOption"),
              std::vector<std::string>{"Days_30"});
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "ReturnPolicy/RefundOption"),
              std::vector<std::string>{"MoneyBack"});
    // The preserved ShippingDetails: the written elements first, then what this
    // system does not model, unchanged; the service's own package is not sent back.
    const std::size_t details = positionOf(body, "    <ShippingDetails>\n");
    const std::size_t written = positionOf(body, "      </ShippingServiceOptions>\n");
    const std::size_t salesTax = positionOf(body, "      <SalesTax>\n"
                                                  "        <SalesTaxPercent>0.0</SalesTaxPercent>\n"
                                                  "        <ShippingIncludedInTax>false</ShippingIncludedInTax>\n"
                                                  "      </SalesTax>\n");
    const std::size_t discount = positionOf(body, "      <ApplyShippingDiscount>false</ApplyShippingDiscount>\n");
    const std::size_t end = positionOf(body, "    </ShippingDetails>\n");
    EXPECT_LT(details, written);
    EXPECT_LT(written, discount);
    EXPECT_LT(discount, salesTax);
    EXPECT_LT(salesTax, end);
    EXPECT_EQ(body.find("ShippingPackage"), std::string::npos);
    // Best Offer is off, so no offer prices may stay behind on eBay.
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "DeletedField"),
              (std::vector<std::string>{"Item.ListingDetails.MinimumBestOfferPrice",
                                        "Item.ListingDetails.BestOfferAutoAcceptPrice"}));

    // No token in any log line, and the reuse was logged.
    EXPECT_NE(std::find(journey.log.begin(), journey.log.end(),
                        "Reusing 2 existing eBay picture URL(s) for the live listing update."),
              journey.log.end());
    for (const auto& line : journey.log) EXPECT_EQ(line.find("v^1.1#access"), std::string::npos) << line;
}

TEST(ActiveListingReviseEndToEndTest, ARevisedTitleLeavesTheSellersShipToExclusionsInForce)
{
    // A listing that ships abroad under the seller's My eBay exclusion list, as GetItem reports it.
    const std::string internationalShippingDetails = R"(<ShippingDetails>
      <ExcludeShipToLocation>Alaska/Hawaii</ExcludeShipToLocation>
      <ExcludeShipToLocation>PO Box</ExcludeShipToLocation>
      <ExcludeShipToLocation>Africa</ExcludeShipToLocation>
      <InternationalShippingServiceOption>
        <ShippingService>USPSPriorityMailInternational</ShippingService>
        <ShippingServiceCost currencyID="USD">28.00</ShippingServiceCost>
        <ShippingServicePriority>1</ShippingServicePriority>
        <ShipToLocation>Worldwide</ShipToLocation>
      </InternationalShippingServiceOption>
      <SellerExcludeShipToLocationsPreference>true</SellerExcludeShipToLocationsPreference>
      <ShippingServiceOptions>
        <ShippingService>USPSPriority</ShippingService>
        <ShippingServiceCost currencyID="USD">5.00</ShippingServiceCost>
        <ShippingServicePriority>1</ShippingServicePriority>
        <FreeShipping>false</FreeShipping>
      </ShippingServiceOptions>
      <ShippingType>Flat</ShippingType>
    </ShippingDetails>
    <ShipToLocations>Worldwide</ShipToLocations>)";
    LiveListingJourney journey;
    const Url front = journey.pictures.add("/images/g/AbC/s-l1600.jpg", "image/jpeg", "JPEG front");
    const Url side = journey.pictures.add("/images/g/DeF/s-l1600.png", "image/png", "PNG side");
    journey.trading.setAnswer(
        "GetItem",
        FakeEbayTrading::answer("GetItem", "Success", getItemContent(front, side, internationalShippingDetails)));
    journey.trading.setAnswer("ReviseFixedPriceItem", FakeEbayTrading::answer("ReviseFixedPriceItem", "Success",
                                                                              "<ItemID>110554459381</ItemID>"));

    const auto detail = journey.load();
    ASSERT_TRUE(detail.legacyShippingDetails);
    EXPECT_EQ(detail.legacyShippingDetails->excludeShipToLocations,
              (std::vector<std::string>{"Alaska/Hawaii", "PO Box", "Africa"}))
        << "the editor shows the exclusions in force";
    ListingEditorSnapshot edited = detail.snapshot;
    edited.title = "Vintage Pyrex Mixing Bowl Set of 3";
    journey.revise(detail, edited, *detail.legacyShippingDetails);

    // The seller adds Greenland: the listing gets its own list, the account's
    // exclusions with it, since any exclusion sent replaces the account list.
    TradingShippingDetailsSnapshot withGreenland = *detail.legacyShippingDetails;
    withGreenland.excludeShipToLocations.push_back("GL");
    journey.revise(detail, edited, withGreenland);

    const auto requests = journey.trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[0], "ShippingDetails/ExcludeShipToLocation"),
              (std::vector<std::string>{"Alaska/Hawaii", "PO Box", "Africa"}));
    EXPECT_EQ(
        FakeEbayTrading::requestElementTexts(requests[0], "ShippingDetails/SellerExcludeShipToLocationsPreference"),
        std::vector<std::string>{"true"});
    EXPECT_EQ(requests[0].body.find("NONE"), std::string::npos);
    EXPECT_EQ(FakeEbayTrading::requestElementTexts(requests[1], "ShippingDetails/ExcludeShipToLocation"),
              (std::vector<std::string>{"Alaska/Hawaii", "PO Box", "Africa", "GL"}));
    EXPECT_EQ(
        FakeEbayTrading::requestElementTexts(requests[1], "ShippingDetails/SellerExcludeShipToLocationsPreference"),
        std::vector<std::string>{"false"});
}

} // namespace
} // namespace quendral
