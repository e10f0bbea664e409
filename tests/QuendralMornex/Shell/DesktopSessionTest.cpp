// The application as a seller's desktop runs it: the program itself, started
// under a virtual X display (Xvfb) with a window manager (openbox) and without
// one, and looked at from outside through the X server, as the desktop sees
// it: where its window and the frame around it lie, what its launch loads,
// whether a close sent to it is acted on while the machine is busy, whether a
// logout's SIGTERM ends it while the keyring's own prompt waits, and what its
// window shows meanwhile. A plain Qt Quick window of no project code is held
// to the same close beside it. Its smaller windows are driven by tests of
// this program started on the display in the real window: which window has
// the keyboard and lies over which, their titles, and the seller's clicks
// and keys through the X server.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <poll.h>
#include <sched.h>
#include <xcb/xcb.h>

#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"
#include "support/ChildTestProcess.h"
#include "support/ScratchFolder.h"

#ifndef QUENDRAL_APPLICATION_PATH
#error "QUENDRAL_APPLICATION_PATH must name the application's executable"
#endif
#ifndef QUENDRAL_PLAIN_WINDOW_PATH
#error "QUENDRAL_PLAIN_WINDOW_PATH must name the plain Qt Quick window's executable"
#endif

namespace quendral {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

/// How soon a close or a SIGTERM ends the program. The memory checks'
/// build runs the program two to three times slower (an unloaded SIGTERM
/// there takes just over a second), so it is held to the bound scaled alike.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto endsWithin = 2500ms;
#else
constexpr auto endsWithin = 1s;
#endif

bool installed(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

/// Runs a tool to its end; its standard output, empty when it failed.
QString toolOutput(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment)
{
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForFinished(20'000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

/// Polls `done` every 20 ms until it holds or `timeout` passes.
template <typename Done>
bool pollUntil(Done done, std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

/// A window as the X server has it: its content in root coordinates and the
/// frame a window manager drew around it (none without one).
struct ShownWindow {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int frameLeft = 0;
    int frameRight = 0;
    int frameTop = 0;
    int frameBottom = 0;
    bool mapped = false;
};

/// An X display of its own, with openbox managing its windows when asked.
class VirtualDesktop {
public:
    VirtualDesktop(int screenWidth, int screenHeight, bool managed) : managed_(managed)
    {
        // Without -noreset the server resets whenever its last client leaves:
        // a probe of the tools below that leaves just as the program under
        // test connects has the reset close the program's connection ("could
        // not connect to display").
        xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                             QStringLiteral("-noreset"), QStringLiteral("-screen"), QStringLiteral("0"),
                                             QStringLiteral("%1x%2x24").arg(screenWidth).arg(screenHeight),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb_.waitForStarted(10'000)) return;
        if (!pollUntil([&] { return xvfb_.waitForReadyRead(100) || xvfb_.canReadLine(); }, 20s)) return;
        const QString number = QString::fromLatin1(xvfb_.readLine()).trimmed();
        if (number.isEmpty()) return;
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("DISPLAY"), ":" + number);
        if (managed) {
            windowManager_.setProcessEnvironment(environment_);
            windowManager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            // Managing once it names itself on the root window.
            const bool named = pollUntil(
                [&] {
                    return toolOutput(QStringLiteral("xprop"),
                                      {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                                      environment_)
                        .contains(QStringLiteral("window id"));
                },
                20s);
            if (!named) return;
        }
        ready_ = true;
    }
    ~VirtualDesktop()
    {
        for (QProcess* process : {&windowManager_, &xvfb_}) {
            if (process->state() == QProcess::NotRunning) continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished();
            }
        }
    }
    VirtualDesktop(const VirtualDesktop&) = delete;
    VirtualDesktop& operator=(const VirtualDesktop&) = delete;

    bool ready() const { return ready_; }
    bool managed() const { return managed_; }
    const QProcessEnvironment& environment() const { return environment_; }

    /// The shown windows of the process `pid` (by _NET_WM_PID), as ids.
    QStringList shownWindowsOf(qint64 pid) const
    {
        return toolOutput(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                           QString::number(pid)},
                          environment_)
            .split('\n', Qt::SkipEmptyParts);
    }

    std::optional<ShownWindow> window(const QString& id) const
    {
        const QString info = toolOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id}, environment_);
        if (info.isEmpty()) return std::nullopt;
        const auto field = [&](const char* name) {
            const QRegularExpression pattern(QString::fromLatin1(name) + QStringLiteral(":\\s*(-?\\d+)"));
            return pattern.match(info).captured(1).toInt();
        };
        ShownWindow shown{.x = field("Absolute upper-left X"),
                          .y = field("Absolute upper-left Y"),
                          .width = field("Width"),
                          .height = field("Height"),
                          .mapped = info.contains(QStringLiteral("IsViewable"))};
        const QString extents = toolOutput(
            QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")}, environment_);
        const QRegularExpressionMatch frame =
            QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
        if (frame.hasMatch()) {
            shown.frameLeft = frame.captured(1).toInt();
            shown.frameRight = frame.captured(2).toInt();
            shown.frameTop = frame.captured(3).toInt();
            shown.frameBottom = frame.captured(4).toInt();
        }
        return shown;
    }

    /// A close as a window manager asks for one: WM_DELETE_WINDOW in a
    /// WM_PROTOCOLS message to the window's own client.
    bool sendClose(const QString& id) const
    {
        const QByteArray display = environment_.value(QStringLiteral("DISPLAY")).toLatin1();
        xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(connection)) {
            xcb_disconnect(connection);
            return false;
        }
        const auto atom = [&](const char* name) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
                connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
            const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
            return value;
        };
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id.toUInt(nullptr, 0);
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        // A round trip before the connection goes: the server drops what a
        // client sent just before it hung up unread.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        const bool sent = !xcb_connection_has_error(connection);
        xcb_disconnect(connection);
        return sent;
    }

private:
    QProcess xvfb_;
    QProcess windowManager_;
    QProcessEnvironment environment_;
    bool managed_ = false;
    bool ready_ = false;
};

/// What the X server has under the pointer: where it is on the screen, and
/// the windows there from the topmost child of the root down to the deepest.
struct UnderThePointer {
    QPoint at;
    std::vector<unsigned long> windows;

    bool over(unsigned long window) const { return std::find(windows.begin(), windows.end(), window) != windows.end(); }
    std::string told() const
    {
        std::string text = "(" + std::to_string(at.x()) + ", " + std::to_string(at.y()) + "), over ";
        if (windows.empty()) return text + "the root window alone";
        for (std::size_t index = 0; index < windows.size(); ++index)
            text += (index == 0 ? "window " : " > ") + std::to_string(windows[index]);
        return text;
    }
};

std::optional<UnderThePointer> underThePointer(const VirtualDesktop& desktop)
{
    const QByteArray display = desktop.environment().value(QStringLiteral("DISPLAY")).toLatin1();
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection)) return std::nullopt;
    xcb_window_t window = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    std::optional<UnderThePointer> under;
    for (;;) {
        xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, window),
                                                                     nullptr);
        if (!pointer) return under;
        if (!under) under = UnderThePointer{.at = QPoint(pointer->root_x, pointer->root_y)};
        window = pointer->child;
        std::free(pointer);
        if (window == XCB_WINDOW_NONE) return under;
        under->windows.push_back(window);
    }
}

/// When one window left the screen, as the X server tells a client of the
/// test's own that watches it: unmapped, or destroyed (as its client's
/// connection closing destroys it). Told by the server's own notice, so a
/// loaded machine's slow tools cannot move the figure.
class WindowGoneWatch {
public:
    /// Watches the window `id`, shown as the watch begins; `watching` is false where it is not.
    WindowGoneWatch(const VirtualDesktop& desktop, const QString& id) : window_(id.toUInt(nullptr, 0))
    {
        const QByteArray display = desktop.environment().value(QStringLiteral("DISPLAY")).toLatin1();
        connection_ = xcb_connect(display.constData(), nullptr);
        if (xcb_connection_has_error(connection_)) return;
        const std::uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        const xcb_void_cookie_t selected = xcb_change_window_attributes_checked(connection_, window_, XCB_CW_EVENT_MASK,
                                                                                &structure);
        if (xcb_generic_error_t* error = xcb_request_check(connection_, selected)) {
            std::free(error);
            return;
        }
        // Told from here on; shown as of here.
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window_), nullptr);
        const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (!viewable) return;
        watching_ = true;
        thread_ = std::thread([this] { watch(); });
    }
    ~WindowGoneWatch()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        xcb_disconnect(connection_);
    }
    WindowGoneWatch(const WindowGoneWatch&) = delete;
    WindowGoneWatch& operator=(const WindowGoneWatch&) = delete;

    bool watching() const { return watching_; }
    /// How long after `asked` the window left the screen; none when it had not within `timeout`.
    std::optional<std::chrono::milliseconds> goneAfter(Clock::time_point asked, std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(mutex_);
        if (!goneChanged_.wait_for(lock, timeout, [&] { return goneAt_.has_value(); })) return std::nullopt;
        return std::chrono::duration_cast<std::chrono::milliseconds>(*goneAt_ - asked);
    }

private:
    void watch()
    {
        pollfd readable{.fd = xcb_get_file_descriptor(connection_), .events = POLLIN, .revents = 0};
        while (!stop_ && !xcb_connection_has_error(connection_)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const std::uint8_t type = event->response_type & 0x7f;
                const bool gone = (type == XCB_UNMAP_NOTIFY &&
                                   reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window == window_) ||
                                  (type == XCB_DESTROY_NOTIFY &&
                                   reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window == window_);
                std::free(event);
                if (!gone) continue;
                const std::lock_guard guard(mutex_);
                goneAt_ = Clock::now();
                goneChanged_.notify_all();
                return;
            }
            ::poll(&readable, 1, 20);
        }
    }

    const xcb_window_t window_;
    xcb_connection_t* connection_ = nullptr;
    bool watching_ = false;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable goneChanged_;
    std::optional<Clock::time_point> goneAt_;
    std::thread thread_;
};

