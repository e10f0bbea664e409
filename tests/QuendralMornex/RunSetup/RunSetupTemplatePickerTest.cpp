// The template picker over the real store and main view: what it lists, where
// the selection goes when a search, a delete or a rename changes the list,
// and what "Use Selected" and "Cancel" leave behind once the router closed it.

#include "QuendralMornex/RunSetup/RunSetupTemplatePicker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using Sheet = SheetRouter::Sheet;

// Drives the picker object directly, without QML, over a real view and store. Templates are saved
// through the store, the router presents the picker, and the picker's methods are then called as
// its sheet would call them. Checks follow at once, with no waiting, against the picker, the store
// and the shell state. The screen mode and the saved presets decide what is listed, so tests that
// depend on the mode set it before presenting.
struct RunSetupTemplatePickerTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    RunSetupTemplatePicker* picker = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        picker = view->runSetupTemplatePicker();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null picker.
        ASSERT_TRUE(picker);
    }

    /// Saved one minute after the one before, so the recent order is the reverse of saving.
    RunSetupTemplate saved(const std::string& name, RunPresetID preset = RunPresetID::generalItemIdentification,
                           bool isPinned = false)
    {
        now += std::chrono::minutes(1);
        RunSessionConfiguration configuration = preset == RunPresetID::fastItemIdentification
                                                    ? RunSessionConfiguration::fastItemIdentification()
                                                    : RunSessionConfiguration::generalItemIdentification();
        // Derived from the name, for example "Lamps instructions", so each template's
        // configuration can be told from the others.
        configuration.additionalInstructions = name + " instructions";
        // Read back after "Use Selected", to show that the template's own settings filled the run
        // setup.
        configuration.photosPerRowOption = RunPhotosPerRowOption::three;
        const auto stored = store().runs()->saveRunSetupTemplate(name, isPinned, configuration, std::nullopt);
        // An EXPECT rather than an ASSERT, because GoogleTest's fatal assertions need a function
        // that returns void.
        EXPECT_TRUE(stored);
        return stored.value_or(RunSetupTemplate{});
    }
    // The picker's slots for a template take its ID as text, while the store and the checks use
    // the Uuid.
    static QString qid(const RunSetupTemplate& runSetupTemplate)
    {
        return QString::fromStdString(runSetupTemplate.id.uuidString());
    }
    // Keeps the picker's order and matches by ID. An ID that the store no longer holds adds no
    // name, so a stale entry shows up as a list that is too short.
    std::vector<std::string> listedNames()
    {
        std::vector<std::string> names;
        for (const Uuid& id : picker->visibleTemplateIDs()) {
            for (const RunSetupTemplate& stored : store().runs()->runSetupTemplates()) {
                if (stored.id == id) names.push_back(stored.name);
            }
        }
        return names;
    }
    // Opens the picker through the router, as the app does, so that the shell's flag and the
    // picker's open state change together.
    void present() { view->sheets()->present(Sheet::RunSetupTemplatePickerSheet); }
    const ShellViewState& shell() const { return view->viewState().shellState(); }
};

using Names = std::vector<std::string>;

TEST_F(RunSetupTemplatePickerTest, OpensOnTheWorkflowsTemplatesWithTheLatestSelected)
{
    saved("Lamps");
    const RunSetupTemplate mugs = saved("Mugs");
    saved("Cards", RunPresetID::fastItemIdentification);
    view->viewState().setMainScreenMode(MainScreenMode::draftBuilder);
    present();

    ASSERT_TRUE(picker->isOpen());
    EXPECT_EQ(picker->title(), QStringLiteral("Draft Builder Templates"));
    // Lamps was saved at minute 1, Mugs at 2 and Cards at 3. Cards has the Fast ID preset, which
    // this mode leaves out, so newest first gives Mugs, then Lamps.
    EXPECT_EQ(listedNames(), (Names{"Mugs", "Lamps"}));
    EXPECT_EQ(picker->selectedID(), mugs.id);
    EXPECT_TRUE(picker->canUseSelected());

    // Another workspace lists both presets.
    view->sheets()->dismiss(Sheet::RunSetupTemplatePickerSheet);
    EXPECT_FALSE(picker->isOpen());
    // Changed while the picker is closed. The next opening has to take its title and its list from
    // the new mode.
    view->viewState().setMainScreenMode(MainScreenMode::drafts);
    present();
    EXPECT_EQ(picker->title(), QStringLiteral("Use Template"));
    EXPECT_EQ(listedNames(), (Names{"Cards", "Mugs", "Lamps"}));

    // Under "Pinned" a pin moves a template up, through the store.
    picker->setSortOption(QStringLiteral("Pinned"));
    // Nothing is pinned yet, so this is plain name order. It differs from the recent order above,
    // where Mugs came before Lamps, and so proves that the sort took effect.
    EXPECT_EQ(listedNames(), (Names{"Cards", "Lamps", "Mugs"}));
    picker->togglePin(qid(mugs));
    EXPECT_EQ(listedNames(), (Names{"Mugs", "Cards", "Lamps"}));
    picker->setSortOption(QStringLiteral("pinned")); // not an option: nothing changes
    EXPECT_EQ(picker->sortOption(), QStringLiteral("Pinned"));
}

