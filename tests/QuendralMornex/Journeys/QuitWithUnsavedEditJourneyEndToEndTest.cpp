// A seller opens a saved draft in Saved Drafts, adds to its title through the
// real field and quits before the autosave's delay is over (its timer held by
// the test, so the premise holds however busy the machine). On
// the next launch the draft holds the edit, in the file and on screen. No
// secret reached a file, and nothing was written beside the data folder.
//
// Then the same edit on a full disk (the drafts folder a small disk of its
// own, filled): the autosave fails, and the window's close says so before
// the window goes, whatever sheet is up: what is not saved and why, with
// "Quit Without Saving" and "Keep Window Open" (Escape). Kept open, a close
// once the disk has room again saves the edit and goes.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/LayoutInspection.h"
#include "QuendralMornex/PhotoIntake/WorkspaceImporters.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/ChildTestProcess.h"
#include "support/SmallDisk.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;

struct QuitWithUnsavedEditJourneyEndToEndTest : ::testing::Test, test_support::JourneyHarness {
    QuitWithUnsavedEditJourneyEndToEndTest() : JourneyHarness(10) {}

    std::optional<SavedListingDraft> onDisk()
    {
        for (SavedListingDraft& saved : draftFiles().loadSavedDrafts()) {
            if (saved.id == draft.id) return saved;
        }
        return std::nullopt;
    }
    /// Quits and launches again on the same data folder, where the draft on
    /// disk holds `title`.
    void relaunchHolding(const std::string& title)
    {
        relaunch();
        ASSERT_TRUE(onDisk());
        EXPECT_EQ(onDisk()->editorSnapshot.title, title);
    }
    /// The text the saved draft editor's title field shows.
    static QString shownTitle()
    {
        QQuickItem* text = itemInside(QStringLiteral("itemTitleField"), QStringLiteral("fieldText"));
        return text ? text->property("text").toString() : QString();
    }
    /// Saved Drafts from the sidebar, and the first card opened in the editor.
    void openTheDraft()
    {
        click(QStringLiteral("sidebarItem_drafts"));
        click(QStringLiteral("savedDraftCard_0"));
        ASSERT_TRUE(waitUntil([&] { return shownTitle() == QString::fromStdString(expectedTitle); }))
            << "the editor shows " << shownTitle().toStdString();
    }
    std::string expectedTitle;

    // --- The edit on a full disk ----------------------------------------------------------------

    std::shared_ptr<test_support::ManualAutosaveTimers> timers;
    std::unique_ptr<test_support::SmallDisk> disk;
    std::string titleOnDisk;

