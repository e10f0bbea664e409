// The live listings workspace's backend over the real store and the main
// view's state: what the hero, section and ribbon show, the rows shown, the
// reconciliations of the selection and of the open editor, the row menu's
// actions and the order in which "Edit" opens the editor.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <chrono>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/SellerListings/SellerActiveListingEditorHost.h"
#include "QuendralMornex/SellerListings/SellerListingsWorkspace.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

/// Records what the editor is asked, and what the main view's state held at that moment.
struct RecordingEditor : SellerActiveListingEditorHost {
    MainViewState* state = nullptr;
    std::vector<std::string> calls;
    /// At each discard: were the old tasks already asked to stop, and was a sheet open.
    std::vector<bool> tasksCancelledAtDiscard;
    std::vector<std::optional<std::string>> sheetAtDiscard;
    std::vector<SellerActiveListingEditorCoordinator::LoadRequest> loads;
    std::vector<std::optional<std::string>> sheetAtLoad;
    std::optional<ViewTaskHandle> nextTask;

    void discardSellerActiveListingEditSession() override
    {
        calls.push_back("discard");
        const auto& operations = state->operationsState();
        tasksCancelledAtDiscard.push_back(operations.sellerActiveListingEditLoadTask &&
                                          operations.sellerActiveListingEditLoadTask->token.isCancelled());
        sheetAtDiscard.push_back(operations.sellerActiveListingEditSheetContext
                                     ? std::optional(operations.sellerActiveListingEditSheetContext->id)
                                     : std::nullopt);
        state->updateOperationsState([](DraftOperationsViewState& s) { s.sellerActiveListingEditSession.reset(); });
    }
    std::optional<ViewTaskHandle> loadSellerActiveListingEditSession(
        const SellerActiveListingEditorCoordinator::LoadRequest& request) override
    {
        calls.push_back("load " + request.listingID);
        loads.push_back(request);
        const auto& context = state->operationsState().sellerActiveListingEditSheetContext;
        sheetAtLoad.push_back(context ? std::optional(context->id) : std::nullopt);
        return nextTask;
    }
};

struct RecordingPages : ExternalNavigationHandling {
    std::vector<std::string> opened;
    bool open(const Url& url) override
    {
        opened.push_back(url.string());
        return true;
    }
    void reveal(const std::vector<Url>&) override {}
};

struct SellerListingsWorkspaceTest : ::testing::Test, test_support::AppStoreFixture {
    MainViewState state;
    RecordingEditor editor;
    std::unique_ptr<SellerListingsWorkspace> workspace;

    void SetUp() override
    {
        editor.state = &state;
        workspace = std::make_unique<SellerListingsWorkspace>(state, store(), editor);
    }
    void TearDown() override { PlatformWorkspace::configure(nullptr); }

    static EbaySellerActiveListing listing(std::string id, std::string title, std::string sku = "",
                                           std::string price = "10.00")
    {
        EbaySellerActiveListing value;
        value.listingID = std::move(id);
        value.title = std::move(title);
        value.sku = std::move(sku);
        value.currentPrice = std::move(price);
        value.currency = "USD";
        return value;
    }
    void cache(std::vector<EbaySellerActiveListing> listings, EbayEnvironment environment = EbayEnvironment::production)
    {
        EbaySellerListingsSnapshot snapshot;
        snapshot.environment = environment;
        snapshot.syncedAt = now - std::chrono::hours(2);
        snapshot.activeListings = std::move(listings);
        store().sellerListings()->setEbaySellerListingsByEnvironment({{environment, snapshot}});
    }
    /// Four listings; the sort is by title so that the order reads plainly.
    void cacheFour()
    {
        cache({listing("110001", "Brass desk lamp", "QM-1", "45.00"), listing("110002", "Walnut stool", "", "120"),
               listing("110003", "Green glass shade", "QM-3", "18.5"), listing("110004", "Amber bottle", "", "9")});
        sortBy(SellerActiveListingsSortField::item);
    }
    void sortBy(SellerActiveListingsSortField field)
    {
        state.updateOperationsState([field](DraftOperationsViewState& s) {
            s.sellerActiveListingsPaneState.sortField = field;
            s.sellerActiveListingsPaneState.sortDirection = SellerActiveListingsSortDirection::ascending;
        });
    }
    const DraftOperationsViewState& operations() const { return state.operationsState(); }
    void openEditorOn(const std::string& id)
    {
        state.updateOperationsState(
            [&id](DraftOperationsViewState& s) { s.sellerActiveListingEditSheetContext = {.id = id}; });
    }
    /// Until the rows the workspace makes on its workers are made.
    void waitForRows()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!workspace->rowsMade() && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_TRUE(workspace->rowsMade());
    }
    /// The workspace comes on screen, and its rows are made.
    void appear()
    {
        workspace->appeared();
        waitForRows();
    }
    std::vector<std::string> rowIDs()
    {
        std::vector<std::string> ids;
        for (int row = 0; row < workspace->rows()->rowCount(); ++row)
            ids.push_back(
                workspace->rows()->index(row).data(SellerListingsModel::listingIDRole).toString().toStdString());
        return ids;
    }
};

