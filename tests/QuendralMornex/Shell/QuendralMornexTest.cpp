#include "QuendralMornex/Shell/QuendralMornex.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/OperationLocks/ActivityOperationDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Components/AppPalette.h"
#include "QuendralMornex/Components/AppTypography.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"
#include "QuendralMornex/Platform/SecureStorage.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/LinuxAppRuntimeSupport.h"
#include "QuendralMornex/StoreShared/AsyncJobs.h"
#include "QuendralMornex/StoreShared/DataFolderLock.h"
#include "QuendralWorkflowCore/CategorySelection/EbayInventoryMappingCoordinator.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/ProviderClients/LLMProviderTransport.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/ChildTestProcess.h"
#include "support/LoopbackHttpServer.h"
#include "support/SmallDisk.h"
#include "support/WorkspaceDraftFiles.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;
using Clock = std::chrono::steady_clock;

const std::string availableManifest = R"({"schemaVersion": 1, "platforms": {"linux": {"available": true,
    "version": "2.4", "build": 45, "downloadPageURL": "https://quendralmornex.zelmoth.com/download"}}})";

/// The application as main() starts it, over a store of its own and an update
/// site on the loopback interface.
struct ApplicationStartTest : ::testing::Test, test_support::AppStoreFixture {
    LoopbackHttpServer updateSite;
    std::unique_ptr<QuendralMornexApp> app;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QStringList warnings;
    QQuickWindow* window = nullptr;

    void start()
    {
        // As main: the main window's types begin loading before the store reads its folder.
        engine = std::make_unique<QQmlApplicationEngine>();
        QuendralMornexApp::prepareEngine(*engine);
        const std::unique_ptr<QQmlComponent> types = QuendralMornexApp::startLoadingMainView(*engine);
        app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        window = testing_support::loadMainWindow(*engine, *app, warnings);
        ASSERT_TRUE(window);
    }
    /// As the child copy a parent test starts: the data folder the parent
    /// named in `folderVariable`, no release at the update site, and the
    /// application started as main() starts it; false, and nothing started,
    /// where no parent named one.
    bool startAsChildCopy(const char* folderVariable)
    {
        const char* folder = std::getenv(folderVariable);
        if (!folder) return false;
        appFolder = folder;
        updateSite.setFallback([](const RecordedRequest&) { return ScriptedResponse::status(404); });
        start();
        return true;
    }

    void TearDown() override
    {
        engine.reset();
        app.reset();
    }

    /// A fresh engine for a launch that waits for the keyring, its warnings collected.
    void prepareWaitingLaunch()
    {
        engine = std::make_unique<QQmlApplicationEngine>();
        QuendralMornexApp::prepareEngine(*engine);
        QObject::connect(engine.get(), &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const auto& warning : list) warnings << warning.toString();
        });
    }

    /// The item named `name` the launch's window shows. A view the window let
    /// go of lingers until the launch's own loop deletes it: the one shown counts.
    QQuickItem* shown(const char* name) const
    {
        if (engine->rootObjects().isEmpty()) return nullptr;
        auto* shownWindow = qobject_cast<QQuickWindow*>(engine->rootObjects().front());
        if (!shownWindow) return nullptr;
        std::vector<QQuickItem*> items{shownWindow->contentItem()};
        while (!items.empty()) {
            QQuickItem* item = items.back();
            items.pop_back();
            if (!item->isVisible()) continue;
            if (item->objectName() == QLatin1String(name)) return item;
            for (QQuickItem* child : item->childItems()) items.push_back(child);
        }
        return nullptr;
    }

    std::shared_ptr<class HeldKeyring> launchWaitingOnAHeldKeyring();

    QObject* find(const char* name) const { return testing_support::findObject(window, QString::fromLatin1(name)); }
    QQuickWindow* aboutWindow() const
    {
        return qobject_cast<QQuickWindow*>(window->findChild<QObject*>(QStringLiteral("about-quendral-mornex")));
    }
};

TEST(ApplicationStoreEnvironment, TheSecretServiceTheSystemClockAndTheBuildsAddresses)
{
    // Only made, never used: no test reads or writes the desktop's keyring.
    const AppStore::Environment live = QuendralMornexApp::liveStoreEnvironment("/nonexistent/Quendral Mornex");
    EXPECT_EQ(live.appFolder, std::filesystem::path("/nonexistent/Quendral Mornex"));
    EXPECT_EQ(live.legacyAppFolder, std::filesystem::path("/nonexistent/Varnhollow"));
    EXPECT_EQ(live.secureStore, DefaultQuendralMornexSecureStoreHolder::shared());
    ASSERT_TRUE(live.now);
    EXPECT_NEAR(date::unixSeconds(live.now()), date::unixSeconds(date::now()), 60);
    for (const auto environment : {EbayEnvironment::production, EbayEnvironment::sandbox}) {
        EXPECT_EQ(live.addresses.ebay.apiBaseURL(environment), apiBaseURL(environment));
        EXPECT_EQ(live.addresses.ebay.identityBaseURL(environment), identityBaseURL(environment));
        EXPECT_EQ(live.addresses.ebay.authBaseURL(environment), authBaseURL(environment));
        EXPECT_EQ(live.addresses.ebay.mediaAPIBaseURL(environment), mediaAPIBaseURL(environment));
        EXPECT_EQ(live.addresses.ebayGraphQLBaseURL(environment),
                  EbayInventoryMappingCoordinator::graphQLBaseURL(environment));
    }
    for (const auto provider :
         {LLMProvider::openAI, LLMProvider::google, LLMProvider::anthropic, LLMProvider::moonshot}) {
        EXPECT_EQ(live.addresses.llmProviderAPIBaseURL(provider), llmProviderAPIBaseURL(provider));
    }
}

