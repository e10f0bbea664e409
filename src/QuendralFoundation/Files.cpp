#include "QuendralFoundation/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <random>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "QuendralFoundation/FileStepProbe.h"

namespace fs = std::filesystem;

namespace quendral {

FileError::FileError(const fs::path& path, const std::string& reason, std::string systemReason)
    : std::runtime_error(path.string() + ": " + reason),
      path_(path),
      reason_(reason),
      systemReason_(std::move(systemReason))
{
}

namespace files {
namespace {

std::string systemReason(int error) { return std::system_category().message(error); }

[[noreturn]] void fail(const fs::path& path, const std::string& action, int error)
{
    const std::string reason = systemReason(error);
    throw FileError(path, action + ": " + reason, reason);
}

// Closes on scope exit unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    /// Closes what it held and holds `fd` instead.
    void reset(int fd)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

int openRetrying(const char* path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

/// How much of a large file is let go or written out at once: a process
/// whose thread is in the middle of one such step ends only once the step
/// has, so none takes long however large the file (freeing a gigabyte's
/// blocks, or flushing them, takes seconds on some disks).
off_t fileStepBytes()
{
    const auto forTest = file_step_probe::conditions().stepBytes;
    return forTest ? static_cast<off_t>(*forTest) : off_t{32} * 1024 * 1024;
}

/// Which steps of letting go of a file a test is told of.
struct LetGoSteps {
    file_step_probe::Step cut;
    file_step_probe::Step nameTakenAway;
};

/// Cuts the open file back a step at a time until it is empty, for as long
/// as `name`, through which it was opened, is its only name: a file that
/// another name holds too is that name's data, and is never cut.
void emptyInStepsWhileOnlyName(int fd, const fs::path& name, std::optional<file_step_probe::Step> cut)
{
    const off_t step = fileStepBytes();
    for (;;) {
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1 || info.st_size <= 0) return;
        if (::ftruncate(fd, info.st_size > step ? info.st_size - step : 0) != 0) return;
        if (cut) file_step_probe::tell(*cut, name);
    }
}

/// Takes the name `path` away. When no other name holds its file, the file
/// is first cut back a step at a time (see fileStepBytes) under that name,
/// rather than freed in the one call of the unlink: a process that ends
/// meanwhile then never ends holding a large file that no name holds (whose
/// freeing its end would wait for), and leaves a file only `path` names to
/// the next start-up's tidying. A file that another name still holds (a
/// second link) stays whole under that name: only this name goes. Best effort.
void letGoOfName(const fs::path& path, std::optional<LetGoSteps> steps = std::nullopt)
{
    {
        const Descriptor file(openRetrying(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK));
        if (file.get() >= 0)
            emptyInStepsWhileOnlyName(file.get(), path, steps ? std::optional(steps->cut) : std::nullopt);
    }
    if (::unlink(path.c_str()) == 0 && steps) file_step_probe::tell(steps->nameTakenAway, path);
}

void writeAll(int fd, const std::uint8_t* data, std::size_t size, const fs::path& path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(path, "cannot write", errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// A file's creation or removal reaches the disk only with its folder's entry.
void flushFolderOf(const fs::path& path)
{
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const int folderFd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd < 0) fail(path, "cannot flush its folder", errno);
    const int flushed = ::fsync(folderFd);
    const int reason = errno;
    ::close(folderFd);
    if (flushed != 0) fail(path, "cannot flush its folder", reason);
}

// Copies what is left to read of `source` into `target`; a failed read is
// reported against `sourcePath` as `readAction`.
void copyAll(int source, const fs::path& sourcePath, const std::string& readAction, int target,
             const fs::path& targetPath)
{
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(sourcePath, readAction, errno);
        }
        if (got == 0) return;
        writeAll(target, buffer, static_cast<std::size_t>(got), targetPath);
    }
}

// Writes the pieces in order, many per call; a call that writes only part of
// them is continued from the first byte it left.
void writeAllPieces(int fd, std::span<const std::string_view> pieces, const fs::path& path)
{
    constexpr std::size_t piecesPerCall = IOV_MAX < 1024 ? IOV_MAX : 1024;
    std::vector<struct iovec> batch;
    batch.reserve(std::min(pieces.size(), piecesPerCall));
    std::size_t next = 0;
    std::size_t offsetInNext = 0;
    while (next < pieces.size()) {
        batch.clear();
        for (std::size_t index = next; index < pieces.size() && batch.size() < piecesPerCall; ++index) {
            const std::string_view piece = index == next ? pieces[index].substr(offsetInNext) : pieces[index];
            if (piece.empty()) continue;
            batch.push_back({const_cast<char*>(piece.data()), piece.size()});
        }
        if (batch.empty()) return;
        const ssize_t written = ::writev(fd, batch.data(), static_cast<int>(batch.size()));
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(path, "cannot write", errno);
        }
        // Step over what was written (empty pieces, left out of the batch, cost nothing).
        auto remaining = static_cast<std::size_t>(written);
        while (next < pieces.size()) {
            const std::size_t left = pieces[next].size() - offsetInNext;
            if (remaining < left) {
                offsetInNext += remaining;
                break;
            }
            remaining -= left;
            ++next;
            offsetInNext = 0;
        }
    }
}

// Reads everything from `fd`; nothing (with errno set) on failure.
std::optional<Bytes> readAll(int fd)
{
    Bytes out;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) out.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        out.insert(out.end(), buffer, buffer + got);
    }
    return out;
}

