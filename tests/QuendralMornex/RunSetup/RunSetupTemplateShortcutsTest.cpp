// The run setup sheet's template shortcuts over the real store and run setup
// form: what the menu lists as templates and last setups come and go, and
// what choosing, resuming and saving do to the form and the template in use.

#include "QuendralMornex/RunSetup/RunSetupTemplateShortcuts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QuendralMornex/PhotoIntake/RunSetupInstructionsBuffer.h"
#include "QuendralMornex/RunSetup/RunSetupForm.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

/// "<kind>:<label>" per menu entry, as the menu's QML reads them.
QStringList described(const QVariantList& entries)
{
    QStringList result;
    for (const QVariant& entry : entries) {
        const QVariantMap map = entry.toMap();
        // A key missing from the map reads as an empty string, so a divider without a label
        // becomes "divider:".
        result << map.value("kind").toString() + ":" + map.value("label").toString();
    }
    return result;
}

// Runs the shortcuts object against a real view, its run setup form and the store, without QML.
// Tests open the sheet by setting the active preset, act through the shortcuts, then compare the
// menu entries, the form's draft, the shell state and the stored templates.
struct RunSetupTemplateShortcutsTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    RunSetupTemplateShortcuts* shortcuts = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        shortcuts = view->runSetupTemplateShortcuts();
    }
    // Destroys the view, and the shortcuts pointer's target with it, while the fixture's store
    // still exists.
    void TearDown() override { view.reset(); }
    const ShellViewState& shell() const { return view->viewState().shellState(); }
    // An active preset is what makes the sheet count as open. Calling it again with the other
    // preset switches the sheet over.
    void open(RunPresetID preset)
    {
        view->viewState().updateShellState([preset](ShellViewState& s) { s.activeRunSetupPresetID = preset; });
    }
    RunSetupTemplate save(const std::string& name, bool isPinned, const std::string& instructions,
                          RunSessionConfiguration configuration = RunSessionConfiguration::generalItemIdentification())
    {
        // Overrides whatever instructions the passed configuration holds, so the argument is what
        // later checks can look for.
        configuration.additionalInstructions = instructions;
        const auto saved = store().runs()->saveRunSetupTemplate(name, isPinned, configuration, std::nullopt);
        EXPECT_TRUE(saved) << name;
        return saved.value_or(RunSetupTemplate{});
    }
    // Reads the form's current draft rather than a stored template, so it shows what choosing or
    // resuming really put into the form.
    std::string formInstructions() const
    {
        return view->runSetupForm()->currentRunSetupDraftSnapshot().additionalInstructions;
    }
    void typeInstructions(const std::string& text) { view->runSetupForm()->instructionsBuffer()->setText(text); }
    // Gives null for an ID that is not stored. Tests look the template up again after each change
    // instead of keeping the pointer.
    const RunSetupTemplate* stored(const Uuid& id) { return store().runs()->runSetupTemplateWithID(id); }
};

