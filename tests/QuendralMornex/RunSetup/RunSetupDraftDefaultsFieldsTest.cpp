// The run setup sheet's "Draft Defaults" section over the real main view and
// store: what its fields show of the form and the cached account data, what
// their writes store, and the body drawn offscreen in both modes with a
// stand-in for the sheet's inputs (grabbed for review), through which a
// seller picks a shipping policy, adds a domestic service and chooses a
// return window.

#include "QuendralMornex/RunSetup/RunSetupDraftDefaultsFields.h"

#include <QQuickItem>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Profile/SellerWorkspaceDomain.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunSetup/RunSetupLegacyShipping.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace Key = EbayDraftPublishFieldKey;
using testing_support::findObject;
using testing_support::QuickScene;

EbayPolicySummary policy(std::string id, std::string name)
{
    EbayPolicySummary value;
    value.policyID = std::move(id);
    value.name = std::move(name);
    return value;
}

struct RunSetupDraftDefaultsFieldsTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    /// A US seller whose account data is cached (with policies and store
    /// categories) and whose workspace saved `defaults`.
    void signIn(const EbayDraftDefaults& defaults, bool withAccountData = true)
    {
        store().activateSellerWorkspace(EbayIdentityUserResponse{.userId = "defaults-seller",
                                                                 .username = "defaults_seller",
                                                                 .accountType = "INDIVIDUAL",
                                                                 .registrationMarketplaceId = "EBAY_US"},
                                        EbayEnvironment::production);
        if (withAccountData) {
            EbayAccountDataSnapshot account;
            account.identity.userID = "defaults-seller";
            account.identity.registrationMarketplaceID = "EBAY_US";
            account.policies.marketplaceID = "EBAY_US";
            account.policies.fulfillmentPolicies = {policy("F1", "Ground 1 day"), policy("F2", " ")};
            account.policies.paymentPolicies = {policy("P1", "Immediate payment")};
            account.policies.returnPolicies = {policy("R1", "30 day returns")};
            EbayStoreCategorySummary shirts;
            shirts.categoryID = "11";
            shirts.name = "Shirts";
            account.storeCategories = {shirts};
            store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
        }
        EbayShippingServiceSummary ground;
        ground.serviceCode = "USPSGroundAdvantage";
        ground.description = "USPS Ground Advantage";
        ground.serviceTypes = {"Flat"};
        ground.isValidForSellingFlow = true;
        EbayShippingServiceCatalogSnapshot catalog;
        catalog.marketplaceID = "EBAY_US";
        catalog.syncedAt = now;
        EbayShippingServiceSummary ups = ground;
        ups.serviceCode = "UPSGround";
        ups.description = "UPS Ground";
        ups.serviceTypes = {"Calculated"};
        catalog.services = {ground, ups};
        store().ebayAccount()->setEbayShippingServiceCatalogByEnvironment({{EbayEnvironment::production, catalog}});

        const auto& storage = store().sellerWorkspaceStorageCoordinator();
        SellerWorkspaceLocalState state;
        state.draftDefaults = defaults;
        storage.saveLocalState(state,
                               storage.workspacePaths(*store().activeSellerWorkspaceID(EbayEnvironment::production)));
        view = std::make_unique<ContentView>(store());
    }

    RunSetupDraftDefaultsFields& fields() { return *view->runSetupDraftDefaultsFields(); }
    RunSetupForm& form() { return *view->runSetupForm(); }
    QVariantMap field(const char* name) { return fields().fields().value(QString::fromLatin1(name)).toMap(); }
    std::string effective(std::string_view key)
    {
        return form().runSetupEffectiveDraftDefaultFieldValue(std::string(key));
    }
};

