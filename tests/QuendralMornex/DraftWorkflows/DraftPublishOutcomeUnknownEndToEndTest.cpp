// The application object on a scratch data folder against the fake eBay,
// whose AddFixedPriceItem answers as eBay does with Item.UUID: eBay makes the
// listing, and its answer never says so (the connection drops, a 500, a 504
// after a delay, Success without an ItemID, with a blank one or with one that
// is no number). For a saved draft, a draft of the last run and a bulk
// publish alike, the seller is told the listing may exist, the draft stays in
// Saved Drafts marked so (in memory and on disk), and publishing it again
// sends the same UUID, which eBay refuses with error 488 naming the listing
// it made: the draft moves into the published history with that listing, and
// eBay holds one listing, not two.
//
// Then one table of the answers a publish can meet after such a create: a
// repeat refused while the draft is unchanged or after the seller edited it,
// minutes later or within the second of the mark (the listing is then revised
// to the edits), repeats whose DuplicateInvocationDetails say the earlier call
// is still running or failed, or whose item id is no number (the outcome
// stays unknown), a first answer that fails while naming the listing, and a
// success naming an item id that is no number. Each row holds what eBay keeps,
// what is archived and what the seller reads.
//
// Last, a table of the troubles that end a publish, on a saved draft and in a
// bulk publish: eBay answering the create with a 503 (the listing may exist)
// or a 429, and eBay's address refusing the connection. The draft's status
// line and the alert say what happened in the seller's words; the upload log
// keeps the status.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/DraftWorkflows/DraftPublishWiring.h"
#include "QuendralMornex/DraftWorkflows/DraftWorkflowController.h"
#include "QuendralMornex/DraftWorkingCopies/DraftWorkingCopies.h"
#include "QuendralMornex/PhotoLibraryStore/PhotoLibraryStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/QtTestSupport.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralMornex/Shell/ContentView.h"
#include "QuendralMornex/Shell/QuendralMornex.h"
#include "support/FakeEbayListingCreation.h"
#include "support/LoopbackHttpServer.h"

namespace quendral {
namespace {

using namespace std::chrono_literals;
using testing_support::processEventsUntil;
using Delivery = FakeEbayListingCreation::Delivery;
using Repeat = FakeEbayListingCreation::Repeat;

enum class Road { savedDraft, postRunDraft, bulk };

constexpr const char* unknownPrefix = "The listing may already exist on eBay: ";

/// The application with a signed-in seller, against the fake eBay whose
/// creates answer as eBay does with Item.UUID.
struct PublishAgainHarness : test_support::DraftPublishStoreFixture {
    FakeEbayListingCreation creation{trading, listingID};
    std::unique_ptr<QuendralMornexApp> app;

    ~PublishAgainHarness() override
    {
        adoptStore(nullptr);
        app.reset();
    }

    ContentView& view() { return *app->contentView(); }
    const DraftOperationsViewState& operations() { return view().viewState().operationsState(); }

    void launch()
    {
        app = std::make_unique<QuendralMornexApp>(environment(),
                                                  testing_support::updateControllerCheckingAt("http://127.0.0.1:9/"));
        adoptStore(app->store());
        signIn();
        cacheAccountData();
        storeCategory();
    }

    void confirmPublishDialog()
    {
        ASSERT_TRUE(view().dialogs()->presented(WorkspaceDialogs::Dialog::draftPublish));
        view().dialogs()->press(WorkspaceDialogs::key(WorkspaceDialogs::Dialog::draftPublish), 0);
        ASSERT_TRUE(operations().draftPublishTask);
        ASSERT_TRUE(processEventsUntil([&] { return !operations().draftPublishTask; }, 90s));
    }

    void publishSaved(const Uuid& draftID)
    {
        view().draftPublishWiring()->presentSavedDraftPublishConfirmation(draftID);
        confirmPublishDialog();
    }

    void publishBulk(const std::vector<Uuid>& draftIDs)
    {
        view().viewState().updateDraftsState([&](DraftsViewState& state) {
            state.selectedSavedDraftIDsForBulkEditing = {draftIDs.begin(), draftIDs.end()};
        });
        view().draftPublishWiring()->presentSavedDraftBulkPublishConfirmation();
        confirmPublishDialog();
    }