TEST_F(ApplicationStartTest, OpensTheRootViewAndShowsTheBannerWhenAReleaseIsOffered)
{
    updateSite.enqueue(ScriptedResponse::json(availableManifest).withDelay(100ms));
    start();
    // The default of 1180 by 820, grown to the minimum width: never narrower than the window allows.
    EXPECT_EQ(window->width(), 1200);
    EXPECT_EQ(window->height(), 820);
    EXPECT_EQ(window->minimumWidth(), 1200);
    EXPECT_EQ(window->title(), QStringLiteral("Quendral Mornex"));

    auto* bannerSlot = qobject_cast<QQuickItem*>(find("bannerSlot"));
    auto* content = qobject_cast<QQuickItem*>(find("contentView"));
    ASSERT_TRUE(bannerSlot && content);
    // No release known yet: the main view starts at the top of the window.
    EXPECT_EQ(bannerSlot->height(), 0);
    EXPECT_EQ(content->y(), 0);

    // The launch task's automatic check finds a release: the banner slides in above the main view.
    ASSERT_TRUE(processEventsUntil([&] { return app->updateController()->shouldShowUpdateBanner(); }));
    ASSERT_TRUE(processEventsUntil([&] { return bannerSlot->height() > 20 && content->y() == bannerSlot->height(); }));
    EXPECT_EQ(updateSite.requestCount(), 1u);
    EXPECT_GT(content->height(), 600);

    // The store, the main view's state and the controller are the application's only ones.
    EXPECT_EQ(content->property("store").value<QObject*>(), app->store());
    EXPECT_EQ(content->property("contentView").value<QObject*>(), app->contentView());
    EXPECT_EQ(app->contentView()->store(), app->store());
    EXPECT_EQ(app->store()->appFolder(), dataFolder.path());
    EXPECT_FALSE(app->store()->lastErrorMessage());

    // "Remind Me Later" puts the banner away again.
    QMetaObject::invokeMethod(find("remindMeLaterButton"), "clicked");
    ASSERT_TRUE(processEventsUntil([&] { return bannerSlot->height() == 0 && content->y() == 0; }));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

/// Whether this process has the web engine's library loaded.
bool webEngineLoaded()
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        if (line.find("libQt6WebEngineCore.so") != std::string::npos) return true;
    }
    return false;
}

TEST_F(ApplicationStartTest, TheWebEngineLoadsWithTheFirstWebViewAndNotAtLaunch)
{
    // A test before this one in the same process may have shown a web view.
    if (webEngineLoaded()) GTEST_SKIP() << "the web engine was loaded before this test";
    updateSite.setFallback([](const RecordedRequest&) { return ScriptedResponse::status(404); });
    start();
    processEventsUntil([] { return false; }, 200ms);
    EXPECT_FALSE(webEngineLoaded()) << "a file the main window names by type imports the web engine";

    testing_support::LoadedView web(QStringLiteral("Components/EmbeddedWebView.qml"),
                                    {{QStringLiteral("url"), QUrl(QStringLiteral("data:text/html,<p>page</p>"))}});
    ASSERT_TRUE(web.root());
    EXPECT_TRUE(web.root()->property("webView").value<QObject*>());
    EXPECT_TRUE(webEngineLoaded());
}

TEST_F(ApplicationStartTest, MenuOpensTheOneAboutWindowAndChecksForUpdates)
{
    // A recent check keeps the launch from checking again.
    {
        QSettings settings(QString::fromStdString(QuendralMornexApp::settingsFile(dataFolder.path()).string()),
                           QSettings::IniFormat);
        settings.setValue(QString::fromLatin1(AppUpdateController::lastCheckKey), QDateTime::currentDateTimeUtc());
    }
    start();
    testing_support::processEventsFor(100ms);
    EXPECT_EQ(updateSite.requestCount(), 0u);

    QQuickWindow* about = aboutWindow();
    ASSERT_TRUE(about);
    EXPECT_FALSE(about->isVisible());
    EXPECT_EQ(about->title(), QStringLiteral("About Quendral Mornex"));

    QObject* aboutItem = find("aboutMenuItem");
    ASSERT_TRUE(aboutItem);
    QMetaObject::invokeMethod(aboutItem, "triggered");
    ASSERT_TRUE(processEventsUntil([&] { return about->isVisible(); }));
    EXPECT_EQ(about->width(), 480);
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    // Over the main window, wherever a window manager would or would not put it.
    EXPECT_EQ(about->transientParent(), window);
    EXPECT_LE((about->geometry().center() - window->geometry().center()).manhattanLength(), 4)
        << "about at " << about->x() << "," << about->y() << ", main window at " << window->x() << "," << window->y();
    QMetaObject::invokeMethod(aboutItem, "triggered");
    EXPECT_EQ(window->findChildren<QQuickWindow*>(QStringLiteral("about-quendral-mornex")).size(), 1);

    about->close();
    ASSERT_TRUE(processEventsUntil([&] { return !about->isVisible(); }));

    // "Check for Updates…" opens the About window and starts a check; the item
    // is disabled while the check runs.
    updateSite.enqueue(ScriptedResponse::json(availableManifest).withDelay(300ms));
    QObject* checkItem = find("checkForUpdatesMenuItem");
    ASSERT_TRUE(checkItem);
    QMetaObject::invokeMethod(checkItem, "triggered");
    EXPECT_TRUE(app->updateController()->isChecking());
    EXPECT_FALSE(checkItem->property("enabled").toBool());
    ASSERT_TRUE(processEventsUntil([&] { return about->isVisible(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !app->updateController()->isChecking(); }));
    EXPECT_TRUE(checkItem->property("enabled").toBool());
    EXPECT_EQ(app->updateController()->statusMessage(), "Quendral Mornex 2.4 is available.");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

/// The desktop's keyring as the launch reads it, counting its reads.
class CountedKeyring : public test_support::LockableKeyring {
public:
    std::atomic<int> reads{0};
    std::optional<Data> data(const std::string& key) override
    {
        ++reads;
        return LockableKeyring::data(key);
    }
};

/// Every file under `folder` with its size and last change: what a launch
/// that writes nothing leaves as it found.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> filesUnder(
    const std::filesystem::path& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const bool file = entry.is_regular_file();
        found[entry.path().lexically_relative(folder).string()] = {file ? entry.file_size() : 0,
                                                                   entry.last_write_time()};
    }
    return found;
}

