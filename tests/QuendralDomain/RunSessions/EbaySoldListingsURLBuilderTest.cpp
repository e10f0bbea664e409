#include "QuendralDomain/RunSessions/EbaySoldListingsURLBuilder.h"

#include <gtest/gtest.h>

#include "QuendralDomain/RunSessions/RunResultDomain.h"
#include "QuendralFoundation/Url.h"

namespace quendral {
namespace {

RowRunResult resultWith(std::string suggestion, std::string browse, std::string catalog, std::string item)
{
    RowRunResult result;
    result.ebaySearchTermSuggestion = std::move(suggestion);
    result.ebayBrowseQuery = std::move(browse);
    result.ebayCatalogSearchSuggestion = std::move(catalog);
    result.identifiedItem = std::move(item);
    return result;
}

TEST(EbaySoldListingsURLBuilderTest, BuildsTheSoldSearchAddress)
{
    const auto url = EbaySoldListingsURLBuilder::url(resultWith("Brass Desk Lamp", "", "", "Lamp"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->string(), "https://www.ebay.com/sch/i.html?_nkw=Brass%20Desk%20Lamp&LH_Sold=1&_sop=12");
    EXPECT_EQ(url->queryValue("_nkw"), "Brass Desk Lamp");
}

TEST(EbaySoldListingsURLBuilderTest, EncodesEveryQueryValueStrictly)
{
    const auto url = EbaySoldListingsURLBuilder::url({"C++ Primer & Guide=1"}, "", "", "https://www.ebay.co.uk");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->string(),
              "https://www.ebay.co.uk/sch/i.html?_nkw=C%2B%2B%20Primer%20%26%20Guide%3D1&LH_Sold=1&_sop=12");
    EXPECT_EQ(url->queryValue("_nkw"), "C++ Primer & Guide=1");
}

TEST(EbaySoldListingsURLBuilderTest, UsesTheSiteHostOverHttps)
{
    const auto url = EbaySoldListingsURLBuilder::url({"Lamp"}, "", "", "http://127.0.0.1:8080/ignored/path?x=1");
    ASSERT_TRUE(url);
    EXPECT_EQ(url->string(), "https://127.0.0.1:8080/sch/i.html?_nkw=Lamp&LH_Sold=1&_sop=12");
    EXPECT_FALSE(EbaySoldListingsURLBuilder::url({"Lamp"}, "", "", "not an address"));
}

TEST(EbaySoldListingsURLBuilderTest, FallsBackThroughTheRowsCandidates)
{
    EXPECT_FALSE(EbaySoldListingsURLBuilder::url(resultWith("", "", "", "")));
    EXPECT_FALSE(EbaySoldListingsURLBuilder::url(resultWith("()", " ", "", "\n")));
    EXPECT_FALSE(EbaySoldListingsURLBuilder::url({}, "Lamp", ""));

    const auto fromBrowse = EbaySoldListingsURLBuilder::url(resultWith(" , ", "Tiffany Lamp Lamp", "", "Lamp"));
    ASSERT_TRUE(fromBrowse);
    EXPECT_EQ(fromBrowse->queryValue("_nkw"), "Tiffany Lamp");

    const auto fromItem = EbaySoldListingsURLBuilder::url(resultWith("", "", "", "Brass Lamp"));
    ASSERT_TRUE(fromItem);
    EXPECT_EQ(fromItem->queryValue("_nkw"), "Brass Lamp");

    // The row's item name and catalog suggestion decide whether the item is clothing.
    const auto row = resultWith("Blue Cotton Size M", "", "Mens Shirt", "Shirt");
    EXPECT_EQ(EbaySoldListingsURLBuilder::url(row),
              EbaySoldListingsURLBuilder::url({row.ebaySearchTermSuggestion, row.ebayBrowseQuery,
                                               row.ebayCatalogSearchSuggestion, row.identifiedItem},
                                              row.identifiedItem, row.ebayCatalogSearchSuggestion));
    EXPECT_EQ(EbaySoldListingsURLBuilder::url(row)->queryValue("_nkw"), "Blue M");
}

} // namespace
} // namespace quendral
