#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "support/ScratchFolder.h"
#include "support/ThreadStarts.h"
#include "support/ThrownError.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using test::thrownBy;
using test_support::ScratchFolder;

const Date createdAt = *date::parseIso8601("2026-04-02T10:00:00Z");
const Date laterAt = *date::parseIso8601("2026-04-03T10:00:00Z");
const Date publishedAt = *date::parseIso8601("2026-04-05T08:15:00Z");

/// A workspace's "drafts" folder with its two photo folders.
struct DraftsFolder {
    ScratchFolder scratch;
    DraftStorageCoordinator storage{scratch / "drafts/saved-drafts.json", scratch / "drafts/published-drafts.json",
                                    scratch / "drafts/images", scratch / "drafts/published-images"};

    DraftsFolder()
    {
        fs::create_directories(storage.draftImagesDirectoryPath);
        fs::create_directories(storage.publishedDraftImagesFolder);
    }

    void writePhoto(const std::string& name, const std::string& content = "jpeg") const
    {
        std::ofstream(storage.draftImagesDirectoryPath / name) << content;
    }
    static std::vector<std::string> names(const fs::path& folder)
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }
    static std::string read(const fs::path& file) { return files::readTextFile(file); }
};

SavedListingDraft makeDraft(const std::string& title, Date created, std::vector<SavedDraftImage> images = {})
{
    ListingEditorSnapshot snapshot;
    snapshot.title = title;
    snapshot.listPrice = " 19.50 ";
    snapshot.categoryID = "112581";
    RowRunResult runResult = RowRunResult::make({.rowID = Uuid::random(),
                                                 .runTypeID = "general-item-identification",
                                                 .runTypeName = "General Item Identification",
                                                 .identifiedItem = title,
                                                 .rawResponse = "{}",
                                                 .runAt = created,
                                                 .imageCount = 1});
    return SavedListingDraft(Uuid::random(), runResult.rowID, "General Item Identification", created, std::nullopt,
                             title, "19.50", snapshot, std::move(images), std::nullopt, {}, runResult);
}

SavedDraftImage photo(const std::string& original, const std::string& stored, int rotation = 0)
{
    return SavedDraftImage(Uuid::random(), original, stored, rotation);
}

DraftStorageCoordinator::ArchiveRequest archiveOf(const std::vector<SavedListingDraft>& saved, const Uuid& draftID,
                                                  std::vector<SavedDraftImage> images)
{
    DraftStorageCoordinator::ArchiveRequest request{.savedDrafts = saved, .draftID = draftID};
    for (const auto& draft : saved) {
        if (draft.id == draftID) request.snapshot = draft.editorSnapshot;
    }
    request.images = std::move(images);
    request.environment = EbayEnvironment::sandbox;
    request.result = {.sku = "SKU-1",
                      .offerID = "",
                      .listingID = "110011",
                      .listingURL = Url::parse("https://www.ebay.com/itm/110011")};
    request.uploadLogPath = "/logs/ebay-draft-upload-sandbox.log";
    request.now = publishedAt;
    return request;
}

// ---------------------------------------------------------------------------
// Files

TEST(DraftStorageCoordinatorTest, MissingFilesReadAsEmptyAndSavingCreatesThem)
{
    DraftsFolder folder;
    EXPECT_TRUE(folder.storage.loadSavedDrafts().empty());
    EXPECT_TRUE(folder.storage.loadPublishedDrafts().empty());

    folder.storage.saveSavedDrafts({});
    EXPECT_EQ(DraftsFolder::read(folder.storage.draftsFilePath), "[]");
    EXPECT_TRUE(folder.storage.loadSavedDrafts().empty());
}

TEST(DraftStorageCoordinatorTest, SavedDraftsRoundTripNewestFirstAndEqualDatesKeepFileOrder)
{
    DraftsFolder folder;
    const auto older = makeDraft("Older", createdAt, {photo("a.HEIC", "A.jpg", -90)});
    const auto tieFirst = makeDraft("Tie first", laterAt);
    const auto tieSecond = makeDraft("Tie second", laterAt);
    folder.storage.saveSavedDrafts({older, tieFirst, tieSecond});

    const auto loaded = folder.storage.loadSavedDrafts();
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0], tieFirst);
    EXPECT_EQ(loaded[1], tieSecond);
    EXPECT_EQ(loaded[2], older);
    EXPECT_EQ(loaded[2].images[0].rotationDegrees, 270);
    EXPECT_EQ(loaded[2].lastSavedAt, createdAt);
}

TEST(DraftStorageCoordinatorTest, FileIsThePrettySortedArrayInTheOrderGiven)
{
    DraftsFolder folder;
    const std::vector<SavedListingDraft> drafts = {makeDraft("One", createdAt), makeDraft("Two", laterAt)};
    folder.storage.saveSavedDrafts(drafts);
    EXPECT_EQ(DraftsFolder::read(folder.storage.draftsFilePath), prettySorted(Json(drafts)));

    PublishedDraftRecord record;
    record.id = Uuid::random();
    record.lastPublishedAt = publishedAt;
    folder.storage.savePublishedDrafts({record});
    EXPECT_EQ(DraftsFolder::read(folder.storage.publishedDraftsFilePath),
              prettySorted(Json(std::vector<PublishedDraftRecord>{record})));
    EXPECT_EQ(folder.storage.loadPublishedDrafts().at(0).id, record.id);
}

