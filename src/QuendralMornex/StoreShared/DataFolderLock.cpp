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
/// used unlocked.
constexpr int dataFolderLockAttempts = 8;

/// Whether the entry at `file` is still the file open as `descriptor`: a copy
/// that ends removes its lock file, and one that opened it just before then
/// holds a lock on a file no longer there.
bool isDataFolderLockFileInPlace(int descriptor, const fs::path& file)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(file.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

/// Clears the lock's place of what cannot be a lock file: a link (the link
/// itself, never what it names), a folder, a pipe, a file this account may
/// not open. A folder with something in it is kept beside, renamed. Whether
/// the place is free now.
bool clearDataFolderLockPlace(const fs::path& file)
{
    std::error_code error;
    if (fs::remove(file, error)) return true;
    if (error != std::errc::directory_not_empty) return false;
    try {
        files::setAsideReplacedItem(file, date::now());
        return true;
    } catch (const std::exception&) {
        return false;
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

/// The lock file at `file`, open and locked; -1 where none can be made or
/// locked. Throws DataFolderInUseError while another process holds it.
int lockDataFolderFile(const fs::path& file)
{
    for (int attempt = 0; attempt < dataFolderLockAttempts; ++attempt) {
        // Never through a link; a pipe in its place cannot hold the start up.
        const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
        if (descriptor < 0) {
            const int error = errno;
            struct stat standing {};
            if (::lstat(file.c_str(), &standing) != 0) return -1;
            if (S_ISREG(standing.st_mode)) {
                if (error != EACCES && error != EPERM) return -1;
                // A lock file of this account's that it may not open: made openable again, so
                // that a copy holding it still keeps this one out.
                if (::fchmodat(AT_FDCWD, file.c_str(), S_IRUSR | S_IWUSR, AT_SYMLINK_NOFOLLOW) == 0) continue;
            }
            if (!clearDataFolderLockPlace(file)) return -1;
            continue;
        }
        struct stat opened {};
        if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(descriptor);
            if (!clearDataFolderLockPlace(file)) return -1;
            continue;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EWOULDBLOCK) throw DataFolderInUseError();
            // A file system without locks.
            return -1;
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
    return -1;
}

} // namespace

DataFolderInUseError::DataFolderInUseError()
    : std::runtime_error("Quendral Mornex is already open in another window, which is using this data. Go on in that "
                         "window; this one closes without changing anything.")
{
}

DataFolderLock::DataFolderLock(int descriptor, fs::path file) : descriptor_(descriptor), file_(std::move(file)) {}

DataFolderLock::~DataFolderLock()
{
    if (descriptor_ < 0) return;
    // Removed while still held: a copy that opened it meanwhile finds it gone
    // once it has the lock, and makes its own.
    if (isDataFolderLockFileInPlace(descriptor_, file_)) ::unlink(file_.c_str());
    ::close(descriptor_);
}

fs::path DataFolderLock::lockFileURL(const fs::path& dataFolder)
{
    const fs::path folder = dataFolder.has_filename() ? dataFolder : dataFolder.parent_path();
    return folder.parent_path() / (folder.filename().string() + ".lock");
}

std::shared_ptr<const DataFolderLock> DataFolderLock::acquire(const fs::path& dataFolder)
{
    static std::mutex mutex;
    static std::map<fs::path, std::weak_ptr<const DataFolderLock>> held;
    const std::lock_guard guard(mutex);
    const fs::path named = lockFileURL(dataFolder);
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
