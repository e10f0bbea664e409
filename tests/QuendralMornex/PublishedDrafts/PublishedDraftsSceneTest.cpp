// The published history drawn offscreen: screenshots of its main states, and
// a seller's pass through the real window: a search, "Oldest Publish", the
// third thumbnail, the preview opening the full-size viewer's sheet on that
// photo, and the arrow keys paging through it.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/ListDelegatesMade.h"
#include "QuendralMornex/PhotoViewer/PhotoLightboxModel.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct PublishedDraftsSceneTest : ::testing::Test, test_support::AppStoreFixture {
    void writePhoto(const std::filesystem::path& folder, const std::string& name, std::uint8_t shade, int width,
                    int height)
    {
        RgbaImage image;
        image.width = width;
        image.height = height;
        image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = shade;
            image.pixels[i + 1] = static_cast<std::uint8_t>(255 - shade);
            image.pixels[i + 2] = static_cast<std::uint8_t>((i / 4) % 251);
            image.pixels[i + 3] = 255;
        }
        std::filesystem::create_directories(folder);
        files::writeAtomically(folder / name, images::encodeJpeg(image, 0.8));
    }

    PublishedDraftRecord record(std::string title, int hoursAgo, std::optional<EbayEnvironment> environment,
                                std::vector<std::string> photos = {})
    {
        PublishedDraftRecord value;
        value.id = Uuid::random();
        value.sourceDraftID = Uuid::random();
        value.lastPublishedAt = now - std::chrono::hours(hoursAgo);
        value.editorSnapshot.title = std::move(title);
        value.editorSnapshot.listPrice = "24.99";
        value.editorSnapshot.categoryPath = "Home & Garden > Lamps";
        value.editorSnapshot.description = "<p>Solid brass, rewired.</p>";
        value.suggestedPrice = "24.99";
        if (environment) {
            PublishedDraftPublishEvent event;
            event.id = Uuid::random();
            event.publishedAt = value.lastPublishedAt;
            event.environment = *environment;
            event.listingID = "1105532" + std::to_string(hoursAgo);
            event.listingURL = Url::parse("https://www.ebay.com/itm/" + event.listingID);
            value.publishEvents.push_back(event);
        }
        for (const std::string& name : photos) value.images.emplace_back(Uuid::random(), "IMG_" + name, name, 0);
        return value;
    }

    std::unique_ptr<QuickScene> loadWorkspace(ContentView& view)
    {
        auto scene = QuickScene::load(
            QStringLiteral("PublishedDrafts/PublishedDraftsWorkspaceView.qml"),
            {.initialProperties = {{QStringLiteral("workspace"), QVariant::fromValue(view.publishedDrafts())}},
             .windowSize = {1200, 820}});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }
};

