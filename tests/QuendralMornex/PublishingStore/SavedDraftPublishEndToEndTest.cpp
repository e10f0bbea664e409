// A saved draft with three photos published through the real store, the real
// resolver, token handling, media upload and Trading request against the fake
// eBay, and what the seller's files look like afterwards.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Text.h"
#include "QuendralMornex/DraftStore/DraftStore.h"
#include "QuendralMornex/PublishingStore/DraftPublishStoreFixture.h"
#include "QuendralMornex/SellerListingsStore/SellerListingsStore.h"
#include "QuendralWorkflowCore/DraftFields/CustomItemSpecificRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftListingFieldRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftPackageFieldRules.h"
#include "QuendralWorkflowCore/DraftReadiness/DraftReadinessEvaluator.h"
#include "QuendralWorkflowCore/EbayAccountSync/EbaySnapshotStore.h"
#include "QuendralWorkflowCore/Profile/ProfileSecretsStore.h"
#include "support/EbayConditionShapes.h"
#include "support/FakeEbayTrading.h"
#include "support/ImageFixtures.h"

namespace quendral {
namespace {

struct SavedDraftPublishEndToEndTest : ::testing::Test, test_support::DraftPublishStoreFixture {
    SavedDraftPublishEndToEndTest() { prepareSellerAndDraft(); }

    std::vector<std::string> sent(const std::string& path) const
    {
        return FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").at(0), path);
    }
    static bool has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    /// What readiness names for `draft` as the screens show it.
    std::vector<std::string> draftReadinessIssues()
    {
        const std::optional<TradingShippingDetailsSnapshot> noDetails;
        return store()
            .sellerMarketplaceListingReadiness(
                {.snapshot = draft.editorSnapshot, .images = draft.images, .legacyShippingDetails = noDetails},
                store().draftReadinessEvaluatorDependencies())
            .issues;
    }
    /// Publishes the saved draft and expects it refused naming `named`, with nothing sent to eBay.
    void expectRefusedBeforeAnyRequest(const std::string& named)
    {
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        const std::string refusal = messageOf([&] { publish(); });
        EXPECT_NE(refusal.find(named), std::string::npos) << refusal;
        EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
    }
    /// What became of `listed`, saved and published as the screens do.
    struct ConditionOutcome {
        /// The ConditionID eBay received; empty when nothing went to eBay.
        std::string sentConditionID;
        /// What the publish refused with; empty when it listed the item.
        std::string refusal;
        /// What readiness names for the draft as the screens show it.
        std::vector<std::string> readinessIssues;
    };
    ConditionOutcome publishedCondition(SavedListingDraft listed, const std::string& itemID)
    {
        saveDraft(std::move(listed));
        trading.setAnswer("AddFixedPriceItem", createdAnswer(itemID));
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        ConditionOutcome outcome;
        outcome.refusal = messageOf([&] { EXPECT_EQ(publish().listingID, itemID); });
        if (outcome.refusal == "<no error>") outcome.refusal.clear();
        outcome.readinessIssues = draftReadinessIssues();
        const auto& requests = trading.requests("AddFixedPriceItem");
        EXPECT_EQ(requests.size(), sentBefore + (outcome.refusal.empty() ? 1 : 0)) << "a refused item goes nowhere";
        if (requests.size() == sentBefore + 1) {
            outcome.sentConditionID = text::join(
                FakeEbayTrading::requestElementTexts(requests.back(), "Item/ConditionID"), ", ");
        }
        return outcome;
    }
    /// The fixture's draft in `categoryID` with this condition and these
    /// condition fields in place of its card's own.
    SavedListingDraft draftWithCondition(const std::string& categoryID, const std::string& condition,
                                         const std::map<std::string, std::string>& fields = {})
    {
        SavedListingDraft made = makeDraft();
        made.editorSnapshot.sku = "QM-CONDITION-" + made.id.uuidString().substr(0, 8);
        made.editorSnapshot.categoryID = categoryID;
        made.editorSnapshot.condition = condition;
        made.editorSnapshot.recommendedFieldNames.clear();
        auto& values = made.editorSnapshot.fieldValuesByName;
        for (const char* name : {"Player/Athlete", "Professional Grader", "Grade", "Certification Number"})
            values.erase(name);
        for (const auto& [name, value] : fields) values[name] = value;
        return made;
    }
    /// A category eBay lists with these conditions (id, description) and a required Sport.
    void offerCategory(const std::string& categoryID, const std::vector<std::pair<std::string, std::string>>& listed)
    {
        taxonomy.setItemAspects("0", categoryID, R"({"aspects":[{"localizedAspectName":"Sport",
            "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}}]})");
        nlohmann::json conditions = nlohmann::json::array();
        for (const auto& [id, description] : listed)
            conditions.push_back({{"conditionId", id}, {"conditionDescription", description}});
        taxonomy.setConditionPolicy(
            "EBAY_US", categoryID,
            nlohmann::json{{"categoryId", categoryID}, {"categoryTreeId", "0"}, {"itemConditions", conditions}}.dump());
    }

    /// The account's two shipping policies, 60 "Ground" and 601 "Express",
    /// and its two locations, WH-1 "North shop" at the account's postal code
    /// and WH-12 "South shop" at 97212.
    void offerTwoPoliciesAndTwoLocations()
    {
        EbayAccountDataSnapshot account = store().ebayAccount()->ebayAccountDataByEnvironment().at(
            EbayEnvironment::production);
        account.policies.fulfillmentPolicies = {{.policyID = "60", .name = "Ground"},
                                                {.policyID = "601", .name = "Express"}};
        EbayInventoryLocationSummary north = account.inventoryLocations.front();
        north.merchantLocationKey = "WH-1";
        north.name = "North shop";
        EbayInventoryLocationSummary south = north;
        south.merchantLocationKey = "WH-12";
        south.name = "South shop";
        south.postalCode = "97212";
        account.inventoryLocations = {north, south};
        store().ebayAccount()->setEbayAccountDataByEnvironment({{EbayEnvironment::production, account}});
    }
    /// Saves the fixture's draft with these field values in place of its own
    /// and expects readiness and the publish to name `issue`, with nothing sent to eBay.
    void expectFieldsRefused(const std::map<std::string, std::string>& fields, const std::string& issue)
    {
        saveDraftWithFields(fields);
        EXPECT_EQ(draftReadinessIssues(), std::vector<std::string>{issue});
        expectRefusedBeforeAnyRequest(issue);
    }
    /// Saves the fixture's draft with these field values in place of its own,
    /// expects readiness to name nothing and publishes it as `listing`: the
    /// request eBay received, or nothing where not exactly one went.
    std::optional<RecordedRequest> publishedWithFields(const std::map<std::string, std::string>& fields,
                                                       const std::string& listing)
    {
        saveDraftWithFields(fields);
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        const std::vector<std::string> issues = draftReadinessIssues();
        EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
        trading.setAnswer("AddFixedPriceItem", createdAnswer(listing));
        EXPECT_EQ(publish().listingID, listing);
        const std::vector<RecordedRequest> requests = trading.requests("AddFixedPriceItem");
        EXPECT_EQ(requests.size(), sentBefore + 1);
        if (requests.size() != sentBefore + 1) return std::nullopt;
        return requests.back();
    }
    /// `expectFieldsRefused` where an issue is given, and nothing then; else
    /// `publishedWithFields` as the listing after `listing`, which it moves on.
    std::optional<RecordedRequest> publishedUnlessRefused(const std::map<std::string, std::string>& fields,
                                                          const std::string& issue, std::string& listing)
    {
        if (!issue.empty()) {
            expectFieldsRefused(fields, issue);
            return std::nullopt;
        }
        listing = std::to_string(std::stoll(listing) + 1);
        std::optional<RecordedRequest> request = publishedWithFields(fields, listing);
        EXPECT_TRUE(request.has_value()) << "one request went to eBay";
        return request;
    }
    /// Saves the fixture's draft with these field values in place of its own.
    void saveDraftWithFields(const std::map<std::string, std::string>& fields)
    {
        SavedListingDraft card = makeDraft();
        for (const auto& [name, value] : fields) card.editorSnapshot.fieldValuesByName[name] = value;
        saveDraft(card);
    }
};

TEST_F(SavedDraftPublishEndToEndTest, ASavedDraftBecomesALiveListingAndMovesToThePublishedHistory)
{
    const EbayDraftUploadResult result = publish();
    EXPECT_EQ(result.listingID, listingID);
    EXPECT_EQ(result.sku, "QM-GRIFFEY-89");

    // Three photos went to the media service as multipart files, in order.
    const auto uploads = media.uploads();
    ASSERT_EQ(uploads.size(), 3U);
    const auto photo = [](const char* name) {
        const Bytes jpeg = test::smallJpeg(name);
        return std::string(jpeg.begin(), jpeg.end());
    };
    EXPECT_EQ(uploads.at(0).content, photo("front"));
    EXPECT_EQ(uploads.at(1).content, photo("back"));
    EXPECT_EQ(uploads.at(2).content, photo("slab"));
    for (const auto& upload : uploads) EXPECT_EQ(upload.authorization, std::string("Bearer ") + accessToken);

    // The listing request carries what the store resolved.
    ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), 1U);
    EXPECT_EQ(FakeEbayTrading::requestToken(trading.requests("AddFixedPriceItem").at(0)), accessToken);
    EXPECT_EQ(sent("Item/Title"), std::vector<std::string>{"1989 Upper Deck Ken Griffey Jr. #1 Rookie PSA 10"});
    EXPECT_EQ(sent("Item/PrimaryCategory/CategoryID"), std::vector<std::string>{"183454"});
    EXPECT_EQ(sent("Item/ConditionID"), std::vector<std::string>{"2750"});
    EXPECT_EQ(sent("ConditionDescriptor/Name"), (std::vector<std::string>{"27501", "27502", "27503"}));
    EXPECT_EQ(sent("ConditionDescriptor/Value"), (std::vector<std::string>{"275010", "275020"}));
    EXPECT_EQ(sent("ConditionDescriptor/AdditionalInfo"), std::vector<std::string>{"43817291"});
    EXPECT_EQ(sent("NameValueList/Name"), (std::vector<std::string>{"Player/Athlete", "Sport"}));
    EXPECT_EQ(sent("NameValueList/Value"), (std::vector<std::string>{"Ken Griffey Jr.", "Baseball"}));
    EXPECT_EQ(sent("ShippingPackageDetails/ShippingPackage"), std::vector<std::string>{"PackageThickEnvelope"});
    EXPECT_EQ(sent("ShippingPackageDetails/PackageLength"), std::vector<std::string>{"8"});
    EXPECT_EQ(sent("SellerShippingProfile/ShippingProfileID"), std::vector<std::string>{"6200001"});
    EXPECT_EQ(sent("SellerPaymentProfile/PaymentProfileID"), std::vector<std::string>{"6200002"});
    EXPECT_EQ(sent("SellerReturnProfile/ReturnProfileID"), std::vector<std::string>{"6200003"});
    EXPECT_EQ(sent("Item/StartPrice"), std::vector<std::string>{"249.50"});
    EXPECT_EQ(sent("Item/PostalCode"), std::vector<std::string>{"97201"});
    EXPECT_EQ(sent("PictureDetails/PictureURL"),
              (std::vector<std::string>{FakeEbayMedia::hostedURL(1), FakeEbayMedia::hostedURL(2),
                                        FakeEbayMedia::hostedURL(3)}));

