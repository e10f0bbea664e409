/*
 * Turns one in-memory list of listings into the XML answers of two Trading calls. The constructor
 * sets a handler for each call, which locks the shared State and passes the list to
 * fakeActiveListPage or fakeSellerEvents; both write their items with fakeListingXML. Tests change
 * the same list under the same mutex, and revisePrice and end need a listing that was added
 * before. Those two also stamp modifiedAt, which decides whether a GetSellerEvents window includes
 * the listing, while listingStatus decides whether GetMyeBaySelling shows it.
 */
#include "FakeEbaySellerListings.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"

namespace quendral {

struct FakeEbaySellerListings::State {
    std::mutex mutex;
    std::vector<Listing> listings;
    std::chrono::milliseconds pageDelay{0};

    // The caller must hold the mutex for as long as it uses the result. The reference points into
    // the vector, so a later add may leave it dangling. An unknown id throws, so a mistyped id in
    // a test fails loudly.
    Listing& find(const std::string& itemID)
    {
        const auto found = std::find_if(listings.begin(), listings.end(),
                                        [&](const Listing& listing) { return listing.itemID == itemID; });
        if (found == listings.end()) throw std::invalid_argument("no fake listing " + itemID);
        return *found;
    }
};

namespace {

/// eBay's default page size when a request names none, and its largest.
constexpr int fakeDefaultEntriesPerPage = 25;
constexpr int fakeLargestEntriesPerPage = 200;

// Reads the first element at the path. A missing element, text that is no number and a number out
// of range all give nullopt, so the caller's default applies. stoll stops at the first non-digit,
// so "50x" reads as 50.
std::optional<long long> fakeRequestNumber(const RecordedRequest& request, std::string_view path)
{
    const auto texts = FakeEbayTrading::requestElementTexts(request, path);
    if (texts.empty()) return std::nullopt;
    try {
        return std::stoll(text::trimmed(texts.front()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<Date> fakeRequestDate(const RecordedRequest& request, std::string_view path)
{
    const auto texts = FakeEbayTrading::requestElementTexts(request, path);
    if (texts.empty()) return std::nullopt;
    return date::parseIso8601(text::trimmed(texts.front()));
}

// Writes one Item element for both calls. Text fields are escaped so a title with "&" or "<" keeps
// the XML well formed. Only the active list asks for QuantityAvailable.
std::string fakeListingXML(const FakeEbaySellerListings::Listing& listing, bool withQuantityAvailable)
{
    const std::string id = xmlEscaped(listing.itemID);
    std::string xml = "      <Item>\n";
    xml += "        <ItemID>" + id + "</ItemID>\n";
    xml += "        <Title>" + xmlEscaped(listing.title) + "</Title>\n";
    // A listing without a SKU gets no SKU element at all, not an empty one.
    if (!listing.sku.empty()) xml += "        <SKU>" + xmlEscaped(listing.sku) + "</SKU>\n";
    xml += "        <Quantity>" + std::to_string(listing.quantity) + "</Quantity>\n";
    if (withQuantityAvailable) {
        // quantity includes the units already sold: 5 listed with 2 sold leaves 3. If more are
        // sold than listed, the result is held at 0.
        xml += "        <QuantityAvailable>" + std::to_string(std::max(listing.quantity - listing.quantitySold, 0)) +
               "</QuantityAvailable>\n";
    }
    xml += "        <SellingStatus>\n";
    xml += "          <CurrentPrice currencyID=\"" + xmlEscaped(listing.currency) + "\">" + xmlEscaped(listing.price) +
           "</CurrentPrice>\n";
    xml += "          <QuantitySold>" + std::to_string(listing.quantitySold) + "</QuantitySold>\n";
    xml += "          <ListingStatus>" + xmlEscaped(listing.listingStatus) + "</ListingStatus>\n";
    xml += "        </SellingStatus>\n";
    xml += "        <ListingDetails>\n";
    xml += "          <StartTime>" + date::iso8601Fractional(listing.startTime) + "</StartTime>\n";
    xml += "          <EndTime>" + date::iso8601Fractional(listing.endTime) + "</EndTime>\n";
    xml += "          <ViewItemURL>https://www.ebay.com/itm/" + id + "</ViewItemURL>\n";
    xml += "        </ListingDetails>\n";
    xml += "        <PictureDetails>\n";
    xml += "          <GalleryURL>https://i.ebayimg.com/images/g/" + id + "/s-l140.jpg</GalleryURL>\n";
    xml += "        </PictureDetails>\n";
    xml += "      </Item>\n";
    return xml;
}

ScriptedResponse fakeActiveListPage(const std::vector<FakeEbaySellerListings::Listing>& listings,
                                    const RecordedRequest& request)
{
    // The pointers refer into the caller's list, which stays put because the handler holds the
    // mutex until the page is built.
    std::vector<const FakeEbaySellerListings::Listing*> active;
    for (const auto& listing : listings) {
        if (listing.listingStatus == "Active") active.push_back(&listing);
    }
    // With nothing active the answer has no ActiveList element, so a client finds no page totals
    // to read.
    if (active.empty()) return FakeEbayTrading::xml(FakeEbayTrading::answer("GetMyeBaySelling", "Success", ""));

    // A request for 0 entries becomes 1 and one for 500 becomes 200. The lower bound also keeps
    // the page count below from dividing by zero.
    const long long entries = std::clamp(
        fakeRequestNumber(request, "ActiveList/Pagination/EntriesPerPage").value_or(fakeDefaultEntriesPerPage), 1LL,
        static_cast<long long>(fakeLargestEntriesPerPage));
    const long long page = std::max(fakeRequestNumber(request, "ActiveList/Pagination/PageNumber").value_or(1), 1LL);
    const long long count = static_cast<long long>(active.size());
    // Rounds up: 51 listings at 25 a page give (51 + 24) / 25 = 3 pages, and 50 give 74 / 25 = 2.
    const long long pages = (count + entries - 1) / entries;

    std::string items;
    // Page 3 of those 51 runs from index 50 up to min(75, 51), so it holds one item. A page past
    // the last starts beyond count and comes back with an empty ItemArray but the same totals.
    for (long long index = (page - 1) * entries; index < std::min(page * entries, count); ++index) {
        items += fakeListingXML(*active[static_cast<std::size_t>(index)], true);
    }
    const std::string content = "  <ActiveList>\n    <ItemArray>\n" + items +
                                "    </ItemArray>\n    <PaginationResult>\n      <TotalNumberOfPages>" +
                                std::to_string(pages) + "</TotalNumberOfPages>\n      <TotalNumberOfEntries>" +
                                std::to_string(count) +
                                "</TotalNumberOfEntries>\n    </PaginationResult>\n  </ActiveList>";
    return FakeEbayTrading::xml(FakeEbayTrading::answer("GetMyeBaySelling", "Success", content));
}

ScriptedResponse fakeSellerEvents(const std::vector<FakeEbaySellerListings::Listing>& listings,
                                  const RecordedRequest& request)
{
    const auto from = fakeRequestDate(request, "GetSellerEventsRequest/ModTimeFrom");
    const auto to = fakeRequestDate(request, "GetSellerEventsRequest/ModTimeTo");
    // A start is required, and an end before it is refused. Without an end the window stays open,
    // and equal times are accepted.
    if (!from || (to && *to < *from)) {
        return FakeEbayTrading::xml(FakeEbayTrading::answer(
            "GetSellerEvents", "Failure", "",
            {{"37", "Input data is invalid.", "Input data for tag <ModTimeFrom> is invalid or missing."}}));
    }
    std::string items;
    for (const auto& listing : listings) {
        // Both ends of the window count as inside, and the status is not looked at, so ended
        // listings appear too.
        if (listing.modifiedAt >= *from && (!to || listing.modifiedAt <= *to)) items += fakeListingXML(listing, false);
    }
    std::string content;
    // TimeTo repeats the request's ModTimeTo and is left out when the request had none.
    if (to) content += "  <TimeTo>" + date::iso8601Fractional(*to) + "</TimeTo>\n";
    content += items.empty() ? "  <ItemArray/>" : "  <ItemArray>\n" + items + "  </ItemArray>";
    return FakeEbayTrading::xml(FakeEbayTrading::answer("GetSellerEvents", "Success", content));
}

} // namespace

FakeEbaySellerListings::FakeEbaySellerListings(FakeEbayTrading& trading) : state_(std::make_shared<State>())
{
    auto state = state_;
    trading.setHandler("GetMyeBaySelling", [state](const RecordedRequest& request) {
        // The list and the delay are read under one lock, so a page reflects a single state of
        // both. GetSellerEvents answers carry no delay.
        std::lock_guard lock(state->mutex);
        return fakeActiveListPage(state->listings, request).withDelay(state->pageDelay);
    });
    trading.setHandler("GetSellerEvents", [state](const RecordedRequest& request) {
        std::lock_guard lock(state->mutex);
        return fakeSellerEvents(state->listings, request);
    });
}

void FakeEbaySellerListings::setPageDelay(std::chrono::milliseconds delay)
{
    std::lock_guard lock(state_->mutex);
    state_->pageDelay = delay;
}

void FakeEbaySellerListings::add(Listing listing)
{
    std::lock_guard lock(state_->mutex);
    // A replaced listing keeps its place, so the others do not shift between pages. This also
    // keeps item ids unique, which find relies on when it takes the first match.
    for (auto& held : state_->listings) {
        if (held.itemID == listing.itemID) {
            held = std::move(listing);
            return;
        }
    }
    state_->listings.push_back(std::move(listing));
}

void FakeEbaySellerListings::revisePrice(const std::string& itemID, std::string price, Date at)
{
    std::lock_guard lock(state_->mutex);
    // find throws before anything is changed, and the lock_guard releases the mutex on the way
    // out.
    auto& listing = state_->find(itemID);
    listing.price = std::move(price);
    listing.modifiedAt = at;
}

void FakeEbaySellerListings::end(const std::string& itemID, Date at)
{
    std::lock_guard lock(state_->mutex);
    auto& listing = state_->find(itemID);
    // From the next request on the listing is gone from the active pages, yet it still shows in
    // event windows that contain the new modifiedAt.
    listing.listingStatus = "Completed";
    listing.endTime = at;
    listing.modifiedAt = at;
}

} // namespace quendral
