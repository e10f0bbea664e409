// One keystroke in a searchable option dropdown of the run setup or the mass
// update sheet over 20,000 options (value and label): the rows to list (at
// most 60) and the option Return would pick. The options are prepared once
// per list, as the dropdown's controller does. Goal: at most 16 ms per
// keystroke, the frame the seller is typing in.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Locale.h"
#include "QuendralWorkflowCore/DraftEditing/SearchableSelectionFilter.h"

namespace quendral {
namespace {

namespace Filter = SearchableSelectionFilter;

const std::vector<SearchableSelectionOption>& twentyThousandOptions()
{
    static const std::vector<SearchableSelectionOption> options = [] {
        static const char* stems[] = {"USPS Ground", "Crème Série", "Part No.", "Edition", "Größe", "Style"};
        std::vector<SearchableSelectionOption> built;
        built.reserve(20'000);
        for (int index = 0; index < 20'000; ++index) {
            const std::string label = std::string(stems[index % 6]) + " " + std::to_string(index);
            built.push_back({.value = "CODE-" + std::to_string(index), .label = label});
        }
        return built;
    }();
    return options;
}

void BM_SearchableFilterContainsQuery(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    const Filter::PreparedOptions prepared(twentyThousandOptions());
    // No exact match: the contains pass walks the whole list.
    for (auto _ : state) benchmark::DoNotOptimize(Filter::filteredOptionIndices(prepared, "edition 1999"));
}
BENCHMARK(BM_SearchableFilterContainsQuery)->Unit(benchmark::kMicrosecond);

void BM_SearchableFilterKeyQuery(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    const Filter::PreparedOptions prepared(twentyThousandOptions());
    // Found only through the keys.
    for (auto _ : state) benchmark::DoNotOptimize(Filter::filteredOptionIndices(prepared, "code_1999"));
}
BENCHMARK(BM_SearchableFilterKeyQuery)->Unit(benchmark::kMicrosecond);

void BM_SearchableMatchingOption(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    const Filter::PreparedOptions prepared(twentyThousandOptions());
    // Return on a query named only by its key, near the end of the list.
    for (auto _ : state) benchmark::DoNotOptimize(Filter::matchingOptionIndex(prepared, "style-19997"));
}
BENCHMARK(BM_SearchableMatchingOption)->Unit(benchmark::kMicrosecond);

void BM_SearchablePrepareOptions(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    for (auto _ : state) benchmark::DoNotOptimize(Filter::PreparedOptions(twentyThousandOptions()));
}
BENCHMARK(BM_SearchablePrepareOptions)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quendral
