// The draft queue's buttons in the running application: the results export
// goes through the window's save panel, an upload log reaches the desktop only
// from the logs folder, and the queue's publish confirmation counts its rows
// by the main view's bundle.

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RecordingDesktop.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using testing_support::processEventsUntil;

/// Records what the application hands the desktop.
using testing_support::RecordingDesktop;

// Each test gets a whole application over the fixture's folder, with the desktop replaced by a
// recorder. Tests prepare data through store() and press the queue's buttons through queue().
struct DraftWorkflowWiringTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;
    // Shared, because the workspace is handed it too while the tests go on reading what it
    // recorded.
    std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();

    void SetUp() override
    {
        // The update check is pointed at the local machine, so a test run does not depend on an
        // outside server.
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        // From here store() means the application's own store; data set through the fixture is
        // what the window and the controller see.
        adoptStore(app->store());
        PlatformWorkspace::configure(desktop);
    }
    void TearDown() override
    {
        // Taken apart in reverse: the recorder is unhooked so later tests do not inherit it, and
        // the fixture lets go of the store before the application that supplied it is destroyed.
        PlatformWorkspace::configure(nullptr);
        adoptStore(nullptr);
        app.reset();
    }

    ContentView& view() { return *app->contentView(); }
    DraftWorkflowController& queue() { return *view().draftWorkflows(); }
    fs::path logs() { return store().locations().logsDirectoryPath; }
};

TEST_F(DraftWorkflowWiringTest, TheResultsExportAsksTheWindowsSavePanelAndReportsTheCopy)
{
    // Local to the test body, so the engine and its window are gone before TearDown destroys the
    // application they show.
    QQmlApplicationEngine engine;
    QStringList warnings;
    QQuickWindow* window = testing_support::loadMainWindow(engine, *app, warnings);
    ASSERT_TRUE(window);
    QObject* panel = testing_support::findObject(window->contentItem(), QStringLiteral("resultsExportSavePanel"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->property("dialog").value<QObject*>()) << "made when first asked for";

    const fs::path results = dataFolder.path() / "results" / "draft-builder-results.csv";
    // A real file is needed, since the export checks the disk before it asks the panel.
    files::writeAtomically(results, "Title,Price\nBrass Lamp,24.00\n");
    store().runs()->setLastRunResultsFilePath(results.string());
    const fs::path exports = dataFolder.path() / "seller-exports";
    fs::create_directories(exports);

    // Saved where the seller chose: the summary names the copy.
    queue().downloadLastRunResultsFile();
    // Kept outside the wait because the same dialog object is used again for the second export.
    QObject* dialog = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        dialog = panel->property("dialog").value<QObject*>();
        return dialog && dialog->property("visible").toBool();
    })) << "it opens as soon as it is asked for";
    // Choosing a file and raising the dialog's accepted signal stands in for the seller's click,
    // so no native panel has to be operated.
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(QString::fromStdString((exports / "copy.csv").string())));
    QMetaObject::invokeMethod(dialog, "accepted");
    // The outcome arrives through the event loop; the summary was empty before, so its first value
    // marks the end of the copy.
    ASSERT_TRUE(processEventsUntil([&] { return store().runs()->lastRunSummaryMessage().has_value(); }));
    EXPECT_EQ(store().runs()->lastRunSummaryMessage(), "Results CSV exported: copy.csv");
    EXPECT_EQ(files::readTextFile(exports / "copy.csv"), files::readTextFile(results));
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);

    // A place that cannot take the copy: the failure is the error line.
    queue().downloadLastRunResultsFile();
    // The folder "gone" was never created, so the copy has nowhere to go and must fail.
    dialog->setProperty("selectedFile",
                        QUrl::fromLocalFile(QString::fromStdString((exports / "gone" / "copy.csv").string())));
    QMetaObject::invokeMethod(dialog, "accepted");
    // The error line was just checked to be empty, so a value here can come from this second
    // export alone.
    ASSERT_TRUE(processEventsUntil([&] { return store().lastErrorMessage().has_value(); }));
    EXPECT_TRUE(store().lastErrorMessage()->starts_with("Failed to export results CSV: "))
        << *store().lastErrorMessage();

    // Without a file on disk the panel is never asked.
    fs::remove(results);
    queue().downloadLastRunResultsFile();
    // No events are run before this check, so the message is set within the call itself. It also
    // replaces the failed copy's message, which is why the full text is compared.
    EXPECT_EQ(store().lastErrorMessage(), "The latest results CSV could not be found on disk.");
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
}

TEST_F(DraftWorkflowWiringTest, UploadLogsReachTheDesktopOnlyFromTheLogsFolder)
{
    fs::create_directories(logs());
    const fs::path log = logs() / "ebay-draft-upload-production-1a2b3c4d-20260305-154500.log";
    files::writeAtomically(log, "upload");
    const fs::path outside = dataFolder.path() / "outside.log";
    files::writeAtomically(outside, "not a log of ours");

    // The recorder sees a local file address built from the resolved path. Comparing with the
    // canonical form keeps the test working where the scratch folder is reached through a link.
    queue().openSavedDraftUploadLog(QString::fromStdString(log.string()));
    ASSERT_EQ(desktop->opened.size(), 1u);
    EXPECT_EQ(desktop->opened[0].filePath(), fs::canonical(log));
    // The logs folder itself is allowed as well as the files in it.
    queue().openSavedDraftUploadLog(QString::fromStdString(logs().string()));
    ASSERT_EQ(desktop->opened.size(), 2u);
    EXPECT_EQ(desktop->opened[1].filePath(), fs::canonical(logs()));

    // A path a stored record could point anywhere is neither opened nor revealed.
    queue().openSavedDraftUploadLog(QString::fromStdString(outside.string()));
    // Read as text this path starts with the logs folder, but it resolves to the file beside it. A
    // plain prefix comparison would let it through.
    queue().openSavedDraftUploadLog(QString::fromStdString((logs() / ".." / "outside.log").string()));
    // The count stays at the two openings made above, and revealing is refused along with opening.
    EXPECT_EQ(desktop->opened.size(), 2u);
    EXPECT_TRUE(desktop->revealed.empty());
}

