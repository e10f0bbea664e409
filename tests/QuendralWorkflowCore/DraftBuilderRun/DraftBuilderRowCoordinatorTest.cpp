#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderRowCoordinator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <stdexcept>

#include "QuendralDomain/AIProviders/OpenAIItemIdentifierErrorDomain.h"
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/CategoryPolicy/EbayCategoryPolicyLibrary.h"
#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderWorkflowCoordinator.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldValueResolutionRules.h"

namespace quendral {
namespace {

using namespace DraftBuilderRowCoordinator;
using Lines = std::vector<std::string>;

ItemRunSuggestions legoSuggestions()
{
    ItemRunSuggestions suggestions;
    suggestions.itemName = "LEGO Classic 10696 Medium Creative Brick Box";
    suggestions.ebaySearchTerm = "lego 10696";
    suggestions.ebayTitleSuggestion = "LEGO Classic 10696 Medium Creative Brick Box";
    suggestions.fallbackShippingIncludedPrice = " 24.99 ";
    suggestions.identifierType = "UPC";
    suggestions.identifierValue = "673419248501";
    suggestions.upc = "673419248501";
    suggestions.productVariant = "complete";
    suggestions.confidence = "High";
    return suggestions;
}

/// The library the application ships, read once for every test.
std::shared_ptr<const EbayCategoryPolicyLibraryBundle> resourcePolicyLibrary()
{
    static const auto library = std::make_shared<const EbayCategoryPolicyLibraryBundle>(
        EbayCategoryPolicyLibrary::load(std::getenv("QUENDRAL_TEST_RESOURCES")));
    return library;
}

struct RowFixture {
    Request request;
    Lines log;
    Lines endpoints;
    std::vector<DraftBuilderMarketPricingCoordinator::Request> pricingRequests;
    ItemRunSuggestions suggestions = legoSuggestions();
    std::function<LLMOperationResult<std::string>()> identification = [] {
        return LLMOperationResult<std::string>{"{\"item\":\"lego\"}", LLMTokenUsage(1200, 80)};
    };
    std::function<LLMOperationResult<PresetCategoryVisionAnalysis>()> combined =
        []() -> LLMOperationResult<PresetCategoryVisionAnalysis> {
        throw std::runtime_error("vision timed out sk-123");
    };
    bool withLog = true;
    std::optional<DraftBuilderFieldValueResolutionCoordinator::Response> fieldValues;
    std::vector<DraftBuilderFieldValueResolutionCoordinator::Request> fieldValueRequests;
    std::optional<DraftBuilderCategorySelectionCoordinator::Response> category;
    std::deque<DraftBuilderCategoryFieldRequirementsCoordinator::Response> requirements;
    std::vector<DraftBuilderCategoryFieldRequirementsCoordinator::CategoryContext> requirementContexts;
    std::deque<DraftBuilderFieldValueResolutionCoordinator::Response> laterFieldValues;
    std::function<LLMOperationResult<EbayListingTextRefinement>()> refinement;
    /// Set: the real field value rules resolve the row, and these answer its
    /// photo fill and repair calls in turn (nothing: the call fails).
    std::optional<std::deque<std::optional<std::map<std::string, std::string>>>> photoFillAnswers;

    RowFixture()
    {
        request.row.id = Uuid::random();
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            request.row.images.push_back(ImportedImage(Uuid::random(), name, name, Date{}));
        }
        request.itemNumber = 2;
        request.runContext = {"general-item-identification", "General", Url::fromFilePath("/c.md")};
        auto catalog = std::make_shared<EbayCategoryFieldCatalogSnapshot>();
        catalog->categoryTreeID = "0";
        request.categoryFieldCatalog = catalog;
    }

