/*
 * Checks the edits behind the shipping form of a draft. Each edit takes a shipping details
 * snapshot and returns a changed copy, so the tests chain results or reuse the same input for
 * several calls. A scope picks the domestic or the international rows, and an index picks the row.
 * The two rate types together make up the one stored shipping type, and the overall ship-to list
 * limits the destinations of the international rows.
 */
#include "QuendralWorkflowCore/DraftFields/LegacyShippingFieldEdits.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Edits = LegacyShippingFieldEdits;
using Scope = ActiveLegacyShippingServiceScope;
using Field = Edits::ServiceTextField;

// The smallest usable starting point: flat rate, one row with priority 1, and no international
// part.
TradingShippingDetailsSnapshot oneDomesticRow(std::string code = "A")
{
    TradingShippingDetailsSnapshot details;
    details.shippingType = "Flat";
    details.domesticServices.resize(1);
    details.domesticServices[0].serviceCode = std::move(code);
    details.domesticServices[0].priority = 1;
    return details;
}

// The description differs from the code, so a test can tell whether a label or a code came back.
EbayShippingServiceSummary offeredService(std::string code)
{
    EbayShippingServiceSummary service;
    service.serviceCode = code;
    service.description = code + " service";
    return service;
}

TEST(LegacyShippingFieldEditsTest, WritingPastTheEndAppendsBlankRowsFirst)
{
    // Index 2 on a list of one row makes rows 1 and 2, with priorities 2 and 3 following on from
    // the first. The amount is cut to two decimals, not rounded: "1,234.567" gives 1234.56.
    const auto details = Edits::withServiceText(oneDomesticRow(), Scope::domestic, 2, Field::cost, "1,234.567", true);
    ASSERT_EQ(details.domesticServices.size(), 3u);
    EXPECT_EQ(details.domesticServices[1].priority, 2);
    EXPECT_EQ(details.domesticServices[2].priority, 3);
    EXPECT_EQ(details.domesticServices[2].cost, "1234.56");
    // Reading past the end gives empty text and adds no row, unlike writing.
    EXPECT_EQ(Edits::serviceText(details, Scope::domestic, 7, Field::cost), "");
    EXPECT_EQ(Edits::withServiceText(oneDomesticRow(), Scope::domestic, 0, Field::cost, "12,50", true)
                  .domesticServices[0]
                  .cost,
              "12.50");
    // With the last argument false the text is not read as an amount; it is only trimmed.
    EXPECT_EQ(Edits::withServiceText(oneDomesticRow(), Scope::domestic, 0, Field::packageType, " Box ", false)
                  .domesticServices[0]
                  .packageType,
              "Box");
}

TEST(LegacyShippingFieldEditsTest, RateTypesComposeTheShippingTypeAndClearWhatTheRateDoesNotOffer)
{
    EXPECT_EQ(Edits::rateTypeFromText("Calculated"), EbayLegacyShippingRateType::calculated);
    EXPECT_EQ(Edits::rateTypeFromText("flat rate"), EbayLegacyShippingRateType::flat);
    // Text that names no rate falls back to flat, so the conversion has no failure to handle.
    EXPECT_EQ(Edits::rateTypeFromText("nonsense"), EbayLegacyShippingRateType::flat);

    // "FlatOnly" is not among the services offered for the calculated rate, so its code is cleared
    // and the row itself stays.
    const auto calculated = Edits::withRateType(oneDomesticRow("FlatOnly"), Scope::domestic,
                                                EbayLegacyShippingRateType::calculated, {offeredService("Calc")});
    EXPECT_EQ(calculated.shippingType, "Calculated");
    EXPECT_EQ(calculated.domesticServices[0].serviceCode, "");
    EXPECT_EQ(Edits::rateTypeLabel(calculated, Scope::domestic), "Calculated");
    // An empty option list says nothing about what is offered, so the code is kept. Clearing here
    // would lose the seller's choice whenever no services are at hand.
    const auto withoutCatalog = Edits::withRateType(oneDomesticRow("FlatOnly"), Scope::domestic,
                                                    EbayLegacyShippingRateType::calculated, {});
    EXPECT_EQ(withoutCatalog.domesticServices[0].serviceCode, "FlatOnly");

    auto international = Edits::withInternationalShipping(oneDomesticRow(), true);
    // The domestic rate is still flat, so the stored type must name both rates. Each scope then
    // reads back its own half of it.
    international = Edits::withRateType(international, Scope::international, EbayLegacyShippingRateType::calculated,
                                        {});
    EXPECT_EQ(international.shippingType, "FlatDomesticCalculatedInternational");
    EXPECT_EQ(Edits::rateTypeLabel(international, Scope::international), "Calculated");
    EXPECT_EQ(Edits::rateTypeLabel(international, Scope::domestic), "Flat rate");
    // An international rate without international services changes nothing.
    EXPECT_EQ(Edits::withRateType(oneDomesticRow(), Scope::international, EbayLegacyShippingRateType::calculated, {})
                  .shippingType,
              "Flat");
}

