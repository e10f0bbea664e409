#include "AlphaRules.h"

namespace {

using namespace AlphaRules;

int alphaHelper() { return run(); }

} // namespace
