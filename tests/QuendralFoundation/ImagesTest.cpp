#include "QuendralFoundation/Images.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/ParallelWork.h"
#include "QuendralFoundation/PhotoStructure.h"
#include "support/HostilePhotos.h"
#include "support/HostilePngs.h"
#include "support/ImageFixtures.h"
#include "support/PhotoReadWatch.h"
#include "support/ScratchFolder.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace quendral {
namespace {

using test::heicFixture;
using test::makeBmp;
using test::withExifOrientation;
using test_support::PhotoReadWatch;

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;
};

constexpr Rgba red{220, 30, 30};
constexpr Rgba blue{30, 30, 220};
constexpr Rgba white{255, 255, 255};

RgbaImage makeImage(int width, int height, const std::function<Rgba(int, int)>& colourAt)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.reserve(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgba c = colourAt(x, y);
            image.pixels.insert(image.pixels.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                                     static_cast<std::uint8_t>(c.b), static_cast<std::uint8_t>(c.a)});
        }
    }
    return image;
}

RgbaImage solid(int width, int height, Rgba colour)
{
    return makeImage(width, height, [&](int, int) { return colour; });
}

Rgba pixelAt(const RgbaImage& image, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * image.width + x) * 4;
    return {image.pixels[i], image.pixels[i + 1], image.pixels[i + 2], image.pixels[i + 3]};
}

