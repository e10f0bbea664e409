// Launch, memory, a keystroke and a 50-row Draft Builder run in the real
// window at one scale of a seller's data, so that the same figures at 500,
// 5,000 and 20,000 saved drafts (8 versions each, beside 2,000 published
// drafts, 20,000 cached listings, a 20,000-leaf category file and 10,000 usage
// reports) show how each grows. Every figure is read in the process that
// launched once, as a seller's does:
//
//   QUENDRAL_SCALE_DRAFTS=<n> (0: an empty folder; 5,000 unless given)
//   QUENDRAL_SCALE_ROOT=<folder> (kept between runs; a folder of the process's own unless given)
//
//   1. QuendralWholeApplicationBenchmarks --benchmark_filter=Scale/LayOut
//   2. QuendralWholeApplicationBenchmarks --benchmark_filter='Scale/(Launch|Keystroke|SessionMemory|Run|Quit)'
//      (or 'Scale/(Launch|ShowLiveListings)': the first show of Live Listings)
//
// The folder is laid out by a process of its own, so that neither the launch
// nor the peak memory carry what laying it out cost.
//
// - Scale/Launch: "usable_ms" from the process's start to the main window's
//   last change once launched: the last frame any window showed before the
//   application came to rest with what start-up left to workers in (the
//   usage reports counted), so that a window that first draws blank and
//   fills in later is usable only then ("first_frame_ms" beside it). Beside
//   it "bare_parse_ms", a plain nlohmann/json parse of every JSON file of the
//   same folder in the same run, built as the application is in every preset
//   (../BareParse/BareParse.h); target "launch_ratio" = usable / (bare
//   parse + 1 s) at most 1.0, and an empty folder usable in under 1 s.
//   "max_ui_stall_ms": the longest the UI thread went without turning its
//   event loop from the window's map (shown, still blank: "blank_after_map_ms"
//   until its first frame) until it came to rest; target at most 50 ms. The
//   window opens at the size the application opens it, with the platform
//   theme the application loads. "memory_ratio": the peak resident size over
//   the bytes of the folder; target at most 2.
// - Scale/Keystroke: the saved draft editor's title typed into, each key's
//   UI-thread processor time; it must not grow with the data.
// - Scale/KeyToSave: after Scale/Keystroke, the longest UI-thread stretch
//   of an edit's save as the autosave makes it, to its write landed, and
//   through the journal's fold that follows an edit; at most 16 ms in the
//   worst of 20 readings each.
// - Scale/SessionMemory: after Scale/Keystroke (Saved Drafts shown, a draft
//   edited and autosaved) and every other main screen shown in turn (AI
//   Usage with its reports, Live eBay Listings with their rows, or an empty
//   folder's empty states), the peak resident size of the session, not only
//   at launch: the peak of the launch or of anything since, with the bare
//   parse run in a process of its own. Two goals, read in the same run: the
//   floor, an empty folder's session (child processes), at most 1.5 times a
//   plain Qt Quick window of no project code with the Qt modules the main
//   window loads at launch (PlainWindow.h, a process of its own), each read
//   in a fresh process at the first, second and third launch over each of
//   seven fresh cache folders (QUENDRAL_SESSION_MEMORY_CACHES), since what
//   the software renderer's shader cache holds moves the peak by up to 12 MB:
//   the worst floor reading of each state against the plain window's median
//   in that state ("floor_first_launch_over_plain_window", and
//   "floor_over_plain_window" for the second and settled launches, and
//   "floor_margin_mb", what the floor may grow by before any misses), and
//   what the data adds to the settled floor at most the data's own bytes
//   ("data_added_over_data"). Beside them what the
//   present size is made of: anonymous memory, mapped
//   files (libraries, the software renderer's code) and shared memory, and
//   of the anonymous part the allocator's blocks in use, so that a reading
//   says whether a cut is to be found in what the application keeps or in
//   what the allocator or the libraries hold beside it.
// - Scale/Run: a 50-row Draft Builder run through the real store and
//   workflow, an instant row in place of the provider and eBay calls, from
//   its start until its post-run queue shows and the window is idle;
//   "max_ui_stall_ms" target at most 50 ms (and "max_ui_stall_at_ms", when
//   it began, beside "run_ended_at_ms"); the longest wall-clock turn
//   ("max_turn_wall_ms"), the UI thread waiting on drawing included, at
//   most 100 ms; "ui_ms_per_row" must not grow with the data.
// - Scale/Quit: the last scenario. A saved draft's edit goes into the
//   journal, then the window closes and the application quits as the
//   seller's close makes it: "quit_ms" from the close until the store has
//   gone, at most 1 s ("file_written_at_quit" says whether the quit wrote
//   "saved-drafts.json" whole).
// - Scale/EndAfterShows: the seller's close to the process's end, read from
//   outside over 50 fresh launches (QUENDRAL_END_READINGS), each after every
//   main screen's first show and a search, or while the last screen's first
//   show still goes on, or in the last write of the journal's fold, or just
//   after a burst of fifty deletions (sweepBeforeTheClose): at most 1 s in
//   the worst, beside the median. An end still running a second after its
//   close has every thread's stack written beside the figures (EndWatch.h).
// Every goal is checked (GoalChecks.h): the label names a figure that
// missed, and the program exits non-zero.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../BareParse/BareParse.h"
#include "../InstantDraftBuilderRun.h"
#include "../Store/LargeWorkspaceBenchmarkData.h"
#include "../UIThreadStallMeter.h"
#include "EndWatch.h"
#include "GoalChecks.h"
#include "PlainWindow.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/RunStore/RunCoordinators.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "RealWindowHarness.h"

namespace {

using namespace quendral;
using namespace std::chrono_literals;
using bench::GoalChecks;
using bench::RealWindowHarness;
using bench::UIThreadStallMeter;
namespace fs = std::filesystem;

int scaleDrafts()
{
    const char* given = std::getenv("QUENDRAL_SCALE_DRAFTS");
    return given && *given ? std::atoi(given) : 5000;
}

fs::path scaleRoot()
{
    const char* given = std::getenv("QUENDRAL_SCALE_ROOT");
    if (given && *given) return given;
    return fs::temp_directory_path() / ("quendral-scale-benchmark-" + std::to_string(::getpid()));
}

bench::LargeWorkspaceBenchmarkFolder::Options scaleOptions()
{
    return {.usageReports = 10'000,
            .runLogBytes = 0,
            .categoryLeaves = 20'000,
            .savedDrafts = scaleDrafts(),
            .root = std::getenv("QUENDRAL_SCALE_ROOT") ? scaleRoot() : fs::path()};
}

/// The data folder the scale names: an empty one at 0 drafts, else the large
/// workspace, laid out now unless a run before laid it out.
fs::path scaleAppDirectory()
{
    if (scaleDrafts() == 0) {
        static const fs::path empty = [] {
            const fs::path root = scaleRoot() / "empty";
            fs::remove_all(root);
            fs::create_directories(root);
            return root / "Quendral Mornex";
        }();
        return empty;
    }
    static bench::LargeWorkspaceBenchmarkFolder folder("quendral-scale-benchmark", scaleOptions());
    return folder.appDirectory;
}

std::uintmax_t bytesUnder(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    if (!fs::exists(folder)) return 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) bytes += entry.file_size();
    }
    return bytes;
}

/// A field of /proc/self/status in kB ("VmHWM", "VmRSS").
double statusKilobytes(const std::string& name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name + ":", 0) == 0) return std::atof(line.c_str() + name.size() + 1);
    }
    return 0;
}

double clockMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

/// Wall time since the kernel started this process.
double millisecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The name in parentheses may hold blanks; the start time is field 22.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    for (int index = 3; index <= 22; ++index) rest >> field;
    const double startedMs = std::stod(field) * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
    return clockMilliseconds(CLOCK_BOOTTIME) - startedMs;
}

/// Made by Scale/Launch and kept open, as a seller keeps the window open,
/// until Scale/Run quits it: a static owner would go after the application object.
RealWindowHarness*& scaleWindowSlot()
{
    static RealWindowHarness* harness = nullptr;
    return harness;
}

