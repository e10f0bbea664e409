#include "QuendralMornex/Shell/AppRuntimeSupport.h"

#include <QGuiApplication>

#include <memory>

#include "QuendralCore/AppIdentity.h"
#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/Platform/LinuxPlatformBridge.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"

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
    // The category policy library ships in the resources folder beside the executable.
    EbayCategoryPolicyLibrary::configureShared(
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "resources",
        [](const std::string& line) { qWarning("%s", line.c_str()); });
}

void shutDown(std::unique_ptr<QGuiApplication> application)
{
    if (!application) return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    application.reset();
}

} // namespace quendral::AppRuntimeSupport
