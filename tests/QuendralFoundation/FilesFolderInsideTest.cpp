#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

// Only an existing folder strictly below one of the roots, links resolved, is
// "inside"; the answer is the resolved folder, so the caller acts on what the
// check saw.
TEST(FilesFolderInsideTest, OnlyAFolderStrictlyBelowARootCounts)
{
    const test_support::ScratchFolder scratch;
    const fs::path root = scratch / "root";
    const fs::path otherRoot = scratch / "other-root";
    const fs::path outside = scratch / "outside";
    const fs::path sibling = scratch / "root-sibling";
    for (const auto& folder : {root / "a" / "b", otherRoot / "c", outside, sibling}) fs::create_directories(folder);
    std::ofstream(root / "file.txt") << "x";
    fs::create_directory_symlink(outside, root / "out");
    fs::create_directory_symlink(root / "a", scratch / "link-to-a");
    const std::array roots = {root, otherRoot};

    struct Case {
        std::string name;
        fs::path path;
        std::optional<fs::path> expected;
    };
    const std::vector<Case> cases = {
        {"a child", root / "a", fs::canonical(root / "a")},
        {"a grandchild", root / "a" / "b", fs::canonical(root / "a" / "b")},
        {"below the second root", otherRoot / "c", fs::canonical(otherRoot / "c")},
        {"reached through a link outside", scratch / "link-to-a", fs::canonical(root / "a")},
        {"a root itself", root, std::nullopt},
        {"a file", root / "file.txt", std::nullopt},
        {"a link to a folder outside", root / "out", std::nullopt},
        {"a folder outside", outside, std::nullopt},
        {"a folder whose name starts like the root", sibling, std::nullopt},
        {"a climb out", root / "a" / ".." / ".." / "outside", std::nullopt},
        {"a climb back to the root", root / "a" / "..", std::nullopt},
        {"missing", root / "missing", std::nullopt},
        {"a relative path", fs::path("root") / "a", std::nullopt},
        {"empty", fs::path(), std::nullopt},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(files::resolvedFolderInside(testCase.path, roots), testCase.expected) << testCase.name;
    EXPECT_EQ(files::resolvedFolderInside(root / "a", std::span<const fs::path>()), std::nullopt);
}

} // namespace
} // namespace quendral
