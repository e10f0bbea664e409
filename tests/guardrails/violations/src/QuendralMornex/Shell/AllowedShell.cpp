// Guardrail fixture: the application may use Qt and every layer before it.
#include "QuendralFoundation/Text.h"
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include <QObject>
#include <qqml.h>
