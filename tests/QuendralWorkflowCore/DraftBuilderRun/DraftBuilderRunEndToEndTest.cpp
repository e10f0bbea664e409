// One Draft Builder row of three photos, wired as the store wires it: the run's
// vision model reaches the provider's fake through the provider's real client,
// and the run's eBay services reach the fake eBay (the category's aspects and
// condition policy, the comparables, the category recommendations and OAuth);
// the item specifics and condition go through the draft field rules. The run
// goes through the workflow, so the run log, the results file and the usage
// report are written, at the debug level, and none of them may hold a key or token.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderWorkflowCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "QuendralWorkflowCore/RunServices/DraftBuilderRowWiring.h"
#include "QuendralWorkflowCore/RunServices/LiveRunVisionModel.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayInventoryMapping.h"
#include "support/FakeEbayMedia.h"
#include "support/FakeEbayService.h"
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using Row = DraftBuilderRowCoordinator::Request;

// Known secret values: none of them may reach any file the run writes.
constexpr const char* endToEndProviderKey = "sk-e2e-provider-key-5f1c9a";
constexpr const char* endToEndClientSecret = "PRD-e2e-client-secret-7d2b";
constexpr const char* endToEndUserToken = "v^1.1#i^1#e2e-user-token-93af";
constexpr const char* endToEndRefreshToken = "v^1.1#r^1#e2e-refresh-token-1c44";

const char* const identificationAnswer = R"({
  "item_name": "LEGO Classic 10696 Medium Creative Brick Box",
  "ebay_search_term": "lego classic 10696",
  "ebay_catalog_search_term": "",
  "ebay_title_suggestion": "LEGO Classic 10696 Medium Creative Brick Box 484 Pieces",
  "fallback_shipping_included_price": "39.99",
  "identifier_type": "UPC",
  "identifier_value": "673419231404",
  "upc": "673419231404",
  "product_variant": "complete",
  "visible_measurement": "",
  "measurement_confidence": "low",
  "confidence": "high",
  "notes": "Box and bricks shown in three photos."
})";

const char* const categoryAnswer =
    R"({"category_path": "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Sets",
  "confidence": "high", "notes": "A boxed LEGO set."})";

// The category's item aspects and condition policy as eBay publishes them.
const char* const categoryAspectsAnswer = R"({"aspects":[
  {"localizedAspectName":"Brand","aspectConstraint":{"aspectRequired":true,"aspectUsage":"RECOMMENDED",
    "aspectDataType":"STRING","aspectMode":"FREE_TEXT","itemToAspectCardinality":"SINGLE"},
   "aspectValues":[{"localizedValue":"LEGO"},{"localizedValue":"Mega Bloks"}]},
  {"localizedAspectName":"LEGO Set Number","aspectConstraint":{"aspectRequired":true,"aspectMode":"FREE_TEXT"}},
  {"localizedAspectName":"LEGO Theme","aspectConstraint":{"aspectUsage":"RECOMMENDED","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Classic"},{"localizedValue":"City"}]},
  {"localizedAspectName":"Packaging","aspectConstraint":{"aspectUsage":"OPTIONAL","aspectMode":"SELECTION_ONLY"},
   "aspectValues":[{"localizedValue":"Box"}]}]})";

const char* const categoryConditionPolicy = R"({"categoryTreeId":"0","categoryId":"19006",
  "itemConditionRequired":true,"itemConditions":[{"conditionId":"1000","conditionDescription":"New"},
  {"conditionId":"3000","conditionDescription":"Used"}]})";

// The photo field fill: the theme and the condition in the model's own
// spelling, which the category's allowed values put right.
const char* const fieldFillAnswer = R"({"field_values": {
  "Brand": "LEGO",
  "LEGO Set Number": "10696",
  "LEGO Theme": "classic",
  "Packaging": "Box",
  "Condition": "used",
  "Description": "LEGO Classic 10696 Medium Creative Brick Box, 484 pieces, box opened once.",
  "__Quendral Condition Confidence": "High",
  "__Quendral Condition Evidence": "Opened box with loose bricks in photo 2."
}})";

const char* const refinementAnswer = R"({
  "ebay_title_suggestion": "LEGO Classic 10696 Medium Creative Brick Box 484 Pieces Complete",
  "ebay_search_term": "lego classic 10696",
  "ebay_catalog_search_term": "LEGO Classic 10696",
  "ebay_listing_description": "LEGO Classic 10696 Medium Creative Brick Box with 484 pieces in a storage box. See pictures for exact condition."
})";

