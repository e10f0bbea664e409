#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "QuendralMornex/DraftStore/DraftFilesTestFixture.h"
#include "QuendralMornex/DraftStore/DraftStore.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

struct DraftDeletionTest : test_support::DraftFilesTestFixture {
    PublishedDraftRecord record(const std::string& title, std::vector<SavedDraftImage> images,
                                const std::string& identifiedItem = "Item")
    {
        PublishedDraftRecord r;
        r.id = Uuid::random();
        r.sourceDraftID = Uuid::random();
        r.sourceRowID = Uuid::random();
        r.sourceRunTypeName = "Draft Builder";
        r.originalDraftCreatedAt = now - 48 * hour;
        r.lastPublishedAt = now - 24 * hour;
        r.identifiedItem = identifiedItem;
        r.suggestedPrice = "9.00";
        r.editorSnapshot = snapshot(title, " 19.99 ");
        r.images = std::move(images);
        r.publishEvents = {{Uuid::random(), r.lastPublishedAt, EbayEnvironment::production, "SKU", "", "1", {}, {}}};
        return r;
    }
    std::vector<std::string> savedTitles()
    {
        std::vector<std::string> titles;
        for (const auto& d : store().drafts()->savedDrafts()) titles.push_back(d.editorSnapshot.title);
        return titles;
    }
};

TEST_F(DraftDeletionTest, DeletingADraftDeletesItsPhotosAndItsVersionsPhotosOnceWritten)
{
    const fs::path outside = photoFolder().parent_path() / "outside.jpg";
    std::ofstream(outside) << "not a draft photo";
    SavedListingDraft doomed = draft("Doomed", {photo("doomed.jpg")});
    doomed.versionHistory = {{Uuid::random(),
                              now - hour,
                              snapshot("Older"),
                              {photo("doomed-v1.jpg"), SavedDraftImage(Uuid::random(), "x.jpg", "../outside.jpg", 0)},
                              std::nullopt}};
    const SavedListingDraft kept = draft("Kept", {photo("kept.jpg")});
    const SavedListingDraft last = draft("Last");
    seed({kept, doomed, last});
    store().drafts()->setLatestDraftUploadLogPathByDraftID({{doomed.id, "/logs/a.log"}, {kept.id, "/logs/b.log"}});
    QSignalSpy removed(store().drafts()->savedDraftModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(store().drafts()->savedDraftModel(), &QAbstractItemModel::modelReset);

    store().drafts()->deleteSavedDrafts({doomed.id, doomed.id, Uuid::random()});
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"Kept", "Doomed", "Last"}))
        << "listed until the disk holds the deletion";
    EXPECT_EQ(removed.count(), 0);
    EXPECT_TRUE(fs::exists(photoFolder() / "doomed.jpg")) << "photos wait for the write";

    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"Kept", "Last"}));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1) << "only the deleted row moves";
    EXPECT_EQ(reset.count(), 0);
    EXPECT_FALSE(fs::exists(photoFolder() / "doomed.jpg"));
    EXPECT_FALSE(fs::exists(photoFolder() / "doomed-v1.jpg"));
    EXPECT_TRUE(fs::exists(photoFolder() / "kept.jpg"));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_EQ(store().drafts()->latestDraftUploadLogPathByDraftID(),
              (std::map<Uuid, std::string>{{kept.id, "/logs/b.log"}}));
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());

    // Carried by a write of the whole file, too.
    store().drafts()->deleteSavedDrafts({last.id});
    store().drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    EXPECT_FALSE(fs::exists(storage().savedDraftsJournalPath())) << "the file holds it alone";

    countWrites();
    store().drafts()->deleteSavedDrafts({});
    store().drafts()->deleteSavedDrafts({Uuid::random()});
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(writes, 0) << "ids that name nothing write nothing";
}