    // The draft left "saved-drafts.json" and entered "published-drafts.json"
    // with its photos copied into "published-images".
    const DraftStorageCoordinator files = draftFiles();
    EXPECT_TRUE(files.loadSavedDrafts().empty());
    const auto published = files.loadPublishedDrafts();
    ASSERT_EQ(published.size(), 1U);
    EXPECT_EQ(published.at(0).sourceDraftID, draft.id);
    EXPECT_EQ(published.at(0).publishEvents.at(0).listingID, listingID);
    ASSERT_EQ(published.at(0).images.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto copy = files.publishedDraftImagesFolder / published.at(0).images.at(i).storedFilename;
        EXPECT_EQ(files::readFile(copy), test::smallJpeg(i == 0 ? "front" : i == 1 ? "back" : "slab"));
    }
    EXPECT_EQ(store().drafts()->publishedDraftModel()->rowCount(), 1);
    EXPECT_EQ(store().drafts()->savedDraftModel()->rowCount(), 0);

    // The cached listings gained the listing, on disk and in the listings model.
    const auto cached = store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production);
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->activeListings.size(), 1U);
    EXPECT_EQ(cached->activeListings.at(0).listingID, listingID);
    EXPECT_EQ(cached->activeListings.at(0).currentPrice, "249.50");
    EXPECT_EQ(store().sellerListings()->activeListings()->rowCount(), 1);

    // The upload log tells the story; no token or secret is in any file.
    const auto lines = uploadLogLines();
    for (const char* line :
         {"=== eBay Draft Upload Started ===", "Environment: Live", "Readiness check: PASSED",
          "OAuth preflight: SUCCESS", "Submitting Trading AddFixedPriceItem request.",
          "Uploaded 3 image(s) to eBay media.", "Result: SUCCESS",
          "Draft archived to published listings and removed from active drafts.",
          "Cached seller listings seeded for published draft.", "=== eBay Draft Upload Finished ==="})
        EXPECT_TRUE(has(lines, line)) << line << "\n" << text::join(lines, "\n");
    expectNoSecretInAnyFile();
}

// A graded card in a category the stored catalog lacks: its condition policy
// comes from eBay under eBay's names, so the grade eBay requires holds the
// publish back by name, and once given every descriptor goes to eBay.
TEST_F(SavedDraftPublishEndToEndTest, AGradedCardFromEbaysConditionPolicyNamesItsMissingGradeThenSendsItsDescriptors)
{
    const std::string cards = "261328";
    taxonomy.setItemAspects("0", cards, R"({"aspects":[{"localizedAspectName":"Sport",
        "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}}]})");
    taxonomy.setConditionPolicy("EBAY_US", cards, FakeEbayTaxonomy::tradingCardConditionPolicy(cards));
    SavedListingDraft card = makeDraft();
    card.editorSnapshot.categoryID = cards;
    card.editorSnapshot.categoryPath =
        "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Sports Trading Card Singles";
    card.editorSnapshot.recommendedFieldNames.clear();
    card.editorSnapshot.fieldValuesByName.erase("Player/Athlete");
    card.editorSnapshot.fieldValuesByName.erase("Grade");
    saveDraft(card);

    const std::string refusal = messageOf([&] { publish(); });
    EXPECT_NE(refusal.find("'Grade' is required for condition 'Graded'."), std::string::npos) << refusal;
    EXPECT_TRUE(trading.requests("AddFixedPriceItem").empty());

    // The category is kept with eBay's usage, and readiness names the grade too.
    const DraftCategoryEditMetadata metadata = store().draftCategoryEditMetadata(cards);
    ASSERT_EQ(metadata.conditionMetadata.size(), 2U);
    const auto& graded = metadata.conditionMetadata.at(0).conditionDescriptors;
    ASSERT_EQ(graded.size(), 3U);
    EXPECT_EQ(graded.at(1).descriptorName, "Grade");
    EXPECT_EQ(graded.at(1).usage, "REQUIRED");
    EXPECT_EQ(graded.at(1).applicableDescriptorIDs, std::vector<std::string>{"27501"});
    EXPECT_EQ(graded.at(2).mode, "FREE_TEXT");
    EXPECT_EQ(graded.at(2).maxLength, 30);
    const std::optional<TradingShippingDetailsSnapshot> noDetails;
    const auto readiness = store().sellerMarketplaceListingReadiness(
        {.snapshot = draft.editorSnapshot, .images = draft.images, .legacyShippingDetails = noDetails},
        store().draftReadinessEvaluatorDependencies());
    EXPECT_TRUE(std::any_of(readiness.issues.begin(), readiness.issues.end(), [](const std::string& issue) {
        return issue.find("'Grade' is required for condition 'Graded'.") != std::string::npos;
    })) << text::join(readiness.issues, "\n");

    // The grade given, the listing carries the three descriptors.
    ListingEditorSnapshot withGrade = draft.editorSnapshot;
    withGrade.fieldValuesByName["Grade"] = "9";
    EXPECT_EQ(publish(withGrade, draft.images).listingID, listingID);
    EXPECT_EQ(sent("Item/ConditionID"), std::vector<std::string>{"2750"});
    EXPECT_EQ(sent("ConditionDescriptors/ConditionDescriptor/Name"),
              (std::vector<std::string>{"27501", "27502", "27503"}));
    EXPECT_EQ(sent("ConditionDescriptor/Value"), (std::vector<std::string>{"275010", "275022"}));
    EXPECT_EQ(sent("ConditionDescriptor/AdditionalInfo"), std::vector<std::string>{"43817291"});
}

// Non-Sport Trading Card Singles as eBay's condition policy describes them,
// with eBay's default grader, grade and card condition: readiness, the
// upload's refusal and the listing request all go by what the seller typed.
// A default never fills a blank or wrong field, a certification number
// longer than eBay takes is refused rather than cut, and the condition the
// seller chose decides which descriptors apply: one the category does not
// list is named, never read as Graded from a grade left beside it. A Grade
// eBay requires is asked for even where it names a grader eBay only
// recommends, and is sent only with that grader.
TEST_F(SavedDraftPublishEndToEndTest, ACardIsJudgedAndListedByWhatTheSellerTypedNeverByEbaysDefaults)
{
    const std::string cards = "183050";
    // A card category whose policy also lists Used, so that a seller can choose it.
    const std::string cardsWithUsed = "183051";
    // A card category whose Grade names a grader that is only recommended.
    const std::string cardsGraderRecommended = "261328";
    const std::string aspects = R"({"aspects":[{"localizedAspectName":"Sport",
        "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}}]})";
    taxonomy.setItemAspects("0", cards, aspects);
    taxonomy.setItemAspects("0", cardsWithUsed, aspects);
    taxonomy.setItemAspects("0", cardsGraderRecommended, aspects);
    taxonomy.setConditionPolicy("EBAY_US", cards, FakeEbayTaxonomy::tradingCardConditionPolicy(cards));
    taxonomy.setConditionPolicy(
        "EBAY_US", cardsGraderRecommended,
        FakeEbayTaxonomy::tradingCardConditionPolicyWithRecommendedGrader(cardsGraderRecommended));
    nlohmann::json withUsed = nlohmann::json::parse(FakeEbayTaxonomy::tradingCardConditionPolicy(cardsWithUsed));
    withUsed["itemConditions"].push_back({{"conditionId", "3000"}, {"conditionDescription", "Used"}});
    taxonomy.setConditionPolicy("EBAY_US", cardsWithUsed, withUsed.dump());

    const std::string psa = "Professional Sports Authenticator (PSA)";
    const std::string psaGrades = "Allowed: 10, 9, 8.5, 8, Authentic";
    const std::string graders = "Allowed: Professional Sports Authenticator (PSA), Beckett Collectors Club Grading "
                                "(BCCG), Beckett Grading Services (BGS), Certified Guaranty Company (CGC), Sportscard "
                                "Guaranty Corporation (SGC), Other";
    const std::string longNumber(31, '7');
    struct Row {
        std::string label;
        std::string categoryID;
        std::string condition;
        std::map<std::string, std::string> fields;
        /// The sentence readiness shows and the upload refuses with; empty when the card is listed.
        std::string refusal;
        std::string sentConditionID;
        std::vector<std::string> sentNames, sentValues, sentInfo;
    };
    const std::vector<Row> rows = {
        {"a grade the grader does not give",
         cards,
         "Graded",
         {{"Professional Grader", psa}, {"Grade", "9.5"}},
         "Value '9.5' is not valid for 'Grade'. " + psaGrades},
        {"a grader by its abbreviation, as the built-in list names it",
         cards,
         "Graded",
         {{"Professional Grader", "BGS"}, {"Grade", "9"}},
         "",
         "2750",
         {"27501", "27502"},
         {"275013", "275022"},
         {}},
        {"a grader eBay does not name so",
         cards,
         "Graded",
         {{"Professional Grader", "Beckett"}, {"Grade", "9"}},
         "Value 'Beckett' is not valid for 'Professional Grader'. " + graders},
        {"a grade in words",
         cards,
         "Graded",
         {{"Professional Grader", psa}, {"Grade", "Ten"}},
         "Value 'Ten' is not valid for 'Grade'. " + psaGrades},
        {"no grade",
         cards,
         "Graded",
         {{"Professional Grader", psa}, {"Grade", " "}},
         "'Grade' is required for condition 'Graded'."},
        {"no grader", cards, "Graded", {{"Grade", "9"}}, "'Professional Grader' is required for condition 'Graded'."},
        {"no card condition", cards, "Ungraded", {}, "'Card Condition' is required for condition 'Ungraded'."},
        {"a certification number longer than eBay takes",
         cards,
         "Graded",
         {{"Professional Grader", psa}, {"Grade", "9"}, {"Certification Number", longNumber}},
         "'Certification Number' can have at most 30 characters. Shorten it and save again."},
        {"a graded card as typed",
         cards,
         "Graded",
         {{"Professional Grader", psa}, {"Grade", "9"}, {"Certification Number", std::string(30, '7')}},
         "",
         "2750",
         {"27501", "27502", "27503"},
         {"275010", "275022"},
         {std::string(30, '7')}},
        {"an ungraded card as typed",
         cards,
         "Ungraded",
         {{"Card Condition", "Excellent"}},
         "",
         "4000",
         {"40001"},
         {"400011"},
         {}},
        {"Used with a grade left from before", cardsWithUsed, "Used", {{"Grade", "10"}}, "", "3000", {}, {}, {}},
        {"an unlisted condition with a grader and a grade left from before",
         cards,
         "Ungraded card",
         {{"Professional Grader", psa}, {"Grade", "10"}},
         "Condition 'Ungraded card' is not valid for this category. Allowed: Graded [2750], Ungraded [4000]"},
        {"an unlisted condition that holds the word Graded",
         cards,
         "Not graded",
         {{"Professional Grader", psa}, {"Grade", "10"}},
         "Condition 'Not graded' is not valid for this category. Allowed: Graded [2750], Ungraded [4000]"},
        {"Used where the category lists only Graded and Ungraded",
         cards,
         "Used",
         {{"Professional Grader", psa}, {"Grade", "10"}},
         "Condition 'Used' is not valid for this category. Allowed: Graded [2750], Ungraded [4000]"},
        {"a required grade whose recommended grader is blank",
         cardsGraderRecommended,
         "Graded",
         {{"Professional Grader", " "}},
         "'Grade' is required for condition 'Graded'."},
        {"a grade without the grader it goes with",
         cardsGraderRecommended,
         "Graded",
         {{"Grade", "9"}},
         "'Professional Grader' is required with 'Grade' for condition 'Graded'."},
        {"a graded card whose grader is only recommended",
         cardsGraderRecommended,
         "Graded",
         {{"Professional Grader", psa}, {"Grade", "9"}},
         "",
         "2750",
         {"27501", "27502"},
         {"275010", "275022"},
         {}},
    };
    int listed = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.sku = "QM-CARD-" + std::to_string(listed + 1);
        card.editorSnapshot.categoryID = row.categoryID;
        card.editorSnapshot.categoryPath = "Collectibles > Non-Sport Trading Cards > Non-Sport Trading Card Singles";
        card.editorSnapshot.recommendedFieldNames.clear();
        card.editorSnapshot.condition = row.condition;
        auto& fields = card.editorSnapshot.fieldValuesByName;
        for (const char* name : {"Player/Athlete", "Professional Grader", "Grade", "Certification Number"})
            fields.erase(name);
        for (const auto& [name, value] : row.fields) fields[name] = value;
        saveDraft(card);

        // Readiness as the screens show it, once the publish has read the category from eBay.
        const auto readinessIssues = [&] {
            const std::optional<TradingShippingDetailsSnapshot> noDetails;
            return store()
                .sellerMarketplaceListingReadiness(
                    {.snapshot = draft.editorSnapshot, .images = draft.images, .legacyShippingDetails = noDetails},
                    store().draftReadinessEvaluatorDependencies())
                .issues;
        };
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        if (!row.refusal.empty()) {
            const std::string refusal = messageOf([&] { publish(); });
            EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
            EXPECT_EQ(refusal.find("API request failed"), std::string::npos) << refusal;
            EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
            EXPECT_EQ(readinessIssues(), std::vector<std::string>{row.refusal});
            continue;
        }
        const std::string itemID = "11055445939" + std::to_string(++listed);
        trading.setAnswer("AddFixedPriceItem", createdAnswer(itemID));
        EXPECT_EQ(publish().listingID, itemID);
        const std::vector<std::string> issues = readinessIssues();
        EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
        ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
        const auto sentNow = [&](const std::string& path) {
            return FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").back(), path);
        };
        EXPECT_EQ(sentNow("Item/ConditionID"), std::vector<std::string>{row.sentConditionID});
        EXPECT_EQ(sentNow("ConditionDescriptors/ConditionDescriptor/Name"), row.sentNames);
        EXPECT_EQ(sentNow("ConditionDescriptor/Value"), row.sentValues);
        EXPECT_EQ(sentNow("ConditionDescriptor/AdditionalInfo"), row.sentInfo);
    }
}

