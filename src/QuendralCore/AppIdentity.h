#pragma once
// The program's names in one place, and the data folder every file of the
// store lives in.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quendral::AppIdentity {

inline constexpr std::string_view displayName = "Quendral Mornex";
inline constexpr std::string_view executableName = "QuendralMornex";
inline constexpr std::string_view bundleIdentifier = "com.zelmoth.QuendralMornex";
/// The data folder's name: one path component, space included.
inline constexpr std::string_view appSupportDirectoryName = "Quendral Mornex";

/// Reads one environment variable; nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

/// The process environment.
EnvironmentLookup processEnvironment();

/// The user's data root by the XDG rule: an absolute $XDG_DATA_HOME, else
/// $HOME/.local/share; nothing when neither can be made (no usable HOME).
std::optional<std::filesystem::path> userDataRoot(const EnvironmentLookup& environment = processEnvironment());

/// The data folder under the user's data root, or under the temporary folder
/// when there is no such root. Builds the path only; nothing is created.
std::filesystem::path resolvedAppSupportFolder(const EnvironmentLookup& environment = processEnvironment());

/// `appSupportRoot` with the data folder's name appended, whatever the root is.
std::filesystem::path resolvedAppSupportFolder(const std::filesystem::path& appSupportRoot);

} // namespace quendral::AppIdentity
