// Choosing a category for one row over a local list of 20,000 leaves: scoring
// through the prepared index against the plain reading that recomputes every
// path's tokens, preparing the index once, and writing the whole category
// prompt with the shared index.
//
//   QuendralBenchmarks --benchmark_filter=CategoryCandidateScoring
// runs the indexed and the plain reading side by side.

#include "QuendralDomain/MarketData/EbayMarketAnalysisDomain.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace quendral;

// 20,000 distinct leaf paths of two to five levels, drawn from the words of
// eBay's category tree.
std::vector<EbayCategoryOption> benchmarkCategories(std::size_t count)
{
    const std::vector<std::string> tops = {"Antiques",
                                           "Art",
                                           "Baby",
                                           "Books & Magazines",
                                           "Business & Industrial",
                                           "Cameras & Photo",
                                           "Cell Phones & Accessories",
                                           "Clothing, Shoes & Accessories",
                                           "Coins & Paper Money",
                                           "Collectibles",
                                           "Computers/Tablets & Networking",
                                           "Consumer Electronics",
                                           "Crafts",
                                           "Dolls & Bears",
                                           "Movies & TV",
                                           "eBay Motors",
                                           "Entertainment Memorabilia",
                                           "Gift Cards & Coupons",
                                           "Health & Beauty",
                                           "Home & Garden",
                                           "Jewelry & Watches",
                                           "Music",
                                           "Musical Instruments & Gear",
                                           "Pet Supplies",
                                           "Pottery & Glass",
                                           "Sporting Goods",
                                           "Sports Mem, Cards & Fan Shop",
                                           "Stamps",
                                           "Toys & Hobbies",
                                           "Video Games & Consoles"};
    const std::vector<std::string> middles = {"Trading Cards",
                                              "Sports Trading Cards",
                                              "Board & Traditional Games",
                                              "Costumes, Reenactment, Theater",
                                              "Video Games",
                                              "Vintage",
                                              "Men",
                                              "Women",
                                              "Kids",
                                              "Parts & Accessories",
                                              "Tools",
                                              "Kitchen, Dining & Bar",
                                              "Action Figures",
                                              "Diecast & Toy Vehicles",
                                              "Fan Apparel & Souvenirs",
                                              "Holiday & Seasonal",
                                              "Lots",
                                              "Fiction & Literature",
                                              "Textbooks",
                                              "Magazines",
                                              "Wristwatches",
                                              "Fine Jewelry",
                                              "Cameras",
                                              "Audio",
                                              "Laptops & Netbooks",
                                              "Smartphones",
                                              "Outdoor Sports",
                                              "Team Sports",
                                              "Fitness",
                                              "Cycling"};
    const std::vector<std::string> leaves = {"Trading Card Singles",
                                             "Trading Card Sets",
                                             "Trading Card Boxes",
                                             "Masks",
                                             "Board Games",
                                             "Sneakers",
                                             "Boots",
                                             "Dresses",
                                             "Jackets & Coats",
                                             "T-Shirts",
                                             "Other",
                                             "Tarot Cards & Decks",
                                             "Lingerie",
                                             "Individual Cards",
                                             "Sealed Booster Packs",
                                             "Graded",
                                             "Ungraded",
                                             "Comics",
                                             "Manga",
                                             "Hardcover",
                                             "Paperback",
                                             "Cartridges",
                                             "Discs",
                                             "Consoles",
                                             "Controllers",
                                             "Cases & Covers",
                                             "Chargers",
                                             "Lenses",
                                             "Headphones",
                                             "Speakers",
                                             "Rings",
                                             "Necklaces",
                                             "Brakes",
                                             "Filters",
                                             "Gaskets",
                                             "Figurines",
                                             "Plush",
                                             "Puzzles",
                                             "Model Kits",
                                             "Balls",
                                             "Gloves",
                                             "Helmets",
                                             "Bats",
                                             "Jerseys",
                                             "Autographs"};
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&](std::size_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % bound);
    };
    std::set<std::string> seen;
    std::vector<EbayCategoryOption> categories;
    while (categories.size() < count) {
        std::string path = tops[next(tops.size())];
        const std::size_t depth = 1 + next(4);
        for (std::size_t level = 1; level < depth; ++level) path += " \\ " + middles[next(middles.size())];
        path += " \\ " + leaves[next(leaves.size())];
        if (depth > 2) path += " " + std::to_string(next(40));
        if (!seen.insert(path).second) continue;
        categories.push_back({std::to_string(100000 + categories.size()), path});
    }
    return categories;
}

