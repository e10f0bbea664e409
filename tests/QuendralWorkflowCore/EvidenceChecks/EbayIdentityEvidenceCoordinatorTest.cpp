#include "QuendralWorkflowCore/EvidenceChecks/EbayIdentityEvidenceCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Identity = EbayIdentityEvidenceCoordinator;
using Fields = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

const Fields partFields = {{"Brand", "Acme"},
                           {"Model", "Titan"},
                           {"Character", "Zord"},
                           {"Compatible Model", "Titan X"},
                           {"Compatible Brand", "acme "},
                           {"Color", "Red"}};

TEST(EbayIdentityEvidenceCoordinatorTest, IdentitySpecificsNeedSupport)
{
    struct Case {
        const char* label;
        Identity::FieldValuesRequest request;
        Identity::Result expected;
    };
    const Fields itemFields = {{"Brand", "Acme"},      {"Model", "Titan"},      {"MPN", "AC-1"},
                               {"Franchise", "Zords"}, {"Title", "Titan Zord"}, {"Year Manufactured", "1999"},
                               {"Color", "Red"}};
    const Case cases[] = {
        {"a part at medium confidence keeps its identity, not its compatibility",
         {partFields, "Medium", "", "", "parts"},
         {{{"Brand", "Acme"}, {"Character", "Zord"}, {"Color", "Red"}, {"Model", "Titan"}},
          {"Compatible Brand", "Compatible Model"},
          {"acme", "Titan X"},
          false,
          true,
          true}},
        {"a part at high confidence still loses compatibility",
         {partFields, "high", "", "", "Parts Only"},
         {{{"Brand", "Acme"}, {"Character", "Zord"}, {"Color", "Red"}, {"Model", "Titan"}},
          {"Compatible Brand", "Compatible Model"},
          {"acme", "Titan X"},
          false,
          false,
          true}},
        {"a valid identifier does not vouch for a part",
         {partFields, "low", "UPC", "036000291452", "parts"},
         {{{"Color", "Red"}},
          {"Brand", "Character", "Compatible Brand", "Compatible Model", "Model"},
          {"Acme", "Zord", "Titan X", "Titan"},
          true,
          false,
          true}},
        {"medium does not vouch for a whole item",
         {itemFields, "medium", "", ""},
         {{{"Color", "Red"}},
          {"Brand", "Franchise", "Model", "MPN", "Title", "Year Manufactured"},
          {"Acme", "Zords", "Titan", "AC-1", "Titan Zord", "1999"},
          true,
          false,
          false}},
        {"a valid identifier does",
         {itemFields, "medium", "upc ", "036000291452"},
         {itemFields, {}, {}, false, false, false}},
        {"EAN is no validated type",
         {itemFields, "low", "EAN", "4006381333931"},
         {{{"Color", "Red"}},
          {"Brand", "Franchise", "Model", "MPN", "Title", "Year Manufactured"},
          {"Acme", "Zords", "Titan", "AC-1", "Titan Zord", "1999"},
          true,
          false,
          false}},
        {"a whole item's compatibility goes as identity",
         {{{"Compatible Model", "Titan"}, {"Color", "Red"}}, "low"},
         {{{"Color", "Red"}}, {"Compatible Model"}, {"Titan"}, true, false, false}},
        {"high confidence in capitals", {itemFields, " HIGH\n"}, {itemFields, {}, {}, false, false, false}},
        {"protected names, by key",
         {{{"model_number", "T-1"}, {"Model #", "T-1"}, {"Brand", "Acme"}},
          "low",
          "",
          "",
          "standard",
          {"Model Number", "Model"}},
         {{{"Model #", "T-1"}, {"model_number", "T-1"}}, {"Brand"}, {"Acme"}, true, false, false}},
        {"a protected compatibility field of a part stays",
         {{{"Compatible Model", "Titan X"}}, "medium", "", "", "parts", {"Compatible Model"}},
         {{{"Compatible Model", "Titan X"}}, {}, {}, false, true, false}},
        {"nothing to remove still asks for review",
         {{{"Color", "Red"}}, "low"},
         {{{"Color", "Red"}}, {}, {}, true, false, false}},
        {"removed values once each, three characters or more",
         {{{"Brand", "Acme"}, {"Manufacturer", "acme "}, {"Model", "G1"}}, "low"},
         {{}, {"Brand", "Manufacturer", "Model"}, {"Acme"}, true, false, false}},
        {"removed names sorted ignoring case",
         {{{"model", "Titan"}, {"Brand", "Acme"}, {"Character", "Zord"}}, ""},
         {{}, {"Brand", "Character", "model"}, {"Acme", "Zord", "Titan"}, true, false, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(Identity::sanitizedFieldValues(c.request), c.expected) << c.label;
}

TEST(EbayIdentityEvidenceCoordinatorTest, PartConfidenceIsCalibratedByCorroboration)
{
    struct Case {
        const char* label;
        const char* confidence;
        Identity::PartIdentityEvidence evidence;
        bool uncorroborated;
        const char* calibrated;
    };
    const Case cases[] = {
        {"a whole item", " high ", {.productVariant = "standard"}, false, "high"},
        {"an uncorroborated part", "High", {.productVariant = "parts"}, true, "Medium"},
        {"low stays low", " low", {.productVariant = "parts"}, true, "low"},
        {"a valid UPC", "high", {"parts", "UPC", "036000291452"}, false, "high"},
        {"an EAN is not read", "high", {"parts", "EAN", "4006381333931"}, true, "Medium"},
        {"a valid ISBN", "HIGH", {"For parts", " isbn ", "080442957X"}, false, "HIGH"},
        {"outside corroboration", "high", {"parts", "", "", true}, false, "high"},
        {"the seller named the model", "high", {"parts", "", "", false, {{"Model Number", " T-1 "}}}, false, "high"},
        {"the seller named only the maker",
         "high",
         {"parts", "", "", false, {{"Brand", "Acme"}, {"Manufacturer", "Acme"}, {"Compatible Brand", "Acme"}}},
         true,
         "Medium"},
        {"a blank seller model", "high", {"parts", "", "", false, {{"Model", "  "}}}, true, "Medium"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Identity::isUncorroboratedPartIdentity(c.evidence), c.uncorroborated) << c.label;
        EXPECT_EQ(Identity::calibratedPartIdentityConfidence(c.confidence, c.evidence), c.calibrated) << c.label;
    }
}

TEST(EbayIdentityEvidenceCoordinatorTest, CompatibilityClaimsAreCut)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Robot head, fits all deluxe figures. Good condition.", "Robot head. Good condition."},
        {"Arm piece and works with Titan models! Red.", "Arm piece! Red."},
        {"Compatible with Titan", ""},
        {"Blade designed for use with the X1 mower", "Blade"},
        {"  Plain   text ,  nothing to cut  ", "Plain text, nothing to cut"},
        {"Outfits for dolls.", "Outfits for dolls."},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(Identity::removingUnsupportedCompatibilityClaims(input), expected) << input;
    }
}

TEST(EbayIdentityEvidenceCoordinatorTest, UnverifiedValuesAreRedacted)
{
    struct Case {
        const char* input;
        std::vector<std::string> values;
        const char* expected;
    };
    const Case cases[] = {
        {"Acme Titan robot head compatible with Titan.", {"Acme", "Titan"}, "robot head"},
        {"Titanium arm by Titan", {"Titan"}, "Titanium arm"},
        {"Red LG arm", {"LG", "  "}, "Red LG arm"},
        {"Titan X head for the Titan X", {"Titan", "Titan X"}, "head"},
        {"Head from the ACME line", {"acme"}, "Head from the line"},
        {"Head made for Acme.", {"Acme"}, "Head made"},
        {"Head sold by", {}, "Head sold"},
        {"(Acme) spare wing!", {"Acme"}, "spare wing"},
        {"Robot head for the from the Titan set", {}, "Robot head from the Titan set"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Identity::redactingUnverifiedValues(c.input, c.values), c.expected) << c.input;
}

TEST(EbayIdentityEvidenceCoordinatorTest, PartTitlesBecomeGeneric)
{
    struct Case {
        const char* title;
        std::vector<std::string> values;
        const char* expected;
    };
    const Case cases[] = {
        {"Acme Titan Robot Jet Head Red Blue Silver",
         {"Acme", "Titan"},
         "Loose Robot Head/Jet Replacement Part Silver Red"},
        {"Titan Sword and Accessory Pack", {"Titan"}, "Loose Toy Weapon Replacement Part"},
        {"Acme Titan", {"Acme", "Titan"}, "Loose Toy Replacement Part"},
        {"", {}, "Loose Toy Replacement Part"},
        {"Transforming Robot Accessory", {}, "Loose Transforming Robot Accessory"},
        {"Grey and gray wing component, black", {}, "Loose Toy Wing Replacement Part Black Gray"},
        {"Jet head part", {}, "Loose Toy Head/Jet Replacement Part"},
        {"Robot jetpack with tire", {}, "Loose Robot Wheel Replacement Part"},
        {"Red Titan arm", {"Red"}, "Loose Toy Arm Replacement Part"},
    };
    for (const Case& c : cases) EXPECT_EQ(Identity::genericizedPartIdentity(c.title, c.values), c.expected) << c.title;
}

TEST(EbayIdentityEvidenceCoordinatorTest, PartDescriptionsKeepOnlyUnnamedFacts)
{
    struct Case {
        const char* description;
        std::vector<std::string> values;
        const char* expected;
    };
    const Case cases[] = {
        {"Acme Titan robot head in red. Shows light wear. Country of origin stamp on back.",
         {"Acme", "Titan"},
         "Loose replacement part. Shows light wear"},
        {"Loose replacement part for a robot. Light wear.", {}, "Loose replacement part for a robot Light wear"},
        {"", {}, "Loose replacement part."},
        {"Hundreds of tiny scuffs.\nPaint is bright!", {"Red"}, "Loose replacement part. Paint is bright"},
        {"Replacement head part, red. Part of the original vintage toy line.", {}, "Replacement head part, red"},
        {"Fits the Titan. Compatible with Acme bases.", {"Titan"}, "Loose replacement part."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Identity::genericizedPartDescription(c.description, c.values), c.expected) << c.description;
    }
}

} // namespace
} // namespace quendral
