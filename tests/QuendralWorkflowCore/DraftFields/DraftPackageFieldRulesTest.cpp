#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/Drafts/EbayDraftPublishFieldDomain.h"
#include "QuendralDomain/Drafts/ListingFieldNormalization.h"
#include "QuendralFoundation/Locale.h"

namespace quendral {
namespace {

namespace Rules = DraftPackageFieldRules;
namespace Key = EbayDraftPublishFieldKey;

ListingEditorSnapshot withFields(std::map<std::string, std::string> values)
{
    ListingEditorSnapshot snapshot;
    for (auto& [key, value] : values) snapshot.fieldValuesByName[key] = value;
    return snapshot;
}

std::string field(const ListingEditorSnapshot& snapshot, std::string_view key)
{
    const auto found = snapshot.fieldValuesByName.find(std::string(key));
    return found == snapshot.fieldValuesByName.end() ? "<absent>" : found->second;
}

TEST(DraftPackageFieldRulesTest, UnitsFollowTheMarketplace)
{
    EXPECT_EQ(Rules::packageWeightDesignationLabels(" ebay_us "), (Rules::WeightDesignation{"lbs.", "oz.", true}));
    EXPECT_EQ(Rules::packageWeightDesignationLabels(""), (Rules::WeightDesignation{"kg.", "g.", false}));
    EXPECT_EQ(Rules::packageDimensionDesignation("EBAY_US"), (Rules::DimensionDesignation{"in.", "INCH"}));
    EXPECT_EQ(Rules::packageDimensionDesignation("EBAY_GB"), (Rules::DimensionDesignation{"cm.", "CENTIMETER"}));
}

TEST(DraftPackageFieldRulesTest, TheBoxesComeFromTheCombinedWeightWhenNeitherIsStored)
{
    const struct {
        std::string value;
        std::string unit;
        std::string marketplace;
        Rules::WeightComponents expected;
    } cases[] = {
        {"1.5", "KILOGRAM", "EBAY_US", {"3", "5"}},
        {"2", "POUND", "EBAY_GB", {"", "907"}},
        {"0.01", "POUND", "EBAY_US", {"", ""}},
        {"1,5", "POUND", "EBAY_US", {"", ""}},     // not a plain number
        {"1,234.5", "POUND", "EBAY_US", {"", ""}}, // grouping is no plain number either
        {"-2", "POUND", "EBAY_US", {"", ""}},
        {"1e300", "POUND", "EBAY_US", {"", ""}}, // too large for a count of ounces
        {"2", "STONE", "EBAY_US", {"2", ""}},    // an unknown unit counts as pounds
    };
    for (const auto& item : cases) {
        const auto snapshot = withFields(
            {{std::string(Key::packageWeightValue), item.value}, {std::string(Key::packageWeightUnit), item.unit}});
        EXPECT_EQ(Rules::savedDraftPackageWeightComponents(snapshot, item.marketplace), item.expected)
            << item.value << " " << item.unit;
    }
    const auto boxesWin = withFields({{std::string(Key::packageWeightValue), "9"},
                                      {std::string(Key::packageWeightPounds), " 1 "},
                                      {std::string(Key::packageWeightOunces), "2oz"}});
    EXPECT_EQ(Rules::savedDraftPackageWeightComponents(boxesWin, "EBAY_US"), (Rules::WeightComponents{"1", "2"}));
}

TEST(DraftPackageFieldRulesTest, TheCombinedWeightIsAPlainNumberInEveryLocale)
{
    const std::string previousLocale = locale::currentLocale();
    const struct {
        std::string primary;
        std::string secondary;
        std::string marketplace;
        std::string value;
        std::string unit;
    } cases[] = {
        {"3", "6", "EBAY_US", "3.375", "POUND"},
        {"1", "20", "EBAY_US", "2.25", "POUND"},
        {"1234", "8", "EBAY_US", "1234.5", "POUND"},
        {"1", "500", "EBAY_DE", "1.5", "KILOGRAM"},
        {"0", "1", "EBAY_US", "0.0625", "POUND"},
        {"0", "0.01", "EBAY_US", "0.0006", "POUND"}, // four decimals at most
    };
    for (const char* localeID : {"en_US", "de_DE"}) {
        locale::setCurrentLocale(localeID);
        for (const auto& item : cases) {
            ListingEditorSnapshot snapshot;
            Rules::updateSavedDraftPackageWeightFields(snapshot, item.primary, item.secondary, item.marketplace);
            EXPECT_EQ(field(snapshot, Key::packageWeightValue), item.value) << localeID << " " << item.primary;
            EXPECT_EQ(field(snapshot, Key::packageWeightUnit), item.unit);
            EXPECT_EQ(field(snapshot, Key::packageWeightPounds), item.primary);
        }
    }
    locale::setCurrentLocale(previousLocale);
}

TEST(DraftPackageFieldRulesTest, EmptyAndZeroBoxesDropTheCombinedWeight)
{
    auto snapshot = withFields(
        {{std::string(Key::packageWeightValue), "2"}, {std::string(Key::packageWeightUnit), "POUND"}});
    Rules::updateSavedDraftPackageWeightFields(snapshot, "", "", "EBAY_US");
    EXPECT_TRUE(snapshot.fieldValuesByName.empty());
    Rules::updateSavedDraftPackageWeightFields(snapshot, "0", "0", "EBAY_US");
    EXPECT_EQ(field(snapshot, Key::packageWeightPounds), "0");
    EXPECT_EQ(field(snapshot, Key::packageWeightValue), "<absent>");
    EXPECT_EQ(field(snapshot, Key::packageWeightUnit), "<absent>");
    // A decimal comma typed into a box is read as the decimal mark.
    Rules::updateSavedDraftPackageWeightFields(snapshot, "1,5", "", "EBAY_DE");
    EXPECT_EQ(field(snapshot, Key::packageWeightPounds), "1.5");
    EXPECT_EQ(field(snapshot, Key::packageWeightValue), "1.5");
}

TEST(DraftPackageFieldRulesTest, DimensionsShareOneUnitWhileAnyIsSet)
{
    auto snapshot = withFields(
        {{std::string(Key::packageDimensionLength), "10"}, {std::string(Key::packageDimensionUnit), "INCH"}});
    Rules::setPackageDimensionValue(snapshot, Key::packageDimensionWidth, " 4.255 ", "EBAY_GB");
    EXPECT_EQ(field(snapshot, Key::packageDimensionWidth), "4.25");
    EXPECT_EQ(field(snapshot, Key::packageDimensionUnit), "CENTIMETER");
    EXPECT_EQ(field(snapshot, Key::packageDimensionLength), "10");
    Rules::setPackageDimensionValue(snapshot, Key::packageDimensionWidth, "", "EBAY_GB");
    EXPECT_EQ(field(snapshot, Key::packageDimensionUnit), "CENTIMETER");
    Rules::setPackageDimensionValue(snapshot, Key::packageDimensionLength, "", "EBAY_GB");
    EXPECT_EQ(field(snapshot, Key::packageDimensionUnit), "<absent>");
    EXPECT_EQ(Rules::packageDimensionValue(withFields({{std::string(Key::packageDimensionHeight), " 3x "}}),
                                           Key::packageDimensionHeight),
              "3");
}

} // namespace
} // namespace quendral
