#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DraftReadinessFixtures.h"

namespace quendral {
namespace {

using namespace readiness_fixtures;
using Strings = std::vector<std::string>;
constexpr auto fullDraft = LegacyTradingValidationMode::fullDraft;
constexpr auto liveBase = LegacyTradingValidationMode::liveBase;

TEST(DraftReadinessEvaluatorTest, CompleteDraftsAreReadyAndTheAccountIsAskedOnce)
{
    Store store;
    EXPECT_EQ(issuesOf(store, businessPolicyDraft()), Strings{});
    EXPECT_EQ(issuesOf(store, legacyTradingDraft()), Strings{});
    EXPECT_EQ(store.accountRequests, 2);
    const auto readiness = DraftReadinessEvaluator::evaluate(
        {.snapshot = businessPolicyDraft(), .images = onePhoto(), .legacyShippingDetails = std::nullopt},
        store.dependencies());
    EXPECT_TRUE(readiness.isReady());
}

TEST(DraftReadinessEvaluatorTest, ABlankDraftListsTheBasicsFirstInTheirOrder)
{
    Store store;
    store.account = nullptr;
    const ListingEditorSnapshot blank;
    EXPECT_EQ(issuesOf(store, blank, fullDraft, std::nullopt, {}),
              (Strings{"Add at least one photo.", "Title is required.", "Description is required.",
                       "eBay category is required.", "List price is required and must be at least 0.99.",
                       "Sync eBay account data to validate business policy values.",
                       "Item location or postal code is required."}));
    EXPECT_EQ(issuesOf(store, blank, liveBase, std::nullopt, {}),
              (Strings{"Title is required.", "eBay category is required.",
                       "List price is required and must be at least 0.99.",
                       "Sync eBay account data to validate business policy values.",
                       "Item location or postal code is required.", "Country is required."}));
}

TEST(DraftReadinessEvaluatorTest, ListPricesAreReadAsTheSellerTypedThem)
{
    const std::string priceIssue = "List price is required and must be at least 0.99.";
    const struct {
        const char* price;
        bool valid;
    } cases[] = {{"0.99", true}, {"0.989", false}, {"$1,250.00", true}, {" 25 ", true}, {"12,50", true},
                 {"0", false},   {"-5", false},    {"abc", false},      {"", false},    {"12,5000", false}};
    for (const auto& c : cases) {
        Store store;
        auto snapshot = businessPolicyDraft();
        snapshot.listPrice = c.price;
        const auto issues = issuesOf(store, snapshot);
        EXPECT_EQ(std::find(issues.begin(), issues.end(), priceIssue) == issues.end(), c.valid) << c.price;
    }
}

// "12,50" used to read as 1250, so a draft passed and would list at a hundred times its price.
TEST(DraftReadinessEvaluatorTest, ACommaDecimalPriceIsTwelveFiftyNotTwelveHundredFifty)
{
    Store store;
    auto snapshot = businessPolicyDraft();
    snapshot.listPrice = "12,50";
    snapshot = with(with(snapshot, Field::allowOffers, "true"), Field::offerMinimumAmount, "13");
    EXPECT_EQ(issuesOf(store, snapshot), Strings{"Best Offer minimum offer must be lower than list price."});
    EXPECT_EQ(DraftReadinessEvaluator::listPriceAmount("12,50"), Decimal::parse("12.50"));
}

TEST(DraftReadinessEvaluatorTest, QuantityIsAWholeNumberAboveTheModesLimit)
{
    const std::string fullIssue = "Quantity is required and must be a whole number greater than zero.";
    const std::string liveIssue = "Quantity must be a whole number zero or greater.";
    const struct {
        const char* quantity;
        bool fullDraftPasses;
        bool liveBasePasses;
    } cases[] = {{"", true, true},      {"0", false, true},         {"-1", false, false},
                 {"1.5", false, false}, {"2 pieces", false, false}, {"99999999999999999999", false, false},
                 {"+3", true, true}};
    for (const auto& c : cases) {
        Store store;
        const auto snapshot = with(businessPolicyDraft(), Field::availableQuantity, c.quantity);
        const auto full = issuesOf(store, snapshot, fullDraft);
        const auto live = issuesOf(store, snapshot, liveBase);
        EXPECT_EQ(std::find(full.begin(), full.end(), fullIssue) == full.end(), c.fullDraftPasses) << c.quantity;
        EXPECT_EQ(std::find(live.begin(), live.end(), liveIssue) == live.end(), c.liveBasePasses) << c.quantity;
    }
}

TEST(DraftReadinessEvaluatorTest, BestOfferAmountsAreComparedOnlyWhenBestOfferIsOn)
{
    const struct {
        const char* name;
        const char* listPrice;
        const char* enabled;
        const char* autoAccept;
        const char* minimum;
        Strings issues;
    } cases[] = {
        {"minimum equal to the price",
         "10",
         "true",
         "",
         "10",
         {"Best Offer minimum offer must be lower than list price."}},
        {"minimum equal to auto accept",
         "10",
         "yes!",
         "8",
         "8",
         {"Best Offer minimum offer must be lower than auto accept price."}},
        {"auto accept as a word",
         "10",
         "on",
         "eight",
         "5",
         {"Best Offer auto accept price must be a number greater than zero."}},
        {"auto accept above the price",
         "10",
         "1",
         "12",
         "",
         {"Best Offer auto accept price must be lower than list price."}},
        {"zero minimum", "10", "Enabled", "", "0", {"Best Offer minimum offer must be a number greater than zero."}},
        {"invalid price still compares the two",
         "",
         "true",
         "5",
         "6",
         {"List price is required and must be at least 0.99.",
          "Best Offer minimum offer must be lower than auto accept price."}},
        {"off", "10", "false", "eight", "20", {}},
        {"a lone y is not on", "10", "y", "eight", "20", {}},
    };
    for (const auto& c : cases) {
        Store store;
        auto snapshot = businessPolicyDraft();
        snapshot.listPrice = c.listPrice;
        snapshot = with(snapshot, Field::allowOffers, c.enabled);
        snapshot = with(snapshot, Field::offerAutoAcceptAmount, c.autoAccept);
        snapshot = with(snapshot, Field::offerMinimumAmount, c.minimum);
        EXPECT_EQ(issuesOf(store, snapshot), c.issues) << c.name;
    }
}

TEST(DraftReadinessEvaluatorTest, RequiredFieldsWithoutValuesAreNamedInOneSentence)
{
    Store store;
    auto snapshot = businessPolicyDraft();
    snapshot.requiredFieldNames = {"Brand", "Title", "Style", "MPN", " style "};
    snapshot.fieldValuesByName.erase("Brand");
    EXPECT_EQ(issuesOf(store, snapshot), Strings{"Required fields missing values: Brand, Style, MPN."});
    snapshot.fieldValuesByName["BRAND"] = "Acme";
    snapshot.fieldValuesByName["m-p-n"] = "X1";
    EXPECT_EQ(issuesOf(store, snapshot), Strings{"Required field missing a value: Style."});
}

TEST(DraftReadinessEvaluatorTest, ItemSpecificsAndConditionAreCheckedAgainstTheCategory)
{
    Store store;
    auto snapshot = businessPolicyDraft();
    snapshot.fieldValuesByName["Material"] = "Plastic";
    snapshot.condition = "Broken";
    EXPECT_EQ(issuesOf(store, snapshot),
              (Strings{"Field 'Material' uses 'Plastic', but this category only allows: Brass, Steel, Glass.",
                       "Condition 'Broken' is not available in this category."}));

    auto noConditions = lampCategory();
    noConditions.conditionMetadata.clear();
    store.category = std::make_shared<DraftCategoryEditMetadata>(noConditions);
    EXPECT_EQ(issuesOf(store, snapshot),
              Strings{"Field 'Material' uses 'Plastic', but this category only allows: Brass, Steel, Glass."});
}

TEST(DraftReadinessEvaluatorTest, AnAccountWithoutBusinessPoliciesIsJudgedByTheLegacyRules)
{
    Store store;
    auto account = sellerAccount();
    account.sellerProfileOptedIn = false;
    account.policies = {};
    store.account = std::make_shared<EbayAccountDataSnapshot>(account);
    const auto issues = issuesOf(store, businessPolicyDraft());
    EXPECT_EQ(issues.at(0), "Item location or postal code is required.");
    EXPECT_EQ(issues.at(1), "Handling time must be a whole number zero or greater for legacy Trading drafts.");
    for (const auto& issue : issues) EXPECT_EQ(issue.find("policies are synced"), std::string::npos) << issue;
    EXPECT_EQ(issuesOf(store, legacyTradingDraft()), Strings{});
}

TEST(DraftReadinessEvaluatorTest, BusinessPoliciesDefaultToTheFirstSyncedOneOnlyForNewListings)
{
    Store store;
    EXPECT_EQ(issuesOf(store, businessPolicyDraft(), liveBase),
              (Strings{"Shipping policy is required and must match a synced eBay policy.",
                       "Payment policy is required and must match a synced eBay policy.",
                       "Return policy is required and must match a synced eBay policy.",
                       "Item location or postal code is required.", "Country is required."}));

    auto snapshot = with(businessPolicyDraft(), Field::fulfillmentPolicyID, "ground SHIPPING");
    snapshot = with(snapshot, Field::paymentPolicyID, "P9");
    EXPECT_EQ(issuesOf(store, snapshot), Strings{"Payment policy is required and must match a synced eBay policy."});

    auto account = sellerAccount();
    account.policies.fulfillmentPolicies.clear();
    store.account = std::make_shared<EbayAccountDataSnapshot>(account);
    EXPECT_EQ(issuesOf(store, businessPolicyDraft()), Strings{"No shipping policies are synced on this eBay account."});
}

TEST(DraftReadinessEvaluatorTest, TheItemLocationComesFromTheDraftOrTheFirstSyncedLocation)
{
    Store store;
    const std::string locationIssue = "Item location or postal code is required.";
    // A key no location matches: the draft's own fields decide.
    auto unknownKey = with(businessPolicyDraft(), Field::merchantLocationKey, "nowhere");
    EXPECT_EQ(issuesOf(store, unknownKey), Strings{locationIssue});
    EXPECT_EQ(issuesOf(store, with(unknownKey, Field::legacyPostalCode, " 10 001 ")), Strings{});
    EXPECT_EQ(issuesOf(store, with(businessPolicyDraft(), Field::merchantLocationKey, "warehouse")), Strings{});

    const std::vector<EbayInventoryLocationSummary> locations = sellerAccount().inventoryLocations;
    const auto draft = businessPolicyDraft();
    const auto issues = [&](bool defaultToFirst) {
        return DraftReadinessEvaluator::directLocationIssues({.snapshot = draft,
                                                              .defaultCountryCode = "US",
                                                              .inventoryLocations = locations,
                                                              .defaultToFirstInventoryLocation = defaultToFirst},
                                                             store.dependencies());
    };
    EXPECT_EQ(issues(true), Strings{});
    EXPECT_EQ(issues(false), Strings{locationIssue});
}

// A listing's own text past eBay's limit is named as the upload refuses it,
// counted as the seller sees it: the upload never cuts it to fit.
TEST(DraftReadinessEvaluatorTest, ListingTextsPastEbaysLimitsAreNamed)
{
    Store store;
    std::string accented80;
    for (int index = 0; index < 80; ++index) accented80 += "e\u0301";
    const struct {
        const char* name;
        ListingEditorSnapshot draft;
        Strings issues;
    } cases[] = {
        {"a title of 81",
         [] {
             auto d = businessPolicyDraft();
             d.title = std::string(81, 't');
             return d;
         }(),
         {"Title has 81 characters; eBay takes at most 80. Shorten it and save again."}},
        {"a title of 80 accented letters",
         [&] {
             auto d = businessPolicyDraft();
             d.title = accented80;
             return d;
         }(),
         {}},
        {"a custom label of 51",
         [] {
             auto d = businessPolicyDraft();
             d.sku = " " + std::string(51, 's') + " ";
             return d;
         }(),
         {"Custom label (SKU) has 51 characters; eBay takes at most 50. Shorten it and save again."}},
        {"a condition description of 1001",
         [] {
             auto d = businessPolicyDraft();
             d.conditionDescription = std::string(1001, 'c');
             return d;
         }(),
         {"Condition description has 1001 characters; eBay takes at most 1000. Shorten it and save again."}},
        {"an item location of 201",
         with(with(businessPolicyDraft(), Field::merchantLocationKey, ""), Field::legacyLocationName,
              std::string(201, 'l')),
         {"Item location has 201 characters; eBay takes at most 200. Shorten it and save again."}},
    };
    for (const auto& c : cases) EXPECT_EQ(issuesOf(store, c.draft), c.issues) << c.name;
}

TEST(DraftReadinessEvaluatorTest, StoreCategoryMustMatchASyncedOneWhenAnyAreSynced)
{
    const std::string storeIssue = "Store category must match a synced eBay store category.";
    Store store;
    EXPECT_EQ(issuesOf(store, with(businessPolicyDraft(), Field::storeCategoryID, "Clothing > Shirts")), Strings{});
    EXPECT_EQ(issuesOf(store, with(businessPolicyDraft(), Field::storeCategoryID, "Toys")), Strings{storeIssue});
    // A text that holds a synced category's name names another category.
    EXPECT_EQ(issuesOf(store, with(businessPolicyDraft(), Field::storeCategoryID, "Vintage Shirts")),
              Strings{storeIssue});

    auto account = sellerAccount();
    account.storeCategories.clear();
    store.account = std::make_shared<EbayAccountDataSnapshot>(account);
    EXPECT_EQ(issuesOf(store, with(businessPolicyDraft(), Field::storeCategoryID, "Toys")), Strings{});
    store.account = nullptr;
    const auto withoutAccount = issuesOf(store, with(businessPolicyDraft(), Field::storeCategoryID, "Toys"));
    EXPECT_EQ(std::count(withoutAccount.begin(), withoutAccount.end(), storeIssue), 0);
}

TEST(DraftReadinessEvaluatorTest, LiveListingsMustBeFixedPrice)
{
    Store store;
    auto snapshot = legacyTradingDraft();
    snapshot.description.clear();
    EXPECT_EQ(issuesOf(store, with(snapshot, Field::sourceListingType, " Chinese "), liveBase, std::nullopt, {}),
              Strings{"This editor can only publish fixed-price listings; eBay reports this listing as Chinese."});
    EXPECT_EQ(issuesOf(store, with(snapshot, Field::sourceListingType, "StoresFixedPrice"), liveBase, std::nullopt, {}),
              Strings{});
    // A stored type is quoted by its start, never whole.
    EXPECT_EQ(issuesOf(store, with(snapshot, Field::sourceListingType, std::string(100'000, 'C')), liveBase,
                       std::nullopt, {}),
              Strings{"This editor can only publish fixed-price listings; eBay reports this listing as " +
                      std::string(30, 'C') + "...."});
}

TEST(DraftReadinessEvaluatorTest, RepeatedSentencesAreShownOnceInTheirFirstForm)
{
    EXPECT_EQ(DraftReadinessEvaluator::normalizedStoredFieldNames(
                  {" Title is required. ", "", "title IS required.", "Add at least one photo.", "  "}),
              (Strings{"Title is required.", "Add at least one photo."}));
}

TEST(DraftReadinessEvaluatorTest, FieldReaders)
{
    EXPECT_EQ(DraftReadinessEvaluator::decimalAmount("$1,250"), Decimal(1250));
    for (const char* none : {"0", "-1", "word", "", " "})
        EXPECT_EQ(DraftReadinessEvaluator::decimalAmount(none), std::nullopt) << none;

    const auto snapshot = with(with(businessPolicyDraft(), Field::offerMinimumAmount, "word"),
                               Field::offerAutoAcceptAmount, "  ");
    const auto word = DraftReadinessEvaluator::optionalDecimalFieldValue(Field::offerMinimumAmount, snapshot);
    EXPECT_FALSE(word.isBlank);
    EXPECT_FALSE(word.value.has_value());
    EXPECT_TRUE(DraftReadinessEvaluator::optionalDecimalFieldValue(Field::offerAutoAcceptAmount, snapshot).isBlank);
    EXPECT_TRUE(DraftReadinessEvaluator::optionalDecimalFieldValue(Field::currency, snapshot).isBlank);

    for (const char* on : {"TRUE", " yes! ", "On", "enabled", "1", "(yes)"})
        EXPECT_TRUE(DraftReadinessEvaluator::isBooleanFieldEnabled("k", with({}, "k", on), false)) << on;
    for (const char* off : {"no", "0", "off", "y", "false"})
        EXPECT_FALSE(DraftReadinessEvaluator::isBooleanFieldEnabled("k", with({}, "k", off), true)) << off;
    EXPECT_TRUE(DraftReadinessEvaluator::isBooleanFieldEnabled("k", with({}, "k", " "), true));
    EXPECT_FALSE(DraftReadinessEvaluator::isBooleanFieldEnabled("missing", {}, false));
}

} // namespace
} // namespace quendral
