#include "QuendralDomain/RunSessions/RunResultDomain.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "QuendralFoundation/Json.h"
#include "support/RequiredKeys.h"

namespace quendral {
namespace {

const Uuid rowID = *Uuid::parse("6F1C2E64-4E7B-4C5C-9C3E-2B8E0C1A7D10");
const Date runAt = *date::parseIso8601("2026-03-14T15:09:26Z");

/// The eight keys a result cannot do without.
Json minimalJson()
{
    return Json{
        {"rowID", rowID.uuidString()},
        {"runTypeID", "general-item-identification"},
        {"runTypeName", "General Item Identification"},
        {"status", "success"},
        {"identifiedItem", "Vintage Pyrex Mixing Bowl"},
        {"rawResponse", "{\"item_name\":\"Vintage Pyrex Mixing Bowl\"}"},
        {"runAt", "2026-03-14T15:09:26Z"},
        {"imageCount", 3},
    };
}

RowRunResult readResult(const Json& json) { return json.get<RowRunResult>(); }

/// A fully populated result, as a Draft Builder row would make it.
RowRunResult fullResult()
{
    return RowRunResult::make(
        {
            .rowID = rowID,
            .runTypeID = "pokemon-cards",
            .runTypeName = "Pokemon Cards",
            .status = RowRunStatus::success,
            .identifiedItem = "Charizard Holo 4/102 Base Set",
            .estimatedPriceLow = "120",
            .estimatedPriceHigh = "$180.5",
            .modelConfidence = "high",
            .identificationNotes = "Set symbol absent, so Base Set unlimited.",
            .extractedUPC = "",
            .extractedIdentifierType = "ISBN",
            .extractedIdentifierValue = "9780306406157",
            .ebaySearchTermSuggestion = "charizard 4/102 base set holo",
            .ebayCatalogSearchSuggestion = "charizard base set",
            .ebayTitleSuggestion = "Pokemon Charizard 4/102 Base Set Holo Rare",
            .ebayListingDescription = "Charizard holo from Base Set.",
            .ebayCategoryPath = "Toys & Hobbies \\ Collectible Card Games \\ CCG Individual Cards",
            .ebayCategoryID = "183454",
            .ebayCategoryConfidence = "High",
            .ebayCategorySelectionNote = "Matched by comparables.",
            .ebayCategorySelectionError = "",
            .ebayMappingReferenceID = "ref-77",
            .ebayCategoryRequiredFields = "Game",
            .ebayCategoryRecommendedFields = "Card Name, Set, Card Number",
            .ebayCategoryOptionalFields = "(none)",
            .ebayCatalogLockedFields = "Unavailable",
            .ebayCatalogFieldValuesJSON = "{\"Game\": \"Pokémon TCG\"}",
            .ebayCategoryFieldValuesJSON = "{\"Card Name\": \"Charizard\", \"Set\": \"Base Set\"}",
            .ebayConditionGuess = "Ungraded",
            .ebayConditionLeftForSeller = true,
            .conditionConfidence = "medium",
            .conditionEvidence = "Light edge wear visible on the back.",
            .ebayBrowseQuery = "charizard 4/102",
            .ebayDecisionTrace = "identity_review=recommended,category=comps",
            .rawResponse = "{\"item_name\":\"Charizard\"}",
            .runAt = runAt,
            .imageCount = 4,
        },
        {
            .ebayListingCount = 42,
            .ebayAnalyzedListingCount = 17,
            .ebaySuggestedPriceLow = "140",
            .ebaySuggestedPriceHigh = "210.999",
            .ebayMedianPrice = "$165",
            .ebaySuggestedListPrice = "172.4",
            .ebayQuickSalePrice = "150",
            .ebayPremiumPrice = "205",
            .ebayFreeShippingRate = "40%",
            .ebayDominantCondition = "Ungraded",
            .ebayMatchedItemID = "v1|1234|0",
            .ebayItemIDMatchConfidence = "Medium",
            .ebayItemIDMatchNote = "Title and number agree.",
            .ebayMarketLookupError = "",
            .ebayResolvedEPID = "2305471",
            .ebayEPIDLookupSource = "catalog_search_term",
            .ebayEPIDSearchExecuted = true,
            .ebayKeywordSearchExecuted = false,
            .ebayEPIDReturnedListingCount = 12,
            .ebayKeywordReturnedListingCount = 0,
            .ebayEPIDListingCount = 10,
            .ebayKeywordListingCount = 0,
            .ebayMergedUniqueListingCount = 10,
            .ebayPricingRangeLow = "99.99",
            .ebayPricingRangeHigh = "240.00",
            .ebayPricingCompListings = {{"v1|1|0", "Charizard 4/102", "150.00", "epid", "known_total"},
                                        {"v1|2|0", "(Untitled listing)", "180.00", "keyword", "calculated_shipping"}},
            .ebayMarketLastCheckedAt = *date::parseIso8601("2026-03-14T15:10:00Z"),
            .ebayCategoryEvidenceSummary = "183454: 9 of 10",
        });
}

// ---------------------------------------------------------------------------
// Price normalisation (observed where the record applies it)

TEST(RowRunResultPrices, AmountsTakeOneCanonicalForm)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", "0.00"},
        {"   ", "0.00"},
        {"12", "12.00"},
        {"12.5", "12.50"},
        {"$1,299.99", "1299.99"},
        {"USD 45", "45.00"},
        {"12.5 USD", "12.50"},
        {"about 30-40", "30.00"},
        {"-5", "-5.00"},
        {"$-3", "-3.00"},
        {"12,50", "1250.00"},
        {"1e3", "1000.00"},
        {"1.2.3", "1.20"},
        {"2.675", "2.67"},
        {"No Priced Comps", "0.00"},
        {"  no priced comps \n", "0.00"},
        {"N/A", "0.00"},
        {"+7.25", "7.25"},
        {"0x1A", "26.00"},
        {"\t19.999\n", "20.00"},
    };
    for (const auto& [input, expected] : cases) {
        const auto result = RowRunResult::make({}, {.ebayMedianPrice = input});
        EXPECT_EQ(result.ebayMedianPrice, expected) << "input \"" << input << "\"";
        // Normalising a normalised amount changes nothing.
        EXPECT_EQ(RowRunResult::make({}, {.ebayMedianPrice = expected}).ebayMedianPrice, expected);
    }
}