using Ids = std::vector<std::string>;

TEST_F(SellerListingsWorkspaceTest, TheSectionAndTheHeroFollowTheCacheAndTheSync)
{
    EXPECT_EQ(workspace->sectionKind(), SellerListingsWorkspaceRules::SectionKind::syncRequired);
    EXPECT_EQ(workspace->heroLastSyncedText(), "Not synced");
    ASSERT_EQ(workspace->heroButtons().size(), 1);
    EXPECT_EQ(workspace->heroButtons()[0].toMap()["kind"], "syncListings");

    QSignalSpy changes(workspace.get(), &SellerListingsWorkspace::changed);
    cache({});
    EXPECT_GE(changes.count(), 1);
    EXPECT_EQ(workspace->sectionKind(), SellerListingsWorkspaceRules::SectionKind::noActiveListings);
    EXPECT_EQ(workspace->resultsBadgeText(), "0 total");
    EXPECT_TRUE(workspace->heroLastSyncedText().startsWith("Last synced "));
    EXPECT_EQ(workspace->heroLastSyncedTint(), "ink");
    ASSERT_EQ(workspace->heroButtons().size(), 2) << "an empty snapshot can still be cleared";

    cacheFour();
    EXPECT_EQ(workspace->sectionKind(), SellerListingsWorkspaceRules::SectionKind::table);
    workspace->setSearchText("nothing like it");
    EXPECT_EQ(workspace->sectionKind(), SellerListingsWorkspaceRules::SectionKind::noMatchingListings);
    EXPECT_EQ(workspace->emptyStateTitle(), "No Matching Listings");
    EXPECT_EQ(workspace->resultsBadgeText(), "0 of 4 shown");
    EXPECT_EQ(workspace->resultsBadgeTint(), "accent");

    // While a sync runs: "Clear Cache" disabled and a press does nothing, "Cancel Sync" in place of "Sync Listings".
    store().sellerListings()->setIsSyncingEbaySellerListings(true);
    const QVariantList syncing = workspace->heroButtons();
    ASSERT_EQ(syncing.size(), 2);
    EXPECT_EQ(syncing[0].toMap()["isEnabled"], false);
    EXPECT_EQ(syncing[1].toMap()["kind"], "cancelSync");
    workspace->pressHeroButton("clearCache");
    EXPECT_FALSE(state.shellState().showingSellerListingsClearCacheConfirmation);
    store().sellerListings()->setIsSyncingEbaySellerListings(false);
    workspace->pressHeroButton("clearCache");
    EXPECT_TRUE(state.shellState().showingSellerListingsClearCacheConfirmation);
}

