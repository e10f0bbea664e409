#include "QuendralWorkflowCore/PhotoWorkspace/WorkflowNavigationResolver.h"

namespace quendral::WorkflowNavigationResolver {

WorkflowNavigationTarget resolve(const Request& request)
{
    if (request.activeConfiguration.presetID == request.presetID) {
        return {request.activeConfiguration, request.currentWorkflowTemplateID, request.hasCompletedWorkflowSetup};
    }
    const RunSessionConfiguration& defaults = request.presetID == RunPresetID::fastItemIdentification
                                                  ? RunSessionConfiguration::fastItemIdentification()
                                                  : RunSessionConfiguration::generalItemIdentification();
    return {defaults, std::nullopt, false};
}

} // namespace quendral::WorkflowNavigationResolver
