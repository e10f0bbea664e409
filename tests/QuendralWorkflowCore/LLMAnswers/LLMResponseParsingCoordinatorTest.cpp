#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

namespace P = LLMResponseParsingCoordinator;
namespace D = LLMResponseParsingCoordinator::detail;

// ---------------------------------------------------------------------------
// JSON extraction

TEST(LLMResponseParsingCoordinatorTest, FindsTheObjectInHostileAnswers)
{
    const struct {
        std::string answer;
        std::optional<std::string> itemName; ///< none: no object
    } cases[] = {
        {R"({"item_name":"Lamp"})", "Lamp"},
        {"  \n{\"item_name\":\"Lamp\"}\n  ", "Lamp"},
        {"```json\n{\"item_name\":\"Lamp\"}\n```", "Lamp"},
        {"Here is the result: {\"item_name\":\"Lamp\"} Hope that helps!", "Lamp"},
        {R"([{"item_name":"Lamp"}])", "Lamp"},
        {R"({"a":{"item_name":"nested"},"item_name":"Lamp"})", "Lamp"},
        {R"([{"item_name":"A"},{"item_name":"B"}])", std::nullopt},
        {R"([])", std::nullopt},
        {R"([{"item_name":"A"}, 3])", "A"}, // not a one-object array, but one object from brace to brace
        {R"(First {"item_name":"A"} then {"item_name":"B"})", std::nullopt},
        {"} before {", std::nullopt},
        {R"({"item_name":"Lamp",})", std::nullopt},
        {R"({"item_name":"Lamp")", std::nullopt},
        {R"({"item_name": "Lamp", // comment
})",
         std::nullopt},
        {"", std::nullopt},
        {"I could not identify the item.", std::nullopt},
        {"\"just a string\"", std::nullopt},
        {"42", std::nullopt},
        {"{\"item_name\":\"\xff\xfe\"}", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto object = P::parseJSONObject(c.answer);
        if (!c.itemName) {
            EXPECT_FALSE(object) << c.answer;
            continue;
        }
        ASSERT_TRUE(object) << c.answer;
        EXPECT_EQ(object->at("item_name"), *c.itemName) << c.answer;
    }
}

TEST(LLMResponseParsingCoordinatorTest, FirstNonEmptyValueTakesAliasesInOrder)
{
    const std::vector<std::string_view> keys = {"item_name", "itemName", "name"};
    const auto first = [&](const char* json) {
        const Json object = Json::parse(json);
        return P::firstNonEmptyValue(&object, keys);
    };
    EXPECT_EQ(first(R"({"item_name":"  ","itemName":" Lamp ","name":"Other"})"), "Lamp");
    EXPECT_EQ(first(R"({"item_name":42,"name":"Lamp"})"), "42");
    EXPECT_EQ(first(R"({"item_name":42.5})"), "42.5");
    EXPECT_EQ(first(R"({"item_name":42.0})"), "42");
    EXPECT_EQ(first(R"({"item_name":true})"), "1");
    EXPECT_EQ(first(R"({"item_name":false})"), "0");
    EXPECT_EQ(first(R"({"item_name":["Lamp"],"name":"Other"})"), "Other");
    EXPECT_EQ(first(R"({"item_name":null,"itemName":{"v":1}})"), std::nullopt);
    EXPECT_EQ(first(R"({})"), std::nullopt);
    EXPECT_EQ(P::firstNonEmptyValue(nullptr, keys), std::nullopt);
    const Json object = Json::parse(R"({"item_name":"Lamp"})");
    EXPECT_EQ(P::firstNonEmptyValue(&object, {}), std::nullopt);
}

