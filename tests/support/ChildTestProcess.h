#pragma once
// One test of this test program started again as a process of its own, its
// standard output piped back: for tests that must kill a process or run a
// second one on the same data folder.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace quendral::test_support {

struct ChildTestProcess {
    /// 0 when it could not be started.
    pid_t pid = 0;
    /// The read end of its standard output; -1 when it could not be started.
    int output = -1;
    /// What it wrote after its last line read.
    std::string unread;
    /// The signal that ended it, once `wait` has found one did; 0 otherwise.
    int endingSignal = 0;

    /// Its next line of output that begins with `prefix`, the prefix cut
    /// away, within a minute, with `meanwhile` run between reads (the
    /// caller's own events, which the child may wait on); none when it ended
    /// first.
    std::optional<std::string> nextLine(std::string_view prefix, const std::function<void()>& meanwhile = {});
    /// Waits for it to end and closes its output; its exit status, -1 when a
    /// signal ended it.
    int wait();
    /// As `wait`, but for `timeout` at most: none (and nothing closed) when
    /// it still runs then.
    std::optional<int> waitFor(std::chrono::milliseconds timeout);
    /// Kills it with SIGKILL and reaps it, unless `wait` or `waitFor` has
    /// seen it end: for a guard of a parent that may stop before its child's
    /// end, where the child would wait for its signal for good.
    void killUnlessEnded();
};

/// Starts this program again running only the test `gtestFilter` names,
/// with this process's environment and `extraEnvironment` ("NAME=value"),
/// whose values replace this process's own of the same names.
ChildTestProcess startChildTest(const std::string& gtestFilter, const std::vector<std::string>& extraEnvironment);

/// Prints one line for the parent test to read, `prefix` first, and flushes it.
void printChildLine(std::string_view prefix, std::string_view what = {});

/// The lines a child of a kill trial prints: just before the step the trial
/// cuts short, and once that step has ended (it then waits to be killed).
inline constexpr const char* killTrialReadyLine = "KILL-TRIAL ready";
inline constexpr const char* killTrialDoneLine = "KILL-TRIAL done";
/// Prints one of those lines and flushes it.
void printKillTrialLine(const char* line);
/// For a child of a kill trial: waits here until it is killed.
[[noreturn]] void waitToBeKilled();

/// Starts the child test, waits for its ready line, lets `delay` pass and
/// kills it with SIGKILL, then reaps it. None when the child could not be
/// started, never got ready or had ended before the kill; otherwise whether
/// it had printed its done line by then.
std::optional<bool> killChildTestAfter(const std::string& gtestFilter, const std::vector<std::string>& extraEnvironment,
                                       std::chrono::microseconds delay);
/// How long the child test takes from its ready line to its done line (it is
/// killed after); none when it did not get there.
std::optional<std::chrono::microseconds> timeChildTestStep(const std::string& gtestFilter,
                                                           const std::vector<std::string>& extraEnvironment);

} // namespace quendral::test_support
