#pragma once
// One copy of the application per data folder. Two copies on one folder
// would each append to the drafts' journal, and each whole write would
// remove the journal the other appended to: a lock file beside the folder
// ("<folder>.lock", so that moving an older folder in and the factory reset
// never touch it) is held for as long as a store of this process stands on
// the folder. The hold is the kernel's lock on the open file, which ends with
// the process however it ends: a lock file that no process holds is taken
// over, whatever it holds or is (left by a kill, another computer, a backup),
// and only a running copy keeps another out. What the file says (the holder's
// pid and host) is for a person looking, never read. Where no lock can be
// taken (the folder above is read-only, another account's file stands in the
// lock's place, the drive answers that it has no locks), the folder is not
// used at all: a copy that went on unlocked could change the data under
// another, and the sweep of temporaries at start-up would take a running
// copy's writes.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace quendral {

/// The data folder cannot be held; nothing was read or written. What() says
/// why, and what the seller can do about it.
class DataFolderUnavailableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Another process holds the data folder.
class DataFolderInUseError : public DataFolderUnavailableError {
public:
    DataFolderInUseError();
};

class DataFolderLock {
public:
    /// The folder's lock: the one this process holds already (every store of
    /// a process on one folder shares it), or taken now. Throws
    /// DataFolderInUseError while another living process holds it, and
    /// DataFolderUnavailableError where no lock can be taken at all.
    static std::shared_ptr<const DataFolderLock> acquire(const std::filesystem::path& dataFolder);
    static std::filesystem::path lockFilePath(const std::filesystem::path& dataFolder);

    /// Holds the lock taken on `descriptor`, the open lock file at `file`.
    DataFolderLock(int descriptor, std::filesystem::path file);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    int descriptor_ = -1;
    std::filesystem::path file_;
};

} // namespace quendral
