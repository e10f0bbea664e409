#include "FakeEbayListingCreation.h"

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "QuendralFoundation/Text.h"

namespace quendral {

struct FakeEbayListingCreation::State {
    mutable std::mutex mutex;
    std::uint64_t nextItemID = 0;
    std::map<std::string, std::string> itemIDByUUID;
    std::vector<Listing> listings;
    std::deque<Delivery> deliveries;
};

namespace {

std::string createdListingAnswer(const std::string& itemIDElement)
{
    return FakeEbayTrading::answer("AddFixedPriceItem", "Success",
                                   itemIDElement + "  <StartTime>2027-01-15T08:00:00.000Z</StartTime>\n"
                                                   "  <EndTime>2027-02-14T08:00:00.000Z</EndTime>\n"
                                                   "  <Fees>\n    <Fee>\n      <Name>InsertionFee</Name>\n"
                                                   "      <Fee currencyID=\"USD\">0.0</Fee>\n    </Fee>\n  </Fees>");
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
        const auto uuids = FakeEbayTrading::requestElementTexts(request, "Item/UUID");
        const std::string uuid = uuids.empty() ? std::string() : text::trimmed(uuids.front());
        std::unique_lock lock(state->mutex);
        if (!uuid.empty()) {
            if (const auto known = state->itemIDByUUID.find(uuid); known != state->itemIDByUUID.end())
                return FakeEbayTrading::xml(duplicateUUIDAnswer(known->second));
        }
        const std::string itemID = std::to_string(state->nextItemID++);
        state->listings.push_back({.itemID = itemID, .uuid = uuid});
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
        case Delivery::successWithoutItemID: return FakeEbayTrading::xml(createdListingAnswer(""));
        case Delivery::successWithBlankItemID:
            return FakeEbayTrading::xml(createdListingAnswer("  <ItemID>  </ItemID>\n"));
        }
        return FakeEbayTrading::xml(createdListingAnswer("  <ItemID>" + itemID + "</ItemID>\n"));
    });
}

void FakeEbayListingCreation::deliverNext(Delivery delivery)
{
    std::lock_guard lock(state_->mutex);
    state_->deliveries.push_back(delivery);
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
