// The local work of one Draft Builder row, with every outside call answered
// at once by in-process fakes: answer cleaning, the first market pricing over
// a snapshot of comparables, the category stage over the run's 20,000-leaf
// category list (prepared once per run and shared, as a run does; the row
// scores it and builds the category prompt), the policy, projection and text
// refinement, the refined market search, the guards and the result with its
// log lines. Photo preparation is not part of it. Goal: at most 20 ms of CPU
// per row.
//
//   QuendralBenchmarks --benchmark_filter=DraftBuilderRow

#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategoryCandidateCoordinator.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowCoordinator.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace quendral;

std::shared_ptr<const std::vector<EbayCategoryOption>> rowBenchmarkCategories()
{
    static const auto categories = [] {
        auto list = std::make_shared<std::vector<EbayCategoryOption>>();
        const std::vector<std::string> tops = {"Toys & Hobbies",   "Collectibles",         "Home & Garden",
                                               "Sporting Goods",   "Consumer Electronics", "Video Games & Consoles",
                                               "Books & Magazines"};
        const std::vector<std::string> leaves = {"Sets", "Singles", "Parts", "Other", "Lots", "Manuals", "Cases"};
        for (int index = 0; list->size() < 20'000; ++index) {
            list->push_back({std::to_string(100000 + index),
                             tops[index % tops.size()] + " \\ Group " + std::to_string(index / 49) + " \\ " +
                                 leaves[index % leaves.size()] + " " + std::to_string(index)});
        }
        return std::shared_ptr<const std::vector<EbayCategoryOption>>(std::move(list));
    }();
    return categories;
}

EbayBrowseMarketSnapshot rowBenchmarkSnapshot()
{
    EbayBrowseMarketSnapshot snapshot = EbayBrowseMarketSnapshot::empty("lego classic 10696");
    snapshot.keywordSearchExecuted = true;
    snapshot.totalListingCount = 48;
    snapshot.analyzedListingCount = 36;
    snapshot.medianPrice = "24.50";
    snapshot.suggestedListPrice = "26.00";
    for (int index = 0; index < 36; ++index) {
        snapshot.pricingCompListings.push_back({std::to_string(1000 + index),
                                                "LEGO Classic 10696 box " + std::to_string(index), "24.50", "keyword",
                                                "known_total"});
    }
    for (int index = 0; index < 8; ++index) {
        snapshot.categoryEvidence.push_back({std::to_string(19006 + index), 0, 4, 4.0 - index * 0.5});
    }
    return snapshot;
}

