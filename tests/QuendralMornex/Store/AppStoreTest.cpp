#include "QuendralMornex/Store/AppStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/EbayAccountStore/EbayAccountStore.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/Platform/SecureStorage.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralWorkflowCore/DraftStorage/DraftStorageCoordinator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionOperationCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunSetup/RunSetupStorageCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "QuendralWorkflowCore/WorkspaceDialogs/WorkspaceDialogTexts.h"
#include "support/AllocatorProbe.h"
#include "support/AppStoreFixture.h"
#include "support/SmallDisk.h"
#include "support/StoreJobsWaiting.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;

std::string fileText(const fs::path& path) { return files::readTextFile(path); }

void writeText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// Every regular file below the folder, relative to it, with its bytes.
std::map<std::string, std::string> tree(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string relative = fs::relative(entry.path(), folder).string();
        entries[relative] = entry.is_regular_file() ? fileText(entry.path()) : "<folder>";
    }
    return entries;
}

SavedListingDraft draft(std::int64_t createdAtSeconds, const std::string& title)
{
    SavedListingDraft value;
    value.id = Uuid::random();
    value.sourceRowID = Uuid::random();
    value.sourceRunTypeName = "Draft Builder";
    value.createdAt = date::fromUnixSeconds(createdAtSeconds);
    value.lastSavedAt = value.createdAt;
    value.identifiedItem = title;
    value.editorSnapshot.title = title;
    return value;
}

struct AppStoreTest : ::testing::Test, test_support::AppStoreFixture {
    /// The pending production workspace, where a seller's data lives before an account is connected.
    SellerWorkspaceStorageCoordinator::WorkspacePaths pendingProduction() const
    {
        return SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
            .pendingWorkspacePaths(EbayEnvironment::production);
    }
    DraftStorageCoordinator pendingDrafts() const
    {
        const auto paths = pendingProduction();
        return {.draftsFilePath = paths.draftsFilePath,
                .publishedDraftsFilePath = paths.publishedDraftsFilePath,
                .draftImagesDirectoryPath = paths.draftImagesDirectoryPath,
                .publishedDraftImagesFolder = paths.publishedDraftImagesFolder};
    }
    fs::path usageReportsFile() const { return appFolder / "metadata" / "run-usage-reports.json"; }
    /// `count` usage reports, newest first, one a day before the clock's now.
    std::vector<RunUsageReport> reportsOfTheLastDays(std::size_t count) const
    {
        std::vector<RunUsageReport> reports(count);
        for (std::size_t index = 0; index < count; ++index) {
            reports[index].id = Uuid::random();
            reports[index].startedAt = now - std::chrono::hours(24 * static_cast<int>(index + 1));
            reports[index].endedAt = reports[index].startedAt;
        }
        return reports;
    }
};

TEST_F(AppStoreTest, StandsOnTheFolderSecretsClockAndAddressesItIsGiven)
{
    AppStore& appStore = store();
    EXPECT_EQ(appStore.appFolder(), dataFolder.path());
    EXPECT_FALSE(appStore.lastErrorMessage());

    // Secrets go to the given store, in its one record, never to the desktop's keyring.
    EXPECT_EQ(appStore.secureStore(), secureStore);
    EXPECT_NE(appStore.secureStore(), DefaultQuendralMornexSecureStoreHolder::shared());
    appStore.secureStore()->setString("value", "key");
    EXPECT_TRUE(keyring->data(std::string(QuendralMornexSecureStoreConfiguration::unifiedRecordKey)));
    // Another test's store does not see them.
    test_support::AppStoreFixture other;
    EXPECT_FALSE(other.store().secureStore()->data("key"));

    // The store reads the time from the given clock.
    EXPECT_EQ(appStore.now(), now);
    now += std::chrono::hours(1);
    EXPECT_EQ(appStore.now(), now);

    // Every service is at the given address.
    const std::string origin = services.baseUrl();
    EXPECT_EQ(appStore.addresses().ebay.apiBaseURL(EbayEnvironment::production).string(), origin);
    EXPECT_EQ(appStore.addresses().ebay.authBaseURL(EbayEnvironment::sandbox).string(), origin);
    EXPECT_EQ(appStore.addresses().ebayGraphQLBaseURL(EbayEnvironment::production).string(), origin);
    EXPECT_EQ(appStore.addresses().llmProviderAPIBaseURL(LLMProvider::anthropic).string(), origin);
}

TEST_F(AppStoreTest, PublishesItsLastError)
{
    AppStore& appStore = store();
    int changes = 0;
    QObject::connect(&appStore, &AppStore::lastErrorMessageChanged, [&] { ++changes; });
    appStore.setLastErrorMessage(MessageSource::sellerFiles, "Failed to initialize app storage: disk full");
    appStore.setLastErrorMessage(MessageSource::sellerFiles, "Failed to initialize app storage: disk full");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(appStore.lastErrorMessageText(), QStringLiteral("Failed to initialize app storage: disk full"));
    appStore.setLastErrorMessage(MessageSource::sellerFiles, std::nullopt);
    EXPECT_TRUE(appStore.lastErrorMessageText().isNull());
    EXPECT_EQ(changes, 2);
}

// A failure of work waits in the Activity Center besides its alert, one
// entry an outcome, brought up to date while its slot tells more of it
// unread; a refusal of a click and an operation that ends its own entry add
// none. A workspace reset keeps every failure the seller has not dismissed;
// the factory reset takes everything.
TEST_F(AppStoreTest, AFailureOfWorkWaitsInTheActivityCenterUntilDismissed)
{
    AppStore& appStore = store();
    const auto told = [&] {
        std::vector<std::string> details;
        for (const AppOperationLock& lock : appStore.operationLocks())
            if (lock.kind == AppOperationKind::toldFailure) details.push_back(lock.title + ": " + lock.detail);
        std::sort(details.begin(), details.end());
        return details;
    };
    const MessageSlot save(MessageSource::draftSave, Uuid::random());
    appStore.setLastErrorMessage(save, "Failed to save drafts:\nGroup 2: Missing source image b.jpg.");
    appStore.setLastErrorMessage(save, "Failed to save drafts:\nGroup 2: Missing source image b.jpg.");
    appStore.setLastErrorMessage(MessageSource::sellerFiles, "Could not read run-templates.json.");
    appStore.setLastErrorMessage(MessageSource::sellerFiles,
                                 "Could not read run-templates.json.\nCould not read last-run-setup.json.");
    appStore.setLastErrorMessage(MessageSource::photoRows, "A group can include up to 24 photos.");
    appStore.setLastErrorMessage(MessageSource::workspaceReset, "Wait for \"Publishing\" to finish.",
                                 {.refusal = true});
    appStore.setLastErrorMessage(MessageSource::listingsSync, "Authorize eBay OAuth for Live in Profile.");
    EXPECT_EQ(told(), (std::vector<std::string>{
                          "Draft Save: Failed to save drafts:\nGroup 2: Missing source image b.jpg.",
                          "Reading the Seller's Files: Could not read run-templates.json.\nCould not read "
                          "last-run-setup.json."}));
    EXPECT_EQ(appStore.lastErrorMessages().size(), 5u) << "every one its own alert";

    // Read in the alert, they stay in the Activity Center; a reset keeps them too.
    appStore.clearLastErrorMessages();
    appStore.resetWorkspace(std::nullopt);
    EXPECT_EQ(told().size(), 2u);
    // Told again as its entry stands, the same failure keeps its one entry;
    // once dismissed, it is a new outcome.
    appStore.setLastErrorMessage(save, "Failed to save drafts:\nGroup 2: Missing source image b.jpg.");
    EXPECT_EQ(told().size(), 2u);
    for (const AppOperationLock& lock : std::vector<AppOperationLock>(appStore.operationLocks())) {
        if (lock.title == "Draft Save") {
            std::vector<AppOperationLock> locks = appStore.operationLocks();
            AppOperationLockCoordinator::dismissOperation(locks, lock.id);
            appStore.setOperationLocks(std::move(locks));
        }
    }
    appStore.clearLastErrorMessages();
    appStore.setLastErrorMessage(save, "Failed to save drafts:\nGroup 2: Missing source image b.jpg.");
    EXPECT_EQ(told().size(), 2u);
    EXPECT_EQ(told()[0], "Draft Save: Failed to save drafts:\nGroup 2: Missing source image b.jpg.");

    appStore.eraseAllLocalAppDataForFactoryReset();
    EXPECT_TRUE(told().empty());
    EXPECT_TRUE(appStore.lastErrorMessages().empty());
}