    /// A row of the last run with the photos of a ready draft, its working
    /// copy that draft's listing.
    Uuid addReadyRow()
    {
        const SavedListingDraft ready = makeDraft();
        ImageRow row{.id = Uuid::random(), .images = {}, .createdAt = now};
        const auto library = store().backings().imageFolder;
        files::createDirectories(library);
        for (const SavedDraftImage& image : ready.images) {
            std::filesystem::copy_file(store().backings().draftImagesDirectoryPath / image.storedFilename,
                                       library / image.storedFilename);
            row.images.push_back(ImportedImage(Uuid::random(), image.originalFilename, image.storedFilename, now));
        }
        RowRunResult result;
        result.rowID = row.id;
        result.status = RowRunStatus::success;
        result.identifiedItem = ready.identifiedItem;
        result.ebayTitleSuggestion = ready.editorSnapshot.title;
        store().photoLibrary()->setRows({row});
        store().photoLibrary()->setRowRunResultsByRowID({{row.id, result}});
        DraftWorkingCopies& copies = *view().draftWorkingCopies();
        const ListingEditorSnapshot unedited = *copies.originalPostRunDraftSnapshot(row.id);
        copies.editSavedDraftWorkingSnapshot(row.id, unedited,
                                             [&](ListingEditorSnapshot& snapshot) { snapshot = ready.editorSnapshot; });
        return row.id;
    }

    std::vector<SavedListingDraft> savedOnDisk()
    {
        store().drafts()->files().flushSavedDraftWrites();
        return draftFiles().loadSavedDrafts();
    }
};

struct DraftPublishOutcomeUnknownEndToEndTest : ::testing::TestWithParam<std::tuple<Delivery, Road>>,
                                                PublishAgainHarness {};

TEST_P(DraftPublishOutcomeUnknownEndToEndTest, TheSellerIsToldTheDraftStaysMarkedAndTheSecondPublishFindsTheListing)
{
    const auto [delivery, road] = GetParam();
    launch();
    creation.deliverNext(delivery);

    // First publish: eBay makes the listing, and its answer does not say so.
    Uuid draftID;
    SavedListingDraft other;
    if (road == Road::postRunDraft) {
        const Uuid row = addReadyRow();
        view().draftWorkflows()->presentPostRunDraftPublishConfirmation(row);
        confirmPublishDialog();
        EXPECT_FALSE(store().photoLibrary()->rowWithID(row)) << "the row's draft lives on in Saved Drafts";
        ASSERT_EQ(store().drafts()->savedDrafts().size(), 1U) << store().lastErrorMessage().value_or("");
        draftID = store().drafts()->savedDrafts().front().id;
        EXPECT_EQ(store().drafts()->savedDrafts().front().sourceRowID, row);
        EXPECT_EQ(store().lastErrorMessage().value_or("").rfind(unknownPrefix, 0), 0U)
            << store().lastErrorMessage().value_or("");
        EXPECT_NE(store().lastErrorMessage()->find("The draft is kept in Saved Drafts and marked"), std::string::npos);
    } else if (road == Road::savedDraft) {
        prepareSellerAndDraft();
        draftID = draft.id;
        publishSaved(draftID);
        const std::string& status = operations().draftUploadStatusByDraftID.at(draftID);
        EXPECT_EQ(status.rfind(unknownPrefix, 0), 0U) << status;
        EXPECT_NE(status.find("The draft is kept and marked; publishing it again is safe"), std::string::npos);
        EXPECT_EQ(store().lastErrorMessage(), status) << "the alert says the same";
    } else {
        prepareSellerAndDraft();
        other = draft;
        saveDraft(makeDraft());
        draftID = draft.id;
        // The newer draft goes first: its create is the unconfirmed one.
        publishBulk({other.id, draftID});
        EXPECT_EQ(operations().savedDraftBulkPublishStatusMessage, "Published 1 draft \u2022 1 may already be on eBay");
        ASSERT_TRUE(operations().draftBulkPublishFailureAlertContext);
        EXPECT_EQ(operations().draftBulkPublishFailureAlertContext->unconfirmedCount, 1);
        const auto alert = view().dialogs()->presented(WorkspaceDialogs::Dialog::bulkPublishFailureAlert);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title, "1 Draft May Already Be on eBay");
        EXPECT_EQ(operations().draftUploadStatusByDraftID.at(draftID).rfind(unknownPrefix, 0), 0U);
        view().viewState().updateOperationsState(
            [](DraftOperationsViewState& state) { state.draftBulkPublishFailureAlertContext.reset(); });
    }

