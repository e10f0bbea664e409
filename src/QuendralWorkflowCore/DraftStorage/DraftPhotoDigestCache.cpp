#include "QuendralWorkflowCore/DraftStorage/DraftPhotoDigestCache.h"

#include <optional>
#include <utility>

#include "QuendralDomain/Drafts/SavedDraftEditingDomain.h"
#include "QuendralFoundation/Crypto.h"

namespace quendral {

std::string DraftPhotoDigestCache::digest(const std::filesystem::path& folder, std::string_view storedFilename)
{
    return std::move(digests(folder, {storedFilename}).front());
}

std::vector<std::string> DraftPhotoDigestCache::digests(const std::filesystem::path& folder,
                                                        const std::vector<std::string_view>& storedFilenames)
{
    // Names the one photo path rule refuses are never looked at.
    std::vector<std::string_view> plain(storedFilenames.size());
    for (std::size_t index = 0; index < storedFilenames.size(); ++index) {
        if (storedImageFilePath(folder, storedFilenames[index])) plain[index] = storedFilenames[index];
    }
    const std::vector<std::optional<RegularFileStamp>> stamps = files::regularFileStamps(folder, plain);

    std::vector<std::string> found(storedFilenames.size());
    std::vector<std::size_t> unseen;
    const std::string folderKey = folder.string();
    {
        std::lock_guard lock(mutex_);
        const auto known = entriesByFolder_.find(folderKey);
        for (std::size_t index = 0; index < plain.size(); ++index) {
            if (!stamps[index]) continue;
            if (known != entriesByFolder_.end()) {
                const auto entry = known->second.find(plain[index]);
                if (entry != known->second.end() && entry->second.stamp == *stamps[index]) {
                    found[index] = entry->second.digest;
                    continue;
                }
            }
            unseen.push_back(index);
        }
    }
    if (unseen.empty()) return found;

    // Hashed outside the lock: large photos must not hold up other lookups.
    std::vector<std::size_t> hashed;
    for (const std::size_t index : unseen) {
        try {
            found[index] = crypto::sha256Hex(files::readFile(*storedImageFilePath(folder, plain[index])));
            hashed.push_back(index);
        } catch (const FileError&) {
        }
    }
    std::lock_guard lock(mutex_);
    FolderEntries& entries = entriesByFolder_[folderKey];
    for (const std::size_t index : hashed) {
        entries.insert_or_assign(std::string(plain[index]), Entry{*stamps[index], found[index]});
    }
    hashedFileCount_ += hashed.size();
    return found;
}

std::size_t DraftPhotoDigestCache::hashedFileCount() const
{
    std::lock_guard lock(mutex_);
    return hashedFileCount_;
}

void DraftPhotoDigestCache::clear()
{
    std::lock_guard lock(mutex_);
    entriesByFolder_.clear();
}

} // namespace quendral
