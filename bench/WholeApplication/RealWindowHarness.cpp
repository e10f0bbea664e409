/*
 * Runs the whole application with a real window inside the calling process, drives it with
 * synthetic clicks and keys, and measures the processor time and frames that a stretch of work
 * costs. A launch builds the engine, then the app, then loads the main view, and notes the time at
 * each phase. Signals of the watched windows feed one shared set of counters, partly from render
 * threads, and the waits and measurements read those counters on the UI thread. Waiting turns the
 * event loop, so the application goes on working meanwhile. Teardown runs the other way: engine
 * first, then app.
 */
#include "RealWindowHarness.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSet>
#include <QSettings>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <utility>

#include <sys/syscall.h>
#include <unistd.h>

#include "QuendralCore/SecureStorageCore.h"
#include "QuendralDomain/RunSessions/NavigationDomain.h"
#include "QuendralFoundation/Http.h"
#include "QuendralFoundation/Url.h"
#include "QuendralMornex/Shell/AppRuntimeSupport.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/Store/AppStore.h"

namespace quendral::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

/// Nothing listens there: every call fails at once and quietly.
constexpr const char* closedPort = "http://127.0.0.1:9";

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// The processor time of any thread of this process: the kernel's per-thread
/// clock, which is exact even for a thread running at that moment (the
/// schedstat file lags by up to a scheduler tick for a running thread).
double threadMilliseconds(pid_t tid)
{
    // The clock id glibc's pthread_getcpuclockid makes, from a kernel thread id.
    const auto clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
    timespec used{};
    // A thread may end between being listed and being read; its clock then fails and it adds
    // nothing to the sum.
    if (clock_gettime(clock, &used) != 0) return 0;
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

// Seconds and nanoseconds become one figure: 2 s and 500,000 ns give 2000.5. With
// CLOCK_THREAD_CPUTIME_ID the answer is that of the calling thread, so for the UI thread's time
// this has to run on the UI thread.
double clockMilliseconds(clockid_t clock)
{
    timespec used{};
    clock_gettime(clock, &used);
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

std::string threadName(const fs::path& task)
{
    // If the thread is already gone the file does not open, the name stays empty, and drawsFrames
    // answers false for it.
    std::ifstream comm(task / "comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

/// The threads that draw: the scene graph's render threads and the software
/// rasteriser's workers.
bool drawsFrames(const std::string& name)
{
    // The kernel keeps at most 15 characters of a thread's name, which "QSGRenderThread" just
    // fits. The prefix match also takes in workers with a number after the name.
    return name.starts_with("QSGRenderThread") || name.starts_with("llvmpipe");
}

/// The window that takes the keys: the focused one, else the main window.
QWindow* keyWindow(QQuickWindow* fallback)
{
    // Qt reports no focus window while none of the application's windows is active, as can happen
    // without a window manager; the fallback keeps the keys flowing then.
    QWindow* focused = QGuiApplication::focusWindow();
    return focused ? focused : fallback;
}

/// A key code for a typed character, so that what a keyboard would send arrives.
Qt::Key keyFor(QChar character)
{
    // Qt's codes for letters and digits equal their upper-case character codes, so 'q' becomes 'Q'
    // (0x51), which is Qt::Key_Q. Characters outside this short list get Key_unknown, and type()
    // still sends their text along.
    const char16_t unit = character.toUpper().unicode();
    if ((unit >= u'A' && unit <= u'Z') || (unit >= u'0' && unit <= u'9')) return static_cast<Qt::Key>(unit);
    if (unit == u' ') return Qt::Key_Space;
    if (unit == u'.') return Qt::Key_Period;
    if (unit == u'-') return Qt::Key_Minus;
    return Qt::Key_unknown;
}

/// Every object named so under `root`, parents before their children, in
/// one walk over the objects and the items that looks at each once: the
/// harness polls for items between the window's turns, and a walk that
/// searched each item's subtree again was the largest work the UI thread did
/// while a benchmark measured it.
std::vector<QObject*> findAllNamed(QObject* root, const QString& objectName)
{
    std::vector<QObject*> found;
    // An item can be reached both as a QObject child and as a visual child; without this set it
    // would be listed twice.
    QSet<QObject*> seen;
    std::vector<QObject*> next;
    if (root) next.push_back(root);
    while (!next.empty()) {
        QObject* object = next.back();
        next.pop_back();
        if (seen.contains(object)) continue;
        seen.insert(object);
        if (object->objectName() == objectName) found.push_back(object);
        // The stack hands back the last entry first, so children go on in reverse: for a and b, b
        // is pushed, then a, and a with its subtree is looked at before b.
        const QObjectList& children = object->children();
        for (auto child = children.rbegin(); child != children.rend(); ++child) next.push_back(*child);
        // Visual children of items are not always QObject children.
        if (auto* quickItem = qobject_cast<QQuickItem*>(object)) {
            const QList<QQuickItem*> items = quickItem->childItems();
            for (auto child = items.rbegin(); child != items.rend(); ++child) next.push_back(*child);
        }
    }
    return found;
}

/// Calls `shown` once, when the first window of the application is shown
/// while it lives: a QWindow sends itself its show event just before the
/// platform maps it.
class MapWatch : public QObject {
public:
    explicit MapWatch(std::function<void()> shown) : shown_(std::move(shown))
    {
        // A filter on the application object sees events before the objects they are meant for, so
        // the window need not be known beforehand. It does not exist yet when the watch is set up.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~MapWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    MapWatch(const MapWatch&) = delete;
    MapWatch& operator=(const MapWatch&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && shown_ && qobject_cast<QQuickWindow*>(watched)) {
            // The member is emptied before the call, so a second window shown later, or from
            // within the callback, does not call it again.
            std::exchange(shown_, {})();
        }
        // False lets the event go on to its receiver; true would swallow it, and this filter sees
        // the events of the whole application.
        return false;
    }

private:
    std::function<void()> shown_;
};

} // namespace

/// The scene graph's work in every watched window, counted from whichever
/// thread the render loop emits on.
struct RealWindowHarness::Counters {
    // Atomic, because a render thread may count while the UI thread reads. The totals only grow
    // and carry over from one launch to the next, so readers work with differences.
    std::atomic<long> animated{0};
    std::atomic<long> synced{0};
    std::atomic<long> swapped{0};
    /// Steady clock ticks of the last activity and of the last frame shown.
    std::atomic<Clock::rep> lastActivity{0};
    // Stays zero until a first swap and keeps its value across a relaunch; readers compare it with
    // a starting time to tell whether the frame belongs to them.
    std::atomic<Clock::rep> lastSwap{0};
    // Guards `watched` and `renderThreads`, the latter being filled from render threads.
    // `drawingThreads` is used without it, by processorTimes alone.
    std::mutex mutex;
    // Windows whose signals are already connected; a window connected twice would have each of its
    // frames counted twice.
    std::set<QQuickWindow*> watched;
    std::set<pid_t> renderThreads;
    /// Whether each thread seen draws, by its name, read once: the process
    /// has a hundred threads (the web engine's among them).
    std::map<pid_t, bool> drawingThreads;

    void touched() { lastActivity.store(Clock::now().time_since_epoch().count()); }
};

// Returns the application object, making it on first use. It is made with a plain new and nothing
// here keeps ownership: it lives until shutDownApplication or closeAndEndAsTheApplicationDoes
// hands it over. The thread that makes it becomes Qt's main thread, so the harness has to be used
// from there.
QGuiApplication& RealWindowHarness::application()
{
    if (auto* existing = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return *existing;
    // The web engine refuses to start as root with its sandbox on; tests and
    // benchmarks turn it off for themselves, never the application.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // A platform chosen from outside is kept. Otherwise an X display gives xcb, and without one
    // the run goes offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    }
    // QGuiApplication keeps a reference to argc and the pointer to argv, so both must live as long
    // as it does; locals would dangle.
    static int argc = 1;
    static char name[] = "quendral-mornex";
    static char* argv[] = {name, nullptr};
    // As main: the web views are set up for before the application object exists.
    LinuxAppRuntimeSupport::prepareForWebViews();
    LinuxAppRuntimeSupport::configureTextureAtlas();
    LinuxAppRuntimeSupport::configurePlatformTheme();
    auto* made = new QGuiApplication(argc, argv);
    LinuxAppRuntimeSupport::configureControlsStyle();
    // Called for its effect: it fixes the UI thread's id while certainly running on that thread.
    uiThreadID();
    return *made;
}

void RealWindowHarness::shutDownApplication()
{
    auto* existing = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The unique_ptr takes ownership of the object that application() made, so references obtained
    // from there must not be used afterwards.
    if (existing) AppRuntimeSupport::shutDown(std::unique_ptr<QGuiApplication>(existing));
}

pid_t RealWindowHarness::uiThreadID()
{
    // The id is asked for once and kept, so whichever thread calls first is taken for the UI
    // thread. The frame callbacks call this from render threads too, which is why application()
    // calls it early.
    static const pid_t id = static_cast<pid_t>(::syscall(SYS_gettid));
    return id;
}

RealWindowHarness::RealWindowHarness(Options options)
    : options_(std::move(options)), counters_(std::make_shared<Counters>())
{
    launch();
}

RealWindowHarness::~RealWindowHarness() { quit(); }

// Starts the application anew, ending a running one first, and throws if the main window fails to
// load or to show. After a throw past the making of app_, quit() still has something to tear down.
void RealWindowHarness::launch()
{
    quit();
    application();
    // Taken after quit() and application(), so neither ending an earlier run nor making the
    // application object counts in the phases.
    launchedAt_ = Clock::now();
    AppRuntimeSupport::prepareForLaunch(options_.appDirectory);
    // The legacy folder is a sibling of the app folder: for /tmp/run/app it is
    // /tmp/run/Varnhollow. The services all get the closed port as their address, so a run does
    // not depend on a network, and the clock can be replaced through the options.
    AppStore::Environment environment{.appFolder = options_.appDirectory,
                                      .legacyAppFolder = options_.appDirectory.parent_path() / "Varnhollow",
                                      .secureStore = std::make_shared<SingleRecordSecureValueStore>(
                                          std::make_shared<VolatileSecureValueStore>(), "benchmark"),
                                      .now = options_.now ? options_.now : std::function<Date()>(date::now),
                                      .addresses = AppServiceAddresses::allAt(*Url::parse(closedPort))};
    phases_ = {};
    // As main: the main window's types load while the store reads the folder.
    engine_ = std::make_unique<QQmlApplicationEngine>();
    QuendralMornexApp::prepareEngine(*engine_);
    // Held until the main view has loaded, then dropped while the engine it was made with is still
    // alive.
    std::unique_ptr<QQmlComponent> mainViewTypes = QuendralMornexApp::startLoadingMainView(*engine_);
    // The callback gets the app itself and reads the folder from its store, so the store must
    // exist by the time it is called. The settings file's place follows from that folder, which
    // keeps the runs of different folders apart.
    app_ = std::make_unique<QuendralMornexApp>(std::move(environment), [](QuendralMornexApp& owner) {
        auto settings = std::make_shared<QSettings>(
            QString::fromStdString(QuendralMornexApp::settingsFile(owner.store()->appFolder()).string()),
            QSettings::IniFormat);
        return new AppUpdateController({.platform = AppReleasePlatform::linux,
                                        .manifestURL = std::string(closedPort) + "/manifest.json",
                                        .installedRelease = AppUpdateController::currentInstalledRelease(),
                                        .urlSession = std::make_shared<CurlHttpClient>(),
                                        .userDefaults = std::move(settings),
                                        .now = date::now,
                                        .automaticCheckInterval = QuendralMornexApp::automaticCheckInterval,
                                        .updateSiteDomain = AppUpdateController::defaultUpdateSiteDomain(),
                                        .requestTimeout = std::chrono::seconds(2)});
    });
    phases_.appMs = millisecondsSinceLaunch();
    // This clock counts from the thread's start, not from the launch, so the work of one phase is
    // the difference between two of these readings.
    phases_.uiCPUToAppMs = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    // Has to be set before load, because initial properties are given to the root object as it is
    // created. The engine holds a bare pointer to the app, so the app must outlive it.
    engine_->setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app_.get())}});
    {
        // The window shows as soon as it is made, before what lies in it is
        // complete: that moment is the map the seller sees.
        const MapWatch watch([this] {
            // Runs inside load(), before window_ is assigned below, so whenMapped cannot count on
            // window(). Both clocks are read first, which keeps the callback's own work out of the
            // figures.
            phases_.mappedMs = millisecondsSinceLaunch();
            phases_.uiCPUToMappedMs = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
            if (options_.whenMapped) options_.whenMapped();
        });
        engine_->load(QuendralMornexApp::mainViewURL());
    }
    mainViewTypes.reset();
    // load() returns nothing and does not throw on a QML error; an empty list of root objects is
    // how the failure shows.
    if (engine_->rootObjects().isEmpty()) throw std::runtime_error("the main window did not load");
    phases_.windowLoadedMs = millisecondsSinceLaunch();
    phases_.uiCPUToWindowLoadedMs = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    window_ = qobject_cast<QQuickWindow*>(engine_->rootObjects().front());
    if (!window_) throw std::runtime_error("the main window is no window");
    // A size left at its default is invalid, and the window then keeps the size its QML gave it.
    if (options_.windowSize.isValid()) window_->resize(options_.windowSize);
    // Connected before the waits below turn the event loop, so that frames drawn during them are
    // counted.
    watchWindows();
    window_->requestActivate();
    if (!QTest::qWaitForWindowExposed(window_, 60'000)) throw std::runtime_error("the main window never showed");
    phases_.exposedMs = millisecondsSinceLaunch();
    phases_.uiCPUToExposedMs = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    // Without a window manager the window may never be told it is active;
    // the keys go to it all the same.
    (void)QTest::qWaitForWindowActive(window_, 5'000);
}

void RealWindowHarness::quit()
{
    // app_ marks a running application, so calling this twice, or before a launch, does nothing.
    if (!app_) return;
    {
        const std::lock_guard lock(counters_->mutex);
        // An address left in the set would make watchWindows take a later window at that address
        // for one already connected.
        counters_->watched.clear();
    }
    // As the program: the windows go while the application still delivers
    // events, then the application object.
    engine_.reset();
    window_ = nullptr;
    // Objects given to deleteLater normally go when control returns to the event loop, which need
    // not happen here. Flushing after each step makes them go before the next thing they may refer
    // to.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    app_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ends the process's run along the program's own path instead of through quit(): the window is
// closed from within the event loop, exec() returns because it was the last one, and endAfterQuit
// receives the application object, the engine and the app. The harness has no window after that.
void RealWindowHarness::closeAndEndAsTheApplicationDoes(const std::function<void()>& whenClosing,
                                                        const std::function<void()>& lastStep)
{
    {
        const std::lock_guard lock(counters_->mutex);
        counters_->watched.clear();
    }
    QGuiApplication::setQuitOnLastWindowClosed(true);
    // Fires once exec() is running. Closing before that would come too early, since the request to
    // quit needs a running loop to end. With the window as context, the timer is dropped if the
    // window goes first.
    QTimer::singleShot(0, window_, [this, whenClosing] {
        if (whenClosing) whenClosing();
        window_->close();
    });
    const int status = QCoreApplication::exec();
    window_ = nullptr;
    QuendralMornexApp::endAfterQuit(status, std::unique_ptr<QGuiApplication>(&application()), std::move(engine_),
                                    std::move(app_), lastStep);
}

std::optional<double> RealWindowHarness::waitForFirstFrame(std::chrono::milliseconds timeout)
{
    // A swap left over from an earlier launch lies before launchedAt_ and does not end the wait.
    if (!waitUntil([&] { return counters_->lastSwap.load() >= launchedAt_.time_since_epoch().count(); }, timeout)) {
        return std::nullopt;
    }
    return millisecondsBetween(launchedAt_, Clock::time_point(Clock::duration(counters_->lastSwap.load())));
}

double RealWindowHarness::millisecondsSinceLaunch() const { return millisecondsBetween(launchedAt_, Clock::now()); }

std::optional<double> RealWindowHarness::lastFrameSinceLaunch() const
{
    const Clock::time_point lastSwap{Clock::duration(counters_->lastSwap.load())};
    // Covers both the initial zero and a frame of an earlier launch.
    if (lastSwap < launchedAt_) return std::nullopt;
    return millisecondsBetween(launchedAt_, lastSwap);
}

// This and the four accessors after it dereference what launch() made, so they hold only between a
// launch that succeeded and the end of that run.
QuendralMornexApp& RealWindowHarness::app() const { return *app_; }
AppStore& RealWindowHarness::store() const { return *app_->store(); }
ContentView& RealWindowHarness::view() const { return *app_->contentView(); }
QQuickWindow& RealWindowHarness::window() const { return *window_; }
QQmlApplicationEngine& RealWindowHarness::engine() const { return *engine_; }

std::string RealWindowHarness::renderLoop()
{
    // The software renderer is asked about first, as QSG_RENDER_LOOP would say nothing of it.
    // Otherwise the answer is the variable's text, such as "basic", or "default" when it is unset
    // or empty.
    if (QQuickWindow::graphicsApi() == QSGRendererInterface::Software) return "software";
    const QByteArray chosen = qgetenv("QSG_RENDER_LOOP");
    return chosen.isEmpty() ? "default" : chosen.toStdString();
}

// --- Finding and driving -------------------------------------------------------------------------------------

QQuickItem* RealWindowHarness::item(const QString& objectName)
{
    // The main window keeps hidden editors whose items share names with a sheet's: the one that shows wins.
    QQuickItem* hidden = nullptr;
    for (QWindow* shown : QGuiApplication::topLevelWindows()) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(shown);
        if (!quickWindow || !quickWindow->isVisible()) continue;
        for (QObject* object : findAllNamed(quickWindow->contentItem(), objectName)) {
            auto* found = qobject_cast<QQuickItem*>(object);
            if (!found) continue;
            // The first visible match ends the search. The first hidden one is only remembered,
            // and comes back if no window shows a match, so callers that need a visible item must
            // check.
            if (found->isVisible()) return found;
            if (!hidden) hidden = found;
        }
    }
    return hidden;
}

QQuickItem* RealWindowHarness::itemInside(const QString& ownerName, const QString& objectName)
{
    QQuickItem* owner = item(ownerName);
    if (!owner) return nullptr;
    // The walk starts at the owner itself, so an owner bearing the wanted name is its own result.
    // Unlike item(), this takes the first match whether it shows or not.
    for (QObject* object : findAllNamed(owner, objectName)) {
        if (auto* found = qobject_cast<QQuickItem*>(object)) return found;
    }
    return nullptr;
}

bool RealWindowHarness::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const Clock::time_point until = Clock::now() + timeout;
    // The condition is asked before the clock, so one that already holds succeeds even with a zero
    // timeout, and it is asked once more after the last sleep.
    while (!done()) {
        if (Clock::now() > until) return false;
        // Windows can open while waiting; looking each time round gets their frames counted from
        // early on.
        watchWindows();
        // Sleeps in the event loop until something happens or a short while
        // has passed, so that waiting costs the UI thread nothing.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

QQuickItem* RealWindowHarness::waitForItem(const QString& objectName, std::chrono::milliseconds timeout)
{
    QQuickItem* found = nullptr;
    waitUntil(
        [&] {
            found = item(objectName);
            return found && found->isVisible();
        },
        timeout);
    // Asked again because after a timeout `found` may hold a hidden item, which item() returns for
    // want of a visible one.
    return found && found->isVisible() ? found : nullptr;
}

void RealWindowHarness::pause(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
    // Windows opened during the pause get connected before the caller goes on.
    watchWindows();
}

void RealWindowHarness::showScreen(MainScreenMode mode)
{
    const char* name = "";
    switch (mode) {
    case MainScreenMode::draftBuilder: name = "draftBuilder"; break;
    case MainScreenMode::fastID: name = "fastID"; break;
    case MainScreenMode::runUsage: name = "runUsage"; break;
    case MainScreenMode::drafts: name = "drafts"; break;
    case MainScreenMode::publishedHistory: name = "publishedHistory"; break;
    case MainScreenMode::sellerActiveListings: name = "sellerActiveListings"; break;
    }
    // The mode's name completes the object name: drafts looks for "sidebarItem_drafts". The names
    // must match those in the QML, and a mismatch shows as the exception below once the wait has
    // run out.
    QQuickItem* button = waitForItem(QStringLiteral("sidebarItem_") + QString::fromLatin1(name));
    if (!button) throw std::runtime_error(std::string("no sidebar item for ") + name);
    click(button);
}

void RealWindowHarness::scrollIntoView(QQuickItem* target)
{
    // Goes up through all ancestors, since one scrolling area can lie inside another and each may
    // have to move.
    for (QQuickItem* parent = target->parentItem(); parent; parent = parent->parentItem()) {
        // Compared by class name, because Flickable's C++ class is not part of Qt's public API;
        // for the same reason its values are read as properties.
        if (!parent->inherits("QQuickFlickable")) continue;
        auto* content = parent->property("contentItem").value<QQuickItem*>();
        if (!content) continue;
        const QPointF at = target->mapToItem(content, QPointF(0, 0));
        const qreal shownTop = parent->property("contentY").toReal();
        // Moves only when the target sticks out above or below. In a 600 high view at contentY 0
        // with 2000 of content, a 30 high target at 900 ends at 930, past 600. The room is then
        // 1400 and contentY becomes 860, leaving 40 above the target. A target at 20 gives -20,
        // clamped to 0.
        if (at.y() < shownTop || at.y() + target->height() > shownTop + parent->height()) {
            const qreal bottomRoom = std::max(0.0, parent->property("contentHeight").toReal() - parent->height());
            parent->setProperty("contentY", std::clamp(at.y() - 40.0, 0.0, bottomRoom));
        }
    }
}

void RealWindowHarness::click(QQuickItem* target)
{
    if (!target || !target->window()) throw std::runtime_error("nothing to click");
    scrollIntoView(target);
    // Scrolling and running transitions can still move the target, and the point to click is
    // worked out only after this. The result is ignored: an animation that never ends costs two
    // seconds here, not the click.
    waitForIdle(std::chrono::milliseconds(100), std::chrono::milliseconds(2000));
    QQuickWindow* owner = target->window();
    if (QGuiApplication::focusWindow() != owner) {
        owner->requestActivate();
        waitUntil([&] { return QGuiApplication::focusWindow() == owner; }, std::chrono::milliseconds(2000));
    }
    // Scene coordinates are those of the window: an 80 by 24 item with its corner at (100, 50) is
    // clicked at (140, 62).
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(owner, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void RealWindowHarness::focus(QQuickItem* target)
{
    if (!target) throw std::runtime_error("nothing to focus");
    if (target->window() && QGuiApplication::focusWindow() != target->window()) {
        target->window()->requestActivate();
        waitUntil([&] { return QGuiApplication::focusWindow() == target->window(); }, std::chrono::milliseconds(2000));
    }
    // Also gives focus to the enclosing focus scopes; plain setFocus would leave the item without
    // keys while its scope is not the active one.
    target->forceActiveFocus(Qt::MouseFocusReason);
}

void RealWindowHarness::type(const QString& text)
{
    // Chosen once for the whole text, so a focus change halfway does not split it between windows.
    QWindow* target = keyWindow(window_);
    for (const QChar character : text) {
        const Qt::Key key = keyFor(character);
        // The text carries the case: 'Q' and 'q' share a key code and are both sent without Shift.
        QTest::sendKeyEvent(QTest::Press, target, key, QString(character), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, target, key, QString(character), Qt::NoModifier);
    }
}

void RealWindowHarness::pressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(keyWindow(window_), static_cast<Qt::Key>(key), modifiers);
}

// --- Measuring -----------------------------------------------------------------------------------------------

void RealWindowHarness::watchWindows()
{
    for (QWindow* candidate : QGuiApplication::topLevelWindows()) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(candidate);
        if (!quickWindow) continue;
        {
            const std::lock_guard lock(counters_->mutex);
            // insert() tells whether the window is new. The lock ends with this block, before the
            // connections are made.
            if (!counters_->watched.insert(quickWindow).second) continue;
        }
        // The render loop emits these on its render thread, or on the UI
        // thread where it has none; either way they are counted as they happen.
        std::weak_ptr<Counters> weak = counters_;
        // The callbacks hold the counters weakly because a window can outlive the harness; they
        // then do nothing. A direct connection runs in the emitting thread, whereas an automatic
        // one would queue to the UI thread and add to the very work being measured.
        QObject::connect(
            quickWindow, &QQuickWindow::afterAnimating, quickWindow,
            [weak] {
                if (auto counters = weak.lock()) {
                    ++counters->animated;
                    counters->touched();
                }
            },
            Qt::DirectConnection);
        QObject::connect(
            quickWindow, &QQuickWindow::beforeSynchronizing, quickWindow,
            [weak] {
                if (auto counters = weak.lock()) {
                    ++counters->synced;
                    counters->touched();
                    const auto tid = static_cast<pid_t>(::syscall(SYS_gettid));
                    // Render loops without a thread of their own emit on the UI thread, which must
                    // not be listed as a render thread.
                    if (tid != uiThreadID()) {
                        const std::lock_guard lock(counters->mutex);
                        counters->renderThreads.insert(tid);
                    }
                }
            },
            Qt::DirectConnection);
        QObject::connect(
            quickWindow, &QQuickWindow::frameSwapped, quickWindow,
            [weak] {
                if (auto counters = weak.lock()) {
                    ++counters->swapped;
                    counters->touched();
                    counters->lastSwap.store(Clock::now().time_since_epoch().count());
                }
            },
            Qt::DirectConnection);
        // The pointer serves only as a key here and is not dereferenced. Erasing it lets a new
        // window at the same address be connected.
        QObject::connect(quickWindow, &QObject::destroyed, [weak, quickWindow] {
            if (auto counters = weak.lock()) {
                const std::lock_guard lock(counters->mutex);
                counters->watched.erase(quickWindow);
            }
        });
    }
}

// Sums up the process so far: the drawing threads, the whole process, and the calling thread as
// the UI thread. It therefore belongs on the UI thread; two readings are subtracted to cost a
// stretch.
ProcessorTimes RealWindowHarness::processorTimes() const
{
    ProcessorTimes times;
    // The kernel lists one directory per living thread, named by its thread id.
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        const auto tid = static_cast<pid_t>(std::stol(task.path().filename().string()));
        if (tid == uiThreadID()) continue;
        // A thread met for the first time is entered as not drawing and corrected from its name on
        // the next line; later readings skip the file.
        auto [known, added] = counters_->drawingThreads.try_emplace(tid, false);
        if (added) known->second = drawsFrames(threadName(task.path()));
        if (known->second) times.renderMs += threadMilliseconds(tid);
    }
    times.processMs = clockMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    // Read last, so that the reading above is not counted as the UI thread's work in a stretch that starts here.
    times.uiMs = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    return times;
}

FrameCounts RealWindowHarness::frames()
{
    watchWindows();
    return {counters_->animated.load(), counters_->synced.load(), counters_->swapped.load()};
}

bool RealWindowHarness::waitForIdle(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout)
{
    const Clock::time_point until = Clock::now() + timeout;
    // Makes the quiet time start no earlier than this call. Otherwise a window quiet for a second
    // already would pass at once, before the work just set off had drawn anything.
    counters_->touched();
    for (;;) {
        watchWindows();
        const Clock::time_point last{Clock::duration(counters_->lastActivity.load())};
        const Clock::time_point now = Clock::now();
        // Quiet is checked before the timeout, so it wins when both hold.
        if (now - last >= quiet) return true;
        if (now > until) return false;
        QEventLoop loop;
        // Sleeps for just what is missing: with 250 ms asked for and the last activity 100 ms ago,
        // 151 ms. The cast cuts off fractions, and the extra millisecond keeps the loop from
        // waking slightly too soon. Frames drawn meanwhile move `last`, and it goes round again.
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(last + quiet - now) +
                               std::chrono::milliseconds(1),
                           &loop, &QEventLoop::quit);
        loop.exec();
    }
}

Stretch RealWindowHarness::measureShow(const std::function<void()>& show, const QString& shownItem)
{
    using namespace std::chrono_literals;
    return measure(
        [&] {
            show();
            // The wait is part of the action, so its cost is measured too. The exception passes
            // through measure(), and no stretch comes back.
            if (!waitForItem(shownItem, 30s)) throw std::runtime_error(shownItem.toStdString() + " never showed");
        },
        250ms, 30s);
}

Stretch RealWindowHarness::measure(const std::function<void()>& action, std::chrono::milliseconds quiet,
                                   std::chrono::milliseconds timeout)
{
    watchWindows();
    // The starting readings end with the processor times, so that taking the others is not charged
    // to the action.
    const FrameCounts framesBefore = frames();
    const Clock::time_point started = Clock::now();
    const ProcessorTimes before = processorTimes();
    action();
    // Whatever the action set off counts as activity from its end on.
    waitForIdle(quiet, timeout);
    // The UI thread's own clock first: nothing of the reading itself is counted.
    const double uiAfter = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    ProcessorTimes after = processorTimes();
    // Replaces the reading processorTimes() took after walking the threads, which would include
    // that walk.
    after.uiMs = uiAfter;
    const Clock::time_point ended = Clock::now();
    Stretch stretch;
    stretch.cpu = after - before;
    stretch.frames = frames() - framesBefore;
    // Includes the quiet period waited for at the end. With 250 ms of quiet and a last frame at
    // 180 ms this is at least 430, while toLastFrameMs is 180.
    stretch.wallMs = millisecondsBetween(started, ended);
    const Clock::time_point lastSwap{Clock::duration(counters_->lastSwap.load())};
    // Without a frame in this stretch the field keeps its initial value.
    if (lastSwap > started) stretch.toLastFrameMs = millisecondsBetween(started, lastSwap);
    return stretch;
}

Stretch RealWindowHarness::measureIdle(std::chrono::milliseconds duration)
{
    watchWindows();
    const FrameCounts framesBefore = frames();
    const Clock::time_point started = Clock::now();
    const ProcessorTimes before = processorTimes();
    {
        // One uninterrupted loop rather than waitUntil, whose waking every 10 ms would show up as
        // UI work. Nothing waits for quiet here: the length is fixed, and frames drawn in it are
        // ones the harness did not ask for.
        QEventLoop loop;
        QTimer::singleShot(duration, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double uiAfter = clockMilliseconds(CLOCK_THREAD_CPUTIME_ID);
    ProcessorTimes after = processorTimes();
    after.uiMs = uiAfter;
    Stretch stretch;
    stretch.cpu = after - before;
    stretch.frames = frames() - framesBefore;
    stretch.wallMs = millisecondsBetween(started, Clock::now());
    const Clock::time_point lastSwap{Clock::duration(counters_->lastSwap.load())};
    if (lastSwap > started) stretch.toLastFrameMs = millisecondsBetween(started, lastSwap);
    return stretch;
}

namespace {

/// "Type 'name' in Type 'name' in ...", up to the first few named items around `object`.
std::string describedPlace(QObject* object)
{
    std::string place = object->metaObject()->className();
    if (!object->objectName().isEmpty()) place += " '" + object->objectName().toStdString() + "'";
    int named = 0;
    // Unnamed ancestors are passed over without counting towards the three, so the description
    // still reaches names that help to find the place in the QML.
    for (QObject* around = object->parent(); around && named < 3; around = around->parent()) {
        if (around->objectName().isEmpty()) continue;
        place += std::string(" in ") + around->metaObject()->className() + " '" + around->objectName().toStdString() +
                 "'";
        ++named;
    }
    return place;
}

void collectRunning(QObject* object, std::set<QObject*>& seen, std::vector<std::string>& running)
{
    // The set spans all windows of one search, so an object reachable by two ways is reported once
    // and the recursion ends.
    if (!object || !seen.insert(object).second) return;
    // Matched by name, as these animation classes are private to Qt Quick; inherits() also accepts
    // classes derived from them.
    const bool animates = object->inherits("QQuickAbstractAnimation") || object->inherits("QQuickFrameAnimation");
    if (animates && object->property("running").toBool()) running.push_back(describedPlace(object));
    for (QObject* child : object->children()) collectRunning(child, seen, running);
    if (auto* quickItem = qobject_cast<QQuickItem*>(object)) {
        for (QQuickItem* child : quickItem->childItems()) collectRunning(child, seen, running);
    }
}

} // namespace

std::vector<std::string> RealWindowHarness::runningAnimations()
{
    std::vector<std::string> running;
    std::set<QObject*> seen;
    for (QWindow* shown : QGuiApplication::topLevelWindows()) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(shown);
        if (quickWindow && quickWindow->isVisible()) collectRunning(quickWindow->contentItem(), seen, running);
    }
    return running;
}

std::vector<pid_t> RealWindowHarness::renderThreadIDs() const
{
    const std::lock_guard lock(counters_->mutex);
    // Copied under the lock, since a render thread may be adding itself. Ids are not removed when
    // a thread ends, so the list can name threads of earlier windows.
    return {counters_->renderThreads.begin(), counters_->renderThreads.end()};
}

ProcessorTimes operator-(const ProcessorTimes& later, const ProcessorTimes& earlier)
{
    return {later.uiMs - earlier.uiMs, later.renderMs - earlier.renderMs, later.processMs - earlier.processMs};
}

FrameCounts operator-(const FrameCounts& later, const FrameCounts& earlier)
{
    return {later.animated - earlier.animated, later.synced - earlier.synced, later.swapped - earlier.swapped};
}

// Takes its values by copy, so sorting leaves the caller's order alone. {3, 1, 2} gives 2, {4, 1,
// 2, 3} gives the mean of 2 and 3, 2.5, and an empty list gives 0.
double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double largest(const std::vector<double>& values)
{
    // max_element of an empty range returns its end, which must not be dereferenced; hence the
    // check.
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace quendral::bench
