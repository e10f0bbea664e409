#pragma once
// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends.

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <unistd.h>

namespace quendral::test_support {

/// What every scratch folder of the process `pid` is named with first.
inline std::string scratchFolderPrefix(pid_t pid) { return "quendral-" + std::to_string(pid) + "-"; }

class ScratchFolder {
public:
    /// A `label` tells apart two folders of one test in their names; each
    /// folder is a new one either way.
    explicit ScratchFolder(const std::string& label = "")
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = scratchFolderPrefix(::getpid()) + test->test_suite_name() + "-" + test->name() +
                           (label.empty() ? "" : "-" + label);
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        // Made new, never taken over: a folder of this name may be left by a
        // killed process of the same id, owned by an account this one cannot
        // remove files of.
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::filesystem::filesystem_error("cannot make a scratch folder", pattern,
                                                    std::error_code(errno, std::generic_category()));
        }
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

/// Detaches every mount below `folder` (a small disk a killed child test
/// had mounted over part of its scratch folder), so that none outlives it.
inline void detachMountsBelow(const std::filesystem::path& folder)
{
    std::ifstream mounts("/proc/self/mounts");
    const std::string below = folder.string() + "/";
    std::string device;
    std::string point;
    std::string rest;
    while (mounts >> device >> point && std::getline(mounts, rest)) {
        if (point.starts_with(below)) ::umount2(point.c_str(), MNT_DETACH);
    }
}

/// Removes what scratch folders the process `pid` left: a child test that
/// was killed never removes its own. Call once it has been reaped.
inline void removeScratchFoldersOf(pid_t pid)
{
    const std::string prefix = scratchFolderPrefix(pid);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(std::filesystem::temp_directory_path(), error), end;
         !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().starts_with(prefix)) {
            detachMountsBelow(entry->path());
            std::error_code ignored;
            std::filesystem::remove_all(entry->path(), ignored);
        }
    }
}

} // namespace quendral::test_support
