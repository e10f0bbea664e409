// The factory reset as a seller meets it: the application on a data folder
// with saved drafts and a template, the run logs sheet open over the main
// window, and "start from scratch" asked from the profile sheet.

#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;
namespace fs = std::filesystem;

/// Every entry below `folder`, as paths relative to it ("/" after folders).
std::set<std::string> tree(const fs::path& folder)
{
    // The folder itself is not listed, and a sorted set makes two trees comparable whatever order
    // the disk gives its entries in. A file b.json in a folder a yields "a/" and "a/b.json", so an
    // empty folder counts too and cannot pass for a file of the same name.
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        entries.insert(fs::relative(entry.path(), folder).generic_string() + (entry.is_directory() ? "/" : ""));
    }
    return entries;
}

// Each test starts from a real launch over a folder that already holds two drafts, with a template
// saved afterwards and two sheets open. The window pointer is not owned here and must not be used
// once TearDown has dropped the engine.
struct FactoryResetEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    LoopbackHttpServer updateSite;
    std::unique_ptr<QuendralMornexApp> app;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QStringList warnings;
    QQuickWindow* window = nullptr;

    void SetUp() override
    {
        // Set before the application exists, because its launch sends a request here. The reply
        // offers nothing for Linux, so the check ends without an update to act on.
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
        // The drafts go to disk before the application is built, so it has to load them as it
        // would a seller's earlier work; the count of two further down proves that it did.
        SellerWorkspaceStorageCoordinator workspaces(appFolder / "seller-workspaces");
        workspaces.ensureBaseDirectories();
        const auto paths = workspaces.pendingWorkspacePaths(EbayEnvironment::production);
        std::vector<SavedListingDraft> drafts;
        for (const char* title : {"Brass lamp", "Walnut stool"}) {
            SavedListingDraft draft;
            draft.id = Uuid::random();
            draft.sourceRowID = Uuid::random();
            draft.createdAt = now;
            draft.lastSavedAt = now;
            draft.editorSnapshot.title = title;
            drafts.push_back(draft);
        }
        DraftStorageCoordinator{.draftsFilePath = paths.draftsFilePath,
                                .publishedDraftsFilePath = paths.publishedDraftsFilePath,
                                .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
                                .publishedDraftImagesFolder = paths.publishedDraftImagesFolder}
            .saveSavedDrafts(drafts);

        // The update controller is pointed at the loopback server, which keeps the launch's check
        // on this machine.
        app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        engine = std::make_unique<QQmlApplicationEngine>();
        window = testing_support::loadMainWindow(*engine, *app, warnings);
        // A fatal failure here ends SetUp and skips the test's body, but TearDown still runs, so
        // it has to cope with a half-built fixture.
        ASSERT_TRUE(window);
        // The launch's update check writes into the data folder; let it finish first.
        ASSERT_TRUE(processEventsUntil([&] {
            // Both halves are needed: isChecking is also false before the check has begun, and the
            // request is counted while its reply is still being handled. A write arriving later
            // would upset the folder comparisons in the tests.
            return updateSite.requestCount() == 1 && !app->updateController()->property("isChecking").toBool();
        }));

        RunSessionConfiguration configuration;
        ASSERT_TRUE(app->store()->runs()->saveRunSetupTemplate("Lamps", true, configuration, std::nullopt));
        ASSERT_EQ(app->store()->drafts()->savedDrafts().size(), 2u);
        ASSERT_EQ(app->store()->runs()->runSetupTemplates().size(), 1u);
        // Shows that the template reached the disk, so that its absence after a reset means
        // something.
        ASSERT_TRUE(fs::exists(app->store()->backings().runSetupTemplatesFilePath));

        // The profile sheet is where the reset is asked for; the logs sheet is presented second
        // and has a window of its own, which appears only once events have run.
        app->contentView()->sheets()->present(SheetRouter::ProfileSheet);
        app->contentView()->sheets()->present(SheetRouter::RunLogsSheet);
        ASSERT_TRUE(processEventsUntil([&] { return logsSheet() && logsSheet()->isVisible(); }));
    }

    void TearDown() override
    {
        // The engine goes first, since the QML objects it holds were loaded against the
        // application and would otherwise outlive what they refer to.
        engine.reset();
        app.reset();
    }

    QQuickWindow* logsSheet() const
    {
        // Looked up afresh on each call, because the sheet's window comes and goes with the slot's
        // item. Null means that there is no slot or that it is empty at the moment.
        QObject* slot = testing_support::findObject(window, QStringLiteral("runLogsSheetSlot"));
        return slot ? qobject_cast<QQuickWindow*>(slot->property("item").value<QObject*>()) : nullptr;
    }
};

