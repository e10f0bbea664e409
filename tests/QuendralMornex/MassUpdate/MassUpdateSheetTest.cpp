// The mass update sheet over the real store and main view: opening, what
// "Save" allows, the confirmation, and the update of marked saved drafts,
// with only the fields of shown rows written and unsaved edits kept; an
// update spread over turns of the event loop, and what may happen meanwhile.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <stdexcept>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using Field = MassUpdateField;

// Drives MassUpdateSheet directly, without QML, over a real ContentView and store. Tests add
// drafts, open the sheet through the draft workflow, fill the form by field number and then save,
// cancel or apply. The outcome is read from three places: the DraftsViewState the sheet works on,
// the drafts held by the store and, in some tests, the file on disk. An update runs over turns of
// the event loop and its file is written later still, so tests must wait for both. The sheet
// pointer comes from the view and is not used once the view has been reset.
struct MassUpdateSheetTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    MassUpdateSheet* sheet = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        sheet = view->massUpdateSheet();
    }

    // Adds a draft priced "10.00", the value that later shows a draft was left alone. With marked
    // false the draft is stored but not selected, which makes it a bystander the update must not
    // touch.
    Uuid addDraft(const std::string& title, EbayDraftPublishStructureMode mode, bool marked = true)
    {
        SavedListingDraft draft;
        draft.id = Uuid::random();
        draft.createdAt = now - std::chrono::hours(1);
        draft.identifiedItem = title;
        draft.editorSnapshot.title = title;
        draft.editorSnapshot.listPrice = "10.00";
        draft.editorSnapshot.publishStructureMode = mode;
        auto drafts = store().drafts()->savedDrafts();
        drafts.push_back(draft);
        store().drafts()->setSavedDrafts(drafts);
        if (marked) {
            view->viewState().updateDraftsState(
                [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing.insert(draft.id); });
        }
        return draft.id;
    }

    const DraftsViewState& drafts() const { return view->viewState().draftsState(); }
    // savedDraftWithID gives null for an unknown id, so this may be called only for a draft that
    // still exists. A deleted draft has to be checked through the pointer itself.
    const SavedListingDraft& stored(const Uuid& id) { return *store().drafts()->savedDraftWithID(id); }
    void open() { view->draftWorkflows()->presentDraftMassUpdateSheet(); }
    /// "Continue and Apply", then the event loop until the update has ended
    /// and the disk holds what it saved.
    void applyAndWait()
    {
        sheet->continueAndApply();
        // Two waits, in this order: the sheet stops applying once the drafts in memory are
        // updated, while the write to disk may still be pending.
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet->applying(); }));
        ASSERT_TRUE(testing_support::processEventsUntil(
            [&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    }
    void enable(Field field) { sheet->setFieldEnabled(static_cast<int>(field), true); }
    void write(Field field, const char* text) { sheet->writeText(static_cast<int>(field), QString::fromUtf8(text)); }
    // Titles of the rows shown at this moment, in row order. The notice for a mixed selection is a
    // row too, so shows() finds it by its text.
    std::vector<std::string> rowTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& row : sheet->rows()->rows()) titles.push_back(row.title);
        return titles;
    }
    bool shows(const std::string& title) const
    {
        const auto titles = rowTitles();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
};

TEST_F(MassUpdateSheetTest, OpeningNeedsASelectionAndCountsIt)
{
    // Opening with nothing marked is refused without an error: the flag simply stays off.
    open();
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet) << "nothing marked";

    addDraft("Lamp", EbayDraftPublishStructureMode::businessPolicies);
    addDraft("Shade", EbayDraftPublishStructureMode::businessPolicies, false);
    open();
    ASSERT_TRUE(drafts().showingSavedDraftMassUpdateSheet);
    // Two drafts are stored but one is marked, so the count follows the selection and not the
    // store.
    EXPECT_EQ(sheet->subtitle(), "1 draft selected");
    EXPECT_EQ(sheet->confirmationTitle(), "Apply bulk updates to 1 draft?");
    EXPECT_FALSE(sheet->isPostRunBulkMode());
    EXPECT_TRUE(shows("Shipping policy"));
    EXPECT_FALSE(shows("Returns"));
    // The key ends in the publish mode of the selection; a selection with both modes ends in
    // "mixed" instead.
    EXPECT_EQ(sheet->loadTaskKey(), "production||businessPolicies");

    // Closing empties the row list, and the next opening builds it anew from the form and the
    // selection.
    sheet->cancel();
    EXPECT_TRUE(sheet->rows()->rows().empty()) << "a closed sheet keeps no rows for the next opening to replace";
}

