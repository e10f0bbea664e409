#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingPhotoFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/ScratchFolder.h"

namespace quendral {
namespace {

// Names in a detail come from what eBay sent: only a plain name whose file,
// links resolved, lies in the session's image folder may be read or sent on.
TEST(SellerActiveListingPhotoFilesTest, OnlyPhotosInsideTheSessionFolderAreReadable)
{
    const test_support::ScratchFolder scratch;
    const auto folder = scratch / "ebay-active-listing-edit-images";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "1.jpg") << "jpeg";
    std::ofstream(folder / "2.jpg") << "jpeg";
    std::ofstream(scratch / "profile.json") << "{}";
    std::filesystem::create_symlink(scratch / "profile.json", folder / "3.jpg");

    EbaySellerActiveListingDetail detail;
    detail.imageDirectoryURL = Url::fromFilePath(folder);
    const std::vector<SavedDraftImage> images = {
        {Uuid::random(), "a.jpg", "1.jpg"},       {Uuid::random(), "b.jpg", "../profile.json"},
        {Uuid::random(), "c.jpg", "3.jpg"},       {Uuid::random(), "d.jpg", "2.jpg"},
        {Uuid::random(), "e.jpg", "missing.jpg"}, {Uuid::random(), "f.jpg", (scratch / "profile.json").string()},
    };

    const auto files = SellerActiveListingPhotoFiles::readablePhotoFiles(detail, images);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "1.jpg");
    EXPECT_EQ(files[1].filename(), "2.jpg");
    EXPECT_FALSE(SellerActiveListingPhotoFiles::photoFile(detail, images[2]).has_value());

    // A detail whose folder is not a local file address reads nothing.
    detail.imageDirectoryURL = *Url::parse("https://i.ebayimg.com/images/");
    EXPECT_TRUE(SellerActiveListingPhotoFiles::readablePhotoFiles(detail, images).empty());
}

} // namespace
} // namespace quendral
