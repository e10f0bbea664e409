#include "QuendralMornex/PhotoViewer/PricingCompsModel.h"

#include <gtest/gtest.h>

#include "QuendralMornex/QtTestSupport.h"

namespace quendral {
namespace {

EbayPricingCompSnapshot comp(std::string itemID, std::string basis = "known_total", std::string source = "epid")
{
    return {.itemID = std::move(itemID),
            .title = "Vintage lamp",
            .analyzedPrice = "24.50",
            .source = std::move(source),
            .pricingBasis = std::move(basis)};
}

PricingCompsUsedContext contextOf(std::vector<EbayPricingCompSnapshot> comps)
{
    return {.rowID = *Uuid::parse("6F1C2A3B-1111-4222-8333-944455556666"),
            .snapshotAt = date::fromUnixSeconds(1'765'000'000),
            .pricingCompListings = std::move(comps)};
}

TEST(PricingCompsModel, ResolvesTheLegacyItemID)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"v1|123456789|0", "123456789"},
        {"  #123456789 \n", "123456789"},
        {"123#456", "123456"},
        {"v1| 42 |0", "42"},
        {"v1||0", "0"},
        {"v1|  |0", "v1|  |0"},
        {"###", ""},
        {"   ", ""},
        {"|77", "|77"},
    };
    for (const auto& [itemID, expected] : cases)
        EXPECT_EQ(PricingCompsModel::resolvedEbayItemID(itemID), expected) << itemID;
}

TEST(PricingCompsModel, LabelsCodesWithoutRegardToCaseOrBlanks)
{
    EXPECT_EQ(PricingCompsModel::pricingBasisLabel("  KNOWN_TOTAL "), "Known total");
    EXPECT_EQ(PricingCompsModel::pricingBasisLabel("calculated_shipping"), "Calculated shipping");
    EXPECT_EQ(PricingCompsModel::pricingBasisLabel(""), "Unknown basis");
    EXPECT_EQ(PricingCompsModel::pricingBasisLabel("   "), "   ");
    EXPECT_EQ(PricingCompsModel::pricingBasisLabel("flat"), "flat");
    EXPECT_EQ(PricingCompsModel::sourceLabel("KEYWORD"), "Keyword fallback");
    EXPECT_EQ(PricingCompsModel::sourceLabel(" epid"), "EPID search");
    EXPECT_EQ(PricingCompsModel::sourceLabel(""), "Unknown source");
    EXPECT_EQ(PricingCompsModel::sourceLabel("unknown"), "unknown");
}

TEST(PricingCompsModel, ItemPageAddressTakesTheIDAsOnePathSegment)
{
    const std::string base = "https://www.ebay.com/itm/";
    const auto address = [&](std::string_view itemID) {
        const auto url = PricingCompsModel::itemPageURL(base, itemID);
        return url ? url->string() : std::string("(none)");
    };
    EXPECT_EQ(address("v1|123456789|0"), "https://www.ebay.com/itm/123456789");
    EXPECT_EQ(address("#987"), "https://www.ebay.com/itm/987");
    // eBay's answer decides the id: it can never leave the item page path.
    EXPECT_EQ(address("v1|../../signin|0"), "https://www.ebay.com/itm/..%2F..%2Fsignin");
    EXPECT_EQ(address("12?x=1#frag"), "https://www.ebay.com/itm/12%3Fx%3D1frag");
    EXPECT_EQ(address("v1|..|0"), "(none)");
    EXPECT_EQ(address("."), "(none)");
    EXPECT_EQ(address("  "), "(none)");
    EXPECT_EQ(PricingCompsModel::itemPageURL("not an address/", "123"), std::nullopt);
}

TEST(PricingCompsModel, SelectsTheFirstComparableAndFollowsClicks)
{
    PricingCompsModel model;
    model.setItemPageBase("https://www.ebay.com/itm/");
    model.setContext(contextOf({comp("v1|111|0", "KNOWN_TOTAL "), comp("222", "calculated_shipping", "keyword")}));

    EXPECT_EQ(model.selectedItemID(), QStringLiteral("v1|111|0"));
    EXPECT_EQ(model.selectedQUrl(), QUrl(QStringLiteral("https://www.ebay.com/itm/111")));
    EXPECT_TRUE(model.data(model.index(0), PricingCompsModel::IsSelectedRole).toBool());
    EXPECT_FALSE(model.data(model.index(1), PricingCompsModel::IsSelectedRole).toBool());
    EXPECT_EQ(model.data(model.index(0), PricingCompsModel::ItemIDLineRole).toString(), QStringLiteral("#111"));
    EXPECT_EQ(model.data(model.index(0), PricingCompsModel::PriceLineRole).toString(),
              QStringLiteral("$24.50 • Known total • EPID search"));

    int rowChanges = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++rowChanges; });
    model.setSelectedItemID(QStringLiteral("222"));
    EXPECT_EQ(rowChanges, 1);
    EXPECT_FALSE(model.data(model.index(0), PricingCompsModel::IsSelectedRole).toBool());
    EXPECT_TRUE(model.data(model.index(1), PricingCompsModel::IsSelectedRole).toBool());
    EXPECT_EQ(model.selectedQUrl(), QUrl(QStringLiteral("https://www.ebay.com/itm/222")));

    // An id that matches nothing falls back to the first page but highlights no row.
    model.setSelectedItemID(QStringLiteral("gone"));
    EXPECT_EQ(model.selectedComp()->itemID, "v1|111|0");
    EXPECT_FALSE(model.data(model.index(0), PricingCompsModel::IsSelectedRole).toBool());
}

TEST(PricingCompsModel, CaptionCountsListingsAndEmptySnapshotsShowThePlaceholder)
{
    PricingCompsModel model;
    model.setContext(contextOf({comp("1")}));
    EXPECT_TRUE(model.captionText().startsWith(QStringLiteral("Captured on ")));
    EXPECT_TRUE(model.captionText().endsWith(QStringLiteral(" • 1 listing used"))) << model.captionText().toStdString();

    model.setContext(contextOf({}));
    EXPECT_EQ(model.selectedItemID(), QString());
    EXPECT_FALSE(model.hasSelectedURL());
    EXPECT_TRUE(model.captionText().endsWith(QStringLiteral(" • 0 listings used")));

    model.setContext(contextOf({comp("v1|..|0")}));
    EXPECT_FALSE(model.hasSelectedURL());
    EXPECT_EQ(model.data(model.index(0), PricingCompsModel::ItemIDLineRole).toString(), QStringLiteral("#.."));
}

TEST(PricingCompsUsedContext, IdentityJoinsRowAndSnapshotTime)
{
    auto context = contextOf({});
    EXPECT_EQ(context.id(), "6F1C2A3B-1111-4222-8333-944455556666|1765000000.0");
    context.snapshotAt = date::fromUnixSeconds(1'765'000'000.25);
    EXPECT_EQ(context.id(), "6F1C2A3B-1111-4222-8333-944455556666|1765000000.25");
}

} // namespace
} // namespace quendral