TEST_F(SellerListingsWorkspaceTest, SearchFiltersAndSortShapeTheRowsAndClearFiltersKeepsTheSort)
{
    cacheFour();
    EXPECT_EQ(rowIDs(), (Ids{"110004", "110001", "110003", "110002"}));
    workspace->setSearchText("brass");
    EXPECT_EQ(rowIDs(), (Ids{"110001"}));
    EXPECT_EQ(workspace->resultsBadgeText(), "1 of 4 shown");
    workspace->setSearchText("");
    workspace->setCustomLabelFilter(2); // "Missing SKU"
    EXPECT_EQ(workspace->customLabelFilterTitle(), "Missing SKU");
    EXPECT_EQ(rowIDs(), (Ids{"110004", "110002"}));

    workspace->toggleSort(static_cast<int>(SellerActiveListingsSortField::currentPrice));
    EXPECT_EQ(rowIDs(), (Ids{"110004", "110002"}));
    workspace->toggleSort(static_cast<int>(SellerActiveListingsSortField::currentPrice));
    EXPECT_EQ(rowIDs(), (Ids{"110002", "110004"}));
    const QVariantMap priceHeader = workspace->tableHeaders()[1].toMap();
    EXPECT_EQ(priceHeader["title"], "Current Price");
    EXPECT_EQ(priceHeader["systemImage"], "arrow.down");
    EXPECT_EQ(priceHeader["isActive"], true);
    EXPECT_EQ(workspace->tableHeaders()[2].toMap()["isSortable"], false);

    workspace->resetFilters();
    EXPECT_FALSE(workspace->hasActiveFilters());
    EXPECT_EQ(rowIDs(), (Ids{"110002", "110001", "110003", "110004"})) << "price, descending, kept";
    EXPECT_EQ(workspace->resultsBadgeText(), "4 total");

    // A new snapshot under the same sort and search is sorted afresh.
    workspace->setSearchText("lamp");
    cache({listing("120001", "Oak lamp", "", "5"), listing("120002", "Brass lamp", "", "50"),
           listing("120003", "Walnut stool", "", "500")});
    EXPECT_EQ(rowIDs(), (Ids{"120002", "120001"}));
}

// A search that narrows or widens the table removes and inserts the rows
// that leave and come, so the rows that stay keep their delegates; each step
// shows what a fresh filter shows. A new sort still resets.
TEST_F(SellerListingsWorkspaceTest, ASearchMovesOnlyTheRowsThatLeaveOrCome)
{
    cache({listing("110001", "Brass desk lamp"), listing("110002", "Walnut stool"), listing("110003", "Brass shade"),
           listing("110004", "Amber bottle"), listing("110005", "Brass lamp"), listing("110006", "Oak lamp")});
    sortBy(SellerActiveListingsSortField::item);
    QAbstractItemModel& rows = *workspace->rows();
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    const struct {
        const char* search;
        Ids shown;
        int removedRuns;
        int insertedRuns;
    } steps[] = {
        {"brass", {"110001", "110005", "110003"}, 2, 0},
        {"brass lamp", {"110001", "110005"}, 1, 0},
        {"lamp", {"110001", "110005", "110006"}, 0, 1},
        {"o", {"110004", "110006", "110002"}, 1, 2},
        {"", {"110004", "110001", "110005", "110003", "110006", "110002"}, 0, 1},
        {"nothing like it", {}, 1, 0},
        {"stool", {"110002"}, 0, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.search);
        removed.clear();
        inserted.clear();
        workspace->setSearchText(QString::fromUtf8(step.search));
        EXPECT_EQ(rowIDs(), step.shown);
        EXPECT_EQ(workspace->filteredListingIDs(), step.shown);
        EXPECT_EQ(removed.count(), step.removedRuns);
        EXPECT_EQ(inserted.count(), step.insertedRuns);
    }
    EXPECT_EQ(resets.count(), 0);

    // The rows announce their own changes still, at the rows they now hold.
    workspace->setSearchText("");
    workspace->selectListing("110006");
    EXPECT_TRUE(rows.index(4, 0).data(SellerListingsModel::isSelectedRole).toBool());

    workspace->toggleSort(static_cast<int>(SellerActiveListingsSortField::item));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(rowIDs(), (Ids{"110002", "110006", "110003", "110005", "110001", "110004"}));
    workspace->setSearchText("brass");
    EXPECT_EQ(rowIDs(), (Ids{"110003", "110005", "110001"}));
    EXPECT_EQ(removed.count(), 2) << "the new sort's rows move in runs too";
    EXPECT_EQ(resets.count(), 1);
}