::testing::AssertionResult near(const RgbaImage& image, int x, int y, Rgba expected, int tolerance = 24)
{
    const Rgba actual = pixelAt(image, x, y);
    const int worst = std::max({std::abs(actual.r - expected.r), std::abs(actual.g - expected.g),
                                std::abs(actual.b - expected.b), std::abs(actual.a - expected.a)});
    if (worst <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.r << "," << actual.g << ","
                                         << actual.b << "," << actual.a << ", expected " << expected.r << ","
                                         << expected.g << "," << expected.b << "," << expected.a;
}

/// 40 × 20, red in the top-left quadrant and blue elsewhere: shows where a
/// rotation moved the image's top-left corner.
RgbaImage markedImage()
{
    return makeImage(40, 20, [](int x, int y) { return x < 20 && y < 10 ? red : blue; });
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

TEST(ImagesTest, ContainerTypeComesFromTheFirstBytes)
{
    auto withTail = [](Bytes head) {
        head.resize(head.size() + 16, 0);
        return head;
    };
    const struct {
        Bytes data;
        ImageContainerType expected;
    } cases[] = {
        {withTail({0xFF, 0xD8, 0xFF, 0xE0}), ImageContainerType::jpeg},
        {withTail({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), ImageContainerType::png},
        {withTail(text("GIF87a")), ImageContainerType::gif},
        {withTail(text("GIF89a")), ImageContainerType::gif},
        {text(std::string("RIFF\x24\0\0\0WEBPVP8 ", 16)), ImageContainerType::webp},
        {text(std::string("\0\0\0\x18"
                          "ftypheic\0\0\0\0",
                          16)),
         ImageContainerType::heic},
        {text(std::string("\0\0\0\x18"
                          "ftypmif1\0\0\0\0",
                          16)),
         ImageContainerType::heic},
        {text(std::string("\0\0\0\x18"
                          "ftyphevc\0\0\0\0",
                          16)),
         ImageContainerType::heic},
        {withTail(text("BM")), ImageContainerType::bmp},
        {withTail({'I', 'I', 0x2A, 0x00}), ImageContainerType::tiff},
        {withTail({'M', 'M', 0x00, 0x2A}), ImageContainerType::tiff},
        {{}, ImageContainerType::unknown},
        {{0xFF, 0xD8}, ImageContainerType::unknown},
        {text(std::string("RIFF\x24\0\0\0WAVEfmt ", 16)), ImageContainerType::unknown},
        {text(std::string("\0\0\0\x18"
                          "ftypavif\0\0\0\0",
                          16)),
         ImageContainerType::unknown},
        {text(std::string("\0\0\0\x18"
                          "ftypisom\0\0\0\0",
                          16)),
         ImageContainerType::unknown},
        {withTail(text("GIF90a")), ImageContainerType::unknown},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(images::containerType(cases[i].data), cases[i].expected) << "case " << i;
    }
    EXPECT_EQ(images::containerType(images::encodeJpeg(solid(4, 4, red), 0.8)), ImageContainerType::jpeg);
    EXPECT_EQ(images::containerType(images::encodePng(solid(4, 4, red))), ImageContainerType::png);
    EXPECT_EQ(images::containerType(heicFixture()), ImageContainerType::heic);
}

TEST(ImagesTest, PixelSizeIsReadFromTheHeader)
{
    const Bytes png = images::encodePng(markedImage());
    EXPECT_EQ(images::pixelSize(png), (PixelSize{40, 20}));
    EXPECT_EQ(images::pixelSize(images::encodeJpeg(markedImage(), 0.8)), (PixelSize{40, 20}));
    EXPECT_EQ(images::pixelSize(heicFixture()), (PixelSize{32, 16}));
    EXPECT_EQ(images::pixelSize(makeBmp(markedImage())), (PixelSize{40, 20}));

    // Only the header is needed: a JPEG cut off in its scan data still has a size.
    const Bytes jpeg = images::encodeJpeg(makeImage(300, 200, [](int x, int y) { return Rgba{x % 256, y, 90}; }), 0.9);
    EXPECT_EQ(images::pixelSize(Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2))),
              (PixelSize{300, 200}));

    EXPECT_EQ(images::pixelSize(Bytes{}), std::nullopt);
    EXPECT_EQ(images::pixelSize(text("not an image at all")), std::nullopt);

    // A folder name with brackets must not be taken for load options.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("quendral-images [" + std::to_string(::getpid()) + "]");
    std::filesystem::create_directories(folder);
    const auto file = folder / "photo [1].png";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_EQ(images::pixelSize(file), (PixelSize{40, 20}));
    const RgbaImage fromFile = images::thumbnail(file, 20);
    EXPECT_EQ(fromFile.width, 20);
    EXPECT_EQ(fromFile.height, 10);
    EXPECT_EQ(images::pixelSize(folder / "missing.png"), std::nullopt);
    EXPECT_THROW(images::thumbnail(folder / "missing.png", 20), ImageError);
    std::filesystem::remove_all(folder);
}

TEST(ImagesTest, TheFramesOfAPhotoAreCountedFromItsHeaderAndTheFirstIsTheOneRead)
{
    const std::vector<std::uint32_t> frames = {0xD01818, 0x1818D0, 0x18D018};
    const struct {
        const char* name;
        Bytes bytes;
        int frames;
    } cases[] = {
        {"animated GIF", test::animatedGif(24, 16, frames), 3},
        {"animated WebP", test::animatedWebp(24, 16, frames), 3},
        {"GIF of one frame", test::animatedGif(24, 16, {0xD01818}), 1},
        {"still GIF", test::gifFixture(), 1},
        {"still WebP", test::webpFixture(), 1},
        {"JPEG", images::encodeJpeg(markedImage(), 0.8), 1},
        {"PNG", images::encodePng(markedImage()), 1},
        {"HEIC", heicFixture(), 1},
        {"BMP", makeBmp(markedImage()), 1},
        {"no photo", text("not an image at all"), 1},
        {"nothing", Bytes{}, 1},
    };
    for (const auto& photo : cases) {
        EXPECT_EQ(images::frameCount(photo.bytes), photo.frames) << photo.name;
        if (photo.frames < 2) continue;
        const RgbaImage shown = images::thumbnail(photo.bytes, 64);
        ASSERT_EQ(shown.width, 24) << photo.name;
        EXPECT_EQ(shown.pixels[0], 0xD0) << photo.name;
        EXPECT_EQ(shown.pixels[2], 0x18) << photo.name;
    }
}

TEST(ImagesTest, ExifOrientationTurnsThePhotoUpright)
{
    const Bytes plain = images::encodeJpeg(markedImage(), 0.95);
    const Bytes rotatedRight = withExifOrientation(plain, 6);

    EXPECT_EQ(images::pixelSize(rotatedRight), (PixelSize{40, 20}));
    EXPECT_EQ(images::orientedPixelSize(rotatedRight), (PixelSize{20, 40}));
    EXPECT_EQ(images::orientedPixelSize(withExifOrientation(plain, 3)), (PixelSize{40, 20}));
    EXPECT_EQ(images::orientedPixelSize(plain), (PixelSize{40, 20}));
    EXPECT_EQ(images::orientedPixelSize(text("junk")), std::nullopt);

    // Orientation 6 is shown turned a quarter clockwise: the stored top-left
    // corner ends up at the top right.
    const RgbaImage checks[] = {images::decode(rotatedRight), images::thumbnail(rotatedRight, 100)};
    for (const RgbaImage& upright : checks) {
        ASSERT_EQ(upright.width, 20);
        ASSERT_EQ(upright.height, 40);
        EXPECT_TRUE(near(upright, 15, 5, red));
        EXPECT_TRUE(near(upright, 4, 5, blue));
        EXPECT_TRUE(near(upright, 15, 35, blue));
    }

    // The fast JPEG path applies the orientation and leaves no metadata behind.
    const Bytes jpeg = images::thumbnailJpeg(rotatedRight, 100, 0.9);
    EXPECT_EQ(images::pixelSize(jpeg), (PixelSize{20, 40}));
    EXPECT_EQ(images::orientedPixelSize(jpeg), (PixelSize{20, 40}));
    const std::string jpegText(jpeg.begin(), jpeg.end());
    EXPECT_EQ(jpegText.find("Exif"), std::string::npos);
    EXPECT_TRUE(near(images::decode(jpeg), 15, 5, red));
}

TEST(ImagesTest, ThumbnailLimitsTheLongSideAndNeverEnlarges)
{
    const struct {
        int width;
        int height;
        int maxPixelSize;
        PixelSize expected;
    } cases[] = {
        {400, 100, 200, {200, 50}},  {100, 400, 200, {50, 200}}, {300, 300, 64, {64, 64}},
        {400, 100, 400, {400, 100}}, {40, 20, 1000, {40, 20}},
    };
    for (const auto& c : cases) {
        const RgbaImage source = makeImage(c.width, c.height, [&](int x, int) { return x < c.width / 2 ? red : blue; });
        const Bytes jpeg = images::encodeJpeg(source, 0.9);
        const RgbaImage thumb = images::thumbnail(jpeg, c.maxPixelSize);
        EXPECT_EQ((PixelSize{thumb.width, thumb.height}), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(thumb.pixels.size(), static_cast<size_t>(thumb.width) * thumb.height * 4);
        EXPECT_TRUE(near(thumb, thumb.width / 4, thumb.height / 2, red));
        EXPECT_TRUE(near(thumb, thumb.width * 3 / 4, thumb.height / 2, blue));
        EXPECT_EQ(images::pixelSize(images::thumbnailJpeg(jpeg, c.maxPixelSize, 0.8)), c.expected);
    }
    // An odd aspect ratio keeps its shape within a pixel.
    const RgbaImage odd = images::thumbnail(images::encodePng(solid(1000, 333, red)), 100);
    EXPECT_EQ(odd.width, 100);
    EXPECT_NEAR(odd.height, 33, 1);
}

TEST(ImagesTest, DecodesEveryPhotoKindTheAppAccepts)
{
    // PNG keeps exact pixels, alpha included.
    const RgbaImage translucent = makeImage(3, 2, [](int x, int y) { return Rgba{x * 100, y * 200, 7, 40 + x * 100}; });
    const RgbaImage png = images::decode(images::encodePng(translucent));
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.height, 2);
    EXPECT_EQ(png.pixels, translucent.pixels);

    const RgbaImage heic = images::thumbnail(heicFixture(), 64);
    ASSERT_EQ(heic.width, 32);
    ASSERT_EQ(heic.height, 16);
    EXPECT_TRUE(near(heic, 4, 8, red, 40));
    EXPECT_TRUE(near(heic, 28, 8, blue, 40));

    const RgbaImage bmp = images::decode(makeBmp(markedImage()));
    ASSERT_EQ(bmp.width, 40);
    ASSERT_EQ(bmp.height, 20);
    EXPECT_TRUE(near(bmp, 0, 0, red, 0));
    EXPECT_TRUE(near(bmp, 39, 19, blue, 0));
}

TEST(ImagesTest, OnlyPhotoFormatsAreReadEachByItsOwnReader)
{
    const RgbaImage halves = makeImage(32, 16, [](int x, int) { return x < 16 ? red : blue; });
    const struct {
        const char* name;
        Bytes data;
        bool isPhoto;
    } cases[] = {
        {"JPEG", images::encodeJpeg(halves, 0.9), true},
        {"PNG", images::encodePng(halves), true},
        {"GIF", test::gifFixture(), true},
        {"WebP", test::webpFixture(), true},
        {"HEIC", heicFixture(), true},
        {"BMP", makeBmp(halves), true},
        {"TIFF", test::makeTiff(halves), true},
        // A slide is a tiled TIFF: its picture is read as any TIFF's is.
        {"a microscope slide", test::slideFixture(halves), true},
        {"a PDF", test::pdfFixture(), false},
        {"an SVG drawing", test::svgFixture(), false},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("quendral-formats-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Under a photo's name, as an import stores whatever it is given.
        const auto file = folder / "IMG_0001.jpg";
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(c.data.data()), static_cast<std::streamsize>(c.data.size()));
        if (c.isPhoto) {
            EXPECT_EQ(images::pixelSize(c.data), (PixelSize{32, 16}));
            EXPECT_EQ(images::pixelSize(file), (PixelSize{32, 16}));
            for (const RgbaImage& thumb : {images::thumbnail(c.data, 64), images::thumbnail(file, 64)}) {
                ASSERT_EQ((PixelSize{thumb.width, thumb.height}), (PixelSize{32, 16}));
                EXPECT_TRUE(near(thumb, 4, 8, red, 40));
                EXPECT_TRUE(near(thumb, 28, 8, blue, 40));
            }
            EXPECT_EQ(images::pixelSize(images::thumbnailJpeg(c.data, 16, 0.8)), (PixelSize{16, 8}));
        } else {
            EXPECT_EQ(images::pixelSize(c.data), std::nullopt);
            EXPECT_EQ(images::pixelSize(file), std::nullopt);
            EXPECT_EQ(images::orientedPixelSize(c.data), std::nullopt);
            EXPECT_THROW(images::thumbnail(c.data, 64), ImageError);
            EXPECT_THROW(images::thumbnail(file, 64), ImageError);
            EXPECT_THROW(images::thumbnailJpeg(c.data, 64, 0.8), ImageError);
            EXPECT_THROW(images::decode(c.data), ImageError);
        }
    }
    std::filesystem::remove_all(folder);

    // The readers of documents, drawings, slides and of the many formats of
    // ImageMagick were never so much as loaded.
    std::ifstream mapsFile("/proc/self/maps");
    const std::string maps((std::istreambuf_iterator<char>(mapsFile)), std::istreambuf_iterator<char>());
    for (const char* library : {"libMagickCore", "libopenslide", "libpoppler", "libjxl", "vips-magick.so",
                                "vips-poppler.so", "vips-openslide.so", "vips-jxl.so"}) {
        EXPECT_EQ(maps.find(library), std::string::npos) << library;
    }
    EXPECT_NE(maps.find("vips-heif.so"), std::string::npos) << "the HEIF reader is loaded, alone";
}

TEST(ImagesTest, JpegQualityMapsToFileSizeAndFlattensOnWhite)
{
    std::mt19937 random(7);
    const RgbaImage noisy = makeImage(128, 128, [&](int x, int y) {
        return Rgba{(x * 2 + static_cast<int>(random() % 64)) % 256, (y * 2 + static_cast<int>(random() % 64)) % 256,
                    static_cast<int>(random() % 256)};
    });
    const Bytes low = images::encodeJpeg(noisy, 0.2);
    const Bytes mid = images::encodeJpeg(noisy, 0.82);
    const Bytes high = images::encodeJpeg(noisy, 1.0);
    EXPECT_LT(low.size(), mid.size());
    EXPECT_LT(mid.size(), high.size());
    // Out-of-range qualities are clamped, not rejected.
    EXPECT_EQ(images::encodeJpeg(noisy, 7.5), high);
    EXPECT_EQ(images::encodeJpeg(noisy, -1.0), images::encodeJpeg(noisy, 0.0));
    EXPECT_GT(images::encodeJpeg(noisy, 0.0).size(), 0u);

    const RgbaImage transparent = solid(16, 16, {0, 0, 0, 0});
    EXPECT_TRUE(near(images::decode(images::encodeJpeg(transparent, 0.9)), 8, 8, white, 3));
}

// A photo whose rows are reduced here (a PNG with alpha, an opaque BMP) made
// into a JPEG for a box is laid on white before its last scaling, which then
// scales colour alone: what it shows is the scaled thumbnail laid on white,
// its semi-transparent parts as much as its opaque and clear ones, by the
// file road and the bytes road.
TEST(ImagesTest, APhotoWithAlphaMadeIntoAJpegIsItsThumbnailLaidOnWhite)
{
    const RgbaImage photo = makeImage(1200, 900, [](int x, int y) {
        return Rgba{40 + x / 6, 200 - y / 6, 120, y < 150 ? 0 : y < 750 ? (x * 255) / 1199 : 255};
    });
    const test_support::ScratchFolder folder;
    for (const auto& [name, bytes] :
         {std::pair{"cut-out.png", images::encodePng(photo)}, std::pair{"cut-out.bmp", makeBmp(photo)}}) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = folder.path() / name;
        files::writeAtomically(file, bytes);
        const RgbaImage thumbnail = images::thumbnail(bytes, 400);
        for (const RgbaImage& jpeg : {images::decode(images::thumbnailJpeg(bytes, 400, 1.0)),
                                      images::decode(images::thumbnailJpeg(file, 400, 1.0))}) {
            ASSERT_EQ(jpeg.width, thumbnail.width);
            ASSERT_EQ(jpeg.height, thumbnail.height);
            for (int y = 4; y < jpeg.height; y += 25) {
                for (int x = 4; x < jpeg.width; x += 25) {
                    const Rgba scaled = pixelAt(thumbnail, x, y);
                    const auto onWhite = [&](int colour) {
                        return (colour * scaled.a + 255 * (255 - scaled.a) + 127) / 255;
                    };
                    EXPECT_TRUE(near(jpeg, x, y, {onWhite(scaled.r), onWhite(scaled.g), onWhite(scaled.b)}, 4));
                }
            }
        }
    }
}

