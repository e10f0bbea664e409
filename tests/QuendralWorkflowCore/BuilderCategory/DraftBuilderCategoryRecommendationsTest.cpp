#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionRules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "QuendralFoundation/Cancellation.h"

namespace quendral {
namespace {

namespace Stage = DraftBuilderCategorySelectionCoordinator;

const std::string toyFigures = "Toys & Hobbies \\ Action Figures";
const std::string toyRobots = "Toys & Hobbies \\ Robots";
const std::string toyPlush = "Toys & Hobbies \\ Plush";
const std::string motorsParts = "eBay Motors \\ Parts & Accessories \\ Car Electronics";
const std::string webServices = "Specialty Services \\ Web & Computer Services";

/// Fake eBay services that answer as told and keep what they were asked.
struct RecommendationFakes {
    std::vector<EbayTaxonomyCategoryRecommendation> taxonomy{};
    bool taxonomyThrows = false;
    bool uploadThrows = false;
    /// The call a Stop or a quit ends under way: "taxonomy", "upload" or "mapping".
    std::string cancelledCall{};
    std::vector<std::optional<EbayInventoryMappingRecommendation>> mappingAnswers{};
    std::vector<std::string> queries{};
    std::vector<EbayInventoryMappingCoordinator::Request> mappingRequests{};
    int uploads = 0;

