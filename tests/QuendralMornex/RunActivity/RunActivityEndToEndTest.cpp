// A seller's Draft Builder run of three rows through the application object,
// the real clients and the fake provider and eBay, watched through the run
// activity views: the running log is listed and previewed in Run Logs, a
// Delete All while the run goes on keeps it (and says so), the Run Results
// sheet shows the run's CSV and saves an equal copy, and "Stop Safely" on the
// run's overlay turns to the disabled "Stopping..." and ends the run before
// its next group.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayInventoryMapping.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::QuickScene;

const char* const activityE2EIdentification = R"({
  "item_name": "LEGO Classic 10696 Medium Creative Brick Box", "ebay_search_term": "lego classic 10696",
  "ebay_catalog_search_term": "", "ebay_title_suggestion": "LEGO Classic 10696 Medium Creative Brick Box",
  "fallback_shipping_included_price": "39.99", "identifier_type": "none", "identifier_value": "", "upc": "",
  "product_variant": "complete", "visible_measurement": "", "measurement_confidence": "low",
  "confidence": "high", "notes": "Box and bricks shown."})";
const char* const activityE2ECategory =
    R"({"category_path": "Toys & Hobbies \\ LEGO Sets", "confidence": "high", "notes": "A boxed LEGO set."})";
const char* const activityE2EFieldFill =
    R"({"field_values": {"Brand": "LEGO", "Condition": "used", "Description": "LEGO Classic 10696."}})";
const char* const activityE2ERefinement = R"({"ebay_title_suggestion": "LEGO Classic 10696 Brick Box",
  "ebay_search_term": "lego classic 10696", "ebay_catalog_search_term": "LEGO Classic 10696",
  "ebay_listing_description": "LEGO Classic 10696 with 484 pieces."})";

