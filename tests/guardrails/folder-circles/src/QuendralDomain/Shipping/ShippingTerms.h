#pragma once
#include <string>
#include "QuendralDomain/Pricing/PriceRules.h"
#include "QuendralFoundation/Text.h"
