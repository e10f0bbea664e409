#include "QuendralWorkflowCore/ListingPublish/EbayOfferManagementCoordinator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "support/FakeEbayOffers.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Offers = EbayOfferManagementCoordinator;
namespace Runner = EbayRequestRuntimeCoordinator;
using Summary = EbayGetOffersResponse::EbayOfferSummary;

const std::string offerPath(FakeEbayOffers::offersPath);

/// The real request runner against the fake eBay's offers.
struct OfferHarness {
    FakeEbayService ebay;
    FakeEbayOffers offers{ebay};
    std::vector<std::string> lines;

    Offers::Dependencies dependencies()
    {
        auto runner = Runner::Dependencies::live(date::now);
        runner.sleep = [](std::chrono::duration<double>) {};
        return {Runner::makePerformRequest(runner), EbayServiceAddresses::allAt(ebay.origin())};
    }
    Offers::OfferLookupRequest lookup(std::string sku = "QM-7", std::optional<std::string> listingID = std::nullopt)
    {
        return {.environment = EbayEnvironment::sandbox,
                .accessToken = "user-token",
                .sku = std::move(sku),
                .marketplaceID = " ebay_us ",
                .format = "fixed_price",
                .listingID = std::move(listingID),
                .requestLogger = [this](const std::string& line) { lines.push_back(line); }};
    }
};

std::vector<UrlQueryItem> queryOf(const RecordedRequest& request) { return request.queryItems(); }

/// An offer's fields in order, for comparing lists of offers.
std::vector<std::optional<std::string>> offerFields(const std::vector<Summary>& offers)
{
    std::vector<std::optional<std::string>> fields;
    for (const auto& o : offers)
        fields.insert(fields.end(), {o.offerId, o.sku, o.marketplaceId, o.format, o.listingId, o.status});
    return fields;
}

TEST(EbayOfferManagementCoordinatorTest, TheLookupAsksBySkuMarketplaceAndFormatAndReturnsTheOfferID)
{
    OfferHarness h;
    h.offers.addOffer(R"({"offerId":" 5001 ","sku":"QM-7","marketplaceId":"EBAY_US","format":"FIXED_PRICE"})");

    EXPECT_EQ(Offers::findExistingOfferID(h.lookup("  QM-7\n"), h.dependencies()), "5001");

    const auto sent = h.ebay.requests(offerPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer user-token");
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    EXPECT_EQ(queryOf(sent[0]),
              (std::vector<UrlQueryItem>{{"sku", "QM-7"}, {"marketplace_id", "EBAY_US"}, {"format", "FIXED_PRICE"}}));
    EXPECT_FALSE(h.lines.empty());

    // A blank SKU is no failure and sends nothing.
    EXPECT_EQ(Offers::findExistingOfferID(h.lookup(" \t "), h.dependencies()), std::nullopt);
    EXPECT_EQ(h.ebay.requests(offerPath).size(), 1u);
}

TEST(EbayOfferManagementCoordinatorTest, NotFoundAndBadRequestTryTheLessSpecificQueries)
{
    // 404, then 200: the second answer is used.
    OfferHarness found;
    found.ebay.enqueue("GET", offerPath, FakeEbayService::restErrors(404, {{25713, "This Offer is not available."}}));
    found.offers.addOffer(R"({"offerId":"6001","sku":"QM-7","marketplaceId":"EBAY_US","format":"AUCTION"})");
    EXPECT_EQ(Offers::findExistingOfferID(found.lookup(), found.dependencies()), "6001");
    const auto sent = found.ebay.requests(offerPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(queryOf(sent[1]), (std::vector<UrlQueryItem>{{"sku", "QM-7"}, {"marketplace_id", "EBAY_US"}}));

    // Three 400s: the lookup fails with the third answer's error.
    OfferHarness refused;
    for (const long long id : {25701LL, 25702LL, 25703LL}) {
        refused.ebay.enqueue("GET", offerPath,
                             FakeEbayService::restErrors(400, {{id, "Refused " + std::to_string(id)}}));
    }
    const auto error = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Offers::findExistingOfferID(refused.lookup(), refused.dependencies()); });
    EXPECT_EQ(error.statusCode(), 400);
    EXPECT_TRUE(text::contains(error.message(), "[errorId 25703] Refused 25703")) << error.message();
    EXPECT_TRUE(text::startsWith(error.message(), "eBay offer lookup request failed: ")) << error.message();
    const auto tried = refused.ebay.requests(offerPath);
    ASSERT_EQ(tried.size(), 3u);
    EXPECT_EQ(queryOf(tried[2]), (std::vector<UrlQueryItem>{{"sku", "QM-7"}}));

    // A 500 ends the lookup at once (after the runner's own attempts at the same query).
    OfferHarness broken;
    for (int i = 0; i < 3; ++i) {
        broken.ebay.enqueue("GET", offerPath, FakeEbayService::restErrors(500, {{25001, "System error."}}));
    }
    const auto fatal = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Offers::findExistingOfferID(broken.lookup(), broken.dependencies()); });
    EXPECT_EQ(fatal.statusCode(), 500);
    for (const auto& request : broken.ebay.requests(offerPath)) {
        EXPECT_EQ(request.queryValue("format"), "FIXED_PRICE"); // the next query was never tried
    }

    // An answer that is not JSON ends it too, as a decode failure.
    OfferHarness garbled;
    garbled.ebay.enqueue("GET", offerPath, ScriptedResponse::text("<html>maintenance</html>"));
    const auto decode = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Offers::findExistingOfferID(garbled.lookup(), garbled.dependencies()); });
    EXPECT_EQ(decode.statusCode(), -1);
    EXPECT_TRUE(text::startsWith(decode.message(), "eBay offer lookup response decode failed: ")) << decode.message();
    EXPECT_EQ(garbled.ebay.requests(offerPath).size(), 1u);
}

