#include "QuendralDomain/ListingFieldNormalization.h"

#include <gtest/gtest.h>

#include "QuendralFoundation/Json.h"

namespace quendral {
namespace {

TEST(ListingFieldNormalizationTest, NormalizedFieldKeys)
{
    struct Case {
        const char* name;
        const char* key;
    };
    for (const auto& c : {Case{"Brand", "brand"}, Case{" brand ", "brand"}, Case{"BRAND:", "brand"},
                          Case{"Country/Region of Manufacture", "countryregionofmanufacture"},
                          Case{"Item Length (in)", "itemlengthin"}, Case{"Size (Men's)", "sizemens"},
                          Case{"Color 2", "color2"}, Case{"model_year", "modelyear"}, Case{"Model Year", "modelyear"},
                          Case{"Größe", "größe"}, Case{"__ebay_marketplace_id", "ebaymarketplaceid"},
                          Case{"", ""}, Case{" - ! ", ""}}) {
        EXPECT_EQ(normalizedListingFieldKey(c.name), c.key) << c.name;
        EXPECT_EQ(normalizedListingFieldKey(c.key), c.key);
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

} // namespace
} // namespace quendral
