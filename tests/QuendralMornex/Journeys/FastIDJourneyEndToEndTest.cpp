// A seller's Fast ID run through the window: Fast ID from the sidebar, its
// setup continued, six photos (five JPEGs and a HEIC) picked in the library
// importer and made into three groups of two, the run confirmed. The results
// table lists the three items as the model named them; "Export CSV" asks
// where to save, and the copy is the run's results file, where the item name
// the model began with "=" starts with an apostrophe so that no spreadsheet
// runs it as a formula.

#include <QQuickItem>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeOpenAICompatibleProvider.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

/// The model's name for the second item begins with "=", as a formula would.
constexpr const char* formulaItem = "=SUM(A1:A3) Retro Controller";

std::string fastIDAnswer(const std::string& item, const std::string& low, const std::string& high)
{
    return R"({"item_name":")" + item + R"(","ebay_search_term":"Nintendo Switch","ebay_catalog_search_term":"",
"ebay_title_suggestion":")" +
           item + R"(","fallback_shipping_included_price":")" + high +
           R"(","identifier_type":"","identifier_value":"","upc":"","product_variant":"standard",
"visible_measurement":"","measurement_confidence":"","confidence":"high","notes":"Photographed on a desk.",
"estimated_price_low":")" +
           low + R"(","estimated_price_high":")" + high + R"(","pricing_condition":"used"})";
}

struct FastIDJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    test::FakeOpenAICompatibleProvider openAI;
    /// eBay finds nothing like the items, so the model's estimates are the prices.
    FakeEbayBrowseCatalog browse{ebay};
    const std::string openAIKey = "sk-proj-fast-id-journey-3e90";
    const std::vector<std::string> items = {"Nintendo Switch OLED Console", formulaItem, "Mario Kart 8 Deluxe"};
    /// The low and high estimates of each item, in the same order.
    const std::vector<std::array<QString, 2>> prices = {{"230", "290"}, {"35", "55"}, {"30", "42"}};
    std::atomic<int> answered{0};

    FastIDJourneyEndToEndTest() : JourneyHarness(5)
    {
        addresses.llmProviderAPIBaseURL = [this](LLMProvider) { return openAI.baseURL(); };
        taxonomy.setTree("0", R"({"categoryTreeId":"0","categoryTreeVersion":"130","rootCategoryNode":{"category":)"
                              R"({"categoryId":"0","categoryName":"Root"},"childCategoryTreeNodes":[{"category":)"
                              R"({"categoryId":"139971","categoryName":"Video Game Consoles"},)"
                              R"("leafCategoryTreeNode":true}]}})");
        // The groups go to the model in no fixed order: each answer names the next item.
        openAI.setDefaultAnswer("chat", [this](const RecordedRequest&) {
            const int index = answered++ % 3;
            return openAI.completion(
                fastIDAnswer(items[index], prices[index][0].toStdString(), prices[index][1].toStdString()),
                {.promptTokens = 900, .completionTokens = 120});
        });
    }

    /// The signed-in seller with an OpenAI key, as journey 1 leaves them.
    void prepareSeller()
    {
        signInAndRemember();
        cacheAccountData();
        useOpenAIKey(openAIKey);
    }
    static QString textOf(const QString& name)
    {
        QQuickItem* item = itemInAnyWindow(name);
        return item ? item->property("text").toString() : QString();
    }
    static QString textInside(const QString& owner, const QString& name)
    {
        QQuickItem* item = itemInside(owner, name);
        return item ? item->property("text").toString() : QString();
    }
    bool runFinished()
    {
        for (const AppOperationLock& lock : store().operationLocks())
            if (lock.kind == AppOperationKind::identificationRun && !lock.isActive()) return true;
        return false;
    }
};

