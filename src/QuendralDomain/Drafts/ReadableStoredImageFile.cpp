#include "QuendralDomain/Drafts/ReadableStoredImageFile.h"

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Files.h"

namespace quendral {

std::optional<std::filesystem::path> readableStoredImageFile(const std::filesystem::path& folder,
                                                             std::string_view storedFilename)
{
    const auto file = storedImageFilePath(folder, storedFilename);
    if (!file) return std::nullopt;
    return files::regularFileInsideFolder(*file, folder);
}

} // namespace quendral
