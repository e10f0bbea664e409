/*
 * Builds a real ContentView on a test store and checks that the sheets its router reports as up
 * follow the view state. Tests either call present(), dismiss() and useTemplateFromPicker() on the
 * router or write the shell, drafts and operations state directly, then read both the router's
 * answer and the fields behind it. That covers the two directions control can take: a request that
 * sets state, and a state change that the router has to notice. The later tests check what opening
 * and closing set off besides the sheet itself, such as a form reset, a discarded edit session or
 * a first selection.
 */
#include "QuendralMornex/Sheets/SheetRouter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using Sheet = SheetRouter::Sheet;

// The router is fetched from the view and never deleted here, so it is used only while that view
// exists. Each test gets its own view, which is why no test has to undo the state it leaves
// behind.
struct SheetRouterTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    SheetRouter* router = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        router = view->sheets();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // router without checking the pointer again.
        ASSERT_TRUE(router);
    }

    // Saves through the store instead of building a template in memory, because the router is
    // handed just an id and has to find the template behind it. A failed save is recorded with
    // EXPECT, as ASSERT cannot be used in a function that returns a value, and the caller then
    // gets a default template.
    RunSetupTemplate storedTemplate(const std::string& name, RunPresetID preset)
    {
        RunSessionConfiguration configuration;
        configuration.presetID = preset;
        const std::optional<RunSetupTemplate> saved = store().runs()->saveRunSetupTemplate(name, false, configuration,
                                                                                           std::nullopt);
        EXPECT_TRUE(saved);
        return saved.value_or(RunSetupTemplate{});
    }

    // The index is passed on as given, with no range check, so a caller can ask for a start before
    // the first photo or past the last one. An item count of 0 gives an empty list. The paths are
    // just distinct strings; no image is written to disk.
    static PhotoViewerContext lightbox(int initialIndex, int itemCount)
    {
        std::vector<PhotoViewerItem> items;
        for (int i = 0; i < itemCount; ++i) {
            items.push_back({.id = Uuid::random(), .imageFilePath = "/photos/" + std::to_string(i) + ".jpg"});
        }
        return PhotoViewerContext("Lamp", std::move(items), initialIndex);
    }
};