// Seen from the top, a search that brings rows in gives the leading rows
// their new listings in place and adds or takes away rows only at the end:
// inserted ahead of the rows shown, each would be made before the table set
// aside the rows it pushed out. A search that only takes rows away still
// moves them in runs, and scrolled down the rows that stay keep their places.
TEST_F(SellerListingsWorkspaceTest, SeenFromTheTopASearchThatBringsRowsInRefillsTheLeadingRows)
{
    cache({listing("110001", "Brass desk lamp"), listing("110002", "Walnut stool"), listing("110003", "Brass shade"),
           listing("110004", "Amber bottle"), listing("110005", "Brass lamp"), listing("110006", "Oak lamp")});
    sortBy(SellerActiveListingsSortField::item);
    SellerListingsFilterProxy& rows = *workspace->rows();
    rows.setShownFromTop(true);
    QSignalSpy resets(&rows, &QAbstractItemModel::modelReset);
    QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
    // The rows refilled, first and last: announced with every role, where a
    // selection moving announces its own.
    const auto refilled = [&changed] {
        std::vector<std::pair<int, int>> spans;
        for (const QList<QVariant>& change : changed)
            if (change.at(2).value<QList<int>>().isEmpty())
                spans.emplace_back(change.at(0).value<QModelIndex>().row(), change.at(1).value<QModelIndex>().row());
        return spans;
    };
    const auto spans = [](const QSignalSpy& spy) {
        std::vector<std::pair<int, int>> runs;
        for (const QList<QVariant>& run : spy) runs.emplace_back(run.at(1).toInt(), run.at(2).toInt());
        return runs;
    };
    using Spans = std::vector<std::pair<int, int>>;
    const struct {
        const char* search;
        Ids shown;
        Spans refilledRows;
        Spans insertedRows;
        int removedRuns;
    } steps[] = {
        {"brass lamp", {"110001", "110005"}, {}, {}, 2},
        // "Brass shade" comes back after the two shown, which keep their rows.
        {"brass", {"110001", "110005", "110003"}, {}, {{2, 2}}, 0},
        {"lamp", {"110001", "110005", "110006"}, {{2, 2}}, {}, 0},
        {"", {"110004", "110001", "110005", "110003", "110006", "110002"}, {{0, 2}}, {{3, 5}}, 0},
        {"o", {"110004", "110006", "110002"}, {}, {}, 1},
        {"brass lamp", {"110001", "110005"}, {{0, 1}}, {}, 1},
        {"stool", {"110002"}, {{0, 0}}, {}, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.search);
        changed.clear();
        removed.clear();
        inserted.clear();
        workspace->setSearchText(QString::fromUtf8(step.search));
        EXPECT_EQ(rowIDs(), step.shown);
        EXPECT_EQ(workspace->filteredListingIDs(), step.shown);
        EXPECT_EQ(refilled(), step.refilledRows);
        EXPECT_EQ(spans(inserted), step.insertedRows);
        EXPECT_EQ(removed.count(), step.removedRuns);
    }
    EXPECT_EQ(resets.count(), 0);

    // The selection follows the rows as they stand.
    workspace->setSearchText("");
    workspace->selectListing("110006");
    EXPECT_TRUE(rows.index(4, 0).data(SellerListingsModel::isSelectedRole).toBool());

    // Scrolled down, the rows that stay keep their delegates: rows come in around them.
    rows.setShownFromTop(false);
    workspace->setSearchText("brass");
    changed.clear();
    inserted.clear();
    workspace->setSearchText("");
    EXPECT_EQ(rowIDs(), (Ids{"110004", "110001", "110005", "110003", "110006", "110002"}));
    EXPECT_EQ(refilled(), Spans{});
    EXPECT_EQ(spans(inserted), (Spans{{0, 0}, {4, 5}}));
}

