// The saved drafts workspace drawn offscreen: screenshots with no drafts and
// with a list holding a not-ready draft, and a seller's pass through the real
// window: a search that moves the selection, a click on a card, and two
// checkboxes ticked; and a deletion a full disk refuses, which leaves the
// editor and the list where they were.

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralMornex/Components/SoftBackdrop.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/SavedDrafts/SavedDraftCardListModel.h"
#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/SmallDisk.h"
#include "support/WorkspaceDraftFiles.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

/// The cards of `content` that show a row: a card set aside for reuse is
/// hidden, and one that has left the list (index -1) lingers until its
/// deletion runs.
std::vector<QQuickItem*> cardsShownIn(QQuickItem* content)
{
    std::vector<QQuickItem*> cards;
    for (QQuickItem* card : content->childItems()) {
        if (card->objectName().startsWith(QStringLiteral("savedDraftCard_")) && card->isVisible() &&
            card->property("index").toInt() >= 0) {
            cards.push_back(card);
        }
    }
    return cards;
}

struct SavedDraftsSceneTest : ::testing::Test, test_support::AppStoreFixture {
    void writePhoto(const std::string& name, std::uint8_t shade)
    {
        RgbaImage image;
        image.width = 80;
        image.height = 60;
        image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 4);
        for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
            image.pixels[i] = shade;
            image.pixels[i + 1] = static_cast<std::uint8_t>(255 - shade);
            image.pixels[i + 2] = static_cast<std::uint8_t>((i / 4) % 251);
            image.pixels[i + 3] = 255;
        }
        const auto folder = store().backings().draftImagesDirectoryPath;
        std::filesystem::create_directories(folder);
        files::writeAtomically(folder / name, images::encodeJpeg(image, 0.8));
    }

    SavedListingDraft draft(std::string title, int hoursAgo, std::vector<std::string> photos = {})
    {
        SavedListingDraft value;
        value.id = Uuid::random();
        value.createdAt = now - std::chrono::hours(hoursAgo);
        value.editorSnapshot.title = std::move(title);
        value.suggestedPrice = "24.99";
        for (const std::string& name : photos) value.images.emplace_back(Uuid::random(), "IMG_" + name, name, 0);
        return value;
    }

    std::unique_ptr<QuickScene> loadWorkspace(ContentView& view)
    {
        view.workspaceChanges()->viewAppeared();
        auto scene = QuickScene::load(
            QStringLiteral("SavedDrafts/SavedDraftsWorkspaceView.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(&view)}},
             .windowSize = {1200, 820}});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }
    /// The application over the fixture's store, its update check answered with no release.
    std::unique_ptr<QuendralMornexApp> launchApp()
    {
        updateSite = std::make_unique<LoopbackHttpServer>();
        updateSite->setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
        auto app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite->url("/updates/latest.json")));
        adoptStore(app->store());
        return app;
    }
    std::unique_ptr<LoopbackHttpServer> updateSite;
    /// The real window at a laptop's size over 400 saved drafts, on the screen it opens on: Saved Drafts not yet shown.
    std::unique_ptr<QuickScene> mainWindowOverManyDrafts(QuendralMornexApp& app)
    {
        std::vector<SavedListingDraft> many;
        for (int index = 0; index < 400; ++index)
            many.push_back(draft("Brass lamp no. " + std::to_string(index), index));
        store().drafts()->setSavedDrafts(many);
        auto scene = QuickScene::load(
            QStringLiteral("Shell/Main.qml"),
            {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1180, 820}});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }

    /// The real window at 1400 x 1300, Saved Drafts clicked in its sidebar.
    static std::unique_ptr<QuickScene> mainWindowOnSavedDrafts(QuendralMornexApp& app)
    {
        auto scene = QuickScene::load(
            QStringLiteral("Shell/Main.qml"),
            {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1400, 1300}});
        scene->click(QStringLiteral("sidebarItem_drafts"));
        return scene;
    }
    /// Runs the event loop until Saved Drafts shows; false when it never did.
    static bool savedDraftsShow(QuickScene& scene)
    {
        return scene.waitUntil([&] { return scene.item(QStringLiteral("savedDraftsWorkspace"))->isVisible(); });
    }

    static QQuickItem* child(QQuickItem* parent, const QString& name)
    {
        return qobject_cast<QQuickItem*>(testing_support::findObject(parent, name));
    }
};