// A launch whose keyring cannot be read (its prompt dismissed, the keyring
// left locked) makes no store: the window says why and that the drafts are
// there unread, with Try Again and Quit; nothing in the data folder is
// written, and the keyring is asked again only on Try Again. Once it reads,
// the application opens on the drafts and the keys as at any launch; Quit
// ends the launch with nothing written.
TEST_F(ApplicationStartTest, AKeyringThatCouldNotBeReadLeavesTheDataUnreadUntilTryAgainReadsIt)
{
    updateSite.setFallback([](const RecordedRequest&) { return ScriptedResponse::status(404); });
    const auto counted = std::make_shared<CountedKeyring>();
    const auto overKeyring = [&] {
        return std::make_shared<SingleRecordSecureValueStore>(
            counted, std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    };
    // An earlier launch left three drafts and a key.
    secureStore = overKeyring();
    std::vector<SavedListingDraft> drafts;
    for (const char* title : {"Brass lamp", "Mantel clock", "Glass vase"}) {
        ListingEditorSnapshot snapshot;
        snapshot.title = title;
        drafts.emplace_back(Uuid::random(), Uuid::random(), "Draft Builder", now, std::nullopt, title, "24.00",
                            snapshot, std::vector<SavedDraftImage>{}, std::nullopt, std::vector<SavedDraftVersion>{},
                            RowRunResult{});
    }
    store().drafts()->setSavedDrafts(drafts);
    store().drafts()->files().saveSavedDraftsToDisk({});
    store().drafts()->files().flushSavedDraftWrites();
    StoredProfileSecrets secrets = store().profileSecretsStore().load().value_or(StoredProfileSecrets::empty());
    secrets.openAIAPIKey = "sk-stored";
    store().profileSecretsStore().persist(secrets);
    closeStore();
    const auto before = filesUnder(appFolder);
    const std::string recordKey(QuendralMornexSecureStoreConfiguration::unifiedRecordKey);
    const auto recordBefore = counted->data(recordKey);
    ASSERT_TRUE(recordBefore);

    for (const bool quits : {true, false}) {
        SCOPED_TRACE(quits ? "Quit" : "Try Again");
        counted->locked = true;
        counted->reads = 0;
        secureStore = overKeyring();
        prepareWaitingLaunch();
        // The seller, while the launch waits, a step at each look: reads the window, tries again with the
        // keyring still locked, then unlocks it and tries again, or quits.
        const std::string unread = "Could not read the system keyring (The keyring is locked.). The keys and eBay "
                                   "sign-ins it holds were left as they are. The drafts and everything else in the "
                                   "data folder are there, not read yet and left as they are; they open once the "
                                   "keyring is read. Unlock the keyring and press Try Again.";
        int step = 0;
        Clock::time_point toldAt;
        QTimer seller;
        seller.setInterval(20);
        QObject::connect(&seller, &QTimer::timeout, [&] {
            if (step == 0 && shown("keyringUnreadMessage")) {
                EXPECT_EQ(shown("keyringUnreadMessage")->property("text").toString().toStdString(), unread);
                EXPECT_FALSE(shown("keyringWait"));
                EXPECT_FALSE(shown("appRootView"));
                toldAt = Clock::now();
                ++step;
            } else if (step == 1 && Clock::now() - toldAt > 300ms) {
                EXPECT_EQ(counted->reads, 1) << "the keyring is asked again only when the seller says so";
                QMetaObject::invokeMethod(shown("keyringTryAgainButton"), "clicked");
                ++step;
            } else if (step == 2 && counted->reads == 2 && shown("keyringUnreadMessage")) {
                EXPECT_EQ(shown("keyringUnreadMessage")->property("text").toString().toStdString(), unread);
                EXPECT_EQ(filesUnder(appFolder), before) << "the data folder was written while the keyring was unread";
                if (!quits) counted->locked = false;
                QMetaObject::invokeMethod(shown(quits ? "keyringQuitButton" : "keyringTryAgainButton"), "clicked");
                ++step;
            }
        });
        seller.start();
        // Should the seller's steps fail part-way, the window is closed and the launch ends.
        QTimer::singleShot(60s, engine.get(), [&] {
            for (QObject* root : engine->rootObjects()) {
                if (auto* shownWindow = qobject_cast<QWindow*>(root)) shownWindow->close();
            }
        });
        EXPECT_EQ(QuendralMornexApp::makeAppOnceTheKeyringAnswers(
                      environment(), *engine, app,
                      testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json"))),
                  !quits);
        counted->locked = false;
        seller.stop();
        EXPECT_EQ(step, 3) << "the seller's steps did not all come";
        if (quits) {
            EXPECT_EQ(counted->data(recordKey), recordBefore) << "the keyring was written";
            EXPECT_FALSE(app);
            EXPECT_EQ(filesUnder(appFolder), before);
            engine.reset();
            continue;
        }
        // The application opens on the data, as at any launch, in the window that waited.
        ASSERT_TRUE(app);
        EXPECT_EQ(app->store()->lastErrorMessage(), std::nullopt);
        EXPECT_EQ(app->store()->drafts()->savedDrafts().size(), 3u);
        EXPECT_EQ(app->store()->profile().openAIAPIKey, "sk-stored");
        engine->rootObjects().front()->setProperty("app", QVariant::fromValue(app.get()));
        EXPECT_TRUE(processEventsUntil([&] { return shown("appRootView") && !shown("keyringUnread"); }));
    }
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

/// A keyring whose reads wait until the test lets them answer.
class HeldKeyring : public test_support::LockableKeyring {
public:
    std::atomic<bool> held{true};
    std::optional<Data> data(const std::string& key) override
    {
        while (held) std::this_thread::sleep_for(5ms);
        return LockableKeyring::data(key);
    }
};

/// A launch whose keyring holds its answer until the test lets it go, no
/// store made yet and no update offered.
std::shared_ptr<HeldKeyring> ApplicationStartTest::launchWaitingOnAHeldKeyring()
{
    updateSite.setFallback([](const RecordedRequest&) { return ScriptedResponse::status(404); });
    closeStore();
    auto held = std::make_shared<HeldKeyring>();
    secureStore = std::make_shared<SingleRecordSecureValueStore>(
        held, std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey));
    prepareWaitingLaunch();
    return held;
}

// While the launch waits for the keyring, the main window is in the house
// look: the backdrop over the whole window, the product's mark, and its line
// in the house font and ink.
TEST_F(ApplicationStartTest, TheKeyringWaitIsOnTheBackdropWithTheMarkAndTheHouseFont)
{
    const std::shared_ptr<HeldKeyring> held = launchWaitingOnAHeldKeyring();
    bool looked = false;
    QTimer seller;
    seller.setInterval(20);
    QObject::connect(&seller, &QTimer::timeout, [&] {
        QQuickItem* line = shown("keyringWait");
        QQuickItem* mark = shown("keyringWaitMark");
        if (looked || !line || (mark && mark->property("status").toInt() == 2 /* Loading */)) return;
        looked = true;
        held->held = false;
        const QQuickWindow* waitWindow = line->window();
        EXPECT_EQ(line->property("text").toString(), QStringLiteral("Waiting for the system keyring…"));
        EXPECT_EQ(line->property("font").value<QFont>().family().toStdString(), AppFonts::family().toStdString());
        EXPECT_EQ(line->property("color").value<QColor>().name().toStdString(), AppPalette::ink().name().toStdString());
        EXPECT_TRUE(mark && mark->property("status").toInt() == 1 /* Ready */) << "the product's mark is not shown";
        const QQuickItem* wash = shown("backdropWash");
        ASSERT_TRUE(wash) << "no backdrop behind the wait";
        EXPECT_EQ(wash->mapToScene(QPointF(0, 0)), QPointF(0, 0));
        EXPECT_EQ(wash->size(), QSizeF(waitWindow->size())) << "the backdrop covers the whole window";
    });
    seller.start();
    QTimer::singleShot(60s, engine.get(), [&] {
        held->held = false;
        for (QObject* root : engine->rootObjects()) {
            if (auto* shownWindow = qobject_cast<QWindow*>(root)) shownWindow->close();
        }
    });
    EXPECT_TRUE(QuendralMornexApp::makeAppOnceTheKeyringAnswers(
        environment(), *engine, app,
        testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json"))));
    seller.stop();
    EXPECT_TRUE(looked) << "the wait never showed";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

constexpr const char* waitingCopyFolderVariable = "QUENDRAL_WAITING_COPY_DATA_FOLDER";
constexpr const char* waitingCopyLine = "WAITING-COPY ";

// The child: a launch waiting for the keyring, as main() runs it, ending at
// once on a close while it holds nothing; its seller opens About from the
// menu, closes it, then closes the main window. Skipped unless the test below
// starts it.
TEST_F(ApplicationStartTest, WaitingCopy)
{
    const char* folder = std::getenv(waitingCopyFolderVariable);
    if (!folder) GTEST_SKIP() << "runs only as the child of the test below";
    const auto tellParent = [](const std::string& what) { test_support::printChildLine(waitingCopyLine, what); };
    appFolder = folder;
    const std::shared_ptr<HeldKeyring> held = launchWaitingOnAHeldKeyring();
    LinuxAppRuntimeSupport::endAtOnceWhileNothingIsHeld(0, [&tellParent] { tellParent("ended at once"); });
    int step = 0;
    QTimer seller;
    seller.setInterval(20);
    QObject::connect(&seller, &QTimer::timeout, [&] {
        if (!shown("keyringWait")) return;
        auto* mainWindow = qobject_cast<QQuickWindow*>(engine->rootObjects().front());
        auto* about = qobject_cast<QWindow*>(mainWindow->findChild<QObject*>(QStringLiteral("about-quendral-mornex")));
        if (!about) return;
        if (step == 0) {
            QMetaObject::invokeMethod(about, "present");
            step = 1;
        } else if (step == 1 && about->isVisible()) {
            about->close();
            step = 2;
        } else if (step == 2 && !about->isVisible()) {
            tellParent(mainWindow->isVisible() ? "about closed, the wait still up" : "about closed, the wait gone");
            step = 3;
            mainWindow->close();
        }
    });
    seller.start();
    const bool made = QuendralMornexApp::makeAppOnceTheKeyringAnswers(
        environment(), *engine, app,
        testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    seller.stop();
    held->held = false;
    tellParent(made ? "the store was made" : "the wait ended by itself");
}

// While the launch waits for the keyring and holds nothing, a close of its
// main window ends it at once; the About window the menu opens over it closes
// alone, as it does once the application is in the window.
TEST_F(ApplicationStartTest, TheAboutWindowClosesAloneWhileTheLaunchWaitsAndTheMainWindowsCloseEndsIt)
{
    const std::filesystem::path childFolder = appFolder / "waiting-copy";
    test_support::ChildTestProcess copy = test_support::startChildTest(
        "ApplicationStartTest.WaitingCopy", {std::string(waitingCopyFolderVariable) + "=" + childFolder.string()});
    ASSERT_NE(copy.pid, 0);
    EXPECT_EQ(copy.nextLine(waitingCopyLine), "about closed, the wait still up");
    EXPECT_EQ(copy.nextLine(waitingCopyLine), "ended at once");
    EXPECT_EQ(copy.wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(childFolder)) << "the data folder was written";
}

constexpr const char* signalledCopyFolderVariable = "QUENDRAL_SIGNALLED_COPY_DATA_FOLDER";
constexpr const char* signalledCopyDraftVariable = "QUENDRAL_SIGNALLED_COPY_DRAFT";
constexpr const char* signalledCopyLine = "SIGNALLED-COPY ";
constexpr const char* titleTypedBeforeTheSignal = "Brass desk lamp, rewired, typed just before the logout";

using ApplicationEndedBySignalTest = ApplicationStartTest;

// The child: the application as main() runs it, its seller typing into a
// saved draft when a termination signal comes. Skipped unless the test below
// starts it.
TEST_F(ApplicationEndedBySignalTest, SignalledCopy)
{
    const char* folder = std::getenv(signalledCopyFolderVariable);
    if (!folder) GTEST_SKIP() << "runs only as the child of the test below";
    const auto tellParent = [](const std::string& what) { test_support::printChildLine(signalledCopyLine, what); };
    LinuxAppRuntimeSupport::holdTerminationSignals();
    appFolder = folder;
    updateSite.setFallback([](const RecordedRequest&) { return ScriptedResponse::status(404); });
    start();
    const Uuid draftID = *Uuid::parse(std::getenv(signalledCopyDraftVariable));
    const SavedListingDraft* stored = app->store()->drafts()->savedDraftWithID(draftID);
    ASSERT_TRUE(stored);
    // Typed now, saved by the autosave only 1.2 seconds later.
    app->contentView()->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
        draftID, stored->editorSnapshot,
        [](ListingEditorSnapshot& snapshot) { snapshot.title = titleTypedBeforeTheSignal; });

    const std::unique_ptr<QObject> quitting = LinuxAppRuntimeSupport::quitOnTerminationSignals();
    tellParent("typed");
    const int status = QCoreApplication::exec();
    // One more while the application quits, as a desktop repeats its request.
    ::kill(::getpid(), SIGTERM);
    QCoreApplication::processEvents();
    // As main() goes on after its event loop.
    engine.reset();
    app.reset();
    QCoreApplication::processEvents();
    tellParent("quit " + std::to_string(status));
}

TEST_F(ApplicationEndedBySignalTest, ATerminationSignalQuitsAsClosingTheWindowDoes)
{
    ListingEditorSnapshot typedBefore;
    typedBefore.title = "Brass desk lamp";
    const SavedListingDraft lamp(Uuid::random(), Uuid::random(), "Draft Builder", now, std::nullopt, "Lamp", "24.00",
                                 typedBefore, {}, std::nullopt, {}, RowRunResult{});
    // The draft as the seller left it, on disk, with no store holding the folder.
    const auto saveTheDraft = [&] {
        AppStore seeding(environment());
        seeding.drafts()->setSavedDrafts({lamp});
        seeding.drafts()->files().saveSavedDraftsToDisk({});
        seeding.drafts()->files().flushSavedDraftWrites();
        return seeding.drafts()->files().draftStorageCoordinator();
    };
    const DraftStorageCoordinator storage = saveTheDraft();
    const std::filesystem::path lockFile = DataFolderLock::lockFilePath(appFolder);

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signal));
        test_support::ChildTestProcess copy = test_support::startChildTest(
            "ApplicationEndedBySignalTest.SignalledCopy",
            {std::string(signalledCopyFolderVariable) + "=" + appFolder.string(),
             std::string(signalledCopyDraftVariable) + "=" + lamp.id.uuidString()});
        ASSERT_NE(copy.pid, 0);
        ASSERT_EQ(copy.nextLine(signalledCopyLine), "typed");
        ASSERT_TRUE(std::filesystem::exists(lockFile));
        ::kill(copy.pid, signal);
        EXPECT_EQ(copy.nextLine(signalledCopyLine), "quit 0") << "its event loop quit, once";
        EXPECT_EQ(copy.wait(), 0) << "it ended by itself, not by the signal";

        const std::vector<SavedListingDraft> onDisk = storage.loadSavedDrafts();
        ASSERT_EQ(onDisk.size(), 1U);
        EXPECT_EQ(onDisk.front().editorSnapshot.title, titleTypedBeforeTheSignal)
            << "the edit typed before it is saved";
        EXPECT_FALSE(std::filesystem::exists(lockFile)) << "its lock was released";

        saveTheDraft();
    }
}

constexpr const char* fullDiskCopyFolderVariable = "QUENDRAL_FULL_DISK_COPY_DATA_FOLDER";
constexpr const char* fullDiskCopyDraftVariable = "QUENDRAL_FULL_DISK_COPY_DRAFT";
constexpr const char* fullDiskCopyLine = "FULL-DISK-COPY ";
constexpr const char* titleTheDiskRefused = "Brass desk lamp, typed as the disk filled";

using ApplicationEndedOnAFullDiskTest = ApplicationStartTest;

// The child: the application as main() runs it on a drafts folder the parent
// filled, an edit typed into a saved draft and its autosave refused by the
// disk, until a termination signal comes. What it logs goes to the parent.
// Skipped unless the test below starts it.
TEST_F(ApplicationEndedOnAFullDiskTest, FullDiskCopy)
{
    if (!startAsChildCopy(fullDiskCopyFolderVariable)) GTEST_SKIP() << "runs only as the child of the test below";
    const auto tellParent = [](const std::string& what) { test_support::printChildLine(fullDiskCopyLine, what); };
    LinuxAppRuntimeSupport::holdTerminationSignals();
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
        test_support::printChildLine(fullDiskCopyLine, "log " + message.toStdString());
    });
    const Uuid draftID = *Uuid::parse(std::getenv(fullDiskCopyDraftVariable));
    const SavedListingDraft* stored = app->store()->drafts()->savedDraftWithID(draftID);
    ASSERT_TRUE(stored);
    app->contentView()->draftWorkingCopies()->editSavedDraftWorkingSnapshot(
        draftID, stored->editorSnapshot, [](ListingEditorSnapshot& snapshot) { snapshot.title = titleTheDiskRefused; });
    // The autosave's own timer, then the disk's refusal.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto phase = app->contentView()->savedDraftAutosave()->phase(draftID);
            return phase && phase->kind == SavedDraftAutosavePhase::Kind::failed;
        },
        20s));
    const std::unique_ptr<QObject> quitting = LinuxAppRuntimeSupport::quitOnTerminationSignals();
    tellParent("refused");
    const int status = QCoreApplication::exec();
    QuendralMornexApp::endAfterQuit(status, nullptr, std::move(engine), std::move(app), [&] { tellParent("ended"); });
}

