/*
 * Drives the publishing of a saved draft from start to finish against fake eBay servers and checks
 * what it leaves behind. A test seeds the store through the shared fixture, installs server
 * answers or a write hook, publishes, and then compares the returned listing or thrown message
 * with the upload log, the store's memory and the files on disk. Handlers and hooks have to be in
 * place before the publish starts, because the requests and archive writes happen inside it. The
 * cases follow the order of a publish: stop or refusal before the create, the create itself, then
 * archiving and seeding the listing cache. Once eBay has created the listing, a local failure
 * becomes a warning and the listing is still returned.
 */
#include <gtest/gtest.h>

#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/PublishingStore/PublishingStore.h"
#include "QuendralMornex/RunStore/RunStore.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayIdentityTransportCoordinator.h"
#include "QuendralWorkflowCore/SellerWorkspaces/SellerWorkspaceStorageCoordinator.h"
#include "support/FakeEbayListingCreation.h"
#include "support/WorkspaceDraftFiles.h"

namespace quendral {
namespace {

struct SavedDraftPublishTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    // Looks only in the store's memory; tests that care about the file read it separately through
    // draftFiles(). The draft member is the one saved last, so after a second saveDraft this asks
    // about the second draft.
    bool savedDraftStillThere() { return store().drafts()->savedDraftWithID(draft.id) != nullptr; }
    // Matches a whole line, so it suits fixed texts on lines whose time stamp has already been
    // taken off.
    static bool contains(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // For lines whose tail varies, such as a warning that ends in the operating system's own
    // words.
    static bool anyStartsWith(const std::vector<std::string>& lines, const std::string& prefix)
    {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return text::startsWith(line, prefix); });
    }
    /// The store's own lines of the log: the request runner's and the transport's left out.
    static std::vector<std::string> storeLines(const std::vector<std::string>& lines)
    {
        // A line of the store with a prefix not listed here is dropped before the comparison, so a
        // new kind of log line needs its prefix added or the exact check below won't see it. One
        // prefix may cover several lines: "Resolved condition" keeps the condition, its ID and its
        // descriptors.
        static const std::vector<std::string> own{"===",
                                                  "Draft ID: ",
                                                  "Environment: ",
                                                  "Readiness check: ",
                                                  "Upload details: ",
                                                  "Resolved condition",
                                                  "OAuth preflight: ",
                                                  "Result: ",
                                                  "HTTP Status: ",
                                                  "Error: ",
                                                  "Offer ID: ",
                                                  "Listing ID: ",
                                                  "Listing URL: ",
                                                  "Draft archived",
                                                  "Cached seller",
                                                  "WARNING: "};
        std::vector<std::string> kept;
        for (const std::string& line : lines) {
            for (const std::string& prefix : own) {
                if (text::startsWith(line, prefix)) {
                    kept.push_back(line);
                    // Leaves the prefix loop only, so a line that matches two prefixes is still
                    // kept once and the log's order is preserved.
                    break;
                }
            }
        }
        return kept;
    }
};