void runRowBenchmark(benchmark::State& benchState, bool withCategoryStage)
{
    DraftBuilderRowCoordinator::Request request;
    request.row.id = Uuid::random();
    for (int index = 0; index < 3; ++index) {
        request.row.images.push_back(ImportedImage(Uuid::random(), "photo" + std::to_string(index) + ".jpg",
                                                   "stored" + std::to_string(index) + ".jpg", Date{}));
    }
    request.note = "Complete set, box opened once.";
    request.availableEbayCategories = rowBenchmarkCategories();
    request.availableEbayCategoryIndex = EbayCategoryCandidateIndex::shared(*request.availableEbayCategories);
    request.categoryFieldCatalog = std::make_shared<EbayCategoryFieldCatalogSnapshot>();

    const EbayBrowseMarketSnapshot snapshot = rowBenchmarkSnapshot();
    DraftBuilderRowCoordinator::Dependencies dependencies;
    dependencies.now = [] { return date::now(); };
    dependencies.selectedRunPhotos = [](const std::vector<ImportedImage>& photos) {
        DraftBuilderRowCoordinator::SelectedPhotos selected;
        for (const ImportedImage& photo : photos) {
            selected.imageURLs.push_back(Url::fromFilePath("/photos/" + photo.storedFilename));
            selected.displayNames.push_back(photo.originalFilename);
        }
        return selected;
    };
    dependencies.identifyItemUsingSelectedLLM = [](const DraftBuilderRowCoordinator::IdentificationCall&) {
        return LLMOperationResult<std::string>{"{}", LLMTokenUsage(1800, 120)};
    };
    dependencies.extractSuggestions = [](const std::string&) {
        ItemRunSuggestions suggestions;
        suggestions.itemName = "LEGO Classic 10696 Medium Creative Brick Box";
        suggestions.ebaySearchTerm = "lego classic 10696";
        suggestions.ebayTitleSuggestion = "LEGO Classic 10696 Medium Creative Brick Box 484 Pieces Complete";
        suggestions.fallbackShippingIncludedPrice = "29.99";
        suggestions.productVariant = "complete";
        suggestions.confidence = "High";
        suggestions.notes = "Box shows light shelf wear; all bags present.";
        suggestions.visibleMeasurement = "15 x 11 in";
        suggestions.measurementConfidence = "high";
        return suggestions;
    };
    dependencies.resolveMarketPricing =
        [&snapshot](const DraftBuilderMarketPricingCoordinator::Request& pricing,
                    const DraftBuilderMarketPricingCoordinator::PricingConfiguration& configuration,
                    const DraftBuilderMarketPricingCoordinator::LogClosures& log) {
            return DraftBuilderMarketPricingCoordinator::resolve(
                pricing, configuration,
                {.fetchMarketSnapshot =
                     [&snapshot](const DraftBuilderMarketPricingCoordinator::Request&,
                                 const DraftBuilderMarketPricingCoordinator::PricingConfiguration&) {
                         return snapshot;
                     },
                 .now = [] { return date::now(); }},
                log);
        };
    const DraftBuilderCategorySelectionCoordinator::Dependencies categoryDependencies{
        .selectCategory = [](const DraftBuilderCategorySelectionCoordinator::CategorySelectionCall& call) {
            const EbayCategorySelectionPromptPreparation preparation =
                EbayCategorySelectionPromptCoordinator::prepareSelectionPrompt(
                    call.availableCategories, {.suggestions = call.suggestions,
                                               .marketSnapshot = call.marketSnapshot,
                                               .recommendationContext = call.recommendationContext});
            const std::string answer = "{\"category_path\": \"" +
                                       (preparation.candidatePaths.empty() ? std::string()
                                                                           : preparation.candidatePaths[0]) +
                                       "\", \"confidence\": \"high\"}";
            return LLMOperationResult<EbayCategorySelection>{
                EbayCategorySelectionPromptCoordinator::resolveSelection(answer, preparation), LLMTokenUsage(900, 40)};
        }};
    if (withCategoryStage)
        dependencies.resolveCategorySelection =
            [&categoryDependencies](const DraftBuilderCategorySelectionCoordinator::Request& selection,
                                    const DraftBuilderCategorySelectionCoordinator::LLMConfiguration& llm,
                                    const DraftBuilderCategorySelectionCoordinator::LogClosures& categoryLog) {
                return DraftBuilderCategorySelectionCoordinator::resolve(selection, llm, categoryDependencies,
                                                                         categoryLog);
            };
    dependencies.refineListingTextUsingSelectedLLM =
        [](const DraftBuilderRowCoordinator::ListingTextRefinementCall& call) {
            return LLMOperationResult<EbayListingTextRefinement>{
                {.title = call.currentTitle,
                 .searchTerm = call.currentSearchTerm,
                 .catalogSearchTerm = call.currentCatalogSearchTerm,
                 .description = "LEGO Classic 10696 Medium Creative Brick Box. See pictures for exact condition."},
                LLMTokenUsage(600, 80)};
        };
    request.pricingConfiguration = {.hasPricingCredentials = true, .canUseEbayPricing = true};
    std::size_t lines = 0;
    const DraftBuilderRowCoordinator::LogClosures log{.appendLog = [&lines](const std::string&) { ++lines; },
                                                      .sanitizeMessage = [](const std::string& text) { return text; }};
    const DraftBuilderRowCoordinator::LLMConfiguration configuration{.providerServiceName = "OpenAI",
                                                                     .inferenceEndpointPath = "/v1/chat/completions"};
    // The run's first row builds the category list's lookups once per run;
    // the figure is the cost of every further row.
    benchmark::DoNotOptimize(DraftBuilderRowCoordinator::run(request, configuration, dependencies, log));
    lines = 0;
    for (auto _ : benchState) {
        benchmark::DoNotOptimize(DraftBuilderRowCoordinator::run(request, configuration, dependencies, log));
    }
    benchState.counters["logLines"] = static_cast<double>(lines) / static_cast<double>(benchState.iterations());
}
void BM_DraftBuilderRowLocalWork(benchmark::State& benchState) { runRowBenchmark(benchState, true); }
BENCHMARK(BM_DraftBuilderRowLocalWork)->Unit(benchmark::kMillisecond);

/// The same row without its category stage, to tell the category list's
/// share of the row apart.
void BM_DraftBuilderRowWithoutCategoryStage(benchmark::State& benchState) { runRowBenchmark(benchState, false); }
BENCHMARK(BM_DraftBuilderRowWithoutCategoryStage)->Unit(benchmark::kMillisecond);

} // namespace
