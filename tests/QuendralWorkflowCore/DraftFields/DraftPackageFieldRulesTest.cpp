#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"

#include <gtest/gtest.h>

#include <optional>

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
    // Before a sign-in a draft starts in the units of the marketplace it will
    // publish to, the default one.
    EXPECT_EQ(Rules::packageWeightDesignationLabels(""), (Rules::WeightDesignation{"lbs.", "oz.", true}));
    EXPECT_EQ(Rules::packageDimensionDesignation(" "), (Rules::DimensionDesignation{"in.", "INCH"}));
    EXPECT_EQ(Rules::packageWeightDesignationLabels("EBAY_AU"), (Rules::WeightDesignation{"kg.", "g.", false}));
    EXPECT_EQ(Rules::packageDimensionDesignation("EBAY_US"), (Rules::DimensionDesignation{"in.", "INCH"}));
    EXPECT_EQ(Rules::packageDimensionDesignation("EBAY_GB"), (Rules::DimensionDesignation{"cm.", "CENTIMETER"}));
}

// A stored weight shows in its own system whatever the marketplace: the
// boxes never convert between pounds and kilograms, and they show the
// combined weight as it is stored (read as the seller's amount), a fraction
// of an ounce or gram to two places, rounded up as publishing rounds it. A
// unit no table names is captioned by its own word, and a weight that is no
// positive number by its own text. The marketplace speaks only for a draft
// without a weight.
TEST(DraftPackageFieldRulesTest, AStoredWeightShowsInItsOwnUnitsOnEveryMarketplace)
{
    const struct {
        std::string value;
        std::string unit;
        Rules::WeightComponents expected;
        /// Nothing: captioned by the stored word itself.
        std::optional<bool> imperial;
    } cases[] = {
        {"1.5", "POUND", {"1", "8"}, true},
        {"12", "OUNCE", {"", "12"}, true},
        {"20", "OUNCE", {"1", "4"}, true},
        {"1.5", "KILOGRAM", {"1", "500"}, false},
        {"680", "GRAM", {"", "680"}, false},
        {"0.2", "POUND", {"", "3.2"}, true},   // 3.2 oz, as stored
        {"0.01", "POUND", {"", "0.16"}, true}, // 0.16 oz: a positive weight never shows as nothing
        {"0.03125", "POUND", {"", "0.5"}, true},
        {"0.0001", "KILOGRAM", {"", "0.1"}, false},
        {"0.0016", "OUNCE", {"", "0.01"}, true}, // beyond the boxes' two places, rounded up
        {"0.999375", "POUND", {"", "15.99"}, true},
        {"1", "", {"1", ""}, true},              // no unit: pounds, as publishing reads it
        {"2", "STONE", {"2", ""}, std::nullopt}, // refused by name: shown in its own word
        {"1500", "milligrams", {"1500", ""}, std::nullopt},
        {" 2 ", "kilograms", {"2", ""}, false},
        {"1,5", "POUND", {"1", "8"}, true}, // an older locale's decimal comma, as publishing reads it
        {"1,234.5", "POUND", {"1234", "8"}, true},
        // A weight the publish refuses shows as it stands, marked, never as an empty box.
        {"-2", "POUND", {"-2", "", true}, true},
        {"0", "POUND", {"0", "", true}, true},
        {"abc", "KILOGRAM", {"abc", "", true}, false},
        {"1e300", "POUND", {"", ""}, true}, // too large for a count of ounces
    };
    for (const char* marketplace : {"", "EBAY_US", "EBAY_GB", "EBAY_DE"}) {
        for (const auto& item : cases) {
            auto values = std::map<std::string, std::string>{{std::string(Key::packageWeightValue), item.value}};
            if (!item.unit.empty()) values[std::string(Key::packageWeightUnit)] = item.unit;
            const auto snapshot = withFields(values);
            EXPECT_EQ(Rules::savedDraftPackageWeightComponents(snapshot, marketplace), item.expected)
                << marketplace << ": " << item.value << " " << item.unit;
            const Rules::WeightDesignation captions =
                !item.imperial ? Rules::WeightDesignation{item.unit, item.unit, false}
                               : Rules::packageWeightDesignationLabels(*item.imperial ? "EBAY_US" : "EBAY_GB");
            EXPECT_EQ(Rules::packageWeightBoxDesignation(snapshot, marketplace), captions)
                << marketplace << ": " << item.value << " " << item.unit;
        }
        EXPECT_EQ(Rules::packageWeightBoxDesignation(ListingEditorSnapshot{}, marketplace),
                  Rules::packageWeightDesignationLabels(marketplace))
            << "no weight: the marketplace's units";
    }
}

