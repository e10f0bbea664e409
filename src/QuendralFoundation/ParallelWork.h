#pragma once
// Runs independent pieces of work on a few threads of its own and hands back
// what a plain loop would: the results in the order of the inputs, and the
// failure of the first input that fails.

#include <cstddef>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/UsableCores.h"

namespace quendral::parallel {

/// Threads worth running for `itemCount` items when each item keeps
/// `threadsPerItem` threads busy on its own: the process's usable cores
/// shared out, at least one, and never more than the items.
std::size_t workerCount(std::size_t itemCount, double threadsPerItem = 1);

/// Calls `work(i)` for every i below `count` on up to `workers` threads, the
/// calling thread among them, and returns once every started call has ended.
/// After a call fails no later index is started, and the failure of the lowest
/// failing index is rethrown, as a loop would. A cancelled token starts no
/// further call and ends in CancellationError.
void forEachIndex(std::size_t count, std::size_t workers, const std::function<void(std::size_t)>& work,
                  const CancellationToken* cancellation = nullptr);

/// `function(input)` for every input, in input order, worked on as `forEachIndex` does.
template <class Input, class Function>
auto mapInOrder(const std::vector<Input>& inputs, std::size_t workers, Function&& function,
                const CancellationToken* cancellation = nullptr)
    -> std::vector<std::decay_t<decltype(function(inputs.front()))>>
{
    using Result = std::decay_t<decltype(function(inputs.front()))>;
    std::vector<std::optional<Result>> made(inputs.size());
    forEachIndex(
        inputs.size(), workers, [&](std::size_t i) { made[i].emplace(function(inputs[i])); }, cancellation);
    std::vector<Result> results;
    results.reserve(made.size());
    for (auto& result : made) results.push_back(std::move(*result));
    return results;
}

} // namespace quendral::parallel
