// The Active Listing Editor's backend over the real store and main view: what
// the sheet and its header show from opening to editing, a failed load and its
// retry, the end of a session, and publishes and fills that finish after the
// seller closed their session and opened another one.

#include "QuendralMornex/SellerListings/ActiveListingEditor.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "QuendralMornex/SellerListings/ActiveListingEditorFixture.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"

namespace quendral {
namespace {

namespace fs = std::filesystem;
using testing_support::processEventsFor;
using testing_support::processEventsUntil;

struct ActiveListingEditorTest : ::testing::Test, test_support::ActiveListingEditorFixture {
    static constexpr const char* listingTitle = "1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10";

    /// The header as the sheet draws it, in one line per value.
    struct Header {
        QString titleLine;
        QString itemID;
        QString stateLabel;
        bool canPublish = false;
        double publishOpacity = 0;
        bool actionsDisabled = false;
        friend bool operator==(const Header&, const Header&) = default;
    };
    Header header() const
    {
        const ActiveListingEditor& e = editor();
        return {e.headerTitleLine(), e.itemIDText(),           e.editorStateLabel(),
                e.canPublishEdits(), e.publishButtonOpacity(), e.areEditorActionsDisabled()};
    }
};

TEST_F(ActiveListingEditorTest, TheSheetAndHeaderFollowTheListingFromOpeningToEditing)
{
    // Nothing open: no listing, no badge, no actions.
    EXPECT_EQ(editor().contentState(), ActiveListingEditor::Unavailable);
    EXPECT_EQ(header(), (Header{"Load a live eBay listing into the draft-style editor.", "", "", false, 0.28, false}));

    // Opening: the row's header over the progress placeholder while eBay is asked.
    test_support::AnswerGate getItem;
    getItem.hold();
    trading.setHandler("GetItem", [&](const RecordedRequest&) {
        getItem.pass();
        return FakeEbayTrading::xml(FakeEbayTrading::answer("GetItem", "Success", getItemContent()));
    });
    view->sellerListingsWorkspace()->editListing(QString::fromStdString(listingID));
    ASSERT_TRUE(processEventsUntil([&] { return editor().loadingShowsProgress(); }));
    EXPECT_EQ(editor().contentState(), ActiveListingEditor::Loading);
    EXPECT_EQ(editor().loadingTitle(), QStringLiteral("Loading the live listing into the draft-style editor..."));
    EXPECT_FALSE(editor().hasSession());
    EXPECT_EQ(header(), (Header{listingTitle, listingID, "", false, 0.28, false}));
    getItem.open();

    // Loaded and unchanged: valid, nothing to publish.
    ASSERT_TRUE(processEventsUntil([&] { return editor().hasSession(); }));
    EXPECT_EQ(editor().draftID().toStdString(), session()->draftID.uuidString());
    EXPECT_EQ(header(), (Header{listingTitle, listingID, "Valid", false, 0.28, false}));
    EXPECT_TRUE(editor().editorStateIsReady());
    EXPECT_FALSE(editor().showsOpenLastLog());

    // An edit: ready to update. A required field emptied: needs attention, dimmed.
    edit([](ListingEditorSnapshot& s) { s.title = "Griffey Rookie PSA 10"; });
    EXPECT_EQ(header(), (Header{listingTitle, listingID, "Ready to Update", true, 1.0, false}));
    edit([](ListingEditorSnapshot& s) { s.fieldValuesByName["Sport"] = ""; });
    EXPECT_EQ(header(), (Header{listingTitle, listingID, "Needs Attention", false, 0.58, false}));
    EXPECT_FALSE(editor().editorStateIsReady());

    // The provider menu: a provider without a key falls back to the profile's.
    editor().chooseProvider(QStringLiteral("anthropic"));
    EXPECT_EQ(editor().effectiveProvider(), QStringLiteral("openAI"));
}

TEST_F(ActiveListingEditorTest, AFailedLoadSaysWhyAndRetryLoadsTheListing)
{
    trading.setAnswer(
        "GetItem", FakeEbayTrading::answer(
                       "GetItem", "Failure", "",
                       {{.code = "17", .shortMessage = "Item not found.", .longMessage = "The item was not found."}}));
    view->sellerListingsWorkspace()->editListing(QString::fromStdString(listingID));
    ASSERT_TRUE(processEventsUntil([&] { return editor().loadingTitle() == QStringLiteral("Edit Load Failed"); }));
    EXPECT_TRUE(editor().loadingShowsRetryButton());
    EXPECT_EQ(editor().loadingTitle(), QStringLiteral("Edit Load Failed"));
    EXPECT_EQ(editor().loadingSystemImage(), QStringLiteral("exclamationmark.triangle"));
    EXPECT_TRUE(editor().loadingDescription().startsWith(QStringLiteral("Failed to load the live listing editor: ")))
        << editor().loadingDescription().toStdString();
    EXPECT_FALSE(editor().loadingDescription().contains(QStringLiteral("API request failed")))
        << "eBay's own words, without a request's status: " << editor().loadingDescription().toStdString();
    EXPECT_FALSE(store().lastErrorMessage()) << "the placeholder tells it; the window's alert does not say it again";
    EXPECT_FALSE(session());

    trading.setAnswer("GetItem", FakeEbayTrading::answer("GetItem", "Success", getItemContent()));
    editor().retryLoad();
    EXPECT_FALSE(operations().sellerActiveListingEditFailureMessage) << "a retry starts clean";
    ASSERT_TRUE(processEventsUntil([&] { return editor().hasSession(); }));
    EXPECT_EQ(session()->listing.listingID, listingID);
}

TEST_F(ActiveListingEditorTest, ALoadEbaysTroubleEndsIsToldInTheSellersWords)
{
    for (int attempt = 0; attempt < 3; ++attempt)
        trading.enqueue("GetItem", ScriptedResponse::text("Service Unavailable", 503));
    view->sellerListingsWorkspace()->editListing(QString::fromStdString(listingID));
    ASSERT_TRUE(processEventsUntil([&] { return editor().loadingTitle() == QStringLiteral("Edit Load Failed"); }));
    EXPECT_EQ(editor().loadingDescription().toStdString(),
              "Failed to load the live listing editor: eBay is having trouble right now. Try again in a few minutes.");
}

TEST_F(ActiveListingEditorTest, CancelClosesTheNestedSheetsAndEndsTheSessionWithItsPhotos)
{
    const SellerActiveListingEditSession opened = openEditor();
    const fs::path photos = *opened.detail.imageDirectoryURL.filePath();
    ASSERT_TRUE(fs::is_directory(photos));
    const fs::path neighbour = photos.parent_path() / "another-session";
    fs::create_directories(neighbour);
    edit([](ListingEditorSnapshot& s) { s.title = "Edited"; });
    view->viewState().updateShellState(
        [&](ShellViewState& s) { s.photoViewerContext = PhotoViewerContext("Listing Photos", {}, 0); });
    editor().presentFillPhotoSelection();
    EXPECT_TRUE(editor().isShowingFillPhotoSelection());

    editor().closeSheet();
    EXPECT_FALSE(view->viewState().shellState().photoViewerContext);
    EXPECT_FALSE(operations().customItemSpecificEditorContext);
    EXPECT_FALSE(operations().sellerActiveListingEditSheetContext);
    // The router's dismissal ended the session: photos, working copy and choice gone; nothing else.
    EXPECT_FALSE(session());
    EXPECT_FALSE(fs::exists(photos));
    EXPECT_TRUE(fs::is_directory(neighbour));
    EXPECT_FALSE(view->viewState().draftsState().savedDraftSnapshotEditsByID.contains(opened.draftID));
    EXPECT_FALSE(operations().isShowingSellerActiveListingFillPhotoSelection);
    EXPECT_EQ(editor().contentState(), ActiveListingEditor::Unavailable);
}

// A publish of the first session is still waiting on eBay when the seller
// closes it and opens the listing again: it finishes its own lock as eBay
// answered and leaves the new session alone, open and unchanged.
TEST_F(ActiveListingEditorTest, APublishThatEndsAfterItsSessionClosedNeverTouchesTheNextSession)
{
    struct Case {
        const char* label;
        bool reviseSucceeds;
    };
    for (const Case c : {Case{"success", true}, Case{"failure", false}}) {
        SCOPED_TRACE(c.label);
        if (!c.reviseSucceeds) {
            trading.setHandler("ReviseFixedPriceItem", [this](const RecordedRequest&) {
                reviseGate.pass();
                return FakeEbayTrading::xml(FakeEbayTrading::answer(
                    "ReviseFixedPriceItem", "Failure", "",
                    {{.code = "291", .shortMessage = "Listing ended.", .longMessage = "The listing has ended."}}));
            });
        }
        const int revisesBefore = reviseGate.arrived();
        reviseGate.hold();
        openEditor();
        edit([](ListingEditorSnapshot& s) { s.title = "First Session Title"; });
        editor().publishEdits();
        EXPECT_TRUE(editor().isPublishing());
        EXPECT_TRUE(editor().areEditorActionsDisabled());
        ASSERT_TRUE(processEventsUntil([&] { return reviseGate.arrived() == revisesBefore + 1; }));

        // Cancel and "Edit" again, with the stop not reaching the revise already at eBay (the store's own
        // cancellation is tested with the store): the state as the seller leaves it.
        SellerActiveListingEditSession second = *session();
        second.draftID = Uuid::random();
        view->viewState().updateOperationsState([&](DraftOperationsViewState& state) {
            state.sellerActiveListingEditSession = second;
            state.sellerActiveListingEditPublishTask.reset();
        });
        edit([](ListingEditorSnapshot& s) { s.title = "Second Session Title"; });
        store().clearLastErrorMessages();

        reviseGate.open();
        ASSERT_TRUE(processEventsUntil([&] { return finished(AppOperationKind::updateSellerActiveListing); }));
        const AppOperationLock lock = locks(AppOperationKind::updateSellerActiveListing).back();
        EXPECT_EQ(lock.status.kind,
                  c.reviseSucceeds ? AppOperationStatus::Kind::succeeded : AppOperationStatus::Kind::failed);
        if (c.reviseSucceeds) {
            EXPECT_EQ(lock.detail, "Updated First Session Title on eBay.");
        }
        processEventsFor(std::chrono::milliseconds(100));
        ASSERT_TRUE(session());
        EXPECT_EQ(session()->draftID, second.draftID) << "the new editor stays open";
        EXPECT_TRUE(operations().sellerActiveListingEditSheetContext);
        EXPECT_EQ(working().title, "Second Session Title");
        EXPECT_FALSE(operations().sellerActiveListingEditFailureMessage);
        EXPECT_FALSE(store().lastErrorMessage());
        EXPECT_FALSE(editor().isPublishing());
        view->viewState().updateOperationsState(
            [](DraftOperationsViewState& state) { state.sellerActiveListingEditSession.reset(); });
        editor().closeSheet();
        store().setOperationLocks({});
    }
}

TEST_F(ActiveListingEditorTest, AFillThatEndsAfterItsSessionClosedLeavesTheNextSessionsFieldsAlone)
{
    const SellerActiveListingEditSession first = openEditor();
    edit([](ListingEditorSnapshot& s) { s.fieldValuesByName["Sport"] = ""; });
    modelGate.hold();
    editor().enrichSellerActiveListingBlankSpecifics(first.detail.images);
    EXPECT_TRUE(editor().isFilling());
    ASSERT_TRUE(processEventsUntil([&] { return modelGate.arrived() == 1; }, std::chrono::seconds(10)));

    editor().closeSheet();
    const SellerActiveListingEditSession second = openEditor();
    edit([](ListingEditorSnapshot& s) { s.fieldValuesByName["Sport"] = ""; });
    // The new session's own fill is under way when the old one ends.
    editor().enrichSellerActiveListingBlankSpecifics(second.detail.images);
    const std::optional<ViewTaskHandle> secondFill = operations().sellerActiveListingEditEnrichmentTask;
    ASSERT_TRUE(secondFill);

    modelGate.open();
    ASSERT_TRUE(processEventsUntil(
        [&] {
            const auto all = locks(AppOperationKind::fillSellerActiveListingSpecifics);
            return all.size() == 2 && !all[0].status.isActive() && !all[1].status.isActive();
        },
        std::chrono::seconds(10)));
    processEventsFor(std::chrono::milliseconds(100));
    // Only the second fill wrote into the second session.
    ASSERT_TRUE(session());
    EXPECT_EQ(session()->draftID, second.draftID);
    EXPECT_EQ(working().fieldValuesByName.at("Sport"), "Baseball");
    ASSERT_TRUE(operations().sellerActiveListingFillResultAlertContext);
    EXPECT_EQ(operations().sellerActiveListingFillResultAlertContext->updatedFieldCount, 1);
    EXPECT_FALSE(editor().isFilling());
    EXPECT_FALSE(view->viewState().draftsState().savedDraftSnapshotEditsByID.contains(first.draftID));
}

} // namespace
} // namespace quendral