/// The window Scale/Launch opened; the other scenarios go on in it.
RealWindowHarness& scaleWindow()
{
    if (!scaleWindowSlot()) throw std::runtime_error("Scale/Launch runs first, in the same process");
    return *scaleWindowSlot();
}

void reportStalls(benchmark::State& state, const UIThreadStallMeter& meter)
{
    state.counters["max_ui_stall_ms"] = meter.longestCPUMs();
    state.counters["max_ui_stall_at_ms"] = meter.longestAtMs();
    state.counters["max_turn_wall_ms"] = meter.longestWallMs();
    state.counters["stalls_over_50ms"] = meter.over50();
    state.counters["stalls_over_100ms"] = meter.over100();
}

/// The folder's bytes as Scale/Launch found them, before the application
/// wrote anything into it: the seller's data, which an empty folder has none of.
double& launchDataBytes()
{
    static double bytes = 0;
    return bytes;
}

// --- Laying out ----------------------------------------------------------------------------------------------

void ScaleLayOut(benchmark::State& state)
{
    for (auto _ : state) scaleAppDirectory();
    state.counters["data_mb"] = static_cast<double>(bytesUnder(scaleAppDirectory())) / 1e6;
}
BENCHMARK(ScaleLayOut)->Name("Scale/LayOut")->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// --- Launch --------------------------------------------------------------------------------------------------

/// The bare parse in a child process of its own: it holds a whole folder's
/// JSON trees (gigabytes at 20,000 drafts), which are not the application's,
/// so that this process's peak and heap, read later, stay the application's
/// as a seller's would be, with nothing given back that the application keeps.
double bareParseMillisecondsApart(const fs::path& folder)
{
    int ends[2];
    if (::pipe(ends) != 0) throw std::runtime_error("no pipe for the bare parse");
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("the bare parse's process did not start");
    if (child == 0) {
        ::close(ends[0]);
        double milliseconds = -1;
        try {
            milliseconds = bench::bareParseMilliseconds(folder);
        } catch (...) {
        }
        const bool written = ::write(ends[1], &milliseconds, sizeof milliseconds) == sizeof milliseconds;
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    double milliseconds = -1;
    const bool read = ::read(ends[0], &milliseconds, sizeof milliseconds) == sizeof milliseconds;
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!read || milliseconds < 0) throw std::runtime_error("the bare parse failed");
    return milliseconds;
}

void ScaleLaunch(benchmark::State& state)
{
    if (scaleDrafts() > 0 && std::getenv("QUENDRAL_SCALE_ROOT") == nullptr) {
        state.SkipWithError("set QUENDRAL_SCALE_ROOT and run Scale/LayOut in a process of its own first");
        return;
    }
    const fs::path appDirectory = scaleAppDirectory();
    const double dataBytes = static_cast<double>(bytesUnder(appDirectory));
    UIThreadStallMeter meter;
    double usable = 0;
    double firstFrameUsable = 0;
    double launch = 0;
    double beforeLaunch = 0;
    double uiCPUBeforeLaunch = 0;
    for (auto _ : state) {
        uiCPUBeforeLaunch = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        // At the size the application opens at; from the window's map on (it
        // stands blank until its first frame, while the engine still makes
        // what lies in it), until what start-up left to workers is in (the
        // usage reports counted) and the window has come to rest.
        scaleWindowSlot() = new RealWindowHarness(RealWindowHarness::Options{
            .appDirectory = appDirectory,
            .now = [] { return bench::largeWorkspaceBenchmarkBase + std::chrono::hours(24 * 30); },
            .whenMapped = [&meter] { meter.start(); }});
        RealWindowHarness& window = *scaleWindowSlot();
        const std::optional<double> firstFrame = window.waitForFirstFrame();
        if (!firstFrame) {
            state.SkipWithError("the main window never drew");
            return;
        }
        const bool hasReports = scaleDrafts() > 0;
        window.waitUntil([&] { return !hasReports || window.store().runs()->runUsageReportCount() > 0; }, 120s);
        window.waitForIdle(1000ms, 30s);
        const double lastChange = window.lastFrameSinceLaunch().value_or(*firstFrame);
        const double sinceProcessStart = millisecondsSinceProcessStart() - window.millisecondsSinceLaunch();
        beforeLaunch = sinceProcessStart;
        usable = sinceProcessStart + lastChange;
        firstFrameUsable = sinceProcessStart + *firstFrame;
        launch = *firstFrame;
        window.pause(2s);
        meter.stop();
    }
    const double peakKB = statusKilobytes("VmHWM");
    launchDataBytes() = dataBytes;
    const double bareParse = bareParseMillisecondsApart(appDirectory);
    state.counters["drafts"] = static_cast<double>(scaleWindow().store().drafts()->savedDrafts().size());
    state.counters["usable_ms"] = usable;
    state.counters["first_frame_ms"] = firstFrameUsable;
    // What still changed once the window first drew (a count arriving, a list filling in).
    state.counters["last_change_after_first_frame_ms"] = usable - firstFrameUsable;
    state.counters["launch_to_frame_ms"] = launch;
    // Where the wall time went: the process up to the application object,
    // then the store and the main view's backends (the main window's types
    // loading beside them on the engine's thread), the QML window, its
    // exposure and the first frame; and the UI thread's own share, which
    // holds on a loaded machine.
    const bench::LaunchPhases& phases = scaleWindow().launchPhases();
    state.counters["phase_process_ms"] = beforeLaunch;
    state.counters["phase_store_and_view_ms"] = phases.appMs;
    state.counters["phase_qml_ms"] = phases.windowLoadedMs - phases.appMs;
    state.counters["phase_expose_ms"] = phases.exposedMs - phases.windowLoadedMs;
    state.counters["phase_first_frame_ms"] = launch - phases.exposedMs;
    state.counters["blank_after_map_ms"] = launch - phases.mappedMs;
    state.counters["window_width"] = scaleWindow().window().width();
    state.counters["window_height"] = scaleWindow().window().height();
    state.counters["ui_cpu_to_exposed_ms"] = phases.uiCPUToExposedMs;
    state.counters["ui_cpu_store_and_view_ms"] = phases.uiCPUToAppMs - uiCPUBeforeLaunch;
    state.counters["ui_cpu_qml_ms"] = phases.uiCPUToWindowLoadedMs - phases.uiCPUToAppMs;
    state.counters["bare_parse_ms"] = bareParse;
    state.counters["launch_ratio"] = usable / (bareParse + 1000.0);
    reportStalls(state, meter);
    state.counters["data_mb"] = dataBytes / 1e6;
    state.counters["peak_rss_mb"] = peakKB * 1024.0 / 1e6;
    state.counters["memory_ratio"] = dataBytes > 0 ? peakKB * 1024.0 / dataBytes : 0;
    GoalChecks goals(state, "Scale/Launch");
    goals.check("usable_over_bare_parse_plus_1s", usable / (bareParse + 1000.0), 1.0);
    if (scaleDrafts() == 0) goals.check("empty_usable_ms", usable, 1000);
    goals.check("max_ui_stall_ms", meter.longestCPUMs(), 50);
    if (dataBytes > 0) goals.check("peak_rss_over_data", peakKB * 1024.0 / dataBytes, 2.0);
    goals.label("");
}
BENCHMARK(ScaleLaunch)->Name("Scale/Launch")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- The first show of Live Listings -------------------------------------------------------------------------

