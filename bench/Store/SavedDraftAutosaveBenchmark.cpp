// One autosave in a workspace of 5,000 saved drafts with 8 versions each:
// `updateSavedDraft` and the write it queues, until the store reports it on
// disk; and the journal's whole write into "saved-drafts.json".
//
// Targets (optimised build):
// - Autosave: "written_KB", the bytes the process wrote per autosave (the
//   system's count of bytes handed to write calls), at most 1 MB; "stall_ms",
//   the longest gap between two ticks of the UI thread (a timer every
//   millisecond) from the update until the save is reported, at most 16 ms.
//   "ui_ms" is the update call itself; the first autosave after loading is
//   reported apart ("first_write_ms", "first_stall_ms").
// - JournalIntoFile: after an autosave, the journal's whole write once its
//   delay is over, until no journal is left: "Time", its wall time (on a
//   worker), against FsyncRenameOfTheSameBytes; "stall_ms" as above. The
//   first after loading also checks every draft's bytes it copies against
//   the writer's own text, which a load leaves to it ("first_ms").
// - StartUpPhotoTidying: tidying the photo folders at start-up; "stall_ms"
//   as above.
// - FsyncRenameOfTheSameBytes: the whole file's bytes written as the file is:
//   a temporary file, fsync, rename.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../ProcessBytesWritten.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;
using AutosaveClock = std::chrono::steady_clock;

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

/// Ticks on the UI thread every millisecond and keeps the longest gap between two ticks.
class AutosaveStallMeter {
public:
    AutosaveStallMeter()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        last_ = AutosaveClock::now();
        timer_.start();
    }
    /// The gap since the last tick counts too.
    double stop()
    {
        tick();
        timer_.stop();
        return longestMs_;
    }

private:
    void tick()
    {
        const auto now = AutosaveClock::now();
        longestMs_ = std::max(longestMs_, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }

    QTimer timer_;
    AutosaveClock::time_point last_;
    double longestMs_ = 0;
};

