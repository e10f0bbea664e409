// The draft queue after a Draft Builder run of 250 rows, in a workspace of
// 5,000 saved drafts (100 of them saved from this run's rows): the reads a
// queue card, the select-all control and the save do on the UI thread.
//
// - DisplayOrder: the queue's rows in display order (saved sources first).
// - DisplayOrderAfterASavedDraftChange: the same, first read after the saved
//   list changed (what every read cost before the store kept the order's input).
// - SelectableRows: the rows that may be ticked.
// - CachedFallbackSnapshot: a card's unedited listing once it is cached.
// - BuildFallbackSnapshot: building one unedited listing from a run result.
//
// - SeededListingEntries: a full card refresh up to its first yield: the
//   known cards (and placeholders) published at once.
// - ListingEntriesRefreshBatch: one turn of the refresh: two cards rebuilt
//   (working snapshot, readiness) and the list published.
// - SingleListingEntryRefresh: the card rebuilt after one keystroke in a draft.
//
// Targets (optimised build): the three reads under 1 ms each; building one
// unedited listing at most 2 ms; the seed, a refresh batch and a keystroke's
// card at most 16 ms each.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchmarkAppStore.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

constexpr int poolBenchmarkRowCount = 250;
constexpr int poolBenchmarkDraftCount = 5'000;

RowRunResult poolBenchmarkResult(const Uuid& rowID, int index)
{
    RowRunResult result;
    result.rowID = rowID;
    result.status = index % 10 == 9 ? RowRunStatus::failed : RowRunStatus::success;
    result.identifiedItem = "Vintage brass desk lamp " + std::to_string(index);
    result.ebayTitleSuggestion = "Vintage Brass Desk Lamp with Green Glass Shade No. " + std::to_string(index);
    result.ebayCategoryID = std::to_string(112581 + index % 40);
    result.ebayCategoryPath = "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps";
    result.ebayCategoryRequiredFields = "Brand, Type, Style";
    result.ebayCategoryRecommendedFields = "Color; Material; Room; Shade Color; Shade Material; Features; Finish";
    result.ebayCategoryOptionalFields = "Wattage | Bulb Type | Power Source | Number of Lights";
    result.ebayCatalogLockedFields = "Brand";
    result.ebayCatalogFieldValuesJSON = R"({"Brand": "Acme", "MPN": "AC-100", "Model": "Desk 1"})";
    result.ebayCategoryFieldValuesJSON =
        R"({"Type": "Desk Lamp", "Style": "Art Deco", "Color": "Green", "Material": "Brass", "Room": "Office",
            "Shade Color": "Green", "Shade Material": "Glass", "Features": "Adjustable", "Finish": "Polished",
            "Wattage": 60, "Number of Lights": 1})";
    result.ebayListingDescription = "A solid brass desk lamp with its original green glass shade, rewired.";
    result.ebayConditionGuess = "Used";
    result.runAt = bench::savedDraftBenchmarkBase + std::chrono::minutes(index);
    return result;
}

