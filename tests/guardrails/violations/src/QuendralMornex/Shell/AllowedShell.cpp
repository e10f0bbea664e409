// Guardrail fixture: the application may use Qt and every layer before it.
#include <QObject>
#include <qqml.h>
#include "QuendralWorkflowCore/OperationLocks/AppOperationLockCoordinator.h"
#include "QuendralFoundation/Text.h"