TEST_F(SavedDraftPublishTest, APublishLogsEveryStepWithTheTimeAndFinalisesTheDraft)
{
    prepareSellerAndDraft();
    const EbayDraftUploadResult result = publish();
    EXPECT_EQ(result.listingID, listingID);

    // The log's name carries the environment and the first eight characters of the draft's ID in
    // lower case: an ID starting 1A2B3C4D gives "ebay-draft-upload-production-1a2b3c4d-" and then
    // a varying part.
    const auto found = logs("ebay-draft-upload-production-" + text::lowercased(draft.id.uuidString().substr(0, 8)) +
                            "-");
    // Fatal on purpose, since found.front() is used from here on and an empty result has no front.
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(store().runs()->lastRunLogFilePath(), found.front().string());
    const std::string stamp = "[2027-01-15T08:00:00Z] ";
    std::vector<std::string> stamped;
    for (const std::string& line : storeLines(unstampedLines(found.front()))) stamped.push_back(stamp + line);
    // Reads the raw file with its stamps, including lines that storeLines would leave out.
    // Splitting at line ends yields an empty piece after a final newline, which is skipped.
    const std::vector<std::string> fileLines = [&] {
        std::vector<std::string> all;
        for (const std::string& line : text::split(files::readTextFile(found.front()), "\n"))
            if (!line.empty()) all.push_back(line);
        return all;
    }();
    // rfind with position 0 can match only at the start of the line, so 0 means the line begins
    // with the stamp. One identical time on all lines also shows that the log uses the fixture's
    // clock and not the system's.
    for (const std::string& line : fileLines) EXPECT_EQ(line.rfind(stamp, 0), 0U) << line;

    const std::string listingURL = "https://www.ebay.com/itm/" + std::string(listingID);
    // Compares the full sequence, so a missing, added or reordered step fails. The order matters:
    // readiness and upload details are logged before the OAuth preflight, and archiving and cache
    // seeding only after the result.
    EXPECT_EQ(storeLines(unstampedLines(found.front())),
              (std::vector<std::string>{
                  "=== eBay Draft Upload Started ===",
                  "Draft ID: " + draft.id.uuidString(),
                  "Environment: Live",
                  "Readiness check: PASSED",
                  "Upload details: marketplace=EBAY_US, sku=QM-GRIFFEY-89, category_id=183454, quantity=1, images=3.",
                  "Resolved condition for upload: LIKE_NEW",
                  "Resolved condition ID for upload: 2750",
                  "Resolved condition descriptors: 27501=275010; 27502=275020; 27503={43817291}",
                  "OAuth preflight: SUCCESS",
                  "Result: SUCCESS",
                  "Listing ID: " + std::string(listingID),
                  "Listing URL: " + listingURL,
                  "Draft archived to published listings and removed from active drafts.",
                  "Cached seller listings seeded for published draft.",
                  "=== eBay Draft Upload Finished ===",
              }));
    // The summary names the log by file name alone, while the run store and the publish event hold
    // its full path.
    EXPECT_EQ(store().runs()->lastRunSummaryMessage(),
              "Draft published: " + listingURL + ". Log: " + found.front().filename().string());
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
    EXPECT_FALSE(savedDraftStillThere());
    // Archiving moves the link to the log from this map to the record's publish event. When a
    // publish or its archive fails, the entry stays in the map instead.
    EXPECT_FALSE(store().drafts()->latestDraftUploadLogPathByDraftID().contains(draft.id));
    ASSERT_EQ(store().drafts()->publishedDrafts().size(), 1U);
    const PublishedDraftRecord& record = store().drafts()->publishedDrafts().front();
    EXPECT_EQ(record.sourceDraftID, draft.id);
    ASSERT_EQ(record.publishEvents.size(), 1U);
    EXPECT_EQ(record.publishEvents.front().uploadLogPath, found.front().string());
    EXPECT_EQ(record.editorSnapshot.fieldValuesByName.at("__ebay_marketplace_id"), "EBAY_US")
        << "the published content is stamped with the seller's marketplace";

    // The listing shows at once, with the first published photo as its picture.
    const auto& cached = store().sellerListings()->ebaySellerListingsByEnvironment().at(EbayEnvironment::production);
    ASSERT_EQ(cached.activeListings.size(), 1U);
    EXPECT_EQ(cached.activeListings.front().listingID, listingID);
    // The picture is a file URL into the published photo folder, under the record's stored name. A
    // URL into the draft's photo folder would break at once, because those files are deleted with
    // the draft.
    EXPECT_EQ(cached.activeListings.front().imageURL,
              Url::fromFilePath(store().backings().publishedDraftImagesFolder / record.images.front().storedFilename));
    // The draft's own photo files went with it.
    for (const auto& image : draft.images)
        EXPECT_FALSE(std::filesystem::exists(store().backings().draftImagesDirectoryPath / image.storedFilename));
}