/// A program started on the desktop with a home of its own, so no seller's
/// data is touched and each start is a first one.
class DesktopProgram {
public:
    DesktopProgram(const VirtualDesktop& desktop, const QString& program, const std::string& label,
                   const QProcessEnvironment& base = {},
                   const std::function<void(const std::filesystem::path& dataHome)>& prepare = {})
        : home_(label)
    {
        if (prepare) prepare(home_.path() / ".local" / "share");
        QProcessEnvironment environment = base.isEmpty() ? desktop.environment() : base;
        const QString home = QString::fromStdString(home_.path().string());
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + "/.local/share");
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + "/.config");
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + "/.cache");
        environment.insert(QStringLiteral("DISPLAY"), desktop.environment().value(QStringLiteral("DISPLAY")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program, {});
        process_.waitForStarted(10'000);
    }
    ~DesktopProgram()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.kill();
        process_.waitForFinished();
    }

    QProcess& process() { return process_; }
    qint64 pid() const { return process_.processId(); }
    /// Where it keeps its data.
    std::filesystem::path dataFolder() const { return home_.path() / ".local" / "share" / "Quendral Mornex"; }
    /// Whether it still runs, its end noticed at once (QProcess learns of it only while it waits).
    bool running() { return process_.state() != QProcess::NotRunning && !process_.waitForFinished(0); }
    /// For a launch that showed no window: whether it still runs or how it
    /// ended, and what it printed.
    std::string howItStands()
    {
        const std::string state = running() ? "still running"
                                            : "ended with status " + std::to_string(process_.exitCode()) +
                                                  (process_.exitStatus() == QProcess::CrashExit ? ", crashed" : "") +
                                                  " (" + process_.errorString().toStdString() + ")";
        return state + ": " + process_.readAll().right(400).toStdString();
    }
    /// Waits for it to end; false when it had not within `timeout`.
    bool ended(std::chrono::milliseconds timeout)
    {
        return process_.state() == QProcess::NotRunning || process_.waitForFinished(static_cast<int>(timeout.count()));
    }

private:
    test_support::ScratchFolder home_;
    QProcess process_;
};

QString applicationPath() { return QStringLiteral(QUENDRAL_APPLICATION_PATH); }

bool desktopToolsInstalled() { return installed("Xvfb") && installed("xdotool") && installed("xwininfo"); }

/// Where a window comes to rest: the same place and size for 40 polls running.
std::optional<ShownWindow> restingWindow(const VirtualDesktop& desktop, const QString& id, bool managed)
{
    std::optional<ShownWindow> last;
    int stillFor = 0;
    const bool rested = pollUntil(
        [&] {
            const std::optional<ShownWindow> now = desktop.window(id);
            const bool same = now && last && now->x == last->x && now->y == last->y && now->width == last->width &&
                              now->height == last->height && now->frameTop == last->frameTop;
            stillFor = same ? stillFor + 1 : 0;
            last = now;
            return stillFor >= 40 && now->mapped && (!managed || now->frameTop > 0);
        },
        30s);
    return rested ? last : std::nullopt;
}

/// The windows an xprop line names ("window id # 0x600012, 0x600018"), in its order.
std::vector<unsigned long> windowsNamed(const QString& xpropLine)
{
    std::vector<unsigned long> ids;
    QRegularExpressionMatchIterator found = QRegularExpression(QStringLiteral("0x[0-9a-fA-F]+")).globalMatch(xpropLine);
    while (found.hasNext()) ids.push_back(found.next().captured(0).toULong(nullptr, 16));
    return ids;
}

/// A window-valued property of the window `id`, or of the root window when `id` is empty.
std::vector<unsigned long> windowProperty(const VirtualDesktop& desktop, const QString& id, const char* property)
{
    const QStringList where = id.isEmpty() ? QStringList{QStringLiteral("-root")}
                                           : QStringList{QStringLiteral("-id"), id};
    return windowsNamed(
        toolOutput(QStringLiteral("xprop"), where + QStringList{QString::fromLatin1(property)}, desktop.environment()));
}

/// The window that has the keyboard, as the window manager tells it; 0 for none.
unsigned long activeWindow(const VirtualDesktop& desktop)
{
    const std::vector<unsigned long> active = windowProperty(desktop, {}, "_NET_ACTIVE_WINDOW");
    return active.empty() ? 0 : active.front();
}

/// The title a window manager shows for the window `id`: its _NET_WM_NAME, else its WM_NAME.
QString windowTitle(const VirtualDesktop& desktop, const QString& id)
{
    for (const char* property : {"_NET_WM_NAME", "WM_NAME"}) {
        const QString line = toolOutput(
            QStringLiteral("xprop"), {QStringLiteral("-id"), id, QString::fromLatin1(property)}, desktop.environment());
        const QRegularExpressionMatch title = QRegularExpression(QStringLiteral("= \"(.*)\"")).match(line);
        if (title.hasMatch()) return title.captured(1);
    }
    return {};
}

/// Runs xdotool with `arguments` as the seller's mouse or keyboard; whether it did.
bool xdotool(const VirtualDesktop& desktop, const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(desktop.environment());
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(20'000) && tool.exitCode() == 0;
}

// --- Where the window opens --------------------------------------------------------------------------------

TEST(DesktopWindowPlacementTest, TheWholeFrameLiesOnTheScreenWithAndWithoutAWindowManager)
{
    if (!desktopToolsInstalled() || !installed("openbox")) GTEST_SKIP() << "scripts/setup installs the X tools";
    struct Case {
        const char* name;
        int screenWidth;
        int screenHeight;
        bool managed;
        /// The content's size where the screen has room for the opening size; none: fitted.
        std::optional<QSize> opening;
    };
    const std::vector<Case> cases{
        {"a laptop's screen, under openbox", 1366, 768, true, std::nullopt},
        {"a laptop's screen, no window manager", 1366, 768, false, std::nullopt},
        {"a desktop's screen, under openbox", 1600, 1000, true, QSize(1200, 820)},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.name);
        const VirtualDesktop desktop(one.screenWidth, one.screenHeight, one.managed);
        ASSERT_TRUE(desktop.ready());
        DesktopProgram application(desktop, applicationPath(), "placement");
        QString id;
        ASSERT_TRUE(pollUntil(
            [&] {
                const QStringList shown = desktop.shownWindowsOf(application.pid());
                if (!shown.isEmpty()) id = shown.front();
                return !id.isEmpty();
            },
            60s))
            << application.process().readAll().toStdString();
        // Where it comes to rest: a window manager's frame is known only once
        // the window is mapped, so the window may be fitted again then.
        const std::optional<ShownWindow> last = restingWindow(desktop, id, one.managed);
        ASSERT_TRUE(last);
        const ShownWindow& at = *last;
        EXPECT_TRUE(at.mapped);
        EXPECT_GE(at.x - at.frameLeft, 0) << "the frame's left edge";
        EXPECT_GE(at.y - at.frameTop, 0) << "the title bar, with its close and drag";
        EXPECT_LE(at.x + at.width + at.frameRight, one.screenWidth) << "the frame's right edge";
        EXPECT_LE(at.y + at.height + at.frameBottom, one.screenHeight) << "the frame's bottom edge";
        EXPECT_GE(at.width, 1200) << "never below its minimum";
        EXPECT_GE(at.height, 700) << "never below its minimum";
        if (one.opening) {
            EXPECT_EQ(QSize(at.width, at.height), *one.opening) << "the opening size, where it fits";
        }
        application.process().terminate();
        EXPECT_TRUE(application.ended(30s));
    }
}

// --- The About window --------------------------------------------------------------------------------------

/// Picks an entry of the main window's application menu with the keyboard,
/// as a seller may: a click on the menu's title, Down `downs` times, Return.
void pickApplicationMenuEntry(const VirtualDesktop& desktop, const QString& mainWindow, int downs)
{
    toolOutput(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QStringLiteral("--window"), mainWindow, QStringLiteral("40"),
                QStringLiteral("11"), QStringLiteral("click"), QStringLiteral("1")},
               desktop.environment());
    std::this_thread::sleep_for(400ms);
    QStringList keys{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("120")};
    for (int down = 0; down < downs; ++down) keys << QStringLiteral("Down");
    keys << QStringLiteral("Return");
    toolOutput(QStringLiteral("xdotool"), keys, desktop.environment());
}

// The About window is as tall as its content under a window manager as
// without one: as it opens, and once "Check for Updates…" has added its
// status line (the check fails at once here: its proxy is a closed port on
// this machine, so nothing leaves it).
TEST(DesktopAboutWindowTest, TheAboutWindowFollowsItsContentWithAndWithoutAWindowManager)
{
    if (!desktopToolsInstalled() || !installed("openbox")) GTEST_SKIP() << "scripts/setup installs the X tools";
    struct Heights {
        int width = 0;
        int atOpen = 0;
        int withStatus = 0;
    };
    std::map<bool, Heights> seen;
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "under openbox" : "no window manager");
        const VirtualDesktop desktop(1366, 768, managed);
        ASSERT_TRUE(desktop.ready());
        QProcessEnvironment offline = desktop.environment();
        for (const char* name : {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY"})
            offline.insert(QString::fromLatin1(name), QStringLiteral("http://127.0.0.1:9"));
        offline.remove(QStringLiteral("no_proxy"));
        offline.remove(QStringLiteral("NO_PROXY"));
        DesktopProgram application(desktop, applicationPath(), "about", offline);
        QString mainWindow;
        ASSERT_TRUE(pollUntil(
            [&] {
                const QStringList shown = desktop.shownWindowsOf(application.pid());
                if (!shown.isEmpty()) mainWindow = shown.front();
                return !mainWindow.isEmpty();
            },
            60s))
            << application.howItStands();
        ASSERT_TRUE(restingWindow(desktop, mainWindow, managed));
        const auto aboutWindow = [&] {
            for (const QString& id : desktop.shownWindowsOf(application.pid()))
                if (id != mainWindow) return id;
            return QString();
        };

        pickApplicationMenuEntry(desktop, mainWindow, 1); // "About Quendral Mornex"
        QString about;
        ASSERT_TRUE(pollUntil([&] { return !(about = aboutWindow()).isEmpty(); }, 20s)) << "the About window shows";
        const std::optional<ShownWindow> opened = restingWindow(desktop, about, managed);
        ASSERT_TRUE(opened);

        pickApplicationMenuEntry(desktop, mainWindow, 2); // "Check for Updates…"
        std::optional<ShownWindow> checked;
        pollUntil(
            [&] {
                checked = desktop.window(about);
                return checked && checked->height != opened->height;
            },
            20s);
        checked = restingWindow(desktop, about, managed);
        ASSERT_TRUE(checked);
        EXPECT_GT(checked->height, opened->height) << "the status line adds to the window";
        EXPECT_EQ(checked->width, opened->width);
        EXPECT_GE(checked->y - checked->frameTop, 0) << "its title bar stays on the screen";
        EXPECT_LE(checked->y + checked->height + checked->frameBottom, 768);
        seen[managed] = {.width = opened->width, .atOpen = opened->height, .withStatus = checked->height};
        application.process().terminate();
        EXPECT_TRUE(application.ended(30s));
    }
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[true].width, seen[false].width);
    EXPECT_EQ(seen[true].atOpen, seen[false].atOpen) << "as tall as its content as it opens";
    EXPECT_EQ(seen[true].withStatus, seen[false].withStatus) << "and with the status line";
}