/// Run on its own after Scale/Launch (`--benchmark_filter='Scale/(Launch|ShowLiveListings)'`): the cached
/// listings are read when first needed, so the first show pays for them. With
/// QUENDRAL_SCALE_READ_LISTINGS_FIRST=1 they are read before the show
/// ("listings_read_ms"), and the show finds them held, as it did when start-up held them.
void ScaleShowLiveListings(benchmark::State& state)
{
    RealWindowHarness& window = scaleWindow();
    window.waitForIdle(500ms, 10s);
    const char* readFirst = std::getenv("QUENDRAL_SCALE_READ_LISTINGS_FIRST");
    if (readFirst && std::string(readFirst) == "1") {
        const double started = clockMilliseconds(CLOCK_MONOTONIC);
        benchmark::DoNotOptimize(window.store().sellerListings()->ebaySellerListingsByEnvironment().size());
        state.counters["listings_read_ms"] = clockMilliseconds(CLOCK_MONOTONIC) - started;
        window.waitForIdle(500ms, 10s);
    }
    UIThreadStallMeter meter;
    bench::Stretch shown;
    for (auto _ : state) {
        meter.start();
        shown = window.measureShow([&] { window.showScreen(MainScreenMode::sellerActiveListings); },
                                   QStringLiteral("sellerListingsTable"));
        meter.stop();
    }
    state.counters["listings"] = static_cast<double>(window.store().sellerListings()->activeListings()->rowCount());
    state.counters["ui_ms"] = shown.cpu.uiMs;
    state.counters["to_last_frame_ms"] = shown.toLastFrameMs;
    reportStalls(state, meter);
    GoalChecks goals(state, "Scale/ShowLiveListings");
    goals.check("max_ui_stall_ms", meter.longestCPUMs(), 50);
    goals.label("");
}
BENCHMARK(ScaleShowLiveListings)
    ->Name("Scale/ShowLiveListings")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// --- Keystroke -----------------------------------------------------------------------------------------------

/// The saved draft editor's title input. The editor makes its cards only near
/// what it shows: in a window of the opening size the title's card lies below
/// that, so the editor is scrolled down, as a seller's wheel would, until it is made.
QQuickItem* savedDraftTitleInput(RealWindowHarness& window)
{
    QQuickItem* input = nullptr;
    const auto shows = [&] {
        QQuickItem* field = RealWindowHarness::item(QStringLiteral("itemTitleField"));
        input = field ? field->findChild<QQuickItem*>(QStringLiteral("fieldText")) : nullptr;
        return input && input->isVisible();
    };
    for (int step = 0; step < 12; ++step) {
        if (window.waitUntil(shows, 2s)) return input;
        QQuickItem* scroll = RealWindowHarness::item(QStringLiteral("savedDraftDetailScroll"));
        auto* editor = scroll ? scroll->property("contentItem").value<QQuickItem*>() : nullptr;
        if (editor) editor->setProperty("contentY", editor->property("contentY").toReal() + editor->height() / 2);
    }
    return shows() ? input : nullptr;
}

void ScaleKeystroke(benchmark::State& state)
{
    RealWindowHarness& window = scaleWindow();
    if (scaleDrafts() == 0) {
        state.SkipWithError("no saved draft to type into");
        return;
    }
    // Saved Drafts' first show at this scale, held to the same goal as every screen's.
    window.waitForIdle(500ms, 10s);
    UIThreadStallMeter firstShow;
    firstShow.start();
    window.showScreen(MainScreenMode::drafts);
    QQuickItem* card = window.waitForItem(QStringLiteral("savedDraftCard_1"), 20s);
    if (!card) throw std::runtime_error("no saved draft card shows");
    window.waitForIdle(250ms, 10s);
    firstShow.stop();
    window.click(card);
    QQuickItem* input = savedDraftTitleInput(window);
    if (!input) throw std::runtime_error("no title field shows");
    // A steady cursor: its blink would keep the window from coming to rest.
    QStyleHints& hints = *QGuiApplication::styleHints();
    const int flashTime = hints.cursorFlashTime();
    hints.setCursorFlashTime(0);
    input->setProperty("cursorPosition", input->property("length"));
    window.click(input);
    if (!input->hasActiveFocus()) window.focus(input);
    window.waitForIdle(500ms, 5s);
    std::vector<double> ui;
    for (auto _ : state) {
        for (const QChar character : QStringLiteral(" brass lamp")) {
            window.waitForIdle(250ms, 1s);
            ui.push_back(window.measure([&] { window.type(QString(character)); }, 250ms, 1500ms).cpu.uiMs);
        }
    }
    hints.setCursorFlashTime(flashTime);
    state.counters["keys"] = static_cast<double>(ui.size());
    state.counters["ui_median_ms"] = bench::median(ui);
    state.counters["ui_max_ms"] = bench::largest(ui);
    state.counters["first_show_max_ui_stall_ms"] = firstShow.longestCPUMs();
    GoalChecks goals(state, "Scale/Keystroke");
    goals.check("ui_median_ms", bench::median(ui), 8);
    goals.check("ui_max_ms", bench::largest(ui), 16);
    goals.check("first_show_max_ui_stall_ms", firstShow.longestCPUMs(), 50);
    goals.label("");
    // The autosave stores the edits before the run.
    window.waitUntil([&] { return !window.store().drafts()->files().hasPendingSavedDraftWrites(); }, 60s);
    window.waitForIdle(500ms, 10s);
}
BENCHMARK(ScaleKeystroke)->Name("Scale/Keystroke")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

/// How many times Scale/KeyToSave reads a stretch: QUENDRAL_KEY_TO_SAVE_READINGS
/// saves and QUENDRAL_FOLD_READINGS folds, 20 each unless given.
int scaleReadings(const char* variable)
{
    const char* given = std::getenv(variable);
    return given && std::atoi(given) > 0 ? std::atoi(given) : 20;
}

/// Right after Scale/Keystroke: the longest UI-thread stretch of a saved
/// draft's edit saved as the autosave saves it (`updateSavedDraft`, its
/// eight versions full, so the oldest version's photos are let go) until
/// its write has landed and the window is idle, and from an edit's save
/// through the journal's fold into the whole file (begun at once, as a
/// minute after the edit); worst beside median, at most 16 ms in the worst,
/// the keystroke's own goal.
void ScaleKeyToSave(benchmark::State& state)
{
    RealWindowHarness& window = scaleWindow();
    if (scaleDrafts() == 0) {
        state.SkipWithError("no saved draft to edit");
        return;
    }
    AppStore& store = window.store();
    DraftFiles& files = store.drafts()->files();
    int edits = 0;
    const auto editAndItsSave = [&] {
        const SavedListingDraft& draft = store.drafts()->savedDrafts()[1];
        ListingEditorSnapshot edited = draft.editorSnapshot;
        edited.title = "Brass desk lamp, edit " + std::to_string(++edits);
        bool stored = false;
        store.drafts()->updateSavedDraft(
            {.draftID = draft.id, .snapshot = edited, .savedAt = store.now()},
            [&stored](const SavedDraftUpdateResult& answer) { stored = answer.isStored(); });
        return window.waitUntil([&] { return stored && !files.hasPendingSavedDraftWrites(); }, 60s);
    };
    std::vector<double> toSave;
    std::vector<double> throughFold;
    int missed = 0;
    for (auto _ : state) {
        for (int reading = 0; reading < scaleReadings("QUENDRAL_KEY_TO_SAVE_READINGS"); ++reading) {
            window.waitForIdle(250ms, 2s);
            UIThreadStallMeter meter;
            meter.start();
            if (!editAndItsSave()) ++missed;
            window.waitForIdle(250ms, 5s);
            meter.stop();
            toSave.push_back(meter.longestCPUMs());
        }
        for (int reading = 0; reading < scaleReadings("QUENDRAL_FOLD_READINGS"); ++reading) {
            if (!editAndItsSave()) ++missed;
            window.waitForIdle(250ms, 2s);
            UIThreadStallMeter meter;
            meter.start();
            files.setSavedDraftsJournalLimits({.wholeFileDelay = 1ms});
            if (!window.waitUntil([&] { return files.hasPendingSavedDraftWrites(); }, 10s)) ++missed;
            if (!window.waitUntil([&] { return !files.hasPendingSavedDraftWrites(); }, 300s)) ++missed;
            window.waitForIdle(250ms, 5s);
            meter.stop();
            files.setSavedDraftsJournalLimits({});
            throughFold.push_back(meter.longestCPUMs());
        }
    }
    state.counters["save_max_ui_stall_ms"] = bench::largest(toSave);
    state.counters["save_median_ui_stall_ms"] = bench::median(toSave);
    state.counters["fold_max_ui_stall_ms"] = bench::largest(throughFold);
    state.counters["fold_median_ui_stall_ms"] = bench::median(throughFold);
    state.counters["save_readings"] = static_cast<double>(toSave.size());
    state.counters["fold_readings"] = static_cast<double>(throughFold.size());
    state.counters["missed"] = missed;
    GoalChecks goals(state, "Scale/KeyToSave");
    goals.check("save_max_ui_stall_ms", bench::largest(toSave), 16);
    goals.check("fold_max_ui_stall_ms", bench::largest(throughFold), 16);
    goals.label(missed > 0 ? "a save or a fold never came" : "");
}
BENCHMARK(ScaleKeyToSave)->Name("Scale/KeyToSave")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- Memory over a session ----------------------------------------------------------------------------------

