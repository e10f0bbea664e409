#include <gtest/gtest.h>

#include <limits>

#include "QuendralFoundation/Decimal.h"
#include "QuendralFoundation/Json.h"

using namespace quendral;

namespace {

Decimal dec(std::string_view text)
{
    auto d = Decimal::parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(Decimal());
}

} // namespace

TEST(DecimalTest, ArithmeticIsExact)
{
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ((dec("0.1") + dec("0.2")).toString(), "0.3");
    EXPECT_EQ((dec("10") - dec("0.015")).toString(), "9.985");
    EXPECT_EQ((dec("0.015") - dec("10")).toString(), "-9.985");
    EXPECT_EQ((dec("1.25") * dec("-0.04")).toString(), "-0.05");
    EXPECT_EQ((dec("0.000002") * Decimal(1500)).toString(), "0.003");
    EXPECT_EQ(dec("1234.5").dividedByPowerOfTen(6).toString(), "0.0012345");
    EXPECT_EQ(dec("1.5").dividedByPowerOfTen(-2).toString(), "150");
    Decimal total;
    for (int i = 0; i < 10; ++i) total += dec("0.1");
    EXPECT_EQ(total, Decimal(1));
}

TEST(DecimalTest, RoundsToPlacesWithEachMode)
{
    struct Case {
        std::string_view value;
        int places;
        DecimalRounding mode;
        std::string_view expected;
    };
    const Case cases[] = {
        {"0.000000125", 8, DecimalRounding::halfEven, "0.00000012"},
        {"0.000000135", 8, DecimalRounding::halfEven, "0.00000014"},
        {"0.0000001251", 8, DecimalRounding::halfEven, "0.00000013"},
        {"-0.000000125", 8, DecimalRounding::halfEven, "-0.00000012"},
        {"-0.000000135", 8, DecimalRounding::halfEven, "-0.00000014"},
        {"2.5", 0, DecimalRounding::halfEven, "2"},
        {"-2.5", 0, DecimalRounding::halfUp, "-3"},
        {"2.5", 0, DecimalRounding::halfUp, "3"},
        {"2.49", 0, DecimalRounding::halfUp, "2"},
        {"-2.7", 0, DecimalRounding::down, "-2"},
        {"-2.1", 0, DecimalRounding::up, "-3"},
        {"2.1", 0, DecimalRounding::up, "3"},
        {"0.004", 2, DecimalRounding::halfEven, "0"},
        {"9.995", 2, DecimalRounding::halfEven, "10"},
        {"1.5", 4, DecimalRounding::halfEven, "1.5"},
        {"1250", -2, DecimalRounding::halfEven, "1200"},
        {"1e-60", 2, DecimalRounding::halfEven, "0"},
        {"1e-60", 2, DecimalRounding::up, "0.01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dec(c.value).rounded(c.places, c.mode).toString(), c.expected) << c.value << " to " << c.places;
    }
}

TEST(DecimalTest, DividesToAScaleWithTiesToEven)
{
    EXPECT_EQ(Decimal(1).dividedBy(Decimal(3), 4).toString(), "0.3333");
    EXPECT_EQ(Decimal(2).dividedBy(Decimal(3), 4).toString(), "0.6667");
    EXPECT_EQ(Decimal(-1).dividedBy(Decimal(8), 2).toString(), "-0.12");
    EXPECT_EQ(dec("10.5").dividedBy(dec("0.25"), 0).toString(), "42");
    EXPECT_EQ(dec("12345").dividedBy(dec("1e10"), 2).toString(), "0");
    EXPECT_THROW(Decimal(1).dividedBy(Decimal(), 2), std::domain_error);
}

TEST(DecimalTest, ComparesAcrossExponents)
{
    EXPECT_EQ(dec("1.50"), dec("1.5"));
    EXPECT_EQ(dec("100"), dec("1e2"));
    EXPECT_LT(dec("0.999"), Decimal(1));
    EXPECT_GT(dec("-0.5"), Decimal(-1));
    EXPECT_LT(dec("-1e30"), dec("-1"));
    EXPECT_GT(dec("1e50"), dec("99999999999999999999999999999999999999"));
    EXPECT_EQ(dec("-0"), Decimal());
    EXPECT_TRUE(dec("-0.0").isZero());
    EXPECT_FALSE(dec("-0.0").isNegative());
}

TEST(DecimalTest, ReadsAndWritesText)
{
    struct Case {
        std::string_view text;
        std::string_view canonical;
    };
    const Case cases[] = {
        {"12", "12"},
        {"-0.015", "-0.015"},
        {"1e-3", "0.001"},
        {"+3.50", "3.5"},
        {"1E3", "1000"},
        {".5", "0.5"},
        {"5.", "5"},
        {"000.0100", "0.01"},
        {"-12.5e+1", "-125"},
        {"0e7", "0"},
        {"12345678901234567890.123456789012345678", "12345678901234567890.123456789012345678"},
    };
    for (const auto& c : cases) EXPECT_EQ(dec(c.text).toString(), c.canonical) << c.text;

    for (std::string_view bad :
         {"", "abc", "1e", "nan", "inf", "-inf", ".", "-", "+-1", "1.2.3", " 1", "1 ", "1,5", "0x10", "1e1001"}) {
        EXPECT_FALSE(Decimal::parse(bad).has_value()) << bad;
    }
    EXPECT_EQ(dec("3").toString(2), "3.00");
    EXPECT_EQ(dec("3.456").toString(2), "3.456");
    EXPECT_EQ(dec("-0.5").toString(3), "-0.500");
}

TEST(DecimalTest, ConvertsFromAndToDoubleThroughShortestText)
{
    EXPECT_EQ(Decimal::fromDouble(0.1)->toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(19.99)->toString(), "19.99");
    EXPECT_EQ(Decimal::fromDouble(-1e-7)->toString(), "-0.0000001");
    EXPECT_EQ(Decimal::fromDouble(1e22)->toString(), "10000000000000000000000");
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()).has_value());
    EXPECT_FALSE(Decimal::fromDouble(std::numeric_limits<double>::infinity()).has_value());
    EXPECT_EQ(dec("19.99").toDouble(), 19.99);
    EXPECT_EQ(dec("-0.0000001").toDouble(), -1e-7);
}