    std::filesystem::path draftsFolder() { return store().backings().draftsFilePath.parent_path(); }
    static QString shownText(const QString& objectName)
    {
        QQuickItem* item = itemInAnyWindow(objectName);
        return item ? item->property("text").toString() : QString();
    }
    static bool confirmationShown()
    {
        QObject* dialog = objectInAnyWindow(QStringLiteral("quitConfirmation"));
        return dialog && dialog->property("opened").toBool();
    }
    /// The draft saved on a small disk of its own, opened, " Mint" typed into
    /// its title; the disk then fills and the autosave fails. False (the test
    /// skipped) where this machine does not mount a small disk.
    bool typeAnEditTheDiskRefuses()
    {
        launch(QSize(1200, 700));
        timers = std::make_shared<test_support::ManualAutosaveTimers>();
        view().savedDraftAutosave()->setTimerSource(timers);
        signInAndRemember();
        cacheAccountData();
        storeCategory();
        std::filesystem::create_directories(draftsFolder());
        disk = std::make_unique<test_support::SmallDisk>(draftsFolder(), "size=2m");
        if (!disk->mounted) return false;
        std::filesystem::create_directories(store().backings().draftImagesDirectoryPath);
        saveDraft(makeDraftWithRealPhotos());
        titleOnDisk = draft.editorSnapshot.title;
        expectedTitle = titleOnDisk;
        openTheDraft();
        QQuickItem* field = itemInside(QStringLiteral("itemTitleField"), QStringLiteral("fieldText"));
        EXPECT_TRUE(field);
        if (!field) return true;
        scrollIntoView(field);
        typeInto(field, QString());
        pressKey(Qt::Key_End);
        scene().typeText(QStringLiteral(" Mint"));
        expectedTitle += " Mint";
        disk->fill();
        timers->advance(std::chrono::milliseconds(1300));
        EXPECT_TRUE(waitUntil([] { return shownText(QStringLiteral("savedDraftAutosaveBadge")) == "Autosave failed"; }))
            << "the badge reads " << shownText(QStringLiteral("savedDraftAutosaveBadge")).toStdString();
        return true;
    }
    /// The confirmation as the seller reads it, laid out inside the window.
    void expectTheConfirmationNamesTheEditAndTheFullDisk()
    {
        ASSERT_TRUE(waitUntil(confirmationShown)) << "no confirmation before the window goes";
        EXPECT_EQ(shownText(QStringLiteral("quitConfirmationTitle")),
                  QStringLiteral("Quit without saving your changes?"));
        EXPECT_EQ(shownText(QStringLiteral("quitConfirmationMessage")).toStdString(),
                  "Your changes to \"" + expectedTitle +
                      "\" could not be saved, and quitting now loses them. Keep the window open to put the cause "
                      "right: closing it again tries the save once more.\n\n"
                      "Failed to save draft changes: No space left on device");
        // Measured once the dialog has laid its buttons out.
        pause(std::chrono::milliseconds(300));
        QQuickItem* quitButton = itemInAnyWindow(QStringLiteral("quitConfirmationQuit"));
        QQuickItem* keepButton = itemInAnyWindow(QStringLiteral("quitConfirmationKeepOpen"));
        ASSERT_TRUE(quitButton && keepButton);
        EXPECT_EQ(quitButton->property("text").toString(), QStringLiteral("Quit Without Saving"));
        EXPECT_EQ(keepButton->property("text").toString(), QStringLiteral("Keep Window Open"));
        EXPECT_EQ(quitButton->window(), scene().window()) << "asked in the main window";
        // Both buttons whole inside the window, side by side, the destructive one first.
        const QRectF window(QPointF(), QSizeF(scene().window()->size()));
        const QRectF quitRect = quitButton->mapRectToScene(QRectF(QPointF(), quitButton->size()));
        const QRectF keepRect = keepButton->mapRectToScene(QRectF(QPointF(), keepButton->size()));
        EXPECT_TRUE(window.contains(quitRect) && window.contains(keepRect));
        EXPECT_FALSE(quitRect.intersects(keepRect));
        EXPECT_LT(quitRect.right(), keepRect.left());
        const QStringList faults = testing_support::layoutFaults(scene().window());
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    /// The store's alert of the failed write (told again by each try), read and put away as the seller does.
    void putAwayTheFailureTold()
    {
        QObject* alert = objectInAnyWindow(QStringLiteral("errorAlert"));
        if (!alert || !alert->property("opened").toBool()) return;
        click(QStringLiteral("errorAlertButton0"));
        ASSERT_TRUE(waitUntil([&] { return !alert->property("visible").toBool(); }));
    }
    /// No sheet is up, nor any window of the application but the main window.
    void expectNoSheetUp()
    {
        EXPECT_TRUE(view().sheets()->presentedSheets().empty());
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (window != scene().window() && window->isVisible())
                ADD_FAILURE() << "still up over the main window: " << window->title().toStdString();
    }
};

TEST_F(QuitWithUnsavedEditJourneyEndToEndTest, TheEditTypedJustBeforeQuittingIsThereOnTheNextLaunch)
{
    launch();
    const auto timers = std::make_shared<test_support::ManualAutosaveTimers>();
    view().savedDraftAutosave()->setTimerSource(timers);
    signInAndRemember();
    cacheAccountData();
    storeCategory();
    saveDraft(makeDraftWithRealPhotos());
    expectedTitle = draft.editorSnapshot.title;
    ASSERT_NO_FATAL_FAILURE(openTheDraft());
    screenshot(QStringLiteral("1-draft-open"));

    QQuickItem* field = itemInside(QStringLiteral("itemTitleField"), QStringLiteral("fieldText"));
    ASSERT_TRUE(field);
    scrollIntoView(field);
    ASSERT_NO_FATAL_FAILURE(typeInto(field, QString()));
    pressKey(Qt::Key_End);
    scene().typeText(QStringLiteral(" Mint"));
    expectedTitle += " Mint";
    ASSERT_EQ(shownTitle().toStdString(), expectedTitle);
    screenshot(QStringLiteral("2-title-typed"));

    EXPECT_TRUE(timers->isRunning(draft.id)) << "the autosave waits for its delay";
    ASSERT_TRUE(onDisk());
    EXPECT_NE(onDisk()->editorSnapshot.title, expectedTitle) << "the autosave has not written it yet";
    ASSERT_NO_FATAL_FAILURE(relaunchHolding(expectedTitle));
    ASSERT_TRUE(store().drafts()->savedDraftWithID(draft.id)) << "the draft is known after the relaunch";
    ASSERT_NO_FATAL_FAILURE(openTheDraft());
    screenshot(QStringLiteral("3-relaunched"));
    quit();

    expectDataFolderClean();
}

// The disk refused the edit: the close asks first and keeps the window (and
// the edit) on Escape; once the disk has room, the next close saves the edit
// and the window goes; the next launch holds it.
TEST_F(QuitWithUnsavedEditJourneyEndToEndTest, ACloseOnAFullDiskAsksFirstAndAClosedWithRoomSavesTheEdit)
{
    if (!typeAnEditTheDiskRefuses()) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    screenshot(QStringLiteral("4-autosave-failed-on-a-full-disk"));

    EXPECT_FALSE(scene().window()->close()) << "the window went with the edit not on disk";
    EXPECT_TRUE(scene().window()->isVisible());
    ASSERT_NO_FATAL_FAILURE(expectTheConfirmationNamesTheEditAndTheFullDisk());
    screenshot(QStringLiteral("5-close-asks-first"));

    pressKey(Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !confirmationShown(); }));
    EXPECT_TRUE(scene().window()->isVisible()) << "Escape keeps the window open";
    EXPECT_EQ(shownTitle().toStdString(), expectedTitle) << "and the edit in it";
    EXPECT_EQ(shownText(QStringLiteral("savedDraftAutosaveBadge")), QStringLiteral("Autosave failed"));

    std::filesystem::remove(draftsFolder() / "filler");
    EXPECT_TRUE(scene().window()->close()) << "the disk took the edit: the window goes";
    EXPECT_FALSE(confirmationShown());
    ASSERT_NO_FATAL_FAILURE(relaunchHolding(expectedTitle));
    quit();
}