TEST_F(SavedDraftPublishTest, AStopBeforeThePublishStartsCreatesNoLog)
{
    prepareSellerAndDraft();
    CancellationToken stop;
    // Cancelled before publish is even called, so the stop has to be noticed before the log is
    // opened and before the first request.
    stop.cancel();
    // messageOf turns a cancellation into the marker "<canceled>", which keeps it apart from an
    // ordinary error's text and from "<no error>".
    EXPECT_EQ(messageOf([&] { publish(stop); }), "<canceled>");
    // Passes both when the logs folder is absent and when it holds no upload log; the first half
    // keeps logs() from being asked about a missing folder.
    EXPECT_FALSE(std::filesystem::exists(appFolder / "logs") && !logs("ebay-draft-upload-").empty());
    EXPECT_TRUE(ebay.requests().empty());
    EXPECT_TRUE(savedDraftStillThere());
}

TEST_F(SavedDraftPublishTest, AStopWhileEbayCreatesTheListingWaitsForItsAnswerAndFinalises)
{
    prepareSellerAndDraft();
    CancellationToken stop;
    // The token is captured by value, yet cancelling the copy also cancels the test's own token,
    // as the check after the publish confirms. The stop thus arrives while the create request is
    // open and before its answer is sent.
    trading.setHandler("AddFixedPriceItem", [stop](const RecordedRequest&) {
        stop.cancel();
        return FakeEbayTrading::xml(createdAnswer(listingID));
    });
    const EbayDraftUploadResult result = publish(stop);
    EXPECT_TRUE(stop.isCancelled());
    EXPECT_EQ(result.listingID, listingID);
    const auto lines = uploadLogLines();
    // The answer outweighs the stop: the listing exists by now, so reporting a cancellation would
    // leave a live listing with its draft still open for publishing.
    EXPECT_TRUE(contains(lines, "Result: SUCCESS"));
    EXPECT_FALSE(contains(lines, "Result: CANCELED"));
    EXPECT_FALSE(savedDraftStillThere()) << "the live listing's draft is archived, so it cannot be listed twice";
    EXPECT_EQ(store().drafts()->publishedDrafts().size(), 1U);
}

// Another seller signs in while eBay creates the listing: the draft is
// archived in the workspace it was published from, and nothing of it is
// written into the one bound now.
TEST_F(SavedDraftPublishTest, ASignInWhileEbayCreatesTheListingArchivesTheDraftInItsOwnWorkspace)
{
    prepareSellerAndDraft();
    const SellerWorkspaceStorageCoordinator workspaces(appFolder / "seller-workspaces");
    // Worked out before the publish, because the store's own paths follow the bound workspace and
    // point to the other seller afterwards.
    const auto own = workspaces.workspacePaths(SellerWorkspaceID(EbayEnvironment::production, sellerID));
    const SellerWorkspaceID other(EbayEnvironment::production, "second-seller");
    // The handler uses these locals by reference. That holds because publish() returns only after
    // the handler has answered, and the handler's lock is released before the answer goes out.
    std::mutex mutex;
    std::condition_variable signedIn;
    bool otherSignedIn = false;
    AppStore* appStore = &store();
    trading.setHandler("AddFixedPriceItem", [&](const RecordedRequest&) {
        // The handler does not run on the store's thread, so the switch is queued to the thread
        // that owns the store. It runs only while that thread processes events, so publish() has
        // to keep the event loop going; a publish that blocked it would leave the handler waiting
        // without end.
        QMetaObject::invokeMethod(
            appStore,
            [&] {
                appStore->activateSellerWorkspace({.userId = other.userID, .registrationMarketplaceId = "EBAY_US"},
                                                  EbayEnvironment::production);
                const std::lock_guard lock(mutex);
                otherSignedIn = true;
                signedIn.notify_all();
            },
            Qt::QueuedConnection);
        std::unique_lock lock(mutex);
        // The predicate covers a sign-in that finishes before the wait begins, as well as a
        // spurious wake-up.
        signedIn.wait(lock, [&] { return otherSignedIn; });
        return FakeEbayTrading::xml(createdAnswer(listingID));
    });

    const EbayDraftUploadResult result = publish();

    EXPECT_EQ(result.listingID, listingID);
    // Confirms that the switch really took place during the publish; without it the checks below
    // would prove nothing about two workspaces.
    EXPECT_EQ(store().profile().activeProductionSellerWorkspaceID, other);
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
    // Reads the first seller's files straight from disk, since the store now shows the other
    // workspace.
    const DraftStorageCoordinator ownFiles = test_support::workspaceDraftFiles(own);
    EXPECT_TRUE(ownFiles.loadSavedDrafts().empty()) << "the live listing's draft is archived";
    const std::vector<PublishedDraftRecord> published = ownFiles.loadPublishedDrafts();
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(published[0].sourceDraftID, draft.id);
    for (const SavedDraftImage& image : published[0].images) {
        EXPECT_TRUE(std::filesystem::exists(own.publishedDraftImagesFolder / image.storedFilename));
    }
    EXPECT_TRUE(std::filesystem::is_empty(own.draftImagesDirectoryPath));
    // The seller bound now has nothing of it, in the application or on disk.
    EXPECT_TRUE(store().drafts()->publishedDrafts().empty());
    EXPECT_TRUE(draftFiles().loadPublishedDrafts().empty());
    EXPECT_TRUE(contains(uploadLogLines(),
                         "Draft archived to published listings of the seller workspace it was published from."));
}

