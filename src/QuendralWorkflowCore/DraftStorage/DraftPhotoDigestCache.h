#pragma once
// The SHA-256 of draft and row photos, kept between the save guardrails'
// analyses. A stored photo never changes once written (every save or copy
// gives it a fresh name), so a digest is kept by folder and stored name and
// reused while the file's size and modification time stay as they were; an
// analysis then hashes only photos it has not seen. Safe to use from several
// threads.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace quendral {

class DraftPhotoDigestCache {
public:
    /// The lower-case hex SHA-256 of the stored photo in `folder`; empty when
    /// the name is not a plain file name (storedImageFilePath refuses it), or
    /// the file is missing or cannot be read.
    std::string digest(const std::filesystem::path& folder, std::string_view storedFilename);

    /// How many files have been read and hashed so far.
    std::size_t hashedFileCount() const;
    /// Forgets every digest, as when the seller workspace changes.
    void clear();

private:
    struct Entry {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified{};
        std::string digest;
    };

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, Entry> entries_;
    std::size_t hashedFileCount_ = 0;
};

} // namespace quendral