    const std::vector<FakeEbayListingCreation::Listing> made = creation.listings();
    ASSERT_EQ(made.front().uuid, listingUUID(draftID)) << "the draft's fixed UUID";
    const std::string firstListing = made.front().itemID;
    const SavedListingDraft* kept = store().drafts()->savedDraftWithID(draftID);
    ASSERT_TRUE(kept) << "the draft is kept";
    EXPECT_TRUE(kept->unconfirmedPublishAt) << "and marked";
    bool markedOnDisk = false;
    for (const SavedListingDraft& each : savedOnDisk())
        if (each.id == draftID) markedOnDisk = each.unconfirmedPublishAt.has_value();
    EXPECT_TRUE(markedOnDisk);
    for (const PublishedDraftRecord& record : store().drafts()->publishedDrafts())
        EXPECT_NE(record.sourceDraftID, draftID) << "not counted as published yet";

    // Second publish: the same UUID; eBay refuses it with the listing it made.
    view().viewState().updateOperationsState(
        [&](DraftOperationsViewState& state) { state.draftUploadStatusByDraftID.erase(draftID); });
    if (road == Road::bulk)
        publishBulk({draftID});
    else
        publishSaved(draftID);

    std::size_t sentWithTheDraftsUUID = 0;
    for (const std::string& uuid : FakeEbayListingCreation::sentUUIDs(trading)) {
        EXPECT_FALSE(uuid.empty()) << "every create carries a UUID";
        sentWithTheDraftsUUID += uuid == listingUUID(draftID);
    }
    EXPECT_EQ(sentWithTheDraftsUUID, 2U) << "the second publish carries the same UUID";
    std::size_t listingsOfTheDraft = 0;
    for (const auto& listing : creation.listings()) listingsOfTheDraft += listing.uuid == listingUUID(draftID);
    EXPECT_EQ(listingsOfTheDraft, 1U) << "eBay holds one listing of the draft, not two";