TEST(DraftStorageCoordinatorTest, ManyDraftsReadAndWriteAsOneArrayAndABadRecordIsNamed)
{
    DraftsFolder folder;
    std::vector<SavedListingDraft> drafts;
    for (int i = 0; i < 300; ++i) drafts.push_back(makeDraft("Draft " + std::to_string(i), createdAt));
    folder.storage.saveSavedDrafts(drafts);
    EXPECT_EQ(DraftsFolder::read(folder.storage.draftsFilePath), prettySorted(Json(drafts)));
    EXPECT_EQ(folder.storage.loadSavedDrafts(), drafts);

    Json damaged = drafts;
    damaged[200].erase("editorSnapshot");
    damaged[250].erase("runResult");
    std::ofstream(folder.storage.draftsFilePath, std::ios::trunc) << prettySorted(damaged);
    const auto error = thrownBy<JsonReadError>([&] { folder.storage.loadSavedDrafts(); });
    EXPECT_TRUE(std::string(error.what()).starts_with("record 201: ")) << error.what();
}

TEST(DraftStorageCoordinatorTest, ALoadAndASavePinnedToTwoCoresStartAtMostTwoThreads)
{
    DraftsFolder folder;
    std::vector<SavedListingDraft> drafts;
    // Enough records for a thread on every core of the machine.
    for (int i = 0; i < 300; ++i) drafts.push_back(makeDraft("Draft " + std::to_string(i), createdAt));
    folder.storage.saveSavedDrafts(drafts);

    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ASSERT_EQ(::sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    // Two cores where a third is left out; on a smaller machine, one.
    const int pinnedTo = CPU_COUNT(&allowed) > 2 ? 2 : 1;
    cpu_set_t pinned;
    CPU_ZERO(&pinned);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < pinnedTo; ++cpu) {
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &pinned);
            ++taken;
        }
    }
    bool wasPinned = false;
    int startedByTheLoad = -1;
    int startedByTheSave = -1;
    std::vector<SavedListingDraft> loaded;
    std::thread narrowed([&] {
        if (::pthread_setaffinity_np(::pthread_self(), sizeof(pinned), &pinned) != 0) return;
        wasPinned = true;
        {
            const test_support::ThreadStartCount count;
            loaded = folder.storage.loadSavedDrafts();
            startedByTheLoad = count.started();
        }
        const test_support::ThreadStartCount count;
        folder.storage.saveSavedDrafts(loaded);
        startedByTheSave = count.started();
    });
    narrowed.join();
    ASSERT_TRUE(wasPinned);
    EXPECT_EQ(loaded, drafts);
    EXPECT_GE(startedByTheLoad, 0);
    EXPECT_LE(startedByTheLoad, pinnedTo) << "pinned to " << pinnedTo << " of " << CPU_COUNT(&allowed) << " cores";
    EXPECT_GE(startedByTheSave, 0);
    EXPECT_LE(startedByTheSave, pinnedTo) << "pinned to " << pinnedTo << " of " << CPU_COUNT(&allowed) << " cores";
}

TEST(DraftStorageCoordinatorTest, AnUnreadableFileFailsTheWholeLoad)
{
    const std::string good = prettySorted(Json(makeDraft("Good", createdAt)));
    Json missingKey = makeDraft("Bad", createdAt);
    missingKey.erase("runResult");
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"not JSON", "[{"},
        {"an object, not an array", good},
        {"one record without a required key", "[" + good + "," + prettySorted(missingKey) + "]"},
        {"a trailing comma", "[" + good + ",]"},
        {"text after the array", "[" + good + "] x"},
        {"nesting beyond any record", std::string(300, '[') + std::string(300, ']')},
    };
    for (const auto& c : cases) {
        DraftsFolder folder;
        fs::create_directories(folder.storage.draftsFilePath.parent_path());
        std::ofstream(folder.storage.draftsFilePath) << c.content;
        EXPECT_THROW(folder.storage.loadSavedDrafts(), std::exception) << c.name;
    }
}

TEST(DraftStorageCoordinatorTest, FailingHookLeavesTheFileUntouched)
{
    DraftsFolder folder;
    folder.storage.saveSavedDrafts({makeDraft("Kept", createdAt)});
    const std::string before = DraftsFolder::read(folder.storage.draftsFilePath);
    EXPECT_THROW(folder.storage.saveSavedDrafts({}, [] { throw std::runtime_error("hook"); }), std::runtime_error);
    EXPECT_EQ(DraftsFolder::read(folder.storage.draftsFilePath), before);
}