// Runs one open and close cycle for each row of the table. The rows share one router, so every
// cycle has to leave nothing up or the next row's comparison with a single sheet fails.
TEST_F(SheetRouterTest, EachSheetIsUpWhileItsStateIsSetAndClosingClearsIt)
{
    // Built outside the table because the lambda that opens this editor captures it by reference
    // and runs later, inside the loop.
    const CustomItemSpecificEditorContext customEditor(Uuid::random(), ListingEditorSnapshot{},
                                                       DraftCategoryEditMetadata{}, std::nullopt, "Brand", "Acme");
    // The open step is present() for sheets shown by a flag and a direct state write for sheets
    // that need a context or a preset. The check reads the field itself, so the router's answer is
    // compared with something other than the router.
    struct Case {
        Sheet sheet;
        std::function<void()> open;
        std::function<bool()> stateIsSet;
    };
    const std::vector<Case> cases{
        {Sheet::ProfileSheet, [&] { router->present(Sheet::ProfileSheet); },
         [&] { return view->viewState().shellState().showingProfileSheet; }},
        {Sheet::EbayAccountDataSheet, [&] { router->present(Sheet::EbayAccountDataSheet); },
         [&] { return view->viewState().shellState().showingEbayAccountDataSheet; }},
        {Sheet::RunLogsSheet, [&] { router->present(Sheet::RunLogsSheet); },
         [&] { return view->viewState().shellState().showingLogsSheet; }},
        {Sheet::RunResultsSheet, [&] { router->present(Sheet::RunResultsSheet); },
         [&] { return view->viewState().shellState().showingResultsSheet; }},
        {Sheet::RunSetupSheet,
         [&] {
             // This sheet is up while a preset is set, so choosing the preset is what opens it;
             // there is no separate flag to raise.
             view->viewState().updateShellState(
                 [](ShellViewState& s) { s.activeRunSetupPresetID = RunPresetID::fastItemIdentification; });
         },
         [&] { return view->viewState().shellState().activeRunSetupPresetID.has_value(); }},
        {Sheet::RunSetupTemplatePickerSheet, [&] { router->present(Sheet::RunSetupTemplatePickerSheet); },
         [&] { return view->viewState().shellState().showingRunSetupTemplatePicker; }},
        {Sheet::SavedDraftMassUpdateSheet, [&] { router->present(Sheet::SavedDraftMassUpdateSheet); },
         [&] { return view->viewState().draftsState().showingSavedDraftMassUpdateSheet; }},
        {Sheet::PhotoLightboxSheet,
         [&] { view->viewState().updateShellState([](ShellViewState& s) { s.photoViewerContext = lightbox(0, 2); }); },
         [&] { return view->viewState().shellState().photoViewerContext.has_value(); }},
        {Sheet::PricingCompsUsedSheet,
         [&] {
             view->viewState().updateShellState([](ShellViewState& s) {
                 s.pricingCompsUsedContext = PricingCompsUsedContext{.rowID = Uuid::random()};
             });
         },
         [&] { return view->viewState().shellState().pricingCompsUsedContext.has_value(); }},
        {Sheet::SellerActiveListingEditSheet,
         [&] {
             view->viewState().updateOperationsState([](DraftOperationsViewState& s) {
                 s.sellerActiveListingEditSheetContext = SellerActiveListingEditSheetContext{"110012345678"};
             });
         },
         [&] { return view->viewState().operationsState().sellerActiveListingEditSheetContext.has_value(); }},
        {Sheet::CustomItemSpecificEditorSheet,
         [&] {
             view->viewState().updateOperationsState(
                 [&](DraftOperationsViewState& s) { s.customItemSpecificEditorContext = customEditor; });
         },
         [&] { return view->viewState().operationsState().customItemSpecificEditorContext.has_value(); }},
        {Sheet::DraftCategoryPickerSheet,
         [&] {
             view->viewState().updateOperationsState([](DraftOperationsViewState& s) {
                 s.draftCategoryPickerContext = DraftCategoryPickerContext{.draftID = Uuid::random()};
             });
         },
         [&] { return view->viewState().operationsState().draftCategoryPickerContext.has_value(); }},
    };
    // Ties the table to the router's own list: a sheet added to allSheets without a row here stops
    // the test before the loop.
    ASSERT_EQ(cases.size(), SheetRouter::allSheets.size());
    EXPECT_TRUE(router->presentedSheets().empty()) << "a new window shows no sheet";
    int changes = 0;
    // Connected once for the whole loop, with the counter captured by reference, so that resetting
    // the counter is enough to start a new row.
    QObject::connect(router, &SheetRouter::presentedSheetsChanged, [&] { ++changes; });
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.sheet));
        // Reset before opening so that the count below covers this row's opening and closing and
        // nothing from the row before.
        changes = 0;
        c.open();
        EXPECT_TRUE(c.stateIsSet());
        EXPECT_EQ(router->presentedSheets(), std::vector<Sheet>{c.sheet}) << "only that sheet is up";
        // The same answer in its QVariant form, where a sheet is represented by its enum value as
        // an int.
        EXPECT_EQ(router->presentedSheetList(), QVariantList{static_cast<int>(c.sheet)});
        // Closing goes through the router even for the sheets that were opened by a state write,
        // so dismiss() has to clear contexts as well as flags.
        router->dismiss(c.sheet);
        EXPECT_FALSE(c.stateIsSet());
        EXPECT_FALSE(router->isPresented(c.sheet));
        // One signal for the opening and one for the closing. A third would mean that a single
        // step was announced twice, or that the list passed through an extra value on the way.
        EXPECT_EQ(changes, 2);
    }
    // A sheet shown by a context is opened by its owner, never by a bare present().
    router->present(Sheet::RunSetupSheet);
    // Unlike the flag sheets, this one cannot be raised by name alone: its context carries the id
    // of the draft to work on, and present() has no such id to give.
    router->present(Sheet::DraftCategoryPickerSheet);
    // The loop ended with nothing up, so an empty list here shows that neither call had an effect.
    EXPECT_TRUE(router->presentedSheets().empty());
}

