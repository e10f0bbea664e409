// The saved draft detail of the application object, with a signed-in seller
// and the fake eBay: two photos imported through the file panel, reordered,
// turned and one removed after "Delete Photo" (the autosave writes the order
// and the turn, and only the removed photo's staged file goes); the previous
// version restored into the file and the editor; a publish that eBay refuses
// (its upload log opens on the desktop) and one that it takes, after which
// the draft lives in "published-drafts.json".

#include <gtest/gtest.h>

#include <QUrl>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftPhotoGallery/DraftPhotoGallery.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PhotoIntake/WorkspaceImporters.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/RecordingDesktop.h"
#include "QuendralMornex/SavedDrafts/SavedDraftActionBar.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetail.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::processEventsUntil;

using testing_support::RecordingDesktop;

struct SavedDraftDetailEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    std::unique_ptr<QuendralMornexApp> app;
    std::shared_ptr<RecordingDesktop> desktop = std::make_shared<RecordingDesktop>();

    SavedDraftDetailEndToEndTest() { PlatformWorkspace::configure(desktop); }
    ~SavedDraftDetailEndToEndTest() override
    {
        adoptStore(nullptr);
        app.reset();
        PlatformWorkspace::configure(nullptr);
    }

    ContentView& view() { return *app->contentView(); }
    DraftPhotoGallery& gallery() { return *view().savedDraftPhotoGallery(); }
    SavedDraftActionBar& bar() { return *view().savedDraftActionBar(); }
    static QString qs(const Uuid& id) { return QString::fromStdString(id.uuidString()); }

    std::vector<SavedDraftImage> working() { return view().draftWorkingCopies()->savedDraftImages(draft); }
    const SavedListingDraft* onDisk()
    {
        static std::vector<SavedListingDraft> loaded;
        loaded = draftFiles().loadSavedDrafts();
        const auto found = std::find_if(loaded.begin(), loaded.end(), [&](const auto& d) { return d.id == draft.id; });
        return found == loaded.end() ? nullptr : &*found;
    }
    fs::path photoFile(const SavedDraftImage& image)
    {
        return store().backings().draftImagesDirectoryPath / image.storedFilename;
    }
    /// An image file outside the data folder, as a seller would pick one.
    QUrl sourcePhoto(const std::string& name)
    {
        const fs::path file = appFolder.parent_path() / name;
        files::copyFileAtomically(photoFile(draft.images.front()), file);
        return QUrl::fromLocalFile(QString::fromStdString(file.string()));
    }
    void publishShownDraft()
    {
        bar().publish();
        const auto confirmation = view().viewState().operationsState().draftPublishConfirmationContext;
        ASSERT_TRUE(confirmation);
        view().dialogs()->confirmDraftPublish();
        ASSERT_TRUE(processEventsUntil([&] { return !view().viewState().operationsState().draftPublishTask; }, 60s));
    }
};

