/*
 * Feeds GetItem answers, from a full listing down to broken XML, through the listing detail parser
 * and checks the seed that comes out. Small helpers wrap a fragment of item content in a minimal
 * answer, so that a case shows little more than the elements it is about. The parser fills flat
 * seed fields and also keeps whole copies of the shipping and return elements, and the tests look
 * at both. Broken XML and copied elements nested too deeply end in the same kind of error, while
 * odd values inside a well-formed answer do not fail the parse.
 */
#include "QuendralWorkflowCore/TradingXML/EbayTradingListingDetailParser.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

std::vector<std::uint8_t> getItemBytes(std::string_view xml) { return {xml.begin(), xml.end()}; }

// Returns the whole response, for tests that look at the acknowledgement, the errors or a missing
// item. When an item must be there, parsedItem is the shortcut.
EbayTradingActiveListingDetailResponse parsedGetItem(std::string_view xml)
{
    return EbayTradingListingDetailParser::parse(getItemBytes(xml));
}

/// An answer around one Item element's content.
std::string getItemAnswer(std::string_view itemContent, std::string_view ack = "Success")
{
    // The ItemID goes in first because the parser gives no item without one. The content is
    // inserted as it stands, so it must be well-formed XML unless the parse is meant to fail.
    return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<GetItemResponse xmlns="urn:ebay:apis:eBLBaseComponents"><Ack>)") +
           std::string(ack) + "</Ack><Item><ItemID>110554459381</ItemID>" + std::string(itemContent) +
           "</Item></GetItemResponse>";
}

// Reads one fragment as an item. The throw ends the test with a message when the parser found no
// item; without it the last line would dereference an empty optional. The result is a copy, so it
// outlives the local response.
EbayTradingActiveListingDetailSeed parsedItem(std::string_view itemContent)
{
    auto response = parsedGetItem(getItemAnswer(itemContent));
    if (!response.item) throw std::logic_error("no item");
    return *response.item;
}

