#include "QuendralWorkflowCore/DraftStorage/DraftPhotoDigestCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/DraftStorage/DraftFileWriteSequence.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

TEST(DraftPhotoDigestCacheTest, DigestsAreKeptUntilTheFileChanges)
{
    test_support::ScratchFolder scratch;
    const auto folder = scratch.path() / "images";
    files::createDirectories(folder);
    files::writeAtomically(folder / "A.jpg", "abc");
    DraftPhotoDigestCache cache;

    EXPECT_EQ(cache.digest(folder, "A.jpg"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(cache.digest(folder, "A.jpg"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(cache.hashedFileCount(), 1u);

    files::writeAtomically(folder / "A.jpg", "abcd");
    EXPECT_EQ(cache.digest(folder, "A.jpg"), "88d4266fd4e6338d13b845fcf289579d209c897823b9217da3e161936f031589");
    EXPECT_EQ(cache.hashedFileCount(), 2u);
}

TEST(DraftPhotoDigestCacheTest, NamesThatAreNotPlainAndMissingFilesHaveNoDigest)
{
    test_support::ScratchFolder scratch;
    const auto folder = scratch.path() / "images";
    files::createDirectories(folder / "sub");
    files::writeAtomically(scratch.path() / "outside.jpg", "x");
    DraftPhotoDigestCache cache;

    for (const char* name : {"../outside.jpg", "", " ", ".", "..", "sub", "missing.jpg", "sub/../../outside.jpg"}) {
        EXPECT_EQ(cache.digest(folder, name), "") << name;
    }
    EXPECT_EQ(cache.hashedFileCount(), 0u);
}

TEST(DraftFileWriteSequenceTest, AnOlderListIsNotWrittenOverANewerOne)
{
    DraftFileWriteSequence sequence;
    const auto older = sequence.nextTicket();
    const auto failing = sequence.nextTicket();
    const auto newer = sequence.nextTicket();
    std::vector<int> written;

    EXPECT_THROW(sequence.writeInOrder(failing, [] { throw std::runtime_error("disk full"); }), std::runtime_error);
    // A failed write counts as not written: the older list may still go.
    EXPECT_TRUE(sequence.writeInOrder(older, [&] { written.push_back(1); }));
    EXPECT_TRUE(sequence.writeInOrder(newer, [&] { written.push_back(3); }));
    EXPECT_FALSE(sequence.writeInOrder(older, [&] { written.push_back(1); }));
    EXPECT_EQ(written, (std::vector<int>{1, 3}));
}

} // namespace
} // namespace quendral