// Sizes and groups are static facts about a sheet, so this test calls them on the class and needs
// no sheet to be open.
TEST_F(SheetRouterTest, SheetsLargerThanTheMainWindowsMinimumKeepTheirSize)
{
    // The main window's minimum is 1,200 x 700; these sheets do not shrink to it.
    EXPECT_EQ(SheetRouter::size(Sheet::RunLogsSheet), (SheetRouter::Size{1180, 820, true}));
    // Like the logs sheet, this one and the next are narrower than 1,200 but taller than 700, so
    // it is the height that must not be cut down: 820, 900 and 880.
    EXPECT_EQ(SheetRouter::size(Sheet::SavedDraftMassUpdateSheet), (SheetRouter::Size{860, 900, false}));
    EXPECT_EQ(SheetRouter::size(Sheet::DraftCategoryPickerSheet), (SheetRouter::Size{760, 880, false}));
    // One sheet is taken from each of three groups, so a change that merged two of these groups
    // would show up here.
    EXPECT_EQ(SheetRouter::group(Sheet::RunSetupSheet), SheetRouter::Group::primary);
    EXPECT_EQ(SheetRouter::group(Sheet::PricingCompsUsedSheet), SheetRouter::Group::draft);
    EXPECT_EQ(SheetRouter::group(Sheet::DraftCategoryPickerSheet), SheetRouter::Group::listing);
}

// Covers both ways a chosen template can be opened: by the router itself, which sets the preset
// and template id in the shell state, and through a callback once one has been set.
TEST_F(SheetRouterTest, AChosenTemplateOpensTheRunSetupOnlyAfterThePickerHasClosed)
{
    const RunSetupTemplate chosen = storedTemplate("Vintage lamps", RunPresetID::fastItemIdentification);
    router->present(Sheet::RunSetupTemplatePickerSheet);

    // Keeps a copy of the whole list at each signal. Looking just at the end state could not tell
    // whether the two sheets were ever up together or swapped in one step.
    std::vector<std::vector<Sheet>> seen;
    QObject::connect(router, &SheetRouter::presentedSheetsChanged, [&] { seen.push_back(router->presentedSheets()); });
    // This overload takes the id as text; the second half of the test uses the one that takes a
    // Uuid.
    router->useTemplateFromPicker(QString::fromStdString(chosen.id.uuidString()));

    // Two signals are expected: an empty list when the picker closes, then the run setup alone. A
    // list holding both sheets, or a single direct change, fails.
    EXPECT_EQ(seen, (std::vector<std::vector<Sheet>>{{}, {Sheet::RunSetupSheet}}))
        << "the picker goes first, then the run setup opens";
    // The preset comes from the stored template's configuration, since the router was given
    // nothing but the id.
    EXPECT_EQ(view->viewState().shellState().activeRunSetupPresetID, RunPresetID::fastItemIdentification);
    EXPECT_EQ(view->viewState().shellState().activeRunSetupTemplateID, chosen.id);
    // The id waits in this field while the picker closes. It has to be used up by the opening, or
    // it would still be there at the next close.
    EXPECT_FALSE(view->viewState().shellState().pendingRunSetupTemplateIDFromPicker);

    // With the run setup form's owner wired, it opens the sheet from the template.
    std::vector<Uuid> presented;
    // The callback receives the template itself, so the lookup by id still happens in the router
    // before the owner is called.
    router->setPresentRunSetupUsingTemplate([&](const RunSetupTemplate& t) { presented.push_back(t.id); });
    // The first half left the run setup open; it is closed so that the picker starts from an empty
    // window again.
    router->dismiss(Sheet::RunSetupSheet);
    router->present(Sheet::RunSetupTemplatePickerSheet);
    router->useTemplateFromPicker(chosen.id);
    EXPECT_EQ(presented, std::vector<Uuid>{chosen.id});
}

// Two ways for the picker to close with nothing to open: no id was pending, or the pending id no
// longer leads to a stored template.
TEST_F(SheetRouterTest, APickerClosedWithoutAChoiceOrWithAGoneTemplateOpensNothing)
{
    router->present(Sheet::RunSetupTemplatePickerSheet);
    router->dismiss(Sheet::RunSetupTemplatePickerSheet);
    EXPECT_FALSE(view->viewState().shellState().pendingRunSetupTemplateIDFromPicker);
    EXPECT_FALSE(view->viewState().shellState().activeRunSetupPresetID);

    const RunSetupTemplate deleted = storedTemplate("Old", RunPresetID::generalItemIdentification);
    router->present(Sheet::RunSetupTemplatePickerSheet);
    // The pending id is written by hand, because the template has to disappear between the choice
    // and the close, and useTemplateFromPicker() would do both at once.
    view->viewState().updateShellState([&](ShellViewState& s) { s.pendingRunSetupTemplateIDFromPicker = deleted.id; });
    ASSERT_TRUE(store().runs()->deleteRunSetupTemplate(deleted.id));
    // Closed by the platform (Escape, the close button): the same handler runs.
    router->dismiss(Sheet::RunSetupTemplatePickerSheet);
    // The id is cleared even though the lookup found nothing, so a failed choice is not tried
    // again at the next close.
    EXPECT_FALSE(view->viewState().shellState().pendingRunSetupTemplateIDFromPicker);
    EXPECT_TRUE(router->presentedSheets().empty());
}

