#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportCoordinator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Transport = EbayBrowseTransportCoordinator;
using namespace std::chrono_literals;

/// The real HTTP client against the fake eBay.
struct TransportHarness {
    FakeEbayService ebay;
    FakeEbayBrowseCatalog browse{ebay};
    CancellationToken cancellation;

    Transport::Dependencies dependencies()
    {
        auto deps = Transport::Dependencies::live(cancellation);
        deps.addresses = EbayServiceAddresses::allAt(ebay.origin());
        return deps;
    }
    static Transport::RequestContext context(std::string marketplace = "EBAY_US")
    {
        return {EbayEnvironment::production, "app-token", std::move(marketplace)};
    }
    RecordedRequest lastRequest() const { return ebay.requests().back(); }
};

OpenAIItemIdentifierError requestFailure(const std::function<void()>& call)
{
    return test::thrownBy<OpenAIItemIdentifierError>(call);
}

TEST(EbayBrowseTransportCoordinatorTest, BrowseSearchSendsTheFixedFiltersAndTheRunsExtras)
{
    TransportHarness h;
    h.browse.addListing({.itemId = "v1|1|0", .title = "Canon AE-1 Program camera", .price = "189.00"});
    const auto answer = Transport::fetchBrowseSearchResponse({.query = "  canon ae-1 "}, h.context(), h.dependencies());
    ASSERT_EQ(answer.itemSummaries.size(), 1u);
    EXPECT_EQ(answer.itemSummaries[0].itemId, "v1|1|0");

    auto request = h.lastRequest();
    EXPECT_EQ(request.path, "/buy/browse/v1/item_summary/search");
    EXPECT_EQ(request.header("Authorization"), "Bearer app-token");
    EXPECT_EQ(request.header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_US");
    EXPECT_EQ(request.queryItems(),
              (std::vector<UrlQueryItem>{
                  {"q", "canon ae-1"},
                  {"limit", "200"},
                  {"filter", "buyingOptions:{FIXED_PRICE},itemLocationCountry:US,deliveryCountry:US"}}));
    // Braces and spaces are escaped; commas and colons stay readable.
    EXPECT_EQ(request.query, "q=canon%20ae-1&limit=200&filter=buyingOptions:%7BFIXED_PRICE%7D,itemLocationCountry:US,"
                             "deliveryCountry:US");

    // A fixed part repeated in other letters is dropped, a filter is trimmed,
    // and of two filters that differ in letter case only the first stays.
    Transport::fetchBrowseSearchResponse(
        {.query = "",
         .additionalFilters = {"BUYINGOPTIONS:{fixed_price}", " conditionIds:{1000} ", "", "CONDITIONIDS:{1000}"},
         .categoryIDs = {" 15230 ", " ", "625"}},
        h.context(), h.dependencies());
    request = h.lastRequest();
    EXPECT_EQ(
        request.queryItems(),
        (std::vector<UrlQueryItem>{
            {"category_ids", "15230,625"},
            {"limit", "200"},
            {"filter", "buyingOptions:{FIXED_PRICE},itemLocationCountry:US,deliveryCountry:US,conditionIds:{1000}"}}));

    // The United Kingdom marketplace, and an unknown one that falls back to the United States.
    Transport::fetchBrowseSearchResponse({.query = "camera"}, h.context(" ebay_gb "), h.dependencies());
    EXPECT_EQ(h.lastRequest().header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_GB");
    EXPECT_EQ(h.lastRequest().queryValue("filter"),
              "buyingOptions:{FIXED_PRICE},itemLocationCountry:GB,deliveryCountry:GB");
    Transport::fetchBrowseSearchResponse({.query = "camera"}, h.context("EBAY_XX"), h.dependencies());
    EXPECT_EQ(h.lastRequest().header("X-EBAY-C-MARKETPLACE-ID"), "EBAY_US");
    EXPECT_EQ(h.lastRequest().queryValue("filter"),
              "buyingOptions:{FIXED_PRICE},itemLocationCountry:US,deliveryCountry:US");
}

TEST(EbayBrowseTransportCoordinatorTest, OddButPublishedAnswerFormsAreRead)
{
    TransportHarness h;
    const std::string search(FakeEbayBrowseCatalog::searchPath);
    h.ebay.enqueue("GET", search, ScriptedResponse::json(R"({"total": 3, "itemSummaries": [
        {"itemId": 110551234567, "gtin": "0885909950805", "categoryId": 9355},
        {"itemId": "v1|2|0", "gtin": [{"value": "0885909950805"}, {"value": "885909950805"}]},
        {"itemId": "v1|3|0", "gtin": {"value": "0885909950805"}, "conditionId": 1000}
    ]})"));
    const auto answer = Transport::fetchBrowseSearchResponse({.query = "iphone"}, h.context(), h.dependencies());
    ASSERT_EQ(answer.itemSummaries.size(), 3u);
    EXPECT_EQ(answer.itemSummaries[0].itemId, "110551234567");
    EXPECT_EQ(answer.itemSummaries[0].leafCategoryIDs, std::vector<std::string>{"9355"});
    EXPECT_EQ(answer.itemSummaries[1].gtinValues, (std::vector<std::string>{"0885909950805", "885909950805"}));
    EXPECT_EQ(answer.itemSummaries[2].gtinValues, std::vector<std::string>{"0885909950805"});
    EXPECT_EQ(answer.itemSummaries[2].conditionId, "1000");

    h.ebay.enqueue("GET", search, ScriptedResponse::json("{}"));
    EXPECT_EQ(Transport::fetchBrowseSearchResponse({.query = "iphone"}, h.context(), h.dependencies()),
              EbayBrowseSearchResponse{});
}

TEST(EbayBrowseTransportCoordinatorTest, RefusedInputsSendNothing)
{
    TransportHarness h;
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case cases[] = {
        {[&] {
             Transport::fetchBrowseSearchResponse({.query = "  ", .additionalFilters = {" "}, .categoryIDs = {""}},
                                                  h.context(), h.dependencies());
         },
         "eBay browse search query, filters, and category IDs are empty."},
        {[&] { Transport::fetchProductSummarySearchResponse(" \n", h.context(), h.dependencies()); },
         "eBay product search query is empty."},
        {[&] { Transport::fetchCatalogFieldValuesForEPID("  ", h.context(), h.dependencies()); },
         "eBay EPID is missing."},
        // A dot segment would be resolved away and address the catalog root instead of a product.
        {[&] { Transport::fetchCatalogFieldValuesForEPID(" .. ", h.context(), h.dependencies()); },
         "The eBay EPID is missing or is not a usable identifier; nothing was sent to eBay."},
        {[&] { Transport::fetchCatalogFieldValuesForEPID(".", h.context(), h.dependencies()); },
         "The eBay EPID is missing or is not a usable identifier; nothing was sent to eBay."},
    };
    for (const auto& c : cases) {
        const auto error = requestFailure(c.call);
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(), c.message);
    }
    EXPECT_EQ(Transport::resolveFirstCatalogEPID(" ", h.context(), h.dependencies()), std::nullopt);
    EXPECT_EQ(Transport::resolveFirstBrowseEPID("", h.context(), h.dependencies()), std::nullopt);
    EXPECT_TRUE(h.ebay.requests().empty());
}

