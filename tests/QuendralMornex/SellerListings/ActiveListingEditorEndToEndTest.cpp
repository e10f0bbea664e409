// A seller edits one live business-policy listing in the Active Listing
// Editor's window, against the fake eBay's Trading service (GetItem with its
// photos on the fake picture host, ReviseFixedPriceItem) and the OpenAI model
// on loopback: a new title and store category published and the update log
// opened afterwards; blank specifics filled from two of three photos; Escape
// throwing the session and its downloaded photos away.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RecordingDesktop.h"
#include "QuendralMornex/SellerListings/ActiveListingEditorFixture.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/SpecificsFill/FillPhotoChoice.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"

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
    void click(const char* name)
    {
        QQuickItem* target = sheetItem(name);
        ASSERT_TRUE(target && target->isVisible() && target->isEnabled()) << name;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(sheetWindow(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        scene->settle();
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
    const auto reports = RunUsageReportingCoordinator::loadRunUsageReports(store().locations().runUsageReportsFileURL);
    ASSERT_EQ(reports.size(), 1U);
    scene->settle();
    EXPECT_TRUE(shows("activeListingFillResultAlertTitle"));
    saveSheetScreenshot("active-listing-editor-filled");
    click("activeListingFillResultAlertOK");
    EXPECT_TRUE(scene->waitUntil([&] { return !editor().hasFillResultAlert(); }));
    EXPECT_TRUE(trading.requests("ReviseFixedPriceItem").empty());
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