TEST_F(SavedDraftPublishTest, AFailedArchiveStillAnswersWithTheListingAndWarnsAgainstRepublishing)
{
    prepareSellerAndDraft();
    const std::string summaryBefore = "earlier summary";
    store().runs()->setLastRunSummaryMessage(summaryBefore);
    // The hook runs before a draft file is written. Throwing for this one name makes the archive
    // fail while writes to other files go through.
    store().drafts()->files().setDraftFileBeforeWrite([](const std::filesystem::path& file) {
        if (file.filename() == "published-drafts.json") throw std::runtime_error("Disk full; token Bearer v^1.1#x");
    });
    const EbayDraftUploadResult result = publish();
    EXPECT_EQ(result.listingID, listingID);

    // The error shown in the application keeps the exception's text unchanged, while in the log
    // the part after "Bearer" becomes [REDACTED].
    EXPECT_EQ(store().lastErrorMessage(),
              "Draft published on eBay, but the app could not archive/remove it locally. Do not republish this draft "
              "until the local issue is resolved. Error: Disk full; token Bearer v^1.1#x");
    EXPECT_TRUE(savedDraftStillThere());
    EXPECT_TRUE(store().drafts()->publishedDrafts().empty());
    EXPECT_TRUE(store().drafts()->latestDraftUploadLogPathByDraftID().contains(draft.id));
    // The success summary is set only once the archive has worked, so the earlier text is still
    // there.
    EXPECT_EQ(store().runs()->lastRunSummaryMessage(), summaryBefore);
    EXPECT_EQ(draftFiles().loadSavedDrafts().size(), 1U) << "the file keeps the draft";
    EXPECT_TRUE(draftFiles().loadPublishedDrafts().empty());

    const auto lines = uploadLogLines();
    // The result stays SUCCESS because it describes the listing on eBay; the local failure is a
    // separate warning after it.
    EXPECT_TRUE(contains(lines, "Result: SUCCESS"));
    EXPECT_TRUE(contains(lines,
                         "WARNING: Draft published on eBay, but local finalization failed: Disk full; token Bearer "
                         "[REDACTED]"))
        << text::join(lines, "\n");
    EXPECT_FALSE(anyStartsWith(lines, "Draft archived"));
    EXPECT_EQ(lines.back(), "=== eBay Draft Upload Finished ===");
}

