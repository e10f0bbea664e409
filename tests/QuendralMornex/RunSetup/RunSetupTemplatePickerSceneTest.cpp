// The template picker's window drawn offscreen over the real main view:
// screenshots of the list, a search and the empty state, and a seller's pass
// through it: typing a search, a sort pill, a row menu's delete with its
// confirmation, a row click and "Use Selected".

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include "QuendralMornex/Components/AppButtonStyle.h"
#include "QuendralMornex/QuickSceneTesting.h"
#include "QuendralMornex/RunSetup/RunSetupTemplatePicker.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using testing_support::QuickScene;

// Builds a real view over the fixture's store and drives the picker's QML through an offscreen
// scene. Templates go in through the store, the router opens the picker, and clicks and keys are
// sent to items found by object name. Results are read back from the picker, the store and the
// shell state, so a passing step shows that QML and C++ agree. Two tests load the sheet's QML
// directly, after presenting it. The third loads a host with the router layer first and presents
// afterwards, which brings the window's parent and its closing into the test.
struct RunSetupTemplatePickerSceneTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    // Obtained from the view and not deleted here, so it can be used only while the view lives.
    RunSetupTemplatePicker* picker = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        picker = view->runSetupTemplatePicker();
        // In this mode the picker is titled "Use Template" and lists templates of both presets.
        // The list of three depends on that, because one of them is a Fast ID template.
        view->viewState().setMainScreenMode(MainScreenMode::drafts);
    }

    RunSetupTemplate save(const std::string& name, RunSessionConfiguration configuration, bool isPinned = false)
    {
        // The store's clock moves before the save, so successive templates get distinct times and
        // their order by recency is fixed.
        now += std::chrono::minutes(5);
        return store()
            .runs()
            ->saveRunSetupTemplate(name, isPinned, configuration, std::nullopt)
            .value_or(RunSetupTemplate{});
    }
    // The three differ in what the tests look for: one pinned with a category, one with a provider
    // override, and one with an accent and markup in its name.
    void saveThree()
    {
        RunSessionConfiguration lamps = RunSessionConfiguration::generalItemIdentification();
        // Read back from the shell state at the end of the first test, to show that the chosen
        // template's configuration reached the run setup.
        lamps.preferredCategoryID = "112581";
        lamps.preferredCategoryPath = "Home & Garden \\ Lamps, Lighting & Ceiling Fans \\ Lamps";
        lamps.knownFieldValuesByFieldName = {{"Brand", "Acme"}};
        save("Desk Lamps", lamps, true);
        RunSessionConfiguration cards = RunSessionConfiguration::fastItemIdentification();
        // None of the three names contains "anthropic", so a search for it can find this template
        // through its provider setting alone.
        cards.llmProviderOverride = LLMProvider::anthropic;
        cards.photosPerRowOption = RunPhotosPerRowOption::two;
        save("Trading Cards", cards);
        RunSessionConfiguration mugs = RunSessionConfiguration::generalItemIdentification();
        mugs.additionalInstructions = "Note chips.";
        // The tags are part of the name. Row lookups and the model's name role must give them back
        // unchanged, not as formatted text.
        save("Café <b>Mugs</b>", mugs);
    }

    // Presents before loading, so the picker is already open when the QML is created with it. The
    // sheet's QML is the scene's root here, so no router layer creates or removes the window.
    std::unique_ptr<QuickScene> loadSheet()
    {
        view->sheets()->present(SheetRouter::RunSetupTemplatePickerSheet);
        auto scene = QuickScene::load(
            QStringLiteral("RunSetup/RunSetupTemplatePickerSheet.qml"),
            {.initialProperties = {{QStringLiteral("router"), QVariant::fromValue(view->sheets())},
                                   {QStringLiteral("sheet"),
                                    static_cast<int>(SheetRouter::RunSetupTemplatePickerSheet)},
                                   {QStringLiteral("picker"), QVariant::fromValue(picker)}},
             .windowSize = {980, 620}});
        // Gives the new scene time to lay itself out before a test looks up, clicks or captures
        // anything in it.
        scene->settle(std::chrono::milliseconds(100));
        return scene;
    }
    // An item that is not found gives an empty string, so a missing title fails the comparison
    // instead of dereferencing null.
    static QString text(QuickScene& scene, const QString& name)
    {
        QObject* object = scene.find(name);
        return object ? object->property("text").toString() : QString();
    }
};

