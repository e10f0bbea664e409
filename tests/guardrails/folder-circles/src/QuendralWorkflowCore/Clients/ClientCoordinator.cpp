#include "QuendralWorkflowCore/Clients/ClientCoordinator.h"
#include "QuendralWorkflowCore/Runs/RunCoordinator.h"
