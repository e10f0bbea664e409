/*
 * Checks what a shipping service row displays and which messages it carries, for domestic and
 * international services. The first tests pin single rules, such as the delivery estimate, the
 * available quantity and the package caption. RowFixture then passes shipping details, options,
 * lookup and snapshot to serviceRowState, and the later tests read whole rows. Scope, rate type
 * and stored quantity decide which fields a row shows, and a cost that is not asked for is not
 * validated, so one entry can give different messages under another rate.
 */
#include "QuendralWorkflowCore/LegacyShippingEditing/LegacyShippingServiceRowRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"
#include "QuendralWorkflowCore/LegacyShippingEditing/LiveListingLegacyShippingSectionRules.h"

namespace quendral {
namespace {

namespace Rules = LegacyShippingServiceRowRules;
using Scope = ActiveLegacyShippingServiceScope;
using Rate = EbayLegacyShippingRateType;

// The description is the code plus " service", so a label shows where it came from: "USPSGround
// service" was found among the options, while a bare "Gone" is the stored code.
EbayShippingServiceSummary option(std::string code, std::optional<int> minimum, std::optional<int> maximum)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = service.serviceCode + " service";
    service.shippingTimeMin = minimum;
    service.shippingTimeMax = maximum;
    return service;
}

// Fields other than the code stay as blankServiceEntry leaves them, and that includes no
// destinations, which the tests on destination messages rely on.
TradingShippingServiceEntry entry(std::string code)
{
    TradingShippingServiceEntry service = LegacyShippingWorkingDetails::blankServiceEntry(1);
    service.serviceCode = std::move(code);
    return service;
}

// nullopt leaves the key out of the map, which is not the same as storing an empty text: a missing
// quantity counts as 1, an empty one as no number at all.
ListingEditorSnapshot withQuantity(std::optional<std::string> quantity)
{
    ListingEditorSnapshot snapshot;
    if (quantity) snapshot.fieldValuesByName[std::string(EbayDraftPublishFieldKey::availableQuantity)] = *quantity;
    return snapshot;
}

TEST(LegacyShippingServiceRowRulesTest, DeliveryEstimatesReadTheServicesHandlingTimes)
{
    // A bound of zero or less counts as absent, so {0, 1} reads "Up to 1 business day" and {3, 0}
    // reads "3+ business days". With no usable bound there is no label. Equal bounds become one
    // number, and bounds in the wrong order are shown as they come, "5 - 3". The singular is used
    // for "1" and "Up to 1", but "1+" keeps the plural.
    const struct {
        std::optional<int> minimum;
        std::optional<int> maximum;
        std::optional<std::string> expected;
    } cases[] = {
        {std::nullopt, 1, "Up to 1 business day"},
        {std::nullopt, 5, "Up to 5 business days"},
        {0, 1, "Up to 1 business day"},
        {3, std::nullopt, "3+ business days"},
        {1, std::nullopt, "1+ business days"},
        {2, 5, "2 - 5 business days"},
        {5, 3, "5 - 3 business days"},
        {1, 1, "1 business day"},
        {4, 4, "4 business days"},
        {0, std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {-2, 0, std::nullopt},
        {3, 0, "3+ business days"},
    };
    for (const auto& item : cases) {
        // An absent bound prints as -99 in the failure text, a number that no row uses.
        EXPECT_EQ(Rules::ebayShippingServiceDeliveryEstimateLabel(option("X", item.minimum, item.maximum)),
                  item.expected)
            << item.minimum.value_or(-99) << " " << item.maximum.value_or(-99);
    }
}

TEST(LegacyShippingServiceRowRulesTest, TheRowsServiceIsFoundByCodeInAnyCase)
{
    // Two codes differ only in case and have different times, so the result tells which one was
    // taken: "1 - 3 business days" belongs to the first match, while the second would give "5
    // business days". The spaces around the row's code are ignored. The option with an empty code
    // is there for the blank entry below.
    const std::vector<EbayShippingServiceSummary> options{option("", 1, 1), option("USPSPriority", 1, 3),
                                                          option("uspspriority", 5, 5)};
    EXPECT_EQ(Rules::legacyShippingServiceDeliveryEstimateLabel(entry(" uspspriority "), options),
              "1 - 3 business days");
    EXPECT_EQ(Rules::legacyShippingServiceDeliveryEstimateLabel(entry(""), options), std::nullopt)
        << "a blank code never matches the option without a code";
    EXPECT_EQ(Rules::legacyShippingServiceDeliveryEstimateLabel(entry("Gone"), options), std::nullopt);
    EXPECT_EQ(Rules::legacyShippingServiceDeliveryEstimateLabel(entry("USPSPriority"), {}), std::nullopt);
}

TEST(LegacyShippingServiceRowRulesTest, TheAvailableQuantityIsAWholeNumberOrNothing)
{
    // Only a missing quantity defaults to 1. Text that is not wholly an integer gives no value,
    // and neither does the number of twenty nines, which does not fit a long long. A negative
    // number is still read as it stands. Under a calculated rate the additional cost is shown for
    // 2 and 3 but not for 1, -4 or an unreadable quantity, since it matters only from the second
    // item on.
    const struct {
        std::optional<std::string> stored;
        std::optional<long long> quantity;
        bool additionalAtCalculated;
    } cases[] = {
        {std::nullopt, 1, false},
        {" 3 ", 3, true},
        {"+2", 2, true},
        {"3.0", std::nullopt, false},
        {"three", std::nullopt, false},
        {"", std::nullopt, false},
        {"2 pcs", std::nullopt, false},
        {"99999999999999999999", std::nullopt, false},
        {"-4", -4, false},
    };
    for (const auto& item : cases) {
        const ListingEditorSnapshot snapshot = withQuantity(item.stored);
        EXPECT_EQ(Rules::availableQuantity(snapshot), item.quantity) << item.stored.value_or("<absent>");
        EXPECT_EQ(Rules::showsAdditionalCost(Rate::calculated, snapshot), item.additionalAtCalculated);
        EXPECT_TRUE(Rules::showsAdditionalCost(Rate::flat, snapshot)) << "a flat rate always asks";
    }
}

TEST(LegacyShippingServiceRowRulesTest, PackageCaptionsFollowTheRateTypes)
{
    // One calculated side is enough to make the weight required, whether it is the domestic or the
    // international one. Flat rates and an empty type leave it optional.
    const struct {
        std::string shippingType;
        bool international;
        bool required;
    } cases[] = {
        {"Flat", false, false},
        {"Flat", true, false},
        {"FlatDomesticCalculatedInternational", true, true},
        {"Calculated", false, true},
        {"CalculatedDomesticFlatInternational", true, true},
        {"", false, false},
    };
    for (const auto& item : cases) {
        // The type text is first resolved into a configuration, and the weight rule reads that
        // configuration. The caption receives only the resulting bool, so it cannot disagree with
        // the rule.
        const bool required = LiveListingLegacyShippingSectionRules::packageWeightRequired(
            EbayLegacyShippingTypeResolver::configuration(item.shippingType, item.international));
        EXPECT_EQ(required, item.required) << item.shippingType;
        EXPECT_EQ(Rules::packageCaption("Package weight", required),
                  item.required ? "Package weight (required)" : "Package weight (optional)");
    }
}

// Members are initialised in the order they are declared, and lookup is built from options, so
// options must stay above it. The snapshot holds no quantity, which counts as one item for sale.
struct RowFixture {
    std::vector<EbayShippingServiceSummary> options{option("USPSGround", 2, 5), option("UPSNextDay", 1, 1)};
    EbayShippingServiceDisplayLookup lookup{options};
    ListingEditorSnapshot snapshot = withQuantity(std::nullopt);

    Rules::ServiceRowState row(const TradingShippingDetailsSnapshot& details, Scope scope, int index, Rate rate)
    {
        // The fixture's snapshot is read at each call, so a test can change the quantity between
        // two rows. The designated initialisers have to follow the order in which the struct
        // declares its members.
        return Rules::serviceRowState({.details = details,
                                       .scope = scope,
                                       .index = index,
                                       .rateType = rate,
                                       .serviceOptions = options,
                                       .lookup = lookup,
                                       .snapshot = snapshot});
    }
};

TEST(LegacyShippingServiceRowRulesTest, WhatARowShowsFollowsScopeRateAndFreeShipping)
{
    RowFixture fixture;
    TradingShippingDetailsSnapshot details;
    // The hyphen separates two ways of matching. The label is still found, as "USPSGround
    // service", but the delivery estimate needs the same code apart from case, so this row has a
    // label and no estimate.
    details.domesticServices = {entry("usps-ground"), entry("UPSNextDay")};
    details.domesticServices[0].freeShipping = true;
    details.domesticServices[0].cost = "12.50"; // as loaded: the lock shows it, only a tick rewrites it
    details.internationalServices = {entry("Gone")};
    details.internationalServices[0].freeShipping = true;
    details.internationalServices[0].additionalCost = "2.505";

    // The cost is locked only when three things meet: domestic scope, a flat rate and free
    // shipping. The rows below each take one away: the second is not ticked as free, the
    // calculated one changes the rate, and the international one changes the scope.
    const auto first = fixture.row(details, Scope::domestic, 0, Rate::flat);
    EXPECT_EQ(first.title, "Domestic Service 1");
    EXPECT_EQ(first.serviceLabel, "USPSGround service");
    EXPECT_EQ(first.deliveryEstimate, std::nullopt) << "the stored code is matched exactly, only case aside";
    EXPECT_TRUE(first.showsFreeShipping);
    EXPECT_TRUE(first.freeShipping);
    EXPECT_TRUE(first.costLocked);
    EXPECT_EQ(first.cost, "12.50");
    EXPECT_TRUE(first.showsAdditionalCost);
    EXPECT_FALSE(first.showsDestinations);
    EXPECT_FALSE(first.canMoveUp);
    EXPECT_TRUE(first.canMoveDown);

    // With two domestic services, the first row can only move down and this last one only up.
    const auto second = fixture.row(details, Scope::domestic, 1, Rate::flat);
    EXPECT_EQ(second.title, "Domestic Service 2");
    EXPECT_EQ(second.deliveryEstimate, "1 business day");
    EXPECT_FALSE(second.costLocked);
    EXPECT_TRUE(second.canMoveUp);
    EXPECT_FALSE(second.canMoveDown);

    // This is the same entry as in the first row, still marked as free, so the differences come
    // from the rate alone. A calculated rate hides the free shipping choice along with the cost.
    const auto calculated = fixture.row(details, Scope::domestic, 0, Rate::calculated);
    EXPECT_FALSE(calculated.showsFreeShipping);
    EXPECT_FALSE(calculated.showsCost);
    EXPECT_FALSE(calculated.costLocked);
    EXPECT_FALSE(calculated.showsAdditionalCost) << "one item for sale";

    const auto international = fixture.row(details, Scope::international, 0, Rate::flat);
    EXPECT_EQ(international.title, "International Service 1");
    EXPECT_EQ(international.serviceLabel, "Gone") << "a code no option has shows as itself";
    EXPECT_FALSE(international.showsFreeShipping);
    EXPECT_TRUE(international.showsCost);
    EXPECT_FALSE(international.costLocked) << "free shipping never locks an international cost";
    EXPECT_TRUE(international.showsDestinations);
    // Moves stay within the list of one scope: this is the only international service, so it
    // cannot move, although there are two domestic ones.
    EXPECT_FALSE(international.canMoveUp);
    EXPECT_FALSE(international.canMoveDown);

    // Past the end: a blank row counted from the index, nothing to move down.
    const auto pastEnd = fixture.row(details, Scope::international, 3, Rate::flat);
    EXPECT_EQ(pastEnd.title, "International Service 4");
    EXPECT_EQ(pastEnd.serviceLabel, "");
    EXPECT_FALSE(pastEnd.canMoveDown);
    EXPECT_EQ(pastEnd.destinationsText, "");

    // The state is requested directly here because row() would pass the fixture's own lookup,
    // which was built while the options were still filled.
    fixture.options.clear();
    const EbayShippingServiceDisplayLookup empty{fixture.options};
    const auto noOptions = Rules::serviceRowState({.details = details,
                                                   .scope = Scope::domestic,
                                                   .index = 1,
                                                   .rateType = Rate::flat,
                                                   .serviceOptions = fixture.options,
                                                   .lookup = empty,
                                                   .snapshot = fixture.snapshot});
    // An empty option list changes the placeholder to a request to sync, since there is nothing to
    // select. The row keeps its stored code as the label, so an already chosen service stays
    // visible.
    EXPECT_EQ(noOptions.servicePlaceholder, "Sync eBay account data");
    EXPECT_EQ(noOptions.serviceLabel, "UPSNextDay");
    EXPECT_EQ(noOptions.deliveryEstimate, std::nullopt);
    EXPECT_EQ(first.servicePlaceholder, "Select shipping service");
}

TEST(LegacyShippingServiceRowRulesTest, DestinationsAndTheirMessagesOnlyForInternationalRows)
{
    RowFixture fixture; // calculated rates, one item: no cost is checked
    TradingShippingDetailsSnapshot details;
    // Coverage is Europe alone. The three services then show one case each: A has no destination,
    // B has one that is not known, and C has DE, which lies inside the coverage, next to JP, which
    // does not.
    details.shipToLocations = {"Europe"};
    details.domesticServices = {entry("USPSGround")};
    details.internationalServices = {entry("A"), entry("B"), entry("C")};
    details.internationalServices[1].shipToLocations = {"Atlantis"};
    details.internationalServices[2].shipToLocations = {"JP", "DE"};

    // The domestic service has no destinations either, yet gets no message, because destinations
    // are checked only for international rows.
    EXPECT_TRUE(fixture.row(details, Scope::domestic, 0, Rate::calculated).validationMessages.empty());
    EXPECT_EQ(fixture.row(details, Scope::international, 0, Rate::calculated).validationMessages,
              (std::vector<std::string>{"Select at least one destination for this international service."}));
    const auto unknown = fixture.row(details, Scope::international, 1, Rate::calculated).validationMessages;
    // back() on an empty vector is undefined, so the test has to stop here if there is no message.
    ASSERT_FALSE(unknown.empty());
    // Only the start of the message is compared, which leaves the rest of its wording free to
    // change.
    EXPECT_EQ(unknown.back().rfind("Remove unsupported destinations: Atlantis", 0), 0U) << unknown.back();
    const auto outside = fixture.row(details, Scope::international, 2, Rate::calculated);
    EXPECT_EQ(outside.destinationsText, "JP\nDE");
    // The row lists destinations by code, one on each line, while the message uses the country
    // name: "JP" becomes "Japan".
    ASSERT_EQ(outside.validationMessages.size(), 1U);
    EXPECT_EQ(outside.validationMessages[0].rfind("Destinations for this service must be inside International "
                                                  "Coverage: Japan",
                                                  0),
              0U)
        << outside.validationMessages[0];
}

TEST(LegacyShippingServiceRowRulesTest, MessagesListCostThenAdditionalCostThenDestinations)
{
    RowFixture fixture;
    TradingShippingDetailsSnapshot details;
    details.domesticServices = {entry("USPSGround")};
    details.internationalServices = {entry("A")};
    // The row breaks three rules at once, so that the order of the messages can be seen. "abc" is
    // no number, "2.505" has three decimals, and no destination is set.
    details.internationalServices[0].cost = "abc";
    details.internationalServices[0].additionalCost = "2.505";
    const std::vector<std::string> all{
        "Shipping cost must be a number zero or greater with no more than 2 decimals.",
        "Additional item shipping cost must be blank or a number zero or greater with no more than 2 decimals.",
        "Select at least one destination for this international service."};
    EXPECT_EQ(fixture.row(details, Scope::international, 0, Rate::flat).validationMessages, all);
    // Calculated, one item for sale: no cost is asked for, so neither is checked.
    EXPECT_EQ(fixture.row(details, Scope::international, 0, Rate::calculated).validationMessages,
              std::vector<std::string>{all[2]});
    // With three items for sale, a calculated rate asks for the additional cost again, so "2.505"
    // is refused once more. The cost "abc" still goes unchecked, because a quantity does not bring
    // that field back.
    fixture.snapshot.fieldValuesByName[std::string(EbayDraftPublishFieldKey::availableQuantity)] = "3";
    EXPECT_EQ(fixture.row(details, Scope::international, 0, Rate::calculated).validationMessages,
              (std::vector<std::string>{all[1], all[2]}));
    // A free domestic service needs no cost.
    details.domesticServices[0].freeShipping = true;
    EXPECT_TRUE(fixture.row(details, Scope::domestic, 0, Rate::flat).validationMessages.empty());
}

TEST(LegacyShippingServiceRowRulesTest, EveryRowOfTheListInOrder)
{
    RowFixture fixture;
    TradingShippingDetailsSnapshot details;
    details.domesticServices = {entry("A"), entry("B"), entry("C")};
    // The list version takes no index: each row gets its position from the list, so the third
    // service is titled 3. A scope without services gives an empty result, unlike serviceRowState,
    // which returns a blank row for an index past the end.
    const auto rows = Rules::serviceRowStates(details, Scope::domestic, Rate::flat, fixture.options, fixture.lookup,
                                              fixture.snapshot);
    // The size must be certain before rows[2] is read.
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[2].title, "Domestic Service 3");
    EXPECT_TRUE(Rules::serviceRowStates(details, Scope::international, Rate::flat, fixture.options, fixture.lookup,
                                        fixture.snapshot)
                    .empty());
}

} // namespace
} // namespace quendral
