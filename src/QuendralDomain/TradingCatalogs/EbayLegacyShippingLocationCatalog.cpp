#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"

#include <algorithm>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

std::string EbayLegacyShippingLocationOption::displayLabel() const
{
    if (text::equalsCaseInsensitive(label, code)) return label;
    return label + " (" + code + ")";
}

namespace EbayLegacyShippingLocationCatalog {

std::string normalizedLookupToken(std::string_view value)
{
    return text::keepingAlphanumerics(text::uppercased(text::trimmed(value)));
}

namespace {

using Option = EbayLegacyShippingLocationOption;
using CountrySet = std::set<std::string>;

constexpr std::string_view worldwideCode = "Worldwide";

/// Case folding only: accents still count, as in the platform's
/// case-insensitive comparison.
std::string caseFolded(std::string_view value) { return text::folded(value, true, false); }

Option region(std::string name) { return Option{name, name, "Regions", false}; }

Option special(std::string name) { return Option{name, name, "Special", false}; }

std::vector<Option> concatenated(std::initializer_list<const std::vector<Option>*> parts)
{
    std::vector<Option> joined;
    for (const auto* part : parts) joined.insert(joined.end(), part->begin(), part->end());
    return joined;
}

/// The six texts an option is matched by, computed once per option so that
/// matching a value against a few hundred rows does not redo the Unicode work.
struct OptionKeys {
    std::string foldedCode;
    std::string foldedLabel;
    std::string foldedDisplayLabel;
    std::string codeToken;
    std::string labelToken;
    std::string displayLabelToken;
};

struct IndexedOptions {
    const std::vector<Option>* options = nullptr;
    std::vector<OptionKeys> keys;
    /// The first option that each folded text, and each token, names: a
    /// value is matched with two lookups instead of a scan of every row.
    std::unordered_map<std::string, std::size_t> firstByFolded;
    std::unordered_map<std::string, std::size_t> firstByToken;
};

IndexedOptions indexedOptions(const std::vector<Option>& list)
{
    IndexedOptions index;
    index.options = &list;
    index.keys.reserve(list.size());
    for (const auto& option : list) {
        const std::string display = option.displayLabel();
        index.keys.push_back(OptionKeys{caseFolded(option.code), caseFolded(option.label), caseFolded(display),
                                        normalizedLookupToken(option.code), normalizedLookupToken(option.label),
                                        normalizedLookupToken(display)});
        const OptionKeys& keys = index.keys.back();
        const std::size_t position = index.keys.size() - 1;
        for (const auto* folded : {&keys.foldedCode, &keys.foldedLabel, &keys.foldedDisplayLabel})
            index.firstByFolded.emplace(*folded, position);
        for (const auto* token : {&keys.codeToken, &keys.labelToken, &keys.displayLabelToken})
            index.firstByToken.emplace(*token, position);
    }
    return index;
}

const IndexedOptions& indexedOptions(Purpose purpose)
{
    static const IndexedOptions shipTo = indexedOptions(shipToOptions());
    static const IndexedOptions exclude = indexedOptions(excludeOptions());
    return purpose == Purpose::shipTo ? shipTo : exclude;
}

const Option* matchedOption(std::string_view value, Purpose purpose)
{
    const std::string trimmed = text::trimmed(value);
    if (trimmed.empty()) return nullptr;
    const std::string folded = caseFolded(trimmed);
    const std::string token = normalizedLookupToken(trimmed);
    const auto& index = indexedOptions(purpose);
    // The first row that either form names, as a scan in row order would find it.
    std::optional<std::size_t> first;
    if (const auto found = index.firstByFolded.find(folded); found != index.firstByFolded.end()) first = found->second;
    if (const auto found = index.firstByToken.find(token); found != index.firstByToken.end())
        first = std::min(first.value_or(found->second), found->second);
    return first ? &(*index.options)[*first] : nullptr;
}

const std::vector<std::pair<std::string, std::string>>& shipToAliasCodes()
{
    static const std::vector<std::pair<std::string, std::string>> aliases = {
        {"Caribbean", "Central America and Caribbean"},
    };
    return aliases;
}

/// The option's code, else (ship-to only) an alias target, else the trimmed value.
std::string resolvedCode(std::string_view value, Purpose purpose)
{
    if (const Option* option = matchedOption(value, purpose)) return option->code;
    const std::string trimmed = text::trimmed(value);
    if (purpose == Purpose::shipTo) {
        const std::string token = normalizedLookupToken(trimmed);
        for (const auto& [alias, target] : shipToAliasCodes()) {
            if (token == normalizedLookupToken(alias)) return target;
        }
    }
    return trimmed;
}

bool isKnown(std::string_view value, Purpose purpose)
{
    return matchedOption(value, purpose) != nullptr || matchedOption(resolvedCode(value, purpose), purpose) != nullptr;
}

const std::string& worldwideToken()
{
    static const std::string token = normalizedLookupToken(worldwideCode);
    return token;
}

const std::string& noExclusionsToken()
{
    static const std::string token = normalizedLookupToken(noExclusionsCode);
    return token;
}

bool containsWorldwide(const std::vector<std::string>& values)
{
    return std::any_of(values.begin(), values.end(),
                       [](const std::string& value) { return normalizedLookupToken(value) == worldwideToken(); });
}

const CountrySet& supportedCountryCodes()
{
    static const CountrySet codes = [] {
        CountrySet built;
        for (const auto& country : EbayCountryResolver::supportedOptions()) built.insert(country.code);
        return built;
    }();
    return codes;
}

const std::vector<std::pair<std::string, std::vector<std::string>>>& shipToRegionIdentifiers()
{
    static const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"Africa", {"002"}},        {"Americas", {"019"}},
        {"Asia", {"142"}},          {"Central America and Caribbean", {"013", "029"}},
        {"Europe", {"150"}},        {"European Union", {"EU"}},
        {"Latin America", {"419"}}, {"Middle East", {"145"}},
        {"North America", {"021"}}, {"Oceania", {"009"}},
        {"South America", {"005"}},
    };
    return table;
}

