#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSocketNotifier>
#include <QStyleHints>
#include <QWindow>
#include <QtGlobal>
#include <QtGui/qguiapplication_platform.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "QuendralMornex/StoreShared/AsyncJobs.h"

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

namespace {

/// A window's frame on the render thread: none, one drawing, or one drawing
/// with an ask for the next held back until it ends.
enum class FrameDrawing : int { none, drawing, drawingWithAskHeld };

/// Written on the render thread, read on the UI thread.
struct WindowFrames {
    std::atomic<FrameDrawing> drawing{FrameDrawing::none};
    /// Whether a frame has ended since Qt was last told of an expose.
    std::atomic<bool> drawnSinceExposed{false};
};

class FrameAskHolder : public QObject {
public:
    FrameAskHolder(QQuickWindow& window, std::shared_ptr<WindowFrames> frames)
        : window_(window), frames_(std::move(frames)), exposed_(window.isExposed())
    {
        window_.installEventFilter(this);
    }
    ~FrameAskHolder() override
    {
        window_.removeEventFilter(this);
        if (frames_->drawing.exchange(FrameDrawing::none) == FrameDrawing::drawingWithAskHeld) window_.requestUpdate();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_) return false;
        switch (event->type()) {
        case QEvent::Expose: return exposedWithoutWaiting();
        case QEvent::Hide: exposed_ = false; return false;
        case QEvent::UpdateRequest: break;
        default: return false;
        }
        FrameDrawing expected = FrameDrawing::drawing;
        return frames_->drawing.compare_exchange_strong(expected, FrameDrawing::drawingWithAskHeld) ||
               expected == FrameDrawing::drawingWithAskHeld;
    }

private:
    /// Qt draws an exposed window's frame while the UI thread waits for all
    /// of it. A window that stays exposed and has drawn since Qt last heard
    /// of an expose needs only its pixels again: a frame asked for as any
    /// other, which waits for none. A window newly exposed, or taken off the
    /// screen, is Qt's to start or stop drawing.
    bool exposedWithoutWaiting()
    {
        const bool stayedExposed = std::exchange(exposed_, window_.isExposed()) && exposed_;
        if (stayedExposed && frames_->drawnSinceExposed.load()) {
            window_.update();
            return true;
        }
        frames_->drawnSinceExposed = false;
        return false;
    }

    QQuickWindow& window_;
    std::shared_ptr<WindowFrames> frames_;
    bool exposed_;
};

} // namespace

