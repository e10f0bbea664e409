#include "QuendralMornex/Shell/QuendralMornex.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

#include "QuendralCore/AppIdentity.h"
#include "QuendralFoundation/Images.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"
#include "QuendralMornex/Platform/SecureStorage.h"
#include "QuendralMornex/Shell/AppRuntimeSupport.h"
#include "QuendralMornex/Shell/DataFolderWindowActivation.h"
#include "QuendralMornex/Shell/LaunchKeyringRead.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"
#include "QuendralMornex/StoreShared/DataFolderLock.h"

namespace quendral {

QuendralMornexApp::QuendralMornexApp(AppStore::Environment storeEnvironment,
                                     UpdateControllerFactory updateControllerFactory, QObject* parent)
    : QObject(parent),
      updateControllerFactory_(std::move(updateControllerFactory)),
      store_(new AppStore(std::move(storeEnvironment), this)),
      contentView_(new ContentView(*store_, this)),
      mainWindowClose_(new MainWindowClose(*contentView_, contentView_))
{
}

QuendralMornexApp::~QuendralMornexApp()
{
    if (!contentView_) return;
    // Draft editing: edits younger than the autosave's delay, or left by a
    // failed autosave, are saved before anything goes; the store writes them
    // before it closes.
    contentView_->savedDraftAutosave()->savePendingSavedDraftEditsNow();
    // The main view's state leans on the store, so it goes first.
    delete contentView_;
}

void QuendralMornexApp::closeForQuit()
{
    if (!contentView_) return;
    // Whoever ends it (a seller who chose to quit without them, a logout's
    // signal, which never waits on the seller), the disk is asked once more,
    // and what it still refuses is on record.
    const std::vector<SavedDraftChangeNotOnDisk> notKept = contentView_->savedDraftAutosave()->saveEveryEditNow();
    for (const std::string& line : QuitConfirmationTexts::quitLogLines(notKept)) qWarning("%s", line.c_str());
    mainWindowClose_ = nullptr;
    // Its end finishes what it began (a Mass Update's remaining drafts), for the store's last write.
    delete std::exchange(contentView_, nullptr);
    store_->close();
    // Its last check's time reaches its settings file as it goes.
    delete std::exchange(updateController_, nullptr);
}

AppStore::Environment QuendralMornexApp::liveStoreEnvironment(std::filesystem::path dataFolder)
{
    // The older data folder lies beside the data folder, under the same root.
    std::filesystem::path legacyDataFolder = dataFolder.parent_path() / "Varnhollow";
    return {.appFolder = std::move(dataFolder),
            .legacyAppFolder = std::move(legacyDataFolder),
            .secureStore = DefaultQuendralMornexSecureStoreHolder::shared(),
            .now = date::now,
            .addresses = AppServiceAddresses::fromBuildSettings()};
}

AppUpdateController* QuendralMornexApp::updateController()
{
    if (!updateController_) {
        updateController_ = updateControllerFactory_ ? updateControllerFactory_(*this) : makeDefaultUpdateController();
        updateController_->setParent(this);
    }
    return updateController_;
}

AppUpdateController* QuendralMornexApp::makeDefaultUpdateController()
{
    // At most one manifest's worth of bytes is read from the update site.
    CurlHttpClient::Options options;
    options.maximumResponseBytes = AppUpdateController::maximumManifestBytes;
    auto settings = std::make_shared<QSettings>(QString::fromStdString(settingsFile(store()->appFolder()).string()),
                                                QSettings::IniFormat);
    return new AppUpdateController({.platform = AppReleasePlatform::linux,
                                    .manifestURL = AppUpdateController::defaultManifestURL(),
                                    .installedRelease = AppUpdateController::currentInstalledRelease(),
                                    .urlSession = std::make_shared<CurlHttpClient>(options),
                                    .userDefaults = std::move(settings),
                                    .now = date::now,
                                    .automaticCheckInterval = automaticCheckInterval,
                                    .updateSiteDomain = AppUpdateController::defaultUpdateSiteDomain(),
                                    .requestTimeout = std::chrono::seconds(12)},
                                   this);
}

QUrl QuendralMornexApp::mainViewURL() { return QUrl(QStringLiteral("qrc:/QuendralMornex/Shell/Main.qml")); }

void QuendralMornexApp::prepareEngine(QQmlEngine& engine)
{
    // The module's qmldir lies at qrc:/QuendralMornex/. A file finds the types
    // of its own folder without it, but not those of the other folders.
    engine.addImportPath(QStringLiteral("qrc:/"));
}

std::unique_ptr<QQmlComponent> QuendralMornexApp::startLoadingMainView(QQmlEngine& engine)
{
    return std::make_unique<QQmlComponent>(&engine, mainViewURL(), QQmlComponent::Asynchronous);
}

std::filesystem::path QuendralMornexApp::settingsFile(const std::filesystem::path& dataFolder)
{
    return dataFolder / "settings.ini";
}

void QuendralMornexApp::watchHowWindowDraws(QQuickWindow* window) const
{
    if (window) LinuxAppRuntimeSupport::keepCursorSteadyWhereTheProcessorDraws(*window);
}

void QuendralMornexApp::answerEveryCloseOf(QQuickWindow* window)
{
    blockedCloses_ = window ? LinuxAppRuntimeSupport::closeWhenAskedWhileBlocked(*window) : nullptr;
}

namespace {

// Another copy works on this data, or none can keep others off it: this one
// tells the seller and ends without having read or written any of it.
int endForUnavailableDataFolder(const DataFolderUnavailableError& unavailable, const std::filesystem::path& dataFolder,
                                std::unique_ptr<QQmlApplicationEngine> engine,
                                std::unique_ptr<QGuiApplication> application)
{
    qWarning("%s", unavailable.what());
    if (dynamic_cast<const DataFolderInUseError*>(&unavailable)) {
        DataFolderWindowActivation::askHolderToComeForward(dataFolder);
    }
    // Nothing of the folder is held: a close or a signal ends the program at once.
    LinuxAppRuntimeSupport::endAtOnceWhileNothingIsHeld(1);
    engine->setInitialProperties({{QStringLiteral("message"), QString::fromUtf8(unavailable.what())}});
    engine->load(QUrl(QStringLiteral("qrc:/QuendralMornex/Shell/DataFolderUnavailableWindow.qml")));
    if (!engine->rootObjects().isEmpty()) {
        const std::unique_ptr<QObject> quitOnSignal = LinuxAppRuntimeSupport::quitOnTerminationSignals();
        application->exec();
    }
    LinuxAppRuntimeSupport::stopEndingAtOnce();
    engine.reset();
    AppRuntimeSupport::shutDown(std::move(application));
    return 1;
}

} // namespace

int QuendralMornexApp::exec(int argc, char** argv)
{
    // A logout, a shutdown or `kill` quits as closing the window does, so
    // that what the seller typed last is saved and the lock released.
    LinuxAppRuntimeSupport::holdTerminationSignals();
    // Nor is it held behind the keyring's prompt to unlock it.
    endKeychainWaitsWhenReadable(LinuxAppRuntimeSupport::terminationSignalFileDescriptor());
    // While this is the only thread: the image library, opened with the first
    // photo read, reads its prefix from an environment variable set here.
    images::prepare();
    // The web views and the platform theme (the desktop's own file dialog)
    // must be set up before the application object exists.
    LinuxAppRuntimeSupport::prepareForWebViews();
    LinuxAppRuntimeSupport::configureTextureAtlas();
    LinuxAppRuntimeSupport::configurePlatformTheme();
    auto application = std::make_unique<QGuiApplication>(argc, argv);

    const std::filesystem::path dataFolder = AppIdentity::resolvedAppSupportFolder();
    AppRuntimeSupport::prepareForLaunch(dataFolder);
    LinuxAppRuntimeSupport::configureControlsStyle();

    // The main window's types load on the engine's thread while the store
    // reads the data folder.
    auto engine = std::make_unique<QQmlApplicationEngine>();
    prepareEngine(*engine);
    std::unique_ptr<QQmlComponent> mainViewTypes = startLoadingMainView(*engine);
    // Held before the keyring is read: a second copy asks nothing of it.
    std::shared_ptr<const DataFolderLock> folderLock;
    try {
        folderLock = DataFolderLock::acquire(dataFolder);
    } catch (const DataFolderUnavailableError& unavailable) {
        mainViewTypes.reset();
        return endForUnavailableDataFolder(unavailable, dataFolder, std::move(engine), std::move(application));
    }
    // Until the store is made nothing needs saving: a close or a logout then
    // ends the program at once, whatever its window draws, the lock file removed.
    LinuxAppRuntimeSupport::endAtOnceWhileNothingIsHeld(0, [&folderLock] { folderLock.reset(); });
    // The windows and web views go while the application still delivers
    // events, then the store, and the application object last.
    QObject::connect(application.get(), &QCoreApplication::aboutToQuit, application.get(),
                     [&engine] { engine.reset(); });
    QObject::connect(
        engine.get(), &QQmlApplicationEngine::objectCreationFailed, application.get(),
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    // A second copy started on this data folder brings this window forward.
    const DataFolderWindowActivation activation(dataFolder, [&engine] {
        if (!engine || engine->rootObjects().isEmpty()) return;
        if (auto* window = qobject_cast<QWindow*>(engine->rootObjects().constFirst()))
            LinuxAppRuntimeSupport::bringWindowForward(*window);
    });
    std::unique_ptr<QuendralMornexApp> app;
    if (!makeAppOnceTheKeyringAnswers(liveStoreEnvironment(dataFolder), *engine, app)) {
        // Closed, or a quit asked for, before the store was made: nothing was read or written.
        LinuxAppRuntimeSupport::endNowIfNothingIsHeld();
        mainViewTypes.reset();
        engine.reset();
        AppRuntimeSupport::shutDown(std::move(application));
        return 0;
    }
    runMainWindow(std::move(application), engine, std::move(mainViewTypes), std::move(app),
                  [&folderLock] { folderLock.reset(); });
}

bool QuendralMornexApp::makeAppOnceTheKeyringAnswers(AppStore::Environment storeEnvironment,
                                                     QQmlApplicationEngine& engine,
                                                     std::unique_ptr<QuendralMornexApp>& app,
                                                     UpdateControllerFactory updateControllerFactory)
{
    auto keyring = std::make_unique<LaunchKeyringRead>(storeEnvironment.secureStore);
    // An unlocked keyring answers well within the wait, and the window then
    // opens with its content, as it always has; a prompt to unlock it leaves
    // the window up and waiting meanwhile, and a read that failed is told there.
    if ((!keyring->finishedWithin(keyringQuietWait) || keyring->failure()) &&
        !waitForKeyringInMainWindow(engine, storeEnvironment.secureStore, keyring)) {
        return false;
    }
    // Whatever comes from here on is acted on as a quit that saves.
    LinuxAppRuntimeSupport::stopEndingAtOnce();
    if (LinuxAppRuntimeSupport::terminationSignalHeld()) return false;
    app = std::make_unique<QuendralMornexApp>(std::move(storeEnvironment), std::move(updateControllerFactory));
    return true;
}

bool QuendralMornexApp::waitForKeyringInMainWindow(QQmlApplicationEngine& engine,
                                                   const std::shared_ptr<SecureValueStore>& secureStore,
                                                   std::unique_ptr<LaunchKeyringRead>& keyring)
{
    // The main window without the application: it says that it waits, or why
    // the keyring could not be read. Nothing is read from the data folder, nor
    // written, until the keyring is read.
    LaunchKeyringState state;
    QEventLoop loop;
    bool read = false;
    const std::function<void()> finished = [&] {
        if (const std::optional<std::string> failure = keyring->failure()) {
            state.setFailure(failure);
        } else {
            read = true;
            loop.quit();
        }
    };
    // Asked before the window loads, which may take the read's end in passing.
    keyring->whenFinished(finished);
    engine.setInitialProperties({{QStringLiteral("launchKeyring"), QVariant::fromValue(&state)}});
    engine.load(mainViewURL());
    auto* window = engine.rootObjects().isEmpty() ? nullptr
                                                  : qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
    if (!window) {
        keyring->whenFinished({});
        return !keyring->failure();
    }
    LinuxAppRuntimeSupport::keepCursorSteadyWhereTheProcessorDraws(*window);
    // A close is taken on the UI thread, which Qt holds while a frame ahead draws.
    const std::unique_ptr<QObject> framesInTurn = LinuxAppRuntimeSupport::askNoFrameWhileOneDraws(*window);
    // Where the launch ends at once while nothing is held, a quit does not
    // wait for the window's teardown, nor that for the frame it draws.
    const auto quit = [&loop] {
        LinuxAppRuntimeSupport::endNowIfNothingIsHeld();
        loop.quit();
    };
    QObject::connect(window, &QWindow::visibleChanged, &loop, [quit](bool visible) {
        if (!visible) quit();
    });
    QObject::connect(&state, &LaunchKeyringState::quitAsked, &loop, quit);
    // Left unread: the read's own wait ends on it too.
    std::optional<QSocketNotifier> termination;
    if (const int fd = LinuxAppRuntimeSupport::terminationSignalFileDescriptor(); fd >= 0) {
        termination.emplace(fd, QSocketNotifier::Read);
        QObject::connect(&*termination, &QSocketNotifier::activated, &loop, [&termination, quit] {
            termination->setEnabled(false);
            quit();
        });
    }
    QObject::connect(&state, &LaunchKeyringState::tryAgainAsked, &loop, [&] {
        if (!state.unread()) return;
        state.setFailure(std::nullopt);
        keyring = std::make_unique<LaunchKeyringRead>(secureStore);
        keyring->whenFinished(finished);
    });
    if (!read) loop.exec();
    keyring->whenFinished({});
    window->setProperty("launchKeyring", QVariant::fromValue<QObject*>(nullptr));
    return read;
}

void QuendralMornexApp::runMainWindow(std::unique_ptr<QGuiApplication> application,
                                      std::unique_ptr<QQmlApplicationEngine>& engine,
                                      std::unique_ptr<QQmlComponent> mainViewTypes,
                                      std::unique_ptr<QuendralMornexApp> app, const std::function<void()>& lastStep)
{
    // A quit asked for while the store was made ends the program before the
    // application shows (and before the window is made, where none waited).
    if (LinuxAppRuntimeSupport::terminationSignalHeld()) {
        mainViewTypes.reset();
        endAfterQuit(0, std::move(application), std::move(engine), std::move(app), lastStep);
    }
    if (engine->rootObjects().isEmpty()) {
        engine->setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}});
        engine->load(mainViewURL());
    } else {
        // The window that waited for the keyring takes the application in place.
        engine->rootObjects().constFirst()->setProperty("app", QVariant::fromValue(app.get()));
    }
    mainViewTypes.reset();
    // Once the main window has gone (its close asked first where it had to),
    // the program ends whatever another window would ask: Qt's own quit at
    // the last window's close first asks every window to close, and gives up
    // where one keeps itself open (a sheet whose refresh refuses its close).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!engine->rootObjects().isEmpty()) {
        if (auto* window = qobject_cast<QWindow*>(engine->rootObjects().constFirst())) {
            QObject::connect(window, &QWindow::visibleChanged, application.get(), [](bool visible) {
                if (!visible) QCoreApplication::exit(0);
            });
        }
    }
    int status = 1;
    // Left to the process's end: a signal while the quit goes on ends nothing.
    const std::unique_ptr<QObject> quitOnSignal = LinuxAppRuntimeSupport::quitOnTerminationSignals();
    if (!engine->rootObjects().isEmpty()) status = application->exec();
    endAfterQuit(status, std::move(application), std::move(engine), std::move(app), lastStep);
}

