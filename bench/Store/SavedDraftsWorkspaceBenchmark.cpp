// The saved drafts workspace of a seller with 5,000 saved drafts of 8 versions
// each, over the real store and main view, the main view already on screen
// (every draft's readiness judged once, as the window opens):
//
// - OpenWorkspace: the seller switches to the saved drafts screen: the screen
//   changes, the list pane comes on screen (selection and marks brought in
//   line, the list model's rows set) and the first screenful of cards (14)
//   reads every role. Each iteration opens it from the Draft Builder screen
//   with a backend made afresh, so its list model takes all 5,000 rows.
// - SearchKeystroke: one keystroke in the list's search field: the list
//   controls change, the change observation filters the drafts again and
//   moves the selection, and the list model moves its rows.
// - EditorKeystroke: one keystroke in the open draft's editor: its working
//   copy changes, its readiness alone is judged again, the list model tells
//   the view of that one row. "rows_told" counts the rows announced per
//   keystroke.
// - ScrollAllRows: every role of every row read once, as scrolling the whole
//   list would, with the photo folder moved away: "judged" counts readiness
//   evaluations made for it (none: the rows read the cache), "photo_urls" the
//   cover photos still given without a look at the disk (one per row).
//
// Targets (optimised build): OpenWorkspace at most 300 ms; SearchKeystroke and
// EditorKeystroke at most 16 ms; ScrollAllRows with "judged" 0.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchmarkAppStore.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date savedDraftsWorkspaceBenchmarkBase = date::fromUnixSeconds(1'770'000'000);
constexpr int savedDraftsWorkspaceDraftCount = 5'000;
constexpr int savedDraftsWorkspaceFirstScreenRows = 14;

std::vector<SavedListingDraft> savedDraftsWorkspaceBenchmarkDrafts()
{
    static const char* const items[] = {"Brass desk lamp", "Walnut stool", "Green glass shade", "Cast iron skillet",
                                        "Leather satchel"};
    std::vector<SavedListingDraft> drafts;
    drafts.reserve(savedDraftsWorkspaceDraftCount);
    for (int i = 0; i < savedDraftsWorkspaceDraftCount; ++i) {
        const Date created = savedDraftsWorkspaceBenchmarkBase + std::chrono::minutes(i);
        SavedListingDraft draft(Uuid::random(), Uuid::random(), "Draft Builder", created, std::nullopt, items[i % 5],
                                std::to_string(10 + i % 90) + ".99", bench::savedDraftBenchmarkSnapshot(i),
                                bench::savedDraftBenchmarkImages(), std::nullopt, {}, RowRunResult{});
        for (int v = 0; v < 8; ++v) {
            draft.versionHistory.push_back({Uuid::random(), created + std::chrono::hours(v),
                                            bench::savedDraftBenchmarkSnapshot(i + v),
                                            bench::savedDraftBenchmarkImages(), std::nullopt});
        }
        drafts.push_back(std::move(draft));
    }
    return drafts;
}