TEST_F(SavedDraftsSceneTest, NoSavedDrafts)
{
    ContentView view(store());
    auto scene = loadWorkspace(view);
    EXPECT_TRUE(scene->item(QStringLiteral("savedDraftsEmptyState"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("savedDraftsEmptyState"))->property("title").toString(),
              QStringLiteral("No Saved Drafts"));
    EXPECT_FALSE(scene->item(QStringLiteral("savedDraftsCardList"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("savedDraftsSelectVisible"))->isEnabled());
    EXPECT_FALSE(scene->item(QStringLiteral("savedDraftsPublish"))->isEnabled());
    EXPECT_FALSE(scene->item(QStringLiteral("savedDraftsClearFilters"))->isVisible());
    EXPECT_GE(scene->item(QStringLiteral("savedDraftsListPane"))->width(), 300);
    EXPECT_LE(scene->item(QStringLiteral("savedDraftsListPane"))->width(), 470);
    EXPECT_GE(scene->item(QStringLiteral("savedDraftsDetailColumn"))->width(), 520);
    scene->saveScreenshot(QStringLiteral("SavedDraftsEmpty"));
}

// An empty folder's editor side holds its ribbon and empty state only: the
// editor is made with the first draft, which shows at once, editor and all.
TEST_F(SavedDraftsSceneTest, AnEmptyFolderMakesNoEditorUntilTheFirstDraftArrives)
{
    auto launched = launchApp();
    QuendralMornexApp& app = *launched;
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1400, 1000}});
    scene->click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("savedDraftsWorkspace"))->isVisible(); }));
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_TRUE(scene->item(QStringLiteral("savedDraftDetailEmptyState"))->isVisible());
    for (const char* part : {"savedDraftActionBar", "savedDraftDetailScroll", "savedDraftGallery",
                             "savedDraftReadinessCard", "savedDraftTitleCard"}) {
        EXPECT_EQ(scene->find(QString::fromLatin1(part)), nullptr) << part << " is made with nothing to show";
    }

    // A draft arrives while the screen shows (a run's rows saved, an import): it is listed, chosen and shown.
    SavedListingDraft lamp = draft("Brass desk lamp", 1);
    lamp.editorSnapshot.listPrice = "";
    store().drafts()->setSavedDrafts({lamp});
    ASSERT_TRUE(scene->waitUntil([&] {
        QObject* title = scene->find(QStringLiteral("savedDraftDisplayTitle"));
        return title && title->property("text").toString() == QStringLiteral("Brass desk lamp");
    }));
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_FALSE(scene->item(QStringLiteral("savedDraftDetailEmptyState"))->isVisible());
    for (const char* part :
         {"savedDraftActionBar", "savedDraftGallery", "savedDraftReadinessCard", "savedDraftTitleCard"}) {
        QQuickItem* item = scene->item(QString::fromLatin1(part));
        EXPECT_TRUE(item && item->isVisible() && item->width() > 0) << part;
    }
    // The cards take the pane's width, as the action bar does.
    const QQuickItem* bar = scene->item(QStringLiteral("savedDraftActionBar"));
    EXPECT_GE(scene->item(QStringLiteral("savedDraftTitleCard"))->width(), bar->width() - 40);

    // The last draft gone, the empty state is back over the editor, which is kept for the next.
    store().drafts()->setSavedDrafts({});
    ASSERT_TRUE(
        scene->waitUntil([&] { return scene->item(QStringLiteral("savedDraftDetailEmptyState"))->isVisible(); }));
    EXPECT_FALSE(scene->item(QStringLiteral("savedDraftActionBar"))->isVisible());
    adoptStore(nullptr);
}

