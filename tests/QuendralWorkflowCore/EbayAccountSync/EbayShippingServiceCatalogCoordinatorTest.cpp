#include "QuendralWorkflowCore/EbayAccountSync/EbayShippingServiceCatalogCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace Catalog = EbayShippingServiceCatalogCoordinator;

Date at(const char* iso) { return *date::parseIso8601(iso); }

EbayShippingServiceSummary tradingService(std::string code, std::string description, std::string carrier = {},
                                          std::string carrierDescription = {})
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = std::move(description);
    service.carrierCode = std::move(carrier);
    service.carrierDescription = std::move(carrierDescription);
    return service;
}

struct CatalogHarness {
    std::vector<HttpRequest> sent;
    std::vector<std::string> lines;
    std::function<std::vector<std::uint8_t>(const HttpRequest&)> metadata = [](const HttpRequest&) {
        const std::string body = R"({"shippingServices":[]})";
        return std::vector<std::uint8_t>(body.begin(), body.end());
    };
    std::function<std::string()> applicationToken = [] { return std::string("app-token"); };
    Catalog::TradingShippingDetails trading{"Success", {}, {{"USPS", "U.S. Postal Service"}}, {}};
    bool withLogger = true;

    EbayShippingServiceCatalogSnapshot fetch(std::string marketplace = " EBAY_GB ")
    {
        Catalog::Dependencies dependencies;
        dependencies.resolveApplicationAccessToken = [this](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
            return applicationToken();
        };
        dependencies.resolveUserAccessToken = [](EbayEnvironment, const EbayOAuthEnvironmentCredentials&) {
            return std::string("user&<token>");
        };
        dependencies.performRequest = [this](const HttpRequest& request, const std::string& prefix,
                                             const EbayRequestLogger&) {
            sent.push_back(request);
            if (text::endsWith(request.url, "/ws/api.dll")) {
                EXPECT_EQ(prefix, "eBay GeteBayDetails request failed");
                return std::vector<std::uint8_t>{'<', 'x', '/', '>'};
            }
            EXPECT_EQ(prefix, "Metadata get_shipping_services failed");
            return metadata(request);
        };
        dependencies.siteID = [](std::string_view marketplaceID) {
            return std::string(text::trimmed(marketplaceID) == "EBAY_GB" ? "3" : "0");
        };
        dependencies.parseShippingDetails = [this](const std::vector<std::uint8_t>&) { return trading; };
        dependencies.now = [] { return at("2026-05-01T12:00:00Z"); };
        dependencies.addresses = EbayServiceAddresses::allAt(*Url::parse("https://api.ebay.test/"));
        EbayRequestLogger logger;
        if (withLogger) logger = [this](const std::string& line) { lines.push_back(line); };
        return Catalog::fetchCatalog({std::move(marketplace), EbayEnvironment::production, {}, logger}, dependencies);
    }
};

TEST(EbayShippingServiceCatalogCoordinatorTest, TheMetadataAnswerIsUsedWhenItDecodes)
{
    CatalogHarness h;
    const auto catalog = h.fetch();
    EXPECT_EQ(catalog.marketplaceID, "EBAY_GB");
    EXPECT_EQ(catalog.siteID, "3");
    EXPECT_EQ(catalog.syncedAt, at("2026-05-01T12:00:00Z"));
    EXPECT_TRUE(catalog.services.empty());
    ASSERT_EQ(h.sent.size(), 1u);
    EXPECT_EQ(h.sent[0].url,
              "https://api.ebay.test/sell/metadata/v1/shipping/marketplace/EBAY_GB/get_shipping_services");
    EXPECT_EQ(h.sent[0].headers, (HttpHeaders{{"Authorization", "Bearer app-token"}, {"Accept", "application/json"}}));
    EXPECT_EQ(h.lines, std::vector<std::string>{
                           "Fetching eBay shipping services via Metadata get_shipping_services for EBAY_GB (site 3)."});
}

