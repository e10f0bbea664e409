#pragma once
// Creates (and, with the revise call, changes) fixed-price listings through
// Trading XML. The publish call checks the resolved payload once more, gets a
// user access token, uploads the photos one at a time, writes the Item of
// AddFixedPriceItem, sends it through the shared request runner and reads the
// acknowledgement.
//
// The namespace is spread over two files: the publish and revise requests
// (EbayListingTransportCoordinator.cpp) and the Item sections both Trading
// calls share, with the merge of preserved shipping and return subtrees
// (EbayListingTransportXMLSections.cpp).

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralDomain/CategoryPolicy/EbayCategoryPolicyDomain.h"
#include "QuendralDomain/Drafts/DraftPublishingDomain.h"
#include "QuendralDomain/SellerAccounts/EbayOAuthDomain.h"
#include "QuendralDomain/SellerListings/EbaySellerListingsDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"
#include "QuendralFoundation/Cancellation.h"
#include "QuendralFoundation/Url.h"
#include "QuendralWorkflowCore/DraftFields/ListingTextLimits.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"
#include "QuendralWorkflowCore/ListingPublish/EbayListingPayloadResolver.h"

namespace quendral::EbayListingTransportCoordinator {

/// Input limits, in user-perceived characters: a text past one is refused, never cut.
inline constexpr std::size_t maximumSKULength = ListingTextLimits::skuMaxLength;
inline constexpr std::size_t maximumTitleLength = ListingTextLimits::titleMaxLength;
inline constexpr std::size_t maximumDescriptionLength = ListingTextLimits::descriptionMaxLength;
inline constexpr std::size_t maximumMappingReferenceIDLength = ListingTextLimits::mappingReferenceIDMaxLength;
inline constexpr std::size_t maximumConditionDescriptionLength = ListingTextLimits::conditionDescriptionMaxLength;
inline constexpr std::size_t maximumLocationNameLength = ListingTextLimits::locationNameMaxLength;

struct Dependencies {
    /// The stored user token, or one refreshed for this call
    /// (EbayTokenResolutionCoordinator::resolvedUserAccessToken in the application).
    std::function<std::string(EbayEnvironment, const EbayOAuthEnvironmentCredentials&)> resolveUserAccessToken;
    /// The shared eBay request runner; also handed to the photo upload.
    EbayPerformRequest performRequest;
    /// Where the Trading and media hosts live.
    EbayServiceAddresses addresses;
    /// The item page base of the environment, ending in "/itm/"; used when
    /// eBay's answer names no page.
    std::function<std::string(EbayEnvironment)> itemPageBaseURL = [](EbayEnvironment e) {
        return quendral::itemPageBaseURL(e);
    };
};

struct PublishDraftListingRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// Only the client ID and secret, both tokens and the scopes are read,
    /// and handed untouched to `resolveUserAccessToken`.
    EbayOAuthEnvironmentCredentials credentials;
    /// The resolved draft; its condition enumeration, inventory location key
    /// and format are not sent.
    EbayListingPayloadResolver::DraftUploadPayload payload;
    EbayRequestLogger requestLogger;
    /// Checked on entry, after the token, after the uploads and before the
    /// request is written.
    CancellationToken cancellation;
    /// Called just before AddFixedPriceItem is handed to `performRequest`; a
    /// throw ends the call with nothing sent.
    std::function<void()> createWillBeSent;
};

/// Publishes the payload as a new fixed-price listing and returns the sent
/// SKU (cut to 50 characters), an empty offer id, the item id and its page.
/// The item carries the payload's listing UUID; eBay's refusal of a repeated
/// UUID (error 488) names the listing the first create made, and is returned
/// as that listing (origin `earlierCreate`); with `reviseListingMadeEarlier`
/// that listing is first revised to the payload with the photos just uploaded
/// (origin `earlierCreateRevised`), and a revision that fails is
/// requestFailed(-1, ...) naming the listing. Every local refusal and a failed
/// acknowledgement is requestFailed(-1, ...); token, upload and request
/// failures before the create is sent pass through unchanged. Once it is sent,
/// an answer that does not say what eBay did (a dropped connection, a
/// time-out, a 5xx status or no HTTP answer, an unreadable body, success
/// without an ItemID or with one that is not all digits, Failure naming an
/// ItemID, a repeat eBay names no listing for or reports as still running or
/// failed, or the store closing meanwhile) is
/// ListingCreateOutcomeUnknownError: the listing may exist. A request that
/// never reached eBay (no host, no connection) and eBay's refusals stay failures.
EbayDraftUploadResult publishDraftListing(const PublishDraftListingRequest& request, const Dependencies& dependencies);