TEST_F(RunSetupTemplatePickerSceneTest, SearchSortDeleteSelectAndUse)
{
    saveThree();
    auto scene = loadSheet();
    EXPECT_EQ(scene->window()->minimumSize(), QSize(980, 620));
    EXPECT_EQ(text(*scene, QStringLiteral("templatePickerTitle")), QStringLiteral("Use Template"));
    ASSERT_TRUE(scene->find(QStringLiteral("templatePickerRow:Café <b>Mugs</b>")));
    EXPECT_TRUE(scene->find(QStringLiteral("templatePickerPinMark:Desk Lamps"))->property("visible").toBool());
    scene->saveScreenshot(QStringLiteral("RunSetupTemplatePickerSheet-List"));

    // A search typed into the field narrows the table to the matching summaries too.
    scene->click(QStringLiteral("templatePickerSearchField"));
    scene->typeText(QStringLiteral("ai: anthropic"));
    // Polled, because the keys pass through the QML field before the picker's list changes.
    EXPECT_TRUE(scene->waitUntil([&] { return picker->templates()->count() == 1; }));
    EXPECT_EQ(picker->searchText(), QStringLiteral("ai: anthropic"));
    scene->saveScreenshot(QStringLiteral("RunSetupTemplatePickerSheet-Search"));
    // One Backspace per typed character: "ai:" is 3, the space 1 and "anthropic" 9, which makes 13
    // and leaves the field empty, so the count returns to 3.
    for (int i = 0; i < 13; ++i) scene->pressKey(Qt::Key_Backspace);
    EXPECT_TRUE(scene->waitUntil([&] { return picker->templates()->count() == 3; }));

    // The "Name" pill orders by name.
    scene->click(QStringLiteral("templatePickerSortButton:Name"));
    EXPECT_TRUE(scene->waitForProperty(picker, "sortOption", QStringLiteral("Name")));
    // Taken before the delete as Café, Desk Lamps, Trading Cards. The checks below use its ends,
    // so it has to be captured under the "Name" order with the three rows present.
    const std::vector<Uuid> byName = picker->visibleTemplateIDs();
    ASSERT_EQ(byName.size(), 3u);
    // The search left the selection on the one template it showed: Trading Cards, last by name.
    EXPECT_EQ(picker->selectedID(), byName.back());
    EXPECT_EQ(picker->templates()->data(picker->templates()->index(0, 0), RunSetupTemplateListModel::NameRole),
              QStringLiteral("Café <b>Mugs</b>"));

    // The row menu's Delete asks first; "Delete Template" removes it. The menu leaves the selection alone.
    const std::optional<Uuid> selectedBefore = picker->selectedID();
    scene->click(QStringLiteral("templatePickerRowMenuButton:Trading Cards"));
    EXPECT_EQ(picker->selectedID(), selectedBefore);
    // The item is looked up again on each poll. Until the menu has created and shown it, the
    // lookup or the cast gives null or the item is hidden, and the click below would have nothing
    // to hit.
    ASSERT_TRUE(scene->waitUntil([&] {
        auto* item = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("templatePickerDeleteItem:Trading Cards")));
        return item && item->isVisible();
    }));
    scene->click(QStringLiteral("templatePickerDeleteItem:Trading Cards"));
    // The menu's Delete only marks the template as pending. It stays in the store until the
    // dialog's first button is clicked.
    ASSERT_TRUE(scene->waitForProperty(picker, "hasPendingDeletion", true));
    EXPECT_TRUE(scene->waitUntil([&] {
        auto* button = qobject_cast<QQuickItem*>(scene->find(QStringLiteral("templatePickerDeleteDialogButton0")));
        return button && button->isVisible();
    }));
    // A styled confirmation whose "Delete Template" is the danger pill.
    EXPECT_EQ(scene->item(QStringLiteral("templatePickerDeleteDialogButton0"))->property("text").toString(),
              QStringLiteral("Delete Template"));
    EXPECT_EQ(scene->item(QStringLiteral("templatePickerDeleteDialogButton0"))->property("pillStyle").toInt(),
              AppButtonStyle::Danger);
    EXPECT_EQ(scene->item(QStringLiteral("templatePickerDeleteDialogButton1"))->property("pillStyle").toInt(),
              AppButtonStyle::Secondary);
    scene->saveScreenshot(QStringLiteral("RunSetupTemplatePickerSheet-DeleteConfirmation"));
    scene->click(QStringLiteral("templatePickerDeleteDialogButton0"));
    EXPECT_TRUE(scene->waitForProperty(picker, "hasPendingDeletion", false));
    EXPECT_EQ(store().runs()->runSetupTemplates().size(), 2u);
    // It was the selected one: the first remaining template is selected now.
    EXPECT_EQ(picker->selectedID(), byName.front());

    // A click on a row selects it; "Use Selected" hands it back and the run setup opens with it.
    scene->click(QStringLiteral("templatePickerRow:Desk Lamps"));
    const RunSetupTemplate* lamps = nullptr;
    // saveThree() hands back no templates, so the stored one is found by its name.
    for (const RunSetupTemplate& stored : store().runs()->runSetupTemplates()) {
        if (stored.name == "Desk Lamps") lamps = &stored;
    }
    ASSERT_TRUE(lamps);
    // Copied out at once, so the clicks that follow do not depend on a pointer to the stored
    // template.
    const Uuid lampsID = lamps->id;
    EXPECT_TRUE(scene->waitUntil([&] { return picker->selectedID() == lampsID; }));
    scene->click(QStringLiteral("templatePickerUseSelected"));
    // Waits for the picker to close, since the shell state checked below is filled once the choice
    // has been handed over.
    EXPECT_TRUE(scene->waitUntil([&] { return !picker->isOpen(); }));
    EXPECT_EQ(view->viewState().shellState().activeRunSetupTemplateID, lampsID);
    EXPECT_EQ(view->viewState().shellState().runSetupPreferredCategoryID, "112581");
}

