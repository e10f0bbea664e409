#include "QuendralWorkflowCore/VisionInputImagePreparer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "QuendralDomain/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Files.h"

namespace quendral {
namespace {

namespace V = VisionInputImagePreparer;
using Bytes = images::Bytes;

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

/// An EXIF segment with the given orientation right after the start-of-image marker.
Bytes withExifOrientation(const Bytes& jpeg, std::uint8_t orientation)
{
    const Bytes app1 = {0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0x00, 0x00, 'I', 'I', 0x2A, 0x00, 0x08, 0x00,
                        0x00, 0x00, 0x01, 0x00, 0x12, 0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, orientation, 0x00,
                        0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Bytes result(jpeg.begin(), jpeg.begin() + 2);
    result.insert(result.end(), app1.begin(), app1.end());
    result.insert(result.end(), jpeg.begin() + 2, jpeg.end());
    return result;
}

void put16(Bytes& b, std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void put32(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

/// Uncompressed 24-bit BMP of one colour.
Bytes makeBmp(int width, int height)
{
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const auto dataSize = static_cast<std::uint32_t>(rowBytes * height);
    Bytes bmp = {'B', 'M'};
    put32(bmp, 54 + dataSize);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, static_cast<std::uint32_t>(width));
    put32(bmp, static_cast<std::uint32_t>(height));
    put16(bmp, 1);
    put16(bmp, 24);
    for (int i = 0; i < 6; ++i) put32(bmp, i == 1 ? dataSize : (i == 2 || i == 3 ? 2835 : 0));
    bmp.resize(bmp.size() + dataSize, 0x80);
    return bmp;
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
    entry(256, 4, 1, w);              // ImageWidth
    entry(257, 4, 1, h);              // ImageLength
    entry(258, 3, 3, bitsOffset);     // BitsPerSample 8,8,8
    entry(259, 3, 1, 1);              // no compression
    entry(262, 3, 1, 2);              // RGB
    entry(273, 4, 1, dataOffset);     // StripOffsets
    entry(277, 3, 1, 3);              // SamplesPerPixel
    entry(278, 4, 1, h);              // RowsPerStrip
    entry(279, 4, 1, w * h * 3);      // StripByteCounts
    entry(284, 3, 1, 1);              // chunky
    put32(tiff, 0);
    put16(tiff, 8);
    put16(tiff, 8);
    put16(tiff, 8);
    tiff.resize(tiff.size() + static_cast<std::size_t>(w) * h * 3, 0x60);
    return tiff;
}

Bytes fromBase64(const char* text) { return *crypto::base64Decode(text); }

Bytes fromHex(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

Bytes heicFixture() {
    return fromHex(
        "0000001c6674797068656963000000006d696631686569636d696166000001ad6d657461000000000000002168646c72"
        "000000000000000070696374000000000000000000000000000000000e7069746d000000000002000000106964617400"
        "0000000020001000000038696c6f630100000044400002000100000000000001d1000100000000000000d70002000100"
        "0000000000000100000000000000080000003869696e6600000000000200000015696e66650200000100010000687663"
        "310000000015696e666502000000000200006772696400000000d869707270000000b66970636f000000766876634301"
        "03700000000000000000001ef000fcfdf8f800000f03200001001840010c01ffff03700000030090000003000003001e"
        "ba0240210001002a42010103700000030090000003000003001ea020810596eaae9ae6e04040c0800000030080000003"
        "008422000100064401c173c1890000001469737065000000000000004000000040000000146973706500000000000000"
        "2000000010000000107069786900000000030808080000001a69706d6100000000000000020001028102000202038400"
        "00001a69726566000000000000000e64696d67000200010001000000df6d646174000000d32801af09c867bdde392357"
        "7fffd0bc9fff3de3a1fca3362b7ff8bd63efe3686fffbaab3f94ebfdc9aa2ec227a737d5d00a4cfe67740278d3562847"
        "e93ea86d4fc2d8e578a4f7dd7bce948d1eece5519fb5a7f21c59e025df9aa66aaca8cedbaf190fd3cf5093904b70829c"
        "8525844247fc390a460ce9f3eb551a64979fb12203df75ef3a52347bb3118a0af8e5f1c8faeee6d634e592ce2d1d3d88"
        "ce9288a8de82803e4a59fba371188439d73fb451d41de3e132bacb64f82b7e454132ddffcf66dab31cb5f189b58e4726"
        "9c04d5dc322f8740");
}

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
        {"jpg", "image/jpeg"}, {"JPEG", "image/jpeg"}, {"png", "image/png"},   {"gif", "image/gif"},
        {"WebP", "image/webp"}, {"heic", "image/heic"}, {"bmp", "image/bmp"},  {"tif", "image/tiff"},
        {"TIFF", "image/tiff"}, {"heif", std::nullopt}, {"", std::nullopt},    {"jpg ", std::nullopt},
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
        {"small.bmp", makeBmp(30, 20), "image/bmp"},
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
    const VisionPreparedImageData jpeg =
        V::prepareForGemini(write("wide.jpg", images::encodeJpeg(makeImage(2049, 1536), 0.9)));
    EXPECT_EQ(jpeg.mediaType, "image/jpeg");
    EXPECT_EQ(images::containerType(jpeg.data), ImageContainerType::jpeg);
    EXPECT_EQ(sizeOf(jpeg).width, 2048);
    EXPECT_LE(sizeOf(jpeg).height, 1536);

    for (const auto& [name, bytes] : std::vector<std::pair<std::string, Bytes>>{
             {"wide.png", images::encodePng(makeImage(2100, 10))},
             {"wide.bmp", makeBmp(2100, 10)},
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

TEST_F(VisionInputImagePreparerTest, UnsupportedExtensionIsReencodedNotRejected)
{
    const Bytes png = images::encodePng(makeImage(40, 30));
    const VisionPreparedImageData prepared = V::prepare(write("scan.dat", png), 2048);
    EXPECT_EQ(prepared.mediaType, "image/jpeg");
    EXPECT_EQ(sizeOf(prepared), (PixelSize{40, 30}));
    EXPECT_EQ(V::prepare(write("noextension", png), 2048).mediaType, "image/jpeg");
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