// --- What a launch loads --------------------------------------------------------------------------------

/// The files mapped into the process `pid`, one a line.
std::string mappedFiles(qint64 pid)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::ostringstream text;
    text << maps.rdbuf();
    return text.str();
}

TEST(DesktopLaunchModulesTest, ALaunchLoadsNeitherTheFileDialogsNorTheImageLibraryUntilTheyAreAskedFor)
{
    if (!desktopToolsInstalled()) GTEST_SKIP() << "scripts/setup installs the X tools";
    const VirtualDesktop desktop(1600, 1000, false);
    ASSERT_TRUE(desktop.ready());
    DesktopProgram application(desktop, applicationPath(), "modules");
    ASSERT_TRUE(pollUntil([&] { return !desktop.shownWindowsOf(application.pid()).isEmpty(); }, 60s))
        << application.howItStands();
    // The launch's later steps (the other screens' types, the workers' reads) in.
    std::this_thread::sleep_for(3s);
    ASSERT_TRUE(application.running());
    const std::string mapped = mappedFiles(application.pid());
    ASSERT_NE(mapped.find("libQt6Quick.so"), std::string::npos) << "the process's maps were read";
    // The photo importers' and the save panel's dialogs are made when the
    // seller first asks for one: until then Qt Quick Dialogs, its helper
    // libraries and its plugin stay unloaded.
    for (const char* library : {"libQt6QuickDialogs2", "qtquickdialogs"})
        EXPECT_EQ(mapped.find(library), std::string::npos) << library << " loaded at launch";
    // Nor is the image library, with the two dozen libraries only it brings,
    // opened before a photo is read: an empty folder reads none.
    for (const char* library : {"libvips.so", "librsvg-2.so", "libOpenEXR", "libhdf5"})
        EXPECT_EQ(mapped.find(library), std::string::npos) << library << " loaded at launch";
    application.process().terminate();
    EXPECT_TRUE(application.ended(30s));
}

TEST(DesktopLaunchModulesTest, AFolderHoldingAPhotoHasTheImageLibraryOpenedAtLaunchBeforeAnyScreenShowsIt)
{
    if (!desktopToolsInstalled()) GTEST_SKIP() << "scripts/setup installs the X tools";
    const VirtualDesktop desktop(1600, 1000, false);
    ASSERT_TRUE(desktop.ready());
    // Its screens size some photos on the UI thread as they first show: the
    // library is opened on a worker at launch rather than in a first show.
    DesktopProgram application(
        desktop, applicationPath(), "modules-photo", {}, [](const std::filesystem::path& dataHome) {
            const std::filesystem::path images = dataHome / "Quendral Mornex" / "drafts" / "images";
            std::filesystem::create_directories(images);
            std::ofstream(images / "photo.jpg", std::ios::binary) << "\xFF\xD8\xFF";
        });
    ASSERT_TRUE(pollUntil([&] { return !desktop.shownWindowsOf(application.pid()).isEmpty(); }, 60s))
        << application.howItStands();
    EXPECT_TRUE(pollUntil([&] { return mappedFiles(application.pid()).find("libvips.so") != std::string::npos; }, 10s))
        << "the image library was not opened at launch";
    application.process().terminate();
    EXPECT_TRUE(application.ended(30s));
}

// --- A close under load ---------------------------------------------------------------------------------

/// Half the processors this process may run on kept busy while it lives
/// (at least one), so that the programs under test start and draw on a
/// loaded machine however quiet it is. On two processors a second spinner
/// would leave the program, the X server, the window manager and the
/// keyring a third of one processor between them: that reads the machine,
/// not the program. On a larger machine the test and the programs it starts
/// from now on are held to four of its processors, two of them kept busy:
/// as loaded as on four, without a spinner for every other processor, whose
/// processor time would grow with the machine and tell nothing more.
class ProcessorLoad {
public:
    ProcessorLoad()
    {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        int count = 4;
        if (::sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
            count = CPU_COUNT(&allowed);
            cpu_set_t few;
            CPU_ZERO(&few);
            for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < mostProcessors; ++cpu) {
                if (!CPU_ISSET(cpu, &allowed)) continue;
                CPU_SET(cpu, &few);
                ++taken;
            }
            if (count > mostProcessors && ::sched_setaffinity(0, sizeof few, &few) == 0) {
                before_ = allowed;
                narrowed_ = true;
                count = mostProcessors;
            }
        }
        for (int i = 0; i < std::max(1, count / 2); ++i)
            threads_.emplace_back([this] {
                volatile unsigned long spins = 0;
                while (!stop_.load(std::memory_order_relaxed)) spins = spins + 1;
            });
    }
    ~ProcessorLoad()
    {
        stop_ = true;
        for (std::thread& thread : threads_) thread.join();
        if (narrowed_) ::sched_setaffinity(0, sizeof before_, &before_);
    }

private:
    static constexpr int mostProcessors = 4;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
    cpu_set_t before_{};
    bool narrowed_ = false;
};

struct CloseCounts {
    int launches = 0;
    /// How long each close took to be acted on (its window gone, or the program ended), in milliseconds.
    std::vector<long long> actedOnMs;
    /// Launches that ended cleanly (status 0) after their close.
    int endedCleanly = 0;
    std::vector<std::string> missed;

    int actedOnWithin(long long milliseconds) const
    {
        return static_cast<int>(std::ranges::count_if(actedOnMs, [&](long long ms) { return ms <= milliseconds; }));
    }
    std::string listed() const
    {
        std::string text;
        for (const long long ms : actedOnMs) text += (text.empty() ? "" : " ") + std::to_string(ms);
        return text;
    }
};

/// The rounds the environment variable `name` asks for, `fallback` unless it names a positive count.
int roundsAsked(const char* name, int fallback)
{
    const char* asked = std::getenv(name);
    return asked && std::atoi(asked) > 0 ? std::atoi(asked) : fallback;
}

/// Launches `program` `launches` times on `desktop`, each closed once as soon
/// as its window shows, as a window manager closes it.
CloseCounts closeEachLaunchOnce(const VirtualDesktop& desktop, const QString& program, int launches)
{
    CloseCounts counts;
    for (int launch = 1; launch <= launches; ++launch) {
        ++counts.launches;
        const std::string name = "launch " + std::to_string(launch);
        DesktopProgram running(desktop, program, "close-" + std::to_string(launch));
        QString id;
        if (!pollUntil(
                [&] {
                    const QStringList shown = desktop.shownWindowsOf(running.pid());
                    if (!shown.isEmpty()) id = shown.front();
                    return !id.isEmpty() || !running.running();
                },
                90s) ||
            id.isEmpty()) {
            // What it said before it ended, if it did, tells why.
            const bool endedEarly = !running.running();
            counts.missed.push_back(name + " showed no window" +
                                    (endedEarly
                                         ? ", ended with status " + std::to_string(running.process().exitCode()) +
                                               " (" + running.process().errorString().toStdString() + ")"
                                         : std::string()) +
                                    ": " + running.process().readAll().right(400).toStdString());
            continue;
        }
        if (!desktop.sendClose(id)) {
            counts.missed.push_back(name + ": the close could not be sent");
            continue;
        }
        const auto sent = Clock::now();
        const bool actedOn = pollUntil(
            [&] {
                if (!running.running()) return true;
                const std::optional<ShownWindow> shown = desktop.window(id);
                return !shown || !shown->mapped;
            },
            10s);
        if (actedOn) {
            counts.actedOnMs.push_back(
                std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
        } else {
            counts.missed.push_back(name + ": still shown 10 s after its close");
        }
        if (running.ended(30s) && running.process().exitStatus() == QProcess::NormalExit &&
            running.process().exitCode() == 0) {
            ++counts.endedCleanly;
        } else if (actedOn) {
            counts.missed.push_back(name +
                                    " did not end cleanly: " + running.process().readAll().right(400).toStdString());
        }
    }
    return counts;
}

// Side by side, in turns, under the same load and the same close: each of
// the application's closes acted on and each launch ended cleanly; the plain
// window beside it is the reference (it too has missed closes here).
// How soon each was acted on is printed for both (the time includes this
// test's looking from outside, a few tool runs of tens of milliseconds each
// on a loaded machine).
TEST(DesktopCloseUnderLoadTest, EveryCloseIsActedOnBesideAPlainQtQuickWindow)
{
    if (!desktopToolsInstalled()) GTEST_SKIP() << "scripts/setup installs the X tools";
    const VirtualDesktop desktop(1600, 1000, false);
    ASSERT_TRUE(desktop.ready());
    const ProcessorLoad load;
    CloseCounts application;
    CloseCounts plain;
    // Three rounds in the suite; QUENDRAL_DESKTOP_CLOSE_ROUNDS asks for more, to count a rare miss.
    const int rounds = roundsAsked("QUENDRAL_DESKTOP_CLOSE_ROUNDS", 3);
    for (int round = 0; round < rounds; ++round) {
        const CloseCounts a = closeEachLaunchOnce(desktop, applicationPath(), 1);
        const CloseCounts p = closeEachLaunchOnce(desktop, QStringLiteral(QUENDRAL_PLAIN_WINDOW_PATH), 1);
        for (auto [into, from] : {std::pair{&application, &a}, std::pair{&plain, &p}}) {
            into->launches += from->launches;
            into->actedOnMs.insert(into->actedOnMs.end(), from->actedOnMs.begin(), from->actedOnMs.end());
            into->endedCleanly += from->endedCleanly;
            into->missed.insert(into->missed.end(), from->missed.begin(), from->missed.end());
        }
    }
    for (const auto& [name, counts] : {std::pair{"the application", &application}, std::pair{"a plain window", &plain}})
        std::printf("%s: %zu of %d closes acted on (%d within 1 s, %d ended cleanly), in ms: %s\n", name,
                    counts->actedOnMs.size(), counts->launches, counts->actedOnWithin(1000), counts->endedCleanly,
                    counts->listed().c_str());
    EXPECT_EQ(static_cast<int>(application.actedOnMs.size()), application.launches);
    EXPECT_EQ(application.endedCleanly, application.launches);
    for (const std::string& missed : application.missed) ADD_FAILURE() << missed;
    // The plain window's misses are Qt's own: told, not failed on.
    for (const std::string& missed : plain.missed) std::printf("a plain window, %s\n", missed.c_str());
}

// --- While the keyring asks to be unlocked ---------------------------------------------------------------------

/// A session bus of its own with gnome-keyring's Secret Service, whose login
/// keyring holds the application's item and is locked: the application's
/// first read makes the keyring ask for its password in a prompt of its own
/// (gcr-prompter, a window on the desktop), and waits on the seller's answer.
const char* lockedKeyringSession = R"sh(
set -eu
# The keyring of the test session this test runs in is another's: never found, never replaced.
unset GNOME_KEYRING_CONTROL SSH_AUTH_SOCK
# The daemon's sockets need a short path (a socket's path is cut at 108 bytes).
export XDG_DATA_HOME="$KEYRING_HOME/data" XDG_RUNTIME_DIR="$(mktemp -d /tmp/keyring-run.XXXXXX)"
mkdir -p "$XDG_DATA_HOME"
served() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'
}
printf 'the-password' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
for _ in $(seq 100); do served && break; sleep 0.1; done
daemon=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets | awk '/uint32/ { print $2 }')
trap 'kill "$daemon"; rm -rf "$XDG_RUNTIME_DIR"' EXIT
printf '%s' "$KEYRING_RECORD" | secret-tool store --label='Quendral Mornex' service com.zelmoth.quendralmornex.secure \
    account quendralmornex.secure-state.v1
