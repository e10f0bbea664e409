// The AI Usage workspace drawn offscreen: screenshots of the history (empty,
// filled, no matches) and of a report's details, and a seller's pass through
// the real window: the sidebar's AI Usage entry, a custom date typed and
// then picked in the calendar, and Reset.

#include <QFont>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "QuendralMornex/AIUsage/AIUsageTestReports.h"
#include "QuendralMornex/AIUsage/AIUsageWorkspace.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/ListDelegatesMade.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

using test_support::usageReport;
using testing_support::QuickScene;

// Fixes the clock at 20 March 2025, 09:30, so that report ages, the custom range and the
// screenshots come out the same on whatever day the tests run.
struct AIUsageSceneTest : ::testing::Test, test_support::AppStoreFixture {
    AIUsageSceneTest() { now = *date::parse("2025-03-20 09:30:00", "yyyy-MM-dd HH:mm:ss"); }

    // Counts back in whole 24-hour steps from the fixed clock: daysAgo(12) is 8 March 2025, 09:30.
    Date daysAgo(int days) { return now - std::chrono::hours(24 * days); }

    // Stores three reports that ended on 19, 17 and 8 March. The tests find them by row number,
    // newest first, so changing an age here can move a report to another row or across a custom
    // range's start.
    void storeReports()
    {
        std::vector<Uuid> items;
        for (int i = 0; i < 3; ++i) items.push_back(Uuid::random());
        RunUsageReport fastID = usageReport({.endedAt = daysAgo(1), .itemIDs = items, .cacheRead = 400});
        fastID.contextName = "Vintage cameras";
        // The items are edited in an unpacked copy, which must be assigned back below for the
        // changes to reach the report.
        std::vector<RunUsageItemSummary> fastIDItems = fastID.items.unpacked();
        // Index 1 of three is the item numbered 2. It stays in the middle whether the items run 3,
        // 2, 1 as stored or 1, 2, 3 as shown, so the details tests find it at index 1 too.
        fastIDItems[1].status = RowRunStatus::failed;
        fastIDItems[1].itemName = "A camera body with a long name that will not fit in the item column of the table";
        fastID.items = fastIDItems;
        store().storeRunUsageReport(fastID);
        store().storeRunUsageReport(usageReport({.runTypeID = "test-api-key",
                                                 .area = AIUsageArea::profile,
                                                 .provider = LLMProvider::anthropic,
                                                 .modelName = "claude-sonnet-5",
                                                 .endedAt = daysAgo(3)}));
        // The model name looks like markup on purpose: the history must give it back as plain
        // characters. Of its 10,000 input tokens 8,000 were read from the cache, which leaves
        // 2,000 for the input column.
        store().storeRunUsageReport(usageReport({.runTypeID = "build-drafts",
                                                 .area = AIUsageArea::draftBuilder,
                                                 .provider = LLMProvider::moonshot,
                                                 .modelName = "<b>kimi</b>",
                                                 .endedAt = daysAgo(12),
                                                 .input = 10000,
                                                 .cacheRead = 8000}));
    }

    // Loads the workspace's own QML without the main window around it. The scene works on the
    // view's workspace object, so the view must outlive the scene: the tests declare the view
    // first. Two scenes may share one view, and then show the same filters and reports.
    std::unique_ptr<QuickScene> loadWorkspace(ContentView& view, QSize size = {1280, 820})
    {
        // The workspace is handed over as an initial property, so it is already set when the
        // view's bindings are first evaluated.
        auto scene = QuickScene::load(
            QStringLiteral("AIUsage/AIUsageWorkspaceView.qml"),
            {.initialProperties = {{QStringLiteral("workspace"), QVariant::fromValue(view.aiUsage())}},
             .windowSize = size});
        scene->settle(std::chrono::milliseconds(150));
        return scene;
    }
};

