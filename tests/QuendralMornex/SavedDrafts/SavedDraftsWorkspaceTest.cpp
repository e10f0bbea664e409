// The saved drafts workspace's backend over the real store and main view: the
// ribbon words what the list shows and what may be done, the selection and
// marks follow the list, the bulk buttons reach their confirmations and
// sheet, and the list model gives each card its inputs, telling the view
// only what changed.

#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/SavedDrafts/SavedDraftActionBar.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"
#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using Model = SavedDraftCardListModel;

struct SavedDraftsWorkspaceTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    SavedDraftsWorkspace& workspace()
    {
        if (!view) view = std::make_unique<ContentView>(store());
        return *view->savedDrafts();
    }
    const DraftsViewState& drafts() { return view->viewState().draftsState(); }
    const DraftOperationsViewState& operations() { return view->viewState().operationsState(); }

    SavedListingDraft draft(std::string title, int minutesAgo, std::vector<std::string> photos = {})
    {
        SavedListingDraft value;
        value.id = Uuid::random();
        value.createdAt = now - std::chrono::minutes(minutesAgo);
        value.editorSnapshot.title = std::move(title);
        value.suggestedPrice = "24.99";
        for (const std::string& name : photos) value.images.emplace_back(Uuid::random(), "IMG_" + name, name, 90);
        return value;
    }
    /// The drafts saved, the main view on screen and the list pane shown.
    void show(std::vector<SavedListingDraft> values)
    {
        workspace();
        store().drafts()->setSavedDrafts(std::move(values));
        view->workspaceChanges()->viewAppeared();
        workspace().appeared();
    }
    std::vector<std::string> listedTitles()
    {
        std::vector<std::string> titles;
        for (const Uuid& id : workspace().filteredSavedDraftIDs())
            titles.push_back(store().drafts()->savedDraftWithID(id)->editorSnapshot.title);
        return titles;
    }
    QVariant role(int row, int role)
    {
        return workspace().listModel()->data(workspace().listModel()->index(row), role);
    }
    void setPublishing(bool publishing)
    {
        view->viewState().updateOperationsState(
            [&](DraftOperationsViewState& state) { state.isPublishingSelectedDrafts = publishing; });
    }
};

TEST_F(SavedDraftsWorkspaceTest, WithNoDraftsTheListSaysSoWhateverTheFiltersAndNothingCanBeActedOn)
{
    workspace().setSearchText(QStringLiteral("lamp"));
    workspace().chooseReadinessFilter(1);
    show({});
    EXPECT_EQ(workspace().contentState(), SavedDraftsWorkspace::ContentState::NoDrafts);
    EXPECT_EQ(workspace().emptyTitle(), QStringLiteral("No Saved Drafts"));
    EXPECT_EQ(workspace().emptySymbol(), QStringLiteral("doc.badge.plus"));
    EXPECT_EQ(workspace().emptyDescription(), QStringLiteral("Build drafts, review listings, and save drafts."));
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("0 total"));
    EXPECT_EQ(workspace().selectionBadgeText(), QStringLiteral("0 selected"));
    EXPECT_EQ(workspace().selectionBadgeSymbol(), QStringLiteral("circle"));
    EXPECT_FALSE(workspace().canSelectVisible());
    EXPECT_EQ(workspace().selectVisibleTitle(), QStringLiteral("Select Visible"));
    EXPECT_FALSE(workspace().canActOnMarkedDrafts());
    EXPECT_TRUE(workspace().selectedDraftIDText().isEmpty());
    EXPECT_EQ(workspace().listModel()->count(), 0);
}

