#include "QuendralWorkflowCore/LLMPrompts/VisionInputImagePreparer.h"

#include <gtest/gtest.h>

#include "support/HostilePhotos.h"
#include "support/HostilePngs.h"
#include "support/ImageFixtures.h"
#include "support/PhotoReadWatch.h"

#include <filesystem>
#include <functional>
#include <string>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/CancellationScope.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Files.h"

namespace quendral {
namespace {

namespace V = VisionInputImagePreparer;
using test::heicFixture;
using test::withExifOrientation;
using test_support::PhotoReadWatch;

/// A solid image; the left quarter red so that a turn shows.
RgbaImage makeImage(int width, int height)
{
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            const bool marked = x < width / 4;
            p[0] = marked ? 220 : 30;
            p[1] = 40;
            p[2] = marked ? 30 : 200;
            p[3] = 255;
        }
    }
    return image;
}

void put16(Bytes& b, std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void put32(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

/// Uncompressed 8-bit RGB TIFF, one strip, of one colour.
Bytes makeTiff(int width, int height)
{
    const auto w = static_cast<std::uint32_t>(width);
    const auto h = static_cast<std::uint32_t>(height);
    const std::uint32_t entries = 10;
    const std::uint32_t ifdSize = 2 + entries * 12 + 4;
    const std::uint32_t bitsOffset = 8 + ifdSize;
    const std::uint32_t dataOffset = bitsOffset + 6;
    Bytes tiff = {'I', 'I', 42, 0};
    put32(tiff, 8);
    put16(tiff, entries);
    const auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
        put16(tiff, tag);
        put16(tiff, type);
        put32(tiff, count);
        put32(tiff, value);
    };
    entry(256, 4, 1, w);          // ImageWidth
    entry(257, 4, 1, h);          // ImageLength
    entry(258, 3, 3, bitsOffset); // BitsPerSample 8,8,8
    entry(259, 3, 1, 1);          // no compression
    entry(262, 3, 1, 2);          // RGB
    entry(273, 4, 1, dataOffset); // StripOffsets
    entry(277, 3, 1, 3);          // SamplesPerPixel
    entry(278, 4, 1, h);          // RowsPerStrip
    entry(279, 4, 1, w * h * 3);  // StripByteCounts
    entry(284, 3, 1, 1);          // chunky
    put32(tiff, 0);
    put16(tiff, 8);
    put16(tiff, 8);
    put16(tiff, 8);
    tiff.resize(tiff.size() + static_cast<std::size_t>(w) * h * 3, 0x60);
    return tiff;
}

Bytes fromBase64(const char* text) { return *crypto::base64Decode(text); }

class VisionInputImagePreparerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("quendral-vision-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        files::createDirectories(folder_);
    }
    void TearDown() override { files::removeBestEffort(folder_); }

    Url write(const std::string& name, const Bytes& bytes)
    {
        const auto path = folder_ / name;
        files::writeAtomically(path, bytes);
        return Url::fromFilePath(path);
    }

    static PixelSize sizeOf(const VisionPreparedImageData& prepared) { return *images::pixelSize(prepared.data); }

    std::filesystem::path folder_;
};

TEST_F(VisionInputImagePreparerTest, MediaTypesByExtension)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"jpg", "image/jpeg"},  {"JPEG", "image/jpeg"}, {"png", "image/png"}, {"gif", "image/gif"},
        {"WebP", "image/webp"}, {"heic", "image/heic"}, {"bmp", "image/bmp"}, {"tif", "image/tiff"},
        {"TIFF", "image/tiff"}, {"heif", std::nullopt}, {"", std::nullopt},   {"jpg ", std::nullopt},
    };
    for (const auto& [extension, type] : cases) EXPECT_EQ(V::supportedMediaType(extension), type) << extension;
}

