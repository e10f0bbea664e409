/*
 * Pins how resolve() judges an edited live listing: it compares the original and working sides of
 * a request and returns normalised shipping details, a return policy and a list of issue texts.
 * Tests start from a fixture whose two sides are equal and raise no issues, change one aspect, and
 * compare the outcome. Issue lists are compared whole, so their order and exact wording are part
 * of what is fixed here. Removing the catalog or the return rules serves as a probe: a part that
 * counts as changed then asks for a sync, while an unchanged one stays silent.
 */
#include "QuendralWorkflowCore/ListingPublish/SellerActiveListingLegacyTradingCompatibilityCoordinator.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"

namespace quendral {
namespace {

namespace Compatibility = SellerActiveListingLegacyTradingCompatibilityCoordinator;
namespace Key = EbayDraftPublishFieldKey;
using Strings = std::vector<std::string>;

// States freeShipping as false rather than leaving it unset. Domestic rows pass no destinations;
// additional cost, priority and handling times keep their defaults until a test sets them.
TradingShippingServiceEntry shippingRow(std::string code, std::string cost, Strings shipTo = {})
{
    TradingShippingServiceEntry row;
    row.serviceCode = std::move(code);
    row.cost = std::move(cost);
    row.freeShipping = false;
    row.shipToLocations = std::move(shipTo);
    return row;
}

// The types are the rate types the service can be used with; a row whose service lacks the
// selected type is reported as not matching the catalog.
EbayShippingServiceSummary catalogService(std::string code, bool international, Strings types)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = service.serviceCode;
    service.serviceTypes = std::move(types);
    service.isInternational = international;
    service.isValidForSellingFlow = true;
    return service;
}

/// A live legacy listing: two domestic and two international rows, its
/// returns, a three-service catalog for EBAY_US and one category rule set.
struct LegacyListingFixture {
    // Both sides start as copies of the same data, so an issue in a test comes from that test's
    // own edits.
    Compatibility::Request request;

    LegacyListingFixture()
    {
        ListingEditorSnapshot snapshot;
        snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        snapshot.categoryID = "3011";
        // The package values matter once a calculated rate is selected; under the fixture's flat
        // rate they are not required.
        snapshot.fieldValuesByName = {{std::string(Key::marketplaceID), "EBAY_US"},
                                      {std::string(Key::packageWeightValue), "2"},
                                      {std::string(Key::packageDimensionLength), "10"},
                                      {std::string(Key::packageDimensionWidth), "8"},
                                      {std::string(Key::packageDimensionHeight), "4"}};

        TradingShippingDetailsSnapshot shipping;
        shipping.shippingType = "Flat";
        shipping.shipToLocations = {"CA", "Europe"};
        shipping.excludeShipToLocations = {"Alaska/Hawaii", "PO Box"};
        shipping.domesticServices = {shippingRow("USPSPriority", "8.50"), shippingRow("UPSGround", "12.00")};
        // The same service appears twice with different destinations and costs. That is valid,
        // since rows are matched by position and not by service code.
        shipping.internationalServices = {shippingRow("USPSPriorityMailInternational", "30.00", {"CA"}),
                                          shippingRow("USPSPriorityMailInternational", "45.00", {"Europe"})};

        TradingReturnPolicySnapshot returns;
        returns.returnsAccepted = true;
        returns.returnWindow = "Days_30";
        returns.returnShippingCostPayer = "Buyer";
        returns.refundOption = "MoneyBack";

        EbayShippingServiceCatalogSnapshot catalog;
        catalog.marketplaceID = "EBAY_US";
        // UPSGround is flat only, so switching the listing to calculated rates makes domestic row
        // 2 fail while row 1 still passes.
        catalog.services = {catalogService("USPSPriority", false, {"Flat", "Calculated"}),
                            catalogService("UPSGround", false, {"Flat"}),
                            catalogService("USPSPriorityMailInternational", true, {"Flat", "Calculated"})};

        EbayLegacyReturnPolicyCategoryPolicy rules;
        rules.marketplaceID = "EBAY_US";
        rules.categoryID = "3011";
        // Makes switching domestic returns off an issue in itself, even when they were already off
        // on the live listing.
        rules.returnPolicyRequired = true;
        // Days_60 is allowed but not in use, which lets a test change the return window without
        // leaving the list.
        rules.domestic = {.returnsAcceptedEnabled = true,
                          .refundOptions = {"MoneyBack"},
                          .returnWindows = {"Days_30", "Days_60"},
                          .shippingCostPayers = {"Buyer", "Seller"},
                          .descriptionEnabled = false};
        // Separate international returns are off, yet the window and payer lists are filled, so a
        // test can turn them on by setting the one flag.
        rules.international = {.returnsAcceptedEnabled = false,
                               .refundOptions = {},
                               .returnWindows = {"Days_30"},
                               .shippingCostPayers = {"Buyer"},
                               .descriptionEnabled = false};

        request = {.originalSnapshot = snapshot,
                   .workingSnapshot = snapshot,
                   .originalLegacyShippingDetails = shipping,
                   .workingLegacyShippingDetails = shipping,
                   .shippingCatalog = catalog,
                   .marketplaceID = "EBAY_US",
                   .originalLegacyReturnPolicy = returns,
                   .workingLegacyReturnPolicy = returns,
                   .returnPolicyCategoryPolicy = rules};
    }

