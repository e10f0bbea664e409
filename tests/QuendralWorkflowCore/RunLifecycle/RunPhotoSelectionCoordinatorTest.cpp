#include "QuendralWorkflowCore/RunLifecycle/RunPhotoSelectionCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

using namespace RunPhotoSelectionCoordinator;

ImportedImage photo(std::string original, std::string stored, double importedAt)
{
    return ImportedImage(Uuid::random(), std::move(original), std::move(stored), date::fromUnixSeconds(importedAt));
}

TEST(RunPhotoSelectionCoordinatorTest, EveryPhotoGoesInRowOrder)
{
    // Imported in another order, and two share an original name; the stored
    // file of the last one does not exist, which the selection never checks.
    const std::vector<ImportedImage> row = {photo("back.jpg", "B2.jpg", 300), photo("front.jpg", "A1.jpg", 100),
                                            photo("back.jpg", "missing.jpg", 200)};
    const SelectedRunPhotos selected = selectedRunPhotos(
        row, [](const ImportedImage& image) { return Url::fromFilePath("/data/images/" + image.storedFilename); });
    EXPECT_EQ(selected.imageURLs,
              (std::vector<Url>{Url::fromFilePath("/data/images/B2.jpg"), Url::fromFilePath("/data/images/A1.jpg"),
                                Url::fromFilePath("/data/images/missing.jpg")}));
    EXPECT_EQ(summaryLines(selected),
              (std::vector<std::string>{"AI Photo Count: 3", "AI Photos: back.jpg, front.jpg, back.jpg"}));
}

TEST(RunPhotoSelectionCoordinatorTest, LocationsAreNamedByTheirLastComponent)
{
    const std::vector<Url> urls = {Url::fromFilePath("/tmp/a b.heic"), Url::fromFilePath("/tmp/x/IMG_1.JPG")};
    const SelectedRunPhotos selected = selectedRunPhotos(urls);
    EXPECT_EQ(selected.imageURLs, urls);
    EXPECT_EQ(selected.displayNames, (std::vector<std::string>{"a b.heic", "IMG_1.JPG"}));
    EXPECT_EQ(summaryLines(selectedRunPhotos(std::vector<Url>{})),
              (std::vector<std::string>{"AI Photo Count: 0", "AI Photos: "}));
}

} // namespace
} // namespace quendral