// "Save" is allowed when at least one field is both switched on and shown. The test takes a field
// through on, hidden and shown again, then compares "Go Back", which keeps the form, with
// "Cancel", which clears it.
TEST_F(MassUpdateSheetTest, SaveFollowsTheShownFieldsAndGoBackKeepsTheForm)
{
    addDraft("Lamp", EbayDraftPublishStructureMode::legacyTrading);
    open();
    EXPECT_FALSE(sheet->canApply()) << "every field off";
    enable(Field::legacyShippingCost);
    EXPECT_TRUE(sheet->canApply());

    // Free shipping hides "Shipping cost": its switch stays on in the form but no longer counts.
    enable(Field::legacyFreeShipping);
    // Switching the field on is not enough: the cost row goes once the value of free shipping is
    // true as well.
    sheet->setBoolValue(static_cast<int>(Field::legacyFreeShipping), true);
    EXPECT_FALSE(shows("Shipping cost"));
    EXPECT_TRUE(drafts().savedDraftMassUpdateForm.legacyShippingCost.isEnabled);
    EXPECT_TRUE(sheet->canApply()) << "free shipping itself is on";
    // Only the switch goes off here, the true value stays in the form. The row returns all the
    // same, so a value counts only while its field is on.
    sheet->setFieldEnabled(static_cast<int>(Field::legacyFreeShipping), false);
    EXPECT_TRUE(shows("Shipping cost")) << "free shipping off: the row and its switch are back";

    enable(Field::price);
    write(Field::price, "$1,234.567");
    // save() only asks for confirmation. No draft changes until continueAndApply.
    sheet->save();
    EXPECT_TRUE(sheet->showingConfirmation());
    sheet->goBack();
    EXPECT_FALSE(sheet->showingConfirmation());
    EXPECT_TRUE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_EQ(drafts().savedDraftMassUpdateForm.price.value, "1234.56");
    EXPECT_TRUE(drafts().savedDraftMassUpdateForm.price.isEnabled);

    sheet->cancel();
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet);
    // Comparing with a default form covers all its fields at once, including the switches and the
    // price written above.
    EXPECT_EQ(drafts().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{});
    EXPECT_FALSE(drafts().savedDraftMassUpdateStatusMessage) << "cancel reports nothing";
}

// The whole way through an update: two marked drafts get the new price, one unmarked draft keeps
// its own, and the sheet closes with an empty form. One marked draft has unsaved edits, which must
// end up in the saved draft and leave the edit maps.
TEST_F(MassUpdateSheetTest, ApplyingSavesTheMarkedDraftsAndClosesWithAFreshForm)
{
    const Uuid lamp = addDraft("Lamp", EbayDraftPublishStructureMode::legacyTrading);
    const Uuid shade = addDraft("Shade", EbayDraftPublishStructureMode::legacyTrading);
    const Uuid unmarked = addDraft("Vase", EbayDraftPublishStructureMode::legacyTrading, false);
    // The lamp has unsaved edits in the editor, and an open editor dropdown.
    ListingEditorSnapshot edited = stored(lamp).editorSnapshot;
    edited.title = "Brass lamp";
    TradingShippingDetailsSnapshot shippingEdit;
    shippingEdit.shippingType = "Flat";
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftSnapshotEditsByID[lamp] = edited;
        state.savedDraftLegacyShippingDetailsEditsByID[lamp] = shippingEdit;
        // The key joins the draft id and a field name. The update replaces the draft behind this
        // dropdown, and the test expects it to be closed afterwards.
        state.expandedSavedDraftDropdownFieldKey = lamp.uuidString() + "|condition";
    });
    open();
    enable(Field::price);
    write(Field::price, "24.5");
    // A business-policy row a legacy selection hides: never written (applied, this policy that
    // the seller does not have would have refused the whole update).
    enable(Field::shippingPolicy);
    write(Field::shippingPolicy, "Express");
    sheet->save();
    applyAndWait();

    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Updated and saved 2 drafts.");
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateConfirmation);
    EXPECT_EQ(drafts().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{});
    for (const Uuid& id : {lamp, shade}) {
        // The price is stored as typed: "24.5" is not filled up to "24.50".
        EXPECT_EQ(stored(id).editorSnapshot.listPrice, "24.5");
        // One entry for each updated draft, however many fields or unsaved edits went in with the
        // update.
        EXPECT_EQ(stored(id).versionHistory.size(), 1U);
    }
    EXPECT_EQ(stored(lamp).editorSnapshot.title, "Brass lamp") << "updated on top of the unsaved edits";
    EXPECT_EQ(stored(lamp).legacyShippingDetails, shippingEdit) << "the unsaved shipping edits were saved with it";
    // Edits left behind would lie over the saved draft and show it as still unsaved.
    EXPECT_FALSE(drafts().savedDraftSnapshotEditsByID.contains(lamp));
    EXPECT_FALSE(drafts().savedDraftLegacyShippingDetailsEditsByID.contains(lamp));
    EXPECT_FALSE(drafts().expandedSavedDraftDropdownFieldKey);
    EXPECT_EQ(stored(unmarked).editorSnapshot.listPrice, "10.00");
    EXPECT_TRUE(stored(unmarked).versionHistory.empty());
    store().drafts()->files().flushSavedDraftWrites();
}