// The temporary file of an atomic write of "name" is ".name.tmp-" followed by
// uniqueSuffix(): "<pid>-<counter>-<16 hex digits>".
std::string temporaryPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp-"; }

std::string uniqueSuffix()
{
    // Unique within the process by the counter, across processes by the pid
    // and the random part; O_EXCL settles any remaining clash.
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 generator{std::random_device{}()};
    const auto value = generator();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d-%u-%016llx", static_cast<int>(::getpid()), counter.fetch_add(1),
                  static_cast<unsigned long long>(value));
    return buffer;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The process that made `entry` when it is one of `prefix`'s temporaries in
// exactly the form uniqueSuffix() gives; nothing for any other name.
std::optional<pid_t> temporaryOwner(std::string_view entry, std::string_view prefix)
{
    if (entry.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view rest = entry.substr(prefix.size());
    auto digitRun = [&rest]() -> std::string_view {
        std::size_t length = 0;
        while (length < rest.size() && isAsciiDigit(rest[length])) ++length;
        const std::string_view run = rest.substr(0, length);
        rest.remove_prefix(length);
        return run;
    };
    const std::string_view pidText = digitRun();
    if (pidText.empty() || pidText.size() > 9 || rest.substr(0, 1) != "-") return std::nullopt;
    rest.remove_prefix(1);
    if (digitRun().empty() || rest.substr(0, 1) != "-") return std::nullopt;
    rest.remove_prefix(1);
    if (rest.size() != 16) return std::nullopt;
    for (char c : rest) {
        if (!isAsciiDigit(c) && !(c >= 'a' && c <= 'f')) return std::nullopt;
    }
    pid_t pid = 0;
    for (char c : pidText) pid = pid * 10 + (c - '0');
    return pid;
}

// A temporary whose writer died goes by its name: the file behind it is let go
// only when no other name holds it. Such a name may be the second name a
// replace gives the live file just before its rename, or the one a kept
// damaged copy still had when its move was cut short: those files stay whole.
void letGoOfLeftover(const fs::path& path)
{
    letGoOfName(path, LetGoSteps{.cut = file_step_probe::Step::leftoverCut,
                                 .nameTakenAway = file_step_probe::Step::leftoverNameTakenAway});
}

// Removes what atomic writes of `target` left behind when their process was
// killed before the rename. A temporary whose process still runs, or that was
// written to within the last minute (its writer may live in another pid
// namespace or on another machine), may still be renamed and is kept.
void removeLeftoverTemporaries(const fs::path& folder, const fs::path& target)
{
    const std::string prefix = temporaryPrefix(target);
    DIR* directory = ::opendir(folder.c_str());
    if (!directory) return;
    const pid_t self = ::getpid();
    const auto recently = std::chrono::system_clock::now() - std::chrono::minutes(1);
    while (const dirent* entry = ::readdir(directory)) {
        const auto owner = temporaryOwner(entry->d_name, prefix);
        if (!owner || *owner == self) continue;
        if (*owner > 0 && (::kill(*owner, 0) == 0 || errno == EPERM)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(directory), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        const auto modified = std::chrono::system_clock::time_point(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                                    std::chrono::nanoseconds(info.st_mtim.tv_nsec));
        if (modified > recently) continue;
        letGoOfLeftover(folder / entry->d_name);
    }
    ::closedir(directory);
}

// The process that made the file `entry` names when it is the temporary of an
// atomic write of any file, in exactly the form temporaryPrefix() and
// uniqueSuffix() give; nothing for any other name.
std::optional<pid_t> anyTemporaryOwner(std::string_view entry)
{
    const std::size_t marker = entry.rfind(".tmp-");
    if (entry.size() < 2 || entry.front() != '.' || marker == std::string_view::npos || marker < 2) return std::nullopt;
    return temporaryOwner(entry, entry.substr(0, marker + 5));
}

// Like rename, but fails with EEXIST instead of replacing `to`.
int renameWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (!file_step_probe::conditions().renameCannotRefuseToReplace) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS) return -1;
    }
    // File systems without that flag: a hard link cannot replace either. A
    // process that dies between the link and the unlink leaves one file with
    // both names; neither the tidying nor a write in place then cuts or
    // changes what the other name holds.
    if (::link(from.c_str(), to.c_str()) == 0) {
        file_step_probe::tell(file_step_probe::Step::movedLinkedBeforeUnlink, to);
        ::unlink(from.c_str());
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) return -1;
    // Nor hard links: check first, and accept the small window before the rename.
    struct stat existing {};
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

