// The live listing editor's photo gallery over real files: the preview's
// fitted sizes, the thumbnails' selection marks, the photo viewer's opening,
// and the names it refuses to read.

#include "QuendralMornex/SellerListings/ListingPhotoGalleryModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "QuendralMornex/PhotoViewer/PhotoLightboxModel.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

void writeJpeg(const std::filesystem::path& file, int width, int height)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 180);
    files::writeAtomically(file, images::encodeJpeg(image, 0.8));
}

struct ListingPhotoGalleryModelTest : ::testing::Test {
    test_support::ScratchFolder scratch;
    std::filesystem::path folder = scratch / "edit-images";
    Uuid draftID = Uuid::random();
    EbaySellerActiveListingDetail detail;
    ListingPhotoGalleryModel gallery;

    ListingPhotoGalleryModelTest()
    {
        std::filesystem::create_directories(folder);
        writeJpeg(folder / "square.jpg", 40, 40);
        writeJpeg(folder / "wide.jpg", 80, 40);
        writeJpeg(folder / "tall.jpg", 30, 60);
        writeJpeg(scratch / "elsewhere.jpg", 80, 40);
        std::filesystem::create_symlink(scratch / "elsewhere.jpg", folder / "link.jpg");
        detail.imageDirectoryURL = Url::fromFilePath(folder);
        for (const char* name : {"square.jpg", "wide.jpg", "tall.jpg", "link.jpg", "../elsewhere.jpg"}) {
            detail.images.push_back({Uuid::random(), name, name});
        }
        // The host writes what the gallery hands back, as the body does with the main view's state.
        QObject::connect(&gallery, &ListingPhotoGalleryModel::selectionChosen, &gallery,
                         [this](const Uuid& id) { gallery.setStoredSelection(id); });
        QObject::connect(&gallery, &ListingPhotoGalleryModel::photoViewerRequested, &gallery,
                         [this](const PhotoViewerContext& context) { gallery.setPhotoViewerContext(context); });
        QObject::connect(&gallery, &ListingPhotoGalleryModel::photoViewerDismissed, &gallery,
                         [this] { gallery.setPhotoViewerContext(std::nullopt); });
        gallery.setPhotos(draftID, detail);
    }

    QString idOf(std::size_t index) const { return QString::fromStdString(detail.images[index].id.uuidString()); }
    bool isSelected(int row) const
    {
        return gallery.data(gallery.index(row), ListingPhotoGalleryModel::IsSelectedRole).toBool();
    }
    int selectedCount() const
    {
        int count = 0;
        for (int row = 0; row < gallery.rowCount(); ++row) count += isSelected(row) ? 1 : 0;
        return count;
    }
};

TEST_F(ListingPhotoGalleryModelTest, ThePreviewFitsInsideItsBoxByThePhotosProportions)
{
    struct Case {
        std::size_t photo;
        double width;
        double height;
    };
    // A square photo, one twice as wide as high, one twice as high as wide,
    // and two unreadable ones, drawn as a photo whose size cannot be read.
    for (const Case& c : std::vector<Case>{{0, 272, 272}, {1, 430, 215}, {2, 136, 272}, {3, 272, 272}, {4, 272, 272}}) {
        gallery.select(idOf(c.photo));
        EXPECT_EQ(gallery.previewImageID(), idOf(c.photo));
        EXPECT_DOUBLE_EQ(gallery.previewWidth(), c.width) << c.photo;
        EXPECT_DOUBLE_EQ(gallery.previewHeight(), c.height) << c.photo;
        EXPECT_EQ(gallery.previewCaption(), QStringLiteral("Photo %1 of 5").arg(c.photo + 1));
    }
}

TEST_F(ListingPhotoGalleryModelTest, OnlyPlainFilesInsideTheSessionFolderAreShown)
{
    const auto readable = [this](int row) {
        return gallery.data(gallery.index(row), ListingPhotoGalleryModel::IsReadableRole).toBool();
    };
    EXPECT_TRUE(readable(0));
    EXPECT_TRUE(readable(2));
    // A link out of the folder and a name that climbs out of it.
    for (int row : {3, 4}) {
        EXPECT_FALSE(readable(row)) << row;
        EXPECT_TRUE(gallery.data(gallery.index(row), ListingPhotoGalleryModel::ImageURLRole).toUrl().isEmpty());
    }
    gallery.select(idOf(3));
    EXPECT_FALSE(gallery.previewIsReadable());
    EXPECT_TRUE(gallery.previewImageURL().isEmpty());
    // The viewer gets no file for them either.
    const auto context = gallery.photoViewerContext(detail.images[4].id);
    ASSERT_TRUE(context.has_value());
    EXPECT_TRUE(context->items[4].imageFilePath.empty());
    EXPECT_EQ(context->items[0].imageFilePath.filename(), "square.jpg");
}

TEST_F(ListingPhotoGalleryModelTest, TheFirstPhotoIsShownUntilAChoiceIsKeptAndOnlyAKeptChoiceIsMarked)
{
    EXPECT_EQ(gallery.previewImageID(), idOf(0));
    EXPECT_TRUE(gallery.previewIsPrimary());
    EXPECT_EQ(selectedCount(), 0);

    QSignalSpy viewer(&gallery, &ListingPhotoGalleryModel::photoViewerRequested);
    gallery.select(idOf(2));
    EXPECT_EQ(gallery.previewImageID(), idOf(2));
    EXPECT_FALSE(gallery.previewIsPrimary());
    EXPECT_TRUE(isSelected(2));
    EXPECT_EQ(selectedCount(), 1);
    EXPECT_EQ(viewer.count(), 0) << "a thumbnail only changes the choice";

    // A kept choice whose photo is gone: the first photo large, no thumbnail marked.
    gallery.setStoredSelection(Uuid::random());
    EXPECT_EQ(gallery.previewImageID(), idOf(0));
    EXPECT_EQ(selectedCount(), 0);
}

TEST_F(ListingPhotoGalleryModelTest, OpeningTheViewerKeepsAChoiceOrMakesThePhotoShownTheChoice)
{
    gallery.openLightbox(gallery.previewImageID());
    ASSERT_TRUE(gallery.isLightboxOpen());
    EXPECT_EQ(gallery.lightbox()->title(), QStringLiteral("eBay Listing Photos"));
    EXPECT_EQ(gallery.lightbox()->selectedIndex(), 0);
    EXPECT_TRUE(isSelected(0)) << "with nothing kept, the photo shown large becomes the choice";

    gallery.closeLightbox();
    EXPECT_FALSE(gallery.isLightboxOpen());

    gallery.select(idOf(1));
    gallery.openLightbox(idOf(2));
    EXPECT_EQ(gallery.lightbox()->selectedIndex(), 2);
    EXPECT_TRUE(isSelected(1)) << "a kept choice stays";
    EXPECT_EQ(selectedCount(), 1);
}

TEST_F(ListingPhotoGalleryModelTest, ASessionWithoutPhotosHasNoPreviewAndOpensNothing)
{
    detail.images.clear();
    gallery.setPhotos(draftID, detail);
    EXPECT_FALSE(gallery.hasPhotos());
    EXPECT_FALSE(gallery.hasPreview());
    EXPECT_EQ(gallery.rowCount(), 0);
    gallery.openLightbox(QString::fromStdString(Uuid::random().uuidString()));
    EXPECT_FALSE(gallery.isLightboxOpen());
}

} // namespace
} // namespace quendral
