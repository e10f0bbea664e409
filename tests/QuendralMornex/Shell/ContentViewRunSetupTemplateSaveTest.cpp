/*
 * Runs the template save sheet against a real ContentView and store, from the run setup form's
 * save request to the stored template. Saving from the form puts a save context in the shell
 * state, and the sheet follows that context: it opens when one appears, shows another when it is
 * replaced and closes when it is cleared. A confirm that succeeds stores the template, makes it
 * the one in use and clears the context, while one that fails leaves all of this as it was. The
 * tests read the outcome from the sheet, the shell state and the store.
 */
#include "QuendralMornex/Shell/ContentView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/RunSetup/TemplateNameSheet.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

const RunPresetDefinition& draftBuilder() { return runPresetDefinition(RunPresetID::generalItemIdentification); }

// The save sheet over the real store and main view: the run setup's save
// context opens it, and its confirm saves the form as a new template.
struct ContentViewRunSetupTemplateSaveTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;

    // The preset is made active before each test, so a test can later check that saving a template
    // leaves it selected.
    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        view->viewState().updateShellState(
            [](ShellViewState& s) { s.activeRunSetupPresetID = RunPresetID::generalItemIdentification; });
    }
    const ShellViewState& shell() const { return view->viewState().shellState(); }
    TemplateNameSheet& sheet() { return *view->runSetupTemplateSaveSheet(); }
    const std::vector<RunSetupTemplate>& templates() { return store().runs()->runSetupTemplates(); }
    // The sheet is open as soon as this returns: the tests check isOpen() on the next line without
    // running an event loop.
    void beginSaving() { view->runSetupForm()->beginSavingCurrentRunSetupAsTemplate(draftBuilder()); }
};

TEST_F(ContentViewRunSetupTemplateSaveTest, SavingTheSetupOpensTheSheetAndItsConfirmSavesANewTemplateInUse)
{
    EXPECT_FALSE(sheet().isOpen());
    view->runSetupInstructionsBuffer()->setText("Note the mint marks");
    beginSaving();
    ASSERT_TRUE(shell().runSetupTemplateSaveContext);
    ASSERT_TRUE(sheet().isOpen());
    EXPECT_FALSE(sheet().isRename());
    EXPECT_EQ(sheet().saveContext(), shell().runSetupTemplateSaveContext);
    EXPECT_EQ(sheet().title(), "Save Draft Builder Template");
    EXPECT_EQ(sheet().message(),
              "Templates reopen Draft Builder setup with your saved instructions, grouping, AI provider choice, "
              "category defaults, and draft defaults already filled in.");
    EXPECT_EQ(sheet().name(), "Draft Builder Setup");
    EXPECT_FALSE(sheet().isPinned()) << "no template in use: the switch starts off";

    // Outer spaces are trimmed and inner ones kept, so "  Coin  Lots  " is stored as "Coin  Lots"
    // with its double space.
    sheet().setName(QStringLiteral("  Coin  Lots  "));
    sheet().setIsPinned(true);
    EXPECT_TRUE(sheet().confirm());
    // Must stop the test when it fails, since front() on an empty vector is undefined.
    ASSERT_EQ(templates().size(), 1u);
    const RunSetupTemplate& saved = templates().front();
    EXPECT_EQ(saved.name, "Coin  Lots");
    EXPECT_TRUE(saved.isPinned);
    EXPECT_EQ(saved.configuration.additionalInstructions, "Note the mint marks");
    EXPECT_EQ(shell().activeRunSetupTemplateID, saved.id) << "the new template is in use";
    EXPECT_EQ(shell().runSetupTemplateSaveContext, std::nullopt);
    EXPECT_FALSE(sheet().isOpen());
    EXPECT_EQ(shell().activeRunSetupPresetID, RunPresetID::generalItemIdentification) << "the run setup stays";
    // Looks in the file itself, so the template has been written to disk by the time confirm()
    // returns and is not just held in memory.
    EXPECT_NE(files::readTextFile(store().backings().runSetupTemplatesFilePath).find("Coin  Lots"), std::string::npos);
}

