#include "QuendralWorkflowCore/DraftStorage/DraftPhotoDigestCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Files.h"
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

TEST(DraftPhotoDigestCacheTest, AFolderOfPhotosIsDigestedInOrderAndKeptPerFolder)
{
    test_support::ScratchFolder scratch;
    const auto drafts = scratch.path() / "images";
    const auto rows = scratch.path() / "rows";
    files::createDirectories(drafts);
    files::createDirectories(rows);
    files::writeAtomically(drafts / "A.jpg", "abc");
    files::writeAtomically(rows / "A.jpg", "abcd");
    files::writeAtomically(scratch.path() / "outside.jpg", "abc");
    const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    const std::string abcd = "88d4266fd4e6338d13b845fcf289579d209c897823b9217da3e161936f031589";
    DraftPhotoDigestCache cache;

    const std::vector<std::string_view> names = {"A.jpg", "", "../outside.jpg", "missing.jpg", "A.jpg"};
    EXPECT_EQ(cache.digests(drafts, names), (std::vector<std::string>{abc, "", "", "", abc}));
    const std::size_t hashed = cache.hashedFileCount();
    EXPECT_EQ(cache.digests(drafts, names), (std::vector<std::string>{abc, "", "", "", abc}));
    EXPECT_EQ(cache.hashedFileCount(), hashed) << "nothing read again";

    // The same name in another folder is another photo.
    EXPECT_EQ(cache.digest(rows, "A.jpg"), abcd);
    EXPECT_EQ(cache.digest(drafts, "A.jpg"), abc);
    EXPECT_EQ(cache.hashedFileCount(), hashed + 1);

    cache.clear();
    EXPECT_EQ(cache.digest(drafts, "A.jpg"), abc);
    EXPECT_EQ(cache.hashedFileCount(), hashed + 2);
    EXPECT_TRUE(cache.digests(drafts, {}).empty());
}

} // namespace
} // namespace quendral
