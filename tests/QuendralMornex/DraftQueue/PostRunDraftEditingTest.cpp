// The draft queue's edit action bar and photo gallery over the real store and
// main view: the bar's flags as the draft is edited, reverted, filled and
// saved; the gallery's preview, captions, removability and changes to the row.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSizeF>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralMornex/DraftQueue/DraftQueueWorkspace.h"
#include "QuendralMornex/DraftQueue/PostRunDraftDetail.h"
#include "QuendralMornex/DraftQueue/PostRunDraftEditingFixture.h"
#include "QuendralMornex/DraftSections/DraftItemSections.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PhotoViewer/PhotoDropDelegates.h"
#include "QuendralMornex/PhotoViewer/PreviewAspectRatio.h"
#include "QuendralMornex/RecordingDesktop.h"
#include "QuendralMornex/WorkspaceDialogs/WorkspaceDialogs.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct PostRunDraftEditingTest : ::testing::Test, test_support::PostRunDraftEditingFixture {
    SavedDraftListingReadiness ready;
    SavedDraftListingReadiness notReady{.issues = {"Add a price."}};

    /// The bar judges the draft as `readiness` from now on.
    void judge(const SavedDraftListingReadiness& readiness)
    {
        bar().wiring().readiness = [readiness](const ImageRow&, const ListingEditorSnapshot&) { return readiness; };
        // Naming the row again judges it afresh.
        bar().setRowId({});
        bar().setRowId(qs(rowID));
    }
};

TEST_F(PostRunDraftEditingTest, TheBarFollowsEditsRevertAndReadiness)
{
    open({photo("a.jpg")});
    judge(ready);
    EXPECT_TRUE(bar().hasDraft());
    EXPECT_FALSE(bar().showsUnsavedBadge());
    EXPECT_TRUE(bar().publishEnabled());
    EXPECT_TRUE(bar().saveEnabled());
    EXPECT_FALSE(bar().revertEnabled());
    EXPECT_EQ(bar().displayTitle(), "Vintage Brass Table Lamp");

    typeTitle("Brass Lamp, 1960s");
    EXPECT_TRUE(bar().showsUnsavedBadge());
    EXPECT_TRUE(bar().revertEnabled());
    EXPECT_EQ(bar().displayTitle(), "Brass Lamp, 1960s");
    typeTitle("   ");
    EXPECT_EQ(bar().displayTitle(), "Brass Table Lamp");

    bar().revert();
    EXPECT_FALSE(bar().showsUnsavedBadge());
    EXPECT_FALSE(bar().revertEnabled());
    EXPECT_EQ(bar().displayTitle(), "Vintage Brass Table Lamp");

    judge(notReady);
    EXPECT_FALSE(bar().publishEnabled());
    EXPECT_TRUE(bar().saveEnabled());
    EXPECT_EQ(bar().readinessIssues(), QStringList{"Add a price."});

    // A fill holds only itself and the provider menu.
    judge(ready);
    state().updateOperationsState(
        [&](DraftOperationsViewState& s) { s.fillingPostRunDraftSpecificsRowIDs.insert(rowID); });
    EXPECT_TRUE(bar().isFilling());
    EXPECT_FALSE(bar().fillEnabled());
    EXPECT_FALSE(bar().providerMenuEnabled());
    EXPECT_TRUE(bar().publishEnabled());
    // Any save of the queue holds every button.
    state().updateOperationsState([&](DraftOperationsViewState& s) { s.isSavingSelectedDrafts = true; });
    EXPECT_TRUE(bar().isSaving());
    EXPECT_FALSE(bar().publishEnabled());
    EXPECT_FALSE(bar().saveEnabled());

    // A failed build has no bar of its own.
    RowRunResult failed = result();
    failed.status = RowRunStatus::failed;
    store().photoLibrary()->setRowRunResultsByRowID({{rowID, failed}});
    EXPECT_FALSE(bar().hasDraft());
    EXPECT_FALSE(bar().saveEnabled());
}

