#include "QuendralWorkflowCore/EbayRuntime/EbayTransportResponseModels.h"

#include <utility>

#include "QuendralFoundation/CancellationFallback.h"
#include "QuendralFoundation/Json.h"

namespace quendral {

void from_json(const Json& json, EbayAPIErrorResponse::EbayErrorItem& value)
{
    const JsonReader r(json);
    value.errorId = r.optional<long long>("errorId");
    value.message = r.required<std::string>("message");
    value.longMessage = r.optional<std::string>("longMessage");
}

void from_json(const Json& json, EbayAPIErrorResponse& value)
{
    value.errors = JsonReader(json).required<std::vector<EbayAPIErrorResponse::EbayErrorItem>>("errors");
}

void from_json(const Json& json, EbayCreateOfferResponse& value)
{
    value.offerId = JsonReader(json).decodeFlexibleStringIfPresent({"offerId", "offerID"});
}

void from_json(const Json& json, EbayGetOffersResponse::EbayOfferSummary& value)
{
    const JsonReader r(json);
    value.offerId = r.decodeFlexibleStringIfPresent({"offerId", "offerID"});
    value.sku = r.decodeFlexibleStringIfPresent("sku");
    value.marketplaceId = r.decodeFlexibleStringIfPresent({"marketplaceId", "marketplaceID"});
    value.format = r.decodeFlexibleStringIfPresent("format");
    value.listingId = r.decodeFlexibleStringIfPresent({"listingId", "listingID"});
    value.status = r.decodeFlexibleStringIfPresent("status");
}

void from_json(const Json& json, EbayGetOffersResponse& value)
{
    using Summary = EbayGetOffersResponse::EbayOfferSummary;
    value.offers.clear();
    if (json.is_object()) {
        const JsonReader r(json);
        value.offers =
            r.decodeArrayOrSingle<Summary>({"offers", "offerSummaries", "offer"}).value_or(std::vector<Summary>{});
        return;
    }
    try {
        value.offers = json.get<std::vector<Summary>>();
    } catch (const std::exception&) {
        rethrowIfCancelled();
        value.offers.clear();
    }
}

void from_json(const Json& json, EbayPublishOfferResponse& value)
{
    value.listingId = JsonReader(json).decodeFlexibleStringIfPresent(
        {"listingId", "listingID", "itemId", "itemID", "inventoryItemGroupKey"});
}

std::optional<std::string> EbayMediaImageUploadResponse::EbayMediaImageAsset::firstURL() const
{
    for (const auto* candidate : {&imageUrl, &imageURL, &url, &href}) {
        if (*candidate) return *candidate;
    }
    return std::nullopt;
}

void from_json(const Json& json, EbayMediaImageUploadResponse::EbayMediaImageAsset& value)
{
    const JsonReader r(json);
    value.imageUrl = r.decodeFlexibleStringIfPresent("imageUrl");
    value.imageURL = r.decodeFlexibleStringIfPresent("imageURL");
    value.url = r.decodeFlexibleStringIfPresent("url");
    value.href = r.decodeFlexibleStringIfPresent("href");
}

void from_json(const Json& json, EbayMediaImageUploadResponse& value)
{
    using Asset = EbayMediaImageUploadResponse::EbayMediaImageAsset;
    const JsonReader r(json);
    const auto image = r.optional<Asset>("image"); // strict: a string or a list here spoils the answer
    value.imageURL = r.decodeFlexibleStringIfPresent({"imageUrl", "imageURL", "url", "href"});
    if (value.imageURL) return;
    if (image) {
        value.imageURL = image->firstURL();
        if (value.imageURL) return;
    }
    for (const auto& asset : r.decodeArrayOrSingle<Asset>("images").value_or(std::vector<Asset>{})) {
        if (auto url = asset.firstURL()) {
            value.imageURL = std::move(url);
            return;
        }
    }
}

} // namespace quendral
