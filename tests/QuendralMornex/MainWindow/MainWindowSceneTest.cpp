// The main window's frame driven through the real scene: the sidebar reaches
// every workspace, the landing opens run setup, and the main states are
// grabbed for review.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "QuendralMornex/MainWindow/HeroBar.h"
#include "QuendralMornex/MainWindow/RunActionBar.h"
#include "QuendralMornex/MainWindow/WorkspaceNavigation.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PhotoViewer/PricingCompsModel.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"
#include "support/PhotoWorkspaceFixtures.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct MainWindowSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    std::unique_ptr<QuickScene> scene;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        scene = QuickScene::load(
            QStringLiteral("Shell/AppRootView.qml"),
            {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}},
             .windowSize = {1280, 800}});
    }
    void TearDown() override
    {
        scene.reset();
        view.reset();
    }

    QString heroTitle() { return scene->item(QStringLiteral("heroTitle"))->property("text").toString(); }
    bool shows(const QString& objectName) { return scene->item(objectName)->isVisible(); }
    /// A dismissed sheet's window goes with its loader's deferred deletion,
    /// which a test's event processing does not run by itself; the sheet is
    /// modal, so the main window takes clicks again only once it has gone.
    void closeDismissedSheet()
    {
        scene->settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(scene->waitUntil([] { return QGuiApplication::modalWindow() == nullptr; }));
    }
};

TEST_F(MainWindowSceneTest, SidebarReachesEveryWorkspace)
{
    EXPECT_EQ(heroTitle(), QStringLiteral("Draft Builder"));
    EXPECT_TRUE(shows(QStringLiteral("workflowSetupLanding")));
    EXPECT_TRUE(shows(QStringLiteral("heroChip_Next")));
    EXPECT_TRUE(scene->item(QStringLiteral("activityCenterSlot")));
    EXPECT_FALSE(shows(QStringLiteral("workspaceOverlay")));
    scene->saveScreenshot(QStringLiteral("main-window-landing"));

    const struct {
        const char* item;
        MainScreenMode mode;
        const char* screen;
        const char* title;
    } stops[] = {
        {"sidebarItem_drafts", MainScreenMode::drafts, "savedDraftsWorkspace", "Saved Drafts"},
        {"sidebarItem_publishedHistory", MainScreenMode::publishedHistory, "publishedDraftsWorkspace",
         "Published History"},
        {"sidebarItem_runUsage", MainScreenMode::runUsage, "aiUsageWorkspace", "AI Usage"},
        {"sidebarItem_sellerActiveListings", MainScreenMode::sellerActiveListings, "sellerListingsWorkspace",
         "Live eBay Listings"},
        {"sidebarItem_fastID", MainScreenMode::fastID, "runWorkspace", "Fast ID"},
        {"sidebarItem_draftBuilder", MainScreenMode::draftBuilder, "runWorkspace", "Draft Builder"},
    };
    QObject* screens = scene->find(QStringLiteral("mainScreenContent"));
    ASSERT_TRUE(screens);
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.item);
        scene->click(QString::fromLatin1(stop.item));
        // The click is taken once the mode is the one asked for; the screen
        // is looked at once the window says it is the one put up (a screen
        // made at its first show comes up over several frames, the title with it).
        ASSERT_TRUE(scene->waitUntil([&] { return view->viewState().shellState().mainScreenMode == stop.mode; }));
        QQuickItem* screen = scene->item(QString::fromLatin1(stop.screen));
        ASSERT_TRUE(screen);
        ASSERT_TRUE(
            scene->waitUntil([&] { return screens->property("displayedScreen").value<QQuickItem*>() == screen; },
                             std::chrono::seconds(30)))
            << "the screen asked for is never put up";
        scene->settle();
        EXPECT_EQ(heroTitle(), QString::fromLatin1(stop.title));
        EXPECT_TRUE(scene->item(QString::fromLatin1(stop.item))->property("isSelected").toBool());
        const bool isWorkflow = quendral::isWorkflow(stop.mode);
        EXPECT_EQ(shows(QStringLiteral("runWorkspace")), isWorkflow);
        // The live listings workspace, the published history and AI usage have their own views.
        const bool isLiveListings = stop.mode == MainScreenMode::sellerActiveListings;
        const bool isPublishedHistory = stop.mode == MainScreenMode::publishedHistory;
        EXPECT_EQ(shows(QStringLiteral("sellerListingsWorkspace")), isLiveListings);
        EXPECT_EQ(shows(QStringLiteral("publishedDraftsWorkspace")), isPublishedHistory);
        const bool isAIUsage = stop.mode == MainScreenMode::runUsage;
        EXPECT_EQ(shows(QStringLiteral("aiUsageWorkspace")), isAIUsage);
        const bool isSavedDrafts = stop.mode == MainScreenMode::drafts;
        EXPECT_EQ(shows(QStringLiteral("savedDraftsWorkspace")), isSavedDrafts);
    }
    // Fast ID made its own configuration active on the way; Draft Builder took it back.
    EXPECT_EQ(store().runs()->activeRunConfiguration().presetID, RunPresetID::generalItemIdentification);
    EXPECT_EQ(view->viewState().shellState().activeRunSetupPresetID, std::nullopt);
}

