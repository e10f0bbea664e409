#pragma once
// The benchmarks' Draft Builder runs go through the real store and workflow
// with an instant row in place of the provider and eBay calls, so what they
// time is the application's own work for each row, not a service's answer;
// and the rows of one photo each that such a run takes.

#include <string>
#include <vector>

#include "QuendralDomain/PhotoWorkspace/WorkspaceImageDomain.h"
#include "QuendralFoundation/Uuid.h"
#include "QuendralMornex/RunStore/RunCoordinators.h"

namespace quendral::bench {

/// A finished Draft Builder row as a real one looks, made at once.
inline DraftBuilderRowCoordinator::Response instantDraftBuilderRow(const DraftBuilderRowCoordinator::Request& request)
{
    DraftBuilderRowCoordinator::Response response;
    RowRunResult& result = response.rowResult;
    result.rowID = request.row.id;
    result.status = RowRunStatus::success;
    result.identifiedItem = "Vintage brass desk lamp " + std::to_string(request.itemNumber);
    result.ebayTitleSuggestion = "Vintage Brass Desk Lamp with Green Glass Shade";
    result.ebayCategoryPath = "Home & Garden > Lamps, Lighting & Ceiling Fans > Lamps";
    result.ebayCategoryID = "112581";
    result.ebayCategoryRequiredFields = "Brand, Type, Style";
    result.ebayCategoryRecommendedFields = "Color; Material; Room; Shade Color; Shade Material; Features; Finish";
    result.ebayCategoryFieldValuesJSON = R"({"Brand": "Acme", "Type": "Desk Lamp", "Style": "Art Deco"})";
    result.ebayListingDescription = "A solid brass desk lamp with its original green glass shade, rewired.";
    result.ebayConditionGuess = "Used";
    result.estimatedPriceLow = "20.00";
    result.estimatedPriceHigh = "30.00";
    result.rawResponse = std::string(1500, 'r');
    result.ebayDecisionTrace = std::string(600, 't');
    response.queueStatus = RowQueueStatus::completed;
    return response;
}

/// The store's run coordinators with every Draft Builder row made by
/// `instantDraftBuilderRow`.
inline RunCoordinators instantDraftBuilderRunCoordinators()
{
    RunCoordinators coordinators;
    coordinators.prepareWorkflow = [](const RunSessionWorkflowCoordinator::Request& request,
                                      const RunSessionWorkflowCoordinator::Dependencies&) {
        DraftBuilderWorkflowExecutionRequest execution;
        execution.presetDefinition = request.presetDefinition;
        execution.runStartedAt = request.runStartedAt;
        execution.logger = request.logger;
        execution.llmConfiguration.apiModelName = "gpt-benchmark";
        return RunSessionWorkflowCoordinator::WorkflowExecutionRequest(execution);
    };
    coordinators.runDraftBuilder = [](const DraftBuilderWorkflowCoordinator::Request& request,
                                      const DraftBuilderWorkflowCoordinator::Dependencies& fromStore,
                                      const DraftBuilderWorkflowCoordinator::Callbacks& callbacks) {
        DraftBuilderWorkflowCoordinator::Dependencies dependencies = fromStore;
        dependencies.runDependencies.runRow = instantDraftBuilderRow;
        return DraftBuilderWorkflowCoordinator::run(request, dependencies, callbacks);
    };
    return coordinators;
}

/// `count` rows of one photo each, for a run to take.
inline std::vector<ImageRow> onePhotoRows(int count)
{
    std::vector<ImageRow> rows;
    for (int index = 0; index < count; ++index) {
        rows.push_back({.id = Uuid::random(),
                        .images = {ImportedImage(Uuid::random(), "IMG.JPG", "photo.jpg", Date{})},
                        .createdAt = Date{}});
    }
    return rows;
}

} // namespace quendral::bench