// Four drafts are updated one a turn, yet the store announces and writes them once, at the end. A
// write or an announcement for each draft would make the cost grow with the size of the selection.
TEST_F(MassUpdateSheetTest, AnUpdateOfManyDraftsRunsOverTurnsAndWritesTheFileOnce)
{
    std::vector<Uuid> ids;
    for (int i = 0; i < 4; ++i)
        ids.push_back(addDraft("Lamp " + std::to_string(i), EbayDraftPublishStructureMode::businessPolicies));
    int writes = 0;
    // The hook runs for draft files in general, so the count is limited to writes of the saved
    // drafts.
    store().drafts()->files().setDraftFileBeforeWrite([&](const std::filesystem::path& file) {
        if (isSavedDraftsWrite(file)) ++writes;
    });
    int announcements = 0;
    // Connected after the drafts were added, so their own announcements are not counted. With the
    // sheet as context the connection ends with it.
    QObject::connect(store().drafts(), &DraftStore::savedDraftsChanged, sheet, [&] { ++announcements; });
    open();
    enable(Field::price);
    write(Field::price, "24.5");
    sheet->save();
    // A budget of zero makes the number of turns predictable; with more time a single turn could
    // finish all four drafts.
    sheet->setApplyTurnBudget(std::chrono::microseconds(0));
    // What was written and announced by each turn but the last.
    int writesWhileApplying = 0;
    int announcementsWhileApplying = 0;
    int turns = 0;
    QObject::connect(sheet, &MassUpdateSheet::changed, sheet, [&] {
        // The last turn finishes the update: that one writes and announces.
        if (!sheet->applying() || sheet->applyProgress() >= 1) return;
        ++turns;
        // Both counters only grow, so the highest value seen is enough to tell whether anything
        // happened too early.
        writesWhileApplying = std::max(writesWhileApplying, writes);
        announcementsWhileApplying = std::max(announcementsWhileApplying, announcements);
    });
    sheet->continueAndApply();

    // One draft a turn: the sheet stays, with the progress in place of the confirmation.
    EXPECT_TRUE(sheet->applying());
    EXPECT_TRUE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_FALSE(sheet->showingConfirmation());
    EXPECT_FALSE(sheet->canApply());
    EXPECT_EQ(sheet->applyProgressText(), "Saving 1 of 4 drafts\u2026");
    // The first draft is done inside continueAndApply, before the event loop runs: 1 of 4 is 0.25.
    EXPECT_DOUBLE_EQ(sheet->applyProgress(), 0.25);
    // No second update while one runs.
    sheet->save();
    EXPECT_FALSE(sheet->showingConfirmation());
    // A second start would have moved the count or begun again; the text still names the first
    // draft, so the call did nothing.
    sheet->continueAndApply();
    EXPECT_EQ(sheet->applyProgressText(), "Saving 1 of 4 drafts\u2026");

    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !sheet->applying() && !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Updated and saved 4 drafts.");
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_EQ(drafts().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{});
    // The guard lets through progress 0.25, 0.5 and 0.75, and stops at 1. That makes at least
    // three; other change signals may add to it.
    EXPECT_GE(turns, 3);
    EXPECT_EQ(writesWhileApplying, 0) << "nothing is written while the update runs";
    EXPECT_EQ(announcementsWhileApplying, 0);
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(announcements, 1);
    for (const Uuid& id : ids) {
        EXPECT_EQ(stored(id).editorSnapshot.listPrice, "24.5");
        EXPECT_EQ(stored(id).versionHistory.size(), 1U);
    }
    // Reads the file back: the single write must hold all the drafts as the store has them.
    EXPECT_EQ(store().drafts()->files().draftStorageCoordinator().loadSavedDrafts(), store().drafts()->savedDrafts());
}

