#pragma once
#include "QuendralDomain/Pricing/PriceRules.h"
#include "QuendralFoundation/Text.h"
#include <string>