TEST(LegacyShippingFieldEditsTest, TheInternationalSwitchSeedsAndClears)
{
    // Turning the switch on gives a usable start: worldwide coverage and one service row.
    const auto on = Edits::withInternationalShipping(oneDomesticRow(), true);
    EXPECT_EQ(on.shipToLocations, (std::vector<std::string>{"Worldwide"}));
    ASSERT_EQ(on.internationalServices.size(), 1u);
    EXPECT_TRUE(Edits::internationalShippingEnabled(on));
    // An exclusion is added first so that turning the switch off has all three international lists
    // to clear. The domestic rows must come through unchanged.
    auto withExclusions = on;
    withExclusions.excludeShipToLocations = {"Asia"};
    const auto off = Edits::withInternationalShipping(withExclusions, false);
    EXPECT_TRUE(off.shipToLocations.empty());
    EXPECT_TRUE(off.excludeShipToLocations.empty());
    EXPECT_TRUE(off.internationalServices.empty());
    EXPECT_EQ(off.domesticServices, oneDomesticRow().domesticServices);
    EXPECT_FALSE(Edits::internationalShippingEnabled(std::nullopt));
}

TEST(LegacyShippingFieldEditsTest, RowsAreAddedRemovedAndMoved)
{
    // A new row takes the next priority, 2 after the existing 1.
    auto details = Edits::withAddedService(oneDomesticRow(), Scope::domestic);
    EXPECT_EQ(details.domesticServices.back().priority, 2);
    // Adding an international row to details that have none also sets the coverage, since the
    // row's own destinations depend on it.
    details = Edits::withAddedService(details, Scope::international);
    EXPECT_EQ(details.shipToLocations, (std::vector<std::string>{"Worldwide"}));
    EXPECT_EQ(details.internationalServices.back().shipToLocations, (std::vector<std::string>{"Worldwide"}));

    // Removing the last domestic row leaves a blank one with priority 1, so the form still has a
    // row to fill in.
    const auto emptied = Edits::withRemovedService(oneDomesticRow(), Scope::domestic, 0);
    ASSERT_EQ(emptied.domesticServices.size(), 1u);
    EXPECT_EQ(emptied.domesticServices[0].serviceCode, "");
    EXPECT_EQ(emptied.domesticServices[0].priority, 1);
    // An index with no row changes nothing; the list has one international row and 5 is past it.
    EXPECT_EQ(Edits::withRemovedService(details, Scope::international, 5), details);

    auto two = oneDomesticRow("A");
    two.domesticServices.push_back(two.domesticServices[0]);
    two.domesticServices[1].serviceCode = "B";
    two.domesticServices[1].priority = 2;
    // A moved row takes its priority along. B comes first in the list and keeps priority 2, so
    // list order and priority can differ after a move.
    const auto moved = Edits::withMovedService(two, Scope::domestic, 0, 1);
    EXPECT_EQ(moved.domesticServices[0].serviceCode, "B");
    EXPECT_EQ(moved.domesticServices[0].priority, 2);
    // Moving a row onto itself, or from a negative index, returns the input as it was.
    EXPECT_EQ(Edits::withMovedService(two, Scope::domestic, 1, 1), two);
    EXPECT_EQ(Edits::withMovedService(two, Scope::domestic, -1, 1), two);
}