TEST(EbayBrowseTransportCoordinatorTest, FailedAnswersCarryTheStatusAndEbaysMessage)
{
    TransportHarness h;
    const std::string search(FakeEbayBrowseCatalog::searchPath);
    const std::string productSearch(FakeEbayBrowseCatalog::productSearchPath);

    h.ebay.enqueue("GET", search, FakeEbayService::restErrors(404, {{12001, "The item was not found.", "Long text"}}));
    auto error = requestFailure(
        [&] { Transport::fetchBrowseSearchResponse({.query = "x"}, h.context(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 404);
    EXPECT_EQ(error.message(), "eBay browse request failed: The item was not found.");
    EXPECT_EQ(h.ebay.requests(search).size(), 1u); // sent once: no retry

    ScriptedResponse binary = ScriptedResponse::text(std::string("\xff\xfe\x00oops", 7), 500);
    h.ebay.enqueue("GET", productSearch, std::move(binary));
    error = requestFailure([&] { Transport::fetchProductSummarySearchResponse("x", h.context(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 500);
    EXPECT_EQ(error.message(), "eBay product summary request failed: Unknown error");

    h.ebay.enqueue("GET", search, ScriptedResponse::text("upstream timed out", 503));
    error = requestFailure(
        [&] { Transport::fetchBrowseSearchResponse({.query = "x"}, h.context(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 503);
    EXPECT_EQ(error.message(), "eBay browse request failed: upstream timed out");

    // A quoted answer never carries a credential in clear.
    h.ebay.enqueue("GET", search,
                   ScriptedResponse::text("proxy refused Authorization: Bearer v^1.1#secret-token", 407));
    error = requestFailure(
        [&] { Transport::fetchBrowseSearchResponse({.query = "x"}, h.context(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 407);
    EXPECT_EQ(error.message().find("secret-token"), std::string::npos) << error.message();
    EXPECT_NE(error.message().find("[REDACTED]"), std::string::npos) << error.message();

    // An unknown product is eBay's 404 error body.
    error = requestFailure([&] { Transport::fetchCatalogFieldValuesForEPID("404404", h.context(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 404);
    EXPECT_EQ(error.message(), "eBay catalog product request failed: Resource not found");

    // No answer at all.
    auto deps = h.dependencies();
    deps.addresses = EbayServiceAddresses::allAt(
        *Url::parse("http://127.0.0.1:" + std::to_string(closedLoopbackPort())));
    error = requestFailure([&] { Transport::fetchBrowseSearchResponse({.query = "x"}, h.context(), deps); });
    EXPECT_EQ(error.statusCode(), -1);
    EXPECT_EQ(error.message().rfind("eBay browse request failed: ", 0), 0u) << error.message();

    // A Browse answer that does not decode is the decoder's own error.
    h.ebay.enqueue("GET", search,
                   ScriptedResponse::json(R"({"itemSummaries":[{"price":{"value":12.5,"currency":"USD"}}]})"));
    EXPECT_THROW(Transport::fetchBrowseSearchResponse({.query = "x"}, h.context(), h.dependencies()), JsonReadError);
}

TEST(EbayBrowseTransportCoordinatorTest, CatalogSearchReadsProductsFromGenericJson)
{
    TransportHarness h;
    h.browse.addProduct({.epid = "2254553614",
                         .title = "LEGO Star Wars Millennium Falcon 75192",
                         .brand = "LEGO",
                         .mpn = "75192",
                         .gtins = {"673419267557"},
                         .aspects = {{"Theme", {"Star Wars"}}, {"Piece Count", {"7541"}}}});
    const auto answer = Transport::fetchProductSummarySearchResponse(" millennium falcon ", h.context(),
                                                                     h.dependencies());
    ASSERT_EQ(answer.productSummaries.size(), 1u);
    EXPECT_EQ(answer.productSummaries[0].epid, "2254553614");
    EXPECT_EQ(answer.productSummaries[0].fieldValuesByFieldName.at("Brand"), "LEGO");
    EXPECT_EQ(answer.productSummaries[0].fieldValuesByFieldName.at("Theme"), "Star Wars");
    EXPECT_EQ(h.lastRequest().queryItems(), (std::vector<UrlQueryItem>{{"q", "millennium falcon"}, {"limit", "30"}}));
    EXPECT_EQ(h.lastRequest().path, "/commerce/catalog/v1_beta/product_summary/search");

    const std::string path(FakeEbayBrowseCatalog::productSearchPath);
    h.ebay.enqueue("GET", path, ScriptedResponse::json("{}"));
    EXPECT_TRUE(
        Transport::fetchProductSummarySearchResponse("x", h.context(), h.dependencies()).productSummaries.empty());
    h.ebay.enqueue("GET", path, ScriptedResponse::json(R"({"productSummaries":["odd",{"epid":"1","title":"One"},7]})"));
    const auto mixed = Transport::fetchProductSummarySearchResponse("x", h.context(), h.dependencies());
    ASSERT_EQ(mixed.productSummaries.size(), 1u);
    EXPECT_EQ(mixed.productSummaries[0].title, "One");

    h.ebay.enqueue("GET", path, ScriptedResponse::json(R"([{"epid":"1"}])", 200));
    const auto error = requestFailure(
        [&] { Transport::fetchProductSummarySearchResponse("x", h.context(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 200);
    EXPECT_EQ(error.message(), "eBay product summary response decode failed.");
    h.ebay.enqueue("GET", path, ScriptedResponse::text("<html>", 200));
    EXPECT_THROW(Transport::fetchProductSummarySearchResponse("x", h.context(), h.dependencies()), JsonReadError);
}

TEST(EbayBrowseTransportCoordinatorTest, ProductLookupKeepsTheEPIDInOneSegment)
{
    TransportHarness h;
    h.browse.addProduct({.epid = "2254553614", .title = "Falcon", .brand = "LEGO"});
    const auto resolution = Transport::fetchCatalogFieldValuesForEPID(" 2254553614 ", h.context(), h.dependencies());
    EXPECT_EQ(resolution,
              (EbayCatalogFieldResolution{"2254553614",
                                          {{"Brand", "LEGO"}, {"EPID", "2254553614"}, {"Product Title", "Falcon"}},
                                          "catalog_product_epid"}));
    EXPECT_EQ(h.lastRequest().path, "/commerce/catalog/v1_beta/product/2254553614");

    // A slash or a space is escaped, so the lookup never leaves the product address.
    const std::string escaped = "/commerce/catalog/v1_beta/product/..%2Fproduct_summary%2Fsearch%20x";
    h.ebay.enqueue("GET", escaped, ScriptedResponse::json(R"({"title":"No EPID in the answer"})"));
    const auto odd = Transport::fetchCatalogFieldValuesForEPID("../product_summary/search x", h.context(),
                                                               h.dependencies());
    EXPECT_EQ(h.lastRequest().path, escaped);
    EXPECT_EQ(odd.resolvedEPID, "../product_summary/search x"); // the requested EPID stands in

    h.ebay.enqueue("GET", "/commerce/catalog/v1_beta/product/7", ScriptedResponse::json(R"(["array"])", 203));
    const auto error = requestFailure(
        [&] { Transport::fetchCatalogFieldValuesForEPID("7", h.context(), h.dependencies()); });
    EXPECT_EQ(error.statusCode(), 203);
    EXPECT_EQ(error.message(), "eBay catalog product response decode failed.");
}

TEST(EbayBrowseTransportCoordinatorTest, FirstEPIDLookupsNeverFail)
{
    TransportHarness h;
    const std::string search(FakeEbayBrowseCatalog::searchPath);
    const std::string productSearch(FakeEbayBrowseCatalog::productSearchPath);

    h.ebay.enqueue("GET", productSearch,
                   ScriptedResponse::json(
                       R"({"productSummaries":[{"epid":"  ","title":"A"},{"ePID":987,"title":"B","brand":"Acme"}]})"));
    const auto catalog = Transport::resolveFirstCatalogEPID("acme", h.context(), h.dependencies());
    ASSERT_TRUE(catalog);
    EXPECT_EQ(*catalog,
              (EbayCatalogFieldResolution{
                  "987", {{"Brand", "Acme"}, {"EPID", "987"}, {"Product Title", "B"}}, "catalog_search_query"}));
    h.ebay.enqueue("GET", productSearch, ScriptedResponse::json(R"({"productSummaries":[{"title":"no epid"}]})"));
    EXPECT_EQ(Transport::resolveFirstCatalogEPID("acme", h.context(), h.dependencies()), std::nullopt);
    h.ebay.enqueue("GET", productSearch, FakeEbayService::restErrors(500, {{2003, "Internal error"}}));
    EXPECT_EQ(Transport::resolveFirstCatalogEPID("acme", h.context(), h.dependencies()), std::nullopt);

    // Listings without an EPID still give a result; the first EPID is trimmed.
    h.ebay.enqueue("GET", search,
                   FakeEbayBrowseCatalog::searchAnswer(
                       {Json::parse(R"({"itemId":"1"})"), Json::parse(R"({"itemId":"2","epid":" "})")}));
    auto browse = Transport::resolveFirstBrowseEPID("673419267557", h.context(), h.dependencies());
    ASSERT_TRUE(browse);
    EXPECT_EQ(browse->resolvedEPID, "");
    EXPECT_EQ(browse->itemSummaries.size(), 2u);
    EXPECT_EQ(h.lastRequest().queryValue("filter"),
              "buyingOptions:{FIXED_PRICE},itemLocationCountry:US,deliveryCountry:US");
    h.ebay.enqueue("GET", search,
                   FakeEbayBrowseCatalog::searchAnswer(
                       {Json::parse(R"({"itemId":"1"})"), Json::parse(R"({"itemId":"2","epid":" 55 "})")}));
    EXPECT_EQ(Transport::resolveFirstBrowseEPID("x", h.context(), h.dependencies())->resolvedEPID, "55");
    h.ebay.enqueue("GET", search, FakeEbayService::restErrors(401, {{1001, "Invalid access token"}}));
    EXPECT_EQ(Transport::resolveFirstBrowseEPID("x", h.context(), h.dependencies()), std::nullopt);

    // The probe succeeds exactly when a search for "test" does.
    EXPECT_NO_THROW(Transport::probeBrowseCredentials(h.context(), h.dependencies()));
    EXPECT_EQ(h.lastRequest().queryValue("q"), "test");
    h.ebay.enqueue("GET", search, FakeEbayService::restErrors(401, {{1001, "Invalid access token"}}));
    EXPECT_EQ(requestFailure([&] { Transport::probeBrowseCredentials(h.context(), h.dependencies()); }).statusCode(),
              401);
}

TEST(EbayBrowseTransportCoordinatorTest, StoppingTheRunEndsASearchAsACancellation)
{
    TransportHarness h;
    const std::string search(FakeEbayBrowseCatalog::searchPath);
    // Stopped once the search waits at eBay, its answer held until the search has ended.
    const auto held = std::make_shared<AnswerGate>();
    h.ebay.enqueue("GET", search, FakeEbayBrowseCatalog::searchAnswer({}).heldBy(held));
    auto stopper = std::async(std::launch::async, [&] {
        for (int waited = 0; !held->reached && waited < 60000; ++waited) std::this_thread::sleep_for(1ms);
        h.cancellation.cancel();
    });
    EXPECT_THROW(Transport::fetchBrowseSearchResponse({.query = "x"}, h.context(), h.dependencies()),
                 CancellationError);
    stopper.get();
    EXPECT_FALSE(held->answered) << "the search waited for eBay's answer";
    held->open = true;

    // A stopped run is not turned into "no EPID": the lookups pass the cancellation on.
    EXPECT_THROW(Transport::resolveFirstBrowseEPID("x", h.context(), h.dependencies()), CancellationError);
    EXPECT_THROW(Transport::resolveFirstCatalogEPID("x", h.context(), h.dependencies()), CancellationError);

    // A send closure that reports the stop as the client's cancelled error is a cancellation too.
    auto deps = h.dependencies();
    deps.sendRequest = [](const HttpRequest&) -> HttpResponse {
        throw HttpError(HttpErrorKind::cancelled, "cancelled");
    };
    EXPECT_THROW(Transport::fetchCatalogFieldValuesForEPID("1", h.context(), deps), CancellationError);
}

// Browse and the catalog quote what a refused answer says; one that quotes
// the bearer token back without a label the patterns know leaks nothing.
TEST(EbayBrowseTransportCoordinatorTest, AnAnswerQuotingTheTokenBackLeaksNothing)
{
    TransportHarness h;
    const auto echo = [](const RecordedRequest& request) { return FakeEbayService::echoingSecrets(request, 403); };
    for (std::string_view path : {Transport::browseSearchPath, Transport::productSummarySearchPath}) {
        h.ebay.addRoute("GET", std::string(path), echo);
    }
    h.ebay.addRoute("GET", std::string(Transport::catalogProductPath) + "123", echo);
    const Transport::RequestContext context{EbayEnvironment::production, "v^1.1#i^1#p^1#app/token+xyz==", "EBAY_US"};
    const std::function<void()> calls[] = {
        [&] { Transport::fetchBrowseSearchResponse({.query = "camera"}, context, h.dependencies()); },
        [&] { Transport::fetchProductSummarySearchResponse("camera", context, h.dependencies()); },
        [&] { Transport::fetchCatalogFieldValuesForEPID("123", context, h.dependencies()); },
    };
    for (const auto& call : calls) {
        const auto failure = requestFailure(call);
        const auto secrets = FakeEbayService::sentSecrets(h.lastRequest());
        ASSERT_EQ(secrets, std::vector<std::string>{"v^1.1#i^1#p^1#app/token+xyz=="});
        EXPECT_EQ(FakeEbayService::leakedSecret(failure.what(), secrets), std::nullopt) << failure.what();
        EXPECT_NE(std::string(failure.what()).find("Invalid access token [REDACTED]"), std::string::npos)
            << failure.what();
    }
}

} // namespace
} // namespace quendral