TEST_F(RunSetupDraftDefaultsFieldsTest, FieldsShowTheSavedDefaultsAndAClearedFieldStaysEmptyForTheRun)
{
    EbayDraftDefaults saved;
    saved.legacyReturnsAccepted = "yes";
    saved.legacyReturnWindow = "Days_30";
    saved.legacyDispatchTimeMax = "5";
    saved.legacyCountry = "us";
    signIn(saved);
    fields().write("shippingPolicy", "f1");
    fields().write("storeCategory", " 42 ");

    EXPECT_EQ(field("returnWindow").value("selectionLabel").toString(), "30 days");
    EXPECT_EQ(field("handlingTime").value("selectionLabel").toString(), "5") << "a time outside the table shows raw";
    EXPECT_EQ(field("country").value("selectionLabel").toString(), "United States");
    EXPECT_EQ(field("country").value("placeholder").toString(), "United States");
    EXPECT_EQ(field("shippingPolicy").value("selectionLabel").toString(), "Ground 1 day");
    EXPECT_EQ(field("storeCategory").value("selectionLabel").toString(), "Unavailable store category [42]");
    EXPECT_TRUE(fields().returnsAccepted());

    QSignalSpy changes(&fields(), &RunSetupDraftDefaultsFields::changed);
    fields().write("returnWindow", "");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(effective(Key::legacyReturnWindow), "") << "cleared although the saved defaults name a window";
    EXPECT_EQ(field("returnWindow").value("selectionLabel").toString(), "");
    EXPECT_EQ(
        form().currentRunSetupDraftSnapshot().clearedDraftDefaultFieldNames.count(std::string(Key::legacyReturnWindow)),
        1u);

    fields().write("shippingPolicy", "F2");
    EXPECT_EQ(effective(Key::fulfillmentPolicyID), "F2");
    EXPECT_EQ(field("shippingPolicy").value("selectionLabel").toString(), "Unnamed policy");
    fields().write("returns", "false");
    EXPECT_FALSE(fields().returnsAccepted());
    EXPECT_EQ(effective(Key::legacyReturnWindow), "") << "hiding the return fields leaves their values alone";
    fields().write("noSuchField", "x");
    EXPECT_EQ(changes.count(), 3);
}

TEST_F(RunSetupDraftDefaultsFieldsTest, APastedPostalCodeIsStoredSanitised)
{
    signIn({});
    fields().write("postalCode", "97.201  1");
    EXPECT_EQ(effective(Key::legacyPostalCode), "97201 1");
    fields().write("postalCode", QString(70, '9'));
    EXPECT_EQ(effective(Key::legacyPostalCode), std::string(64, '9'));
    EXPECT_EQ(field("postalCode").value("text").toString(), QString(64, '9'));
    fields().write("postalCode", "");
    EXPECT_EQ(effective(Key::legacyPostalCode), "");
}

TEST_F(RunSetupDraftDefaultsFieldsTest, WithoutAccountDataThePolicyFieldsAreLocked)
{
    EbayDraftDefaults saved;
    saved.paymentPolicyID = "P7";
    signIn(saved, false);
    EXPECT_TRUE(field("shippingPolicy").value("isLocked").toBool());
    EXPECT_EQ(field("shippingPolicy").value("selectionLabel").toString(), "");
    EXPECT_EQ(field("paymentPolicy").value("selectionLabel").toString(), "Unavailable policy [P7]");
    EXPECT_TRUE(field("storeCategory").value("isLocked").toBool());
    EXPECT_EQ(field("country").value("placeholder").toString(), "");

    // Account data arriving unlocks them at once.
    EbayAccountDataSnapshot account;
    account.identity.userID = "defaults-seller";
    account.identity.registrationMarketplaceID = "EBAY_US";
    account.policies.marketplaceID = "EBAY_US";
    account.sellerProfileOptedIn = true;
    account.policies.paymentPolicies = {policy("P7", "Card")};
    store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    EXPECT_FALSE(field("paymentPolicy").value("isLocked").toBool());
    EXPECT_EQ(field("paymentPolicy").value("selectionLabel").toString(), "Card");
}