const std::vector<EbayCategoryOption>& twentyThousandCategories()
{
    static const std::vector<EbayCategoryOption> categories = benchmarkCategories(20'000);
    return categories;
}

struct BenchmarkRow {
    ItemRunSuggestions suggestions;
    EbayBrowseMarketSnapshot snapshot = EbayBrowseMarketSnapshot::empty("2019 panini prizm zion williamson rookie");
    std::map<std::string, std::string> known = {{"Sport", "Basketball"},
                                                {"Player/Athlete", "Zion Williamson"},
                                                {"Manufacturer", "Panini"},
                                                {"Season", "2019-20"}};

    BenchmarkRow()
    {
        suggestions.itemName = "2019-20 Panini Prizm Zion Williamson #248 Rookie Card";
        suggestions.ebaySearchTerm = "2019 panini prizm zion williamson rookie";
        suggestions.ebayCatalogSearchTerm = "Panini Prizm Zion Williamson 248";
        suggestions.ebayTitleSuggestion = "2019-20 Panini Prizm Zion Williamson #248 Rookie RC Pelicans";
        suggestions.notes = "Raw card, sharp corners, no visible creases.";
        snapshot.catalogFieldValuesByFieldName = {{"Card Number", "248"}, {"Team", "New Orleans Pelicans"}};
    }

    EbayCategoryCandidateCoordinator::CandidateScoringRequest request() const
    {
        return {
            .suggestions = suggestions,
            .marketSnapshot = snapshot,
            .preferredCategoryPaths = {"Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles"},
            .minimumCandidateCount = 20,
            .maximumCandidateCount = 36,
            .knownFieldValuesByFieldName = known,
            .additionalContextInstructions = "Graded cards go to graded categories."};
    }
};

void BM_CategoryCandidateScoringIndexed(benchmark::State& state)
{
    const auto index = EbayCategoryCandidateIndex::shared(twentyThousandCategories());
    const BenchmarkRow row;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EbayCategoryCandidateCoordinator::scoredCategoryCandidates(*index, row.request()));
    }
}
BENCHMARK(BM_CategoryCandidateScoringIndexed)->Unit(benchmark::kMillisecond);

void BM_CategoryCandidateScoringDirect(benchmark::State& state)
{
    const auto& paths = EbayCategoryCandidateIndex::shared(twentyThousandCategories())->paths();
    const BenchmarkRow row;
    for (auto _ : state) {
        benchmark::DoNotOptimize(EbayCategoryCandidateCoordinator::scoredCategoryCandidates(paths, row.request()));
    }
}
BENCHMARK(BM_CategoryCandidateScoringDirect)->Unit(benchmark::kMillisecond);

void BM_CategoryCandidateIndexPreparation(benchmark::State& state)
{
    const auto& categories = twentyThousandCategories();
    for (auto _ : state) benchmark::DoNotOptimize(EbayCategoryCandidateIndex::forCategories(categories));
}
BENCHMARK(BM_CategoryCandidateIndexPreparation)->Unit(benchmark::kMillisecond);

void BM_CategorySelectionPromptPreparation(benchmark::State& state)
{
    const auto& categories = twentyThousandCategories();
    EbayCategoryCandidateIndex::shared(categories);
    const BenchmarkRow row;
    EbayCategoryRecommendationContext context;
    context.taxonomyCategories = {
        {"261328", "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles"}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(EbayCategorySelectionPromptCoordinator::prepareSelectionPrompt(
            categories, {.suggestions = row.suggestions,
                         .marketSnapshot = row.snapshot,
                         .recommendationContext = context,
                         .knownFieldValuesByFieldName = row.known}));
    }
}
BENCHMARK(BM_CategorySelectionPromptPreparation)->Unit(benchmark::kMillisecond);

} // namespace
