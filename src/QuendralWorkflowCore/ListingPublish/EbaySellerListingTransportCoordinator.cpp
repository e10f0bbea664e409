#include "QuendralWorkflowCore/ListingPublish/EbaySellerListingTransportCoordinator.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingAckParser.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingListingDetailParser.h"
#include "QuendralWorkflowCore/TradingXML/EbayTradingSellerListingsParser.h"

namespace quendral::EbaySellerListingTransportCoordinator {
namespace {

namespace Runtime = EbayTradingRuntimeCoordinator;

constexpr std::string_view getMyeBaySellingCall = "GetMyeBaySelling";
constexpr std::string_view getSellerEventsCall = "GetSellerEvents";
constexpr std::string_view getItemCall = "GetItem";

const std::vector<std::string>& activeListOutputSelectors()
{
    static const std::vector<std::string> paths{
        "ActiveList.PaginationResult.TotalNumberOfPages",
        "ActiveList.ItemArray.Item.ItemID",
        "ActiveList.ItemArray.Item.Title",
        "ActiveList.ItemArray.Item.SKU",
        "ActiveList.ItemArray.Item.Quantity",
        "ActiveList.ItemArray.Item.QuantityAvailable",
        "ActiveList.ItemArray.Item.SellingStatus.CurrentPrice",
        "ActiveList.ItemArray.Item.SellingStatus.ListingStatus",
        "ActiveList.ItemArray.Item.SellingStatus.QuantitySold",
        "ActiveList.ItemArray.Item.ListingDetails.StartTime",
        "ActiveList.ItemArray.Item.ListingDetails.EndTime",
        "ActiveList.ItemArray.Item.ListingDetails.ViewItemURL",
        "ActiveList.ItemArray.Item.PictureDetails.GalleryURL",
    };
    return paths;
}

const std::vector<std::string>& sellerEventsOutputSelectors()
{
    static const std::vector<std::string> paths{
        "ItemArray.Item.ItemID",
        "ItemArray.Item.Title",
        "ItemArray.Item.SKU",
        "ItemArray.Item.Quantity",
        "ItemArray.Item.QuantityAvailable",
        "ItemArray.Item.SellingStatus.CurrentPrice",
        "ItemArray.Item.SellingStatus.ListingStatus",
        "ItemArray.Item.SellingStatus.QuantitySold",
        "ItemArray.Item.ListingDetails.StartTime",
        "ItemArray.Item.ListingDetails.EndTime",
        "ItemArray.Item.ListingDetails.ViewItemURL",
        "ItemArray.Item.PictureDetails.GalleryURL",
    };
    return paths;
}

/// A count eBay sent that the snapshot's integers cannot hold is unknown
/// rather than silently cut to fit.
std::optional<int> listingTransportCount(std::optional<std::int64_t> value)
{
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

/// Any of the three requests: each names its environment, marketplace, token and logger alike.
template <class SellerListingRequest>
Runtime::Request tradingCall(const SellerListingRequest& request, std::string_view callName, std::string body)
{
    return Runtime::Request{.environment = request.environment,
                            .callName = std::string(callName),
                            .requestBody = std::move(body),
                            .siteID = Runtime::siteID(request.marketplaceID),
                            .userAccessToken = request.accessToken,
                            .requestLogger = request.requestLogger};
}

std::vector<EbaySellerActiveListing> activeListings(const std::vector<EbayTradingSellerListingSeed>& seeds,
                                                    Date observedAt)
{
    std::vector<EbaySellerActiveListing> listings;
    listings.reserve(seeds.size());
    for (const auto& seed : seeds) listings.push_back(activeListing(seed, observedAt));
    return listings;
}

} // namespace

EbaySellerActiveListing activeListing(const EbayTradingSellerListingSeed& seed, Date observedAt)
{
    return EbaySellerActiveListing{.listingID = seed.listingID,
                                   .title = seed.title,
                                   .sku = seed.sku,
                                   .listingStatus = seed.listingStatus,
                                   .currentPrice = seed.currentPrice,
                                   .currency = seed.currentPriceCurrency,
                                   .quantityAvailable = listingTransportCount(seed.resolvedQuantityAvailable()),
                                   .quantitySold = listingTransportCount(seed.quantitySold),
                                   .startTime = seed.startTime,
                                   .endTime = seed.endTime,
                                   .viewItemURL = seed.viewItemURL,
                                   .imageURL = seed.imageURL,
                                   .lastSeenAt = observedAt};
}

ActiveSellerListingsPage fetchActiveSellerListingsPage(const ActiveSellerListingsPageRequest& request,
                                                       const EbayTradingRuntimeCoordinator::Dependencies& dependencies)
{
    const int entriesPerPage = std::clamp(request.entriesPerPage, 1, maximumEntriesPerPage);
    const int pageNumber = std::max(request.pageNumber, 1);
    std::string body = Runtime::requestEnvelope(
        getMyeBaySellingCall, {
                                  "  <ActiveList>",
                                  "    <Include>true</Include>",
                                  "    <Pagination>",
                                  "      <EntriesPerPage>" + std::to_string(entriesPerPage) + "</EntriesPerPage>",
                                  "      <PageNumber>" + std::to_string(pageNumber) + "</PageNumber>",
                                  "    </Pagination>",
                                  "  </ActiveList>",
                                  "  <HideVariations>true</HideVariations>",
                                  "  " + Runtime::outputSelectorsXML(activeListOutputSelectors()),
                              });
    const auto response = Runtime::performParsedSellerListingsRequest(
        tradingCall(request, getMyeBaySellingCall, std::move(body)), dependencies);
    return ActiveSellerListingsPage{.items = activeListings(response.items, request.observedAt),
                                    .totalPages = response.totalPages,
                                    .hasMoreItems = response.hasMoreItems};
}

std::vector<EbaySellerActiveListing> fetchSellerEventListings(
    const SellerEventListingsRequest& request, const EbayTradingRuntimeCoordinator::Dependencies& dependencies)
{
    std::string body = Runtime::requestEnvelope(
        getSellerEventsCall, {
                                 "  <ModTimeFrom>" + Runtime::dateString(request.modifiedFrom) + "</ModTimeFrom>",
                                 "  <ModTimeTo>" + Runtime::dateString(request.modifiedTo) + "</ModTimeTo>",
                                 "  <HideVariations>true</HideVariations>",
                                 "  " + Runtime::outputSelectorsXML(sellerEventsOutputSelectors()),
                             });
    const auto response = Runtime::performParsedSellerListingsRequest(
        tradingCall(request, getSellerEventsCall, std::move(body)), dependencies);
    return activeListings(response.items, request.observedAt);
}

EbayTradingActiveListingDetailSeed fetchActiveSellerListingDetail(
    const ActiveSellerListingDetailRequest& request, const EbayTradingRuntimeCoordinator::Dependencies& dependencies)
{
    const std::string listingID = text::trimmed(request.listingID);
    if (listingID.empty()) {
        throw OpenAIItemIdentifierError::checkRefused("Missing eBay listing ID for GetItem.");
    }
    std::string body = Runtime::requestEnvelope(getItemCall,
                                                {
                                                    "  <ItemID>" + Runtime::xmlEscaped(listingID) + "</ItemID>",
                                                    "  <DetailLevel>ReturnAll</DetailLevel>",
                                                    "  <IncludeItemSpecifics>true</IncludeItemSpecifics>",
                                                });
    auto response = EbayTradingListingDetailParser::parse(
        Runtime::performXMLRequest(tradingCall(request, getItemCall, std::move(body)), dependencies));
    if (EbayTradingAckParser::isFailureAck(response.ack)) {
        throw OpenAIItemIdentifierError::requestFailed(
            -1, EbayTradingAckParser::failureMessage(getItemCall, response.errorMessages));
    }
    if (!response.item) {
        throw OpenAIItemIdentifierError::requestFailed(-1, "GetItem returned no item detail for listing " + listingID +
                                                               ".");
    }
    return std::move(*response.item);
}

} // namespace quendral::EbaySellerListingTransportCoordinator
