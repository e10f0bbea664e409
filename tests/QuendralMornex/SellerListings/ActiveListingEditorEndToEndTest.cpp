// A seller edits one live business-policy listing in the Active Listing
// Editor's window, against the fake eBay's Trading service (GetItem with its
// photos on the fake picture host, ReviseFixedPriceItem) and the OpenAI model
// on loopback: a new title and store category published and the update log
// opened afterwards; blank specifics filled from two of three photos; a
// legacy listing's added shipping service and new return window published
// with the shipping and return elements it does not edit sent back as eBay
// gave them; Escape throwing the session and its downloaded photos away.

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/LegacyShipping/LiveListingLegacyShippingSection.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RecordingDesktop.h"
#include "QuendralMornex/SellerListings/ActiveListingEditBody.h"
#include "QuendralMornex/SellerListings/ActiveListingEditorFixture.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/TradingXmlElement.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using testing_support::QuickScene;

struct ActiveListingEditorEndToEndTest : ::testing::Test, test_support::ActiveListingEditorFixture {
    std::shared_ptr<testing_support::RecordingDesktop> desktop = std::make_shared<testing_support::RecordingDesktop>();
    std::unique_ptr<QuickScene> scene;

    ActiveListingEditorEndToEndTest() { PlatformWorkspace::configure(desktop); }
    ~ActiveListingEditorEndToEndTest() override
    {
        scene.reset();
        PlatformWorkspace::configure(nullptr);
    }

    void SetUp() override
    {
        QuickScene::Options options;
        options.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}};
        options.windowSize = {1280, 860};
        scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    id: host
    property ContentView contentView
    SheetRouterLayer { anchors.fill: parent; router: host.contentView.sheets; contentView: host.contentView }
}
)qml",
                                       options);
        ASSERT_TRUE(scene);
    }

    QQuickWindow* sheetWindow() const
    {
        QObject* slot = scene->find(QStringLiteral("sellerActiveListingEditSheetSlot"));
        return slot ? qobject_cast<QQuickWindow*>(slot->property("item").value<QObject*>()) : nullptr;
    }
    QQuickItem* sheetItem(const char* name) const
    {
        QQuickWindow* window = sheetWindow();
        return window ? qobject_cast<QQuickItem*>(
                            testing_support::findObject(window->contentItem(), QString::fromLatin1(name)))
                      : nullptr;
    }
    bool shows(const char* name) const
    {
        QQuickItem* item = sheetItem(name);
        return item && item->isVisible();
    }
    void click(const char* name) { click(sheetItem(name), name); }
    void click(QQuickItem* item, const char* name)
    {
        ASSERT_TRUE(item && item->isVisible() && item->isEnabled())
            << name << (item ? " is hidden or disabled" : " is missing");
        // The scroll runs the event loop, which can unmake what it scrolled past.
        const QPointer<QQuickItem> target = item;
        reveal(target);
        ASSERT_TRUE(target) << name << " went with the scroll";
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(sheetWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        scene->settle();
    }
    /// Scrolls the editor's body so that an item inside it stands in the middle of the window.
    void reveal(QQuickItem* target)
    {
        QQuickItem* column = sheetItem("activeListingEditColumn");
        QQuickItem* scroller = sheetItem("activeListingEditScroll");
        auto* flickable = scroller ? scroller->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!column || !flickable || !column->isAncestorOf(target)) return;
        const qreal top = target->mapToItem(column, QPointF(0, 0)).y();
        const qreal most = std::max(0.0, flickable->property("contentHeight").toReal() - flickable->height());
        flickable->setProperty("contentY", std::clamp(top + target->height() / 2 - flickable->height() / 2, 0.0, most));
        scene->settle();
    }
    static QQuickItem* inside(QQuickItem* parent, const char* name)
    {
        return parent ? qobject_cast<QQuickItem*>(testing_support::findObject(parent, QString::fromLatin1(name)))
                      : nullptr;
    }
    void type(const QString& text)
    {
        for (const QChar character : text) {
            QTest::sendKeyEvent(QTest::Press, sheetWindow(), Qt::Key_unknown, QString(character), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, sheetWindow(), Qt::Key_unknown, QString(character), Qt::NoModifier);
        }
        scene->settle();
    }
    /// Opens the dropdown of the field `field` finds, searches for `label`
    /// and takes it with Return. The field is found again after each wait: a
    /// pick can make the editor's rows anew.
    void pick(const std::function<QQuickItem*()>& field, const QString& label)
    {
        const auto dropdown = [&] { return inside(field(), "savedDraftDropdown"); };
        ASSERT_TRUE(dropdown());
        click(inside(field(), "dropdownChevron"), "dropdownChevron");
        ASSERT_TRUE(scene->waitUntil([&] { return dropdown() && dropdown()->property("isExpanded").toBool(); }))
            << label.toStdString();
        sheetWindow()->requestActivate();
        QQuickItem* search = inside(field(), "dropdownSearchField");
        ASSERT_TRUE(search);
        search->forceActiveFocus();
        QTest::keyClick(sheetWindow(), Qt::Key_A, Qt::ControlModifier);
        type(label);
        QTest::keyClick(sheetWindow(), Qt::Key_Return);
        scene->settle();
        ASSERT_TRUE(scene->waitUntil([&] { return dropdown() && !dropdown()->property("isExpanded").toBool(); }))
            << label.toStdString();
    }
    /// "Edit" in the listing's row: the sheet opens and loads the listing.
    void openSheet()
    {
        view->sellerListingsWorkspace()->editListing(QString::fromStdString(listingID));
        ASSERT_TRUE(scene->waitUntil([&] { return sheetWindow() && sheetWindow()->isVisible(); }));
        ASSERT_TRUE(scene->waitUntil([&] { return editor().hasSession(); }, std::chrono::seconds(10)))
            << operations().sellerActiveListingEditFailureMessage.value_or("");
        scene->settle();
    }
    void saveSheetScreenshot(const char* name) const
    {
        if (QQuickWindow* window = sheetWindow()) {
            const fs::path folder = testing_support::screenshotFolder();
            fs::create_directories(folder);
            window->grabWindow().save(QString::fromStdString((folder / (std::string(name) + ".png")).string()));
        }
    }
};

