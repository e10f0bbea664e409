// The AI usage workspace's backend over the real store: the filters and
// their menus, the open report kept in step with the stored reports, a fresh
// start on each visit, and the two custom date fields.

#include "QuendralMornex/AIUsage/AIUsageWorkspace.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "QuendralMornex/AIUsage/AIUsageTestReports.h"
#include "QuendralMornex/MainWindow/WorkspaceNavigation.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

using test_support::usageReport;

struct AIUsageWorkspaceTest : ::testing::Test, test_support::AppStoreFixture {
    AIUsageWorkspaceTest() { now = *date::parse("2025-03-20 09:30:00", "yyyy-MM-dd HH:mm:ss"); }

    Date daysAgo(int days) { return now - std::chrono::hours(24 * days); }

    /// Three reports: Fast ID on OpenAI, a Profile key test on Moonshot, and an older Draft Builder run.
    void storeThreeReports()
    {
        store().storeRunUsageReport(
            usageReport({.runTypeID = "build-drafts", .area = AIUsageArea::draftBuilder, .endedAt = daysAgo(20)}));
        store().storeRunUsageReport(usageReport({.runTypeID = "test-api-key",
                                                 .area = AIUsageArea::profile,
                                                 .provider = LLMProvider::moonshot,
                                                 .endedAt = daysAgo(2)}));
        store().storeRunUsageReport(usageReport({.endedAt = daysAgo(1)}));
    }

    QStringList titles(const QVariantList& options)
    {
        QStringList list;
        for (const QVariant& option : options) list << option.toMap().value(QStringLiteral("title")).toString();
        return list;
    }
};

TEST_F(AIUsageWorkspaceTest, FiltersMenusAndReset)
{
    ContentView view(store());
    AIUsageWorkspace& workspace = *view.aiUsage();
    EXPECT_EQ(workspace.contentState(), AIUsageWorkspace::ContentState::NoReports);
    EXPECT_EQ(workspace.emptyTitle(), QStringLiteral("No AI Usage Yet"));
    EXPECT_EQ(workspace.entryCountText(), QStringLiteral("0 entries"));
    EXPECT_TRUE(workspace.latestEntryText().isEmpty());
    EXPECT_TRUE(workspace.actionOptions().isEmpty());
    EXPECT_TRUE(workspace.providerOptions().isEmpty());

    storeThreeReports();
    EXPECT_EQ(workspace.contentState(), AIUsageWorkspace::ContentState::Table);
    EXPECT_EQ(workspace.entryCountText(), QStringLiteral("3 entries"));
    EXPECT_TRUE(workspace.latestEntryText().startsWith(QStringLiteral("Latest Mar 19, 2025")));
    EXPECT_EQ(titles(workspace.actionOptions()),
              (QStringList{QStringLiteral("Build Drafts"), QStringLiteral("Identify Items"),
                           QStringLiteral("Test API Key")}));
    EXPECT_EQ(titles(workspace.providerOptions()), (QStringList{QStringLiteral("OpenAI"), QStringLiteral("Moonshot")}));
    EXPECT_FALSE(workspace.hasActiveFilters());

    workspace.chooseDateFilter(1); // 7 Days
    EXPECT_EQ(workspace.dateValue(), QStringLiteral("7 Days"));
    EXPECT_EQ(workspace.reports()->count(), 2);
    EXPECT_TRUE(workspace.hasActiveFilters());
    EXPECT_TRUE(workspace.dateOptions()[1].toMap().value(QStringLiteral("checked")).toBool());
    workspace.chooseProviderFilter(1); // Moonshot
    EXPECT_EQ(workspace.providerValue(), QStringLiteral("Moonshot"));
    EXPECT_EQ(workspace.entryCountText(), QStringLiteral("1 entry"));
    EXPECT_FALSE(workspace.allProvidersChecked());
    workspace.chooseAreaFilter(2); // Fast ID
    EXPECT_EQ(workspace.contentState(), AIUsageWorkspace::ContentState::NoMatches);
    EXPECT_EQ(workspace.emptyTitle(), QStringLiteral("No Matching Entries"));
    EXPECT_TRUE(workspace.latestEntryText().isEmpty());

    workspace.resetFilters();
    EXPECT_FALSE(workspace.hasActiveFilters());
    EXPECT_EQ(workspace.reports()->count(), 3);
    EXPECT_EQ(workspace.providerValue(), QStringLiteral("All Providers"));

    // The action menu's options follow the store; a choice gone stale keeps filtering.
    workspace.chooseActionFilter(2); // Test API Key
    EXPECT_EQ(workspace.actionValue(), QStringLiteral("Test API Key"));
    std::vector<RunUsageReport> remaining = store().runs()->runUsageReports();
    std::erase_if(remaining, [](const RunUsageReport& report) { return report.resolvedActionID() == "test-api-key"; });
    store().runs()->setRunUsageReports(remaining);
    EXPECT_EQ(workspace.actionValue(), QStringLiteral("All Actions"));
    EXPECT_FALSE(workspace.allActionsChecked());
    EXPECT_EQ(workspace.contentState(), AIUsageWorkspace::ContentState::NoMatches);
}

