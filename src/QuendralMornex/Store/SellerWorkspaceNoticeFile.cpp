/*
 * Keeps one notice as a text file below the seller workspaces folder, with filePath as the single
 * place that names it for reading, writing and removing.
 */
#include "QuendralMornex/Store/SellerWorkspaceNoticeFile.h"

#include <exception>

#include "QuendralFoundation/Files.h"

namespace quendral::SellerWorkspaceNoticeFile {

std::filesystem::path filePath(const std::filesystem::path& sellerWorkspacesFolder)
{
    return sellerWorkspacesFolder / "pending" / "activation-notice.txt";
}

// A missing, empty or unreadable file all give nullopt, so a returned notice is not empty.
std::optional<std::string> read(const std::filesystem::path& sellerWorkspacesFolder)
{
    try {
        const std::optional<Bytes> bytes = files::readFileIfExists(filePath(sellerWorkspacesFolder));
        if (!bytes || bytes->empty()) return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Errors reach the caller here, unlike in read and remove.
void write(const std::filesystem::path& sellerWorkspacesFolder, const std::string& notice)
{
    const std::filesystem::path file = filePath(sellerWorkspacesFolder);
    // The folder must exist before the file can be written into it.
    files::createDirectories(file.parent_path());
    files::writeAtomically(file, notice);
}

// A removal that fails is swallowed, so the notice may still be there to read afterwards.
void remove(const std::filesystem::path& sellerWorkspacesFolder)
{
    try {
        files::removeDurably(filePath(sellerWorkspacesFolder));
    } catch (const std::exception&) {
    }
}

} // namespace quendral::SellerWorkspaceNoticeFile