// A damaged drafts file used to be replaced by the next save of an empty list.
TEST(DraftStorageCoordinatorTest, AnUnreadableFileIsSetAsideBeforeTheNextSave)
{
    DraftsFolder folder;
    fs::create_directories(folder.storage.draftsFilePath.parent_path());
    std::ofstream(folder.storage.draftsFilePath) << "[{\"id\": \"half a file";
    std::string reason;
    try {
        folder.storage.loadSavedDrafts();
    } catch (const std::exception& error) {
        reason = error.what();
    }
    ASSERT_FALSE(reason.empty());

    const Date at = *date::parseIso8601("2026-04-02T10:00:00Z");
    const auto damaged = folder.storage.setAsideUnreadableSavedDrafts(at, reason);
    ASSERT_TRUE(damaged.has_value());
    EXPECT_TRUE(damaged->preservedAs.filename().string().starts_with("saved-drafts.json.damaged-2026"));
    EXPECT_EQ(DraftsFolder::read(damaged->preservedAs), "[{\"id\": \"half a file");
    EXPECT_EQ(damaged->message(), "Could not read saved-drafts.json (" + reason + "). It was kept as " +
                                      damaged->preservedAs.filename().string() + ".");

    folder.storage.saveSavedDrafts({});
    EXPECT_EQ(DraftsFolder::read(damaged->preservedAs), "[{\"id\": \"half a file");
    EXPECT_FALSE(folder.storage.setAsideUnreadablePublishedDrafts(at, "none").has_value());
}

// ---------------------------------------------------------------------------
// Photos

TEST(DraftStorageCoordinatorTest, ReferencedNamesIncludeEveryVersionAsStored)
{
    auto draft = makeDraft("Lamp", createdAt, {photo("a.jpg", "A.jpg")});
    draft.versionHistory.push_back({Uuid::random(), createdAt, {}, {photo("b.jpg", " B.jpg")}, std::nullopt});
    EXPECT_EQ(DraftStorageCoordinator::referencedImageFilenames(draft), (std::set<std::string>{"A.jpg", " B.jpg"}));
}

// The one rule of removing a photo file: only a name no saved draft, version
// or published record names may go, compared as a removal reads it (trimmed).
TEST(DraftStorageCoordinatorTest, APhotoNameMayGoOnlyWhileNoDraftVersionOrRecordNamesIt)
{
    auto lamp = makeDraft("Lamp", createdAt, {photo("a.jpg", "A.jpg")});
    lamp.versionHistory.push_back({Uuid::random(), createdAt, {}, {photo("b.jpg", " B.jpg")}, std::nullopt});
    PublishedDraftRecord record;
    record.images = {photo("c.jpg", "C.jpg")};
    const std::vector<SavedListingDraft> saved{makeDraft("Vase", createdAt), lamp};
    const std::vector<PublishedDraftRecord> published{record};
    EXPECT_EQ(DraftStorageCoordinator::unnamedStoredPhotoNames({" A.jpg", "B.jpg", "C.jpg", "D.jpg", "D.jpg ", " "},
                                                               saved, published),
              std::vector<std::string>{"D.jpg"});
    EXPECT_EQ(DraftStorageCoordinator::unnamedStoredPhotoNames({"A.jpg", "C.jpg"}, {}, {}),
              (std::vector<std::string>{"A.jpg", "C.jpg"}));
}

// A copy of a draft sharing its photo files (a hand merge) gets files of its
// own; one that cannot be copied stays shared and is told by the seller's name.
TEST(DraftStorageCoordinatorTest, SharedPhotosGetCopiesOfTheirOwnAndAFailedCopyStaysShared)
{
    DraftsFolder folder;
    folder.writePhoto("SHARED.jpg", "lamp");
    auto copy = makeDraft("Lamp again", createdAt, {photo("lamp.jpg", "SHARED.jpg"), photo("base.jpg", "GONE.jpg")});
    copy.versionHistory.push_back({Uuid::random(), createdAt, {}, {photo("lamp.jpg", "SHARED.jpg")}, std::nullopt});
    const auto copies = DraftStorageCoordinator::giveSharedPhotosCopiesOfTheirOwn(
        copy, {"SHARED.jpg", "GONE.jpg"}, folder.storage.draftImagesDirectoryPath);
    ASSERT_EQ(copies.copies.size(), 1u) << "a missing file is left as it is";
    const std::string own = copies.copies.at("SHARED.jpg");
    EXPECT_EQ(copy.images[0].storedFilename, own);
    EXPECT_EQ(copy.versionHistory[0].images[0].storedFilename, own);
    EXPECT_EQ(copy.images[1].storedFilename, "GONE.jpg");
    EXPECT_EQ(DraftsFolder::read(folder.storage.draftImagesDirectoryPath / own), "lamp");
    EXPECT_TRUE(copies.leftShared.empty());

    // A disk that takes no copy: the file stays shared, told by the seller's name and the system's reason.
    auto again = makeDraft("Lamp once more", createdAt, {photo("lamp.jpg", "SHARED.jpg")});
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit none = saved;
    none.rlim_cur = 0;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    const auto refused = DraftStorageCoordinator::giveSharedPhotosCopiesOfTheirOwn(
        again, {"SHARED.jpg"}, folder.storage.draftImagesDirectoryPath);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_TRUE(refused.copies.empty());
    EXPECT_EQ(refused.leftShared, std::set<std::string>{"SHARED.jpg"});
    EXPECT_EQ(refused.leftSharedOriginalFilenames, std::vector<std::string>{"lamp.jpg"});
    EXPECT_EQ(refused.failure, "File too large");
    EXPECT_EQ(again.images[0].storedFilename, "SHARED.jpg");
}