TEST_F(RunSetupTemplatePickerSceneTest, EmptyStateAndCancel)
{
    auto scene = loadSheet();
    EXPECT_EQ(text(*scene, QStringLiteral("templatePickerEmptyTitle")), QStringLiteral("No saved templates yet."));
    // With no template there is no selection, so there is nothing to use.
    EXPECT_FALSE(scene->item(QStringLiteral("templatePickerUseSelected"))->isEnabled());
    scene->saveScreenshot(QStringLiteral("RunSetupTemplatePickerSheet-Empty"));
    scene->click(QStringLiteral("templatePickerCancel"));
    EXPECT_TRUE(scene->waitUntil([&] { return !picker->isOpen(); }));
    // No preset is active, which means that no run setup sheet was opened by the cancel.
    EXPECT_EQ(view->viewState().shellState().activeRunSetupPresetID, std::nullopt);
}

TEST_F(RunSetupTemplatePickerSceneTest, RouterShowsItOverTheMainWindowWithTheRenameSheetOverIt)
{
    saveThree();
    // The host is loaded before anything is presented, so the router layer itself has to react and
    // create the picker's window.
    auto scene = QuickScene::fromSource(
        R"qml(
import QtQuick
import QuendralMornex
Item {
    id: host
    property ContentView contentView
    SheetRouterLayer { anchors.fill: parent; router: host.contentView.sheets; contentView: host.contentView }
}
)qml",
        {.initialProperties = {{QStringLiteral("contentView"), QVariant::fromValue(view.get())}},
         .windowSize = {1200, 800}});
    // Reads the slot anew on each call. It gives null while the slot holds no window, so the same
    // lambda can wait for the opening and for the closing.
    const auto window = [&]() -> QQuickWindow* {
        QObject* slot = scene->find(QStringLiteral("runSetupTemplatePickerSheetSlot"));
        return slot ? qobject_cast<QQuickWindow*>(slot->property("item").value<QObject*>()) : nullptr;
    };
    view->sheets()->present(SheetRouter::RunSetupTemplatePickerSheet);
    ASSERT_TRUE(scene->waitUntil([&] { return window() && window()->isVisible(); }));
    // Held only while the window is open. After close() the test goes back to the lambda, because
    // the slot lets go of its window.
    QQuickWindow* pickerWindow = window();
    // The transient parent ties the picker to the main window, and the rename sheet below is tied
    // to the picker in the same way, giving a chain of three windows.
    EXPECT_EQ(pickerWindow->transientParent(), scene->window());
    EXPECT_EQ(pickerWindow->minimumSize(), QSize(980, 620));
    EXPECT_EQ(pickerWindow->title(), QStringLiteral("Use Template"));

    // "Rename" from a row menu: the rename sheet's window opens over the picker's.
    picker->requestRename(QString::fromStdString(picker->visibleTemplateIDs().front().uuidString()));
    // The rename slot belongs to the picker window's own item tree, so the search starts at that
    // window's content item.
    QObject* renameSlot = testing_support::findObject(pickerWindow->contentItem(),
                                                      QStringLiteral("templatePickerRenameSheetSlot"));
    ASSERT_TRUE(renameSlot);
    ASSERT_TRUE(scene->waitUntil([&] { return renameSlot->property("item").value<QObject*>() != nullptr; }));
    auto* renameWindow = qobject_cast<QQuickWindow*>(renameSlot->property("item").value<QObject*>());
    ASSERT_TRUE(renameWindow);
    EXPECT_EQ(renameWindow->transientParent(), pickerWindow);
    // The rename sheet goes first and its slot must empty, so that the close below concerns the
    // picker's window alone.
    picker->renameSheet()->cancel();
    EXPECT_TRUE(scene->waitUntil([&] { return renameSlot->property("item").value<QObject*>() == nullptr; }));

    // The window's close button: the picker closes through the router and opens nothing.
    pickerWindow->close();
    // The shell's flag has to drop first, which shows that the close went through the router. The
    // slot is then polled until its window is gone.
    ASSERT_TRUE(scene->waitUntil([&] { return !view->viewState().shellState().showingRunSetupTemplatePicker; }));
    EXPECT_TRUE(scene->waitUntil([&] { return window() == nullptr; }));
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(view->viewState().shellState().activeRunSetupPresetID, std::nullopt);
}

} // namespace
} // namespace quendral