TEST_F(PublishedDraftsSceneTest, AnEmptyHistory)
{
    ContentView view(store());
    auto scene = loadWorkspace(view);
    EXPECT_TRUE(scene->item(QStringLiteral("publishedListEmptyState"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("publishedListEmptyState"))->property("title").toString(),
              QStringLiteral("No Published Listings"));
    EXPECT_EQ(scene->item(QStringLiteral("publishedDetailEmptyState"))->property("title").toString(),
              QStringLiteral("Select Listing"));
    EXPECT_FALSE(scene->item(QStringLiteral("publishedSelectVisible"))->isEnabled());
    EXPECT_FALSE(scene->item(QStringLiteral("publishedClearFilters"))->isVisible());
    scene->saveScreenshot(QStringLiteral("PublishedHistoryEmpty"));
}

// An empty history's detail holds its ribbon and empty state only: the
// record's column is made with the first record, which shows at once, from
// its top, as every record chosen after it does.
TEST_F(PublishedDraftsSceneTest, AnEmptyHistoryMakesNoRecordColumnUntilTheFirstRecordArrives)
{
    ContentView view(store());
    auto scene = loadWorkspace(view);
    EXPECT_TRUE(scene->item(QStringLiteral("publishedDetailEmptyState"))->isVisible());
    for (const char* part : {"publishedDetailDuplicate", "publishedDetailScroll", "publishedGallery",
                             "publishedSnapshotCard", "publishedDescriptionText"}) {
        EXPECT_EQ(scene->find(QString::fromLatin1(part)), nullptr) << part << " is made with nothing to show";
    }

    // A bulk publish ends while the history shows: its records arrive, the newest chosen.
    PublishedDraftRecord lamp = record("Brass desk lamp", 1, EbayEnvironment::production);
    PublishedDraftRecord stool = record("Walnut stool", 2, EbayEnvironment::production);
    for (PublishedDraftRecord* long_ : {&lamp, &stool}) {
        for (int line = 0; line < 60; ++line) long_->editorSnapshot.description += "A line of its story.\n";
    }
    store().drafts()->setPublishedDrafts({lamp, stool});
    const auto shownTitle = [&] {
        QObject* title = scene->find(QStringLiteral("publishedDetailTitle"));
        return title ? title->property("text").toString() : QString();
    };
    ASSERT_TRUE(scene->waitUntil([&] { return shownTitle() == QStringLiteral("Brass desk lamp"); }));
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_FALSE(scene->item(QStringLiteral("publishedDetailEmptyState"))->isVisible());
    QQuickItem* scroll = scene->item(QStringLiteral("publishedDetailScroll"));
    ASSERT_TRUE(scroll);
    EXPECT_TRUE(scene->item(QStringLiteral("publishedDetailDuplicate"))->isVisible());
    for (const char* card : {"publishedSnapshotCard", "publishedDescriptionCard"}) {
        QQuickItem* item = scene->item(QString::fromLatin1(card));
        EXPECT_TRUE(item && item->isVisible() && item->width() > scroll->width() - 40) << card;
    }
    EXPECT_TRUE(scene->item(QStringLiteral("publishedDescriptionText"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("<p>Solid brass, rewired.</p>")));

    // Read down, then the stool: it opens at its top.
    auto* flickable = scroll->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(flickable);
    ASSERT_GT(flickable->property("contentHeight").toReal(), flickable->height() + 200);
    flickable->setProperty("contentY", 200);
    scene->click(QStringLiteral("publishedCard_1"));
    ASSERT_TRUE(scene->waitUntil([&] { return shownTitle() == QStringLiteral("Walnut stool"); }));
    ASSERT_TRUE(scene->waitUntil([&] { return flickable->property("contentY").toReal() == 0; }))
        << "the stool opens where the lamp was left";

    // The history emptied and a record back: the empty state, then the record from its top.
    flickable->setProperty("contentY", 200);
    store().drafts()->setPublishedDrafts({});
    ASSERT_TRUE(
        scene->waitUntil([&] { return scene->item(QStringLiteral("publishedDetailEmptyState"))->isVisible(); }));
    EXPECT_FALSE(scroll->isVisible());
    store().drafts()->setPublishedDrafts({stool});
    ASSERT_TRUE(scene->waitUntil([&] { return scroll->isVisible(); }));
    ASSERT_TRUE(scene->waitUntil([&] { return flickable->property("contentY").toReal() == 0; }));
    EXPECT_EQ(shownTitle(), QStringLiteral("Walnut stool"));
}

// A description of one long paragraph, as a seller writes one, wraps inside
// its card on the history's first show in the real window: laid out at the
// card's width, never at the width of all of it on one line.
TEST_F(PublishedDraftsSceneTest, ALongParagraphOfDescriptionWrapsInsideItsCardOnTheFirstShow)
{
    LoopbackHttpServer updateSite;
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    adoptStore(app.store());
    PublishedDraftRecord lamp = record("Brass desk lamp", 1, EbayEnvironment::production);
    lamp.editorSnapshot.description.clear();
    for (int sentence = 0; sentence < 40; ++sentence)
        lamp.editorSnapshot.description += "Solid brass, rewired with a new cord and switch. ";
    store().drafts()->setPublishedDrafts({lamp});
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1180, 820}});
    scene->click(QStringLiteral("sidebarItem_publishedHistory"));
    ASSERT_TRUE(scene->waitUntil([&] {
        QQuickItem* text = scene->item(QStringLiteral("publishedDescriptionText"));
        return text && text->isVisible() && !text->property("text").toString().isEmpty();
    }));
    scene->settle(std::chrono::milliseconds(200));

    QQuickItem* card = scene->item(QStringLiteral("publishedDescriptionCard"));
    QQuickItem* text = scene->item(QStringLiteral("publishedDescriptionText"));
    ASSERT_TRUE(card && text);
    const QRectF inCard = text->mapRectToItem(card, QRectF(0, 0, text->width(), text->height()));
    EXPECT_GT(inCard.left(), 0);
    EXPECT_LT(inCard.right(), card->width()) << "the description runs " << text->width() << " wide past its card";
    EXPECT_GT(text->property("lineCount").toInt(), 5) << "the paragraph wraps";

    adoptStore(nullptr);
}

