#include "QuendralWorkflowCore/RunLifecycle/RunLogAndResultFiles.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"

namespace quendral::RunUsageReportingCoordinator {

namespace {

namespace fs = std::filesystem;

/// A file the system refuses, with the system's own words kept apart for a
/// sentence that names the file itself.
[[noreturn]] void failRunFile(const fs::path& file, const std::string& action, int error)
{
    const std::string reason = std::system_category().message(error);
    throw FileError(file, action + ": " + reason, reason);
}

[[noreturn]] void refuseRunFile(std::string_view domain)
{
    throw RunFileAccessError(std::string(domain), fileOutsideAllowedDirectoryCode,
                             "File is outside of allowed directory.");
}

// Absolute, with "." and ".." resolved on the text and no trailing separator.
fs::path standardizedRunFilePath(const fs::path& path)
{
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    fs::path normal = absolute.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

Date runFileModificationDate(const struct stat& info)
{
    return Date(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(info.st_mtim.tv_sec) +
                                                           std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

// The standardised file path, which is what is then opened or removed, so a
// ".." through a linked sub-folder cannot lead out of the folder.
fs::path confinedRunFilePath(const fs::path& file, const fs::path& folder, std::string_view domain)
{
    const fs::path standardFile = standardizedRunFilePath(file);
    const fs::path standardFolder = standardizedRunFilePath(folder);
    const fs::path name = standardFile.filename();
    if (name.empty() || name == "." || name == ".." || standardFile.parent_path() != standardFolder) {
        refuseRunFile(domain);
    }
    return standardFile;
}

} // namespace

std::vector<RunFileDescriptor> listFiles(const std::filesystem::path& folder)
{
    std::vector<RunFileDescriptor> descriptors;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return descriptors;
    for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) break;
        const fs::path& path = entries->path();
        if (path.filename().string().starts_with(".")) continue;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) continue;
        if (!S_ISREG(info.st_mode)) continue;
        descriptors.push_back(
            {Url::fromFilePath(path), runFileModificationDate(info), static_cast<std::int64_t>(info.st_size)});
    }
    std::stable_sort(
        descriptors.begin(), descriptors.end(),
        [](const RunFileDescriptor& a, const RunFileDescriptor& b) { return a.modifiedAt > b.modifiedAt; });
    return descriptors;
}

std::vector<RunLogFile> listRunLogFiles(const std::filesystem::path& folder)
{
    std::vector<RunLogFile> out;
    for (RunFileDescriptor& file : listFiles(folder)) {
        out.push_back({std::move(file.fileURL), file.modifiedAt, file.fileSizeBytes});
    }
    return out;
}

std::vector<RunResultFile> listRunResultFiles(const std::filesystem::path& folder)
{
    std::vector<RunResultFile> out;
    for (RunFileDescriptor& file : listFiles(folder)) {
        out.push_back({std::move(file.fileURL), file.modifiedAt, file.fileSizeBytes});
    }
    return out;
}

void validateFilePath(const std::filesystem::path& file, const std::filesystem::path& folder, std::string_view domain)
{
    confinedRunFilePath(file, folder, domain);
}

namespace {

std::string readConfinedRunFileBytes(const std::filesystem::path& file, const std::filesystem::path& folder,
                                     std::string_view domain)
{
    const fs::path path = confinedRunFilePath(file, folder, domain);
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT)
            throw RunFileAccessError(std::string(domain), fileDoesNotExistCode, "File does not exist.");
        failRunFile(file, "cannot read", errno);
    }
    if (!S_ISREG(info.st_mode)) refuseRunFile(domain);

    // Opened without following links and checked again on the open file, so
    // a link swapped in after the check is refused too.
    int descriptor;
    do {
        descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        if (errno == ELOOP) refuseRunFile(domain);
        failRunFile(file, "cannot read", errno);
    }
    struct stat opened {};
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        refuseRunFile(domain);
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int readError = errno;
            ::close(descriptor);
            failRunFile(file, "cannot read", readError);
        }
        if (got == 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return text;
}

} // namespace

std::string readUncheckedTextFile(const std::filesystem::path& file, const std::filesystem::path& folder,
                                  std::string_view domain, bool isRunLog)
{
    std::string text = readConfinedRunFileBytes(file, folder, domain);
    if (isRunLog) {
        // Every entry ends with its line feed; what follows the last one is an
        // entry still being written, or one whose writer was stopped inside it.
        const std::size_t lastLineFeed = text.rfind('\n');
        text.resize(lastLineFeed == std::string::npos ? 0 : lastLineFeed + 1);
    }
    return text;
}

void requireUtf8Text(const std::filesystem::path& file, std::string_view text)
{
    if (!text::isValidUtf8(text)) throw FileError(file, "not UTF-8 text");
}

std::string readTextFile(const std::filesystem::path& file, const std::filesystem::path& folder,
                         std::string_view domain)
{
    std::string text = readUncheckedTextFile(file, folder, domain, false);
    requireUtf8Text(file, text);
    return text;
}

std::string readRunLogText(const std::filesystem::path& file, const std::filesystem::path& folder,
                           std::string_view domain)
{
    std::string text = readUncheckedTextFile(file, folder, domain, true);
    requireUtf8Text(file, text);
    return text;
}

void deleteFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& folder,
                 std::string_view domain)
{
    for (const fs::path& file : files) {
        const fs::path path = confinedRunFilePath(file, folder, domain);
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT) continue;
            failRunFile(file, "cannot delete", errno);
        }
        if (!S_ISREG(info.st_mode)) refuseRunFile(domain);
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            failRunFile(file, "cannot delete", errno);
        }
    }
}

} // namespace quendral::RunUsageReportingCoordinator