// Takes one scene through its states in turn: empty, filled, then filtered down to nothing. The
// order matters, since each step builds on the store and filters the step before left behind.
TEST_F(AIUsageSceneTest, HistoryStates)
{
    ContentView view(store());
    auto scene = loadWorkspace(view);
    EXPECT_TRUE(scene->item(QStringLiteral("aiUsageEmptyState"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageEmptyState"))->property("title").toString(),
              QStringLiteral("No AI Usage Yet"));
    EXPECT_FALSE(scene->item(QStringLiteral("aiUsageLatestEntry"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("aiUsageResetFilters"))->isVisible());
    scene->saveScreenshot(QStringLiteral("AIUsageHistoryEmpty"));

    // Stored while the scene is already up, so the table has to replace the empty state through
    // change notifications and not through a fresh load.
    storeReports();
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_TRUE(scene->item(QStringLiteral("aiUsageHistoryTable"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageEntryCount"))->property("text").toString(),
              QStringLiteral("3 entries"));
    // Row 2 is the oldest report, the one that ended twelve days ago.
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageHistoryProviderModel_2"))->property("text").toString(),
              QStringLiteral("Moonshot \u2022 <b>kimi</b>"));
    // Input is shown without the cached part: 10,000 less 8,000 read from the cache gives 2,000.
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageHistoryInput_2"))->property("text").toString(),
              QStringLiteral("2,000"));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageHistoryCost_0"))->property("text").toString(),
              QStringLiteral("$0.0125"));
    // Each cell in its column's face: the table's medium face, token counts in the fixed-width one.
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageHistoryCost_0"))->property("font").value<QFont>(),
              AppFonts::fontFor(AppFonts::Medium, 12));
    const QFont tokens = scene->item(QStringLiteral("aiUsageHistoryInput_2"))->property("font").value<QFont>();
    EXPECT_EQ(tokens.family(), QStringLiteral("monospace"));
    EXPECT_EQ(tokens.weight(), QFont::DemiBold);
    EXPECT_EQ(tokens.pixelSize(), 12);
    scene->saveScreenshot(QStringLiteral("AIUsageHistory"));

    // Narrower than the table: it scrolls sideways inside its card.
    auto narrow = loadWorkspace(view, {900, 700});
    auto* table = narrow->item(QStringLiteral("aiUsageHistoryTable"));
    EXPECT_GT(table->property("contentWidth").toReal(), table->width());
    narrow->saveScreenshot(QStringLiteral("AIUsageHistoryNarrow"));

    // None of the stored reports belongs to this area, so the list comes out empty although the
    // store still holds three. That difference decides which title the empty state bears.
    view.aiUsage()->chooseAreaFilter(4); // Live eBay Listings
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageEmptyState"))->property("title").toString(),
              QStringLiteral("No Matching Entries"));
    EXPECT_TRUE(scene->item(QStringLiteral("aiUsageResetFilters"))->isVisible());
    scene->saveScreenshot(QStringLiteral("AIUsageHistoryNoMatches"));
}