# Locked as a session locks it when the seller steps away; unlocking it again asks for its password.
dbus-send --session --print-reply --dest=org.freedesktop.secrets /org/freedesktop/secrets \
    org.freedesktop.Secret.Service.Lock array:objpath:/org/freedesktop/secrets/collection/login >/dev/null
echo "SESSION $DBUS_SESSION_BUS_ADDRESS"
# Held until the test ends it.
read -r _ || true
)sh";

bool keyringToolsInstalled()
{
    return desktopToolsInstalled() && installed("dbus-run-session") && installed("gnome-keyring-daemon") &&
           installed("secret-tool");
}

/// The locked keyring's session, holding `record` as the application's item,
/// ended with its daemon however the test ends.
class LockedKeyring {
public:
    LockedKeyring(const VirtualDesktop& desktop, const QString& record) : desktop_(desktop), home_("keyring")
    {
        QProcessEnvironment environment = desktop.environment();
        environment.insert(QStringLiteral("KEYRING_HOME"), QString::fromStdString(home_.path().string()));
        environment.insert(QStringLiteral("KEYRING_RECORD"), record);
        session_.setProcessEnvironment(environment);
        session_.start(QStringLiteral("dbus-run-session"),
                       {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                        QString::fromLatin1(lockedKeyringSession)});
        pollUntil(
            [&] {
                session_.waitForReadyRead(100);
                while (session_.canReadLine()) {
                    const QString line = QString::fromLocal8Bit(session_.readLine()).trimmed();
                    if (line.startsWith(QStringLiteral("SESSION "))) address_ = line.mid(8);
                }
                return !address_.isEmpty() || session_.state() == QProcess::NotRunning;
            },
            60s);
    }
    ~LockedKeyring()
    {
        session_.write("\n");
        session_.closeWriteChannel();
        if (!session_.waitForFinished(10'000)) {
            session_.terminate();
            if (!session_.waitForFinished(5000)) session_.kill();
            session_.waitForFinished();
        }
        // Its prompt goes with its bus.
        pollUntil([&] { return prompt().isEmpty(); }, 10s);
    }
    LockedKeyring(const LockedKeyring&) = delete;
    LockedKeyring& operator=(const LockedKeyring&) = delete;

    bool ready() const { return !address_.isEmpty(); }
    std::string failure() { return session_.readAllStandardError().toStdString(); }

    /// The desktop's environment on this session's bus.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = desktop_.environment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        environment.remove(QStringLiteral("GNOME_KEYRING_CONTROL"));
        return environment;
    }

    /// The keyring's prompt as a window id; empty while none shows.
    QString prompt() const
    {
        return toolOutput(QStringLiteral("xdotool"),
                          {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                           QStringLiteral("gcr-prompter")},
                          desktop_.environment())
            .split('\n', Qt::SkipEmptyParts)
            .value(0);
    }
    /// Types into the prompt as the seller does: the password and Return, or
    /// Escape to dismiss it; true once the prompt took the answer and went,
    /// false when none showed within a few seconds.
    bool answerPrompt(bool unlock) const
    {
        // A prompt the search saw a moment ago may be missing from the next
        // (a busy machine's search, the prompter's window made anew), so it
        // is looked for a while before it counts as gone.
        QString shown;
        for (const auto until = Clock::now() + 5s; (shown = prompt()).isEmpty();) {
            if (Clock::now() > until) return false;
            std::this_thread::sleep_for(100ms);
        }
        const auto run = [&](const QStringList& arguments) { return xdotool(desktop_, arguments); };
        const QStringList focus{QStringLiteral("windowactivate"), QStringLiteral("--sync"), shown};
        // A prompt just shown may not take keys yet, and on a busy machine no
        // wait is long enough to be sure: what it took shows as its going, so
        // an answer it missed is typed again (the password over what it holds).
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (attempt == 0) std::this_thread::sleep_for(700ms);
            // One run each: `type` takes every word after it as text to type.
            if (!unlock) {
                run(focus + QStringList{QStringLiteral("key"), QStringLiteral("Escape")});
            } else if (run(focus + QStringList{QStringLiteral("key"), QStringLiteral("ctrl+a")})) {
                run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                     QStringLiteral("the-password")});
                run({QStringLiteral("key"), QStringLiteral("Return")});
            }
            const auto until = Clock::now() + 10s;
            while (Clock::now() < until) {
                if (prompt() != shown) return true;
                std::this_thread::sleep_for(200ms);
            }
        }
        return false;
    }

    /// The item's secret as stored, the keyring unlocked for it first where it is locked.
    QString storedRecord() const
    {
        QProcess lookup;
        lookup.setProcessEnvironment(environment());
        lookup.start(QStringLiteral("secret-tool"),
                     {QStringLiteral("lookup"), QStringLiteral("service"),
                      QStringLiteral("com.zelmoth.quendralmornex.secure"), QStringLiteral("account"),
                      QStringLiteral("quendralmornex.secure-state.v1")});
        for (int attempt = 0; attempt < 3 && lookup.state() != QProcess::NotRunning; ++attempt) {
            if (pollUntil([&] { return lookup.waitForFinished(100) || !prompt().isEmpty(); }, 20s)) answerPrompt(true);
            lookup.waitForFinished(5000);
        }
        return QString::fromUtf8(lookup.readAllStandardOutput());
    }

private:
    const VirtualDesktop& desktop_;
    test_support::ScratchFolder home_;
    QProcess session_;
    QString address_;
};

/// Waits for the keyring's prompt, the application still running; false
/// (with why) when it ended first or no prompt came.
testing::AssertionResult promptShows(const LockedKeyring& keyring, DesktopProgram& application)
{
    if (!pollUntil([&] { return !keyring.prompt().isEmpty() || !application.running(); }, 60s))
        return testing::AssertionFailure() << "no prompt within 60 s";
    if (!application.running())
        return testing::AssertionFailure()
               << "it ended before the prompt: " << application.process().readAll().toStdString();
    return testing::AssertionSuccess();
}

/// The threads of the process `pid` that the kernel has not ended yet, by name; none once it is gone.
std::vector<std::string> threadsLeft(qint64 pid)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        if (!name.empty()) names.push_back(name);
    }
    return names;
}

/// Whether the program has ended its own run: its main thread has ended
/// (a zombie its other threads still hold, or gone).
bool mainThreadEnded(qint64 pid)
{
    std::string stat;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/stat"), stat);
    const std::size_t afterName = stat.rfind(')');
    return afterName == std::string::npos || afterName + 2 >= stat.size() || stat[afterName + 2] == 'Z' ||
           stat[afterName + 2] == 'X';
}

/// How a program ended after it was asked to.
struct Ending {
    /// Until its main thread had ended (or it had wholly): the end it made.
    std::chrono::milliseconds took{};
    /// Until the kernel had ended its last thread too and it was reaped.
    std::chrono::milliseconds reapedAfter{};
    /// The threads the kernel had still to end once the main thread had.
    std::vector<std::string> lingering;
};