    EXPECT_FALSE(store().drafts()->savedDraftWithID(draftID)) << "archived as published";
    bool archived = false;
    for (const PublishedDraftRecord& record : draftFiles().loadPublishedDrafts()) {
        if (record.sourceDraftID != draftID) continue;
        archived = true;
        ASSERT_EQ(record.publishEvents.size(), 1U);
        EXPECT_EQ(record.publishEvents.front().listingID, firstListing) << "the listing the first create made";
    }
    EXPECT_TRUE(archived);
    EXPECT_EQ(operations().draftUploadStatusByDraftID.at(draftID).rfind("Published listing " + firstListing, 0), 0U)
        << operations().draftUploadStatusByDraftID.at(draftID);
}

std::string outcomeCaseName(const ::testing::TestParamInfo<std::tuple<Delivery, Road>>& info)
{
    static const char* const deliveries[] = {"Answered",         "Dropped",     "ServerError",     "GatewayLate",
                                             "SuccessWithoutID", "BlankItemID", "NonNumericItemID"};
    static const char* const roads[] = {"SavedDraft", "PostRunDraft", "Bulk"};
    return std::string(deliveries[static_cast<int>(std::get<0>(info.param))]) +
           roads[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    EveryUnknownAnswerOnEveryRoad, DraftPublishOutcomeUnknownEndToEndTest,
    ::testing::Combine(::testing::Values(Delivery::dropped, Delivery::serverError, Delivery::gatewayTimeoutAfterDelay,
                                         Delivery::successWithoutItemID, Delivery::successWithBlankItemID,
                                         Delivery::successWithNonNumericItemID),
                       ::testing::Values(Road::savedDraft, Road::postRunDraft, Road::bulk)),
    outcomeCaseName);

/// One answer a publish can meet, and what it must leave behind.
struct RepeatCase {
    const char* name;
    /// How the answer to the first create, which makes the listing, arrives.
    Delivery first;
    /// How eBay refuses the second publish's create; none: no second publish.
    std::optional<Repeat> repeat;
    /// Whether, and when, the seller edits the marked draft's title and price
    /// before publishing again.
    enum class Edit { none, minutesLater, sameSecond } edit;
    enum class Ends {
        /// Archived with the listing, which holds the archived content.
        archived,
        /// Kept in Saved Drafts and marked: eBay's answer does not say what it did.
        keptMarked,
    } ends;
    /// What the seller reads: the start of the draft's status line, then a part of it.
    std::string readsFrom;
    std::string readsPart;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

struct DraftPublishRepeatAnswerEndToEndTest : ::testing::TestWithParam<RepeatCase>, PublishAgainHarness {};

TEST_P(DraftPublishRepeatAnswerEndToEndTest, EbayKeepsOneListingAndTheArchiveAndTheSellerSayWhatItHolds)
{
    const RepeatCase& c = GetParam();
    const std::string madeTitle = "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10";
    const std::string editedTitle = "1989 Upper Deck Ken Griffey Jr. #1 Star Rookie PSA 10 Gem Mint";
    launch();
    prepareSellerAndDraft();
    const Uuid draftID = draft.id;
    creation.deliverNext(c.first);
    publishSaved(draftID);

    if (c.repeat) {
        ASSERT_TRUE(store().drafts()->savedDraftWithID(draftID)) << "kept after the first publish";
        creation.refuseNextRepeat(*c.repeat);
        if (c.edit != RepeatCase::Edit::none) {
            // Save times are whole seconds: an edit in the mark's own second is an edit all the same.
            if (c.edit == RepeatCase::Edit::minutesLater) now = now + std::chrono::minutes(10);
            const SavedListingDraft& marked = *store().drafts()->savedDraftWithID(draftID);
            view().draftWorkingCopies()->editSavedDraftWorkingSnapshot(draftID, marked.editorSnapshot,
                                                                       [&](ListingEditorSnapshot& snapshot) {
                                                                           snapshot.title = editedTitle;
                                                                           snapshot.listPrice = "239";
                                                                       });
        }
        view().viewState().updateOperationsState(
            [&](DraftOperationsViewState& state) { state.draftUploadStatusByDraftID.erase(draftID); });
        publishSaved(draftID);
    }

    // What eBay holds: one listing of the draft, with the content it was given.
    const auto listings = creation.listings();
    ASSERT_EQ(listings.size(), 1U) << "one listing, not two";
    const FakeEbayListingCreation::Listing& held = listings.front();
    const bool revised = c.ends == RepeatCase::Ends::archived && c.edit != RepeatCase::Edit::none;
    EXPECT_EQ(held.title, revised ? editedTitle : madeTitle);
    EXPECT_EQ(held.price, revised ? "239.00" : "249.50");
    EXPECT_EQ(held.revisions, revised ? 1 : 0);

    // What is archived, and the cached live row.
    const SavedListingDraft* kept = store().drafts()->savedDraftWithID(draftID);
    std::optional<PublishedDraftRecord> archived;
    for (const PublishedDraftRecord& record : draftFiles().loadPublishedDrafts())
        if (record.sourceDraftID == draftID) archived = record;
    if (c.ends == RepeatCase::Ends::keptMarked) {
        EXPECT_FALSE(archived) << "not counted as published";
        ASSERT_TRUE(kept);
        EXPECT_TRUE(kept->unconfirmedPublishAt) << "kept and marked";
    } else {
        EXPECT_FALSE(kept) << "archived as published";
        ASSERT_TRUE(archived);
        ASSERT_EQ(archived->publishEvents.size(), 1U);
        EXPECT_EQ(archived->publishEvents.front().listingID, held.itemID);
        EXPECT_EQ(archived->editorSnapshot.title, held.title) << "the history shows what the listing holds";
        const auto& cached = store().sellerListings()->ebaySellerListingsByEnvironment();
        ASSERT_TRUE(cached.contains(EbayEnvironment::production));
        bool rowFound = false;
        for (const EbaySellerActiveListing& row : cached.at(EbayEnvironment::production).activeListings) {
            if (row.listingID != held.itemID) continue;
            rowFound = true;
            EXPECT_EQ(row.title, held.title);
            EXPECT_TRUE(text::startsWith(row.currentPrice, held.price)) << row.currentPrice;
        }
        EXPECT_TRUE(rowFound);
    }

    // What the seller reads.
    const std::string& status = operations().draftUploadStatusByDraftID.at(draftID);
    EXPECT_EQ(status.rfind(c.readsFrom, 0), 0U) << status;
    EXPECT_NE(status.find(c.readsPart), std::string::npos) << status;
}

std::string repeatCaseName(const ::testing::TestParamInfo<RepeatCase>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name))
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) name += c;
    return name;
}

