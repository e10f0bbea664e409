#include "QuendralWorkflowCore/FastIdentification/FastIdentificationRowCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"

namespace quendral {
namespace {

using namespace FastIdentificationRowCoordinator;
using Lines = std::vector<std::string>;

const Date fastIDRowTime = date::fromUnixSeconds(1'773'494'102);

bool hasLine(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool hasLineStartingWith(const Lines& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const auto& line) { return line.starts_with(prefix); });
}

std::size_t lineIndex(const Lines& lines, const std::string& prefix)
{
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const auto& line) { return line.starts_with(prefix); });
    return static_cast<std::size_t>(found - lines.begin());
}

/// A lookup answer whose trace continues the request's, as the pricing
/// closure's contract says.
MarketPricingResponse pricedAnswer(const MarketPricingRequest& request, std::optional<int> analyzed, std::string low,
                                   std::string high, bool withSnapshot, std::string ownPart)
{
    MarketPricingResponse response;
    response.ebayListingCount = analyzed;
    response.ebayAnalyzedListingCount = analyzed;
    response.ebaySuggestedPriceLow = std::move(low);
    response.ebaySuggestedPriceHigh = std::move(high);
    response.ebayBrowseQueryUsed = request.searchTerm;
    if (withSnapshot) response.marketSnapshotForCategorySelection = EbayBrowseMarketSnapshot::empty(request.searchTerm);
    response.ebayDecisionTraceParts = request.initialDecisionTraceParts;
    response.ebayDecisionTraceParts.push_back(std::move(ownPart));
    return response;
}

struct FastIDRowFixture {
    Lines log;
    Lines calls;
    std::vector<MarketPricingRequest> pricingRequests;
    std::optional<CategorySelectionRequest> categoryRequest;
    std::optional<IdentificationRequest> identificationRequest;
    int categoryListReads = 0;

    nlohmann::json answer = {{"item_name", "Nintendo Switch Console"},
                             {"ebay_search_term", "Nintendo Switch OLED Console"},
                             {"ebay_catalog_search_term", "Nintendo Switch OLED"},
                             {"ebay_title_suggestion", "Nintendo Switch OLED Console White"},
                             {"fallback_shipping_included_price", "249.99"},
                             {"identifier_type", ""},
                             {"identifier_value", ""},
                             {"product_variant", "standard"},
                             {"pricing_condition", "used"},
                             {"confidence", "high"},
                             {"notes", "White console with dock."},
                             {"estimated_price_low", "200"},
                             {"estimated_price_high", "260"}};
    FastItemIdentificationSuggestions fast{.itemName = "Nintendo Switch Console",
                                           .estimatedPriceLow = "200",
                                           .estimatedPriceHigh = "260",
                                           .confidence = "high",
                                           .notes = "White console with dock."};
    std::optional<LLMTokenUsage> usage = LLMTokenUsage(1200, 300);
    std::function<void()> identificationOutcome = [] {};
    /// The answers of the pricing lookups, by call (0 first); later calls reuse the last.
    std::vector<std::function<MarketPricingResponse(const MarketPricingRequest&)>> pricingAnswers = {
        [](const MarketPricingRequest& request) {
            return pricedAnswer(request, 12, "180.00", "240.00", true, "market_lookup=success");
        }};
    std::function<CategorySelectionResponse(const CategorySelectionRequest&)> categoryAnswer =
        [](const CategorySelectionRequest& request) {
            CategorySelectionResponse response{.ebayCategoryPath = "Video Games & Consoles > Consoles",
                                               .ebayCategoryID = "139971",
                                               .ebayCategoryConfidence = "High",
                                               .ebayDecisionTraceParts = request.initialDecisionTraceParts};
            response.ebayDecisionTraceParts.push_back("category_selection=llm");
            return response;
        };
    std::vector<EbayCategoryOption> categories = {{"139971", "Video Games & Consoles > Consoles"},
                                                  {"11116", "Coins & Paper Money > Coins"}};

    static PricingConfiguration pricingConfiguration()
    {
        PricingConfiguration configuration{.canUseEbayPricing = true};
        configuration.appID = "app";
        return configuration;
    }

