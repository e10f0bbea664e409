#pragma once
// This desktop's part of the launch preparation.

#include <QIcon>
#include <QString>

namespace quendral::LinuxAppRuntimeSupport {

/// Where the application icon lives among the module's resources.
inline constexpr const char* appIconResource = ":/QuendralMornex/resources/AppIconRuntime.png";

/// The icon from `resource`; a null icon when it is missing or does not load.
QIcon loadAppIcon(const QString& resource = QString::fromLatin1(appIconResource));
/// Makes the icon the application's window icon; without it the default stays.
void configureAppIcon();
/// The Qt Quick Controls style every window uses; call before the first view loads.
void configureControlsStyle();

} // namespace quendral::LinuxAppRuntimeSupport
