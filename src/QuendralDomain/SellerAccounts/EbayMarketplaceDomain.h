#pragma once
// The eBay marketplaces (sites) the system lists on, and the day/month order
// of short numeric dates on each.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "QuendralFoundation/EnumTable.h"

namespace quendral {

// ---------------------------------------------------------------------------
// EbayMarketplace

struct EbayMarketplace {
    /// eBay marketplace id, upper case ("EBAY_US").
    std::string id;
    std::string displayName;
    /// Language, "_", region ("en_US").
    std::string localeIdentifier;
    /// ISO 4217, upper case.
    std::string currencyCode;
    /// ISO 3166-1 alpha-2, upper case.
    std::string countryCode;

    EbayMarketplace() = default;
    /// Trims and upper-cases the id; upper-cases (without trimming) the
    /// currency and country codes; keeps the name and locale as given.
    EbayMarketplace(std::string_view id, std::string displayName, std::string localeIdentifier,
                    std::string_view currencyCode, std::string_view countryCode);

    /// "United States (EBAY_US)".
    std::string displayLabel() const;
    /// The id in lower case with "_" as "-" ("ebay-us"): the prefix of the
    /// marketplace's catalog file names.
    std::string storageComponent() const;

    static const EbayMarketplace& unitedStates();
    static const EbayMarketplace& canadaEnglish();
    static const EbayMarketplace& unitedKingdom();
    static const EbayMarketplace& australia();
    /// United States, Canada (English), United Kingdom, Australia; lookups scan this order.
    static const std::vector<EbayMarketplace>& supportedEnglish();
    /// The United States marketplace, wherever no marketplace is known.
    static const EbayMarketplace& defaultMarketplace();

    /// The supported marketplace whose id equals the argument trimmed and
    /// upper-cased; nothing for an absent, blank or unknown id.
    static std::optional<EbayMarketplace> supported(std::optional<std::string_view> id);
    /// As `supported`, but the default marketplace when nothing matches.
    static EbayMarketplace resolve(std::optional<std::string_view> id);

    friend bool operator==(const EbayMarketplace&, const EbayMarketplace&) = default;
};

/// All five keys required; values are taken as they stand (no normalisation).
void to_json(nlohmann::json& json, const EbayMarketplace& value);
void from_json(const nlohmann::json& json, EbayMarketplace& value);

// ---------------------------------------------------------------------------
// EbayMarketplaceDateOrder

enum class EbayMarketplaceDateOrder { monthDayYear, dayMonthYear };

inline constexpr auto ebayMarketplaceDateOrderTable = makeEnumTable<EbayMarketplaceDateOrder>(
    EnumCase<EbayMarketplaceDateOrder>{EbayMarketplaceDateOrder::monthDayYear, "monthDayYear"},
    EnumCase<EbayMarketplaceDateOrder>{EbayMarketplaceDateOrder::dayMonthYear, "dayMonthYear"});

constexpr std::string_view rawValue(EbayMarketplaceDateOrder order) { return ebayMarketplaceDateOrderTable.raw(order); }
/// Exact match of the stored text; anything else gives nothing.
constexpr std::optional<EbayMarketplaceDateOrder> ebayMarketplaceDateOrderFromRawValue(std::string_view raw)
{
    return ebayMarketplaceDateOrderTable.fromRaw(raw);
}

/// Hint shown in an empty date field ("MM/DD/YY").
std::string_view placeholder(EbayMarketplaceDateOrder order);
/// CLDR pattern a chosen date is shown with ("MM/dd/yy").
std::string_view displayPattern(EbayMarketplaceDateOrder order);
/// CLDR patterns tried in order, each strictly in "en_US_POSIX", when the
/// seller types a date; one-letter day and month first.
std::array<std::string_view, 2> acceptedInputPatterns(EbayMarketplaceDateOrder order);

void to_json(nlohmann::json& json, const EbayMarketplaceDateOrder& value);
void from_json(const nlohmann::json& json, EbayMarketplaceDateOrder& value);

namespace EbayMarketplaceDateFormatting {

/// The date order of a marketplace: the order of day and month in the
/// localized year-month-day format of the marketplace's locale, or of
/// `currentLocale` for an absent, blank or unknown marketplace id.
EbayMarketplaceDateOrder dateOrder(std::optional<std::string_view> marketplaceID, std::string_view currentLocale);

/// The rule on its own, for a locale's date field order ("MDY", "DMY",
/// "YMD"): day before month gives `dayMonthYear`; anything else, including an
/// order missing the month or the day, gives `monthDayYear`.
EbayMarketplaceDateOrder dateOrder(std::string_view dateFieldOrder);

} // namespace EbayMarketplaceDateFormatting

} // namespace quendral
