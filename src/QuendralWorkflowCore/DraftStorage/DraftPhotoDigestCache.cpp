#include "QuendralWorkflowCore/DraftStorage/DraftPhotoDigestCache.h"

#include <optional>
#include <system_error>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Crypto.h"
#include "QuendralFoundation/Files.h"

namespace quendral {

std::string DraftPhotoDigestCache::digest(const std::filesystem::path& folder, std::string_view storedFilename)
{
    const std::optional<std::filesystem::path> file = storedImageFilePath(folder, storedFilename);
    if (!file) return {};
    std::error_code error;
    if (!std::filesystem::is_regular_file(*file, error)) return {};
    const std::uintmax_t size = std::filesystem::file_size(*file, error);
    if (error) return {};
    const std::filesystem::file_time_type modified = std::filesystem::last_write_time(*file, error);
    if (error) return {};

    std::pair<std::string, std::string> key{folder.string(), std::string(storedFilename)};
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        if (found != entries_.end() && found->second.size == size && found->second.modified == modified) {
            return found->second.digest;
        }
    }

    // Hashed outside the lock: a large photo must not hold up other lookups.
    std::string hex;
    try {
        hex = crypto::sha256Hex(files::readFile(*file));
    } catch (const FileError&) {
        return {};
    }
    std::lock_guard lock(mutex_);
    ++hashedFileCount_;
    entries_.insert_or_assign(std::move(key), Entry{size, modified, hex});
    return hex;
}

std::size_t DraftPhotoDigestCache::hashedFileCount() const
{
    std::lock_guard lock(mutex_);
    return hashedFileCount_;
}

void DraftPhotoDigestCache::clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace quendral