std::string screenName(MainScreenMode mode)
{
    switch (mode) {
    case MainScreenMode::draftBuilder: return "draft_builder";
    case MainScreenMode::fastID: return "fast_id";
    case MainScreenMode::runUsage: return "ai_usage";
    case MainScreenMode::drafts: return "saved_drafts";
    case MainScreenMode::publishedHistory: return "published_history";
    case MainScreenMode::sellerActiveListings: return "live_listings";
    }
    return "screen";
}

/// Set in the child that reads an empty folder's session: it reports its own
/// peak and reads no floor of its own.
constexpr const char* floorSessionOnlyVariable = "QUENDRAL_SESSION_MEMORY_OWN_PEAK_ONLY";

/// The peak resident size of an empty folder's session (Scale/Launch and
/// Scale/SessionMemory at 0 drafts), read in a child process of this program
/// with `cacheHome` as its XDG cache folder; nothing when it failed.
std::optional<double> emptyFolderSessionPeakMB(const QString& cacheHome)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENDRAL_SCALE_DRAFTS"), QStringLiteral("0"));
    environment.remove(QStringLiteral("QUENDRAL_SCALE_ROOT"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome);
    environment.insert(QString::fromLatin1(floorSessionOnlyVariable), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--benchmark_filter=^Scale/(Launch|SessionMemory)/"),
                 QStringLiteral("--benchmark_format=json")});
    if (!child.waitForFinished(300'000)) return std::nullopt;
    const std::string output = child.readAllStandardOutput().toStdString();
    const std::string name = "\"session_peak_rss_mb\":";
    const std::size_t at = output.find(name);
    if (at == std::string::npos) return std::nullopt;
    const double peakMB = std::atof(output.c_str() + at + name.size());
    return peakMB > 0 ? std::optional(peakMB) : std::nullopt;
}

/// The launches of a program over one cache folder, in the order they read
/// it: the software renderer compiles, with LLVM, every shader variant its
/// disk cache in that folder lacks, and LLVM's heap (some 7 MB, in the render
/// thread's arena) and code stay for the life of the process. Over an empty
/// folder the first launch compiles them all, the second the few the first
/// did not store, and every launch after finds them all: three states, some
/// 12 and 3 MB of peak apart, which any Qt Quick program goes through (the
/// plain window too).
enum class CacheLaunch { first, second, settled };
constexpr std::array allCacheLaunches{CacheLaunch::first, CacheLaunch::second, CacheLaunch::settled};

std::string cacheLaunchName(CacheLaunch launch)
{
    switch (launch) {
    case CacheLaunch::first: return "first";
    case CacheLaunch::second: return "second";
    case CacheLaunch::settled: return "settled";
    }
    return "launch";
}

/// A program's peaks, each read in a fresh process, by the state of the cache it launched over.
struct CacheLaunchPeaks {
    std::map<CacheLaunch, std::vector<double>> mb;
    std::size_t readings() const
    {
        std::size_t count = 0;
        for (const auto& [launch, peaks] : mb) count += peaks.size();
        return count;
    }
};

/// How many cache folders the floor and the plain window are each read over
/// (QUENDRAL_SESSION_MEMORY_CACHES, 7 unless given), three launches each: 21
/// fresh processes of each.
int sessionMemoryCacheCount()
{
    const char* given = std::getenv("QUENDRAL_SESSION_MEMORY_CACHES");
    return std::max(1, given && *given ? std::atoi(given) : 7);
}

/// Reads `read` at the three launches over each of `caches` cache folders of
/// its own, first empty; nothing when any launch failed. Sharing this
/// program's cache, the plain window found the application's shaders while
/// the application may have compiled its own.
std::optional<CacheLaunchPeaks> readOverFreshCaches(const std::function<std::optional<double>(const QString&)>& read,
                                                    int caches)
{
    CacheLaunchPeaks peaks;
    for (int folder = 0; folder < caches; ++folder) {
        const QTemporaryDir cache;
        if (!cache.isValid()) return std::nullopt;
        for (const CacheLaunch launch : allCacheLaunches) {
            const std::optional<double> peak = read(cache.path());
            if (!peak) return std::nullopt;
            peaks.mb[launch].push_back(*peak);
        }
    }
    return peaks;
}

/// After Scale/Keystroke: Saved Drafts has shown and a draft was edited and
/// saved; then every other main screen shows in turn, each with what it reads
/// when first shown (the usage reports, the cached listings' rows) in.
/// The floor's goal: an empty folder's session at most this many times the plain window.
constexpr double floorOverPlainWindowGoal = 1.5;

void ScaleSessionMemory(benchmark::State& state)
{
    RealWindowHarness& window = scaleWindow();
    // The data the session is held to is the seller's folder as launched, not
    // what the session itself wrote into it since (an empty folder's session
    // writes some 26 KB).
    const double dataBytes = launchDataBytes();
    const bool empty = scaleDrafts() == 0;
    for (auto _ : state) {
        for (const MainScreenMode mode : allMainScreenModes) {
            window.showScreen(mode);
            if (mode == MainScreenMode::runUsage) {
                window.waitUntil([&] { return window.store().runs()->runUsageReportsLoaded(); }, 60s);
            } else if (mode == MainScreenMode::sellerActiveListings) {
                // An empty folder has no cached listings: its screen shows the empty state, never the table.
                if (empty) {
                    window.waitUntil(
                        [] {
                            QQuickItem* slot = RealWindowHarness::item(QStringLiteral("sellerListingsWorkspace"));
                            return slot && slot->property("made").toBool();
                        },
                        60s);
                } else {
                    window.waitForItem(QStringLiteral("sellerListingsTable"), 60s);
                }
            }
            // A focused field's blinking cursor keeps the window from coming to rest: a bounded wait.
            window.waitForIdle(500ms, 10s);
            // What each screen's first show brought the peak to, in the order shown.
            state.counters["peak_after_" + screenName(mode) + "_mb"] = statusKilobytes("VmHWM") * 1024.0 / 1e6;
        }
        window.showScreen(MainScreenMode::drafts);
        window.pause(1s);
    }
    // The launch's peak, or the peak since: the bare parse ran apart.
    const double peakKB = statusKilobytes("VmHWM");
    const double presentKB = statusKilobytes("VmRSS");
    const double peakMB = peakKB * 1024.0 / 1e6;
    state.counters["data_mb"] = dataBytes / 1e6;
    state.counters["session_peak_rss_mb"] = peakMB;
    state.counters["session_rss_mb"] = presentKB * 1024.0 / 1e6;
    state.counters["session_memory_ratio"] = dataBytes > 0 ? peakKB * 1024.0 / dataBytes : 0;
    state.counters["session_rss_anon_mb"] = statusKilobytes("RssAnon") * 1024.0 / 1e6;
    state.counters["session_rss_file_mb"] = statusKilobytes("RssFile") * 1024.0 / 1e6;
    state.counters["session_rss_shmem_mb"] = statusKilobytes("RssShmem") * 1024.0 / 1e6;
    const struct mallinfo2 heap = ::mallinfo2();
    state.counters["session_heap_in_use_mb"] = static_cast<double>(heap.uordblks + heap.hblkhd) / 1e6;
    // A child reading the floor for its parent reports its own session only.
    if (qEnvironmentVariableIsSet(floorSessionOnlyVariable)) return;
    // The two goals: the floor (an empty folder's session) against a plain Qt
    // Quick window with the same modules, both read in this run, and what the
    // data adds to the floor against the data.
    GoalChecks goals(state, "Scale/SessionMemory");
    const int caches = sessionMemoryCacheCount();
    const std::optional<CacheLaunchPeaks> plain = readOverFreshCaches(
        [](const QString& cacheHome) {
            const std::optional<bench::ResidentMemory> read = bench::plainWindowMemory(cacheHome);
            return read ? std::optional(read->peakMB) : std::nullopt;
        },
        caches);
    const std::optional<CacheLaunchPeaks> floorPeaks = readOverFreshCaches(emptyFolderSessionPeakMB, caches);
    if (!plain || !floorPeaks) {
        state.SkipWithError(!plain ? "the plain window did not draw" : "the empty folder's session did not run");
        return;
    }
    // Every floor reading against the plain window's median in the same state
    // of its cache: a launch that compiled its shaders is not held to one that found them.
    state.counters["floor_readings"] = static_cast<double>(floorPeaks->readings());
    double margin = std::numeric_limits<double>::max();
    double worstLaterRatio = 0;
    double settledFloor = 0;
    for (const CacheLaunch launch : allCacheLaunches) {
        const std::string name = cacheLaunchName(launch);
        const double plainMB = bench::median(plain->mb.at(launch));
        const double floorMB = bench::largest(floorPeaks->mb.at(launch));
        state.counters["plain_window_" + name + "_launch_peak_rss_mb"] = plainMB;
        state.counters["floor_" + name + "_launch_peak_rss_mb"] = floorMB;
        state.counters["floor_" + name + "_launch_median_peak_rss_mb"] = bench::median(floorPeaks->mb.at(launch));
        state.counters["floor_" + name + "_launch_over_plain_window"] = floorMB / plainMB;
        margin = std::min(margin, floorOverPlainWindowGoal * plainMB - floorMB);
        if (launch == CacheLaunch::first) {
            goals.check("floor_first_launch_over_plain_window", floorMB / plainMB, floorOverPlainWindowGoal);
        } else {
            worstLaterRatio = std::max(worstLaterRatio, floorMB / plainMB);
        }
        if (launch == CacheLaunch::settled) settledFloor = floorMB;
    }
    // What the floor may still grow by before it misses, in megabytes: the least of the three states'.
    state.counters["floor_margin_mb"] = margin;
    state.counters["floor_over_plain_window"] = worstLaterRatio;
    goals.check("floor_over_plain_window", worstLaterRatio, floorOverPlainWindowGoal);
    if (!empty) {
        const double addedMB = std::max(0.0, peakMB - settledFloor);
        state.counters["data_added_mb"] = addedMB;
        state.counters["data_added_over_data"] = dataBytes > 0 ? addedMB * 1e6 / dataBytes : 0;
        if (dataBytes > 0) goals.check("data_added_over_data", addedMB * 1e6 / dataBytes, 1.0);
    }
    goals.label(empty || RealWindowHarness::item(QStringLiteral("savedDraftCard_1"))
                    ? ""
                    : "Saved Drafts never showed: run Scale/Keystroke first");
}
BENCHMARK(ScaleSessionMemory)->Name("Scale/SessionMemory")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- A run ---------------------------------------------------------------------------------------------------

void ScaleRun(benchmark::State& state)
{
    RealWindowHarness& window = scaleWindow();
    AppStore& store = window.store();
    window.showScreen(MainScreenMode::draftBuilder);
    store.runs()->applyRunConfiguration(RunSessionConfiguration::generalItemIdentification());
    store.runs()->setRunCoordinators(bench::instantDraftBuilderRunCoordinators());
    constexpr int rowCount = 50;
    store.photoLibrary()->setRows(bench::onePhotoRows(rowCount));
    window.waitForIdle(500ms, 10s);
    UIThreadStallMeter meter;
    double uiMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        const bench::ProcessorTimes before = window.processorTimes();
        const double started = clockMilliseconds(CLOCK_MONOTONIC);
        meter.start();
        store.runs()->runAllRows();
        if (!window.waitUntil([&] { return !store.runs()->activeRunOperationID(); }, 300s)) {
            state.SkipWithError("the run never ended");
            return;
        }
        state.counters["run_ended_at_ms"] = clockMilliseconds(CLOCK_MONOTONIC) - started;
        if (!window.waitForItem(QStringLiteral("postRunListingCard_1"), 60s)) {
            state.SkipWithError("the post-run queue never showed");
            return;
        }
        window.waitForIdle(500ms, 30s);
        meter.stop();
        wallMs = clockMilliseconds(CLOCK_MONOTONIC) - started;
        uiMs = (window.processorTimes() - before).uiMs;
    }
    reportStalls(state, meter);
    state.counters["run_wall_ms"] = wallMs;
    state.counters["ui_ms_per_row"] = uiMs / rowCount;
    GoalChecks goals(state, "Scale/Run");
    goals.check("max_ui_stall_ms", meter.longestCPUMs(), 50);
    goals.check("max_turn_wall_ms", meter.longestWallMs(), 100);
    goals.label("");
}
BENCHMARK(ScaleRun)->Name("Scale/Run")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- Quitting ------------------------------------------------------------------------------------------------

