#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TradingXMLNodeSnapshot node(std::string name, std::string text = {}, std::vector<TradingXMLNodeSnapshot> children = {},
                            std::map<std::string, std::string> attributes = {})
{
    return TradingXMLNodeSnapshot{std::move(name), std::move(attributes), std::move(text), std::move(children)};
}

// ---------------------------------------------------------------------------
// Preserved XML nodes

TEST(TradingXMLNodeSnapshotTest, NormalizationTrimsNameTextAndAttributes)
{
    const auto normalized = node(" Foo ", "\nbar\n", {},
                                 {{" currencyID ", " USD "}, {"  ", "dropped"}, {"empty", "   "}})
                                .normalizedTradingXMLNode();
    ASSERT_TRUE(normalized);
    EXPECT_EQ(normalized->name, "Foo");
    EXPECT_EQ(normalized->text, "bar");
    const std::map<std::string, std::string> expected{{"currencyID", "USD"}, {"empty", ""}};
    EXPECT_EQ(normalized->attributes, expected);
}

TEST(TradingXMLNodeSnapshotTest, EmptyNodesAndEmptyDescendantsDisappear)
{
    EXPECT_FALSE(node(" \t", "\n ").normalizedTradingXMLNode());

    const TradingXMLNodeSnapshot emptyChild = node(" ", " ");
    EXPECT_FALSE(node("", " ", {emptyChild}).normalizedTradingXMLNode());

    const auto withAttribute = node("", " ", {emptyChild}, {{"id", "1"}}).normalizedTradingXMLNode();
    ASSERT_TRUE(withAttribute);
    EXPECT_TRUE(withAttribute->children.empty());
    EXPECT_EQ(withAttribute->name, "");

    // A nameless node survives on its text.
    EXPECT_TRUE(node("", "kept").normalizedTradingXMLNode());
}

TEST(TradingXMLNodeSnapshotTest, SurvivingChildrenKeepTheirOrder)
{
    const auto normalized = node("Root", "",
                                 {node("B"), node(" "), node("A", " x "), node("", "", {node(" ")}), node("C")})
                                .normalizedTradingXMLNode();
    ASSERT_TRUE(normalized);
    ASSERT_EQ(normalized->children.size(), 3U);
    EXPECT_EQ(normalized->children[0].name, "B");
    EXPECT_EQ(normalized->children[1].name, "A");
    EXPECT_EQ(normalized->children[1].text, "x");
    EXPECT_EQ(normalized->children[2].name, "C");
}

TEST(TradingXMLNodeSnapshotTest, AttributesThatTrimAlikeResolveTheSameWayEveryTime)
{
    const auto a = node("N", "", {}, {{"id", "first"}, {" id", "second"}}).normalizedTradingXMLNode();
    const auto b = node("N", "", {}, {{" id", "second"}, {"id", "first"}}).normalizedTradingXMLNode();
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->attributes.size(), 1U);
}

TEST(TradingXMLNodeSnapshotTest, EqualityIgnoresTheOrderAttributesWereAddedIn)
{
    TradingXMLNodeSnapshot a = node("N");
    a.attributes["b"] = "2";
    a.attributes["a"] = "1";
    TradingXMLNodeSnapshot b = node("N");
    b.attributes["a"] = "1";
    b.attributes["b"] = "2";
    EXPECT_EQ(a, b);
    EXPECT_EQ(compact(Json(a)), compact(Json(b)));
}

TEST(TradingXMLNodeSnapshotTest, FirstChildMatchesDirectChildrenIgnoringCase)
{
    const TradingXMLNodeSnapshot root = node("ShippingDetails", "",
                                             {node(" ShipToLocations ", "padded"), node("ShipToLocations", "first"),
                                              node("ShipToLocations", "second"),
                                              node("Wrapper", "", {node("Nested")})});
    const auto found = root.firstChild("  shiptolocations ");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text, "first");

    const auto all = root.childrenNamed("SHIPTOLOCATIONS");
    ASSERT_EQ(all.size(), 2U);
    EXPECT_EQ(all[1].text, "second");

    EXPECT_FALSE(root.firstChild("Nested"));
    for (const char* blank : {"", "   "}) {
        EXPECT_FALSE(root.firstChild(blank));
        EXPECT_TRUE(root.childrenNamed(blank).empty());
    }
}