const std::string firstListingID = test_support::DraftPublishStoreFixture::listingID;
using Edit = RepeatCase::Edit;

INSTANTIATE_TEST_SUITE_P(
    EachAnswer, DraftPublishRepeatAnswerEndToEndTest,
    ::testing::Values(
        RepeatCase{"RepeatAfterAnEdit", Delivery::dropped, Repeat::duplicateUUID, Edit::minutesLater,
                   RepeatCase::Ends::archived, "Published listing " + firstListingID,
                   "(listed by the earlier attempt, now revised to the draft's edits)"},
        RepeatCase{"RepeatAfterAnEditInTheMarksSecond", Delivery::dropped, Repeat::duplicateUUID, Edit::sameSecond,
                   RepeatCase::Ends::archived, "Published listing " + firstListingID,
                   "(listed by the earlier attempt, now revised to the draft's edits)"},
        RepeatCase{"RepeatUnchanged", Delivery::dropped, Repeat::duplicateUUID, Edit::none, RepeatCase::Ends::archived,
                   "Published listing " + firstListingID + " (listed by the earlier attempt) \u2022 ", ""},
        RepeatCase{"InvocationSucceeded", Delivery::dropped, Repeat::invocationSucceeded, Edit::none,
                   RepeatCase::Ends::archived,
                   "Published listing " + firstListingID + " (listed by the earlier attempt)", ""},
        RepeatCase{"InvocationInProgress", Delivery::dropped, Repeat::invocationInProgress, Edit::minutesLater,
                   RepeatCase::Ends::keptMarked, unknownPrefix, "eBay says is still in progress"},
        RepeatCase{"InvocationFailed", Delivery::dropped, Repeat::invocationFailed, Edit::none,
                   RepeatCase::Ends::keptMarked, unknownPrefix, "eBay says failed"},
        RepeatCase{"RepeatNamingNoNumber", Delivery::dropped, Repeat::duplicateUUIDNamingNoNumber, Edit::none,
                   RepeatCase::Ends::keptMarked, unknownPrefix, "Duplicate UUID used."},
        RepeatCase{"PartialFailureWithItemID", Delivery::partialFailureWithItemID, std::nullopt, Edit::none,
                   RepeatCase::Ends::archived, "Published listing " + firstListingID + " \u2022 ", ""},
        RepeatCase{"FailureWithItemID", Delivery::failureWithItemID, std::nullopt, Edit::none,
                   RepeatCase::Ends::keptMarked, unknownPrefix, "The draft is kept and marked"},
        RepeatCase{"SuccessNamingNoNumber", Delivery::successWithNonNumericItemID, std::nullopt, Edit::none,
                   RepeatCase::Ends::keptMarked, unknownPrefix, "which is not an eBay item number"}),
    repeatCaseName);

/// How eBay ends a publish, and what the seller reads of it.
struct WordingCase {
    const char* name;
    enum class Trouble { serviceUnavailable, rateLimited, connectionRefused } trouble;
    Road road;
    /// The draft's status line after the publish.
    std::string status;
    /// The alert (the store's last error message); empty: none is raised.
    std::string alert;
    /// What the upload log keeps of eBay's answer; empty: not checked.
    std::string logged;
};

std::ostream& operator<<(std::ostream& out, const WordingCase& c) { return out << c.name; }

struct DraftPublishFailureWordingEndToEndTest : ::testing::TestWithParam<WordingCase>, PublishAgainHarness {
    std::shared_ptr<std::atomic<bool>> refuseConnections = std::make_shared<std::atomic<bool>>(false);

    DraftPublishFailureWordingEndToEndTest()
    {
        // eBay's services stop answering at their address once the seller is set up.
        const Url origin = ebay.origin();
        const Url closed = *Url::parse("http://127.0.0.1:" + std::to_string(closedLoopbackPort()));
        addresses.ebay.apiBaseURL = [refuse = refuseConnections, origin, closed](EbayEnvironment) {
            return refuse->load() ? closed : origin;
        };
    }
};