TEST(RowRunResultPrices, InfinityAndNotANumberAreNoPrice)
{
    const std::vector<std::string> inputs{"inf",   "INF",    "-infinity",          "nan", "NaN", "nan(0x1)",
                                          "1e999", "-1e400", std::string(400, '9')};
    for (const auto& input : inputs) {
        const auto result = RowRunResult::make({.estimatedPriceLow = input}, {.ebayMedianPrice = input});
        EXPECT_EQ(result.ebayMedianPrice, "0.00") << input;
        EXPECT_EQ(result.estimatedPriceLow, "0.00") << input;
    }
}

TEST(RowRunResultPrices, EstimatesKeepBlankAsBlank)
{
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""}, {"  ", ""}, {" 12.5 ", "12.50"}, {"N/A", "0.00"}, {"$40 - $60", "40.00"}};
    for (const auto& [input, expected] : cases) {
        const auto made = RowRunResult::make({.estimatedPriceLow = input, .estimatedPriceHigh = input});
        EXPECT_EQ(made.estimatedPriceLow, expected) << input;
        EXPECT_EQ(made.estimatedPriceHigh, expected) << input;

        Json json = minimalJson();
        json["estimatedPriceLow"] = input;
        EXPECT_EQ(readResult(json).estimatedPriceLow, expected) << input;
    }
}

TEST(RowRunResultPrices, OlderRangeTextSplitsIntoBounds)
{
    const std::vector<std::tuple<std::string, std::string, std::string>> cases{
        {"$12.00 - $18.50", "12.00", "18.50"},
        {"$15", "15.00", "15.00"},
        {"1,000-2,000", "1000.00", "2000.00"},
        {"from 5 to 9 or 12", "5.00", "9.00"},
        {"-5 to 10", "5.00", "10.00"},
        {"$20 - $10", "20.00", "10.00"},
        {"", "0.00", "0.00"},
        {"n/a", "0.00", "0.00"},
        {"no priced comps", "0.00", "0.00"},
        {"No Priced Comps", "0.00", "0.00"},
    };
    for (const auto& [range, low, high] : cases) {
        Json json = minimalJson();
        json["ebaySuggestedPriceRange"] = range;
        const auto result = readResult(json);
        EXPECT_EQ(result.ebaySuggestedPriceLow, low) << range;
        EXPECT_EQ(result.ebaySuggestedPriceHigh, high) << range;
    }
}