// While an update is under way the seller closes the sheet, edits two drafts, deletes one and
// opens the sheet again. What matters is where each draft stands in the order: the first is
// already done, the second and third are waiting, and the fourth disappears before its turn.
TEST_F(MassUpdateSheetTest, ChangesMadeWhileAnUpdateRunsAreNeitherLostNorOverwritten)
{
    std::set<Uuid> marked;
    for (int i = 0; i < 4; ++i)
        marked.insert(addDraft("Lamp " + std::to_string(i), EbayDraftPublishStructureMode::businessPolicies));
    // The update goes through the selection in id order.
    const std::vector<Uuid> order(marked.begin(), marked.end());
    int writes = 0;
    store().drafts()->files().setDraftFileBeforeWrite([&](const std::filesystem::path& file) {
        if (isSavedDraftsWrite(file)) ++writes;
    });
    open();
    enable(Field::price);
    write(Field::price, "24.5");
    sheet->setApplyTurnBudget(std::chrono::microseconds(0));
    sheet->continueAndApply();
    ASSERT_TRUE(sheet->applying());

    // The seller closes the sheet: the update goes on.
    sheet->cancel();
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_TRUE(sheet->applying());
    // The first draft, already updated, is edited again: that edit is the seller's, not the update's.
    ListingEditorSnapshot later = stored(order[0]).editorSnapshot;
    later.title = "Edited after the update";
    // The second, still to come, is edited: the update is made on top of the edit.
    ListingEditorSnapshot earlier = stored(order[1]).editorSnapshot;
    earlier.title = "Edited before the update";
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        // Both edits are put in the same way; only the place of the draft in the update decides
        // what becomes of them.
        state.savedDraftSnapshotEditsByID[order[0]] = later;
        state.savedDraftSnapshotEditsByID[order[1]] = earlier;
    });
    // The last is deleted before its turn.
    store().drafts()->deleteSavedDrafts({order[3]});
    // Opening the sheet again shows the running update.
    open();
    EXPECT_TRUE(sheet->applying());
    EXPECT_FALSE(sheet->canApply());

    ASSERT_TRUE(testing_support::processEventsUntil(
        [&] { return !sheet->applying() && !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    // Four were marked and one was deleted, so the message counts the three drafts actually
    // updated.
    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Updated and saved 3 drafts.");
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet) << "the end of the update closes the sheet";
    // The edit came after this draft's turn, so it stays unsaved and is not cleared when the
    // update ends. The stored draft still gets the price.
    EXPECT_EQ(drafts().savedDraftSnapshotEditsByID.at(order[0]), later);
    EXPECT_EQ(stored(order[0]).editorSnapshot.listPrice, "24.5");
    EXPECT_EQ(stored(order[1]).editorSnapshot.title, "Edited before the update");
    EXPECT_EQ(stored(order[1]).editorSnapshot.listPrice, "24.5");
    // Here the edit was there before the turn: it went into the saved draft together with the
    // price, so the unsaved copy is gone.
    EXPECT_FALSE(drafts().savedDraftSnapshotEditsByID.contains(order[1]));
    EXPECT_EQ(stored(order[2]).editorSnapshot.listPrice, "24.5");
    // The end of the update must not bring a deleted draft back from what it collected earlier.
    EXPECT_EQ(store().drafts()->savedDraftWithID(order[3]), nullptr);
    EXPECT_EQ(writes, 1) << "the deletion went with the update";
    EXPECT_EQ(store().drafts()->files().draftStorageCoordinator().loadSavedDrafts(), store().drafts()->savedDrafts());
}

// An update cannot wait for more turns when its view is reset or destroyed. In both cases the
// remaining drafts are finished within that one call.
TEST_F(MassUpdateSheetTest, AnUpdateEndsAtOnceWhenTheViewStartsAfreshOrGoes)
{
    std::vector<Uuid> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(addDraft("Lamp " + std::to_string(i), EbayDraftPublishStructureMode::businessPolicies));
    // Sets the selection as a whole, so the second round starts with the same three drafts
    // whatever the first round left marked.
    const auto startUpdate = [&](const char* price) {
        view->viewState().updateDraftsState([&](DraftsViewState& state) {
            state.selectedSavedDraftIDsForBulkEditing = std::set<Uuid>(ids.begin(), ids.end());
        });
        open();
        enable(Field::price);
        write(Field::price, price);
        sheet->setApplyTurnBudget(std::chrono::microseconds(0));
        sheet->continueAndApply();
    };

    startUpdate("24.5");
    ASSERT_TRUE(sheet->applying());
    // No events are processed between this call and the checks. One draft was done at the start,
    // so the other two must have been updated inside the call.
    view->restoreMainScreenToFreshState(std::nullopt, false, false);
    EXPECT_FALSE(sheet->applying());
    for (const Uuid& id : ids) EXPECT_EQ(stored(id).editorSnapshot.listPrice, "24.5");

    // Quitting in the middle: the rest is updated and written before the store goes.
    startUpdate("30");
    ASSERT_TRUE(sheet->applying());
    // The store belongs to the fixture and outlives the view, so it can still take the rest of the
    // update.
    view.reset();
    // The drafts are then read from disk, and the write may still be waiting; the flush completes
    // it first.
    store().drafts()->files().flushSavedDraftWrites();
    for (const SavedListingDraft& draft : store().drafts()->files().draftStorageCoordinator().loadSavedDrafts())
        EXPECT_EQ(draft.editorSnapshot.listPrice, "30") << draft.editorSnapshot.title;
}

// continueAndApply checks the selection and the form itself. Each case calls it without save(), so
// what "Save" would allow plays no part. A refusal closes the sheet, clears the form and leaves
// its reason as the status message.
TEST_F(MassUpdateSheetTest, RefusalsAtApplyTimeCloseTheSheetWithTheReason)
{
    const Uuid lamp = addDraft("Lamp", EbayDraftPublishStructureMode::businessPolicies);
    struct Case {
        const char* name;
        // Runs after the sheet is open. The first case depends on that: with the selection emptied
        // beforehand the sheet would not open at all.
        std::function<void()> prepare;
        std::string message;
    };
    const std::vector<Case> cases{
        {"selection emptied after Save",
         [&] {
             enable(Field::price);
             view->viewState().updateDraftsState(
                 [](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing.clear(); });
         },
         "Select at least one draft."},
        {"no field on", [] {}, "Enable at least one field to update."},
        {"a policy the seller does not have",
         [&] {
             enable(Field::shippingPolicy);
             write(Field::shippingPolicy, "Express");
         },
         "Nothing matches the text of Shipping Policy. Choose one of the listed values, or clear the text to remove "
         "it from the drafts."},
    };
    for (const Case& c : cases) {
        // The first case clears the selection, so each round marks the lamp again.
        view->viewState().updateDraftsState(
            [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing = {lamp}; });
        open();
        c.prepare();
        sheet->continueAndApply();
        // There is no wait before this check, because a refusal is decided inside the call and
        // starts no turns.
        EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, c.message) << c.name;
        EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet) << c.name;
        EXPECT_EQ(drafts().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{}) << c.name;
        // The price stays at its starting value even where the price field was on, as in the first
        // case.
        EXPECT_EQ(stored(lamp).editorSnapshot.listPrice, "10.00") << c.name;
    }
}

