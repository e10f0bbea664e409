// The live listings workspace's UI-thread work with 2,000 cached listings
// (and 20,000 under stress), the listing being edited among them and a row
// selected: one search keystroke, one sort header click, and a new snapshot.
// A keystroke or click filters and sorts once (the prepared index of the
// snapshot), resets the rows shown and runs the selection and editor
// reconciliations over that one filtered list.
//
// Targets (optimised build): Keystroke and SortClick at most 16 ms at 2,000.
// NewSnapshot (every row's texts formatted) is for reference: it happens once
// per sync. Thumbnails are never decoded here: the table's thumbnails decode
// on the thumbnail cache's workers.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuendralFoundation/Locale.h"
#include "QuendralMornex/MainViewState/MainViewState.h"
#include "QuendralMornex/SellerListings/SellerActiveListingEditorHost.h"
#include "QuendralMornex/SellerListings/SellerListingsWorkspace.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/AppStore.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

const Date listingsWorkspaceBenchmarkNow = date::fromUnixSeconds(1'800'000'000);

struct QuietEditor : SellerActiveListingEditorHost {
    void discardSellerActiveListingEditSession() override {}
    std::optional<ViewTaskHandle> loadSellerActiveListingEditSession(
        const SellerActiveListingEditorCoordinator::LoadRequest&) override
    {
        return std::nullopt;
    }
};

EbaySellerListingsSnapshot listingsWorkspaceBenchmarkSnapshot(int count, int variant)
{
    static const char* brands[] = {"Brass", "Walnut", "Pyrex", "Sony", "Fender", "Levi's", "Zippo", "Lego"};
    static const char* things[] = {"desk lamp", "stool", "mixing bowl", "Walkman",
                                   "pickguard", "jeans", "lighter",     "set"};
    EbaySellerListingsSnapshot snapshot;
    snapshot.environment = EbayEnvironment::production;
    snapshot.syncedAt = listingsWorkspaceBenchmarkNow;
    for (int i = 0; i < count; ++i) {
        EbaySellerActiveListing listing;
        listing.listingID = std::to_string(110'000'000'000LL + i * 7919LL);
        listing.title = std::string(brands[i % 8]) + " " + things[(i / 8) % 8] + " no. " + std::to_string(i + variant);
        listing.sku = i % 5 == 0 ? "" : "QM-" + std::to_string(i);
        listing.currentPrice = std::to_string(5 + i % 400) + "." + std::to_string(10 + i % 90);
        listing.currency = "USD";
        listing.quantityAvailable = i % 7;
        listing.quantitySold = i % 3;
        listing.startTime = listingsWorkspaceBenchmarkNow - std::chrono::hours(i % 9000);
        listing.endTime = listingsWorkspaceBenchmarkNow + std::chrono::hours(i % 700);
        snapshot.activeListings.push_back(std::move(listing));
    }
    return snapshot;
}

struct ListingsWorkspaceBenchmarkWorld {
    fs::path folder = fs::temp_directory_path() / ("quendral-listings-workspace-bench-" + std::to_string(::getpid()));
    std::unique_ptr<AppStore> store;
    MainViewState state;
    QuietEditor editor;
    std::unique_ptr<SellerListingsWorkspace> workspace;

    explicit ListingsWorkspaceBenchmarkWorld(int count)
    {
        static int argc = 1;
        static char name[] = "listings-workspace-benchmark";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
        locale::setCurrentLocale("en_US");
        fs::remove_all(folder);
        store = std::make_unique<AppStore>(
            AppStore::Environment{.appFolder = folder,
                                  .legacyAppFolder = std::nullopt,
                                  .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                                      std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                                  .now = [] { return listingsWorkspaceBenchmarkNow; },
                                  .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9")),
                                  .sleep = [](std::chrono::duration<double>, const CancellationToken&) {}});
        workspace = std::make_unique<SellerListingsWorkspace>(state, *store, editor);
        const EbaySellerListingsSnapshot snapshot = listingsWorkspaceBenchmarkSnapshot(count, 0);
        store->sellerListings()->setEbaySellerListingsByEnvironment({{EbayEnvironment::production, snapshot}});
        const std::string edited = snapshot.activeListings[static_cast<std::size_t>(count / 2)].listingID;
        state.updateOperationsState([&edited](DraftOperationsViewState& s) {
            s.sellerActiveListingEditSheetContext = SellerActiveListingEditSheetContext{edited};
            s.selectedSellerActiveListingID = edited;
        });
    }
    ~ListingsWorkspaceBenchmarkWorld()
    {
        workspace.reset();
        store.reset();
        fs::remove_all(folder);
    }
};

void BM_SellerListingsWorkspaceKeystroke(benchmark::State& state)
{
    ListingsWorkspaceBenchmarkWorld world(static_cast<int>(state.range(0)));
    const QString queries[] = {QStringLiteral("brass lamp"), QStringLiteral("brass lamp 1")};
    int turn = 0;
    for (auto _ : state) {
        world.workspace->setSearchText(queries[turn++ % 2]);
        benchmark::DoNotOptimize(world.workspace->resultsBadgeText());
    }
    state.counters["rows"] = static_cast<double>(world.workspace->rows()->rowCount());
}
BENCHMARK(BM_SellerListingsWorkspaceKeystroke)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SellerListingsWorkspaceSortClick(benchmark::State& state)
{
    ListingsWorkspaceBenchmarkWorld world(static_cast<int>(state.range(0)));
    const int fields[] = {static_cast<int>(SellerActiveListingsSortField::currentPrice),
                          static_cast<int>(SellerActiveListingsSortField::item)};
    int turn = 0;
    for (auto _ : state) {
        world.workspace->toggleSort(fields[(turn++ / 2) % 2]);
        benchmark::DoNotOptimize(world.workspace->tableHeaders());
    }
    state.counters["rows"] = static_cast<double>(world.workspace->rows()->rowCount());
}
BENCHMARK(BM_SellerListingsWorkspaceSortClick)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_SellerListingsWorkspaceNewSnapshot(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    ListingsWorkspaceBenchmarkWorld world(count);
    const EbaySellerListingsSnapshot snapshots[] = {listingsWorkspaceBenchmarkSnapshot(count, 1),
                                                    listingsWorkspaceBenchmarkSnapshot(count, 2)};
    int turn = 0;
    for (auto _ : state)
        world.store->sellerListings()->setEbaySellerListingsByEnvironment(
            {{EbayEnvironment::production, snapshots[turn++ % 2]}});
}
BENCHMARK(BM_SellerListingsWorkspaceNewSnapshot)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
