// The run ribbons' usage badges: the report over exactly the rows with run
// results, its badges drawn by the ribbon's component on its own, and
// "AI Usage" opening that report's details.

#include "QuendralMornex/AIUsage/RunUsageRibbon.h"

#include <QQuickItem>

#include <gtest/gtest.h>

#include "QuendralMornex/AIUsage/AIUsageTestReports.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using test_support::usageReport;
using testing_support::QuickScene;

struct RunUsageRibbonTest : ::testing::Test, test_support::AppStoreFixture {
    RunUsageRibbonTest() { now = *date::parse("2025-03-20 09:30:00", "yyyy-MM-dd HH:mm:ss"); }

    std::vector<Uuid> rows;

    /// Five rows; the first `withResults` have a run result.
    void makeRows(std::size_t withResults)
    {
        std::vector<ImageRow> value;
        std::map<Uuid, RowRunResult> results;
        rows.clear();
        for (int i = 0; i < 5; ++i) {
            ImageRow row;
            row.id = Uuid::random();
            rows.push_back(row.id);
            value.push_back(row);
            if (static_cast<std::size_t>(i) < withResults) results[row.id] = RowRunResult{};
        }
        store().photoLibrary()->setRows(value);
        store().photoLibrary()->setRowRunResultsByRowID(results);
    }
};

TEST_F(RunUsageRibbonTest, TheLatestReportOverExactlyTheRowsWithResults)
{
    ContentView view(store());
    RunUsageRibbon& ribbon = *view.runUsageRibbon();
    makeRows(0);
    store().storeRunUsageReport(usageReport({.endedAt = now, .itemIDs = rows}));
    EXPECT_FALSE(ribbon.hasReport());

    // Four of the five rows have results: no match.
    makeRows(4);
    const std::vector<Uuid> firstFour(rows.begin(), rows.begin() + 4);
    store().storeRunUsageReport(usageReport({.endedAt = now - std::chrono::hours(2), .itemIDs = rows}));
    EXPECT_FALSE(ribbon.hasReport());

    // Two reports over the same four rows: the later one shows.
    const RunUsageReport older = usageReport({.endedAt = now - std::chrono::hours(1), .itemIDs = firstFour});
    const RunUsageReport later = usageReport(
        {.endedAt = now, .itemIDs = firstFour, .input = 1000, .cacheRead = 300, .output = 40});
    store().storeRunUsageReport(older);
    store().storeRunUsageReport(later);
    ASSERT_TRUE(ribbon.hasReport());
    EXPECT_EQ(ribbon.currentVisibleRunUsageReport()->id, later.id);
    ASSERT_EQ(ribbon.badges().size(), 3);
    EXPECT_EQ(ribbon.badges()[0].toMap().value(QStringLiteral("text")).toString(), QStringLiteral("Input 700"));
    EXPECT_EQ(ribbon.badges()[1].toMap().value(QStringLiteral("text")).toString(), QStringLiteral("Cached 300"));

    // A row losing its result hides the badges.
    auto results = store().photoLibrary()->rowRunResultsByRowID();
    results.erase(rows[0]);
    store().photoLibrary()->setRowRunResultsByRowID(results);
    EXPECT_FALSE(ribbon.hasReport());
}

TEST_F(RunUsageRibbonTest, TheBadgesComponentAndOpeningTheReport)
{
    ContentView view(store());
    makeRows(3);
    const std::vector<Uuid> three(rows.begin(), rows.begin() + 3);
    RunUsageReport report = usageReport({.endedAt = now, .itemIDs = three, .input = 12345, .output = 678});
    store().storeRunUsageReport(report);
    auto scene = QuickScene::load(
        QStringLiteral("AIUsage/RunUsageRibbonBadges.qml"),
        {.initialProperties = {{QStringLiteral("ribbon"), QVariant::fromValue(view.runUsageRibbon())}},
         .windowSize = {700, 80}});
    scene->settle(std::chrono::milliseconds(100));
    EXPECT_EQ(scene->item(QStringLiteral("runUsageBadgeText_input"))->property("text").toString(),
              QStringLiteral("Input 12,345"));
    EXPECT_EQ(scene->item(QStringLiteral("runUsageBadgeText_output"))->property("text").toString(),
              QStringLiteral("Output 678"));
    EXPECT_EQ(scene->find(QStringLiteral("runUsageBadge_cached")), nullptr);
    scene->saveScreenshot(QStringLiteral("RunUsageRibbonBadges"));

    // The stored copy is newer than the one drawn: that one opens.
    RunUsageReport newer = report;
    newer.billableOutputTokens = 999;
    store().storeRunUsageReport(newer);
    scene->click(QStringLiteral("runUsageOpenReport"));
    EXPECT_EQ(view.viewState().shellState().mainScreenMode, MainScreenMode::runUsage);
    EXPECT_EQ(view.viewState().shellState().selectedRunUsageReport, newer);
    EXPECT_TRUE(view.aiUsage()->showsDetails());

    // A report deleted before the click is opened as drawn; the workspace then shows the history.
    view.setMainScreenMode(MainScreenMode::fastID);
    const RunUsageReport drawn = *view.runUsageRibbon()->currentVisibleRunUsageReport();
    store().runs()->setRunUsageReports({});
    view.runUsageRibbon()->openRunUsageReport(drawn);
    EXPECT_EQ(view.viewState().shellState().mainScreenMode, MainScreenMode::runUsage);
    EXPECT_FALSE(view.aiUsage()->showsDetails());
    EXPECT_FALSE(view.viewState().shellState().selectedRunUsageReport.has_value());
}

} // namespace
} // namespace quendral