// The rows are worked out again after each change to the form or the selection while the sheet is
// open. Hiding a row does not erase what was typed in it.
TEST_F(MassUpdateSheetTest, RowsFollowTheFormAndTheSelection)
{
    const Uuid legacy = addDraft("Lamp", EbayDraftPublishStructureMode::legacyTrading);
    open();
    EXPECT_TRUE(shows("Shipping cost"));
    enable(Field::legacyShippingRateType);
    // A calculated rate leaves no fixed cost to enter, so the cost row goes.
    write(Field::legacyShippingRateType, "calculated");
    EXPECT_FALSE(shows("Shipping cost"));
    enable(Field::legacyReturnsAccepted);
    // The switch says that the field will be written, the value says what is written. On with the
    // value off means "no returns", and a return window has no place there.
    EXPECT_FALSE(shows("Return window")) << "returns on with the value off";
    enable(Field::legacyPostalCode);
    write(Field::legacyPostalCode, "SW1A 1AA");

    // A business-policy draft joins the selection: the mode-specific rows make way for the notice.
    addDraft("Shade", EbayDraftPublishStructureMode::businessPolicies);
    // The sheet was not opened again: marking the second draft was enough to change the count and
    // the rows.
    EXPECT_EQ(sheet->subtitle(), "2 drafts selected");
    EXPECT_FALSE(shows("Postal code"));
    EXPECT_FALSE(shows("Returns"));
    EXPECT_TRUE(shows(std::string(MassUpdateFieldList::mixedModeNotice)));
    EXPECT_EQ(sheet->loadTaskKey(), "production||mixed");

    // Back to legacy only: the postal code typed before is still there.
    view->viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing = {legacy}; });
    // The row comes back with its old text because the form kept the value while the row was
    // hidden.
    EXPECT_TRUE(shows("Postal code"));
    EXPECT_EQ(drafts().savedDraftMassUpdateForm.legacyPostalCode.value, "SW1A 1AA");
}

