#pragma once
// The application as a seller runs it, for benchmarks of UI work: the
// application object and its main window (Shell/Main.qml) started as main
// starts them, on a data folder the benchmark chooses, in a window of a chosen
// size, on whatever display the process has (Xvfb through xcb, or the
// offscreen platform when there is no display). Nothing leaves the machine:
// the secure store is volatile and every service address, the update site's
// among them, is a closed loopback port.
//
// It types through key events delivered to the window as the platform
// delivers them, waits until the window is idle, counts what the scene graph
// does (animation ticks, syncs, swapped frames) in every window of the
// application, sheets included, and reads the processor time the kernel
// accounts to the UI thread, to the render threads (with the software
// rasteriser's threads beside them) and to the whole process. Processor time
// holds on a loaded machine, where the wall clock does not.

#include <QSize>
#include <QString>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "QuendralFoundation/Date.h"

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickItem;
class QQuickWindow;
class QWindow;

namespace quendral {
class AppStore;
class ContentView;
class QuendralMornexApp;
enum class MainScreenMode;
} // namespace quendral

namespace quendral::bench {

/// Processor time used so far, in milliseconds.
struct ProcessorTimes {
    /// The UI thread (the one that made the application object).
    double uiMs = 0;
    /// Every scene graph render thread, and Mesa's software rasteriser threads
    /// (llvmpipe) that draw for them. Zero apart from the rasteriser where the
    /// scene graph renders on the UI thread (the offscreen platform).
    double renderMs = 0;
    /// Every thread of the process.
    double processMs = 0;
};

/// What the scene graph did, in every window of the application.
struct FrameCounts {
    /// Animation ticks: the render loop advanced the animations and polished.
    long animated = 0;
    /// Syncs of the scene into the render thread's copy.
    long synced = 0;
    /// Frames drawn and shown.
    long swapped = 0;
};

/// One stretch of time as the harness measured it.
struct Stretch {
    ProcessorTimes cpu;
    FrameCounts frames;
    /// Wall time of the stretch, idle waits included.
    double wallMs = 0;
    /// From the stretch's start to the last frame shown in it (0 without one).
    double toLastFrameMs = 0;
};

/// Where the last launch spent its wall time, in milliseconds from the start
/// of launch(): each phase's end, in the order main goes through them.
struct LaunchPhases {
    /// The QML engine exists and has begun loading the main window's types;
    /// the store has read the data folder and the main view's backends exist.
    double appMs = 0;
    /// The main window was shown: from here the seller sees it, blank until
    /// its first frame. The engine is still making the rest of the window.
    double mappedMs = 0;
    /// The QML engine has made the main window and everything in it.
    double windowLoadedMs = 0;
    /// The platform has exposed the window (its first frame may still be drawing).
    double exposedMs = 0;
    /// The UI thread's processor time from the process's start to the end of
    /// each phase.
    double uiCPUToAppMs = 0;
    double uiCPUToMappedMs = 0;
    double uiCPUToWindowLoadedMs = 0;
    double uiCPUToExposedMs = 0;
};

class RealWindowHarness {
public:
    struct Options {
        /// The data folder ("<root>/Quendral Mornex", as the application resolves it).
        std::filesystem::path appDirectory;
        /// An invalid size (the default) keeps the size the window opens at, as the application does.
        QSize windowSize{};
        /// The store's clock; the system clock when empty.
        std::function<Date()> now;
        /// Called on the UI thread the moment the main window is shown, while
        /// the engine is still making what lies in it: what the UI thread does
        /// from here until its first frame, the seller waits for in front of a
        /// blank window.
        std::function<void()> whenMapped;
    };

    /// Makes the process's one application object, as main makes it (the web
    /// engine set up first, the controls style chosen, the launch prepared).
    /// Picks xcb when the process has a display and offscreen otherwise,
    /// unless QT_QPA_PLATFORM names one. Idempotent.
    static QGuiApplication& application();
    /// Deletes the application object as main's end does (the web engine shut
    /// down while the process is whole); every harness must be gone.
    static void shutDownApplication();

    /// Launches at once.
    explicit RealWindowHarness(Options options);
    /// Quits, as quitting the application does.
    ~RealWindowHarness();
    RealWindowHarness(const RealWindowHarness&) = delete;
    RealWindowHarness& operator=(const RealWindowHarness&) = delete;