TEST_F(RunSetupTemplateShortcutsTest, MenuFollowsTheTemplatesAndLastSetupsOfTheOpenPreset)
{
    open(RunPresetID::generalItemIdentification);
    EXPECT_EQ(described(shortcuts->menuEntries()), QStringList{"noTemplates:No saved templates yet"});
    // The placeholder is the whole menu here and must not be clickable.
    EXPECT_FALSE(shortcuts->menuEntries().front().toMap().value("enabled").toBool());

    QSignalSpy changes(shortcuts, &RunSetupTemplateShortcuts::changed);
    // Same clock, never used: listed by name regardless of case. The Fast ID template never shows here.
    save("Banana", false, "");
    const RunSetupTemplate apple = save("apple", false, "");
    const RunSetupTemplate coins = save("<b>Coins</b>", true, "");
    save("Fast Lots", false, "", RunSessionConfiguration::fastItemIdentification());
    // Three of the four saves belong to the open preset. A lower bound is enough, because one save
    // may signal more than once.
    EXPECT_GE(changes.count(), 3);
    // A plain character comparison would put "Banana" before "apple", since capitals sort first.
    // The expected order shows that case is ignored.
    EXPECT_EQ(described(shortcuts->menuEntries()),
              (QStringList{"section:Pinned Templates", "template:<b>Coins</b>", "section:Recent Templates",
                           "template:apple", "template:Banana"}));
    // Entry 0 is the section heading, so entry 1 is the pinned template. Its ID travels as text,
    // the form that useTemplate() accepts from the menu.
    EXPECT_EQ(shortcuts->menuEntries()[1].toMap().value("templateID").toString(),
              QString::fromStdString(coins.id.uuidString()));

    // A last setup of the preset comes first; one stored under the other preset is not this preset's.
    store().runs()->rememberLastUsedRunSetup(RunSessionConfiguration::fastItemIdentification(), std::nullopt);
    EXPECT_EQ(described(shortcuts->menuEntries()).front(), "section:Pinned Templates");
    store().runs()->rememberLastUsedRunSetup(RunSessionConfiguration::generalItemIdentification(), std::nullopt);
    EXPECT_EQ(described(shortcuts->menuEntries()).mid(0, 3),
              (QStringList{"resumeLastSetup:Resume Last Setup", "divider:", "section:Pinned Templates"}));

    // A field's edit does not rebuild the menu.
    changes.clear();
    typeInstructions("edited");
    view->runSetupForm()->setFieldValue("Brand", "Acme");
    EXPECT_EQ(changes.count(), 0);

    // The other preset's sheet lists its own templates only.
    open(RunPresetID::fastItemIdentification);
    // The Fast ID setup remembered earlier appears now, which shows that the last setup is kept
    // per preset.
    EXPECT_EQ(described(shortcuts->menuEntries()), (QStringList{"resumeLastSetup:Resume Last Setup", "divider:",
                                                                "section:Recent Templates", "template:Fast Lots"}));
    EXPECT_FALSE(shortcuts->useTemplate(apple.id)) << "a template of another preset";
    // Text that is no ID is refused with false, just like a template of the wrong preset.
    EXPECT_FALSE(shortcuts->useTemplate(QStringLiteral("not an id")));

    // Twenty templates of the preset are all listed.
    open(RunPresetID::generalItemIdentification);
    for (int i = 0; i < 20; ++i) save("Lot " + std::to_string(i), false, "");
    // Resume and divider make 2, the pinned heading and Coins 2, the recent heading 1, and the 20
    // lots with apple and Banana 22, so 27 entries in all.
    EXPECT_EQ(shortcuts->entries().size(), 2u + 2u + 1u + 22u);
}