// With a finished run on screen the sheet works on the draft queue instead of the saved drafts.
// Selected rows get a working copy and a status line, the summary goes to its own message, and
// nothing reaches the store's saved drafts.
TEST_F(MassUpdateSheetTest, TheDraftQueuesRowsGetWorkingCopiesAndStatusLinesOnly)
{
    // A finished run whose draft queue is shown, two of its rows selected.
    std::vector<ImageRow> rows;
    std::map<Uuid, RowRunResult> results;
    for (const char* title : {"Lamp", "Shade", "Vase"}) {
        const ImageRow row{.id = Uuid::random(), .createdAt = now};
        rows.push_back(row);
        RowRunResult result;
        result.rowID = row.id;
        result.status = RowRunStatus::success;
        result.identifiedItem = title;
        result.ebayTitleSuggestion = title;
        // Results are found by row id, so the key and the rowID inside the result have to agree.
        results[row.id] = result;
    }
    store().photoLibrary()->setRows(rows);
    store().photoLibrary()->setRowRunResultsByRowID(results);
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.isPostRunCollapseMode = true;
        state.postRunWorkflowPresetID = RunPresetID::generalItemIdentification;
        // Two of the three rows are selected; the third shows that the update keeps to the
        // selection.
        state.selectedRowIDsForDraftSaving = {rows[0].id, rows[1].id};
    });
    // Checked before opening, because this state is what turns the sheet to the draft queue. If it
    // failed, the later checks would be testing the wrong mode.
    ASSERT_TRUE(view->draftWorkflows()->shouldShowPostRunListingWorkspace());
    open();
    ASSERT_TRUE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_TRUE(sheet->isPostRunBulkMode());
    EXPECT_EQ(sheet->confirmationMessage(),
              "You are about to overwrite selected fields on 2 draft-queue listings. This updates the current draft "
              "state immediately.");
    enable(Field::customLabel);
    write(Field::customLabel, "SKU-7");
    // One row a turn: the status lines come turn by turn, the summary at the end.
    sheet->setApplyTurnBudget(std::chrono::microseconds(0));
    sheet->continueAndApply();
    EXPECT_TRUE(sheet->applying());
    // The text says "Updating" and not "Saving", as it does for saved drafts, since these changes
    // stay in the working state.
    EXPECT_EQ(sheet->applyProgressText(), "Updating 1 of 2 drafts\u2026");
    EXPECT_EQ(view->viewState().operationsState().postRunDraftUploadStatusByRowID.size(), 1U);
    // The first row already has its status line, but the summary stays unset until both rows are
    // done.
    EXPECT_FALSE(drafts().postRunDraftMassUpdateStatusMessage);
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet->applying(); }));

    EXPECT_EQ(drafts().postRunDraftMassUpdateStatusMessage, "Updated 2 drafts.");
    // The two kinds of update report to separate messages, so the list of saved drafts does not
    // announce this one.
    EXPECT_FALSE(drafts().savedDraftMassUpdateStatusMessage);
    const auto& statusLines = view->viewState().operationsState().postRunDraftUploadStatusByRowID;
    for (const ImageRow& row : {rows[0], rows[1]}) {
        ASSERT_TRUE(drafts().listingDraftsByRowID.contains(row.id)) << "a new working copy";
        EXPECT_TRUE(statusLines.contains(row.id));
    }
    EXPECT_FALSE(drafts().listingDraftsByRowID.contains(rows[2].id));
    EXPECT_FALSE(statusLines.contains(rows[2].id));
    EXPECT_TRUE(store().drafts()->savedDrafts().empty()) << "nothing is saved";
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet);
}

} // namespace
} // namespace quendral

