// The Fast ID results backend over the real store and main view: the ribbon's
// counts and badges, the sort kept in the main view (and reset with the run
// workspace), export enablement, the column set following the run setup, a
// result arriving during a run changing one row, and the thumbnails and
// sold-listings links only for what is safe to open.

#include "QuendralMornex/FastIDResults/FastIDResultsWorkspace.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

struct FastIDOpenedPages : ExternalNavigationHandling {
    std::vector<Url> opened;
    bool open(const Url& url) override
    {
        opened.push_back(url);
        return true;
    }
    void reveal(const std::vector<Url>&) override {}
};

RowRunResult fastIDWorkspaceResult(const std::string& item, const std::string& low, const std::string& high,
                                   const std::string& confidence, RowRunStatus status = RowRunStatus::success)
{
    RowRunResult result;
    result.status = status;
    result.identifiedItem = item;
    result.estimatedPriceLow = low;
    result.estimatedPriceHigh = high;
    result.modelConfidence = confidence;
    result.ebaySearchTermSuggestion = item;
    return result;
}

struct FastIDResultsWorkspaceTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    std::vector<ImageRow> rows;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        for (int index = 0; index < 4; ++index) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
            for (int photo = 0; photo <= index % 3; ++photo) {
                row.images.emplace_back(Uuid::random(), "IMG.jpg", "photo-" + std::to_string(index) + ".jpg", now);
            }
            rows.push_back(row);
        }
        store().photoLibrary()->setRows(rows);
    }

    FastIDResultsWorkspace& workspace() { return *view->fastIDResults(); }

    QStringList badgeTexts()
    {
        QStringList texts;
        for (const QVariant& badge : workspace().countBadges()) texts << badge.toMap().value("text").toString();
        return texts;
    }

    /// The entry numbers in table order.
    std::vector<int> order()
    {
        std::vector<int> numbers;
        auto* proxy = workspace().rows();
        for (int row = 0; row < proxy->rowCount(); ++row) {
            numbers.push_back(proxy->index(row, 0).data(FastIDResultsModel::entryNumberRole).toInt());
        }
        return numbers;
    }

    QVariant cell(int tableRow, int role) { return workspace().rows()->index(tableRow, 0).data(role); }
};

TEST_F(FastIDResultsWorkspaceTest, TheRibbonCountsTheRowsWithResults)
{
    EXPECT_FALSE(workspace().hasEntries());
    EXPECT_EQ(badgeTexts(), (QStringList{"0 groups", "0 identified"}));
    EXPECT_EQ(workspace().sortBadgeText(), "# Asc");
    EXPECT_EQ(workspace().sortBadgeSymbol(), "arrow.up");

    store().photoLibrary()->setRowRunResultsByRowID({{rows[1].id, fastIDWorkspaceResult("Lamp", "10", "20", "high")}});
    EXPECT_TRUE(workspace().hasEntries());
    EXPECT_EQ(badgeTexts(), (QStringList{"1 group", "1 identified"}));

    store().photoLibrary()->setRowRunResultsByRowID(
        {{rows[0].id, fastIDWorkspaceResult("Anvil", "", "", "low")},
         {rows[1].id, fastIDWorkspaceResult("Lamp", "10", "20", "high")},
         {rows[3].id, fastIDWorkspaceResult("Failed", "", "", "", RowRunStatus::failed)}});
    EXPECT_EQ(badgeTexts(), (QStringList{"3 groups", "2 identified", "1 failed"}));
    // Entry numbers are the rows' places, with a gap where row 3 has no result.
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 4}));
}

TEST_F(FastIDResultsWorkspaceTest, TheSortLivesInTheMainViewAndGoesBackWithTheRunWorkspace)
{
    store().photoLibrary()->setRowRunResultsByRowID(
        {{rows[0].id, fastIDWorkspaceResult("Anvil", "5", "", "low")},
         {rows[1].id, fastIDWorkspaceResult("Lamp", "10", "40", "high")},
         {rows[2].id, fastIDWorkspaceResult("Clock", "", "25", "medium")},
         {rows[3].id, fastIDWorkspaceResult("Failed", "", "", "", RowRunStatus::failed)}});

    workspace().toggleSort(static_cast<int>(FastIDSortField::estimatedPriceHigh));
    EXPECT_EQ(view->viewState().draftsState().fastIDSortField, FastIDSortField::estimatedPriceHigh);
    EXPECT_EQ(workspace().sortBadgeText(), "Est. High Desc");
    EXPECT_EQ(workspace().sortBadgeSymbol(), "arrow.down");
    // Priced rows first, the unpriced and the failed row after them in entry order.
    EXPECT_EQ(order(), (std::vector<int>{2, 3, 1, 4}));

    workspace().toggleSort(static_cast<int>(FastIDSortField::itemName));
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 4, 2}));
    const QVariantList columns = workspace().columns();
    const auto item = std::find_if(columns.begin(), columns.end(),
                                   [](const QVariant& c) { return c.toMap().value("title") == "Item"; });
    ASSERT_NE(item, columns.end());
    EXPECT_TRUE(item->toMap().value("isActive").toBool());
    EXPECT_EQ(item->toMap().value("arrowSymbol").toString(), "arrow.up");

    view->clearTransientRunWorkspaceViewState();
    EXPECT_EQ(workspace().sortBadgeText(), "# Asc");
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4}));
    // A field outside the five is ignored.
    workspace().toggleSort(17);
    EXPECT_EQ(workspace().sortBadgeText(), "# Asc");
}