TEST_F(MainWindowSceneTest, AScreenNotShownAtLaunchIsMadeInStepsWhenItFirstShowsShownWholeAndThenKept)
{
    const struct {
        const char* sidebarItem;
        const char* screen;
        // A part deep inside the screen, which must be there the moment it shows.
        const char* part;
    } screens[] = {
        {"sidebarItem_drafts", "savedDraftsWorkspace", "savedDraftsListRibbon"},
        {"sidebarItem_publishedHistory", "publishedDraftsWorkspace", "publishedListRibbon"},
        {"sidebarItem_runUsage", "aiUsageWorkspace", "aiUsageFilterBar"},
        {"sidebarItem_sellerActiveListings", "sellerListingsWorkspace", "sellerListingsCard"},
    };
    const auto madeView = [&](const char* screen) {
        return scene->item(QString::fromLatin1(screen))->property("view").value<QObject*>();
    };
    for (const auto& screen : screens) EXPECT_EQ(madeView(screen.screen), nullptr) << screen.screen;

    std::vector<QObject*> made;
    QString screenBefore = QStringLiteral("runWorkspace");
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.screen);
        // Made in steps across frames, the screen stays hidden until it is
        // whole: whenever it shows, its deepest parts show with it.
        QQuickItem* slot = scene->item(QString::fromLatin1(screen.screen));
        bool shownHalfMade = false;
        const QMetaObject::Connection watch = QObject::connect(slot, &QQuickItem::visibleChanged, slot, [&] {
            QQuickItem* part = slot->isVisible() ? scene->item(QString::fromLatin1(screen.part)) : nullptr;
            if (slot->isVisible() && !(part && part->isVisible())) shownHalfMade = true;
        });
        // Until it is whole, the screen before it stays up under its own
        // title, taking no input: no frame shows the new title over an empty pane.
        const QString titleBefore = heroTitle();
        QQuickItem* before = scene->item(screenBefore);
        bool leftEmpty = false;
        bool titledEarly = false;
        bool beforeTookInput = false;
        const QMetaObject::Connection hiding = QObject::connect(before, &QQuickItem::visibleChanged, before, [&] {
            if (!before->isVisible() && !slot->property("made").toBool()) leftEmpty = true;
        });
        // Between turns of the event loop, where frames are drawn.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (slot->property("made").toBool()) return;
            if (heroTitle() != titleBefore) titledEarly = true;
            if (before->isVisible() && before->isEnabled()) beforeTookInput = true;
        });
        poll.start(0);
        scene->click(QString::fromLatin1(screen.sidebarItem));
        // However long the making takes on a busy machine: what is checked is what each frame showed meanwhile.
        ASSERT_TRUE(
            scene->waitUntil([&] { return shows(QString::fromLatin1(screen.screen)); }, std::chrono::seconds(30)));
        poll.stop();
        QObject::disconnect(watch);
        QObject::disconnect(hiding);
        EXPECT_FALSE(shownHalfMade);
        EXPECT_FALSE(leftEmpty) << "the screen before went while the new one was being made";
        EXPECT_FALSE(titledEarly) << "the title came before the screen";
        EXPECT_FALSE(beforeTookInput);
        EXPECT_NE(heroTitle(), titleBefore) << "the title comes with the screen";
        EXPECT_FALSE(shows(screenBefore));
        screenBefore = QString::fromLatin1(screen.screen);
        ASSERT_NE(madeView(screen.screen), nullptr);
        QQuickItem* part = scene->item(QString::fromLatin1(screen.part));
        ASSERT_TRUE(part);
        EXPECT_TRUE(part->isVisible());
        made.push_back(madeView(screen.screen));
    }
    // The live listings were read on a worker before their rows were made.
    EXPECT_TRUE(store().sellerListings()->holdsEbaySellerListings());
    scene->click(QStringLiteral("sidebarItem_draftBuilder"));
    scene->settle();
    for (std::size_t index = 0; index < std::size(screens); ++index) {
        SCOPED_TRACE(screens[index].screen);
        EXPECT_FALSE(shows(QString::fromLatin1(screens[index].screen)));
        scene->click(QString::fromLatin1(screens[index].sidebarItem));
        // Made once, the screen shows again in the turn of the click.
        EXPECT_TRUE(shows(QString::fromLatin1(screens[index].screen)));
        EXPECT_EQ(madeView(screens[index].screen), made[index]) << "shown again, the screen is the one made before";
    }
}

