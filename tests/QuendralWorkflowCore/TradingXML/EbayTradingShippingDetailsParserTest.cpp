#include "QuendralWorkflowCore/TradingXML/EbayTradingShippingDetailsParser.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

EbayTradingShippingDetailsResponse parsedDetails(std::string_view xml)
{
    return EbayTradingShippingDetailsParser::parse(std::vector<std::uint8_t>(xml.begin(), xml.end()));
}

TEST(EbayTradingShippingDetailsParserTest, CarriersAndServicesInDocumentOrder)
{
    const auto details = parsedDetails(R"(<?xml version="1.0" encoding="UTF-8"?>
<GeteBayDetailsResponse xmlns="urn:ebay:apis:eBLBaseComponents">
  <Timestamp>2026-12-17T09:30:00.000Z</Timestamp>
  <Ack>Success</Ack>
  <Version>1451</Version>
  <ShippingCarrierDetails>
    <Description>United States Postal Service</Description>
    <ShippingCarrier>USPS</ShippingCarrier>
    <ShippingCarrierID>1</ShippingCarrierID>
    <DetailVersion>1</DetailVersion>
  </ShippingCarrierDetails>
  <ShippingCarrierDetails>
    <ShippingCarrier> UPS </ShippingCarrier>
    <Inner><Description>ignored</Description></Inner>
  </ShippingCarrierDetails>
  <ShippingCarrierDetails><Description>No code</Description></ShippingCarrierDetails>
  <ShippingServiceDetails>
    <Description>USPS Ground Advantage</Description>
    <ExpeditedService>false</ExpeditedService>
    <InternationalService>false</InternationalService>
    <ShippingService>USPSGroundAdvantage</ShippingService>
    <ShippingServiceID>7</ShippingServiceID>
    <ShippingTimeMax>5</ShippingTimeMax>
    <ShippingTimeMin>2</ShippingTimeMin>
    <ServiceType>Flat</ServiceType>
    <ServiceType>Calculated</ServiceType>
    <ServiceType> </ServiceType>
    <ShippingPackage>PackageThickEnvelope</ShippingPackage>
    <ShippingPackage>Letter</ShippingPackage>
    <ShippingPackage>Letter</ShippingPackage>
    <ShippingCarrier>USPS</ShippingCarrier>
    <ShippingCarrier>USPSAlt</ShippingCarrier>
    <ValidForSellingFlow>true</ValidForSellingFlow>
    <ShippingCategory>STANDARD</ShippingCategory>
    <ShippingServicePackageDetails><Name>Letter</Name><Description>deeper</Description></ShippingServicePackageDetails>
  </ShippingServiceDetails>
  <ShippingServiceDetails>
    <Description>Leftover</Description>
    <ShippingService>  </ShippingService>
    <InternationalService>true</InternationalService>
    <ServiceType>Flat</ServiceType>
  </ShippingServiceDetails>
  <ShippingServiceDetails>
    <ShippingService>USPSPriorityMailInternational</ShippingService>
    <InternationalService>1</InternationalService>
    <ValidForSellingFlow>false</ValidForSellingFlow>
    <ShippingTimeMax>3.5</ShippingTimeMax>
  </ShippingServiceDetails>
  <ShippingServiceDetails>
    <ShippingService>USPSPriorityMailInternational</ShippingService>
    <InternationalService>TRUE</InternationalService>
    <ShippingTimeMax></ShippingTimeMax>
  </ShippingServiceDetails>
</GeteBayDetailsResponse>)");
    EXPECT_EQ(details.ack, "Success");
    EXPECT_EQ(details.carriers,
              (std::vector<EbayShippingCarrierSummary>{{"USPS", "United States Postal Service"}, {"UPS", ""}}));
    ASSERT_EQ(details.services.size(), 3u);
    const EbayShippingServiceSummary expected{"USPSGroundAdvantage",
                                              "USPS Ground Advantage",
                                              "USPSAlt",
                                              "",
                                              "STANDARD",
                                              {"Flat", "Calculated"},
                                              {"PackageThickEnvelope", "Letter", "Letter"},
                                              false,
                                              true,
                                              2,
                                              5};
    EXPECT_EQ(details.services[0], expected);
    // The blank-coded service is dropped and leaves nothing behind.
    EXPECT_EQ(details.services[1].description, "");
    EXPECT_TRUE(details.services[1].serviceTypes.empty());
    EXPECT_TRUE(details.services[1].isInternational);
    EXPECT_FALSE(details.services[1].isValidForSellingFlow);
    EXPECT_EQ(details.services[1].shippingTimeMax, std::nullopt);
    EXPECT_EQ(details.services[2].serviceCode, details.services[1].serviceCode); // repeats are kept
    EXPECT_TRUE(details.services[2].isInternational);
    EXPECT_EQ(details.services[2].shippingTimeMax, std::nullopt);
}

TEST(EbayTradingShippingDetailsParserTest, ErrorsNamesAndBrokenAnswers)
{
    const auto details = parsedDetails(R"(<e:GeteBayDetailsResponse xmlns:e="urn:ebay:apis:eBLBaseComponents">
  <e:Ack>Failure</e:Ack>
  <e:Errors><e:ShortMessage>Short</e:ShortMessage><e:LongMessage>Long</e:LongMessage></e:Errors>
  <e:ShippingServiceDetails><e:ShippingService>UPSGround</e:ShippingService></e:ShippingServiceDetails>
</e:GeteBayDetailsResponse>)");
    EXPECT_EQ(details.ack, "Failure");
    EXPECT_EQ(details.errorMessages, std::vector<std::string>{"Short Long"});
    ASSERT_EQ(details.services.size(), 1u);
    EXPECT_EQ(details.services[0].serviceCode, "UPSGround");

    const auto error = test::thrownBy<EbayTradingAckParserError>([] { parsedDetails("<ShippingServiceDetails>"); });
    EXPECT_EQ(error.message().rfind("Failed to parse eBay GeteBayDetails response: ", 0), 0u) << error.message();
}

} // namespace
} // namespace quendral