/// The supported countries a region covers. The platform's containment data
/// already walks the sub-regions down to the territories; a territory counts
/// only when it is one of the countries the system offers.
CountrySet countryCodes(std::string_view regionIdentifier, std::set<std::string>& visited)
{
    const std::string identifier = text::uppercased(regionIdentifier);
    if (!visited.insert(identifier).second) return {};
    const auto& supported = supportedCountryCodes();
    if (supported.count(identifier)) return {identifier};
    CountrySet countries;
    for (const auto& territory : locale::regionsContainedIn(identifier)) {
        const std::string code = text::uppercased(territory);
        if (supported.count(code)) countries.insert(code);
    }
    return countries;
}

/// Which countries a ship-to value covers, by lookup token.
const std::unordered_map<std::string, CountrySet>& shipToCoverageByLookupToken()
{
    static const std::unordered_map<std::string, CountrySet> coverage = [] {
        std::unordered_map<std::string, CountrySet> built;
        const auto& supported = supportedCountryCodes();
        built[worldwideToken()] = supported;
        for (const auto& code : supported) built[normalizedLookupToken(code)] = CountrySet{code};
        for (const auto& [name, identifiers] : shipToRegionIdentifiers()) {
            std::set<std::string> visited;
            CountrySet covered;
            for (const auto& identifier : identifiers) covered.merge(countryCodes(identifier, visited));
            built[normalizedLookupToken(name)] = std::move(covered);
        }
        return built;
    }();
    return coverage;
}

const CountrySet* coverageOf(std::string_view value)
{
    const auto& coverage = shipToCoverageByLookupToken();
    auto it = coverage.find(normalizedLookupToken(resolvedCode(value, Purpose::shipTo)));
    return it == coverage.end() ? nullptr : &it->second;
}

