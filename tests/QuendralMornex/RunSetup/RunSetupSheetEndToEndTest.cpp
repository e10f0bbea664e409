// A seller opens the Draft Builder setup from the empty workflow's landing in
// the real window, writes instructions in the sheet and presses "Continue":
// the setup is remembered in "last-run-setup.json", the sheet closes and the
// Draft Builder workspace shows.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

/// The named item in any shown window of the application (the sheets are windows of their own).
QQuickItem* itemInAnyWindow(const QString& objectName)
{
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(window);
        if (!quickWindow || !quickWindow->isVisible()) continue;
        if (auto* found = qobject_cast<QQuickItem*>(
                testing_support::findObject(quickWindow->contentItem(), objectName))) {
            return found;
        }
    }
    return nullptr;
}

void clickInItsWindow(QuickScene& scene, QQuickItem* item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    scene.settle();
}

struct RunSetupSheetEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    LoopbackHttpServer updateSite;
};

TEST_F(RunSetupSheetEndToEndTest, OpenTheDraftBuilderSetupAndContinue)
{
    updateSite.setFallback([](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
    });
    QuendralMornexApp app(environment(),
                          testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
    auto scene = QuickScene::load(
        QStringLiteral("Shell/Main.qml"),
        {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(&app)}}, .windowSize = {1400, 900}});
    const ShellViewState& shell = app.contentView()->viewState().shellState();
    const std::filesystem::path lastRunSetupFile = app.store()->backings().lastRunSetupSnapshotFileURL;
    ASSERT_FALSE(std::filesystem::exists(lastRunSetupFile));

    scene->click(QStringLiteral("landingLaunchButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return itemInAnyWindow(QStringLiteral("runSetupContinueButton")) != nullptr; }));
    EXPECT_EQ(shell.activeRunSetupPresetID, RunPresetID::generalItemIdentification);
    QQuickItem* title = itemInAnyWindow(QStringLiteral("runSetupTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Draft Builder Setup"));
    EXPECT_TRUE(title->window()->minimumWidth() >= 860 && title->window()->minimumHeight() >= 760);
    EXPECT_EQ(title->window()->modality(), Qt::WindowModal);
    EXPECT_EQ(title->window()->transientParent(), scene->window()) << "transient for the main window";

    // The instructions as typed into the sheet's editor.
    QQuickItem* instructions = itemInAnyWindow(QStringLiteral("instructionsText"));
    ASSERT_TRUE(instructions);
    clickInItsWindow(*scene, instructions);
    ASSERT_TRUE(scene->waitUntil([&] { return instructions->hasActiveFocus(); }));
    for (const QChar character : QStringLiteral("Note chips"))
        QTest::keyClick(instructions->window(), character.toLatin1());
    scene->settle();
    EXPECT_EQ(app.contentView()->runSetupInstructionsBuffer()->text(), "Note chips");

    clickInItsWindow(*scene, itemInAnyWindow(QStringLiteral("runSetupContinueButton")));
    ASSERT_TRUE(scene->waitUntil([&] { return !shell.activeRunSetupPresetID.has_value(); })) << "the sheet closes";
    EXPECT_TRUE(shell.hasCompletedWorkflowSetup);
    EXPECT_EQ(shell.mainScreenMode, MainScreenMode::draftBuilder);
    EXPECT_TRUE(scene->waitUntil([] { return itemInAnyWindow(QStringLiteral("runSetupContinueButton")) == nullptr; }));
    EXPECT_EQ(app.store()->runs()->activeRunConfiguration().additionalInstructions, "Note chips");
    ASSERT_TRUE(std::filesystem::exists(lastRunSetupFile));
    EXPECT_NE(files::readTextFile(lastRunSetupFile).find("Note chips"), std::string::npos);
    // The workspace shows in place of the landing.
    EXPECT_TRUE(scene->waitUntil([&] {
        QQuickItem* landing = itemInAnyWindow(QStringLiteral("landingLaunchButton"));
        return landing == nullptr || !landing->isVisible();
    }));
    scene->saveScreenshot(QStringLiteral("RunSetupContinuedToDraftBuilder"));
}

} // namespace
} // namespace quendral