// A card's grade and condition from a draft file, as the seller typed them or
// as the model read them off a slab's label, against the lists eBay's
// condition policy gives: each names a listed value only as the one matcher
// of a seller's text reads it. A number is the listed number it equals ("1.0"
// is the grade 1); its digits run together or spaced apart ("15", "1 0",
// "95") and a condition with another mark in it ("Un.graded") name nothing,
// and are named by readiness and refused before any request, where they went
// to eBay as 1.5, 10, 9.5 and Ungraded.
TEST_F(SavedDraftPublishEndToEndTest, AStoredGradeOrConditionGoesToEbayOnlyAsTheListedValueItNames)
{
    const std::string cards = "183050";
    taxonomy.setItemAspects("0", cards, R"({"aspects":[{"localizedAspectName":"Sport",
        "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}}]})");
    // eBay's grades run on down to 1, before Authentic.
    nlohmann::json policy = nlohmann::json::parse(FakeEbayTaxonomy::tradingCardConditionPolicy(cards));
    nlohmann::json& grades = policy["itemConditions"][0]["conditionDescriptors"][1]["conditionDescriptorValues"];
    for (const auto& [id, name] :
         std::vector<std::pair<std::string, std::string>>{{"2750216", "2"}, {"2750217", "1.5"}, {"2750218", "1"}})
        grades.insert(grades.end() - 1, nlohmann::json::object({{"conditionDescriptorValueId", id},
                                                                {"conditionDescriptorValueName", name}}));
    taxonomy.setConditionPolicy("EBAY_US", cards, policy.dump());
    // A card category whose policy names its conditions but no descriptors:
    // the built-in list of grades stands in.
    const std::string bareCards = "261328";
    taxonomy.setItemAspects("0", bareCards, R"({"aspects":[{"localizedAspectName":"Sport",
        "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}}]})");
    nlohmann::json barePolicy = nlohmann::json::parse(FakeEbayTaxonomy::tradingCardConditionPolicy(bareCards));
    for (nlohmann::json& condition : barePolicy["itemConditions"]) condition.erase("conditionDescriptors");
    taxonomy.setConditionPolicy("EBAY_US", bareCards, barePolicy.dump());

    const std::string psa = "Professional Sports Authenticator (PSA)";
    const std::string bgs = "Beckett Grading Services (BGS)";
    const auto notValid = [](const std::string& grade, const std::string& allowed) {
        return "Value '" + grade + "' is not valid for 'Grade'. Allowed: " + allowed;
    };
    const std::string psaGrades = "10, 9, 8.5, 8, 2, 1.5, 1, Authentic";
    const std::string bgsGrades = "10, 9.5, 9, 8.5, 8, 2, 1.5, 1, Authentic";
    // The grades of the built-in list.
    const std::string listedGrades = "10, 9.5, 9, 8.5, 8, 7.5, 7, 6.5, 6, 5.5, 5, 4.5, ...";
    struct Row {
        std::string condition;
        std::map<std::string, std::string> fields;
        /// The sentence readiness shows and the upload refuses with; empty when the card is listed.
        std::string refusal;
        std::string sentConditionID;
        std::vector<std::string> sentValues;
        std::string category = "183050";
    };
    const std::vector<Row> rows = {
        {"Graded", {{"Professional Grader", psa}, {"Grade", "1.0"}}, "", "2750", {"275010", "2750218"}},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "8.50"}}, "", "2750", {"275010", "275023"}},
        {"Graded", {{"Professional Grader", bgs}, {"Grade", "9.50"}}, "", "2750", {"275013", "275021"}},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "1 0"}}, notValid("1 0", psaGrades)},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "15"}}, notValid("15", psaGrades)},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "85"}}, notValid("85", psaGrades)},
        {"Graded", {{"Professional Grader", bgs}, {"Grade", "95"}}, notValid("95", bgsGrades)},
        {"Graded", {{"Professional Grader", bgs}, {"Grade", "9 5"}}, notValid("9 5", bgsGrades)},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "1.0"}}, "", "2750", {"275010", "2750218"}, bareCards},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "10.0"}}, "", "2750", {"275010", "275020"}, bareCards},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "95"}}, notValid("95", listedGrades), "", {}, bareCards},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "1 0"}}, notValid("1 0", listedGrades), "", {}, bareCards},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "15"}}, notValid("15", listedGrades), "", {}, bareCards},
        // A grader by its name, its name without its abbreviation, or the
        // abbreviation alone, in eBay's list as in the built-in one.
        {"Graded", {{"Professional Grader", "PSA"}, {"Grade", "10"}}, "", "2750", {"275010", "275020"}},
        {"Graded", {{"Professional Grader", "psa"}, {"Grade", "10"}}, "", "2750", {"275010", "275020"}},
        {"Graded",
         {{"Professional Grader", "Professional Sports Authenticator"}, {"Grade", "10"}},
         "",
         "2750",
         {"275010", "275020"}},
        {"Graded", {{"Professional Grader", "bgs"}, {"Grade", "9.5"}}, "", "2750", {"275013", "275021"}},
        {"Graded", {{"Professional Grader", "PSA"}, {"Grade", "10"}}, "", "2750", {"275010", "275020"}, bareCards},
        {"Graded",
         {{"Professional Grader", "Professional Sports Authenticator"}, {"Grade", "10"}},
         "",
         "2750",
         {"275010", "275020"},
         bareCards},
        // A worded grade that a word before it denies names none.
        {"Graded",
         {{"Professional Grader", psa}, {"Grade", "Authentic"}},
         "",
         "2750",
         {"275010", "2750219"},
         bareCards},
        {"Graded",
         {{"Professional Grader", psa}, {"Grade", "PSA Authentic"}},
         "",
         "2750",
         {"275010", "2750219"},
         bareCards},
        {"Graded",
         {{"Professional Grader", psa}, {"Grade", "Not authentic"}},
         notValid("Not authentic", listedGrades),
         "",
         {},
         bareCards},
        {"Graded",
         {{"Professional Grader", psa}, {"Grade", "Non-authentic"}},
         notValid("Non-authentic", listedGrades),
         "",
         {},
         bareCards},
        {"Graded",
         {{"Professional Grader", psa}, {"Grade", "Not a 10, a 9"}},
         "",
         "2750",
         {"275010", "275022"},
         bareCards},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "Not authentic"}}, notValid("Not authentic", psaGrades)},
        {"UN-GRADED", {{"Card Condition", "excellent"}}, "", "4000", {"400011"}},
        {"Un.graded",
         {{"Card Condition", "Excellent"}},
         "Condition 'Un.graded' is not valid for this category. Allowed: Graded [2750], Ungraded [4000]"},
    };
    int listed = 0;
    for (const Row& row : rows) {
        std::string label = row.category + " " + row.condition;
        for (const auto& [name, value] : row.fields) label += ", " + name + " '" + value + "'";
        SCOPED_TRACE(label);
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.sku = "QM-GRADE-" + std::to_string(listed + 1);
        card.editorSnapshot.categoryID = row.category;
        card.editorSnapshot.categoryPath = "Collectibles > Non-Sport Trading Cards > Non-Sport Trading Card Singles";
        card.editorSnapshot.recommendedFieldNames.clear();
        card.editorSnapshot.condition = row.condition;
        auto& fields = card.editorSnapshot.fieldValuesByName;
        for (const char* name : {"Player/Athlete", "Professional Grader", "Grade", "Certification Number"})
            fields.erase(name);
        for (const auto& [name, value] : row.fields) fields[name] = value;
        saveDraft(card);

        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        if (!row.refusal.empty()) {
            const std::string refusal = messageOf([&] { publish(); });
            EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
            EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
            EXPECT_EQ(draftReadinessIssues(), std::vector<std::string>{row.refusal});
            continue;
        }
        const std::string itemID = "11055445940" + std::to_string(++listed);
        trading.setAnswer("AddFixedPriceItem", createdAnswer(itemID));
        EXPECT_EQ(publish().listingID, itemID);
        const std::vector<std::string> issues = draftReadinessIssues();
        EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
        ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
        const auto sentNow = [&](const std::string& path) {
            return FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").back(), path);
        };
        EXPECT_EQ(sentNow("Item/ConditionID"), std::vector<std::string>{row.sentConditionID});
        EXPECT_EQ(sentNow("ConditionDescriptor/Value"), row.sentValues);
    }
    // The editor shows the condition each text names, and a text naming none as typed.
    const DraftCategoryEditMetadata metadata = store().draftCategoryEditMetadata(cards);
    for (const auto& [stored, shown] : std::vector<std::pair<std::string, std::string>>{
             {"un graded", "Ungraded"}, {"UN-GRADED", "Ungraded"}, {"Un.graded", "Un.graded"}}) {
        ListingEditorSnapshot snapshot = draft.editorSnapshot;
        snapshot.condition = stored;
        EXPECT_EQ(DraftListingFieldRules::conditionValue(snapshot, metadata), shown) << stored;
    }
}