TEST_F(AIUsageWorkspaceTest, TheOpenReportFollowsTheStore)
{
    ContentView view(store());
    AIUsageWorkspace& workspace = *view.aiUsage();
    storeThreeReports();
    workspace.chooseAreaFilter(5); // Profile
    workspace.openReport(0);
    ASSERT_TRUE(workspace.showsDetails());
    EXPECT_EQ(workspace.detail()->title(), QStringLiteral("Test API Key"));
    // Filters shape the history only: an open report stays open.
    workspace.chooseAreaFilter(1);
    workspace.resetFilters();
    EXPECT_TRUE(workspace.showsDetails());

    // Stored again under the same id: the details show the new copy.
    RunUsageReport changed = *view.viewState().shellState().selectedRunUsageReport;
    changed.billableOutputTokens = 98765;
    store().storeRunUsageReport(changed);
    EXPECT_EQ(workspace.detail()->toolbarBadges().value(3), QStringLiteral("Output 98,765"));
    EXPECT_EQ(view.viewState().shellState().selectedRunUsageReport, changed);

    // Deleted: back to the history, the selection cleared.
    std::vector<RunUsageReport> remaining = store().runs()->runUsageReports();
    std::erase_if(remaining, [&](const RunUsageReport& report) { return report.id == changed.id; });
    store().runs()->setRunUsageReports(remaining);
    EXPECT_FALSE(workspace.showsDetails());
    EXPECT_FALSE(view.viewState().shellState().selectedRunUsageReport.has_value());

    workspace.openReport(1);
    ASSERT_TRUE(workspace.showsDetails());
    workspace.showAllEntries();
    EXPECT_FALSE(workspace.showsDetails());
}

TEST_F(AIUsageWorkspaceTest, EachVisitStartsWithFreshFiltersAndTheSidebarShowsTheHistory)
{
    ContentView view(store());
    AIUsageWorkspace& workspace = *view.aiUsage();
    storeThreeReports();
    view.setMainScreenMode(MainScreenMode::runUsage);
    workspace.chooseDateFilter(3);
    workspace.openReport(0);
    view.setMainScreenMode(MainScreenMode::draftBuilder);
    // The report stays held by the main view while away ...
    EXPECT_TRUE(view.viewState().shellState().selectedRunUsageReport.has_value());
    // ... and the sidebar's entry lands on the history with fresh filters.
    const auto items = view.workspaceNavigation()->navigationItems();
    int aiUsage = -1;
    for (int index = 0; index < items.size(); ++index) {
        if (items[index].toMap().value(QStringLiteral("modeName")).toString() == QStringLiteral("runUsage")) {
            aiUsage = index;
        }
    }
    ASSERT_GE(aiUsage, 0);
    view.workspaceNavigation()->activateNavigationItem(aiUsage);
    EXPECT_EQ(view.viewState().shellState().mainScreenMode, MainScreenMode::runUsage);
    EXPECT_FALSE(workspace.showsDetails());
    EXPECT_FALSE(workspace.hasActiveFilters());
    EXPECT_FALSE(workspace.showsCustomRange());
}