TEST_F(FactoryResetEndToEndTest, StartingFromScratchLeavesAFirstLaunchFolderAndAFreshDraftBuilder)
{
    ASSERT_EQ(logsSheet()->transientParent(), window) << "a sheet of the main window";
    EXPECT_TRUE(logsSheet()->modality() != Qt::NonModal);
    // Moves away from the draft builder, so that finding it there afterwards can only be the
    // reset's doing.
    app->contentView()->viewState().updateShellState(
        [](ShellViewState& s) { s.mainScreenMode = MainScreenMode::publishedHistory; });

    // An empty string is success; a refusal or failure comes back as the text to show.
    EXPECT_EQ(app->contentView()->sheets()->startFromScratch(), QString());
    EXPECT_FALSE(app->store()->lastErrorMessage());

    // The folders and files a first launch makes, and nothing else; the
    // launch's storage migration also writes the default profile and the
    // empty registry, which a reset leaves to their first change.
    test_support::ScratchFolder firstLaunchFolder;
    {
        // The reference launch gets its own folder and its own secure store, so it neither sees
        // nor changes what the reset application holds.
        AppStore::Environment firstLaunch = environment();
        firstLaunch.appFolder = firstLaunchFolder.path();
        firstLaunch.secureStore = std::make_shared<VolatileSecureValueStore>();
        AppStore reference(firstLaunch);
        ASSERT_FALSE(reference.lastErrorMessage());
    }
    std::set<std::string> firstLaunchTree = tree(firstLaunchFolder.path());
    // Erase returns how many entries it removed, so expecting 1 also checks that a first launch
    // really makes this file.
    EXPECT_EQ(firstLaunchTree.erase("profile.json"), 1u);
    EXPECT_EQ(firstLaunchTree.erase("seller-workspaces/registry.json"), 1u);
    // Equality works both ways: a leftover file fails it, and so does a base folder that was not
    // made again. Only names are compared, not contents.
    EXPECT_EQ(tree(appFolder), firstLaunchTree);
    EXPECT_TRUE(app->store()->drafts()->savedDrafts().empty());
    EXPECT_TRUE(app->store()->runs()->runSetupTemplates().empty());

    EXPECT_EQ(app->contentView()->viewState().shellState().mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_TRUE(app->contentView()->sheets()->presentedSheets().empty());
    // The list of presented sheets is already empty, but the window itself goes only as events are
    // processed, hence the wait.
    ASSERT_TRUE(processEventsUntil([&] { return logsSheet() == nullptr; })) << "the logs sheet's window is gone";
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(FactoryResetEndToEndTest, WhileAPublishRunsTheResetIsRefusedAndNothingIsStoppedOrDeleted)
{
    // Taken before the publish begins, so a file written or removed by anything below would show
    // as a difference.
    const std::set<std::string> before = tree(appFolder);
    // A publish under way: its lock, its overlay and its task.
    CancellationToken publishTask;
    const DraftPublishOverlayState publish = DraftPublishOverlayCoordinator::begin(
        {.title = "Publishing draft", .detail = "Brass lamp", .scope = DraftPublishOverlayScope::savedDraftSingle},
        app->contentView()->draftPublishOverlayDependencies());
    // Beginning the publish hands back the overlay and the operation's id; the test puts them into
    // the view's state together with a task handle. It keeps the token to see whether the reset
    // cancels it.
    app->contentView()->viewState().updateOperationsState([&](DraftOperationsViewState& s) {
        s.draftPublishOverlayContext = publish.overlayContext;
        s.activeDraftPublishOperationID = publish.activeOperationID;
        s.draftPublishTask = ViewTaskHandle(publishTask);
    });
    // This copy supplies the title expected in the refusal and later shows that the lock was left
    // exactly as it was.
    const std::vector<AppOperationLock> locks = app->store()->operationLocks();
    ASSERT_EQ(locks.size(), 1u);

    EXPECT_EQ(app->contentView()->sheets()->startFromScratch().toStdString(),
              "Wait for \"" + locks.front().title + "\" to finish before clearing all app data.");

    EXPECT_EQ(tree(appFolder), before) << "nothing deleted";
    EXPECT_EQ(app->store()->drafts()->savedDrafts().size(), 2u);
    EXPECT_EQ(app->store()->runs()->runSetupTemplates().size(), 1u);
    EXPECT_FALSE(publishTask.isCancelled()) << "the publish goes on";
    EXPECT_EQ(app->store()->operationLocks(), locks);
    EXPECT_EQ(app->contentView()->viewState().operationsState().draftPublishOverlayContext, publish.overlayContext);
    EXPECT_TRUE(app->contentView()->viewState().shellState().showingProfileSheet)
        << "the profile sheet shows the refusal";
    // Gives a queued close or a late QML warning time to happen; without it the sheet could look
    // open merely because no events had run yet.
    testing_support::processEventsFor(50ms);
    EXPECT_TRUE(logsSheet() && logsSheet()->isVisible());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

} // namespace
} // namespace quendral