    /// Makes the application object and loads the main window, as main does,
    /// and shows it (at the harness's size, when one is given). Returns once the window is exposed
    /// (not yet drawn: waitForFirstFrame). Launching twice quits first.
    void launch();
    /// Closes the window, then the application object, as quitting does.
    void quit();
    /// The seller's close and the rest of the process as the application
    /// lives it: the main window closed (`whenClosing` runs just before), the
    /// event loop run until it quits, and the process ended as main ends it
    /// (QuendralMornexApp::endAfterQuit, `lastStep` run where it lets the
    /// data folder go). Never returns.
    [[noreturn]] void closeAndEndAsTheApplicationDoes(const std::function<void()>& whenClosing,
                                                      const std::function<void()>& lastStep);
    /// Waits until the main window has shown its first frame; the wall time
    /// from the start of launch() to it, or nothing when it did not in time.
    std::optional<double> waitForFirstFrame(std::chrono::milliseconds timeout = std::chrono::seconds(60));
    /// Wall time from the start of launch() to now.
    double millisecondsSinceLaunch() const;
    /// Wall time from the start of launch() to the last frame any window
    /// showed since, or nothing before the first: once the window has come
    /// to rest, when it last changed.
    std::optional<double> lastFrameSinceLaunch() const;
    /// The phases of the last launch().
    const LaunchPhases& launchPhases() const { return phases_; }

    QuendralMornexApp& app() const;
    AppStore& store() const;
    ContentView& view() const;
    QQuickWindow& window() const;
    QQmlApplicationEngine& engine() const;
    /// Which render loop the scene graph runs ("threaded", "basic" or the software backend's).
    static std::string renderLoop();

    // --- Finding and driving ---------------------------------------------------------------------------------

    /// The named item in any shown window of the application (sheets are
    /// windows of their own); one that shows before one that is hidden.
    static QQuickItem* item(const QString& objectName);
    /// The named item inside the named item of any shown window.
    static QQuickItem* itemInside(const QString& ownerName, const QString& objectName);
    /// Runs the event loop until `done` holds; true when it did in time.
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(10'000));
    /// Waits until the named item shows; nullptr when it never did.
    QQuickItem* waitForItem(const QString& objectName,
                            std::chrono::milliseconds timeout = std::chrono::milliseconds(10'000));
    /// Runs the event loop for a while.
    void pause(std::chrono::milliseconds duration);

    /// Puts `mode` on screen through the sidebar, as the seller's click does.
    void showScreen(MainScreenMode mode);
    /// Scrolls every list or form around `item` until it shows, as the seller's wheel would.
    void scrollIntoView(QQuickItem* item);
    /// A left click at the item's centre, in its own window, which it
    /// activates, once the lists around it have scrolled it into view.
    void click(QQuickItem* item);
    /// Gives the item active focus, as a click or a tab into it does.
    void focus(QQuickItem* item);
    /// One key press and release per character, delivered to the window that
    /// has focus as the platform delivers a keyboard's.
    void type(const QString& text);
    /// One key press and release.
    void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // --- Measuring -------------------------------------------------------------------------------------------

    ProcessorTimes processorTimes() const;
    FrameCounts frames();
    /// Waits until the application has been still for `quiet`: no animation
    /// tick, sync or frame in any window. False when it never was before `timeout`.
    bool waitForIdle(std::chrono::milliseconds quiet = std::chrono::milliseconds(250),
                     std::chrono::milliseconds timeout = std::chrono::milliseconds(10'000));
    /// Runs `action` and then the event loop until the application has been
    /// still for `quiet` (or `timeout` has passed), and measures the whole
    /// stretch: the processor time of the action, of everything it set off
    /// (posted work, polish, sync, drawing) and of anything else that ran.
    Stretch measure(const std::function<void()>& action,
                    std::chrono::milliseconds quiet = std::chrono::milliseconds(250),
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(10'000));
    /// Measures a screen's show as `measure` does: `show`, then the event loop
    /// until `shownItem` exists and the application is still (30 s at most).
    /// Throws when the item never shows.
    Stretch measureShow(const std::function<void()>& show, const QString& shownItem);
    /// Measures `duration` of the event loop with nothing done to the application.
    Stretch measureIdle(std::chrono::milliseconds duration);

    /// What keeps the scene graph busy, for a report of an idle window that
    /// draws: every running animation (Behavior, animator, FrameAnimation,
    /// an indicator's spin) in the shown windows, each named by its type and
    /// the object names of the items around it.
    static std::vector<std::string> runningAnimations();

    /// The kernel's thread ids of the UI thread and of the render threads seen so far.
    static pid_t uiThreadID();
    std::vector<pid_t> renderThreadIDs() const;

private:
    /// Counts the scene graph's work of every application window not counted yet.
    void watchWindows();
    struct Counters;

    Options options_;
    std::unique_ptr<QuendralMornexApp> app_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    QQuickWindow* window_ = nullptr;
    std::shared_ptr<Counters> counters_;
    std::chrono::steady_clock::time_point launchedAt_;
    LaunchPhases phases_;
};

/// Stretch arithmetic: what happened between two readings.
ProcessorTimes operator-(const ProcessorTimes& later, const ProcessorTimes& earlier);
FrameCounts operator-(const FrameCounts& later, const FrameCounts& earlier);

/// The median and the largest of `values` (0 for none).
double median(std::vector<double> values);
double largest(const std::vector<double>& values);

} // namespace quendral::bench