// The history's first show in the real window makes the cards it shows, not
// the records it lists: of sixty listed, a card for each on screen and at most
// one beyond; and nothing it does not show, such as its empty states and the
// items of its menus, which a menu makes when it first opens.
TEST_F(PublishedDraftsSceneTest, AFirstShowMakesOnlyTheCardsOnScreen)
{
    LoopbackHttpServer updateSite;
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    adoptStore(app.store());
    std::vector<PublishedDraftRecord> records;
    for (int hour = 1; hour <= 60; ++hour)
        records.push_back(record("Brass lamp no. " + std::to_string(hour), hour, EbayEnvironment::production));
    store().drafts()->setPublishedDrafts(records);
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1180, 820}});
    scene->click(QStringLiteral("sidebarItem_publishedHistory"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* card = scene->find(QStringLiteral("publishedCard_0"));
        return card && qobject_cast<QQuickItem*>(card)->isVisible();
    }));
    scene->settle(std::chrono::milliseconds(200));

    QQuickItem* list = scene->item(QStringLiteral("publishedCardList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 60);
    const auto [made, shown] = testing_support::listDelegatesMade(*list, QStringLiteral("publishedCard_"));
    EXPECT_GE(shown, 2u);
    EXPECT_LT(shown, 60u);
    EXPECT_LE(made, shown + 1) << "a card made for every card shown, and at most one beyond";
    // Nor the empty states of a history that opens on its cards and a record, nor the items of menus not opened.
    for (const char* hidden : {"publishedListEmptyState", "publishedDetailEmptyState", "publishedEnvironmentOption_0",
                               "publishedDateOption_0", "publishedSortOption_0"})
        EXPECT_EQ(scene->find(QString::fromLatin1(hidden)), nullptr) << hidden << " is made on the first show";

    // A menu opened makes its items, in the order of its options.
    const QStringList dateOptions = app.contentView()->publishedDrafts()->dateOptions();
    ASSERT_GE(dateOptions.size(), 2);
    scene->click(QStringLiteral("publishedDateMenu"));
    const auto option = [&](qsizetype index) {
        return qobject_cast<QQuickItem*>(scene->find(QStringLiteral("publishedDateOption_%1").arg(index)));
    };
    ASSERT_TRUE(scene->waitUntil([&] { return option(dateOptions.size() - 1) && option(0)->isVisible(); }));
    // The menu places its items on a frame of its own, which a busy machine draws late.
    ASSERT_TRUE(testing_support::waitUntilStill(option(dateOptions.size() - 1))) << "the menu is laid out";
    for (qsizetype index = 0; index < dateOptions.size(); ++index) {
        ASSERT_TRUE(option(index)) << index;
        EXPECT_EQ(option(index)->property("text").toString(), dateOptions[index]);
        if (index > 0) {
            EXPECT_GT(option(index)->mapToScene({0, 0}).y(), option(index - 1)->mapToScene({0, 0}).y());
        }
    }
    adoptStore(nullptr);
}

TEST_F(PublishedDraftsSceneTest, ARecordWithPhotosAndARecordWithoutEvents)
{
    ContentView view(store());
    const auto folder = store().backings().publishedDraftImagesFolder;
    writePhoto(folder, "lamp-1.jpg", 40, 400, 300);
    writePhoto(folder, "lamp-2.jpg", 120, 300, 400);
    writePhoto(folder, "lamp-3.jpg", 220, 400, 200);
    PublishedDraftRecord lamp = record("Brass desk lamp", 1, EbayEnvironment::production,
                                       {"lamp-1.jpg", "lamp-2.jpg", "lamp-3.jpg"});
    lamp.editorSnapshot.fieldValuesByName = {{"Brand", "Acme"}, {"__ebay_package_weight_value", "2"}};
    PublishedDraftRecord shade = record("Green glass shade", 2, std::nullopt);
    store().drafts()->setPublishedDrafts({lamp, shade});
    auto scene = loadWorkspace(view);

    EXPECT_TRUE(scene->item(QStringLiteral("publishedCardList"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("publishedDetailTitle"))->property("text").toString(),
              QStringLiteral("Brass desk lamp"));
    EXPECT_TRUE(scene->item(QStringLiteral("publishedPhotoPreview"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("publishedItemSpecificsCard"))->isVisible());
    // The description shows markup as characters.
    EXPECT_EQ(scene->item(QStringLiteral("publishedDescriptionText"))->property("text").toString(),
              QStringLiteral("<p>Solid brass, rewired.</p>"));
    scene->saveScreenshot(QStringLiteral("PublishedHistoryWithPhotos"));

    scene->click(QStringLiteral("publishedCard_1"));
    ASSERT_TRUE(scene->waitUntil([&] {
        return scene->item(QStringLiteral("publishedDetailTitle"))->property("text").toString() ==
               QStringLiteral("Green glass shade");
    }));
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_TRUE(scene->item(QStringLiteral("publishedGalleryEmpty"))->isVisible());
    EXPECT_TRUE(scene->item(QStringLiteral("publishedListingNotice"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("publishedItemSpecificsCard"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("publishedDetailViewListing"))->isEnabled());
    EXPECT_FALSE(scene->item(QStringLiteral("publishedDetailOpenUploadLog"))->isEnabled());
    scene->saveScreenshot(QStringLiteral("PublishedHistoryWithoutEvents"));
}

TEST_F(PublishedDraftsSceneTest, SearchSortChooseAPhotoAndPageThroughTheViewerInTheRealWindow)
{
    LoopbackHttpServer updateSite;
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    adoptStore(app.store());
    const auto folder = store().backings().publishedDraftImagesFolder;
    for (const char* name : {"a1.jpg", "a2.jpg", "a3.jpg", "b1.jpg"}) writePhoto(folder, name, 90, 60, 40);
    store().drafts()->setPublishedDrafts(
        {record("Brass lamp, newer", 1, EbayEnvironment::production, {"b1.jpg"}),
         record("Brass lamp, older", 5, EbayEnvironment::production, {"a1.jpg", "a2.jpg", "a3.jpg"}),
         record("Walnut stool", 3, EbayEnvironment::production)});
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1400, 1300}});
    scene->click(QStringLiteral("sidebarItem_publishedHistory"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("publishedDraftsWorkspace"))->isVisible(); }));
    PublishedDraftsWorkspace& workspace = *app.contentView()->publishedDrafts();

    // The live listings workspace has a search field of the same name: take the published one.
    {
        auto* search = qobject_cast<QQuickItem*>(testing_support::findObject(
            scene->item(QStringLiteral("publishedSearchField")), QStringLiteral("ribbonSearchInput")));
        ASSERT_TRUE(search);
        search->forceActiveFocus();
    }
    scene->typeText(QStringLiteral("brass"));
    ASSERT_TRUE(scene->waitUntil([&] { return workspace.filteredPublishedDraftIDs().size() == 2; }));

    scene->click(QStringLiteral("publishedSortMenu"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* option = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("publishedSortOption_1")));
        return option && option->isVisible();
    }));
    // The menu places its items on a frame of its own, which a busy machine draws late.
    ASSERT_TRUE(testing_support::waitUntilStill(scene->item(QStringLiteral("publishedSortOption_1"))))
        << "the menu is laid out";
    scene->click(QStringLiteral("publishedSortOption_1"));
    ASSERT_TRUE(scene->waitUntil([&] { return workspace.sortValue() == QStringLiteral("Oldest Publish"); }));
    EXPECT_TRUE(scene->item(QStringLiteral("publishedClearFilters"))->isVisible());
    // The older lamp heads the list now; the newer one stays selected while listed.
    EXPECT_EQ(scene->item(QStringLiteral("publishedDetailTitle"))->property("text").toString(),
              QStringLiteral("Brass lamp, newer"));
    scene->click(QStringLiteral("publishedCard_0"));
    ASSERT_TRUE(scene->waitUntil([&] {
        return scene->item(QStringLiteral("publishedDetailTitle"))->property("text").toString() ==
               QStringLiteral("Brass lamp, older");
    }));

    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("publishedThumbnail_2")) != nullptr; }));
    scene->click(QStringLiteral("publishedThumbnail_2"));
    ASSERT_TRUE(
        scene->waitUntil([&] { return workspace.gallery()->previewCaption() == QStringLiteral("Photo 3 of 3"); }));
    scene->settle();
    scene->click(QStringLiteral("photoPreviewButton"));

    PhotoLightboxModel* lightbox = app.contentView()->sheets()->photoLightbox();
    ASSERT_TRUE(scene->waitUntil([&] { return lightbox->context().has_value(); }));
    EXPECT_EQ(lightbox->title(), QStringLiteral("Published Listing Photos"));
    EXPECT_EQ(lightbox->selectedIndex(), 2);
    // The viewer is a sheet window of its own, up over the main window.
    QQuickItem* content = nullptr;
    ASSERT_TRUE(scene->waitUntil([&] {
        content = scene->window()->findChild<QQuickItem*>(QStringLiteral("lightboxContent"));
        return content && content->window() && content->window() != scene->window() && content->window()->isVisible();
    }));
    QQuickWindow* viewer = content->window();
    EXPECT_EQ(viewer->title(), QStringLiteral("Published Listing Photos"));
    // Paging: the arrow keys pressed in the viewer move through the three photos from the one opened on.
    viewer->requestActivate();
    ASSERT_TRUE(
        scene->waitUntil([&] { return QGuiApplication::focusWindow() == viewer && content->hasActiveFocus(); }));
    QObject* caption = testing_support::findObject(content, QStringLiteral("lightboxCaption"));
    ASSERT_TRUE(caption);
    const struct {
        Qt::Key key;
        int index;
    } presses[] = {{Qt::Key_Left, 1}, {Qt::Key_Left, 0}, {Qt::Key_Left, 0}, {Qt::Key_Right, 1}, {Qt::Key_Right, 2}};
    for (const auto& press : presses) {
        QTest::keyClick(viewer, press.key);
        EXPECT_EQ(lightbox->selectedIndex(), press.index);
    }
    EXPECT_EQ(caption->property("text").toString(),
              lightbox->currentItemMap().value(QStringLiteral("caption")).toString())
        << "the viewer shows it";
    adoptStore(nullptr);
}

} // namespace
} // namespace quendral
