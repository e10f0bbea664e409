#include "EndWatch.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <signal.h>
#include <unistd.h>

namespace quendral::bench {

namespace fs = std::filesystem;

namespace {

double ticksToMilliseconds(double ticks) { return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK)); }

std::string firstLine(const fs::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

std::string wholeText(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The fields of a stat line after the name in parentheses (which may hold
/// blanks): the first is the state, field 3 of the line.
std::vector<std::string> statFieldsAfterName(const std::string& line)
{
    std::vector<std::string> fields;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) return fields;
    std::istringstream rest(line.substr(close + 1));
    for (std::string field; rest >> field;) fields.push_back(field);
    return fields;
}

} // namespace

std::vector<ThreadSample> sampleThreads(pid_t pid)
{
    std::vector<ThreadSample> threads;
    std::error_code error;
    const fs::path tasks = fs::path("/proc") / std::to_string(pid) / "task";
    for (const auto& task : fs::directory_iterator(tasks, error)) {
        const std::vector<std::string> fields = statFieldsAfterName(firstLine(task.path() / "stat"));
        // State is field 3, majflt 12, utime 14 and stime 15: here 0, 9, 11 and 12.
        if (fields.size() < 13) continue;
        ThreadSample sample;
        sample.id = static_cast<pid_t>(std::atol(task.path().filename().c_str()));
        sample.name = firstLine(task.path() / "comm");
        sample.state = fields[0].empty() ? '?' : fields[0][0];
        sample.waitChannel = firstLine(task.path() / "wchan");
        sample.userMs = ticksToMilliseconds(std::atof(fields[11].c_str()));
        sample.systemMs = ticksToMilliseconds(std::atof(fields[12].c_str()));
        sample.majorFaults = std::atol(fields[9].c_str());
        threads.push_back(std::move(sample));
    }
    return threads;
}

std::optional<ProcessTimes> sampleProcessTimes(pid_t pid)
{
    const std::vector<std::string> fields = statFieldsAfterName(
        firstLine(fs::path("/proc") / std::to_string(pid) / "stat"));
    if (fields.size() < 13) return std::nullopt;
    return ProcessTimes{.userMs = ticksToMilliseconds(std::atof(fields[11].c_str())),
                        .systemMs = ticksToMilliseconds(std::atof(fields[12].c_str())),
                        .majorFaults = std::atol(fields[9].c_str())};
}

bool processHasEnded(pid_t pid)
{
    const std::vector<std::string> fields = statFieldsAfterName(
        firstLine(fs::path("/proc") / std::to_string(pid) / "stat"));
    return fields.empty() || fields[0] == "Z" || fields[0] == "X";
}

EndWatchWritten writeEndWatch(const fs::path& file, pid_t pid, const std::vector<ThreadSample>& before,
                              const std::string& heading)
{
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::vector<ThreadSample> now = sampleThreads(pid);
    std::map<pid_t, double> usedBefore;
    std::map<pid_t, long> faultsBefore;
    for (const ThreadSample& thread : before) {
        usedBefore[thread.id] = thread.userMs + thread.systemMs;
        faultsBefore[thread.id] = thread.majorFaults;
    }
    const auto faultsSince = [&](const ThreadSample& thread) {
        const auto found = faultsBefore.find(thread.id);
        return thread.majorFaults - (found == faultsBefore.end() ? 0 : found->second);
    };
    const auto usedSince = [&](const ThreadSample& thread) {
        const auto found = usedBefore.find(thread.id);
        return thread.userMs + thread.systemMs - (found == usedBefore.end() ? 0 : found->second);
    };
    std::stable_sort(now.begin(), now.end(),
                     [&](const ThreadSample& a, const ThreadSample& b) { return usedSince(a) > usedSince(b); });
    {
        std::ofstream out(file);
        out << heading << "\n\n"
            << "Threads, busiest since the close first: id, name, state, wait channel, "
               "processor ms since the close (user + system), in all (user, system), "
               "page faults read from the disk since the close\n";
        for (const ThreadSample& thread : now) {
            char line[256];
            std::snprintf(line, sizeof line, "%7d %-16s %c %-28s %9.0f %9.0f %9.0f %7ld\n", static_cast<int>(thread.id),
                          thread.name.c_str(), thread.state, thread.waitChannel.c_str(), usedSince(thread),
                          thread.userMs, thread.systemMs, faultsSince(thread));
            out << line;
        }
        out << "\nKernel stacks of the threads not sleeping:\n";
        for (const ThreadSample& thread : now) {
            if (thread.state == 'S') continue;
            out << "-- " << thread.id << " " << thread.name << "\n"
                << wholeText(fs::path("/proc") / std::to_string(pid) / "task" / std::to_string(thread.id) / "stack");
        }
        out << "\nEvery thread's stack (gdb):\n";
    }
    // Held at once, so that it cannot end while gdb starts (half a second); bounded, so that a watch never
    // keeps an end from coming.
    EndWatchWritten written;
    const auto heldFrom = std::chrono::steady_clock::now();
    if (::kill(pid, SIGSTOP) != 0) {
        std::ofstream(file, std::ios::app) << "(the process had gone)\n";
        return written;
    }
    const std::string command = "timeout 180 gdb -nx -batch -p " + std::to_string(pid) +
                                " -ex 'set pagination off' -ex 'thread apply all bt' >> '" + file.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    ::kill(pid, SIGCONT);
    written.heldMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - heldFrom).count();
    if (status != 0) std::ofstream(file, std::ios::app) << "(gdb ended with status " << status << ")\n";
    written.stacks = status == 0;
    std::ofstream(file, std::ios::app) << "(held " << written.heldMs << " ms)\n";
    return written;
}

} // namespace quendral::bench