TEST_F(FastIDJourneyEndToEndTest, ThreeGroupsIdentifiedListedAndExportedWithTheFormulaDefused)
{
    launch();
    prepareSeller();
    const std::vector<fs::path> photos = photoFixtures();
    ASSERT_EQ(photos.size(), 6u);

    // Fast ID from the sidebar; its setup continued as it stands.
    click(QStringLiteral("sidebarItem_fastID"));
    screenshot(QStringLiteral("1-fast-id"));
    click(QStringLiteral("landingLaunchButton"));
    ASSERT_TRUE(waitForItem(QStringLiteral("runSetupContinueButton"), 10s));
    screenshot(QStringLiteral("2-setup"), itemInAnyWindow(QStringLiteral("runSetupContinueButton")));
    click(QStringLiteral("runSetupContinueButton"));
    ASSERT_TRUE(waitUntil([&] { return !itemInAnyWindow(QStringLiteral("runSetupContinueButton")); }));

    // The six photos picked in the importer, then three groups of two.
    click(QStringLiteral("runAction_importPhotos"));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(QStringLiteral("libraryImporter"), photos));
    PhotoLibraryStore& library = *store().photoLibrary();
    ASSERT_TRUE(waitUntil([&] { return library.availableImages().size() == photos.size(); }, 20s))
        << store().lastErrorMessage().value_or("");
    screenshot(QStringLiteral("3-imported"));
    for (std::size_t group = 0; group < 3; ++group) {
        for (std::size_t index = 2 * group; index < 2 * group + 2; ++index)
            click(QStringLiteral("libraryPhoto_") + QString::fromStdString(photos[index].filename().string()));
        click(QStringLiteral("runAction_createGroup"));
        ASSERT_TRUE(waitUntil([&] { return library.rows().size() == group + 1; }))
            << "group " << group + 1 << " is made";
    }
    EXPECT_TRUE(library.availableImages().empty());
    screenshot(QStringLiteral("4-grouped"));

    // Run, confirmed in its dialog.
    click(QStringLiteral("runAction_run"));
    ASSERT_TRUE(waitForItem(QStringLiteral("generalRunConfirmationButton0")));
    EXPECT_EQ(textOf(QStringLiteral("generalRunConfirmationTitle")), QStringLiteral("Run Fast ID now?"));
    screenshot(QStringLiteral("5-confirm"), itemInAnyWindow(QStringLiteral("generalRunConfirmationButton0")));
    click(QStringLiteral("generalRunConfirmationButton0"));
    ASSERT_TRUE(waitUntil([&] { return runFinished(); }, 60s)) << store().lastErrorMessage().value_or("");
    ASSERT_TRUE(waitUntilWorkspaceUnblocked());

    // The results table: one row a group, each item as the model named it, in plain text.
    ASSERT_TRUE(waitForItem(QStringLiteral("fastIDResultsTable"), 10s));
    EXPECT_EQ(textOf(QStringLiteral("fastIDGroupsBadge")), QStringLiteral("3 groups"));
    EXPECT_EQ(textOf(QStringLiteral("fastIDIdentifiedBadge")), QStringLiteral("3 identified"));
    std::set<std::string> shown;
    for (int row = 0; row < 3; ++row) {
        const QString name = QStringLiteral("fastIDResultRow_%1").arg(row);
        ASSERT_TRUE(waitForItem(name)) << name.toStdString();
        EXPECT_EQ(textInside(name, QStringLiteral("fastIDEntryNumber")), QString::number(row + 1));
        EXPECT_EQ(textInside(name, QStringLiteral("fastIDPhotoCountText")), QStringLiteral("2 photos"));
        EXPECT_EQ(textInside(name, QStringLiteral("fastIDConfidenceText")), QStringLiteral("High"));
        const std::string item = textInside(name, QStringLiteral("fastIDItemText")).toStdString();
        shown.insert(item);
        const std::size_t index = std::find(items.begin(), items.end(), item) - items.begin();
        ASSERT_LT(index, items.size()) << item;
        EXPECT_EQ(textInside(name, QStringLiteral("fastIDLowPriceText")),
                  QStringLiteral("$%1.00").arg(prices[index][0]));
        EXPECT_EQ(textInside(name, QStringLiteral("fastIDHighPriceText")),
                  QStringLiteral("$%1.00").arg(prices[index][1]));
        EXPECT_EQ(itemInside(name, QStringLiteral("fastIDItemText"))->property("textFormat").toInt(), Qt::PlainText);
    }
    EXPECT_EQ(shown, std::set<std::string>(items.begin(), items.end()));
    // The ribbon is complete once the run's usage shows on it: 900 and 120 tokens a group.
    ASSERT_TRUE(waitUntil([&] {
        QQuickItem* badges = waitForItem(QStringLiteral("fastIDRunUsageBadges"));
        return badges && badges->width() > 0 && textOf(QStringLiteral("runUsageBadgeText_input")) == "Input 2,700";
    })) << textOf(QStringLiteral("runUsageBadgeText_input")).toStdString();
    EXPECT_EQ(textOf(QStringLiteral("runUsageBadgeText_output")), QStringLiteral("Output 360"));
    screenshot(QStringLiteral("6-results"));

    // "Export CSV": the save panel answered with a file in the seller's documents.
    const fs::path copy = documentsFolder() / "fast-id-results.csv";
    click(QStringLiteral("fastIDExportCSVButton"));
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(QStringLiteral("resultsExportSavePanel"), {copy}));
    ASSERT_TRUE(waitUntil([&] {
        return store().runs()->lastRunSummaryMessage().has_value() &&
               store().runs()->lastRunSummaryMessage()->starts_with("Results CSV exported");
    })) << store().lastErrorMessage().value_or("");
    EXPECT_EQ(store().runs()->lastRunSummaryMessage(), "Results CSV exported: fast-id-results.csv");
    EXPECT_FALSE(store().lastErrorMessage());
    screenshot(QStringLiteral("7-exported"));
    const auto results = store().runs()->lastRunResultsFilePath();
    ASSERT_TRUE(results);
    const std::string csv = files::readTextFile(copy);
    EXPECT_EQ(csv, files::readTextFile(*results)) << "the copy is the run's results file";
    EXPECT_TRUE(csv.starts_with("entry_number,item,low,high,sold_listings_url,confidence,notes\n")) << csv;
    EXPECT_NE(csv.find(",'=SUM(A1:A3) Retro Controller,35.00,55.00,"), std::string::npos) << csv;
    EXPECT_EQ(csv.find(",="), std::string::npos) << "no cell begins with a bare \"=\": " << csv;

    quit();
    expectDataFolderClean({openAIKey});
}

} // namespace
} // namespace quendral
