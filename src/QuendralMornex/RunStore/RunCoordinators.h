#pragma once
// The three coordinators a run goes through once the store has opened it: the
// preparation (planning, key test, run context and, for the Draft Builder,
// eBay), and the Fast ID and Draft Builder workflows. The store calls the real
// ones; a test puts fakes in their place (`RunStore::setRunCoordinators`) and
// still receives the store's own bundles and progress callbacks.

#include <functional>

#include "QuendralWorkflowCore/DraftBuilderRun/DraftBuilderWorkflowCoordinator.h"
#include "QuendralWorkflowCore/FastIdentification/FastIdentificationWorkflowCoordinator.h"
#include "QuendralWorkflowCore/RunLifecycle/RunSessionWorkflowCoordinator.h"

namespace quendral {

struct RunCoordinators {
    /// Throws RunSessionWorkflowCoordinator::Failure, or any other error.
    std::function<RunSessionWorkflowCoordinator::WorkflowExecutionRequest(
        const RunSessionWorkflowCoordinator::Request& request,
        const RunSessionWorkflowCoordinator::Dependencies& dependencies)>
        prepareWorkflow = RunSessionWorkflowCoordinator::prepare;
    std::function<RunWorkflowExecutionResult(const FastIdentificationWorkflowCoordinator::Request& request,
                                             const FastIdentificationWorkflowCoordinator::Dependencies& dependencies,
                                             const FastIdentificationRunCoordinator::ProgressCallbacks& callbacks)>
        runFastIdentification = FastIdentificationWorkflowCoordinator::run;
    std::function<RunWorkflowExecutionResult(const DraftBuilderWorkflowCoordinator::Request& request,
                                             const DraftBuilderWorkflowCoordinator::Dependencies& dependencies,
                                             const DraftBuilderWorkflowCoordinator::Callbacks& callbacks)>
        runDraftBuilder = DraftBuilderWorkflowCoordinator::run;
};

} // namespace quendral
