#include "QuendralWorkflowCore/TradingXML/EbayTradingSellerListingsParser.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

EbayTradingPagedSellerListingsResponse parsedPage(std::string_view xml)
{
    return EbayTradingSellerListingsParser::parse(std::vector<std::uint8_t>(xml.begin(), xml.end()));
}

EbayTradingPagedSellerListingsResponse activeList(std::string_view items, std::string_view pagination = "")
{
    return parsedPage("<GetMyeBaySellingResponse xmlns=\"urn:ebay:apis:eBLBaseComponents\"><Ack>Success</Ack>"
                      "<ActiveList><ItemArray>" +
                      std::string(items) + "</ItemArray>" + std::string(pagination) +
                      "</ActiveList></GetMyeBaySellingResponse>");
}

TEST(EbayTradingSellerListingsParserTest, AGetMyeBaySellingPageGivesOneSeedPerListing)
{
    const auto page = parsedPage(R"(<?xml version="1.0" encoding="UTF-8"?>
<GetMyeBaySellingResponse xmlns="urn:ebay:apis:eBLBaseComponents">
  <Timestamp>2026-12-17T09:30:00.000Z</Timestamp>
  <Ack>Success</Ack>
  <Version>1451</Version>
  <ActiveList>
    <ItemArray>
      <Item>
        <BuyItNowPrice currencyID="USD">0.0</BuyItNowPrice>
        <ItemID>110554459381</ItemID>
        <ListingDetails>
          <StartTime>2026-11-02T18:04:11.000Z</StartTime>
          <EndTime>2026-12-02T18:04:11Z</EndTime>
          <ViewItemURL>https://www.ebay.com/itm/110554459381</ViewItemURL>
        </ListingDetails>
        <ListingType>FixedPriceItem</ListingType>
        <Quantity>5</Quantity>
        <SellingStatus>
          <CurrentPrice currencyID=" USD ">12.50</CurrentPrice>
          <QuantitySold>2</QuantitySold>
          <ListingStatus>Active</ListingStatus>
        </SellingStatus>
        <SKU>LAMP-0042</SKU>
        <Title>Vintage Brass Desk Lamp</Title>
        <PictureDetails><GalleryURL>https://i.ebayimg.com/images/g/AbC/s-l140.jpg</GalleryURL></PictureDetails>
      </Item>
      <Item><ItemID> </ItemID><Title>No id</Title></Item>
      <Item>
        <ItemID>110554459382</ItemID>
        <QuantityAvailable>0</QuantityAvailable>
        <Quantity>9</Quantity>
        <SellingStatus><CurrentPrice>8</CurrentPrice></SellingStatus>
        <PictureDetails><GalleryURL></GalleryURL></PictureDetails>
      </Item>
    </ItemArray>
    <PaginationResult>
      <TotalNumberOfPages> 7 </TotalNumberOfPages>
      <TotalNumberOfEntries>620</TotalNumberOfEntries>
    </PaginationResult>
  </ActiveList>
</GetMyeBaySellingResponse>)");
    EXPECT_EQ(page.ack, "Success");
    EXPECT_EQ(page.totalPages, 7);
    EXPECT_FALSE(page.hasMoreItems);
    ASSERT_EQ(page.items.size(), 2u);
    const auto& first = page.items[0];
    EXPECT_EQ(first.listingID, "110554459381");
    EXPECT_EQ(first.title, "Vintage Brass Desk Lamp");
    EXPECT_EQ(first.sku, "LAMP-0042");
    EXPECT_EQ(first.listingStatus, "Active");
    EXPECT_EQ(first.currentPrice, "12.50");
    EXPECT_EQ(first.currentPriceCurrency, "USD");
    EXPECT_EQ(first.totalQuantity, 5);
    EXPECT_EQ(first.quantitySold, 2);
    EXPECT_EQ(first.resolvedQuantityAvailable(), 3);
    EXPECT_EQ(first.startTime, date::parseIso8601("2026-11-02T18:04:11Z"));
    EXPECT_EQ(first.endTime, date::parseIso8601("2026-12-02T18:04:11Z"));
    EXPECT_EQ(first.viewItemURL, Url::parse("https://www.ebay.com/itm/110554459381"));
    EXPECT_EQ(first.imageURL, Url::parse("https://i.ebayimg.com/images/g/AbC/s-l140.jpg"));
    const auto& second = page.items[1];
    EXPECT_EQ(second.currentPriceCurrency, "");
    EXPECT_EQ(second.resolvedQuantityAvailable(), 0);
    EXPECT_EQ(second.imageURL, std::nullopt);
}

TEST(EbayTradingSellerListingsParserTest, AcknowledgementAndErrorsAreReportedNotJudged)
{
    const auto page = parsedPage(R"(<GetSellerEventsResponse><Ack>Failure</Ack>
  <Errors><ShortMessage>Short</ShortMessage><LongMessage>Long</LongMessage></Errors>
  <Errors><LongMessage>Only long</LongMessage></Errors>
  <Errors><ErrorCode>1</ErrorCode></Errors>
  <ItemArray/></GetSellerEventsResponse>)");
    EXPECT_EQ(page.ack, "Failure");
    EXPECT_EQ(page.errorMessages, (std::vector<std::string>{"Short Long", "Only long"}));
    EXPECT_TRUE(page.items.empty());
}

TEST(EbayTradingSellerListingsParserTest, PaginationFlagsAndNames)
{
    EXPECT_EQ(
        activeList("", "<PaginationResult><TotalNumberOfPages>7.0</TotalNumberOfPages></PaginationResult>").totalPages,
        std::nullopt);
    EXPECT_EQ(parsedPage("<R><TotalNumberOfPages>4</TotalNumberOfPages></R>").totalPages, std::nullopt);
    for (const char* yes : {"TRUE", "true", " 1 "}) {
        EXPECT_TRUE(parsedPage("<R><HasMoreItems>" + std::string(yes) + "</HasMoreItems></R>").hasMoreItems) << yes;
    }
    for (const char* no : {"yes", "0", ""}) {
        EXPECT_FALSE(parsedPage("<R><HasMoreItems>" + std::string(no) + "</HasMoreItems></R>").hasMoreItems) << no;
    }

    const auto prefixed = parsedPage("<e:R xmlns:e=\"urn:x\"><e:ItemArray><e:Item><e:ItemID>5</e:ItemID>"
                                     "<e:Title><![CDATA[cdata title]]></e:Title></e:Item></e:ItemArray></e:R>");
    ASSERT_EQ(prefixed.items.size(), 1u);
    EXPECT_EQ(prefixed.items[0].listingID, "5");
    EXPECT_EQ(prefixed.items[0].title, ""); // CDATA is not read on these pages

    const auto dates = activeList("<Item><ItemID>1</ItemID><ListingDetails><StartTime>2026-05-01</StartTime>"
                                  "<EndTime>2026-05-01T10:00:00</EndTime></ListingDetails></Item>");
    EXPECT_EQ(dates.items.at(0).startTime, std::nullopt);
    EXPECT_EQ(dates.items.at(0).endTime, std::nullopt);
}

TEST(EbayTradingSellerListingsParserTest, AnAnswerThatIsNotXMLFails)
{
    for (std::string_view body : {"", "<html>Service Unavailable", "plain text"}) {
        const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] { parsedPage(body); });
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message().rfind("Failed to parse eBay Trading API response: ", 0), 0u) << error.message();
    }
}

} // namespace
} // namespace quendral
