#include "QuendralFoundation/Allocator.h"

#include <malloc.h>

namespace quendral::allocator {

void releaseFreedMemory() { ::malloc_trim(0); }

void returnFreedMemoryPromptly()
{
    // The allocator's own starting values, fixed: setting them stops it raising them.
    constexpr int largeBlockBytes = 128 * 1024;
    ::mallopt(M_MMAP_THRESHOLD, largeBlockBytes);
    ::mallopt(M_TRIM_THRESHOLD, largeBlockBytes);
}

} // namespace quendral::allocator
