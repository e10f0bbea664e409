// The template name window drawn offscreen: the save and the rename sheet
// with screenshots, typing, the pin switch, Return, Cancel and the window's
// own close; then, in the real application, the save sheet over the run
// setup sheet: a name typed and "Save Template" clicked.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunSetup/TemplateNameSheet.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/AppStoreFixture.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

struct RunSetupTemplateNameSheetSceneTest : ::testing::Test {
    TemplateNameSheet sheet;
    std::vector<std::pair<std::string, bool>> saves;
    std::vector<std::string> renames;

    std::unique_ptr<QuickScene> loadWindow()
    {
        auto scene = QuickScene::load(
            QStringLiteral("RunSetup/RunSetupTemplateNameSheet.qml"),
            {.initialProperties = {{QStringLiteral("nameSheet"), QVariant::fromValue(&sheet)}}});
        // The scene sizes its window itself: give it the sheet's width and the height its content asks for.
        scene->window()->resize(sheet.idealWidth(), scene->window()->minimumHeight());
        scene->settle(std::chrono::milliseconds(100));
        return scene;
    }
    static QString text(QuickScene& scene, const char* name)
    {
        return scene.item(QString::fromUtf8(name))->property("text").toString();
    }
};

TEST_F(RunSetupTemplateNameSheetSceneTest, TheSaveSheetTrimsTheTypedNameAndTakesThePinSwitch)
{
    sheet.openForSave({.presetID = RunPresetID::generalItemIdentification,
                       .title = "Save <b>Draft Builder</b> Template",
                       .message = "Templates reopen Draft Builder setup with your saved instructions.",
                       .initialName = "Draft Builder Setup",
                       .initialIsPinned = false},
                      [this](const std::string& name, bool isPinned) {
                          saves.emplace_back(name, isPinned);
                          return true;
                      });
    auto scene = loadWindow();
    EXPECT_EQ(text(*scene, "templateNameTitle"), "Save <b>Draft Builder</b> Template");
    EXPECT_EQ(scene->item("templateNameTitle")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(scene->item("templateNameMessage")->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(text(*scene, "templateNameField"), "Draft Builder Setup");
    EXPECT_EQ(text(*scene, "templateNameConfirm"), "Save Template");
    EXPECT_TRUE(scene->item("templatePinSwitch")->isVisible());
    EXPECT_FALSE(scene->item("templatePinSwitch")->property("checked").toBool());
    EXPECT_EQ(scene->window()->minimumWidth(), 500);
    EXPECT_EQ(scene->window()->modality(), Qt::WindowModal);
    scene->saveScreenshot(QStringLiteral("RunSetupTemplateSaveSheet"));

    // Emptied down to spaces, the name cannot be confirmed.
    scene->click(QStringLiteral("templateNameField"));
    scene->pressKey(Qt::Key_A, Qt::ControlModifier);
    scene->typeText(QStringLiteral("   "));
    EXPECT_EQ(sheet.name(), "   ");
    EXPECT_FALSE(scene->item("templateNameConfirm")->isEnabled());

    scene->typeText(QStringLiteral("Coin  Lots  "));
    EXPECT_TRUE(scene->item("templateNameConfirm")->isEnabled());
    scene->pressKey(Qt::Key_Return);
    EXPECT_TRUE(saves.empty()) << "Return does not confirm";
    EXPECT_TRUE(sheet.isOpen());

    scene->click(QStringLiteral("templatePinSwitch"));
    EXPECT_TRUE(sheet.isPinned());
    scene->click(QStringLiteral("templateNameConfirm"));
    EXPECT_EQ(saves, (std::vector<std::pair<std::string, bool>>{{"Coin  Lots", true}}));
    EXPECT_FALSE(sheet.isOpen());
}

TEST_F(RunSetupTemplateNameSheetSceneTest, TheRenameSheetHasNoSwitchAndItsCancelAndCloseRenameNothing)
{
    sheet.openForRename({.templateID = Uuid::random(), .initialName = "Coin Lots"}, [this](const std::string& name) {
        renames.push_back(name);
        return false;
    });
    auto scene = loadWindow();
    EXPECT_EQ(text(*scene, "templateNameTitle"), "Rename Template");
    EXPECT_EQ(text(*scene, "templateNameMessage"), "Update the saved template name.");
    EXPECT_EQ(text(*scene, "templateNameConfirm"), "Rename");
    EXPECT_FALSE(scene->item("templatePinRow")->isVisible());
    EXPECT_EQ(scene->window()->minimumWidth(), 460);
    scene->saveScreenshot(QStringLiteral("RunSetupTemplateRenameSheet"));

    // Refused: the window stays with what was typed.
    scene->click(QStringLiteral("templateNameField"));
    scene->typeText(QStringLiteral(" II"));
    scene->click(QStringLiteral("templateNameConfirm"));
    EXPECT_EQ(renames, (std::vector<std::string>{"Coin Lots II"}));
    EXPECT_TRUE(sheet.isOpen());
    EXPECT_EQ(text(*scene, "templateNameField"), "Coin Lots II");

    scene->click(QStringLiteral("templateNameCancel"));
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(renames.size(), 1u);

    // Closing the window while the sheet is open cancels it.
    sheet.openForRename({.templateID = Uuid::random(), .initialName = "Coin Lots"}, [this](const std::string& name) {
        renames.push_back(name);
        return true;
    });
    scene->window()->close();
    scene->settle();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(renames.size(), 1u);
}

// The real application: the run setup sheet is up and its setup is saved as a template.
struct RunSetupTemplateSaveSheetEndToEndTest : ::testing::Test, test_support::AppStoreFixture {
    LoopbackHttpServer updateSite;

    /// The application, its update check answered with no release, and its main window at 1400 by 900.
    std::pair<std::unique_ptr<QuendralMornexApp>, std::unique_ptr<QuickScene>> launch()
    {
        updateSite.setFallback([](const RecordedRequest&) {
            return ScriptedResponse::json(R"({"schemaVersion": 1, "platforms": {"linux": {"available": false}}})");
        });
        auto app = std::make_unique<QuendralMornexApp>(
            environment(), testing_support::updateControllerCheckingAt(updateSite.url("/updates/latest.json")));
        auto scene = QuickScene::load(QStringLiteral("Shell/Main.qml"),
                                      {.initialProperties = {{QStringLiteral("app"), QVariant::fromValue(app.get())}},
                                       .windowSize = {1400, 900}});
        return {std::move(app), std::move(scene)};
    }
};

TEST_F(RunSetupTemplateSaveSheetEndToEndTest, TypeANameAndSaveTheTemplateOverTheRunSetupSheet)
{
    auto [launched, scene] = launch();
    QuendralMornexApp& app = *launched;
    const ShellViewState& shell = app.contentView()->viewState().shellState();
    // Each sheet's window is its slot's item.
    const auto slotWindow = [&scene](const char* slot) {
        QObject* found = scene->find(QString::fromUtf8(slot));
        return found ? qvariant_cast<QQuickWindow*>(found->property("item")) : nullptr;
    };
    const auto inWindow = [](QQuickWindow* window, const char* name) {
        return qobject_cast<QQuickItem*>(testing_support::findObject(window->contentItem(), QString::fromUtf8(name)));
    };
    const auto clickIn = [&scene](QQuickItem* item) {
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        scene->settle();
    };

    scene->click(QStringLiteral("landingLaunchButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return slotWindow("runSetupSheetSlot") != nullptr; }));
    QQuickWindow* runSetupWindow = slotWindow("runSetupSheetSlot");

    // What the footer's "Save Template" does with no template in use.
    app.contentView()->runSetupForm()->beginSavingCurrentRunSetupAsTemplate(
        runPresetDefinition(RunPresetID::generalItemIdentification));
    ASSERT_TRUE(scene->waitUntil([&] { return slotWindow("runSetupTemplateSaveSheetSlot") != nullptr; }));
    QQuickWindow* saveWindow = slotWindow("runSetupTemplateSaveSheetSlot");
    EXPECT_TRUE(saveWindow->isVisible());
    EXPECT_EQ(saveWindow->transientParent(), runSetupWindow) << "over the run setup sheet";
    EXPECT_EQ(saveWindow->modality(), Qt::WindowModal);
    EXPECT_EQ(saveWindow->width(), 520);
    EXPECT_EQ(saveWindow->minimumWidth(), 500);
    EXPECT_EQ(inWindow(saveWindow, "templateNameTitle")->property("text").toString(), "Save Draft Builder Template");

    QQuickItem* field = inWindow(saveWindow, "templateNameField");
    clickIn(field);
    ASSERT_TRUE(scene->waitUntil([&] { return field->hasActiveFocus(); }));
    QTest::keyClick(saveWindow, Qt::Key_A, Qt::ControlModifier);
    for (const QChar character : QStringLiteral("Coin Lots")) QTest::keyClick(saveWindow, character.toLatin1());
    scene->settle();
    EXPECT_EQ(app.contentView()->runSetupTemplateSaveSheet()->name(), "Coin Lots");

    clickIn(inWindow(saveWindow, "templateNameConfirm"));
    ASSERT_TRUE(scene->waitUntil([&] { return !shell.runSetupTemplateSaveContext.has_value(); }));
    EXPECT_TRUE(scene->waitUntil([&] { return slotWindow("runSetupTemplateSaveSheetSlot") == nullptr; }));
    const auto& templates = app.store()->runs()->runSetupTemplates();
    ASSERT_EQ(templates.size(), 1u);
    EXPECT_EQ(templates.front().name, "Coin Lots");
    EXPECT_FALSE(templates.front().isPinned);
    EXPECT_EQ(shell.activeRunSetupTemplateID, templates.front().id);
    EXPECT_NE(files::readTextFile(app.store()->backings().runSetupTemplatesFilePath).find("Coin Lots"),
              std::string::npos);

    // The run setup sheet stays, now with the template in use.
    EXPECT_EQ(shell.activeRunSetupPresetID, RunPresetID::generalItemIdentification);
    QQuickItem* banner = inWindow(runSetupWindow, "runSetupTemplateBannerText");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(scene->waitUntil([&] { return banner->property("text").toString().contains("Coin Lots"); }));
}

// Escape over an open option list of the form closes the list; the next
// Escape cancels the sheet, as it always did.
TEST_F(RunSetupTemplateSaveSheetEndToEndTest, EscapeClosesAnOpenOptionListBeforeTheSheet)
{
    auto [launched, scene] = launch();
    QuendralMornexApp& app = *launched;
    const ShellViewState& shell = app.contentView()->viewState().shellState();
    const auto runSetupWindow = [&scene] {
        QObject* found = scene->find(QStringLiteral("runSetupSheetSlot"));
        return found ? qvariant_cast<QQuickWindow*>(found->property("item")) : nullptr;
    };
    scene->click(QStringLiteral("landingLaunchButton"));
    ASSERT_TRUE(scene->waitUntil([&] { return runSetupWindow() != nullptr && runSetupWindow()->isVisible(); }));
    QQuickWindow* window = runSetupWindow();
    window->requestActivate();
    ASSERT_TRUE(scene->waitUntil([&] { return QGuiApplication::focusWindow() == window; }));
    scene->settle();

    // The first option list of the form, opened as the seller opens it.
    auto* box = qobject_cast<QQuickItem*>(
        testing_support::findObject(window->contentItem(), QStringLiteral("searchableDropdownBox")));
    ASSERT_TRUE(box);
    const QPointF centre = box->mapToScene(QPointF(box->width() / 2, box->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    ASSERT_TRUE(scene->waitUntil([&] { return shell.expandedRunSetupDropdownFieldName.has_value(); }));
    scene->settle();

    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(scene->waitUntil([&] { return !shell.expandedRunSetupDropdownFieldName.has_value(); }));
    scene->settle();
    EXPECT_EQ(shell.activeRunSetupPresetID, RunPresetID::generalItemIdentification) << "the sheet stays up";
    EXPECT_EQ(runSetupWindow(), window);

    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(scene->waitUntil([&] { return !shell.activeRunSetupPresetID.has_value(); }));
}

} // namespace
} // namespace quendral
