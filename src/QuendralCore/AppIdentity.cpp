/*
 * Finds the folder the store's data lives in, from environment variables read through a lookup the
 * caller can replace. The data root is tried first and the temporary folder stands in for it;
 * either way the path overload appends the folder's name.
 */
#include "QuendralCore/AppIdentity.h"

#include <cstdlib>
#include <system_error>

namespace quendral::AppIdentity {

EnvironmentLookup processEnvironment()
{
    return [](std::string_view name) -> std::optional<std::string> {
        // getenv needs text that ends in a zero byte, which a view does not promise, so the name
        // is copied first.
        const char* value = std::getenv(std::string(name).c_str());
        if (!value) return std::nullopt;
        // A variable set to nothing comes back as empty text, not as unset, so userDataRoot tests
        // for both.
        return std::string(value);
    };
}

std::optional<std::filesystem::path> userDataRoot(const EnvironmentLookup& environment)
{
    // The XDG rule: a relative $XDG_DATA_HOME is invalid and ignored.
    if (auto xdg = environment("XDG_DATA_HOME"); xdg && !xdg->empty()) {
        std::filesystem::path root(*xdg);
        if (root.is_absolute()) return root;
    }
    if (auto home = environment("HOME"); home && !home->empty()) {
        std::filesystem::path root(*home);
        if (root.is_absolute()) return root / ".local" / "share";
    }
    return std::nullopt;
}

std::filesystem::path resolvedAppSupportFolder(const EnvironmentLookup& environment)
{
    if (auto root = userDataRoot(environment)) return resolvedAppSupportFolder(*root);
    std::error_code error;
    // The overload with an error code reports a failure instead of throwing, and the next line
    // then falls back.
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error || temporary.empty()) temporary = "/tmp";
    return resolvedAppSupportFolder(temporary);
}

std::filesystem::path resolvedAppSupportFolder(const std::filesystem::path& appSupportRoot)
{
    return appSupportRoot / std::string(appSupportDirectoryName);
}

} // namespace quendral::AppIdentity
