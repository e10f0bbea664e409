#include "QuendralMornex/Shell/QuendralMornex.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <memory>
#include <utility>

#include "QuendralCore/AppIdentity.h"
#include "QuendralMornex/Shell/AppRuntimeSupport.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"

namespace quendral {

QuendralMornexApp::QuendralMornexApp(std::optional<std::filesystem::path> appDirectoryURL,
                                     UpdateControllerFactory updateControllerFactory, QObject* parent)
    : QObject(parent),
      appDirectoryURL_(std::move(appDirectoryURL)),
      updateControllerFactory_(std::move(updateControllerFactory))
{
}

AppStore* QuendralMornexApp::store()
{
    if (!store_) store_ = new AppStore(appDirectoryURL_, nullptr, this);
    return store_;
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
    auto settings = std::make_shared<QSettings>(
        QString::fromStdString(settingsFile(store()->appDirectoryURL()).string()), QSettings::IniFormat);
    return new AppUpdateController(AppReleasePlatform::linux, AppUpdateController::defaultManifestURL(),
                                   AppUpdateController::currentInstalledRelease(),
                                   std::make_shared<CurlHttpClient>(options), std::move(settings), date::now,
                                   automaticCheckInterval, AppUpdateController::defaultUpdateSiteDomain(),
                                   std::chrono::seconds(12), this);
}

QUrl QuendralMornexApp::mainViewURL() { return QUrl(QStringLiteral("qrc:/QuendralMornex/qml/Main.qml")); }

std::filesystem::path QuendralMornexApp::settingsFile(const std::filesystem::path& dataFolder)
{
    return dataFolder / "settings.ini";
}

int QuendralMornexApp::exec(int argc, char** argv)
{
    // The web engine must be set up before the application object exists.
    QtWebEngineQuick::initialize();
    auto application = std::make_unique<QGuiApplication>(argc, argv);

    const std::filesystem::path dataFolder = AppIdentity::resolvedAppSupportDirectoryURL();
    AppRuntimeSupport::prepareForLaunch(dataFolder);
    LinuxAppRuntimeSupport::configureControlsStyle();

    auto app = std::make_unique<QuendralMornexApp>();
    auto engine = std::make_unique<QQmlApplicationEngine>();
    // The windows and web views go while the application still delivers
    // events, then the store, and the application object last.
    QObject::connect(application.get(), &QCoreApplication::aboutToQuit, application.get(), [&engine] { engine.reset(); });
    QObject::connect(
        engine.get(), &QQmlApplicationEngine::objectCreationFailed, application.get(),
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine->setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}});
    engine->load(mainViewURL());
    int status = 1;
    if (!engine->rootObjects().isEmpty()) status = application->exec();
    engine.reset();
    app.reset();
    AppRuntimeSupport::shutDown(std::move(application));
    return status;
}

} // namespace quendral
