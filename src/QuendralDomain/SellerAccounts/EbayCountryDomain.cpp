#include "QuendralDomain/SellerAccounts/EbayCountryDomain.h"

#include <algorithm>

#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

std::string EbayCountryOption::displayLabel() const { return displayName + " (" + code + ")"; }

namespace EbayCountryResolver {

namespace {

std::vector<EbayCountryOption> buildOptions()
{
    std::vector<EbayCountryOption> options;
    for (const auto& region : locale::isoRegionCodes()) {
        std::string code = text::uppercased(text::trimmed(region));
        if (text::codePoints(code).size() != 2) continue;
        // English names whatever the seller's own settings are.
        std::string name = text::trimmed(locale::regionDisplayName(code, "en_US_POSIX"));
        if (name.empty()) continue;
        options.push_back({std::move(code), std::move(name)});
    }
    std::stable_sort(options.begin(), options.end(), [](const EbayCountryOption& a, const EbayCountryOption& b) {
        const int byName = text::localizedCaseInsensitiveCompare(a.displayName, b.displayName);
        if (byName != 0) return byName < 0;
        return text::localizedCaseInsensitiveCompare(a.code, b.code) < 0;
    });
    return options;
}

/// Comparison form of a typed country: upper case, letters, marks and digits only,
/// so "fr", "F.R." and "France (FR)" meet their option's code, name or label.
std::string lookupToken(std::string_view value)
{
    return text::keepingAlphanumerics(text::uppercased(text::trimmed(value)));
}

const EbayCountryOption* optionWithCode(std::string_view code)
{
    for (const auto& option : supportedOptions()) {
        if (text::equalsCaseInsensitive(option.code, code)) return &option;
    }
    return nullptr;
}

} // namespace

std::string fallbackCountryCode() { return EbayMarketplace::defaultMarketplace().countryCode; }

const std::vector<EbayCountryOption>& supportedOptions()
{
    static const std::vector<EbayCountryOption> options = buildOptions();
    return options;
}

std::string normalizedCountryCode(std::string_view value, std::string_view defaultCountryCode)
{
    const std::string trimmedValue = text::trimmed(value);
    const std::string normalizedDefault = text::uppercased(text::trimmed(defaultCountryCode));
    if (trimmedValue.empty()) return normalizedDefault;

    const std::string upper = text::uppercased(trimmedValue);
    if (optionWithCode(upper)) return upper;

    const std::string token = lookupToken(trimmedValue);
    for (const auto& option : supportedOptions()) {
        if (token == lookupToken(option.code) || token == lookupToken(option.displayName) ||
            token == lookupToken(option.displayLabel())) {
            return option.code;
        }
    }
    return normalizedDefault.empty() ? upper : normalizedDefault;
}

std::string displayName(std::string_view code)
{
    const std::string normalized = normalizedCountryCode(code, "");
    if (normalized.empty()) return {};
    if (const auto* option = optionWithCode(normalized)) return option->displayName;
    return normalized;
}

std::string displayLabel(std::string_view code)
{
    const std::string normalized = normalizedCountryCode(code, "");
    if (normalized.empty()) return {};
    return displayName(normalized) + " (" + normalized + ")";
}

std::string defaultCountryCode(std::optional<std::string_view> registrationMarketplaceID,
                               std::optional<std::string_view> marketplaceID)
{
    std::vector<std::string> candidates;
    for (const auto& id : {registrationMarketplaceID, marketplaceID}) {
        if (!id) continue;
        std::string candidate = text::uppercased(text::trimmed(*id));
        if (!candidate.empty()) candidates.push_back(std::move(candidate));
    }
    for (const auto& candidate : candidates) {
        if (auto marketplace = EbayMarketplace::supported(candidate)) return marketplace->countryCode;
        if (candidate == "EBAY_MOTORS_US") return "US";
        if (candidate == "EBAY_ENCA" || candidate == "EBAY_FRCA") return "CA";
        auto pieces = text::split(candidate, "_");
        for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
            if (piece->empty()) continue;
            const std::string code = text::uppercased(*piece);
            if (text::codePoints(code).size() == 2 && optionWithCode(code)) return optionWithCode(code)->code;
        }
    }
    return fallbackCountryCode();
}

} // namespace EbayCountryResolver

} // namespace quendral
