/*
 * Checks the rules for typed shipping amounts: which text counts as an amount, when a cost is
 * needed, and which message a refused one gives. The validation functions return std::nullopt when
 * there is nothing to report, so an expected nullopt means the entry is accepted.
 */
#include "QuendralWorkflowCore/LegacyShippingEditing/LegacyShippingAmountValidation.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Locale.h"

namespace quendral {
namespace {

namespace Validation = LegacyShippingAmountValidation;
using Scope = ActiveLegacyShippingServiceScope;
using Rate = EbayLegacyShippingRateType;

const std::string costMessage = "Shipping cost must be a number zero or greater with no more than 2 decimals.";
const std::string additionalMessage =
    "Additional item shipping cost must be blank or a number zero or greater with no more than 2 decimals.";

// An absent freeShipping is kept apart from false, and it does not release a domestic service from
// needing a cost.
TradingShippingServiceEntry entry(std::string cost, std::optional<bool> free = std::nullopt,
                                  std::string additional = "")
{
    TradingShippingServiceEntry service;
    service.cost = std::move(cost);
    service.freeShipping = free;
    service.additionalCost = std::move(additional);
    return service;
}

TEST(LegacyShippingAmountValidationTest, TheAmountRule)
{
    struct Case {
        const char* text;
        bool valid;
    };
    // Blanks around the text are ignored, and the point may stand first or last, as in ".5" and
    // "12.". The whole text has to be a number: "12abc" fails although it starts with one. "7.255"
    // fails on its third decimal, not on its size.
    const Case cases[] = {{"0", true},      {"0.00", true}, {"12.", true},  {" 7.25 ", true}, {"7.255", false},
                          {"1.2.3", false}, {"-1", false},  {"abc", false}, {"12abc", false}, {"1,5", false},
                          {".5", true},     {"", false},    {"  \n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Validation::legacyShippingAmountIsValid(c.text, false), c.valid);
    }
    // The second argument allows a blank amount. With false, the blank texts in the table are
    // refused.
    EXPECT_TRUE(Validation::legacyShippingAmountIsValid(" ", true));
}

TEST(LegacyShippingAmountValidationTest, ACostIsNeededForFlatRatesUnlessADomesticServiceShipsFree)
{
    struct Case {
        const char* name;
        TradingShippingServiceEntry service;
        Rate rate;
        Scope scope;
        std::optional<std::string> message;
    };
    // Two things lift the need for a cost: a calculated rate, in either scope, under which even
    // "abc" and "-3" pass unread, and free shipping, but only for a domestic service.
    const Case cases[] = {
        {"blank domestic", entry("  "), Rate::flat, Scope::domestic, costMessage},
        {"free domestic", entry("", true), Rate::flat, Scope::domestic, std::nullopt},
        {"free international", entry("", true), Rate::flat, Scope::international, costMessage},
        {"calculated, letters", entry("abc"), Rate::calculated, Scope::domestic, std::nullopt},
        {"calculated, negative", entry("-3"), Rate::calculated, Scope::international, std::nullopt},
        {"valid", entry("7.25", false), Rate::flat, Scope::international, std::nullopt},
        {"three decimals", entry("7.255"), Rate::flat, Scope::domestic, costMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Validation::legacyShippingCostValidationMessage(c.service, c.rate, c.scope), c.message);
    }
}

TEST(LegacyShippingAmountValidationTest, TheAdditionalCostMayBeBlank)
{
    // The blank cost in these entries draws no message, because this check looks at the additional
    // cost alone.
    EXPECT_EQ(Validation::legacyShippingAdditionalCostValidationMessage(entry("", std::nullopt, " ")), std::nullopt);
    EXPECT_EQ(Validation::legacyShippingAdditionalCostValidationMessage(entry("", std::nullopt, "2.50")), std::nullopt);
    EXPECT_EQ(Validation::legacyShippingAdditionalCostValidationMessage(entry("", std::nullopt, "2.505")),
              additionalMessage);
}

TEST(LegacyShippingAmountValidationTest, APointIsTheDecimalSeparatorInEveryLocale)
{
    // German writes 7,25 with a comma, so a parser that followed the locale would swap the two
    // answers. Both are taken while de_DE is set, and the former locale is put back before the
    // checks so that later tests do not run under de_DE.
    const std::string previous = locale::currentLocale();
    locale::setCurrentLocale("de_DE");
    const bool pointValid = Validation::legacyShippingAmountIsValid("7.25", false);
    const bool commaValid = Validation::legacyShippingAmountIsValid("7,25", false);
    locale::setCurrentLocale(previous);
    EXPECT_TRUE(pointValid);
    EXPECT_FALSE(commaValid);
}

} // namespace
} // namespace quendral