/// When "saved-drafts.json" was last written, to tell whether a quit wrote it.
fs::file_time_type lastWritten(const fs::path& file)
{
    std::error_code ignored;
    return fs::last_write_time(file, ignored);
}

/// The last scenario: a saved draft's edit stored into the journal just
/// before, then the window closed and the application quit as the seller's
/// close does, while the application object is whole.
void ScaleQuit(benchmark::State& state)
{
    RealWindowHarness& window = scaleWindow();
    AppStore& store = window.store();
    const DraftStorageCoordinator storage = store.drafts()->files().draftStorageCoordinator();
    const std::vector<SavedListingDraft>& drafts = store.drafts()->savedDrafts();
    if (drafts.empty()) {
        state.SkipWithError("no saved draft to edit");
        return;
    }
    ListingEditorSnapshot edited = drafts.front().editorSnapshot;
    edited.title += " (quit)";
    bool stored = false;
    store.drafts()->updateSavedDraft({.draftID = drafts.front().id, .snapshot = edited, .savedAt = store.now()},
                                     [&stored](const SavedDraftUpdateResult& answer) { stored = answer.isStored(); });
    window.waitUntil([&] { return stored && !store.drafts()->files().hasPendingSavedDraftWrites(); }, 60s);
    std::error_code ignored;
    const double journalBytes = static_cast<double>(fs::file_size(storage.savedDraftsJournalPath(), ignored));
    const fs::file_time_type fileBefore = lastWritten(storage.draftsFilePath);
    double quitMs = 0;
    for (auto _ : state) {
        const double started = clockMilliseconds(CLOCK_MONOTONIC);
        delete scaleWindowSlot();
        scaleWindowSlot() = nullptr;
        quitMs = clockMilliseconds(CLOCK_MONOTONIC) - started;
    }
    state.counters["quit_ms"] = quitMs;
    state.counters["journal_kb_at_quit"] = journalBytes / 1e3;
    state.counters["file_written_at_quit"] = lastWritten(storage.draftsFilePath) != fileBefore ? 1 : 0;
    GoalChecks goals(state, "Scale/Quit");
    goals.check("quit_ms", quitMs, 1000);
    goals.label(stored && journalBytes > 0 ? "" : "no edit was pending in the journal");
}
BENCHMARK(ScaleQuit)->Name("Scale/Quit")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- The quit to the process's end ------------------------------------------------------------------------

/// Set in the child of Scale/EndOfProcess: what waits at its quit ("none",
/// or "journal": an edit just stored into the journal), and the end it takes
/// ("application": main's own; "teardown": the end main took before, every
/// object torn down and exit() run, read beside it).
constexpr const char* endChildPendingVariable = "QUENDRAL_END_CHILD_PENDING";
constexpr const char* endChildRoadVariable = "QUENDRAL_END_CHILD_ROAD";
constexpr const char* endChildLine = "END-CHILD ";

/// A line for the parent: `what` and the monotonic clock's reading, which
/// every process of the machine shares.
void tellEndParent(const char* what)
{
    std::printf("%s%s %.3f\n", endChildLine, what, clockMilliseconds(CLOCK_MONOTONIC));
    std::fflush(stdout);
}