TEST_F(MainWindowSceneTest, LandingOpensRunSetupAndTheTemplatePicker)
{
    SheetRouter& sheets = *view->sheets();
    ASSERT_TRUE(shows(QStringLiteral("landingLaunchButton")));
    EXPECT_TRUE(scene->item(QStringLiteral("landingLaunchButton"))->isEnabled());
    scene->click(QStringLiteral("landingLaunchButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return sheets.isPresented(SheetRouter::RunSetupSheet); }));
    EXPECT_EQ(view->viewState().shellState().activeRunSetupPresetID, RunPresetID::generalItemIdentification);
    EXPECT_EQ(view->viewState().shellState().mainScreenMode, MainScreenMode::draftBuilder);
    sheets.dismiss(SheetRouter::RunSetupSheet);
    closeDismissedSheet();

    scene->click(QStringLiteral("landingTemplateButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return sheets.isPresented(SheetRouter::RunSetupTemplatePickerSheet); }));
    EXPECT_EQ(view->viewState().shellState().mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_TRUE(sheets.templatePickerCanOpenRunSetup());
    sheets.dismiss(SheetRouter::RunSetupTemplatePickerSheet);
    closeDismissedSheet();

    // The tools open their sheets through the same router.
    const struct {
        const char* item;
        SheetRouter::Sheet sheet;
    } tools[] = {{"sidebarTool_profile", SheetRouter::ProfileSheet},
                 {"sidebarTool_ebayAccount", SheetRouter::EbayAccountDataSheet},
                 {"sidebarTool_runLogs", SheetRouter::RunLogsSheet},
                 {"sidebarTool_runResults", SheetRouter::RunResultsSheet}};
    for (const auto& tool : tools) {
        SCOPED_TRACE(tool.item);
        scene->click(QString::fromLatin1(tool.item));
        ASSERT_TRUE(scene->waitUntil([&] { return sheets.isPresented(tool.sheet); }));
        sheets.dismiss(tool.sheet);
        closeDismissedSheet();
    }
}

TEST_F(MainWindowSceneTest, AnOverlayFadingOutTakesNoClicks)
{
    // A publish dims the window and takes its clicks.
    view->viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.draftPublishOverlayContext = DraftPublishOverlayContext(
            "Publishing 3 Drafts", "Draft 1 of 3: LEGO Classic 10696", DraftPublishOverlayScope::savedDraftBulk);
    });
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("workspaceOverlay"))->opacity() == 1; }));
    scene->click(QStringLiteral("sidebarItem_fastID"));
    EXPECT_EQ(view->viewState().shellState().mainScreenMode, MainScreenMode::draftBuilder);
    // The Tools buttons beneath take no click either, and look it, as the navigation items do.
    QQuickItem* profileTool = scene->item(QStringLiteral("sidebarTool_profile"));
    ASSERT_TRUE(profileTool);
    EXPECT_FALSE(profileTool->isEnabled());
    EXPECT_LT(profileTool->opacity(), 1) << "a tool that takes no click looks disabled";

    // Once it has ended, the next click reaches the window, though the overlay is still fading out.
    view->viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.draftPublishOverlayContext = std::nullopt; });
    if (!shows(QStringLiteral("workspaceOverlay"))) GTEST_SKIP() << "the machine took longer than the fade";
    scene->click(QStringLiteral("sidebarItem_fastID"));
    EXPECT_EQ(view->viewState().shellState().mainScreenMode, MainScreenMode::fastID);
    EXPECT_TRUE(profileTool->isEnabled());
    EXPECT_EQ(profileTool->opacity(), 1);
}