/// How the application ended after `asked`; none when it had not within 10 s.
/// The program's end is its main thread's: a thread the graphics driver runs
/// at the lowest priority, writing its shader cache after a first show, is
/// ended by the kernel once it is scheduled, which a machine whose every core
/// is busy may put off for seconds (a plain Qt Quick window's too).
std::optional<Ending> endsAfter(DesktopProgram& application, Clock::time_point asked)
{
    const auto since = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked); };
    Ending ending;
    const auto deadline = Clock::now() + 10s;
    while (application.running() && !mainThreadEnded(application.pid())) {
        if (Clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
    ending.took = since();
    if (application.running()) ending.lingering = threadsLeft(application.pid());
    if (!application.ended(30s)) return std::nullopt;
    ending.reapedAfter = since();
    return ending;
}

/// The figures of an ending, for the log.
std::string told(const Ending& ending)
{
    std::string text = std::to_string(ending.took.count()) + " ms (reaped after " +
                       std::to_string(ending.reapedAfter.count()) + " ms";
    for (std::size_t index = 0; index < ending.lingering.size(); ++index)
        text += (index == 0 ? "; left to the kernel: " : ", ") + ending.lingering[index];
    return text + ")";
}

/// The application's one shown window while the keyring's prompt waits; empty when none maps within 20 s.
QString windowShownDuringThePrompt(const VirtualDesktop& desktop, const LockedKeyring& keyring,
                                   DesktopProgram& application)
{
    QString id;
    pollUntil(
        [&] {
            const QStringList shown = desktop.shownWindowsOf(application.pid());
            if (shown.size() == 1 && desktop.window(shown.front()).value_or(ShownWindow{}).mapped) id = shown.front();
            return !id.isEmpty() || !application.running();
        },
        20s);
    // Still up (looked at until it shows: one look of a loaded machine's tool can miss it).
    if (!pollUntil([&] { return !keyring.prompt().isEmpty(); }, 5s)) return {};
    return id;
}

TEST(DesktopQuitDuringKeyringPromptTest, ASigtermEndsTheApplicationAtOnceWhileTheKeyringsPromptWaits)
{
    if (!keyringToolsInstalled()) GTEST_SKIP() << "scripts/setup installs the X tools and the keyring";
    const VirtualDesktop desktop(1600, 1000, true);
    ASSERT_TRUE(desktop.ready());
    LockedKeyring keyring(desktop, QStringLiteral("stored"));
    ASSERT_TRUE(keyring.ready()) << keyring.failure();

    const ProcessorLoad load;
    DesktopProgram application(desktop, applicationPath(), "logout", keyring.environment());
    // The keyring's prompt shows, the application waiting on it.
    ASSERT_TRUE(promptShows(keyring, application));
    const QString window = windowShownDuringThePrompt(desktop, keyring, application);
    ASSERT_FALSE(window.isEmpty()) << "no main window mapped while the keyring's prompt waits: "
                                   << application.process().readAll().toStdString();
    WindowGoneWatch gone(desktop, window);
    ASSERT_TRUE(gone.watching()) << "the window went before the SIGTERM";

    const auto asked = Clock::now();
    ::kill(static_cast<pid_t>(application.pid()), SIGTERM);
    const std::optional<Ending> ended = endsAfter(application, asked);
    ASSERT_TRUE(ended) << "still waiting on the keyring's prompt 10 s after SIGTERM";
    const std::optional<std::chrono::milliseconds> windowGone = gone.goneAfter(asked, 10s);
    ASSERT_TRUE(windowGone) << "the window was still on the screen 10 s after SIGTERM";
    std::printf("the application's window gone %lld ms and the application ended %s after SIGTERM, the keyring's "
                "prompt still up\n",
                static_cast<long long>(windowGone->count()), told(*ended).c_str());
    EXPECT_LT(ended->took, endsWithin);
    EXPECT_LT(*windowGone, endsWithin) << "the window stayed on the screen after the program's own end";
    EXPECT_EQ(application.process().exitStatus(), QProcess::NormalExit) << "it quit, not the signal";
    EXPECT_EQ(application.process().exitCode(), 0) << application.process().readAll().toStdString();
}

/// The application's item: one value, kept as it is by every launch below.
const QString keptRecord = QStringLiteral(R"({"valuesByKey": {"kept.marker": "c3RvcmVk"}})");

/// The window's pixels as the X server holds them (what shows of it on the screen); none when they cannot be read.
std::optional<QImage> windowPixels(const VirtualDesktop& desktop, const QString& id)
{
    const QByteArray display = desktop.environment().value(QStringLiteral("DISPLAY")).toLatin1();
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection)) return std::nullopt;
    const xcb_window_t window = id.toUInt(nullptr, 0);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window),
                                                                nullptr);
    if (!geometry) return std::nullopt;
    const int width = geometry->width;
    const int height = geometry->height;
    const int depth = geometry->depth;
    std::free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(connection,
                                                       xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0,
                                                                     0, static_cast<uint16_t>(width),
                                                                     static_cast<uint16_t>(height), ~0U),
                                                       nullptr);
    if (!image) return std::nullopt;
    const auto release = qScopeGuard([&] { std::free(image); });
    // A 24-bit window is sent 32 bits a pixel, blue first, each line whole.
    if (depth < 24 || xcb_get_image_data_length(image) < width * height * 4) return std::nullopt;
    return QImage(xcb_get_image_data(image), width, height, width * 4, QImage::Format_RGB32).copy();
}

/// What the keyring wait shows of the house look in a window's pixels: the
/// top leading glow's green over the backdrop's corner, how many pixels
/// about the middle are the product's mark's greens, and the darkest grey
/// there, the line's ink.
struct WaitLook {
    QColor corner;
    int markPixels = 0;
    QColor ink = Qt::white;
    bool glowAtTheCorner() const { return corner.green() > corner.red() + 4 && corner.green() > corner.blue() + 4; }
    bool inTheHouseInk() const
    {
        const QColor house = AppPalette::ink();
        return std::abs(ink.red() - house.red()) <= 8 && std::abs(ink.green() - house.green()) <= 8 &&
               std::abs(ink.blue() - house.blue()) <= 8;
    }
};

WaitLook waitLook(const QImage& pixels)
{
    WaitLook look{.corner = pixels.pixelColor(6, 6)};
    const QRect middle(pixels.width() / 2 - 120, pixels.height() / 2 - 120, 240, 240);
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            const QColor pixel = pixels.pixelColor(x, y);
            if (pixel.green() > pixel.red() + 30 && pixel.green() > pixel.blue() + 10 && pixel.green() < 170)
                ++look.markPixels;
            const bool grey = std::abs(pixel.green() - pixel.red()) <= 10 &&
                              std::abs(pixel.green() - pixel.blue()) <= 10;
            if (grey && pixel.lightness() < look.ink.lightness()) look.ink = pixel;
        }
    }
    return look;
}

// While the keyring's prompt waits on the seller, the main window is up, in
// the house look, and answers: a close and a SIGTERM each end the program
// within a second, with nothing written; once the prompt is answered, the
// launch goes on to the store's start-up in the same window. Each launch has
// a keyring session of its own.
TEST(DesktopKeyringPromptTest, TheMainWindowIsUpAndAnswersWhileTheKeyringsPromptWaits)
{
    if (!keyringToolsInstalled()) GTEST_SKIP() << "scripts/setup installs the X tools and the keyring";
    const VirtualDesktop desktop(1600, 1000, true);
    ASSERT_TRUE(desktop.ready());
    const ProcessorLoad load;
    // One round in the suite; QUENDRAL_DESKTOP_KEYRING_ROUNDS asks for more.
    const int rounds = roundsAsked("QUENDRAL_DESKTOP_KEYRING_ROUNDS", 1);
    int launches = 0;
    int actedOn = 0;
    for (int round = 0; round < rounds; ++round) {
        for (const bool byClose : {true, false}) {
            SCOPED_TRACE(byClose ? "closed" : "SIGTERM");
            LockedKeyring keyring(desktop, keptRecord);
            ASSERT_TRUE(keyring.ready()) << keyring.failure();
            DesktopProgram application(desktop, applicationPath(), "keyring-wait", keyring.environment());
            ++launches;
            ASSERT_TRUE(promptShows(keyring, application));
            const QString window = windowShownDuringThePrompt(desktop, keyring, application);
            ASSERT_FALSE(window.isEmpty()) << "no main window mapped while the keyring's prompt waits: "
                                           << application.process().readAll().toStdString();
            EXPECT_TRUE(toolOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QStringLiteral("WM_NAME")},
                                   desktop.environment())
                            .contains(QStringLiteral("\"Quendral Mornex\"")));
            WindowGoneWatch gone(desktop, window);
            ASSERT_TRUE(gone.watching()) << "the window went before its close";
            const auto sent = Clock::now();
            if (byClose) {
                ASSERT_TRUE(desktop.sendClose(window));
            } else {
                ::kill(static_cast<pid_t>(application.pid()), SIGTERM);
            }
            const std::optional<Ending> ended = endsAfter(application, sent);
            ASSERT_TRUE(ended) << "still up 10 s later";
            const std::optional<std::chrono::milliseconds> windowGone = gone.goneAfter(sent, 10s);
            ASSERT_TRUE(windowGone) << "the window was still on the screen 10 s later";
            std::printf("%s during the keyring's prompt: the window gone after %lld ms, ended after %s\n",
                        byClose ? "a close" : "SIGTERM", static_cast<long long>(windowGone->count()),
                        told(*ended).c_str());
            if (ended->took < endsWithin && *windowGone < endsWithin) ++actedOn;
            EXPECT_LT(ended->took, endsWithin);
            EXPECT_LT(*windowGone, endsWithin) << "the window stayed on the screen after the program's own end";
            EXPECT_EQ(application.process().exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(application.process().exitCode(), 0) << application.process().readAll().toStdString();
            EXPECT_FALSE(std::filesystem::exists(application.dataFolder())) << "the data folder was written";
        }
    }
    std::printf("%d of %d launches ended, their window gone, within %lld ms of their close or SIGTERM\n", actedOn,
                launches, static_cast<long long>(std::chrono::milliseconds(endsWithin).count()));

    // Answered: the store starts from what the keyring held, in the window that waited.
    LockedKeyring keyring(desktop, keptRecord);
    ASSERT_TRUE(keyring.ready()) << keyring.failure();
    DesktopProgram application(desktop, applicationPath(), "keyring-answered", keyring.environment());
    ASSERT_TRUE(promptShows(keyring, application));
    const QString window = windowShownDuringThePrompt(desktop, keyring, application);
    ASSERT_FALSE(window.isEmpty()) << "no main window mapped while the keyring's prompt waits: "
                                   << application.process().readAll().toStdString();
    // The wait as the seller sees it, the prompt moved to the screen's corner so the window shows whole about its
    // middle.
    // A search on a busy machine may miss the prompt a moment, or find the window the prompter is making anew.
    QString prompt;
    std::optional<ShownWindow> promptAt;
    ASSERT_TRUE(pollUntil(
        [&] {
            prompt = keyring.prompt();
            promptAt = prompt.isEmpty() ? std::nullopt : desktop.window(prompt);
            return promptAt.has_value();
        },
        10s))
        << "the keyring's prompt shows where the desktop can tell its place";
    ASSERT_TRUE(xdotool(desktop, {QStringLiteral("windowmove"), prompt, QString::number(1600 - promptAt->width - 30),
                                  QString::number(1000 - promptAt->height - 50)}));
    WaitLook look;
    EXPECT_TRUE(pollUntil(
        [&] {
            const std::optional<QImage> pixels = windowPixels(desktop, window);
            if (pixels) look = waitLook(*pixels);
            return look.glowAtTheCorner() && look.markPixels > 3000 && look.inTheHouseInk();
        },
        10s))
        << "the wait's window: its corner " << look.corner.name().toStdString() << " (the backdrop's glow is green), "
        << look.markPixels << " pixels of the mark's greens about its middle, its line's ink "
        << look.ink.name().toStdString() << " (the house's " << AppPalette::ink().name().toStdString() << ")";
    std::printf("the keyring wait: its corner %s, %d pixels of the mark's greens about its middle, its ink %s\n",
                look.corner.name().toLatin1().constData(), look.markPixels, look.ink.name().toLatin1().constData());
    ASSERT_TRUE(keyring.answerPrompt(true));
    // The start-up writes the profile once it has laid the keyring's secrets over it.
    EXPECT_TRUE(pollUntil([&] { return std::filesystem::exists(application.dataFolder() / "profile.json"); }, 30s))
        << application.process().readAll().toStdString();
    EXPECT_EQ(desktop.shownWindowsOf(application.pid()), QStringList{window}) << "the window that waited is the one";
    ASSERT_TRUE(desktop.sendClose(window));
    // A bound reached only when the close is lost: beside two busy processes a core the kernel's teardown of
    // the process alone took up to 9 s.
    ASSERT_TRUE(application.ended(30s)) << application.process().readAll().toStdString();
    EXPECT_EQ(application.process().exitCode(), 0) << application.process().readAll().toStdString();
    EXPECT_EQ(keyring.storedRecord(), keptRecord);
}