std::string activityE2EFileText(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

struct RunActivityEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    FakeEbayService ebay;
    std::unique_ptr<FakeEbayBrowseCatalog> browse;
    std::unique_ptr<FakeEbayTaxonomy> taxonomy;
    /// eBay's Inventory Mapping: every task completes without a preview.
    std::unique_ptr<FakeEbayInventoryMapping> mapping;
    test::FakeOpenAICompatibleProvider openAI;
    LoopbackHttpServer updateSite;
    std::unique_ptr<QuendralMornexApp> app;
    std::unique_ptr<QuickScene> scene;
    /// The provider holds the identification of this row (1-based) until released.
    std::atomic<int> heldRow{0};
    std::atomic<int> identifications{0};
    std::atomic<bool> holding{false};

    RunActivityEndToEndTest()
    {
        ebay.setDeveloperKeys({"activity-e2e-app-id", "activity-e2e-secret", "activity-e2e-RuName"});
        ebay.acceptUserAccessToken("activity-e2e-user-token");
        browse = std::make_unique<FakeEbayBrowseCatalog>(ebay);
        taxonomy = std::make_unique<FakeEbayTaxonomy>(ebay);
        addresses = AppServiceAddresses::allAt(ebay.origin());
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
        openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
            const std::string& body = request.body;
            std::string answer = activityE2EIdentification;
            if (body.find("ebay_listing_description") != std::string::npos) {
                answer = activityE2ERefinement;
            } else if (body.find("field_values") != std::string::npos) {
                answer = activityE2EFieldFill;
            } else if (body.find("category_path") != std::string::npos) {
                answer = activityE2ECategory;
            } else if (++identifications == heldRow) {
                holding = true;
                while (heldRow == identifications) std::this_thread::sleep_for(5ms);
                holding = false;
            }
            return openAI.completion(answer, {.promptTokens = 900, .completionTokens = 80});
        });
        taxonomy->setDefaultTree("EBAY_US", "0", "130");
        taxonomy->setTree("0", R"({"categoryTreeId":"0","categoryTreeVersion":"130","rootCategoryNode":{
            "category":{"categoryId":"0","categoryName":"Root"},"childCategoryTreeNodes":[{
            "category":{"categoryId":"220","categoryName":"Toys & Hobbies"},"childCategoryTreeNodes":[{
            "category":{"categoryId":"19006","categoryName":"LEGO Sets"},"leafCategoryTreeNode":true}]}]}})");
        taxonomy->setCategorySuggestions(
            "0", R"({"categoryTreeId":"0","categoryTreeVersion":"130","categorySuggestions":[]})");
        mapping = std::make_unique<FakeEbayInventoryMapping>(ebay);
        for (int index = 0; index < 5; ++index) {
            browse->addListing({.itemId = "v1|7700" + std::to_string(index) + "|0",
                                .title = "LEGO Classic 10696 Medium Creative Brick Box",
                                .price = std::to_string(25 + index) + ".00",
                                .shippingCostType = "FREE",
                                .categoryId = "19006"});
        }
        sleep = [](std::chrono::duration<double>, const CancellationToken&) {};
    }

    void SetUp() override
    {
        AppStore::Environment instant = environment();
        instant.llmRetrySleep = [](std::chrono::duration<double>) {};
        app = std::make_unique<QuendralMornexApp>(
            std::move(instant), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        AppStore& appStore = *app->store();
        EbayOAuthEnvironmentCredentials credentials;
        credentials.clientID = "activity-e2e-app-id";
        credentials.clientSecret = "activity-e2e-secret";
        credentials.ruName = "activity-e2e-RuName";
        credentials.accessToken = "activity-e2e-user-token";
        credentials.refreshToken = "activity-e2e-refresh-token";
        credentials.accessTokenExpiresAt = now + std::chrono::hours(2);
        credentials.refreshTokenExpiresAt = now + std::chrono::hours(24 * 300);
        appStore.saveEbayOAuthEditingCredentials(credentials, EbayEnvironment::production);
        appStore.activateSellerWorkspace(EbayIdentityUserResponse{.userId = "activity-e2e-seller",
                                                                  .username = "activity_e2e_seller",
                                                                  .accountType = "INDIVIDUAL",
                                                                  .registrationMarketplaceId = "EBAY_US"},
                                         EbayEnvironment::production);
        UserProfile profile = appStore.profile();
        profile.openAIAPIKey = "sk-activity-e2e";
        profile.selectedLLMProvider = LLMProvider::openAI;
        appStore.setProfile(profile);
        appStore.runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
        std::vector<ImageRow> rows;
        for (int rowIndex = 0; rowIndex < 3; ++rowIndex) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
            const std::string name = "activity-" + std::to_string(rowIndex) + ".jpg";
            files::writeAtomically(appStore.backings().imageFolder / name,
                                   test::jpegPhoto(320, 240, 0.85, 3 + rowIndex));
            row.images.push_back(ImportedImage(Uuid::random(), "IMG_" + name, name, now));
            rows.push_back(row);
        }
        appStore.photoLibrary()->setRows(rows);

        QuickScene::Options options;
        options.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(app->contentView())}};
        options.windowSize = {1200, 800};
        scene = QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    id: host
    property ContentView contentView
    RunActivitySheetsLayer { anchors.fill: parent; contentView: host.contentView }
    WorkspaceBlockingOverlay {
        anchors.fill: parent
        visible: host.contentView.overlayCard.isShown
        card: host.contentView.overlayCard
    }
}
)qml",
                                       options);
    }
    void TearDown() override
    {
        heldRow = 0;
        scene.reset();
        app.reset();
    }

    AppStore& appStore() { return *app->store(); }
    ContentView& view() { return *app->contentView(); }

    QQuickWindow* sheetWindow(const char* slot) const
    {
        QObject* loader = scene->find(QString::fromLatin1(slot));
        return loader ? qobject_cast<QQuickWindow*>(loader->property("item").value<QObject*>()) : nullptr;
    }
    QObject* inSheet(const char* slot, const char* name) const
    {
        QQuickWindow* window = sheetWindow(slot);
        return window ? testing_support::findObject(window->contentItem(), QString::fromLatin1(name)) : nullptr;
    }
    void clickInSheet(const char* slot, const char* name)
    {
        auto* target = qobject_cast<QQuickItem*>(inSheet(slot, name));
        ASSERT_TRUE(target) << name;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(sheetWindow(slot), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }
    void presentSheet(SheetRouter::Sheet sheet)
    {
        view().sheets()->present(sheet);
        ASSERT_TRUE(scene->waitUntil([&] {
            return sheetWindow(sheet == SheetRouter::RunLogsSheet ? "runLogsSheetSlot" : "runResultsSheetSlot") !=
                   nullptr;
        }));
    }
    void closeSheet(SheetRouter::Sheet sheet)
    {
        view().sheets()->dismiss(sheet);
        scene->settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    const AppOperationLock* runLock()
    {
        for (const auto& lock : appStore().operationLocks()) {
            if (lock.kind == AppOperationKind::identificationRun) return &lock;
        }
        return nullptr;
    }
};

TEST_F(RunActivityEndToEndTest, TheRunsLogAndResultsAreLookedAfterWhileItRunsAndItStopsSafely)
{
    const fs::path logs = appStore().locations().logsDirectoryPath;
    // An older run's log, which Delete All may take.
    std::ofstream(logs / "run-20250101-080000.log") << "Run started\nResult: SUCCESS\n";
    fs::last_write_time(logs / "run-20250101-080000.log", fs::file_time_type::clock::now() - std::chrono::hours(24));

    heldRow = 1;
    appStore().runs()->runAllRows();
    ASSERT_TRUE(scene->waitUntil([&] { return holding.load(); }, 60s));
    ASSERT_TRUE(appStore().runs()->lastRunLogFilePath());
    const fs::path runLog = *appStore().runs()->lastRunLogFilePath();

    // Run Logs: the running log is the newest, listed and previewed.
    presentSheet(SheetRouter::RunLogsSheet);
    RunFilesSheet* logsSheet = view().runLogsSheet();
    ASSERT_TRUE(scene->waitUntil([&] { return !logsSheet->isListing() && !logsSheet->isLoadingPreview(); }));
    ASSERT_EQ(logsSheet->files()->count(), 2) << fs::exists(logs / "run-20250101-080000.log") << " " << runLog;
    EXPECT_EQ(logsSheet->previewTitle(), QString::fromStdString(runLog.filename().string()));
    EXPECT_GT(logsSheet->preview()->count(), 0);
    scene->settle(100ms);
    fs::create_directories(testing_support::screenshotFolder());
    EXPECT_TRUE(sheetWindow("runLogsSheetSlot")
                    ->grabWindow()
                    .save(QString::fromStdString(
                        (testing_support::screenshotFolder() / "RunActivity-endtoend-logs.png").string())));

    // Delete All while the run goes on: the running log stays, and the message says so.
    clickInSheet("runLogsSheetSlot", "runFilesDeleteAll");
    ASSERT_TRUE(scene->waitUntil([&] { return logsSheet->showingDeleteConfirmation(); }));
    clickInSheet("runLogsSheetSlot", "runFilesConfirmDeleteButton0");
    ASSERT_TRUE(scene->waitUntil([&] { return logsSheet->showingAlert(); }));
    EXPECT_EQ(logsSheet->alertMessage(),
              QStringLiteral("Deleted 1 log file. Kept 1 log file that a running operation is still writing."));
    EXPECT_TRUE(fs::exists(runLog));
    EXPECT_FALSE(fs::exists(logs / "run-20250101-080000.log"));
    closeSheet(SheetRouter::RunLogsSheet);

    // The run goes on to its second group; there the seller stops it from the overlay.
    heldRow = 2;
    ASSERT_TRUE(scene->waitUntil([&] { return identifications == 2 && holding.load(); }, 60s));
    ASSERT_TRUE(scene->waitUntil([&] { return view().overlayCard()->stopTitle() == QStringLiteral("Stop Safely"); }));
    scene->click(QStringLiteral("blockingOverlayCancelButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return view().overlayCard()->stopTitle() == QStringLiteral("Stopping..."); }));
    EXPECT_FALSE(scene->item(QStringLiteral("blockingOverlayCancelButton"))->isEnabled());
    scene->saveScreenshot(QStringLiteral("RunActivity-endtoend-stopping"));
    heldRow = 0;
    ASSERT_TRUE(scene->waitUntil([&] { return runLock() && !runLock()->isActive(); }, 60s));
    EXPECT_EQ(runLock()->status, AppOperationStatus::canceled()) << appStore().lastErrorMessage().value_or("");
    const auto& statuses = appStore().photoLibrary()->rowQueueStatusByRowID();
    const auto& rows = appStore().photoLibrary()->rows();
    EXPECT_EQ(statuses.at(rows[1].id), RowQueueStatus::completed);
    EXPECT_EQ(statuses.at(rows[2].id), RowQueueStatus::queued);
    // The kept log is the run's whole log, from its start to its stop.
    const std::string log = activityE2EFileText(runLog);
    EXPECT_NE(log.find("STOP: Requested by user. Halting before group 3."), std::string::npos) << log;
    EXPECT_NE(log.find("Result: SUCCESS"), std::string::npos);

    // Run Results: the run's CSV is shown and saved as an equal copy.
    const auto results = appStore().runs()->lastRunResultsFilePath();
    ASSERT_TRUE(results);
    presentSheet(SheetRouter::RunResultsSheet);
    RunFilesSheet* resultsSheet = view().runResultsSheet();
    ASSERT_TRUE(scene->waitUntil([&] { return !resultsSheet->isListing() && !resultsSheet->isLoadingPreview(); }));
    EXPECT_EQ(resultsSheet->previewTitle(), QString::fromStdString(fs::path(*results).filename().string()));
    EXPECT_TRUE(resultsSheet->preview()->text().contains(QStringLiteral("LEGO Classic 10696")));
    QObject* panel = inSheet("runResultsSheetSlot", "runFilesSavePanel");
    ASSERT_TRUE(panel);
    clickInSheet("runResultsSheetSlot", "runFilesDownload");
    QObject* dialog = nullptr;
    ASSERT_TRUE(scene->waitUntil([&] {
        dialog = panel->property("dialog").value<QObject*>();
        return dialog && dialog->property("visible").toBool();
    })) << "the save panel opens as soon as it is asked for";
    // Its title shows in its own header, in whatever window shows it.
    const auto shownText = [](const QString& wanted) {
        std::function<bool(QQuickItem*)> holds = [&](QQuickItem* item) {
            if (!item || !item->isVisible()) return false;
            if (item->property("text").toString() == wanted) return true;
            const auto children = item->childItems();
            return std::any_of(children.begin(), children.end(), holds);
        };
        const auto windows = QGuiApplication::topLevelWindows();
        return std::any_of(windows.begin(), windows.end(), [&](QWindow* window) {
            auto* quick = qobject_cast<QQuickWindow*>(window);
            return quick && quick->isVisible() && holds(quick->contentItem());
        });
    };
    EXPECT_TRUE(scene->waitUntil([&] { return shownText(QStringLiteral("Save a Copy")); })) << "the panel is titled";
    // A place of the seller's own, outside the data folder.
    const fs::path exports = fs::temp_directory_path() / ("quendral-activity-exports-" + std::to_string(::getpid()));
    fs::create_directories(exports);
    const fs::path copy = exports / "copy.csv";
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(QString::fromStdString(copy.string())));
    QMetaObject::invokeMethod(dialog, "accepted");
    ASSERT_TRUE(scene->waitUntil([&] { return resultsSheet->showingAlert(); }));
    EXPECT_EQ(resultsSheet->alertTitle(), QStringLiteral("Download Complete"));
    EXPECT_EQ(resultsSheet->alertMessage(), QStringLiteral("Saved to ") + QString::fromStdString(copy.string()));
    EXPECT_EQ(activityE2EFileText(copy), activityE2EFileText(*results));
    closeSheet(SheetRouter::RunResultsSheet);
    fs::remove_all(exports);
}

} // namespace
} // namespace quendral
