#include "QuendralFoundation/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace quendral {

FileError::FileError(const fs::path& path, const std::string& reason)
    : std::runtime_error(path.string() + ": " + reason), path_(path)
{
}

namespace files {
namespace {

std::string systemReason(int error)
{
    return std::system_category().message(error);
}

[[noreturn]] void fail(const fs::path& path, const std::string& action, int error)
{
    throw FileError(path, action + ": " + systemReason(error));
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

// Reads everything from `fd`; nothing (with errno set) on failure.
std::optional<Bytes> readAll(int fd)
{
    Bytes out;
    struct stat info{};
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

Date toDate(const struct timespec& time)
{
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(time.tv_sec)
                                                           + std::chrono::nanoseconds(time.tv_nsec)));
}

// Writes through `fill` into a temporary file beside `path`, flushes it to
// disk and renames it over `path`. The temporary file is removed on failure.
void replaceAtomically(const fs::path& path, const std::function<void(int fd, const fs::path& temporary)>& fill)
{
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!path.has_filename()) throw FileError(path, "not a file path");

    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / ("." + path.filename().string() + ".tmp-" + uniqueSuffix());
        fd = openRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST) fail(path, "cannot create a temporary file", errno);
    }
    if (fd < 0) fail(path, "cannot create a temporary file", EEXIST);
    Descriptor file(fd);

    try {
        // A file that replaces another keeps its permissions (a private file stays private).
        struct stat existing{};
        if (::stat(path.c_str(), &existing) == 0) ::fchmod(file.get(), existing.st_mode & 07777);

        fill(file.get(), temporary);
        if (::fsync(file.get()) != 0) fail(path, "cannot flush", errno);
        if (::close(file.release()) != 0) fail(path, "cannot close", errno);
        if (::rename(temporary.c_str(), path.c_str()) != 0) fail(path, "cannot replace", errno);
    } catch (...) {
        if (file.get() >= 0) ::close(file.release());
        ::unlink(temporary.c_str());
        throw;
    }

    // The rename itself reaches the disk only with the folder.
    const int folderFd = openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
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
    struct stat info{};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) fail(path, "cannot read", EISDIR);
    auto data = readAll(fd);
    if (!data) fail(path, "cannot read", errno);
    return data;
}

void writeAtomically(const fs::path& path, const Bytes& data)
{
    replaceAtomically(path, [&](int fd, const fs::path&) { writeAll(fd, data.data(), data.size(), path); });
}

void writeAtomically(const fs::path& path, std::string_view text)
{
    replaceAtomically(path, [&](int fd, const fs::path&) {
        writeAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), path);
    });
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
        struct stat info{};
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
    replaceAtomically(to, [&](int target, const fs::path&) {
        std::uint8_t buffer[65536];
        for (;;) {
            const ssize_t got = ::read(source.get(), buffer, sizeof buffer);
            if (got < 0) {
                if (errno == EINTR) continue;
                fail(from, "cannot read", errno);
            }
            if (got == 0) break;
            writeAll(target, buffer, static_cast<std::size_t>(got), to);
        }
    });
}

} // namespace files
} // namespace quendral
