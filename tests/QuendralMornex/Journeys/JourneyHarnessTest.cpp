// The journeys' closing check must see what the application logs, or a
// secret in a log line would pass unnoticed; a file dialog answered by the
// harness hands its owner the file chosen; a picture named for a sheet shows
// the sheet, with what is told over it.

#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QtGlobal>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/Sheets/SheetRouter.h"
#include "QuendralMornex/Shell/ContentView.h"

namespace quendral {
namespace {

struct JourneyHarnessTest : ::testing::Test, test_support::JourneyHarness {
    JourneyHarnessTest() : JourneyHarness(0) { std::filesystem::create_directories(appFolder); }
};

TEST_F(JourneyHarnessTest, ASecretInALogLineFailsTheCleanCheck)
{
    expectDataFolderClean({"sk-logged-key"});
    qWarning("request sent with key %s", "sk-logged-key");
    EXPECT_NONFATAL_FAILURE(expectDataFolderClean({"sk-logged-key"}), "a log line holds a secret");
}

TEST_F(JourneyHarnessTest, ASavePanelsDialogIsAnsweredWithTheFileChosen)
{
    launch();
    const std::filesystem::path source = appFolder / "run.log";
    files::writeAtomically(source, std::string_view("the run's log"));
    auto panelScene = testing_support::QuickScene::fromSource(R"qml(
import QtQuick
import QuendralMornex
Item {
    property string outcome
    FileSavePanel {
        objectName: "savePanel"
        onExported: (destination) => outcome = "exported"
        onCancelled: outcome = "cancelled"
    }
})qml");
    QObject* panel = panelScene->find(QStringLiteral("savePanel"));
    ASSERT_TRUE(panel);
    QMetaObject::invokeMethod(panel, "exportCopy",
                              Q_ARG(QVariant, QUrl::fromLocalFile(QString::fromStdString(source.string()))),
                              Q_ARG(QVariant, QStringList{QStringLiteral("text/plain")}));
    // The seller's own folder, beside the data folder.
    const std::filesystem::path chosen = photoFixtures().front().parent_path() / "copy.log";
    ASSERT_NO_FATAL_FAILURE(answerFileDialog(QStringLiteral("savePanel"), {chosen}));
    EXPECT_EQ(panelScene->root()->property("outcome").toString(), QStringLiteral("exported"));
    EXPECT_EQ(files::readTextFile(chosen), "the run's log");
}

TEST_F(JourneyHarnessTest, APictureNamedForASheetShowsTheSheetAndWhatIsToldOverIt)
{
    launch();
    view().sheets()->present(SheetRouter::ProfileSheet);
    QQuickItem* sheet = waitForItem(QStringLiteral("profileSheetView"));
    ASSERT_TRUE(sheet);
    QQuickWindow* sheetWindow = sheet->window();
    ASSERT_TRUE(isSheetWindow(sheetWindow));
    const std::filesystem::path file = testing_support::screenshotFolder() / "Journey0-told-over-the-sheet.png";
    std::filesystem::remove(file);

    // Without an item the picture would be the main window's.
    EXPECT_NONFATAL_FAILURE(screenshot(QStringLiteral("told-over-the-sheet")),
                            "is named for a sheet but would show the main window");
    EXPECT_FALSE(std::filesystem::exists(file)) << "no picture of the main window under the sheet's name";

    // An alert over the sheet is a window of its own, as the seller sees it.
    QQuickWindow alert;
    alert.setColor(Qt::red);
    alert.setTransientParent(sheetWindow);
    alert.setGeometry(sheetWindow->x() + 20, sheetWindow->y() + 30, 60, 40);
    alert.show();
    ASSERT_TRUE(waitUntil([&] { return alert.isExposed(); }));
    screenshot(QStringLiteral("told-over-the-sheet"), sheet);
    const QImage saved(QString::fromStdString(file.string()));
    ASSERT_FALSE(saved.isNull());
    const qreal scale = sheetWindow->devicePixelRatio();
    EXPECT_EQ(saved.size(), sheetWindow->size() * scale) << "the sheet's window, not the main window";
    EXPECT_EQ(saved.pixelColor(QPoint(50, 50) * scale), QColor(Qt::red)) << "the alert where it stands";
    EXPECT_NE(saved.pixelColor(QPoint(5, 5) * scale), QColor(Qt::red)) << "the sheet around it";
}

} // namespace
} // namespace quendral