/// Set in a child of Scale/EndAfterShows: the reading's number, which says
/// in what order the child shows the screens before its close.
constexpr const char* endChildSweepVariable = "QUENDRAL_END_CHILD_SWEEP";

/// Waits until `mode`'s screen is up with what its first show reads in (its
/// first row, its table, the usage reports); the run workspaces are up at once.
bool waitForScreenShown(RealWindowHarness& window, MainScreenMode mode)
{
    const auto shows = [&window](const char* name) {
        return window.waitForItem(QString::fromLatin1(name), 60s) != nullptr;
    };
    // An empty folder's screens show their empty states, with no row to wait for.
    if (scaleDrafts() == 0) {
        window.waitForIdle(250ms, 10s);
        return true;
    }
    switch (mode) {
    case MainScreenMode::drafts: return shows("savedDraftCard_1");
    case MainScreenMode::publishedHistory: return shows("publishedCard_0");
    case MainScreenMode::sellerActiveListings: return shows("sellerListingsTable");
    case MainScreenMode::runUsage:
        return window.waitUntil([&] { return window.store().runs()->runUsageReportsLoaded(); }, 60s) &&
               shows("aiUsageHistoryRow_0");
    case MainScreenMode::draftBuilder:
    case MainScreenMode::fastID: return true;
    }
    return true;
}

/// Types `typed` into the search field `fieldName` as the seller's keys do,
/// and waits until the list `listName` has narrowed.
bool searchList(RealWindowHarness& window, const QString& fieldName, const QString& listName, const QString& typed)
{
    QQuickItem* input = nullptr;
    const bool found = window.waitUntil(
        [&] {
            QQuickItem* field = RealWindowHarness::item(fieldName);
            input = field ? field->findChild<QQuickItem*>(QStringLiteral("ribbonSearchInput")) : nullptr;
            return input && input->isVisible();
        },
        20s);
    if (!found) return false;
    const auto count = [&listName] {
        QQuickItem* list = RealWindowHarness::item(listName);
        return list ? list->property("count").toInt() : 0;
    };
    const int before = count();
    window.click(input);
    if (!input->hasActiveFocus()) window.focus(input);
    window.type(typed);
    return window.waitUntil([&] { return count() < before; }, 60s);
}

bool closeInTheFoldsLastWrite(RealWindowHarness& window);
bool burstOfDeletionsBeforeTheClose(RealWindowHarness& window);

/// The sweep before a close, in five kinds by turns: every main screen's
/// first show, each come to rest, then a search (Saved Drafts', or the live
/// listings'); or every screen's but the last one's, which is clicked and
/// closed on while its first show goes on (its rows read, its index made,
/// its readiness judged on workers); or every screen's, then the close in
/// the last write of the journal's fold (closeInTheFoldsLastWrite), or just
/// after a burst of deletions (burstOfDeletionsBeforeTheClose). The order of
/// the screens turns every five readings, so that each is in turn the last
/// one shown, and the close waits 0, 250 or 500 ms (every 18 readings) after
/// a search or a show, so that it falls at a different point of what the
/// shows and the search left running. False when a step never came.
bool sweepBeforeTheClose(RealWindowHarness& window, int reading)
{
    enum class Last { savedDraftsSearch, liveListingsSearch, screenStillShowing, foldsLastWrite, burstOfDeletions };
    constexpr int kinds = 5;
    const auto last = static_cast<Last>(reading % kinds);
    std::vector<MainScreenMode> order(allMainScreenModes.begin(), allMainScreenModes.end());
    std::rotate(order.begin(), order.begin() + (reading / kinds) % static_cast<int>(order.size()), order.end());
    for (std::size_t index = 0; index < order.size(); ++index) {
        window.showScreen(order[index]);
        if (last == Last::screenStillShowing && index + 1 == order.size()) break;
        if (!waitForScreenShown(window, order[index])) return false;
        // A look at the screen, as a seller's; a blinking cursor keeps it from ever being still: bounded.
        window.waitForIdle(250ms, 3s);
    }
    if (scaleDrafts() > 0 && last == Last::foldsLastWrite) return closeInTheFoldsLastWrite(window);
    if (scaleDrafts() > 0 && last == Last::burstOfDeletions) return burstOfDeletionsBeforeTheClose(window);
    if (scaleDrafts() > 0 && last != Last::screenStillShowing) {
        const bool savedDrafts = last == Last::savedDraftsSearch;
        const MainScreenMode mode = savedDrafts ? MainScreenMode::drafts : MainScreenMode::sellerActiveListings;
        window.showScreen(mode);
        if (!waitForScreenShown(window, mode)) return false;
        const bool narrowed = savedDrafts
                                  ? searchList(window, QStringLiteral("savedDraftsSearchField"),
                                               QStringLiteral("savedDraftsCardList"), QStringLiteral("no. 4321"))
                                  : searchList(window, QStringLiteral("sellerListingsSearchField"),
                                               QStringLiteral("sellerListingsRows"), QStringLiteral("no. 4321"));
        if (!narrowed) return false;
    }
    window.pause(std::chrono::milliseconds(250 * ((reading / 18) % 3)));
    return true;
}

/// Set in a child of Scale/EndDuringFold: how long after the journal's fold
/// began the close comes, in milliseconds.
constexpr const char* endChildFoldVariable = "QUENDRAL_END_CHILD_FOLD";

/// An edit stored into the journal, then the journal's fold into the whole
/// file begun at once (as it begins a minute after a launch that found a
/// journal, or after an edit), and `after` of it let run: the close falls in
/// the fold. False when no fold began.
bool startFoldBeforeTheClose(RealWindowHarness& window, std::chrono::milliseconds after)
{
    AppStore& store = window.store();
    DraftFiles& files = store.drafts()->files();
    if (store.drafts()->savedDrafts().empty()) return false;
    const SavedListingDraft& first = store.drafts()->savedDrafts().front();
    ListingEditorSnapshot edited = first.editorSnapshot;
    edited.title += " (fold)";
    bool stored = false;
    store.drafts()->updateSavedDraft({.draftID = first.id, .snapshot = edited, .savedAt = store.now()},
                                     [&stored](const SavedDraftUpdateResult& answer) { stored = answer.isStored(); });
    if (!window.waitUntil([&] { return stored && !files.hasPendingSavedDraftWrites(); }, 60s)) return false;
    // The journal's timer, running since the append, fires at once with its new delay.
    files.setSavedDraftsJournalLimits({.wholeFileDelay = 1ms});
    if (!window.waitUntil([&] { return files.hasPendingSavedDraftWrites(); }, 10s)) return false;
    window.pause(after);
    return true;
}

/// The size of the largest temporary an atomic write of `file` has beside it.
std::uintmax_t largestTemporaryBeside(const fs::path& file)
{
    const std::string prefix = "." + file.filename().string() + ".tmp-";
    std::uintmax_t largest = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
        largest = std::max(largest, entry.file_size(error));
    }
    return largest;
}

/// An edit stored into the journal, the journal's fold begun, and the close
/// once the fold's new file is nearly whole: in its last pieces and the
/// flush of the whole to disk, which no flag of the fold reaches.
bool closeInTheFoldsLastWrite(RealWindowHarness& window)
{
    if (!startFoldBeforeTheClose(window, 0ms)) return false;
    const fs::path file = window.store().drafts()->files().draftStorageCoordinator().draftsFilePath;
    std::error_code error;
    const std::uintmax_t whole = fs::file_size(file, error);
    return window.waitUntil([&] { return largestTemporaryBeside(file) >= whole / 100 * 98; }, 180s);
}

/// Fifty drafts deleted one at a time, as fast as a seller's clicks come,
/// and the close at once, their writes and their leaving the list still
/// under way.
bool burstOfDeletionsBeforeTheClose(RealWindowHarness& window)
{
    DraftStore& drafts = *window.store().drafts();
    if (drafts.savedDrafts().size() < 100) return false;
    std::vector<Uuid> ids;
    for (std::size_t index = 0; index < 50; ++index) ids.push_back(drafts.savedDrafts()[index * 2 + 1].id);
    for (const Uuid& id : ids) drafts.deleteSavedDrafts({id});
    return true;
}