// The boxes as typed while they add up to the combined weight publishing
// reads; a pair that says something else (a hand-edited file) gives way
// to the weight that would be sent.
TEST(DraftPackageFieldRulesTest, TypedBoxesShowWhileTheyAreTheWeightPublishingSends)
{
    const struct {
        std::string pounds;
        std::string ounces;
        std::string value;
        std::string unit;
        Rules::WeightComponents expected;
    } cases[] = {
        {" 1 ", "20", "2.25", "POUND", {"1", "20"}}, // an ounce box past 16 stays as typed
        {"", "2.5", "0.15625", "POUND", {"", "2.5"}},
        {"", "2.5", "0.1562", "POUND", {"", "2.5"}}, // an older file kept four decimals
        {"", "0.55", "0.0006", "KILOGRAM", {"", "0.55"}},
        {"1", "2oz", "9", "POUND", {"9", ""}},       // boxes that are not the weight give way
        {"1", "8", "1.5", "KILOGRAM", {"1", "500"}}, // boxes typed in pounds under a kilogram weight
        {"1", "2", "", "", {"1", "2"}},              // no weight to weigh them against
        // A weight publishing refuses is shown and marked, not hidden behind boxes it never reads.
        {"1", "2", "abc", "POUND", {"abc", "", true}},
        {"", "8", "0", "POUND", {"0", "", true}},
    };
    for (const auto& item : cases) {
        auto values = std::map<std::string, std::string>{{std::string(Key::packageWeightPounds), item.pounds},
                                                         {std::string(Key::packageWeightOunces), item.ounces}};
        if (!item.value.empty()) values[std::string(Key::packageWeightValue)] = item.value;
        if (!item.unit.empty()) values[std::string(Key::packageWeightUnit)] = item.unit;
        EXPECT_EQ(Rules::savedDraftPackageWeightComponents(withFields(values), "EBAY_US"), item.expected)
            << item.pounds << " / " << item.ounces << " for " << item.value << " " << item.unit;
    }
}