TEST_F(RunSetupTemplateShortcutsTest, ChoosingATemplateFillsTheFormAndSaveTemplateSavesIntoIt)
{
    const RunSetupTemplate older = save("Older", false, "older's instructions");
    // Sets the two save times apart, so that "Newer" is listed above "Older" whatever their names.
    now += std::chrono::hours(1);
    const RunSetupTemplate newer = save("Newer", false, "newer's instructions");
    open(RunPresetID::generalItemIdentification);
    // Puts the form in the middle of a dropdown interaction. Choosing a template must clear both
    // values, or the refilled form would keep an old dropdown open or skip its next collapse.
    view->viewState().updateShellState([](ShellViewState& s) {
        s.expandedRunSetupDropdownFieldName = "selection|provider";
        s.suppressNextRunSetupDropdownAutoCollapse = true;
    });
    // Unsaved text, there to show that choosing a template overwrites it.
    typeInstructions("typed before choosing");
    EXPECT_FALSE(shortcuts->templateInUse());
    EXPECT_EQ(shortcuts->saveTemplateSymbol(), "bookmark.badge.plus");

    // Chosen through the menu's text id, as the menu does.
    ASSERT_TRUE(shortcuts->useTemplate(QString::fromStdString(older.id.uuidString())));
    EXPECT_EQ(formInstructions(), "older's instructions") << "replaced without asking";
    EXPECT_EQ(shell().activeRunSetupTemplateID, older.id);
    EXPECT_FALSE(shell().expandedRunSetupDropdownFieldName);
    EXPECT_FALSE(shell().suppressNextRunSetupDropdownAutoCollapse);
    EXPECT_TRUE(shortcuts->templateInUse());
    EXPECT_TRUE(shortcuts->showsSaveAsNew());
    EXPECT_EQ(shortcuts->saveTemplateSymbol(), "square.and.arrow.down");
    // Choosing stamps nothing, so the menu keeps its order.
    EXPECT_FALSE(stored(older.id)->lastUsedAt);
    EXPECT_EQ(described(shortcuts->menuEntries()),
              (QStringList{"section:Recent Templates", "template:Newer", "template:Older"}));

    // "Save Template" now writes into the template in use, keeping its id and name.
    typeInstructions("revised");
    // Older was saved at hour 0 and Newer at hour 1. Saving at hour 2 gives Older the latest time,
    // which the order checked at the end needs.
    now += std::chrono::hours(1);
    shortcuts->saveTemplate();
    EXPECT_FALSE(shell().runSetupTemplateSaveContext) << "no save sheet";
    ASSERT_EQ(store().runs()->runSetupTemplates().size(), 2u);
    ASSERT_TRUE(stored(older.id));
    EXPECT_EQ(stored(older.id)->name, "Older");
    EXPECT_EQ(stored(older.id)->configuration.additionalInstructions, "revised");
    EXPECT_EQ(stored(older.id)->updatedAt, now);
    // The other template must stay as it was: the save goes by the ID in use, not by the position
    // in the menu.
    EXPECT_EQ(stored(newer.id)->configuration.additionalInstructions, "newer's instructions");
    EXPECT_EQ(shell().activeRunSetupTemplateID, older.id);
    // Never used, so its new update time is its last-use key: it moves to the top.
    EXPECT_EQ(described(shortcuts->menuEntries()),
              (QStringList{"section:Recent Templates", "template:Older", "template:Newer"}));
}

TEST_F(RunSetupTemplateShortcutsTest, ResumingASetupFromNoTemplateLeavesNoneInUseAndSaveTemplateOpensTheSaveSheet)
{
    const RunSetupTemplate inUse = save("In Use", false, "the template's");
    RunSessionConfiguration last = RunSessionConfiguration::generalItemIdentification();
    last.additionalInstructions = "the last setup's";
    // Remembered without a template ID, so resuming it has no template to put in use.
    store().runs()->rememberLastUsedRunSetup(last, std::nullopt);

    // Closed sheet: nothing to fill.
    EXPECT_FALSE(shortcuts->resumeLastSetup());
    open(RunPresetID::generalItemIdentification);
    // Puts a template in use first, so that resuming has one to clear.
    ASSERT_TRUE(shortcuts->useTemplate(inUse.id));
    ASSERT_TRUE(shortcuts->resumeLastSetup());
    EXPECT_EQ(formInstructions(), "the last setup's");
    EXPECT_FALSE(shell().activeRunSetupTemplateID);
    EXPECT_FALSE(shortcuts->templateInUse());
    EXPECT_FALSE(shortcuts->showsSaveAsNew());

    shortcuts->saveAsNew();
    EXPECT_FALSE(shell().runSetupTemplateSaveContext) << "Save as New is only offered with a template in use";
    shortcuts->saveTemplate();
    ASSERT_TRUE(shell().runSetupTemplateSaveContext);
    // Refers to the context inside the shell state, so the state must not be changed while the
    // checks below read it.
    const RunSetupTemplateSaveContext& context = *shell().runSetupTemplateSaveContext;
    EXPECT_EQ(context.presetID, RunPresetID::generalItemIdentification);
    EXPECT_EQ(context.title, "Save Draft Builder Template");
    EXPECT_FALSE(context.initialIsPinned);
    EXPECT_EQ(store().runs()->runSetupTemplates().size(), 1u) << "nothing saved yet";
    // The resumed instructions are in the form, but the template that was in use before keeps its
    // own.
    EXPECT_EQ(stored(inUse.id)->configuration.additionalInstructions, "the template's");
}

