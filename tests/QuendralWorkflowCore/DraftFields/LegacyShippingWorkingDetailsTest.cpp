#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/SellerAccounts/EbayAccountDomain.h"

namespace quendral {
namespace {

namespace Working = LegacyShippingWorkingDetails;
namespace Key = EbayDraftPublishFieldKey;
using Scope = ActiveLegacyShippingServiceScope;

ListingEditorSnapshot legacySnapshot(std::map<std::string, std::string> flatFields)
{
    ListingEditorSnapshot snapshot;
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    for (auto& [key, value] : flatFields) snapshot.fieldValuesByName[key] = value;
    return snapshot;
}

TradingShippingServiceEntry service(std::string code, std::optional<int> priority)
{
    TradingShippingServiceEntry entry;
    entry.serviceCode = std::move(code);
    entry.priority = priority;
    return entry;
}

TEST(LegacyShippingWorkingDetailsTest, LocationsAreDeduplicatedIgnoringCase)
{
    EXPECT_EQ(Working::deduplicatedLegacyShippingLocations({" US", "us", "", "CA "}),
              (std::vector<std::string>{"US", "CA"}));
}

TEST(LegacyShippingWorkingDetailsTest, FreeShippingWinsOverTheRateTypeAndCalculatedCarriesNoCost)
{
    const auto free = legacySnapshot({{std::string(Key::legacyFreeShipping), "yes"},
                                      {std::string(Key::legacyShippingRateType), "calculated"},
                                      {std::string(Key::legacyShippingCost), "7"}});
    const auto entry = Working::domesticLegacyShippingServiceEntry(free);
    EXPECT_EQ(entry.cost, "0");
    EXPECT_EQ(entry.freeShipping, true);
    EXPECT_EQ(
        Working::synchronizedLegacyShippingDetails(free, EbayDraftPublishStructureMode::legacyTrading, std::nullopt)
            ->shippingType,
        "Flat");

    const auto calculated = legacySnapshot({{std::string(Key::legacyShippingRateType), " Calculated "},
                                            {std::string(Key::legacyShippingServiceCode), " UPSGround "},
                                            {std::string(Key::legacyShippingCost), "7"}});
    const auto calculatedEntry = Working::domesticLegacyShippingServiceEntry(calculated);
    EXPECT_EQ(calculatedEntry.serviceCode, "UPSGround");
    EXPECT_EQ(calculatedEntry.cost, "");
    EXPECT_EQ(calculatedEntry.freeShipping, std::nullopt);

    // A decimal comma in the stored flat cost is the decimal mark.
    const auto flat = legacySnapshot({{std::string(Key::legacyShippingCost), "12,50"}});
    EXPECT_EQ(Working::domesticLegacyShippingServiceEntry(flat).cost, "12.50");
    EXPECT_EQ(Working::domesticLegacyShippingServiceEntry(flat).freeShipping, false);
}

TEST(LegacyShippingWorkingDetailsTest, SynchronisingRenumbersAndKeepsWhatTheFlatFieldsDoNotSay)
{
    TradingShippingDetailsSnapshot existing;
    existing.domesticServices = {service("A", 5), service("B", 9)};
    existing.shipToLocations = {" US", "us"};
    const auto synced = Working::synchronizedLegacyShippingDetails(
        {.shippingServiceCode = " NEW ", .shippingRateTypeRaw = "flat", .freeShipping = false, .shippingCost = "3"},
        existing);
    ASSERT_TRUE(synced);
    ASSERT_EQ(synced->domesticServices.size(), 2u);
    EXPECT_EQ(synced->domesticServices[0].serviceCode, "NEW");
    EXPECT_EQ(synced->domesticServices[0].priority, 1);
    EXPECT_EQ(synced->domesticServices[0].cost, "3");
    EXPECT_EQ(synced->domesticServices[1].serviceCode, "B");
    EXPECT_EQ(synced->domesticServices[1].priority, 2);
    EXPECT_EQ(synced->shipToLocations, (std::vector<std::string>{"US"}));

    // Nothing at all to say: no details (free shipping off is no content).
    EXPECT_EQ(Working::synchronizedLegacyShippingDetails({.shippingRateTypeRaw = "flat"}, std::nullopt), std::nullopt);
}

TEST(LegacyShippingWorkingDetailsTest, TheDomesticHalfOfTheShippingTypeFollowsTheFlatRate)
{
    TradingShippingDetailsSnapshot existing;
    existing.shippingType = "CalculatedDomesticFlatInternational";
    existing.domesticServices = {service("A", 1)};
    existing.internationalServices = {service("I", 1)};
    const struct {
        std::string rate;
        std::string expected;
    } cases[] = {{"flat", "Flat"}, {"calculated", "CalculatedDomesticFlatInternational"}};
    for (const auto& item : cases) {
        const auto synced = Working::synchronizedLegacyShippingDetails(
            {.shippingServiceCode = "A", .shippingRateTypeRaw = item.rate}, existing);
        ASSERT_TRUE(synced);
        EXPECT_EQ(synced->shippingType, item.expected) << item.rate;
    }
    // Without existing details the mixed types never appear.
    EXPECT_EQ(Working::synchronizedLegacyShippingDetails(
                  {.shippingServiceCode = "A", .shippingRateTypeRaw = "calculated"}, std::nullopt)
                  ->shippingType,
              "Calculated");
}

TEST(LegacyShippingWorkingDetailsTest, AnAccountWithoutBusinessPoliciesPublishesThroughLegacyTrading)
{
    ListingEditorSnapshot snapshot;
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    EbayAccountDataSnapshot notOptedIn;
    notOptedIn.sellerProfileOptedIn = false;
    EbayAccountDataSnapshot optedIn;
    optedIn.sellerProfileOptedIn = true;
    EXPECT_EQ(Working::resolvedDraftPublishStructureMode(snapshot, notOptedIn),
              EbayDraftPublishStructureMode::legacyTrading);
    EXPECT_EQ(Working::resolvedDraftPublishStructureMode(snapshot, optedIn),
              EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_EQ(Working::resolvedDraftPublishStructureMode(snapshot, std::nullopt),
              EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_EQ(Working::synchronizedLegacyShippingDetails(snapshot, EbayDraftPublishStructureMode::businessPolicies,
                                                         std::nullopt),
              std::nullopt);
}

TEST(LegacyShippingWorkingDetailsTest, EditableDetailsAlwaysHaveAPrimaryRowAndMirrorBackIntoTheFlatFields)
{
    const auto snapshot = legacySnapshot(
        {{std::string(Key::legacyShippingServiceCode), "USPSGround"}, {std::string(Key::legacyShippingCost), "4.5"}});
    const auto derived = Working::editableLegacyShippingDetails(snapshot, std::nullopt);
    EXPECT_EQ(derived.shippingType, "Flat");
    ASSERT_EQ(derived.domesticServices.size(), 1u);
    EXPECT_EQ(derived.domesticServices[0].serviceCode, "USPSGround");
    EXPECT_EQ(derived.domesticServices[0].cost, "4.5");

    TradingShippingDetailsSnapshot internationalOnly;
    internationalOnly.internationalServices = {service("I", 1)};
    const auto editable = Working::editableLegacyShippingDetails(snapshot, internationalOnly);
    ASSERT_EQ(editable.domesticServices.size(), 1u);
    EXPECT_EQ(editable.domesticServices[0], Working::blankServiceEntry(1));

    TradingShippingDetailsSnapshot calculated;
    calculated.shippingType = "Calculated";
    calculated.domesticServices = {service(" UPS ", 1)};
    calculated.domesticServices[0].cost = "9";
    ListingEditorSnapshot mirrored = snapshot;
    Working::mirrorPrimaryDomesticLegacyShippingFields(calculated, mirrored);
    EXPECT_EQ(mirrored.fieldValuesByName[std::string(Key::legacyShippingRateType)], "calculated");
    EXPECT_EQ(mirrored.fieldValuesByName[std::string(Key::legacyShippingServiceCode)], "UPS");
    EXPECT_EQ(mirrored.fieldValuesByName[std::string(Key::legacyFreeShipping)], "false");
    EXPECT_FALSE(mirrored.fieldValuesByName.contains(std::string(Key::legacyShippingCost)));

    ListingEditorSnapshot untouched = snapshot;
    Working::mirrorPrimaryDomesticLegacyShippingFields(TradingShippingDetailsSnapshot{}, untouched);
    EXPECT_EQ(untouched, snapshot);
}

TEST(LegacyShippingWorkingDetailsTest, InternationalDefaultsPruningAndDestinationMessages)
{
    TradingShippingDetailsSnapshot details;
    Working::seedLegacyInternationalShippingDefaults(details);
    EXPECT_EQ(details.shipToLocations, (std::vector<std::string>{"Worldwide"}));
    ASSERT_EQ(details.internationalServices.size(), 1u);
    EXPECT_EQ(details.internationalServices[0].priority, 1);
    EXPECT_EQ(details.internationalServices[0].shipToLocations, (std::vector<std::string>{"Worldwide"}));

    TradingShippingDetailsSnapshot covered;
    covered.shipToLocations = {"Europe"};
    covered.internationalServices = {service("A", 1), service("B", 2)};
    covered.internationalServices[0].shipToLocations = {"Asia"};
    auto withFallback = covered;
    Working::pruneLegacyInternationalServiceDestinations(withFallback, true);
    EXPECT_EQ(withFallback.internationalServices[0].shipToLocations, (std::vector<std::string>{"Europe"}));
    EXPECT_TRUE(withFallback.internationalServices[1].shipToLocations.empty());
    auto withoutFallback = covered;
    Working::pruneLegacyInternationalServiceDestinations(withoutFallback, false);
    EXPECT_TRUE(withoutFallback.internationalServices[0].shipToLocations.empty());

    const auto none = Working::legacyShippingServiceDestinationValidationMessages(service("A", 1), {"Europe"},
                                                                                  Scope::international);
    EXPECT_EQ(none, (std::vector<std::string>{"Select at least one destination for this international service."}));
    auto outside = service("A", 1);
    outside.shipToLocations = {"Asia", "Atlantis"};
    const auto messages = Working::legacyShippingServiceDestinationValidationMessages(outside, {"Europe"},
                                                                                      Scope::international);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Remove unsupported destinations: Atlantis.");
    EXPECT_EQ(messages[1], "Destinations for this service must be inside International Coverage: Asia.");
    EXPECT_TRUE(
        Working::legacyShippingServiceDestinationValidationMessages(service("A", 1), {}, Scope::domestic).empty());
}

TEST(LegacyShippingWorkingDetailsTest, TheEditCopyExistsOnlyWhileItDiffersFromTheBase)
{
    TradingShippingDetailsSnapshot base;
    base.shippingType = "Flat";
    base.domesticServices = {service("A", 1)};
    TradingShippingDetailsSnapshot changed = base;
    changed.domesticServices[0].serviceCode = "B";

    EXPECT_EQ(Working::editEntryForStoredDetails(base, base), std::nullopt);
    EXPECT_EQ(Working::editEntryForStoredDetails(std::nullopt, base), std::nullopt);
    EXPECT_EQ(Working::editEntryForStoredDetails(changed, base), changed);

    const auto snapshot = legacySnapshot({});
    EXPECT_EQ(
        Working::editEntryForSnapshotChange(EbayDraftPublishStructureMode::businessPolicies, changed, base, snapshot),
        std::nullopt);
    EXPECT_EQ(
        Working::editEntryForSnapshotChange(EbayDraftPublishStructureMode::legacyTrading, changed, base, snapshot),
        changed);
    EXPECT_EQ(
        Working::editEntryForSnapshotChange(EbayDraftPublishStructureMode::legacyTrading, std::nullopt, base, snapshot),
        std::nullopt);

    // A saved draft without stored details takes the details its new flat fields describe.
    const auto flat = legacySnapshot({{std::string(Key::legacyShippingServiceCode), "USPS"}});
    const auto fromFlat = Working::editEntryForSavedDraftSnapshotChange(EbayDraftPublishStructureMode::legacyTrading,
                                                                        std::nullopt, std::nullopt, flat);
    ASSERT_TRUE(fromFlat);
    EXPECT_EQ(fromFlat->domesticServices.at(0).serviceCode, "USPS");
    EXPECT_EQ(Working::editEntryForSavedDraftSnapshotChange(EbayDraftPublishStructureMode::legacyTrading, std::nullopt,
                                                            base, flat),
              std::nullopt);

    TradingShippingDetailsSnapshot noDomestic;
    noDomestic.shippingType = "Flat";
    noDomestic.shipToLocations = {"Worldwide"};
    EXPECT_EQ(Working::displayedEditEntry(noDomestic).domesticServices,
              (std::vector<TradingShippingServiceEntry>{Working::blankServiceEntry(1)}));
}

TEST(LegacyShippingWorkingDetailsTest, ALiveListingWorksOnItsEditEntryElseItsOwnTerms)
{
    TradingShippingDetailsSnapshot own;
    own.shippingType = " Flat ";
    TradingShippingDetailsSnapshot edited;
    edited.shippingType = "Calculated";
    EXPECT_EQ(Working::sellerActiveListingWorkingLegacyShippingDetails(edited, own)->shippingType, "Calculated");
    EXPECT_EQ(Working::sellerActiveListingWorkingLegacyShippingDetails(std::nullopt, own)->shippingType, "Flat");
    EXPECT_EQ(Working::sellerActiveListingWorkingLegacyShippingDetails(std::nullopt, std::nullopt), std::nullopt);

    TradingReturnPolicySnapshot returns;
    returns.returnWindow = " Days_30 ";
    EXPECT_EQ(Working::sellerActiveListingWorkingLegacyReturnPolicy(std::nullopt, returns)->returnWindow, "Days_30");
    EXPECT_EQ(Working::sellerActiveListingWorkingLegacyReturnPolicy(std::nullopt, std::nullopt), std::nullopt);
}

} // namespace
} // namespace quendral