// A second copy started on the same data folder brings the first's window
// forward, both while that window waits for the keyring and once the
// application is in it, and ends, telling the seller in a window of its own.
// Each time once with the first copy free to take in its window's going down
// before the ask comes, and once held still from before its window goes down
// until the copy has asked, as a busy machine may hold it: the window's going
// down and the ask then reach it together.
TEST(DesktopKeyringPromptTest, ASecondCopyBringsTheFirstsWindowForwardWhileItWaitsAndOnceItRuns)
{
    if (!keyringToolsInstalled()) GTEST_SKIP() << "scripts/setup installs the X tools and the keyring";
    const VirtualDesktop desktop(1600, 1000, true);
    ASSERT_TRUE(desktop.ready());
    LockedKeyring keyring(desktop, keptRecord);
    ASSERT_TRUE(keyring.ready()) << keyring.failure();
    DesktopProgram first(desktop, applicationPath(), "second-copy", keyring.environment());
    ASSERT_TRUE(promptShows(keyring, first));
    const QString window = windowShownDuringThePrompt(desktop, keyring, first);
    ASSERT_FALSE(window.isEmpty()) << "no main window mapped while the keyring's prompt waits: "
                                   << first.process().readAll().toStdString();
    const auto mapped = [&] { return desktop.window(window).value_or(ShownWindow{}).mapped; };
    const auto pid = static_cast<pid_t>(first.pid());
    for (const bool answered : {false, true}) {
        SCOPED_TRACE(answered ? "the application in the window" : "the window waiting for the keyring");
        if (answered) {
            ASSERT_TRUE(keyring.answerPrompt(true));
            ASSERT_TRUE(pollUntil([&] { return std::filesystem::exists(first.dataFolder() / "profile.json"); }, 30s));
        }
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "the first copy held still until the copy has asked" : "the first copy free");
            if (held) ::kill(pid, SIGSTOP);
            const auto release = qScopeGuard([&] {
                if (held) ::kill(pid, SIGCONT);
            });
            toolOutput(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), window}, desktop.environment());
            ASSERT_TRUE(pollUntil([&] { return !mapped(); }, 10s)) << "the window did not go down";
            QProcess second;
            second.setProcessEnvironment(first.process().processEnvironment());
            second.start(applicationPath(), {});
            // The second copy asks the first to come forward before it shows its
            // own window: once that window is up, the ask has gone, however slowly
            // a loaded machine started the copy (or the held first copy let its
            // ask wait out its time). Both waits are far time-outs.
            QString told;
            ASSERT_TRUE(pollUntil(
                [&] {
                    told = desktop.shownWindowsOf(second.processId()).value(0);
                    return !told.isEmpty() || second.waitForFinished(0);
                },
                60s));
            ASSERT_FALSE(told.isEmpty()) << second.readAll().toStdString();
            if (held) ::kill(pid, SIGCONT);
            EXPECT_TRUE(pollUntil(mapped, 60s)) << "the first copy's window stayed down";
            ASSERT_TRUE(desktop.sendClose(told));
            // A bound reached only when the close is lost: the kernel's teardown alone took 9 s at that load.
            ASSERT_TRUE(second.waitForFinished(30'000));
            EXPECT_EQ(second.exitCode(), 1) << "the second copy went on";
            EXPECT_TRUE(first.running());
        }
    }
}

