#include "QuendralWorkflowCore/Runs/RunCoordinator.h"
#include "QuendralDomain/Accounts/Account.h"