TEST_F(RunSetupTemplatePickerTest, SearchMovesAHiddenSelectionToTheFirstVisible)
{
    const RunSetupTemplate cafe = saved("Café Mugs");
    const RunSetupTemplate lamps = saved("Lamps");
    const RunSetupTemplate trays = saved("Cafeteria Trays");
    present();
    picker->selectTemplate(qid(lamps));
    EXPECT_EQ(picker->selectedID(), lamps.id);

    // Leading spaces, capitals and the missing accent must not matter: the text matches both "Café
    // Mugs" and "Cafeteria Trays".
    picker->setSearchText(QStringLiteral("  CAFE"));
    EXPECT_EQ(listedNames(), (Names{"Cafeteria Trays", "Café Mugs"}));
    // The selected Lamps is hidden by the search. Trays was saved last, so it is the first visible
    // row and gets the selection.
    EXPECT_EQ(picker->selectedID(), trays.id);
    picker->setSearchText(QStringLiteral("cafe m"));
    // "cafe m" fits "Café Mugs" but not "Cafeteria Trays", so the selection moves again, this time
    // off a template that an earlier search had picked.
    EXPECT_EQ(picker->selectedID(), cafe.id);
    // Clearing the search keeps a selection that is still listed.
    picker->setSearchText(QString());
    // The full list is Trays, Lamps, Café. Keeping the last row selected shows that the selection
    // is not simply reset to the first one.
    EXPECT_EQ(picker->selectedID(), cafe.id);

    picker->setSearchText(QStringLiteral("nothing like it"));
    EXPECT_TRUE(picker->isEmpty());
    EXPECT_EQ(picker->selectedID(), std::nullopt);
    EXPECT_FALSE(picker->canUseSelected());
    EXPECT_EQ(picker->emptyTitle(), QStringLiteral("No templates match your search."));
    // Without a selection the call does nothing, and the picker stays open.
    picker->useSelected();
    EXPECT_TRUE(shell().showingRunSetupTemplatePicker);
}

// The title depends on whether the store holds any template at all, not on whether a search was
// typed.
TEST_F(RunSetupTemplatePickerTest, EmptyStateSaysWhetherAnyTemplateExists)
{
    present();
    EXPECT_TRUE(picker->isEmpty());
    EXPECT_EQ(picker->emptyTitle(), QStringLiteral("No saved templates yet."));
    EXPECT_EQ(picker->emptyMessage(),
              QStringLiteral("Save a workflow template from the setup sheet and it will show up here."));
    view->sheets()->dismiss(Sheet::RunSetupTemplatePickerSheet);

    // Only the other preset's templates: nothing matches, even with no search.
    saved("Cards", RunPresetID::fastItemIdentification);
    view->viewState().setMainScreenMode(MainScreenMode::draftBuilder);
    present();
    EXPECT_TRUE(picker->isEmpty());
    EXPECT_EQ(picker->emptyTitle(), QStringLiteral("No templates match your search."));
}

TEST_F(RunSetupTemplatePickerTest, DeletingMovesOnlyATakenSelection)
{
    const RunSetupTemplate lamps = saved("Lamps");
    const RunSetupTemplate mugs = saved("Mugs");
    const RunSetupTemplate vases = saved("Vases");
    present();
    // Opening selects the most recently saved template, which the steps below rely on.
    ASSERT_EQ(picker->selectedID(), vases.id);

    // Cancelling leaves the template.
    picker->requestDelete(qid(mugs));
    EXPECT_TRUE(picker->hasPendingDeletion());
    EXPECT_EQ(picker->deleteAlertTitle(), QStringLiteral("Delete Template?"));
    EXPECT_EQ(picker->deleteAlertMessage(),
              QStringLiteral("This permanently removes the saved workflow template \"Mugs\"."));
    picker->cancelDelete();
    EXPECT_FALSE(picker->hasPendingDeletion());
    EXPECT_EQ(store().runs()->runSetupTemplates().size(), 3u);

    // A template that is not selected: the selection stays.
    picker->requestDelete(qid(mugs));
    picker->confirmDelete();
    EXPECT_FALSE(picker->hasPendingDeletion());
    // The order was Vases, Mugs, Lamps. Removing the middle one leaves the selected first row as
    // it was.
    EXPECT_EQ(listedNames(), (Names{"Vases", "Lamps"}));
    EXPECT_EQ(picker->selectedID(), vases.id);

    // The selected one: the first remaining template is selected.
    picker->requestDelete(qid(vases));
    picker->confirmDelete();
    EXPECT_EQ(listedNames(), Names{"Lamps"});
    EXPECT_EQ(picker->selectedID(), lamps.id);
}

