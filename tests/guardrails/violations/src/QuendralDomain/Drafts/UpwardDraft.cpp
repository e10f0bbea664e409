// Guardrail fixture: a domain file that reaches up a layer, into Qt, and around the layer folders.
#include "QuendralDomain/Drafts/UpwardDraft.h"
#include "../../QuendralMornex/Shell/ContentView.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include <QString>
