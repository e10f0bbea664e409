#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"

#include <utility>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Json.h"

namespace quendral {

ImportedImage::ImportedImage(Uuid id, std::string originalFilename, std::string storedFilename, Date importedAt,
                             int rotationDegrees)
    : id(id),
      originalFilename(std::move(originalFilename)),
      storedFilename(std::move(storedFilename)),
      importedAt(importedAt),
      rotationDegrees(normalizedRotation(rotationDegrees))
{
}

int ImportedImage::normalizedRotation(int degrees)
{
    // C++ `%` truncates toward zero, keeping the dividend's sign.
    int remainder = degrees % 360;
    if (remainder < 0) remainder += 360;
    return remainder;
}

// No file holds these records, so dates keep their milliseconds.
void to_json(Json& json, const ImportedImage& value)
{
    json = JsonWriter()
               .set("id", value.id)
               .set("originalFilename", value.originalFilename)
               .set("storedFilename", value.storedFilename)
               .setDate("importedAt", value.importedAt, DateEncoding::iso8601Fractional)
               .set("rotationDegrees", value.rotationDegrees)
               .take();
}

void from_json(const Json& json, ImportedImage& value)
{
    JsonReader r(json);
    std::string storedFilename = r.required<std::string>("storedFilename");
    // The name becomes a path in the photo library folder (and may be named
    // for deletion): anything but a plain file name there is refused.
    if (!storedImageFilePath({}, storedFilename)) {
        throw JsonReadError(JsonReadError::Kind::dataCorrupted, "storedFilename", "storedFilename",
                            "expected a plain file name");
    }
    value = ImportedImage(r.required<Uuid>("id"), r.required<std::string>("originalFilename"),
                          std::move(storedFilename), r.requiredDate("importedAt", DateEncoding::iso8601Fractional),
                          r.value<int>("rotationDegrees", 0));
}

void to_json(Json& json, const ImageRow& value)
{
    json = JsonWriter()
               .set("id", value.id)
               .set("images", value.images)
               .setDate("createdAt", value.createdAt, DateEncoding::iso8601Fractional)
               .take();
}

void from_json(const Json& json, ImageRow& value)
{
    JsonReader r(json);
    value.id = r.required<Uuid>("id");
    value.images = r.required<std::vector<ImportedImage>>("images");
    value.createdAt = r.requiredDate("createdAt", DateEncoding::iso8601Fractional);
}

} // namespace quendral
