#include "QuendralWorkflowCore/Runs/AllowedUnused.h"