struct UpdateActiveListingRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// Handed untouched to `resolveUserAccessToken`.
    EbayOAuthEnvironmentCredentials credentials;
    /// The ItemID; trimmed, and returned in the result.
    std::string listingID;
    /// Not sent; returned unchanged in the result.
    std::optional<Url> existingViewItemURL;
    /// The resolved edits; `publishedQuantity` is the Quantity sent, and the
    /// condition enumeration, inventory location key, duration and format are not sent.
    EbayListingPayloadResolver::ActiveListingUpdatePayload payload;
    EbayRequestLogger requestLogger;
    /// Checked once, on entry.
    CancellationToken cancellation;
};

/// Revises a live listing with ReviseFixedPriceItem: the listing's own eBay
/// picture addresses when it has any (no upload), otherwise the staged files
/// uploaded one at a time; cleared Best Offer prices are deleted. Every local
/// refusal and a failed acknowledgement is requestFailed(-1, ...); token,
/// upload, request and answer-reading failures pass through unchanged.
EbaySellerActiveListingUpdateResult updateActiveListing(const UpdateActiveListingRequest& request,
                                                        const Dependencies& dependencies);

/// With Best Offer stated (on or off), the ListingDetails price paths whose
/// trimmed prices are empty, minimum first; none when it is not stated.
std::vector<std::string> bestOfferDeletedFieldPaths(std::optional<bool> bestOfferEnabled,
                                                    std::string_view minimumBestOfferPrice,
                                                    std::string_view bestOfferAutoAcceptPrice);

struct TradingListingMutationResult {
    std::string listingID;
    std::optional<Url> listingURL;
    /// eBay refused the create as a repeat: an earlier create made the listing.
    bool madeByEarlierCreate = false;

    friend bool operator==(const TradingListingMutationResult&, const TradingListingMutationResult&) = default;
};

struct MutationAnswer {
    const std::vector<std::uint8_t>& body;
    std::string_view callName;
    EbayEnvironment environment = EbayEnvironment::production;
    EbayRequestLogger requestLogger;
};
/// Reads the answer to a create eBay received: the new listing (a missing
/// page falls back to the item page base and the id), also from a
/// PartialFailure that names a numeric ItemID; eBay's refusal of a repeated
/// UUID as the listing it names, when the earlier call succeeded; any other
/// failed Ack without an ItemID as requestFailed(-1, ...). An answer that
/// cannot be read, success without an item id or with one that is not all
/// digits, a Failure naming an ItemID, a repeat naming no numeric listing,
/// and a repeat of a call eBay reports as still running or failed are
/// ListingCreateOutcomeUnknownError.
TradingListingMutationResult parseTradingListingMutationResult(const MutationAnswer& answer,
                                                               const Dependencies& dependencies);

// ---------------------------------------------------------------------------
// Item sections shared by AddFixedPriceItem and ReviseFixedPriceItem. Lines
// carry their indentation (children of Item have four blanks); texts and
// attribute values are escaped, element names never are.

struct RequestBody {
    /// "AddFixedPriceItemRequest", written unescaped.
    std::string requestName;
    /// Written after Item, one DeletedField each.
    std::vector<std::string> deletedFields;
    std::vector<std::string> itemLines;
};
/// The declaration, the request element in the Trading namespace (no
/// credentials: the token travels in the request's header), WarningLevel High, Item with its lines, the deleted fields,
/// the end tag.
std::string fixedPriceItemRequestBody(const RequestBody& body);

struct BestOfferTerms {
    std::string currency;
    /// Absent: no Best Offer element at all.
    std::optional<bool> bestOfferEnabled;
    std::string minimumBestOfferPrice;
    std::string bestOfferAutoAcceptPrice;
};
std::vector<std::string> bestOfferXMLLines(const BestOfferTerms& terms);

