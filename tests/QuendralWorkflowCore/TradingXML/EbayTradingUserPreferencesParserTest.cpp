#include "QuendralWorkflowCore/TradingXML/EbayTradingUserPreferencesParser.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

EbayTradingUserPreferencesResponse parsedPreferences(std::string_view xml)
{
    return EbayTradingUserPreferencesParser::parse(std::vector<std::uint8_t>(xml.begin(), xml.end()));
}

std::string optedIn(std::string_view value)
{
    return "<GetUserPreferencesResponse><Ack>Success</Ack><SellerProfilePreferences><SellerProfileOptedIn>" +
           std::string(value) + "</SellerProfileOptedIn></SellerProfilePreferences></GetUserPreferencesResponse>";
}

TEST(EbayTradingUserPreferencesParserTest, TheBusinessPolicyOptIn)
{
    const auto response = parsedPreferences(R"(<?xml version="1.0" encoding="UTF-8"?>
<GetUserPreferencesResponse xmlns="urn:ebay:apis:eBLBaseComponents">
  <Timestamp>2026-12-17T09:30:00.000Z</Timestamp>
  <Ack>Success</Ack>
  <Version>1451</Version>
  <SellerProfilePreferences>
    <SellerProfileOptedIn>true</SellerProfileOptedIn>
    <SupportedSellerProfiles>
      <SupportedSellerProfile>
        <ProfileID>200012345</ProfileID>
        <ProfileType>SHIPPING</ProfileType>
        <ProfileName>Ground 2 days</ProfileName>
      </SupportedSellerProfile>
    </SupportedSellerProfiles>
  </SellerProfilePreferences>
</GetUserPreferencesResponse>)");
    EXPECT_EQ(response, (EbayTradingUserPreferencesResponse{"Success", {}, true}));

    for (const char* yes : {" TRUE\n", "1", "true"}) EXPECT_TRUE(parsedPreferences(optedIn(yes)).sellerProfileOptedIn);
    for (const char* no : {"false", "0", "yes", ""}) EXPECT_FALSE(parsedPreferences(optedIn(no)).sellerProfileOptedIn);
    EXPECT_FALSE(parsedPreferences("<R><Ack>Success</Ack></R>").sellerProfileOptedIn);
    EXPECT_FALSE(parsedPreferences("<R><Other><SellerProfileOptedIn>true</SellerProfileOptedIn></Other></R>")
                     .sellerProfileOptedIn);
    EXPECT_TRUE(parsedPreferences("<e:R xmlns:e=\"u\"><e:SellerProfilePreferences><e:SellerProfileOptedIn>"
                                  "<![CDATA[true]]></e:SellerProfileOptedIn></e:SellerProfilePreferences></e:R>")
                    .sellerProfileOptedIn);
}

TEST(EbayTradingUserPreferencesParserTest, ErrorsAreCollectedAndBrokenAnswersFail)
{
    const auto response = parsedPreferences(R"(<R><ns:Ack xmlns:ns="u">Failure</ns:Ack>
  <Errors><ShortMessage>Short</ShortMessage><LongMessage>Long</LongMessage></Errors>
  <Errors><LongMessage>Second</LongMessage></Errors>
  <Errors><SeverityCode>Error</SeverityCode></Errors>
</R>)");
    EXPECT_EQ(response.ack, "Failure");
    EXPECT_EQ(response.errorMessages, (std::vector<std::string>{"Short Long", "Second"}));

    const auto error = test::thrownBy<EbayTradingAckParserError>([] { parsedPreferences("<R><Ack>"); });
    EXPECT_EQ(error.message().rfind("Failed to parse eBay GetUserPreferences response: ", 0), 0u) << error.message();
}

} // namespace
} // namespace quendral