TEST(ImagesTest, UnusableInputThrowsImageError)
{
    const Bytes garbage = text("this is certainly not a photograph");
    EXPECT_THROW(images::decode(garbage), ImageError);
    EXPECT_THROW(images::decode(Bytes{}), ImageError);
    EXPECT_THROW(images::thumbnail(garbage, 100), ImageError);
    EXPECT_THROW(images::thumbnailJpeg(garbage, 100, 0.8), ImageError);
    EXPECT_THROW(images::thumbnail(images::encodePng(solid(4, 4, red)), 0), ImageError);
    EXPECT_THROW(images::encodeJpeg(RgbaImage{}, 0.8), ImageError);
    RgbaImage shortPixels = solid(4, 4, red);
    shortPixels.pixels.resize(10);
    EXPECT_THROW(images::encodePng(shortPixels), ImageError);
    // A PNG header with nothing after it cannot be decoded.
    const Bytes png = images::encodePng(solid(64, 64, red));
    EXPECT_THROW(images::decode(Bytes(png.begin(), png.begin() + 40)), ImageError);

    try {
        images::decode(garbage);
    } catch (const ImageError& error) {
        EXPECT_NE(std::string(error.what()).find("could not be decoded"), std::string::npos) << error.what();
    }
    // The failure leaves nothing behind that would spoil the next call.
    EXPECT_EQ(images::decode(images::encodePng(solid(2, 2, red))).width, 2);
}

