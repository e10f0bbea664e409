#include "QuendralMornex/PhotoViewer/PreviewAspectRatio.h"

#include <gtest/gtest.h>

#include <limits>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Images.h"
#include "support/ImageFixtures.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

std::filesystem::path writeJpeg(const std::filesystem::path& file, int width, int height)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 4, 200);
    files::writeAtomically(file, images::encodeJpeg(image, 0.8));
    return file;
}

TEST(PreviewAspectRatioTest, QuarterTurnsAreRoundedWholeDegreesAfterWholeTurns)
{
    struct Case {
        double degrees;
        bool quarterTurn;
    };
    for (const Case& c : std::vector<Case>{{0, false},
                                           {90, true},
                                           {180, false},
                                           {-180, false},
                                           {270, true},
                                           {-90, true},
                                           {-270, true},
                                           {360, false},
                                           {450, true},
                                           {-450, true},
                                           {720, false},
                                           {89.5, true},
                                           {-89.5, true},
                                           {89.4, false},
                                           {45, false},
                                           {std::numeric_limits<double>::quiet_NaN(), false},
                                           {std::numeric_limits<double>::infinity(), false}}) {
        EXPECT_EQ(PreviewAspectRatio::isQuarterTurn(c.degrees), c.quarterTurn) << c.degrees;
    }
}

TEST(PreviewAspectRatioTest, TheRatioComesFromTheHeaderAndTheRotation)
{
    test_support::ScratchFolder folder;
    const auto landscape = writeJpeg(folder / "landscape.jpg", 400, 300);
    for (const double degrees : {0.0, 180.0, -180.0, 360.0}) {
        EXPECT_DOUBLE_EQ(PreviewAspectRatio::previewImageAspectRatio(landscape, degrees), 400.0 / 300.0) << degrees;
    }
    for (const double degrees : {90.0, 270.0, -90.0, -270.0, 450.0}) {
        EXPECT_DOUBLE_EQ(PreviewAspectRatio::previewImageAspectRatio(landscape, degrees), 0.75) << degrees;
    }
    files::writeAtomically(folder / "photo.heic", test::heicFixture());
    EXPECT_DOUBLE_EQ(PreviewAspectRatio::previewImageAspectRatio(folder / "photo.heic", 0), 2.0);
    // Anything that cannot be measured is square.
    files::writeAtomically(folder / "notes.jpg", Bytes{'n', 'o', 't', 'e'});
    EXPECT_EQ(PreviewAspectRatio::previewImageAspectRatio(folder / "missing.jpg", 90), 1.0);
    EXPECT_EQ(PreviewAspectRatio::previewImageAspectRatio(folder / "notes.jpg", 0), 1.0);
    EXPECT_EQ(PreviewAspectRatio::previewImageAspectRatio(folder.path(), 0), 1.0);
}

TEST(PreviewAspectRatioTest, ThePreviewIsTheLargestSizeOfTheRatioInsideItsBox)
{
    struct Case {
        double ratio;
        double width;
        double height;
    };
    for (const Case& c : std::vector<Case>{{1, 272, 272},
                                           {1.5, 408, 272},
                                           {2, 430, 215},
                                           {4, 430, 107.5},
                                           {0.75, 204, 272},
                                           {0.25, 68, 272},
                                           {4000.0 / 3000.0, 272 * 4000.0 / 3000.0, 272},
                                           {0, 430, 272},
                                           {-2, 430, 272},
                                           {std::numeric_limits<double>::quiet_NaN(), 430, 272}}) {
        const QSizeF size = PreviewAspectRatio::previewSize(c.ratio);
        EXPECT_DOUBLE_EQ(size.width(), c.width) << c.ratio;
        EXPECT_DOUBLE_EQ(size.height(), c.height) << c.ratio;
    }
    EXPECT_NEAR(PreviewAspectRatio::previewSize(4000.0 / 3000.0).width(), 362.67, 0.01);
}

} // namespace
} // namespace quendral