TEST_F(PostRunDraftEditingTest, ATitleKeyTellsTheTitleAndWhatFollowsItNotEveryView)
{
    open({photo("a.jpg")});
    PostRunDraftDetail& detail = *view->postRunDraftDetail();
    detail.setRowId(qs(rowID));
    DraftItemSections& sections = *detail.itemSections();
    ASSERT_TRUE(sections.isOpen());
    // The first key marks the draft edited: the badge and Revert follow it.
    sections.setTitle("Brass Lamp");
    EXPECT_TRUE(bar().showsUnsavedBadge());

    std::map<std::string, int> told;
    const auto count = [&told](const char* name) { return [&told, name] { ++told[name]; }; };
    QObject::connect(&sections, &DraftItemSections::titleChanged, count("title"));
    QObject::connect(&sections, &DraftItemSections::descriptionChanged, count("description"));
    QObject::connect(&sections, &DraftItemSections::changed, count("sections"));
    QObject::connect(&bar(), &PostRunDraftEditActionBar::displayTitleChanged, count("barTitle"));
    QObject::connect(&bar(), &PostRunDraftEditActionBar::changed, count("bar"));
    QObject::connect(&detail, &PostRunDraftDetail::changed, count("detail"));
    QObject::connect(view->draftQueueWorkspace(), &DraftQueueWorkspace::changed, count("queue"));
    // The edit and the card it rebuilds reach the views that follow the drafts state in one announcement.
    QObject::connect(&state(), &MainViewState::draftsStateChanged, count("draftsState"));
    sections.setTitle("Brass Lamp 1");

    EXPECT_EQ(told, (std::map<std::string, int>{{"title", 1}, {"barTitle", 1}, {"draftsState", 1}}));
    EXPECT_EQ(bar().displayTitle(), "Brass Lamp 1");
    // The card follows the key at once.
    const auto& cards = *state().draftsState().postRunListingEntriesCache;
    ASSERT_EQ(cards.size(), 1U);
    ASSERT_TRUE(cards.front().snapshot.has_value());
    EXPECT_EQ(cards.front().snapshot->title, "Brass Lamp 1");
}

TEST_F(PostRunDraftEditingTest, SaveForLaterSavesTheDraftAsItStandsAtTheClick)
{
    open({photo("a.jpg")});
    std::vector<Uuid> savedRows;
    std::map<Uuid, ListingEditorSnapshot> savedSnapshots;
    bar().wiring().startDraftSave = [&](const std::vector<Uuid>& rowIDs,
                                        const std::map<Uuid, ListingEditorSnapshot>& snapshots) {
        savedRows = rowIDs;
        savedSnapshots = snapshots;
    };
    typeTitle("Brass Lamp, 1960s");
    bar().saveForLater();
    EXPECT_EQ(savedRows, std::vector<Uuid>{rowID});
    ASSERT_TRUE(savedSnapshots.contains(rowID));
    EXPECT_EQ(savedSnapshots.at(rowID).title, "Brass Lamp, 1960s");

    // Fill Blank Specifics opens the photo choice over the row's photos.
    bar().fillBlankSpecifics();
    const auto& choice = state().operationsState().draftFillPhotoSelectionContext;
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->photos.size(), 1u);
}

TEST_F(PostRunDraftEditingTest, TheUploadLogOpensOnlyWhenItIsALogOfOurs)
{
    open({photo("a.jpg")});
    auto desktop = std::make_shared<testing_support::RecordingDesktop>();
    PlatformWorkspace::configure(desktop);
    const fs::path logs = store().locations().logsDirectoryPath;
    fs::create_directories(logs);
    files::writeAtomically(logs / "ebay-draft-upload-1.log", "uploaded");
    const fs::path outside = dataFolder.path() / "profile-copy.json";
    files::writeAtomically(outside, "{}");

    state().updateOperationsState([&](DraftOperationsViewState& s) {
        s.postRunDraftUploadStatusByRowID[rowID] = "Published as item 1234.";
        s.postRunUploadLogPathByRowID[rowID] = "  ";
    });
    EXPECT_TRUE(bar().showsStatusRow());
    EXPECT_FALSE(bar().showsOpenUploadLog());

    state().updateOperationsState([&](DraftOperationsViewState& s) {
        s.postRunUploadLogPathByRowID[rowID] = (logs / "ebay-draft-upload-1.log").string();
    });
    ASSERT_TRUE(bar().showsOpenUploadLog());
    bar().openUploadLog();
    EXPECT_EQ(desktop->opened.size(), 1u);

    state().updateOperationsState(
        [&](DraftOperationsViewState& s) { s.postRunUploadLogPathByRowID[rowID] = outside.string(); });
    bar().openUploadLog();
    EXPECT_EQ(desktop->opened.size(), 1u);
    EXPECT_TRUE(store().lastErrorMessage().has_value());
    PlatformWorkspace::configure(nullptr);
}

