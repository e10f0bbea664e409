#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportModels.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

EbayBrowseSearchResponse decodeBrowse(std::string_view body)
{
    EbayBrowseSearchResponse response;
    from_json(parseJson(body), response);
    return response;
}

EbayBrowseItemSummary decodeOne(std::string_view summary)
{
    const auto response = decodeBrowse(R"({"itemSummaries":[)" + std::string(summary) + "]}");
    return response.itemSummaries.at(0);
}

TEST(EbayBrowseTransportModelsTest, ReadsAPublishedSearchAnswer)
{
    const auto response = decodeBrowse(R"({
        "href": "https://api.ebay.com/buy/browse/v1/item_summary/search?q=lego&limit=200&offset=0",
        "total": 2417, "next": "…", "limit": 200, "offset": 0,
        "itemSummaries": [{
            "itemId": "v1|110551234567|0", "title": "LEGO Star Wars Millennium Falcon 75192",
            "leafCategoryIds": ["19006"], "categories": [{"categoryId": "19006", "categoryName": "LEGO Complete Sets & Packs"}],
            "price": {"value": "649.99", "currency": "USD"},
            "condition": "New", "conditionId": "1000", "epid": "2254553614",
            "shippingOptions": [{"shippingCostType": "FIXED", "shippingCost": {"value": "19.95", "currency": "USD"}}],
            "buyingOptions": ["FIXED_PRICE"], "seller": {"username": "bricks"}, "adultOnly": false
        }]
    })");
    EXPECT_EQ(response.total, 2417);
    ASSERT_EQ(response.itemSummaries.size(), 1u);
    const auto& item = response.itemSummaries[0];
    EXPECT_EQ(item.itemId, "v1|110551234567|0");
    EXPECT_EQ(item.price, (EbayBrowseItemSummary::EbayBrowsePrice{"649.99", "USD"}));
    ASSERT_EQ(item.shippingOptions.size(), 1u);
    EXPECT_EQ(item.shippingOptions[0].shippingCostType, "FIXED");
    EXPECT_EQ(item.shippingOptions[0].shippingCost->value, "19.95");
    EXPECT_EQ(item.conditionId, "1000");
    EXPECT_EQ(item.epid, "2254553614");
    EXPECT_EQ(item.leafCategoryIDs, std::vector<std::string>{"19006"});

    // An empty object is an answer without listings.
    EXPECT_EQ(decodeBrowse("{}"), EbayBrowseSearchResponse{});
}

TEST(EbayBrowseTransportModelsTest, IdentifiersAndTextsAreReadLeniently)
{
    auto item = decodeOne(R"({"itemId": 123456, "conditionId": true, "title": "   ", "epid": null})");
    EXPECT_EQ(item.itemId, "123456");
    EXPECT_EQ(item.conditionId, "true");
    EXPECT_EQ(item.title, std::nullopt);
    EXPECT_EQ(item.epid, "");
    EXPECT_EQ(item.price, std::nullopt); // decodes; the pricing skips it later

    item = decodeOne(R"({"itemId": {"nested": 1}, "condition": ["Used"]})");
    EXPECT_EQ(item.itemId, std::nullopt);
    EXPECT_EQ(item.condition, std::nullopt);
    EXPECT_EQ(item.conditionId, "");
}

TEST(EbayBrowseTransportModelsTest, LeafCategoriesComeFromTheListOrTheSingleCategory)
{
    struct Case {
        const char* summary;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"({"leafCategoryIds": [" 9355 ", ""]})", {"9355"}},
        {R"({"leafCategoryIds": [], "categoryId": "9355"})", {}},
        {R"({"categoryId": 9355})", {"9355"}},
        {R"({"leafCategoryIds": " 617 "})", {"617"}},
        {R"({"leafCategoryIds": [617, 618], "categoryId": "9355"})", {"9355"}},
        {R"({})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeOne(c.summary).leafCategoryIDs, c.expected) << c.summary;
}

TEST(EbayBrowseTransportModelsTest, GTINsAreReadInEveryPublishedForm)
{
    struct Case {
        const char* summary;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"({"gtin": "0885909950805"})", {"0885909950805"}},
        {R"({"gtin": [" 0885909950805", ""]})", {" 0885909950805", ""}},
        {R"({"gtin": {"value": "0885909950805"}})", {"0885909950805"}},
        {R"({"gtin": [{"value": "0885909950805"}, {"value": "885909950805"}]})", {"0885909950805", "885909950805"}},
        {R"({"gtin": 885909950805})", {"885909950805"}},
        {R"({"gtin": [{"value": 1}]})", {}},
        {R"({"gtin": null})", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeOne(c.summary).gtinValues, c.expected) << c.summary;
}

TEST(EbayBrowseTransportModelsTest, AMalformedPriceOrShippingFailsTheWholeAnswer)
{
    const char* bodies[] = {
        R"({"itemSummaries": [{"itemId": "1"}, {"itemId": "2", "price": {"value": 12.5, "currency": "USD"}}]})",
        R"({"itemSummaries": [{"price": {"value": "12.50"}}]})",
        R"({"itemSummaries": [{"shippingOptions": {"shippingCostType": "FIXED"}}]})",
        R"({"itemSummaries": [{"shippingOptions": [{"shippingCostType": 3}]}]})",
        R"({"itemSummaries": [{"shippingOptions": [{"shippingCost": "4.99"}]}]})",
        R"({"total": "12"})",
        R"({"itemSummaries": {"itemId": "1"}})",
        R"({"itemSummaries": ["v1|1|0"]})",
        R"([])",
    };
    for (const char* body : bodies) EXPECT_THROW(decodeBrowse(body), JsonReadError) << body;
}

} // namespace
} // namespace quendral