TEST_F(MainWindowSceneTest, TheProfileToolOpensTheSheetOverItsBackend)
{
    SheetRouter& sheets = *view->sheets();
    scene->click(QStringLiteral("sidebarTool_profile"));
    ASSERT_TRUE(scene->waitUntil([&] { return sheets.isPresented(SheetRouter::ProfileSheet); }));
    QObject* sheetView = nullptr;
    ASSERT_TRUE(scene->waitUntil([&] {
        sheetView = scene->find(QStringLiteral("profileSheetView"));
        return sheetView != nullptr;
    }));
    ASSERT_TRUE(sheets.profileSheet());
    EXPECT_EQ(sheetView->property("sheet").value<QObject*>(), sheets.profileSheet());
    auto* viewItem = qobject_cast<QQuickItem*>(sheetView);
    ASSERT_TRUE(viewItem);
    EXPECT_TRUE(scene->waitUntil([&] { return viewItem->window() && viewItem->window()->isVisible(); }));
    EXPECT_NE(viewItem->window(), scene->window()) << "the sheet is a window of its own";
    // The sections draw the backend's values: a fresh profile's checklist says what setup needs.
    QObject* needs = nullptr;
    ASSERT_TRUE(scene->waitUntil([&] {
        needs = scene->find(QStringLiteral("setupChecklistNeeds"));
        return needs != nullptr;
    }));
    EXPECT_FALSE(needs->property("text").toString().isEmpty());
    EXPECT_EQ(needs->property("text").toString(), sheets.profileSheet()->checklistHeaderSummary());
    sheets.dismiss(SheetRouter::ProfileSheet);
    closeDismissedSheet();
}

TEST_F(MainWindowSceneTest, TheEbayCodeEntryWindowOpensCentredOverTheProfileSheet)
{
    SheetRouter& sheets = *view->sheets();
    scene->click(QStringLiteral("sidebarTool_profile"));
    QQuickItem* sheetView = nullptr;
    ASSERT_TRUE(scene->waitUntil([&] {
        sheetView = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("profileSheetView")));
        return sheetView && sheetView->window() && sheetView->window()->isVisible();
    }));
    QWindow* sheetWindow = sheetView->window();
    // As a sign-in does once eBay's consent page is open.
    sheets.profileSheet()->updateState(
        [](ProfileSheetState& state) { state.oauthCompletionSheetEnvironment = EbayEnvironment::production; });
    QWindow* codeWindow = nullptr;
    ASSERT_TRUE(scene->waitUntil([&] {
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window->title() == QStringLiteral("Complete eBay Authorization") && window->isVisible()) {
                codeWindow = window;
            }
        }
        return codeWindow != nullptr;
    }));
    EXPECT_EQ(codeWindow->transientParent(), sheetWindow);
    // Over the sheet it belongs to, wherever a window manager would or would not put it.
    EXPECT_LE((codeWindow->geometry().center() - sheetWindow->geometry().center()).manhattanLength(), 4)
        << "code entry at " << codeWindow->x() << "," << codeWindow->y() << ", sheet at " << sheetWindow->x() << ","
        << sheetWindow->y();
    EXPECT_GE(codeWindow->width(), codeWindow->minimumWidth());
    sheets.profileSheet()->updateState([](ProfileSheetState& state) { state.oauthCompletionSheetEnvironment.reset(); });
    sheets.dismiss(SheetRouter::ProfileSheet);
    closeDismissedSheet();
}

