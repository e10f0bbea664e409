#pragma once
// Heap memory of this program as counted by its replaced allocation
// functions (operator new and delete; libraries allocating with malloc
// directly, such as libvips, are not seen).

#include <cstddef>

namespace allocation_meter {

std::size_t bytesInUse();
/// Starts a new peak from the memory in use now.
void resetPeak();
/// The most memory in use since the last reset.
std::size_t peakBytes();

} // namespace allocation_meter
