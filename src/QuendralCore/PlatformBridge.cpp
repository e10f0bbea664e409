#include "QuendralCore/PlatformBridge.h"

#include <mutex>
#include <utility>

#include "QuendralFoundation/Files.h"

namespace quendral {

namespace {

// The handlers are installed once at launch, but worker threads may read them;
// the lock is held only to copy the pointer, never during the call itself.
std::mutex& bridgeLock()
{
    static std::mutex lock;
    return lock;
}

std::shared_ptr<ExternalNavigationHandling>& installedNavigator()
{
    static std::shared_ptr<ExternalNavigationHandling> navigator = std::make_shared<NoOpExternalNavigationHandler>();
    return navigator;
}

std::shared_ptr<ClipboardWriting>& installedWriter()
{
    static std::shared_ptr<ClipboardWriting> writer = std::make_shared<NoOpClipboardWriter>();
    return writer;
}

std::shared_ptr<ExternalNavigationHandling> currentNavigator()
{
    std::lock_guard guard(bridgeLock());
    return installedNavigator();
}

std::shared_ptr<ClipboardWriting> currentWriter()
{
    std::lock_guard guard(bridgeLock());
    return installedWriter();
}

} // namespace

bool ConfiguredExternalNavigationHandler::open(const Url& url) { return PlatformWorkspace::open(url); }

void ConfiguredExternalNavigationHandler::reveal(const std::vector<Url>& urls) { PlatformWorkspace::reveal(urls); }

namespace PlatformWorkspace {

void configure(std::shared_ptr<ExternalNavigationHandling> navigator)
{
    if (!navigator) navigator = std::make_shared<NoOpExternalNavigationHandler>();
    std::lock_guard guard(bridgeLock());
    installedNavigator() = std::move(navigator);
}

bool open(const Url& url) { return currentNavigator()->open(url); }

void reveal(const std::vector<Url>& urls) { currentNavigator()->reveal(urls); }

void reveal(const Url& url) { reveal(std::vector<Url>{url}); }

std::optional<std::string> openUploadLog(const std::string& path, const std::filesystem::path& logsFolder)
{
    const auto file = files::regularFileInsideFolder(path, logsFolder);
    if (!file) return "Draft upload log file not found: " + std::filesystem::path(path).lexically_normal().string();
    const Url url = Url::fromFilePath(*file);
    if (!open(url)) reveal(url);
    return std::nullopt;
}

} // namespace PlatformWorkspace

namespace PlatformClipboard {

void configure(std::shared_ptr<ClipboardWriting> writer)
{
    if (!writer) writer = std::make_shared<NoOpClipboardWriter>();
    std::lock_guard guard(bridgeLock());
    installedWriter() = std::move(writer);
}

void write(const std::string& text) { currentWriter()->write(text); }

} // namespace PlatformClipboard

} // namespace quendral
