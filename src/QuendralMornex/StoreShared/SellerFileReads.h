#pragma once
// Which of the seller's files the store has read, and where. A file the
// store never read (a start-up that ended before it, a reload that did not
// get to it, a read that failed with the file stuck in place) is never
// written over: what the store holds is not what the file holds, so the save
// refuses and says why.

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace quendral {

/// A save refused because the store never read the file it would replace.
/// Its text names the file: "saved-drafts.json has not been read, so it was
/// not written over."
class SellerFileNotReadError : public std::runtime_error {
public:
    explicit SellerFileNotReadError(const std::filesystem::path& file);
};

/// Each file's location when it was last read: read whole, found missing, or
/// found unreadable and moved aside (its place is then empty). None: not read.
struct SellerFileReads {
    std::optional<std::filesystem::path> profile;
    std::optional<std::filesystem::path> registry;
    std::optional<std::filesystem::path> runSetupTemplates;
    std::optional<std::filesystem::path> lastRunSetup;
    std::optional<std::filesystem::path> savedDrafts;
    std::optional<std::filesystem::path> publishedDrafts;

    /// Throws SellerFileNotReadError unless the file was last read at `file`.
    static void requireRead(const std::optional<std::filesystem::path>& readAt, const std::filesystem::path& file)
    {
        if (readAt != file) throw SellerFileNotReadError(file);
    }
};

inline SellerFileNotReadError::SellerFileNotReadError(const std::filesystem::path& file)
    : std::runtime_error(file.filename().string() + " has not been read, so it was not written over.")
{
}

} // namespace quendral