namespace {

/// Whether the web engine was loaded, with the first web view shown.
bool webEngineLoaded()
{
    void* loaded = ::dlopen("libQt6WebEngineCore.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (loaded) ::dlclose(loaded);
    return loaded != nullptr;
}

} // namespace

void QuendralMornexApp::endAfterQuit(int status, std::unique_ptr<QGuiApplication> application,
                                     std::unique_ptr<QQmlApplicationEngine> engine,
                                     std::unique_ptr<QuendralMornexApp> app, const std::function<void()>& lastStep)
{
    // A fold of the journal under way stops first: on every core but one it
    // would take the processor and the allocator from the teardown below,
    // seconds of it in a large workspace. The journal stands in for it, and a
    // later launch folds it.
    if (app) app->store()->drafts()->files().stopSavedDraftsFoldForQuit();
    // The windows go while the application still delivers events; the main
    // view's state and the store lean on nothing of them.
    engine.reset();
    if (app) app->closeForQuit();
    // The web engine's threads stop and its helper processes are reaped only
    // as the application object goes, which leaves nothing for the store.
    if (webEngineLoaded()) {
        app.reset();
        AppRuntimeSupport::shutDown(std::move(application));
    }
    if (lastStep) lastStep();
    // Nothing is torn down, nor flushed: the application prints only to the
    // unbuffered standard error, and a stream's lock may be held by a thread
    // that waits on a full pipe.
    ::_exit(status);
}

} // namespace quendral