/// Whether one allowed ship-to value covers a location (the location has a coverage entry).
bool coveredBy(const std::string& locationToken, const CountrySet& locationCountries, const std::string& allowed)
{
    const std::string allowedToken = normalizedLookupToken(allowed);
    if (allowedToken == locationToken || allowedToken == worldwideToken()) return true;
    const CountrySet* allowedCountries = coverageOf(allowed);
    return allowedCountries && std::includes(allowedCountries->begin(), allowedCountries->end(),
                                             locationCountries.begin(), locationCountries.end());
}

bool isShipToLocation(const std::string& location, const std::vector<std::string>& allowed)
{
    const CountrySet* countries = coverageOf(location);
    if (shipToCoverageByLookupToken().empty() || !countries) return true;
    const std::string locationToken = normalizedLookupToken(location);
    return std::any_of(allowed.begin(), allowed.end(),
                       [&](const std::string& value) { return coveredBy(locationToken, *countries, value); });
}

} // namespace

const std::vector<Option>& shipToGlobalOptions()
{
    static const std::vector<Option> list = {
        Option{std::string(worldwideCode), std::string(worldwideCode), "Global", true}};
    return list;
}

const std::vector<Option>& shipToRegionOptions()
{
    static const std::vector<Option> list = {
        region("Africa"),        region("Americas"),
        region("Asia"),          region("Central America and Caribbean"),
        region("Europe"),        region("European Union"),
        region("Latin America"), region("Middle East"),
        region("North America"), region("Oceania"),
        region("South America"),
    };
    return list;
}

const std::vector<Option>& excludeSpecialOptions()
{
    static const std::vector<Option> list = {
        Option{std::string(noExclusionsCode), "No exclusions", "Special", true},
        special("Alaska/Hawaii"),
        special("APO/FPO"),
        special("US Protectorates"),
        special("PO Box"),
        special("Packstation"),
    };
    return list;
}

const std::vector<Option>& excludeRegionOptions()
{
    static const std::vector<Option> list = {
        region("Africa"),        region("Americas"),
        region("Asia"),          region("Central America and Caribbean"),
        region("Europe"),        region("Middle East"),
        region("North America"), region("Oceania"),
        region("South America"), region("Southeast Asia"),
    };
    return list;
}

const std::vector<Option>& countryOptions()
{
    static const std::vector<Option> list = [] {
        std::vector<Option> built;
        for (const auto& country : EbayCountryResolver::supportedOptions()) {
            built.push_back(Option{country.code, country.displayName, "Countries", false});
        }
        return built;
    }();
    return list;
}

const std::vector<Option>& shipToOptions()
{
    static const std::vector<Option> list = concatenated(
        {&shipToGlobalOptions(), &shipToRegionOptions(), &countryOptions()});
    return list;
}

const std::vector<Option>& excludeOptions()
{
    static const std::vector<Option> list = concatenated(
        {&excludeSpecialOptions(), &excludeRegionOptions(), &countryOptions()});
    return list;
}

const std::vector<Option>& options(Purpose purpose)
{
    return purpose == Purpose::shipTo ? shipToOptions() : excludeOptions();
}

std::vector<std::string> normalizedValues(const std::vector<std::string>& values, Purpose purpose)
{
    std::vector<std::string> result;
    std::unordered_set<std::string> seenTokens;
    for (const auto& value : values) {
        const std::string trimmed = text::trimmed(value);
        if (trimmed.empty()) continue;
        std::string code = resolvedCode(trimmed, purpose);
        if (!seenTokens.insert(normalizedLookupToken(code)).second) continue;
        result.push_back(std::move(code));
    }

    if (purpose == Purpose::exclude) {
        const bool namesNone = std::any_of(result.begin(), result.end(), [](const std::string& code) {
            return normalizedLookupToken(code) == noExclusionsToken();
        });
        if (namesNone) return {};
    }

    for (const auto& code : result) {
        for (const auto& option : options(purpose)) {
            if (option.isExclusive && text::equalsCaseInsensitive(code, option.code)) return {code};
        }
    }
    return result;
}