// A GetItem answer as eBay sends it for a legacy (no business policies) fixed-price listing, with
// ShippingDetails elements this system does not model (SalesTax, CalculatedShippingRate, rate tables).
constexpr std::string_view fullGetItemAnswer = R"(<?xml version="1.0" encoding="UTF-8"?>
<GetItemResponse xmlns="urn:ebay:apis:eBLBaseComponents">
  <Timestamp>2026-12-17T09:30:00.000Z</Timestamp>
  <Ack>Success</Ack>
  <Version>1451</Version>
  <Build>E1451_CORE_APIXO_19220561_R1</Build>
  <Item>
    <AutoPay>false</AutoPay>
    <BestOfferDetails>
      <BestOfferCount>0</BestOfferCount>
      <BestOfferEnabled>true</BestOfferEnabled>
    </BestOfferDetails>
    <BuyItNowPrice currencyID="USD">0.0</BuyItNowPrice>
    <Country>US</Country>
    <Currency>USD</Currency>
    <Description><![CDATA[<p>Brass desk lamp, <b>working</b>.</p>]]></Description>
    <ItemID>110554459381</ItemID>
    <ListingDetails>
      <StartTime>2026-11-02T18:04:11.000Z</StartTime>
      <EndTime>2026-12-02T18:04:11Z</EndTime>
      <ViewItemURL>https://www.ebay.com/itm/110554459381</ViewItemURL>
      <MinimumBestOfferPrice currencyID="EUR">30.00</MinimumBestOfferPrice>
      <BestOfferAutoAcceptPrice currencyID="EUR">40.00</BestOfferAutoAcceptPrice>
    </ListingDetails>
    <ListingDuration>GTC</ListingDuration>
    <ListingType>FixedPriceItem</ListingType>
    <Location>Portland, Oregon</Location>
    <PrimaryCategory>
      <CategoryID>112581</CategoryID>
      <CategoryName>Home &amp; Garden:Lamps, Lighting &amp; Ceiling Fans:Lamps</CategoryName>
    </PrimaryCategory>
    <Quantity>3</Quantity>
    <SellingStatus>
      <CurrentPrice currencyID="USD">45.5</CurrentPrice>
      <QuantitySold>1</QuantitySold>
      <ListingStatus>Active</ListingStatus>
    </SellingStatus>
    <ShippingDetails>
      <ApplyShippingDiscount>false</ApplyShippingDiscount>
      <CalculatedShippingRate>
        <WeightMajor measurementSystem="English" unit="lbs">2</WeightMajor>
        <WeightMinor measurementSystem="English" unit="oz">6</WeightMinor>
      </CalculatedShippingRate>
      <SalesTax>
        <SalesTaxPercent>0.0</SalesTaxPercent>
        <ShippingIncludedInTax>false</ShippingIncludedInTax>
      </SalesTax>
      <ShippingServiceOptions>
        <ShippingService>USPSGroundAdvantage</ShippingService>
        <ShippingServiceCost currencyID="USD">8.95</ShippingServiceCost>
        <ShippingServiceAdditionalCost currencyID="USD">2.00</ShippingServiceAdditionalCost>
        <ShippingServicePriority>1</ShippingServicePriority>
        <ExpeditedService>false</ExpeditedService>
        <ShippingTimeMin>2</ShippingTimeMin>
        <ShippingTimeMax>5</ShippingTimeMax>
        <FreeShipping>false</FreeShipping>
      </ShippingServiceOptions>
      <ShippingServiceOptions>
        <ShippingService>UPSGround</ShippingService>
        <ShippingServiceCost currencyID="USD">12.00</ShippingServiceCost>
        <ShippingServicePriority>2</ShippingServicePriority>
      </ShippingServiceOptions>
      <InternationalShippingServiceOption>
        <ShippingService>USPSPriorityMailInternational</ShippingService>
        <ShippingServiceCost currencyID="USD">39.00</ShippingServiceCost>
        <ShippingServicePriority>1</ShippingServicePriority>
        <ShipToLocation>CA</ShipToLocation>
        <ShipToLocation>Europe</ShipToLocation>
      </InternationalShippingServiceOption>
      <ShippingType>Flat</ShippingType>
      <ThirdPartyCheckout>false</ThirdPartyCheckout>
      <ExcludeShipToLocation>Alaska/Hawaii</ExcludeShipToLocation>
      <ExcludeShipToLocation>PO Box</ExcludeShipToLocation>
      <RateTableDetails>
        <DomesticRateTable>Default</DomesticRateTable>
      </RateTableDetails>
    </ShippingDetails>
    <ShipToLocations>US</ShipToLocations>
    <ShipToLocations>CA</ShipToLocations>
    <Site>US</Site>
    <SKU>LAMP-0042</SKU>
    <Storefront>
      <StoreCategoryID>31415</StoreCategoryID>
      <StoreCategoryName>Lighting</StoreCategoryName>
    </Storefront>
    <Title>Vintage Brass Desk Lamp</Title>
    <PictureDetails>
      <GalleryType>Gallery</GalleryType>
      <GalleryURL>https://i.ebayimg.com/images/g/AbC/s-l140.jpg</GalleryURL>
      <PictureURL>https://i.ebayimg.com/images/g/AbC/s-l1600.jpg</PictureURL>
      <PictureURL>https://i.ebayimg.com/images/g/DeF/s-l1600.jpg</PictureURL>
      <PictureURL>https://i.ebayimg.com/images/g/AbC/s-l1600.jpg</PictureURL>
    </PictureDetails>
    <DispatchTimeMax>2</DispatchTimeMax>
    <ReturnPolicy>
      <RefundOption>MoneyBack</RefundOption>
      <Refund>Money Back</Refund>
      <ReturnsWithinOption>Days_30</ReturnsWithinOption>
      <ReturnsWithin>30 Days</ReturnsWithin>
      <ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>
      <ReturnsAccepted>Returns Accepted</ReturnsAccepted>
      <ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption>
      <ShippingCostPaidBy>Buyer</ShippingCostPaidBy>
      <InternationalReturnsAcceptedOption>ReturnsNotAccepted</InternationalReturnsAcceptedOption>
    </ReturnPolicy>
    <ConditionID>3000</ConditionID>
    <ConditionDisplayName>Used</ConditionDisplayName>
    <ConditionDescription>Light patina on the base.</ConditionDescription>
    <ConditionDescriptors>
      <ConditionDescriptor>
        <Name>27501</Name>
        <Value>275010</Value>
        <Value>275010</Value>
        <AdditionalInfo> cert 123 </AdditionalInfo>
      </ConditionDescriptor>
    </ConditionDescriptors>
    <ItemSpecifics>
      <NameValueList>
        <Name>Brand</Name>
        <Value>Unbranded</Value>
      </NameValueList>
      <NameValueList>
        <Name>Color</Name>
        <Value> Brass </Value>
        <Value>brass</Value>
        <Value>Gold</Value>
      </NameValueList>
    </ItemSpecifics>
    <PostalCode>97201</PostalCode>
    <ShippingPackageDetails>
      <MeasurementUnit>English</MeasurementUnit>
      <PackageDepth>6</PackageDepth>
      <PackageLength>14</PackageLength>
      <PackageWidth>10</PackageWidth>
      <ShippingIrregular>false</ShippingIrregular>
      <ShippingPackage>PackageThickEnvelope</ShippingPackage>
      <WeightMajor measurementSystem="English" unit="lbs">2</WeightMajor>
      <WeightMinor measurementSystem="English" unit="oz">6</WeightMinor>
    </ShippingPackageDetails>
    <SellerProfiles>
      <SellerShippingProfile>
        <ShippingProfileID>200012345</ShippingProfileID>
        <ShippingProfileName>Ground 2 days</ShippingProfileName>
      </SellerShippingProfile>
      <SellerReturnProfile>
        <ReturnProfileID>200012346</ReturnProfileID>
        <ReturnProfileName>30 days</ReturnProfileName>
      </SellerReturnProfile>
      <SellerPaymentProfile>
        <PaymentProfileID>200012347</PaymentProfileID>
        <PaymentProfileName>Immediate pay</PaymentProfileName>
      </SellerPaymentProfile>
    </SellerProfiles>
  </Item>
