#include "QuendralWorkflowCore/TradingXML/EbayTradingXMLBuilder.h"

#include <cmath>
#include <cstdint>

#include "QuendralDomain/TradingCatalogs/EbayTradingPackageCodeCatalog.h"
#include "QuendralFoundation/Locale.h"
#include "QuendralFoundation/Text.h"
#include "QuendralFoundation/XmlEvents.h"

namespace quendral::EbayTradingXMLBuilder {
namespace {

// Whole units of a weight, halves away from zero; nothing where no real
// package goes (not a number, or beyond 64 bits).
std::optional<std::int64_t> roundedWholeUnits(double value)
{
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || std::fabs(rounded) >= 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

struct WeightSplit {
    std::string majorUnit;
    std::int64_t major = 0;
    std::string minorUnit;
    std::int64_t minor = 0;
};

std::optional<WeightSplit> splitWeight(double weight, std::string_view unit)
{
    const std::string upper = text::uppercased(unit);
    if (upper == "KILOGRAM" || upper == "GRAM") {
        const auto grams = roundedWholeUnits(upper == "KILOGRAM" ? weight * 1000 : weight);
        if (!grams) return std::nullopt;
        return WeightSplit{"kg", *grams / 1000, "gr", *grams % 1000};
    }
    // Pounds go as whole ounces too: dropping the fraction of a pound would
    // have calculated shipping quoted for less than the parcel weighs.
    const auto ounces = roundedWholeUnits(upper == "OUNCE" ? weight : weight * 16);
    if (!ounces) return std::nullopt;
    return WeightSplit{"lbs", *ounces / 16, "oz", *ounces % 16};
}

bool isPositive(const std::optional<double>& value) { return value && *value > 0; }

} // namespace

std::string itemSpecificsXML(const std::map<std::string, std::vector<std::string>>& valuesByName)
{
    std::vector<std::string> names;
    names.reserve(valuesByName.size());
    for (const auto& entry : valuesByName) names.push_back(entry.first);
    text::sortLocalizedCaseInsensitive(names);

    std::vector<std::string> lines;
    for (const auto& key : names) {
        const std::string name = text::trimmed(key);
        if (name.empty()) continue;
        std::vector<std::string> values;
        for (const auto& value : valuesByName.at(key)) {
            std::string trimmedValue = text::trimmed(value);
            if (!trimmedValue.empty()) values.push_back(std::move(trimmedValue));
        }
        if (values.empty()) continue;
        lines.push_back("  <NameValueList>");
        lines.push_back("    <Name>" + xmlEscaped(name) + "</Name>");
        for (const auto& value : values) lines.push_back("    <Value>" + xmlEscaped(value) + "</Value>");
        lines.push_back("  </NameValueList>");
    }
    if (lines.empty()) return "";
    lines.insert(lines.begin(), "    <ItemSpecifics>");
    lines.push_back("    </ItemSpecifics>");
    return text::join(lines, "\n");
}

std::string shippingPackageDetailsXML(const PackageDetails& details)
{
    std::vector<std::string> lines;
    if (const auto code = EbayTradingPackageCodeCatalog::resolvedCode(details.packageType)) {
        lines.push_back("      <ShippingPackage>" + xmlEscaped(*code) + "</ShippingPackage>");
    }
    std::optional<bool> metric;
    if (isPositive(details.packageWeightValue)) {
        if (const auto weight = splitWeight(*details.packageWeightValue, details.packageWeightUnit)) {
            metric = weight->majorUnit == "kg";
            lines.push_back("      <WeightMajor unit=\"" + weight->majorUnit + "\">" + std::to_string(weight->major) +
                            "</WeightMajor>");
            lines.push_back("      <WeightMinor unit=\"" + weight->minorUnit + "\">" + std::to_string(weight->minor) +
                            "</WeightMinor>");
        }
    }
    if (isPositive(details.packageLength)) {
        lines.push_back("      <PackageLength>" + formattedMeasurement(*details.packageLength) + "</PackageLength>");
    }
    if (isPositive(details.packageWidth)) {
        lines.push_back("      <PackageWidth>" + formattedMeasurement(*details.packageWidth) + "</PackageWidth>");
    }
    if (isPositive(details.packageHeight)) {
        lines.push_back("      <PackageDepth>" + formattedMeasurement(*details.packageHeight) + "</PackageDepth>");
    }
    const bool anyDimension = details.packageLength || details.packageWidth || details.packageHeight;
    if (anyDimension && !details.packageDimensionUnit.empty()) {
        const std::string unit = text::uppercased(details.packageDimensionUnit);
        metric = unit == "CENTIMETER" || unit == "METER";
    }
    // eBay reads the weight and the dimensions in the system MeasurementUnit
    // names, else in the site's: a weight without it is read in the site's.
    if (metric) {
        lines.push_back(std::string("      <MeasurementUnit>") + (*metric ? "Metric" : "English") +
                        "</MeasurementUnit>");
    }
    if (lines.empty()) return "";
    lines.insert(lines.begin(), "    <ShippingPackageDetails>");
    lines.push_back("    </ShippingPackageDetails>");
    return text::join(lines, "\n");
}

std::string formattedMeasurement(double value)
{
    std::string formatted = locale::formatPosixDecimal(value, 2);
    if (formatted.find('.') != std::string::npos) {
        while (text::endsWith(formatted, "0")) formatted.pop_back();
        if (text::endsWith(formatted, ".")) formatted.pop_back();
    }
    if (formatted == "-0") formatted = "0";
    return formatted;
}

} // namespace quendral::EbayTradingXMLBuilder