struct PoolBenchmarkWorkspace {
    fs::path root = fs::temp_directory_path() / ("quendral-pool-benchmark-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::unique_ptr<MainViewState> viewState;
    std::unique_ptr<DraftWorkflowController> controller;
    std::vector<Uuid> rowIDs;

    PoolBenchmarkWorkspace()
    {
        store = bench::makeBenchmarkAppStore(root,
                                             [] { return bench::savedDraftBenchmarkBase + std::chrono::hours(24); });

        std::vector<ImageRow> rows;
        std::map<Uuid, RowRunResult> results;
        for (int i = 0; i < poolBenchmarkRowCount; ++i) {
            const Uuid id = Uuid::random();
            rowIDs.push_back(id);
            ImageRow row{.id = id, .images = {}, .createdAt = bench::savedDraftBenchmarkBase};
            for (int p = 0; p < 4; ++p) {
                row.images.emplace_back(Uuid::random(), "IMG.jpg", Uuid::random().uuidString() + ".jpg",
                                        bench::savedDraftBenchmarkBase, 0);
            }
            rows.push_back(std::move(row));
            results.emplace(id, poolBenchmarkResult(id, i));
        }
        std::vector<SavedListingDraft> drafts;
        drafts.reserve(poolBenchmarkDraftCount);
        for (int i = 0; i < poolBenchmarkDraftCount; ++i) {
            // Every 50th draft was saved from a row of this run.
            const Uuid source = i % 50 == 0 ? rowIDs[static_cast<std::size_t>(i / 50 * 2)] : Uuid::random();
            drafts.emplace_back(
                Uuid::random(), source, "Draft Builder", bench::savedDraftBenchmarkBase + std::chrono::minutes(i),
                std::nullopt, "Brass desk lamp", "24.99", bench::savedDraftBenchmarkSnapshot(i),
                bench::savedDraftBenchmarkImages(), std::nullopt, std::vector<SavedDraftVersion>{}, RowRunResult{});
        }
        store->drafts()->setSavedDrafts(std::move(drafts));
        store->photoLibrary()->setRows(std::move(rows));
        store->photoLibrary()->setRowRunResultsByRowID(std::move(results));

        viewState = std::make_unique<MainViewState>();
        viewState->updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
        controller = std::make_unique<DraftWorkflowController>(*viewState, *store);
    }
    ~PoolBenchmarkWorkspace()
    {
        controller.reset();
        viewState.reset();
        store.reset();
        fs::remove_all(root);
    }
};

PoolBenchmarkWorkspace& poolBenchmarkWorkspace()
{
    static PoolBenchmarkWorkspace workspace;
    return workspace;
}

void DisplayOrder(benchmark::State& state)
{
    DraftWorkflowController& controller = *poolBenchmarkWorkspace().controller;
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<Uuid> order = controller.postRunDisplayRowIDs();
        rows = order.size();
        benchmark::DoNotOptimize(order.data());
    }
    if (rows != poolBenchmarkRowCount) state.SkipWithError("the queue lost rows");
}
BENCHMARK(DisplayOrder)->Unit(benchmark::kMicrosecond)->UseRealTime();

void DisplayOrderAfterASavedDraftChange(benchmark::State& state)
{
    // The first read after the saved list changed gathers the list's source rows again.
    PoolBenchmarkWorkspace& workspace = poolBenchmarkWorkspace();
    DraftStore& drafts = *workspace.store->drafts();
    std::size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SavedListingDraft moved = drafts.savedDrafts().back();
        moved.sourceRowID = Uuid::random();
        drafts.replaceSavedDraft(drafts.savedDrafts().size() - 1, std::move(moved));
        state.ResumeTiming();
        const std::vector<Uuid> order = workspace.controller->postRunDisplayRowIDs();
        rows = order.size();
        benchmark::DoNotOptimize(order.data());
    }
    if (rows != poolBenchmarkRowCount) state.SkipWithError("the queue lost rows");
}
BENCHMARK(DisplayOrderAfterASavedDraftChange)->Unit(benchmark::kMicrosecond)->UseRealTime();

void SelectableRows(benchmark::State& state)
{
    DraftWorkflowController& controller = *poolBenchmarkWorkspace().controller;
    std::size_t rows = 0;
    for (auto _ : state) {
        const std::vector<Uuid> selectable = controller.draftPoolSelectableRowIDs();
        rows = selectable.size();
        benchmark::DoNotOptimize(selectable.data());
    }
    state.counters["selectable"] = static_cast<double>(rows);
}
BENCHMARK(SelectableRows)->Unit(benchmark::kMicrosecond)->UseRealTime();

