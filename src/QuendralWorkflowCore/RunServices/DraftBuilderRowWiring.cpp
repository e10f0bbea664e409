#include "QuendralWorkflowCore/RunServices/DraftBuilderRowWiring.h"

#include <utility>

#include "QuendralWorkflowCore/CategoryTaxonomy/EbayCategoryFieldCatalogStorageCoordinator.h"
#include "QuendralWorkflowCore/DraftFields/DraftCategoryFieldValueRules.h"
#include "QuendralWorkflowCore/DraftFields/DraftFieldValueResolutionRules.h"
#include "QuendralWorkflowCore/LLMAnswers/LLMResponseParsingCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunPhotoSelectionCoordinator.h"

namespace quendral::DraftBuilderRowWiring {
namespace {

namespace Row = DraftBuilderRowCoordinator;
namespace Pricing = DraftBuilderMarketPricingCoordinator;
namespace Category = DraftBuilderCategorySelectionCoordinator;
namespace Requirements = DraftBuilderCategoryFieldRequirementsCoordinator;
namespace FieldValues = DraftBuilderFieldValueResolutionCoordinator;

EbayCategoryMetadataCoordinator::Request rowWiringMetadataRequest(const std::string& categoryID,
                                                                  const std::string& categoryTreeID,
                                                                  const Requirements::EbayConfiguration& c)
{
    return {.categoryID = categoryID,
            .categoryTreeID = categoryTreeID,
            .marketplaceID = c.marketplaceID,
            .environment = c.environment,
            .credentials = OpenAIItemIdentifier::credentialsOf(c),
            .includeDebugDiagnostics = c.includeDebugDiagnostics};
}

RunVisionModel::ItemIdentification rowWiringIdentification(const Row::IdentificationCall& call)
{
    return {.imageURLs = call.imageURLs,
            .runTypeName = call.runTypeName,
            .contextMarkdown = call.contextMarkdown,
            .rowNote = call.rowNote,
            .additionalContextInstructions = call.additionalContextInstructions,
            .knownFieldValuesByFieldName = call.knownFieldValuesByFieldName};
}

} // namespace

Pricing::Dependencies marketPricingDependencies(const Services& services)
{
    RunEbayServices* ebay = &services.ebay;
    return {.fetchMarketSnapshot =
                [ebay](const Pricing::Request& pricing, const Pricing::PricingConfiguration& access) {
                    return ebay->fetchMarketSnapshot({.searchTerm = pricing.searchTerm,
                                                      .catalogSearchTerm = pricing.catalogSearchTerm,
                                                      .targetTitleSuggestion = pricing.targetTitleSuggestion,
                                                      .targetItemName = pricing.targetItemName,
                                                      .targetIdentifier = pricing.targetIdentifier,
                                                      .targetIdentifierType = pricing.targetIdentifierType,
                                                      .modelConfidenceHint = pricing.modelConfidenceHint,
                                                      .environment = access.environment,
                                                      .credentials = OpenAIItemIdentifier::credentialsOf(access),
                                                      .marketplaceID = access.marketplaceID,
                                                      .browseSearchConfiguration = pricing.browseSearchConfiguration});
                },
            .now = services.now};
}

Category::Dependencies categorySelectionDependencies(const Services& services)
{
    RunVisionModel* vision = &services.vision;
    RunEbayServices* ebay = &services.ebay;
    Category::Dependencies dependencies{.selectCategory = [vision](const Category::CategorySelectionCall& call) {
        // Unlike the row's other model steps, the category choice keeps the run's Fast ID mode.
        ResolvedLLMConfiguration configuration = RunVisionModel::stageConfiguration(call.configuration);
        configuration.fastIdentificationMode = call.configuration.fastIdentificationMode;
        return vision->selectEbayCategory(configuration,
                                          {.suggestions = call.suggestions,
                                           .marketSnapshot = call.marketSnapshot,
                                           .availableCategories = call.availableCategories,
                                           .recommendationContext = call.recommendationContext,
                                           .additionalContextInstructions = call.additionalContextInstructions,
                                           .knownFieldValuesByFieldName = call.knownFieldValuesByFieldName},
                                          call.retryLogger);
    }};
    dependencies.fetchTaxonomySuggestions = [ebay](const std::string& query, const Category::EbayConfiguration& c,
                                                   const Category::RequestLogger& requestLogger) {
        return ebay->fetchTaxonomySuggestions({.query = query,
                                               .categoryTreeID = c.categoryTreeID,
                                               .environment = c.environment,
                                               .appID = c.appID,
                                               .clientSecret = c.clientSecret,
                                               .requestLogger = requestLogger});
    };
    dependencies.uploadMappingImages = [ebay](const std::vector<Url>& imageFileURLs,
                                              const Category::EbayConfiguration& c,
                                              const Category::RequestLogger& requestLogger) {
        OpenAIItemIdentifier::InventoryMappingImageUpload upload{.environment = c.environment,
                                                                 .credentials = OpenAIItemIdentifier::credentialsOf(c),
                                                                 .requestLogger = requestLogger};
        for (const Url& imageFileURL : imageFileURLs) {
            upload.imageFiles.push_back(imageFileURL.filePath().value_or(std::filesystem::path()));
        }
        return ebay->uploadMappingImages(upload);
    };
    dependencies.fetchInventoryMapping = [ebay](const EbayInventoryMappingCoordinator::Request& item,
                                                const Category::EbayConfiguration& c,
                                                const Category::RequestLogger& requestLogger) {
        return ebay->fetchInventoryMapping({.item = item,
                                            .environment = c.environment,
                                            .appID = c.appID,
                                            .clientSecret = c.clientSecret,
                                            .accessToken = c.accessToken,
                                            .refreshToken = c.refreshToken,
                                            .scopes = c.scopes,
                                            .requestLogger = requestLogger});
    };
    return dependencies;
}

Requirements::Dependencies fieldRequirementsDependencies(const Services& services)
{
    RunEbayServices* ebay = &services.ebay;
    Requirements::Dependencies dependencies;
    dependencies.isCurrentFieldCache = [](const EbayCategoryFieldCatalogEntry& entry, const std::string& treeID,
                                          Date now) {
        return EbayCategoryFieldCatalogStorageCoordinator::isEntryCurrent(
            entry, {.expectedCategoryTreeID = treeID, .asOf = now});
    };
    dependencies.fieldRequirementsFromEntry = DraftCategoryFieldValueRules::categoryFieldRequirements;
    dependencies.fetchFieldRequirements = [ebay](const std::string& categoryID, const std::string& treeID,
                                                 const Requirements::EbayConfiguration& c) {
        return ebay->fetchFieldRequirements(rowWiringMetadataRequest(categoryID, treeID, c));
    };
    dependencies.fetchConditionRequirements = [ebay](const std::string& categoryID,
                                                     const Requirements::EbayConfiguration& c) {
        return ebay->fetchConditionRequirements(rowWiringMetadataRequest(categoryID, "", c));
    };
    dependencies.applyConditionPolicy =
        DraftCategoryFieldValueRules::categoryFieldRequirementsByApplyingConditionPolicy;
    dependencies.updateCategoryFieldCatalog = DraftCategoryFieldValueRules::updateCategoryFieldCatalog;
    dependencies.saveCategoryFieldCatalog = services.saveCategoryFieldCatalog;
    dependencies.now = services.now;
    return dependencies;
}

FieldValues::Dependencies fieldValueResolutionDependencies(const Services& services)
{
    RunVisionModel* vision = &services.vision;
    RunEbayServices* ebay = &services.ebay;
    FieldValues::Dependencies dependencies = DraftCategoryFieldValueRules::fieldValueResolutionDependencies();
    dependencies.fetchCatalogFieldValuesForEPID = [ebay](const std::string& epid,
                                                         const FieldValues::EbayConfiguration& c) {
        return ebay->fetchCatalogFieldValuesForEPID(epid, c.environment, OpenAIItemIdentifier::credentialsOf(c));
    };
    dependencies.inferFieldValues = [vision](const FieldValues::FieldInferenceRequest& call) {
        return vision->inferEbayCategoryFieldValues(RunVisionModel::stageConfiguration(call.configuration),
                                                    RunVisionModel::fieldValueInference(call), call.retryLogger);
    };
    dependencies.now = services.now;
    return dependencies;
}

Row::Dependencies rowDependencies(const Services& services)
{
    RunVisionModel* vision = &services.vision;
    Row::Dependencies dependencies;
    dependencies.selectedRunPhotos = [photoFileURL = services.photoFileURL](const std::vector<ImportedImage>& photos) {
        SelectedRunPhotos selected = RunPhotoSelectionCoordinator::selectedRunPhotos(photos, photoFileURL);
        return Row::SelectedPhotos{std::move(selected.imageURLs), std::move(selected.displayNames)};
    };
    dependencies.appendSelectedRunPhotoSummary = [](const Row::SelectedPhotos& photos,
                                                    const RunLogLineWriter& writeLine) {
        for (const std::string& line :
             RunPhotoSelectionCoordinator::summaryLines({photos.imageURLs, photos.displayNames})) {
            writeLine(line);
        }
    };
    dependencies.identifyItemUsingSelectedLLM = [vision](const Row::IdentificationCall& call) {
        return vision->identifyItem(RunVisionModel::stageConfiguration(call.configuration),
                                    rowWiringIdentification(call), call.retryLogger);
    };
    dependencies.analyzePresetCategoryUsingSelectedLLM = [vision](const Row::PresetCategoryCall& call) {
        const Row::IdentificationCall& item = call.identification;
        return vision->analyzePresetCategory(RunVisionModel::stageConfiguration(item.configuration),
                                             {.identification = rowWiringIdentification(item),
                                              .presetCategoryPath = call.presetCategoryPath,
                                              .presetCategoryID = call.presetCategoryID,
                                              .targetFieldNames = call.targetFieldNames,
                                              .conditionMetadata = call.conditionMetadata},
                                             item.retryLogger);
    };
    dependencies.refineListingTextUsingSelectedLLM = [vision](const Row::ListingTextRefinementCall& call) {
        return vision->refineEbayListingText(RunVisionModel::stageConfiguration(call.configuration),
                                             {.categoryPath = call.categoryPath,
                                              .categoryID = call.categoryID,
                                              .categoryPolicyMarkdown = call.categoryPolicyMarkdown,
                                              .itemName = call.itemName,
                                              .currentTitle = call.currentTitle,
                                              .currentSearchTerm = call.currentSearchTerm,
                                              .currentCatalogSearchTerm = call.currentCatalogSearchTerm,
                                              .currentDescription = call.currentDescription,
                                              .descriptionInstructions = call.descriptionInstructions,
                                              .fieldValuesByName = call.fieldValuesByName},
                                             call.retryLogger);
    };
    dependencies.extractSuggestions = [](const std::string& answer) {
        return LLMResponseParsingCoordinator::extractSuggestions(answer);
    };
    dependencies.resolveMarketPricing =
        [pricing = marketPricingDependencies(services)](
            const Pricing::Request& request, const Pricing::PricingConfiguration& configuration,
            const Pricing::LogClosures& log) { return Pricing::resolve(request, configuration, pricing, log); };
    dependencies.resolveCategorySelection =
        [category = categorySelectionDependencies(services)](
            const Category::Request& request, const Category::LLMConfiguration& configuration,
            const Category::LogClosures& log) { return Category::resolve(request, configuration, category, log); };
    dependencies.resolveCategoryFieldRequirements =
        [requirements = fieldRequirementsDependencies(services)](
            const Requirements::CategoryContext& context, const Requirements::EbayConfiguration& configuration,
            EbayCategoryFieldCatalogSnapshot& catalog, const Requirements::Logging& log) {
            return Requirements::resolve(context, configuration, catalog, requirements, log);
        };
    dependencies.resolveFieldValueResolution =
        [fieldValues = fieldValueResolutionDependencies(services)](
            const FieldValues::Request& request, const FieldValues::LLMConfiguration& llmConfiguration,
            const FieldValues::EbayConfiguration& ebayConfiguration, const FieldValues::Logging& log) {
            return FieldValues::resolve(request, llmConfiguration, ebayConfiguration, fieldValues, log);
        };
    dependencies.now = services.now;
    dependencies.categoryPolicyLibrary = services.categoryPolicyLibrary;
    return dependencies;
}

} // namespace quendral::DraftBuilderRowWiring
