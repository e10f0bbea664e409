// Merging a refresh into the cached active listings of a large seller: a full
// refresh of every row, and a delta of a few changed rows over them.

#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace quendral;

std::vector<EbaySellerActiveListing> listings(int count, const char* priceSuffix)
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
        row.currentPrice = std::to_string(10 + i % 90) + priceSuffix;
        row.currency = "USD";
        row.quantityAvailable = 1;
        row.startTime = base;
        // Many rows share an end time, so the title comparison does real work.
        row.endTime = base + std::chrono::hours(24 * (i % 30));
        row.viewItemURL = Url::parse("https://www.ebay.com/itm/" + row.listingID);
        row.lastSeenAt = base;
        rows.push_back(std::move(row));
    }
    return rows;
}

EbaySellerListingsSnapshot previous(int count)
{
    return EbaySellerListingsMerger::merge(std::nullopt, EbayEnvironment::production,
                                           date::fromUnixSeconds(1'770'000'000), listings(count, ".00"),
                                           EbayActiveListingsRefreshMode::full, std::nullopt, "");
}

void BM_FullRefreshMerge(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto before = previous(count);
    const auto incoming = listings(count, ".50");
    for (auto _ : state) {
        benchmark::DoNotOptimize(EbaySellerListingsMerger::merge(
            before, EbayEnvironment::production, date::fromUnixSeconds(1'770'100'000), incoming,
            EbayActiveListingsRefreshMode::full, std::nullopt, "Full refresh."));
    }
}
BENCHMARK(BM_FullRefreshMerge)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_DeltaRefreshMerge(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto before = previous(count);
    auto incoming = listings(20, ".75");
    for (auto _ : state) {
        benchmark::DoNotOptimize(EbaySellerListingsMerger::merge(
            before, EbayEnvironment::production, date::fromUnixSeconds(1'770'100'000), incoming,
            EbayActiveListingsRefreshMode::delta, std::nullopt, "Delta refresh."));
    }
}
BENCHMARK(BM_DeltaRefreshMerge)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
