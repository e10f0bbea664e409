#include "QuendralWorkflowCore/RunLifecycle/RunSessionStartCoordinator.h"

namespace quendral::RunSessionStartCoordinator {

Response prepare(const Request& request, const Dependencies& dependencies)
{
    Response response;
    response.effectiveRunConfiguration = dependencies.normalizeRunConfiguration(request.activeRunConfiguration);
    response.presetDefinition = dependencies.presetDefinition(response.effectiveRunConfiguration.presetID);
    response.operation = dependencies.prepareOperation({.presetDefinition = response.presetDefinition,
                                                        .rowCount = request.rowCount,
                                                        .logDetailLevel = request.logDetailLevel});
    response.effectiveRunAdditionalInstructions = response.effectiveRunConfiguration.additionalInstructions;
    response.effectiveSelectedRunContextID = response.effectiveRunConfiguration.runContextID;
    response.effectiveRunKnownFieldValues = response.effectiveRunConfiguration.knownFieldValuesByFieldName;
    response.effectiveRunBrowseSearchConfiguration = response.effectiveRunConfiguration.browseSearchConfiguration;
    response.resetState = ResetState{};
    return response;
}

} // namespace quendral::RunSessionStartCoordinator
