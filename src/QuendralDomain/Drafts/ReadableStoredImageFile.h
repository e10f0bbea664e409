#pragma once
// The one check before a stored photo file is read and handed on (shown, sent
// to an AI provider) when its name comes from outside, such as a live
// listing's downloaded photos.

#include <filesystem>
#include <optional>
#include <string_view>

namespace quendral {

/// A name storedImageFilePath accepts whose file, every symbolic link
/// resolved, is a regular file inside `folder`. Nothing for a missing file,
/// or one that only a link places inside the folder.
std::optional<std::filesystem::path> readableStoredImageFile(const std::filesystem::path& folder,
                                                             std::string_view storedFilename);

} // namespace quendral
