/*
 * Picks a file name from the preferred name, then the source path, then a fixed fallback, and adds
 * the source's extension last so that it applies to whichever was picked.
 */
#include "QuendralWorkflowCore/DraftEditing/DroppedFilenames.h"

#include "QuendralFoundation/Text.h"

namespace quendral::DroppedFilenames {

std::string preferredDroppedFilename(const std::optional<std::string>& preferredFilename,
                                     const std::filesystem::path& sourcePath)
{
    std::string name;
    if (preferredFilename) {
        name = text::replacingAll(text::replacingAll(text::trimmed(*preferredFilename), "/", "-"), ":", "-");
    }
    if (name.empty()) {
        // A folder-like address ("…/photos/") names its last folder.
        name = (sourcePath.has_filename() ? sourcePath.filename() : sourcePath.parent_path().filename()).string();
    }
    if (name.empty() || name == "." || name == "..") name = "dropped-image";
    const std::string sourceExtension = sourcePath.extension().string();
    // The size test skips a bare "." extension. "photo" from "scan.png" becomes "photo.png", while
    // "photo.jpg" stays.
    if (sourceExtension.size() > 1 && std::filesystem::path(name).extension().empty()) name += sourceExtension;
    return name;
}

} // namespace quendral::DroppedFilenames