// A header is held to one pixel limit before a pixel is decoded, and data
// that ends before the last row is refused, never padded: by every road a
// photo takes (from its bytes or its file, whole or scaled), in every format.
TEST(ImagesTest, HeadersClaimingMoreThanAPhotoAndDataEndingEarlyAreRefused)
{
    const test_support::ScratchFolder folder;
    const Bytes png = images::encodePng(solid(300, 200, red));
    const Bytes jpeg = images::encodeJpeg(solid(300, 200, red), 0.8);
    std::vector<test::HostilePhoto> refused = test::hostilePhotos();
    refused.push_back(
        {"cut-in-half.png", Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2))});
    refused.push_back(
        {"cut-in-half.jpg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2))});
    for (const test::HostilePhoto& photo : refused) {
        SCOPED_TRACE(photo.name);
        const std::filesystem::path file = folder.path() / photo.name;
        files::writeAtomically(file, photo.bytes);
        EXPECT_THROW(images::thumbnail(photo.bytes, 96), ImageError);
        EXPECT_THROW(images::thumbnail(file, 96), ImageError);
        EXPECT_THROW(images::thumbnailJpeg(photo.bytes, 2048, 0.82), ImageError);
        EXPECT_THROW(images::decode(photo.bytes), ImageError);
    }
    // At the limit and whole, a photo is read.
    EXPECT_TRUE(images::isReadablePhotoSize(20000, 10000));
    EXPECT_FALSE(images::isReadablePhotoSize(20001, 10000));
    EXPECT_FALSE(images::isReadablePhotoSize(1LL << 31, 1LL << 31));
    EXPECT_EQ(images::thumbnail(png, 96).width, 96);
    EXPECT_EQ(images::decode(jpeg).width, 300);
}

// A HEIC is read from the phone's own thumbnail wherever that covers the
// size asked for, and from its main picture otherwise; a check that the
// photo's rows are there reads the main picture whatever the size.
TEST(ImagesTest, AHeicIsReadFromItsOwnThumbnailWhereThatIsLargeEnough)
{
    const test_support::ScratchFolder folder;
    const Bytes heic = test::heicWithThumbnail(640, 480, 0xDC1E1E, 160, 0x1E1EDC);
    const std::filesystem::path file = folder.path() / "phone.heic";
    files::writeAtomically(file, heic);
    for (const auto& [size, colour] : {std::pair{96, blue}, std::pair{160, blue}, std::pair{320, red}}) {
        SCOPED_TRACE(size);
        for (const RgbaImage& read : {images::thumbnail(file, size), images::thumbnail(heic, size)}) {
            EXPECT_EQ(read.width, size);
            EXPECT_TRUE(near(read, read.width / 2, read.height / 2, colour, 40));
        }
    }
    EXPECT_TRUE(near(images::decode(heic), 320, 240, red, 40));
    EXPECT_NO_THROW(images::checkReadable(heic));
}

// What a HEIC's decode holds depends on how its pictures are coded, which
// its header tells before the HEIF library opens it: the chroma share and
// the depth of its HEVC settings, the costliest of its pictures (its own
// thumbnail's included), or the costliest there is when the header names
// none that can be read.
TEST(ImagesTest, AHeicsCodingIsReadFromItsHeader)
{
    const auto codingOf = [](const Bytes& heic) {
        photo_structure::ByteStream stream(heic);
        return photo_structure::heicCoding(stream);
    };
    EXPECT_EQ(codingOf(test::heicOfOneColour(64, 48, 0x3C78B4, 8)), (photo_structure::HeicCoding{1, 8}));
    EXPECT_EQ(codingOf(test::heicOfOneColour(64, 48, 0x3C78B4, 10, 32)), (photo_structure::HeicCoding{1, 10}));
    const photo_structure::HeicCoding costliest{4, 16};
    const Bytes phone = test::heicOfOneColour(64, 48, 0x3C78B4, 8);
    EXPECT_EQ(codingOf(Bytes(phone.begin(), phone.begin() + 40)), costliest) << "cut before its properties";
    Bytes renamed = phone;
    const auto settings = std::search(renamed.begin(), renamed.end(), std::begin("hvcC"), std::end("hvcC") - 1);
    ASSERT_NE(settings, renamed.end());
    std::copy_n("av1C", 4, settings);
    EXPECT_EQ(codingOf(renamed), costliest) << "another codec's settings";
    // No bytes to copy from, or none to copy into: nothing is copied (the
    // sanitizers of the asan preset and of the fuzzers stop a copy from or
    // into no memory, even of no bytes).
    EXPECT_EQ(codingOf(Bytes{}), costliest) << "an empty file";
    EXPECT_EQ(codingOf(Bytes{0, 0, 0, 8, 'm', 'e', 't', 'a'}), costliest) << "an empty metadata box";
}

// Formats whose readers hold a whole frame are held to the memory every read
// shares, before a pixel is decoded: a lossless WebP or a GIF of 14,000
// pixels a side, in kilobytes, would take gigabytes and is refused; a BMP is
// read at the reduction its use allows, never whole, and refused at full size.
TEST(ImagesTest, WholeFrameFormatsAreHeldToTheMemoryReadsShare)
{
    const test_support::ScratchFolder folder;
    for (const test::HostilePhoto& photo :
         {test::HostilePhoto{"lossless.webp", test::losslessWebpOfOneColour(14000, 14000)},
          test::HostilePhoto{"whole.gif", test::gifOfOneColour(14000, 14000)}}) {
        SCOPED_TRACE(photo.name);
        const std::filesystem::path file = folder.path() / photo.name;
        files::writeAtomically(file, photo.bytes);
        EXPECT_THROW(images::thumbnail(file, 240), ImageError);
        EXPECT_THROW(images::thumbnailJpeg(photo.bytes, 2048, 0.82), ImageError);
        EXPECT_THROW(images::checkReadable(photo.bytes), ImageError);
    }
    // The same formats at photo sizes read as before.
    EXPECT_EQ(images::thumbnail(test::losslessWebpOfOneColour(3000, 2000), 240).width, 240);
    const RgbaImage gif = images::thumbnail(test::gifOfOneColour(3000, 2000), 240);
    EXPECT_TRUE(near(gif, 120, 80, {200, 30, 30}, 4));

    const Bytes bmp = test::oneBitBmp(14000, 14000);
    const std::filesystem::path file = folder.path() / "scan.bmp";
    files::writeAtomically(file, bmp);
    const RgbaImage small = images::thumbnail(file, 240);
    ASSERT_EQ(small.width, 240);
    EXPECT_TRUE(near(small, 30, 120, {255, 0, 0}, 8));
    EXPECT_TRUE(near(small, 210, 120, {0, 0, 255}, 8));
    const Bytes jpeg = images::thumbnailJpeg(bmp, 2048, 0.82);
    EXPECT_EQ(images::pixelSize(jpeg), (PixelSize{2048, 2048}));
    EXPECT_THROW(images::decode(bmp), ImageError);
}

// What a PNG's structure claims is checked before its reader spends on it:
// image data that inflates past its rows (however few rows the header
// claims) and compressed text past a small budget are refused, by every road
// and by a read of the header alone, having inflated no more than the rows
// and the budget (the files inflate to 660 MB and 1.6 GB); a PNG that only
// carries some text is read.
TEST(ImagesTest, PngsWhoseDataRunsPastTheirRowsAreRefusedBeforeTheyAreInflated)
{
    const test_support::ScratchFolder folder;
    const struct {
        test::HostilePhoto photo;
        std::uint64_t rowsBytes;
    } refused[] = {
        {{"claims-100x100.png", test::pngWithDataPastRows(100, 100, std::uint64_t{660} << 20)}, 100 * (1 + 100 * 3)},
        {{"claims-4000x3000.png", test::pngWithDataPastRows(4000, 3000, std::uint64_t{660} << 20)},
         3000 * (1 + 4000 * 3)},
        {{"text.png", test::pngWithCompressedText(200)}, 64 * (1 + 64 * 3)},
    };
    PhotoReadWatch watch;
    // The rows, the side data's budget, and a block of the inflater's past either.
    const auto mostInflated = [](std::uint64_t rowsBytes) {
        return rowsBytes + photo_structure::pngAncillaryBudgetBytes + 2 * 64 * 1024;
    };
    for (const auto& [photo, rowsBytes] : refused) {
        SCOPED_TRACE(photo.name);
        const std::filesystem::path file = folder.path() / photo.name;
        files::writeAtomically(file, photo.bytes);
        const std::vector<std::pair<const char*, std::function<void()>>> roads = {
            {"thumbnail", [&] { images::thumbnail(file, 240); }},
            {"vision", [&] { images::thumbnailJpeg(photo.bytes, 2048, 0.82); }},
            {"readable", [&] { images::checkReadable(photo.bytes); }},
        };
        for (const auto& [road, read] : roads) {
            watch.reset();
            EXPECT_THROW(read(), ImageError) << road;
            EXPECT_LE(watch.inflated(), mostInflated(rowsBytes)) << road;
        }
    }
    watch.reset();
    EXPECT_EQ(images::pixelSize(refused[2].photo.bytes), std::nullopt);
    EXPECT_EQ(images::pixelSize(folder.path() / "text.png"), std::nullopt);
    EXPECT_LE(watch.inflated(), 2 * mostInflated(0)) << "the size probe reads the header alone";
    const Bytes plain = test::pngWithDataPastRows(300, 200, 0);
    EXPECT_EQ(images::thumbnail(plain, 96).width, 96);
    EXPECT_EQ(images::pixelSize(test::pngWithCompressedText(1)), std::nullopt);
    EXPECT_EQ(images::pixelSize(test::pngWithCompressedText(0)), (PixelSize{64, 64}));
}

/// A zlib stream of one block of fixed codes over `zeros` zero bytes, with
/// what `more` puts before the block's end; a block not the last has no
/// checksum after it, and so no end.
Bytes fixedCodesOverZeros(std::size_t zeros, const std::function<void(test::hostile_photos::LowBitsFirst&)>& more = {},
                          bool last = true)
{
    test::hostile_photos::LowBitsFirst out;
    out.bytes() = {0x78, 0x01};
    out.put(last ? 1 : 0, 1);
    out.put(1, 2);
    for (std::size_t i = 0; i < zeros; ++i) out.put(0x0C, 8);
    if (more) more(out);
    out.put(0, 7);
    Bytes stream = out.finish();
    if (last) test::hostile_photos::putBigEndian32(stream, static_cast<std::uint32_t>((zeros << 16) | 1));
    return stream;
}

/// `stream` with its first two bytes in place of its header: `method` and
/// `flags`, the check bits made to fit.
Bytes withZlibHeader(Bytes stream, std::uint8_t method, std::uint8_t flags)
{
    stream[0] = method;
    stream[1] = static_cast<std::uint8_t>(flags | (31 - (method * 256 + flags) % 31) % 31);
    return stream;
}

// Every zlib stream the library's own inflater refuses is refused on every
// road, and every one it reads is read: each differs from a plain stream of
// a black 8 × 4 picture in one thing, its header, a block or a code set of
// its dynamic codes (zlib reads a distance set of a single code, or of
// none, but no other incomplete set).
TEST(ImagesTest, EveryZlibStreamItsReaderRefusesIsRefusedOnEveryRoad)
{
    using test::DynamicCodes;
    constexpr std::size_t rows = 4 * (1 + 8 * 3);
    const auto codes = [](std::vector<std::pair<int, int>> literals, std::vector<int> distances,
                          bool everyLengthCode = true) {
        DynamicCodes made{std::vector<int>(257), std::move(distances), std::vector<int>(19)};
        for (const auto& [symbol, length] : literals) made.literals[static_cast<std::size_t>(symbol)] = length;
        for (const auto& [symbol, length] :
             std::vector<std::pair<int, int>>{{18, 2}, {0, 2}, {1, 3}, {2, 3}, {17, 3}}) {
            made.lengthCodes[static_cast<std::size_t>(symbol)] = length;
        }
        if (everyLengthCode) made.lengthCodes[3] = 3;
        return made;
    };
    const DynamicCodes plain = codes({{0, 1}, {255, 2}, {256, 2}}, {1, 1});
    const Bytes fixed = fixedCodesOverZeros(rows);
    Bytes trailing = fixed;
    trailing.insert(trailing.end(), {0x00, 0x11, 0x22});
    Bytes damagedChecksum = fixed;
    damagedChecksum.back() ^= 1;
    Bytes storedLengthsDiffer = {0x78, 0x01, 0x01, rows, 0, static_cast<std::uint8_t>(~rows), 0xFE};
    storedLengthsDiffer.resize(storedLengthsDiffer.size() + rows);
    const struct {
        const char* name;
        Bytes stream;
        bool read;
    } streams[] = {
        {"fixed codes", fixed, true},
        {"dynamic codes", test::zlibZerosIn(plain, rows), true},
        {"a 256-byte window", withZlibHeader(fixed, 0x08, 0), true},
        {"bytes after the stream's end", trailing, true},
        {"a distance set of a single code", test::zlibZerosIn(codes({{0, 1}, {255, 2}, {256, 2}}, {1}), rows), true},
        {"no distance codes", test::zlibZerosIn(codes({{0, 1}, {255, 2}, {256, 2}}, {0}), rows), true},
        {"a damaged header check", {0x78, 0x02}, false},
        {"a method other than deflate", withZlibHeader(fixed, 0x77, 0), false},
        {"a 64 KB window", withZlibHeader(fixed, 0x88, 0), false},
        {"a preset dictionary", withZlibHeader(fixed, 0x78, 0x20), false},
        {"no last block", fixedCodesOverZeros(rows, {}, false), false},
        {"a damaged checksum", damagedChecksum, false},
        {"a distance too far back",
         fixedCodesOverZeros(0,
                             [](auto& out) {
                                 test::putHuffmanCode(out, 1, 7); // a copy of 3 bytes
                                 test::putHuffmanCode(out, 0, 5); // from 1 back, before the first byte
                             }),
         false},
        {"a length code past the last",
         fixedCodesOverZeros(rows, [](auto& out) { test::putHuffmanCode(out, 0xC0 + 286 - 280, 8); }), false},
        {"a distance code past the last",
         fixedCodesOverZeros(1,
                             [](auto& out) {
                                 test::putHuffmanCode(out, 1, 7);
                                 test::putHuffmanCode(out, 30, 5);
                             }),
         false},
        {"a block of no type", {0x78, 0x01, 0x07}, false},
        {"stored lengths that differ", storedLengthsDiffer, false},
        {"an incomplete literal set", test::zlibZerosIn(codes({{0, 1}, {256, 2}}, {1, 1}), rows), false},
        {"an over-subscribed literal set", test::zlibZerosIn(codes({{0, 1}, {255, 1}, {256, 2}}, {1, 1}), rows), false},
        {"an incomplete distance set", test::zlibZerosIn(codes({{0, 1}, {255, 2}, {256, 2}}, {2, 2}), rows), false},
        {"an incomplete code length set", test::zlibZerosIn(codes({{0, 1}, {255, 2}, {256, 2}}, {1, 1}, false), rows),
         false},
    };
    const test_support::ScratchFolder folder;
    for (const auto& [name, stream, read] : streams) {
        SCOPED_TRACE(name);
        const Bytes png = test::hostile_pngs::rgbPngOver(8, 4, stream);
        const std::filesystem::path file = folder.path() / "photo.png";
        files::writeAtomically(file, png);
        if (read) {
            EXPECT_EQ(images::thumbnail(file, 240).width, 8);
            EXPECT_EQ(images::pixelSize(images::thumbnailJpeg(png, 2048, 0.82)), (PixelSize{8, 4}));
            EXPECT_NO_THROW(images::checkReadable(png));
            EXPECT_EQ(images::decode(png).width, 8);
        } else {
            EXPECT_THROW(images::thumbnail(file, 240), ImageError);
            EXPECT_THROW(images::thumbnailJpeg(png, 2048, 0.82), ImageError);
            EXPECT_THROW(images::checkReadable(png), ImageError);
            EXPECT_THROW(images::decode(png), ImageError);
        }
    }
}

/// A PNG of one kind with samples that differ from pixel to pixel and
/// channel to channel, with the side data photos carry, written plain or
/// interlaced and its image data split over a few chunks.
struct PngKind {
    const char* name;
    int colourType;
    int bitDepth;
    bool transparency = false;
};

/// Filters unfiltered rows (each a zero, then its bytes) as a writer may,
/// row by row through all five of PNG's filters, `bpp` bytes to a pixel.
void filterEveryKindOfRow(Bytes& raw, std::uint32_t height, std::size_t bpp)
{
    const std::size_t rowSize = raw.size() / height - 1;
    const Bytes plain = raw;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = plain.data() + y * (rowSize + 1) + 1;
        const std::uint8_t* above = y > 0 ? row - (rowSize + 1) : nullptr;
        const auto at = [](const std::uint8_t* bytes, std::size_t i) { return bytes ? int{bytes[i]} : 0; };
        const int filter = static_cast<int>(y % 5);
        std::uint8_t* out = raw.data() + y * (rowSize + 1);
        out[0] = static_cast<std::uint8_t>(filter);
        for (std::size_t i = 0; i < rowSize; ++i) {
            const int left = i >= bpp ? row[i - bpp] : 0;
            const int up = at(above, i);
            const int corner = i >= bpp ? at(above, i - bpp) : 0;
            const int p = left + up - corner;
            const int paeth = std::abs(p - left) <= std::abs(p - up) && std::abs(p - left) <= std::abs(p - corner)
                                  ? left
                              : std::abs(p - up) <= std::abs(p - corner) ? up
                                                                         : corner;
            const int predicted = filter == 1   ? left
                                  : filter == 2 ? up
                                  : filter == 3 ? (left + up) / 2
                                  : filter == 4 ? paeth
                                                : 0;
            out[1 + i] = static_cast<std::uint8_t>(row[i] - predicted);
        }
    }
}