// The archive refused as a full disk refuses it, with the file and the
// system's words: the seller reads the reason, not the path of a file they
// never open; the upload log keeps the file for whoever reads it.
TEST_F(SavedDraftPublishTest, AnArchiveOnAFullDiskTellsTheSellerTheReasonAndLogsTheFile)
{
    prepareSellerAndDraft();
    std::filesystem::path refused;
    store().drafts()->files().setDraftFileBeforeWrite([&refused](const std::filesystem::path& file) {
        if (file.filename() != "published-drafts.json") return;
        refused = file;
        // The error carries the file, the full detail and a short reason. The seller's message
        // ends with the short reason alone, and the log line starts with the file's path.
        throw FileError(file, "cannot write: No space left on device", "No space left on device");
    });
    EXPECT_EQ(publish().listingID, listingID);
    // The hook holds a reference to the local path, so it is removed before that variable goes out
    // of scope and a later write could call it.
    store().drafts()->files().setDraftFileBeforeWrite({});

    EXPECT_EQ(store().lastErrorMessage(),
              "Draft published on eBay, but the app could not archive/remove it locally. Do not republish this draft "
              "until the local issue is resolved. Error: No space left on device");
    EXPECT_TRUE(savedDraftStillThere());
    // An empty path would mean the hook had not fired for the archive file, and the prefix checked
    // next would then name no file.
    ASSERT_FALSE(refused.empty());
    EXPECT_TRUE(anyStartsWith(uploadLogLines(), "WARNING: Draft published on eBay, but local finalization failed: " +
                                                    refused.string() + ": "))
        << text::join(uploadLogLines(), "\n");
}

TEST_F(SavedDraftPublishTest, AListingCacheThatCannotBeWrittenIsAWarningOnly)
{
    prepareSellerAndDraft();
    // A folder placed where the cache file belongs makes the write fail, without depending on
    // permissions or on the user running the test.
    std::filesystem::create_directories(store().backings().ebaySellerListingsProductionPath);
    const EbayDraftUploadResult result = publish();
    EXPECT_EQ(result.listingID, listingID);
    const auto lines = uploadLogLines();
    EXPECT_TRUE(anyStartsWith(
        lines, "WARNING: Draft published and archived, but cached seller listings could not be seeded locally: "))
        << text::join(lines, "\n");
    EXPECT_FALSE(contains(lines, "Cached seller listings seeded for published draft."));
    EXPECT_FALSE(savedDraftStillThere());
    // By the time the cache is seeded the draft is already archived, so the seller sees an
    // ordinary success and only the log mentions the cache.
    EXPECT_EQ(store().lastErrorMessage(), std::nullopt);
    EXPECT_TRUE(text::startsWith(store().runs()->lastRunSummaryMessage().value_or(""), "Draft published: "));
}

TEST_F(SavedDraftPublishTest, ARefusalBeforeAnyRequestIsLoggedAndRethrownUnchanged)
{
    // No connected seller: the marketplace step refuses.
    saveDraft(makeDraft());
    const std::string message = messageOf([&] { publish(); });
    // Rules out the marker for a publish that did not fail, which would otherwise be used as the
    // expected error text below.
    EXPECT_NE(message, "<no error>");
    // This is the whole log, with no readiness, upload details or preflight line, so the refusal
    // comes before all of those. The logged error equals the text the caller receives.
    EXPECT_EQ(uploadLogLines(),
              (std::vector<std::string>{"=== eBay Draft Upload Started ===", "Draft ID: " + draft.id.uuidString(),
                                        "Environment: Live", "Result: FAILED", "Error: " + message,
                                        "=== eBay Draft Upload Finished ==="}));
    EXPECT_TRUE(savedDraftStillThere());
    EXPECT_TRUE(store().drafts()->latestDraftUploadLogPathByDraftID().contains(draft.id))
        << "the failed publish's log stays offered";
}