// Start-up only counts the stored reports: the sidebar and the hero bar show
// the count at once, and the screen reads the list when it first shows,
// showing its table (never "No AI Usage Yet") until the reports are in.
TEST_F(AIUsageWorkspaceTest, TheReportsStartUpCountedAreReadWhenTheScreenFirstShows)
{
    // The three reports storeThreeReports stores, as a launch before left them.
    const std::filesystem::path file = appFolder / "metadata" / "run-usage-reports.json";
    std::filesystem::create_directories(file.parent_path());
    RunUsageReportingCoordinator::writeRunUsageReports(
        {usageReport({.endedAt = daysAgo(1)}),
         usageReport({.runTypeID = "test-api-key",
                      .area = AIUsageArea::profile,
                      .provider = LLMProvider::moonshot,
                      .endedAt = daysAgo(2)}),
         usageReport({.runTypeID = "build-drafts", .area = AIUsageArea::draftBuilder, .endedAt = daysAgo(20)})},
        file);
    AppStore counted(environment());
    ASSERT_TRUE(test_support::waitForStoreJobs(counted));
    ASSERT_FALSE(counted.runs()->runUsageReportsLoaded());
    ContentView view(counted);
    AIUsageWorkspace& workspace = *view.aiUsage();
    QString badge;
    for (const QVariant& item : view.workspaceNavigation()->navigationItems()) {
        const QVariantMap map = item.toMap();
        if (map.value(QStringLiteral("modeName")).toString() == QStringLiteral("runUsage")) {
            badge = map.value(QStringLiteral("badgeText")).toString();
        }
    }
    EXPECT_EQ(badge, QStringLiteral("3"));
    EXPECT_EQ(workspace.contentState(), AIUsageWorkspace::ContentState::Table);

    view.setMainScreenMode(MainScreenMode::runUsage);
    ASSERT_TRUE(test_support::waitForStoreJobs(counted));
    EXPECT_TRUE(counted.runs()->runUsageReportsLoaded());
    EXPECT_EQ(workspace.contentState(), AIUsageWorkspace::ContentState::Table);
    EXPECT_EQ(workspace.entryCountText(), QStringLiteral("3 entries"));
    EXPECT_EQ(titles(workspace.providerOptions()).size(), 2);
}

TEST_F(AIUsageWorkspaceTest, CustomDateFieldsTypePickAndFollowTheFilters)
{
    ContentView view(store());
    AIUsageWorkspace& workspace = *view.aiUsage();
    view.setMainScreenMode(MainScreenMode::runUsage);
    storeThreeReports();
    workspace.chooseDateFilter(3);
    EXPECT_TRUE(workspace.showsCustomRange());
    CustomDateField& start = *workspace.customStart();
    CustomDateField& end = *workspace.customEnd();
    EXPECT_EQ(start.draftText(), QStringLiteral("02/18/2025"));
    EXPECT_EQ(start.placeholder(), QStringLiteral("MM/DD/YYYY"));
    EXPECT_EQ(start.calendarTitle(), QStringLiteral("Start Date"));

    start.setDraftText(QStringLiteral("3-17-2025"));
    start.commitTextInput();
    EXPECT_EQ(start.draftText(), QStringLiteral("03/17/2025"));
    EXPECT_EQ(workspace.filterState().customStartDate, *date::parse("2025-03-17", "yyyy-MM-dd"));
    EXPECT_EQ(workspace.reports()->count(), 2);

    // Refused text shows the date again and changes nothing.
    start.setDraftText(QStringLiteral("2025-03-01"));
    start.commitTextInput();
    EXPECT_EQ(start.draftText(), QStringLiteral("03/17/2025"));
    EXPECT_EQ(workspace.reports()->count(), 2);

    // A day picked in the calendar closes it; an end before the start is read swapped.
    end.toggleCalendar();
    EXPECT_TRUE(end.calendarPresented());
    end.pickDay(2025, 2, 27);
    EXPECT_FALSE(end.calendarPresented());
    EXPECT_EQ(end.draftText(), QStringLiteral("02/27/2025"));
    EXPECT_EQ(workspace.reports()->count(), 1);
    EXPECT_EQ(workspace.reports()->reportAt(0).resolvedActionID(), "build-drafts");

    // Choosing another preset keeps the dates; a reset rewrites both texts.
    workspace.chooseDateFilter(0);
    EXPECT_FALSE(workspace.showsCustomRange());
    EXPECT_EQ(end.draftText(), QStringLiteral("02/27/2025"));
    workspace.resetFilters();
    EXPECT_EQ(start.draftText(), QStringLiteral("02/18/2025"));
    EXPECT_EQ(end.draftText(), QStringLiteral("03/20/2025"));
}

} // namespace
} // namespace quendral
