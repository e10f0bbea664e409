// Fast ID rows wired as the store wires them, through the real HTTP clients:
// the identification and the category choice of the run's vision model over
// the OpenAI chat-completions client against the fake provider, the market
// lookups of the run's eBay services over the eBay OAuth and Browse clients
// against the fake eBay, and the category list through the shared
// leaf-category handle.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Images.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayLeafCategoryFile.h"
#include "QuendralWorkflowCore/FastIdentification/FastIdentificationWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/LLMConfigurationResolver.h"
#include "QuendralWorkflowCore/RunServices/FastIdentificationRowWiring.h"
#include "QuendralWorkflowCore/RunServices/LiveRunVisionModel.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayService.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

namespace Row = FastIdentificationRowCoordinator;

const char* const fastIDEndToEndAnswer =
    R"({"item_name":"Nintendo Switch OLED Console","ebay_search_term":"Nintendo Switch OLED",
"ebay_catalog_search_term":"Nintendo Switch OLED Model","ebay_title_suggestion":"Nintendo Switch OLED Console White",
"fallback_shipping_included_price":"289.99","identifier_type":"","identifier_value":"","upc":"","product_variant":"standard",
"visible_measurement":"","measurement_confidence":"","confidence":"high","notes":"White OLED console with dock.",
"estimated_price_low":"230","estimated_price_high":"290","pricing_condition":"used"})";

/// The pricing lookup reduced to the Buy-It-Now snapshot of the run's eBay
/// services and the fields the Fast ID row reads.
Row::MarketPricingResponse priceFromMarketSnapshot(const Row::MarketPricingRequest& request,
                                                   const Row::PricingConfiguration& configuration,
                                                   const Row::LogClosures& log, RunEbayServices& ebay)
{
    Row::MarketPricingResponse response;
    response.ebayDecisionTraceParts = request.initialDecisionTraceParts;
    if (log.logEndpointStart) log.logEndpointStart("eBay", "GET", std::string(FakeEbayBrowseCatalog::searchPath));
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = configuration.appID;
    credentials.clientSecret = configuration.clientSecret;
    try {
        const auto snapshot = ebay.fetchMarketSnapshot(
            {.searchTerm = request.searchTerm,
             .catalogSearchTerm = request.catalogSearchTerm,
             .targetTitleSuggestion = request.targetTitleSuggestion,
             .targetItemName = request.targetItemName,
             .targetIdentifier = request.targetIdentifier,
             .targetIdentifierType = request.targetIdentifierType,
             .modelConfidenceHint = request.modelConfidenceHint,
             .environment = configuration.environment,
             .credentials = credentials,
             .marketplaceID = "EBAY_US",
             .browseSearchConfiguration = request.browseSearchConfiguration});
        response.ebayListingCount = snapshot.totalListingCount;
        response.ebayAnalyzedListingCount = snapshot.analyzedListingCount;
        response.ebaySuggestedPriceLow = snapshot.suggestedPriceLow;
        response.ebaySuggestedPriceHigh = snapshot.suggestedPriceHigh;
        response.ebayMedianPrice = snapshot.medianPrice;
        response.ebaySuggestedListPrice = snapshot.suggestedListPrice;
        response.ebayQuickSalePrice = snapshot.quickSalePrice;
        response.ebayPremiumPrice = snapshot.premiumPrice;
        response.ebayBrowseQueryUsed = snapshot.query;
        response.ebayPricingCompListings = snapshot.pricingCompListings;
        response.marketSnapshotForCategorySelection = snapshot;
        response.ebayDecisionTraceParts.push_back("market_lookup=success");
        if (log.logEndpointSuccess)
            log.logEndpointSuccess("eBay", "GET", std::string(FakeEbayBrowseCatalog::searchPath), 200);
    } catch (const std::exception& error) {
        response.ebayMarketLookupError = error.what();
        response.ebayDecisionTraceParts.push_back("market_lookup=failed");
    }
    return response;
}

struct FastIDEndToEndHarness {
    test_support::ScratchFolder folder;
    test::FakeOpenAICompatibleProvider openAI;
    FakeEbayService ebay;
    std::shared_ptr<EbayLeafCategoryFile> leaves;
    std::vector<ImageRow> rows;
    std::vector<std::string> log;
    std::string resolvedModelName;
    LiveRunVisionModel vision{{.apiBaseURL = [origin = openAI.baseURL()](LLMProvider) { return origin; }}};
    LiveRunEbayServices ebayServices{{.addresses = EbayServiceAddresses::allAt(ebay.origin()), .now = date::now}};

