#pragma once
// What one publish to eBay returns, and the state of the two stages of
// publishing drafts: the confirmation dialog and the blocking progress
// overlay. In memory only.

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/Url.h"
#include "QuendralFoundation/Uuid.h"

namespace quendral {

/// How a publish came by its listing.
enum class EbayDraftUploadOrigin {
    /// This publish's create made it.
    created,
    /// eBay refused this publish's create as a repeat (error 488): an earlier
    /// create of the draft, whose answer never came, made the listing, with
    /// the content the draft still has.
    earlierCreate,
    /// As `earlierCreate`, and the draft had changed since: the listing was
    /// revised to the draft's current content at once.
    earlierCreateRevised,
};

struct EbayDraftUploadResult {
    std::string sku;
    /// Empty when the listing was created through the Trading interface.
    std::string offerID;
    /// The eBay item id of the new listing.
    std::string listingID;
    /// The item page, when eBay returned one.
    std::optional<Url> listingURL;
    EbayDraftUploadOrigin origin = EbayDraftUploadOrigin::created;

    friend bool operator==(const EbayDraftUploadResult&, const EbayDraftUploadResult&) = default;
};

/// The Item.UUID every AddFixedPriceItem of a draft carries: the draft id's 32
/// hexadecimal digits, upper case, without hyphens. Fixed per draft, so a
/// repeated create of the same draft is refused by eBay (error 488) with the
/// listing it already made, and can never list the item twice.
std::string listingUUID(const Uuid& draftID);

/// AddFixedPriceItem was sent and eBay's answer does not say what it did: the
/// connection dropped or timed out, the answer was a server error or could not
/// be read, eBay reported success without an ItemID, failed while naming an
/// ItemID, refused the create as a repeat of one that is still running, that
/// failed or that it names no listing for, or the store closed before the
/// answer came. The listing may exist on eBay. `what()` is
/// "The listing may already exist on eBay: " and the cause, for the log.
class ListingCreateOutcomeUnknownError : public std::runtime_error {
public:
    /// `requestFailure`: the failure of the request that left the outcome
    /// open, if any, which the seller is told in their words.
    explicit ListingCreateOutcomeUnknownError(std::string cause, std::exception_ptr requestFailure = nullptr);
    /// "The listing may already exist on eBay: " and the cause.
    static std::string sentence(const std::string& cause);
    /// What happened to the request, as a sentence.
    const std::string& cause() const { return cause_; }
    const std::exception_ptr& requestFailure() const { return requestFailure_; }

private:
    std::string cause_;
    std::exception_ptr requestFailure_;
};

/// What a running publish covers.
enum class DraftPublishOverlayScope { savedDraftSingle, savedDraftBulk, postRunDraftSingle, postRunDraftBulk };

constexpr bool isBulkOperation(DraftPublishOverlayScope scope)
{
    return scope == DraftPublishOverlayScope::savedDraftBulk || scope == DraftPublishOverlayScope::postRunDraftBulk;
}

/// What the blocking overlay shows while a publish runs. Each construction is a
/// new overlay with its own id, even from equal values.
struct DraftPublishOverlayContext {
    DraftPublishOverlayContext(std::string title, std::string detail, DraftPublishOverlayScope scope);

    Uuid id;
    std::string title;
    std::string detail;
    DraftPublishOverlayScope scope;

    friend bool operator==(const DraftPublishOverlayContext&, const DraftPublishOverlayContext&) = default;
};

/// What a confirmation covers: one or several saved drafts, or one or several
/// rows of the latest run. The execution step dispatches on the kind.
struct DraftPublishConfirmationScope {
    enum class Kind { savedDraft, savedDraftBulk, postRunDraft, postRunDraftBulk };

    Kind kind = Kind::savedDraft;
    /// The saved draft or row ids: exactly one for the single kinds.
    std::vector<Uuid> ids;

    static DraftPublishConfirmationScope savedDraft(Uuid draftID) { return {Kind::savedDraft, {draftID}}; }
    static DraftPublishConfirmationScope savedDraftBulk(std::vector<Uuid> draftIDs)
    {
        return {Kind::savedDraftBulk, std::move(draftIDs)};
    }
    static DraftPublishConfirmationScope postRunDraft(Uuid rowID) { return {Kind::postRunDraft, {rowID}}; }
    static DraftPublishConfirmationScope postRunDraftBulk(std::vector<Uuid> rowIDs)
    {
        return {Kind::postRunDraftBulk, std::move(rowIDs)};
    }

    friend bool operator==(const DraftPublishConfirmationScope&, const DraftPublishConfirmationScope&) = default;
};

struct DraftPublishConfirmationCounts {
    int totalCount = 0;
    /// Drafts that will be published.
    int readyCount = 0;
    /// Drafts that will not publish because of draft errors.
    int blockedCount = 0;
    /// Drafts busy with another operation, skipped.
    int busyCount = 0;

    friend bool operator==(const DraftPublishConfirmationCounts&, const DraftPublishConfirmationCounts&) = default;
};

/// One pending confirmation dialog, with its own new id.
struct DraftPublishConfirmationContext {
    DraftPublishConfirmationContext(DraftPublishConfirmationScope scope, DraftPublishConfirmationCounts counts);

    Uuid id;
    DraftPublishConfirmationScope scope;
    DraftPublishConfirmationCounts counts;

    /// "Confirm eBay publish?" when a draft is ready, else "No drafts ready to publish".
    std::string dialogTitle() const;
    /// "Publish 1 draft", "Publish 3 drafts", "Publish 0 drafts": the ready count only.
    std::string confirmButtonTitle() const;

    friend bool operator==(const DraftPublishConfirmationContext&, const DraftPublishConfirmationContext&) = default;
};

} // namespace quendral