// One box's edit keeps the other box's weight and writes the combined weight
// in the units the boxes show, whatever marketplace the caller passes.
TEST(DraftPackageFieldRulesTest, OneWeightBoxsEditKeepsTheOthersMeaningOnEveryMarketplace)
{
    const struct {
        std::string value;
        std::string unit;
        Rules::WeightBox box;
        std::string typed;
        std::string pounds;
        std::string ounces;
        std::string total;
        std::string totalUnit;
    } cases[] = {
        {"1.5", "POUND", Rules::WeightBox::primary, "2", "2", "8", "2.5", "POUND"},
        {"1.5", "POUND", Rules::WeightBox::secondary, "4", "1", "4", "1.25", "POUND"},
        {"12", "OUNCE", Rules::WeightBox::primary, "1", "1", "12", "1.75", "POUND"},
        {"1.5", "KILOGRAM", Rules::WeightBox::secondary, "250", "1", "250", "1.25", "KILOGRAM"},
        {"680", "GRAM", Rules::WeightBox::primary, "1", "1", "680", "1.68", "KILOGRAM"},
    };
    for (const char* marketplace : {"", "EBAY_US", "EBAY_GB", "EBAY_DE"}) {
        for (const auto& item : cases) {
            auto snapshot = withFields(
                {{std::string(Key::packageWeightValue), item.value}, {std::string(Key::packageWeightUnit), item.unit}});
            Rules::setPackageWeightBoxText(snapshot, item.box, item.typed, marketplace);
            const std::string trace = std::string(marketplace) + ": " + item.value + " " + item.unit;
            EXPECT_EQ(field(snapshot, Key::packageWeightPounds), item.pounds) << trace;
            EXPECT_EQ(field(snapshot, Key::packageWeightOunces), item.ounces) << trace;
            EXPECT_EQ(field(snapshot, Key::packageWeightValue), item.total) << trace;
            EXPECT_EQ(field(snapshot, Key::packageWeightUnit), item.totalUnit) << trace;
        }
        // A draft without a weight takes the marketplace's units.
        ListingEditorSnapshot empty;
        Rules::setPackageWeightBoxText(empty, Rules::WeightBox::primary, "2", marketplace);
        const bool us = std::string(marketplace).empty() || std::string(marketplace) == "EBAY_US";
        EXPECT_EQ(field(empty, Key::packageWeightUnit), us ? "POUND" : "KILOGRAM");
        // A draft that holds a size takes its system for the weight: eBay reads both in one.
        auto sized = withFields({{std::string(Key::packageDimensionLength), "30"},
                                 {std::string(Key::packageDimensionUnit), us ? "CENTIMETER" : "INCH"}});
        Rules::setPackageWeightBoxText(sized, Rules::WeightBox::primary, "2", marketplace);
        EXPECT_EQ(field(sized, Key::packageWeightUnit), us ? "KILOGRAM" : "POUND") << marketplace;
        // Cleared, the weight goes, and the next edit takes the marketplace's units again.
        Rules::setPackageWeightBoxText(empty, Rules::WeightBox::primary, "", marketplace);
        EXPECT_TRUE(empty.fieldValuesByName.empty()) << marketplace;
    }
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
        // Every digit the boxes hold: 0.5 oz reads back as 0.5 oz.
        {"0", "0.01", "EBAY_US", "0.000625", "POUND"},
        {"0", "0.5", "EBAY_US", "0.03125", "POUND"},
        {"0", "15.99", "EBAY_US", "0.999375", "POUND"},
        {"0", "0.4", "EBAY_GB", "0.0004", "KILOGRAM"},
        {"2", "15.99", "EBAY_GB", "2.01599", "KILOGRAM"},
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

// The dimensions share the unit they are stored in: a box shows its number
// under that unit's caption and one box's edit keeps it, whatever
// marketplace the caller passes, so the other two keep their size. Only a
// draft without dimensions takes the marketplace's unit.
TEST(DraftPackageFieldRulesTest, DimensionsKeepTheirStoredUnitOnEveryMarketplace)
{
    const struct {
        std::string unit;
        Rules::DimensionDesignation shown;
    } cases[] = {
        {"INCH", {"in.", "INCH"}},
        {"CENTIMETER", {"cm.", "CENTIMETER"}},
        {"", {"in.", "INCH"}}, // no unit: inches, as publishing reads it
        {"Centimeters", {"cm.", "CENTIMETER"}},
        {"FEET", {"ft.", "FEET"}}, // publishing sends feet as the inches they are
        {"meters", {"m.", "METER"}},
        {"cm", {"cm.", "CENTIMETER"}}, // a short spelling another writer left
        // A word that only holds a unit's spelling names none: it is shown
        // and kept as it stands, for readiness to refuse by name.
        {"millimeters", {"millimeters", "millimeters"}},
        {"Metric", {"Metric", "Metric"}},
    };
    for (const char* marketplace : {"", "EBAY_US", "EBAY_GB", "EBAY_DE"}) {
        for (const auto& item : cases) {
            const std::string trace = std::string(marketplace) + ": " + item.unit;
            auto values = std::map<std::string, std::string>{{std::string(Key::packageDimensionLength), "12"},
                                                             {std::string(Key::packageDimensionWidth), "9"},
                                                             {std::string(Key::packageDimensionHeight), "4"}};
            if (!item.unit.empty()) values[std::string(Key::packageDimensionUnit)] = item.unit;
            auto snapshot = withFields(values);
            EXPECT_EQ(Rules::packageDimensionBoxDesignation(snapshot, marketplace), item.shown) << trace;
            Rules::setPackageDimensionValue(snapshot, Key::packageDimensionHeight, "5", marketplace);
            EXPECT_EQ(field(snapshot, Key::packageDimensionLength), "12") << trace;
            EXPECT_EQ(field(snapshot, Key::packageDimensionWidth), "9") << trace;
            EXPECT_EQ(field(snapshot, Key::packageDimensionHeight), "5") << trace;
            EXPECT_EQ(field(snapshot, Key::packageDimensionUnit), item.shown.unit) << trace;
            EXPECT_EQ(Rules::packageDimensionBoxDesignation(snapshot, marketplace), item.shown) << trace;
        }

        ListingEditorSnapshot snapshot;
        const Rules::DimensionDesignation own = Rules::packageDimensionDesignation(marketplace);
        EXPECT_EQ(Rules::packageDimensionBoxDesignation(snapshot, marketplace), own) << "no dimensions";
        Rules::setPackageDimensionValue(snapshot, Key::packageDimensionWidth, " 4.255 ", marketplace);
        EXPECT_EQ(field(snapshot, Key::packageDimensionWidth), "4.25");
        EXPECT_EQ(field(snapshot, Key::packageDimensionUnit), own.unit);
        Rules::setPackageDimensionValue(snapshot, Key::packageDimensionLength, "10", marketplace);
        Rules::setPackageDimensionValue(snapshot, Key::packageDimensionWidth, "", marketplace);
        EXPECT_EQ(field(snapshot, Key::packageDimensionUnit), own.unit) << "kept while a dimension is left";
        Rules::setPackageDimensionValue(snapshot, Key::packageDimensionLength, "", marketplace);
        EXPECT_EQ(field(snapshot, Key::packageDimensionUnit), "<absent>") << "gone with the last";
    }
    EXPECT_EQ(Rules::packageDimensionValue(withFields({{std::string(Key::packageDimensionHeight), " 3 "}}),
                                           Key::packageDimensionHeight),
              "3");
    // A dimension the publish refuses shows as it stands, never as a number it is not.
    for (const char* refused : {"3x", "-1", "0", "abc"}) {
        const auto snapshot = withFields({{std::string(Key::packageDimensionHeight), refused}});
        EXPECT_EQ(Rules::packageDimensionValue(snapshot, Key::packageDimensionHeight), refused);
        EXPECT_TRUE(Rules::isRefusedPackageDimension(snapshot, Key::packageDimensionHeight)) << refused;
    }
    EXPECT_FALSE(Rules::isRefusedPackageDimension(withFields({}), Key::packageDimensionHeight)) << "no dimension";
}

// The notes under the boxes are the upload's own sentences for what it
// refuses, said exactly while a box is marked: the weight's under the
// weight boxes, the dimensions' under the dimension boxes.
TEST(DraftPackageFieldRulesTest, TheNotesUnderTheBoxesSayWhatTheUploadSaysWhileABoxIsMarked)
{
    const std::string weightNote = "Package weight must be a number greater than zero.";
    const std::string missingNote = "Package dimensions require length, width, and height.";
    const std::string dimensionsNote = "Package dimensions must be numbers greater than zero.";
    const struct {
        const char* name;
        std::map<std::string, std::string> values;
        std::string weight;
        std::string dimensions;
    } cases[] = {
        {"nothing stored", {}, "", ""},
        {"a package the upload takes",
         {{std::string(Key::packageWeightValue), "1.5"},
          {std::string(Key::packageDimensionLength), "12"},
          {std::string(Key::packageDimensionWidth), "9"},
          {std::string(Key::packageDimensionHeight), "4"}},
         "",
         ""},
        {"a weight of abc", {{std::string(Key::packageWeightValue), "abc"}}, weightNote, ""},
        {"a weight of zero over boxes",
         {{std::string(Key::packageWeightValue), "0"}, {std::string(Key::packageWeightPounds), "1"}},
         weightNote,
         ""},
        {"a length of zero",
         {{std::string(Key::packageDimensionLength), "0"},
          {std::string(Key::packageDimensionWidth), "9"},
          {std::string(Key::packageDimensionHeight), "4"}},
         "",
         dimensionsNote},
        {"a width of abc alone", {{std::string(Key::packageDimensionWidth), "abc"}}, "", missingNote},
        // Two dimensions of three are refused by the upload, but no box holds a
        // refused number: readiness names it, and no box is marked.
        {"a length and width only",
         {{std::string(Key::packageDimensionLength), "12"}, {std::string(Key::packageDimensionWidth), "9"}},
         "",
         ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const ListingEditorSnapshot snapshot = withFields(item.values);
        EXPECT_EQ(Rules::packageWeightRefusal(snapshot), item.weight);
        EXPECT_EQ(Rules::savedDraftPackageWeightComponents(snapshot, "EBAY_US").refused, !item.weight.empty())
            << "the boxes are marked exactly while the note shows";
        EXPECT_EQ(Rules::packageDimensionsRefusal(snapshot), item.dimensions);
        const bool marked = Rules::isRefusedPackageDimension(snapshot, Key::packageDimensionLength) ||
                            Rules::isRefusedPackageDimension(snapshot, Key::packageDimensionWidth) ||
                            Rules::isRefusedPackageDimension(snapshot, Key::packageDimensionHeight);
        EXPECT_EQ(marked, !item.dimensions.empty()) << "a dimension box is marked exactly while the note shows";
    }
}

} // namespace
} // namespace quendral