// A prompt to unlock that the seller dismisses answers libsecret's lookup as
// if there were no item. The launch takes it as the failure it is: its
// start-up stops there, asks nothing more of the keyring, and nothing is
// written over the item, not even when a profile of an older version holds
// a key to move into it and the seller would unlock the keyring when asked again.
TEST(DesktopKeyringPromptTest, ADismissedPromptLeavesTheKeyringsItemAsItWas)
{
    if (!keyringToolsInstalled()) GTEST_SKIP() << "scripts/setup installs the X tools and the keyring";
    const VirtualDesktop desktop(1600, 1000, true);
    ASSERT_TRUE(desktop.ready());
    LockedKeyring keyring(desktop, keptRecord);
    ASSERT_TRUE(keyring.ready()) << keyring.failure();
    const auto olderProfile = [](const std::filesystem::path& dataHome) {
        std::filesystem::create_directories(dataHome / "Quendral Mornex");
        std::ofstream(dataHome / "Quendral Mornex" / "profile.json") << R"({"openAIAPIKey": "sk-older-profile"})";
    };
    DesktopProgram application(desktop, applicationPath(), "keyring-dismissed", keyring.environment(), olderProfile);
    ASSERT_TRUE(promptShows(keyring, application));
    ASSERT_TRUE(keyring.answerPrompt(false));
    int askedAgain = 0;
    const auto watched = Clock::now() + 5s;
    while (Clock::now() < watched && application.running()) {
        if (keyring.answerPrompt(true)) ++askedAgain;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(application.running()) << application.process().readAll().toStdString();
    EXPECT_EQ(askedAgain, 0) << "the keyring was asked again after its prompt was dismissed";
    const QStringList shown = desktop.shownWindowsOf(application.pid());
    ASSERT_EQ(shown.size(), 1);
    ASSERT_TRUE(desktop.sendClose(shown.front()));
    // A bound reached only when the close is lost: beside two busy processes a core the kernel's teardown of
    // the process alone took up to 9 s.
    ASSERT_TRUE(application.ended(30s)) << application.process().readAll().toStdString();
    EXPECT_EQ(application.process().exitCode(), 0) << application.process().readAll().toStdString();
    EXPECT_EQ(keyring.storedRecord(), keptRecord);
}

// After a dismissed prompt the window says the data waits unread, with Try
// Again focused: nothing is written meanwhile; Try Again (its key pressed as
// a seller presses it) asks the keyring again, and once unlocked the store
// starts in the same window as at any launch.
TEST(DesktopKeyringPromptTest, TryAgainAfterADismissedPromptOpensTheApplicationOnceTheKeyringIsUnlocked)
{
    if (!keyringToolsInstalled()) GTEST_SKIP() << "scripts/setup installs the X tools and the keyring";
    const VirtualDesktop desktop(1600, 1000, true);
    ASSERT_TRUE(desktop.ready());
    LockedKeyring keyring(desktop, keptRecord);
    ASSERT_TRUE(keyring.ready()) << keyring.failure();
    DesktopProgram application(desktop, applicationPath(), "keyring-try-again", keyring.environment());
    ASSERT_TRUE(promptShows(keyring, application));
    ASSERT_TRUE(keyring.answerPrompt(false));
    ASSERT_TRUE(pollUntil([&] { return keyring.prompt().isEmpty(); }, 10s));
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(application.running()) << application.process().readAll().toStdString();
    const QStringList shown = desktop.shownWindowsOf(application.pid());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(std::filesystem::exists(application.dataFolder())) << "the data folder was written while unread";

    ASSERT_TRUE(xdotool(desktop, {QStringLiteral("windowactivate"), QStringLiteral("--sync"), shown.front(),
                                  QStringLiteral("key"), QStringLiteral("space")}));
    ASSERT_TRUE(promptShows(keyring, application)) << "Try Again did not ask the keyring again";
    ASSERT_TRUE(keyring.answerPrompt(true));
    // The start-up writes the profile once it has laid the keyring's secrets over it.
    EXPECT_TRUE(pollUntil([&] { return std::filesystem::exists(application.dataFolder() / "profile.json"); }, 30s))
        << application.process().readAll().toStdString();
    EXPECT_EQ(desktop.shownWindowsOf(application.pid()), shown) << "the window that waited is the one";
    ASSERT_TRUE(desktop.sendClose(shown.front()));
    // A bound reached only when the close is lost: beside two busy processes a core the kernel's teardown of
    // the process alone took up to 9 s.
    ASSERT_TRUE(application.ended(30s)) << application.process().readAll().toStdString();
    EXPECT_EQ(application.process().exitCode(), 0) << application.process().readAll().toStdString();
    EXPECT_EQ(keyring.storedRecord(), keptRecord);
}

// --- The application's windows driven by a test of its own ---------------------------------------------

/// One test of this program started on the desktop in the real window, as
/// the application draws there: the X platform and the platform theme a
/// launch asks for on a display. It is told what to do by `trigger` (set to
/// 1), and every line it prints is kept, to show when it fails.
class DesktopChildTest {
public:
    DesktopChildTest(const VirtualDesktop& desktop, const std::string& test, const std::string& trigger)
    {
        std::vector<std::string> environment{"DISPLAY=" +
                                                 desktop.environment().value(QStringLiteral("DISPLAY")).toStdString(),
                                             "QT_QPA_PLATFORM=xcb", trigger + "=1"};
        if (const auto theme = LinuxAppRuntimeSupport::platformThemeForLaunch(std::nullopt, "xcb"))
            environment.push_back("QT_QPA_PLATFORMTHEME=" + *theme);
        child_ = test_support::startChildTest(test, environment);
    }
    ~DesktopChildTest()
    {
        if (child_.pid == 0) return;
        ::kill(child_.pid, SIGKILL);
        child_.wait();
    }
    DesktopChildTest(const DesktopChildTest&) = delete;
    DesktopChildTest& operator=(const DesktopChildTest&) = delete;

    bool started() const { return child_.pid != 0; }
    qint64 pid() const { return child_.pid; }
    const std::string& transcript() const { return transcript_; }

    /// Its next line that begins with `prefix`, the prefix cut away; none
    /// when it ended first or said nothing for a minute.
    std::optional<std::string> next(std::string_view prefix)
    {
        while (const std::optional<std::string> line = child_.nextLine("")) {
            transcript_ += *line + "\n";
            if (line->starts_with(prefix)) return line->substr(prefix.size());
        }
        return std::nullopt;
    }
    /// Whether every test it ran passed, once it has ended (stopped after a minute of silence).
    bool passed()
    {
        finish();
        return passed_;
    }
    /// Everything it printed and how it ended, once it has (stopped after a minute of silence).
    std::string howItEnded()
    {
        finish();
        return transcript_ + ended_;
    }

private:
    void finish()
    {
        if (child_.pid == 0) return;
        while (const std::optional<std::string> line = child_.nextLine("")) transcript_ += *line + "\n";
        ::kill(child_.pid, SIGKILL);
        const int status = child_.wait();
        child_.pid = 0;
        passed_ = status == 0;
        ended_ = child_.endingSignal != 0 ? "(ended by signal " + std::to_string(child_.endingSignal) + ")"
                                          : "(ended with status " + std::to_string(status) + ")";
    }

    test_support::ChildTestProcess child_;
    std::string transcript_;
    std::string ended_;
    bool passed_ = false;
};

/// A click of the seller's, and where it went.
struct AimedClick {
    bool clicked = false;
    /// Where it was aimed and what lay under the pointer, as the X server has them: for the message of a miss.
    std::string told;
};

/// A left click of the seller's mouse on the point `inWindow` of the window
/// `id` (its content's own coordinates), aimed where the X server has that
/// window once it has come to rest: where the window's own client believes
/// it lies trails a window manager's move. Not clicked unless the pointer,
/// moved there, lies over that window.
AimedClick clickInWindow(const VirtualDesktop& desktop, const QString& id, QPoint inWindow)
{
    const std::optional<ShownWindow> shown = restingWindow(desktop, id, desktop.managed());
    if (!shown) return {.told = "the window " + id.toStdString() + " never came to rest"};
    const QPoint onScreen(shown->x + inWindow.x(), shown->y + inWindow.y());
    std::string told = "aimed at (" + std::to_string(inWindow.x()) + ", " + std::to_string(inWindow.y()) +
                       ") of the window " + id.toStdString() + ", " + std::to_string(shown->width) + " x " +
                       std::to_string(shown->height) + " at (" + std::to_string(shown->x) + ", " +
                       std::to_string(shown->y) + ") on the screen";
    if (!QRect(0, 0, shown->width, shown->height).contains(inWindow)) return {.told = told + ": outside it"};
    if (!xdotool(desktop, {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(onScreen.x()),
                           QString::number(onScreen.y())}))
        return {.told = told + ": the pointer could not be moved"};
    const std::optional<UnderThePointer> under = underThePointer(desktop);
    if (!under) return {.told = told + ": the X server did not say what lies under the pointer"};
    told += "; the pointer at " + under->told();
    if (!under->over(id.toULong(nullptr, 0))) return {.told = told + ", not over the window aimed at"};
    return {.clicked = xdotool(desktop, {QStringLiteral("click"), QStringLiteral("1")}), .told = told};
}

/// Where the window `id` stands among the managed windows, from the bottom; -1 when it is not among them.
int stackedAt(const VirtualDesktop& desktop, unsigned long id)
{
    const std::vector<unsigned long> stacked = windowProperty(desktop, {}, "_NET_CLIENT_LIST_STACKING");
    const auto found = std::find(stacked.begin(), stacked.end(), id);
    return found == stacked.end() ? -1 : static_cast<int>(found - stacked.begin());
}

// A second copy's ask can reach the first copy in the very pass over the X
// events that tells it its window was minimized (on a busy machine the two
// come together): the window comes back all the same. The child asks at that
// moment by construction; the window manager restores what it minimized.
TEST(DesktopComeForwardTest, AWindowAskedForwardAsItIsMinimizedComesBack)
{
    if (!desktopToolsInstalled() || !installed("openbox")) GTEST_SKIP() << "scripts/setup installs the X tools";
    const VirtualDesktop desktop(1600, 1000, true);
    ASSERT_TRUE(desktop.ready());
    DesktopChildTest copy(desktop, "LinuxAppRuntimeSupport.DesktopCopy", "QUENDRAL_COME_FORWARD_ON_A_DESKTOP");
    ASSERT_TRUE(copy.started());
    const std::optional<std::string> shown = copy.next("COME-FORWARD shown ");
    ASSERT_TRUE(shown) << copy.howItEnded();
    const QString window = QString::fromStdString(*shown);
    const auto mapped = [&] { return desktop.window(window).value_or(ShownWindow{}).mapped; };
    ASSERT_TRUE(restingWindow(desktop, window, true)) << "the window never came to rest";
    toolOutput(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), window}, desktop.environment());
    ASSERT_TRUE(copy.next("COME-FORWARD asked")) << copy.howItEnded();
    EXPECT_TRUE(pollUntil(mapped, 30s)) << "the window stayed down: " << copy.transcript();
}

// The same ask on a bare display, where nothing but the window's own map
// request brings it back: the window is unmapped from outside, and the ask
// comes before the toolkit has read that it went.
TEST(DesktopComeForwardTest, AWindowAskedForwardBeforeItKnowsItWentDownComesBack)
{
    if (!desktopToolsInstalled()) GTEST_SKIP() << "scripts/setup installs the X tools";
    const VirtualDesktop desktop(1600, 1000, false);
    ASSERT_TRUE(desktop.ready());
    DesktopChildTest copy(desktop, "LinuxAppRuntimeSupport.DesktopCopy", "QUENDRAL_COME_FORWARD_ON_A_DESKTOP");
    ASSERT_TRUE(copy.started());
    const std::optional<std::string> shown = copy.next("COME-FORWARD shown ");
    ASSERT_TRUE(shown) << copy.howItEnded();
    const QString window = QString::fromStdString(*shown);
    const auto mapped = [&] { return desktop.window(window).value_or(ShownWindow{}).mapped; };
    ASSERT_TRUE(pollUntil(mapped, 30s));
    toolOutput(QStringLiteral("xdotool"), {QStringLiteral("windowunmap"), window}, desktop.environment());
    ASSERT_TRUE(copy.next("COME-FORWARD asked")) << copy.howItEnded();
    EXPECT_TRUE(pollUntil(mapped, 10s)) << "the window stayed down: " << copy.transcript();
}

/// Lays a window of the test's own over the middle of the window `id` and
/// takes it away again, as a window passing over it does: the X server tells
/// the window's client of the part uncovered, an expose. Whether it did.
bool exposeFromAbove(const VirtualDesktop& desktop, const QString& id)
{
    const QByteArray display = desktop.environment().value(QStringLiteral("DISPLAY")).toLatin1();
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const auto disconnect = qScopeGuard([&] { xcb_disconnect(connection); });
    if (xcb_connection_has_error(connection)) return false;
    const xcb_window_t window = id.toUInt(nullptr, 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window),
                                                                nullptr);
    if (!geometry) return false;
    const auto width = static_cast<std::uint16_t>(geometry->width / 2);
    const auto height = static_cast<std::uint16_t>(geometry->height / 2);
    std::free(geometry);
    xcb_translate_coordinates_reply_t* origin = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr);
    if (!origin) return false;
    const auto x = static_cast<std::int16_t>(origin->dst_x + width / 2);
    const auto y = static_cast<std::int16_t>(origin->dst_y + height / 2);
    std::free(origin);
    // Over a part of it only: a window wholly covered counts as off the screen.
    const xcb_window_t cover = xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->black_pixel, 1};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, cover, screen->root, x, y, width, height, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT,
                      values);
    const auto roundTrip = [&] {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    };
    xcb_map_window(connection, cover);
    roundTrip();
    xcb_destroy_window(connection, cover);
    roundTrip();
    return !xcb_connection_has_error(connection);
}

