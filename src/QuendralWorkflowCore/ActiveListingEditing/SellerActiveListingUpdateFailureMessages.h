#pragma once
// eBay refuses a live listing revise when the listing is locked on its side:
// a pending buyer offer, a catalog-managed listing, or another restriction.
// These rules turn any failed update into one sentence that says whether
// eBay's own restriction is the cause and always carries eBay's raw text, and
// hold the quantity rule of a revise.

#include <exception>
#include <optional>
#include <string>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralDomain/AIProviders/ProviderEnvironmentDomain.h"

namespace quendral {

/// The seller's explanation of a failed live listing update: eBay's lock
/// explained, a failure of the network or of eBay's service told as what
/// happened, else eBay's own text.
std::string sellerActiveListingUpdateFailureMessage(const std::exception_ptr& error,
                                                    EbayEnvironment environment = EbayEnvironment::production);

/// Always a request failure carrying that explanation: the incoming error
/// itself when it already is exactly that, else with its status code and
/// transport failure (or -1).
OpenAIItemIdentifierError normalizedSellerActiveListingUpdateError(
    const std::exception_ptr& error, EbayEnvironment environment = EbayEnvironment::production);

/// What the editor shows of the failure a live update threw: the explanation
/// its request failure carries, without the status the update log keeps; a
/// failure of another kind by its reason.
std::string sellerActiveListingUpdateFailureReason(const std::exception_ptr& error);

} // namespace quendral
