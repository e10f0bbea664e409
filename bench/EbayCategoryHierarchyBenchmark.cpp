// The category list every row reads: decoding and flattening eBay's tree of
// 20,000 leaves (about 10 MB of JSON, with the node links eBay sends), loading
// the 20,000-line leaf file without the cache, and asking the shared handle
// once it holds the file. Targets: the tree in 1.5 s and 300 MB at most, the
// uncached load in 60 ms, the cached one near zero.
//
//   QuendralBenchmarks --benchmark_filter=CategoryHierarchy

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryHierarchyStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayTaxonomyTransportModels.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace quendral;

constexpr int hierarchyTopCount = 40;
constexpr int hierarchyMiddleCount = 25;
constexpr int hierarchyLeafCount = 20;

Json hierarchyBenchNode(int id, const std::string& name, int level, int parent)
{
    const std::string base =
        "https://api.ebay.com/commerce/taxonomy/v1/category_tree/0/get_category_subtree?category_id=";
    return Json{{"category", {{"categoryId", std::to_string(id)}, {"categoryName", name}}},
                {"categoryTreeNodeLevel", level},
                {"parentCategoryTreeNodeHref", base + std::to_string(parent)},
                {"categorySubtreeNodeHref", base + std::to_string(id)}};
}

// 40 top levels of 25 branches of 20 leaves: 20,000 leaves.
const std::vector<std::uint8_t>& hierarchyBenchTree()
{
    static const std::vector<std::uint8_t> body = [] {
        int next = 1;
        Json tops = Json::array();
        for (int t = 0; t < hierarchyTopCount; ++t) {
            const int topID = next++;
            Json top = hierarchyBenchNode(topID, "Top Level Category Number " + std::to_string(t), 1, 0);
            Json middles = Json::array();
            for (int m = 0; m < hierarchyMiddleCount; ++m) {
                const int middleID = next++;
                Json middle = hierarchyBenchNode(
                    middleID, "Branch Category Of Related Goods & Supplies " + std::to_string(m), 2, topID);
                Json leaves = Json::array();
                for (int l = 0; l < hierarchyLeafCount; ++l) {
                    Json leaf = hierarchyBenchNode(
                        next++,
                        "Leaf Category Of Assorted Collectible Things, Parts & Accessories For Enthusiasts " +
                            std::to_string(l),
                        3, middleID);
                    leaf["leafCategoryTreeNode"] = true;
                    leaves.push_back(std::move(leaf));
                }
                middle["childCategoryTreeNodes"] = std::move(leaves);
                middles.push_back(std::move(middle));
            }
            top["childCategoryTreeNodes"] = std::move(middles);
            tops.push_back(std::move(top));
        }
        const Json tree = {{"categoryTreeId", "0"},
                           {"categoryTreeVersion", "130"},
                           {"applicableMarketplaceIds", {"EBAY_US"}},
                           {"rootCategoryNode",
                            {{"category", {{"categoryId", "0"}, {"categoryName", "Root"}}},
                             {"categoryTreeNodeLevel", 0},
                             {"childCategoryTreeNodes", std::move(tops)}}}};
        const std::string text = compact(tree);
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }();
    return body;
}

double hierarchyPeakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_CategoryHierarchyDecodeAndFlatten(benchmark::State& state)
{
    const auto& body = hierarchyBenchTree();
    std::size_t leaves = 0;
    for (auto _ : state) {
        const auto tree = EbayRequestRuntimeCoordinator::decodeResponse<EbayTaxonomyCategoryTreeResponse>(
            body, "eBay category tree", HttpRequest{});
        leaves = EbayCategoryHierarchyCoordinator::leafCategories(tree).size();
        benchmark::DoNotOptimize(leaves);
    }
    state.counters["leaves"] = static_cast<double>(leaves);
    state.counters["body_mb"] = static_cast<double>(body.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_mb"] = hierarchyPeakResidentMegabytes();
}
BENCHMARK(BM_CategoryHierarchyDecodeAndFlatten)->Unit(benchmark::kMillisecond)->Iterations(3);

std::filesystem::path hierarchyBenchLeafFile()
{
    static const std::filesystem::path path = [] {
        const auto tree = EbayRequestRuntimeCoordinator::decodeResponse<EbayTaxonomyCategoryTreeResponse>(
            hierarchyBenchTree(), "eBay category tree", HttpRequest{});
        const EbayCategoryHierarchySnapshot snapshot{"EBAY_US", "0", "130",
                                                     EbayCategoryHierarchyCoordinator::leafCategories(tree)};
        auto file = std::filesystem::temp_directory_path() /
                    ("quendral-bench-" + std::to_string(::getpid()) + "-ebay-us-category-paths.txt");
        files::writeAtomically(file, EbayCategoryHierarchyStorageCoordinator::makeHierarchyText(snapshot, date::now()));
        return file;
    }();
    return path;
}

void BM_CategoryHierarchyLoadLeafFileUncached(benchmark::State& state)
{
    const auto file = hierarchyBenchLeafFile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(EbayCategoryHierarchyStorageCoordinator::loadStoredCategories(file).size());
    }
}
BENCHMARK(BM_CategoryHierarchyLoadLeafFileUncached)->Unit(benchmark::kMillisecond);

void BM_CategoryHierarchyLeafFileCached(benchmark::State& state)
{
    const EbayLeafCategoryFile leaves(hierarchyBenchLeafFile());
    (void)leaves.contents();
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaves.categories()->size());
    }
    state.counters["loads"] = leaves.loadCount();
}
BENCHMARK(BM_CategoryHierarchyLeafFileCached)->Unit(benchmark::kMicrosecond);

void BM_CategoryHierarchyLeafFileIdLookup(benchmark::State& state)
{
    const EbayLeafCategoryFile leaves(hierarchyBenchLeafFile());
    const std::string lastID = leaves.categories()->back().categoryID;
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaves.categoryWithID(lastID));
    }
}
BENCHMARK(BM_CategoryHierarchyLeafFileIdLookup)->Unit(benchmark::kMicrosecond);

} // namespace
