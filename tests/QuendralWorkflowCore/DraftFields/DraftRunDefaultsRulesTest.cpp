/*
 * Follows a draft snapshot through the three steps that give it its defaults. A fallback snapshot
 * is built from a run result, the run's own defaults are then laid over the blank fields, and a
 * generated snapshot is finally brought into line with its category's field names and allowed
 * values. The account's opt-in flag picks the publish mode in the first two steps, and a missing
 * account counts as business policies. The steps are tested separately, each on a snapshot built
 * for it, and the results are mostly compared whole, so a stray change to another field also
 * fails.
 */
#include "QuendralWorkflowCore/DraftFields/DraftRunDefaultsRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/RunSessions/RunResultDomain.h"

namespace quendral {
namespace {

namespace Rules = DraftSnapshotRules;
using Values = std::map<std::string, std::string>;

EbayAccountDataSnapshot accountData(bool optedIn)
{
    EbayAccountDataSnapshot data;
    data.sellerProfileOptedIn = optedIn;
    return data;
}

TEST(DraftRunDefaultsRulesTest, FallbackSnapshotFromAResultAlone)
{
    RowRunResult result;
    result.identifiedItem = "Brass lamp";
    // An empty price and one of spaces are both passed over, so the list price comes from the
    // third candidate, 12.50.
    result.ebaySuggestedListPrice = "";
    result.ebayMedianPrice = "  ";
    result.ebayQuickSalePrice = "12.50";
    result.ebayCategoryPath = "Home > Lamps";
    result.ebayCategoryID = "112581";
    result.ebayMappingReferenceID = "ref-1";
    result.ebayConditionGuess = " Used ";
    result.extractedUPC = "012345678905";

    const ListingEditorSnapshot snapshot = Rules::fallbackListingEditorSnapshot(result, std::nullopt);

    ListingEditorSnapshot expected;
    // No account data was passed, which gives the same mode as an account that has opted in.
    expected.publishStructureMode = EbayDraftPublishStructureMode::businessPolicies;
    expected.title = "Brass lamp";
    expected.listPrice = "12.50";
    expected.categoryPath = "Home > Lamps";
    expected.categoryID = "112581";
    expected.ebayMappingReferenceID = "ref-1";
    expected.condition = "Used";
    expected.identifierType = "UPC";
    expected.identifierValue = "012345678905";
    // The result carries no description of its own, so this stock sentence takes its place.
    expected.description = "Please see photos for condition details.";
    EXPECT_EQ(snapshot, expected);
}

TEST(DraftRunDefaultsRulesTest, FallbackSnapshotFieldRules)
{
    // Each row pairs one change to a fresh result with one check on the snapshot. The lambdas
    // capture nothing, which is what lets them convert to plain function pointers.
    const struct {
        std::string name;
        void (*change)(RowRunResult&);
        bool (*check)(const ListingEditorSnapshot&);
    } cases[] = {
        {"a title of spaces is kept", [](RowRunResult& r) { r.ebayTitleSuggestion = "   "; },
         [](const ListingEditorSnapshot& s) { return s.title == "   "; }},
        {"an empty title uses the item", [](RowRunResult& r) { r.identifiedItem = "Vase"; },
         [](const ListingEditorSnapshot& s) { return s.title == "Vase"; }},
        {"Not Applicable is no condition", [](RowRunResult& r) { r.ebayConditionGuess = "Not Applicable"; },
         [](const ListingEditorSnapshot& s) { return s.condition.empty(); }},
        {"N/A is no condition", [](RowRunResult& r) { r.ebayConditionGuess = "N/A"; },
         [](const ListingEditorSnapshot& s) { return s.condition.empty(); }},
        {"the detected identifier wins over the UPC",
         [](RowRunResult& r) {
             // The UPC is filled in as well, so the row proves precedence and not just that the
             // ISBN is copied.
             r.extractedUPC = "012345678905";
             r.extractedIdentifierType = "ISBN";
             r.extractedIdentifierValue = "9780306406157";
         },
         [](const ListingEditorSnapshot& s) {
             return s.identifierType == "ISBN" && s.identifierValue == "9780306406157";
         }},
        {"the result's own description", [](RowRunResult& r) { r.ebayListingDescription = "Works."; },
         [](const ListingEditorSnapshot& s) { return s.description == "Works."; }},
        {"an older result's description",
         [](RowRunResult& r) {
             r.ebayListingDescription = " ";
             // The description inside the category field JSON counts only because the result's own
             // one is blank, and it is trimmed: " Kept. " becomes "Kept.".
             r.ebayCategoryFieldValuesJSON = R"({"Description":" Kept. "})";
         },
         [](const ListingEditorSnapshot& s) { return s.description == "Kept."; }},
        {"the first non-blank price", [](RowRunResult& r) { r.ebaySuggestedListPrice = "20.00"; },
         [](const ListingEditorSnapshot& s) { return s.listPrice == "20.00"; }},
    };
    for (const auto& item : cases) {
        RowRunResult result;
        // All three prices start out empty, so a list price can only come from the row's own
        // change.
        result.ebaySuggestedListPrice = result.ebayMedianPrice = result.ebayQuickSalePrice = "";
        item.change(result);
        EXPECT_TRUE(item.check(Rules::fallbackListingEditorSnapshot(result, std::nullopt))) << item.name;
    }

    EXPECT_EQ(Rules::fallbackListingEditorSnapshot({}, accountData(false)).publishStructureMode,
              EbayDraftPublishStructureMode::legacyTrading);
    EXPECT_EQ(Rules::fallbackListingEditorSnapshot({}, accountData(true)).publishStructureMode,
              EbayDraftPublishStructureMode::businessPolicies);
}

TEST(DraftRunDefaultsRulesTest, RunDefaultsFillOnlyBlankFieldsAndNeverTheMarketplaceStamp)
{
    // Field names are compared loosely, yet an existing key is never renamed: a blank "brand"
    // stays and "Brand" is added next to it. In the row of alike keys, Values is sorted and
    // uppercase comes before lowercase, so "Item Type" is met before "item_type" and Lamp wins
    // over Light.
    const struct {
        std::string name;
        Values existing;
        Values defaults;
        Values expected;
    } cases[] = {
        {"a set value stays", {{"brand", "Zenith"}}, {{"Brand", "Acme"}}, {{"brand", "Zenith"}}},
        {"a blank value is filled beside it",
         {{"brand", " "}},
         {{"Brand", "Acme"}},
         {{"brand", " "}, {"Brand", "Acme"}}},
        {"keys and values are trimmed", {}, {{" Color ", " Red "}}, {{"Color", "Red"}}},
        {"blank defaults are skipped", {}, {{"Color", " "}, {" ", "x"}, {"!!", "x"}}, {}},
        {"alike keys apply once", {}, {{"Item Type", "Lamp"}, {"item_type", "Light"}}, {{"Item Type", "Lamp"}}},
        {"the marketplace stamp stays", {}, {{"__ebay_marketplace_id", "EBAY_DE"}, {"__ebay_currency", "EUR"}}, {}},
    };
    const EbayMarketplace us("EBAY_US", "eBay US", "en_US", "USD", "US");
    for (const auto& item : cases) {
        ListingEditorSnapshot snapshot;
        snapshot.fieldValuesByName = item.existing;
        const auto defaulted = Rules::applyingActiveRunDraftDefaults(
            snapshot, {.marketplace = us, .defaultDraftFieldValuesByFieldName = item.defaults});
        // Every row is run with a known marketplace, so its id and currency are expected on top of
        // the row's own values. In the last row this shows that EBAY_DE and EUR from the defaults
        // lose to EBAY_US and USD.
        Values expected = item.expected;
        expected["__ebay_marketplace_id"] = "EBAY_US";
        expected["__ebay_currency"] = "USD";
        EXPECT_EQ(defaulted.fieldValuesByName, expected) << item.name;
    }
}

TEST(DraftRunDefaultsRulesTest, RunDefaultsReplaceTheModeAndStampOnlyAKnownMarketplace)
{
    ListingEditorSnapshot snapshot;
    snapshot.publishStructureMode = EbayDraftPublishStructureMode::legacyTrading;
    // A currency without a marketplace id shows whether the stamp is touched when no marketplace
    // is known: GBP must stay and no id may appear.
    snapshot.fieldValuesByName = {{"__ebay_currency", "GBP"}};

    // The snapshot's own legacyTrading mode does not survive: with no account given, the mode is
    // set to businessPolicies.
    const auto withoutAccount = Rules::applyingActiveRunDraftDefaults(snapshot, {});
    EXPECT_EQ(withoutAccount.publishStructureMode, EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_EQ(withoutAccount.fieldValuesByName, (Values{{"__ebay_currency", "GBP"}}));
    EXPECT_FALSE(Rules::draftKeepsLegacyShippingDetails(withoutAccount, std::nullopt));

    const auto notOptedIn = Rules::applyingActiveRunDraftDefaults(snapshot, {.accountData = accountData(false)});
    EXPECT_EQ(notOptedIn.publishStructureMode, EbayDraftPublishStructureMode::legacyTrading);
    // Legacy shipping details are kept here, where the draft is in legacyTrading and the account
    // has not opted in; the other two pairings in this test give them up.
    EXPECT_TRUE(Rules::draftKeepsLegacyShippingDetails(notOptedIn, accountData(false)));

    const auto optedIn = Rules::applyingActiveRunDraftDefaults(snapshot, {.accountData = accountData(true)});
    EXPECT_EQ(optedIn.publishStructureMode, EbayDraftPublishStructureMode::businessPolicies);
    EXPECT_FALSE(Rules::draftKeepsLegacyShippingDetails(optedIn, accountData(true)));
}

EbayCategoryAspectMetadata aspect(std::string name, std::string mode, std::vector<std::string> allowed)
{
    EbayCategoryAspectMetadata metadata;
    metadata.fieldName = std::move(name);
    metadata.aspectMode = std::move(mode);
    metadata.allowedValues = std::move(allowed);
    return metadata;
}

TEST(DraftRunDefaultsRulesTest, AutoGeneratedSnapshotsTakeTheCategoryNamesAndValues)
{
    // The aspects are keyed by lowercase name, while fieldName holds the spelling the draft should
    // end up with.
    DraftCategoryEditMetadata metadata;
    metadata.requiredFieldNames = {"Brand"};
    metadata.recommendedFieldNames = {"Color", "Type"};
    metadata.fieldMetadataByNormalizedName = {
        {"brand", aspect("Brand", "FREE_TEXT", {})},
        {"color", aspect("Color", "SELECTION_ONLY", {"Red", "Blue"})},
        {"type", aspect("Type", "SELECTION_ONLY", {"Table Lamp"})},
    };

    ListingEditorSnapshot snapshot;
    // The spaces around the id do not stop the snapshot from counting as categorised.
    snapshot.categoryID = " 112581 ";
    // Material is unknown to the category, and it must stay required, listed after the category's
    // own Brand.
    snapshot.requiredFieldNames = {"Brand", "Material"};
    snapshot.lockedFieldKeys = {"brand"};
    // Each value takes a different path. "COLOR" is renamed to "Color" and its "red" takes the
    // allowed spelling "Red"; "brand" becomes "Brand" with its value trimmed, although it is
    // locked; Material passes through as it is. Type has no value here and gains "Table Lamp", the
    // single value its SELECTION_ONLY aspect allows, whereas Color offers two.
    snapshot.fieldValuesByName = {{"COLOR", "red"}, {"brand", " Acme "}, {"Material", "Brass"}};

    const ListingEditorSnapshot normalized = Rules::normalizedAutoGeneratedDraftSnapshot(snapshot, &metadata);

    EXPECT_EQ(normalized.requiredFieldNames, (std::vector<std::string>{"Brand", "Material"}));
    EXPECT_EQ(normalized.recommendedFieldNames, (std::vector<std::string>{"Color", "Type"}));
    EXPECT_EQ(normalized.fieldValuesByName,
              (Values{{"Brand", "Acme"}, {"Color", "Red"}, {"Material", "Brass"}, {"Type", "Table Lamp"}}));
    // The lock stays under its lowercase key even though the field it names is now spelled
    // "Brand".
    EXPECT_EQ(normalized.lockedFieldKeys, snapshot.lockedFieldKeys);

    // The required and recommended names are still present in this copy, so it shows that without
    // aspects not even those lists are merged into the snapshot.
    DraftCategoryEditMetadata withoutAspects = metadata;
    withoutAspects.fieldMetadataByNormalizedName.clear();
    EXPECT_EQ(Rules::normalizedAutoGeneratedDraftSnapshot(snapshot, &withoutAspects), snapshot);
    EXPECT_EQ(Rules::normalizedAutoGeneratedDraftSnapshot(snapshot, nullptr), snapshot);
    ListingEditorSnapshot uncategorised = snapshot;
    // A category id of spaces counts as none, so the snapshot comes back unchanged even with full
    // metadata.
    uncategorised.categoryID = "  ";
    EXPECT_EQ(Rules::normalizedAutoGeneratedDraftSnapshot(uncategorised, &metadata), uncategorised);
}

} // namespace
} // namespace quendral