TEST_F(SavedDraftsSceneTest, AListWithANotReadyDraft)
{
    ContentView view(store());
    writePhoto("lamp.jpg", 60);
    SavedListingDraft lamp = draft("Brass desk lamp with green glass shade", 1, {"lamp.jpg"});
    lamp.images.front().rotationDegrees = 90;
    SavedListingDraft stool = draft("", 2);
    stool.identifiedItem = "Walnut stool";
    stool.suggestedPrice = "";
    store().drafts()->setSavedDrafts({lamp, stool});
    auto scene = loadWorkspace(view);

    ASSERT_TRUE(scene->item(QStringLiteral("savedDraftsCardList"))->isVisible());
    QQuickItem* first = scene->item(QStringLiteral("savedDraftCard_0"));
    QQuickItem* second = scene->item(QStringLiteral("savedDraftCard_1"));
    EXPECT_TRUE(first->property("isSelected").toBool()) << "the first listed draft is selected";
    EXPECT_FALSE(second->property("isSelected").toBool());
    EXPECT_EQ(child(first, QStringLiteral("savedDraftCardTitle"))->property("text").toString(),
              QStringLiteral("Brass desk lamp with green glass shade"));
    EXPECT_TRUE(child(first, QStringLiteral("savedDraftCardReadiness"))
                    ->property("text")
                    .toString()
                    .startsWith(QStringLiteral("Not ready (")));
    EXPECT_EQ(child(second, QStringLiteral("savedDraftCardTitle"))->property("text").toString(),
              QStringLiteral("Walnut stool"));
    EXPECT_EQ(child(second, QStringLiteral("savedDraftCardPrice"))->property("text").toString(),
              QStringLiteral("Price: -"));
    EXPECT_TRUE(child(second, QStringLiteral("savedDraftCardPhotoPlaceholder"))->isVisible());
    EXPECT_FALSE(child(first, QStringLiteral("savedDraftCardLegacyBadge"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("savedDraftsResultsBadge"))->property("text").toString(),
              QStringLiteral("2 total"));
    scene->settle(std::chrono::milliseconds(300));
    scene->saveScreenshot(QStringLiteral("SavedDraftsNotReadyDraft"));
}

TEST_F(SavedDraftsSceneTest, OnlyACardThatShowsTheLegacyBadgeMakesIt)
{
    const auto texts = [](const QQuickItem* item) {
        QStringList found;
        for (const QQuickItem* part : item->findChildren<QQuickItem*>()) {
            if (part->inherits("QQuickText")) found << part->property("text").toString();
        }
        return found;
    };
    for (const bool shows : {true, false}) {
        SCOPED_TRACE(shows ? "a legacy draft" : "another draft");
        auto scene = QuickScene::load(
            QStringLiteral("SavedDrafts/SavedDraftCard.qml"),
            {.initialProperties = {{QStringLiteral("titleText"), QStringLiteral("Brass desk lamp")},
                                   {QStringLiteral("showsLegacyBadge"), shows}},
             .windowSize = {340, 120}});
        QQuickItem* badge = scene->item(QStringLiteral("savedDraftCardLegacyBadge"));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->isVisible(), shows);
        EXPECT_EQ(texts(badge), shows ? QStringList{QStringLiteral("Legacy draft")} : QStringList{});
        // The badge takes its place in the card's column only while it shows.
        EXPECT_EQ(badge->height() > 0, shows);
    }
}

TEST_F(SavedDraftsSceneTest, ACardHoldsNoEffectLayer)
{
    ContentView view(store());
    writePhoto("lamp.jpg", 60);
    store().drafts()->setSavedDrafts({draft("Brass desk lamp", 1, {"lamp.jpg"}), draft("Walnut stool", 2)});
    auto scene = loadWorkspace(view);
    // A search makes a card for every row it brings back: a layer and a
    // shader effect in each (a blurred drop shadow) outweighed the card.
    for (const char* name : {"savedDraftCard_0", "savedDraftCard_1"}) {
        QQuickItem* card = scene->item(QString::fromLatin1(name));
        ASSERT_TRUE(card) << name;
        const QList<QQuickItem*> parts = card->findChildren<QQuickItem*>();
        EXPECT_FALSE(std::any_of(parts.begin(), parts.end(), [](const QQuickItem* part) {
            return part->inherits("QQuickShaderEffect") || part->inherits("QQuickShaderEffectSource");
        })) << name;
    }
}

// A search hands the cards it takes out of the list to the drafts it brings
// in: each shows its new draft's selection at once, never the border of the
// draft it showed before fading out over it (ten frames drawn for each key).
TEST_F(SavedDraftsSceneTest, ACardTakenForAnotherDraftShowsItsSelectionAtOnce)
{
    ContentView view(store());
    std::vector<SavedListingDraft> values;
    for (int index = 0; index < 24; ++index) {
        values.push_back(draft((index < 12 ? "Brass lamp no. " : "Walnut stool no. ") + std::to_string(index), index));
    }
    store().drafts()->setSavedDrafts(values);
    auto scene = loadWorkspace(view);
    QQuickItem* list = scene->item(QStringLiteral("savedDraftsCardList"));
    ASSERT_TRUE(list);
    const auto shownCards = [&] { return cardsShownIn(list->property("contentItem").value<QQuickItem*>()); };
    // The first card is selected; the cards go back for reuse from the end of
    // the list, so its card is the last taken: by a draft that is not selected.
    ASSERT_GE(shownCards().size(), 3u);
    ASSERT_TRUE(scene->item(QStringLiteral("savedDraftCard_0"))->property("isSelected").toBool());
    int frames = 0;
    QObject::connect(scene->window(), &QQuickWindow::frameSwapped, scene->window(), [&frames] { ++frames; });
    view.savedDrafts()->setSearchText(QStringLiteral("walnut"));
    ASSERT_TRUE(scene->waitUntil([&] {
        const std::vector<QQuickItem*> cards = shownCards();
        return !cards.empty() && std::ranges::all_of(cards, [](const QQuickItem* card) {
            return card->property("titleText").toString().startsWith(QStringLiteral("Walnut"));
        });
    }));
    for (QQuickItem* card : shownCards()) {
        const QObject* border = child(card, QStringLiteral("savedDraftCardBackground"));
        ASSERT_TRUE(border);
        EXPECT_EQ(border->property("borderWidth").toReal(), card->property("isSelected").toBool() ? 2.0 : 1.0)
            << card->property("titleText").toString().toStdString();
    }
    // Nothing fades: the search draws its change and comes to rest (a fade drew a dozen frames).
    scene->settle(std::chrono::milliseconds(400));
    EXPECT_LT(frames, 6);
}

