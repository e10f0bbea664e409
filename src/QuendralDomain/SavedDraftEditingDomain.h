#pragma once
// Photos of saved and published drafts.

#include <string>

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
    /// The photo's file name inside the draft image folder.
    std::string storedFilename;
    /// Clockwise display rotation, always 0...359.
    int rotationDegrees = 0;

    /// `degrees` reduced into 0...359.
    static int normalizedRotation(int degrees);

    friend bool operator==(const SavedDraftImage&, const SavedDraftImage&) = default;
};

/// All four keys written. "rotationDegrees" missing or null reads as 0 and is
/// reduced into 0...359; the other three keys are required.
void to_json(nlohmann::json& json, const SavedDraftImage& value);
void from_json(const nlohmann::json& json, SavedDraftImage& value);

} // namespace quendral