TEST_F(ActiveListingEditorEndToEndTest, ANewTitleAndStoreCategoryArePublishedAndTheUpdateLogOpens)
{
    openSheet();
    EXPECT_EQ(sheetItem("activeListingEditItemID")->property("text").toString(),
              QStringLiteral("eBay Item ID: ") + QString::fromStdString(listingID));
    EXPECT_FALSE(sheetItem("activeListingEditPublishButton")->isEnabled()) << "nothing to publish yet";
    EXPECT_FALSE(shows("activeListingEditOpenLogButton"));
    saveSheetScreenshot("active-listing-editor-loaded");

    edit([](ListingEditorSnapshot& s) {
        s.title = "1989 Upper Deck Ken Griffey Jr. Rookie PSA 10 Gem Mint";
        s.fieldValuesByName[std::string(EbayDraftPublishFieldKey::storeCategoryID)] = "Rookie Cards";
    });
    scene->settle();
    EXPECT_EQ(sheetItem("activeListingEditStateBadge")->property("text").toString(), QStringLiteral("Ready to Update"));
    click("activeListingEditPublishButton");

    // Published: the editor closes and the lock says so, with the update log.
    ASSERT_TRUE(
        scene->waitUntil([&] { return !operations().sellerActiveListingEditSheetContext; }, std::chrono::seconds(15)));
    EXPECT_FALSE(session()) << "closing ended the session";
    const auto revisions = trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(revisions.size(), 1U);
    const auto sent = [&](const char* path) { return FakeEbayTrading::requestElementTexts(revisions[0], path); };
    EXPECT_EQ(sent("Item/Title"), std::vector<std::string>{"1989 Upper Deck Ken Griffey Jr. Rookie PSA 10 Gem Mint"});
    EXPECT_EQ(sent("Storefront/StoreCategoryID"), std::vector<std::string>{storeCategoryID});
    const auto updates = locks(AppOperationKind::updateSellerActiveListing);
    ASSERT_EQ(updates.size(), 1U);
    EXPECT_EQ(updates[0].status, AppOperationStatus::succeeded());
    EXPECT_EQ(updates[0].title, "Updating Live eBay Listing");
    EXPECT_EQ(updates[0].detail, "Updated 1989 Upper Deck Ken Griffey Jr. Rookie PSA 10 Gem Mint on eBay.");
    const auto logFiles = logs("ebay-active-listing-update-");
    ASSERT_EQ(logFiles.size(), 1U);
    EXPECT_EQ(updates[0].logPath, logFiles[0].string());
    EXPECT_FALSE(store().lastErrorMessage());

    // Opened again, the header offers the listing's latest update log.
    openSheet();
    ASSERT_TRUE(scene->waitUntil([&] { return shows("activeListingEditOpenLogButton"); }));
    click("activeListingEditOpenLogButton");
    ASSERT_EQ(desktop->opened.size(), 1U);
    EXPECT_EQ(desktop->opened[0].filePath(), fs::canonical(logFiles[0]));
}

