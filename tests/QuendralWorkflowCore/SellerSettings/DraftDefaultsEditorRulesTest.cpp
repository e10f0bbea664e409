#include "QuendralWorkflowCore/SellerSettings/DraftDefaultsEditorRules.h"

#include <gtest/gtest.h>

#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral {
namespace {

using namespace DraftDefaultsEditorRules;
using Rate = EbayLegacyShippingRateType;
using ServiceTextField = LegacyShippingFieldEdits::ServiceTextField;

EbayShippingServiceSummary offered(std::string code)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = service.serviceCode;
    return service;
}

TradingShippingServiceEntry service(std::string code, int priority)
{
    TradingShippingServiceEntry entry = LegacyShippingWorkingDetails::blankServiceEntry(priority);
    entry.serviceCode = std::move(code);
    return entry;
}

EbayDraftDefaults flatDefaults(std::string code, std::string cost)
{
    EbayDraftDefaults defaults;
    defaults.legacyShippingRateType = "flat";
    defaults.legacyShippingServiceCode = std::move(code);
    defaults.legacyShippingCost = std::move(cost);
    defaults.legacyFreeShipping = "false";
    return defaults;
}

std::vector<std::string> codes(const std::vector<TradingShippingServiceEntry>& services)
{
    std::vector<std::string> result;
    for (const auto& entry : services) result.push_back(entry.serviceCode);
    return result;
}

std::vector<std::optional<int>> priorities(const std::vector<TradingShippingServiceEntry>& services)
{
    std::vector<std::optional<int>> result;
    for (const auto& entry : services) result.push_back(entry.priority);
    return result;
}

TEST(DraftDefaultsEditorRulesTest, FieldWritesStoreTheTextAsTypedAndTouchNothingElse)
{
    EbayDraftDefaults defaults = flatDefaults("USPSPriority", "4.00");
    defaults.legacyShippingDetails = effectiveLegacyShippingDetails(defaults);
    const EbayDraftDefaults before = defaults;

    setFieldValue(defaults, Field::legacyPostalCode, " 10001 ");
    EXPECT_EQ(fieldValue(defaults, Field::legacyPostalCode), " 10001 ");
    setFieldValue(defaults, Field::legacyDispatchTimeMax, "2");
    EbayDraftDefaults expected = before;
    expected.legacyPostalCode = " 10001 ";
    expected.legacyDispatchTimeMax = "2";
    EXPECT_EQ(defaults, expected) << "the shipping details and every other field stay";

    for (const DraftDefaultsEditorRules::Field field :
         {Field::fulfillmentPolicyID, Field::legacyReturnShippingCostPayer}) {
        EXPECT_EQ(fieldNamed(fieldName(field)), field);
    }
    EXPECT_FALSE(fieldNamed("legacyShippingDetails"));
}

TEST(DraftDefaultsEditorRulesTest, SelectionLabels)
{
    struct Case {
        std::string stored;
        std::vector<DraftDefaultsSelectionOption> options;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"", ebayLegacyShippingRateTypeOptions(), ""},
        {"   ", ebayLegacyShippingRateTypeOptions(), ""},
        {"  FLAT ", ebayLegacyShippingRateTypeOptions(), "Flat rate"},
        {"days_14", ebayLegacyReturnWindowOptions(), "14 days"},
        {"0", ebayLegacyDispatchTimeOptions(), "Same business day"},
        {"5", ebayLegacyDispatchTimeOptions(), "5"},
        {" Seller ", ebayLegacyReturnShippingPayerOptions(), "Seller"},
        {" anything ", {}, "anything"},
    };
    for (const Case& c : cases) EXPECT_EQ(ebayDraftDefaultsSelectionLabel(c.stored, c.options), c.expected) << c.stored;

    EXPECT_EQ(ebayLegacyDispatchTimeOptions(), ebayLegacyDispatchTimeOptions());
    ASSERT_EQ(ebayLegacyDispatchTimeOptions().size(), 4U);
    EXPECT_EQ(ebayLegacyDispatchTimeOptions()[3], (DraftDefaultsSelectionOption{"3", "3 business days"}));
    EXPECT_EQ(ebayLegacyReturnWindowOptions()[1], (DraftDefaultsSelectionOption{"Days_30", "30 days"}));
    EXPECT_EQ(ebayLegacyShippingRateTypeOptions()[1], (DraftDefaultsSelectionOption{"calculated", "Calculated"}));
    EXPECT_EQ(ebayLegacyReturnShippingPayerOptions()[0], (DraftDefaultsSelectionOption{"Buyer", "Buyer"}));
}