TEST(DraftStorageCoordinatorTest, CopiesGetNewNamesAndIdsAndKeepOriginalNamesAndRotation)
{
    DraftsFolder folder;
    folder.writePhoto("first.jpg", "one");
    folder.writePhoto("second", "two");
    const std::vector<SavedDraftImage> images = {photo("IMG_1.HEIC", "first.jpg", 90), photo("IMG_2", "second")};
    const auto copies = DraftStorageCoordinator::copySavedDraftImages(images, folder.storage.draftImagesDirectoryPath,
                                                                      folder.storage.publishedDraftImagesFolder);
    ASSERT_EQ(copies.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(copies[i].id, images[i].id);
        EXPECT_EQ(copies[i].originalFilename, images[i].originalFilename);
        EXPECT_EQ(copies[i].rotationDegrees, images[i].rotationDegrees);
    }
    EXPECT_TRUE(copies[0].storedFilename.ends_with(".jpg"));
    EXPECT_TRUE(copies[1].storedFilename.ends_with(".img"));
    EXPECT_TRUE(Uuid::parse(copies[1].storedFilename.substr(0, 36)).has_value());
    EXPECT_EQ(DraftsFolder::read(folder.storage.publishedDraftImagesFolder / copies[1].storedFilename), "two");
}

TEST(DraftStorageCoordinatorTest, AMissingPhotoStopsTheCopyAndEarlierCopiesStay)
{
    DraftsFolder folder;
    folder.writePhoto("first.jpg");
    const auto error = thrownBy<DraftStorageError>([&] {
        DraftStorageCoordinator::copySavedDraftImages(
            {photo("IMG_1.HEIC", "first.jpg"), photo("IMG_2.HEIC", "gone.jpg")},
            folder.storage.draftImagesDirectoryPath, folder.storage.publishedDraftImagesFolder);
    });
    EXPECT_EQ(error.code(), DraftStorageError::Code::missingSourceImage);
    EXPECT_STREQ(error.what(), "Missing source image IMG_2.HEIC.");
    EXPECT_EQ(DraftsFolder::names(folder.storage.publishedDraftImagesFolder).size(), 1u);
}

// Photo names from a drafts file used to reach paths unchecked.
TEST(DraftStorageCoordinatorTest, PhotoNamesThatAreNotPlainFileNamesAreNeverCopiedOrDeleted)
{
    DraftsFolder folder;
    std::ofstream(folder.scratch / "drafts/secret.txt") << "secret";
    const auto error = thrownBy<DraftStorageError>([&] {
        DraftStorageCoordinator::copySavedDraftImages({photo("IMG_1.HEIC", "../secret.txt")},
                                                      folder.storage.draftImagesDirectoryPath,
                                                      folder.storage.publishedDraftImagesFolder);
    });
    EXPECT_EQ(error.code(), DraftStorageError::Code::unsafeStoredImageName);
    EXPECT_STREQ(error.what(),
                 "The stored file name of image IMG_1.HEIC is not a plain file name, so it was not copied.");
    EXPECT_TRUE(DraftsFolder::names(folder.storage.publishedDraftImagesFolder).empty());

    folder.writePhoto("kept.jpg");
    folder.writePhoto("gone.jpg");
    DraftStorageCoordinator::deleteStoredImages({"../secret.txt", "..", "/etc/hostname", " gone.jpg ", "gone.jpg", ""},
                                                folder.storage.draftImagesDirectoryPath);
    EXPECT_TRUE(fs::exists(folder.scratch / "drafts/secret.txt"));
    EXPECT_EQ(DraftsFolder::names(folder.storage.draftImagesDirectoryPath), std::vector<std::string>{"kept.jpg"});
}

