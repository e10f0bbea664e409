// The saved draft detail's backends over the real store and main view: the
// draft shown and the empty states, the edit action bar's restore, conversion
// and upload log, and the photo gallery's working-copy changes.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUrl>

#include "QuendralCore/PlatformBridge.h"
#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/RecordingDesktop.h"
#include "QuendralMornex/SavedDrafts/SavedDraftDetailFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
namespace Key = EbayDraftPublishFieldKey;
using Mode = EbayDraftPublishStructureMode;

using testing_support::RecordingDesktop;

struct SavedDraftDetailTest : ::testing::Test, test_support::SavedDraftDetailFixture {
    void cacheAccount(bool optedIn, bool withReturnPolicy)
    {
        EbayAccountDataSnapshot account;
        account.environment = EbayEnvironment::production;
        account.syncedAt = now;
        account.identity.userID = sellerID;
        account.identity.username = "vintage_finds_co";
        account.identity.registrationMarketplaceID = "EBAY_US";
        account.sellerProfileOptedIn = optedIn;
        account.policies.marketplaceID = "EBAY_US";
        account.policies.fulfillmentPolicies = {{.policyID = "F-1", .name = "Ground"}, {.policyID = "F-2"}};
        account.policies.paymentPolicies = {{.policyID = "P-1", .name = "Pay now"}};
        if (withReturnPolicy) account.policies.returnPolicies = {{.policyID = "R-1", .name = "30 days"}};
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    }
    std::vector<std::string> order(const Uuid& id)
    {
        std::vector<std::string> names;
        for (const SavedDraftImage& image : copies().savedDraftImages(stored(id)))
            names.push_back(image.originalFilename);
        return names;
    }
};

TEST_F(SavedDraftDetailTest, ShowsTheSelectedListedDraftElseTheFirstAndSaysWhyWhenNone)
{
    open({});
    EXPECT_FALSE(detail().hasDraft());
    EXPECT_EQ(detail().emptyTitle(), "Select a Draft");
    EXPECT_EQ(detail().emptyDescription(), "Choose a saved draft to preview.");
    view.reset();

    const SavedListingDraft lamp = makeDraft("Brass desk lamp");
    SavedListingDraft radio = makeDraft("Tube radio");
    radio.editorSnapshot.title = "";
    open({lamp, radio});
    show({}, lamp.id);
    EXPECT_FALSE(detail().hasDraft());
    EXPECT_EQ(detail().emptyTitle(), "No Matching Draft");
    EXPECT_EQ(detail().emptyDescription(), "Adjust the current list filters to preview a draft.");

    show({radio.id, lamp.id}, lamp.id);
    EXPECT_EQ(detail().shownDraftID(), lamp.id);
    EXPECT_TRUE(view->draftItemSections()->isOpen());
    EXPECT_EQ(view->draftItemSections()->draftIDText(), qs(lamp.id));
    // A selection the filters hide shows the first listed draft; the selection stays.
    show({radio.id}, lamp.id);
    EXPECT_EQ(detail().shownDraftID(), radio.id);
    EXPECT_EQ(view->viewState().draftsState().selectedSavedDraftID, lamp.id);
    EXPECT_EQ(view->draftPricingSection()->draftIDText(), qs(radio.id));
    // Its blank title: the bar names it by the identified item, and the readiness card lists the gap.
    EXPECT_EQ(bar().displayTitle(), "Tube radio");
    EXPECT_FALSE(detail().isReady());
    EXPECT_FALSE(bar().publishEnabled());
    EXPECT_TRUE(bar().fillEnabled());
    EXPECT_FALSE(view->savedDraftReadinessStatus()->isReady());
    EXPECT_EQ(view->savedDraftReadinessStatus()->title(), "Not ready to list on eBay");

    // A category change or a publish of the draft shown disables "Change" on its category card.
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.changingSavedDraftCategoryIDs.insert(radio.id); });
    EXPECT_TRUE(detail().isCategoryActionDisabled());
    EXPECT_FALSE(bar().restoreEnabled());
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.changingSavedDraftCategoryIDs.clear(); });
    EXPECT_FALSE(detail().isCategoryActionDisabled());
}