TEST_F(AppStoreTest, AFirstLaunchPreparesTheFoldersAndStartsEmpty)
{
    AppStore& appStore = store();
    EXPECT_FALSE(appStore.lastErrorMessage());
    for (const char* folder :
         {"images", "contexts", "logs", "results", "drafts/images", "drafts/published-images",
          "metadata/ebay-seller-listing-images/production", "metadata/ebay-seller-listing-images/sandbox",
          "metadata/ebay-active-listing-edit-images/production", "metadata/ebay-active-listing-edit-images/sandbox",
          "seller-workspaces"}) {
        EXPECT_TRUE(fs::is_directory(appFolder / folder)) << folder;
    }
    // The workspace migration saves the profile (without secrets) at every launch; nothing else is written.
    EXPECT_TRUE(fs::exists(appFolder / "profile.json"));
    EXPECT_FALSE(fs::exists(usageReportsFile()));

    // The store works in the pending production workspace until an account is connected.
    EXPECT_EQ(appStore.backings().draftsFilePath, pendingProduction().draftsFilePath);
    EXPECT_EQ(appStore.backings().imageFolder, pendingProduction().transientImageFolder);
    EXPECT_EQ(appStore.backings().ebayAccountDataSandboxPath,
              SellerWorkspaceStorageCoordinator(appFolder / "seller-workspaces")
                  .pendingWorkspacePaths(EbayEnvironment::sandbox)
                  .accountDataFilePath);
    EXPECT_EQ(appStore.locations().runUsageReportsFilePath, usageReportsFile());

    const UserProfile& profile = appStore.profile();
    EXPECT_EQ(profile.name, "");
    EXPECT_EQ(profile.selectedLLMProvider, LLMProvider::openAI);
    EXPECT_FALSE(profile.activeProductionSellerWorkspaceID);
    EXPECT_EQ(profile.additionalKeys.size(), ProfileSecretsStore::defaultProgrammedAdditionalKeyNames().size());
    EXPECT_EQ(appStore.runs()->activeRunConfiguration().presetID, RunPresetID::generalItemIdentification);
    EXPECT_TRUE(appStore.drafts()->savedDrafts().empty());
    EXPECT_TRUE(appStore.photoLibrary()->rows().empty());
    EXPECT_FALSE(appStore.photoLibrary()->fixedCountRowBuildPhase());
    EXPECT_FALSE(appStore.runs()->isRunningRows());
    EXPECT_EQ(appStore.runs()->aiPricingCatalog(), AIPricingCatalog::localDefault());
    EXPECT_EQ(appStore.photoLibrary()->currentWorkflowWorkspaceOwnerKey(), "pending::production");
}

TEST_F(AppStoreTest, OnceStartUpHasReadTheFilesAFreedLargeBlockGoesBackToTheSystem)
{
    (void)store();
    // Else the window's first frames would raise a high-water mark kept for good.
    EXPECT_LT(test_support::heapKeptOfAFreedBlockAfterALargerOne(), 1u << 20);
}

