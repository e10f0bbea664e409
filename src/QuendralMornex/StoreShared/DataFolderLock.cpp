#include "QuendralMornex/StoreShared/DataFolderLock.h"

#include <QCoreApplication>
#include <QString>

#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Files.h"

namespace quendral {

namespace fs = std::filesystem;

namespace {

/// How often the lock file is opened again when it changed between the open
/// and the lock, or something else stood in its place, before the folder is
/// refused.
constexpr int dataFolderLockAttempts = 8;

/// Whether the entry at `file` is still the file open as `descriptor`: a copy
/// that ends removes its lock file, and one that opened it just before then
/// holds a lock on a file no longer there.
bool isDataFolderLockFileInPlace(int descriptor, const fs::path& file)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(file.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

/// Clears the lock's place of what cannot be a lock file: a link (the link
/// itself, never what it names), a folder, a pipe. A folder with something in it is kept beside, renamed. 0 once
/// the place is free, else why it is not.
int clearDataFolderLockPlace(const fs::path& file)
{
    std::error_code error;
    if (fs::remove(file, error)) return 0;
    if (error != std::errc::directory_not_empty) return error.value() ? error.value() : EEXIST;
    try {
        files::setAsideReplacedItem(file, date::now());
        return 0;
    } catch (const std::exception&) {
        return ENOTEMPTY;
    }
}

/// Who holds the lock, for a person looking at the file: the pid, the
/// program and the host, one a line.
std::string dataFolderLockHolder()
{
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    return std::to_string(::getpid()) + "\n" + QCoreApplication::applicationName().toStdString() + "\n" + host + "\n";
}

std::string quotedLockPath(const fs::path& path) { return "\"" + path.string() + "\""; }

/// The data folder `file` locks cannot be used, for the reason given and with
/// what to do about it.
[[noreturn]] void refuseDataFolder(const fs::path& file, const std::string& why, const std::string& remedy)
{
    throw DataFolderUnavailableError("Quendral Mornex cannot use its data in " +
                                     quotedLockPath(file.parent_path() / file.stem()) + ": " + why + ". " + remedy +
                                     " This window closes without changing anything.");
}

/// No lock file can stand at `file`: `error` is what the file system answered,
/// `standing` what is there now (null for nothing).
[[noreturn]] void refuseUnmadeLockFile(const fs::path& file, int error, const struct stat* standing)
{
    if (standing && standing->st_uid != ::geteuid()) {
        refuseDataFolder(file,
                         quotedLockPath(file) +
                             ", which marks the data as in use, belongs to another account of this computer, and "
                             "this account may neither use it nor remove it",
                         "Ask the owner of that account or the computer's administrator to remove it, then open "
                         "Quendral Mornex again.");
    }
    if (error == EACCES || error == EPERM || error == EROFS) {
        refuseDataFolder(file,
                         "the folder holding it, " + quotedLockPath(file.parent_path()) +
                             ", is read-only, so the application cannot mark the data as in use and keep a second "
                             "copy from changing it at the same time",
                         "Make that folder writable for your account, then open Quendral Mornex again.");
    }
    refuseDataFolder(file,
                     "its lock file " + quotedLockPath(file) +
                         ", which keeps a second copy of the application from changing the data at the same time, "
                         "could not be made (" +
                         std::generic_category().message(error) + ")",
                     "Once that is put right, open Quendral Mornex again.");
}

/// The lock file at `file`, open and locked. Throws DataFolderInUseError
/// while another process holds it, DataFolderUnavailableError where none can
/// be made or locked.
int lockDataFolderFile(const fs::path& file)
{
    for (int attempt = 0; attempt < dataFolderLockAttempts; ++attempt) {
        // Never through a link; a pipe in its place cannot hold the start up.
        const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (descriptor < 0) {
            const int error = errno;
            struct stat standing {};
            if (::lstat(file.c_str(), &standing) != 0) refuseUnmadeLockFile(file, error, nullptr);
            if (S_ISREG(standing.st_mode)) {
                if (error != EACCES && error != EPERM) refuseUnmadeLockFile(file, error, &standing);
                // A lock file of this account's that it may not open: made openable again, so
                // that a copy holding it still keeps this one out.
                if (::fchmodat(AT_FDCWD, file.c_str(), S_IRUSR | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0) continue;
                // One it may neither open nor make openable may be held by a copy that
                // still runs, under another account: never removed, whatever the folder allows.
                refuseUnmadeLockFile(file, error, &standing);
            }
            if (const int notCleared = clearDataFolderLockPlace(file)) {
                refuseUnmadeLockFile(file, notCleared, &standing);
            }
            continue;
        }
        struct stat opened {};
        if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(descriptor);
            if (const int notCleared = clearDataFolderLockPlace(file)) refuseUnmadeLockFile(file, notCleared, &opened);
            continue;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EWOULDBLOCK) throw DataFolderInUseError();
            if (error == EINTR) continue;
            refuseDataFolder(file,
                             "the drive it is on does not lock files (a network drive whose lock service is not "
                             "running answers so), and without a lock a second copy of the application could "
                             "change the same data at the same time",
                             "Start the drive's lock service, or ask whoever looks after the drive to, then open "
                             "Quendral Mornex again.");
        }
        if (!isDataFolderLockFileInPlace(descriptor, file)) {
            ::close(descriptor);
            continue;
        }
        const std::string holder = dataFolderLockHolder();
        if (::ftruncate(descriptor, 0) == 0) {
            [[maybe_unused]] const ssize_t written = ::pwrite(descriptor, holder.data(), holder.size(), 0);
        }
        return descriptor;
    }
    // Something took the lock's place again each time.
    refuseUnmadeLockFile(file, EBUSY, nullptr);
}

} // namespace

DataFolderInUseError::DataFolderInUseError()
    : DataFolderUnavailableError(
          "Quendral Mornex is already open in another window, which is using this data. Go on in that "
          "window; this one closes without changing anything.")
{
}

DataFolderLock::DataFolderLock(int descriptor, fs::path file) : descriptor_(descriptor), file_(std::move(file)) {}

DataFolderLock::~DataFolderLock()
{
    // Removed while still held: a copy that opened it meanwhile finds it gone
    // once it has the lock, and makes its own.
    if (isDataFolderLockFileInPlace(descriptor_, file_)) ::unlink(file_.c_str());
    ::close(descriptor_);
}

fs::path DataFolderLock::lockFilePath(const fs::path& dataFolder)
{
    const fs::path folder = dataFolder.has_filename() ? dataFolder : dataFolder.parent_path();
    return folder.parent_path() / (folder.filename().string() + ".lock");
}

std::shared_ptr<const DataFolderLock> DataFolderLock::acquire(const fs::path& dataFolder)
{
    static std::mutex mutex;
    static std::map<fs::path, std::weak_ptr<const DataFolderLock>> held;
    const std::lock_guard guard(mutex);
    const fs::path named = lockFilePath(dataFolder);
    // The folders above are resolved, so that every store of this process on
    // one folder finds the same lock; the lock file's own name never is.
    std::error_code ignored;
    fs::path folder = fs::weakly_canonical(named.parent_path(), ignored);
    if (folder.empty()) folder = named.parent_path().lexically_normal();
    const fs::path file = folder / named.filename();
    if (auto shared = held[file].lock()) return shared;

    fs::create_directories(file.parent_path(), ignored);
    auto lock = std::make_shared<const DataFolderLock>(lockDataFolderFile(file), file);
    held[file] = lock;
    return lock;
}

} // namespace quendral