// A search key that hides every draft shows the empty state over the editor,
// which keeps its draft: the key that lists that draft again changes nothing
// beneath it. Another draft, or the held one gone from the store, opens or
// closes the editor as a switch does.
TEST_F(SavedDraftDetailTest, AnEmptyListHidesTheEditorWithoutClosingIt)
{
    const SavedListingDraft lamp = makeDraft("Brass desk lamp", 2);
    const SavedListingDraft radio = makeDraft("Tube radio");
    open({lamp, radio});
    show({lamp.id, radio.id}, lamp.id);
    ASSERT_EQ(view->draftItemSections()->draftIDText(), qs(lamp.id));
    QSignalSpy sections(view->draftItemSections(), &DraftItemSections::changed);
    QSignalSpy photos(&gallery(), &DraftPhotoGallery::changed);
    QSignalSpy barChanged(&bar(), &SavedDraftActionBar::changed);

    show({}, lamp.id);
    EXPECT_FALSE(detail().hasDraft());
    EXPECT_EQ(detail().draftIDText(), QString());
    EXPECT_EQ(detail().emptyTitle(), "No Matching Draft");
    EXPECT_EQ(detail().editorDraftID(), lamp.id);
    show({lamp.id}, lamp.id);
    EXPECT_EQ(detail().shownDraftID(), lamp.id);
    EXPECT_EQ(view->draftItemSections()->draftIDText(), qs(lamp.id));
    EXPECT_EQ(view->draftPricingSection()->draftIDText(), qs(lamp.id));
    EXPECT_EQ(gallery().draftId(), qs(lamp.id));
    EXPECT_EQ(sections.count(), 0);
    EXPECT_EQ(photos.count(), 0);
    EXPECT_EQ(barChanged.count(), 0);

    // Hidden, then another draft listed: the editor switches to it.
    show({}, lamp.id);
    show({radio.id}, lamp.id);
    EXPECT_EQ(view->draftItemSections()->draftIDText(), qs(radio.id));
    EXPECT_EQ(bar().displayTitle(), "Tube radio");
    // Hidden, then the held draft deleted: nothing is left open on it.
    show({}, lamp.id);
    store().drafts()->setSavedDrafts({});
    EXPECT_EQ(detail().emptyTitle(), "Select a Draft");
    EXPECT_FALSE(detail().editorDraftID().has_value());
    EXPECT_FALSE(view->draftItemSections()->isOpen());
    EXPECT_FALSE(bar().hasDraft());
    EXPECT_FALSE(gallery().hasDraft());
}

// The Restore Version menu is labelled once per draft and set of versions:
// typing in the draft shown changes the bar but not the menu's labels;
// showing another draft labels it again.
TEST_F(SavedDraftDetailTest, TypingLeavesTheRestoreLabelsAsTheyWere)
{
    const SavedListingDraft lamp = makeDraft("Brass desk lamp");
    const SavedListingDraft radio = makeDraft("Tube radio");
    open({lamp, radio});
    show({lamp.id, radio.id}, lamp.id);
    typeTitle(lamp.id, "Brass desk lamp, green shade");
    autosave();
    const QVariantList versions = bar().restorableVersions();
    ASSERT_EQ(versions.size(), 1);

    QSignalSpy changed(&bar(), &SavedDraftActionBar::changed);
    QSignalSpy titled(&bar(), &SavedDraftActionBar::displayTitleChanged);
    QSignalSpy relabelled(&bar(), &SavedDraftActionBar::restorableVersionsChanged);
    typeTitle(lamp.id, "Brass desk lamp, green glass shade");
    typeTitle(lamp.id, "Brass desk lamp, green glass shade, rewired");
    EXPECT_EQ(titled.count(), 2);
    EXPECT_EQ(bar().displayTitle(), QStringLiteral("Brass desk lamp, green glass shade, rewired"));
    // The first key makes the edit pending; the next moves the title alone.
    EXPECT_LE(changed.count(), 1);
    EXPECT_EQ(relabelled.count(), 0);
    EXPECT_EQ(bar().restorableVersions(), versions);

    show({lamp.id, radio.id}, radio.id);
    EXPECT_GE(relabelled.count(), 1);
    EXPECT_TRUE(bar().restorableVersions().isEmpty());
}