// The reports start-up only counted land when the screen first shows, in one
// turn of the UI thread that also makes the table's rows. Neither that turn
// nor the screen's first show makes what the seller does not see: a closed
// filter menu, the custom dates, a report's details or the empty state. Each
// is made when it is first needed, and a menu opened after the reports came
// lists their choices.
TEST_F(AIUsageSceneTest, TheFirstShowMakesNoMenuDatesDetailsOrEmptyStateItDoesNotShow)
{
    // The reports are written to the app's folder before the store below is made, because that
    // store looks at the file as it starts.
    const std::filesystem::path file = appFolder / "metadata" / "run-usage-reports.json";
    std::filesystem::create_directories(file.parent_path());
    RunUsageReportingCoordinator::writeRunUsageReports(
        {usageReport({.endedAt = daysAgo(1)}),
         usageReport({.runTypeID = "test-api-key", .provider = LLMProvider::moonshot, .endedAt = daysAgo(2)})},
        file);
    // A second store over the same environment stands in for a fresh launch. The fixture's own
    // store would take reports through storeRunUsageReport, and the state where they are counted
    // but not yet read would not come about.
    AppStore counted(environment());
    ASSERT_TRUE(test_support::waitForStoreJobs(counted));
    // The test means something only from this state: with the list already read, the reports could
    // not land later, while the screen is up.
    ASSERT_FALSE(counted.runs()->runUsageReportsLoaded());
    ContentView view(counted);
    auto scene = loadWorkspace(view);
    const QStringList unseen{
        "aiUsageDateFilterMenu", "aiUsageAreaFilterMenu", "aiUsageActionFilterMenu", "aiUsageProviderFilterMenu",
        "aiUsageStartDateInput", "aiUsageEndDateInput",   "aiUsageDetails",          "aiUsageEmptyState"};
    // Run twice, before and after the reports land, with the moment passed in so that a failure
    // tells which of the two made the object.
    const auto expectNoneMade = [&](const char* when) {
        for (const QString& name : unseen) EXPECT_EQ(scene->find(name), nullptr) << name.toStdString() << when;
    };
    expectNoneMade(" made before the reports came");

    // Entering the screen is what starts the reading. The jobs are waited for first and the scene
    // settled after, so that the rows are checked once the reports have reached the table.
    view.setMainScreenMode(MainScreenMode::runUsage);
    ASSERT_TRUE(test_support::waitForStoreJobs(counted));
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageEntryCount"))->property("text").toString(),
              QStringLiteral("2 entries"));
    EXPECT_TRUE(scene->item(QStringLiteral("aiUsageHistoryRow_1")));
    expectNoneMade(" made when the reports came");

    scene->click(QStringLiteral("aiUsageProviderFilterButton"));
    // The menu is made on the click, so its option may not exist at first: the lookup allows for
    // null and is repeated until the option is there and visible.
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* option = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("aiUsageProviderFilterOption_1")));
        return option && option->isVisible();
    }));
    // The two reports name OpenAI, the default of the test reports, and Moonshot. Finding Moonshot
    // as the second choice shows that the menu was filled from the reports that came later.
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageProviderFilterOption_1"))->property("text").toString(),
              QStringLiteral("Moonshot"));
    EXPECT_EQ(scene->find(QStringLiteral("aiUsageDateFilterMenu")), nullptr) << "a menu not opened is not made";

    // The rest goes through the workspace and not through clicks, which leaves the date menu
    // unopened: the date inputs must appear because the filter changed.
    view.aiUsage()->chooseDateFilter(3); // Custom
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* input = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("aiUsageStartDateInput")));
        return input && input->isVisible();
    }));
    view.aiUsage()->openReport(0);
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* details = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("aiUsageDetails")));
        return details && details->isVisible();
    }));
}

// The table is wider than its card: the turn the reports land in makes no
// row's "Open" button while its column lies out of view. Scrolled or sized
// into view, the button is there at once (the making the engine does between
// turns held back by the test), as tall as the row kept room for, and opens
// its report.
struct OpenIntoView {
    // Serves as the end of the test's name as well, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // Changes the scene so that the table's last column comes into view. The test settles the
    // scene afterwards, so a way need not wait for itself.
    std::function<void(QuickScene&)> bring;
    // Without this GoogleTest would print the parameter as raw bytes in its messages.
    friend void PrintTo(const OpenIntoView& way, std::ostream* out) { *out << way.name; }
};

// The same clock, store and helpers as the other scene tests, run once for each way of bringing
// the button into view.
struct AIUsageOpenOutOfViewSceneTest : AIUsageSceneTest, ::testing::WithParamInterface<OpenIntoView> {};