    Stage::Dependencies dependencies()
    {
        Stage::Dependencies d;
        d.fetchTaxonomySuggestions = [this](const std::string& query, const auto&, const auto&) {
            queries.push_back(query);
            if (cancelledCall == "taxonomy") throw CancellationError();
            if (taxonomyThrows) throw std::runtime_error("Taxonomy 500 token=abc");
            return taxonomy;
        };
        d.uploadMappingImages = [this](const std::vector<Url>& files, const auto&, const auto&) {
            ++uploads;
            if (cancelledCall == "upload") throw CancellationError();
            if (uploadThrows) throw std::runtime_error("upload failed");
            return std::vector<std::string>(files.size(), "https://i.ebayimg.com/photo.jpg");
        };
        d.fetchInventoryMapping = [this](const EbayInventoryMappingCoordinator::Request& request, const auto&,
                                         const auto&) {
            mappingRequests.push_back(request);
            if (cancelledCall == "mapping") throw CancellationError();
            const std::size_t index = mappingRequests.size() - 1;
            return index < mappingAnswers.size() ? mappingAnswers[index] : std::nullopt;
        };
        return d;
    }
};

struct RecommendationRun {
    Stage::EbayRecommendationResponse response;
    std::vector<std::string> log;
};

RecommendationRun runRecommendations(const Stage::Request& request, RecommendationFakes& fakes,
                                     const Stage::EbayConfiguration& configuration = {.marketplaceID = "EBAY_US"})
{
    RecommendationRun run;
    run.response = Stage::resolveUsingEbayRecommendations(
        request, configuration, fakes.dependencies(), [&](const std::string& line) { run.log.push_back(line); },
        [](const std::string& text) { return text.substr(0, text.find(" token=")); });
    return run;
}

Stage::Request figureItem()
{
    Stage::Request request;
    request.suggestions.itemName = "Power Rangers action figure";
    request.suggestions.ebayTitleSuggestion = "Power Rangers Red Ranger Action Figure";
    request.suggestions.identifierType = "UPC";
    request.suggestions.upc = "012345678905";
    request.knownFieldValuesByFieldName = {{"Brand", "Bandai"}};
    request.availableCategories = EbayCategoryCandidateIndex::shared({{"1", toyFigures}, {"2", toyRobots}});
    return request;
}

TEST(DraftBuilderCategoryRecommendationsTest, TaxonomyRanksAreLoggedAndTracedInRankOrderTopThreeOnly)
{
    RecommendationFakes fakes;
    fakes.taxonomy = {{"3", "C|x;y", 3}, {"1", toyFigures, 1}, {"2", toyRobots, 2}, {"5", "E", 5}, {"4", "D", 4}};
    const auto run = runRecommendations(figureItem(), fakes, {.marketplaceID = "ebay_us"});
    EXPECT_EQ(fakes.queries, (std::vector<std::string>{"Power Rangers Red Ranger Action Figure"}));
    EXPECT_EQ(run.response.traceParts, (std::vector<std::string>{"category_taxonomy_suggestion_1=1:" + toyFigures,
                                                                 "category_taxonomy_suggestion_2=2:" + toyRobots,
                                                                 "category_taxonomy_suggestion_3=3:C/x,y"}));
    EXPECT_EQ(run.log,
              (std::vector<std::string>{"eBay Taxonomy Suggestions: 5", "eBay Taxonomy Rank 1: [1] " + toyFigures,
                                        "eBay Taxonomy Rank 2: [2] " + toyRobots, "eBay Taxonomy Rank 3: [3] C|x;y",
                                        "eBay Inventory Mapping: no recommendation"}));
    EXPECT_EQ(fakes.mappingRequests.size(), 1u) << "a lower-case marketplace id is still the US";
    EXPECT_TRUE(run.response.diagnostics.empty());
    EXPECT_EQ(run.response.recommendationContext.taxonomyCategories,
              (std::vector<EbayCategoryOption>{{"1", toyFigures}, {"2", toyRobots}, {"3", "C|x;y"}}));
}

TEST(DraftBuilderCategoryRecommendationsTest, TheMappingIsToldTheFirstTaxonomyLeafAsItsCategoryName)
{
    RecommendationFakes fakes;
    fakes.taxonomy = {{"2", toyRobots, 2}, {"1", toyFigures, 1}};
    runRecommendations(figureItem(), fakes);
    ASSERT_EQ(fakes.mappingRequests.size(), 1u);
    EXPECT_EQ(fakes.mappingRequests[0].categoryName, "Action Figures");
    EXPECT_EQ(fakes.mappingRequests[0].aspectValuesByName, (std::map<std::string, std::string>{{"Brand", "Bandai"}}));

    // Without a suggestion no name is known; the client then leaves the item specifics out.
    RecommendationFakes none;
    runRecommendations(figureItem(), none);
    ASSERT_EQ(none.mappingRequests.size(), 1u);
    EXPECT_EQ(none.mappingRequests[0].categoryName, "");
}

TEST(DraftBuilderCategoryRecommendationsTest, FailuresAndSkipsBecomeDiagnostics)
{
    {
        RecommendationFakes fakes;
        fakes.taxonomyThrows = true;
        Stage::Request blank;
        const auto run = runRecommendations(blank, fakes);
        EXPECT_EQ(fakes.queries, (std::vector<std::string>{""}));
        EXPECT_EQ(run.response.diagnostics, (std::vector<std::string>{"taxonomy_failed"}));
        EXPECT_EQ(run.log.front(), "eBay Taxonomy Suggestions: unavailable (Taxonomy 500)");
        EXPECT_EQ(fakes.mappingRequests.size(), 1u) << "the mapping is still asked";
    }
    {
        RecommendationFakes fakes;
        const auto run = runRecommendations(figureItem(), fakes, {.marketplaceID = "EBAY_GB"});
        EXPECT_EQ(run.response.diagnostics, (std::vector<std::string>{"inventory_mapping_non_us"}));
        EXPECT_EQ(run.log.back(), "eBay Inventory Mapping: skipped (currently US marketplace only)");
        EXPECT_TRUE(fakes.mappingRequests.empty());
    }
    {
        RecommendationFakes fakes;
        Stage::EbayConfiguration withoutMappingScope{.marketplaceID = "EBAY_US"};
        withoutMappingScope.scopes = "https://api.ebay.com/oauth/api_scope";
        const auto run = runRecommendations(figureItem(), fakes, withoutMappingScope);
        EXPECT_EQ(run.response.diagnostics, (std::vector<std::string>{"inventory_mapping_scope_missing"}));
        EXPECT_TRUE(fakes.mappingRequests.empty());
    }
    {
        RecommendationFakes fakes;
        fakes.uploadThrows = true;
        auto request = figureItem();
        request.imageFileURLs = {Url::fromFilePath("/tmp/a.jpg")};
        const auto run = runRecommendations(request, fakes);
        EXPECT_EQ(run.response.diagnostics, (std::vector<std::string>{"mapping_image_upload_failed"}));
        ASSERT_EQ(fakes.mappingRequests.size(), 1u);
        EXPECT_TRUE(fakes.mappingRequests[0].imageURLs.empty());
    }
}

// A Stop that ends a photo's decode during the mapping's image upload (or a
// quit during any of eBay's calls) ends the row's category stage there: the
// row is not mapped without its images, and no call is told unavailable.
TEST(DraftBuilderCategoryRecommendationsTest, ACancellationDuringAnyCallEndsTheStageInsteadOfAFallback)
{
    for (const std::string call : {"taxonomy", "upload", "mapping"}) {
        SCOPED_TRACE(call);
        RecommendationFakes fakes;
        fakes.cancelledCall = call;
        auto request = figureItem();
        request.imageFileURLs = {Url::fromFilePath("/tmp/a.jpg")};
        std::vector<std::string> log;
        EXPECT_THROW(Stage::resolveUsingEbayRecommendations(
                         request, {.marketplaceID = "EBAY_US"}, fakes.dependencies(),
                         [&](const std::string& line) { log.push_back(line); },
                         [](const std::string& text) { return text; }),
                     CancellationError);
        EXPECT_EQ(fakes.mappingRequests.size(), call == "mapping" ? 1u : 0u) << "nothing is asked after the Stop";
        for (const std::string& line : log) EXPECT_EQ(line.find("unavailable"), std::string::npos) << line;
    }
}

TEST(DraftBuilderCategoryRecommendationsTest, IncompatibleMappingIsRetriedOnceWithoutTheIdentifier)
{
    RecommendationFakes fakes;
    fakes.taxonomy = {{"1", toyFigures, 1}};
    fakes.mappingAnswers = {EbayInventoryMappingRecommendation{"9", motorsParts, "R1", "", {}},
                            EbayInventoryMappingRecommendation{"2", toyRobots, "R2", "", {}}};
    auto request = figureItem();
    request.imageFileURLs = {Url::fromFilePath("/tmp/a.jpg")};
    const auto run = runRecommendations(request, fakes);

    ASSERT_EQ(fakes.mappingRequests.size(), 2u);
    EXPECT_EQ(fakes.mappingRequests[0].identifierValue, "012345678905") << "the UPC stands in for a blank identifier";
    auto expectedRetry = fakes.mappingRequests[0];
    expectedRetry.identifierType.clear();
    expectedRetry.identifierValue.clear();
    EXPECT_EQ(fakes.mappingRequests[1], expectedRetry);
    EXPECT_EQ(fakes.mappingRequests[1].imageURLs, (std::vector<std::string>{"https://i.ebayimg.com/photo.jpg"}));

    EXPECT_EQ(run.response.traceParts, (std::vector<std::string>{"category_taxonomy_suggestion_1=1:" + toyFigures,
                                                                 "category_inventory_mapping_rejected=9:" + motorsParts,
                                                                 "category_inventory_mapping_retry=without_identifier",
                                                                 "category_inventory_mapping=2:" + toyRobots}));
    EXPECT_EQ(run.response.diagnostics, (std::vector<std::string>{"inventory_mapping_semantic_rejected",
                                                                  "inventory_mapping_retry_without_identifier",
                                                                  "inventory_mapping_taxonomy_disagreement"}));
    EXPECT_EQ(run.response.recommendationContext.inventoryMappingCategory, (EbayCategoryOption{"2", toyRobots}));

    // Also incompatible: no mapping. Without an identifier: no retry at all.
    RecommendationFakes twice;
    twice.taxonomy = fakes.taxonomy;
    twice.mappingAnswers = {fakes.mappingAnswers[0], fakes.mappingAnswers[0]};
    const auto rejected = runRecommendations(request, twice);
    EXPECT_EQ(rejected.response.traceParts.back(), "category_inventory_mapping_retry_rejected=9:" + motorsParts);
    EXPECT_EQ(rejected.response.recommendationContext.inventoryMappingCategory, std::nullopt);

    RecommendationFakes once;
    once.taxonomy = fakes.taxonomy;
    once.mappingAnswers = {fakes.mappingAnswers[0]};
    request.suggestions.upc.clear();
    const auto noRetry = runRecommendations(request, once);
    EXPECT_EQ(once.mappingRequests.size(), 1u);
    EXPECT_EQ(noRetry.response.traceParts.back(), "category_inventory_mapping_rejected=9:" + motorsParts);
}

TEST(DraftBuilderCategoryRecommendationsTest, SemanticCompatibilityOfAMapping)
{
    struct Case {
        const char* name;
        std::string itemName;
        std::string mappingPath;
        std::string taxonomyPath;
        bool withPhotos;
        bool compatible;
    };
    const Case cases[] = {
        {"service category without service evidence", "Action figure", webServices, toyFigures, true, false},
        {"service category with service evidence", "Premium domain name for sale", webServices, toyFigures, true, true},
        {"motors branch without motors words", "Action figure", motorsParts, toyFigures, true, false},
        {"motors branch for a car charger", "USB car charger", motorsParts, toyFigures, true, true},
        {"same branch", "Action figure", toyRobots, toyFigures, true, true},
        {"no photos: never tested", "Action figure", webServices, toyFigures, false, true},
        {"other branch the item's words support", "Vinyl album", "Music \\ Records", toyFigures, true, true},
        {"taxonomy branch the item's words support", "Plush toy", "Music \\ Records", toyPlush, true, false},
        {"neither branch supported", "Lamp", "Music \\ Records", toyPlush, true, true},
    };
    for (const auto& c : cases) {
        Stage::Request request;
        request.suggestions.itemName = c.itemName;
        if (c.withPhotos) request.imageFileURLs = {Url::fromFilePath("/tmp/a.jpg")};
        const bool compatible = Stage::inventoryMappingRecommendationIsSemanticallyCompatible(
            {"9", c.mappingPath, "", "", {}}, request, {{"1", c.taxonomyPath, 1}});
        EXPECT_EQ(compatible, c.compatible) << c.name;
    }

    // The strongest market category siding with Taxonomy rejects an unsupported mapping branch.
    Stage::Request market;
    market.suggestions.itemName = "Lamp";
    market.imageFileURLs = {Url::fromFilePath("/tmp/a.jpg")};
    market.availableCategories = EbayCategoryCandidateIndex::shared({{"7", toyPlush}});
    market.marketSnapshot = EbayBrowseMarketSnapshot::empty("lamp");
    market.marketSnapshot->categoryEvidence = {{"x", 0, 1, 1.0}, {"7", 1, 1, 3.0}};
    EXPECT_EQ(Stage::strongestMarketCategoryBranch(market), "toys hobbies");
    EXPECT_FALSE(Stage::inventoryMappingRecommendationIsSemanticallyCompatible({"9", "Music \\ Records", "", "", {}},
                                                                               market, {{"1", toyPlush, 1}}));
}

TEST(DraftBuilderCategoryRecommendationsTest, AgreementRules)
{
    const auto available = EbayCategoryCandidateIndex::shared({{"1", toyFigures}, {"2", toyRobots}});
    const std::vector<EbayTaxonomyCategoryRecommendation> taxonomy = {
        {"1", toyFigures, 1}, {"2", toyRobots, 2}, {"3", toyPlush, 3}, {"4", "D", 4}};
    const std::optional<EbayBrowseMarketSnapshot> noMarket;

    const std::optional<EbayInventoryMappingRecommendation> rankTwo = EbayInventoryMappingRecommendation{
        "2", "", "REF", "", {}};
    EXPECT_EQ(
        Stage::resolveRecommendationEvidence({rankTwo, taxonomy, *available, noMarket}),
        (EbayCategoryRecommendationResolution{{"2", toyRobots},
                                              "High",
                                              "eBay Inventory Mapping and Taxonomy rank 2 agreed on this category.",
                                              "REF",
                                              "ebay_mapping_taxonomy_agreement"}));

    const std::optional<EbayInventoryMappingRecommendation> fourth = EbayInventoryMappingRecommendation{
        "4", "D", "R", "", {}};
    EXPECT_EQ(Stage::resolveRecommendationEvidence({fourth, taxonomy, *available, noMarket}), std::nullopt);

    struct MarketCase {
        double score;
        int epid;
        int keyword;
        bool agrees;
    };
    for (const auto& c : {MarketCase{6.0, 3, 3, true}, MarketCase{5.99, 3, 3, false}, MarketCase{6.0, 2, 3, false}}) {
        std::optional<EbayBrowseMarketSnapshot> market = EbayBrowseMarketSnapshot::empty("q");
        market->categoryEvidence = {{"1", c.epid, c.keyword, c.score}};
        const auto resolution = Stage::resolveRecommendationEvidence({fourth, taxonomy, *available, market});
        EXPECT_EQ(resolution.has_value(), c.agrees) << c.score << " " << c.epid + c.keyword;
        if (resolution) {
            EXPECT_EQ(resolution->source, "ebay_taxonomy_market_agreement");
            EXPECT_EQ(resolution->mappingReferenceID, "");
            EXPECT_EQ(resolution->category, (EbayCategoryOption{"1", toyFigures}));
        }
    }

    const auto& byID = Stage::categoryListLookups(*available)->optionsByLowercasedID;
    EXPECT_EQ(Stage::resolvedCategory(" 77 ", " ", byID), (EbayCategoryOption{"77", "eBay Category 77"}));
    EXPECT_EQ(Stage::resolvedCategory(" 2 ", "Sent Path", byID), (EbayCategoryOption{"2", toyRobots}));
    EXPECT_EQ(Stage::resolvedCategory("", "Path", byID), std::nullopt);
}

TEST(DraftBuilderCategoryRecommendationsTest, MergeAddsOnlyWhatTheListLacks)
{
    const auto available = EbayCategoryCandidateIndex::shared({{"1", toyFigures}, {"2", toyRobots}});
    EXPECT_EQ(Stage::mergedRecommendationCategories(available, {{" 1 ", "Other"}, {"", "toys  hobbies / robots"}}),
              available)
        << "nothing new: the same prepared list, nothing prepared again";
    const auto merged = Stage::mergedRecommendationCategories(available,
                                                              {{"9", "Zeta \\ New"}, {"9", "Zeta \\ Again"}});
    EXPECT_EQ(merged->cleanedCategoryOptions(),
              (std::vector<EbayCategoryOption>{{"1", toyFigures}, {"2", toyRobots}, {"9", "Zeta \\ New"}}));
}

TEST(DraftBuilderCategoryRecommendationsTest, TextNormalisation)
{
    EXPECT_EQ(Stage::normalizedComparableText("Clothing, Shoes & Accessories"), "clothing shoes accessories");
    EXPECT_EQ(Stage::normalizedCategorySegments("Root > Toys & Hobbies \\ \\ Action Figures"),
              (std::vector<std::string>{"toys hobbies", "action figures"}));
    EXPECT_EQ(Stage::normalizedCategoryLeaf("Parts > Engine \\ Brake Pads"), "brake pads");
    EXPECT_EQ(Stage::normalizedCategoryLeaf("Replacement Parts"), "replacement parts");
    EXPECT_EQ(Stage::taxonomyQuery({.itemName = " Name ", .ebaySearchTerm = "term", .ebayTitleSuggestion = "  "}),
              "Name");
}

TEST(DraftBuilderCategoryRecommendationsTest, WithoutALogTheResultIsTheSame)
{
    RecommendationFakes logged;
    logged.taxonomyThrows = true;
    const auto withLog = runRecommendations(figureItem(), logged, {.marketplaceID = "EBAY_DE"});
    RecommendationFakes quiet;
    quiet.taxonomyThrows = true;
    const auto withoutLog = Stage::resolveUsingEbayRecommendations(figureItem(), {.marketplaceID = "EBAY_DE"},
                                                                   quiet.dependencies(), {}, {});
    EXPECT_EQ(withoutLog, withLog.response);
    EXPECT_EQ(withoutLog.diagnostics, (std::vector<std::string>{"taxonomy_failed", "inventory_mapping_non_us"}));
}

} // namespace
} // namespace quendral