TEST_F(ActiveListingEditorEndToEndTest, BlankSpecificsAreFilledFromTwoOfThreePhotos)
{
    pictureURLs.push_back(listingPhoto("Back"));
    trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", getItemContent()));
    openSheet();
    ASSERT_EQ(session()->detail.images.size(), 3U);
    edit([](ListingEditorSnapshot& s) {
        s.fieldValuesByName["Sport"] = "";
        s.fieldValuesByName["Player/Athlete"] = " ";
    });

    click("activeListingEditFillButton");
    FillPhotoChoice& choice = *view->sellerActiveListingFillPhotoChoice();
    ASSERT_TRUE(scene->waitUntil([&] { return shows("activeListingEditPhotoChoiceCard") && choice.isPresented(); }));
    EXPECT_EQ(choice.selectedCount(), 3);
    saveSheetScreenshot("active-listing-editor-photo-choice");
    choice.toggle(1);
    choice.confirm();
    EXPECT_FALSE(choice.isPresented()) << "the fill closes the choice";
    EXPECT_TRUE(editor().isFilling());

    ASSERT_TRUE(scene->waitUntil(
        [&] { return editor().hasFillResultAlert() && finished(AppOperationKind::fillSellerActiveListingSpecifics); },
        std::chrono::seconds(15)))
        << operations().sellerActiveListingEditFailureMessage.value_or("");
    // The two ticked photos went to the model, in the listing's order.
    const auto chats = ebay.requests("/v1/chat/completions");
    ASSERT_EQ(chats.size(), 1U);
    std::size_t images = 0;
    for (std::size_t at = chats[0].body.find("data:image"); at != std::string::npos;
         at = chats[0].body.find("data:image", at + 1)) {
        ++images;
    }
    EXPECT_EQ(images, 2U);
    // The fields it filled are the working copy's and marked as just filled.
    EXPECT_EQ(working().fieldValuesByName.at("Sport"), "Baseball");
    EXPECT_EQ(working().fieldValuesByName.at("Player/Athlete"), "Ken Griffey Jr.");
    EXPECT_EQ(operations().sellerActiveListingRecentlyFilledFieldKeys,
              (std::set<std::string>{normalizedListingFieldKey("Sport"), normalizedListingFieldKey("Player/Athlete")}));
    EXPECT_EQ(editor().fillResultAlertTitle(), QStringLiteral("Specifics Filled"));
    EXPECT_EQ(editor().fillResultAlertMessage(),
              QStringLiteral("Filled 2 blank item specifics from the listing photos."));
    const auto fills = locks(AppOperationKind::fillSellerActiveListingSpecifics);
    ASSERT_EQ(fills.size(), 1U);
    EXPECT_EQ(fills[0].status, AppOperationStatus::succeeded());
    EXPECT_EQ(fills[0].detail, "Filled 2 blank item specifics for 1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10.");
    EXPECT_TRUE(fills[0].logPath.has_value());
    // The usage report is stored.
    const auto reports = RunUsageReportingCoordinator::loadRunUsageReports(store().locations().runUsageReportsFilePath);
    ASSERT_EQ(reports.size(), 1U);
    scene->settle();
    EXPECT_TRUE(shows("activeListingFillResultAlertTitle"));
    saveSheetScreenshot("active-listing-editor-filled");
    click("activeListingFillResultAlertOK");
    EXPECT_TRUE(scene->waitUntil([&] { return !editor().hasFillResultAlert(); }));
    EXPECT_TRUE(trading.requests("ReviseFixedPriceItem").empty());
}

