#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"

namespace quendral {
namespace {

namespace Rules = DraftCategoryFieldValueRules;

TEST(DraftCatalogValueMappingRulesTest, AliasKeysStartWithTheFieldsOwnKeyThenTheTablesInOrder)
{
    struct Case {
        std::string fieldName;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"Manufacturer Part Number", {"manufacturerpartnumber", "mpn", "partnumber"}},
        {"Colour", {"colour", "color"}},
        {"Shoe Size", {"shoesize", "size"}},
        {"Part Number Type", {"partnumbertype", "mpn", "manufacturerpartnumber", "partnumber"}},
        {"UPC", {"upc", "gtin", "ean", "barcode"}},
        {"ISBN-13", {"isbn13", "isbn", "isbn10", "gtin"}},
        {"Product Title", {"producttitle", "title", "productname"}},
        {"Frame Color Material", {"framecolormaterial", "color", "colour", "material"}},
        {"Theme", {"theme"}},
        {" - / ", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Rules::catalogAliasKeys(c.fieldName), c.keys) << c.fieldName;
}

TEST(DraftCatalogValueMappingRulesTest, CatalogValuesFillTheCategoryFieldsThroughTheirAliases)
{
    const Rules::FieldValues catalog = {{"MPN", " 4471-B "},      {"GTIN", "0012345678905"}, {"EAN", "4006381333931"},
                                        {"Manufacturer", "Acme"}, {"Pieces", "484"},         {"Colour", "   "},
                                        {"color", "Brass"}};
    const Rules::FieldValues mapped = Rules::mappedEbayCatalogValues(
        catalog, {"Manufacturer Part Number", "Part Number Type", "UPC", "Brand", "Colour", "!!", "Style"});
    EXPECT_EQ(mapped, (Rules::FieldValues{{"Brand", "Acme"},
                                          {"Colour", "Brass"}, // the blank "Colour" aspect never counts
                                          {"Manufacturer Part Number", "4471-B"},
                                          {"Part Number Type", "4471-B"},
                                          {"UPC", "0012345678905"}})); // gtin comes before ean
    // Aspects the category does not ask for ("Pieces") are left out.
    EXPECT_FALSE(mapped.contains("Pieces"));
}

TEST(DraftCatalogValueMappingRulesTest, AFieldsOwnAspectBeatsItsAliasesAndSpellingsShareOneKey)
{
    EXPECT_EQ(Rules::mappedEbayCatalogValues({{"Brand", "LEGO"}, {"Manufacturer", "The LEGO Group"}},
                                             {"Brand", "brand", "Manufacturer"}),
              (Rules::FieldValues{{"Brand", "LEGO"}, {"Manufacturer", "The LEGO Group"}, {"brand", "LEGO"}}));
    EXPECT_TRUE(Rules::mappedEbayCatalogValues({}, {"Brand"}).empty());
    EXPECT_TRUE(Rules::mappedEbayCatalogValues({{"Brand", "LEGO"}}, {}).empty());
}

TEST(DraftCatalogValueMappingRulesTest, FieldValuesTextIsSortedCompactJSONWithoutBlankPairs)
{
    EXPECT_EQ(Rules::ebayFieldValuesJSONString({{"Model", "X-1"}, {" Brand ", " Acme "}, {"Note", "say \"hi\""}},
                                               {"Model", "Brand"}),
              R"({"Brand":"Acme","Model":"X-1","Note":"say \"hi\""})");
    EXPECT_EQ(Rules::ebayFieldValuesJSONString({{"Brand", " "}, {" ", "Acme"}}, {"Brand"}), "");
    EXPECT_EQ(Rules::ebayFieldValuesJSONString({}, {"Brand"}), "");
}

TEST(DraftCatalogValueMappingRulesTest, TextTheJSONWriterRefusesFallsBackToThePreferredOrder)
{
    EXPECT_EQ(Rules::ebayFieldValuesJSONString({{"Brand", "Ac\xFFme"}, {"Color", "Red"}, {"alpha", "1"}, {"Zed", "2"}},
                                               {"Color", "Missing"}),
              "{Color: Red, alpha: 1, Brand: Ac\xFFme, Zed: 2}");
}

} // namespace
} // namespace quendral
