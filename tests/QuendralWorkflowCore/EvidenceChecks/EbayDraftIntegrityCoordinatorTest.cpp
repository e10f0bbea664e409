#include "QuendralWorkflowCore/EvidenceChecks/EbayDraftIntegrityCoordinator.h"

#include <gtest/gtest.h>

namespace quendral {
namespace {

namespace Integrity = EbayDraftIntegrityCoordinator;
using Fields = std::map<std::string, std::string>;
using Names = std::vector<std::string>;

constexpr const char* robotEvidence = "acme robot zord arm";

TEST(EbayDraftIntegrityCoordinatorTest, CatalogFieldsAreTrustedOnlyWhenTheirAnchorsMatchTheEvidence)
{
    struct Case {
        const char* label;
        Integrity::CatalogValidationRequest request;
        const char* reason;
    };
    const Case cases[] = {
        {"empty catalog", {.identityEvidence = robotEvidence}, "empty"},
        {"no anchor field", {{{"Color", "Red"}, {"Material", "Plastic"}}, robotEvidence}, "missing_identity_anchor"},
        {"an anchor of generic and short words",
         {{{"Brand", "The LG Deluxe Edition"}}, robotEvidence},
         "missing_identity_anchor"},
        {"Brand Name is no anchor", {{{"Brand Name", "Acme"}}, robotEvidence}, "missing_identity_anchor"},
        {"brand matches", {{{"Brand", "Acme"}}, robotEvidence}, "matched"},
        {"part number spelled three ways",
         {{{"Manufacturer Part Number", "Acme"}, {"manufacturer_part_number", "ACME"}, {"MPN", "acme-arm"}},
          robotEvidence},
         "matched"},
        {"a one-character piece is no token",
         {{{"Brand", "Acme"}, {"Model", "Acme Robot 2"}}, robotEvidence},
         "matched"},
        {"a missing number token",
         {{{"Brand", "Acme"}, {"Model", "Acme Robot 200"}}, robotEvidence},
         "conflicting_anchors:Model"},
        {"unmatched names sorted, as written",
         {{{"Brand", "Zenith"}, {"model", "Titan"}, {"Character", "Zord"}}, robotEvidence},
         "conflicting_anchors:Brand|model"},
        {"two unmatched beside one match",
         {{{"Brand", "Zenith"}, {"Model", "Titan"}, {"Character", "Zord"}}, robotEvidence},
         "conflicting_anchors:Brand|Model"},
        {"nothing matches", {{{"Brand", "Zenith"}, {"Model", "Titan"}}, robotEvidence}, "identity_anchor_mismatch"},
        {"a part with only its maker",
         {{{"Brand", "Acme"}}, robotEvidence, "Parts"},
         "parts_require_specific_identity_anchor"},
        {"a part with only its maker and a valid identifier",
         {{{"Brand", "Acme"}}, robotEvidence, "PARTS", true},
         "matched"},
        {"a part whose model names the piece",
         {{{"Brand", "Acme"}, {"Model", "Robot Arm"}}, robotEvidence, "parts"},
         "matched"},
        {"a part whose model does not name the piece",
         {{{"Brand", "Acme"}, {"Model", "Robot"}}, robotEvidence, "parts"},
         "parts_require_specific_identity_anchor"},
        {"a piece named only by a broad anchor",
         {{{"Brand", "Acme Arm"}, {"Manufacturer", "Robot"}}, robotEvidence, "parts"},
         "parts_require_specific_identity_anchor"},
        {"for parts or not working is no parts variant",
         {{{"Brand", "Acme"}}, robotEvidence, "for parts or not working"},
         "matched"},
    };
    for (const Case& c : cases) {
        const Integrity::CatalogResolution result = Integrity::validatedCatalogFields(c.request);
        EXPECT_EQ(result.reason, c.reason) << c.label;
        EXPECT_EQ(result.trusted, result.reason == "matched") << c.label;
        EXPECT_EQ(result.fieldValuesByName, result.trusted ? c.request.fieldValuesByName : Fields{}) << c.label;
    }
}

TEST(EbayDraftIntegrityCoordinatorTest, TrustedCatalogKeepsItsOtherFields)
{
    const Fields catalog = {{"Brand", "Acme"}, {"Color", "Red"}, {"Scale", "1:18"}};
    EXPECT_EQ(Integrity::validatedCatalogFields({catalog, robotEvidence}),
              (Integrity::CatalogResolution{catalog, true, "matched"}));
}

TEST(EbayDraftIntegrityCoordinatorTest, IdentifierTypesAreReadAsIdentificationAnswersAre)
{
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"UPC", "036000291452", true},    {"UPC", "036000291453", false},     {" upc ", "0 36000 29145 2", true},
        {"ean", "4006381333931", true},   {"Barcode", "4006381333931", true}, {"EAN-13", "4006381333931", false},
        {"GTIN", "012345670", false},     {"ISBN", "080442957X", true},       {"isbn-13", "978-0-306-40615-7", true},
        {"ISBN", "9771234567003", false}, {"MPN", "036000291452", false},     {"", "036000291452", false},
    };
    for (const auto& [type, value, expected] : cases) {
        EXPECT_EQ(Integrity::hasChecksumValidatedIdentifier(type, value), expected) << type << " " << value;
    }
}

