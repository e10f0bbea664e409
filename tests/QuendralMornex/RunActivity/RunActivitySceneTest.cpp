// The run activity views drawn offscreen from the real main view and store:
// each overlay's card, the activity centre panel (empty, and with its three
// sections), both file sheets, the tags, the stat chip and the busy
// indicator, each grabbed for review; and a seller who selects two logs with
// Ctrl clicks, deletes them and is shown the newest that remains.

#include <QFont>
#include <QFontMetricsF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "QuendralMornex/Components/AppButtonStyle.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::QuickScene;

struct RunActivitySceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    ContentView& contentView()
    {
        if (!view) view = std::make_unique<ContentView>(store());
        return *view;
    }

    Uuid beginLock(AppOperationKind kind, AppOperationScope scope, std::string title, bool cancelable,
                   std::optional<std::string> progress = std::nullopt,
                   std::optional<std::string> logPath = std::nullopt)
    {
        auto locks = store().operationLocks();
        const Uuid id = AppOperationLockCoordinator::beginOperation(locks,
                                                                    {.kind = kind,
                                                                     .scope = scope,
                                                                     .title = std::move(title),
                                                                     .detail = "Reading page 2 of 5.",
                                                                     .isBlocking = true,
                                                                     .isCancelable = cancelable,
                                                                     .progressLabel = std::move(progress),
                                                                     .logPath = std::move(logPath),
                                                                     .maxCompletedHistoryCount = 18},
                                                                    now);
        store().setOperationLocks(std::move(locks));
        return id;
    }
    void finishLock(const Uuid& id, AppOperationStatus status)
    {
        now += 1s;
        auto locks = store().operationLocks();
        AppOperationLockCoordinator::finishOperation(
            locks, {.operationID = id, .status = std::move(status), .maxCompletedHistoryCount = 18}, now);
        store().setOperationLocks(std::move(locks));
    }

    QStringList overlayRowTexts(QuickScene& scene)
    {
        QStringList texts;
        for (int index = 0; auto* row = scene.find(QStringLiteral("blockingOverlayRow_%1").arg(index)); ++index) {
            texts << row->property("text").toString();
        }
        return texts;
    }
};

const QByteArray overlayHost = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    property ContentView contentView
    color: AppPalette.soft
    Text { x: 24; y: 24; text: "Workspace beneath"; font.pixelSize: 20 }
    WorkspaceBlockingOverlay {
        objectName: "overlay"
        anchors.fill: parent
        visible: host.contentView.overlayCard.isShown
        card: host.contentView.overlayCard
    }
}
)qml";