// eBay's category recommendations decide nothing here, so the model chooses
// the category: the Taxonomy suggests none and the Inventory Mapping task
// completes without a preview.
const char* const categorySuggestionsAnswer =
    R"({"categoryTreeId":"0","categoryTreeVersion":"130","categorySuggestions":[]})";

/// The selected provider behind its fake: the run's vision model reaches it
/// through the provider's real client at the fake's address.
struct EndToEndProvider {
    LLMProvider provider = LLMProvider::openAI;
    std::unique_ptr<test::FakeAIProviderServer> server;
    std::string model;
    Url baseURL;
};

/// The provider's fake answers the identification, the category choice, the
/// photo field fill and the listing text, in that order.
EndToEndProvider endToEndProvider(LLMProvider provider)
{
    EndToEndProvider result;
    result.provider = provider;
    const std::vector<std::string> answers = {identificationAnswer, categoryAnswer, fieldFillAnswer, refinementAnswer};
    switch (provider) {
    case LLMProvider::openAI:
    case LLMProvider::moonshot: {
        const bool moonshot = provider == LLMProvider::moonshot;
        auto fake = std::make_unique<test::FakeOpenAICompatibleProvider>(
            moonshot ? test::FakeOpenAICompatibleProvider::Flavor::moonshot
                     : test::FakeOpenAICompatibleProvider::Flavor::openAI);
        for (const std::string& answer : answers) {
            fake->enqueue("chat", fake->completion(answer, {.promptTokens = 1500, .completionTokens = 140}));
        }
        result.model = moonshot ? "kimi-k2.5" : "gpt-5.2";
        result.baseURL = fake->baseURL();
        result.server = std::move(fake);
        break;
    }
    case LLMProvider::anthropic: {
        auto fake = std::make_unique<test::FakeAnthropicProvider>();
        for (const std::string& answer : answers) fake->enqueue("messages", fake->message({answer}));
        result.model = "claude-sonnet-4-5";
        result.baseURL = fake->baseURL();
        result.server = std::move(fake);
        break;
    }
    case LLMProvider::google: {
        auto fake = std::make_unique<test::FakeGeminiProvider>();
        for (const std::string& answer : answers) fake->enqueue("generateContent", fake->answer({answer}));
        result.model = "gemini-2.5-flash";
        result.baseURL = fake->baseURL();
        result.server = std::move(fake);
        break;
    }
    }
    return result;
}