TEST_P(AIUsageOpenOutOfViewSceneTest, TheTurnTheReportsLandInMakesNoOpenButtonOutOfView)
{
    ContentView view(store());
    // The engine does not own its controller. Declared before the scene, this one is destroyed
    // after it and stays valid for as long as the engine may use it.
    QQmlIncubationController held;
    auto scene = loadWorkspace(view);
    // Set after the load, so the workspace itself is made as usual. From here on, objects made
    // asynchronously advance only when the test drives the controller.
    scene->engine().setIncubationController(&held);
    storeReports();
    scene->settle(std::chrono::milliseconds(100));
    QQuickItem* row = scene->item(QStringLiteral("aiUsageHistoryRow_0"));
    ASSERT_TRUE(row && row->isVisible());
    // Looked for among what is made: a find would wait for the making held back.
    EXPECT_EQ(testing_support::findMadeObject(scene->root(), QStringLiteral("aiUsageHistoryOpen_0")), nullptr)
        << "made out of view";
    // Taken while the button does not exist yet, to compare with the height once it does.
    const qreal rowHeight = row->height();

    GetParam().bring(*scene);
    scene->settle(std::chrono::milliseconds(100));
    // The controller has not been driven yet, so a button found here was made at once and not left
    // to the making between turns.
    QQuickItem* open = scene->item(QStringLiteral("aiUsageHistoryOpen_0"));
    ASSERT_TRUE(open && open->isVisible()) << "made once in view";
    EXPECT_EQ(row->height(), rowHeight) << "the row kept the button's room";
    // The rest the engine makes between turns (the filter menus' choices among it), let go.
    while (held.incubatingObjectCount() > 0) held.incubateFor(1000);
    scene->click(QStringLiteral("aiUsageHistoryOpen_0"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* details = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("aiUsageDetails")));
        return details && details->isVisible();
    }));
    // Opening a report also records it in the shell's state, not just in the details on screen.
    EXPECT_TRUE(view.viewState().shellState().selectedRunUsageReport.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    ScrolledOrWidened, AIUsageOpenOutOfViewSceneTest,
    ::testing::Values(OpenIntoView{"Scrolled",
                                   [](QuickScene& scene) {
                                       QQuickItem* table = scene.item(QStringLiteral("aiUsageHistoryTable"));
                                       // The furthest offset to the right is the content's width
                                       // less the visible width: content 1500 wide in a table 1200
                                       // wide scrolls to 300.
                                       table->setProperty("contentX",
                                                          table->property("contentWidth").toReal() - table->width());
                                   }},
                      OpenIntoView{"Widened",
                                   [](QuickScene& scene) {
                                       // Window and root item are both widened, so the new width
                                       // does not depend on the root following its window. The
                                       // height stays at the 820 the scene was loaded with.
                                       scene.window()->resize(1900, 820);
                                       qobject_cast<QQuickItem*>(scene.root())->setWidth(1900);
                                   }}),
    [](const ::testing::TestParamInfo<OpenIntoView>& info) { return std::string(info.param.name); });

// Fourteen reports in a 900 by 700 window overflow the table both ways, which is when a vertical
// bar could end up over the rows' right edge.
TEST_F(AIUsageSceneTest, AHistoryOfMoreRowsThanItShowsKeepsItsBarBesideTheRows)
{
    ContentView view(store());
    for (int day = 1; day <= 14; ++day) store().storeRunUsageReport(usageReport({.endedAt = daysAgo(day)}));
    auto scene = loadWorkspace(view, {900, 700});
    auto* table = scene->item(QStringLiteral("aiUsageHistoryTable"));
    auto* rows = scene->item(QStringLiteral("aiUsageHistoryRows"));
    ASSERT_TRUE(table && rows);
    ASSERT_GT(rows->property("contentHeight").toReal(), rows->height()) << "more rows than the table shows";
    QQuickItem* bar = nullptr;
    // The bar is looked for among the table's direct children, beside the content that scrolls and
    // not inside it. Matching with inherits also accepts a bar styled as a type derived from the
    // Qt class.
    for (QQuickItem* child : table->childItems())
        if (child->inherits("QQuickScrollBar") && child->property("orientation").toInt() == Qt::Vertical) bar = child;
    ASSERT_TRUE(bar && bar->isVisible()) << "the rows' bar shows";

    // Scrolled sideways to its end, the rows' edge stands left of the bar.
    table->setProperty("contentX", table->property("contentWidth").toReal() - table->width());
    scene->settle(std::chrono::milliseconds(100));
    auto* row = scene->item(QStringLiteral("aiUsageHistoryRow_0"));
    ASSERT_TRUE(row);
    // Row and bar have different parents, and the row moves with the sideways scroll, so both
    // edges are turned into scene coordinates before they are compared.
    const qreal rowRight = row->mapToScene(QPointF(row->width(), 0)).x();
    const qreal barLeft = bar->mapToScene(QPointF(0, 0)).x();
    EXPECT_LE(rowRight, barLeft) << "the bar lies beside the rows, not over their edge";
    scene->saveScreenshot(QStringLiteral("AIUsageHistoryScrolledToItsEnd"));
}