/// The child: a launch over the scale's folder, come to rest, then the
/// seller's close of the main window and the process's end, never returning.
void ScaleEndOfProcessChild(benchmark::State& state)
{
    const char* pending = std::getenv(endChildPendingVariable);
    const char* road = std::getenv(endChildRoadVariable);
    if (!pending || !road) {
        state.SkipWithError("runs only as the child of Scale/EndOfProcess");
        return;
    }
    for (auto _ : state) {
        auto* window = new RealWindowHarness(RealWindowHarness::Options{.appDirectory = scaleAppDirectory(), .now = [] {
                                                                            return bench::largeWorkspaceBenchmarkBase +
                                                                                   std::chrono::hours(24 * 30);
                                                                        }});
        if (!window->waitForFirstFrame()) {
            state.SkipWithError("the main window never drew");
            return;
        }
        AppStore& store = window->store();
        const bool hasReports = scaleDrafts() > 0;
        window->waitUntil([&] { return !hasReports || store.runs()->runUsageReportCount() > 0; }, 120s);
        window->waitForIdle(1000ms, 30s);
        if (std::string(pending) == "journal" && !store.drafts()->savedDrafts().empty()) {
            const SavedListingDraft& first = store.drafts()->savedDrafts().front();
            ListingEditorSnapshot edited = first.editorSnapshot;
            edited.title += " (quit)";
            bool stored = false;
            store.drafts()->updateSavedDraft(
                {.draftID = first.id, .snapshot = edited, .savedAt = store.now()},
                [&stored](const SavedDraftUpdateResult& answer) { stored = answer.isStored(); });
            window->waitUntil([&] { return stored && !store.drafts()->files().hasPendingSavedDraftWrites(); }, 60s);
        }
        if (const char* sweep = std::getenv(endChildSweepVariable);
            sweep && !sweepBeforeTheClose(*window, std::atoi(sweep))) {
            state.SkipWithError("a screen or the search never showed");
            return;
        }
        if (const char* fold = std::getenv(endChildFoldVariable);
            fold && !startFoldBeforeTheClose(*window, std::chrono::milliseconds(std::atoi(fold)))) {
            state.SkipWithError("the journal's fold never started");
            return;
        }
        if (std::string(road) == "application") {
            window->closeAndEndAsTheApplicationDoes([] { tellEndParent("closing"); },
                                                    [] { tellEndParent("store-closed"); });
        }
        QGuiApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, &window->window(), [window] {
            tellEndParent("closing");
            window->window().close();
        });
        QCoreApplication::exec();
        delete window;
        tellEndParent("store-closed");
        RealWindowHarness::shutDownApplication();
        std::exit(0);
    }
}
BENCHMARK(ScaleEndOfProcessChild)
    ->Name("Scale/EndOfProcessChild")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

/// One quit read from outside: from the close to the store's last write, and
/// to the process's end (its reaping); none when the child did not get there.
struct EndReading {
    double toStoreClosedMs = 0;
    double toEndMs = 0;
};

