#pragma once
// What each control of a live listing's returns block reads from the return
// policy and what a write makes of it: returns accepted, separate
// international terms, international returns accepted, and the texts (window,
// payer, refund option, description and their international twins). A text
// shown by its label is mapped back to the option value it names. The caller
// reads the editable policy first and stores the whole result. Pure.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayTradingLegacyPolicyDomain.h"

namespace quendral::LiveListingLegacyReturnPolicyEdits {

using Policy = TradingReturnPolicySnapshot;
/// The label a stored option value is shown under.
using OptionLabel = std::function<std::string(std::string_view value)>;

enum class ReturnTextField {
    returnWindow,
    returnShippingCostPayer,
    refundOption,
    description,
    internationalReturnWindow,
    internationalReturnShippingCostPayer,
    internationalRefundOption,
};

/// False while unset.
bool returnsAccepted(const Policy& policy);
/// Off also empties the domestic window, payer, refund option and description;
/// the international terms stay.
Policy withReturnsAccepted(Policy policy, bool accepted);

bool separateInternationalReturns(const Policy& policy);
/// On keeps an international acceptance that was on (anything else becomes
/// off); off drops the international acceptance and empties its texts.
Policy withSeparateInternationalReturns(Policy policy, bool separate);

/// False while unset.
bool internationalReturnsAccepted(const Policy& policy);
/// Either way the policy keeps separate international terms; off empties them.
Policy withInternationalReturnsAccepted(Policy policy, bool accepted);

/// The stored text, under its label when `labelForValue` is given.
std::string returnText(const Policy& policy, ReturnTextField field, const OptionLabel& labelForValue);
/// With `labelForValue`, the allowed value the text (a label or a value)
/// names is stored; otherwise, or when it names none, the text trimmed.
Policy withReturnText(Policy policy, ReturnTextField field, std::string_view text,
                      const std::vector<std::string>& allowedValues, const OptionLabel& labelForValue);

} // namespace quendral::LiveListingLegacyReturnPolicyEdits