TEST_F(SavedDraftsWorkspaceTest, TheRibbonCountsWhatIsListedAndClearFiltersBringsBackTheDefaults)
{
    show({draft("Brass desk lamp", 1), draft("Walnut stool", 2), draft("Brass candle holder", 3)});
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("3 total"));
    EXPECT_EQ(workspace().resultsBadgeSymbol(), QStringLiteral("square.stack.3d.up"));
    EXPECT_FALSE(workspace().hasActiveFilters());

    // A search of spaces filters nothing and is no active filter.
    workspace().setSearchText(QStringLiteral("   "));
    EXPECT_FALSE(workspace().hasActiveFilters());
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("3 total"));

    workspace().setSearchText(QStringLiteral("brass"));
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Brass desk lamp", "Brass candle holder"}));
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("2 of 3 shown"));
    EXPECT_EQ(workspace().resultsBadgeSymbol(), QStringLiteral("line.3.horizontal.decrease.circle.fill"));
    EXPECT_EQ(workspace().listModel()->count(), 2);

    // "Oldest First" alone is an active filter too.
    workspace().setSearchText(QString());
    workspace().chooseSortMode(1);
    EXPECT_EQ(workspace().sortValue(), QStringLiteral("Oldest First"));
    EXPECT_TRUE(workspace().hasActiveFilters());
    EXPECT_TRUE(workspace().canClearFilters());
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Brass candle holder", "Walnut stool", "Brass desk lamp"}));

    workspace().chooseReadinessFilter(2);
    workspace().chooseDateFilter(1);
    workspace().chooseDateFilter(99); // out of range: nothing changes
    EXPECT_EQ(workspace().readinessValue(), QStringLiteral("Needs Attention"));
    EXPECT_EQ(workspace().dateValue(), QStringLiteral("Last 7 Days"));

    // Clear Filters waits while a bulk publish runs.
    setPublishing(true);
    EXPECT_FALSE(workspace().canClearFilters());
    workspace().resetSavedDraftListControls();
    EXPECT_EQ(workspace().sortValue(), QStringLiteral("Oldest First"));
    setPublishing(false);
    workspace().resetSavedDraftListControls();
    EXPECT_EQ(workspace().readinessValue(), QStringLiteral("All Readiness"));
    EXPECT_EQ(workspace().dateValue(), QStringLiteral("All Time"));
    EXPECT_EQ(workspace().sortValue(), QStringLiteral("Newest First"));
    EXPECT_TRUE(workspace().searchText().isEmpty());
    EXPECT_FALSE(workspace().hasActiveFilters());
}

TEST_F(SavedDraftsWorkspaceTest, TheSearchReadsEachDraftAsItIsNowNotAsItWasWhenFirstSearched)
{
    std::vector<SavedListingDraft> values = {draft("Brass desk lamp", 1), draft("Walnut stool", 2),
                                             draft("Brass candle holder", 3)};
    show(values);
    workspace().setSearchText(QStringLiteral("brass"));
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Brass desk lamp", "Brass candle holder"}));

    // The stool is renamed and the lamp deleted under the search; the next keystroke sees both.
    SavedListingDraft lamp = values[0];
    values[1].editorSnapshot.title = "Brass stool";
    values.erase(values.begin());
    store().drafts()->setSavedDrafts(values);
    workspace().setSearchText(QStringLiteral("brass "));
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Brass stool", "Brass candle holder"}));

    // The deleted lamp comes back under its old id with other words: read afresh too.
    lamp.editorSnapshot.title = "Walnut lamp";
    values.insert(values.begin(), lamp);
    store().drafts()->setSavedDrafts(values);
    workspace().setSearchText(QStringLiteral("walnut"));
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Walnut lamp"}));

    // A save of one draft in its place, as the editor's autosave makes it.
    SavedListingDraft holder = values[2];
    holder.editorSnapshot.title = "Walnut candle holder";
    store().drafts()->replaceSavedDraft(2, holder);
    workspace().setSearchText(QStringLiteral("walnut "));
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Walnut lamp", "Walnut candle holder"}));
}