std::optional<EndReading> endOfProcessReading(const std::string& pending, const std::string& road)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(endChildPendingVariable), QString::fromStdString(pending));
    environment.insert(QString::fromLatin1(endChildRoadVariable), QString::fromStdString(road));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--benchmark_filter=^Scale/EndOfProcessChild/")});
    if (!child.waitForFinished(900'000)) {
        child.kill();
        child.waitForFinished();
        return std::nullopt;
    }
    const double endedAt = clockMilliseconds(CLOCK_MONOTONIC);
    const std::string output = child.readAllStandardOutput().toStdString();
    const auto told = [&output](const std::string& what) -> std::optional<double> {
        const std::string line = std::string(endChildLine) + what + " ";
        const std::size_t at = output.find(line);
        if (at == std::string::npos) return std::nullopt;
        return std::atof(output.c_str() + at + line.size());
    };
    const std::optional<double> closing = told("closing");
    const std::optional<double> storeClosed = told("store-closed");
    if (!closing || !storeClosed || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        return std::nullopt;
    return EndReading{.toStoreClosedMs = *storeClosed - *closing, .toEndMs = endedAt - *closing};
}

/// The seller's close of the main window to the process's end, read from
/// outside over fresh launches of this program at the scale's folder
/// (QUENDRAL_END_READINGS each, 20 unless given), with nothing pending and
/// with an edit just stored into the journal: at most 1 s, worst of them.
/// QUENDRAL_END_BEFORE=1 reads the end main took before beside it, in turn.
void ScaleEndOfProcess(benchmark::State& state)
{
    const char* asked = std::getenv("QUENDRAL_END_READINGS");
    const int readings = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 20;
    const bool before = std::getenv("QUENDRAL_END_BEFORE") != nullptr;
    scaleAppDirectory();
    GoalChecks goals(state, "Scale/EndOfProcess");
    std::string missing;
    for (auto _ : state) {
        for (const std::string pending : {"none", "journal"}) {
            std::map<std::string, std::vector<double>> toEnd;
            std::map<std::string, std::vector<double>> toStoreClosed;
            for (int reading = 0; reading < readings; ++reading) {
                for (const std::string road : {"application", "teardown"}) {
                    if (road == "teardown" && !before) continue;
                    const std::optional<EndReading> read = endOfProcessReading(pending, road);
                    if (!read) {
                        missing += " " + pending + "/" + road;
                        continue;
                    }
                    toEnd[road].push_back(read->toEndMs);
                    toStoreClosed[road].push_back(read->toStoreClosedMs);
                }
            }
            for (const auto& [road, values] : toEnd) {
                const std::string name = pending + (road == "application" ? "" : "_before");
                state.counters[name + "_end_max_ms"] = bench::largest(values);
                state.counters[name + "_end_median_ms"] = bench::median(values);
                state.counters[name + "_store_closed_max_ms"] = bench::largest(toStoreClosed[road]);
                state.counters[name + "_store_closed_median_ms"] = bench::median(toStoreClosed[road]);
                if (road == "application") goals.check(pending + "_end_max_ms", bench::largest(values), 1000);
            }
        }
    }
    goals.label(missing.empty() ? "" : "no reading:" + missing);
}
BENCHMARK(ScaleEndOfProcess)->Name("Scale/EndOfProcess")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// --- The quit after every screen's first show and a search ----------------------------------------------------

/// An end read under the watch: the reading, what the process had used by
/// its close and in its end (processor time of every thread, from /proc, to
/// the last look before it went), and whether the watch fired.
struct WatchedEndReading {
    EndReading end;
    double userMsAtClose = 0;
    double processorMsInEnd = 0;
    /// Page faults in the end that read from the disk: what memory pressure had the kernel let go of.
    long majorFaultsInEnd = 0;
    bool watched = false;
    /// How long the watch held the process stopped, taken out of the end.
    double heldMs = 0;
};

/// How long an end may take before the watch writes every thread's stack
/// (QUENDRAL_END_WATCH_AFTER_MS, the goal's second unless given).
double endWatchAfterMs()
{
    const char* given = std::getenv("QUENDRAL_END_WATCH_AFTER_MS");
    return given && std::atof(given) > 0 ? std::atof(given) : 1000;
}

/// One child of Scale/EndAfterShows: launched, swept (every screen, a search),
/// closed; read from outside, looked at every 20 ms from its close on, and
/// when it is still there a second after its close, every thread's stack
/// written to "<folder>/watch-<reading>.txt".
std::optional<WatchedEndReading> watchedEndReading(int reading, const fs::path& folder,
                                                   const std::map<std::string, std::string>& before)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(endChildPendingVariable), QStringLiteral("none"));
    environment.insert(QString::fromLatin1(endChildRoadVariable), QStringLiteral("application"));
    for (const auto& [name, value] : before)
        environment.insert(QString::fromStdString(name), QString::fromStdString(value));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--benchmark_filter=^Scale/EndOfProcessChild/")});
    if (!child.waitForStarted(60'000)) return std::nullopt;
    const auto pid = static_cast<pid_t>(child.processId());
    const double startedAt = clockMilliseconds(CLOCK_MONOTONIC);
    const std::string closingLine = std::string(endChildLine) + "closing ";
    std::string output;
    std::optional<double> closedAt;
    std::vector<bench::ThreadSample> atClose;
    WatchedEndReading read;
    double processorMsAtClose = 0;
    long majorFaultsAtClose = 0;
    while (!child.waitForFinished(20)) {
        if (child.state() == QProcess::NotRunning) break;
        output += child.readAllStandardOutput().toStdString();
        const double now = clockMilliseconds(CLOCK_MONOTONIC);
        if (now - startedAt > 900'000) {
            child.kill();
            child.waitForFinished();
            return std::nullopt;
        }
        if (!closedAt) {
            const std::size_t at = output.find(closingLine);
            if (at == std::string::npos || output.find('\n', at) == std::string::npos) continue;
            closedAt = std::atof(output.c_str() + at + closingLine.size());
            atClose = bench::sampleThreads(pid);
            if (const std::optional<bench::ProcessTimes> times = bench::sampleProcessTimes(pid)) {
                read.userMsAtClose = times->userMs;
                processorMsAtClose = times->userMs + times->systemMs;
                majorFaultsAtClose = times->majorFaults;
            }
            continue;
        }
        if (const std::optional<bench::ProcessTimes> times = bench::sampleProcessTimes(pid)) {
            read.processorMsInEnd = times->userMs + times->systemMs - processorMsAtClose;
            read.majorFaultsInEnd = times->majorFaults - majorFaultsAtClose;
        }
        if (!read.watched && now - *closedAt > endWatchAfterMs() && !bench::processHasEnded(pid)) {
            read.watched = true;
            char heading[160];
            std::snprintf(heading, sizeof heading, "Reading %d: the end still ran %.0f ms after the close", reading,
                          now - *closedAt);
            read.heldMs = bench::writeEndWatch(folder / ("watch-" + std::to_string(reading) + ".txt"), pid, atClose,
                                               heading)
                              .heldMs;
        }
    }
    const double endedAt = clockMilliseconds(CLOCK_MONOTONIC);
    output += child.readAllStandardOutput().toStdString();
    const std::string storeClosedLine = std::string(endChildLine) + "store-closed ";
    const std::size_t storeClosed = output.find(storeClosedLine);
    if (!closedAt || storeClosed == std::string::npos || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return std::nullopt;
    // A store closed after the watch was held as long too; one closed before it was not (never less than the watch).
    const double toStoreClosedMs = std::atof(output.c_str() + storeClosed + storeClosedLine.size()) - *closedAt;
    read.end = EndReading{.toStoreClosedMs = toStoreClosedMs > endWatchAfterMs() + read.heldMs
                                                 ? toStoreClosedMs - read.heldMs
                                                 : toStoreClosedMs,
                          .toEndMs = endedAt - *closedAt - read.heldMs};
    return read;
}

/// The machine's load over the last minute, as uptime tells it.
double loadOverTheLastMinute()
{
    std::ifstream loadavg("/proc/loadavg");
    double load = 0;
    loadavg >> load;
    return load;
}

/// The readings of Scale/EndAfterShows or Scale/EndDuringFold: each child
/// given what `before` makes of its number, watched, its figures written
/// into `folderName` (under QUENDRAL_END_WATCH_FOLDER when given).
void readWatchedEnds(benchmark::State& state, const std::string& caseName, const std::string& folderName,
                     const std::function<std::map<std::string, std::string>(int)>& before)
{
    const char* asked = std::getenv("QUENDRAL_END_READINGS");
    const int readings = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 50;
    const char* given = std::getenv("QUENDRAL_END_WATCH_FOLDER");
    const fs::path folder = (given && *given ? fs::path(given) : fs::current_path()) / folderName;
    fs::create_directories(folder);
    scaleAppDirectory();
    GoalChecks goals(state, caseName);
    std::vector<double> toEnd;
    std::vector<double> toStoreClosed;
    std::vector<double> processorInEnd;
    std::vector<double> majorFaultsInEnd;
    std::vector<double> loads;
    int missing = 0;
    int watched = 0;
    int worstReading = -1;
    std::ofstream figures(folder / "readings.csv");
    figures << "reading,end_ms,store_closed_ms,user_ms_at_close,processor_ms_in_end,major_faults_in_end,load,"
               "watched,held_ms\n";
    for (auto _ : state) {
        for (int reading = 0; reading < readings; ++reading) {
            const double load = loadOverTheLastMinute();
            loads.push_back(load);
            const std::optional<WatchedEndReading> read = watchedEndReading(reading, folder, before(reading));
            if (!read) {
                ++missing;
                continue;
            }
            if (toEnd.empty() || read->end.toEndMs > bench::largest(toEnd)) worstReading = reading;
            toEnd.push_back(read->end.toEndMs);
            toStoreClosed.push_back(read->end.toStoreClosedMs);
            processorInEnd.push_back(read->processorMsInEnd);
            majorFaultsInEnd.push_back(static_cast<double>(read->majorFaultsInEnd));
            watched += read->watched ? 1 : 0;
            figures << reading << ',' << read->end.toEndMs << ',' << read->end.toStoreClosedMs << ','
                    << read->userMsAtClose << ',' << read->processorMsInEnd << ',' << read->majorFaultsInEnd << ','
                    << load << ',' << (read->watched ? 1 : 0) << ',' << read->heldMs << std::endl;
        }
    }
    state.counters["readings"] = static_cast<double>(toEnd.size());
    state.counters["end_max_ms"] = bench::largest(toEnd);
    state.counters["end_median_ms"] = bench::median(toEnd);
    state.counters["store_closed_max_ms"] = bench::largest(toStoreClosed);
    state.counters["store_closed_median_ms"] = bench::median(toStoreClosed);
    state.counters["processor_in_end_max_ms"] = bench::largest(processorInEnd);
    state.counters["major_faults_in_end_max"] = bench::largest(majorFaultsInEnd);
    state.counters["watched"] = watched;
    state.counters["load_min"] = loads.empty() ? 0 : *std::min_element(loads.begin(), loads.end());
    state.counters["load_max"] = bench::largest(loads);
    goals.check("end_max_ms", bench::largest(toEnd), 1000);
    std::string label = "worst: reading " + std::to_string(worstReading) + "; figures and watches in " +
                        folder.string();
    if (missing > 0) label += "; no reading from " + std::to_string(missing) + " launches";
    goals.label(label);
}

/// The seller's close of the main window to the process's end, read from
/// outside over fresh launches at the scale's folder, each after every main
/// screen's first show and a search (sweepBeforeTheClose), with nothing
/// pending: QUENDRAL_END_READINGS launches (50 unless given), at most 1 s
/// in the worst. A watch looks at each end: one that still runs a second
/// after its close has every thread's stack written beside the figures, in
/// "end-after-shows" under QUENDRAL_END_WATCH_FOLDER (the working folder
/// unless given), which also gets each reading's figures ("readings.csv": the end,
/// the store's close, the processor time used by the close and in the end,
/// the machine's load).
void ScaleEndAfterShows(benchmark::State& state)
{
    readWatchedEnds(state, "Scale/EndAfterShows", "end-after-shows", [](int reading) {
        return std::map<std::string, std::string>{{endChildSweepVariable, std::to_string(reading)}};
    });
}
BENCHMARK(ScaleEndAfterShows)->Name("Scale/EndAfterShows")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

/// The close while the journal's fold into the whole file goes on: an edit
/// stored into the journal, the fold begun, and the close 0 to 3.6 s into it
/// (QUENDRAL_END_FOLD_STEP_MS further each reading, 400 unless given, in ten
/// steps), nothing else pending; read and watched as Scale/EndAfterShows
/// reads its ends, at most 1 s in the worst.
void ScaleEndDuringFold(benchmark::State& state)
{
    const char* given = std::getenv("QUENDRAL_END_FOLD_STEP_MS");
    const int step = given && std::atoi(given) > 0 ? std::atoi(given) : 400;
    readWatchedEnds(state, "Scale/EndDuringFold", "end-during-fold", [step](int reading) {
        return std::map<std::string, std::string>{{endChildFoldVariable, std::to_string(step * (reading % 10))}};
    });
}
BENCHMARK(ScaleEndDuringFold)->Name("Scale/EndDuringFold")->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
