#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"

#include <utility>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

SavedDraftImage::SavedDraftImage(Uuid id, std::string originalFilename, std::string storedFilename, int rotationDegrees)
    : id(id),
      originalFilename(std::move(originalFilename)),
      storedFilename(std::move(storedFilename)),
      rotationDegrees(normalizedRotation(rotationDegrees))
{
}

int SavedDraftImage::normalizedRotation(std::int64_t degrees)
{
    const auto remainder = static_cast<int>(degrees % 360);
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
    // Any whole number is reduced, however many turns it holds.
    value.rotationDegrees = SavedDraftImage::normalizedRotation(r.value<std::int64_t>("rotationDegrees", 0));
}

std::optional<std::filesystem::path> storedImageFilePath(const std::filesystem::path& folder,
                                                         std::string_view storedFilename)
{
    if (text::isBlank(storedFilename) || storedFilename == ".") return std::nullopt;
    if (storedFilename.find("..") != std::string_view::npos) return std::nullopt;
    if (storedFilename.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return std::nullopt;
    return folder / std::filesystem::path(std::string(storedFilename));
}

bool operator==(const SavedDraftAutosavePhase& a, const SavedDraftAutosavePhase& b)
{
    if (a.kind != b.kind) return false;
    return a.kind != SavedDraftAutosavePhase::Kind::failed || a.message == b.message;
}

} // namespace quendral
