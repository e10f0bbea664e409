#pragma once
// The ship-to and exclusion locations of legacy Trading shipping: the options
// offered, the canonical code of any typed, stored or fetched value, the
// values the catalog does not know, and whether a service's destination lies
// inside the listing's ship-to coverage.

#include <string>
#include <string_view>
#include <vector>

namespace quendral {

/// One selectable location; identified by its code.
struct EbayLegacyShippingLocationOption {
    /// Stored in drafts and sent to eBay.
    std::string code;
    std::string label;
    /// "Global", "Regions", "Special" or "Countries".
    std::string group;
    /// A list that holds this option means only this option.
    bool isExclusive = false;

    const std::string& id() const { return code; }
    /// The label alone when it equals the code ignoring case, else "label (code)".
    std::string displayLabel() const;

    friend bool operator==(const EbayLegacyShippingLocationOption&, const EbayLegacyShippingLocationOption&) = default;
};

namespace EbayLegacyShippingLocationCatalog {

/// `shipTo` serves the listing's and a service's ship-to lists, `exclude` the exclusion list.
enum class Purpose { shipTo, exclude };

inline constexpr std::string_view noExclusionsCode = "none";
/// Sent to eBay as the single excluded location when nothing is excluded.
inline constexpr std::string_view noExclusionsRequestValue = "NONE";

const std::vector<EbayLegacyShippingLocationOption>& shipToGlobalOptions();
const std::vector<EbayLegacyShippingLocationOption>& shipToRegionOptions();
const std::vector<EbayLegacyShippingLocationOption>& excludeSpecialOptions();
const std::vector<EbayLegacyShippingLocationOption>& excludeRegionOptions();
/// One row per country the system offers, in the country resolver's order.
const std::vector<EbayLegacyShippingLocationOption>& countryOptions();
const std::vector<EbayLegacyShippingLocationOption>& shipToOptions();
const std::vector<EbayLegacyShippingLocationOption>& excludeOptions();
const std::vector<EbayLegacyShippingLocationOption>& options(Purpose purpose);

/// The letters, marks and numbers of the trimmed, upper-cased value: the form in
/// which "north-america", "North America" and "NORTH AMERICA" are one location.
std::string normalizedLookupToken(std::string_view value);

/// Canonical codes, each once, in first-seen order; blanks dropped, unknown
/// values kept trimmed. An exclusion list naming "none" becomes empty; a
/// ship-to list naming "Worldwide" becomes ["Worldwide"].
std::vector<std::string> normalizedValues(const std::vector<std::string>& values, Purpose purpose);
/// The trimmed values that match no option, each once.
std::vector<std::string> unknownValues(const std::vector<std::string>& values, Purpose purpose);
bool containsKnownOption(std::string_view value, Purpose purpose);
/// The matched option's display label, else the trimmed value; "" when blank.
std::string displayLabel(std::string_view value, Purpose purpose);
/// The matched option's label, else the trimmed value; "" when blank.
std::string pickerLabel(std::string_view value, Purpose purpose);
/// True for "none" in any case and with any punctuation.
bool isNoExclusionsValue(std::string_view value);

/// Whether `location` may be offered for a service given the listing's
/// ship-to list. Unknown locations, an empty list and a worldwide list allow it.
bool isServiceShipToLocation(std::string_view location, const std::vector<std::string>& allowedBy);
/// The service's locations that the listing's ship-to list allows, normalised.
std::vector<std::string> serviceShipToLocations(const std::vector<std::string>& serviceLocations,
                                                const std::vector<std::string>& allowedBy);
/// The service's known locations that the listing's list does not cover.
std::vector<std::string> uncoveredServiceShipToLocations(const std::vector<std::string>& serviceLocations,
                                                         const std::vector<std::string>& listingShipToLocations);
/// The ship-to display label of each uncovered location, in the same order.
std::vector<std::string> uncoveredServiceShipToLocationLabels(const std::vector<std::string>& serviceLocations,
                                                              const std::vector<std::string>& listingShipToLocations);

} // namespace EbayLegacyShippingLocationCatalog

} // namespace quendral
