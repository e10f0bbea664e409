// One Draft Builder row of three photos through the real HTTP clients: the
// vision provider's client against its fake, and the comparables lookups and
// OAuth against the fake eBay service. The run goes through the workflow, so
// the run log, the results file and the usage report are written, at the
// debug level, and none of them may hold a key or token.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "QuendralFoundation/Files.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderWorkflowCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTokenResolutionCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/OpenAIResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingStructuredOutputCoordinator.h"
#include "QuendralWorkflowCore/LLMPrompts/ListingVisionPromptCoordinator.h"
#include "QuendralWorkflowCore/MarketComparables/EbayBrowseTransportCoordinator.h"
#include "QuendralWorkflowCore/MarketComparables/EbayMarketSnapshotCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/AnthropicExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/GeminiExecutionCoordinator.h"
#include "QuendralWorkflowCore/ProviderClients/OpenAIExecutionCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunPhotoSelectionCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunUsageReportingCoordinator.h"
#include "support/FakeAnthropicProvider.h"
#include "support/FakeEbayBrowseCatalog.h"
#include "support/FakeEbayService.h"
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
  "identifier_type": "none",
  "identifier_value": "",
  "upc": "",
  "product_variant": "complete",
  "visible_measurement": "",
  "measurement_confidence": "low",
  "confidence": "high",
  "notes": "Box and bricks shown in three photos."
})";

const char* const categoryAnswer =
    R"({"category_path": "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Sets",
  "confidence": "high", "notes": "A boxed LEGO set."})";

const char* const refinementAnswer = R"({
  "title": "LEGO Classic 10696 Medium Creative Brick Box 484 Pieces Complete",
  "search_term": "lego classic 10696",
  "catalog_search_term": "LEGO Classic 10696",
  "description": "LEGO Classic 10696 Medium Creative Brick Box with 484 pieces in a storage box. See pictures for exact condition."
})";

using EndToEndValidation = std::function<std::optional<std::string>(const std::string& answer)>;

/// The selected provider behind its fake: one prompt with photos in, the
/// answer text and its usage out, through the provider's real client.
struct EndToEndProvider {
    LLMProvider provider = LLMProvider::openAI;
    std::unique_ptr<test::FakeAIProviderServer> server;
    std::string model;
    std::function<LLMOperationResult<std::string>(const std::string& apiKey, const std::string& prompt,
                                                  const std::vector<Url>& imageURLs,
                                                  const EndToEndValidation& validation)>
        send;
};