TEST(DraftDefaultsEditorRulesTest, FlatFieldsDecideThePrimaryDomesticService)
{
    // Calculated with a typed cost: the cost goes, and after the next save so do the flat cost and flag.
    EbayDraftDefaults calculated = flatDefaults("UPSGround", "7.25");
    calculated.legacyShippingRateType = " CALCULATED ";
    auto effective = effectiveLegacyShippingDetails(calculated);
    ASSERT_TRUE(effective);
    EXPECT_EQ(effective->domesticServices[0].cost, "");
    EXPECT_FALSE(effective->domesticServices[0].freeShipping);
    EXPECT_EQ(effective->shippingType, "Calculated");
    const EbayDraftDefaults saved = withLegacyShippingDetails(calculated, effective);
    EXPECT_EQ(saved.legacyShippingCost, "");
    EXPECT_EQ(saved.legacyFreeShipping, "");
    EXPECT_EQ(saved.legacyShippingRateType, "calculated");

    // Free shipping forces flat.
    EbayDraftDefaults free = calculated;
    free.legacyFreeShipping = "Yes";
    EXPECT_EQ(flatFieldsRateType(free), Rate::flat);
    effective = effectiveLegacyShippingDetails(free);
    EXPECT_EQ(effective->domesticServices[0].cost, "0");
    EXPECT_EQ(effective->domesticServices[0].freeShipping, true);
    EXPECT_EQ(effective->shippingType, "Flat");

    // Any other rate text is flat; an amount is cleaned.
    EbayDraftDefaults odd = flatDefaults("USPSPriority", "$1,234.567");
    odd.legacyShippingRateType = "weekly";
    EXPECT_EQ(flatFieldsRateType(odd), Rate::flat);
    EXPECT_EQ(effectiveLegacyShippingDetails(odd)->domesticServices[0].cost, "1234.56");

    // Nothing set: no effective details, and the editable view has one blank domestic service.
    EXPECT_FALSE(effectiveLegacyShippingDetails(EbayDraftDefaults{}));
    const Details editable = editableLegacyShippingDetails(EbayDraftDefaults{});
    ASSERT_EQ(editable.domesticServices.size(), 1U);
    EXPECT_EQ(editable.domesticServices[0].priority, 1);
    EXPECT_FALSE(internationalShippingEnabled(EbayDraftDefaults{}));
}

TEST(DraftDefaultsEditorRulesTest, MixedShippingTypesFollowTheDomesticRate)
{
    EbayDraftDefaults defaults = flatDefaults("USPSPriority", "4");
    Details stored;
    stored.shippingType = "FlatDomesticCalculatedInternational";
    stored.shipToLocations = {"CA"};
    stored.domesticServices = {service("USPSPriority", 1)};
    TradingShippingServiceEntry international = service("USPSPriorityMailInternational", 1);
    international.shipToLocations = {"CA"};
    stored.internationalServices = {international};
    defaults.legacyShippingDetails = stored;

    const auto noOptions = ServiceOptionsLookup{};
    defaults = withShippingFieldValue(defaults, Field::legacyShippingRateType, "calculated", noOptions);
    EXPECT_EQ(defaults.legacyShippingDetails->shippingType, "Calculated");
    defaults = withShippingFieldValue(defaults, Field::legacyShippingRateType, "flat", noOptions);
    EXPECT_EQ(defaults.legacyShippingDetails->shippingType, "FlatDomesticCalculatedInternational");

    // Removing the last international service: plain type, switch off, coverage kept.
    defaults = withRemovedService(defaults, Scope::international, 0);
    EXPECT_EQ(effectiveLegacyShippingDetails(defaults)->shippingType, "Flat");
    EXPECT_FALSE(internationalShippingEnabled(defaults));
    EXPECT_EQ(effectiveLegacyShippingDetails(defaults)->shipToLocations, (std::vector<std::string>{"CA"}));
    // Ticking again keeps the coverage and adds one service covering it.
    defaults = withInternationalShipping(defaults, true);
    ASSERT_EQ(defaults.legacyShippingDetails->internationalServices.size(), 1U);
    EXPECT_EQ(defaults.legacyShippingDetails->internationalServices[0].shipToLocations,
              (std::vector<std::string>{"CA"}));
}