TEST_F(RunActivitySceneTest, EachOverlayShowsItsCardAndItsStop)
{
    auto scene = QuickScene::fromSource(
        overlayHost,
        {.initialProperties = {{"contentView", QVariant::fromValue(&contentView())}}, .windowSize = {900, 600}});
    OverlayCard* card = contentView().overlayCard();
    EXPECT_FALSE(card->isShown());

    // A bulk publish, then its stop.
    contentView().viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.draftPublishOverlayContext = DraftPublishOverlayContext(
            "Publishing 3 Drafts", "Draft 1 of 3: LEGO Classic 10696", DraftPublishOverlayScope::savedDraftBulk);
    });
    ASSERT_TRUE(scene->waitUntil([&] { return card->overlayValue() == OverlayCard::DraftPublishOverlay; }));
    EXPECT_EQ(scene->item(QStringLiteral("blockingOverlayCancelButton"))->property("text").toString(),
              QStringLiteral("Stop Safely"));
    // The application's own indicator turns beside the title, not Qt's grey one.
    QQuickItem* progress = scene->item(QStringLiteral("blockingOverlayProgress"));
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(progress->property("running").toBool());
    scene->settle(100ms);
    scene->saveScreenshot(QStringLiteral("RunActivity-overlay-publish"));
    contentView().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.draftPublishCancellationRequested = true; });
    ASSERT_TRUE(scene->waitUntil([&] { return card->stopTitle() == QStringLiteral("Stopping..."); }));
    EXPECT_FALSE(scene->item(QStringLiteral("blockingOverlayCancelButton"))->isEnabled());
    EXPECT_TRUE(overlayRowTexts(*scene).contains(
        QStringLiteral("Stopping after the current draft finishes. No additional drafts will be published.")));
    scene->saveScreenshot(QStringLiteral("RunActivity-overlay-publish-stopping"));

    // With a category change as well, only the publish shows; once it ends, the category change.
    contentView().viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.draftCategoryChangeOverlayContext = DraftCategoryChangeOverlayContext{.title = "Updating eBay Category",
                                                                                    .detail = "Moving to LEGO Sets."};
    });
    EXPECT_EQ(card->overlayValue(), OverlayCard::DraftPublishOverlay);
    contentView().viewState().updateOperationsState([](DraftOperationsViewState& state) {
        state.draftPublishOverlayContext.reset();
        state.draftPublishCancellationRequested = false;
    });
    ASSERT_TRUE(scene->waitUntil([&] { return card->overlayValue() == OverlayCard::DraftCategoryChangeOverlay; }));
    EXPECT_FALSE(scene->item(QStringLiteral("blockingOverlayCancelButton"))->isVisible());
    scene->settle(50ms);
    scene->saveScreenshot(QStringLiteral("RunActivity-overlay-category-change"));
    contentView().viewState().updateOperationsState(
        [](DraftOperationsViewState& state) { state.draftCategoryChangeOverlayContext.reset(); });

    // A blocking sync with its progress label; its stop turns to the disabled "Stopping...".
    const Uuid sync = beginLock(AppOperationKind::syncEbaySellerListings, AppOperationScope::workspace(),
                                "Syncing eBay Listings", true, "Page 2");
    ASSERT_TRUE(scene->waitUntil([&] { return card->overlayValue() == OverlayCard::BlockingOverlay; }));
    EXPECT_EQ(overlayRowTexts(*scene),
              (QStringList{"Page 2", "Reading page 2 of 5.", "Changes are paused until this operation finishes."}));
    EXPECT_TRUE(scene->item(QStringLiteral("blockingOverlayDimInput"))->property("enabled").toBool());
    scene->settle(50ms);
    scene->saveScreenshot(QStringLiteral("RunActivity-overlay-blocking"));
    auto locks = store().operationLocks();
    AppOperationLockCoordinator::updateOperation(locks,
                                                 {.operationID = sync,
                                                  .status = AppOperationStatus::cancelRequested(),
                                                  .progressLabel = "Stopping listings sync..."},
                                                 now);
    store().setOperationLocks(std::move(locks));
    ASSERT_TRUE(scene->waitUntil([&] { return card->stopTitle() == QStringLiteral("Stopping..."); }));
    EXPECT_FALSE(card->isStopEnabled());
    EXPECT_TRUE(
        overlayRowTexts(*scene).contains(QStringLiteral("Finishing the current eBay listings step before stopping.")));
    scene->saveScreenshot(QStringLiteral("RunActivity-overlay-blocking-stopping"));
    finishLock(sync, AppOperationStatus::canceled());
    ASSERT_TRUE(scene->waitUntil([&] { return !card->isShown(); }));

    // An identification run leaves the workspace beneath usable.
    const Uuid run = beginLock(AppOperationKind::identificationRun, AppOperationScope::workspace(), "Building Drafts",
                               true, "Group 1 of 3");
    ASSERT_TRUE(scene->waitUntil([&] { return card->stopTitle() == QStringLiteral("Stop Safely"); }));
    EXPECT_FALSE(scene->item(QStringLiteral("blockingOverlayDimInput"))->property("enabled").toBool());
    finishLock(run, AppOperationStatus::succeeded());

    // The draft pool while the Draft Builder's post-run queue is on screen.
    contentView().viewState().updateDraftsState([](DraftsViewState& drafts) {
        drafts.isHydratingPostRunDraftPool = true;
        drafts.isPostRunCollapseMode = true;
        drafts.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
    });
    ASSERT_TRUE(scene->waitUntil([&] { return card->overlayValue() == OverlayCard::DraftPoolHydrationOverlay; }));
    EXPECT_EQ(card->title(), QStringLiteral("Drafts Are Building"));
    scene->settle(50ms);
    scene->saveScreenshot(QStringLiteral("RunActivity-overlay-draft-pool"));
}

