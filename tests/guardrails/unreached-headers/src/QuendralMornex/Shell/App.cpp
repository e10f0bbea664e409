#include "QuendralMornex/Shell/App.h"

#include "QuendralWorkflowCore/Runs/RunCoordinator.h"