Bytes pngOfKind(const PngKind& kind, std::uint32_t width, std::uint32_t height, bool interlaced,
                bool damagedChecksum = false)
{
    using test::hostile_photos::putBigEndian32;
    using test::hostile_photos::putPngChunk;
    const int channels = kind.colourType == 2 ? 3 : kind.colourType == 4 ? 2 : kind.colourType == 6 ? 4 : 1;
    const int maxSample = (1 << kind.bitDepth) - 1;
    const auto sample = [&](std::uint32_t x, std::uint32_t y, int c) {
        const int limit = kind.colourType == 3 ? std::min(maxSample, 15) : maxSample;
        return static_cast<int>((x * 37 + y * 101 + static_cast<std::uint32_t>(c) * 59 + x * y) % (limit + 1u));
    };
    Bytes raw;
    const auto putRows = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t dx, std::uint32_t dy) {
        for (std::uint32_t y = y0; y < height; y += dy) {
            if (x0 >= width) return;
            raw.push_back(0);
            int bits = 0;
            int pending = 0;
            for (std::uint32_t x = x0; x < width; x += dx) {
                for (int c = 0; c < channels; ++c) {
                    const int value = sample(x, y, c);
                    if (kind.bitDepth == 16) {
                        raw.push_back(static_cast<std::uint8_t>(value >> 8));
                        raw.push_back(static_cast<std::uint8_t>(value));
                        continue;
                    }
                    pending = (pending << kind.bitDepth) | value;
                    bits += kind.bitDepth;
                    if (bits == 8) {
                        raw.push_back(static_cast<std::uint8_t>(pending));
                        bits = pending = 0;
                    }
                }
            }
            if (bits > 0) raw.push_back(static_cast<std::uint8_t>(pending << (8 - bits)));
        }
    };
    if (interlaced) {
        for (const auto& [x0, y0, dx, dy] : std::vector<std::array<std::uint32_t, 4>>{
                 {0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}) {
            putRows(x0, y0, dx, dy);
        }
    } else {
        putRows(0, 0, 1, 1);
        filterEveryKindOfRow(raw, height, static_cast<std::size_t>(std::max(1, channels * kind.bitDepth / 8)));
    }
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    putBigEndian32(header, width);
    putBigEndian32(header, height);
    header.insert(header.end(), {static_cast<std::uint8_t>(kind.bitDepth), static_cast<std::uint8_t>(kind.colourType),
                                 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    putPngChunk(png, "IHDR", header);
    putPngChunk(png, "gAMA", {0, 0, 0xB1, 0x8F});
    putPngChunk(png, "pHYs", {0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1});
    Bytes profile = {'i', 'c', 'c', 0, 0};
    const Bytes text(3000, 'p');
    uLongf packedSize = compressBound(text.size());
    Bytes packed(packedSize);
    compress2(packed.data(), &packedSize, text.data(), text.size(), 9);
    profile.insert(profile.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedSize));
    putPngChunk(png, "iCCP", profile);
    if (kind.colourType == 3) {
        Bytes palette;
        for (int entry = 0; entry < 16; ++entry) {
            palette.insert(palette.end(),
                           {static_cast<std::uint8_t>(entry * 16), static_cast<std::uint8_t>(255 - entry * 9),
                            static_cast<std::uint8_t>(entry * entry)});
        }
        palette.resize(static_cast<std::size_t>(std::min(16, maxSample + 1)) * 3);
        putPngChunk(png, "PLTE", palette);
    }
    if (kind.transparency && kind.colourType == 3) putPngChunk(png, "tRNS", {255, 0, 128, 40, 200});
    if (kind.transparency && kind.colourType == 0) putPngChunk(png, "tRNS", {0, 3});
    if (kind.transparency && kind.colourType == 2) putPngChunk(png, "tRNS", {0, 3, 0, 40, 0, 17});
    putPngChunk(png, "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'a', ' ', 'm', 'u', 'g'});
    uLongf size = compressBound(raw.size());
    Bytes stream(size);
    compress2(stream.data(), &size, raw.data(), raw.size(), 6);
    stream.resize(size);
    if (damagedChecksum) stream.back() ^= 1;
    for (std::size_t at = 0; at < stream.size(); at += 1000) {
        putPngChunk(png, "IDAT",
                    Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                          stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + 1000))));
    }
    putPngChunk(png, "IEND", {});
    return png;
}