// A condition text goes to eBay as the listed condition it names, else as
// the one eBay's own name of a condition or the enum the text states stands
// for by eBay's condition ids; never as a listed condition whose description
// it merely holds or denies, and a text naming none is refused by name, as
// the seller wrote it. Where New (1000) and Used (3000) are listed, "Like
// New", "Used - Like New", "Not new", "New other (see details)" and the
// stored code LIKE_NEW went as New, and "New other" went as New where New
// other (1500) is listed too: eBay's search tells new from used by that id.
// After that, "Not a brand new item" went as New, "New with tags", "New in
// box" and "Mint, never played" as Used by a default, and a refusal named
// "New other" as 'NEW_OTHER' and quoted a stored text of any length whole.
TEST_F(SavedDraftPublishEndToEndTest, AConditionTextGoesToEbayAsTheConditionItNamesNeverOneItHolds)
{
    const std::string newUsed = "9355";
    const std::string newOtherUsed = "9356";
    offerCategory(newUsed, {{"1000", "New"}, {"3000", "Used"}});
    offerCategory(newOtherUsed, {{"1000", "New"}, {"1500", "New other (see details)"}, {"3000", "Used"}});
    const auto refused = [](const std::string& written) {
        return "Condition '" + written + "' is not valid for this category. Allowed: New [1000], Used [3000]";
    };
    const std::string longText(1'000'000, 'x');
    // One letter carrying a hundred thousand marks: one character of 200 KB,
    // which the refusal quoted whole, a 200 KB readiness sentence.
    std::string markedLetter = "x";
    for (int mark = 0; mark < 100'000; ++mark) markedLetter += "\u0301";
    struct Row {
        std::string category;
        std::string condition;
        /// The eBay condition code stored beside the text; empty for none.
        std::string storedCode;
        std::string sentConditionID;
        std::string refusal;
    };
    const std::vector<Row> rows = {
        // Plain names and the phrases the table reads.
        {newUsed, "Like New", "", "3000"},
        {newUsed, "Used - Like New", "", "3000"},
        {newUsed, "", "LIKE_NEW", "3000"},
        {newUsed, "New", "LIKE_NEW", "3000"},
        {newUsed, "Brand new", "", "1000"},
        {newUsed, " new ", "", "1000"},
        {newUsed, "Used", "", "3000"},
        {newUsed, "Brand new in box", "", "1000"},
        {newUsed, "Brand new, not used", "", "1000"},
        {newOtherUsed, "New other", "", "1500"},
        {newOtherUsed, "new other (see details)", "", "1500"},
        {newOtherUsed, "Like New", "", "3000"},
        {newOtherUsed, "New", "", "1000"},
        // eBay's own names of its conditions, in every category.
        {newUsed, "New with tags", "", "1000"},
        {newUsed, "new with box", "", "1000"},
        {newUsed, "New/Factory Sealed", "", "1000"},
        {newUsed, "Pre-owned", "", "3000"},
        {newOtherUsed, "New without tags", "", "1500"},
        {newOtherUsed, "Open box", "", "1500"},
        {newUsed, "New without tags", "", "", refused("New without tags")},
        {newUsed, "New with defects", "", "", refused("New with defects")},
        // Denials, however spaced or far before the phrase.
        {newUsed, "Not a brand new item", "", "", refused("Not a brand new item")},
        {newUsed, "not  brand new", "", "", refused("not  brand new")},
        {newUsed, "It isn't like new", "", "", refused("It isn't like new")},
        {newUsed, "Not new", "", "", refused("Not new")},
        {newUsed, "Not brand new, lightly used", "", "", refused("Not brand new, lightly used")},
        // Texts naming no condition, refused as the seller wrote them.
        {newUsed, "New in box", "", "", refused("New in box")},
        {newUsed, "Sealed, new in box", "", "", refused("Sealed, new in box")},
        {newUsed, "Sealed in box", "", "", refused("Sealed in box")},
        {newUsed, "Mint, never played", "", "", refused("Mint, never played")},
        {newUsed, "New other (see details)", "", "", refused("New other (see details)")},
        {newUsed, "New other", "", "", refused("New other")},
        {newUsed, "", "Not new", "", refused("Not new")},
        {newUsed, longText, "", "", refused(std::string(40, 'x') + "...")},
        {newUsed, "Mint " + markedLetter, "", "", refused("Mint ...")},
    };
    int listed = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.category + " '" + text::shortened(row.condition, 60) + "' stored '" + row.storedCode + "'");
        SavedListingDraft item = draftWithCondition(row.category, row.condition);
        ++listed;
        if (!row.storedCode.empty())
            item.editorSnapshot.fieldValuesByName[std::string(EbayDraftPublishFieldKey::conditionEnum)] =
                row.storedCode;
        const ConditionOutcome outcome = publishedCondition(item, "11055445950" + std::to_string(listed));
        EXPECT_EQ(outcome.sentConditionID, row.sentConditionID);
        if (row.refusal.empty()) {
            EXPECT_EQ(outcome.refusal, "");
            EXPECT_TRUE(outcome.readinessIssues.empty()) << text::join(outcome.readinessIssues, "\n");
        } else {
            EXPECT_NE(outcome.refusal.find(row.refusal), std::string::npos) << outcome.refusal;
            EXPECT_EQ(outcome.readinessIssues, std::vector<std::string>{row.refusal})
                << "readiness names what the publish refuses";
        }
    }
}

// Every shape of condition list eBay gives, through the store as a seller
// publishes: the ConditionID the fake eBay receives is the listed id the
// text names by eBay's table of ids, readiness names what the publish
// refuses in the same sentence, and the editor shows the listed condition
// that was sent, or the text as written where none was. In the clothing
// categories of 2025 "Like New" and "Very Good" went as 3010 "Pre-owned -
// Fair", and a refurbished name as 2010 where its own id was not listed.
TEST_F(SavedDraftPublishEndToEndTest, AConditionGoesToEbayAsTheIdEbaysTableGivesItInEveryShapeOfList)
{
    std::map<const test::EbayConditionShape*, std::string> categories;
    int listed = 0;
    for (const test::EbayConditionRow& row : test::ebayConditionRows()) {
        SCOPED_TRACE(row.shape->name + " '" + row.condition + "' stored '" + row.storedCode + "'");
        if (!categories.contains(row.shape)) {
            const std::string categoryID = std::to_string(97001 + categories.size());
            offerCategory(categoryID, row.shape->conditions);
            categories[row.shape] = categoryID;
        }
        const std::string& categoryID = categories[row.shape];
        SavedListingDraft item = draftWithCondition(categoryID, row.condition);
        if (!row.storedCode.empty())
            item.editorSnapshot.fieldValuesByName[std::string(EbayDraftPublishFieldKey::conditionEnum)] =
                row.storedCode;
        const ConditionOutcome outcome = publishedCondition(item, "11055445970" + std::to_string(++listed));
        EXPECT_EQ(outcome.sentConditionID, row.sentConditionID);
        EXPECT_EQ(outcome.refusal.find("API request failed"), std::string::npos) << outcome.refusal;
        if (row.refusal.empty()) {
            EXPECT_EQ(outcome.refusal, "");
            EXPECT_TRUE(outcome.readinessIssues.empty()) << text::join(outcome.readinessIssues, "\n");
        } else {
            EXPECT_NE(outcome.refusal.find(row.refusal), std::string::npos) << outcome.refusal;
            EXPECT_EQ(outcome.readinessIssues, std::vector<std::string>{row.refusal})
                << "readiness names what the publish refuses";
        }
        std::string expectedShown = row.condition;
        for (const auto& [id, description] : row.shape->conditions) {
            if (id == row.sentConditionID) expectedShown = description;
        }
        EXPECT_EQ(
            DraftListingFieldRules::conditionValue(draft.editorSnapshot, store().draftCategoryEditMetadata(categoryID)),
            expectedShown)
            << "the editor shows what eBay received";
    }
}

// In a card category that lists Used beside Graded and Ungraded, the editor
// shows the condition each draft goes to eBay with: a draft naming Used goes
// and is shown as Used whatever grade is left beside it, and one without a
// condition as the Graded or Ungraded its fields make it. The editor read a
// second copy of the rule and showed Ungraded for the first and nothing for
// the second, which went as 3000 and 4000.
TEST_F(SavedDraftPublishEndToEndTest, TheEditorShowsTheConditionEachCardGoesToEbayWith)
{
    const std::string cardsWithUsed = "183051";
    taxonomy.setItemAspects("0", cardsWithUsed, R"({"aspects":[{"localizedAspectName":"Sport",
        "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}}]})");
    nlohmann::json withUsed = nlohmann::json::parse(FakeEbayTaxonomy::tradingCardConditionPolicy(cardsWithUsed));
    withUsed["itemConditions"].push_back({{"conditionId", "3000"}, {"conditionDescription", "Used"}});
    taxonomy.setConditionPolicy("EBAY_US", cardsWithUsed, withUsed.dump());
    const std::string psa = "Professional Sports Authenticator (PSA)";
    struct Row {
        std::string condition;
        std::map<std::string, std::string> fields;
        std::string sentConditionID;
        std::string shown;
    };
    const std::vector<Row> rows = {
        {"Used", {}, "3000", "Used"},
        {"Used", {{"Professional Grader", psa}, {"Grade", "10"}}, "3000", "Used"},
        {"", {{"Card Condition", "Excellent"}}, "4000", "Ungraded"},
        {"", {{"Professional Grader", psa}, {"Grade", "9"}}, "2750", "Graded"},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "9"}}, "2750", "Graded"},
    };
    int listed = 0;
    for (const Row& row : rows) {
        std::string label = "'" + row.condition + "'";
        for (const auto& [name, value] : row.fields) label += ", " + name + " '" + value + "'";
        SCOPED_TRACE(label);
        const ConditionOutcome outcome = publishedCondition(
            draftWithCondition(cardsWithUsed, row.condition, row.fields), "11055445960" + std::to_string(++listed));
        EXPECT_EQ(outcome.refusal, "");
        EXPECT_TRUE(outcome.readinessIssues.empty()) << text::join(outcome.readinessIssues, "\n");
        EXPECT_EQ(outcome.sentConditionID, row.sentConditionID);
        const DraftCategoryEditMetadata metadata = store().draftCategoryEditMetadata(cardsWithUsed);
        const std::string shown = DraftListingFieldRules::conditionValue(draft.editorSnapshot, metadata);
        EXPECT_EQ(shown, row.shown);
        const auto sentCondition = std::find_if(metadata.conditionMetadata.begin(), metadata.conditionMetadata.end(),
                                                [&](const EbayCategoryConditionMetadata& condition) {
                                                    return condition.conditionID == outcome.sentConditionID;
                                                });
        ASSERT_NE(sentCondition, metadata.conditionMetadata.end());
        EXPECT_EQ(shown, sentCondition->conditionDescription) << "the editor shows what eBay received";
    }
}

