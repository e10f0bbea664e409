#include "QuendralMornex/PhotoViewer/PhotoLightboxModel.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

PhotoViewerContext photosContext(int count, int initialIndex)
{
    std::vector<PhotoViewerItem> items;
    for (int index = 0; index < count; ++index)
        items.push_back({.id = Uuid::random(),
                         .imageFilePath = "/photos/" + std::to_string(index) + ".jpg",
                         .rotationDegrees = index == 1 ? 90.0 : 0.0,
                         .isPrimary = index == 0,
                         .caption = "Photo " + std::to_string(index + 1)});
    return PhotoViewerContext("Lamp", std::move(items), initialIndex);
}

TEST(PhotoLightboxModel, OpensOnTheClampedInitialPhoto)
{
    const std::vector<std::tuple<int, int, int>> cases{{5, 2, 2}, {5, 9, 4}, {5, -3, 0}, {0, 3, 0}, {1, 0, 0}};
    for (const auto& [count, initialIndex, expected] : cases) {
        PhotoLightboxModel model;
        model.setContext(photosContext(count, initialIndex));
        EXPECT_EQ(model.selectedIndex(), expected) << count << " " << initialIndex;
        EXPECT_FALSE(model.isZoomed());
    }
}

TEST(PhotoLightboxModel, StepsWithinTheListAndIgnoresUpAndDown)
{
    PhotoLightboxModel model;
    model.setContext(photosContext(3, 0));
    EXPECT_EQ(model.counterText(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(model.canGoPrevious());
    model.handleMoveCommand(PhotoLightboxModel::Left);
    EXPECT_EQ(model.selectedIndex(), 0);
    model.handleMoveCommand(PhotoLightboxModel::Right);
    model.next();
    EXPECT_EQ(model.selectedIndex(), 2);
    EXPECT_FALSE(model.canGoNext());
    model.handleMoveCommand(PhotoLightboxModel::Right);
    model.handleMoveCommand(PhotoLightboxModel::Up);
    model.handleMoveCommand(PhotoLightboxModel::Down);
    EXPECT_EQ(model.selectedIndex(), 2);
    EXPECT_EQ(model.counterText(), QStringLiteral("3 / 3"));
    model.previous();
    EXPECT_EQ(model.currentItem()->caption, "Photo 2");
    EXPECT_EQ(model.currentItemMap().value(QStringLiteral("rotationDegrees")).toDouble(), 90);
}

TEST(PhotoLightboxModel, EveryChangeOfPhotoTurnsZoomOff)
{
    PhotoLightboxModel model;
    model.setContext(photosContext(3, 1));
    model.toggleZoom();
    EXPECT_TRUE(model.isZoomed());
    model.next();
    EXPECT_FALSE(model.isZoomed());

    // The thumbnail of the photo already shown keeps it and unzooms.
    model.toggleZoom();
    model.select(2);
    EXPECT_EQ(model.selectedIndex(), 2);
    EXPECT_FALSE(model.isZoomed());

    // Stepping past the end changes nothing, zoom included.
    model.toggleZoom();
    model.next();
    EXPECT_TRUE(model.isZoomed());
}

TEST(PhotoLightboxModel, OnePhotoOrNone)
{
    PhotoLightboxModel model;
    model.setContext(photosContext(1, 0));
    EXPECT_EQ(model.counterText(), QStringLiteral("1 / 1"));
    EXPECT_FALSE(model.canGoPrevious());
    EXPECT_FALSE(model.canGoNext());

    model.setContext(photosContext(0, 0));
    EXPECT_FALSE(model.hasCurrentItem());
    EXPECT_EQ(model.counterText(), QString());
    model.handleMoveCommand(PhotoLightboxModel::Right);
    model.handleMoveCommand(PhotoLightboxModel::Left);
    EXPECT_EQ(model.selectedIndex(), 0);
    EXPECT_FALSE(model.canGoNext());
}

} // namespace
} // namespace quendral
