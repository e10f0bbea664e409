#include "GammaRules.h"

namespace {

using namespace GammaRules;

int gammaTotal() { return compute(); }

} // namespace