TEST_F(ContentViewRunSetupTemplateSaveTest, SaveAsNewStartsFromTheTemplateInUseAndCanSaveItUnpinned)
{
    // Saved through the store directly, pinned, so that a template exists before the sheet is
    // first opened.
    const auto inUse = store().runs()->saveRunSetupTemplate(
        "Coin Lots", true, RunSessionConfiguration::generalItemIdentification(), std::nullopt);
    ASSERT_TRUE(inUse);
    // Having a template in use is what changes the sheet's title, message, suggested name and pin
    // switch compared with a first save.
    view->viewState().updateShellState([&inUse](ShellViewState& s) { s.activeRunSetupTemplateID = inUse->id; });
    beginSaving();
    ASSERT_TRUE(sheet().isOpen());
    EXPECT_EQ(sheet().title(), "Save as New Template");
    EXPECT_EQ(sheet().message(),
              "Create a second template from the current setup without replacing the template already in use.");
    EXPECT_EQ(sheet().name(), "Coin Lots Copy");
    EXPECT_TRUE(sheet().isPinned()) << "as the template in use";

    sheet().setIsPinned(false);
    EXPECT_TRUE(sheet().confirm());
    ASSERT_EQ(templates().size(), 2u);
    const RunSetupTemplate* copy = nullptr;
    // Found by name, so the test does not depend on where the store places a new template in its
    // list.
    for (const RunSetupTemplate& entry : templates()) {
        if (entry.name == "Coin Lots Copy") copy = &entry;
    }
    ASSERT_TRUE(copy);
    EXPECT_FALSE(copy->isPinned);
    EXPECT_TRUE(store().runs()->runSetupTemplateWithID(inUse->id)->isPinned) << "the original is untouched";
    EXPECT_EQ(shell().activeRunSetupTemplateID, copy->id);
}

TEST_F(ContentViewRunSetupTemplateSaveTest, AStoreRefusalKeepsTheSheetOpenUntilASecondConfirmSaves)
{
    beginSaving();
    ASSERT_TRUE(sheet().isOpen());
    sheet().setName(QStringLiteral("Graded Coins"));

    // The templates file's folder is a file for a moment: the write fails.
    const fs::path folder = store().backings().runSetupTemplatesFilePath.parent_path();
    // A sibling path, so the rename stays on one file system and the folder comes back with its
    // contents untouched.
    const fs::path movedFolder = folder.string() + ".moved";
    fs::rename(folder, movedFolder);
    files::writeAtomically(folder, "in the way");
    // An EXPECT rather than an ASSERT, so the folder is put back even when this check fails.
    EXPECT_FALSE(sheet().confirm());
    fs::remove(folder);
    fs::rename(movedFolder, folder);

    // With no message the fallback is an empty string, which fails the prefix check instead of
    // reading an empty optional.
    EXPECT_TRUE(text::startsWith(store().lastErrorMessage().value_or(""), "Failed to save template: "));
    EXPECT_TRUE(sheet().isOpen());
    EXPECT_EQ(sheet().name(), "Graded Coins");
    EXPECT_TRUE(shell().runSetupTemplateSaveContext);
    EXPECT_EQ(shell().activeRunSetupTemplateID, std::nullopt);

    // Nothing is typed again: the sheet kept the name and the context, so a second confirm is
    // enough, and its success also clears the earlier error message.
    EXPECT_TRUE(sheet().confirm());
    EXPECT_FALSE(sheet().isOpen());
    EXPECT_EQ(shell().runSetupTemplateSaveContext, std::nullopt);
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
    ASSERT_TRUE(shell().activeRunSetupTemplateID);
    EXPECT_EQ(store().runs()->runSetupTemplateWithID(*shell().activeRunSetupTemplateID)->name, "Graded Coins");
}

TEST_F(ContentViewRunSetupTemplateSaveTest, CancelClearsTheContextAndClearingTheContextClosesTheSheet)
{
    beginSaving();
    sheet().setName(QStringLiteral("Not This One"));
    // The cancel runs from the sheet to the state: it clears the context and saves nothing. The
    // next part goes the other way, from a cleared context to a closed sheet.
    sheet().cancel();
    EXPECT_EQ(shell().runSetupTemplateSaveContext, std::nullopt);
    EXPECT_TRUE(templates().empty());
    EXPECT_EQ(shell().activeRunSetupTemplateID, std::nullopt);

    // Opened again: a fresh context and a fresh sheet.
    beginSaving();
    ASSERT_TRUE(sheet().isOpen());
    // The name typed before the cancel is gone and the suggested one is back.
    EXPECT_EQ(sheet().name(), "Draft Builder Setup");
    view->viewState().updateShellState([](ShellViewState& s) { s.runSetupTemplateSaveContext.reset(); });
    EXPECT_FALSE(sheet().isOpen());
    EXPECT_TRUE(templates().empty());

    // Another context while open replaces what the sheet shows.
    beginSaving();
    // Copied by value, because the sheet's context is replaced before the comparison.
    const Uuid first = sheet().saveContext()->id;
    sheet().setName(QStringLiteral("Typed"));
    RunSetupTemplateSaveContext other = *shell().runSetupTemplateSaveContext;
    other.id = Uuid::random();
    other.initialName = "Other Setup";
    // The new context takes effect without closing the sheet first, and its initial name replaces
    // the "Typed" text that was not yet saved.
    view->viewState().updateShellState([&other](ShellViewState& s) { s.runSetupTemplateSaveContext = other; });
    EXPECT_TRUE(sheet().isOpen());
    EXPECT_NE(sheet().saveContext()->id, first);
    EXPECT_EQ(sheet().name(), "Other Setup");
}

} // namespace
} // namespace quendral
