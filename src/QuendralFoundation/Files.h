#pragma once
// Whole-file reads and atomic writes. Errors are FileError with the path and the system's reason.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralFoundation/Bytes.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path& path, const std::string& reason, std::string systemReason = {});
    const std::filesystem::path& path() const { return path_; }
    /// What went wrong, without the path.
    const std::string& reason() const { return reason_; }
    /// The system's own words for it ("No space left on device"); empty when
    /// no system call failed.
    const std::string& systemReason() const { return systemReason_; }
    /// The system's words when a system call failed, else what went wrong:
    /// never the path, for a sentence that names the place itself.
    const std::string& plainReason() const { return systemReason_.empty() ? reason_ : systemReason_; }

private:
    std::filesystem::path path_;
    std::string reason_;
    std::string systemReason_;
};

struct FolderEntry {
    std::filesystem::path path;
    Date modificationDate;
    std::uintmax_t size = 0;
    bool isDirectory = false;
};

/// What tells that a file is still the one seen before: its size and its
/// modification time, to the nanosecond.
struct RegularFileStamp {
    std::uintmax_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    friend bool operator==(const RegularFileStamp&, const RegularFileStamp&) = default;
};

/// What tells that a path still names the very file seen before, unchanged:
/// the file itself (device and inode), its size and its modification time.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uintmax_t size = 0;
    std::int64_t modifiedNanoseconds = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

namespace files {

Bytes readFile(const std::filesystem::path& path);
std::string readTextFile(const std::filesystem::path& path);
/// Nothing when the file does not exist; other failures throw.
std::optional<Bytes> readFileIfExists(const std::filesystem::path& path);
/// Reads the file in order, `partBytes` at a time, handing each part to
/// `take` (the view lasts only for the call), so that a large file is never
/// whole in memory. False when the file does not exist; other failures throw.
bool readInParts(const std::filesystem::path& path, std::size_t partBytes,
                 const std::function<void(std::string_view part)>& take);
/// The same, telling the identity of the file read (as it was opened).
bool readInParts(const std::filesystem::path& path, std::size_t partBytes,
                 const std::function<void(std::string_view part)>& take, FileIdentity& identity);

/// A file kept open to read parts of it from where they lie: a writer that
/// replaces the file copies the parts it keeps from the old file instead of
/// holding them in memory. Reads go to the file that was opened, whatever
/// takes its name meanwhile.
class FileAtPlaces {
public:
    /// Nothing when the file does not exist; other failures throw.
    static std::optional<FileAtPlaces> open(const std::filesystem::path& path);
    FileAtPlaces(FileAtPlaces&& other) noexcept;
    FileAtPlaces& operator=(FileAtPlaces&& other) noexcept;
    FileAtPlaces(const FileAtPlaces&) = delete;
    FileAtPlaces& operator=(const FileAtPlaces&) = delete;
    ~FileAtPlaces();

