#pragma once
// One test of this test program started again as a process of its own, its
// standard output piped back: for tests that must kill a process or run a
// second one on the same data folder.

#include <string>
#include <vector>

#include <sys/types.h>

namespace quendral::test_support {

struct ChildTestProcess {
    /// 0 when it could not be started.
    pid_t pid = 0;
    /// The read end of its standard output; -1 when it could not be started.
    int output = -1;
};

/// Starts this program again running only the test `gtestFilter` names,
/// with this process's environment and `extraEnvironment` ("NAME=value").
ChildTestProcess startChildTest(const std::string& gtestFilter, const std::vector<std::string>& extraEnvironment);

} // namespace quendral::test_support
