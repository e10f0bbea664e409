/*
 * Derives the shipping card's task identity, package-row condition, location note and country
 * lists from the arguments or the country resolver, keeping no state of its own.
 */
#include "QuendralWorkflowCore/DraftEditing/DraftShippingSectionRules.h"

#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::DraftShippingSectionRules {

std::string catalogTaskIdentity(std::string_view marketplaceID, const EbayLegacyShippingTypeConfiguration& rates)
{
    std::string identity = "legacy-draft-";
    identity += marketplaceID;
    identity += '-';
    identity += rawValue(rates.domesticRateType);
    identity += '-';
    // A missing international type still writes a part, so setting or clearing it changes the
    // identity and starts a new catalog load.
    identity += rates.internationalRateType ? std::string(rawValue(*rates.internationalRateType)) : "none";
    return identity;
}

bool calculatedRatesInUse(const EbayLegacyShippingTypeConfiguration& rates)
{
    // An empty optional compares unequal to a value, so a missing international type needs no test
    // of its own.
    return rates.domesticRateType == EbayLegacyShippingRateType::calculated ||
           rates.internationalRateType == EbayLegacyShippingRateType::calculated;
}

std::string locationNote(std::string_view currentLocationDisplay)
{
    // Spaces alone count as no location; trimming serves this test only.
    if (text::trimmed(currentLocationDisplay).empty()) {
        return "Postal code and country come from the Draft Defaults selected before the run and can be changed "
               "for this draft.";
    }
    return "Current eBay location: " + std::string(currentLocationDisplay) +
           ". The postal code and country above are sent with the listing.";
}

std::vector<std::string> countryCodes()
{
    std::vector<std::string> codes;
    // countryNames walks the same options in the same order. Filtering or sorting one list alone
    // would pair codes with the wrong names.
    for (const EbayCountryOption& option : EbayCountryResolver::supportedOptions()) codes.push_back(option.code);
    return codes;
}

std::vector<std::string> countryNames()
{
    std::vector<std::string> names;
    for (const EbayCountryOption& option : EbayCountryResolver::supportedOptions()) names.push_back(option.displayName);
    return names;
}

} // namespace quendral::DraftShippingSectionRules
