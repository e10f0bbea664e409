#pragma once
// The "logs" and "results" folders as the run activity views see them: list
// a folder, read one of its files as text, delete selected files. Reading and
// deleting are confined to regular files lying directly in the named folder:
// never the folder itself, a sub-folder, a file deeper down or a symbolic
// link (whose target could lie anywhere), and nothing is removed recursively.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/RunSessions/RunArtifactsDomain.h"
#include "QuendralFoundation/Date.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

/// A refused file access, in the error domain the caller names.
class RunFileAccessError : public std::exception {
public:
    RunFileAccessError(std::string domain, int code, std::string description)
        : domain_(std::move(domain)), code_(code), description_(std::move(description))
    {
    }

    const std::string& domain() const { return domain_; }
    /// 1001: not a file of the folder; 1002: the file does not exist.
    int code() const { return code_; }
    const std::string& description() const { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

private:
    std::string domain_;
    int code_;
    std::string description_;
};

namespace RunUsageReportingCoordinator {

inline constexpr std::string_view runLogsErrorDomain = "QuendralMornex.Logs";
inline constexpr std::string_view runResultsErrorDomain = "QuendralMornex.Results";
inline constexpr int fileOutsideAllowedDirectoryCode = 1001;
inline constexpr int fileDoesNotExistCode = 1002;

/// One listed file.
struct RunFileDescriptor {
    Url fileURL{};
    Date modifiedAt{};
    std::int64_t fileSizeBytes = 0;

    friend bool operator==(const RunFileDescriptor&, const RunFileDescriptor&) = default;
};

/// The visible regular files directly in the folder (no hidden names, no
/// folders, no symbolic links), newest first (stable). A folder that cannot
/// be listed, or is missing, gives an empty list; an entry whose properties
/// cannot be read is left out.
std::vector<RunFileDescriptor> listFiles(const std::filesystem::path& folder);
std::vector<RunLogFile> listRunLogFiles(const std::filesystem::path& folder);
std::vector<RunResultFile> listRunResultFiles(const std::filesystem::path& folder);

/// Accepts a file whose standardised path ("." and ".." resolved, on text,
/// links not followed) lies directly in the standardised folder; otherwise
/// throws RunFileAccessError 1001 "File is outside of allowed directory.".
void validateFilePath(const std::filesystem::path& file, const std::filesystem::path& folder, std::string_view domain);

/// The file's text. Throws 1001 for a file outside the folder or that is not
/// a regular file, 1002 "File does not exist." for a missing one, and
/// FileError when it cannot be read or is not UTF-8 text.
std::string readTextFile(const std::filesystem::path& file, const std::filesystem::path& folder,
                         std::string_view domain);
/// A run log's text as readTextFile reads it, up to and with its last line
/// feed: a final line without one is partial and left out.
std::string readRunLogText(const std::filesystem::path& file, const std::filesystem::path& folder,
                           std::string_view domain);

/// The bytes readRunLogText (`isRunLog`) or readTextFile would return, with
/// their refusals, but not yet checked to be UTF-8: for a reader that shows
/// the start of a long file before the rest is checked with requireUtf8Text.
std::string readUncheckedTextFile(const std::filesystem::path& file, const std::filesystem::path& folder,
                                  std::string_view domain, bool isRunLog);
/// Throws the FileError of readTextFile for a file's text that is not UTF-8.
/// A text checked in pieces must be cut at code point boundaries.
void requireUtf8Text(const std::filesystem::path& file, std::string_view text);

/// Deletes the files in list order; a missing file is skipped. The first
/// refused file (1001) or failed removal (FileError) ends the operation;
/// files deleted before it stay deleted.
void deleteFiles(const std::vector<std::filesystem::path>& files, const std::filesystem::path& folder,
                 std::string_view domain);

} // namespace RunUsageReportingCoordinator
} // namespace quendral
