#pragma once
// Small image files built in memory, for tests of decoding, orientation and
// the photo formats the application accepts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Images.h"

namespace quendral::test {

/// The JPEG with an EXIF segment carrying `orientation` put right after its
/// start-of-image marker.
Bytes withExifOrientation(const Bytes& jpeg, std::uint8_t orientation);

/// An uncompressed 24-bit BMP of the image (alpha dropped), rows bottom-up and
/// padded to four bytes.
Bytes makeBmp(const RgbaImage& image);

/// A 32 × 16 HEIC (HEVC) photo: red left half, blue right half.
Bytes heicFixture();
/// A `width` × `height` HEIC of one colour carrying a phone's own thumbnail
/// of at most `thumbnailSide` pixels in another colour, so that a read tells
/// which of the two it decoded. Encoded here by the HEIF library.
Bytes heicWithThumbnail(int width, int height, std::uint32_t mainRgb, int thumbnailSide, std::uint32_t thumbnailRgb);
/// A `width` × `height` HEIC of one colour as a camera writes it, 4:2:0 at
/// `bitDepth` bits (8 or 10), with its own thumbnail of at most
/// `thumbnailSide` pixels or, at 0, none: what its decode holds does not
/// depend on what the picture shows, so one colour costs its reader what a
/// photo of that size and coding costs, in a file of kilobytes.
Bytes heicOfOneColour(int width, int height, std::uint32_t rgb, int bitDepth, int thumbnailSide = 0);
/// The same picture as a GIF and as a lossless WebP.
Bytes gifFixture();
Bytes webpFixture();
/// An animation looping its frames, each `width` × `height` of one colour
/// (0xRRGGBB), in order: as a GIF of at most eight colours, and as a lossless
/// WebP. A read that shows the first frame shows its first colour.
Bytes animatedGif(int width, int height, const std::vector<std::uint32_t>& frameRgbs);
Bytes animatedWebp(int width, int height, const std::vector<std::uint32_t>& frameRgbs);

struct TiffLayout {
    /// In 16 × 16 tiles rather than one strip.
    bool tiled = false;
    /// Its ImageDescription, left out when empty.
    std::string description;
};
/// An uncompressed 8-bit RGB TIFF of the image (alpha dropped).
Bytes makeTiff(const RgbaImage& image, const TiffLayout& layout = {});
/// A microscope slide as its scanner writes it (Aperio's SVS): a tiled TIFF
/// whose description names the scanner, which slide readers go by.
Bytes slideFixture(const RgbaImage& image);
/// A one-page PDF and an SVG drawing, neither of them a photo.
Bytes pdfFixture();
Bytes svgFixture();

/// A small real JPEG (16 × 16, one grey), for tests that need a photo file
/// eBay's picture service would take but do not look at its pixels. A note is
/// carried in a JPEG comment segment, so photos built with different notes
/// differ and each can be told by its bytes.
Bytes smallJpeg(std::string_view note = {});

} // namespace quendral::test
