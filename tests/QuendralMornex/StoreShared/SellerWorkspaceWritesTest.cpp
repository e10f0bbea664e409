#include "QuendralMornex/StoreShared/SellerWorkspaceWrites.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace quendral {
namespace {

// A workspace change looks over the saves still copying while each save's
// job may end on its worker at any moment. When a job lets go of its save
// while the look holds it, the look is the last to hold it and ends it: that
// ending took the lock the look already held, and the window froze at a
// switch. Many rounds make that moment come every run.
TEST(SellerWorkspaceWritesTest, ALookOverTheSavesThatOutlivesASaveEndsItWithoutWaitingOnItself)
{
    SellerWorkspaceWrites writes;
    std::atomic<bool> done = false;
    std::thread looking([&] {
        while (!done) {
            (void)writes.copying();
            (void)writes.copyingOutcomes();
        }
    });
    for (int round = 0; round < 50000; ++round) {
        std::shared_ptr<SellerWorkspaceWrites::Write> write = writes.begin({.drafts = 1, .photos = 2},
                                                                           CancellationToken());
        write.reset();
    }
    done = true;
    looking.join();
    EXPECT_FALSE(writes.copying());
}

} // namespace
} // namespace quendral