TEST_F(SavedDraftPublishTest, EbaysRefusalIsLoggedWithItsCredentialsRedactedAndTheDraftStays)
{
    prepareSellerAndDraft();
    // Queues a single failure answer with a code, a short message and a long message; the
    // credential sits in the long one.
    trading.enqueue("AddFixedPriceItem",
                    FakeEbayTrading::xml(FakeEbayTrading::answer(
                        "AddFixedPriceItem", "Failure", "",
                        {{"240", "The item cannot be listed or modified.",
                          "Token Bearer v^1.1#i^1#seller-access was refused for this listing."}})));
    std::string thrown;
    try {
        publish();
    } catch (const OpenAIItemIdentifierError& error) {
        thrown = error.what();
    }
    EXPECT_NE(thrown.find("v^1.1#i^1#seller-access"), std::string::npos) << "the caller gets the whole text";
    const auto lines = uploadLogLines();
    EXPECT_TRUE(contains(lines, "Result: FAILED"));
    EXPECT_FALSE(anyStartsWith(lines, "HTTP Status: ")) << "a refusal in the answer carries no HTTP status";
    ASSERT_TRUE(anyStartsWith(lines, "Error: "));
    // Goes through all the lines, not just the error line, since the same text could also be
    // logged by another step.
    for (const std::string& line : lines) EXPECT_EQ(line.find("seller-access"), std::string::npos) << line;
    EXPECT_TRUE(savedDraftStillThere());
    EXPECT_TRUE(store().drafts()->publishedDrafts().empty());
}

TEST_F(SavedDraftPublishTest, APhotoNameFromTheDraftsFileThatLeavesItsFolderUploadsNothing)
{
    prepareSellerAndDraft();
    files::writeAtomically(dataFolder.path() / "secret.jpg", std::string_view("not a draft photo"));
    std::vector<SavedDraftImage> images = draft.images;
    // Only the second of the three photos is altered. That no upload at all is recorded shows the
    // photo names are checked before the first photo is sent.
    images.at(1).storedFilename = "../../../secret.jpg";
    const std::string message = messageOf([&] { publish(draft.editorSnapshot, images); });
    EXPECT_NE(message, "<no error>");
    EXPECT_TRUE(media.uploads().empty());
    EXPECT_TRUE(trading.requests("AddFixedPriceItem").empty());
    EXPECT_TRUE(savedDraftStillThere());
}