// A link in a photo folder, or a photo folder that is a link, used to let a
// copy read a file anywhere on the disk and a deletion remove one.
TEST(DraftStorageCoordinatorTest, PhotosReachedThroughSymbolicLinksAreNeverCopiedOrDeleted)
{
    enum class Link { photoOutside, photoInside, sourceFolder, destinationFolder };
    struct Case {
        Link link;
        std::optional<DraftStorageError::Code> copyRefusal;
        const char* message;
    };
    const Case cases[] = {
        {Link::photoOutside, DraftStorageError::Code::photoOutsideFolder,
         "The photo IMG_1.HEIC is not a regular file inside its photo folder, so it was not copied."},
        {Link::photoInside, std::nullopt, ""},
        {Link::sourceFolder, DraftStorageError::Code::linkedPhotoFolder,
         "The photo folder images is a symbolic link, so no photo is read from it or written into it."},
        {Link::destinationFolder, DraftStorageError::Code::linkedPhotoFolder,
         "The photo folder published-images is a symbolic link, so no photo is read from it or written into it."},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(static_cast<int>(each.link));
        DraftsFolder folder;
        const fs::path images = folder.storage.draftImagesDirectoryPath;
        const fs::path published = folder.storage.publishedDraftImagesFolder;
        const fs::path outside = folder.scratch / "elsewhere";
        fs::create_directories(outside);
        std::ofstream(outside / "A.jpg") << "private";
        switch (each.link) {
        case Link::photoOutside: fs::create_symlink(outside / "A.jpg", images / "A.jpg"); break;
        case Link::photoInside:
            folder.writePhoto("real.jpg", "front");
            fs::create_symlink(images / "real.jpg", images / "A.jpg");
            break;
        case Link::sourceFolder:
            fs::remove_all(images);
            fs::create_directory_symlink(outside, images);
            break;
        case Link::destinationFolder:
            fs::remove_all(published);
            fs::create_directory_symlink(outside, published);
            break;
        }

        const auto copy = [&] {
            return DraftStorageCoordinator::copySavedDraftImages({photo("IMG_1.HEIC", "A.jpg")}, images, published);
        };
        if (each.copyRefusal) {
            const auto error = thrownBy<DraftStorageError>(copy);
            EXPECT_EQ(error.code(), *each.copyRefusal);
            EXPECT_STREQ(error.what(), each.message);
        } else {
            const auto copies = copy();
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(DraftsFolder::read(published / copies[0].storedFilename), "front");
        }
        EXPECT_EQ(DraftsFolder::names(outside), std::vector<std::string>{"A.jpg"}) << "nothing written outside";

        DraftStorageCoordinator::deleteStoredImages({"A.jpg"}, images);
        EXPECT_EQ(DraftsFolder::read(outside / "A.jpg"), "private") << "nothing deleted outside";
        if (each.link == Link::photoInside || each.link == Link::photoOutside) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(images / "A.jpg"))) << "the link itself goes";
        }
        if (each.link == Link::photoInside) {
            EXPECT_EQ(DraftsFolder::read(images / "real.jpg"), "front");
        }
    }
}

// ---------------------------------------------------------------------------
// Archive

TEST(DraftStorageCoordinatorTest, ArchiveMovesTheDraftIntoThePublishedHistory)
{
    DraftsFolder folder;
    folder.writePhoto("A.jpg", "front");
    auto draft = makeDraft("Lamp", createdAt, {photo("IMG_1.HEIC", "A.jpg", 90)});
    draft.versionHistory.push_back({Uuid::random(), createdAt, {}, {photo("old.jpg", "OLD.jpg")}, std::nullopt});
    const auto other = makeDraft("Other", laterAt);
    PublishedDraftRecord earlier;
    earlier.id = Uuid::random();
    earlier.lastPublishedAt = publishedAt;
    const std::vector<SavedListingDraft> saved = {other, draft};

    auto request = archiveOf(saved, draft.id, draft.images);
    request.publishedDrafts = {earlier};
    const auto result = folder.storage.archivePublishedDraft(request);

    EXPECT_EQ(result.savedDrafts, std::vector<SavedListingDraft>{other});
    ASSERT_EQ(result.publishedDrafts.size(), 2u);
    const PublishedDraftRecord& record = result.publishedDrafts[0];
    EXPECT_EQ(record.sourceDraftID, draft.id);
    EXPECT_EQ(record.sourceRowID, draft.sourceRowID);
    EXPECT_EQ(record.originalDraftCreatedAt, createdAt);
    EXPECT_EQ(record.lastPublishedAt, publishedAt);
    EXPECT_EQ(record.suggestedPrice, "19.50");
    EXPECT_EQ(record.runResult, draft.runResult);
    ASSERT_EQ(record.publishEvents.size(), 1u);
    EXPECT_EQ(record.publishEvents[0].environment, EbayEnvironment::sandbox);
    EXPECT_EQ(record.publishEvents[0].listingID, "110011");
    EXPECT_EQ(record.publishEvents[0].uploadLogPath, "/logs/ebay-draft-upload-sandbox.log");
    ASSERT_EQ(record.images.size(), 1u);
    EXPECT_NE(record.images[0].storedFilename, "A.jpg");
    EXPECT_EQ(record.images[0].originalFilename, "IMG_1.HEIC");
    EXPECT_EQ(record.images[0].rotationDegrees, 90);
    EXPECT_EQ(DraftsFolder::read(folder.storage.publishedDraftImagesFolder / record.images[0].storedFilename), "front");
    EXPECT_EQ(result.publishedDrafts[1], earlier);
    EXPECT_EQ(std::set<std::string>(result.removedSavedDraftImageFilenames.begin(),
                                    result.removedSavedDraftImageFilenames.end()),
              (std::set<std::string>{"A.jpg", "OLD.jpg"}));

    EXPECT_EQ(folder.storage.loadSavedDrafts(), result.savedDrafts);
    EXPECT_EQ(folder.storage.loadPublishedDrafts(), result.publishedDrafts);
    EXPECT_TRUE(fs::exists(folder.storage.draftImagesDirectoryPath / "A.jpg"));
}

