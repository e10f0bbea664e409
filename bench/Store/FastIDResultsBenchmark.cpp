// The Fast ID results of a run of 1,000 groups, over the real store and main
// view:
//
// - SortToggle: a click on a sortable column title ("Est. High", then
//   "Confidence", "Item", "#", ... in turn): the main view's sort changes and
//   the proxy re-sorts the prepared keys. Each iteration is the UI thread's
//   whole work.
// - NewResult: one group's result arrives during the run: the model prepares
//   that row and the proxy moves it; "resets" counts the model resets (0).
//
// Target (optimised build): SortToggle at most 16 ms; NewResult with no reset.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchmarkAppStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

constexpr int fastIDBenchmarkRowCount = 1'000;

RowRunResult fastIDBenchmarkResult(int index)
{
    static const char* const items[] = {"Brass desk lamp",   "Walnut stool",    "Green glass shade",
                                        "Cast iron skillet", "Leather satchel", ""};
    static const char* const confidences[] = {"high", "medium", "low", "", "High "};
    RowRunResult result;
    result.status = index % 17 == 0 ? RowRunStatus::failed : RowRunStatus::success;
    result.identifiedItem = std::string(items[index % 6]) + (index % 6 == 5 ? "" : " " + std::to_string(index % 40));
    result.estimatedPriceLow = index % 9 == 0 ? "" : "$" + std::to_string(5 + index % 300) + ".50";
    result.estimatedPriceHigh = index % 11 == 0 ? "n/a" : std::to_string(20 + (index * 37) % 900);
    result.modelConfidence = confidences[index % 5];
    result.identificationNotes = "Notes for group " + std::to_string(index);
    result.ebaySearchTermSuggestion = items[index % 5];
    return result;
}

struct FastIDBenchmarkWorkspace {
    fs::path root = fs::temp_directory_path() / ("quendral-fastid-benchmark-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ContentView> view;
    std::vector<ImageRow> rows;

    FastIDBenchmarkWorkspace()
    {
        store = bench::makeBenchmarkAppStore(root, [] { return date::fromUnixSeconds(1'800'000'000); });
        view = std::make_unique<ContentView>(*store);
        std::map<Uuid, RowRunResult> results;
        for (int index = 0; index < fastIDBenchmarkRowCount; ++index) {
            ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = {}};
            for (int photo = 0; photo < 3; ++photo) {
                row.images.emplace_back(Uuid::random(), "IMG.jpg",
                                        "g" + std::to_string(index) + "-" + std::to_string(photo) + ".jpg",
                                        date::fromUnixSeconds(1'800'000'000));
            }
            results.emplace(row.id, fastIDBenchmarkResult(index));
            rows.push_back(std::move(row));
        }
        store->photoLibrary()->setRows(rows);
        store->photoLibrary()->setRowRunResultsByRowID(std::move(results));
    }
    ~FastIDBenchmarkWorkspace()
    {
        view.reset();
        store.reset();
        fs::remove_all(root);
    }
};

FastIDBenchmarkWorkspace& fastIDBenchmarkWorkspace()
{
    static FastIDBenchmarkWorkspace workspace;
    return workspace;
}

void SortToggle(benchmark::State& state)
{
    FastIDResultsWorkspace& workspace = *fastIDBenchmarkWorkspace().view->fastIDResults();
    const int fields[] = {static_cast<int>(FastIDSortField::estimatedPriceHigh),
                          static_cast<int>(FastIDSortField::confidence), static_cast<int>(FastIDSortField::itemName),
                          static_cast<int>(FastIDSortField::estimatedPriceLow),
                          static_cast<int>(FastIDSortField::entryNumber)};
    int next = 0;
    for (auto _ : state) {
        workspace.toggleSort(fields[next]);
        next = (next + 1) % 5;
    }
    state.counters["rows"] = workspace.rows()->rowCount();
}
BENCHMARK(SortToggle)->Unit(benchmark::kMillisecond)->UseRealTime();

void NewResult(benchmark::State& state)
{
    FastIDBenchmarkWorkspace& data = fastIDBenchmarkWorkspace();
    FastIDResultsWorkspace& workspace = *data.view->fastIDResults();
    workspace.toggleSort(static_cast<int>(FastIDSortField::estimatedPriceHigh));
    int resets = 0;
    const auto connection = QObject::connect(&workspace.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    int index = 0;
    for (auto _ : state) {
        RowRunResult result = fastIDBenchmarkResult(index + 3);
        result.estimatedPriceHigh = std::to_string(10 + (index * 53) % 990);
        data.store->photoLibrary()->setRowRunResult(data.rows[static_cast<std::size_t>(index)].id, result);
        index = (index + 1) % fastIDBenchmarkRowCount;
    }
    QObject::disconnect(connection);
    state.counters["resets"] = resets;
}
BENCHMARK(NewResult)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
