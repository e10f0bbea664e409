#pragma once
#include "QuendralDomain/Things/UsedThing.h"
