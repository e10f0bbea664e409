#include "QuendralWorkflowCore/ListingText/ListingMeasurementEvidenceCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Measurement = ListingMeasurementEvidenceCoordinator;
using Fields = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

TEST(ListingMeasurementEvidenceCoordinatorTest, OnlyConfidentUnhedgedMeasurementsWithUnitsBecomeSentences)
{
    struct Case {
        std::string measurement;
        const char* confidence;
        std::optional<std::string> expected;
    };
    const std::string longest = "10 in " + std::string(234, 'x');
    const Case cases[] = {
        {"10 x 8 in", "High", "Measures 10 x 8 in."},
        {"Height 5 inches!", " medium ", "Measures height 5 inches."},
        {"Measures 3/4 in across...", "high", "Measures 3/4 in across."},
        {"12\n  cm\twide", "HIGH", "Measures 12 cm wide."},
        {"10 x 8 in", "Low", std::nullopt},
        {"10 x 8 in", "", std::nullopt},
        {"about a hand span", "High", std::nullopt},
        {"roughly 10 in", "High", std::nullopt},
        {"possibly 4 cm", "High", std::nullopt},
        {"", "High", std::nullopt},
        {longest, "High", "Measures " + longest + "."},
        {longest + "x", "High", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Measurement::validatedMeasurementSentence(c.measurement, c.confidence), c.expected) << c.measurement;
    }
}

TEST(ListingMeasurementEvidenceCoordinatorTest, MeasurementFieldsMustAgreeWithTheSentence)
{
    const Fields fields = {{"Item Length", "12 x 8 in"}, {"Width", "8 in"},  {"item_height", "12 in"},
                           {"Length", "30 cm"},          {"Height", "9 in"}, {"Colour", "Red"}};
    auto result = Measurement::sanitizedFieldValues(
        {.fieldValues = fields, .validatedMeasurement = "Measures 12 x 8 in.", .protectedFieldNames = {"HEIGHT"}});
    EXPECT_EQ(result.fieldValuesByName,
              (Fields{{"Item Length", "12 x 8 in"}, {"Width", "8 in"}, {"Height", "9 in"}, {"Colour", "Red"}}));
    EXPECT_EQ(result.removedFieldNames, (Names{"item_height", "Length"}));

    result = Measurement::sanitizedFieldValues({.fieldValues = fields, .protectedFieldNames = {"Height"}});
    EXPECT_EQ(result.fieldValuesByName, fields);
    EXPECT_TRUE(result.removedFieldNames.empty());

    result = Measurement::sanitizedFieldValues(
        {.fieldValues = fields, .protectedFieldNames = {"Height"}, .rejectUnvalidatedMeasurements = true});
    EXPECT_EQ(result.fieldValuesByName, (Fields{{"Height", "9 in"}, {"Colour", "Red"}}));
    EXPECT_EQ(result.removedFieldNames, (Names{"Item Length", "item_height", "Length", "Width"}));
}

TEST(ListingMeasurementEvidenceCoordinatorTest, DescriptionGuardAndEnsuredSentence)
{
    const std::string description = "Blue vase. It measures about 12 inches tall. Holds 2 ft of stems. Glazed.";
    EXPECT_EQ(Measurement::sanitizedDescription({.description = description, .rejectUnvalidatedMeasurements = true}),
              "Blue vase. Glazed.");
    EXPECT_EQ(Measurement::sanitizedDescription({.description = description,
                                                 .sellerEvidenceText = "vase 12 in tall",
                                                 .rejectUnvalidatedMeasurements = true}),
              description);
    EXPECT_EQ(Measurement::sanitizedDescription({.description = description}), description);
    EXPECT_EQ(Measurement::sanitizedDescription({.description = "Blue vase.  Glazed.",
                                                 .measurementSentence = "Measures 12 in.",
                                                 .rejectUnvalidatedMeasurements = true}),
              "Blue vase. Glazed. Measures 12 in. See pictures for exact condition.");

    EXPECT_EQ(Measurement::ensuringMeasurement("Blue vase. See pictures for exact condition.", "Measures 12 in."),
              "Blue vase. Measures 12 in. See pictures for exact condition.");
    EXPECT_EQ(Measurement::ensuringMeasurement("", "Measures 12 in."),
              "Measures 12 in. See pictures for exact condition.");
    EXPECT_EQ(Measurement::ensuringMeasurement("Vase; MEASURES 12-in!", "Measures 12 in."), "Vase; MEASURES 12-in!");
    EXPECT_EQ(Measurement::ensuringMeasurement("Vase.", std::nullopt), "Vase.");
}

} // namespace
} // namespace quendral