    const FileIdentity& identity() const { return identity_; }
    /// The `length` bytes from `offset` into `into` (replacing what it held);
    /// throws when the file ends before.
    void readAt(std::uint64_t offset, std::size_t length, std::string& into) const;

private:
    FileAtPlaces(std::filesystem::path path, int fd, FileIdentity identity);
    std::filesystem::path path_;
    int fd_ = -1;
    FileIdentity identity_;
};

/// Writes to a temporary file in the same folder, flushes it to disk and
/// renames it over `path`, so readers see the old or the new file, never a part.
/// Temporaries that earlier writes of `path` left behind when their process
/// died are removed afterwards: only names of this module's own temporary form
/// (".<name>.tmp-<pid>-<n>-<hex>"), only once that process is gone, and only
/// when nothing has written to them for a minute. Such a name goes alone when
/// another name holds its file too: that file is never cut.
void writeAtomically(const std::filesystem::path& path, const Bytes& data);
void writeAtomically(const std::filesystem::path& path, std::string_view text);
/// The same for a file whose text is the pieces one after the other: each
/// piece goes to the file from where it lies, so a large file kept in parts
/// is never joined in memory first. Same bytes as writing the joined text.
void writePiecesAtomically(const std::filesystem::path& path, std::span<const std::string_view> pieces);
/// The same for a file made a part at a time: `fill` is handed a writer and
/// calls it with each part's pieces as it makes them, so that only one part
/// need be in memory at once. A throw from `fill` leaves the old file as it was.
/// Returns the identity of the file written.
/// What is written is flushed to disk a few megabytes at a time, so that
/// neither the last flush nor a write given up holds its thread for long.
using PiecesWriter = std::function<void(std::span<const std::string_view> pieces)>;
/// How the file replaced goes: at once, in the rename (its blocks all freed
/// in that one call), or, for a file only this process reads while it holds
/// the folder, given a second name of the temporary form just before the
/// rename, then, once replaced, cut back a few megabytes at a time by the
/// writing thread under that name and the name removed; a file another name
/// still holds is never cut, only the second name goes. Every step is safe to
/// die in: a process that ends before the rename leaves the live file with
/// two names, of which the next start-up's tidying takes the second away
/// alone; one that ends after leaves the old file under its second name only,
/// for the tidying to let go.
enum class ReplacedFile { letGoAtOnce, letGoInSteps };
FileIdentity writeAtomicallyInParts(const std::filesystem::path& path,
                                    const std::function<void(const PiecesWriter& write)>& fill,
                                    ReplacedFile replaced = ReplacedFile::letGoAtOnce);

/// The one way to keep a file of the seller's data that failed to read: call
/// it before anything is written in the file's place (and report the failure).
/// Renames `path` beside itself to "<name>.damaged-<yyyyMMdd-HHmmss>" (the
/// local time `at`), or with "-2", "-3", ... added when that name is taken, so
/// an earlier damaged copy is never replaced. Returns the new path; throws
/// FileError when the file cannot be renamed (a missing file included).
std::filesystem::path setAsideDamagedFile(const std::filesystem::path& path, Date at = date::now());

/// The same for a file or folder that something else is about to take the
/// place of: renamed to "<name>.replaced-<yyyyMMdd-HHmmss>" (with "-2", ...
/// when taken), so the replacing move destroys nothing. Throws FileError when
/// it cannot be renamed.
std::filesystem::path setAsideReplacedItem(const std::filesystem::path& path, Date at);

/// The same for a file or folder that arrives where `besideOf` already lies
/// and must not take its place: moved beside it as
/// "<besideOf's name>.incoming-<yyyyMMdd-HHmmss>" (with "-2", ... when taken).
/// Returns the new path; throws FileError when it cannot be moved.
std::filesystem::path setAsideIncomingItem(const std::filesystem::path& item, const std::filesystem::path& besideOf,
                                           Date at);

/// What the seller is told of a file of theirs that failed to read: "Could
/// not read <name> (<reason>). It was kept as <kept name>.", or, when it could
/// not be moved aside, "... It could not be moved aside and was left in place."
std::string unreadableFileNotice(const std::filesystem::path& file, const std::optional<std::filesystem::path>& keptAs,
                                 std::string_view reason);

/// Both are regular files (links followed) with the same bytes; false when either cannot be read.
bool haveSameContents(const std::filesystem::path& a, const std::filesystem::path& b);

/// Removes a file or folder tree; failures are ignored. True when something was removed.
bool removeBestEffort(const std::filesystem::path& path);

/// The entries of a folder (not recursive), sorted by name. Throws when the folder cannot be read.
std::vector<FolderEntry> listFolder(const std::filesystem::path& folder);

/// The stamps of regular files (links followed) named in one folder, in the
/// order of the names: the folder is opened once and each file costs one
/// system call, however deep the folder lies. Nothing for a name with no
/// regular file behind it, and for every name when the folder cannot be
/// opened. Only a plain file name is looked up (empty names, ".", ".." and
/// names with a path separator give nothing).
std::vector<std::optional<RegularFileStamp>> regularFileStamps(const std::filesystem::path& folder,
                                                               std::span<const std::string_view> names);

/// Creates the folder and its parents; fine when it exists.
void createDirectories(const std::filesystem::path& folder);

bool exists(const std::filesystem::path& path);
bool isDirectory(const std::filesystem::path& path);

/// Copies a file, replacing the destination atomically.
void copyFileAtomically(const std::filesystem::path& from, const std::filesystem::path& to);

/// The one check before a file of ours is handed to the seller's desktop to
/// open (a log, a result file): the file, with every symbolic link resolved,
/// when it is a regular file lying inside `folder` (itself resolved) at any
/// depth. Nothing for a missing file, a folder, anything else that is not a
/// regular file, or a file that only a link makes appear inside the folder.
std::optional<std::filesystem::path> regularFileInsideFolder(const std::filesystem::path& file,
                                                             const std::filesystem::path& folder);

/// The folder `path` names, with every link resolved, when that is an existing
/// folder lying strictly inside one of `roots` (each resolved too); nothing for
/// a file, a root itself, anything outside the roots or anything that cannot be
/// resolved. What may be deleted as "one of our folders" goes through this.
std::optional<std::filesystem::path> resolvedFolderInside(const std::filesystem::path& path,
                                                          std::span<const std::filesystem::path> roots);

/// Appends the pieces to the file, made when missing, and flushes them to
/// disk before returning, so that what was appended outlives a crash (a new
/// file's folder is flushed too). A file another name holds too is first
/// given a copy of its own, so that nothing that name holds changes. Returns the file's length after. When a
/// write or the flush fails, the file is cut back to its length before (as
/// far as the system allows), or removed when this call made it, and
/// FileError is thrown.
std::uintmax_t appendDurably(const std::filesystem::path& path, std::span<const std::string_view> pieces);

/// Flushes a folder's entries to disk, so that a rename into or out of it
/// outlives a crash. Throws FileError when it cannot.
void flushFolder(const std::filesystem::path& folder);

/// At start-up, with the data folder held: removes, in `root` and every
/// folder under it (links not followed), the temporary files that atomic
/// writes left when their process was killed before the rename. Only names of
/// exactly this module's temporary form, only those whose process is gone,
/// and only regular files (a link of that form stays). A name whose file has
/// another name too (a replace killed between its two steps, a kept damaged
/// copy whose move was cut short) goes alone, its file kept whole; a file
/// that only the leftover's name holds is cut back in steps before the name
/// goes. Answers how many names went.
std::size_t removeLeftoverTemporariesUnder(const std::filesystem::path& root);

/// Removes the file and flushes its folder, so that the removal outlives a
/// crash; nothing when there is no file. Throws FileError when it cannot go.
void removeDurably(const std::filesystem::path& path);

/// Cuts a regular file back to its first `length` bytes and flushes it to
/// disk before returning; a file another name holds too is first given a
/// copy of its own, which is cut, so that nothing that name holds is
/// shortened. Throws FileError when it cannot, or when the file is shorter
/// than that.
void truncateDurably(const std::filesystem::path& path, std::uintmax_t length);

/// For a damaged file that is replaced in place rather than moved: a copy of
/// its bytes beside it as "<name>.damaged-<yyyyMMdd-HHmmss>" (local time
/// `at`; "-2", "-3", ... when taken, so no earlier copy is replaced), on disk
/// before this returns. The file itself stays, so at every moment either it
/// or its atomic replacement lies at `path`. Returns the copy's path; throws
/// FileError when no copy could be made.
std::filesystem::path keepDamagedCopy(const std::filesystem::path& path, Date at);

} // namespace files
} // namespace quendral
