#pragma once
// What a start-up had to tell of a sign-in it finished, kept on disk until
// the seller has seen it: a kill before the window shows it loses nothing,
// as a sign-in's own sentence, shown at once, loses nothing.

#include <filesystem>
#include <optional>
#include <string>

namespace quendral::SellerWorkspaceNoticeFile {

/// The file beside the pending workspaces in `sellerWorkspacesFolder`.
std::filesystem::path filePath(const std::filesystem::path& sellerWorkspacesFolder);
/// The sentences still to be seen; none when nothing is kept or it cannot be read.
std::optional<std::string> read(const std::filesystem::path& sellerWorkspacesFolder);
/// Keeps `notice` durably before what it tells of is let go. Throws FileError.
void write(const std::filesystem::path& sellerWorkspacesFolder, const std::string& notice);
/// The seller has seen it; a removal that fails only has it told once more.
void remove(const std::filesystem::path& sellerWorkspacesFolder);

} // namespace quendral::SellerWorkspaceNoticeFile
