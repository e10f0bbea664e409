// One keystroke in a saved draft's editor, in a workspace of 5,000 saved
// drafts with 8 versions each: the main view's working copy changes, and its
// change watchers judge that draft's readiness again, filter the list again
// when they must, and bring the list's selections in line. Each iteration is
// the UI thread's whole work for one keystroke (the state update and every
// handler it runs).
//
// - Keystroke/0: the list as it opens (all drafts, newest first); the title
//   grows by a letter, the draft stays not ready.
// - Keystroke/1: the list sorted "Ready First"; each keystroke clears or
//   restores the title, so the draft's readiness flips and the list is
//   filtered and sorted again every time (the worst case).
// - SavedDraftChange: a saved draft changes in the store (as after its
//   autosave): its readiness is judged again and the list filtered again.
//
// Target (optimised build): Keystroke at most 16 ms per iteration, both arguments.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchmarkAppStore.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date keystrokeBenchmarkBase = date::fromUnixSeconds(1'770'000'000);
constexpr int keystrokeDraftCount = 5'000;

std::vector<SavedListingDraft> keystrokeBenchmarkDrafts()
{
    std::vector<SavedListingDraft> drafts;
    drafts.reserve(keystrokeDraftCount);
    for (int i = 0; i < keystrokeDraftCount; ++i) {
        const Date created = keystrokeBenchmarkBase + std::chrono::minutes(i);
        SavedListingDraft draft(Uuid::random(), Uuid::random(), "Draft Builder", created, std::nullopt,
                                "Brass desk lamp", "24.99", bench::savedDraftBenchmarkSnapshot(i),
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

/// The store on a scratch folder with the 5,000 drafts, and the main view on
/// screen over it; made once per process.
struct KeystrokeBenchmarkWorkspace {
    fs::path root = fs::temp_directory_path() / ("quendral-keystroke-benchmark-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ContentView> view;

    KeystrokeBenchmarkWorkspace()
    {
        store = bench::makeBenchmarkAppStore(root, [] { return keystrokeBenchmarkBase + std::chrono::hours(24 * 30); });
        store->drafts()->setSavedDrafts(keystrokeBenchmarkDrafts());
        view = std::make_unique<ContentView>(*store);
        view->workspaceChanges()->viewAppeared();
    }
    ~KeystrokeBenchmarkWorkspace()
    {
        view.reset();
        store.reset();
        fs::remove_all(root);
    }
};

KeystrokeBenchmarkWorkspace& keystrokeBenchmarkWorkspace()
{
    static KeystrokeBenchmarkWorkspace workspace;
    return workspace;
}

void Keystroke(benchmark::State& state)
{
    KeystrokeBenchmarkWorkspace& workspace = keystrokeBenchmarkWorkspace();
    ContentView& view = *workspace.view;
    const bool readyFirst = state.range(0) == 1;
    view.viewState().updateDraftsState([&](DraftsViewState& drafts) {
        drafts.savedDraftsPaneState.sortMode = readyFirst ? SavedDraftSortMode::readyFirst
                                                          : SavedDraftSortMode::newestFirst;
        drafts.savedDraftSnapshotEditsByID.clear();
    });
    // The draft in the middle of the list, open in the editor.
    const SavedListingDraft& draft = workspace.store->drafts()->savedDrafts()[keystrokeDraftCount / 2];
    const Uuid draftID = draft.id;
    ListingEditorSnapshot edited = draft.editorSnapshot;
    const std::string title = edited.title;
    const auto readinessBefore = view.viewState().draftsState().savedDraftReadinessByID;

    std::int64_t keystrokes = 0;
    for (auto _ : state) {
        if (readyFirst) {
            edited.title = keystrokes % 2 == 0 ? std::string() : title;
        } else {
            edited.title.push_back(static_cast<char>('a' + keystrokes % 26));
        }
        ++keystrokes;
        view.viewState().updateDraftsState(
            [&](DraftsViewState& drafts) { drafts.savedDraftSnapshotEditsByID.insert_or_assign(draftID, edited); });
    }
    if (view.viewState().draftsState().filteredSavedDraftsCache->size() !=
        static_cast<std::size_t>(keystrokeDraftCount))
        state.SkipWithError("the list lost drafts");
    state.counters["shown_drafts"] = static_cast<double>(
        view.viewState().draftsState().filteredSavedDraftsCache->size());
    view.viewState().updateDraftsState([](DraftsViewState& drafts) { drafts.savedDraftSnapshotEditsByID.clear(); });
}
BENCHMARK(Keystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void SavedDraftChange(benchmark::State& state)
{
    KeystrokeBenchmarkWorkspace& workspace = keystrokeBenchmarkWorkspace();
    workspace.view->viewState().updateDraftsState([](DraftsViewState& drafts) {
        drafts.savedDraftsPaneState.sortMode = SavedDraftSortMode::newestFirst;
        drafts.savedDraftSnapshotEditsByID.clear();
    });
    DraftStore& drafts = *workspace.store->drafts();
    const std::size_t index = keystrokeDraftCount / 2;
    int change = 0;
    for (auto _ : state) {
        SavedListingDraft draft = drafts.savedDrafts()[index];
        draft.editorSnapshot.listPrice = std::to_string(20 + ++change % 50) + ".00";
        drafts.replaceSavedDraft(index, std::move(draft));
    }
}
BENCHMARK(SavedDraftChange)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
