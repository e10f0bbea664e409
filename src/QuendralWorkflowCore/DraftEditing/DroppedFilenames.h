#pragma once
// The name under which a dropped file is copied into the temporary folder
// before it is imported as a photo. Pure.

#include <filesystem>
#include <optional>
#include <string>

namespace quendral::DroppedFilenames {

/// The preferred name trimmed, with "/" and ":" turned into "-"; when that is
/// blank or missing, the source's last path component; "dropped-image" for
/// an empty name, "." or "..". A name without an extension takes the source's.
std::string preferredDroppedFilename(const std::optional<std::string>& preferredFilename,
                                     const std::filesystem::path& sourcePath);

} // namespace quendral::DroppedFilenames