TEST_F(RunActivitySceneTest, TheDraftPoolOverlayFadesOutWithItsWordsAndAStopThatNoLongerStops)
{
    contentView().viewState().updateShellState([](ShellViewState& shell) { shell.hasCompletedWorkflowSetup = true; });
    auto scene = QuickScene::load(
        QStringLiteral("Shell/AppRootView.qml"),
        {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(&contentView())}},
         .windowSize = {1280, 860}});
    OverlayCard* card = contentView().overlayCard();
    QQuickItem* overlay = scene->item(QStringLiteral("workspaceOverlay"));
    ASSERT_TRUE(overlay);
    contentView().viewState().updateDraftsState([](DraftsViewState& drafts) {
        drafts.isHydratingPostRunDraftPool = true;
        drafts.isPostRunCollapseMode = true;
        drafts.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
    });
    ASSERT_TRUE(scene->waitUntil([&] { return overlay->opacity() == 1; }));
    const QStringList rows = overlayRowTexts(*scene);
    ASSERT_EQ(rows.size(), 2);

    // The pool is ready: the overlay fades out still saying what it said, on
    // every turn while it shows. The fade lasts 0.18 seconds, so a machine
    // starved of processor time may end it in one step: its middle is grabbed
    // when a turn lands there.
    const auto saysWhatItSaid = [&] {
        return scene->item(QStringLiteral("blockingOverlayTitle"))->property("text").toString() ==
                   QStringLiteral("Drafts Are Building") &&
               overlayRowTexts(*scene) == rows;
    };
    contentView().viewState().updateDraftsState(
        [](DraftsViewState& drafts) { drafts.isHydratingPostRunDraftPool = false; });
    EXPECT_FALSE(card->isShown());
    EXPECT_TRUE(overlay->isVisible()) << "it fades rather than vanishing";
    EXPECT_TRUE(saysWhatItSaid());
    fs::create_directories(testing_support::screenshotFolder());
    bool middleGrabbed = false;
    int turnsSayingOtherwise = 0;
    ASSERT_TRUE(scene->waitUntil([&] {
        if (!overlay->isVisible()) return true;
        if (!saysWhatItSaid()) ++turnsSayingOtherwise;
        if (!middleGrabbed && overlay->opacity() < 0.9 && overlay->opacity() > 0.1) {
            middleGrabbed = true;
            EXPECT_TRUE(scene->window()->grabWindow().save(QString::fromStdString(
                (testing_support::screenshotFolder() / "RunActivity-overlay-draft-pool-fading.png").string())));
        }
        return false;
    }));
    EXPECT_EQ(turnsSayingOtherwise, 0);

    // A stop kept from a blocking operation does nothing once it has ended.
    const Uuid sync = beginLock(AppOperationKind::syncEbaySellerListings, AppOperationScope::workspace(),
                                "Syncing Listings", true, "Page 2");
    ASSERT_TRUE(scene->waitUntil([&] { return card->isStopEnabled(); }));
    finishLock(sync, AppOperationStatus::succeeded());
    ASSERT_TRUE(scene->waitUntil([&] { return !card->isShown(); }));
    EXPECT_FALSE(card->isStopEnabled());
    EXPECT_EQ(card->title().toStdString(), "Syncing Listings");
    card->stop();
    EXPECT_EQ(store().operationLocks().front().status.kind, AppOperationStatus::Kind::succeeded);
}

const QByteArray panelHost = R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    property ContentView contentView
    color: AppPalette.soft
    ActivityCenterPanel {
        objectName: "panel"
        x: 20; y: 20
        width: 360
        activityCenter: host.contentView.activityCenter
    }
}
)qml";

