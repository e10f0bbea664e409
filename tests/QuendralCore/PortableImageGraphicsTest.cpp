#include "QuendralCore/PortableImageGraphics.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

TEST(PortableImageGraphics, BitmapContextSizes)
{
    EXPECT_FALSE(PortableImageGraphics::makeBitmapContext(0, 10, std::nullopt));
    EXPECT_FALSE(PortableImageGraphics::makeBitmapContext(10, -1, 0xFFFFFFFFu));
    const auto one = PortableImageGraphics::makeBitmapContext(1, 1, std::nullopt);
    ASSERT_TRUE(one);
    // Without a fill colour the canvas stays transparent.
    EXPECT_EQ(one->image().pixels, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    const auto white = PortableImageGraphics::makeBitmapContext(2, 1, 0xFFFFFFFFu);
    ASSERT_TRUE(white);
    EXPECT_EQ(white->image().pixels, std::vector<std::uint8_t>(8, 255));
}

TEST(PortableImageGraphics, JpegEncoding)
{
    auto canvas = PortableImageGraphics::makeBitmapContext(8, 4, 0x336699FFu);
    ASSERT_TRUE(canvas);
    const auto jpeg = PortableImageGraphics::jpegData(canvas->image(), 0.8);
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(images::containerType(*jpeg), ImageContainerType::jpeg);
    EXPECT_EQ(images::pixelSize(*jpeg), (PixelSize{8, 4}));
    // An image that cannot be encoded yields nothing rather than partial data.
    EXPECT_FALSE(PortableImageGraphics::jpegData(RgbaImage{}, 0.8));
    EXPECT_FALSE(PortableImageGraphics::jpegData(RgbaImage{4, 4, {1, 2, 3}}, 0.8));
}

TEST(PortableImageGraphics, QuartzRectangles)
{
    EXPECT_EQ(PortableImageGraphics::quartzDrawRect({10, 0, 50, 100}, 1000), (GraphicsRect{10, 900, 50, 100}));
    EXPECT_EQ(PortableImageGraphics::quartzDrawRect({0, 900, 50, 100}, 1000), (GraphicsRect{0, 0, 50, 100}));
}

} // namespace
} // namespace quendral