TEST(RowRunResultPrices, ConstructionNormalisesOnlyThePriceFields)
{
    const auto result = RowRunResult::make({.estimatedPriceLow = ""}, {
                                                                          .ebaySuggestedPriceLow = "",
                                                                          .ebaySuggestedListPrice = "",
                                                                          .ebayQuickSalePrice = "$9",
                                                                          .ebayFreeShippingRate = " 40% ",
                                                                          .ebayPricingRangeLow = "$1,000",
                                                                          .ebayPricingRangeHigh = "",
                                                                      });
    EXPECT_EQ(result.estimatedPriceLow, "");
    EXPECT_EQ(result.ebaySuggestedPriceLow, "0.00");
    EXPECT_EQ(result.ebaySuggestedListPrice, "0.00");
    EXPECT_EQ(result.ebayQuickSalePrice, "9.00");
    EXPECT_EQ(result.ebayFreeShippingRate, " 40% ");
    EXPECT_EQ(result.ebayPricingRangeLow, "$1,000");
    EXPECT_EQ(result.ebayPricingRangeHigh, "");

    // The identifier back-fill belongs to reading, not to construction.
    const auto identified = RowRunResult::make({.extractedUPC = "012345678905"});
    EXPECT_EQ(identified.extractedIdentifierValue, "");
    EXPECT_EQ(identified.extractedIdentifierType, "");
}

// ---------------------------------------------------------------------------
// Reading

TEST(RowRunResultJson, MinimalObjectReadsWithDefaults)
{
    const auto result = readResult(minimalJson());
    EXPECT_EQ(result.rowID, rowID);
    EXPECT_EQ(result.status, RowRunStatus::success);
    EXPECT_EQ(result.identifiedItem, "Vintage Pyrex Mixing Bowl");
    EXPECT_EQ(result.runAt, runAt);
    EXPECT_EQ(result.imageCount, 3);
    for (const auto* price : {&result.ebaySuggestedPriceLow, &result.ebaySuggestedPriceHigh, &result.ebayMedianPrice,
                              &result.ebaySuggestedListPrice, &result.ebayQuickSalePrice, &result.ebayPremiumPrice}) {
        EXPECT_EQ(*price, "0.00");
    }
    EXPECT_EQ(result.estimatedPriceLow, "");
    EXPECT_EQ(result.estimatedPriceHigh, "");
    EXPECT_EQ(result.extractedIdentifierType, "");
    EXPECT_EQ(result.extractedIdentifierValue, "");
    EXPECT_EQ(result.ebayDecisionTrace, "");
    EXPECT_EQ(result.ebayPricingRangeLow, "");
    EXPECT_FALSE(result.ebayListingCount);
    EXPECT_FALSE(result.ebayEPIDSearchExecuted);
    EXPECT_FALSE(result.ebayMergedUniqueListingCount);
    EXPECT_FALSE(result.ebayMarketLastCheckedAt);
    EXPECT_TRUE(result.ebayPricingCompListings.empty());

    // A default-made record is the same as the minimal one apart from the required fields.
    RowRunResult expected;
    expected.rowID = rowID;
    expected.runTypeID = "general-item-identification";
    expected.runTypeName = "General Item Identification";
    expected.identifiedItem = "Vintage Pyrex Mixing Bowl";
    expected.rawResponse = "{\"item_name\":\"Vintage Pyrex Mixing Bowl\"}";
    expected.runAt = runAt;
    expected.imageCount = 3;
    EXPECT_EQ(result, expected);
}

TEST(RowRunResultJson, NullOptionalKeysTakeTheirDefaults)
{
    Json json = minimalJson();
    for (const char* key : {"modelConfidence", "ebayListingCount", "ebayEPIDSearchExecuted", "ebayMedianPrice",
                            "ebayMarketLastCheckedAt", "ebayPricingCompListings", "ebaySuggestedPriceRange"}) {
        json[key] = nullptr;
    }
    const auto result = readResult(json);
    EXPECT_EQ(result.modelConfidence, "");
    EXPECT_FALSE(result.ebayListingCount);
    EXPECT_FALSE(result.ebayEPIDSearchExecuted);
    EXPECT_EQ(result.ebayMedianPrice, "0.00");
    EXPECT_FALSE(result.ebayMarketLastCheckedAt);
    EXPECT_TRUE(result.ebayPricingCompListings.empty());
}