TEST_F(AppStoreTest, LoadsTheWorkspacesRecordsInOrderAndFindsThemById)
{
    const SavedListingDraft older = draft(1'700'000'000, "Older lamp");
    const SavedListingDraft newer = draft(1'700'100'000, "Newer lamp");
    pendingDrafts().saveSavedDrafts({older, newer});
    RunSetupTemplate setup;
    setup.id = Uuid::random();
    setup.name = "Cards";
    setup.configuration = RunSessionConfiguration::fastItemIdentification();
    fs::create_directories(pendingProduction().rootFolder);
    RunSetupStorageCoordinator::saveTemplates({setup}, pendingProduction().runSetupTemplatesFilePath, now);

    AppStore& appStore = store();
    ASSERT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();
    const DraftStore& drafts = *appStore.drafts();
    ASSERT_EQ(drafts.savedDrafts().size(), 2u);
    EXPECT_EQ(drafts.savedDrafts()[0].identifiedItem, "Newer lamp");
    ASSERT_TRUE(drafts.savedDraftWithID(older.id));
    EXPECT_EQ(drafts.savedDraftWithID(older.id)->identifiedItem, "Older lamp");
    EXPECT_FALSE(drafts.savedDraftWithID(Uuid::random()));
    ASSERT_EQ(appStore.runs()->runSetupTemplates().size(), 1u);
    EXPECT_EQ(appStore.runs()->runSetupTemplateWithID(setup.id)->name, "Cards");

    // Removing a draft drops it from the lookup at once; a reordered list answers with new positions.
    appStore.drafts()->setSavedDrafts({older});
    EXPECT_FALSE(appStore.drafts()->savedDraftWithID(newer.id));
    EXPECT_EQ(appStore.drafts()->savedDraftIndexByID().at(older.id), 0u);
}

// Each loaded draft keeps where the text a write would give it lies in the
// file (loaded in list order, not file order), and not the text itself, so
// the drafts are not held in memory twice; the first save after launch
// encodes only the draft it changed and copies the others from the file, and
// the file comes out as the whole list encoded afresh, again and again.
TEST_F(AppStoreTest, LoadedDraftsKeepWhereTheirTextLiesInTheFile)
{
    const SavedListingDraft older = draft(1'700'000'000, "Older lamp");
    const SavedListingDraft newer = draft(1'700'100'000, "Newer lamp");
    const SavedListingDraft oldest = draft(1'600'000'000, "Oldest lamp");
    pendingDrafts().saveSavedDrafts({older, newer, oldest});

    AppStore& appStore = store();
    ASSERT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();
    const DraftStore& drafts = *appStore.drafts();
    ASSERT_EQ(drafts.savedDrafts().size(), 3u);
    const fs::path file = pendingProduction().draftsFilePath;
    const auto expectPlacedAsEncoded = [&] {
        const std::string onDisk = fileText(file);
        for (const SavedListingDraft& listed : drafts.savedDrafts()) {
            const auto place = drafts.savedDraftFilePlace(listed.id);
            ASSERT_TRUE(place) << listed.identifiedItem;
            EXPECT_FALSE(drafts.encodedSavedDraft(listed.id)) << "its text is not kept beside the file";
            EXPECT_EQ(onDisk.substr(place->offset, place->length),
                      DraftStorageCoordinator::encodedSavedDraftFileElement(listed));
        }
    };
    expectPlacedAsEncoded();

    const auto encodedAfresh = [&] {
        DraftStorageCoordinator afresh = pendingDrafts();
        afresh.draftsFilePath = dataFolder / "encoded-afresh.json";
        afresh.saveSavedDrafts(drafts.savedDrafts());
        return fileText(afresh.draftsFilePath);
    };
    // Each edit goes to the journal, and the whole write to the file once: a
    // write that found its places gone would go to the journal again first.
    std::vector<fs::path> written;
    appStore.drafts()->files().setDraftFileBeforeWrite([&written](const fs::path& to) { written.push_back(to); });
    for (const char* title : {"Older brass lamp", "Older brass lamp, rewired"}) {
        SCOPED_TRACE(title);
        written.clear();
        ListingEditorSnapshot edited = drafts.savedDraftWithID(older.id)->editorSnapshot;
        edited.title = title;
        ASSERT_EQ(
            appStore.drafts()->updateSavedDraft({.draftID = older.id, .snapshot = edited, .savedAt = now}, nullptr),
            SavedDraftUpdateResult::saved());
        appStore.drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
        EXPECT_EQ(fileText(file), encodedAfresh());
        EXPECT_NE(fileText(file).find(title), std::string::npos);
        EXPECT_EQ(written, (std::vector<fs::path>{pendingDrafts().savedDraftsJournalPath(), file}));
        // Every draft, the one just encoded too, now lies in the new file.
        expectPlacedAsEncoded();
    }
}

// The file replaced behind the store's back (by hand, another program) no
// longer holds the drafts where the store found them: a whole write encodes
// every draft afresh from the list, and nothing is lost or said to fail.
TEST_F(AppStoreTest, AWholeWriteOverAFileReplacedMeanwhileEncodesEveryDraftAfresh)
{
    const SavedListingDraft lamp = draft(1'700'000'000, "Lamp");
    const SavedListingDraft clock = draft(1'700'100'000, "Clock");
    pendingDrafts().saveSavedDrafts({lamp, clock});
    AppStore& appStore = store();
    const DraftStore& drafts = *appStore.drafts();
    ASSERT_TRUE(drafts.savedDraftFilePlace(lamp.id));

    const fs::path file = pendingProduction().draftsFilePath;
    SavedListingDraft other = draft(1'500'000'000, "Something else entirely, at other places");
    DraftStorageCoordinator replacing = pendingDrafts();
    replacing.saveSavedDrafts({other, other, other});

    std::vector<fs::path> written;
    appStore.drafts()->files().setDraftFileBeforeWrite([&written](const fs::path& to) { written.push_back(to); });
    ListingEditorSnapshot edited = lamp.editorSnapshot;
    edited.title = "Brass lamp";
    ASSERT_EQ(appStore.drafts()->updateSavedDraft({.draftID = lamp.id, .snapshot = edited, .savedAt = now}, nullptr),
              SavedDraftUpdateResult::saved());
    appStore.drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    EXPECT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();
    // The edit, then every draft encoded afresh into the journal, then the whole file.
    const fs::path journal = pendingDrafts().savedDraftsJournalPath();
    EXPECT_EQ(written, (std::vector<fs::path>{journal, journal, file}));

    DraftStorageCoordinator afresh = pendingDrafts();
    afresh.draftsFilePath = dataFolder / "encoded-afresh.json";
    afresh.saveSavedDrafts(drafts.savedDrafts());
    EXPECT_EQ(fileText(file), fileText(afresh.draftsFilePath));
    EXPECT_EQ(drafts.savedDraftWithID(lamp.id)->editorSnapshot.title, "Brass lamp");
    reopenStore();
    ASSERT_EQ(store().drafts()->savedDrafts().size(), 2u);
    EXPECT_EQ(store().drafts()->savedDraftWithID(lamp.id)->editorSnapshot.title, "Brass lamp");
}

// A file laid out otherwise (an older writer's, edited by hand) is read
// without encoding any draft again: each keeps where it lies, as one the
// writer laid out does. The first whole write lays the file out as the
// writer does, the drafts it copies as they lie and the others encoded anew.
TEST_F(AppStoreTest, DraftsOfAFileLaidOutOtherwiseAreLaidOutAsTheWriterDoesByTheFirstWholeWrite)
{
    const SavedListingDraft lamp = draft(1'700'000'000, "Lamp");
    const SavedListingDraft clock = draft(1'700'100'000, "Clock");
    const SavedListingDraft vase = draft(1'700'200'000, "Vase");
    const fs::path file = pendingProduction().draftsFilePath;
    fs::create_directories(file.parent_path());
    files::writeAtomically(file, "[\n" + DraftStorageCoordinator::encodedSavedDraftFileElement(lamp) + ",\n" +
                                     Json(clock).dump() + " ,\r\n\t" + Json(vase).dump(1, '\t') + "]");
    AppStore& appStore = store();
    ASSERT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();
    const DraftStore& drafts = *appStore.drafts();
    ASSERT_EQ(drafts.savedDrafts().size(), 3u);
    const std::string before = fileText(file);
    for (const SavedListingDraft* listed : {&lamp, &clock, &vase}) {
        SCOPED_TRACE(listed->identifiedItem);
        const auto place = drafts.savedDraftFilePlace(listed->id);
        ASSERT_TRUE(place);
        EXPECT_FALSE(drafts.encodedSavedDraft(listed->id));
        EXPECT_EQ(parseJson(before.substr(place->offset, place->length)).get<SavedListingDraft>(), *listed);
    }

    // The lamp is copied as it lies, the clock encoded as edited, the vase encoded anew.
    ListingEditorSnapshot edited = clock.editorSnapshot;
    edited.title = "Brass clock";
    ASSERT_EQ(appStore.drafts()->updateSavedDraft({.draftID = clock.id, .snapshot = edited, .savedAt = now}, nullptr),
              SavedDraftUpdateResult::saved());
    appStore.drafts()->files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    EXPECT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();
    EXPECT_NE(fileText(file).find("Brass clock"), std::string::npos);
    DraftStorageCoordinator afresh = pendingDrafts();
    afresh.draftsFilePath = dataFolder / "encoded-afresh.json";
    afresh.saveSavedDrafts(drafts.savedDrafts());
    EXPECT_EQ(fileText(file), fileText(afresh.draftsFilePath));
    const std::string after = fileText(file);
    for (const SavedListingDraft& listed : drafts.savedDrafts()) {
        const auto place = drafts.savedDraftFilePlace(listed.id);
        ASSERT_TRUE(place);
        EXPECT_TRUE(place->asWritten);
        EXPECT_EQ(after.substr(place->offset, place->length),
                  DraftStorageCoordinator::encodedSavedDraftFileElement(listed));
    }
}

// A file holding a draft and a copy of it under the same id (another
// writer's, a hand merge): the launch shows both, the later given an id of
// its own (and its own copy of the photo both name) and told, and both stay
// whole through the first whole write, an edit, a relaunch and the deletion
// of the other: never one written over the other.
TEST_F(AppStoreTest, TwoDraftsSharingAnIdAreBothKeptThroughTheFirstWholeWriteAndARelaunch)
{
    const SavedListingDraft single = draft(1'700'000'000, "Single lamp");
    SavedListingDraft twin = draft(1'700'050'000, "Twin lamp");
    twin.images.emplace_back(Uuid::random(), "lamp.jpg", "SHARED-PHOTO.jpg", 0);
    SavedListingDraft twinAgain = twin;
    twinAgain.identifiedItem = twinAgain.editorSnapshot.title = "Twin lamp again";
    pendingDrafts().saveSavedDrafts({single, twin, twinAgain});
    const fs::path photos = pendingProduction().draftImagesDirectoryPath;
    writeText(photos / "SHARED-PHOTO.jpg", "bytes of the lamp");
    const auto titles = [](const std::vector<SavedListingDraft>& drafts) {
        std::vector<std::string> listed;
        for (const SavedListingDraft& listedDraft : drafts) listed.push_back(listedDraft.editorSnapshot.title);
        return listed;
    };
    const auto ids = [](const std::vector<SavedListingDraft>& drafts) {
        std::set<Uuid> named;
        for (const SavedListingDraft& listedDraft : drafts) named.insert(listedDraft.id);
        return named;
    };

    AppStore& appStore = store();
    DraftStore& drafts = *appStore.drafts();
    ASSERT_EQ(titles(drafts.savedDrafts()), (std::vector<std::string>{"Twin lamp", "Twin lamp again", "Single lamp"}));
    // News, not a failure: told about the seller workspace, and not as something that went wrong.
    EXPECT_EQ(appStore.lastErrorMessage(), std::nullopt);
    const std::string told =
        "Two saved drafts in saved-drafts.json had the same id: both are kept, and the later, \"Twin lamp again\", "
        "now has an id of its own.";
    EXPECT_EQ(appStore.sellerWorkspaceNotice().value_or(""), told);
    const auto alert = WorkspaceDialogTexts::errorAlert(
        appStore.lastErrorMessages().empty() ? nullptr : &appStore.lastErrorMessages().front(), std::nullopt,
        appStore.sellerWorkspaceNotice());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title, "About Your Seller Workspace");
    EXPECT_EQ(alert->message, told);
    EXPECT_EQ(drafts.savedDrafts()[0].id, twin.id);
    const Uuid laterID = drafts.savedDrafts()[1].id;
    EXPECT_EQ(ids(drafts.savedDrafts()).size(), 3u);

    ListingEditorSnapshot edited = twin.editorSnapshot;
    edited.title = "Twin lamp, polished";
    ASSERT_EQ(drafts.updateSavedDraft({.draftID = twin.id, .snapshot = edited, .savedAt = now}, nullptr),
              SavedDraftUpdateResult::saved());
    drafts.files().flushSavedDraftWrites(DraftFiles::SavedDraftsFlush::wholeFile);
    const std::vector<SavedListingDraft> onDisk = pendingDrafts().loadSavedDrafts();
    EXPECT_EQ(titles(onDisk), (std::vector<std::string>{"Twin lamp, polished", "Twin lamp again", "Single lamp"}));
    EXPECT_EQ(ids(onDisk), ids(drafts.savedDrafts()));

    AppStore& relaunched = reopenStore();
    EXPECT_EQ(relaunched.lastErrorMessage(), std::nullopt);
    EXPECT_EQ(relaunched.sellerWorkspaceNotice(), std::nullopt);
    const std::vector<SavedListingDraft>& shown = relaunched.drafts()->savedDrafts();
    EXPECT_EQ(titles(shown), (std::vector<std::string>{"Twin lamp, polished", "Twin lamp again", "Single lamp"}));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].id, laterID) << "the id given holds";
    EXPECT_EQ(shown[1].identifiedItem, "Twin lamp again");
    EXPECT_EQ(shown[1].runResult, twinAgain.runResult);
    ASSERT_EQ(shown[1].images.size(), 1u);
    const std::string laterPhoto = shown[1].images[0].storedFilename;
    EXPECT_NE(laterPhoto, "SHARED-PHOTO.jpg");
    EXPECT_EQ(shown[0].images[0].storedFilename, "SHARED-PHOTO.jpg");

    relaunched.drafts()->deleteSavedDrafts({twin.id});
    relaunched.drafts()->files().flushSavedDraftWrites();
    EXPECT_FALSE(fs::exists(photos / "SHARED-PHOTO.jpg"));
    EXPECT_EQ(fileText(photos / laterPhoto), "bytes of the lamp") << "the later keeps its photo";
}

// A damaged file is that file's own trouble: kept beside itself, told by
// name, and start-up goes on to read every other file.
TEST_F(AppStoreTest, ABrokenProfileIsSetAsideAndStartUpReadsEveryOtherFile)
{
    writeText(appFolder / "profile.json", "{ not json");
    pendingDrafts().saveSavedDrafts({draft(1'700'000'000, "Lamp")});

    AppStore& appStore = store();
    ASSERT_TRUE(appStore.lastErrorMessage());
    const fs::path keptAs = appFolder / ("profile.json.damaged-" + date::format(now, "yyyyMMdd-HHmmss"));
    EXPECT_TRUE(appStore.lastErrorMessage()->starts_with("Could not read profile.json ("))
        << *appStore.lastErrorMessage();
    EXPECT_TRUE(appStore.lastErrorMessage()->ends_with("). It was kept as " + keptAs.filename().string() + "."))
        << *appStore.lastErrorMessage();
    EXPECT_EQ(fileText(keptAs), "{ not json");
    // The default profile, the pending workspace bound and its drafts read.
    EXPECT_EQ(appStore.profile().name, "");
    EXPECT_EQ(appStore.backings().draftsFilePath, pendingProduction().draftsFilePath);
    ASSERT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    // The launch's save of the profile writes a fresh one in the empty place.
    EXPECT_EQ(parseJson(fileText(appFolder / "profile.json")).at("name"), "");
}

// A profile that could not even be moved aside at launch stays unread in
// place: the next save moves it aside first and says where, never writing over it.
TEST_F(AppStoreTest, AProfileStuckInPlaceIsSetAsideBeforeTheNextSaveWritesInItsPlace)
{
    writeText(appFolder / "profile.json", "{ not json");
    // Every name it could be kept under is taken.
    const std::string stamped = "profile.json.damaged-" + date::format(now, "yyyyMMdd-HHmmss");
    std::vector<fs::path> taken;
    for (int attempt = 1; attempt <= 1000; ++attempt) {
        taken.push_back(appFolder / (attempt == 1 ? stamped : stamped + "-" + std::to_string(attempt)));
        writeText(taken.back(), "taken");
    }
    AppStore& appStore = store();
    ASSERT_TRUE(appStore.lastErrorMessage());
    EXPECT_TRUE(appStore.lastErrorMessage()->starts_with("Could not read profile.json ("))
        << *appStore.lastErrorMessage();
    EXPECT_TRUE(appStore.lastErrorMessage()->ends_with("). It could not be moved aside and was left in place."))
        << *appStore.lastErrorMessage();
    EXPECT_EQ(fileText(appFolder / "profile.json"), "{ not json");
    for (const fs::path& name : taken) fs::remove(name);

    UserProfile edited = appStore.profile();
    edited.name = "Ann";
    appStore.setProfile(edited);
    appStore.saveProfileToDisk();

    EXPECT_EQ(parseJson(fileText(appFolder / "profile.json")).at("name"), "Ann");
    EXPECT_EQ(fileText(appFolder / stamped), "{ not json");
    ASSERT_TRUE(appStore.lastErrorMessage());
    EXPECT_TRUE(appStore.lastErrorMessage()->starts_with("Could not read profile.json ("))
        << *appStore.lastErrorMessage();
    EXPECT_TRUE(appStore.lastErrorMessage()->ends_with("). It was kept as " + stamped + "."))
        << *appStore.lastErrorMessage();

    // A second save has nothing left to keep aside.
    appStore.saveProfileToDisk();
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(appFolder)) {
        copies += entry.path().filename().string().starts_with("profile.json.damaged-");
    }
    EXPECT_EQ(copies, 1);
}

TEST_F(AppStoreTest, BrokenSavedDraftsAreSetAsideAndTheFilesAfterThemStillRead)
{
    RunSetupTemplate setup;
    setup.id = Uuid::random();
    setup.name = "Jeans";
    fs::create_directories(pendingProduction().draftsFolder);
    RunSetupStorageCoordinator::saveTemplates({setup}, pendingProduction().runSetupTemplatesFilePath, now);
    writeText(pendingProduction().draftsFilePath, ""); // zero bytes do not decode
    PublishedDraftRecord record;
    record.id = Uuid::random();
    pendingDrafts().savePublishedDrafts({record});
    RunUsageReport report;
    report.id = Uuid::random();
    fs::create_directories(usageReportsFile().parent_path());
    RunUsageReportingCoordinator::writeRunUsageReports({report}, usageReportsFile());

    AppStore& appStore = store();
    ASSERT_TRUE(appStore.lastErrorMessage());
    EXPECT_TRUE(appStore.lastErrorMessage()->starts_with("Could not read saved-drafts.json ("))
        << *appStore.lastErrorMessage();
    EXPECT_EQ(appStore.runs()->runSetupTemplates().size(), 1u);
    EXPECT_TRUE(appStore.drafts()->savedDrafts().empty());
    EXPECT_EQ(appStore.drafts()->publishedDrafts().size(), 1u);
    EXPECT_EQ(appStore.runs()->runUsageReports().size(), 1u);
    EXPECT_FALSE(fs::exists(pendingProduction().draftsFilePath));
    EXPECT_EQ(fileText(pendingProduction().draftsFolder /
                       ("saved-drafts.json.damaged-" + date::format(now, "yyyyMMdd-HHmmss"))),
              "");
}

// Start-up reads the usage reports (tens of megabytes) on a worker, as its
// last step: the store is made, and the window can show, before they are in.
// A report stored meanwhile, as a run's end stores one, is kept beside them
// in the list and in the file.
TEST_F(AppStoreTest, UsageReportsArriveAfterStartUpAndKeepAReportStoredMeanwhile)
{
    RunUsageReport earlier;
    earlier.id = Uuid::random();
    earlier.startedAt = now - std::chrono::hours(24);
    earlier.endedAt = earlier.startedAt + std::chrono::minutes(5);
    fs::create_directories(usageReportsFile().parent_path());
    RunUsageReportingCoordinator::writeRunUsageReports({earlier}, usageReportsFile());

    AppStore made(environment());
    EXPECT_TRUE(made.runs()->runUsageReports().empty());
    RunUsageReport next;
    next.id = Uuid::random();
    next.startedAt = now;
    next.endedAt = now;
    made.storeRunUsageReport(next);
    ASSERT_TRUE(test_support::waitForStoreJobs(made));
    std::vector<Uuid> shown;
    for (const RunUsageReport& report : made.runs()->runUsageReports()) shown.push_back(report.id);
    EXPECT_EQ(shown, (std::vector<Uuid>{next.id, earlier.id}));
    EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(usageReportsFile()).size(), 2u);
    EXPECT_FALSE(made.lastErrorMessage());
}

// A report a full disk refuses is refused whole: nothing of it is left, not
// even the empty journal its append made, and the reports on disk stay.
TEST_F(AppStoreTest, AUsageReportAFullDiskRefusesLeavesNoJournalBehind)
{
    const fs::path metadata = usageReportsFile().parent_path();
    fs::create_directories(metadata);
    const test_support::SmallDisk disk(metadata, "size=64k");
    if (!disk.mounted) GTEST_SKIP() << "this machine does not let the test mount a small disk";
    RunUsageReport earlier;
    earlier.id = Uuid::random();
    earlier.startedAt = earlier.endedAt = now - std::chrono::hours(24);
    RunUsageReportingCoordinator::writeRunUsageReports({earlier}, usageReportsFile());
    {
        // Every byte the disk has left.
        std::ofstream filler(metadata / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {}
    }

    AppStore& appStore = store();
    RunUsageReport next;
    next.id = Uuid::random();
    next.startedAt = next.endedAt = now;
    try {
        appStore.storeRunUsageReport(next);
        ADD_FAILURE() << "the full disk took the report";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
    }
    EXPECT_FALSE(fs::exists(RunUsageReportingCoordinator::journalPathBeside(usageReportsFile())));
    EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(usageReportsFile()).size(), 1u);
}

// Decoded, the usage reports are tens of megabytes that only the AI Usage
// screen and the run ribbons show: start-up counts them (on a worker) and
// keeps none, and the list is read when first asked for. A report stored
// before that joins them, in the list and in the file.
TEST_F(AppStoreTest, StartUpCountsTheUsageReportsAndReadsThemWhenFirstAskedFor)
{
    const std::vector<RunUsageReport> stored = reportsOfTheLastDays(3);
    fs::create_directories(usageReportsFile().parent_path());
    RunUsageReportingCoordinator::writeRunUsageReports(stored, usageReportsFile());

    {
        AppStore counted(environment());
        // Not counted yet: the sidebar shows no number rather than a "0" the file does not hold.
        EXPECT_EQ(counted.runs()->knownRunUsageReportCount(), std::nullopt);
        ASSERT_TRUE(test_support::waitForStoreJobs(counted));
        EXPECT_EQ(counted.runs()->runUsageReportCount(), 3u);
        EXPECT_EQ(counted.runs()->knownRunUsageReportCount(), 3u);
        EXPECT_FALSE(counted.runs()->runUsageReportsLoaded());
        EXPECT_TRUE(counted.runs()->runUsageReports().empty());
        counted.requestRunUsageReports();
        ASSERT_TRUE(test_support::waitForStoreJobs(counted));
        EXPECT_TRUE(counted.runs()->runUsageReportsLoaded());
        std::vector<Uuid> shown;
        for (const RunUsageReport& report : counted.runs()->runUsageReports()) shown.push_back(report.id);
        EXPECT_EQ(shown, (std::vector<Uuid>{stored[0].id, stored[1].id, stored[2].id}));
        EXPECT_EQ(counted.runs()->runUsageReportCount(), 3u);
    }

    // A run's end stores its report on a worker before anything asked for the list.
    AppStore again(environment());
    ASSERT_TRUE(test_support::waitForStoreJobs(again));
    ASSERT_FALSE(again.runs()->runUsageReportsLoaded());
    RunUsageReport next;
    next.id = Uuid::random();
    next.startedAt = now;
    next.endedAt = now;
    again.jobs().start([&](const AsyncJobs::Context& context) { again.storeRunUsageReport(context, next); }, [] {},
                       [](const std::exception_ptr&) {});
    ASSERT_TRUE(test_support::waitForStoreJobs(again));
    EXPECT_EQ(again.runs()->runUsageReportCount(), 4u);
    ASSERT_EQ(again.runs()->runUsageReports().size(), 4u);
    EXPECT_EQ(again.runs()->runUsageReports().front().id, next.id);
    EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(usageReportsFile()).size(), 4u);
    EXPECT_FALSE(again.lastErrorMessage());

    // The report went to the journal beside the file: the next session counts and shows it.
    EXPECT_TRUE(fs::exists(RunUsageReportingCoordinator::journalPathBeside(usageReportsFile())));
    AppStore later(environment());
    ASSERT_TRUE(test_support::waitForStoreJobs(later));
    EXPECT_EQ(later.runs()->runUsageReportCount(), 4u);
    later.requestRunUsageReports();
    ASSERT_TRUE(test_support::waitForStoreJobs(later));
    ASSERT_EQ(later.runs()->runUsageReports().size(), 4u);
    EXPECT_EQ(later.runs()->runUsageReports().front().id, next.id);
}

// A quit while AI Usage's first show reads the usage reports whole stops the
// read at its next report, where the store's close waited for all of it. A
// stopped read is not a failed one: the journal whose damage the read would
// have settled (written into the file and set aside) is left as it is,
// nothing is told, and the next launch reads and tells it.
TEST_F(AppStoreTest, AQuitStopsTheFullReadOfTheUsageReportsAtItsNextReport)
{
    const std::vector<RunUsageReport> stored = reportsOfTheLastDays(3);
    fs::create_directories(usageReportsFile().parent_path());
    RunUsageReportingCoordinator::writeRunUsageReports({stored[2]}, usageReportsFile());
    std::vector<RunUsageReport> list{stored[2]};
    for (const std::size_t index : {std::size_t{1}, std::size_t{0}}) {
        list = RunUsageReportingCoordinator::storeRunUsageReport(stored[index], list, {.filePath = usageReportsFile()});
    }
    const fs::path journalPath = RunUsageReportingCoordinator::journalPathBeside(usageReportsFile());
    std::string journal = fileText(journalPath);
    journal[journal.find("\"modelName\"") + 2] = 'M';
    writeText(journalPath, journal);
    const std::string file = fileText(usageReportsFile());

    {
        AppStore quitting(environment());
        ASSERT_TRUE(test_support::waitForStoreJobs(quitting));
        std::promise<void> reached;
        // The read goes on only once the quit has stopped it.
        quitting.setBeforeRunUsageReportsRead([&reached](const CancellationToken& stop) {
            reached.set_value();
            while (stop.waitFor(std::chrono::seconds(1))) {}
        });
        quitting.requestRunUsageReports();
        reached.get_future().wait();
        quitting.close();
        EXPECT_FALSE(quitting.runs()->runUsageReportsLoaded());
        EXPECT_FALSE(quitting.lastErrorMessage());
    }
    EXPECT_EQ(fileText(usageReportsFile()), file);
    EXPECT_EQ(fileText(journalPath), journal);
    for (const auto& entry : fs::directory_iterator(usageReportsFile().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();

    AppStore later(environment());
    ASSERT_TRUE(test_support::waitForStoreJobs(later));
    later.requestRunUsageReports();
    ASSERT_TRUE(test_support::waitForStoreJobs(later));
    EXPECT_EQ(later.runs()->runUsageReports().size(), 2u);
    ASSERT_TRUE(later.lastErrorMessage());
    EXPECT_NE(later.lastErrorMessage()->find("Could not read run-usage-reports.journal"), std::string::npos)
        << *later.lastErrorMessage();
}

// A usage reports file the count cannot decode is read whole at once, so it
// is set aside and told at start-up as before, and never written over: one
// whose ids do not read, and one whose ids do but whose reports do not
// decode, which only the count's second, full pass finds.
TEST_F(AppStoreTest, AUsageReportsFileTheStartUpCountCannotDecodeIsSetAsideAndTold)
{
    RunUsageReport stored;
    stored.id = Uuid::random();
    Json undecodable = Json(stored);
    undecodable["items"] = 5;
    for (const std::string& text : {std::string("[{\"id\": 12}]"), "[" + undecodable.dump() + "]"}) {
        fs::remove_all(usageReportsFile().parent_path());
        fs::create_directories(usageReportsFile().parent_path());
        writeText(usageReportsFile(), text);

        AppStore made(environment());
        ASSERT_TRUE(test_support::waitForStoreJobs(made));
        ASSERT_TRUE(made.lastErrorMessage()) << text;
        EXPECT_TRUE(made.lastErrorMessage()->starts_with("Could not read run-usage-reports.json ("))
            << *made.lastErrorMessage();
        EXPECT_TRUE(made.runs()->runUsageReportsLoaded());
        EXPECT_TRUE(made.runs()->runUsageReports().empty());
        EXPECT_EQ(made.runs()->knownRunUsageReportCount(), 0u);
        EXPECT_FALSE(fs::exists(usageReportsFile()));
        const fs::path keptAs = usageReportsFile().parent_path() /
                                ("run-usage-reports.json.damaged-" + date::format(now, "yyyyMMdd-HHmmss"));
        EXPECT_EQ(fileText(keptAs), text);
    }
}

// Start-up ends early when the folders cannot be prepared (here a file lies
// where "contexts" goes), before any of the seller's files was read. None of
// them is written over: the usage reports are read before a report joins
// them, and every other save refuses, naming its file.
TEST_F(AppStoreTest, AStartUpThatEndedEarlyWritesOverNoFileItDidNotRead)
{
    writeText(appFolder / "contexts", "in the way");
    RunUsageReport earlier;
    earlier.id = Uuid::random();
    earlier.startedAt = now - std::chrono::hours(24);
    fs::create_directories(usageReportsFile().parent_path());
    RunUsageReportingCoordinator::writeRunUsageReports({earlier}, usageReportsFile());
    AppStore& appStore = store();
    ASSERT_TRUE(appStore.lastErrorMessage());
    ASSERT_TRUE(appStore.lastErrorMessage()->starts_with("Failed to initialize app storage: "))
        << *appStore.lastErrorMessage();
    ASSERT_TRUE(appStore.runs()->runUsageReports().empty());

    RunUsageReport next;
    next.id = Uuid::random();
    next.startedAt = now;
    appStore.storeRunUsageReport(next);
    EXPECT_EQ(appStore.runs()->runUsageReports().size(), 2u);
    EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(usageReportsFile()).size(), 2u);
    for (const auto& entry : fs::directory_iterator(usageReportsFile().parent_path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();

    // The files where the store now points, as an older version leaves them.
    const SellerWorkspaceBackings& at = appStore.backings();
    writeText(at.draftsFilePath, "[saved drafts]");
    writeText(at.publishedDraftsFilePath, "[published drafts]");
    writeText(at.runSetupTemplatesFilePath, "[templates]");
    writeText(at.lastRunSetupSnapshotFilePath, "{last setup}");
    writeText(appFolder / "profile.json", R"({"name": "Ann"})");
    writeText(appFolder / "seller-workspaces" / "registry.json", "{}");
    const auto before = tree(appFolder);
    std::string draftFailure;
    appStore.drafts()->setSavedDrafts({draft(1'700'000'000, "Lamp")});
    appStore.drafts()->files().saveSavedDraftsToDisk(
        {.afterFailure = [&](const std::string& error) { draftFailure = error; }});
    appStore.drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(draftFailure, "saved-drafts.json has not been read, so it was not written over.");
    try {
        appStore.drafts()->files().savePublishedDraftsToDisk(appStore.drafts()->publishedDrafts());
        ADD_FAILURE() << "the published drafts were written";
    } catch (const SellerFileNotReadError& error) {
        EXPECT_STREQ(error.what(), "published-drafts.json has not been read, so it was not written over.");
    }
    EXPECT_FALSE(appStore.runs()->saveRunSetupTemplate(
        "Jeans", false, RunSessionConfiguration::generalItemIdentification(), std::nullopt));
    EXPECT_EQ(appStore.lastErrorMessage(),
              "Failed to save template: run-templates.json has not been read, so it was not written over.");
    appStore.runs()->rememberLastUsedRunSetup(RunSessionConfiguration::generalItemIdentification(), std::nullopt);
    EXPECT_EQ(appStore.lastErrorMessage(), "Failed to remember last workflow setup: last-run-setup.json has not been "
                                           "read, so it was not written over.");
    EXPECT_THROW(appStore.saveProfileToDisk(), SellerFileNotReadError);
    EXPECT_THROW(appStore.commitSellerWorkspaceChange(SellerWorkspaceRegistry::empty()), SellerFileNotReadError);
    EXPECT_EQ(tree(appFolder), before);
}

TEST_F(AppStoreTest, TheOlderDataFolderMovesIntoPlaceOnlyWhenTheDataFolderIsMissing)
{
    appFolder = dataFolder / "Quendral Mornex";
    legacyAppFolder = dataFolder / "Varnhollow";
    writeText(*legacyAppFolder / "profile.json", R"({"name": "Ann"})");

    AppStore& moved = store();
    EXPECT_FALSE(moved.lastErrorMessage());
    EXPECT_FALSE(fs::exists(*legacyAppFolder));
    EXPECT_EQ(moved.profile().name, "Ann");

    // Both present: the older folder stays as it is.
    writeText(*legacyAppFolder / "profile.json", R"({"name": "Bea"})");
    EXPECT_EQ(reopenStore().profile().name, "Ann");
    EXPECT_EQ(fileText(*legacyAppFolder / "profile.json"), R"({"name": "Bea"})");
}

TEST_F(AppStoreTest, AFailedMoveOfTheOlderFolderStopsStartUpBeforeAnythingIsCreated)
{
    // The data folder would lie inside the older folder, which cannot be moved
    // into itself. (A data folder whose parent is a file is refused sooner:
    // no lock can be taken on it.)
    legacyAppFolder = dataFolder / "Varnhollow";
    appFolder = *legacyAppFolder / "Quendral Mornex";
    fs::create_directories(*legacyAppFolder);

    AppStore& appStore = store();
    ASSERT_TRUE(appStore.lastErrorMessage());
    EXPECT_TRUE(appStore.lastErrorMessage()->starts_with("Failed to initialize app storage: "));
    EXPECT_EQ(appStore.backings().draftsFilePath, appFolder / "drafts" / "saved-drafts.json");
    EXPECT_TRUE(fs::is_directory(*legacyAppFolder));
}

TEST_F(AppStoreTest, LaunchDeletesTheOldSessionFileAndEmptiesOnlyTheTransientPhotoFolders)
{
    writeText(appFolder / "state.json", "{}");
    writeText(appFolder / "images" / "a.jpg", "photo");
    writeText(appFolder / "metadata" / "ebay-active-listing-edit-images" / "sandbox" / "s" / "b.jpg", "photo");
    writeText(pendingProduction().transientImageFolder / "kept.jpg", "photo");
    writeText(appFolder / "metadata" / "ebay-seller-listing-images" / "production" / "kept.jpg", "photo");

    AppStore& appStore = store();
    EXPECT_FALSE(appStore.lastErrorMessage());
    EXPECT_FALSE(fs::exists(appFolder / "state.json"));
    EXPECT_TRUE(fs::is_empty(appFolder / "images"));
    EXPECT_TRUE(fs::is_empty(appFolder / "metadata" / "ebay-active-listing-edit-images" / "sandbox"));
    EXPECT_TRUE(fs::exists(pendingProduction().transientImageFolder / "kept.jpg"));
    // Listing photos of the single-folder layout are kept: the migration moves them into the pending workspace.
    EXPECT_TRUE(fs::exists(pendingProduction().sellerListingImagesFolder / "kept.jpg"));
}

TEST_F(AppStoreTest, ResettingTheSessionKeepsStoredDataAndTakesThePresetsDefaultSetup)
{
    AppStore& appStore = store();
    RunSessionConfiguration fastID = RunSessionConfiguration::fastItemIdentification();
    fastID.additionalInstructions = "Look at the back.";
    appStore.runs()->setActiveRunConfiguration(fastID);
    appStore.drafts()->setSavedDrafts({draft(1'700'000'000, "Lamp")});
    appStore.ebayAccount()->setEbayAccountDataSyncStatusMessage("Synced.");
    appStore.sellerListings()->setEbaySellerListingsSyncStatusMessage("Syncing listings...");
    appStore.runs()->setIsRunningRows(true);

    appStore.resetTransientSessionState(std::nullopt);
    EXPECT_EQ(appStore.runs()->activeRunConfiguration(), RunSessionConfiguration::fastItemIdentification());
    EXPECT_EQ(appStore.drafts()->savedDrafts().size(), 1u);
    EXPECT_EQ(appStore.ebayAccount()->ebayAccountDataSyncStatusMessage(), "Synced.");
    EXPECT_FALSE(appStore.sellerListings()->ebaySellerListingsSyncStatusMessage());
    EXPECT_FALSE(appStore.runs()->isRunningRows());

    appStore.resetTransientSessionState(RunPresetID::generalItemIdentification);
    EXPECT_EQ(appStore.runs()->activeRunConfiguration(), RunSessionConfiguration::generalItemIdentification());
}

TEST_F(AppStoreTest, StoredSecretsAreLaidOverAMissingProfileWithoutWritingIt)
{
    ProfileSecretsStore secrets(secureStore, nullptr, ProfileSecretsStore::defaultSecureStoreKey,
                                ProfileSecretsStore::defaultProgrammedAdditionalKeyNames());
    StoredProfileSecrets stored = StoredProfileSecrets::empty();
    stored.openAIAPIKey = "sk-stored";
    stored.ebayProductionCredentials.clientID = "app-id";
    secrets.persist(stored);

    AppStore& appStore = store();
    EXPECT_EQ(appStore.profile().openAIAPIKey, "sk-stored");
    EXPECT_EQ(appStore.profile().ebayProductionCredentials.clientID, "app-id");
    // Loading writes nothing; the profile the workspace migration saves holds no secret.
    EXPECT_EQ(fileText(appFolder / "profile.json").find("sk-stored"), std::string::npos);
}

TEST_F(AppStoreTest, SecretsOfAnOlderProfileMoveIntoTheSecureStoreAndOutOfTheFile)
{
    writeText(appFolder / "profile.json", R"({
        "name": "Ann",
        "openAIAPIKey": "sk-older",
        "ebayProductionCredentials": {"clientID": "app-id", "clientSecret": "secret", "ruName": "",
                                      "scopes": "", "accessToken": "access-1", "refreshToken": "refresh-1",
                                      "authorizationCode": "", "state": "", "codeVerifier": ""}
    })");

    AppStore& appStore = store();
    ASSERT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();
    EXPECT_EQ(appStore.profile().openAIAPIKey, "sk-older");
    const std::string rewritten = fileText(appFolder / "profile.json");
    EXPECT_EQ(rewritten.find("sk-older"), std::string::npos);
    EXPECT_EQ(rewritten.find("secret"), std::string::npos);
    EXPECT_EQ(parseJson(rewritten).at("name"), "Ann");
    // The tokens wait for the workspace migration; the profile keeps only the developer keys.
    EXPECT_EQ(appStore.legacyProfileOAuthSessionByEnvironment().at(EbayEnvironment::production).accessToken,
              "access-1");
    EXPECT_TRUE(appStore.legacyProfileOAuthSessionByEnvironment().contains(EbayEnvironment::sandbox));

    // A second launch reads the secret from the secure store and rewrites nothing.
    const std::string before = fileText(appFolder / "profile.json");
    EXPECT_EQ(reopenStore().profile().openAIAPIKey, "sk-older");
    EXPECT_EQ(fileText(appFolder / "profile.json"), before);
}

TEST_F(AppStoreTest, UsageReportsGetTheirCacheCountsFromTheRunLogOnce)
{
    const Date startedAt = date::fromUnixSeconds(1'773'400'000);
    RunUsageReport run;
    run.id = Uuid::random();
    run.presetID = RunPresetID::generalItemIdentification;
    run.startedAt = startedAt;
    run.endedAt = startedAt + std::chrono::minutes(3);
    RunUsageItemSummary item;
    item.itemNumber = 1;
    run.items = {item};
    RunUsageReport standalone = run;
    standalone.id = Uuid::random();
    standalone.presetID.reset();
    fs::create_directories(usageReportsFile().parent_path());
    RunUsageReportingCoordinator::writeRunUsageReports({run, standalone}, usageReportsFile());
    writeText(appFolder / "logs" / RunSessionOperationCoordinator::runLogFileName(startedAt),
              "LLM Token Summary [Group 1 | Total]: cache_read=30\n"
              "LLM Token Summary [Run | Total]: cache_read=30\n");

    AppStore& appStore = store();
    ASSERT_FALSE(appStore.lastErrorMessage());
    const RunUsageReport* filled = appStore.runs()->runUsageReportWithID(run.id);
    ASSERT_TRUE(filled);
    EXPECT_EQ(filled->cacheReadInputTokens, 30);
    EXPECT_EQ(filled->items[0].cacheReadInputTokens, 30);
    EXPECT_EQ(appStore.runs()->runUsageReportWithID(standalone.id)->cacheReadInputTokens, 0);
    const auto onDisk = RunUsageReportingCoordinator::loadRunUsageReports(usageReportsFile());
    EXPECT_EQ(onDisk, appStore.runs()->runUsageReports());

    // The next launch finds nothing to fill and writes nothing.
    const auto writtenAt = fs::last_write_time(usageReportsFile());
    const std::string written = fileText(usageReportsFile());
    reopenStore();
    EXPECT_EQ(fileText(usageReportsFile()), written);
    EXPECT_EQ(fs::last_write_time(usageReportsFile()), writtenAt);
}

TEST_F(AppStoreTest, AppliedWorkspaceStateIsCleanedAgainstItsOwnRowsAndLibrary)
{
    AppStore& appStore = store();
    ImportedImage inLibrary;
    inLibrary.id = Uuid::random();
    ImportedImage inRow;
    inRow.id = Uuid::random();
    ImageRow row;
    row.id = Uuid::random();
    row.images = {inRow};
    WorkflowWorkspaceState state;
    state.availableImages = {inLibrary};
    state.rows = {row};
    state.selectedImageIDs = {inLibrary.id, inRow.id};
    state.selectedRowImageIDsByRow = {{row.id, {inRow.id, inLibrary.id}}, {Uuid::random(), {inRow.id}}};
    state.rowNotesByRowID = {{row.id, "Chipped"}, {Uuid::random(), "Gone"}};
    state.fixedCountRowBuildPhase = FixedCountRowBuildPhase::intake;

    appStore.applyWorkflowWorkspaceState(state, RunSessionConfiguration::generalItemIdentification());
    const WorkflowWorkspaceState shown = appStore.currentWorkflowWorkspaceState();
    EXPECT_EQ(shown.selectedImageIDs, std::set<Uuid>{inLibrary.id});
    EXPECT_EQ(shown.selectedRowImageIDsByRow, (std::map<Uuid, std::set<Uuid>>{{row.id, {inRow.id}}}));
    EXPECT_EQ(shown.rowNotesByRowID, (std::map<Uuid, std::string>{{row.id, "Chipped"}}));
    EXPECT_FALSE(shown.fixedCountRowBuildPhase); // the Draft Builder default has no fixed photo count
    ASSERT_TRUE(appStore.photoLibrary()->rowWithID(row.id));
    EXPECT_EQ(appStore.photoLibrary()->rowIndexByID().at(row.id), 0u);
}

TEST_F(AppStoreTest, WorkspaceDraftDefaultsAreCheckedAgainstTheCachedAccountAndMirroredIntoTheProfile)
{
    const auto paths = pendingProduction();
    SellerWorkspaceStorageCoordinator storage(appFolder / "seller-workspaces");
    SellerWorkspaceLocalState state;
    state.draftDefaults.fulfillmentPolicyID = "Standard shipping"; // typed as the policy's name
    state.favoriteDraftCategories = {{.categoryID = "112581", .categoryPath = "Home > Lamps"}};
    storage.saveLocalState(state, paths);
    EbayAccountDataSnapshot account;
    account.sellerProfileOptedIn = true;
    account.policies.fulfillmentPolicies = {{.policyID = "F1", .name = "Standard shipping"}};
    EbaySnapshotStore({.accountDataFilePath = paths.accountDataFilePath}, {})
        .saveAccountData(account, EbayEnvironment::production);

    AppStore& appStore = store();
    ASSERT_FALSE(appStore.lastErrorMessage()) << *appStore.lastErrorMessage();
    EXPECT_EQ(storage.loadLocalState(paths).draftDefaults.fulfillmentPolicyID, "F1");
    EXPECT_EQ(appStore.profile().ebayProductionDraftDefaults.fulfillmentPolicyID, "F1");
    EXPECT_EQ(appStore.profile().favoriteDraftCategories, state.favoriteDraftCategories);

    // Already reconciled: the next launch writes nothing.
    const std::string saved = fileText(paths.localStateFilePath);
    const auto savedAt = fs::last_write_time(paths.localStateFilePath);
    reopenStore();
    EXPECT_EQ(fileText(paths.localStateFilePath), saved);
    EXPECT_EQ(fs::last_write_time(paths.localStateFilePath), savedAt);
}

TEST_F(AppStoreTest, StoredSetupsComeBackWithARunContextThatExistsNow)
{
    writeText(appFolder / "contexts" / "general-item-identification.md", "# Draft Builder");
    writeText(appFolder / "contexts" / "jeans.md", "# Jeans");
    RunSetupTemplate setup;
    setup.id = Uuid::random();
    setup.name = "Gone";
    setup.configuration = RunSessionConfiguration::generalItemIdentification();
    setup.configuration.runContextID = "deleted-context";
    setup.configuration.additionalInstructions = "  Check the seams.  ";
    fs::create_directories(pendingProduction().rootFolder);
    RunSetupStorageCoordinator::saveTemplates({setup}, pendingProduction().runSetupTemplatesFilePath, now);

    AppStore& appStore = store();
    ASSERT_EQ(appStore.runs()->runSetupTemplates().size(), 1u);
    const RunSessionConfiguration& loaded = appStore.runs()->runSetupTemplates()[0].configuration;
    EXPECT_EQ(loaded.runContextID, "general-item-identification");
    EXPECT_EQ(loaded.additionalInstructions, "Check the seams.");
}

TEST_F(AppStoreTest, SecretsReachTheRealSecretServiceAndComeBackAtTheNextLaunch)
{
    const char* available = std::getenv("QUENDRAL_SECRET_SERVICE_AVAILABLE");
    ASSERT_TRUE(available && std::string(available) == "1")
        << "run inside scripts/with-test-session, which provides a private Secret Service";
    useRealSecretService();
    writeText(appFolder / "profile.json", R"({"name": "Ann", "openAIAPIKey": "sk-keyring"})");

    EXPECT_EQ(store().profile().openAIAPIKey, "sk-keyring");
    EXPECT_EQ(fileText(appFolder / "profile.json").find("sk-keyring"), std::string::npos);
    EXPECT_EQ(reopenStore().profile().openAIAPIKey, "sk-keyring");
    removeRealSecrets();
}

TEST_F(AppStoreTest, LookupsFollowEveryChangeOfTheirList)
{
    AppStore& appStore = store();
    ImageRow first;
    first.id = Uuid::random();
    ImageRow second;
    second.id = Uuid::random();
    appStore.photoLibrary()->setRows({first, second});
    appStore.photoLibrary()->setRows({second, first});
    EXPECT_EQ(appStore.photoLibrary()->rowIndexByID().at(first.id), 1u);
    EXPECT_EQ(appStore.photoLibrary()->rowIndexByID().at(second.id), 0u);

    // Ids are exact: another letter case is another context.
    appStore.runs()->setRunContexts({{.id = "jeans", .displayName = "Jeans", .fileURL = {}}});
    EXPECT_TRUE(appStore.runs()->runContextWithID("jeans"));
    EXPECT_FALSE(appStore.runs()->runContextWithID("Jeans"));

    // A repeated id does not stop anything; the lookup answers with one of them.
    SavedListingDraft lamp = draft(1'700'000'000, "Lamp");
    SavedListingDraft copy = lamp;
    copy.identifiedItem = "Copy";
    appStore.drafts()->setSavedDrafts({lamp, copy});
    ASSERT_TRUE(appStore.drafts()->savedDraftWithID(lamp.id));
    SavedListingDraft edited = lamp;
    edited.identifiedItem = "Edited lamp";
    appStore.drafts()->setSavedDrafts({edited});
    EXPECT_EQ(appStore.drafts()->savedDraftWithID(lamp.id)->identifiedItem, "Edited lamp");
}

} // namespace
} // namespace quendral