TEST_F(RunActivitySceneTest, ThePanelShowsItsEmptyStateThenItsThreeSections)
{
    auto scene = QuickScene::fromSource(
        panelHost,
        {.initialProperties = {{"contentView", QVariant::fromValue(&contentView())}}, .windowSize = {420, 760}});
    EXPECT_TRUE(scene->item(QStringLiteral("activityCenterEmpty"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("activityCenterScroll"))->isVisible());
    scene->settle(50ms);
    scene->saveScreenshot(QStringLiteral("RunActivity-panel-empty"));

    const Uuid run = beginLock(AppOperationKind::identificationRun, AppOperationScope::workspace(), "Building Drafts",
                               true, "Group 2 of 3", (store().locations().logsDirectoryPath / "run-1.log").string());
    const Uuid failed = beginLock(AppOperationKind::syncEbayAccountData, AppOperationScope::accountSheet(),
                                  "Refreshing eBay Account", true, "Starting...");
    finishLock(failed, AppOperationStatus::failed("The eBay account could not be read."));
    const Uuid draft = Uuid::random();
    const Uuid published = beginLock(AppOperationKind::publishSavedDraft, AppOperationScope::savedDraft(draft),
                                     "Publishing LEGO Classic 10696", false, " \n ");
    finishLock(published, AppOperationStatus::succeeded());
    ASSERT_TRUE(scene->waitUntil([&] { return !scene->item(QStringLiteral("activityCenterEmpty"))->isVisible(); }));
    const auto name = [](const char* prefix, const Uuid& id) {
        return QString::fromLatin1(prefix) + QString::fromStdString(id.uuidString());
    };
    EXPECT_EQ(scene->item(name("operationStatus_", run))->property("text").toString(), QStringLiteral("Active"));
    EXPECT_EQ(scene->item(name("operationStatus_", failed))->property("text").toString(), QStringLiteral("Failed"));
    // In red under its title: what went wrong, not the phase the sync had reached.
    QQuickItem* failedProgress = scene->item(name("operationProgress_", failed));
    QQuickItem* runProgress = scene->item(name("operationProgress_", run));
    ASSERT_TRUE(failedProgress && runProgress);
    EXPECT_EQ(failedProgress->property("text").toString(), QStringLiteral("The eBay account could not be read."));
    EXPECT_EQ(runProgress->property("text").toString(), QStringLiteral("Group 2 of 3"));
    EXPECT_EQ(scene->item(name("operationStatus_", published))->property("text").toString(), QStringLiteral("Done"));
    EXPECT_EQ(scene->item(name("cancel_", run))->property("text").toString(), QStringLiteral("Stop"));
    EXPECT_TRUE(scene->item(name("openLog_", run))->isVisible());
    EXPECT_EQ(scene->item(name("reveal_", run))->property("text").toString(), QStringLiteral("Open Draft Builder"));
    EXPECT_EQ(scene->item(name("reveal_", published))->property("text").toString(), QStringLiteral("Open Draft"));
    EXPECT_EQ(scene->item(name("reveal_", failed))->property("text").toString(), QStringLiteral("Open eBay Account"));
    EXPECT_TRUE(scene->item(name("dismiss_", failed))->isVisible());
    EXPECT_FALSE(scene->item(name("cancel_", published))->isVisible());
    scene->settle(100ms);
    scene->saveScreenshot(QStringLiteral("RunActivity-panel-sections"));

    // Nine more finished: "Recent" keeps the eight most recently updated.
    for (int index = 0; index < 9; ++index) {
        finishLock(beginLock(AppOperationKind::publishSavedDraft, AppOperationScope::app(),
                             "Publish " + std::to_string(index), false),
                   AppOperationStatus::succeeded());
    }
    EXPECT_EQ(contentView().activityCenter()->recentOperations()->count(), 8);
    EXPECT_FALSE(scene->find(name("operationRow_", published)));
}

TEST_F(RunActivitySceneTest, TagsChipAndIndicatorDrawTheirValues)
{
    ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
    store().photoLibrary()->setRows({row});
    RowRunResult result;
    result.rowID = row.id;
    result.status = RowRunStatus::failed;
    result.identifiedItem = "Failed";
    result.runTypeName = "Draft Builder";
    result.runAt = now;
    result.rawResponse = "The provider answered 429:   rate   limited\nretry after 20 s";
    store().photoLibrary()->setRowRunResultsByRowID({{row.id, result}});

    auto scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Rectangle {
    id: host
    property AppStore store
    property string rowID
    color: AppPalette.soft
    Column {
        x: 20; y: 20
        spacing: 12
        RowResultTag { objectName: "resultTag"; store: host.store; rowID: host.rowID }
        RowResultTag { objectName: "missingTag"; store: host.store; rowID: "00000000-0000-0000-0000-000000000000" }
        Row {
            spacing: 8
            DraftPublishQueueStatusTag { status: "queued" }
            DraftPublishQueueStatusTag { objectName: "publishingTag"; status: "publishing" }
            DraftPublishQueueStatusTag { status: "failed" }
        }
        StatChip { objectName: "chip"; label: "Drafts ready"; value: "12 of 14" }
        Row {
            spacing: 24
            HighContrastActivityIndicator { objectName: "indicator48"; size: 48 }
            HighContrastActivityIndicator { objectName: "indicator20"; size: 20 }
        }
    }
}
)qml",
                                        {.initialProperties = {{"store", QVariant::fromValue(&store())},
                                                               {"rowID", QString::fromStdString(row.id.uuidString())}},
                                         .windowSize = {520, 360}});
    auto* tag = scene->item(QStringLiteral("resultTag"));
    EXPECT_TRUE(tag->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("missingTag"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("rowResultTagTitle"))->property("text").toString(),
              QStringLiteral("The provider answered 429: rate limited"));
    auto* model = tag->property("model").value<QObject*>();
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->property("tooltipText")
                    .toString()
                    .endsWith(QStringLiteral(" via Draft Builder\nError: The provider answered 429: rate limited")));
    EXPECT_EQ(scene->item(QStringLiteral("statChipLabel"))->property("text").toString(),
              QStringLiteral("DRAFTS READY"));
    EXPECT_EQ(scene->item(QStringLiteral("statChipValue"))->property("text").toString(), QStringLiteral("12 of 14"));
    EXPECT_EQ(scene->item(QStringLiteral("indicator48"))->width(), 48);
    EXPECT_EQ(scene->item(QStringLiteral("indicator20"))->height(), 20);
    // Both indicators turn in step with the clock.
    scene->settle(60ms);
    const double first = scene->item(QStringLiteral("indicator48"))->property("angle").toDouble();
    const double second = scene->item(QStringLiteral("indicator20"))->property("angle").toDouble();
    EXPECT_NEAR(first, second, 30.0);
    scene->saveScreenshot(QStringLiteral("RunActivity-tags"));
}