// The disk refuses: the drafts never left, so nothing of the list moved (an
// editor on one stays on it), and their photos and log stay.
// A burst of deletions carried by one write takes its drafts out of the list
// in one pass (each pass moves every draft and tells the list once): the
// drafts left are the right ones, in their order, and only the deleted
// drafts' photos go, but for one a kept draft names too.
TEST_F(DraftDeletionTest, ABurstOfDeletionsLeavesTheListInOnePass)
{
    std::vector<SavedListingDraft> drafts;
    for (int i = 0; i < 8; ++i)
        drafts.push_back(draft("Lamp " + std::to_string(i), {photo("lamp-" + std::to_string(i) + ".jpg")}));
    drafts[6].images.push_back(photo("shared.jpg"));
    drafts[1].images.push_back(drafts[6].images.back());
    seed(drafts);
    QSignalSpy told(store().drafts(), &DraftStore::savedDraftsChanged);
    {
        // The deletions wait for one write, as a burst behind a write in flight does.
        const DraftFiles::SavedDraftWriteHold hold(store().drafts()->files());
        for (const int deleted : {1, 4, 5, 7}) store().drafts()->deleteSavedDrafts({drafts[deleted].id});
    }
    EXPECT_EQ(savedTitles().size(), drafts.size()) << "listed until the disk holds the deletions";
    told.clear();
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"Lamp 0", "Lamp 2", "Lamp 3", "Lamp 6"}));
    EXPECT_EQ(told.count(), 1) << "the list changed once for the whole burst";
    EXPECT_EQ(onDisk(), store().drafts()->savedDrafts());
    for (int i = 0; i < 8; ++i) {
        const bool deleted = i == 1 || i == 4 || i == 5 || i == 7;
        EXPECT_EQ(fs::exists(photoFolder() / ("lamp-" + std::to_string(i) + ".jpg")), !deleted) << i;
    }
    EXPECT_TRUE(fs::exists(photoFolder() / "shared.jpg")) << "a kept draft names it";
}

