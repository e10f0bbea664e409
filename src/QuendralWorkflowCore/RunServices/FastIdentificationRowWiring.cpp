/*
 * Turns one set of run services into the closures that the Fast ID row coordinator calls, mostly
 * by converting types where two steps meet. The row works with file paths and its own response
 * records, while the photo, vision and category steps take URLs and answer in types of their own.
 * The closures copy the functions they need out of the services record and hold the vision model
 * by address, so the record itself may be a temporary. Building the category step's dependencies
 * happens at once; the rest waits until the coordinator calls.
 */
#include "QuendralWorkflowCore/RunServices/FastIdentificationRowWiring.h"

#include <utility>

#include "QuendralWorkflowCore/RunLifecycle/RunPhotoSelectionCoordinator.h"
#include "QuendralWorkflowCore/RunServices/DraftBuilderRowWiring.h"

namespace quendral::FastIdentificationRowWiring {
namespace {

namespace FastRow = FastIdentificationRowCoordinator;
namespace FastCategory = DraftBuilderCategorySelectionCoordinator;

// Keeps order and count, one URL for each path, because the summary step receives these URLs
// beside a separate list of display names.
std::vector<Url> fastRowFileURLs(const std::vector<std::filesystem::path>& files)
{
    std::vector<Url> urls;
    urls.reserve(files.size());
    for (const auto& file : files) urls.push_back(Url::fromFilePath(file));
    return urls;
}

// Takes the response by value so that its strings and lists can be moved into the row's own type.
// The copy is field by field: a field that is not listed here does not reach the row.
FastRow::CategorySelectionResponse fastRowCategoryResponse(FastCategory::Response response)
{
    FastRow::CategorySelectionResponse mapped{
        .ebayCategoryPath = std::move(response.ebayCategoryPath),
        .ebayCategoryID = std::move(response.ebayCategoryID),
        .ebayCategoryConfidence = std::move(response.ebayCategoryConfidence),
        .ebayCategorySelectionNote = std::move(response.ebayCategorySelectionNote),
        .ebayCategorySelectionError = std::move(response.ebayCategorySelectionError),
        .ebayMappingReferenceID = std::move(response.ebayMappingReferenceID),
        .ebayDecisionTraceParts = std::move(response.ebayDecisionTraceParts)};
    // A response without usage stays without usage, so the row can still tell "nothing reported"
    // from a reported summary that is empty.
    if (response.usageSummary) {
        mapped.usageSummary = FastRow::CategorySelectionUsageSummary{
            .totalsByStage = std::move(response.usageSummary->totalsByStage),
            .billableUsageRecords = std::move(response.usageSummary->billableUsageRecords)};
    }
    return mapped;
}

} // namespace

FastRow::Dependencies rowDependencies(const Services& services)
{
    // The closure below captures this pointer by value. Capturing the services parameter by
    // reference would leave it dangling once this function returns.
    RunVisionModel* vision = &services.vision;
    FastRow::Dependencies dependencies;
    dependencies.selectedRunPhotos = [photoFile = services.photoFile](const std::vector<ImportedImage>& photos) {
        const SelectedRunPhotos selected = RunPhotoSelectionCoordinator::selectedRunPhotos(
            photos, [&photoFile](const ImportedImage& photo) { return Url::fromFilePath(photoFile(photo)); });
        FastRow::SelectedPhotos files;
        // A URL that gives no file path becomes an empty path instead of being skipped, so three
        // selected URLs still give three entries beside the display names copied below.
        for (const Url& url : selected.imageURLs)
            files.imageFilePaths.push_back(url.filePath().value_or(std::filesystem::path()));
        files.displayNames = selected.displayNames;
        return files;
    };
    dependencies.appendSelectedRunPhotoSummary = [](const FastRow::SelectedPhotos& photos,
                                                    const RunLogLineWriter& sink) {
        for (const std::string& line : RunPhotoSelectionCoordinator::summaryLines(
                 {fastRowFileURLs(photos.imageFilePaths), photos.displayNames})) {
            sink(line);
        }
    };
    dependencies.availableEbayCategories = services.availableEbayCategories;
    dependencies.fastIdentifyItemUsingSelectedLLM = [vision](const FastRow::IdentificationRequest& request) {
        // The mode is set from the request after the stage configuration is made, whatever that
        // step put there, because the vision model reads it to choose between the standard and the
        // economy preset.
        ResolvedLLMConfiguration configuration = RunVisionModel::stageConfiguration(request.llmConfiguration);
        configuration.fastIdentificationMode = request.llmConfiguration.fastIdentificationMode;
        return vision->fastIdentifyItem(configuration,
                                        {.imageURLs = fastRowFileURLs(request.imageFilePaths),
                                         .runTypeName = request.runTypeName,
                                         .contextMarkdown = request.contextMarkdown,
                                         .rowNote = request.rowNote,
                                         .additionalContextInstructions = request.additionalContextInstructions},
                                        request.retryLogger);
    };
    dependencies.resolveMarketPricing = services.resolveMarketPricing;
    // The category dependencies are built once here and reused by each call of the closure, while
    // the eBay access function is copied in and asked again on each call.
    dependencies.resolveCategorySelection =
        [category = DraftBuilderRowWiring::categorySelectionDependencies(
             {.vision = services.vision, .ebay = services.ebay, .now = services.now}),
         access = services.categoryRecommendationAccess](const FastRow::CategorySelectionRequest& request,
                                                         const FastRow::LLMConfiguration& llm,
                                                         const FastRow::LogClosures& log) {
            return fastRowCategoryResponse(FastCategory::resolve(
                {.suggestions = request.suggestions,
                 .marketSnapshot = request.marketSnapshot,
                 .availableCategories = FastCategory::preparedAvailableCategories(request.availableCategories),
                 .additionalContextInstructions = request.additionalContextInstructions,
                 .knownFieldValuesByFieldName = request.knownFieldValuesByFieldName,
                 .stopRequested = request.stopRequested,
                 .initialDecisionTraceParts = request.initialDecisionTraceParts,
                 .ebayConfiguration = access ? access() : std::nullopt,
                 .imageFileURLs = fastRowFileURLs(request.imageFilePaths)},
                {.provider = llm.provider,
                 .apiKey = llm.apiKey,
                 .apiModelName = llm.apiModelName,
                 .modelDisplayName = llm.modelDisplayName,
                 .fastIdentificationMode = llm.fastIdentificationMode,
                 .providerServiceName = llm.providerServiceName,
                 .inferenceEndpointPath = llm.inferenceEndpointPath},
                category, log));
        };
    dependencies.now = services.now;
    return dependencies;
}

} // namespace quendral::FastIdentificationRowWiring