// A search that widens brings a page of rows in above the shown ones: their
// cards come from those an earlier key set aside (and those the rows push
// down, taken out first from the top of the list). A list view drops every card
// it set aside when its size or place changes, which the ribbon's new height
// does on the same key when the results badge stops fitting beside the title.
TEST_F(SavedDraftsSceneTest, AWideningSearchTakesTheCardsSetAsideThoughTheRibbonResizesTheList)
{
    ContentView view(store());
    // Newest first: eight of each title, the shorter titles newer, and stools no search here lists.
    std::vector<SavedListingDraft> values;
    for (int index = 0; index < 24; ++index) {
        const char* title = index < 8 ? "Brass no. " : index < 16 ? "Brass lamp no. " : "Brass lamp walnut no. ";
        values.push_back(draft(title + std::to_string(index), index));
    }
    for (int index = 24; index < 30; ++index) values.push_back(draft("Stool no. " + std::to_string(index), index));
    store().drafts()->setSavedDrafts(values);
    auto scene = loadWorkspace(view);
    QQuickItem* list = scene->item(QStringLiteral("savedDraftsCardList"));
    QQuickItem* ribbon = scene->item(QStringLiteral("savedDraftsListRibbon"));
    ASSERT_TRUE(list && ribbon);
    QQuickItem* const content = list->property("contentItem").value<QQuickItem*>();
    const auto shownCards = [&] { return cardsShownIn(content); };
    // Each key's results are laid out on the list's next frame, which a busy machine draws late: one is drawn.
    const auto search = [&](const QString& text) {
        view.savedDrafts()->setSearchText(text);
        ASSERT_TRUE(testing_support::waitUntilStill(list)) << "the list draws the results of " << text.toStdString();
        scene->settle(std::chrono::milliseconds(50));
    };
    search(QStringLiteral("brass lamp walnut"));
    // One row is left: the cards of the others are set aside.
    search(QStringLiteral("brass lamp walnut no. 16"));
    std::vector<QQuickItem*> setAside;
    for (QQuickItem* card : content->childItems()) {
        if (card->objectName().startsWith(QStringLiteral("savedDraftCard_")) && card->property("pooled").toBool())
            setAside.push_back(card);
    }
    ASSERT_GE(setAside.size(), 3u);
    const qreal top = list->property("contentY").toReal();
    const QString selectedID = view.savedDrafts()->selectedDraftIDText();

    const qreal ribbonHeight = ribbon->height();
    const auto resize = QObject::connect(view.savedDrafts(), &SavedDraftsWorkspace::resultsBadgeChanged, ribbon,
                                         [&] { ribbon->setHeight(ribbonHeight + 40); });
    search(QStringLiteral("brass"));
    QObject::disconnect(resize);
    ASSERT_EQ(ribbon->height(), ribbonHeight + 40) << "the list was resized on the widening key";

    const std::vector<QQuickItem*> shown = shownCards();
    ASSERT_GE(shown.size(), 3u);
    for (QQuickItem* card : setAside) EXPECT_TRUE(std::ranges::find(shown, card) != shown.end()) << "a card dropped";
    for (QQuickItem* card : shown) {
        const QObject* border = child(card, QStringLiteral("savedDraftCardBackground"));
        EXPECT_EQ(border->property("borderWidth").toReal(), card->property("isSelected").toBool() ? 2.0 : 1.0);
    }
    // What the seller sees is what the list showed before: its first rows from the top, the selection kept.
    EXPECT_EQ(list->property("contentY").toReal(), top);
    EXPECT_EQ(view.savedDrafts()->selectedDraftIDText(), selectedID);
    QQuickItem* first = scene->item(QStringLiteral("savedDraftCard_0"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->property("titleText").toString(), QStringLiteral("Brass no. 0"));
}

// A search that widens brings newer rows in above every shown card. From
// the top of the list it refills the cards those rows push out of sight
// rather than making a new card for each row (a page of them on one key);
// scrolled down, the list keeps the rows it shows where they stand.
TEST_F(SavedDraftsSceneTest, AWideningSearchRefillsThePushedDownCardsFromTheTopAndKeepsItsPlaceBelowIt)
{
    ContentView view(store());
    // Newest first: a lamp, twelve stools, eleven lamps; clearing "lamp" brings the stools in below the first.
    std::vector<SavedListingDraft> values;
    for (int index = 0; index < 24; ++index) {
        const bool stool = index > 0 && index <= 12;
        values.push_back(draft((stool ? "Walnut stool no. " : "Brass lamp no. ") + std::to_string(index), index));
    }
    store().drafts()->setSavedDrafts(values);
    view.savedDrafts()->setSearchText(QStringLiteral("lamp"));
    auto scene = loadWorkspace(view);
    QQuickItem* list = scene->item(QStringLiteral("savedDraftsCardList"));
    ASSERT_TRUE(list);
    QQuickItem* const content = list->property("contentItem").value<QQuickItem*>();
    const auto shownCards = [&] { return cardsShownIn(content); };
    const auto firstShownTitle = [&] {
        int row = -1;
        QMetaObject::invokeMethod(list, "indexAt", Q_RETURN_ARG(int, row), Q_ARG(qreal, 20.0),
                                  Q_ARG(qreal, list->property("contentY").toReal() + 8));
        const auto* model = view.savedDrafts()->listModel();
        return model->data(model->index(row), SavedDraftCardListModel::TitleTextRole).toString();
    };
    const auto search = [&](const QString& text) {
        view.savedDrafts()->setSearchText(text);
        scene->settle(std::chrono::milliseconds(100));
    };

    struct Case {
        const char* name;
        qreal scrolledBy;
        const char* firstShown;
    };
    for (const Case& value : {Case{"from the top", 0, "Brass lamp no. 0"}, Case{"scrolled down", 320, nullptr}}) {
        SCOPED_TRACE(value.name);
        search(QStringLiteral("lamp"));
        list->setProperty("contentY", list->property("contentY").toReal() + value.scrolledBy);
        scene->settle(std::chrono::milliseconds(100));
        ASSERT_GE(shownCards().size(), 4u);
        // Every card the list holds now, set aside or shown.
        std::vector<QQuickItem*> made;
        for (QQuickItem* card : content->childItems()) {
            if (card->objectName().startsWith(QStringLiteral("savedDraftCard_"))) made.push_back(card);
        }
        const QString shownBefore = firstShownTitle();
        ASSERT_TRUE(shownBefore.startsWith(QStringLiteral("Brass lamp"))) << shownBefore.toStdString();

        search(QString());
        const std::vector<QQuickItem*> shown = shownCards();
        ASSERT_GE(shown.size(), 4u);
        if (value.firstShown) {
            EXPECT_EQ(firstShownTitle(), QString::fromLatin1(value.firstShown));
            // The list may grow by a card (the ribbon's badge can take a line less): only that one is new.
            const auto fresh = std::ranges::count_if(
                shown, [&](QQuickItem* card) { return std::ranges::find(made, card) == made.end(); });
            EXPECT_LE(fresh, std::max<std::ptrdiff_t>(0, std::ssize(shown) - std::ssize(made))) << "cards made anew";
        } else {
            EXPECT_EQ(firstShownTitle(), shownBefore) << "the list lost its place";
        }
        for (QQuickItem* card : shown) {
            const QObject* border = child(card, QStringLiteral("savedDraftCardBackground"));
            EXPECT_EQ(border->property("borderWidth").toReal(), card->property("isSelected").toBool() ? 2.0 : 1.0);
            EXPECT_EQ(card->property("titleText").toString(),
                      QString::fromStdString(
                          store()
                              .drafts()
                              ->savedDraftWithID(*Uuid::parse(card->property("draftID").toString().toStdString()))
                              ->editorSnapshot.title));
        }
        list->setProperty("contentY", list->property("originY").toReal() - list->property("topMargin").toReal());
    }
}

TEST_F(SavedDraftsSceneTest, SearchClickACardAndTickTwoCheckboxesInTheRealWindow)
{
    auto launched = launchApp();
    QuendralMornexApp& app = *launched;
    store().drafts()->setSavedDrafts({draft("Walnut stool", 1), draft("Brass desk lamp", 2),
                                      draft("Brass candle holder", 3), draft("Glass vase", 4)});
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1400, 1300}});
    scene->click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("savedDraftsWorkspace"))->isVisible(); }));
    SavedDraftsWorkspace& workspace = *app.contentView()->savedDrafts();
    const DraftsViewState& drafts = app.contentView()->viewState().draftsState();
    const auto titleOf = [&](const std::optional<Uuid>& id) {
        return id ? store().drafts()->savedDraftWithID(*id)->editorSnapshot.title : std::string();
    };
    ASSERT_EQ(titleOf(drafts.selectedSavedDraftID), "Walnut stool");

    // A search that hides the stool moves the selection to the first listed draft.
    {
        auto* search = child(scene->item(QStringLiteral("savedDraftsSearchField")),
                             QStringLiteral("ribbonSearchInput"));
        ASSERT_TRUE(search);
        search->forceActiveFocus();
    }
    scene->typeText(QStringLiteral("brass"));
    ASSERT_TRUE(scene->waitUntil([&] { return workspace.filteredSavedDraftIDs().size() == 2; }));
    EXPECT_EQ(titleOf(drafts.selectedSavedDraftID), "Brass desk lamp");
    EXPECT_EQ(scene->item(QStringLiteral("savedDraftsResultsBadge"))->property("text").toString(),
              QStringLiteral("2 of 4 shown"));
    EXPECT_TRUE(scene->item(QStringLiteral("savedDraftsClearFilters"))->isVisible());

    // A click on the second card opens it.
    scene->settle(std::chrono::milliseconds(100));
    scene->click(QStringLiteral("savedDraftCard_1"));
    ASSERT_TRUE(scene->waitUntil([&] { return titleOf(drafts.selectedSavedDraftID) == "Brass candle holder"; }));
    ASSERT_TRUE(scene->waitUntil(
        [&] { return scene->item(QStringLiteral("savedDraftCard_1"))->property("isSelected").toBool(); }));

    // Two checkboxes: both marked, the selection stays, the bulk buttons wake.
    EXPECT_FALSE(scene->item(QStringLiteral("savedDraftsUpdate"))->isEnabled());
    scene->click(child(scene->item(QStringLiteral("savedDraftCard_0")), QStringLiteral("savedDraftCardCheckbox")));
    scene->click(child(scene->item(QStringLiteral("savedDraftCard_1")), QStringLiteral("savedDraftCardCheckbox")));
    ASSERT_TRUE(scene->waitUntil([&] { return drafts.selectedSavedDraftIDsForBulkEditing.size() == 2; }));
    EXPECT_EQ(titleOf(drafts.selectedSavedDraftID), "Brass candle holder");
    EXPECT_EQ(scene->item(QStringLiteral("savedDraftsSelectionBadge"))->property("text").toString(),
              QStringLiteral("2 selected"));
    EXPECT_TRUE(scene->item(QStringLiteral("savedDraftsUpdate"))->isEnabled());
    EXPECT_TRUE(scene->item(QStringLiteral("savedDraftsPublish"))->isEnabled());
    EXPECT_EQ(scene->item(QStringLiteral("savedDraftsSelectVisible"))->property("text").toString(),
              QStringLiteral("Deselect Visible"));
    scene->saveScreenshot(QStringLiteral("SavedDraftsTwoMarked"));
    adoptStore(nullptr);
}

