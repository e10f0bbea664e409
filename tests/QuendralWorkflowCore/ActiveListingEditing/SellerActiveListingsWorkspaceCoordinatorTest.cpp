/*
 * Checks the decisions around the active listings workspace: which environment and row are
 * selected, whether an open edit sheet survives a change of rows, and what clearing the cache
 * resets. The same plain-value style covers the photo gallery, the wording of failed updates and
 * the business policy checks. Most of these functions take their inputs as arguments and return
 * the next state, so the tests need no setup beyond small builders such as row and account. Two
 * rules run through the cases: selection follows the rows shown while the edit sheet follows the
 * cached rows, and an absent account snapshot asks for a refresh but raises no policy warning.
 */
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingsWorkspaceCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingBusinessPolicyCoordinator.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingUpdateFailureMessages.h"
#include "QuendralWorkflowCore/ActiveListingEditing/SellerListingsPaneModels.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

namespace quendral {
namespace {

namespace Workspace = SellerActiveListingsWorkspaceCoordinator;
namespace Gallery = SellerActiveListingPhotoGalleryCoordinator;
constexpr auto production = EbayEnvironment::production;
constexpr auto sandbox = EbayEnvironment::sandbox;

EbaySellerActiveListing row(std::string id, std::string title = "Lamp")
{
    EbaySellerActiveListing listing;
    listing.listingID = std::move(id);
    listing.title = std::move(title);
    return listing;
}

TEST(SellerActiveListingsWorkspace, Environments)
{
    using Options = std::vector<EbayEnvironment>;
    // No options are listed here, and with the flag set both functions answer production although
    // the current and effective environments are both sandbox.
    EXPECT_EQ(Workspace::resolvedNavigationEnvironment({.currentEnvironment = sandbox, .effectiveEnvironment = sandbox},
                                                       true),
              production);
    EXPECT_EQ(
        Workspace::resolvedEnvironmentSelection({.currentEnvironment = sandbox, .effectiveEnvironment = sandbox}, true),
        production);
    // When production is the only option, neither a current nor an effective sandbox can be
    // chosen, whichever way the flag stands.
    const Workspace::EnvironmentRequest onlyProduction{
        .currentEnvironment = sandbox, .availableOptions = Options{production}, .effectiveEnvironment = sandbox};
    EXPECT_EQ(Workspace::resolvedNavigationEnvironment(onlyProduction, true), production);
    EXPECT_EQ(Workspace::resolvedEnvironmentSelection(onlyProduction, false), production);
    // Current and effective differ here so that the result shows which one was used. The flag
    // works in opposite directions: with true, navigation takes the current environment (sandbox)
    // and selection the effective one (production); with false they swap. Mixing up the two
    // functions would therefore still compile but pick the wrong environment.
    const Workspace::EnvironmentRequest both{.currentEnvironment = sandbox,
                                             .availableOptions = Options{production, sandbox},
                                             .effectiveEnvironment = production};
    EXPECT_EQ(Workspace::resolvedNavigationEnvironment(both, true), sandbox);
    EXPECT_EQ(Workspace::resolvedNavigationEnvironment(both, false), production);
    EXPECT_EQ(Workspace::resolvedEnvironmentSelection(both, true), production);
    EXPECT_EQ(Workspace::resolvedEnvironmentSelection(both, false), sandbox);
}

TEST(SellerActiveListingsWorkspace, SelectionFollowsTheRowsShown)
{
    const std::vector<EbaySellerActiveListing> rows = {row("111"), row("222")};
    // The ID has to match a row exactly; " 222 " is not trimmed and falls back to the first row,
    // as a missing selection does. With no rows the selection is cleared, even if an ID was given.
    EXPECT_EQ(Workspace::resolvedSelectedListingID(std::string("222"), rows), "222");
    EXPECT_EQ(Workspace::resolvedSelectedListingID(std::string(" 222 "), rows), "111");
    EXPECT_EQ(Workspace::resolvedSelectedListingID(std::nullopt, rows), "111");
    EXPECT_FALSE(Workspace::resolvedSelectedListingID(std::string("222"), {}));
}

TEST(SellerActiveListingsWorkspace, ASearchThatHidesTheEditedListingKeepsItsSheet)
{
    // The listings screen filters to "chair" while the lamp is being edited:
    // the selection follows the rows shown, but the sheet and its unpublished
    // edits stay because the lamp is still cached.
    const std::vector<EbaySellerActiveListing> cached = {row("111", "Lamp"), row("222", "Chair")};
    // The lower-case search text finds the title "Chair", so the filter ignores case.
    SellerActiveListingsPaneState pane{.searchText = "chair"};
    const auto shown = pane.filteredListings(cached, Date{});
    ASSERT_EQ(shown.size(), 1u);
    const SellerActiveListingEditSheetContext lampSheet{"111"};

    // This takes the cached rows, not the shown ones. Passing shown would leave out listing 111,
    // and the sheet would close with its edits discarded.
    const auto kept = Workspace::reconcileEditSheetPresentation(lampSheet, cached);
    EXPECT_EQ(kept.nextSheetContext, lampSheet);
    EXPECT_FALSE(kept.shouldDiscardSession);
    EXPECT_EQ(Workspace::resolvedSelectedListingID(std::string("111"), shown), "222");

    // Once the listing has left the cache, the sheet closes and its session is dropped. An empty
    // cache leads to the same result.
    const auto gone = Workspace::reconcileEditSheetPresentation(lampSheet, {row("222")});
    EXPECT_FALSE(gone.nextSheetContext);
    EXPECT_TRUE(gone.shouldDiscardSession);
    const auto emptied = Workspace::reconcileEditSheetPresentation(lampSheet, {});
    EXPECT_TRUE(emptied.shouldDiscardSession);
    // With no sheet open there is nothing to discard, so an empty cache alone does not ask for it.
    const auto none = Workspace::reconcileEditSheetPresentation(std::nullopt, {});
    EXPECT_FALSE(none.nextSheetContext);
    EXPECT_FALSE(none.shouldDiscardSession);
}

TEST(SellerActiveListingsWorkspace, ItemPageAddress)
{
    // The ID is trimmed and then appended to the base address of its environment.
    EXPECT_EQ(Workspace::resolvedViewItemURL(" 123 ", production)->string(), itemPageBaseURL(production) + "123");
    EXPECT_EQ(Workspace::resolvedViewItemURL("123", sandbox)->string(), itemPageBaseURL(sandbox) + "123");
    EXPECT_EQ(itemPageBaseURL(production), "https://www.ebay.com/itm/");
    EXPECT_FALSE(Workspace::resolvedViewItemURL("   ", production));
    // Dots are not percent-escaped, so ".." would remain a step to the parent folder and lead away
    // from the item pages. It gives no address at all, just like a blank ID.
    EXPECT_FALSE(Workspace::resolvedViewItemURL("..", production));
    // Slashes inside an ID are escaped as %2F, which keeps the whole ID a single path segment: the
    // address still begins with the item page base, and the dots between the escaped slashes no
    // longer act as path steps.
    EXPECT_EQ(Workspace::resolvedViewItemURL("1/../../evil", production)->string(),
              "https://www.ebay.com/itm/1%2F..%2F..%2Fevil");
}

TEST(SellerActiveListingsWorkspace, ClearCache)
{
    // A successful clear drops the session together with the sheet and the selection, since the
    // rows they referred to are gone.
    const auto cleared = SellerActiveListingsCommandCoordinator::clearCache(
        production, {.clearCachedListings = [](EbayEnvironment) {}});
    EXPECT_TRUE(cleared.shouldDiscardSession);
    EXPECT_FALSE(cleared.nextSheetContext || cleared.nextSelectedListingID || cleared.errorMessage);

    // A refusal arrives as an exception from the callback. clearCache catches it and returns it as
    // an error message with its own prefix, and the session is kept because the cache was not
    // cleared.
    const auto refusal = OpenAIItemIdentifierError::requestFailed(
        -1, "Wait for the active listings sync to finish before clearing the local cache.");
    const auto refused = SellerActiveListingsCommandCoordinator::clearCache(
        production, {.clearCachedListings = [&](EbayEnvironment) { throw refusal; }});
    EXPECT_FALSE(refused.shouldDiscardSession);
    EXPECT_EQ(refused.errorMessage, "Failed to clear cached eBay active listings: " + std::string(refusal.what()));
}

TEST(SellerActiveListingsWorkspace, Gallery)
{
    // Only the first image is given a rotation, so the check on 90 degrees further down shows that
    // the value is carried into the viewer's items.
    const std::vector<SavedDraftImage> images = {SavedDraftImage(Uuid::random(), "a.jpg", "a.jpg", 90),
                                                 SavedDraftImage(Uuid::random(), "b.jpg", "b.jpg"),
                                                 SavedDraftImage(Uuid::random(), "c.jpg", "c.jpg")};
    EXPECT_EQ(Gallery::selectedPreviewImage(images[1].id, images), images[1]);
    // An ID that is not among the images falls back to the first one, so a removed photo does not
    // leave the preview empty. Only an empty list gives no image.
    EXPECT_EQ(Gallery::selectedPreviewImage(Uuid::random(), images), images[0]);
    EXPECT_FALSE(Gallery::selectedPreviewImage(std::nullopt, {}));

    // The gallery asks the caller where a photo is stored; this version joins a fixed folder and
    // the stored file name, so no file has to exist.
    const auto path = [](const SavedDraftImage& image) {
        return std::filesystem::path("/photos") / image.storedFilename;
    };
    EXPECT_FALSE(Gallery::makePhotoViewerContext({}, images[0].id, path));
    // An unknown ID opens the viewer at index 0 and is no reason to refuse; an empty image list
    // is.
    const auto viewer = Gallery::makePhotoViewerContext(images, Uuid::random(), path);
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->title, "eBay Listing Photos");
    EXPECT_EQ(viewer->initialIndex, 0);
    ASSERT_EQ(viewer->items.size(), 3u);
    // Captions count from 1 while initialIndex counts from 0, so the item at index 2 reads "Photo
    // 3 of 3".
    EXPECT_EQ(viewer->items[0].caption, "Photo 1 of 3");
    EXPECT_EQ(viewer->items[2].caption, "Photo 3 of 3");
    EXPECT_TRUE(viewer->items[0].isPrimary);
    EXPECT_FALSE(viewer->items[1].isPrimary || viewer->items[2].isPrimary);
    EXPECT_DOUBLE_EQ(viewer->items[0].rotationDegrees, 90);
    EXPECT_EQ(viewer->items[1].imageFilePath, "/photos/b.jpg");
    EXPECT_EQ(Gallery::makePhotoViewerContext(images, images[2].id, path)->initialIndex, 2);
    // A further call over the same images gets its own ID, so opening the viewer again is not
    // mistaken for the earlier one.
    EXPECT_NE(Gallery::makePhotoViewerContext(images, images[2].id, path)->id, viewer->id);
}

TEST(SellerActiveListingUpdateFailure, MessagesAndQuantity)
{
    // The sentence shared by the recognized restrictions. The raw response follows it directly, so
    // the trailing space belongs to the text.
    const std::string note = "This is an eBay listing restriction, not a Quendral Mornex error. Raw eBay response: ";
    // The functions under test take an exception_ptr, so the error is wrapped without being
    // thrown.
    const auto failed = [](int status, std::string message) {
        return std::make_exception_ptr(OpenAIItemIdentifierError::requestFailed(status, std::move(message)));
    };
    struct Case {
        std::exception_ptr error;
        std::string message;
    };
    const std::string offer = "Item cannot be revised: a pending Best Offer exists.";
    const std::string catalog = "This listing is catalog-managed.";
    // Mentions both an offer and the catalog to fix the order of the checks: the offer explanation
    // wins.
    const std::string both = "Listing locked by an active offer; see catalog.";
    // Names neither cause, so it gets the general sentence about blocked changes, still followed
    // by the raw text.
    const std::string generic = "This listing is locked.";
    // The offer message is padded on purpose: its spaces are gone from the expected text. A
    // message that matches no restriction, such as the one about the price, is passed on without
    // the note, and an exception with an empty text gets a sentence pointing to the update log.
    const std::vector<Case> cases = {
        {failed(400, " " + offer + " "),
         "eBay is blocking changes to this listing because there is an active buyer offer, counteroffer, or another "
         "offer-related lock on it. " +
             note + offer},
        {failed(400, catalog),
         "eBay has catalog-locked this listing, so some fields cannot be revised right now. " + note + catalog},
        {failed(400, both),
         "eBay is blocking changes to this listing because there is an active buyer offer, counteroffer, or another "
         "offer-related lock on it. " +
             note + both},
        {failed(400, generic), "eBay is blocking changes to this listing. " + note + generic},
        {failed(400, "Price is too low."), "Price is too low."},
        {std::make_exception_ptr(std::runtime_error("")),
         "eBay rejected the live listing update for an unknown reason. Check the update log for the raw response."},
    };
    for (const Case& c : cases) EXPECT_EQ(sellerActiveListingUpdateFailureMessage(c.error), c.message);

    // eBay's trouble is told as what happened, never as the status line.
    const auto spaces = failed(500, "   ");
    const std::string troubled = "eBay is having trouble right now. Try again in a few minutes.";
    EXPECT_EQ(sellerActiveListingUpdateFailureMessage(spaces), troubled);
    const auto normalized = normalizedSellerActiveListingUpdateError(spaces);
    // Normalizing swaps the message but keeps the status, so callers can still tell a server error
    // by its code.
    EXPECT_EQ(normalized.statusCode(), 500);
    EXPECT_EQ(normalized.message(), troubled);
    // A timeout has no HTTP status to go by; the kind of transport failure selects the sentence.
    EXPECT_EQ(sellerActiveListingUpdateFailureMessage(std::make_exception_ptr(
                  OpenAIItemIdentifierError::transportFailed(HttpErrorKind::timedOut, "The request timed out."))),
              "eBay did not answer in time. Try again in a few minutes.");
    // The environment argument only changes the name in the text; without it the message speaks of
    // plain eBay. The response's own "busy" is not shown.
    EXPECT_EQ(sellerActiveListingUpdateFailureMessage(failed(503, "busy"), EbayEnvironment::sandbox),
              "eBay Sandbox is having trouble right now. Try again in a few minutes.");

    // An exception that did not come from a request has no status of its own and is given -1.
    EXPECT_EQ(normalizedSellerActiveListingUpdateError(std::make_exception_ptr(std::runtime_error(""))).statusCode(),
              -1);
    // Where no rewording applies, the message is returned untouched, outer spaces included. A
    // recognized restriction is reworded instead, and its 409 is kept.
    const auto same = normalizedSellerActiveListingUpdateError(failed(400, " Price is too low. "));
    EXPECT_EQ(same.message(), " Price is too low. ");
    const auto wrapped = normalizedSellerActiveListingUpdateError(failed(409, generic));
    EXPECT_EQ(wrapped.statusCode(), 409);
    EXPECT_EQ(wrapped.message(), "eBay is blocking changes to this listing. " + note + generic);

    // A negative quantity is raised to 0, and the second argument may be missing, in which case
    // the quantity passes through as it is.
    const auto quantityToPublish =
        EbayListingPayloadResolver::Dependencies::defaultNormalizedSellerActiveListingUpdateQuantityToPublish;
    EXPECT_EQ(quantityToPublish(-3, 2), 0);
    EXPECT_EQ(quantityToPublish(5, std::nullopt), 5);
}

// Builds an account with one default policy of each kind asked for. The entries are blank because
// the checks here depend on whether a list is empty, not on what it holds. The marketplace ID is
// padded so that the tests can see it trimmed, and syncedAt matters only to the refresh decision.
EbayAccountDataSnapshot account(bool optedIn, bool shipping, bool payment, bool returns, bool locations,
                                Date syncedAt = {})
{
    EbayAccountDataSnapshot snapshot;
    snapshot.syncedAt = syncedAt;
    snapshot.sellerProfileOptedIn = optedIn;
    snapshot.policies.marketplaceID = " EBAY_GB ";
    if (shipping) snapshot.policies.fulfillmentPolicies.emplace_back();
    if (payment) snapshot.policies.paymentPolicies.emplace_back();
    if (returns) snapshot.policies.returnPolicies.emplace_back();
    if (locations) snapshot.inventoryLocations.emplace_back();
    return snapshot;
}

TEST(SellerActiveListingBusinessPolicy, RefreshDecisionAndMarketplace)
{
    namespace Refresh = SellerActiveListingBusinessPolicyRefreshCoordinator;
    const Date asOf = *date::parseIso8601("2026-12-17T12:00:00Z");
    ListingEditorSnapshot policies;
    ListingEditorSnapshot legacy;
    legacy.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    // A listing in the legacy structure does not use account policies, so even a missing snapshot
    // calls for no refresh.
    EXPECT_FALSE(Refresh::shouldRefreshAccountData(legacy, std::nullopt, asOf));
    EXPECT_TRUE(Refresh::shouldRefreshAccountData(policies, std::nullopt, asOf));
    // Data synced at this very moment is still refreshed when the account is not opted in or has
    // no inventory location, because age is only considered once the snapshot is complete.
    EXPECT_TRUE(Refresh::shouldRefreshAccountData(policies, account(false, true, true, true, true, asOf), asOf));
    EXPECT_TRUE(Refresh::shouldRefreshAccountData(policies, account(true, true, true, true, false, asOf), asOf));
    // The limit is a full day and includes its end: at 86,399 seconds the snapshot is still fresh,
    // at 86,400 it is refreshed.
    EXPECT_FALSE(Refresh::shouldRefreshAccountData(
        policies, account(true, true, true, true, true, asOf - std::chrono::seconds(86'399)), asOf));
    EXPECT_TRUE(Refresh::shouldRefreshAccountData(
        policies, account(true, true, true, true, true, asOf - std::chrono::seconds(86'400)), asOf));

    // The marketplace is looked up in order: the listing's own field, then the account's, then
    // EBAY_US. Both stored values are padded and come back trimmed.
    EXPECT_EQ(Refresh::resolvedMarketplaceID(policies, std::nullopt), "EBAY_US");
    EXPECT_EQ(Refresh::resolvedMarketplaceID(policies, account(true, true, true, true, true)), "EBAY_GB");
    policies.fieldValuesByName["__ebay_marketplace_id"] = " EBAY_DE ";
    EXPECT_EQ(Refresh::resolvedMarketplaceID(policies, account(true, true, true, true, true)), "EBAY_DE");
}

TEST(SellerActiveListingBusinessPolicy, WarningStates)
{
    namespace Warning = SellerActiveListingBusinessPolicyWarningCoordinator;
    using Severity = SellerActiveListingBusinessPolicyWarningSeverity;
    // Builds a detail with just the three policy names and, if asked, the legacy structure. A name
    // left empty stands for a policy the listing was synced without.
    const auto detail = [](std::string shipping, std::string payment, std::string returns, bool legacy = false) {
        EbaySellerActiveListingDetail value;
        value.fulfillmentPolicyName = std::move(shipping);
        value.paymentPolicyName = std::move(payment);
        value.returnPolicyName = std::move(returns);
        if (legacy) value.snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
        return value;
    };
    const std::string opening = "Quendral Mornex can still load it. The policy pickers below use your current synced "
                                "eBay account policies, not policy values copied from the source listing.";

    // A name made of spaces counts as missing, like an empty one, so the headline lists payment
    // and return but not shipping. The account has each kind of policy, which keeps this a
    // warning: the user only has to review the selections.
    const auto twoMissing = Warning::warningState(detail("Ship", " ", ""), account(true, true, true, true, true));
    ASSERT_TRUE(twoMissing);
    EXPECT_EQ(twoMissing->severity, Severity::warning);
    EXPECT_EQ(twoMissing->badgeText, "Legacy listing");
    EXPECT_EQ(twoMissing->headline, "This listing was synced without payment and return business policies.");
    EXPECT_EQ(twoMissing->body, opening + " Review the Shipping and Pricing selections before publishing edits so the "
                                          "update uses the right policies.");

    // The listing names all three policies, yet the account has no return policy to choose, so the
    // severity rises to danger. The body leaves out the opening, which explains gaps in the
    // listing itself.
    const auto noReturn = Warning::warningState(detail("Ship", "Pay", "Ret"), account(true, true, true, false, true));
    ASSERT_TRUE(noReturn);
    EXPECT_EQ(noReturn->severity, Severity::danger);
    EXPECT_EQ(noReturn->badgeText, "Policy setup needed");
    EXPECT_EQ(noReturn->headline,
              "This listing can be updated only after business policies are synced on this account.");
    EXPECT_EQ(noReturn->body, "No synced return policy is currently available on this account. Open eBay Account and "
                              "refresh, or create them in Seller Hub, before publishing edits.");

    // Both sides have gaps here. When the listing lacks all three names the headline stops listing
    // them, and the body joins the opening with the kinds missing on the account. Two kinds are
    // joined with "and" and take the plural, while the single one above reads "policy is".
    const auto none = Warning::warningState(detail("", "", ""), account(true, false, false, true, true));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->headline, "This listing was synced without eBay business policies.");
    EXPECT_EQ(none->body, opening +
                              " No synced shipping and payment policies are currently available on this account. "
                              "Open eBay Account and refresh, or create them in Seller Hub, before publishing edits.");
    // The order is fixed as shipping, payment, return, and the sentence below relies on it when it
    // joins three kinds with commas.
    EXPECT_EQ(Warning::missingSyncedBusinessPolicyKinds(account(true, false, false, false, true)),
              (std::vector<std::string>{"shipping", "payment", "return"}));
    EXPECT_EQ(Warning::warningState(detail("", "", "Ret"), account(true, false, false, false, true))->body,
              opening + " No synced shipping, payment, and return policies are currently available on this account. "
                        "Open eBay Account and refresh, or create them in Seller Hub, before publishing edits.");

    // An account that is not opted in raises no warning about its empty policy lists, and neither
    // does an absent snapshot, from which nothing can be concluded.
    EXPECT_FALSE(Warning::warningState(detail("Ship", "Pay", "Ret"), account(false, false, false, false, false)));
    EXPECT_FALSE(Warning::warningState(detail("Ship", "Pay", "Ret"), std::nullopt));

    // The legacy structure has its own headline, which takes the place of the one about missing
    // policies although all three names are empty. It appears only for an opted-in account: the
    // same detail gives no warning when the account is not opted in or has not been synced.
    const auto legacy = Warning::warningState(detail("", "", "", true), account(true, true, true, true, true));
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->headline, "This listing still uses legacy Trading fields.");
    EXPECT_FALSE(Warning::warningState(detail("", "", "", true), account(false, true, true, true, true)));
    EXPECT_FALSE(Warning::warningState(detail("", "", "", true), std::nullopt));
}

} // namespace
} // namespace quendral