// While the launch waits for the keyring its window's frames are asked for in
// turn: a frame asked for while one draws, and an expose of the window once it
// has drawn, wait for that frame's end away from the UI thread, so a close
// that comes meanwhile is taken at once. The child holds a frame drawing by
// construction; the desktop exposes its window and closes it, as a window
// manager closes it.
TEST(DesktopCloseWhileAFrameDrawsTest, ACloseIsTakenWhileAFrameDrawsWithAndWithoutAWindowManager)
{
    if (!desktopToolsInstalled() || !installed("openbox")) GTEST_SKIP() << "scripts/setup installs the X tools";
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "under openbox" : "bare Xvfb");
        const VirtualDesktop desktop(1600, 1000, managed);
        ASSERT_TRUE(desktop.ready());
        DesktopChildTest copy(desktop, "LinuxAppRuntimeSupport.FrameAsksDesktopCopy",
                              "QUENDRAL_FRAME_ASKS_ON_A_DESKTOP");
        ASSERT_TRUE(copy.started());
        for (const std::string meanwhile : {"ask", "expose"}) {
            const std::optional<std::string> window = copy.next("FRAME-ASKS " + meanwhile + " ");
            ASSERT_TRUE(window) << copy.howItEnded();
            const QString id = QString::fromStdString(*window);
            if (meanwhile == "expose") {
                ASSERT_TRUE(exposeFromAbove(desktop, id));
            }
            ASSERT_TRUE(desktop.sendClose(id));
        }
        EXPECT_TRUE(copy.passed()) << copy.howItEnded();
    }
}

// The disk fills while a workspace switch waits for a save: under a window
// manager the failure is the window the seller has before them, over the
// profile sheet it answers (transient for it, above it, centred on it, with
// the keyboard), and its OK takes the seller's click. The child checks the
// words and that the activity entry then opens where the row is.
TEST(DesktopDraftSaveFailureTest, AFailureWhileTheSwitchWaitsIsToldOverTheSheetUnderAWindowManager)
{
    if (!desktopToolsInstalled() || !installed("openbox")) GTEST_SKIP() << "scripts/setup installs the X tools";
    const VirtualDesktop desktop(1600, 1000, true);
    ASSERT_TRUE(desktop.ready());
    DesktopChildTest copy(desktop, "WorkspaceChangeDuringDraftSaveJourneyEndToEndTest.DesktopCopy",
                          "QUENDRAL_DRAFT_SAVE_WAIT_ON_A_DESKTOP");
    ASSERT_TRUE(copy.started());
    const std::optional<std::string> told = copy.next("DRAFT-SAVE-DESKTOP ");
    if (told == "no small disk") GTEST_SKIP() << "this machine does not let the test mount a small disk";
    ASSERT_TRUE(told && told->starts_with("told ")) << copy.howItEnded();
    unsigned long sheet = 0;
    unsigned long result = 0;
    // Where its OK is inside it.
    QPoint ok;
    std::istringstream(told->substr(5)) >> sheet >> result >> ok.rx() >> ok.ry();
    const QString resultID = QString::number(result);

    EXPECT_TRUE(pollUntil([&] { return activeWindow(desktop) == result; }, 10s))
        << "the keyboard is with " << activeWindow(desktop) << ", not the result " << result;
    EXPECT_EQ(windowProperty(desktop, resultID, "WM_TRANSIENT_FOR"), std::vector<unsigned long>{sheet});
    EXPECT_GT(stackedAt(desktop, result), stackedAt(desktop, sheet)) << "the result lies under the sheet";
    const std::optional<ShownWindow> shown = restingWindow(desktop, resultID, true);
    const std::optional<ShownWindow> under = restingWindow(desktop, QString::number(sheet), true);
    ASSERT_TRUE(shown && under);
    const QPoint centre(shown->x + shown->width / 2, shown->y + shown->height / 2);
    const QPoint sheetCentre(under->x + under->width / 2, under->y + under->height / 2);
    std::printf("the result's window %dx%d at %d,%d over the sheet's %dx%d at %d,%d\n", shown->width, shown->height,
                shown->x, shown->y, under->width, under->height, under->x, under->y);
    EXPECT_LE((centre - sheetCentre).manhattanLength(), 4) << "the result is not centred on the sheet";

    const AimedClick click = clickInWindow(desktop, resultID, ok);
    ASSERT_TRUE(click.clicked) << click.told;
    EXPECT_EQ(copy.next("DRAFT-SAVE-DESKTOP "), "done") << click.told << "\n" << copy.transcript();
    EXPECT_TRUE(copy.passed()) << copy.howItEnded();
}

// The window manager's close of the main window while a sheet is up over it
// (Run Logs, Profile), with and without a window manager: Qt drops a close
// of a window a modal one blocks, and the application answered none. Now
// the close is answered: with nothing lost the application quits as a close
// does; with an edit the disk refused, the sheet leaves the screen and the
// main window asks (the child reads the words and the seller's answer).
TEST(DesktopCloseWithASheetUpTest, TheMainWindowsCloseIsAnsweredWhateverSheetIsUp)
{
    if (!desktopToolsInstalled() || !installed("openbox")) GTEST_SKIP() << "scripts/setup installs the X tools";
    for (const bool managed : {false, true}) {
        SCOPED_TRACE(managed ? "under openbox" : "bare Xvfb");
        const VirtualDesktop desktop(1600, 1000, managed);
        ASSERT_TRUE(desktop.ready());
        DesktopChildTest copy(desktop, "QuitWithUnsavedEditJourneyEndToEndTest.DesktopCopy",
                              "QUENDRAL_MAIN_WINDOW_CLOSE_ON_A_DESKTOP");
        ASSERT_TRUE(copy.started());
        for (const std::string round : {"runLogs", "profile", "edited"}) {
            SCOPED_TRACE(round);
            const std::optional<std::string> open = copy.next("MAIN-WINDOW-CLOSE-DESKTOP ");
            if (open == "no small disk") break;
            ASSERT_TRUE(open && open->starts_with("open " + round + " ")) << copy.howItEnded();
            unsigned long mainWindow = 0;
            unsigned long sheet = 0;
            std::istringstream(open->substr(6 + round.size())) >> mainWindow >> sheet;
            const QString mainID = QString::number(mainWindow);
            const QString sheetID = QString::number(sheet);
            ASSERT_TRUE(restingWindow(desktop, sheetID, managed)) << "the sheet never came to rest";
            ASSERT_TRUE(desktop.sendClose(mainID));
            if (round == "edited") {
                EXPECT_EQ(copy.next("MAIN-WINDOW-CLOSE-DESKTOP "), "asked edited") << copy.transcript();
                EXPECT_FALSE(desktop.window(sheetID).value_or(ShownWindow{}).mapped) << "the sheet is still up";
                EXPECT_TRUE(desktop.window(mainID).value_or(ShownWindow{}).mapped) << "the main window went unasked";
            }
            EXPECT_EQ(copy.next("MAIN-WINDOW-CLOSE-DESKTOP "), "quit " + round) << copy.transcript();
        }
        EXPECT_TRUE(copy.passed()) << copy.howItEnded();
    }
}

// The small windows a seller types into or names, under a window manager:
// the custom item specific sheet, opened by the seller's click, has the
// keyboard and its name field takes the keys typed at once through the X
// server; the save panel (the desktop's own file chooser, as the launch's
// platform theme makes it) is titled over the window that asked for it, and
// the seller's Escape closes it.
TEST(DesktopSmallWindowsTest, TheCustomSpecificSheetTakesTheKeysTypedAtOnceAndTheSavePanelIsTitled)
{
    if (!desktopToolsInstalled() || !installed("openbox")) GTEST_SKIP() << "scripts/setup installs the X tools";
    const VirtualDesktop desktop(1600, 1000, true);
    ASSERT_TRUE(desktop.ready());
    {
        SCOPED_TRACE("the custom item specific sheet");
        DesktopChildTest copy(desktop, "CustomItemSpecificSheetSceneTest.DesktopCopy",
                              "QUENDRAL_CUSTOM_SPECIFIC_ON_A_DESKTOP");
        ASSERT_TRUE(copy.started());
        const std::optional<std::string> add = copy.next("CUSTOM-SPECIFIC-DESKTOP add in ");
        ASSERT_TRUE(add) << copy.howItEnded();
        unsigned long window = 0;
        QPoint inWindow;
        std::istringstream(*add) >> window >> inWindow.rx() >> inWindow.ry();
        const AimedClick click = clickInWindow(desktop, QString::number(window), inWindow);
        ASSERT_TRUE(click.clicked) << click.told;
        const std::optional<std::string> open = copy.next("CUSTOM-SPECIFIC-DESKTOP open ");
        ASSERT_TRUE(open) << click.told << "\n" << copy.howItEnded();
        const unsigned long sheet = std::stoul(*open);
        EXPECT_TRUE(pollUntil([&] { return activeWindow(desktop) == sheet; }, 10s))
            << "the keyboard is with " << activeWindow(desktop) << ", not the sheet " << sheet;
        // Typed as soon as the sheet shows, into whatever window has the keyboard.
        ASSERT_TRUE(xdotool(desktop, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
                                      QStringLiteral("Finish")}));
        EXPECT_EQ(copy.next("CUSTOM-SPECIFIC-DESKTOP name "), "Finish|value ") << copy.transcript();
        EXPECT_TRUE(copy.passed()) << copy.howItEnded();
    }
    {
        SCOPED_TRACE("the save panel");
        DesktopChildTest copy(desktop, "DraftWorkflowWiringTest.DesktopCopy", "QUENDRAL_SAVE_PANEL_ON_A_DESKTOP");
        ASSERT_TRUE(copy.started());
        const std::optional<std::string> asked = copy.next("SAVE-PANEL-DESKTOP asked ");
        ASSERT_TRUE(asked) << copy.howItEnded();
        const unsigned long mainWindow = std::stoul(*asked);
        QString panel;
        ASSERT_TRUE(pollUntil(
            [&] {
                for (const QString& id : desktop.shownWindowsOf(copy.pid()))
                    if (id.toULong() != mainWindow) panel = id;
                return !panel.isEmpty();
            },
            20s))
            << "no window of its own shows the save panel";
        EXPECT_EQ(windowTitle(desktop, panel).toStdString(), "Save a Copy");
        EXPECT_EQ(windowProperty(desktop, panel, "WM_TRANSIENT_FOR"), std::vector<unsigned long>{mainWindow});
        EXPECT_TRUE(pollUntil([&] { return activeWindow(desktop) == panel.toULong(); }, 10s));
        ASSERT_TRUE(xdotool(desktop, {QStringLiteral("key"), QStringLiteral("Escape")}));
        EXPECT_EQ(copy.next("SAVE-PANEL-DESKTOP "), "closed") << copy.transcript();
        EXPECT_TRUE(copy.passed()) << copy.howItEnded();
    }
}

} // namespace
} // namespace quendral
