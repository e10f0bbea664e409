#include "QuendralWorkflowCore/MarketComparables/EbayListingMetadataCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

namespace M = EbayListingMetadataCoordinator;
using Fields = std::map<std::string, std::string>;

TEST(EbayListingMetadataCoordinatorTest, ReadsStandardFieldsAndAspects)
{
    const auto summary = M::catalogProductSummary(Json::parse(R"({
        "ePID": 123456,
        "productTitle": " Acme Brass Lamp ",
        "BRAND": ["Acme", "Acme Co"],
        "mpn": {"value": " AL-12 "},
        "model": null,
        "colour": {"localizedValues": ["Brass", "Gold"]},
        "gtin": ["", "0036000291452"],
        "aspects": [
            {"localizedName": "Material", "values": ["Brass", "Glass"]},
            {"name": "brand", "value": "Other"},
            {"name": "", "value": "ignored"},
            {"name": "Bulb", "values": []},
            "not an object"
        ]
    })"));
    EXPECT_EQ(summary.epid, "123456");
    EXPECT_EQ(summary.title, "Acme Brass Lamp");
    EXPECT_EQ(summary.fieldValuesByFieldName, (Fields{{"Brand", "Acme"},
                                                      {"MPN", "AL-12"},
                                                      {"Color", "Brass"},
                                                      {"GTIN", "0036000291452"},
                                                      {"Material", "Brass, Glass"},
                                                      {"EPID", "123456"},
                                                      {"Product Title", "Acme Brass Lamp"}}));
}

TEST(EbayListingMetadataCoordinatorTest, PlaceholdersAreNeverStored)
{
    const auto summary = M::catalogProductSummary(Json::parse(R"({
        "brand": "N/A", "manufacturer": "Acme",
        "aspects": {"brand": ["Real Brand"], "Type": {"name": "Lamp"}, "Size": "unknown", "Style": {"x": "Modern"}}
    })"));
    EXPECT_EQ(summary.epid, "");
    EXPECT_EQ(summary.title, "");
    EXPECT_EQ(summary.fieldValuesByFieldName, (Fields{{"brand", "Real Brand"}, {"Type", "Lamp"}, {"Style", "Modern"}}));

    EXPECT_TRUE(M::catalogProductSummary(Json::parse("{}")).fieldValuesByFieldName.empty());
    EXPECT_TRUE(M::catalogProductSummary(Json::parse("[1,2]")).fieldValuesByFieldName.empty());
}

EbayCategoryConditionMetadata condition(std::string id, std::string description, std::string help = "")
{
    EbayCategoryConditionMetadata c;
    c.conditionID = std::move(id);
    c.conditionDescription = std::move(description);
    c.conditionHelpText = std::move(help);
    return c;
}

TEST(EbayListingMetadataCoordinatorTest, ConditionGuidelines)
{
    EXPECT_EQ(M::summarizedConditionGuidelines({}), "- none");

    EbayCategoryConditionMetadata ungraded = condition("4000", " Ungraded ", "Card has not been\r\ngraded.");
    EbayCategoryConditionDescriptorMetadata cardCondition;
    cardCondition.descriptorName = " Card Condition ";
    EbayCategoryConditionDescriptorValueMetadata nearMint;
    nearMint.valueID = "400010";
    nearMint.valueName = "Near mint or better";
    nearMint.valueHelpText = "Fresh from pack.";
    nearMint.additionalHelpText = {"Sharp corners.", "No creases."};
    EbayCategoryConditionDescriptorValueMetadata idOnly;
    idOnly.valueID = " 400011 ";
    EbayCategoryConditionDescriptorValueMetadata empty;
    cardCondition.descriptorValues = {nearMint, idOnly, empty};
    EbayCategoryConditionDescriptorMetadata unnamed;
    unnamed.descriptorName = "  ";
    EbayCategoryConditionDescriptorMetadata grader;
    grader.descriptorName = "Grader";
    ungraded.conditionDescriptors = {cardCondition, unnamed, grader};

    EXPECT_EQ(M::summarizedConditionGuidelines({condition("1000", ""), ungraded, condition("", "Used")}),
              "- 1000 [ID 1000]\n"
              "- Ungraded [ID 4000]: Card has not been  graded.\n"
              "  - Card Condition: Near mint or better (Fresh from pack. Sharp corners. No creases.); 400011\n"
              "  - Grader\n"
              "- Used");
}

TEST(EbayListingMetadataCoordinatorTest, ConditionGuidelinesAreCapped)
{
    const std::string longHelp(200, 'h');
    EXPECT_EQ(M::summarizedConditionGuidelines({condition("1", "New", longHelp)}),
              "- New [ID 1]: " + std::string(160, 'h') + "...");
    EXPECT_EQ(M::summarizedConditionGuidelines({condition("1", "New", std::string(160, 'h'))}),
              "- New [ID 1]: " + std::string(160, 'h'));
    // Characters are counted as the reader sees them.
    std::string accented;
    for (int i = 0; i < 161; ++i) accented += "e\xCC\x81";
    std::string cut;
    for (int i = 0; i < 160; ++i) cut += "e\xCC\x81";
    EXPECT_EQ(M::summarizedConditionGuidelines({condition("1", "New", accented)}), "- New [ID 1]: " + cut + "...");

    std::vector<EbayCategoryConditionMetadata> thirteen;
    for (int i = 0; i < 13; ++i) thirteen.push_back(condition(std::to_string(i), "C" + std::to_string(i)));
    const std::string summary = M::summarizedConditionGuidelines(thirteen);
    EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 11);
    EXPECT_EQ(summary.find("C12"), std::string::npos);

    EbayCategoryConditionMetadata many = condition("1", "New");
    EbayCategoryConditionDescriptorMetadata descriptor;
    descriptor.descriptorName = "D";
    for (int v = 0; v < 30; ++v) {
        EbayCategoryConditionDescriptorValueMetadata value;
        value.valueName = "v" + std::to_string(v);
        value.valueHelpText = v == 0 ? std::string(130, 'x') : "";
        descriptor.descriptorValues.push_back(value);
    }
    many.conditionDescriptors = std::vector<EbayCategoryConditionDescriptorMetadata>(14, descriptor);
    const std::string lines = M::summarizedConditionGuidelines({many});
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 12);
    EXPECT_NE(lines.find("v0 (" + std::string(120, 'x') + "...); v1; "), std::string::npos);
    EXPECT_NE(lines.find("; v23\n"), std::string::npos);
    EXPECT_EQ(lines.find("v24"), std::string::npos);
}

} // namespace
} // namespace quendral
