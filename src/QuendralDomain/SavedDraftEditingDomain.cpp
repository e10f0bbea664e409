#include "QuendralDomain/SavedDraftEditingDomain.h"

#include <utility>

#include "QuendralFoundation/Json.h"

namespace quendral {

SavedDraftImage::SavedDraftImage(Uuid id, std::string originalFilename, std::string storedFilename,
                                 int rotationDegrees)
    : id(id),
      originalFilename(std::move(originalFilename)),
      storedFilename(std::move(storedFilename)),
      rotationDegrees(normalizedRotation(rotationDegrees))
{
}

int SavedDraftImage::normalizedRotation(int degrees)
{
    const int remainder = degrees % 360;
    return remainder < 0 ? remainder + 360 : remainder;
}

void to_json(nlohmann::json& json, const SavedDraftImage& value)
{
    json = JsonWriter()
               .set("id", value.id)
               .set("originalFilename", value.originalFilename)
               .set("storedFilename", value.storedFilename)
               .set("rotationDegrees", SavedDraftImage::normalizedRotation(value.rotationDegrees))
               .take();
}

void from_json(const nlohmann::json& json, SavedDraftImage& value)
{
    JsonReader r(json);
    value.id = r.required<Uuid>("id");
    value.originalFilename = r.required<std::string>("originalFilename");
    value.storedFilename = r.required<std::string>("storedFilename");
    const Json* rotation = r.find("rotationDegrees");
    if (rotation && !rotation->is_number_integer()) throw JsonReadError("key \"rotationDegrees\": expected an integer");
    value.rotationDegrees = SavedDraftImage::normalizedRotation(rotation ? rotation->get<int>() : 0);
}

} // namespace quendral
