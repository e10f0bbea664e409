// Guardrail fixture: a Core test including a domain header.
#include "QuendralCore/AppIdentity.h"
#include "QuendralDomain/Drafts/DraftRecordDomain.h"
#include "support/LoopbackHttpServer.h"