TEST(DraftStorageCoordinatorTest, ArchivingAnUnknownDraftTouchesNothing)
{
    DraftsFolder folder;
    const std::vector<SavedListingDraft> saved = {makeDraft("Lamp", createdAt)};
    const auto result = folder.storage.archivePublishedDraft(archiveOf(saved, Uuid::random(), {}));
    EXPECT_EQ(result.savedDrafts, saved);
    EXPECT_TRUE(result.publishedDrafts.empty());
    EXPECT_TRUE(result.removedSavedDraftImageFilenames.empty());
    EXPECT_FALSE(fs::exists(folder.storage.draftsFilePath));
    EXPECT_FALSE(fs::exists(folder.storage.publishedDraftsFilePath));
}

TEST(DraftStorageCoordinatorTest, ArchiveStopsBeforeWritingWhenAPhotoIsMissingOrAFolderHoldsAFilesPlace)
{
    DraftsFolder folder;
    folder.writePhoto("A.jpg");
    const auto draft = makeDraft("Lamp", createdAt);
    folder.storage.saveSavedDrafts({draft});
    const std::string savedBefore = DraftsFolder::read(folder.storage.draftsFilePath);

    const auto missing = thrownBy<DraftStorageError>([&] {
        folder.storage.archivePublishedDraft(
            archiveOf({draft}, draft.id, {photo("IMG_1.HEIC", "A.jpg"), photo("IMG_2.HEIC", "B.jpg")}));
    });
    EXPECT_EQ(missing.code(), DraftStorageError::Code::missingSourceImage);
    EXPECT_STREQ(missing.what(), "Missing source image IMG_2.HEIC.");
    EXPECT_EQ(DraftsFolder::read(folder.storage.draftsFilePath), savedBefore);
    EXPECT_FALSE(fs::exists(folder.storage.publishedDraftsFilePath));
    EXPECT_EQ(DraftsFolder::names(folder.storage.publishedDraftImagesFolder).size(), 1u);

    fs::remove(folder.storage.draftsFilePath);
    fs::create_directory(folder.storage.draftsFilePath);
    const auto directory = thrownBy<DraftStorageError>(
        [&] { folder.storage.archivePublishedDraft(archiveOf({draft}, draft.id, {})); });
    EXPECT_EQ(directory.code(), DraftStorageError::Code::storageFileIsDirectory);
    EXPECT_STREQ(directory.what(), "Expected draft storage file at saved-drafts.json, but found a directory.");
}

TEST(DraftStorageCoordinatorTest, AFailedSecondWriteRollsBothFilesBackAndRemovesTheCopiedPhotos)
{
    for (const bool publishedExisted : {true, false}) {
        DraftsFolder folder;
        folder.writePhoto("A.jpg");
        const auto draft = makeDraft("Lamp", createdAt, {photo("IMG_1.HEIC", "A.jpg")});
        folder.storage.saveSavedDrafts({draft});
        if (publishedExisted) folder.storage.savePublishedDrafts({});
        const std::string savedBefore = DraftsFolder::read(folder.storage.draftsFilePath);

        auto request = archiveOf({draft}, draft.id, draft.images);
        request.beforeSaveSavedDrafts = [] { throw std::runtime_error("disk full"); };
        const auto error = thrownBy<std::runtime_error>([&] { folder.storage.archivePublishedDraft(request); });
        EXPECT_STREQ(error.what(), "disk full");
        EXPECT_EQ(DraftsFolder::read(folder.storage.draftsFilePath), savedBefore);
        if (publishedExisted) {
            EXPECT_EQ(DraftsFolder::read(folder.storage.publishedDraftsFilePath), "[]");
        } else {
            EXPECT_FALSE(fs::exists(folder.storage.publishedDraftsFilePath));
        }
        EXPECT_TRUE(DraftsFolder::names(folder.storage.publishedDraftImagesFolder).empty());
        EXPECT_TRUE(fs::exists(folder.storage.draftImagesDirectoryPath / "A.jpg"));
    }
}

TEST(DraftStorageCoordinatorTest, ARollbackThatFailsTooNamesEveryError)
{
    DraftsFolder folder;
    const auto draft = makeDraft("Lamp", createdAt);
    folder.storage.saveSavedDrafts({draft});
    folder.storage.savePublishedDrafts({});

    auto request = archiveOf({draft}, draft.id, {});
    // Folders with content take the files' places, so neither file can be put back.
    request.beforeSaveSavedDrafts = [&] {
        for (const auto& file : {folder.storage.publishedDraftsFilePath, folder.storage.draftsFilePath}) {
            fs::remove(file);
            fs::create_directories(file / "blocker");
        }
        throw std::runtime_error("write failed");
    };
    const auto error = thrownBy<DraftArchiveRollbackError>([&] { folder.storage.archivePublishedDraft(request); });
    EXPECT_EQ(error.finalizationError(), "write failed");
    ASSERT_EQ(error.rollbackErrors().size(), 2u);
    EXPECT_EQ(std::string(error.what()),
              "Failed to finalize the local draft archive: write failed. Rollback also failed: " +
                  error.rollbackErrors()[0] + " | " + error.rollbackErrors()[1]);
    // Each record by the seller's name for it and the system's reason, never the path of its file.
    EXPECT_TRUE(error.rollbackErrors()[0].starts_with("published listings (")) << error.rollbackErrors()[0];
    EXPECT_TRUE(error.rollbackErrors()[1].starts_with("saved drafts (")) << error.rollbackErrors()[1];
    for (const std::string& rollback : error.rollbackErrors()) {
        EXPECT_EQ(rollback.find(folder.storage.draftsFilePath.parent_path().string()), std::string::npos) << rollback;
    }
}

