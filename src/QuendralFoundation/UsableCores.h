#pragma once
// The one reader of how many cores this process may run on, for every piece
// of work that sizes its threads by them.

#include <cstddef>

namespace quendral::parallel {

/// The cores this process may run on (its affinity, which a container,
/// `taskset` or a desktop's launcher may narrow below the machine's), at
/// least one.
std::size_t usableCores();

} // namespace quendral::parallel
