#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLReading.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Reading = EbayTradingXMLReading;

TEST(EbayTradingXMLReadingTest, WholeNumbers)
{
    const std::vector<std::pair<std::string, std::optional<std::int64_t>>> cases{
        {"3", 3},
        {"+7", 7},
        {"-12", -12},
        {"007", 7},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"3.0", std::nullopt},
        {"1,000", std::nullopt},
        {" 3", std::nullopt},
        {"3 lbs", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(Reading::wholeNumber(text), value) << text;
    EXPECT_EQ(Reading::smallWholeNumber("2147483648"), std::nullopt);
    EXPECT_EQ(Reading::smallWholeNumber("-4"), -4);
}

TEST(EbayTradingXMLReadingTest, FlagsDatesAndAddresses)
{
    for (const char* yes : {"true", "TRUE", " 1 ", "True\n"}) EXPECT_TRUE(Reading::normalizedBoolean(yes)) << yes;
    for (const char* no : {"yes", "0", "", "false", "truee"}) EXPECT_FALSE(Reading::normalizedBoolean(no)) << no;

    EXPECT_EQ(Reading::parsedDate(" 2024-05-01T10:00:00.000Z "), Reading::parsedDate("2024-05-01T10:00:00Z"));
    EXPECT_TRUE(Reading::parsedDate("2024-05-01T10:00:00Z"));
    EXPECT_FALSE(Reading::parsedDate("2024-05-01"));
    EXPECT_FALSE(Reading::parsedDate("2024-05-01T10:00:00"));
    EXPECT_FALSE(Reading::parsedDate(""));

    EXPECT_TRUE(Reading::webAddress("https://www.ebay.com/itm/1"));
    EXPECT_FALSE(Reading::webAddress("https://i.ebayimg.com/with space.jpg"));
    EXPECT_FALSE(Reading::webAddress(""));
    EXPECT_FALSE(Reading::webAddress("/relative/only.jpg"));

    EXPECT_EQ(Reading::localName("ns:Ack"), "Ack");
    EXPECT_EQ(Reading::localName("a:b:c"), "b:c");
    EXPECT_EQ(Reading::localName("a:b:c", Reading::PrefixCut::afterLastColon), "c");
    EXPECT_EQ(Reading::localName("Ack"), "Ack");
}

} // namespace
} // namespace quendral