TEST_F(MainWindowSceneTest, TheComparablesSheetReadsTheRoutersModel)
{
    // Nothing in the window opens it yet: a comparables context in the view state presents it.
    const Uuid rowID = Uuid::random();
    view->viewState().updateShellState(
        [&](ShellViewState& s) { s.pricingCompsUsedContext = PricingCompsUsedContext{.rowID = rowID}; });
    QQuickWindow* comparables = nullptr;
    ASSERT_TRUE(scene->waitUntil([&] {
        QObject* slot = scene->find(QStringLiteral("pricingCompsUsedSheetSlot"));
        comparables = slot ? qobject_cast<QQuickWindow*>(slot->property("item").value<QObject*>()) : nullptr;
        return comparables && comparables->isVisible();
    }));
    EXPECT_EQ(comparables->property("model").value<QObject*>(), view->sheets()->pricingComps());
    EXPECT_EQ(view->sheets()->pricingComps()->context().rowID, rowID);
    view->sheets()->dismiss(SheetRouter::PricingCompsUsedSheet);
    closeDismissedSheet();
}

TEST_F(MainWindowSceneTest, PhotosLoadedAndRunningStates)
{
    using photo_workspace_test::photo;
    using photo_workspace_test::row;
    store().photoLibrary()->setAvailableImages({photo("IMG_2041.jpg"), photo("IMG_2042.jpg"), photo("IMG_2043.jpg")});
    std::vector<ImageRow> rows{row({photo("IMG_3001.jpg")}), row({photo("IMG_3002.jpg")}),
                               row({photo("IMG_3003.jpg")})};
    store().photoLibrary()->setRows(rows);
    scene->settle();
    EXPECT_FALSE(shows(QStringLiteral("workflowSetupLanding")));
    EXPECT_TRUE(shows(QStringLiteral("runWorkingLayout")));
    EXPECT_TRUE(scene->item(QStringLiteral("runActionBarSlot")));
    EXPECT_TRUE(scene->item(QStringLiteral("runStatusBarSlot")));
    EXPECT_EQ(scene->item(QStringLiteral("sidebarItem_draftBuilder"))->property("badgeText").toString(),
              QStringLiteral("3"));
    scene->saveScreenshot(QStringLiteral("main-window-photos-loaded"));

    store().photoLibrary()->setRowQueueStatusByRowID(
        {{rows[0].id, RowQueueStatus::completed}, {rows[1].id, RowQueueStatus::running}});
    store().runs()->setIsRunningRows(true);
    scene->settle();
    EXPECT_EQ(scene->item(QStringLiteral("sidebarItem_draftBuilder"))->property("badgeText").toString(),
              QStringLiteral("1/3"));
    EXPECT_FALSE(scene->item(QStringLiteral("sidebarItem_fastID"))->isEnabled());
    EXPECT_TRUE(shows(QStringLiteral("heroChip_Done")));
    scene->saveScreenshot(QStringLiteral("main-window-running"));
}

