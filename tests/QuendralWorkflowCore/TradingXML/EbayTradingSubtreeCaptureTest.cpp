#include "QuendralWorkflowCore/TradingXML/EbayTradingSubtreeCapture.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLReading.h"

namespace quendral {
namespace {

namespace Normalization = EbayTradingSubtreeNormalization;

/// Streams a document through a capture the way the GetItem reader does and
/// keeps every node that came back from an element end with no parent left.
class CaptureRecorder : public XmlEventHandler {
public:
    void startElement(const std::string& name, const XmlAttributes& attributes) override
    {
        capture.openIfNeeded(EbayTradingXMLReading::localName(name), attributes);
    }
    void characters(const std::string& text) override { capture.addText(text); }
    void cdata(const std::string& text) override { capture.addText(text); }
    void endElement(const std::string& name) override
    {
        auto node = capture.finishCapturedNodeIfNeeded(EbayTradingXMLReading::localName(name));
        if (node && !capture.isActive()) roots.push_back(*node);
    }

    TradingXMLNodeCapture capture;
    std::vector<TradingXMLNodeSnapshot> roots;
};

std::vector<TradingXMLNodeSnapshot> capturedRoots(std::string_view xml)
{
    CaptureRecorder recorder;
    parseXml(xml, recorder);
    EXPECT_FALSE(recorder.capture.isActive());
    return recorder.roots;
}

TradingXMLNodeSnapshot node(std::string name, std::string text = {}, std::vector<TradingXMLNodeSnapshot> children = {},
                            std::map<std::string, std::string> attributes = {})
{
    return {std::move(name), std::move(attributes), std::move(text), std::move(children)};
}

TEST(EbayTradingSubtreeCaptureTest, ShippingDetailsAndReturnPolicyAreCopiedWhole)
{
    const auto roots = capturedRoots(R"(<Item>
  <Title>outside text never reaches a frame</Title>
  <ShippingDetails>
    <ShippingServiceCost currencyID="  USD ">  8.95 </ShippingServiceCost>
    <Mixed>before<Child>inner</Child>after</Mixed>
    <Empty/>
    <ns:Prefixed ns:attr="x" xmlns:ns="u"/>
  </ShippingDetails>
  <ReturnPolicy><ReturnsWithinOption>Days_30</ReturnsWithinOption></ReturnPolicy>
</Item>)");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0], node("ShippingDetails", "",
                             {node("ShippingServiceCost", "8.95", {}, {{"currencyID", "USD"}}),
                              node("Mixed", "beforeafter", {node("Child", "inner")}), node("Empty"),
                              node("Prefixed", "", {}, {{"ns:attr", "x"}, {"xmlns:ns", "u"}})}));
    EXPECT_EQ(roots[1], node("ReturnPolicy", "", {node("ReturnsWithinOption", "Days_30")}));
}

TEST(EbayTradingSubtreeCaptureTest, ANestedCapturedNameIsCopiedAndReturnedOnItsOwn)
{
    struct Collecting : CaptureRecorder {
        std::vector<TradingXMLNodeSnapshot> nodes;
        void endElement(const std::string& name) override
        {
            if (auto n = capture.finishCapturedNodeIfNeeded(name)) nodes.push_back(*n);
        }
    } collecting;
    parseXml("<ShippingDetails><ReturnPolicy><A/></ReturnPolicy></ShippingDetails>", collecting);
    ASSERT_EQ(collecting.nodes.size(), 3u);
    EXPECT_EQ(collecting.nodes[0], node("A"));
    EXPECT_EQ(collecting.nodes[1], node("ReturnPolicy", "", {node("A")}));
    EXPECT_EQ(collecting.nodes[2], node("ShippingDetails", "", {collecting.nodes[1]}));
    // A closing name that is not the innermost frame's changes nothing.
    TradingXMLNodeCapture capture;
    capture.openIfNeeded("ShippingDetails", {});
    EXPECT_FALSE(capture.finishCapturedNodeIfNeeded("Other"));
    EXPECT_TRUE(capture.isActive());
    EXPECT_TRUE(capture.finishCapturedNodeIfNeeded("ShippingDetails"));
}