/// The mean of every `shrink` × `shrink` block of `image` (fewer at its
/// right and bottom edges), colour weighted by alpha, black where a block
/// is all transparent.
RgbaImage blockMeans(const RgbaImage& image, int shrink)
{
    RgbaImage means{(image.width + shrink - 1) / shrink, (image.height + shrink - 1) / shrink, {}};
    means.pixels.resize(static_cast<std::size_t>(means.width) * means.height * 4);
    for (int outY = 0; outY < means.height; ++outY) {
        for (int outX = 0; outX < means.width; ++outX) {
            std::array<std::uint64_t, 4> sum{};
            std::uint64_t count = 0;
            for (int y = outY * shrink; y < std::min(image.height, (outY + 1) * shrink); ++y) {
                for (int x = outX * shrink; x < std::min(image.width, (outX + 1) * shrink); ++x, ++count) {
                    const std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
                    for (int c = 0; c < 3; ++c) sum[c] += std::uint64_t{pixel[c]} * pixel[3];
                    sum[3] += pixel[3];
                }
            }
            std::uint8_t* out = &means.pixels[(static_cast<std::size_t>(outY) * means.width + outX) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = sum[3] == 0 ? 0 : static_cast<std::uint8_t>((sum[c] + sum[3] / 2) / sum[3]);
            out[3] = static_cast<std::uint8_t>((sum[3] + count / 2) / count);
        }
    }
    return means;
}

/// The largest difference of one sample between two images of one size.
int largestSampleDifference(const RgbaImage& a, const RgbaImage& b)
{
    if (a.width != b.width || a.height != b.height) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) largest = std::max(largest, std::abs(a.pixels[i] - b.pixels[i]));
    return largest;
}

// A PNG reduced by blocks of three, its long side three times the box, with
// a short side around a block's edge: fewer rows or columns than a block, a
// last block one or two wide, none left over. Each block is the mean of what
// it holds, whichever side its last block lies on.
TEST(ImagesTest, APngsLastBlockIsTheMeanOfWhatItHoldsAtEverySideAroundABlocksEdge)
{
    for (const PngKind& kind : {PngKind{"palette 1-bit", 3, 1}, PngKind{"RGBA 8-bit", 6, 8}}) {
        for (const std::uint32_t shortSide : {1u, 2u, 3u, 4u, 5u, 202u, 203u, 204u}) {
            for (const bool wide : {true, false}) {
                SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(shortSide) + (wide ? " high" : " wide"));
                const Bytes png = wide ? pngOfKind(kind, 300, shortSide, false)
                                       : pngOfKind(kind, shortSide, 300, false);
                const RgbaImage reduced = images::thumbnail(png, 100);
                const RgbaImage expected = blockMeans(images::decode(png), 3);
                ASSERT_EQ(reduced.width, expected.width);
                ASSERT_EQ(reduced.height, expected.height);
                EXPECT_LE(largestSampleDifference(reduced, expected), 1);
            }
        }
    }
}

// Every kind of PNG reads as the image library's own reader reads it. A
// plain one read into a box at least twice as small has its rows reduced as
// they stream, whatever their filters, each pixel the mean of its block of
// the library's read of the file (the interlaced one, which the library
// still reads itself, is the same image), within a step of rounding; at its
// full size, and into a box of its own size, it is the same pixels as that read. Data that ends before the
// last row, or whose stream's checksum is not its rows', a damaged image
// data chunk after the stream's end, a palette image without its palette
// and a damaged header are refused on every road.
TEST(ImagesTest, EveryKindOfPngReadsAsItsLibrarysOwnReaderReadsIt)
{
    const test_support::ScratchFolder folder;
    const std::vector<PngKind> kinds = {
        {"grey 1-bit", 0, 1},
        {"grey 2-bit", 0, 2},
        {"grey 4-bit", 0, 4},
        {"grey 8-bit", 0, 8},
        {"grey 16-bit", 0, 16},
        {"grey with its transparent shade", 0, 8, true},
        {"grey and alpha 8-bit", 4, 8},
        {"grey and alpha 16-bit", 4, 16},
        {"palette 1-bit", 3, 1},
        {"palette 4-bit", 3, 4},
        {"palette 8-bit", 3, 8},
        {"palette with transparency", 3, 8, true},
        {"RGB 8-bit", 2, 8},
        {"RGB 16-bit", 2, 16},
        {"RGB with its transparent colour", 2, 16, true},
        {"RGBA 8-bit", 6, 8},
        {"RGBA 16-bit", 6, 16},
    };
    for (const PngKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const Bytes plain = pngOfKind(kind, 301, 203, false);
        const Bytes interlaced = pngOfKind(kind, 301, 203, true);
        const RgbaImage whole = images::decode(interlaced);
        ASSERT_EQ(whole.width, 301);
        EXPECT_EQ(images::decode(plain).pixels, whole.pixels);
        EXPECT_LE(largestSampleDifference(images::thumbnail(plain, 301), whole), 1);
        EXPECT_NO_THROW(images::checkReadable(plain));
        EXPECT_EQ(images::pixelSize(images::thumbnailJpeg(plain, 200, 0.9)), (PixelSize{200, 135}));

        // Three times smaller, with a last column of blocks one pixel wide.
        const Bytes tall = pngOfKind(kind, 202, 300, false);
        const std::filesystem::path file = folder.path() / "tall.png";
        files::writeAtomically(file, tall);
        const RgbaImage reduced = images::thumbnail(tall, 100);
        EXPECT_LE(largestSampleDifference(reduced, blockMeans(images::decode(tall), 3)), 1);
        EXPECT_EQ(images::thumbnail(file, 100).pixels, reduced.pixels);
    }

    const Bytes photo = pngOfKind(kinds[12], 301, 203, false);
    const auto idat = std::search(photo.begin(), photo.end(), std::begin("IDAT"), std::end("IDAT") - 1) - 4;
    const auto iend = photo.end() - 12;
    Bytes short_(photo.begin(), idat + 1000 + 12);
    short_.insert(short_.end(), iend, photo.end());
    // What its reader refuses before a row: a palette image without its
    // palette, a header whose checksum is not its own.
    Bytes withoutPalette = pngOfKind(kinds[10], 301, 203, false);
    const auto palette =
        std::search(withoutPalette.begin(), withoutPalette.end(), std::begin("PLTE"), std::end("PLTE") - 1) - 4;
    withoutPalette.erase(palette, palette + 12 + 16 * 3);
    Bytes damagedHeader = photo;
    damagedHeader[8 + 8 + 13] ^= 1;
    // Image data after the stream's end, its checksum not its own.
    Bytes damagedAfterTheRows(photo.begin(), iend);
    test::hostile_photos::putPngChunk(damagedAfterTheRows, "IDAT", {'m', 'o', 'r', 'e'});
    damagedAfterTheRows.back() ^= 1;
    damagedAfterTheRows.insert(damagedAfterTheRows.end(), iend, photo.end());
    for (const Bytes& refused :
         {short_, pngOfKind(kinds[12], 301, 203, false, true), withoutPalette, damagedHeader, damagedAfterTheRows}) {
        EXPECT_THROW(images::thumbnail(refused, 96), ImageError);
        EXPECT_THROW(images::decode(refused), ImageError);
        EXPECT_THROW(images::checkReadable(refused), ImageError);
        EXPECT_THROW(images::thumbnailJpeg(refused, 2048, 0.82), ImageError);
    }
}