TEST_F(RunSetupTemplatePickerTest, RenameKeepsTheSheetOpenUntilTheStoreTakesTheName)
{
    const RunSetupTemplate lamps = saved("Lamps");
    const RunSetupTemplate mugs = saved("Mugs");
    present();
    // One sheet object serves both renames in this test, so its state has to be complete again
    // after each request.
    TemplateNameSheet& sheet = *picker->renameSheet();

    picker->requestRename(qid(lamps));
    ASSERT_TRUE(sheet.isOpen());
    EXPECT_TRUE(sheet.isRename());
    EXPECT_EQ(sheet.name(), QStringLiteral("Lamps"));
    ASSERT_TRUE(picker->renameContext());
    EXPECT_EQ(picker->renameContext()->templateID, lamps.id);

    // A blank name reaches no store: the sheet stays with the context.
    sheet.setName(QStringLiteral("  \n "));
    EXPECT_FALSE(sheet.confirm());
    EXPECT_TRUE(sheet.isOpen());
    // The store refusing (here: a blank name handed straight to the action) keeps it open too.
    EXPECT_FALSE(picker->renameTemplate("   ", *picker->renameContext()));
    EXPECT_EQ(store().lastErrorMessage(), std::optional<std::string>("Template name is required."));
    EXPECT_TRUE(sheet.isOpen());
    EXPECT_EQ(listedNames(), (Names{"Mugs", "Lamps"}));

    // The name is stored without its outer spaces, as the list below shows.
    sheet.setName(QStringLiteral("  Desk Lamps "));
    EXPECT_TRUE(sheet.confirm());
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(picker->renameContext(), std::nullopt);
    // The rename changed the template: it is the latest now.
    EXPECT_EQ(listedNames(), (Names{"Desk Lamps", "Mugs"}));
    // The selection follows the template's ID, not its row: Mugs stays selected although it moved
    // from first to second.
    EXPECT_EQ(picker->selectedID(), mugs.id);

    // Cancel closes the sheet and renames nothing.
    picker->requestRename(qid(mugs));
    sheet.setName(QStringLiteral("Cups"));
    sheet.cancel();
    EXPECT_FALSE(sheet.isOpen());
    EXPECT_EQ(picker->renameContext(), std::nullopt);
    EXPECT_EQ(listedNames(), (Names{"Desk Lamps", "Mugs"}));
}

TEST_F(RunSetupTemplatePickerTest, UseSelectedWaitsForTheRunSetupToBeAllowed)
{
    saved("Lamps");
    // Replaces the answer to whether a run setup may open. It is set before presenting, so the
    // picker opens already blocked.
    view->sheets()->setCanOpenRunSetupSource([] { return false; });
    present();
    // A template is selected, so the refusals below can come only from the blocked run setup.
    ASSERT_TRUE(picker->selectedID());
    EXPECT_FALSE(picker->canOpenRunSetup());
    EXPECT_FALSE(picker->canUseSelected());
    picker->useSelected();
    EXPECT_TRUE(shell().showingRunSetupTemplatePicker);
    EXPECT_EQ(shell().activeRunSetupPresetID, std::nullopt);
}

TEST_F(RunSetupTemplatePickerTest, UseSelectedOpensTheRunSetupFilledFromTheTemplateAfterThePickerClosed)
{
    saved("Lamps");
    const RunSetupTemplate cards = saved("Cards", RunPresetID::fastItemIdentification);
    view->viewState().setMainScreenMode(MainScreenMode::drafts);
    present();
    picker->selectTemplate(qid(cards));
    ASSERT_TRUE(picker->canUseSelected());
    picker->useSelected();

    EXPECT_FALSE(shell().showingRunSetupTemplatePicker);
    EXPECT_FALSE(picker->isOpen());
    // Nothing stays pending once the run setup is open, so a later closing of the picker has no
    // old choice to act on.
    EXPECT_EQ(shell().pendingRunSetupTemplateIDFromPicker, std::nullopt);
    EXPECT_EQ(shell().activeRunSetupPresetID, RunPresetID::fastItemIdentification);
    EXPECT_EQ(shell().activeRunSetupTemplateID, cards.id);
    EXPECT_EQ(shell().runSetupPhotosPerRowOption, RunPhotosPerRowOption::three);
    // The mode was drafts. It follows the preset of the chosen template, here Fast ID.
    EXPECT_EQ(shell().mainScreenMode, MainScreenMode::fastID);
}

TEST_F(RunSetupTemplatePickerTest, CancelOpensNothing)
{
    saved("Lamps");
    present();
    // A usable template is selected, so it is the cancel, not a lack of choice, that keeps the run
    // setup closed.
    ASSERT_TRUE(picker->canUseSelected());
    picker->cancel();
    EXPECT_FALSE(shell().showingRunSetupTemplatePicker);
    EXPECT_FALSE(picker->isOpen());
    EXPECT_EQ(shell().activeRunSetupPresetID, std::nullopt);
}

} // namespace
} // namespace quendral