// A card category whose condition policy names no conditions is listed by
// the built-in grades and card conditions, and readiness judges it by the
// same lists once the category is cached: a grade or card condition the
// publish refuses ("11", "Gem", "9.7") is named, where readiness took the
// missing conditions for nothing to judge and said nothing; where the
// publish lists the card, readiness says nothing. Before the category is
// cached readiness holds its judgement, as the publish then reads eBay's own
// policy, whose grades and requirements may differ.
//
// A stored grader, grade or card condition names a listed one only as the
// one matcher of a seller's text reads it, and a grade in a phrase is one of
// its words by value: "Beckett", "Grading" and "G" went to eBay as BCCG
// (275011), "PSA 10" as PSA, "Good" as Very Good (400012), "Mint" as Near
// Mint or Better (400010), and "PSA 8\u00bd", "Grade 9\u00bd", "Grade .5" and
// "1e1" as the grades 8, 9, 5 and 1, with readiness silent on all of them.
TEST_F(SavedDraftPublishEndToEndTest, ReadinessNamesEveryGradeThePublishRefusesByTheBuiltInList)
{
    const std::string cards = "261328";
    taxonomy.setItemAspects("0", cards, R"({"aspects":[{"localizedAspectName":"Sport",
        "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}}]})");
    taxonomy.setConditionPolicy("EBAY_US", cards,
                                R"({"categoryId":")" + cards + R"(","categoryTreeId":"0","itemConditions":[]})");
    ASSERT_EQ(store().draftCategoryEditMetadata(cards), DraftCategoryEditMetadata{}) << "not cached yet";

    const std::string psa = "Professional Sports Authenticator (PSA)";
    const auto notValid = [](const std::string& name, const std::string& value, const std::string& allowed) {
        return "Value '" + value + "' is not valid for '" + name + "'. Allowed: " + allowed;
    };
    const std::string listedGrades = "10, 9.5, 9, 8.5, 8, 7.5, 7, 6.5, 6, 5.5, 5, 4.5, ...";
    const std::string cardConditions = "Near Mint or Better, Excellent, Very Good, Poor";
    const std::string listedGraders =
        "Professional Sports Authenticator (PSA), Beckett Collectors Club Grading (BCCG), Beckett Vintage Grading "
        "(BVG), Beckett Grading Services (BGS), Certified Sports Guaranty (CSG), Certified Guaranty Company (CGC), "
        "Sportscard Guaranty Corporation (SGC), K Sportscard Authentication (KSA), Gem Mint Authentication (GMA), "
        "Hybrid Grading Approach (HGA), International Sports Authentication (ISA), Gold Standard Grading (GSG), ...";
    struct Row {
        std::string condition;
        std::map<std::string, std::string> fields;
        /// The sentence readiness shows and the publish refuses with; empty when the card is listed.
        std::string refusal;
        std::vector<std::string> sentValues;
    };
    const std::vector<Row> rows = {
        {"Graded", {{"Professional Grader", psa}, {"Grade", "11"}}, notValid("Grade", "11", listedGrades)},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "Gem"}}, notValid("Grade", "Gem", listedGrades)},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "9.7"}}, notValid("Grade", "9.7", listedGrades)},
        {"Graded", {{"Professional Grader", psa}}, "Grade is required for graded trading cards."},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "9.5"}}, "", {"275010", "275021"}},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "1.0"}}, "", {"275010", "2750218"}},
        {"Ungraded", {{"Card Condition", "Gem"}}, notValid("Card Condition", "Gem", cardConditions)},
        {"Ungraded", {{"Card Condition", "Excellent"}}, "", {"400011"}},
        {"Used", {{"Grade", "11"}}, "", {}},
        {"Graded",
         {{"Professional Grader", "Beckett"}, {"Grade", "9.5"}},
         notValid("Professional Grader", "Beckett", listedGraders)},
        {"Graded",
         {{"Professional Grader", "Grading"}, {"Grade", "9.5"}},
         notValid("Professional Grader", "Grading", listedGraders)},
        {"Graded",
         {{"Professional Grader", "G"}, {"Grade", "9.5"}},
         notValid("Professional Grader", "G", listedGraders)},
        {"Graded",
         {{"Professional Grader", "PSA 10"}, {"Grade", "10"}},
         notValid("Professional Grader", "PSA 10", listedGraders)},
        {"Ungraded", {{"Card Condition", "Good"}}, notValid("Card Condition", "Good", cardConditions)},
        {"Ungraded", {{"Card Condition", "Mint"}}, notValid("Card Condition", "Mint", cardConditions)},
        {"Graded",
         {{"Professional Grader", psa}, {"Grade", "PSA 8\u00bd"}},
         notValid("Grade", "PSA 8\u00bd", listedGrades)},
        {"Graded",
         {{"Professional Grader", psa}, {"Grade", "Grade 9\u00bd"}},
         notValid("Grade", "Grade 9\u00bd", listedGrades)},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "Grade .5"}}, notValid("Grade", "Grade .5", listedGrades)},
        {"Graded", {{"Professional Grader", psa}, {"Grade", "1e1"}}, notValid("Grade", "1e1", listedGrades)},
        // What the lists name, in the seller's own spelling, goes as typed.
        {"Graded", {{"Professional Grader", "psa"}, {"Grade", "PSA 9.5 Gem Mint"}}, "", {"275010", "275021"}},
        {"Graded",
         {{"Professional Grader", "Beckett Grading Services"}, {"Grade", "Gem Mint 10"}},
         "",
         {"275013", "275020"}},
        {"Ungraded", {{"Card Condition", "very good"}}, "", {"400012"}},
    };
    int listed = 0;
    for (const Row& row : rows) {
        std::string label = row.condition;
        for (const auto& [name, value] : row.fields) label += ", " + name + " '" + value + "'";
        SCOPED_TRACE(label);
        const bool cached = store().draftCategoryEditMetadata(cards) != DraftCategoryEditMetadata{};
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.sku = "QM-BUILT-IN-GRADE-" + std::to_string(listed + 1);
        card.editorSnapshot.categoryID = cards;
        card.editorSnapshot.categoryPath =
            "Sports Mem, Cards & Fan Shop > Sports Trading Cards > Sports Trading Card Singles";
        card.editorSnapshot.recommendedFieldNames.clear();
        card.editorSnapshot.condition = row.condition;
        auto& fields = card.editorSnapshot.fieldValuesByName;
        for (const char* name : {"Player/Athlete", "Professional Grader", "Grade", "Certification Number"})
            fields.erase(name);
        for (const auto& [name, value] : row.fields) fields[name] = value;
        saveDraft(card);

        const std::vector<std::string> expected = row.refusal.empty() ? std::vector<std::string>{}
                                                                      : std::vector<std::string>{row.refusal};
        EXPECT_EQ(draftReadinessIssues(), cached ? expected : std::vector<std::string>{});
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        if (!row.refusal.empty()) {
            const std::string refusal = messageOf([&] { publish(); });
            EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
            EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
        } else {
            const std::string itemID = "11055445942" + std::to_string(++listed);
            trading.setAnswer("AddFixedPriceItem", createdAnswer(itemID));
            EXPECT_EQ(publish().listingID, itemID);
            ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
            EXPECT_EQ(FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").back(),
                                                           "ConditionDescriptor/Value"),
                      row.sentValues);
        }
        // The category now cached, readiness names what the publish refused.
        ASSERT_EQ(store().draftCategoryEditMetadata(cards).conditionMetadata.size(), 0U);
        EXPECT_EQ(draftReadinessIssues(), expected);
    }
}