// The picker gets two inputs with different timing: availability is fixed when the sheet opens,
// while the preset filter follows the screen mode as it changes.
TEST_F(SheetRouterTest, ThePickerIsHandedRunSetupAvailabilityAndThePresetOfTheWorkflowOnScreen)
{
    bool canOpen = false;
    // The lambda reads the local flag, so the test can change the answer at will. The flag goes
    // false, true, false, while the router reports false, true and still true, because the last
    // change came with no new opening.
    router->setCanOpenRunSetupSource([&] { return canOpen; });
    router->present(Sheet::RunSetupTemplatePickerSheet);
    EXPECT_FALSE(router->templatePickerCanOpenRunSetup()) << "a run is going, or the workspace holds photos";
    router->dismiss(Sheet::RunSetupTemplatePickerSheet);
    canOpen = true;
    router->present(Sheet::RunSetupTemplatePickerSheet);
    EXPECT_TRUE(router->templatePickerCanOpenRunSetup());
    canOpen = false;
    EXPECT_TRUE(router->templatePickerCanOpenRunSetup()) << "the value at the time the sheet opened";

    // Just the two modes that build listings have a preset of their own. For the other four the
    // filter is empty, which is a different answer from naming either preset.
    const std::pair<MainScreenMode, std::optional<RunPresetID>> filters[] = {
        {MainScreenMode::draftBuilder, RunPresetID::generalItemIdentification},
        {MainScreenMode::fastID, RunPresetID::fastItemIdentification},
        {MainScreenMode::runUsage, std::nullopt},
        {MainScreenMode::drafts, std::nullopt},
        {MainScreenMode::publishedHistory, std::nullopt},
        {MainScreenMode::sellerActiveListings, std::nullopt},
    };
    for (const auto& [mode, filter] : filters) {
        // The picker stays open through the loop, so each new filter must come from the mode
        // alone, with no reopening in between.
        view->viewState().updateShellState([mode](ShellViewState& s) { s.mainScreenMode = mode; });
        EXPECT_EQ(router->templatePickerPresetFilter(), filter) << static_cast<int>(mode);
    }
}

TEST_F(SheetRouterTest, ClosingTheMassUpdateSheetAnyWayDiscardsTheFormAndItsConfirmation)
{
    // Moves every field that the reset check reads away from its default, so a close that resets
    // nothing cannot pass.
    const auto fillForm = [&] {
        router->present(Sheet::SavedDraftMassUpdateSheet);
        view->viewState().updateDraftsState([](DraftsViewState& s) {
            s.savedDraftMassUpdateForm.price.isEnabled = true;
            s.savedDraftMassUpdateForm.price.value = "19.99";
            s.showingSavedDraftMassUpdateConfirmation = true;
            s.expandedMassUpdateDropdownFieldKey = "brand";
            s.massUpdateDropdownSearchTextByFieldKey["brand"] = "ac";
        });
    };
    const auto expectReset = [&] {
        const DraftsViewState& s = view->viewState().draftsState();
        EXPECT_FALSE(s.showingSavedDraftMassUpdateSheet);
        EXPECT_FALSE(s.showingSavedDraftMassUpdateConfirmation);
        // Compares with a default form, so a field of the form that takes part in its equality is
        // covered without being named here.
        EXPECT_EQ(s.savedDraftMassUpdateForm, SavedDraftMassUpdateForm{});
        EXPECT_FALSE(s.expandedMassUpdateDropdownFieldKey);
        EXPECT_TRUE(s.massUpdateDropdownSearchTextByFieldKey.empty());
    };
    fillForm();
    router->dismiss(Sheet::SavedDraftMassUpdateSheet);
    expectReset();
    // The sheet's own flow closing it by the flag runs the same reset.
    fillForm();
    // No router call is made: the flag falling from true to false is the only hint that the sheet
    // has closed, and the reset has to follow from that state change.
    view->viewState().updateDraftsState([](DraftsViewState& s) { s.showingSavedDraftMassUpdateSheet = false; });
    expectReset();
}