TEST_F(DraftDeletionTest, AFailedDeleteLeavesTheDraftsWhereTheyWereWithTheirPhotosAndLog)
{
    const SavedListingDraft first = draft("First", {photo("first.jpg")});
    const SavedListingDraft second = draft("Second", {photo("second.jpg")});
    const SavedListingDraft third = draft("Third");
    seed({first, second, third});
    store().drafts()->setLatestDraftUploadLogPathByDraftID({{second.id, "/logs/a.log"}});
    breakDisk("read-only file system");
    QSignalSpy removed(store().drafts()->savedDraftModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(store().drafts()->savedDraftModel(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(store().drafts()->savedDraftModel(), &QAbstractItemModel::modelReset);

    // The second deletion waits for the write the first began, and fails with it.
    store().drafts()->deleteSavedDrafts({second.id, third.id});
    store().drafts()->deleteSavedDrafts({first.id});
    EXPECT_EQ(store().drafts()->savedDrafts().size(), 3u);
    store().drafts()->files().flushSavedDraftWrites();

    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(removed.count() + inserted.count() + reset.count(), 0) << "no row moved";
    EXPECT_TRUE(fs::exists(photoFolder() / "second.jpg"));
    EXPECT_EQ(store().drafts()->latestDraftUploadLogPathByDraftID().size(), 1u);
    EXPECT_EQ(store().lastErrorMessage(), "Failed to delete draft: read-only file system");
}

// A refused deletion leaves the history as it was, no row moving.
TEST_F(DraftDeletionTest, DeletingPublishedRecordsTouchesOnlyThePublishedPhotos)
{
    const PublishedDraftRecord gone = record("Gone", {photo(publishedPhotoFolder(), "same.jpg")});
    const PublishedDraftRecord stays = record("Stays", {photo(publishedPhotoFolder(), "stays.jpg")});
    photo("same.jpg");
    seedPublished({gone, stays});

    breakDisk();
    QSignalSpy removed(store().drafts()->publishedDraftModel(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(store().drafts()->publishedDraftModel(), &QAbstractItemModel::rowsInserted);
    store().drafts()->deletePublishedDrafts({gone.id});
    EXPECT_EQ(store().drafts()->publishedDrafts().size(), 2u);
    EXPECT_EQ(removed.count() + inserted.count(), 0) << "a refused deletion moves no row";
    EXPECT_EQ(store().lastErrorMessage(), "Failed to delete published listing: disk full");
    EXPECT_TRUE(fs::exists(publishedPhotoFolder() / "same.jpg"));

    healDisk();
    store().drafts()->deletePublishedDrafts({gone.id});
    ASSERT_EQ(store().drafts()->publishedDrafts().size(), 1u);
    EXPECT_EQ(store().drafts()->publishedDrafts()[0].id, stays.id);
    EXPECT_EQ(storage().loadPublishedDrafts(), store().drafts()->publishedDrafts());
    EXPECT_FALSE(fs::exists(publishedPhotoFolder() / "same.jpg"));
    EXPECT_TRUE(fs::exists(publishedPhotoFolder() / "stays.jpg"));
    EXPECT_TRUE(fs::exists(photoFolder() / "same.jpg")) << "the saved drafts' folder is not touched";
    EXPECT_FALSE(store().lastErrorMessage());
}

TEST_F(DraftDeletionTest, DuplicatesGetTheirOwnPhotosAndTitlesNoSavedDraftHas)
{
    seed({draft("brass   LAMP!")});
    const PublishedDraftRecord lamp = record("Brass Lamp", {photo(publishedPhotoFolder(), "lamp.jpg", "IMG_1.HEIC")});
    const PublishedDraftRecord vase = record("Vase", {});
    const PublishedDraftRecord vaseAgain = record("Vase", {});
    const PublishedDraftRecord untitled = record("  ", {}, "  Blue Bowl ");
    PublishedDraftRecord missingPhoto = record("Clock", {photo(publishedPhotoFolder(), "clock.jpg", "IMG_9.jpg")});
    fs::remove(publishedPhotoFolder() / "clock.jpg");
    PublishedDraftRecord unsafePhoto = record("Radio", {SavedDraftImage(Uuid::random(), "IMG_5.jpg", "../x.jpg", 0)});
    seedPublished({lamp, vase, vaseAgain, untitled, missingPhoto, unsafePhoto});
    now += hour;

    const std::vector<Uuid> ids = store().drafts()->duplicatePublishedDraftsToSavedDrafts(
        {lamp.id, vase.id, lamp.id, missingPhoto.id, vaseAgain.id, Uuid::random(), untitled.id, unsafePhoto.id});
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(savedTitles(),
              (std::vector<std::string>{"Brass Lamp (Copy 2)", "Vase", "Vase (Copy 2)", "Blue Bowl", "brass   LAMP!"}))
        << "newest first, in input order, a repeated id once";
    const SavedListingDraft& copy = stored(ids[0]);
    EXPECT_EQ(store().drafts()->savedDrafts()[0].id, ids[0]);
    EXPECT_TRUE(copy.versionHistory.empty());
    EXPECT_FALSE(copy.lastSavedAt);
    EXPECT_EQ(copy.createdAt, now);
    EXPECT_EQ(copy.suggestedPrice, "19.99");
    EXPECT_EQ(copy.sourceRowID, lamp.sourceRowID);
    ASSERT_EQ(copy.images.size(), 1u);
    EXPECT_NE(copy.images[0].id, lamp.images[0].id);
    EXPECT_NE(copy.images[0].storedFilename, "lamp.jpg");
    EXPECT_EQ(copy.images[0].originalFilename, "IMG_1.HEIC");
    EXPECT_TRUE(fs::exists(photoFolder() / copy.images[0].storedFilename));

    store().drafts()->files().flushSavedDraftWrites();
    const std::string message = store().lastErrorMessage().value_or("");
    EXPECT_TRUE(message.starts_with("Duplicated 4 published listings, but some failed:\nClock: Missing source image "
                                    "IMG_9.jpg.\nRadio: "))
        << message;
    EXPECT_EQ(onDisk().size(), 5u);
    EXPECT_EQ(store().drafts()->publishedDrafts().size(), 6u) << "the records stay as they were";
    EXPECT_TRUE(fs::exists(publishedPhotoFolder() / "lamp.jpg"));
}

TEST_F(DraftDeletionTest, AFailedDuplicateTakesTheCopiesBackWithTheirPhotos)
{
    const SavedListingDraft older = draft("Older");
    seed({older});
    const PublishedDraftRecord lamp = record("Lamp", {photo(publishedPhotoFolder(), "lamp.jpg")});
    seedPublished({lamp});
    breakDisk();

    const std::vector<Uuid> ids = store().drafts()->duplicatePublishedDraftsToSavedDrafts({lamp.id});
    ASSERT_EQ(ids.size(), 1u);
    const std::string copiedPhoto = stored(ids[0]).images[0].storedFilename;
    store().drafts()->files().flushSavedDraftWrites();

    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"Older"}));
    EXPECT_FALSE(fs::exists(photoFolder() / copiedPhoto));
    EXPECT_EQ(store().lastErrorMessage(), "Failed to duplicate published listings: disk full");

    healDisk();
    EXPECT_TRUE(store().drafts()->duplicatePublishedDraftsToSavedDrafts({Uuid::random()}).empty());
    fs::remove(publishedPhotoFolder() / "lamp.jpg");
    EXPECT_TRUE(store().drafts()->duplicatePublishedDraftsToSavedDrafts({lamp.id}).empty());
    EXPECT_EQ(store().lastErrorMessage(),
              "Failed to duplicate published listings:\nLamp: Missing source image IMG.jpg.");

    // A photo the system refuses to look at is told by the system's reason,
    // not by the path of the published photos folder.
    const PublishedDraftRecord clock = record(
        "Clock", {SavedDraftImage(Uuid::random(), "IMG_9.jpg", std::string(300, 'c') + ".jpg", 0)});
    seedPublished({clock});
    EXPECT_TRUE(store().drafts()->duplicatePublishedDraftsToSavedDrafts({clock.id}).empty());
    EXPECT_EQ(store().lastErrorMessage(),
              "Failed to duplicate published listings:\nClock: Its photos could not be copied: File name too long.");
}

} // namespace
} // namespace quendral
