// The category picker over a 20,000-leaf category list (40 top levels of 25
// branches of 20 leaves): a search keystroke (the ranked search over every
// path and id, at most 60 results), entering a tree level (the level's rows,
// sorted), and, for reference, preparing a new list (done once per list,
// when the picker first opens on it). These are what the picker's model runs
// per keystroke and per level; it adds only turning at most a level's rows
// into its list model's rows.
//
// Targets (optimised build): a keystroke at most 16 ms, a tree level at most 16 ms.
//
//   QuendralBenchmarks --benchmark_filter=CategoryPicker

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "QuendralWorkflowCore/CategoryPicker/DraftCategoryPickerRules.h"

namespace {

using namespace quendral;

SharedCategoryList pickerBenchCategories()
{
    static const char* const topNames[] = {"Toys & Hobbies",
                                           "Collectibles",
                                           "Books & Magazines",
                                           "Home & Garden",
                                           "Sporting Goods",
                                           "Clothing, Shoes & Accessories",
                                           "Music",
                                           "Art"};
    auto categories = std::make_shared<std::vector<EbayCategoryOption>>();
    categories->reserve(20'000);
    int id = 1000;
    for (int top = 0; top < 40; ++top) {
        const std::string topName = std::string(topNames[top % 8]) + " " + std::to_string(top);
        for (int middle = 0; middle < 25; ++middle) {
            const std::string middleName = "Branch " + std::to_string(middle) + " of " + topName.substr(0, 5);
            for (int leaf = 0; leaf < 20; ++leaf) {
                categories->push_back({std::to_string(id++), topName + " \\ " + middleName + " \\ Leaf Item " +
                                                                 std::to_string(leaf) + " (Vintage)"});
            }
        }
    }
    return categories;
}

void CategoryPickerSearchKeystroke(benchmark::State& state)
{
    namespace Rules = DraftCategoryPickerRules;
    const SharedCategoryList categories = pickerBenchCategories();
    const auto prepared = Rules::preparedCategoryList(categories);
    // Typing "leaf item 1": the short prefixes match nearly every leaf.
    const std::vector<std::string> texts = {"l",
                                            "le",
                                            "lea",
                                            "leaf",
                                            "leaf ",
                                            "leaf i",
                                            "leaf it",
                                            "leaf ite",
                                            "leaf item",
                                            "leaf item 1",
                                            "vintage",
                                            "1012",
                                            "toys hobbies branch 3"};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            Rules::searchResults(texts[next], *categories, *prepared, Rules::allCategoriesSearchLimit));
        next = (next + 1) % texts.size();
    }
}
BENCHMARK(CategoryPickerSearchKeystroke)->Unit(benchmark::kMillisecond);

void CategoryPickerTreeLevel(benchmark::State& state)
{
    namespace Rules = DraftCategoryPickerRules;
    const SharedCategoryList categories = pickerBenchCategories();
    const auto prepared = Rules::preparedCategoryList(categories);
    // The top level (40 branches), a branch (25), its leaves (20), and back: one level per iteration.
    const std::vector<std::vector<std::string>> levels = {
        {}, {"Toys & Hobbies 0"}, {"Toys & Hobbies 0", "Branch 7 of Toys"}, {"Toys & Hobbies 0"}};
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Rules::hierarchyRows(levels[next], *categories, *prepared));
        next = (next + 1) % levels.size();
    }
}
BENCHMARK(CategoryPickerTreeLevel)->Unit(benchmark::kMillisecond);

void CategoryPickerListPreparation(benchmark::State& state)
{
    const SharedCategoryList categories = pickerBenchCategories();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DraftCategoryPickerRules::prepareCategoryList(*categories));
    }
}
BENCHMARK(CategoryPickerListPreparation)->Unit(benchmark::kMillisecond);

} // namespace
