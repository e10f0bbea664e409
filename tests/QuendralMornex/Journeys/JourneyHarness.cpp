#include "QuendralMornex/Journeys/JourneyHarness.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtTest/QTest>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/ImageFixtures.h"
#include "support/ProviderTestHelpers.h"

namespace quendral::test_support {

namespace fs = std::filesystem;
using testing_support::QuickScene;

namespace {

/// Nothing listens there: an update check fails at once and quietly.
constexpr const char* closedUpdateSite = "http://127.0.0.1:9/";
/// Beside the data folder, as the seller's own documents folder is.
constexpr const char* documentsFolderName = "Documents";

} // namespace

/// Records every message the application logs (and still lets it through to
/// the handler before), so that a journey can prove no secret reached a log
/// line. One recorder at a time: journeys run one per process.
class JourneyHarness::LogLines {
public:
    LogLines()
    {
        current_ = this;
        previous_ = qInstallMessageHandler(&LogLines::record);
    }
    ~LogLines()
    {
        qInstallMessageHandler(previous_);
        const std::lock_guard lock(mutex_);
        current_ = nullptr;
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    std::vector<std::string> lines() const
    {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QtMessageHandler previous = nullptr;
        {
            // Workers log too: the lock guards the list and the recorder's life.
            const std::lock_guard lock(mutex_);
            if (current_) {
                current_->lines_.push_back(message.toStdString());
                previous = current_->previous_;
            }
        }
        if (previous) previous(type, context, message);
    }

    static inline std::mutex mutex_;
    static inline LogLines* current_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    std::vector<std::string> lines_;
};

JourneyHarness::JourneyHarness(int journey) : JourneyHarness(QStringLiteral("Journey%1").arg(journey)) {}

JourneyHarness::JourneyHarness(QString screenshotPrefix)
    : screenshotPrefix_(std::move(screenshotPrefix)), logLines_(std::make_unique<LogLines>())
{
    // The data folder sits one level down, so that anything the application
    // writes beside it shows in the scratch folder.
    appFolder = dataFolder / "QuendralMornex";
    useRealSecretService();
}

JourneyHarness::~JourneyHarness()
{
    quit();
    removeRealSecrets();
}

void JourneyHarness::launch(QSize windowSize)
{
    AppStore::Environment launched = environment();
    // The waits between AI attempts go through the fixture's sleep as well,
    // so that a journey through a provider's trouble takes no real time and
    // sees what the application waited.
    if (sleep) {
        launched.llmRetrySleep = [wait = sleep](std::chrono::duration<double> duration) {
            wait(duration, CancellationToken());
        };
    }
    app_ = std::make_unique<QuendralMornexApp>(std::move(launched),
                                               testing_support::updateControllerCheckingAt(closedUpdateSite));
    adoptStore(app_->store());
    PlatformWorkspace::configure(desktop);
    scene_ = QuickScene::load(QStringLiteral("Shell/Main.qml"),
                              {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(app_.get())}},
                               .windowSize = windowSize,
                               .making = screenMaking});
}

void JourneyHarness::quit()
{
    // The windows go first, then the application object, as the program does.
    scene_.reset();
    adoptStore(nullptr);
    app_.reset();
    PlatformWorkspace::configure(nullptr);
}

