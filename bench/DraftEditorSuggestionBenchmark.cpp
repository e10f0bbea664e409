// One keystroke in the value dropdown of an aspect with 5,000 allowed values:
// the list to show (at most 50) and the value Return would commit. The values
// are prepared once per list, as the dropdown does; the unprepared calls read
// the whole list again, for comparison. Goal: at most 2 ms per keystroke.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Locale.h"
#include "QuendralWorkflowCore/DraftEditing/DraftEditorSuggestionCoordinator.h"

namespace quendral {
namespace {

namespace Suggestions = DraftEditorSuggestionCoordinator;

const std::vector<std::string>& fiveThousandValues()
{
    static const std::vector<std::string> values = [] {
        static const char* stems[] = {"Model", "Crème Série", "Part No.", "Edition", "Größe", "Style"};
        std::vector<std::string> built;
        built.reserve(5'000);
        for (int index = 0; index < 5'000; ++index) {
            built.push_back(std::string(index % 97 == 0 ? " " : "") + stems[index % 6] + " " + std::to_string(index) +
                            (index % 3 == 0 ? "-X" : ""));
        }
        return built;
    }();
    return values;
}

// A query near the end of the list, typed with other case and punctuation.
constexpr const char* typedQuery = "edition 4,98";

void BM_FilteredOptionsPrepared(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    const Suggestions::PreparedOptions prepared(fiveThousandValues());
    for (auto _ : state) benchmark::DoNotOptimize(Suggestions::filteredOptions(prepared, typedQuery, 50));
}
BENCHMARK(BM_FilteredOptionsPrepared)->Unit(benchmark::kMicrosecond);

void BM_FilteredOptionsUnprepared(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    for (auto _ : state) benchmark::DoNotOptimize(Suggestions::filteredOptions(fiveThousandValues(), typedQuery, 50));
}
BENCHMARK(BM_FilteredOptionsUnprepared)->Unit(benchmark::kMicrosecond);

void BM_FilteredOptionsAccentedQuery(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    const Suggestions::PreparedOptions prepared(fiveThousandValues());
    for (auto _ : state) benchmark::DoNotOptimize(Suggestions::filteredOptions(prepared, "crème série 49", 50));
}
BENCHMARK(BM_FilteredOptionsAccentedQuery)->Unit(benchmark::kMicrosecond);

void BM_MatchingOptionPrepared(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    const Suggestions::PreparedOptions prepared(fiveThousandValues());
    // Found only by the key pass, after a full first pass.
    for (auto _ : state) benchmark::DoNotOptimize(Suggestions::matchingOption(prepared, "style-4997"));
}
BENCHMARK(BM_MatchingOptionPrepared)->Unit(benchmark::kMicrosecond);

void BM_PrepareOptions(benchmark::State& state)
{
    locale::setCurrentLocale("en_US");
    for (auto _ : state) benchmark::DoNotOptimize(Suggestions::PreparedOptions(fiveThousandValues()));
}
BENCHMARK(BM_PrepareOptions)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quendral
