#pragma once
// The application type: prepares the process, owns the store, the main view's
// state over it and the update controller (made once, on first use), and shows
// the main window with its menu commands and the About window.

#include <QObject>
#include <QSettings>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/MainWindowClose.h"
#include "QuendralMornex/Store/AppStore.h"
#include "QuendralMornex/Updates/AppUpdateController.h"

class QGuiApplication;
class QQmlApplicationEngine;
class QQmlComponent;
class QQmlEngine;
class QQuickWindow;
Q_MOC_INCLUDE(<QQuickWindow>)

namespace quendral {

class LaunchKeyringRead;

class QuendralMornexApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The process has one application object.")

    Q_PROPERTY(quendral::AppStore* store READ store CONSTANT)
    Q_PROPERTY(quendral::ContentView* contentView READ contentView CONSTANT)
    Q_PROPERTY(quendral::AppUpdateController* updateController READ updateController CONSTANT)
    /// What the main window's close asks first, where a change is not on disk.
    Q_PROPERTY(quendral::MainWindowClose* mainWindowClose READ mainWindowClose CONSTANT)

public:
    /// Window sizes of the main window, in logical pixels.
    static constexpr int defaultWindowWidth = 1180;
    static constexpr int defaultWindowHeight = 820;
    /// How often the automatic update check may run.
    static constexpr double automaticCheckInterval = 86400;

    using UpdateControllerFactory = std::function<AppUpdateController*(QuendralMornexApp& app)>;

    /// The store stands on `storeEnvironment`; without a factory the update
    /// controller checks the update site this build names.
    explicit QuendralMornexApp(AppStore::Environment storeEnvironment,
                               UpdateControllerFactory updateControllerFactory = {}, QObject* parent = nullptr);
    ~QuendralMornexApp() override;

    /// What the application's store stands on: `dataFolder` (and "Varnhollow"
    /// beside it, the older data folder), the shared Secret
    /// Service store, the system clock and the addresses of the build settings.
    static AppStore::Environment liveStoreEnvironment(std::filesystem::path dataFolder);

    AppStore* store() const { return store_; }
    ContentView* contentView() const { return contentView_; }
    MainWindowClose* mainWindowClose() const { return mainWindowClose_; }
    AppUpdateController* updateController();

    /// Where the main window's frames are drawn by the processor (a software
    /// rasteriser), every frame costs a redraw of the whole window, so a
    /// focused field's cursor stops blinking there.
    Q_INVOKABLE void watchHowWindowDraws(QQuickWindow* window) const;
    /// The main window's close is acted on however it comes: the window
    /// manager's, while a sheet blocks the window, too (Qt drops that one).
    Q_INVOKABLE void answerEveryCloseOf(QQuickWindow* window);

    /// The main window's QML.
    static QUrl mainViewURL();
    /// Lets an engine find the module's QML types from every feature folder.
    static void prepareEngine(QQmlEngine& engine);
    /// Starts loading the main window's QML types on the engine's loader
    /// thread, so that they load while the store reads the data folder; a
    /// later load of `mainViewURL()` on the same engine finishes this one.
    /// Keep what it returns until then.
    static std::unique_ptr<QQmlComponent> startLoadingMainView(QQmlEngine& engine);
    /// The update controller the application checks with, keeping its last check
    /// time in the store's data folder.
    AppUpdateController* makeDefaultUpdateController();
    /// Where the last update check time is kept: a small settings file in the data folder.
    static std::filesystem::path settingsFile(const std::filesystem::path& dataFolder);

    /// The whole program: prepares the process, shows the main window and runs
    /// the event loop until the application quits.
    static int exec(int argc, char** argv);

    /// The end of the program once its event loop has quit (the main window
    /// closed, a termination signal): the windows go, then the main view's
    /// state (finishing what it began), then the store makes every change
    /// durable and stops its jobs; `lastStep` runs (the data folder's lock
    /// let go) and the process ends there with `status`. What the store and
    /// the libraries hold is left to the process's end: freeing a large
    /// workspace's memory takes seconds on a busy machine, and a photo's
    /// decode a Stop left running may still be inside its library. Where the
    /// web engine was loaded, it and the application object are shut down
    /// first, as its helper processes need.
    [[noreturn]] static void endAfterQuit(int status, std::unique_ptr<QGuiApplication> application,
                                          std::unique_ptr<QQmlApplicationEngine> engine,
                                          std::unique_ptr<QuendralMornexApp> app,
                                          const std::function<void()>& lastStep);

    /// How long the launch waits for the keyring's answer before it shows
    /// the main window waiting for it.
    static constexpr std::chrono::milliseconds keyringQuietWait{250};

    /// The application on `storeEnvironment`, made once the record of its
    /// secure store is read, the main window up meanwhile when that takes
    /// long or fails; false when the window was closed, Quit pressed or a
    /// quit asked for first, and then no store was made.
    static bool makeAppOnceTheKeyringAnswers(AppStore::Environment storeEnvironment, QQmlApplicationEngine& engine,
                                             std::unique_ptr<QuendralMornexApp>& app,
                                             UpdateControllerFactory updateControllerFactory = {});

private:
    /// Shows the main window without the application until a read ends well
    /// (true) or the window is closed, Quit pressed or a termination signal
    /// comes (false). A failed read is told there; Try Again reads anew.
    static bool waitForKeyringInMainWindow(QQmlApplicationEngine& engine,
                                           const std::shared_ptr<SecureValueStore>& secureStore,
                                           std::unique_ptr<LaunchKeyringRead>& keyring);
    /// Shows the application in the main window (made now, or the one that
    /// waited) and runs the event loop until it quits. The engine stays the
    /// caller's: the quit and a second copy's call reach it there.
    [[noreturn]] static void runMainWindow(std::unique_ptr<QGuiApplication> application,
                                           std::unique_ptr<QQmlApplicationEngine>& engine,
                                           std::unique_ptr<QQmlComponent> mainViewTypes,
                                           std::unique_ptr<QuendralMornexApp> app,
                                           const std::function<void()>& lastStep);
    /// Everything a quit saves, as this object's end would save it, leaving
    /// the store made but closed: the windows must be gone. An edit the disk
    /// refused is tried once more, and what it still refuses is logged.
    void closeForQuit();

    UpdateControllerFactory updateControllerFactory_;
    AppStore* store_ = nullptr;
    ContentView* contentView_ = nullptr;
    /// The main view's child: it goes with the main view.
    MainWindowClose* mainWindowClose_ = nullptr;
    AppUpdateController* updateController_ = nullptr;
    std::unique_ptr<QObject> blockedCloses_;
};

} // namespace quendral
