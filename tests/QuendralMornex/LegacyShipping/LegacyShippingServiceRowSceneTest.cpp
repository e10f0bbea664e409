// The service rows in a real scene, over a draft's working copy held in
// memory: a flat-rate domestic list and an international row drawn (and
// grabbed for review), and a seller adding a domestic service, moving it,
// removing services down to the blank one and ticking "Free Shipping".

#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>

#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsModel.h"
#include "QuendralMornex/LegacyShipping/SavedDraftLegacyShippingServiceRows.h"
#include "QuendralMornex/QuickSceneTesting.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::findObject;
using testing_support::QuickScene;
using Details = TradingShippingDetailsSnapshot;

// The two lists, one per scope, share a single editorModel. Their rows start out unset and are
// handed in as initial properties by RowsScene, whose C++ side keeps the models.
const QByteArray hostSource = R"qml(
import QtQuick
import QuendralMornex

Rectangle {
    id: host
    color: AppPalette.paper
    property LegacyShippingServiceRowsModel domesticRows
    property LegacyShippingServiceRowsModel internationalRows
    property SavedDraftFieldEditorModel editorModel: SavedDraftFieldEditorModel { }

    Column {
        x: 20; y: 20
        width: 700
        spacing: 8
        LegacyShippingServiceRowsList {
            objectName: "domesticList"
            width: parent.width
            rows: host.domesticRows
            editorModel: host.editorModel
        }
        LegacyShippingServiceRowsList {
            objectName: "internationalList"
            width: parent.width
            rows: host.internationalRows
            editorModel: host.editorModel
        }
    }
}
)qml";

// The two times are the shortest and longest delivery in days, from which a row's estimate is
// written: 2 and 5 give "2 - 5 business days".
EbayShippingServiceSummary service(std::string code, std::string description, int minimum, int maximum)
{
    EbayShippingServiceSummary summary;
    summary.serviceCode = std::move(code);
    summary.description = std::move(description);
    summary.shippingTimeMin = minimum;
    summary.shippingTimeMax = maximum;
    return summary;
}

// Stands in for an open draft. A click in a row goes to that list's model, from there to the
// shared source, and through the source's callbacks into details_ and snapshot_, where a test can
// read what was stored. The callbacks hold this object's address, so it has to stay where it was
// built.
class RowsScene {
public:
    explicit RowsScene(std::optional<Details> details, const QString& draftID = QStringLiteral("DRAFT"))
    {
        // Filled before the source is built, because the source and both models read the details
        // through the callbacks.
        details_ = std::move(details);
        // Reads and writes are split in two, as the source expects: the shipping details on their
        // own, and the snapshot with its flat fields. The flag passed with the details is ignored,
        // since nothing here saves on its own.
        source = std::make_unique<SavedDraftLegacyShippingServiceRows>(
            SavedDraftLegacyShippingServiceRows::WorkingCopy{
                .snapshot = [this] { return snapshot_; },
                .legacyShippingDetails = [this] { return details_; },
                .storeLegacyShippingDetailsOnly = [this](const std::optional<Details>& stored,
                                                         bool) { details_ = stored; },
                .storeSnapshot = [this](const ListingEditorSnapshot& stored) { snapshot_ = stored; },
            },
            ListingEditorSnapshot{});
        // Both models work on the same source, so the two lists show one draft. The draft ID
        // becomes part of each row's dropdown scope.
        domestic = std::make_unique<LegacyShippingServiceRowsModel>(*source, ActiveLegacyShippingServiceScope::domestic,
                                                                    draftID);
        international = std::make_unique<LegacyShippingServiceRowsModel>(
            *source, ActiveLegacyShippingServiceScope::international, draftID);
        // The offered services are set before the scene exists, so the first drawing already has a
        // label and an estimate for the stored codes.
        domestic->setServiceOptions(
            {service("USPSGround", "USPS Ground Advantage", 2, 5), service("UPSNextDay", "UPS Next Day Air", 1, 1)});
        international->setServiceOptions(
            {service("USPSPriorityMailInternational", "USPS Priority Mail International", 6, 10)});
        // The models are passed as plain pointers and stay owned by the unique_ptr members, which
        // must therefore outlive the scene.
        scene = QuickScene::fromSource(
            hostSource, {.initialProperties = {{"domesticRows", QVariant::fromValue(domestic.get())},
                                               {"internationalRows", QVariant::fromValue(international.get())}},
                         .windowSize = QSize(740, 1100)});
        // An edit through one list changes what the other shows (the coverage, the flat fields).
        QObject::connect(domestic.get(), &QAbstractItemModel::dataChanged, international.get(),
                         &LegacyShippingServiceRowsModel::refresh);
    }