TEST(LLMResponseParsingCoordinatorTest, StringValueFromAnyFlattensListsAndObjects)
{
    EXPECT_EQ(D::stringValueFromAny(Json::parse(R"([" Red ","","Blue"])")), "Red, Blue");
    EXPECT_EQ(D::stringValueFromAny(Json::parse(R"(["Red",2,true])")), "Red, 2, 1");
    EXPECT_EQ(D::stringValueFromAny(Json::parse(R"({"name":"N","value":"V"})")), "V");
    EXPECT_EQ(D::stringValueFromAny(Json::parse(R"({"name":"N"})")), "N");
    EXPECT_EQ(D::stringValueFromAny(Json::parse(R"({"a":"x","b":"","c":["y"]})")), "x, y");
    EXPECT_EQ(D::stringValueFromAny(Json::parse(R"({})")), "");
    EXPECT_EQ(D::stringValueFromAny(Json::parse("null")), "");
    EXPECT_EQ(D::stringValueFromAny(Json::parse(R"(" kept ")")), " kept ");
}

TEST(LLMResponseParsingCoordinatorTest, CleanedSuggestionAndAbsenceMarkers)
{
    EXPECT_EQ(P::cleanedSuggestion("Blue\nLamp", "x"), "Blue Lamp");
    EXPECT_EQ(P::cleanedSuggestion("A\r\nB", "x"), "A  B");
    EXPECT_EQ(P::cleanedSuggestion(" \n\t ", "fallback"), "fallback");
    EXPECT_EQ(P::cleanedSuggestion(std::nullopt, ""), "");

    EXPECT_TRUE(P::isUPCAbsenceMarker("  n/a "));
    EXPECT_TRUE(P::isUPCAbsenceMarker("Not Visible"));
    EXPECT_TRUE(P::isUPCAbsenceMarker("NULL"));
    EXPECT_FALSE(P::isUPCAbsenceMarker("012345678905"));
    EXPECT_FALSE(P::isUPCAbsenceMarker("none visible"));
}

TEST(LLMResponseParsingCoordinatorTest, IdentificationObjectIsTheFirstNestedObject)
{
    const Json preset = Json::parse(R"({"identification":"text","suggestions":{"item_name":"Lamp"}})");
    const Json* nested = P::resolvedIdentificationObject(&preset);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->at("item_name"), "Lamp");
    const Json flat = Json::parse(R"({"item_name":"Lamp","notes":"n"})");
    EXPECT_EQ(P::resolvedIdentificationObject(&flat), nullptr);
    const Json empty = Json::object();
    EXPECT_EQ(P::resolvedIdentificationObject(&empty), nullptr);
    EXPECT_EQ(P::resolvedIdentificationObject(nullptr), nullptr);
}

TEST(LLMResponseParsingCoordinatorTest, DeeplyNestedValuesReadAsEmpty)
{
    // A hostile answer nested far deeper than any real one must not exhaust the stack.
    const int depth = 100000;
    std::string nested;
    for (int i = 0; i < depth; ++i) nested += "{\"Brand\":[";
    nested += "\"Acme\"";
    for (int i = 0; i < depth; ++i) nested += "]}";
    const auto values = P::extractedFieldValues(std::string_view(nested), {"Brand"});
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(D::stringValueFromAny(Json::parse(R"([[[[["Acme"]]]]])")), "Acme");

    const ItemRunSuggestions suggestions = P::extractSuggestions(nested);
    EXPECT_EQ(suggestions.itemName.substr(0, 11), "{\"Brand\":[{");
}

// ---------------------------------------------------------------------------
// Identifiers