TEST_F(VisionInputImagePreparerTest, PhotosThatFitAreSentUnchanged)
{
    const Bytes jpeg = images::encodeJpeg(makeImage(2048, 1536), 0.9);
    const struct {
        std::string name;
        Bytes bytes;
        std::string mediaType;
    } cases[] = {
        {"edge.JPG", jpeg, "image/jpeg"},
        {"small.png", images::encodePng(makeImage(40, 30)), "image/png"},
        {"pixel.gif", fromBase64("R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw=="), "image/gif"},
        {"pixel.webp", fromBase64("UklGRhoAAABXRUJQVlA4TA0AAAAvAAAAEAcQERGIiP4HAA=="), "image/webp"},
        {"small.heic", heicFixture(), "image/heic"},
        {"small.bmp", test::makeBmp(makeImage(30, 20)), "image/bmp"},
        {"small.tif", makeTiff(30, 20), "image/tiff"},
    };
    for (const auto& c : cases) {
        const VisionPreparedImageData prepared = V::prepareForOpenAI(write(c.name, c.bytes));
        EXPECT_EQ(prepared.mediaType, c.mediaType) << c.name;
        EXPECT_EQ(prepared.data, c.bytes) << c.name;
    }
}

TEST_F(VisionInputImagePreparerTest, LargePhotosAreShrunkToJpeg)
{
    const VisionPreparedImageData jpeg = V::prepareForGemini(
        write("wide.jpg", images::encodeJpeg(makeImage(2049, 1536), 0.9)));
    EXPECT_EQ(jpeg.mediaType, "image/jpeg");
    EXPECT_EQ(images::containerType(jpeg.data), ImageContainerType::jpeg);
    EXPECT_EQ(sizeOf(jpeg).width, 2048);
    EXPECT_LE(sizeOf(jpeg).height, 1536);

    for (const auto& [name, bytes] :
         std::vector<std::pair<std::string, Bytes>>{{"wide.png", images::encodePng(makeImage(2100, 10))},
                                                    {"wide.bmp", test::makeBmp(makeImage(2100, 10))},
                                                    {"wide.tiff", makeTiff(2100, 10)}}) {
        const VisionPreparedImageData prepared = V::prepare(write(name, bytes), 2048);
        EXPECT_EQ(prepared.mediaType, "image/jpeg") << name;
        EXPECT_EQ(sizeOf(prepared).width, 2048) << name;
    }

    const VisionPreparedImageData heic = V::prepare(write("photo.heic", heicFixture()), 16);
    EXPECT_EQ(heic.mediaType, "image/jpeg");
    EXPECT_EQ(sizeOf(heic), (PixelSize{16, 8}));
}

TEST_F(VisionInputImagePreparerTest, ReencodingTurnsThePhotoUpright)
{
    // Stored 3000 wide and 100 high, to be shown turned a quarter clockwise.
    const Bytes rotated = withExifOrientation(images::encodeJpeg(makeImage(3000, 100), 0.9), 6);
    const VisionPreparedImageData prepared = V::prepare(write("turned.jpeg", rotated), 2048);
    const PixelSize size = sizeOf(prepared);
    EXPECT_EQ(size.height, 2048);
    EXPECT_LE(size.width, 70);
    // The red quarter that was on the left now runs along the top.
    const RgbaImage decoded = images::decode(prepared.data);
    EXPECT_GT(decoded.pixels[(static_cast<std::size_t>(decoded.width) / 2) * 4], 150);
    EXPECT_LT(decoded.pixels[(static_cast<std::size_t>(decoded.height - 1) * decoded.width) * 4], 100);
}

TEST_F(VisionInputImagePreparerTest, MediaTypeComesFromTheContentNotTheName)
{
    // A HEIC photo saved as ".jpg" is labelled as what it is, never as JPEG.
    const VisionPreparedImageData heic = V::prepareForGemini(write("IMG_0001.jpg", heicFixture()));
    EXPECT_EQ(heic.mediaType, "image/heic");
    EXPECT_EQ(heic.data, heicFixture());

    const Bytes jpeg = images::encodeJpeg(makeImage(40, 30), 0.9);
    EXPECT_EQ(V::prepareForOpenAI(write("photo.png", jpeg)).mediaType, "image/jpeg");

    const Bytes png = images::encodePng(makeImage(40, 30));
    for (const char* name : {"scan.dat", "noextension"}) {
        const VisionPreparedImageData prepared = V::prepare(write(name, png), 2048);
        EXPECT_EQ(prepared.mediaType, "image/png") << name;
        EXPECT_EQ(prepared.data, png) << name;
    }

    // A picture of another format, whatever its name: no reader of the photo
    // formats opens it, so it is refused as unreadable.
    std::string ppm = "P6\n4 3\n255\n";
    ppm.append(4 * 3 * 3, '\x50');
    for (const char* name : {"frame.ppm", "frame.jpg"}) {
        try {
            V::prepare(write(name, Bytes(ppm.begin(), ppm.end())), 2048);
            ADD_FAILURE() << name << " was sent";
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidImageData) << name;
        }
    }

    EXPECT_EQ(V::supportedMediaType(ImageContainerType::heic), "image/heic");
    EXPECT_EQ(V::supportedMediaType(ImageContainerType::unknown), std::nullopt);
}

