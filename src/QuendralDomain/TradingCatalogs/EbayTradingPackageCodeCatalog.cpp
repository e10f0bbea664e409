#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <unordered_map>

#include "QuendralDomain/TradingCatalogs/EbayShippingServiceCatalogDomain.h"
#include "QuendralFoundation/Text.h"

namespace quendral::EbayTradingPackageCodeCatalog {

namespace {

using TokenTable = std::unordered_map<std::string, std::string>;

std::string normalizedToken(std::string_view value)
{
    return text::uppercased(text::keepingAlphanumerics(text::trimmed(value)));
}

const TokenTable& codeByNormalizedToken()
{
    static const TokenTable table = [] {
        TokenTable built;
        for (const auto& option : options()) {
            built[normalizedToken(option.code)] = option.code;
            built[normalizedToken(option.label)] = option.code;
        }
        return built;
    }();
    return table;
}

const TokenTable& legacyCodeByNormalizedToken()
{
    static const TokenTable table = {
        {"BULKYGOODS", "BulkyGoods"},
        {"EXPANDABLETOUGHBAGS", "ExpandableToughBags"},
        {"EXTRALARGEPACK", "ExtraLargePack"},
        {"INDUSTRYVEHICLES", "IndustryVehicles"},
        {"LARGECANADAPOSTBOX", "LargeCanadaPostBox"},
        {"LARGECANADAPOSTBUBBLEMAILER", "LargeCanadaPostBubbleMailer"},
        {"LARGEENVELOPE", "LargeEnvelope"},
        {"MAILINGBOXES", "MailingBoxes"},
        {"MEDIUMCANADAPOSTBOX", "MediumCanadaPostBox"},
        {"MEDIUMCANADAPOSTBUBBLEMAILER", "MediumCanadaPostBubbleMailer"},
        {"ONEWAYPALLET", "OneWayPallet"},
        {"PACKAGETHICKENVELOPE", "PackageThickEnvelope"},
        {"PADDEDBAGS", "PaddedBags"},
        {"PARCELORPADDEDENVELOPE", "ParcelOrPaddedEnvelope"},
        {"SMALLCANADAPOSTBOX", "SmallCanadaPostBox"},
        {"SMALLCANADAPOSTBUBBLEMAILER", "SmallCanadaPostBubbleMailer"},
        {"TOUGHBAGS", "ToughBags"},
        {"UPSLETTER", "UPSLetter"},
        {"USPSFLATRATEENVELOPE", "USPSFlatRateEnvelope"},
        {"USPSLARGEPACK", "USPSLargePack"},
        {"VERYLARGEPACK", "VeryLargePack"},
        {"WINEPAK", "Winepak"},
        {"MAILERS", "MailingBoxes"},
        {"MAILINGBOX", "MailingBoxes"},
    };
    return table;
}

std::optional<std::string> codeForToken(const std::string& token)
{
    if (auto it = codeByNormalizedToken().find(token); it != codeByNormalizedToken().end()) return it->second;
    if (auto it = legacyCodeByNormalizedToken().find(token); it != legacyCodeByNormalizedToken().end()) {
        return it->second;
    }
    return std::nullopt;
}

/// The codes of the service's package types the catalog knows, in the service's order.
std::vector<std::string> resolvedPackageTypes(const EbayShippingServiceSummary& service)
{
    std::vector<std::string> resolved;
    for (const auto& entry : service.packageTypes) {
        const std::string trimmed = text::trimmed(entry);
        if (trimmed.empty()) continue;
        if (auto code = codeForToken(normalizedToken(trimmed))) resolved.push_back(std::move(*code));
    }
    return resolved;
}

} // namespace

const std::vector<Option>& options()
{
    static const std::vector<Option> table = {
        {"Letter", "Letter"},
        {"BulkyGoods", "Bulky Goods"},
        {"Caravan", "Caravan"},
        {"Cars", "Cars"},
        {"Europallet", "Europallet"},
        {"ExpandableToughBags", "Expandable Tough Bags"},
        {"ExtraLargePack", "Extra Large Pack"},
        {"Furniture", "Furniture"},
        {"IndustryVehicles", "Industry Vehicles"},
        {"LargeCanadaPostBox", "Large Canada Post Box"},
        {"LargeCanadaPostBubbleMailer", "Large Canada Post Bubble Mailer"},
        {"LargeEnvelope", "Large Envelope"},
        {"MailingBoxes", "Mailing Boxes"},
        {"MediumCanadaPostBox", "Medium Canada Post Box"},
        {"MediumCanadaPostBubbleMailer", "Medium Canada Post Bubble Mailer"},
        {"Motorbikes", "Motorbikes"},
        {"None", "None"},
        {"OneWayPallet", "One Way Pallet"},
        {"PackageThickEnvelope", "Package/Thick Envelope"},
        {"PaddedBags", "Padded Bags"},
        {"ParcelOrPaddedEnvelope", "Parcel or Padded Envelope"},
        {"Roll", "Roll"},
        {"SmallCanadaPostBox", "Small Canada Post Box"},
        {"SmallCanadaPostBubbleMailer", "Small Canada Post Bubble Mailer"},
        {"ToughBags", "Tough Bags"},
        {"UPSLetter", "UPS Letter"},
        {"USPSFlatRateEnvelope", "USPS Flat Rate Envelope"},
        {"USPSLargePack", "USPS Large Pack"},
        {"VeryLargePack", "Very Large Pack"},
        {"Winepak", "Winepak"},
    };
    return table;
}

const std::vector<std::string>& codes()
{
    static const std::vector<std::string> list = [] {
        std::vector<std::string> built;
        for (const auto& option : options()) built.push_back(option.code);
        return built;
    }();
    return list;
}

std::optional<std::string> resolvedCode(std::string_view value)
{
    const std::string trimmed = text::trimmed(value);
    if (trimmed.empty()) return std::nullopt;
    return codeForToken(normalizedToken(trimmed));
}

std::string displayLabel(std::string_view value)
{
    if (auto code = resolvedCode(value)) {
        for (const auto& option : options()) {
            if (option.code == *code) return option.label;
        }
    }
    return text::trimmed(value);
}

bool contains(std::string_view value) { return resolvedCode(value).has_value(); }

bool packageCode(std::string_view value, const EbayShippingServiceSummary& service)
{
    const auto code = resolvedCode(value);
    if (!code) return false;
    const auto supported = resolvedPackageTypes(service);
    if (supported.empty()) return true;
    return std::any_of(supported.begin(), supported.end(),
                       [&](const std::string& entry) { return text::equalsCaseInsensitive(entry, *code); });
}

std::vector<std::string> commonSupportedPackageCodes(const std::vector<EbayShippingServiceSummary>& services)
{
    std::optional<std::set<std::string>> common;
    for (const auto& service : services) {
        const auto supported = resolvedPackageTypes(service);
        if (supported.empty()) continue;
        std::set<std::string> codesOfService(supported.begin(), supported.end());
        if (!common) {
            common = std::move(codesOfService);
            continue;
        }
        std::set<std::string> intersection;
        std::set_intersection(common->begin(), common->end(), codesOfService.begin(), codesOfService.end(),
                              std::inserter(intersection, intersection.end()));
        common = std::move(intersection);
    }
    if (!common) return codes();
    std::vector<std::string> result;
    for (const auto& code : codes()) {
        if (common->count(code)) result.push_back(code);
    }
    return result;
}

std::optional<std::string> automaticCalculatedPackageCode(const std::vector<EbayShippingServiceSummary>& services)
{
    const auto common = commonSupportedPackageCodes(services);
    if (std::find(common.begin(), common.end(), defaultCalculatedPackageCode) != common.end()) {
        return std::string(defaultCalculatedPackageCode);
    }
    if (!common.empty()) return common.front();
    return std::nullopt;
}

} // namespace quendral::EbayTradingPackageCodeCatalog