</GetItemResponse>)";

// Follows one realistic answer into the seed: first the flat fields, then the structured shipping
// details with the kept copy of their element, then the return policy. The ASSERT lines guard
// optionals and vectors that later lines use, so a failed parse stops the test there instead of
// reading an empty value.
TEST(EbayTradingListingDetailParserTest, AFullAnswerFillsTheSeed)
{
    const auto response = parsedGetItem(fullGetItemAnswer);
    EXPECT_EQ(response.ack, "Success");
    EXPECT_TRUE(response.errorMessages.empty());
    ASSERT_TRUE(response.item);
    const auto& item = *response.item;
    EXPECT_EQ(item.listingID, "110554459381");
    EXPECT_EQ(item.title, "Vintage Brass Desk Lamp");
    EXPECT_EQ(item.sku, "LAMP-0042");
    EXPECT_EQ(item.listingStatus, "Active");
    EXPECT_EQ(item.listingType, "FixedPriceItem");
    EXPECT_EQ(item.listingDuration, "GTC");
    // Prices stay text as sent, so 45.5 is not rewritten as 45.50. BuyItNowPrice, which is 0.0 in
    // the same answer, must not end up here.
    EXPECT_EQ(item.currentPrice, "45.5");
    EXPECT_EQ(item.currentPriceCurrency, "USD");
    // The answer has Quantity and QuantitySold but no QuantityAvailable, so this stays unset and
    // the resolved count is derived: 3 - 1 = 2.
    EXPECT_EQ(item.quantityAvailable, std::nullopt);
    EXPECT_EQ(item.totalQuantity, 3);
    EXPECT_EQ(item.quantitySold, 1);
    EXPECT_EQ(item.resolvedQuantityAvailable(), 2);
    // The answer writes the start time with milliseconds and the end time without them; both forms
    // must be understood.
    EXPECT_EQ(item.startTime, date::parseIso8601("2026-11-02T18:04:11Z"));
    EXPECT_EQ(item.endTime, date::parseIso8601("2026-12-02T18:04:11Z"));
    EXPECT_EQ(item.viewItemURL, Url::parse("https://www.ebay.com/itm/110554459381"));
    // The CDATA content arrives with its tags as plain characters, while the category name below
    // has its entities decoded to ampersands.
    EXPECT_EQ(item.descriptionHTML, "<p>Brass desk lamp, <b>working</b>.</p>");
    EXPECT_EQ(item.categoryID, "112581");
    EXPECT_EQ(item.categoryName, "Home & Garden:Lamps, Lighting & Ceiling Fans:Lamps");
    EXPECT_EQ(item.conditionDisplayName, "Used");
    EXPECT_EQ(item.conditionID, "3000");
    EXPECT_EQ(item.conditionDescription, "Light patina on the base.");
    EXPECT_EQ(item.location, "Portland, Oregon");
    EXPECT_EQ(item.postalCode, "97201");
    EXPECT_EQ(item.country, "US");
    EXPECT_EQ(item.storeCategoryID, "31415");
    EXPECT_EQ(item.storeCategoryName, "Lighting");
    // The policy fields come from SellerProfiles: the shipping profile fills the fulfillment pair,
    // the payment and return profiles fill the other two.
    EXPECT_EQ(item.fulfillmentPolicyID, "200012345");
    EXPECT_EQ(item.fulfillmentPolicyName, "Ground 2 days");
    EXPECT_EQ(item.paymentPolicyID, "200012347");
    EXPECT_EQ(item.paymentPolicyName, "Immediate pay");
    EXPECT_EQ(item.returnPolicyID, "200012346");
    EXPECT_EQ(item.returnPolicyName, "30 days");
    EXPECT_EQ(item.dispatchTimeMax, "2");
    // The shipping type is kept in two spellings: lower case in this flat field, and Flat in
    // existingShippingDetails further down. The service code and cost come from the first domestic
    // option, not from UPSGround or the international one.
    EXPECT_EQ(item.shippingRateType, "flat");
    EXPECT_EQ(item.shippingServiceCode, "USPSGroundAdvantage");
    EXPECT_EQ(item.shippingServiceCost, "8.95");
    EXPECT_EQ(item.freeShipping, false);
    EXPECT_EQ(item.returnsAccepted, true);
    // The return fields take the option codes, such as Days_30 and MoneyBack, rather than the
    // display texts 30 Days and Money Back that are sent beside them.
    EXPECT_EQ(item.returnWindow, "Days_30");
    EXPECT_EQ(item.returnShippingCostPayer, "Buyer");
    EXPECT_EQ(item.returnRefundOption, "MoneyBack");
    // ReturnPolicy has no Description here, and the item's own Description must not fill the gap.
    EXPECT_EQ(item.returnDescription, "");
    // The presence of InternationalReturnsAcceptedOption marks a separate international policy;
    // its value ReturnsNotAccepted then gives false for the acceptance itself.
    EXPECT_EQ(item.separateInternationalReturnPolicy, true);
    EXPECT_EQ(item.internationalReturnsAccepted, false);
    EXPECT_EQ(item.bestOfferEnabled, true);
    EXPECT_EQ(item.minimumBestOfferPrice, "30.00");
    EXPECT_EQ(item.autoAcceptPrice, "40.00");
    EXPECT_EQ(item.currentPriceCurrency, "USD"); // the offer prices' currency does not leak
    EXPECT_EQ(item.packageType, "PackageThickEnvelope");
    EXPECT_EQ(item.packageLength, "14");
    EXPECT_EQ(item.packageWidth, "10");
    // The height is read from PackageDepth, since the answer has no element named for a height.
    EXPECT_EQ(item.packageHeight, "6");
    EXPECT_EQ(item.packageDimensionUnit, "English");
    EXPECT_EQ(item.packageWeightMajor, "2");
    EXPECT_EQ(item.packageWeightMinor, "6");
    // GetItem's unit attributes, the only place it names the weight's units.
    EXPECT_EQ(item.packageWeightUnit, "lbs");
    EXPECT_EQ(item.packageWeightMinorUnit, "oz");
    EXPECT_EQ(item.packageMeasurementSystem, "English");
    EXPECT_EQ(item.packageIrregular, false);
    // Four addresses go in and three come out: the gallery picture, then the listing pictures in
    // document order, with the repeated AbC picture dropped. The small gallery version of AbC
    // stays, because its address differs.
    EXPECT_EQ(item.pictureURLs, (std::vector<Url>{*Url::parse("https://i.ebayimg.com/images/g/AbC/s-l140.jpg"),
                                                  *Url::parse("https://i.ebayimg.com/images/g/AbC/s-l1600.jpg"),
                                                  *Url::parse("https://i.ebayimg.com/images/g/DeF/s-l1600.jpg")}));
    // The value 275010 is sent twice and kept once, and the additional text loses its outer
    // blanks.
    EXPECT_EQ(item.conditionDescriptors, (std::vector<EbayTradingActiveListingDetailSeed::ConditionDescriptor>{
                                             {"27501", {"275010"}, "cert 123"}}));
    // Values are trimmed and compared without regard to case, so the padded Brass and the later
    // brass become one value in the first spelling, followed by Gold.
    EXPECT_EQ(item.itemSpecificValuesByName, (std::map<std::string, std::vector<std::string>>{
                                                 {"Brand", {"Unbranded"}}, {"Color", {"Brass", "Gold"}}}));

    ASSERT_TRUE(item.existingShippingDetails);
    const auto& shipping = *item.existingShippingDetails;
    EXPECT_EQ(shipping.shippingType, "Flat");
    // These come from the item's own ShipToLocations elements, which stand outside
    // ShippingDetails. The singular ShipToLocation elements belong to the international service
    // and are checked below as CA and Europe.
    EXPECT_EQ(shipping.shipToLocations, (std::vector<std::string>{"US", "CA"}));
    EXPECT_EQ(shipping.excludeShipToLocations, (std::vector<std::string>{"Alaska/Hawaii", "PO Box"}));
    ASSERT_EQ(shipping.domesticServices.size(), 2u);
    const auto& first = shipping.domesticServices[0];
    EXPECT_EQ(first.serviceCode, "USPSGroundAdvantage");
    EXPECT_EQ(first.cost, "8.95");
    EXPECT_EQ(first.additionalCost, "2.00");
    // Priority and shipping times become numbers, while the costs above stay text.
    EXPECT_EQ(first.priority, 1);
    EXPECT_EQ(first.shippingTimeMin, 2);
    EXPECT_EQ(first.shippingTimeMax, 5);
    EXPECT_EQ(first.freeShipping, false);
    ASSERT_TRUE(first.preservedNode);
    EXPECT_EQ(first.preservedNode->name, "ShippingServiceOptions");
    ASSERT_TRUE(first.preservedNode->firstChild("ExpeditedService")); // kept, though not modelled
    EXPECT_EQ(shipping.domesticServices[1].serviceCode, "UPSGround");
    // The second option has no FreeShipping element, and the unset flag keeps that apart from the
    // explicit false of the first.
    EXPECT_EQ(shipping.domesticServices[1].freeShipping, std::nullopt);
    ASSERT_EQ(shipping.internationalServices.size(), 1u);
    EXPECT_EQ(shipping.internationalServices[0].shipToLocations, (std::vector<std::string>{"CA", "Europe"}));

    // The whole ShippingDetails element survives, the parts this system does not model included.
    ASSERT_TRUE(shipping.preservedNode);
    const auto& node = *shipping.preservedNode;
    EXPECT_EQ(node.name, "ShippingDetails");
    // The element holds child elements with line breaks between them, and that white space must
    // not turn up as text of its own.
    EXPECT_EQ(node.text, "");
    const auto salesTax = node.firstChild("SalesTax");
    ASSERT_TRUE(salesTax);
    ASSERT_TRUE(salesTax->firstChild("SalesTaxPercent"));
    EXPECT_EQ(salesTax->firstChild("SalesTaxPercent")->text, "0.0");
    const auto rate = node.firstChild("CalculatedShippingRate");
    ASSERT_TRUE(rate);
    // Attributes are part of the copy. Without them the unit of a weight or the currency of a cost
    // would be lost.
    EXPECT_EQ(rate->firstChild("WeightMajor")->attributes,
              (std::map<std::string, std::string>{{"measurementSystem", "English"}, {"unit", "lbs"}}));
    ASSERT_TRUE(node.firstChild("RateTableDetails"));
    EXPECT_EQ(node.childrenNamed("ShippingServiceOptions").size(), 2u);
    EXPECT_EQ(node.firstChild("ShippingServiceOptions")->firstChild("ShippingServiceCost")->attributes.at("currencyID"),
              "USD");

    // The return policy is kept in the same two ways. The structured window uses
    // ReturnsWithinOption, but the copy still has ReturnsWithin with its display text.
    ASSERT_TRUE(item.existingReturnPolicy);
    const auto& policy = *item.existingReturnPolicy;
    EXPECT_EQ(policy.returnsAccepted, true);
    EXPECT_EQ(policy.returnWindow, "Days_30");
    EXPECT_EQ(policy.usesSeparateInternationalPolicy, true);
    EXPECT_EQ(policy.internationalReturnsAccepted, false);
    ASSERT_TRUE(policy.preservedNode);
    EXPECT_EQ(policy.preservedNode->name, "ReturnPolicy");
    ASSERT_TRUE(policy.preservedNode->firstChild("ReturnsWithin"));
    EXPECT_EQ(policy.preservedNode->firstChild("ReturnsWithin")->text, "30 Days");
}

