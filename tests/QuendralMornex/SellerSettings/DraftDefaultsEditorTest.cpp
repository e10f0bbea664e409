// The rows of the profile sheet's "eBay Draft Defaults" card over the real
// store: which rows the account's data gives, what the pickers show, and that
// every edit lands in the sheet's production copy only, kept publishable
// (the flat fields and the shipping details in step).

#include <gtest/gtest.h>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingOptions.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/SellerSettings/DraftDefaultsEditor.h"
#include "QuendralMornex/Store/AppStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using Rows = RunSetupLegacyShippingServiceRows;

// The tests seed the store through the fixture's helpers, build the sheet, the options and the
// editor over it with make(), and then edit through the editor or its domestic and international
// row models. Results are read back from two sides: what the editor shows, and the draft defaults
// in the sheet's state. The cached account decides which set of rows appears, and the cached
// catalog decides which services can be chosen. Nothing here is saved, so the checks concern the
// sheet's working copy. This helper builds catalog entries that are valid for selling and differ
// in code, text, direction and rate types.
EbayShippingServiceSummary catalogService(std::string code, std::string description, bool international,
                                          std::vector<std::string> types)
{
    EbayShippingServiceSummary service;
    service.serviceCode = std::move(code);
    service.description = std::move(description);
    service.isInternational = international;
    service.serviceTypes = std::move(types);
    service.isValidForSellingFlow = true;
    return service;
}

struct DraftDefaultsEditorTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ProfileSheet> sheet;
    std::unique_ptr<LegacyShippingOptions> options;
    // Declared last and so destroyed first, before the sheet and the options it was built from.
    // The store belongs to the base class and outlives all three.
    std::unique_ptr<DraftDefaultsEditor> editor;

    // Called by each test itself, because one test needs the editor to exist before any workspace
    // does while the others cache their data first.
    void make()
    {
        sheet = std::make_unique<ProfileSheet>(store(), ProfileSheet::Wiring{});
        options = std::make_unique<LegacyShippingOptions>(store());
        editor = std::make_unique<DraftDefaultsEditor>(*sheet, *options);
        // The sheet receives a plain pointer; the fixture keeps ownership.
        sheet->setDraftDefaultsEditor(editor.get());
    }
    // Commits the workspace to the registry before the profile names it as active. The marketplace
    // is a parameter because the country placeholder follows it: EBAY_GB gives "United Kingdom",
    // EBAY_US gives "United States".
    void activateWorkspace(const std::string& marketplace)
    {
        const SellerWorkspaceID id(EbayEnvironment::production, "seller-1");
        SellerWorkspaceRegistry registry;
        registry.workspaces = {SellerWorkspaceSummary(id, "vintage", "INDIVIDUAL", marketplace, false, now, now, now)};
        store().commitSellerWorkspaceChange(registry);
        UserProfile profile = store().profile();
        profile.activeProductionSellerWorkspaceID = id;
        store().setProfile(profile);
    }
    // The flag picks the rows: true keeps the business-policy pickers, false switches to the
    // legacy Trading rows. Having no account at all also gives business policies, as the first
    // test shows.
    void cacheAccount(bool optedIn)
    {
        EbayAccountDataSnapshot account;
        account.sellerProfileOptedIn = optedIn;
        account.identity.registrationMarketplaceID = "EBAY_US";
        account.policies.marketplaceID = "EBAY_US";
        EbayPolicySummary policy;
        policy.policyID = "F1";
        policy.name = "Ground";
        // Payment and return policies stay empty, so their pickers remain locked beside an
        // unlocked shipping picker.
        account.policies.fulfillmentPolicies = {policy};
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    }
    // The three entries make filtering visible. One domestic service is flat, the other
    // calculated, so either rate type leaves a single domestic choice, and the international one
    // supports both but must never show up among the domestic options.
    void cacheCatalog()
    {
        EbayShippingServiceCatalogSnapshot catalog;
        catalog.marketplaceID = "EBAY_US";
        catalog.siteID = "0";
        catalog.syncedAt = now;
        catalog.services = {catalogService("USPSGroundAdvantage", "USPS Ground Advantage", false, {"Flat"}),
                            catalogService("UPSGround", "UPS Ground", false, {"Calculated"}),
                            catalogService("USPSPriorityMailInternational", "USPS Priority Mail International", true,
                                           {"Flat", "Calculated"})};
        store().ebayAccount()->setEbayShippingServiceCatalogByEnvironment({{EbayEnvironment::production, catalog}});
    }
    const EbayDraftDefaults& production() const { return sheet->state().ebayProductionDraftDefaults; }
    // A name that fields() lacks gives an empty map, whose values then read as "" or false.
    QVariantMap field(const char* name) const { return editor->fields().value(QString::fromLatin1(name)).toMap(); }
    static QString role(Rows& rows, int row, Rows::Role role) { return rows.data(rows.index(row), role).toString(); }
};