struct ProductIdentifierPayload {
    /// The cleaned item specifics, with "Product Identifier" added for an
    /// identifier whose type is no UPC, EAN, ISBN or MPN.
    std::map<std::string, std::vector<std::string>> aspectsByFieldName;
};
ProductIdentifierPayload resolvedProductIdentifiers(const std::map<std::string, std::vector<std::string>>& aspects,
                                                    std::string_view identifierType, std::string_view identifierValue);

/// "    <ConditionDescriptors>" block, or "" when no descriptor says anything.
std::string tradingConditionDescriptorsXML(const std::vector<EbayDraftUploadConditionDescriptor>& descriptors);

struct DefaultLegacyShipping {
    std::string currency;
    EbayLegacyShippingRateType resolvedShippingRateType = EbayLegacyShippingRateType::flat;
    std::string shippingServiceCode;
    std::string shippingCost;
    bool freeShipping = false;
};
/// One domestic service written from the draft's plain fields.
std::vector<std::string> defaultLegacyShippingDetailsXMLLines(const DefaultLegacyShipping& shipping);

struct DefaultLegacyReturns {
    bool returnsAccepted = false;
    std::string returnWindow;
    std::string returnShippingCostPayer;
};
std::vector<std::string> defaultLegacyReturnPolicyXMLLines(const DefaultLegacyReturns& returns);

/// Item-level ShipToLocations, only for details with international services.
std::vector<std::string> legacyItemShipToLocationXMLLines(const TradingShippingDetailsSnapshot& shippingDetails);
/// ShippingDetails written from the details and merged into their preserved subtree.
std::vector<std::string> legacyShippingDetailsXMLLines(const TradingShippingDetailsSnapshot& shippingDetails,
                                                       std::string_view currency, std::int64_t availableQuantity);
/// ReturnPolicy written from the policy and merged into its preserved subtree.
std::vector<std::string> legacyReturnPolicyXMLLines(const TradingReturnPolicySnapshot& policy);

/// Indented lines of a node tree; a node with a blank name writes nothing.
std::vector<std::string> tradingXMLLines(const TradingXMLNodeSnapshot& node, int indentLevel);

// Preserved subtree merge.

struct NodeMerge {
    std::string defaultName;
    std::optional<TradingXMLNodeSnapshot> preservedNode;
    /// Compared trimmed and lower-cased with the preserved children's names.
    std::vector<std::string> replacingChildNames;
    std::vector<TradingXMLNodeSnapshot> replacementChildren;
};
/// The replacements first, then the preserved children whose names are not
/// replaced; the preserved element's name, attributes and text are kept.
TradingXMLNodeSnapshot mergedTradingNode(const NodeMerge& merge);
/// A leaf with the trimmed name and text; nothing when either is empty.
std::optional<TradingXMLNodeSnapshot> tradingChildNode(std::string_view name, std::string_view text,
                                                       const std::map<std::string, std::string>& attributes = {});
/// The ExcludeShipToLocation nodes and SellerExcludeShipToLocationsPreference
/// of the details. Without a preserved subtree (a new listing): the normalised
/// exclusions only, so that none leaves the seller's account-wide list in force.
/// With one (a revision): the subtree's own exclusion and preference nodes,
/// unchanged, while the exclusions are those GetItem gave (the account list's
/// too, when the listing follows it); once edited, the whole edited list or
/// one "NONE", and a "false" preference where the subtree had one.
std::vector<TradingXMLNodeSnapshot> legacyExcludeShipToLocationNodes(
    const TradingShippingDetailsSnapshot& shippingDetails);
/// " a=\"1\" b=\"2\"": trimmed pairs without blank names, sorted by name
/// (locale-aware, ignoring case); "" for none.
std::string tradingXMLAttributesText(const std::map<std::string, std::string>& attributes);

/// The managed child names, in the order the merge lists them.
const std::vector<std::string>& shippingDetailsManagedChildNames();
const std::vector<std::string>& shippingServiceManagedChildNames();
const std::vector<std::string>& returnPolicyManagedChildNames();

} // namespace quendral::EbayListingTransportCoordinator
