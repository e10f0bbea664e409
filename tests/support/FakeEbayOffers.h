#pragma once
// The offers of eBay's Inventory interface on the fake eBay, answering as
// eBay publishes them: GET "/sell/inventory/v1/offer?sku=…" lists the offers
// of a SKU (narrowed by marketplace_id and format when given) in eBay's
// {"href","limit","offers","size","total"} body, or 404 with errorId 25713
// when none matches; PUT "/sell/inventory/v1/offer/{offerId}" replaces an
// offer that was added (204); any other offer path gets the fake's 404. A
// request without a bearer token gets 401.
//
//   FakeEbayService ebay;
//   FakeEbayOffers offers(ebay);
//   offers.addOffer(R"({"offerId":"5001","sku":"QM-7","marketplaceId":"EBAY_US","format":"FIXED_PRICE"})");
//   ebay.enqueue("GET", std::string(FakeEbayOffers::offersPath), FakeEbayService::restErrors(500, {{25001, "x"}}));

#include <memory>
#include <string>
#include <string_view>

#include "FakeEbayService.h"

namespace quendral {

class FakeEbayOffers {
public:
    static constexpr std::string_view offersPath = "/sell/inventory/v1/offer";

    explicit FakeEbayOffers(FakeEbayService& ebay);

    /// One offer object as eBay sends it; its "offerId" also opens PUT on that offer.
    void addOffer(std::string offerJson);
    /// The path of one offer, its id percent-encoded as a path segment.
    static std::string offerPath(std::string_view offerID);

private:
    struct State;
    FakeEbayService& ebay_;
    std::shared_ptr<State> state_;
};

} // namespace quendral