TEST(LLMResponseParsingCoordinatorTest, IdentifierTypes)
{
    const std::pair<const char*, const char*> cases[] = {
        {"ISBN-13", "ISBN"},
        {" UPC ", "UPC"},
        {"UPC-A", "Unknown"},
        {"EAN-13", "Unknown"},
        {"BarCode", "GTIN"},
        {"gtin-14", "GTIN"},
        {"ean", "GTIN"},
        {"N/A", ""},
        {"none", ""},
        {"", ""},
        {"serial", "Unknown"},
        // A family counts only as a word of the type that nothing before it
        // denies: before, "non-ISBN" was read as ISBN and "not a GTIN" as GTIN.
        {"non-ISBN", "Unknown"},
        {"Not an ISBN", "Unknown"},
        {"no GTIN", "Unknown"},
        {"isn't gtin", "Unknown"},
        {"isbn13", "ISBN"},
        {"ISBN 10", "ISBN"},
        {"GTIN14", "GTIN"},
        {"misbn", "Unknown"},
        {"Book ISBN", "ISBN"},
        {"gtins", "Unknown"},
    };
    for (const auto& [type, expected] : cases) EXPECT_EQ(P::normalizedIdentifierType(type), expected) << type;
}

TEST(LLMResponseParsingCoordinatorTest, IdentifierNumbersNeedAValidCheckDigit)
{
    EXPECT_EQ(P::normalizedUPC("UPC: 0 36000 29145 2"), "036000291452");
    EXPECT_EQ(P::normalizedUPC("UPC: 0 36000 29145 3"), "");
    EXPECT_EQ(P::normalizedUPC("03600029145"), "");
    EXPECT_EQ(P::normalizedUPC("EAN-8 9638-5074"), "96385074");
    EXPECT_EQ(P::normalizedUPC("\u0660\u0663\u0666\u0660\u0660\u0660\u0662\u0669\u0661\u0664\u0665\u0662"),
              "\u0660\u0663\u0666\u0660\u0660\u0660\u0662\u0669\u0661\u0664\u0665\u0662");

    EXPECT_EQ(P::normalizedISBN("isbn-10: 0-8044-2957-x"), "080442957X");
    EXPECT_EQ(P::normalizedISBN("0-8044-2957-X box set"), "");
    EXPECT_EQ(P::normalizedISBN("0-8044-2957-5"), "");
    EXPECT_EQ(P::normalizedISBN("ISBN 978-0-306-40615-7"), "9780306406157");
    EXPECT_EQ(P::normalizedUPC("ISBN 978-0-306-40615-7"), "9780306406157");
    EXPECT_EQ(P::normalizedISBN("9770306406158"), "");
    EXPECT_EQ(P::normalizedUPC("9770306406158"), "9770306406158");
    EXPECT_EQ(P::normalizedISBN(""), "");
}

TEST(LLMResponseParsingCoordinatorTest, ResolveIdentifierPrefersEvidenceOverTheStatedType)
{
    using R = D::ResolvedIdentifier;
    EXPECT_EQ(D::resolveIdentifier("isbn", "9780306406157", "", "", "Lamp", "lamp", "Lamp"),
              (R{"GTIN", "9780306406157"}));
    EXPECT_EQ(D::resolveIdentifier("isbn", "9780306406157", "", "", "Old paperback", "", ""),
              (R{"ISBN", "9780306406157"}));
    EXPECT_EQ(D::resolveIdentifier("upc", "036000291452", "036000291453", "", "Lamp", "", ""),
              (R{"UPC", "036000291452"}));
    EXPECT_EQ(D::resolveIdentifier("isbn", "080442957X", "", "", "Lamp", "", ""), (R{"ISBN", "080442957X"}));
    EXPECT_EQ(D::resolveIdentifier("", "ISBN 9780306406157", "", "", "Lamp", "", ""), (R{"GTIN", "9780306406157"}));
    EXPECT_EQ(D::resolveIdentifier("upc", "12345", "67890", "111", "Notebook", "", ""), (R{"", ""}));
    EXPECT_TRUE(D::hasBookishIdentifierContext("Spiral notebook", "", ""));
    EXPECT_FALSE(D::hasBookishIdentifierContext("Lamp", "desk lamp", "Desk Lamp"));
}

