#include "QuendralFoundation/HeaderOnly.h"