Date toDate(const struct timespec& time)
{
    return Date(std::chrono::seconds(time.tv_sec)) +
           std::chrono::floor<Date::duration>(std::chrono::nanoseconds(time.tv_nsec));
}

// Writes through `fill` into a temporary file beside `path`, flushes it to
// disk and renames it over `path`. The temporary file is removed on failure.
/// Writes the pieces, flushing what was written a step at a time, so that
/// the flush before the rename has at most a step left to write out.
class SteppedWriter {
public:
    SteppedWriter(int fd, const fs::path& path) : fd_(fd), path_(path) {}
    void write(std::span<const std::string_view> pieces)
    {
        writeAllPieces(fd_, pieces, path_);
        for (const std::string_view piece : pieces) written_ += static_cast<off_t>(piece.size());
        if (written_ - flushed_ < fileStepBytes()) return;
        if (::sync_file_range(fd_, flushed_, written_ - flushed_,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
            fail(path_, "cannot flush", errno);
        flushed_ = written_;
    }

private:
    int fd_;
    const fs::path& path_;
    off_t written_ = 0;
    off_t flushed_ = 0;
};

void replaceAtomically(const fs::path& path, const std::function<void(int fd, const fs::path& temporary)>& fill,
                       ReplacedFile replaced = ReplacedFile::letGoAtOnce)
{
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!path.has_filename()) throw FileError(path, "not a file path");

    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / (temporaryPrefix(path) + uniqueSuffix());
        fd = openRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST) fail(path, "cannot create a temporary file", errno);
    }
    if (fd < 0) fail(path, "cannot create a temporary file", EEXIST);
    Descriptor file(fd);
    fs::path superseded;

    try {
        // A file that replaces another keeps its permissions (a private file stays private).
        struct stat existing {};
        const bool replaces = ::stat(path.c_str(), &existing) == 0;
        if (replaces) ::fchmod(file.get(), existing.st_mode & 07777);

        fill(file.get(), temporary);
        if (::fsync(file.get()) != 0) fail(path, "cannot flush", errno);
        if (::close(file.release()) != 0) fail(path, "cannot close", errno);
        file_step_probe::tell(file_step_probe::Step::temporaryWritten, path);
        // A large file replaced keeps a name of the temporary form until this
        // thread has let it go in steps: the rename itself would free all its
        // blocks in one call, which nothing (a quit included) can cut short.
        if (replaced == ReplacedFile::letGoInSteps && replaces && S_ISREG(existing.st_mode) &&
            existing.st_size > fileStepBytes()) {
            superseded = folder / (temporaryPrefix(path) + uniqueSuffix());
            if (::link(path.c_str(), superseded.c_str()) != 0) superseded.clear();
            if (!superseded.empty()) file_step_probe::tell(file_step_probe::Step::supersededNamed, path);
        }
        if (::rename(temporary.c_str(), path.c_str()) != 0) fail(path, "cannot replace", errno);
        file_step_probe::tell(file_step_probe::Step::replaced, path);
    } catch (...) {
        // The rename did not happen: the second name is one of the live file's, which keeps it.
        if (!superseded.empty()) ::unlink(superseded.c_str());
        file.reset(-1);
        letGoOfName(temporary);
        throw;
    }
    if (!superseded.empty()) {
        letGoOfName(superseded, LetGoSteps{.cut = file_step_probe::Step::supersededCut,
                                           .nameTakenAway = file_step_probe::Step::supersededNameTakenAway});
    }

    // The rename itself reaches the disk only with the folder.
    const int folderFd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
    removeLeftoverTemporaries(folder, path);
}