TEST_F(PostRunDraftEditingTest, TheGalleryPreviewsCaptionsAndMarksThePhotos)
{
    open({photo("a.jpg"), photo("b.jpg"), photo("c.jpg")});
    const std::vector<ImportedImage> photos = row().images;
    EXPECT_EQ(gallery().countTitle(), "Photos (3/24)");
    EXPECT_EQ(gallery().previewImageID(), qs(photos[0].id));
    EXPECT_TRUE(gallery().previewIsPrimary());
    EXPECT_EQ(gallery().previewCaption(), "Photo 1 of 3");
    const auto& cards = gallery().photos()->cards();
    ASSERT_EQ(cards.size(), 3u);
    for (const DraftPhotoCard& card : cards) {
        EXPECT_FALSE(card.isPreviewSelected);
        EXPECT_TRUE(card.canRemove);
    }
    EXPECT_TRUE(cards[0].isPrimary);

    gallery().choosePreview(qs(photos[2].id));
    EXPECT_EQ(gallery().previewCaption(), "Photo 3 of 3");
    EXPECT_FALSE(gallery().previewIsPrimary());
    EXPECT_TRUE(gallery().photos()->cards()[2].isPreviewSelected);
    EXPECT_TRUE(gallery().photos()->cards()[0].isPrimary);

    gallery().openLightbox();
    const auto& viewer = state().shellState().photoViewerContext;
    ASSERT_TRUE(viewer.has_value());
    EXPECT_EQ(viewer->title, "Draft Photos");
    EXPECT_EQ(viewer->initialIndex, 2);
}

TEST_F(PostRunDraftEditingTest, APhotoWithAnUnusableStoredNameShowsThePlaceholderAndStaysOutOfTheViewer)
{
    // A name read from a file that points outside the photo folder.
    fs::create_directories(photoFolder());
    files::writeAtomically(photoFolder().parent_path() / "secret.jpg", test::jpegPhoto(40, 30));
    ImportedImage escaping(Uuid::random(), "escaping.jpg", "../secret.jpg", now);
    open({photo("a.jpg"), escaping});

    EXPECT_TRUE(gallery().photos()->cards()[1].imageURL.isEmpty());
    gallery().choosePreview(qs(escaping.id));
    EXPECT_TRUE(gallery().previewImageURL().isEmpty());
    EXPECT_FALSE(gallery().canOpenLightbox());
    gallery().openLightbox();
    EXPECT_FALSE(state().shellState().photoViewerContext.has_value());

    gallery().choosePreview(qs(row().images[0].id));
    gallery().openLightbox();
    const auto& viewer = state().shellState().photoViewerContext;
    ASSERT_TRUE(viewer.has_value());
    ASSERT_EQ(viewer->items.size(), 1u);
    EXPECT_EQ(viewer->items[0].id, row().images[0].id);
}

TEST_F(PostRunDraftEditingTest, ThePreviewIsSizedFromThePhotoAsDisplayed)
{
    struct Case {
        int width;
        int height;
        int rotation;
        QSizeF expected;
    };
    const Case cases[] = {
        {400, 200, 0, {430, 215}},
        {300, 400, 0, {204, 272}},
        {200, 400, 90, {430, 215}},
        {0, 0, 0, {272, 272}},
    };
    for (const Case& c : cases) {
        ImportedImage image = photo("p.jpg", c.width > 0 ? c.width : 10, c.height > 0 ? c.height : 10, c.rotation);
        // No size can be read from a file that is not an image.
        if (c.width == 0) files::writeAtomically(photoFolder() / image.storedFilename, "not an image");
        if (!view) {
            open({image});
        } else {
            store().photoLibrary()->setRows({{.id = rowID, .images = {image}, .createdAt = now}});
            QCoreApplication::processEvents();
        }
        const QSizeF size = PreviewAspectRatio().previewSizeFor(gallery().previewImageURL(),
                                                                gallery().previewRotationDegrees());
        EXPECT_NEAR(size.width(), c.expected.width(), 0.5) << c.width << "x" << c.height;
        EXPECT_NEAR(size.height(), c.expected.height(), 0.5) << c.width << "x" << c.height;
    }
}