// The seller quits without the edit: the window goes, and the next launch
// holds the draft as the disk held it.
TEST_F(QuitWithUnsavedEditJourneyEndToEndTest, QuitWithoutSavingClosesTheWindowAndTheDiskKeepsWhatItHad)
{
    if (!typeAnEditTheDiskRefuses()) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    EXPECT_FALSE(scene().window()->close());
    ASSERT_NO_FATAL_FAILURE(expectTheConfirmationNamesTheEditAndTheFullDisk());
    click(QStringLiteral("quitConfirmationQuit"));
    EXPECT_TRUE(waitUntil([&] { return !scene().window()->isVisible(); })) << "the window stayed";
    ASSERT_NO_FATAL_FAILURE(relaunchHolding(titleOnDisk));
    quit();
}

// With a sheet up the close is answered all the same: the sheet closes, and
// the window asks over the workspace the seller edited in.
TEST_F(QuitWithUnsavedEditJourneyEndToEndTest, ACloseWithASheetUpClosesTheSheetAndAsksInTheMainWindow)
{
    if (!typeAnEditTheDiskRefuses()) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    for (const char* sheet : {"runLogs", "profile"}) {
        SCOPED_TRACE(sheet);
        ASSERT_NO_FATAL_FAILURE(putAwayTheFailureTold());
        click(QStringLiteral("sidebarTool_") + QString::fromLatin1(sheet));
        ASSERT_TRUE(waitUntil([&] { return !view().sheets()->presentedSheets().empty(); }));
        ASSERT_TRUE(waitUntil([&] { return QGuiApplication::modalWindow() != nullptr; })) << "the sheet is up, modal";
        EXPECT_FALSE(scene().window()->close());
        ASSERT_NO_FATAL_FAILURE(expectTheConfirmationNamesTheEditAndTheFullDisk());
        EXPECT_TRUE(waitUntil([] { return QGuiApplication::modalWindow() == nullptr; })) << "the sheet stayed";
        expectNoSheetUp();
        screenshot(QStringLiteral("6-close-over-") + QString::fromLatin1(sheet) + QStringLiteral("-asks-first"));
        click(QStringLiteral("quitConfirmationKeepOpen"));
        ASSERT_TRUE(waitUntil(
            [] { return !objectInAnyWindow(QStringLiteral("quitConfirmation"))->property("visible").toBool(); }));
        EXPECT_TRUE(scene().window()->isVisible());
    }
    // The draft's photo importer open over the window: it is answered as its Cancel answers it.
    ASSERT_NO_FATAL_FAILURE(putAwayTheFailureTold());
    click(QStringLiteral("savedDraftImportPhotos"));
    const auto importerShown = [] {
        QObject* importer = objectInAnyWindow(QStringLiteral("draftImporter"));
        return importer && importer->property("visible").toBool();
    };
    ASSERT_TRUE(waitUntil(importerShown)) << "the photo importer never opens";
    EXPECT_FALSE(scene().window()->close());
    ASSERT_NO_FATAL_FAILURE(expectTheConfirmationNamesTheEditAndTheFullDisk());
    EXPECT_FALSE(importerShown()) << "the photo importer stayed open over the window";
    EXPECT_FALSE(view().importers()->draftImporterOpen()) << "the importer still waits for its answer";
    quit();
}

