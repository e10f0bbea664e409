#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <QTimer>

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
#include "QuendralWorkflowCore/DraftStorage/SavedDraftsJournal.h"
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
        const SellerWorkspaceStorageCoordinator workspaces(appFolder / "seller-workspaces");
        const auto paths = workspaces.pendingWorkspacePaths(EbayEnvironment::production);
        workspaces.ensureDirectories(paths);
        storage = {.draftsFilePath = paths.draftsFilePath,
                   .publishedDraftsFilePath = paths.publishedDraftsFilePath,
                   .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
                   .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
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
    std::vector<std::string> savedTitles() { return titlesOf(store().drafts()->savedDrafts()); }
    /// A file in a photo folder, last changed `age` before the clock's now.
    fs::path photoFile(const fs::path& folder, const std::string& name, std::chrono::seconds age)
    {
        const fs::path file = folder / name;
        std::ofstream(file, std::ios::binary) << name;
        fs::last_write_time(file, std::chrono::file_clock::from_sys(now - age));
        return file;
    }
    static std::vector<std::string> titlesOf(const std::vector<SavedListingDraft>& drafts)
    {
        std::vector<std::string> titles;
        for (const auto& d : drafts) titles.push_back(d.editorSnapshot.title);
        return titles;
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
    photoFile(storage.draftImagesDirectoryPath, lampPhoto.storedFilename, std::chrono::hours(3));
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
    EXPECT_FALSE(fs::exists(storage.draftImagesDirectoryPath / lampPhoto.storedFilename))
        << "the archive would have removed it";
    reopenStore();
    EXPECT_EQ(savedTitles(), (std::vector<std::string>{"Edited since its publish", "Never published"}));
}

TEST_F(DraftFilesStartUpTest, StartUpRemovesOnlyOldPlainPhotoFilesNothingNames)
{
    const fs::path images = storage.draftImagesDirectoryPath;
    const fs::path publishedImages = storage.publishedDraftImagesFolder;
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

TEST_F(DraftFilesStartUpTest, PhotosStayNamedWhileTheDraftsChangeUnderTheLookUp)
{
    // The names are looked up a part of the list at a time, between turns of
    // the event loop. Drafts taken out at the front meanwhile move every
    // later draft up: a walk that went on where it stood would pass over
    // drafts, and remove the photos they name.
    const auto old = std::chrono::minutes(5);
    std::vector<SavedListingDraft> drafts;
    std::vector<std::string> named;
    for (int index = 0; index < 600; ++index) {
        const std::string photo = storedName();
        named.push_back(photo);
        SavedListingDraft d = draft("Lamp " + std::to_string(index),
                                    {SavedDraftImage(Uuid::random(), "a.jpg", photo, 0)});
        for (int version = 0; version < 6; ++version)
            appendSavedDraftVersion(d, d.editorSnapshot, d.images, std::nullopt, d.createdAt);
        d.createdAt -= std::chrono::seconds(index);
        drafts.push_back(std::move(d));
        photoFile(storage.draftImagesDirectoryPath, photo, old);
    }
    // Newest, so first in the list: drafts without photos, taken out one a turn.
    std::vector<Uuid> front;
    for (int index = 0; index < 40; ++index) {
        SavedListingDraft d = draft("Note " + std::to_string(index));
        d.createdAt += std::chrono::seconds(index + 1);
        front.push_back(d.id);
        drafts.push_back(std::move(d));
    }
    storage.saveSavedDrafts(drafts);
    const std::string orphan = storedName();
    photoFile(storage.draftImagesDirectoryPath, orphan, old);

    AppStore& appStore = store();
    QTimer takeOut;
    takeOut.setInterval(0);
    QObject::connect(&takeOut, &QTimer::timeout, [&] {
        if (front.empty()) return takeOut.stop();
        appStore.drafts()->removeSavedDrafts({front.back()});
        front.pop_back();
    });
    takeOut.start();
    waitForPhotoTidying();

    for (const std::string& photo : named)
        ASSERT_TRUE(fs::exists(storage.draftImagesDirectoryPath / photo)) << "a named photo was removed";
}

TEST_F(DraftFilesStartUpTest, APhotoFolderThatIsALinkIsNeverTidied)
{
    // Each folder replaced by a link to a folder of the seller's own, which
    // holds an old file with a stored photo's name that nothing names.
    storage.saveSavedDrafts({draft("Lamp")});
    storage.savePublishedDrafts({recordOf(draft("Clock"), now - std::chrono::hours(1), "110001")});
    std::vector<fs::path> outsideFiles;
    for (const fs::path& folder : {storage.draftImagesDirectoryPath, storage.publishedDraftImagesFolder}) {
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

TEST_F(DraftFilesStartUpTest, NoPhotoIsRemovedThatAFileNotReadOrACopyKeptAsideMayName)
{
    const auto old = std::chrono::minutes(5);
    struct Case {
        const char* name;
        /// Prepares the folder; `named` (a photo in "images") is named only by what does not read.
        std::function<void(DraftFilesStartUpTest&, const std::string& named)> prepare;
        /// Whether the photos nothing names are tidied away all the same.
        bool tidies;
    };
    const std::vector<Case> cases = {
        {"saved drafts that do not read (moved aside, so no file is left to name them)",
         [](auto& test, const std::string& named) {
             files::writeAtomically(test.storage.draftsFilePath, "[{\"images\": [{\"storedFilename\": \"" + named);
         },
         false},
        {"published drafts that do not read",
         [](auto& test, const std::string& named) {
             files::writeAtomically(test.storage.publishedDraftsFilePath, "{\"" + named);
         },
         true},
        {"a drafts file that is missing (lost or moved, its photos still its)",
         [](auto& test, const std::string&) { std::filesystem::remove(test.storage.draftsFilePath); }, false},
        {"a copy kept aside from an earlier launch",
         [](auto& test, const std::string& named) {
             files::writeAtomically(test.storage.draftsFilePath.string() + ".damaged-20260101-101010",
                                    "[{\"id\": \"" + named);
         },
         true},
        {"a journal that does not read",
         [](auto& test, const std::string& named) {
             files::writeAtomically(test.storage.savedDraftsJournalPath(), "no journal at all, " + named + "\n");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(storage.draftsFilePath.parent_path());
        SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
            .ensureDirectories(SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
                                   .pendingWorkspacePaths(EbayEnvironment::production));
        storage.saveSavedDrafts({draft("Lamp")});
        const std::string named = storedName();
        const std::string orphan = storedName();
        photoFile(storage.draftImagesDirectoryPath, named, old);
        photoFile(storage.draftImagesDirectoryPath, orphan, old);
        c.prepare(*this, named);
        reopenStore();
        waitForPhotoTidying();
        EXPECT_TRUE(fs::exists(storage.draftImagesDirectoryPath / named));
        EXPECT_EQ(fs::exists(storage.draftImagesDirectoryPath / orphan), !c.tidies);

        // The next launch, with the copy still kept aside, tidies as well and keeps what the copy names.
        reopenStore();
        waitForPhotoTidying();
        EXPECT_TRUE(fs::exists(storage.draftImagesDirectoryPath / named));
    }
}

TEST_F(DraftFilesStartUpTest, AJournalEndingInTheStartOfAChangeIsCutBackWithoutAWord)
{
    // A kill or a power cut inside an autosave's append: the change it was writing was never reported saved.
    struct Case {
        const char* name;
        /// The torn tail, from the whole record that would have been written.
        std::function<std::string(const std::string& record)> tail;
    };
    const std::vector<Case> cases = {
        {"a header cut short", [](const std::string& record) { return record.substr(0, 27); }},
        {"a body cut short", [](const std::string& record) { return record.substr(0, record.size() / 2); }},
        {"no closing line break", [](const std::string& record) { return record.substr(0, record.size() - 1); }},
        // A power cut after the file grew and before its bytes reached the disk: zeros.
        {"a power cut's zero fill", [](const std::string&) { return std::string(4096, '\0'); }},
        {"a body cut short, then zero fill",
         [](const std::string& record) { return record.substr(0, record.size() / 2) + std::string(3000, '\0'); }},
    };
    const auto old = std::chrono::minutes(5);
    for (const bool wholeChangesBefore : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (wholeChangesBefore ? ", after whole changes" : ", alone"));
            for (const fs::path& copy : storage.keptAsideCopies()) fs::remove(copy);
            const std::string photo = storedName();
            SavedListingDraft lamp = draft("Lamp", {SavedDraftImage(Uuid::random(), "a.jpg", photo, 0)});
            storage.saveSavedDrafts({lamp});
            photoFile(storage.draftImagesDirectoryPath, photo, old);
            const std::string orphan = storedName();
            photoFile(storage.draftImagesDirectoryPath, orphan, old);
            std::string whole;
            if (wholeChangesBefore) {
                lamp.editorSnapshot.title = "Lamp, reported saved";
                whole = SavedDraftsJournal::encodedRecord(
                    {}, {DraftStorageCoordinator::encodedSavedDraftFileElement(lamp)});
            }
            SavedListingDraft unsaved = lamp;
            unsaved.editorSnapshot.title = "Lamp, never reported saved";
            const std::string cut = c.tail(SavedDraftsJournal::encodedRecord(
                {}, {DraftStorageCoordinator::encodedSavedDraftFileElement(unsaved)}));
            files::writeAtomically(storage.savedDraftsJournalPath(), whole + cut);
            told.clear();

            reopenStore();
            waitForPhotoTidying();

            EXPECT_EQ(savedTitles(), std::vector<std::string>{lamp.editorSnapshot.title});
            EXPECT_EQ(told, std::vector<std::string>{});
            EXPECT_EQ(storage.keptAsideCopies(), std::vector<fs::path>{});
            EXPECT_EQ(files::exists(storage.savedDraftsJournalPath()), wholeChangesBefore);
            if (wholeChangesBefore) {
                EXPECT_EQ(files::readTextFile(storage.savedDraftsJournalPath()), whole);
            }
            EXPECT_TRUE(fs::exists(storage.draftImagesDirectoryPath / photo));
            EXPECT_FALSE(fs::exists(storage.draftImagesDirectoryPath / orphan)) << "the tidying ran";

            // The next change is appended after the whole ones, and counts.
            ASSERT_TRUE(store().drafts()->savedDraftWithID(lamp.id));
            ListingEditorSnapshot edited = store().drafts()->savedDraftWithID(lamp.id)->editorSnapshot;
            edited.title = "Lamp, after the crash";
            store().drafts()->updateSavedDraft({.draftID = lamp.id, .snapshot = edited, .savedAt = now},
                                               [](const auto&) {});
            ASSERT_TRUE(testing_support::processEventsUntil(
                [&] { return !store().drafts()->files().hasPendingSavedDraftWrites(); }));
            EXPECT_EQ(titlesOf(storage.loadSavedDrafts()), std::vector<std::string>{"Lamp, after the crash"});
            // Into the file now, so the store leaves nothing to write over the next case's files.
            store().drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
        }
    }
}

} // namespace
} // namespace quendral
