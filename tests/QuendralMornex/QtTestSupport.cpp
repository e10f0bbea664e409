#include "QuendralMornex/QtTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QSettings>
#include <QSize>
#include <QTemporaryFile>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "QuendralFoundation/Images.h"
#include "QuendralMornex/Shell/AppRuntimeSupport.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/ImageFixtures.h"

Q_IMPORT_QML_PLUGIN(QuendralMornexPlugin)

namespace quendral::testing_support {

namespace {

/// Names of this process's threads that belong to the web engine's browser
/// side (its I/O thread, GPU thread and compositors), which its shutdown stops
/// and joins.
QStringList runningWebEngineThreads()
{
    QStringList running;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        for (const char* engineThread : {"Chrome_IOThread", "Chrome_InProcGp", "VizCompositorTh", "CompositorTileW"}) {
            if (name == engineThread) running << QString::fromStdString(name);
        }
    }
    return running;
}

/// The offscreen platform's screen as a test process meets it: the size
/// `testScreenVariable` names, else a desktop's 1920 by 1200 (the platform's
/// own 800 by 800 is smaller than the main window), its frame a window
/// manager's. The platform reads it from a file named in its own variable
/// when the application is made; the variable is put back after, so a child
/// of a test starts from the plain platform name and its own screen.
class OffscreenScreen {
public:
    OffscreenScreen()
    {
        if (platform_ != "offscreen") return;
        QSize size(1920, 1200);
        const QList<QByteArray> named = qgetenv(testScreenVariable).split('x');
        if (named.size() == 2 && named[0].toInt() > 0 && named[1].toInt() > 0)
            size = QSize(named[0].toInt(), named[1].toInt());
        const QJsonObject screen{
            {"name", "test-screen"}, {"x", 0}, {"y", 0}, {"width", size.width()}, {"height", size.height()}};
        const QJsonObject configuration{{"windowFrameMargins", true}, {"screens", QJsonArray{screen}}};
        if (!file_.open()) return;
        file_.write(QJsonDocument(configuration).toJson());
        file_.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file_.fileName()));
    }
    ~OffscreenScreen() { qputenv("QT_QPA_PLATFORM", platform_); }

private:
    const QByteArray platform_ = qgetenv("QT_QPA_PLATFORM");
    QTemporaryFile file_;
};

/// Makes the application object once, before the first test (the web engine
/// must be set up before it exists), and deletes it after the last one.
/// Deleting it runs the web engine's shutdown, which stops Chromium's threads
/// and processes; an application left for the process to reclaim leaves those
/// threads running while exit() frees the heap under them, which now and then
/// corrupts it.
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (QCoreApplication::instance()) return;
        LinuxAppRuntimeSupport::prepareForWebViews();
        LinuxAppRuntimeSupport::configureTextureAtlas();
        static int argc = 1;
        static char name[] = "QuendralMornexTests";
        static char* argv[] = {name, nullptr};
        const OffscreenScreen screen;
        application_ = std::make_unique<QGuiApplication>(argc, argv);
        LinuxAppRuntimeSupport::configureControlsStyle();
    }

    void TearDown() override
    {
        if (!application_) return;
        AppRuntimeSupport::shutDown(std::move(application_));
        const QStringList running = runningWebEngineThreads();
        EXPECT_TRUE(running.isEmpty()) << "the web engine still runs after the application was deleted: "
                                       << running.join(", ").toStdString();
    }

private:
    std::unique_ptr<QGuiApplication> application_;
};

[[maybe_unused]] const auto* const registeredEnvironment = ::testing::AddGlobalTestEnvironment(
    new QtApplicationEnvironment());

} // namespace

bool processEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeout.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

