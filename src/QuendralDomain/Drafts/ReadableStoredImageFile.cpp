#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"

#include <system_error>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Files.h"

namespace quendral {

bool isLinkedPhotoFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(folder, error));
}

std::optional<std::filesystem::path> readableStoredImageFile(const std::filesystem::path& folder,
                                                             std::string_view storedFilename)
{
    const auto file = storedImageFilePath(folder, storedFilename);
    if (!file || isLinkedPhotoFolder(folder)) return std::nullopt;
    return files::regularFileInsideFolder(*file, folder);
}

std::optional<std::filesystem::path> readablePhotoFile(const std::filesystem::path& file)
{
    if (!file.has_filename()) return std::nullopt;
    return readableStoredImageFile(file.parent_path(), file.filename().string());
}

} // namespace quendral
