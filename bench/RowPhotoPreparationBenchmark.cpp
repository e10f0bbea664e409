// Preparing a row's photos for one vision request, side by side with one
// photo alone: the row's photos are prepared several at once, so a row of 12
// should cost little more than two photos one after another on eight cores.
// Argument 0 is the OpenAI and Gemini preparation, 1 Anthropic's.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchmarkPhotos.h"
#include "QuendralWorkflowCore/ProviderClients/AnthropicImagePayloadPreparer.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAIExecutionCoordinator.h"

namespace {

using namespace quendral;

/// 12 camera-sized photo files (one photo under 12 names).
const std::vector<Url>& twelvePhotos()
{
    static const std::vector<Url> photos = [] {
        const Url first = bench::writePhoto("quendral-bench-row-0.jpg", 4032, 3024, 0.92, 2026);
        std::vector<Url> urls{first};
        for (int i = 1; i < 12; ++i) {
            const auto copy = std::filesystem::temp_directory_path() /
                              ("quendral-bench-row-" + std::to_string(i) + ".jpg");
            std::filesystem::copy_file(*first.filePath(), copy, std::filesystem::copy_options::overwrite_existing);
            urls.push_back(Url::fromFilePath(copy));
        }
        return urls;
    }();
    return photos;
}

void preparePhotos(benchmark::State& state, std::size_t count)
{
    const std::vector<Url> photos(twelvePhotos().begin(), twelvePhotos().begin() + static_cast<long>(count));
    const bool anthropic = state.range(0) == 1;
    for (auto _ : state) {
        if (anthropic) {
            const auto payloads = AnthropicImagePayloadPreparer::prepare(photos);
            benchmark::DoNotOptimize(payloads.data());
        } else {
            const auto parts = OpenAIExecutionCoordinator::imageContentParts(photos, VisionRequestIntent::identifyItem);
            benchmark::DoNotOptimize(parts.data());
        }
    }
}

void BM_PrepareOnePhoto(benchmark::State& state) { preparePhotos(state, 1); }
void BM_PrepareRowOfTwelvePhotos(benchmark::State& state) { preparePhotos(state, 12); }

// The wall clock is what the seller waits for; the work runs on threads of its own.
BENCHMARK(BM_PrepareOnePhoto)->ArgName("anthropic")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrepareRowOfTwelvePhotos)
    ->ArgName("anthropic")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
