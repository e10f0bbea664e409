#include "QuendralWorkflowCore/DraftFields/DraftSnapshotIdentityRules.h"

#include <gtest/gtest.h>

#include "QuendralDomain/RunSessions/RunResultDomain.h"

namespace quendral {
namespace {

namespace Rules = DraftSnapshotRules;

TEST(DraftSnapshotIdentityRulesTest, TheMarketplaceStampReplacesBothReservedFieldsOnly)
{
    ListingEditorSnapshot snapshot;
    snapshot.title = "Lamp";
    snapshot.fieldValuesByName = {{"__ebay_currency", "USD"}, {"Brand", "Acme"}};
    const EbayMarketplace britain("EBAY_GB", "eBay UK", "en_GB", "GBP", "GB");

    const ListingEditorSnapshot stamped = Rules::snapshotApplyingSellerMarketplace(snapshot, britain);

    EXPECT_EQ(stamped.fieldValuesByName,
              (std::map<std::string, std::string>{
                  {"Brand", "Acme"}, {"__ebay_currency", "GBP"}, {"__ebay_marketplace_id", "EBAY_GB"}}));
    EXPECT_EQ(stamped.title, "Lamp");
}

TEST(DraftSnapshotIdentityRulesTest, DerivedFieldsKeepTheItemForABlankTitleButAlwaysTakeThePrice)
{
    const struct {
        std::string title;
        std::string listPrice;
        std::string expectedItem;
        std::string expectedPrice;
    } cases[] = {
        {"  ", " 12.50 ", "Old item", "12.50"},
        {" Brass lamp\n", "", "Brass lamp", ""},
    };
    for (const auto& item : cases) {
        SavedListingDraft draft;
        draft.identifiedItem = "Old item";
        draft.suggestedPrice = "9.00";
        ListingEditorSnapshot snapshot;
        snapshot.title = item.title;
        snapshot.listPrice = item.listPrice;
        Rules::applyDerivedDraftSnapshotFields(snapshot, draft);
        EXPECT_EQ(draft.identifiedItem, item.expectedItem) << item.title;
        EXPECT_EQ(draft.suggestedPrice, item.expectedPrice) << item.title;
    }
}

TEST(DraftSnapshotIdentityRulesTest, IdListsKeepTheFirstPlaceOfEachId)
{
    const Uuid a = Uuid::random(), b = Uuid::random(), c = Uuid::random();
    EXPECT_EQ(Rules::uniqueIDs({a, b, a, c, b}), (std::vector<Uuid>{a, b, c}));
    EXPECT_EQ(Rules::orderedUniqueDraftSaveRowIDs({c, c, a}), (std::vector<Uuid>{c, a}));
    EXPECT_TRUE(Rules::uniqueIDs({}).empty());
}

TEST(DraftSnapshotIdentityRulesTest, ComparisonKeys)
{
    EXPECT_EQ(Rules::normalizedDraftGuardrailTitle("Café Card — Dragon #4/102!"), "café card dragon 4 102");
    EXPECT_EQ(Rules::normalizedDraftGuardrailTitle("!!!"), "");
    EXPECT_EQ(Rules::normalizedFingerprintComponent("  Vintage   BRICK Set\n"), "vintage brick set");
    EXPECT_EQ(Rules::normalizedFingerprintComponent("Set #4"), "set #4");
}

TEST(DraftSnapshotIdentityRulesTest, CopyTitlesAvoidSavedAndReservedTitles)
{
    const struct {
        std::string base;
        std::vector<std::string> reserved;
        std::set<std::string> used;
        std::string expected;
    } cases[] = {
        {"Lamp", {}, {"lamp"}, "Lamp (Copy 2)"},
        {"Lamp", {}, {"lamp", "lamp copy 2"}, "Lamp (Copy 3)"},
        {" Lamp ", {"LAMP (copy 2)", "Lamp (Copy 3)!"}, {}, "Lamp (Copy 4)"},
        {"   ", {}, {}, "Untitled Draft (Copy 2)"},
    };
    for (const auto& item : cases) {
        EXPECT_EQ(Rules::uniqueDraftCopyTitle(item.base, item.reserved, item.used), item.expected) << item.base;
    }
}

TEST(DraftSnapshotIdentityRulesTest, TitlesFallBackToTheItemThenUntitled)
{
    ListingEditorSnapshot blank;
    blank.title = "   ";
    EXPECT_EQ(Rules::draftTitleForSnapshot(blank, " Blue vase "), "Blue vase");
    EXPECT_EQ(Rules::draftTitleForSnapshot(blank, ""), "Untitled Draft");

    SavedListingDraft draft;
    draft.identifiedItem = "Film camera body";
    EXPECT_EQ(Rules::displayTitleForDraft(draft), "Film camera body");
    PublishedDraftRecord record;
    record.editorSnapshot.title = " Camera ";
    record.identifiedItem = "Film camera body";
    EXPECT_EQ(Rules::displayTitleForPublishedDraft(record), "Camera");
    record.editorSnapshot.title.clear();
    record.identifiedItem = " ";
    EXPECT_EQ(Rules::displayTitleForPublishedDraft(record), "Untitled Draft");
}

TEST(DraftSnapshotIdentityRulesTest, LegacyDescriptionComesFromTheFirstSourceThatHasOne)
{
    const struct {
        std::string categoryValues;
        std::string catalogValues;
        std::string expected;
    } cases[] = {
        {R"({"Brand":"Generic","Description":"  Works well. "})", R"({"Description":"Catalog"})", "Works well."},
        {R"({"description":5})", R"({"DESCRIPTION":" From the catalog "})", "From the catalog"},
        {R"({"Description":"   "})", R"({"Description":"Catalog"})", "Catalog"},
        {"not json", R"({"Description":"Catalog"})", "Catalog"},
        {R"(["Description","x"])", "", ""},
        {R"({"Brand":"Generic"})", "{}", ""},
        {"", "", ""},
    };
    for (const auto& item : cases) {
        RowRunResult result;
        result.ebayCategoryFieldValuesJSON = item.categoryValues;
        result.ebayCatalogFieldValuesJSON = item.catalogValues;
        EXPECT_EQ(Rules::legacyListingDescription(result), item.expected) << item.categoryValues;
    }
}

} // namespace
} // namespace quendral
