#include "QuendralWorkflowCore/DraftEditing/ListingEditorDraft.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuendralDomain/RunSessions/RunResultDomain.h"

namespace quendral {
namespace {

using Names = std::vector<std::string>;
using Values = std::map<std::string, std::string>;

RowRunResult listingDraftResult(const std::function<void(RowRunResult&)>& change)
{
    RowRunResult result;
    result.identifiedItem = "Catan Board Game";
    result.ebayTitleSuggestion = "Catan Base Game 5th Edition";
    result.ebayCategoryRequiredFields = "Brand";
    change(result);
    return result;
}

TEST(ListingEditorDraftTest, NameListsAreCleanedAndEveryValuedFieldGetsAPlace)
{
    const struct {
        const char* name;
        std::function<void(RowRunResult&)> change;
        Names required;
        Names recommended;
        Names optional;
    } cases[] = {
        {"each name once, in the first list that holds it",
         [](RowRunResult& r) {
             r.ebayCategoryRequiredFields = "Brand, Color";
             r.ebayCategoryRecommendedFields = "color; Size";
             r.ebayCategoryOptionalFields = "Brand|Weight";
         },
         {"Brand", "Color"},
         {"Size"},
         {"Weight"}},
        {"reserved and editor-owned names never become item specifics",
         [](RowRunResult& r) { r.ebayCategoryRequiredFields = "Title, Condition, Brand, __ebay_offer_format"; },
         {"Brand"},
         {},
         {}},
        {"all three lists blank or placeholders: the defaults, plus the valued names",
         [](RowRunResult& r) {
             r.ebayCategoryRequiredFields = " (None) ";
             r.ebayCategoryRecommendedFields = "N/A";
             r.ebayCategoryOptionalFields = "Skipped due stop request.";
             r.ebayCategoryFieldValuesJSON = R"({"Players": "3-4", "brand": "Kosmos"})";
         },
         {"Brand", "Game Title"},
         {"Game Type", "Year", "Theme", "Min. Number of Players", "Age Level"},
         {"Features", "Recommended Age Range", "UPC", "MPN", "Players"}},
        {"valued names join the optional list in case-insensitive order; price and description do not",
         [](RowRunResult& r) {
             r.ebayCategoryFieldValuesJSON =
                 R"({"weight": "2 lb", "Price": "5", "Description": "Old", "Age Level": "10+", "brand": "Kosmos"})";
         },
         {"Brand"},
         {},
         {"Age Level", "weight"}},
        {"a name of one piece keeps its separator-free text whole; placeholders among pieces drop",
         [](RowRunResult& r) {
             r.ebayCategoryRequiredFields = ",Brand";
             r.ebayCategoryRecommendedFields = "Size\n-\nnone of these";
         },
         {",Brand"},
         {"Size", "none of these"},
         {}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const ListingEditorDraft draft(listingDraftResult(item.change));
        EXPECT_EQ(draft.requiredFieldNames, item.required);
        EXPECT_EQ(draft.recommendedFieldNames, item.recommended);
        EXPECT_EQ(draft.optionalFieldNames, item.optional);
    }
}

TEST(ListingEditorDraftTest, FieldValuesReadOnlyFlatTextsAndNumbers)
{
    const struct {
        const char* name;
        std::string catalogJSON;
        std::string categoryJSON;
        Values expected;
    } cases[] = {
        {"the category value wins over the catalog value of the same name",
         R"({"Brand": "Catalog", "MPN": "X1"})",
         R"({"Brand": "Category"})",
         {{"Brand", "Category"}, {"MPN", "X1"}}},
        {"a category value of spaces is dropped and leaves the catalog value",
         R"({"Brand": "Catalog"})",
         R"({"Brand": "   "})",
         {{"Brand", "Catalog"}}},
        {"numbers and booleans become text; nulls, arrays and objects drop; names are trimmed",
         "",
         R"({" Count ": 5, "Ratio": 2.5, "Sealed": true, "Used": false, "None": null,
             "List": ["a"], "Nested": {"a": 1}, "  ": "blank name"})",
         {{"Count", "5"}, {"Ratio", "2.5"}, {"Sealed", "1"}, {"Used", "0"}}},
        {"a top-level array, broken JSON or deep nesting gives no values", R"(["Brand"])", R"({"Brand": )", {}},
        {"values are trimmed", "", "{\"Brand\": \"  Kosmos \\n\"}", {{"Brand", "Kosmos"}}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        const ListingEditorDraft draft(listingDraftResult([&](RowRunResult& r) {
            r.ebayCatalogFieldValuesJSON = item.catalogJSON;
            r.ebayCategoryFieldValuesJSON = item.categoryJSON;
        }));
        EXPECT_EQ(draft.fieldValuesByName, item.expected);
    }
    const std::string deep = "{\"Brand\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
    EXPECT_TRUE(ListingEditorDraft(listingDraftResult([&](RowRunResult& r) {
                    r.ebayCategoryFieldValuesJSON = deep;
                })).fieldValuesByName.empty());
}

TEST(ListingEditorDraftTest, TextFieldsTakeTheirFallbacks)
{
    const std::string longTitle(100, 'T');
    const struct {
        const char* name;
        std::function<void(RowRunResult&)> change;
        std::function<void(const ListingEditorDraft&)> check;
    } cases[] = {
        {"a long title suggestion is cut to 80 characters", [&](RowRunResult& r) { r.ebayTitleSuggestion = longTitle; },
         [&](const ListingEditorDraft& d) { EXPECT_EQ(d.title, longTitle.substr(0, 80)); }},
        {"an empty suggestion falls back to the item, also cut",
         [&](RowRunResult& r) {
             r.ebayTitleSuggestion.clear();
             r.identifiedItem = "é" + longTitle;
         },
         [&](const ListingEditorDraft& d) { EXPECT_EQ(d.title, "é" + longTitle.substr(0, 79)); }},
        {"an empty condition guess takes a field named condition in any spelling",
         [](RowRunResult& r) {
             r.ebayConditionGuess.clear();
             r.ebayDominantCondition = "Used";
             r.ebayCategoryFieldValuesJSON = R"({"CONDITION:": "New"})";
         },
         [](const ListingEditorDraft& d) { EXPECT_EQ(d.condition, "New"); }},
        {"without either the market's dominant condition", [](RowRunResult& r) { r.ebayDominantCondition = "Used"; },
         [](const ListingEditorDraft& d) { EXPECT_EQ(d.condition, "Used"); }},
        {"but not over a model's answer that named no listed condition",
         [](RowRunResult& r) {
             r.ebayDominantCondition = "Used";
             r.ebayConditionLeftForSeller = true;
         },
         [](const ListingEditorDraft& d) { EXPECT_EQ(d.condition, ""); }},
        {"a condition guess of spaces counts as filled",
         [](RowRunResult& r) {
             r.ebayConditionGuess = " ";
             r.ebayDominantCondition = "Used";
         },
         [](const ListingEditorDraft& d) { EXPECT_EQ(d.condition, " "); }},
        {"a bare UPC becomes the identifier of type UPC", [](RowRunResult& r) { r.extractedUPC = "012345678905"; },
         [](const ListingEditorDraft& d) {
             EXPECT_EQ(d.identifierType, "UPC");
             EXPECT_EQ(d.identifierValue, "012345678905");
         }},
        {"an extracted identifier wins over the UPC",
         [](RowRunResult& r) {
             r.extractedUPC = "012345678905";
             r.extractedIdentifierType = "ISBN";
             r.extractedIdentifierValue = "9780306406157";
         },
         [](const ListingEditorDraft& d) {
             EXPECT_EQ(d.identifierType, "ISBN");
             EXPECT_EQ(d.identifierValue, "9780306406157");
         }},
        {"a blank description with no description field gets the photo sentence",
         [](RowRunResult& r) { r.ebayListingDescription = " \n "; },
         [](const ListingEditorDraft& d) { EXPECT_EQ(d.description, "Please see photos for condition details."); }},
        {"a blank description takes the description field",
         [](RowRunResult& r) { r.ebayCategoryFieldValuesJSON = R"({"description": "From fields"})"; },
         [](const ListingEditorDraft& d) { EXPECT_EQ(d.description, "From fields"); }},
        {"the listing description is trimmed", [](RowRunResult& r) { r.ebayListingDescription = "  Complete set.\n"; },
         [](const ListingEditorDraft& d) { EXPECT_EQ(d.description, "Complete set."); }},
        {"the price is the first non-blank of list, median and quick sale, trimmed",
         [](RowRunResult& r) {
             r.ebaySuggestedListPrice = " ";
             r.ebayMedianPrice = " 20 ";
             r.ebayQuickSalePrice = "15";
         },
         [](const ListingEditorDraft& d) { EXPECT_EQ(d.listPrice, "20"); }},
        {"locked fields become normalised keys; SKU, condition notes stay empty",
         [](RowRunResult& r) { r.ebayCatalogLockedFields = "Brand, Game Title"; },
         [](const ListingEditorDraft& d) {
             EXPECT_EQ(d.lockedFieldKeys, (std::set<std::string>{"brand", "gametitle"}));
             EXPECT_EQ(d.sku, "");
             EXPECT_EQ(d.conditionDescription, "");
             EXPECT_EQ(d.publishStructureMode, EbayDraftPublishStructureMode::businessPolicies);
         }},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        item.check(ListingEditorDraft(listingDraftResult(item.change)));
    }
    RowRunResult blankPrices;
    blankPrices.ebaySuggestedListPrice = blankPrices.ebayMedianPrice = blankPrices.ebayQuickSalePrice = " ";
    EXPECT_EQ(ListingEditorDraft::preferredPriceValue(blankPrices), "");
}

TEST(ListingEditorDraftTest, ASnapshotRoundTripsWithItsLockedKeysOnceEachInTextOrder)
{
    ListingEditorSnapshot snapshot;
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    snapshot.title = " Title ";
    snapshot.requiredFieldNames = {"Brand", "Brand"};
    snapshot.fieldValuesByName = {{"Brand", "Kosmos"}};
    snapshot.lockedFieldKeys = {"brand", "Brand", "brand"};

    const ListingEditorDraft draft(snapshot);
    EXPECT_EQ(draft.lockedFieldKeys.size(), 2u);
    ListingEditorSnapshot expected = snapshot;
    expected.lockedFieldKeys = {"Brand", "brand"};
    EXPECT_EQ(draft.snapshot(), expected);
    EXPECT_EQ(ListingEditorDraft(draft.snapshot()), draft);
}

} // namespace
} // namespace quendral
