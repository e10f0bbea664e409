#include "QuendralCore/AppIdentity.h"

#include <map>

#include <gtest/gtest.h>

namespace quendral {
namespace {

AppIdentity::EnvironmentLookup environment(std::map<std::string, std::string> values)
{
    return [values](std::string_view name) -> std::optional<std::string> {
        const auto it = values.find(std::string(name));
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

TEST(AppIdentity, Names)
{
    EXPECT_EQ(AppIdentity::displayName, "Quendral Mornex");
    EXPECT_EQ(AppIdentity::executableName, "QuendralMornex");
    EXPECT_EQ(AppIdentity::bundleIdentifier, "com.zelmoth.QuendralMornex");
    EXPECT_EQ(AppIdentity::appSupportDirectoryName, "Quendral Mornex");
}

TEST(AppIdentity, DataFolderFollowsTheXdgRule)
{
    using AppIdentity::resolvedAppSupportFolder;
    EXPECT_EQ(resolvedAppSupportFolder(environment({{"XDG_DATA_HOME", "/data/u"}, {"HOME", "/home/u"}})),
              std::filesystem::path("/data/u/Quendral Mornex"));
    EXPECT_EQ(resolvedAppSupportFolder(environment({{"HOME", "/home/u"}})),
              std::filesystem::path("/home/u/.local/share/Quendral Mornex"));
    // A relative or empty XDG_DATA_HOME is ignored.
    EXPECT_EQ(resolvedAppSupportFolder(environment({{"XDG_DATA_HOME", "rel"}, {"HOME", "/home/u"}})),
              std::filesystem::path("/home/u/.local/share/Quendral Mornex"));
    EXPECT_EQ(resolvedAppSupportFolder(environment({{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}})),
              std::filesystem::path("/home/u/.local/share/Quendral Mornex"));

    // No usable root: the temporary folder.
    const auto fallback = resolvedAppSupportFolder(environment({{"HOME", "relative"}}));
    EXPECT_EQ(fallback, std::filesystem::temp_directory_path() / "Quendral Mornex");

    // The name stays one component, space included.
    const auto folder = resolvedAppSupportFolder(std::filesystem::path("/root of things"));
    EXPECT_EQ(folder.filename(), "Quendral Mornex");
    EXPECT_EQ(folder.parent_path(), std::filesystem::path("/root of things"));
    EXPECT_EQ(resolvedAppSupportFolder(std::filesystem::path("relative/root")),
              std::filesystem::path("relative/root/Quendral Mornex"));
}

} // namespace
} // namespace quendral
