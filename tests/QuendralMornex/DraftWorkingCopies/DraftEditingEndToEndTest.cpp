// The application object on a scratch data folder with two saved drafts (one
// published through legacy Trading): an edit through the working copy reaches
// "saved-drafts.json" by the autosave; an edit younger than the autosave's
// delay survives quitting; a confirmed publish reaches the fake eBay Trading
// service once and moves the draft into the published history.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftPublishWiring.h"
#include "QuendralMornex/DraftWorkingCopies/DraftEditingTestFixture.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/DraftWorkingCopies/SavedDraftAutosave.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;

struct DraftEditingEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;
    SavedListingDraft legacy;

    ~DraftEditingEndToEndTest() override { quit(); }

    void launch()
    {
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        adoptStore(app->store());
    }
    /// What quitting does to the application object.
    void quit()
    {
        adoptStore(nullptr);
        app.reset();
    }
    DraftWorkingCopies& copies() { return *app->contentView()->draftWorkingCopies(); }
    std::vector<SavedListingDraft> draftsOnDisk() { return draftFiles().loadSavedDrafts(); }
    const SavedListingDraft* onDisk(const Uuid& id)
    {
        static std::vector<SavedListingDraft> loaded;
        loaded = draftsOnDisk();
        const auto found = std::find_if(loaded.begin(), loaded.end(), [&](const auto& d) { return d.id == id; });
        return found == loaded.end() ? nullptr : &*found;
    }

    /// A draft that ships by legacy Trading terms: flat 5.95 domestic shipping.
    SavedListingDraft makeLegacyDraft()
    {
        namespace Key = EbayDraftPublishFieldKey;
        SavedListingDraft made = makeDraft();
        made.id = Uuid::random();
        made.identifiedItem = "Zenith Trans-Oceanic tube radio";
        made.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        made.editorSnapshot.title = "Zenith Trans-Oceanic H500 Tube Radio";
        made.editorSnapshot.sku = "QM-ZENITH-H500";
        made.editorSnapshot.fieldValuesByName[std::string(Key::legacyShippingRateType)] = "flat";
        made.editorSnapshot.fieldValuesByName[std::string(Key::legacyShippingServiceCode)] = "USPSPriority";
        made.editorSnapshot.fieldValuesByName[std::string(Key::legacyShippingCost)] = "5.95";
        made.editorSnapshot.fieldValuesByName[std::string(Key::legacyFreeShipping)] = "false";
        TradingShippingDetailsSnapshot details;
        details.shippingType = "Flat";
        TradingShippingServiceEntry service;
        service.serviceCode = "USPSPriority";
        service.cost = "5.95";
        service.freeShipping = false;
        service.priority = 1;
        details.domesticServices = {service};
        made.legacyShippingDetails = details;
        return made;
    }
};

