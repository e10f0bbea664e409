// Editing one saved draft in a workspace of 5,000 saved drafts with 8
// versions each, through the main view's working copies and autosave.
//
// Targets (optimised build):
// - WorkingCopyKeystroke: at most 2 ms of UI-thread work per keystroke (the
//   working copy written, the legacy copy followed, the autosave re-armed).
// - AutosaveStall: at most 50 ms of UI-thread work per autosave (the save's
//   comparison, the store update and the queued write); the file write itself
//   runs on a worker and is waited for outside the measurement.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <string>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;

bench::SavedDraftBenchmarkFolder& draftEditingBenchmarkFolder()
{
    static bench::SavedDraftBenchmarkFolder folder("quendral-draft-editing-benchmark");
    return folder;
}

void draftEditingBenchmarkApplication()
{
    static int argc = 1;
    static char name[] = "QuendralStoreBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication application(argc, argv);
}

/// The store over the benchmark folder and the main view over it.
struct DraftEditingBench {
    AppStore store;
    ContentView view;

    DraftEditingBench()
        : store({.appFolder = draftEditingBenchmarkFolder().appDirectory,
                 .legacyAppFolder = std::nullopt,
                 .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                     std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                 .now = [] { return bench::savedDraftBenchmarkBase; },
                 .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))}),
          view(store)
    {
    }
};

void WorkingCopyKeystroke(benchmark::State& state)
{
    draftEditingBenchmarkApplication();
    DraftEditingBench bench;
    if (bench.store.drafts()->savedDrafts().size() != 5000) {
        state.SkipWithError("the drafts did not load");
        return;
    }
    const SavedListingDraft draft = bench.store.drafts()->savedDrafts()[2500];
    DraftWorkingCopies& copies = *bench.view.draftWorkingCopies();
    int keystroke = 0;
    for (auto _ : state) {
        copies.editSavedDraftWorkingSnapshot(draft.id, draft.editorSnapshot, [&](ListingEditorSnapshot& snapshot) {
            snapshot.title += static_cast<char>('a' + keystroke++ % 26);
        });
    }
    bench.view.savedDraftAutosave()->cancelAllSavedDraftAutosaves();
}
BENCHMARK(WorkingCopyKeystroke)->Unit(benchmark::kMillisecond)->Iterations(200);

void AutosaveStall(benchmark::State& state)
{
    draftEditingBenchmarkApplication();
    DraftEditingBench bench;
    if (bench.store.drafts()->savedDrafts().size() != 5000) {
        state.SkipWithError("the drafts did not load");
        return;
    }
    // The first write after loading encodes every draft once; it is not an autosave's cost.
    bench.store.drafts()->files().saveSavedDraftsToDisk({});
    bench.store.drafts()->files().flushSavedDraftWrites();
    DraftWorkingCopies& copies = *bench.view.draftWorkingCopies();
    SavedDraftAutosave& autosave = *bench.view.savedDraftAutosave();
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const SavedListingDraft draft = bench.store.drafts()->savedDrafts()[static_cast<std::size_t>(edit * 37 % 5000)];
        copies.editSavedDraftWorkingSnapshot(draft.id, draft.editorSnapshot, [&](ListingEditorSnapshot& snapshot) {
            snapshot.title += " (edit " + std::to_string(++edit) + ")";
        });
        state.ResumeTiming();
        autosave.saveSavedDraftEdits(draft.id, draft.editorSnapshot, draft.images, SavedDraftSaveOrigin::autosave);
        state.PauseTiming();
        bench.store.drafts()->files().flushSavedDraftWrites();
        state.ResumeTiming();
    }
}
BENCHMARK(AutosaveStall)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