// A logout's SIGTERM ends the application at once, never waiting on the
// seller, while an edit the disk refused is not on disk: the quit tries the
// write once more, which a disk with room again takes (the next launch reads
// the edit), and what a full disk still refuses is in the log, by draft and
// cause.
TEST_F(ApplicationEndedOnAFullDiskTest, ASigtermTriesTheWriteOnceMoreAndLogsWhatItCouldNotKeep)
{
    const auto paths = SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
                           .pendingWorkspacePaths(EbayEnvironment::production);
    std::filesystem::create_directories(paths.draftsFilePath.parent_path());
    const test_support::SmallDisk disk(paths.draftsFilePath.parent_path(), "size=256k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    ListingEditorSnapshot typedBefore;
    typedBefore.title = "Brass desk lamp";
    const SavedListingDraft lamp(Uuid::random(), Uuid::random(), "Draft Builder", now, std::nullopt, "Lamp", "24.00",
                                 typedBefore, {}, std::nullopt, {}, RowRunResult{});
    const DraftStorageCoordinator drafts = test_support::workspaceDraftFiles(paths);
    const std::string loggedLine = "Quit without the changes to the saved draft \"" + std::string(titleTheDiskRefused) +
                                   "\" (" + lamp.id.uuidString() +
                                   "), not on disk: Failed to save draft changes: No space left on device";

    for (const bool roomMadeFirst : {false, true}) {
        SCOPED_TRACE(roomMadeFirst ? "room made before the signal" : "the disk still full");
        // The draft as the seller left it, the disk then full: no journal of a round before.
        std::filesystem::remove(disk.folder / "filler");
        std::filesystem::remove(drafts.savedDraftsJournalPath());
        drafts.saveSavedDrafts({lamp});
        disk.fill();
        test_support::ChildTestProcess copy = test_support::startChildTest(
            "ApplicationEndedOnAFullDiskTest.FullDiskCopy",
            {std::string(fullDiskCopyFolderVariable) + "=" + appFolder.string(),
             std::string(fullDiskCopyDraftVariable) + "=" + lamp.id.uuidString()});
        ASSERT_NE(copy.pid, 0);
        // A child whose quit never came waits for its signal for good.
        auto endIfLeft = qScopeGuard([&copy] { copy.killUnlessEnded(); });
        std::vector<std::string> logged;
        const auto next = [&] {
            for (;;) {
                std::optional<std::string> line = copy.nextLine(fullDiskCopyLine);
                if (!line || !line->starts_with("log ")) return line;
                logged.push_back(line->substr(4));
            }
        };
        ASSERT_EQ(next(), "refused");
        if (roomMadeFirst) std::filesystem::remove(disk.folder / "filler");
        const Clock::time_point signalled = Clock::now();
        ::kill(copy.pid, SIGTERM);
        EXPECT_EQ(next(), "ended");
        const std::optional<int> status = copy.waitFor(30s);
        ASSERT_TRUE(status) << "still running after the signal";
        EXPECT_EQ(*status, 0);
        std::printf("ended %lld ms after the signal\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled).count()));

        const std::vector<SavedListingDraft> onDisk = drafts.loadSavedDrafts();
        ASSERT_EQ(onDisk.size(), 1U);
        const bool lineLogged = std::find(logged.begin(), logged.end(), loggedLine) != logged.end();
        if (roomMadeFirst) {
            EXPECT_EQ(onDisk.front().editorSnapshot.title, titleTheDiskRefused) << "the quit's try was not made";
            EXPECT_FALSE(lineLogged);
        } else {
            EXPECT_EQ(onDisk.front().editorSnapshot.title, "Brass desk lamp");
            EXPECT_TRUE(lineLogged) << "what it could not keep is not in the log";
        }
    }
}

constexpr const char* refusingSheetCopyFolderVariable = "QUENDRAL_REFUSING_SHEET_COPY_DATA_FOLDER";
constexpr const char* refusingSheetCopyLine = "REFUSING-SHEET-COPY ";

// The child: the application as main() runs it with the eBay account data
// sheet up while a refresh's blocking lock covers it, so that the sheet keeps
// itself open against a close, until a termination signal comes. Skipped
// unless the test below starts it.
TEST_F(ApplicationEndedBySignalTest, RefusingSheetCopy)
{
    if (!startAsChildCopy(refusingSheetCopyFolderVariable)) GTEST_SKIP() << "runs only as the child of the test below";
    const auto tellParent = [](const std::string& what) { test_support::printChildLine(refusingSheetCopyLine, what); };
    LinuxAppRuntimeSupport::holdTerminationSignals();
    app->contentView()->sheets()->present(SheetRouter::EbayAccountDataSheet);
    QWindow* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (QWindow* shown : QGuiApplication::topLevelWindows())
            if (shown->isVisible() && shown->title() == QStringLiteral("eBay Account Data")) sheet = shown;
        return sheet != nullptr;
    }));
    AppOperationLock refresh;
    refresh.id = Uuid::random();
    refresh.kind = AppOperationKind::syncEbayAccountData;
    refresh.scope = AppOperationScope::accountSheet();
    refresh.title = "Refreshing eBay Account Data";
    refresh.isBlocking = true;
    refresh.status.kind = AppOperationStatus::Kind::running;
    app->store()->setOperationLocks({refresh});
    ASSERT_FALSE(sheet->close()) << "the sheet lets itself be closed while its refresh runs";
    const std::unique_ptr<QObject> quitting = LinuxAppRuntimeSupport::quitOnTerminationSignals();
    tellParent("refusing");
    const int status = QCoreApplication::exec();
    QuendralMornexApp::endAfterQuit(status, nullptr, std::move(engine), std::move(app),
                                    [&] { tellParent("ended " + std::to_string(status)); });
}