/// Before a change made in place through `path` (an append, a cut), when
/// another name holds its file too (a set-aside cut short between its link
/// and its unlink, a backup's hard link): `path` is given a copy of its own
/// in an atomic replace, so that the change leaves what the other name holds
/// as it was. `open`, the file as opened, is then reopened with `flags` and
/// `info` stated anew. Throws FileError when the copy cannot be made.
void giveNameAFileOfItsOwn(const fs::path& path, Descriptor& open, int flags, struct stat& info)
{
    if (info.st_nlink <= 1) return;
    Descriptor source(openRetrying(path.c_str(), O_RDONLY));
    if (source.get() < 0) fail(path, "cannot open", errno);
    replaceAtomically(path,
                      [&](int target, const fs::path&) { copyAll(source.get(), path, "cannot read", target, path); });
    open.reset(openRetrying(path.c_str(), flags));
    if (open.get() < 0) fail(path, "cannot open", errno);
    if (::fstat(open.get(), &info) != 0) fail(path, "cannot read its length", errno);
}

} // namespace

Bytes readFile(const fs::path& path)
{
    auto data = readFileIfExists(path);
    if (!data) fail(path, "cannot open", ENOENT);
    return std::move(*data);
}

std::string readTextFile(const fs::path& path)
{
    const Bytes data = readFile(path);
    return std::string(data.begin(), data.end());
}

std::optional<Bytes> readFileIfExists(const fs::path& path)
{
    const int fd = openRetrying(path.c_str(), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        fail(path, "cannot open", errno);
    }
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) fail(path, "cannot read", EISDIR);
    auto data = readAll(fd);
    if (!data) fail(path, "cannot read", errno);
    return data;
}