TEST_F(MainWindowSceneTest, ARunMovingOnKeepsTheBarsButtonsAndChipsAndChangesOnlyTheirValues)
{
    using photo_workspace_test::photo;
    using photo_workspace_test::row;
    std::vector<ImageRow> rows{row({photo("IMG_3001.jpg")}), row({photo("IMG_3002.jpg")}),
                               row({photo("IMG_3003.jpg")})};
    store().photoLibrary()->setRows(rows);
    store().photoLibrary()->setRowQueueStatusByRowID({{rows[0].id, RowQueueStatus::running}});
    store().runs()->setIsRunningRows(true);
    scene->settle();
    // What the bars hold now, by name: buttons and chips made anew on each
    // step of a run cost the step its longest turn, and a click meanwhile
    // could land on a button made at another's place.
    const auto made = [&] {
        std::map<QString, QQuickItem*> items;
        for (const char* group : {"runActionLeadingGroup", "runActionTrailingGroup"}) {
            for (QQuickItem* child : scene->item(QString::fromLatin1(group))->childItems()) {
                if (child->objectName().startsWith(QStringLiteral("runAction_"))) items[child->objectName()] = child;
            }
        }
        for (QQuickItem* chip : scene->item(QStringLiteral("heroChip_Done"))->parentItem()->childItems()) {
            if (chip->objectName().startsWith(QStringLiteral("heroChip_"))) items[chip->objectName()] = chip;
        }
        return items;
    };
    const std::map<QString, QQuickItem*> before = made();
    ASSERT_GE(before.size(), 3u);
    const QString doneBefore = scene->item(QStringLiteral("heroChip_Done"))->property("value").toString();

    for (int step = 0; step < 3; ++step) {
        std::map<Uuid, RowQueueStatus> statuses;
        for (int done = 0; done <= step; ++done) statuses[rows[std::size_t(done)].id] = RowQueueStatus::completed;
        if (step < 2) statuses[rows[std::size_t(step + 1)].id] = RowQueueStatus::running;
        store().photoLibrary()->setRowQueueStatusByRowID(statuses);
        scene->settle();
    }
    EXPECT_EQ(made(), before);
    EXPECT_NE(scene->item(QStringLiteral("heroChip_Done"))->property("value").toString(), doneBefore);
    EXPECT_TRUE(scene->problems().isEmpty()) << scene->problems().join(QLatin1Char('\n')).toStdString();

    // A run that ends changes the buttons the bar offers, and they come with the names they now have.
    store().runs()->setIsRunningRows(false);
    scene->settle();
    EXPECT_TRUE(scene->item(QStringLiteral("runAction_run")) != nullptr);
    EXPECT_TRUE(scene->problems().isEmpty()) << scene->problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindowSceneTest, ARunsStartAndEndKeepTheChipsAndButtonsAtThePlacesTheyShare)
{
    using photo_workspace_test::photo;
    using photo_workspace_test::row;
    std::vector<ImageRow> rows{row({photo("IMG_3201.jpg")}), row({photo("IMG_3202.jpg")})};
    store().photoLibrary()->setRows(rows);
    scene->settle();
    // Each group's items in the order shown, and the names its bar gives them now.
    const auto placed = [&](QQuickItem* group, const QString& prefix) {
        std::vector<QQuickItem*> items;
        for (QQuickItem* child : group->childItems()) {
            if (child->objectName().startsWith(prefix) &&
                child->objectName() != QStringLiteral("runAction_providerMenu"))
                items.push_back(child);
        }
        return items;
    };
    const auto names = [](const std::vector<QQuickItem*>& items) {
        QStringList shown;
        for (QQuickItem* item : items) shown << item->objectName();
        return shown;
    };
    const auto expected = [](const QVariantList& entries, const QString& prefix, const char* key) {
        QStringList wanted;
        for (const QVariant& entry : entries)
            wanted << prefix + entry.toMap().value(QString::fromLatin1(key)).toString();
        return wanted;
    };
    QQuickItem* chipRow = scene->item(QStringLiteral("heroChip_Groups"))->parentItem();
    QQuickItem* leading = scene->item(QStringLiteral("runActionLeadingGroup"));
    QQuickItem* trailing = scene->item(QStringLiteral("runActionTrailingGroup"));
    HeroBar* hero = view->heroBar();
    RunActionBar* bar = view->runActionBar();
    const auto groups = [&] {
        return std::vector<std::vector<QQuickItem*>>{placed(chipRow, QStringLiteral("heroChip_")),
                                                     placed(leading, QStringLiteral("runAction_")),
                                                     placed(trailing, QStringLiteral("runAction_"))};
    };
    const auto showsWhatTheBarsSay = [&] {
        const auto now = groups();
        EXPECT_EQ(names(now[0]), expected(hero->chips(), QStringLiteral("heroChip_"), "label"));
        EXPECT_EQ(names(now[1]), expected(bar->leadingButtons(), QStringLiteral("runAction_"), "key"));
        EXPECT_EQ(names(now[2]), expected(bar->trailingButtons(), QStringLiteral("runAction_"), "key"));
    };
    // The items both sides share by place are the same items: made anew, a
    // bar's chips and pills cost a run's start and end most of their turn.
    const auto keptShared = [](const std::vector<std::vector<QQuickItem*>>& before,
                               const std::vector<std::vector<QQuickItem*>>& after) {
        for (std::size_t group = 0; group < before.size(); ++group) {
            const std::size_t shared = std::min(before[group].size(), after[group].size());
            for (std::size_t place = 0; place < shared; ++place) {
                EXPECT_EQ(after[group][place], before[group][place]) << "group " << group << ", place " << place;
            }
        }
    };
    showsWhatTheBarsSay();
    const auto idle = groups();

    store().photoLibrary()->setRowQueueStatusByRowID({{rows[0].id, RowQueueStatus::running}});
    store().runs()->setIsRunningRows(true);
    scene->settle();
    showsWhatTheBarsSay();
    const auto running = groups();
    EXPECT_NE(names(running[0]), names(idle[0]));
    keptShared(idle, running);

    store().photoLibrary()->setRowQueueStatusByRowID({});
    store().runs()->setIsRunningRows(false);
    scene->settle();
    showsWhatTheBarsSay();
    EXPECT_EQ(names(groups()[0]), names(idle[0]));
    keptShared(running, groups());
    EXPECT_TRUE(scene->problems().isEmpty()) << scene->problems().join(QLatin1Char('\n')).toStdString();
}

