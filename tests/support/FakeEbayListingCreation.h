#pragma once
// AddFixedPriceItem on the fake eBay as eBay answers it when the item carries
// an Item.UUID: a create with a UUID no listing was made with makes a listing
// (ItemIDs counting up from the first one given); a create whose UUID already
// made one is refused with error 488, "Duplicate UUID used.", naming that
// listing in its second ErrorParameters; a create without a UUID always makes
// a new listing. Tests script how the answer to the next creates reaches the
// client: eBay makes the listing, then the answer is lost (the connection
// drops), replaced by a 500, by a 504 after a delay, eBay reports success
// without an ItemID, with a blank one or with one that is no number, or it
// answers PartialFailure or Failure while naming the listing. They script the
// refusal of the next repeats as well: DuplicateInvocationDetails telling how
// the earlier call ended, or an item id that is no number. Each listing keeps
// the title and price it was made with, and ReviseFixedPriceItem of it
// changes them.
//
//   FakeEbayTrading trading(ebay);
//   FakeEbayListingCreation creation(trading, "110554459381");
//   creation.deliverNext(FakeEbayListingCreation::Delivery::dropped);
//   ... publish twice ...
//   EXPECT_EQ(creation.listings().size(), 1U);
//   EXPECT_EQ(FakeEbayListingCreation::sentUUIDs(trading), (std::vector<std::string>{uuid, uuid}));

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "FakeEbayTrading.h"

namespace quendral {

class FakeEbayListingCreation {
public:
    /// How the answer to a create that made a listing reaches the client.
    enum class Delivery {
        answered,
        /// The connection closes without a byte of the answer.
        dropped,
        /// 500 with eBay's error page instead of the answer.
        serverError,
        /// 504 from eBay's gateway, after `gatewayDelay`.
        gatewayTimeoutAfterDelay,
        /// Success, and no ItemID element.
        successWithoutItemID,
        /// Success, and an ItemID of blanks.
        successWithBlankItemID,
        /// Success, and an ItemID that is no eBay item number ("1/05544593 1").
        successWithNonNumericItemID,
        /// PartialFailure with a warning-like error block, and the ItemID.
        partialFailureWithItemID,
        /// Failure with an error block, and the ItemID all the same.
        failureWithItemID,
    };
    /// How eBay refuses a create whose UUID already made a listing.
    enum class Repeat {
        /// Error 488 naming the listing.
        duplicateUUID,
        /// Error 488 and DuplicateInvocationDetails whose Status is
        /// Success, InProgress or Failure, each naming the listing.
        invocationSucceeded,
        invocationInProgress,
        invocationFailed,
        /// Error 488 whose item id is no number.
        duplicateUUIDNamingNoNumber,
    };
    static constexpr std::chrono::milliseconds gatewayDelay{300};

    /// One listing the fake made.
    struct Listing {
        std::string itemID;
        /// Empty for a create without one.
        std::string uuid;
        /// Item/Title and Item/StartPrice as last sent, by the create or a revision.
        std::string title;
        std::string price;
        int revisions = 0;
    };

    /// Answers every AddFixedPriceItem and ReviseFixedPriceItem of `trading` from now on.
    FakeEbayListingCreation(FakeEbayTrading& trading, std::string firstItemID);

    /// The next create that makes a listing is answered this way; later ones
    /// as queued after it, then `answered`.
    void deliverNext(Delivery delivery);
    /// The next repeated create is refused this way; later ones as queued
    /// after it, then with plain error 488.
    void refuseNextRepeat(Repeat repeat);
    std::vector<Listing> listings() const;

    /// The Item/UUID each AddFixedPriceItem carried, in arrival order ("" for none).
    static std::vector<std::string> sentUUIDs(const FakeEbayTrading& trading);
    /// eBay's refusal of a repeated UUID.
    static std::string duplicateUUIDAnswer(const std::string& existingItemID);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace quendral
