/*
 * Opens a live listing for editing: decides what opening resets, loads the detail, and chooses
 * what the sheet shows. The workflow's present builds on the editor's present and adds a load
 * request, which loadSession turns into a loaded, failed or stale result. applyLoadResult reduces
 * that result to what the screen has to change, and the sheet functions pick the view from the
 * session, rows and failure text passed in. No state is kept here between calls; fetching, row
 * lookup, photo deletion and the clock come in through Dependencies.
 */
#include "QuendralWorkflowCore/ActiveListingEditing/SellerActiveListingEditorCoordinator.h"

#include <exception>
#include <limits>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/LLMRetry/ServiceFailureWording.h"

namespace quendral {

namespace {

// The pointer leads into the snapshot's own map, so it holds only while the snapshot lives and
// that entry stays. Null means the key is absent; a key with an empty value still gives a pointer.
const std::string* snapshotFieldValue(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    return found == snapshot.fieldValuesByName.end() ? nullptr : &found->second;
}

/// The shop's quantity as a whole number; nothing when it is not one or does
/// not fit the row's count.
std::optional<int> strictQuantity(std::string_view text)
{
    const auto value = locale::parseStrictDecimalInteger(text);
    // The range is checked before the narrowing cast below. With a 32-bit int, 3000000000 is above
    // 2147483647 and gives nothing instead of a wrong count.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

/// The row of a listing that has left the cached listings, rebuilt from its detail.
EbaySellerActiveListing fallbackListing(const std::string& listingID, const EbaySellerActiveListingDetail& detail,
                                        Date now)
{
    EbaySellerActiveListing listing;
    listing.listingID = listingID;
    listing.title = detail.snapshot.title;
    listing.sku = detail.snapshot.sku;
    listing.listingStatus = "Active";
    listing.currentPrice = detail.snapshot.listPrice;
    if (const auto* currency = snapshotFieldValue(detail.snapshot, EbayDraftPublishFieldKey::currency))
        listing.currency = *currency;
    // A quantity that strictQuantity turns down leaves the count absent, not 0.
    if (const auto* quantity = snapshotFieldValue(detail.snapshot, EbayDraftPublishFieldKey::availableQuantity))
        listing.quantityAvailable = strictQuantity(*quantity);
    listing.lastSeenAt = now;
    return listing;
}

} // namespace

namespace SellerActiveListingEditorCoordinator {

SellerActiveListingEditPresentationResult present(const EbaySellerActiveListing& listing, bool isAlreadyRefreshing)
{
    // The fields not named here stay absent or empty, which is how opening clears an earlier
    // failure, fill alert, filled-field marks and provider choice.
    return {.nextSelectedListingID = listing.listingID,
            .nextSheetContext = {.id = listing.listingID},
            .shouldLoadSession = !isAlreadyRefreshing};
}

SellerActiveListingEditLoadResult loadSession(const LoadRequest& request, const Dependencies& dependencies)
{
    const std::string listingID = text::trimmed(request.listingID);
    if (listingID.empty()) return SellerActiveListingEditLoadResult::stale();

    EbaySellerActiveListingDetail detail;
    try {
        // The cancellation handler has to stand before the catch-all, or a cancelled load would be
        // shown to the seller as a failure.
        detail = dependencies.fetchDetail(listingID, request.environment);
    } catch (const CancellationError&) {
        return SellerActiveListingEditLoadResult::stale();
    } catch (...) {
        // What happened, in the seller's words: eBay's trouble or the network as such, eBay's refusal as eBay
        // worded it, a file error by its reason.
        return SellerActiveListingEditLoadResult::failed(
            "Failed to load the live listing editor: " +
            ServiceFailureWording::sellerSentence(ServiceFailureWording::ebay(request.environment),
                                                  std::current_exception()));
    }

    if (!text::equalsCaseInsensitive(request.requestedSheetContextID, listingID)) {
        // The seller moved on while it loaded: leave no photos behind.
        dependencies.discardAssets(detail.imageDirectoryURL);
        return SellerActiveListingEditLoadResult::stale();
    }

    auto listing = dependencies.summaryListing(listingID);
    // Members in braces are initialised in the order written, so fallbackListing reads the detail
    // before the last member moves it away. With detail placed ahead of listing, the row would be
    // rebuilt from a moved-from snapshot.
    SellerActiveListingEditSession session{.draftID = Uuid::random(),
                                           .listing = listing ? std::move(*listing)
                                                              : fallbackListing(listingID, detail, dependencies.now()),
                                           .detail = std::move(detail)};
    return SellerActiveListingEditLoadResult::loaded(std::move(session));
}

} // namespace SellerActiveListingEditorCoordinator

namespace SellerActiveListingEditPresentationWorkflowCoordinator {

// The cancel and discard flags do not depend on isAlreadyRefreshing; only the load request does.
// Opening a row that is already loading therefore still resets the screen but asks for no second
// load.
SellerActiveListingEditPresentationWorkflowResult present(const EbaySellerActiveListing& listing,
                                                          bool isAlreadyRefreshing, EbayEnvironment environment)
{
    auto editor = SellerActiveListingEditorCoordinator::present(listing, isAlreadyRefreshing);
    SellerActiveListingEditPresentationWorkflowResult result{
        .shouldCancelActiveTasks = true,
        .shouldDiscardExistingSession = true,
        .nextSelectedListingID = std::move(editor.nextSelectedListingID),
        .nextFailureMessage = std::move(editor.nextFailureMessage),
        .nextFillResultAlertContext = std::move(editor.nextFillResultAlertContext),
        .nextRecentlyFilledFieldKeys = std::move(editor.nextRecentlyFilledFieldKeys),
        .nextLLMProvider = editor.nextLLMProvider,
        .nextSheetContext = std::move(editor.nextSheetContext)};
    // Both ids come from the same row, because loadSession compares them and drops the detail when
    // they differ by more than case.
    if (!isAlreadyRefreshing)
        result.loadRequest = SellerActiveListingEditorCoordinator::LoadRequest{
            .listingID = listing.listingID, .environment = environment, .requestedSheetContextID = listing.listingID};
    return result;
}

SellerActiveListingEditPresentationLoadApplication applyLoadResult(const SellerActiveListingEditLoadResult& result)
{
    using Kind = SellerActiveListingEditPresentationLoadApplication::Kind;
    // Stale leaves the switch and returns the default value, whose kind is noChanges, so a dropped
    // load brings neither a session nor a failure message.
    switch (result.kind) {
    case SellerActiveListingEditLoadResult::Kind::loaded: return {Kind::loaded, result.session, {}};
    case SellerActiveListingEditLoadResult::Kind::failed: return {Kind::failed, std::nullopt, result.failureMessage};
    case SellerActiveListingEditLoadResult::Kind::stale: break;
    }
    return {};
}

} // namespace SellerActiveListingEditPresentationWorkflowCoordinator

namespace SellerActiveListingEditSheetCoordinator {

SellerActiveListingEditSheetContentState resolveContentState(
    const std::string& listingID, const std::vector<EbaySellerActiveListing>& listings,
    const std::optional<SellerActiveListingEditSession>& session)
{
    using Kind = SellerActiveListingEditSheetContentState::Kind;
    // A session for another listing is passed over, so the sheet shows the matching row as loading
    // instead of the wrong listing's editor.
    if (session && text::equalsCaseInsensitive(session->listing.listingID, listingID))
        return {Kind::loaded, session, std::nullopt};
    for (const auto& listing : listings)
        if (text::equalsCaseInsensitive(listing.listingID, listingID)) return {Kind::loading, std::nullopt, listing};
    return {};
}

SellerActiveListingEditLoadingState resolveLoadingState(bool isRefreshing,
                                                        const std::optional<std::string>& failureMessage)
{
    // Loading is tested first, so a failure left from an earlier try stays hidden while a retry
    // runs.
    if (isRefreshing)
        return {.showsProgress = true, .title = "Loading the live listing into the draft-style editor..."};
    // A message of blanks only counts as no failure and falls through to the plain placeholder
    // below.
    const std::string message = text::trimmed(failureMessage.value_or(""));
    if (!message.empty())
        return {.title = "Edit Load Failed",
                .systemImage = "exclamationmark.triangle",
                .description = message,
                .showsRetryButton = true};
    return {.title = "Editor Not Loaded",
            .systemImage = "square.and.pencil",
            .description = "Open Edit on an active listing to load a transient draft-style editor. Nothing from this "
                           "view is cached when you cancel.",
            .showsRetryButton = true};
}

} // namespace SellerActiveListingEditSheetCoordinator

} // namespace quendral
