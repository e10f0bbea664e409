#include "QuendralWorkflowCore/TradingXML/EbayTradingActiveListingDetailSeed.h"

#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLReading.h"

namespace quendral {

std::optional<std::int64_t> EbayTradingActiveListingDetailSeed::resolvedQuantityAvailable() const
{
    return EbayTradingXMLReading::resolvedQuantityAvailable(quantityAvailable, totalQuantity, quantitySold);
}

} // namespace quendral