TEST(EbayOfferManagementCoordinatorTest, TheAnswerIsReadWhateverItsShape)
{
    struct Case {
        std::string body;
        std::vector<Summary> offers;
    };
    const std::vector<Case> cases{
        {R"([{"offerId":"1","sku":"A"},{"offerID":2}])", {{.offerId = "1", .sku = "A"}, {.offerId = "2"}}},
        {R"({"offer":{"offerId":"3","listingID":"99","status":" PUBLISHED "}})",
         {{.offerId = "3", .listingId = "99", .status = "PUBLISHED"}}},
        {R"({"offerSummaries":[{"offerId":"  ","marketplaceID":"EBAY_GB","format":true}]})",
         {{.marketplaceId = "EBAY_GB", .format = "true"}}},
        {R"({"offers":[],"offer":{"offerId":"4"}})", {}},
        {R"({"total":0})", {}},
        {R"("nothing")", {}},
    };
    for (const auto& c : cases) {
        const auto response = Runner::decodeResponse<EbayGetOffersResponse>(
            std::vector<std::uint8_t>(c.body.begin(), c.body.end()), "eBay offer lookup", HttpRequest{});
        EXPECT_EQ(offerFields(response.offers), offerFields(c.offers)) << c.body;
    }
}

TEST(EbayOfferManagementCoordinatorTest, TheOfferIsChosenByListingThenByHowManyKeysMatch)
{
    struct Case {
        std::string name;
        std::vector<Summary> offers;
        std::string listing;
        std::optional<std::string> chosen;
    };
    const Summary all{.offerId = "all", .sku = "QM-7", .marketplaceId = "EBAY_US", .format = "FIXED_PRICE"};
    const Summary skuAndMarket{.offerId = "market", .sku = " qm-7 ", .marketplaceId = "ebay_us", .format = "AUCTION"};
    const Summary skuOnly{.offerId = "sku", .sku = "QM-7", .marketplaceId = "EBAY_GB"};
    const Summary listed{.offerId = "listed", .sku = "OTHER", .listingId = " 110554 "};
    const Summary stranger{.offerId = "first", .sku = "ZZ-1"};
    const std::vector<Case> cases{
        {"listing wins over everything", {all, listed}, "110554", "listed"},
        {"listing given but not found", {skuOnly, all}, "999", "all"},
        {"all three keys", {skuOnly, skuAndMarket, all}, "", "all"},
        {"sku and marketplace", {skuOnly, skuAndMarket}, "", "market"},
        {"sku only", {stranger, skuOnly}, "", "sku"},
        {"nothing matches: the first", {stranger, listed}, "", "first"},
        {"no offers", {}, "", std::nullopt},
        {"chosen offer without id",
         {{.sku = "QM-7", .marketplaceId = "EBAY_US", .format = "FIXED_PRICE"}, all},
         "",
         std::nullopt},
    };
    for (const auto& c : cases) {
        OfferHarness h;
        Json body = Json::array();
        for (const auto& offer : c.offers) {
            Json item = Json::object();
            if (offer.offerId) item["offerId"] = *offer.offerId;
            if (offer.sku) item["sku"] = *offer.sku;
            if (offer.marketplaceId) item["marketplaceId"] = *offer.marketplaceId;
            if (offer.format) item["format"] = *offer.format;
            if (offer.listingId) item["listingId"] = *offer.listingId;
            body.push_back(item);
        }
        h.ebay.enqueue("GET", offerPath, ScriptedResponse::json(compact(Json{{"offers", body}})));
        EXPECT_EQ(Offers::findExistingOfferID(h.lookup("QM-7", c.listing), h.dependencies()), c.chosen) << c.name;
    }
}