TEST(EbayShippingServiceCatalogCoordinatorTest, AnyMetadataFailureFallsBackToGeteBayDetails)
{
    const auto answering = [](std::string body) {
        return [body](const HttpRequest&) { return std::vector<std::uint8_t>(body.begin(), body.end()); };
    };
    struct Case {
        const char* name;
        std::function<void(CatalogHarness&)> setUp;
        std::string marketplace;
    };
    const std::vector<Case> cases = {
        {"no shippingServices key", [&](CatalogHarness& h) { h.metadata = answering("{}"); }, "EBAY_GB"},
        {"a service without its required code",
         [&](CatalogHarness& h) {
             h.metadata = answering(R"({"shippingServices":[{"description":"x","internationalService":false,
                 "shippingCostTypes":[],"packageLimits":{},"validForSellingFlow":true}]})");
         },
         "EBAY_GB"},
        {"HTTP failure",
         [](CatalogHarness& h) {
             h.metadata = [](const HttpRequest&) -> std::vector<std::uint8_t> {
                 throw OpenAIItemIdentifierError::requestFailed(500, "Metadata get_shipping_services failed: oops");
             };
         },
         "EBAY_GB"},
        {"application token failure",
         [](CatalogHarness& h) {
             h.applicationToken = []() -> std::string {
                 throw OpenAIItemIdentifierError::missingEbayApplicationCredentials();
             };
         },
         "EBAY_GB"},
        {"a marketplace id that is no address segment", [](CatalogHarness&) {}, ".."},
    };
    for (const auto& c : cases) {
        CatalogHarness h;
        c.setUp(h);
        const auto catalog = h.fetch(c.marketplace);
        EXPECT_EQ(catalog.carriers.size(), 1u) << c.name;
        ASSERT_FALSE(h.sent.empty());
        EXPECT_TRUE(text::endsWith(h.sent.back().url, "/ws/api.dll")) << c.name;
        for (const auto& request : h.sent) EXPECT_EQ(request.url.find("/.."), std::string::npos) << c.name;
        const auto warnings = std::count_if(h.lines.begin(), h.lines.end(), [](const std::string& line) {
            return text::startsWith(line, "WARNING: Metadata shipping service request failed: ") &&
                   text::endsWith(line, ". Falling back to Trading GeteBayDetails.");
        });
        EXPECT_EQ(warnings, 1) << c.name;
    }
}

TEST(EbayShippingServiceCatalogCoordinatorTest, TheFallbackWarningShowsNoCredentialAndNeedsNoLogger)
{
    CatalogHarness h;
    h.metadata = [](const HttpRequest&) -> std::vector<std::uint8_t> {
        throw OpenAIItemIdentifierError::requestFailed(
            401, "Metadata get_shipping_services failed: Authorization: Bearer v^1.1#app-9Zq "
                 "{\"access_token\":\"v^1.1#app-9Zq\"}");
    };
    h.fetch();
    ASSERT_EQ(h.lines.size(), 3u);
    EXPECT_TRUE(text::startsWith(h.lines[1], "WARNING: Metadata shipping service request failed: ")) << h.lines[1];
    EXPECT_NE(h.lines[1].find("[REDACTED]"), std::string::npos) << h.lines[1];
    EXPECT_EQ(h.lines[1].find("app-9Zq"), std::string::npos) << h.lines[1];

    // Without a logger the fallback still happens, silently.
    CatalogHarness silent;
    silent.withLogger = false;
    silent.metadata = h.metadata;
    EXPECT_EQ(silent.fetch().carriers.size(), 1u);
    EXPECT_TRUE(text::endsWith(silent.sent.back().url, "/ws/api.dll"));
}

TEST(EbayShippingServiceCatalogCoordinatorTest, TheMarketplaceIsOneEscapedSegment)
{
    for (const auto& [marketplace, path] : std::vector<std::pair<std::string, std::string>>{
             {"../EBAY_US", "/marketplace/..%2FEBAY_US/get_shipping_services"},
             {"EBAY US", "/marketplace/EBAY%20US/get_shipping_services"}}) {
        CatalogHarness h;
        h.fetch(marketplace);
        ASSERT_EQ(h.sent.size(), 1u);
        EXPECT_TRUE(text::endsWith(h.sent[0].url, path)) << h.sent[0].url;
    }
}

TEST(EbayShippingServiceCatalogCoordinatorTest, TheGeteBayDetailsRequestAndItsAcknowledgement)
{
    CatalogHarness h;
    h.metadata = [](const HttpRequest&) -> std::vector<std::uint8_t> {
        throw OpenAIItemIdentifierError::requestFailed(500, "down");
    };
    h.fetch();
    const auto& post = h.sent.back();
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.url, "https://api.ebay.test/ws/api.dll");
    EXPECT_EQ(post.headers, (HttpHeaders{{"Content-Type", "text/xml"},
                                         {"X-EBAY-API-REQUEST-ENCODING", "xml"},
                                         {"X-EBAY-API-CALL-NAME", "GeteBayDetails"},
                                         {"X-EBAY-API-COMPATIBILITY-LEVEL", "1451"},
                                         {"X-EBAY-API-SITEID", "3"},
                                         {"X-EBAY-API-IAF-TOKEN", "user&<token>"}}));
    EXPECT_EQ(std::string(post.body.begin(), post.body.end()),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<GeteBayDetailsRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
              "  <DetailName>ShippingCarrierDetails</DetailName>\n"
              "  <DetailName>ShippingServiceDetails</DetailName>\n"
              "</GeteBayDetailsRequest>");

    for (const auto& [ack, errors, message] :
         std::vector<std::tuple<std::string, std::vector<std::string>, std::string>>{
             {" PartialFailure ", {"A", "B"}, "GeteBayDetails failed: A B"},
             {"failure", {}, "GeteBayDetails failed: Unknown Trading API failure."}}) {
        CatalogHarness failing;
        failing.metadata = h.metadata;
        failing.trading.ack = ack;
        failing.trading.errorMessages = errors;
        const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] { failing.fetch(); });
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message(), message);
    }

    CatalogHarness blank;
    blank.withLogger = false;
    EXPECT_EQ(test::thrownBy<OpenAIItemIdentifierError>([&] { blank.fetch("  "); }).message(),
              "eBay marketplace ID is missing.");
    EXPECT_TRUE(blank.sent.empty());
}

