#pragma once
// The plain Qt Quick window (bench/PlainQtQuickWindow, a program of no
// project code with the Qt modules the application's main window loads at
// launch), drawn and left still: the memory any Qt Quick program of this
// kind holds before it holds anything of its own. Scale/SessionMemory reads
// it in a process of its own in the same run, so that the application's
// floor is told apart from what Qt itself takes on this machine.

#include <QString>

#include <optional>

namespace quendral::bench {

/// The resident sizes a process read of itself, in megabytes.
struct ResidentMemory {
    double peakMB = 0;
    double presentMB = 0;
};

/// The plain window's resident sizes, the program beside this one started
/// once with `cacheHome` as its XDG cache folder (where the software
/// renderer keeps the shaders it compiled); nothing when it failed.
std::optional<ResidentMemory> plainWindowMemory(const QString& cacheHome);

} // namespace quendral::bench