/// The provider's fake answers the identification, the category choice and
/// the listing text, in that order.
EndToEndProvider endToEndProvider(LLMProvider provider)
{
    EndToEndProvider result;
    result.provider = provider;
    const std::vector<std::string> answers = {identificationAnswer, categoryAnswer, refinementAnswer};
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
        const Url base = fake->baseURL();
        result.model = moonshot ? "kimi-k2.5" : "gpt-5.2";
        result.send = [base, moonshot, model = result.model](const std::string& apiKey, const std::string& prompt,
                                                             const std::vector<Url>& imageURLs,
                                                             const EndToEndValidation& validation) {
            std::vector<OpenAIChatCompletionContentPart> content{OpenAIChatCompletionContentPart::textPart(prompt)};
            for (auto& part : OpenAIExecutionCoordinator::imageContentParts(
                     imageURLs, VisionRequestIntent::identifyItem, !moonshot)) {
                content.push_back(std::move(part));
            }
            return OpenAIExecutionCoordinator::requestChatCompletionText(
                {.apiKey = apiKey,
                 .requestBody = OpenAIChatCompletionRequest(
                     {.model = model, .messages = {{"user", std::move(content)}}, .maxTokens = 2000}),
                 .apiConfiguration = moonshot ? OpenAIChatAPIConfiguration::moonshot(base)
                                              : OpenAIChatAPIConfiguration::openAI(base),
                 .validationError = validation});
        };
        result.server = std::move(fake);
        break;
    }
    case LLMProvider::anthropic: {
        auto fake = std::make_unique<test::FakeAnthropicProvider>();
        for (const std::string& answer : answers) fake->enqueue("messages", fake->message({answer}));
        const Url base = fake->baseURL();
        result.model = "claude-sonnet-4-5";
        result.send = [base, model = result.model](const std::string& apiKey, const std::string& prompt,
                                                   const std::vector<Url>& imageURLs,
                                                   const EndToEndValidation& validation) {
            std::vector<AnthropicMessageContentPart> content{AnthropicMessageContentPart::textPart(prompt)};
            for (auto& part : AnthropicExecutionCoordinator::imageContentParts(imageURLs)) {
                content.push_back(std::move(part));
            }
            return AnthropicExecutionCoordinator::requestMessageText({.apiKey = apiKey,
                                                                      .model = model,
                                                                      .userContent = std::move(content),
                                                                      .maxTokens = 2000,
                                                                      .validationError = validation},
                                                                     {.apiBaseURL = base});
        };
        result.server = std::move(fake);
        break;
    }
    case LLMProvider::google: {
        auto fake = std::make_unique<test::FakeGeminiProvider>();
        for (const std::string& answer : answers) fake->enqueue("generateContent", fake->answer({answer}));
        const Url base = fake->baseURL();
        result.model = "gemini-2.5-flash";
        result.send = [base, model = result.model](const std::string& apiKey, const std::string& prompt,
                                                   const std::vector<Url>& imageURLs,
                                                   const EndToEndValidation& validation) {
            std::vector<GeminiContentPart> content{GeminiContentPart::textPart(prompt)};
            for (auto& part : GeminiExecutionCoordinator::imageContentParts(imageURLs)) {
                content.push_back(std::move(part));
            }
            return GeminiExecutionCoordinator::requestMessageText({.apiKey = apiKey,
                                                                   .model = model,
                                                                   .userContent = std::move(content),
                                                                   .responseMIMEType = "application/json",
                                                                   .validationError = validation},
                                                                  {.apiBaseURL = base});
        };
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
    EbayCategoryPolicyLibrary::configureShared(std::getenv("QUENDRAL_TEST_RESOURCES"), [](const std::string&) {});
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

    // The fake eBay: developer keys, and comparable Buy-It-Now listings.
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
                           .categoryId = "19006"});
    }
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

    DraftBuilderRowCoordinator::Dependencies rowDependencies;
    rowDependencies.selectedRunPhotos = [&folder](const std::vector<ImportedImage>& photos) {
        const SelectedRunPhotos selected = RunPhotoSelectionCoordinator::selectedRunPhotos(
            photos, [&folder](const ImportedImage& photo) {
                return Url::fromFilePath(folder / "images" / photo.storedFilename);
            });
        return DraftBuilderRowCoordinator::SelectedPhotos{selected.imageURLs, selected.displayNames};
    };
    rowDependencies.appendSelectedRunPhotoSummary = [](const DraftBuilderRowCoordinator::SelectedPhotos& photos,
                                                       const RunLogLineWriter& write) {
        for (const std::string& line :
             RunPhotoSelectionCoordinator::summaryLines({photos.imageURLs, photos.displayNames})) {
            write(line);
        }
    };
    rowDependencies.identifyItemUsingSelectedLLM = [&provider](
                                                       const DraftBuilderRowCoordinator::IdentificationCall& call) {
        return provider.send(call.configuration.apiKey,
                             ListingVisionPromptCoordinator::itemIdentificationPrompt(
                                 call.runTypeName, call.contextMarkdown, call.rowNote,
                                 call.additionalContextInstructions, call.knownFieldValuesByFieldName),
                             call.imageURLs, [](const std::string& answer) {
                                 return ListingStructuredOutputCoordinator::itemIdentificationValidationError(answer);
                             });
    };
    rowDependencies.refineListingTextUsingSelectedLLM =
        [&provider](const DraftBuilderRowCoordinator::ListingTextRefinementCall& call) {
            const LLMOperationResult<std::string> answer = provider.send(
                call.configuration.apiKey,
                ListingVisionPromptCoordinator::listingTextRefinementPrompt(
                    call.categoryPath, call.categoryID, call.categoryPolicyMarkdown, call.itemName, call.currentTitle,
                    call.currentSearchTerm, call.currentCatalogSearchTerm, call.currentDescription,
                    call.descriptionInstructions, call.fieldValuesByName),
                {}, {});
            return LLMOperationResult<EbayListingTextRefinement>{
                OpenAIResponseParsingCoordinator::extractListingTextRefinement(answer.value), answer.usage};
        };
    const DraftBuilderCategorySelectionCoordinator::Dependencies categoryDependencies{
        .selectCategory = [&provider](const DraftBuilderCategorySelectionCoordinator::CategorySelectionCall& call) {
            const EbayCategorySelectionPromptPreparation preparation =
                EbayCategorySelectionPromptCoordinator::prepareSelectionPrompt(
                    call.availableCategories, {.suggestions = call.suggestions,
                                               .marketSnapshot = call.marketSnapshot,
                                               .recommendationContext = call.recommendationContext,
                                               .additionalContextInstructions = call.additionalContextInstructions,
                                               .knownFieldValuesByFieldName = call.knownFieldValuesByFieldName});
            const LLMOperationResult<std::string> answer = provider.send(call.configuration.apiKey,
                                                                         preparation.promptText, {}, {});
            return LLMOperationResult<EbayCategorySelection>{
                EbayCategorySelectionPromptCoordinator::resolveSelection(answer.value, preparation), answer.usage};
        }};
    rowDependencies.resolveCategorySelection =
        [&categoryDependencies](const DraftBuilderCategorySelectionCoordinator::Request& request,
                                const DraftBuilderCategorySelectionCoordinator::LLMConfiguration& configuration,
                                const DraftBuilderCategorySelectionCoordinator::LogClosures& log) {
            return DraftBuilderCategorySelectionCoordinator::resolve(request, configuration, categoryDependencies, log);
        };
    rowDependencies.extractSuggestions = [](const std::string& answer) {
        return OpenAIResponseParsingCoordinator::extractSuggestions(answer);
    };
    auto transport = EbayBrowseTransportCoordinator::Dependencies::live();
    transport.addresses = addresses;
    EbayTokenResolutionCoordinator::Dependencies tokens;
    tokens.fetchApplicationAccessToken = [addresses](EbayEnvironment environment,
                                                     const EbayOAuthEnvironmentCredentials& c) {
        return EbayOAuthTransportCoordinator::fetchApplicationAccessToken(
            environment, c, {.httpClient = defaultHttpClient(), .cancellation = {}, .addresses = addresses});
    };
    const auto snapshotDependencies = EbayMarketSnapshotCoordinator::makeDependencies("EBAY_US", transport, tokens);
    rowDependencies.resolveMarketPricing =
        [&snapshotDependencies](const DraftBuilderMarketPricingCoordinator::Request& request,
                                const DraftBuilderMarketPricingCoordinator::PricingConfiguration& configuration,
                                const DraftBuilderMarketPricingCoordinator::LogClosures& log) {
            return DraftBuilderMarketPricingCoordinator::resolve(
                request, configuration,
                {.fetchMarketSnapshot =
                     [&snapshotDependencies](const DraftBuilderMarketPricingCoordinator::Request& pricing,
                                             const DraftBuilderMarketPricingCoordinator::PricingConfiguration& access) {
                         EbayOAuthEnvironmentCredentials snapshotCredentials;
                         snapshotCredentials.clientID = access.appID;
                         snapshotCredentials.clientSecret = access.clientSecret;
                         snapshotCredentials.accessToken = access.accessToken;
                         snapshotCredentials.refreshToken = access.refreshToken;
                         snapshotCredentials.scopes = access.scopes;
                         return EbayMarketSnapshotCoordinator::fetchUSBuyItNowMarketSnapshot(
                             {.searchTerm = pricing.searchTerm,
                              .catalogSearchTerm = pricing.catalogSearchTerm,
                              .targetTitleSuggestion = pricing.targetTitleSuggestion,
                              .targetItemName = pricing.targetItemName,
                              .targetIdentifier = pricing.targetIdentifier,
                              .targetIdentifierType = pricing.targetIdentifierType,
                              .modelConfidenceHint = pricing.modelConfidenceHint,
                              .environment = access.environment,
                              .credentials = snapshotCredentials,
                              .marketplaceID = access.marketplaceID,
                              .browseSearchConfiguration = pricing.browseSearchConfiguration},
                             snapshotDependencies);
                     },
                 .resolvedSuggestedListPrice = DraftBuilderMarketPricingCoordinator::resolvedSuggestedListPrice},
                log);
        };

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
        RunUsageReportingCoordinator::storeRunUsageReport(report, {}, {.fileURL = folder / "run-usage-reports.json"});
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
    EXPECT_EQ(draft.imageCount, 3);
    EXPECT_EQ(draft.ebayAnalyzedListingCount, 7);
    EXPECT_NE(draft.ebaySuggestedListPrice, "0.00");
    EXPECT_NE(draft.ebaySuggestedListPrice, "39.99"); // from the comparables, not the model's estimate
    EXPECT_TRUE(draft.ebayMarketLookupError.empty()) << draft.ebayMarketLookupError;
    EXPECT_EQ(result.queueStatusByRowID.begin()->second, RowQueueStatus::completed);
    EXPECT_GE(provider.server->requestCount(), 1u);

    const std::string log = endToEndFileText(folder / "logs" / "run-e2e.log");
    EXPECT_NE(log.find("Result: SUCCESS"), std::string::npos);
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
                         [](const ::testing::TestParamInfo<LLMProvider>& info) {
                             return std::string(rawValue(info.param));
                         });

} // namespace
} // namespace quendral