// The main window and the listing editor share one photoViewerContext. While the editor is up the
// context belongs to the editor, which decides both what the router shows and what closing the
// editor does to its session.
TEST_F(SheetRouterTest, TheListingEditorsOwnLightboxIsNotShownTwiceAndKeepsItsSession)
{
    int discarded = 0;
    // Replaces the view's own discard step with a counter, so the test sees how often the router
    // asks for it.
    router->setDiscardSellerActiveListingEditSession([&] { ++discarded; });
    view->viewState().updateOperationsState([](DraftOperationsViewState& s) {
        s.sellerActiveListingEditSheetContext = SellerActiveListingEditSheetContext{"110012345678"};
    });
    view->viewState().updateShellState([](ShellViewState& s) { s.photoViewerContext = lightbox(1, 3); });
    EXPECT_EQ(router->presentedSheets(), std::vector<Sheet>{Sheet::SellerActiveListingEditSheet})
        << "the editor shows its own lightbox";
    // The lightbox is not among the presented sheets at this point, so dismissing it must not
    // touch the shared context.
    router->dismiss(Sheet::PhotoLightboxSheet);
    EXPECT_TRUE(view->viewState().shellState().photoViewerContext) << "not the main window's to close";

    // Closing the editor while its lightbox is up keeps the edit session.
    router->dismiss(Sheet::SellerActiveListingEditSheet);
    // The photo context was still set when the editor closed, and that is what holds the discard
    // back.
    EXPECT_EQ(discarded, 0);

    // Sets up the same close again with one difference, no photo context, so the changed result
    // can be put down to the lightbox.
    view->viewState().updateShellState([](ShellViewState& s) { s.photoViewerContext.reset(); });
    view->viewState().updateOperationsState([](DraftOperationsViewState& s) {
        s.sellerActiveListingEditSheetContext = SellerActiveListingEditSheetContext{"110012345678"};
    });
    router->dismiss(Sheet::SellerActiveListingEditSheet);
    // The counter was never reset, so 1 means that the second close asked for the discard and the
    // first did not.
    EXPECT_EQ(discarded, 1);
}

// Opening a lightbox has to give a usable selection whatever index the context carries, and it
// starts unzoomed.
TEST_F(SheetRouterTest, TheLightboxOpensOnItsInitialPhotoClampedToTheList)
{
    // With 4 photos the valid indexes are 0 to 3, so -3 becomes 0, 10 becomes 3 and 2 stays. With
    // no photos there is no last index to clamp to, and 5 becomes 0.
    const struct {
        int initialIndex;
        int itemCount;
        int expected;
    } cases[] = {{-3, 4, 0}, {10, 4, 3}, {2, 4, 2}, {5, 0, 0}};
    for (const auto& c : cases) {
        view->viewState().updateShellState(
            [&](ShellViewState& s) { s.photoViewerContext = lightbox(c.initialIndex, c.itemCount); });
        EXPECT_EQ(router->photoLightbox()->selectedIndex(), c.expected) << c.initialIndex << " of " << c.itemCount;
        EXPECT_FALSE(router->photoLightbox()->isZoomed());
        // Clears the context, so that the next row is a new opening and not a change to a lightbox
        // already up.
        router->dismiss(Sheet::PhotoLightboxSheet);
    }
}

// The selection is made when a context arrives, so each half of the test sets a context and reads
// the selection with no click in between.
TEST_F(SheetRouterTest, ComparablesStartOnTheFirstListingOrNone)
{
    view->viewState().updateShellState(
        [](ShellViewState& s) { s.pricingCompsUsedContext = PricingCompsUsedContext{.rowID = Uuid::random()}; });
    // A context without listings is valid and gives an empty selection.
    EXPECT_EQ(router->pricingComps()->selectedItemID(), QString());
    router->dismiss(Sheet::PricingCompsUsedSheet);

    PricingCompsUsedContext context{.rowID = Uuid::random()};
    // Two listings with different ids, so that selecting the last one instead of the first would
    // be noticed.
    context.pricingCompListings.resize(2);
    context.pricingCompListings[0].itemID = "v1|1111|0";
    context.pricingCompListings[1].itemID = "v1|2222|0";
    view->viewState().updateShellState([&](ShellViewState& s) { s.pricingCompsUsedContext = context; });
    EXPECT_EQ(router->pricingComps()->selectedItemID(), QStringLiteral("v1|1111|0"));
}

} // namespace
} // namespace quendral
