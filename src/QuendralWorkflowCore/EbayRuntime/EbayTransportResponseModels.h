#pragma once
// Answer formats several eBay transports share: the REST error body, the
// Inventory offer answers and the Media image upload answer. Decoded only.
// Apart from the error body every field is read leniently, so one odd field
// never makes an answer unreadable.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quendral {

/// The eBay REST error body, read strictly: an item without a text "message",
/// or with an "errorId" that is not a whole number, spoils the whole body.
struct EbayAPIErrorResponse {
    struct EbayErrorItem {
        std::optional<long long> errorId;
        std::string message;
        std::optional<std::string> longMessage;
    };
    std::vector<EbayErrorItem> errors;
};

/// Fails only when the answer is not a JSON object.
struct EbayCreateOfferResponse {
    std::optional<std::string> offerId; ///< "offerId", else "offerID"
};

/// Never fails: an unreadable answer has no offers.
struct EbayGetOffersResponse {
    /// Fails only when not a JSON object.
    struct EbayOfferSummary {
        std::optional<std::string> offerId; ///< "offerId", else "offerID"
        std::optional<std::string> sku;
        std::optional<std::string> marketplaceId; ///< "marketplaceId", else "marketplaceID"
        std::optional<std::string> format;
        std::optional<std::string> listingId; ///< "listingId", else "listingID"
        std::optional<std::string> status;
    };
    /// From "offers", else "offerSummaries", else "offer" (each a list or one
    /// summary), or a top-level list.
    std::vector<EbayOfferSummary> offers;
};

/// Fails only when the answer is not a JSON object.
struct EbayPublishOfferResponse {
    /// "listingId", "listingID", "itemId", "itemID", else "inventoryItemGroupKey".
    std::optional<std::string> listingId;
};

/// Fails when the answer is not a JSON object, or "image" holds something
/// other than an object.
struct EbayMediaImageUploadResponse {
    struct EbayMediaImageAsset {
        std::optional<std::string> imageUrl;
        std::optional<std::string> imageURL;
        std::optional<std::string> url;
        std::optional<std::string> href;

        /// The first of the four that holds a value.
        std::optional<std::string> firstURL() const;
    };
    /// The top-level URL, else that of "image", else the first asset of
    /// "images" that holds one.
    std::optional<std::string> imageURL;
};

void from_json(const nlohmann::json& json, EbayAPIErrorResponse::EbayErrorItem& value);
void from_json(const nlohmann::json& json, EbayAPIErrorResponse& value);
void from_json(const nlohmann::json& json, EbayCreateOfferResponse& value);
void from_json(const nlohmann::json& json, EbayGetOffersResponse::EbayOfferSummary& value);
void from_json(const nlohmann::json& json, EbayGetOffersResponse& value);
void from_json(const nlohmann::json& json, EbayPublishOfferResponse& value);
void from_json(const nlohmann::json& json, EbayMediaImageUploadResponse::EbayMediaImageAsset& value);
void from_json(const nlohmann::json& json, EbayMediaImageUploadResponse& value);

} // namespace quendral
