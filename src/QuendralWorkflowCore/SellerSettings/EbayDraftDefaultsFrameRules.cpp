/*
 * Gathers the card's inputs into one Frame value: mode and policies from the account data, the
 * country from the account data or the marketplace, and the boolean and rate defaults through the
 * same rules the editors use.
 */
#include "QuendralWorkflowCore/SellerSettings/EbayDraftDefaultsFrameRules.h"

#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldInputRules.h"
#include "QuendralWorkflowCore/SellerSettings/DraftDefaultsEditorRules.h"

namespace quendral::EbayDraftDefaultsFrameRules {

Frame frame(const Input& input)
{
    Frame frame;
    if (input.accountData) {
        frame.usesLegacyTrading = !input.accountData->sellerProfileOptedIn;
        frame.fulfillmentPolicies = input.accountData->policies.fulfillmentPolicies;
        frame.paymentPolicies = input.accountData->policies.paymentPolicies;
        frame.returnPolicies = input.accountData->policies.returnPolicies;
    }
    if (input.marketplace) frame.marketplaceID = input.marketplace->id;
    // Without account data the country is the marketplace's own, or empty when there is no
    // marketplace either. With it, the account's registration marketplace also takes part in the
    // choice.
    if (!input.accountData) {
        frame.defaultCountryCode = input.marketplace ? input.marketplace->countryCode : std::string();
    } else {
        std::optional<std::string_view> marketplaceID;
        if (input.marketplace) marketplaceID = input.marketplace->id;
        frame.defaultCountryCode = EbayCountryResolver::defaultCountryCode(
            input.accountData->identity.registrationMarketplaceID, marketplaceID);
    }
    frame.freeShipping = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
        input.draftDefaults.legacyFreeShipping);
    frame.returnsAccepted = DraftFieldInputRules::normalizedDraftBooleanSelectionValue(
        input.draftDefaults.legacyReturnsAccepted);
    frame.effectiveShippingRateType = DraftDefaultsEditorRules::flatFieldsRateType(input.draftDefaults);
    // Built after the mode is settled above. Missing account data counts as businessPolicies, and
    // a missing marketplace leaves the middle part empty, as in "production||businessPolicies".
    frame.catalogTaskKey = "production|" + frame.marketplaceID + "|" +
                           (frame.usesLegacyTrading ? "legacyTrading" : "businessPolicies");
    return frame;
}

} // namespace quendral::EbayDraftDefaultsFrameRules