// Each key of a search typed further narrows the list made at the key
// before; whatever the sort, the readiness filter or a change of the drafts
// between two keys, the list is the one a pass over every draft makes.
TEST_F(SavedDraftsWorkspaceTest, EveryKeyOfASearchListsWhatAPassOverEveryDraftLists)
{
    std::vector<SavedListingDraft> values = {draft("Brass lamp no. 43", 1), draft("brass lamp no. 4", 2),
                                             draft("Walnut lamp no. 431", 3), draft("Brass lamp no. 4321", 4),
                                             draft("Brass bowl no. 432", 5)};
    show(values);
    const auto expected = [&] {
        const auto& readiness = *drafts().savedDraftReadinessByID;
        std::vector<std::string> titles;
        for (const SavedListingDraft* listed : drafts().savedDraftsPaneState.filteredDrafts(
                 store().drafts()->savedDrafts(), [&](const SavedListingDraft& each) { return readiness.at(each.id); },
                 now)) {
            titles.push_back(listed->editorSnapshot.title);
        }
        return titles;
    };
    const std::vector<QString> keys = {"b",
                                       "br",
                                       "brass",
                                       "brass ",
                                       "brass l",
                                       "brass lamp no. 4",
                                       "brass lamp no. 43",
                                       "brass lamp no. 432",
                                       "brass lamp no. 43",
                                       "l"};
    for (int sort = 0; sort < 4; ++sort) {
        for (const int readinessFilter : {0, 2}) {
            workspace().resetSavedDraftListControls();
            workspace().chooseSortMode(sort);
            workspace().chooseReadinessFilter(readinessFilter);
            for (const QString& key : keys) {
                workspace().setSearchText(key);
                EXPECT_EQ(listedTitles(), expected())
                    << "sort " << sort << ", readiness " << readinessFilter << ", \"" << key.toStdString() << '"';
            }
            // A draft renamed between two keys is read as it is now.
            SavedListingDraft renamed = store().drafts()->savedDrafts()[2];
            renamed.editorSnapshot.title = renamed.editorSnapshot.title == "Walnut lamp no. 431"
                                               ? "Brass lamp no. 431"
                                               : "Walnut lamp no. 431";
            store().drafts()->replaceSavedDraft(2, renamed);
            workspace().setSearchText(QStringLiteral("l"));
            workspace().setSearchText(QStringLiteral("la"));
            EXPECT_EQ(listedTitles(), expected()) << "after the rename, sort " << sort;
        }
    }
}

// A key that keeps the draft shown leaves the editor's properties unannounced;
// one that hides it announces the next draft once, not once per change the
// key makes in the main view.
TEST_F(SavedDraftsWorkspaceTest, ASearchKeyTellsTheEditorOnlyWhatItMoved)
{
    show({draft("Brass desk lamp", 1), draft("Walnut stool", 2), draft("Brass candle holder", 3)});
    SavedDraftDetail& detail = *view->savedDraftDetail();
    SavedDraftActionBar& bar = *view->savedDraftActionBar();
    ASSERT_EQ(bar.displayTitle(), QStringLiteral("Brass desk lamp"));
    QSignalSpy detailChanged(&detail, &SavedDraftDetail::changed);
    QSignalSpy barChanged(&bar, &SavedDraftActionBar::changed);
    QSignalSpy barTitled(&bar, &SavedDraftActionBar::displayTitleChanged);

    workspace().setSearchText(QStringLiteral("b"));
    workspace().setSearchText(QStringLiteral("brass"));
    EXPECT_EQ(detailChanged.count(), 0);
    EXPECT_EQ(barChanged.count(), 0);
    EXPECT_EQ(barTitled.count(), 0);

    workspace().setSearchText(QStringLiteral("brass c"));
    EXPECT_EQ(bar.displayTitle(), QStringLiteral("Brass candle holder"));
    EXPECT_EQ(detailChanged.count(), 1);
    EXPECT_LE(barChanged.count(), 1);
    EXPECT_EQ(barTitled.count(), 1);
}