    Response run()
    {
        Dependencies dependencies;
        dependencies.now = [] { return date::fromUnixSeconds(1.8e9); };
        dependencies.categoryPolicyLibrary = resourcePolicyLibrary();
        dependencies.selectedRunPhotos = [](const std::vector<ImportedImage>& photos) {
            SelectedPhotos selected;
            for (const ImportedImage& photo : photos) {
                selected.imageURLs.push_back(Url::fromFilePath("/photos/" + photo.storedFilename));
                selected.displayNames.push_back(photo.originalFilename);
            }
            return selected;
        };
        dependencies.appendSelectedRunPhotoSummary = [](const SelectedPhotos& photos, const RunLogLineWriter& write) {
            write("Selected Photos: " + std::to_string(photos.imageURLs.size()));
        };
        dependencies.identifyItemUsingSelectedLLM = [this](const IdentificationCall& call) {
            EXPECT_EQ(call.imageURLs.size(), 3u);
            EXPECT_EQ(call.runTypeName, "General");
            return identification();
        };
        dependencies.analyzePresetCategoryUsingSelectedLLM = [this](const PresetCategoryCall&) { return combined(); };
        dependencies.extractSuggestions = [this](const std::string&) { return suggestions; };
        dependencies.resolveMarketPricing = [this](const DraftBuilderMarketPricingCoordinator::Request& pricing,
                                                   const DraftBuilderMarketPricingCoordinator::PricingConfiguration&,
                                                   const DraftBuilderMarketPricingCoordinator::LogClosures&) {
            pricingRequests.push_back(pricing);
            DraftBuilderMarketPricingCoordinator::Response response;
            response.ebayDecisionTraceParts = pricing.initialDecisionTraceParts;
            response.ebayDecisionTraceParts.push_back("market_lookup=skipped_missing_pricing_credentials");
            response.ebaySuggestedListPrice = pricing.fallbackShippingIncludedPrice;
            response.ebayResolvedEPID = "";
            return response;
        };
        if (category) {
            dependencies.resolveCategorySelection =
                [this](const DraftBuilderCategorySelectionCoordinator::Request& request,
                       const DraftBuilderCategorySelectionCoordinator::LLMConfiguration&,
                       const DraftBuilderCategorySelectionCoordinator::LogClosures&) {
                    DraftBuilderCategorySelectionCoordinator::Response response = *category;
                    response.ebayDecisionTraceParts = request.initialDecisionTraceParts;
                    response.ebayDecisionTraceParts.push_back("category_source=test");
                    return response;
                };
        }
        dependencies.resolveCategoryFieldRequirements =
            [this](const DraftBuilderCategoryFieldRequirementsCoordinator::CategoryContext& context,
                   const DraftBuilderCategoryFieldRequirementsCoordinator::EbayConfiguration&,
                   EbayCategoryFieldCatalogSnapshot& catalog,
                   const DraftBuilderCategoryFieldRequirementsCoordinator::Logging&) {
                requirementContexts.push_back(context);
                catalog.categoriesByCategoryID[context.categoryID] = EbayCategoryFieldCatalogEntry{};
                DraftBuilderCategoryFieldRequirementsCoordinator::Response response;
                if (!requirements.empty()) {
                    response = requirements.front();
                    requirements.pop_front();
                }
                return response;
            };
        if (refinement) {
            dependencies.refineListingTextUsingSelectedLLM = [this](const ListingTextRefinementCall&) {
                return refinement();
            };
        }
        if (fieldValues) {
            dependencies.resolveFieldValueResolution =
                [this](const DraftBuilderFieldValueResolutionCoordinator::Request& fieldRequest,
                       const DraftBuilderFieldValueResolutionCoordinator::LLMConfiguration&,
                       const DraftBuilderFieldValueResolutionCoordinator::EbayConfiguration&,
                       const DraftBuilderFieldValueResolutionCoordinator::Logging&) {
                    fieldValueRequests.push_back(fieldRequest);
                    DraftBuilderFieldValueResolutionCoordinator::Response response = *fieldValues;
                    if (fieldValueRequests.size() > 1 && !laterFieldValues.empty()) {
                        response = laterFieldValues.front();
                        laterFieldValues.pop_front();
                    }
                    const std::vector<std::string> ownParts = response.ebayDecisionTraceParts;
                    response.ebayDecisionTraceParts = fieldRequest.initialDecisionTraceParts;
                    for (const std::string& part : ownParts) response.ebayDecisionTraceParts.push_back(part);
                    return response;
                };
        }
        if (photoFillAnswers) {
            namespace FieldValueStage = DraftBuilderFieldValueResolutionCoordinator;
            FieldValueStage::Dependencies rules = DraftCategoryFieldValueRules::fieldValueResolutionDependencies();
            rules.fetchCatalogFieldValuesForEPID = [](const std::string&, const FieldValueStage::EbayConfiguration&) {
                return EbayCatalogFieldResolution{};
            };
            rules.inferFieldValues = [this](const FieldValueStage::FieldInferenceRequest&) {
                std::optional<std::map<std::string, std::string>> answer;
                if (!photoFillAnswers->empty()) {
                    answer = photoFillAnswers->front();
                    photoFillAnswers->pop_front();
                }
                if (!answer) throw std::runtime_error("photo fill timed out");
                return LLMOperationResult<std::map<std::string, std::string>>{*answer, LLMTokenUsage(300, 20)};
            };
            rules.now = [] { return Date{}; };
            dependencies.resolveFieldValueResolution = [this, rules](const FieldValueStage::Request& fieldRequest,
                                                                     const FieldValueStage::LLMConfiguration& llm,
                                                                     const FieldValueStage::EbayConfiguration& ebay,
                                                                     const FieldValueStage::Logging& logging) {
                fieldValueRequests.push_back(fieldRequest);
                return FieldValueStage::resolve(fieldRequest, llm, ebay, rules, logging);
            };
        }
        LogClosures closures;
        closures.sanitizeMessage = [](const std::string& text) {
            return text::replacingAll(text, "sk-123", "[REDACTED]");
        };
        if (withLog) closures.appendLog = [this](const std::string& line) { log.push_back(line); };
        closures.logEndpointStart = [this](const std::string& service, const std::string& method, const std::string&) {
            endpoints.push_back("start " + service + " " + method);
        };
        closures.logEndpointSuccess = [this](const std::string& service, const std::string&, const std::string&,
                                             std::optional<int> status) {
            endpoints.push_back("success " + service + " " + std::to_string(status.value_or(0)));
        };
        closures.logEndpointFailure = [this](const std::string& service, const std::string&, const std::string&,
                                             const std::exception&) { endpoints.push_back("failed " + service); };
        const LLMConfiguration configuration{.provider = LLMProvider::openAI,
                                             .apiKey = "sk-123",
                                             .apiModelName = "gpt",
                                             .modelDisplayName = "GPT",
                                             .providerServiceName = "OpenAI",
                                             .inferenceEndpointPath = "/v1/chat/completions"};
        return DraftBuilderRowCoordinator::run(request, configuration, dependencies, closures);
    }

    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

TEST(DraftBuilderRowCoordinatorTest, IdentifiedRowIsPricedAndFinishesWithItsResultLines)
{
    RowFixture fixture;
    const Response response = fixture.run();
    EXPECT_EQ(response.queueStatus, RowQueueStatus::completed);
    EXPECT_EQ(response.rowResult.status, RowRunStatus::success);
    EXPECT_EQ(response.rowResult.identifiedItem, "LEGO Classic 10696 Medium Creative Brick Box");
    EXPECT_EQ(response.rowResult.ebaySuggestedListPrice, "24.99");
    EXPECT_EQ(response.rowResult.imageCount, 3);
    EXPECT_TRUE(response.rowResult.estimatedPriceLow.empty());
    EXPECT_EQ(response.rowResult.ebayDecisionTrace,
              "identifier_type=UPC -> identifier_value=673419248501 -> search_term=lego 10696 -> catalog_term=none -> "
              "llm_fallback_shipping_price=24.99 -> market_lookup=skipped_missing_pricing_credentials");
    EXPECT_EQ(response.updatedCategoryFieldCatalog, fixture.request.categoryFieldCatalog);
    EXPECT_EQ(response.llmUsageTotalsByStage.at(LLMUsageStage::itemIdentification).requestCount, 1);

    ASSERT_EQ(fixture.pricingRequests.size(), 1u);
    EXPECT_EQ(fixture.pricingRequests[0].searchTerm, "lego 10696");
    EXPECT_EQ(fixture.pricingRequests[0].targetIdentifier, "673419248501");
    EXPECT_EQ(fixture.pricingRequests[0].minimumComparableCountForMarketPrice, 5);

    EXPECT_EQ(Lines(fixture.log.begin(), fixture.log.begin() + 6),
              (Lines{"--- Group 2 ---", "Group ID: " + fixture.request.row.id.uuidString(), "Image Count: 3",
                     "Images: a.jpg, b.jpg, c.jpg", "Note: (none)", "Selected Photos: 3"}));
    EXPECT_TRUE(fixture.logged("Result: SUCCESS"));
    EXPECT_TRUE(fixture.logged("eBay Category: (none)"));
    EXPECT_TRUE(fixture.logged("eBay Catalog Search Suggestion: "));
    EXPECT_TRUE(fixture.logged("LLM Fallback Shipping-Included Price: 24.99"));
    EXPECT_TRUE(fixture.logged("Raw Response: {\"item\":\"lego\"}"));
    EXPECT_EQ(fixture.endpoints, (Lines{"start OpenAI POST", "success OpenAI 200"}));

    RowFixture silent;
    silent.withLog = false;
    silent.request.row = fixture.request.row;
    const Response silentResponse = silent.run();
    RowRunResult left = silentResponse.rowResult;
    RowRunResult right = response.rowResult;
    left.runAt = right.runAt;
    EXPECT_EQ(left, right);
}

TEST(DraftBuilderRowCoordinatorTest, FailedIdentificationFailsTheRowWithTheSanitisedError)
{
    RowFixture fixture;
    fixture.identification = []() -> LLMOperationResult<std::string> {
        throw std::runtime_error("401 invalid key sk-123");
    };
    const Response response = fixture.run();
    EXPECT_EQ(response.queueStatus, RowQueueStatus::failed);
    EXPECT_EQ(response.rowResult.status, RowRunStatus::failed);
    EXPECT_EQ(response.rowResult.identifiedItem, "Failed");
    EXPECT_EQ(response.rowResult.ebayMedianPrice, "0.00");
    EXPECT_EQ(response.rowResult.ebayDecisionTrace, "run_failed:401 invalid key [REDACTED]");
    EXPECT_EQ(response.rowResult.rawResponse, "401 invalid key [REDACTED]");
    EXPECT_EQ(response.updatedCategoryFieldCatalog, fixture.request.categoryFieldCatalog);
    EXPECT_TRUE(fixture.pricingRequests.empty());
    EXPECT_EQ(fixture.log.back(), "Error: 401 invalid key [REDACTED]");
    EXPECT_EQ(fixture.endpoints, (Lines{"start OpenAI POST", "failed OpenAI"}));
}

TEST(DraftBuilderRowCoordinatorTest, AProviderFailureShowsOnTheRowInTheSellersWordsAndStaysWholeInTheLog)
{
    struct Case {
        std::function<OpenAIItemIdentifierError()> failure;
        std::string logged;
        std::string shown;
    };
    const std::vector<Case> cases{
        {[] { return OpenAIItemIdentifierError::requestFailed(503, "upstream overloaded (after 3 attempts)"); },
         "Error: API request failed (503): upstream overloaded (after 3 attempts)",
         "OpenAI is having trouble right now. Try again in a few minutes."},
        {[] {
             return OpenAIItemIdentifierError::transportFailed(HttpErrorKind::cannotConnectToHost,
                                                               "Connection refused (after 3 attempts)");
         },
         "Error: API request failed (-1): Connection refused (after 3 attempts)",
         "Could not reach OpenAI: its server refused the connection. Check the network connection (and any proxy) "
         "and try again."},
        {[] { return OpenAIItemIdentifierError::requestFailed(401, "Incorrect API key provided: sk-123"); },
         "Error: API request failed (401): Incorrect API key provided: [REDACTED]",
         "OpenAI did not accept the API key. Check the API key in Profile and try again."},
    };
    for (const Case& c : cases) {
        RowFixture fixture;
        fixture.identification = [&c]() -> LLMOperationResult<std::string> { throw c.failure(); };
        const Response response = fixture.run();
        EXPECT_EQ(response.rowResult.status, RowRunStatus::failed);
        EXPECT_EQ(response.rowResult.rawResponse, c.shown);
        EXPECT_EQ(fixture.log.back(), c.logged);
    }
}

TEST(DraftBuilderRowCoordinatorTest, AFailureOnAnExhaustedBalanceIsMarked)
{
    // OpenAI words it like a quota: only its code and type name the empty balance.
    RowFixture exhausted;
    exhausted.identification = []() -> LLMOperationResult<std::string> {
        throw OpenAIItemIdentifierError::requestFailed(
            429, "You exceeded your current quota, please check your plan and billing details.",
            {"insufficient_quota", "insufficient_quota"});
    };
    const Response response = exhausted.run();
    EXPECT_EQ(response.rowResult.status, RowRunStatus::failed);
    EXPECT_TRUE(response.failedOnExhaustedBalance);

    RowFixture refused;
    refused.identification = []() -> LLMOperationResult<std::string> {
        throw std::runtime_error("401 invalid key sk-123");
    };
    EXPECT_FALSE(refused.run().failedOnExhaustedBalance);
}

TEST(DraftBuilderRowCoordinatorTest, FailedCombinedVisionFallsBackToStandardIdentification)
{
    RowFixture fixture;
    fixture.request.fixedRunCategoryOption = EbayCategoryOption{"19006", "Toys \\ LEGO \\ Sets"};
    fixture.request.presetCategoryFieldResolution = DraftCategoryFieldResolution{};
    fixture.request.presetCategoryCombinedTargetFieldNames = {"Brand", "Description"};
    const Response response = fixture.run();
    EXPECT_EQ(response.rowResult.status, RowRunStatus::success);
    EXPECT_TRUE(fixture.logged("Preset Category Combined Vision: ENABLED"));
    EXPECT_TRUE(fixture.logged("WARNING: Preset-category combined vision failed: vision timed out [REDACTED]"));
    EXPECT_TRUE(fixture.logged("WARNING: Falling back to standard item identification for this group."));
    EXPECT_EQ(response.llmUsageTotalsByStage.count(LLMUsageStage::presetCategoryCombinedVision), 0u);
    EXPECT_EQ(response.llmUsageTotalsByStage.at(LLMUsageStage::itemIdentification).requestCount, 1);
    EXPECT_EQ(fixture.endpoints,
              (Lines{"start OpenAI POST", "failed OpenAI", "start OpenAI POST", "success OpenAI 200"}));
}

TEST(DraftBuilderRowCoordinatorTest, LoosePartIsSearchedAsAReplacementPartWithoutIdentifier)
{
    RowFixture fixture;
    fixture.suggestions.productVariant = "parts";
    fixture.suggestions.ebayCatalogSearchTerm = "LEGO 10696";
    fixture.request.stopRequested = true;
    const Response response = fixture.run();
    ASSERT_EQ(fixture.pricingRequests.size(), 1u);
    EXPECT_EQ(fixture.pricingRequests[0].searchTerm, "lego 10696 replacement part");
    EXPECT_TRUE(fixture.pricingRequests[0].catalogSearchTerm.empty());
    EXPECT_TRUE(fixture.pricingRequests[0].stopRequested);
    EXPECT_EQ(response.rowResult.extractedIdentifierType, "");
    EXPECT_EQ(response.rowResult.ebayDecisionTrace.rfind("identifier_type=none -> identifier_value=none", 0), 0u);

    RowFixture named;
    named.suggestions.productVariant = "parts";
    named.suggestions.ebaySearchTerm = "Part lego hinge";
    named.run();
    EXPECT_EQ(named.pricingRequests[0].searchTerm.rfind("replacement part"), std::string::npos);
}

TEST(DraftBuilderRowCoordinatorTest, PartIdentifiedOnlyByTheModelIsMarkedUncorroboratedOnce)
{
    RowFixture fixture;
    fixture.suggestions.productVariant = "parts";
    const Response response = fixture.run();
    const std::string& trace = response.rowResult.ebayDecisionTrace;
    EXPECT_NE(trace.find("identity_corroboration=not_found -> identity_confidence=uncorroborated_part_medium"),
              std::string::npos);
    EXPECT_EQ(trace.find("identity_corroboration=not_found"), trace.rfind("identity_corroboration=not_found"));
    EXPECT_EQ(response.rowResult.modelConfidence, "Medium");
    EXPECT_TRUE(fixture.logged("Identification Confidence: lowered to Medium because the exact part identity had no "
                               "external match; the specific identity was preserved."));
}

TEST(DraftBuilderRowCoordinatorTest, FieldValuesFeedTheGuardsAndTheResult)
{
    RowFixture fixture;
    fixture.request.note = "Bags sealed.";
    DraftBuilderFieldValueResolutionCoordinator::Response values;
    values.ebayCategoryFieldValuesJSON = R"({"Brand":"LEGO"})";
    values.ebayCategoryFieldValuesByName = {{"Brand", "LEGO"}};
    values.ebayConditionGuess = "New";
    values.conditionConfidence = "high";
    values.ebayListingDescription = "LEGO Classic 10696 box with all bags.";
    values.trustedResolvedEPID = "";
    values.ebayDecisionTraceParts = {"field_fill=photo_llm"};
    LLMTokenUsageAccumulator fill;
    fill.record(LLMTokenUsage(900, 60));
    values.usageSummary = DraftBuilderFieldValueResolutionCoordinator::UsageSummary{
        {{LLMUsageStage::photoFieldFill, fill}}, {LLMBillableUsageRecord(Date{}, 900, 60, 0, 0)}};
    fixture.fieldValues = values;
    const Response response = fixture.run();

    ASSERT_EQ(fixture.fieldValueRequests.size(), 1u);
    const auto& sent = fixture.fieldValueRequests[0];
    EXPECT_TRUE(sent.requiredFieldNames.empty());
    EXPECT_EQ(sent.userNotes, "Bags sealed.");
    EXPECT_EQ(sent.itemNotesHint, "Bags sealed.");
    EXPECT_EQ(sent.detectedIdentifierValue, "673419248501");
    EXPECT_EQ(sent.initialDecisionTraceParts.back(), "market_lookup=skipped_missing_pricing_credentials");

    EXPECT_EQ(response.rowResult.ebayConditionGuess, "New");
    EXPECT_EQ(response.rowResult.ebayCategoryFieldValuesJSON, R"({"Brand":"LEGO"})");
    EXPECT_NE(response.rowResult.ebayListingDescription.find("LEGO Classic 10696"), std::string::npos);
    EXPECT_NE(response.rowResult.ebayDecisionTrace.find("market_lookup=skipped_missing_pricing_credentials -> "
                                                        "field_fill=photo_llm"),
              std::string::npos);
    EXPECT_EQ(response.llmUsageTotalsByStage.at(LLMUsageStage::photoFieldFill).requestCount, 1);
    EXPECT_EQ(response.billableUsageRecords.size(), 2u);
    EXPECT_TRUE(fixture.logged("eBay Condition Guess: New"));
    EXPECT_TRUE(fixture.logged("eBay Category Field Values JSON: {\"Brand\":\"LEGO\"}"));
}

TEST(DraftBuilderRowCoordinatorTest, IdentityReviewAndCompatibilityGuardsRunTwiceWithoutACategory)
{
    RowFixture fixture;
    DraftBuilderFieldValueResolutionCoordinator::Response values;
    values.ebayListingDescription = "LEGO Classic 10696 set. Fits all Duplo tables.";
    values.unverifiedIdentityValues = {"10696"};
    values.ebayDecisionTraceParts = {"compatibility_guard=removed", "identity_review=required"};
    values.identityReview = DraftBuilderFieldValueResolutionCoordinator::IdentityReview::required;
    values.compatibilityClaimsRemoved = true;
    fixture.fieldValues = values;
    const Response response = fixture.run();
    const std::string& trace = response.rowResult.ebayDecisionTrace;
    EXPECT_NE(trace.find("identity_review=required -> final_compatibility_guard=applied -> "
                         "final_identity_guard=applied"),
              std::string::npos)
        << trace;
    EXPECT_EQ(response.rowResult.identifiedItem.find("10696"), std::string::npos);
    EXPECT_EQ(response.rowResult.ebayTitleSuggestion.find("10696"), std::string::npos);
    EXPECT_EQ(response.rowResult.modelConfidence, "High");
    EXPECT_NE(response.rowResult.identificationNotes.find(
                  "Identity needs seller verification; unverified exact item specifics were left blank."),
              std::string::npos);

    RowFixture part;
    part.suggestions.productVariant = "parts";
    part.fieldValues = values;
    const Response partResponse = part.run();
    EXPECT_EQ(partResponse.rowResult.modelConfidence, "Low");
    EXPECT_TRUE(partResponse.rowResult.ebayCatalogSearchSuggestion.empty());
    EXPECT_EQ(partResponse.rowResult.identifiedItem, partResponse.rowResult.ebayTitleSuggestion);
    EXPECT_NE(partResponse.rowResult.ebayDecisionTrace.find("identity_text_guard=generic_part"), std::string::npos);
}

TEST(DraftBuilderRowCoordinatorTest, CombinedVisionOfAPresetTradingCardCategoryPricesTheVariant)
{
    RowFixture fixture;
    fixture.request.fixedRunCategoryOption = EbayCategoryOption{
        "261328", "Sports Mem, Cards & Fan Shop \\ Sports Trading Cards \\ Trading Card Singles"};
    fixture.request.presetCategoryFieldResolution = DraftCategoryFieldResolution{};
    fixture.request.presetCategoryCombinedTargetFieldNames = {"Graded", "Professional Grader", "Description"};
    fixture.request.browseSearchConfiguration.categoryIDs = {"261328 "};
    fixture.combined = [this_suggestions = fixture.suggestions] {
        PresetCategoryVisionAnalysis analysis;
        analysis.suggestions = this_suggestions;
        analysis.fieldValuesByFieldName = {{"Graded", "Yes"}, {"Professional Grader", "PSA"}, {"Grade", "9"}};
        analysis.rawResponseText = "{}";
        return LLMOperationResult<PresetCategoryVisionAnalysis>{analysis, LLMTokenUsage(2000, 200)};
    };
    fixture.fieldValues = DraftBuilderFieldValueResolutionCoordinator::Response{};
    const Response response = fixture.run();
    EXPECT_EQ(response.llmUsageTotalsByStage.at(LLMUsageStage::presetCategoryCombinedVision).requestCount, 1);
    EXPECT_EQ(response.llmUsageTotalsByStage.count(LLMUsageStage::itemIdentification), 0u);
    ASSERT_EQ(fixture.fieldValueRequests.size(), 1u);
    EXPECT_TRUE(fixture.fieldValueRequests[0].usedPresetCategoryCombinedVision);
    EXPECT_EQ(fixture.fieldValueRequests[0].presetCombinedFieldValuesByName.at("Professional Grader"), "PSA");
    ASSERT_EQ(fixture.pricingRequests.size(), 1u);
    // The run's own category ids, trimmed, once each, with the fixed category's.
    EXPECT_EQ(fixture.pricingRequests[0].browseSearchConfiguration.categoryIDs, (Lines{"261328"}));
    EXPECT_NE(response.rowResult.ebayDecisionTrace.find("initial_market_product_variant=graded"), std::string::npos)
        << response.rowResult.ebayDecisionTrace;
}

DraftBuilderCategorySelectionCoordinator::Response legoCategory()
{
    DraftBuilderCategorySelectionCoordinator::Response category;
    category.ebayCategoryPath = "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Sets";
    category.ebayCategoryID = "19006";
    category.ebayCategoryConfidence = "High";
    category.ebayMappingReferenceID = "mapping-1";
    category.categoryRecommendationContext.taxonomyCategories = {
        {"19006", "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Sets"},
        {"183447", "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Bulk Bricks & Lots"}};
    return category;
}

TEST(DraftBuilderRowCoordinatorTest, TreeMismatchMovesTheRowOnceToTheNextTaxonomyCategory)
{
    RowFixture fixture;
    fixture.category = legoCategory();
    DraftBuilderCategoryFieldRequirementsCoordinator::Response mismatch;
    mismatch.ebayCategoryFieldSource = "local_cache_fallback_after_api_error";
    mismatch.categoryTreeMismatch = true;
    DraftBuilderCategoryFieldRequirementsCoordinator::Response second;
    second.ebayCategoryFieldSource = "api_refresh";
    second.ebayCategoryRequiredFieldNames = {"Brand"};
    second.ebayCategoryRequiredFields = "Brand";
    fixture.requirements = {mismatch, second};
    fixture.fieldValues = DraftBuilderFieldValueResolutionCoordinator::Response{};
    const Response response = fixture.run();

    ASSERT_EQ(fixture.requirementContexts.size(), 2u);
    EXPECT_EQ(fixture.requirementContexts[1].categoryID, "183447");
    EXPECT_EQ(response.rowResult.ebayCategoryID, "183447");
    EXPECT_EQ(response.rowResult.ebayCategoryConfidence, "Medium");
    EXPECT_TRUE(response.rowResult.ebayMappingReferenceID.empty());
    EXPECT_EQ(response.rowResult.ebayCategoryRequiredFields, "Brand");
    const std::string& trace = response.rowResult.ebayDecisionTrace;
    const std::size_t first = trace.find("category_fields=local_cache_fallback_after_api_error -> category_policy=");
    const std::size_t rollback = trace.find("category_tree_rollback=19006->183447 -> category_fields=api_refresh");
    EXPECT_NE(first, std::string::npos) << trace;
    EXPECT_NE(rollback, std::string::npos) << trace;
    EXPECT_LT(first, rollback);
    EXPECT_TRUE(fixture.logged("eBay Category Rollback: category 19006 did not belong to the active category tree; "
                               "selected Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Bulk "
                               "Bricks & Lots."));
    // The catalog the requirements stage filled is the one the next row receives.
    EXPECT_EQ(response.updatedCategoryFieldCatalog->categoriesByCategoryID.count("183447"), 1u);

    RowFixture fixed;
    fixed.category = legoCategory();
    fixed.request.fixedRunCategoryOption = EbayCategoryOption{"19006", "Toys & Hobbies \\ LEGO Sets"};
    fixed.requirements = {mismatch};
    fixed.run();
    EXPECT_EQ(fixed.requirementContexts.size(), 1u);
}

TEST(DraftBuilderRowCoordinatorTest, CategoryPolicyRowProjectsRefinesTextAndSearchesAgain)
{
    RowFixture fixture;
    fixture.category = legoCategory();
    fixture.fieldValues = DraftBuilderFieldValueResolutionCoordinator::Response{};
    fixture.refinement = [] {
        return LLMOperationResult<EbayListingTextRefinement>{
            {.title = "LEGO Classic 10696 Medium Creative Brick Box 484 Pieces",
             .searchTerm = "lego classic 10696 creative brick box",
             .catalogSearchTerm = "LEGO 10696",
             .description = "LEGO Classic 10696 Medium Creative Brick Box with 484 pieces."},
            LLMTokenUsage(700, 90)};
    };
    const Response response = fixture.run();
    const std::string& trace = response.rowResult.ebayDecisionTrace;
    EXPECT_NE(trace.find("listing_text_refinement=title:"), std::string::npos) << trace;
    EXPECT_NE(trace.find("product_variant="), std::string::npos) << trace;
    EXPECT_NE(trace.find("market_search_refined=true -> market_category_ids=19006"), std::string::npos) << trace;
    EXPECT_NE(trace.find("market_search_refined=failed_retained_initial"), std::string::npos) << trace;
    ASSERT_EQ(fixture.pricingRequests.size(), 2u);
    EXPECT_EQ(fixture.pricingRequests[1].browseSearchConfiguration.categoryIDs, (Lines{"19006"}));
    EXPECT_EQ(response.llmUsageTotalsByStage.at(LLMUsageStage::listingTextRefinement).requestCount, 1);
    EXPECT_TRUE(fixture.logged("Category-Aware Title: " + response.rowResult.ebayTitleSuggestion));

    RowFixture stopped;
    stopped.category = legoCategory();
    stopped.request.stopRequested = true;
    stopped.refinement = fixture.refinement;
    const Response stoppedResponse = stopped.run();
    EXPECT_NE(stoppedResponse.rowResult.ebayDecisionTrace.find("listing_text_refinement=skipped_stop_requested"),
              std::string::npos);
    EXPECT_EQ(stopped.pricingRequests.size(), 1u);
    EXPECT_EQ(stoppedResponse.llmUsageTotalsByStage.count(LLMUsageStage::listingTextRefinement), 0u);

    RowFixture failed;
    failed.category = legoCategory();
    failed.refinement = []() -> LLMOperationResult<EbayListingTextRefinement> {
        throw std::runtime_error("timeout sk-123");
    };
    const Response failedResponse = failed.run();
    EXPECT_NE(failedResponse.rowResult.ebayDecisionTrace.find("listing_text_refinement=failed_retained_initial"),
              std::string::npos);
    EXPECT_TRUE(failed.logged(
        "WARNING: Category-aware listing text refinement failed; retained initial text: timeout [REDACTED]"));
}

/// The LEGO sets category with its parts category beside it, as eBay recommends it.
void offerLegoPartsCategory(RowFixture& fixture)
{
    fixture.category->categoryRecommendationContext.taxonomyCategories = {
        {"183448", "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Pieces & Parts"}};
    fixture.request.availableEbayCategories = std::make_shared<const std::vector<EbayCategoryOption>>(
        std::vector<EbayCategoryOption>{
            {"19006", "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Sets"},
            {"183448", "Toys & Hobbies \\ Building Toys \\ LEGO Building Toys \\ LEGO Pieces & Parts"}});
}

TEST(DraftBuilderRowCoordinatorTest, LatePartEvidenceMovesTheRowToAPartsCategory)
{
    RowFixture fixture;
    fixture.category = legoCategory();
    offerLegoPartsCategory(fixture);
    DraftBuilderFieldValueResolutionCoordinator::Response first;
    first.ebayListingDescription = "Replacement part only: a single LEGO hinge piece, sold for parts.";
    first.ebayCategoryFieldValuesByName = {{"Type", "Replacement Part"}};
    first.ebayDecisionTraceParts = {"field_values=first"};
    DraftBuilderFieldValueResolutionCoordinator::Response second;
    second.ebayDecisionTraceParts = {"field_values=second"};
    second.trustedResolvedEPID = "";
    fixture.fieldValues = first;
    fixture.laterFieldValues = {second};
    const Response response = fixture.run();
    const std::string& trace = response.rowResult.ebayDecisionTrace;
    EXPECT_EQ(response.rowResult.ebayCategoryID, "183448");
    EXPECT_NE(trace.find("field_values=first -> category_revalidation=parts_semantics:183448"), std::string::npos)
        << trace;
    EXPECT_NE(trace.find("field_values=second"), std::string::npos) << trace;
    EXPECT_EQ(response.rowResult.ebayCategoryConfidence, "Medium");
    EXPECT_EQ(response.rowResult.ebayCategorySelectionNote,
              "Final item evidence identifies a loose part or component, so the closest related parts category was "
              "selected.");
    EXPECT_EQ(fixture.fieldValueRequests.size(), 2u);
    EXPECT_EQ(fixture.requirementContexts.back().categoryID, "183448");
    EXPECT_TRUE(fixture.logged("eBay Category Revalidation: final part/component evidence selected Toys & Hobbies \\ "
                               "Building Toys \\ LEGO Building Toys \\ LEGO Pieces & Parts"));
    EXPECT_NE(response.rowResult.ebaySearchTermSuggestion.find("replacement part"), std::string::npos)
        << response.rowResult.ebaySearchTermSuggestion;
    EXPECT_TRUE(response.rowResult.extractedIdentifierValue.empty());
}

// A run counts attention from what its stages found; a stored result keeps
// only the trace text. Rows resolved by the real field value rules must read
// the same both ways.
TEST(DraftBuilderRowCoordinatorTest, ARowsAttentionAgreesWithItsStoredTrace)
{
    using Review = DraftBuilderFieldValueResolutionCoordinator::IdentityReview;
    using Values = std::map<std::string, std::string>;
    struct Row {
        std::string name;
        std::vector<std::string> requiredFieldNames;
        std::deque<std::optional<Values>> photoFillAnswers;
        RowAttention expected;
        std::function<void(RowFixture&)> setUp = [](RowFixture&) {};
        std::size_t resolutions = 1;
    };
    const std::vector<Row> rows{
        {"every field found", {"Brand"}, {Values{{"Brand", "LEGO"}}}, {}},
        {"photo fill failed", {}, {std::nullopt}, {.photoFieldFillFailed = true}},
        {"required field left open",
         {"Brand", "Model"},
         {Values{{"Brand", "LEGO"}}, Values{}},
         {.requiredFieldsMissing = true}},
        {"photo fill and repair failed",
         {"Brand"},
         {std::nullopt, std::nullopt},
         {.photoFieldFillFailed = true, .requiredFieldsMissing = true}},
        {"identity not confirmed",
         {},
         {Values{{"Brand", "LEGO"}}},
         {.identityReview = Review::required},
         [](RowFixture& fixture) {
             fixture.suggestions.confidence = "Low";
             fixture.suggestions.identifierType.clear();
             fixture.suggestions.identifierValue.clear();
         }},
        {"uncorroborated part",
         {},
         {Values{{"Type", "Hinge"}}},
         {.identityReview = Review::recommended},
         [](RowFixture& fixture) { fixture.suggestions.productVariant = "parts"; }},
        {"part found late after a failed photo fill",
         {},
         {std::nullopt, Values{{"Type", "Hinge"}}},
         {.photoFieldFillFailed = true},
         [](RowFixture& fixture) {
             fixture.request.knownFieldValuesByFieldName = {{"Type", "Replacement Part"}};
             offerLegoPartsCategory(fixture);
         },
         2},
    };
    for (const Row& row : rows) {
        RowFixture fixture;
        fixture.category = legoCategory();
        DraftBuilderCategoryFieldRequirementsCoordinator::Response requirements;
        requirements.ebayCategoryRequiredFieldNames = row.requiredFieldNames;
        fixture.requirements = {requirements, requirements};
        fixture.photoFillAnswers = row.photoFillAnswers;
        row.setUp(fixture);
        const Response response = fixture.run();
        const std::string& trace = response.rowResult.ebayDecisionTrace;
        EXPECT_EQ(fixture.fieldValueRequests.size(), row.resolutions) << row.name;
        EXPECT_EQ(response.attention, row.expected) << row.name << ": " << trace;
        EXPECT_EQ(DraftBuilderWorkflowCoordinator::storedRowAttention(trace), response.attention)
            << row.name << ": " << trace;
        EXPECT_EQ(DraftBuilderWorkflowCoordinator::rowNeedsAttention(response.rowResult),
                  response.attention.needsAttention())
            << row.name;
    }
}

TEST(DraftBuilderRowCoordinatorTest, TextAndFilterOperations)
{
    EXPECT_EQ(mergedInstructions({"  a ", "", " \n", "b"}), "a\n\nb");
    EXPECT_EQ(mergedInstructions({}), "");
    EXPECT_EQ(uniqueCaseInsensitiveStrings({" Lego", "LEGO", "", "duplo "}), (Lines{"Lego", "duplo"}));
    EXPECT_EQ(mergingBrowseFilters({" ConditionIDs :{1000}", "freeShipping", "price:[1..9]"}, {"conditionIds:{3000}"}),
              (Lines{"freeShipping", "price:[1..9]", "conditionIds:{3000}"}));
    EXPECT_EQ(mergingBrowseFilters({" a:1 ", "A:1", ""}, {}), (Lines{"a:1"}));
}

} // namespace
} // namespace quendral
