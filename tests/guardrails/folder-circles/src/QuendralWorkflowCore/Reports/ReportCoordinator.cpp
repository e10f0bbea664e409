#include "QuendralDomain/Accounts/Account.h"
#include "QuendralWorkflowCore/Runs/RunCoordinator.h"
