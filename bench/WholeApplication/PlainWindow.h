#pragma once
// A plain Qt Quick window with the modules the application's windows import,
// made as the application is (the same platform, style and web engine set-up),
// drawn and left still: the memory any Qt Quick application of this kind
// holds before it holds anything of its own. Scale/SessionMemory reads it in a
// child process of the same run, so that the application's floor is told
// apart from what Qt itself takes on this machine.

#include <optional>

namespace quendral::bench {

/// The resident sizes a process read of itself, in megabytes.
struct ResidentMemory {
    double peakMB = 0;
    double presentMB = 0;
};

/// Whether this process was started to be the plain window
/// (QUENDRAL_BENCH_PLAIN_WINDOW=1): main runs it and nothing else.
bool isPlainWindowProcess();

/// Shows the plain window until it is still, then writes its resident sizes to standard output; the exit code.
int runPlainWindow();

/// This program started again as the plain window; nothing when it failed.
std::optional<ResidentMemory> plainWindowMemory();

} // namespace quendral::bench
