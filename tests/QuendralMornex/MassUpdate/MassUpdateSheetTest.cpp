// The mass update sheet over the real store and main view: opening, what
// "Save" allows, the confirmation, and the update of marked saved drafts,
// with only the fields of shown rows written and unsaved edits kept.

#include <gtest/gtest.h>

#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/MassUpdate/MassUpdateSheet.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

using Field = MassUpdateField;

struct MassUpdateSheetTest : ::testing::Test, test_support::AppStoreFixture {
    std::unique_ptr<ContentView> view;
    MassUpdateSheet* sheet = nullptr;

    void SetUp() override
    {
        view = std::make_unique<ContentView>(store());
        sheet = view->massUpdateSheet();
    }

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
    const SavedListingDraft& stored(const Uuid& id) { return *store().drafts()->savedDraftWithID(id); }
    void open() { view->draftWorkflows()->presentDraftMassUpdateSheet(); }
    void enable(Field field) { sheet->setFieldEnabled(static_cast<int>(field), true); }
    void write(Field field, const char* text) { sheet->writeText(static_cast<int>(field), QString::fromUtf8(text)); }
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
    open();
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet) << "nothing marked";

    addDraft("Lamp", EbayDraftPublishStructureMode::businessPolicies);
    addDraft("Shade", EbayDraftPublishStructureMode::businessPolicies, false);
    open();
    ASSERT_TRUE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_EQ(sheet->subtitle(), "1 draft(s) selected");
    EXPECT_EQ(sheet->confirmationTitle(), "Apply bulk updates to 1 drafts?");
    EXPECT_FALSE(sheet->isPostRunBulkMode());
    EXPECT_TRUE(shows("Shipping policy"));
    EXPECT_FALSE(shows("Returns"));
    EXPECT_EQ(sheet->loadTaskKey(), "production||businessPolicies");
}

TEST_F(MassUpdateSheetTest, SaveFollowsTheShownFieldsAndGoBackKeepsTheForm)
{
    addDraft("Lamp", EbayDraftPublishStructureMode::legacyTrading);
    open();
    EXPECT_FALSE(sheet->canApply()) << "every field off";
    enable(Field::legacyShippingCost);
    EXPECT_TRUE(sheet->canApply());

    // Free shipping hides "Shipping cost": its switch stays on in the form but no longer counts.
    enable(Field::legacyFreeShipping);
    sheet->setBoolValue(static_cast<int>(Field::legacyFreeShipping), true);
    EXPECT_FALSE(shows("Shipping cost"));
    EXPECT_TRUE(drafts().savedDraftMassUpdateForm.legacyShippingCost.isEnabled);
    EXPECT_TRUE(sheet->canApply()) << "free shipping itself is on";
    sheet->setFieldEnabled(static_cast<int>(Field::legacyFreeShipping), false);
    EXPECT_TRUE(shows("Shipping cost")) << "free shipping off: the row and its switch are back";

    enable(Field::price);
    write(Field::price, "$1,234.567");
    sheet->save();
    EXPECT_TRUE(sheet->showingConfirmation());
    sheet->goBack();
    EXPECT_FALSE(sheet->showingConfirmation());
    EXPECT_TRUE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_EQ(drafts().savedDraftMassUpdateForm.price.value, "1234.56");
    EXPECT_TRUE(drafts().savedDraftMassUpdateForm.price.isEnabled);

    sheet->cancel();
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_EQ(drafts().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{});
    EXPECT_FALSE(drafts().savedDraftMassUpdateStatusMessage) << "cancel reports nothing";
}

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
    sheet->continueAndApply();

    EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, "Updated and saved 2 draft(s).");
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet);
    EXPECT_FALSE(drafts().showingSavedDraftMassUpdateConfirmation);
    EXPECT_EQ(drafts().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{});
    for (const Uuid& id : {lamp, shade}) {
        EXPECT_EQ(stored(id).editorSnapshot.listPrice, "24.5");
        EXPECT_EQ(stored(id).versionHistory.size(), 1U);
    }
    EXPECT_EQ(stored(lamp).editorSnapshot.title, "Brass lamp") << "updated on top of the unsaved edits";
    EXPECT_EQ(stored(lamp).legacyShippingDetails, shippingEdit) << "the unsaved shipping edits were saved with it";
    EXPECT_FALSE(drafts().savedDraftSnapshotEditsByID.contains(lamp));
    EXPECT_FALSE(drafts().savedDraftLegacyShippingDetailsEditsByID.contains(lamp));
    EXPECT_FALSE(drafts().expandedSavedDraftDropdownFieldKey);
    EXPECT_EQ(stored(unmarked).editorSnapshot.listPrice, "10.00");
    EXPECT_TRUE(stored(unmarked).versionHistory.empty());
    store().flushSavedDraftWrites();
}

TEST_F(MassUpdateSheetTest, RefusalsAtApplyTimeCloseTheSheetWithTheReason)
{
    const Uuid lamp = addDraft("Lamp", EbayDraftPublishStructureMode::businessPolicies);
    struct Case {
        const char* name;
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
        view->viewState().updateDraftsState(
            [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing = {lamp}; });
        open();
        c.prepare();
        sheet->continueAndApply();
        EXPECT_EQ(drafts().savedDraftMassUpdateStatusMessage, c.message) << c.name;
        EXPECT_FALSE(drafts().showingSavedDraftMassUpdateSheet) << c.name;
        EXPECT_EQ(drafts().savedDraftMassUpdateForm, SavedDraftMassUpdateForm{}) << c.name;
        EXPECT_EQ(stored(lamp).editorSnapshot.listPrice, "10.00") << c.name;
    }
}

TEST_F(MassUpdateSheetTest, RowsFollowTheFormAndTheSelection)
{
    const Uuid legacy = addDraft("Lamp", EbayDraftPublishStructureMode::legacyTrading);
    open();
    EXPECT_TRUE(shows("Shipping cost"));
    enable(Field::legacyShippingRateType);
    write(Field::legacyShippingRateType, "calculated");
    EXPECT_FALSE(shows("Shipping cost"));
    enable(Field::legacyReturnsAccepted);
    EXPECT_FALSE(shows("Return window")) << "returns on with the value off";
    enable(Field::legacyPostalCode);
    write(Field::legacyPostalCode, "SW1A 1AA");

    // A business-policy draft joins the selection: the mode-specific rows make way for the notice.
    addDraft("Shade", EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_EQ(sheet->subtitle(), "2 draft(s) selected");
    EXPECT_FALSE(shows("Postal code"));
    EXPECT_FALSE(shows("Returns"));
    EXPECT_TRUE(shows(std::string(MassUpdateFieldList::mixedModeNotice)));
    EXPECT_EQ(sheet->loadTaskKey(), "production||mixed");

    // Back to legacy only: the postal code typed before is still there.
    view->viewState().updateDraftsState(
        [&](DraftsViewState& state) { state.selectedSavedDraftIDsForBulkEditing = {legacy}; });
    EXPECT_TRUE(shows("Postal code"));
    EXPECT_EQ(drafts().savedDraftMassUpdateForm.legacyPostalCode.value, "SW1A 1AA");
}

} // namespace
} // namespace quendral