// What eBay would refuse of a draft's item specifics is refused before any
// request, with the sentence readiness shows, never cut to fit: a Features
// of 84 characters, a California Prop 65 warning of 175, a player of 71, a
// name of 70, and 50 item specifics (30 kept and 20 filled from photos)
// went out cut, or all 50, while the editor showed them whole. At eBay's
// limits exactly, everything goes out whole.
TEST_F(SavedDraftPublishEndToEndTest, ItemSpecificsEbayWouldRefuseAreRefusedBeforeAnyRequestNeverCut)
{
    const auto customDetails = [](int count) {
        std::map<std::string, std::string> fields;
        for (int index = 1; index <= count; ++index) fields["Detail " + std::to_string(index)] = "as typed";
        return fields;
    };
    struct Row {
        std::string label;
        std::map<std::string, std::string> fields;
        /// Empty when the draft is listed.
        std::string refusal;
    };
    const std::vector<Row> rows = {
        {"a Features of 84 characters",
         {{"Features", std::string(84, 'f')}},
         "Item specific 'Features' has 84 characters; eBay takes at most 65. Shorten it and save again."},
        {"a California Prop 65 warning of 175 characters",
         {{"California Prop 65 Warning", std::string(175, 'w')}},
         "Item specific 'California Prop 65 Warning' has 175 characters; eBay takes at most 65. Shorten it and save "
         "again."},
        {"a player of 71 characters in the category's own field",
         {{"Player/Athlete", std::string(71, 'p')}},
         "Item specific 'Player/Athlete' has 71 characters; eBay takes at most 65. Shorten it and save again."},
        {"a name of 70 characters",
         {{std::string(70, 'n'), "x"}},
         "Item specific name '" + std::string(30, 'n') +
             "...' has 70 characters; eBay takes at most 65. Shorten it and save again."},
        {"50 item specifics", customDetails(48),
         "This listing has 50 item specifics; eBay takes at most 45. Remove 5 and save again."},
        {"45 item specifics, one of 65 characters",
         [&] {
             auto fields = customDetails(42);
             fields["Features"] = std::string(65, 'f');
             return fields;
         }(),
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SavedListingDraft card = makeDraft();
        for (const auto& [name, value] : row.fields) card.editorSnapshot.fieldValuesByName[name] = value;
        saveDraft(card);
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        const std::size_t uploadsBefore = media.uploads().size();
        const std::optional<TradingShippingDetailsSnapshot> noDetails;
        const std::vector<std::string> issues =
            store()
                .sellerMarketplaceListingReadiness(
                    {.snapshot = draft.editorSnapshot, .images = draft.images, .legacyShippingDetails = noDetails},
                    store().draftReadinessEvaluatorDependencies())
                .issues;
        if (!row.refusal.empty()) {
            EXPECT_EQ(issues, std::vector<std::string>{row.refusal});
            const std::string refusal = messageOf([&] { publish(); });
            EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
            EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
            EXPECT_EQ(media.uploads().size(), uploadsBefore) << "not even a photo";
            continue;
        }
        EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
        trading.setAnswer("AddFixedPriceItem", createdAnswer("110554459399"));
        EXPECT_EQ(publish().listingID, "110554459399");
        ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
        const auto sentNow = [&](const std::string& path) {
            return FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").back(), path);
        };
        EXPECT_EQ(sentNow("ItemSpecifics/NameValueList/Name").size(), 45U);
        EXPECT_TRUE(has(sentNow("ItemSpecifics/NameValueList/Value"), std::string(65, 'f'))) << "sent whole";
    }
}

// A title or custom label past eBay's limit is named by readiness and refused
// by the publish before any request, never sent cut; one at the limit goes
// whole. Before, the publish sent the first 80 or 50 characters.
TEST_F(SavedDraftPublishEndToEndTest, ATitleOrLabelPastEbaysLimitIsRefusedBeforeAnyRequestNeverCut)
{
    struct Row {
        std::string label;
        std::string title;
        std::string sku;
        /// Empty when the draft is listed.
        std::string refusal;
    };
    const std::string title80 = "1989 Upper Deck Ken Griffey Jr. #1 Rookie Card PSA 10 Gem Mint Seattle Mariners!";
    ASSERT_EQ(title80.size(), 80U);
    const std::vector<Row> rows = {
        {"a title of 81 characters", title80 + "!", "",
         "Title has 81 characters; eBay takes at most 80. Shorten it and save again."},
        {"a custom label of 51 characters", title80, std::string(51, 'S'),
         "Custom label (SKU) has 51 characters; eBay takes at most 50. Shorten it and save again."},
        {"both at their limits", title80, std::string(50, 'S'), ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.title = row.title;
        card.editorSnapshot.sku = row.sku;
        saveDraft(card);
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        const std::size_t uploadsBefore = media.uploads().size();
        const std::optional<TradingShippingDetailsSnapshot> noDetails;
        const std::vector<std::string> issues =
            store()
                .sellerMarketplaceListingReadiness(
                    {.snapshot = draft.editorSnapshot, .images = draft.images, .legacyShippingDetails = noDetails},
                    store().draftReadinessEvaluatorDependencies())
                .issues;
        if (!row.refusal.empty()) {
            EXPECT_EQ(issues, std::vector<std::string>{row.refusal});
            const std::string refusal = messageOf([&] { publish(); });
            EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
            EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
            EXPECT_EQ(media.uploads().size(), uploadsBefore) << "not even a photo";
            continue;
        }
        EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
        trading.setAnswer("AddFixedPriceItem", createdAnswer("110554459400"));
        EXPECT_EQ(publish().listingID, "110554459400");
        ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
        const auto sentNow = [&](const std::string& path) {
            return FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").back(), path);
        };
        EXPECT_EQ(sentNow("Item/Title"), std::vector<std::string>{title80}) << "sent whole";
        EXPECT_EQ(sentNow("Item/SKU"), std::vector<std::string>{row.sku});
    }
}

// Whatever road the seller's package took into the draft, a publish sends
// weight and dimensions in one measurement system, names it whenever a
// weight goes, and only in a system the marketplace's site reads; a package
// that would be misread is refused in readiness and at the upload, naming
// its unit. Before, a size typed before a sign-in was kept in centimetres
// beside a weight in pounds and sent as "lbs 2 / oz 0, Metric" (two
// kilograms to eBay), and a weight alone went with no MeasurementUnit.
TEST_F(SavedDraftPublishEndToEndTest, APackageGoesInTheOneSystemTheMarketplaceReadsOrIsRefusedNamingItsUnit)
{
    namespace Package = DraftPackageFieldRules;
    namespace Key = EbayDraftPublishFieldKey;
    const auto typeSize = [](ListingEditorSnapshot& snapshot, const std::string& marketplace) {
        for (const auto& [key, value] :
             {std::pair{Key::packageDimensionLength, "12"}, std::pair{Key::packageDimensionWidth, "9"},
              std::pair{Key::packageDimensionHeight, "4"}})
            Package::setPackageDimensionValue(snapshot, key, value, marketplace);
    };
    const auto typeWeight = [](ListingEditorSnapshot& snapshot, const std::string& marketplace,
                               const std::string& primary, const std::string& secondary) {
        Package::setPackageWeightBoxText(snapshot, Package::WeightBox::primary, primary, marketplace);
        Package::setPackageWeightBoxText(snapshot, Package::WeightBox::secondary, secondary, marketplace);
    };
    using Road = std::function<void(ListingEditorSnapshot&, const std::string& publishMarketplace)>;
    const std::vector<std::pair<std::string, Road>> roads = {
        {"size before a sign-in, then the weight as a US seller",
         [&](ListingEditorSnapshot& s, const std::string&) { typeSize(s, ""), typeWeight(s, "EBAY_US", "2", ""); }},
        {"the weight as a US seller, then the size before a sign-in",
         [&](ListingEditorSnapshot& s, const std::string&) { typeWeight(s, "EBAY_US", "2", ""), typeSize(s, ""); }},
        {"size before a sign-in, then a Mass Update of the weight",
         [&](ListingEditorSnapshot& s, const std::string& marketplace) {
             typeSize(s, "");
             Package::updateSavedDraftPackageWeightFields(s, "1", "8", marketplace);
         }},
        {"a weight alone, before a sign-in",
         [&](ListingEditorSnapshot& s, const std::string&) { typeWeight(s, "", "1", "8"); }},
    };
    // What each marketplace gets: the system sent, or the unit named.
    const std::map<std::string, std::vector<std::string>> outcomes = {
        {"EBAY_US", {"English", "English", "English", "English"}},
        {"EBAY_GB",
         {"Package weight is in pounds, but eBay United Kingdom reads packages only in kilograms, grams and centimeters",
          "Package weight is in pounds, but eBay United Kingdom reads packages only in kilograms, grams and centimeters",
          "Package weight is in kilograms but its dimensions are in inches",
          "Package weight is in pounds, but eBay United Kingdom reads packages only in kilograms, grams and centimeters"}},
        {"EBAY_CA",
         {"English", "English", "Package weight is in kilograms but its dimensions are in inches", "English"}},
    };
    for (const auto& [marketplace, expected] : outcomes) {
        sellOn(marketplace);
        for (std::size_t index = 0; index < roads.size(); ++index) {
            SCOPED_TRACE(marketplace + ", " + roads[index].first);
            SavedListingDraft card = makeDraft();
            for (const auto key : {Key::packageWeightValue, Key::packageDimensionLength, Key::packageDimensionWidth,
                                   Key::packageDimensionHeight})
                card.editorSnapshot.fieldValuesByName.erase(std::string(key));
            roads[index].second(card.editorSnapshot, marketplace);
            saveDraft(card);
            const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
            const std::vector<std::string> issues = draftReadinessIssues();
            const std::string& outcome = expected[index];
            if (outcome != "English" && outcome != "Metric") {
                ASSERT_EQ(issues.size(), 1U) << text::join(issues, "\n");
                EXPECT_EQ(issues[0].find(outcome), 0U) << issues[0];
                const std::string refusal = messageOf([&] { publish(); });
                EXPECT_NE(refusal.find(outcome), std::string::npos) << refusal;
                EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
                continue;
            }
            EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
            publish();
            ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
            const RecordedRequest request = trading.requests("AddFixedPriceItem").back();
            EXPECT_EQ(FakeEbayTrading::requestElementTexts(request, "ShippingPackageDetails/MeasurementUnit"),
                      std::vector<std::string>{outcome});
            const bool english = outcome == "English";
            EXPECT_NE(request.body.find(english ? R"(<WeightMajor unit="lbs">)" : R"(<WeightMajor unit="kg">)"),
                      std::string::npos)
                << request.body;
            EXPECT_NE(request.body.find(english ? R"(<WeightMinor unit="oz">)" : R"(<WeightMinor unit="gr">)"),
                      std::string::npos)
                << request.body;
            const bool sized = index != 3;
            EXPECT_EQ(FakeEbayTrading::requestElementTexts(request, "ShippingPackageDetails/PackageLength"),
                      sized ? std::vector<std::string>{"12"} : std::vector<std::string>{});
        }
    }
}

// Readiness judges the package by the rule the publish reads it with, so
// what the publish refuses readiness names first. A stored weight of "0",
// "0.0000" (an older metric file's 0.04 g), "-1" or "abc" was taken by
// readiness for no weight and said nothing, while the publish refused it;
// so were a zero dimension and a size missing its width.
TEST_F(SavedDraftPublishEndToEndTest, ReadinessNamesEveryPackageThePublishRefuses)
{
    namespace Key = EbayDraftPublishFieldKey;
    const std::string weightRefusal = "Package weight must be a number greater than zero.";
    struct Row {
        std::string weight;
        std::string weightUnit;
        std::vector<std::string> dimensions;
        /// The sentence readiness shows and the publish refuses with; empty when the card is listed.
        std::string refusal;
    };
    const std::vector<std::string> size{"8", "6", "1"};
    const std::vector<Row> rows = {
        {"0", "", size, weightRefusal},
        {"0.0000", "KILOGRAM", {"", "", ""}, weightRefusal},
        {"-1", "", size, weightRefusal},
        {"abc", "", size, weightRefusal},
        {"0,00", "", size, weightRefusal},
        {"0.5", "", {"0", "6", "1"}, "Package dimensions must be numbers greater than zero."},
        {"0.5", "", {"8", "", "1"}, "Package dimensions require length, width, and height."},
        {"0.5", "", size, ""},
        {"1,5", "", size, ""},
        {" 0.04 ", "", size, ""},
        {"", "", size, ""},
    };
    int listed = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("'" + row.weight + "' " + row.weightUnit + " " + text::join(row.dimensions, " x "));
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.sku = "QM-WEIGHT-" + std::to_string(listed + 1);
        auto& fields = card.editorSnapshot.fieldValuesByName;
        fields[std::string(Key::packageWeightValue)] = row.weight;
        if (!row.weightUnit.empty()) fields[std::string(Key::packageWeightUnit)] = row.weightUnit;
        fields[std::string(Key::packageDimensionLength)] = row.dimensions[0];
        fields[std::string(Key::packageDimensionWidth)] = row.dimensions[1];
        fields[std::string(Key::packageDimensionHeight)] = row.dimensions[2];
        saveDraft(card);

        const std::vector<std::string> issues = draftReadinessIssues();
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        if (!row.refusal.empty()) {
            EXPECT_EQ(issues, std::vector<std::string>{row.refusal});
            const std::string refusal = messageOf([&] { publish(); });
            EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
            EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
            continue;
        }
        EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
        const std::string itemID = "11055445941" + std::to_string(++listed);
        trading.setAnswer("AddFixedPriceItem", createdAnswer(itemID));
        EXPECT_EQ(publish().listingID, itemID);
        EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
    }
}

// Readiness and the upload judge the item specifics the request would hold,
// built once: the "Product Identifier" a GTIN goes as counts among them; a
// name held in two letter cases is named, not sent twice nor one of its
// values dropped; and a value the seller typed that the category's list of
// one choice does not take is named and refused, never replaced by that
// choice. Before, 46 went out while 45 were judged, Finish and finish went
// as two (which eBay refuses), SPORT's value was lost behind Sport's, and
// 130 Pt went out as 35 Pt.
TEST_F(SavedDraftPublishEndToEndTest, ItemSpecificsAreJudgedAsTheRequestWouldHoldThem)
{
    const auto customDetails = [](int count) {
        std::map<std::string, std::string> fields;
        for (int index = 1; index <= count; ++index) fields["Detail " + std::to_string(index)] = "as typed";
        return fields;
    };
    struct Row {
        std::string label;
        std::map<std::string, std::string> fields;
        std::string identifierType{};
        std::string identifierValue{};
        std::string categoryID = SavedDraftPublishEndToEndTest::categoryID;
        /// What readiness names; empty when the draft is listed.
        std::string issue{};
        /// What the upload refuses with.
        std::string refusal{};
    };
    const std::string tooMany = "This listing has 46 item specifics; eBay takes at most 45. Remove 1 and save again.";
    const std::vector<Row> rows = {
        {.label = "43 details, Sport, Player and a GTIN make 46",
         .fields = customDetails(43),
         .identifierType = "GTIN",
         .identifierValue = "00012345678905",
         .issue = tooMany,
         .refusal = tooMany},
        {.label = "Finish and finish",
         .fields = {{"Finish", "Glossy"}, {"finish", "Matte"}},
         .issue = "Item specifics 'Finish' and 'finish' are one name to eBay, which takes each name once. Keep one "
                  "and save again.",
         .refusal = "Item specifics 'Finish' and 'finish'"},
        {.label = "SPORT beside the category's Sport",
         .fields = {{"SPORT", "Basketball"}},
         .issue = "Item specifics 'SPORT' and 'Sport' are one name to eBay, which takes each name once. Keep one "
                  "and save again.",
         .refusal = "Item specifics 'SPORT' and 'Sport'"},
        {.label = "a thickness the list of one choice does not take",
         .fields = {{"Card Thickness", "130 Pt"}},
         .categoryID = thickCardCategoryID,
         .issue = "Field 'Card Thickness' uses '130 Pt', but this category only allows: 35 Pt.",
         .refusal = "Field 'Card Thickness' uses '130 Pt', but this category only allows: 35 Pt."},
        {.label = "42 details, Sport, Player and a GTIN make 45",
         .fields = customDetails(42),
         .identifierType = "GTIN",
         .identifierValue = "00012345678905"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.categoryID = row.categoryID;
        card.editorSnapshot.identifierType = row.identifierType;
        card.editorSnapshot.identifierValue = row.identifierValue;
        for (const auto& [name, value] : row.fields) card.editorSnapshot.fieldValuesByName[name] = value;
        saveDraft(card);
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        const std::optional<TradingShippingDetailsSnapshot> noDetails;
        const std::vector<std::string> issues =
            store()
                .sellerMarketplaceListingReadiness(
                    {.snapshot = draft.editorSnapshot, .images = draft.images, .legacyShippingDetails = noDetails},
                    store().draftReadinessEvaluatorDependencies())
                .issues;
        if (!row.issue.empty()) {
            EXPECT_EQ(issues, std::vector<std::string>{row.issue});
            const std::string refusal = messageOf([&] { publish(); });
            EXPECT_NE(refusal.find(row.refusal), std::string::npos) << refusal;
            EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
            continue;
        }
        EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
        trading.setAnswer("AddFixedPriceItem", createdAnswer("110554459398"));
        EXPECT_EQ(publish().listingID, "110554459398");
        ASSERT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore + 1);
        const auto names = FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").back(),
                                                                "ItemSpecifics/NameValueList/Name");
        EXPECT_EQ(names.size(), 45U) << "what was judged is what was sent";
        EXPECT_TRUE(has(names, "Product Identifier"));
    }
}