TEST_F(ActiveListingEditorEndToEndTest, ALegacyListingGetsAServiceAndAReturnWindowAndKeepsWhatTheEditorDoesNotEdit)
{
    useLegacySeller();
    openSheet();
    ASSERT_EQ(session()->detail.snapshot.publishStructureMode, EbayDraftPublishStructureMode::legacyTrading);
    // The card is made once the editor's first layout has placed it: a few frames on a loaded machine.
    ASSERT_TRUE(scene->waitUntil([&] { return shows("activeListingLegacyShippingCard"); }));
    EXPECT_FALSE(shows("activeListingShippingCard"));
    // The card loads eBay's shipping services and the category's return rules for its choices.
    LiveListingLegacyShippingSection& shipping = *view->activeListingEditBody()->legacyShippingSection();
    ASSERT_TRUE(scene->waitUntil(
        [&] {
            return shipping.serviceOptions(LiveListingLegacyShippingSection::Scope::domestic).size() == 2 &&
                   shipping.returnPolicyRules().has_value();
        },
        std::chrono::seconds(10)));
    scene->settle();

    // A second domestic service: "Add domestic service", then its service and cost.
    const auto card = [&] { return sheetItem("activeListingLegacyShippingCard"); };
    const auto domestic = [&] { return inside(card(), "domesticServices"); };
    ASSERT_TRUE(domestic());
    click(inside(domestic(), "addServiceButton"), "addServiceButton");
    ASSERT_EQ(shipping.domesticServiceCount(), 2);
    // The second service's row, found again at each look.
    const auto added = [&]() -> QQuickItem* {
        QQuickItem* services = domestic();
        for (QQuickItem* row : services ? services->childItems() : QList<QQuickItem*>()) {
            if (row->property("rowIndex").toInt() == 1 && inside(row, "serviceField")) return row;
        }
        return nullptr;
    };
    ASSERT_TRUE(added());
    const QStringList labels = shipping.domesticServiceLabels();
    const auto priority = std::find_if(labels.begin(), labels.end(),
                                       [](const QString& label) { return label.contains(QStringLiteral("Priority")); });
    ASSERT_NE(priority, labels.end()) << labels.join(QStringLiteral(", ")).toStdString();
    pick([&] { return inside(added(), "serviceField"); }, *priority);
    EXPECT_EQ(shipping.serviceText(LiveListingLegacyShippingSection::Scope::domestic, 1,
                                   LiveListingLegacyShippingSection::ServiceTextField::serviceCode),
              "USPSPriority");
    QQuickItem* cost = inside(added(), "costField");
    ASSERT_TRUE(cost && cost->isVisible());
    click(inside(cost, "fieldText"), "fieldText");
    type(QStringLiteral("12.75"));

    // The return window: 60 days in place of 30.
    const auto window = [&] { return inside(card(), "returnWindowField"); };
    const QStringList windows =
        shipping
            .returnFieldPresentation(LiveListingLegacyShippingSection::ReturnField::ReturnWindow, shipping.revision())
            .value(QStringLiteral("choices"))
            .toStringList();
    const auto sixty = std::find_if(windows.begin(), windows.end(),
                                    [](const QString& label) { return label.contains(QStringLiteral("60")); });
    ASSERT_NE(sixty, windows.end()) << windows.join(QStringLiteral(", ")).toStdString();
    pick(window, *sixty);
    ASSERT_TRUE(shipping.workingReturnPolicy());
    EXPECT_EQ(shipping.workingReturnPolicy()->returnWindow, "Days_60");

    ASSERT_TRUE(scene->waitUntil([&] {
        return sheetItem("activeListingEditStateBadge")->property("text").toString() ==
               QStringLiteral("Ready to Update");
    })) << shipping.editIssues().join(QStringLiteral(" | ")).toStdString();
    saveSheetScreenshot("active-listing-editor-legacy");
    click("activeListingEditPublishButton");

    ASSERT_TRUE(
        scene->waitUntil([&] { return !operations().sellerActiveListingEditSheetContext; }, std::chrono::seconds(15)))
        << operations().sellerActiveListingEditFailureMessage.value_or("");
    const auto updates = locks(AppOperationKind::updateSellerActiveListing);
    ASSERT_EQ(updates.size(), 1U);
    EXPECT_EQ(updates[0].status, AppOperationStatus::succeeded());
    EXPECT_EQ(updates[0].detail, "Updated 1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10 on eBay.");
    const auto revisions = trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(revisions.size(), 1U);
    using Element = TradingXmlElement;
    const auto sentDetails = TradingXmlElement::inRequest(revisions[0], "Item/ShippingDetails");
    const auto sentReturns = TradingXmlElement::inRequest(revisions[0], "Item/ReturnPolicy");
    ASSERT_EQ(sentDetails.size(), 1U);
    ASSERT_EQ(sentReturns.size(), 1U);
    const Element loadedDetails = TradingXmlElement::in(legacyShippingDetails, "ShippingDetails").at(0);
    const Element loadedReturns = TradingXmlElement::in(legacyReturnPolicy, "ReturnPolicy").at(0);
    const auto loaded = [](const Element& element, const char* name) { return element.childrenNamed(name).at(0); };

    // Shipping: what the editor writes first, then every element it does not edit, as eBay gave it.
    EXPECT_EQ(sentDetails[0].childNames(),
              (std::vector<std::string>{"ShippingType", "ShippingServiceOptions", "ShippingServiceOptions",
                                        "ApplyShippingDiscount", "CODCost", "SalesTax", "ThirdPartyCheckout",
                                        "ShippingDiscountProfileID", "InternationalShippingDiscountProfileID"}));
    for (const char* kept : {"ApplyShippingDiscount", "CODCost", "SalesTax", "ThirdPartyCheckout",
                             "ShippingDiscountProfileID", "InternationalShippingDiscountProfileID"}) {
        EXPECT_EQ(sentDetails[0].childrenNamed(kept), std::vector<Element>{loaded(loadedDetails, kept)}) << kept;
    }
    EXPECT_EQ(sentDetails[0].childrenNamed("ShippingType").at(0).text, "Flat");
    const auto services = sentDetails[0].childrenNamed("ShippingServiceOptions");
    // The listing's own service keeps its expedited flag; the delivery days eBay works out are not sent back.
    const Element loadedService = loaded(loadedDetails, "ShippingServiceOptions");
    EXPECT_EQ(loaded(services[0], "ShippingService").text, "USPSGroundAdvantage");
    EXPECT_EQ(loaded(services[0], "ShippingServiceCost"), loaded(loadedService, "ShippingServiceCost"));
    EXPECT_EQ(loaded(services[0], "ShippingServicePriority").text, "1");
    EXPECT_EQ(services[0].childrenNamed("ExpeditedService"),
              std::vector<Element>{loaded(loadedService, "ExpeditedService")});
    EXPECT_TRUE(services[0].childrenNamed("ShippingTimeMin").empty());
    // The added one, second, at its cost.
    EXPECT_EQ(loaded(services[1], "ShippingServicePriority").text, "2");
    EXPECT_EQ(loaded(services[1], "ShippingService").text, "USPSPriority");
    EXPECT_EQ(loaded(services[1], "ShippingServiceCost"),
              (Element{.name = "ShippingServiceCost", .attributes = {{"currencyID", "USD"}}, .text = "12.75"}));
    EXPECT_TRUE(services[1].childrenNamed("ExpeditedService").empty());

    // Returns: the new window, the terms that did not change, and the elements the editor does not edit.
    EXPECT_EQ(loaded(sentReturns[0], "ReturnsAcceptedOption").text, "ReturnsAccepted");
    EXPECT_EQ(loaded(sentReturns[0], "ReturnsWithinOption").text, "Days_60");
    EXPECT_EQ(sentReturns[0].childrenNamed("ReturnsWithinOption").size(), 1U);
    EXPECT_EQ(loaded(sentReturns[0], "ShippingCostPaidByOption").text, "Buyer");
    EXPECT_EQ(loaded(sentReturns[0], "RefundOption").text, "MoneyBack");
    for (const char* kept : {"Refund", "ExtendedHolidayReturns"}) {
        EXPECT_EQ(sentReturns[0].childrenNamed(kept), std::vector<Element>{loaded(loadedReturns, kept)}) << kept;
    }
    EXPECT_EQ(sentReturns[0].childNames().back(), "ExtendedHolidayReturns");
    EXPECT_TRUE(TradingXmlElement::inRequest(revisions[0], "Item/SellerProfiles").empty());
    EXPECT_FALSE(store().lastErrorMessage());
}