constexpr const char* mainWindowCloseDesktopVariable = "QUENDRAL_MAIN_WINDOW_CLOSE_ON_A_DESKTOP";
constexpr const char* mainWindowCloseDesktopLine = "MAIN-WINDOW-CLOSE-DESKTOP ";

// The child: the real window on the display the desktop test gives it, a
// sheet up over it, until the window manager's close of the main window
// comes through the X server. With nothing lost the application quits as a
// close does (its event loop ends); with an edit the disk refused the sheet
// closes and the window asks, and the seller's Quit Without Saving ends it.
// Skipped unless that test starts it.
TEST_F(QuitWithUnsavedEditJourneyEndToEndTest, DesktopCopy)
{
    if (!std::getenv(mainWindowCloseDesktopVariable)) GTEST_SKIP() << "runs only as the child of the desktop test";
    const auto tellParent = [](const std::string& what) {
        test_support::printChildLine(mainWindowCloseDesktopLine, what);
    };
    const auto windowID = [](QWindow* window) { return std::to_string(window->winId()); };
    // Until the close ends the event loop, or for 30 s.
    const auto runUntilTheWindowCloses = [] {
        QTimer unanswered;
        unanswered.setSingleShot(true);
        QObject::connect(&unanswered, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        unanswered.start(30'000);
        return QCoreApplication::exec();
    };
    struct Round {
        const char* sheet;
        QString shownItem;
    };
    for (const Round& round :
         {Round{"runLogs", QStringLiteral("runFilesTitle")}, Round{"profile", QStringLiteral("profileSheetView")}}) {
        launch(QSize(1200, 700));
        click(QStringLiteral("sidebarTool_") + QString::fromLatin1(round.sheet));
        QQuickItem* shown = waitForItem(round.shownItem, std::chrono::seconds(20));
        ASSERT_TRUE(shown) << round.sheet;
        screenshot(QStringLiteral("7-desktop-") + QString::fromLatin1(round.sheet) + QStringLiteral("-sheet-up"),
                   shown);
        tellParent(std::string("open ") + round.sheet + " " + windowID(scene().window()) + " " +
                   windowID(shown->window()));
        const int status = runUntilTheWindowCloses();
        tellParent(std::string(status == 0 ? "quit " : "unanswered ") + round.sheet);
        ASSERT_EQ(status, 0) << "the close over the " << round.sheet << " sheet was not answered";
        quit();
    }

    if (!typeAnEditTheDiskRefuses()) {
        tellParent("no small disk");
        GTEST_SKIP() << "this machine does not let the test mount a small disk";
    }
    ASSERT_NO_FATAL_FAILURE(putAwayTheFailureTold());
    click(QStringLiteral("sidebarTool_runLogs"));
    QQuickItem* shown = waitForItem(QStringLiteral("runFilesTitle"), std::chrono::seconds(20));
    ASSERT_TRUE(shown);
    tellParent("open edited " + windowID(scene().window()) + " " + windowID(shown->window()));
    // Asked in the main window once the close has come and the sheet has gone.
    ASSERT_TRUE(waitUntil(confirmationShown, std::chrono::seconds(30))) << "the close over the sheet was not answered";
    ASSERT_NO_FATAL_FAILURE(expectTheConfirmationNamesTheEditAndTheFullDisk());
    EXPECT_TRUE(waitUntil([] { return QGuiApplication::modalWindow() == nullptr; })) << "the sheet stayed";
    expectNoSheetUp();
    screenshot(QStringLiteral("8-desktop-close-over-runLogs-asks-first"));
    tellParent("asked edited");
    // The seller quits without the edit: the window goes, and the event loop ends.
    QTimer::singleShot(0, [this] { click(QStringLiteral("quitConfirmationQuit")); });
    const int status = runUntilTheWindowCloses();
    tellParent(std::string(status == 0 ? "quit " : "unanswered ") + "edited");
    EXPECT_EQ(status, 0);
    quit();
}

} // namespace
} // namespace quendral