// A logout's SIGTERM ends the application while a window keeps itself open
// against a close (a sheet whose refresh refuses it): the signal ends the
// event loop without asking the windows, where Qt's own quit asked each to
// close and gave up at the first that stayed.
TEST_F(ApplicationEndedBySignalTest, ASigtermEndsTheApplicationWhileASheetRefusesItsClose)
{
    test_support::ChildTestProcess copy = test_support::startChildTest(
        "ApplicationEndedBySignalTest.RefusingSheetCopy",
        {std::string(refusingSheetCopyFolderVariable) + "=" + appFolder.string()});
    ASSERT_NE(copy.pid, 0);
    auto endIfLeft = qScopeGuard([&copy] { copy.killUnlessEnded(); });
    ASSERT_EQ(copy.nextLine(refusingSheetCopyLine), "refusing");
    ::kill(copy.pid, SIGTERM);
    EXPECT_EQ(copy.nextLine(refusingSheetCopyLine), "ended 0");
    const std::optional<int> status = copy.waitFor(30s);
    ASSERT_TRUE(status) << "the sheet held the logout's end";
    EXPECT_EQ(*status, 0);
}

constexpr const char* foldingCopyFolderVariable = "QUENDRAL_FOLDING_COPY_DATA_FOLDER";
constexpr const char* foldingCopyDraftVariable = "QUENDRAL_FOLDING_COPY_DRAFT";
constexpr const char* foldingCopyLine = "FOLDING-COPY ";
constexpr const char* titleSavedBeforeTheFold = "Brass desk lamp, in the journal when the fold began";