TEST_F(DraftDefaultsEditorTest, WithoutAccountDataTheCardOffersLockedBusinessPolicies)
{
    make();
    EXPECT_FALSE(editor->usesLegacyTrading());
    EXPECT_EQ(
        editor->requirementNote(),
        "Required to publish: Shipping Policy, Payment Policy, Return Policy, Postal Code, and Country. If policy "
        "options are blank, <a href=\"quendral-mornex-profile://ebay-account\">open eBay Account</a> and "
        "refresh.");
    for (const char* policy : {"fulfillmentPolicyID", "paymentPolicyID", "returnPolicyID"}) {
        EXPECT_TRUE(field(policy).value("isLocked").toBool()) << policy;
        EXPECT_EQ(field(policy).value("lockedMessage").toString(), "Sync eBay account data to load options.");
        EXPECT_FALSE(field(policy).value("showsClearButton").toBool());
    }
    EXPECT_EQ(field("legacyCountry").value("placeholder").toString(), "") << "no marketplace, no default country";

    // The editor already exists at this point, so its fields have to pick up a workspace that
    // became active later.
    activateWorkspace("EBAY_GB");
    EXPECT_EQ(field("legacyCountry").value("placeholder").toString(), "United Kingdom");

    // The foreign link goes first, while the flag is still false; after the accepted link the flag
    // would be true and prove nothing about this one.
    editor->openNoteLink("https://example.com");
    EXPECT_FALSE(sheet->showingNestedEbayAccountDataSheet());
    editor->openNoteLink("quendral-mornex-profile://ebay-account");
    EXPECT_TRUE(sheet->showingNestedEbayAccountDataSheet());
}

TEST_F(DraftDefaultsEditorTest, PickersShowLabelsAndClearOnlyWhatIsChosen)
{
    activateWorkspace("EBAY_US");
    cacheAccount(true);
    make();
    EXPECT_FALSE(editor->usesLegacyTrading());
    EXPECT_FALSE(field("fulfillmentPolicyID").value("isLocked").toBool());
    EXPECT_TRUE(field("paymentPolicyID").value("isLocked").toBool()) << "an empty kind locks only its own picker";

    // The cached policy id is "F1", so finding the label "Ground" for "f1" shows that letter case
    // does not prevent the match.
    editor->setFieldValue("fulfillmentPolicyID", "f1");
    EXPECT_EQ(field("fulfillmentPolicyID").value("label").toString(), "Ground");
    editor->setFieldValue("legacyCountry", "DE");
    EXPECT_EQ(field("legacyCountry").value("label").toString(), "Germany");
    EXPECT_TRUE(field("legacyCountry").value("showsClearButton").toBool());
    // An empty value is how a choice is cleared: the clear button goes and the marketplace's
    // country returns as the placeholder.
    editor->setFieldValue("legacyCountry", "");
    EXPECT_FALSE(field("legacyCountry").value("showsClearButton").toBool());
    EXPECT_EQ(field("legacyCountry").value("placeholder").toString(), "United States");

    editor->setFieldValue("legacyPostalCode", QString(70, QChar('9')));
    EXPECT_EQ(production().legacyPostalCode.size(), 64U) << "the postal code wrapper cuts at 64";
    // The outer spaces are trimmed, the double space becomes one and the "!" is dropped, which
    // leaves the eight characters "SW1A 1AA".
    editor->setFieldValue("legacyPostalCode", " SW1A  1AA! ");
    EXPECT_EQ(production().legacyPostalCode, "SW1A 1AA");
    EXPECT_EQ(sheet->state().ebaySandboxDraftDefaults, EbayDraftDefaults{}) << "the sandbox copy is never touched";
    // The shipping details are a real member of the draft defaults, yet they cannot be set by name
    // as text. This name and an unknown one are both ignored, and the country and postal code
    // edits above have not created the details either.
    editor->setFieldValue("legacyShippingDetails", "x");
    editor->setFieldValue("noSuchField", "x");
    EXPECT_EQ(production().legacyShippingDetails, std::nullopt);
}