void JourneyHarness::relaunch()
{
    quit();
    // A new process reads the keyring afresh.
    secureStore = std::make_shared<SingleRecordSecureValueStore>(
        realSecretService, std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    launch();
}

void JourneyHarness::signInAndRemember()
{
    signIn();
    store().saveProfileToDisk();
}

void JourneyHarness::useOpenAIKey(const std::string& key)
{
    UserProfile profile = store().profile();
    profile.openAIAPIKey = key;
    profile.selectedLLMProvider = LLMProvider::openAI;
    store().setProfile(profile);
}

std::vector<fs::path> JourneyHarness::photoFixtures(int jpegCount)
{
    const fs::path folder = picturesFolder();
    fs::create_directories(folder);
    std::vector<fs::path> photos;
    for (int index = 1; index <= jpegCount; ++index) {
        photos.push_back(folder / ("photo-" + std::to_string(index) + ".jpg"));
        if (!fs::exists(photos.back())) files::writeAtomically(photos.back(), test::jpegPhoto(320 + 8 * index, 240));
    }
    photos.push_back(folder / ("photo-" + std::to_string(jpegCount + 1) + ".heic"));
    if (!fs::exists(photos.back())) files::writeAtomically(photos.back(), test::heicFixture());
    return photos;
}

SavedListingDraft JourneyHarness::makeDraftWithRealPhotos()
{
    SavedListingDraft made = makeDraft();
    const fs::path folder = store().backings().draftImagesDirectoryPath;
    int index = 0;
    for (const SavedDraftImage& image : made.images)
        files::writeAtomically(folder / image.storedFilename, test::jpegPhoto(400, 300 + 20 * index++));
    return made;
}

fs::path JourneyHarness::picturesFolder() const { return dataFolder / "Pictures"; }

fs::path JourneyHarness::documentsFolder()
{
    const fs::path folder = dataFolder / documentsFolderName;
    fs::create_directories(folder);
    return folder;
}

ContentView& JourneyHarness::view() { return *app_->contentView(); }

namespace {

/// The shown windows, guarded: a search that scrolls a long editor through
/// its parts runs the event loop, in which a window can go.
std::vector<QPointer<QQuickWindow>> shownQuickWindows()
{
    std::vector<QPointer<QQuickWindow>> shown;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(window);
        if (quickWindow && quickWindow->isVisible()) shown.emplace_back(quickWindow);
    }
    return shown;
}

/// The named item that `find` finds in any shown window: one that shows before one that is hidden.
QQuickItem* itemFoundInAnyWindow(QObject* (*find)(QObject*, const QString&), const QString& objectName)
{
    QPointer<QQuickItem> hidden;
    for (const QPointer<QQuickWindow>& quickWindow : shownQuickWindows()) {
        if (!quickWindow || !quickWindow->isVisible()) continue;
        if (auto* found = qobject_cast<QQuickItem*>(find(quickWindow->contentItem(), objectName))) {
            if (found->isVisible()) return found;
            if (!hidden) hidden = found;
        }
    }
    return hidden;
}

} // namespace

QQuickItem* JourneyHarness::itemInAnyWindow(const QString& objectName)
{
    // The main window keeps hidden editors whose items share names with a sheet's: the one that shows wins.
    // What is made already is looked through first, in every window: scrolling
    // the main window's long editors through their parts, to find an item a
    // sheet shows, costs a frame or more for each part.
    const QPointer<QQuickItem> made = madeItemInAnyWindow(objectName);
    if (made && made->isVisible()) return made;
    QQuickItem* found = itemFoundInAnyWindow(&testing_support::findObject, objectName);
    return found && (found->isVisible() || !made) ? found : made.data();
}

QQuickItem* JourneyHarness::madeItemInAnyWindow(const QString& objectName)
{
    return itemFoundInAnyWindow(&testing_support::findMadeObject, objectName);
}

QObject* JourneyHarness::objectInAnyWindow(const QString& objectName)
{
    for (const QPointer<QQuickWindow>& quickWindow : shownQuickWindows()) {
        if (!quickWindow || !quickWindow->isVisible()) continue;
        if (QObject* found = testing_support::findObject(quickWindow->contentItem(), objectName)) return found;
    }
    return nullptr;
}

QQuickItem* JourneyHarness::itemInside(const QString& ownerName, const QString& objectName)
{
    QQuickItem* owner = itemInAnyWindow(ownerName);
    return owner ? qobject_cast<QQuickItem*>(testing_support::findObject(owner, objectName)) : nullptr;
}

int JourneyHarness::shownTextsContaining(const QString& needle)
{
    int count = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(window);
        if (!quickWindow || !quickWindow->isVisible()) continue;
        // A sheet's window is a child of the main window's: each item counts in its own window only.
        for (QQuickItem* item : quickWindow->findChildren<QQuickItem*>()) {
            if (item->window() != quickWindow || !item->isVisible() || !item->inherits("QQuickText")) continue;
            count += item->property("text").toString().contains(needle);
        }
    }
    return count;
}