TEST_F(FastIDResultsWorkspaceTest, ExportFollowsTheStoresResultsFileNotTheEntries)
{
    int exports = 0;
    FastIDResultsWorkspace own(view->viewState(), store(), {.downloadLastRunResultsFile = [&] { ++exports; }});
    EXPECT_FALSE(own.canExportResults());
    own.exportResultsCSV();
    EXPECT_EQ(exports, 0);
    store().runs()->setLastRunResultsFilePath(std::string(" \n"));
    EXPECT_FALSE(own.canExportResults());
    QSignalSpy changed(&own, &FastIDResultsWorkspace::changed);
    store().runs()->setLastRunResultsFilePath(std::string("/data/results/fast-id.csv"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(own.canExportResults());
    EXPECT_FALSE(own.hasEntries());
    own.exportResultsCSV();
    EXPECT_EQ(exports, 1);
}

TEST_F(FastIDResultsWorkspaceTest, TheCategoryColumnFollowsTheCurrentRunSetup)
{
    RunSessionConfiguration configuration = store().runs()->activeRunConfiguration();
    configuration.categorySuggestionsEnabled = false;
    store().runs()->setActiveRunConfiguration(configuration);
    EXPECT_EQ(workspace().columns().size(), 8);
    EXPECT_EQ(workspace().minimumTableWidth(), 1268);
    configuration.categorySuggestionsEnabled = true;
    QSignalSpy changed(&workspace(), &FastIDResultsWorkspace::changed);
    store().runs()->setActiveRunConfiguration(configuration);
    EXPECT_GE(changed.count(), 1);
    EXPECT_EQ(workspace().columns().size(), 9);
    EXPECT_EQ(workspace().minimumTableWidth(), 1600);
    EXPECT_GE(workspace().columnsWidth(), 1600);
}

TEST_F(FastIDResultsWorkspaceTest, AResultArrivingDuringARunChangesOneRowNotTheModel)
{
    store().photoLibrary()->setRowRunResultsByRowID({{rows[2].id, fastIDWorkspaceResult("Clock", "", "25", "")}});
    workspace().toggleSort(static_cast<int>(FastIDSortField::estimatedPriceHigh));
    const FastIDResultsModel& model = workspace().model();
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    store().photoLibrary()->setRowRunResult(rows[0].id, fastIDWorkspaceResult("Anvil", "", "90", "high"));
    EXPECT_EQ(inserted.count(), 1);
    // The new row takes its sorted place at once.
    EXPECT_EQ(order(), (std::vector<int>{1, 3}));

    store().photoLibrary()->setRowRunResult(rows[2].id, fastIDWorkspaceResult("Clock", "", "125", ""));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(order(), (std::vector<int>{3, 1}));
    EXPECT_EQ(cell(0, FastIDResultsModel::highPriceTextRole).toString(), "$125.00");
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(FastIDResultsWorkspaceTest, ThumbnailsAndSoldListingsOnlyForWhatIsSafeToOpen)
{
    auto desktop = std::make_shared<FastIDOpenedPages>();
    PlatformWorkspace::configure(desktop);
    // A hand-edited workspace file can name any path; it shows the placeholder.
    rows[1].images.front().storedFilename = "../../outside.jpg";
    store().photoLibrary()->setRows(rows);
    store().photoLibrary()->setRowRunResultsByRowID(
        {{rows[0].id, fastIDWorkspaceResult("Anvil", "5", "8", "high")},
         {rows[1].id, fastIDWorkspaceResult("Lamp", "10", "40", "high")},
         {rows[2].id, fastIDWorkspaceResult("Clock", "12", "20", "", RowRunStatus::failed)}});

    const QUrl first = cell(0, FastIDResultsModel::thumbnailURLRole).toUrl();
    EXPECT_EQ(first.toLocalFile().toStdString(), (store().backings().imageFolder / "photo-0.jpg").string());
    EXPECT_TRUE(cell(1, FastIDResultsModel::thumbnailURLRole).toUrl().isEmpty());
    EXPECT_EQ(cell(0, FastIDResultsModel::photoCountTextRole).toString(), "1 photo");
    EXPECT_EQ(cell(1, FastIDResultsModel::photoCountTextRole).toString(), "2 photos");

    // A failed row keeps its prices but offers no sold listings.
    EXPECT_EQ(cell(2, FastIDResultsModel::lowPriceTextRole).toString(), "$12.00");
    EXPECT_FALSE(cell(2, FastIDResultsModel::canVerifyPriceRole).toBool());
    EXPECT_TRUE(cell(0, FastIDResultsModel::canVerifyPriceRole).toBool());
    workspace().openSoldListings(QString::fromStdString(rows[2].id.uuidString()));
    workspace().openSoldListings(QStringLiteral("not-a-row"));
    EXPECT_TRUE(desktop->opened.empty());
    workspace().openSoldListings(QString::fromStdString(rows[0].id.uuidString()));
    ASSERT_EQ(desktop->opened.size(), 1u);
    EXPECT_EQ(desktop->opened[0].scheme(), "https");
    EXPECT_NE(desktop->opened[0].string().find("Anvil"), std::string::npos);
    PlatformWorkspace::configure(nullptr);
}

} // namespace
} // namespace quendral
