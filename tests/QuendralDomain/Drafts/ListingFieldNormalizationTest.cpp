#include "QuendralDomain/Drafts/ListingFieldNormalization.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(ListingFieldNormalizationTest, NormalizedFieldKeys)
{
    struct Case {
        const char* name;
        const char* key;
    };
    for (const auto& c :
         {Case{"Brand", "brand"}, Case{" brand ", "brand"}, Case{"BRAND:", "brand"},
          Case{"Country/Region of Manufacture", "countryregionofmanufacture"}, Case{"Item Length (in)", "itemlengthin"},
          Case{"Size (Men's)", "sizemens"}, Case{"Color 2", "color2"}, Case{"model_year", "modelyear"},
          Case{"Model Year", "modelyear"}, Case{"Größe", "größe"}, Case{"__ebay_marketplace_id", "ebaymarketplaceid"},
          Case{"", ""}, Case{" - ! ", ""}}) {
        EXPECT_EQ(normalizedListingFieldKey(c.name), c.key) << c.name;
        EXPECT_EQ(normalizedListingFieldKey(c.key), c.key);
    }
}

TEST(ListingFieldNormalizationTest, NonLatinLettersAndMarksAreKeptLowerCased)
{
    struct Case {
        std::string name;
        std::string key;
    };
    const std::vector<Case> cases = {
        {"Марка (бренд)", "маркабренд"},            // Cyrillic
        {"ΧΡΏΜΑ ΦΑΚΟΎ", "χρώμαφακού"},              // Greek with tonos
        {"ΟΔΟΣ", "οδος"},                           // final sigma by the default mapping
        {"ブランド・モデル", "ブランドモデル"},     // katakana; the middle dot is punctuation
        {"品牌 名称", "品牌名称"},                  // Han
        {"اللون ٣", "اللون٣"},                      // Arabic letters, Arabic-Indic digit
        {"रंग/आकार", "रंगआकार"},                      // Devanagari vowel signs are marks
        {"E\u0301tat", "e\u0301tat"},               // decomposed: the combining acute stays
        {"\u00C9tat", "\u00E9tat"},                 // precomposed stays precomposed
        {"\u0130stanbul", "i\u0307stanbul"},        // dotted capital I: i and combining dot
        {"Size \u2166 \u00BD", "size\u2176\u00BD"}, // letter numbers have case; fractions are numbers
        {"Brand \U0001F525\u200D\u2122", "brand"},  // emoji, joiner, symbol removed
        {"\u0301", "\u0301"},                       // a lone mark is kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(normalizedListingFieldKey(c.name), c.key) << c.name;
        EXPECT_EQ(normalizedListingFieldKey(c.key), c.key) << "idempotent: " << c.key;
    }
    // Case and punctuation differences vanish outside Latin script too.
    EXPECT_EQ(normalizedListingFieldKey("МАРКА:"), normalizedListingFieldKey(" марка "));
    // Invalid UTF-8 is neither a letter nor a number.
    EXPECT_EQ(normalizedListingFieldKey(std::string("Br\xFF"
                                                    "and")),
              "brand");
}

TEST(ListingFieldNormalizationTest, AsciiNamesNormaliseAsTheUnicodeRuleDoes)
{
    // Every ASCII character, each between letters so that it is kept or dropped visibly.
    for (int c = 0; c < 0x80; ++c) {
        const std::string name = std::string("A") + static_cast<char>(c) + "z";
        const bool kept = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const std::string middle = (c >= 'A' && c <= 'Z') ? std::string(1, static_cast<char>(c + 32))
                                                          : std::string(1, static_cast<char>(c));
        EXPECT_EQ(normalizedListingFieldKey(name), kept ? "a" + middle + "z" : "az") << c;
        // The same name with one non-ASCII letter goes through the Unicode rule.
        EXPECT_EQ(normalizedListingFieldKey(name + "\u00E9"), normalizedListingFieldKey(name) + "\u00E9") << c;
    }
}

ListingEditorSnapshot snapshot()
{
    ListingEditorSnapshot s;
    s.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    s.title = "Brass Lamp";
    s.sku = "L-1";
    s.listPrice = "25.00";
    s.categoryPath = "Home & Garden \\ Lamps";
    s.categoryID = "112581";
    s.condition = "Used";
    s.identifierType = "UPC";
    s.identifierValue = "Does not apply";
    s.description = "A lamp.";
    s.requiredFieldNames = {"Brand"};
    s.fieldValuesByName = {{"Brand", "Acme"}, {"Size (Men's)", "L"}, {"__ebay_marketplace_id", "EBAY_US"}};
    s.lockedFieldKeys = {"brand"};
    return s;
}

TEST(ListingFieldNormalizationTest, SnapshotJsonRoundTripAndDefaults)
{
    const Json json = snapshot();
    EXPECT_EQ(json.get<ListingEditorSnapshot>(), snapshot());

    Json older = json;
    older.erase("publishStructureMode");
    older["conditionDescription"] = nullptr;
    older.erase("ebayMappingReferenceID");
    const auto read = older.get<ListingEditorSnapshot>();
    EXPECT_EQ(read.publishStructureMode, EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_EQ(read.conditionDescription, "");
    EXPECT_EQ(Json(read).at("conditionDescription"), "");

    Json wrongMode = json;
    wrongMode["publishStructureMode"] = "LegacyTrading";
    EXPECT_THROW(wrongMode.get<ListingEditorSnapshot>(), JsonReadError);
    Json noLocked = json;
    noLocked.erase("lockedFieldKeys");
    EXPECT_THROW(noLocked.get<ListingEditorSnapshot>(), JsonReadError);
}

TEST(ListingFieldNormalizationTest, FieldValueIsTheValueUnderTheExactNameAsStored)
{
    ListingEditorSnapshot snapshot;
    snapshot.fieldValuesByName = {{"Item Color", " Teal "}, {"__ebay_sku", ""}};
    EXPECT_EQ(snapshot.fieldValue("Item Color"), " Teal ");
    EXPECT_EQ(snapshot.fieldValue("item color"), "") << "no other spelling of the name";
    EXPECT_EQ(snapshot.fieldValue("__ebay_sku"), "");
    EXPECT_EQ(snapshot.fieldValue("Missing"), "");
}

} // namespace
} // namespace quendral
