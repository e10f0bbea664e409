// One autosave in a workspace of 5,000 saved drafts with 8 versions each:
// `updateSavedDraft` and the whole "saved-drafts.json" write it queues.
//
// Target (optimised build): Autosave at most 1.5 x FsyncRenameOfTheSameBytes,
// both measured in this run. The counter "ui_ms" is the UI thread's share of
// an autosave (the update call itself); the write runs on a worker, so the
// rest of the wall time never blocks the UI thread. The first write after
// loading encodes every draft and is reported apart as "first_write_ms".

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date autosaveBenchmarkBase = bench::savedDraftBenchmarkBase;

/// A data folder with the 5,000 drafts in the pending production workspace.
using AutosaveBenchmarkFolder = bench::SavedDraftBenchmarkFolder;

AutosaveBenchmarkFolder& autosaveBenchmarkFolder()
{
    static AutosaveBenchmarkFolder folder("quendral-autosave-benchmark");
    return folder;
}

QCoreApplication& autosaveBenchmarkApplication()
{
    static int argc = 1;
    static char name[] = "QuendralStoreBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) static QCoreApplication application(argc, argv);
    return *QCoreApplication::instance();
}

void Autosave(benchmark::State& state)
{
    autosaveBenchmarkApplication();
    AutosaveBenchmarkFolder& folder = autosaveBenchmarkFolder();
    AppStore store({.appDirectoryURL = folder.appDirectory,
                    .legacyAppDirectoryURL = std::nullopt,
                    .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                        std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                    .now = [] { return autosaveBenchmarkBase; },
                    .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
    if (store.drafts()->savedDrafts().size() != 5000) {
        state.SkipWithError("the drafts did not load");
        return;
    }
    int edit = 0;
    double uiSeconds = 0;
    const auto autosaveOnce = [&] {
        const SavedListingDraft& draft = store.drafts()->savedDrafts()[static_cast<std::size_t>(edit * 37 % 5000)];
        ListingEditorSnapshot snapshot = draft.editorSnapshot;
        snapshot.title += " (edit " + std::to_string(++edit) + ")";
        const auto started = std::chrono::steady_clock::now();
        store.updateSavedDraft({.draftID = draft.id, .snapshot = snapshot, .savedAt = autosaveBenchmarkBase});
        uiSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        while (store.hasPendingSavedDraftWrites()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };

    const auto firstStarted = std::chrono::steady_clock::now();
    autosaveOnce();
    state.counters["first_write_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - firstStarted).count();
    uiSeconds = 0;
    for (auto _ : state) autosaveOnce();
    state.counters["ui_ms"] = 1000.0 * uiSeconds / static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(fs::file_size(store.backings().draftsFileURL)) / (1024.0 * 1024.0);
}
BENCHMARK(Autosave)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

/// The same bytes, written as the draft file is: a temporary file, fsync, rename.
void FsyncRenameOfTheSameBytes(benchmark::State& state)
{
    AutosaveBenchmarkFolder& folder = autosaveBenchmarkFolder();
    const fs::path source = SellerWorkspaceStorageCoordinator(folder.appDirectory / "seller-workspaces")
                                .pendingWorkspacePaths(EbayEnvironment::production)
                                .draftsFileURL;
    const std::string bytes = files::readTextFile(source);
    const fs::path target = folder.root / "same-bytes.json";
    for (auto _ : state) files::writeAtomically(target, bytes);
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(FsyncRenameOfTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
