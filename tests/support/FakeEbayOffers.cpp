/*
 * Keeps a list of offer objects and answers lookups by SKU from it. The GET handler set up in the
 * constructor scans the shared list on each request, so offers added later are found too. addOffer
 * appends to that list and then opens a PUT route at the offer's own path. That PUT checks the
 * token and content type and answers 204 without touching the list, so a later GET still shows the
 * offer as it was added.
 */
#include "FakeEbayOffers.h"

#include <mutex>
#include <vector>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/Url.h"

namespace quendral {

struct FakeEbayOffers::State {
    std::mutex mutex;
    std::vector<Json> offers;
};

namespace {

bool fakeOffersAuthorized(const RecordedRequest& request)
{
    const auto header = request.header("Authorization");
    // "Bearer " alone is 7 characters, so a longer header has at least one character of token.
    return header && text::startsWith(*header, "Bearer ") && header->size() > 7;
}

ScriptedResponse fakeOffersUnauthorized()
{
    return FakeEbayService::restErrors(401, {{1001, "Invalid access token", "", "OAuth", "REQUEST"}});
}

ScriptedResponse fakeOfferNotAvailable()
{
    return FakeEbayService::restErrors(404, {{25713, "This Offer is not available.", "", "API_INVENTORY", "REQUEST"}});
}

// A filter that is absent or empty lets every offer pass. Otherwise the offer must hold the key as
// a string with exactly that value, so an offer without "format" drops out once a format is asked
// for.
bool fakeOfferFieldMatches(const Json& offer, const char* key, const std::optional<std::string>& wanted)
{
    if (!wanted || wanted->empty()) return true;
    return offer.contains(key) && offer[key].is_string() && offer[key].get<std::string>() == *wanted;
}

} // namespace

FakeEbayOffers::FakeEbayOffers(FakeEbayService& ebay) : ebay_(ebay), state_(std::make_shared<State>())
{
    auto state = state_;
    ebay_.addRoute("GET", std::string(offersPath), [state](const RecordedRequest& request) {
        if (!fakeOffersAuthorized(request)) return fakeOffersUnauthorized();
        const auto sku = request.queryValue("sku");
        // This has to come before the matching, where an empty SKU would count as no filter and
        // return the offers of all SKUs.
        if (!sku || sku->empty()) {
            return FakeEbayService::restErrors(
                400, {{25707, "This is an invalid value for a SKU.", "", "API_INVENTORY", "REQUEST"}});
        }
        Json matching = Json::array();
        {
            // Matches are copied under the lock, so the answer can be built after it is released.
            std::lock_guard lock(state->mutex);
            for (const auto& offer : state->offers) {
                if (fakeOfferFieldMatches(offer, "sku", sku) &&
                    fakeOfferFieldMatches(offer, "marketplaceId", request.queryValue("marketplace_id")) &&
                    fakeOfferFieldMatches(offer, "format", request.queryValue("format"))) {
                    matching.push_back(offer);
                }
            }
        }
        if (matching.empty()) return fakeOfferNotAvailable();
        // All matches go out in one answer, so size and total are the same number: three matches
        // give 3 and 3.
        const auto size = static_cast<long long>(matching.size());
        return ScriptedResponse::json(compact(Json{{"href", "/sell/inventory/v1/offer?" + request.query},
                                                   {"limit", 100},
                                                   {"offers", matching},
                                                   {"size", size},
                                                   {"total", size}}));
    });
}

std::string FakeEbayOffers::offerPath(std::string_view offerID)
{
    return std::string(offersPath) + "/" + percentEncodePathSegment(offerID);
}

void FakeEbayOffers::addOffer(std::string offerJson)
{
    Json offer = parseJson(offerJson);
    {
        std::lock_guard lock(state_->mutex);
        // Nothing is replaced here: adding an offer with the same id twice lists it twice.
        state_->offers.push_back(offer);
    }
    // An offer without a string "offerId", such as one with the bare number 5001, is still listed
    // by GET but gets no PUT route.
    if (!offer.contains("offerId") || !offer["offerId"].is_string()) return;
    ebay_.addRoute("PUT", offerPath(offer["offerId"].get<std::string>()), [](const RecordedRequest& request) {
        if (!fakeOffersAuthorized(request)) return fakeOffersUnauthorized();
        // The whole header value is compared, so a charset parameter after the type, or no header
        // at all, leads to 415.
        if (request.header("Content-Type") != "application/json") {
            return FakeEbayService::restErrors(415, {{2004, "Unsupported media type.", "", "API_INVENTORY"}});
        }
        return ScriptedResponse::status(204);
    });
}

} // namespace quendral