// The history's first show in the real window makes the rows it shows, not
// the reports it lists: of sixty listed, a row for each on screen and at most
// one beyond.
TEST_F(AIUsageSceneTest, AFirstShowMakesOnlyTheRowsOnScreen)
{
    // Answers the app's update check from this machine with no update available, so the test needs
    // no network. Declared before the app, the server is still there when the app is destroyed.
    LoopbackHttpServer updateSite;
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    // From here store() means the app's own store, so the reports stored next are those the window
    // lists.
    adoptStore(app.store());
    for (int day = 1; day <= 60; ++day) store().storeRunUsageReport(usageReport({.endedAt = daysAgo(day)}));
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1180, 820}});
    scene->click(QStringLiteral("sidebarItem_runUsage"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* row = scene->find(QStringLiteral("aiUsageHistoryRow_0"));
        return row && qobject_cast<QQuickItem*>(row)->isVisible();
    }));
    scene->settle(std::chrono::milliseconds(200));

    QQuickItem* list = scene->item(QStringLiteral("aiUsageHistoryRows"));
    ASSERT_TRUE(list);
    // The list knows all sixty reports; the checks that follow are about how many of them got a
    // row object.
    EXPECT_EQ(list->property("count").toInt(), 60);
    const auto [made, shown] = testing_support::listDelegatesMade(*list, QStringLiteral("aiUsageHistoryRow_"));
    // The lower bound keeps the test from passing on a list that shows next to nothing, the upper
    // one from passing on a list tall enough for all sixty.
    EXPECT_GE(shown, 3u);
    EXPECT_LT(shown, 60u);
    EXPECT_LE(made, shown + 1) << "a row made for every row shown, and at most one beyond";
    // The app and its store end with this test body, before the fixture does, so the fixture must
    // let go of the store first.
    adoptStore(nullptr);
}

// The window is 1700 wide so that the Open button can be clicked without scrolling; at the default
// 1280 its column lies out of view.
TEST_F(AIUsageSceneTest, ReportDetails)
{
    ContentView view(store());
    storeReports();
    auto scene = loadWorkspace(view, {1700, 900});
    scene->click(QStringLiteral("aiUsageHistoryOpen_0"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* details = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("aiUsageDetails")));
        return details && details->isVisible();
    }));
    scene->settle(std::chrono::milliseconds(150));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageDetailTitle"))->property("text").toString(),
              QStringLiteral("Identify Items"));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageToolbarBadge_2"))->property("text").toString(),
              QStringLiteral("Cached 400"));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageSummaryValue_Context"))->property("text").toString(),
              QStringLiteral("Vintage cameras"));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageMetadataValue_Cache Read"))->property("text").toString(),
              QStringLiteral("400"));
    // Items by number: 1, 2, 3 (stored as 3, 2, 1).
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageItemNumber_0"))->property("text").toString(), QStringLiteral("1"));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageItemNumber_2"))->property("text").toString(), QStringLiteral("3"));
    // The item numbered 2, which storeReports marked as failed and gave the long name.
    auto* failed = scene->item(QStringLiteral("aiUsageItemStatus_1"));
    EXPECT_EQ(failed->property("tint").value<QColor>(), AppPalette::danger());
    auto* longName = scene->item(QStringLiteral("aiUsageItemName_1"));
    // True only when the text was cut to fit, so this also fails if the column grows wide enough
    // for the whole name.
    EXPECT_TRUE(longName->property("truncated").toBool());
    EXPECT_EQ(longName->property("font").value<QFont>(), AppFonts::fontFor(AppFonts::Medium, 13));
    scene->saveScreenshot(QStringLiteral("AIUsageDetails"));

    scene->click(QStringLiteral("aiUsageAllEntries"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("aiUsageHistoryCard"))->isVisible(); }));
    // Going back must clear the selection too, or the shell would still hold the report as open.
    EXPECT_FALSE(view.viewState().shellState().selectedRunUsageReport.has_value());
}

