#include "support/AllocatorProbe.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <malloc.h>

namespace quendral::test_support {

namespace {

void allocateAndFree(std::size_t bytes)
{
    // Through a volatile, so that the compiler cannot leave the pair out.
    void* volatile block = std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    std::memset(block, 1, bytes);
    std::free(block);
}

} // namespace

std::size_t heapKeptOfAFreedBlockAfterALargerOne()
{
    allocateAndFree(24u << 20);
    const std::size_t heldBefore = ::mallinfo2().fordblks;
    allocateAndFree(12u << 20);
    const std::size_t heldAfter = ::mallinfo2().fordblks;
    return heldAfter > heldBefore ? heldAfter - heldBefore : 0;
}

} // namespace quendral::test_support