struct RunFilesSheetSceneTest : RunActivitySceneTest {
    void writeLog(const std::string& name, int minutesOld)
    {
        const fs::path file = store().locations().logsDirectoryPath / name;
        std::ofstream(file) << "Run started\nGroup 1: LEGO Classic 10696\nResult: SUCCESS\n";
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(minutesOld));
    }

    std::unique_ptr<QuickScene> loadSheet(RunFilesSheet* sheet)
    {
        sheet->open();
        sheet->waitForWork();
        return QuickScene::load(
            QStringLiteral("RunActivity/RunFilesSheetView.qml"),
            {.initialProperties = {{"sheet", QVariant::fromValue(sheet)}}, .windowSize = {1180, 820}});
    }

    void clickRow(QuickScene& scene, int row, Qt::KeyboardModifiers modifiers)
    {
        auto* item = scene.item(QStringLiteral("runFileRow_%1").arg(row));
        ASSERT_TRUE(item);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(scene.window(), Qt::LeftButton, modifiers, centre.toPoint());
    }
};

TEST_F(RunFilesSheetSceneTest, BothSheetsLoadWithTheirFilesAndEmptyStates)
{
    writeLog("run-20261217-100000.log", 5);
    std::ofstream(store().locations().resultsDirectoryPath / "run-20261217-100000.csv") << "Item,Price\nLEGO,39.99\n";
    for (RunFilesSheet* sheet : {contentView().runLogsSheet(), contentView().runResultsSheet()}) {
        auto scene = loadSheet(sheet);
        EXPECT_EQ(scene->item(QStringLiteral("runFilesTitle"))->property("text").toString(), sheet->title());
        EXPECT_TRUE(scene->item(QStringLiteral("runFilesDownload"))->isEnabled());
        scene->settle(100ms);
        scene->saveScreenshot(QStringLiteral("RunActivity-sheet-") + sheet->title().replace(' ', '-'));
    }
    fs::remove(store().locations().resultsDirectoryPath / "run-20261217-100000.csv");
    auto empty = loadSheet(contentView().runResultsSheet());
    EXPECT_TRUE(empty->item(QStringLiteral("runFilesEmptyText"))->isVisible());
    EXPECT_FALSE(empty->item(QStringLiteral("runFilesDeleteAll"))->isEnabled());
    EXPECT_FALSE(empty->item(QStringLiteral("runFilesDownload"))->isEnabled());
    empty->saveScreenshot(QStringLiteral("RunActivity-sheet-empty"));
}