using ApplicationQuitDuringAFoldTest = ApplicationStartTest;

// The child: the application as main() runs it, an edit of a saved draft in
// the journal, and the journal's fold into the file begun and held on its
// worker just before it writes, until the main window has gone in the quit
// that the seller's close starts. There the window's end waits for the
// store's workers: a fold not yet asked to stop writes the whole file
// meanwhile. Skipped unless the test below starts it.
TEST_F(ApplicationQuitDuringAFoldTest, FoldingCopy)
{
    if (!startAsChildCopy(foldingCopyFolderVariable)) GTEST_SKIP() << "runs only as the child of the test below";
    const auto tellParent = [](const std::string& what) { test_support::printChildLine(foldingCopyLine, what); };
    AppStore* store = app->store();
    DraftFiles& files = store->drafts()->files();
    const std::filesystem::path file = store->backings().draftsFilePath;
    std::atomic<bool> foldHeld{false};
    std::atomic<bool> windowGone{false};
    files.setDraftFileBeforeWrite([&, file](const std::filesystem::path& written) {
        if (written != file) return;
        foldHeld = true;
        while (!windowGone) std::this_thread::sleep_for(1ms);
    });
    QObject::connect(window, &QObject::destroyed, [&windowGone, store] {
        windowGone = true;
        store->jobs().waitForWorkers();
    });
    // Due at once: as a minute after the edit, or after a launch that found the journal.
    files.setSavedDraftsJournalLimits({.wholeFileDelay = 0ms});
    const Uuid draftID = *Uuid::parse(std::getenv(foldingCopyDraftVariable));
    ListingEditorSnapshot edited = store->drafts()->savedDraftWithID(draftID)->editorSnapshot;
    edited.title = titleSavedBeforeTheFold;
    bool saved = false;
    store->drafts()->updateSavedDraft({.draftID = draftID, .snapshot = edited, .savedAt = now},
                                      [&saved](const SavedDraftUpdateResult& answer) { saved = answer.isStored(); });
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return saved && foldHeld.load(); }))
        << "the fold never began";
    QTimer::singleShot(0, window, [this] { window->close(); });
    const int status = QCoreApplication::exec();
    QuendralMornexApp::endAfterQuit(status, nullptr, std::move(engine), std::move(app),
                                    [&tellParent] { tellParent("closed"); });
}

