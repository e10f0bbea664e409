#include "QuendralDomain/Things/UsedThing.h"
