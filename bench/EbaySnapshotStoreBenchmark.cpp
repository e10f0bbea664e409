// A seller with 20,000 live listings: loading and saving the listings
// snapshot, updating one cached listing, and deduplicating and sorting the
// 100 pages a full refresh collects.

#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySyncCoordinator.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace quendral;

constexpr int liveListingCount = 20'000;

std::vector<EbaySellerActiveListing> snapshotListings(int count)
{
    const Date base = date::fromUnixSeconds(1'770'000'000);
    std::vector<EbaySellerActiveListing> rows;
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        EbaySellerActiveListing row;
        row.listingID = std::to_string(300'000'000'000LL + i);
        row.title = "Vintage Brass Desk Lamp No. " + std::to_string(count - i);
        row.sku = "SKU-" + std::to_string(i);
        row.listingStatus = "Active";
        row.currentPrice = std::to_string(10 + i % 90) + ".00";
        row.currency = "USD";
        row.quantityAvailable = 1;
        row.startTime = base;
        row.endTime = base + std::chrono::hours(24 * (i % 30));
        row.viewItemURL = Url::parse("https://www.ebay.com/itm/" + row.listingID);
        row.imageURL = Url::parse("https://i.ebayimg.com/images/g/" + row.listingID + "/s-l500.jpg");
        row.lastSeenAt = base;
        rows.push_back(std::move(row));
    }
    return rows;
}

struct BenchmarkStore {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("quendral-snapshot-bench-" + std::to_string(::getpid()));
    EbaySnapshotStore store{paths(), paths()};

    BenchmarkStore()
    {
        std::filesystem::create_directories(folder);
        auto snapshot = EbaySellerListingsSnapshot::empty(EbayEnvironment::production);
        snapshot.syncedAt = date::fromUnixSeconds(1'770'000'000);
        snapshot.activeListings = snapshotListings(liveListingCount);
        store.saveSellerListings(snapshot, EbayEnvironment::production);
    }
    ~BenchmarkStore() { std::filesystem::remove_all(folder); }

    EbaySnapshotStore::EnvironmentPaths paths() const
    {
        return {folder / "account.json", folder / "shipping.json", folder / "listings.json", folder / "images",
                folder / "edit-images"};
    }
};

void BM_LoadSellerListingsSnapshot(benchmark::State& state)
{
    BenchmarkStore bench;
    for (auto _ : state) benchmark::DoNotOptimize(bench.store.loadSellerListings(EbayEnvironment::production));
}
BENCHMARK(BM_LoadSellerListingsSnapshot)->Unit(benchmark::kMillisecond);

void BM_SaveSellerListingsSnapshot(benchmark::State& state)
{
    BenchmarkStore bench;
    const auto snapshot = *bench.store.loadSellerListings(EbayEnvironment::production);
    for (auto _ : state) bench.store.saveSellerListings(snapshot, EbayEnvironment::production);
}
BENCHMARK(BM_SaveSellerListingsSnapshot)->Unit(benchmark::kMillisecond);

void BM_UpdateOneCachedListing(benchmark::State& state)
{
    BenchmarkStore bench;
    int price = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.store.updateCachedSellerActiveListing(
            EbayEnvironment::production, "300000019999",
            [&price](EbaySellerActiveListing& listing) { listing.currentPrice = std::to_string(++price) + ".00"; }));
    }
}
BENCHMARK(BM_UpdateOneCachedListing)->Unit(benchmark::kMillisecond);

void BM_DeduplicateFullRefreshCollection(benchmark::State& state)
{
    // 100 pages of 200, with the last page repeating the first.
    auto collected = snapshotListings(liveListingCount);
    collected.insert(collected.end(), collected.begin(), collected.begin() + 200);
    for (auto _ : state) {
        benchmark::DoNotOptimize(EbaySyncCoordinator::deduplicatedActiveSellerListings(collected));
    }
}
BENCHMARK(BM_DeduplicateFullRefreshCollection)->Unit(benchmark::kMillisecond);

} // namespace