TEST_F(SellerListingsWorkspaceTest, EachChangeTellsOnlyTheGroupsWhoseValuesMoved)
{
    cacheFour();
    workspace->rows();
    QSignalSpy hero(workspace.get(), &SellerListingsWorkspace::heroChanged);
    QSignalSpy section(workspace.get(), &SellerListingsWorkspace::sectionChanged);
    QSignalSpy badge(workspace.get(), &SellerListingsWorkspace::resultsBadgeChanged);
    QSignalSpy filters(workspace.get(), &SellerListingsWorkspace::filtersChanged);
    QSignalSpy headers(workspace.get(), &SellerListingsWorkspace::tableHeadersChanged);
    QSignalSpy menu(workspace.get(), &SellerListingsWorkspace::actionMenuListingIDChanged);
    QSignalSpy* const spies[] = {&hero, &section, &badge, &filters, &headers, &menu};
    // A search key used to announce every group: QML read the header's and the hero's
    // lists again as fresh arrays and their Repeaters made every delegate anew.
    const struct {
        const char* change;
        std::function<void()> apply;
        int hero, section, badge, filters, headers, menu;
    } steps[] = {
        {"a search that narrows", [&] { workspace->setSearchText("brass"); }, 0, 0, 1, 1, 0, 0},
        {"a key that keeps the same rows", [&] { workspace->setSearchText("brass "); }, 0, 0, 0, 1, 0, 0},
        {"a key that leaves no row", [&] { workspace->setSearchText("brass x"); }, 0, 1, 1, 1, 0, 0},
        {"the search erased", [&] { workspace->setSearchText(""); }, 0, 1, 1, 1, 0, 0},
        {"a sort", [&] { workspace->toggleSort(static_cast<int>(SellerActiveListingsSortField::currentPrice)); }, 0, 0,
         0, 0, 1, 0},
        {"a row menu", [&] { workspace->openActionMenu("110002"); }, 0, 0, 0, 0, 0, 1},
        {"a sync starting", [&] { store().sellerListings()->setIsSyncingEbaySellerListings(true); }, 1, 0, 0, 0, 0, 0},
        {"a selection", [&] { workspace->selectListing("110003"); }, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        for (QSignalSpy* spy : spies) spy->clear();
        step.apply();
        const int expected[] = {step.hero, step.section, step.badge, step.filters, step.headers, step.menu};
        for (std::size_t group = 0; group < std::size(spies); ++group)
            EXPECT_EQ(spies[group]->count(), expected[group]) << "group " << group;
    }
    EXPECT_EQ(workspace->tableHeaders()[1].toMap()["isActive"], true) << "the values read still follow";
    EXPECT_EQ(workspace->heroButtons()[1].toMap()["kind"], "cancelSync");
}

TEST_F(SellerListingsWorkspaceTest, TheValueColumnsComeTrimmedAsTheCellsShowedThem)
{
    // The cells bind the texts as given; they used to trim them in JavaScript, which also takes U+FEFF.
    cache({listing("110001", "Lamp", "\xEF\xBB\xBF QM-9\xE2\x80\xA8"), listing("110002", "Stool", "A  B")});
    const auto sku = [&](int row) {
        return workspace->rows()->index(row).data(SellerListingsModel::skuTextRole).toString();
    };
    EXPECT_EQ(sku(0), QStringLiteral("QM-9"));
    EXPECT_EQ(sku(1), QStringLiteral("A  B")) << "only the ends";
}

TEST_F(SellerListingsWorkspaceTest, TheSelectionFollowsTheRowsShown)
{
    cacheFour();
    // The rows, and the selection they carry, are made when the workspace first shows.
    EXPECT_EQ(operations().selectedSellerActiveListingID, std::nullopt) << "no rows made while another screen shows";
    appear();
    EXPECT_EQ(operations().selectedSellerActiveListingID, "110004") << "the first row when nothing was selected";
    // Once made, the rows follow every new snapshot.
    cache({listing("110009", "Pewter jug", "", "7"), listing("110004", "Amber bottle", "", "9")});
    EXPECT_EQ(operations().selectedSellerActiveListingID, "110004") << "a selection still shown stays";
    cacheFour();
    workspace->selectListing("110003");
    EXPECT_TRUE(workspace->rows()->index(2).data(SellerListingsModel::isSelectedRole).toBool());

    // Sorting only reorders: the selection stays.
    workspace->toggleSort(static_cast<int>(SellerActiveListingsSortField::item));
    EXPECT_EQ(operations().selectedSellerActiveListingID, "110003");
    // A search that hides it moves it to the first row still shown; one that hides everything clears it.
    workspace->setSearchText("brass");
    EXPECT_EQ(operations().selectedSellerActiveListingID, "110001");
    workspace->setSearchText("nothing like it");
    EXPECT_FALSE(operations().selectedSellerActiveListingID);

    // A selection that differs only in case is not the row's.
    workspace->setSearchText("");
    cache({listing("AB-1", "Lamp"), listing("ab-1", "Stool")});
    workspace->selectListing("Ab-1");
    appear();
    ASSERT_EQ(workspace->filteredListingIDs().size(), 2u);
    EXPECT_EQ(operations().selectedSellerActiveListingID, workspace->filteredListingIDs().front());
}

TEST_F(SellerListingsWorkspaceTest, AFilterThatHidesTheListingBeingEditedKeepsTheEditor)
{
    cacheFour();
    openEditorOn("110002");
    workspace->setSearchText("brass");
    EXPECT_EQ(rowIDs(), (Ids{"110001"}));
    ASSERT_TRUE(operations().sellerActiveListingEditSheetContext);
    EXPECT_EQ(operations().sellerActiveListingEditSheetContext->id, "110002");
    EXPECT_TRUE(editor.calls.empty()) << "the unpublished edits stay";
    EXPECT_EQ(operations().selectedSellerActiveListingID, "110001") << "the selection still follows the rows";

    // A listing gone from the cache closes its editor and ends the session, sheet first.
    cache({listing("110001", "Brass desk lamp")});
    EXPECT_FALSE(operations().sellerActiveListingEditSheetContext);
    EXPECT_EQ(editor.calls, (Ids{"discard"}));
    EXPECT_EQ(editor.sheetAtDiscard, (std::vector<std::optional<std::string>>{std::nullopt}));

    // An editor whose id differs from the cached one only in case closes too.
    openEditorOn("AB-9");
    cache({listing("ab-9", "Stool")});
    EXPECT_FALSE(operations().sellerActiveListingEditSheetContext);
}

TEST_F(SellerListingsWorkspaceTest, TheWorkspaceAlwaysLandsOnProduction)
{
    cache({listing("110001", "Lamp")}, EbayEnvironment::production);
    state.updateOperationsState(
        [](DraftOperationsViewState& s) { s.sellerListingsEnvironment = EbayEnvironment::sandbox; });
    EXPECT_EQ(workspace->allSellerActiveListings().size(), 1u) << "sandbox is not offered: production shows";
    state.setMainScreenMode(MainScreenMode::sellerActiveListings);
    EXPECT_EQ(operations().sellerListingsEnvironment, EbayEnvironment::production);
    waitForRows();
    EXPECT_EQ(operations().selectedSellerActiveListingID, "110001");
}

// The listings start-up left in their file are read, then indexed, on
// workers when the workspace first shows: the click reads and indexes nothing
// on this thread, and the rows, with the selection they carry, are made once
// both are done, before the screen (waiting for them) shows.
TEST_F(SellerListingsWorkspaceTest, AFirstShowReadsAndIndexesTheListingsOnWorkersBeforeTheRowsAreMade)
{
    EbaySellerListingsSnapshot snapshot;
    snapshot.environment = EbayEnvironment::production;
    snapshot.syncedAt = now - std::chrono::hours(2);
    snapshot.activeListings = {listing("110001", "Brass desk lamp"), listing("110002", "Walnut stool"),
                               listing("110003", "Amber bottle")};
    store().ebaySnapshotStore().saveSellerListings(snapshot, EbayEnvironment::production);
    workspace.reset();
    reopenStore();
    workspace = std::make_unique<SellerListingsWorkspace>(state, store(), editor);
    sortBy(SellerActiveListingsSortField::item);
    ASSERT_FALSE(store().sellerListings()->holdsEbaySellerListings());

    state.setMainScreenMode(MainScreenMode::sellerActiveListings);
    EXPECT_FALSE(store().sellerListings()->holdsEbaySellerListings()) << "nothing read on this thread";
    EXPECT_FALSE(workspace->rowsMade());
    EXPECT_EQ(operations().sellerListingsEnvironment, EbayEnvironment::production);
    waitForRows();
    EXPECT_TRUE(store().sellerListings()->holdsEbaySellerListings());
    EXPECT_EQ(rowIDs(), (Ids{"110003", "110001", "110002"}));
    EXPECT_EQ(operations().selectedSellerActiveListingID, "110003") << "reconciled once the rows are made";
    // Held once: the index the worker made reads the store's own listings, not a copy of them.
    EXPECT_EQ(
        &workspace->listingsModel().listings(),
        &store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production).activeListings);

    // Listings synced while the worker reads stand, its read is dropped, and the rows are made from them.
    state.setMainScreenMode(MainScreenMode::drafts);
    workspace.reset();
    reopenStore();
    workspace = std::make_unique<SellerListingsWorkspace>(state, store(), editor);
    state.setMainScreenMode(MainScreenMode::sellerActiveListings);
    ASSERT_FALSE(store().sellerListings()->holdsEbaySellerListings());
    cache({listing("110009", "Pewter jug")});
    waitForRows();
    EXPECT_EQ(rowIDs(), (Ids{"110009"}));
    EXPECT_EQ(operations().selectedSellerActiveListingID, "110009");
}

