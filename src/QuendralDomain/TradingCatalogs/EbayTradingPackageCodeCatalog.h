#pragma once
// The Trading package type codes this system offers for calculated shipping,
// how free text and older names map to them, and which of them a set of
// shipping services can all take.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendral {
struct EbayShippingServiceSummary;
} // namespace quendral

namespace quendral::EbayTradingPackageCodeCatalog {

struct Option {
    /// The Trading package type code, written exactly as eBay writes it.
    std::string code;
    /// The text shown to the seller.
    std::string label;

    friend bool operator==(const Option&, const Option&) = default;
};

/// The 30 options in catalog order; every list result follows this order.
const std::vector<Option>& options();
/// The 30 codes in catalog order.
const std::vector<std::string>& codes();

inline constexpr std::string_view defaultCalculatedPackageCode = "PackageThickEnvelope";

/// The catalog code a text names by code, label or older name, compared by
/// letters and digits only, ignoring case ("package thick-envelope" names
/// "PackageThickEnvelope"); nothing for blank or unknown text.
std::optional<std::string> resolvedCode(std::string_view text);
/// The label of the code the text names, else the trimmed text.
std::string displayLabel(std::string_view text);
/// Whether resolvedCode finds a code.
bool contains(std::string_view text);
/// Whether `service` takes the package type `text` names. A service that names
/// no package type the catalog knows takes every code; a text the catalog
/// cannot resolve is taken by no service.
bool packageCode(std::string_view text, const EbayShippingServiceSummary& service);
/// The codes every constraining service takes, in catalog order; all codes
/// when no service constrains.
std::vector<std::string> commonSupportedPackageCodes(const std::vector<EbayShippingServiceSummary>& services);
/// "PackageThickEnvelope" when all services take it, else the first common
/// code, else nothing.
std::optional<std::string> automaticCalculatedPackageCode(const std::vector<EbayShippingServiceSummary>& services);

} // namespace quendral::EbayTradingPackageCodeCatalog