TEST(DraftDefaultsEditorRulesTest, RateTypeWriteBlanksServicesTheNewRateDoesNotOffer)
{
    EbayDraftDefaults defaults = flatDefaults("USPSPriority", "4");
    defaults.legacyShippingDetails = effectiveLegacyShippingDetails(defaults);
    const ServiceOptionsLookup options = [](Scope, Rate rate) {
        return rate == Rate::calculated ? std::vector<EbayShippingServiceSummary>{offered("UPSGround")}
                                        : std::vector<EbayShippingServiceSummary>{offered("USPSPriority")};
    };
    const EbayDraftDefaults calculated = withShippingFieldValue(defaults, Field::legacyShippingRateType, "calculated",
                                                                options);
    EXPECT_EQ(calculated.legacyShippingRateType, "calculated");
    EXPECT_EQ(calculated.legacyShippingDetails->domesticServices[0].serviceCode, "");
    EXPECT_EQ(calculated.legacyShippingServiceCode, "USPSPriority") << "the write neither normalises nor mirrors";

    // Without a catalog nothing is blanked.
    const EbayDraftDefaults kept = withShippingFieldValue(
        defaults, Field::legacyShippingRateType, "calculated",
        [](Scope, Rate) { return std::vector<EbayShippingServiceSummary>{}; });
    EXPECT_EQ(kept.legacyShippingDetails->domesticServices[0].serviceCode, "USPSPriority");
}

TEST(DraftDefaultsEditorRulesTest, ServiceListsAddRemoveMoveAndRenumber)
{
    EbayDraftDefaults defaults = flatDefaults("A", "1");
    defaults = withAddedService(defaults, Scope::domestic);
    defaults = withServiceSelection(defaults, Scope::domestic, 1, "B", {});
    defaults = withAddedService(defaults, Scope::domestic);
    defaults = withServiceSelection(defaults, Scope::domestic, 2, "C", {});
    EXPECT_EQ(codes(editableLegacyShippingDetails(defaults).domesticServices),
              (std::vector<std::string>{"A", "B", "C"}));

    // The third moves up: now second, fields unchanged.
    defaults = withMovedService(defaults, Scope::domestic, 2, -1);
    EXPECT_EQ(codes(editableLegacyShippingDetails(defaults).domesticServices),
              (std::vector<std::string>{"A", "C", "B"}));
    // Moves past either end change nothing.
    EXPECT_EQ(withMovedService(defaults, Scope::domestic, 0, -1), defaults);
    EXPECT_EQ(withMovedService(defaults, Scope::domestic, 2, 1), defaults);

    // Removing the first: renumbered from 1, and the new first is in the flat fields.
    defaults = withServiceAmount(defaults, Scope::domestic, 1, ServiceTextField::cost, "2.5");
    defaults = withRemovedService(defaults, Scope::domestic, 0);
    const Details editable = editableLegacyShippingDetails(defaults);
    EXPECT_EQ(codes(editable.domesticServices), (std::vector<std::string>{"C", "B"}));
    EXPECT_EQ(priorities(editable.domesticServices), (std::vector<std::optional<int>>{1, 2}));
    EXPECT_EQ(defaults.legacyShippingServiceCode, "C");
    EXPECT_EQ(defaults.legacyShippingCost, "2.5");
    EXPECT_EQ(defaults.legacyFreeShipping, "false");

    // An index outside the list removes nothing; removing the only one leaves a blank one.
    EXPECT_EQ(withRemovedService(defaults, Scope::domestic, 5), defaults);
    EbayDraftDefaults single = flatDefaults("A", "1");
    single = withRemovedService(single, Scope::domestic, 0);
    const Details afterRemoval = editableLegacyShippingDetails(single);
    ASSERT_EQ(afterRemoval.domesticServices.size(), 1U);
    EXPECT_EQ(afterRemoval.domesticServices[0].serviceCode, "");
    EXPECT_EQ(afterRemoval.domesticServices[0].priority, 1);
}

