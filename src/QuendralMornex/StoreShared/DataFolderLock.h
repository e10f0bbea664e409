#pragma once
// One copy of the application per data folder. Two copies on one folder
// would each append to the drafts' journal, and each whole write would
// remove the journal the other appended to: a lock file beside the folder
// ("<folder>.lock", so that moving an older folder in and the factory reset
// never touch it) is held for as long as a store of this process stands on
// the folder. A lock left by a process that is gone is taken over.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

class QLockFile;

namespace quendral {

/// Another process holds the data folder; nothing was read or written.
class DataFolderInUseError : public std::runtime_error {
public:
    DataFolderInUseError();
};

class DataFolderLock {
public:
    /// The folder's lock: the one this process holds already (every store of
    /// a process on one folder shares it), or taken now. Throws
    /// DataFolderInUseError while another living process holds it. Where no
    /// lock file can be made at all, the folder is used unlocked.
    static std::shared_ptr<const DataFolderLock> acquire(const std::filesystem::path& dataFolder);
    static std::filesystem::path lockFileURL(const std::filesystem::path& dataFolder);

    explicit DataFolderLock(std::unique_ptr<QLockFile> file);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    std::unique_ptr<QLockFile> file_;
};

} // namespace quendral
