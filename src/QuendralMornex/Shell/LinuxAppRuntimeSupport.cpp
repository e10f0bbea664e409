#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QQuickStyle>

namespace quendral::LinuxAppRuntimeSupport {

QIcon loadAppIcon(const QString& resource)
{
    const QPixmap pixmap(resource);
    if (pixmap.isNull()) return {};
    return QIcon(pixmap);
}

void configureAppIcon()
{
    const QIcon icon = loadAppIcon();
    if (!icon.isNull()) QGuiApplication::setWindowIcon(icon);
}

void configureControlsStyle()
{
    // Fusion draws menus and dialogs like a desktop application on every
    // desktop; the views draw their own buttons.
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
}

} // namespace quendral::LinuxAppRuntimeSupport
