// A seller's OpenAI key tested from the profile sheet, in the window: first
// while nothing answers at OpenAI's address, then against OpenAI refusing the
// key. The test nobody answered leaves AI Usage as it was, on screen and in
// "run-usage-reports.json"; the refusal OpenAI answered is an entry, as every
// answered test is.

#include <QQuickItem>
#include <QSize>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/Profile/ProfileSheet.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

struct KeyTestUsageJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    test::FakeOpenAICompatibleProvider openAI;
    const std::string openAIKey = "sk-proj-key-test-usage-3e90";
    /// Where the key test asks OpenAI: the fake, or a port nothing listens on.
    Url openAIAddress = openAI.baseURL();

    KeyTestUsageJourneyEndToEndTest() : JourneyHarness(QStringLiteral("KeyTestUsage"))
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAIAddress; };
        llmRetrySleep = [](std::chrono::duration<double>) {};
    }

    ProfileSheet& sheet() { return *view().profileSheet(); }
    static QString textOf(const QString& name)
    {
        QQuickItem* item = itemInAnyWindow(name);
        return item ? item->property("text").toString() : QString();
    }
    std::size_t reportsOnDisk() const
    {
        return RunUsageReportingCoordinator::loadRunUsageReports(appFolder / "metadata" / "run-usage-reports.json")
            .size();
    }

    /// The profile sheet from the sidebar, OpenAI's Test Key pressed, the
    /// result sheet's heading and message read (its picture as `step`), and
    /// both sheets closed.
    void testTheKeyFromProfile(const QString& step, QString& heading, QString& message)
    {
        click(QStringLiteral("sidebarTool_profile"));
        ASSERT_TRUE(waitUntil([&] { return sheet().hasLoadedProfile(); }));
        if (!itemInAnyWindow(QStringLiteral("testKeyButton_openAI"))) {
            click(QStringLiteral("aiProvidersSectionHeader"));
            click(QStringLiteral("aiProviderCard_openAIHeader"));
        }
        QQuickItem* test = waitForItem(QStringLiteral("testKeyButton_openAI"));
        ASSERT_TRUE(test);
        scrollIntoView(test);
        click(test);
        ASSERT_TRUE(waitUntil([&] { return sheet().state().keyTestResult.has_value(); }, 20s));
        ASSERT_TRUE(waitForItem(QStringLiteral("keyTestResultHeading")));
        heading = textOf(QStringLiteral("keyTestResultHeading"));
        message = textOf(QStringLiteral("keyTestResultMessage"));
        screenshot(step, itemInAnyWindow(QStringLiteral("keyTestResultHeading")));
        click(QStringLiteral("keyTestResult_ok"));
        ASSERT_TRUE(waitUntil([&] { return !sheet().state().keyTestResult; }));
        click(QStringLiteral("profileCloseButton"));
        ASSERT_TRUE(waitUntil([&] { return !view().sheets()->isPresented(SheetRouter::ProfileSheet); }, 10s));
    }
};

TEST_F(KeyTestUsageJourneyEndToEndTest, ATestNoServerAnsweredAddsNoEntryAndARefusedKeyDoes)
{
    launch(QSize(1200, 700));
    useOpenAIKey(openAIKey);
    store().saveProfileToDisk();

    // Nothing listens where OpenAI is asked: the test fails, and nothing was used.
    openAIAddress = *Url::parse("http://127.0.0.1:" + std::to_string(closedLoopbackPort()));
    QString heading;
    QString message;
    ASSERT_NO_FATAL_FAILURE(testTheKeyFromProfile(QStringLiteral("1-no-answer-result-sheet"), heading, message));
    EXPECT_EQ(heading, QStringLiteral("Test Failed"));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Could not reach OpenAI"))) << message.toStdString();
    EXPECT_TRUE(store().runs()->runUsageReports().empty());
    EXPECT_EQ(reportsOnDisk(), 0u);

    click(QStringLiteral("sidebarItem_runUsage"));
    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageEmptyState"), 10s));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageEntryCount")), QStringLiteral("0 entries"));
    EXPECT_GE(shownTextsContaining(QStringLiteral("No AI Usage Yet")), 1);
    EXPECT_EQ(shownTextsContaining(QStringLiteral("Test API Key")), 0);
    screenshot(QStringLiteral("2-no-entry-after-no-answer"));

    // OpenAI answers, and refuses the key: that test is an entry, failed and without tokens.
    openAIAddress = openAI.baseURL();
    openAI.acceptOnlyKey("sk-proj-another-key");
    ASSERT_NO_FATAL_FAILURE(testTheKeyFromProfile(QStringLiteral("3-refused-key-result-sheet"), heading, message));
    EXPECT_EQ(heading, QStringLiteral("Test Failed"));
    EXPECT_TRUE(message.startsWith(QStringLiteral("OpenAI did not accept the API key"))) << message.toStdString();
    ASSERT_EQ(store().runs()->runUsageReports().size(), 1u);
    EXPECT_EQ(store().runs()->runUsageReports().front().resolvedActionID(), "test-api-key");
    EXPECT_EQ(reportsOnDisk(), 1u);

    ASSERT_TRUE(waitForItem(QStringLiteral("aiUsageHistoryTable"), 10s));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageEntryCount")), QStringLiteral("1 entry"));
    QQuickItem* row = waitForItem(QStringLiteral("aiUsageHistoryRow_0"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->property("area").toString(), QStringLiteral("Profile"));
    EXPECT_EQ(row->property("action").toString(), QStringLiteral("Test API Key"));
    EXPECT_EQ(textOf(QStringLiteral("aiUsageHistoryInput_0")), QStringLiteral("0"));
    EXPECT_EQ(itemInAnyWindow(QStringLiteral("aiUsageHistoryRow_1")), nullptr);
    screenshot(QStringLiteral("4-entry-after-a-refusal"));

    quit();
    expectDataFolderClean({openAIKey});
}

} // namespace
} // namespace quendral