// Covers answers without a usable listing. An error entry becomes its short and long message
// joined by a space, or whichever of them is there. An entry with just a code adds nothing, so
// four entries give three messages. A warning is listed like an error.
TEST(EbayTradingListingDetailParserTest, AcknowledgementErrorsAndAMissingListing)
{
    const auto failed = parsedGetItem(R"(<GetItemResponse><Ack>Failure</Ack>
  <Errors><ShortMessage>S</ShortMessage><LongMessage>L</LongMessage><ErrorCode>17</ErrorCode></Errors>
  <Errors><LongMessage>Only long</LongMessage></Errors>
  <Errors><ErrorCode>1</ErrorCode></Errors>
  <Errors><ShortMessage>A warning</ShortMessage><SeverityCode>Warning</SeverityCode></Errors>
</GetItemResponse>)");
    EXPECT_EQ(failed.ack, "Failure");
    EXPECT_EQ(failed.errorMessages, (std::vector<std::string>{"S L", "Only long", "A warning"}));
    EXPECT_FALSE(failed.item);

    // A blank ItemID counts as missing, and the title beside it is not enough to make an item.
    EXPECT_FALSE(parsedGetItem("<R><Ack>Success</Ack><Item><ItemID>   </ItemID><Title>T</Title></Item></R>").item);
    EXPECT_FALSE(parsedGetItem("<R><Ack>Success</Ack><ItemID>5</ItemID></R>").item); // not inside Item
}

