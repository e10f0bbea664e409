#pragma once
// What glibc's allocator keeps of a freed block, for the tests of memory
// handed back to the system.

#include <cstddef>

namespace quendral::test_support {

/// Bytes the allocator's heaps hold more once a 12 MB block has been
/// allocated, written and freed after a 24 MB one. Left to its own growing
/// thresholds, the allocator serves the smaller block from its heap once the
/// larger one was freed, and keeps it there.
std::size_t heapKeptOfAFreedBlockAfterALargerOne();

} // namespace quendral::test_support
