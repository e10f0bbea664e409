#pragma once
// Where a list of legacy shipping service rows reads its details and lands
// its edits. The draft editor's rows work on a draft's working copy, a live
// listing's rows on the edit session's working copy; the rows model is the
// same for both (the twins), only the source differs.

#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayTradingShippingDetailsDomain.h"
#include "QuendralWorkflowCore/DraftFields/LegacyShippingFieldEdits.h"

namespace quendral {

class LegacyShippingServiceRowsSource {
public:
    using Details = TradingShippingDetailsSnapshot;
    using Scope = ActiveLegacyShippingServiceScope;
    /// The cost fields a row edits.
    enum class AmountField { cost, additionalCost };

    virtual ~LegacyShippingServiceRowsSource() = default;

    /// The details the rows show: the working copy made editable (always one domestic service at least).
    virtual Details editableDetails() const = 0;
    /// The snapshot the section draws; the rows read its available quantity.
    virtual ListingEditorSnapshot rowSnapshot() const = 0;

    virtual void addService(Scope scope) = 0;
    virtual void removeService(Scope scope, int index) = 0;
    virtual void moveService(Scope scope, int index, int direction) = 0;
    /// A picked label or typed text; the options turn it into a code.
    virtual void setServiceSelection(Scope scope, int index, std::string_view text,
                                     const std::vector<EbayShippingServiceSummary>& serviceOptions) = 0;
    virtual void setServiceFreeShipping(Scope scope, int index, bool freeShipping) = 0;
    /// Stored as an amount with at most two decimals.
    virtual void setServiceAmount(Scope scope, int index, AmountField field, std::string_view text) = 0;
    /// One location per line.
    virtual void setServiceLocationsText(Scope scope, int index, std::string_view text) = 0;
};

} // namespace quendral
