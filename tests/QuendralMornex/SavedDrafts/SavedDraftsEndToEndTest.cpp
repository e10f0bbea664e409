// The application object on a scratch data folder with four saved drafts
// (one not ready, one legacy): the seller opens the saved drafts screen and
// the not-ready draft, fills its missing item specific, and the list shows it
// ready while the autosave has not written it yet; the autosave then does.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishStructureModeDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/SavedDrafts/SavedDraftsWorkspace.h"
#include "QuendralMornex/Shell/QuendralMornex.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;
using Model = SavedDraftCardListModel;

struct SavedDraftsEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;

    ~SavedDraftsEndToEndTest() override
    {
        adoptStore(nullptr);
        app.reset();
    }
    ContentView& view() { return *app->contentView(); }
    SavedDraftsWorkspace& workspace() { return *view().savedDrafts(); }
    std::optional<SavedListingDraft> onDisk(const Uuid& id)
    {
        for (SavedListingDraft& saved : draftFiles().loadSavedDrafts()) {
            if (saved.id == id) return saved;
        }
        return std::nullopt;
    }
    QVariant cardRole(const Uuid& id, int role)
    {
        Model& model = *workspace().listModel();
        const int row = model.rowOf(QString::fromStdString(id.uuidString()));
        return row < 0 ? QVariant() : model.data(model.index(row), role);
    }
};

TEST_F(SavedDraftsEndToEndTest, FillingTheMissingFieldShowsTheDraftReadyBeforeTheAutosaveWritesIt)
{
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    prepareSellerAndDraft();
    const SavedListingDraft ready = draft;

    SavedListingDraft legacy = makeDraft();
    legacy.identifiedItem = "1990 Fleer Frank Thomas";
    legacy.editorSnapshot.title = "1990 Fleer Frank Thomas Rookie";
    legacy.editorSnapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    saveDraft(legacy);
    SavedListingDraft other = makeDraft();
    other.editorSnapshot.title = "1993 SP Derek Jeter Foil Rookie PSA 10";
    other.createdAt = now - std::chrono::hours(30);
    saveDraft(other);
    // The not-ready draft: its required "Sport" is blank.
    SavedListingDraft missing = makeDraft();
    missing.editorSnapshot.title = "1986 Fleer Michael Jordan #57 PSA 10";
    missing.createdAt = now - std::chrono::hours(48);
    missing.editorSnapshot.fieldValuesByName.erase("Sport");
    saveDraft(missing);

    // The seller opens the saved drafts screen: four cards, the missing one not ready.
    view().setQmlMainScreenMode(ContentView::MainScreen::Drafts);
    workspace().appeared();
    ASSERT_EQ(workspace().listModel()->count(), 4);
    ASSERT_TRUE(cardRole(ready.id, Model::IsReadyRole).toBool())
        << "the fixture's draft is ready: " << cardRole(ready.id, Model::ReadinessTextRole).toString().toStdString();
    EXPECT_TRUE(cardRole(legacy.id, Model::ShowsLegacyBadgeRole).toBool()) << "the account has opted in";
    EXPECT_FALSE(cardRole(ready.id, Model::ShowsLegacyBadgeRole).toBool());
    ASSERT_FALSE(cardRole(missing.id, Model::IsReadyRole).toBool());
    EXPECT_EQ(cardRole(missing.id, Model::ReadinessTextRole).toString(), QStringLiteral("Not ready (1 issue)"));

    // Only the needs-attention drafts, then the seller opens the missing one.
    workspace().chooseReadinessFilter(2);
    {
        const std::vector<Uuid> needsAttention = workspace().filteredSavedDraftIDs();
        EXPECT_NE(std::find(needsAttention.begin(), needsAttention.end(), missing.id), needsAttention.end());
        EXPECT_EQ(std::find(needsAttention.begin(), needsAttention.end(), ready.id), needsAttention.end());
    }
    workspace().chooseReadinessFilter(0);
    workspace().selectDraft(QString::fromStdString(missing.id.uuidString()));
    EXPECT_EQ(view().viewState().draftsState().selectedSavedDraftID, missing.id);

    // The seller types the sport: the card turns ready at once, the file still lacks it.
    view().draftWorkingCopies()->editSavedDraftWorkingSnapshot(
        missing.id, missing.editorSnapshot,
        [](ListingEditorSnapshot& snapshot) { snapshot.fieldValuesByName["Sport"] = "Basketball"; });
    EXPECT_TRUE(cardRole(missing.id, Model::IsReadyRole).toBool());
    EXPECT_EQ(cardRole(missing.id, Model::ReadinessTextRole).toString(), QStringLiteral("Ready to list"));
    workspace().chooseReadinessFilter(1);
    const auto& readyOnly = workspace().filteredSavedDraftIDs();
    EXPECT_NE(std::find(readyOnly.begin(), readyOnly.end(), missing.id), readyOnly.end())
        << "\"Ready Only\" lists it now";
    workspace().chooseReadinessFilter(0);
    ASSERT_TRUE(onDisk(missing.id));
    EXPECT_FALSE(onDisk(missing.id)->editorSnapshot.fieldValuesByName.contains("Sport"));
    EXPECT_FALSE(store().drafts()->savedDraftWithID(missing.id)->editorSnapshot.fieldValuesByName.contains("Sport"));

    // The autosave writes it 1.2 seconds later; the card stays ready.
    ASSERT_TRUE(processEventsUntil(
        [&] {
            return store().drafts()->savedDraftWithID(missing.id)->editorSnapshot.fieldValuesByName.contains("Sport");
        },
        10s));
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(onDisk(missing.id)->editorSnapshot.fieldValuesByName.at("Sport"), "Basketball");
    EXPECT_TRUE(cardRole(missing.id, Model::IsReadyRole).toBool());
    EXPECT_EQ(view().viewState().draftsState().selectedSavedDraftID, missing.id);
}

} // namespace
} // namespace quendral