namespace quendral {
namespace {

// The write is held back to look at the time between the update in memory and the file on disk,
// then a second write is made to fail. The status message must follow the disk: "Saving…" while
// the write is open, then success or the reason for the failure.
TEST_F(MassUpdateSheetTest, TheListSaysSavedOnlyOnceTheDiskHoldsTheUpdateAndAFailedWriteAsTheFailure)
{
    const Uuid lamp = addDraft("Lamp", EbayDraftPublishStructureMode::legacyTrading);
    addDraft("Shade", EbayDraftPublishStructureMode::legacyTrading);
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> heldWrites{0};
    // The shared future is copied into the hook, which may run on another thread than the test;
    // the counter is atomic for the same reason. Once released, later waits return at once.
    store().drafts()->files().setDraftFileBeforeWrite([released, &heldWrites](const std::filesystem::path&) {
        ++heldWrites;
        released.wait();
    });
    // Lets the held write go even when an ASSERT leaves the test early; otherwise it would wait
    // for ever. The flag is needed because setting a promise twice throws.
    struct Release {
        std::promise<void>& promise;
        bool done = false;
        void now()
        {
            if (!done) promise.set_value();
            done = true;
        }
        ~Release() { now(); }
    } releaseAtTheEnd{release};

    open();
    enable(Field::price);
    write(Field::price, "24.5");
    sheet->save();
    sheet->continueAndApply();
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return !sheet->applying(); }));
    // The sheet has already stopped applying, yet the write has only just reached the hook. This
    // is the moment the next checks are about.
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return heldWrites.load() == 1; }));
    EXPECT_EQ(stored(lamp).editorSnapshot.listPrice, "24.5") << "the drafts hold it at once";
    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Saving…");
    // Gives the event loop time to deliver a message that comes too early; checking once, straight
    // away, could miss it.
    testing_support::processEventsFor(std::chrono::milliseconds(50));
    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Saving…") << "not saved while the write is held";

    releaseAtTheEnd.now();
    ASSERT_TRUE(
        testing_support::processEventsUntil([&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Updated and saved 2 drafts.");
    EXPECT_EQ(heldWrites.load(), 1) << "one write for the whole update";

    // A write that fails as a full disk refuses it, with the file and the
    // system's words: the failure is what the list says, in those words and
    // not the path of a file the seller never opens; the drafts are as they
    // were, and the unsaved edit the update was made on is the seller's again.
    store().drafts()->files().setDraftFileBeforeWrite([](const std::filesystem::path& file) {
        // The third argument holds the system's words alone. The message below is built from that
        // part, without the path and without "cannot write".
        throw FileError(file, "cannot write: No space left on device", "No space left on device");
    });
    // The edit starts from the stored draft, so it already carries the price 24.5 and differs only
    // in its title.
    ListingEditorSnapshot edited = stored(lamp).editorSnapshot;
    edited.title = "Brass lamp";
    view->viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.savedDraftSnapshotEditsByID[lamp] = edited; });
    open();
    enable(Field::price);
    write(Field::price, "30");
    sheet->save();
    applyAndWait();
    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Failed to save draft changes: No space left on device");
    // The drafts in memory go back from 30 to 24.5, so the list does not show a price the file
    // does not hold.
    EXPECT_EQ(stored(lamp).editorSnapshot.listPrice, "24.5");
    // The update had taken this edit into the saved draft. Undoing the draft without giving the
    // edit back would lose the seller's title.
    ASSERT_TRUE(drafts().savedDraftSnapshotEditsByID.contains(lamp));
    EXPECT_EQ(drafts().savedDraftSnapshotEditsByID.at(lamp).title, "Brass lamp");
    // An empty function takes the failing hook away, so writes after this point do not throw.
    store().drafts()->files().setDraftFileBeforeWrite({});
}

} // namespace
} // namespace quendral
