// The journeys' closing check must see what the application logs, or a
// secret in a log line would pass unnoticed; a file dialog answered by the
// harness hands its owner the file chosen.

#include <QUrl>
#include <QtGlobal>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/Journeys/JourneyHarness.h"
#include "QuendralMornex/QuickSceneTesting.h"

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

} // namespace
} // namespace quendral
