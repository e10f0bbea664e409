#pragma once
// A fresh folder under the system's temporary folder for one test, removed
// with everything in it when the test ends.

#include <filesystem>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

namespace quendral::test_support {

class ScratchFolder {
public:
    /// A `label` tells apart two folders of one test (each fresh one of a
    /// test's name replaces the last).
    explicit ScratchFolder(const std::string& label = "")
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "quendral-" + std::to_string(::getpid()) + "-" + test->test_suite_name() + "-" +
                           test->name() + (label.empty() ? "" : "-" + label);
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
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

} // namespace quendral::test_support