namespace {

/// Asks `window` for a frame and runs the event loop until it has drawn one; false when none came in time.
/// The frame lays out (polishes) everything changed before it, as the seller sees it drawn.
bool drawNextFrame(QQuickWindow* window, std::chrono::milliseconds timeout)
{
    if (timeout.count() <= 0) return false;
    // Held by the call as well: where a render thread draws (a real window),
    // a frame's signal is queued to this thread and a second one may still
    // arrive after the disconnect, once this frame of the stack is gone.
    const auto drawn = std::make_shared<bool>(false);
    const QMetaObject::Connection connection = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                                                [drawn] { *drawn = true; });
    window->update();
    const bool inTime = processEventsUntil([&drawn] { return *drawn; }, timeout);
    QObject::disconnect(connection);
    return inTime;
}

} // namespace

bool waitUntilStill(QQuickItem* item, std::chrono::milliseconds timeout)
{
    QElapsedTimer timer;
    timer.start();
    const QPointer<QQuickItem> watched(item);
    std::optional<QPointF> last;
    for (;;) {
        QQuickWindow* window = watched ? watched->window() : nullptr;
        if (!window) return false;
        const QPointF now = watched->mapToScene(QPointF(0, 0));
        if (last == now) return true;
        last = now;
        if (!drawNextFrame(window, timeout - std::chrono::milliseconds(timer.elapsed()))) return false;
    }
}

void processEventsFor(std::chrono::milliseconds duration)
{
    processEventsUntil([] { return false; }, duration);
}

QObject* findMadeObject(QObject* root, const QString& objectName)
{
    if (!root) return nullptr;
    if (root->objectName() == objectName) return root;
    // A part a long editor unmakes leaves the scene at once but is deleted only
    // later, names and all: below an item in a window, an item no longer in it
    // is passed over, or a search would keep finding the part unmade.
    const auto* rootItem = qobject_cast<QQuickItem*>(root);
    const bool inScene = rootItem && rootItem->window();
    for (QObject* found : root->findChildren<QObject*>(objectName)) {
        const auto* item = qobject_cast<QQuickItem*>(found);
        if (!inScene || !item || item->window()) return found;
    }
    // Visual children of items are not always QObject children.
    if (auto* item = qobject_cast<QQuickItem*>(root)) {
        for (QQuickItem* child : item->childItems()) {
            if (QObject* found = findMadeObject(child, objectName)) return found;
        }
    }
    if (auto* window = qobject_cast<QQuickWindow*>(root)) return findMadeObject(window->contentItem(), objectName);
    return nullptr;
}

namespace {

QQuickItem* scrollAreaOfPart(const QQuickItem* part) { return part->property("viewport").value<QQuickItem*>(); }

/// A shown part of a long editor that waits to be scrolled to before it is made.
bool isUnmadePart(const QQuickItem* item)
{
    return QByteArray(item->metaObject()->className()).startsWith("OnScreenLoader") && item->isVisible() &&
           scrollAreaOfPart(item) && !item->property("item").value<QObject*>();
}

void collectUnmadeParts(QQuickItem* item, std::vector<QQuickItem*>& parts)
{
    if (!item->isVisible()) return;
    if (isUnmadePart(item)) parts.push_back(item);
    for (QQuickItem* child : item->childItems()) collectUnmadeParts(child, parts);
}

/// Runs the event loop until the window's engine has made everything it is making in steps (an
/// asynchronous Loader's item, a part scrolled near) and the window has drawn it: a part half made
/// stands in the scene unsized, and one just made stands unplaced until the next frame lays it out.
/// That frame places the long editors' parts, which can set more of them making: then the wait
/// goes on until a frame starts nothing more.
void waitUntilMadeAndDrawn(QQuickItem* rootItem)
{
    if (!rootItem) return;
    QQmlEngine* engine = qmlEngine(rootItem);
    if (!engine && rootItem->window()) engine = qmlEngine(rootItem->window());
    for (const QQuickItem* child : rootItem->childItems()) {
        if (engine) break;
        engine = qmlEngine(child);
    }
    const QPointer<QQmlEngine> guardedEngine = engine;
    const auto making = [&guardedEngine] {
        QQmlIncubationController* controller = guardedEngine ? guardedEngine->incubationController() : nullptr;
        return controller && controller->incubatingObjectCount() > 0;
    };
    // What the engine makes can unmake the root (a Loader's item replaced): it is looked at again after each wait.
    const QPointer<QQuickItem> root = rootItem;
    QElapsedTimer timer;
    timer.start();
    const std::chrono::milliseconds timeout(5000);
    do {
        if (!processEventsUntil([&] { return !making(); }, timeout - std::chrono::milliseconds(timer.elapsed())))
            return;
        QQuickWindow* window = root ? root->window() : nullptr;
        if (!window || !drawNextFrame(window, timeout - std::chrono::milliseconds(timer.elapsed()))) return;
    } while (making());
}

} // namespace