// A quit while the journal's fold into the file goes on asks the fold to stop
// before the windows and the main view go: it never takes the processor from
// their teardown (seconds in a large workspace), the file stands as it was,
// and the journal holds the edit for the next launch to fold.
TEST_F(ApplicationQuitDuringAFoldTest, AQuitStopsTheFoldBeforeTheWindowsGo)
{
    ListingEditorSnapshot typedBefore;
    typedBefore.title = "Brass desk lamp";
    std::vector<SavedListingDraft> drafts;
    for (int i = 0; i < 20; ++i) {
        drafts.push_back(SavedListingDraft(Uuid::random(), Uuid::random(), "Draft Builder", now, std::nullopt,
                                           "Lamp " + std::to_string(i), "24.00", typedBefore, {}, std::nullopt, {},
                                           RowRunResult{}));
    }
    const DraftStorageCoordinator storage = [&] {
        AppStore seeding(environment());
        seeding.drafts()->setSavedDrafts(drafts);
        seeding.drafts()->files().saveSavedDraftsToDisk({});
        seeding.drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
        return seeding.drafts()->files().draftStorageCoordinator();
    }();
    const std::string fileBefore = files::readTextFile(storage.draftsFilePath);

    test_support::ChildTestProcess copy = test_support::startChildTest(
        "ApplicationQuitDuringAFoldTest.FoldingCopy",
        {std::string(foldingCopyFolderVariable) + "=" + appFolder.string(),
         std::string(foldingCopyDraftVariable) + "=" + drafts[7].id.uuidString()});
    ASSERT_NE(copy.pid, 0);
    EXPECT_EQ(copy.nextLine(foldingCopyLine), "closed") << copy.unread;
    EXPECT_EQ(copy.wait(), 0);

    EXPECT_TRUE(files::readTextFile(storage.draftsFilePath) == fileBefore)
        << "the fold went on through the windows' end and wrote the whole file";
    std::error_code missing;
    EXPECT_GT(std::filesystem::file_size(storage.savedDraftsJournalPath(), missing), 0u)
        << "the journal is left for the next launch to fold";
    const std::vector<SavedListingDraft> onDisk = storage.loadSavedDrafts();
    ASSERT_EQ(onDisk.size(), drafts.size());
    const auto edited = std::ranges::find(onDisk, drafts[7].id, &SavedListingDraft::id);
    ASSERT_NE(edited, onDisk.end());
    EXPECT_EQ(edited->editorSnapshot.title, titleSavedBeforeTheFold) << "the edit is on disk";
}

