#include "QuendralDomain/PhotoWorkspace/WorkflowWorkspaceStateDomain.h"

namespace quendral {

const WorkflowWorkspaceState& WorkflowWorkspaceState::empty()
{
    static const WorkflowWorkspaceState value{};
    return value;
}

} // namespace quendral
