#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingTransportCoordinator.h"

namespace quendral {
namespace {

namespace Transport = EbayListingTransportCoordinator;

std::string joined(const std::vector<std::string>& lines) { return text::join(lines, "\n"); }

TradingXMLNodeSnapshot leaf(std::string name, std::string nodeText = "x")
{
    return {.name = std::move(name), .attributes = {}, .text = std::move(nodeText), .children = {}};
}

std::vector<std::string> childNames(const TradingXMLNodeSnapshot& node)
{
    std::vector<std::string> names;
    for (const auto& child : node.children) names.push_back(child.name);
    return names;
}

TEST(EbayListingTransportXMLSectionsTest, TheEnvelopeWrapsTheItemAndPutsDeletedFieldsAfterIt)
{
    EXPECT_EQ(Transport::fixedPriceItemRequestBody({.requestName = "AddFixedPriceItemRequest",
                                                    .accessToken = "v^1&tok",
                                                    .deletedFields = {},
                                                    .itemLines = {}}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<AddFixedPriceItemRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
              "  <RequesterCredentials>\n"
              "    <eBayAuthToken>v^1&amp;tok</eBayAuthToken>\n"
              "  </RequesterCredentials>\n"
              "  <WarningLevel>High</WarningLevel>\n"
              "  <Item>\n"
              "  </Item>\n"
              "</AddFixedPriceItemRequest>");
    EXPECT_EQ(Transport::fixedPriceItemRequestBody(
                  {.requestName = "ReviseFixedPriceItemRequest",
                   .accessToken = "t",
                   .deletedFields = {"Item.ListingDetails.MinimumBestOfferPrice", "Item.SKU"},
                   .itemLines = {"    <ItemID>1</ItemID>"}}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ReviseFixedPriceItemRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
              "  <RequesterCredentials>\n    <eBayAuthToken>t</eBayAuthToken>\n  </RequesterCredentials>\n"
              "  <WarningLevel>High</WarningLevel>\n  <Item>\n    <ItemID>1</ItemID>\n  </Item>\n"
              "  <DeletedField>Item.ListingDetails.MinimumBestOfferPrice</DeletedField>\n"
              "  <DeletedField>Item.SKU</DeletedField>\n"
              "</ReviseFixedPriceItemRequest>");
}

TEST(EbayListingTransportXMLSectionsTest, BestOfferTerms)
{
    EXPECT_TRUE(Transport::bestOfferXMLLines({.currency = "USD",
                                              .bestOfferEnabled = std::nullopt,
                                              .minimumBestOfferPrice = "5",
                                              .bestOfferAutoAcceptPrice = "9"})
                    .empty());
    EXPECT_EQ(joined(Transport::bestOfferXMLLines({.currency = "USD",
                                                   .bestOfferEnabled = false,
                                                   .minimumBestOfferPrice = " ",
                                                   .bestOfferAutoAcceptPrice = ""})),
              "    <BestOfferDetails>\n      <BestOfferEnabled>false</BestOfferEnabled>\n    </BestOfferDetails>");
    EXPECT_EQ(joined(Transport::bestOfferXMLLines({.currency = "USD",
                                                   .bestOfferEnabled = true,
                                                   .minimumBestOfferPrice = "",
                                                   .bestOfferAutoAcceptPrice = " 18.5 "})),
              "    <BestOfferDetails>\n      <BestOfferEnabled>true</BestOfferEnabled>\n    </BestOfferDetails>\n"
              "    <ListingDetails>\n"
              "      <BestOfferAutoAcceptPrice currencyID=\"USD\">18.5</BestOfferAutoAcceptPrice>\n"
              "    </ListingDetails>");
}

TEST(EbayListingTransportXMLSectionsTest, ProductIdentifiersFoldIntoTheItemSpecificsUnlessTheyAreStandardCodes)
{
    const std::map<std::string, std::vector<std::string>> aspects{{" Brand ", {" Acme ", " "}}, {"Color", {" "}}};
    EXPECT_EQ(Transport::resolvedProductIdentifiers(aspects, "UPC-A", "012345678905").aspectsByFieldName,
              (std::map<std::string, std::vector<std::string>>{{"Brand", {"Acme"}}}));
    EXPECT_EQ(
        Transport::resolvedProductIdentifiers(aspects, "Model code", " X-100 ").aspectsByFieldName,
        (std::map<std::string, std::vector<std::string>>{{"Brand", {"Acme"}}, {"Product Identifier", {"X-100"}}}));
    EXPECT_EQ(
        Transport::resolvedProductIdentifiers({{"Product Identifier", {"kept"}}}, "Model", "X").aspectsByFieldName,
        (std::map<std::string, std::vector<std::string>>{{"Product Identifier", {"kept"}}}));
    EXPECT_EQ(Transport::resolvedProductIdentifiers(aspects, "Model", " ").aspectsByFieldName.size(), 1U);
}

TEST(EbayListingTransportXMLSectionsTest, ConditionDescriptorsSkipThoseThatSayNothing)
{
    EXPECT_EQ(Transport::tradingConditionDescriptorsXML(
                  {{.descriptorID = "27501", .valueIDs = {" ", ""}, .additionalInfo = {}}}),
              "");
    EXPECT_EQ(Transport::tradingConditionDescriptorsXML(
                  {{.descriptorID = "27501", .valueIDs = {" ", ""}, .additionalInfo = {}},
                   {.descriptorID = " 27503 ", .valueIDs = {}, .additionalInfo = " Cert <123> "},
                   {.descriptorID = "27502", .valueIDs = {"275010", " 275011 "}, .additionalInfo = {}}}),
              "    <ConditionDescriptors>\n"
              "      <ConditionDescriptor>\n        <Name>27503</Name>\n"
              "        <AdditionalInfo>Cert &lt;123&gt;</AdditionalInfo>\n      </ConditionDescriptor>\n"
              "      <ConditionDescriptor>\n        <Name>27502</Name>\n        <Value>275010</Value>\n"
              "        <Value>275011</Value>\n      </ConditionDescriptor>\n"
              "    </ConditionDescriptors>");
}

TEST(EbayListingTransportXMLSectionsTest, DefaultLegacyShippingAndReturns)
{
    EXPECT_EQ(joined(Transport::defaultLegacyShippingDetailsXMLLines(
                  {.currency = "USD",
                   .resolvedShippingRateType = EbayLegacyShippingRateType::calculated,
                   .shippingServiceCode = "USPSPriority",
                   .shippingCost = "7.5",
                   .freeShipping = true})),
              "    <ShippingDetails>\n      <ShippingType>Flat</ShippingType>\n      <ShippingServiceOptions>\n"
              "        <ShippingServicePriority>1</ShippingServicePriority>\n"
              "        <ShippingService>USPSPriority</ShippingService>\n"
              "        <ShippingServiceCost currencyID=\"USD\">0</ShippingServiceCost>\n"
              "        <FreeShipping>true</FreeShipping>\n      </ShippingServiceOptions>\n    </ShippingDetails>");
    EXPECT_EQ(joined(Transport::defaultLegacyShippingDetailsXMLLines(
                  {.currency = "USD",
                   .resolvedShippingRateType = EbayLegacyShippingRateType::calculated,
                   .shippingServiceCode = "USPSPriority",
                   .shippingCost = "7.5",
                   .freeShipping = false})),
              "    <ShippingDetails>\n      <ShippingType>Calculated</ShippingType>\n      <ShippingServiceOptions>\n"
              "        <ShippingServicePriority>1</ShippingServicePriority>\n"
              "        <ShippingService>USPSPriority</ShippingService>\n      </ShippingServiceOptions>\n"
              "    </ShippingDetails>");
    EXPECT_EQ(joined(Transport::defaultLegacyReturnPolicyXMLLines(
                  {.returnsAccepted = false, .returnWindow = "Days_30", .returnShippingCostPayer = "Buyer"})),
              "    <ReturnPolicy>\n      <ReturnsAcceptedOption>ReturnsNotAccepted</ReturnsAcceptedOption>\n"
              "    </ReturnPolicy>");
    EXPECT_EQ(joined(Transport::defaultLegacyReturnPolicyXMLLines(
                  {.returnsAccepted = true, .returnWindow = "Days_30", .returnShippingCostPayer = "Buyer"})),
              "    <ReturnPolicy>\n      <ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>\n"
              "      <ReturnsWithinOption>Days_30</ReturnsWithinOption>\n"
              "      <ShippingCostPaidByOption>Buyer</ShippingCostPaidByOption>\n    </ReturnPolicy>");
}

TEST(EbayListingTransportXMLSectionsTest, PreservedShippingDetailsKeepWhatTheProgramDoesNotEdit)
{
    TradingShippingServiceEntry domestic{
        .serviceCode = "USPSPriority",
        .cost = "7.5",
        .additionalCost = "2",
        .freeShipping = false,
        .priority = 1,
        .shippingTimeMin = 1,
        .shippingTimeMax = 3,
        .packageType = "",
        .shipToLocations = {},
        .preservedNode = TradingXMLNodeSnapshot{
            .name = "ShippingServiceOptions",
            .attributes = {},
            .text = "",
            .children = {leaf("ShippingPackage", "Letter"), leaf("ShippingSurcharge", "1.0")}}};
    TradingShippingServiceEntry international{.serviceCode = "USPSPriorityMailInternational",
                                              .cost = "25",
                                              .additionalCost = "",
                                              .freeShipping = std::nullopt,
                                              .priority = 1,
                                              .shippingTimeMin = std::nullopt,
                                              .shippingTimeMax = std::nullopt,
                                              .packageType = "",
                                              .shipToLocations = {"CA"},
                                              .preservedNode = std::nullopt};
    TradingShippingDetailsSnapshot details{.shippingType = "Flat",
                                           .shipToLocations = {"CA"},
                                           .excludeShipToLocations = {},
                                           .domesticServices = {domestic},
                                           .internationalServices = {international},
                                           .preservedNode = TradingXMLNodeSnapshot{
                                               .name = "ShippingDetails",
                                               .attributes = {},
                                               .text = "",
                                               .children = {leaf("ShippingType", "Calculated"), leaf("SalesTax", "")}}};
    details.preservedNode->children[1].children = {leaf("SalesTaxPercent", "6.0")};

    EXPECT_EQ(joined(Transport::legacyItemShipToLocationXMLLines(details)),
              "    <ShipToLocations>CA</ShipToLocations>");
    EXPECT_EQ(joined(Transport::legacyShippingDetailsXMLLines(details, "USD", 1)),
              "    <ShippingDetails>\n"
              "      <ShippingType>Flat</ShippingType>\n"
              "      <ExcludeShipToLocation>NONE</ExcludeShipToLocation>\n"
              "      <SellerExcludeShipToLocationsPreference>false</SellerExcludeShipToLocationsPreference>\n"
              "      <ShippingServiceOptions>\n"
              "        <ShippingServicePriority>1</ShippingServicePriority>\n"
              "        <ShippingService>USPSPriority</ShippingService>\n"
              "        <ShippingServiceCost currencyID=\"USD\">7.5</ShippingServiceCost>\n"
              "        <FreeShipping>false</FreeShipping>\n"
              "        <ShippingSurcharge>1.0</ShippingSurcharge>\n"
              "      </ShippingServiceOptions>\n"
              "      <InternationalShippingServiceOption>\n"
              "        <ShippingServicePriority>1</ShippingServicePriority>\n"
              "        <ShippingService>USPSPriorityMailInternational</ShippingService>\n"
              "        <ShippingServiceCost currencyID=\"USD\">25</ShippingServiceCost>\n"
              "        <ShipToLocation>CA</ShipToLocation>\n"
              "      </InternationalShippingServiceOption>\n"
              "      <SalesTax>\n"
              "        <SalesTaxPercent>6.0</SalesTaxPercent>\n"
              "      </SalesTax>\n"
              "    </ShippingDetails>");
    // A second item on hand sends the additional cost too.
    EXPECT_NE(joined(Transport::legacyShippingDetailsXMLLines(details, "USD", 2)).find("ShippingServiceAdditionalCost"),
              std::string::npos);

    // Domestic only and no exclusions: neither NONE nor item-level locations.
    details.internationalServices.clear();
    EXPECT_TRUE(Transport::legacyItemShipToLocationXMLLines(details).empty());
    const std::string domesticOnly = joined(Transport::legacyShippingDetailsXMLLines(details, "USD", 1));
    EXPECT_EQ(domesticOnly.find("ExcludeShipToLocation"), std::string::npos);
    EXPECT_EQ(domesticOnly.find("SellerExcludeShipToLocationsPreference"), std::string::npos);
}

TEST(EbayListingTransportXMLSectionsTest, PreservedReturnPolicyKeepsUnmanagedChildren)
{
    TradingReturnPolicySnapshot policy;
    policy.returnsAccepted = true;
    policy.returnWindow = "Days_30";
    policy.returnShippingCostPayer = "Seller";
    policy.internationalReturnsAccepted = false;
    policy.preservedNode = TradingXMLNodeSnapshot{
        .name = "ReturnPolicy",
        .attributes = {},
        .text = "",
        .children = {leaf("RefundOption", "MoneyBack"), leaf("Restocking", "No")}};
    EXPECT_EQ(joined(Transport::legacyReturnPolicyXMLLines(policy)),
              "    <ReturnPolicy>\n"
              "      <ReturnsAcceptedOption>ReturnsAccepted</ReturnsAcceptedOption>\n"
              "      <ReturnsWithinOption>Days_30</ReturnsWithinOption>\n"
              "      <ShippingCostPaidByOption>Seller</ShippingCostPaidByOption>\n"
              "      <InternationalReturnsAcceptedOption>ReturnsNotAccepted</InternationalReturnsAcceptedOption>\n"
              "      <Restocking>No</Restocking>\n"
              "    </ReturnPolicy>");
}

TEST(EbayListingTransportXMLSectionsTest, TheNodeWriterIndentsEscapesAndSortsAttributes)
{
    TradingXMLNodeSnapshot node{.name = " Outer ",
                                .attributes = {{"b", "2"}, {"A", "x\"y"}, {"  ", "dropped"}},
                                .text = " a & b ",
                                .children = {leaf("Empty", " "), leaf(" ", "skipped")}};
    EXPECT_EQ(joined(Transport::tradingXMLLines(node, 1)), "  <Outer A=\"x&quot;y\" b=\"2\">\n"
                                                           "    a &amp; b\n"
                                                           "    <Empty></Empty>\n"
                                                           "  </Outer>");
    EXPECT_EQ(Transport::tradingXMLAttributesText({{" ", "v"}}), "");
    EXPECT_EQ(joined(Transport::tradingXMLLines(leaf("Solo", ""), -3)), "<Solo></Solo>");
}

TEST(EbayListingTransportXMLSectionsTest, MergingPutsReplacementsFirstAndDropsEveryListedName)
{
    const auto bare = Transport::mergedTradingNode({.defaultName = "ReturnPolicy",
                                                    .preservedNode = std::nullopt,
                                                    .replacingChildNames = {},
                                                    .replacementChildren = {leaf("D")}});
    EXPECT_EQ(bare.name, "ReturnPolicy");
    EXPECT_TRUE(bare.attributes.empty());
    EXPECT_EQ(childNames(bare), std::vector<std::string>{"D"});

    TradingXMLNodeSnapshot preserved{.name = "Details",
                                     .attributes = {{"k", "v"}},
                                     .text = "t",
                                     .children = {leaf("A"), leaf("B", "old"), leaf("C")}};
    const auto merged = Transport::mergedTradingNode({.defaultName = "Default",
                                                      .preservedNode = preserved,
                                                      .replacingChildNames = {" b ", "d"},
                                                      .replacementChildren = {leaf("D"), leaf("B", "new")}});
    EXPECT_EQ(merged.name, "Details");
    EXPECT_EQ(merged.attributes, preserved.attributes);
    EXPECT_EQ(merged.text, "t");
    EXPECT_EQ(childNames(merged), (std::vector<std::string>{"D", "B", "A", "C"}));
    EXPECT_EQ(merged.children[1].text, "new");

    EXPECT_FALSE(Transport::tradingChildNode("Name", "  "));
    EXPECT_FALSE(Transport::tradingChildNode(" ", "text"));
}

TEST(EbayListingTransportXMLSectionsTest, ExclusionsAreNormalisedOrNoneForInternationalListings)
{
    TradingShippingDetailsSnapshot details;
    details.excludeShipToLocations = {"none"};
    EXPECT_TRUE(Transport::legacyExcludeShipToLocationNodes(details).empty());
    details.internationalServices.push_back({.serviceCode = "X",
                                             .cost = "",
                                             .additionalCost = "",
                                             .freeShipping = {},
                                             .priority = {},
                                             .shippingTimeMin = {},
                                             .shippingTimeMax = {},
                                             .packageType = "",
                                             .shipToLocations = {},
                                             .preservedNode = {}});
    const auto nodes = Transport::legacyExcludeShipToLocationNodes(details);
    ASSERT_EQ(nodes.size(), 1U);
    EXPECT_EQ(nodes[0].name, "ExcludeShipToLocation");
    EXPECT_EQ(nodes[0].text, "NONE");
}

} // namespace
} // namespace quendral