    // These accessors reach the working side, or the shared rules, and dereference an optional. Do
    // not call them after the test has reset that member.
    TradingShippingDetailsSnapshot& shipping() { return *request.workingLegacyShippingDetails; }
    TradingReturnPolicySnapshot& returns() { return *request.workingLegacyReturnPolicy; }
    EbayLegacyReturnPolicyCategoryPolicy& rules() { return *request.returnPolicyCategoryPolicy; }
    // Creates an empty entry when the key is absent, so even reading a field through this adds it
    // to the working snapshot.
    std::string& field(std::string_view key) { return request.workingSnapshot.fieldValuesByName[std::string(key)]; }
};

// The baseline for the other tests: if the fixture itself raised an issue, the expected lists
// below would no longer isolate their edits.
TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, TheUneditedListingHasNoIssues)
{
    LegacyListingFixture f;
    const auto resolution = Compatibility::resolve(f.request);
    EXPECT_EQ(resolution.issues, Strings{});
    ASSERT_TRUE(resolution.legacyShippingDetails);
    EXPECT_EQ(resolution.legacyShippingDetails->domesticServices.size(), 2u);
    EXPECT_EQ(resolution.legacyShippingDetails->internationalServices.size(), 2u);
}

TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, EveryIssueTextArisesFromItsEdit)
{
    struct Case {
        std::string name;
        // Takes the fixture by reference because the edit has to change the very request that is
        // resolved afterwards.
        std::function<void(LegacyListingFixture&)> edit;
        Strings issues;
    };
    // Endings shared by several messages. The row or field name in front of them tells which check
    // produced the issue.
    const std::string mustMatch = " must match an active eBay shipping service for the selected rate type.";
    const std::string amountRule = " must be zero or greater with no more than 2 decimal places.";
    const std::string metadataRule = " must match the current eBay return policy metadata for this category.";
    const std::vector<Case> cases{
        {"no domestic service",
         [](auto& f) { f.shipping().domesticServices.clear(); },
         {"Add at least one domestic shipping service for this legacy listing."}},
        {"blank domestic service",
         [](auto& f) { f.shipping().domesticServices[1].serviceCode = "  "; },
         {"Domestic shipping row 2 needs a shipping service."}},
        {"generic domestic service",
         [](auto& f) { f.shipping().domesticServices[0].serviceCode = "oThEr"; },
         {"Domestic shipping service row 1" + mustMatch}},
        {"domestic service outside the catalog",
         [](auto& f) { f.shipping().domesticServices[1].serviceCode = "FedExOvernight"; },
         {"Domestic shipping service row 2" + mustMatch}},
        {"domestic cost with three decimals",
         [](auto& f) { f.shipping().domesticServices[0].cost = "8.505"; },
         {"Domestic flat-rate shipping cost for row 1" + amountRule}},
        {"negative domestic additional cost",
         [](auto& f) { f.shipping().domesticServices[1].additionalCost = "-1"; },
         {"Domestic additional shipping cost for row 2" + amountRule}},
        {"calculated rates without package",
         [](auto& f) {
             // Two checks fail together: the blank weight breaks the package rule, and UPSGround
             // in row 2 has no calculated rate. USPSPriority in row 1 supports it and is not
             // reported.
             f.shipping().shippingType = "Calculated";
             f.field(Key::packageWeightValue) = "";
         },
         {"Calculated shipping changes require package weight and dimensions greater than zero.",
          "Domestic shipping service row 2" + mustMatch}},
        {"no catalog",
         [](auto& f) {
             // Removing the catalog raises nothing by itself. The new cost, valid as an amount, is
             // what marks the row as changed and so makes the catalog necessary.
             f.request.shippingCatalog.reset();
             f.shipping().domesticServices[0].cost = "9.00";
         },
         {"Sync eBay shipping services for EBAY_US before changing domestic legacy shipping on a live listing."}},
        {"blank international service",
         [](auto& f) { f.shipping().internationalServices[1].serviceCode = ""; },
         {"International shipping row 2 needs a shipping service."}},
        {"generic international service, catalog of another marketplace",
         [](auto& f) {
             // "Other" is refused without a usable catalog, and a catalog for EBAY_GB counts as
             // none for an EBAY_US listing. The row's own issue comes before the sync request, and
             // the unchanged domestic rows ask for nothing.
             f.request.shippingCatalog->marketplaceID = "EBAY_GB";
             f.shipping().internationalServices[0].serviceCode = "Other";
         },
         {"International shipping service row 1" + mustMatch,
          "Sync eBay shipping services for EBAY_US before changing international legacy shipping on a live listing."}},
        {"international cost and additional cost",
         [](auto& f) {
             // A flat cost must be present, so the empty string fails. An additional cost may be
             // left out, as the other rows show, but has to be a valid amount once given.
             f.shipping().internationalServices[1].cost = "";
             f.shipping().internationalServices[1].additionalCost = "1.2.3";
         },
         {"International flat-rate shipping cost for row 2" + amountRule,
          "International additional shipping cost for row 2" + amountRule}},
        {"unsupported coverage",
         [](auto& f) { f.shipping().shipToLocations.push_back("Atlantis"); },
         {"International Coverage contains unsupported location: Atlantis."}},
        {"unsupported exclusions",
         [](auto& f) {
             // Two unknown names are gathered into one issue, with "locations" in the plural and
             // the names in list order; the single name in the case above gives the singular.
             f.shipping().excludeShipToLocations.push_back("Mars");
             f.shipping().excludeShipToLocations.push_back("Pluto");
         },
         {"Excluded Shipping Locations contains unsupported locations: Mars, Pluto."}},
        {"international row without destinations",
         [](auto& f) { f.shipping().internationalServices[1].shipToLocations.clear(); },
         {"International shipping row 2 needs at least one destination."}},
        {"unsupported destination",
         [](auto& f) { f.shipping().internationalServices[0].shipToLocations.push_back("Narnia"); },
         {"International shipping row 1 destinations contains unsupported location: Narnia."}},
        {"destination outside coverage",
         [](auto& f) { f.shipping().internationalServices[0].shipToLocations = {"JP"}; },
         {"International shipping row 1 destinations must be inside International Coverage: Japan (JP)."}},
        {"returns changed without rules",
         [](auto& f) {
             // The new window would be allowed by the fixture's rules. With the rules gone that
             // can't be judged, so the only answer is to ask for a sync.
             f.request.returnPolicyCategoryPolicy.reset();
             f.returns().returnWindow = "Days_60";
         },
         {"Sync eBay return policy metadata before changing legacy returns on a live listing."}},
        {"returns not accepted",
         [](auto& f) { f.returns().returnsAccepted = false; },
         {"This eBay category requires domestic returns to be configured."}},
        {"domestic returns not enabled",
         [](auto& f) {
             // Days_60 is on the allowed list, so the window gives no issue of its own and the
             // disabled flag alone explains the result.
             f.rules().domestic.returnsAcceptedEnabled = false;
             f.returns().returnWindow = "Days_60";
         },
         {"This eBay category does not allow domestic returns for legacy Trading listings."}},
        {"blank domestic fields",
         [](auto& f) {
             // A single space counts as blank just like the empty string. The issues follow a
             // fixed order: window, payer, refund option.
             f.returns().returnWindow = " ";
             f.returns().returnShippingCostPayer = "";
             f.returns().refundOption = "";
         },
         {"Domestic return window is required when returns are accepted.",
          "Domestic return shipping paid by is required when returns are accepted.",
          "Domestic refund option is required when returns are accepted."}},
        {"domestic fields outside the rules",
         [](auto& f) {
             // Filled in but not on the lists, so the metadata message appears in place of the "is
             // required" one.
             f.returns().returnWindow = "Days_14";
             f.returns().returnShippingCostPayer = "Nobody";
             f.returns().refundOption = "StoreCredit";
         },
         {"Domestic return window" + metadataRule, "Domestic return shipping paid by" + metadataRule,
          "Domestic refund option" + metadataRule}},
        {"description edited",
         [](auto& f) { f.returns().description = "No returns on Sundays."; },
         {"Return description editing is not allowed for this marketplace/category."}},
        {"separate international returns not enabled",
         [](auto& f) {
             // Window and payer are both on the international lists; what is refused is having
             // separate international terms at all.
             f.returns().internationalReturnsAccepted = true;
             f.returns().internationalReturnWindow = "Days_30";
             f.returns().internationalReturnShippingCostPayer = "Buyer";
         },
         {"This eBay category does not allow separate international returns for legacy Trading listings."}},
        {"international fields",
         [](auto& f) {
             // With international returns enabled, the window left unset is reported as required,
             // while "Seller" is outside the one allowed payer, "Buyer". The empty refund list
             // asks for no refund option.
             f.rules().international.returnsAcceptedEnabled = true;
             f.returns().internationalReturnsAccepted = true;
             f.returns().internationalReturnShippingCostPayer = "Seller";
         },
         {"International return window is required when returns are accepted.",
          "International return shipping paid by" + metadataRule}},
    };
    for (const auto& c : cases) {
        // Built anew for each case, because edits left over from one case would add issues to the
        // next.
        LegacyListingFixture f;
        c.edit(f);
        // An expectation rather than an assertion, so one failing case does not hide the rest; the
        // name tells which it was.
        EXPECT_EQ(Compatibility::resolve(f.request).issues, c.issues) << c.name;
    }
}

TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, RowsAreComparedByPositionAndOnlyWhatCountsIsAChange)
{
    LegacyListingFixture f;
    f.request.shippingCatalog.reset(); // every checked row with a service asks for the catalog

    // Priority, handling times, blanks and repeated destinations are no change.
    auto& row = f.shipping().internationalServices[0];
    row.priority = 7;
    row.shippingTimeMin = 2;
    // Surrounding blanks and the line break are trimmed before the codes are compared.
    row.serviceCode = "  USPSPriorityMailInternational\n";
    // All three entries come down to the one destination CA once blanks, letter case and repeats
    // are ignored, which equals the original row.
    row.shipToLocations = {"CA", " ca ", "CA"};
    EXPECT_EQ(Compatibility::resolve(f.request).issues, Strings{});

    // The live listing's own invalid additional cost is not checked while its row is unchanged ...
    f.request.originalLegacyShippingDetails->domesticServices[1].additionalCost = "1.005";
    f.shipping().domesticServices[1].additionalCost = "1.005";
    EXPECT_EQ(Compatibility::resolve(f.request).issues, Strings{});

    // ... but a row inserted in front moves it to position 3, where it counts as changed.
    f.shipping().domesticServices.insert(f.shipping().domesticServices.begin(), shippingRow("UPSGround", "5"));
    EXPECT_EQ(Compatibility::resolve(f.request).issues,
              (Strings{"Domestic additional shipping cost for row 3 must be zero or greater with no more than 2 "
                       "decimal places.",
                       "Sync eBay shipping services for EBAY_US before changing domestic legacy shipping on a live "
                       "listing."}));
}

TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, AmountsAndPackageValuesFollowTheirRules)
{
    struct AmountCase {
        std::string cost;
        bool passes;
    };
    // None of these equals the original "8.50", so the row counts as changed and the cost is
    // checked each time. Outer blanks and a trailing point are accepted, zero is allowed, and an
    // empty cost is not.
    for (const auto& c : std::vector<AmountCase>{{"0", true},
                                                 {"1.5", true},
                                                 {" 2.25 ", true},
                                                 {"2.", true},
                                                 {"2.255", false},
                                                 {"-1", false},
                                                 {"", false},
                                                 {"1.2.3", false},
                                                 {"abc", false}}) {
        LegacyListingFixture f;
        f.shipping().domesticServices[0].cost = c.cost;
        EXPECT_EQ(Compatibility::resolve(f.request).issues.empty(), c.passes) << "'" << c.cost << "'";
    }

    struct PackageCase {
        std::string weight;
        bool passes;
    };
    // Weight must be greater than zero, so "0" fails here although it is a valid cost above. "1,5"
    // shows that a comma is accepted in package values.
    for (const auto& c : std::vector<PackageCase>{
             {"1,5", true}, {"0.25", true}, {"0", false}, {"-2", false}, {" ", false}, {"heavy", false}}) {
        LegacyListingFixture f;
        // The domestic half of this mixed type is calculated and so needs the package values; the
        // international rows keep their flat costs.
        f.shipping().shippingType = "CalculatedDomesticFlatInternational";
        f.shipping().domesticServices.pop_back(); // UPSGround has no calculated rate in the catalog
        f.field(Key::packageWeightValue) = c.weight;
        EXPECT_EQ(Compatibility::resolve(f.request).issues.empty(), c.passes) << "'" << c.weight << "'";
    }
}

TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, MarketplaceAndCategoryMovesCountAsChanges)
{
    // A blank marketplace field means EBAY_US, so lower case against blank is no move.
    LegacyListingFixture same;
    // Without a catalog, a shipping row treated as changed would ask for a sync, so an empty list
    // shows that no row was.
    same.request.shippingCatalog.reset();
    same.request.originalSnapshot.fieldValuesByName[std::string(Key::marketplaceID)] = "ebay_us";
    same.field(Key::marketplaceID) = " ";
    EXPECT_EQ(Compatibility::resolve(same.request).issues, Strings{});

    // Another category re-checks the live listing's unchanged returns.
    LegacyListingFixture moved;
    // Days_14 is outside the allowed windows but stands on both sides, so at first it passes as
    // the listing's existing state.
    moved.request.originalLegacyReturnPolicy->returnWindow = "Days_14";
    moved.returns().returnWindow = "Days_14";
    EXPECT_EQ(Compatibility::resolve(moved.request).issues, Strings{});
    // Still different from "3011" once trimmed. The move alone is enough to have Days_14 judged
    // against the rules, though the returns themselves did not change.
    moved.request.workingSnapshot.categoryID = " 3012 ";
    EXPECT_EQ(Compatibility::resolve(moved.request).issues,
              Strings{"Domestic return window must match the current eBay return policy metadata for this category."});
}

TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, ReturnChecksSkipWhatTheyMayNotJudge)
{
    // Unchanged returns without rules give nothing; a changed description alone asks for the rules.
    LegacyListingFixture noRules;
    // Nothing can be judged without rules, but nothing needs to be while both sides agree.
    noRules.request.returnPolicyCategoryPolicy.reset();
    EXPECT_EQ(Compatibility::resolve(noRules.request).issues, Strings{});
    noRules.returns().description = "Original box required.";
    EXPECT_EQ(Compatibility::resolve(noRules.request).issues,
              Strings{"Sync eBay return policy metadata before changing legacy returns on a live listing."});

    // Required returns that were already off are reported although nothing changed.
    LegacyListingFixture off;
    // Both sides are off, so this is no edit. The category's requirement is checked all the same,
    // unlike the allowed lists, which leave unchanged returns alone.
    off.request.originalLegacyReturnPolicy->returnsAccepted = false;
    off.returns().returnsAccepted = false;
    EXPECT_EQ(Compatibility::resolve(off.request).issues,
              Strings{"This eBay category requires domestic returns to be configured."});

    // Empty allowed lists accept any window and payer, and leave the refund option unchecked.
    LegacyListingFixture open;
    // An empty list means that no restriction is known, not that nothing is allowed. With
    // "MoneyBack" listed, the blank refund option below would be reported as required.
    open.rules().domestic.returnWindows.clear();
    open.rules().domestic.shippingCostPayers.clear();
    open.rules().domestic.refundOptions.clear();
    open.returns().returnWindow = "Days_45";
    open.returns().returnShippingCostPayer = "Anyone";
    open.returns().refundOption = "";
    EXPECT_EQ(Compatibility::resolve(open.request).issues, Strings{});

    // A description cleared to blank is allowed; international terms not accepted are not checked.
    LegacyListingFixture cleared;
    // The fixture's rules don't allow descriptions, so typing new text is refused, while removing
    // the old text is a change that passes.
    cleared.request.originalLegacyReturnPolicy->description = "Old text";
    cleared.returns().description = "   ";
    // Days_999 is not on the international list, yet it goes unreported because the terms it
    // belongs to are switched off.
    cleared.returns().internationalReturnsAccepted = false;
    cleared.returns().internationalReturnWindow = "Days_999";
    EXPECT_EQ(Compatibility::resolve(cleared.request).issues, Strings{});
}

TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, DomesticOnlyShippingKeepsItsExclusions)
{
    LegacyListingFixture f;
    f.shipping().internationalServices.clear();
    // The first spelling is kept in trimmed form, the second is the same place in other letter
    // case, and the empty entry is dropped: four entries become two.
    f.shipping().excludeShipToLocations = {" Alaska/Hawaii", "alaska/hawaii", "PO Box", ""};
    // Copied after the edits, so both sides agree again and only the normalisation is under test.
    // Taken earlier, the copy would still hold the international rows.
    f.request.originalLegacyShippingDetails = f.shipping();

    const auto resolution = Compatibility::resolve(f.request);
    ASSERT_TRUE(resolution.legacyShippingDetails);
    // Exclusions survive although no international service is left to ship abroad.
    EXPECT_EQ(resolution.legacyShippingDetails->excludeShipToLocations, (Strings{"Alaska/Hawaii", "PO Box"}));
    EXPECT_EQ(resolution.legacyShippingDetails->shippingType, "Flat");
    EXPECT_TRUE(resolution.legacyShippingDetails->internationalServices.empty());
    EXPECT_EQ(resolution.issues, Strings{});
}

TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, ShippingIsNormalisedForTheRevision)
{
    LegacyListingFixture f;
    auto& shipping = f.shipping();
    // The default entry between two real rows shows that dropping it also closes the gap in the
    // numbering.
    shipping.domesticServices = {shippingRow("USPSPriority", " 7.00 "), TradingShippingServiceEntry{},
                                 shippingRow("UPSGround", "4.00")};
    // Given and then replaced: the result numbers the remaining rows from 1, so this row gets
    // priority 1 and the former third row gets 2.
    shipping.domesticServices[0].priority = 5;
    shipping.domesticServices[0].shippingTimeMin = 1;
    shipping.domesticServices[0].shippingTimeMax = 3;
    // Conflicts on purpose with the row's cost of "4.00"; the free-shipping flag wins.
    shipping.domesticServices[2].freeShipping = true;

    auto flat = Compatibility::resolve(f.request).legacyShippingDetails;
    ASSERT_TRUE(flat);
    EXPECT_EQ(flat->shippingType, "Flat");
    ASSERT_EQ(flat->domesticServices.size(), 2u); // the empty row is dropped
    EXPECT_EQ(flat->domesticServices[0].cost, "7.00");
    EXPECT_EQ(flat->domesticServices[0].priority, 1);
    // Handling times are cleared on the way out, in line with their not counting as a change.
    EXPECT_FALSE(flat->domesticServices[0].shippingTimeMin || flat->domesticServices[0].shippingTimeMax);
    EXPECT_EQ(flat->domesticServices[1].cost, "0"); // free shipping costs nothing, whatever it held
    EXPECT_EQ(flat->domesticServices[1].priority, 2);
    // A stated false survives under a flat rate; it does not become an unset flag.
    EXPECT_EQ(flat->internationalServices[1].freeShipping, false);
    EXPECT_EQ(flat->excludeShipToLocations, (Strings{"Alaska/Hawaii", "PO Box"}));

    // A calculated rate clears every cost and free-shipping flag; the mixed type names both sides.
    shipping.shippingType = "calculatedDomesticFlatInternational";
    const auto mixed = Compatibility::resolve(f.request).legacyShippingDetails;
    EXPECT_EQ(mixed->shippingType, "CalculatedDomesticFlatInternational");
    for (const auto& entry : mixed->domesticServices) {
        // Cleared to an empty string, not to "0": under a calculated rate the row carries no cost,
        // whereas free shipping states zero.
        EXPECT_EQ(entry.cost, "");
        EXPECT_FALSE(entry.freeShipping.has_value());
    }
    // The international half of the mixed type is flat, so its costs are kept.
    EXPECT_EQ(mixed->internationalServices[0].cost, "30.00");
}

TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, PreservedDataWinsAndAWorkingSideInheritsTheOriginal)
{
    LegacyListingFixture f;
    // Reserved fields that disagree with the preserved data are never read.
    for (auto* snapshot : {&f.request.originalSnapshot, &f.request.workingSnapshot}) {
        snapshot->fieldValuesByName[std::string(Key::legacyShippingServiceCode)] = "Other";
        snapshot->fieldValuesByName[std::string(Key::legacyShippingCost)] = "-5";
        snapshot->fieldValuesByName[std::string(Key::legacyReturnsAccepted)] = "false";
    }
    // A missing working side means not edited, rather than removed: it takes over the original's
    // data and therefore shows no change.
    f.request.workingLegacyShippingDetails.reset();
    f.request.workingLegacyReturnPolicy.reset();
    // Makes the reserved cost differ between the two snapshots, so reading it would produce both a
    // change and an invalid amount.
    f.field(Key::legacyShippingCost) = "abc";

    const auto resolution = Compatibility::resolve(f.request);
    EXPECT_EQ(resolution.issues, Strings{});
    ASSERT_TRUE(resolution.legacyShippingDetails);
    EXPECT_EQ(resolution.legacyShippingDetails->domesticServices[0].serviceCode, "USPSPriority");
    ASSERT_TRUE(resolution.legacyReturnPolicy);
    EXPECT_EQ(resolution.legacyReturnPolicy->returnWindow, "Days_30");
    // Without separate international terms the flag is stated as off.
    EXPECT_EQ(resolution.legacyReturnPolicy->usesSeparateInternationalPolicy, false);

    // Business-policy listings without preserved data have nothing to check.
    LegacyListingFixture business;
    for (auto* snapshot : {&business.request.originalSnapshot, &business.request.workingSnapshot}) {
        snapshot->publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    }
    // All four have to go, since a side without data would otherwise take over what the original
    // still holds.
    business.request.originalLegacyShippingDetails.reset();
    business.request.workingLegacyShippingDetails.reset();
    business.request.originalLegacyReturnPolicy.reset();
    business.request.workingLegacyReturnPolicy.reset();
    // Compares the whole result with a default one, so shipping details or a return policy built
    // from nothing would fail here too, not just an unexpected issue.
    EXPECT_EQ(Compatibility::resolve(business.request), SellerActiveListingLegacyTradingCompatibilityResolution{});
}

