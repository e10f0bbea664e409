#include "QuendralMornex/Shell/AppRuntimeSupport.h"

#include <QGuiApplication>

#include <memory>

#include "QuendralCore/AppIdentity.h"
#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"
#include "QuendralMornex/Shell/LinuxPlatformBridge.h"

namespace quendral::AppRuntimeSupport {

void prepareForLaunch(const std::filesystem::path& dataFolder)
{
    PlatformWorkspace::configure(std::make_shared<LinuxWorkspaceNavigationHandler>(dataFolder));
    PlatformClipboard::configure(std::make_shared<LinuxClipboardWriter>());
    QGuiApplication::setApplicationName(QString::fromUtf8(AppIdentity::executableName.data(),
                                                          static_cast<qsizetype>(AppIdentity::executableName.size())));
    // Lets the desktop match windows to the installed launcher and its icon.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(
        AppIdentity::bundleIdentifier.data(), static_cast<qsizetype>(AppIdentity::bundleIdentifier.size())));
    LinuxAppRuntimeSupport::configureAppIcon();
}

} // namespace quendral::AppRuntimeSupport
