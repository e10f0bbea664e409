#pragma once
// Launch preparation: runs once, first thing after the application object
// exists; and the end, in the order the web engine needs.

#include <filesystem>
#include <memory>

class QGuiApplication;

namespace quendral::AppRuntimeSupport {

/// Installs this desktop's navigation handler (which opens files of
/// `dataFolder` only) and clipboard writer into the platform bridges, names the
/// application and sets its icon. Never fails.
void prepareForLaunch(const std::filesystem::path& dataFolder);

/// Delivers the deletions still pending (web views and their pages among
/// them) and then deletes the application object, which shuts the web engine
/// down: its threads stop and its helper processes are reaped while the
/// process is still whole. Every window and QML engine must be gone before.
/// An application object left to the end of the process leaves the web
/// engine's threads running while exit() tears the heap down under them.
void shutDown(std::unique_ptr<QGuiApplication> application);

} // namespace quendral::AppRuntimeSupport