TEST_F(RunFilesSheetSceneTest, ASellerDeletesTwoSelectedLogsAndIsShownTheNewestRemaining)
{
    writeLog("run-20261217-090000.log", 40);
    writeLog("run-20261217-100000.log", 30);
    writeLog("run-20261217-110000.log", 20);
    writeLog("run-20261217-120000.log", 10);
    RunFilesSheet* sheet = contentView().runLogsSheet();
    auto scene = loadSheet(sheet);
    EXPECT_EQ(sheet->previewTitle(), QStringLiteral("run-20261217-120000.log"));

    // The newest two: a click, then a Ctrl click.
    clickRow(*scene, 1, Qt::NoModifier);
    clickRow(*scene, 0, Qt::ControlModifier);
    ASSERT_TRUE(scene->waitUntil([&] { return sheet->selectedCount() == 2; }));
    scene->click(QStringLiteral("runFilesDeleteSelected"));
    ASSERT_TRUE(scene->waitUntil([&] { return sheet->showingDeleteConfirmation(); }));
    scene->settle(100ms);
    scene->saveScreenshot(QStringLiteral("RunActivity-sheet-confirm-delete"));
    EXPECT_EQ(sheet->confirmationMessage(), QStringLiteral("Are you sure you want to delete 2 files?"));
    // A styled confirmation whose Delete is the danger pill.
    EXPECT_EQ(scene->item(QStringLiteral("runFilesConfirmDeleteButton0"))->property("pillStyle").toInt(),
              AppButtonStyle::Danger);
    EXPECT_EQ(scene->item(QStringLiteral("runFilesConfirmDeleteButton0"))->property("text").toString(),
              QStringLiteral("Delete"));
    EXPECT_EQ(scene->item(QStringLiteral("runFilesConfirmDeleteButton1"))->property("pillStyle").toInt(),
              AppButtonStyle::Secondary);
    scene->click(QStringLiteral("runFilesConfirmDeleteButton0"));
    ASSERT_TRUE(scene->waitUntil([&] { return sheet->showingAlert(); }));
    EXPECT_EQ(sheet->alertMessage(), QStringLiteral("Deleted 2 log files."));
    sheet->waitForWork();
    ASSERT_TRUE(scene->waitUntil([&] { return sheet->files()->count() == 2; }));
    EXPECT_EQ(sheet->previewTitle(), QStringLiteral("run-20261217-100000.log"));
    EXPECT_EQ(scene->item(QStringLiteral("runFilesPreviewTitle"))->property("text").toString(),
              QStringLiteral("run-20261217-100000.log"));
    scene->saveScreenshot(QStringLiteral("RunActivity-sheet-delete-alert"));
    scene->click(QStringLiteral("runFilesAlertButton0"));
    ASSERT_TRUE(scene->waitUntil([&] { return !sheet->showingAlert(); }));
}