TEST_F(SavedDraftDetailEndToEndTest, PhotosRestoreAndPublishFromTheDetail)
{
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    prepareSellerAndDraft();
    draft = *store().drafts()->savedDraftWithID(draft.id);
    view().viewState().updateDraftsState([&](DraftsViewState& state) {
        state.filteredSavedDraftsCache = SharedCache(std::vector<Uuid>{draft.id});
        state.selectedSavedDraftID = draft.id;
    });
    ASSERT_EQ(view().savedDraftDetail()->shownDraftID(), draft.id);
    ASSERT_EQ(draft.images.size(), 3u);
    ASSERT_TRUE(bar().publishEnabled()) << bar().readinessIssues().join(" | ").toStdString();

    // (2) Two photos through the file panel, the test answering it.
    gallery().importPhotos();
    ASSERT_TRUE(view().importers()->draftImporterOpen());
    view().importers()->finish(WorkspaceImporters::DraftImporter, {sourcePhoto("porch.jpg"), sourcePhoto("back.jpg")});
    ASSERT_TRUE(processEventsUntil([&] { return working().size() == 5; }, 10s))
        << store().lastErrorMessage().value_or("");
    const SavedDraftImage porch = working()[3];
    const SavedDraftImage back = working()[4];
    EXPECT_EQ(porch.originalFilename, "porch.jpg");
    // "back.jpg" becomes the main photo and turns a quarter; "porch.jpg" goes after "Delete Photo".
    gallery().reorderPhoto(qs(back.id), qs(draft.images[0].id));
    gallery().rotatePhotoClockwise(qs(back.id));
    gallery().requestPhotoRemoval(qs(porch.id));
    view().dialogs()->press(QStringLiteral("draftPhotoDeletionConfirmation"), 0);
    EXPECT_FALSE(fs::exists(photoFile(porch))) << "the removed photo was only staged";
    EXPECT_TRUE(fs::exists(photoFile(back)));

    ASSERT_TRUE(
        processEventsUntil([&] { return store().drafts()->savedDraftWithID(draft.id)->images.size() == 4; }, 10s));
    store().drafts()->files().flushSavedDraftWrites();
    ASSERT_TRUE(onDisk());
    ASSERT_EQ(onDisk()->images.size(), 4u);
    EXPECT_EQ(onDisk()->images[0].id, back.id);
    EXPECT_EQ(onDisk()->images[0].rotationDegrees, 90);
    EXPECT_EQ(onDisk()->images[1].id, draft.images[0].id);
    EXPECT_TRUE(view().viewState().draftsState().stagedSavedDraftImportedFilenamesByDraftID.empty());
    for (const SavedDraftImage& image : draft.images) EXPECT_TRUE(fs::exists(photoFile(image)));

    // (3) The previous version: the three photos again, in the file and the editor.
    ASSERT_TRUE(bar().restoreEnabled());
    bar().restoreVersion(bar().restorableVersions().front().toMap()["versionID"].toString());
    store().drafts()->files().flushSavedDraftWrites();
    ASSERT_TRUE(onDisk());
    EXPECT_EQ(onDisk()->images, draft.images);
    EXPECT_EQ(gallery().photos()->rowCount(), 3);
    EXPECT_EQ(bar().statusMessage(), "Previous saved version restored.");
    EXPECT_EQ(view().draftItemSections()->title(), QString::fromStdString(draft.editorSnapshot.title));

    // (4) eBay refuses the first publish: the draft stays and its upload log opens.
    trading.enqueue("AddFixedPriceItem",
                    FakeEbayTrading::xml(FakeEbayTrading::answer(
                        "AddFixedPriceItem", "Failure", "",
                        {{"240", "The item cannot be listed or modified.", "The title is too long."}})));
    publishShownDraft();
    EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), 1u);
    ASSERT_TRUE(store().drafts()->savedDraftWithID(draft.id));
    ASSERT_TRUE(bar().showsOpenUploadLog()) << bar().statusMessage().toStdString();
    bar().openUploadLog();
    ASSERT_EQ(desktop->opened.size(), 1u);
    EXPECT_EQ(desktop->opened[0].filePath().value_or(fs::path()).parent_path(),
              fs::canonical(store().locations().logsDirectoryPath));

    // The second is taken: one more listing call, and the draft moves to the published history.
    publishShownDraft();
    EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), 2u);
    const auto published = draftFiles().loadPublishedDrafts();
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published.front().sourceDraftID, draft.id);
    EXPECT_EQ(published.front().publishEvents.front().listingID, listingID);
    EXPECT_FALSE(onDisk());
}

// The seller saves a ready draft, then clears its price: the bar says the
// draft needs attention, and its save line says so too, never "Ready to list
// on eBay." beneath it.
TEST_F(SavedDraftDetailEndToEndTest, TheSaveLineTellsTheReadinessTheDraftHasNow)
{
    app = std::make_unique<QuendralMornexApp>(environment(),
                                              testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
    adoptStore(app->store());
    prepareSellerAndDraft();
    draft = *store().drafts()->savedDraftWithID(draft.id);
    view().viewState().updateDraftsState([&](DraftsViewState& state) {
        state.filteredSavedDraftsCache = SharedCache(std::vector<Uuid>{draft.id});
        state.selectedSavedDraftID = draft.id;
    });
    ASSERT_TRUE(bar().isReady()) << bar().readinessIssues().join(" | ").toStdString();
    ListingEditorSnapshot retitled = draft.editorSnapshot;
    retitled.title = "Brass lamp, rewired";
    view().draftWorkingCopies()->setSavedDraftWorkingSnapshot(draft.id, retitled, draft.editorSnapshot);
    ASSERT_TRUE(view().savedDraftAutosave()->saveSavedDraftEdits(draft.id, draft.editorSnapshot, draft.images,
                                                                 SavedDraftSaveOrigin::manual));
    ASSERT_TRUE(processEventsUntil([&] { return bar().statusMessage() == "Draft saved. Ready to list on eBay."; }, 10s))
        << bar().statusMessage().toStdString();

    ListingEditorSnapshot priceless = retitled;
    priceless.listPrice = "";
    view().draftWorkingCopies()->setSavedDraftWorkingSnapshot(draft.id, priceless, retitled);
    ASSERT_TRUE(processEventsUntil([&] { return !bar().isReady(); }, 10s));
    const int issues = static_cast<int>(bar().readinessIssues().size());
    EXPECT_EQ(bar().statusMessage().toStdString(),
              "Draft saved. Not ready for eBay (" + std::to_string(issues) + (issues == 1 ? " issue)." : " issues)."));
}

} // namespace
} // namespace quendral