// Follows the start date from typed text to filter to row count, then the same by calendar. The
// reports ended on 19, 17 and 8 March, so a start of 5 March keeps three and a start of 10 March
// keeps two.
TEST_F(AIUsageSceneTest, ACustomRangeTypedAndPickedInTheRealWindow)
{
    LoopbackHttpServer updateSite;
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    adoptStore(app.store());
    storeReports();
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1500, 1000}});
    scene->click(QStringLiteral("sidebarItem_runUsage"));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("aiUsageWorkspace"))->isVisible(); }));
    AIUsageWorkspace& workspace = *app.contentView()->aiUsage();
    EXPECT_EQ(workspace.reports()->count(), 3);

    scene->click(QStringLiteral("aiUsageDateFilterButton"));
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* option = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("aiUsageDateFilterOption_3")));
        return option && option->isVisible();
    }));
    scene->click(QStringLiteral("aiUsageDateFilterOption_3"));
    ASSERT_TRUE(scene->waitUntil([&] { return workspace.showsCustomRange(); }));
    ASSERT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("aiUsageCustomRange"))->isVisible(); }));
    // Choosing the custom range counts as an active filter by itself, before a date is changed.
    EXPECT_TRUE(scene->item(QStringLiteral("aiUsageResetFilters"))->isVisible());

    // Type a start in the marketplace's order and press Return.
    ASSERT_TRUE(scene->waitUntil([&] {
        // The menu must have closed, and the scene settled, before the next click, so that the
        // click lands on the field and not on the menu.
        auto* menu = scene->find(QStringLiteral("aiUsageDateFilterMenu"));
        return menu && !menu->property("visible").toBool();
    }));
    scene->settle(std::chrono::milliseconds(300));
    scene->click(QStringLiteral("aiUsageStartDateInput"));
    ASSERT_TRUE(
        scene->waitUntil([&] { return scene->item(QStringLiteral("aiUsageStartDateInput"))->hasActiveFocus(); }));
    // Selects the text already in the field, so that typing replaces it instead of adding to it.
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    // Both numbers could be a month, so the order shows: month first gives 5 March, day first
    // would give 3 May. Dashes and single digits are accepted and rewritten as 03/05/2025.
    scene->typeText(QStringLiteral("3-5-2025"));
    scene->pressKey(Qt::Key_Return);
    ASSERT_TRUE(scene->waitUntil(
        [&] { return workspace.filterState().customStartDate == *date::parse("2025-03-05", "yyyy-MM-dd"); }));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageStartDateInput"))->property("text").toString(),
              QStringLiteral("03/05/2025"));
    EXPECT_EQ(workspace.reports()->count(), 3);

    // Pick the 10th in the start's calendar: the popover closes.
    scene->click(QStringLiteral("aiUsageStartDateCalendarButton"));
    // The day cell may exist before its popover is on screen, so it must also belong to a window
    // before it is clicked. Its name carries year, month and day without leading zeros.
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* day = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("aiUsageStartDateDay_2025_3_10")));
        return day && day->isVisible() && day->window() != nullptr;
    }));
    scene->settle(std::chrono::milliseconds(300));
    scene->click(QStringLiteral("aiUsageStartDateDay_2025_3_10"));
    ASSERT_TRUE(scene->waitUntil([&] { return !workspace.customStart()->calendarPresented(); }));
    EXPECT_EQ(workspace.filterState().customStartDate, *date::parse("2025-03-10", "yyyy-MM-dd"));
    EXPECT_EQ(scene->item(QStringLiteral("aiUsageStartDateInput"))->property("text").toString(),
              QStringLiteral("03/10/2025"));
    // The report that ended on 8 March now lies before the start and drops out.
    EXPECT_EQ(workspace.reports()->count(), 2);
    scene->saveScreenshot(QStringLiteral("AIUsageCustomRange"));

    scene->click(QStringLiteral("aiUsageResetFilters"));
    ASSERT_TRUE(scene->waitUntil([&] { return !workspace.hasActiveFilters(); }));
    EXPECT_FALSE(scene->item(QStringLiteral("aiUsageCustomRange"))->isVisible());
    EXPECT_EQ(workspace.reports()->count(), 3);
    adoptStore(nullptr);
}

} // namespace
} // namespace quendral