TEST_F(MainWindowSceneTest, ARunsStartKeepsTheGroupCardsAndTheHiddenFixedCountBarMakesNothing)
{
    using photo_workspace_test::photo;
    using photo_workspace_test::row;
    std::vector<ImageRow> rows{row({photo("IMG_3101.jpg")}), row({photo("IMG_3102.jpg")})};
    store().photoLibrary()->setRows(rows);
    scene->settle();
    QQuickItem* firstCard = scene->item(QStringLiteral("groupRow_1"));
    QQuickItem* secondCard = scene->item(QStringLiteral("groupRow_2"));
    ASSERT_TRUE(firstCard && secondCard);
    ASSERT_TRUE(shows(QStringLiteral("groupRowRemove_1")));
    // The fixed-count bar is not on screen: its buttons, made afresh with
    // every change the intake announces, would be made for nothing.
    // The items under `root` whose names start so, made or not yet shown.
    const auto itemsUnder = [](QQuickItem* root, const QString& prefix) {
        std::vector<QQuickItem*> found;
        std::vector<QQuickItem*> next{root};
        while (!next.empty()) {
            QQuickItem* item = next.back();
            next.pop_back();
            if (item->objectName().startsWith(prefix)) found.push_back(item);
            for (QQuickItem* child : item->childItems()) next.push_back(child);
        }
        return found;
    };
    const auto fixedCountButtons = [&] {
        return itemsUnder(scene->item(QStringLiteral("fixedCountBar")), QStringLiteral("fixedCountAction_")).size();
    };
    EXPECT_EQ(fixedCountButtons(), 0u);

    // The run's start shows the group rows alone: the same cards, without the
    // library, their editing buttons gone.
    store().photoLibrary()->setRowQueueStatusByRowID({{rows[0].id, RowQueueStatus::running}});
    store().runs()->setIsRunningRows(true);
    scene->settle();
    EXPECT_FALSE(shows(QStringLiteral("photoLibraryCard")));
    EXPECT_EQ(scene->item(QStringLiteral("groupRowsTitle"))->property("text").toString(),
              QStringLiteral("Group Progress"));
    EXPECT_EQ(scene->item(QStringLiteral("groupRow_1")), firstCard);
    EXPECT_EQ(scene->item(QStringLiteral("groupRow_2")), secondCard);
    QQuickItem* groupRows = scene->item(QStringLiteral("groupRowsCard"));
    QQuickItem* split = scene->item(QStringLiteral("photoIntakeSplit"));
    EXPECT_GE(groupRows->height(), split->height() - 2) << "the group rows fill the workspace alone";
    const auto removeButton = [&] {
        const std::vector<QQuickItem*> buttons = itemsUnder(firstCard, QStringLiteral("groupRowRemove_1"));
        return !buttons.empty() && buttons.front()->isVisible();
    };
    EXPECT_FALSE(removeButton());
    EXPECT_EQ(fixedCountButtons(), 0u);
    EXPECT_TRUE(scene->problems().isEmpty()) << scene->problems().join(QLatin1Char('\n')).toStdString();

    // Once the run ends, the library and the buttons are back.
    store().runs()->setIsRunningRows(false);
    store().photoLibrary()->setRowQueueStatusByRowID({});
    scene->settle();
    EXPECT_TRUE(shows(QStringLiteral("photoLibraryCard")));
    EXPECT_TRUE(scene->waitUntil([&] { return removeButton(); }));
}

