#pragma once
#include "QuendralDomain/Pricing/PriceRules.h"
#include "QuendralWorkflowCore/Clients/ClientCoordinator.h"