TEST(EbayShippingServiceCatalogCoordinatorTest, MetadataNormalisation)
{
    const auto response = parseJson(R"({"shippingServices":[
        {"description":"Ground","internationalService":false,"shippingCarrier":" fedex ","shippingCostTypes":
         ["flat"," CALCULATED ","Flat","FREIGHT"],"shippingService":"Ground","packageLimits":{},"validForSellingFlow":true,
         "minShippingTime":1,"maxShippingTime":null,"shippingCategory":" STANDARD "},
        {"description":"blank code","internationalService":false,"shippingCarrier":"UPS","shippingCostTypes":[],
         "shippingService":"  ","packageLimits":{},"validForSellingFlow":true},
        {"description":"ground later","internationalService":true,"shippingCarrier":"DHL_GM","shippingCostTypes":[],
         "shippingService":" ground ","packageLimits":{},"validForSellingFlow":false},
        {"description":"Air","internationalService":false,"shippingCarrier":"ebay_send","shippingCostTypes":[],
         "shippingService":"Air","packageLimits":{},"validForSellingFlow":true}]})")
                              .get<MetadataShippingServicesResponse>();
    const auto catalog = Catalog::normalizedCatalogSnapshot(response, "EBAY_US", "0", at("2026-05-01T12:00:00Z"));
    ASSERT_EQ(catalog.services.size(), 2u);
    EXPECT_EQ(catalog.services[0].serviceCode, "Air");
    const auto& ground = catalog.services[1];
    EXPECT_EQ(ground.serviceCode, "ground");
    EXPECT_EQ(ground.description, "ground later");
    EXPECT_TRUE(ground.isInternational);
    EXPECT_EQ(ground.carrierDescription, "");
    EXPECT_TRUE(ground.packageTypes.empty());
    std::vector<std::pair<std::string, std::string>> carriers;
    for (const auto& carrier : catalog.carriers) carriers.emplace_back(carrier.carrierCode, carrier.description);
    EXPECT_EQ(carriers, (std::vector<std::pair<std::string, std::string>>{
                            {"DHL_GM", "DHL Global Mail"}, {"ebay_send", "eBay Send"}, {"fedex", "FedEx"}}));
    EXPECT_EQ(Catalog::normalizedMetadataServiceTypes({"flat", " CALCULATED ", "Flat", "FREIGHT"}),
              (std::vector<std::string>{"Flat", "Calculated"}));
    EXPECT_EQ(Catalog::normalizedMetadataCarrierDescription(" UPS "), "UPS");
}

TEST(EbayShippingServiceCatalogCoordinatorTest, TradingNormalisation)
{
    Catalog::TradingShippingDetails answer;
    answer.carriers = {{" USPS ", " U.S. Postal Service "}, {"usps", "Later"}, {"UPS", ""}, {" ", "blank"}};
    auto first = tradingService("USPSPriority", "Priority Mail", "usps");
    first.serviceTypes = {" Flat", "flat", ""};
    answer.services = {first, tradingService("b-service", "bravo", "UPS"), tradingService("A-service", "Alpha", "ZZ"),
                       tradingService(" ", "dropped")};
    const auto catalog = Catalog::normalizedTradingCatalogSnapshot(answer, "EBAY_US", "0", at("2026-05-01T12:00:00Z"));
    ASSERT_EQ(catalog.carriers.size(), 2u);
    // "U.S. Postal Service" sorts before "UPS": punctuation counts in the comparison.
    EXPECT_EQ(catalog.carriers[0].carrierCode, "USPS");
    EXPECT_EQ(catalog.carriers[0].description, "U.S. Postal Service");
    std::vector<std::string> labels;
    for (const auto& service : catalog.services) labels.push_back(service.displayLabel());
    EXPECT_EQ(labels, (std::vector<std::string>{"Alpha", "U.S. Postal Service Priority Mail", "UPS bravo"}));
    EXPECT_EQ(catalog.services[1].serviceTypes, std::vector<std::string>{"Flat"});
    EXPECT_EQ(catalog.services[0].carrierDescription, "");
}

} // namespace
} // namespace quendral
