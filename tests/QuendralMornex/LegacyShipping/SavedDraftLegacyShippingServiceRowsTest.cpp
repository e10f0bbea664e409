// The draft editor's service rows over the main view's real working copies: a
// domestic edit reaches the flat fields and the autosave; an international
// one is stored alone with the autosave queued; the stored draft changes only
// when the autosave runs.

#include "QuendralMornex/LegacyShipping/SavedDraftLegacyShippingServiceRows.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/LegacyShipping/LegacyShippingServiceRowsModel.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
namespace Key = EbayDraftPublishFieldKey;

// Starts each case with one open draft whose legacy shipping is described twice, as flat field
// values and as structured details, so that an edit can be followed into both forms.
class SavedDraftLegacyShippingServiceRowsTest : public ::testing::Test, public test_support::DraftEditingTestFixture {
protected:
    // Initialized before the constructor body runs, because open() needs the finished draft. Both
    // bases are built by then, so the initializer can rely on them.
    SavedListingDraft draft = legacyDraft();

    SavedDraftLegacyShippingServiceRowsTest() { open({draft}); }

    SavedListingDraft legacyDraft()
    {
        SavedListingDraft legacy = makeSavedDraft("Cast iron skillet");
        legacy.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        legacy.editorSnapshot.fieldValuesByName = {{std::string(Key::legacyShippingServiceCode), "USPSGround"},
                                                   {std::string(Key::legacyShippingCost), "5.95"},
                                                   {std::string(Key::legacyShippingRateType), "flat"},
                                                   {std::string(Key::legacyFreeShipping), "false"}};
        // The details repeat the flat values above, USPSGround at 5.95 and not free, so the two
        // forms agree before the first edit. No international service is added here, which the
        // later count of one depends on.
        TradingShippingDetailsSnapshot details;
        details.shippingType = "Flat";
        details.domesticServices = {LegacyShippingWorkingDetails::blankServiceEntry(1)};
        details.domesticServices[0].serviceCode = "USPSGround";
        details.domesticServices[0].cost = "5.95";
        details.domesticServices[0].freeShipping = false;
        legacy.legacyShippingDetails = details;
        return legacy;
    }
};

TEST_F(SavedDraftLegacyShippingServiceRowsTest, EditsLandInTheWorkingCopyAndTheAutosaveStoresThem)
{
    // Both models below work through this one source, so edits from either scope meet in the same
    // working copy. Declared first, it is also destroyed after them.
    SavedDraftLegacyShippingServiceRows source(
        SavedDraftLegacyShippingServiceRows::workingCopyOf(copies(), draft.id, draft.editorSnapshot),
        draft.editorSnapshot);
    LegacyShippingServiceRowsModel domestic(source, ActiveLegacyShippingServiceScope::domestic,
                                            QString::fromStdString(draft.id.uuidString()));
    LegacyShippingServiceRowsModel international(source, ActiveLegacyShippingServiceScope::international,
                                                 QString::fromStdString(draft.id.uuidString()));
    ASSERT_EQ(domestic.count(), 1);
    EXPECT_EQ(domestic.row(0).cost, "5.95");

    // Marking the service free also rewrites its cost from 5.95 to 0, and the flat cost field of
    // the working copy follows at once.
    domestic.setFreeShipping(0, true);
    EXPECT_EQ(copies().savedDraftSnapshot(draft.id, {}).fieldValuesByName.at(std::string(Key::legacyShippingCost)),
              "0");
    EXPECT_TRUE(copies().hasPendingSavedDraftChanges(draft.id));
    EXPECT_EQ(stored(draft.id).legacyShippingDetails->domesticServices[0].cost, "5.95") << "not saved yet";

    // The draft starts without international services, so the added one is row 0, and it begins
    // with Worldwide as its destination.
    international.addService();
    ASSERT_EQ(international.count(), 1);
    EXPECT_EQ(international.row(0).destinationsText, "Worldwide");

    // Moves the fixture's timers past the autosave delay instead of waiting for it. Before this
    // step the stored draft still holds 5.95.
    timers->advance(1300ms);
    settle();
    // Asserted, not just expected, because the next lines dereference the optional details.
    ASSERT_TRUE(stored(draft.id).legacyShippingDetails);
    EXPECT_EQ(stored(draft.id).legacyShippingDetails->domesticServices[0].cost, "0");
    EXPECT_EQ(stored(draft.id).legacyShippingDetails->internationalServices.size(), 1U);
    EXPECT_EQ(stored(draft.id).editorSnapshot.fieldValuesByName.at(std::string(Key::legacyFreeShipping)), "true");
    EXPECT_FALSE(copies().hasPendingSavedDraftChanges(draft.id));
}

} // namespace
} // namespace quendral