// A stored policy or location names one only as whole tokens of its text, the
// longest standing there: with the policies 60 and 601, "Shipping 601" goes to
// eBay as 601, and with the locations WH-1 and WH-12, "ship from WH-12" ships
// from WH-12. Before, each went as the first id or key its text held (60 and
// WH-1). A text that could name two names none, and readiness and the publish
// refuse it by name before anything goes to eBay.
TEST_F(SavedDraftPublishEndToEndTest, AStoredPolicyOrLocationGoesToEbayOnlyAsTheOneItsTextNamesWhole)
{
    namespace Key = EbayDraftPublishFieldKey;
    offerTwoPoliciesAndTwoLocations();

    struct Row {
        std::string policy;
        std::string location;
        std::string sentPolicy{};
        std::string sentPostalCode{};
        std::string issue{};
    };
    const std::vector<Row> rows = {
        {.policy = "Shipping 601", .location = "ship from WH-12", .sentPolicy = "601", .sentPostalCode = "97212"},
        {.policy = "Free shipping (60)", .location = "WH-1", .sentPolicy = "60", .sentPostalCode = "97201"},
        {.policy = "Shipping 60 or 601",
         .location = "WH-1",
         .issue = "Shipping policy is required and must match a synced eBay policy."},
        {.policy = "601", .location = "WH-1 or WH-12", .issue = "Item location or postal code is required."},
    };
    std::string listing = "110554459400";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.policy + " / " + row.location);
        const std::map<std::string, std::string> fields = {{std::string(Key::fulfillmentPolicyID), row.policy},
                                                           {std::string(Key::merchantLocationKey), row.location}};
        const std::optional<RecordedRequest> request = publishedUnlessRefused(fields, row.issue, listing);
        if (!request) continue;
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(*request, "SellerShippingProfile/ShippingProfileID"),
                  std::vector<std::string>{row.sentPolicy});
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(*request, "Item/PostalCode"),
                  std::vector<std::string>{row.sentPostalCode});
    }
}

// The seller's colour goes to eBay as typed, whichever writer put it in the
// draft: on eBay's own Color (free text with a list holding Multicolor) Teal
// stays Teal and Dark Green stays Dark Green; on a Color that takes only Red,
// Blue or Multicolor a typed Green is named in readiness's sentence and
// refused, and a typed "blue" takes the list's Blue. Before, the colour
// reading meant for a model's answer sent Teal as Multicolor, Dark Green as
// Green and Green as Multicolor, without a word.
TEST_F(SavedDraftPublishEndToEndTest, AColourTheSellerTypedIsSentAsTypedOrNamedAndRefused)
{
    using Write = std::function<void(ListingEditorSnapshot&, const std::string&)>;
    const std::vector<std::pair<std::string, Write>> writers = {
        {"an imported file", [](ListingEditorSnapshot& snapshot,
                                const std::string& value) { snapshot.fieldValuesByName["Color"] = value; }},
        {"the editor",
         [](ListingEditorSnapshot& snapshot, const std::string& value) {
             DraftListingFieldRules::setAspectFieldValue(snapshot, "Color", value);
         }},
    };
    const auto saveColored = [&](const std::string& categoryID, const Write& write, const std::string& value) {
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.categoryID = categoryID;
        card.editorSnapshot.recommendedFieldNames.push_back("Color");
        write(card.editorSnapshot, value);
        saveDraft(card);
    };
    const auto sentColor = [&]() -> std::optional<std::string> {
        const auto request = trading.requests("AddFixedPriceItem").back();
        const auto names = FakeEbayTrading::requestElementTexts(request, "ItemSpecifics/NameValueList/Name");
        const auto values = FakeEbayTrading::requestElementTexts(request, "ItemSpecifics/NameValueList/Value");
        if (names.size() != values.size()) return std::nullopt; // every item specific here has one value
        const auto found = std::find(names.begin(), names.end(), "Color");
        if (found == names.end()) return std::nullopt;
        return values.at(static_cast<std::size_t>(found - names.begin()));
    };
    long long nextListing = 110554459500;
    const auto publishes = [&](const std::string& expected) {
        const std::vector<std::string> issues = draftReadinessIssues();
        EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
        trading.setAnswer("AddFixedPriceItem", createdAnswer(std::to_string(++nextListing)));
        EXPECT_EQ(publish().listingID, std::to_string(nextListing));
        EXPECT_EQ(sentColor(), expected);
    };
    for (const auto& [writer, write] : writers) {
        for (const std::string typed :
             {"Teal", "Navy", "Burgundy", "Turquoise", "Charcoal", "Cream", "Dark Green", "Navy Blue", "Rose Gold"}) {
            SCOPED_TRACE(writer + ": " + typed);
            saveColored(freeColorCategoryID, write, typed);
            publishes(typed);
        }
        SCOPED_TRACE(writer + ": Green where only Red, Blue or Multicolor are taken");
        saveColored(listedColorCategoryID, write, "Green");
        const std::string named = "Field 'Color' uses 'Green', but this category only allows: Red, Blue, Multicolor.";
        EXPECT_EQ(draftReadinessIssues(), std::vector<std::string>{named});
        const std::size_t sentBefore = trading.requests("AddFixedPriceItem").size();
        const std::string refusal = messageOf([&] { publish(); });
        EXPECT_NE(refusal.find(named), std::string::npos) << refusal;
        EXPECT_EQ(trading.requests("AddFixedPriceItem").size(), sentBefore) << "nothing went to eBay";
        saveColored(listedColorCategoryID, write, "blue");
        publishes("Blue");
    }
}

// The identifier row and a custom item specific named "Product Identifier"
// in any letter case are one name to eBay: the custom one goes, as it does
// under the row's own spelling, and what readiness counted is what is sent.
// Before, "Product identifier" went beside the row's "Product Identifier":
// 44 others and both made 46, with 45 judged.
TEST_F(SavedDraftPublishEndToEndTest, TheIdentifierRowAndACustomSpecificOfItsNameInAnyCaseAreOneName)
{
    long long nextListing = 110554459600;
    for (const std::string customName :
         {"Product Identifier", "Product identifier", "product identifier", "PRODUCT IDENTIFIER"}) {
        for (const auto& [identifierType, identifierValue] :
             {std::pair<std::string, std::string>{"GTIN", "00012345678905"}, {"", "X-100"}}) {
            SCOPED_TRACE(customName + " with " + (identifierType.empty() ? "an untyped value" : identifierType));
            SavedListingDraft card = makeDraft();
            card.editorSnapshot.identifierType = identifierType;
            card.editorSnapshot.identifierValue = identifierValue;
            // Sport, Player/Athlete and 42 details: 44 others.
            for (int index = 1; index <= 42; ++index)
                card.editorSnapshot.fieldValuesByName["Detail " + std::to_string(index)] = "as typed";
            // Through the custom item specific sheet's rule, which takes it as the 45th.
            const auto saved = CustomItemSpecificRules::savedCustomItemSpecific(
                card.editorSnapshot, store().draftCategoryEditMetadata(categoryID),
                {.fieldName = customName, .value = "QM-ID-7"});
            ASSERT_TRUE(std::holds_alternative<ListingEditorSnapshot>(saved)) << std::get<std::string>(saved);
            card.editorSnapshot = std::get<ListingEditorSnapshot>(saved);
            saveDraft(card);
            const std::vector<std::string> issues = draftReadinessIssues();
            EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
            trading.setAnswer("AddFixedPriceItem", createdAnswer(std::to_string(++nextListing)));
            EXPECT_EQ(publish().listingID, std::to_string(nextListing));
            const auto request = trading.requests("AddFixedPriceItem").back();
            const auto names = FakeEbayTrading::requestElementTexts(request, "ItemSpecifics/NameValueList/Name");
            const auto values = FakeEbayTrading::requestElementTexts(request, "ItemSpecifics/NameValueList/Value");
            EXPECT_EQ(names.size(), 45U) << "what was judged is what was sent";
            const auto spellings = std::count_if(names.begin(), names.end(), [](const std::string& name) {
                return text::equalsCaseInsensitive(name, "Product Identifier");
            });
            EXPECT_EQ(spellings, 1);
            EXPECT_TRUE(has(names, customName));
            EXPECT_TRUE(has(values, "QM-ID-7"));
        }
    }
}

// An identifier goes to eBay as the "Product Identifier" item specific
// unless its type names a standard code as a word. Before, a type that held
// the letters of a code anywhere ("non-ISBN", "Not a UPC", "Campnumber")
// sent the identifier nowhere.
TEST_F(SavedDraftPublishEndToEndTest, AnIdentifierWhoseTypeDeniesACodeGoesAsTheProductIdentifier)
{
    long long nextListing = 110554459700;
    const std::pair<const char*, bool> types[] = {
        {"non-ISBN", true}, {"Not a UPC", true}, {"Campnumber", true}, {"Model code", true}, {"UPC-A", false},
    };
    for (const auto& [identifierType, asSpecific] : types) {
        SCOPED_TRACE(identifierType);
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.identifierType = identifierType;
        card.editorSnapshot.identifierValue = "QM-ID-8";
        saveDraft(card);
        trading.setAnswer("AddFixedPriceItem", createdAnswer(std::to_string(++nextListing)));
        EXPECT_EQ(publish().listingID, std::to_string(nextListing));
        const auto request = trading.requests("AddFixedPriceItem").back();
        const auto names = FakeEbayTrading::requestElementTexts(request, "ItemSpecifics/NameValueList/Name");
        const auto values = FakeEbayTrading::requestElementTexts(request, "ItemSpecifics/NameValueList/Value");
        EXPECT_EQ(has(names, "Product Identifier"), asSpecific);
        EXPECT_EQ(has(values, "QM-ID-8"), asSpecific);
    }
}

