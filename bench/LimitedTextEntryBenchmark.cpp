// One edit of a limited field holding a long value, as the field controls
// make it on each key: a 10 MB paste into an empty box, and a key typed in
// the middle of a box that holds 10 MB (the live listing editor's
// description takes 500,000 characters, a draft's 4,000). Goal: the edit's
// cost follows the stretch it changes; what is left grows only with the bytes
// compared and the result copied, never with a string per character.

#include <benchmark/benchmark.h>

#include <string>

#include "QuendralWorkflowCore/DraftEditing/LimitedTextEntry.h"

namespace quendral {
namespace {

constexpr std::size_t tenMegabytes = 10u << 20;

const std::string& tenMegabyteValue()
{
    static const std::string value = [] {
        std::string text;
        text.reserve(tenMegabytes);
        while (text.size() < tenMegabytes) text += "Brass desk lamp with a green glass shade. ";
        text.resize(tenMegabytes);
        return text;
    }();
    return value;
}

void BM_LimitedEditPasteTenMegabytes(benchmark::State& state)
{
    const std::string& pasted = tenMegabyteValue();
    for (auto _ : state) benchmark::DoNotOptimize(LimitedTextEntry::acceptedEdit("", pasted, 4000));
}
BENCHMARK(BM_LimitedEditPasteTenMegabytes)->Unit(benchmark::kMillisecond);

void BM_LimitedEditKeyInTheMiddleOfTenMegabytes(benchmark::State& state)
{
    const std::string& before = tenMegabyteValue();
    const std::string proposed = before.substr(0, before.size() / 2) + "x" + before.substr(before.size() / 2);
    const int limit = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(LimitedTextEntry::acceptedEdit(before, proposed, limit));
}
BENCHMARK(BM_LimitedEditKeyInTheMiddleOfTenMegabytes)->Arg(4000)->Arg(500000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quendral