TEST(RowRunResultJson, RejectsMissingRequiredKeysWrongTypesAndUnknownStatus)
{
    EXPECT_TRUE((test::failsWithoutOrWithNullEachKey<RowRunResult, std::exception>(
        minimalJson(),
        {"rowID", "runTypeID", "runTypeName", "status", "identifiedItem", "rawResponse", "runAt", "imageCount"})));

    const std::vector<std::pair<std::string, Json>> wrong{
        {"status", "succeeded"},
        {"status", "Success"},
        {"rowID", "not-a-uuid"},
        {"runAt", "yesterday"},
        {"imageCount", "3"},
        {"imageCount", 2.5},
        {"modelConfidence", 5},
        {"ebayMedianPrice", 12.5},
        {"ebaySuggestedPriceRange", 15},
        {"ebayListingCount", "12"},
        // Counts too large for the record are refused, never wrapped into another number.
        {"ebayListingCount", 4294967296LL},
        {"imageCount", 2147483648LL},
        {"ebayMergedUniqueListingCount", -4294967295LL},
        {"ebayEPIDSearchExecuted", 1},
        {"ebayPricingCompListings", Json::array({Json{{"itemID", "v1|1|0"}}})},
    };
    for (const auto& [key, value] : wrong) {
        Json json = minimalJson();
        json[key] = value;
        EXPECT_THROW(readResult(json), std::exception) << key << " = " << value.dump();
    }

    EXPECT_THROW(readResult(Json::array()), std::exception);

    // A whole number written as a float is still a count.
    Json whole = minimalJson();
    whole["imageCount"] = 3.0;
    whole["ebayListingCount"] = 42.0;
    EXPECT_EQ(readResult(whole).imageCount, 3);
    EXPECT_EQ(readResult(whole).ebayListingCount, 42);
}

TEST(RowRunResultJson, FailedStatusReads)
{
    Json json = minimalJson();
    json["status"] = "failed";
    json["identifiedItem"] = "Failed";
    json["ebayDecisionTrace"] = "run_failed:The request timed out.";
    const auto result = readResult(json);
    EXPECT_EQ(result.status, RowRunStatus::failed);
    EXPECT_EQ(result.ebayDecisionTrace, "run_failed:The request timed out.");
}

TEST(RowRunResultJson, IdentifierFallsBackToTheOlderUPC)
{
    struct Case {
        Json extra;
        std::string type;
        std::string value;
    };
    const std::vector<Case> cases{
        // Only the older UPC key.
        {{{"extractedUPC", "012345678905"}}, "UPC", "012345678905"},
        // A type without a value: the UPC fills the value, the type stays.
        {{{"extractedUPC", "012345678905"}, {"extractedIdentifierType", "GTIN"}}, "GTIN", "012345678905"},
        // A value of its own is kept.
        {{{"extractedUPC", "012345678905"}, {"extractedIdentifierValue", "9780306406157"}}, "UPC", "9780306406157"},
        {{{"extractedIdentifierType", "ISBN"}, {"extractedIdentifierValue", "9780306406157"}}, "ISBN", "9780306406157"},
        // Nothing is trimmed: a blank UPC is still a value.
        {{{"extractedUPC", " "}}, "UPC", " "},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        Json json = minimalJson();
        if (c.extra.is_object()) json.update(c.extra);
        const auto result = readResult(json);
        EXPECT_EQ(result.extractedIdentifierType, c.type) << c.extra.dump();
        EXPECT_EQ(result.extractedIdentifierValue, c.value) << c.extra.dump();
    }
}

TEST(RowRunResultJson, SuggestedBoundsPreferTheirOwnKeysOverTheOlderRange)
{
    Json json = minimalJson();
    json["ebaySuggestedPriceLow"] = "10";
    json["ebaySuggestedPriceRange"] = "$5 - $20";
    auto result = readResult(json);
    EXPECT_EQ(result.ebaySuggestedPriceLow, "10.00");
    EXPECT_EQ(result.ebaySuggestedPriceHigh, "20.00");

    // A non-empty text is used even when it holds no number.
    json["ebaySuggestedPriceLow"] = "N/A";
    result = readResult(json);
    EXPECT_EQ(result.ebaySuggestedPriceLow, "0.00");
    EXPECT_EQ(result.ebaySuggestedPriceHigh, "20.00");

    // An empty text gives way to the range.
    json["ebaySuggestedPriceLow"] = "";
    json["ebaySuggestedPriceHigh"] = "";
    result = readResult(json);
    EXPECT_EQ(result.ebaySuggestedPriceLow, "5.00");
    EXPECT_EQ(result.ebaySuggestedPriceHigh, "20.00");
}

