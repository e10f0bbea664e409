#pragma once
// Reads the GetItem answer of one live listing into the listing detail seed:
// the flat fields, the item specifics, the condition descriptors, and the
// legacy shipping and return terms with their whole XML subtrees kept.
// The call is not judged here: ack and errorMessages are reported as read.

#include <cstdint>
#include <vector>

#include "QuendralWorkflowCore/TradingXML/EbayTradingActiveListingDetailSeed.h"

namespace quendral::EbayTradingListingDetailParser {

/// Throws requestFailed(-1, "Failed to parse eBay GetItem response: " and the
/// XML reader's description) for a body that is not well-formed XML, and for
/// a ShippingDetails or ReturnPolicy subtree nested deeper than
/// TradingXMLNodeSnapshot::maximumDepth.
EbayTradingActiveListingDetailResponse parse(const std::vector<std::uint8_t>& body);

} // namespace quendral::EbayTradingListingDetailParser