TEST_F(SavedDraftDetailTest, RestoringTheLastVersionPutsItBackInTheFileAndTheEditor)
{
    const SavedListingDraft lamp = makeDraft("Brass desk lamp");
    open({lamp});
    show({lamp.id}, lamp.id);
    typeTitle(lamp.id, "Brass desk lamp, green shade");
    EXPECT_FALSE(bar().restoreEnabled()) << "pending edits and a queued autosave";
    autosave();
    ASSERT_EQ(stored(lamp.id).versionHistory.size(), 1u);
    ASSERT_TRUE(bar().restoreEnabled());
    const QVariantList versions = bar().restorableVersions();
    ASSERT_EQ(versions.size(), 1);
    EXPECT_TRUE(versions[0].toMap()["label"].toString().endsWith(" - Brass desk lamp"));

    bar().restoreVersion(versions[0].toMap()["versionID"].toString());
    settle();
    EXPECT_EQ(stored(lamp.id).editorSnapshot.title, "Brass desk lamp");
    EXPECT_EQ(draftsOnDisk().front().editorSnapshot.title, "Brass desk lamp");
    EXPECT_EQ(view->draftItemSections()->title(), "Brass desk lamp");
    EXPECT_EQ(bar().statusMessage(), "Previous saved version restored.");
    EXPECT_TRUE(bar().showsStatusRow());
    EXPECT_FALSE(copies().hasPendingSavedDraftChanges(lamp.id));
}

TEST_F(SavedDraftDetailTest, ConvertToPoliciesSavesThroughTheEditSaveSoStagedPhotosBecomeTheDrafts)
{
    SavedListingDraft lamp = makeDraft("Brass desk lamp");
    lamp.editorSnapshot.publishStructureMode = Mode::legacyTrading;
    lamp.editorSnapshot.fieldValuesByName = {{std::string(Key::fulfillmentPolicyID), "OLD"},
                                             {std::string(Key::legacyShippingServiceCode), "USPSGround"}};
    open({lamp});
    show({lamp.id}, lamp.id);
    cacheAccount(true, false);
    EXPECT_FALSE(bar().showsConvert()) << "no return policy cached";
    cacheAccount(true, true);
    ASSERT_TRUE(bar().showsConvert());

    // A photo imported into the working copy and not saved yet.
    const SavedDraftImage added = photo("added.jpg");
    view->viewState().updateDraftsState([&](DraftsViewState& state) {
        state.savedDraftImageEditsByID[lamp.id] = {lamp.images.front(), added};
        state.stagedSavedDraftImportedFilenamesByDraftID[lamp.id] = {added.storedFilename};
    });

    bar().convertToBusinessPolicies();
    settle();
    const SavedListingDraft& saved = stored(lamp.id);
    EXPECT_EQ(saved.editorSnapshot.publishStructureMode, Mode::businessPolicies);
    EXPECT_EQ(saved.editorSnapshot.fieldValuesByName.at(std::string(Key::fulfillmentPolicyID)), "F-1");
    EXPECT_EQ(saved.editorSnapshot.fieldValuesByName.at(std::string(Key::paymentPolicyID)), "P-1");
    EXPECT_EQ(saved.editorSnapshot.fieldValuesByName.at(std::string(Key::returnPolicyID)), "R-1");
    EXPECT_EQ(saved.editorSnapshot.fieldValuesByName.at(std::string(Key::legacyShippingServiceCode)), "USPSGround");
    EXPECT_EQ(saved.images.size(), 2u);
    EXPECT_FALSE(view->viewState().draftsState().stagedSavedDraftImportedFilenamesByDraftID.contains(lamp.id));
    EXPECT_FALSE(bar().showsConvert());

    // A later reset discards only staged photos: the saved one stays.
    view->savedDraftAutosave()->discardAllStagedSavedDraftImportedFiles();
    EXPECT_TRUE(fs::exists(photoFolder() / added.storedFilename));
}