bool visitEachScrolledToPart(QQuickItem* rootItem, const std::function<bool()>& visit)
{
    const QPointer<QQuickItem> root = rootItem;
    waitUntilMadeAndDrawn(root);
    if (visit()) return true;
    if (!root) return false;
    std::vector<QPointer<QQuickItem>> tried;
    std::vector<std::pair<QPointer<QQuickItem>, qreal>> startedAt;
    // Each part made can hold parts of its own (a card's rows), so the search runs until none is left untried.
    for (int round = 0; round < 400; ++round) {
        std::vector<QQuickItem*> parts;
        collectUnmadeParts(root, parts);
        const auto untried = std::find_if(parts.begin(), parts.end(), [&](QQuickItem* part) {
            return std::none_of(tried.begin(), tried.end(),
                                [&](const QPointer<QQuickItem>& seen) { return seen == part; });
        });
        if (untried == parts.end()) break;
        QPointer<QQuickItem> part = *untried;
        tried.emplace_back(part);
        QQuickItem* area = scrollAreaOfPart(part);
        if (std::none_of(startedAt.begin(), startedAt.end(), [&](const auto& entry) { return entry.first == area; }))
            startedAt.emplace_back(area, area->property("contentY").toReal());
        auto* content = area->property("contentItem").value<QQuickItem*>();
        const qreal top = part->mapToItem(content, QPointF(0, 0)).y();
        const qreal room = std::max(0.0, area->property("contentHeight").toReal() - area->height());
        area->setProperty("contentY", std::clamp(top - 40.0, 0.0, room));
        processEventsUntil([&] { return !part || part->property("item").value<QObject*>(); },
                           std::chrono::milliseconds(1000));
        processEventsFor(std::chrono::milliseconds(20));
        // Parts the scroll brought near are made too, each in its own steps.
        waitUntilMadeAndDrawn(root);
        if (visit()) return true;
        if (!root) break;
    }
    for (const auto& [area, contentY] : startedAt) {
        if (area) area->setProperty("contentY", contentY);
    }
    if (!startedAt.empty()) processEventsFor(std::chrono::milliseconds(30));
    return false;
}

QObject* findObject(QObject* root, const QString& objectName)
{
    QObject* found = findMadeObject(root, objectName);
    if (found || !root) return found;
    auto* rootItem = qobject_cast<QQuickItem*>(root);
    if (auto* window = qobject_cast<QQuickWindow*>(root)) rootItem = window->contentItem();
    // The scrolls wait on the event loop, which can unmake the root too.
    const QPointer<QObject> searched = root;
    visitEachScrolledToPart(rootItem,
                            [&] { return searched && (found = findMadeObject(searched, objectName)) != nullptr; });
    return found;
}

LoadedView::LoadedView(const QString& file, const QVariantMap& initialProperties, ViewMaking making)
{
    create(QUrl(QStringLiteral("qrc:/QuendralMornex/") + file), nullptr, initialProperties, making);
}

std::unique_ptr<LoadedView> LoadedView::fromSource(const QByteArray& qml, const QVariantMap& initialProperties,
                                                   ViewMaking making)
{
    std::unique_ptr<LoadedView> view(new LoadedView());
    view->create(QUrl(QStringLiteral("qrc:/QuendralMornexTests/Inline.qml")), &qml, initialProperties, making);
    return view;
}

