#pragma once
// Driving a QML view the way a seller does: a view of the application module
// (or inline QML that imports it) in a shown offscreen window, with clicks,
// typing, pasting and key presses delivered through the window's own event
// handling, waits on properties, and screenshots saved into the build folder
// for review. Any QML warning or error reported while the scene lives fails
// the test that made it.

#include <QByteArray>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "QuendralMornex/QtTestSupport.h"

class QQuickItem;
class QQuickWindow;

namespace quendral::testing_support {

struct QuickSceneOptions {
    QVariantMap initialProperties;
    /// The window's size; an item root without its own size fills it. An
    /// invalid size leaves a window root at the size it opens at.
    QSize windowSize{800, 600};
    /// How a window root makes what its asynchronous Loaders load (see ViewMaking).
    ViewMaking making = ViewMaking::atOnce;
};

class QuickScene {
public:
    using Options = QuickSceneOptions;

    /// `file` is the path inside the module, feature folder first ("FieldControls/ClearButton.qml").
    static std::unique_ptr<QuickScene> load(const QString& file, const Options& options = Options());
    /// QML text that uses the module's types (it imports QuendralMornex itself).
    static std::unique_ptr<QuickScene> fromSource(const QByteArray& qml, const Options& options = Options());
    /// Fails the current test when the engine reported any problem.
    ~QuickScene();

    QObject* root() const;
    QQuickWindow* window() const;
    QQmlEngine& engine();
    /// The first object of that name, or nullptr.
    QObject* find(const QString& objectName) const;
    /// The first item of that name; fails the test (and returns nullptr) when there is none.
    QQuickItem* item(const QString& objectName) const;
    QStringList problems() const;

    /// A left click at the centre of the named item (or at `offset` from its top-left corner).
    void click(const QString& objectName);
    void click(QQuickItem* item);
    void clickAt(QQuickItem* item, QPointF offset);
    /// A left click at a point of the window's content.
    void clickAtWindow(QPointF position);
    /// Types `text` into the item that has active focus, one key event per character.
    void typeText(const QString& text);
    /// One key press and release.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    /// Puts `text` on the clipboard and presses the paste shortcut.
    void paste(const QString& text);
    /// Turns the mouse wheel over the item's centre by `notches` steps of 15
    /// degrees: positive turns it away from the seller (scrolling up).
    void wheel(QQuickItem* item, int notches);
    /// Gives the named item active focus, as a tab into it would.
    void focus(const QString& objectName);

    /// Runs the event loop until `done` holds; true when it did in time.
    bool waitUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    /// Runs the event loop until the object's property equals `expected`.
    bool waitForProperty(QObject* object, const char* property, const QVariant& expected,
                         std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
    /// Lets bindings, `Qt.callLater` and pending repaints run.
    void settle(std::chrono::milliseconds duration = std::chrono::milliseconds(30));

    /// Saves the window as `<build>/screenshots/<name>.png` and returns that path; fails
    /// the test when the window cannot be grabbed.
    std::filesystem::path saveScreenshot(const QString& name);

private:
    QuickScene() = default;
    void prepareWindow(const Options& options);

    std::unique_ptr<LoadedView> view_;
    QQuickWindow* window_ = nullptr;
};

/// Where screenshots go: `<build>/screenshots`.
std::filesystem::path screenshotFolder();

} // namespace quendral::testing_support