// A JPEG gets one verdict on every road, however many times and on however
// many threads it is read: what lacks data is refused, what only carries
// stray bytes before a segment or a JFIF version readers do not know is read.
TEST(ImagesTest, AJpegGetsOneVerdictOnEveryRoadAtEveryTiming)
{
    const test_support::ScratchFolder folder;
    const test::JpegVariants variants = test::jpegVariants(test::grainyJpeg());
    const struct {
        const char* name;
        const Bytes& bytes;
        bool readable;
    } cases[] = {
        {"less-its-last-bytes.jpg", variants.lessItsLastBytes, false},
        {"cut-in-half.jpg", variants.cutInHalf, false},
        {"stray-bytes.jpg", variants.strayBytesBeforeASegment, true},
        {"jfif-2.01.jpg", variants.jfif201, true},
    };
    for (const auto& photo : cases) {
        SCOPED_TRACE(photo.name);
        const std::filesystem::path file = folder.path() / photo.name;
        files::writeAtomically(file, photo.bytes);
        const std::vector<std::function<void()>> roads = {
            [&] { images::thumbnail(file, 240); },
            [&] { images::thumbnail(photo.bytes, 96); },
            [&] { images::checkReadable(photo.bytes); },
            [&] { images::thumbnailJpeg(photo.bytes, 2048, 0.82); },
        };
        std::atomic<int> reads{0};
        std::atomic<int> refusals{0};
        parallel::mapInOrder(std::vector<int>(12), 6, [&](int) {
            for (const auto& road : roads) {
                try {
                    road();
                    ++reads;
                } catch (const ImageError&) {
                    ++refusals;
                }
            }
            return 0;
        });
        EXPECT_EQ(reads.load(), photo.readable ? 48 : 0);
        EXPECT_EQ(refusals.load(), photo.readable ? 0 : 48);
    }
}

// A decode belongs to the operation of the thread that asks for it, and to
// the threads ParallelWork starts for it: once that is cancelled, no photo
// is read for it any more.
TEST(ImagesTest, ADecodeForACancelledOperationEndsAsACancellation)
{
    const Bytes png = images::encodePng(solid(300, 200, red));
    const CancellationToken operation;
    operation.cancel();
    {
        const CancellationScope scope(operation);
        EXPECT_THROW(images::thumbnail(png, 96), CancellationError);
        EXPECT_THROW(images::thumbnailJpeg(png, 96, 0.8), CancellationError);
        EXPECT_THROW(
            parallel::mapInOrder(std::vector<int>{1, 2, 3}, 3, [&](int) { return images::thumbnail(png, 96).width; }),
            CancellationError);
    }
    EXPECT_EQ(images::thumbnail(png, 96).width, 96) << "outside its scope the operation's end counts for nothing";
}

// A token cancelled while a photo's decode is under way ends it at once,
// whether the decode runs in that operation's own scope or inside an inner
// one that is not cancelled (a run's Stop around a model call), and when the
// token reaches only the work under way as it fires: cancelled a tenth of
// the way through the rows, the read inflates no more than a few rows more.
TEST(ImagesTest, ATokenCancelledInTheMiddleOfADecodeEndsItQuickly)
{
    struct Case {
        const char* name;
        bool nested;
        CancellationScope::Reach reach;
    };
    // 48 megapixels of 16-bit RGBA that inflate a byte at a time: 390 MB of rows.
    const Bytes png = test::pngOfZeros(8064, 6048, 6, 16, false);
    const std::uint64_t rowsBytes = std::uint64_t{6048} * (1 + 8064 * 8);
    for (const Case& scoping : {Case{"in its own scope", false, CancellationScope::Reach::all},
                                Case{"inside an inner scope", true, CancellationScope::Reach::all},
                                Case{"reaching what is under way", true, CancellationScope::Reach::underWay}}) {
        SCOPED_TRACE(scoping.name);
        const CancellationToken operation;
        const CancellationToken inner;
        const PhotoReadWatch watch(operation,
                                   [rowsBytes](PhotoReadWatch::Event event, std::uint64_t, std::uint64_t inflated) {
                                       return event == PhotoReadWatch::Event::inflated && inflated >= rowsBytes / 10;
                                   });
        std::exception_ptr outcome;
        {
            const CancellationScope scope(operation, scoping.reach);
            const CancellationScope innerScope(scoping.nested ? &inner : nullptr);
            try {
                images::thumbnailJpeg(png, 2048, 0.82);
            } catch (...) {
                outcome = std::current_exception();
            }
        }
        ASSERT_TRUE(watch.stopped()) << "the token must be cancelled while the rows are read";
        EXPECT_LE(watch.inflatedAfterTheStop(), std::uint64_t{1} << 20);
        EXPECT_FALSE(watch.scaledAfterTheStop());
        ASSERT_TRUE(outcome) << "the decode ran to its end";
        EXPECT_THROW(std::rethrow_exception(outcome), CancellationError);
    }
    // What starts after a token that reaches only the work under way has
    // fired is not its to end.
    const CancellationToken stopped;
    stopped.cancel();
    const CancellationScope scope(stopped, CancellationScope::Reach::underWay);
    EXPECT_EQ(images::thumbnail(images::encodePng(solid(300, 200, red)), 96).width, 96);
}

// A JPEG's reader decodes it as it takes the file (a thumbnail of a large
// one is a single piece of the library's work, which no watch of its
// evaluation can end): a run's Stop that comes a quarter of the way through
// the file ends the decode there, as a cancellation, on both roads.
TEST(ImagesTest, AStopWhileAJpegIsDecodedEndsItWhereItIs)
{
    const test_support::ScratchFolder folder;
    const RgbaImage picture = makeImage(4000, 3000, [](int x, int y) {
        return Rgba{(x * 7 + y * 3) % 256, (x ^ y) % 256, (x * y) % 256};
    });
    const Bytes jpeg = images::encodeJpeg(picture, 0.92);
    const std::filesystem::path file = folder.path() / "camera.jpg";
    files::writeAtomically(file, jpeg);
    const std::vector<std::pair<const char*, std::function<void()>>> roads = {
        {"thumbnail", [&] { images::thumbnail(file, 240); }},
        {"vision", [&] { images::thumbnailJpeg(file, 2048, 0.82); }},
    };
    for (const auto& [road, read] : roads) {
        SCOPED_TRACE(road);
        const CancellationToken stop;
        std::uint64_t taken = 0;
        const PhotoReadWatch watch(
            stop, [&taken, size = jpeg.size()](PhotoReadWatch::Event event, std::uint64_t amount, std::uint64_t) {
                if (event == PhotoReadWatch::Event::sourceRead) taken += amount;
                return taken >= size / 4;
            });
        const CancellationScope scope(stop, CancellationScope::Reach::underWay);
        EXPECT_THROW(read(), CancellationError);
        EXPECT_TRUE(watch.stopped()) << "the Stop must come while the file is decoded";
        EXPECT_EQ(watch.sourceReadAfterTheStop(), 0u);
        EXPECT_LT(watch.sourceReadBeforeTheStop(), jpeg.size());
    }
}