TEST_F(SavedDraftDetailTest, AConversionWhoseWriteFailsKeepsTheConvertedCopy)
{
    SavedListingDraft lamp = makeDraft("Brass desk lamp");
    lamp.editorSnapshot.publishStructureMode = Mode::legacyTrading;
    open({lamp});
    show({lamp.id}, lamp.id);
    cacheAccount(true, true);
    *failWrites = true;
    bar().convertToBusinessPolicies();
    settle();
    EXPECT_EQ(stored(lamp.id).editorSnapshot.publishStructureMode, Mode::legacyTrading);
    EXPECT_EQ(copies().savedDraftSnapshot(lamp.id, lamp.editorSnapshot).publishStructureMode, Mode::businessPolicies);
    EXPECT_TRUE(copies().hasPendingSavedDraftChanges(lamp.id));
    EXPECT_EQ(store().lastErrorMessage(), "Failed to save draft changes: The disk is full.");

    // The store took the save and the write failed on the worker: the
    // autosave is queued again and writes the converted copy with no edit.
    EXPECT_EQ(view->savedDraftAutosave()->badgeText(qs(lamp.id)), "Autosave queued");
    *failWrites = false;
    autosave();
    EXPECT_EQ(draftsOnDisk().front().editorSnapshot.publishStructureMode, Mode::businessPolicies);
    EXPECT_FALSE(copies().hasPendingSavedDraftChanges(lamp.id));
}

TEST_F(SavedDraftDetailTest, OpenUploadLogReachesOnlyALogInsideTheLogsFolder)
{
    auto desktop = std::make_shared<RecordingDesktop>();
    PlatformWorkspace::configure(desktop);
    const SavedListingDraft lamp = makeDraft("Brass desk lamp");
    open({lamp});
    show({lamp.id}, lamp.id);
    const fs::path logs = store().locations().logsDirectoryPath;
    fs::create_directories(logs);
    files::writeAtomically(logs / "ebay-draft-upload-production-1.log", "log");
    const fs::path outside = store().locations().logsDirectoryPath.parent_path() / "outside.log";
    files::writeAtomically(outside, "not a log of ours");
    view->viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftUploadStatusByDraftID[lamp.id] = "Published."; });

    const auto openLog = [&](const fs::path& path) {
        store().drafts()->setLatestDraftUploadLogPathByDraftID({{lamp.id, path.string()}});
        EXPECT_TRUE(bar().showsOpenUploadLog());
        bar().openUploadLog();
    };
    openLog(logs / "ebay-draft-upload-production-1.log");
    ASSERT_EQ(desktop->opened.size(), 1u);
    EXPECT_EQ(desktop->opened[0].filePath(), fs::canonical(logs / "ebay-draft-upload-production-1.log"));

    for (const fs::path& refused : {outside, logs / ".." / "outside.log", logs}) {
        store().clearLastErrorMessages();
        openLog(refused);
        EXPECT_EQ(store().lastErrorMessage(),
                  "Draft upload log file not found: " + refused.lexically_normal().string());
    }
    EXPECT_EQ(desktop->opened.size(), 1u);
    EXPECT_TRUE(desktop->revealed.empty());
    PlatformWorkspace::configure(nullptr);
}