TEST_F(SavedDraftsWorkspaceTest, EachChangeTellsOnlyTheGroupsWhoseValuesMoved)
{
    const SavedListingDraft lamp = draft("Brass desk lamp", 1);
    show({lamp, draft("Walnut stool", 2), draft("Brass candle holder", 3)});
    SavedDraftsWorkspace* const ribbon = &workspace();
    QSignalSpy search(ribbon, &SavedDraftsWorkspace::searchTextChanged);
    QSignalSpy filters(ribbon, &SavedDraftsWorkspace::filtersChanged);
    QSignalSpy badge(ribbon, &SavedDraftsWorkspace::resultsBadgeChanged);
    QSignalSpy bulk(ribbon, &SavedDraftsWorkspace::bulkActionsChanged);
    QSignalSpy status(ribbon, &SavedDraftsWorkspace::statusMessagesChanged);
    QSignalSpy content(ribbon, &SavedDraftsWorkspace::contentStateChanged);
    QSignalSpy selected(ribbon, &SavedDraftsWorkspace::selectedDraftIDChanged);
    QSignalSpy* const spies[] = {&search, &filters, &badge, &bulk, &status, &content, &selected};
    // Every change of the drafts state used to tell every binding of the ribbon
    // and list pane, each key of an editor too: each read its text into QML again.
    const auto typeIntoTitle = [&](const std::string& title) {
        ListingEditorSnapshot snapshot = lamp.editorSnapshot;
        snapshot.title = title;
        view->draftWorkingCopies()->setSavedDraftWorkingSnapshot(lamp.id, snapshot, lamp.editorSnapshot);
    };
    const struct {
        const char* change;
        std::function<void()> apply;
        int search, filters, badge, bulk, status, content, selected;
    } steps[] = {
        {"a key of the selected draft's title", [&] { typeIntoTitle("Brass desk lamp, green"); }, 0, 0, 0, 0, 0, 0, 0},
        {"a search that narrows", [&] { workspace().setSearchText(QStringLiteral("brass")); }, 1, 1, 1, 0, 0, 0, 0},
        {"a key that keeps the same rows", [&] { workspace().setSearchText(QStringLiteral("brass ")); }, 1, 0, 0, 0, 0,
         0, 0},
        {"a key that hides the selected draft", [&] { workspace().setSearchText(QStringLiteral("brass c")); }, 1, 0, 1,
         0, 0, 0, 1},
        {"a key that leaves no row", [&] { workspace().setSearchText(QStringLiteral("brass cx")); }, 1, 0, 1, 1, 0, 1,
         1},
        {"the search erased", [&] { workspace().setSearchText(QString()); }, 1, 1, 1, 1, 0, 1, 1},
        {"a mark", [&] { workspace().toggleSavedDraftBulkSelection(lamp.id); }, 0, 0, 0, 1, 0, 0, 0},
        {"a filter that keeps every row", [&] { workspace().chooseReadinessFilter(2); }, 0, 1, 1, 0, 0, 0, 0},
        {"a publish starting", [&] { setPublishing(true); }, 0, 1, 0, 1, 0, 0, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        for (QSignalSpy* spy : spies) spy->clear();
        step.apply();
        const int expected[] = {step.search, step.filters, step.badge,   step.bulk,
                                step.status, step.content, step.selected};
        for (std::size_t group = 0; group < std::size(spies); ++group)
            EXPECT_EQ(spies[group]->count(), expected[group]) << "group " << group;
    }
    EXPECT_EQ(workspace().resultsBadgeText(), QStringLiteral("3 total")) << "the values read still follow";
    EXPECT_FALSE(workspace().canClearFilters());
}

TEST_F(SavedDraftsWorkspaceTest, ASearchKeyTellsItsListAndTheSelectionThatFollowsItAsOneChange)
{
    show({draft("Brass desk lamp", 1), draft("Walnut stool", 2), draft("Brass candle holder", 3)});
    // The list lays out its cards as soon as it is told of its rows: told of the
    // rows beside the selection from before, a card faded in a selection that
    // was never the seller's.
    std::vector<std::string> mixed;
    QObject::connect(&view->viewState(), &MainViewState::draftsStateChanged, &workspace(), [&] {
        const auto& selected = drafts().selectedSavedDraftID;
        const auto& listed = *drafts().filteredSavedDraftsCache;
        if (selected ? std::ranges::find(listed, *selected) == listed.end() : !listed.empty())
            mixed.push_back(drafts().savedDraftsPaneState.searchText);
    });
    for (const char* text : {"walnut", "brass c", "nothing listed", ""})
        workspace().setSearchText(QString::fromUtf8(text));
    EXPECT_EQ(mixed, std::vector<std::string>{});
    EXPECT_EQ(listedTitles().size(), 3u);
}

TEST_F(SavedDraftsWorkspaceTest, EachChangeOfTheListControlsIsToldOnceWithTheListAndSelectionItBrings)
{
    show({draft("Brass desk lamp", 1), draft("Walnut stool", 2), draft("Brass candle holder", 3)});
    SavedDraftDetail& detail = *view->savedDraftDetail();
    // Every view of the drafts state refreshed twice for one key: once for the
    // search text, once more for the list and selection made from it.
    std::vector<std::string> toldFrom;
    QObject::connect(
        &view->viewState(), &MainViewState::draftsStateChanged, &workspace(),
        [&](const DraftsViewState& previous) { toldFrom.push_back(previous.savedDraftsPaneState.searchText); });
    QSignalSpy refreshed(&detail, &SavedDraftDetail::refreshed);
    const struct {
        const char* change;
        std::function<void()> apply;
        std::string searchBefore;
        std::vector<std::string> listed;
    } steps[] = {
        {"a key that narrows",
         [&] { workspace().setSearchText(QStringLiteral("brass")); },
         "",
         {"Brass desk lamp", "Brass candle holder"}},
        {"a key that hides the selected draft",
         [&] { workspace().setSearchText(QStringLiteral("brass c")); },
         "brass",
         {"Brass candle holder"}},
        {"a key that leaves no row", [&] { workspace().setSearchText(QStringLiteral("brass cx")); }, "brass c", {}},
        {"a sort", [&] { workspace().chooseSortMode(1); }, "brass cx", {}},
        {"Clear Filters",
         [&] { workspace().resetSavedDraftListControls(); },
         "brass cx",
         {"Brass desk lamp", "Walnut stool", "Brass candle holder"}},
        {"a readiness filter", [&] { workspace().chooseReadinessFilter(1); }, "", {}},
        {"a date filter", [&] { workspace().chooseDateFilter(1); }, "", {}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        toldFrom.clear();
        refreshed.clear();
        step.apply();
        EXPECT_EQ(toldFrom, std::vector<std::string>{step.searchBefore});
        EXPECT_EQ(refreshed.count(), 1);
        if (std::string_view(step.change).starts_with("a key") || std::string_view(step.change) == "Clear Filters") {
            EXPECT_EQ(listedTitles(), step.listed);
        }
    }
    EXPECT_EQ(detail.hasDraft(), !listedTitles().empty());
}

TEST_F(SavedDraftsWorkspaceTest, ASearchRemovesOnlyTheRowsThatLeaveAndInsertsOnlyThoseThatCome)
{
    show({draft("Brass lamp no. 1", 1), draft("Walnut stool no. 2", 2), draft("Brass lamp no. 3", 3),
          draft("Brass lamp no. 4", 4), draft("Walnut stool no. 5", 5), draft("Brass lamp no. 6", 6)});
    const Model* model = workspace().listModel();
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    const auto ranges = [](const QSignalSpy& spy) {
        std::vector<std::pair<int, int>> out;
        for (const QList<QVariant>& call : spy) out.emplace_back(call.at(1).toInt(), call.at(2).toInt());
        return out;
    };

    // Each key of a narrowing search takes out the rows that no longer match, from the end, and nothing else.
    workspace().setSearchText(QStringLiteral("brass"));
    EXPECT_EQ(ranges(removed), (std::vector<std::pair<int, int>>{{4, 4}, {1, 1}}));
    workspace().setSearchText(QStringLiteral("brass lamp no. 4"));
    EXPECT_EQ(ranges(removed), (std::vector<std::pair<int, int>>{{4, 4}, {1, 1}, {3, 3}, {0, 1}}));
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"Brass lamp no. 4"}));
    EXPECT_EQ(role(0, Model::TitleTextRole).toString(), QStringLiteral("Brass lamp no. 4"));

    // Widening puts back only the rows that come, each run where it belongs.
    workspace().setSearchText(QStringLiteral("brass"));
    EXPECT_EQ(ranges(inserted), (std::vector<std::pair<int, int>>{{0, 1}, {3, 3}}));
    workspace().setSearchText(QString());
    EXPECT_EQ(ranges(inserted), (std::vector<std::pair<int, int>>{{0, 1}, {3, 3}, {1, 1}, {4, 4}}));
    EXPECT_EQ(reset.count(), 0) << "no keystroke of the search makes every card anew";
    EXPECT_EQ(model->rowCount(), 6);
    EXPECT_EQ(role(4, Model::TitleTextRole).toString(), QStringLiteral("Walnut stool no. 5"));
}