TEST(DecimalTest, DetectsOverflow)
{
    const Decimal big = dec("99999999999999999999999999999999999999");
    EXPECT_THROW(big * big, DecimalOverflowError);
    EXPECT_THROW(big + big, DecimalOverflowError);
    EXPECT_THROW(big + dec("0.1"), DecimalOverflowError);
    const Decimal huge = dec("1e300") * dec("1e300") * dec("1e300");
    EXPECT_THROW(huge * huge, DecimalOverflowError);
    EXPECT_THROW(big.dividedBy(dec("3"), 10), DecimalOverflowError);
    EXPECT_EQ((big - big), Decimal());
}

TEST(DecimalTest, JsonReadsNumbersAndTextAndWritesNumbers)
{
    EXPECT_EQ(parseJson("0.1").get<Decimal>().toString(), "0.1");
    EXPECT_EQ(parseJson("0.1").get<Decimal>() + parseJson("0.2").get<Decimal>(), dec("0.3"));
    EXPECT_EQ(parseJson("12").get<Decimal>(), Decimal(12));
    EXPECT_EQ(parseJson("18446744073709551615").get<Decimal>().toString(), "18446744073709551615");
    EXPECT_EQ(parseJson(R"("-4.20")").get<Decimal>().toString(), "-4.2");
    EXPECT_THROW(parseJson(R"("abc")").get<Decimal>(), JsonReadError);
    EXPECT_THROW(parseJson("true").get<Decimal>(), JsonReadError);
    EXPECT_THROW(parseJson("null").get<Decimal>(), JsonReadError);

    EXPECT_EQ(compact(Json(dec("12"))), "12");
    EXPECT_EQ(compact(Json(dec("-1e3"))), "-1000");
    EXPECT_EQ(compact(Json(dec("0.1"))), "0.1");
    EXPECT_EQ(compact(Json(dec("19.99"))), "19.99");
    EXPECT_EQ(compact(Json(dec("0.00000012"))), "1.2e-07");
    const Decimal price = dec("1234.56");
    EXPECT_EQ(parseJson(compact(Json(price))).get<Decimal>(), price);
}

TEST(DecimalTest, JsonRefusesValuesANumberCannotCarryRatherThanChangingThem)
{
    for (std::string_view text : {R"("1e309")", R"("-1e309")", R"("1e-400")", R"("-2e-324")", R"("1e999")"}) {
        EXPECT_THROW(parseJson(text).get<Decimal>(), JsonReadError) << text;
    }
    // As literals they do not even read as numbers: 1e-400 is not 0.
    for (std::string_view literal : {"1e400", "1e-400", "[0, -2.5e-999]", R"({"price": 1E-400})"}) {
        EXPECT_THROW(parseJson(literal), JsonReadError) << literal;
        EXPECT_FALSE(tryParseJson(literal).has_value()) << literal;
    }
    EXPECT_EQ(parseJson("0e-400").get<Decimal>(), Decimal());
    EXPECT_EQ(parseJson("1e-320").get<Decimal>(), *Decimal::fromDouble(1e-320));
    EXPECT_EQ(parseJson(R"("1e308")").get<Decimal>(), dec("1e308"));
    EXPECT_EQ(parseJson(R"("5e-324")").get<Decimal>(), dec("5e-324"));

    // Text is read only when it could be written back; a result of arithmetic
    // beyond the range throws when written, never becomes 0, infinity or null.
    for (std::string_view text : {"1e999", "-1e309", "1e-400", "-2e-324"}) {
        EXPECT_FALSE(Decimal::parse(text).has_value()) << text;
    }
    const Decimal beyond = dec("1e300") * dec("1e9");
    const Decimal below = dec("1e-300") * dec("1e-100");
    EXPECT_EQ(beyond.toDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(below.toDouble(), 0.0);
    EXPECT_THROW((void)Json(beyond), DecimalOverflowError);
    EXPECT_THROW((void)Json(below), DecimalOverflowError);
    EXPECT_EQ(compact(Json(dec("1e308"))), "1e+308");
}