namespace {

FileIdentity identityOf(const struct stat& info)
{
    return {.device = static_cast<std::uint64_t>(info.st_dev),
            .inode = static_cast<std::uint64_t>(info.st_ino),
            .size = static_cast<std::uintmax_t>(info.st_size),
            .modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                                   static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

} // namespace

bool readInParts(const fs::path& path, std::size_t partBytes, const std::function<void(std::string_view part)>& take)
{
    FileIdentity ignored;
    return readInParts(path, partBytes, take, ignored);
}

bool readInParts(const fs::path& path, std::size_t partBytes, const std::function<void(std::string_view part)>& take,
                 FileIdentity& identity)
{
    const int fd = openRetrying(path.c_str(), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) return false;
        fail(path, "cannot open", errno);
    }
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail(path, "cannot read", errno);
    if (S_ISDIR(info.st_mode)) fail(path, "cannot read", EISDIR);
    identity = identityOf(info);
    std::string part(std::max<std::size_t>(partBytes, 1), '\0');
    for (;;) {
        std::size_t filled = 0;
        while (filled < part.size()) {
            const ssize_t got = ::read(fd, part.data() + filled, part.size() - filled);
            if (got < 0) {
                if (errno == EINTR) continue;
                fail(path, "cannot read", errno);
            }
            if (got == 0) break;
            filled += static_cast<std::size_t>(got);
        }
        if (filled > 0) take(std::string_view(part.data(), filled));
        if (filled < part.size()) return true;
    }
}

void writeAtomically(const fs::path& path, const Bytes& data)
{
    writeAtomically(path, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

void writeAtomically(const fs::path& path, std::string_view text) { writePiecesAtomically(path, {&text, 1}); }

void writePiecesAtomically(const fs::path& path, std::span<const std::string_view> pieces)
{
    replaceAtomically(path, [&](int fd, const fs::path&) { writeAllPieces(fd, pieces, path); });
}

FileIdentity writeAtomicallyInParts(const fs::path& path, const std::function<void(const PiecesWriter& write)>& fill,
                                    ReplacedFile replaced)
{
    FileIdentity written;
    replaceAtomically(
        path,
        [&](int fd, const fs::path&) {
            SteppedWriter writer(fd, path);
            fill([&writer](std::span<const std::string_view> pieces) { writer.write(pieces); });
            // Neither the flush nor the rename that follow change what this tells.
            struct stat info {};
            if (::fstat(fd, &info) != 0) fail(path, "cannot read back", errno);
            written = identityOf(info);
        },
        replaced);
    return written;
}

std::optional<FileAtPlaces> FileAtPlaces::open(const fs::path& path)
{
    const int fd = openRetrying(path.c_str(), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        fail(path, "cannot open", errno);
    }
    Descriptor file(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) fail(path, "cannot read", errno);
    if (!S_ISREG(info.st_mode)) fail(path, "cannot read", S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    return FileAtPlaces(path, file.release(), identityOf(info));
}

FileAtPlaces::FileAtPlaces(fs::path path, int fd, FileIdentity identity)
    : path_(std::move(path)), fd_(fd), identity_(identity)
{
}

FileAtPlaces::FileAtPlaces(FileAtPlaces&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), identity_(other.identity_)
{
}

FileAtPlaces& FileAtPlaces::operator=(FileAtPlaces&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        path_ = std::move(other.path_);
        fd_ = std::exchange(other.fd_, -1);
        identity_ = other.identity_;
    }
    return *this;
}

FileAtPlaces::~FileAtPlaces()
{
    if (fd_ >= 0) ::close(fd_);
}

void FileAtPlaces::readAt(std::uint64_t offset, std::size_t length, std::string& into) const
{
    into.resize(length);
    std::size_t filled = 0;
    while (filled < length) {
        const ssize_t got = ::pread(fd_, into.data() + filled, length - filled, static_cast<off_t>(offset + filled));
        if (got < 0) {
            if (errno == EINTR) continue;
            fail(path_, "cannot read", errno);
        }
        if (got == 0) throw FileError(path_, "ends before the part asked for");
        filled += static_cast<std::size_t>(got);
    }
}

namespace {

/// Renames `path` beside `besideOf` to "<besideOf's name>.<word>-<stamp>",
/// adding "-2", "-3", ... when that name is taken, so nothing earlier set
/// aside is replaced.
fs::path setAsideBeside(const fs::path& path, const fs::path& besideOf, std::string_view word, Date at)
{
    if (!path.has_filename() || !besideOf.has_filename()) throw FileError(path, "not a file path");
    const std::string stamped = besideOf.filename().string() + "." + std::string(word) + "-" +
                                date::format(at, "yyyyMMdd-HHmmss");
    const std::string failure = "cannot set the " + std::string(word) + " item aside";
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        const fs::path target = besideOf.parent_path() /
                                (attempt == 1 ? stamped : stamped + "-" + std::to_string(attempt));
        if (renameWithoutReplacing(path, target) == 0) return target;
        if (errno != EEXIST) fail(path, failure, errno);
    }
    fail(path, failure, EEXIST);
}

} // namespace

fs::path setAsideDamagedFile(const fs::path& path, Date at) { return setAsideBeside(path, path, "damaged", at); }

fs::path setAsideReplacedItem(const fs::path& path, Date at) { return setAsideBeside(path, path, "replaced", at); }

fs::path setAsideIncomingItem(const fs::path& item, const fs::path& besideOf, Date at)
{
    return setAsideBeside(item, besideOf, "incoming", at);
}

std::string unreadableFileNotice(const fs::path& file, const std::optional<fs::path>& keptAs, std::string_view reason)
{
    std::string notice = "Could not read " + file.filename().string() + " (" + std::string(reason) + ").";
    if (keptAs) return notice + " It was kept as " + keptAs->filename().string() + ".";
    return notice + " It could not be moved aside and was left in place.";
}

bool haveSameContents(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    if (!fs::is_regular_file(a, error) || !fs::is_regular_file(b, error)) return false;
    const auto sizeA = fs::file_size(a, error);
    if (error) return false;
    const auto sizeB = fs::file_size(b, error);
    if (error || sizeA != sizeB) return false;
    std::ifstream streamA(a, std::ios::binary);
    std::ifstream streamB(b, std::ios::binary);
    if (!streamA || !streamB) return false;
    // In pieces: the files compared can be drafts files of hundreds of megabytes.
    std::vector<char> bufferA(64 * 1024);
    std::vector<char> bufferB(64 * 1024);
    while (streamA && streamB) {
        streamA.read(bufferA.data(), static_cast<std::streamsize>(bufferA.size()));
        streamB.read(bufferB.data(), static_cast<std::streamsize>(bufferB.size()));
        if (streamA.gcount() != streamB.gcount()) return false;
        if (!std::equal(bufferA.begin(), bufferA.begin() + streamA.gcount(), bufferB.begin())) return false;
    }
    return streamA.eof() && streamB.eof();
}

bool removeBestEffort(const fs::path& path)
{
    std::error_code error;
    const auto removed = fs::remove_all(path, error);
    return !error && removed != static_cast<std::uintmax_t>(-1) && removed > 0;
}

std::vector<FolderEntry> listFolder(const fs::path& folder)
{
    std::vector<FolderEntry> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) throw FileError(folder, "cannot list: " + error.message());
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        FolderEntry entry;
        entry.path = it->path();
        struct stat info {};
        // A dangling link is listed with its own dates rather than skipped.
        if (::stat(entry.path.c_str(), &info) == 0 || ::lstat(entry.path.c_str(), &info) == 0) {
            entry.modificationDate = toDate(info.st_mtim);
            entry.isDirectory = S_ISDIR(info.st_mode);
            entry.size = entry.isDirectory ? 0 : static_cast<std::uintmax_t>(info.st_size);
        }
        entries.push_back(std::move(entry));
    }
    if (error) throw FileError(folder, "cannot list: " + error.message());
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.path.filename() < b.path.filename(); });
    return entries;
}