std::string endToEndFileText(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

class DraftBuilderRunEndToEndTest : public ::testing::TestWithParam<LLMProvider> {};

TEST_P(DraftBuilderRunEndToEndTest, OneRowOfThreePhotosBecomesAPricedDraftAndNoSecretIsWritten)
{
    test_support::ScratchFolder folder;
    files::createDirectories(folder / "images");
    files::createDirectories(folder / "logs");
    files::createDirectories(folder / "results");

    // Three photos of one item.
    ImageRow row{Uuid::random(), {}, date::now()};
    for (int index = 0; index < 3; ++index) {
        const std::string name = "photo-" + std::to_string(index) + ".jpg";
        files::writeAtomically(folder / "images" / name, test::jpegPhoto(640, 480, 0.85, 7 + index));
        row.images.push_back(
            ImportedImage(Uuid::random(), "IMG_00" + std::to_string(index) + ".JPG", name, date::now()));
    }

    // The fake eBay: developer keys, and comparable Buy-It-Now listings, new
    // and used, so that the pricing filtered by the row's condition finds some.
    FakeEbayService ebay;
    ebay.setDeveloperKeys({"e2e-app-id", endToEndClientSecret, "e2e-RuName"});
    FakeEbayBrowseCatalog browse(ebay);
    const std::vector<std::string> prices = {"24.00", "26.50", "27.00", "28.99", "30.00", "31.50", "33.00"};
    for (std::size_t index = 0; index < prices.size(); ++index) {
        browse.addListing({.itemId = "v1|3300" + std::to_string(index) + "|0",
                           .title = "LEGO Classic 10696 Medium Creative Brick Box",
                           .price = prices[index],
                           .conditionId = "1000",
                           .condition = "New",
                           .shippingCostType = "FREE",
                           .categoryId = "19006",
                           .gtins = {"673419231404"}});
        browse.addListing({.itemId = "v1|4400" + std::to_string(index) + "|0",
                           .title = "LEGO Classic 10696 Medium Creative Brick Box Used",
                           .price = prices[index],
                           .conditionId = "3000",
                           .condition = "Used",
                           .shippingCostType = "FREE",
                           .categoryId = "19006",
                           .gtins = {"673419231404"}});
    }
    FakeEbayTaxonomy taxonomy(ebay);
    taxonomy.setItemAspects("0", "19006", categoryAspectsAnswer);
    taxonomy.setConditionPolicy("EBAY_US", "19006", categoryConditionPolicy);
    taxonomy.setCategorySuggestions("0", categorySuggestionsAnswer);
    FakeEbayMedia media(ebay);
    FakeEbayInventoryMapping mapping(ebay);
    const EbayServiceAddresses addresses = EbayServiceAddresses::allAt(ebay.origin());

    EndToEndProvider provider = endToEndProvider(GetParam());

    // The prepared run: the seller's credentials carry the known secrets.
    EbayOAuthEnvironmentCredentials credentials;
    credentials.clientID = "e2e-app-id";
    credentials.clientSecret = endToEndClientSecret;
    credentials.accessToken = endToEndUserToken;
    credentials.refreshToken = endToEndRefreshToken;
    DraftBuilderRunPreparationCoordinator::Response preparation;
    preparation.marketplaceID = "EBAY_US";
    preparation.ebayCredentials = credentials;
    preparation.pricingEbayCredentials = credentials;
    preparation.hasEbayCredentials = true;
    preparation.ebayTokenCallSkipReason = "access token provided";
    preparation.storedEbayCategoryTreeID = "0";
    preparation.availableEbayCategories = std::make_shared<const std::vector<EbayCategoryOption>>(
        std::vector<EbayCategoryOption>{
            {"19006", "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Sets"},
            {"183448", "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Pieces & Parts"}});

    auto logger = std::make_shared<RunFileLogger>(folder / "logs" / "run-e2e.log");
    const RunLogSanitizer sanitize = [](const std::string& text) {
        return EbayRequestRuntimeCoordinator::sanitizedDebugText(text);
    };
    const RunLogLineWriter appendLog = [logger, sanitize](const std::string& line) { logger->append(sanitize(line)); };
    const std::string providerService(apiProviderName(provider.provider));
    const DraftBuilderRowCoordinator::LLMConfiguration llm{.provider = provider.provider,
                                                           .apiKey = endToEndProviderKey,
                                                           .apiModelName = provider.model,
                                                           .modelDisplayName = provider.model,
                                                           .providerServiceName = providerService,
                                                           .inferenceEndpointPath = "/v1/inference"};

    // The row wired as the store wires it: the provider's real client behind
    // the run's vision model, the fake eBay behind the run's eBay services;
    // the field requirements are written into the run's catalog and saved.
    LiveRunVisionModel vision({.apiBaseURL = [base = provider.baseURL](LLMProvider) { return base; }});
    LiveRunEbayServices ebayServices({.addresses = addresses,
                                      .graphQLBaseURL = [origin = ebay.origin()](EbayEnvironment) { return origin; },
                                      .sleep = [](std::chrono::duration<double>) {},
                                      .now = date::now});
    const auto catalogFile = folder / "EBAY_US-category-fields.json";
    const DraftBuilderRowCoordinator::Dependencies rowDependencies = DraftBuilderRowWiring::rowDependencies(
        {.vision = vision,
         .ebay = ebayServices,
         .now = [] { return date::now(); },
         .photoFileURL =
             [&folder](const ImportedImage& photo) {
                 return Url::fromFilePath(folder / "images" / photo.storedFilename);
             },
         .saveCategoryFieldCatalog =
             [&catalogFile](const EbayCategoryFieldCatalogSnapshot& c) {
                 EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(c, catalogFile,
                                                                         catalogFile.string() + ".meta.json");
             },
         .categoryPolicyLibrary = std::make_shared<const EbayCategoryPolicyLibraryBundle>(
             EbayCategoryPolicyLibrary::load(std::getenv("QUENDRAL_TEST_RESOURCES")))});

    const DraftBuilderRowCoordinator::LogClosures rowLog{
        .appendLog = appendLog,
        .appendDebugLog = appendLog,
        .sanitizeMessage = sanitize,
        .logEndpointStart =
            [appendLog](const std::string& service, const std::string& method, const std::string& path) {
                appendLog("CALL START [" + service + "] " + method + " " + path);
            },
        .logEndpointSuccess =
            [appendLog](const std::string& service, const std::string& method, const std::string& path,
                        std::optional<int> status) {
                appendLog("CALL SUCCESS [" + service + "] " + method + " " + path +
                          (status ? " status=" + std::to_string(*status) : std::string()));
            },
        .logEndpointSkipped =
            [appendLog](const std::string& service, const std::string& method, const std::string& path,
                        const std::string& reason) {
                appendLog("CALL SKIPPED [" + service + "] " + method + " " + path + " reason=" + reason);
            },
        .logEndpointFailure =
            [appendLog, sanitize](const std::string& service, const std::string& method, const std::string& path,
                                  const std::exception& error) {
                appendLog("CALL FAILED [" + service + "] " + method + " " + path + " error=" + sanitize(error.what()));
            }};

    const Uuid runID = Uuid::random();
    const RunUsageReportingCoordinator::PricingEstimator unpriced =
        [](LLMProvider, const std::string&, const std::vector<LLMBillableUsageRecord>&) { return AIPricingEstimate{}; };
    DraftBuilderWorkflowCoordinator::Dependencies workflowDependencies;
    workflowDependencies.now = date::now;
    workflowDependencies.runDependencies.rowNote = [](const Uuid&) { return std::string("Box opened once."); };
    workflowDependencies.runDependencies.runRow = [&](const Row& rowRequest) {
        return DraftBuilderRowCoordinator::run(rowRequest, llm, rowDependencies, rowLog);
    };
    workflowDependencies.runDependencies.makeUsageItemSummary =
        [&](const DraftBuilderRunCoordinator::UsageItemSummaryRequest& item) {
            return RunUsageReportingCoordinator::makeRunUsageItemSummary(
                {.runID = runID,
                 .row = item.row,
                 .itemNumber = item.itemNumber,
                 .result = item.result,
                 .startedAt = item.startedAt,
                 .endedAt = item.endedAt,
                 .provider = provider.provider,
                 .modelName = provider.model,
                 .totalsByStage = item.totalsByStage,
                 .billableUsageRecords = item.billableUsageRecords},
                unpriced);
        };
    workflowDependencies.writeResultsCSV = [&folder](const DraftBuilderRunCoordinator::Response& loop) {
        std::string csv = "Row,Item,Category,Price,Title\n";
        for (const auto& [id, result] : loop.rowResultsByRowID) {
            csv += id.uuidString() + "," + result.identifiedItem + "," + result.ebayCategoryID + "," +
                   result.ebaySuggestedListPrice + "," + result.ebayTitleSuggestion + "\n";
        }
        const auto file = folder / "results" / "run-e2e.csv";
        files::writeAtomically(file, std::vector<std::uint8_t>(csv.begin(), csv.end()));
        return file;
    };
    workflowDependencies.storeUsageReport = [&](Date endedAt, const DraftBuilderRunCoordinator::Response& loop) {
        ResolvedLLMConfiguration reportConfiguration;
        reportConfiguration.provider = provider.provider;
        reportConfiguration.apiModelName = provider.model;
        const RunUsageReport report = RunUsageReportingCoordinator::makeRunUsageReport(
            {.runID = runID,
             .llmConfiguration = reportConfiguration,
             .startedAt = date::now(),
             .endedAt = endedAt,
             .itemSummaries = loop.usageItemSummaries,
             .totalsByStage = loop.llmUsageTotalsByStage,
             .billableUsageRecords = loop.billableUsageRecords},
            unpriced);
        RunUsageReportingCoordinator::storeRunUsageReport(report, {}, {.filePath = folder / "run-usage-reports.json"});
    };
    workflowDependencies.sanitizeMessage = sanitize;

    DraftBuilderWorkflowCoordinator::Request workflowRequest;
    workflowRequest.rowSnapshot = {row};
    workflowRequest.executionRequest.logger = logger;
    workflowRequest.executionRequest.llmConfiguration.provider = provider.provider;
    workflowRequest.executionRequest.runContext = {"general-item-identification", "General",
                                                   Url::fromFilePath(folder / "general.md")};
    workflowRequest.executionRequest.contextMarkdown = "Identify the item.";
    workflowRequest.executionRequest.isDebugRunLoggingEnabled = true;
    workflowRequest.executionRequest.draftBuilderPreparation = preparation;

    const RunWorkflowExecutionResult result = DraftBuilderWorkflowCoordinator::run(workflowRequest,
                                                                                   workflowDependencies, {});

    ASSERT_EQ(result.rowResultsByRowID.size(), 1u);
    const RowRunResult& draft = result.rowResultsByRowID.begin()->second;
    EXPECT_EQ(draft.status, RowRunStatus::success) << draft.rawResponse;
    EXPECT_EQ(draft.identifiedItem, "LEGO Classic 10696 Medium Creative Brick Box");
    EXPECT_EQ(draft.ebayCategoryID, "19006");
    EXPECT_NE(draft.ebayDecisionTrace.find("listing_text_refinement=title:accepted"), std::string::npos)
        << draft.ebayDecisionTrace;
    EXPECT_NE(draft.ebayListingDescription.find("LEGO Classic 10696"), std::string::npos)
        << draft.ebayListingDescription << " / " << draft.ebayDecisionTrace;
    EXPECT_FALSE(draft.ebayTitleSuggestion.empty());
    // Item specifics from the photo field fill, in eBay's spelling, and the
    // condition as the category names it.
    EXPECT_NE(draft.ebayCategoryRequiredFields.find("Brand"), std::string::npos) << draft.ebayCategoryRequiredFields;
    EXPECT_NE(draft.ebayCategoryRequiredFields.find("Condition"), std::string::npos)
        << draft.ebayCategoryRequiredFields;
    const Json specifics = Json::parse(draft.ebayCategoryFieldValuesJSON);
    EXPECT_EQ(specifics.value("Brand", ""), "LEGO") << draft.ebayCategoryFieldValuesJSON;
    EXPECT_EQ(specifics.value("LEGO Set Number", ""), "10696") << draft.ebayCategoryFieldValuesJSON;
    EXPECT_EQ(specifics.value("LEGO Theme", ""), "Classic") << draft.ebayCategoryFieldValuesJSON;
    EXPECT_EQ(specifics.value("Packaging", ""), "Box") << draft.ebayCategoryFieldValuesJSON;
    EXPECT_FALSE(specifics.contains("__Quendral Condition Confidence")) << draft.ebayCategoryFieldValuesJSON;
    EXPECT_EQ(draft.ebayConditionGuess, "Used") << draft.ebayDecisionTrace;
    EXPECT_EQ(draft.conditionConfidence, "High");
    EXPECT_TRUE(std::filesystem::exists(catalogFile));
    EXPECT_EQ(draft.imageCount, 3);
    EXPECT_EQ(draft.ebayAnalyzedListingCount, 7);
    EXPECT_NE(draft.ebaySuggestedListPrice, "0.00");
    EXPECT_NE(draft.ebaySuggestedListPrice, "39.99"); // from the comparables, not the model's estimate
    EXPECT_TRUE(draft.ebayMarketLookupError.empty()) << draft.ebayMarketLookupError;
    EXPECT_EQ(result.queueStatusByRowID.begin()->second, RowQueueStatus::completed);
    EXPECT_GE(provider.server->requestCount(), 1u);
    // The box's UPC goes to Inventory Mapping alone, as eBay's schema asks of a
    // product with a GTIN, and eBay takes it.
    EXPECT_EQ(mapping.products(), (std::vector<Json>{{{"externalProductIdentifierInput",
                                                       {{"productId", "673419231404"}, {"productType", "UPC"}}}}}));
    EXPECT_TRUE(mapping.refusals().empty()) << mapping.refusals().front();

    const std::string log = endToEndFileText(folder / "logs" / "run-e2e.log");
    EXPECT_NE(log.find("Result: SUCCESS"), std::string::npos) << log;
    EXPECT_NE(log.find("=== Identification Finished ==="), std::string::npos);
    EXPECT_NE(log.find("LLM Usage [Item Identification]"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder / "run-usage-reports.json"));
    EXPECT_EQ(RunUsageReportingCoordinator::loadRunUsageReports(folder / "run-usage-reports.json").size(), 1u);

    // No file the run wrote holds a key or a token.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path())) {
        if (!entry.is_regular_file() || entry.path().parent_path() == folder / "images") continue;
        const std::string text = endToEndFileText(entry.path());
        for (const char* secret :
             {endToEndProviderKey, endToEndClientSecret, endToEndUserToken, endToEndRefreshToken}) {
            EXPECT_EQ(text.find(secret), std::string::npos) << entry.path() << " holds a secret";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Providers, DraftBuilderRunEndToEndTest,
                         ::testing::Values(LLMProvider::openAI, LLMProvider::anthropic, LLMProvider::google,
                                           LLMProvider::moonshot),
                         test::llmProviderTestName);

} // namespace
} // namespace quendral