TEST_F(VisionInputImagePreparerTest, UnreadablePhotosFailWithTheirAddress)
{
    const Url notAnImage = write("notes.jpg", Bytes{'h', 'e', 'l', 'l', 'o'});
    const Url empty = write("empty.png", Bytes{});
    const Url missing = Url::fromFilePath(folder_ / "missing.jpg");
    const Url web = *Url::parse("https://example.com/photo.jpg");
    for (const Url& url : {notAnImage, empty, missing, web}) {
        try {
            V::prepareForOpenAI(url);
            FAIL() << url.string();
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidImageData);
            EXPECT_EQ(error.imageURL(), url);
        }
    }
}

// A run's preparation gives each photo the verdict the photo library gives
// it: a JPEG that lacks data is refused, one that only carries stray bytes or
// a JFIF version readers do not know is sent as it is stored; a file that
// costs its reader is refused or read within its share of memory.
TEST_F(VisionInputImagePreparerTest, EachPhotoGetsTheVerdictThePhotoLibraryGivesIt)
{
    const test::JpegVariants variants = test::jpegVariants(test::grainyJpeg());
    for (const auto& [name, bytes] : {std::pair{"less-its-last-bytes.jpg", variants.lessItsLastBytes},
                                      std::pair{"cut-in-half.jpg", variants.cutInHalf}}) {
        const Url url = write(name, bytes);
        try {
            V::prepareForOpenAI(url);
            ADD_FAILURE() << name << " was sent";
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidImageData) << name;
        }
    }
    for (const auto& [name, bytes] : {std::pair{"stray-bytes.jpg", variants.strayBytesBeforeASegment},
                                      std::pair{"jfif-2.01.jpg", variants.jfif201}}) {
        const VisionPreparedImageData prepared = V::prepareForOpenAI(write(name, bytes));
        EXPECT_EQ(prepared.mediaType, "image/jpeg") << name;
        EXPECT_EQ(prepared.data, bytes) << name;
    }
    for (const test::CostlyPhoto& photo : test::costlyPhotos()) {
        const Url url = write(photo.name, photo.bytes);
        bool read = true;
        try {
            EXPECT_FALSE(V::prepareForOpenAI(url).data.empty());
        } catch (const OpenAIItemIdentifierError& error) {
            EXPECT_EQ(error.kind(), OpenAIItemIdentifierError::Kind::invalidImageData) << photo.name;
            read = false;
        }
        EXPECT_EQ(read, photo.readable) << photo.name;
    }
}

// A file of a million tiny chunks (empty text, private or image data
// chunks, 12 MB each) is refused by its structure's walk, never given memory
// to decode nor sent on whole; its size is never told; and a run's Stop
// that comes as its read begins ends the preparation as a cancellation.
TEST_F(VisionInputImagePreparerTest, AFileOfAMillionTinyChunksIsRefusedAtOnceAndEndsAtAStop)
{
    for (const test::HostilePhoto& photo : test::pngChunkBombs()) {
        SCOPED_TRACE(photo.name);
        const Url url = write(photo.name, photo.bytes);
        {
            const PhotoReadWatch watch;
            EXPECT_THROW(V::prepareForOpenAI(url), OpenAIItemIdentifierError);
            EXPECT_EQ(V::pixelSize(url), std::nullopt);
            EXPECT_EQ(watch.sharesTaken(), 0);
            EXPECT_EQ(watch.inflated(), 0u);
        }
        const CancellationToken run;
        const PhotoReadWatch watch(run, [](PhotoReadWatch::Event event, std::uint64_t, std::uint64_t) {
            return event == PhotoReadWatch::Event::readStarted;
        });
        const CancellationScope scope(run, CancellationScope::Reach::underWay);
        EXPECT_THROW(V::prepareForOpenAI(url), CancellationError);
        EXPECT_TRUE(watch.stopped());
        EXPECT_EQ(watch.sharesTaken(), 0);
    }
}

