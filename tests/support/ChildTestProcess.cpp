#include "support/ChildTestProcess.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/ScratchFolder.h"

extern char** environ;

namespace quendral::test_support {

ChildTestProcess startChildTest(const std::string& gtestFilter, const std::vector<std::string>& extraEnvironment)
{
    ChildTestProcess child;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    // A variable named again in `extraEnvironment` takes its new value: a
    // program reads the first of two, which would be this process's own.
    const auto named = [&](std::string_view variable) {
        const std::string_view name = variable.substr(0, variable.find('='));
        return std::any_of(extraEnvironment.begin(), extraEnvironment.end(), [&](const std::string& extra) {
            return std::string_view(extra).substr(0, extra.find('=')) == name;
        });
    };
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable)
        if (!named(*variable)) environment.emplace_back(*variable);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> environmentPointers;
    for (auto& variable : environment) environmentPointers.push_back(variable.data());
    environmentPointers.push_back(nullptr);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=" + gtestFilter;
    char* arguments[] = {program.data(), filter.data(), nullptr};
    const int spawned = ::posix_spawn(&child.pid, program.c_str(), &actions, nullptr, arguments,
                                      environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        return {};
    }
    child.output = pipeEnds[0];
    return child;
}

std::optional<std::string> ChildTestProcess::nextLine(std::string_view prefix, const std::function<void()>& meanwhile)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        for (std::size_t end = unread.find('\n'); end != std::string::npos; end = unread.find('\n')) {
            const std::string line = unread.substr(0, end);
            unread.erase(0, end + 1);
            if (line.starts_with(prefix)) return line.substr(prefix.size());
        }
        if (meanwhile) meanwhile();
        pollfd readable{.fd = output, .events = POLLIN, .revents = 0};
        if (::poll(&readable, 1, 20) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(output, chunk, sizeof chunk);
        if (got <= 0) return std::nullopt;
        unread.append(chunk, static_cast<std::size_t>(got));
    }
    return std::nullopt;
}

std::optional<int> ChildTestProcess::waitFor(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Its output is read meanwhile: a child blocked on a full pipe never ends.
    bool drained = false;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            removeScratchFoldersOf(pid);
            ::close(output);
            output = -1;
            if (WIFSIGNALED(status)) endingSignal = WTERMSIG(status);
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (ended < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        pollfd readable{.fd = drained ? -1 : output, .events = POLLIN, .revents = 0};
        if (::poll(&readable, 1, 10) > 0) {
            char chunk[4096];
            const ssize_t got = ::read(output, chunk, sizeof chunk);
            if (got > 0) unread.append(chunk, static_cast<std::size_t>(got));
            drained = got <= 0;
        }
    }
}

void ChildTestProcess::killUnlessEnded()
{
    if (output < 0) return;
    ::kill(pid, SIGKILL);
    wait();
}

int ChildTestProcess::wait()
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    removeScratchFoldersOf(pid);
    ::close(output);
    output = -1;
    if (WIFSIGNALED(status)) endingSignal = WTERMSIG(status);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

/// Reads the child's output until `line` arrives (true) or it ends or the deadline passes (false).
bool readUntilLine(int output, std::string& buffer, const std::string& line,
                   std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        for (std::size_t end = buffer.find('\n'); end != std::string::npos; end = buffer.find('\n')) {
            const std::string got = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            if (got == line) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd readable{.fd = output, .events = POLLIN, .revents = 0};
        if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t got = ::read(output, chunk, sizeof chunk);
        if (got <= 0) return false;
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

/// Whether the output of a child that has ended holds `line` (it reads to its end at once).
bool heldLine(int output, std::string& buffer, const std::string& line)
{
    return readUntilLine(output, buffer, line, std::chrono::steady_clock::now() + std::chrono::seconds(5));
}

void endChild(const ChildTestProcess& child)
{
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    removeScratchFoldersOf(child.pid);
    ::close(child.output);
}

} // namespace

void printChildLine(std::string_view prefix, std::string_view what)
{
    std::printf("%.*s%.*s\n", static_cast<int>(prefix.size()), prefix.data(), static_cast<int>(what.size()),
                what.data());
    std::fflush(stdout);
}

void printKillTrialLine(const char* line) { printChildLine(line); }

void waitToBeKilled()
{
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

std::optional<bool> killChildTestAfter(const std::string& gtestFilter, const std::vector<std::string>& extraEnvironment,
                                       std::chrono::microseconds delay)
{
    const ChildTestProcess child = startChildTest(gtestFilter, extraEnvironment);
    if (child.pid == 0) return std::nullopt;
    std::string buffer;
    if (!readUntilLine(child.output, buffer, killTrialReadyLine,
                       std::chrono::steady_clock::now() + std::chrono::seconds(60))) {
        endChild(child);
        return std::nullopt;
    }
    std::this_thread::sleep_for(delay);
    const bool killed = ::kill(child.pid, SIGKILL) == 0;
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    removeScratchFoldersOf(child.pid);
    const bool done = heldLine(child.output, buffer, killTrialDoneLine);
    ::close(child.output);
    if (!killed || !WIFSIGNALED(status)) return std::nullopt;
    return done;
}

std::optional<std::chrono::microseconds> timeChildTestStep(const std::string& gtestFilter,
                                                           const std::vector<std::string>& extraEnvironment)
{
    const ChildTestProcess child = startChildTest(gtestFilter, extraEnvironment);
    if (child.pid == 0) return std::nullopt;
    std::string buffer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<std::chrono::microseconds> took;
    if (readUntilLine(child.output, buffer, killTrialReadyLine, deadline)) {
        const auto ready = std::chrono::steady_clock::now();
        if (readUntilLine(child.output, buffer, killTrialDoneLine, deadline)) {
            took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - ready);
        }
    }
    endChild(child);
    return took;
}

} // namespace quendral::test_support