TEST_F(RunSetupTemplateShortcutsTest, SaveAsNewAsksForAPinnedCopyOfTheTemplateInUse)
{
    // Pinned on purpose: the copy's initial pin is expected to follow it, whereas the save sheet
    // for a new template starts unpinned.
    const RunSetupTemplate coins = save("Coins", true, "");
    open(RunPresetID::generalItemIdentification);
    ASSERT_TRUE(shortcuts->useTemplate(coins.id));
    shortcuts->saveAsNew();
    ASSERT_TRUE(shell().runSetupTemplateSaveContext);
    const RunSetupTemplateSaveContext& context = *shell().runSetupTemplateSaveContext;
    EXPECT_EQ(context.title, "Save as New Template");
    EXPECT_EQ(context.message,
              "Create a second template from the current setup without replacing the template already in use.");
    // The suggestion is the name of the template in use with " Copy" added.
    EXPECT_EQ(context.initialName, "Coins Copy");
    EXPECT_TRUE(context.initialIsPinned);
    // Asking for a copy stores nothing by itself; the original is still the one template.
    EXPECT_EQ(store().runs()->runSetupTemplates().size(), 1u);
}

TEST_F(RunSetupTemplateShortcutsTest, AfterTheLastSetupsTemplateIsDeletedItStillResumesWithNoTemplateInUse)
{
    const RunSetupTemplate coins = save("Coins", false, "coins");
    // Stores the configuration together with the ID of the template it came from. The ID is about
    // to become stale, while the configuration must stay usable.
    store().runs()->rememberLastUsedRunSetup(coins.configuration, coins.id);
    open(RunPresetID::generalItemIdentification);
    ASSERT_TRUE(shortcuts->useTemplate(coins.id));
    ASSERT_TRUE(shortcuts->templateInUse());

    // Deleted elsewhere (the template picker): the shell still names it, but it is not in use.
    ASSERT_TRUE(store().runs()->deleteRunSetupTemplate(coins.id));
    // The shell's ID alone does not make a template count as in use. It must also still be in the
    // store, so the symbol and "Save as New" change although the ID is still set.
    EXPECT_EQ(shell().activeRunSetupTemplateID, coins.id);
    EXPECT_FALSE(shortcuts->templateInUse());
    EXPECT_FALSE(shortcuts->showsSaveAsNew());
    EXPECT_EQ(shortcuts->saveTemplateSymbol(), "bookmark.badge.plus");
    EXPECT_EQ(described(shortcuts->menuEntries()),
              (QStringList{"resumeLastSetup:Resume Last Setup", "divider:", "noTemplates:No saved templates yet"}));

    ASSERT_TRUE(shortcuts->resumeLastSetup());
    // The instructions come from the remembered configuration, since the template itself can no
    // longer supply them.
    EXPECT_EQ(formInstructions(), "coins");
    // Resuming drops the ID because its template is gone, so the save that follows has no template
    // to write into.
    EXPECT_FALSE(shell().activeRunSetupTemplateID);
    shortcuts->saveTemplate();
    EXPECT_TRUE(shell().runSetupTemplateSaveContext) << "the save sheet, not a save into the deleted template";
    // Opening the save sheet has not brought the deleted template back.
    EXPECT_TRUE(store().runs()->runSetupTemplates().empty());
}

} // namespace
} // namespace quendral