TEST_F(DraftEditingEndToEndTest, EditsAreAutosavedSurviveQuittingAndADraftIsPublished)
{
    launch();
    prepareSellerAndDraft();
    // The seller's profile and keys as a profile save leaves them, for the relaunch.
    store().saveProfileToDisk();
    store().profileSecretsStore().persistFrom(store().profile());
    const SavedListingDraft card = draft;
    legacy = makeLegacyDraft();
    saveDraft(legacy);
    draft = *store().drafts()->savedDraftWithID(card.id);
    ASSERT_EQ(draftsOnDisk().size(), 2U);

    // An edit of the title reaches the file 1.2 s later, with one more version.
    copies().editSavedDraftWorkingSnapshot(legacy.id, legacy.editorSnapshot, [](ListingEditorSnapshot& snapshot) {
        snapshot.title = "Zenith Trans-Oceanic H500 Tube Radio, Serviced";
    });
    ASSERT_TRUE(processEventsUntil(
        [&] { return !store().drafts()->savedDraftWithID(legacy.id)->versionHistory.empty(); }, 10s));
    store().drafts()->files().flushSavedDraftWrites();
    ASSERT_EQ(draftsOnDisk().size(), 2U);
    ASSERT_TRUE(onDisk(legacy.id));
    EXPECT_EQ(onDisk(legacy.id)->editorSnapshot.title, "Zenith Trans-Oceanic H500 Tube Radio, Serviced");
    EXPECT_EQ(onDisk(legacy.id)->versionHistory.size(), 1U);
    EXPECT_EQ(onDisk(legacy.id)->legacyShippingDetails, legacy.legacyShippingDetails);
    EXPECT_EQ(onDisk(draft.id)->editorSnapshot, draft.editorSnapshot);
    EXPECT_TRUE(onDisk(draft.id)->versionHistory.empty());

    // An edit younger than the delay is saved on the way out: in a launch
    // whose autosave timers never fire, only the quit can have saved it.
    quit();
    launch();
    app->contentView()->savedDraftAutosave()->setTimerSource(std::make_shared<test_support::ManualAutosaveTimers>());
    copies().editSavedDraftWorkingSnapshot(legacy.id, legacy.editorSnapshot, [](ListingEditorSnapshot& snapshot) {
        snapshot.title = "Zenith Trans-Oceanic H500, Serviced and Aligned";
    });
    quit();
    launch();
    ASSERT_TRUE(store().drafts()->savedDraftWithID(legacy.id));
    EXPECT_EQ(store().drafts()->savedDraftWithID(legacy.id)->editorSnapshot.title,
              "Zenith Trans-Oceanic H500, Serviced and Aligned");
    EXPECT_EQ(store().drafts()->savedDraftWithID(legacy.id)->versionHistory.size(), 2U);

    // A confirmed publish of the other draft: one listing call, the draft in
    // the published history, its lock finished, its upload log written.
    cacheAccountData();
    DraftPublishWiring& wiring = *app->contentView()->draftPublishWiring();
    wiring.presentSavedDraftPublishConfirmation(draft.id);
    const auto confirmation = app->contentView()->viewState().operationsState().draftPublishConfirmationContext;
    ASSERT_TRUE(confirmation);
    app->contentView()->dialogs()->confirmDraftPublish();
    EXPECT_FALSE(app->contentView()->viewState().operationsState().draftPublishConfirmationContext);
    ASSERT_TRUE(
        processEventsUntil([&] { return !app->contentView()->viewState().operationsState().draftPublishTask; }, 60s));

    EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), 1U)
        << app->contentView()->viewState().operationsState().draftUploadStatusByDraftID.count(draft.id) << " / "
        << store().lastErrorMessage().value_or("");
    const auto published = draftFiles().loadPublishedDrafts();
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(published.front().sourceDraftID, draft.id);
    EXPECT_EQ(published.front().publishEvents.front().listingID, listingID);
    const auto remaining = draftsOnDisk();
    ASSERT_EQ(remaining.size(), 1U);
    EXPECT_EQ(remaining.front().id, legacy.id);

    const auto& locks = store().operationLocks();
    const auto lock = std::find_if(locks.begin(), locks.end(), [&](const AppOperationLock& candidate) {
        return candidate.kind == AppOperationKind::publishSavedDraft && candidate.relatedEntityID == draft.id;
    });
    ASSERT_NE(lock, locks.end());
    EXPECT_EQ(lock->status, AppOperationStatus::succeeded());
    const auto& operations = app->contentView()->viewState().operationsState();
    EXPECT_FALSE(operations.draftPublishOverlayContext);
    EXPECT_FALSE(operations.uploadingSavedDraftIDs.contains(draft.id));
    EXPECT_EQ(
        operations.draftUploadStatusByDraftID.at(draft.id).rfind("Published listing " + std::string(listingID), 0), 0U)
        << operations.draftUploadStatusByDraftID.at(draft.id);
    const auto lines = uploadLogLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Result: SUCCESS"), lines.end());
    expectNoSecretInAnyFile();
}

} // namespace
} // namespace quendral