    FastIDEndToEndHarness()
    {
        openAI.acceptOnlyKey("sk-test");
        openAI.setDefaultAnswer("chat", [this](const RecordedRequest& request) {
            const auto body = nlohmann::json::parse(request.body, nullptr, false);
            if (body.is_object() && body.value("/response_format/json_schema/name"_json_pointer, std::string()) ==
                                        "quendral_category_selection") {
                return openAI.completion(
                    R"({"category_path":"Video Games & Consoles > Video Game Consoles","confidence":"high","notes":"A console."})",
                    {.promptTokens = 400, .completionTokens = 20});
            }
            return openAI.completion(fastIDEndToEndAnswer, {.promptTokens = 900, .completionTokens = 120});
        });
        ebay.setDeveloperKeys({"app-id", "cert-id", "Seller-RuName"});
        FakeEbayBrowseCatalog browse(ebay);
        for (int index = 0; index < 8; ++index) {
            browse.addListing({.itemId = "v1|20000" + std::to_string(index) + "|0",
                               .title = "Nintendo Switch OLED Console White",
                               .price = std::to_string(240 + index * 5) + ".00",
                               .shippingCost = "0.00",
                               .categoryId = "139971"});
        }

        {
            std::ofstream file(folder / "ebay-us-category-paths.txt");
            file << "# category_tree_id: 0\n\n139971\tVideo Games & Consoles > Video Game Consoles\n"
                    "11116\tCoins & Paper Money > Coins: US\n";
        }
        leaves = std::make_shared<EbayLeafCategoryFile>(folder / "ebay-us-category-paths.txt");

        const RgbaImage photo{.width = 8, .height = 8, .pixels = std::vector<std::uint8_t>(8 * 8 * 4, 200)};
        for (int index = 0; index < 2; ++index) {
            const auto name = "photo-" + std::to_string(index) + ".jpg";
            const auto bytes = images::encodeJpeg(photo, 0.8);
            std::ofstream(folder / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            rows.push_back(
                {.id = Uuid::random(), .images = {ImportedImage(Uuid::random(), "IMG_" + name, name, date::now())}});
        }
    }

    /// The row wired as the store wires it; the run's vision model reaches
    /// the fake provider through the chat-completions client.
    Row::Dependencies rowDependencies()
    {
        return FastIdentificationRowWiring::rowDependencies(
            {.vision = vision,
             .ebay = ebayServices,
             .now = [] { return date::now(); },
             .photoFile = [this](const ImportedImage& image) { return folder / image.storedFilename; },
             .availableEbayCategories = [this] { return leaves->categories(); },
             .resolveMarketPricing =
                 [this](const Row::MarketPricingRequest& request, const Row::PricingConfiguration& configuration,
                        const Row::LogClosures& closures) {
                     return priceFromMarketSnapshot(request, configuration, closures, ebayServices);
                 }});
    }

    RunWorkflowExecutionResult run(FastIdentificationMode mode)
    {
        UserProfile profile;
        profile.openAIAPIKey = "sk-test";
        const auto resolved = LLMConfigurationResolver::resolve(profile, LLMProvider::openAI, mode);
        resolvedModelName = resolved.apiModelName;
        const Row::LLMConfiguration llm{.provider = resolved.provider,
                                        .apiKey = resolved.apiKey,
                                        .apiModelName = resolved.apiModelName,
                                        .modelDisplayName = resolved.modelDisplayName,
                                        .fastIdentificationMode = resolved.fastIdentificationMode,
                                        .providerServiceName = resolved.providerServiceName(),
                                        .inferenceEndpointPath = resolved.inferenceEndpointPath()};
        Row::PricingConfiguration pricing{
            .hasPricingCredentials = true, .shouldFetchApplicationToken = true, .canUseEbayPricing = true};
        pricing.appID = "app-id";
        pricing.clientSecret = "cert-id";
        const auto rowDependencies = this->rowDependencies();
        FastIdentificationWorkflowCoordinator::Dependencies dependencies{
            .runDependencies = {.rowNote = [](const Uuid&) { return std::string(); },
                                .runRow =
                                    [&](const FastIdentificationRunCoordinator::RowRequest& request) {
                                        return Row::run(
                                            {.row = request.row,
                                             .itemNumber = request.itemNumber,
                                             .note = request.note,
                                             .runContext = request.runContext,
                                             .contextMarkdown = request.contextMarkdown,
                                             .effectiveRunAdditionalInstructions =
                                                 request.additionalContextInstructions,
                                             .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                                             .categorySuggestionsEnabled = request.categorySuggestionsEnabled,
                                             .pricingConfiguration = pricing,
                                             .llmConfiguration = llm},
                                            rowDependencies,
                                            {.appendLog = [this](const std::string& line) { log.push_back(line); },
                                             .sanitizeMessage = [](const std::string& text) { return text; }});
                                    },
                                .makeUsageItemSummary =
                                    [](const FastIdentificationRunCoordinator::UsageItemSummaryRequest&) {
                                        return RunUsageItemSummary();
                                    }},
            .saveState = [] {},
            .writeResultsCSV = [this](const auto&, const auto&, const auto&,
                                      const auto&) { return folder / "run.csv"; },
            .storeUsageReport = [](Date, const FastIdentificationRunCoordinator::Response&) {},
            .sanitizeMessage = [](const std::string& text) { return text; },
            .now = [] { return date::now(); }};
        FastIdentificationWorkflowExecutionRequest execution{
            .presetDefinition = RunPresetDefinition::fastItemIdentification(),
            .llmConfiguration = resolved,
            .runContext = {.id = "general-item-identification", .displayName = "General"},
            .categorySuggestionsEnabled = true};
        return FastIdentificationWorkflowCoordinator::run({.executionRequest = execution, .rowSnapshot = rows},
                                                          dependencies, {});
    }
};

void expectFastIDEndToEndRow(const RowRunResult& result)
{
    ASSERT_EQ(result.status, RowRunStatus::success) << result.rawResponse;
    EXPECT_EQ(result.identifiedItem, "Nintendo Switch OLED Console");
    EXPECT_EQ(result.modelConfidence, "high");
    EXPECT_EQ(result.ebaySearchTermSuggestion, "Nintendo Switch OLED");
    EXPECT_EQ(result.ebayAnalyzedListingCount, 8);
    EXPECT_NE(result.estimatedPriceLow, "");
    EXPECT_EQ(result.estimatedPriceLow, result.ebaySuggestedPriceLow);
    EXPECT_EQ(result.estimatedPriceHigh, result.ebaySuggestedPriceHigh);
    EXPECT_NE(result.ebayDecisionTrace.find("market_lookup=success"), std::string::npos) << result.ebayDecisionTrace;
    EXPECT_TRUE(result.ebayDecisionTrace.ends_with("fast_id_price_source=market")) << result.ebayDecisionTrace;
    // The comparables sit in one category and the model answered "used": the
    // narrower lookup within that category and condition is adopted.
    EXPECT_NE(result.ebayDecisionTrace.find("fast_id_market_category_id=139971 -> "
                                            "fast_id_market_condition_filter=conditionIds:{3000|4000|5000|6000}"),
              std::string::npos);
    EXPECT_NE(result.ebayDecisionTrace.find("fast_id_market_refinement=adopted"), std::string::npos);
    EXPECT_EQ(result.ebayCategoryID, "139971");
    EXPECT_NE(result.ebayDecisionTrace.find("fast_id_category_pricing=adopted"), std::string::npos);
    EXPECT_EQ(result.ebayCategoryPath, "Video Games & Consoles > Video Game Consoles");
}

TEST(FastIdentificationEndToEndTest, StandardModeRowsThroughRealClients)
{
    FastIDEndToEndHarness harness;
    const auto result = harness.run(FastIdentificationMode::standard);

    ASSERT_EQ(result.rowResultsByRowID.size(), 2u);
    for (const auto& [rowID, row] : result.rowResultsByRowID) expectFastIDEndToEndRow(row);
    const auto bodies = harness.openAI.chatRequestBodies();
    ASSERT_EQ(bodies.size(), 4u) << "per row: the identification and the category choice";
    EXPECT_EQ(bodies[0]["model"], harness.resolvedModelName);
    EXPECT_NE(harness.resolvedModelName, std::string(chatGPTFastIDEconomyAPIModelName));
    EXPECT_EQ(harness.leaves->loadCount(), 1) << "the category list is read once for the run, not per row";
    const auto searches = harness.ebay.requests(FakeEbayBrowseCatalog::searchPath);
    ASSERT_FALSE(searches.empty());
    // The last search is the category-scoped lookup; an earlier one was narrowed by condition.
    EXPECT_TRUE(searches.back().queryValue("category_ids").has_value());
    EXPECT_TRUE(std::any_of(searches.begin(), searches.end(), [](const RecordedRequest& search) {
        return search.queryValue("filter").value_or("").find("conditionIds:{3000|4000|5000|6000}") != std::string::npos;
    }));
    EXPECT_NE(std::find(harness.log.begin(), harness.log.end(), "Price Range Source: eBay market comps"),
              harness.log.end());
    EXPECT_EQ(result.lastRunSummaryMessage, "Fast ID complete: 2 succeeded, 0 failed (General). Results: run.csv");
}

TEST(FastIdentificationEndToEndTest, EconomyModeAsksTheEconomyModel)
{
    FastIDEndToEndHarness harness;
    const auto result = harness.run(FastIdentificationMode::economy);

    ASSERT_EQ(result.rowResultsByRowID.size(), 2u);
    for (const auto& [rowID, row] : result.rowResultsByRowID) expectFastIDEndToEndRow(row);
    const auto bodies = harness.openAI.chatRequestBodies();
    ASSERT_FALSE(bodies.empty());
    EXPECT_EQ(bodies[0]["model"], std::string(chatGPTFastIDEconomyAPIModelName));
}

} // namespace
} // namespace quendral
