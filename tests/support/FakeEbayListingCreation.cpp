#include "FakeEbayListingCreation.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"

namespace quendral {

struct FakeEbayListingCreation::State {
    mutable std::mutex mutex;
    std::uint64_t nextItemID = 0;
    std::map<std::string, std::string> itemIDByUUID;
    std::vector<Listing> listings;
    std::deque<Delivery> deliveries;
    std::deque<Repeat> repeats;
};

namespace {

/// The seller's SKU comes back when the item has one.
std::string createdListingAnswer(const std::string& itemIDElement, const std::string& sku)
{
    const std::string skuElement = sku.empty() ? std::string() : "  <SKU>" + xmlEscaped(sku) + "</SKU>\n";
    return FakeEbayTrading::answer("AddFixedPriceItem", "Success",
                                   itemIDElement + skuElement +
                                       "  <StartTime>2027-01-15T08:00:00.000Z</StartTime>\n"
                                       "  <EndTime>2027-02-14T08:00:00.000Z</EndTime>\n"
                                       "  <Fees>\n    <Fee>\n      <Name>InsertionFee</Name>\n"
                                       "      <Fee currencyID=\"USD\">0.0</Fee>\n    </Fee>\n  </Fees>");
}

std::string firstRequestText(const RecordedRequest& request, std::string_view path)
{
    const auto texts = FakeEbayTrading::requestElementTexts(request, path);
    return texts.empty() ? std::string() : text::trimmed(texts.front());
}

/// eBay's refusal of a repeat that also tells how the earlier call ended.
std::string duplicateInvocationAnswer(const std::string& uuid, const std::string& itemID, const std::string& status)
{
    return FakeEbayTrading::answer(
        "AddFixedPriceItem", "Failure",
        "  <DuplicateInvocationDetails>\n    <DuplicateInvocationID>" + uuid +
            "</DuplicateInvocationID>\n    <Status>" + status + "</Status>\n    <InvocationTrackingID>" + itemID +
            "</InvocationTrackingID>\n  </DuplicateInvocationDetails>",
        {{.code = "488",
          .shortMessage = "Duplicate UUID used.",
          .longMessage = "The specified UUID has already been used; ListedByRequestAppId=1, item ID=" + itemID + ".",
          .severity = "Error",
          .parameters = {{"0", "1"}, {"1", itemID}}}});
}

/// What eBay's front servers send in place of an answer.
ScriptedResponse htmlPage(int status, const std::string& title)
{
    ScriptedResponse response = ScriptedResponse::status(status);
    response.headers.emplace_back("Content-Type", "text/html");
    response.body = "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1></body></html>";
    return response;
}

} // namespace

FakeEbayListingCreation::FakeEbayListingCreation(FakeEbayTrading& trading, std::string firstItemID)
    : state_(std::make_shared<State>())
{
    state_->nextItemID = std::stoull(firstItemID);
    auto state = state_;
    trading.setHandler("AddFixedPriceItem", [state](const RecordedRequest& request) {
        const std::string uuid = firstRequestText(request, "Item/UUID");
        std::unique_lock lock(state->mutex);
        if (!uuid.empty()) {
            if (const auto known = state->itemIDByUUID.find(uuid); known != state->itemIDByUUID.end()) {
                Repeat repeat = Repeat::duplicateUUID;
                if (!state->repeats.empty()) {
                    repeat = state->repeats.front();
                    state->repeats.pop_front();
                }
                switch (repeat) {
                case Repeat::duplicateUUID: break;
                case Repeat::invocationSucceeded:
                    return FakeEbayTrading::xml(duplicateInvocationAnswer(uuid, known->second, "Success"));
                case Repeat::invocationInProgress:
                    return FakeEbayTrading::xml(duplicateInvocationAnswer(uuid, known->second, "InProgress"));
                case Repeat::invocationFailed:
                    return FakeEbayTrading::xml(duplicateInvocationAnswer(uuid, known->second, "Failure"));
                case Repeat::duplicateUUIDNamingNoNumber:
                    return FakeEbayTrading::xml(duplicateUUIDAnswer("see listing"));
                }
                return FakeEbayTrading::xml(duplicateUUIDAnswer(known->second));
            }
        }
        const std::string itemID = std::to_string(state->nextItemID++);
        const std::string sku = firstRequestText(request, "Item/SKU");
        state->listings.push_back({.itemID = itemID,
                                   .uuid = uuid,
                                   .title = firstRequestText(request, "Item/Title"),
                                   .price = firstRequestText(request, "Item/StartPrice")});
        if (!uuid.empty()) state->itemIDByUUID.emplace(uuid, itemID);
        Delivery delivery = Delivery::answered;
        if (!state->deliveries.empty()) {
            delivery = state->deliveries.front();
            state->deliveries.pop_front();
        }
        lock.unlock();
        switch (delivery) {
        case Delivery::answered: break;
        case Delivery::dropped: return ScriptedResponse::dropped();
        case Delivery::serverError: return htmlPage(500, "Internal Server Error");
        case Delivery::gatewayTimeoutAfterDelay: return htmlPage(504, "504 Gateway Time-out").withDelay(gatewayDelay);
        case Delivery::successWithoutItemID: return FakeEbayTrading::xml(createdListingAnswer("", sku));
        case Delivery::successWithBlankItemID:
            return FakeEbayTrading::xml(createdListingAnswer("  <ItemID>  </ItemID>\n", sku));
        case Delivery::successWithNonNumericItemID:
            return FakeEbayTrading::xml(createdListingAnswer("  <ItemID>1/05544593 1</ItemID>\n", sku));
        case Delivery::partialFailureWithItemID:
            return FakeEbayTrading::xml(
                FakeEbayTrading::answer("AddFixedPriceItem", "PartialFailure", "  <ItemID>" + itemID + "</ItemID>",
                                        {{.code = "21919303",
                                          .shortMessage = "Item specifics could not be fully applied.",
                                          .longMessage = "Some item specifics were dropped.",
                                          .severity = "Error"}}));
        case Delivery::failureWithItemID:
            return FakeEbayTrading::xml(FakeEbayTrading::answer("AddFixedPriceItem", "Failure",
                                                                "  <ItemID>" + itemID + "</ItemID>",
                                                                {{.code = "10007",
                                                                  .shortMessage = "Internal error to the application.",
                                                                  .longMessage = "Internal error to the application.",
                                                                  .severity = "Error"}}));
        }
        return FakeEbayTrading::xml(createdListingAnswer("  <ItemID>" + itemID + "</ItemID>\n", sku));
    });
    trading.setHandler("ReviseFixedPriceItem", [state](const RecordedRequest& request) {
        const std::string itemID = firstRequestText(request, "Item/ItemID");
        std::lock_guard lock(state->mutex);
        for (Listing& listing : state->listings) {
            if (listing.itemID != itemID) continue;
            if (const std::string title = firstRequestText(request, "Item/Title"); !title.empty())
                listing.title = title;
            if (const std::string price = firstRequestText(request, "Item/StartPrice"); !price.empty())
                listing.price = price;
            ++listing.revisions;
            return FakeEbayTrading::xml(
                FakeEbayTrading::answer("ReviseFixedPriceItem", "Success", "  <ItemID>" + itemID + "</ItemID>"));
        }
        return FakeEbayTrading::xml(FakeEbayTrading::answer(
            "ReviseFixedPriceItem", "Failure", "",
            {{.code = "17",
              .shortMessage = "This item cannot be accessed because the listing has been deleted or you are not the "
                              "seller.",
              .longMessage = "This item cannot be accessed because the listing has been deleted, is a Half.com "
                             "listing, or you are not the seller.",
              .severity = "Error",
              .parameters = {{"0", itemID}}}}));
    });
}

void FakeEbayListingCreation::deliverNext(Delivery delivery)
{
    std::lock_guard lock(state_->mutex);
    state_->deliveries.push_back(delivery);
}

void FakeEbayListingCreation::refuseNextRepeat(Repeat repeat)
{
    std::lock_guard lock(state_->mutex);
    state_->repeats.push_back(repeat);
}

std::vector<FakeEbayListingCreation::Listing> FakeEbayListingCreation::listings() const
{
    std::lock_guard lock(state_->mutex);
    return state_->listings;
}

std::vector<std::string> FakeEbayListingCreation::sentUUIDs(const FakeEbayTrading& trading)
{
    std::vector<std::string> sent;
    for (const RecordedRequest& request : trading.requests("AddFixedPriceItem")) {
        const auto uuids = FakeEbayTrading::requestElementTexts(request, "Item/UUID");
        sent.push_back(uuids.empty() ? std::string() : uuids.front());
    }
    return sent;
}

std::string FakeEbayListingCreation::duplicateUUIDAnswer(const std::string& existingItemID)
{
    return FakeEbayTrading::answer(
        "AddFixedPriceItem", "Failure", "",
        {{.code = "488",
          .shortMessage = "Duplicate UUID used.",
          .longMessage = "The specified UUID has already been used; ListedByRequestAppId=1, item ID=" + existingItemID +
                         ".",
          .severity = "Error",
          .parameters = {{"0", "1"}, {"1", existingItemID}}}});
}

} // namespace quendral
