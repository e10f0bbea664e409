// The category work of one row and of the listing editor's picker over a local
// list of 20,000 leaves, with the list prepared once as the application holds
// it: the builder stage with a model answer, the stage when a loose part sends
// it through the parts guard, the picker's suggestions and the favourites
// check made for every drawn row of the picker.
//
//   QuendralBenchmarks --benchmark_filter=BuilderCategory

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategoryFavoritesCoordinator.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftCategorySuggestionCoordinator.h"

namespace {

using namespace quendral;

std::vector<EbayCategoryOption> builderBenchmarkCategories(std::size_t count)
{
    const std::vector<std::string> tops = {"Books & Magazines",
                                           "Cameras & Photo",
                                           "Cell Phones & Accessories",
                                           "Collectibles",
                                           "Consumer Electronics",
                                           "eBay Motors",
                                           "Home & Garden",
                                           "Music",
                                           "Toys & Hobbies",
                                           "Video Games & Consoles"};
    const std::vector<std::string> middles = {
        "Parts & Accessories", "Vintage", "Action Figures", "Audio",  "Video Game Consoles",
        "Smartphones",         "Tools",   "Lots",           "Fiction"};
    const std::vector<std::string> leaves = {
        "Replacement Parts", "Other",     "Cases & Covers", "Chargers",    "Lenses",
        "Figurines",         "Paperback", "Consoles",       "Controllers", "Components"};
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    const auto next = [&](std::size_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>((state >> 33) % bound);
    };
    std::set<std::string> seen;
    std::vector<EbayCategoryOption> categories;
    while (categories.size() < count) {
        std::string path = tops[next(tops.size())];
        for (std::size_t level = 0, depth = 1 + next(3); level < depth; ++level) {
            path += " \\ " + middles[next(middles.size())];
        }
        path += " \\ " + leaves[next(leaves.size())] + " " + std::to_string(next(200));
        if (seen.insert(path).second) categories.push_back({std::to_string(10000 + categories.size()), path});
    }
    return categories;
}

const std::vector<EbayCategoryOption>& builderBenchmarkList()
{
    static const std::vector<EbayCategoryOption> list = builderBenchmarkCategories(20000);
    return list;
}

void runBuilderCategoryStage(benchmark::State& state, ItemRunSuggestions suggestions)
{
    const auto categories = EbayCategoryCandidateIndex::shared(builderBenchmarkList());
    // The model answers a console category, which a loose part then leaves.
    std::string answerID;
    for (const auto& option : categories->cleanedCategoryOptions()) {
        if (option.categoryPath.find("Video Game Consoles \\ Consoles") != std::string::npos) {
            answerID = option.categoryID;
            break;
        }
    }
    DraftBuilderCategorySelectionCoordinator::Request request;
    request.suggestions = std::move(suggestions);
    request.marketSnapshot = EbayBrowseMarketSnapshot::empty("console housing");
    request.marketSnapshot->categoryEvidence = {{answerID, 2, 2, 3.0}};
    request.availableCategories = categories;
    DraftBuilderCategorySelectionCoordinator::Dependencies dependencies;
    dependencies.selectCategory = [&](const auto&) {
        return LLMOperationResult<EbayCategorySelection>{{answerID, "", "high", "", 30}, std::nullopt};
    };
    // The list is prepared once per run of the application, not per row.
    benchmark::DoNotOptimize(DraftBuilderCategorySelectionCoordinator::resolve(request, {}, dependencies));
    for (auto _ : state) {
        auto response = DraftBuilderCategorySelectionCoordinator::resolve(request, {}, dependencies);
        benchmark::DoNotOptimize(response);
    }
}

void BM_BuilderCategoryStageModelAnswer(benchmark::State& state)
{
    runBuilderCategoryStage(state, {.itemName = "Vintage camera lens", .ebaySearchTerm = "camera lens"});
}
BENCHMARK(BM_BuilderCategoryStageModelAnswer)->Unit(benchmark::kMillisecond);

void BM_BuilderCategoryStageLoosePart(benchmark::State& state)
{
    runBuilderCategoryStage(
        state, {.itemName = "Console housing", .ebaySearchTerm = "console housing", .productVariant = "parts"});
}
BENCHMARK(BM_BuilderCategoryStageLoosePart)->Unit(benchmark::kMillisecond);

void BM_BuilderCategoryPickerSuggestions(benchmark::State& state)
{
    const auto list = std::make_shared<const std::vector<EbayCategoryOption>>(builderBenchmarkList());
    RowRunResult runResult;
    runResult.ebayCategoryEvidenceSummary = "10001:7.5 | 10002:3";
    runResult.ebayTitleSuggestion = "Nintendo console controller replacement parts";
    ListingEditorSnapshot snapshot;
    snapshot.title = "Controller shell";
    const auto suggest = [&] {
        return DraftCategorySuggestionCoordinator::suggestedCategoryOptions({.identifiedItem = "Game controller",
                                                                             .runResult = runResult,
                                                                             .currentSnapshot = snapshot,
                                                                             .allCategories = list,
                                                                             .limit = 3});
    };
    benchmark::DoNotOptimize(suggest()); // the list's keys, made once per list
    for (auto _ : state) {
        auto suggestions = suggest();
        benchmark::DoNotOptimize(suggestions);
    }
}
BENCHMARK(BM_BuilderCategoryPickerSuggestions)->Unit(benchmark::kMillisecond);

void BM_BuilderCategoryFavoriteCheckPerRow(benchmark::State& state)
{
    const auto list = std::make_shared<const std::vector<EbayCategoryOption>>(builderBenchmarkList());
    std::vector<EbayCategoryOption> favorites(list->begin(), list->begin() + 25);
    std::size_t row = 0;
    benchmark::DoNotOptimize(DraftCategoryFavoritesCoordinator::favoriteCategoryOptions(favorites, list, 25));
    for (auto _ : state) {
        const bool favorite = DraftCategoryFavoritesCoordinator::isFavoriteCategory(
            {.category = (*list)[row++ % list->size()], .favorites = favorites, .allCategories = list});
        benchmark::DoNotOptimize(favorite);
    }
}
BENCHMARK(BM_BuilderCategoryFavoriteCheckPerRow)->Unit(benchmark::kMicrosecond);

} // namespace
