// The seller listings table with 20,000 live listings: one keystroke filters
// with a two-word query and sorts by title. The prepared index is built once
// per synced snapshot; the unprepared call builds it every time.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "QuendralFoundation/Locale.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"

namespace quendral {
namespace {

// Compares filtering a large listings table through an index built beforehand with filtering the
// plain list, and times building that index by itself. All three benchmarks generate the same
// listings, and both filtering ones share one query and this fixed moment. Listing times are
// offsets from it, so results don't shift with the day of the run.
const Date benchmarkNow = *date::parseIso8601("2026-12-17T12:00:00Z");

std::vector<EbaySellerActiveListing> twentyThousandListings()
{
    static const char* brands[] = {"Nike", "Adidas", "Lego", "Pyrex", "Sony", "Fender", "Levi's", "Zippo"};
    static const char* things[] = {"Air Max 90 Sneakers",    "Set 10221 Sealed", "Bowl 1.5 qt",          "Walkman WM-2",
                                   "Stratocaster Pickguard", "501 Jeans 32x30",  "Lighter 1941 Replica", "Hoodie XL"};
    std::vector<EbaySellerActiveListing> listings;
    listings.reserve(20'000);
    for (int index = 0; index < 20'000; ++index) {
        EbaySellerActiveListing listing;
        listing.listingID = std::to_string(110'000'000'000LL + index * 7919LL);
        // Brand and thing pair up in 64 ways: index 9 gives "Adidas Set 10221 Sealed #9". Nike
        // meets Air Max at every 64th index, so 313 titles hold both words of the query.
        listing.title = std::string(brands[index % 8]) + " " + things[(index / 8) % 8] + " #" + std::to_string(index);
        listing.sku = index % 5 == 0 ? "" : "SKU-" + std::to_string(index);
        listing.currentPrice = std::to_string(5 + index % 400) + "." + std::to_string(index % 100);
        listing.currency = "USD";
        listing.quantityAvailable = index % 7;
        listing.startTime = benchmarkNow - std::chrono::hours(index % 9000);
        // Ends lie 0 to 699 hours ahead; index 700 ends exactly at the fixed moment.
        listing.endTime = benchmarkNow + std::chrono::hours(index % 700);
        listings.push_back(std::move(listing));
    }
    return listings;
}

const SellerActiveListingsPaneState twoWordQuery{.searchText = "nike air",
                                                 .sortField = SellerActiveListingsSortField::item};

void BM_SellerListingsPanePrepareSnapshot(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    const auto listings = twentyThousandListings();
    // The index is a temporary, so its destruction is timed along with its building.
    for (auto _ : state) benchmark::DoNotOptimize(SellerActiveListingsPaneIndex(listings));
}
BENCHMARK(BM_SellerListingsPanePrepareSnapshot)->Unit(benchmark::kMillisecond);

void BM_SellerListingsPaneKeystroke(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    // The generated list is gone after this line; the loop relies on what the index holds.
    const SellerActiveListingsPaneIndex index(twentyThousandListings());
    for (auto _ : state) benchmark::DoNotOptimize(twoWordQuery.filteredListings(index, benchmarkNow));
}
BENCHMARK(BM_SellerListingsPaneKeystroke)->Unit(benchmark::kMillisecond);

void BM_SellerListingsPaneKeystrokeUnprepared(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    const auto listings = twentyThousandListings();
    // Same query and moment as the prepared case, so only the argument differs.
    for (auto _ : state) benchmark::DoNotOptimize(twoWordQuery.filteredListings(listings, benchmarkNow));
}
BENCHMARK(BM_SellerListingsPaneKeystrokeUnprepared)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quendral
