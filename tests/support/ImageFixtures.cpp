#include "ImageFixtures.h"

#include <string>

namespace quendral::test {

namespace {

Bytes fromHex(const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

void put16(Bytes& b, std::uint32_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }

void put32(Bytes& b, std::uint32_t v)
{
    b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

} // namespace

Bytes withExifOrientation(const Bytes& jpeg, std::uint8_t orientation)
{
    const Bytes app1 = {
        0xFF,        0xE1, 0x00, 0x22,                         // APP1, length 34
        'E',         'x',  'i',  'f',  0x00, 0x00,             // EXIF identifier
        'I',         'I',  0x2A, 0x00, 0x08, 0x00, 0x00, 0x00, // little-endian TIFF, IFD0 at 8
        0x01,        0x00,                                     // one entry
        0x12,        0x01, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, // Orientation, SHORT, count 1
        orientation, 0x00, 0x00, 0x00,                         // value
        0x00,        0x00, 0x00, 0x00,                         // no next IFD
    };
    Bytes result(jpeg.begin(), jpeg.begin() + 2);
    result.insert(result.end(), app1.begin(), app1.end());
    result.insert(result.end(), jpeg.begin() + 2, jpeg.end());
    return result;
}

Bytes makeBmp(const RgbaImage& image)
{
    const int rowBytes = (image.width * 3 + 3) / 4 * 4;
    const auto dataSize = static_cast<std::uint32_t>(rowBytes * image.height);
    Bytes bmp = {'B', 'M'};
    put32(bmp, 54 + dataSize);
    put32(bmp, 0);
    put32(bmp, 54);
    put32(bmp, 40);
    put32(bmp, static_cast<std::uint32_t>(image.width));
    put32(bmp, static_cast<std::uint32_t>(image.height));
    put16(bmp, 1);
    put16(bmp, 24);
    put32(bmp, 0);
    put32(bmp, dataSize);
    put32(bmp, 2835);
    put32(bmp, 2835);
    put32(bmp, 0);
    put32(bmp, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            bmp.insert(bmp.end(), {p[2], p[1], p[0]});
        }
        bmp.resize(bmp.size() + static_cast<std::size_t>(rowBytes - image.width * 3), 0);
    }
    return bmp;
}

Bytes heicFixture()
{
    return fromHex("0000001c6674797068656963000000006d696631686569636d696166000001ad6d657461000000000000002168646c72"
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

Bytes smallJpeg(std::string_view note)
{
    static const Bytes plain = [] {
        RgbaImage image;
        image.width = 16;
        image.height = 16;
        image.pixels.assign(static_cast<std::size_t>(image.width) * image.height * 4, 0xB4);
        return images::encodeJpeg(image, 0.8);
    }();
    if (note.empty()) return plain;
    // A COM segment right after the start-of-image marker: FF FE, then the
    // big-endian length of the segment (its two length bytes included).
    const std::size_t length = note.size() + 2;
    Bytes result(plain.begin(), plain.begin() + 2);
    result.insert(result.end(), {0xFF, 0xFE, std::uint8_t(length >> 8), std::uint8_t(length)});
    result.insert(result.end(), note.begin(), note.end());
    result.insert(result.end(), plain.begin() + 2, plain.end());
    return result;
}

} // namespace quendral::test
