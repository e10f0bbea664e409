#include "QuendralWorkflowCore/PhotoWorkspace/ImageSelectionCoordinator.h"

#include <gtest/gtest.h>

#include "support/PhotoWorkspaceFixtures.h"

namespace quendral {
namespace {

using namespace ImageSelectionCoordinator;
using namespace photo_workspace_test;

TEST(ImageSelectionCoordinatorTest, SelectionsFollowLibraryAndRowOrder)
{
    const std::vector<ImportedImage> library{photo("1"), photo("2"), photo("3")};
    EXPECT_TRUE(orderedSelectedPoolImageIDs(library, {}).empty());
    EXPECT_EQ(orderedSelectedPoolImageIDs(library, {library[2].id, library[0].id, Uuid::random()}),
              (std::vector<Uuid>{library[0].id, library[2].id}));

    const ImageRow shown = row(library);
    const Uuid gone = Uuid::random();
    const RowImageSelections selections{{shown.id, {library[2].id, library[0].id, gone}}};
    EXPECT_EQ(orderedSelectedRowImageIDs(&shown, selections, shown.id),
              (std::vector<Uuid>{library[0].id, library[2].id}));
    EXPECT_TRUE(orderedSelectedRowImageIDs(nullptr, selections, shown.id).empty());
    EXPECT_TRUE(orderedSelectedRowImageIDs(&shown, selections, Uuid::random()).empty());
    EXPECT_EQ(selectedRowImageCount(selections, shown.id), 3) << "a photo that left the row still counts";
    EXPECT_EQ(selectedRowImageCount(selections, Uuid::random()), 0);
    EXPECT_TRUE(isRowImageSelected(selections, shown.id, library[0].id));
    EXPECT_FALSE(isRowImageSelected(selections, shown.id, library[1].id));
    EXPECT_FALSE(isRowImageSelected({}, shown.id, library[0].id));
}

} // namespace
} // namespace quendral