TEST_F(PostRunDraftEditingTest, RotationAndRemovalChangeTheRowInTheStore)
{
    open({photo("a.jpg"), photo("b.jpg")});
    const QString second = qs(row().images[1].id);
    gallery().rotatePhotoClockwise(second);
    EXPECT_EQ(row().images[1].rotationDegrees, 90);
    for (int turn = 0; turn < 3; ++turn) gallery().rotatePhotoClockwise(second);
    EXPECT_EQ(row().images[1].rotationDegrees, 0);

    // Removal asks first; confirmed, the photo goes back to the photo library.
    gallery().requestPhotoRemoval(qs(row().images[0].id));
    const auto& pending = state().operationsState().pendingDraftPhotoDeletionContext;
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->originalFilename, "a.jpg");
    EXPECT_EQ(pending->source, DraftPhotoDeletionSource::row(rowID));
    EXPECT_EQ(row().images.size(), 2u);
    view->dialogs()->confirmPendingDraftPhotoDeletion();
    QCoreApplication::processEvents();
    EXPECT_FALSE(state().operationsState().pendingDraftPhotoDeletionContext.has_value());
    const auto& library = store().photoLibrary()->availableImages();
    EXPECT_TRUE(std::any_of(library.begin(), library.end(),
                            [](const ImportedImage& image) { return image.originalFilename == "a.jpg"; }));
}

TEST_F(PostRunDraftEditingTest, TheLastPhotoCannotBeRemoved)
{
    open({photo("a.jpg")});
    EXPECT_FALSE(gallery().photos()->cards()[0].canRemove);
    gallery().requestPhotoRemoval(qs(row().images[0].id));
    EXPECT_FALSE(state().operationsState().pendingDraftPhotoDeletionContext.has_value());
}

TEST_F(PostRunDraftEditingTest, DroppedFilesAreFilteredAndAppendedUpToTheLimit)
{
    open({photo("a.jpg")});
    const fs::path drops = dataFolder.path() / "drops";
    fs::create_directories(drops);
    files::writeAtomically(drops / "notes.txt", "not a photo");
    files::writeAtomically(drops / "new.jpg", test::jpegPhoto(60, 40));
    const QUrl text = QUrl::fromLocalFile(QString::fromStdString((drops / "notes.txt").string()));
    const QUrl image = QUrl::fromLocalFile(QString::fromStdString((drops / "new.jpg").string()));

    EXPECT_FALSE(gallery().dropFiles({text}));
    EXPECT_EQ(store().lastErrorMessage(), "Only image files can be dropped into a draft listing.");
    EXPECT_FALSE(gallery().dropFiles({QUrl("https://example.com/photo.jpg")}));

    EXPECT_TRUE(gallery().dropFiles({image, text, image}));
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    ASSERT_EQ(row().images.size(), 2u);
    EXPECT_EQ(row().images[1].originalFilename, "new.jpg");
    EXPECT_EQ(gallery().countTitle(), "Photos (2/24)");

    std::vector<ImportedImage> full;
    for (int index = 0; index < 24; ++index) full.push_back(photo("p.jpg", 20, 20));
    store().photoLibrary()->setRows({{.id = rowID, .images = full, .createdAt = now}});
    QCoreApplication::processEvents();
    EXPECT_FALSE(gallery().canImport());
    EXPECT_FALSE(gallery().dropFiles({image}));
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    EXPECT_EQ(store().lastErrorMessage(), "A group can include up to 24 photos.");
    EXPECT_EQ(row().images.size(), 24u);
}

TEST_F(PostRunDraftEditingTest, SaveForLaterWritesTheEditedTitleWithTheRowsPhotosInTheirNewOrder)
{
    open({photo("one.jpg"), photo("two.jpg"), photo("three.jpg")});
    const QString third = qs(row().images[2].id);
    gallery().rotatePhotoClockwise(third);
    view->dragState()->beginListingEditorImageDrag(third);
    PhotoDropStore moves{.reorderRowImage = [this](Uuid rowID, Uuid moving, std::optional<Uuid> before) {
        store().photoLibrary()->reorderRowImage(rowID, moving, before);
    }};
    ListingEditorImageDropDelegate(moves, rowID, row().images[0].id, *view->dragState()).performDrop();
    typeTitle("Brass Lamp, 1960s");
    EXPECT_TRUE(bar().showsUnsavedBadge());

    bar().saveForLater();
    ASSERT_TRUE(test_support::waitForStoreJobs(store()));
    store().drafts()->files().flushSavedDraftWrites();
    const std::vector<SavedListingDraft> onDisk =
        DraftStorageCoordinator{.draftsFilePath = store().backings().draftsFilePath}.loadSavedDrafts();
    ASSERT_EQ(onDisk.size(), 1u);
    EXPECT_EQ(onDisk[0].editorSnapshot.title, "Brass Lamp, 1960s");
    std::vector<std::string> order;
    for (const SavedDraftImage& image : onDisk[0].images) order.push_back(image.originalFilename);
    EXPECT_EQ(order, (std::vector<std::string>{"three.jpg", "one.jpg", "two.jpg"}));
    EXPECT_EQ(onDisk[0].images[0].rotationDegrees, 90);
}

} // namespace
} // namespace quendral