// A live listing's weight typed to a fraction of an ounce in the editor's
// ounce box: the editor's status panel says it goes to eBay rounded up, and
// the revision sends whole ounces, never a fraction cut away. Before, 1 lb
// 8.4 oz went as 1 lb 8 oz with nothing said. The panel comes above the box
// as the seller types, and the box stays where it is under the typing.
TEST_F(ActiveListingEditorEndToEndTest, AFractionOfAnOunceTypedIntoALiveListingGoesRoundedUpAndIsSaidSo)
{
    useLegacySeller();
    openSheet();
    ASSERT_TRUE(scene->waitUntil([&] { return shows("activeListingLegacyShippingCard"); }));
    ActiveListingEditBody& body = *view->activeListingEditBody();
    EXPECT_EQ(body.legacyShippingFields()->weightPrimary(), QStringLiteral("1"));
    EXPECT_EQ(body.legacyShippingFields()->weightSecondary(), QStringLiteral("8"));
    ASSERT_FALSE(shows("activeListingStatusPanel")) << "a ready listing with nothing to say shows no panel";
    QQuickItem* ounces = inside(inside(sheetItem("activeListingLegacyShippingCard"), "weightSecondaryBox"),
                                "measureInput");
    ASSERT_TRUE(ounces);
    sheetWindow()->requestActivate();
    click(ounces, "measureInput");
    ASSERT_TRUE(scene->waitUntil([&] { return ounces->hasActiveFocus(); }));
    const QPointF ouncesAt = ounces->mapToScene(QPointF(0, 0));
    QTest::keyClick(sheetWindow(), Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("8.4"));
    ASSERT_TRUE(scene->waitUntil([&] { return shows("activeListingStatusPanel"); }));
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_EQ(ounces->mapToScene(QPointF(0, 0)), ouncesAt) << "the ounce box stays under the seller's typing";
    EXPECT_TRUE(ounces->hasActiveFocus());
    EXPECT_EQ(body.legacyShippingFields()->weightSecondary(), QStringLiteral("8.4"));
    const QString note = QStringLiteral(
        "Package weight goes to eBay as 1 lb 9 oz: eBay takes whole ounces, so a fraction of one is rounded up.");
    ASSERT_TRUE(scene->waitUntil([&] { return body.noteRows() == QStringList{note}; }))
        << body.noteRows().join(QStringLiteral(" | ")).toStdString();
    ASSERT_TRUE(scene->waitUntil([&] { return shows("activeListingNote_0"); }));
    EXPECT_EQ(sheetItem("activeListingNote_0")->property("text").toString(), note);
    ASSERT_TRUE(scene->waitUntil([&] {
        return sheetItem("activeListingEditStateBadge")->property("text").toString() ==
               QStringLiteral("Ready to Update");
    })) << body.issueRows().join(QStringLiteral(" | ")).toStdString();
    click("activeListingEditPublishButton");

    ASSERT_TRUE(
        scene->waitUntil([&] { return !operations().sellerActiveListingEditSheetContext; }, std::chrono::seconds(15)))
        << operations().sellerActiveListingEditFailureMessage.value_or("");
    const auto revisions = trading.requests("ReviseFixedPriceItem");
    ASSERT_EQ(revisions.size(), 1U);
    const auto sent = [&](const char* element) {
        return FakeEbayTrading::requestElementTexts(revisions[0], std::string("ShippingPackageDetails/") + element);
    };
    EXPECT_EQ(sent("WeightMajor"), std::vector<std::string>{"1"});
    EXPECT_EQ(sent("WeightMinor"), std::vector<std::string>{"9"});
    EXPECT_EQ(sent("MeasurementUnit"), std::vector<std::string>{"English"});
}

