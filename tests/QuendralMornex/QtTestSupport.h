#pragma once
// Shared pieces of the application tests: the one QGuiApplication (made before
// the first test, with the web engine set up first), waiting on the event
// loop, and loading QML views so that any QML warning fails the test.

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QuendralFoundation/Http.h"

class QQmlApplicationEngine;

namespace quendral {
class AppUpdateController;
class QuendralMornexApp;
} // namespace quendral

namespace quendral::testing_support {

/// Names the size of the offscreen screen a test process runs on
/// ("1366x768"); without it the screen is a desktop's 1920 by 1200.
inline constexpr const char* testScreenVariable = "QUENDRAL_TEST_SCREEN";

/// Runs the event loop until `done` holds or the time is up; true when it held.
bool processEventsUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
/// Runs the event loop for a while.
void processEventsFor(std::chrono::milliseconds duration);

/// Runs the event loop until `item` stands where it stood a drawn frame
/// before. A part just shown, or one below a section that is opening, takes
/// its place when its window draws a frame, which a busy machine draws late.
bool waitUntilStill(QQuickItem* item, std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

/// The first object below `root` (root included) with that object name. The
/// long editors make their rows and cards only while they lie near what their
/// scroll area shows (OnScreenLoader): when the name is not found at once,
/// each part not made yet is scrolled to in turn, as a seller would scroll,
/// until the object exists; the scroll areas are put back when it never does.
/// So a search can unmake what an earlier one found: use each find at once.
QObject* findObject(QObject* root, const QString& objectName);
/// The first object below `root` (root included) with that object name among
/// what is made now: no part of a long editor is scrolled to, so a name that
/// is not there costs nothing and unmakes nothing.
QObject* findMadeObject(QObject* root, const QString& objectName);

/// Calls `visit` once what is being made under `root` is made and drawn, then
/// once each part of a long editor not made yet has been scrolled to, made
/// and drawn, until `visit` returns true; puts the scroll areas back where
/// they were when it never does. True when `visit` did. Each visit sees the
/// window as its last frame drew it.
bool visitEachScrolledToPart(QQuickItem* root, const std::function<bool()>& visit);

/// How a view made from QML makes what its asynchronous Loaders load. In
/// steps, a window root lends the engine its incubation controller before
/// anything in it completes, as it does in the application (whose engine is a
/// QQmlApplicationEngine): the Loaders' items and what they make (an
/// Instantiator's menu items among them) then come in steps between frames,
/// as a seller meets them. At once, everything is made as it is asked for.
enum class ViewMaking { atOnce, inSteps };

/// A QML view of the application module, created in its own engine and, for
/// visual items, placed in a shown offscreen window.
class LoadedView {
public:
    /// `file` is the path inside the module, feature folder first ("Components/RowTag.qml").
    explicit LoadedView(const QString& file, const QVariantMap& initialProperties = {},
                        ViewMaking making = ViewMaking::atOnce);
    /// QML text that uses the module's types (it imports QuendralMornex itself).
    static std::unique_ptr<LoadedView> fromSource(const QByteArray& qml, const QVariantMap& initialProperties = {},
                                                  ViewMaking making = ViewMaking::atOnce);
    ~LoadedView();

    QObject* root() const { return root_; }
    QQmlEngine& engine() { return *engine_; }
    QQuickWindow* window() const { return window_.get(); }
    QObject* find(const QString& objectName) const { return findObject(root_, objectName); }
    /// Every error and warning the engine reported so far, creation included.
    QStringList problems() const;

private:
    LoadedView() = default;
    void create(const QUrl& url, const QByteArray* source, const QVariantMap& initialProperties, ViewMaking making);

    std::unique_ptr<QQmlEngine> engine_;
    std::unique_ptr<QQuickWindow> window_;
    QObject* root_ = nullptr;
    QStringList problems_;
};

/// An HTTP client that answers from a script on the calling (worker) thread.
class ScriptedHttpClient : public HttpClient {
public:
    using Handler = std::function<HttpResponse(const HttpRequest&)>;
    explicit ScriptedHttpClient(Handler handler) : handler_(std::move(handler)) {}
    HttpResponse send(const HttpRequest& request, const CancellationToken* = nullptr) override
    {
        return handler_(request);
    }

private:
    Handler handler_;
};

/// An update controller factory for the application object: the controller
/// checks `manifestURL` (a loopback site) for the installed release 2.0 (40),
/// trusts pages on quendralmornex.zelmoth.com and keeps its last check in the
/// store's data folder, as the application's own does.
std::function<AppUpdateController*(QuendralMornexApp&)> updateControllerCheckingAt(std::string manifestURL);

/// Loads the application's main window over `app` in `engine`, as a launch
/// does, collecting the engine's warnings into `warnings`; null when no
/// window came up.
QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, QuendralMornexApp& app, QStringList& warnings);

/// A JPEG of `width` x `height`: red in the top-left quadrant, blue elsewhere,
/// with an EXIF orientation tag when `orientation` is not 0.
std::vector<std::uint8_t> markedJpeg(int width, int height, std::uint8_t orientation = 0);

} // namespace quendral::testing_support
