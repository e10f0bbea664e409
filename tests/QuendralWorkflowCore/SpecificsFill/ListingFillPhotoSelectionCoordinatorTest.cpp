#include "QuendralWorkflowCore/SpecificsFill/ListingFillPhotoSelectionCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace PhotoSelection = ListingFillPhotoSelectionCoordinator;

TEST(ListingFillPhotoSelectionCoordinatorTest, ChoiceOfPhotos)
{
    const std::vector<SavedDraftImage> images = {
        SavedDraftImage(Uuid::random(), "front.jpg", "a.jpg"),
        SavedDraftImage(Uuid::random(), "side.jpg", "b.jpg"),
        SavedDraftImage(Uuid::random(), "back.jpg", "c.jpg"),
    };
    const std::set<Uuid> all = PhotoSelection::allImageIDs(images);
    EXPECT_EQ(all.size(), 3u);
    const std::set<Uuid> withoutSide = PhotoSelection::toggledSelection(images[1].id, all);
    EXPECT_EQ(withoutSide.size(), 2u);
    EXPECT_EQ(PhotoSelection::toggledSelection(images[1].id, withoutSide), all);

    // The draft's order, not the order of choosing; unknown identifiers are ignored.
    const std::set<Uuid> chosen = {images[2].id, images[0].id, Uuid::random()};
    const std::vector<SavedDraftImage> selected = PhotoSelection::validatedSelectedImages(images, chosen);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].originalFilename, "front.jpg");
    EXPECT_EQ(selected[1].originalFilename, "back.jpg");

    for (const std::set<Uuid>& nothing : {std::set<Uuid>{}, std::set<Uuid>{Uuid::random()}}) {
        try {
            PhotoSelection::validatedSelectedImages(images, nothing);
            ADD_FAILURE() << "no error";
        } catch (const ListingFillPhotoSelectionError& error) {
            EXPECT_EQ(error.kind(), ListingFillPhotoSelectionError::Kind::noPhotosSelected);
            EXPECT_STREQ(error.what(), "Select at least one photo before running Fill Blank Specifics.");
        }
    }
}

} // namespace
} // namespace quendral
