// One keystroke in the Active Listing Editor: a live listing in a category of
// 120 item specifics, an account with 300 store categories, and 2,000 saved
// drafts in the workspace. Each iteration is the UI thread's whole work for
// one keystroke in the title: the write into the session's working copy (with
// the main view's change watchers run) and the editor's header worked out
// again, whose readiness is this listing's alone.
//
// Target: at most 16 ms per iteration.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchmarkAppStore.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/SellerListings/ActiveListingEditor.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "SavedDraftBenchmarkData.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

// Times title edits against one open live listing. A single workspace, built on first use and kept
// for the process, holds a store filled with drafts and account data, and a view whose state
// carries the edit session. The benchmark takes the editor and the working copies from that view,
// changes its own snapshot each round and writes it under the session's draft id beside the
// untouched original. The session must be in the view state before the loop starts; pending
// changes are checked once after it.
constexpr int liveEditorAspectCount = 120;
constexpr int liveEditorStoreCategoryCount = 300;
constexpr int liveEditorSavedDraftCount = 2000;

std::string liveEditorFieldName(int index) { return "Aspect " + std::to_string(index); }

SellerActiveListingEditSession liveEditorSession()
{
    SellerActiveListingEditSession session;
    session.draftID = Uuid::random();
    session.listing.listingID = "110554459381";
    session.listing.title = "Zenith Trans-Oceanic H500 Tube Radio";
    ListingEditorSnapshot& snapshot = session.detail.snapshot;
    snapshot.title = session.listing.title;
    snapshot.categoryID = "50596";
    snapshot.categoryPath = "Consumer Electronics > Vintage Electronics > Vintage Radios";
    snapshot.condition = "Used";
    snapshot.listPrice = "149.00";
    snapshot.description = std::string(2000, 'd');
    // Index 0 to 19 is required (20 names), 20 to 59 recommended (40) and 60 to 119 optional (60).
    // Index 20 fails the first test and passes the second, so it is recommended. The conditional
    // yields the list itself, not a copy, so push_back changes the snapshot.
    for (int index = 0; index < liveEditorAspectCount; ++index) {
        const std::string name = liveEditorFieldName(index);
        (index < 20   ? snapshot.requiredFieldNames
         : index < 60 ? snapshot.recommendedFieldNames
                      : snapshot.optionalFieldNames)
            .push_back(name);
        snapshot.fieldValuesByName[name] = "Value " + std::to_string(index);
    }
    session.detail.imageDirectoryURL = Url::fromFilePath(fs::temp_directory_path() / "no-live-edit-photos");
    return session;
}

/// The store with the drafts and account, and the main view with the session open; made once per process.
struct LiveEditorBenchmarkWorkspace {
    fs::path root = fs::temp_directory_path() / ("quendral-live-editor-benchmark-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    std::unique_ptr<ContentView> view;
    SellerActiveListingEditSession session = liveEditorSession();

    LiveEditorBenchmarkWorkspace()
    {
        // The clock stands still at 24 hours after the base time the drafts are stamped with. The
        // call also empties root, so it has to come before anything is stored there.
        store = bench::makeBenchmarkAppStore(root,
                                             [] { return bench::savedDraftBenchmarkBase + std::chrono::hours(24); });
        std::vector<SavedListingDraft> drafts;
        for (int index = 0; index < liveEditorSavedDraftCount; ++index) {
            drafts.emplace_back(Uuid::random(), Uuid::random(), "Draft Builder", bench::savedDraftBenchmarkBase,
                                std::nullopt, "Brass desk lamp", "24.99", bench::savedDraftBenchmarkSnapshot(index),
                                bench::savedDraftBenchmarkImages(), std::nullopt, std::vector<SavedDraftVersion>{},
                                RowRunResult{});
        }
        store->drafts()->setSavedDrafts(std::move(drafts));
        EbayAccountDataSnapshot account;
        account.environment = EbayEnvironment::production;
        account.sellerProfileOptedIn = true;
        for (int index = 0; index < liveEditorStoreCategoryCount; ++index) {
            account.storeCategories.push_back(
                {.categoryID = std::to_string(9000000 + index), .name = "Store Category " + std::to_string(index)});
        }
        store->ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
        view = std::make_unique<ContentView>(*store);
        // The state receives a copy of the session, so this object's own session stays as the
        // original that the benchmark hands over with each write.
        view->viewState().updateOperationsState([this](DraftOperationsViewState& state) {
            state.sellerActiveListingEditSheetContext = SellerActiveListingEditSheetContext{session.listing.listingID};
            state.sellerActiveListingEditSession = session;
        });
    }
    ~LiveEditorBenchmarkWorkspace()
    {
        // The view was built on a reference to the store, so it goes first; the folder is removed
        // once neither exists.
        view.reset();
        store.reset();
        fs::remove_all(root);
    }
};

LiveEditorBenchmarkWorkspace& liveEditorBenchmarkWorkspace()
{
    // The library may call the benchmark function several times while it settles the iteration
    // count; the static keeps those calls from building the 2,000 drafts again.
    static LiveEditorBenchmarkWorkspace workspace;
    return workspace;
}

void ActiveListingEditorTitleKeystroke(benchmark::State& state)
{
    LiveEditorBenchmarkWorkspace& workspace = liveEditorBenchmarkWorkspace();
    ActiveListingEditor& editor = *workspace.view->activeListingEditor();
    DraftWorkingCopies& copies = *workspace.view->draftWorkingCopies();
    if (!editor.hasSession()) {
        state.SkipWithError("the editor has no session");
        return;
    }
    const SellerActiveListingEditSession& session = workspace.session;
    ListingEditorSnapshot working = session.detail.snapshot;
    std::int64_t keystrokes = 0;
    for (auto _ : state) {
        working.title.push_back(static_cast<char>('a' + keystrokes++ % 26));
        // The title starts at 36 characters, so the 43rd keystroke makes it 79 and cuts it to 20,
        // "Zenith Trans-Oceanic"; after that the cut comes every 59 keystrokes. The original has a
        // space where the next letter then goes, so no round writes the original title back, and
        // the pending-changes check can follow any round.
        if (working.title.size() > 78) working.title.resize(20);
        copies.setSavedDraftWorkingSnapshot(session.draftID, working, session.detail.snapshot);
    }
    if (!editor.hasPendingChanges()) state.SkipWithError("the header did not follow the keystroke");
    state.counters["aspects"] = liveEditorAspectCount;
    state.counters["storeCategories"] = liveEditorStoreCategoryCount;
}
BENCHMARK(ActiveListingEditorTitleKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
