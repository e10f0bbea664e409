#pragma once
// Launch preparation: runs once, first thing after the application object exists.

#include <filesystem>

namespace quendral::AppRuntimeSupport {

/// Installs this desktop's navigation handler (which opens files of
/// `dataFolder` only) and clipboard writer into the platform bridges, names the
/// application and sets its icon. Never fails.
void prepareForLaunch(const std::filesystem::path& dataFolder);

} // namespace quendral::AppRuntimeSupport
