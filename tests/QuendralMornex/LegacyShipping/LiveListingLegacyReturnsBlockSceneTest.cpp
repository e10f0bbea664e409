// The returns block of a live listing's legacy card in a real scene, over the
// card's backend and the category's cached return rules: only the switches
// while returns are not accepted; the category's choices once they are; the
// international group after its two switches. Both states are grabbed.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/FieldControls/SavedDraftFieldEditorModel.h"
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingSection.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Store/EbaySyncStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

const QByteArray hostSource = R"qml(
import QtQuick
import QuendralMornex

Rectangle {
    id: host
    color: AppPalette.surface
    property LiveListingLegacyShippingSection section
    property SavedDraftFieldEditorModel editorModel

    LiveListingLegacyReturnsBlock {
        objectName: "returnsBlock"
        x: 20; y: 20
        width: 700
        section: host.section
        editorModel: host.editorModel
    }
}
)qml";

// The section keeps reaching the state, the store and the snapshot map, the latter through lambdas
// that capture this fixture. It is declared after those members and the store comes from a base
// class, so it is destroyed before what it uses.
struct LiveListingLegacyReturnsBlockSceneTest : ::testing::Test, test_support::EbaySyncStoreFixture {
    MainViewState state;
    SavedDraftFieldEditorModel editorModel;
    std::map<Uuid, ListingEditorSnapshot> workingSnapshots;
    std::unique_ptr<LiveListingLegacyShippingSection> section;

    LiveListingLegacyReturnsBlockSceneTest()
    {
        // The domestic rules carry windows and payers but no refund options, while the
        // international rules fill three lists. This difference is why the test below expects two
        // domestic fields and three international ones.
        EbayLegacyReturnPolicyCategoryPolicy rules;
        rules.marketplaceID = "EBAY_US";
        rules.categoryID = "9355";
        rules.domestic.returnWindows = {"Days_30", "Days_60"};
        rules.domestic.shippingCostPayers = {"Buyer", "Seller"};
        rules.international.returnWindows = {"Days_60"};
        rules.international.shippingCostPayers = {"Buyer"};
        rules.international.refundOptions = {"MoneyBack"};
        // The rules go straight into the store's cache, so the section finds them without a
        // sign-in or a download. The key joins the marketplace in lower case and the category ID
        // with "::", so "EBAY_US" and "9355" give "ebay_us::9355"; the category has to match the
        // session's below.
        store().ebayAccount()->setEbayLegacyReturnPolicyMetadataByEnvironment(
            {{EbayEnvironment::production, {{"ebay_us::9355", rules}}}});

        section = std::make_unique<LiveListingLegacyShippingSection>(
            state, store(),
            LiveListingLegacyShippingSection::WorkingSnapshots{
                .read =
                    [this](const Uuid& draftID, const ListingEditorSnapshot& fallback) {
                        // Until the first write there is no entry for the draft, and the section
                        // gets back the snapshot it passed in.
                        const auto found = workingSnapshots.find(draftID);
                        return found == workingSnapshots.end() ? fallback : found->second;
                    },
                .write = [this](const Uuid& draftID, const ListingEditorSnapshot& snapshot,
                                const ListingEditorSnapshot&) { workingSnapshots[draftID] = snapshot; }});
        SellerActiveListingEditSession session;
        session.draftID = Uuid::random();
        session.detail.snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        session.detail.snapshot.categoryID = "9355";
        TradingReturnPolicySnapshot returns;
        // The listing starts with returns refused, so the first click in the test turns them on
        // and makes a change against the loaded listing.
        returns.returnsAccepted = false;
        session.detail.legacyReturnPolicy = returns;
        section->open(session, session.detail.snapshot, "EBAY_US");
    }

    std::unique_ptr<QuickScene> load()
    {
        // The scene gets raw pointers to objects the fixture owns. The test holds the scene in a
        // local variable, so it is gone before the section and the editor model are.
        return QuickScene::fromSource(
            hostSource, {.initialProperties = {{"section", QVariant::fromValue<QObject*>(section.get())},
                                               {"editorModel", QVariant::fromValue<QObject*>(&editorModel)}},
                         .windowSize = QSize(760, 560)});
    }
    /// How many of the named fields are shown.
    static int shown(QuickScene& scene, const QStringList& fields)
    {
        // Each name must exist in the scene even while its field is hidden, because the item is
        // dereferenced without a check. In Qt Quick, isVisible() is also false for an item whose
        // parent is hidden, so a closed group counts as zero.
        int count = 0;
        for (const QString& field : fields) count += scene.item(field)->isVisible() ? 1 : 0;
        return count;
    }
    const QStringList domesticFields = {"returnWindowField", "returnShippingCostPayerField", "refundOptionField",
                                        "returnDescriptionField"};
    const QStringList internationalFields = {"internationalReturnWindowField",
                                             "internationalReturnShippingCostPayerField",
                                             "internationalRefundOptionField"};
};

TEST_F(LiveListingLegacyReturnsBlockSceneTest, TheSwitchesOpenTheCategorysChoices)
{
    auto scene = load();
    EXPECT_EQ(shown(*scene, domesticFields), 0);
    EXPECT_FALSE(scene->item("internationalReturnsAcceptedCheckbox")->isVisible());
    EXPECT_FALSE(scene->saveScreenshot("LiveListingLegacyReturnsNotAccepted").empty());

    scene->click("returnsAcceptedCheckbox");
    // Visibility may follow the click only after events have run, hence the wait. It asserts
    // because the steps below use the opened fields.
    ASSERT_TRUE(scene->waitUntil([&] { return shown(*scene, domesticFields) == 2; }));
    EXPECT_TRUE(section->returnsAccepted());
    // The window field hands a picked label back; the category's value is
    // stored, and the same field shows its label.
    QObject* windowField = scene->find("returnWindowField");
    ASSERT_TRUE(windowField);
    EXPECT_EQ(windowField->property("placeholder").toString(), "Select return window");
    // The signal is raised by name, as the control would do after a pick. invokeMethod returns
    // false if no method with that name and a QString argument exists, so a renamed signal stops
    // the test here.
    ASSERT_TRUE(QMetaObject::invokeMethod(windowField, "valueEdited", Q_ARG(QString, "60 days")));
    EXPECT_EQ(section->editableReturnPolicy().returnWindow, "Days_60");
    ASSERT_TRUE(scene->waitUntil([&] { return windowField->property("text").toString() == "60 days"; }));

    scene->click("separateInternationalReturnsCheckbox");
    // The two international switches work in sequence: the first reveals the second, and the
    // second reveals the choices.
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item("internationalReturnsAcceptedCheckbox")->isVisible(); }));
    EXPECT_EQ(shown(*scene, internationalFields), 0) << "not accepted internationally yet";
    scene->click("internationalReturnsAcceptedCheckbox");
    ASSERT_TRUE(scene->waitUntil([&] { return shown(*scene, internationalFields) == 3; }));
    // Returns were refused when the listing was loaded and are accepted now, so the section holds
    // a return policy that differs from the loaded one.
    EXPECT_TRUE(section->hasPendingLegacyStructureChanges());
    scene->settle();
    EXPECT_FALSE(scene->saveScreenshot("LiveListingLegacyReturnsAccepted").empty());
}

} // namespace
} // namespace quendral