TEST_F(ActiveListingEditorEndToEndTest, OnlyTheControlsThatShowSomethingUnderThePointerTakeHover)
{
    openSheet();
    // The header's pills look the same under the pointer. Qt Quick walks down to
    // every item that takes hover once a frame while anything changes, the
    // publish button's fade among it.
    for (const char* pill : {"activeListingEditProviderMenu", "activeListingEditPublishButton",
                             "activeListingEditFillButton", "activeListingEditCancelButton"}) {
        QQuickItem* item = sheetItem(pill);
        ASSERT_TRUE(item) << pill;
        EXPECT_FALSE(item->acceptHoverEvents()) << pill;
    }

    // A field's Clear button shows its tooltip to a pointer resting on it.
    const std::function<QQuickItem*(QQuickItem*)> firstClear = [&](QQuickItem* item) -> QQuickItem* {
        if (item->isVisible() && item->objectName() == QStringLiteral("fieldClearButton")) return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = firstClear(child)) return found;
        }
        return nullptr;
    };
    QQuickItem* clear = firstClear(sheetWindow()->contentItem());
    ASSERT_TRUE(clear);
    QQuickItem* scroller = sheetItem("activeListingEditScroll");
    ASSERT_TRUE(scroller);
    // The parts made as the body scrolls may move it: scrolled to until it stays in view.
    ASSERT_TRUE(scene->waitUntil([&] {
        reveal(clear);
        const QRectF shown = scroller->mapRectToScene(QRectF(0, 0, scroller->width(), scroller->height()));
        return shown.contains(clear->mapRectToScene(QRectF(0, 0, clear->width(), clear->height())));
    }));
    sheetWindow()->requestActivate();
    QTest::mouseMove(sheetWindow(), clear->mapToScene(QPointF(clear->width() / 2, clear->height() / 2)).toPoint());
    EXPECT_TRUE(scene->waitUntil([&] { return clear->property("hovered").toBool(); }));
}