TEST_F(DraftDefaultsEditorTest, LegacyRowsEditTheServicesAndKeepTheFlatFieldsInStep)
{
    activateWorkspace("EBAY_US");
    cacheAccount(false);
    cacheCatalog();
    make();
    // Fatal, since all the steps below work on the legacy rows.
    ASSERT_TRUE(editor->usesLegacyTrading());
    EXPECT_TRUE(editor->requirementNote().endsWith("not opted into seller profiles."));
    Rows& domestic = *editor->domesticRows();
    Rows& international = *editor->internationalRows();
    ASSERT_EQ(domestic.count(), 1) << "one blank domestic card before anything is entered";
    EXPECT_EQ(role(domestic, 0, Rows::TitleRole), "Domestic Service 1");
    EXPECT_FALSE(domestic.isServiceFieldLocked());
    // Of the three cached services just USPSGroundAdvantage is both domestic and flat, so flat is
    // the rate type in force before one is chosen.
    ASSERT_EQ(domestic.serviceOptions().size(), 1) << "the flat-rate domestic services";
    EXPECT_EQ(international.count(), 0);
    EXPECT_FALSE(editor->internationalShippingEnabled());

    // A service and a cost on the first card reach the flat fields.
    domestic.setService(0, "USPSGroundAdvantage");
    // The "$" is dropped and the third decimal is cut, not rounded: "$4.505" becomes "4.50", not
    // "4.51".
    domestic.setCost(0, "$4.505");
    EXPECT_EQ(production().legacyShippingServiceCode, "USPSGroundAdvantage");
    EXPECT_EQ(production().legacyShippingCost, "4.50");
    EXPECT_EQ(role(domestic, 0, Rows::ServiceLabelRole), "USPS Ground Advantage");

    // International on: coverage "Worldwide" and one card covering it.
    editor->setInternationalShippingText("true");
    EXPECT_TRUE(editor->internationalShippingEnabled());
    EXPECT_EQ(editor->coverageText(), "Worldwide");
    // Fatal because row 0 is read next; turning international shipping on must have created that
    // card.
    ASSERT_EQ(international.count(), 1);
    EXPECT_EQ(role(international, 0, Rows::DestinationsTextRole), "Worldwide");
    EXPECT_FALSE(international.data(international.index(0), Rows::ShowsFreeShippingRole).toBool());

    // A second domestic service; moves follow the positions.
    editor->addServiceTo(false);
    ASSERT_EQ(domestic.count(), 2);
    EXPECT_FALSE(domestic.data(domestic.index(0), Rows::CanMoveUpRole).toBool());
    EXPECT_TRUE(domestic.data(domestic.index(0), Rows::CanMoveDownRole).toBool());
    EXPECT_FALSE(domestic.data(domestic.index(1), Rows::CanMoveDownRole).toBool());
    // The flat fields mirror whichever domestic service stands first. With the blank card on top
    // the flat service code becomes "", while the filled card keeps its service in row 1.
    domestic.moveService(0, 1);
    EXPECT_EQ(production().legacyShippingServiceCode, "") << "the blank service is now the primary one";
    EXPECT_EQ(role(domestic, 1, Rows::ServiceLabelRole), "USPS Ground Advantage");

    // Free shipping locks the cost at "0".
    domestic.setFreeShippingText(1, "true");
    EXPECT_TRUE(domestic.data(domestic.index(1), Rows::CostLockedRole).toBool());
    EXPECT_EQ(role(domestic, 1, Rows::CostRole), "0");

    // Calculated rates: the free-shipping row goes and the cost is optional.
    editor->setFieldValue("legacyShippingRateType", "calculated");
    EXPECT_FALSE(domestic.data(domestic.index(0), Rows::ShowsFreeShippingRole).toBool());
    EXPECT_EQ(role(domestic, 0, Rows::CostTitleRole), "Shipping Cost (optional)");
    EXPECT_EQ(domestic.serviceOptions().size(), 1);
    // The number of options is 1 under both rate types, so it is this value that proves the list
    // changed from the flat service to the calculated one.
    EXPECT_EQ(domestic.serviceOptions()[0].toMap().value("value").toString(), "UPSGround");

    // Returns: the window and payer show while accepted.
    EXPECT_FALSE(editor->returnsAccepted());
    // A blank text counts as off, so pressing the field gives "true". The pressed value is fed
    // back as the QML button would do it, without a scene.
    editor->setBooleanFieldText("legacyReturnsAccepted", editor->booleanFieldPressedValue(" "));
    EXPECT_EQ(production().legacyReturnsAccepted, "true");
    EXPECT_TRUE(editor->returnsAccepted());
    editor->setFieldValue("legacyReturnWindow", "Days_30");
    // The stored value is the code "Days_30"; the picker translates it into a label for the
    // seller.
    EXPECT_EQ(field("legacyReturnWindow").value("label").toString(), "30 days");

    // Off empties the international part.
    editor->setInternationalShippingText("false");
    EXPECT_EQ(international.count(), 0);
    EXPECT_EQ(editor->coverageText(), "");
    // Compared once more at the end, after edits to services, rates, returns and international
    // shipping, so a leak from any of them would show here.
    EXPECT_EQ(sheet->state().ebaySandboxDraftDefaults, EbayDraftDefaults{});
}

} // namespace
} // namespace quendral