TEST(DraftDefaultsEditorRulesTest, InternationalSwitchAndCoverage)
{
    EbayDraftDefaults defaults = flatDefaults("USPSPriority", "4");
    defaults = withInternationalShipping(defaults, true);
    EXPECT_TRUE(internationalShippingEnabled(defaults));
    EXPECT_EQ(locationsText(defaults, LocationList::shipTo), "Worldwide");
    ASSERT_EQ(defaults.legacyShippingDetails->internationalServices.size(), 1U);
    EXPECT_EQ(defaults.legacyShippingDetails->internationalServices[0].shipToLocations,
              (std::vector<std::string>{"Worldwide"}));
    EXPECT_EQ(defaults.legacyShippingServiceCode, "USPSPriority") << "the primary service survives";

    // A coverage typed with repeats in other case and blank lines, any line break.
    defaults = withLocationsText(defaults, LocationList::shipTo, "CA\r\n\r\nca\u2028GB\n");
    EXPECT_EQ(locationsText(defaults, LocationList::shipTo), "CA\nGB");
    EXPECT_EQ(defaults.legacyShippingDetails->internationalServices[0].shipToLocations,
              (std::vector<std::string>{"CA", "GB"}))
        << "the destinations fall back to the whole new coverage";

    // Destinations outside the coverage are dropped; an empty one is reported.
    defaults = withInternationalServiceLocationsText(defaults, 0, "GB\nJP");
    EXPECT_EQ(defaults.legacyShippingDetails->internationalServices[0].shipToLocations,
              (std::vector<std::string>{"GB"}));
    defaults = withLocationsText(defaults, LocationList::exclude, "none");
    EXPECT_EQ(locationsText(defaults, LocationList::exclude), "");

    // A second international service takes the coverage.
    defaults = withAddedService(defaults, Scope::international);
    ASSERT_EQ(defaults.legacyShippingDetails->internationalServices.size(), 2U);
    EXPECT_EQ(defaults.legacyShippingDetails->internationalServices[1].shipToLocations,
              (std::vector<std::string>{"CA", "GB"}));

    // Off empties the coverage, exclusions and international services; on seeds again.
    defaults = withInternationalShipping(defaults, false);
    EXPECT_FALSE(internationalShippingEnabled(defaults));
    EXPECT_EQ(locationsText(defaults, LocationList::shipTo), "");
    EXPECT_EQ(effectiveLegacyShippingDetails(defaults)->shippingType, "Flat");
    defaults = withInternationalShipping(defaults, true);
    EXPECT_EQ(locationsText(defaults, LocationList::shipTo), "Worldwide");
    EXPECT_EQ(defaults.legacyShippingDetails->internationalServices.size(), 1U);
}

TEST(DraftDefaultsEditorRulesTest, AddingAnInternationalServiceWithoutCoverageCoversWorldwide)
{
    const EbayDraftDefaults defaults = withAddedService(flatDefaults("USPSPriority", "4"), Scope::international);
    EXPECT_EQ(defaults.legacyShippingDetails->shipToLocations, (std::vector<std::string>{"Worldwide"}));
    EXPECT_EQ(defaults.legacyShippingDetails->internationalServices[0].shipToLocations,
              (std::vector<std::string>{"Worldwide"}));
}