TEST_F(ActiveListingEditorEndToEndTest, EscapeThrowsAwayOnlyTheSessionAndItsOwnPhotos)
{
    openSheet();
    const SellerActiveListingEditSession opened = *session();
    const fs::path photos = *opened.detail.imageDirectoryURL.filePath();
    const fs::path otherSession = photos.parent_path() / "earlier-session";
    fs::create_directories(otherSession);
    files::writeAtomically(otherSession / "photo-1.jpg", std::string("JPEG"));
    edit([](ListingEditorSnapshot& s) { s.title = "Not Kept"; });
    ASSERT_TRUE(fs::is_directory(photos));

    sheetWindow()->requestActivate();
    QTest::keyClick(sheetWindow(), Qt::Key_Escape);
    ASSERT_TRUE(scene->waitUntil([&] { return !operations().sellerActiveListingEditSheetContext; }));
    EXPECT_TRUE(scene->waitUntil([&] { return sheetWindow() == nullptr; }));
    EXPECT_FALSE(session());
    EXPECT_FALSE(fs::exists(photos));
    EXPECT_TRUE(fs::exists(otherSession / "photo-1.jpg"));
    EXPECT_FALSE(view->viewState().draftsState().savedDraftSnapshotEditsByID.contains(opened.draftID));
    EXPECT_TRUE(trading.requests("ReviseFixedPriceItem").empty());
}

} // namespace
} // namespace quendral