TEST_P(DraftPublishFailureWordingEndToEndTest, EbaysTroubleItsLimitOrARefusedConnectionIsToldInTheSellersWords)
{
    const WordingCase& c = GetParam();
    launch();
    prepareSellerAndDraft();
    switch (c.trouble) {
    case WordingCase::Trouble::serviceUnavailable:
        trading.enqueue("AddFixedPriceItem", ScriptedResponse::text("Service Unavailable", 503));
        break;
    case WordingCase::Trouble::rateLimited:
        trading.enqueue("AddFixedPriceItem", ScriptedResponse::text("Too Many Requests", 429));
        break;
    case WordingCase::Trouble::connectionRefused: refuseConnections->store(true); break;
    }
    store().clearLastErrorMessages();

    if (c.road == Road::bulk)
        publishBulk({draft.id});
    else
        publishSaved(draft.id);

    EXPECT_EQ(operations().draftUploadStatusByDraftID.at(draft.id), c.status);
    EXPECT_EQ(store().lastErrorMessage().value_or(""), c.alert);
    if (c.road == Road::bulk) {
        EXPECT_EQ(operations().savedDraftBulkPublishStatusMessage.value_or("").find("API request failed"),
                  std::string::npos);
    } else {
        const auto& locks = store().operationLocks();
        const auto publish = std::find_if(locks.begin(), locks.end(), [](const AppOperationLock& lock) {
            return lock.kind == AppOperationKind::publishSavedDraft;
        });
        ASSERT_NE(publish, locks.end());
        EXPECT_EQ(publish->status.kind, AppOperationStatus::Kind::failed);
        for (const std::string& shown : {publish->status.message, publish->detail}) {
            EXPECT_EQ(shown.find("API request failed"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("(-1)"), std::string::npos) << shown;
        }
    }
    if (!c.logged.empty()) {
        const auto lines = unstampedLines(logs("ebay-draft-upload-").back());
        EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) {
            return line.find(c.logged) != std::string::npos;
        })) << text::join(lines, "\n");
    }
}

constexpr const char* savedDraftAdvice =
    " The draft is kept and marked; publishing it again is safe, as eBay refuses a second listing of the same draft, "
    "and edits made meanwhile reach a listing already made by a revision.";
const std::string refusedConnection =
    "Could not reach eBay: its server refused the connection. Check the network connection (and any proxy) and try "
    "again.";
const std::string limited = "eBay is limiting requests right now. Wait a minute and try again.";

INSTANTIATE_TEST_SUITE_P(
    EachTrouble, DraftPublishFailureWordingEndToEndTest,
    ::testing::Values(
        WordingCase{"CreateAnswered503", WordingCase::Trouble::serviceUnavailable, Road::savedDraft,
                    std::string(unknownPrefix) + "eBay is having trouble right now." + savedDraftAdvice,
                    std::string(unknownPrefix) + "eBay is having trouble right now." + savedDraftAdvice,
                    "API request failed (503): "},
        WordingCase{"CreateAnswered429", WordingCase::Trouble::rateLimited, Road::savedDraft,
                    "Upload failed: " + limited, "Failed to upload draft to eBay: " + limited, "HTTP Status: 429"},
        WordingCase{"ConnectionRefused", WordingCase::Trouble::connectionRefused, Road::savedDraft,
                    "Upload failed: " + refusedConnection, "Failed to upload draft to eBay: " + refusedConnection, ""},
        WordingCase{"BulkCreateAnswered503", WordingCase::Trouble::serviceUnavailable, Road::bulk,
                    std::string(unknownPrefix) + "eBay is having trouble right now." + savedDraftAdvice, "", ""},
        WordingCase{"BulkCreateAnswered429", WordingCase::Trouble::rateLimited, Road::bulk, "Upload failed: " + limited,
                    "", ""},
        WordingCase{"BulkConnectionRefused", WordingCase::Trouble::connectionRefused, Road::bulk,
                    "Upload failed: " + refusedConnection, "", ""}),
    [](const ::testing::TestParamInfo<WordingCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace quendral