TEST(RowRunResultJson, StoredPricesAreNormalisedWhenRead)
{
    Json json = minimalJson();
    json["ebayMedianPrice"] = "$1,299";
    json["ebayPremiumPrice"] = "inf";
    json["estimatedPriceHigh"] = "   ";
    json["ebayPricingRangeLow"] = "$1,000";
    const auto result = readResult(json);
    EXPECT_EQ(result.ebayMedianPrice, "1299.00");
    EXPECT_EQ(result.ebayPremiumPrice, "0.00");
    EXPECT_EQ(result.estimatedPriceHigh, "");
    EXPECT_EQ(result.ebayPricingRangeLow, "$1,000");
}

// ---------------------------------------------------------------------------
// Writing and round trips

TEST(RowRunResultJson, WritingLeavesOutAbsentValuesAndTheOlderRange)
{
    const Json json = RowRunResult::make({.rowID = rowID, .runAt = runAt});
    for (const char* key :
         {"ebayListingCount", "ebayAnalyzedListingCount", "ebayEPIDSearchExecuted", "ebayKeywordSearchExecuted",
          "ebayEPIDReturnedListingCount", "ebayKeywordReturnedListingCount", "ebayEPIDListingCount",
          "ebayKeywordListingCount", "ebayMergedUniqueListingCount", "ebayMarketLastCheckedAt",
          "ebaySuggestedPriceRange", "ebayConditionLeftForSeller"}) {
        EXPECT_FALSE(json.contains(key)) << key;
    }
    EXPECT_EQ(json.size(), 65u - 11u);
    EXPECT_EQ(json.at("modelConfidence"), "");
    EXPECT_EQ(json.at("estimatedPriceLow"), "");
    EXPECT_EQ(json.at("ebayMedianPrice"), "0.00");
    EXPECT_EQ(json.at("ebayPricingCompListings"), Json::array());
    EXPECT_EQ(json.at("status"), "success");
    EXPECT_EQ(json.at("rowID"), rowID.uuidString());
    EXPECT_EQ(json.at("runAt"), "2026-03-14T15:09:26Z");

    const Json full = fullResult();
    EXPECT_EQ(full.size(), 65u);
    EXPECT_FALSE(full.contains("ebaySuggestedPriceRange"));
    EXPECT_EQ(full.at("ebayListingCount"), 42);
    EXPECT_EQ(full.at("ebayKeywordSearchExecuted"), false);
    EXPECT_EQ(full.at("ebayMarketLastCheckedAt"), "2026-03-14T15:10:00Z");
}

TEST(RowRunResultJson, RoundTripsThroughJsonText)
{
    const auto original = fullResult();
    EXPECT_EQ(original.estimatedPriceHigh, "180.50");
    EXPECT_EQ(original.ebaySuggestedPriceHigh, "211.00");
    const auto restored = parseJson(prettySorted(Json(original))).get<RowRunResult>();
    EXPECT_EQ(restored, original);

    const auto minimal = RowRunResult::make({.rowID = rowID, .status = RowRunStatus::failed, .runAt = runAt});
    EXPECT_EQ(Json(minimal).get<RowRunResult>(), minimal);
}

TEST(RowRunResultJson, RoundTripFillsTheIdentifierAndNormalisesLaterAssignments)
{
    auto original = fullResult();
    original.extractedUPC = "012345678905";
    original.extractedIdentifierType = "";
    original.extractedIdentifierValue = "";
    original.ebayMedianPrice = "$1,450"; // assigned after construction: kept as given
    EXPECT_EQ(original.ebayMedianPrice, "$1,450");

    const auto restored = Json(original).get<RowRunResult>();
    EXPECT_EQ(restored.extractedIdentifierValue, "012345678905");
    EXPECT_EQ(restored.extractedIdentifierType, "UPC");
    EXPECT_EQ(restored.ebayMedianPrice, "1450.00");

    auto expected = original;
    expected.extractedIdentifierValue = "012345678905";
    expected.extractedIdentifierType = "UPC";
    expected.ebayMedianPrice = "1450.00";
    EXPECT_EQ(restored, expected);
}

TEST(RowRunStatus, RawValues)
{
    EXPECT_EQ(rawValue(RowRunStatus::success), "success");
    EXPECT_EQ(rawValue(RowRunStatus::failed), "failed");
    EXPECT_EQ(rowRunStatusFromRawValue("failed"), RowRunStatus::failed);
    EXPECT_FALSE(rowRunStatusFromRawValue("Failed"));
    EXPECT_EQ(allRowRunStatuses.size(), 2u);
}

} // namespace
} // namespace quendral