void LoadedView::create(const QUrl& url, const QByteArray* source, const QVariantMap& initialProperties,
                        ViewMaking making)
{
    engine_ = std::make_unique<QQmlEngine>();
    QuendralMornexApp::prepareEngine(*engine_);
    QObject::connect(engine_.get(), &QQmlEngine::warnings, engine_.get(), [this](const QList<QQmlError>& warnings) {
        for (const auto& warning : warnings) problems_ << warning.toString();
    });
    QQmlComponent component(engine_.get());
    if (source) {
        component.setData(*source, url);
    } else {
        component.loadUrl(url);
    }
    const std::string name = url.toString().toStdString();
    if (component.isError()) {
        for (const auto& error : component.errors()) problems_ << error.toString();
        ADD_FAILURE() << name << " did not load: " << problems_.join('\n').toStdString();
        return;
    }
    root_ = component.beginCreate(engine_->rootContext());
    if (!root_) {
        for (const auto& error : component.errors()) problems_ << error.toString();
        ADD_FAILURE() << name << " was not created: " << problems_.join('\n').toStdString();
        return;
    }
    auto* rootWindow = qobject_cast<QQuickWindow*>(root_);
    if (making == ViewMaking::inSteps && rootWindow && !engine_->incubationController())
        engine_->setIncubationController(rootWindow->incubationController());
    component.setInitialProperties(root_, initialProperties);
    component.completeCreate();
    if (component.isError()) {
        for (const auto& error : component.errors()) problems_ << error.toString();
        ADD_FAILURE() << name << " was not created: " << problems_.join('\n').toStdString();
        return;
    }
    if (auto* item = qobject_cast<QQuickItem*>(root_)) {
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(800, 600);
        item->setParentItem(window_->contentItem());
        if (item->width() <= 0) item->setWidth(window_->width());
        if (item->height() <= 0) item->setHeight(window_->height());
        window_->show();
        processEventsFor(std::chrono::milliseconds(20));
    }
}

LoadedView::~LoadedView()
{
    delete root_;
    window_.reset();
}

QStringList LoadedView::problems() const { return problems_; }

std::function<AppUpdateController*(QuendralMornexApp&)> updateControllerCheckingAt(std::string manifestURL)
{
    return [manifestURL = std::move(manifestURL)](QuendralMornexApp& owner) {
        auto settings = std::make_shared<QSettings>(
            QString::fromStdString(QuendralMornexApp::settingsFile(owner.store()->appFolder()).string()),
            QSettings::IniFormat);
        return new AppUpdateController({.platform = AppReleasePlatform::linux,
                                        .manifestURL = manifestURL,
                                        .installedRelease = InstalledAppRelease{"2.0", 40},
                                        .urlSession = std::make_shared<CurlHttpClient>(),
                                        .userDefaults = std::move(settings),
                                        .now = date::now,
                                        .automaticCheckInterval = 86400,
                                        .updateSiteDomain = "quendralmornex.zelmoth.com"});
    };
}

std::vector<std::uint8_t> markedJpeg(int width, int height, std::uint8_t orientation)
{
    RgbaImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool marked = x < width / 2 && y < height / 2;
            std::uint8_t* pixel = &image.pixels[static_cast<std::size_t>((y * width + x) * 4)];
            pixel[0] = marked ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = marked ? 0 : 255;
            pixel[3] = 255;
        }
    }
    std::vector<std::uint8_t> jpeg = images::encodeJpeg(image, 0.95);
    if (orientation == 0) return jpeg;
    return test::withExifOrientation(jpeg, orientation);
}

QQuickWindow* loadMainWindow(QQmlApplicationEngine& engine, QuendralMornexApp& app, QStringList& warnings)
{
    QuendralMornexApp::prepareEngine(engine);
    QObject::connect(&engine, &QQmlEngine::warnings, [&warnings](const QList<QQmlError>& list) {
        for (const auto& warning : list) warnings << warning.toString();
    });
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}});
    engine.load(QuendralMornexApp::mainViewURL());
    if (engine.rootObjects().size() != 1) return nullptr;
    return qobject_cast<QQuickWindow*>(engine.rootObjects().front());
}

} // namespace quendral::testing_support