// A create whose answer did not say what eBay did used to fail like any
// refusal, and the next publish listed the item a second time.
TEST_F(SavedDraftPublishTest, ACreateEbayDidNotConfirmLeavesTheDraftMarkedAndSoDoesClosingTheStoreMeanwhile)
{
    prepareSellerAndDraft();
    FakeEbayListingCreation creation(trading, listingID);
    // The fake loses the answer to the next create, so the publish cannot tell whether the listing
    // was made.
    creation.deliverNext(FakeEbayListingCreation::Delivery::dropped);
    // Returns the text only for the unknown-outcome error. A normal return gives the marker, and
    // any other exception leaves the lambda and fails the test.
    const auto error = [&] {
        try {
            publish();
        } catch (const ListingCreateOutcomeUnknownError& unknown) {
            return std::string(unknown.what());
        }
        return std::string("<no unknown outcome>");
    }();
    EXPECT_EQ(error, "The listing may already exist on eBay: The network connection was lost.");
    const auto lines = uploadLogLines();
    EXPECT_TRUE(contains(lines, "Result: OUTCOME UNKNOWN")) << text::join(lines, "\n");
    EXPECT_TRUE(contains(lines, "The draft is kept and marked; its next publish sends the same UUID " +
                                    listingUUID(draft.id) + ", which eBay refuses if this create made the listing."));
    ASSERT_TRUE(savedDraftStillThere());
    const std::optional<Date> markedAt = store().drafts()->savedDraftWithID(draft.id)->unconfirmedPublishAt;
    // The mark is the time of the publish by the fixture's clock, so it can be compared exactly,
    // in memory and in the file.
    EXPECT_EQ(markedAt, now);
    // Draft writes are queued, so they are flushed before the file is read; otherwise it could
    // still hold the unmarked draft.
    store().drafts()->files().flushSavedDraftWrites();
    EXPECT_EQ(draftFiles().loadSavedDrafts().at(0).unconfirmedPublishAt, now);
    EXPECT_TRUE(store().drafts()->publishedDrafts().empty());

    // A second draft whose create is on its way when the store closes: the
    // request is cut off, and the next launch finds the draft marked.
    saveDraft(makeDraft());
    // The server's thread may still be in the handler when the test ends, so
    // the handler shares what it waits on rather than reading the test's stack.
    struct HeldCreate {
        std::atomic<bool> arrived = false;
        std::atomic<bool> released = false;
    };
    const auto held = std::make_shared<HeldCreate>();
    trading.setHandler("AddFixedPriceItem", [held](const RecordedRequest&) {
        held->arrived = true;
        // Waits at most 1000 times 10 ms, about ten seconds, so the server's thread ends by itself
        // even if the test stops before releasing it.
        for (int wait = 0; wait < 1000 && !held->released; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return FakeEbayTrading::xml(createdAnswer("110554459382"));
    });
    // Taken before the store is reopened, so the check at the end reads the workspace the draft
    // was published from.
    const DraftStorageCoordinator workspaceFiles = draftFiles();
    // Starts the publish without waiting for its end, which lets the test close the store while
    // the create is still open.
    store().publishing()->startSavedDraftPublish(
        {.draftID = draft.id, .snapshot = draft.editorSnapshot, .images = draft.images});
    ASSERT_TRUE(testing_support::processEventsUntil([&] { return held->arrived.load(); }, std::chrono::seconds(60)));
    EXPECT_FALSE(store().drafts()->savedDraftWithID(draft.id)->unconfirmedPublishAt) << "not before the store closes";
    reopenStore();
    // Released only after the reopening, so no answer could reach the old store before it closed.
    held->released = true;
    const auto onDisk = workspaceFiles.loadSavedDrafts();
    const auto cutOff = std::find_if(onDisk.begin(), onDisk.end(),
                                     [&](const SavedListingDraft& each) { return each.id == draft.id; });
    ASSERT_NE(cutOff, onDisk.end());
    EXPECT_TRUE(cutOff->unconfirmedPublishAt) << "closing marked the draft whose create it cut off";
}

// A link in a photo folder, or a photo folder that is a link, used to send a
// file from anywhere on the disk to eBay, and the archive wrote through a
// linked "published-images".
TEST_F(SavedDraftPublishTest, PhotosReachedThroughSymbolicLinksNeverReachEbayOrLeaveTheDataFolder)
{
    signIn();
    cacheAccountData();
    storeCategory();
    const std::filesystem::path images = store().backings().draftImagesDirectoryPath;
    const std::filesystem::path published = store().backings().publishedDraftImagesFolder;
    enum class Link { photo, draftPhotoFolder, publishedPhotoFolder };
    // The seller is set up once, while each pass saves its own draft and uses its own outside
    // folder, "elsewhere-0" to "elsewhere-2".
    for (const Link link : {Link::photo, Link::draftPhotoFolder, Link::publishedPhotoFolder}) {
        SCOPED_TRACE(static_cast<int>(link));
        saveDraft(makeDraft());
        const std::filesystem::path outside = dataFolder.path() /
                                              ("elsewhere-" + std::to_string(static_cast<int>(link)));
        std::filesystem::create_directories(outside);
        const std::string front = draft.images.front().storedFilename;
        switch (link) {
        case Link::photo:
            files::writeAtomically(outside / "private.jpg", std::string_view("PRIVATE"));
            // The real photo has to go first, because a link cannot be created under a name that
            // exists.
            std::filesystem::remove(images / front);
            std::filesystem::create_symlink(outside / "private.jpg", images / front);
            break;
        case Link::draftPhotoFolder:
            // The photos are moved and not dropped, so they can still be reached through the link
            // as regular files. The refusal can then come only from the folder being a link.
            for (const auto& image : draft.images)
                std::filesystem::rename(images / image.storedFilename, outside / image.storedFilename);
            std::filesystem::remove_all(images);
            std::filesystem::create_directory_symlink(outside, images);
            break;
        case Link::publishedPhotoFolder:
            std::filesystem::remove_all(published);
            std::filesystem::create_directory_symlink(outside, published);
            break;
        }
        const auto outsideNames = [&] {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(outside))
                names.push_back(entry.path().filename().string());
            // A directory is listed in no fixed order, so the names are sorted to make two
            // listings comparable.
            std::sort(names.begin(), names.end());
            return names;
        };
        // Taken after the link is set up, so files the test itself placed outside count as already
        // there.
        const std::vector<std::string> before = outsideNames();
        // The fakes keep their requests across passes, so the checks compare with these counts and
        // not with zero.
        const std::size_t uploadsBefore = media.uploads().size();
        const std::size_t createsBefore = trading.requests("AddFixedPriceItem").size();

        if (link == Link::publishedPhotoFolder) {
            // The photos themselves are fine: the listing goes live, and the
            // archive refuses to write its copies through the link.
            EXPECT_EQ(publish().listingID, listingID);
            EXPECT_TRUE(savedDraftStillThere());
            EXPECT_EQ(store().lastErrorMessage(),
                      "Draft published on eBay, but the app could not archive/remove it locally. Do not republish "
                      "this draft until the local issue is resolved. Error: The photo folder published-images is a "
                      "symbolic link, so no photo is read from it or written into it.");
        } else {
            EXPECT_EQ(messageOf([&] { publish(); }), "API request failed (-1): Failed to read image for eBay upload (" +
                                                         front +
                                                         "): it is not a regular file inside its photo folder.");
            EXPECT_EQ(media.uploads().size(), uploadsBefore) << "nothing reached eBay";
            EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), createsBefore);
            EXPECT_TRUE(savedDraftStillThere());
        }
        EXPECT_EQ(outsideNames(), before) << "nothing written outside the data folder";

        // Deleting the draft leaves whatever the links lead to.
        store().drafts()->deleteSavedDrafts({draft.id});
        store().drafts()->files().flushSavedDraftWrites();
        EXPECT_EQ(outsideNames(), before) << "nothing deleted outside the data folder";
        for (const auto& folder : {images, published}) {
            if (!std::filesystem::is_symlink(folder)) continue;
            // Removing a symbolic link deletes the link and leaves its target. The real folder is
            // put back because the next pass saves and publishes photos there; folders that are
            // not links are skipped.
            std::filesystem::remove(folder);
            std::filesystem::create_directories(folder);
        }
    }
}