void CachedFallbackSnapshot(benchmark::State& state)
{
    PoolBenchmarkWorkspace& workspace = poolBenchmarkWorkspace();
    const RowRunResult result = workspace.store->photoLibrary()->rowRunResultsByRowID().at(workspace.rowIDs[125]);
    for (const Uuid& id : workspace.rowIDs) {
        workspace.controller->cachePostRunFallbackSnapshot(
            workspace.store->photoLibrary()->rowRunResultsByRowID().at(id));
    }
    for (auto _ : state) {
        const ListingEditorSnapshot snapshot = workspace.controller->postRunFallbackSnapshot(result);
        benchmark::DoNotOptimize(snapshot.title.data());
    }
}
BENCHMARK(CachedFallbackSnapshot)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BuildFallbackSnapshot(benchmark::State& state)
{
    PoolBenchmarkWorkspace& workspace = poolBenchmarkWorkspace();
    RowRunResult result = workspace.store->photoLibrary()->rowRunResultsByRowID().at(workspace.rowIDs[125]);
    // A run time no cache entry has, so every read builds.
    result.runAt = result.runAt + std::chrono::hours(24 * 365);
    for (auto _ : state) {
        const ListingEditorSnapshot snapshot = workspace.controller->postRunFallbackSnapshot(result);
        benchmark::DoNotOptimize(snapshot.title.data());
    }
}
BENCHMARK(BuildFallbackSnapshot)->Unit(benchmark::kMicrosecond)->UseRealTime();

/// The refresh's turns, run by the benchmark instead of the event loop.
std::deque<std::function<void()>>& poolBenchmarkTurns()
{
    static std::deque<std::function<void()>> turns;
    PoolBenchmarkWorkspace& workspace = poolBenchmarkWorkspace();
    workspace.controller->wiring().scheduleListingEntriesRefreshTurn = [](std::function<void()> turn) {
        turns.push_back(std::move(turn));
    };
    return turns;
}

void runPoolBenchmarkRefreshToTheEnd(std::deque<std::function<void()>>& turns)
{
    while (!turns.empty()) {
        auto turn = std::move(turns.front());
        turns.pop_front();
        turn();
    }
}

void SeededListingEntries(benchmark::State& state)
{
    PoolBenchmarkWorkspace& workspace = poolBenchmarkWorkspace();
    auto& turns = poolBenchmarkTurns();
    workspace.controller->schedulePostRunListingEntriesRefresh(std::nullopt);
    runPoolBenchmarkRefreshToTheEnd(turns);
    for (auto _ : state) {
        workspace.controller->schedulePostRunListingEntriesRefresh(workspace.rowIDs[125]);
        state.PauseTiming();
        turns.clear();
        state.ResumeTiming();
    }
    workspace.controller->cancelPostRunListingEntriesRefresh();
    state.counters["cards"] = static_cast<double>(
        workspace.viewState->draftsState().postRunListingEntriesCache->size());
}
BENCHMARK(SeededListingEntries)->Unit(benchmark::kMillisecond)->UseRealTime();

void ListingEntriesRefreshBatch(benchmark::State& state)
{
    PoolBenchmarkWorkspace& workspace = poolBenchmarkWorkspace();
    auto& turns = poolBenchmarkTurns();
    for (auto _ : state) {
        state.PauseTiming();
        if (turns.empty()) workspace.controller->schedulePostRunListingEntriesRefresh(workspace.rowIDs[125]);
        auto turn = std::move(turns.front());
        turns.pop_front();
        state.ResumeTiming();
        turn();
    }
    workspace.controller->cancelPostRunListingEntriesRefresh();
    turns.clear();
}
BENCHMARK(ListingEntriesRefreshBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

void SingleListingEntryRefresh(benchmark::State& state)
{
    PoolBenchmarkWorkspace& workspace = poolBenchmarkWorkspace();
    const Uuid rowID = workspace.rowIDs[124];
    const RowRunResult result = workspace.store->photoLibrary()->rowRunResultsByRowID().at(rowID);
    ListingEditorDraft draft = workspace.controller->listingDraft(rowID, result);
    int keystrokes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        draft.title = "Vintage brass desk lamp, edit " + std::to_string(++keystrokes);
        workspace.viewState->updateDraftsState(
            [&](DraftsViewState& drafts) { drafts.listingDraftsByRowID.insert_or_assign(rowID, draft); });
        state.ResumeTiming();
        workspace.controller->refreshPostRunListingEntry(rowID);
    }
}
BENCHMARK(SingleListingEntryRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