TEST_F(SavedDraftsWorkspaceTest, TheSelectionFollowsTheSearchAndMarksOnHiddenDraftsGo)
{
    show({draft("Brass desk lamp", 1), draft("Walnut stool", 2), draft("Brass candle holder", 3)});
    const std::vector<Uuid> ids = workspace().filteredSavedDraftIDs();
    // With nothing selected the first listed draft becomes the selection.
    EXPECT_EQ(drafts().selectedSavedDraftID, ids[0]);
    EXPECT_EQ(workspace().selectedDraftIDText(), QString::fromStdString(ids[0].uuidString()));

    // A click selects; it never marks.
    workspace().selectDraft(QString::fromStdString(ids[1].uuidString()));
    EXPECT_EQ(drafts().selectedSavedDraftID, ids[1]);
    EXPECT_TRUE(drafts().selectedSavedDraftIDsForBulkEditing.empty());

    // Two checkboxes: marks only, the selection stays; each toggle clears both status lines.
    view->viewState().updateAllStates([](ShellViewState&, DraftsViewState& d, DraftOperationsViewState& o) {
        d.savedDraftMassUpdateStatusMessage = "Updated 2 drafts.";
        o.savedDraftBulkPublishStatusMessage = "Published 1 of 2.";
    });
    EXPECT_EQ(workspace().massUpdateStatusMessage(), QStringLiteral("Updated 2 drafts."));
    workspace().toggleSavedDraftBulkSelection(QString::fromStdString(ids[0].uuidString()));
    EXPECT_TRUE(workspace().massUpdateStatusMessage().isEmpty());
    EXPECT_TRUE(workspace().bulkPublishStatusMessage().isEmpty());
    workspace().toggleSavedDraftBulkSelection(QString::fromStdString(ids[2].uuidString()));
    EXPECT_EQ(drafts().selectedSavedDraftID, ids[1]);
    EXPECT_EQ(workspace().selectionBadgeText(), QStringLiteral("2 selected"));
    EXPECT_EQ(workspace().selectionBadgeSymbol(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_TRUE(workspace().canActOnMarkedDrafts());
    EXPECT_TRUE(role(0, Model::IsMarkedRole).toBool());
    EXPECT_FALSE(role(1, Model::IsMarkedRole).toBool());
    EXPECT_TRUE(role(1, Model::IsSelectedRole).toBool());

    // The search hides the selected stool: the first listed draft is selected; marks on hidden drafts go.
    workspace().setSearchText(QStringLiteral("candle"));
    EXPECT_EQ(drafts().selectedSavedDraftID, ids[2]);
    EXPECT_EQ(drafts().selectedSavedDraftIDsForBulkEditing, (std::set<Uuid>{ids[2]}));
    workspace().setSearchText(QString());
    EXPECT_EQ(drafts().selectedSavedDraftIDsForBulkEditing, (std::set<Uuid>{ids[2]})) << "not kept for later";
    EXPECT_EQ(drafts().selectedSavedDraftID, ids[2]) << "a listed selection stays";

    // A search that matches nothing empties the list and the selection.
    workspace().setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(workspace().contentState(), SavedDraftsWorkspace::ContentState::NoMatches);
    EXPECT_EQ(workspace().emptyTitle(), QStringLiteral("No Matching Drafts"));
    EXPECT_EQ(workspace().emptyDescription(),
              QStringLiteral("Adjust the search, readiness, or created-date filters to see drafts here."));
    EXPECT_FALSE(drafts().selectedSavedDraftID);
    EXPECT_TRUE(drafts().selectedSavedDraftIDsForBulkEditing.empty());
    EXPECT_FALSE(workspace().canSelectVisible());
}

TEST_F(SavedDraftsWorkspaceTest, ASelectionOrMarkThatMovesTellsTheViewOfTheCardsItMovedOnAndOffAlone)
{
    std::vector<SavedListingDraft> values;
    for (int index = 0; index < 8; ++index) values.push_back(draft("Brass lamp no. " + std::to_string(index), index));
    show(values);
    const std::vector<Uuid> ids = workspace().filteredSavedDraftIDs();
    ASSERT_EQ(drafts().selectedSavedDraftID, ids[0]);
    const Model* model = workspace().listModel();
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    // The rows each change names for the selection and marks, as (first, last).
    const auto markRanges = [&] {
        std::vector<std::pair<int, int>> out;
        for (const QList<QVariant>& call : changes) {
            if (!call.at(2).value<QList<int>>().contains(Model::IsSelectedRole)) continue;
            out.emplace_back(call.at(0).value<QModelIndex>().row(), call.at(1).value<QModelIndex>().row());
        }
        changes.clear();
        return out;
    };

    workspace().selectDraft(QString::fromStdString(ids[5].uuidString()));
    EXPECT_EQ(markRanges(), (std::vector<std::pair<int, int>>{{0, 0}, {5, 5}}));
    EXPECT_FALSE(role(0, Model::IsSelectedRole).toBool());
    EXPECT_TRUE(role(5, Model::IsSelectedRole).toBool());

    workspace().toggleSavedDraftBulkSelection(ids[3]);
    EXPECT_EQ(markRanges(), (std::vector<std::pair<int, int>>{{3, 3}}));
    EXPECT_TRUE(role(3, Model::IsMarkedRole).toBool());

    // Marks that come on neighbouring cards at once are told as one run; the card marked already is left out.
    workspace().toggleSelectAllSavedDraftsForBulkSelection();
    EXPECT_EQ(markRanges(), (std::vector<std::pair<int, int>>{{0, 2}, {4, 7}}));
    EXPECT_TRUE(role(7, Model::IsMarkedRole).toBool());

    // A search that hides the selected card moves the selection to the first card listed; the
    // marks on hidden cards go. Only the cards still listed are told, each once.
    workspace().setSearchText(QStringLiteral("no. 1"));
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(drafts().selectedSavedDraftID, ids[1]);
    EXPECT_EQ(markRanges(), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_TRUE(role(0, Model::IsSelectedRole).toBool());
    EXPECT_TRUE(role(0, Model::IsMarkedRole).toBool());
}

TEST_F(SavedDraftsWorkspaceTest, SelectVisibleMarksTheListedDraftsAndAPublishDisablesTheBulkButtons)
{
    show({draft("Brass desk lamp", 1), draft("Walnut stool", 2), draft("Brass candle holder", 3)});
    workspace().setSearchText(QStringLiteral("brass"));
    workspace().toggleSelectAllSavedDraftsForBulkSelection();
    EXPECT_EQ(workspace().selectionBadgeText(), QStringLiteral("2 selected"));
    EXPECT_EQ(workspace().selectVisibleTitle(), QStringLiteral("Deselect Visible"));
    EXPECT_EQ(workspace().selectVisibleSymbol(), QStringLiteral("checkmark.circle"));
    workspace().toggleSelectAllSavedDraftsForBulkSelection();
    EXPECT_EQ(workspace().selectionBadgeText(), QStringLiteral("0 selected"));
    EXPECT_EQ(workspace().selectVisibleTitle(), QStringLiteral("Select Visible"));
    workspace().toggleSelectAllSavedDraftsForBulkSelection();

    setPublishing(true);
    EXPECT_TRUE(workspace().isPublishingSelectedDrafts());
    EXPECT_FALSE(workspace().canSelectVisible());
    EXPECT_FALSE(workspace().canActOnMarkedDrafts());
    workspace().requestDeleteMarkedDrafts();
    workspace().updateMarkedDrafts();
    workspace().toggleSelectAllSavedDraftsForBulkSelection();
    EXPECT_FALSE(view->viewState().shellState().showingDraftDeleteConfirmation);
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_EQ(drafts().selectedSavedDraftIDsForBulkEditing.size(), 2u);
    setPublishing(false);

    // The three buttons act on the marks, never on the draft shown.
    workspace().requestDeleteMarkedDrafts();
    EXPECT_TRUE(view->viewState().shellState().showingDraftDeleteConfirmation);
    workspace().updateMarkedDrafts();
    EXPECT_TRUE(drafts().showingSavedDraftMassUpdateSheet);
    workspace().publishMarkedDrafts();
    ASSERT_TRUE(operations().draftPublishConfirmationContext);
    EXPECT_EQ(operations().draftPublishConfirmationContext->counts.totalCount, 2);
}

// An autosave stores one draft: its card alone reads its draft again.
TEST_F(SavedDraftsWorkspaceTest, AStoredDraftThatChangesTellsTheViewOfItsCardAlone)
{
    show({draft("Brass lamp", 1), draft("Walnut stool", 2), draft("Glass vase", 3), draft("Tube radio", 4)});
    const Model* model = workspace().listModel();
    QSignalSpy changes(model, &QAbstractItemModel::dataChanged);
    const auto rowsTold = [&] {
        std::set<std::pair<int, int>> out;
        for (const QList<QVariant>& call : changes) {
            out.emplace(call.at(0).value<QModelIndex>().row(), call.at(1).value<QModelIndex>().row());
        }
        changes.clear();
        return out;
    };

    SavedListingDraft stool = store().drafts()->savedDrafts()[1];
    stool.editorSnapshot.title = "Walnut stool, rush seat";
    store().drafts()->replaceSavedDraft(1, stool);
    EXPECT_EQ(rowsTold(), (std::set<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(role(1, Model::TitleTextRole).toString(), QStringLiteral("Walnut stool, rush seat"));

    // The list set again with only the vase changed tells of the vase alone.
    std::vector<SavedListingDraft> values = store().drafts()->savedDrafts();
    values[2].suggestedPrice = "12.00";
    store().drafts()->setSavedDrafts(values);
    EXPECT_EQ(rowsTold(), (std::set<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(role(2, Model::PriceTextRole).toString(), QStringLiteral("Price: 12.00"));
}

TEST_F(SavedDraftsWorkspaceTest, EachCardGetsItsInputsAndOneDraftsEditTouchesItsRowAlone)
{
    std::filesystem::create_directories(store().backings().draftImagesDirectoryPath);
    SavedListingDraft lamp = draft("Brass desk lamp", 1, {"A1.jpg", "A2.jpg"});
    lamp.suggestedPrice = "";
    lamp.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    SavedListingDraft stool = draft("", 2, {"../../outside.jpg"});
    stool.identifiedItem = "Walnut stool";
    SavedListingDraft shade = draft("Green glass shade", 3);
    show({lamp, stool, shade});
    Model& model = *workspace().listModel();
    ASSERT_EQ(model.count(), 3);

    EXPECT_EQ(role(0, Model::TitleTextRole).toString(), QStringLiteral("Brass desk lamp"));
    EXPECT_EQ(role(0, Model::PriceTextRole).toString(), QStringLiteral("Price: -"));
    EXPECT_EQ(role(0, Model::PhotoURLRole).toUrl().toLocalFile().toStdString(),
              (store().backings().draftImagesDirectoryPath / "A1.jpg").string());
    EXPECT_EQ(role(0, Model::PhotoRotationDegreesRole).toInt(), 90);
    EXPECT_FALSE(role(0, Model::PhotoUnavailableRole).toBool());
    // The identified item stands in for an empty title; a refused photo name reaches no file.
    EXPECT_EQ(role(1, Model::TitleTextRole).toString(), QStringLiteral("Walnut stool"));
    EXPECT_TRUE(role(1, Model::PhotoURLRole).toUrl().isEmpty());
    EXPECT_TRUE(role(1, Model::PhotoUnavailableRole).toBool());
    EXPECT_TRUE(role(2, Model::PhotoURLRole).toUrl().isEmpty());
    EXPECT_FALSE(role(2, Model::PhotoUnavailableRole).toBool());
    EXPECT_EQ(role(2, Model::PhotoRotationDegreesRole).toInt(), 0);
    EXPECT_EQ(role(2, Model::PriceTextRole).toString(), QStringLiteral("Price: 24.99"));
    EXPECT_FALSE(role(0, Model::CreatedAtTextRole).toString().isEmpty());

    // The readiness line is the cached answer for the draft as edited.
    const auto& cached = *drafts().savedDraftReadinessByID;
    ASSERT_EQ(cached.size(), 3u);
    const SavedDraftListingReadiness lampReadiness = cached.at(lamp.id);
    ASSERT_FALSE(lampReadiness.isReady());
    EXPECT_FALSE(role(0, Model::IsReadyRole).toBool());
    EXPECT_EQ(role(0, Model::IssueCountRole).toInt(), static_cast<int>(lampReadiness.issues.size()));
    EXPECT_TRUE(role(0, Model::ReadinessTextRole).toString().startsWith(QStringLiteral("Not ready (")));

    // No account data cached for a signed-in seller: no legacy badge (the end-to-end test shows it with one).
    EXPECT_FALSE(role(0, Model::ShowsLegacyBadgeRole).toBool());

    // Clearing the lamp's title changes its readiness: the view hears of row 0 alone.
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    ListingEditorSnapshot edited = lamp.editorSnapshot;
    edited.title.clear();
    view->viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.savedDraftSnapshotEditsByID[lamp.id] = edited; });
    ASSERT_NE(drafts().savedDraftReadinessByID->at(lamp.id), lampReadiness);
    bool sawLampReadiness = false;
    for (const auto& change : changes) {
        const auto from = change.at(0).value<QModelIndex>();
        const auto to = change.at(1).value<QModelIndex>();
        const auto roles = change.at(2).value<QList<int>>();
        if (!roles.contains(Model::IsReadyRole)) continue;
        EXPECT_EQ(from.row(), 0);
        EXPECT_EQ(to.row(), 0);
        sawLampReadiness = true;
    }
    EXPECT_TRUE(sawLampReadiness);
    EXPECT_EQ(role(0, Model::IssueCountRole).toInt(),
              static_cast<int>(drafts().savedDraftReadinessByID->at(lamp.id).issues.size()));
    // The card shows the stored draft: its texts wait for the autosave.
    EXPECT_EQ(role(0, Model::TitleTextRole).toString(), QStringLiteral("Brass desk lamp"));
}

} // namespace
} // namespace quendral