TEST_F(SavedDraftPublishTest, AnUploadLogThatCannotBeCreatedEndsThePublishChangingNothing)
{
    prepareSellerAndDraft();
    store().runs()->setLastRunLogFilePath("earlier.log");
    std::filesystem::remove_all(appFolder / "logs");
    // A plain file under the folder's name prevents the log from being created.
    files::writeAtomically(appFolder / "logs", std::string_view("a file where the folder belongs"));
    EXPECT_NE(messageOf([&] { publish(); }), "<no error>");
    EXPECT_EQ(store().runs()->lastRunLogFilePath(), "earlier.log");
    EXPECT_FALSE(store().drafts()->latestDraftUploadLogPathByDraftID().contains(draft.id));
    // The log is opened before the first request, so failing there leaves eBay untouched and the
    // earlier log path in place.
    EXPECT_TRUE(ebay.requests().empty());
}

TEST_F(SavedDraftPublishTest, ThePreviewPictureIsTheNewestRecordsFirstPhotoOnly)
{
    prepareSellerAndDraft();
    // The list runs from newest to oldest, and this newest record has no photo. The answer is
    // therefore empty although the older record has one: there is no falling back to earlier
    // publishes.
    PublishedDraftRecord newest;
    newest.sourceDraftID = draft.id;
    PublishedDraftRecord older;
    older.sourceDraftID = draft.id;
    older.images.emplace_back(Uuid::random(), "front.jpg", "older.jpg");
    store().drafts()->setPublishedDrafts({newest, older});
    EXPECT_EQ(store().publishing()->publishedDraftPreviewImageURL(draft.id), std::nullopt);
    store().drafts()->setPublishedDrafts({older});
    // With only the older record left, the URL uses the photo's stored name, "older.jpg", and not
    // "front.jpg".
    EXPECT_EQ(store().publishing()->publishedDraftPreviewImageURL(draft.id),
              Url::fromFilePath(store().backings().publishedDraftImagesFolder / "older.jpg"));
    EXPECT_EQ(store().publishing()->publishedDraftPreviewImageURL(Uuid::random()), std::nullopt);
}

} // namespace
} // namespace quendral
