// The Fast ID results drawn offscreen: the empty workspace, the table with
// eight and nine columns (screenshots of each), the ribbon on one line and
// stacked, the pricing notice wrapping, and a seller clicking "Est. Low" twice
// and then "Item".

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"
#include "support/ProviderTestHelpers.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct FastIDResultsSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    void SetUp() override { view = std::make_unique<ContentView>(store()); }

    void setCategorySuggestions(bool enabled)
    {
        RunSessionConfiguration configuration = store().runs()->activeRunConfiguration();
        configuration.categorySuggestionsEnabled = enabled;
        store().runs()->setActiveRunConfiguration(configuration);
    }

    /// Four groups: a lamp with two photos, a failed row, a clock without
    /// photos, a radio with one photo and a long name.
    void addResults()
    {
        const auto folder = store().backings().imageFolder;
        std::vector<ImageRow> rows;
        std::map<Uuid, RowRunResult> results;
        const auto add = [&](int photos, RowRunResult result) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
            for (int photo = 0; photo < photos; ++photo) {
                const std::string name = "fastid-" + std::to_string(rows.size()) + "-" + std::to_string(photo) + ".jpg";
                files::writeAtomically(folder / name,
                                       test::jpegPhoto(320, 240, 0.85, 7 + static_cast<int>(rows.size())));
                row.images.emplace_back(Uuid::random(), "IMG_" + name, name, now);
            }
            result.rowID = row.id;
            results.emplace(row.id, result);
            rows.push_back(row);
        };
        RowRunResult lamp;
        lamp.identifiedItem = "Brass desk lamp";
        lamp.estimatedPriceLow = "24.5";
        lamp.estimatedPriceHigh = "$39.99";
        lamp.modelConfidence = " High ";
        lamp.identificationNotes = "Rewired, original shade.";
        lamp.ebayCategoryPath = "Home & Garden > Lamps";
        lamp.ebaySearchTermSuggestion = "brass desk lamp";
        add(2, lamp);
        RowRunResult failed;
        failed.status = RowRunStatus::failed;
        failed.identifiedItem = "Failed";
        failed.estimatedPriceLow = "12";
        failed.rawResponse = "The provider timed out.";
        failed.ebaySearchTermSuggestion = "something";
        add(1, failed);
        RowRunResult clock;
        clock.identifiedItem = "Mantel clock";
        clock.estimatedPriceHigh = "about 80";
        clock.modelConfidence = "medium";
        add(0, clock);
        RowRunResult radio;
        radio.identifiedItem = "Vintage Zenith Trans-Oceanic shortwave radio with wave magnet and log chart";
        radio.estimatedPriceLow = "1,200";
        radio.estimatedPriceHigh = "1,800";
        radio.modelConfidence = "very high";
        radio.ebaySearchTermSuggestion = "zenith trans-oceanic";
        add(1, radio);
        store().photoLibrary()->setRows(rows);
        store().photoLibrary()->setRowRunResultsByRowID(results);
    }

    std::unique_ptr<QuickScene> loadWorkspace(QSize size = {1500, 760})
    {
        auto scene = QuickScene::load(
            QStringLiteral("FastIDResults/FastIDResultsWorkspaceView.qml"),
            {.initialProperties = {{QStringLiteral("workspace"), QVariant::fromValue(view->fastIDResults())}},
             .windowSize = size});
        scene->settle(std::chrono::milliseconds(200));
        return scene;
    }

    static QString text(QuickScene& scene, const QString& name)
    {
        return scene.item(name)->property("text").toString();
    }
};

