#pragma once
// Small image files built in memory, for tests of decoding, orientation and
// the photo formats the application accepts.

#include <cstdint>
#include <string_view>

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

/// A small real JPEG (16 × 16, one grey), for tests that need a photo file
/// eBay's picture service would take but do not look at its pixels. A note is
/// carried in a JPEG comment segment, so photos built with different notes
/// differ and each can be told by its bytes.
Bytes smallJpeg(std::string_view note = {});

} // namespace quendral::test
