#pragma once
// The one check before a stored photo file is read, copied, handed on (sent to
// eBay or an AI provider) or deleted, and before a photo is written into a
// photo folder. Stored names come from files that may be damaged or edited by
// hand, and the photo folders lie in the seller's data folder, where a
// symbolic link could lead anywhere on the disk.

#include <filesystem>
#include <optional>
#include <string_view>

namespace quendral {

/// True when the photo folder itself is a symbolic link: nothing is read from,
/// written into or deleted in it.
bool isLinkedPhotoFolder(const std::filesystem::path& folder);

/// A name storedImageFilePath accepts whose file, every symbolic link
/// resolved, is a regular file inside `folder`, a folder that is no link
/// itself. Nothing for a missing file, or one that only a link places inside
/// the folder. The path returned is the resolved one.
std::optional<std::filesystem::path> readableStoredImageFile(const std::filesystem::path& folder,
                                                             std::string_view storedFilename);

/// The same check for a photo reached by its path: the file's own folder is its photo folder.
std::optional<std::filesystem::path> readablePhotoFile(const std::filesystem::path& file);

} // namespace quendral