    /// The named part of a row of the list.
    QQuickItem* part(const QString& list, int row, const QString& name) const
    {
        // The search begins at the named list, as both lists contain a "serviceRows" repeater.
        QObject* repeater = findObject(scene->item(list), QStringLiteral("serviceRows"));
        QQuickItem* item = nullptr;
        // itemAt is called by name because the repeater's C++ class is not part of Qt's public
        // API. It gives null for a row that does not exist, which the next check reports.
        QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
        EXPECT_TRUE(item) << list.toStdString() << " has no row " << row;
        // Every row has parts with the same names, so the lookup is kept inside this one row's
        // item. A missing row skips the lookup and returns null.
        auto* found = item ? qobject_cast<QQuickItem*>(findObject(item, name)) : nullptr;
        EXPECT_TRUE(found) << "row " << row << " has no " << name.toStdString();
        return found;
    }
    QString textOf(const QString& list, int row, const QString& name) const
    {
        return part(list, row, name)->property("text").toString();
    }
    // Counts the rows the repeater has, not those of the model, so waiting on it means waiting for
    // the view.
    int rowCount(const QString& list) const
    {
        return findObject(scene->item(list), QStringLiteral("serviceRows"))->property("count").toInt();
    }

    // The order of these members matters. They are destroyed from the last to the first: the scene
    // goes before the models it shows, the models before the source they refer to, and the source
    // before the copy its callbacks read.
    std::optional<Details> details_;
    ListingEditorSnapshot snapshot_;
    std::unique_ptr<SavedDraftLegacyShippingServiceRows> source;
    std::unique_ptr<LegacyShippingServiceRowsModel> domestic;
    std::unique_ptr<LegacyShippingServiceRowsModel> international;
    std::unique_ptr<QuickScene> scene;
};

// One service on each side. The domestic one is complete; the international one has a cost that is
// not a number and a destination, JP, outside the Europe coverage, so that its row has something
// to complain about.
Details loadedDetails()
{
    Details details;
    details.shippingType = "Flat";
    details.shipToLocations = {"Europe"};
    details.domesticServices = {LegacyShippingWorkingDetails::blankServiceEntry(1)};
    details.domesticServices[0].serviceCode = "USPSGround";
    details.domesticServices[0].cost = "4.50";
    details.internationalServices = {LegacyShippingWorkingDetails::blankServiceEntry(1)};
    details.internationalServices[0].serviceCode = "USPSPriorityMailInternational";
    details.internationalServices[0].cost = "abc";
    details.internationalServices[0].shipToLocations = {"JP"};
    return details;
}