// A PNG's cost is taken from its header before any pass over its data: an
// interlaced one whose reader would hold more than all reads share (16-bit
// RGBA, 14,000 pixels a side) is refused before a byte of it is inflated, by
// a run's preparation and by a thumbnail of it.
TEST_F(VisionInputImagePreparerTest, AnInterlacedPngTooCostlyToHoldIsRefusedFromItsHeader)
{
    const Url url = write("rgba16-interlaced.png", test::pngOfZeros(14000, 14000, 6, 16, true));
    const PhotoReadWatch watch;
    EXPECT_THROW(V::prepareForOpenAI(url), OpenAIItemIdentifierError);
    EXPECT_EQ(V::downsampledImage(url, 240), std::nullopt);
    EXPECT_EQ(watch.inflated(), 0u);
    EXPECT_EQ(watch.sharesTaken(), 0);
}

// A PNG whose rows would take more than a 48-megapixel photo's at 16 bits
// with alpha (14,000 pixels a side in RGBA: seconds of inflating however
// its rows are scaled) is refused from its header, before a byte of its rows
// is inflated, on every road: the photo library's thumbnail, the readability
// check, the size probe and a run's preparation. A 48-megapixel PNG at 8 bits
// and at 16 bits with alpha is read, its rows reduced as they stream.
TEST_F(VisionInputImagePreparerTest, APngWhoseRowsTakeMoreThanAnyPhotosIsRefusedFromItsHeader)
{
    const Bytes costly = test::pngOfZeros(14000, 14000, 6, 8, false);
    const Url url = write("rgba-14000.png", costly);
    {
        const PhotoReadWatch watch;
        EXPECT_THROW(images::thumbnail(*url.filePath(), 240), ImageError);
        EXPECT_THROW(images::checkReadable(costly), ImageError);
        EXPECT_EQ(V::pixelSize(url), std::nullopt);
        EXPECT_THROW(V::prepareForOpenAI(url), OpenAIItemIdentifierError);
        EXPECT_EQ(watch.inflated(), 0u);
    }
    for (const auto& [colourType, bitDepth] : {std::pair{2, 8}, std::pair{6, 16}}) {
        SCOPED_TRACE(bitDepth);
        const Bytes bytes = test::pngOfZeros(8064, 6048, colourType, bitDepth, false);
        const Url url = write("48-megapixels.png", bytes);
        EXPECT_EQ(images::thumbnail(*url.filePath(), 240).width, 240);
        EXPECT_EQ(V::pixelSize(url), (PixelSize{8064, 6048}));
        const VisionPreparedImageData prepared = V::prepareForOpenAI(url);
        EXPECT_EQ(prepared.mediaType, "image/jpeg");
        EXPECT_EQ(images::pixelSize(prepared.data), (PixelSize{2048, 1536}));
    }
}

TEST_F(VisionInputImagePreparerTest, SizeDecodingAndDataAddress)
{
    const Url png = write("small.png", images::encodePng(makeImage(40, 30)));
    EXPECT_EQ(V::pixelSize(png), (PixelSize{40, 30}));
    EXPECT_EQ(V::pixelSize(write("bad.png", Bytes{1, 2, 3})), std::nullopt);
    const auto image = V::downsampledImage(png, 20);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(image->height, 15);
    EXPECT_EQ(V::downsampledImage(write("bad.jpg", Bytes{1, 2, 3}), 20), std::nullopt);

    const VisionPreparedImageData data{"image/png", {'a', 'b', 'c', 'd'}};
    EXPECT_EQ(data.base64Data(), "YWJjZA==");
    EXPECT_EQ(data.dataURL(), "data:image/png;base64,YWJjZA==");
}

} // namespace
} // namespace quendral
