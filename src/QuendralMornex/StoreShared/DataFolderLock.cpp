#include "QuendralMornex/StoreShared/DataFolderLock.h"

#include <QLockFile>
#include <QString>

#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace quendral {

namespace fs = std::filesystem;

DataFolderInUseError::DataFolderInUseError()
    : std::runtime_error("Quendral Mornex is already open in another window, which is using this data. Go on in that "
                         "window; this one closes without changing anything.")
{
}

DataFolderLock::DataFolderLock(std::unique_ptr<QLockFile> file) : file_(std::move(file)) {}

DataFolderLock::~DataFolderLock()
{
    if (file_) file_->unlock();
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
    std::error_code ignored;
    fs::path file = fs::weakly_canonical(lockFileURL(dataFolder), ignored);
    if (file.empty()) file = lockFileURL(dataFolder).lexically_normal();
    if (auto shared = held[file].lock()) return shared;

    fs::create_directories(file.parent_path(), ignored);
    auto lockFile = std::make_unique<QLockFile>(QString::fromStdString(file.string()));
    // Only a lock whose process is gone is stale, however old.
    lockFile->setStaleLockTime(0);
    if (!lockFile->tryLock(0)) {
        if (lockFile->error() == QLockFile::LockFailedError) throw DataFolderInUseError();
        lockFile.reset();
    }
    auto lock = std::make_shared<const DataFolderLock>(std::move(lockFile));
    held[file] = lock;
    return lock;
}

} // namespace quendral