TEST_F(DraftWorkflowWiringTest, TheQueuesPublishConfirmationCountsItsRowsAndSkipsBusyOnes)
{
    const Uuid lamp = Uuid::random();
    const Uuid vase = Uuid::random();
    std::vector<ImageRow> rows;
    // Each row gets a photo that exists in the image folder under the name its record holds, so a
    // missing file is not what decides the counts.
    for (const Uuid& id : {lamp, vase}) {
        const std::string name = id.uuidString() + ".jpg";
        files::writeAtomically(store().backings().imageFolder / name, "jpeg");
        rows.push_back({.id = id, .images = {ImportedImage(Uuid::random(), "IMG.jpg", name, now)}});
    }
    store().photoLibrary()->setRows(rows);
    std::map<Uuid, RowRunResult> results;
    for (const Uuid& id : {lamp, vase}) {
        RowRunResult result;
        result.rowID = id;
        result.status = RowRunStatus::success;
        result.identifiedItem = "Brass lamp";
        result.ebayTitleSuggestion = "Brass Table Lamp";
        result.runAt = now;
        results[id] = result;
    }
    store().photoLibrary()->setRowRunResultsByRowID(results);
    // Puts the main view in the state after a finished run, with both rows ticked for the
    // confirmation.
    view().viewState().updateDraftsState([&](DraftsViewState& drafts) {
        drafts.isPostRunCollapseMode = true;
        drafts.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        drafts.selectedRowIDsForDraftSaving = {lamp, vase};
    });
    // A row whose category is being changed counts as busy, so the vase is set apart from the
    // lamp.
    view().viewState().updateOperationsState(
        [&](DraftOperationsViewState& operations) { operations.changingPostRunDraftCategoryRowIDs = {vase}; });

    queue().presentPostRunDraftBulkPublishConfirmation();
    const auto& context = view().viewState().operationsState().draftPublishConfirmationContext;
    ASSERT_TRUE(context);
    EXPECT_EQ(context->counts.totalCount, 2);
    EXPECT_EQ(context->counts.busyCount, 1);
    // The lamp is the one row left, 2 in all less 1 busy. Whether it is ready or blocked depends
    // on the listing's details, so the sum is checked and not either count.
    EXPECT_EQ(context->counts.readyCount + context->counts.blockedCount, 1);
}

// The variable and the line prefix are agreed with the test that starts this one as a child
// process; changing either here means changing it there too.
constexpr const char* savePanelDesktopVariable = "QUENDRAL_SAVE_PANEL_ON_A_DESKTOP";
constexpr const char* savePanelDesktopLine = "SAVE-PANEL-DESKTOP ";

// The child: the results export in the real window on the display the
// desktop test gives it, with the platform theme a launch there asks for, so
// the save panel is the desktop's own window. It says which window asked,
// and waits for the seller to close the panel through the X server. Skipped
// unless that test starts it.
TEST_F(DraftWorkflowWiringTest, DesktopCopy)
{
    // The skip leaves the test body at once, so an ordinary run loads no window here, though SetUp
    // and TearDown still take place.
    if (!std::getenv(savePanelDesktopVariable)) GTEST_SKIP() << "runs only as the child of the desktop test";
    QQmlApplicationEngine engine;
    QStringList warnings;
    QQuickWindow* window = testing_support::loadMainWindow(engine, *app, warnings);
    ASSERT_TRUE(window);
    // A real display may take a while to show the window, hence the longer limit. The panel is
    // asked for only after the window is on screen.
    ASSERT_TRUE(processEventsUntil([&] { return window->isExposed(); }, std::chrono::seconds(20)));
    QObject* panel = testing_support::findObject(window->contentItem(), QStringLiteral("resultsExportSavePanel"));
    ASSERT_TRUE(panel);
    const fs::path results = dataFolder.path() / "results" / "draft-builder-results.csv";
    files::writeAtomically(results, "Title,Price\nBrass Lamp,24.00\n");
    store().runs()->setLastRunResultsFilePath(results.string());

    queue().downloadLastRunResultsFile();
    QObject* dialog = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        dialog = panel->property("dialog").value<QObject*>();
        return dialog && dialog->property("visible").toBool();
    }));
    // The line reads as the prefix, the word "asked" and the native window id, which lets the
    // parent find the window on the display.
    std::printf("%sasked %llu\n", savePanelDesktopLine, static_cast<unsigned long long>(window->winId()));
    // Output to a pipe is normally held in a buffer; without the flush the parent could wait for a
    // line that arrives only when the child ends.
    std::fflush(stdout);
    // The child now keeps its events running while the parent closes the panel. This is an
    // expectation and not an assertion, so after a timeout the test goes on to its last line and
    // still reports the failure.
    EXPECT_TRUE(processEventsUntil([&] { return !dialog->property("visible").toBool(); }, std::chrono::seconds(30)))
        << "the panel stayed after the seller's Escape";
    // A copy would have left a summary message, so its absence shows that closing the panel
    // exported nothing.
    EXPECT_EQ(store().runs()->lastRunSummaryMessage(), std::nullopt) << "nothing was saved";
    std::printf("%sclosed\n", savePanelDesktopLine);
    std::fflush(stdout);
}

} // namespace
} // namespace quendral
