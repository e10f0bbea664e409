#pragma once
// Photos of saved and published drafts, the one safe way from a stored photo
// name to its file, and the autosave states of a draft being edited.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// One draft photo, stored as a file in the draft's image folder.
struct SavedDraftImage {
    SavedDraftImage() = default;
    /// Reduces the rotation into 0...359 (-90 becomes 270, 450 becomes 90).
    SavedDraftImage(Uuid id, std::string originalFilename, std::string storedFilename, int rotationDegrees = 0);

    Uuid id;
    std::string originalFilename;
    /// The photo's file name inside the draft image folder: a plain name,
    /// reached only through storedImageFilePath().
    std::string storedFilename;
    /// Clockwise display rotation, always 0...359.
    int rotationDegrees = 0;

    /// `degrees` reduced into 0...359.
    static int normalizedRotation(std::int64_t degrees);

    friend bool operator==(const SavedDraftImage&, const SavedDraftImage&) = default;
};

/// All four keys written. "rotationDegrees" missing or null reads as 0 and is
/// reduced into 0...359; the other three keys are required.
void to_json(nlohmann::json& json, const SavedDraftImage& value);
void from_json(const nlohmann::json& json, SavedDraftImage& value);

/// The file of a stored photo name inside `folder`, or nothing when the name is
/// not a plain file name: empty or blank, ".", holding "..", a "/" or "\"
/// (a separator on other systems, so a drafts file written or edited there
/// cannot reach outside the folder here either), or a NUL. Stored names come
/// from drafts files that may be damaged or edited by hand, so every read,
/// copy or removal of a photo file goes through here.
std::optional<std::filesystem::path> storedImageFilePath(const std::filesystem::path& folder,
                                                         std::string_view storedFilename);

/// The autosave state of one saved draft being edited. A draft without
/// autosave activity has no phase at all.
struct SavedDraftAutosavePhase {
    enum class Kind { pending, saving, failed };

    Kind kind = Kind::pending;
    /// Why the last autosave failed (`failed` only).
    std::string message;

    static SavedDraftAutosavePhase pending() { return {Kind::pending, {}}; }
    static SavedDraftAutosavePhase saving() { return {Kind::saving, {}}; }
    static SavedDraftAutosavePhase failed(std::string message) { return {Kind::failed, std::move(message)}; }

    /// Same kind and, for `failed`, the same message.
    friend bool operator==(const SavedDraftAutosavePhase& a, const SavedDraftAutosavePhase& b);
};

/// Why a saved draft's edits are being written.
enum class SavedDraftSaveOrigin { manual, autosave, publishPreparation };

} // namespace quendral