TEST_F(SavedDraftDetailTest, GalleryReordersRotatesAndAsksBeforeRemoving)
{
    const SavedListingDraft draft = makeDraft("Brass desk lamp", 3);
    open({draft});
    show({draft.id}, draft.id);
    DraftPhotoGallery& photos = gallery();
    EXPECT_EQ(photos.countTitle(), "Photos (3/24)");
    ASSERT_EQ(photos.photos()->rowCount(), 3);

    // The third card dropped on the first: it becomes the main photo.
    photos.beginPhotoDrag(qs(draft.images[2].id));
    photos.reorderPhoto(qs(draft.images[2].id), qs(draft.images[0].id));
    EXPECT_EQ(order(draft.id), (std::vector<std::string>{"3.jpg", "1.jpg", "2.jpg"}));
    EXPECT_TRUE(photos.photos()->cards()[0].isPrimary);
    EXPECT_EQ(photos.photos()->cards()[0].image.id, draft.images[2].id);
    EXPECT_TRUE(photos.previewIsPrimary());
    EXPECT_EQ(photos.previewCaption(), "Photo 1 of 3");
    // On the grid's free space: to the end.
    photos.reorderPhoto(qs(draft.images[2].id), QString());
    EXPECT_EQ(order(draft.id), (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg"}));

    // Four quarter turns come back to the start.
    for (int turn = 1; turn <= 4; ++turn) {
        photos.rotatePhotoClockwise(qs(draft.images[1].id));
        EXPECT_EQ(photos.photos()->cards()[1].image.rotationDegrees, (turn * 90) % 360);
    }

    // Removal only asks.
    photos.requestPhotoRemoval(qs(draft.images[1].id));
    const auto& pending = view->viewState().operationsState().pendingDraftPhotoDeletionContext;
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->imageID, draft.images[1].id);
    EXPECT_EQ(pending->originalFilename, "2.jpg");
    EXPECT_EQ(photos.photos()->rowCount(), 3);

    // A click chooses the preview and outlines the card; none is outlined before.
    EXPECT_FALSE(photos.photos()->cards()[2].isPreviewSelected);
    photos.choosePreview(qs(draft.images[2].id));
    EXPECT_TRUE(photos.photos()->cards()[2].isPreviewSelected);
    EXPECT_EQ(photos.previewCaption(), "Photo 3 of 3");
    EXPECT_FALSE(photos.previewIsPrimary());
    photos.openLightbox();
    const auto& viewer = view->viewState().shellState().photoViewerContext;
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->title, "Saved Draft Photos");
    EXPECT_EQ(viewer->initialIndex, 2);
}

TEST_F(SavedDraftDetailTest, AnotherDraftsPhotosTakeOverTheCardsAlreadyMade)
{
    const SavedListingDraft lamp = makeDraft("Brass desk lamp", 3);
    const SavedListingDraft radio = makeDraft("Tube radio", 3);
    const SavedListingDraft clock = makeDraft("Mantel clock", 1);
    open({lamp, radio, clock});
    show({lamp.id, radio.id, clock.id}, lamp.id);
    const DraftPhotoListModel& cards = *gallery().photos();
    ASSERT_EQ(cards.rowCount(), 3);
    QSignalSpy reset(&cards, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&cards, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&cards, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&cards, &QAbstractItemModel::dataChanged);
    const auto photoIDs = [&] {
        std::vector<Uuid> ids;
        for (const DraftPhotoCard& card : cards.cards()) ids.push_back(card.image.id);
        return ids;
    };
    const auto imageIDs = [](const SavedListingDraft& draft) {
        std::vector<Uuid> ids;
        for (const SavedDraftImage& image : draft.images) ids.push_back(image.id);
        return ids;
    };

    // The same number of photos: every card shows the other draft's photo in place.
    show({lamp.id, radio.id, clock.id}, radio.id);
    EXPECT_EQ(photoIDs(), imageIDs(radio));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(cards.data(cards.index(0), DraftPhotoListModel::ImageIDRole).toString(), qs(radio.images[0].id));
    // Fewer: the cards past the end go.
    show({lamp.id, radio.id, clock.id}, clock.id);
    EXPECT_EQ(photoIDs(), imageIDs(clock));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(removed.at(0).at(2).toInt(), 2);
    // More: the new cards come at the end.
    show({lamp.id, radio.id, clock.id}, lamp.id);
    EXPECT_EQ(photoIDs(), imageIDs(lamp));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 1);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);
    EXPECT_TRUE(cards.cards()[0].isPrimary);
    EXPECT_EQ(reset.count(), 0) << "a switch to another draft makes no card anew";

    // The same draft's photos reordered still come back as a new grid, in their new order.
    gallery().reorderPhoto(qs(lamp.images[2].id), qs(lamp.images[0].id));
    EXPECT_EQ(photoIDs(), (std::vector<Uuid>{lamp.images[2].id, lamp.images[0].id, lamp.images[1].id}));
}

TEST_F(SavedDraftDetailTest, OpeningTheViewerTurnsTheDefaultPreviewIntoAChoice)
{
    const SavedListingDraft draft = makeDraft("Brass desk lamp", 2);
    open({draft});
    show({draft.id}, draft.id);
    EXPECT_FALSE(gallery().photos()->cards()[0].isPreviewSelected);
    gallery().openLightbox();
    EXPECT_EQ(view->viewState().shellState().photoViewerContext->initialIndex, 0);
    EXPECT_TRUE(gallery().photos()->cards()[0].isPreviewSelected);
    // An existing choice stays when the viewer opens again.
    gallery().choosePreview(qs(draft.images[1].id));
    gallery().openLightbox();
    EXPECT_EQ(view->viewState().draftsState().selectedPreviewImageIDByDraftID.at(draft.id), draft.images[1].id);
}

