// Replaces the global allocation functions of this benchmark program so that
// the heap memory in use, and its peak, can be read around one measured step.
// It lives in a program of its own: no other benchmark pays for the counting.

#include "AllocationMeter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* counted(void* pointer)
{
    if (!pointer) return nullptr;
    const std::size_t now = inUse.fetch_add(malloc_usable_size(pointer), std::memory_order_relaxed) +
                            malloc_usable_size(pointer);
    std::size_t seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {}
    return pointer;
}

void released(void* pointer)
{
    if (!pointer) return;
    inUse.fetch_sub(malloc_usable_size(pointer), std::memory_order_relaxed);
    std::free(pointer);
}

void* allocate(std::size_t size)
{
    void* pointer = counted(std::malloc(size == 0 ? 1 : size));
    if (!pointer) throw std::bad_alloc();
    return pointer;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    void* pointer = nullptr;
    if (posix_memalign(&pointer, static_cast<std::size_t>(alignment), size == 0 ? 1 : size) != 0)
        throw std::bad_alloc();
    return counted(pointer);
}

} // namespace

namespace allocation_meter {

std::size_t bytesInUse() { return inUse.load(std::memory_order_relaxed); }

void resetPeak() { peak.store(inUse.load(std::memory_order_relaxed), std::memory_order_relaxed); }

std::size_t peakBytes() { return peak.load(std::memory_order_relaxed); }

} // namespace allocation_meter

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }

void operator delete(void* pointer) noexcept { released(pointer); }
void operator delete[](void* pointer) noexcept { released(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { released(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { released(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { released(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { released(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { released(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { released(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept { released(pointer); }
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept { released(pointer); }
