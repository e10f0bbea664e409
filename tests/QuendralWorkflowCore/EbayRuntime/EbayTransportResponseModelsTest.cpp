#include "QuendralWorkflowCore/EbayRuntime/EbayTransportResponseModels.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

template <class T>
T decoded(std::string_view body)
{
    return parseJson(body).get<T>();
}

TEST(EbayTransportResponseModelsTest, TheErrorBodyIsReadStrictly)
{
    const auto body = decoded<EbayAPIErrorResponse>(
        R"({"errors":[{"errorId":25002,"domain":"API_INVENTORY","message":"m","longMessage":"l","parameters":[]}]})");
    ASSERT_EQ(body.errors.size(), 1u);
    EXPECT_EQ(body.errors[0].errorId, 25002);
    EXPECT_EQ(body.errors[0].longMessage, "l");
    EXPECT_TRUE(decoded<EbayAPIErrorResponse>(R"({"errors":[]})").errors.empty());
    for (std::string_view bad : {R"({"errors":[{"errorId":"25002","message":"m"}]})", R"({"errors":[{"errorId":1}]})",
                                 R"({"errors":[{"message":"m","longMessage":5}]})", R"({"errors":{"message":"m"}})",
                                 R"({"error":"x"})", R"([])"}) {
        EXPECT_THROW(decoded<EbayAPIErrorResponse>(bad), JsonReadError) << bad;
    }
}

TEST(EbayTransportResponseModelsTest, OfferAnswersAcceptLooseForms)
{
    EXPECT_EQ(decoded<EbayCreateOfferResponse>(R"({"offerId":123456})").offerId, "123456");
    EXPECT_EQ(decoded<EbayCreateOfferResponse>(R"({"offerId":"  ","offerID":"9"})").offerId, "9");
    EXPECT_EQ(decoded<EbayCreateOfferResponse>(R"({"offerId":" "})").offerId, std::nullopt);
    EXPECT_THROW(decoded<EbayCreateOfferResponse>(R"("123")"), JsonReadError);

    EXPECT_EQ(decoded<EbayPublishOfferResponse>(R"({"itemId":"110"})").listingId, "110");
    EXPECT_EQ(decoded<EbayPublishOfferResponse>(R"({"listingId":"1","inventoryItemGroupKey":"g"})").listingId, "1");

    struct Case {
        std::string_view body;
        std::vector<std::string> offerIds;
    };
    const Case cases[] = {
        {R"({"offers":{"offerId":"1"}})", {"1"}},
        {R"({"offerSummaries":[{"offerId":"1"},{"offerID":2}]})", {"1", "2"}},
        {R"([{"offerId":"1"}])", {"1"}},
        {R"("nothing")", {}},
        {R"({"offers":[{"offerId":"1"},5]})", {}},
        {R"({"offers":[{"offerId":"1"},5],"offer":{"offerId":"3"}})", {"3"}},
        {R"({"offers":[],"offer":{"offerId":"3"}})", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ids;
        for (const auto& offer : decoded<EbayGetOffersResponse>(c.body).offers)
            ids.push_back(offer.offerId.value_or("-"));
        EXPECT_EQ(ids, c.offerIds) << c.body;
    }
    const auto summary =
        decoded<EbayGetOffersResponse>(R"({"offers":[{"marketplaceID":"EBAY_US","sku":7}]})").offers.at(0);
    EXPECT_EQ(summary.marketplaceId, "EBAY_US");
    EXPECT_EQ(summary.sku, "7");
    EXPECT_EQ(decoded<EbayGetOffersResponse>(R"({"offers":[{"marketplaceId":"A","marketplaceID":"B"}]})")
                  .offers.at(0)
                  .marketplaceId,
              "A");
}

TEST(EbayTransportResponseModelsTest, TheUploadedImageAddressIsFoundWhereverItIs)
{
    struct Case {
        std::string_view body;
        std::optional<std::string> url;
    };
    const Case cases[] = {
        {R"({"href":"https://i.ebayimg.com/1"})", "https://i.ebayimg.com/1"},
        {R"({"imageUrl":" ","image":{"url":"https://i/2"}})", "https://i/2"},
        {R"({"images":[{"id":"a"},{"imageUrl":"https://i/3"}]})", "https://i/3"},
        {R"({"images":{"href":"https://i/4"}})", "https://i/4"},
        {R"({"image":null,"images":[]})", std::nullopt},
        {R"({"imageURL":"  "})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(decoded<EbayMediaImageUploadResponse>(c.body).imageURL, c.url) << c.body;
    EXPECT_THROW(decoded<EbayMediaImageUploadResponse>(R"({"image":"https://i/5","images":[{"url":"https://i/6"}]})"),
                 JsonReadError);
    EXPECT_THROW(decoded<EbayMediaImageUploadResponse>(R"({"image":[]})"), JsonReadError);
}

} // namespace
} // namespace quendral