// Lists with a blank name are dropped, and Size, whose one value is blank, gets no entry. When a
// name repeats, the later list replaces the earlier one, so Wood gives way to Metal, but the empty
// third Material list does not clear what is there.
TEST(EbayTradingListingDetailParserTest, ItemSpecificsAndConditionDescriptors)
{
    const auto item = parsedItem(R"(<ItemSpecifics>
  <NameValueList><Name>Color</Name><Value> Red </Value><Value>red</Value><Value>Blue</Value></NameValueList>
  <NameValueList><Name> </Name><Value>X</Value></NameValueList>
  <NameValueList><Name>Size</Name><Value> </Value></NameValueList>
  <NameValueList><Name>Material</Name><Value>Wood</Value></NameValueList>
  <NameValueList><Name>Material</Name><Value>Metal</Value></NameValueList>
  <NameValueList><Name>Material</Name><Value></Value></NameValueList>
</ItemSpecifics>
<ConditionDescriptors>
  <ConditionDescriptor><Value>1</Value></ConditionDescriptor>
  <ConditionDescriptor><Name> </Name><Value>2</Value></ConditionDescriptor>
  <ConditionDescriptor><Name>27502</Name><Value>3</Value><Value>3</Value></ConditionDescriptor>
  <ConditionDescriptor><Name>27502</Name></ConditionDescriptor>
</ConditionDescriptors>)");
    EXPECT_EQ(item.itemSpecificValuesByName,
              (std::map<std::string, std::vector<std::string>>{{"Color", {"Red", "Blue"}}, {"Material", {"Metal"}}}));
    // Condition descriptors follow other rules. A missing or blank name drops the entry, but
    // repeated names stay separate entries, and one without values is kept with an empty list:
    // four go in and two come out.
    EXPECT_EQ(item.conditionDescriptors, (std::vector<EbayTradingActiveListingDetailSeed::ConditionDescriptor>{
                                             {"27502", {"3"}, ""}, {"27502", {}, ""}}));
}

