#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/AppStoreFixture.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

/// The workspace's draft files laid out before the store first starts on them.
struct DraftFilesStartUpTest : ::testing::Test, test_support::AppStoreFixture {
    DraftFilesStartUpTest()
    {
        // File ages are the system's: the store's clock reads it too.
        now = std::chrono::floor<std::chrono::seconds>(date::now());
        const SellerWorkspaceStorageCoordinator workspaces(appDirectoryURL / "seller-workspaces");
        const auto paths = workspaces.pendingWorkspacePaths(EbayEnvironment::production);
        workspaces.ensureDirectories(paths);
        storage = {.draftsFileURL = paths.draftsFileURL,
                   .publishedDraftsFileURL = paths.publishedDraftsFileURL,
                   .draftImagesDirectoryURL = paths.draftImagesDirectoryURL,
                   .publishedDraftImagesDirectoryURL = paths.publishedDraftImagesDirectoryURL};
    }

    SavedListingDraft draft(const std::string& title, std::vector<SavedDraftImage> images = {})
    {
        ListingEditorSnapshot s;
        s.title = title;
        s.listPrice = "10.00";
        SavedListingDraft d(Uuid::random(), Uuid::random(), "Draft Builder", now - std::chrono::hours(10), std::nullopt,
                            title, "10.00", s, std::move(images), std::nullopt, {}, RowRunResult{});
        d.lastSavedAt = now - std::chrono::hours(2);
        return d;
    }
    /// The archive's record of `published`, its one publish at `at`.
    static PublishedDraftRecord recordOf(const SavedListingDraft& published, Date at, std::string listingID)
    {
        PublishedDraftRecord record;
        record.id = Uuid::random();
        record.sourceDraftID = published.id;
        record.sourceRowID = published.sourceRowID;
        record.sourceRunTypeName = published.sourceRunTypeName;
        record.originalDraftCreatedAt = published.createdAt;
        record.lastPublishedAt = at;
        record.identifiedItem = published.identifiedItem;
        record.editorSnapshot = published.editorSnapshot;
        record.publishEvents = {PublishedDraftPublishEvent{.id = Uuid::random(),
                                                           .publishedAt = at,
                                                           .environment = EbayEnvironment::production,
                                                           .sku = "",
                                                           .offerID = "",
                                                           .listingID = std::move(listingID),
                                                           .listingURL = std::nullopt,
                                                           .uploadLogPath = std::nullopt}};
        return record;
    }
    std::vector<std::string> savedTitles()
    {
        std::vector<std::string> titles;
        for (const auto& d : store().drafts()->savedDrafts()) titles.push_back(d.editorSnapshot.title);
        return titles;
    }
    /// A file in a photo folder, last changed `age` before the clock's now.
    fs::path photoFile(const fs::path& folder, const std::string& name, std::chrono::seconds age)
    {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << name;
        fs::last_write_time(file, std::chrono::file_clock::from_sys(now - age));
        return file;
    }
    static std::set<std::string> namesIn(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
        return names;
    }
    /// The start-up's photo tidying has ended: its worker steps and the look-up between them.
    void waitForPhotoTidying()
    {
        ASSERT_TRUE(testing_support::processEventsUntil([&] { return store().jobs().pendingJobCount() == 0; }));
        store().jobs().waitForWorkers();
    }
    static std::string storedName(const char* extension = "jpg")
    {
        return Uuid::random().uuidString() + "." + extension;
    }

    DraftStorageCoordinator storage;
};

TEST_F(DraftFilesStartUpTest, ADraftAnArchiveCutShortLeftBothSavedAndPublishedIsTakenOutOfTheSavedDrafts)
{
    // The kill came between the archive's two writes: the record is there,
    // the saved draft too. Its photo copies are the record's; the draft's own photos are its.
    const SavedDraftImage lampPhoto(Uuid::random(), "lamp.jpg", storedName(), 0);
    photoFile(storage.draftImagesDirectoryURL, lampPhoto.storedFilename, std::chrono::hours(3));
    const SavedListingDraft published = draft("Published lamp", {lampPhoto});
    // Edited after it was published (an older publish of the same draft): it stays.
    SavedListingDraft editedSince = draft("Edited since its publish");
    // Published under another draft's id only.
    const SavedListingDraft unrelated = draft("Never published");
    storage.saveSavedDrafts({published, editedSince, unrelated});
    storage.savePublishedDrafts({recordOf(published, now - std::chrono::hours(1), "110001"),
                                 recordOf(editedSince, now - std::chrono::hours(5), "110002"),
                                 recordOf(draft("Another"), now - std::chrono::hours(1), "110003")});

    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"Edited since its publish", "Never published"}));
    EXPECT_EQ(store().drafts()->publishedDrafts().size(), 3u);
    EXPECT_FALSE(store().lastErrorMessage());

    // The files agree, so the next launch cannot offer the listed item again.
    store().drafts()->files().flushSavedDraftWrites();
    std::vector<std::string> onDisk;
    for (const auto& d : storage.loadSavedDrafts()) onDisk.push_back(d.editorSnapshot.title);
    EXPECT_EQ(onDisk, (std::vector<std::string>{"Edited since its publish", "Never published"}));
    EXPECT_FALSE(fs::exists(storage.draftImagesDirectoryURL / lampPhoto.storedFilename))
        << "the archive would have removed it";
    reopenStore();
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"Edited since its publish", "Never published"}));
}