std::unique_ptr<AppStore> autosaveBenchmarkStore()
{
    return std::make_unique<AppStore>(
        AppStore::Environment{.appFolder = autosaveBenchmarkFolder().appDirectory,
                              .legacyAppFolder = std::nullopt,
                              .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                                  std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                              .now = [] { return autosaveBenchmarkBase; },
                              .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
}

/// One autosave of the `edit`th draft, until the store reports it saved.
struct AutosaveMeasure {
    double uiMs = 0;
    double stallMs = 0;
    double wallMs = 0;
    double bytes = 0;
};

AutosaveMeasure autosaveOnce(AppStore& store, int edit)
{
    const SavedListingDraft& draft = store.drafts()->savedDrafts()[static_cast<std::size_t>(edit * 37 % 5000)];
    ListingEditorSnapshot snapshot = draft.editorSnapshot;
    snapshot.title += " (edit " + std::to_string(edit) + ")";
    AutosaveMeasure measure;
    bool reported = false;
    const double bytesBefore = bench::processBytesWritten();
    AutosaveStallMeter meter;
    const auto started = AutosaveClock::now();
    meter.start();
    store.drafts()->updateSavedDraft({.draftID = draft.id, .snapshot = snapshot, .savedAt = autosaveBenchmarkBase},
                                     [&reported](const SavedDraftUpdateResult&) { reported = true; });
    measure.uiMs = std::chrono::duration<double, std::milli>(AutosaveClock::now() - started).count();
    while (!reported || store.drafts()->files().hasPendingSavedDraftWrites())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    measure.stallMs = meter.stop();
    measure.wallMs = std::chrono::duration<double, std::milli>(AutosaveClock::now() - started).count();
    measure.bytes = bench::processBytesWritten() - bytesBefore;
    return measure;
}

void Autosave(benchmark::State& state)
{
    autosaveBenchmarkApplication();
    const std::unique_ptr<AppStore> store = autosaveBenchmarkStore();
    if (store->drafts()->savedDrafts().size() != 5000) {
        state.SkipWithError("the drafts did not load");
        return;
    }
    int edit = 0;
    const AutosaveMeasure first = autosaveOnce(*store, ++edit);
    state.counters["first_write_ms"] = first.wallMs;
    state.counters["first_stall_ms"] = first.stallMs;
    double uiMs = 0;
    double stallMs = 0;
    double bytes = 0;
    for (auto _ : state) {
        const AutosaveMeasure measure = autosaveOnce(*store, ++edit);
        uiMs += measure.uiMs;
        stallMs = std::max(stallMs, measure.stallMs);
        bytes = std::max(bytes, measure.bytes);
    }
    state.counters["ui_ms"] = uiMs / static_cast<double>(state.iterations());
    state.counters["stall_ms"] = stallMs;
    state.counters["written_KB"] = bytes / 1024.0;
    state.counters["file_MB"] = static_cast<double>(fs::file_size(store->backings().draftsFilePath)) /
                                (1024.0 * 1024.0);
}
BENCHMARK(Autosave)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void JournalIntoFile(benchmark::State& state)
{
    autosaveBenchmarkApplication();
    const std::unique_ptr<AppStore> store = autosaveBenchmarkStore();
    const fs::path journal = store->drafts()->files().draftStorageCoordinator().savedDraftsJournalPath();
    int edit = 1000;
    double stallMs = 0;
    double bytes = 0;
    double firstMs = -1;
    for (auto _ : state) {
        state.PauseTiming();
        store->drafts()->files().setSavedDraftsJournalLimits({.wholeFileDelay = std::chrono::hours(1)});
        autosaveOnce(*store, ++edit);
        if (!fs::exists(journal)) state.SkipWithError("the autosave left no journal");
        AutosaveStallMeter meter;
        const double bytesBefore = bench::processBytesWritten();
        meter.start();
        const AutosaveClock::time_point started = AutosaveClock::now();
        state.ResumeTiming();
        // The delay over: the whole write starts on the next turn of the event loop.
        store->drafts()->files().setSavedDraftsJournalLimits({.wholeFileDelay = std::chrono::milliseconds(0)});
        while (fs::exists(journal) || store->drafts()->files().hasPendingSavedDraftWrites())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.PauseTiming();
        if (firstMs < 0) firstMs = std::chrono::duration<double, std::milli>(AutosaveClock::now() - started).count();
        stallMs = std::max(stallMs, meter.stop());
        bytes = std::max(bytes, bench::processBytesWritten() - bytesBefore);
        state.ResumeTiming();
    }
    state.counters["stall_ms"] = stallMs;
    state.counters["written_MB"] = bytes / (1024.0 * 1024.0);
    state.counters["first_ms"] = firstMs;
}
BENCHMARK(JournalIntoFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

/// The start-up's tidying of the photo folders, with an old photo in "images"
/// that no draft names: "Time" is the whole tidying (the folders listed on a
/// worker, every draft's and version's photo names looked up on this thread,
/// the photo removed on a worker); "stall_ms" the longest gap between two
/// ticks of the UI thread meanwhile.
void StartUpPhotoTidying(benchmark::State& state)
{
    autosaveBenchmarkApplication();
    const std::unique_ptr<AppStore> store = autosaveBenchmarkStore();
    const fs::path images = store->drafts()->files().draftStorageCoordinator().draftImagesDirectoryPath;
    double stallMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path photo = images / (Uuid::random().uuidString() + ".jpg");
        fs::create_directories(images);
        std::ofstream(photo) << "jpeg";
        // Older by an hour than the earlier of the store's fixed clock and the system's.
        const Date photoAt = std::min(autosaveBenchmarkBase, date::now()) - std::chrono::hours(1);
        fs::last_write_time(photo, std::chrono::file_clock::from_sys(photoAt));
        while (store->jobs().pendingJobCount() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        AutosaveStallMeter meter;
        meter.start();
        state.ResumeTiming();
        store->drafts()->files().removeUnnamedDraftPhotos();
        while (store->jobs().pendingJobCount() > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        state.PauseTiming();
        stallMs = std::max(stallMs, meter.stop());
        store->jobs().waitForWorkers();
        if (fs::exists(photo)) {
            state.SkipWithError("the unnamed photo stayed");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["stall_ms"] = stallMs;
}
BENCHMARK(StartUpPhotoTidying)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

/// The same bytes, written as the draft file is: a temporary file, fsync, rename.
void FsyncRenameOfTheSameBytes(benchmark::State& state)
{
    AutosaveBenchmarkFolder& folder = autosaveBenchmarkFolder();
    const fs::path source = SellerWorkspaceStorageCoordinator(folder.appDirectory / "seller-workspaces")
                                .pendingWorkspacePaths(EbayEnvironment::production)
                                .draftsFilePath;
    const std::string bytes = files::readTextFile(source);
    const fs::path target = folder.root / "same-bytes.json";
    for (auto _ : state) files::writeAtomically(target, bytes);
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / (1024.0 * 1024.0);
}
BENCHMARK(FsyncRenameOfTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