TEST(EbayTradingListingDetailParserTest, ConversionsOfText)
{
    // Without a currencyID on the current price the currency stays empty; no default is put in. In
    // the next case the GBP of the offer price must not fill it either.
    EXPECT_EQ(parsedItem("<SellingStatus><CurrentPrice>12.50</CurrentPrice></SellingStatus>").currentPriceCurrency, "");
    EXPECT_EQ(parsedItem("<ListingDetails><MinimumBestOfferPrice currencyID=\"GBP\">1</MinimumBestOfferPrice>"
                         "</ListingDetails><SellingStatus><CurrentPrice>2</CurrentPrice></SellingStatus>")
                  .currentPriceCurrency,
              "");

    EXPECT_EQ(parsedItem("<QuantityAvailable> 3 </QuantityAvailable>").quantityAvailable, 3);
    // The last occurrence decides, even when it cannot be read: 3.0 is not accepted as a whole
    // number, so it clears the 3 read before it. An empty repeat does the same in the next case.
    EXPECT_EQ(parsedItem("<QuantityAvailable>3</QuantityAvailable><QuantityAvailable>3.0</QuantityAvailable>")
                  .quantityAvailable,
              std::nullopt);
    EXPECT_EQ(
        parsedItem("<QuantityAvailable>3</QuantityAvailable><QuantityAvailable></QuantityAvailable>").quantityAvailable,
        std::nullopt);
    // Twenty digits exceed the largest 64-bit value, 9223372036854775807. The field stays unset
    // rather than wrapping round or being capped.
    EXPECT_EQ(parsedItem("<Quantity>99999999999999999999</Quantity>").totalQuantity, std::nullopt);

    // A date without a time and a time without a zone do not name one exact instant, so both are
    // left unset.
    const auto dates = parsedItem("<ListingDetails><StartTime>2026-05-01</StartTime>"
                                  "<EndTime>2026-05-01T10:00:00</EndTime></ListingDetails>");
    EXPECT_EQ(dates.startTime, std::nullopt);
    EXPECT_EQ(dates.endTime, std::nullopt);

    // One address sent three times, once as the gallery picture, is kept once. The address with a
    // space and the empty one are skipped and do not cost the listing its good picture.
    const auto pictures = parsedItem(R"(<PictureDetails>
  <PictureURL>https://i.ebayimg.com/a.jpg</PictureURL>
  <PictureURL>https://i.ebayimg.com/a.jpg</PictureURL>
  <GalleryURL>https://i.ebayimg.com/a.jpg</GalleryURL>
  <PictureURL>https://i.ebayimg.com/with space.jpg</PictureURL>
  <PictureURL></PictureURL>
</PictureDetails>)");
    EXPECT_EQ(pictures.pictureURLs, std::vector<Url>{*Url::parse("https://i.ebayimg.com/a.jpg")});

    // An unfamiliar package type is kept as sent, neither dropped nor replaced.
    EXPECT_EQ(parsedItem("<ShippingPackageDetails><ShippingPackage>MysteryCrate</ShippingPackage>"
                         "</ShippingPackageDetails>")
                  .packageType,
              "MysteryCrate");
    // Both elements are called Description, so they have to be told apart by their parent. Going
    // by the name alone, the later return text would replace the item's.
    const auto description = parsedItem("<Description>Item text</Description>"
                                        "<ReturnPolicy><Description>Return text</Description></ReturnPolicy>");
    EXPECT_EQ(description.descriptionHTML, "Item text");
    EXPECT_EQ(description.returnDescription, "Return text");

    // Elements are matched by their local names: the prefix e makes no difference, and neither
    // does the root being called R.
    const auto prefixed = parsedGetItem("<e:R xmlns:e=\"urn:x\"><e:Ack>Warning</e:Ack><e:Item><e:ItemID>9</e:ItemID>"
                                        "<e:Title>T</e:Title></e:Item></e:R>");
    EXPECT_EQ(prefixed.ack, "Warning");
    ASSERT_TRUE(prefixed.item);
    EXPECT_EQ(prefixed.item->title, "T");
}