TEST(LegacyShippingFieldEditsTest, FreeShippingAndTheServicePicker)
{
    // Free shipping sets the cost to "0". Turning it off leaves that "0", because the earlier cost
    // is not kept anywhere to be restored.
    auto details = Edits::withServiceFreeShipping(oneDomesticRow(), Scope::domestic, 0, true);
    EXPECT_EQ(details.domesticServices[0].cost, "0");
    EXPECT_TRUE(Edits::serviceFreeShipping(details, Scope::domestic, 0));
    details = Edits::withServiceFreeShipping(details, Scope::domestic, 0, false);
    EXPECT_EQ(details.domesticServices[0].cost, "0");
    // A row that does not exist reads as not free.
    EXPECT_FALSE(Edits::serviceFreeShipping(details, Scope::domestic, 3));

    auto timed = oneDomesticRow();
    // Delivery times belong to the chosen service, so they are set here to show that they go when
    // the choice is lost.
    timed.domesticServices[0].shippingTimeMin = 1;
    timed.domesticServices[0].shippingTimeMax = 3;
    const std::vector<EbayShippingServiceSummary> options = {offeredService("USPS")};
    // When options exist, text that matches none of them clears the code instead of being stored.
    const auto unmatched = Edits::withServiceSelection(timed, Scope::domestic, 0, "Carrier pigeon", options);
    EXPECT_EQ(unmatched.domesticServices[0].serviceCode, "");
    EXPECT_FALSE(unmatched.domesticServices[0].shippingTimeMin);
    EXPECT_FALSE(unmatched.domesticServices[0].shippingTimeMax);
    EXPECT_EQ(
        Edits::withServiceSelection(timed, Scope::domestic, 0, "USPS service", options).domesticServices[0].serviceCode,
        "USPS");
    // Without options there is nothing to match, so the typed text itself becomes the code,
    // trimmed.
    EXPECT_EQ(Edits::withServiceSelection(timed, Scope::domestic, 0, " Typed ", {}).domesticServices[0].serviceCode,
              "Typed");
    EXPECT_EQ(Edits::serviceSelectionLabel(oneDomesticRow("USPS"), Scope::domestic, 0, options), "USPS service");
}

TEST(LegacyShippingFieldEditsTest, LocationTextsAreNormalisedAndBoundByTheCoverage)
{
    auto details = Edits::withInternationalShipping(oneDomesticRow(), true);
    // Locations are split by line. The blank line is dropped, and "europe" repeats "Europe"
    // without regard to case, so the first spelling stays.
    details = Edits::withLocationsText(details, Edits::LocationList::shipTo, "Europe\n\neurope");
    EXPECT_EQ(details.shipToLocations, (std::vector<std::string>{"Europe"}));
    EXPECT_EQ(Edits::locationsText(details, Edits::LocationList::shipTo), "Europe");
    EXPECT_EQ(Edits::locationsText(std::nullopt, Edits::LocationList::exclude), "");

    // A destination outside the coverage is dropped as it is typed; inside the coverage it stays.
    EXPECT_TRUE(Edits::withServiceLocationsText(details, Scope::international, 0, "Asia")
                    .internationalServices[0]
                    .shipToLocations.empty());
    // The same destination is tried again with Asia in the coverage, which shows that the coverage
    // decided and not the name.
    details = Edits::withLocationsText(details, Edits::LocationList::shipTo, "Europe\nAsia");
    EXPECT_EQ(Edits::withServiceLocationsText(details, Scope::international, 0, "Asia")
                  .internationalServices[0]
                  .shipToLocations,
              (std::vector<std::string>{"Asia"}));
    // The edit above returned a copy, so this row has not gained Asia. Widening the coverage does
    // not widen the row either.
    EXPECT_EQ(Edits::serviceLocationsText(details, Scope::international, 0), "Europe");

    // "None" overrides the other lines, so the exclusion list ends up empty even though Asia is
    // named.
    details = Edits::withLocationsText(details, Edits::LocationList::exclude, "None\nAsia");
    EXPECT_TRUE(details.excludeShipToLocations.empty());
}

} // namespace
} // namespace quendral