TEST(EbayTradingSubtreeCaptureTest, CaptureRefusesToNestDeeperThanTheSnapshotAllows)
{
    TradingXMLNodeCapture capture;
    capture.openIfNeeded("ReturnPolicy", {});
    for (int level = 2; level <= TradingXMLNodeSnapshot::maximumDepth; ++level) capture.openIfNeeded("L", {});
    EXPECT_THROW(capture.openIfNeeded("L", {}), XmlParseError);
}

TEST(EbayTradingSubtreeCaptureTest, ShippingServiceEntries)
{
    EXPECT_FALSE(Normalization::normalizedShippingServiceEntry({.serviceCode = "  ", .shipToLocations = {" "}}));
    const auto priorityOnly = Normalization::normalizedShippingServiceEntry({.cost = " ", .priority = 1});
    ASSERT_TRUE(priorityOnly);
    EXPECT_EQ(priorityOnly->priority, 1);
    EXPECT_TRUE(Normalization::normalizedShippingServiceEntry({.preservedNode = node("ShippingServiceOptions")}));

    const auto cleaned = Normalization::normalizedShippingServiceEntry(
        {.serviceCode = " UPSGround ", .packageType = " thick envelope ", .shipToLocations = {"US", " us ", ""}});
    ASSERT_TRUE(cleaned);
    EXPECT_EQ(cleaned->serviceCode, "UPSGround");
    EXPECT_EQ(cleaned->packageType, "thick envelope"); // trimmed, not looked up
    EXPECT_EQ(cleaned->shipToLocations, std::vector<std::string>{"US"});
}

TEST(EbayTradingSubtreeCaptureTest, ShippingDetailsKeepTheExclusionsInForceWhateverThePreferenceSays)
{
    // With the preference true the listing follows the seller's account
    // list, and GetItem names that list: the editor shows it either way.
    const TradingShippingDetailsSnapshot read{.shippingType = " Flat ",
                                              .shipToLocations = {"US", " us ", "", "Worldwide"},
                                              .excludeShipToLocations = {"PO Box", " alaska/hawaii ", "PO Box"}};
    for (const std::optional<TradingXMLNodeSnapshot>& preserved :
         {std::optional<TradingXMLNodeSnapshot>{},
          std::optional{node("ShippingDetails", "", {node("sellerExcludeShipToLocationsPreference", "true")})},
          std::optional{node("ShippingDetails", "", {node("SellerExcludeShipToLocationsPreference", " 1 ")})},
          std::optional{node("ShippingDetails", "", {node("SellerExcludeShipToLocationsPreference", "false")})}}) {
        auto details = read;
        details.preservedNode = preserved;
        const auto normalized = Normalization::normalizedShippingDetailsSnapshot(details);
        ASSERT_TRUE(normalized);
        EXPECT_EQ(normalized->shippingType, "Flat");
        EXPECT_EQ(normalized->shipToLocations, (std::vector<std::string>{"US", "Worldwide"})); // no catalog pass
        EXPECT_EQ(normalized->excludeShipToLocations, (std::vector<std::string>{"PO Box", "Alaska/Hawaii"}));
    }

    EXPECT_FALSE(Normalization::normalizedShippingDetailsSnapshot({.shippingType = " "}));
    EXPECT_FALSE(Normalization::normalizedShippingDetailsSnapshot(
        {.excludeShipToLocations = {"none"}, .domesticServices = {TradingShippingServiceEntry{}}}));
    const auto nodeOnly = Normalization::normalizedShippingDetailsSnapshot({.preservedNode = node("ShippingDetails")});
    ASSERT_TRUE(nodeOnly);
    EXPECT_EQ(nodeOnly->preservedNode, node("ShippingDetails"));
}

TEST(EbayTradingSubtreeCaptureTest, AddressesAreKeptOnceAsWritten)
{
    const Url a = *Url::parse("https://i.ebayimg.com/a.jpg");
    const Url upper = *Url::parse("https://i.ebayimg.com/A.jpg");
    EXPECT_EQ(Normalization::deduplicatedURLs({a, a, upper, a}), (std::vector<Url>{a, upper}));
}

} // namespace
} // namespace quendral