TEST(LLMResponseParsingCoordinatorTest, IdentifierForLookupFallsBackToTheTrimmedInput)
{
    EXPECT_EQ(P::normalizedIdentifierForLookup("  ", "upc"), "");
    EXPECT_EQ(P::normalizedIdentifierForLookup(" 036000291453 ", "upc"), "036000291453");
    EXPECT_EQ(P::normalizedIdentifierForLookup("036000291452", "ean"), "036000291452");
    EXPECT_EQ(P::normalizedIdentifierForLookup("0-8044-2957-X", "isbn"), "080442957X");
    EXPECT_EQ(P::normalizedIdentifierForLookup("0-8044-2957-X", ""), "080442957X");
    EXPECT_EQ(P::normalizedIdentifierForLookup("978-0-306-40615-7", "other"), "9780306406157");
}

// ---------------------------------------------------------------------------
// Prices, variants, conditions and confidences

TEST(LLMResponseParsingCoordinatorTest, ShippingIncludedPrice)
{
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"$1,234.5", "1234.50"},
        {"45 USD", "45.00"},
        {"40-60", "40.00"},
        {"0", ""},
        {"-12", ""},
        {"about", ""},
        {"n/a", ""},
        {"1e3", "1000.00"},
        {" 19.999 ", "20.00"},
        {"+7", "7.00"},
        {std::nullopt, ""},
        {"  ", ""},
        {"0.004", "0.00"},
        {"inf", ""},
        {"1e999", "1.00"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(D::normalizedShippingIncludedPriceEstimate(text), expected) << text.value_or("(none)");
    }
}