// The flat shipping fields are filled one by one from the first option that has the element, so
// they can stem from different options. Here the code is from the second option, while the cost
// and the flag are from the first.
TEST(EbayTradingListingDetailParserTest, ShippingServiceOptionsAndReturnTerms)
{
    const auto item = parsedItem(R"(<ShippingDetails>
  <ShippingType>calculated</ShippingType>
  <ShippingServiceOptions><FreeShipping>false</FreeShipping><ShippingServiceCost>0.0</ShippingServiceCost></ShippingServiceOptions>
  <ShippingServiceOptions><ShippingService>USPSPriority</ShippingService><FreeShipping>true</FreeShipping></ShippingServiceOptions>
  <ShippingServiceOptions/>
</ShippingDetails>
<ReturnPolicy><ReturnsAcceptedOption>returnsaccepted</ReturnsAcceptedOption><InternationalRefundOption/></ReturnPolicy>)");
    EXPECT_EQ(item.shippingServiceCode, "USPSPriority");
    EXPECT_EQ(item.shippingServiceCost, "0.0");
    EXPECT_EQ(item.freeShipping, false); // the first flag read wins
    EXPECT_EQ(item.shippingRateType, "calculated");
    ASSERT_TRUE(item.existingShippingDetails);
    // The input is all lower case; the structured field gets the capitalised form, whatever the
    // spelling sent, while the flat field is lower case.
    EXPECT_EQ(item.existingShippingDetails->shippingType, "Calculated");
    const auto& services = item.existingShippingDetails->domesticServices;
    ASSERT_EQ(services.size(), 3u);
    EXPECT_EQ(services[0].freeShipping, false);
    EXPECT_EQ(services[1].freeShipping, true);
    EXPECT_EQ(services[2].serviceCode, ""); // an empty option still carries its own node
    ASSERT_TRUE(services[2].preservedNode);
    EXPECT_EQ(services[2].preservedNode->name, "ShippingServiceOptions");
    // The option value is matched without regard to case.
    EXPECT_EQ(item.returnsAccepted, true);
    // InternationalRefundOption is empty, yet its presence alone marks a separate international
    // policy.
    EXPECT_EQ(item.separateInternationalReturnPolicy, true);
    EXPECT_EQ(item.existingReturnPolicy->usesSeparateInternationalPolicy, true);

    const auto mixed = parsedItem("<ShippingDetails><ShippingType>FlatDomesticCalculatedInternational</ShippingType>"
                                  "</ShippingDetails><ReturnPolicy><ReturnsAcceptedOption>ReturnsNotAccepted"
                                  "</ReturnsAcceptedOption></ReturnPolicy>");
    // Just the domestic half of the combined type counts, so FlatDomesticCalculatedInternational
    // is read as flat in both fields.
    EXPECT_EQ(mixed.shippingRateType, "flat");
    EXPECT_EQ(mixed.existingShippingDetails->shippingType, "Flat");
    EXPECT_EQ(mixed.returnsAccepted, false);
    // With no international element in the policy the flag stays unset instead of becoming false.
    EXPECT_EQ(mixed.separateInternationalReturnPolicy, std::nullopt);

    // Without the two elements there are no detail objects at all, so a caller can tell a listing
    // that has no such terms from one that sent them.
    const auto none = parsedItem("<Title>No legacy terms</Title>");
    EXPECT_FALSE(none.existingShippingDetails);
    EXPECT_FALSE(none.existingReturnPolicy);
    EXPECT_EQ(none.shippingRateType, "");
}

