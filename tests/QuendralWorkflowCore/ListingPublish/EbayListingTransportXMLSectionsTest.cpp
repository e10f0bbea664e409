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
    // No RequesterCredentials: the seller's token goes in the request's header.
    EXPECT_EQ(Transport::fixedPriceItemRequestBody(
                  {.requestName = "AddFixedPriceItemRequest", .deletedFields = {}, .itemLines = {}}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<AddFixedPriceItemRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
              "  <WarningLevel>High</WarningLevel>\n"
              "  <Item>\n"
              "  </Item>\n"
              "</AddFixedPriceItemRequest>");
    EXPECT_EQ(Transport::fixedPriceItemRequestBody(
                  {.requestName = "ReviseFixedPriceItemRequest",
                   .deletedFields = {"Item.ListingDetails.MinimumBestOfferPrice", "Item.SKU"},
                   .itemLines = {"    <ItemID>1</ItemID>"}}),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ReviseFixedPriceItemRequest xmlns=\"urn:ebay:apis:eBLBaseComponents\">\n"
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
    // eBay takes a name once whatever its case: another spelling stands for the row too.
    EXPECT_EQ(Transport::resolvedProductIdentifiers({{"product IDENTIFIER", {"kept"}}}, "GTIN", "00012345678905")
                  .aspectsByFieldName,
              (std::map<std::string, std::vector<std::string>>{{"product IDENTIFIER", {"kept"}}}));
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

TradingShippingServiceEntry internationalService()
{
    return {.serviceCode = "USPSPriorityMailInternational",
            .cost = "25",
            .additionalCost = "",
            .freeShipping = {},
            .priority = 1,
            .shippingTimeMin = {},
            .shippingTimeMax = {},
            .packageType = "",
            .shipToLocations = {"Worldwide"},
            .preservedNode = {}};
}

/// The exclusion lines of the ShippingDetails block, in order.
std::vector<std::string> exclusionLines(const TradingShippingDetailsSnapshot& details)
{
    std::vector<std::string> lines;
    for (const auto& line : Transport::legacyShippingDetailsXMLLines(details, "USD", 1))
        if (text::contains(line, "ExcludeShipTo")) lines.push_back(text::trimmed(line));
    return lines;
}

TEST(EbayListingTransportXMLSectionsTest, ExclusionsGoBackAsGetItemGaveThemUnlessTheSellerEditedThem)
{
    const std::string none = "<ExcludeShipToLocation>NONE</ExcludeShipToLocation>";
    const std::string preferenceTrue =
        "<SellerExcludeShipToLocationsPreference>true</SellerExcludeShipToLocationsPreference>";
    const std::string preferenceFalse =
        "<SellerExcludeShipToLocationsPreference>false</SellerExcludeShipToLocationsPreference>";
    const auto excluded = [](const std::string& location) {
        return "<ExcludeShipToLocation>" + location + "</ExcludeShipToLocation>";
    };
    struct Case {
        const char* name;
        bool international;
        /// GetItem's exclusions; absent for a new listing (no preserved subtree).
        std::optional<std::vector<std::string>> given;
        /// GetItem's SellerExcludeShipToLocationsPreference, when it sent one.
        std::optional<std::string> preference;
        /// The exclusions the listing is sent with (as read, or as edited).
        std::vector<std::string> edited;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> sellersList{"Alaska/Hawaii", "PO Box", "Africa"};
    const std::vector<Case> cases = {
        // The seller's My eBay list applies: the editor shows it, and an edit
        // sends the whole list as the seller left it, since any exclusion
        // sent replaces the account list.
        {"abroad, seller's list, untouched",
         true,
         sellersList,
         "true",
         sellersList,
         {excluded("Alaska/Hawaii"), excluded("PO Box"), excluded("Africa"), preferenceTrue}},
        {"domestic, seller's list, untouched",
         false,
         std::vector<std::string>{"Alaska/Hawaii", "PO Box"},
         "true",
         {"PO Box", "Alaska/Hawaii"},
         {excluded("Alaska/Hawaii"), excluded("PO Box"), preferenceTrue}},
        {"abroad, seller's list, one added",
         true,
         sellersList,
         "true",
         {"Alaska/Hawaii", "PO Box", "Africa", "GL"},
         {excluded("Alaska/Hawaii"), excluded("PO Box"), excluded("Africa"), excluded("GL"), preferenceFalse}},
        {"abroad, seller's list, one removed",
         true,
         sellersList,
         "true",
         {"Alaska/Hawaii", "Africa"},
         {excluded("Alaska/Hawaii"), excluded("Africa"), preferenceFalse}},
        {"abroad, seller's list, cleared", true, sellersList, "true", {}, {none, preferenceFalse}},
        {"domestic, seller's list, one added",
         false,
         std::vector<std::string>{"Alaska/Hawaii", "PO Box"},
         "true",
         {"Alaska/Hawaii", "PO Box", "APO/FPO"},
         {excluded("Alaska/Hawaii"), excluded("PO Box"), excluded("APO/FPO"), preferenceFalse}},
        {"domestic, seller's list, one removed",
         false,
         std::vector<std::string>{"Alaska/Hawaii", "PO Box"},
         "true",
         {"Alaska/Hawaii"},
         {excluded("Alaska/Hawaii"), preferenceFalse}},
        // The listing's own exclusions.
        {"abroad, own list, untouched",
         true,
         std::vector<std::string>{"Africa", "PO Box"},
         "false",
         {"PO Box", "Africa"},
         {excluded("Africa"), excluded("PO Box"), preferenceFalse}},
        {"domestic, own list, untouched, no preference",
         false,
         std::vector<std::string>{"PO Box"},
         std::nullopt,
         {"PO Box"},
         {excluded("PO Box")}},
        {"abroad, own list, one removed",
         true,
         std::vector<std::string>{"Africa", "PO Box"},
         "false",
         {"Africa"},
         {excluded("Africa"), preferenceFalse}},
        {"abroad, own list, cleared", true, std::vector<std::string>{"Africa"}, "false", {}, {none, preferenceFalse}},
        {"domestic, own list, cleared, no preference",
         false,
         std::vector<std::string>{"PO Box"},
         std::nullopt,
         {},
         {none}},
        {"abroad, none at all, no preference", true, std::vector<std::string>{}, std::nullopt, {}, {}},
        // A new listing: its own exclusions, or nothing so that the account-wide list applies.
        {"new, abroad, none", true, std::nullopt, std::nullopt, {}, {}},
        {"new, domestic, none", false, std::nullopt, std::nullopt, {}, {}},
        {"new, abroad, own", true, std::nullopt, std::nullopt, {"Africa"}, {excluded("Africa")}},
        {"new, domestic, own", false, std::nullopt, std::nullopt, {"Alaska/Hawaii"}, {excluded("Alaska/Hawaii")}},
    };
    for (const auto& c : cases) {
        TradingShippingDetailsSnapshot details;
        details.shippingType = "Flat";
        details.domesticServices.push_back({.serviceCode = "USPSPriority",
                                            .cost = "5",
                                            .additionalCost = "",
                                            .freeShipping = false,
                                            .priority = 1,
                                            .shippingTimeMin = {},
                                            .shippingTimeMax = {},
                                            .packageType = "",
                                            .shipToLocations = {},
                                            .preservedNode = {}});
        if (c.international) {
            details.internationalServices.push_back(internationalService());
            details.shipToLocations = {"Worldwide"};
        }
        details.excludeShipToLocations = c.edited;
        if (c.given) {
            TradingXMLNodeSnapshot node{.name = "ShippingDetails", .attributes = {}, .text = "", .children = {}};
            node.children.push_back(leaf("ShippingType", "Flat"));
            for (const auto& location : *c.given) node.children.push_back(leaf("ExcludeShipToLocation", location));
            if (c.preference) node.children.push_back(leaf("SellerExcludeShipToLocationsPreference", *c.preference));
            node.children.push_back(leaf("ThirdPartyCheckout", "false"));
            details.preservedNode = node;
        }
        EXPECT_EQ(exclusionLines(details), c.expected) << c.name;
    }
}

} // namespace
} // namespace quendral