// Both rows come from the same row component, so the checks are mostly about what each side hides:
// free shipping belongs to the domestic row, the destinations to the international one.
TEST(LegacyShippingServiceRowSceneTest, DomesticAndInternationalRowsAreDrawnAndGrabbed)
{
    RowsScene view(loadedDetails());
    auto& scene = *view.scene;
    const QString domestic = QStringLiteral("domesticList");
    const QString international = QStringLiteral("internationalList");
    ASSERT_EQ(view.rowCount(domestic), 1);
    EXPECT_EQ(view.textOf(domestic, 0, QStringLiteral("serviceRowTitle")), QStringLiteral("Domestic Service 1"));
    EXPECT_EQ(view.textOf(domestic, 0, QStringLiteral("deliveryEstimate")), QStringLiteral("2 - 5 business days"));
    EXPECT_TRUE(view.part(domestic, 0, QStringLiteral("freeShippingCheckbox"))->isVisible());
    EXPECT_FALSE(view.part(domestic, 0, QStringLiteral("freeShippingNote"))->isVisible());
    EXPECT_FALSE(view.part(domestic, 0, QStringLiteral("destinationsField"))->isVisible());
    // A single row has no neighbour to change places with, so both move buttons are off. Remove
    // stays on even for the last row, because removing it leaves a blank one.
    EXPECT_FALSE(view.part(domestic, 0, QStringLiteral("moveUpButton"))->isEnabled());
    EXPECT_FALSE(view.part(domestic, 0, QStringLiteral("moveDownButton"))->isEnabled());
    EXPECT_TRUE(view.part(domestic, 0, QStringLiteral("removeButton"))->isEnabled());
    EXPECT_FALSE(view.part(domestic, 0, QStringLiteral("validationMessages"))->isVisible());

    ASSERT_EQ(view.rowCount(international), 1);
    EXPECT_EQ(view.textOf(international, 0, QStringLiteral("serviceRowTitle")),
              QStringLiteral("International Service 1"));
    EXPECT_FALSE(view.part(international, 0, QStringLiteral("freeShippingCheckbox"))->isVisible());
    EXPECT_TRUE(view.part(international, 0, QStringLiteral("destinationsField"))->isVisible());
    // The cost "abc" alone is enough for a message here, while the domestic row with 4.50 shows
    // none.
    EXPECT_TRUE(view.part(international, 0, QStringLiteral("validationMessages"))->isVisible());
    // Both lists have an "addServiceButton", so the search starts from the international list.
    EXPECT_EQ(scene.item(QStringLiteral("internationalList"))
                  ->findChild<QObject*>(QStringLiteral("addServiceButton"))
                  ->property("text")
                  .toString(),
              QStringLiteral("Add international service"));
    EXPECT_FALSE(scene.saveScreenshot(QStringLiteral("LegacyShippingServiceRows")).empty());
}

// One continuous session in which each step needs the rows left by the one before: one row, two,
// swapped, one, one blank, and at last free shipping on that blank row.
TEST(LegacyShippingServiceRowSceneTest, AddMoveRemoveDownToTheBlankRowAndTickFreeShipping)
{
    RowsScene view(loadedDetails());
    auto& scene = *view.scene;
    const QString domestic = QStringLiteral("domesticList");

    scene.click(scene.item(domestic)->findChild<QQuickItem*>(QStringLiteral("addServiceButton")));
    // The repeater's count tells when the new row is there; asking for row 1 earlier would find
    // nothing.
    ASSERT_TRUE(scene.waitUntil([&] { return view.rowCount(domestic) == 2; }));
    scene.settle(50ms);
    EXPECT_EQ(view.textOf(domestic, 1, QStringLiteral("serviceRowTitle")), QStringLiteral("Domestic Service 2"));
    // With a second row below it the first can now move down, so an added row changes its
    // neighbour as well.
    EXPECT_TRUE(view.part(domestic, 0, QStringLiteral("moveDownButton"))->isEnabled());

    // The first service moves down; the new blank one is now first.
    scene.click(view.part(domestic, 0, QStringLiteral("moveDownButton")));
    scene.settle(50ms);
    // The order is checked in the model and in the stored details, so a move that changed only the
    // picture would not pass.
    EXPECT_EQ(view.domestic->row(1).serviceLabel, "USPS Ground Advantage");
    EXPECT_EQ(view.domestic->row(0).serviceLabel, "");
    EXPECT_EQ(view.details_->domesticServices[1].serviceCode, "USPSGround");

    // Row 1 now holds USPSGround, so what remains is the blank row that was added.
    scene.click(view.part(domestic, 1, QStringLiteral("removeButton")));
    ASSERT_TRUE(scene.waitUntil([&] { return view.rowCount(domestic) == 1; }));
    scene.settle(50ms);
    scene.click(view.part(domestic, 0, QStringLiteral("removeButton")));
    // Removing the last row puts a blank one in its place and the count stays at 1, so there is no
    // change of count to wait for; the scene is given time to settle instead.
    scene.settle(50ms);
    ASSERT_EQ(view.rowCount(domestic), 1) << "a blank row remains";
    EXPECT_EQ(view.textOf(domestic, 0, QStringLiteral("serviceRowTitle")), QStringLiteral("Domestic Service 1"));
    EXPECT_FALSE(view.part(domestic, 0, QStringLiteral("moveUpButton"))->isEnabled());
    EXPECT_FALSE(view.part(domestic, 0, QStringLiteral("moveDownButton"))->isEnabled());

    // Ticking free shipping on a row without a service still sets its cost to 0 and locks the cost
    // field, so the seller cannot type a price that contradicts the tick.
    scene.click(view.part(domestic, 0, QStringLiteral("freeShippingCheckbox")));
    ASSERT_TRUE(
        scene.waitUntil([&] { return view.part(domestic, 0, QStringLiteral("freeShippingNote"))->isVisible(); }));
    EXPECT_TRUE(view.domestic->row(0).freeShipping);
    EXPECT_EQ(view.domestic->row(0).cost, "0");
    EXPECT_TRUE(view.part(domestic, 0, QStringLiteral("costField"))->property("isLocked").toBool());
    EXPECT_EQ(view.part(domestic, 0, QStringLiteral("costField"))->property("text").toString(), QStringLiteral("0"));
    EXPECT_EQ(view.textOf(domestic, 0, QStringLiteral("freeShippingNote")),
              QStringLiteral("Free shipping fixes the shipping cost at 0.00."));
    // The first domestic service is mirrored into the snapshot's flat fields, so the tick and the
    // cost have to be found there too. at() throws when a key is missing, which fails the test as
    // well.
    const auto stored = view.snapshot_.fieldValuesByName;
    EXPECT_EQ(stored.at("__ebay_legacy_free_shipping"), "true");
    EXPECT_EQ(stored.at("__ebay_legacy_shipping_cost"), "0");
    EXPECT_FALSE(scene.saveScreenshot(QStringLiteral("LegacyShippingServiceRowFreeShipping")).empty());
}

