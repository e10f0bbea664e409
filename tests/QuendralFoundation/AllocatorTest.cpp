#include "QuendralFoundation/Allocator.h"

#include <gtest/gtest.h>

#include "support/AllocatorProbe.h"

namespace quendral {
namespace {

TEST(Allocator, AFreedLargeBlockGoesBackToTheSystemEvenAfterALargerOne)
{
    allocator::returnFreedMemoryPromptly();
    EXPECT_LT(test_support::heapKeptOfAFreedBlockAfterALargerOne(), 1u << 20);
}

} // namespace
} // namespace quendral
