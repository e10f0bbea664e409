#pragma once
#include "QuendralDomain/Pricing/PriceRules.h"
