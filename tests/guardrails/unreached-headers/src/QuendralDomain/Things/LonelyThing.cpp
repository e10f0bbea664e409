#include "QuendralDomain/Things/LonelyThing.h"
