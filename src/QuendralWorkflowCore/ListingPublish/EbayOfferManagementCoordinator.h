#pragma once
// The seller's offers on eBay's Inventory interface: finding the offer that
// already exists for a SKU (choosing among several), replacing an offer with
// a new body, and telling three offer failures apart (a duplicate offer, an
// invalid quantity, an offer that cannot be looked up). The network is
// reached only through the shared request runner in Dependencies.
//
//   const auto offerID = EbayOfferManagementCoordinator::findExistingOfferID(
//       {.environment = environment, .accessToken = token, .sku = "QM-7", .marketplaceID = "EBAY_US",
//        .format = "FIXED_PRICE", .listingID = "110554459381", .requestLogger = logger},
//       {.performRequest = runner, .addresses = addresses});

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTransportResponseModels.h"

namespace quendral {

class OpenAIItemIdentifierError;

namespace EbayOfferManagementCoordinator {

struct Dependencies {
    /// The shared eBay request runner; failed answers as requestFailed with their status.
    EbayPerformRequest performRequest;
    EbayServiceAddresses addresses;
};

struct OfferLookupRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    /// A user token for the Inventory interface, sent unchanged and never refreshed.
    std::string accessToken;
    std::string sku;
    std::string marketplaceID;
    /// "FIXED_PRICE" or "AUCTION"; may be empty.
    std::string format;
    /// When given, an offer of this listing wins over every other match.
    std::optional<std::string> listingID;
    EbayRequestLogger requestLogger;
};

/// The id of the offer that exists for the SKU; nothing for a blank SKU
/// (nothing is sent), an answer without offers, or a chosen offer without an
/// id. The list is asked for by SKU, marketplace and format, then by SKU and
/// marketplace, then by SKU, moving on only after a 400 or 404; every other
/// failure ends the lookup, and when all three fail the last one is thrown.
std::optional<std::string> findExistingOfferID(const OfferLookupRequest& request, const Dependencies& dependencies);

struct OfferUpdateRequest {
    EbayEnvironment environment = EbayEnvironment::production;
    std::string accessToken;
    std::string offerID;
    /// Sent unchanged.
    std::vector<std::uint8_t> offerBodyData;
    /// Sent unchanged as "Content-Language".
    std::string contentLanguageHeader;
    EbayRequestLogger requestLogger;
};

/// PUT of the body on the offer. A blank id throws requestFailed(-1, "eBay
/// offer update request failed: missing offer ID."), and "." or ".." the
/// runner's unusable-identifier failure, before anything is sent.
void updateOffer(const OfferUpdateRequest& request, const Dependencies& dependencies);

/// A 400 saying the offer already exists (eBay error 25002).
bool isDuplicateOfferAlreadyExistsError(const OpenAIItemIdentifierError& error);
/// A 400 saying the offer's quantity is invalid (eBay error 25004).
bool isInvalidOfferQuantityError(const OpenAIItemIdentifierError& error);
/// Any 404; a 400 or -1 saying the offer is unavailable (eBay error 25713).
bool isOfferLookupUnavailableError(const OpenAIItemIdentifierError& error);

} // namespace EbayOfferManagementCoordinator
} // namespace quendral