QQuickItem* JourneyHarness::waitForItem(const QString& objectName, std::chrono::milliseconds timeout)
{
    QQuickItem* found = nullptr;
    waitUntil(
        [&] {
            found = itemInAnyWindow(objectName);
            return found && found->isVisible();
        },
        timeout);
    return found && found->isVisible() ? found : nullptr;
}

bool JourneyHarness::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    return scene_->waitUntil(done, timeout);
}

void JourneyHarness::click(QQuickItem* target)
{
    ASSERT_TRUE(target && target->window());
    const QPointer<QQuickItem> item = target;
    const QString name = item->objectName();
    // A click brings its window to the front, so that its field takes the keys that follow.
    if (QGuiApplication::focusWindow() != item->window()) {
        item->window()->requestActivate();
        ASSERT_TRUE(waitUntil([&] { return !item || QGuiApplication::focusWindow() == item->window(); }))
            << "the window of " << name.toStdString() << " takes the focus before the click";
        ASSERT_TRUE(item && item->window()) << name.toStdString() << " went while its window took the focus";
    }
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    scene_->settle();
}

void JourneyHarness::click(const QString& objectName)
{
    // The scroll and the wait run the event loop, which can make the item anew
    // (a list's row, a card made again): then the new one is found and waited for.
    for (int look = 0; look < 3; ++look) {
        const QPointer<QQuickItem> item = waitForItem(objectName);
        ASSERT_TRUE(item) << "nothing named " << objectName.toStdString() << " shows";
        scrollIntoView(item);
        // A section that is still opening moves what lies below it.
        if (item) testing_support::waitUntilStill(item);
        // An item unmade leaves its window at once and is deleted later.
        if (item && item->window()) return click(item);
    }
    FAIL() << objectName.toStdString() << " was made anew at each of three looks";
}

void JourneyHarness::typeInto(QQuickItem* target, const QString& text)
{
    const QPointer<QQuickItem> item = target;
    ASSERT_NO_FATAL_FAILURE(click(item));
    ASSERT_TRUE(waitUntil([&] { return !item || item->hasActiveFocus(); }) && item) << "the field takes no focus";
    for (const QChar character : text) QTest::keyClick(item->window(), character.toLatin1());
    scene_->settle();
}

void JourneyHarness::typeText(const QString& text)
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) window = scene_->window();
    for (const QChar character : text) QTest::keyClick(window, character.toLatin1());
    scene_->settle();
}

void JourneyHarness::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window) window = scene_->window();
    QTest::keyClick(window, key, modifiers);
    scene_->settle();
}

void JourneyHarness::scrollIntoView(QQuickItem* item)
{
    if (!item) return;
    for (QQuickItem* parent = item->parentItem(); parent; parent = parent->parentItem()) {
        if (!parent->inherits("QQuickFlickable")) continue;
        auto* content = parent->property("contentItem").value<QQuickItem*>();
        if (!content) continue;
        const QPointF at = item->mapToItem(content, QPointF(0, 0));
        const qreal shownTop = parent->property("contentY").toReal();
        if (at.y() < shownTop || at.y() + item->height() > shownTop + parent->height()) {
            const qreal bottomRoom = std::max(0.0, parent->property("contentHeight").toReal() - parent->height());
            // Some room above, so that a dropdown opened below it shows too.
            parent->setProperty("contentY", std::clamp(at.y() - 40.0, 0.0, bottomRoom));
        }
        // A wide table scrolls sideways until the item shows whole.
        const qreal shownLeft = parent->property("contentX").toReal();
        if (at.x() < shownLeft || at.x() + item->width() > shownLeft + parent->width()) {
            const qreal rightRoom = std::max(0.0, parent->property("contentWidth").toReal() - parent->width());
            const qreal furthest = std::max(0.0, std::min(rightRoom, at.x()));
            parent->setProperty("contentX", std::clamp(at.x() + item->width() - parent->width() + 20.0, 0.0, furthest));
        }
    }
    scene_->settle();
}

