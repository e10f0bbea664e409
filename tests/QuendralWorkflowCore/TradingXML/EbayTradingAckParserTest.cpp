#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/ThrownError.h"

namespace quendral {
namespace {

std::vector<std::uint8_t> ackBytes(std::string_view xml) { return {xml.begin(), xml.end()}; }

EbayTradingAckResponse parsedAck(std::string_view xml) { return EbayTradingAckParser::parse(ackBytes(xml)); }

TEST(EbayTradingAckParserTest, AnAddFixedPriceItemAnswerGivesItsListing)
{
    const auto ack = parsedAck(R"(<?xml version="1.0" encoding="UTF-8"?>
<AddFixedPriceItemResponse xmlns="urn:ebay:apis:eBLBaseComponents">
  <Timestamp>2026-12-17T09:30:00.000Z</Timestamp>
  <Ack> Warning </Ack>
  <Errors>
    <ShortMessage>Shipping service not available.</ShortMessage>
    <LongMessage>The shipping service Other is not available.</LongMessage>
    <ErrorCode>21919188</ErrorCode>
    <SeverityCode>Warning</SeverityCode>
    <ErrorParameters ParamID="0"><Value>Other</Value></ErrorParameters>
    <ErrorParameters ParamID="1"><Value>US</Value></ErrorParameters>
    <ErrorClassification>RequestError</ErrorClassification>
  </Errors>
  <Version>1451</Version>
  <ItemID>110554459381</ItemID>
  <StartTime>2026-12-17T09:30:00.000Z</StartTime>
  <ListingDetails><ViewItemURL> https://www.ebay.com/itm/110554459381 </ViewItemURL></ListingDetails>
  <ViewItemURL>https://elsewhere.example/ignored</ViewItemURL>
  <Fees><Fee><Name>ListingFee</Name><Fee currencyID="USD">0.0</Fee></Fee></Fees>
</AddFixedPriceItemResponse>)");
    EXPECT_EQ(ack.ack, "Warning");
    EXPECT_EQ(ack.itemID, "110554459381");
    EXPECT_EQ(ack.viewItemURL, "https://www.ebay.com/itm/110554459381");
    EXPECT_EQ(ack.errorMessages,
              std::vector<std::string>{"[21919188] Shipping service not available. The shipping service Other is not "
                                       "available. ErrorParameters: 0=Other, 1=US"});
    EXPECT_FALSE(EbayTradingAckParser::isFailureAck(ack.ack));

    nlohmann::json json = ack;
    EXPECT_EQ(json.at("viewItemURL"), "https://www.ebay.com/itm/110554459381");
    EXPECT_EQ(json.get<EbayTradingAckResponse>(), ack);
    json.erase("itemID");
    EXPECT_ANY_THROW(json.get<EbayTradingAckResponse>());
}

TEST(EbayTradingAckParserTest, EachErrorsBlockComposesOneMessage)
{
    struct Case {
        std::string block;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases{
        {"<Errors><LongMessage>Only long.</LongMessage></Errors>", {"Only long."}},
        {"<Errors><ShortMessage>Same</ShortMessage><LongMessage>Same</LongMessage></Errors>", {"Same Same"}},
        {"<Errors><ErrorParameters><Value> v </Value></ErrorParameters></Errors>", {"ErrorParameters: v"}},
        {"<Errors><ErrorParameters ParamID=\"p\"><Value></Value></ErrorParameters></Errors>", {"ErrorParameters: p"}},
        {"<Errors><ErrorParameters paramID=\"lower\"><Value>1</Value></ErrorParameters></Errors>",
         {"ErrorParameters: lower=1"}},
        {"<Errors><ErrorParameters/><SeverityCode>Error</SeverityCode></Errors>", {}},
        {"<Errors></Errors>", {}},
        {"<Errors><ErrorCode>1</ErrorCode><ShortMessage>A</ShortMessage></Errors>"
         "<Errors><ShortMessage>B</ShortMessage></Errors>",
         {"[1] A", "B"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parsedAck("<R><Ack>Failure</Ack>" + c.block + "</R>").errorMessages, c.messages) << c.block;
    }
}

// eBay refuses a create whose Item.UUID already made a listing (error 488)
// and names that listing; it must be read, or the draft is never archived.
TEST(EbayTradingAckParserTest, ARefusedRepeatNamesTheListingTheFirstCallMade)
{
    struct Case {
        const char* name;
        std::string body;
        bool refusedAsDuplicate;
        std::string existingItemID;
        /// How eBay says the earlier call ended.
        std::string status = "";
    };
    const std::vector<Case> cases{
        {"error 488 as eBay sends it",
         "<Errors><ShortMessage>Duplicate UUID used.</ShortMessage><LongMessage>The specified UUID has already been "
         "used; ListedByRequestAppId=1, item ID=4503632367.</LongMessage><ErrorCode> 488 </ErrorCode>"
         "<SeverityCode>Error</SeverityCode><ErrorParameters ParamID=\"0\"><Value>1</Value></ErrorParameters>"
         "<ErrorParameters ParamID=\"1\"><Value> 4503632367 </Value></ErrorParameters></Errors>",
         true, "4503632367"},
        {"error 488 naming no listing", "<Errors><ErrorCode>488</ErrorCode></Errors>", true, ""},
        {"DuplicateInvocationDetails",
         "<Errors><ErrorCode>21916271</ErrorCode></Errors><DuplicateInvocationDetails><DuplicateInvocationID>"
         "9CEBD9A6825644EC8D06C436D6CF494B</DuplicateInvocationID><Status>Success</Status>"
         "<InvocationTrackingID>110099</InvocationTrackingID></DuplicateInvocationDetails>",
         true, "110099", "Success"},
        {"DuplicateInvocationDetails of a call still running",
         "<DuplicateInvocationDetails><Status> InProgress </Status></DuplicateInvocationDetails>", true, "",
         "InProgress"},
        {"another error's second parameter",
         "<Errors><ErrorCode>21919188</ErrorCode><ErrorParameters ParamID=\"1\"><Value>US</Value>"
         "</ErrorParameters></Errors>",
         false, ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        const auto ack = parsedAck("<AddFixedPriceItemResponse><Ack>Failure</Ack>" + each.body +
                                   "</AddFixedPriceItemResponse>");
        EXPECT_EQ(ack.refusedAsDuplicate, each.refusedAsDuplicate);
        EXPECT_EQ(ack.duplicateListingItemID, each.existingItemID);
        EXPECT_EQ(ack.duplicateInvocationStatus, each.status);
        EXPECT_EQ(nlohmann::json(ack).get<EbayTradingAckResponse>(), ack);
    }
}

TEST(EbayTradingAckParserTest, NamesPathsAndText)
{
    const auto ack = parsedAck(R"(<ns:R xmlns:ns="urn:ebay:apis:eBLBaseComponents">
  <ns:Ack>Succ<![CDATA[ess]]></ns:Ack>
  <Item><ItemID>1</ItemID><Inner><ItemID>2</ItemID></Inner></Item>
  <Other><ViewItemURL>https://not.listing.details/</ViewItemURL></Other>
</ns:R>)");
    EXPECT_EQ(ack.ack, "Success");
    EXPECT_EQ(ack.itemID, "2"); // at any depth, the last one
    EXPECT_EQ(ack.viewItemURL, "");

    const auto error = test::thrownBy<EbayTradingAckParserError>([] { parsedAck("<R><Ack>Success</R>"); });
    EXPECT_EQ(std::string(error.what()).rfind("Failed to parse Trading API response: ", 0), 0u);
    EXPECT_FALSE(error.message().empty());
    EXPECT_EQ(error, EbayTradingAckParserError::failedToParse(error.message()));
    EXPECT_THROW(parsedAck(""), EbayTradingAckParserError);
}

TEST(EbayTradingAckParserTest, TheAcknowledgementRule)
{
    for (const char* failed : {"Failure", " failure\n", "PARTIALFAILURE", "PartialFailure"}) {
        EXPECT_TRUE(EbayTradingAckParser::isFailureAck(failed)) << failed;
    }
    for (const char* succeeded : {"Success", "Warning", "", "CustomCode", "Fail"}) {
        EXPECT_FALSE(EbayTradingAckParser::isFailureAck(succeeded)) << succeeded;
    }
    EXPECT_EQ(EbayTradingAckParser::failureMessage("ReviseFixedPriceItem", {}),
              "ReviseFixedPriceItem failed: Unknown Trading API failure.");
}

} // namespace
} // namespace quendral