TEST_F(FastIDResultsSceneTest, AnEmptyRunShowsTheRibbonAndTheEmptyState)
{
    auto scene = loadWorkspace();
    EXPECT_EQ(text(*scene, QStringLiteral("fastIDGroupsBadge")), QStringLiteral("0 groups"));
    EXPECT_EQ(text(*scene, QStringLiteral("fastIDIdentifiedBadge")), QStringLiteral("0 identified"));
    EXPECT_EQ(scene->find(QStringLiteral("fastIDFailedBadge")), nullptr);
    EXPECT_EQ(text(*scene, QStringLiteral("fastIDSortBadge")), QStringLiteral("# Asc"));
    EXPECT_FALSE(scene->item(QStringLiteral("fastIDExportCSVButton"))->isEnabled());
    EXPECT_TRUE(scene->item(QStringLiteral("fastIDResultsEmptyState"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("fastIDResultsTable"))->isVisible());
    EXPECT_NE(scene->find(QStringLiteral("fastIDRibbonUsageBadgesSlot")), nullptr);

    // A results file enables the export even without entries.
    store().runs()->setLastRunResultsFilePath(std::string("/data/results/fast-id.csv"));
    EXPECT_TRUE(scene->waitUntil([&] { return scene->item(QStringLiteral("fastIDExportCSVButton"))->isEnabled(); }));
    scene->saveScreenshot(QStringLiteral("FastIDResultsEmpty"));
}

TEST_F(FastIDResultsSceneTest, TheTableWithEightAndWithNineColumns)
{
    setCategorySuggestions(false);
    addResults();
    auto scene = loadWorkspace();
    EXPECT_EQ(text(*scene, QStringLiteral("fastIDGroupsBadge")), QStringLiteral("4 groups"));
    EXPECT_EQ(text(*scene, QStringLiteral("fastIDFailedBadge")), QStringLiteral("1 failed"));
    ASSERT_TRUE(scene->item(QStringLiteral("fastIDResultsTable"))->isVisible());
    EXPECT_EQ(scene->find(QStringLiteral("fastIDHeader_Suggested Category")), nullptr);

    // "#" is the active column, ascending; no other title has an arrow.
    EXPECT_EQ(scene->item(QStringLiteral("fastIDHeaderTitle_#"))->property("color").value<QColor>(),
              AppPalette::accent());
    EXPECT_TRUE(scene->item(QStringLiteral("fastIDHeaderArrow_#"))->isVisible());
    EXPECT_FALSE(scene->item(QStringLiteral("fastIDHeaderArrow_Est. Low"))->isVisible());
    EXPECT_EQ(scene->item(QStringLiteral("fastIDHeaderTitle_Item"))->property("color").value<QColor>(),
              AppPalette::ink());

    QQuickItem* lamp = scene->item(QStringLiteral("fastIDResultRow_0"));
    QQuickItem* failed = scene->item(QStringLiteral("fastIDResultRow_1"));
    QQuickItem* clock = scene->item(QStringLiteral("fastIDResultRow_2"));
    EXPECT_EQ(lamp->property("lowPriceText").toString(), QStringLiteral("$24.50"));
    EXPECT_EQ(lamp->property("confidenceTint").toString(), QStringLiteral("success"));
    EXPECT_EQ(lamp->property("stripe").toString(), QStringLiteral("odd"));
    EXPECT_EQ(failed->property("stripe").toString(), QStringLiteral("failed"));
    EXPECT_EQ(failed->property("lowPriceText").toString(), QStringLiteral("$12.00"));
    EXPECT_FALSE(failed->property("canVerifyPrice").toBool());
    EXPECT_EQ(failed->property("notesText").toString(), QStringLiteral("The provider timed out."));
    EXPECT_EQ(clock->property("photoCountText").toString(), QStringLiteral("0 photos"));
    EXPECT_EQ(clock->property("highPriceText").toString(), QStringLiteral("-"));
    EXPECT_EQ(clock->property("stripe").toString(), QStringLiteral("odd"));
    EXPECT_EQ(scene->item(QStringLiteral("fastIDResultRow_3"))->property("stripe").toString(), QStringLiteral("even"));
    scene->settle(std::chrono::milliseconds(300));
    scene->saveScreenshot(QStringLiteral("FastIDResultsEightColumns"));

    setCategorySuggestions(true);
    ASSERT_TRUE(scene->waitUntil([&] { return scene->find(QStringLiteral("fastIDHeader_Suggested Category")); }));
    QQuickItem* flickable = scene->item(QStringLiteral("fastIDTableFlickable"));
    EXPECT_GE(flickable->property("contentWidth").toReal(), 1600);
    scene->settle(std::chrono::milliseconds(200));
    scene->saveScreenshot(QStringLiteral("FastIDResultsNineColumns"));
}

TEST_F(FastIDResultsSceneTest, ClickingEstLowTwiceThenItem)
{
    addResults();
    auto scene = loadWorkspace();
    const auto firstRowItem = [&] {
        return scene->item(QStringLiteral("fastIDResultRow_0"))->property("itemText").toString();
    };

    scene->click(QStringLiteral("fastIDHeader_Est. Low"));
    ASSERT_TRUE(scene->waitUntil([&] { return text(*scene, QStringLiteral("fastIDSortBadge")) == "Est. Low Desc"; }));
    EXPECT_EQ(text(*scene, QStringLiteral("fastIDHeaderArrow_Est. Low")), AppSymbols::glyphFor("arrow.down"));
    EXPECT_EQ(scene->item(QStringLiteral("fastIDHeaderTitle_Est. Low"))->property("color").value<QColor>(),
              AppPalette::accent());
    EXPECT_FALSE(scene->item(QStringLiteral("fastIDHeaderArrow_#"))->isVisible());
    EXPECT_TRUE(scene->waitUntil([&] { return firstRowItem().startsWith(QStringLiteral("Vintage Zenith")); }));

    scene->click(QStringLiteral("fastIDHeader_Est. Low"));
    ASSERT_TRUE(scene->waitUntil([&] { return text(*scene, QStringLiteral("fastIDSortBadge")) == "Est. Low Asc"; }));
    EXPECT_EQ(text(*scene, QStringLiteral("fastIDHeaderArrow_Est. Low")), AppSymbols::glyphFor("arrow.up"));
    // 12 (failed), 24.50, 1,200; the clock has no low price and comes last.
    EXPECT_TRUE(scene->waitUntil([&] { return firstRowItem() == QStringLiteral("Failed"); }));
    EXPECT_EQ(scene->item(QStringLiteral("fastIDResultRow_3"))->property("itemText").toString(),
              QStringLiteral("Mantel clock"));

    scene->click(QStringLiteral("fastIDHeader_Item"));
    ASSERT_TRUE(scene->waitUntil([&] { return text(*scene, QStringLiteral("fastIDSortBadge")) == "Item Asc"; }));
    EXPECT_TRUE(scene->waitUntil([&] { return firstRowItem() == QStringLiteral("Brass desk lamp"); }));
}

TEST_F(FastIDResultsSceneTest, TheRibbonOnOneLineAndStacked)
{
    addResults();
    store().runs()->setLastRunResultsFilePath(std::string("/data/results/fast-id.csv"));
    auto scene = loadWorkspace({1500, 600});
    QQuickItem* header = scene->item(QStringLiteral("fastIDRibbonHeader"));
    EXPECT_TRUE(header->property("showsWideForm").toBool());
    scene->saveScreenshot(QStringLiteral("FastIDRibbonOneLine"));

    scene->window()->resize(460, 700);
    qobject_cast<QQuickItem*>(scene->root())->setWidth(460);
    ASSERT_TRUE(scene->waitForProperty(header, "showsWideForm", false));
    scene->settle(std::chrono::milliseconds(200));
    // Stacked: the title above the badges, which wrap onto further lines.
    EXPECT_GT(scene->item(QStringLiteral("ribbonFlow"))->height(), 40);
    // The table scrolls sideways in a window narrower than its columns.
    QQuickItem* flickable = scene->item(QStringLiteral("fastIDTableFlickable"));
    EXPECT_GT(flickable->property("contentWidth").toReal(), flickable->width());
    scene->saveScreenshot(QStringLiteral("FastIDRibbonStacked"));
}

TEST_F(FastIDResultsSceneTest, ThePricingNoticeSpansItsRibbonAndWrapsWhenNarrow)
{
    auto scene = QuickScene::fromSource(R"(
        import QtQuick
        import QuendralMornex
        Item {
            width: 900; height: 300
            ListingPricingEstimateNotice {
                objectName: "notice"
                width: parent.width
                text: "AI prices are estimates based mainly on active listings. Verify with sold listings."
            }
        })");
    QQuickItem* notice = scene->item(QStringLiteral("notice"));
    QQuickItem* message = scene->item(QStringLiteral("pricingNoticeText"));
    QQuickItem* symbol = scene->item(QStringLiteral("pricingNoticeSymbol"));
    EXPECT_EQ(notice->width(), qobject_cast<QQuickItem*>(scene->root())->width());
    const qreal oneLine = notice->height();
    EXPECT_EQ(message->property("lineCount").toInt(), 1);
    scene->saveScreenshot(QStringLiteral("PricingNoticeWide"));

    notice->setWidth(220);
    ASSERT_TRUE(scene->waitUntil([&] { return message->property("lineCount").toInt() > 1; }));
    EXPECT_GT(notice->height(), oneLine);
    EXPECT_NEAR(symbol->y() + symbol->height() / 2, notice->height() / 2, 1);
    scene->saveScreenshot(QStringLiteral("PricingNoticeNarrow"));
}

} // namespace
} // namespace quendral