// Restoring used to remove the file before writing its captured bytes, so a
// write that failed lost "saved-drafts.json" altogether.
TEST(DraftStorageCoordinatorTest, ARestoreThatCannotWriteLeavesTheFileInPlace)
{
    DraftsFolder folder;
    const auto draft = makeDraft("Lamp", createdAt);
    const auto kept = makeDraft("Kept", laterAt);
    folder.storage.saveSavedDrafts({draft, kept});
    folder.storage.savePublishedDrafts({});

    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    auto request = archiveOf({draft, kept}, draft.id, {});
    // From here on no file may grow beyond a few bytes: every write of the rollback fails.
    request.beforeSaveSavedDrafts = [&] {
        rlimit tiny = original;
        tiny.rlim_cur = 8;
        setrlimit(RLIMIT_FSIZE, &tiny);
        throw std::runtime_error("write failed");
    };
    EXPECT_THROW(folder.storage.archivePublishedDraft(request), DraftArchiveRollbackError);
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, previousHandler);

    // The saved file still holds both drafts; the short published file ("[]") was put back.
    EXPECT_EQ(folder.storage.loadSavedDrafts().size(), 2u);
    EXPECT_TRUE(folder.storage.loadPublishedDrafts().empty());
}

} // namespace
} // namespace quendral