TEST_F(SavedDraftDetailTest, DropsImportTargetsTheHighlightAndRefusedNames)
{
    SavedListingDraft draft = makeDraft("Brass desk lamp", 1);
    // A stored name from an edited drafts file that would leave the photo folder.
    draft.images.emplace_back(Uuid::random(), "evil.jpg", "../../evil.jpg", 0);
    open({draft});
    show({draft.id}, draft.id);
    DraftPhotoGallery& photos = gallery();
    ASSERT_EQ(photos.photos()->rowCount(), 2);
    EXPECT_FALSE(photos.photos()->cards()[0].imageURL.isEmpty());
    EXPECT_TRUE(photos.photos()->cards()[1].imageURL.isEmpty()) << "shown as a missing file";

    // Fill Blank Specifics offers the draft's photos that have a file, every one ticked.
    bar().fillBlankSpecifics();
    const DraftOperationsViewState& operations = view->viewState().operationsState();
    ASSERT_TRUE(operations.draftFillPhotoSelectionContext);
    const DraftFillPhotoSelectionContext& choice = *operations.draftFillPhotoSelectionContext;
    EXPECT_EQ(choice.target, DraftFillPhotoSelectionTarget::savedDraft(draft.id));
    ASSERT_EQ(choice.photos.size(), 1u);
    EXPECT_EQ(choice.photos[0].imageFilePath, photoFolder() / draft.images[0].storedFilename);
    EXPECT_EQ(operations.draftFillSelectedImageIDs, std::set<Uuid>{draft.images[0].id});
    EXPECT_EQ(choice.emptyStateDescription, "Add photos to the draft, then try Fill Blank Specifics again.");

    photos.importPhotos();
    EXPECT_EQ(view->viewState().shellState().savedDraftPhotoImportTarget, draft.id);

    // The highlight clears only when it still names this draft.
    photos.setDropTargeted(true);
    EXPECT_TRUE(photos.isDropTargeted());
    const Uuid other = Uuid::random();
    view->viewState().updateShellState([&](ShellViewState& state) { state.savedDraftPhotoDropTargetDraftID = other; });
    photos.setDropTargeted(false);
    EXPECT_EQ(view->viewState().shellState().savedDraftPhotoDropTargetDraftID, other);

    // Files that are no images are refused with the saved draft's message; web links silently.
    const fs::path text = photoFolder().parent_path() / "notes.txt";
    files::writeAtomically(text, "notes");
    EXPECT_FALSE(photos.dropFiles({QUrl::fromLocalFile(QString::fromStdString(text.string()))}));
    EXPECT_EQ(store().lastErrorMessage(), "Only image files can be dropped into a saved draft.");
    store().clearLastErrorMessages();
    EXPECT_FALSE(photos.dropFiles({QUrl(QStringLiteral("https://example.com/a.jpg"))}));
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
}

TEST_F(SavedDraftDetailTest, AFullDraftCannotImportButADropIsTakenAndRefusedByTheLimit)
{
    const SavedListingDraft draft = makeDraft("Brass desk lamp", 24);
    open({draft});
    show({draft.id}, draft.id);
    EXPECT_FALSE(gallery().canImport());
    const SavedDraftImage extra = photo("extra.jpg");
    const fs::path source = photoFolder().parent_path() / "extra.jpg";
    fs::copy_file(photoFolder() / extra.storedFilename, source);
    EXPECT_TRUE(gallery().dropFiles({QUrl::fromLocalFile(QString::fromStdString(source.string()))}));
    EXPECT_TRUE(testing_support::processEventsUntil(
        [&] { return store().lastErrorMessage() == "A draft listing can include up to 24 photos."; }));
    EXPECT_EQ(gallery().photos()->rowCount(), 24);
}

} // namespace
} // namespace quendral