// A condition, grade or authenticity that the text questions, doubts or
// denies after its phrase, or denies with a look-alike apostrophe, letter or
// dash, goes to eBay as nothing: readiness names it, the publish refuses it
// by name before any request, and the editor shows it as written. Before,
// "Brand new? No." and "Brand new (not really)" went as New (1000) with the
// editor showing New, "10 - NOT!" and "Hardly a 10" as the grade 10 and
// "Authentic? No." as Authentic, readiness silent on all of them. A denial
// bound to another word of the text leaves its phrase: "No scratches, brand
// new" is New.
TEST_F(SavedDraftPublishEndToEndTest, ADeniedOrDoubtedConditionOrGradeGoesToEbayAsNothingAndIsNamed)
{
    const std::string newUsed = "9355";
    offerCategory(newUsed, {{"1000", "New"}, {"3000", "Used"}});
    const auto refused = [](const std::string& written) {
        return "Condition '" + written + "' is not valid for this category. Allowed: New [1000], Used [3000]";
    };
    struct Row {
        std::string condition;
        std::string sentConditionID;
    };
    const std::vector<Row> rows = {
        {"Brand new? No.", ""},
        {"Brand new (not really)", ""},
        {"Brand new - NOT", ""},
        {"Hardly brand new", ""},
        {"New?", ""},
        {"This item isn\u00B4t brand new", ""},
        {"This item isn\u02BCt brand new", ""},
        {"This item isn\uFF07t brand new", ""},
        {"This item isn\u2032t brand new", ""},
        {"This item isn`t brand new", ""},
        {"\uFF4E\uFF4F\uFF54 new", ""},
        {"No scratches, brand new", "1000"},
        {"Brand new, never opened", "1000"},
    };
    int listed = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE("'" + row.condition + "'");
        const ConditionOutcome outcome = publishedCondition(draftWithCondition(newUsed, row.condition),
                                                            "11055445980" + std::to_string(++listed));
        EXPECT_EQ(outcome.sentConditionID, row.sentConditionID);
        const std::string shown = DraftListingFieldRules::conditionValue(draft.editorSnapshot,
                                                                         store().draftCategoryEditMetadata(newUsed));
        if (!row.sentConditionID.empty()) {
            EXPECT_EQ(outcome.refusal, "");
            EXPECT_TRUE(outcome.readinessIssues.empty()) << text::join(outcome.readinessIssues, "\n");
            EXPECT_EQ(shown, "New");
            continue;
        }
        EXPECT_NE(outcome.refusal.find(refused(row.condition)), std::string::npos) << outcome.refusal;
        EXPECT_EQ(outcome.readinessIssues, std::vector<std::string>{refused(row.condition)});
        EXPECT_EQ(shown, row.condition) << "the editor shows the text as written, never New";
    }

    // A card category whose policy names its conditions but no descriptors:
    // the built-in list of grades stands in, read from the grade's phrase.
    const std::string cards = "261328";
    taxonomy.setItemAspects("0", cards, R"({"aspects":[{"localizedAspectName":"Sport",
        "aspectConstraint":{"aspectRequired":true,"aspectUsage":"REQUIRED","aspectMode":"FREE_TEXT"}}]})");
    nlohmann::json barePolicy = nlohmann::json::parse(FakeEbayTaxonomy::tradingCardConditionPolicy(cards));
    for (nlohmann::json& condition : barePolicy["itemConditions"]) condition.erase("conditionDescriptors");
    taxonomy.setConditionPolicy("EBAY_US", cards, barePolicy.dump());
    const std::string psa = "Professional Sports Authenticator (PSA)";
    const auto notValid = [](const std::string& grade) {
        return "Value '" + grade +
               "' is not valid for 'Grade'. Allowed: 10, 9.5, 9, 8.5, 8, 7.5, 7, 6.5, 6, 5.5, 5, 4.5, ...";
    };
    const std::vector<std::pair<std::string, std::vector<std::string>>> grades = {
        {"10 - NOT!", {}},
        {"Hardly a 10", {}},
        {"Far from a 10", {}},
        {"10?", {}},
        {"Authentic? No.", {}},
        {"Authentic - NOT", {}},
        {"\uFF4E\uFF4F\uFF54 authentic", {}},
        {"PSA 10, no creases", {"275010", "275020"}},
        {"Authentic, not a reprint", {"275010", "2750219"}},
    };
    for (const auto& [grade, sentValues] : grades) {
        SCOPED_TRACE("Grade '" + grade + "'");
        const ConditionOutcome outcome = publishedCondition(
            draftWithCondition(cards, "Graded", {{"Professional Grader", psa}, {"Grade", grade}}),
            "11055445980" + std::to_string(++listed));
        if (!sentValues.empty()) {
            EXPECT_EQ(outcome.refusal, "");
            EXPECT_TRUE(outcome.readinessIssues.empty()) << text::join(outcome.readinessIssues, "\n");
            EXPECT_EQ(outcome.sentConditionID, "2750");
            EXPECT_EQ(FakeEbayTrading::requestElementTexts(trading.requests("AddFixedPriceItem").back(),
                                                           "ConditionDescriptor/Value"),
                      sentValues);
            continue;
        }
        EXPECT_EQ(outcome.sentConditionID, "");
        EXPECT_NE(outcome.refusal.find(notValid(grade)), std::string::npos) << outcome.refusal;
        EXPECT_EQ(outcome.readinessIssues, std::vector<std::string>{notValid(grade)});
    }
}

// A stored policy, location or listing duration that its text questions,
// doubts or denies after naming it names nothing: readiness names it and the
// publish refuses it before any request. Before, "601? No." went to eBay as
// the policy 601, "WH-1 - NOT" and "Not this one [WH-1]" shipped from WH-1,
// and "30 days? No." listed for 30 days, readiness silent. A listing
// duration naming none went to eBay as written, for eBay to refuse.
TEST_F(SavedDraftPublishEndToEndTest, ADeniedOrDoubtedPolicyLocationOrDurationIsNamedNeverPicked)
{
    namespace Key = EbayDraftPublishFieldKey;
    offerTwoPoliciesAndTwoLocations();

    const std::string policyIssue = "Shipping policy is required and must match a synced eBay policy.";
    const std::string locationIssue = "Item location or postal code is required.";
    const auto durationIssue = [](const std::string& written) {
        return "Listing duration '" + written +
               "' is not one eBay offers. Allowed: Good 'Til Canceled, 3 Days, 5 Days, 7 Days, 10 Days, 30 Days.";
    };
    struct Row {
        std::string policy = "601";
        std::string location = "WH-12";
        std::string duration = "";
        std::string issue = "";
        std::string sentDuration = "GTC";
    };
    const std::vector<Row> rows = {
        {.policy = "601? No.", .issue = policyIssue},
        {.policy = "Shipping 601 - NOT", .issue = policyIssue},
        {.policy = "Hardly 601", .issue = policyIssue},
        {.location = "WH-1 - NOT", .issue = locationIssue},
        {.location = "Not this one [WH-1]", .issue = locationIssue},
        {.location = "WH\u20131? No.", .issue = locationIssue},
        {.duration = "30 days? No.", .issue = durationIssue("30 days? No.")},
        {.duration = "Far from 30 days", .issue = durationIssue("Far from 30 days")},
        {.duration = "forever", .issue = durationIssue("forever")},
        // Texts that name their value, the denial bound to another word.
        {.policy = "Shipping 601, not 60", .location = "Ship from WH-12, not WH-1", .duration = "30 days"},
    };
    std::string listing = "110554459800";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.policy + " / " + row.location + " / " + row.duration);
        std::map<std::string, std::string> fields = {{std::string(Key::fulfillmentPolicyID), row.policy},
                                                     {std::string(Key::merchantLocationKey), row.location}};
        if (!row.duration.empty()) fields[std::string(Key::listingDuration)] = row.duration;
        const std::optional<RecordedRequest> request = publishedUnlessRefused(fields, row.issue, listing);
        if (!request) continue;
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(*request, "SellerShippingProfile/ShippingProfileID"),
                  std::vector<std::string>{"601"});
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(*request, "Item/PostalCode"), std::vector<std::string>{"97212"});
        EXPECT_EQ(FakeEbayTrading::requestElementTexts(*request, "Item/ListingDuration"),
                  std::vector<std::string>{"DAYS_30"});
    }
}

// An identifier whose type names a code and then denies or doubts it goes to
// eBay as the "Product Identifier" item specific, as one that denies it
// before does. Before, "UPC - NOT", "UPC? No." and "Hardly a UPC" sent the
// identifier as a UPC.
TEST_F(SavedDraftPublishEndToEndTest, AnIdentifierWhoseTypeDeniesACodeAfterItGoesAsTheProductIdentifier)
{
    long long nextListing = 110554459900;
    const std::pair<const char*, bool> types[] = {
        {"UPC - NOT", true},     {"UPC? No.", true},      {"Hardly a UPC", true}, {"\uFF4E\uFF4F\uFF54 a UPC", true},
        {"non\u2013ISBN", true}, {"UPC, not EAN", false},
    };
    for (const auto& [identifierType, asSpecific] : types) {
        SCOPED_TRACE(identifierType);
        SavedListingDraft card = makeDraft();
        card.editorSnapshot.identifierType = identifierType;
        card.editorSnapshot.identifierValue = "QM-ID-9";
        saveDraft(card);
        const std::vector<std::string> issues = draftReadinessIssues();
        EXPECT_TRUE(issues.empty()) << text::join(issues, "\n");
        trading.setAnswer("AddFixedPriceItem", createdAnswer(std::to_string(++nextListing)));
        EXPECT_EQ(publish().listingID, std::to_string(nextListing));
        const auto request = trading.requests("AddFixedPriceItem").back();
        const auto names = FakeEbayTrading::requestElementTexts(request, "ItemSpecifics/NameValueList/Name");
        const auto values = FakeEbayTrading::requestElementTexts(request, "ItemSpecifics/NameValueList/Value");
        EXPECT_EQ(has(names, "Product Identifier"), asSpecific);
        EXPECT_EQ(has(values, "QM-ID-9"), asSpecific);
    }
}

// A damaged published drafts file is set aside at launch and told once; a
// listing published in that session starts the file anew, and the earlier
// records lie unchanged in the copy kept beside it.
TEST_F(SavedDraftPublishEndToEndTest, APublishAfterADamagedPublishedFileLeavesTheEarlierRecordsKept)
{
    ASSERT_EQ(publish().listingID, listingID);
    store().profileSecretsStore().persistFrom(store().profile());
    store().saveProfileToDisk();
    const std::filesystem::path file = draftFiles().publishedDraftsFilePath;
    const std::string whole = files::readTextFile(file);
    const std::string damaged = whole.substr(0, whole.size() / 2);
    files::writeAtomically(file, damaged);
    reopenStore();
    const std::filesystem::path kept = file.parent_path() /
                                       ("published-drafts.json.damaged-" + date::format(now, "yyyyMMdd-HHmmss"));
    EXPECT_EQ(files::readTextFile(kept), damaged);
    EXPECT_TRUE(store().drafts()->publishedDrafts().empty());
    cacheAccountData();
    saveDraft(makeDraft());
    trading.setAnswer("AddFixedPriceItem", createdAnswer("110554459382"));

    EXPECT_EQ(publish().listingID, "110554459382");

    const auto records = draftFiles().loadPublishedDrafts();
    ASSERT_EQ(records.size(), 1U);
    EXPECT_EQ(records.at(0).sourceDraftID, draft.id);
    EXPECT_EQ(files::readTextFile(kept), damaged);
    EXPECT_EQ(timesTold("published-drafts.json"), 1U);
    EXPECT_EQ(timesTold("It was kept as " + kept.filename().string() + "."), 1U);
}

// A 5xx answer says nothing of what eBay did with the create (the listing may
// exist: see DraftPublishOutcomeUnknownEndToEndTest); a 4xx refuses it.
TEST_F(SavedDraftPublishEndToEndTest, EbayRefusingTheListingLeavesTheDraftSaved)
{
    trading.enqueue("AddFixedPriceItem",
                    FakeEbayTrading::xml(FakeEbayTrading::answer("AddFixedPriceItem", "Failure", "",
                                                                 {{"10007", "Internal error to the application.",
                                                                   "Internal error to the application."}}),
                                         400));
    const std::string message = messageOf([&] { publish(); });
    EXPECT_NE(message, "<no error>");

    const auto lines = uploadLogLines();
    EXPECT_TRUE(has(lines, "Result: FAILED")) << text::join(lines, "\n");
    EXPECT_TRUE(has(lines, "HTTP Status: 400")) << text::join(lines, "\n");
    EXPECT_EQ(lines.back(), "=== eBay Draft Upload Finished ===");
    EXPECT_EQ(draftFiles().loadSavedDrafts().size(), 1U);
    EXPECT_TRUE(draftFiles().loadPublishedDrafts().empty());
    EXPECT_NE(store().drafts()->savedDraftWithID(draft.id), nullptr);
    EXPECT_FALSE(store().ebaySnapshotStore().loadSellerListings(EbayEnvironment::production));
    expectNoSecretInAnyFile();
}

} // namespace
} // namespace quendral
