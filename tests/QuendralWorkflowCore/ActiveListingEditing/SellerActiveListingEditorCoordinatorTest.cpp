/*
 * Checks the steps behind editing a live eBay listing with plain values and recording callbacks,
 * so neither a network nor a screen is involved. Workflow::present decides whether a load is
 * wanted, Editor::loadSession carries one out, and Workflow::applyLoadResult turns its outcome
 * into a change for the presentation. The sheet, discard and header tests then work on a session
 * produced by that same load. FakeLoad supplies the callbacks and logs them in order, so comparing
 * whole call lists catches a missing call as well as an extra one. Texts are compared word for
 * word, so a reworded message has to change here too.
 */
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditorCoordinator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditSessionCoordinator.h"

namespace quendral {
namespace {

namespace Editor = SellerActiveListingEditorCoordinator;
namespace Workflow = SellerActiveListingEditPresentationWorkflowCoordinator;
namespace Sheet = SellerActiveListingEditSheetCoordinator;
namespace Lifecycle = SellerActiveListingEditSessionLifecycleCoordinator;
namespace Header = SellerActiveListingEditHeaderCoordinator;
using Calls = std::vector<std::string>;

// The fixed clock handed to loadSession through FakeLoad, which lets a rebuilt row's lastSeenAt be
// compared exactly.
const Date t0 = *date::parseIso8601("2026-12-17T15:00:00Z");

EbaySellerActiveListing row(const std::string& id, const std::string& title = "Vintage Lamp")
{
    EbaySellerActiveListing listing;
    listing.listingID = id;
    listing.title = title;
    return listing;
}

// Currency and available quantity have no member set here; a test passes them through fields,
// under the same "__ebay_" keys the rebuild reads. The image folder ends in ABC123, which is why a
// discard shows up in the logs as "discard ABC123".
EbaySellerActiveListingDetail detailWith(std::map<std::string, std::string> fields = {})
{
    EbaySellerActiveListingDetail detail;
    detail.snapshot.title = "Brass Lamp";
    detail.snapshot.sku = "LAMP-1";
    detail.snapshot.listPrice = "45.00";
    detail.snapshot.fieldValuesByName = std::move(fields);
    detail.imageDirectoryURL = Url::fromFilePath("/tmp/ebay-active-listing-edit-images/ABC123");
    return detail;
}

enum class Fetch { detail, cancellation, failure };

// Stands in for what loadSession reaches outside itself. fetch picks how the detail request ends,
// cachedRow is what the summary lookup finds (none by default), and calls keeps the order in which
// the callbacks ran.
struct FakeLoad {
    Fetch fetch = Fetch::detail;
    EbaySellerActiveListingDetail detail = detailWith();
    std::optional<EbaySellerActiveListing> cachedRow;
    Calls calls;