void createDirectories(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw FileError(folder, "cannot create folder: " + error.message());
    if (!fs::is_directory(folder, error)) throw FileError(folder, "cannot create folder: " + systemReason(ENOTDIR));
}

std::vector<std::optional<RegularFileStamp>> regularFileStamps(const fs::path& folder,
                                                               std::span<const std::string_view> names)
{
    std::vector<std::optional<RegularFileStamp>> stamps(names.size());
    const int fd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return stamps;
    Descriptor directory(fd);
    char name[NAME_MAX + 1];
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string_view given = names[index];
        if (given.empty() || given.size() > NAME_MAX || given == "." || given == ".." ||
            given.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
            continue;
        }
        given.copy(name, given.size());
        name[given.size()] = '\0';
        struct stat info {};
        if (::fstatat(directory.get(), name, &info, 0) != 0 || !S_ISREG(info.st_mode)) continue;
        stamps[index] = RegularFileStamp{.size = static_cast<std::uintmax_t>(info.st_size),
                                         .modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_sec) *
                                                                    1'000'000'000 +
                                                                info.st_mtim.tv_nsec};
    }
    return stamps;
}

bool exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

bool isDirectory(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

void copyFileAtomically(const fs::path& from, const fs::path& to)
{
    const int fd = openRetrying(from.c_str(), O_RDONLY);
    if (fd < 0) fail(from, "cannot open", errno);
    Descriptor source(fd);
    replaceAtomically(to, [&](int target, const fs::path&) { copyAll(source.get(), from, "cannot read", target, to); });
}

namespace {

/// Both paths already resolved: every part of the folder, then at least one
/// more, so "logs-old" never counts as inside "logs".
bool liesStrictlyInside(const fs::path& resolvedPath, const fs::path& resolvedFolder)
{
    auto folderPart = resolvedFolder.begin();
    auto pathPart = resolvedPath.begin();
    for (; folderPart != resolvedFolder.end() && pathPart != resolvedPath.end() && *folderPart == *pathPart;
         ++folderPart, ++pathPart) {}
    return folderPart == resolvedFolder.end() && pathPart != resolvedPath.end();
}

} // namespace

std::optional<fs::path> regularFileInsideFolder(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    const fs::path resolvedFolder = fs::canonical(folder, error);
    if (error) return std::nullopt;
    const fs::path resolvedFile = fs::canonical(file, error);
    if (error || !fs::is_regular_file(resolvedFile, error) || error) return std::nullopt;
    if (!liesStrictlyInside(resolvedFile, resolvedFolder)) return std::nullopt;
    return resolvedFile;
}

std::optional<fs::path> resolvedFolderInside(const fs::path& path, std::span<const fs::path> roots)
{
    std::error_code error;
    if (path.empty() || !path.is_absolute()) return std::nullopt;
    const fs::path resolved = fs::canonical(path, error);
    if (error || !fs::is_directory(resolved, error) || error) return std::nullopt;
    for (const auto& root : roots) {
        if (root.empty()) continue;
        const fs::path resolvedRoot = fs::canonical(root, error);
        if (error) continue;
        if (liesStrictlyInside(resolved, resolvedRoot)) return resolved;
    }
    return std::nullopt;
}

std::uintmax_t appendDurably(const fs::path& path, std::span<const std::string_view> pieces)
{
    int fd = openRetrying(path.c_str(), O_WRONLY | O_APPEND);
    // Made here only when no other writer made it meanwhile: only then is it this call's to take back.
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        fd = openRetrying(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0666);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST) fd = openRetrying(path.c_str(), O_WRONLY | O_APPEND);
    }
    Descriptor file(fd);
    if (file.get() < 0) fail(path, "cannot open", errno);
    struct stat before {};
    if (::fstat(file.get(), &before) != 0) fail(path, "cannot read its length", errno);
    if (!S_ISREG(before.st_mode)) fail(path, "cannot append", EINVAL);
    giveNameAFileOfItsOwn(path, file, O_WRONLY | O_APPEND, before);
    try {
        writeAllPieces(file.get(), pieces, path);
        if (::fsync(file.get()) != 0) fail(path, "cannot flush", errno);
        if (created) flushFolderOf(path);
    } catch (...) {
        if (created) {
            // Nothing was appended, so nothing is left of it: not even the
            // empty file, which would claim a journal that never held a change.
            ::unlink(path.c_str());
        } else if (::ftruncate(file.get(), before.st_size) == 0) {
            // What went half-way would read as a torn end; what follows must not land after it.
            ::fsync(file.get());
        }
        throw;
    }
    struct stat after {};
    if (::fstat(file.get(), &after) != 0) fail(path, "cannot read its length", errno);
    return static_cast<std::uintmax_t>(after.st_size);
}

