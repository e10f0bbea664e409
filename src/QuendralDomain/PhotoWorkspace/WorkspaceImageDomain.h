#pragma once
// Imported photos and the rows they are grouped into; one row is one item a
// run identifies.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// One photo in the photo library.
struct ImportedImage {
    Uuid id;
    /// Last path component of the file the seller imported.
    std::string originalFilename;
    /// Name of the copy in the photo library folder: a plain file name,
    /// reached only through storedImageFilePath().
    std::string storedFilename;
    Date importedAt{};
    /// Clockwise turn applied when the photo is shown, 0 to 359 after
    /// construction or decoding. Assigning the field stores the value as given,
    /// so a caller that turns a photo normalises the new value itself.
    int rotationDegrees = 0;

    ImportedImage() = default;
    /// Stores the rotation normalised into 0...359.
    ImportedImage(Uuid id, std::string originalFilename, std::string storedFilename, Date importedAt,
                  int rotationDegrees = 0);

    /// Remainder of a truncating division by 360, moved into 0...359; not
    /// snapped to a multiple of 90 (450 -> 90, -90 -> 270, -1 -> 359).
    static int normalizedRotation(int degrees);

    friend bool operator==(const ImportedImage&, const ImportedImage&) = default;
};

/// One item to identify: its photos in the seller's order.
struct ImageRow {
    Uuid id;
    std::vector<ImportedImage> images;
    Date createdAt{};

    friend bool operator==(const ImageRow&, const ImageRow&) = default;
};

/// Every key is required except "rotationDegrees" (missing or null gives 0);
/// the rotation is normalised on reading. A "storedFilename" that is not a
/// plain file name (see storedImageFilePath) is refused.
void to_json(nlohmann::json& json, const ImportedImage& value);
void from_json(const nlohmann::json& json, ImportedImage& value);
/// Every key is required; a photo that fails to read fails its row.
void to_json(nlohmann::json& json, const ImageRow& value);
void from_json(const nlohmann::json& json, ImageRow& value);

} // namespace quendral