    // The callbacks capture this, so the FakeLoad has to outlive the returned dependencies and
    // must not be moved while they are in use. The environment passed to the fetch is ignored.
    Editor::Dependencies dependencies()
    {
        return {
            .fetchDetail =
                [this](const std::string& id, EbayEnvironment) {
                    // Logged before the switch on fetch can throw, so a cancelled or failed load
                    // still leaves "fetch ABC123" in the list.
                    calls.push_back("fetch " + id);
                    if (fetch == Fetch::cancellation) throw CancellationError();
                    if (fetch == Fetch::failure)
                        throw OpenAIItemIdentifierError::requestFailed(-1, "Missing eBay listing ID.");
                    return detail;
                },
            .summaryListing =
                [this](const std::string& id) {
                    calls.push_back("summary " + id);
                    return cachedRow;
                },
            .discardAssets = [this](const Url& folder) { calls.push_back("discard " + folder.lastPathComponent()); },
            .now = [] { return t0; },
        };
    }
};

TEST(SellerActiveListingEditor, OpeningAListingAlwaysResetsAndLoadsUnlessAlreadyLoading)
{
    // The padded ID travels on exactly as given, into the selection, the sheet context and the
    // load request. Trimming is left to loadSession, so the three values stay equal to each other
    // and to the row's own ID.
    const auto opened = Workflow::present(row(" ABC123 "), false, EbayEnvironment::sandbox);
    EXPECT_TRUE(opened.shouldCancelActiveTasks);
    EXPECT_TRUE(opened.shouldDiscardExistingSession);
    EXPECT_EQ(opened.nextSelectedListingID, " ABC123 ");
    EXPECT_EQ(opened.nextSheetContext, (SellerActiveListingEditSheetContext{" ABC123 "}));
    EXPECT_FALSE(opened.nextFailureMessage);
    EXPECT_FALSE(opened.nextLLMProvider);
    EXPECT_TRUE(opened.nextRecentlyFilledFieldKeys.empty());
    ASSERT_TRUE(opened.loadRequest);
    EXPECT_EQ(opened.loadRequest->listingID, " ABC123 ");
    EXPECT_EQ(opened.loadRequest->requestedSheetContextID, " ABC123 ");
    EXPECT_EQ(opened.loadRequest->environment, EbayEnvironment::sandbox);

    // A load already under way suppresses only the new request. The running tasks are still
    // cancelled and the old session is still dropped, just as for a first opening.
    const auto loading = Workflow::present(row("ABC123"), true, EbayEnvironment::production);
    EXPECT_TRUE(loading.shouldCancelActiveTasks);
    EXPECT_TRUE(loading.shouldDiscardExistingSession);
    EXPECT_FALSE(loading.loadRequest);
    EXPECT_FALSE(Editor::present(row("ABC123"), true).shouldLoadSession);
}

TEST(SellerActiveListingEditor, LoadOutcomes)
{
    // listingID is what gets fetched and sheetID names the sheet that asked for it; the two differ
    // when the user has moved on. calls is the complete expected log, so an empty list means that
    // no callback ran at all.
    struct Case {
        std::string name;
        Fetch fetch;
        std::string listingID, sheetID;
        SellerActiveListingEditLoadResult::Kind kind;
        Calls calls;
        std::string failure;
    };
    // A blank ID ends before the fetch. A cancellation counts as stale, not failed, so the user
    // sees no error for it. A detail that arrives for another sheet has its image folder
    // discarded, because no session will own those files, and the cached row is not looked up. The
    // last case shows that listing and sheet IDs are matched without regard to case: ABC123 loads
    // for abc123.
    const std::vector<Case> cases = {
        {"blank id", Fetch::detail, "  \n", "ABC123", SellerActiveListingEditLoadResult::Kind::stale, {}, ""},
        {"cancelled",
         Fetch::cancellation,
         "ABC123",
         "ABC123",
         SellerActiveListingEditLoadResult::Kind::stale,
         {"fetch ABC123"},
         ""},
        {"failed",
         Fetch::failure,
         " ABC123 ",
         "ABC123",
         SellerActiveListingEditLoadResult::Kind::failed,
         {"fetch ABC123"},
         // The refusal's own sentence, without a request's status.
         "Failed to load the live listing editor: Missing eBay listing ID."},
        {"another sheet",
         Fetch::detail,
         "ABC123",
         "XYZ999",
         SellerActiveListingEditLoadResult::Kind::stale,
         {"fetch ABC123", "discard ABC123"},
         ""},
        {"same sheet in other case",
         Fetch::detail,
         "ABC123",
         "abc123",
         SellerActiveListingEditLoadResult::Kind::loaded,
         {"fetch ABC123", "summary ABC123"},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fake for each case keeps the call log from carrying over.
        FakeLoad load{.fetch = c.fetch};
        const auto result = Editor::loadSession({.listingID = c.listingID, .requestedSheetContextID = c.sheetID},
                                                load.dependencies());
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(load.calls, c.calls);
        EXPECT_EQ(result.failureMessage, c.failure);
        const auto applied = Workflow::applyLoadResult(result);
        // Stale has no counterpart of the same name and becomes noChanges. The other kinds are
        // cast by number, so loaded and failed must keep the same numeric values in both enums;
        // reordering one of them breaks this check.
        EXPECT_EQ(
            static_cast<int>(applied.kind),
            static_cast<int>(c.kind == SellerActiveListingEditLoadResult::Kind::stale
                                 ? SellerActiveListingEditPresentationLoadApplication::Kind::noChanges
                                 : static_cast<SellerActiveListingEditPresentationLoadApplication::Kind>(c.kind)));
    }
}

TEST(SellerActiveListingEditor, LoadedSessionUsesTheCachedRowOrRebuildsIt)
{
    // The cached title differs from the detail's "Brass Lamp", so the title shows which source the
    // session's listing came from.
    FakeLoad cached{.cachedRow = row("ABC123", "Cached Lamp")};
    const auto first = Editor::loadSession({.listingID = "ABC123", .requestedSheetContextID = "ABC123"},
                                           cached.dependencies());
    const auto second = Editor::loadSession({.listingID = "ABC123", .requestedSheetContextID = "ABC123"},
                                            cached.dependencies());
    ASSERT_TRUE(first.session && second.session);
    EXPECT_EQ(first.session->listing.title, "Cached Lamp");
    // Every load is a new session, so no edit buffer of an earlier one is reused.
    EXPECT_NE(first.session->draftID, second.session->draftID);
    EXPECT_NE(*first.session, *second.session);

    struct Case {
        std::optional<std::string> quantity;
        std::optional<int> expected;
    };
    // The whole text has to be an integer that fits: a sign is accepted, while a trailing space, a
    // word, an empty text or a twenty-digit number gives no quantity. "+7" becomes 7 and "7 "
    // becomes nothing. An unreadable quantity does not fail the load, since the session is still
    // expected below.
    for (const Case& c : std::vector<Case>{{"7", 7},
                                           {"+7", 7},
                                           {"-2", -2},
                                           {"7 ", std::nullopt},
                                           {"seven", std::nullopt},
                                           {"", std::nullopt},
                                           {"99999999999999999999", std::nullopt},
                                           {std::nullopt, std::nullopt}}) {
        std::map<std::string, std::string> fields{{"__ebay_currency", "USD"}};
        // The key is left out for the last case, so a missing field is tested apart from an empty
        // one.
        if (c.quantity) fields["__ebay_available_quantity"] = *c.quantity;
        FakeLoad rebuilt{.detail = detailWith(fields)};
        // With no cached row the listing is rebuilt from the detail. The leading space in the ID
        // is gone from the rebuilt row, which carries the trimmed ABC123.
        const auto result = Editor::loadSession({.listingID = " ABC123", .requestedSheetContextID = "ABC123"},
                                                rebuilt.dependencies());
        ASSERT_TRUE(result.session);
        const EbaySellerActiveListing& listing = result.session->listing;
        EXPECT_EQ(listing.quantityAvailable, c.expected) << c.quantity.value_or("(none)");
        EXPECT_EQ(listing.listingID, "ABC123");
        EXPECT_EQ(listing.title, "Brass Lamp");
        EXPECT_EQ(listing.sku, "LAMP-1");
        EXPECT_EQ(listing.currentPrice, "45.00");
        EXPECT_EQ(listing.currency, "USD");
        // The fixture supplies no status, yet the rebuilt row reads "Active"; its last-seen time
        // is the clock's and its current price is the detail's list price.
        EXPECT_EQ(listing.listingStatus, "Active");
        EXPECT_EQ(listing.lastSeenAt, t0);
        // What the detail does not tell stays unset in the rebuilt row instead of being filled
        // with a zero or a made-up date.
        EXPECT_FALSE(listing.quantitySold || listing.startTime || listing.endTime || listing.viewItemURL);
    }
}

TEST(SellerActiveListingEditSheet, ContentAndPlaceholder)
{
    FakeLoad load;
    const auto session =
        Editor::loadSession({.listingID = "ABC123", .requestedSheetContextID = "ABC123"}, load.dependencies()).session;
    // The session belongs to ABC123 while its row is spelled abc123, so these checks also cover
    // matching without regard to case.
    const std::vector<EbaySellerActiveListing> rows = {row("XYZ999"), row("abc123")};
    using Kind = SellerActiveListingEditSheetContentState::Kind;
    EXPECT_EQ(Sheet::resolveContentState("abc123", rows, session).kind, Kind::loaded);
    // A session for a different listing does not count as loaded. The sheet shows the row it was
    // opened for, XYZ999, in its loading state, so one listing's edits cannot appear under
    // another's sheet.
    const auto loading = Sheet::resolveContentState("xyz999", rows, session);
    EXPECT_EQ(loading.kind, Kind::loading);
    EXPECT_EQ(loading.listing->listingID, "XYZ999");
    // A known row without a session is loading; with neither a row nor a session there is nothing
    // to show, hence unavailable.
    EXPECT_EQ(Sheet::resolveContentState("ABC123", rows, std::nullopt).kind, Kind::loading);
    EXPECT_EQ(Sheet::resolveContentState("ABC123", {}, std::nullopt).kind, Kind::unavailable);

    // Progress wins over a failure message: the "x" left from an earlier attempt does not appear
    // while loading.
    EXPECT_EQ(Sheet::resolveLoadingState(true, "x"),
              (SellerActiveListingEditLoadingState{
                  .showsProgress = true, .title = "Loading the live listing into the draft-style editor..."}));
    // The message is trimmed before it is shown as the description.
    EXPECT_EQ(Sheet::resolveLoadingState(false, "  Failed to load.  "),
              (SellerActiveListingEditLoadingState{.title = "Edit Load Failed",
                                                   .systemImage = "exclamationmark.triangle",
                                                   .description = "Failed to load.",
                                                   .showsRetryButton = true}));
    // A message of spaces only is treated like no message, so the sheet gives its neutral hint and
    // not an error with an empty description. Retry is offered either way.
    for (const auto& blank : {std::optional<std::string>("  "), std::optional<std::string>()}) {
        const auto notLoaded = Sheet::resolveLoadingState(false, blank);
        EXPECT_EQ(notLoaded.title, "Editor Not Loaded");
        EXPECT_EQ(notLoaded.systemImage, "square.and.pencil");
        EXPECT_EQ(notLoaded.description, "Open Edit on an active listing to load a transient draft-style editor. "
                                         "Nothing from this view is cached when you cancel.");
        EXPECT_TRUE(notLoaded.showsRetryButton);
    }
}

TEST(SellerActiveListingEditSession, RecordTexts)
{
    // Only zero changes the title. The message has three forms: nothing filled, the singular for
    // 1, and the plural from there on, as with 12.
    EXPECT_EQ(SellerActiveListingFillResultAlertContext{.updatedFieldCount = 0}.title(), "No Specifics Filled");
    EXPECT_EQ(SellerActiveListingFillResultAlertContext{.updatedFieldCount = 0}.message(),
              "No blank item specifics were updated from the listing photos.");
    EXPECT_EQ(SellerActiveListingFillResultAlertContext{.updatedFieldCount = 1}.message(),
              "Filled 1 blank item specific from the listing photos.");
    EXPECT_EQ(SellerActiveListingFillResultAlertContext{.updatedFieldCount = 12}.title(), "Specifics Filled");
    EXPECT_EQ(SellerActiveListingFillResultAlertContext{.updatedFieldCount = 12}.message(),
              "Filled 12 blank item specifics from the listing photos.");
    // Two alerts with the same count still differ, so filling two fields twice in a row counts as
    // two separate results.
    EXPECT_NE(SellerActiveListingFillResultAlertContext{.updatedFieldCount = 2},
              SellerActiveListingFillResultAlertContext{.updatedFieldCount = 2});

    // Whether the fourth argument is present decides between adding and editing, not its text: an
    // empty string still means an existing item specific.
    EXPECT_EQ(CustomItemSpecificEditorContext(Uuid::random(), {}, {}, std::nullopt, "", "").title(),
              "Add Custom Item Specific");
    EXPECT_EQ(CustomItemSpecificEditorContext(Uuid::random(), {}, {}, std::string(), "", "").title(),
              "Edit Custom Item Specific");
    // Sheet contexts compare their IDs exactly, unlike the matching in loadSession and
    // resolveContentState, which ignores case.
    EXPECT_NE(SellerActiveListingEditSheetContext{"ABC"}, SellerActiveListingEditSheetContext{"abc"});
}

TEST(SellerActiveListingEditSession, DiscardingDropsTasksBuffersAndPhotos)
{
    // Either flag on its own is enough to keep the session when the sheet is dismissed.
    EXPECT_TRUE(Lifecycle::shouldDiscardOnDismiss(false, false));
    EXPECT_FALSE(Lifecycle::shouldDiscardOnDismiss(true, false));
    EXPECT_FALSE(Lifecycle::shouldDiscardOnDismiss(false, true));
    const auto closed = Lifecycle::closeSheet();
    EXPECT_FALSE(closed.nextPhotoViewerContext || closed.nextCustomItemSpecificEditorContext ||
                 closed.nextSheetContext);

    Calls calls;
    // The callbacks write to one shared log, so the comparisons below fix their order as well as
    // their number.
    const Lifecycle::Dependencies dependencies{
        .cancelAndClearActiveTasks = [&] { calls.push_back("cancel"); },
        .removeTransientDraftState = [&](const Uuid&) { calls.push_back("removeBuffers"); },
        .discardAssets = [&](const Url& folder) { calls.push_back("discard " + folder.lastPathComponent()); }};
    // Without a session there are no buffers or photos to drop, but active tasks are cancelled all
    // the same.
    const auto none = Lifecycle::discardSession(std::nullopt, dependencies);
    EXPECT_EQ(calls, (Calls{"cancel"}));
    EXPECT_FALSE(none.nextSession || none.nextLLMProvider || none.nextFailureMessage ||
                 none.nextFillResultAlertContext);

    calls.clear();
    FakeLoad load;
    const auto session =
        Editor::loadSession({.listingID = "ABC123", .requestedSheetContextID = "ABC123"}, load.dependencies()).session;
    Lifecycle::discardSession(session, dependencies);
    EXPECT_EQ(calls, (Calls{"cancel", "removeBuffers", "discard ABC123"}));
}

// The table follows a few rules. Publishing needs a ready result, pending changes, and neither a
// publish nor a fill under way. Either of those two disables the actions. Opacity is 1.0 when
// publishing is possible or already running, 0.58 when changes are pending but cannot go out, and
// 0.28 when nothing is pending. For example, ready, pending and filling gives 0.58 with the
// actions disabled.
TEST(SellerActiveListingEditHeader, StateTable)
{
    FakeLoad load;
    const auto session =
        Editor::loadSession({.listingID = "ABC123", .requestedSheetContextID = "ABC123"}, load.dependencies()).session;
    ListingEditorSnapshot edited = session->detail.snapshot;
    edited.title = "Brass Lamp, edited";
    // Readiness without issues counts as ready; a single issue is enough to make it not ready.
    const SavedDraftListingReadiness ready{};
    const SavedDraftListingReadiness notReady{.issues = {"Add a price."}};

    struct Case {
        std::optional<SavedDraftListingReadiness> readiness;
        bool pending, publishing, filling;
        std::optional<std::string> label;
        bool canPublish;
        double opacity;
        bool disabled;
    };
    // "Valid" and "Ready to Update" differ only by pending changes, while an issue shows "Needs
    // Attention" with or without them. The last two rows have no readiness yet: no label is shown
    // and publishing stays off even with changes pending.
    const std::vector<Case> cases = {
        {ready, true, false, false, "Ready to Update", true, 1.0, false},
        {ready, true, true, false, "Ready to Update", false, 1.0, true},
        {ready, true, true, true, "Ready to Update", false, 1.0, true},
        {ready, true, false, true, "Ready to Update", false, 0.58, true},
        {ready, false, false, false, "Valid", false, 0.28, false},
        {ready, false, true, false, "Valid", false, 1.0, true},
        {ready, false, false, true, "Valid", false, 0.28, true},
        {notReady, true, false, false, "Needs Attention", false, 0.58, false},
        {notReady, true, false, true, "Needs Attention", false, 0.58, true},
        {notReady, false, false, false, "Needs Attention", false, 0.28, false},
        {notReady, false, true, false, "Needs Attention", false, 1.0, true},
        {std::nullopt, true, false, false, std::nullopt, false, 0.58, false},
        {std::nullopt, false, false, false, std::nullopt, false, 0.28, false},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(index);
        // Pending comes once from an edited snapshot and once from legacy values only.
        for (bool fromLegacy : {false, true}) {
            // When nothing is pending, both rounds pass the session's own snapshot and a false
            // flag. The padded ID and title check that the header trims what it displays.
            const auto header = Header::resolve(
                {.listing = row("  ABC123 ", "  Vintage Lamp "),
                 .session = session,
                 .liveSnapshot = c.pending && !fromLegacy ? edited : session->detail.snapshot,
                 .hasPendingStructuredChanges = c.pending && fromLegacy,
                 .readiness = c.readiness,
                 .latestUpdateLogPath = "/logs/update.log",
                 .isPublishing = c.publishing,
                 .isFilling = c.filling});
            EXPECT_EQ(header.titleText, "Vintage Lamp");
            EXPECT_EQ(header.itemIDText, "ABC123");
            EXPECT_EQ(header.latestUpdateLogPath, "/logs/update.log");
            EXPECT_EQ(header.hasPendingChanges, c.pending);
            EXPECT_EQ(header.editorStateLabel, c.label);
            // Missing readiness counts as not ready, matching the absent label.
            EXPECT_EQ(header.editorStateIsReady, c.readiness && c.readiness->isReady());
            EXPECT_EQ(header.canPublishEdits, c.canPublish);
            EXPECT_DOUBLE_EQ(header.publishButtonOpacity, c.opacity);
            EXPECT_EQ(header.areEditorActionsDisabled, c.disabled);
            EXPECT_EQ(header.isPublishing, c.publishing);
        }
    }
    // A request with nothing filled in yields empty texts and no pending changes, so the header
    // can be resolved before a listing is chosen.
    const auto empty = Header::resolve({});
    EXPECT_EQ(empty.titleText, "");
    EXPECT_EQ(empty.itemIDText, "");
    EXPECT_FALSE(empty.hasPendingChanges);
}

} // namespace
} // namespace quendral