void flushFolder(const fs::path& folder) { flushFolderOf(folder / "."); }

std::size_t removeLeftoverTemporariesUnder(const fs::path& root)
{
    std::size_t removed = 0;
    std::error_code error;
    const pid_t self = ::getpid();
    // Links are not followed: only the folder's own folders are looked in.
    fs::recursive_directory_iterator entry(root, fs::directory_options::skip_permission_denied, error);
    for (const fs::recursive_directory_iterator end; !error && entry != end; entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const auto owner = anyTemporaryOwner(name);
        if (!owner || *owner == self) continue;
        if (*owner > 0 && (::kill(*owner, 0) == 0 || errno == EPERM)) continue;
        std::error_code statusError;
        if (!fs::is_regular_file(entry->symlink_status(statusError)) || statusError) continue;
        letGoOfLeftover(entry->path());
        if (!fs::exists(fs::symlink_status(entry->path(), statusError))) ++removed;
    }
    return removed;
}

void removeDurably(const fs::path& path)
{
    if (::unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return;
        fail(path, "cannot remove", errno);
    }
    flushFolderOf(path);
}

void truncateDurably(const fs::path& path, std::uintmax_t length)
{
    Descriptor file(openRetrying(path.c_str(), O_WRONLY));
    if (file.get() < 0) fail(path, "cannot open", errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) fail(path, "cannot read its length", errno);
    if (!S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) < length)
        fail(path, "cannot be cut short", EINVAL);
    giveNameAFileOfItsOwn(path, file, O_WRONLY, info);
    if (::ftruncate(file.get(), static_cast<off_t>(length)) != 0) fail(path, "cannot be cut short", errno);
    if (::fsync(file.get()) != 0) fail(path, "cannot flush", errno);
}

