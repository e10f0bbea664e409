// One Draft Builder row of three photos through the real HTTP clients: the
// vision provider's client against its fake, and the category's aspects and
// condition policy, the comparables lookups and OAuth against the fake eBay
// service; the item specifics and condition go through the draft field rules. The run goes through the workflow, so
// the run log, the results file and the usage report are written, at the
// debug level, and none of them may hold a key or token.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "QuendralFoundation/Files.h"
#include "QuendralFoundation/Json.h"
#include "QuendralWorkflowCore/BuilderCategory/DraftBuilderCategorySelectionCoordinator.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/CategorySelection/EbayCategorySelectionPromptCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryMetadataCoordinator.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldValueResolutionRules.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayOAuthTransportCoordinator.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayRequestRuntimeRedaction.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayServiceAddresses.h"
#include "QuendralWorkflowCore/EbayRuntime/EbayTokenResolutionCoordinator.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderCategoryFieldRequirementsCoordinator.h"
#include "QuendralWorkflowCore/ItemSpecifics/DraftBuilderFieldValueResolutionCoordinator.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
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
#include "support/FakeEbayTaxonomy.h"
#include "support/FakeGeminiProvider.h"
#include "support/FakeOpenAICompatibleProvider.h"
#include "support/ProviderTestHelpers.h"
#include "support/ScratchFolder.h"