TEST_F(DraftFilesStartUpTest, StartUpRemovesOnlyOldPlainPhotoFilesNothingNames)
{
    const fs::path images = storage.draftImagesDirectoryURL;
    const fs::path publishedImages = storage.publishedDraftImagesDirectoryURL;
    const auto old = std::chrono::minutes(5);
    const auto young = std::chrono::seconds(20);

    // Named: by a draft, by one of its versions, by a published record.
    const std::string draftPhoto = storedName();
    const std::string versionPhoto = storedName("HEIC");
    const std::string recordPhoto = storedName("png");
    SavedListingDraft saved = draft("Lamp", {SavedDraftImage(Uuid::random(), "a.jpg", draftPhoto, 0)});
    appendSavedDraftVersion(saved, saved.editorSnapshot, {SavedDraftImage(Uuid::random(), "b.heic", versionPhoto, 0)},
                            std::nullopt, saved.createdAt);
    PublishedDraftRecord record = recordOf(draft("Clock"), now - std::chrono::hours(1), "110001");
    record.images = {SavedDraftImage(Uuid::random(), "c.png", recordPhoto, 0)};
    storage.saveSavedDrafts({saved});
    storage.savePublishedDrafts({record});
    photoFile(images, draftPhoto, old);
    photoFile(images, versionPhoto, old);
    photoFile(publishedImages, recordPhoto, old);

    // Orphans, old enough: removed from both folders (a record's name never protects a saved draft's file).
    const std::string orphan = storedName();
    const std::string publishedOrphan = storedName("img");
    photoFile(images, orphan, old);
    photoFile(publishedImages, publishedOrphan, old);
    photoFile(publishedImages, draftPhoto, old); // named, though by a draft of the other folder

    // Kept: young files, links, folders and names the store never gives a photo.
    const std::string youngOrphan = storedName();
    photoFile(images, youngOrphan, young);
    const std::vector<std::string> otherNames = {"holiday photo.jpg",
                                                 ".hidden",
                                                 Uuid::random().uuidString(),
                                                 storedName() + "~",
                                                 Uuid::random().uuidString() + ".tar.gz",
                                                 "not-a-uuid-at-all-but-just-as-long-.jpg"};
    for (const auto& name : otherNames) photoFile(images, name, old);
    const fs::path outside = dataFolder / "outside.jpg";
    std::ofstream(outside) << "seller's own file";
    const std::string link = storedName();
    fs::create_symlink(outside, images / link);
    const std::string folderName = storedName();
    fs::create_directories(images / folderName);

    store();
    waitForPhotoTidying();

    std::set<std::string> expectedImages = {draftPhoto, versionPhoto, youngOrphan, link, folderName};
    expectedImages.insert(otherNames.begin(), otherNames.end());
    EXPECT_EQ(namesIn(images), expectedImages);
    EXPECT_EQ(namesIn(publishedImages), (std::set<std::string>{recordPhoto, draftPhoto}));
    EXPECT_TRUE(fs::exists(outside));
}

TEST_F(DraftFilesStartUpTest, APhotoFolderThatIsALinkIsNeverTidied)
{
    // Each folder replaced by a link to a folder of the seller's own, which
    // holds an old file with a stored photo's name that nothing names.
    storage.saveSavedDrafts({draft("Lamp")});
    storage.savePublishedDrafts({recordOf(draft("Clock"), now - std::chrono::hours(1), "110001")});
    std::vector<fs::path> outsideFiles;
    for (const fs::path& folder : {storage.draftImagesDirectoryURL, storage.publishedDraftImagesDirectoryURL}) {
        const fs::path outside = dataFolder / ("outside-" + folder.filename().string());
        fs::create_directories(outside);
        outsideFiles.push_back(photoFile(outside, storedName(), std::chrono::minutes(5)));
        fs::remove_all(folder);
        fs::create_directory_symlink(outside, folder);
    }

    store();
    waitForPhotoTidying();

    for (const fs::path& file : outsideFiles) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST_F(DraftFilesStartUpTest, NoPhotoIsRemovedWhileADraftFileDidNotReadOrACopyOfOneIsKeptAside)
{
    const auto old = std::chrono::minutes(5);
    struct Case {
        const char* name;
        /// Prepares the folder; the photo `orphan` lies in "images" already.
        std::function<void(DraftFilesStartUpTest&)> prepare;
    };
    const std::vector<Case> cases = {
        {"saved drafts that do not read",
         [](auto& test) { files::writeAtomically(test.storage.draftsFileURL, std::string_view("[{\"id\": ")); }},
        {"published drafts that do not read",
         [](auto& test) { files::writeAtomically(test.storage.publishedDraftsFileURL, std::string_view("{")); }},
        {"a drafts file that is missing (lost or moved, its photos still its)",
         [](auto& test) { std::filesystem::remove(test.storage.draftsFileURL); }},
        {"a copy kept aside from an earlier launch",
         [](auto& test) {
             files::writeAtomically(test.storage.draftsFileURL.string() + ".damaged-20260101-101010",
                                    std::string_view("[{\"id\": "));
         }},
        {"a journal that does not read",
         [](auto& test) {
             files::writeAtomically(test.storage.savedDraftsJournalURL(), std::string_view("no journal at all\n"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(storage.draftsFileURL.parent_path());
        SellerWorkspaceStorageCoordinator(appDirectoryURL / "seller-workspaces")
            .ensureDirectories(SellerWorkspaceStorageCoordinator(appDirectoryURL / "seller-workspaces")
                                   .pendingWorkspacePaths(EbayEnvironment::production));
        storage.saveSavedDrafts({draft("Lamp")});
        const std::string orphan = storedName();
        photoFile(storage.draftImagesDirectoryURL, orphan, old);
        c.prepare(*this);
        reopenStore();
        waitForPhotoTidying();
        EXPECT_TRUE(fs::exists(storage.draftImagesDirectoryURL / orphan));
    }
}

} // namespace
} // namespace quendral
