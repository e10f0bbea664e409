#pragma once
// The seller's live listings behind the fake Trading service, answering as
// eBay publishes the two calls: GetMyeBaySelling pages the active list by the
// request's EntriesPerPage and PageNumber and states TotalNumberOfPages;
// GetSellerEvents answers every listing, ended ones included, whose last
// change falls inside ModTimeFrom ... ModTimeTo, with TimeTo. Listings keep the
// order they were added in.
//
//   FakeEbayService ebay;
//   FakeEbayTrading trading(ebay);
//   FakeEbaySellerListings listings(trading);
//   listings.add({.itemID = "110001", .title = "Brass compass", .modifiedAt = t0});
//   listings.revisePrice("110001", "19.50", t1);
//   listings.end("110002", t1);

#include <chrono>
#include <memory>
#include <string>

#include "FakeEbayTrading.h"
#include "QuendralFoundation/Date.h"

namespace quendral {

class FakeEbaySellerListings {
public:
    struct Listing {
        std::string itemID;
        std::string title;
        std::string sku;
        std::string price = "10.00";
        std::string currency = "USD";
        int quantity = 1;
        int quantitySold = 0;
        Date startTime{};
        Date endTime{};
        /// "Active" while on sale; eBay says "Completed" once it ended.
        std::string listingStatus = "Active";
        /// When eBay last recorded a change of the listing.
        Date modifiedAt{};
    };

    /// Answers GetMyeBaySelling and GetSellerEvents on `trading` from now on.
    explicit FakeEbaySellerListings(FakeEbayTrading& trading);

    /// Every later GetMyeBaySelling page is answered this much later (a slow page).
    void setPageDelay(std::chrono::milliseconds delay);
    /// Adds the listing, or replaces the one with its item id.
    void add(Listing listing);
    /// A revision of the price at `at`.
    void revisePrice(const std::string& itemID, std::string price, Date at);
    /// The listing ends at `at`: Completed, with that end time.
    void end(const std::string& itemID, Date at);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace quendral