TEST(EbayOfferManagementCoordinatorTest, AnUpdatePutsTheBodyUnchangedOnTheOffer)
{
    OfferHarness h;
    h.offers.addOffer(R"({"offerId":"50 01/x","sku":"QM-7"})");
    const std::string body = R"({"availableQuantity":3,"pricingSummary":{"price":{"value":"24.50","currency":"USD"}}})";

    Offers::updateOffer({.environment = EbayEnvironment::production,
                         .accessToken = "user-token",
                         .offerID = " 50 01/x ",
                         .offerBodyData = std::vector<std::uint8_t>(body.begin(), body.end()),
                         .contentLanguageHeader = "en-US"},
                        h.dependencies());

    const auto sent = h.ebay.requests(FakeEbayOffers::offerPath("50 01/x"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/sell/inventory/v1/offer/50%2001%2Fx");
    EXPECT_EQ(sent[0].method, "PUT");
    EXPECT_EQ(sent[0].body, body);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer user-token");
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].header("Accept"), "application/json");
    EXPECT_EQ(sent[0].header("Content-Language"), "en-US");

    // An offer eBay does not know fails with the update's prefix.
    const auto unknown = test::thrownBy<OpenAIItemIdentifierError>([&] {
        Offers::updateOffer({.accessToken = "user-token", .offerID = "404404", .contentLanguageHeader = "en-US"},
                            h.dependencies());
    });
    EXPECT_EQ(unknown.statusCode(), 404);
    EXPECT_TRUE(text::startsWith(unknown.message(), "eBay update offer request failed: ")) << unknown.message();
}

TEST(EbayOfferManagementCoordinatorTest, UnusableOfferIDsAreRefusedBeforeAnythingIsSent)
{
    OfferHarness h;
    const auto blank = test::thrownBy<OpenAIItemIdentifierError>(
        [&] { Offers::updateOffer({.accessToken = "t", .offerID = " \n"}, h.dependencies()); });
    EXPECT_EQ(blank.statusCode(), -1);
    EXPECT_EQ(blank.message(), "eBay offer update request failed: missing offer ID.");
    for (const std::string id : {".", " .. "}) {
        const auto refused = test::thrownBy<OpenAIItemIdentifierError>(
            [&] { Offers::updateOffer({.accessToken = "t", .offerID = id}, h.dependencies()); });
        EXPECT_EQ(refused.statusCode(), -1) << id;
    }
    EXPECT_TRUE(h.ebay.requests().empty());
}

TEST(EbayOfferManagementCoordinatorTest, TheThreeClassifiersReadStatusAndMessage)
{
    struct Case {
        OpenAIItemIdentifierError error;
        bool duplicate;
        bool invalidQuantity;
        bool unavailable;
    };
    using E = OpenAIItemIdentifierError;
    const std::vector<Case> cases{
        {E::requestFailed(400, "eBay x: [errorId 25002] A user error has occurred."), true, false, false},
        {E::requestFailed(400, "  Offer entity already exists  "), true, false, false},
        {E::requestFailed(409, "Offer entity already exists"), false, false, false},
        {E::requestFailed(400, "eBay x: [ERRORID 25004] bad"), false, true, false},
        {E::requestFailed(400, "Invalid Quantity for the offer"), false, true, false},
        {E::requestFailed(500, "invalid quantity"), false, false, false},
        {E::requestFailed(404, "anything at all"), false, false, true},
        {E::requestFailed(400, "[errorId 25713] This Offer is not available."), false, false, true},
        {E::requestFailed(-1, "Offer unavailable right now"), false, false, true},
        {E::requestFailed(500, "offer unavailable"), false, false, false},
        {E::requestFailed(400, "Something else"), false, false, false},
        {E::invalidResponse("offer unavailable, errorid 25002, invalid quantity"), false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Offers::isDuplicateOfferAlreadyExistsError(c.error), c.duplicate) << c.error.what();
        EXPECT_EQ(Offers::isInvalidOfferQuantityError(c.error), c.invalidQuantity) << c.error.what();
        EXPECT_EQ(Offers::isOfferLookupUnavailableError(c.error), c.unavailable) << c.error.what();
    }
}

} // namespace
} // namespace quendral