// The seller opens a draft, marks it and deletes it on a full disk: the disk
// refuses, and the draft never left: the editor stays on it and no row of the
// list moves, as the refusal is told.
TEST_F(SavedDraftsSceneTest, ADeletionTheFullDiskRefusesLeavesTheEditorAndTheListWhereTheyWere)
{
    // The drafts' folder a small disk, the drafts on it as a launch finds them, and not a byte left.
    const auto paths = SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
                           .pendingWorkspacePaths(EbayEnvironment::production);
    std::filesystem::create_directories(paths.draftsFilePath.parent_path());
    const test_support::SmallDisk disk(paths.draftsFilePath.parent_path(), "size=256k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    test_support::workspaceDraftFiles(paths).saveSavedDrafts(
        {draft("Walnut stool", 1), draft("Brass desk lamp", 2), draft("Glass vase", 3)});
    disk.fill();
    auto launched = launchApp();
    QuendralMornexApp& app = *launched;
    ASSERT_EQ(store().backings().draftsFilePath, paths.draftsFilePath);
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 3u);

    auto scene = mainWindowOnSavedDrafts(app);
    ASSERT_TRUE(savedDraftsShow(*scene));
    SavedDraftsWorkspace& workspace = *app.contentView()->savedDrafts();
    const DraftsViewState& drafts = app.contentView()->viewState().draftsState();
    const auto titleOf = [&](const std::optional<Uuid>& id) {
        const SavedListingDraft* found = id ? store().drafts()->savedDraftWithID(*id) : nullptr;
        return found ? found->editorSnapshot.title : std::string();
    };
    const auto shownTitle = [&] {
        QObject* title = scene->find(QStringLiteral("savedDraftDisplayTitle"));
        return title ? title->property("text").toString().toStdString() : std::string();
    };

    // The lamp opened in the editor and marked.
    scene->settle(std::chrono::milliseconds(100));
    scene->click(QStringLiteral("savedDraftCard_1"));
    ASSERT_TRUE(scene->waitUntil([&] { return titleOf(drafts.selectedSavedDraftID) == "Brass desk lamp"; }));
    ASSERT_TRUE(scene->waitUntil([&] { return shownTitle() == "Brass desk lamp"; }));
    const Uuid lampID = *drafts.selectedSavedDraftID;
    scene->click(child(scene->item(QStringLiteral("savedDraftCard_1")), QStringLiteral("savedDraftCardCheckbox")));
    ASSERT_TRUE(scene->waitUntil([&] { return drafts.selectedSavedDraftIDsForBulkEditing.size() == 1; }));
    const std::vector<Uuid> listed = workspace.filteredSavedDraftIDs();

    QSignalSpy storeRowsRemoved(store().drafts()->savedDraftModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy storeRowsInserted(store().drafts()->savedDraftModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy cardsRemoved(workspace.listModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy cardsInserted(workspace.listModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy cardsReset(workspace.listModel(), &QAbstractItemModel::modelReset);
    const auto dialog = [&](const QString& name) { return testing_support::findObject(scene->window(), name); };
    const auto isOpen = [&](const QString& name) {
        QObject* found = dialog(name);
        return found && found->property("opened").toBool();
    };

    scene->click(QStringLiteral("savedDraftsDelete"));
    ASSERT_TRUE(scene->waitUntil([&] { return isOpen(QStringLiteral("draftDeleteConfirmation")); }));
    scene->settle(std::chrono::milliseconds(300));
    scene->click(qobject_cast<QQuickItem*>(dialog(QStringLiteral("draftDeleteConfirmationButton0"))));

    // The refusal, told as the disk gave it.
    ASSERT_TRUE(scene->waitUntil([&] { return isOpen(QStringLiteral("errorAlert")); }));
    EXPECT_EQ(dialog(QStringLiteral("errorAlertMessage"))->property("text").toString(),
              QStringLiteral("Failed to delete draft: No space left on device"));
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_EQ(drafts.selectedSavedDraftID, lampID) << "the editor stays on the draft";
    EXPECT_EQ(shownTitle(), "Brass desk lamp");
    EXPECT_TRUE(scene->item(QStringLiteral("savedDraftCard_1"))->property("isSelected").toBool());
    EXPECT_EQ(workspace.filteredSavedDraftIDs(), listed);
    EXPECT_EQ(storeRowsRemoved.count() + storeRowsInserted.count(), 0) << "no row of the list moved";
    EXPECT_EQ(cardsRemoved.count() + cardsInserted.count() + cardsReset.count(), 0) << "no card moved";
    scene->saveScreenshot(QStringLiteral("SavedDraftsDeletionRefusedByAFullDisk"));
    adoptStore(nullptr);
}

/// The panel fills of `item` and of everything it holds.
std::size_t panelFillsIn(const QQuickItem* item)
{
    std::size_t fills = qobject_cast<const BackdropPanelFill*>(item) ? 1 : 0;
    for (const QQuickItem* child : item->childItems()) fills += panelFillsIn(child);
    return fills;
}

// The screen's first show in the real window costs the cards it shows, not the
// drafts it lists: of hundreds listed, only the cards on screen are made; and
// its panels look at where they lie on the backdrop as its layout settles, not
// at every move of every item above them while it does.
TEST_F(SavedDraftsSceneTest, AFirstShowMakesOnlyTheCardsOnScreen)
{
    auto launched = launchApp();
    auto scene = mainWindowOverManyDrafts(*launched);
    const std::size_t fillsBefore = panelFillsIn(scene->window()->contentItem());
    const quint64 refreshesBefore = BackdropPanelFill::refreshCount();
    scene->click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("savedDraftsWorkspace"))->isVisible(); }));
    scene->settle(std::chrono::milliseconds(200));
    const std::size_t fillsMade = panelFillsIn(scene->window()->contentItem()) - fillsBefore;
    const quint64 refreshes = BackdropPanelFill::refreshCount() - refreshesBefore;
    EXPECT_GT(fillsMade, 0u);
    EXPECT_LE(refreshes, 12 * fillsMade) << fillsMade << " panels made";

    QQuickItem* list = scene->item(QStringLiteral("savedDraftsCardList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->property("count").toInt(), 400);
    auto* content = list->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(content);
    const std::size_t shown = cardsShownIn(content).size();
    const auto made = static_cast<std::size_t>(std::ranges::count_if(content->childItems(), [](QQuickItem* card) {
        return card->objectName().startsWith(QStringLiteral("savedDraftCard_"));
    }));
    EXPECT_GE(shown, 2u);
    EXPECT_LE(shown, 10u) << "the list at the window's opening size shows a handful of cards";
    EXPECT_LE(made, shown + 1) << "a card made for every card shown, and at most one beyond";
    adoptStore(nullptr);
}

// The cards of the first show are made with the screen, in the steps that
// make it between frames: the screen puts itself up with the cards it shows
// already made, where the frame that first showed it made them all in one
// layout, the longest stretch of the show.
TEST_F(SavedDraftsSceneTest, AFirstShowPutsTheScreenUpWithItsCardsAlreadyMade)
{
    auto launched = launchApp();
    auto scene = mainWindowOverManyDrafts(*launched);
    QQuickItem* slot = scene->item(QStringLiteral("savedDraftsWorkspace"));
    ASSERT_TRUE(slot);
    ASSERT_FALSE(slot->isVisible());
    // Read as the screen goes up, before any frame lays it out.
    std::optional<std::size_t> madeAsItWentUp;
    QObject::connect(slot, &QQuickItem::visibleChanged, slot, [&] {
        if (!slot->isVisible() || madeAsItWentUp) return;
        auto* list = qobject_cast<QQuickItem*>(
            testing_support::findObject(slot, QStringLiteral("savedDraftsCardList")));
        auto* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
        madeAsItWentUp = content ? cardsShownIn(content).size() : 0;
    });
    scene->click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(scene->waitUntil([&] { return madeAsItWentUp.has_value(); }));
    scene->settle(std::chrono::milliseconds(200));
    auto* content = scene->item(QStringLiteral("savedDraftsCardList"))->property("contentItem").value<QQuickItem*>();
    const std::size_t shown = cardsShownIn(content).size();
    EXPECT_GE(shown, 2u);
    EXPECT_GE(*madeAsItWentUp, shown) << "the cards it shows were made in the frame that first showed it";
    adoptStore(nullptr);
}

// A wide window: the editor's section cards reach as far right as its action
// bar, one width for the pane as at the window's narrower sizes.
TEST_F(SavedDraftsSceneTest, TheEditorsCardsTakeThePanesWholeWidthInAWideWindow)
{
    auto launched = launchApp();
    QuendralMornexApp& app = *launched;
    store().drafts()->setSavedDrafts({draft("Brass desk lamp", 1)});
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1600, 1000}});
    scene->click(QStringLiteral("sidebarItem_drafts"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("savedDraftTitleCard")) != nullptr; }));
    scene->settle(std::chrono::milliseconds(200));
    const auto rightEdge = [&](const QString& name) {
        QQuickItem* item = scene->item(name);
        return item ? item->mapToScene(QPointF(item->width(), 0)).x() : -1.0;
    };
    const qreal barRight = rightEdge(QStringLiteral("savedDraftActionBar"));
    const qreal scrollRight = rightEdge(QStringLiteral("savedDraftDetailScroll"));
    ASSERT_GT(barRight, 1000) << "the pane is wider than a card was";
    for (const char* card : {"savedDraftGallery", "savedDraftTitleCard", "savedDraftCategoryCard"}) {
        SCOPED_TRACE(card);
        const qreal right = rightEdge(QString::fromLatin1(card));
        // Beside the scroll bar's room at most, never a card's width short.
        EXPECT_GE(right, scrollRight - 24);
        EXPECT_LE(right, barRight + 0.5);
    }
    scene->saveScreenshot(QStringLiteral("SavedDraftsEditorWide1600"));
    adoptStore(nullptr);
}

} // namespace
} // namespace quendral
