#include "QuendralDomain/SellerAccounts/EbayMarketplaceDomain.h"

#include <utility>

#include "QuendralFoundation/Json.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"

namespace quendral {

namespace {

std::string normalizedMarketplaceID(std::optional<std::string_view> id)
{
    return text::uppercased(text::trimmed(id.value_or(std::string_view())));
}

} // namespace

// ---------------------------------------------------------------------------
// EbayMarketplace

EbayMarketplace::EbayMarketplace(std::string_view id, std::string displayName, std::string localeIdentifier,
                                 std::string_view currencyCode, std::string_view countryCode)
    : id(normalizedMarketplaceID(id)),
      displayName(std::move(displayName)),
      localeIdentifier(std::move(localeIdentifier)),
      currencyCode(text::uppercased(currencyCode)),
      countryCode(text::uppercased(countryCode))
{
}

std::string EbayMarketplace::displayLabel() const { return displayName + " (" + id + ")"; }

std::string EbayMarketplace::storageComponent() const { return text::replacingAll(text::lowercased(id), "_", "-"); }

const EbayMarketplace& EbayMarketplace::unitedStates()
{
    static const EbayMarketplace value("EBAY_US", "United States", "en_US", "USD", "US");
    return value;
}

const EbayMarketplace& EbayMarketplace::canadaEnglish()
{
    static const EbayMarketplace value("EBAY_CA", "Canada (English)", "en_CA", "CAD", "CA");
    return value;
}

const EbayMarketplace& EbayMarketplace::unitedKingdom()
{
    static const EbayMarketplace value("EBAY_GB", "United Kingdom", "en_GB", "GBP", "GB");
    return value;
}

const EbayMarketplace& EbayMarketplace::australia()
{
    static const EbayMarketplace value("EBAY_AU", "Australia", "en_AU", "AUD", "AU");
    return value;
}

const std::vector<EbayMarketplace>& EbayMarketplace::supportedEnglish()
{
    static const std::vector<EbayMarketplace> value{unitedStates(), canadaEnglish(), unitedKingdom(), australia()};
    return value;
}

const EbayMarketplace& EbayMarketplace::defaultMarketplace() { return unitedStates(); }

std::optional<EbayMarketplace> EbayMarketplace::supported(std::optional<std::string_view> id)
{
    const std::string wanted = normalizedMarketplaceID(id);
    for (const auto& marketplace : supportedEnglish()) {
        if (marketplace.id == wanted) return marketplace;
    }
    return std::nullopt;
}

EbayMarketplace EbayMarketplace::resolve(std::optional<std::string_view> id)
{
    if (auto marketplace = supported(id)) return *marketplace;
    return defaultMarketplace();
}

void to_json(Json& json, const EbayMarketplace& value)
{
    json = JsonWriter()
               .set("id", value.id)
               .set("displayName", value.displayName)
               .set("localeIdentifier", value.localeIdentifier)
               .set("currencyCode", value.currencyCode)
               .set("countryCode", value.countryCode)
               .take();
}

void from_json(const Json& json, EbayMarketplace& value)
{
    JsonReader r(json);
    value.id = r.required<std::string>("id");
    value.displayName = r.required<std::string>("displayName");
    value.localeIdentifier = r.required<std::string>("localeIdentifier");
    value.currencyCode = r.required<std::string>("currencyCode");
    value.countryCode = r.required<std::string>("countryCode");
}

// ---------------------------------------------------------------------------
// EbayMarketplaceDateOrder

std::string_view placeholder(EbayMarketplaceDateOrder order)
{
    switch (order) {
    case EbayMarketplaceDateOrder::monthDayYear: return "MM/DD/YY";
    case EbayMarketplaceDateOrder::dayMonthYear: return "DD/MM/YY";
    }
    return {};
}

std::string_view displayPattern(EbayMarketplaceDateOrder order)
{
    switch (order) {
    case EbayMarketplaceDateOrder::monthDayYear: return "MM/dd/yy";
    case EbayMarketplaceDateOrder::dayMonthYear: return "dd/MM/yy";
    }
    return {};
}

std::array<std::string_view, 2> acceptedInputPatterns(EbayMarketplaceDateOrder order)
{
    switch (order) {
    case EbayMarketplaceDateOrder::monthDayYear: return {"M/d/yyyy", "MM/dd/yyyy"};
    case EbayMarketplaceDateOrder::dayMonthYear: return {"d/M/yyyy", "dd/MM/yyyy"};
    }
    return {};
}

QUENDRAL_JSON_ENUM(EbayMarketplaceDateOrder, ebayMarketplaceDateOrderTable)

namespace EbayMarketplaceDateFormatting {

namespace {

/// The locale whose date habits stand for a marketplace. "EBAY_DE" is known
/// here although it is not a supported listing marketplace.
std::string marketplaceLocale(std::optional<std::string_view> marketplaceID, std::string_view currentLocale)
{
    const std::string id = normalizedMarketplaceID(marketplaceID);
    if (id == "EBAY_US") return "en_US";
    if (id == "EBAY_GB") return "en_GB";
    if (id == "EBAY_DE") return "de_DE";
    if (id == "EBAY_AU") return "en_AU";
    if (id == "EBAY_CA") return "en_CA";
    return std::string(currentLocale);
}

} // namespace

EbayMarketplaceDateOrder dateOrder(std::optional<std::string_view> marketplaceID, std::string_view currentLocale)
{
    return dateOrder(locale::dateFieldOrder(marketplaceLocale(marketplaceID, currentLocale)));
}

EbayMarketplaceDateOrder dateOrder(std::string_view dateFieldOrder)
{
    // Only the relative order of day and month counts; the year may stand anywhere.
    const auto month = dateFieldOrder.find('M');
    const auto day = dateFieldOrder.find('D');
    if (month == std::string_view::npos || day == std::string_view::npos) {
        return EbayMarketplaceDateOrder::monthDayYear;
    }
    return day < month ? EbayMarketplaceDateOrder::dayMonthYear : EbayMarketplaceDateOrder::monthDayYear;
}

} // namespace EbayMarketplaceDateFormatting

} // namespace quendral
