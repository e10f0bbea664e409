#include "QuendralWorkflowCore/RunSetup/RunSetupLegacyShippingRules.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/DraftFields/LegacyShippingServiceOptions.h"

namespace quendral {
namespace {

namespace Rules = RunSetupLegacyShippingRules;
namespace Edits = LegacyShippingFieldEdits;
using Scope = ActiveLegacyShippingServiceScope;
using Entry = TradingShippingServiceEntry;

Entry service(std::string code, std::string cost = "", std::vector<std::string> destinations = {})
{
    Entry entry;
    entry.serviceCode = std::move(code);
    entry.cost = std::move(cost);
    entry.priority = 1;
    entry.shipToLocations = std::move(destinations);
    return entry;
}

EbayShippingServiceSummary offered(std::string code, std::string description)
{
    EbayShippingServiceSummary summary;
    summary.serviceCode = std::move(code);
    summary.description = std::move(description);
    return summary;
}

TEST(RunSetupLegacyShippingRulesTest, AddingAnInternationalServiceCoversTheCoverageAndLeavesItAlone)
{
    TradingShippingDetailsSnapshot details;
    details.domesticServices = {service("USPSGround")};

    const auto worldwide = Rules::withAddedService(details, Scope::international);
    ASSERT_EQ(worldwide.internationalServices.size(), 1u);
    EXPECT_EQ(worldwide.internationalServices[0].shipToLocations, std::vector<std::string>{"Worldwide"});
    EXPECT_EQ(worldwide.internationalServices[0].priority, 1);
    EXPECT_TRUE(worldwide.shipToLocations.empty()) << "the seller's coverage stays as it was";

    details.shipToLocations = {"CA", "GB"};
    const auto covered = Rules::withAddedService(Rules::withAddedService(details, Scope::international),
                                                 Scope::international);
    ASSERT_EQ(covered.internationalServices.size(), 2u);
    EXPECT_EQ(covered.internationalServices[1].shipToLocations, (std::vector<std::string>{"CA", "GB"}));
    EXPECT_EQ(covered.internationalServices[1].priority, 2);

    const auto domestic = Rules::withAddedService(details, Scope::domestic);
    ASSERT_EQ(domestic.domesticServices.size(), 2u);
    EXPECT_EQ(domestic.domesticServices[1].priority, 2);
    EXPECT_TRUE(domestic.domesticServices[1].shipToLocations.empty());
}

TEST(RunSetupLegacyShippingRulesTest, CoverageAndExclusionsStartFromTheStoredDetailsAndPruneDestinations)
{
    TradingShippingDetailsSnapshot initial;
    initial.shipToLocations = {"CA"};
    EXPECT_EQ(Rules::locationsText(std::nullopt, std::nullopt, Rules::LocationList::shipTo), "");
    EXPECT_EQ(Rules::locationsText(std::nullopt, initial, Rules::LocationList::shipTo), "CA");

    TradingShippingDetailsSnapshot stored;
    stored.shipToLocations = {"CA", "GB", "DE"};
    stored.internationalServices = {service("IntlA", "", {"CA", "DE"}), service("IntlB", "", {"DE"})};
    EXPECT_EQ(Rules::locationsText(stored, initial, Rules::LocationList::shipTo), "CA\nGB\nDE");

    // Any line break separates codes; a narrower coverage prunes every service.
    const auto narrowed = Rules::withLocationsText(stored, initial, Rules::LocationList::shipTo, "CA\r\nGB\u2028");
    EXPECT_EQ(narrowed.shipToLocations, (std::vector<std::string>{"CA", "GB"}));
    EXPECT_EQ(narrowed.internationalServices[0].shipToLocations, std::vector<std::string>{"CA"});
    EXPECT_EQ(narrowed.internationalServices[1].shipToLocations, (std::vector<std::string>{"CA", "GB"}))
        << "a service left with nothing takes the whole coverage";

    // Without stored details the initial ones are the start; without either, empty details.
    const auto excluded = Rules::withLocationsText(std::nullopt, initial, Rules::LocationList::exclude, "GB");
    EXPECT_EQ(excluded.shipToLocations, std::vector<std::string>{"CA"});
    EXPECT_EQ(excluded.excludeShipToLocations, std::vector<std::string>{"GB"});
    EXPECT_EQ(Rules::withLocationsText(std::nullopt, std::nullopt, Rules::LocationList::shipTo, "GB").shipToLocations,
              std::vector<std::string>{"GB"});
}

TEST(RunSetupLegacyShippingRulesTest, InternationalDestinationsStayInsideTheCoverage)
{
    TradingShippingDetailsSnapshot details;
    details.shipToLocations = {"CA"};
    const auto typed = Rules::withInternationalServiceLocationsText(details, 1, "CA\rGB");
    ASSERT_EQ(typed.internationalServices.size(), 2u) << "rows up to the edited one are added";
    EXPECT_EQ(typed.internationalServices[0].priority, 1);
    EXPECT_EQ(typed.internationalServices[1].shipToLocations, std::vector<std::string>{"CA"});

    details.shipToLocations = {"Worldwide"};
    EXPECT_EQ(
        Rules::withInternationalServiceLocationsText(details, 0, "CA\nGB").internationalServices[0].shipToLocations,
        (std::vector<std::string>{"CA", "GB"}));
}

TEST(RunSetupLegacyShippingRulesTest, EditsOfTheRowsFollowTheDraftEditorsRules)
{
    TradingShippingDetailsSnapshot details;
    details.domesticServices = {service("USPSGround", "5")};

    // A cost edit of the third row adds rows two and three; amounts are read as typed.
    auto edited = Edits::withServiceText(details, Scope::domestic, 2, Edits::ServiceTextField::cost, "$12.345", true);
    ASSERT_EQ(edited.domesticServices.size(), 3u);
    EXPECT_EQ(edited.domesticServices[1].priority, 2);
    EXPECT_EQ(edited.domesticServices[2].priority, 3);
    EXPECT_EQ(edited.domesticServices[2].cost, "12.34");
    struct AmountCase {
        const char* typed;
        const char* stored;
    };
    for (const AmountCase& c :
         std::vector<AmountCase>{{".5", "0.5"}, {"1,50", "1.50"}, {"abc", ""}, {"4.999", "4.99"}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Edits::withServiceText(details, Scope::domestic, 0, Edits::ServiceTextField::cost, c.typed, true)
                      .domesticServices[0]
                      .cost,
                  c.stored);
    }

    // Removing the only domestic service leaves a blank one; the international list may empty.
    const auto removed = Edits::withRemovedService(details, Scope::domestic, 0);
    ASSERT_EQ(removed.domesticServices.size(), 1u);
    EXPECT_EQ(removed.domesticServices[0].serviceCode, "");
    EXPECT_EQ(removed.domesticServices[0].priority, 1);
    // Its priority keeps the blank row through normalisation, so the form still shows one row.
    const auto stored = Rules::storedDetails(removed);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->domesticServices.size(), 1u);
    EXPECT_EQ(stored->domesticServices[0].priority, 1);
    EXPECT_EQ(Rules::storedDetails(TradingShippingDetailsSnapshot{}), std::nullopt);
}

TEST(RunSetupLegacyShippingRulesTest, ServiceRowShowsWhatItsListAndRateTypeAllow)
{
    TradingShippingDetailsSnapshot details;
    details.shipToLocations = {"CA"};
    details.domesticServices = {service("USPSGround", "4.999"), service("UPSGround")};
    details.domesticServices[0].freeShipping = true;
    details.internationalServices = {service("IntlA"), service("IntlB"), service("IntlC", "", {"CA"})};
    const std::vector<EbayShippingServiceSummary> options{offered("USPSGround", "USPS Ground Advantage")};
    const EbayShippingServiceDisplayLookup lookup(options);
    using Rate = EbayLegacyShippingRateType;

    const auto flatDomestic = Rules::serviceRow(details, Scope::domestic, 0, Rate::flat, lookup);
    EXPECT_EQ(flatDomestic.title, "Domestic Service 1");
    EXPECT_EQ(flatDomestic.dropdownKey, "selection|legacy-shipping-service|domestic|0");
    EXPECT_EQ(flatDomestic.serviceLabel, "USPS Ground Advantage");
    EXPECT_EQ(flatDomestic.serviceCode, "USPSGround");
    EXPECT_TRUE(flatDomestic.showsFreeShipping);
    EXPECT_EQ(flatDomestic.freeShippingText, "true");
    EXPECT_TRUE(flatDomestic.costLocked);
    EXPECT_EQ(flatDomestic.costTitle, "Shipping Cost");
    EXPECT_EQ(flatDomestic.cost, "4.99");
    EXPECT_FALSE(flatDomestic.showsDestinations);
    EXPECT_TRUE(flatDomestic.messages.empty());
    EXPECT_FALSE(flatDomestic.canMoveUp);
    EXPECT_TRUE(flatDomestic.canMoveDown);

    const auto calculatedDomestic = Rules::serviceRow(details, Scope::domestic, 0, Rate::calculated, lookup);
    EXPECT_FALSE(calculatedDomestic.showsFreeShipping);
    EXPECT_FALSE(calculatedDomestic.costLocked);
    EXPECT_EQ(calculatedDomestic.costTitle, "Shipping Cost (optional)");

    const auto third = Rules::serviceRow(details, Scope::international, 2, Rate::flat, lookup);
    EXPECT_EQ(third.title, "International Service 3");
    EXPECT_EQ(third.dropdownKey, "selection|legacy-shipping-service|international|2");
    EXPECT_EQ(third.serviceLabel, "IntlC") << "a code the options do not know shows as it is";
    EXPECT_FALSE(third.showsFreeShipping);
    EXPECT_TRUE(third.showsDestinations);
    EXPECT_EQ(third.destinationsText, "CA");
    EXPECT_TRUE(third.messages.empty());
    EXPECT_TRUE(third.canMoveUp);
    EXPECT_FALSE(third.canMoveDown);

    const auto bare = Rules::serviceRow(details, Scope::international, 0, Rate::calculated, lookup);
    EXPECT_EQ(bare.costTitle, "Shipping Cost (optional)");
    EXPECT_EQ(bare.messages,
              std::vector<std::string>{"Select at least one destination for this international service."});

    // Past the end of the list: a blank row; a list of one can move neither way.
    const auto blank = Rules::serviceRow(TradingShippingDetailsSnapshot{}, Scope::domestic, 0, Rate::flat, lookup);
    EXPECT_EQ(blank.serviceLabel, "");
    EXPECT_EQ(blank.freeShippingText, "false");
    EXPECT_FALSE(blank.canMoveUp);
    EXPECT_FALSE(blank.canMoveDown);
    EXPECT_EQ(Rules::serviceRows(details, Scope::international, Rate::flat, lookup).size(), 3u);
}

} // namespace
} // namespace quendral