/// The store on a scratch folder with the 5,000 drafts and the main view on
/// screen over it; made once per process.
struct SavedDraftsWorkspaceBenchmarkData {
    fs::path root = fs::temp_directory_path() / ("quendral-saved-drafts-benchmark-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ContentView> view;

    SavedDraftsWorkspaceBenchmarkData()
    {
        store = bench::makeBenchmarkAppStore(
            root, [] { return savedDraftsWorkspaceBenchmarkBase + std::chrono::hours(24 * 30); });
        store->drafts()->setSavedDrafts(savedDraftsWorkspaceBenchmarkDrafts());
        view = std::make_unique<ContentView>(*store);
        view->workspaceChanges()->viewAppeared();
        view->setMainScreenMode(MainScreenMode::drafts);
        view->savedDrafts()->appeared();
    }
    ~SavedDraftsWorkspaceBenchmarkData()
    {
        view.reset();
        store.reset();
        fs::remove_all(root);
    }
};

SavedDraftsWorkspaceBenchmarkData& savedDraftsWorkspaceBenchmarkData()
{
    static SavedDraftsWorkspaceBenchmarkData data;
    return data;
}

/// Reads every role of `rows` rows from the top, as drawing them does.
int savedDraftsWorkspaceReadRows(const SavedDraftCardListModel& model, int rows)
{
    int photoURLs = 0;
    for (int row = 0; row < std::min(rows, model.rowCount()); ++row) {
        const QModelIndex index = model.index(row);
        for (int role = SavedDraftCardListModel::DraftIDRole; role <= SavedDraftCardListModel::IsMarkedRole; ++role) {
            const QVariant value = model.data(index, role);
            if (role == SavedDraftCardListModel::PhotoURLRole && !value.toUrl().isEmpty()) ++photoURLs;
        }
    }
    return photoURLs;
}

void OpenWorkspace(benchmark::State& state)
{
    SavedDraftsWorkspaceBenchmarkData& data = savedDraftsWorkspaceBenchmarkData();
    ContentView& view = *data.view;
    int judged = 0;
    for (auto _ : state) {
        state.PauseTiming();
        view.setMainScreenMode(MainScreenMode::draftBuilder);
        state.ResumeTiming();
        view.setMainScreenMode(MainScreenMode::drafts);
        // A backend made now: its list model takes every listed row from nothing.
        auto workspace = std::make_unique<SavedDraftsWorkspace>(
            view.viewState(), *data.store,
            SavedDraftsWorkspace::Wiring{
                .syncListPresentation = [&] { view.workspaceChanges()->savedDraftsListAppeared(); },
                .liveReadiness =
                    [&](const SavedListingDraft& draft) {
                        ++judged;
                        return view.workspaceChanges()->liveSavedDraftReadiness(draft);
                    }});
        workspace->appeared();
        benchmark::DoNotOptimize(
            savedDraftsWorkspaceReadRows(*workspace->listModel(), savedDraftsWorkspaceFirstScreenRows));
        state.PauseTiming();
        workspace.reset();
        state.ResumeTiming();
    }
    state.counters["listed"] = static_cast<double>(view.savedDrafts()->filteredSavedDraftIDs().size());
    state.counters["judged"] = judged;
}
BENCHMARK(OpenWorkspace)->Unit(benchmark::kMillisecond)->UseRealTime();

void SearchKeystroke(benchmark::State& state)
{
    SavedDraftsWorkspace& workspace = *savedDraftsWorkspaceBenchmarkData().view->savedDrafts();
    const QString query = QStringLiteral("brass lamp sku 10");
    int length = 0;
    for (auto _ : state) {
        length = length % query.size() + 1;
        workspace.setSearchText(query.left(length));
    }
    state.counters["shown_drafts"] = static_cast<double>(workspace.filteredSavedDraftIDs().size());
    workspace.setSearchText(QString());
}
BENCHMARK(SearchKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void EditorKeystroke(benchmark::State& state)
{
    SavedDraftsWorkspaceBenchmarkData& data = savedDraftsWorkspaceBenchmarkData();
    ContentView& view = *data.view;
    SavedDraftsWorkspace& workspace = *view.savedDrafts();
    // The draft in the middle of the list, open in the editor.
    const SavedListingDraft& draft = data.store->drafts()->savedDrafts()[savedDraftsWorkspaceDraftCount / 2];
    const Uuid draftID = draft.id;
    workspace.selectDraft(QString::fromStdString(draftID.uuidString()));
    ListingEditorSnapshot edited = draft.editorSnapshot;
    const std::string title = edited.title;
    int rows = 0;
    const QMetaObject::Connection told = QObject::connect(
        workspace.listModel(), &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& from, const QModelIndex& to) { rows += to.row() - from.row() + 1; });
    std::int64_t keystrokes = 0;
    for (auto _ : state) {
        // Clearing and restoring the title flips the draft's readiness every time.
        edited.title = keystrokes++ % 2 == 0 ? std::string() : title;
        view.viewState().updateDraftsState(
            [&](DraftsViewState& drafts) { drafts.savedDraftSnapshotEditsByID.insert_or_assign(draftID, edited); });
    }
    QObject::disconnect(told);
    state.counters["rows_told"] = keystrokes > 0 ? static_cast<double>(rows) / static_cast<double>(keystrokes) : 0;
    view.viewState().updateDraftsState([](DraftsViewState& drafts) { drafts.savedDraftSnapshotEditsByID.clear(); });
}
BENCHMARK(EditorKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

void ScrollAllRows(benchmark::State& state)
{
    SavedDraftsWorkspaceBenchmarkData& data = savedDraftsWorkspaceBenchmarkData();
    ContentView& view = *data.view;
    int judged = 0;
    SavedDraftsWorkspace workspace(view.viewState(), *data.store,
                                   {.liveReadiness = [&](const SavedListingDraft& draft) {
                                       ++judged;
                                       return view.workspaceChanges()->liveSavedDraftReadiness(draft);
                                   }});
    const fs::path folder = data.store->backings().draftImagesDirectoryPath;
    const bool moved = fs::exists(folder);
    if (moved) fs::rename(folder, folder.string() + "-away");
    int photoURLs = 0;
    for (auto _ : state) {
        photoURLs = savedDraftsWorkspaceReadRows(*workspace.listModel(), workspace.listModel()->rowCount());
    }
    if (moved) fs::rename(folder.string() + "-away", folder);
    state.counters["rows"] = workspace.listModel()->rowCount();
    state.counters["judged"] = judged;
    state.counters["photo_urls"] = photoURLs;
}
BENCHMARK(ScrollAllRows)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
