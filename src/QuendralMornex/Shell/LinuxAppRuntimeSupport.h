#pragma once
// This desktop's part of the launch preparation.

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QQuickWindow;
class QWindow;

namespace quendral::LinuxAppRuntimeSupport {

/// Where the application icon lives among the module's resources.
inline constexpr const char* appIconResource = ":/QuendralMornex/resources/AppIconRuntime.png";

/// The icon from `resource`; a null icon when it is missing or does not load.
QIcon loadAppIcon(const QString& resource = QString::fromLatin1(appIconResource));
/// Makes the icon the application's window icon; without it the default stays.
void configureAppIcon();
/// The Qt Quick Controls style every window uses; call before the first view loads.
void configureControlsStyle();
/// Readies the windows for the web engine, whose libraries load with the
/// first web view rather than at launch: the scene graph draws with OpenGL
/// (unless another API the engine draws into was chosen) in contexts shared
/// with the engine's. Call before the application object exists.
void prepareForWebViews();
/// The side of the scene graph's atlas for small images (the controls'
/// indicators), where Qt makes it the window's size rounded up to powers of
/// two: 2048 × 1024 at the opening size, 8 MB a software rasteriser holds in
/// memory for a few kilobytes of images.
inline constexpr int textureAtlasSide = 512;
/// Sets QSG_ATLAS_WIDTH and QSG_ATLAS_HEIGHT to `textureAtlasSide`, each
/// unless the environment names it; call before the first window exists.
void configureTextureAtlas();

/// Whether an OpenGL renderer of this name draws with the processor (Mesa's
/// llvmpipe and softpipe, the software rasterisers of virtual machines and
/// remote desktops) rather than a GPU.
bool isSoftwareRasterizer(std::string_view glRenderer);
/// Once the window's scene graph starts, and where a software rasteriser
/// draws it: a text cursor stops blinking in every window of the process.
/// Each blink there costs a frame of the whole window drawn by the
/// processor, tens of milliseconds twice a second while a field has focus.
void keepCursorSteadyWhereTheProcessorDraws(QQuickWindow& window);

/// While the returned object lives, `window` asks for no frame while the
/// render thread still draws one: the ask waits for that frame's end (its
/// swap, where the processor draws most of it), where Qt would hold the UI
/// thread (and a close with it) until then, a second or more where the
/// processor draws on a busy machine. An expose of the window, once it has
/// drawn, asks for a frame the same way, where Qt would hold the UI thread
/// for the whole of it.
std::unique_ptr<QObject> askNoFrameWhileOneDraws(QQuickWindow& window);

/// Qt's GTK platform theme, whose file dialog chooses several photos at once
/// (the Qt Quick dialog Qt 6.4 draws without a platform theme chooses one).
inline constexpr const char* fileDialogPlatformTheme = "gtk3";
/// The platform theme to ask Qt for at launch, given the environment's
/// QT_QPA_PLATFORMTHEME and QT_QPA_PLATFORM: the GTK theme on a display
/// (Qt chooses it by itself only on GNOME, Xfce, Cinnamon, MATE, LXDE and
/// Unity); nothing where the seller (or a test) named a theme, and nothing
/// on a platform without a desktop (offscreen, minimal, vnc).
std::optional<std::string> platformThemeForLaunch(const std::optional<std::string>& themeVariable,
                                                  const std::optional<std::string>& platformVariable);
/// Sets QT_QPA_PLATFORMTHEME for this process as platformThemeForLaunch
/// says; call before the application object exists.
void configurePlatformTheme();

/// Brings `window` forward as a second copy asks: shown, restored where it is
/// minimized, raised and given the keyboard where the desktop lets it.
void bringWindowForward(QWindow& window);

/// While the returned object lives, a window manager's close of `window`
/// that comes while a modal window blocks it (a sheet up over it), which Qt
/// drops unread, closes `window` as a close from code does, past the modal
/// window: its own closing handler decides, as for its close button. A close
/// is acted on however it arrives. Where the platform is not X11 the object
/// does nothing. Call on the UI thread, once the application object exists.
std::unique_ptr<QObject> closeWhenAskedWhileBlocked(QWindow& window);

/// From now on SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, `kill`,
/// Ctrl+C in a terminal) no longer end the process at once: each is kept
/// for the event loop, which quits on it while `quitOnTerminationSignals`'s
/// object lives. Call once, early; a signal before it ends the process.
void holdTerminationSignals();
/// The read end of the pipe that holds the termination signals, for a wait
/// outside the event loop to watch (never to read); -1 before
/// holdTerminationSignals.
int terminationSignalFileDescriptor();
/// Whether a termination signal is held, not yet acted on.
bool terminationSignalHeld();
/// While the returned object lives, a held termination signal (one that came
/// before, or any later) ends the application's event loop at once, whatever
/// a window would ask first, so the quit saves what closing saves. Make it just
/// before the event loop starts: a quit asked for outside the loop is lost.
/// A signal while the quit goes on ends nothing.
std::unique_ptr<QObject> quitOnTerminationSignals();

/// From now until `stopEndingAtOnce`, the process holds nothing that a quit
/// must save (the launch has made no store): a termination signal, a close of
/// a window it stands in (not of one shown over another, as the About window
/// is), or `endNowIfNothingIsHeld`, ends it at once with
/// `status`, `lastStep` run just before (on whichever thread ends it) and no
/// window torn down: its windows are only unmapped, so they leave the screen
/// at once rather than when the kernel has ended the process's last thread.
/// Neither the UI thread's events nor a frame hold the signal, watched on a
/// worker of its own; nor the close, which a frame the
/// render thread draws holds only while the UI thread waits for it (its
/// first: draw little there). Tearing a window down waits for the frame it
/// draws: seconds where the processor draws on a loaded machine. Call on the
/// UI thread, once the application object exists.
void endAtOnceWhileNothingIsHeld(int status, std::function<void()> lastStep = {});
/// Ends the process as a signal would while nothing is held; false (and
/// nothing done) outside that time.
bool endNowIfNothingIsHeld();
/// From its return on nothing ends the process at once: call before the
/// store is made. A termination signal that came stays held for the event
/// loop. Does nothing where the ending at once was not begun.
void stopEndingAtOnce();

} // namespace quendral::LinuxAppRuntimeSupport
