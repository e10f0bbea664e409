#pragma once
// What a live listing's legacy "Shipping" card derives before it draws: the
// identity of its refresh task (which keeps the shipping-service catalog and
// the category's return rules loaded), whether calculated rates ask for the
// package weight, and the returns block: which fields show, their titles and
// placeholders, the choices the category's return rules offer and how a
// stored option value is labelled and mapped back. Pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayLegacyReturnPolicyMetadataDomain.h"
#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingDomain.h"
#include "QuendralWorkflowCore/LegacyShippingEditing/LiveListingLegacyReturnPolicyEdits.h"

namespace quendral::LiveListingLegacyShippingSectionRules {

using ReturnTextField = LiveListingLegacyReturnPolicyEdits::ReturnTextField;

/// "legacy-active-<marketplace>-<category>-<domestic rate>-<international rate or none>".
std::string refreshTaskIdentity(std::string_view marketplaceID, std::string_view categoryID,
                                const EbayLegacyShippingTypeConfiguration& configuration);

/// Calculated rates on either side need the package weight.
bool packageWeightRequired(const EbayLegacyShippingTypeConfiguration& configuration);

/// The option values the category's rules allow for a return text (none
/// without rules, and never for the description).
std::vector<std::string> returnFieldAllowedValues(ReturnTextField field,
                                                  const std::optional<EbayLegacyReturnPolicyCategoryPolicy>& rules);

/// A return window's label among the category's windows: "30 days" for a
/// listed "Days_30"; any other value as its own trimmed text.
std::string returnWindowLabel(std::string_view value, const std::vector<std::string>& windows);

/// How a stored value of the field is shown: the window label, the refund
/// option label, or (payer) the value itself. None for the description,
/// which is plain text.
LiveListingLegacyReturnPolicyEdits::OptionLabel returnFieldLabel(
    ReturnTextField field, const std::optional<EbayLegacyReturnPolicyCategoryPolicy>& rules);

/// One field of the returns block as the card draws it.
struct ReturnFieldPresentation {
    ReturnTextField field = ReturnTextField::returnWindow;
    std::string title;
    /// "Select return window"; the bare noun when there is nothing to pick.
    std::string placeholder;
    /// The labels of the allowed values, in the rules' order; empty: free text.
    std::vector<std::string> choices;

    friend bool operator==(const ReturnFieldPresentation&, const ReturnFieldPresentation&) = default;
};

/// The fields of the returns block in order, for the editable policy and the
/// category's rules. Domestic fields show while returns are accepted; the
/// international group while separate terms are kept, its fields while
/// international returns are accepted. A refund option shows when the rules
/// list some or one is stored; the description when the rules enable it or
/// one is stored.
struct ReturnsBlockPresentation {
    bool showsDomesticFields = false;
    std::vector<ReturnFieldPresentation> domesticFields;
    bool showsInternationalGroup = false;
    bool showsInternationalFields = false;
    std::vector<ReturnFieldPresentation> internationalFields;

    friend bool operator==(const ReturnsBlockPresentation&, const ReturnsBlockPresentation&) = default;
};
ReturnsBlockPresentation returnsBlockPresentation(const TradingReturnPolicySnapshot& editablePolicy,
                                                  const std::optional<EbayLegacyReturnPolicyCategoryPolicy>& rules);

} // namespace quendral::LiveListingLegacyShippingSectionRules