std::unique_ptr<QObject> askNoFrameWhileOneDraws(QQuickWindow& window)
{
    auto frames = std::make_shared<WindowFrames>();
    auto holder = std::make_unique<FrameAskHolder>(window, frames);
    // Both on the render thread: the first only for a frame it draws (one
    // its sync finds nothing to draw for begins none), the second at every
    // frame's end, after the swap.
    QObject::connect(
        &window, &QQuickWindow::beforeRendering, holder.get(),
        [frames] {
            FrameDrawing idle = FrameDrawing::none;
            frames->drawing.compare_exchange_strong(idle, FrameDrawing::drawing);
        },
        Qt::DirectConnection);
    QObject::connect(
        &window, &QQuickWindow::afterFrameEnd, holder.get(),
        [frames, target = &window] {
            frames->drawnSinceExposed = true;
            if (frames->drawing.exchange(FrameDrawing::none) == FrameDrawing::drawingWithAskHeld)
                QMetaObject::invokeMethod(target, &QWindow::requestUpdate, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    return holder;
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

void bringWindowForward(QWindow& window)
{
    window.show();
    // The toolkit maps a window again only once it has read that the desktop
    // took it down; an ask that comes before those events are read (a busy
    // machine hands both over in one pass) would find it shown and only ask
    // for the focus, which a window manager may refuse while another window
    // holds it. A map request is how a client leaves the iconic state, so it
    // goes to the server whatever the toolkit last read; on a shown window it
    // changes nothing.
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && window.handle()) {
        xcb_map_window(x11->connection(), static_cast<xcb_window_t>(window.winId()));
        xcb_flush(x11->connection());
    }
    window.raise();
    window.requestActivate();
}

namespace {

xcb_atom_t internedAtom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

/// Reads the window manager's closes (WM_DELETE_WINDOW in a WM_PROTOCOLS
/// message) of one window before Qt does; one that comes while a modal window
/// blocks it, which Qt drops, closes it once the event at hand is done with.
class BlockedWindowCloses : public QObject, public QAbstractNativeEventFilter {
public:
    BlockedWindowCloses(QWindow& window, xcb_connection_t* connection)
        : window_(&window),
          protocols_(internedAtom(connection, "WM_PROTOCOLS")),
          deleteWindow_(internedAtom(connection, "WM_DELETE_WINDOW"))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~BlockedWindowCloses() override
    {
        if (QCoreApplication* application = QCoreApplication::instance()) application->removeNativeEventFilter(this);
    }
    BlockedWindowCloses(const BlockedWindowCloses&) = delete;
    BlockedWindowCloses& operator=(const BlockedWindowCloses&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !window_ || !window_->handle()) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto* asked = static_cast<const xcb_client_message_event_t*>(message);
        if (asked->format != 32 || asked->type != protocols_ || asked->data.data32[0] != deleteWindow_ ||
            asked->window != static_cast<xcb_window_t>(window_->winId()))
            return false;
        // Unblocked, Qt hands the close to the window itself.
        const QWindow* modal = QGuiApplication::modalWindow();
        if (!modal || modal == window_) return false;
        // A close from code goes past the modal window, as the window's own close button would.
        QMetaObject::invokeMethod(
            this,
            [window = window_] {
                if (window) window->close();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QPointer<QWindow> window_;
    xcb_atom_t protocols_;
    xcb_atom_t deleteWindow_;
};

} // namespace

std::unique_ptr<QObject> closeWhenAskedWhileBlocked(QWindow& window)
{
    // The offscreen platform may answer for X11 too (for its GLX contexts), with no connection of its own.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::make_unique<QObject>();
    return std::make_unique<BlockedWindowCloses>(window, x11->connection());
}

namespace {

/// The termination signals' self-pipe: a handler may only write a byte, and
/// the event loop reads it. Open for the process's whole life, since a
/// signal may come at its very end.
int terminationSignalPipe[2] = {-1, -1};

void keepTerminationSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationSignalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void holdTerminationSignals()
{
    if (terminationSignalPipe[0] >= 0) return;
    // Never blocks: a full pipe has a quit waiting already.
    if (::pipe2(terminationSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = keepTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int terminationSignalFileDescriptor() { return terminationSignalPipe[0]; }

bool terminationSignalHeld()
{
    if (terminationSignalPipe[0] < 0) return false;
    pollfd waiting{.fd = terminationSignalPipe[0], .events = POLLIN, .revents = 0};
    return ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN);
}

std::unique_ptr<QObject> quitOnTerminationSignals()
{
    if (terminationSignalPipe[0] < 0) return std::make_unique<QObject>();
    auto notifier = std::make_unique<QSocketNotifier>(terminationSignalPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), [] {
        char kept[64];
        while (::read(terminationSignalPipe[0], kept, sizeof kept) > 0) {}
        // The loop ends here, never asking a window: Qt's own quit first asks
        // each window to close and gives up where one keeps itself open (a
        // close that asks the seller first, a sheet whose refresh refuses its
        // close). Once the loop has ended, a later signal asks for nothing.
        QCoreApplication::exit(0);
    });
    return notifier;
}

namespace {

/// The launch's time of holding nothing a quit must save. Guarded by
/// `mutex`, which an ending keeps: no store is made while it runs.
struct EndingAtOnce {
    std::mutex mutex;
    bool active = false;
    int status = 0;
    std::function<void()> lastStep;
    /// Wakes the watching worker when the time ends.
    int wake = -1;
    std::unique_ptr<AsyncJobs> watch;
    std::unique_ptr<QObject> closes;
    /// The display and the windows made on it: the X server takes a window
    /// down only once its connection closes, which the kernel does only
    /// when it has ended every thread of the process, and the graphics
    /// driver's shader cache writer, at the lowest priority, may wait
    /// seconds for its turn on a busy machine. Each is taken down on its own.
    xcb_connection_t* display = nullptr;
    std::vector<xcb_window_t> windows;

    static EndingAtOnce& shared()
    {
        static EndingAtOnce ending;
        return ending;
    }
};

/// A close of the window the launch stands in, taken before the window acts
/// on it: its hiding would wait for the frame the render thread draws. A
/// window shown over it (the About window, which the menu opens during the
/// wait too) closes alone.
class CloseEndsAtOnce : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched->isWindowType()) {
            const auto& window = static_cast<const QWindow&>(*watched);
            if (!window.transientParent() && window.type() != Qt::Dialog) endNowIfNothingIsHeld();
        } else if (event->type() == QEvent::PlatformSurface && watched->isWindowType()) {
            const auto& window = static_cast<const QWindow&>(*watched);
            const bool made = static_cast<const QPlatformSurfaceEvent&>(*event).surfaceEventType() ==
                              QPlatformSurfaceEvent::SurfaceCreated;
            if (window.isTopLevel()) keepWindow(static_cast<xcb_window_t>(window.winId()), made);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void keepWindow(xcb_window_t window, bool made)
    {
        EndingAtOnce& ending = EndingAtOnce::shared();
        const std::lock_guard guard(ending.mutex);
        std::erase(ending.windows, window);
        if (made) ending.windows.push_back(window);
    }
};

/// Asks the X server to unmap the windows at once; it reads the request
/// whatever becomes of the process after. The toolkit's connection stays
/// open: closed under its threads, it would end the process itself, with a
/// failure's status, through its own exit.
void takeWindowsDown(const EndingAtOnce& ending)
{
    if (!ending.display || ending.windows.empty()) return;
    for (const xcb_window_t window : ending.windows) xcb_unmap_window(ending.display, window);
    xcb_flush(ending.display);
}

} // namespace

void endAtOnceWhileNothingIsHeld(int status, std::function<void()> lastStep)
{
    EndingAtOnce& ending = EndingAtOnce::shared();
    stopEndingAtOnce();
    {
        const std::lock_guard guard(ending.mutex);
        ending.active = true;
        ending.status = status;
        ending.lastStep = std::move(lastStep);
    }
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr) {
        const std::lock_guard guard(ending.mutex);
        ending.display = x11->connection();
        ending.windows.clear();
        for (const QWindow* window : QGuiApplication::topLevelWindows())
            if (window->handle()) ending.windows.push_back(static_cast<xcb_window_t>(window->winId()));
    }
    ending.closes = std::make_unique<CloseEndsAtOnce>();
    QCoreApplication::instance()->installEventFilter(ending.closes.get());
    ending.wake = ::eventfd(0, EFD_CLOEXEC);
    if (terminationSignalPipe[0] < 0 || ending.wake < 0) return;
    ending.watch = std::make_unique<AsyncJobs>(1);
    // Never reads the pipe: a signal that comes as the time ends stays held for the event loop.
    ending.watch->start(
        [held = terminationSignalPipe[0], wake = ending.wake](const AsyncJobs::Context&) {
            pollfd watched[] = {{.fd = held, .events = POLLIN, .revents = 0},
                                {.fd = wake, .events = POLLIN, .revents = 0}};
            while (::poll(watched, 2, -1) < 0 && errno == EINTR) {}
            if (watched[0].revents & POLLIN) endNowIfNothingIsHeld();
        },
        [] {}, [](const std::exception_ptr&) {});
}

bool endNowIfNothingIsHeld()
{
    EndingAtOnce& ending = EndingAtOnce::shared();
    ending.mutex.lock();
    if (!ending.active) {
        ending.mutex.unlock();
        return false;
    }
    // Kept locked to the end. Nothing is flushed: the application prints only
    // to the unbuffered standard error, and a stream's lock may be held by a
    // thread that waits on a full pipe.
    takeWindowsDown(ending);
    if (ending.lastStep) ending.lastStep();
    ::_exit(ending.status);
}

void stopEndingAtOnce()
{
    EndingAtOnce& ending = EndingAtOnce::shared();
    {
        const std::lock_guard guard(ending.mutex);
        if (!ending.active && !ending.watch && !ending.closes) return;
        ending.active = false;
        ending.lastStep = {};
        ending.display = nullptr;
        ending.windows.clear();
    }
    if (ending.wake >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(ending.wake, &one, sizeof one);
    }
    if (ending.watch) ending.watch->close();
    ending.watch.reset();
    ending.closes.reset();
    if (ending.wake >= 0) ::close(ending.wake);
    ending.wake = -1;
}

} // namespace quendral::LinuxAppRuntimeSupport
