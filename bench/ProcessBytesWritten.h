#pragma once
// What the benchmarks of writes measure: the bytes the process has handed to
// write calls, whatever the page cache and the disk then make of them.

#include <fstream>
#include <string>

namespace quendral::bench {

/// The bytes this process has handed to write calls so far ("wchar").
inline double processBytesWritten()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    double value = 0;
    while (io >> key >> value) {
        if (key == "wchar:") return value;
    }
    return 0;
}

} // namespace quendral::bench