constexpr const char* heldFoldCopyFolderVariable = "QUENDRAL_HELD_FOLD_COPY_DATA_FOLDER";
constexpr const char* heldFoldCopyDraftsVariable = "QUENDRAL_HELD_FOLD_COPY_DRAFTS";
constexpr const char* heldFoldCopyLine = "HELD-FOLD-COPY ";
constexpr const char* titleSavedWhileTheFoldWrote = "Brass desk lamp, saved while the fold wrote";

// The child: the journal's fold begun and held on the writer thread for good,
// inside its write (as in the last flush of a file of a gigabyte, which no
// flag reaches), then a second edit, and the seller's close. Skipped unless
// the test below starts it.
TEST_F(ApplicationQuitDuringAFoldTest, HeldFoldCopy)
{
    if (!startAsChildCopy(heldFoldCopyFolderVariable)) GTEST_SKIP() << "runs only as the child of the test below";
    const auto tellParent = [](const std::string& what) { test_support::printChildLine(heldFoldCopyLine, what); };
    AppStore* store = app->store();
    DraftFiles& files = store->drafts()->files();
    const std::filesystem::path file = store->backings().draftsFilePath;
    std::atomic<bool> foldHeld{false};
    files.setDraftFileBeforeWrite([&foldHeld, file](const std::filesystem::path& written) {
        if (written != file) return;
        foldHeld = true;
        for (;;) std::this_thread::sleep_for(1s);
    });
    files.setSavedDraftsJournalLimits({.wholeFileDelay = 0ms});
    const std::string ids = std::getenv(heldFoldCopyDraftsVariable);
    const Uuid first = *Uuid::parse(ids.substr(0, ids.find(',')));
    const Uuid second = *Uuid::parse(ids.substr(ids.find(',') + 1));
    const auto edit = [&](const Uuid& id, const std::string& title) {
        ListingEditorSnapshot edited = store->drafts()->savedDraftWithID(id)->editorSnapshot;
        edited.title = title;
        store->drafts()->updateSavedDraft({.draftID = id, .snapshot = edited, .savedAt = now}, {});
    };
    edit(first, titleSavedBeforeTheFold);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return foldHeld.load(); })) << "the fold never began";
    edit(second, titleSavedWhileTheFoldWrote);
    QTimer::singleShot(0, window, [this] { window->close(); });
    const int status = QCoreApplication::exec();
    QuendralMornexApp::endAfterQuit(status, nullptr, std::move(engine), std::move(app),
                                    [&tellParent] { tellParent("closed"); });
}

// A quit never waits for the fold: one held inside its write is left to the
// process's end, the journal takes every edit (one made while the fold wrote
// too), and a launch at once after it opens the folder and reads them all.
TEST_F(ApplicationQuitDuringAFoldTest, AQuitLeavesAFoldInItsWriteAndTheJournalKeepsEveryEdit)
{
    ListingEditorSnapshot typedBefore;
    typedBefore.title = "Brass desk lamp";
    std::vector<SavedListingDraft> drafts;
    for (int i = 0; i < 20; ++i) {
        drafts.push_back(SavedListingDraft(Uuid::random(), Uuid::random(), "Draft Builder", now, std::nullopt,
                                           "Lamp " + std::to_string(i), "24.00", typedBefore, {}, std::nullopt, {},
                                           RowRunResult{}));
    }
    {
        AppStore seeding(environment());
        seeding.drafts()->setSavedDrafts(drafts);
        seeding.drafts()->files().saveSavedDraftsToDisk({});
        seeding.drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    }

    test_support::ChildTestProcess copy = test_support::startChildTest(
        "ApplicationQuitDuringAFoldTest.HeldFoldCopy",
        {std::string(heldFoldCopyFolderVariable) + "=" + appFolder.string(),
         std::string(heldFoldCopyDraftsVariable) + "=" + drafts[7].id.uuidString() + "," + drafts[12].id.uuidString()});
    ASSERT_NE(copy.pid, 0);
    EXPECT_EQ(copy.nextLine(heldFoldCopyLine), "closed") << "the quit waited for the fold";
    const std::optional<int> ended = copy.waitFor(60s);
    if (!ended) ::kill(copy.pid, SIGKILL);
    ASSERT_EQ(ended, 0);

    // At once, as a seller who reopens it.
    AppStore relaunched(environment());
    ASSERT_FALSE(relaunched.lastErrorMessage()) << *relaunched.lastErrorMessage();
    const std::vector<SavedListingDraft>& read = relaunched.drafts()->savedDrafts();
    ASSERT_EQ(read.size(), drafts.size());
    EXPECT_EQ(relaunched.drafts()->savedDraftWithID(drafts[7].id)->editorSnapshot.title, titleSavedBeforeTheFold);
    EXPECT_EQ(relaunched.drafts()->savedDraftWithID(drafts[12].id)->editorSnapshot.title, titleSavedWhileTheFoldWrote);
}

} // namespace
} // namespace quendral