EbayCategoryAspectMetadata aspect(const char* name, std::vector<std::string> allowed = {}, bool required = false,
                                  const char* cardinality = "SINGLE")
{
    return {.fieldName = name,
            .aspectRequired = required,
            .aspectMode = allowed.empty() ? "FREE_TEXT" : "SELECTION_ONLY",
            .itemToAspectCardinality = cardinality,
            .allowedValues = std::move(allowed)};
}

TEST(EbayDraftIntegrityCoordinatorTest, FieldValuesAreCleanedRepairedOrRemoved)
{
    struct Case {
        const char* label;
        Integrity::FieldSanitizationRequest request;
        Integrity::FieldResolution expected;
    };
    const std::string longValue(501, 'a');
    const std::string longestValue(500, 'a');
    const Case cases[] = {
        {"protected fields pass trimmed, blank ones go",
         {.fieldValuesByName = {{"Author", " unknown "}, {"Notes", "IMG_1234.JPG"}, {"Brand", "  "}},
          .protectedFieldNames = {"author", "NOTES", "Brand"}},
         {{{"Author", "unknown"}, {"Notes", "IMG_1234.JPG"}}, {"Brand"}, {}}},
        {"negative answers need evidence",
         {.fieldValuesByName = {{"Signed", "No"}, {"Autographed", "not signed"}, {"Inscribed", "Yes"}}},
         {{{"Inscribed", "Yes"}}, {"Autographed", "Signed"}, {}}},
        {"unless the category requires them",
         {.fieldValuesByName = {{"Signed", "No"}, {"Autographed", "not signed"}},
          .fieldMetadata = {aspect("Signed", {}, true), aspect("Autographed", {}, true)}},
         {{{"Signed", "No"}, {"Autographed", "not signed"}}, {}, {}}},
        {"placeholders among credits",
         {.fieldValuesByName = {{"Author", "N/A; Jane Doe; Not Applicable"},
                                {"Writer", "Author"},
                                {"Narrator", "Narrator"},
                                {"Director", "Unknown Person"},
                                {"Performer", "Person"},
                                {"MPN", "Does Not Apply"},
                                {"Part Number", "Person"}}},
         {{{"Author", "Jane Doe"}, {"Part Number", "Person"}},
          {"Director", "MPN", "Narrator", "Performer", "Writer"},
          {"Author"}}},
        {"a required credit keeps its placeholder",
         {.fieldValuesByName = {{"Author", "N/A"}}, .fieldMetadata = {aspect("Author", {}, true)}},
         {{{"Author", "N/A"}}, {}, {}}},
        {"leaks and noise",
         {.fieldValuesByName = {{"A", "---"},
                                {"B", "IMG_1234.JPG"},
                                {"C", "see /Users/sam/Desktop/notes"},
                                {"D", "C:\\Users\\sam\\notes"},
                                {"E", "file://photo"},
                                {"F", "Return valid JSON only"},
                                {"G", "{\"identifier_type\": \"upc\"}"},
                                {"H", longValue},
                                {"I", longestValue},
                                {"J", "Photo of the box.jpeg, front"},
                                {"K", "jpeg"}}},
         {{{"I", longestValue}, {"K", "jpeg"}}, {"A", "B", "C", "D", "E", "F", "G", "H", "J"}, {}}},
        {"only the confirmed EPID, once, in its own spelling",
         {.fieldValuesByName = {{"EPID", "999"}, {"ePID", "abc123"}, {"epid", "ABC123"}}, .trustedEPID = " ABC123 "},
         {{{"ePID", "ABC123"}}, {"EPID", "epid"}, {}}},
        {"no confirmed EPID", {.fieldValuesByName = {{"EPID", "ABC123"}}}, {{}, {"EPID"}, {}}},
        {"identifiers",
         {.fieldValuesByName = {{"UPC", "0 36000 29145 2"},
                                {"EAN", "4006381333932"},
                                {"GTIN-13", "4006381333931"},
                                {"ISBN-13", "978-0-306-40615-7"},
                                {"ISBN", "not visible"}}},
         {{{"GTIN-13", "4006381333931"}, {"ISBN-13", "9780306406157"}, {"UPC", "036000291452"}},
          {"EAN", "ISBN"},
          {"ISBN-13", "UPC"}}},
        {"numbers and sizes",
         {.fieldValuesByName = {{"Unit Quantity", "1.5"},
                                {"Unit Count", "two"},
                                {"unit_quantity", "two"},
                                {"Item Height", "10 in"},
                                {"Height", "N/A"},
                                {"Width", "tall"},
                                {"Packaging", "Weight"},
                                {"Gender", std::string(41, 'x')},
                                {"Gender Hint", "Men"}}},
         {{{"Gender Hint", "Men"}, {"Item Height", "10 in"}, {"Unit Count", "two"}, {"Unit Quantity", "1.5"}},
          {"Gender", "Height", "Packaging", "unit_quantity", "Width"},
          {}}},
        {"closed lists",
         {.fieldValuesByName = {{"Color", "red"},
                                {"Accent", "red; light-blue"},
                                {"Trim", "red; teal"},
                                {"Year", "circa 1999"},
                                {"Insole", "1.0"},
                                {"Lens", "+1.50"}},
          .fieldMetadata = {aspect("Insole", {"10", "10.5"}), aspect("Lens", {"+1.50", "1.50"}),
                            aspect("Color", {"Red", "Light Blue"}),
                            aspect("Accent", {"Red", "Light Blue"}, false, "MULTI"),
                            aspect("Trim", {"Red", "Light Blue"}, false, "MULTI"),
                            aspect("Year", {"circa 1999", "2000"})}},
         // A piece the list does not hold keeps the value as written, for
         // readiness to name; a number is never read by its digits alone.
         // Before, "1.0" became 10, "+1.50" became 1.50 and "red; teal" was dropped.
         {{{"Accent", "Red; Light Blue"},
           {"Color", "Red"},
           {"Insole", "1.0"},
           {"Lens", "+1.50"},
           {"Trim", "red; teal"},
           {"Year", "circa 1999"}},
          {},
          {"Accent", "Color"}}},
        {"closed lists of numbers: a number by its value, never by its digits",
         {.fieldValuesByName = {{"US Shoe Size", "95"},
                                {"Width", "10.50"},
                                {"Lens Power", "1.50"},
                                {"Cylinder", "+1.50"},
                                {"Depth", "1.0"}},
          .fieldMetadata = {aspect("US Shoe Size", {"9.5", "10", "10.5"}), aspect("Width", {"9.5", "10", "10.5"}),
                            aspect("Lens Power", {"+1.00", "+1.50"}), aspect("Cylinder", {"+1.00", "+1.50"}),
                            aspect("Depth", {"10", "10.5"})}},
         {{{"Cylinder", "+1.50"}, {"Depth", "1.0"}, {"Lens Power", "1.50"}, {"US Shoe Size", "95"}, {"Width", "10.5"}},
          {},
          {"Width"}}},
        {"well-formed years, run times and ages",
         {.fieldValuesByName = {{"Year", "1999"},
                                {"Release Year", "1999-2004"},
                                {"Year Manufactured", "1999 – 2004"},
                                {"Publication Year", "1980s"},
                                {"Run Time", "90 minutes"},
                                {"Age Range", "Teen"},
                                {"Recommended Age Range", "8+"}}},
         {{{"Age Range", "Teen"},
           {"Publication Year", "1980s"},
           {"Recommended Age Range", "8+"},
           {"Release Year", "1999-2004"},
           {"Run Time", "90 minutes"},
           {"Year", "1999"},
           {"Year Manufactured", "1999 – 2004"}},
          {},
          {}}},
        {"malformed years, run times and ages",
         {.fieldValuesByName = {{"Year", "99"},
                                {"Release Year", "1499"},
                                {"Publication Year", "2100"},
                                {"Year Manufactured", "circa 1999"},
                                {"Duration", "feature length"},
                                {"Age Range", "none"}}},
         {{}, {"Age Range", "Duration", "Publication Year", "Release Year", "Year", "Year Manufactured"}, {}}},
        {"a part keeps only evidenced teams and scales",
         {.fieldValuesByName = {{"Team", "Acme"}, {"Sport", "Zenith"}, {"Scale", "1:18"}},
          .identityEvidence = robotEvidence,
          .productVariant = "Parts"},
         {{{"Team", "Acme"}}, {"Scale", "Sport"}, {}}},
        {"an item that is no part keeps them",
         {.fieldValuesByName = {{"Team", "Acme"}, {"Sport", "Zenith"}}, .identityEvidence = robotEvidence},
         {{{"Team", "Acme"}, {"Sport", "Zenith"}}, {}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Integrity::sanitizedFields(c.request), c.expected) << c.label;
}

TEST(EbayDraftIntegrityCoordinatorTest, LocalPathsOfThisPlatformAreLeaks)
{
    struct Case {
        const char* value;
        bool removed;
    };
    const Case cases[] = {
        {"/home/sam/Documents/listing notes", true},
        {"copied from /HOME/sam/lot 12", true},
        {"/root/exports/batch", true},
        {"file:///tmp/x", true},
        {"Home/Garden", false},
        {"Indoor/Home/Office/", false},
        {"Tree root/branch", false},
        {"/home", false},
    };
    for (const Case& c : cases) {
        const Integrity::FieldResolution result = Integrity::sanitizedFields(
            {.fieldValuesByName = {{"Style", c.value}}});
        EXPECT_EQ(result.removedFieldNames, c.removed ? Names{"Style"} : Names{}) << c.value;
    }
}

TEST(EbayDraftIntegrityCoordinatorTest, ApparelSizesAndSizeTypes)
{
    const auto size = aspect("Size", {"S", "M", "L", "XL", "2XLT"});
    const auto sizeType = aspect("Size Type", {"Regular", "Big & Tall"}, true);
    const auto petiteSizeType = aspect("Size Type", {"Regular", "Petite"});
    struct Case {
        const char* label;
        Integrity::FieldSanitizationRequest request;
        Integrity::FieldResolution expected;
    };
    const Case cases[] = {
        {"a bilingual size",
         {.fieldValuesByName = {{"Size", "XL / TG"}}, .fieldMetadata = {size}},
         {{{"Size", "XL"}}, {}, {"Size"}}},
        {"a size in another case",
         {.fieldValuesByName = {{"Size", "xl"}}, .fieldMetadata = {size}},
         {{{"Size", "XL"}}, {}, {"Size"}}},
        {"petite ranges keep their labels",
         {.fieldValuesByName = {{"Size", "XL/TG"}},
          .fieldMetadata = {aspect("Size", {"S", "M", "XL"}, false, ""), petiteSizeType}},
         // Off the list, it is kept as written for readiness to name.
         {{{"Size", "XL/TG"}}, {}, {}}},
        {"a free-text size is left alone with a petite type",
         {.fieldValuesByName = {{"Size", "XL/TG"}}, .fieldMetadata = {aspect("Size"), petiteSizeType}},
         {{{"Size", "XL/TG"}}, {}, {}}},
        {"a tall size infers Big & Tall",
         {.fieldValuesByName = {{"Size", "2XLT"}}, .fieldMetadata = {size, sizeType}},
         {{{"Size", "2XLT"}, {"Size Type", "Big & Tall"}}, {}, {"Size Type"}}},
        {"a regular size infers Regular",
         {.fieldValuesByName = {{"Size", "M"}, {"Color", "Blue"}}, .fieldMetadata = {size, sizeType}},
         {{{"Color", "Blue"}, {"Size", "M"}, {"Size Type", "Regular"}}, {}, {"Size Type"}}},
        {"the row already has a size type",
         {.fieldValuesByName = {{"Size", "M"}, {"size_type", "Regular"}}, .fieldMetadata = {size, sizeType}},
         {{{"Size", "M"}, {"size_type", "Regular"}}, {}, {}}},
        {"the size type is the seller's",
         {.fieldValuesByName = {{"Size", "M"}},
          .protectedFieldNames = {"Size Type"},
          .fieldMetadata = {size, sizeType}},
         {{{"Size", "M"}}, {}, {}}},
        {"an optional size type is not inferred",
         {.fieldValuesByName = {{"Size", "M"}}, .fieldMetadata = {size, aspect("Size Type", {"Regular"})}},
         {{{"Size", "M"}}, {}, {}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Integrity::sanitizedFields(c.request), c.expected) << c.label;
}

} // namespace
} // namespace quendral
