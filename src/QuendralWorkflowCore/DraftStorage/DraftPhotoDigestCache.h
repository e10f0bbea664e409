#pragma once
// The SHA-256 of draft and row photos, kept between the save guardrails'
// analyses. A stored photo never changes once written (every save or copy
// gives it a fresh name), so a digest is kept by folder and stored name and
// reused while the file's size and modification time stay as they were; an
// analysis then looks at each photo once and hashes only photos it has not
// seen. Safe to use from several threads.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "QuendralFoundation/Files.h"

namespace quendral {

class DraftPhotoDigestCache {
public:
    /// The lower-case hex SHA-256 of the stored photo in `folder`; empty when
    /// the name is not a plain file name (storedImageFilePath refuses it), or
    /// the file is missing or cannot be read.
    std::string digest(const std::filesystem::path& folder, std::string_view storedFilename);
    /// `digest` of each stored photo of one folder, in the order of the names:
    /// one look at each file, and a read only of files not seen before or
    /// changed since.
    std::vector<std::string> digests(const std::filesystem::path& folder,
                                     const std::vector<std::string_view>& storedFilenames);

    /// How many files have been read and hashed so far.
    std::size_t hashedFileCount() const;
    /// Forgets every digest, as when the seller workspace changes.
    void clear();

private:
    struct Entry {
        RegularFileStamp stamp;
        std::string digest;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    /// A folder's digests by stored name.
    using FolderEntries = std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>;

    mutable std::mutex mutex_;
    std::map<std::string, FolderEntries, std::less<>> entriesByFolder_;
    std::size_t hashedFileCount_ = 0;
};

} // namespace quendral