TEST(DraftDefaultsEditorRulesTest, ServiceFieldEdits)
{
    EbayDraftDefaults defaults = flatDefaults("", "");
    const std::vector<EbayShippingServiceSummary> options{offered("USPSPriority"), offered("UPSGround")};

    // A service chosen: its code; the handling times cleared.
    Details withTimes = editableLegacyShippingDetails(defaults);
    withTimes.domesticServices[0].shippingTimeMin = 1;
    withTimes.domesticServices[0].shippingTimeMax = 3;
    defaults = withLegacyShippingDetails(defaults, withTimes);
    defaults = withServiceSelection(defaults, Scope::domestic, 0, "UPSGround", options);
    EXPECT_EQ(defaults.legacyShippingServiceCode, "UPSGround");
    EXPECT_FALSE(defaults.legacyShippingDetails->domesticServices[0].shippingTimeMin);
    EXPECT_FALSE(defaults.legacyShippingDetails->domesticServices[0].shippingTimeMax);
    // A text no offered service names clears the code; without options it is kept, trimmed.
    EXPECT_EQ(withServiceSelection(defaults, Scope::domestic, 0, "Nonsense", options).legacyShippingServiceCode, "");
    EXPECT_EQ(withServiceSelection(defaults, Scope::domestic, 0, "  MyCode ", {}).legacyShippingServiceCode, "MyCode");

    // Amounts: currency sign, thousands comma, three decimals; a leading point; a second point; a
    // decimal comma read by the shared amount reader.
    struct AmountCase {
        std::string typed;
        std::string stored;
    };
    for (const AmountCase& c :
         std::vector<AmountCase>{{"$1,234.567", "1234.56"}, {".5", "0.5"}, {"1.2.345abc", "1.23"}, {"12,5", "12.5"}}) {
        const EbayDraftDefaults edited = withServiceAmount(defaults, Scope::domestic, 0, ServiceTextField::cost,
                                                           c.typed);
        EXPECT_EQ(edited.legacyShippingDetails->domesticServices[0].cost, c.stored) << c.typed;
        EXPECT_EQ(edited.legacyShippingCost, c.stored) << c.typed;
    }

    // Free shipping on sets the cost to "0"; off leaves it.
    defaults = withServiceAmount(defaults, Scope::domestic, 0, ServiceTextField::cost, "5");
    defaults = withServiceFreeShipping(defaults, Scope::domestic, 0, true);
    EXPECT_EQ(defaults.legacyShippingCost, "0");
    EXPECT_EQ(defaults.legacyFreeShipping, "true");
    defaults = withServiceFreeShipping(defaults, Scope::domestic, 0, false);
    EXPECT_EQ(defaults.legacyShippingCost, "0");
    EXPECT_EQ(defaults.legacyFreeShipping, "false");

    // An edit past the end pads the list with blank services.
    defaults = withServiceAmount(defaults, Scope::domestic, 2, ServiceTextField::additionalCost, "1");
    EXPECT_EQ(editableLegacyShippingDetails(defaults).domesticServices.size(), 3U);
}

TEST(DraftDefaultsEditorRulesTest, RequirementNote)
{
    EXPECT_NE(requirementNoteMarkdown(EbayDraftPublishStructureMode::businessPolicies)
                  .find("[open eBay Account](quendral-mornex-profile://ebay-account)"),
              std::string::npos);
    const std::string legacy = requirementNoteMarkdown(EbayDraftPublishStructureMode::legacyTrading);
    EXPECT_EQ(legacy.find("]("), std::string::npos);
    EXPECT_TRUE(
        legacy.ends_with("Business policy pickers are hidden because this account is not opted into seller profiles."));
    EXPECT_EQ(requirementNotePlainText(EbayDraftPublishStructureMode::businessPolicies).find("]("), std::string::npos);
}

TEST(DraftDefaultsEditorRulesTest, PickerLabels)
{
    EbayPolicySummary standard;
    standard.policyID = "ShipABC";
    standard.name = " Standard ";
    EbayPolicySummary unnamed;
    unnamed.policyID = "X2";
    unnamed.name = "  ";
    const std::vector<EbayPolicySummary> policies{standard, unnamed};
    EXPECT_EQ(selectedPolicyDefaultLabel(" shipabc ", policies), "Standard");
    EXPECT_EQ(selectedPolicyDefaultLabel("X2", policies), "Unnamed policy");
    EXPECT_EQ(selectedPolicyDefaultLabel("gone", policies), "");
    EXPECT_EQ(selectedPolicyDefaultLabel("  ", policies), "");
    EXPECT_EQ(selectedPolicyDefaultLabel("ShipABC", {}), "");

    EXPECT_EQ(countrySelectionLabel(""), "");
    EXPECT_EQ(countrySelectionLabel(" us "), "United States");
    EXPECT_EQ(countrySelectionLabel("Germany"), "Germany");
    EXPECT_EQ(countrySelectionLabel(" atlantis "), "ATLANTIS");
    EXPECT_EQ(countryPlaceholder("GB"), "United Kingdom");
    EXPECT_EQ(countryPlaceholder(""), "");
}

} // namespace
} // namespace quendral
