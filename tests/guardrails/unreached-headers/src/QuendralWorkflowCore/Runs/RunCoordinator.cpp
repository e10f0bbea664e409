#include "QuendralWorkflowCore/Runs/RunCoordinator.h"

#include "QuendralWorkflowCore/Runs/AllowedButUsed.h"