fs::path keepDamagedCopy(const fs::path& path, Date at)
{
    if (!path.has_filename()) throw FileError(path, "not a file path");
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const int sourceFd = openRetrying(path.c_str(), O_RDONLY);
    if (sourceFd < 0) fail(path, "cannot keep a copy", errno);
    Descriptor source(sourceFd);
    // A temporary of the file's own atomic writes, so a copy cut short is tidied by the next one.
    const fs::path temporary = folder / (temporaryPrefix(path) + uniqueSuffix());
    const int copyFd = openRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (copyFd < 0) fail(path, "cannot keep a copy", errno);
    Descriptor copy(copyFd);
    try {
        copyAll(source.get(), path, "cannot keep a copy", copy.get(), temporary);
        if (::fsync(copy.get()) != 0) fail(path, "cannot keep a copy", errno);
        const std::string stamped = path.filename().string() + ".damaged-" + date::format(at, "yyyyMMdd-HHmmss");
        for (int attempt = 1; attempt <= 1000; ++attempt) {
            const fs::path target = folder / (attempt == 1 ? stamped : stamped + "-" + std::to_string(attempt));
            if (renameWithoutReplacing(temporary, target) == 0) {
                const int folderFd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
                if (folderFd >= 0) {
                    ::fsync(folderFd);
                    ::close(folderFd);
                }
                return target;
            }
            if (errno != EEXIST) fail(path, "cannot keep a copy", errno);
        }
        fail(path, "cannot keep a copy", EEXIST);
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
    }
}

} // namespace files
} // namespace quendral