// Rows repeat the same field name, so what tells their dropdowns apart is the scope, made of draft
// ID, side and row index, such as "DRAFT|domestic-0". Only the clicked row may open, and only its
// service may change.
TEST(LegacyShippingServiceRowSceneTest, EachRowsServicePickerOpensOnItsOwnAndTakesTheServicePicked)
{
    // A random draft ID gives this scene dropdown scopes that no other test uses, so nothing
    // remembered under the fixed "DRAFT" can turn up in it.
    RowsScene view(loadedDetails(), QString::fromStdString(Uuid::random().uuidString()));
    auto& scene = *view.scene;
    const QString domestic = QStringLiteral("domesticList");
    scene.click(scene.item(domestic)->findChild<QQuickItem*>(QStringLiteral("addServiceButton")));
    ASSERT_TRUE(scene.waitUntil([&] { return view.rowCount(domestic) == 2; }));
    scene.settle(50ms);

    // The second row's picker opens; the first row's, of the same field name, stays shut.
    scene.click(view.part(domestic, 1, QStringLiteral("dropdownChevron")));
    ASSERT_TRUE(
        scene.waitForProperty(view.part(domestic, 1, QStringLiteral("savedDraftDropdown")), "isExpanded", true));
    EXPECT_FALSE(view.part(domestic, 0, QStringLiteral("savedDraftDropdown"))->property("isExpanded").toBool());
    // The new row has no service and its search starts out empty, so the text typed below is the
    // whole search.
    EXPECT_TRUE(view.part(domestic, 1, QStringLiteral("dropdownSearchField"))->property("text").toString().isEmpty());

    // The label is looked up among those the model offers instead of being spelled out, so the
    // typed text is exactly an offered one.
    const QStringList labels = view.domestic->serviceLabels();
    const auto nextDay = std::find_if(labels.begin(), labels.end(),
                                      [](const QString& label) { return label.contains(QStringLiteral("Next Day")); });
    // Must stop the test here, because nextDay is dereferenced below and end() points to no label.
    ASSERT_NE(nextDay, labels.end());
    // typeText() sends its keys to the item that has the focus, so the search field is given it
    // first.
    view.part(domestic, 1, QStringLiteral("dropdownSearchField"))->forceActiveFocus();
    scene.typeText(*nextDay);
    scene.pressKey(Qt::Key_Return);
    // The size is tested first, so that index 1 is read only when a second service is stored.
    ASSERT_TRUE(scene.waitUntil([&] {
        return view.details_->domesticServices.size() == 2 &&
               view.details_->domesticServices[1].serviceCode == "UPSNextDay";
    }));
    // The pick in the second row leaves the first row's stored service as it was.
    EXPECT_EQ(view.details_->domesticServices[0].serviceCode, "USPSGround");
}

} // namespace
} // namespace quendral
