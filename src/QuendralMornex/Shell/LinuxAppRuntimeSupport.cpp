#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStyleHints>
#include <QtGlobal>

#include <atomic>
#include <memory>
#include <string_view>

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

void prepareForWebViews()
{
    // What the web engine's own set-up does when it is linked in: linking it
    // loads and relocates its tens of megabytes at every launch, whether or
    // not a web view ever shows. Loaded later, it needs the windows made
    // before it to share their contexts with it, so that is set up here.
    const QSGRendererInterface::GraphicsApi api = QQuickWindow::graphicsApi();
    if (api != QSGRendererInterface::OpenGL && api != QSGRendererInterface::Vulkan &&
        api != QSGRendererInterface::Metal && api != QSGRendererInterface::Direct3D11)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void configureTextureAtlas()
{
    // An image too large for the atlas gets a texture of its own, so a
    // smaller atlas changes no pixel.
    for (const char* variable : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"})
        if (!qEnvironmentVariableIsSet(variable)) qputenv(variable, QByteArray::number(textureAtlasSide));
}

bool isSoftwareRasterizer(std::string_view glRenderer)
{
    for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (glRenderer.find(software) != std::string_view::npos) return true;
    return false;
}

void keepCursorSteadyWhereTheProcessorDraws(QQuickWindow& window)
{
    // The renderer's name can be asked only on the render thread, where the
    // window's context is current as the signal is emitted; the style hint
    // is the UI thread's, so the same signal reaches it there, queued.
    const auto drawsInSoftware = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(
        &window, &QQuickWindow::sceneGraphInitialized, &window,
        [drawsInSoftware] {
            QOpenGLContext* context = QOpenGLContext::currentContext();
            if (!context) return;
            const auto* renderer = reinterpret_cast<const char*>(context->functions()->glGetString(GL_RENDERER));
            if (renderer && isSoftwareRasterizer(renderer)) drawsInSoftware->store(true);
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::sceneGraphInitialized, &window,
        [drawsInSoftware] {
            if (drawsInSoftware->load()) QGuiApplication::styleHints()->setCursorFlashTime(0);
        },
        Qt::QueuedConnection);
}

std::optional<std::string> platformThemeForLaunch(const std::optional<std::string>& themeVariable,
                                                  const std::optional<std::string>& platformVariable)
{
    if (themeVariable && !themeVariable->empty()) return std::nullopt;
    // "offscreen:fontengine=freetype" names the offscreen platform with its options.
    const std::string platform = platformVariable ? platformVariable->substr(0, platformVariable->find(':')) : "";
    for (const std::string_view headless : {"offscreen", "minimal", "minimalegl", "vnc"})
        if (platform == headless) return std::nullopt;
    return std::string(fileDialogPlatformTheme);
}

void configurePlatformTheme()
{
    const auto variable = [](const char* name) -> std::optional<std::string> {
        if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
        return qEnvironmentVariable(name).toStdString();
    };
    // A theme whose plugin is missing is passed over by Qt, which then
    // chooses as it would have without one.
    if (const auto theme = platformThemeForLaunch(variable("QT_QPA_PLATFORMTHEME"), variable("QT_QPA_PLATFORM")))
        qputenv("QT_QPA_PLATFORMTHEME", QByteArray::fromStdString(*theme));
}

} // namespace quendral::LinuxAppRuntimeSupport