TEST(TradingXMLNodeSnapshotTest, JsonRequiresAllFourKeys)
{
    const TradingXMLNodeSnapshot original = node("ReturnPolicy", "text",
                                                 {node("RefundOption", "MoneyBack", {}, {{"a", "b"}})}, {{"x", "y"}});
    EXPECT_EQ(Json(original).get<TradingXMLNodeSnapshot>(), original);

    const auto onlyName = parseJson(R"({"name":"N","attributes":{},"text":"","children":[]})");
    EXPECT_EQ(onlyName.get<TradingXMLNodeSnapshot>(), node("N"));

    EXPECT_THROW(parseJson(R"({"name":"N","attributes":{},"text":""})").get<TradingXMLNodeSnapshot>(), JsonReadError);
    // A broken grandchild fails the whole tree.
    EXPECT_THROW(
        parseJson(R"({"name":"N","attributes":{},"text":"","children":[{"name":"C"}]})").get<TradingXMLNodeSnapshot>(),
        JsonReadError);
    EXPECT_ANY_THROW(
        parseJson(R"({"name":"N","attributes":{"a":1},"text":"","children":[]})").get<TradingXMLNodeSnapshot>());
}

TEST(TradingXMLNodeSnapshotTest, NodesNestedDeeperThanTheLimitAreAReadError)
{
    const auto nested = [](int levels) {
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"name":"N","attributes":{},"text":"","children":[)";
        for (int i = 0; i < levels; ++i) text += "]}";
        return parseJson(text);
    };
    const auto deepest = nested(TradingXMLNodeSnapshot::maximumDepth).get<TradingXMLNodeSnapshot>();
    EXPECT_EQ(deepest, deepest.normalizedTradingXMLNode());
    EXPECT_THROW(nested(TradingXMLNodeSnapshot::maximumDepth + 1).get<TradingXMLNodeSnapshot>(), JsonReadError);
    // A hand-edited file ten thousand levels deep is refused, never walked.
    EXPECT_THROW(nested(10'000).get<TradingXMLNodeSnapshot>(), JsonReadError);
}

// ---------------------------------------------------------------------------
// Return policy

TEST(TradingReturnPolicySnapshotTest, NormalizationTrimsTexts)
{
    TradingReturnPolicySnapshot policy;
    policy.returnsAccepted = true;
    policy.returnWindow = " Days_30 ";
    policy.returnShippingCostPayer = "\nBuyer";
    policy.refundOption = "MoneyBack ";
    policy.description = "  No questions asked.\n";
    const auto normalized = policy.normalizedTradingReturnPolicy();
    ASSERT_TRUE(normalized);
    EXPECT_EQ(normalized->returnWindow, "Days_30");
    EXPECT_EQ(normalized->returnShippingCostPayer, "Buyer");
    EXPECT_EQ(normalized->refundOption, "MoneyBack");
    EXPECT_EQ(normalized->description, "No questions asked.");
    EXPECT_EQ(normalized->usesSeparateInternationalPolicy, false);
    EXPECT_EQ(normalized->normalizedTradingReturnPolicy(), normalized);
}

TEST(TradingReturnPolicySnapshotTest, PoliciesWithoutTermsNormalizeToNothing)
{
    TradingReturnPolicySnapshot blank;
    blank.returnWindow = "  ";
    blank.internationalReturnWindow = " \n";
    blank.preservedNode = node("  ");
    EXPECT_FALSE(blank.normalizedTradingReturnPolicy());

    TradingReturnPolicySnapshot switchedOff;
    switchedOff.usesSeparateInternationalPolicy = false;
    EXPECT_FALSE(switchedOff.normalizedTradingReturnPolicy());

    TradingReturnPolicySnapshot onlyNode;
    onlyNode.preservedNode = node("ReturnPolicy");
    EXPECT_TRUE(onlyNode.normalizedTradingReturnPolicy());
}

TEST(TradingReturnPolicySnapshotTest, PresentFlagsCountAsContent)
{
    TradingReturnPolicySnapshot notAccepted;
    notAccepted.returnsAccepted = false;
    const auto normalized = notAccepted.normalizedTradingReturnPolicy();
    ASSERT_TRUE(normalized);
    EXPECT_EQ(normalized->returnsAccepted, false);
    EXPECT_EQ(normalized->usesSeparateInternationalPolicy, false);

    TradingReturnPolicySnapshot separate;
    separate.usesSeparateInternationalPolicy = true;
    const auto separateNormalized = separate.normalizedTradingReturnPolicy();
    ASSERT_TRUE(separateNormalized);
    EXPECT_EQ(separateNormalized->usesSeparateInternationalPolicy, true);
    EXPECT_EQ(separateNormalized->internationalReturnWindow, "");
}

TEST(TradingReturnPolicySnapshotTest, InternationalTermsSettleTheFlag)
{
    TradingReturnPolicySnapshot acceptedFalse;
    acceptedFalse.internationalReturnsAccepted = false;
    EXPECT_TRUE(acceptedFalse.hasSeparateInternationalPolicy());
    const auto normalized = acceptedFalse.normalizedTradingReturnPolicy();
    ASSERT_TRUE(normalized);
    EXPECT_EQ(normalized->usesSeparateInternationalPolicy, true);
    EXPECT_EQ(normalized->internationalReturnsAccepted, false);

    TradingReturnPolicySnapshot blankWindow;
    blankWindow.internationalReturnWindow = "   ";
    EXPECT_FALSE(blankWindow.hasSeparateInternationalPolicy());

    // A leftover international refund option counts, whatever the flag says.
    TradingReturnPolicySnapshot leftover;
    leftover.returnsAccepted = true;
    leftover.usesSeparateInternationalPolicy = false;
    leftover.internationalRefundOption = " MoneyBack ";
    EXPECT_TRUE(leftover.hasSeparateInternationalPolicy());
    const auto leftoverNormalized = leftover.normalizedTradingReturnPolicy();
    ASSERT_TRUE(leftoverNormalized);
    EXPECT_EQ(leftoverNormalized->usesSeparateInternationalPolicy, true);
    EXPECT_EQ(leftoverNormalized->internationalRefundOption, "MoneyBack");
}

TEST(TradingReturnPolicySnapshotTest, SwitchedOffPolicyReadsBackAsOff)
{
    TradingReturnPolicySnapshot policy;
    policy.returnsAccepted = true;
    policy.returnWindow = "Days_30";
    policy.usesSeparateInternationalPolicy = false;
    EXPECT_FALSE(policy.hasSeparateInternationalPolicy());
    const auto normalized = policy.normalizedTradingReturnPolicy();
    ASSERT_TRUE(normalized);
    EXPECT_FALSE(normalized->hasSeparateInternationalPolicy());
    EXPECT_FALSE(normalized->internationalReturnsAccepted);
}

TEST(TradingReturnPolicySnapshotTest, JsonRequiresTextsAndToleratesMissingOptionals)
{
    TradingReturnPolicySnapshot policy;
    policy.returnsAccepted = true;
    policy.returnWindow = "Days_30";
    policy.preservedNode = node("ReturnPolicy");
    const Json json = policy;
    EXPECT_FALSE(json.contains("usesSeparateInternationalPolicy"));
    EXPECT_TRUE(json.contains("internationalRefundOption"));
    EXPECT_EQ(json.get<TradingReturnPolicySnapshot>(), policy);

    Json withoutOptionals = json;
    withoutOptionals.erase("returnsAccepted");
    withoutOptionals["preservedNode"] = nullptr;
    const auto read = withoutOptionals.get<TradingReturnPolicySnapshot>();
    EXPECT_FALSE(read.returnsAccepted);
    EXPECT_FALSE(read.preservedNode);

    Json withoutDescription = json;
    withoutDescription.erase("description");
    EXPECT_THROW(withoutDescription.get<TradingReturnPolicySnapshot>(), JsonReadError);
}

} // namespace
} // namespace quendral