TEST_F(RunSetupDraftDefaultsFieldsTest, FreeShippingKeepsTheServiceCardsAtTheFlatRate)
{
    EbayDraftDefaults saved;
    saved.legacyShippingRateType = "calculated";
    saved.legacyFreeShipping = "true";
    saved.legacyShippingServiceCode = "USPSGroundAdvantage";
    signIn(saved);
    RunSetupLegacyShipping& shipping = *view->runSetupLegacyShipping();
    EXPECT_EQ(shipping.rateType(), EbayLegacyShippingRateType::flat);
    EXPECT_TRUE(shipping.domesticRows()->row(0).showsFreeShipping) << "a flat domestic service offers free shipping";
    EXPECT_FALSE(field("shippingRateType").value("canClear").toBool());
}

TEST_F(RunSetupDraftDefaultsFieldsTest, ChoosingCalculatedBlanksTheServicesItDoesNotOffer)
{
    EbayDraftDefaults saved;
    saved.legacyShippingRateType = "flat";
    saved.legacyFreeShipping = "false";
    saved.legacyShippingServiceCode = "USPSGroundAdvantage";
    signIn(saved);
    fields().write("shippingRateType", "calculated");
    EXPECT_EQ(field("shippingRateType").value("selectionLabel").toString(), "Calculated");
    EXPECT_EQ(view->runSetupLegacyShipping()->rateType(), EbayLegacyShippingRateType::calculated);
    EXPECT_EQ(form().editableRunSetupDraftDefaultLegacyShippingDetails().domesticServices.at(0).serviceCode, "");
}

TEST_F(RunSetupDraftDefaultsFieldsTest, EachModeShowsItsBlocks)
{
    const QVariantMap business = RunSetupDraftDefaultsFields::shownBlocks("businessPolicies");
    EXPECT_EQ(business.value("order").toStringList(), QStringList({"shippingPolicy", "paymentPolicy", "returnPolicy",
                                                                   "postalCode", "country", "storeCategory"}));
    EXPECT_FALSE(business.value("handlingTime").toBool());
    const QVariantMap legacy = RunSetupDraftDefaultsFields::shownBlocks("legacyTrading");
    EXPECT_EQ(legacy.value("order").toStringList(),
              QStringList({"postalCode", "country", "handlingTime", "domesticShipping", "internationalShipping",
                           "returns", "storeCategory"}));
    EXPECT_FALSE(legacy.value("shippingPolicy").toBool());
}

// --- The body drawn offscreen -------------------------------------------------------------------

const QByteArray bodySource = R"qml(
import QtQuick
import QuendralMornex

Rectangle {
    id: root
    color: AppPalette.surface

    property ContentView contentView
    property alias inputs: stand

    QtObject {
        id: stand
        property string draftDefaultsMode: "businessPolicies"
        property var fulfillmentPolicyOptions: [{ "value": "F1", "label": "Ground 1 day" },
                                                { "value": "F2", "label": "Unnamed policy" }]
        property var paymentPolicyOptions: [{ "value": "P1", "label": "Immediate payment" }]
        property var returnPolicyOptions: [{ "value": "R1", "label": "30 day returns" }]
        property var countryOptions: [{ "value": "US", "label": "United States" },
                                      { "value": "GB", "label": "United Kingdom" }]
        property var handlingTimeOptions: [{ "value": "0", "label": "Same business day" },
                                           { "value": "1", "label": "1 business day" },
                                           { "value": "2", "label": "2 business days" },
                                           { "value": "3", "label": "3 business days" }]
        property var returnWindowOptions: [{ "value": "Days_14", "label": "14 days" },
                                           { "value": "Days_30", "label": "30 days" },
                                           { "value": "Days_60", "label": "60 days" }]
        property var returnsPaidByOptions: [{ "value": "Buyer", "label": "Buyer" },
                                            { "value": "Seller", "label": "Seller" }]
        property var storeCategoryOptions: [{ "value": "11", "label": "Shirts" }]
    }

    Flickable {
        objectName: "scroller"
        anchors.fill: parent
        contentHeight: body.height + 32

        RunSetupDraftDefaultsBody {
            id: body
            objectName: "body"
            x: 16
            y: 16
            width: 720
            contentView: root.contentView
            inputs: stand
        }
    }
}
)qml";