TEST_F(SellerListingsWorkspaceTest, EditCancelsAndDiscardsFirstThenOpensTheSheetThenLoads)
{
    cacheFour();
    const ViewTaskHandle oldLoad;
    const ViewTaskHandle oldPublish;
    state.updateOperationsState([&](DraftOperationsViewState& s) {
        s.sellerActiveListingEditLoadTask = oldLoad;
        s.sellerActiveListingEditPublishTask = oldPublish;
        s.sellerActiveListingEditFailureMessage = "an old failure";
        s.sellerActiveListingRecentlyFilledFieldKeys = {"brand"};
        s.sellerActiveListingEditLLMProvider = LLMProvider::anthropic;
        s.sellerActiveListingActionMenuListingID = "110003";
    });
    editor.nextTask = ViewTaskHandle();

    workspace->editListing("110003");

    EXPECT_EQ(editor.calls, (Ids{"discard", "load 110003"}));
    EXPECT_EQ(editor.tasksCancelledAtDiscard, std::vector<bool>{true}) << "tasks stop before the session goes";
    EXPECT_TRUE(oldPublish.token.isCancelled());
    EXPECT_EQ(editor.sheetAtDiscard, (std::vector<std::optional<std::string>>{std::nullopt}));
    EXPECT_EQ(editor.sheetAtLoad, (std::vector<std::optional<std::string>>{"110003"}));
    ASSERT_EQ(editor.loads.size(), 1u);
    EXPECT_EQ(editor.loads[0].environment, EbayEnvironment::production);
    EXPECT_EQ(editor.loads[0].requestedSheetContextID, "110003");
    EXPECT_FALSE(operations().sellerActiveListingActionMenuListingID) << "the menu closed";
    EXPECT_EQ(operations().selectedSellerActiveListingID, "110003");
    EXPECT_FALSE(operations().sellerActiveListingEditFailureMessage);
    EXPECT_TRUE(operations().sellerActiveListingRecentlyFilledFieldKeys.empty());
    EXPECT_FALSE(operations().sellerActiveListingEditLLMProvider);
    EXPECT_EQ(operations().sellerActiveListingEditLoadTask, editor.nextTask) << "the new load's handle is kept";

    // A listing whose detail is loading already opens without a second load.
    store().sellerListings()->setRefreshingEbaySellerActiveListingDetailIDs({"110001"});
    EXPECT_TRUE(workspace->rows()->index(1).data(SellerListingsModel::isRefreshingRole).toBool());
    workspace->editListing("110001");
    EXPECT_EQ(editor.calls, (Ids{"discard", "load 110003", "discard"}));
    EXPECT_EQ(operations().sellerActiveListingEditSheetContext->id, "110001");
}