TEST(LLMResponseParsingCoordinatorTest, PriceRanges)
{
    using R = D::PriceRange;
    const std::pair<std::optional<std::string>, R> cases[] = {
        {"40 to 60", {"40.00", "60.00"}},   {"40 - 60", {"40.00", "60.00"}}, {"$40-$60", {"40.00", "60.00"}},
        {"60 to 40", {"40.00", "60.00"}},   {"40-60", {"40.00", "40.00"}},   {"25", {"25.00", "25.00"}},
        {"10, 20, 30", {"10.00", "20.00"}}, {"$1,200", {"1.00", "200.00"}},  {"none", {"", ""}},
        {std::nullopt, {"", ""}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(D::normalizedOptionalPriceRangeEstimate(text), expected) << text.value_or("(none)");
    }
}

TEST(LLMResponseParsingCoordinatorTest, VariantAndConditionVocabularies)
{
    EXPECT_EQ(D::normalizedFastIDProductVariant("Factory-Sealed"), "sealed");
    EXPECT_EQ(D::normalizedFastIDProductVariant(" Replacement Part "), "parts");
    EXPECT_EQ(D::normalizedFastIDProductVariant("complete in box"), "unknown");
    EXPECT_EQ(D::normalizedFastIDProductVariant(std::nullopt), "unknown");
    EXPECT_EQ(D::inferredFastIDProductVariant({"Game", "complete in box"}), "complete");
    EXPECT_EQ(D::inferredFastIDProductVariant({"Incomplete set, not complete with box"}), "incomplete");
    EXPECT_EQ(D::inferredFastIDProductVariant({"Factory sealed complete set"}), "sealed");
    EXPECT_EQ(D::inferredFastIDProductVariant({"Radio for repair"}), "parts");
    EXPECT_EQ(D::inferredFastIDProductVariant({"Cibola map"}), "standard");

    EXPECT_EQ(D::normalizedFastIDPricingCondition("PRE-OWNED"), "used");
    EXPECT_EQ(D::normalizedFastIDPricingCondition("RAW"), "ungraded");
    EXPECT_EQ(D::normalizedFastIDPricingCondition("mint"), "unknown");
    EXPECT_EQ(D::inferredFastIDPricingCondition({"Charizard trading card", "PSA 9"}, "standard"), "graded");
    EXPECT_EQ(D::inferredFastIDPricingCondition({"Charizard trading card"}, "standard"), "ungraded");
    EXPECT_EQ(D::inferredFastIDPricingCondition({"Uno card game", "opened box"}, "standard"), "used");
    EXPECT_EQ(D::inferredFastIDPricingCondition({"Lego set", "opened"}, "sealed"), "new");
    EXPECT_EQ(D::inferredFastIDPricingCondition({"Baseball cards lot"}, "standard"), "unknown");
    EXPECT_EQ(D::inferredFastIDPricingCondition({"Lamp", "brand new"}, "standard"), "new");

    EXPECT_EQ(D::normalizedFastIDPricingEvidence({"Factory-Sealed, NIB!"}), "factory sealed nib");
    EXPECT_TRUE(D::containsFastIDPricingPhrase("factory sealed nib", {"factory-sealed"}));
    EXPECT_FALSE(D::containsFastIDPricingPhrase("baseball cards", {"card"}));
    EXPECT_FALSE(D::containsFastIDPricingPhrase("anything", {"--"}));
}

TEST(LLMResponseParsingCoordinatorTest, Confidences)
{
    EXPECT_EQ(D::normalizedMeasurementConfidence("medium "), "medium");
    EXPECT_EQ(D::normalizedMeasurementConfidence("certain"), "low");
    EXPECT_EQ(D::normalizedMeasurementConfidence(std::nullopt), "low");
    EXPECT_EQ(D::normalizedSuggestionConfidence(" HIGH"), "high");
    EXPECT_EQ(D::normalizedSuggestionConfidence("85%"), "85%");
    EXPECT_EQ(D::normalizedSuggestionConfidence("Fairly\nsure"), "Fairly sure");
    EXPECT_EQ(D::normalizedSuggestionConfidence("   "), "");
}

// ---------------------------------------------------------------------------
// Identification answers

TEST(LLMResponseParsingCoordinatorTest, UnreadableAnswersGiveTheDefaultRecord)
{
    for (const char* answer : {"", "   \n ", "I am not sure what this is.", "{\"item_name\": \"Lamp\"", "[1,2]"}) {
        const ItemRunSuggestions s = P::extractSuggestions(answer);
        EXPECT_EQ(s.itemName, "Unknown item") << answer;
        EXPECT_EQ(s.ebaySearchTerm, "Unknown item");
        EXPECT_EQ(s.ebayCatalogSearchTerm, "Unknown item");
        EXPECT_EQ(s.ebayTitleSuggestion, "Unknown item");
        EXPECT_EQ(s.measurementConfidence, "low");
        EXPECT_EQ(s.pricingCondition, "unknown");
        EXPECT_EQ(s.productVariant, "unknown");
        EXPECT_EQ(s.upc, "");
        const FastItemIdentificationSuggestions f = P::extractFastItemIdentificationSuggestions(answer);
        EXPECT_EQ(f.itemName, "Unknown item");
        EXPECT_EQ(f.estimatedPriceLow, "");
        EXPECT_EQ(f.confidence, "");
    }
}

TEST(LLMResponseParsingCoordinatorTest, NamelessObjectTakesTheFirstLineUnlessItIsJsonPunctuation)
{
    EXPECT_EQ(P::extractSuggestions("Vintage brass desk lamp\n{\"notes\":\"n\"}").itemName, "Vintage brass desk lamp");
    // A first line that only opens the JSON is not a name.
    EXPECT_EQ(P::extractSuggestions("{\n\"notes\": \"no name given\"\n}").itemName, "Unknown item");
    EXPECT_EQ(P::extractSuggestions("[{\n\"notes\": \"n\"}]").itemName, "Unknown item");
    EXPECT_EQ(P::extractFastItemIdentificationSuggestions("{\n\"notes\": \"n\"\n}").itemName, "Unknown item");
    // A one-line object is read as usual.
    EXPECT_EQ(P::extractSuggestions(R"({"notes":"n"})").itemName, R"({"notes":"n"})");
}

TEST(LLMResponseParsingCoordinatorTest, ReadsTheIdentificationAnswer)
{
    const ItemRunSuggestions s = P::extractSuggestions(R"(```json
{"itemName":"Brass Lamp","item_name":"  ","ebay_search_term":" ","fallback_shipping_included_price":"$1,049.5",
 "identifier_type":"upc","upc":"036000291452","confidence":"High","notes":"Line one\nline two",
 "product_variant":"whatever","ebay_title_suggestion":"Brass Lamp complete in box",
 "visible_measurement":"12 in tall","measurement_confidence":"MEDIUM"}
```)");
    EXPECT_EQ(s.itemName, "Brass Lamp");
    EXPECT_EQ(s.ebaySearchTerm, "Brass Lamp");
    EXPECT_EQ(s.ebayTitleSuggestion, "Brass Lamp complete in box");
    EXPECT_EQ(s.fallbackShippingIncludedPrice, "1049.50");
    EXPECT_EQ(s.identifierType, "UPC");
    EXPECT_EQ(s.identifierValue, "036000291452");
    EXPECT_EQ(s.upc, "036000291452");
    EXPECT_EQ(s.ebayCatalogSearchTerm, "036000291452");
    EXPECT_EQ(s.confidence, "High");
    EXPECT_EQ(s.notes, "Line one line two");
    EXPECT_EQ(s.productVariant, "complete");
    EXPECT_EQ(s.pricingCondition, "unknown");
    EXPECT_EQ(s.visibleMeasurement, "12 in tall");
    EXPECT_EQ(s.measurementConfidence, "medium");
}

TEST(LLMResponseParsingCoordinatorTest, UpcFieldSaysWhatHappenedToTheModelsNumber)
{
    EXPECT_EQ(P::extractSuggestions(R"({"item_name":"Lamp","upc":"none"})").upc, "");
    const ItemRunSuggestions invalid = P::extractSuggestions(R"({"item_name":"Lamp","upc":"036000291453"})");
    EXPECT_EQ(invalid.upc, "Invalid");
    EXPECT_EQ(invalid.identifierType, "");
    EXPECT_EQ(invalid.ebayCatalogSearchTerm, "Lamp");

    const ItemRunSuggestions book = P::extractSuggestions(
        R"({"item_name":"Novel","ebay_title_suggestion":"Old paperback","identifier_type":"isbn",
            "isbn":"9780306406157","upc":"9780306406157"})");
    EXPECT_EQ(book.identifierType, "ISBN");
    EXPECT_EQ(book.upc, "Invalid");
    const ItemRunSuggestions noType = P::extractSuggestions(R"({"item_name":"Lamp","isbn":"9780306406157"})");
    EXPECT_EQ(noType.identifierType, "GTIN");
    EXPECT_EQ(noType.upc, "9780306406157");
}

TEST(LLMResponseParsingCoordinatorTest, NestedIdentificationAndWrongTypes)
{
    const ItemRunSuggestions nested = P::extractSuggestions(
        R"({"identification":{"item_name":"Charizard trading card","notes":"PSA 10 slab"},"field_values":{}})");
    EXPECT_EQ(nested.itemName, "Charizard trading card");
    EXPECT_EQ(nested.pricingCondition, "graded");
    EXPECT_EQ(nested.productVariant, "standard");

    const ItemRunSuggestions odd = P::extractSuggestions(
        R"({"item_name":1234,"ebay_search_term":["a"],"confidence":{"x":1},"upc":12,"notes":null,
            "pricing_condition":"Pre-Owned","measurement_confidence":7})");
    EXPECT_EQ(odd.itemName, "1234");
    EXPECT_EQ(odd.ebaySearchTerm, "1234");
    EXPECT_EQ(odd.ebayTitleSuggestion, "1234");
    EXPECT_EQ(odd.confidence, "");
    EXPECT_EQ(odd.upc, "Invalid");
    EXPECT_EQ(odd.notes, "");
    EXPECT_EQ(odd.pricingCondition, "used");
    EXPECT_EQ(odd.measurementConfidence, "low");
}

TEST(LLMResponseParsingCoordinatorTest, FastIdentificationPriceRanges)
{
    const auto read = [](const char* json) { return P::extractFastItemIdentificationSuggestions(json); };
    const auto lowOnly = read(R"({"item_name":"Lamp","estimated_price_low":20})");
    EXPECT_EQ(lowOnly.estimatedPriceLow, "20.00");
    EXPECT_EQ(lowOnly.estimatedPriceHigh, "20.00");
    const auto swapped = read(R"({"item_name":"Lamp","estimated_price_low":"80","estimated_price_high":"$50"})");
    EXPECT_EQ(swapped.estimatedPriceLow, "50.00");
    EXPECT_EQ(swapped.estimatedPriceHigh, "80.00");
    const auto range = read(R"({"item_name":"Lamp","price_range":"30 to 45","confidence":"HIGH","reason":"worn"})");
    EXPECT_EQ(range.estimatedPriceLow, "30.00");
    EXPECT_EQ(range.estimatedPriceHigh, "45.00");
    EXPECT_EQ(range.confidence, "high");
    EXPECT_EQ(range.notes, "worn");
    const auto highAndRange = read(R"({"estimated_price_high":"100","price_range":"30-45"})");
    EXPECT_EQ(highAndRange.itemName, R"({"estimated_price_high":"100","price_range":"30-45"})");
    EXPECT_EQ(highAndRange.estimatedPriceLow, "30.00");
    EXPECT_EQ(highAndRange.estimatedPriceHigh, "100.00");
    const auto none = read(R"({"item_name":"Lamp","estimated_price_low":"n/a","confidence":"70%"})");
    EXPECT_EQ(none.estimatedPriceLow, "");
    EXPECT_EQ(none.estimatedPriceHigh, "");
    EXPECT_EQ(none.confidence, "70%");
}

// ---------------------------------------------------------------------------
// Field values, preset-category and listing text answers

TEST(LLMResponseParsingCoordinatorTest, FieldValuesLandOnTheRequestedNames)
{
    const std::vector<std::string> allowed = {"Brand", "Product Type", "Size/Type", "Color"};
    const auto values = P::extractedFieldValues(
        std::string_view(R"({"field_values":{"brand_name":"Acme","size_type":" Large\nTall ","color":"n/a",
            "type":["Lamp"," Desk "],"Invented Field":"x","Material":"Brass"}})"),
        allowed);
    EXPECT_EQ(values, (std::map<std::string, std::string>{
                          {"Brand", "Acme"}, {"Size/Type", "Large Tall"}, {"Product Type", "Lamp, Desk"}}));

    EXPECT_EQ(P::extractedFieldValues(std::string_view(R"({"fields":{"BRAND":{"value":"Acme"},"Color":12}})"), allowed),
              (std::map<std::string, std::string>{{"Brand", "Acme"}, {"Color", "12"}}));
    EXPECT_EQ(P::extractedFieldValues(std::string_view(R"({"Brand":"Acme","Color":"  ","Size/Type":"NOT VISIBLE"})"),
                                      allowed),
              (std::map<std::string, std::string>{{"Brand", "Acme"}}));
    EXPECT_TRUE(P::extractedFieldValues(std::string_view(R"({"field_values":{"Brand":"Acme"}})"), {}).empty());
    // A field's own name wins over a key that only holds it, and the
    // answer's internal keys name no field: the condition's evidence sentence
    // was stored as the condition.
    EXPECT_EQ(P::extractedFieldValues(std::string_view(R"({"field_values":{"Condition":"used","Brand":"LEGO",
                      "__Quendral Condition Evidence":"Bricks show light play wear.",
                      "__Quendral Condition Confidence":"High"}})"),
                                      {"Brand", "Condition"}),
              (std::map<std::string, std::string>{{"Brand", "LEGO"}, {"Condition", "used"}}));
    EXPECT_EQ(
        P::extractedFieldValues(std::string_view(R"({"field_values":{"__Quendral Condition Evidence":"Light wear."}})"),
                                {"Condition"}),
        (std::map<std::string, std::string>{}));
    EXPECT_EQ(P::extractedFieldValues(
                  std::string_view(R"({"field_values":{"item_condition":"used","Condition":"new"}})"), {"Condition"}),
              (std::map<std::string, std::string>{{"Condition", "new"}}));
    EXPECT_TRUE(P::extractedFieldValues(std::string_view("no json"), allowed).empty());
    EXPECT_TRUE(P::extractedFieldValues(static_cast<const Json*>(nullptr), allowed).empty());
    EXPECT_EQ(D::matchedAllowedFieldName("type", allowed), "Product Type");
    EXPECT_EQ(D::matchedAllowedFieldName("!!", allowed), std::nullopt);
    EXPECT_EQ(D::matchedAllowedFieldName("size/type (us)", {"Size Type US"}), "Size Type US");
}

TEST(LLMResponseParsingCoordinatorTest, PresetCategoryAnswer)
{
    const std::vector<std::string> allowed = {"Brand", "Color"};
    const std::string raw = "  no object here ";
    const PresetCategoryVisionAnalysis unreadable = P::extractPresetCategoryVisionAnalysis(raw, allowed);
    EXPECT_EQ(unreadable.rawResponseText, raw);
    EXPECT_EQ(unreadable.suggestions.itemName, "Unknown item");
    EXPECT_TRUE(unreadable.fieldValuesByFieldName.empty());

    const std::string answer = R"({"identification":{"item_name":"Lamp"},"field_values":{"brand":"Acme","Style":"x"}})";
    const PresetCategoryVisionAnalysis nested = P::extractPresetCategoryVisionAnalysis(answer, allowed);
    EXPECT_EQ(nested.suggestions.itemName, "Lamp");
    EXPECT_EQ(nested.fieldValuesByFieldName, (std::map<std::string, std::string>{{"Brand", "Acme"}}));
    EXPECT_EQ(nested.rawResponseText, answer);

    const PresetCategoryVisionAnalysis flat = P::extractPresetCategoryVisionAnalysis(
        R"({"item_name":"Lamp","upc":"036000291452","field_values":{"Color":"Red"}})", allowed);
    EXPECT_EQ(flat.suggestions.itemName, "Lamp");
    EXPECT_EQ(flat.suggestions.identifierType, "UPC");
    EXPECT_EQ(flat.fieldValuesByFieldName, (std::map<std::string, std::string>{{"Color", "Red"}}));
}

TEST(LLMResponseParsingCoordinatorTest, ListingTextAnswer)
{
    const EbayListingTextRefinement refinement = P::extractListingTextRefinement(
        R"(Sure: {"ebay_title_suggestion":" Brass Lamp ","searchTerm":"brass lamp","catalogSearchTerm":"Acme 12",
           "ebay_listing_description":"Brass desk lamp.\n\nLight wear.\r\nSee pictures for exact condition."})");
    EXPECT_EQ(refinement.title, "Brass Lamp");
    EXPECT_EQ(refinement.searchTerm, "brass lamp");
    EXPECT_EQ(refinement.catalogSearchTerm, "Acme 12");
    EXPECT_EQ(refinement.description, "Brass desk lamp.  Light wear.  See pictures for exact condition.");
    EXPECT_EQ(P::extractListingTextRefinement("no"), EbayListingTextRefinement{});
    EXPECT_EQ(P::extractListingTextRefinement(R"({"ebay_title":"x","title_suggestion":"y"})").title, "");
}

} // namespace
} // namespace quendral
