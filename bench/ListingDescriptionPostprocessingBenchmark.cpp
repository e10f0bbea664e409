// A 300-word model description through the whole description pipeline, with
// seller notes, detected evidence and a detailed-length instruction, so that
// every pass does its work. Budget: 5 ms per description.

#include "QuendralWorkflowCore/ListingText/ListingDescriptionPostprocessingCoordinator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

namespace {

using namespace quendral;

std::string threeHundredWordDescription()
{
    // About 100 words, three times over with a different item each time so that
    // the duplicate pass keeps them.
    const std::string body =
        "<p>This is a vintage ceramic table lamp with a hand painted floral pattern in blue and white.</p> "
        "Visible light scuffs on the base from normal handling and a small chip near the cord exit. The shade "
        "shows minor fading on one side. Tested and working, powers on. No stains or holes. Includes the original "
        "box and manual. It measures about 18 inches tall. Comes with no retail box. Songs from. The Hit Parade "
        "sticker on the base. Perfect for any living room, making it a great gift. Used condition, no fading, or "
        "damage noted. The paint is bright and the cord is intact. ";
    std::string out;
    for (const char* item : {"Lamp A", "Lamp B", "Lamp C"}) out += std::string(item) + ". " + body;
    return out;
}

void BM_NormalizedDescription300Words(benchmark::State& state)
{
    const std::string description = threeHundredWordDescription();
    state.counters["words"] = static_cast<double>(std::count(description.begin(), description.end(), ' '));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ListingDescriptionPostprocessingCoordinator::normalizedDescription(
            description, "Pre-owned - Good", "Lamp powers on. No box.",
            "Write a detailed description in two or three short paragraphs.",
            "Songs From The Hit Parade lamp comes with power adapter and remote control"));
    }
}
BENCHMARK(BM_NormalizedDescription300Words)->Unit(benchmark::kMillisecond);

} // namespace