TEST_F(SellerListingsWorkspaceTest, TheRowMenuOpensOneAtATimeAndViewOnEbayOpensOnlyAnItemPage)
{
    auto pages = std::make_shared<RecordingPages>();
    PlatformWorkspace::configure(pages);
    cache({listing("110001", "Lamp"), listing("1/../2 x", "Odd id"), listing("..", "Dots"), listing("  ", "Blank")});

    workspace->openActionMenu("110001");
    workspace->openActionMenu("..");
    EXPECT_EQ(workspace->actionMenuListingID(), "..");
    workspace->closeActionMenu("110001");
    EXPECT_EQ(workspace->actionMenuListingID(), "..") << "a stale close leaves another row's menu";

    const auto canView = [&](const std::string& id) {
        const auto row = workspace->listingsModel().rowOf(id);
        return workspace->listingsModel()
            .index(static_cast<int>(*row))
            .data(SellerListingsModel::canViewOnEbayRole)
            .toBool();
    };
    EXPECT_TRUE(canView("110001"));
    EXPECT_TRUE(canView("1/../2 x"));
    EXPECT_FALSE(canView(".."));
    EXPECT_FALSE(canView("  "));

    workspace->viewOnEbay("..");
    EXPECT_TRUE(workspace->actionMenuListingID().isEmpty()) << "the menu closed";
    EXPECT_EQ(operations().selectedSellerActiveListingID, "..");
    workspace->viewOnEbay("1/../2 x");
    workspace->viewOnEbay("110001");
    ASSERT_EQ(pages->opened.size(), 2u);
    EXPECT_EQ(pages->opened[0], "https://www.ebay.com/itm/1%2F..%2F2%20x");
    EXPECT_EQ(pages->opened[1], "https://www.ebay.com/itm/110001");
}

} // namespace
} // namespace quendral
