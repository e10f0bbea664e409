#pragma once
// What the legacy shipping location picker offers, ticks, writes and
// summarises. The location list belongs to the caller as text, one location
// per line; every answer here is derived afresh from that text, so the picker
// always shows what the caller last stored. Writes give the normalised codes
// joined by single line feeds.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "QuendralDomain/TradingCatalogs/EbayLegacyShippingLocationCatalog.h"

namespace quendral {

class LegacyShippingLocationPickerRules {
public:
    using Purpose = EbayLegacyShippingLocationCatalog::Purpose;
    using Option = EbayLegacyShippingLocationOption;

    /// The group of chosen locations that the bounded catalog does not offer.
    static constexpr std::string_view currentSelectionGroup = "Current selection";

    struct LocationOptionGroup {
        std::string title;
        std::vector<Option> options;

        friend bool operator==(const LocationOptionGroup&, const LocationOptionGroup&) = default;
    };

    /// `listingShipToLocations` bounds a ship-to picker to the listing's
    /// coverage (empty: no bound); an exclusion picker ignores it.
    explicit LegacyShippingLocationPickerRules(Purpose purpose, std::vector<std::string> listingShipToLocations = {});

    Purpose purpose() const { return purpose_; }
    const std::vector<std::string>& listingShipToLocations() const { return listingShipToLocations_; }

    /// The letters-and-digits token the search compares.
    static std::string normalizedLocationLookupToken(std::string_view value);
    /// "3 selected".
    static std::string selectedCountText(std::size_t count);
    /// The field's second line: "No locations selected" or "3 selected".
    static std::string fieldCountText(std::size_t count);

    /// The current values: the text split at every line break, normalised for the purpose.
    std::vector<std::string> selection(std::string_view text) const;
    /// What a write stores: the values normalised again, joined by line feeds.
    std::string writtenText(const std::vector<std::string>& values) const;

    /// The catalog's options for the purpose, inside the listing's coverage.
    const std::vector<Option>& filteredBaseOptions() const { return baseOptions_; }
    /// Chosen values the bounded catalog lacks ("Current selection"), then the bounded catalog.
    std::vector<Option> allOptions(std::string_view text) const;
    /// `allOptions` narrowed by the query: its code, label or group contains the
    /// query ignoring case, or the token of its code, label or display label
    /// contains the query's token.
    std::vector<Option> filteredOptions(std::string_view text, std::string_view searchText) const;
    /// The filtered options in groups, in order of each group's first option.
    static std::vector<LocationOptionGroup> grouped(const std::vector<Option>& options);
    std::vector<LocationOptionGroup> groupedFilteredOptions(std::string_view text, std::string_view searchText) const;

    bool isSelected(std::string_view text, const Option& option) const;
    /// The same test against a selection already read.
    static bool isSelectedIn(const std::vector<std::string>& selection, const Option& option);
    /// The text after a tap on the option: a ticked option leaves; an exclusive
    /// one replaces everything; any other drops the exclusive choices and joins at the end.
    std::string toggle(std::string_view text, const Option& option) const;
    /// The text without that code (ignoring case), the rest normalised.
    std::string removeValue(std::string_view text, std::string_view code) const;
    /// The closed field's summary: the placeholder, one or two labels, or two
    /// labels and " + N more".
    std::string selectedSummary(std::string_view text, std::string_view placeholder) const;

private:
    /// An option with the tokens the search compares, computed once for the catalog's rows.
    struct SearchKeys {
        std::string codeToken;
        std::string labelToken;
        std::string displayLabelToken;
    };
    static SearchKeys searchKeys(const Option& option);
    static bool matches(const Option& option, const SearchKeys& keys, std::string_view query,
                        const std::string& queryToken);
    std::vector<Option> extraOptions(const std::vector<std::string>& values) const;

    Purpose purpose_;
    std::vector<std::string> listingShipToLocations_;
    std::vector<Option> baseOptions_;
    std::vector<SearchKeys> baseKeys_;
};

} // namespace quendral
