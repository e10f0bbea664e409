#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ScratchFolder.h"

namespace quendral {
namespace {

TEST(ReadableStoredImageFileTest, OnlyRegularFilesInsideTheFolderWithLinksResolvedAreRead)
{
    const test_support::ScratchFolder scratch;
    const auto folder = scratch / "edit-images";
    std::filesystem::create_directories(folder / "sub");
    const auto write = [](const std::filesystem::path& path) { std::ofstream(path) << "jpeg"; };
    write(folder / "a.jpg");
    write(scratch / "outside.jpg");
    std::filesystem::create_symlink(scratch / "outside.jpg", folder / "escape.jpg");
    std::filesystem::create_symlink(folder / "a.jpg", folder / "alias.jpg");
    std::filesystem::create_directory_symlink(scratch.path(), folder / "up");

    const auto readable = readableStoredImageFile(folder, "a.jpg");
    ASSERT_TRUE(readable.has_value());
    EXPECT_EQ(*readable, std::filesystem::canonical(folder / "a.jpg"));
    EXPECT_TRUE(readableStoredImageFile(folder, "alias.jpg").has_value());
    for (const char* refused : {"escape.jpg", "missing.jpg", "sub", "up/outside.jpg", "../outside.jpg", "..", "."}) {
        EXPECT_FALSE(readableStoredImageFile(folder, refused).has_value()) << refused;
    }
    EXPECT_FALSE(readableStoredImageFile(scratch / "gone", "a.jpg").has_value());

    // Found by its path, the file's own folder is its photo folder.
    EXPECT_EQ(readablePhotoFile(folder / "a.jpg"), readable);
    EXPECT_FALSE(readablePhotoFile(folder / "escape.jpg").has_value());

    // A photo folder that is a link is refused whole, even for a file that lies in it.
    const auto linkedFolder = scratch / "linked-images";
    std::filesystem::create_directory_symlink(folder, linkedFolder);
    EXPECT_TRUE(isLinkedPhotoFolder(linkedFolder));
    EXPECT_FALSE(isLinkedPhotoFolder(folder));
    EXPECT_FALSE(readableStoredImageFile(linkedFolder, "a.jpg").has_value());
    EXPECT_FALSE(readablePhotoFile(linkedFolder / "a.jpg").has_value());
}

} // namespace
} // namespace quendral