// A log's lines wrap between words, and inside a word only where one token
// is wider than the preview: a search address, "Dark" and "Bowl" read whole
// on their lines, and a token wider than the view still shows all of it, in
// the sheet at its own size.
TEST_F(RunFilesSheetSceneTest, LogLinesWrapBetweenWordsAndBreakOnlyATokenWiderThanTheView)
{
    const fs::path file = store().locations().logsDirectoryPath / "run-20261217-100000.log";
    std::string words;
    for (int i = 0; i < 12; ++i) words += "Group " + std::to_string(i) + ": Dark Blue Ceramic Serving Bowl answered ";
    std::ofstream(file) << "GET https://api.ebay.com/buy/browse/v1/item_summary/search?q=Dark+Blue+Bowl&limit=50 "
                        << words << "\n"
                        << words << "https://api.ebay.com/buy/browse/v1/item_summary/search?q=Bowl\n"
                        << std::string(400, 'W') << "\n";
    {
        const QSize size(1180, 820);
        RunFilesSheet* sheet = contentView().runLogsSheet();
        sheet->open();
        sheet->waitForWork();
        auto scene = QuickScene::load(
            QStringLiteral("RunActivity/RunFilesSheetView.qml"),
            {.initialProperties = {{"sheet", QVariant::fromValue(sheet)}}, .windowSize = size});
        // The list's lines are items of the list, not children of the sheet.
        const auto shownLines = [&] {
            std::vector<QQuickItem*> lines;
            std::vector<QQuickItem*> pending{qobject_cast<QQuickItem*>(scene->root())};
            while (!pending.empty()) {
                QQuickItem* item = pending.back();
                pending.pop_back();
                if (item->objectName() == QStringLiteral("runFilesPreviewLine")) lines.push_back(item);
                for (QQuickItem* child : item->childItems()) pending.push_back(child);
            }
            return lines;
        };
        ASSERT_TRUE(scene->waitUntil([&] { return shownLines().size() >= 3; }));
        scene->settle(100ms);
        int wordsChecked = 0;
        for (QQuickItem* line : shownLines()) {
            const QString text = line->property("text").toString();
            const QFontMetricsF metrics(line->property("font").value<QFont>());
            EXPECT_LE(line->property("contentWidth").toReal(), line->width() + 0.5) << "nothing runs past the view";
            const auto caret = [&](int position) {
                QRectF rectangle;
                QMetaObject::invokeMethod(line, "positionToRectangle", Q_RETURN_ARG(QRectF, rectangle),
                                          Q_ARG(int, position));
                return rectangle;
            };
            for (qsizetype start = 0; start < text.size();) {
                qsizetype end = text.indexOf(QLatin1Char(' '), start);
                if (end < 0) end = text.size();
                const QString word = text.mid(start, end - start);
                if (!word.isEmpty() && metrics.horizontalAdvance(word) < line->width()) {
                    EXPECT_EQ(caret(int(start)).y(), caret(int(end) - 1).y())
                        << "'" << word.toStdString() << "' is broken across lines";
                    ++wordsChecked;
                }
                start = end + 1;
            }
            if (text.startsWith(QLatin1Char('W'))) {
                EXPECT_GT(caret(int(text.size()) - 1).y(), caret(0).y()) << "the token wider than the view wraps";
            }
        }
        EXPECT_GT(wordsChecked, 100);
        scene->saveScreenshot(QStringLiteral("RunActivity-sheet-wrapped-lines-%1").arg(size.width()));
    }
}

} // namespace
} // namespace quendral
