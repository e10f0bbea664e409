// One listing written into the cached active listings right after the store
// changed it on eBay, as a publish or a revision does: 2,000 listings already
// cached, one of them replaced by id. What is measured is the store's whole
// step on the UI thread: the delta merge (with its sort), the atomic write of
// "ebay-seller-listings.json" and the published listings with their model.
//
// Target (optimised build): at most 50 ms a write (wall time).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"

namespace {

using namespace quendral;
namespace fs = std::filesystem;

constexpr int cachedSummaryBenchmarkListings = 2000;
const Date cachedSummaryBenchmarkNow = date::fromUnixSeconds(1'800'000'000);

EbaySellerActiveListing cachedSummaryBenchmarkListing(int i)
{
    EbaySellerActiveListing listing;
    listing.listingID = std::to_string(120000 + i);
    listing.title = "Vintage brass desk lamp & shade No. " + std::to_string(i);
    listing.sku = "QM-" + std::to_string(i);
    listing.listingStatus = "Active";
    listing.currentPrice = "24.99";
    listing.currency = "USD";
    listing.quantityAvailable = 2;
    listing.quantitySold = 1;
    listing.startTime = cachedSummaryBenchmarkNow - std::chrono::hours(24 * 10);
    listing.endTime = cachedSummaryBenchmarkNow + std::chrono::hours(24 * 20) + std::chrono::minutes(i % 50);
    listing.viewItemURL = Url::parse("https://www.ebay.com/itm/" + listing.listingID);
    listing.imageURL = Url::parse("https://i.ebayimg.com/images/g/" + listing.listingID + "/s-l140.jpg");
    listing.lastSeenAt = cachedSummaryBenchmarkNow - std::chrono::hours(1);
    return listing;
}

struct CachedSummaryBenchmarkWorld {
    fs::path folder = fs::temp_directory_path() / ("quendral-cached-summary-bench-" + std::to_string(::getpid()));
    std::shared_ptr<SecureValueStore> secureStore = std::make_shared<SingleRecordSecureValueStore>(
        std::make_shared<VolatileSecureValueStore>(), "benchmark");
    std::unique_ptr<AppStore> store;

    CachedSummaryBenchmarkWorld()
    {
        fs::remove_all(folder);
        store = std::make_unique<AppStore>(
            AppStore::Environment{.appFolder = folder,
                                  .legacyAppFolder = std::nullopt,
                                  .secureStore = secureStore,
                                  .now = [] { return cachedSummaryBenchmarkNow; },
                                  .addresses = AppServiceAddresses::allAt(*Url::parse("http://127.0.0.1:9"))});
        EbaySellerListingsSnapshot cached;
        cached.environment = EbayEnvironment::production;
        cached.syncedAt = cachedSummaryBenchmarkNow - std::chrono::hours(1);
        cached.lastActiveFullRefreshAt = cached.syncedAt;
        cached.activeListingsStatusMessage = "Listings sync complete. 2000 active records are cached.";
        for (int i = 0; i < cachedSummaryBenchmarkListings; ++i)
            cached.activeListings.push_back(cachedSummaryBenchmarkListing(i));
        store->ebaySnapshotStore().saveSellerListings(cached, EbayEnvironment::production);
        store->sellerListings()->setEbaySellerListingsByEnvironment({{EbayEnvironment::production, cached}});
    }
    ~CachedSummaryBenchmarkWorld()
    {
        store.reset();
        fs::remove_all(folder);
    }
};

void PersistCachedListingSummary(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "cached-summary-benchmark";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    CachedSummaryBenchmarkWorld world;
    int round = 0;
    for (auto _ : state) {
        // A different listing each time, with a new price, so every write changes the file.
        EbaySellerActiveListing listing = cachedSummaryBenchmarkListing((round * 37) % cachedSummaryBenchmarkListings);
        listing.currentPrice = std::to_string(10 + round % 90) + ".00";
        listing.lastSeenAt = cachedSummaryBenchmarkNow + std::chrono::seconds(round);
        ++round;
        world.store->sellerListings()->persistCachedEbaySellerActiveListingSummary(listing,
                                                                                   EbayEnvironment::production);
    }
    state.counters["listings"] = static_cast<double>(world.store->sellerListings()
                                                         ->ebaySellerListingsByEnvironment()
                                                         .at(EbayEnvironment::production)
                                                         .activeListings.size());
}
BENCHMARK(PersistCachedListingSummary)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace
