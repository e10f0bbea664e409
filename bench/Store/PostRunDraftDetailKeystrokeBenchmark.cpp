// One keystroke in the title of the draft queue's selected draft, after a
// Draft Builder run of 250 rows in a workspace of 5,000 saved drafts. Each
// iteration is the UI thread's whole work for the keystroke: the write into
// the row's working copy with the main view's change watchers, the detail's
// readiness judged afresh (the edited listing no longer matches its card) and
// its sections refreshed.
//
// Target (optimised build): at most 16 ms per iteration.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchmarkAppStore.h"
#include "QuendralMornex/DraftQueue/PostRunDraftDetail.h"
#include "QuendralMornex/DraftSections/DraftItemSections.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

// Fills a store on a scratch folder with run rows, their results and unrelated saved drafts,
// raises the main view over it and selects one row, all once per process. The benchmark then types
// into that row's title through the detail's sections, so each setTitle() call sets off the work
// being timed. The order of the setup matters: the data goes into the store first, then the view
// is made, then the screen mode, the run state and the selected row are set.
constexpr int detailBenchmarkRowCount = 250;
constexpr int detailBenchmarkDraftCount = 5'000;

// Rows differ only in their number, run time and category ID, which cycles through 40 values:
// index 7 gives 112588, and index 40 is back at 112581.
RowRunResult detailBenchmarkResult(const Uuid& rowID, int index)
{
    RowRunResult result;
    result.rowID = rowID;
    result.status = RowRunStatus::success;
    result.identifiedItem = "Vintage brass desk lamp " + std::to_string(index);
    result.ebayTitleSuggestion = "Vintage Brass Desk Lamp with Green Glass Shade No. " + std::to_string(index);
    result.ebayCategoryID = std::to_string(112581 + index % 40);
    result.ebayCategoryPath = "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps";
    result.ebayCategoryRequiredFields = "Brand, Type, Style";
    result.ebayCategoryRecommendedFields = "Color; Material; Room; Shade Color; Shade Material; Features; Finish";
    // Gives values for the three required fields and for two of the seven recommended ones, Color
    // and Material; the other five stay without one.
    result.ebayCategoryFieldValuesJSON =
        R"({"Brand": "Acme", "Type": "Desk Lamp", "Style": "Art Deco", "Color": "Green", "Material": "Brass"})";
    result.ebayListingDescription = "A solid brass desk lamp with its original green glass shade, rewired.";
    result.ebayConditionGuess = "Used";
    result.runAt = bench::savedDraftBenchmarkBase + std::chrono::minutes(index);
    return result;
}

struct DetailBenchmarkWorkspace {
    // The process ID in the name keeps two runs at the same time out of each other's folder.
    fs::path root = fs::temp_directory_path() / ("quendral-detail-benchmark-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ContentView> view;
    Uuid selected;

    DetailBenchmarkWorkspace()
    {
        store = bench::makeBenchmarkAppStore(root,
                                             [] { return bench::savedDraftBenchmarkBase + std::chrono::hours(24); });
        std::vector<ImageRow> rows;
        std::map<Uuid, RowRunResult> results;
        for (int i = 0; i < detailBenchmarkRowCount; ++i) {
            const Uuid id = Uuid::random();
            ImageRow row{.id = id, .images = {}, .createdAt = bench::savedDraftBenchmarkBase};
            // Only the photo records are made; no image files are written here.
            for (int p = 0; p < 4; ++p) {
                row.images.emplace_back(Uuid::random(), "IMG.jpg", Uuid::random().uuidString() + ".jpg",
                                        bench::savedDraftBenchmarkBase, 0);
            }
            rows.push_back(std::move(row));
            // The result is stored under the row's own ID and carries it too; the two must agree
            // for the row to find its result.
            results.emplace(id, detailBenchmarkResult(id, i));
        }
        // Copied before the rows are moved into the store below, after which the vector can no
        // longer be read.
        selected = rows[7].id;
        std::vector<SavedListingDraft> drafts;
        drafts.reserve(detailBenchmarkDraftCount);
        for (int i = 0; i < detailBenchmarkDraftCount; ++i) {
            // The second ID, the source row, is random, so none of these drafts counts as saved
            // from a row of this run. The selected row is thus edited as a run result and not as a
            // saved draft.
            drafts.emplace_back(Uuid::random(), Uuid::random(), "Draft Builder",
                                bench::savedDraftBenchmarkBase + std::chrono::minutes(i), std::nullopt,
                                "Brass desk lamp", "24.99", bench::savedDraftBenchmarkSnapshot(i),
                                bench::savedDraftBenchmarkImages(), std::nullopt, std::vector<SavedDraftVersion>{},
                                RowRunResult{});
        }
        store->drafts()->setSavedDrafts(std::move(drafts));
        store->photoLibrary()->setRows(std::move(rows));
        store->photoLibrary()->setRowRunResultsByRowID(std::move(results));
        view = std::make_unique<ContentView>(*store);
        view->setMainScreenMode(MainScreenMode::draftBuilder);
        view->viewState().updateDraftsState([](DraftsViewState& state) {
            state.isPostRunCollapseMode = true;
            state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        });
        // The selection is set in two places, the shell's expanded row here and the detail's row
        // ID below, and both must name the same row.
        view->viewState().updateShellState([&](ShellViewState& state) { state.expandedRunRowID = selected; });
        PostRunDraftDetail& detail = *view->postRunDraftDetail();
        detail.setRowId(QString::fromStdString(selected.uuidString()));
        // The whole column revealed, as after the two turns.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    ~DetailBenchmarkWorkspace()
    {
        // The view refers to the store, so it goes first, and the folder is removed only once the
        // store that works in it is gone.
        view.reset();
        store.reset();
        fs::remove_all(root);
    }
};

DetailBenchmarkWorkspace& detailBenchmarkWorkspace()
{
    // Built on the first call, before the timed loop, so filling the store is not part of the
    // measure.
    static DetailBenchmarkWorkspace workspace;
    return workspace;
}

void SelectedDraftTitleKeystroke(benchmark::State& state)
{
    DetailBenchmarkWorkspace& workspace = detailBenchmarkWorkspace();
    PostRunDraftDetail& detail = *workspace.view->postRunDraftDetail();
    DraftItemSections& sections = *detail.itemSections();
    // Without a draft in the detail the keystrokes would time an empty view, so the benchmark
    // stops here.
    if (!detail.hasDraft()) {
        state.SkipWithError("the selected draft is not shown");
        return;
    }
    QString typed = sections.title();
    std::int64_t keystrokes = 0;
    for (auto _ : state) {
        // Letters run from a to z and start over.
        typed.append(QChar('a' + static_cast<int>(keystrokes++ % 26)));
        // The library chooses the number of iterations, so the title has to stay bounded. The 79th
        // character cuts it to 20, and 58 more keystrokes bring it back to 78. The length changes
        // each time, so no write repeats the title before it.
        if (typed.size() > 78) typed.truncate(20);
        sections.setTitle(typed);
    }
    // Compares the last keystroke only, read back through the same sections object that took it.
    if (sections.title() != typed) state.SkipWithError("the title did not take the keystroke");
    // The phase and the number of issues are reported with the time, to show which state of the
    // detail was measured.
    state.counters["phase"] = detail.detailPhase();
    state.counters["issues"] = static_cast<double>(detail.readiness().issues.size());
}
BENCHMARK(SelectedDraftTitleKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
