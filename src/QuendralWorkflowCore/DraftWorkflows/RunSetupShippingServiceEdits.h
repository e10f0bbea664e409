#pragma once
// One edit of a legacy shipping service row in the run setup's draft
// defaults: the service picked or typed, or free shipping switched. The edit
// lands in the run setup's legacy shipping details (rows added up to the one
// edited), the details are normalised, and their first domestic service is
// mirrored into the draft-default fields, so both stay in step. Pure.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingWorkingDetails.h"

namespace quendral::RunSetupShippingServiceEdits {

/// The run setup's draft defaults as they stand.
struct DraftDefaults {
    /// None: not edited yet; the draft-default fields describe the service.
    std::optional<TradingShippingDetailsSnapshot> legacyShippingDetails{};
    std::map<std::string, std::string> fieldValuesByName{};

    friend bool operator==(const DraftDefaults&, const DraftDefaults&) = default;
};

/// The details under edit: the edited ones (with a blank first row when they
/// have no domestic service), else those the draft-default fields describe.
TradingShippingDetailsSnapshot editableLegacyShippingDetails(const DraftDefaults& defaults);

/// The service picked or typed: the code an offered service's label or code
/// names; no code when it names none of the options; the typed text while no
/// options are loaded. Handling times are cleared.
DraftDefaults withServiceSelection(const DraftDefaults& defaults, ActiveLegacyShippingServiceScope scope, int index,
                                   std::string_view text,
                                   const std::vector<EbayShippingServiceSummary>& serviceOptions);

/// Free shipping switched; on also sets the cost to "0".
DraftDefaults withFreeShipping(const DraftDefaults& defaults, ActiveLegacyShippingServiceScope scope, int index,
                               bool freeShipping);

} // namespace quendral::RunSetupShippingServiceEdits
