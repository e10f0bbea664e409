#pragma once
// Selectable countries and the rules that turn a typed code, name or label
// into the ISO 3166-1 two-letter code eBay expects.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral {

/// One selectable country. No JSON form.
struct EbayCountryOption {
    /// ISO 3166-1 alpha-2, upper case.
    std::string code;
    /// English name.
    std::string displayName;

    const std::string& id() const { return code; }
    /// "France (FR)".
    std::string displayLabel() const;

    friend bool operator==(const EbayCountryOption&, const EbayCountryOption&) = default;
};

namespace EbayCountryResolver {

/// The default marketplace's country, "US".
std::string fallbackCountryCode();

/// Every ISO region the platform names in English, sorted by name (localized,
/// case-insensitive), then by code. Built once per process.
const std::vector<EbayCountryOption>& supportedOptions();

/// The English name of a code or typed country; the normalised code when no
/// option matches; the empty text for blank input.
std::string displayName(std::string_view code);
/// The name followed by the code in parentheses; the empty text for blank input.
std::string displayLabel(std::string_view code);

/// The two-letter code for a code, name or label (in any case, with any
/// punctuation); else the trimmed, upper-cased default when not empty; else
/// the trimmed value in upper case. A blank value gives the normalised default.
std::string normalizedCountryCode(std::string_view value, std::string_view defaultCountryCode);

/// The country the seller's marketplaces imply, the registration marketplace
/// first; `fallbackCountryCode()` when neither gives one.
std::string defaultCountryCode(std::optional<std::string_view> registrationMarketplaceID,
                               std::optional<std::string_view> marketplaceID);

} // namespace EbayCountryResolver

} // namespace quendral