TEST(SellerActiveListingLegacyTradingCompatibilityCoordinatorTest, ReservedFieldsStandInForMissingLegacyData)
{
    LegacyListingFixture f;
    f.request.originalLegacyShippingDetails.reset();
    f.request.workingLegacyShippingDetails.reset();
    f.request.originalLegacyReturnPolicy.reset();
    f.request.workingLegacyReturnPolicy.reset();
    // With business policies and no preserved data, the original side offers no shipping row to
    // compare with, so the working row counts as new.
    f.request.originalSnapshot.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    // These go into the working snapshot alone, and are read because neither side has preserved
    // shipping details.
    f.field(Key::legacyShippingServiceCode) = "USPSPriority";
    f.field(Key::legacyShippingRateType) = "calculated";
    f.field(Key::legacyShippingCost) = "6.00";
    f.field(Key::legacyFreeShipping) = " YES ";

    // Free shipping wins over a calculated rate: one flat row costing nothing,
    // checked as new; returns default to not accepted, which the category refuses.
    const auto resolution = Compatibility::resolve(f.request);
    ASSERT_TRUE(resolution.legacyShippingDetails);
    EXPECT_EQ(resolution.legacyShippingDetails->shippingType, "Flat");
    ASSERT_EQ(resolution.legacyShippingDetails->domesticServices.size(), 1u);
    EXPECT_EQ(resolution.legacyShippingDetails->domesticServices[0].cost, "0");
    EXPECT_EQ(resolution.legacyShippingDetails->domesticServices[0].freeShipping, true);
    // The absence of shipping issues is part of the check: USPSPriority is in the catalog with a
    // flat rate, and "0" is a valid cost.
    EXPECT_EQ(resolution.issues, Strings{"This eBay category requires domestic returns to be configured."});

    struct BooleanCase {
        // Unset means the field is absent, which is kept apart from a field that is stored but
        // empty.
        std::optional<std::string> stored;
        bool accepted;
    };
    // Letter case and outer blanks don't matter. Text that isn't recognised, such as "y" or
    // "maybe", counts as not accepted instead of raising an error.
    for (const auto& c : std::vector<BooleanCase>{{" YES ", true},
                                                  {"On", true},
                                                  {"1", true},
                                                  {"y", false},
                                                  {"maybe", false},
                                                  {"", false},
                                                  {std::nullopt, false}}) {
        LegacyListingFixture g;
        g.request.originalLegacyReturnPolicy.reset();
        g.request.workingLegacyReturnPolicy.reset();
        // Only the original snapshot gets the field. The working side has neither preserved
        // returns nor this field, so the resolved policy shows what it took over from the
        // original.
        auto& fields = g.request.originalSnapshot.fieldValuesByName;
        if (c.stored) fields[std::string(Key::legacyReturnsAccepted)] = *c.stored;
        const auto policy = Compatibility::resolve(g.request).legacyReturnPolicy;
        // A legacy listing gets a policy even when the field is absent; it then says that returns
        // are not accepted.
        ASSERT_TRUE(policy);
        EXPECT_EQ(policy->returnsAccepted, c.accepted) << c.stored.value_or("(absent)");
    }
}

} // namespace
} // namespace quendral