// A read of any costly file ends at once when its token is cancelled as the
// read gets going (at its first inflated bytes, for a PNG): the structure
// checks and the readers ask the token as they go, so that it inflates
// hardly anything more, never reaches its scaling, and ends as a cancellation
// unless the file was refused first.
TEST(ImagesTest, ACancelledTokenEndsTheReadOfAnyCostlyFileAtOnce)
{
    const test_support::ScratchFolder folder;
    for (const test::CostlyPhoto& photo : test::costlyPhotos()) {
        SCOPED_TRACE(photo.name);
        const std::filesystem::path file = folder.path() / photo.name;
        files::writeAtomically(file, photo.bytes);
        const bool png = images::containerType(photo.bytes) == ImageContainerType::png;
        const CancellationToken operation;
        const PhotoReadWatch watch(operation, [png](PhotoReadWatch::Event event, std::uint64_t, std::uint64_t) {
            return event == (png ? PhotoReadWatch::Event::inflated : PhotoReadWatch::Event::readStarted);
        });
        bool cancelledRead = false;
        bool refused = false;
        {
            const CancellationScope scope(operation, CancellationScope::Reach::underWay);
            try {
                images::thumbnail(file, 2048);
            } catch (const CancellationError&) {
                cancelledRead = true;
            } catch (const ImageError&) {
                refused = true;
            }
        }
        EXPECT_TRUE(cancelledRead || (refused && !photo.readable)) << "a file that reads ends as a cancellation";
        if (cancelledRead) {
            EXPECT_TRUE(watch.stopped()) << "a cancellation nobody asked for";
        }
        EXPECT_LE(watch.inflatedAfterTheStop(), std::uint64_t{1} << 20);
        EXPECT_FALSE(watch.scaledAfterTheStop());
    }
}

TEST(ImagesTest, RotatesByQuarterTurns)
{
    // Each pixel carries its own coordinates in red and green.
    const RgbaImage source = makeImage(2, 3, [](int x, int y) { return Rgba{x, y, 0}; });
    const RgbaImage clockwise = images::rotated(source, 90);
    ASSERT_EQ(clockwise.width, 3);
    ASSERT_EQ(clockwise.height, 2);
    // The left column, read bottom-up, becomes the top row.
    EXPECT_TRUE(near(clockwise, 0, 0, {0, 2, 0}, 0));
    EXPECT_TRUE(near(clockwise, 2, 0, {0, 0, 0}, 0));
    EXPECT_TRUE(near(clockwise, 2, 1, {1, 0, 0}, 0));

    const RgbaImage half = images::rotated(source, 180);
    EXPECT_TRUE(near(half, 0, 0, {1, 2, 0}, 0));
    EXPECT_TRUE(near(half, 1, 2, {0, 0, 0}, 0));

    const RgbaImage anticlockwise = images::rotated(source, -90);
    EXPECT_EQ(anticlockwise.pixels, images::rotated(source, 270).pixels);
    EXPECT_TRUE(near(anticlockwise, 0, 0, {1, 0, 0}, 0));
    EXPECT_TRUE(near(anticlockwise, 0, 1, {0, 0, 0}, 0));

    EXPECT_EQ(images::rotated(source, 360).pixels, source.pixels);
    EXPECT_EQ(images::rotated(images::rotated(source, 90), -90).pixels, source.pixels);
    EXPECT_THROW(images::rotated(source, 45), ImageError);
}

TEST(ImagesTest, CanvasDrawsScaledImagesAndClips)
{
    RgbaCanvas canvas(100, 60);
    EXPECT_TRUE(near(canvas.image(), 50, 30, white, 0));

    // Two pixels, red and blue, stretched over an 80 × 40 rectangle.
    const RgbaImage pair = makeImage(2, 1, [](int x, int) { return x == 0 ? red : blue; });
    canvas.draw(pair, 10, 10, 80, 40);
    EXPECT_TRUE(near(canvas.image(), 15, 30, red, 4));
    EXPECT_TRUE(near(canvas.image(), 85, 30, blue, 4));
    EXPECT_TRUE(near(canvas.image(), 9, 30, white, 0));
    EXPECT_TRUE(near(canvas.image(), 90, 30, white, 0));
    EXPECT_TRUE(near(canvas.image(), 50, 9, white, 0));
    EXPECT_TRUE(near(canvas.image(), 50, 50, white, 0));

    // Hanging over the corners: only the part on the canvas is drawn.
    const RgbaImage green = solid(30, 30, {0, 200, 0});
    canvas.draw(green, -10, -10, 20, 20);
    canvas.draw(green, 95, 55, 20, 20);
    EXPECT_TRUE(near(canvas.image(), 0, 0, {0, 200, 0}, 0));
    EXPECT_TRUE(near(canvas.image(), 9, 9, {0, 200, 0}, 0));
    EXPECT_TRUE(near(canvas.image(), 10, 0, white, 0));
    EXPECT_TRUE(near(canvas.image(), 99, 59, {0, 200, 0}, 0));
    EXPECT_TRUE(near(canvas.image(), 94, 59, white, 0));

    // Entirely off the canvas or without area: nothing changes.
    const auto before = canvas.image().pixels;
    canvas.draw(green, 100, 0, 10, 10);
    canvas.draw(green, -20, 20, 20, 10);
    canvas.draw(green, 30, 30, 0, 10);
    canvas.draw(RgbaImage{}, 30, 30, 10, 10);
    EXPECT_EQ(canvas.image().pixels, before);

    // Reductions keep the halves apart.
    const RgbaImage halves = makeImage(200, 100, [](int x, int) { return x < 100 ? red : blue; });
    canvas.draw(halves, 20, 15, 20, 10);
    EXPECT_TRUE(near(canvas.image(), 23, 20, red, 4));
    EXPECT_TRUE(near(canvas.image(), 36, 20, blue, 4));

    // Translucent pixels are blended over what is there.
    canvas.draw(solid(4, 4, {255, 0, 0, 128}), 40, 52, 8, 8);
    EXPECT_TRUE(near(canvas.image(), 44, 56, {255, 127, 127}, 2));
}

TEST(ImagesTest, CanvasScalingDoesNotBleedTransparentColour)
{
    // Opaque red beside fully transparent green: scaled, the edge may fade
    // but must never turn greenish.
    RgbaCanvas canvas(40, 4);
    canvas.draw(makeImage(2, 1, [](int x, int) { return x == 0 ? red : Rgba{0, 255, 0, 0}; }), 0, 0, 40, 4);
    for (int x = 0; x < 40; ++x) {
        const Rgba pixel = pixelAt(canvas.image(), x, 2);
        EXPECT_LE(std::abs(pixel.g - pixel.b), 2) << "x " << x;
    }
    EXPECT_TRUE(near(canvas.image(), 2, 2, red, 4));
    EXPECT_TRUE(near(canvas.image(), 38, 2, white, 4));
}

TEST(ImagesTest, WorksFromSeveralThreadsAtOnce)
{
    std::vector<Bytes> photos;
    for (int i = 0; i < 4; ++i) {
        photos.push_back(images::encodeJpeg(solid(120 + i * 10, 90, i % 2 == 0 ? red : blue), 0.9));
    }
    std::vector<RgbaImage> results(photos.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < photos.size(); ++i) {
        threads.emplace_back([&, i] { results[i] = images::thumbnail(photos[i], 60); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].width, 60);
        EXPECT_TRUE(near(results[i], 30, 20, i % 2 == 0 ? red : blue)) << "photo " << i;
    }
}

TEST(ImagesTest, CanvasFillAndSize)
{
    const RgbaCanvas canvas(3, 2, 0x11223344);
    EXPECT_EQ(canvas.image().width, 3);
    EXPECT_EQ(canvas.image().height, 2);
    EXPECT_TRUE(near(canvas.image(), 2, 1, {0x11, 0x22, 0x33, 0x44}, 0));
    EXPECT_THROW(RgbaCanvas(0, 10), ImageError);
    EXPECT_THROW(RgbaCanvas(10, -1), ImageError);
}

} // namespace
} // namespace quendral