void JourneyHarness::answerFileDialog(const QString& dialogName, const std::vector<fs::path>& files)
{
    QObject* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        dialog = objectInAnyWindow(dialogName);
        // A save panel names the FileDialog it holds.
        if (auto* held = dialog ? dialog->property("dialog").value<QObject*>() : nullptr) dialog = held;
        return dialog && dialog->property("visible").toBool();
    })) << "the file dialog "
        << dialogName.toStdString() << " never opens";
    QList<QUrl> urls;
    for (const fs::path& file : files) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    ASSERT_FALSE(urls.isEmpty());
    if (urls.size() == 1) {
        dialog->setProperty("selectedFile", urls.front());
        ASSERT_EQ(dialog->property("selectedFile").toUrl(), urls.front()) << "the dialog holds the file chosen";
    } else {
        // Qt 6.4's FileDialog takes several files only through its older property.
        dialog->setProperty("currentFiles", QVariant::fromValue(urls));
        ASSERT_EQ(dialog->property("selectedFiles").value<QList<QUrl>>(), urls) << "the dialog holds the files chosen";
    }
    // The accept button's signal: the dialog's owner reads the files and closes it.
    QMetaObject::invokeMethod(dialog, "accepted");
    scene_->settle();
}

bool JourneyHarness::waitUntilWorkspaceUnblocked(std::chrono::milliseconds timeout)
{
    return waitUntil(
        [] {
            QQuickItem* overlay = itemInAnyWindow(QStringLiteral("workspaceOverlay"));
            return !overlay || !overlay->isVisible();
        },
        timeout);
}

void JourneyHarness::pause(std::chrono::milliseconds duration) { scene_->settle(duration); }

bool JourneyHarness::isSheetWindow(const QWindow* window) { return window && window->transientParent(); }

QImage JourneyHarness::picture(QQuickWindow* window)
{
    QImage image = window->grabWindow();
    if (!isSheetWindow(window)) return image;
    // An alert over a sheet is a window of its own: the seller sees it over
    // the sheet, so the sheet's picture holds it where it stands.
    for (QWindow* shown : QGuiApplication::topLevelWindows()) {
        auto* over = qobject_cast<QQuickWindow*>(shown);
        if (!over || over == window || !over->isVisible() || over->transientParent() != window) continue;
        QPainter painter(&image);
        painter.drawImage(over->geometry().topLeft() - window->geometry().topLeft(), picture(over));
    }
    return image;
}

void JourneyHarness::screenshot(const QString& step, QQuickItem* item)
{
    QQuickWindow* window = item ? item->window() : scene_->window();
    ASSERT_TRUE(window);
    const QString name = QStringLiteral("%1-%2.png").arg(screenshotPrefix_, step);
    if (step.contains(QStringLiteral("sheet"), Qt::CaseInsensitive) && !isSheetWindow(window)) {
        ADD_FAILURE() << name.toStdString() << " is named for a sheet but would show the main window: "
                      << "give the screenshot an item of the sheet";
        return;
    }
    fs::create_directories(testing_support::screenshotFolder());
    const fs::path file = testing_support::screenshotFolder() / name.toStdString();
    EXPECT_TRUE(picture(window).save(QString::fromStdString(file.string()))) << file;
}

void JourneyHarness::expectDataFolderClean(const std::vector<std::string>& moreSecrets)
{
    expectNoSecretInAnyFile();
    for (const auto& entry : fs::recursive_directory_iterator(appFolder)) {
        if (!entry.is_regular_file()) continue;
        const std::string contents = files::readTextFile(entry.path());
        for (const std::string& secret : moreSecrets)
            EXPECT_EQ(contents.find(secret), std::string::npos) << entry.path() << " holds " << secret;
    }
    std::vector<std::string> secrets = ebaySecrets();
    secrets.insert(secrets.end(), moreSecrets.begin(), moreSecrets.end());
    for (const std::string& line : logLines_->lines()) {
        for (const std::string& secret : secrets)
            EXPECT_EQ(line.find(secret), std::string::npos) << "a log line holds a secret: " << line;
    }
    for (const auto& entry : fs::directory_iterator(dataFolder.path())) {
        if (entry.path() == picturesFolder() || entry.path() == dataFolder / documentsFolderName) continue;
        EXPECT_EQ(entry.path(), appFolder) << "written outside the data folder: " << entry.path();
    }
}

} // namespace quendral::test_support
