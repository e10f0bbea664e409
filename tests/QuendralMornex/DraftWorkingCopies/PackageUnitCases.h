#pragma once
// Drafts whose package is stored in each unit the boxes know (pounds,
// ounces, kilograms, grams; inches, centimetres), with what the boxes show
// for them on every marketplace: their own units, never the marketplace's.
// The binding tests and the editor's window tests walk the same table.

#include <map>
#include <string>
#include <vector>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"

namespace quendral::test_support {

struct PackageUnitCase {
    const char* weight;
    const char* weightUnit;
    const char* dimensionUnit;
    const char* primaryCaption;
    const char* secondaryCaption;
    const char* primary;
    const char* secondary;
    const char* dimensionCaption;

    /// The draft's package fields: this weight, and 12 x 9 x 4 in its dimension unit.
    std::map<std::string, std::string> fields() const
    {
        namespace Key = EbayDraftPublishFieldKey;
        return {
            {std::string(Key::packageWeightValue), weight},   {std::string(Key::packageWeightUnit), weightUnit},
            {std::string(Key::packageDimensionLength), "12"}, {std::string(Key::packageDimensionWidth), "9"},
            {std::string(Key::packageDimensionHeight), "4"},  {std::string(Key::packageDimensionUnit), dimensionUnit}};
    }
};

inline const std::vector<PackageUnitCase>& packageUnitCases()
{
    static const std::vector<PackageUnitCase> cases = {
        {"1.5", "POUND", "INCH", "lbs.", "oz.", "1", "8", "in."},
        {"12", "OUNCE", "CENTIMETER", "lbs.", "oz.", "", "12", "cm."},
        {"1.5", "KILOGRAM", "INCH", "kg.", "g.", "1", "500", "in."},
        {"680", "GRAM", "CENTIMETER", "kg.", "g.", "", "680", "cm."},
    };
    return cases;
}

/// Every marketplace a caller may pass: none (no seller), the US, and two metric ones.
inline const std::vector<std::string>& packageUnitMarketplaces()
{
    static const std::vector<std::string> marketplaces = {"", "EBAY_US", "EBAY_GB", "EBAY_DE"};
    return marketplaces;
}

} // namespace quendral::test_support