// Inside CDATA the ampersand and the angle brackets are plain characters, so Shade stays part of
// the title and does not become a child element.
TEST(EbayTradingListingDetailParserTest, CDataIsReadLikeText)
{
    EXPECT_EQ(parsedItem("<Title><![CDATA[Lamp & <Shade>]]></Title>").title, "Lamp & <Shade>");
}

// An empty body, text that is not XML and an unclosed Ack must all give the same error type with
// status -1. Calling rfind with position 0 and expecting 0 is a starts-with check: it fixes the
// prefix and leaves open the detail that follows.
TEST(EbayTradingListingDetailParserTest, MalformedAnswersFail)
{
    for (std::string_view body : {"", "not xml", "<GetItemResponse><Ack>Success</GetItemResponse>"}) {
        const auto error = test::thrownBy<OpenAIItemIdentifierError>([&] { parsedGetItem(body); });
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message().rfind("Failed to parse eBay GetItem response: ", 0), 0u) << error.message();
    }
}

// Builds a tree exactly as deep as levels says, with the root counted as level 1; that is why the
// loop starts at 1 and adds levels - 1 inner elements. With 3 the result is the root, an L, a
// second L inside it, and the text in the innermost one.
std::string nested(std::string_view root, int levels)
{
    std::string open, close;
    for (int level = 1; level < levels; ++level) {
        open += "<L>";
        close = "</L>" + close;
    }
    return "<" + std::string(root) + ">" + open + "deep" + close + "</" + std::string(root) + ">";
}

TEST(EbayTradingListingDetailParserTest, ACapturedSubtreeDeeperThanTheSnapshotAllowsFailsTheParse)
{
    // The limit is read from the snapshot type, so the test follows if it changes. The cases that
    // matter are exactly the limit and one level more.
    constexpr int limit = TradingXMLNodeSnapshot::maximumDepth;
    // At the limit the subtree is kept whole.
    const auto atLimit = parsedItem(nested("ShippingDetails", limit));
    ASSERT_TRUE(atLimit.existingShippingDetails);
    // Walks down the chain of first children, counting from 1 for the root, until a node has none.
    // The pointer leads into atLimit, which has to stay alive during the walk. Arriving at the
    // limit with the text intact shows that nothing was cut off.
    const TradingXMLNodeSnapshot* node = &*atLimit.existingShippingDetails->preservedNode;
    int depth = 1;
    while (!node->children.empty()) {
        node = &node->children.front();
        ++depth;
    }
    EXPECT_EQ(depth, limit);
    EXPECT_EQ(node->text, "deep");

    // Both copied elements are bound by the limit. One level too many fails the whole parse with
    // the usual error instead of storing a shortened copy.
    for (std::string_view root : {"ShippingDetails", "ReturnPolicy"}) {
        const auto error = test::thrownBy<OpenAIItemIdentifierError>(
            [&] { parsedGetItem(getItemAnswer(nested(root, limit + 1))); });
        EXPECT_EQ(error.statusCode(), -1);
        EXPECT_EQ(error.message().rfind("Failed to parse eBay GetItem response: ", 0), 0u) << error.message();
    }
    // Elements nested that deep elsewhere are not copied and do no harm.
    EXPECT_EQ(parsedItem(nested("Unmodelled", 500)).title, "");
}

} // namespace
} // namespace quendral