namespace quendral {
namespace {

TEST(DraftStorageCoordinatorTest, ADraftCountsAsPublishedSinceSavedOnlyWhenARecordOfItHasAPublishAtOrAfterItsLastSave)
{
    const Date saved = *date::parseIso8601("2026-04-05T08:00:00Z");
    struct Case {
        const char* name;
        /// The draft's record's publishes, relative to its last save; none: no record of it.
        std::optional<std::vector<std::chrono::seconds>> publishes;
        bool neverSaved = false;
        bool published;
    };
    const std::vector<Case> cases = {
        {"no record of it", std::nullopt, false, false},
        {"published after its last save", std::vector<std::chrono::seconds>{std::chrono::seconds(30)}, false, true},
        {"published in the second of its last save", std::vector<std::chrono::seconds>{std::chrono::seconds(0)}, false,
         true},
        {"edited since its only publish", std::vector<std::chrono::seconds>{std::chrono::seconds(-60)}, false, false},
        {"an older and a newer publish",
         std::vector<std::chrono::seconds>{std::chrono::seconds(-60), std::chrono::seconds(60)}, false, true},
        {"a record without publishes", std::vector<std::chrono::seconds>{}, false, false},
        {"never saved, published after its creation", std::vector<std::chrono::seconds>{std::chrono::seconds(10)}, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavedListingDraft draft = makeDraft("Lamp", c.neverSaved ? saved : saved - std::chrono::hours(5));
        draft.lastSavedAt = c.neverSaved ? std::nullopt : std::optional<Date>(saved);
        const SavedListingDraft other = makeDraft("Clock", saved);
        std::vector<PublishedDraftRecord> records;
        PublishedDraftRecord unrelated;
        unrelated.sourceDraftID = Uuid::random();
        unrelated.publishEvents = {PublishedDraftPublishEvent{.publishedAt = saved + std::chrono::hours(1)}};
        records.push_back(unrelated);
        if (c.publishes) {
            PublishedDraftRecord record;
            record.sourceDraftID = draft.id;
            for (const auto at : *c.publishes)
                record.publishEvents.push_back(PublishedDraftPublishEvent{.publishedAt = saved + at});
            records.push_back(record);
        }
        const std::set<Uuid> expected = c.published ? std::set<Uuid>{draft.id} : std::set<Uuid>{};
        EXPECT_EQ(DraftStorageCoordinator::savedDraftsPublishedSinceSaved({draft, other}, records), expected);
    }
}

} // namespace
} // namespace quendral

namespace quendral {
namespace {

TEST(DraftStorageCoordinatorTest, AnOldPhotoFileFoundIsRemovedOnlyIfItStillIsOneWhenItsTurnComes)
{
    const DraftsFolder folder;
    const fs::path images = folder.storage.draftImagesDirectoryPath;
    const Date now = date::now();
    const auto photoFile = [&](const std::string& name, std::chrono::seconds age) {
        folder.writePhoto(name);
        fs::last_write_time(images / name, std::chrono::file_clock::from_sys(now - age));
        return images / name;
    };
    const auto name = [] { return Uuid::random().uuidString() + ".jpg"; };
    const fs::path stays = photoFile(name(), std::chrono::hours(1));
    const fs::path changedSince = photoFile(name(), std::chrono::hours(1));
    const fs::path linkedSince = photoFile(name(), std::chrono::hours(1));
    const fs::path goneSince = photoFile(name(), std::chrono::hours(1));
    const fs::path young = photoFile(name(), std::chrono::seconds(10));
    const Date before = now - std::chrono::minutes(1);

    std::vector<fs::path> found = DraftStorageCoordinator::oldStoredPhotoFiles({images}, before);
    std::sort(found.begin(), found.end());
    std::vector<fs::path> expected = {stays, changedSince, linkedSince, goneSince};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << "the young file is not one";
    EXPECT_TRUE(std::find(found.begin(), found.end(), young) == found.end());

    // Between the listing and the removal the seller's folder changes.
    fs::last_write_time(changedSince, std::chrono::file_clock::now());
    const fs::path outside = folder.scratch / "outside.jpg";
    std::ofstream(outside) << "seller's own";
    fs::last_write_time(outside, std::chrono::file_clock::from_sys(now - std::chrono::hours(2)));
    fs::remove(linkedSince);
    fs::create_symlink(outside, linkedSince);
    fs::remove(goneSince);

    EXPECT_EQ(DraftStorageCoordinator::removeOldStoredPhotoFiles(found, before), std::vector<fs::path>{stays});
    EXPECT_FALSE(fs::exists(stays));
    EXPECT_TRUE(fs::exists(changedSince));
    EXPECT_TRUE(fs::is_symlink(linkedSince));
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(young));
}

TEST(DraftStorageCoordinatorTest, AWholeWriteCopiesOnlyTheBytesItsPlacesWereTakenWith)
{
    DraftsFolder folder;
    const std::vector<SavedListingDraft> drafts{makeDraft("Seller lamp", createdAt), makeDraft("Seller vase", laterAt)};
    folder.storage.saveSavedDrafts(drafts);
    const DraftStorageCoordinator::EncodedSavedDrafts loaded = folder.storage.loadEncodedSavedDrafts();
    ASSERT_TRUE(loaded.file);
    std::vector<DraftStorageCoordinator::SavedDraftsFileElement> elements;
    for (const auto& place : loaded.places) {
        ASSERT_TRUE(place) << "a file this writer wrote is read back at its places";
        EXPECT_FALSE(place->asWritten) << "a load does not encode the drafts to find out";
        elements.push_back({.text = {}, .place = place});
    }

    // Asked to stop while it checks the bytes it read: nothing is written.
    const std::string asLoaded = DraftsFolder::read(folder.storage.draftsFilePath);
    EXPECT_THROW(folder.storage.saveSavedDraftsFile(elements, loaded.file, {}, [] { return true; }),
                 SavedDraftsWriteStoppedError);
    EXPECT_EQ(DraftsFolder::read(folder.storage.draftsFilePath), asLoaded);

    // Copied as they lie: the same drafts, and places (with their digests) in the new file.
    const DraftStorageCoordinator::SavedDraftsFileWritten written = folder.storage.saveSavedDraftsFile(elements,
                                                                                                       loaded.file);
    EXPECT_EQ(folder.storage.loadSavedDrafts(), loaded.drafts);
    const std::string before = DraftsFolder::read(folder.storage.draftsFilePath);
    ASSERT_EQ(written.places.size(), 2u);
    for (std::size_t index = 0; index < 2; ++index) {
        EXPECT_EQ(written.places[index].digest, loaded.places[index]->digest);
    }

    // The same size and time, another seller's bytes: nothing is copied, and the file stays as it is.
    std::string other = before;
    for (std::size_t at = other.find("Seller"); at != std::string::npos; at = other.find("Seller", at))
        other.replace(at, 6, "Robber");
    const fs::file_time_type modified = fs::last_write_time(folder.storage.draftsFilePath);
    {
        std::fstream stream(folder.storage.draftsFilePath, std::ios::in | std::ios::out | std::ios::binary);
        stream.write(other.data(), static_cast<std::streamsize>(other.size()));
    }
    fs::last_write_time(folder.storage.draftsFilePath, modified);
    for (std::size_t index = 0; index < 2; ++index) elements[index].place = written.places[index];
    EXPECT_THROW(folder.storage.saveSavedDraftsFile(elements, written.file), SavedDraftsFileChangedError);
    EXPECT_EQ(DraftsFolder::read(folder.storage.draftsFilePath), other);
    // The same for places a load found, checked before anything is copied.
    for (std::size_t index = 0; index < 2; ++index) {
        elements[index].place = written.places[index];
        elements[index].place->asWritten = false;
    }
    EXPECT_THROW(folder.storage.saveSavedDraftsFile(elements, written.file), SavedDraftsFileChangedError);
    EXPECT_EQ(DraftsFolder::read(folder.storage.draftsFilePath), other);
}

} // namespace
} // namespace quendral