namespace quendral {
namespace {

using Row = DraftBuilderRowCoordinator::Request;
namespace Requirements = DraftBuilderCategoryFieldRequirementsCoordinator;
namespace FieldValues = DraftBuilderFieldValueResolutionCoordinator;
namespace FieldRules = DraftCategoryFieldValueRules;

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

// The category's item aspects and condition policy as eBay publishes them.
const char* const categoryAspectsAnswer = R"({"categoryTreeId":"0","categoryAspects":[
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
                           .categoryId = "19006"});
        browse.addListing({.itemId = "v1|4400" + std::to_string(index) + "|0",
                           .title = "LEGO Classic 10696 Medium Creative Brick Box Used",
                           .price = prices[index],
                           .conditionId = "3000",
                           .condition = "Used",
                           .shippingCostType = "FREE",
                           .categoryId = "19006"});
    }
    FakeEbayTaxonomy taxonomy(ebay);
    taxonomy.setItemAspects("0", "19006", categoryAspectsAnswer);
    taxonomy.setConditionPolicy("EBAY_US", "19006", categoryConditionPolicy);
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

    DraftBuilderRowCoordinator::Dependencies rowDependencies;
    rowDependencies.now = [] { return date::now(); };
    rowDependencies.categoryPolicyLibrary = std::make_shared<const EbayCategoryPolicyLibraryBundle>(
        EbayCategoryPolicyLibrary::load(std::getenv("QUENDRAL_TEST_RESOURCES")));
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
                LLMResponseParsingCoordinator::extractListingTextRefinement(answer.value), answer.usage};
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
        return LLMResponseParsingCoordinator::extractSuggestions(answer);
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
                 .now = [] { return date::now(); }},
                log);
        };

    // The field requirements stage: the category's aspects and condition
    // policy from the fake eBay, written into the run's catalog and saved.
    const EbayCategoryMetadataCoordinator::Dependencies metadataDependencies{
        .resolveUserAccessToken =
            [tokens](EbayEnvironment environment, const EbayOAuthEnvironmentCredentials& c) {
                return EbayTokenResolutionCoordinator::resolvedUserAccessToken(environment, c, tokens);
            },
        .dataForRequest = EbayCategoryMetadataCoordinator::sendOnce(),
        .addresses = addresses};
    const auto metadataRequest = [](const std::string& categoryID, const std::string& treeID,
                                    const Requirements::EbayConfiguration& c) {
        EbayOAuthEnvironmentCredentials metadataCredentials;
        metadataCredentials.clientID = c.appID;
        metadataCredentials.clientSecret = c.clientSecret;
        metadataCredentials.accessToken = c.accessToken;
        metadataCredentials.refreshToken = c.refreshToken;
        metadataCredentials.scopes = c.scopes;
        return EbayCategoryMetadataCoordinator::Request{.categoryID = categoryID,
                                                        .categoryTreeID = treeID,
                                                        .marketplaceID = c.marketplaceID,
                                                        .environment = c.environment,
                                                        .credentials = metadataCredentials,
                                                        .includeDebugDiagnostics = c.includeDebugDiagnostics};
    };
    const auto catalogFile = folder / "EBAY_US-category-fields.json";
    Requirements::Dependencies requirementsDependencies;
    requirementsDependencies.now = [] { return date::now(); };
    requirementsDependencies.isCurrentFieldCache = [](const EbayCategoryFieldCatalogEntry& entry,
                                                      const std::string& treeID, Date now) {
        return EbayCategoryFieldCatalogStorageCoordinator::isEntryCurrent(
            entry, {.expectedCategoryTreeID = treeID, .asOf = now});
    };
    requirementsDependencies.fieldRequirementsFromEntry = FieldRules::categoryFieldRequirements;
    requirementsDependencies.fetchFieldRequirements =
        [&metadataDependencies, metadataRequest](const std::string& categoryID, const std::string& treeID,
                                                 const Requirements::EbayConfiguration& c) {
            return EbayCategoryMetadataCoordinator::fetchFieldRequirements(metadataRequest(categoryID, treeID, c),
                                                                           metadataDependencies);
        };
    requirementsDependencies.fetchConditionRequirements = [&metadataDependencies,
                                                           metadataRequest](const std::string& categoryID,
                                                                            const Requirements::EbayConfiguration& c) {
        return EbayCategoryMetadataCoordinator::fetchConditionRequirements(metadataRequest(categoryID, "", c),
                                                                           metadataDependencies);
    };
    requirementsDependencies.applyConditionPolicy = FieldRules::categoryFieldRequirementsByApplyingConditionPolicy;
    requirementsDependencies.updateCategoryFieldCatalog = FieldRules::updateCategoryFieldCatalog;
    requirementsDependencies.saveCategoryFieldCatalog = [&catalogFile](const EbayCategoryFieldCatalogSnapshot& c) {
        EbayCategoryFieldCatalogStorageCoordinator::saveCatalog(c, catalogFile, catalogFile.string() + ".meta.json");
    };
    rowDependencies.resolveCategoryFieldRequirements =
        [&requirementsDependencies](const Requirements::CategoryContext& context,
                                    const Requirements::EbayConfiguration& configuration,
                                    EbayCategoryFieldCatalogSnapshot& catalog, const Requirements::Logging& log) {
            return Requirements::resolve(context, configuration, catalog, requirementsDependencies, log);
        };

    // The field values stage: the photo field fill through the provider's
    // client, merged and reshaped by the draft field rules.
    FieldValues::Dependencies fieldValueDependencies = FieldRules::fieldValueResolutionDependencies();
    fieldValueDependencies.fetchCatalogFieldValuesForEPID = [addresses](const std::string& epid,
                                                                        const FieldValues::EbayConfiguration& c) {
        auto catalogTransport = EbayBrowseTransportCoordinator::Dependencies::live();
        catalogTransport.addresses = addresses;
        return EbayBrowseTransportCoordinator::fetchCatalogFieldValuesForEPID(
            epid, {.environment = c.environment, .accessToken = c.accessToken, .marketplaceID = "EBAY_US"},
            catalogTransport);
    };
    fieldValueDependencies.inferFieldValues = [&provider](const FieldValues::FieldInferenceRequest& call) {
        const LLMOperationResult<std::string> answer = provider.send(
            call.configuration.apiKey,
            ListingVisionPromptCoordinator::fieldValueExtractionPrompt(
                call.itemNameHint, call.searchTermHint, call.titleHint, call.additionalContextInstructions,
                call.targetFieldNames, call.lockedFieldValuesByFieldName, call.conditionMetadata,
                call.dominantConditionHint),
            call.imageURLs, [names = call.targetFieldNames](const std::string& text) {
                return ListingStructuredOutputCoordinator::fieldValuesValidationError(text, names);
            });
        return LLMOperationResult<FieldValues::FieldValues>{
            LLMResponseParsingCoordinator::extractedFieldValues(answer.value, call.targetFieldNames), answer.usage};
    };
    fieldValueDependencies.now = [] { return date::now(); };
    rowDependencies.resolveFieldValueResolution =
        [&fieldValueDependencies](const FieldValues::Request& request, const FieldValues::LLMConfiguration& llmConfig,
                                  const FieldValues::EbayConfiguration& ebayConfig, const FieldValues::Logging& log) {
            return FieldValues::resolve(request, llmConfig, ebayConfig, fieldValueDependencies, log);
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
                         [](const ::testing::TestParamInfo<LLMProvider>& info) {
                             return std::string(rawValue(info.param));
                         });

} // namespace
} // namespace quendral
