#pragma once
// The moments of the process's file writes where a test stops it: each step
// of an atomic replace, of letting go of a file, of the start-up tidying and
// of a move that may not replace, told as it is reached to whoever watches.
// A test kills the process at one of them (kill -9 leaves the files as a
// crash or a power cut does) and shows that the next launches find
// everything; it holds its premise by these, never by a clock. A watch may
// also set the conditions a small test needs to take the roads that
// otherwise only a large file or another kind of file system takes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace quendral::file_step_probe {

enum class Step {
    /// A replace's new file is whole and on disk under its temporary name,
    /// beside the file it replaces (`path`), which is still in its place.
    temporaryWritten,
    /// The large file a replace lets go of in steps (`path`) has a second
    /// name of the temporary form; the new file has not taken its place yet.
    supersededNamed,
    /// The new file has taken the place of the old at `path`.
    replaced,
    /// One more step of the old file, which only its second name (`path`)
    /// holds now, is let go.
    supersededCut,
    /// The old file's second name (`path`) is taken away: once the file is
    /// let go, or alone while another name still holds the file.
    supersededNameTakenAway,
    /// One more step of a temporary that a writer left when it died
    /// (`path`), which no other name holds, is let go by the tidying.
    leftoverCut,
    /// The tidying has taken that temporary's name (`path`) away: once its
    /// file is let go, or alone while another name still holds the file.
    leftoverNameTakenAway,
    /// A move that may not replace, on a file system whose rename cannot
    /// refuse to: the file has its new name `path` and still its old one.
    movedLinkedBeforeUnlink,
};

using Observer = std::function<void(Step step, const std::filesystem::path& path)>;

/// What a watch changes for the process's file writes while it lives.
struct Conditions {
    /// How much of a large file is let go, or flushed, at once, and how large
    /// a file a replace lets go of in steps must be; none for the real 32 MB.
    std::optional<std::uint64_t> stepBytes;
    /// Moves that may not replace take the road of a file system whose rename
    /// cannot refuse to replace: a link under the new name, then the old name
    /// taken away.
    bool renameCannotRefuseToReplace = false;
};

/// Tells `observer` of every step the process's file writes reach while it
/// lives, on the threads that write; one watch at a time. The observer may
/// block (the write waits) or end the process.
class Watch {
public:
    explicit Watch(Observer observer, Conditions conditions = {});
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
};

/// Called by the writers; costs an atomic load while nothing watches.
void tell(Step step, const std::filesystem::path& path);

/// The conditions of the watch that lives; the real ones when none does.
Conditions conditions();

} // namespace quendral::file_step_probe
