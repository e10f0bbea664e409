// The mass update sheet in a workspace of 5,000 saved drafts with 8 versions
// each, the main view over it, the seller's account with 60 business policies.
//
// - Open: 2,000 drafts marked, the sheet raised as the workspace's button does
//   (mode, selection, condition availability, option lists and rows). Target:
//   at most 200 ms.
// - Keystroke/n: one keystroke with the sheet open over the 2,000 drafts, the
//   UI thread's whole work for it (the form's write, the main view's change
//   watchers, the rows): 0 the price, 1 the custom label, 2 the search of the
//   shipping policy dropdown, 3 the package weight box. Target: at most 16 ms.
// - Apply: the price set on 500 of the 5,000 drafts, from "Continue and Apply"
//   until "saved-drafts.json" holds them. Targets: at most 3 s ("Time"), one
//   write of the file per update ("writes"), and no stretch of UI-thread work
//   over 50 ms ("longest_ui_stall_ms"; "longest_ui_cpu_ms" is the UI thread's
//   own CPU time in that measure, which a loaded machine does not inflate).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../BenchmarkThreadClock.h"
#include "BenchmarkAppStore.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Store/AppStore.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

// The three benchmarks share one workspace, built on first use and kept for the rest of the
// process, so the marked drafts and the sheet's state carry over from one to the next. Each one
// therefore checks that the drafts loaded, marks its own range and only then raises the sheet.
// Open and Keystroke leave it through cancel(), while Apply goes through save() and
// continueAndApply() and runs the event loop until the file is written. A result that does not
// match what was asked for is reported with SkipWithError.
constexpr std::size_t massUpdateMarkedForOpening = 2000;
constexpr std::size_t massUpdateMarkedForApplying = 500;

// The folder is declared first, so it exists before the store that opens its directory and is
// destroyed after the store and the view.
struct MassUpdateBenchmarkWorkspace {
    bench::SavedDraftBenchmarkFolder folder{"quendral-mass-update-benchmark"};
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ContentView> view;
    // Raised by the hook set in the constructor; Apply sets it back to zero before each timed
    // update.
    int draftFileWrites = 0;

    MassUpdateBenchmarkWorkspace()
    {
        // QCoreApplication keeps references to argc and argv, so they have to live as long as the
        // application does, hence static.
        static int argc = 1;
        static char name[] = "QuendralStoreBenchmarks";
        static char* argv[] = {name, nullptr};
        // This static finishes construction before the static workspace whose constructor contains
        // it, so at exit it is destroyed later, and the view and store still have an application
        // while they go.
        if (!QCoreApplication::instance()) static QCoreApplication application(argc, argv);
        // The clock returns the same moment on each call, a day after the drafts' base time, so
        // timestamps do not vary between runs. The service addresses all point at this machine.
        store = std::make_unique<AppStore>(
            AppStore::Environment{.appFolder = folder.appDirectory,
                                  .legacyAppFolder = std::nullopt,
                                  .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                                      std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                                  .now = [] { return bench::savedDraftBenchmarkBase + std::chrono::hours(24); },
                                  .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
        EbayAccountDataSnapshot account;
        account.environment = EbayEnvironment::production;
        account.sellerProfileOptedIn = true;
        // Each pass adds one policy of each kind, 60 per kind; index 7 gives the shipping policy
        // ID "627" named "Ground 7".
        for (int index = 0; index < 60; ++index) {
            const std::string number = std::to_string(index);
            account.policies.fulfillmentPolicies.push_back({.policyID = "62" + number, .name = "Ground " + number});
            account.policies.returnPolicies.push_back({.policyID = "63" + number, .name = "Returns " + number});
            account.policies.paymentPolicies.push_back({.policyID = "64" + number, .name = "Payment " + number});
        }
        store->ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
        // Only this file name counts, so writes of other files do not add to "writes". The hook
        // holds a bare pointer to this workspace, which therefore must not move.
        store->drafts()->files().setDraftFileBeforeWrite([this](const fs::path& file) {
            if (file.filename() == "saved-drafts.json") ++draftFileWrites;
        });
        view = std::make_unique<ContentView>(*store);
        view->workspaceChanges()->viewAppeared();
    }
    ~MassUpdateBenchmarkWorkspace()
    {
        // The view was built on a reference to the store, so it has to go first.
        view.reset();
        store.reset();
    }

    // Compares counts only, which is enough to tell a full load from an empty or partial one.
    bool isLoaded() const { return store->drafts()->savedDrafts().size() == folder.draftIDs.size(); }
    MassUpdateSheet& sheet() { return *view->massUpdateSheet(); }
    // Replaces the earlier selection rather than adding to it. The range must lie within the
    // folder's drafts, as nothing here checks it: mark(4500, 500) takes positions 4500 to 4999.
    void mark(std::size_t first, std::size_t count)
    {
        const std::set<Uuid> ids(folder.draftIDs.begin() + static_cast<std::ptrdiff_t>(first),
                                 folder.draftIDs.begin() + static_cast<std::ptrdiff_t>(first + count));
        view->viewState().updateDraftsState(
            [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing = ids; });
    }
    void open() { view->draftWorkflows()->presentDraftMassUpdateSheet(); }
    void waitForWrites()
    {
        // Sleeps until an event arrives instead of spinning, and asks again after each batch.
        // There is no time limit.
        while (store->drafts()->files().hasPendingSavedDraftWrites())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
};

MassUpdateBenchmarkWorkspace& massUpdateBenchmarkWorkspace()
{
    // Built on the first call, which each benchmark makes before its timed loop, so loading is not
    // measured.
    static MassUpdateBenchmarkWorkspace workspace;
    return workspace;
}

void Open(benchmark::State& state)
{
    MassUpdateBenchmarkWorkspace& workspace = massUpdateBenchmarkWorkspace();
    if (!workspace.isLoaded()) {
        state.SkipWithError("the drafts did not load");
        return;
    }
    workspace.mark(0, massUpdateMarkedForOpening);
    for (auto _ : state) {
        workspace.open();
        // The check and the cancel() stay off the clock; the cancel() closes the sheet so that the
        // next iteration raises it anew.
        state.PauseTiming();
        if (workspace.sheet().selectionCount() != static_cast<int>(massUpdateMarkedForOpening))
            state.SkipWithError("the sheet did not open over the selection");
        workspace.sheet().cancel();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(workspace.sheet().rows()->rows().size());
}
// Real time counts the wall clock rather than this thread's CPU time, so waiting is included.
BENCHMARK(Open)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void Keystroke(benchmark::State& state)
{
    MassUpdateBenchmarkWorkspace& workspace = massUpdateBenchmarkWorkspace();
    if (!workspace.isLoaded()) {
        state.SkipWithError("the drafts did not load");
        return;
    }
    workspace.mark(0, massUpdateMarkedForOpening);
    workspace.open();
    MassUpdateSheet& sheet = workspace.sheet();
    // All four fields are enabled whichever one is typed into, so the variants run over the same
    // set of enabled fields.
    for (const MassUpdateField field : {MassUpdateField::price, MassUpdateField::customLabel,
                                        MassUpdateField::shippingPolicy, MassUpdateField::packageWeight}) {
        sheet.setFieldEnabled(static_cast<int>(field), true);
    }
    const QString policyKey = QString::fromStdString(MassUpdateFieldList::dropdownKey("Shipping policy"));
    const int kind = static_cast<int>(state.range(0));
    QString typed;
    std::int64_t keystrokes = 0;
    for (auto _ : state) {
        // Runs 1 to 9 and starts over, never 0, so a number never begins with a zero; the letters
        // run from b to j.
        const int digit = static_cast<int>(keystrokes++ % 9) + 1;
        typed.append(kind == 1 || kind == 2 ? QChar('a' + digit) : QChar('0' + digit));
        // The text grows to six characters and the seventh cuts it back to one: "123456", then
        // "1", then "18". Its length changes on each pass, so no write repeats the value before
        // it.
        if (typed.size() > 6) typed.truncate(1);
        switch (kind) {
        case 0: sheet.writeText(static_cast<int>(MassUpdateField::price), typed); break;
        case 1: sheet.writeText(static_cast<int>(MassUpdateField::customLabel), typed); break;
        case 2: sheet.dropdowns()->setSearchText(policyKey, typed); break;
        default: sheet.writeNumber(MassUpdateRowsModel::Primary, typed); break;
        }
    }
    const SavedDraftMassUpdateForm& form = workspace.view->viewState().draftsState().savedDraftMassUpdateForm;
    // Reads the value back from where the typed kind is stored, before cancel() closes the sheet.
    // Only the last keystroke is compared.
    const std::string written = kind == 0   ? form.price.value
                                : kind == 1 ? form.customLabel.value
                                : kind == 2 ? sheet.dropdowns()->searchText(policyKey.toStdString(), "")
                                            : form.packageWeight.primary;
    if (written != typed.toStdString()) state.SkipWithError("the sheet did not take the keystroke");
    state.counters["rows"] = static_cast<double>(sheet.rows()->rows().size());
    sheet.cancel();
}
BENCHMARK(Keystroke)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Runs the event loop until `done`, ticking every millisecond; returns the
/// longest gap between ticks: the longest the UI thread was busy elsewhere.
template <class Work, class Done>
bench::UIThreadStall longestMassUpdateStall(Work work, Done done)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    double lastCPU = bench::threadCpuMilliseconds();
    bench::UIThreadStall longest;
    // Wall and CPU maxima are kept apart and may come from different gaps. Ticks at 3 ms and 12 ms
    // give a wall gap of 9 ms; an idle loop still shows about 1 ms, the timer's interval.
    const auto tick = [&] {
        const qint64 now = clock.elapsed();
        const double nowCPU = bench::threadCpuMilliseconds();
        longest.wallMs = std::max(longest.wallMs, static_cast<double>(now - last));
        longest.cpuMs = std::max(longest.cpuMs, nowCPU - lastCPU);
        last = now;
        lastCPU = nowCPU;
    };
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, tick);
    ticker.start();
    // The button's press arrives as an event like any other.
    QTimer::singleShot(0, work);
    // The press is only queued so far, so this pass lets it start before done() is first asked.
    // The loop gives up after 60 seconds and the longest gap is returned either way.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (!done() && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Counts the stretch since the last timer tick, which would otherwise be lost when the work
    // ends the loop.
    tick();
    return longest;
}

void Apply(benchmark::State& state)
{
    MassUpdateBenchmarkWorkspace& workspace = massUpdateBenchmarkWorkspace();
    if (!workspace.isLoaded()) {
        state.SkipWithError("the drafts did not load");
        return;
    }
    // The first write after loading encodes every draft once; it is not the update's.
    workspace.store->drafts()->files().saveSavedDraftsToDisk({});
    // Lets that write land before the first round, so it neither overlaps a timed update nor adds
    // to its count.
    workspace.waitForWrites();
    MassUpdateSheet& sheet = workspace.sheet();
    bench::UIThreadStall longestStall;
    int writes = 0;
    int round = 0;
    std::string status;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round takes the next 500 drafts: round 0 starts at 0, round 4 at 2000. The modulo
        // keeps the start at 4500 or below, inside the 5,000 drafts.
        workspace.mark(static_cast<std::size_t>(round % 10) * massUpdateMarkedForApplying, massUpdateMarkedForApplying);
        workspace.open();
        sheet.setFieldEnabled(static_cast<int>(MassUpdateField::price), true);
        // The price differs per round, 30.5 and then 31.5, and the increment comes after the range
        // above was chosen.
        sheet.writeText(static_cast<int>(MassUpdateField::price), QString::number(30 + round++) + ".5");
        sheet.save();
        // Reset after save() and just before timing, so only writes from the press onwards are
        // counted.
        workspace.draftFileWrites = 0;
        state.ResumeTiming();
        const bench::UIThreadStall stall = longestMassUpdateStall(
            [&] { sheet.continueAndApply(); },
            [&] {
                // Both conditions are needed: the sheet may be closed while the file is still
                // waiting to be written.
                return !workspace.view->viewState().draftsState().showingSavedDraftMassUpdateSheet &&
                       !workspace.store->drafts()->files().hasPendingSavedDraftWrites();
            });
        state.PauseTiming();
        longestStall.wallMs = std::max(longestStall.wallMs, stall.wallMs);
        longestStall.cpuMs = std::max(longestStall.cpuMs, stall.cpuMs);
        // Keeps the worst round, so one update with an extra write shows in the counter.
        writes = std::max(writes, workspace.draftFileWrites);
        status = workspace.view->viewState().draftsState().savedDraftMassUpdateStatusMessage.value_or("");
        state.ResumeTiming();
    }
    // Holds the last round's message. The 500 in the text must follow massUpdateMarkedForApplying
    // if that changes.
    if (status != "Updated and saved 500 draft(s).") state.SkipWithError(("the update said: " + status).c_str());
    state.counters["longest_ui_stall_ms"] = longestStall.wallMs;
    state.counters["longest_ui_cpu_ms"] = longestStall.cpuMs;
    state.counters["writes"] = writes;
}
BENCHMARK(Apply)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