    Request request()
    {
        ImageRow row{.id = *Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F")};
        row.images = {ImportedImage(Uuid::random(), "front.jpg", "a.jpg", fastIDRowTime),
                      ImportedImage(Uuid::random(), "back.heic", "b.jpg", fastIDRowTime)};
        return {.row = row,
                .itemNumber = 3,
                .note = "",
                .runContext = {.id = "general-item-identification", .displayName = "Default"},
                .contextMarkdown = "context",
                .effectiveRunAdditionalInstructions = "be brief",
                .knownFieldValuesByFieldName = {{"Brand", "Nintendo"}},
                .categorySuggestionsEnabled = true,
                // Already filtered by condition: only the tests that ask for it refine.
                .browseSearchConfiguration = {.additionalFilters = {"conditionIds:{3000}"}},
                .pricingConfiguration = pricingConfiguration(),
                .llmConfiguration = {.provider = LLMProvider::openAI,
                                     .providerServiceName = "OpenAI",
                                     .inferenceEndpointPath = "/v1/chat/completions"}};
    }

    Dependencies dependencies()
    {
        return {.selectedRunPhotos =
                    [this](const std::vector<ImportedImage>& images) {
                        calls.push_back("photos");
                        SelectedPhotos photos;
                        for (const auto& image : images) {
                            photos.imageFilePaths.push_back("/photos/" + image.storedFilename);
                            photos.displayNames.push_back(image.originalFilename);
                        }
                        return photos;
                    },
                .appendSelectedRunPhotoSummary =
                    [](const SelectedPhotos& photos, const RunLogLineWriter& sink) {
                        sink("AI Photo Count: " + std::to_string(photos.imageFilePaths.size()));
                    },
                .availableEbayCategories =
                    [this] {
                        calls.push_back("categories");
                        ++categoryListReads;
                        return std::make_shared<const std::vector<EbayCategoryOption>>(categories);
                    },
                .fastIdentifyItemUsingSelectedLLM =
                    [this](const IdentificationRequest& request) {
                        calls.push_back("identify");
                        identificationRequest = request;
                        request.retryLogger("Retrying item identification (attempt 2 of 3).");
                        identificationOutcome();
                        return LLMOperationResult<FastItemIdentificationAnalysis>{
                            .value = {.suggestions = fast, .rawResponseText = answer.dump()}, .usage = usage};
                    },
                .resolveMarketPricing =
                    [this](const MarketPricingRequest& request, const PricingConfiguration& configuration,
                           const LogClosures& closures) {
                        calls.push_back("pricing");
                        EXPECT_EQ(configuration.appID, "app");
                        EXPECT_TRUE(closures.appendLog == nullptr || closures.sanitizeMessage != nullptr);
                        pricingRequests.push_back(request);
                        const auto index = std::min(pricingRequests.size(), pricingAnswers.size()) - 1;
                        return pricingAnswers[index](request);
                    },
                .resolveCategorySelection =
                    [this](const CategorySelectionRequest& request, const LLMConfiguration& llm, const LogClosures&) {
                        calls.push_back("category");
                        EXPECT_EQ(llm.providerServiceName, "OpenAI");
                        categoryRequest = request;
                        return categoryAnswer(request);
                    },
                .now = [] { return fastIDRowTime; }};
    }

    LogClosures logClosures(bool withLog = true)
    {
        LogClosures closures{
            .sanitizeMessage = [](const std::string& text) { return "[masked] " + text; },
            .logEndpointStart =
                [this](const std::string& service, const std::string& method, const std::string& path) {
                    log.push_back("CALL START [" + service + " " + method + " " + path + "]");
                },
            .logEndpointSuccess =
                [this](const std::string& service, const std::string&, const std::string&, std::optional<int> status) {
                    log.push_back("CALL SUCCESS [" + service + "] status=" + std::to_string(status.value_or(-1)));
                },
            .logEndpointFailure =
                [this](const std::string& service, const std::string&, const std::string&,
                       const std::exception& error) {
                    log.push_back("CALL FAILED [" + service + "] error=" + error.what());
                }};
        if (withLog) closures.appendLog = [this](const std::string& line) { log.push_back(line); };
        return closures;
    }

    Response run(bool withLog = true)
    {
        return FastIdentificationRowCoordinator::run(request(), dependencies(), logClosures(withLog));
    }
};

TEST(FastIdentificationRowCoordinatorTest, SuccessfulRowRunsTheStagesInOrderAndPricesFromComparables)
{
    FastIDRowFixture fixture;
    const auto response = fixture.run();

    EXPECT_EQ(fixture.calls, (Lines{"photos", "identify", "categories", "pricing", "category", "pricing"}));
    EXPECT_EQ(fixture.categoryListReads, 1);
    EXPECT_EQ(response.queueStatus, RowQueueStatus::completed);
    EXPECT_EQ(response.startedAt, fastIDRowTime);

    const auto& result = response.rowResult;
    EXPECT_EQ(result.status, RowRunStatus::success);
    EXPECT_EQ(result.runTypeID, "general-item-identification");
    EXPECT_EQ(result.runTypeName, "Default");
    EXPECT_EQ(result.identifiedItem, "Nintendo Switch Console");
    EXPECT_EQ(result.estimatedPriceLow, "180.00");
    EXPECT_EQ(result.estimatedPriceHigh, "240.00");
    EXPECT_EQ(result.ebaySearchTermSuggestion, "Nintendo Switch OLED Console");
    EXPECT_EQ(result.ebayCategoryID, "139971");
    EXPECT_EQ(result.ebayBrowseQuery, "Nintendo Switch OLED Console");
    EXPECT_EQ(result.imageCount, 2);
    EXPECT_EQ(result.rawResponse, fixture.answer.dump());

    // The identification is asked with the row's photos and texts, not the known field values.
    ASSERT_TRUE(fixture.identificationRequest);
    EXPECT_EQ(fixture.identificationRequest->imageFilePaths,
              (std::vector<std::filesystem::path>{"/photos/a.jpg", "/photos/b.jpg"}));
    EXPECT_EQ(fixture.identificationRequest->runTypeName, "Default");
    EXPECT_EQ(fixture.identificationRequest->additionalContextInstructions, "be brief");

    const auto& first = fixture.pricingRequests.at(0);
    EXPECT_EQ(first.initialDecisionTraceParts,
              (Lines{"identifier_type=none", "identifier_value=none", "search_term=Nintendo Switch OLED Console",
                     "fast_id_search_source=model_search", "catalog_term=Nintendo Switch OLED",
                     "pricing_condition=used", "product_variant=standard", "llm_fallback_shipping_price=249.99"}));
    EXPECT_EQ(first.targetItemName, "Nintendo Switch Console");
    EXPECT_EQ(first.fallbackShippingIncludedPrice, "249.99");
    EXPECT_FALSE(first.stopRequested);

    ASSERT_TRUE(fixture.categoryRequest);
    EXPECT_EQ(fixture.categoryRequest->suggestions.ebaySearchTerm, "Nintendo Switch OLED Console");
    EXPECT_EQ(fixture.categoryRequest->imageFilePaths.size(), 2u);
    EXPECT_EQ(fixture.categoryRequest->knownFieldValuesByFieldName.at("Brand"), "Nintendo");
    EXPECT_EQ(fixture.categoryRequest->initialDecisionTraceParts.back(), "market_lookup=success");

    // Header, identification, usage, success, then the result lines and the row's token summary.
    const Lines& log = fixture.log;
    ASSERT_GE(log.size(), 8u);
    EXPECT_EQ(Lines(log.begin(), log.begin() + 10),
              (Lines{"--- Group 3 ---", "Group ID: E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "Image Count: 2",
                     "Images: front.jpg, back.heic", "Note: (none)", "AI Photo Count: 2",
                     "CALL START [OpenAI POST /v1/chat/completions]", "Retrying item identification (attempt 2 of 3).",
                     "LLM Usage [Item Identification]: input=1200, output=300, total=1500",
                     "CALL SUCCESS [OpenAI] status=200"}));
    EXPECT_TRUE(hasLine(log, "Price Range Source: eBay market comps"));
    EXPECT_TRUE(hasLine(log, "Suggested eBay Category ID: 139971"));
    EXPECT_TRUE(hasLine(log, "Extracted Identifier Type: (none)"));
    EXPECT_LT(lineIndex(log, "Result: SUCCESS"), lineIndex(log, "Raw Response: "));
    EXPECT_LT(lineIndex(log, "Raw Response: "), lineIndex(log, "LLM Token Summary [Group 3 | Total]"));
    EXPECT_EQ(response.llmUsageTotalsByStage.at(LLMUsageStage::itemIdentification).requestCount, 1);
    EXPECT_EQ(response.billableUsageRecords.size(), 1u);
}

TEST(FastIdentificationRowCoordinatorTest, FailedIdentificationEndsTheRowAsFailed)
{
    FastIDRowFixture fixture;
    fixture.identificationOutcome = [] { throw std::runtime_error("Your credit balance is too low"); };
    const auto response = fixture.run();

    EXPECT_EQ(fixture.calls, (Lines{"photos", "identify"}));
    EXPECT_EQ(response.queueStatus, RowQueueStatus::failed);
    const auto& result = response.rowResult;
    EXPECT_EQ(result.status, RowRunStatus::failed);
    EXPECT_EQ(result.identifiedItem, "Failed");
    EXPECT_EQ(result.ebaySuggestedPriceLow, "0.00");
    EXPECT_EQ(result.ebayPremiumPrice, "0.00");
    EXPECT_EQ(result.estimatedPriceLow, "");
    EXPECT_EQ(result.rawResponse, "[masked] Your credit balance is too low");
    EXPECT_EQ(result.imageCount, 2);
    EXPECT_TRUE(response.llmUsageTotalsByStage.empty());
    EXPECT_TRUE(response.billableUsageRecords.empty());

    const Lines& log = fixture.log;
    const auto failed = lineIndex(log, "CALL FAILED [OpenAI] error=Your credit balance is too low");
    ASSERT_LT(failed + 2, log.size());
    EXPECT_EQ(log[failed + 1], "Result: FAILED");
    EXPECT_EQ(log[failed + 2], "Error: [masked] Your credit balance is too low");
    EXPECT_FALSE(hasLineStartingWith(log, "LLM Token Summary"));
}

TEST(FastIdentificationRowCoordinatorTest, WithoutLogNoLineIsWrittenButTheResultIsTheSame)
{
    FastIDRowFixture withLog;
    const auto logged = withLog.run(true);
    FastIDRowFixture withoutLog;
    const auto silent = withoutLog.run(false);
    EXPECT_EQ(silent.rowResult, logged.rowResult);
    // Only the endpoint lines remain: they have their own closures.
    EXPECT_EQ(withoutLog.log,
              (Lines{"CALL START [OpenAI POST /v1/chat/completions]", "CALL SUCCESS [OpenAI] status=200"}));
}

TEST(FastIdentificationRowCoordinatorTest, BlankAndZeroPricesOfAFailedLookupGiveTheSameRow)
{
    // The pricing closure may leave a failed lookup's prices blank or at the
    // market block's "0.00"; either way the row falls back to the model's
    // estimate and stores "0.00".
    const auto failedLookup = [](bool blankPrices) {
        return [blankPrices](const MarketPricingRequest& request) {
            auto response = pricedAnswer(request, std::nullopt, blankPrices ? "" : "0.00", blankPrices ? "" : "0.00",
                                         false, "market_lookup=failed");
            if (blankPrices) {
                response.ebayMedianPrice = response.ebaySuggestedListPrice = "";
                response.ebayQuickSalePrice = response.ebayPremiumPrice = "";
            }
            response.ebayMarketLookupError = "eBay is down.";
            return response;
        };
    };
    FastIDRowFixture blank;
    blank.pricingAnswers = {failedLookup(true)};
    const auto fromBlank = blank.run();
    FastIDRowFixture zero;
    zero.pricingAnswers = {failedLookup(false)};
    const auto fromZero = zero.run();

    EXPECT_EQ(fromBlank.rowResult, fromZero.rowResult);
    EXPECT_EQ(blank.log, zero.log);
    EXPECT_EQ(fromBlank.rowResult.estimatedPriceLow, "200.00");
    EXPECT_EQ(fromBlank.rowResult.ebaySuggestedPriceLow, "0.00");
    EXPECT_EQ(fromBlank.rowResult.ebayMedianPrice, "0.00");
    EXPECT_TRUE(hasLine(blank.log, "Price Range Source: model estimate"));
}

TEST(FastIdentificationRowCoordinatorTest, RowWithoutPhotosAndUsageWithoutValues)
{
    FastIDRowFixture fixture;
    fixture.usage = LLMTokenUsage();
    auto request = fixture.request();
    request.row.images.clear();
    const auto response = FastIdentificationRowCoordinator::run(request, fixture.dependencies(), fixture.logClosures());
    EXPECT_TRUE(hasLine(fixture.log, "Image Count: 0"));
    EXPECT_TRUE(hasLine(fixture.log, "Images: "));
    EXPECT_TRUE(fixture.identificationRequest->imageFilePaths.empty());
    EXPECT_EQ(response.rowResult.imageCount, 0);
    EXPECT_FALSE(hasLineStartingWith(fixture.log, "LLM Usage ["));
    EXPECT_TRUE(hasLine(fixture.log, "CALL SUCCESS [OpenAI] status=200"));
    EXPECT_TRUE(response.llmUsageTotalsByStage.empty());
    EXPECT_TRUE(response.billableUsageRecords.empty());
}

TEST(FastIdentificationRowCoordinatorTest, UnbackedOperationalClaimsAreCutWithoutANote)
{
    FastIDRowFixture fixture;
    fixture.answer["item_name"] = "Tested Working Sony Walkman";
    fixture.answer["ebay_search_term"] = "Sony Walkman tested working";
    fixture.answer["notes"] = "Cassette player. It powers on and plays tapes.";
    fixture.answer["ebay_catalog_search_term"] = "Walkman Sony";
    fixture.answer["ebay_title_suggestion"] = "Sony Walkman";
    fixture.fast.itemName = "Tested Working Sony Walkman";
    fixture.fast.notes = "Cassette player. It powers on and plays tapes.";
    const auto response = fixture.run();
    EXPECT_EQ(response.rowResult.identifiedItem.find("Tested"), std::string::npos) << response.rowResult.identifiedItem;
    EXPECT_EQ(response.rowResult.identificationNotes, "Cassette player.");
    EXPECT_EQ(fixture.pricingRequests.at(0).searchTerm.find("tested"), std::string::npos);

    FastIDRowFixture backed;
    backed.fast.itemName = "Tested Working Sony Walkman";
    auto request = backed.request();
    request.note = "I tested it: works.";
    const auto backedResponse = FastIdentificationRowCoordinator::run(request, backed.dependencies(),
                                                                      backed.logClosures());
    EXPECT_EQ(backedResponse.rowResult.identifiedItem, "Tested Working Sony Walkman");
    EXPECT_TRUE(hasLine(backed.log, "Note: I tested it: works."));
}

// ---------------------------------------------------------------------------
// Pricing refinement

TEST(FastIdentificationRowCoordinatorTest, RefinedLookupIsAdoptedWithItsTrace)
{
    FastIDRowFixture fixture;
    fixture.answer["product_variant"] = "sealed";
    fixture.categoryAnswer = [](const CategorySelectionRequest& request) {
        return CategorySelectionResponse{.ebayDecisionTraceParts = request.initialDecisionTraceParts};
    };
    fixture.categories.clear();
    fixture.pricingAnswers = {
        [](const MarketPricingRequest& request) { return pricedAnswer(request, 9, "1", "2", true, "first=1"); },
        [](const MarketPricingRequest& request) { return pricedAnswer(request, 2, "50", "60", true, "second=1"); }};
    const auto response = fixture.run();

    ASSERT_EQ(fixture.pricingRequests.size(), 2u);
    EXPECT_EQ(fixture.pricingRequests[1].searchTerm, "Nintendo Switch OLED Console sealed");
    const auto& trace = response.rowResult.ebayDecisionTrace;
    EXPECT_NE(trace.find("first=1 -> fast_id_market_refinement=true -> fast_id_market_variant=sealed -> second=1 -> "
                         "fast_id_market_refinement=adopted"),
              std::string::npos)
        << trace;
    EXPECT_EQ(response.rowResult.ebayAnalyzedListingCount, 2);
    // Two comparables are too few: the model's estimate prices the row.
    EXPECT_NE(trace.find("fast_id_market_comps=insufficient_2 -> fast_id_price_source=llm"), std::string::npos);
    EXPECT_EQ(response.rowResult.estimatedPriceLow, "200.00");
}

TEST(FastIdentificationRowCoordinatorTest, PricingConditionNarrowsTheSecondLookup)
{
    FastIDRowFixture fixture;
    fixture.pricingAnswers = {
        [](const MarketPricingRequest& request) { return pricedAnswer(request, 12, "1", "2", true, "first=1"); },
        [](const MarketPricingRequest& request) { return pricedAnswer(request, 6, "150", "210", true, "second=1"); }};
    auto request = fixture.request();
    request.browseSearchConfiguration = {};
    request.categorySuggestionsEnabled = false;
    const auto response = FastIdentificationRowCoordinator::run(request, fixture.dependencies(), fixture.logClosures());

    ASSERT_EQ(fixture.pricingRequests.size(), 2u);
    EXPECT_EQ(fixture.pricingRequests[1].browseSearchConfiguration.additionalFilters,
              std::vector<std::string>{"conditionIds:{3000|4000|5000|6000}"});
    EXPECT_EQ(fixture.pricingRequests[1].searchTerm, fixture.pricingRequests[0].searchTerm);
    // A compatible-condition answer wins even with fewer comparables.
    EXPECT_NE(response.rowResult.ebayDecisionTrace.find(
                  "first=1 -> fast_id_market_refinement=true -> "
                  "fast_id_market_condition_filter=conditionIds:{3000|4000|5000|6000} -> second=1 -> "
                  "fast_id_market_refinement=adopted"),
              std::string::npos)
        << response.rowResult.ebayDecisionTrace;
    EXPECT_EQ(response.rowResult.estimatedPriceLow, "150.00");
}

TEST(FastIdentificationRowCoordinatorTest, RefinedLookupWithoutSnapshotIsRejected)
{
    FastIDRowFixture fixture;
    fixture.answer["product_variant"] = "sealed";
    fixture.pricingAnswers = {
        [](const MarketPricingRequest& request) { return pricedAnswer(request, 9, "10", "20", true, "first=1"); },
        [](const MarketPricingRequest& request) { return pricedAnswer(request, 0, "", "", false, "second=1"); }};
    auto request = fixture.request();
    request.browseSearchConfiguration.categoryIDs = {"139971"}; // no category pricing
    const auto response = FastIdentificationRowCoordinator::run(request, fixture.dependencies(), fixture.logClosures());

    EXPECT_EQ(fixture.pricingRequests.size(), 2u);
    const auto& trace = response.rowResult.ebayDecisionTrace;
    EXPECT_NE(trace.find("first=1 -> fast_id_market_refinement=rejected_weaker_snapshot"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("fast_id_market_refinement=true"), std::string::npos);
    EXPECT_TRUE(
        hasLine(fixture.log, "Fast ID pricing refinement returned weaker market evidence; retained initial pricing."));
    EXPECT_EQ(response.rowResult.ebayAnalyzedListingCount, 9);
    EXPECT_EQ(response.rowResult.estimatedPriceLow, "10.00");
}

TEST(FastIdentificationRowCoordinatorTest, NoSecondLookupWithoutInitialSnapshot)
{
    FastIDRowFixture fixture;
    fixture.answer["product_variant"] = "sealed";
    fixture.pricingAnswers = {[](const MarketPricingRequest& request) {
        auto response = pricedAnswer(request, std::nullopt, "", "", false,
                                     "market_lookup=skipped_missing_pricing_credentials");
        response.ebayMarketLookupError = "eBay pricing credentials not configured.";
        return response;
    }};
    fixture.categoryAnswer = [](const CategorySelectionRequest& request) {
        return CategorySelectionResponse{.ebayDecisionTraceParts = request.initialDecisionTraceParts};
    };
    fixture.categories.clear();
    const auto response = fixture.run();
    EXPECT_EQ(fixture.pricingRequests.size(), 1u);
    EXPECT_EQ(response.rowResult.ebayDecisionTrace.find("fast_id_market_refinement="), std::string::npos);
    EXPECT_EQ(response.rowResult.ebayMarketLookupError, "eBay pricing credentials not configured.");
}

// ---------------------------------------------------------------------------
// Category stage

TEST(FastIdentificationRowCoordinatorTest, DisabledCategoryStageAsksNothing)
{
    FastIDRowFixture fixture;
    auto request = fixture.request();
    request.categorySuggestionsEnabled = false;
    const auto response = FastIdentificationRowCoordinator::run(request, fixture.dependencies(), fixture.logClosures());
    EXPECT_EQ(fixture.calls, (Lines{"photos", "identify", "categories", "pricing"}));
    EXPECT_TRUE(hasLine(fixture.log, "Suggested eBay Category: skipped (disabled in Fast ID setup)"));
    EXPECT_FALSE(hasLineStartingWith(fixture.log, "Suggested eBay Category: Video"));
    EXPECT_NE(response.rowResult.ebayDecisionTrace.find("market_lookup=success -> category_selection=disabled -> "
                                                        "fast_id_price_source=market"),
              std::string::npos);
    EXPECT_EQ(response.rowResult.ebayCategoryID, "");
    EXPECT_EQ(response.rowResult.ebayCategoryPath, "");
}

TEST(FastIdentificationRowCoordinatorTest, BlankSelectionFallsBackToTheLocalRankerKeepingUsage)
{
    FastIDRowFixture fixture;
    fixture.categoryAnswer = [](const CategorySelectionRequest& request) {
        CategorySelectionResponse response{.ebayCategoryID = "   ",
                                           .ebayCategorySelectionError = "model answered no category",
                                           .ebayDecisionTraceParts = request.initialDecisionTraceParts};
        response.ebayDecisionTraceParts.push_back("category_selection=failed");
        CategorySelectionUsageSummary summary;
        summary.totalsByStage[LLMUsageStage::categorySelection].record(LLMTokenUsage(50, 5));
        response.usageSummary = summary;
        return response;
    };
    const auto response = fixture.run();
    const auto& result = response.rowResult;
    EXPECT_EQ(result.ebayCategoryID, "139971");
    EXPECT_EQ(result.ebayCategoryConfidence, "Low");
    EXPECT_EQ(result.ebayCategorySelectionNote, "Local category ranker selected the best available category.");
    EXPECT_EQ(result.ebayCategorySelectionError, "");
    EXPECT_NE(
        result.ebayDecisionTrace.find("category_selection=failed -> category_selection=fast_id_local_fallback:139971"),
        std::string::npos);
    EXPECT_TRUE(
        hasLine(fixture.log, "Suggested eBay Category: local fallback selected Video Games & Consoles > Consoles"));
    EXPECT_EQ(response.llmUsageTotalsByStage.at(LLMUsageStage::categorySelection).requestCount, 1);
}

TEST(FastIdentificationRowCoordinatorTest, LocalRankerWithoutUsableCategoriesChoosesNothing)
{
    const ItemRunSuggestions suggestions{.itemName = "Coin", .ebaySearchTerm = "silver coin"};
    const std::optional<EbayBrowseMarketSnapshot> noSnapshot;
    const std::map<std::string, std::string> known;
    const auto list = [](std::vector<EbayCategoryOption> options) {
        return std::make_shared<const std::vector<EbayCategoryOption>>(std::move(options));
    };
    EXPECT_FALSE(localFallbackCategory({suggestions, noSnapshot, list({}), known, ""}));
    EXPECT_FALSE(localFallbackCategory({suggestions, noSnapshot, nullptr, known, ""}));
    EXPECT_FALSE(
        localFallbackCategory({suggestions, noSnapshot, list({{"  ", "Coins & Paper Money > Coins"}}), known, ""}));
    const auto usable = list(
        {{"11116", "Coins & Paper Money > Coins"}, {"139971", "Video Games & Consoles > Consoles"}});
    const auto chosen = localFallbackCategory({suggestions, noSnapshot, usable, known, ""});
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->categoryID, "11116");
}

TEST(FastIdentificationRowCoordinatorTest, CategoryPricingSkipsConfiguredCategoriesAndMergesIDs)
{
    {
        FastIDRowFixture fixture;
        auto request = fixture.request();
        request.browseSearchConfiguration.categoryIDs = {" 123 ", "abc"};
        fixture.categoryAnswer = [](const CategorySelectionRequest& request) {
            return CategorySelectionResponse{.ebayCategoryPath = "P",
                                             .ebayCategoryID = "ABC",
                                             .ebayDecisionTraceParts = request.initialDecisionTraceParts};
        };
        FastIdentificationRowCoordinator::run(request, fixture.dependencies(), fixture.logClosures());
        EXPECT_EQ(fixture.pricingRequests.size(), 1u);
    }
    {
        FastIDRowFixture fixture;
        auto request = fixture.request();
        request.browseSearchConfiguration.categoryIDs = {" 123 ", "abc"};
        fixture.categoryAnswer = [](const CategorySelectionRequest& request) {
            return CategorySelectionResponse{.ebayCategoryPath = "P",
                                             .ebayCategoryID = " 456 ",
                                             .ebayDecisionTraceParts = request.initialDecisionTraceParts};
        };
        FastIdentificationRowCoordinator::run(request, fixture.dependencies(), fixture.logClosures());
        ASSERT_EQ(fixture.pricingRequests.size(), 2u);
        EXPECT_EQ(fixture.pricingRequests[1].browseSearchConfiguration.categoryIDs,
                  (std::vector<std::string>{"123", "abc", "456"}));
        const auto& parts = fixture.pricingRequests[1].initialDecisionTraceParts;
        EXPECT_EQ(Lines(parts.end() - 2, parts.end()),
                  (Lines{"fast_id_category_pricing=true", "fast_id_category_pricing_id=456"}));
    }
}

struct CategoryPricingCase {
    const char* name;
    std::optional<int> initialCount;
    std::optional<int> scopedCount;
    bool scopedSnapshot;
    const char* expectedLastParts;
    std::optional<int> expectedAnalyzed;
};

TEST(FastIdentificationRowCoordinatorTest, CategoryPricingIsAdoptedOnlyUnderTheRefinementRule)
{
    const std::vector<CategoryPricingCase> cases = {
        {"a snapshot with comparables is adopted", 12, 7, true,
         "category=1 -> fast_id_category_pricing=adopted -> fast_id_price_source=market", 7},
        {"no snapshot keeps the earlier pricing", 12, std::nullopt, false,
         "market_lookup=success -> category_selection=llm -> fast_id_category_pricing=no_snapshot -> "
         "fast_id_price_source=market",
         12},
        {"a snapshot with no comparables does not replace twelve", 12, 0, true,
         "category_selection=llm -> fast_id_category_pricing=rejected_weaker_snapshot -> fast_id_price_source=market",
         12},
        {"an earlier lookup without comparables yields to any snapshot", 0, 0, true,
         "category=1 -> fast_id_category_pricing=adopted -> fast_id_price_source=llm", 0},
    };
    for (const auto& testCase : cases) {
        FastIDRowFixture fixture;
        const auto initial = testCase.initialCount;
        const auto scoped = testCase.scopedCount;
        const bool snapshot = testCase.scopedSnapshot;
        fixture.pricingAnswers = {[initial](const MarketPricingRequest& request) {
                                      return pricedAnswer(request, initial, "180.00", "240.00", true,
                                                          "market_lookup=success");
                                  },
                                  [scoped, snapshot](const MarketPricingRequest& request) {
                                      return pricedAnswer(request, scoped, "90.00", "95.00", snapshot, "category=1");
                                  }};
        const auto response = fixture.run();
        ASSERT_EQ(fixture.pricingRequests.size(), 2u) << testCase.name;
        const auto& trace = response.rowResult.ebayDecisionTrace;
        EXPECT_TRUE(trace.ends_with(testCase.expectedLastParts)) << testCase.name << ": " << trace;
        // The request's own parts survive only inside an adopted answer.
        const bool adopted = testCase.expectedAnalyzed == testCase.scopedCount && testCase.scopedSnapshot;
        EXPECT_EQ(trace.find("fast_id_category_pricing=true") != std::string::npos, adopted) << testCase.name;
        EXPECT_EQ(response.rowResult.ebayAnalyzedListingCount, testCase.expectedAnalyzed) << testCase.name;
    }
}

// ---------------------------------------------------------------------------
// Result stage

struct PriceSourceCase {
    const char* name;
    std::optional<int> analyzed;
    std::string marketLow;
    std::string marketHigh;
    std::string modelLow;
    std::string modelHigh;
    std::string expectedLow;
    std::string expectedHigh;
    std::string expectedTraceEnd;
    std::string expectedSourceLine;
};

TEST(FastIdentificationRowCoordinatorTest, PriceSourceFollowsComparablesThenModelEstimate)
{
    const std::vector<PriceSourceCase> cases = {
        {"five comparables with dollar texts", 5, "$1,200.00", "1500", "10", "20", "1200.00", "1500.00",
         "fast_id_price_source=market", "Price Range Source: eBay market comps"},
        {"three comparables and a model estimate", 3, "10.00", "20.00", "40", "60", "40.00", "60.00",
         "fast_id_market_comps=insufficient_3 -> fast_id_price_source=llm", "Price Range Source: model estimate"},
        {"five comparables but a zero high price", 5, "10.00", "0.00", "40", "60", "40.00", "60.00",
         "fast_id_price_source=llm", "Price Range Source: model estimate"},
        {"a model estimate with only a low end", std::nullopt, "", "", "40", " ", "40.00", "",
         "fast_id_price_source=llm", "Price Range Source: model estimate"},
        {"no comparables and no estimate leave the range blank", 0, "0.00", "0.00", "", "", "", "",
         "category_selection=disabled -> fast_id_price_source=none", "Price Range Source: (none)"},
        {"no count at all and no estimate", std::nullopt, "", "", " ", "", "", "",
         "category_selection=disabled -> fast_id_price_source=none", "Price Range Source: (none)"},
        {"a few comparables and no estimate still show their range", 2, "10.00", "20.00", "", "", "10.00", "20.00",
         "fast_id_market_comps=insufficient_2 -> fast_id_price_source=market", "Price Range Source: eBay market comps"},
    };
    for (const auto& testCase : cases) {
        FastIDRowFixture fixture;
        fixture.fast.estimatedPriceLow = testCase.modelLow;
        fixture.fast.estimatedPriceHigh = testCase.modelHigh;
        const auto analyzed = testCase.analyzed;
        const auto low = testCase.marketLow;
        const auto high = testCase.marketHigh;
        fixture.pricingAnswers = {[=](const MarketPricingRequest& request) {
            return pricedAnswer(request, analyzed, low, high, true, "market_lookup=success");
        }};
        auto request = fixture.request();
        request.categorySuggestionsEnabled = false;
        const auto response = FastIdentificationRowCoordinator::run(request, fixture.dependencies(),
                                                                    fixture.logClosures());
        const auto& result = response.rowResult;
        EXPECT_EQ(result.estimatedPriceLow, testCase.expectedLow) << testCase.name;
        EXPECT_EQ(result.estimatedPriceHigh, testCase.expectedHigh) << testCase.name;
        EXPECT_TRUE(result.ebayDecisionTrace.ends_with(testCase.expectedTraceEnd))
            << testCase.name << ": " << result.ebayDecisionTrace;
        EXPECT_TRUE(hasLine(fixture.log, testCase.expectedSourceLine)) << testCase.name;
        EXPECT_EQ(hasLineStartingWith(fixture.log, "Estimated Price High: "), !testCase.expectedHigh.empty())
            << testCase.name;
    }
}

TEST(FastIdentificationRowCoordinatorTest, CategoryLinesNeedPathAndID)
{
    FastIDRowFixture fixture;
    fixture.categoryAnswer = [](const CategorySelectionRequest& request) {
        return CategorySelectionResponse{.ebayCategoryPath = "Toys > Puzzles",
                                         .ebayDecisionTraceParts = request.initialDecisionTraceParts};
    };
    fixture.categories.clear();
    fixture.run();
    EXPECT_TRUE(hasLine(fixture.log, "Suggested eBay Category: Toys > Puzzles"));
    EXPECT_FALSE(hasLineStartingWith(fixture.log, "Suggested eBay Category ID: "));
}

TEST(FastIdentificationRowCoordinatorTest, ParsedPositivePriceAndUniqueStrings)
{
    EXPECT_EQ(parsedPositivePrice("$1,299.5"), 1299.5);
    EXPECT_EQ(parsedPositivePrice("  12 "), 12.0);
    EXPECT_FALSE(parsedPositivePrice("$ 12"));
    EXPECT_FALSE(parsedPositivePrice("12 USD"));
    EXPECT_FALSE(parsedPositivePrice("0"));
    EXPECT_FALSE(parsedPositivePrice("-5"));
    EXPECT_FALSE(parsedPositivePrice(""));
    EXPECT_FALSE(parsedPositivePrice("inf"));
    EXPECT_EQ(uniqueCaseInsensitiveStrings({" 123 ", "abc", "", "ABC ", "456"}),
              (std::vector<std::string>{"123", "abc", "456"}));
}

TEST(FastIdentificationRowCoordinatorTest, AFailureOnAnExhaustedBalanceIsMarked)
{
    const std::string quota = "You exceeded your current quota, please check your plan and billing details.";
    FastIDRowFixture exhausted;
    exhausted.identificationOutcome = [&] {
        throw OpenAIItemIdentifierError::requestFailed(429, quota, {"insufficient_quota", "insufficient_quota"});
    };
    const auto response = exhausted.run();
    EXPECT_TRUE(response.failedOnExhaustedBalance);
    // The row tells the seller what happened; the log keeps the status and the provider's message.
    EXPECT_EQ(response.rowResult.rawResponse,
              "[masked] OpenAI says the account has no credit left. Add credit to the OpenAI account, then try again.");
    EXPECT_TRUE(hasLine(exhausted.log, "Error: [masked] API request failed (429): " + quota));

    FastIDRowFixture rateLimited;
    rateLimited.identificationOutcome = [&] {
        throw OpenAIItemIdentifierError::requestFailed(429, quota, {"rate_limit_exceeded", "requests"});
    };
    const auto limited = rateLimited.run();
    EXPECT_FALSE(limited.failedOnExhaustedBalance);
    EXPECT_EQ(limited.rowResult.rawResponse,
              "[masked] OpenAI is limiting requests right now. Wait a minute and try again.");
}

} // namespace
} // namespace quendral