std::vector<std::string> unknownValues(const std::vector<std::string>& values, Purpose purpose)
{
    std::vector<std::string> unknown;
    std::unordered_set<std::string> reportedTokens;
    for (const auto& value : values) {
        std::string trimmed = text::trimmed(value);
        if (trimmed.empty() || isKnown(trimmed, purpose)) continue;
        if (!reportedTokens.insert(normalizedLookupToken(trimmed)).second) continue;
        unknown.push_back(std::move(trimmed));
    }
    return unknown;
}

bool containsKnownOption(std::string_view value, Purpose purpose) { return isKnown(value, purpose); }

std::string displayLabel(std::string_view value, Purpose purpose)
{
    const std::string trimmed = text::trimmed(value);
    if (trimmed.empty()) return {};
    if (const Option* option = matchedOption(trimmed, purpose)) return option->displayLabel();
    const std::string code = resolvedCode(trimmed, purpose);
    if (text::equalsCaseInsensitive(code, trimmed)) return trimmed;
    if (const Option* option = matchedOption(code, purpose)) return option->displayLabel();
    return trimmed;
}

std::string pickerLabel(std::string_view value, Purpose purpose)
{
    const std::string trimmed = text::trimmed(value);
    if (trimmed.empty()) return {};
    if (const Option* option = matchedOption(trimmed, purpose)) return option->label;
    if (const Option* option = matchedOption(resolvedCode(trimmed, purpose), purpose)) return option->label;
    return trimmed;
}

bool isNoExclusionsValue(std::string_view value) { return normalizedLookupToken(value) == noExclusionsToken(); }

bool isServiceShipToLocation(std::string_view location, const std::vector<std::string>& allowedBy)
{
    const auto normalizedLocation = normalizedValues({std::string(location)}, Purpose::shipTo);
    if (normalizedLocation.empty()) return true;
    const auto allowed = normalizedValues(allowedBy, Purpose::shipTo);
    if (allowed.empty() || containsWorldwide(allowed)) return true;
    const std::string& code = normalizedLocation.front();
    if (!isKnown(code, Purpose::shipTo)) return true;
    return isShipToLocation(code, allowed);
}

std::vector<std::string> serviceShipToLocations(const std::vector<std::string>& serviceLocations,
                                                const std::vector<std::string>& allowedBy)
{
    auto locations = normalizedValues(serviceLocations, Purpose::shipTo);
    if (locations.empty()) return {};
    const auto allowed = normalizedValues(allowedBy, Purpose::shipTo);
    if (allowed.empty() || containsWorldwide(allowed)) return locations;
    std::vector<std::string> kept;
    for (auto& location : locations) {
        if (!isKnown(location, Purpose::shipTo) || isShipToLocation(location, allowed)) {
            kept.push_back(std::move(location));
        }
    }
    return kept;
}

std::vector<std::string> uncoveredServiceShipToLocations(const std::vector<std::string>& serviceLocations,
                                                         const std::vector<std::string>& listingShipToLocations)
{
    const auto locations = normalizedValues(serviceLocations, Purpose::shipTo);
    const auto listing = normalizedValues(listingShipToLocations, Purpose::shipTo);
    if (locations.empty() || listing.empty() || containsWorldwide(listing)) return {};
    std::vector<std::string> uncovered;
    for (const auto& location : locations) {
        if (!isKnown(location, Purpose::shipTo) || !coverageOf(location)) continue;
        if (!isShipToLocation(location, listing)) uncovered.push_back(location);
    }
    return uncovered;
}

std::vector<std::string> uncoveredServiceShipToLocationLabels(const std::vector<std::string>& serviceLocations,
                                                              const std::vector<std::string>& listingShipToLocations)
{
    std::vector<std::string> labels;
    for (const auto& code : uncoveredServiceShipToLocations(serviceLocations, listingShipToLocations)) {
        labels.push_back(displayLabel(code, Purpose::shipTo));
    }
    return labels;
}

} // namespace EbayLegacyShippingLocationCatalog

} // namespace quendral