struct RunSetupDraftDefaultsBodySceneTest : RunSetupDraftDefaultsFieldsTest {
    std::unique_ptr<QuickScene> scene;

    void load()
    {
        scene = QuickScene::fromSource(
            bodySource,
            {.initialProperties = {{"contentView", QVariant::fromValue(view.get())}}, .windowSize = QSize(760, 1500)});
        scene->settle();
    }
    void setMode(const char* mode)
    {
        scene->root()->property("inputs").value<QObject*>()->setProperty("draftDefaultsMode",
                                                                         QString::fromLatin1(mode));
        scene->settle();
    }
    QQuickItem* part(const char* field, const char* name)
    {
        auto* found = qobject_cast<QQuickItem*>(findObject(scene->item(field), QString::fromLatin1(name)));
        EXPECT_TRUE(found) << field << " has no " << name;
        return found;
    }
    /// Opens the field's list and clicks its option at `row`.
    void choose(const char* field, int row)
    {
        QQuickItem* box = part(field, "searchableDropdownBox");
        ASSERT_TRUE(box);
        ASSERT_TRUE(testing_support::waitUntilStill(box)) << field;
        scene->click(box);
        const QString name = QStringLiteral("searchableDropdownOption%1").arg(row);
        QQuickItem* option = nullptr;
        ASSERT_TRUE(scene->waitUntil([&] {
            option = qobject_cast<QQuickItem*>(findObject(scene->item(field), name));
            return option && option->isVisible();
        })) << field
            << " has no " << name.toStdString();
        // The list places its options on a frame of its own, which a busy machine draws late.
        ASSERT_TRUE(testing_support::waitUntilStill(option)) << field << "'s list comes to rest";
        scene->click(option);
        scene->settle();
    }
    bool shows(const char* name) { return scene->item(name)->isVisible(); }
};

TEST_F(RunSetupDraftDefaultsBodySceneTest, BusinessPolicyModeWithoutAccountData)
{
    EbayDraftDefaults saved;
    saved.returnPolicyID = "R9";
    signIn(saved, false);
    load();
    for (const char* name : {"shippingPolicyField", "paymentPolicyField", "returnPolicyField", "postalCodeField",
                             "countryField", "storeCategoryField"}) {
        EXPECT_TRUE(shows(name)) << name;
    }
    for (const char* name : {"handlingTimeField", "domesticShippingHeading", "internationalShippingField",
                             "returnsField", "returnWindowField"}) {
        EXPECT_FALSE(shows(name)) << name;
    }
    EXPECT_EQ(part("shippingPolicyField", "readOnlyText")->property("text").toString(),
              "Sync eBay account data to load shipping policies.");
    EXPECT_FALSE(part("shippingPolicyField", "readOnlyClearButton")->isVisible());
    EXPECT_EQ(part("returnPolicyField", "readOnlyText")->property("text").toString(), "Unavailable policy [R9]");
    EXPECT_TRUE(part("returnPolicyField", "readOnlyClearButton")->isVisible());
    EXPECT_EQ(part("storeCategoryField", "readOnlyText")->property("text").toString(),
              "No store categories available.");
    EXPECT_EQ(part("postalCodeField", "postalCodeText")->property("placeholderText").toString(), "ZIP or postal code");
    scene->saveScreenshot("RunSetupDraftDefaultsBusinessPolicies");

    scene->click(part("returnPolicyField", "readOnlyClearButton"));
    EXPECT_EQ(effective(Key::returnPolicyID), "");
    EXPECT_EQ(part("returnPolicyField", "readOnlyText")->property("text").toString(),
              "Sync eBay account data to load return policies.");
}