TEST_F(MainWindowSceneTest, TheActionBarsProviderMenuPicksTheNextRunsProvider)
{
    store().photoLibrary()->setAvailableImages({photo_workspace_test::photo("IMG_2041.jpg")});
    scene->settle();
    const LLMProvider profileProvider = store().profile().selectedLLMProvider;
    const LLMProvider other = profileProvider == LLMProvider::google ? LLMProvider::openAI : LLMProvider::google;
    QQuickItem* menuButton = scene->item(QStringLiteral("runAction_providerMenu"));
    ASSERT_TRUE(menuButton);
    EXPECT_TRUE(menuButton->isVisible());
    EXPECT_EQ(menuButton->property("text").toString(),
              QString::fromStdString("AI Provider: " + std::string(displayName(profileProvider))));

    // The action bar shows the shared runtime menu: a pick is the next run's provider at once.
    scene->click(menuButton);
    auto* option = menuButton->findChild<QQuickItem*>(
        QStringLiteral("runtimeProviderOption_") +
        QString::fromUtf8(rawValue(other).data(), qsizetype(rawValue(other).size())));
    ASSERT_TRUE(option);
    ASSERT_TRUE(scene->waitUntil([&] { return option->isVisible(); }));
    scene->saveScreenshot(QStringLiteral("main-window-provider-menu"));
    auto* menu = menuButton->findChild<QObject*>(QStringLiteral("runtimeProviderMenu"));
    ASSERT_TRUE(menu);
    scene->click(option);
    EXPECT_EQ(store().runs()->activeRunConfiguration().llmProviderOverride, other);
    EXPECT_TRUE(scene->waitUntil([&] { return !menu->property("opened").toBool(); })) << "a pick closes the menu";
    EXPECT_TRUE(scene->waitUntil([&] {
        return menuButton->property("text").toString() ==
               QString::fromStdString("AI Provider: " + std::string(displayName(other)));
    }));

    // While rows run the menu stays shut, and one left open closes. (The pick made the menu's entries anew.)
    scene->click(menuButton);
    auto* reopened = menuButton->findChild<QQuickItem*>(QStringLiteral("runtimeProviderOption_openAI"));
    ASSERT_TRUE(reopened);
    ASSERT_TRUE(scene->waitUntil([&] { return reopened->isVisible(); }));
    store().runs()->setIsRunningRows(true);
    scene->settle();
    EXPECT_FALSE(menuButton->isEnabled());
    EXPECT_TRUE(scene->waitUntil([&] { return !reopened->isVisible(); }));
}

} // namespace
} // namespace quendral
