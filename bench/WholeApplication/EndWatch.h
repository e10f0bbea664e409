#pragma once
// A watch over another process's end, for the benchmarks that read a quit from
// outside: what each of its threads has done (its name, state, the kernel's
// wait channel and its processor time, from /proc), and, when an end takes
// too long, every thread's stack as gdb reads it, written to a file, so that
// a slow end that happens once in many says what ran.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quendral::bench {

/// One thread of a process as /proc tells it.
struct ThreadSample {
    pid_t id = 0;
    std::string name;
    /// R running, S sleeping, D in uninterruptible wait, ...
    char state = '?';
    /// The kernel function it waits in ("0" while it runs).
    std::string waitChannel;
    double userMs = 0;
    double systemMs = 0;
    /// Page faults that read from the disk (a page of a library or a file the
    /// kernel had let go of, under memory pressure).
    long majorFaults = 0;
};

/// Every thread of `pid` now; empty once the process has gone.
std::vector<ThreadSample> sampleThreads(pid_t pid);

/// The processor time (user and system) of the whole process `pid` so far, in
/// milliseconds, and its page faults that read from the disk; what its
/// reaped threads used included. Nothing once it has gone.
struct ProcessTimes {
    double userMs = 0;
    double systemMs = 0;
    long majorFaults = 0;
};
std::optional<ProcessTimes> sampleProcessTimes(pid_t pid);

/// Whether `pid` has ended: gone, or a zombie its parent has not reaped yet.
bool processHasEnded(pid_t pid);

/// What a watch did.
struct EndWatchWritten {
    /// gdb gave every thread's stack.
    bool stacks = false;
    /// How long the process was held stopped while gdb read it: an end read
    /// past the watch is this much longer than it would have been.
    double heldMs = 0;
};

/// Writes to `file`: `heading`, then each thread of `pid` with what it used
/// since `before` (a sample taken earlier, the close's), its state and wait
/// channel, busiest first, then its kernel stack where /proc gives one, then
/// every thread's stack as gdb reads it, the process held stopped meanwhile
/// (SIGSTOP at once, so that it cannot end before gdb is in; SIGCONT after).
EndWatchWritten writeEndWatch(const std::filesystem::path& file, pid_t pid, const std::vector<ThreadSample>& before,
                              const std::string& heading);

} // namespace quendral::bench