TEST_F(RunSetupDraftDefaultsBodySceneTest, PickAPolicyAddADomesticServiceAndChooseAReturnWindow)
{
    signIn({});
    load();
    choose("shippingPolicyField", 0);
    EXPECT_EQ(effective(Key::fulfillmentPolicyID), "F1");
    EXPECT_EQ(part("shippingPolicyField", "searchableDropdownValue")->property("text").toString(), "Ground 1 day");

    // The account turns out not to use business policies: the legacy blocks take over.
    setMode("legacyTrading");
    EXPECT_FALSE(shows("shippingPolicyField"));
    for (const char* name : {"postalCodeField", "countryField", "handlingTimeField", "domesticShippingHeading",
                             "shippingRateTypeField", "domesticServiceRows", "addDomesticServiceButton",
                             "internationalShippingField", "returnsField", "storeCategoryField"}) {
        EXPECT_TRUE(shows(name)) << name;
    }
    EXPECT_FALSE(shows("internationalCoverageField"));
    EXPECT_FALSE(shows("returnWindowField")) << "returns are off";
    EXPECT_GT(scene->item("storeCategoryField")->y(), scene->item("returnsField")->y()) << "store category last";
    EXPECT_LT(scene->item("postalCodeField")->y(), scene->item("countryField")->y());
    EXPECT_FALSE(part("shippingRateTypeField", "selectionClearButton")->isVisible()) << "the cost type has no clear";

    const auto domesticCount = [this] {
        return form().editableRunSetupDraftDefaultLegacyShippingDetails().domesticServices.size();
    };
    ASSERT_EQ(domesticCount(), 1u);
    scene->click(scene->item("addDomesticServiceButton"));
    scene->settle();
    EXPECT_EQ(domesticCount(), 2u);
    EXPECT_EQ(findObject(scene->item("domesticServiceRows"), "serviceCards")->property("count").toInt(), 2);

    scene->click(part("returnsField", "booleanFieldButton"));
    EXPECT_EQ(effective(Key::legacyReturnsAccepted), "true");
    ASSERT_TRUE(scene->waitUntil([&] { return shows("returnWindowField"); }));
    choose("returnWindowField", 2);
    EXPECT_EQ(effective(Key::legacyReturnWindow), "Days_60");
    EXPECT_EQ(part("returnWindowField", "searchableDropdownValue")->property("text").toString(), "60 days");

    // The international switch opens its block with "Worldwide" and one service.
    scene->click(part("internationalShippingField", "booleanFieldButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return shows("internationalCoverageField"); }));
    EXPECT_TRUE(shows("addInternationalServiceButton"));
    EXPECT_EQ(form().editableRunSetupDraftDefaultLegacyShippingDetails().shipToLocations,
              std::vector<std::string>{"Worldwide"});
    scene->saveScreenshot("RunSetupDraftDefaultsLegacy");

    const RunSetupDraftSnapshot snapshot = form().currentRunSetupDraftSnapshot();
    EXPECT_EQ(snapshot.draftDefaultFieldValuesByFieldName.at(std::string(Key::fulfillmentPolicyID)), "F1");
    EXPECT_EQ(snapshot.draftDefaultFieldValuesByFieldName.at(std::string(Key::legacyReturnWindow)), "Days_60");
}

TEST_F(RunSetupDraftDefaultsBodySceneTest, APostalCodeKeepsItsSpaceWhileTyped)
{
    signIn({});
    load();
    auto* input = part("postalCodeField", "postalCodeText");
    scene->click(input);
    scene->typeText("SW1A 1AA");
    EXPECT_EQ(input->property("text").toString(), "SW1A 1AA");
    EXPECT_EQ(effective(Key::legacyPostalCode), "SW1A 1AA");
    scene->typeText("#");
    EXPECT_EQ(effective(Key::legacyPostalCode), "SW1A 1AA");
}

} // namespace
} // namespace quendral
